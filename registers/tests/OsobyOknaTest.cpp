#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnProgram.h"
#include "registers/persons/dmOsoby.h"
#include "registers/persons/fOsoby.h"
#include "registers/persons/sOsoby.h"
#include "testsupport/db/DataSetFields.h"
#include "testsupport/db/SessionTestBed.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnCheckBox.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/controls/KvnEdit.h"
#include "ui/forms/KvnModal.h"
#include "ui/grid/KvnDBGrid.h"
#include "ui/grid/KvnGridColumn.h"

#include <gtest/gtest.h>

namespace {

using KvnTestFields::SetText;

// The surnames of the look-up's list, in its order.
QString Nazwiska(TskOsoby& okno) {
    QStringList nazwiska;
    KvnDataSet& d = *okno.dmOsoby()->Osoby();
    if (!d.Active())
        return QStringLiteral("(zamknięta)");
    for (d.First(); !d.Eof(); d.Next())
        nazwiska << Tekst(d, "NAZWISKO");
    return nazwiska.join(u';');
}

bool KolumnaWidoczna(TskOsoby& okno, const char* pole) {
    const TKvnGridColumn* kolumna = okno.DataList->ColumnByFieldName(QString::fromLatin1(pole));
    return kolumna && kolumna->Visible;
}

class OsobyOknaTest : public SysdbaSessionTest {
protected:
    OsobyOknaTest() : SysdbaSessionTest(TestProgram::Bound) {}

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        program->UserKey = 7;
        program->UserId = QStringLiteral("SYSDBA");
        program->ProgramId = QStringLiteral("ODDZIAL");
        for (const auto& [slownik, linie] :
             {std::pair{"GrupyOsob", "L=Lekarze\nP=Pielęgniarki\nA=Administracja"},
              std::pair{"GrupyOsobMed", "L=Lekarze\nP=Pielęgniarki"},
              std::pair{"TypyPersonelu", "11=Lekarz\n13=Pielęgniarka"}})
            program->SetDictionary("", slownik, QString::fromUtf8(linie), aplmClear);
        SeekResultKey = 0;
    }
    void TearDown() override {
        ReleaseForm(form);
        ReleaseForm(szukaj);
        SysdbaSessionTest::TearDown();
    }

    // A person saved through the module: surname, first name and a staff number.
    int Osoba(const QString& nazwisko, const QString& imie = QStringLiteral("Jan")) {
        TdmOsoby dm;
        dm.SetKluczOsoby(0);
        KvnDataSet& d = *dm.Osoby();
        SetText(d, "NAZWISKO", nazwisko);
        SetText(d, "IMIE", imie);
        SetText(d, "PLEC", QStringLiteral("M"));
        SetText(d, "NUMER", QStringLiteral("T%1").arg(dm.KluczOsoby()));
        dm.OsobyZapisz();
        return dm.KluczOsoby();
    }

    QPointer<TfrmOsoby> form;
    QPointer<TskOsoby> szukaj;
};

