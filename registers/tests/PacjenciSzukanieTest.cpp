#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnProgram.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/patients/sPacjenci.h"
#include "testsupport/db/SessionTestBed.h"
#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnCheckBox.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/controls/KvnEdit.h"
#include "ui/forms/KvnModal.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

QStringList Nazwiska(KvnDataSet& d) {
    QStringList nazwiska;
    if (!d.Active())
        return nazwiska;
    for (d.First(); !d.Eof(); d.Next())
        nazwiska << d.FieldByName(QStringLiteral("NAZWISKO")).AsString().trimmed();
    return nazwiska;
}

class PacjenciSzukanieTest : public SysdbaSessionTest {
protected:
    PacjenciSzukanieTest() : SysdbaSessionTest(TestProgram::Bound) {}

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        program->UserKey = 7;
        if (Db().Count("SELECT COUNT(*) FROM Pacjenci WHERE KLUCZ BETWEEN 72001 AND 72099") > 0)
            return;
        const struct {
            int klucz;
            const char* nazwisko;
            const char* pesel;
            const char* numer;
        } pacjenci[] = {{72001, "Peselowa", "80051712345", "N-100"},
                        {72002, "Numerowy", "81010154321", "N-200"},
                        {72003, "Nazwiskowa", "82020267890", "N-300"},
                        {72004, "Poradniany", "83030311111", "N-400"}};
        for (const auto& p : pacjenci)
            Db().Exec(
                "INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, PESEL, NUMER) VALUES (:k, :n, 'Anna', :p, :u)",
                {p.klucz, QString::fromUtf8(p.nazwisko), QString::fromLatin1(p.pesel),
                 QString::fromLatin1(p.numer)});
        // Clinic 501 holds a current patient, clinic 502 only one deregistered long ago.
        Db().Exec(
            "INSERT INTO PacjenciPoradni (ZAKLAD, PACJENT, NUMER, KONIEC) VALUES (501, 72004, 1, NULL)");
        Db().Exec("INSERT INTO PacjenciPoradni (ZAKLAD, PACJENT, NUMER, KONIEC) "
                  "VALUES (502, 72003, 1, '2001-01-01')");
    }
    void TearDown() override {
        ReleaseForm(okno);
        SysdbaSessionTest::TearDown();
    }

    QPointer<TskPacjenci> okno;
};

TEST_F(PacjenciSzukanieTest, TheFirstGivenArgumentIsSearchedAtOnceAndThePeselWins) {
    const struct {
        const char* opis;
        TVarRecsArray args;
        const char* rodzaj;
        const char* wynik;
    } przypadki[] = {
        {"PESEL, numer i nazwisko", {"80051712345", "N-200", false, "Nazwiskowa"}, "PESEL", "Peselowa"},
        {"PESEL ze średnikiem", {"81010154321;dalszy tekst", "", false, ""}, "PESEL", "Numerowy"},
        {"numer i nazwisko", {"", "N-200", false, "Nazwiskowa"}, "NUMER", "Numerowy"},
        {"samo nazwisko", {"", "", false, "Nazwiskowa"}, "PESEL", "Nazwiskowa"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        ASSERT_TRUE(OpenForm(okno, {.Args = p.args}));
        okno->FormActivate();
        EXPECT_EQ(okno->OpenDataObject()->FieldByName(QStringLiteral("Rodzaj"))->AsString(),
                  QString::fromLatin1(p.rodzaj));
        EXPECT_EQ(Nazwiska(*okno->dmPacjenci()->Pacjenci()), QStringList{QString::fromUtf8(p.wynik)});
        ReleaseForm(okno);
    }
}

TEST_F(PacjenciSzukanieTest, OnlyAClinicWithCurrentPatientsOffersItsPatients) {
    const struct {
        int poradnia;
        bool oferuje;
    } przypadki[] = {{0, false}, {502, false}, {501, true}, {503, false}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.poradnia);
        // One window for all clinics: each new clinic is weighed again.
        ASSERT_TRUE(OpenForm(okno, {.Args = {"", "", false, "", p.poradnia}}));
        EXPECT_EQ(okno->Poradnia(), p.poradnia);
        EXPECT_EQ(!okno->PacjenciPoradni->isHidden(), p.oferuje);
        EXPECT_EQ(okno->OpenDataObject()->FieldByName(QStringLiteral("PoradniaPacjenta"))->AsInteger(),
                  p.oferuje ? p.poradnia : 0);
        okno->PacjenciPoradni->setChecked(true);
        okno->KvnTestForm();
        EXPECT_EQ(!okno->NumerPoradni->isHidden(), p.oferuje);
        EXPECT_EQ(!okno->lblNumerPoradni->isHidden(), p.oferuje);
        okno->PacjenciPoradni->setChecked(false);
    }

    // With the box checked, the name finds only the clinic's patients.
    ASSERT_TRUE(OpenForm(okno, {.Args = {"", "", false, "", 501}}));
    okno->PacjenciPoradni->setChecked(true);
    okno->OpenDataObject()->FieldByName(QStringLiteral("PacjenciPoradni"))->SetAsBoolean(true);
    okno->OpenDataObject()->FieldByName(QStringLiteral("NazwiskoImie"))->SetAsString(QStringLiteral("P"));
    okno->Seek(false);
    EXPECT_EQ(Nazwiska(*okno->dmPacjenci()->Pacjenci()), QStringList{QStringLiteral("Poradniany")});
}

