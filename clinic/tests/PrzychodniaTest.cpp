#include "clinic/dDeklaracjeNFZ.h"
#include "clinic/dmRuchPrzychodni.h"
#include "clinic/dmSwiadczeniaPacjenta.h"
#include "clinic/oPrzychodnia.h"
#include "clinic/tests/PrzychodniaTestBed.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/program/KvnParamList.h"
#include "orders/data/dZlecenia.h"
#include "orders/windows/fZleceniePrzyjecia.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/records/dmHistoria.h"
#include "registers/records/dmPobyty.h"
#include "registers/units/dmZaklady.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/forms/KvnModal.h"

#include <QPointer>
#include <QScopeGuard>
#include <gtest/gtest.h>

namespace {

constexpr int kPoradnia = 8601;
constexpr int kPacjent = 8611;
constexpr int kBezNfz = 8612;
constexpr int kPobytDnia = 8621;
constexpr int kZlecenie = 8631;

class PrzychodniaTest : public PrzychodniaTestBed {
protected:
    static void SetUpTestSuite() {
        PrzychodniaTestBed::SetUpTestSuite();
        database->Exec(
            QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (:k, 'Poradnia', 'P')"),
            {kPoradnia});
        database->Exec(
            QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, KASACHORYCH) VALUES (:k, 'Wrona', '07')"),
            {kPacjent});
        database->Exec(QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO) VALUES (:k, 'Sowa')"),
                       {kBezNfz});
        database->Exec(
            QStringLiteral("INSERT INTO Pobyty (KLUCZ, PACJENT, RODZAJ, ZGL_ZAKLAD, ZGL_DATA, ZGL_ROK) "
                           "VALUES (:k, :p, 'A', :z, '2026-06-02 08:15', 2026)"),
            {kPobytDnia, kPacjent, kPoradnia});
        database->Exec(
            QStringLiteral("INSERT INTO Zlecenia (KLUCZ, PACJENT, CHOROBA, PODSTAWA, SKR_LEK_NI, SKR_DATA, "
                           "DOK_UBEZP_TYP_INSTYTUCJI, TYPWIZYTY) "
                           "VALUES (:k, :p, 'I10', 'K', 'Dr Zięba', '2026-06-01', 'N', 'S')"),
            {kZlecenie, kBezNfz});
    }

    void Biurko(const QDate& dzien) {
        obj->SetZaklad(kPoradnia);
        obj->SetState(QStringLiteral("REJESTRACJAPRZYCHODNI"));
        obj->FieldByName(QStringLiteral("DataPrzyjecia"))->SetAsDateTime(QDateTime(dzien, QTime(0, 0)));
    }
};

