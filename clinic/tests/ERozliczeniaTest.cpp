#include "clinic/gERozliczenia.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/program/KvnSekrety.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/patients/fPacjenci.h"
#include "testsupport/db/SessionTestBed.h"
#include "testsupport/net/FakePortal.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/forms/KvnModal.h"
#include "ui/grid/KvnDBGrid.h"

#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The desk's payments of one patient against the fake portal on 127.0.0.1: a monthly fee and a
// one-off item in the patient's price list, the user allowed to settle.

namespace {

constexpr int kPacjent = 9711;
constexpr int kLekarz = 9712;

QJsonObject Pozycja(const char* dzialanie, double cena, const char* opis) {
    return {{QStringLiteral("KLUCZPACJENTA"), 501},
            {QStringLiteral("KLUCZFIRMY"), 7},
            {QStringLiteral("KLUCZZAKLADU"), 3},
            {QStringLiteral("KLUCZOSOBY"), 12},
            {QStringLiteral("NAZWISKO"), QStringLiteral("Kowalski")},
            {QStringLiteral("IMIE"), QStringLiteral("Jan")},
            {QStringLiteral("Z_NAZWA"), QStringLiteral("Poradnia")},
            {QStringLiteral("DZIALANIE"), QString::fromLatin1(dzialanie)},
            {QStringLiteral("CENA"), cena},
            {QStringLiteral("OPIS"), QString::fromUtf8(opis)},
            {QStringLiteral("Id_cennik"), QStringLiteral("4")},
            {QStringLiteral("Id_cena"), QStringLiteral("41")},
            {QStringLiteral("Nazwa_ceny"), QStringLiteral("Cena podstawowa")}};
}

class ERozliczeniaTest : public SysdbaSessionTest {
protected:
    ERozliczeniaTest() : SysdbaSessionTest(TestProgram::Bound) {}

