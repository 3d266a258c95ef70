#pragma once

#include <QStringList>
#include <QVariant>
#include <array>
#include <memory>

class TdmDataBase;
class TKvnSqlQuery;

// The look-ups of the current price of an item, prepared once per connection: a module that
// calculates the price of many rows keeps one, so each row runs statements already prepared.
class TZapytaniaCen {
public:
    enum Rodzaj { CenaFirmowa, CenaFirmowaPakietu, CenaProcedury, PozycjaProwizji, IloscRodzajow };

    TZapytaniaCen();
    ~TZapytaniaCen();
    TZapytaniaCen(const TZapytaniaCen&) = delete;
    TZapytaniaCen& operator=(const TZapytaniaCen&) = delete;

    // Runs the statement of that kind (prepared again only when its text changed); the query
    // stands on its first row.
    TKvnSqlQuery& Wykonaj(Rodzaj rodzaj, const QStringList& sql, const QVariantList& params);
    // The value of the field in the first row the statement returns; null when none.
    QVariant Pierwszy(Rodzaj rodzaj, const QStringList& sql, const QVariantList& params,
                      const QString& field);

private:
    TdmDataBase* m_baza = nullptr;
    std::array<std::unique_ptr<TKvnSqlQuery>, IloscRodzajow> m_zapytania;
};