TEST_F(PrzychodniaTest, TheClinicObjectHandsOutItsModulesAndValues) {
    EXPECT_EQ(obj->RodzajObiektu(), u"P");
    TdmRuchPrzychodni* ruch = obj->dmRuchPrzychodni();
    ASSERT_NE(ruch, nullptr);
    EXPECT_EQ(ruch->objDaneWizyty, obj.get());
    EXPECT_EQ(ruch->Pacjenci, obj->dmPacjenci()->Pacjenci());
    EXPECT_EQ(obj->dmSwiadczeniaPacjenta()->objDaneWizyty, obj.get());
    EXPECT_EQ(obj->GetKvnObject<TdmRuchPrzychodni>(QStringLiteral("dmRuchPrzychodni")), ruch);
    EXPECT_EQ(obj->GetKvnObject<TdmSwiadczeniaPacjenta>(QStringLiteral("dmSwiadczeniaPacjenta")),
              obj->dmSwiadczeniaPacjenta());
    EXPECT_EQ(obj->GetKvnObject(QStringLiteral("DaneUbezpieczenia")), ruch->RuchPrzychodni());
    EXPECT_EQ(obj->GetKvnObject(QStringLiteral("dmPacjenci")), obj->dmPacjenci());
    EXPECT_EQ(obj->GetKvnObject(QStringLiteral("dmZaklady")), obj->dmZaklady());
    ASSERT_NE(obj->dmDeklaracjeNFZ(), nullptr);
    EXPECT_EQ(obj->GetKvnObject<TdmDeklaracjeNFZ>(QStringLiteral("dmDeklaracjeNFZ")), obj->dmDeklaracjeNFZ());
    EXPECT_EQ(obj->dmDeklaracjeNFZ()->Pacjenci(), obj->dmPacjenci()->Pacjenci());
    const std::pair<const char*, QObject*> dokumenty[] = {
        {"PlikDoWorda_P", obj->dmPacjenci()->Pacjenci()},
        {"PlikDoWorda_X", obj->dmPacjenci()->PacjenciMemo()},
        {"PlikDoWorda_B", obj->dmPobyty()->Pobyty()},
        {"PlikDoWorda_Y", obj->dmPobyty()->PobytyMemo()},
        {"PlikDoWorda_R", ruch->RuchPrzychodni()},
        {"PlikDoWorda_C", ruch->RuchPrzychodniMemo()},
        {"PlikDoWorda_Z", obj->dmZlecenia()->Zlecenia()},
        {"PlikDoWorda_H", obj->dmHistoria()->Historia()},
        {"PlikDoWorda_J", obj->dmZaklady()->Zaklady()},
    };
    for (const auto& [nazwa, zbior] : dokumenty)
        EXPECT_EQ(obj->GetKvnObject(QString::fromLatin1(nazwa)), zbior) << nazwa;
    EXPECT_EQ(obj->FieldByName(QStringLiteral("AktualnoscDeklaracji"))->AsInteger(), 1);
    EXPECT_TRUE(obj->dmPacjenci()->Pacjenci()->KvnDataSetCustomState().ReadAsBoolean(
        QStringLiteral("DODSTAN"), QStringLiteral("PRZYCHODNIA"), false));
    EXPECT_FALSE(obj->FDlaZabiegowego);
    // The laboratory module is the visit-data object's own, as the outpatient printout reads it.
    EXPECT_NE(obj->dmLaboratorium(), nullptr);

    // The printouts read the context under either spelling.
    obj->SetZaklad(kPoradnia);
    obj->UstawPacjentaPobytWizyte(kPacjent, kPobytDnia, 2);
    obj->FieldByName(QStringLiteral("gabinet"))->SetAsInteger(kPoradnia);
    for (auto [nazwa, wartosc] :
         {std::pair{"pacjent", kPacjent}, std::pair{"Pacjent", kPacjent}, std::pair{"pobyt", kPobytDnia},
          std::pair{"Pobyt", kPobytDnia}, std::pair{"wizyta", 2}, std::pair{"Wizyta", 2},
          std::pair{"zaklad", kPoradnia}, std::pair{"Gabinet", kPoradnia}})
        EXPECT_EQ(obj->FieldByName(QString::fromLatin1(nazwa))->AsInteger(), wartosc) << nazwa;
}

// The unit's duties from today tell whether it works by a schedule; a duty blocked for bookings
// still counts, one that ended yesterday does not.
TEST_F(PrzychodniaTest, TheUnitHasSchedulesWhenItHasADutyFromToday) {
    constexpr int kZPrzeszlosci = 8602;
    constexpr int kBezDyzurow = 8603;
    Db().Exec(
        QStringLiteral("INSERT INTO Slowniki_placowe (TYP, IDENT, NAZWA) VALUES ('TDZ', 'POR', 'Poradnia')"));
    for (int z : {kZPrzeszlosci, kBezDyzurow})
        Db().Exec(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (:k, 'Gabinet', 'P')"),
                  {z});
    const QDate dzis = KvnClock::Instance().Now().date();
    const struct { int klucz, zaklad, dni; } dyzury[] = {{8641, kPoradnia, 1}, {8642, kZPrzeszlosci, -1}};
    for (const auto& d : dyzury)
        Db().Exec(QStringLiteral("INSERT INTO Dyzur (KLUCZ, ANGAZ, ZAKLAD, TYP_DYZURU, DATA_OD, DATA_DO, "
                                 "BLOKUJREZERWACJE) VALUES (:k, 1, :z, 'POR', :od, :do, 'T')"),
                  {d.klucz, d.zaklad, QDateTime(dzis.addDays(d.dni), QTime(8, 0)),
                   QDateTime(dzis.addDays(d.dni), QTime(12, 0))});
    const struct {
        int zaklad;
        bool grafiki;
    } cases[] = {
        {kPoradnia, true}, {kZPrzeszlosci, false}, {kBezDyzurow, false}, {kPoradnia, true}, {0, false}};
    for (const auto& c : cases) {
        obj->SetZaklad(c.zaklad);
        EXPECT_EQ(obj->SaGrafiki(), c.grafiki) << c.zaklad;
    }
    // Through the visit-data object as windows hold it.
    TobjDaneWizyty& wizyta = *obj;
    wizyta.SetZaklad(kPoradnia);
    EXPECT_TRUE(obj->SaGrafiki());
    Db().Exec(QStringLiteral("DELETE FROM Dyzur WHERE KLUCZ IN (8641, 8642)"));
}

