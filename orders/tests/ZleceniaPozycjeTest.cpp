// Drug positions of physician's orders, the drug lists over them, the procedures of an order, the
// enteral-nutrition plan, the vaccination schedule, patient-card definitions and the P1 history.

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnProgram.h"
#include "orders/data/dZlecenia.h"
#include "orders/data/dZleceniaLekiUnit.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataTypes.h"
#include "platform/os/KvnClock.h"
#include "testsupport/db/DataSetFields.h"
#include "testsupport/db/SessionTestBed.h"
#include "ui/shell/KvnBuiltInTexts.h"

#include <gtest/gtest.h>

namespace {

using KvnTestFields::Set;

QString Error(const std::function<void()>& work) {
    try {
        work();
    } catch (const EKvnError& e) {
        return e.Message();
    }
    return {};
}

constexpr int kPacjent = 301;
constexpr int kPobyt = 401;
constexpr int kOddzial = 501;
constexpr int kLekarz = 601;
constexpr int kProdukt250 = 701; // 250 units of dose per product unit, 10 per pack
constexpr int kProdukt0 = 702;   // no units of dose given
constexpr int kMaterialA = 801;
constexpr int kMaterialB = 802;
constexpr int kProcedura = 901;
constexpr int kProcedura2 = 902;

const QDateTime kDzien(QDate(2026, 3, 10), QTime(9, 0));

class ZleceniaPozycjeTest : public SysdbaSessionTest {
protected:
    ZleceniaPozycjeTest() : SysdbaSessionTest(TestProgram::Bound) {}

    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        auto& db = *database;
        db.Exec("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, PESEL) VALUES (301, 'Zielińska', 'Anna', "
                "'80010112345')");
        db.Exec("INSERT INTO Zaklady (KLUCZ, NAZWA) VALUES (501, 'Oddział wewnętrzny')");
        db.Exec("INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE) VALUES (601, 'Lekarz', 'Jan')");
        db.Exec("INSERT INTO DaneRuchuSzpitalnego (KLUCZ, PACJENT, POBYT, PRZ_DATA) VALUES (1, 301, 401, "
                "'2026-03-01 08:00')");
        // A patient of her own for the list across patients.
        db.Exec("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE) VALUES (302, 'Zielińska', 'Anna')");
        db.Exec("INSERT INTO DaneRuchuSzpitalnego (KLUCZ, PACJENT, POBYT, PRZ_DATA) VALUES (2, 302, 402, "
                "'2026-03-01 08:00')");
        db.Exec("INSERT INTO Produkty (KLUCZ, DAWKA, ILOSC_J_MIARY, ILOSC_W_OPAK, JM_OPAK) VALUES (701, 250, "
                "250, 10, 'op')");
        db.Exec("INSERT INTO Produkty (KLUCZ, DAWKA, ILOSC_J_MIARY, ILOSC_W_OPAK) VALUES (702, 1, 0, 0)");
        db.Exec("INSERT INTO Kody_produktow (KLUCZ, PRODUKT, TYP, KOD) VALUES (1, 701, 'PHI', 'PHI701')");
        db.Exec("INSERT INTO Indeks (KLUCZ, GRUPA) VALUES (801, 'A')");
        db.Exec("INSERT INTO Indeks (KLUCZ, GRUPA) VALUES (802, 'B')");
        // The ward's store: 10 units worth 25.00 for this patient (4) and for nobody in particular
        // (6); another patient's and expired stock besides, worth 15.00.
        db.Exec("INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, ILOSC, WARTOSC, PACJENT) VALUES (1, 501, "
                "701, 4, 10, 301)");
        db.Exec(
            "INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, ILOSC, WARTOSC) VALUES (2, 501, 701, 6, 15)");
        db.Exec("INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, ILOSC, WARTOSC, PACJENT) VALUES (3, 501, "
                "701, 100, 10, 999)");
        db.Exec("INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, ILOSC, WARTOSC, DATA_WAZNOSCI) "
                "VALUES (4, 501, 701, 50, 5, '2020-01-01')");
        db.Exec("INSERT INTO Procedury (KLUCZ, NAZWA, MKPM, SYMBOL) VALUES (901, 'USG jamy brzusznej', "
                "'88.76', 'USG')");
        db.Exec(
            "INSERT INTO Procedury (KLUCZ, NAZWA, MKPM, SYMBOL) VALUES (902, 'RTG klatki', '87.44', 'RTG')");
    }

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        program->UserKey = 7;
        InstallBuiltInTexts(*program);
        program->Params.ReadFromString(
            QStringLiteral("[GodzPodaniaLekow]\r\n8=8:00\r\n12=12:00\r\n18=18:00\r\n20=20:00\r\n"
                           "[GrupyLeku]\r\nA=Antybiotyki\r\nB=Przeciwbólowe\r\n"),
            aplmOverWrite);
    }

    // A saved physician's drug order of the stay, given on the day.
    int Zlecenie(const QDateTime& data = kDzien, const QDateTime& wykonano = {}, int pacjent = kPacjent,
                 int pobyt = kPobyt) {
        TdmZlecenia dm;
        dm.SetKluczZlecenia(0);
        KvnDataSet& z = *dm.Zlecenia();
        Set(z, "PACJENT", pacjent);
        Set(z, "POBYT", pobyt);
        Set(z, "ZAKLAD", kOddzial);
        Set(z, "ZLC_ZAKLAD", kOddzial);
        Set(z, "ZLC_OSOBA", kLekarz);
        Set(z, "TYP", QStringLiteral("F"));
        Set(z, "RODZAJ", QStringLiteral("S"));
        Set(z, "STAN", QStringLiteral("D"));
        Set(z, "DATA", data);
        if (wykonano.isValid())
            Set(z, "WYK_DATA", wykonano);
        dm.ZleceniaZapisz();
        return dm.KluczZlecenia();
    }

    struct Pozycja {
        QString nazwa;
        int produkt = 0;
        int material = 0;
        QString pora;
        QString godziny;
        double zuzycie = 1;
        int coDni = 0;
    };

    // Positions appended to the order and saved through the module.
    void Pozycje(int zlecenie, const QList<Pozycja>& pozycje) {
        TdmZlecenia dm;
        dm.ZleceniaLekarskieOtworz(zlecenie);
        for (const Pozycja& p : pozycje) {
            dm.Poz_zlec_lekowAppend();
            KvnDataSet& d = *dm.Poz_zlec_lekow();
            Set(d, "NAZWAIOPIS", p.nazwa);
            if (p.produkt)
                Set(d, "PRODUKT", p.produkt);
            if (p.material)
                Set(d, "MATERIAL", p.material);
            Set(d, "DROGA_PODANIA", QStringLiteral("U"));
            if (!p.pora.isEmpty())
                Set(d, "PORA_PODANIA", p.pora);
            if (!p.godziny.isEmpty())
                Set(d, "GODZ_PODANIA", p.godziny);
            Set(d, "ZUZYCIE", p.zuzycie);
            if (p.coDni)
                Set(d, "CO_DNI", p.coDni);
            dm.Poz_zlec_lekowZapisz();
        }
    }
};

