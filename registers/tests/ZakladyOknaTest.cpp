#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/extensions/KvnAPIImplementation.h"
#include "framework/program/KvnProgram.h"
#include "platform/core/KvnError.h"
#include "registers/persons/dmOsoby.h"
#include "registers/persons/sOsoby.h"
#include "registers/units/dmZaklady.h"
#include "registers/units/fZaklady.h"
#include "registers/units/sZaklady.h"
#include "testsupport/db/DataSetFields.h"
#include "testsupport/db/SessionTestBed.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/controls/KvnEdit.h"
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/forms/KvnModal.h"

#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using KvnTestFields::SetText;

// A modal step of the unit look-up: the unit of this name is searched and picked.
KvnModal::Runner Wybierz(const QString& nazwa) {
    return [nazwa](QWidget& window) {
        auto& s = dynamic_cast<TskZaklady&>(window);
        s.eNazwa->setText(nazwa);
        s.eNazwa->SendToDataOpenObject();
        s.SeekObject = s.eNazwa;
        s.SeekText = nazwa;
        s.Seek(false);
        EXPECT_EQ(s.dmZaklady()->Zaklady()->RecordCount(), 1) << nazwa.toStdString();
        s.DoSetResult();
        s.SetModalResult(mrOK);
        return true;
    };
}

class ZakladyOknaTest : public SysdbaSessionTest {
protected:
    ZakladyOknaTest() : SysdbaSessionTest(TestProgram::Bound) {}

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        program->UserKey = 7;
        program->UserId = QStringLiteral("SYSDBA");
        program->SetDictionary("", "GrupyZakladowMedycyna", QStringLiteral("O=Oddziały\nP=Poradnie\nM=Inne"),
                               aplmClear);
        KluczZapisanegoZakladu = 0;
        IdentZapisanegoZakladu.clear();
    }
    void TearDown() override {
        ReleaseForm(form);
        ReleaseForm(szukaj);
        SysdbaSessionTest::TearDown();
    }

    int Jednostka(const QString& nazwa, const char* grupa = "O") {
        TdmZaklady dm;
        dm.SetKluczZakladu(0);
        SetText(*dm.Zaklady(), "NAZWA", nazwa);
        SetText(*dm.Zaklady(), "GRUPA", QString::fromLatin1(grupa));
        const int klucz = dm.KluczZakladu();
        dm.ZakladyZapisz();
        return klucz;
    }

    QPointer<TfrmZaklady> form;
    QPointer<TskZaklady> szukaj;
};

TEST_F(ZakladyOknaTest, AModalCallWithKeyZeroStartsANewWardOfTheGroup) {
    KvnModalScope modal;
    int podana = 0;
    modal.Next([](QWidget& window) {
        auto& f = dynamic_cast<TfrmZaklady&>(window);
        KvnDataSet& zaklady = *f.dmZaklady()->Zaklady();
        EXPECT_EQ(zaklady.State(), KvnDataSetState::Insert);
        EXPECT_EQ(Tekst(zaklady, "GRUPA"), QStringLiteral("O"));
        EXPECT_EQ(f.cbGrupa->Name(), QStringLiteral("Oddziały"));
        for (QAction* a :
             std::initializer_list<QAction*>{f.actNowy, f.actSzukaj, f.actUsun, f.actWyczysc, f.actKoniec})
            EXPECT_FALSE(a->isVisible()) << a->text().toStdString();
        EXPECT_TRUE(f.BottomMenuPanel->isHidden());
        SetText(zaklady, "NAZWA", QStringLiteral("Oddział nowy"));
        SetText(zaklady, "IDENT", QStringLiteral("ON1"));
        f.actZapisz->Execute();
        return f.ModalResult() == mrOK;
    });
    ASSERT_TRUE(
        OpenForm(form, {.Args = {0, QChar(u'O')}, .Modal = true, .OnSetResult = [&](QObject*, KvnDataSet* d) {
                            podana = d->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
                        }}));
    EXPECT_GT(KluczZapisanegoZakladu, 0);
    EXPECT_EQ(podana, KluczZapisanegoZakladu);
    EXPECT_EQ(IdentZapisanegoZakladu.trimmed(), QStringLiteral("ON1"));
    EXPECT_EQ(Db().Select("SELECT GRUPA FROM Zaklady WHERE KLUCZ = :k", {KluczZapisanegoZakladu})
                  .toString()
                  .trimmed(),
              QStringLiteral("O"));

    // Cancelled, nothing is written and the window answers Cancel.
    modal.Next([](QWidget& window) {
        auto& f = dynamic_cast<TfrmZaklady&>(window);
        SetText(*f.dmZaklady()->Zaklady(), "NAZWA", QStringLiteral("Oddział anulowany"));
        f.actAnuluj->Execute();
        return f.ModalResult() == mrOK;
    });
    EXPECT_FALSE(OpenForm(form, {.Args = {0, QChar(u'O')}, .Modal = true}));
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Zaklady WHERE NAZWA = 'Oddział anulowany'"), 0);
}

