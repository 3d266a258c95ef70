#include "helpers/finfunc/FinFuncObjects.h"

#include "framework/program/KvnProgram.h"
#include "framework/text/KvnFunc.h"
#include "helpers/finfunc/FinFuncSql.h"

namespace {

bool ReadRow(TKvnSqlQuery& dataset, int key, const QStringList& sql) {
    if (key <= 0)
        return false;
    return FinSql::Open(dataset, sql, {key});
}

QString Converted(const QString& text) {
    return TranslatePolish(text, false);
}

QString Joined(QString text, const QString& separator, const QString& added) {
    AddText(text, separator, added);
    return text;
}

// The texts of a row the way one kind of reader sees them.
using ColumnText = QString (*)(const KvnRecordFields&, const QString&);

QString StreetLine(const KvnRecordFields& row, ColumnText text, const QString& prefix) {
    QString line = text(row, prefix + QStringLiteral("Ulica"));
    AddText(line, QStringLiteral(" "), text(row, prefix + QStringLiteral("Dom")));
    AddText(line, QStringLiteral(" m. "), text(row, prefix + QStringLiteral("Lokal")));
    return line;
}

QString Address(const KvnRecordFields& row, ColumnText text, const QString& prefix) {
    QString address = text(row, prefix + QStringLiteral("KodPocztowy"));
    if (address == QLatin1String("-"))
        address.clear();
    AddText(address, QStringLiteral(" "), text(row, prefix + QStringLiteral("Miejscowosc")));
    AddText(address, QStringLiteral(" "), StreetLine(row, text, prefix));
    return address;
}

QString SurnameName(const KvnRecordFields& row, ColumnText text) {
    return text(row, QStringLiteral("Nazwisko")) + u' ' + text(row, QStringLiteral("Imie"));
}

QString OwnFirmKey() {
    const TKvnProgram* program = TKvnProgram::Current();
    return program ? program->Variables.ReadAsString(QStringLiteral("Firma"), QStringLiteral("Klucz"))
                   : QString();
}

bool InList(const QString& letter, const char* letters) {
    return letter.size() == 1 && QString::fromLatin1(letters).contains(letter);
}

} // namespace

// --- Row readers ---------------------------------------------------------------------------------

bool CzytajPacjenta(TKvnSqlQuery& dataset, int key) {
    return ReadRow(dataset, key, {QStringLiteral("SELECT * FROM Pacjenci WHERE klucz = :klucz")});
}

bool CzytajOsobe(TKvnSqlQuery& dataset, int key) {
    return ReadRow(dataset, key, {QStringLiteral("SELECT * FROM Osoby WHERE klucz = :klucz")});
}

bool CzytajFirme(TKvnSqlQuery& dataset, int key) {
    return ReadRow(dataset, key, {QStringLiteral("SELECT * FROM Firmy WHERE klucz = :klucz")});
}

bool CzytajZaklad(TKvnSqlQuery& dataset, int key) {
    return ReadRow(dataset, key, {QStringLiteral("SELECT * FROM Zaklady WHERE klucz = :klucz")});
}

bool CzytajSrodekTrwaly(TKvnSqlQuery& dataset, int key) {
    return ReadRow(dataset, key,
                   {QStringLiteral("SELECT I.*, S.* FROM Indeks I, SrodkiTrwale S"),
                    QStringLiteral("WHERE S.klucz = :klucz AND I.Klucz = S.Srodek")});
}

bool CzytajObiekt(TKvnSqlQuery& dataset, const QString& kind, int key) {
    if (kind == QLatin1String("C"))
        return CzytajPacjenta(dataset, key);
    if (kind == QLatin1String("P"))
        return CzytajOsobe(dataset, key);
    if (kind == QLatin1String("K"))
        return CzytajFirme(dataset, key);
    if (kind == QLatin1String("M"))
        return CzytajZaklad(dataset, key);
    if (kind == QLatin1String("R"))
        return CzytajSrodekTrwaly(dataset, key);
    return false;
}

// --- Descriptions ----------------------------------------------------------------------------------

