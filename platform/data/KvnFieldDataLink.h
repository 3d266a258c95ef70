#pragma once

#include "platform/data/KvnDataLink.h"

#include <QString>
#include <functional>

// The data link of a control bound to one field: it finds the field by name when the dataset
// opens or its layout changes, and hears only of changes of that field (or of the whole record).
// OnUpdateData runs before a post only when the control marked the link modified.
class KvnFieldDataLink : public KvnDataLink {
public:
    const QString& FieldName() const { return m_fieldName; }
    void SetFieldName(const QString& fieldName);
    KvnField* Field() const { return m_field; }
    // The field exists and the person may change it now.
    bool CanModify() const;
    bool Edit() override;
    bool Modified() const { return m_modified; }
    void Modify() { m_modified = true; }
    // Drops the control's pending change by telling it the field's value again.
    void Reset();

    std::function<void()> OnDataChange;
    std::function<void()> OnEditingChange;
    std::function<void()> OnUpdateData;
    std::function<void()> OnActiveChange;

protected:
    void ActiveChanged() override;
    void EditingChanged() override;
    void LayoutChanged() override;
    void RecordChanged(KvnField* field) override;
    void UpdateData() override;

private:
    void UpdateField();

    QString m_fieldName;
    KvnField* m_field = nullptr;
    bool m_modified = false;
};
