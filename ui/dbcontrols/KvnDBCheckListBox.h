#pragma once

#include "platform/data/KvnFieldDataLink.h"
#include "ui/controls/KvnCheckListBox.h"

#include <QMenu>
#include <QPointer>

class KvnDataSource;

// A check list bound to one text field: a memo field keeps the checked entries' dictionary text
// (unless ValueIsMemo), any other field the list's Value.
class TKvnDBCheckListBox : public TKvnCheckListBox {
    Q_OBJECT

public:
    explicit TKvnDBCheckListBox(QWidget* parent = nullptr);
    ~TKvnDBCheckListBox() override;

    KvnDataSource* DataSource() const { return m_link.DataSource(); }
    void SetDataSource(KvnDataSource* source);
    QString DataField() const { return m_link.FieldName(); }
    void SetDataField(const QString& name);
    KvnFieldDataLink& FieldDataLink() { return m_link; }

    void ReadData(QObject* sender);
    void WriteData(QObject* sender);
    QMenu* FieldMenu() const { return m_menu; }

protected:
    void ValueChanged(QObject* sender) override;
    void CreatePopup(QObject* sender) override;
    void FreePopup(QObject* sender) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    bool KeepsDictionaryText() const;
    void ShowField();

    KvnFieldDataLink m_link;
    bool m_writing = false;
    bool m_reading = false;
    QPointer<QMenu> m_menu;
};