// --- Drug positions --------------------------------------------------------------------------

TEST_F(ZleceniaPozycjeTest, DoseAndConsumptionFollowEachOtherThroughTheProductToFourPlaces) {
    const int zlecenie = Zlecenie();
    TdmZlecenia dm;
    dm.ZleceniaLekarskieOtworz(zlecenie);
    dm.Poz_zlec_lekowAppend();
    KvnDataSet& d = *dm.Poz_zlec_lekow();
    Set(d, "PRODUKT", kProdukt250);
    Set(d, "ILOSC", 500);
    EXPECT_DOUBLE_EQ(LiczbaRzeczywista(d, "ZUZYCIE"), 2);
    Set(d, "ZUZYCIE", 1.5);
    EXPECT_DOUBLE_EQ(LiczbaRzeczywista(d, "ILOSC"), 375);
    Set(d, "ILOSC", 100);
    EXPECT_DOUBLE_EQ(LiczbaRzeczywista(d, "ZUZYCIE"), 0.4);
    Set(d, "ILOSC", 1);
    EXPECT_DOUBLE_EQ(LiczbaRzeczywista(d, "ZUZYCIE"), 0.004);
    Set(d, "ILOSC", 0.01);
    EXPECT_DOUBLE_EQ(LiczbaRzeczywista(d, "ZUZYCIE"), 0);

    // A product without units of dose per product unit leaves both as typed.
    Set(d, "PRODUKT", kProdukt0);
    Set(d, "ILOSC", 500);
    EXPECT_DOUBLE_EQ(LiczbaRzeczywista(d, "ZUZYCIE"), 0);
    Set(d, "ZUZYCIE", 3);
    EXPECT_DOUBLE_EQ(LiczbaRzeczywista(d, "ILOSC"), 500);
    dm.Poz_zlec_lekowAnuluj();
}

TEST_F(ZleceniaPozycjeTest, PositionsAreNumberedPerOrderAndNeedARouteAndATime) {
    const int pierwsze = Zlecenie();
    const int drugie = Zlecenie();
    Pozycje(pierwsze, {{QStringLiteral("Lek A"), kProdukt250, 0, QStringLiteral("R")},
                       {QStringLiteral("Lek B"), 0, 0, QString(), QStringLiteral("8;20")}});
    Pozycje(drugie, {{QStringLiteral("Lek C"), 0, 0, QStringLiteral("W")}});
    EXPECT_EQ(Db().Count("SELECT MAX(POZYCJA) FROM Poz_zlec_lekow WHERE ZLECENIE = :z", {pierwsze}), 2);
    EXPECT_EQ(Db().Count("SELECT POZYCJA FROM Poz_zlec_lekow WHERE ZLECENIE = :z", {drugie}), 1);
    EXPECT_EQ(
        Db().Count("SELECT COUNT(*) FROM Poz_zlec_lekow WHERE ZLECENIE = :z AND POBYT = :p AND DATA_OD = :d",
                   {pierwsze, kPobyt, kDzien}),
        2);

    TdmZlecenia dm;
    dm.ZleceniaLekarskieOtworz(pierwsze);
    KvnDataSet& d = *dm.Poz_zlec_lekow();
    ASSERT_EQ(d.RecordCount(), 2);
    // Only the order's first position shows its start date; the product's data and codes show.
    d.Locate(QStringLiteral("POZYCJA"), 1);
    EXPECT_FALSE(Tekst(d, "OpisDaty").isEmpty());
    EXPECT_EQ(Tekst(d, "PHI_kod"), QStringLiteral("PHI701"));
    EXPECT_DOUBLE_EQ(LiczbaRzeczywista(d, "ILOSC_W_OPAK"), 10);
    EXPECT_EQ(Tekst(d, "DrogaPodaniaLeku"), QStringLiteral("Doustnie"));
    EXPECT_EQ(Tekst(d, "PoraPodaniaLeku"), QStringLiteral("Rano"));
    d.Locate(QStringLiteral("POZYCJA"), 2);
    EXPECT_TRUE(Tekst(d, "OpisDaty").isEmpty());
    EXPECT_EQ(Tekst(d, "WykazGodzin"), QStringLiteral("8:00, 20:00"));

    dm.Poz_zlec_lekowAppend();
    Set(d, "NAZWAIOPIS", QStringLiteral("Bez pory"));
    Set(d, "DROGA_PODANIA", QStringLiteral("U"));
    Set(d, "GODZ_PODANIA", QStringLiteral(";"));
    EXPECT_EQ(Error([&] { dm.Poz_zlec_lekowZapisz(); }), QStringLiteral("Brak drogi lub pory/godz podania"));
    EXPECT_EQ(d.State(), KvnDataSetState::Insert);
    dm.Poz_zlec_lekowAnuluj();
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Poz_zlec_lekow WHERE ZLECENIE = :z", {pierwsze}), 2);
}

