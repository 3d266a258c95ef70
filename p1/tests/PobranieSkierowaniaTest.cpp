#include "P1UslugaTestBed.h"
#include "admission/gPobranieSkierowaniaZP1.h"
#include "admission/tests/ObiektIzby.h"
#include "p1/dE_skierowania.h"
#include "registers/firms/dmFirmy.h"
#include "registers/firms/sFirmy.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/persons/dmOsoby.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnShell.h"
#include "platform/xml/XmlDocument.h"
#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnEdit.h"
#include "ui/forms/KvnModal.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopeGuard>

// The admission room's download of an e-referral against the fake platform: the referral was
// issued by the test's own clinic and doctor for a patient the register knows by PESEL.

namespace {

constexpr int kIzba = 12;
constexpr int kOddzialKardiologii = 11;
constexpr int kZarejestrowany = 4711;
constexpr int kInnyPacjent = 4712;
const QString kDlugiKomentarz = QStringLiteral("Pacjent przyjęty na oddział");

} // namespace

class PobranieSkierowaniaTest : public P1UslugaTest {
protected:
    static void SetUpTestSuite() {
        P1UslugaTest::SetUpTestSuite();
        SessionDatabase& db = *database;
        db.Exec(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, FIRMA, GRUPA, AKTYWNY) "
                               "VALUES (:k, 'Izba przyjęć', 1, 'I', 'T')"),
                {kIzba});
        db.Exec(QStringLiteral(
                    "INSERT INTO Zaklady (KLUCZ, NAZWA, FIRMA, GRUPA, JEDNOSTKA, NRJEDNOSTKI, AKTYWNY) "
                    "VALUES (:k, 'Oddział Kardiologiczny', 1, 'O', '01', '4100', 'T')"),
                {kOddzialKardiologii});
        for (const auto& [klucz, pesel] :
             {std::pair{kZarejestrowany, "85061512345"}, std::pair{kInnyPacjent, "90010154321"}})
            db.Exec(QStringLiteral(
                        "INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, PESEL) VALUES (:k, 'Pacjentowska', "
                        "'Barbara', :p)"),
                    {klucz, QString::fromLatin1(pesel)});
    }

    void SetUp() override {
        P1UslugaTest::SetUp();
        if (HasFatalFailure())
            return;
        OdNowa();
    }

    void TearDown() override {
        dialog.reset();
        obj.reset();
        P1UslugaTest::TearDown();
    }

    // No referral registered yet, the admission room without a current patient.
    void OdNowa() {
        dialog.reset();
        for (const char* t : {"DELETE FROM Skierowania_P1", "DELETE FROM Zlecenia WHERE TYP = 'T'",
                              "DELETE FROM Pobyty WHERE RODZAJ = 'P'"})
            Db().Exec(QString::fromLatin1(t));
        Uzyj(Pacjent());
        obj = ObiektIzby(*module, kIzba, kLekarz);
        interakcja.Script().Clear();
    }

    // The document the platform gives for a download: a specialist referral of that patient.
    void Uzyj(const std::unique_ptr<KvnDataSet>& pacjent) {
        auto zlecenie = Zlecenie();
        auto rozpoznania = Rozpoznania();
        p1->SetDokument(Dokument(Rodzaj::Specjalistyka, *zlecenie, *pacjent, rozpoznania.get()));
    }

    TDlgPobranieSkierowaniaZP1& Dialog() {
        dialog = std::make_unique<TDlgPobranieSkierowaniaZP1>();
        dialog->ParamObject = obj.get();
        dialog->Install();
        return *dialog;
    }

    // A download by access key, answered "yes", read without errors.
    TDlgPobranieSkierowaniaZP1& Pobrane() {
        TDlgPobranieSkierowaniaZP1& d = Dialog();
        d.KluczDostepu->setText(QStringLiteral("KLUCZ-9"));
        interakcja.Script().AnswerNext(true);
        d.Pobierz();
        EXPECT_TRUE(d.FOdczytano) << interakcja.Script().Messages().join(u'|').toStdString();
        interakcja.Script().Clear();
        return d;
    }

    void Decyzja(TDlgPobranieSkierowaniaZP1& d, bool przyjecie, const QString& komentarz = kDlugiKomentarz) {
        d.Komentarz->setPlainText(komentarz);
        d.DlaJednostki->setCurrentIndex(d.DlaJednostki->findText(QStringLiteral("Oddział Kardiologiczny")));
        for (int i = 0; i < 3; ++i)
            interakcja.Script().AnswerNext(true);
        if (przyjecie)
            d.Przyjecie();
        else
            d.Odmowa();
    }

    QString Zlecenia() {
        return Db()
            .Select(QStringLiteral("SELECT LIST(P1_KLUCZ || '/' || P1_RODZAJ || '/' || STAN || '/' || "
                                   "COALESCE(P1_STATUS, '-') || '/' || "
                                   "TRIM(IIF(WYK_DATA IS NULL, '-', 'data')) || '/' || "
                                   "DOK_UBEZP_TYP_INSTYTUCJI, ' ') FROM Zlecenia "
                                   "WHERE TYP = 'T'"))
            .toString();
    }

    QString Historia() {
        return Db()
            .Select(QStringLiteral("SELECT LIST(OPERACJA || '/' || STATUS, ' ') FROM Skierowania_P1"))
            .toString();
    }

    int Wyslane(const QString& operacja) { return int(p1->Operations().count(operacja)); }

    KvnInteractionScope interakcja;
    std::unique_ptr<TobjSzpitala> obj;
    std::unique_ptr<TDlgPobranieSkierowaniaZP1> dialog;
};

