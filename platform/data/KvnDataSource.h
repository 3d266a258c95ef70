#pragma once

#include "platform/data/KvnDataTypes.h"

#include <QObject>
#include <functional>
#include <vector>

class KvnDataSet;
class KvnDataLink;
class KvnField;

// Connects data-aware controls (through their data links) to a dataset and passes the
// dataset's notifications on to them. A data source that is not Enabled shows its links an
// inactive dataset.
class KvnDataSource : public QObject {
    Q_OBJECT

public:
    explicit KvnDataSource(QObject* parent = nullptr);
    ~KvnDataSource() override;

    KvnDataSet* DataSet() const { return m_dataSet; }
    void SetDataSet(KvnDataSet* dataSet);
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    // Whether controls may put the dataset into edit when the person starts typing.
    bool AutoEdit() const { return m_autoEdit; }
    void SetAutoEdit(bool autoEdit) { m_autoEdit = autoEdit; }
    // The dataset's state as the links see it.
    KvnDataSetState State() const;
    // Puts a browsing dataset into edit when AutoEdit is on.
    void Edit();

    // The field is given for a change of one field of the current record, else nullptr.
    std::function<void(KvnDataSource&, KvnField*)> OnDataChange;
    std::function<void(KvnDataSource&)> OnStateChange;
    std::function<void(KvnDataSource&)> OnUpdateData;

private:
    friend class KvnDataSet;
    friend class KvnDataLink;

    void DataEvent(KvnDataEvent event, KvnField* field, int info);
    void DataSetDestroyed();
    void AddLink(KvnDataLink* link);
    void RemoveLink(KvnDataLink* link);
    void UpdateLinkStates();

    KvnDataSet* m_dataSet = nullptr;
    bool m_enabled = true;
    bool m_autoEdit = true;
    KvnDataSetState m_lastState = KvnDataSetState::Inactive;
    std::vector<KvnDataLink*> m_links;
};
