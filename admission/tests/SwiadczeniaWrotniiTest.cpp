#include "admission/fSwiadczeniaWrotnii.h"
#include "admission/fWrotnia.h"
#include "admission/tests/DaneIzby.h"
#include "admission/tests/ObiektIzby.h"
#include "clinic/dmSwiadczeniaPacjenta.h"
#include "clinic/sSwiadczenia.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "hospital/stay/oSzpitala.h"
#include "orders/data/dZlecenia.h"
#include "platform/core/KvnDateTime.h"
#include "platform/os/KvnClock.h"
#include "registers/records/dmHistoria.h"
#include "registers/records/dmPobyty.h"
#include "testsupport/db/SessionTestBed.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"

#include <QTabWidget>
#include <gtest/gtest.h>

// The admission room's services window over a stay of the admission room.

namespace {

constexpr int kIzba = 871;
constexpr int kLekarz = 872;
constexpr int kSwiadczenie = 873;
const QDateTime kTeraz(QDate(2026, 3, 10), QTime(10, 0));

class SwiadczeniaWrotniiTest : public SysdbaSessionTest {
protected:
    SwiadczeniaWrotniiTest() : SysdbaSessionTest(TestProgram::Bound) {}

    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        SessionDatabase& d = *database;
        DodajIzbe(d, kIzba);
        DodajLekarza(d, kLekarz);
        d.Exec(QStringLiteral("INSERT INTO Swiadczenia (KLUCZ, SYMBOL, NAZWA) VALUES (:k, '5.01.00.0000089', "
                              "'Hospitalizacja w izbie przyjęć')"),
               {kSwiadczenie});
        PrawoDoWizytIzby(d, kLekarz, kIzba);
    }

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        program->UserKey = kLekarz;
        program->UserId = QStringLiteral("LEKARZ");
        obj = ObiektIzby(*module, kIzba, kLekarz);
    }

    void TearDown() override {
        ReleaseForm(okno);
        ReleaseForm(wrotnia);
        if (obj)
            obj->AnulujRuchSzpitalny();
        obj.reset();
        SysdbaSessionTest::TearDown();
    }

    // A stored admission-room stay opened in the stay object, as the main window opens it, and its
    // services window; the admission window's state test decides whether the stay may change.
    int Pobyt(const QDateTime& zgloszenie) {
        const int pacjent = ++m_klucze;
        Db().Exec(QStringLiteral(
                      "INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, PLEC) VALUES (:k, 'Sowa', 'Ewa', 'K')"),
                  {pacjent});
        const int pobyt = ++m_klucze;
        Db().Exec(QStringLiteral("INSERT INTO Pobyty (KLUCZ, PACJENT, RODZAJ, ZGL_DATA, ZGL_ROK, ZGL_ZAKLAD, "
                                 "ZGL_OSOBA) VALUES (:k, :p, 'I', :d, :r, :z, :o)"),
                  {pobyt, pacjent, zgloszenie, zgloszenie.date().year(), kIzba, kLekarz});
        obj->ZamknijWszystko();
        obj->FDataPobytu = kTeraz;
        obj->OtwarciePobytuWrotnii(pacjent, pobyt);
        OpenForm(wrotnia,
                 {.ParamObject = obj.get(), .ZakladOrg = kIzba, .NazwaZakladuOrg = QStringLiteral("Izba")});
        wrotnia->KvnTestForm();
        return pobyt;
    }

    int Usluga(int pobyt, const QString& status = {}) {
        const int klucz = ++m_klucze;
        Db().Exec(
            QStringLiteral("INSERT INTO Swiadczenia_pacjenta (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, "
                           "SWIADCZENIE, ILOSC, DATA_OD, DATA_DO, STATUS_NFZ) "
                           "SELECT :k, PACJENT, KLUCZ, :z, 0, :s, 1, ZGL_DATA, ZGL_DATA, :st FROM Pobyty "
                           "WHERE KLUCZ = :p"),
            {klucz, kIzba, kSwiadczenie, status.isEmpty() ? QVariant() : QVariant(status), pobyt});
        return klucz;
    }

    void Otworz() {
        OpenForm(okno, {.Args = {QChar(u'I'), kIzba, QStringLiteral("Izba"),
                                 int(KvnDays::FromDate(obj->dmPobyty()
                                                           ->Pobyty()
                                                           ->FieldByName(QStringLiteral("ZGL_DATA"))
                                                           .AsDateTime()
                                                           .date()))},
                        .ParamObject = obj.get()});
        ASSERT_TRUE(okno);
        okno->ActionList()->UpdateFormState(true, true);
    }

    KvnInteractionScope interakcja;
    KvnClockScope zegar{kTeraz};
    std::unique_ptr<TobjSzpitala> obj;
    QPointer<TfrmWrotnia> wrotnia;
    QPointer<TfrmSwiadczeniaWrotnii> okno;
    static inline int m_klucze = 40000;
};

