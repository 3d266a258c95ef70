#pragma once

#include "ui/controls/KvnControl.h"
#include "ui/controls/KvnDictionaryClient.h"
#include "ui/controls/KvnEdit.h"
#include "ui/dbcontrols/KvnFieldBound.h"

#include <QComboBox>
#include <QMenu>
#include <QPointer>

// A combo box of one dataset field over a dictionary: the field holds the key. Typing letters,
// digits and blanks filters the list to the lines that contain every typed word; Backspace widens
// it again and leaving the box restores the whole dictionary.
class TKvnDBComboBox : public TKvnControlOf<QComboBox>, public TKvnFieldBound, public TKvnDictionaryClient {
    Q_OBJECT

public:
    explicit TKvnDBComboBox(QWidget* parent = nullptr);
    ~TKvnDBComboBox() override;

    TKvnControlMode ActionMode = cmVorn;
    TKvnShowType ShowType = stName;
    QChar Separator = u':';
    bool ColorOnWhole = false;
    QString Init;

    bool ReadOnly() const override { return m_readOnly; }
    void SetReadOnly(bool value) override;
    TKvnNavGroup NavigationGroup() const override { return TKvnNavGroup::List; }

    QString Value() const;
    // A key that is not in the dictionary clears the selection.
    void SetValue(const QString& value);
    QString Name() const;
    void LocalRefresh();
    const QString& TypedText() const { return m_buffer; }
    bool ListOpen() const { return m_listOpen; }

    TKvnKeyEvent OnKeyDown;
    TKvnNotify OnEnter;
    TKvnNotify OnExit;
    TKvnNotify OnChange;

    void showPopup() override;
    void hidePopup() override;

protected:
    QObject* DictionaryOwner() override { return this; }
    void DictionaryChanged(const QString& text) override;
    void LookReadOnly() override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void ToggleIdentifiers();
    QString IdentifiersCaption() const;
    void Rebuild();
    void ReadField() override;
    void WriteField() override;
    void Filter();
    bool CanWrite() const;

    bool m_readOnly = false;
    bool m_focused = false;
    bool m_listOpen = false;
    QString m_buffer;
    TKvnDictionaryLines m_allLines;
    QPointer<QMenu> m_menu;
    QPointer<QAction> m_identifiers;
};