TEST_F(ZakladyOknaTest, TheUnitItselfIsRefusedAsItsParent) {
    const int szpital = Jednostka(QStringLiteral("Szpital Główny"), "M");
    const int oddzial = Jednostka(QStringLiteral("Oddział Wewnętrzny"));
    ASSERT_TRUE(OpenForm(form));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Jednostka organizacyjna"));
    form->dmZaklady()->SetKluczZakladu(oddzial);
    form->KvnTestForm();
    EXPECT_FALSE(form->btnNadrzedny->isHidden());
    // No parent yet: nothing to clear.
    EXPECT_TRUE(form->btnNadrzednyUsun->isHidden());

    KvnModalScope modal;
    modal.Next(Wybierz(QStringLiteral("Oddział Wewnętrzny")));
    try {
        form->WybierzNadrzedny();
        ADD_FAILURE() << "the unit became its own parent";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("To jest ta sama jednostka"));
    }
    KvnDataSet& zaklady = *form->dmZaklady()->Zaklady();
    EXPECT_EQ(zaklady.State(), KvnDataSetState::Browse);
    EXPECT_TRUE(zaklady.FieldByName(QStringLiteral("NADRZEDNY")).IsNull());

    modal.Next(Wybierz(QStringLiteral("Szpital Główny")));
    form->WybierzNadrzedny();
    EXPECT_EQ(zaklady.FieldByName(QStringLiteral("NADRZEDNY")).AsInteger(), szpital);
    form->actZapisz->Execute();
    EXPECT_EQ(Db().Select("SELECT NADRZEDNY FROM Zaklady WHERE KLUCZ = :k", {oddzial}).toInt(), szpital);
    form->dmZaklady()->SetKluczZakladu(oddzial);
    EXPECT_EQ(Tekst(zaklady, "OpisNadrzednego").isEmpty(), false);
    form->KvnTestForm();
    EXPECT_FALSE(form->btnNadrzednyUsun->isHidden());
    form->WyczyscNadrzedny();
    EXPECT_TRUE(zaklady.FieldByName(QStringLiteral("NADRZEDNY")).IsNull());
    form->actAnuluj->Execute();

    // The head comes from the person look-up.
    TdmOsoby osoby;
    osoby.SetKluczOsoby(0);
    const int szef = osoby.KluczOsoby();
    for (const auto& [pole, wartosc] : {std::pair{"NAZWISKO", "Ordynator"}, std::pair{"IMIE", "Jan"},
                                        std::pair{"PLEC", "M"}, std::pair{"NUMER", "ORD1"}})
        SetText(*osoby.Osoby(), pole, QString::fromUtf8(wartosc));
    osoby.OsobyZapisz();
    modal.Next([szef](QWidget& window) {
        auto& s = dynamic_cast<TskOsoby&>(window);
        s.Rodzaj->SetValue(QStringLiteral("KLUCZ"));
        s.Pozostale->setText(QString::number(szef));
        s.Pozostale->SendToDataOpenObject();
        s.SeekObject = s.Pozostale;
        s.SeekText = s.Pozostale->text();
        s.Seek(false);
        s.DoSetResult();
        s.SetModalResult(mrOK);
        return true;
    });
    form->WybierzSzefa();
    EXPECT_EQ(zaklady.FieldByName(QStringLiteral("SZEF")).AsInteger(), szef);
    form->actZapisz->Execute();
    EXPECT_EQ(Db().Select("SELECT SZEF FROM Zaklady WHERE KLUCZ = :k", {oddzial}).toInt(), szef);
    EXPECT_TRUE(modal.AllUsed());
}

