#include "clinic/dRozliczaniePacjenta.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "testsupport/db/SessionTestBed.h"

#include <QScopeGuard>

#include <gtest/gtest.h>

namespace {

constexpr int kPacjent = 9811;
constexpr int kPobyt = 9812;
constexpr int kOddzial = 9813;
constexpr int kCennikNetto = 9821;
constexpr int kCennikBrutto = 9822;
constexpr int kDniOddzialu = 9831; // ward days, 100 a day, MIN_DNI 3, MAX_DNI 10
constexpr int kPakiet = 9832;      // a bundle priced by quantity
constexpr int kCalyNetto = 9833;   // worth its price as a whole, net list
constexpr int kCalyBrutto = 9834;  // the same on a gross list
constexpr int kFaktura = 9841;
constexpr int kLeki = 9835; // drugs, priced by what was issued

// One patient's products, each over its own ward movement (stay kPobyt, visit = the product's key
// less 9000, so each product finds only its own movement).
class RozliczaniePacjentaTest : public SysdbaSessionTest {
protected:
    RozliczaniePacjentaTest() : SysdbaSessionTest(TestProgram::Bound) {}

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        for (const char* t : {"Skl_wyk_prod_med", "Wykonania_prod_med"})
            Db().Exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
        Db().Exec(QStringLiteral("DELETE FROM RuchOddzialowy WHERE Pobyt = ?"), {kPobyt});
        Db().Exec(QStringLiteral("DELETE FROM SpecyfikacjaFaktury WHERE Dokument = ?"), {kFaktura});
        Db().Exec(QStringLiteral("UPDATE OR INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, PESEL) "
                                 "VALUES (?, 'Nowak', 'Anna', '80010112345') MATCHING (KLUCZ)"),
                  {kPacjent});
        for (const auto& [cennik, typ] : {std::pair{kCennikNetto, "N"}, std::pair{kCennikBrutto, "B"}})
            Db().Exec(QStringLiteral("UPDATE OR INSERT INTO CennikiSprzedazy (KLUCZ, NAZWA, TYPCENY) "
                                     "VALUES (?, 'Cennik', ?) MATCHING (KLUCZ)"),
                      {cennik, QString::fromLatin1(typ)});
        const struct {
            int klucz, cennik;
            const char *rodzaj, *rozliczenie, *punktyZl;
            double cena;
            int minDni, maxDni;
        } pozycje[] = {
            {kDniOddzialu, kCennikNetto, "O", "S", "Z", 100, 3, 10},
            {kPakiet, kCennikNetto, "W", "S", "Z", 0, 0, 0},
            {kCalyNetto, kCennikNetto, "R", "W", "Z", 50, 0, 0},
            {kCalyBrutto, kCennikBrutto, "R", "W", "Z", 50, 0, 0},
            {kLeki, kCennikNetto, "L", "S", "Z", 0, 0, 0},
        };
        for (const auto& p : pozycje)
            Db().Exec(QStringLiteral(
                          "UPDATE OR INSERT INTO CenySprzedazy (KLUCZ, CENNIK, NAZWA, RODZAJ, ROZLICZENIE, "
                          "PUNKTY_ZL, CENA, MIN_DNI, MAX_DNI) VALUES (?, ?, 'Pozycja', ?, ?, ?, ?, ?, ?) "
                          "MATCHING (KLUCZ)"),
                      {p.klucz, p.cennik, QString::fromLatin1(p.rodzaj), QString::fromLatin1(p.rozliczenie),
                       QString::fromLatin1(p.punktyZl), p.cena, p.minDni, p.maxDni});
        Db().Exec(QStringLiteral("INSERT INTO SpecyfikacjaFaktury (KLUCZ, DOKUMENT, LP, CENA, NETTO, BRUTTO) "
                                 "VALUES (9842, ?, 1, 40, 80, 98.4)"),
                  {kFaktura});
        m_dm = std::make_unique<TdmRozliczaniePacjenta>();
    }

    void TearDown() override {
        m_dm.reset();
        SysdbaSessionTest::TearDown();
    }

