#pragma once

#include "platform/data/KvnFieldDataLink.h"
#include "ui/controls/KvnButtonedEdit.h"

#include <QMenu>
#include <QPointer>

class KvnDataSource;

// The data-aware buttoned edit: it writes its key (or, on a text field, its string value) into
// one field and shows, two blanks indented, the description another field of the record holds.
class TKvnDBButtonedEdit : public TKvnButtonedEdit {
    Q_OBJECT

public:
    explicit TKvnDBButtonedEdit(QWidget* parent = nullptr);
    ~TKvnDBButtonedEdit() override;

    KvnDataSource* DataSource() const { return m_link.DataSource(); }
    void SetDataSource(KvnDataSource* source);
    QString DataField() const { return m_link.FieldName(); }
    void SetDataField(const QString& name);
    QString DescriptionDataField;
    bool AlwaysShowDescription = false;
    TKvnNotify OnChange;
    KvnFieldDataLink& FieldDataLink() { return m_link; }
    QMenu* FieldMenu() const { return m_menu; }

    int KeyValue() const { return m_keyValue; }
    void SetKeyValue(int value);
    const QString& StringValue() const { return m_stringValue; }
    void SetStringValue(const QString& value);

    void SetData(int k, const QString& n) override;
    void ReadDescription();

protected:
    void TextChanged() override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void WriteData();
    void UpdateData();
    void ReadData();
    void Rebind();
    bool IntegerField() const;
    void ShowText(const QString& text);

    KvnFieldDataLink m_link;
    KvnDataSource* m_source = nullptr;
    QString m_fieldName;
    int m_keyValue = 0;
    QString m_stringValue;
    bool m_writingData = false;
    bool m_readingData = false;
    bool m_showing = false;
    QPointer<QMenu> m_menu;
};