TEST_F(SwiadczeniaWrotniiTest, AnOlderStayWithoutTheArchiveRightShowsItsServicesReadOnly) {
    const struct {
        const char* opis;
        int dni;
        bool moze;
    } przypadki[] = {{"today's stay", 0, true}, {"a stay of two days ago", 2, false}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        const int pobyt = Pobyt(kTeraz.addDays(-p.dni));
        Usluga(pobyt);
        Otworz();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(okno->dmSwiadczeniaPacjenta()->SwiadczeniaPacjenta()->RecordCount(), 1);
        EXPECT_EQ(okno->GetFormState(QStringLiteral("ARCHIWUM")), !p.moze);
        EXPECT_EQ(okno->actSzukaj->isEnabled(), p.moze);
        EXPECT_EQ(okno->actUsun->isEnabled(), p.moze);
        EXPECT_EQ(okno->PolaEdytowalne(), p.moze);
        ReleaseForm(okno);
    }
}

TEST_F(SwiadczeniaWrotniiTest, AServiceSentToNFZCannotBeDeleted) {
    const int pobyt = Pobyt(kTeraz);
    Usluga(pobyt, QStringLiteral("WS"));
    Otworz();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(okno->GetFormState(QStringLiteral("WNFZ")));
    EXPECT_FALSE(okno->actUsun->isEnabled());
    // Nor through the module.
    TdmSwiadczeniaPacjenta& dm = *okno->dmSwiadczeniaPacjenta();
    EXPECT_THROW(dm.SwiadczeniaUsun(), EKvnError);
    EXPECT_EQ(
        Db().Count(QStringLiteral("SELECT COUNT(*) FROM Swiadczenia_pacjenta WHERE POBYT = :p"), {pobyt}), 1);
}

// In the admission room a service of another visit of the same stay and unit is current; one sent
// to NFZ is cancelled, not deleted. The room shows no accommodation, dental or primary-care part.
TEST_F(SwiadczeniaWrotniiTest, AnotherVisitsServiceIsCurrentAndASentOneIsCancelledNotDeleted) {
    const int pobyt = Pobyt(kTeraz);
    const int usluga = Usluga(pobyt, QStringLiteral("WS"));
    Db().Exec(QStringLiteral("UPDATE Swiadczenia_pacjenta SET WIZYTA = :w WHERE KLUCZ = :k"),
              {obj->Wizyta() + 5, usluga});
    Otworz();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(okno->GetFormState(QStringLiteral("BIEZACESWIADCZENIE")));
    EXPECT_FALSE(okno->actUsun->isEnabled());
    EXPECT_TRUE(okno->actAnulowanieSwiadczenia->isEnabled());
    EXPECT_TRUE(okno->actBlokadaWysylki->isEnabled());
    EXPECT_TRUE(okno->PolaEdytowalne());
    EXPECT_FALSE(okno->actZakwaterowanie->isVisible());
    EXPECT_FALSE(okno->PageControl()->isTabVisible(okno->PageControl()->indexOf(okno->TabStomatologia())));
    EXPECT_FALSE(okno->PageControl()->isTabVisible(okno->PageControl()->indexOf(okno->TabPOZ())));
    EXPECT_TRUE(okno->PageControl()->isTabVisible(okno->PageControl()->indexOf(okno->TabChemioterapia())));
}

TEST_F(SwiadczeniaWrotniiTest, AServiceTakenFromTheLookUpGetsTheStaysDatesAndNotifiesTheVisitForm) {
    const int pobyt = Pobyt(QDateTime(QDate(2026, 3, 10), QTime(8, 15)));
    Otworz();
    ASSERT_FALSE(HasFatalFailure());
    int powiadomienia = 0;
    const int sluchacz = 0;
    obj->RejestrujPowiadamianie(&sluchacz, [&powiadomienia](const void*) { ++powiadomienia; });
    TWybraneSwiadczenie wybrane;
    wybrane.Swiadczenie = kSwiadczenie;
    wybrane.Punkty = 12.5;
    okno->DodajSwiadczenieZWyboru(wybrane);

    EXPECT_EQ(powiadomienia, 1);
    const KvnDataSet& d = *okno->dmSwiadczeniaPacjenta()->SwiadczeniaPacjenta();
    EXPECT_EQ(d.State(), KvnDataSetState::Browse);
    EXPECT_EQ(d.RecordCount(), 1);
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Swiadczenia_pacjenta WHERE POBYT = :p AND "
                                        "SWIADCZENIE = :s AND ZAKLAD = :z AND PUNKTY = 12.5 AND "
                                        "CAST(DATA_OD AS DATE) = '2026-03-10'"),
                         {pobyt, kSwiadczenie, kIzba}),
              1);
    EXPECT_EQ(Tekst(d, "SYMBOL"), u"5.01.00.0000089");
    obj->WyrejestrujPowiadamianie(&sluchacz);
}

} // namespace
