#include "helpers/finfunc/FinFuncWorkdays.h"

#include "framework/program/KvnProgram.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFunc.h"

#include <QSet>

namespace {

QString ProgramParam(const QString& section, const QString& key) {
    const TKvnProgram* program = TKvnProgram::Current();
    return program ? program->Params.ReadAsString(section, key) : QString();
}

struct TerytParts {
    QString woj;
    QString pow;
    QString gm;
    QString rodzaj;
};

TerytParts Parts(const QString& code) {
    return {code.mid(0, 2), code.mid(2, 2), code.mid(4, 2), code.mid(6, 1)};
}

QString Stored(const TKvnRecordField& field) {
    return TranslatePolish(field.AsString(), false).trimmed();
}

} // namespace

int LiczbaDniRoboczych(const QDate& first, const QDate& last) {
    if (!first.isValid() || !last.isValid() || last < first)
        return 0;
    auto query = NewQuery();
    query->SQL = {QStringLiteral("SELECT data FROM Swieta WHERE data >= :od AND data <= :do")};
    query->Params = {first, last};
    query->Open();
    QSet<QDate> holidays;
    for (; !query->Eof(); query->Next())
        holidays.insert(query->Fields(0).AsDateTime().date());
    int count = 0;
    for (QDate day = first; day <= last; day = day.addDays(1))
        if (day.dayOfWeek() < 6 && !holidays.contains(day))
            ++count;
    return count;
}

bool JestSwieto(TKvnSqlQuery* query, const QDateTime& data) {
    std::unique_ptr<TKvnSqlQuery> wlasne;
    if (!query) {
        wlasne = NewQuery();
        query = wlasne.get();
    }
    return IsRecord(*query, {QStringLiteral("SELECT Data FROM Swieta WHERE data = :data")}, {data.date()});
}

QString OpisKoduTerytorialnego(const QString& code) {
    if (code.isEmpty())
        return {};
    const TerytParts p = Parts(code);
    QString county;
    QString commune;
    auto query = NewQuery();
    query->SQL = {
        QStringLiteral("SELECT P.Nazwa, G.Nazwa FROM Powiaty P, Gminy G"),
        QStringLiteral("WHERE P.Wojewodztwo = :w AND P.Powiat = :p AND G.Wojewodztwo = P.Wojewodztwo AND "
                       "G.Powiat = P.Powiat AND G.Gmina = :g AND G.RodzajGminy = :r")};
    query->Params = {p.woj, p.pow, p.gm, p.rodzaj};
    query->Open();
    if (!query->Eof()) {
        county = Stored(query->Fields(0));
        commune = Stored(query->Fields(1));
    }
    return ProgramParam(QStringLiteral("Wojewodztwa"), p.woj) + QStringLiteral(", ") + county +
           QStringLiteral(", ") + commune;
}

void NazwyTerytorialne(const QString& code, QString& voivodeship, QString& county, QString& commune) {
    voivodeship.clear();
    county.clear();
    commune.clear();
    if (code.isEmpty())
        return;
    const TerytParts p = Parts(code);
    voivodeship = ProgramParam(QStringLiteral("Wojewodztwa"), p.woj);
    auto query = NewQuery();
    query->SQL = {QStringLiteral("SELECT Nazwa FROM Powiaty WHERE Wojewodztwo = :w AND Powiat = :p")};
    query->Params = {p.woj, p.pow};
    query->Open();
    if (!query->Eof())
        county = Stored(query->Fields(0));
    query->SQL = {
        QStringLiteral("SELECT Nazwa FROM Gminy WHERE Wojewodztwo = :w AND Powiat = :p AND Gmina = :g AND "
                       "RodzajGminy = :r")};
    query->Params = {p.woj, p.pow, p.gm, p.rodzaj};
    query->Open();
    if (!query->Eof())
        commune = Stored(query->Fields(0));
}

QString OpisInstalacjiNFZ(int key) {
    if (key < 1)
        return {};
    auto query = NewQuery();
    query->SQL = {QStringLiteral("SELECT kod_swiadcz, oddzial FROM Instalacje_NFZ WHERE klucz = :klucz")};
    query->Params = {key};
    query->Open();
    const QString provider = query->Eof() ? QString() : query->Fields(0).AsString().trimmed();
    const QString branch = query->Eof() ? QString() : query->Fields(1).AsString().trimmed();
    return provider + QStringLiteral(" : ") +
           (branch.isEmpty() ? QString() : ProgramParam(QStringLiteral("OddzialyNFZ"), branch));
}

QString OsobaZasobu(const QString& line) {
    const qsizetype eq = line.indexOf(u'=');
    const QString resource = eq < 0 ? line : line.left(eq);
    auto query = NewQuery();
    query->SQL = {QStringLiteral("SELECT FIRST 1 O.Nazwisko, O.Imie FROM Zasoby Z, Osoby O"),
                  QStringLiteral("WHERE Z.Zasob = :zasob AND O.Klucz = Z.Osoba")};
    query->Params = {resource};
    query->Open();
    if (query->Eof())
        return {};
    return Stored(query->Fields(0)) + QChar(u' ') + Stored(query->Fields(1));
}