TEST_F(PrzychodniaTest, TheDeskFindsTheDaysStayOrMakesOneFromTheOrder) {
    Biurko(QDate(2026, 6, 2));
    EXPECT_EQ(obj->PobytDlaPacjenta(kPacjent), kPobytDnia);
    EXPECT_EQ(obj->Pobyt(), kPobytDnia);
    EXPECT_EQ(obj->FieldByName(QStringLiteral("PoczatekPobytu"))->AsDateTime(),
              QDateTime(QDate(2026, 6, 2), QTime(8, 15)));
    EXPECT_EQ(obj->PobytDlaPacjenta(kBezNfz), 0);

    // The patient who has the day's stay is given it again.
    obj->PacjentRejestracji(kPacjent, 0);
    EXPECT_EQ(obj->Pobyt(), kPobytDnia);
    EXPECT_EQ(obj->dmPobyty()->Pobyty()->State(), KvnDataSetState::Browse);

    // Another day and an order: a new stay of kind 'A' from the order's referral and payer.
    Biurko(QDate(2026, 6, 3));
    obj->PacjentRejestracji(kBezNfz, 0, false, false, kZlecenie);
    TKvnClientDataSet& pobyt = *obj->dmPobyty()->Pobyty();
    ASSERT_EQ(pobyt.State(), KvnDataSetState::Insert);
    EXPECT_NE(obj->Pobyt(), kPobytDnia);
    EXPECT_EQ(obj->Pobyt(), pobyt.FieldByName(QStringLiteral("KLUCZ")).AsInteger());
    EXPECT_EQ(pobyt.FieldByName(QStringLiteral("RODZAJ")).AsString().trimmed(), u"A");
    EXPECT_EQ(pobyt.FieldByName(QStringLiteral("ZGL_ZAKLAD")).AsInteger(), kPoradnia);
    EXPECT_EQ(pobyt.FieldByName(QStringLiteral("ZGL_DATA")).AsDateTime(),
              QDateTime(QDate(2026, 6, 3), QTime(0, 0)));
    EXPECT_EQ(pobyt.FieldByName(QStringLiteral("PODSTAWA")).AsString().trimmed(), u"K");
    EXPECT_EQ(pobyt.FieldByName(QStringLiteral("DOK_UBEZP_TYP_INSTYTUCJI")).AsString().trimmed(), u"N");
    EXPECT_EQ(pobyt.FieldByName(QStringLiteral("SKR_LEK_NI")).AsString().trimmed(), u"Dr Zięba");
    EXPECT_EQ(pobyt.FieldByName(QStringLiteral("CHOROBAZAS1")).AsString().trimmed(), u"I10");

    obj->ZapiszPobytRejestracji();
    const int klucz = obj->Pobyt();
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Pobyty WHERE KLUCZ = :k AND RODZAJ = 'A' AND "
                                        "ZGL_ROK = 2026 AND ZGL_NUMER > 0"),
                         {klucz}),
              1);
    obj->ZamknijWszystko();
    EXPECT_EQ(obj->Pacjent(), 0);
    EXPECT_EQ(obj->Pobyt(), 0);
    EXPECT_FALSE(obj->dmPobyty()->Pobyty()->Active());
    // The stay is the day's stay now.
    EXPECT_EQ(obj->PobytDlaPacjenta(kBezNfz), klucz);
}

