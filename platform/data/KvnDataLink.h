#pragma once

#include "platform/data/KvnDataTypes.h"

class KvnDataSet;
class KvnDataSource;
class KvnField;

// What a data-aware control hears of the dataset behind its data source. A control keeps its
// link as a member; the link leaves its data source when it is destroyed.
class KvnDataLink {
public:
    KvnDataLink() = default;
    virtual ~KvnDataLink();
    KvnDataLink(const KvnDataLink&) = delete;
    KvnDataLink& operator=(const KvnDataLink&) = delete;

    KvnDataSource* DataSource() const { return m_dataSource; }
    void SetDataSource(KvnDataSource* dataSource);
    KvnDataSet* DataSet() const;
    // Linked to an open dataset through an enabled data source.
    bool Active() const { return m_active; }
    // Active and the dataset is being edited or inserted (and the link is not read-only).
    bool Editing() const { return m_editing; }
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly);
    // Asks the data source to put the dataset into edit; whether it is editing now.
    virtual bool Edit();
    // Writes this control's pending text into its field (UpdateData).
    void UpdateRecord();

protected:
    virtual void ActiveChanged() {}
    virtual void EditingChanged() {}
    // The rows changed as a whole; by default the same as a change of the current record.
    virtual void DataSetChanged() { RecordChanged(nullptr); }
    // The current record moved by the distance; by default a change of the data.
    virtual void DataSetScrolled(int /*distance*/) { DataSetChanged(); }
    virtual void LayoutChanged() { DataSetChanged(); }
    // A field of the current record changed, or the record as a whole (field nullptr).
    virtual void RecordChanged(KvnField* /*field*/) {}
    // The dataset is about to post: write pending text into the field.
    virtual void UpdateData() {}

private:
    friend class KvnDataSource;

    void DataEvent(KvnDataEvent event, KvnField* field, int info);
    void UpdateState();

    KvnDataSource* m_dataSource = nullptr;
    bool m_active = false;
    bool m_editing = false;
    bool m_readOnly = false;
};
