#pragma once

#include "framework/dataset/KvnOpenDataObject.h"

#include <QPointer>
#include <functional>
#include <vector>

// The open-data bindings of one control. Single-value controls bind one field that they write
// and follow; dictionary controls write the description into the value field and follow the key
// field. Notifications that arrive while the control itself reads or writes are ignored.
class TKvnOpenDataBinding {
public:
    // Reads the field (or key field) into the control.
    using ReadFn = std::function<void(TKvnOpenDataField& field)>;

    TKvnOpenDataBinding(QObject* control, ReadFn read) : m_control(control), m_read(std::move(read)) {}
    ~TKvnOpenDataBinding();
    TKvnOpenDataBinding(const TKvnOpenDataBinding&) = delete;
    TKvnOpenDataBinding& operator=(const TKvnOpenDataBinding&) = delete;

    void Register(const QString& name, const QString& keyName, TKvnOpenDataObject* object, QObject* label);
    // Removes every binding of the object whose value name (or, matchKey, key name) is the name.
    void UnRegister(const QString& name, TKvnOpenDataObject* object, bool matchKey = false);
    // Writes into every value field and every key field.
    void Send(const QVariant& value, const QVariant& key = {});
    bool Busy() const { return m_busy; }
    bool Empty() const { return m_records.empty(); }

private:
    void Dropped(TKvnOpenDataField* field);

    QObject* m_control;
    ReadFn m_read;
    std::vector<TKvnOpenDataControlRecord> m_records;
    bool m_busy = false;
};