TEST_F(PrzychodniaTest, AReferralDatedAfterTheVisitStopsTheDeskSave) {
    const struct {
        QDate skierowanie;
        bool zapisany;
    } cases[] = {{QDate(2026, 6, 4), true}, {QDate(2026, 6, 5), false}};
    for (const auto& c : cases) {
        Biurko(QDate(2026, 6, 4));
        obj->PacjentRejestracji(kBezNfz, -1);
        TKvnClientDataSet& pobyt = *obj->dmPobyty()->Pobyty();
        ASSERT_EQ(pobyt.State(), KvnDataSetState::Insert);
        // A patient without an NFZ branch pays; the visit type comes at the save.
        EXPECT_EQ(pobyt.FieldByName(QStringLiteral("DOK_UBEZP_TYP_INSTYTUCJI")).AsString().trimmed(), u"P");
        pobyt.FieldByName(QStringLiteral("SKR_DATA")).SetAsDateTime(QDateTime(c.skierowanie, QTime(23, 0)));
        const int klucz = obj->Pobyt();
        QString blad;
        try {
            obj->ZapiszPobytRejestracji();
        } catch (const EKvnError& e) {
            blad = e.Message();
        }
        EXPECT_EQ(blad.isEmpty(), c.zapisany) << blad.toStdString();
        if (!c.zapisany) {
            EXPECT_EQ(blad, u"Data skierowania późniejsza od daty wizyty");
        }
        EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Pobyty WHERE KLUCZ = :k"), {klucz}),
                  c.zapisany ? 1 : 0);
        obj->dmPobyty()->PobytyAnuluj();
        obj->ZamknijWszystko();
    }
}