    // A product of the item over a ward movement of that many days; tryb is the discharge mode.
    void ProduktNaOddziale(int klucz, int pozycja, int dni, const QString& tryb = {}) {
        Db().Exec(QStringLiteral(
                      "INSERT INTO Wykonania_prod_med (KLUCZ, PACJENT, POBYT, DATA, ETAP, CENASPRZEDAZY) "
                      "VALUES (?, ?, ?, '2026-03-01', 'Z', ?)"),
                  {klucz, kPacjent, kPobyt, pozycja});
        const int wizyta = klucz - 9000;
        Db().Exec(QStringLiteral(
                      "INSERT INTO Skl_wyk_prod_med (WYK_PROD_MED, TYP, SKLADNIK, POBYT, WIZYTA, ZAKLAD, "
                      "CENASPRZEDAZY) VALUES (?, 'O', 0, ?, ?, ?, ?)"),
                  {klucz, kPobyt, wizyta, kOddzial, kDniOddzialu});
        Db().Exec(
            QStringLiteral(
                "INSERT INTO RuchOddzialowy (PACJENT, ROK, NUMER, POWROT, POBYT, WIZYTA, ZAKLAD, "
                "PRZ_DATA, WYP_DATA, WYP_TRYB) VALUES (?, 2026, ?, 0, ?, ?, ?, '2026-03-01 10:00', ?, ?)"),
            {kPacjent, wizyta, kPobyt, wizyta, kOddzial,
             QDateTime(QDate(2026, 3, 1).addDays(dni), QTime(9, 0)), tryb.isEmpty() ? QVariant() : tryb});
    }

    void Otworz() {
        TKvnOpenDataObject o;
        o.FieldByName(QStringLiteral("WykonaniaProdMedPacjent"))->SetAsInteger(kPacjent);
        o.FieldByName(QStringLiteral("WykonaniaProdMedPobyt"))->SetAsInteger(kPobyt);
        Dm().WykonaniaProdMedOtworz(o);
    }

    TKvnClientDataSet& Produkt(int klucz) {
        TKvnClientDataSet& d = *Dm().WykonaniaProdMed();
        EXPECT_TRUE(d.Locate(QStringLiteral("KLUCZ"), klucz)) << klucz;
        return d;
    }

    double Wartosc(int klucz) { return Produkt(klucz).FieldByName(QStringLiteral("Wartosc")).AsFloat(); }

    // Made once the session is logged in: its look-ups need the global session module.
    std::unique_ptr<TdmRozliczaniePacjenta> m_dm;
    TdmRozliczaniePacjenta& Dm() { return *m_dm; }
};

TEST_F(RozliczaniePacjentaTest, WardDaysArePricedAloneAndInABundle) {
    const struct {
        int klucz, pozycja, dni;
        const char* tryb;
        double wartosc;
    } przypadki[] = {
        // Alone: days capped at MAX_DNI 10, less MIN_DNI 3, never below 0; a same-day stay is 1 day.
        {9101, kDniOddzialu, 12, "", 700},
        {9102, kDniOddzialu, 2, "", 0},
        {9103, kDniOddzialu, 0, "", 0},
        // In a bundle: the days as they are, a same-day stay 1, discharge mode '9' one day more.
        {9104, kPakiet, 12, "", 1200},
        {9105, kPakiet, 0, "", 100},
        {9106, kPakiet, 5, "9", 600},
    };
    for (const auto& p : przypadki)
        ProduktNaOddziale(p.klucz, p.pozycja, p.dni, QString::fromLatin1(p.tryb));
    Otworz();
    ASSERT_EQ(Dm().WykonaniaProdMed()->RecordCount(), 6);
    for (const auto& p : przypadki)
        EXPECT_DOUBLE_EQ(Wartosc(p.klucz), p.wartosc) << p.klucz;
    EXPECT_EQ(Produkt(9101).FieldByName(QStringLiteral("OpisEtapu")).AsString(), QStringLiteral("Zlecenie"));
    EXPECT_EQ(Produkt(9101).FieldByName(QStringLiteral("NazwiskoImiePacjenta")).AsString(),
              QStringLiteral("Nowak Anna"));

    Dm().SklWykProdMedOtworz(9101);
    TKvnClientDataSet& s = *Dm().SklWykProdMed();
    ASSERT_EQ(s.RecordCount(), 1);
    EXPECT_DOUBLE_EQ(s.FieldByName(QStringLiteral("Ilosc")).AsFloat(), 7);
    EXPECT_EQ(s.FieldByName(QStringLiteral("Data_kon")).AsDateTime(),
              QDateTime(QDate(2026, 3, 13), QTime(9, 0)));
    EXPECT_DOUBLE_EQ(s.FieldByName(QStringLiteral("Cena")).AsFloat(), 100);
}

