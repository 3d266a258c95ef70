// The NFZ invoice writers of the invoice-lines module. An invoice of 1,000 positions (a FAKT
// document of about 1 MB) written by the module against libxml2 building the same tree directly
// from the client library's read of the same lines and dumping it; an invoice of 100,000 service
// lines (200 contract products) exported as REF and as FAKT against the client library's bare read
// of the same rows.

#include "accounting/dDokumentyKsiegowe.h"
#include "bench/BareFirebird.h"
#include "bench/BenchData.h"
#include "bench/BenchSupport.h"
#include "framework/program/KvnProgram.h"
#include "helpers/finfunc/RoczneDaneFinansowe.h"
#include "invoicing/dSprzedazZakupy.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbSchemaApplier.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"
#include "platform/os/KvnClock.h"

#include <QTemporaryDir>
#include <cstdio>
#include <libxml/tree.h>
#include <map>

namespace {

constexpr int kRok = 2026, kMiesiac = 5, kDefinicja = 101, kUmowa = 1;
constexpr int kRokRozl = 2014, kMiesiacRozl = 3;
constexpr int kFaktura = 1, kUslugi = 2;
constexpr int kProduktyUslug = 200;
constexpr int kPairs = 5;

int Pozycji() {
    return bench::Size(1000, 50);
}

int Uslug() {
    return bench::Size(100000, 500);
}

void Generate(const FbConnectOptions& options) {
    bench::NewDatabase db(
        options, QStringLiteral("schemat, faktura %1 pozycji i %2 usług").arg(Pozycji()).arg(Uslug()));
    bench::InvoiceRegister(db, kDefinicja, kRok, QStringLiteral("XXX"), QStringLiteral("Faktury sprzedaży"));
    db.Exec(QStringLiteral("INSERT INTO Firmy (KLUCZ, NAZWA, NAZWA1, NIP, KOD_SWIADCZ) VALUES (5, 'Szpital', "
                           "'Szpital Miejski', '725-123-45-67', '071234567')"),
            {});
    db.Exec(QStringLiteral("INSERT INTO Firmy (KLUCZ, NAZWA, NAZWA1, NIP, CENTRALA) VALUES (6, 'NFZ Łódź', "
                           "'Łódzki Oddział NFZ', '1070001057', 7)"),
            {});
    db.Exec(QStringLiteral("INSERT INTO Firmy (KLUCZ, NAZWA, NAZWA1, NIP) VALUES (7, 'NFZ', 'Centrala NFZ', "
                           "'1070001057')"),
            {});
    db.Exec(QStringLiteral("INSERT INTO Umowy_nfz (KLUCZ, NUMER, ROK) VALUES (?, '07-14-00123-03-01', 2014)"),
            {kUmowa});
    FbStatement produkt(db.Connection(),
                        QStringLiteral("INSERT INTO Produkty_kontraktu (KLUCZ, ROK, KOD_PROD, NAZWA_PROD) "
                                       "VALUES (?, ?, ?, ?)"));
    FbStatement produktUmowy(
        db.Connection(),
        QStringLiteral("INSERT INTO Produkty_umowy (UMOWA, ANEKS, PRODUKT, MIESIAC, WYROZNIK) "
                       "VALUES (?, 1, ?, ?, '1')"));
    for (int p = 1; p <= std::max(Pozycji(), kProduktyUslug); ++p) {
        const QVariantList v = {p, kRokRozl, QStringLiteral("03.4000.%1.02").arg(p, 4, 10, QLatin1Char('0')),
                                QStringLiteral("Świadczenie kontraktowe %1").arg(p)};
        for (int i = 0; i < v.size(); ++i)
            produkt.SetParam(i, v.at(i));
        produkt.Execute(&db.Transaction());
        produktUmowy.SetParam(0, kUmowa);
        produktUmowy.SetParam(1, p);
        produktUmowy.SetParam(2, kMiesiacRozl);
        produktUmowy.Execute(&db.Transaction());
    }
    produkt.Close();
    produktUmowy.Close();
    FbStatement naglowek(
        db.Connection(),
        QStringLiteral(
            "INSERT INTO DokumentyKsiegowe (KLUCZ, ROK, MIESIAC, TYP, DEFINICJA, PODMIOT_FINANSOWY, "
            "NR_DOKUM, DATA_REJ, VATROK, VATMIESIAC, WINIEN, MA, DATA_WYST, DATA_SPRZ, UMOWA_NFZ, "
            "ROK_ROZL_NFZ, MIESIAC_ROZL_NFZ, TYP_RACH_NFZ, ODDZIAL_NFZ, KAPITACJA, FIRMA, RAZEM) "
            "VALUES (?, ?, ?, 'F', ?, 0, ?, ?, ?, ?, 0, 0, ?, ?, ?, ?, ?, '1', '07', 'N', 6, ?)"));
    FbStatement linia(
        db.Connection(),
        QStringLiteral("INSERT INTO SpecyfikacjaFaktury (DOKUMENT, LP, ROK, MIESIAC, TYPVAT, VATTYP, "
                       "DLAURZEDU, DO_FRY, NETTO, VAT, BRUTTO, VAT_KOSZTY, PRODUKT_UMOWY, WYROZNIK_NFZ, "
                       "KAPITACJA_NFZ, ILOSC, CENA, DOPLATA_PACJ, WAGA_NFZ) VALUES (?, ?, ?, ?, 'Z', "
                       "'N', 'FP', 'T', ?, 0, ?, 0, ?, '1', 'N', ?, ?, 0, 0)"));
    const QDateTime dzien = QDate(kRok, kMiesiac, 10).startOfDay();
    const auto faktura = [&](int klucz, int linii, int produktow) {
        double razem = 0;
        for (int lp = 1; lp <= linii; ++lp) {
            const double ilosc = 1 + lp % 7, cena = 1 + (lp % 13) * 0.25, wartosc = ilosc * cena;
            razem += wartosc;
            const QVariantList l = {klucz, lp,  kRok, kMiesiac, wartosc, wartosc, 1 + (lp - 1) % produktow,
                                    ilosc, cena};
            for (int p = 0; p < l.size(); ++p)
                linia.SetParam(p, l.at(p));
            linia.Execute(&db.Transaction());
        }
        const QVariantList n = {
            klucz,  kRok,     kMiesiac,     kDefinicja, QString::number(klucz).rightJustified(15, u' '),
            dzien,  kRok,     kMiesiac,     dzien,      dzien,
            kUmowa, kRokRozl, kMiesiacRozl, razem};
        for (int p = 0; p < n.size(); ++p)
            naglowek.SetParam(p, n.at(p));
        naglowek.Execute(&db.Transaction());
    };
    faktura(kFaktura, Pozycji(), Pozycji());
    faktura(kUslugi, Uslug(), kProduktyUslug);
    naglowek.Close();
    linia.Close();
    db.Commit();
    db.Connection().ExecuteImmediate(
        QStringLiteral("ALTER SEQUENCE DAJ_DOKUMENTYKSIEGOWE_GEN RESTART WITH 10"));
    bench::UpdateIndexStatistics(db.Connection());
}

// The lines of the period's contract products, as the writers read them.
const char* const kLinie =
    "SELECT S.LP, S.PRODUKT_UMOWY, S.WYROZNIK_NFZ, S.KAPITACJA_NFZ, S.SWIADCZENIE, S.TYPVAT, "
    "CAST(S.ILOSC * 10000 AS BIGINT), CAST(S.CENA * 10000 AS BIGINT), CAST(S.BRUTTO * 10000 AS BIGINT), "
    "CAST(S.NETTO * 10000 AS BIGINT), CAST(S.VAT * 10000 AS BIGINT), CAST(S.DOPLATA_PACJ * 10000 AS BIGINT), "
    "CAST(S.WAGA_NFZ * 10000 AS BIGINT), K.KOD_PROD, COALESCE(W.SYMBOL, '') "
    "FROM SpecyfikacjaFaktury S JOIN Produkty_kontraktu K ON K.KLUCZ = S.PRODUKT_UMOWY "
    "JOIN (SELECT DISTINCT PRODUKT FROM Produkty_umowy WHERE MIESIAC = ?) U ON U.PRODUKT = S.PRODUKT_UMOWY "
    "LEFT JOIN Swiadczenia W ON W.KLUCZ = S.SWIADCZENIE "
    "WHERE S.DOKUMENT = ? AND K.ROK = ? ORDER BY K.KOD_PROD, COALESCE(W.SYMBOL, ''), S.LP";

// The baseline of the FAKT: the same lines read by the client library, the same tree of positions
// made by libxml2's own calls with the values printed by snprintf, and the document dumped.
void GolaFaktura(const FbConnectOptions& options) {
    bench::BareAttachment a(options);
    Firebird::ITransaction* t = a.Start();
    xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
    xmlNodePtr root = xmlNewDocNode(doc, nullptr, BAD_CAST "komunikat", nullptr);
    xmlDocSetRootElement(doc, root);
    xmlNewNs(root, BAD_CAST "https://nfz.test/xml/swd-platnik/e-dok-rozlicz/fakt/v2.1", nullptr);
    for (const char* atrybut : {"typ", "wersja", "id-odb", "id-swd", "czas-gen", "info-aplik-nad"})
        xmlNewProp(root, BAD_CAST atrybut, BAD_CAST "FAKT");
    xmlNodePtr naglowek = xmlNewChild(root, nullptr, BAD_CAST "naglowek-dok", nullptr);
    for (const char* atrybut :
         {"numer-dok", "interpretacja-dok", "typ-dok", "duplikat", "typ-dokum", "umowa-oddzial", "nr-umowy",
          "rok-rozlicz", "miesiac-rozlicz", "data-wystawienia", "kwota"})
        xmlNewProp(naglowek, BAD_CAST atrybut, BAD_CAST "1");
    xmlNodePtr pozycje = xmlNewChild(root, nullptr, BAD_CAST "pozycje", nullptr);
    char liczba[64];
    const auto kwota = [&](xmlNodePtr n, const char* nazwa, qint64 wartosc, int miejsc) {
        std::snprintf(liczba, sizeof liczba, "%.*f", miejsc, wartosc / 10000.0);
        xmlSetProp(n, BAD_CAST nazwa, BAD_CAST liczba);
    };
    // The product names, read once as the writer reads them.
    std::map<qint64, QByteArray> nazwy;
    {
        bench::BareStatement produkty(a.Handle(), t,
                                      "SELECT KLUCZ, NAZWA_PROD FROM Produkty_kontraktu WHERE ROK = ?");
        produkty.SetInt(0, kRokRozl);
        produkty.Execute(t);
        while (produkty.Fetch())
            nazwy[produkty.Int(0)] = produkty.Text(1);
    }
    bench::BareStatement linie(a.Handle(), t, kLinie);
    linie.SetInt(0, kMiesiacRozl);
    linie.SetInt(1, kFaktura);
    linie.SetInt(2, kRokRozl);
    linie.Execute(t);
    qint64 produkt = -1, ilosc = 0, brutto = 0, netto = 0, vat = 0, doplata = 0;
    xmlNodePtr akt = nullptr, aktVat = nullptr;
    while (linie.Fetch()) {
        if (linie.Int(1) != produkt) {
            produkt = linie.Int(1);
            xmlNodePtr p = xmlNewChild(pozycje, nullptr, BAD_CAST "dane-pozycji", nullptr);
            std::snprintf(liczba, sizeof liczba, "%lld", static_cast<long long>(linie.Int(0)));
            xmlNewProp(p, BAD_CAST "nr-pozycji", BAD_CAST liczba);
            xmlNewProp(p, BAD_CAST "zakres-swiadcz", BAD_CAST linie.Text(13).constData());
            xmlNewProp(p, BAD_CAST "wyroznik", BAD_CAST linie.Text(2).constData());
            xmlNewProp(p, BAD_CAST "nazwa-towaru", BAD_CAST nazwy[produkt].constData());
            xmlNewProp(p, BAD_CAST "jednostka-miary", BAD_CAST "PUNKT");
            akt = xmlNewChild(xmlNewChild(p, nullptr, BAD_CAST "rozlicz-ilosc-poz-umowy", nullptr), nullptr,
                              BAD_CAST "rozlicz-ilosc-wart-akt", nullptr);
            aktVat = xmlNewChild(akt, nullptr, BAD_CAST "rozlicz-ilosc-wart-akt-vat", nullptr);
            ilosc = brutto = netto = vat = doplata = 0;
        }
        ilosc += linie.Int(6);
        brutto += linie.Int(8);
        netto += linie.Int(9);
        vat += linie.Int(10);
        doplata += linie.Int(11);
        // The position's values are set again by every line, as the writer sets them.
        kwota(akt, "cena-stawka-brutto", linie.Int(7), 2);
        kwota(akt, "lb-jedn-rozlicz", ilosc, 4);
        kwota(akt, "oplata-plat", brutto, 2);
        kwota(akt, "doplata-pacj", doplata, 2);
        kwota(aktVat, "cena-stawka-netto", linie.Int(7), 2);
        xmlSetProp(aktVat, BAD_CAST "stawka-vat", BAD_CAST "zw");
        kwota(aktVat, "wart-netto", netto, 2);
        kwota(aktVat, "wart-vat", vat, 2);
    }
    xmlNodePtr podsumowanie = xmlNewChild(root, nullptr, BAD_CAST "podsum-vat", nullptr);
    xmlNewProp(xmlNewChild(podsumowanie, nullptr, BAD_CAST "podsum-stawki-vat", nullptr),
               BAD_CAST "stawka-vat", BAD_CAST "zw");
    xmlNewChild(root, nullptr, BAD_CAST "podsum-dok", nullptr);
    xmlChar* tekst = nullptr;
    int dlugosc = 0;
    xmlDocDumpMemoryEnc(doc, &tekst, &dlugosc, "UTF-8");
    QByteArray bajty(reinterpret_cast<const char*>(tekst), dlugosc);
    bajty.replace("\n", "\r\n");
    xmlFree(tekst);
    xmlFreeDoc(doc);
    bench::BareAttachment::Commit(t);
}

} // namespace

