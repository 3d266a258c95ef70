#include "accounting/dDokumentyKsiegowe.h"

#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncPolish.h"
#include "helpers/finfunc/FinFuncAccounting.h"
#include "helpers/finfunc/FinFuncObjects.h"

#include <QSet>
#include <vector>

// What the register windows read beside the module's own datasets: the registers a user may open,
// the document of a source, the corrections of a document, a twin of a firm's document symbol.

namespace {

const QString kCrLf = QStringLiteral("\r\n");

const QString kKolumny =
    QStringLiteral("D.zaklad, D.definicja, D.rok, D.miesiac, D.oryginal, D.typ, D.typ_dokum, D.nr_dokum");

// The document descriptions of the query's rows (zaklad, definicja, rok, miesiac, oryginal, typ,
// typ_dokum, nr_dokum), each as a list line.
QStringList LinieDokumentow(TKvnSqlQuery& q) {
    struct Wiersz {
        int zaklad, definicja, rok, miesiac, oryginal;
        QString typ, rodzaj, numer;
    };
    std::vector<Wiersz> wiersze;
    for (; !q.Eof(); q.Next())
        wiersze.push_back({q.Fields(0).AsInteger(), q.Fields(1).AsInteger(), q.Fields(2).AsInteger(),
                           q.Fields(3).AsInteger(), q.Fields(4).AsInteger(), q.Fields(5).AsString().trimmed(),
                           q.Fields(6).AsString().trimmed(), q.Fields(7).AsString().trimmed()});
    QStringList linie;
    for (const Wiersz& w : wiersze)
        linie << QStringLiteral("- ") + NumerDokumentu(w.zaklad, w.definicja, w.rok, w.miesiac, w.oryginal,
                                                       w.typ, w.rodzaj, w.numer);
    return linie;
}

} // namespace

QHash<QString, QString> TdmDokumentyKsiegowe::PrawaRejestrow(int AOsoba) {
    QHash<QString, QString> prawa;
    const auto query = NewQuery();
    query->SQL = {
        QStringLiteral("SELECT Zakladka, Prawo, Wartosc FROM Prawa_uzytkownikow WHERE Osoba = :o AND "
                       "Kto = 'O' AND Zakladka IN ('REJESTRY', 'AKCEPTACJA', 'FAKTURY', 'SRODKI')")};
    query->Params = {AOsoba};
    query->Open();
    for (; !query->Eof(); query->Next())
        prawa.insert(query->Fields(0).AsString().trimmed().toUpper() + u'|' +
                         query->Fields(1).AsString().trimmed().toUpper(),
                     query->Fields(2).AsString().trimmed());
    return prawa;
}

QStringList TdmDokumentyKsiegowe::RejestryUzytkownika(int APodmiot, const QString& ATyp, int ARok,
                                                      bool AZaliczki, int AOsoba, bool AWszystkie) {
    QStringList sql = {QStringLiteral("SELECT D.Klucz, D.Nazwa FROM DefinicjeDokKsiegowych D"),
                       QStringLiteral("WHERE ") + WarunekPodmiotuFinansowego(APodmiot, QStringLiteral("D")),
                       QStringLiteral("  AND D.Typ = :typ AND D.Rok = :rok")};
    QVariantList params = {ATyp, ARok};
    if (AZaliczki)
        sql << QStringLiteral("  AND D.Podrodzaj = 'ZAL'");
    if (!AWszystkie) {
        // A chosen financial entity exempts nobody from the rights.
        sql << QStringLiteral("  AND EXISTS (SELECT 1 FROM Prawa_uzytkownikow P WHERE P.Osoba = :osoba AND "
                              "P.Kto = 'O' AND TRIM(COALESCE(P.Wartosc, '')) <> '' AND ((P.Zakladka = "
                              "'REJESTRY' AND P.Prawo = 'REJESTR_' || D.Klucz) OR (P.Zakladka = 'FAKTURY' "
                              "AND P.Prawo = 'FAKTURY_' || D.Klucz)))");
        params << AOsoba;
    }
    sql << QStringLiteral("ORDER BY D.Nazwa");
    const auto query = NewQuery();
    query->SQL = sql;
    query->Params = params;
    query->Open();
    QStringList wynik;
    for (; !query->Eof(); query->Next())
        wynik << query->Fields(0).AsString() + u'=' + TranslatePolish(query->Fields(1).AsString(), false);
    return wynik;
}

