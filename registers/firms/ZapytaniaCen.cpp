#include "registers/firms/ZapytaniaCen.h"

#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"

TZapytaniaCen::TZapytaniaCen() = default;

TZapytaniaCen::~TZapytaniaCen() = default;

TKvnSqlQuery& TZapytaniaCen::Wykonaj(Rodzaj rodzaj, const QStringList& sql, const QVariantList& params) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    // Statements prepared on another session's connection are of no use here.
    if (m_baza != &db) {
        for (auto& zapytanie : m_zapytania)
            zapytanie.reset();
        m_baza = &db;
    }
    std::unique_ptr<TKvnSqlQuery>& query = m_zapytania.at(rodzaj);
    if (!query)
        query = db.NewQuery();
    db.QuickExecSQL(*query, sql, params);
    return *query;
}

QVariant TZapytaniaCen::Pierwszy(Rodzaj rodzaj, const QStringList& sql, const QVariantList& params,
                                 const QString& field) {
    TKvnSqlQuery& query = Wykonaj(rodzaj, sql, params);
    return query.IsEmpty() ? QVariant() : query.FieldByName(field).Value();
}