QString OpisObiektuZapytaniem(TKvnSqlQuery& query, const QString& kind, int key) {
    if (!CzytajObiekt(query, kind, key))
        return {};
    if (InList(kind, "KM"))
        return Converted(FinSql::Text(query, QStringLiteral("nazwa")));
    if (InList(kind, "CP"))
        return NazwiskoImie(query);
    // The first NAZWA of the result is the index item's (its columns come first).
    return FinSql::Text(query, QStringLiteral("Nr_inwent")) + QStringLiteral(" : ") +
           Converted(FinSql::Text(query, QStringLiteral("nazwa")));
}

QString OpisObiektu(const QString& kind, int key) {
    if (key <= 0 || !InList(kind, "KMCPR"))
        return {};
    const auto query = NewQuery();
    return OpisObiektuZapytaniem(*query, kind, key);
}

QString OpisObiektuZAdresemZapytaniem(TKvnSqlQuery& query, const QString& kind, int key) {
    if (!InList(kind, "KCP") || !CzytajObiekt(query, kind, key))
        return {};
    if (kind == QLatin1String("K"))
        return OpisFirmyZAdresemWiersza(query);
    return NazwiskoImieAdres(query);
}

QString OpisFirmyZAdresemWiersza(const KvnRecordFields& row) {
    return Joined(Converted(FinSql::Text(row, QStringLiteral("nazwa"))), QStringLiteral(", "), Adres(row));
}

QString OpisObiektuZAdresem(const QString& kind, int key) {
    if (key <= 0 || !InList(kind, "KCP"))
        return {};
    const auto query = NewQuery();
    return OpisObiektuZAdresemZapytaniem(*query, kind, key);
}

QString OpisFirmyZAdresem(int firmKey) {
    if (firmKey == 0)
        firmKey = OwnFirmKey().trimmed().toInt();
    if (firmKey < 1)
        return {};
    return OpisObiektuZAdresem(QStringLiteral("K"), firmKey);
}

// --- Texts of a row --------------------------------------------------------------------------------

QString TekstPola(const KvnRecordFields& dataset, const QString& column) {
    return Converted(FinSql::Text(dataset, column).trimmed());
}

QString NazwiskoImie(const KvnRecordFields& dataset) {
    return SurnameName(dataset, TekstPola);
}

QString UlicaDomLokal(const KvnRecordFields& dataset) {
    return StreetLine(dataset, TekstPola, QStringLiteral("Adr"));
}

QString Adres(const KvnRecordFields& dataset) {
    return Address(dataset, TekstPola, QStringLiteral("Adr"));
}

QString NazwiskoImieAdres(const KvnRecordFields& dataset) {
    return Joined(NazwiskoImie(dataset), QStringLiteral(", "), Adres(dataset));
}

QString TekstPolaRekordu(const KvnRecordFields& record, const QString& column) {
    return FinSql::Text(record, column).trimmed();
}

QString NazwiskoImieRekordu(const KvnRecordFields& record) {
    return SurnameName(record, TekstPolaRekordu);
}

QString UlicaDomLokalRekordu(const KvnRecordFields& record) {
    return StreetLine(record, TekstPolaRekordu, QStringLiteral("Adr"));
}

QString AdresRekordu(const KvnRecordFields& record) {
    return Address(record, TekstPolaRekordu, QStringLiteral("Adr"));
}

QString NazwiskoImieAdresRekordu(const KvnRecordFields& record) {
    return Joined(NazwiskoImieRekordu(record), QStringLiteral(", "), AdresRekordu(record));
}

QString UlicaDomLokalZamieszkaniaRekordu(const KvnRecordFields& record) {
    return StreetLine(record, TekstPolaRekordu, QStringLiteral("Msz"));
}

QString AdresZamieszkaniaRekordu(const KvnRecordFields& record) {
    if (TekstPolaRekordu(record, QStringLiteral("MszMiejscowosc")).isEmpty())
        return {};
    return Address(record, TekstPolaRekordu, QStringLiteral("Msz"));
}

