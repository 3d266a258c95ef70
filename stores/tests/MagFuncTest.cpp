#include "stores/MagFunc.h"
#include "framework/dataset/KvnMoneyRead.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "testsupport/db/SessionTestBed.h"

namespace {

TEST(MagFuncNumber, TheFullNumberJoinsItsPartsAndMarksACorrection) {
    const struct {
        const char* typ;
        const char* podtyp;
        const char* korekta;
        const char* numer;
    } cases[] = {{"L", "XXX", "", "12/APT1/RW/3/2020"},
                 {"L", "ZW", "", "12/APT1/ZW/3/2020"},
                 {"M", "ZW", "", "12/APT1/RW/3/2020"},
                 {"L", "", "", "12/APT1/RW/3/2020"},
                 {"L", "XXX", "T", "12/APT1/RW/3/2020/K"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typ) + "/" + c.podtyp + "/" + c.korekta);
        EXPECT_EQ(ZlozNumerDokumentuMagazynowego(QStringLiteral("APT1"), QString::fromLatin1(c.typ),
                                                 QStringLiteral("12 "), QStringLiteral("RW"),
                                                 QString::fromLatin1(c.podtyp), QStringLiteral("3"),
                                                 QStringLiteral("2020"), QString::fromLatin1(c.korekta)),
                  QString::fromLatin1(c.numer));
    }
}

class MagFuncTest : public SysdbaSessionTest {};

TEST_F(MagFuncTest, AStockDocumentsNumberTakesItsUnitsIdentifier) {
    Db().Exec(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, IDENT) VALUES (7481, 'Apteczka', 'APT1')"));
    Db().Exec(QStringLiteral("INSERT INTO ObrotyMagazynu (KLUCZ, ZAKLAD, NR_DOKUM, TYP_DOKUM, PODTYP_DOKUM, "
                             "TYP, MIESIAC, ROK, KOREKTA) VALUES (7482, 7481, '12', 'PZ', 'XXX', 'L', 3, "
                             "2020, 'T')"));
    Db().Exec(QStringLiteral("INSERT INTO ObrotyMagazynu (KLUCZ, NR_DOKUM, TYP_DOKUM, TYP, MIESIAC, ROK) "
                             "VALUES (7483, '7', 'RW', 'M', 11, 2021)"));
    EXPECT_EQ(NumerObrotuMagazynu(7482), QStringLiteral("12/APT1/PZ/3/2020/K"));
    EXPECT_EQ(NumerObrotuMagazynu(7483), QStringLiteral("7//RW/11/2021")) << "no unit";
    EXPECT_EQ(NumerObrotuMagazynu(7484), QStringLiteral("////")) << "no document";
    EXPECT_EQ(ZlozNumerDokumentuMagazynowegoZakladu(7481, QStringLiteral("L"), QStringLiteral("5"),
                                                    QStringLiteral("RW"), QStringLiteral("PLP"),
                                                    QStringLiteral("4"), QStringLiteral("2026"), QString()),
              QStringLiteral("5/APT1/PLP/4/2026"));
}

// A stock record's lines: a header per line, issued on the day, of the month given.
class MagFuncStanTest : public SysdbaSessionTest {
protected:
    MagFuncStanTest() : SysdbaSessionTest(TestProgram::Bound) {}
    void SetUp() override {
        SysdbaSessionTest::SetUp();
        Db().Exec(QStringLiteral("DELETE FROM PozycjaObrotu WHERE KLUCZ BETWEEN 7500 AND 7520"));
        Db().Exec(QStringLiteral("DELETE FROM ObrotyMagazynu WHERE KLUCZ BETWEEN 7500 AND 7520"));
    }
    void Linia(int klucz, const char* kierunek, double ilosc, const char* wartosc, const QDate& dzien,
               int miesiac = 3, double orygIlosc = 0, const char* orygWartosc = "0") {
        Db().Exec(QStringLiteral("INSERT INTO ObrotyMagazynu (KLUCZ, ZAKLAD, MIESIAC, ROK, DATA_WYST) "
                                 "VALUES (:k, 7481, :m, 2026, :d)"),
                  {klucz, miesiac, QDateTime(dzien, QTime(13, 30))});
        Db().Exec(
            QStringLiteral("INSERT INTO PozycjaObrotu (KLUCZ, OBROTYMAGAZYNU, WMAGAZYNIE, PRZYCH_ROZCH, "
                           "ILOSC, WARTOSC, ORYGILOSC, ORYGWARTOSC) VALUES (:k, :o, 7490, :p, :i, "
                           "CAST(:w AS NUMERIC(15,2)), :oi, CAST(:ow AS NUMERIC(18,4)))"),
            {klucz, klucz, QString::fromLatin1(kierunek), ilosc, QString::fromLatin1(wartosc), orygIlosc,
             QString::fromLatin1(orygWartosc)});
    }

