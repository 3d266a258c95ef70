#pragma once

#include <QString>
#include <functional>

class QObject;
class TKvnClientDataSet;

// A register's dataset with the table it keeps its rows in and the procedure that gives their
// keys: the handling every register module gives such a dataset, over the data-module toolkit.
// It holds no state of its own, so a module makes one where it needs it.
class KvnRegisterDataSet {
public:
    // The sender is the module: the transactions of the work below run on its behalf.
    KvnRegisterDataSet(QObject* sender, TKvnClientDataSet& dataSet, QString table = {},
                       QString keyProcedure = {});

    TKvnClientDataSet& DataSet() const { return m_dataSet; }

    // Appends a row under a key the key procedure gives. A closed dataset is opened first, by the
    // given opener or else on the table's row of the new key (no row yet), so that the module's
    // fields are there. Gives the key.
    int AppendWithKey(const std::function<void(int key)>& open = {}) const;

    // Posts a row being edited or inserted and applies every change the dataset holds, in the
    // caller's open transaction or one of its own.
    void Save() const;

    // The same for a row being edited or inserted only: changes posted before and not applied
    // are left to whoever posted them.
    void SaveRow() const;

    // Writes the row being edited or inserted by a statement made from its fields (an insert, or an
    // update by its key) in the caller's transaction or one of its own, where the provider's own
    // write would not do; the dataset is then read again and put back on the row unless the caller
    // reads it itself.
    void SaveByStatement(bool withoutRefresh = false) const;

    // Cancels the row being edited or inserted; the dataset stays open.
    void Cancel() const;

    // The same, and takes back the changes posted but not yet applied. Gives whether there were any.
    bool CancelChanges() const;

    // Deletes the current row and applies the deletion as the toolkit does; nothing when the
    // dataset has no row.
    void Delete() const;

    // Closes the dataset; the module has no current row afterwards.
    void Clear() const;

private:
    QObject* m_sender;
    TKvnClientDataSet& m_dataSet;
    QString m_table;
    QString m_keyProcedure;
};
