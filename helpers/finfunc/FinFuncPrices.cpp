#include "helpers/finfunc/FinFuncPrices.h"

#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFunc.h"
#include "helpers/finfunc/FinFunc.h"

#include <optional>
#include <vector>

namespace {

// SQL lines with their bound values in the order of their parameters.
struct Sql {
    QStringList lines;
    QVariantList params;
    Sql& Add(const QString& line, const QVariantList& values = {}) {
        lines << line;
        params << values;
        return *this;
    }
};

std::optional<double> FirstValue(const Sql& sql) {
    auto query = NewQuery();
    query->SQL = sql.lines;
    query->Params = sql.params;
    query->Open();
    if (query->Eof())
        return std::nullopt;
    return query->Fields(0).AsFloat();
}

struct Contract {
    int key = 0;
    int version = 0;
};

std::optional<Contract> ContractOf(int firm, const QDate& date) {
    if (firm < 1)
        return std::nullopt;
    auto query = NewQuery();
    query->SQL = {
        QStringLiteral("SELECT FIRST 1 Klucz, Wersja FROM UmowyStale"),
        QStringLiteral(
            "WHERE Firma = :firma AND Data_pocz <= :data AND (Data_kon IS NULL OR Data_kon >= :data)"),
        QStringLiteral("ORDER BY Data_pocz DESC, Klucz DESC")};
    query->Params = {firm, date, date};
    query->Open();
    if (query->Eof())
        return std::nullopt;
    return Contract{query->Fields(0).AsInteger(), query->Fields(1).AsInteger()};
}

const QString kProcedureItem = QStringLiteral(" AND CS.Klucz IN (SELECT SC.CenaSprzedazy FROM SkladnikiCen "
                                              "SC WHERE SC.Typ = 'R' AND SC.Skladnik = :procedura)");
const QString kServiceItem = QStringLiteral(" AND CS.Rodzaj IN ('P', 'Z', 'D')");

// Limits of procedure items: only with a unit, and then the performer's too.
void AddLimitsA(Sql& sql, int performer, int unit) {
    if (unit <= 0)
        return;
    sql.Add(QStringLiteral(
                " AND ((SELECT COUNT(*) FROM JednostkiWykonujace JW WHERE JW.CenaSprzedazy = CS.Klucz) = 0 OR"
                " (SELECT COUNT(*) FROM JednostkiWykonujace JW WHERE JW.CenaSprzedazy = CS.Klucz AND "
                "JW.Zaklad = :zaklad) = 1)"
                " AND ((SELECT COUNT(*) FROM OsobyWykonujace OW WHERE OW.CenaSprzedazy = CS.Klucz) = 0 OR"
                " (SELECT COUNT(*) FROM OsobyWykonujace OW WHERE OW.CenaSprzedazy = CS.Klucz AND OW.Osoba = "
                ":osoba) = 1)"),
            {unit, performer});
}

// Limits of service items: always; the unit must be named.
void AddLimitsB(Sql& sql, int performer, int unit, const QString& visitType) {
    sql.Add(QStringLiteral(
                " AND (SELECT COUNT(*) FROM JednostkiWykonujace JW WHERE JW.CenaSprzedazy = CS.Klucz AND "
                "JW.Zaklad = :zaklad) = 1"
                " AND ((SELECT COUNT(*) FROM OsobyWykonujace OW WHERE OW.CenaSprzedazy = CS.Klucz) = 0 OR"
                " (SELECT COUNT(*) FROM OsobyWykonujace OW WHERE OW.CenaSprzedazy = CS.Klucz AND OW.Osoba = "
                ":osoba) = 1)"),
            {unit, performer});
    if (!visitType.isEmpty())
        sql.Add(
            QStringLiteral(" AND (CS.TypWizyty IS NULL OR CS.TypWizyty = '' OR CS.TypWizyty = :typwizyty)"),
            {visitType});
}

enum class Item { Procedure, Service };

struct ItemFilter {
    Item kind;
    int procedure = 0;
    int performer = 0;
    int unit = 0;
    QString visitType;
};

void AddItemFilter(Sql& sql, const ItemFilter& f) {
    if (f.kind == Item::Procedure) {
        sql.Add(kProcedureItem, {f.procedure});
        AddLimitsA(sql, f.performer, f.unit);
    } else {
        sql.Add(kServiceItem);
        AddLimitsB(sql, f.performer, f.unit, f.visitType);
    }
}

std::optional<double> ContractPrice(const Contract& contract, const ItemFilter& f) {
    Sql sql;
    sql.Add(QStringLiteral("SELECT FIRST 1 CF.Cena FROM CenyFirmowe CF, CenySprzedazy CS"))
        .Add(
            QStringLiteral("WHERE CF.Umowa = :umowa AND CF.Wersja = :wersja AND CF.CenaSprzedazy = CS.Klucz"),
            {contract.key, contract.version});
    AddItemFilter(sql, f);
    sql.Add(QStringLiteral("ORDER BY CS.Klucz"));
    return FirstValue(sql);
}

std::optional<double> ListPrice(const ItemFilter& f) {
    Sql sql;
    sql.Add(QStringLiteral("SELECT FIRST 1 CS.Cena FROM CenySprzedazy CS WHERE 1 = 1"));
    AddItemFilter(sql, f);
    sql.Add(QStringLiteral("ORDER BY CS.Klucz"));
    return FirstValue(sql);
}

double ProcedureOwnPrice(int procedure) {
    Sql sql;
    sql.Add(QStringLiteral("SELECT Cena FROM Procedury WHERE Klucz = :klucz"), {procedure});
    return FirstValue(sql).value_or(0);
}

double Percent(double value, double percent) {
    return RoundValue(value * percent / 100, 2);
}

// --- Commission and promotion rules --------------------------------------------------------------

struct Rule {
    int key = 0;
    QString dotyczy;
    double procent = 0;
};

void AddPayerFilter(Sql& sql, const QString& payerType, int payerFirm) {
    if (!payerType.isEmpty() && payerType != u"P") {
        sql.Add(QStringLiteral(" AND PR.Dotyczy = '1'"));
        return;
    }
    sql.Add(QStringLiteral(" AND PR.Dotyczy <> '1'"));
    if (payerFirm < 1)
        sql.Add(QStringLiteral(" AND PR.Dotyczy IN ('4', '5')"));
    else
        sql.Add(QStringLiteral(" AND ((PR.Firma IS NULL AND PR.Dotyczy IN ('3', '5')) OR PR.Firma = :firma)"),
                {payerFirm});
}

void AddDateAndWeekday(Sql& sql, const QDate& date) {
    sql.Add(QStringLiteral(" AND PR.Data_od <= :data AND (PR.Data_do IS NULL OR PR.Data_do >= :data)"),
            {date, date});
    sql.Add(QStringLiteral(" AND (PR.DniTygodnia IS NULL OR PR.DniTygodnia = '' OR POSITION(CAST(:dzien AS "
                           "VARCHAR(1)) IN PR.DniTygodnia) > 0)"),
            {QString::number(date.dayOfWeek())});
}

std::vector<Rule> ReadRules(Sql& sql, bool hasContract) {
    sql.Add(QStringLiteral("ORDER BY PR.Dotyczy, PR.DlaZakladu, PR.SaDni, PR.Klucz"));
    auto query = NewQuery();
    query->SQL = sql.lines;
    query->Params = sql.params;
    query->Open();
    std::vector<Rule> rules;
    for (; !query->Eof(); query->Next()) {
        Rule rule{query->Fields(0).AsInteger(), query->Fields(1).AsString().trimmed(),
                  query->Fields(2).AsFloat()};
        // A rule for firms under contract needs a contract valid on the day.
        if (rule.dotyczy == u"3" && !hasContract)
            continue;
        rules.push_back(rule);
    }
    return rules;
}

std::vector<Rule> CommissionRules(int performer, int unit, const QDate& date, const QString& visitType,
                                  const QString& payerType, int payerFirm, bool hasContract) {
    Sql sql;
    sql.Add(QStringLiteral("SELECT PR.Klucz, PR.Dotyczy, PR.Procent FROM Prowizje PR, Osoby O"))
        .Add(QStringLiteral("WHERE O.Klucz = :osoba AND PR.Grupa = O.GrupaProwizyjna"), {performer});
    AddDateAndWeekday(sql, date);
    AddPayerFilter(sql, payerType, payerFirm);
    if (unit > 0)
        sql.Add(QStringLiteral(" AND (PR.Zaklad IS NULL OR PR.Zaklad = :zaklad)"), {unit});
    if (!visitType.isEmpty())
        sql.Add(
            QStringLiteral(" AND (PR.TypWizyty IS NULL OR PR.TypWizyty = '' OR PR.TypWizyty = :typwizyty)"),
            {visitType});
    return ReadRules(sql, hasContract);
}

std::optional<double> RuleAmount(int rule, const ItemFilter& f, const QString& extra = {}) {
    Sql sql;
    sql.Add(QStringLiteral("SELECT FIRST 1 PP.Cena FROM PozycjeProwizji PP, CenySprzedazy CS"))
        .Add(QStringLiteral("WHERE PP.Prowizja = :prowizja AND PP.CenaSprzedazy = CS.Klucz"), {rule});
    AddItemFilter(sql, f);
    if (!extra.isEmpty())
        sql.Add(extra, extra.contains(u':') ? QVariantList{f.performer} : QVariantList{});
    sql.Add(QStringLiteral("ORDER BY CS.Klucz"));
    return FirstValue(sql);
}

double Commission(const ItemFilter& f, const QDate& date, const QString& payerType, int payerFirm) {
    const std::optional<Contract> contract = ContractOf(payerFirm, date);
    const std::vector<Rule> rules =
        CommissionRules(f.performer, f.unit, date, f.visitType, payerType, payerFirm, contract.has_value());
    if (rules.empty())
        return 0;
    for (const Rule& rule : rules) {
        std::optional<double> amount;
        if (f.kind == Item::Procedure) {
            amount = RuleAmount(rule.key, f);
        } else {
            amount = RuleAmount(rule.key, f,
                                QStringLiteral(" AND EXISTS (SELECT 1 FROM OsobyWykonujace OW2 WHERE "
                                               "OW2.CenaSprzedazy = CS.Klucz AND OW2.Osoba = :wykonawca)"));
            if (!amount)
                amount = RuleAmount(rule.key, f,
                                    QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM OsobyWykonujace OW2 WHERE "
                                                   "OW2.CenaSprzedazy = CS.Klucz)"));
        }
        if (amount)
            return *amount;
        if (rule.procent > 0 && payerType == u"P" && contract)
            if (const auto price = ContractPrice(*contract, f))
                return Percent(*price, rule.procent);
    }
    const double percent = rules.back().procent;
    if (percent <= 0)
        return 0;
    const double listShare = Percent(ListPrice(f).value_or(0), percent);
    if (listShare == 0 && f.kind == Item::Procedure)
        return Percent(ProcedureOwnPrice(f.procedure), percent);
    return listShare;
}

} // namespace

