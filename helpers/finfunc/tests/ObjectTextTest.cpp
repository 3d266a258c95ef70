#include "helpers/tests/HelperDatabase.h"

#include "framework/session/KvnStatementCount.h"
#include "helpers/finfunc/FinFunc.h"
#include "helpers/finfunc/NumeryDokumentow.h"
#include "platform/core/KvnError.h"

namespace {

class ObjectTextTest : public HelperDatabaseTest {
protected:
    void SetUp() override {
        HelperDatabaseTest::SetUp();
        Clear({"Firmy", "Pacjenci", "Zaklady", "Indeks", "SrodkiTrwale", "DefinicjeDokKsiegowych",
               "ObrotyMagazynu", "KasaBank", "DokumentySrodkow", "DefinicjeUmowStalych",
               "Podmioty_finansowe"});
        Exec({"INSERT INTO Firmy (KLUCZ, NAZWA, ADRKODPOCZTOWY, ADRMIEJSCOWOSC, ADRULICA, ADRDOM, ADRLOKAL, "
              "NIP) "
              "VALUES (1, 'Apteka Zdrowie', '00-001', 'Warszawa', 'Długa', '5', '3', '')",
              "INSERT INTO Firmy (KLUCZ, NAZWA, ADRKODPOCZTOWY, ADRMIEJSCOWOSC, NIP, CENTRALA) "
              "VALUES (2, 'Filia', '-', 'Radom', '', 3)",
              "INSERT INTO Firmy (KLUCZ, NAZWA, NIP) VALUES (3, 'Centrala', '526-000-00-00')",
              "INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, ADRMIEJSCOWOSC, ADRULICA, ADRDOM) "
              "VALUES (10, 'Nowak', 'Jan', 'Kraków', 'Polna', '1')",
              "INSERT INTO Pacjenci (KLUCZ, NAZWISKO) VALUES (11, 'Zając')",
              "INSERT INTO Zaklady (KLUCZ, NAZWA, IDENT, NUMERKSIEGI) VALUES (7, 'Apteka szpitalna', 'APT', "
              "0)",
              "INSERT INTO Zaklady (KLUCZ, NAZWA, IDENT, NUMERKSIEGI) VALUES (8, 'Oddział', 'ODD', 4)",
              "INSERT INTO Indeks (KLUCZ, NAZWA) VALUES (60, 'Zestaw komputerowy')",
              "INSERT INTO SrodkiTrwale (KLUCZ, SRODEK, NR_INWENT, NAZWA) VALUES (61, 60, 'IT/1', 'inna')",
              "INSERT INTO DefinicjeDokKsiegowych (KLUCZ, ROK, RODZAJ, PODRODZAJ) VALUES (20, 2020, 'PZ', "
              "'XXX')",
              "INSERT INTO DefinicjeDokKsiegowych (KLUCZ, ROK, RODZAJ, PODRODZAJ) VALUES (21, 2020, 'FV', "
              "'S1')",
              "INSERT INTO ObrotyMagazynu (KLUCZ, NR_DOKUM) VALUES (30, '12')",
              "INSERT INTO KasaBank (KLUCZ, NUMER, TYP) VALUES (40, '77', 'B')",
              "INSERT INTO DokumentySrodkow (KLUCZ, NR_DOKUM) VALUES (45, 'OT-3')",
              "INSERT INTO DefinicjeUmowStalych (KLUCZ, IDENT) VALUES (50, 'UM')",
              "INSERT INTO Podmioty_finansowe (FIRMA) VALUES (3)"});
    }
};

TEST_F(ObjectTextTest, DescribesEveryKindOfObject) {
    EXPECT_EQ(OpisObiektu("K", 1), "Apteka Zdrowie");
    EXPECT_EQ(OpisObiektu("M", 7), "Apteka szpitalna");
    EXPECT_EQ(OpisObiektu("C", 10), "Nowak Jan");
    // The blank between surname and first name is always there.
    EXPECT_EQ(OpisObiektu("C", 11), "Zając ");
    // The index item's name comes before the fixed asset's own column of that name.
    EXPECT_EQ(OpisObiektu("R", 61), "IT/1 : Zestaw komputerowy");
    EXPECT_EQ(OpisObiektu("K", 999), "");
    EXPECT_EQ(OpisObiektu("k", 1), "");
}

TEST_F(ObjectTextTest, DescribesWithAddressJoiningOnlyWhatIsThere) {
    EXPECT_EQ(OpisObiektuZAdresem("K", 1), "Apteka Zdrowie, 00-001 Warszawa Długa 5 m. 3");
    // A postal code "-" counts as none.
    EXPECT_EQ(OpisObiektuZAdresem("K", 2), "Filia, Radom");
    EXPECT_EQ(OpisObiektuZAdresem("C", 10), "Nowak Jan, Kraków Polna 1");
    EXPECT_EQ(OpisObiektuZAdresem("M", 7), "");
    program->Variables.WriteAsInteger("Firma", "Klucz", 2);
    EXPECT_EQ(OpisFirmyZAdresem(0), "Filia, Radom");
}

TEST_F(ObjectTextTest, UnknownKindOrNoKeyRunsNoQuery) {
    // Without a session module any query would raise.
    TdmDataBase::SetGlobal(nullptr);
    EXPECT_EQ(OpisObiektu("X", 5), "");
    EXPECT_EQ(OpisObiektu("", 5), "");
    EXPECT_EQ(OpisObiektu("K", 0), "");
    EXPECT_EQ(OpisObiektuZAdresem("R", 61), "");
    EXPECT_EQ(PodmiotFinansowyFirmy(0), 0);
    EXPECT_THROW(OpisObiektu("K", 1), EKvnError);
}

TEST_F(ObjectTextTest, RowReadersFindByKey) {
    const auto query = NewQuery();
    EXPECT_TRUE(CzytajObiekt(*query, "C", 10));
    EXPECT_EQ(NazwiskoImieAdres(*query), "Nowak Jan, Kraków Polna 1");
    EXPECT_EQ(AdresZamieszkaniaRekordu(*query), "");
    EXPECT_EQ(TekstPola(*query, "NieMaTakiejKolumny"), "");
    EXPECT_FALSE(CzytajFirme(*query, -1));
    EXPECT_FALSE(CzytajObiekt(*query, "Q", 10));
}

TEST_F(ObjectTextTest, AccountingDocumentNumbers) {
    struct Case {
        int unit, definition, source;
        const char *type, *kind, *number, *expected;
    };
    const Case cases[] = {
        {7, 20, 30, "M", "", "", "12/M/APT/PZ/3/2020"},
        {0, 0, 0, "K", "", "5", "5/K//3/2020"},
        {0, 0, 40, "C", "__KPAB", "1", "77/B/KPA/3/2020"},
        {0, 0, 41, "C", "KP", "9", "9/C/KP/3/2020"},
        {0, 0, 0, "C", "KP", "9", "C/KP/3/2020"},
        {0, 0, 0, "V", "__ABCD", "9", "9/V/ABC/3/2020"},
        {0, 21, 0, "X", "ignored", "", "X/FV/S1/3/2020"},
        {0, 21, 45, "T", "", "", "OT-3/T/FV/S1/3/2020"},
        {999, 0, 0, "M", "", "", "M///3/2020"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumerDokumentu(c.unit, c.definition, 2020, 3, c.source, c.type, c.kind, c.number),
                  c.expected)
            << c.expected;

    // A list's numbers: the same texts, each look-up read once, every read through the reader.
    int odczyty = 0;
    TNumeryDokumentow numery([&](const std::function<void()>& work) {
        ++odczyty;
        work();
    });
    for (int przebieg = 0; przebieg < 2; ++przebieg) {
        const qint64 przed = KvnStatementCount();
        for (const Case& c : cases)
            EXPECT_EQ(numery.Numer(c.unit, c.definition, 2020, 3, c.source, c.type, c.kind, c.number),
                      c.expected)
                << c.expected;
        if (przebieg == 1) {
            EXPECT_EQ(KvnStatementCount() - przed, 0) << "the second pass reads nothing";
        }
    }
    EXPECT_EQ(odczyty, 8);
    // A register's key of another year is another register; a forgotten answer is read anew.
    Exec({"UPDATE DefinicjeDokKsiegowych SET RODZAJ = 'FZ' WHERE KLUCZ = 21 AND ROK = 2020"});
    EXPECT_EQ(numery.Numer(0, 21, 2021, 3, 0, "X", "", ""), "X//3/2021");
    EXPECT_EQ(numery.Numer(0, 21, 2020, 3, 0, "X", "", ""), "X/FV/S1/3/2020") << "kept for the opening";
    numery.Wyczysc();
    EXPECT_EQ(numery.Numer(0, 21, 2020, 3, 0, "X", "", ""), "X/FZ/S1/3/2020");

    const auto query = NewQuery();
    QuickExecSQL(
        *query,
        {"SELECT 7 AS zaklad, 20 AS definicja, 2020 AS rok, 3 AS miesiac, 30 AS oryginal, 'M' AS typ, "
         "'' AS typ_dokum, '' AS nr_dokum FROM RDB$DATABASE"},
        {});
    EXPECT_EQ(NumerDokumentuZRekordu(*query, true), "12/M/APT/PZ/3/2020");
    EXPECT_EQ(NumerDokumentuUmowyStalej(nullptr, 50, 2, 2021, "7"), "7/UM/2021/2");
    EXPECT_EQ(NumerDokumentuUmowyStalej(nullptr, 0, 2, 2021, ""), "/2021/2");
    QuickExecSQL(*query,
                 {"SELECT ' A1 ' AS Nr_dokum, 'AM' AS Typ_naliczenia, 'OT' AS Typ_dokum, 4 AS Miesiac, "
                  "2020 AS Rok, 'T' AS korekta FROM RDB$DATABASE"},
                 {});
    EXPECT_EQ(NumerDokumentuSrodkow(*query), "A1/AM/OT/4/2020/K");
}

TEST_F(ObjectTextTest, FinancialEntityAndTaxNumber) {
    EXPECT_EQ(PodmiotFinansowyFirmy(3), 3);
    EXPECT_EQ(PodmiotFinansowyFirmy(1), 0);
    EXPECT_EQ(WarunekPodmiotuFinansowegoFirmy(3, "T"), "T.Podmiot_finansowy = 3");
    EXPECT_EQ(WarunekPodmiotuFinansowegoFirmy(1, ""),
              " (Podmiot_finansowy IS NULL OR Podmiot_finansowy = 0) ");

    QString nip;
    NipFirmy(2, "", nip);
    EXPECT_EQ(nip, "526-000-00-00");
    NipFirmy(2, "123", nip);
    EXPECT_EQ(nip, "123");
    NipFirmy(0, "", nip);
    EXPECT_EQ(nip, "");

    program->Variables.WriteAsInteger("Firma", "KsiegaGlowna", 2);
    EXPECT_EQ(NumerKsiegiZakladu(8), 4);
    EXPECT_EQ(NumerKsiegiZakladu(7), 2);
    EXPECT_EQ(NumerKsiegiZakladu(0), 2);
}

} // namespace
