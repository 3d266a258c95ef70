#include "orders/dZleceniaUnit.h"

#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncPolish.h"
#include "helpers/medfunc/MedFuncCodes.h"
#include "platform/data/KvnDataSet.h"
#include "registers/RejestrDane.h"

namespace {

void Pole(KvnDataSet& d, const char* name, int size) {
    d.AddField(QString::fromLatin1(name), KvnFieldType::String, size, KvnFieldKind::Calculated);
}

KvnField& F(KvnDataSet& d, const char* name) {
    return d.FieldByName(QString::fromLatin1(name));
}

void Ustaw(KvnDataSet& d, const char* name, const QString& value) {
    KvnField& field = F(d, name);
    field.SetAsString(value.left(field.Size() > 0 ? field.Size() : value.size()));
}

QString Slownik(const QString& section, const QString& key) {
    const TKvnProgram* program = TKvnProgram::Current();
    return program && !key.isEmpty() ? program->Params.ReadAsString(section, key) : QString();
}

// The row of the key read by the statement into the query; false when there is none or no key.
bool Czytaj(TKvnSqlQuery& query, const QString& sql, int key) {
    return key > 0 && ::Czytaj(query, sql, QVariant(key));
}

// The name, ICD-9 code and symbol of the procedure into the three fields.
void OpiszProcedure(KvnDataSet& d, int procedura, const char* nazwa, const char* mkpm, const char* symbol) {
    auto query = NewQuery();
    if (!Czytaj(*query, QStringLiteral("SELECT MKPM, Symbol, Nazwa FROM Procedury WHERE Klucz = :k"),
                procedura))
        return;
    Ustaw(d, nazwa, Tekst(*query, "NAZWA"));
    if (mkpm)
        Ustaw(d, mkpm, Tekst(*query, "MKPM"));
    if (symbol)
        Ustaw(d, symbol, Tekst(*query, "SYMBOL"));
}

} // namespace

void DodajPolaZlecen(KvnDataSet& d) {
    Pole(d, "OpisTypu", 25);
    Pole(d, "wyk_NazwaZakladu", 100);
    Pole(d, "Do_OsobyNazwImie", 50);
    Pole(d, "OpisChoroby", 200);
    Pole(d, "OpisProcedury", 250);
}

void DodajPolaProcedurZlecenia(KvnDataSet& d) {
    Pole(d, "OpisProcedury", 120);
    Pole(d, "MKPM", 15);
    Pole(d, "Symbol", 15);
}

void ZleceniaOblicz(KvnDataSet& d) {
    Ustaw(d, "OpisTypu", Slownik(QStringLiteral("TypZlecenia"), F(d, "TYP").AsString().trimmed()));
    auto query = NewQuery();
    if (Czytaj(*query, QStringLiteral("SELECT Nazwa FROM Zaklady WHERE Klucz = :k"),
               F(d, "WYK_ZAKLAD").AsInteger()))
        Ustaw(d, "wyk_NazwaZakladu", Tekst(*query, "NAZWA"));
    if (Czytaj(*query, QStringLiteral("SELECT Nazwisko, Imie FROM Osoby WHERE Klucz = :k"),
               F(d, "DO_KOGO").AsInteger()))
        Ustaw(d, "Do_OsobyNazwImie", Tekst(*query, "NAZWISKO") + QLatin1Char(' ') + Tekst(*query, "IMIE"));
    const QString choroba = F(d, "CHOROBA").AsString().trimmed();
    if (!choroba.isEmpty())
        Ustaw(d, "OpisChoroby", OpisICD10(choroba));
    OpiszProcedure(d, F(d, "PROCEDURA").AsInteger(), "OpisProcedury", nullptr, nullptr);
}

void ProceduryZleceniaOblicz(KvnDataSet& d) {
    OpiszProcedure(d, F(d, "PROCEDURA").AsInteger(), "OpisProcedury", "MKPM", "Symbol");
}
