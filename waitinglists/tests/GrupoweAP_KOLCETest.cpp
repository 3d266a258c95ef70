#include "waitinglists/wAP_KOLCE.h"

#include "admission/tests/ObiektIzby.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "hospital/stay/oSzpitala.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include "testsupport/Pesel.h"
#include "testsupport/StepError.h"
#include "testsupport/db/SessionTestBed.h"
#include "testsupport/net/FakeNfzBroker.h"
#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnDate.h"
#include "ui/controls/KvnRadioGroup.h"

#include <QCheckBox>
#include <QPointer>
#include <gtest/gtest.h>

// Group sending of the admission room's waiting entries to the fake AP-KOLCE on 127.0.0.1.

namespace {

constexpr int kIzba = 9601;
constexpr int kOddzial = 9602;
constexpr int kProcedura = 9603;
constexpr int kBezKodu = 9604;

const QDateTime kTeraz(QDate(2026, 3, 10), QTime(10, 0));

class GrupoweAP_KOLCETest : public SysdbaSessionTest {
protected:
    GrupoweAP_KOLCETest() : SysdbaSessionTest(TestProgram::Bound) {}

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        for (const char* t : {"AP_KOLCE", "Zlecenia", "Zaklady", "Firmy", "Procedury", "Pacjenci"})
            Db().Exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        Db().Exec("INSERT INTO Firmy (KLUCZ, KOD_SWIADCZ) VALUES (1, '123456789')");
        Db().Exec("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, AKTYWNY) VALUES (:k, 'Izba', 'I', 'T')",
                  {kIzba});
        Db().Exec(
            "INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, AKTYWNY, KOD_ODDZ_NFZ) VALUES (:k, 'Ortopedia', 'O', "
            "'T', '001')",
            {kOddzial});
        Db().Exec("INSERT INTO Procedury (KLUCZ, NAZWA, KODBADANIANFZ) VALUES (:k, 'Endoproteza', 'ENDO-1')",
                  {kProcedura});
        Db().Exec("INSERT INTO Procedury (KLUCZ, NAZWA) VALUES (:k, 'Bez kodu')", {kBezKodu});
        program->UserKey = 7;
        program->IniFile.ReadFromString(broker.SettingsText() + QStringLiteral("[KOLCE]\nWARSZAWA=1465011\n"),
                                        aplmClear);
        program->Variables.WriteAsString(QStringLiteral("Domyslne"), QStringLiteral("KCh"),
                                         QStringLiteral("07"));
        program->Variables.WriteAsString(QStringLiteral("Firma"), QStringLiteral("Klucz"),
                                         QStringLiteral("1"));
        program->eWUS_usr = QStringLiteral("jkowalski");
        program->eWUS_psw = QStringLiteral("tajne");
        obj = ObiektIzby(*module, kIzba, 7);
        obj->SetRodzajObiektu(QStringLiteral("S"));
        OpenForm(okno, {.ParamObject = obj.get()});
    }

    void TearDown() override {
        delete okno.data();
        obj.reset();
        SysdbaSessionTest::TearDown();
    }

    int Pacjent() {
        const int k = ++m_klucze;
        Db().Exec(QStringLiteral(
                      "INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, PESEL, PLEC, ADRKODPOCZTOWY, "
                      "ADRMIEJSCOWOSC, ADRULICA, ADRDOM, W_AP_KOLCE) VALUES (:k, 'Żółkiewska', 'Łucja', :p, "
                      "'K', '00-950', 'Warszawa', 'Długa', '1', 'T')"),
                  {k, KvnTestPesel::Pesel(QDate(1960, 4, 12), 500 + 2 * (k % 200))});
        return k;
    }

    // A waiting entry on the AP-KOLCE list planned for 2 March; `zmiany` an SQL SET list.
    int Wpis(const QString& zmiany = {}, int pacjent = 0) {
        const int k = ++m_klucze;
        Db().Exec("INSERT INTO Zlecenia (KLUCZ, TYP, PODTYP, PACJENT, ZLC_ZAKLAD, WYK_ZAKLAD, DATA, "
                  "NA_KIEDY, STAN, "
                  "W_KOLEJCE, NR_KOLEJKI, PRZYPADEK, PODSTAWA, PROCEDURA, CHOROBA, OPEROWANA_STRONA, "
                  "DOK_UBEZP_TYP_INSTYTUCJI, DOK_UBEZP_ODDZIAL_NFZ) VALUES (:k, 'C', 0, :p, :z, :i, "
                  "'2026-01-15 10:00:00', '2026-03-02 00:00:00', 'D', 'K', :nr, '1', 'X', :pr, 'M16', 'P', "
                  "'N', '07')",
                  {k, pacjent > 0 ? pacjent : Pacjent(), kOddzial, kIzba, k, kProcedura});
        if (!zmiany.isEmpty())
            Db().Exec(QStringLiteral("UPDATE Zlecenia SET %1 WHERE KLUCZ = :k").arg(zmiany), {k});
        return k;
    }

