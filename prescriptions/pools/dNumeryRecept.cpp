#include "prescriptions/pools/dNumeryRecept.h"

#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"

QHash<QString, std::vector<std::pair<double, double>>> TdmNumeryRecept::PuleWZakresie(double AOd,
                                                                                      double ADo) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    db.QuickExecSQL(*q,
                    {QStringLiteral("SELECT TRIM(KASACHORYCH), NR_START, NR_END FROM NumeryRecept"),
                     QStringLiteral("WHERE NR_START <= :koniec AND NR_END >= :start")},
                    {ADo, AOd});
    QHash<QString, std::vector<std::pair<double, double>>> wynik;
    for (; !q->Eof(); q->Next())
        wynik[q->Fields(0).AsString()].emplace_back(q->Fields(1).AsFloat(), q->Fields(2).AsFloat());
    return wynik;
}

bool TdmNumeryRecept::InnaPulaWZakresie(const QVariant& ALp, const QString& AKasa, double AStart,
                                        double AKoniec) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    db.QuickExecSQL(*q,
                    {QStringLiteral("SELECT COUNT(*) FROM NumeryRecept"),
                     QStringLiteral("WHERE LP IS DISTINCT FROM :lp AND KASACHORYCH = :kasa AND"),
                     QStringLiteral("  NR_START <= :koniec AND NR_END >= :start")},
                    {ALp, AKasa, AKoniec, AStart});
    return q->Fields(0).AsInteger() > 0;
}

int TdmNumeryRecept::LekarzPoNumerzePrawa(const QString& ANrPrawa) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    db.QuickExecSQL(*q, {QStringLiteral("SELECT FIRST 1 KLUCZ FROM Osoby WHERE SYMBOL = :symbol")},
                    {ANrPrawa});
    return q->Eof() ? 0 : q->Fields(0).AsInteger();
}