TEST_F(PobranieSkierowaniaTest, WithoutACodeThePinAndPeselGoJoinedAsTheCode) {
    TDlgPobranieSkierowaniaZP1& d = Dialog();
    const struct {
        const char *kod, *pin, *pesel, *wyslany;
    } cases[] = {{"", "1234", "85061512345", "123485061512345"},
                 {"7788", "1234", "85061512345", "7788"},
                 {"", "1234", "", ""}};
    for (const auto& c : cases) {
        d.KodDostepu->setText(QString::fromLatin1(c.kod));
        d.PIN->setText(QString::fromLatin1(c.pin));
        d.Pesel->setText(QString::fromLatin1(c.pesel));
        EXPECT_EQ(d.KodDoWyslania(), QString::fromLatin1(c.wyslany)) << c.kod << "/" << c.pesel;
    }
    d.KodDostepu->clear();
    d.Pesel->setText(QStringLiteral("85061512345"));
    interakcja.Script().AnswerNext(true);
    d.Pobierz();
    ASSERT_TRUE(d.FOdczytano);
    const XmlDocument zadanie = XmlDocument::Parse(p1->Requests().value(0));
    EXPECT_EQ(zadanie.XPathString(QStringLiteral("string(//*[local-name()='kodSkierowania'])")),
              QStringLiteral("123485061512345"));
    EXPECT_EQ(d.FPacjent, kZarejestrowany) << "found by the referral's PESEL";
    EXPECT_EQ(d.FLekarz, kLekarz) << "by the licence number";
    EXPECT_EQ(d.FFirma, kFirma) << "by REGON";
}

