#include "framework/dataset/KvnRegisterDataSet.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "platform/data/KvnDataSet.h"

#include <utility>

KvnRegisterDataSet::KvnRegisterDataSet(QObject* sender, TKvnClientDataSet& dataSet, QString table,
                                       QString keyProcedure)
    : m_sender(sender), m_dataSet(dataSet), m_table(std::move(table)),
      m_keyProcedure(std::move(keyProcedure)) {}

int KvnRegisterDataSet::AppendWithKey(const std::function<void(int key)>& open) const {
    const int key = TdmDataBase::GlobalRequired().FetchKey(m_keyProcedure);
    if (!m_dataSet.Active()) {
        if (open)
            open(key);
        else if (!m_table.isEmpty())
            m_dataSet.QuickExecSQL(
                {QStringLiteral("SELECT * FROM ") + m_table, QStringLiteral("WHERE Klucz = :klucz")}, {key});
    }
    m_dataSet.Append();
    m_dataSet.FieldByName(QStringLiteral("KLUCZ")).SetAsInteger(key);
    return key;
}

void KvnRegisterDataSet::Save() const {
    TKvnClientDataSet& d = m_dataSet;
    WTransakcji(m_sender, [&d] {
        if (Edytowany(d))
            d.Post();
        if (d.ChangeCount() > 0)
            d.ApplyUpdates(0);
    });
}

void KvnRegisterDataSet::SaveRow() const {
    if (Edytowany(m_dataSet))
        Save();
}

void KvnRegisterDataSet::SaveByStatement(bool withoutRefresh) const {
    TKvnClientDataSet& d = m_dataSet;
    if (!Edytowany(d))
        return;
    const KvnDataSetState stan = d.State();
    const QString klucz = QStringLiteral("KLUCZ");
    const int wartosc = d.FieldByName(klucz).AsInteger();
    WTransakcji(m_sender, [&] {
        d.Post();
        TdmDataBase& db = TdmDataBase::GlobalRequired();
        auto query = db.NewQuery();
        if (stan == KvnDataSetState::Insert)
            db.BuildInsertSQL(m_table, d, query.get(), QString());
        else
            db.BuildUpdateSQL(m_table, klucz, d, query.get(), QString());
    });
    // The row is written; its pending change must never be applied a second time.
    d.MergeChangeLog();
    if (withoutRefresh)
        return;
    d.Refresh();
    d.Locate(klucz, wartosc);
}

void KvnRegisterDataSet::Cancel() const {
    if (Edytowany(m_dataSet))
        m_dataSet.Cancel();
}

bool KvnRegisterDataSet::CancelChanges() const {
    Cancel();
    if (m_dataSet.ChangeCount() == 0)
        return false;
    m_dataSet.CancelUpdates();
    return true;
}

void KvnRegisterDataSet::Delete() const {
    if (!m_dataSet.Active() || m_dataSet.IsEmpty())
        return;
    UsunBiezacyWiersz(m_sender, m_dataSet);
}

void KvnRegisterDataSet::Clear() const {
    if (m_dataSet.Active())
        m_dataSet.Close();
}
