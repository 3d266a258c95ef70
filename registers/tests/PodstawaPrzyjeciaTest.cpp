#include "clinic/dmRuchPrzychodni.h"
#include "clinic/sJednFirm.h"
#include "clinic/sUbezp_UE.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "framework/program/KvnProgram.h"
#include "platform/core/KvnError.h"
#include "registers/lookups/dKodyTerytorialne.h"
#include "registers/records/dmPobyty.h"
#include "registers/units/dmZaklady.h"
#include "registers/units/sZaklady.h"
#include "registers/visit/WyboryPodstawy.h"
#include "registers/visit/oDaneWizyty.h"
#include "registers/visit/rPodstawaPrzyjecia.h"
#include "testsupport/db/SessionTestBed.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/controls/KvnEdit.h"
#include "ui/dbcontrols/KvnDBDate.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/forms/KvnModal.h"

#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

constexpr int kWlasnaFirma = 31001;
constexpr int kInnaFirma = 31002;
constexpr int kFirmaKodu = 31003;
constexpr int kOddzial = 31011;
constexpr int kPacjent = 31021;

// A unit or a person as a look-up hands it to the frame: one row in memory.
std::unique_ptr<TKvnClientDataSet> Wiersz(const QList<std::pair<const char*, QVariant>>& pola) {
    auto d = std::make_unique<TKvnClientDataSet>();
    for (const auto& [nazwa, wartosc] : pola)
        d->AddField(QString::fromLatin1(nazwa),
                    wartosc.typeId() == QMetaType::Int ? KvnFieldType::Integer : KvnFieldType::String,
                    wartosc.typeId() == QMetaType::Int ? 0 : 60, KvnFieldKind::Data);
    d->CreateDataSet();
    d->Append();
    for (const auto& [nazwa, wartosc] : pola)
        d->FieldByName(QString::fromLatin1(nazwa)).SetAsVariant(wartosc);
    d->Post();
    return d;
}

// The window a ward stay is edited in, as far as the frame needs one: the stay row of Pobyty.
class OknoPobytu : public QWidget {
public:
    explicit OknoPobytu(int pobyt) {
        TKvnDataSetProvider* provider = nullptr;
        pobyty = NowyZbiorRejestru(this, QStringLiteral("Pobyty"), provider);
        pobyty->QuickExecSQL({QStringLiteral("SELECT * FROM Pobyty WHERE Klucz = :k")}, {pobyt});
        auto* uklad = new QVBoxLayout(this);
        frame = new TrmkPodstawaPrzyjecia(this);
        uklad->addWidget(frame);
    }

    TKvnClientDataSet* pobyty = nullptr;
    TrmkPodstawaPrzyjecia* frame = nullptr;
};

} // namespace

class PodstawaPrzyjeciaTest : public SysdbaSessionTest {
protected:
    PodstawaPrzyjeciaTest() : SysdbaSessionTest(TestProgram::Bound) {}

    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        const struct {
            int klucz;
            const char* nazwa;
            const char* kod;
        } firmy[] = {{kWlasnaFirma, "Szpital własny", "111"},
                     {kInnaFirma, "Przychodnia obca", "222"},
                     {kFirmaKodu, "Poradnia z kodem", "b"}};
        for (const auto& f : firmy)
            database->Exec(
                QStringLiteral("INSERT INTO Firmy (KLUCZ, NAZWA, KOD_SWIADCZ) VALUES (:k, :n, :c)"),
                {f.klucz, QString::fromUtf8(f.nazwa), QString::fromLatin1(f.kod)});
        database->Exec(
            QStringLiteral("INSERT INTO Firmy (KLUCZ, NAZWA, KOD_SWIADCZ) VALUES (31004, 'Bez ukośnika', "
                           "'0123456')"));
        database->Exec(
            QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (:k, 'Oddział', 'O')"),
            {kOddzial});
    }

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        // Each test gives the frame only the look-ups it wants.
        TWyboryPodstawy::Current() = {};
        program->UserKey = 7;
        program->Variables.WriteAsInteger(QStringLiteral("Firma"), QStringLiteral("Klucz"), kWlasnaFirma);
        database->Exec(QStringLiteral("DELETE FROM Pobyty WHERE Klucz = :k"), {++s_pobyt});
        database->Exec(QStringLiteral("INSERT INTO Pobyty (KLUCZ, PACJENT) VALUES (:k, :p)"),
                       {s_pobyt, kPacjent});
        okno = std::make_unique<OknoPobytu>(s_pobyt);
        okno->frame->Install(nullptr, okno->pobyty, okno->pobyty, true, false, false);
    }

    void TearDown() override {
        TWyboryPodstawy::Current() = {};
        okno.reset();
        SysdbaSessionTest::TearDown();
    }

    KvnField& Pole(const char* nazwa) const { return okno->pobyty->FieldByName(QString::fromLatin1(nazwa)); }

    static inline int s_pobyt = 31100;
    std::unique_ptr<OknoPobytu> okno;
};