TEST_F(PobranieSkierowaniaTest, TheDecisionWritesTheOrderItsStatusAndItsHistory) {
    const struct {
        const char* opis;
        bool przyjecie;
        bool oddzialNFZ;
        const char* zlecenie;
        const char* historia;
        const char* operacja;
    } cases[] = {
        {"acceptance", true, true, "KLUCZ-1/P1_RL/O/U_REALIZATORA/-/N", "POB/U_REALIZATORA",
         "przyjecieDoRealizacjiSkierowania"},
        {"refusal", false, true, "KLUCZ-1/P1_OD/R/WYSTAWIONE/data/N", "ODM/WYSTAWIONE",
         "odmowaPrzyjeciaDoRealizacjiSkierowania"},
        {"acceptance without an NFZ branch", true, false, "KLUCZ-1/P1_RL/O/U_REALIZATORA/-/P",
         "POB/U_REALIZATORA", "przyjecieDoRealizacjiSkierowania"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opis);
        OdNowa();
        const int wyslane = Wyslane(QString::fromLatin1(c.operacja));
        if (!c.oddzialNFZ)
            Uzyj(Pacjent({{QStringLiteral("KASACHORYCH"), QString()}}));
        TDlgPobranieSkierowaniaZP1& d = Pobrane();
        Decyzja(d, c.przyjecie);
        EXPECT_EQ(d.result(), int(QDialog::Accepted));
        EXPECT_EQ(Zlecenia(), QString::fromLatin1(c.zlecenie));
        EXPECT_EQ(Historia(), QString::fromLatin1(c.historia));
        EXPECT_EQ(Wyslane(QString::fromLatin1(c.operacja)), wyslane + 1)
            << p1->Operations().join(u' ').toStdString();
        EXPECT_EQ(
            Db().Count(QStringLiteral("SELECT COUNT(*) FROM Pobyty WHERE RODZAJ = 'P' AND PACJENT = :p"),
                       {kZarejestrowany}),
            1);
    }
}

TEST_F(PobranieSkierowaniaTest, AnotherCurrentPatientStopsBothDecisions) {
    obj->SetPacjent(kInnyPacjent);
    TDlgPobranieSkierowaniaZP1& d = Pobrane();
    for (const bool przyjecie : {true, false}) {
        try {
            Decyzja(d, przyjecie);
            ADD_FAILURE() << "decided for another patient";
        } catch (const EKvnError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Bieżący pacjent nie jest pacjentem ze skierowania"));
        }
    }
    EXPECT_EQ(Zlecenia(), QString());
    EXPECT_EQ(Wyslane(QStringLiteral("przyjecieDoRealizacjiSkierowania")), 0);
}

TEST_F(PobranieSkierowaniaTest, AShortCommentOfFiveCharactersAsksAndSixDoNot) {
    const struct {
        const char* komentarz;
        bool pyta;
    } cases[] = {{"abcde", true}, {"  ab\n de ", true}, {"abcdef", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.komentarz);
        OdNowa();
        TDlgPobranieSkierowaniaZP1& d = Pobrane();
        Decyzja(d, true, QString::fromLatin1(c.komentarz));
        EXPECT_EQ(interakcja.Script().Questions().contains(
                      QStringLiteral("Brak/krótki komentarz\n\rCzy tak ma zostać ?")),
                  c.pyta);
    }
}

TEST_F(PobranieSkierowaniaTest, AnErrorAnswerLeavesNoRows) {
    TDlgPobranieSkierowaniaZP1& d = Pobrane();
    p1->SetTryb(FakeP1Service::Tryb::BladWyniku);
    Decyzja(d, true);
    EXPECT_TRUE(interakcja.Script().Messages().value(0).startsWith(
        QStringLiteral("Wystąpiły błędy przy wysyłaniu do P1")))
        << interakcja.Script().Messages().join(u'|').toStdString();
    EXPECT_EQ(Zlecenia(), QString());
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Pobyty WHERE RODZAJ = 'P'")), 0);
    EXPECT_TRUE(d.FOdczytano) << "the dialog stays read";
}