    // Six lines of the record in March, each of its own document: receipts (one corrected), issues,
    // an opening balance, a revaluation and a "*" line.
    void LinieMarca() {
        Linia(7501, "+", 10, "100.10", QDate(2026, 3, 2), 3, 4, "40.04");
        Linia(7502, "-", 3, "30.03", QDate(2026, 3, 5));
        Linia(7503, "+", 50, "500.00", QDate(2026, 3, 1), 0);
        Linia(7504, "/", 0, "-5.00", QDate(2026, 3, 6));
        Linia(7505, "*", 7, "70.00", QDate(2026, 3, 6));
        Linia(7506, "-", 1, "10.01", QDate(2026, 3, 9));
    }
};

TEST_F(MagFuncStanTest, TheStockBeforeADayTakesCorrectionsAndRevaluationsAndLeavesOpeningBalancesOut) {
    LinieMarca();
    const struct {
        QDate dzien;
        double ilosc;
        double wartosc;
    } cases[] = {{QDate(2026, 3, 2), 0, 0},
                 {QDate(2026, 3, 3), 6, 60.06},
                 {QDate(2026, 3, 6), 3, 30.03},
                 {QDate(2026, 3, 7), 3, 25.03},
                 {QDate(2026, 3, 10), 2, 15.02}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dzien.toString(Qt::ISODate).toStdString());
        double ilosc = -1;
        double wartosc = -1;
        StanWMagazynieNaDzien(7490, ilosc, wartosc, c.dzien);
        EXPECT_DOUBLE_EQ(ilosc, c.ilosc);
        EXPECT_DOUBLE_EQ(wartosc, c.wartosc);
    }
    double ilosc = -1;
    double wartosc = -1;
    StanWMagazynieNaDzien(7491, ilosc, wartosc, QDate(2026, 4, 1));
    EXPECT_EQ(ilosc, 0) << "a record without lines";
    EXPECT_EQ(wartosc, 0);
}

TEST_F(MagFuncStanTest, ThePeriodsTurnoverCountsItsLastDayAndSidesItsRevaluations) {
    Linia(7511, "+", 10, "100.00", QDate(2026, 3, 1), 0);
    Linia(7512, "+", 2, "20.00", QDate(2026, 3, 31), 3, 0.5, "5.00");
    Linia(7513, "-", 3, "30.00", QDate(2026, 3, 10));
    Linia(7514, "/", 0, "-5.00", QDate(2026, 3, 11));
    Linia(7515, "/", 0, "1.25", QDate(2026, 3, 12));
    Linia(7516, "-", 4, "40.00", QDate(2026, 4, 1));
    Linia(7517, "+", 9, "90.00", QDate(2026, 2, 28));
    double iloscP = -1, wartoscP = -1, iloscR = -1, wartoscR = -1;
    ObrotyWMagazynieWOkresie(7490, iloscP, wartoscP, QDate(2026, 3, 1), QDate(2026, 3, 31), iloscR, wartoscR);
    EXPECT_DOUBLE_EQ(iloscP, 11.5) << "the opening balance counts here, the day after the period not";
    EXPECT_DOUBLE_EQ(wartoscP, 116.25);
    EXPECT_DOUBLE_EQ(iloscR, 3);
    EXPECT_DOUBLE_EQ(wartoscR, 35.00) << "the revaluation of -5.00 raises the issue value";
}

