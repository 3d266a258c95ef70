#include "invoicing/nfz/dFakturyNFZ.h"

#include "framework/text/KvnFuncNumbers.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "invoicing/nfz/OdczytNFZ.h"

using namespace OdczytNFZ;

namespace {

struct TZrodlo {
    const char* tabela;
    bool zAneksem;
    bool transport;
};

TZrodlo Zrodlo(TRozliczenieNFZ AZrodlo) {
    switch (AZrodlo) {
    case TRozliczenieNFZ::Swiadczenia:
        return {"ROZLICZENIA_SWIADCZEN", true, false};
    case TRozliczenieNFZ::Simp:
        return {"ROZLICZENIA_SIMP", true, false};
    case TRozliczenieNFZ::Deklaracje:
        return {"ROZLICZENIA_DEKLARACJI", true, false};
    case TRozliczenieNFZ::TransportPOZ:
        break;
    }
    return {"ROZLICZENIA_TRANSPORTU_POZ", false, true};
}

QString SzablonyBezDokumentuSql(const TZrodlo& z, bool AKorekta, const QString& AKolumny) {
    return QStringLiteral(
               "SELECT %1 FROM %2 R WHERE R.UMOWA_NFZ = :u AND R.SZABLON_RACHUNKU > 0 AND R.MIESIAC %3 :m "
               "AND R.TYP_DOKUMENTU IN (%4) AND NOT EXISTS (SELECT 1 FROM DOKUMENTYKSIEGOWE D WHERE "
               "D.SZABLON_RACH_NFZ = R.SZABLON_RACHUNKU AND D.UMOWA_NFZ = R.UMOWA_NFZ%5)")
        .arg(AKolumny, QString::fromLatin1(z.tabela), AKorekta ? QStringLiteral("<=") : QStringLiteral("="),
             AKorekta ? QStringLiteral("2, 4") : QStringLiteral("1, 3"),
             z.transport ? QStringLiteral(" AND D.KAPITACJA = 'P'") : QString());
}

std::optional<TDokumentNFZ> Dokument(TKvnSqlQuery& q) {
    if (q.Eof())
        return std::nullopt;
    return TDokumentNFZ{Int(q, "KLUCZ"), Int(q, "SZABLON_RACH_NFZ"), Str(q, "SZABLON_RACH_NFZ")};
}

} // namespace

QString TdmFakturyNFZ::NumerDokumentu(int AKlucz) {
    auto q = Otworz(
        QStringLiteral("SELECT ZAKLAD, DEFINICJA, ROK, MIESIAC, ORYGINAL, TYP, TYP_DOKUM, NR_DOKUM FROM "
                       "DOKUMENTYKSIEGOWE WHERE KLUCZ = :k"),
        {AKlucz});
    return q->Eof() ? QString() : NumerDokumentuZRekordu(*q, true);
}

std::vector<TUmowaDoFakturyNFZ> TdmFakturyNFZ::Umowy(int ARok, bool AOstatnieAneksy) {
    QString sql =
        QStringLiteral("SELECT DISTINCT U.KLUCZ, U.NUMER, U.ANEKS, U.RODZAJ_SWIADCZENIA FROM UMOWY_NFZ U "
                       "WHERE U.ROK = :r");
    if (AOstatnieAneksy)
        sql += QStringLiteral(
            " AND U.ANEKS = (SELECT MAX(U2.ANEKS) FROM UMOWY_NFZ U2 WHERE U2.KLUCZ = U.KLUCZ)");
    sql += QStringLiteral(" ORDER BY U.NUMER, U.ANEKS");
    std::vector<TUmowaDoFakturyNFZ> wynik;
    for (auto q = Otworz(sql, {ARok}); !q->Eof(); q->Next())
        wynik.push_back(
            {Int(*q, "KLUCZ"), Str(*q, "NUMER"), Int(*q, "ANEKS"), Str(*q, "RODZAJ_SWIADCZENIA")});
    return wynik;
}

