#include "accounting/oFinanse.h"
#include "admission/fFarmakoterapiaWrotnii.h"
#include "admission/tests/DaneIzby.h"
#include "admission/tests/ObiektIzby.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "hospital/stay/oSzpitala.h"
#include "pharmacy/dmDokumentyMagazynowe.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include "registers/records/dmHistoria.h"
#include "stores/sStanyMagazynowe.h"
#include "testsupport/db/SessionTestBed.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/forms/KvnModal.h"

#include <gtest/gtest.h>

// The admission room's drug administration over an admission-room visit, the room's store open
// for March 2026 with two drugs in stock.

namespace {

constexpr int kIzba = 891;
constexpr int kLekarz = 892;
constexpr int kPacjent = 893;
constexpr int kProdukt = 894;
constexpr int kProdukt2 = 895;
constexpr int kStan = 896;  // Paracetamol at 1.50
constexpr int kStan2 = 897; // Pyralgin at 2.00
const QDateTime kTeraz(QDate(2026, 3, 10), QTime(12, 0));

class FarmakoterapiaWrotniiTest : public SysdbaSessionTest {
protected:
    FarmakoterapiaWrotniiTest() : SysdbaSessionTest(TestProgram::Bound) {}

    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        SessionDatabase& d = *database;
        DodajIzbe(d, kIzba);
        DodajLekarza(d, kLekarz);
        DodajPacjentke(d, kPacjent);
        for (const auto& [klucz, nazwa] :
             {std::pair{kProdukt, "Paracetamol"}, std::pair{kProdukt2, "Pyralgin"}})
            d.Exec(QStringLiteral("INSERT INTO Produkty (KLUCZ, MATERIAL, NAZWA_HANDLOWA, DAWKA, JM) "
                                  "VALUES (:k, :m, :n, 1, 'mg')"),
                   {klucz, klucz, QString::fromLatin1(nazwa)});
        PrawoDoWizytIzby(d, kLekarz, kIzba);
    }

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        program->UserKey = kLekarz;
        program->UserId = QStringLiteral("LEKARZ");
        program->UserName = QStringLiteral("LEKARZ");
        for (const char* t :
             {"DELETE FROM PozycjaObrotu", "DELETE FROM ObrotyMagazynu", "DELETE FROM WMagazynie",
              "DELETE FROM Historia", "DELETE FROM Pobyty", "DELETE FROM Zasoby"})
            Db().Exec(QString::fromLatin1(t));
        const QString nazwa = QString::number(kIzba);
        program->Variables.WriteAsInteger(QStringLiteral("Systemowe"), QStringLiteral("Rok.") + nazwa, 2026);
        program->Variables.WriteAsInteger(QStringLiteral("Systemowe"), QStringLiteral("Miesiac.") + nazwa, 3);
        for (const auto& [klucz, produkt, cena] :
             {std::tuple{kStan, kProdukt, 1.5}, std::tuple{kStan2, kProdukt2, 2.0}})
            Db().Exec(QStringLiteral(
                          "INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, MATERIAL, ILOSC, CENA, STATUS) "
                          "VALUES (:k, :z, :p, :m, 100, :c, 'A')"),
                      {klucz, kIzba, produkt, produkt, cena});
        for (int stan : {kStan, kStan2})
            Db().AddOpeningBatch(stan);
        obj = ObiektIzby(*module, kIzba, kLekarz);
    }

    void TearDown() override {
        ReleaseForm(okno);
        obj.reset();
        SysdbaSessionTest::TearDown();
    }

    TfrmFarmakoterapiaWrotnii& Okno(const QDateTime& przybycie = kTeraz) {
        const int pobyt = 47001;
        Db().Exec(QStringLiteral("INSERT INTO Pobyty (KLUCZ, PACJENT, RODZAJ, ZGL_DATA, ZGL_ROK, ZGL_ZAKLAD, "
                                 "ZGL_OSOBA) VALUES (:k, :p, 'I', :d, 2026, :z, :o)"),
                  {pobyt, kPacjent, przybycie, kIzba, kLekarz});
        obj->FDataPobytu = przybycie;
        obj->OtwarciePobytuWrotnii(kPacjent, pobyt);
        obj->FCanEditWrotnia = true;
        OpenForm(okno, {.ParamObject = obj->objFinanse(),
                        .ZakladOrg = kIzba,
                        .NazwaZakladuOrg = QStringLiteral("Izba")});
        Stany();
        return *okno;
    }

    void Stany() { okno->ActionList()->UpdateFormState(true, true); }

    // A new position of the stock row at that place of the look-up (1 Paracetamol, 2 Pyralgin).
    void Wybierz(int wiersz) {
        KvnModalScope modal;
        modal.Next([wiersz](QWidget& window) {
            auto& sk = dynamic_cast<TskStanyMagazynowe&>(window);
            sk.DataSet()->SetRecNo(wiersz);
            sk.actPobierz->Execute();
            return sk.ModalResult() == mrOK;
        });
        okno->actPONowa->Execute();
        EXPECT_TRUE(modal.AllUsed());
        Stany();
    }

    void Podaj(int wiersz) {
        Wybierz(wiersz);
        okno->actPOZapisz->Execute();
        Stany();
    }

    int Ile(const char* sql) { return Db().Count(QString::fromLatin1(sql)); }

    KvnInteractionScope interakcja;
    KvnClockScope zegar{kTeraz};
    std::unique_ptr<TobjSzpitala> obj;
    QPointer<TfrmFarmakoterapiaWrotnii> okno;
};

