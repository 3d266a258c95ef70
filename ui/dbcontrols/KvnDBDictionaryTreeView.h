#pragma once

#include "platform/data/KvnFieldDataLink.h"
#include "ui/controls/KvnCustomTreeView.h"

class KvnDataSource;
class KvnField;

// A dictionary tree bound to one text field: it shows the field's value path as the chosen leaf
// and writes the path of each leaf the person chooses.
class TKvnDBDictionaryTreeView : public TKvnCustomTreeView {
    Q_OBJECT

public:
    explicit TKvnDBDictionaryTreeView(QWidget* parent = nullptr);
    ~TKvnDBDictionaryTreeView() override;

    KvnDataSource* DataSource() const { return m_link.DataSource(); }
    void SetDataSource(KvnDataSource* source);
    QString DataField() const { return m_link.FieldName(); }
    void SetDataField(const QString& name);
    KvnField* Field() const { return m_link.Field(); }
    KvnFieldDataLink& FieldDataLink() { return m_link; }

protected:
    void DoDblClick() override;
    void DoKeyDown(int& key, Qt::KeyboardModifiers shift) override;

private:
    bool CanChoose() const;
    void ReadField();
    void StoreChoice();
    void WriteField();

    KvnFieldDataLink m_link;
    // On while the tree writes its own field, so that the change does not come back to it.
    bool m_whenUpdateDataLinkField = false;
};