TEST_F(ZleceniaPozycjeTest, APositionNumberTakenMeanwhileIsRefusedAndTheRowStaysInEdit) {
    const int zlecenie = Zlecenie();
    TdmZlecenia pierwszy, drugi;
    pierwszy.ZleceniaLekarskieOtworz(zlecenie);
    drugi.ZleceniaLekarskieOtworz(zlecenie);
    for (TdmZlecenia* dm : {&pierwszy, &drugi}) {
        dm->Poz_zlec_lekowAppend();
        Set(*dm->Poz_zlec_lekow(), "NAZWAIOPIS", QStringLiteral("Lek"));
        Set(*dm->Poz_zlec_lekow(), "DROGA_PODANIA", QStringLiteral("U"));
        Set(*dm->Poz_zlec_lekow(), "PORA_PODANIA", QStringLiteral("R"));
    }
    EXPECT_EQ(Liczba(*drugi.Poz_zlec_lekow(), "POZYCJA"), 1);
    pierwszy.Poz_zlec_lekowZapisz();
    const QString blad = Error([&] { drugi.Poz_zlec_lekowZapisz(); });
    EXPECT_TRUE(blad.startsWith(
        QStringLiteral("Pozycja nr 1 została w tym czasie zapisana przez innego użytkownika")))
        << blad.toStdString();
    KvnDataSet& d = *drugi.Poz_zlec_lekow();
    EXPECT_EQ(d.State(), KvnDataSetState::Insert);
    EXPECT_EQ(Tekst(d, "NAZWAIOPIS"), QStringLiteral("Lek"));
    EXPECT_EQ(Liczba(d, "POZYCJA"), 2);
    drugi.Poz_zlec_lekowZapisz();
    EXPECT_EQ(
        Db().Count("SELECT COUNT(DISTINCT POZYCJA) FROM Poz_zlec_lekow WHERE ZLECENIE = :z", {zlecenie}), 2);
}

TEST_F(ZleceniaPozycjeTest, OrdersInForceAtAMomentKeepOneClosedThatDayAndDropOneClosedTheDayBefore) {
    const QDateTime dzien(QDate(2026, 4, 10), QTime(12, 0));
    const int zamknieteWczoraj = Zlecenie(dzien.addDays(-5), QDateTime(QDate(2026, 4, 9), QTime(23, 0)));
    const int zamknieteDzis = Zlecenie(dzien.addDays(-3), QDateTime(QDate(2026, 4, 10), QTime(7, 0)));
    const int jutrzejsze = Zlecenie(dzien.addDays(1));
    Pozycje(zamknieteDzis, {{QStringLiteral("Lek dzisiejszy"), 0, 0, QStringLiteral("R")}});

    TdmZlecenia dm;
    dm.ZleceniaLekarskieOtworz(kPacjent, kPobyt, kOddzial, dzien);
    KvnDataSet& z = *dm.Zlecenia();
    EXPECT_FALSE(z.Locate(QStringLiteral("KLUCZ"), zamknieteWczoraj));
    EXPECT_FALSE(z.Locate(QStringLiteral("KLUCZ"), jutrzejsze));
    EXPECT_TRUE(z.Locate(QStringLiteral("KLUCZ"), zamknieteDzis));
    z.Last();
    EXPECT_EQ(Liczba(z, "KLUCZ"), zamknieteDzis);
    ASSERT_EQ(dm.Poz_zlec_lekow()->RecordCount(), 1);
    EXPECT_EQ(Tekst(*dm.Poz_zlec_lekow(), "NAZWAIOPIS"), QStringLiteral("Lek dzisiejszy"));
}

TEST_F(ZleceniaPozycjeTest, OrdersAndPositionsKeepInStepWithTheSideThatDrives) {
    // The stay's latest orders.
    const QDateTime pozno(QDate(2030, 1, 1), QTime(8, 0));
    const int pierwsze = Zlecenie(pozno);
    const int drugie = Zlecenie(pozno.addSecs(60));
    Pozycje(pierwsze, {{QStringLiteral("P1"), 0, 0, QStringLiteral("R")}});
    Pozycje(drugie, {{QStringLiteral("P2"), 0, 0, QStringLiteral("R")}});
    TdmZlecenia dm;
    dm.ZleceniaLekarskieOtworz(kPacjent, kPobyt, kOddzial, true, true, QStringLiteral("N"));
    EXPECT_EQ(Liczba(*dm.Zlecenia(), "KLUCZ"), drugie);
    EXPECT_EQ(Liczba(*dm.Poz_zlec_lekow(), "ZLECENIE"), drugie);
    dm.Zlecenia()->Locate(QStringLiteral("KLUCZ"), pierwsze);
    EXPECT_EQ(Liczba(*dm.Poz_zlec_lekow(), "ZLECENIE"), pierwsze);

    dm.Synchronizuj(QStringLiteral("P"));
    dm.Poz_zlec_lekow()->Locate(QStringLiteral("ZLECENIE"), drugie);
    EXPECT_EQ(Liczba(*dm.Zlecenia(), "KLUCZ"), drugie);
    dm.Synchronizuj(QString());
    dm.Poz_zlec_lekow()->Locate(QStringLiteral("ZLECENIE"), pierwsze);
    EXPECT_EQ(Liczba(*dm.Zlecenia(), "KLUCZ"), drugie);
}