TEST_F(RozliczaniePacjentaTest, AProductOnAnInvoiceLineTakesTheLinesPriceAndValueByPriceType) {
    const struct {
        int klucz, pozycja;
        const char* korekta;
        double wartosc;
    } przypadki[] = {
        {9201, kCalyNetto, "", 80},    // net list: the line's net value
        {9202, kCalyBrutto, "", 98.4}, // gross list: its gross value
        {9203, kCalyNetto, "K", 80},   // a correction tied to a line stays positive
    };
    for (const auto& p : przypadki)
        Db().Exec(
            QStringLiteral(
                "INSERT INTO Wykonania_prod_med (KLUCZ, PACJENT, POBYT, DATA, ETAP, CENASPRZEDAZY, "
                "FAKTURA, LP, ROZLICZONO, KOREKTA) VALUES (?, ?, ?, '2026-03-01', 'Z', ?, ?, 1, 'I', ?)"),
            {p.klucz, kPacjent, kPobyt, p.pozycja, kFaktura,
             *p.korekta ? QVariant(QString::fromLatin1(p.korekta)) : QVariant()});
    Otworz();
    for (const auto& p : przypadki) {
        EXPECT_DOUBLE_EQ(Wartosc(p.klucz), p.wartosc) << p.klucz;
        EXPECT_DOUBLE_EQ(Produkt(p.klucz).FieldByName(QStringLiteral("Cena")).AsFloat(), 40) << p.klucz;
    }
}

TEST_F(RozliczaniePacjentaTest, ACorrectionCopiesTheComponentsAndNegatesTheValue) {
    ProduktNaOddziale(9301, kDniOddzialu, 12);
    Otworz();
    Produkt(9301);
    Dm().KorektaWykProdMed(kPobyt, QDateTime(QDate(2026, 3, 20), QTime(15, 30)), 0);
    const int klucz =
        Db().Count(QStringLiteral("SELECT KLUCZ FROM Wykonania_prod_med WHERE ORYGINAL = 9301"));
    ASSERT_GT(klucz, 0);
    const auto pole = [&](const char* kolumna) {
        return Db().Select(QStringLiteral("SELECT %1 FROM Wykonania_prod_med WHERE KLUCZ = ?")
                               .arg(QString::fromLatin1(kolumna)),
                           {klucz});
    };
    EXPECT_EQ(pole("ETAP").toString(), QStringLiteral("W"));
    EXPECT_EQ(pole("KOREKTA").toString(), QStringLiteral("K"));
    EXPECT_EQ(pole("DATA_R").toDateTime(), QDateTime(QDate(2026, 3, 20), QTime()));
    EXPECT_EQ(pole("POBYT_R").toInt(), kPobyt);
    EXPECT_EQ(pole("PACJENT").toInt(), kPacjent);
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Skl_wyk_prod_med WHERE WYK_PROD_MED = ? AND "
                                        "KOREKTA = 'K' AND TYP = 'O' AND WIZYTA = 301"),
                         {klucz}),
              1);
    Otworz();
    EXPECT_DOUBLE_EQ(Wartosc(klucz), -700);
    EXPECT_DOUBLE_EQ(Wartosc(9301), 700);
    EXPECT_EQ(Produkt(9301).FieldByName(QStringLiteral("OpisKorekty")).AsString(), QStringLiteral("S"));
    EXPECT_EQ(Produkt(9301).FieldByName(QStringLiteral("SkorygowanoW")).AsInteger(), klucz);
}

TEST_F(RozliczaniePacjentaTest, ClosingSettlesAnOrderedProductOnlyOnce) {
    ProduktNaOddziale(9401, kDniOddzialu, 12);
    Otworz();
    Produkt(9401);
    Dm().ZamkniecieWykProdMed(kPobyt + 1, QDateTime(QDate(2026, 3, 21), QTime(11, 0)));
    const auto pole = [&](const char* kolumna) {
        return Db().Select(QStringLiteral("SELECT %1 FROM Wykonania_prod_med WHERE KLUCZ = 9401")
                               .arg(QString::fromLatin1(kolumna)));
    };
    EXPECT_EQ(pole("ETAP").toString(), QStringLiteral("W"));
    EXPECT_EQ(pole("POBYT_R").toInt(), kPobyt + 1);
    EXPECT_EQ(pole("DATA_R").toDateTime(), QDateTime(QDate(2026, 3, 21), QTime()));
    // Settled already: a second closing in another stay changes nothing.
    Dm().ZamkniecieWykProdMed(kPobyt + 2, QDateTime(QDate(2026, 4, 1), QTime()));
    EXPECT_EQ(pole("POBYT_R").toInt(), kPobyt + 1);
    EXPECT_EQ(pole("DATA_R").toDateTime(), QDateTime(QDate(2026, 3, 21), QTime()));
}

