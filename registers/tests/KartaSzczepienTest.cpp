#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "orders/catalogue/sProcedury.h"
#include "orders/data/dZlecenia.h"
#include "platform/core/KvnError.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/patients/fKartaSzczepien.h"
#include "testsupport/db/SessionTestBed.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/dbcontrols/KvnDBDate.h"
#include "ui/forms/KvnModal.h"

#include <gtest/gtest.h>

namespace {

// The next Saturday at least a week ahead: its Monday after is made a holiday by the fixture.
QDate Sobota() {
    QDate d = QDate::currentDate().addDays(7);
    while (d.dayOfWeek() != 6)
        d = d.addDays(1);
    return d;
}

// The model schedule: a vaccination 30 days after birth, one 2 days after birth and an inactive
// one 31 days after birth.
constexpr int kDni = 30;

class KartaSzczepienTest : public SysdbaSessionTest {
protected:
    KartaSzczepienTest() : SysdbaSessionTest(TestProgram::Bound) {}

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        program->UserKey = 7;
        program->UserId = QStringLiteral("SYSDBA");
        SeekResultKey = 0;
        if (Db().Count("SELECT COUNT(*) FROM Procedury WHERE KLUCZ = 17501") > 0)
            return;
        Db().Exec("INSERT INTO Procedury (KLUCZ, NAZWA, MKPM, SYMBOL, AKTYWNA) VALUES (17501, 'Szczepienie "
                  "przeciw WZW typu B', '99.55', 'WZWB', 'T')");
        Db().Exec("INSERT INTO Procedury (KLUCZ, NAZWA, MKPM, SYMBOL, AKTYWNA) VALUES (17502, 'Szczepienie "
                  "przeciw gruźlicy', '99.33', 'BCG', 'T')");
        const struct {
            int klucz, procedura, dzien;
            const char* aktywne;
        } wzory[] = {{17511, 17501, kDni, "T"}, {17512, 17502, 2, "T"}, {17513, 17502, kDni + 1, "N"}};
        for (const auto& w : wzory)
            Db().Exec(
                "INSERT INTO HARMONOGRAM_SZCZEPIEN (KLUCZ, TYP, PROCEDURA, AKTYWNE, ROK, MIESIAC, DZIEN, "
                "UWAGI) VALUES (:k, 'O', :p, :a, 0, 0, :d, 'Dawka pierwsza')",
                {w.klucz, w.procedura, QString::fromLatin1(w.aktywne), w.dzien});
        Db().Exec("INSERT INTO Swieta (DATA) VALUES (:d)", {Sobota().addDays(2)});
    }

    void TearDown() override {
        ReleaseForm(form);
        dm.reset();
        SysdbaSessionTest::TearDown();
    }

    // A patient of the key, born on the day (none: no birth date), current in the caller's module.
    void Pacjent(int klucz, const QDate& urodzony) {
        Db().Exec("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, DATAURODZENIA) VALUES (:k, 'Szczepiony', "
                  "'Jaś', :d)",
                  {klucz, urodzony.isValid() ? QVariant(urodzony) : QVariant()});
        dm = std::make_unique<TdmPacjenci>();
        dm->SetKluczPacjenta(klucz);
    }

    bool Otworz() { return TfrmKartaSzczepien::Otworz(form, dm.get()); }

    void Stany() { form->ActionList()->UpdateFormState(true, true); }

    int Zlecenia(int pacjent) {
        return Db().Count("SELECT COUNT(*) FROM Zlecenia WHERE PACJENT = :p", {pacjent});
    }

    std::unique_ptr<TdmPacjenci> dm;
    QPointer<TfrmKartaSzczepien> form;
};

TEST_F(KartaSzczepienTest, EveryPatientGetsOneCardOnTheFirstOpening) {
    Pacjent(17601, QDate(2024, 1, 10));
    ASSERT_TRUE(Otworz());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Karta szczepień"));
    EXPECT_EQ(form->Pacjent(), 17601);
    EXPECT_TRUE(form->GetFormState(QStringLiteral("OTWARCIEDLAPACJENTA")));
    EXPECT_GT(form->KluczKarty(), 0);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Karta_pacjenta WHERE PACJENT = 17601 AND TYP = 'S'"), 1);
    ReleaseForm(form);
    // The next opening finds the card.
    ASSERT_TRUE(Otworz());
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Karta_pacjenta WHERE PACJENT = 17601 AND TYP = 'S'"), 1);
}