TEST_F(FarmakoterapiaWrotniiTest, TheFirstDrugMakesTheEntryAndTheDaysDocumentAndTheSecondReusesBoth) {
    TfrmFarmakoterapiaWrotnii& o = Okno();
    ASSERT_TRUE(o.actPONowa->isEnabled());
    Podaj(1);
    EXPECT_EQ(Ile("SELECT COUNT(*) FROM Historia WHERE RODZAJ = 'L'"), 1);
    EXPECT_EQ(Ile("SELECT COUNT(*) FROM ObrotyMagazynu WHERE TYP_DOKUM <> 'BO'"), 1);
    EXPECT_EQ(Db().Select(QStringLiteral("SELECT ZAKLAD || '/' || WIZYTA FROM Historia WHERE RODZAJ = 'L'"))
                  .toString(),
              QStringLiteral("%1/1").arg(kIzba));
    Podaj(2);
    EXPECT_EQ(Ile("SELECT COUNT(*) FROM Historia WHERE RODZAJ = 'L'"), 1);
    EXPECT_EQ(Ile("SELECT COUNT(*) FROM ObrotyMagazynu WHERE TYP_DOKUM <> 'BO'"), 1);
    EXPECT_EQ(Ile("SELECT COUNT(*) FROM PozycjaObrotu P JOIN Historia H ON H.KLUCZ = P.HISTORIA"), 2);
    EXPECT_DOUBLE_EQ(Db().Select(QStringLiteral("SELECT KOSZT FROM Historia WHERE RODZAJ = 'L'")).toDouble(),
                     3.5);
    EXPECT_EQ(interakcja.Script().Messages(), QStringList());
}

TEST_F(FarmakoterapiaWrotniiTest, AnEntryLeftWithoutPositionsGoes) {
    // Cancelling the only new position.
    TfrmFarmakoterapiaWrotnii& o = Okno();
    Wybierz(1);
    EXPECT_EQ(Ile("SELECT COUNT(*) FROM Historia WHERE RODZAJ = 'L'"), 1) << "made with the pick";
    o.actPOAnuluj->Execute();
    EXPECT_EQ(Ile("SELECT COUNT(*) FROM Historia WHERE RODZAJ = 'L'"), 0);
    EXPECT_EQ(Ile("SELECT COUNT(*) FROM PozycjaObrotu WHERE PRZYCH_ROZCH = '-'"), 0);
    // Deleting the last of two positions, one by one.
    Stany();
    Podaj(1);
    Podaj(2);
    for (int zostaje : {1, 0}) {
        interakcja.Script().AnswerNext(true);
        Stany();
        ASSERT_TRUE(o.actPOUsun->isEnabled());
        o.actPOUsun->Execute();
        EXPECT_EQ(Ile("SELECT COUNT(*) FROM PozycjaObrotu WHERE PRZYCH_ROZCH = '-'"), zostaje);
        EXPECT_EQ(Ile("SELECT COUNT(*) FROM Historia WHERE RODZAJ = 'L'"), zostaje);
    }
    EXPECT_EQ(Ile("SELECT COUNT(*) FROM WMagazynie WHERE ILOSC = 100"), 2) << "the stock is back";
}

TEST_F(FarmakoterapiaWrotniiTest, AVisitOlderThanYesterdayTakesNoNewPositionWithoutTheArchiveRight) {
    const struct {
        const char* opis;
        int dniTemu;
        bool archiwum;
        const char* login;
        bool nowa;
    } cases[] = {
        {"yesterday", 1, false, "LEKARZ", true},
        {"the day before yesterday", 2, false, "LEKARZ", false},
        {"with the archive right", 2, true, "LEKARZ", true},
        {"as SYSDBA", 2, false, "sysdba", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opis);
        ReleaseForm(okno);
        obj->ZamknijWszystko();
        Db().Exec(QStringLiteral("DELETE FROM Pobyty"));
        program->UserId = QString::fromLatin1(c.login);
        obj->UprawnieniaArchiwum = c.archiwum;
        TfrmFarmakoterapiaWrotnii& o = Okno(kTeraz.addDays(-c.dniTemu));
        EXPECT_EQ(o.GetFormState(QStringLiteral("BIEZACAWIZYTA")), c.nowa);
        EXPECT_EQ(o.actPONowa->isEnabled(), c.nowa);
    }
}

TEST_F(FarmakoterapiaWrotniiTest, AHeldStockRecordRefusesTheSaveAndWritesNoPosition) {
    TfrmFarmakoterapiaWrotnii& o = Okno();
    TdmDataBase inna;
    ASSERT_TRUE(LoginSysdba(inna, *database).ok);
    ASSERT_TRUE(inna.ResourceAssign(inna.UserKey(), inna.ConnectionId(),
                                    QStringLiteral("WMAGAZYNIE.%1*=1").arg(kStan), false, false, {}, 0, {}));
    Wybierz(1);
    try {
        o.actPOZapisz->Execute();
        ADD_FAILURE() << "saved a held record";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Dane zajęte, proszę spróbować ponownie za chwilę"));
    }
    EXPECT_EQ(Ile("SELECT COUNT(*) FROM PozycjaObrotu WHERE PRZYCH_ROZCH = '-'"), 0);
    EXPECT_EQ(
        Db().Select(QStringLiteral("SELECT ILOSC FROM WMagazynie WHERE KLUCZ = :k"), {kStan}).toDouble(),
        100);
    Stany();
    o.actPOAnuluj->Execute();
    EXPECT_EQ(Ile("SELECT COUNT(*) FROM Historia WHERE RODZAJ = 'L'"), 0);
}

} // namespace