// At the desk an order of a patient who has the day's stay is filled from it (payer, basis,
// visit type, programme, the referral dated by its day, the main diagnosis) and saved from the
// admission order window under that stay, no second stay made.
TEST_F(PrzychodniaTest, AnOrderFromTheDeskTakesTheStaysBasisAndIsSavedUnderIt) {
    constexpr int kRejestracja = 8604;
    constexpr int kPobyt = 8622;
    constexpr int kPacjentDesk = 8613;
    Db().Exec(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (:k, 'Rejestracja', 'R')"),
              {kRejestracja});
    Db().Exec(
        QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, KASACHORYCH) VALUES (:k, 'Czapla', '07')"),
        {kPacjentDesk});
    Db().Exec(QStringLiteral("INSERT INTO Firmy (KLUCZ, NAZWA) VALUES (8641, 'Przychodnia kierująca')"));
    Db().Exec(QStringLiteral(
                  "INSERT INTO Pobyty (KLUCZ, PACJENT, RODZAJ, ZGL_ZAKLAD, ZGL_DATA, ZGL_ROK, ZGL_NUMER, "
                  "PODSTAWA, DOK_UBEZP_TYP_INSTYTUCJI, DOK_UBEZP_ODDZIAL_NFZ, TYPWIZYTY, PROGRAMMED, "
                  "SKR_FIRMA, SKR_ZAKLAD, SKR_OSOBA, SKR_DATA, CHOROBAZAS1) VALUES (:k, :p, 'A', :z, "
                  "'2026-06-10 09:30', 2026, 7, 'K', 'N', '07', '3', 'P1', 8641, :sz, NULL, "
                  "'2026-06-08 14:20', 'J45.0')"),
              {kPobyt, kPacjentDesk, kRejestracja, kPoradnia});
    obj->SetZaklad(kRejestracja);
    obj->SetState(QStringLiteral("REJESTRACJAPRZYCHODNI"));
    obj->FieldByName(QStringLiteral("DataPrzyjecia"))->SetAsDateTime(QDateTime(QDate(2026, 6, 10), QTime()));
    obj->PacjentRejestracji(kPacjentDesk, 0);
    ASSERT_EQ(obj->Pobyt(), kPobyt);
    const KvnDataSet& pobyt = *obj->dmPobyty()->Pobyty();

    TdmZlecenia& dm = *obj->dmZlecenia();
    dm.ZleceniaAppend();
    KvnDataSet& z = *dm.Zlecenia();
    for (const auto& [pole, wartosc] : std::initializer_list<std::pair<const char*, QVariant>>{
             {"PACJENT", kPacjentDesk},
             {"POBYT", kPobyt},
             {"ZAKLAD", kRejestracja},
             {"ZLC_ZAKLAD", kRejestracja},
             {"WYK_ZAKLAD", kPoradnia},
             {"TYP", QStringLiteral("B")},
             {"RODZAJ", QStringLiteral("J")},
             {"STAN", QStringLiteral("D")},
             {"SKR_OSOBA", 8651},
             {"DATA", QDateTime(QDate(2026, 6, 10), QTime(9, 40))},
             {"NA_KIEDY", QDateTime(QDate(2026, 6, 12), QTime())}})
        z.FieldByName(QString::fromLatin1(pole)).SetAsVariant(wartosc);
    obj->ZlecenieZRejestracji(pobyt, z);
    const auto tekst = [&z](const char* pole) {
        return z.FieldByName(QString::fromLatin1(pole)).AsString().trimmed();
    };
    EXPECT_EQ(tekst("PODSTAWA"), u"K");
    EXPECT_EQ(tekst("DOK_UBEZP_TYP_INSTYTUCJI"), u"N");
    EXPECT_EQ(tekst("DOK_UBEZP_ODDZIAL_NFZ"), u"07");
    EXPECT_EQ(tekst("TYPWIZYTY"), u"3");
    EXPECT_EQ(tekst("PROGRAMMED"), u"P1");
    EXPECT_EQ(z.FieldByName(QStringLiteral("SKR_FIRMA")).AsInteger(), 8641);
    EXPECT_EQ(z.FieldByName(QStringLiteral("SKR_ZAKLAD")).AsInteger(), kPoradnia);
    EXPECT_TRUE(z.FieldByName(QStringLiteral("SKR_OSOBA")).IsNull()) << "the stay names no referring doctor";
    EXPECT_EQ(z.FieldByName(QStringLiteral("SKR_DATA")).AsDateTime(),
              QDateTime(QDate(2026, 6, 8), QTime(0, 0)));
    EXPECT_EQ(tekst("CHOROBA"), u"J45.0");

    Db().Exec(QStringLiteral("INSERT INTO Prawa_uzytkownikow (OSOBA, KTO, RODZAJ, ZAKLADKA, DOTYCZY, PRAWO, "
                             "WARTOSC) VALUES (:o, 'O', 'F', 'REJESTRACJA', :z, 'WIZYTY', 'NEW')"),
              {7, kRejestracja});
    program->UserKey = 7;
    KvnModalScope modalne;
    QPointer<TfrmZleceniePrzyjecia> okno;
    OpenForm(okno, {.Args = {false, true}, .ParamObject = obj.get(), .ZakladOrg = kRejestracja});
    ASSERT_TRUE(okno);
    const auto zwolnij = qScopeGuard([&okno] { delete okno.data(); });
    okno->KvnTestForm();
    okno->ActionList()->UpdateFormState(true, true);
    ASSERT_TRUE(okno->actZapisz->isEnabled())
        << okno->GetFormState(QStringLiteral("ISDATA")) << okno->GetFormState(QStringLiteral("EDIT"))
        << okno->GetUserState(QStringLiteral("EDIT"));
    okno->actZapisz->Execute();
    const int klucz = z.FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Zlecenia WHERE KLUCZ = :k AND POBYT = :p AND "
                                        "PODSTAWA = 'K' AND CHOROBA = 'J45.0' AND SKR_FIRMA = 8641 AND "
                                        "SKR_DATA = '2026-06-08'"),
                         {klucz, kPobyt}),
              1);
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Pobyty WHERE PACJENT = :p"), {kPacjentDesk}),
              1);
}

} // namespace