double CenaWgUmowyIPakietu(int umowa, int wersja, int cenaSprzedazy, const QString& pakiet) {
    double result = 0;
    if (umowa > 0 && wersja > 0 && cenaSprzedazy > 0) {
        Sql sql;
        // A row naming the package itself goes before one that lists it among others.
        sql.Add(QStringLiteral("SELECT FIRST 1 Cena FROM CenyFirmowe"))
            .Add(QStringLiteral("WHERE Umowa = :umowa AND Wersja = :wersja AND CenaSprzedazy = :cena AND"),
                 {umowa, wersja, cenaSprzedazy})
            .Add(QStringLiteral(
                     "  (Pakiet = :pakiet OR POSITION(CAST(:kreski AS VARCHAR(40)) IN pakiety) > 0)"),
                 {pakiet, SymbolWKreskach(pakiet)})
            .Add(QStringLiteral("ORDER BY CASE WHEN Pakiet = :pakiet2 THEN 0 ELSE 1 END, Cena"), {pakiet});
        result = RoundValue(FirstValue(sql).value_or(0), 4);
    }
    if (cenaSprzedazy <= 0 || result != 0)
        return result;
    auto query = NewQuery();
    query->SQL = {QStringLiteral("SELECT Cena, Rodzaj FROM CenySprzedazy WHERE Klucz = :klucz")};
    query->Params = {cenaSprzedazy};
    query->Open();
    if (query->Eof())
        return 0;
    result = RoundValue(query->Fields(0).AsFloat(), 2);
    if (result != 0 || query->Fields(1).AsString().trimmed() != u"R")
        return result;
    Sql sql;
    sql.Add(QStringLiteral("SELECT FIRST 1 P.Cena FROM Procedury P, SkladnikiCen SC"))
        .Add(QStringLiteral("WHERE SC.CenaSprzedazy = :cena AND SC.Typ = 'R' AND P.Klucz = SC.Skladnik"),
             {cenaSprzedazy})
        .Add(QStringLiteral("ORDER BY P.Klucz"));
    return RoundValue(FirstValue(sql).value_or(0), 4);
}

