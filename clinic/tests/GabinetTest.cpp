#include "clinic/dmRuchPrzychodni.h"
#include "clinic/oPrzychodnia.h"
#include "clinic/tests/PrzychodniaTestBed.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "orders/data/dZlecenia.h"
#include "orders/prescriptions/dRecepty.h"
#include "platform/core/KvnDateDisplay.h"
#include "platform/core/KvnError.h"
#include "platform/core/KvnFormatSettings.h"
#include "platform/os/KvnClock.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/records/dmHistoria.h"
#include "registers/records/dmPobyty.h"
#include "testsupport/Pesel.h"
#include "testsupport/net/FakeNfzBroker.h"
#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnListBox.h"
#include "ui/dialogs/KvnListDialog.h"
#include "ui/tests/DialogSteps.h"

#include <QScopeGuard>
#include <gtest/gtest.h>

// The doctor's office of the clinic object: visits found, made, saved and deleted in the order a
// office works.
namespace {

constexpr int kPoradnia = 8801;
constexpr int kPracownia = 8802;
constexpr int kLekarz = 8831;
constexpr int kPobytSzpitalny = 88400;

class GabinetTest : public PrzychodniaTestBed {
protected:
    static void SetUpTestSuite() {
        PrzychodniaTestBed::SetUpTestSuite();
        database->Exec(
            QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, DANE) VALUES (:k, 'Poradnia', "
                           "'P', :d)"),
            {kPoradnia, QStringLiteral("[Domyslne]\nAutomatyczneUtworzenieWizyty=T\n")});
        database->Exec(
            QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (:k, 'Pracownia EKG', 'D')"),
            {kPracownia});
        database->Exec(QStringLiteral("INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE) VALUES (:k, 'Kos', 'Adam')"),
                       {kLekarz});
    }

    void SetUp() override {
        PrzychodniaTestBed::SetUp();
        // The office's examination entry; the object frees it.
        obj->dmBadanie = new TdmHistoria();
        Gabinet(kPoradnia, kLekarz);
    }

    void Gabinet(int zaklad, int lekarz) {
        obj->SetZaklad(zaklad);
        obj->SetState(QStringLiteral("GABINETLEKARSKI"));
        obj->FieldByName(QStringLiteral("DataPrzyjecia"))->SetAsDateTime(QDateTime(Dzis(), QTime(0, 0)));
        obj->FieldByName(QStringLiteral("OsobaPrzyjmujaca"))->SetAsInteger(lekarz);
        obj->FieldByName(QStringLiteral("gabinet"))->SetAsInteger(zaklad);
    }

    static QDate Dzis() { return QDate::currentDate(); }

    int NowyPacjent(const char* typDowodu = nullptr, const char* kasa = "07") {
        const int klucz = 88100 + ++m_pacjenci;
        Db().Exec(
            QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, TYPDOWODU, ADRPANSTWO, KASACHORYCH) "
                           "VALUES (:k, 'Wilk', 'Jan', :t, 'DE', :kasa)"),
            {klucz, typDowodu ? QVariant(QString::fromLatin1(typDowodu)) : QVariant(),
             kasa ? QVariant(QString::fromLatin1(kasa)) : QVariant()});
        return klucz;
    }

    // A patient lying on a ward of his hospital stay.
    int PacjentNaOddziale() {
        const int pacjent = NowyPacjent();
        const int pobyt = kPobytSzpitalny + m_pacjenci;
        Db().Exec(QStringLiteral("INSERT INTO Pobyty (KLUCZ, PACJENT, RODZAJ) VALUES (:k, :p, 'S')"),
                  {pobyt, pacjent});
        Db().Exec(QStringLiteral(
                      "INSERT INTO RuchOddzialowy (POBYT, WIZYTA, PACJENT, STAN, ZAKLAD, ROK, NUMER, POWROT) "
                      "VALUES (:b, 1, :p, 'O', 8803, 2026, :n, 0)"),
                  {pobyt, pacjent, pobyt});
        return pacjent;
    }

    int Zlecenie(int pacjent, const QDateTime& naKiedy, const char* kolce = nullptr) {
        const int klucz = 88500 + ++m_zlecenia;
        Db().Exec(
            QStringLiteral("INSERT INTO Zlecenia (KLUCZ, PACJENT, WYK_ZAKLAD, NA_KIEDY, STAN, TYP, DO_KOGO, "
                           "W_AP_KOLCE) VALUES (:k, :p, :z, :n, 'D', 'B', :o, :kolce)"),
            {klucz, pacjent, kPoradnia, naKiedy, kLekarz,
             kolce ? QVariant(QString::fromLatin1(kolce)) : QVariant()});
        return klucz;
    }

    KvnDataSet& Ruch() { return *obj->dmRuchPrzychodni()->RuchPrzychodni(); }
    KvnDataSet& Pobyt() { return *obj->dmPobyty()->Pobyty(); }

    KvnInteractionScope interaction;
    // Keys stay apart over the tests of the suite, which share one database.
    static inline int m_pacjenci = 0;
    static inline int m_zlecenia = 0;
};

