#pragma once

#include "platform/data/KvnFieldDataLink.h"
#include "ui/controls/KvnRadioGroup.h"

#include <QMenu>
#include <QPointer>

// A radio group of one dataset field, which holds the chosen key.
class TKvnDBRadioGroup : public TKvnRadioGroup {
    Q_OBJECT

public:
    explicit TKvnDBRadioGroup(const QString& title = {}, QWidget* parent = nullptr);

    KvnDataSource* DataSource() const { return m_link.DataSource(); }
    void SetDataSource(KvnDataSource* source);
    QString DataField() const { return m_link.FieldName(); }
    void SetDataField(const QString& name);
    KvnFieldDataLink& FieldDataLink() { return m_link; }

    TKvnNotify OnEnter;
    TKvnNotify OnExit;

protected:
    void Clicked() override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void ReadField();
    void WriteField();

    KvnFieldDataLink m_link;
    bool m_reading = false;
    bool m_writing = false;
    QPointer<QMenu> m_menu;
};