// The unit's one pass gives, per record, what the one-record routines give: the lines of both
// tests above (an opening balance, a correction, revaluations of both signs, a line of another
// kind), over periods cutting them at different days.
TEST_F(MagFuncStanTest, TheUnitsOpeningAndTurnoverByOnePassAreThoseOfEachRecord) {
    Db().Exec(
        QStringLiteral("UPDATE OR INSERT INTO Zaklady (KLUCZ, NAZWA, IDENT) VALUES (7489, 'Apteczka B', "
                       "'APTB') MATCHING (KLUCZ)"));
    Db().Exec(QStringLiteral("UPDATE OR INSERT INTO WMagazynie (KLUCZ, ZAKLAD) VALUES (7490, 7489) MATCHING "
                             "(KLUCZ)"));
    LinieMarca();
    Linia(7512, "+", 2, "20.00", QDate(2026, 3, 31), 3, 0.5, "5.00");
    Linia(7514, "/", 0, "-5.00", QDate(2026, 3, 11));
    Linia(7515, "/", 0, "1.25", QDate(2026, 3, 12));
    Linia(7516, "-", 4, "40.00", QDate(2026, 4, 1));
    Linia(7517, "+", 9, "90.00", QDate(2026, 2, 28));
    const QDate okresy[][2] = {
        {QDate(2026, 3, 1), QDate(2026, 3, 31)}, {QDate(2026, 3, 3), QDate(2026, 3, 9)},
        {QDate(2026, 3, 7), QDate(2026, 4, 1)},  {QDate(2026, 3, 12), QDate(2026, 3, 12)},
        {QDate(2026, 4, 2), QDate(2026, 4, 30)}, {QDate(2026, 2, 28), QDate(2026, 2, 28)}};
    for (const auto& okres : okresy) {
        SCOPED_TRACE(okres[0].toString(Qt::ISODate).toStdString());
        double ilosc = -1, wartosc = -1;
        StanWMagazynieNaDzien(7490, ilosc, wartosc, okres[0]);
        double iloscP = -1, wartoscP = -1, iloscR = -1, wartoscR = -1;
        ObrotyWMagazynieWOkresie(7490, iloscP, wartoscP, okres[0], okres[1], iloscR, wartoscR);
        const auto figury = StanyIObrotyZakladu(7489, okres[0], okres[1]);
        ASSERT_EQ(figury.size(), 1U);
        const std::array<double, 6>& f = figury.at(7490);
        EXPECT_DOUBLE_EQ(f[0], ilosc);
        EXPECT_DOUBLE_EQ(f[1], wartosc);
        EXPECT_DOUBLE_EQ(f[2], iloscP);
        EXPECT_DOUBLE_EQ(f[3], wartoscP);
        EXPECT_DOUBLE_EQ(f[4], iloscR);
        EXPECT_DOUBLE_EQ(f[5], wartoscR);
        // The same turnover summed from the period's lines one at a time, in the order of their keys.
        TObrotyZLinii zLinii;
        auto q = TdmDataBase::GlobalRequired().NewQuery();
        TdmDataBase::GlobalRequired().QuickExecSQL(
            *q,
            {QStringLiteral(
                 "SELECT P.WMAGAZYNIE, P.PRZYCH_ROZCH, P.ILOSC, P.ORYGILOSC, P.WARTOSC, P.ORYGWARTOSC"),
             QStringLiteral("FROM PozycjaObrotu P JOIN ObrotyMagazynu O ON O.KLUCZ = P.OBROTYMAGAZYNU"),
             QStringLiteral("WHERE P.WMAGAZYNIE = 7490 AND O.DATA_WYST >= :od AND O.DATA_WYST < :do"),
             QStringLiteral("ORDER BY P.KLUCZ")},
            {okres[0].startOfDay(), okres[1].addDays(1).startOfDay()});
        for (q->First(); !q->Eof(); q->Next())
            zLinii.Dodaj(q->Fields(0).AsInteger(), q->Fields(1).AsString(), q->Fields(2).AsFloat(),
                         q->Fields(3).AsFloat(), AsCurrency(q->Fields(4)), AsCurrency(q->Fields(5)));
        const auto obroty = zLinii.Wynik();
        const std::array<double, 4> zero{};
        const std::array<double, 4>& o = obroty.count(7490) ? obroty.at(7490) : zero;
        EXPECT_DOUBLE_EQ(o[0], iloscP);
        EXPECT_DOUBLE_EQ(o[1], wartoscP);
        EXPECT_DOUBLE_EQ(o[2], iloscR);
        EXPECT_DOUBLE_EQ(o[3], wartoscR);
    }
    EXPECT_TRUE(StanyIObrotyZakladu(7489, QDate(2026, 1, 1), QDate(2026, 2, 27)).empty())
        << "nothing up to the period's end";
}

TEST_F(MagFuncStanTest, GroupAndUnitNamesComeFromTheDictionaryOfTheMaterialKind) {
    program->Params.ReadFromString(QStringLiteral("[GrupyLeku]\r\nA=Antybiotyki\r\n[GrupyMaterialow]\r\n"
                                                  "A=Opatrunki\r\n[JednostkiMiaryLekow]\r\ntab=tabletka\r\n"
                                                  "[JednostkiMiaryMaterialow]\r\ntab=tablica\r\n"),
                                   aplmOverWrite);
    EXPECT_EQ(NazwaGrupyMaterialu(QStringLiteral("A"), QStringLiteral("L")), QStringLiteral("Antybiotyki"));
    EXPECT_EQ(NazwaGrupyMaterialu(QStringLiteral("A"), QStringLiteral("M")), QStringLiteral("Opatrunki"));
    EXPECT_EQ(NazwaGrupyMaterialu(QStringLiteral("Q"), QStringLiteral("M")), QString());
    EXPECT_EQ(NazwaJednostkiMiary(QStringLiteral("tab"), QString()), QStringLiteral("tabletka"));
    EXPECT_EQ(NazwaJednostkiMiary(QStringLiteral("tab"), QStringLiteral("M")), QStringLiteral("tablica"));
}

} // namespace