TEST_F(OsobyOknaTest, AModalNewDoctorGivesItsKeyOnlyAfterTheSave) {
    KvnModalScope modal;
    int podana = -1;
    const auto wynik = [&](QObject*, KvnDataSet* d) {
        podana = d->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    };
    modal.Next([](QWidget& window) {
        auto& f = dynamic_cast<TfrmOsoby&>(window);
        KvnDataSet& osoby = *f.dmOsoby()->Osoby();
        EXPECT_EQ(osoby.State(), KvnDataSetState::Insert);
        EXPECT_EQ(Tekst(osoby, "GRUPA"), QStringLiteral("L"));
        EXPECT_EQ(Tekst(osoby, "TYP_PERSONELU"), QStringLiteral("11"));
        EXPECT_TRUE(f.NowaOsoba());
        for (QAction* a : std::initializer_list<QAction*>{f.actNowy, f.actSzukaj, f.actUsun, f.actWyczysc})
            EXPECT_FALSE(a->isVisible()) << a->text().toStdString();
        SetText(osoby, "NAZWISKO", QStringLiteral("Modalny"));
        SetText(osoby, "IMIE", QStringLiteral("Adam"));
        SetText(osoby, "PLEC", QStringLiteral("M"));
        SetText(osoby, "NUMER", QStringLiteral("M1"));
        SetText(osoby, "SYMBOL", QStringLiteral("3123456"));
        f.actZapisz->Execute();
        return f.ModalResult() == mrOK;
    });
    ASSERT_TRUE(OpenForm(form, {.Args = {0, QChar(u'L')}, .Modal = true, .OnSetResult = wynik}));
    EXPECT_GT(SeekResultKey, 0);
    EXPECT_EQ(podana, SeekResultKey);
    EXPECT_EQ(
        Db().Select("SELECT TYP_PERSONELU FROM Osoby WHERE KLUCZ = :k", {SeekResultKey}).toString().trimmed(),
        QStringLiteral("11"));
    EXPECT_EQ(Db().Select("SELECT GRUPA FROM Osoby WHERE KLUCZ = :k", {SeekResultKey}).toString().trimmed(),
              QStringLiteral("L"));
    ReleaseForm(form);

    // Any other way out of a new person answers Cancel and key 0, and writes nothing.
    const struct {
        const char* sposob;
        std::function<void(TfrmOsoby&)> zamknij;
    } sposoby[] = {
        {"OK bez zapisu", [](TfrmOsoby& f) { f.actKoniec->Execute(); }},
        {"Anuluj", [](TfrmOsoby& f) { f.actAnuluj->Execute(); }},
        {"zamknięcie okna", [](TfrmOsoby& f) { f.close(); }},
    };
    for (const auto& s : sposoby) {
        SCOPED_TRACE(s.sposob);
        podana = -1;
        SeekResultKey = 4711;
        modal.Next([&s](QWidget& window) {
            auto& f = dynamic_cast<TfrmOsoby&>(window);
            SetText(*f.dmOsoby()->Osoby(), "NAZWISKO", QStringLiteral("Niezapisany"));
            s.zamknij(f);
            return f.ModalResult() == mrOK;
        });
        EXPECT_FALSE(OpenForm(form, {.Args = {0, QChar(u'L')}, .Modal = true, .OnSetResult = wynik}));
        EXPECT_EQ(SeekResultKey, 0);
        EXPECT_EQ(podana, -1);
        EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Osoby WHERE NAZWISKO = 'Niezapisany'"), 0);
    }
}

TEST_F(OsobyOknaTest, ABorrowedModuleHidesTheListActionsAndStaysOpen) {
    const int klucz = Osoba(QStringLiteral("Pożyczony"));
    const struct { bool pozyczony; } przypadki[] = {{true}, {false}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.pozyczony);
        TdmOsoby dm;
        dm.SetKluczOsoby(klucz);
        ASSERT_TRUE(OpenForm(form, {.ParamObject = p.pozyczony ? &dm : nullptr}));
        EXPECT_EQ(form->OsobyZewnetrzne(), p.pozyczony);
        for (QAction* a :
             std::initializer_list<QAction*>{form->actNowy, form->actSzukaj, form->actUsun, form->actWyczysc})
            EXPECT_EQ(a->isVisible(), !p.pozyczony) << a->text().toStdString();
        if (p.pozyczony)
            EXPECT_EQ(form->dmOsoby(), &dm);
        else
            form->dmOsoby()->SetKluczOsoby(klucz);
        TdmOsoby* uzywany = form->dmOsoby();
        EXPECT_TRUE(form->close());
        if (p.pozyczony) {
            // The caller's person is still there after the window closed.
            ASSERT_TRUE(dm.Osoby()->Active());
            EXPECT_EQ(Tekst(*dm.Osoby(), "NAZWISKO"), QStringLiteral("Pożyczony"));
        } else {
            EXPECT_FALSE(uzywany->Osoby()->Active());
        }
        ReleaseForm(form);
    }
}

TEST_F(OsobyOknaTest, TheCardFindsAPersonAndOpensItsRow) {
    const int klucz = Osoba(QStringLiteral("Szukany"), QStringLiteral("Marek"));
    ASSERT_TRUE(OpenForm(form));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Kartoteka osobowa"));
    form->KvnTestForm();
    EXPECT_FALSE(form->GetFormState(QStringLiteral("ISDATA")));
    form->actSzukaj->Execute();
    ASSERT_TRUE(form->SkOsoby);
    TskOsoby& s = *form->SkOsoby;
    s.NazwiskoImie->setText(QStringLiteral("szuk mar"));
    s.NazwiskoImie->SendToDataOpenObject();
    s.SeekObject = s.NazwiskoImie;
    s.SeekText = s.NazwiskoImie->text();
    s.Seek(false);
    ASSERT_EQ(Nazwiska(s), QStringLiteral("Szukany"));
    s.DoSetResult();
    EXPECT_EQ(SeekResultKey, klucz);
    EXPECT_EQ(form->dmOsoby()->KluczOsoby(), klucz);
    EXPECT_EQ(Tekst(*form->dmOsoby()->Osoby(), "IMIE"), QStringLiteral("Marek"));
}