TEST_F(ZakladyOknaTest, CostCentreModeOffersNeitherPhoneNorHead) {
    const struct {
        bool osrodki;
        const char* tytul;
    } przypadki[] = {{false, "Jednostka organizacyjna"}, {true, "Ośrodki kosztów"}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.tytul);
        ASSERT_TRUE(OpenForm(form, {.Args = {0, QChar(), 0, false, p.osrodki}}));
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8(p.tytul));
        ASSERT_TRUE(form->Edycja(QStringLiteral("TELEFON")));
        EXPECT_EQ(form->Edycja(QStringLiteral("TELEFON"))->isVisibleTo(form), !p.osrodki);
        EXPECT_EQ(form->Edycja(QStringLiteral("OpisSzefa"))->isVisibleTo(form), !p.osrodki);
        EXPECT_TRUE(form->Edycja(QStringLiteral("OpisNadrzednego"))->isVisibleTo(form));
        EXPECT_TRUE(form->actKoniec->isVisible());
        ReleaseForm(form);
    }
}

TEST_F(ZakladyOknaTest, TheLookUpKeepsTheUsersGroupForTheSameGroup) {
    Jednostka(QStringLiteral("Wybór oddział"), "O");
    Jednostka(QStringLiteral("Wybór poradnia"), "P");
    const struct {
        const char* argument;
        const char* wybranaPrzezUzytkownika;
        const char* grupa;
    } kroki[] = {
        {"O", "P", "O"},
        // The same group again: the user's choice stays.
        {"O", nullptr, "P"},
        // Another group: the caller's group wins.
        {"", nullptr, ""},
        {"P", nullptr, "P"},
    };
    for (const auto& k : kroki) {
        SCOPED_TRACE(k.argument);
        const QString argument = QString::fromLatin1(k.argument);
        ASSERT_TRUE(
            OpenForm(szukaj, {.Args = {argument.isEmpty() ? QChar() : argument.at(0), false, 0, false}}));
        EXPECT_EQ(szukaj->windowTitle(), QStringLiteral("Wybór jednostki organizacyjnej"));
        EXPECT_EQ(szukaj->cbGrupa->Value(), QString::fromLatin1(k.grupa));
        EXPECT_EQ(szukaj->cbRodzaj->Value(), QStringLiteral("IDENT"));
        if (k.wybranaPrzezUzytkownika)
            szukaj->cbGrupa->SetValue(QString::fromLatin1(k.wybranaPrzezUzytkownika));
        szukaj->eNazwa->setText(QStringLiteral("Wybór"));
        szukaj->eNazwa->SendToDataOpenObject();
        szukaj->SeekObject = szukaj->eNazwa;
        szukaj->Seek(false);
        const int oczekiwane = szukaj->cbGrupa->Value().isEmpty() ? 2 : 1;
        EXPECT_EQ(szukaj->dmZaklady()->Zaklady()->RecordCount(), oczekiwane);
        szukaj->close();
    }
}

TEST_F(ZakladyOknaTest, TheExtensionSeekAnswersThePickedUnit) {
    const int klucz = Jednostka(QStringLiteral("Rozszerzenie jednostka"), "P");
    UstawWyborZakladu();
    KvnModalScope modal;
    modal.Next([](QWidget& window) {
        auto& s = dynamic_cast<TskZaklady&>(window);
        EXPECT_EQ(s.cbGrupa->Value(), QStringLiteral("P"));
        return Wybierz(QStringLiteral("Rozszerzenie"))(window);
    });
    modal.Next([](QWidget&) { return false; });
    TKvnDataBase api(*module);
    EXPECT_EQ(api.KvnFetchSeekIntegerKey(QStringLiteral("zaklady"), {QStringLiteral("P"), false, 0, false}),
              klucz);
    EXPECT_EQ(api.KvnFetchSeekIntegerKey(QStringLiteral("ZAKLADY"), {QStringLiteral("P"), false, 0, false}),
              0);
    EXPECT_TRUE(modal.AllUsed());
    SetExtSeekHandler(QStringLiteral("ZAKLADY"), nullptr);
    ReleaseForm(OknoWyboruZakladowExt);
}

} // namespace