TEST_F(GabinetTest, AWardPatientJoinsHisHospitalStayOnlyWhereTheUnitAsksAndTheClinicMayStop) {
    const struct {
        const char* what;
        int zaklad;
        bool odpowiedz;
        const char* pytanie;
        // The visit's stay: 'S' the hospital stay, 'A' a new outpatient one, nullptr no visit.
        const char* pobyt;
    } cases[] = {
        {"a diagnostic unit, Yes", kPracownia, true, "Czy dołączyć wizytę do pobytu szpitalnego ?", "S"},
        {"a diagnostic unit, No", kPracownia, false, "Czy dołączyć wizytę do pobytu szpitalnego ?", "A"},
        {"a clinic, No", kPoradnia, false, "Czy kontynuować rejestrację wizyty ?", nullptr},
    };
    for (const auto& c : cases) {
        const int pacjent = PacjentNaOddziale();
        Gabinet(c.zaklad, kLekarz);
        interaction.Script().Clear();
        interaction.Script().AnswerNext(c.odpowiedz);
        obj->UtworzWizyteGabinetu(pacjent, true, 0, {}, false);
        EXPECT_EQ(interaction.Script().Questions(),
                  QStringList{QStringLiteral("Pacjent przebywa obecnie w szpitalu\n\r") +
                              QString::fromUtf8(c.pytanie)})
            << c.what;
        if (!c.pobyt) {
            EXPECT_FALSE(MaWiersz(Ruch())) << c.what;
            continue;
        }
        ASSERT_TRUE(MaWiersz(Ruch())) << c.what;
        EXPECT_EQ(Ruch().State(), KvnDataSetState::Insert) << c.what;
        EXPECT_EQ(Tekst(Pobyt(), "RODZAJ"), QString::fromLatin1(c.pobyt)) << c.what;
        EXPECT_EQ(Liczba(Ruch(), "POBYT"), Liczba(Pobyt(), "KLUCZ")) << c.what;
        EXPECT_EQ(Liczba(Ruch(), "WIZYTA"), 1) << c.what;
        obj->ZamknijPobyt();
    }
}

TEST_F(GabinetTest, TheVisitTakesTheQueueEntryOfTheDaysAroundButAWaitingListEntryOnlyOfItsDay) {
    const QDateTime zaTrzyDni(Dzis().addDays(3), QTime(10, 0));
    const int pacjent = NowyPacjent();
    const int zlecenie = Zlecenie(pacjent, zaTrzyDni);
    // The system's picture is in its own letters, where "mm" is the month; the question shows the
    // date as every other date is shown.
    TKvnParamList& formaty = TKvnProgram::Current()->Formats;
    const QString zapisane = formaty.ParamText();
    formaty.SetParamText(QStringLiteral("[Display]\r\nDateFormat=dd/mm/yyyy\r\n"));
    const auto przywroc = qScopeGuard([&] { formaty.SetParamText(zapisane); });
    interaction.Script().AnswerNext(true);
    obj->UtworzWizyteGabinetu(pacjent, true, 0, {}, false);
    ASSERT_EQ(interaction.Script().Questions().size(), 1);
    EXPECT_TRUE(interaction.Script().Questions().at(0).startsWith(
        QStringLiteral("Pacjent jest zapisany na ") +
        KvnDateDisplay::Text(KvnFormatSettings::Current().ShortDateFormat, zaTrzyDni) +
        QStringLiteral(" do ")))
        << interaction.Script().Questions().at(0).toStdString();
    EXPECT_TRUE(
        interaction.Script().Questions().at(0).contains(u" do Kos Adam\n\rCzy bieżąca wizyta dotyczy tego "
                                                        u"zapisu w kolejce ?"));
    EXPECT_EQ(Liczba(Ruch(), "ZLECENIE"), zlecenie);
    obj->ZamknijPobyt();

    const int oczekujacy = NowyPacjent();
    Zlecenie(oczekujacy, zaTrzyDni, "T");
    interaction.Script().Clear();
    obj->UtworzWizyteGabinetu(oczekujacy, true, 0, {}, false);
    EXPECT_TRUE(interaction.Script().Questions().isEmpty());
    EXPECT_EQ(Liczba(Ruch(), "ZLECENIE"), 0);
}