TEST_F(OsobyOknaTest, TheModesOfTheLookUp) {
    const struct {
        const char* program;
        bool uzytkownicy;
        bool lekarze;
        const char* grupa;
        // What the window offers.
        bool grupaWidoczna;
        const char* slownik;
        const char* wartoscGrupy;
        bool nazwa;
        bool symbol;
    } przypadki[] = {
        {"ODDZIAL", false, false, "P", true, "GrupyOsob", "P", false, false},
        {"ODDZIAL", true, false, "", true, "GrupyOsob", "", true, false},
        {"WROTNIA", false, true, "L", true, "GrupyOsobMed", "L", false, true},
        {"KADRY", false, true, "L", false, "GrupyOsob", "", false, true},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(std::string(p.program) + (p.uzytkownicy ? " users" : "") +
                     (p.lekarze ? " doctors" : ""));
        program->ProgramId = QString::fromLatin1(p.program);
        const QString grupa = QString::fromLatin1(p.grupa);
        ASSERT_TRUE(
            OpenForm(szukaj, {.Args = {p.uzytkownicy, p.lekarze, grupa.isEmpty() ? QChar() : grupa.at(0)}}));
        EXPECT_EQ(szukaj->windowTitle(), QStringLiteral("Wybór osoby"));
        EXPECT_EQ(szukaj->Grupa->isVisibleTo(szukaj), p.grupaWidoczna);
        EXPECT_EQ(szukaj->Grupa->Dictionary(), QString::fromLatin1(p.slownik));
        EXPECT_EQ(szukaj->Grupa->Value(), QString::fromLatin1(p.wartoscGrupy));
        EXPECT_EQ(szukaj->Uzytkownicy->isVisibleTo(szukaj), p.uzytkownicy);
        EXPECT_EQ(KolumnaWidoczna(*szukaj, "NAZWA"), p.uzytkownicy);
        EXPECT_EQ(KolumnaWidoczna(*szukaj, "SYMBOL"), p.symbol);
        EXPECT_EQ(KolumnaWidoczna(*szukaj, "OpisGrupy"), p.symbol);
        EXPECT_FALSE(KolumnaWidoczna(*szukaj, "ADRTELEFON"));
        EXPECT_FALSE(szukaj->Pracownik->isVisibleTo(szukaj));
        // The kinds of identifier: the users' name and the licence only in their modes, the
        // system key always.
        for (const auto& [rodzaj, oferowany] :
             {std::pair{"NAZWA", p.uzytkownicy}, std::pair{"SYMBOL", p.symbol}, std::pair{"KLUCZ", true},
              std::pair{"DOWOD", true}}) {
            szukaj->Rodzaj->SetValue(QString::fromLatin1(rodzaj));
            EXPECT_EQ(szukaj->Rodzaj->Value() == QLatin1String(rodzaj), oferowany) << rodzaj;
        }
        ReleaseForm(szukaj);
    }
}