TEST_F(PacjenciSzukanieTest, RegistrationModeAddsTheDeclarationNumberAndShowsThePrimaryCareColumn) {
    ASSERT_TRUE(OpenForm(okno, {.Args = {"", "", true}}));
    okno->FormActivate();
    okno->Rodzaj->SetValue(QStringLiteral("DEKLARACJA"));
    EXPECT_EQ(okno->OpenDataObject()->FieldByName(QStringLiteral("Rodzaj"))->AsString(),
              QStringLiteral("DEKLARACJA"));
    EXPECT_TRUE(okno->dmPacjenci()->Pacjenci()->KvnDataSetCustomState().ReadAsBoolean(
        QStringLiteral("DODSTAN"), QStringLiteral("SZUKANIEPRZYCHODNIA"), false));
    ReleaseForm(okno);

    ASSERT_TRUE(OpenForm(okno, {.Args = {"", "", false}}));
    okno->FormActivate();
    okno->Rodzaj->SetValue(QStringLiteral("DEKLARACJA"));
    EXPECT_NE(okno->OpenDataObject()->FieldByName(QStringLiteral("Rodzaj"))->AsString(),
              QStringLiteral("DEKLARACJA"));
}

TEST_F(PacjenciSzukanieTest, TheModalEntryOpensTheCallersPatientAndACancelGivesZero) {
    TdmPacjenci wywolujacy;
    KvnModalScope modal;
    modal.Next([](QWidget& window) {
        auto& s = dynamic_cast<TskPacjenci&>(window);
        s.FormActivate();
        s.actPobierz->Execute();
        return s.ModalResult() == mrOK;
    });
    EXPECT_EQ(TskPacjenci::SzukajModalnie(okno, wywolujacy.Pacjenci(), {"", "N-300", false}), 72003);
    EXPECT_EQ(wywolujacy.KluczPacjenta(), 72003);
    EXPECT_EQ(wywolujacy.Pacjenci()->FieldByName(QStringLiteral("NAZWISKO")).AsString().trimmed(),
              QStringLiteral("Nazwiskowa"));

    // A cancel leaves the caller's patient where it was.
    modal.Next([](QWidget& window) {
        auto& s = dynamic_cast<TskPacjenci&>(window);
        s.FormActivate();
        s.actAnuluj->Execute();
        return s.ModalResult() == mrOK;
    });
    EXPECT_EQ(TskPacjenci::SzukajModalnie(okno, wywolujacy.Pacjenci(), {"80051712345", "", false}), 0);
    EXPECT_EQ(wywolujacy.KluczPacjenta(), 72003);

    // A pick in a dataset of another kind is opened on the patient by its key.
    QObject wlasciciel;
    TKvnDataSetProvider* provider = nullptr;
    TKvnClientDataSet& obcy = *NowyZbiorRejestru(&wlasciciel, QStringLiteral("Obcy"), provider);
    modal.Next([](QWidget& window) {
        auto& s = dynamic_cast<TskPacjenci&>(window);
        s.FormActivate();
        s.actPobierz->Execute();
        return s.ModalResult() == mrOK;
    });
    EXPECT_EQ(TskPacjenci::SzukajModalnie(okno, &obcy, {"83030311111"}), 72004);
    EXPECT_EQ(obcy.FieldByName(QStringLiteral("KLUCZ")).AsInteger(), 72004);
    EXPECT_TRUE(modal.AllUsed());
}

// The look-up's list reads only the columns it shows; the caller gets the picked patient whole.
TEST_F(PacjenciSzukanieTest, APickGivesTheCallerTheColumnsTheListDoesNotRead) {
    Db().Exec("UPDATE Pacjenci SET MIEJSCEURODZ = 'Gniezno', DRUGIEIMIE = 'Maria' WHERE KLUCZ = 72003");
    TdmPacjenci wywolujacy;
    KvnModalScope modal;
    modal.Next([](QWidget& window) {
        auto& s = dynamic_cast<TskPacjenci&>(window);
        s.FormActivate();
        s.actPobierz->Execute();
        return s.ModalResult() == mrOK;
    });
    EXPECT_EQ(TskPacjenci::SzukajModalnie(okno, wywolujacy.Pacjenci(), {"", "", false, "Nazwiskowa"}), 72003);
    EXPECT_TRUE(modal.AllUsed());
    const KvnDataSet& d = *wywolujacy.Pacjenci();
    EXPECT_EQ(d.FieldByName(QStringLiteral("MIEJSCEURODZ")).AsString().trimmed(), QStringLiteral("Gniezno"));
    EXPECT_EQ(d.FieldByName(QStringLiteral("DRUGIEIMIE")).AsString().trimmed(), QStringLiteral("Maria"));
}

} // namespace