TEST_F(GabinetTest, APayerByThePatientsDocumentAndASecondVisitOfTheStayNumberedTwo) {
    const struct {
        const char* what;
        const char* typDowodu;
        const char* kasa;
        const char* platnik;
        const char* tytul;
        const char* panstwo;
    } cases[] = {
        {"an NFZ patient", nullptr, "07", "N", "", ""},
        {"a patient without a branch", nullptr, nullptr, "P", "", ""},
        {"a foreign document", "3", "07", "I", "UE", "DE"},
    };
    for (const auto& c : cases) {
        const int pacjent = NowyPacjent(c.typDowodu, c.kasa);
        obj->UtworzWizyteGabinetu(pacjent, true, 0, {}, false);
        EXPECT_EQ(Tekst(Ruch(), "DOK_UBEZP_TYP_INSTYTUCJI"), QString::fromLatin1(c.platnik)) << c.what;
        EXPECT_EQ(Tekst(Ruch(), "DOK_UBEZP_TYTUL_UBEZP"), QString::fromLatin1(c.tytul)) << c.what;
        EXPECT_EQ(Tekst(Ruch(), "DOK_UBEZP_PANSTWO"), QString::fromLatin1(c.panstwo)) << c.what;
        EXPECT_EQ(Liczba(Ruch(), "PRZ_OSOBA"), kLekarz) << c.what;
        obj->ZamknijPobyt();
    }
    const int pacjent = NowyPacjent();
    obj->UtworzWizyteGabinetu(pacjent, true, 0, {}, false);
    obj->ZapiszPobytGabinetu();
    const int pobyt = Liczba(Ruch(), "POBYT");
    EXPECT_GT(Liczba(Ruch(), "NUMER"), 0);
    EXPECT_GT(Liczba(Ruch(), "BADANIE"), 0);
    EXPECT_EQ(Db().Count(QStringLiteral(
                             "SELECT COUNT(*) FROM Historia WHERE KLUCZ = :k AND TYP = 'B' AND WIZYTA = 1"),
                         {Liczba(Ruch(), "BADANIE")}),
              1);
    obj->ZamknijPobyt();
    obj->UtworzWizyteGabinetu(pacjent, true, 0, {}, false);
    EXPECT_EQ(Liczba(Ruch(), "POBYT"), pobyt);
    EXPECT_EQ(Liczba(Ruch(), "WIZYTA"), 2);
}

TEST_F(GabinetTest, WithoutAReceivingPersonTheOfficeMakesNoVisit) {
    const int pacjent = NowyPacjent();
    Gabinet(kPoradnia, 0);
    obj->PacjentGabinetu(pacjent, 0, 0, 0);
    EXPECT_FALSE(MaWiersz(Ruch()));
    Gabinet(kPoradnia, kLekarz);
    obj->PacjentGabinetu(pacjent, 0, 0, 0);
    ASSERT_TRUE(MaWiersz(Ruch()));
    obj->ZapiszPobytGabinetu();
    // Found again on the same day.
    obj->PacjentGabinetu(pacjent, 0, 0, 0);
    ASSERT_TRUE(MaWiersz(Ruch()));
    EXPECT_EQ(Ruch().State(), KvnDataSetState::Browse);
    EXPECT_EQ(obj->Wizyta(), 1);
    EXPECT_EQ(Liczba(*obj->dmBadanie->Historia(), "KLUCZ"), Liczba(Ruch(), "BADANIE"));
}