    // The database refuses a payment row while TEST_ODMOWA_PLATNOSCI holds a row.
    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        database->Exec(QStringLiteral("CREATE TABLE TEST_ODMOWA_PLATNOSCI (X INTEGER)"));
        database->Exec(QStringLiteral("CREATE EXCEPTION TEST_ODMOWA_PLATNOSCI 'Zapis niedostępny'"));
        database->Exec(
            QStringLiteral("CREATE TRIGGER TEST_ODMOWA_PLATNOSCI FOR ERozliczenia BEFORE INSERT AS "
                           "BEGIN IF (EXISTS(SELECT 1 FROM TEST_ODMOWA_PLATNOSCI)) THEN EXCEPTION "
                           "TEST_ODMOWA_PLATNOSCI; END"));
    }

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        for (const char* t : {"DELETE FROM ERozliczenia", "DELETE FROM EROZLICZENIA_ZLECENIA",
                              "DELETE FROM TEST_ODMOWA_PLATNOSCI", "DELETE FROM Prawa_uzytkownikow"})
            Db().Exec(QString::fromLatin1(t));
        Db().Exec(QStringLiteral("UPDATE OR INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE) VALUES (?, 'Nowak', "
                                 "'Anna') MATCHING (KLUCZ)"),
                  {kPacjent});
        Db().Exec(QStringLiteral(
                      "UPDATE OR INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE, SYMBOL) VALUES (?, 'Kowalski', "
                      "'Jan', 'LEK12') MATCHING (KLUCZ)"),
                  {kLekarz});
        Db().Exec(
            QStringLiteral("INSERT INTO Prawa_uzytkownikow (OSOBA, KTO, RODZAJ, ZAKLADKA, DOTYCZY, PRAWO, "
                           "WARTOSC) VALUES (?, 'O', 'F', 'MEDYCYNA', 0, 'EROZLICZANIE', 'YES')"),
            {kLekarz});
        program->UserKey = kLekarz;
        portal.Start();
        ASSERT_TRUE(dir.isValid());
        const QString klucz = dir.filePath(QStringLiteral("klucz"));
        QFile plik(klucz);
        ASSERT_TRUE(plik.open(QIODevice::WriteOnly));
        plik.write(QByteArray(32, '\x22').toHex());
        plik.close();
        program->IniFile.ReadFromString(portal.Ustawienia(klucz), aplmOverWrite);
        program->Variables.ReadFromString(QStringLiteral("[Telemedycyna]\r\nLogin=firma\r\nHaslo=%1\r\n")
                                              .arg(KvnSekrety::Zabezpiecz(QStringLiteral("haslo-firmy"))),
                                          aplmOverWrite);
        program->WPortalu = true;
        portal.Odpowiedz(QStringLiteral("CennikiPacjentaDlaFirmy"), [](const QJsonObject&) {
            return FakePortal::Poprawna(
                {{QStringLiteral("cenniki_pacjenta"),
                  QJsonArray{Pozycja("CF_FRM", 50, "Abonament"), Pozycja("CF_JED", 120.5, "Konsultacja")}}});
        });
        portal.Odpowiedz(QStringLiteral("RabatPacjentaDlaFirmy"), [this](const QJsonObject&) {
            return FakePortal::Poprawna({{QStringLiteral("rabat"), rabat}});
        });
        portal.Odpowiedz(QStringLiteral("AnulowanieZaplatyPacjentaDlaFirmy"),
                         [](const QJsonObject&) { return FakePortal::Poprawna(); });
        pacjenci = std::make_unique<TdmPacjenci>();
        pacjenci->SetKluczPacjenta(kPacjent);
    }

    void TearDown() override {
        dialog.reset();
        pacjenci.reset();
        program->WPortalu = false;
        SysdbaSessionTest::TearDown();
    }

    TdlgERozliczenia& Dialog() {
        dialog = std::make_unique<TdlgERozliczenia>();
        dialog->ParamObject = pacjenci.get();
        dialog->Install();
        return *dialog;
    }

    bool Stan(const char* nazwa) {
        dialog->KvnTestForm();
        return dialog->GetFormState(QString::fromLatin1(nazwa));
    }

    // The item of that action to the basket, a monthly fee over the first ile months.
    void DoKoszyka(const char* dzialanie, int ile = 1) {
        TdlgERozliczenia& d = *dialog;
        ASSERT_TRUE(d.Cenniki()->Locate(QStringLiteral("DZIALANIE"), QString::fromLatin1(dzialanie)));
        d.OkresOd->setCurrentIndex(0);
        d.OkresDo->setCurrentIndex(ile - 1);
        d.DoKoszyka();
    }

    QString Platnosci() {
        return Db()
            .Select(QStringLiteral(
                "SELECT LIST(KLUCZ || '/' || TRIM(DZIALANIE) || '/' || TYP || '/' || SPOSOB || "
                "'/' || CAST(MA AS NUMERIC(10, 2)), ' ') FROM (SELECT * FROM ERozliczenia ORDER BY KLUCZ)"))
            .toString();
    }

    QString Journal() {
        return Db()
            .Select(
                QStringLiteral("SELECT LIST(RODZAJ || STAN, ' ') FROM (SELECT * FROM EROZLICZENIA_ZLECENIA "
                               "ORDER BY KLUCZ)"))
            .toString();
    }

    // The portal registers what it is sent under keys 8801 and on.
    void OdpowiedzZaplaty() {
        portal.Odpowiedz(QStringLiteral("ZlecenieZaplatyPacjentaDlaFirmy"), [](const QJsonObject&) {
            return FakePortal::Poprawna(
                {{QStringLiteral("opis_zaplaty"),
                  QJsonObject{{QStringLiteral("8801"),
                               QJsonObject{{QStringLiteral("dzialanie"), QStringLiteral("CF_FRM")},
                                           {QStringLiteral("symbol"), QStringLiteral("LEK12")},
                                           {QStringLiteral("cena"), 50},
                                           {QStringLiteral("rabat"), 5},
                                           {QStringLiteral("rok"), QStringLiteral("2026")},
                                           {QStringLiteral("miesiac"), QStringLiteral("12")}}},
                              {QStringLiteral("8802"),
                               QJsonObject{{QStringLiteral("dzialanie"), QStringLiteral("CF_JED")},
                                           {QStringLiteral("cena"), 120.5},
                                           {QStringLiteral("rabat"), 0},
                                           {QStringLiteral("rok"), QStringLiteral("2026")},
                                           {QStringLiteral("miesiac"), QStringLiteral("12")},
                                           {QStringLiteral("id_cennik"), QStringLiteral("4")},
                                           {QStringLiteral("id_cena"), QStringLiteral("41")},
                                           {QStringLiteral("nazwa_ceny"), QStringLiteral("Cena")}}}}}});
        });
    }

    FakePortal portal;
    QTemporaryDir dir;
    double rabat = 0;
    KvnInteractionScope interakcja;
    std::unique_ptr<TdmPacjenci> pacjenci;
    std::unique_ptr<TdlgERozliczenia> dialog;
};