// The export half of NfzInvoiceBench: the invoice's REF and FAKT files, run after its creation half.
int NfzInvoiceExportBench() {
    return bench::Run([] {
        const FbConnectOptions options = bench::KeptDatabase(
            QStringLiteral("NfzInvoiceExportBench-%1-%2.fdb").arg(Pozycji()).arg(Uslug()), Generate);
        TKvnProgram program;
        program.Params.WriteAsString(QString::number(kRok) + ":ProcentyVat", "Z", "zw");
        program.Variables.WriteAsInteger(QStringLiteral("Firma"), QStringLiteral("Klucz"), 5);
        program.IniFile.WriteAsString(QStringLiteral("NFZ"), QStringLiteral("DomenaNFZ"),
                                      QStringLiteral("https://nfz.test"));
        bench::RequiredSession session(options.database, &program);
        KvnClockScope zegar(QDateTime(QDate(2014, 10, 15), QTime(9, 30)));
        TRoczneDaneFinansowe dane(0, kRok);
        TdmDokumentyKsiegowe dk;
        dk.SetRoczneDaneFinansowe(&dane);
        dk.SetMiesiac(kMiesiac);
        dk.SetDefinicjaDokKsiegowego(kDefinicja);
        TdmSprzedazZakupy dm;
        dm.SetdmDokumentyKsiegowe(&dk);
        QTemporaryDir katalog;

        dk.SetKluczDokumentu(kFaktura);
        qsizetype rozmiar = 0;
        const bench::Alternated fakt = bench::Alternate(
            kPairs, [&] { GolaFaktura(options); },
            [&] {
                rozmiar =
                    dm.ZapiszFaktureElektrDoXMLNFZ(katalog.filePath(QStringLiteral("FRA_1.xml"))).size();
            },
            {});
        std::printf("Faktura %d pozycji, FAKT %lld znaków\n", Pozycji(), static_cast<long long>(rozmiar));
        bench::PrintRatio("FAKT przez wiązania wobec libxml2", fakt, 2.0);

        dk.SetKluczDokumentu(kUslugi);
        bench::BareAttachment a(options);
        const auto odczyt = [&] {
            bench::BareRows(a, QString::fromLatin1(kLinie), {kMiesiacRozl, kUslugi, kRokRozl});
        };
        const bench::Alternated ref = bench::Alternate(
            3, odczyt, [&] { dm.ZapiszFaktureDoXMLNFZ_2_2(katalog.filePath(QStringLiteral("REF_2.xml"))); },
            {});
        const bench::Alternated faktUslug = bench::Alternate(
            3, odczyt, [&] { dm.ZapiszFaktureElektrDoXMLNFZ(katalog.filePath(QStringLiteral("FRA_2.xml"))); },
            {});
        std::printf("Faktura %d usług w %d produktach\n", Uslug(), kProduktyUslug);
        bench::PrintRatio("REF wobec samego odczytu linii", ref);
        bench::PrintRatio("FAKT wobec samego odczytu linii", faktUslug);
        return 0;
    });
}