TEST_F(GabinetTest, ANewVisitExecutesItsOrderWhichLeavesTheQueueOnlyWhenQueuedForTheVisitsDay) {
    const struct {
        const char* what;
        int dniWKolejce;
        const char* wKolejce;
    } cases[] = {{"queued today", 0, "N"}, {"queued earlier", -2, "T"}};
    for (const auto& c : cases) {
        const int pacjent = NowyPacjent();
        const int zlecenie = Zlecenie(pacjent, QDateTime(Dzis(), QTime(9, 0)));
        Db().Exec(
            QStringLiteral("UPDATE Zlecenia SET W_KOLEJCE = 'T', NR_KOLEJKI = 4, DATA = :d WHERE KLUCZ = :k"),
            {QDateTime(Dzis().addDays(c.dniWKolejce), QTime(7, 0)), zlecenie});
        Db().Exec(
            QStringLiteral("INSERT INTO Skladniki_KartyPac (KLUCZ, KARTA, ZLECENIE) VALUES (:k, 8899, :z)"),
            {zlecenie, zlecenie});
        obj->UtworzWizyteGabinetu(pacjent, true, zlecenie, {}, false);
        obj->ZapiszPobytGabinetu();
        const int id = Liczba(Ruch(), "ID_NFZ");
        EXPECT_EQ(
            Db().Select(QStringLiteral("SELECT STAN FROM Zlecenia WHERE KLUCZ = :k"), {zlecenie}).toString(),
            u"W")
            << c.what;
        EXPECT_EQ(Db().Select(QStringLiteral("SELECT WYK_OSOBA FROM Zlecenia WHERE KLUCZ = :k"), {zlecenie})
                      .toInt(),
                  kLekarz)
            << c.what;
        EXPECT_EQ(Db().Select(QStringLiteral("SELECT W_KOLEJCE FROM Zlecenia WHERE KLUCZ = :k"), {zlecenie})
                      .toString(),
                  QString::fromLatin1(c.wKolejce))
            << c.what;
        EXPECT_EQ(Db().Select(QStringLiteral("SELECT WYKONANIE FROM Skladniki_KartyPac WHERE KLUCZ = :k"),
                              {zlecenie})
                      .toString(),
                  QString::number(id))
            << c.what;
        obj->ZamknijPobyt();
    }
}

TEST_F(GabinetTest, AVisitOnAnotherDayThanItsOutpatientStayIsRefusedAndNothingIsWritten) {
    const int pacjent = NowyPacjent();
    obj->UtworzWizyteGabinetu(pacjent, true, 0, {}, false);
    obj->ZapiszPobytGabinetu();
    const int pobyt = Liczba(Ruch(), "POBYT");
    DoEdycji(Ruch());
    Ruch().FieldByName(QStringLiteral("PRZ_DATA")).SetAsDateTime(QDateTime(Dzis().addDays(-1), QTime(12, 0)));
    try {
        obj->ZapiszPobytGabinetu();
        ADD_FAILURE() << "a visit moved to another day was saved";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(),
                  u"Data wizyty w gabinecie niezgodna\n\rz datą rejestracji w przychodni\n\r(korygować "
                  u"można tylko godzinę przyjęcia)");
    }
    EXPECT_EQ(Db().Select(QStringLiteral("SELECT PRZ_DATA FROM RuchPrzychodni WHERE POBYT = :p"), {pobyt})
                  .toDateTime()
                  .date(),
              Dzis());
}

TEST_F(GabinetTest, DeletingTheOnlyVisitDeletesItsStayUnlessAnOrderOfTheStayIsLeft) {
    for (bool zostajeZlecenie : {false, true}) {
        const int pacjent = NowyPacjent();
        obj->UtworzWizyteGabinetu(pacjent, true, 0, {}, false);
        obj->ZapiszPobytGabinetu();
        const int pobyt = Liczba(Ruch(), "POBYT");
        const int wpis = Liczba(Ruch(), "BADANIE");
        if (zostajeZlecenie)
            Db().Exec(
                QStringLiteral("INSERT INTO Zlecenia (KLUCZ, PACJENT, POBYT, STAN) VALUES (:k, :p, :b, 'Z')"),
                {88900 + pacjent % 100, pacjent, pobyt});
        obj->UsunPobytGabinetu();
        EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM RuchPrzychodni WHERE POBYT = :p"), {pobyt}),
                  0);
        EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Historia WHERE KLUCZ = :k"), {wpis}), 0);
        EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Pobyty WHERE KLUCZ = :p"), {pobyt}),
                  zostajeZlecenie ? 1 : 0)
            << zostajeZlecenie;
        EXPECT_EQ(obj->Pobyt(), 0);
    }
}