TEST_F(PobranieSkierowaniaTest, AFailedLocalWriteAfterP1AnsweredIsCompletedWithoutASecondCall) {
    TDlgPobranieSkierowaniaZP1& d = Pobrane();
    // The history refuses its rows while the test's switch is on: a write that fails after P1 answered.
    Db().Exec(QStringLiteral("CREATE SEQUENCE KVN_TEST_BLOKADA"));
    Db().Exec(QStringLiteral("CREATE EXCEPTION KVN_TEST_HISTORIA 'historia niedostepna'"));
    Db().Exec(QStringLiteral("CREATE TRIGGER KVN_TEST_HISTORIA_BI FOR SKIEROWANIA_P1 BEFORE INSERT AS BEGIN "
                             "IF (GEN_ID(KVN_TEST_BLOKADA, 0) = 0) THEN EXCEPTION KVN_TEST_HISTORIA; END"));
    const auto bezWyzwalacza = qScopeGuard([this] {
        Db().Exec(QStringLiteral("DROP TRIGGER KVN_TEST_HISTORIA_BI"));
        Db().Exec(QStringLiteral("DROP EXCEPTION KVN_TEST_HISTORIA"));
        Db().Exec(QStringLiteral("DROP SEQUENCE KVN_TEST_BLOKADA"));
    });
    try {
        Decyzja(d, true);
        ADD_FAILURE() << "the history row was written";
    } catch (const EKvnError& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Platforma P1 przyjęła decyzję")))
            << e.Message().toStdString();
    }
    EXPECT_EQ(Zlecenia(), QStringLiteral("KLUCZ-1/P1_RL/O/-/-/N")) << "recorded, not yet confirmed";
    EXPECT_EQ(d.FPotwierdzoneP1, QStringLiteral("T"));
    Db().Exec(QStringLiteral("ALTER SEQUENCE KVN_TEST_BLOKADA RESTART WITH 1"));
    Decyzja(d, true);
    EXPECT_EQ(Zlecenia(), QStringLiteral("KLUCZ-1/P1_RL/O/U_REALIZATORA/-/N"));
    EXPECT_EQ(Historia(), QStringLiteral("POB/U_REALIZATORA"));
    EXPECT_EQ(Wyslane(QStringLiteral("przyjecieDoRealizacjiSkierowania")), 1);
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Pobyty WHERE RODZAJ = 'P'")), 1) << "one stay";
}

TEST_F(PobranieSkierowaniaTest, AnAcceptedReferralIsNotDownloadedAgainARefusedOneIs) {
    for (const bool przyjecie : {true, false}) {
        SCOPED_TRACE(przyjecie);
        OdNowa();
        Decyzja(Pobrane(), przyjecie);
        TDlgPobranieSkierowaniaZP1& d = Dialog();
        d.KluczDostepu->setText(QStringLiteral("KLUCZ-9"));
        interakcja.Script().AnswerNext(true);
        try {
            d.Pobierz();
            EXPECT_FALSE(przyjecie) << "downloaded again";
            EXPECT_TRUE(d.FOdczytano);
        } catch (const EKvnError& e) {
            EXPECT_TRUE(przyjecie);
            EXPECT_EQ(e.Message(), QStringLiteral("Wskazane skierowanie jest już zarejestrowane w systemie"));
        }
    }
}

TEST_F(PobranieSkierowaniaTest, TheStylesheetOfADocumentGoesOnlyIntoThePrivateFolderOfTheView) {
    Db().Exec(QStringLiteral("UPDATE SYSTEMU_DANE SET P1_TRANSFORMATA = '<xsl:stylesheet/>'"));
    QStringList otwarte;
    KvnShell::Install([&otwarte](const QString& path, const QString&) {
        otwarte << path;
        return true;
    });
    const auto bezOtwierania = qScopeGuard([] { KvnShell::Install({}); });
    TDlgPobranieSkierowaniaZP1& d = Pobrane();
    d.dmE_skierowania()->DokumentSkierowania =
        "<?xml version=\"1.0\"?><?xml-stylesheet type=\"text/xsl\" href=\"../../x.xsl\"?><ClinicalDocument/>";
    d.PokazSkierowanie();
    ASSERT_EQ(otwarte.size(), 1);
    const QDir folder = QFileInfo(otwarte.first()).dir();
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("x.xsl"))));
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("../../x.xsl"))));
}