TEST_F(RozliczaniePacjentaTest, AStayListsItsOrderedAndSettledProducts) {
    const struct {
        int klucz, pobyt;
        const char* etap;
        int pobytR;
        bool naLiscie;
    } przypadki[] = {
        {9501, kPobyt - 1, "Z", 0, true},           // ordered earlier, still open
        {9502, kPobyt + 1, "Z", 0, false},          // ordered in a later stay
        {9503, kPobyt - 1, "W", kPobyt, true},      // settled in this stay
        {9504, kPobyt - 2, "W", kPobyt - 1, false}, // settled before it
    };
    for (const auto& p : przypadki)
        Db().Exec(
            QStringLiteral("INSERT INTO Wykonania_prod_med (KLUCZ, PACJENT, POBYT, DATA, ETAP, POBYT_R) "
                           "VALUES (?, ?, ?, '2026-03-01', ?, ?)"),
            {p.klucz, kPacjent, p.pobyt, QString::fromLatin1(p.etap),
             p.pobytR ? QVariant(p.pobytR) : QVariant()});
    Otworz();
    for (const auto& p : przypadki)
        EXPECT_EQ(Dm().WykonaniaProdMed()->Locate(QStringLiteral("KLUCZ"), p.klucz), p.naLiscie) << p.klucz;
    // Without a condition nothing is opened.
    TKvnOpenDataObject pusty;
    Dm().WykonaniaProdMedOtworz(pusty);
    EXPECT_FALSE(Dm().WykonaniaProdMed()->Active());
}

} // namespace