TEST_F(KartaSzczepienTest, TheScheduleMovesPastTheWeekendAndAMondayHolidayAndSkipsDatesGone) {
    const QDate sobota = Sobota();
    Pacjent(17602, sobota.addDays(-kDni));
    ASSERT_TRUE(Otworz());
    Stany();
    EXPECT_TRUE(form->actUtworz->isEnabled());
    KvnInteractionScope interakcja;
    interakcja.Script().AnswerNext(true);
    form->actUtworz->Execute();
    EXPECT_EQ(interakcja.Script().Questions(),
              QStringList{QStringLiteral("Czy wygenerować harmonogram szczepień dla pacjenta ?")});
    EXPECT_EQ(interakcja.Script().Messages(),
              QStringList{QStringLiteral("Harmonogram szczepień wygenerowano")});
    // Only the row still ahead: the Saturday moves past Sunday and the Monday holiday.
    ASSERT_EQ(Zlecenia(17602), 1);
    EXPECT_EQ(Db().Select("SELECT NA_KIEDY FROM Zlecenia WHERE PACJENT = 17602").toDateTime().date(),
              sobota.addDays(3));
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Zlecenia WHERE PACJENT = 17602 AND RODZAJ = 'J' AND TYP = 'E' "
                         "AND STAN = 'D' AND PROCEDURA = 17501 AND INNYKLUCZ = 17511 AND ZLC_OSOBA = 7"),
              1);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Skladniki_kartyPac S JOIN Zlecenia Z ON Z.KLUCZ = S.DOTYCZY "
                         "WHERE S.KARTA = :k AND S.TYP = 'SH'",
                         {form->KluczKarty()}),
              1);
    KvnDataSet& szczepienia = *form->dmPacjenci()->Szczepienia();
    ASSERT_EQ(szczepienia.RecordCount(), 1);
    EXPECT_EQ(szczepienia.FieldByName(QStringLiteral("SYMBOL")).AsString().trimmed(), QStringLiteral("WZWB"));
    // The card follows its vaccination's order.
    ASSERT_TRUE(form->dmZlecenia()->Zlecenia()->Active());
    EXPECT_EQ(form->dmZlecenia()->Zlecenia()->FieldByName(QStringLiteral("UWAGI")).AsString(),
              QStringLiteral("Dawka pierwsza"));

    // The schedule is made only while the card has none.
    Stany();
    EXPECT_FALSE(form->actUtworz->isEnabled());
    EXPECT_THROW(form->actUtworz->Execute(), EKvnAbort);
    EXPECT_EQ(Zlecenia(17602), 1);
}

TEST_F(KartaSzczepienTest, GeneratingRefusesWithoutBirthDateAndReportsWhenEveryDateHasPassed) {
    KvnInteractionScope interakcja;
    Pacjent(17603, QDate());
    ASSERT_TRUE(Otworz());
    try {
        form->actUtworz->Execute();
        ADD_FAILURE() << "no birth date accepted";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Brak daty urodzenia pacjenta"));
    }
    EXPECT_TRUE(interakcja.Script().Questions().isEmpty());
    ReleaseForm(form);

    Pacjent(17604, QDate(1950, 3, 1));
    ASSERT_TRUE(Otworz());
    interakcja.Script().AnswerNext(true);
    form->actUtworz->Execute();
    EXPECT_EQ(interakcja.Script().Messages(),
              QStringList{QStringLiteral("Brak danych do harmonogramu szczepień")});
    EXPECT_EQ(Zlecenia(17604), 0);

    // "No" to the question plans nothing either.
    ReleaseForm(form);
    Pacjent(17605, Sobota().addDays(-kDni));
    ASSERT_TRUE(Otworz());
    interakcja.Script().AnswerNext(false);
    EXPECT_THROW(form->actUtworz->Execute(), EKvnAbort);
    EXPECT_EQ(Zlecenia(17605), 0);
}

