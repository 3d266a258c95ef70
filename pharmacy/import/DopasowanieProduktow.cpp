#include "pharmacy/import/DopasowanieProduktow.h"

#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"

namespace {

std::vector<TProduktDopasowany> Produkty(const QStringList& sql, const QVariantList& params) {
    auto query = NewQuery();
    query->SQL = sql;
    query->Params = params;
    query->Open();
    std::vector<TProduktDopasowany> out;
    for (query->First(); !query->Eof(); query->Next())
        out.push_back({query->FieldByName(QStringLiteral("KLUCZ")).AsInteger(),
                       query->FieldByName(QStringLiteral("MATERIAL")).AsInteger(),
                       query->FieldByName(QStringLiteral("ILOSC_W_OPAK")).AsFloat()});
    return out;
}

int Liczba(const QStringList& sql, const QVariantList& params) {
    auto query = NewQuery();
    query->SQL = sql;
    query->Params = params;
    query->Open();
    return query->IsEmpty() ? 0 : query->FieldByName(QStringLiteral("ILE")).AsInteger();
}

} // namespace

namespace DopasowanieProduktow {

std::vector<TProduktDopasowany> WgKoduKreskowego(const QString& AKod) {
    return Produkty({QStringLiteral("SELECT FIRST 1 P.KLUCZ, P.MATERIAL, P.ILOSC_W_OPAK FROM Produkty P"),
                     QStringLiteral("WHERE P.Kod_kreskowy = :kod ORDER BY P.KLUCZ")},
                    {AKod});
}

std::vector<TProduktDopasowany> WgKodu(const QString& ATyp, const QString& AKod, bool ABloz7) {
    return Produkty({QStringLiteral("SELECT P.KLUCZ, P.MATERIAL, P.ILOSC_W_OPAK FROM Kody_produktow K"),
                     QStringLiteral("JOIN Produkty P ON P.KLUCZ = K.PRODUKT"),
                     ABloz7 ? QStringLiteral("WHERE K.TYP = :typ AND K.BLOZ7 = :kod")
                            : QStringLiteral("WHERE K.TYP = :typ AND K.KOD = :kod"),
                     QStringLiteral("ORDER BY K.KLUCZ")},
                    {ATyp, AKod});
}

std::vector<TProduktDopasowany> WgSymbolu(const QString& ASymbol, const QString& AGrupa) {
    QStringList sql = {QStringLiteral("SELECT P.KLUCZ, P.MATERIAL, P.ILOSC_W_OPAK FROM Produkty P"),
                       QStringLiteral("JOIN Indeks I ON I.KLUCZ = P.MATERIAL"),
                       QStringLiteral("WHERE I.TYP = 'M' AND I.SYMBOL = :symbol")};
    QVariantList params = {ASymbol};
    if (!AGrupa.isEmpty()) {
        sql << QStringLiteral("AND I.GRUPA = :grupa");
        params << AGrupa;
    }
    return Produkty(sql, params);
}

int WBazieLekow(const QString& ATyp, const QString& AKod) {
    return Liczba(
        {QStringLiteral("SELECT COUNT(*) AS ILE FROM Bazyl_kody WHERE TYP = :typ AND BAZYL = :kod")},
        {ATyp, AKod});
}

int PozycjeDokumentu(int ADokument) {
    return Liczba({QStringLiteral("SELECT COUNT(*) AS ILE FROM PozycjaObrotu WHERE OBROTYMAGAZYNU = :d")},
                  {ADokument});
}

bool KodProduktu(int AProdukt, const QString& ATyp) {
    return Liczba(
               {QStringLiteral("SELECT COUNT(*) AS ILE FROM Kody_produktow WHERE PRODUKT = :p AND TYP = :t")},
               {AProdukt, ATyp}) > 0;
}

double IloscWOpakowaniu(int AProdukt) {
    const auto p = Produkty(
        {QStringLiteral("SELECT KLUCZ, MATERIAL, ILOSC_W_OPAK FROM Produkty WHERE KLUCZ = :k")}, {AProdukt});
    return p.empty() ? 0 : p.front().iloscWOpak;
}

} // namespace DopasowanieProduktow