    QString Kolumna(const QString& c, int k) {
        return Db()
            .Select(QStringLiteral("SELECT %1 FROM Zlecenia WHERE KLUCZ = :k").arg(c), {k})
            .toString()
            .trimmed();
    }

    void Zakres(int z, const QDate& od = QDate(2026, 3, 1), const QDate& doDnia = QDate(2026, 3, 9)) {
        okno->Zakres->SetItemIndex(z);
        okno->Data_od->setDate(od);
        okno->Data_do->setDate(doDnia);
        okno->KvnTestForm();
    }

    QString Uruchom() {
        return StepError([this] {
            okno->Sprawdz();
            okno->Wykonaj();
        });
    }

    FakeNfzBroker broker;
    KvnInteractionScope interakcja;
    KvnClockScope zegar{kTeraz};
    std::unique_ptr<TobjSzpitala> obj;
    QPointer<TwrkAP_KOLCE> okno;
    static inline int m_klucze = 96000;
};

TEST_F(GrupoweAP_KOLCETest, NonAppearancesAreRemovedOnlyForPastDays) {
    const int a = Wpis(QStringLiteral("W_AP_KOLCE = 'D', ID_KOLCE = 'KOLCE-1'"));
    const int b = Wpis(QStringLiteral("W_AP_KOLCE = 'D', ID_KOLCE = 'KOLCE-2'"));
    const int nigdy = Wpis(); // never reported: not selected
    Zakres(TwrkAP_KOLCE::zNiewykonane, QDate(2026, 3, 1), kTeraz.date());
    EXPECT_EQ(Uruchom(), QStringLiteral("Wizyty nie wykonane w przyszłości ?"));
    EXPECT_EQ(broker.Count(QStringLiteral("login")), 0);
    Zakres(TwrkAP_KOLCE::zNiewykonane, QDate(2026, 3, 1), kTeraz.date().addDays(-1));
    EXPECT_EQ(Uruchom(), QString());
    for (int k : {a, b})
        EXPECT_EQ(
            Kolumna(QStringLiteral("STAN || '/' || PRZYCZYNA_REZYGNACJI || '/' || CAST(WYK_DATA AS DATE)"),
                    k),
            u"R/8/2026-03-02")
            << k;
    EXPECT_EQ(Kolumna(QStringLiteral("STAN"), nigdy), u"D");
    EXPECT_EQ(okno->Licznik(), 2);
    ASSERT_EQ(okno->LinieUwag().size(), 2);
    EXPECT_TRUE(okno->LinieUwag().first().startsWith(QStringLiteral("WYSŁANO -> Żółkiewska Łucja (")))
        << okno->LinieUwag().first().toStdString();
    EXPECT_TRUE(okno->LinieUwag().first().endsWith(QStringLiteral("), Ortopedia, 02-03-2026")))
        << okno->LinieUwag().first().toStdString();
}