TEST_F(KartaSzczepienTest, APlannedVaccinationIsAddedRedatedAndRemovedButAPerformedOneStays) {
    KvnInteractionScope interakcja;
    Pacjent(17606, QDate(2020, 5, 5));
    ASSERT_TRUE(Otworz());
    // A single vaccination of the procedure chosen in the look-up, for today.
    KvnModalScope modal;
    modal.Next([](QWidget& window) {
        auto& f = dynamic_cast<TskProcedury&>(window);
        f.eNazwa->setText(QStringLiteral("gruźlicy"));
        f.eNazwa->SendToDataOpenObject();
        f.SeekObject = f.eNazwa;
        f.Seek(false);
        f.actPobierz->Execute();
        return true;
    });
    form->actNowe->Execute();
    ASSERT_EQ(Zlecenia(17606), 1);
    EXPECT_EQ(Db().Select("SELECT PROCEDURA FROM Zlecenia WHERE PACJENT = 17606").toInt(), 17502);
    EXPECT_EQ(Db().Select("SELECT NA_KIEDY FROM Zlecenia WHERE PACJENT = 17606").toDateTime().date(),
              QDate::currentDate());
    // Cancel in the look-up adds nothing.
    modal.Next([](QWidget&) { return false; });
    EXPECT_THROW(form->actNowe->Execute(), EKvnAbort);
    EXPECT_EQ(Zlecenia(17606), 1);

    // A planned one takes a new date.
    Stany();
    EXPECT_TRUE(form->actUsun->isEnabled());
    EXPECT_FALSE(form->eNaKiedy->ReadOnly());
    const QDateTime nowa(QDate::currentDate().addDays(20), QTime(0, 0));
    form->dmZlecenia()->Zlecenia()->Edit();
    form->dmZlecenia()->Zlecenia()->FieldByName(QStringLiteral("NA_KIEDY")).SetAsDateTime(nowa);
    Stany();
    EXPECT_TRUE(form->GetFormState(QStringLiteral("EDIT")));
    EXPECT_TRUE(form->actZapisz->isEnabled());
    EXPECT_FALSE(form->actUsun->isEnabled());
    EXPECT_FALSE(form->actKoniec->isEnabled());
    form->actZapisz->Execute();
    EXPECT_EQ(Db().Select("SELECT NA_KIEDY FROM Zlecenia WHERE PACJENT = 17606").toDateTime(), nowa);

    // Once performed it can be neither re-dated nor removed.
    const int zlecenie = Db().Select("SELECT KLUCZ FROM Zlecenia WHERE PACJENT = 17606").toInt();
    Db().Exec(
        "INSERT INTO Historia (KLUCZ, PACJENT, ZLECENIE, DATA) VALUES (17650, 17606, :z, CURRENT_TIMESTAMP)",
        {zlecenie});
    form->Install();
    form->dmPacjenci()->SzczepieniaOtwarcie(form->KluczKarty(), QStringLiteral("K"));
    Stany();
    EXPECT_TRUE(form->GetFormState(QStringLiteral("JESTWYKONANIE")));
    EXPECT_FALSE(form->actUsun->isEnabled());
    EXPECT_FALSE(form->actCanEditZlecenie->isEnabled());
    EXPECT_TRUE(form->eNaKiedy->ReadOnly());
    EXPECT_THROW(form->actUsun->Execute(), EKvnAbort);
    EXPECT_EQ(Zlecenia(17606), 1);
    EXPECT_TRUE(interakcja.Script().Questions().isEmpty());

    // Removing a planned one asks first; "no" keeps it.
    Db().Exec("DELETE FROM Historia WHERE KLUCZ = 17650");
    form->dmPacjenci()->SzczepieniaOtwarcie(form->KluczKarty(), QStringLiteral("K"));
    Stany();
    ASSERT_TRUE(form->actUsun->isEnabled());
    interakcja.Script().AnswerNext(false);
    EXPECT_THROW(form->actUsun->Execute(), EKvnAbort);
    EXPECT_EQ(Zlecenia(17606), 1);
    interakcja.Script().AnswerNext(true);
    form->actUsun->Execute();
    EXPECT_EQ(interakcja.Script().Questions().last(),
              QStringLiteral("Czy usunąć szczepienie z harmonogramu ?"));
    EXPECT_EQ(Zlecenia(17606), 0);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Skladniki_kartyPac WHERE KARTA = :k", {form->KluczKarty()}),
              0);
    EXPECT_TRUE(form->dmPacjenci()->Szczepienia()->IsEmpty());
}

} // namespace