TEST_F(PobranieSkierowaniaTest, AnUnknownPatientIsCreatedFromTheReferralAndThenMatched) {
    Uzyj(Pacjent({{QStringLiteral("PESEL"), QStringLiteral("99010112345")},
                  {QStringLiteral("NAZWISKO"), QStringLiteral("Nowakowska")},
                  {QStringLiteral("MSZKODTERYT"), QStringLiteral("1465011")}}));
    TDlgPobranieSkierowaniaZP1& d = Pobrane();
    EXPECT_EQ(d.FPacjent, 0);
    EXPECT_EQ(d.Pola.value(QStringLiteral("PacjentWSystemie"))->text(),
              QStringLiteral("Nie odnaleziono pacjenta w systemie"));
    d.KvnTestForm();
    EXPECT_TRUE(d.actPacNowy->isEnabled());
    EXPECT_TRUE(d.actPacSzukaj->isEnabled());
    interakcja.Script().AnswerNext(true);
    d.UtworzPacjenta();
    ASSERT_GT(d.FPacjent, 0);
    EXPECT_EQ(Db().Select(QStringLiteral(
                              "SELECT NAZWISKO || '/' || PESEL || '/' || COALESCE(KASACHORYCH, '-') FROM "
                              "Pacjenci WHERE KLUCZ = :k"),
                          {d.FPacjent})
                  .toString(),
              QStringLiteral("Nowakowska/99010112345/07"));
    d.KvnTestForm();
    EXPECT_FALSE(d.actPacNowy->isEnabled()) << "a matched patient is not made twice";
    EXPECT_TRUE(d.GetFormState(QStringLiteral("ZGODNOSCDANYCHPACJENTA")));
    Db().Exec(QStringLiteral("DELETE FROM Pacjenci WHERE KLUCZ = :k"), {d.FPacjent});
}

TEST_F(PobranieSkierowaniaTest, TheMatchedDoctorAndFirmOpenInTheirCards) {
    for (const char* prawo : {"OSOBY", "FIRMY"})
        Db().Exec(
            QStringLiteral("UPDATE OR INSERT INTO Prawa_uzytkownikow (OSOBA, KTO, RODZAJ, ZAKLADKA, DOTYCZY, "
                           "PRAWO, WARTOSC) VALUES (:o, 'O', 'F', 'KARTOTEKI', 0, :p, 'SEEK') "
                           "MATCHING (OSOBA, KTO, RODZAJ, ZAKLADKA, DOTYCZY, PRAWO)"),
            {kLekarz, QString::fromLatin1(prawo)});
    const auto bezPraw = qScopeGuard([this] {
        Db().Exec(
            QStringLiteral("DELETE FROM Prawa_uzytkownikow WHERE OSOBA = :o AND ZAKLADKA = 'KARTOTEKI'"),
            {kLekarz});
    });
    TDlgPobranieSkierowaniaZP1& d = Pobrane();
    d.KvnTestForm();
    ASSERT_TRUE(d.actLekPokaz->isEnabled());
    ASSERT_TRUE(d.actFrmPokaz->isEnabled());
    EXPECT_FALSE(d.actLekSzukaj->isEnabled()) << "a matched doctor is not searched for";
    KvnModalScope modal;
    QStringList karty;
    for (int i = 0; i < 2; ++i)
        modal.Next([&karty](QWidget& w) {
            karty << QString::fromLatin1(w.metaObject()->className());
            return true;
        });
    d.KartaLekarza();
    d.KartaFirmy();
    EXPECT_EQ(karty, (QStringList{QStringLiteral("TfrmOsoby"), QStringLiteral("TfrmFirmy")}));
    EXPECT_EQ(d.Pola.value(QStringLiteral("LekarzWSystemie"))->text(), QStringLiteral("Kowalski Jan"));
}

