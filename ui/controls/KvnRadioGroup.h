#pragma once

#include "ui/controls/KvnControl.h"
#include "ui/controls/KvnDictionaryClient.h"
#include "ui/controls/KvnEdit.h"
#include "ui/controls/KvnOpenDataBinding.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>

class QLabel;
class QGridLayout;

// Radio buttons over a dictionary: the buttons show the descriptions, Value is the key of the
// chosen one. Without dictionary lines the group keeps the buttons it was given.
class TKvnRadioGroup : public TKvnControlOf<QGroupBox>, public TKvnDictionaryClient {
    Q_OBJECT

public:
    explicit TKvnRadioGroup(const QString& title = {}, QWidget* parent = nullptr);
    ~TKvnRadioGroup() override;

    bool ReadOnly() const override { return m_readOnly; }
    void SetReadOnly(bool value) override;
    void LookRefresh() override {}

    // Buttons of the window description, used while there are no dictionary lines.
    void SetItems(const QStringList& captions);
    int ItemIndex() const;
    void SetItemIndex(int index);
    int ButtonCount() const { return int(m_buttons.size()); }
    // The buttons fill the columns from top to bottom, as evenly as they go.
    int Columns() const { return m_columns; }
    void SetColumns(int value);
    QRadioButton* Button(int index) const { return m_buttons.at(index); }

    QString Value() const;
    void SetValue(const QString& value);
    QString Name() const;
    const QString& Init() const { return m_init; }
    void SetInit(const QString& key);
    void LocalRefresh();

    TKvnNotify OnClick;

    void RegisterOpenDataObject(const QString& name, const QString& keyName, TKvnOpenDataObject* object,
                                QLabel* label = nullptr);
    void UnRegisterOpenDataObject(const QString& name, TKvnOpenDataObject* object);

protected:
    QObject* DictionaryOwner() override { return this; }
    void DictionaryChanged(const QString& text) override;
    // After the group's own click steps.
    virtual void Clicked();
    void Send();
    void RestoreSaved() { SetItemIndex(m_savedIndex); }
    int m_savedIndex = -1;

private:
    void Rebuild();

    void Arrange();

    QGridLayout* m_layout;
    int m_columns = 1;
    QButtonGroup* m_group;
    QList<QRadioButton*> m_buttons;
    bool m_readOnly = false;
    QString m_init;
    TKvnOpenDataBinding m_binding;
};