std::vector<TdmDokumentyKsiegowe::TDefinicjaRejestru>
TdmDokumentyKsiegowe::DefinicjeRejestrow(int APodmiot, const QString& ATyp, int ARok) {
    const auto query = NewQuery();
    query->SQL = {
        QStringLiteral("SELECT Klucz, Rodzaj, PodRodzaj, Zaklad, Nazwa FROM DefinicjeDokKsiegowych D"),
        QStringLiteral("WHERE ") + WarunekPodmiotuFinansowego(APodmiot, QStringLiteral("D")) +
            QStringLiteral(" AND typ = :typ AND rok = :rok "),
        QStringLiteral("ORDER BY Nazwa")};
    query->Params = {ATyp, ARok};
    query->Open();
    std::vector<TDefinicjaRejestru> wynik;
    for (; !query->Eof(); query->Next())
        wynik.push_back({query->Fields(0).AsInteger(), query->Fields(1).AsString(),
                         query->Fields(2).AsString(), query->Fields(3).AsInteger(),
                         query->Fields(4).AsString()});
    return wynik;
}

std::optional<int> TdmDokumentyKsiegowe::DokumentWgOryginalu(int ADefinicja, int ARok, int AMiesiac,
                                                             int AOryginal) {
    const auto query = NewQuery();
    query->SQL = {
        QStringLiteral("SELECT FIRST 1 klucz FROM DokumentyKsiegowe WHERE definicja = :d AND rok = :r AND "
                       "miesiac = :m AND oryginal = :o")};
    query->Params = {ADefinicja, ARok, AMiesiac, AOryginal};
    query->Open();
    if (query->Eof())
        return std::nullopt;
    return query->Fields(0).AsInteger();
}

bool TdmDokumentyKsiegowe::SymbolFirmyUzyty(int APodmiot, int ARok, int AKlucz, const QString& ATypDotyczy,
                                            int AFirma, const QString& ASymbol) {
    const auto query = NewQuery();
    query->SQL = {
        QStringLiteral("SELECT COUNT(*) FROM DokumentyKsiegowe D WHERE ") +
        WarunekPodmiotuFinansowego(APodmiot, QStringLiteral("D")) +
        QStringLiteral(" AND D.rok = :rok AND D.klucz <> :klucz AND COALESCE(D.TypDotyczy, '') = :typ AND "
                       "D.firma = :firma AND UPPER(TRIM(D.symbol)) = :symbol")};
    query->Params = {ARok, AKlucz, ATypDotyczy, AFirma, ASymbol.toUpper()};
    query->Open();
    return query->Fields(0).AsInteger() > 0;
}

QString TdmDokumentyKsiegowe::WykazKorekt(int ADokument, bool ATypV, int AOryginal) {
    QString tekst;
    auto query = NewQuery();
    if (!ATypV) {
        // The chain of ordinary corrections: each corrects the one before.
        QStringList linie;
        QSet<int> byly{ADokument};
        int klucz = ADokument;
        for (;;) {
            query->Close();
            query->SQL = {
                QStringLiteral("SELECT FIRST 1 D.klucz, ") + kKolumny +
                QStringLiteral(" FROM DokumentyKsiegowe D WHERE D.VatOrygKlucz = :k ORDER BY D.klucz")};
            query->Params = {klucz};
            query->Open();
            if (query->Eof())
                break;
            klucz = query->Fields(0).AsInteger();
            auto opis = NewQuery();
            opis->SQL = {QStringLiteral("SELECT ") + kKolumny +
                         QStringLiteral(" FROM DokumentyKsiegowe D WHERE D.klucz = :k")};
            opis->Params = {klucz};
            opis->Open();
            linie << LinieDokumentow(*opis);
            // A chain that turns back on itself ends where it repeats.
            if (byly.contains(klucz))
                break;
            byly.insert(klucz);
        }
        if (!linie.isEmpty())
            tekst = QStringLiteral("KOREKTY DOKUMENTU") + kCrLf + linie.join(kCrLf);
    }
    int korygowany = ADokument;
    int wersja = 0;
    if (ATypV) {
        query->Close();
        query->SQL = {QStringLiteral("SELECT Dokument, Wersja FROM RejestryVAT WHERE klucz = :k")};
        query->Params = {AOryginal};
        query->Open();
        if (query->Eof())
            korygowany = 0;
        else {
            korygowany = query->Fields(0).AsInteger();
            wersja = query->Fields(1).AsInteger();
        }
    }
    if (korygowany > 0) {
        query->Close();
        query->SQL = {
            QStringLiteral("SELECT ") + kKolumny +
            QStringLiteral(" FROM DokumentyKsiegowe D JOIN RejestryVAT R ON R.klucz = D.Oryginal "
                           "WHERE D.Typ = 'V' AND R.Dokument = :d AND R.Wersja >= 1 AND R.Wersja > :w "
                           "ORDER BY R.Wersja")};
        query->Params = {korygowany, wersja};
        query->Open();
        const QStringList linie = LinieDokumentow(*query);
        if (!linie.isEmpty())
            tekst += kCrLf + kCrLf + QStringLiteral("KOREKTY VAT") + kCrLf + linie.join(kCrLf);
    }
    return tekst;
}