TEST_F(GabinetTest, DeletingTheOnlyVisitOfAHospitalStayKeepsTheHospitalStay) {
    const int pacjent = PacjentNaOddziale();
    Gabinet(kPracownia, kLekarz);
    interaction.Script().AnswerNext(true);
    obj->UtworzWizyteGabinetu(pacjent, true, 0, {}, false);
    obj->ZapiszPobytGabinetu();
    const int pobyt = Liczba(Ruch(), "POBYT");
    ASSERT_EQ(Tekst(Pobyt(), "RODZAJ"), QStringLiteral("S"));
    obj->UsunPobytGabinetu();
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM RuchPrzychodni WHERE POBYT = :p"), {pobyt}), 0);
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Pobyty WHERE KLUCZ = :p"), {pobyt}), 1);
    EXPECT_EQ(obj->Pobyt(), 0);
}

TEST_F(GabinetTest, TheUnitsExaminationProcedureIsAddedToANewVisitAndSavedWithIt) {
    constexpr int kZUstawieniem = 8804;
    Db().Exec(QStringLiteral(
        "UPDATE OR INSERT INTO Procedury (KLUCZ, NAZWA) VALUES (8871, 'Porada') MATCHING (KLUCZ)"));
    Db().Exec(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, DANE) VALUES (:k, 'Poradnia K', 'P', "
                             ":d)"),
              {kZUstawieniem,
               QStringLiteral("[Domyslne]\nAutomatyczneUtworzenieWizyty=T\nProceduraBadania=8871\n")});
    for (bool import : {false, true}) {
        SCOPED_TRACE(import);
        const int pacjent = NowyPacjent();
        Gabinet(kZUstawieniem, kLekarz);
        obj->ImportZZewnatrz = import;
        obj->UtworzWizyteGabinetu(pacjent, true, 0, {}, false);
        obj->ZapiszPobytGabinetu(true);
        obj->ImportZZewnatrz = false;
        EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Historia WHERE PACJENT = :p AND "
                                            "PROCEDURA = 8871 AND WIZYTA = 1 AND ZAKLAD = :z AND OSOBA = :o"),
                             {pacjent, kZUstawieniem, kLekarz}),
                  import ? 0 : 1);
        obj->ZamknijPobyt();
    }
}