TEST_F(GrupoweAP_KOLCETest, ExecutionsSkipWhatTheServiceKnowsAndErrorsGetTheirLine) {
    const QString wykonane =
        QStringLiteral("STAN = 'W', WYK_DATA = '2026-03-05 09:00:00', W_AP_KOLCE = '%1', "
                       "ID_KOLCE = 'KOLCE-%2'");
    const int zgloszony = Wpis(wykonane.arg(QStringLiteral("D")).arg(1));
    Wpis(wykonane.arg(QStringLiteral("W")).arg(2)); // already reported as done
    const int bezKodu =
        Wpis(wykonane.arg(QStringLiteral("D")).arg(3) + QStringLiteral(", PROCEDURA = %1").arg(kBezKodu));
    Wpis(wykonane.arg(QStringLiteral("D")).arg(4) + QStringLiteral(", ANULOWANO = 'T'"));
    Zakres(TwrkAP_KOLCE::zWykonane);
    EXPECT_EQ(Uruchom(), QString());
    EXPECT_EQ(okno->Licznik(), 2);
    EXPECT_EQ(Kolumna(QStringLiteral("W_AP_KOLCE"), zgloszony), u"W");
    EXPECT_EQ(Kolumna(QStringLiteral("W_AP_KOLCE"), bezKodu), u"D");
    const QStringList linie = okno->LinieUwag();
    ASSERT_EQ(linie.size(), 2);
    EXPECT_TRUE(linie[0].startsWith(QStringLiteral("WYSŁANO -> ")));
    EXPECT_TRUE(linie[0].endsWith(QStringLiteral(", 05-03-2026"))) << linie[0].toStdString();
    EXPECT_TRUE(linie[1].startsWith(QStringLiteral("BŁĄD ----> ")));
    EXPECT_TRUE(linie[1].endsWith(QStringLiteral(" ---> Brak kodu badania NFZ dla procedury")))
        << linie[1].toStdString();

    // Only errors: the counter counts every order, the log stays empty without one.
    Db().Exec("UPDATE Zlecenia SET W_AP_KOLCE = 'D' WHERE KLUCZ = :k", {zgloszony});
    Db().Exec("UPDATE Zlecenia SET PROCEDURA = :p WHERE KLUCZ = :k", {kProcedura, bezKodu});
    okno->TylkoBledy->setChecked(true);
    okno->SetLicznik(0);
    EXPECT_EQ(Uruchom(), QString());
    EXPECT_EQ(okno->Licznik(), 2);
    EXPECT_EQ(okno->LinieUwag().size(), 2) << "the earlier run's lines only";

    // Nothing left to send.
    EXPECT_EQ(Uruchom(), QStringLiteral("Brak danych"));
}

TEST_F(GrupoweAP_KOLCETest, DateChangesPickUpTheCopyOfAReportedEntry) {
    const int stary = Wpis(QStringLiteral("STAN = 'T', W_AP_KOLCE = 'D', ID_KOLCE = 'KOLCE-9'"));
    const int pacjent = Db().Select("SELECT PACJENT FROM Zlecenia WHERE KLUCZ = :k", {stary}).toInt();
    const int kopia = Wpis(QStringLiteral("PRZENIESIENIE = %1, DATA = '2026-03-04 12:00:00', "
                                          "NA_KIEDY = '2026-03-20 00:00:00'")
                               .arg(stary),
                           pacjent);
    Wpis(QStringLiteral("PRZENIESIENIE = %1, DATA = '2026-03-04 12:00:00', DOK_UBEZP_TYP_INSTYTUCJI = 'P'")
             .arg(stary));
    Zakres(TwrkAP_KOLCE::zZmianyTerminu);
    EXPECT_EQ(Uruchom(), QString());
    EXPECT_EQ(okno->Licznik(), 1);
    EXPECT_EQ(Kolumna(QStringLiteral("W_AP_KOLCE"), kopia), u"D");
    // Bookings need a procedure with its NFZ code.
    Zakres(TwrkAP_KOLCE::zRezerwacje);
    EXPECT_EQ(Uruchom(), QStringLiteral("Brak domyślnej procedury lub kodu NFZ dla procedury"));
    okno->UstawProcedure(kBezKodu);
    EXPECT_EQ(Uruchom(), QStringLiteral("Brak domyślnej procedury lub kodu NFZ dla procedury"));
}