TEST_F(PobranieSkierowaniaTest, ANewPatientGetsTheFoundGuardianAndItsCardMatchesAgain) {
    Uzyj(Pacjent({{QStringLiteral("PESEL"), QStringLiteral("98020212345")},
                  {QStringLiteral("NAZWISKO"), QStringLiteral("Małolatowa")},
                  {QStringLiteral("MSZKODTERYT"), QStringLiteral("1465011")}}));
    TDlgPobranieSkierowaniaZP1& d = Pobrane();
    interakcja.Script().AnswerNext(true);
    d.UtworzPacjenta();
    ASSERT_GT(d.FPacjent, 0);
    const int pacjent = d.FPacjent;
    const auto sprzatanie =
        qScopeGuard([&] { Db().Exec(QStringLiteral("DELETE FROM Pacjenci WHERE KLUCZ = :k"), {pacjent}); });
    EXPECT_EQ(d.dmPacjenci()->KluczPacjenta(), pacjent)
        << "the dialog's patient module holds the new patient";
    EXPECT_TRUE(
        d.Pola.value(QStringLiteral("PacjentWSystemie"))->text().startsWith(QStringLiteral("Małolatowa")));
    d.KvnTestForm();
    EXPECT_FALSE(d.actOpPodlacz->isEnabled()) << "no guardian yet";
    d.FOpiekun = kOpiekunPesel; // as found in the register
    d.KvnTestForm();
    ASSERT_TRUE(d.actOpPodlacz->isEnabled());
    interakcja.Script().AnswerNext(true);
    d.PrzypiszOpiekuna();
    EXPECT_EQ(Db().Select(QStringLiteral("SELECT UBEZPIECZENIE || '/' || UBEZPIECZYCIEL FROM Pacjenci "
                                         "WHERE KLUCZ = :k"),
                          {pacjent})
                  .toString(),
              QStringLiteral("B/%1").arg(kOpiekunPesel));
    d.KvnTestForm();
    EXPECT_FALSE(d.actOpPodlacz->isEnabled()) << "the insuring person is set";
    ASSERT_TRUE(d.actPacPokaz->isEnabled());

    // The card shows the dialog's own patient; what it changed is matched again when it closes.
    Db().Exec(
        QStringLiteral("UPDATE OR INSERT INTO Prawa_uzytkownikow (OSOBA, KTO, RODZAJ, ZAKLADKA, DOTYCZY, "
                       "PRAWO, WARTOSC) VALUES (:o, 'O', 'F', 'MEDYCYNA', 0, 'PACJENCI', 'EDIT') "
                       "MATCHING (OSOBA, KTO, RODZAJ, ZAKLADKA, DOTYCZY, PRAWO)"),
        {kLekarz});
    const auto bezPraw = qScopeGuard([this] {
        Db().Exec(QStringLiteral("DELETE FROM Prawa_uzytkownikow WHERE OSOBA = :o AND ZAKLADKA = 'MEDYCYNA'"),
                  {kLekarz});
    });
    KvnModalScope modal;
    int naKarcie = 0;
    QString klasa;
    modal.Next([&](QWidget& w) {
        klasa = QString::fromLatin1(w.metaObject()->className());
        naKarcie = d.dmPacjenci()->KluczPacjenta();
        Db().Exec(QStringLiteral("UPDATE Pacjenci SET UBEZPIECZYCIEL = NULL WHERE KLUCZ = :k"), {pacjent});
        return true;
    });
    d.KartaPacjenta();
    EXPECT_EQ(klasa, QStringLiteral("TfrmPacjenci"));
    EXPECT_EQ(naKarcie, pacjent);
    EXPECT_EQ(d.FOpiekun, -1) << "the card removed the insuring person: no guardian is left";
    d.KvnTestForm();
    EXPECT_FALSE(d.GetFormState(QStringLiteral("JESTUBEZPIECZYCIEL")));
}