TEST_F(OsobyOknaTest, ReopeningWithTheSamePlaceOfWorkKeepsTheSearch) {
    const int a = Osoba(QStringLiteral("Etatowy"), QStringLiteral("Adam"));
    const int b = Osoba(QStringLiteral("Etatowa"), QStringLiteral("Beata"));
    Osoba(QStringLiteral("Etatowski"), QStringLiteral("Cezary"));
    Db().Exec("INSERT INTO Pracownicy (OSOBA, GDZIE, TYP) VALUES (:o, 801, 'Z')", {a});
    Db().Exec("INSERT INTO Pracownicy (OSOBA, GDZIE, TYP) VALUES (:o, 802, 'Z')", {b});
    const auto otworz = [&](int miejsce) {
        return OpenForm(szukaj,
                        {.Args = {false, false, QChar(), QChar(u'Z'), miejsce, "Pracownik oddziału", true}});
    };
    ASSERT_TRUE(otworz(801));
    ASSERT_TRUE(szukaj->Pracownik->isVisibleTo(szukaj));
    EXPECT_EQ(szukaj->Pracownik->text(), QStringLiteral("Pracownik oddziału"));
    EXPECT_TRUE(KolumnaWidoczna(*szukaj, "ADRTELEFON"));
    szukaj->NazwiskoImie->setText(QStringLiteral("etat"));
    szukaj->NazwiskoImie->SendToDataOpenObject();
    szukaj->Pracownik->setChecked(true);
    EXPECT_EQ(Nazwiska(*szukaj), QStringLiteral("Etatowy"));

    // The same place: the list and the typed search stay as they were.
    ASSERT_TRUE(otworz(801));
    EXPECT_TRUE(szukaj->RefreshOnActivate);
    szukaj->FormActivate();
    EXPECT_EQ(Nazwiska(*szukaj), QStringLiteral("Etatowy"));
    EXPECT_EQ(szukaj->OpenDataObject()->FieldByName(QStringLiteral("NazwiskoImie"))->AsString(),
              QStringLiteral("etat"));

    // Another place: the list is opened anew for it.
    ASSERT_TRUE(otworz(802));
    EXPECT_FALSE(szukaj->RefreshOnActivate);
    szukaj->FormActivate();
    EXPECT_EQ(Nazwiska(*szukaj), QStringLiteral("Etatowa"));

    // No place at all: "Pracownik" goes and so does its filter.
    ASSERT_TRUE(OpenForm(szukaj, {.Args = {false, false}}));
    EXPECT_FALSE(szukaj->Pracownik->isVisibleTo(szukaj));
    EXPECT_FALSE(szukaj->OpenDataObject()->FieldByName(QStringLiteral("JestPracodawca"))->AsBoolean());
    szukaj->FormActivate();
    EXPECT_EQ(Nazwiska(*szukaj), QStringLiteral("Etatowa;Etatowski;Etatowy"));
}

TEST_F(OsobyOknaTest, TheStaffLookUpOfAUnitOffersItsDoctorsAndAnswersThePickedKey) {
    program->ProgramId = QStringLiteral("WROTNIA");
    const int a = Osoba(QStringLiteral("Nocny"), QStringLiteral("Adam"));
    const int b = Osoba(QStringLiteral("Nocna"), QStringLiteral("Beata"));
    // Both doctors: only the place of work tells them apart.
    Db().Exec("UPDATE Osoby SET GRUPA = 'L' WHERE KLUCZ IN (:a, :b)", {a, b});
    Db().Exec("INSERT INTO Pracownicy (OSOBA, GDZIE, TYP) VALUES (:o, 803, 'Z')", {a});
    KvnModalScope modal;
    modal.Next([](QWidget& window) {
        auto& s = dynamic_cast<TskOsoby&>(window);
        EXPECT_EQ(s.Grupa->Dictionary(), QStringLiteral("GrupyOsobMed")) << "the doctors' mode";
        EXPECT_EQ(s.Grupa->Value(), QStringLiteral("L"));
        EXPECT_TRUE(KolumnaWidoczna(s, "SYMBOL"));
        EXPECT_FALSE(s.Uzytkownicy->isVisibleTo(&s));
        EXPECT_TRUE(s.Pracownik->isVisibleTo(&s));
        EXPECT_EQ(s.Pracownik->text(), QStringLiteral("Izba przyjęć"));
        EXPECT_EQ(s.OpenDataObject()->FieldByName(QStringLiteral("TypPracodawcy"))->AsString(),
                  QStringLiteral("Z"));
        EXPECT_EQ(s.OpenDataObject()->FieldByName(QStringLiteral("pracodawca"))->AsInteger(), 803);
        s.NazwiskoImie->setText(QStringLiteral("noc"));
        s.NazwiskoImie->SendToDataOpenObject();
        s.Pracownik->setChecked(true);
        EXPECT_EQ(Nazwiska(s), QStringLiteral("Nocny"));
        s.actPobierzExecute();
        return true;
    });
    // Cancelled, the look-up answers no person.
    modal.Next([](QWidget& window) {
        dynamic_cast<TskOsoby&>(window).SetModalResult(mrCancel);
        return true;
    });
    EXPECT_EQ(TskOsoby::WybierzOsobeZakladu(nullptr, QChar(u'L'), 803, QStringLiteral("Izba przyjęć")), a);
    EXPECT_EQ(TskOsoby::WybierzOsobeZakladu(nullptr, QChar(u'L'), 803, QStringLiteral("Izba przyjęć")), 0);
    EXPECT_TRUE(modal.AllUsed());
}

} // namespace