TEST_F(GrupoweAP_KOLCETest, BookingsGoOnceASeriesADayAndSynchronisationTellsWhatTheServiceHolds) {
    const QString seria = QStringLiteral("KONTYNUACJA = 5000, W_KOLEJCE = 'T'");
    const int pierwszy = Wpis(seria);
    const int pacjent = Db().Select("SELECT PACJENT FROM Zlecenia WHERE KLUCZ = :k", {pierwszy}).toInt();
    const int drugi = Wpis(seria + QStringLiteral(", NA_KIEDY = '2026-03-02 12:00:00'"), pacjent);
    const int zarezerwowany = Wpis(QStringLiteral("W_AP_KOLCE = 'D', ID_KOLCE = 'KOLCE-5'"));
    const int prywatny = Wpis(QStringLiteral("DOK_UBEZP_TYP_INSTYTUCJI = 'P'"));
    const int bezKolejki = Wpis(QStringLiteral("W_KOLEJCE = 'N', NA_KIEDY = '2026-03-04 00:00:00'"));
    Zakres(TwrkAP_KOLCE::zRezerwacje);
    okno->UstawProcedure(kProcedura);
    EXPECT_TRUE(okno->BezKolejek->isVisibleTo(okno));
    EXPECT_EQ(Uruchom(), QString());
    EXPECT_EQ(okno->Licznik(), 1) << "one series, one day: one booking";
    ASSERT_EQ(okno->LinieUwag().size(), 1);
    EXPECT_TRUE(okno->LinieUwag().first().startsWith(QStringLiteral("WYSŁANO -> Żółkiewska Łucja (")));
    EXPECT_TRUE(okno->LinieUwag().first().endsWith(QStringLiteral("), Ortopedia, 02-03-2026")))
        << okno->LinieUwag().first().toStdString();
    EXPECT_EQ(Kolumna(QStringLiteral("W_AP_KOLCE"), pierwszy), u"D");
    for (int k : {drugi, prywatny, bezKolejki})
        EXPECT_EQ(Kolumna(QStringLiteral("COALESCE(W_AP_KOLCE, '')"), k), u"") << k;
    EXPECT_EQ(Kolumna(QStringLiteral("ID_KOLCE"), zarezerwowany), u"KOLCE-5");

    // Patients outside the lists come too, when ticked, but never a private one.
    okno->BezKolejek->setChecked(true);
    okno->SetLicznik(0);
    EXPECT_EQ(Uruchom(), QString());
    EXPECT_EQ(okno->Licznik(), 2);
    EXPECT_EQ(Kolumna(QStringLiteral("W_AP_KOLCE"), bezKolejki), u"D");
    EXPECT_EQ(Kolumna(QStringLiteral("COALESCE(W_AP_KOLCE, '')"), prywatny), u"");
    EXPECT_EQ(Uruchom(), QStringLiteral("Brak danych"));

    // Synchronisation asks for the entries not booked yet: the service holds the first.
    broker.SetKolceAnswer(QStringLiteral("listHarmPac"), QStringLiteral("kolce_listharmpac"));
    broker.SetKolceRow({{QStringLiteral("IDPOZ"), QStringLiteral("KOLCE-77")},
                        {QStringLiteral("STATUS"), QStringLiteral("AKTYWNY")},
                        {QStringLiteral("ZAPIS"), QStringLiteral("2026-01-15T10:00:00")},
                        {QStringLiteral("TERMIN"), QStringLiteral("2026-03-02")},
                        {QStringLiteral("NR"), QStringLiteral("33")},
                        {QStringLiteral("ROZPOZNANIE"), QStringLiteral("M16")}});
    const int trzymany = Wpis();
    const int nieznany = Wpis(QStringLiteral("NA_KIEDY = '2026-03-03 00:00:00'"));
    okno->BezKolejek->setChecked(false);
    Zakres(TwrkAP_KOLCE::zSynchronizacja);
    EXPECT_EQ(okno->actExecute->text(), QStringLiteral("&Pobierz dane z kolejek centralnych"));
    okno->SetLicznik(0);
    EXPECT_EQ(Uruchom(), QString());
    EXPECT_EQ(okno->Licznik(), 2);
    const QStringList linie = okno->LinieUwag().mid(okno->LinieUwag().size() - 2);
    ASSERT_EQ(linie.size(), 2);
    EXPECT_TRUE(linie[0].startsWith(QStringLiteral("POBRANO -> "))) << linie[0].toStdString();
    // The service's position has another planned day: an error line, the entry untouched.
    EXPECT_TRUE(linie[1].startsWith(QStringLiteral("BŁĄD ----> "))) << linie[1].toStdString();
    EXPECT_TRUE(linie[1].endsWith(QStringLiteral(", 03-03-2026 ---> Niezgodność terminów realizacji")))
        << linie[1].toStdString();
    EXPECT_EQ(Kolumna(QStringLiteral("W_AP_KOLCE || '/' || ID_KOLCE"), trzymany), u"D/KOLCE-77");
    EXPECT_EQ(Kolumna(QStringLiteral("COALESCE(W_AP_KOLCE, '')"), nieznany), u"");
    // The service holds nothing of it.
    broker.SetKolceAnswer(QStringLiteral("listHarmPac"), QStringLiteral("kolce_listpac_nodata"));
    EXPECT_EQ(Uruchom(), QString());
    EXPECT_EQ(okno->Licznik(), 3);
    EXPECT_TRUE(okno->LinieUwag().last().startsWith(QStringLiteral("BRAK DANYCH -> ")))
        << okno->LinieUwag().last().toStdString();
    EXPECT_TRUE(okno->LinieUwag().last().endsWith(QStringLiteral(", 03-03-2026")));
    EXPECT_EQ(Kolumna(QStringLiteral("COALESCE(W_AP_KOLCE, '')"), nieznany), u"");
}

} // namespace