TEST_F(PodstawaPrzyjeciaTest, AProviderCodeTypedFindsItsFirm) {
    const struct {
        const char* tekst;
        const char* kod;
        int firma;
    } przypadki[] = {
        {"a/b/c", "b", kFirmaKodu},
        {"  0123456  ", "0123456", 31004},
        {"x/222/", "222", kInnaFirma},
        // A code of no firm changes nothing.
        {"a/nieznany/c", "nieznany", 0},
        // Text that only looks like SQL is a code like any other.
        {"' OR 1=1 --", "' OR 1=1 --", 0},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.tekst);
        EXPECT_EQ(TrmkPodstawaPrzyjecia::KodSwiadczeniodawcy(QString::fromLatin1(p.tekst)),
                  QString::fromLatin1(p.kod));
        okno->pobyty->Cancel();
        EXPECT_EQ(okno->frame->WpisanoKodSwiadczeniodawcy(QString::fromLatin1(p.tekst)), p.firma > 0);
        if (p.firma > 0) {
            EXPECT_EQ(Pole("SKR_FIRMA").AsInteger(), p.firma);
            EXPECT_EQ(Pole("PODSTAWA").AsString(), QStringLiteral("S"));
        } else {
            EXPECT_TRUE(Pole("SKR_FIRMA").IsNull());
            EXPECT_EQ(okno->pobyty->State(), KvnDataSetState::Browse);
        }
    }
}

TEST_F(PodstawaPrzyjeciaTest, EnterInTheProviderCodeTakesItsFirm) {
    TKvnDBEdit* kod = okno->frame->Edycja(QStringLiteral("SKR_KONTRAKT"));
    ASSERT_NE(kod, nullptr);
    okno->pobyty->Edit();
    Pole("SKR_KONTRAKT").SetAsString(QStringLiteral("1/b/2"));
    okno->frame->ActionListKvnTestForm();
    QTest::keyClick(kod, Qt::Key_Return);
    EXPECT_EQ(Pole("SKR_FIRMA").AsInteger(), kFirmaKodu);
}

TEST_F(PodstawaPrzyjeciaTest, AnOwnUnitWithoutFirmFillsTheOwnFirmAndAnotherFirmClearsTheUnit) {
    const auto oddzial = Wiersz(
        {{"KLUCZ", kOddzial}, {"NRJEDNOSTKI", QStringLiteral("4000")}, {"SYMBOL", QStringLiteral("001")}});
    okno->frame->WybranoZaklad(*oddzial);
    EXPECT_EQ(Pole("SKR_ZAKLAD").AsInteger(), kOddzial);
    EXPECT_EQ(Pole("SKR_JEDN").AsString(), QStringLiteral("4000"));
    EXPECT_EQ(Pole("SKR_JEDN_VIII").AsString(), QStringLiteral("001"));
    EXPECT_EQ(Pole("SKR_FIRMA").AsInteger(), kWlasnaFirma);
    EXPECT_EQ(Pole("SKR_KONTRAKT").AsString(), QStringLiteral("111"));

    // The own firm chosen again keeps the unit; another firm clears it.
    const auto wlasna = Wiersz({{"KLUCZ", kWlasnaFirma}, {"KOD_SWIADCZ", QStringLiteral("111")}});
    okno->frame->WybranoFirme(*wlasna);
    EXPECT_EQ(Pole("SKR_ZAKLAD").AsInteger(), kOddzial);
    const auto inna = Wiersz({{"KLUCZ", kInnaFirma}, {"KOD_SWIADCZ", QStringLiteral("222")}});
    okno->frame->WybranoFirme(*inna);
    EXPECT_EQ(Pole("SKR_FIRMA").AsInteger(), kInnaFirma);
    EXPECT_EQ(Pole("SKR_KONTRAKT").AsString(), QStringLiteral("222"));
    EXPECT_TRUE(Pole("SKR_ZAKLAD").IsNull());

    // A unit chosen while a firm is set leaves the firm.
    okno->frame->WybranoZaklad(*oddzial);
    EXPECT_EQ(Pole("SKR_FIRMA").AsInteger(), kInnaFirma);
}