TEST_F(ZleceniaPozycjeTest, AdministrationsPerDayCountHoursThenTheTimeOfDay) {
    const struct {
        const char* godziny;
        const char* pora;
        int podania;
    } przypadki[] = {
        {"8;12;20", "", 3}, {";8;12;20", "R", 3}, {"", "O", 2},  {"", "I", 0}, {"", "", 0},
        {"", "R", 1},       {"", "P", 1},         {"", "W", 1},  {"", "1", 1}, {"", "2", 2},
        {"", "3", 3},       {"", "4", 4},         {";", "4", 4},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(PodaniaNaDobe(QString::fromLatin1(p.godziny), QString::fromLatin1(p.pora)), p.podania)
            << p.godziny << " / " << p.pora;
}

TEST_F(ZleceniaPozycjeTest, TheDrugListAcrossPatientsGivesStockPriceAndDailyQuantities) {
    const QDateTime dzien(QDate(2026, 5, 10), QTime(9, 0));
    const int zlecenie = Zlecenie(dzien, {}, 302, 402);
    Pozycje(
        zlecenie,
        {{QStringLiteral("Trzy godziny"), kProdukt250, kMaterialA, QString(), QStringLiteral(";8;12;20"), 2},
         {QStringLiteral("Rano i wieczorem"), kProdukt250, kMaterialB, QStringLiteral("O"), QString(), 2, 1},
         {QStringLiteral("Inne"), kProdukt250, 0, QStringLiteral("I"), QString(), 2}});
    TdmZlecenia dm;
    TKvnOpenDataObject o;
    o.FieldByName(QStringLiteral("ZlecLekowZaklad"))->SetAsInteger(kOddzial);
    o.FieldByName(QStringLiteral("ZlecLekowPacjent"))->SetAsInteger(302);
    o.FieldByName(QStringLiteral("ZlecLekowNaKiedy"))->SetAsDateTime(dzien);
    o.FieldByName(QStringLiteral("OrderZlecLekow"))->SetAsString(QStringLiteral("PZ.Pozycja"));
    dm.WykazZlecLekowOtworz(o);
    KvnDataSet& w = *dm.WykazZlecLekow();
    ASSERT_EQ(w.RecordCount(), 3);
    // Every record of the store counts here: 160 units worth 40.00, 0.25 a unit.
    EXPECT_DOUBLE_EQ(LiczbaRzeczywista(w, "Stan"), 160);
    EXPECT_DOUBLE_EQ(LiczbaRzeczywista(w, "Cena"), 0.25);
    EXPECT_DOUBLE_EQ(LiczbaRzeczywista(w, "PozWartosc"), 0.5);
    w.First();
    EXPECT_EQ(Tekst(w, "OpisGrupy"), QStringLiteral("Antybiotyki"));
    EXPECT_EQ(Tekst(w, "NazwImie"), QStringLiteral("Zielińska Anna"));
    EXPECT_EQ(Tekst(w, "Zlc_osobyNazwiskoImie"), QStringLiteral("Lekarz Jan"));
    EXPECT_TRUE(Tekst(w, "OpisWaznosci").startsWith(QStringLiteral("Ważne od  ")));
    EXPECT_DOUBLE_EQ(LiczbaRzeczywista(w, "ZlecIlosc"), 6);
    EXPECT_DOUBLE_EQ(LiczbaRzeczywista(w, "ZlecWartosc"), 1.5);
    w.Next();
    EXPECT_DOUBLE_EQ(LiczbaRzeczywista(w, "ZlecIlosc"), 4);
    EXPECT_TRUE(Tekst(w, "OpisCo_dni").contains(QStringLiteral("Lek dotychczas nie był podawany")));
    w.Next();
    EXPECT_DOUBLE_EQ(LiczbaRzeczywista(w, "ZlecIlosc"), 0);
    EXPECT_DOUBLE_EQ(LiczbaRzeczywista(w, "ZlecWartosc"), 0);

    // The filters go to the database as values: a group, a product, times of day and hours.
    o.FieldByName(QStringLiteral("ZlecLekowGrupaLekow"))->SetAsString(QStringLiteral("B"));
    dm.WykazZlecLekowOtworz(o);
    ASSERT_EQ(w.RecordCount(), 1);
    EXPECT_EQ(Tekst(w, "NAZWAIOPIS"), QStringLiteral("Rano i wieczorem"));
    o.FieldByName(QStringLiteral("ZlecLekowGrupaLekow"))->SetAsString(QStringLiteral("B'"));
    dm.WykazZlecLekowOtworz(o);
    EXPECT_EQ(w.RecordCount(), 0);
    o.FieldByName(QStringLiteral("ZlecLekowGrupaLekow"))->SetAsString(QString());
    o.FieldByName(QStringLiteral("ZlecLekowPoraPodania"))->SetAsString(QStringLiteral(";O;I"));
    dm.WykazZlecLekowOtworz(o);
    EXPECT_EQ(w.RecordCount(), 2);
    o.FieldByName(QStringLiteral("ZlecLekowPoraPodania"))->SetAsString(QString());
    o.FieldByName(QStringLiteral("ZlecLekowGodzPodania"))->SetAsString(QStringLiteral(";12"));
    dm.WykazZlecLekowOtworz(o);
    ASSERT_EQ(w.RecordCount(), 1);
    EXPECT_EQ(Tekst(w, "NAZWAIOPIS"), QStringLiteral("Trzy godziny"));
    o.FieldByName(QStringLiteral("ZlecLekowGodzPodania"))->SetAsString(QStringLiteral("%"));
    dm.WykazZlecLekowOtworz(o);
    EXPECT_EQ(w.RecordCount(), 0);
    o.FieldByName(QStringLiteral("ZlecLekowGodzPodania"))->SetAsString(QString());
    o.FieldByName(QStringLiteral("ZlecLekowProdukt"))->SetAsInteger(kProdukt0);
    dm.WykazZlecLekowOtworz(o);
    EXPECT_EQ(w.RecordCount(), 0);
}

// --- The nurse's drug list -------------------------------------------------------------------

TEST_F(ZleceniaPozycjeTest, TheNurseListIsBuiltFromTheCurrentPositionWithThePatientsStock) {
    const int zlecenie = Zlecenie();
    // The positions of an order are listed by name.
    Pozycje(
        zlecenie,
        {{QStringLiteral("1 Pominięta"), kProdukt250, kMaterialA, QStringLiteral("R")},
         {QStringLiteral("2 Grupa A"), kProdukt250, kMaterialA, QStringLiteral("R"), QString(), 1, 2},
         {QStringLiteral("3 Grupa B"), kProdukt250, kMaterialB, QStringLiteral("W"), QStringLiteral("20")},
         {QStringLiteral("4 Bez grupy"), 0, 0, QStringLiteral("O"), QStringLiteral(";8;12"), 1, 1}});
    TdmZlecenia dm;
    dm.ZleceniaLekarskieOtworz(zlecenie);
    KvnDataSet& p = *dm.Poz_zlec_lekow();
    p.Locate(QStringLiteral("POZYCJA"), 2);
    dm.Poz_zlec_lekow_DoWykazu(kPacjent, kOddzial, kDzien, QString());
    KvnDataSet& w = *dm.WykazPoz_zlec_lekow();
    ASSERT_EQ(w.RecordCount(), 3);
    EXPECT_EQ(dm.PL_wybrano, 0);
    w.First();
    EXPECT_EQ(Tekst(w, "NAZWAIOPIS"), QStringLiteral("2 Grupa A"));
    EXPECT_EQ(Tekst(w, "OpisGrupy"), QStringLiteral("Antybiotyki"));
    // The patient's own and nobody's stock, not expired: 10 units, one pack.
    EXPECT_DOUBLE_EQ(LiczbaRzeczywista(w, "Stan"), 10);
    EXPECT_DOUBLE_EQ(LiczbaRzeczywista(w, "StanOpak"), 1);
    EXPECT_EQ(Tekst(w, "JestUwaga"), QStringLiteral("!"));
    EXPECT_TRUE(Tekst(w, "DAWKOWANIE").contains(QStringLiteral("Lek podawany co dni 2")));
    EXPECT_TRUE(Tekst(w, "DAWKOWANIE").contains(QStringLiteral("Lek dotychczas nie był podawany")));
    EXPECT_TRUE(Tekst(w, "BrakNaStanie").isEmpty());
    EXPECT_FALSE(w.FieldByName(QStringLiteral("Wybrane")).AsBoolean());
    w.Last();
    // Every 1 day is no reminder here; without a product no stock.
    EXPECT_TRUE(Tekst(w, "DAWKOWANIE").isEmpty());
    EXPECT_TRUE(w.FieldByName(QStringLiteral("Stan")).IsNull());
    EXPECT_EQ(Tekst(w, "WykazGodzin"), QStringLiteral("8:00, 12:00"));

    // Without a store the stock fields stay empty.
    p.First();
    dm.Poz_zlec_lekow_DoWykazu(kPacjent, 0, kDzien, QString());
    ASSERT_EQ(w.RecordCount(), 4);
    EXPECT_TRUE(w.FieldByName(QStringLiteral("Stan")).IsNull());
    // A visit type no stock is kept for finds none.
    p.First();
    dm.Poz_zlec_lekow_DoWykazu(kPacjent, kOddzial, kDzien, QStringLiteral("X' --"));
    EXPECT_DOUBLE_EQ(LiczbaRzeczywista(w, "Stan"), 0);
}

TEST_F(ZleceniaPozycjeTest, TicksAreCountedAndAFilterRecountsTheVisibleOnes) {
    const int zlecenie = Zlecenie();
    Pozycje(zlecenie,
            {{QStringLiteral("A rano"), 0, kMaterialA, QStringLiteral("R"), QStringLiteral("8")},
             {QStringLiteral("B rano"), 0, kMaterialB, QStringLiteral("R"), QStringLiteral("8;18")},
             {QStringLiteral("Bez grupy wieczorem"), 0, 0, QStringLiteral("W"), QStringLiteral(";20")},
             {QStringLiteral("A wieczorem"), 0, kMaterialA, QStringLiteral("W"), QStringLiteral("18")}});
    TdmZlecenia dm;
    dm.ZleceniaLekarskieOtworz(zlecenie);
    dm.Poz_zlec_lekow()->First();
    dm.Poz_zlec_lekow_DoWykazu(0, 0, kDzien, QString());
    KvnDataSet& w = *dm.WykazPoz_zlec_lekow();
    ASSERT_EQ(w.RecordCount(), 4);
    const auto tick = [&](int pozycja, bool wybrane) {
        w.Locate(QStringLiteral("POZYCJA"), pozycja);
        w.Edit();
        Set(w, "Wybrane", wybrane);
        w.Post();
    };
    tick(1, true);
    tick(2, true);
    tick(3, true);
    tick(3, false);
    EXPECT_EQ(dm.PL_wybrano, 2);
    tick(1, true);
    EXPECT_EQ(dm.PL_wybrano, 2);
    tick(4, true);
    EXPECT_EQ(dm.PL_wybrano, 3);

    // Group A keeps the positions without a group.
    dm.FiltrujWykazPoz_zlec_lekow(true, QStringLiteral("A"), QString(), QString());
    EXPECT_EQ(w.RecordCount(), 3);
    EXPECT_EQ(dm.PL_wybrano, 2);
    dm.FiltrujWykazPoz_zlec_lekow(true, QString(), QStringLiteral(";R"), QString());
    EXPECT_EQ(w.RecordCount(), 2);
    EXPECT_EQ(dm.PL_wybrano, 2);
    // Hour codes compare whole: 8 is not 18.
    dm.FiltrujWykazPoz_zlec_lekow(true, QString(), QString(), QStringLiteral(";8"));
    EXPECT_EQ(w.RecordCount(), 2);
    dm.FiltrujWykazPoz_zlec_lekow(true, QStringLiteral("B"), QStringLiteral("W;R"), QStringLiteral("18;20"));
    EXPECT_EQ(w.RecordCount(), 2);
    EXPECT_EQ(dm.PL_wybrano, 1);
    dm.FiltrujWykazPoz_zlec_lekow(false, QString(), QString(), QString());
    EXPECT_EQ(w.RecordCount(), 4);
    EXPECT_EQ(dm.PL_wybrano, 3);
}

// --- Procedures of an order ------------------------------------------------------------------

TEST_F(ZleceniaPozycjeTest, AProcedureOfBookedEquipmentIsAddedOnceAtTheNextPosition) {
    const int zlecenie = Zlecenie();
    Db().Exec("INSERT INTO Aparatura_medyczna (KLUCZ, PROCEDURA) VALUES (:k, :p)",
              {zlecenie + 1, kProcedura});
    Db().Exec("INSERT INTO Aparatura_medyczna (KLUCZ, PROCEDURA) VALUES (:k, :p)",
              {zlecenie + 2, kProcedura});
    Db().Exec("INSERT INTO Aparatura_medyczna (KLUCZ, PROCEDURA) VALUES (:k, :p)",
              {zlecenie + 3, kProcedura2});
    for (int i = 1; i <= 3; ++i)
        Db().Exec("INSERT INTO Rezerwacje_aparatury (KLUCZ, ZLECENIE, APARAT) VALUES (:k, :z, :a)",
                  {zlecenie * 10 + i, zlecenie, zlecenie + i});
    TdmZlecenia dm;
    dm.ZleceniaOtworz(zlecenie);
    dm.NowaProceduraZlecenia(kProcedura2);
    EXPECT_EQ(Db().Count("SELECT POZYCJA FROM Procedury_zlecenia WHERE ZLECENIE = :z", {zlecenie}), 1);
    dm.OtwarcieProcedurZlecenia();
    KvnDataSet& p = *dm.Procedury_zlecenia();
    ASSERT_EQ(p.RecordCount(), 2);
    EXPECT_EQ(Liczba(p, "POZYCJA"), 1);
    EXPECT_EQ(Db().Count("SELECT POZYCJA FROM Procedury_zlecenia WHERE ZLECENIE = :z AND PROCEDURA = :p",
                         {zlecenie, kProcedura}),
              2);
    dm.OtwarcieProcedurZlecenia();
    EXPECT_EQ(p.RecordCount(), 2);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Procedury_zlecenia WHERE ZLECENIE = :z", {zlecenie}), 2);

    // A deletion the database refuses is taken back.
    p.Last();
    dm.Procedury_zleceniaUsun();
    EXPECT_EQ(p.RecordCount(), 1);
}

TEST_F(ZleceniaPozycjeTest, ProceduresAreWrittenFromAListAndCopiedIntoOne) {
    const auto lista = [] {
        auto d = std::make_unique<KvnDataSet>();
        d->AddField(QStringLiteral("procedura"), KvnFieldType::Integer);
        d->AddField(QStringLiteral("OpisProcedury"), KvnFieldType::String, 120);
        d->AddField(QStringLiteral("MKPM"), KvnFieldType::String, 15);
        d->AddField(QStringLiteral("Symbol"), KvnFieldType::String, 15);
        d->AddField(QStringLiteral("uwagi"), KvnFieldType::Memo);
        d->CreateDataSet();
        return d;
    };
    const int zlecenie = Zlecenie();
    TdmZlecenia dm;
    auto pusta = lista();
    dm.UtworzProcedury(zlecenie, *pusta);
    EXPECT_FALSE(dm.Procedury_zlecenia()->Active());
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Procedury_zlecenia WHERE ZLECENIE = :z", {zlecenie}), 0);

    auto zrodlo = lista();
    for (const int procedura : {kProcedura, kProcedura2}) {
        zrodlo->Append();
        Set(*zrodlo, "procedura", procedura);
        Set(*zrodlo, "uwagi", QStringLiteral("Uwagi %1").arg(procedura));
        zrodlo->Post();
    }
    dm.UtworzProcedury(zlecenie, *zrodlo);
    EXPECT_EQ(Db().Count("SELECT PROCEDURA FROM Procedury_zlecenia WHERE ZLECENIE = :z AND POZYCJA = 2",
                         {zlecenie}),
              kProcedura2);
    EXPECT_EQ(
        Db().Select("SELECT UWAGI FROM Procedury_zlecenia WHERE ZLECENIE = :z AND POZYCJA = 1", {zlecenie})
            .toString(),
        QStringLiteral("Uwagi %1").arg(kProcedura));

    auto kopia = lista();
    dm.PrzepiszProcedury(zlecenie, *kopia);
    dm.PrzepiszProcedury(zlecenie, *kopia);
    ASSERT_EQ(kopia->RecordCount(), 4);
    kopia->Last();
    EXPECT_EQ(Tekst(*kopia, "OpisProcedury"), QStringLiteral("RTG klatki"));
    EXPECT_EQ(Tekst(*kopia, "MKPM"), QStringLiteral("87.44"));
    EXPECT_EQ(Tekst(*kopia, "Symbol"), QStringLiteral("RTG"));
}

// --- The enteral-nutrition plan --------------------------------------------------------------

TEST_F(ZleceniaPozycjeTest, PlanDaysFollowTheDictionaryAndAnEmptyDayNeverStopsTheNextRow) {
    const int zlecenie = Zlecenie();
    TdmZlecenia dm;
    const QStringList oczekiwane = {QStringLiteral("00"),
                                    QStringLiteral("01"),
                                    QStringLiteral("02"),
                                    QStringLiteral("03"),
                                    QStringLiteral("04"),
                                    QStringLiteral("99"),
                                    QString(),
                                    QString()};
    KvnDataSet& p = *dm.PozLeczDojelit();
    for (int i = 0; i < oczekiwane.size(); ++i) {
        dm.PozLeczDojelitAppend(zlecenie);
        EXPECT_EQ(Tekst(p, "DOBA"), oczekiwane.at(i)) << i;
        EXPECT_EQ(Liczba(p, "POZYCJA"), i + 1);
        EXPECT_TRUE(p.FieldByName(QStringLiteral("IlPodan")).IsNull());
        // A day left empty is stored as empty text.
        if (oczekiwane.at(i).isEmpty())
            Set(p, "DOBA", QString());
        dm.PozLeczDojelitZapisz();
    }
    EXPECT_EQ(
        Db().Count("SELECT COUNT(*) FROM Poz_lecz_dojelit WHERE ZLECENIE = :z AND DOBA = ''", {zlecenie}), 2);
    EXPECT_EQ(Tekst(p, "OpisDoby"), QString());
    p.Locate(QStringLiteral("POZYCJA"), 6);
    EXPECT_EQ(Tekst(p, "OpisDoby"), QStringLiteral("Każda następna"));
    EXPECT_EQ(Liczba(p, "IlPodan"), 0);

    // A day the dictionary does not know gives the first day.
    const int inne = Zlecenie();
    Db().Exec("INSERT INTO Poz_lecz_dojelit (ZLECENIE, TYP, POZYCJA, DOBA) VALUES (:z, 'Z', 1, '07')",
              {inne});
    dm.PozLeczDojelitOpenZlec(inne, false, false);
    dm.PozLeczDojelitAppend(inne);
    EXPECT_EQ(Tekst(p, "DOBA"), QStringLiteral("00"));
    dm.PozLeczDojelitAnuluj();
}

TEST_F(ZleceniaPozycjeTest, APlanRowWithAnAdministrationCannotGoAndAdministrationsShareTheSequence) {
    const int zlecenie = Zlecenie();
    TdmZlecenia dm;
    dm.PozLeczDojelitAppend(zlecenie);
    Set(*dm.PozLeczDojelit(), "KCL", 20);
    dm.PozLeczDojelitZapisz();
    dm.PozLeczDojelitAppend(zlecenie);
    dm.PozLeczDojelitZapisz();
    Db().Exec("INSERT INTO Historia (KLUCZ, DATA, OSOBA) VALUES (:k, '2026-03-10 10:00', 601)", {zlecenie});
    Db().Exec("INSERT INTO Poz_lecz_dojelit (ZLECENIE, TYP, POZYCJA, HISTORIA, DOPOZYCJI, KCL) VALUES (:z, "
              "'W', 3, :h, 1, 15)",
              {zlecenie, zlecenie});
    dm.PozLeczDojelitAppend(zlecenie);
    EXPECT_EQ(Liczba(*dm.PozLeczDojelit(), "POZYCJA"), 4);
    dm.PozLeczDojelitAnuluj();

    dm.PozLeczDojelitOpenZlec(zlecenie, true, false);
    KvnDataSet& p = *dm.PozLeczDojelit();
    ASSERT_EQ(p.RecordCount(), 3);
    p.Locate(QStringLiteral("POZYCJA"), 1);
    EXPECT_EQ(Liczba(p, "IlPodan"), 1);
    EXPECT_EQ(Liczba(p, "ZKCL"), 20);
    EXPECT_EQ(Error([&] { dm.PozLeczDojelitUsun(); }),
              QStringLiteral("Jest realizacja dla wskazanego zlecenia"));
    EXPECT_EQ(p.RecordCount(), 3);
    p.Locate(QStringLiteral("POZYCJA"), 3);
    EXPECT_EQ(Tekst(p, "KtoPodal"), QStringLiteral("Lekarz Jan"));
    EXPECT_EQ(Liczba(p, "WKCL"), 15);
    p.Locate(QStringLiteral("POZYCJA"), 2);
    dm.PozLeczDojelitUsun();
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Poz_lecz_dojelit WHERE ZLECENIE = :z", {zlecenie}), 2);

    // Without history and without blocked rows: the plan only.
    Db().Exec("UPDATE Poz_lecz_dojelit SET BLOKADA = 'B' WHERE ZLECENIE = :z AND POZYCJA = 1", {zlecenie});
    dm.PozLeczDojelitOpenZlec(zlecenie, false, true);
    EXPECT_EQ(p.RecordCount(), 0);
}

// --- Vaccination schedule, card definitions, P1 history --------------------------------------

TEST_F(ZleceniaPozycjeTest, AScheduleRowNeedsAProcedureAndAnAge) {
    TdmZlecenia dm;
    dm.HarmonogramSzczepienAppend();
    KvnDataSet& h = *dm.HarmonogramSzczepien();
    EXPECT_EQ(Tekst(h, "TYP"), QStringLiteral("D"));
    EXPECT_EQ(Tekst(h, "AKTYWNE"), QStringLiteral("T"));
    EXPECT_EQ(Error([&] { dm.HarmonogramSzczepienZapisz(); }), QStringLiteral("Brak danych procedury"));
    Set(h, "PROCEDURA", kProcedura);
    Set(h, "ROK", 0);
    Set(h, "MIESIAC", 0);
    Set(h, "DZIEN", 0);
    EXPECT_EQ(Error([&] { dm.HarmonogramSzczepienZapisz(); }),
              QStringLiteral("Brak danych o dacie szczepienia"));
    EXPECT_EQ(h.State(), KvnDataSetState::Insert);
    Set(h, "MIESIAC", 2);
    h.FieldByName(QStringLiteral("ROK")).Clear();
    h.FieldByName(QStringLiteral("DZIEN")).Clear();
    dm.HarmonogramSzczepienZapisz();
    const int klucz = Liczba(h, "KLUCZ");
    EXPECT_EQ(Db().Count(
                  "SELECT COUNT(*) FROM HARMONOGRAM_SZCZEPIEN WHERE KLUCZ = :k AND ROK = 0 AND DZIEN = 0 AND "
                  "MIESIAC = 2",
                  {klucz}),
              1);
    EXPECT_EQ(Tekst(h, "Nazwa"), QStringLiteral("USG jamy brzusznej"));

    // A row a planned vaccination uses stays.
    Db().Exec("INSERT INTO Zlecenia (KLUCZ, TYP, INNYKLUCZ) VALUES (:k, 'E', :i)", {klucz + 100000, klucz});
    EXPECT_EQ(Error([&] { dm.HarmonogramSzczepienUsun(); }),
              QStringLiteral("Pozycja harmonogramu jest używana w indywidualnym grafiku szczepień"));
}

TEST_F(ZleceniaPozycjeTest, ComponentsOfACardDefinitionAreNumberedInTensAndCheckedByType) {
    TdmZlecenia dm;
    dm.DefinicjeKartPacjentaAppend(QStringLiteral("K"));
    EXPECT_EQ(Error([&] { dm.DefinicjeKartPacjentaZapisz(); }), QStringLiteral("Brak nazwy"));
    Set(*dm.DefinicjeKartPacjenta(), "NAZWA", QStringLiteral("Cukrzyca"));
    dm.DefinicjeKartPacjentaZapisz();
    const int definicja = Liczba(*dm.DefinicjeKartPacjenta(), "KLUCZ");

    KvnDataSet& s = *dm.SklDefinicjiKartPacjenta();
    const struct {
        const char* typ;
        int procedura;
        const char* laboratorium;
        const char* blad;
    } przypadki[] = {
        {"DI", 0, "", ""},
        {"DA", 0, "", "Brak procedury do realizacji"},
        {"DG", 0, "", "Brak procedury do realizacji"},
        {"DL", 0, "", "Nie podano żadnego badania laboratoryjnego"},
        {"DL", 0, "[Badania]\r\n1=T", ""},
        {"DA", kProcedura, "", ""},
        {"DB", 0, "", ""},
        {"", 0, "", "Brak typu działania"},
    };
    int zapisane = 0;
    for (const auto& p : przypadki) {
        dm.SklDefinicjiKartPacjentaAppend();
        EXPECT_EQ(Tekst(s, "TYP"), QStringLiteral("DB"));
        EXPECT_EQ(Liczba(s, "LP"), (zapisane + 1) * 10);
        Set(s, "GABINET", kOddzial);
        Set(s, "TYP", QString::fromLatin1(p.typ));
        // Another kind of action keeps nothing of the details of the previous one.
        EXPECT_TRUE(s.FieldByName(QStringLiteral("GABINET")).IsNull());
        if (p.procedura)
            Set(s, "PROCEDURA", p.procedura);
        if (*p.laboratorium)
            Set(s, "LABORATORIUM", QString::fromLatin1(p.laboratorium));
        const QString blad = Error([&] { dm.SklDefinicjiKartPacjentaZapisz(); });
        EXPECT_EQ(blad, QString::fromUtf8(p.blad)) << p.typ;
        if (blad.isEmpty())
            ++zapisane;
        else
            dm.SklDefinicjiKartPacjentaAnuluj();
    }
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM SKL_DEFINICJI_KARTYPAC WHERE DEFINICJA = :d", {definicja}), 4);
    EXPECT_EQ(Db().Count("SELECT MAX(LP) FROM SKL_DEFINICJI_KARTYPAC WHERE DEFINICJA = :d", {definicja}), 40);
    s.Locate(QStringLiteral("LP"), 30);
    EXPECT_EQ(Tekst(s, "OpisProcedury"), QStringLiteral("USG jamy brzusznej"));
    EXPECT_EQ(Tekst(s, "OpisTypu"), QStringLiteral("Zabieg"));

    // A definition with components stays; moving to it shows its components.
    EXPECT_EQ(Error([&] { dm.DefinicjeKartPacjentaUsun(); }), QStringLiteral("Definicja posiada składniki"));
    TdmZlecenia inny;
    inny.DefinicjeKartPacjentaOtworz(QStringLiteral("K"));
    ASSERT_TRUE(inny.DefinicjeKartPacjenta()->Locate(QStringLiteral("KLUCZ"), definicja));
    EXPECT_EQ(inny.SklDefinicjiKartPacjenta()->RecordCount(), 4);
    inny.SklDefinicjiKartPacjenta()->First();
    Db().Exec("INSERT INTO SKLADNIKI_KARTYPAC (KLUCZ, KARTA, DEFINICJA, LP) VALUES (1, 1, :d, 10)",
              {definicja});
    EXPECT_EQ(Error([&] { inny.SklDefinicjiKartPacjentaUsun(); }),
              QStringLiteral("Opis działania jest wykorzystywany w kartach pacjenta"));
}

TEST_F(ZleceniaPozycjeTest, TheP1HistoryOfAnOrderIsReadOnceAndNumberedPerOrder) {
    const int zlecenie = Zlecenie();
    TdmZlecenia dm;
    dm.ZleceniaOtworz(zlecenie);
    for (const char* operacja : {"WYS", "XYZ"}) {
        dm.Skierowania_P1Append();
        Set(*dm.Skierowania_P1(), "OPERACJA", QString::fromLatin1(operacja));
        dm.Skierowania_P1Zapisz();
    }
    EXPECT_EQ(Db().Count("SELECT MAX(LP) FROM SKIEROWANIA_P1 WHERE ZLECENIE = :z", {zlecenie}), 2);
    TdmZlecenia inny;
    inny.ZleceniaOtworz(zlecenie);
    inny.Skierowania_P1Otwarcie();
    KvnDataSet& h = *inny.Skierowania_P1();
    ASSERT_EQ(h.RecordCount(), 2);
    h.First();
    EXPECT_EQ(Tekst(h, "OpisOperacji"), QStringLiteral("Wysłano do P1"));
    h.Last();
    EXPECT_EQ(Tekst(h, "OpisOperacji"), QString());
    Db().Exec("INSERT INTO SKIEROWANIA_P1 (ZLECENIE, LP, OPERACJA) VALUES (:z, 3, 'ODC')", {zlecenie});
    inny.Skierowania_P1Otwarcie();
    EXPECT_EQ(h.RecordCount(), 2);
    inny.Skierowania_P1Wyczysc();
    inny.Skierowania_P1Otwarcie();
    EXPECT_EQ(h.RecordCount(), 3);
}

} // namespace