std::vector<TSzablonRachunkuNFZ> TdmFakturyNFZ::SzablonyBezDokumentu(TRozliczenieNFZ AZrodlo, bool AKorekta,
                                                                     int AUmowa, int AMiesiac) {
    const TZrodlo z = Zrodlo(AZrodlo);
    const QString kolumny = z.zAneksem ? QStringLiteral("DISTINCT R.SZABLON_RACHUNKU, R.SZABLON_KOR, "
                                                        "R.TYP_RACH_NFZ, R.MIESIAC, R.ANEKS_UGODOWY")
                                       : QStringLiteral("DISTINCT R.SZABLON_RACHUNKU, R.SZABLON_KOR, "
                                                        "R.TYP_RACH_NFZ, R.MIESIAC");
    std::vector<TSzablonRachunkuNFZ> wynik;
    for (auto q =
             Otworz(SzablonyBezDokumentuSql(z, AKorekta, kolumny) + QStringLiteral(" ORDER BY 1, 2, 3, 4"),
                    {AUmowa, AMiesiac});
         !q->Eof(); q->Next())
        wynik.push_back({Int(*q, "SZABLON_RACHUNKU"), Str(*q, "TYP_RACH_NFZ"), Int(*q, "SZABLON_KOR"),
                         Int(*q, "MIESIAC"), z.zAneksem ? Str(*q, "ANEKS_UGODOWY") : QString()});
    return wynik;
}

bool TdmFakturyNFZ::JestSzablonBezDokumentu(TRozliczenieNFZ AZrodlo, bool AKorekta, int AUmowa,
                                            int AMiesiac) {
    return !Otworz(SzablonyBezDokumentuSql(Zrodlo(AZrodlo), AKorekta, QStringLiteral("FIRST 1 1 AS J")),
                   {AUmowa, AMiesiac})
                ->Eof();
}

std::optional<TDokumentNFZ> TdmFakturyNFZ::RyczaltBezKorekty(int AUmowa, int ARokRozl, int AMiesiacRozl) {
    auto q = Otworz(QStringLiteral("SELECT FIRST 1 D.KLUCZ, D.SZABLON_RACH_NFZ FROM DOKUMENTYKSIEGOWE D "
                                   "WHERE D.KAPITACJA = 'R' AND D.UMOWA_NFZ = :u AND "
                                   "D.MIESIAC_ROZL_NFZ = :m AND D.ROK_ROZL_NFZ = :r AND NOT EXISTS "
                                   "(SELECT 1 FROM DOKUMENTYKSIEGOWE K WHERE K.VATORYGKLUCZ = "
                                   "D.KLUCZ) ORDER BY D.KLUCZ"),
                    {AUmowa, AMiesiacRozl, ARokRozl});
    return Dokument(*q);
}

std::optional<TDokumentNFZ> TdmFakturyNFZ::PierwszyDokumentSzablonu(int ASzablon) {
    auto q = Otworz(QStringLiteral("SELECT FIRST 1 KLUCZ, SZABLON_RACH_NFZ FROM DOKUMENTYKSIEGOWE WHERE "
                                   "SZABLON_RACH_NFZ = :s ORDER BY KLUCZ"),
                    {ASzablon});
    return Dokument(*q);
}

std::optional<TDokumentNFZ> TdmFakturyNFZ::OstatniDokumentSzablonu(int ASzablon) {
    auto q = Otworz(QStringLiteral("SELECT FIRST 1 KLUCZ, SZABLON_RACH_NFZ FROM DOKUMENTYKSIEGOWE WHERE "
                                   "SZABLON_RACH_NFZ = :s ORDER BY KLUCZ DESC"),
                    {ASzablon});
    return Dokument(*q);
}