namespace {

TEST_F(RozliczaniePacjentaTest, AProductOnAnInvoiceShowsTheInvoicesNumberAndData) {
    Db().Exec(QStringLiteral("DELETE FROM DokumentyKsiegowe WHERE KLUCZ = ?"), {kFaktura});
    Db().Exec(
        QStringLiteral("INSERT INTO DokumentyKsiegowe (KLUCZ, ROK, MIESIAC, DATA_WYST, TYP, FIRMA, ZAKLAD, "
                       "NR_DOKUM, TYP_DOKUM) VALUES (?, 2026, 3, '2026-03-15', 'F', 77, 5, '12', 'FV')"),
        {kFaktura});
    Db().Exec(
        QStringLiteral("INSERT INTO Wykonania_prod_med (KLUCZ, PACJENT, POBYT, DATA, ETAP, CENASPRZEDAZY, "
                       "FAKTURA, LP, ROZLICZONO) VALUES (9211, ?, ?, '2026-03-01', 'Z', ?, ?, 1, 'I')"),
        {kPacjent, kPobyt, kCalyNetto, kFaktura});
    Otworz();
    TKvnClientDataSet& p = Produkt(9211);
    const QString numer =
        NumerDokumentu(5, 0, 2026, 3, 0, QStringLiteral("F"), QStringLiteral("FV"), QStringLiteral("12"));
    ASSERT_FALSE(numer.isEmpty());
    EXPECT_EQ(p.FieldByName(QStringLiteral("OpisFaktury")).AsString(), numer + QStringLiteral(" : 1"))
        << "the invoice's full number, not its key";
    EXPECT_EQ(p.FieldByName(QStringLiteral("RokFaktury")).AsInteger(), 2026);
    EXPECT_EQ(p.FieldByName(QStringLiteral("MiesiacFaktury")).AsInteger(), 3);
    EXPECT_EQ(p.FieldByName(QStringLiteral("FirmaFaktury")).AsInteger(), 77);
    EXPECT_EQ(p.FieldByName(QStringLiteral("ZakladFaktury")).AsInteger(), 5);
    EXPECT_EQ(p.FieldByName(QStringLiteral("Typ_dokumFaktury")).AsString(), QStringLiteral("FV"));
    EXPECT_EQ(p.FieldByName(QStringLiteral("Data_wystFaktury")).AsDateTime().date(), QDate(2026, 3, 15));
    Db().Exec(QStringLiteral("DELETE FROM DokumentyKsiegowe WHERE KLUCZ = ?"), {kFaktura});
}

TEST_F(RozliczaniePacjentaTest, AComponentWithoutAVisitTakesTheReferralOfItsStay) {
    constexpr int kAmbulatoryjny = 9851;
    const auto sprzatanie = qScopeGuard([this] {
        Db().Exec(QStringLiteral("DELETE FROM Pobyty WHERE KLUCZ IN (?, ?)"), {kPobyt, kAmbulatoryjny});
        Db().Exec(QStringLiteral("DELETE FROM RuchPrzychodni WHERE POBYT = ?"), {kAmbulatoryjny});
    });
    Db().Exec(QStringLiteral("DELETE FROM Pobyty WHERE KLUCZ IN (?, ?)"), {kPobyt, kAmbulatoryjny});
    const struct {
        int pobyt;
        const char* rodzaj;
    } pobyty[] = {{kPobyt, "S"}, {kAmbulatoryjny, "P"}};
    for (const auto& p : pobyty)
        Db().Exec(QStringLiteral(
                      "INSERT INTO Pobyty (KLUCZ, PACJENT, RODZAJ, SKR_LEK_NI, SKR_LEK_NR) VALUES (?, ?, "
                      "?, 'Pobytowy Jan', '111')"),
                  {p.pobyt, kPacjent, QString::fromLatin1(p.rodzaj)});
    Db().Exec(
        QStringLiteral("INSERT INTO RuchPrzychodni (ID_NFZ, PACJENT, POBYT, WIZYTA, ZAKLAD, PRZ_DATA, "
                       "SKR_LEK_NI, SKR_LEK_NR) VALUES (98511, ?, ?, 2, ?, '2026-03-02', 'Wizytowa Ewa', "
                       "'222')"),
        {kPacjent, kAmbulatoryjny, kOddzial});
    ProduktNaOddziale(9401, kDniOddzialu, 4);
    Db().Exec(
        QStringLiteral("INSERT INTO Skl_wyk_prod_med (WYK_PROD_MED, TYP, SKLADNIK, POBYT, WIZYTA, ZAKLAD, "
                       "CENASPRZEDAZY) VALUES (9401, 'R', 0, ?, 2, ?, ?)"),
        {kAmbulatoryjny, kOddzial, kDniOddzialu});
    Dm().SklWykProdMedOtworz(9401);
    TKvnClientDataSet& s = *Dm().SklWykProdMed();
    QStringList skierowania;
    for (s.First(); !s.Eof(); s.Next())
        skierowania << Tekst(s, "TYP") + u'/' + s.FieldByName(QStringLiteral("Skr_lek_ni")).AsString() +
                           u'/' + s.FieldByName(QStringLiteral("Skr_lek_nr")).AsString();
    skierowania.sort();
    EXPECT_EQ(skierowania,
              (QStringList{QStringLiteral("O/Pobytowy Jan/111"), QStringLiteral("R/Wizytowa Ewa/222")}))
        << "a hospital stay's own referral; an outpatient stay's visit of the unit";
}

} // namespace