TEST_F(GabinetTest, TheVisitJoinsOneOfThePatientsCardsOnceAsTheUnitsKindOfComponent) {
    const int pacjent = NowyPacjent();
    obj->UtworzWizyteGabinetu(pacjent, true, 0, {}, false);
    obj->ZapiszPobytGabinetu();
    try {
        obj->PobytDoKartyPacjenta();
        ADD_FAILURE() << "attached without a card";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Brak karty pacjenta"));
    }
    const auto karta = [&](const QDate& od) {
        const int klucz =
            int(Db().Select(QStringLiteral("SELECT GEN_ID(GET_UNIQUE_KEY_GEN, 1) FROM RDB$DATABASE"))
                    .toLongLong());
        Db().Exec(QStringLiteral("INSERT INTO Karta_pacjenta (KLUCZ, PACJENT, TYP, DATA_OD) VALUES "
                                 "(:k, :p, 'D', :d)"),
                  {klucz, pacjent, QDateTime(od, QTime(0, 0))});
        return klucz;
    };
    const int pierwsza = karta(Dzis().addYears(-1));
    const int druga = karta(Dzis().addMonths(-1));
    KvnModalScope modal;
    QString tytul;
    QString wybrana;
    modal.Next(Work<TdlgList>([&](TdlgList& d) {
        tytul = d.windowTitle();
        wybrana = d.Wykaz()->Value();
        d.Wykaz()->SetValue(QString::number(pierwsza));
        PressOK(d);
    }));
    obj->PobytDoKartyPacjenta();
    EXPECT_EQ(tytul, QStringLiteral("Wybierz kartę"));
    EXPECT_EQ(wybrana, QString::number(druga)) << "the last card is offered";
    EXPECT_EQ(interaction.Script().Messages(),
              QStringList{QStringLiteral("Dołączono wizytę do karty pacjenta")});
    const QString wykonanie = QString::number(Liczba(Ruch(), "ID_NFZ"));
    EXPECT_EQ(
        Db().Count(QStringLiteral("SELECT COUNT(*) FROM Skladniki_kartyPac WHERE KARTA = :k AND TYP = 'DB' "
                                  "AND GABINET = :g AND WYKONANIE = :w AND DATA = :d"),
                   {pierwsza, kPoradnia, wykonanie, QDateTime(Dzis(), QTime(0, 0))}),
        1);
    // Cancelling the choice attaches nothing; the card chosen before refuses the visit again.
    modal.Next(Work<TdlgList>([](TdlgList& d) { d.reject(); }));
    EXPECT_THROW(obj->PobytDoKartyPacjenta(), EKvnAbort);
    modal.Next(Work<TdlgList>([&](TdlgList& d) {
        d.Wykaz()->SetValue(QString::number(pierwsza));
        PressOK(d);
    }));
    try {
        obj->PobytDoKartyPacjenta();
        ADD_FAILURE() << "attached twice";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Wizyta jest już dołączona do karty"));
    }
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Skladniki_kartyPac WHERE WYKONANIE = :w"),
                         {wykonanie}),
              1);
}

TEST_F(GabinetTest, AnOrderFromTheOfficeAndThePrescribingDoctorFollowTheVisit) {
    program->Variables.WriteAsInteger(QStringLiteral("firma"), QStringLiteral("klucz"), 77);
    TdmRecepty recepty;
    obj->SetKvnObject(QStringLiteral("dmRecepty"), &recepty);
    const int pacjent = NowyPacjent();
    obj->UtworzWizyteGabinetu(pacjent, true, 0, {}, false);
    EXPECT_EQ(recepty.FLekarz, kLekarz) << "a new visit hands its doctor over";
    Ruch().FieldByName(QStringLiteral("CHOROBAZAS1")).SetAsString(QStringLiteral("I10"));
    Ruch().FieldByName(QStringLiteral("TYPWIZYTY")).SetAsString(QStringLiteral("3"));
    obj->ZapiszPobytGabinetu();
    recepty.FLekarz = 0;
    obj->ZamknijPobyt();
    ASSERT_TRUE(obj->PobierzRuchPrzychodniPacjenta(pacjent, 0, 0, 0));
    EXPECT_EQ(recepty.FLekarz, kLekarz) << "so does a visit found again";

    TdmZlecenia zlecenia;
    zlecenia.ZleceniaOtworz(0);
    KvnDataSet& z = *zlecenia.Zlecenia();
    obj->ZlecenieZGabinetu(Ruch(), z);
    EXPECT_EQ(Tekst(z, "DOK_UBEZP_TYP_INSTYTUCJI"), QStringLiteral("N"));
    EXPECT_EQ(Tekst(z, "DOK_UBEZP_ODDZIAL_NFZ"), QStringLiteral("07"));
    EXPECT_EQ(Tekst(z, "TYPWIZYTY"), QStringLiteral("3"));
    EXPECT_EQ(Tekst(z, "PODSTAWA"), QStringLiteral("S"));
    EXPECT_EQ(Liczba(z, "SKR_FIRMA"), 77);
    EXPECT_EQ(Liczba(z, "SKR_ZAKLAD"), kPoradnia);
    EXPECT_EQ(Liczba(z, "SKR_OSOBA"), kLekarz);
    EXPECT_EQ(Data(z, "SKR_DATA"), QDateTime(Dzis(), QTime(0, 0)));
    EXPECT_EQ(Tekst(z, "CHOROBA"), QStringLiteral("I10"));
    z.Cancel();
    obj->SetKvnObject(QStringLiteral("dmRecepty"), nullptr);
}

} // namespace