double CenaProceduryWgUmowy(int firma, int procedura, const QDate& data) {
    if (firma <= 0 || procedura <= 0)
        return 0;
    const auto contract = ContractOf(firma, data);
    if (!contract)
        return 0;
    return ContractPrice(*contract, {Item::Procedure, procedura, 0, 0, {}}).value_or(0);
}

double CenaUmownaProcedury(int wykonawca, int procedura, int zaklad, const QDate& data,
                           const QString& typPlatnika, int firmaPlatnika) {
    if (typPlatnika != u"P" || firmaPlatnika <= 0 || wykonawca <= 0 || procedura <= 0)
        return 0;
    const auto contract = ContractOf(firmaPlatnika, data);
    if (!contract)
        return 0;
    return ContractPrice(*contract, {Item::Procedure, procedura, wykonawca, zaklad, {}}).value_or(0);
}

double CenaProcedury(int wykonawca, int procedura, int zaklad, const QDate& data, const QString& typPlatnika,
                     int firmaPlatnika) {
    if (wykonawca <= 0 || procedura <= 0)
        return 0;
    const ItemFilter filter{Item::Procedure, procedura, wykonawca, zaklad, {}};
    if (typPlatnika == u"P" && firmaPlatnika > 0)
        if (const auto contract = ContractOf(firmaPlatnika, data))
            if (const auto price = ContractPrice(*contract, filter))
                return *price;
    const auto list = ListPrice(filter);
    if (!list)
        return 0;
    return *list != 0 ? *list : ProcedureOwnPrice(procedura);
}