QString UlicaDomLokalKorespondencjiRekordu(const KvnRecordFields& record) {
    return StreetLine(record, TekstPolaRekordu, QStringLiteral("Kor"));
}

QString AdresKorespondencyjnyRekordu(const KvnRecordFields& record) {
    return Address(record, TekstPolaRekordu, QStringLiteral("Kor"));
}

// --- Financial entity --------------------------------------------------------------------------------

int PodmiotFinansowyFirmy(int firmKey) {
    if (firmKey < 1)
        return 0;
    const auto query = NewQuery();
    const bool found = FinSql::Open(
        *query, {QStringLiteral("SELECT firma FROM Podmioty_finansowe WHERE firma = :firma")}, {firmKey});
    return found ? firmKey : 0;
}

QString WarunekPodmiotuFinansowegoFirmy(int firmKey, const QString& alias) {
    const QString column =
        alias.isEmpty() ? QStringLiteral("Podmiot_finansowy") : alias + QStringLiteral(".Podmiot_finansowy");
    const int entity = PodmiotFinansowyFirmy(firmKey);
    if (entity == 0)
        return QStringLiteral(" (%1 IS NULL OR %1 = 0) ").arg(column);
    return column + QStringLiteral(" = ") + QString::number(entity);
}

// --- Document numbers ----------------------------------------------------------------------------------

namespace {

QString UnitIdent(TKvnSqlQuery& query, int unit) {
    FinSql::Open(query, {QStringLiteral("SELECT ident FROM Zaklady WHERE klucz = :klucz")}, {unit});
    return FinSql::Text(query, QStringLiteral("ident"));
}

std::pair<QString, QString> RegisterKind(TKvnSqlQuery& query, int definition, int year) {
    FinSql::Open(query,
                 {QStringLiteral("SELECT rodzaj, podRodzaj FROM DefinicjeDokKsiegowych"),
                  QStringLiteral("WHERE klucz = :klucz AND rok = :rok")},
                 {definition, year});
    return {FinSql::Text(query, QStringLiteral("rodzaj")), FinSql::Text(query, QStringLiteral("podRodzaj"))};
}

std::optional<std::pair<QString, QString>> SourceNumber(TKvnSqlQuery& query, const QString& type,
                                                        int source) {
    if (type == QLatin1String("T")) {
        FinSql::Open(query, {QStringLiteral("SELECT nr_dokum FROM DokumentySrodkow WHERE klucz = :klucz")},
                     {source});
        return std::pair{FinSql::Text(query, QStringLiteral("nr_dokum")), type};
    }
    if (InList(type, "ME")) {
        FinSql::Open(query, {QStringLiteral("SELECT nr_dokum FROM ObrotyMagazynu WHERE klucz = :klucz")},
                     {source});
        return std::pair{FinSql::Text(query, QStringLiteral("nr_dokum")), type};
    }
    if (!FinSql::Open(query, {QStringLiteral("SELECT numer, typ FROM KasaBank WHERE klucz = :klucz")},
                      {source}))
        return std::nullopt;
    return std::pair{FinSql::Text(query, QStringLiteral("numer")),
                     FinSql::Text(query, QStringLiteral("typ"))};
}

// The number part without its slash; type may change (cash documents carry their own letter).
QString NumberPart(const TOdczytyNumeru& odczyty, int source, QString& type, const QString& number) {
    if (InList(type, "RPLKBFZV"))
        return number;
    if (source <= 0 || !InList(type, "TMEC"))
        return {};
    const std::optional<std::pair<QString, QString>> zrodlo = odczyty.Zrodlo(type, source);
    if (!zrodlo)
        return number;
    type = zrodlo->second;
    return zrodlo->first;
}

} // namespace

TOdczytyNumeru OdczytyNumeru(TKvnSqlQuery& query) {
    TKvnSqlQuery* q = &query;
    return {[q](int unit) { return UnitIdent(*q, unit); },
            [q](int definition, int year) { return RegisterKind(*q, definition, year); },
            [q](const QString& type, int source) { return SourceNumber(*q, type, source); }};
}

