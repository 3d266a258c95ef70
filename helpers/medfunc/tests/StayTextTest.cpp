#include "helpers/tests/HelperDatabase.h"

#include "helpers/medfunc/MedFunc.h"

namespace {

class StayTextTest : public HelperDatabaseTest {
protected:
    void SetUp() override {
        HelperDatabaseTest::SetUp();
        Clear({"Lozka", "PrzepustkiOddzialu", "Pomiary_pacjentow", "Instalacje_NFZ", "Firmy"});
    }

    void Measure(int key, const char* created, const char* kind, const char* data) {
        Db().Exec("INSERT INTO Pomiary_pacjentow (KLUCZ, POBYT, ZAKLAD, WIZYTA, RODZAJ, DANE, UTWORZONO) "
                  "VALUES (:k, 5, 2, 0, :r, :d, :u)",
                  {key, kind, data, QDateTime::fromString(created, Qt::ISODate)});
    }
};

TEST_F(StayTextTest, BedAndPass) {
    Exec({"INSERT INTO Lozka (KLUCZ, BUDYNEK, LOKAL, NUMER) VALUES (1, 'A', '12', '3')",
          "INSERT INTO PrzepustkiOddzialu (KLUCZ, POBYT, ZAKLAD, WIZYTA, DATA_OD, DO_KIEDY, DATA_DO) "
          "VALUES (1, 0, 0, 1, '2024-03-01 10:00', '2024-03-03 18:30', NULL)",
          "INSERT INTO PrzepustkiOddzialu (KLUCZ, POBYT, ZAKLAD, WIZYTA, DATA_OD, DO_KIEDY, DATA_DO) "
          "VALUES (2, 0, 0, 1, '2024-03-01 10:00', '2024-03-03 18:30', '2024-03-02 09:15')"});
    EXPECT_EQ(OpisLozka(nullptr, 1), "A, sala 12, łóżko 3");
    EXPECT_EQ(OpisLozka(nullptr, 0), "");
    program->Formats.WriteAsString("Display", "DateFormat", "dd.mm.yyyy");
    EXPECT_EQ(OpisPrzepustki(nullptr, 1), "Przepustka od 01.03.2024 10:00, powrót 03.03.2024 18:30");
    EXPECT_EQ(OpisPrzepustki(nullptr, 2), "Przepustka od 01.03.2024 10:00 do 02.03.2024 09:15");
    EXPECT_EQ(OpisPrzepustki(nullptr, 3), "");
}

TEST_F(StayTextTest, LatestMeasurementsByCreationTime) {
    // Stored in another order than taken: the later one must win whatever the database returns.
    Measure(20, "2024-03-02T08:00:00", "PCK",
            R"({"skurczowe":"140","rozkurczowe":"90","puls":"x","arytmia":"T"})");
    Measure(10, "2024-03-01T08:00:00", "PCK", R"({"skurczowe":"120","rozkurczowe":"80","puls":"60"})");
    Measure(11, "2024-03-01T08:00:00", "MSA", R"({"masa":80,"wzrost":"200"})");
    Measure(12, "2024-03-01T09:00:00", "TMP", R"({"temperatura":36.6})");
    Measure(13, "2024-03-01T09:00:00", "TYT", R"({"tyton":"nie pali"})");
    Measure(14, "2024-03-01T09:00:00", "CKR", R"({"cukier":"95"})");
    Measure(15, "2024-03-01T09:00:00", "XYZ", R"({"cukier":"1"})");
    const TPomiaryPacjenta m = PomiaryPacjenta(5, 2, 0);
    EXPECT_EQ(m.Skurczowe, 140);
    EXPECT_EQ(m.Rozkurczowe, 90);
    EXPECT_EQ(m.Puls, 0);
    EXPECT_EQ(m.Arytmia, "Arytmia");
    EXPECT_EQ(m.Wzrost, 200);
    EXPECT_DOUBLE_EQ(m.Masa, 80);
    EXPECT_DOUBLE_EQ(m.BMI, 20);
    EXPECT_DOUBLE_EQ(m.Temperatura, 36.6);
    EXPECT_EQ(m.Tyton, "nie pali");
    EXPECT_EQ(m.Cukier, 95);
    EXPECT_EQ(PomiaryPacjenta(6, 2, 0).Skurczowe, 0);
}

TEST_F(StayTextTest, InstallationOrOwnFirm) {
    Exec({"INSERT INTO Firmy (KLUCZ, KOD_SWIADCZ, KORMAIL) VALUES (1, 'SW1', 'firma@example.pl')",
          "INSERT INTO Firmy (KLUCZ, KOD_SWIADCZ, KORMAIL) VALUES (2, '', 'wlasciciel@example.pl')",
          "INSERT INTO Instalacje_NFZ (KLUCZ, ODDZIAL, NUMER, DLUGI_NUMER, KOD_SWIADCZ, WLASCICIEL) "
          "VALUES (9, '12', '', 'D-9', '', 2)"});
    program->Variables.SetParamText(
        "[Domyslne]\r\nKCh=07\r\n[Firma]\r\nKlucz=1\r\nInstalacjaRUM=R1\r\nInstalacjaRUMDlugi=RD1\r\n");
    QString branch, number, longNumber, code, mail;
    DaneInstalacjiNFZ(0, branch, number, longNumber, code, mail);
    EXPECT_EQ(QStringList({branch, number, longNumber, code, mail}),
              QStringList({"07", "R1", "RD1", "SW1", "firma@example.pl"}));
    DaneInstalacjiNFZ(9, branch, number, longNumber, code, mail);
    EXPECT_EQ(QStringList({branch, number, longNumber, code, mail}),
              QStringList({"12", "", "D-9", "SW1", "wlasciciel@example.pl"}));
}

TEST(StayTexts, AgeOfLifeProblemsAndStayTypes) {
    EXPECT_EQ(OpisWiekuZycia(0, 0, 10), "2 tydzień życia");
    EXPECT_EQ(OpisWiekuZycia(0, 0, 7), "7 dzień życia");
    EXPECT_EQ(OpisWiekuZycia(0, 3, 0), "3 miesiąc życia");
    EXPECT_EQ(OpisWiekuZycia(2, 3, 0), "2 rok życia");
    EXPECT_EQ(OpisWiekuZycia(0, 0, 0), "");
    EXPECT_EQ(OpisProblemowNFZ(R"(<a><nfz:problem kod="E1" opis="Brak danych"/><problem kod="E2"/></a>)"),
              "Kod: E1, Opis: Brak danych, Kod: E2");
    EXPECT_EQ(OpisProblemowNFZ("<ok/>"), "");
    TKvnProgram program;
    program.Params.SetParamText("[TypyPobytowSzpitalnych]\r\n1;Planowy;x\r\n2;Nagły\r\n");
    EXPECT_EQ(SlownikTypowPobytow(), "1=Planowy\r\n2=Nagły\r\n");
    program.Params.SetParamText("[TypyPobytowSzpitalnych]\r\n1;Planowy;5\r\n2;Nagły\r\n3;Dzienny;x\r\n");
    for (const auto& [kod, dni] : {std::pair{"1", 5}, {"2", 0}, {"3", 0}, {"", 0}, {"9", 0}})
        EXPECT_EQ(DlugoscTypuPobytu(QString::fromUtf8(kod)), dni) << kod;
}

} // namespace