TEST_F(PodstawaPrzyjeciaTest, TheDoctorChoiceFillsTheReferral) {
    const auto lekarz = Wiersz({{"KLUCZ", 4242},
                                {"NAZWISKO", QStringLiteral("Żółkiewski")},
                                {"IMIE", QStringLiteral("Stanisław")},
                                {"SYMBOL", QStringLiteral("1234567")},
                                {"TYP_PERSONELU", QStringLiteral("11")}});
    okno->frame->WybranoLekarza(*lekarz);
    EXPECT_EQ(Pole("SKR_LEK_NI").AsString(), QStringLiteral("Żółkiewski Stanisław"));
    EXPECT_EQ(Pole("SKR_LEK_NR").AsString(), QStringLiteral("1234567"));
    EXPECT_EQ(Pole("SKR_LEK_TP").AsString(), QStringLiteral("11"));
    EXPECT_EQ(Pole("SKR_OSOBA").AsInteger(), 4242);
    EXPECT_EQ(Pole("PODSTAWA").AsString(), QStringLiteral("S"));
    EXPECT_EQ(Pole("SKR_DATA").AsDateTime().date(), QDate::currentDate());

    // A referral date already given stays.
    const QDateTime dawna(QDate(2026, 1, 5), QTime());
    Pole("SKR_DATA").SetAsDateTime(dawna);
    okno->frame->WybranoLekarza(*lekarz);
    EXPECT_EQ(Pole("SKR_DATA").AsDateTime(), dawna);

    // The clear button shows once there is a doctor to clear, and never on a locked frame.
    okno->frame->ActionListKvnTestForm();
    EXPECT_TRUE(okno->frame->actLekarzCzysc->isVisible());
    okno->frame->SetBlokada(true);
    okno->frame->ActionListKvnTestForm();
    EXPECT_FALSE(okno->frame->actLekarzCzysc->isVisible());
    okno->frame->SetBlokada(false);

    okno->frame->WyczyscLekarza();
    okno->frame->ActionListKvnTestForm();
    EXPECT_FALSE(okno->frame->actLekarzCzysc->isVisible());
    for (const char* pole : {"SKR_LEK_NI", "SKR_LEK_NR", "SKR_LEK_TP", "SKR_OSOBA"})
        EXPECT_TRUE(Pole(pole).IsNull() || Pole(pole).AsString().isEmpty()) << pole;
}

TEST_F(PodstawaPrzyjeciaTest, AnEwusAnswerMakesTheValidityDatesReadOnlyAndTheKindPicksItsPanel) {
    okno->pobyty->Edit();
    const struct {
        const char* rodzaj;
        bool datyTylkoDoOdczytu;
    } przypadki[] = {{"", false}, {"K", false}, {"W", true}, {"O", false}, {"B", false}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.rodzaj);
        Pole("DOK_UBEZP_TYP_DOKUM").SetAsString(QString::fromLatin1(p.rodzaj));
        okno->frame->ActionListKvnTestForm();
        EXPECT_EQ(okno->frame->Data(QStringLiteral("DOK_UBEZP_POCZATEK"))->ReadOnly(), p.datyTylkoDoOdczytu);
        EXPECT_EQ(okno->frame->Data(QStringLiteral("DOK_UBEZP_KONIEC"))->ReadOnly(), p.datyTylkoDoOdczytu);
        for (const char* rodzaj : {"K", "W", "O", "B"})
            EXPECT_EQ(!okno->frame->PanelDokumentu(QString::fromLatin1(rodzaj))->isHidden(),
                      qstrcmp(rodzaj, p.rodzaj) == 0)
                << rodzaj;
    }
    // A locked frame edits nothing.
    Pole("DOK_UBEZP_TYP_DOKUM").SetAsString(QStringLiteral("K"));
    okno->frame->SetBlokada(true);
    okno->frame->ActionListKvnTestForm();
    EXPECT_TRUE(okno->frame->Data(QStringLiteral("DOK_UBEZP_POCZATEK"))->ReadOnly());
    EXPECT_TRUE(okno->frame->Edycja(QStringLiteral("SKR_LEK_NI"))->ReadOnly());
}