namespace {

TEST_F(RozliczaniePacjentaTest, DrugsAreWorthWhatWasIssuedLessTheOriginalValue) {
    constexpr int kLek = 9861;
    constexpr int kInnyLek = 9862;
    constexpr int kInnyOddzial = 9814;
    const auto sprzatanie = [this] {
        Db().Exec(QStringLiteral("DELETE FROM PozycjaObrotu WHERE KLUCZ BETWEEN 9871 AND 9879"));
        Db().Exec(QStringLiteral("DELETE FROM Historia WHERE KLUCZ BETWEEN 9881 AND 9882"));
        Db().Exec(QStringLiteral("DELETE FROM WMagazynie WHERE KLUCZ BETWEEN 9891 AND 9892"));
        Db().Exec(QStringLiteral("DELETE FROM Produkty WHERE KLUCZ IN (?, ?)"), {kLek, kInnyLek});
    };
    sprzatanie();
    const auto poTescie = qScopeGuard(sprzatanie);
    for (const auto& [klucz, nazwa] : {std::pair{kLek, "Paracetamol 500"}, std::pair{kInnyLek, "Inny"}})
        Db().Exec(QStringLiteral("INSERT INTO Produkty (KLUCZ, NAZWA_HANDLOWA) VALUES (?, ?)"),
                  {klucz, QString::fromLatin1(nazwa)});
    Db().Exec(QStringLiteral("INSERT INTO WMagazynie (KLUCZ, PRODUKT) VALUES (9891, ?)"), {kLek});
    Db().Exec(QStringLiteral("INSERT INTO WMagazynie (KLUCZ, PRODUKT) VALUES (9892, ?)"), {kInnyLek});
    // The ward's procedure record of visit 601, and one of another unit in the same stay.
    Db().Exec(
        QStringLiteral("INSERT INTO Historia (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD) VALUES (9881, ?, ?, "
                       "601, ?)"),
        {kPacjent, kPobyt, kOddzial});
    Db().Exec(
        QStringLiteral("INSERT INTO Historia (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD) VALUES (9882, ?, ?, "
                       "601, ?)"),
        {kPacjent, kPobyt, kInnyOddzial});
    const struct {
        int klucz, historia, wmagazynie;
        double ilosc, wartosc, orygIlosc, orygWartosc;
    } wydania[] = {
        {9871, 9881, 9891, 10, 12.35, 0, 0}, // issued
        {9872, 9881, 9891, 4, 10, 7, 12},    // corrected down: 3 units and 2.00 less
        {9873, 9882, 9891, 5, 50, 0, 0},     // another unit's record
        {9874, 9881, 9892, 5, 70, 0, 0},     // another drug
    };
    for (const auto& w : wydania)
        Db().Exec(
            QStringLiteral("INSERT INTO PozycjaObrotu (KLUCZ, PACJENT, POBYT, HISTORIA, WMAGAZYNIE, ILOSC, "
                           "WARTOSC, ORYGILOSC, ORYGWARTOSC) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {w.klucz, kPacjent, kPobyt, w.historia, w.wmagazynie, w.ilosc, w.wartosc, w.orygIlosc,
             w.orygWartosc});
    const auto skladnikLeku = [this](int produkt) {
        Db().Exec(QStringLiteral("INSERT INTO Skl_wyk_prod_med (WYK_PROD_MED, TYP, SKLADNIK, POBYT, WIZYTA, "
                                 "ZAKLAD, CENASPRZEDAZY) VALUES (?, 'L', ?, ?, 601, ?, ?)"),
                  {produkt, kLek, kPobyt, kOddzial, kLeki});
    };
    // 9601: the drugs alone over the movement of visit 601; 9602: a bundle of 5 ward days and them.
    ProduktNaOddziale(9601, kLeki, 3);
    skladnikLeku(9601);
    ProduktNaOddziale(9602, kPakiet, 5);
    skladnikLeku(9602);
    Otworz();
    EXPECT_DOUBLE_EQ(Wartosc(9601), 10.35) << "12.35 + (10 - 12)";
    EXPECT_DOUBLE_EQ(Wartosc(9602), 510.35) << "5 days at 100 and the drugs, whatever the bundle counts by";

    Dm().SklWykProdMedOtworz(9601);
    TKvnClientDataSet& s = *Dm().SklWykProdMed();
    ASSERT_TRUE(s.Locate(QStringLiteral("TYP"), QStringLiteral("L")));
    EXPECT_TRUE(
        s.FieldByName(QStringLiteral("Opis")).AsString().endsWith(QStringLiteral(" --> Paracetamol 500")))
        << s.FieldByName(QStringLiteral("Opis")).AsString().toStdString();
    EXPECT_DOUBLE_EQ(s.FieldByName(QStringLiteral("Ilosc")).AsFloat(), 7) << "10 + (4 - 7)";
    EXPECT_DOUBLE_EQ(s.FieldByName(QStringLiteral("Cena")).AsFloat(), 1.4786) << "10.35 / 7 to 4 places";
    EXPECT_EQ(s.FieldByName(QStringLiteral("Data")).AsDateTime(), QDateTime(QDate(2026, 3, 1), QTime(10, 0)));
    EXPECT_EQ(s.FieldByName(QStringLiteral("Data_kon")).AsDateTime(),
              QDateTime(QDate(2026, 3, 4), QTime(9, 0)));
}

} // namespace