TEST_F(ERozliczeniaTest, AMonthlyFeeCoversItsMonthsUnlessOneIsPaidAlready) {
    TdlgERozliczenia& d = Dialog();
    ASSERT_TRUE(d.Rozliczanie());
    ASSERT_EQ(d.Cenniki()->RecordCount(), 2);
    DoKoszyka("CF_FRM", 4);
    ASSERT_EQ(d.Koszyk()->RecordCount(), 1);
    EXPECT_EQ(d.Koszyk()->FieldByName(QStringLiteral("Ilosc")).AsInteger(), 4);
    EXPECT_DOUBLE_EQ(d.Suma(), 200);
    const QJsonArray pozycje = d.ObiektZaplaty().value(QStringLiteral("pozycje_zaplaty")).toArray();
    ASSERT_EQ(pozycje.size(), 4) << "one payment object a month";
    const QDate dzis = KvnClock::Instance().Now().date();
    QDate miesiac(dzis.year(), dzis.month(), 1);
    for (const QJsonValue& p : pozycje) {
        EXPECT_EQ(p[QStringLiteral("rok")].toString(), QString::number(miesiac.year()));
        EXPECT_EQ(p[QStringLiteral("miesiac")].toString(), QString::number(miesiac.month()));
        EXPECT_EQ(p[QStringLiteral("cena")].toDouble(), 50);
        miesiac = miesiac.addMonths(1);
    }
    d.ZKoszyka();
    EXPECT_DOUBLE_EQ(d.Suma(), 0);
    EXPECT_EQ(d.Cenniki()->RecordCount(), 2) << "the item is back in the price list";

    // The third month paid through the portal already.
    const QDate trzeci = QDate(dzis.year(), dzis.month(), 1).addMonths(2);
    Db().Exec(
        QStringLiteral("INSERT INTO ERozliczenia (KLUCZ, PACJENT, CZAS, DZIALANIE, ROK, MIESIAC, SPOSOB) "
                       "VALUES (1, ?, CURRENT_TIMESTAMP, 'CF_FRM', ?, ?, 'I')"),
        {kPacjent, trzeci.year(), trzeci.month()});
    try {
        DoKoszyka("CF_FRM", 4);
        ADD_FAILURE() << "a paid month went into the basket";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Okres obejmuje miesiące opłacone"));
    }
    EXPECT_EQ(d.Koszyk()->RecordCount(), 0);
    DoKoszyka("CF_FRM", 2);
    EXPECT_EQ(d.Koszyk()->RecordCount(), 1) << "the months before it are free";
}

TEST_F(ERozliczeniaTest, ADiscountAsLargeAsTheTotalLeavesNothingToRegister) {
    TdlgERozliczenia& d = Dialog();
    rabat = 120.5;
    DoKoszyka("CF_JED");
    EXPECT_DOUBLE_EQ(d.Rabat(), 120.5);
    EXPECT_FALSE(Stan("REJESTRUJ"));
    rabat = 20;
    d.ZKoszyka();
    DoKoszyka("CF_JED");
    EXPECT_TRUE(Stan("REJESTRUJ"));
    EXPECT_EQ(d.actRejestruj->text(), QStringLiteral("Rejestruj zapłatę : 100,50"));
}