std::vector<TDokumentNFZ> TdmFakturyNFZ::KorektyDokumentu(int AKlucz) {
    std::vector<TDokumentNFZ> wynik;
    for (auto q = Otworz(QStringLiteral("SELECT KLUCZ, SZABLON_RACH_NFZ FROM DOKUMENTYKSIEGOWE WHERE "
                                        "VATORYGKLUCZ = :k ORDER BY SZABLON_RACH_NFZ, KLUCZ"),
                         {AKlucz});
         !q->Eof(); q->Next())
        wynik.push_back(*Dokument(*q));
    return wynik;
}

std::optional<TDokumentNFZ> TdmFakturyNFZ::DokumentKapitacji(int AUmowa) {
    auto q = Otworz(QStringLiteral("SELECT FIRST 1 KLUCZ, SZABLON_RACH_NFZ FROM DOKUMENTYKSIEGOWE WHERE "
                                   "KAPITACJA = 'T' AND UMOWA_NFZ = :u ORDER BY KLUCZ"),
                    {AUmowa});
    return Dokument(*q);
}

std::optional<TDokumentNFZ> TdmFakturyNFZ::DokumentKapitacji(int AUmowa, int ARokRozl, int AMiesiacRozl) {
    auto q = Otworz(
        QStringLiteral("SELECT FIRST 1 KLUCZ, SZABLON_RACH_NFZ FROM DOKUMENTYKSIEGOWE WHERE KAPITACJA = 'T' "
                       "AND UMOWA_NFZ = :u AND ROK_ROZL_NFZ = :r AND MIESIAC_ROZL_NFZ = :m ORDER BY KLUCZ"),
        {AUmowa, ARokRozl, AMiesiacRozl});
    return Dokument(*q);
}

std::vector<TLimitProduktu> TdmFakturyNFZ::LimityNaProdukt(int AUmowa, int AAneks, int AMiesiacRozl,
                                                           int ARokRozl) {
    std::vector<TLimitProduktu> limity;
    auto q = Otworz(
        QStringLiteral("SELECT U.PRODUKT, U.WYROZNIK, P.KOD_PROD, P.NAZWA_PROD, P.ZAKLAD AS SYMBOL, U.ILOSC, "
                       "U.CENA, K.ZAKLAD FROM PRODUKTY_UMOWY U "
                       "JOIN PRODUKTY_KONTRAKTU P ON P.KLUCZ = U.PRODUKT "
                       "JOIN KOMORKI_PRODUKTU K ON K.PRODUKT_UMOWY = U.KLUCZ "
                       "WHERE U.UMOWA = :u AND U.ANEKS = :a AND U.MIESIAC = :m "
                       "ORDER BY U.PRODUKT, U.WYROZNIK, K.ZAKLAD"),
        {AUmowa, AAneks, AMiesiacRozl});
    for (; !q->Eof(); q->Next()) {
        TLimitProduktu l;
        l.Produkt = Int(*q, "PRODUKT");
        l.Wyroznik = Int(*q, "WYROZNIK");
        l.Opis = TPozycjeFakturyNFZ::OpisProduktu(Str(*q, "KOD_PROD"), l.Wyroznik, Str(*q, "NAZWA_PROD"));
        l.Ilosc = Num(*q, "ILOSC");
        l.Cena = Num(*q, "CENA");
        l.Zaklad = Int(*q, "ZAKLAD");
        l.SymbolZakladu = Str(*q, "SYMBOL");
        l.Wartosc = RoundValue(l.Ilosc * l.Cena, 2);
        limity.push_back(l);
    }
    auto s =
        Otworz(QStringLiteral("SELECT S.PRODUKT_UMOWY, SUM(S.ILOSC) AS ILOSC, SUM(S.BRUTTO) AS BRUTTO FROM "
                              "SPECYFIKACJAFAKTURY S JOIN DOKUMENTYKSIEGOWE D ON D.KLUCZ = S.DOKUMENT WHERE "
                              "D.UMOWA_NFZ = :u AND D.MIESIAC_ROZL_NFZ = :m AND D.ROK_ROZL_NFZ = :r "
                              "GROUP BY S.PRODUKT_UMOWY ORDER BY S.PRODUKT_UMOWY"),
               {AUmowa, AMiesiacRozl, ARokRozl});
    for (; !s->Eof(); s->Next())
        for (TLimitProduktu& l : limity)
            if (l.Produkt == Int(*s, "PRODUKT_UMOWY")) {
                l.IloscZFaktur = RoundValue(Num(*s, "ILOSC"), 4);
                l.WartoscZFaktur = RoundValue(Num(*s, "BRUTTO"), 2);
                break;
            }
    return limity;
}