namespace {

TEST_F(GabinetTest, AProcedureDatedAfterTheVisitsDayIsRefusedAndOneBeforeItAsked) {
    Db().Exec(QStringLiteral(
        "UPDATE OR INSERT INTO Procedury (KLUCZ, NAZWA) VALUES (8870, 'EKG') MATCHING (KLUCZ)"));
    const int pacjent = NowyPacjent();
    obj->UtworzWizyteGabinetu(pacjent, true, 0, {}, false);
    obj->ZapiszPobytGabinetu();
    obj->UtworzProcedureGabinetu(8870, 1);
    KvnDataSet& h = *obj->dmHistoria()->Historia();
    ASSERT_EQ(h.State(), KvnDataSetState::Insert);
    // Today's visit: the procedure is done now.
    EXPECT_EQ(Data(h, "DATA").date(), Dzis());
    EXPECT_EQ(Liczba(h, "WIZYTA"), Liczba(Ruch(), "WIZYTA"));
    h.FieldByName(QStringLiteral("DATA")).SetAsDateTime(QDateTime(Dzis().addDays(1), QTime(0, 30)));
    try {
        obj->ZapiszProcedureGabinetu();
        ADD_FAILURE() << "a procedure of the next day was saved";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), u"Data wykonania późniejsza od wizyty");
    }
    h.FieldByName(QStringLiteral("DATA")).SetAsDateTime(QDateTime(Dzis().addDays(-1), QTime(23, 0)));
    interaction.Script().AnswerNext(false);
    EXPECT_THROW(obj->ZapiszProcedureGabinetu(), EKvnAbort);
    EXPECT_EQ(interaction.Script().Questions(),
              QStringList{QStringLiteral(
                  "Data wykonania wcześniejsza od daty wizyty\n\rczy na pewno tak ma zostać ?")});
    interaction.Script().AnswerNext(true);
    obj->ZapiszProcedureGabinetu();
    EXPECT_EQ(
        Db().Count(QStringLiteral("SELECT COUNT(*) FROM Historia WHERE PACJENT = :p AND PROCEDURA = 8870"),
                   {pacjent}),
        1);
}

TEST_F(GabinetTest, TheVisitsFullNfzCodesAreStoredWhenItIsNotEditedOrWhenItIsClosed) {
    const int pacjent = NowyPacjent();
    obj->UtworzWizyteGabinetu(pacjent, true, 0, {}, false);
    obj->ZapiszPobytGabinetu();
    const int id = Liczba(Ruch(), "ID_NFZ");
    const auto zapisane = [this, id] {
        return Db()
            .Select(QStringLiteral("SELECT BLEDY_NFZ FROM RuchPrzychodni WHERE ID_NFZ = :id"), {id})
            .toString()
            .trimmed();
    };
    Db().Exec(QStringLiteral("UPDATE RuchPrzychodni SET BLEDY_NFZ = 'STARE' WHERE ID_NFZ = :id"), {id});
    obj->PobierzRuchPrzychodniPacjenta(pacjent, 0, 0, 0);
    // While the visit is edited the codes are computed, not stored; closing stores them.
    DoEdycji(Ruch());
    obj->PobierzBledyNFZ();
    const QString kody = obj->BledyDlaNFZ_wizyta;
    EXPECT_EQ(zapisane(), u"STARE");
    obj->dmRuchPrzychodni()->RuchPrzychodniAnuluj();
    obj->ZamknijPobyt();
    EXPECT_EQ(zapisane(), kody);

    Db().Exec(QStringLiteral("UPDATE RuchPrzychodni SET BLEDY_NFZ = 'STARE' WHERE ID_NFZ = :id"), {id});
    obj->PobierzRuchPrzychodniPacjenta(pacjent, 0, 0, 0);
    obj->PobierzBledyNFZ();
    EXPECT_EQ(zapisane(), kody);
    // A visit whose codes were never computed keeps what it holds.
    obj->ZamknijPobyt();
    Db().Exec(QStringLiteral("UPDATE RuchPrzychodni SET BLEDY_NFZ = 'STARE' WHERE ID_NFZ = :id"), {id});
    obj->PobierzRuchPrzychodniPacjenta(pacjent, 0, 0, 0);
    obj->ZamknijPobyt();
    EXPECT_EQ(zapisane(), u"STARE");
}

} // namespace