TEST_F(ERozliczeniaTest, ARegisteredPaymentIsStoredUnderThePortalsKeysAndCancelledOnceOnlyToday) {
    OdpowiedzZaplaty();
    TdlgERozliczenia& d = Dialog();
    rabat = 5;
    DoKoszyka("CF_FRM");
    DoKoszyka("CF_JED");
    interakcja.Script().AnswerNext(true);
    d.Rejestruj();
    EXPECT_EQ(Platnosci(), QStringLiteral("8801/CF_FRM/M/F/45.00 8802/CF_JED/J/F/120.50"));
    EXPECT_EQ(Db().Select(QStringLiteral("SELECT OSOBA FROM ERozliczenia WHERE KLUCZ = 8801")).toInt(),
              kLekarz);
    EXPECT_EQ(Journal(), QStringLiteral("RZ"));
    EXPECT_EQ(d.Koszyk()->RecordCount(), 0);
    EXPECT_DOUBLE_EQ(d.Suma(), 0);
    const QJsonObject wyslane =
        portal.Zadania(QStringLiteral("ZlecenieZaplatyPacjentaDlaFirmy")).value(0).Obiekt;
    EXPECT_EQ(wyslane.value(QStringLiteral("dane_zaplaty"))[QStringLiteral("rabat")].toDouble(), 5);

    // Today's payment is cancelled once; yesterday's cannot be.
    TKvnClientDataSet& p = *pacjenci->ERozliczenia();
    ASSERT_TRUE(p.Locate(QStringLiteral("KLUCZ"), 8802));
    EXPECT_TRUE(Stan("ANULUJ"));
    interakcja.Script().AnswerNext(true);
    d.Anuluj();
    EXPECT_EQ(Db().Select(QStringLiteral("SELECT SPOSOB FROM ERozliczenia WHERE KLUCZ = 8802")).toString(),
              QStringLiteral("A"));
    ASSERT_TRUE(p.Locate(QStringLiteral("KLUCZ"), 8802));
    EXPECT_FALSE(Stan("ANULUJ")) << "cancelled already";
    Db().Exec(QStringLiteral(
        "UPDATE ERozliczenia SET CZAS = DATEADD(-1 DAY TO CURRENT_TIMESTAMP) WHERE KLUCZ = 8801"));
    Dialog();
    ASSERT_TRUE(p.Locate(QStringLiteral("KLUCZ"), 8801));
    EXPECT_FALSE(Stan("ANULUJ")) << "taken yesterday";
    EXPECT_EQ(portal.Ile(QStringLiteral("AnulowanieZaplatyPacjentaDlaFirmy")), 1);
}

TEST_F(ERozliczeniaTest, APortalErrorWritesNoPaymentAndAFailedLocalWriteIsCompletedWithoutASecondCall) {
    portal.Odpowiedz(QStringLiteral("ZlecenieZaplatyPacjentaDlaFirmy"),
                     [](const QJsonObject&) { return FakePortal::Bledna(QStringLiteral("Brak środków")); });
    TdlgERozliczenia& d = Dialog();
    DoKoszyka("CF_JED");
    interakcja.Script().AnswerNext(true);
    EXPECT_THROW(d.Rejestruj(), EKvnError);
    EXPECT_TRUE(Platnosci().isEmpty());
    EXPECT_EQ(Journal(), QStringLiteral("RO")) << "refused by the portal";
    EXPECT_EQ(d.Koszyk()->RecordCount(), 1) << "the basket waits for another try";

    OdpowiedzZaplaty();
    Db().Exec(QStringLiteral("INSERT INTO TEST_ODMOWA_PLATNOSCI (X) VALUES (1)"));
    interakcja.Script().Clear();
    interakcja.Script().AnswerNext(true);  // register
    interakcja.Script().AnswerNext(false); // not again now
    EXPECT_THROW(d.Rejestruj(), EKvnError);
    EXPECT_TRUE(Platnosci().isEmpty());
    EXPECT_EQ(Journal(), QStringLiteral("RO RW")) << "the portal's answer is kept";

    // Opened again, the dialog tells the unfinished payment and writes it from the stored answer.
    Db().Exec(QStringLiteral("DELETE FROM TEST_ODMOWA_PLATNOSCI"));
    TdlgERozliczenia& znow = Dialog();
    EXPECT_FALSE(znow.lblNiedokonczone->isHidden());
    EXPECT_TRUE(znow.lblNiedokonczone->text().contains(
        QStringLiteral("przyjęte w portalu, nie zapisane w systemie")));
    const int zlecenie =
        Db().Select(QStringLiteral("SELECT KLUCZ FROM EROZLICZENIA_ZLECENIA WHERE STAN = 'W'")).toInt();
    ASSERT_TRUE(znow.actDokoncz->isVisible());
    znow.actDokoncz->Execute();
    EXPECT_EQ(Platnosci(), QStringLiteral("8801/CF_FRM/M/F/45.00 8802/CF_JED/J/F/120.50"));
    EXPECT_EQ(Journal(), QStringLiteral("RO RZ"));
    EXPECT_TRUE(znow.lblNiedokonczone->isHidden());
    EXPECT_FALSE(znow.actDokoncz->isVisible());
    EXPECT_EQ(portal.Ile(QStringLiteral("ZlecenieZaplatyPacjentaDlaFirmy")), 2) << "one refused, one taken";
    EXPECT_THROW(znow.Dokoncz(zlecenie), EKvnError) << "written once";
}