TEST_F(PobranieSkierowaniaTest, AnUnknownDoctorAndFirmAreMadeInTheirRegistersWithTheUnitOnce) {
    TDlgPobranieSkierowaniaZP1& d = Pobrane();
    // The register keeps one firm to a REGON: the own firm gives its numbers up for the test.
    Db().Exec(QStringLiteral("UPDATE Firmy SET REGON = NULL, REGON14 = NULL WHERE KLUCZ = 1"));
    const auto sprzatanie = qScopeGuard([this] {
        Db().Exec(QStringLiteral(
            "UPDATE Firmy SET REGON = '012345678', REGON14 = '01234567800012' WHERE KLUCZ = 1"));
        Db().Exec(QStringLiteral("DELETE FROM ZAKLADY_FIRM"));
        Db().Exec(QStringLiteral("DELETE FROM Osoby WHERE KLUCZ > 600"));
        Db().Exec(QStringLiteral("DELETE FROM Firmy WHERE KLUCZ > 1"));
    });
    // As if the register held neither: the referral's doctor and firm are made from it.
    d.FLekarz = d.FFirma = d.FZaklad = 0;
    d.KvnTestForm();
    ASSERT_TRUE(d.actLekUtworz->isEnabled());
    interakcja.Script().AnswerNext(true);
    d.UtworzLekarza();
    ASSERT_GT(d.FLekarz, 0);
    ASSERT_NE(d.FLekarz, kLekarz);
    EXPECT_EQ(Db().Select(QStringLiteral("SELECT NAZWISKO || '/' || IMIE || '/' || GRUPA || '/' || SYMBOL || "
                                         "'/' || COALESCE(SPEC1, '-') FROM Osoby WHERE KLUCZ = :k"),
                          {d.FLekarz})
                  .toString(),
              QStringLiteral("Kowalski/Jan/L/1234567/07"));
    EXPECT_EQ(d.dmOsoby()->KluczOsoby(), d.FLekarz);
    EXPECT_EQ(d.Pola.value(QStringLiteral("LekarzWSystemie"))->text(), QStringLiteral("Kowalski Jan"));

    interakcja.Script().AnswerNext(true);
    d.UtworzFirme();
    ASSERT_GT(d.FFirma, 1);
    EXPECT_EQ(Db().Select(QStringLiteral("SELECT NAZWA || '/' || REGON14 || '/' || TYP_SWD FROM Firmy "
                                         "WHERE KLUCZ = :k"),
                          {d.FFirma})
                  .toString(),
              d.Pola.value(QStringLiteral("Firma"))->text() + QStringLiteral("/01234567800012/PL"));
    const QString jednostki = QStringLiteral("SELECT LIST(TRIM(KOD_VII) || '/' || TRIM(KOD_VIII), ' ') FROM "
                                             "ZAKLADY_FIRM WHERE FIRMA = :f");
    EXPECT_EQ(Db().Select(jednostki, {d.FFirma}).toString(), QStringLiteral("021/0000"));
    d.KvnTestForm();
    EXPECT_FALSE(d.actFrmUtworz->isEnabled()) << "a firm is not made twice";

    // A firm chosen without its REGON takes the referral's, and the unit already there is not
    // appended again.
    const int firma = d.FFirma;
    Db().Exec(QStringLiteral("UPDATE Firmy SET REGON = NULL, REGON14 = NULL WHERE KLUCZ = :k"), {firma});
    d.FFirma = 0;
    KvnModalScope modal;
    modal.Next([firma](QWidget& w) {
        auto& szukaj = dynamic_cast<TskFirmy&>(w);
        szukaj.eNazwa->setText(QStringLiteral("Poradnia"));
        szukaj.eNazwa->SendToDataOpenObject();
        szukaj.SeekObject = szukaj.eNazwa;
        szukaj.Seek(false);
        EXPECT_TRUE(szukaj.dmFirmy()->Firmy()->Locate(QStringLiteral("KLUCZ"), firma));
        szukaj.actPobierz->Execute();
        return true;
    });
    interakcja.Script().AnswerNext(true);
    d.SzukajFirmyWRejestrze();
    EXPECT_EQ(d.FFirma, firma);
    EXPECT_EQ(Db().Select(QStringLiteral("SELECT REGON14 FROM Firmy WHERE KLUCZ = :k"), {firma}).toString(),
              QStringLiteral("01234567800012"));
    EXPECT_EQ(Db().Select(jednostki, {firma}).toString(), QStringLiteral("021/0000"));
}