TEST_F(PodstawaPrzyjeciaTest, AReferralsEwusAnswerOrStatementNeverReplacesTheHostsDocument) {
    // A host with the insurance document in a dataset of its own.
    TKvnDataSetProvider* provider = nullptr;
    TKvnClientDataSet* ubezpieczenie = NowyZbiorRejestru(okno.get(), QStringLiteral("Uprawnienia"), provider);
    ubezpieczenie->QuickExecSQL({QStringLiteral("SELECT * FROM Pobyty WHERE Klucz = :k")}, {s_pobyt});
    okno->frame->Install(nullptr, okno->pobyty, ubezpieczenie, true, false, false);
    const struct {
        const char* rodzajSkierowania;
        const char* rodzajGospodarza;
        const char* numerPo;
    } przypadki[] = {
        {"W", "K", "KARTA-1"},
        {"O", "K", "KARTA-1"},
        {"W", "", ""},
        {"O", "", ""},
        // A referral's own document comes over only while the host has none.
        {"K", "", "SK-9"},
        {"K", "D", "KARTA-1"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(std::string(p.rodzajSkierowania) + "/" + p.rodzajGospodarza);
        if (Edytowany(*ubezpieczenie))
            ubezpieczenie->Cancel();
        ubezpieczenie->Edit();
        const bool maDokument = *p.rodzajGospodarza != 0;
        ubezpieczenie->FieldByName(QStringLiteral("DOK_UBEZP_TYP_DOKUM"))
            .SetAsVariant(maDokument ? QVariant(QString::fromLatin1(p.rodzajGospodarza)) : QVariant());
        ubezpieczenie->FieldByName(QStringLiteral("DOK_UBEZP_NUMER"))
            .SetAsVariant(maDokument ? QVariant(QStringLiteral("KARTA-1")) : QVariant());
        const auto skierowanie = Wiersz({{"SKR_LEK_NR", QStringLiteral("7654321")},
                                         {"DOK_UBEZP_TYP_DOKUM", QString::fromLatin1(p.rodzajSkierowania)},
                                         {"DOK_UBEZP_NUMER", QStringLiteral("SK-9")},
                                         {"DOK_UBEZP_TYP_INSTYTUCJI", QStringLiteral("N")}});
        okno->frame->PrzejmijSkierowanie(*skierowanie);
        EXPECT_EQ(Pole("SKR_LEK_NR").AsString(), QStringLiteral("7654321"));
        EXPECT_EQ(ubezpieczenie->FieldByName(QStringLiteral("DOK_UBEZP_NUMER")).AsString(),
                  QString::fromLatin1(p.numerPo));
        const QString rodzajPo = ubezpieczenie->FieldByName(QStringLiteral("DOK_UBEZP_TYP_DOKUM")).AsString();
        EXPECT_EQ(rodzajPo,
                  QString::fromLatin1(*p.numerPo == 'S' ? p.rodzajSkierowania : p.rodzajGospodarza));
        // The payer never comes with a referral.
        EXPECT_TRUE(
            ubezpieczenie->FieldByName(QStringLiteral("DOK_UBEZP_TYP_INSTYTUCJI")).AsString().isEmpty());
        EXPECT_TRUE(Pole("DOK_UBEZP_TYP_INSTYTUCJI").AsString().isEmpty());
    }
}

TEST_F(PodstawaPrzyjeciaTest, NoPreviousReferralIsRefusedAndChangesNothing) {
    TobjDaneWizyty obj;
    TdmRuchPrzychodni dm;
    obj.SetKvnObject(QStringLiteral("dmRuchPrzychodni"), &dm);
    obj.SetPacjent(kPacjent);
    // The look-up opening would find no scripted step and fail the test.
    KvnModalScope modal;
    okno->frame->Install(&obj, okno->pobyty, okno->pobyty, true, true, false);
    okno->frame->ActionListKvnTestForm();
    EXPECT_TRUE(okno->frame->actUbSkierowania->isVisible());
    try {
        okno->frame->UbiegleSkierowania(0, false);
        ADD_FAILURE() << "no refusal";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Brak wcześniejszych skierowań"));
    }
    EXPECT_TRUE(modal.AllUsed());
    EXPECT_EQ(okno->pobyty->State(), KvnDataSetState::Browse);
}

TEST_F(PodstawaPrzyjeciaTest, ChoicesOfAbsentSubsystemsAreHiddenAndTheirDoublesAreUsed) {
    okno->frame->Install(nullptr, okno->pobyty, okno->pobyty, true, true, false);
    okno->frame->ActionListKvnTestForm();
    for (TKvnAction* a : {okno->frame->actUbSkierowania, okno->frame->actUbSkierowania2,
                          okno->frame->actGmina, okno->frame->actLekarzSzukaj})
        EXPECT_FALSE(a->isVisible()) << a->text().toStdString();

    Db().Exec(QStringLiteral("UPDATE OR INSERT INTO Ubezpieczyciele_UE (ID, KOD_INST, KRAJ, NAZWA) VALUES "
                             "(4711, 'DE-123', 'DE', 'INNY') MATCHING (ID)"));
    KvnModalScope modal;
    modal.Next([](QWidget& window) {
        auto& s = dynamic_cast<TskUbezp_UE&>(window);
        EXPECT_EQ(s.eNazwa->text(), QStringLiteral("AOK")) << "opened with the document's acronym";
        s.eNazwa->clear();
        s.OpenData(false);
        EXPECT_TRUE(s.dmKodyTerytorialne()->Ubezp_UE()->Locate(QStringLiteral("ID"), 4711));
        s.actPobierz->Execute();
        return true;
    });
    TWyboryPodstawy::Current().KodTeryt = [](QWidget*) { return QStringLiteral("1465011"); };
    okno->frame->ActionListKvnTestForm();
    EXPECT_TRUE(okno->frame->actUbezpieczycielUE->isVisible());
    EXPECT_TRUE(okno->frame->actGmina->isVisible());

    okno->pobyty->Edit();
    Pole("DOK_UBEZP_FIRMA_AKRONIM").SetAsString(QStringLiteral("AOK"));
    okno->frame->WybierzUbezpieczycielaUE();
    EXPECT_TRUE(modal.AllUsed());
    EXPECT_EQ(Pole("DOK_UBEZP_FIRMA_KOD").AsString(), QStringLiteral("DE-123"));
    EXPECT_EQ(Pole("DOK_UBEZP_FIRMA_CWU").AsString(), QStringLiteral("4711"));
    EXPECT_EQ(Pole("DOK_UBEZP_PANSTWO").AsString(), QStringLiteral("DE"));
    // An acronym already given stays.
    EXPECT_EQ(Pole("DOK_UBEZP_FIRMA_AKRONIM").AsString(), QStringLiteral("AOK"));

    okno->frame->WybierzGmine();
    EXPECT_EQ(Pole("DOK_UBEZP_GMINA").AsString(), QStringLiteral("1465011"));

    // A unit of another referring firm comes from that firm's units and is no own unit.
    Pole("SKR_FIRMA").SetAsInteger(kInnaFirma);
    Pole("SKR_ZAKLAD").SetAsInteger(kOddzial);
    Db().Exec(
        QStringLiteral("UPDATE OR INSERT INTO Zaklady_firm (FIRMA, KOD_VII, KOD_VIII) VALUES (:f, '1100', "
                       "'010') MATCHING (FIRMA, KOD_VII, KOD_VIII)"),
        {kInnaFirma});
    modal.Next([](QWidget& window) {
        auto& s = dynamic_cast<TskJednFirm&>(window);
        EXPECT_TRUE(s.JednostkiFirm()->Locate(QStringLiteral("KOD_VII"), QStringLiteral("1100")))
            << "the units of the referring firm";
        s.actPobierz->Execute();
        return true;
    });
    okno->frame->WybierzJednostke();
    EXPECT_TRUE(modal.AllUsed());
    EXPECT_EQ(Pole("SKR_JEDN").AsString(), QStringLiteral("1100"));
    EXPECT_EQ(Pole("SKR_JEDN_VIII").AsString(), QStringLiteral("010"));
    EXPECT_TRUE(Pole("SKR_ZAKLAD").IsNull());
}

TEST_F(PodstawaPrzyjeciaTest, TheEReferralNoteFollowsTheStayOnAWard) {
    TobjDaneWizyty obj;
    obj.SetState(QStringLiteral("ODDZIAL"));
    okno->frame->Install(&obj, okno->pobyty, okno->pobyty, true, false, false);
    EXPECT_TRUE(okno->frame->TimerUwag->isActive());
    EXPECT_EQ(okno->frame->TimerUwag->interval(), 1200);
    const struct {
        const char* root;
        const char* extension;
        bool notka;
    } przypadki[] = {{"2.16.840.1.113883.3.4424.2.7.1", "E-001", true},
                     {"2.16.840.1.113883.3.4424.2.7.1", nullptr, false},
                     {nullptr, nullptr, false}};
    for (const auto& p : przypadki) {
        Db().Exec(QStringLiteral("UPDATE Pobyty SET SKR_ROOT = :r, SKR_EXTENSION = :e WHERE Klucz = :k"),
                  {p.root ? QVariant(QString::fromLatin1(p.root)) : QVariant(),
                   p.extension ? QVariant(QString::fromLatin1(p.extension)) : QVariant(), s_pobyt});
        obj.dmPobyty()->SetKluczPobytu(s_pobyt);
        okno->frame->OdswiezUwagi();
        EXPECT_EQ(okno->frame->lblESkierowanie->text(),
                  p.notka ? QStringLiteral("Wizyta na podstawie e-skierowania") : QString());
    }
}

TEST_F(PodstawaPrzyjeciaTest, WithoutABasisOnlyTheInsurancePageIsShown) {
    TKvnDataSetProvider* provider = nullptr;
    TKvnClientDataSet* uprawnienia = NowyZbiorRejestru(okno.get(), QStringLiteral("Uprawnienia"), provider);
    uprawnienia->QuickExecSQL({QStringLiteral("SELECT * FROM Pobyty WHERE Klucz = :k")}, {s_pobyt});
    for (const bool dodatkowe : {false, true}) {
        OknoPobytu inne(s_pobyt);
        inne.frame->Install(nullptr, dodatkowe ? inne.pobyty : nullptr, uprawnienia, true, false, dodatkowe);
        EXPECT_TRUE(inne.frame->PageControl->tabBar()->isHidden());
        EXPECT_EQ(inne.frame->PageControl->currentWidget(), inne.frame->tsUprawnienia);
        inne.frame->ActionListKvnTestForm();
        EXPECT_FALSE(inne.frame->actEWUS->isVisible());
    }
}

// The registers' own look-ups serve the doctor, unit and commune choices: their actions show, and
// a unit picked in the units look-up becomes the referring unit.
TEST_F(PodstawaPrzyjeciaTest, TheRegistersOwnLookUpsServeTheDoctorUnitAndCommuneChoices) {
    database->Exec(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, NRJEDNOSTKI, SYMBOL) "
                                  "VALUES (31090, 'Poradnia Wyborów Rejestru', 'P', '0042', '1100')"));
    TWyboryPodstawy::Current() = TWyboryPodstawy::Rejestrow();
    okno->frame->ActionListKvnTestForm();
    for (TKvnAction* a : {okno->frame->actLekarzSzukaj, okno->frame->actLekarzNowy, okno->frame->actGmina})
        EXPECT_TRUE(a->isVisible()) << a->text().toStdString();
    // The EU insurer look-up is the frame's own, offered wherever the frame is hosted.
    EXPECT_TRUE(okno->frame->actUbezpieczycielUE->isVisible());

    KvnModalScope modal;
    modal.Next([](QWidget& window) {
        auto& s = dynamic_cast<TskZaklady&>(window);
        s.eNazwa->setText(QStringLiteral("Poradnia Wyborów"));
        s.eNazwa->SendToDataOpenObject();
        s.SeekObject = s.eNazwa;
        s.SeekText = QStringLiteral("Poradnia Wyborów");
        s.Seek(false);
        EXPECT_EQ(s.dmZaklady()->Zaklady()->RecordCount(), 1);
        s.actPobierzExecute();
        return true;
    });
    okno->frame->WybierzJednostke();
    EXPECT_TRUE(modal.AllUsed());
    EXPECT_EQ(Pole("SKR_ZAKLAD").AsInteger(), 31090);
    EXPECT_EQ(Pole("SKR_JEDN").AsString().trimmed(), QStringLiteral("0042"));
}