double CenaUmownaUslugi(int wykonawca, int zaklad, int firmaPlatnika, const QDate& data,
                        const QString& typWizyty, const QString& typPlatnika) {
    if (typPlatnika != u"P" || firmaPlatnika <= 0 || wykonawca <= 0 || zaklad <= 0)
        return 0;
    const auto contract = ContractOf(firmaPlatnika, data);
    if (!contract)
        return 0;
    return ContractPrice(*contract, {Item::Service, 0, wykonawca, zaklad, typWizyty}).value_or(0);
}

double CenaUslugi(int wykonawca, int zaklad, int firmaPlatnika, const QDate& data, const QString& typWizyty,
                  const QString& typPlatnika) {
    if (wykonawca <= 0 || zaklad <= 0)
        return 0;
    const ItemFilter filter{Item::Service, 0, wykonawca, zaklad, typWizyty};
    if (typPlatnika == u"P" && firmaPlatnika > 0)
        if (const auto contract = ContractOf(firmaPlatnika, data))
            if (const auto price = ContractPrice(*contract, filter))
                return *price;
    return ListPrice(filter).value_or(0);
}

double ProwizjaZaProcedure(int wykonawca, int procedura, int zaklad, const QDate& data,
                           const QString& typWizyty, const QString& typPlatnika, int firmaPlatnika) {
    if (wykonawca <= 0 || procedura <= 0)
        return 0;
    return Commission({Item::Procedure, procedura, wykonawca, zaklad, typWizyty}, data, typPlatnika,
                      firmaPlatnika);
}

double ProwizjaZaUsluge(int wykonawca, int zaklad, int firmaPlatnika, const QDate& data,
                        const QString& typWizyty, const QString& typPlatnika) {
    if (wykonawca <= 0 || zaklad <= 0)
        return 0;
    return Commission({Item::Service, 0, wykonawca, zaklad, typWizyty}, data, typPlatnika, firmaPlatnika);
}

double CenaPromocyjna(int cenaSprzedazy, int firmaPlatnika, const QDate& data, double cena) {
    const auto contract = ContractOf(firmaPlatnika, data);
    Sql sql;
    sql.Add(QStringLiteral("SELECT PR.Klucz, PR.Dotyczy, PR.Procent FROM Prowizje PR, GrupyProwizyjne G"))
        .Add(QStringLiteral("WHERE PR.Grupa = G.Klucz AND G.Typ = 'P'"));
    AddDateAndWeekday(sql, data);
    AddPayerFilter(sql, QStringLiteral("P"), firmaPlatnika);
    const std::vector<Rule> rules = ReadRules(sql, contract.has_value());
    if (rules.empty())
        return cena;
    const Rule& rule = rules.front();
    Sql fixed;
    fixed.Add(
        QStringLiteral(
            "SELECT FIRST 1 Cena FROM PozycjeProwizji WHERE Prowizja = :prowizja AND CenaSprzedazy = :cena"),
        {rule.key, cenaSprzedazy});
    if (const auto amount = FirstValue(fixed))
        return *amount;
    if (rule.procent <= 0)
        return cena;
    if (contract) {
        Sql byContract;
        byContract.Add(
            QStringLiteral("SELECT FIRST 1 Cena FROM CenyFirmowe WHERE Umowa = :umowa AND Wersja = :wersja "
                           "AND CenaSprzedazy = :cena"),
            {contract->key, contract->version, cenaSprzedazy});
        if (const auto price = FirstValue(byContract))
            return Percent(*price, rule.procent);
    }
    return Percent(cena, rule.procent);
}
