#include "helpers/finfunc/FinFuncAccounting.h"

#include "framework/dataset/KvnMoneyRead.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnParamList.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFunc.h"
#include "platform/core/KvnError.h"
#include "platform/core/KvnFormat.h"

#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"

#include <QMap>
#include <QRegularExpression>

namespace {

QString ApprovalCondition(TFiltrZatwierdzenia approval, const QString& alias) {
    switch (approval) {
    case TFiltrZatwierdzenia::Zatwierdzone:
        return alias + QStringLiteral(".Zatwierdzil > 0 AND ");
    case TFiltrZatwierdzenia::Niezatwierdzone:
        return QStringLiteral("(%1.Zatwierdzil IS NULL OR %1.Zatwierdzil = 0) AND ").arg(alias);
    case TFiltrZatwierdzenia::Wszystkie:
        break;
    }
    return {};
}

// Open groups add their excess to the side they are open on.
void AccumulateOpen(TKvnSqlQuery& query, int debitColumn, KvnCurrency& debit, KvnCurrency& credit) {
    for (; !query.Eof(); query.Next()) {
        const KvnCurrency w = AsCurrency(query.Fields(debitColumn));
        const KvnCurrency m = AsCurrency(query.Fields(debitColumn + 1));
        if (w > m)
            debit = (debit + (w - m)).Rounded();
        else
            credit = (credit + (m - w)).Rounded();
    }
}

QDate DayBefore(const QDate& date) {
    return date.addDays(-1);
}

struct Definition {
    bool found = false;
    QString typ;
    QString pobieranie;
    QString opis;
    bool opisNull = true;
};

Definition ReadDefinition(TKvnSqlQuery& query, const QString& ident) {
    query.SQL = {QStringLiteral("SELECT * FROM DEFEWIDENCJIPOMOCNICZEJ"),
                 QStringLiteral("WHERE ident = :ident")};
    query.Params = {ident};
    query.Open();
    Definition d;
    if (query.Eof())
        return d;
    d.found = true;
    d.typ = query.FieldByName(QStringLiteral("TYP")).AsString().trimmed();
    d.pobieranie = query.FieldByName(QStringLiteral("POBIERANIE")).AsString().trimmed();
    d.opisNull = query.FieldByName(QStringLiteral("OPIS")).IsNull();
    d.opis = query.FieldByName(QStringLiteral("OPIS")).AsString();
    query.Close();
    return d;
}

// The definition's own SQL comes from a table any user may edit, so it runs as a SELECT only and
// in a transaction the server keeps from writing (a selectable procedure could write otherwise).
void OpenDefinitionSql(TKvnSqlQuery& query, const QString& ident, const QString& opis,
                       const QVariantList& params) {
    query.SQL = opis.split(QChar(u'\n'));
    query.Params = params;
    const FbStatement& statement = query.PreparedStatement();
    static const QRegularExpression select(QStringLiteral("^\\s*(SELECT|WITH)\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    if (statement.StatementKind() != FbStatement::Kind::Select || !select.match(opis).hasMatch())
        throw EKvnError(
            QStringLiteral("Definicja ewidencji pomocniczej %1 może zawierać tylko polecenie SELECT")
                .arg(ident));
    TKvnSqlConnection& connection = query.SqlConnection();
    if (const FbTransaction* open = connection.OpenTransaction()) {
        if (!open->Options().readOnly)
            throw EKvnError(QStringLiteral("Definicja ewidencji pomocniczej %1 nie może być wykonana w "
                                           "transakcji zapisującej")
                                .arg(ident));
        query.Open();
        return;
    }
    connection.StartReadOnlyTransaction();
    try {
        query.Open();
    } catch (...) {
        connection.Rollback();
        throw;
    }
    connection.Commit();
}

struct Period {
    int year = 0;
    int m1 = 0;
    int m2 = 0;
};

Period RegisterPeriod(const QDate& start, const QDate& end) {
    const QDate last = DayBefore(end);
    if (start.year() != last.year())
        throw EKvnError(QStringLiteral("Ewidencja pomocnicza tylko w ramach roku"));
    return {start.year(), start.month(), last.month()};
}

QVariantList DefinitionParams(const QString& typ, const Period& p, const QDate& start, const QDate& end) {
    if (typ == u"S")
        return {};
    if (typ == u"M")
        return {p.year, p.m1, p.m2};
    return {start, end};
}

// Shared by the per-unit and the all-units value: unit < 0 means all units.
double RegisterValue(const QString& ident, int unit, bool prorate, const QDate& start, const QDate& end) {
    const Period p = RegisterPeriod(start, end);
    auto query = NewQuery();
    const Definition d = ReadDefinition(*query, ident);
    if (!d.found)
        return 0;
    double value = 0;
    int rows = 0;
    if ((d.typ == u"S" || d.typ == u"M") && d.pobieranie != u"B") {
        query->SQL = {QStringLiteral("SELECT Sum(ilosc), Count(*) FROM EwidencjaPomocnicza"),
                      QStringLiteral("WHERE"),
                      unit >= 0 ? QStringLiteral("  ident = :id AND zaklad = :zaklad ")
                                : QStringLiteral("  ident = :id ")};
        query->Params = {ident};
        if (unit >= 0)
            query->Params << unit;
        if (d.typ == u"M") {
            query->SQL << QStringLiteral(" AND rok = :rok AND miesiac >= :m1 AND miesiac <= :m2");
            query->Params << p.year << p.m1 << p.m2;
        }
        query->Open();
        value = query->Fields(0).AsFloat();
        rows = query->Fields(1).AsInteger();
        query->Close();
    }
    if (!d.opisNull && (d.typ == u"O" || (d.pobieranie != u"E" && rows == 0))) {
        OpenDefinitionSql(*query, ident, d.opis, DefinitionParams(d.typ, p, start, end));
        if (unit >= 0) {
            for (; !query->Eof(); query->Next())
                if (query->Fields(0).AsInteger() == unit) {
                    value = query->Fields(1).AsFloat();
                    break;
                }
        } else {
            double sum = 0;
            for (; !query->Eof(); query->Next())
                sum += query->Fields(1).AsFloat();
            value = sum;
        }
        query->Close();
    }
    if (d.typ == u"M" && value != 0 && prorate) {
        const QDate first = PeriodFirstDay(p.year, p.m1);
        const QDate last = PeriodLastDay(p.year, p.m2);
        if (start > first || DayBefore(end) < last)
            value = value * double(start.daysTo(end)) / double(first.daysTo(last) + 1);
    }
    return value;
}

// --- Filter of the document list ---------------------------------------------------------------

class ListFilter {
public:
    explicit ListFilter(TKvnOpenDataObject& filter) : m_filter(filter) {}

    QString Text(const QString& name) const {
        const TKvnOpenDataField* f = m_filter.FindField(name);
        return f ? f->AsString().trimmed() : QString();
    }
    int Int(const QString& name) const {
        const TKvnOpenDataField* f = m_filter.FindField(name);
        return f && !f->AsVariant().isNull() ? f->AsInteger() : 0;
    }
    bool Bool(const QString& name) const {
        const TKvnOpenDataField* f = m_filter.FindField(name);
        return f && !f->AsVariant().isNull() && f->AsBoolean();
    }
    QDate Date(const QString& name) const {
        const TKvnOpenDataField* f = m_filter.FindField(name);
        if (!f || f->AsVariant().isNull())
            return {};
        const QDate d = f->AsDateTime().date();
        // The day number 0 stands for "no date" in the list window.
        return d.isValid() && d != QDate(1899, 12, 30) ? d : QDate();
    }

private:
    TKvnOpenDataObject& m_filter;
};

class ConditionBuilder {
public:
    void Add(const QString& condition, const QVariantList& values = {}) {
        if (condition.trimmed().isEmpty())
            return;
        AddText(m_text, QStringLiteral(" AND "), condition);
        m_params << values;
    }
    QString m_text;
    QVariantList m_params;
};

// A concerned-object kind is one letter; anything else would be pasted text.
QString CheckedKind(const QString& kind) {
    if (kind.size() == 1 && kind.at(0) >= u'A' && kind.at(0) <= u'Z')
        return kind;
    throw EKvnError(QStringLiteral("Nieprawidłowy rodzaj obiektu: %1").arg(kind));
}

const QString kRegisterLetters = QStringLiteral("FZRPKBMETVLC");

QString Placeholders(const QString& name, int count) {
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << QStringLiteral(":%1%2").arg(name).arg(i);
    return names.join(QStringLiteral(", "));
}

void AddDateConditions(ConditionBuilder& b, const ListFilter& f, int dateMode) {
    if (f.Bool(QStringLiteral("WykazDokumentowKsiegowychSumyMiesiecy")))
        return;
    const QDate start = f.Date(QStringLiteral("WykazDokumentowKsiegowychDataPocz"));
    const QDate end = f.Date(QStringLiteral("WykazDokumentowKsiegowychDataKon"));
    const QString kind = f.Text(QStringLiteral("SprzedazZakup"));
    if (kind == u"Z" || kind == u"S") {
        const int from = start.isValid() ? start.year() * 100 + start.month() : 0;
        const int to = end.isValid() ? end.year() * 100 + end.month() : 999999;
        const QString inRegister = QStringLiteral(
            "(SELECT COUNT(*) FROM RejestryVat RV, PozycjeRejestruVat PRV WHERE RV.Dokument = DK.Klucz AND "
            "PRV.Rejestr = RV.Klucz AND (PRV.VatRok * 100 + PRV.VatMiesiac) BETWEEN :vod AND :vdo) > 0");
        if (kind == u"Z") {
            b.Add(inRegister, {from, to});
            return;
        }
        const QDate s = start.isValid() ? start : QDate(1900, 1, 1);
        const QDate e = end.isValid() ? end.addDays(1) : QDate(9999, 12, 31);
        b.Add(QStringLiteral("(((SF.DlaUrzedu IS NULL OR SF.DlaUrzedu <> 'ZO') AND ") + inRegister +
                  QStringLiteral(
                      ") OR (SF.DlaUrzedu = 'ZO' AND SF.WierszVat7 = '15' AND DK.Data_wyst >= :wod AND "
                      "DK.Data_wyst < :wdo) OR (SF.DlaUrzedu = 'ZO' AND (SF.WierszVat7 IS NULL OR "
                      "SF.WierszVat7 = '' OR SF.WierszVat7 = '14') AND DK.Data_sprz >= :sod AND "
                      "DK.Data_sprz < :sdo))"),
              {from, to, s, e, s, e});
        return;
    }
    if (dateMode == 0) {
        if (start.isValid())
            b.Add(QStringLiteral("DK.Data_rej >= :datapocz"), {start});
        if (end.isValid())
            b.Add(QStringLiteral("DK.Data_rej < :datakon"), {end.addDays(1)});
    } else if (dateMode == 2) {
        if (start.isValid())
            b.Add(QStringLiteral("DK.Data_rej < :datapocz"), {start});
    } else {
        return;
    }
    if (start.isValid())
        b.Add(QStringLiteral("DK.Rok >= :rokpocz"), {start.year()});
    if (end.isValid())
        b.Add(QStringLiteral("DK.Rok <= :rokkon"), {end.year()});
}

void AddPostingConditions(ConditionBuilder& b, const ListFilter& f) {
    const QString keys = f.Text(QStringLiteral("WykazDokumentowKsiegowychDlaKlucze"));
    const QString kind = f.Text(QStringLiteral("WykazDokumentowKsiegowychDlaTypDotyczy"));
    const int key = f.Int(QStringLiteral("WykazDokumentowKsiegowychDlaDotyczy"));
    if (!keys.isEmpty() || !kind.isEmpty() || key > 0) {
        QString sub = QStringLiteral(
            "(SELECT COUNT(PD2.Dokument) FROM PozDokumentowKsiegowych PD2 WHERE    PD2.Dokument = DK.Klucz");
        QVariantList values;
        if (!keys.isEmpty()) {
            sub += QStringLiteral(" AND PD2.Klucze LIKE '%' || CAST(:dlaklucze AS VARCHAR(200)) || '%'");
            values << keys;
        }
        if (!kind.isEmpty()) {
            sub += QStringLiteral(" AND PD2.TypDotyczy = :dlatyp");
            values << CheckedKind(kind);
        }
        if (key > 0) {
            sub += QStringLiteral(" AND PD2.Dotyczy = :dladotyczy");
            values << key;
        }
        if (f.Bool(QStringLiteral("WykazDokumentowKsiegowychDlaCzastkowe")))
            sub += QStringLiteral(" AND PD2.KasaBank = PK.KasaBank ");
        if (f.Bool(QStringLiteral("WykazDokumentowKsiegowychDlaPrzeciwstawne")))
            sub += QStringLiteral(" AND (PD2.Klucze <> PK.Klucze OR PD2.TypDotyczy <> PK.TypDotyczy OR "
                                  "PD2.Dotyczy <> PK.Dotyczy) AND PK.Winien * PD2.Winien = 0 AND "
                                  "PK.Ma * PD2.Ma = 0 ");
        b.Add(sub + QStringLiteral(") > 0"), values);
    }
    const QString pkKeys = f.Text(QStringLiteral("WykazDokumentowKsiegowychPKKlucze"));
    if (!pkKeys.isEmpty())
        b.Add(QStringLiteral("PK.Klucze LIKE '%' || CAST(:pkklucze AS VARCHAR(200)) || '%'"), {pkKeys});
    const QString pkKind = f.Text(QStringLiteral("WykazDokumentowKsiegowychPKTypDotyczy"));
    if (!pkKind.isEmpty())
        b.Add(QStringLiteral("PK.TypDotyczy = :pktyp"), {CheckedKind(pkKind)});
    const int pkKey = f.Int(QStringLiteral("WykazDokumentowKsiegowychPKDotyczy"));
    if (pkKey > 0)
        b.Add(QStringLiteral("PK.Dotyczy = :pkdotyczy"), {pkKey});
}

} // namespace

QString WarunekPodmiotuFinansowego(int entity, const QString& alias) {
    const QString column =
        (alias.isEmpty() ? QString() : alias + QChar(u'.')) + QStringLiteral("Podmiot_finansowy");
    if (entity >= 1)
        return column + QStringLiteral(" = ") + QString::number(entity);
    return QStringLiteral(" (%1 IS NULL OR %1 = 0) ").arg(column);
}

void SaldoDokumentu(int document, int patient, int firm, int year, KvnCurrency& debit, KvnCurrency& credit,
                    TKvnSqlQuery* query, QString& text) {
    text.clear();
    debit = {};
    credit = {};
    if (document <= 0)
        return;
    std::unique_ptr<TKvnSqlQuery> own;
    if (!query) {
        own = NewQuery();
        query = own.get();
    }
    query->Close();
    query->SQL = {QStringLiteral("SELECT *"),
                  QStringLiteral("FROM DANE_SALDA_DOKUMENTU(:Dokument, :Firma, :Pacjent, :RokSalda)")};
    query->Params = {document, firm, patient, year};
    query->Open();
    debit = AsCurrency(query->FieldByName(QStringLiteral("Winien")));
    credit = AsCurrency(query->FieldByName(QStringLiteral("Ma")));
    OpisSalda(query->FieldByName(QStringLiteral("ILOSC_SALD")).AsInteger(), year,
              query->FieldByName(QStringLiteral("Rozliczone")).AsString(), debit, credit, text);
}

void OpisSalda(int count, int year, const QString& settled, KvnCurrency debit, KvnCurrency credit,
               QString& text) {
    const QString picture = QStringLiteral("### ### ##0.00 zł");
    if (count == 0)
        text = QStringLiteral("Brak salda za rok ") + QString::number(year);
    else if (count != 1)
        text = QStringLiteral("Saldo : ???");
    else if (settled == u"T")
        text = QStringLiteral("Saldo : ROZLICZONE");
    else if (debit > KvnCurrency())
        text = QStringLiteral("Saldo : WN ") + KvnFormat::FormatCurrency(picture, debit);
    else if (credit > KvnCurrency())
        text = QStringLiteral("Saldo : MA ") + KvnFormat::FormatCurrency(picture, credit);
}

void SaldoRozrachunkow(int entity, const QString& pattern, const QString& kind, int key, int year,
                       const QDate& date, int month, KvnCurrency& debit, KvnCurrency& credit, bool perObject,
                       TFiltrZatwierdzenia approval) {
    debit = {};
    credit = {};
    auto query = NewQuery();
    QStringList& sql = query->SQL;
    QVariantList& params = query->Params;
    sql << (perObject ? QStringLiteral("SELECT P.Dotyczy, P.TypDotyczy, Sum(P.Winien), Sum(P.Ma)")
                      : QStringLiteral("SELECT P.Saldo, Sum(P.Winien), Sum(P.Ma)"))
        << QStringLiteral("FROM Pozycje_sald P") << QStringLiteral("WHERE")
        << WarunekPodmiotuFinansowego(entity, QStringLiteral("P")) + QStringLiteral(" AND");
    if (key > 0) {
        sql << QStringLiteral(" P.Dotyczy = :Dotyczy AND");
        params << key;
    } else {
        sql << QStringLiteral(" P.Dotyczy > 0 AND");
    }
    if (!kind.trimmed().isEmpty()) {
        sql << QStringLiteral(" P.TypDotyczy = :TypDotyczy AND");
        params << kind.trimmed();
    } else {
        sql << QStringLiteral(" P.TypDotyczy IN ('K', 'P', 'C') AND");
    }
    if (month >= 0) {
        sql << QStringLiteral(" P.Miesiac <= :Miesiac AND");
        params << month;
    }
    sql << QStringLiteral(" P.Klucze LIKE :Klucze AND") << QStringLiteral(" P.Rok = :Rok AND");
    params << pattern + QChar(u'%') << year;
    sql << QStringLiteral(" (SELECT COUNT(*) FROM DokumentyKsiegowe D WHERE")
        << QStringLiteral("       D.Klucz = P.Dokument AND")
        << QStringLiteral("       ") + ApprovalCondition(approval, "D")
        << QStringLiteral("       D.Data_rej < :Data_rej) > 0");
    params << date;
    sql << (perObject ? QStringLiteral("GROUP BY P.Dotyczy, P.TypDotyczy")
                      : QStringLiteral("GROUP BY P.Saldo"))
        << QStringLiteral("HAVING") << QStringLiteral("Sum(P.Winien) != Sum(P.Ma) OR")
        << QStringLiteral("Sum(P.Winien) IS NULL OR Sum(P.Ma) IS NULL");
    query->Open();
    AccumulateOpen(*query, perObject ? 2 : 1, debit, credit);
}

void SaldoKonta(int entity, const QString& pattern, int year, const QDate& date, int month,
                KvnCurrency& debit, KvnCurrency& credit, TFiltrZatwierdzenia approval) {
    debit = {};
    credit = {};
    auto query = NewQuery();
    query->SQL = {QStringLiteral("SELECT P.Klucze, Sum(P.Winien), Sum(P.Ma)"),
                  QStringLiteral("FROM PozDokumentowKsiegowych P, DokumentyKsiegowe D"),
                  QStringLiteral("WHERE"),
                  WarunekPodmiotuFinansowego(entity, QStringLiteral("P")) + QStringLiteral(" AND"),
                  QStringLiteral("  D.Klucz = P.Dokument AND D.Rok = :Rok AND"),
                  QStringLiteral("  P.Klucze LIKE :Klucze AND")};
    query->Params = {year, QChar(u'%') + pattern + QChar(u'%')};
    if (month >= 0) {
        query->SQL << QStringLiteral("  P.Miesiac <= :Miesiac AND");
        query->Params << month;
    }
    query->SQL << QStringLiteral("  ") + ApprovalCondition(approval, "D")
               << QStringLiteral("  D.Data_rej < :Data_rej") << QStringLiteral("GROUP BY P.Klucze")
               << QStringLiteral("HAVING") << QStringLiteral("Sum(P.Winien) != Sum(P.Ma) OR")
               << QStringLiteral("Sum(P.Winien) IS NULL OR Sum(P.Ma) IS NULL");
    query->Params << date;
    query->Open();
    AccumulateOpen(*query, 1, debit, credit);
}

void ObrotyZaOkres(int entity, const QString& pattern, const QString& kind, int key, const QDate& start,
                   const QDate& end, int firstMonth, int lastMonth, KvnCurrency& debit, KvnCurrency& credit,
                   const QString& extraCondition, const QVariantList& extraParams) {
    debit = {};
    credit = {};
    const QDate last = DayBefore(end);
    if (start.year() != last.year())
        throw EKvnError(QStringLiteral("Obroty tylko w ramach roku"));
    const int first = firstMonth > 11 ? 12 : firstMonth;
    const int lastM = lastMonth < 1 ? 1 : lastMonth;
    if (start.month() < first || last.month() > lastM)
        throw EKvnError(QStringLiteral("Błędne parametry funkcji ObrotyZaOkres"));
    auto query = NewQuery();
    query->SQL = {QStringLiteral("SELECT Sum(P.Winien), Sum(P.Ma)"),
                  QStringLiteral("FROM PozDokumentowKsiegowych P, DokumentyKsiegowe D"),
                  QStringLiteral("WHERE"),
                  WarunekPodmiotuFinansowego(entity, QStringLiteral("P")) + QStringLiteral(" AND"),
                  QStringLiteral("  D.Klucz = P.Dokument AND D.Rok = :Rok AND"),
                  QStringLiteral("  D.Miesiac >= :mp AND D.Miesiac <= :mk AND"),
                  QStringLiteral("  P.Klucze LIKE :Klucze AND"),
                  QStringLiteral("  D.Data_rej >= :pocz AND"),
                  QStringLiteral("  D.Data_rej < :kon")};
    query->Params = {start.year(), firstMonth, lastMonth, QChar(u'%') + pattern + QChar(u'%'), start, end};
    if (key > 0) {
        query->SQL << QStringLiteral("  AND P.Dotyczy = :Dotyczy");
        query->Params << key;
    }
    if (!kind.trimmed().isEmpty()) {
        query->SQL << QStringLiteral("  AND P.TypDotyczy = :TypDotyczy");
        query->Params << kind.trimmed();
    }
    if (!extraCondition.trimmed().isEmpty()) {
        query->SQL << QStringLiteral("  AND (") + extraCondition + QStringLiteral(")");
        query->Params << extraParams;
    }
    query->Open();
    if (query->Eof())
        return;
    debit = AsCurrency(query->Fields(0)).Rounded();
    credit = AsCurrency(query->Fields(1)).Rounded();
}

void ObrotyKontaZaMiesiace(int entity, const QString& pattern, const QString& kind, int key, int year,
                           int firstMonth, int lastMonth, KvnCurrency& debit, KvnCurrency& credit) {
    debit = {};
    credit = {};
    auto query = NewQuery();
    query->SQL = {
        QStringLiteral("SELECT SUM(Winien), SUM(Ma) FROM PozDokumentowKsiegowych WHERE"),
        WarunekPodmiotuFinansowego(entity, {}) + QStringLiteral(" AND"),
        QStringLiteral("  rok = :rok AND miesiac >= :mp AND miesiac <= :mk AND klucze LIKE :klucze")};
    query->Params = {year, firstMonth, lastMonth, pattern + QChar(u'%')};
    if (!kind.trimmed().isEmpty()) {
        query->SQL << QStringLiteral("  AND TypDotyczy = :TypDotyczy");
        query->Params << kind.trimmed();
    }
    if (key > 0) {
        query->SQL << QStringLiteral("  AND Dotyczy = :Dotyczy");
        query->Params << key;
    }
    query->Open();
    if (query->Eof())
        return;
    debit = AsCurrency(query->Fields(0)).Rounded();
    credit = AsCurrency(query->Fields(1)).Rounded();
}

double WartoscEwidencjiPomocniczej(const QString& ident, int unit, bool prorate, const QDate& start,
                                   const QDate& end) {
    return RegisterValue(ident, unit < 0 ? 0 : unit, prorate, start, end);
}

double WartoscEwidencjiPomocniczejRazem(const QString& ident, const QDate& start, const QDate& end) {
    return RegisterValue(ident, -1, true, start, end);
}

void OtworzEwidencjePomocnicza(TKvnSqlQuery& query, const QString& ident, int year, int firstMonth,
                               int lastMonth) {
    query.Close();
    const Definition d = ReadDefinition(query, ident);
    if (!d.found || (d.typ != u"S" && d.typ != u"M") || d.pobieranie == u"B")
        return;
    query.SQL = {QStringLiteral("SELECT zaklad, ilosc FROM EwidencjaPomocnicza"), QStringLiteral("WHERE"),
                 QStringLiteral("  ident = :id ")};
    query.Params = {ident};
    if (d.typ == u"M") {
        query.SQL << QStringLiteral(" AND rok = :rok AND miesiac >= :m1 AND miesiac <= :m2");
        query.Params << year << firstMonth << lastMonth;
    }
    query.Open();
    if (!query.IsEmpty())
        return;
    query.Close();
    if (d.opisNull || d.pobieranie == u"E")
        return;
    OpenDefinitionSql(query, ident, d.opis,
                      d.typ == u"M" ? QVariantList{year, firstMonth, lastMonth} : QVariantList{});
}

KvnCurrency SumaKolumnyRejestrowVAT(const QString& column, int vatYear, int firstMonth, int lastMonth) {
    auto query = NewQuery();
    query->SQL = {QStringLiteral("SELECT DF.Dane AS Definicje, DK.Dane "),
                  QStringLiteral("FROM DefinicjeDokKsiegowych DF, DokumentyKsiegowe DK"),
                  QStringLiteral("WHERE"),
                  QStringLiteral("  DK.VatRok = :rok AND DK.VatMiesiac >= :mp AND DK.VatMiesiac <= :mk AND "
                                 "DK.Typ = 'R' AND"),
                  QStringLiteral("  DF.Klucz = DK.Definicja AND DF.Rok = DK.Rok AND DF.Typ = 'R' AND "
                                 "DF.PodRodzaj = 'VAT' ")};
    query->Params = {vatYear, firstMonth, lastMonth};
    query->Open();
    KvnCurrency total;
    for (; !query->Eof(); query->Next()) {
        const TKvnParamList definition(query->Fields(0).AsString());
        QMap<QString, QString> columnToField;
        for (const QString& line :
             definition.SectionText(QStringLiteral("PolaRejestru")).split(QChar(u'\n'))) {
            const QStringList parts = line.trimmed().split(QChar(u'\t'));
            if (parts.size() >= 2)
                columnToField.insert(parts.at(1).trimmed().toUpper(), parts.at(0).trimmed());
        }
        const QString field = columnToField.value(column.trimmed().toUpper());
        if (field.isEmpty())
            continue;
        const TKvnParamList document(query->Fields(1).AsString());
        total = (total + ReadAsCurrency(document, QStringLiteral("WartosciVat"), QStringLiteral("R") + field))
                    .Rounded();
    }
    return total;
}

void WarunekWykazuDokumentowKsiegowych(TKvnOpenDataObject& filter, int dateMode, QString& text,
                                       QVariantList& params) {
    const ListFilter f(filter);
    ConditionBuilder b;
    const int definition = f.Int(QStringLiteral("WykazDokumentowKsiegowychDefinicja"));
    if (definition > 0)
        b.Add(QStringLiteral("DK.Definicja = :definicja"), {definition});
    const QString kind = f.Text(QStringLiteral("WykazDokumentowKsiegowychTypDotyczy"));
    if (!kind.isEmpty()) {
        b.Add(QStringLiteral("DK.TypDotyczy = :typdotyczy "), {CheckedKind(kind)});
        const int key = f.Int(QStringLiteral("WykazDokumentowKsiegowychDotyczy"));
        if (kind == u"K" && key >= 1)
            b.Add(QStringLiteral("DK.Firma = :firma"), {key});
        if (kind == u"C" && key > 0)
            b.Add(QStringLiteral("DK.Pacjent = :pacjent"), {key});
    }
    // The same conditions as the approval filter of the balances: 0 is "not approved".
    switch (f.Int(QStringLiteral("WykazDokumentowKsiegowychZatwierdzenie"))) {
    case 1:
        b.Add(QStringLiteral("DK.Zatwierdzil > 0"));
        break;
    case 2:
        b.Add(QStringLiteral("(DK.Zatwierdzil IS NULL OR DK.Zatwierdzil = 0)"));
        break;
    default:
        break;
    }
    const QString correction = f.Text(QStringLiteral("WykazDokumentowKsiegowychKorekta"));
    if (correction == u"T")
        b.Add(QStringLiteral(" DK.VatKorekta = 'T' "));
    else if (correction == u"N")
        b.Add(QStringLiteral(" (DK.VatKorekta IS NULL OR DK.VatKorekta <> 'T') "));
    const int balance = f.Int(QStringLiteral("WykazDokumentowKsiegowychSaldo"));
    if (balance > 0 && f.Int(QStringLiteral("WykazDokumentowKsiegowychRokSalda")) > 0 &&
        (balance == 1 || balance == 2))
        b.Add(QStringLiteral("(SELECT Rozliczone FROM DANE_SALDA_DOKUMENTU(DK.Klucz, DK.Firma, DK.Pacjent, "
                             "DK.Rok)) = '%1'")
                  .arg(balance == 1 ? u'N' : u'T'));
    AddDateConditions(b, f, dateMode);
    const int registerKind = f.Int(QStringLiteral("RodzajRejestruVAT"));
    if (registerKind >= 1 && registerKind <= 12)
        b.Add(QStringLiteral("DK.Typ = :rodzajrejestru"), {QString(kRegisterLetters.at(registerKind - 1))});
    const int numberFrom = f.Int(QStringLiteral("WykazDokumentowKsiegowychNrPocz"));
    if (numberFrom > 0)
        b.Add(QStringLiteral("CAST(DK.Nr_dokum AS Integer) >= :nrpocz"), {numberFrom});
    const int numberTo = f.Int(QStringLiteral("WykazDokumentowKsiegowychNrKon"));
    if (numberTo > 0)
        b.Add(QStringLiteral("CAST(DK.Nr_dokum AS Integer) <= :nrkon"), {numberTo});
    const QStringList kinds = ListTokens(f.Text(QStringLiteral("RodzajeRejestruDok")));
    if (!kinds.isEmpty()) {
        QVariantList values;
        for (const QString& k : kinds) {
            if (k.size() != 1 || !kRegisterLetters.contains(k))
                throw EKvnError(QStringLiteral("Nieznany rodzaj rejestru: %1").arg(k));
            values << k;
        }
        b.Add(
            QStringLiteral("DK.Typ IN (%1)").arg(Placeholders(QStringLiteral("rodzaj"), int(values.size()))),
            values);
    }
    const QStringList registers = ListTokens(f.Text(QStringLiteral("RejestryVAT")));
    if (!registers.isEmpty()) {
        QVariantList values;
        for (const QString& r : registers) {
            bool ok = false;
            const int key = r.toInt(&ok);
            if (!ok)
                throw EKvnError(QStringLiteral("Błędny klucz rejestru VAT: %1").arg(r));
            values << key;
        }
        b.Add(QStringLiteral("DK.Definicja IN (%1)")
                  .arg(Placeholders(QStringLiteral("rejestr"), int(values.size()))),
              values);
    }
    const int firm = f.Int(QStringLiteral("FirmaRejestruVAT"));
    if (firm > 0)
        b.Add(QStringLiteral("DK.Firma = :firmarej"), {firm});
    const int patient = f.Int(QStringLiteral("PacjentRejestruVAT"));
    if (patient > 0)
        b.Add(QStringLiteral("DK.Pacjent = :pacjentrej"), {patient});
    const int unit = f.Int(QStringLiteral("ZakladRejestruVAT"));
    if (unit > 0)
        b.Add(QStringLiteral("DK.Zaklad = :zakladrej"), {unit});
    if (f.Bool(QStringLiteral("WykazDokumentowKsiegowychBrakDekretacji")))
        b.Add(QStringLiteral(
            " (SELECT COUNT(PD1.Dokument) FROM PozDokumentowKsiegowych PD1  WHERE PD1.Dokument = "
            "DK.Klucz) = 0"));
    if (f.Bool(QStringLiteral("WykazDokumentowKsiegowychNiezgodnoscStron")))
        b.Add(QStringLiteral("DK.Winien <> DK.Ma"));
    AddPostingConditions(b, f);
    text = b.m_text;
    params = b.m_params;
}

QStringList ListTokens(const QString& list) {
    QString rest = list.trimmed();
    QStringList tokens;
    while (!rest.isEmpty()) {
        const QString token = CutToken(rest, QChar(u';')).trimmed();
        if (token.isEmpty())
            break;
        tokens << token;
    }
    return tokens;
}
