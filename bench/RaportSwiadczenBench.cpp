// The settlement positions of a services report: 50,000 services of mixed kinds (a tenth of them
// chemotherapy with a purchase invoice; grouped ones with modifiers, intensive-care features,
// programme effects, a few cancelled) on a seeded embedded database. The values of every position
// are gathered first (the service's row and its look-ups: printed apart, with its statements per
// position, no aim); then the builders write them into one report tree and out as text, against
// libxml2's xmlTextWriter writing the same elements and attributes from the same values, run in
// turn. Both texts must be the same bytes. Aim: at most 1.5 times the writer's time.

#include "bench/BenchData.h"
#include "bench/BenchSupport.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/KvnStatementCount.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncNumbers.h"
#include "helpers/xml/KvnXMLNode.h"
#include "nfz/register/dKomunikacjaNFZ.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbStatement.h"
#include "testsupport/db/FbTestDatabase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <libxml/xmlwriter.h>
#include <vector>

namespace {

const int kPozycje = bench::Size(50000, 500);
const char* kCentrum = "https://centrum.example/xml/swd-platnik/1";
const char* kNfz = "https://nfz.example/xml/swd-platnik/1";

void Wypelnij(FbConnection& connection) {
    const QStringList sql = {
        "INSERT INTO Firmy (KLUCZ, NAZWA, NIP) VALUES (1, 'Hurtownia', '5260250274')",
        "INSERT INTO Zaklady (KLUCZ, NAZWA, TYPODDZIALU) VALUES (1, 'Anestezjologii', 'O')",
        "INSERT INTO Umowy_NFZ (KLUCZ, ANEKS, NUMER, ROK) VALUES (1, 1, '07/2024/1', 2024)",
        "EXECUTE BLOCK AS DECLARE M INTEGER = 1; DECLARE P INTEGER; BEGIN WHILE (M <= 12) DO BEGIN P = 1; "
        "WHILE (P <= 5) DO BEGIN INSERT INTO Produkty_Umowy (UMOWA, ANEKS, PRODUKT, MIESIAC, WYROZNIK, CENA, "
        "ID_PAKIETU) VALUES (1, 1, :P, :M, '1', 1 + :P * 0.25, 3); P = P + 1; END M = M + 1; END END",
        "INSERT INTO Punkty_swiadczen (SWIADCZENIE, ROK, ID_PAKIETU, STATUS_AKT, PUNKTY) VALUES (1, 2024, 3, "
        "'A', 2.5)",
        "INSERT INTO Produkty (KLUCZ, OPIS, KOD_KRESKOWY, ILOSC_J_MIARY) VALUES (1, 'Cisplatyna', "
        "'5909990000011', 50)",
        "INSERT INTO WMagazynie (KLUCZ, PRODUKT) VALUES (1, 1)",
        "INSERT INTO ObrotyMagazynu (KLUCZ, FIRMA, FAKTURA, DATA_WYST) VALUES (1, 1, 'FV/12/2024', "
        "'2024-03-28')",
        QString(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE C INTEGER; BEGIN WHILE (I <= %1) DO BEGIN "
            "C = MOD(:I, 10); "
            "INSERT INTO Swiadczenia_pacjenta (KLUCZ, POBYT, PACJENT, ZAKLAD, SWIADCZENIE, PRODUKT, "
            "WYROZNIK, "
            "DATA_OD, DATA_DO, ILOSC, ILOSC_ROZL, PUNKTY, INSTALACJA, NR_WERSJI, DATA_WERSJI, ZMIENIANO, "
            "ANULOWANO, WERSJA_GRUPERA, MODYFIKATOR, MODYF_WARTOSC, CECHY_OAIIT, POZ_EFEKTY_PROG, "
            "SCHEMAT_CHEM, ILOSC_SUBST_CHEM, TYP_PARAM_CHEM, WART_PARAM_CHEM_MASA, DZIEN_PODANIA_CHEM, "
            "PRODUKT_CHEMII, GRUPA_SUBST_CHEM, NFZ_ZGODA_PLATNIKA) VALUES (:I, :I, 1, 1, 1, MOD(:I, 5) + 1, "
            "1, "
            "DATEADD(MOD(:I, 300) DAY TO DATE '2024-01-01'), DATEADD(MOD(:I, 300) DAY TO DATE '2024-01-01'), "
            "1 + MOD(:I, 3), 1 + MOD(:I, 3), IIF(MOD(:I, 7) = 0, 0, 1.33333 * (1 + MOD(:I, 4))), '07-01', "
            "MOD(:I, 4), TIMESTAMP '2024-06-01 10:00', IIF(MOD(:I, 10) = 3, TIMESTAMP '2024-06-02 10:00', "
            "TIMESTAMP '2024-06-01 10:00'), IIF(MOD(:I, 50) = 7, 'T', NULL), "
            "IIF(:C IN (1, 2, 4), 'JGP2024', IIF(:C = 0, 'CHEMIA', NULL)), IIF(:C = 1, 'M1', NULL), "
            "IIF(:C = 1, 1.05, NULL), IIF(:C = 2, '2;5;11;', NULL), IIF(:C = 5, '101;102;', NULL), "
            "IIF(:C = 0, 12, NULL), IIF(:C = 0, 120.5, NULL), IIF(:C = 0, 'M', NULL), IIF(:C = 0, 70, NULL), "
            "IIF(:C = 0, 1, NULL), IIF(:C = 0, 1, NULL), IIF(:C = 0, 'L01XA01', NULL), "
            "IIF(:C = 6, 'ZG/' || :I, NULL)); "
            "IF (:C = 0) THEN BEGIN INSERT INTO PozycjaObrotu (KLUCZ, OBROTYMAGAZYNU, WMAGAZYNIE, POZYCJA) "
            "VALUES (:I, 1, 1, :I); INSERT INTO Faktury_swiadczenia_pacjenta "
            "(SWIADCZENIE_PACJENTA, POZYCJA_OBROTU, ILOSC_SUBST_CZ) VALUES (:I, :I, 2.41); END "
            "I = I + 1; END END")
            .arg(kPozycje),
    };
    bench::ExecAll(connection, sql);
    bench::UpdateIndexStatistics(connection);
}

// --- The baseline: xmlTextWriter from the same values --------------------------------------------------

QByteArray Liczba(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// "#0.0000": four decimals; "#0.00#": two or three.
QByteArray Cztery(double value) {
    return Liczba("%.4f", RoundValue(value, 4));
}

QByteArray DwieLubTrzy(double value) {
    QByteArray t = Liczba("%.3f", RoundValue(value, 3));
    if (t.endsWith('0'))
        t.chop(1);
    return t;
}

QByteArray Data(const QDateTime& d) {
    return d.date().toString(Qt::ISODate).toLatin1();
}

struct Pisarz {
    xmlTextWriterPtr w;
    void Start(const char* name) { xmlTextWriterStartElement(w, BAD_CAST name); }
    void End() { xmlTextWriterEndElement(w); }
    void A(const char* name, const QByteArray& value) {
        if (!value.trimmed().isEmpty())
            xmlTextWriterWriteAttribute(w, BAD_CAST name, BAD_CAST value.constData());
    }
    void A(const char* name, const QString& value) { A(name, value.toUtf8()); }
    void I(const char* name, qint64 value) { A(name, QByteArray::number(value)); }
};

void ZapiszSurowo(Pisarz& x, const TPozycjaRozliczeniowa& p) {
    x.Start("pozycja");
    x.A("id-inst", p.Instalacja);
    x.I("id-poz-rozlicz", p.IdPozRozlicz);
    x.I("nr-wersji-pr", p.NrWersji);
    if (p.Anulowano) {
        x.Start("nfz:pozycja-kor");
        x.End();
        x.End();
        return;
    }
    x.Start("nfz:dane-poz-rozl");
    const bool grupa = !p.WersjaGrupera.isEmpty();
    if (grupa && p.WersjaGrupera != u"CHEMIA")
        x.A("nr-wersji-grupera", p.WersjaGrupera);
    x.A("prod-jedn", p.Symbol);
    x.A("prod-kontr", p.KodProd);
    x.I("wyroznik", p.Wyroznik);
    x.A("nr-umowy", p.NumerUmowy);
    x.I("rok", p.Rok);
    x.A("miesiac", QByteArray::number(p.Miesiac).rightJustified(2, '0'));
    x.A("swiadcz-ratuj-zycie", p.FlRatujaceZycie.isEmpty() ? QByteArray("N") : p.FlRatujaceZycie.toUtf8());
    x.A("data-od", Data(p.DataOd));
    x.A("data-do", Data(p.DataDo));
    x.A("cena", Cztery(p.Cena));
    x.A("waga-pkt", Cztery(grupa ? 1 : p.Punkty));
    if (grupa)
        x.A("taryfa", Cztery(p.Punkty));
    x.A("krotn-fakt", Cztery(p.Ilosc));
    x.A("krotnosc", Cztery(p.IloscRozl));
    x.A("lb-jedn-rozlicz", Cztery(RoundValue(p.IloscRozl * p.Punkty, 4)));
    if (grupa && p.WersjaGrupera != u"CHEMIA") {
        x.Start("nfz:modyfikator");
        if (!p.Modyfikator.isEmpty() && p.ModyfWartosc > 0) {
            x.Start("nfz:zastosowano");
            x.A("kod-modyf", p.Modyfikator);
            x.A("wartosc", Liczba("%.2f", RoundValue(p.ModyfWartosc, 2)));
        } else {
            x.Start("nfz:nie-zastosowano");
        }
        x.End();
        x.End();
    }
    for (const int cecha : p.CechyOaiit) {
        x.Start("nfz:charakt-oaiit");
        x.I("oaiit-cecha", cecha);
        x.End();
    }
    if (!p.ZgodaPlatnika.isEmpty()) {
        x.Start("nfz:zgoda-plat");
        x.I("typ-zgody", p.ZgodaPlatnikaTyp.isEmpty() ? 4 : p.ZgodaPlatnikaTyp.toInt());
        x.A("nr-zgody", p.ZgodaPlatnika);
        x.End();
    }
    if (!p.SchematChem.isEmpty() || p.IloscSubstChem > 0) {
        x.Start("nfz:chemioterapia");
        x.A("lek-ean", p.LekEan);
        x.I("id-schematu", p.SchematChem.toInt());
        x.A("grupa-subst", p.GrupaSubstChem);
        x.I("dzien-podania", p.DzienPodaniaChem);
        x.A("typ-param", p.TypParamChem);
        x.A("masa", Cztery(p.MasaChem));
        x.A("podane-do-domu", QByteArray("N"));
        x.A("il-subst-cz", Cztery(p.IloscSubstChem));
        x.End();
        for (const TFakturaZakupuChemii& f : p.Faktury) {
            x.Start("nfz:faktura-zakup");
            x.A("nip-sprzedajacego", f.NipSprzedajacego);
            x.A("nr-faktury", f.NrFaktury);
            x.A("data-faktury", Data(f.DataFaktury));
            x.I("nr-poz", f.NrPoz);
            x.Start("nfz:dane-poz-chem");
            x.A("il-subst-cz", DwieLubTrzy(f.IloscSubstCz));
            x.End();
            x.End();
        }
    }
    if (p.MaEfektyProgramu) {
        x.Start("nfz:poz");
        for (const int efekt : p.EfektyProgramu) {
            x.Start("nfz:efekty-programu");
            x.I("kod-efektu", efekt);
            x.End();
        }
        x.End();
    }
    x.End();
    x.End();
}

QByteArray Surowo(const std::vector<TPozycjaRozliczeniowa>& pozycje) {
    xmlBufferPtr buffer = xmlBufferCreate();
    Pisarz x{xmlNewTextWriterMemory(buffer, 0)};
    xmlTextWriterStartDocument(x.w, "1.0", "UTF-8", nullptr);
    xmlTextWriterStartElement(x.w, BAD_CAST "komunikat");
    xmlTextWriterWriteAttribute(x.w, BAD_CAST "xmlns", BAD_CAST kCentrum);
    xmlTextWriterWriteAttribute(x.w, BAD_CAST "xmlns:nfz", BAD_CAST kNfz);
    for (const TPozycjaRozliczeniowa& p : pozycje)
        ZapiszSurowo(x, p);
    xmlTextWriterEndDocument(x.w);
    xmlFreeTextWriter(x.w);
    QByteArray text(reinterpret_cast<const char*>(xmlBufferContent(buffer)), xmlBufferLength(buffer));
    xmlBufferFree(buffer);
    return text;
}

// --- Ours ---------------------------------------------------------------------------------------------

QByteArray Nasze(const std::vector<TPozycjaRozliczeniowa>& pozycje) {
    TKvnXMLNode raport;
    for (const TPozycjaRozliczeniowa& p : pozycje) {
        raport.AddNode(QStringLiteral("pozycja"), std::make_unique<TKvnXMLNode>());
        TdmKomunikacjaNFZ::ZapiszPozycjeRozliczeniowa(*raport.NodesList.back().Node, p, true, 8, {});
    }
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<komunikat xmlns=\"";
    text += kCentrum;
    text += "\" xmlns:nfz=\"";
    text += kNfz;
    text += "\">";
    for (const TNodeListElement& pozycja : raport.NodesList)
        pozycja.Node->SaveToXMLText(text, pozycja.NodeName);
    text += "</komunikat>\n";
    return text;
}

} // namespace

int main(int argc, char** argv) {
    return bench::Main<QApplication>(argc, argv, [&] {
        FbTestDatabase database;
        Wypelnij(database.Connection());
        bench::RequiredSession session(database.Database());
        TdmKomunikacjaNFZ dm;

        // Gathering: the services' rows, then each position's look-ups and new version, in one
        // transaction as a report's writer runs it.
        std::vector<TPozycjaRozliczeniowa> pozycje;
        pozycje.reserve(size_t(kPozycje));
        QElapsedTimer zegar;
        zegar.start();
        const qint64 przed = KvnStatementCount();
        StartTransaction();
        auto wiersze = NewQuery();
        wiersze->SQL = {
            QStringLiteral("SELECT s.*, '5.51.01.000' || s.PRODUKT AS symbol, '03.4000.030.0' || "
                           "s.PRODUKT AS kod_prod, 'O' AS TypOddzialu FROM Swiadczenia_pacjenta s "
                           "ORDER BY s.KLUCZ")};
        wiersze->Open();
        auto look = NewQuery();
        for (; !wiersze->Eof(); wiersze->Next())
            pozycje.push_back(dm.ZbierzPozycjeRozliczeniowa(*wiersze, *look, 2024, 6, 2024, 6, 0, 8, false));
        CommitTransaction();
        const double zbieranie = double(zegar.nsecsElapsed()) / 1e6;
        const double zapytan = double(KvnStatementCount() - przed) / double(pozycje.size());

        QByteArray nasze;
        QByteArray surowe;
        const bench::Alternated zapis = bench::Alternate(
            5, [&] { surowe = Surowo(pozycje); }, [&] { nasze = Nasze(pozycje); });
        std::printf("RaportSwiadczenBench: %d pozycji rozliczeniowych (%.1f MB tekstu), mediana z 5 par\n",
                    int(pozycje.size()), double(nasze.size()) / 1048576.0);
        std::printf("%-44s %9.2f ms  (%.1f statements a position)\n", "gathering the positions' values",
                    zbieranie, zapytan);
        bench::PrintRatio("report tree written out / xmlTextWriter", zapis, 1.5);
        if (nasze != surowe) {
            qsizetype i = 0;
            while (i < nasze.size() && i < surowe.size() && nasze[i] == surowe[i])
                ++i;
            std::fprintf(stderr, "Teksty różne od bajtu %lld:\nnasz:  %s\nbiblioteki: %s\n",
                         static_cast<long long>(i),
                         nasze.mid(std::max<qsizetype>(0, i - 200), 400).constData(),
                         surowe.mid(std::max<qsizetype>(0, i - 200), 400).constData());
            return 1;
        }
        return 0;
    });
}