QString NumerDokumentuKsiegowego(const TOdczytyNumeru& odczyty, int unit, int definition, int year, int month,
                                 int source, const QString& type, const QString& kind,
                                 const QString& number) {
    QString unitPart;
    if (unit > 0 && (type == QLatin1String("M") || type == QLatin1String("E")))
        unitPart = u'/' + odczyty.IdentZakladu(unit);
    QString documentKind;
    QString subKind;
    if (InList(type, "RPLCKBFZV")) {
        documentKind = kind;
        if (InList(type, "CV") && kind.startsWith(QLatin1String("__")))
            documentKind = kind.mid(2, 3);
    } else if (definition > 0 && year > 0) {
        std::tie(documentKind, subKind) = odczyty.RodzajRejestru(definition, year);
    }
    if (subKind == QLatin1String("XXX"))
        subKind.clear();
    if (!subKind.isEmpty())
        subKind += u'/';

    QString shownType = type;
    QString numberPart = NumberPart(odczyty, source, shownType, number);
    if (!numberPart.isEmpty())
        numberPart += u'/';
    return (numberPart + shownType + unitPart + u'/' + documentKind + u'/' + subKind +
            QString::number(month) + u'/' + QString::number(year))
        .trimmed();
}

QString NumerDokumentuKsiegowego(TKvnSqlQuery* given, int unit, int definition, int year, int month,
                                 int source, const QString& type, const QString& kind,
                                 const QString& number) {
    std::unique_ptr<TKvnSqlQuery> owned;
    TKvnSqlQuery& query = FinSql::Use(given, owned);
    return NumerDokumentuKsiegowego(OdczytyNumeru(query), unit, definition, year, month, source, type, kind,
                                    number);
}

QString NumerDokumentu(int unit, int definition, int year, int month, int source, const QString& type,
                       const QString& kind, const QString& number) {
    return NumerDokumentuKsiegowego(nullptr, unit, definition, year, month, source, type, kind, number);
}

QString NumerDokumentuZRekordu(TKvnSqlQuery& dataset, bool ownQuery) {
    const int unit = FinSql::Integer(dataset, QStringLiteral("zaklad"));
    const int definition = FinSql::Integer(dataset, QStringLiteral("definicja"));
    const int year = FinSql::Integer(dataset, QStringLiteral("rok"));
    const int month = FinSql::Integer(dataset, QStringLiteral("miesiac"));
    const int source = FinSql::Integer(dataset, QStringLiteral("oryginal"));
    const QString type = FinSql::Text(dataset, QStringLiteral("typ"));
    const QString kind = FinSql::Text(dataset, QStringLiteral("typ_dokum"));
    const QString number = FinSql::Text(dataset, QStringLiteral("nr_dokum"));
    return NumerDokumentuKsiegowego(ownQuery ? nullptr : &dataset, unit, definition, year, month, source,
                                    type, kind, number);
}

QString NumerDokumentuUmowyStalej(TKvnSqlQuery* given, int definition, int version, int year,
                                  const QString& number) {
    QString result = number.isEmpty() ? QString() : number + u'/';
    if (definition >= 1) {
        std::unique_ptr<TKvnSqlQuery> owned;
        TKvnSqlQuery& query = FinSql::Use(given, owned);
        FinSql::Open(query, {QStringLiteral("SELECT ident FROM DefinicjeUmowStalych WHERE klucz = :klucz")},
                     {definition});
        result += FinSql::Text(query, QStringLiteral("ident"));
    }
    return (result + u'/' + QString::number(year) + u'/' + QString::number(version)).trimmed();
}

QString NumerDokumentuSrodkow(const KvnRecordFields& dataset) {
    const auto text = [&dataset](const char* column) {
        return FinSql::Text(dataset, QString::fromLatin1(column));
    };
    QString result = text("Nr_dokum").trimmed() + u'/' + text("Typ_naliczenia") + u'/' + text("Typ_dokum") +
                     u'/' + text("Miesiac") + u'/' + text("Rok");
    if (text("korekta").trimmed() == QLatin1String("T"))
        result += QStringLiteral("/K");
    return result;
}