namespace {

using KvnTestPesel::Pesel;

// The office's save checks the patient in eWUS through the fake broker of the test CA.
class GabinetEwusTest : public GabinetTest {
protected:
    void SetUp() override {
        GabinetTest::SetUp();
        if (HasFatalFailure())
            return;
        program->IniFile.ReadFromString(broker.SettingsText(), aplmAdd);
        program->eWUS_usr = QStringLiteral("jkowalski");
        program->eWUS_psw = QStringLiteral("tajne");
        // The installation's NFZ branch the check logs in with.
        program->Variables.WriteAsString(QStringLiteral("Domyslne"), QStringLiteral("KCh"),
                                         QStringLiteral("07"));
        Db().Exec(
            QStringLiteral("UPDATE Zaklady SET DANE = :d WHERE KLUCZ = :k"),
            {QStringLiteral("[Domyslne]\nAutomatyczneUtworzenieWizyty=T\nAutomatycznyEWUS=T\n"), kPracownia});
        Gabinet(kPracownia, kLekarz);
    }

    void TearDown() override {
        Db().Exec(QStringLiteral("UPDATE Zaklady SET DANE = NULL WHERE KLUCZ = :k"), {kPracownia});
        GabinetTest::TearDown();
    }

    // A patient born on the day, his carer the insured patient given; the checks the broker
    // answered for a visit of the day saved in the office.
    int Pacjent(const QString& pesel, const QDate& urodzony, int opiekun = 0) {
        const int klucz = 88100 + ++m_pacjenci;
        Db().Exec(QStringLiteral(
                      "INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, PESEL, DATAURODZENIA, UBEZPIECZYCIEL, "
                      "KASACHORYCH) VALUES (:k, 'Wilk', 'Jan', :p, :u, :o, '07')"),
                  {klucz, pesel.isEmpty() ? QVariant() : QVariant(pesel), urodzony,
                   opiekun > 0 ? QVariant(opiekun) : QVariant()});
        return klucz;
    }

    int Sprawdz(int pacjent, const QDate& dzien = Dzis()) {
        const int przed = broker.Count(QStringLiteral("executeService"));
        obj->FieldByName(QStringLiteral("DataPrzyjecia"))->SetAsDateTime(QDateTime(dzien, QTime(0, 0)));
        obj->UtworzWizyteGabinetu(pacjent, true, 0, {}, false);
        obj->ZapiszPobytGabinetu(true);
        obj->ZamknijPobyt();
        return broker.Count(QStringLiteral("executeService")) - przed;
    }

    FakeNfzBroker broker;
};

TEST_F(GabinetEwusTest, AnInfantIsCheckedThroughTheCarerWhileANewbornAndAVisitOnlyOnItsDay) {
    // The age is counted to the hour and rounded, so in the afternoon a child born 180 days ago
    // at midnight is already 181 days old: the morning keeps the boundary where the test puts it.
    KvnClockScope zegar(QDateTime(Dzis(), QTime(10, 0)));
    const QString peselMatki = Pesel(QDate(1991, 4, 5), 482);
    broker.SetAnswer(peselMatki, QStringLiteral("cwu_ubezpieczony"));
    const int matka = Pacjent(peselMatki, QDate(1991, 4, 5));
    for (const int dni : {180, 181}) {
        SCOPED_TRACE(dni);
        const int dziecko = Pacjent(QString(), Dzis().addDays(-dni), matka);
        EXPECT_EQ(Sprawdz(dziecko), dni == 180 ? 1 : 0);
        if (dni == 180) {
            const QByteArrayList zapytania = broker.Requests(QStringLiteral("executeService"));
            ASSERT_FALSE(zapytania.isEmpty());
            EXPECT_TRUE(zapytania.last().contains(peselMatki.toLatin1()));
        }
    }
    // A visit of yesterday is never checked.
    EXPECT_EQ(Sprawdz(Pacjent(Pesel(QDate(1971, 1, 2), 112), QDate(1971, 1, 2)), Dzis().addDays(-1)), 0);
    EXPECT_EQ(Sprawdz(Pacjent(Pesel(QDate(1972, 1, 2), 113), QDate(1972, 1, 2))), 1);
    EXPECT_EQ(broker.Errors(), QStringList());
}

} // namespace