std::vector<TPlikRozliczeniaNFZ> TdmFakturyNFZ::PlikiRozliczenia(int ARok, int AMiesiac, bool AKorekta) {
    std::vector<TPlikRozliczeniaNFZ> wynik;
    for (auto q = Otworz(
             QStringLiteral("SELECT K.NUMER, K.MIESIAC, K.NAZWAPLIKU FROM KOMUNIKACJANFZ K WHERE K.TYP = "
                            "'Z_RDP' AND K.ROK = :r AND K.MIESIAC %1 :m AND NOT EXISTS (SELECT 1 FROM "
                            "DOKUMENTYKSIEGOWE D WHERE D.KAPITACJA = 'T' AND D.SZABLON_RACH_NFZ = K.NUMER) "
                            "ORDER BY K.NUMER")
                 .arg(AKorekta ? QStringLiteral("<=") : QStringLiteral("=")),
             {ARok, AMiesiac});
         !q->Eof(); q->Next())
        wynik.push_back({Int(*q, "NUMER"), Int(*q, "MIESIAC"), Str(*q, "NAZWAPLIKU")});
    return wynik;
}

QString TdmFakturyNFZ::KomunikatRozliczenia(int ARok, int AMiesiac, bool AKorekta, int ANumer) {
    auto q = Otworz(
        QStringLiteral("SELECT XML FROM KOMUNIKACJANFZ WHERE TYP = 'Z_RDP' AND ROK = :r AND MIESIAC %1 :m "
                       "AND NUMER = :n")
            .arg(AKorekta ? QStringLiteral("<=") : QStringLiteral("=")),
        {ARok, AMiesiac, ANumer});
    return q->Eof() ? QString() : q->FieldByName(QStringLiteral("XML")).AsString();
}

std::optional<std::pair<int, int>> TdmFakturyNFZ::OkresSzablonu(TRozliczenieNFZ AZrodlo, int ASzablon) {
    auto q = Otworz(QStringLiteral("SELECT FIRST 1 R.MIESIAC, U.ROK FROM %1 R JOIN UMOWY_NFZ U ON U.KLUCZ = "
                                   "R.UMOWA_NFZ WHERE R.SZABLON_RACHUNKU = :s ORDER BY U.ANEKS DESC")
                        .arg(QString::fromLatin1(Zrodlo(AZrodlo).tabela)),
                    {ASzablon});
    if (q->Eof())
        return std::nullopt;
    return std::pair{Int(*q, "ROK"), Int(*q, "MIESIAC")};
}

std::optional<QVariant> TdmFakturyNFZ::DataSprzedazy(int AKlucz) {
    auto q = Otworz(QStringLiteral("SELECT DATA_SPRZ FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = :k"), {AKlucz});
    if (q->Eof())
        return std::nullopt;
    return q->FieldByName(QStringLiteral("DATA_SPRZ")).Value();
}

QString TdmFakturyNFZ::KodPlatnika(int AUmowa, int AAneks) {
    auto q = Otworz(QStringLiteral("SELECT KOD_PLATNIKA FROM UMOWY_NFZ WHERE KLUCZ = :k AND ANEKS = :a"),
                    {AUmowa, AAneks});
    return q->Eof() ? QString() : Str(*q, "KOD_PLATNIKA");
}