TEST_F(ERozliczeniaTest, AnotherBranchEmptiesTheBasketAndThePatientWindowOpensTheDialog) {
    Db().Exec(
        QStringLiteral("UPDATE OR INSERT INTO FILIE_DLA_PORTALU (KLUCZ, NAZWA, AKTYWNA) VALUES (5, 'Filia "
                       "Północ', 'T') MATCHING (KLUCZ)"));
    TdlgERozliczenia& d = Dialog();
    ASSERT_EQ(d.Filie->count(), 2);
    DoKoszyka("CF_JED");
    ASSERT_GT(d.Suma(), 0);
    d.Filie->setCurrentIndex(1);
    EXPECT_EQ(d.Koszyk()->RecordCount(), 0);
    EXPECT_DOUBLE_EQ(d.Suma(), 0);
    EXPECT_DOUBLE_EQ(d.Rabat(), 0);
    const QJsonObject zadanie = portal.Zadania(QStringLiteral("CennikiPacjentaDlaFirmy")).last().Obiekt;
    EXPECT_EQ(zadanie.value(QStringLiteral("filia")).toVariant().toString(), QStringLiteral("5"));
    Db().Exec(QStringLiteral("DELETE FROM FILIE_DLA_PORTALU"));

    // A title of the payments grid opens the dialog of its column.
    {
        KvnModalScope kolumna;
        QString okienko;
        kolumna.Next([&okienko](QWidget& w) {
            okienko = QString::fromLatin1(w.metaObject()->className());
            return false;
        });
        d.grdERozliczenia->TitleClick(d.grdERozliczenia->ColumnByFieldName(QStringLiteral("CZAS")));
        EXPECT_EQ(okienko, QStringLiteral("TdlgGridColumnDialog"));
    }

    // "Płatności pacjenta (w tym internetowe)" of the patient window opens it over its patient.
    Db().Exec(QStringLiteral("INSERT INTO Prawa_uzytkownikow (OSOBA, KTO, RODZAJ, ZAKLADKA, DOTYCZY, PRAWO, "
                             "WARTOSC) VALUES (?, 'O', 'F', 'MEDYCYNA', 0, 'PACJENCI', 'EDIT')"),
              {kLekarz});
    QPointer<TfrmPacjenci> okno;
    ASSERT_TRUE(OpenForm(okno, {.ParamObject = pacjenci.get()}));
    KvnModalScope modal;
    QString klasa;
    modal.Next([&klasa](QWidget& w) {
        klasa = QString::fromLatin1(w.metaObject()->className());
        return false;
    });
    okno->KvnTestForm();
    okno->actERozliczenia->Execute();
    EXPECT_EQ(klasa, QStringLiteral("TdlgERozliczenia"));
    ReleaseForm(okno);
}

} // namespace
