#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnInteraction.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include "registers/firms/dmFirmy.h"
#include "reports/KvnReport.h"
#include "reports/designer/RptDesigner.h"
#include "reports/engine/RptDataSource.h"
#include "reports/engine/RptReport.h"
#include "reports/engine/tests/ReportFixture.h"
#include "reports/preview/RptPreview.h"
#include "reports/tmpKvnPreviewForm.h"
#include "reports/tmpKvnReportForm.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/dialogs/KvnInfo.h"
#include "ui/dialogs/KvnSqlParams.h"
#include "ui/forms/KvnModal.h"
#include "ui/tests/UiTestDatabase.h"

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <functional>

namespace {

// A built-in template: a list of the rows of "Dane" with the report variables of the conditions.
QString Lista(const QString& name) {
    return QStringLiteral(R"X(<report name="%1" description="Wszyscy pacjenci">
<variable name="Sql" category="WarunkiRaportu"/>
<variable name="SqlNazwa" category="WarunkiRaportu"/>
<variable name="SqlOpis" category="WarunkiRaportu"/>
<variable name="SqlParametry" category="WarunkiRaportu"/>
<variable name="WarunekInny" category="WarunkiRaportu"/>
<variable name="WarunekProgram" category="WarunkiRaportu"/>
<page><band kind="masterdata" name="MD" source="Dane" height="10"><text name="N" source="Dane" field="NAZWISKO" width="50" height="5"/></band></page>
</report>)X")
        .arg(name);
}

const QString kPola = QStringLiteral(R"X(<report name="Pola">
<page><band kind="masterdata" name="BD" source="Pola" height="10">
<text name="TA" source="Pola" field="A" width="20" height="5"/>
<text name="TB" source="Pola" field="B" left="20" width="20" height="5"/>
<text name="TC" source="Pola" field="C" left="40" width="20" height="5"/>
</band></page></report>)X");

// The printout window of the tests: three reports, the first two sharing their SQL conditions.
class TprnTestowy : public TkvnReportForm {
public:
    TprnTestowy() {
        ActionList()->Info = QStringLiteral("TST");
        ActionList()->Params.SetParamText(
            QStringLiteral("[USERRIGHTS]\nZAKLADKA=WYDRUKI\nPRAWO=TST\nRODZAJ=F\n"));
        FillDataSet(dane, {"NAZWISKO:s"}, {{"Nowak"}, {"Kowal"}});
        FillDataSet(pola, {"A:s", "B:s", "C:s"}, {{"", "", ""}});
        lista = Dodaj(QStringLiteral("PK"), Lista(QStringLiteral("Lista pacjentów")), &zrodlo);
        lista->SetExtraKey(true);
        lista->SetSqlVisible(true);
        lista->SetSqlType(QStringLiteral("WSP"));
        lista->SetOpenDataObject(&warunki);
        lista->SetReportAdditionalData({QStringLiteral("X=0")});
        karta = Dodaj(QStringLiteral("PKO"), Lista(QStringLiteral("Karta pacjenta")), &zrodlo);
        karta->SetSqlVisible(true);
        karta->SetSqlType(QStringLiteral("WSP"));
        karta->SetOpenDataObject(&warunki);
        inny = Dodaj(QStringLiteral("RX"), kPola, &zrodloPol);
        for (TKvnReport* r : {lista, karta, inny})
            r->OnBegin = [this](TKvnReport* sender) {
                ++poczatki;
                if (Poczatek)
                    Poczatek(sender);
            };
    }

    TKvnReport* Dodaj(const QString& type, const QString& text, RptDataSource* source) {
        auto* engine = new RptReport(this);
        engine->AddDataSource(source);
        engine->LoadFromText(text);
        auto* report = new TKvnReport(this);
        report->SetReport(engine);
        report->SetReportType(type);
        report->SetMainDataSet(source);
        report->SetStandardVisible(true);
        return report;
    }

    KvnDataSet dane;
    KvnDataSet pola;
    RptDataSource zrodlo{QStringLiteral("Dane"), &dane};
    RptDataSource zrodloPol{QStringLiteral("Pola"), &pola};
    TKvnOpenDataObject warunki;
    TKvnReport* lista = nullptr;
    TKvnReport* karta = nullptr;
    TKvnReport* inny = nullptr;
    std::function<void(TKvnReport*)> Poczatek;
    int poczatki = 0;
};

template <class D> KvnModal::Runner Work(std::function<void(D&)> work) {
    return [work](QWidget& window) {
        auto* dialog = dynamic_cast<D*>(&window);
        if (!dialog)
            throw EKvnError(QStringLiteral("Nieoczekiwane okno"));
        work(*dialog);
        return dialog->result() == QDialog::Accepted;
    };
}

KvnModal::Runner Values(const QStringList& typed) {
    return Work<TdlgSqlParams>([typed](TdlgSqlParams& d) {
        d.SqlParams()->First();
        for (const QString& value : typed) {
            d.SqlParams()->Edit();
            d.SqlParams()->FieldByName("Wartosc").SetAsString(value);
            d.SqlParams()->Post();
            d.SqlParams()->Next();
        }
        d.acnOK()->trigger();
    });
}

class ReportFormTest : public UiDatabaseTest {
protected:
    static void SetUpTestSuite() {
        UiDatabaseTest::SetUpTestSuite();
        FbConnection& c = database->Connection();
        c.ExecuteImmediate("CREATE TABLE RF_KONTA (KLUCZ INTEGER, HASLO VARCHAR(20), ILE INTEGER, "
                           "OPIS VARCHAR(20), DATA DATE, KWOTA DOUBLE PRECISION)");
        c.ExecuteImmediate("GRANT ALL ON RF_KONTA TO PUBLIC");
    }

    void SetUp() override {
        UiDatabaseTest::SetUp();
        module->BindProgram(*program);
        program->UserId = QStringLiteral("SYSDBA");
        program->UserKey = 7;
        program->UserFirstName = QStringLiteral("Anna");
        program->UserLastName = QStringLiteral("Żak");
        program->ProgramName = QStringLiteral("Oddział");
        Db().Exec("DELETE FROM WYDRUKI_FR");
        Db().Exec("DELETE FROM WARUNKI_FR");
        Db().Exec("DELETE FROM RF_KONTA");
        Db().Exec("DELETE FROM Osoby WHERE KLUCZ = 7");
        Db().Exec(
            "INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE, NAZWA, GRUPA) VALUES (7, 'Żak', 'Anna', 'AZAK', 'A')");
    }

    void TearDown() override {
        ReleaseForm(form);
        UiDatabaseTest::TearDown();
    }

    TprnTestowy& Open(const QString& types = {}, int extraKey = 0, const QString& extraName = {}) {
        ReleaseForm(form);
        TOpenFormParams params;
        params.Args = {types, extraKey, extraName};
        EXPECT_TRUE(OpenForm(form, params));
        Test();
        return *form;
    }

    void Test() { form->ActionList()->UpdateFormState(true, true); }

    void Run(QAction* action) {
        Test();
        ASSERT_TRUE(action->isEnabled()) << action->text().toStdString();
        action->trigger();
        Test();
    }

    QTreeWidgetItem* Node(TKvnReport* report) { return form->NodeOf(report); }

    // The current report copied and the copy saved as a user report.
    TKvnReport* SavedCopy(TprnTestowy& f) {
        Run(f.actCopy);
        Run(f.actSave);
        return f.KvnReport();
    }

    // The list report renamed, given additional data and saved: its first stored row.
    TprnTestowy& OpenWithTheListSaved() {
        TprnTestowy& f = Open();
        f.lista->Report()->SetName(QStringLiteral("Lista zmieniona"));
        f.lista->SetAdditionalData(QStringLiteral("X=1"));
        Run(f.actSave);
        return f;
    }

    void StoreRow(int key, const QString& type, const QVariant& glowny, const QString& name,
                  const QString& text, const QVariant& dotyczy = {}) {
        Db().Exec("INSERT INTO WYDRUKI_FR (KLUCZ, TYP, PODTYP, GLOWNY, NAZWA, RAPORT, DOTYCZY) "
                  "VALUES (:k, 'TST', :p, :g, :n, :r, :d)",
                  {key, type, glowny, name, text, dotyczy});
    }

    QPointer<TprnTestowy> form;
};

TEST_F(ReportFormTest, WithoutStoredRowsTheBuiltInReportsAreListedAndNothingCanBeDeleted) {
    TprnTestowy& f = Open();
    ASSERT_EQ(f.ReportsTree->topLevelItemCount(), 3);
    EXPECT_EQ(f.ReportsTree->topLevelItem(0)->text(0), QStringLiteral("Lista pacjentów"));
    for (TKvnReport* r : {f.lista, f.karta, f.inny}) {
        EXPECT_EQ(r->Klucz(), 0);
        EXPECT_FALSE(r->UserReport());
        EXPECT_EQ(r->ReportData(), r->MasterReportData());
    }
    EXPECT_EQ(f.KvnReport(), f.lista);
    EXPECT_FALSE(f.actDelete->isEnabled());
    EXPECT_TRUE(f.actPreview->isEnabled());
    EXPECT_FALSE(f.actSave->isEnabled());
    EXPECT_TRUE(f.FindReport(QStringLiteral("RX")));
    EXPECT_EQ(f.GetReportType(), QStringLiteral("RX"));
    EXPECT_FALSE(f.FindReport(QStringLiteral("ZZ")));
    // The functions of the scripts are registered in the table's order under one category.
    const auto& functions = f.lista->Report()->Functions();
    ASSERT_EQ(functions.size(), 23u);
    EXPECT_EQ(functions.front().declaration,
              QStringLiteral("function Slownik(nazwa: string; wartosc:string): string"));
    EXPECT_EQ(functions.back().declaration, QStringLiteral("function KluczUzytkownika() : integer"));
    EXPECT_EQ(functions.front().category, QStringLiteral("VornFunc"));
    EXPECT_TRUE(f.lista->Report()->DataSource(QStringLiteral("Właściciel")));
    EXPECT_TRUE(f.lista->Report()->DataSource(QStringLiteral("Rysunki")));
}

TEST_F(ReportFormTest, TheFirstSaveOfABuiltInStoresItsMainRowAndTheNextOpeningUsesIt) {
    TprnTestowy& f = OpenWithTheListSaved();
    ASSERT_GT(f.lista->Klucz(), 0);
    EXPECT_FALSE(f.lista->Modified());
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM WYDRUKI_FR"), 1);
    EXPECT_EQ(Db().Select("SELECT GLOWNY FROM WYDRUKI_FR").toString(), QStringLiteral("T"));
    EXPECT_EQ(Db().Select("SELECT TYP FROM WYDRUKI_FR").toString(), QStringLiteral("TST"));
    EXPECT_EQ(Db().Select("SELECT PODTYP FROM WYDRUKI_FR").toString(), QStringLiteral("PK"));
    EXPECT_EQ(Db().Select("SELECT NAZWA FROM WYDRUKI_FR").toString(), QStringLiteral("Lista zmieniona"));
    EXPECT_EQ(Db().Select("SELECT DANE FROM WYDRUKI_FR").toString(), QStringLiteral("X=1"));
    EXPECT_EQ(Db().Select("SELECT UTWORZYL FROM WYDRUKI_FR").toInt(), 7);
    EXPECT_TRUE(Db().Select("SELECT DOTYCZY FROM WYDRUKI_FR").isNull());
    const int key = f.lista->Klucz();

    TprnTestowy& again = Open();
    EXPECT_EQ(again.lista->Klucz(), key);
    EXPECT_EQ(again.lista->ReportName(), QStringLiteral("Lista zmieniona"));
    EXPECT_EQ(again.lista->AdditionalData(), QStringLiteral("X=1"));
    EXPECT_EQ(again.lista->Utworzyl(), QStringLiteral("Anna Żak"));
    EXPECT_TRUE(again.actDelete->isEnabled());
}

TEST_F(ReportFormTest, ACopyIsAnUnsavedChildAndCancellingRemovesIt) {
    TprnTestowy& f = Open();
    Run(f.actCopy);
    TKvnReport* copy = f.KvnReport();
    ASSERT_NE(copy, f.lista);
    EXPECT_TRUE(copy->UserReport());
    EXPECT_TRUE(copy->Modified());
    EXPECT_EQ(copy->Klucz(), 0);
    EXPECT_EQ(copy->ReportName(), QStringLiteral("KOPIA Lista pacjentów"));
    EXPECT_EQ(copy->MainReport(), f.lista);
    EXPECT_EQ(Node(copy)->parent(), Node(f.lista));
    // A copy of the copy is one more child of the same built-in node.
    Run(f.actCopy);
    EXPECT_EQ(f.KvnReport()->ReportName(), QStringLiteral("KOPIA KOPIA Lista pacjentów"));
    EXPECT_EQ(Node(f.lista)->childCount(), 2);
    Run(f.actCancel);
    Node(copy)->setSelected(true);
    f.ReportsTree->setCurrentItem(Node(copy));
    Run(f.actCancel);
    EXPECT_EQ(Node(f.lista)->childCount(), 0);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM WYDRUKI_FR"), 0);
}

TEST_F(ReportFormTest, ACopyAfterDesigningWithoutSavingTakesTheLastSavedTemplate) {
    TprnTestowy& f = Open();
    const QStringList saved = f.lista->ReportData();
    KvnModalScope modal;
    modal.Next(Work<RptDesigner>([](RptDesigner& d) {
        d.AddPage();
        d.accept();
    }));
    Run(f.actEdit);
    EXPECT_TRUE(modal.AllUsed());
    EXPECT_TRUE(f.lista->Modified());
    EXPECT_EQ(f.lista->ReportData(), saved);
    EXPECT_NE(f.lista->Report()->SaveToText().split(u'\n'), saved);
    Run(f.actCopy);
    EXPECT_EQ(f.KvnReport()->ReportData(), saved);
}

TEST_F(ReportFormTest, DeletingAStoredBuiltInBringsBackTheCompiledTemplateAndAdditionalData) {
    TprnTestowy& f = OpenWithTheListSaved();
    ASSERT_GT(f.lista->Klucz(), 0);
    KvnInteractionScope interaction;
    interaction.Script().AnswerNext(true);
    Run(f.actDelete);
    EXPECT_EQ(interaction.Script().Questions(),
              QStringList{QStringLiteral("Czy usunąć definicję raportu - przywrócić oryginalną ?")});
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM WYDRUKI_FR"), 0);
    EXPECT_EQ(f.lista->Klucz(), 0);
    EXPECT_EQ(f.lista->ReportName(), QStringLiteral("Lista pacjentów"));
    EXPECT_EQ(Node(f.lista)->text(0), QStringLiteral("Lista pacjentów"));
    EXPECT_EQ(f.lista->Report()->SaveToText().split(u'\n'), f.lista->MasterReportData());
    EXPECT_EQ(f.lista->AdditionalData(), QStringLiteral("X=0"));
    EXPECT_FALSE(f.actDelete->isEnabled());
}

TEST_F(ReportFormTest, AllowedTypesAreASubstringTestAndTheFirstMainRowByNameCounts) {
    StoreRow(501, QStringLiteral("PK"), QStringLiteral("T"), QStringLiteral("B wersja"),
             Lista(QStringLiteral("B wersja")));
    StoreRow(502, QStringLiteral("PK"), QStringLiteral("T"), QStringLiteral("A wersja"),
             Lista(QStringLiteral("A wersja")));
    TprnTestowy& f = Open(QStringLiteral("PKO"));
    ASSERT_EQ(f.ReportsTree->topLevelItemCount(), 2);
    EXPECT_EQ(f.ReportOf(f.ReportsTree->topLevelItem(0)), f.lista);
    EXPECT_EQ(f.ReportOf(f.ReportsTree->topLevelItem(1)), f.karta);
    EXPECT_EQ(f.lista->Klucz(), 502);
    EXPECT_EQ(f.lista->ReportName(), QStringLiteral("A wersja"));
}

TEST_F(ReportFormTest, AnExtraKeyListsOnlyDefinitionsForAllOrForThatKey) {
    StoreRow(601, QStringLiteral("PK"), {}, QStringLiteral("Dla wszystkich"),
             Lista(QStringLiteral("Dla wszystkich")));
    StoreRow(602, QStringLiteral("PK"), {}, QStringLiteral("Dla 5"), Lista(QStringLiteral("Dla 5")), 5);
    StoreRow(603, QStringLiteral("PK"), {}, QStringLiteral("Dla 6"), Lista(QStringLiteral("Dla 6")), 6);
    TprnTestowy& f = Open({}, 5, QStringLiteral("Oddział 5"));
    QTreeWidgetItem* node = Node(f.lista);
    ASSERT_EQ(node->childCount(), 2);
    EXPECT_EQ(node->child(0)->text(0), QStringLiteral("Dla 5"));
    EXPECT_EQ(node->child(1)->text(0), QStringLiteral("Dla wszystkich"));
    EXPECT_EQ(f.ExtraKeyBox->text(), QStringLiteral(" Raport tylko dla : Oddział 5"));
    // Without an extra key every definition is listed.
    TprnTestowy& all = Open();
    EXPECT_EQ(Node(all.lista)->childCount(), 3);
}

TEST_F(ReportFormTest, AnUnreadableStoredDefinitionIsListedMarkedShowsItsErrorAndCanBeDeleted) {
    StoreRow(701, QStringLiteral("PK"), {}, QStringLiteral("Zepsuty"), QStringLiteral("to nie jest raport"));
    StoreRow(702, QStringLiteral("PKO"), QStringLiteral("T"), QStringLiteral("Zepsuta karta"),
             QStringLiteral("<report><nieznany/></report>"));
    KvnInteractionScope interaction;
    TprnTestowy& f = Open();
    ASSERT_EQ(f.ReportsTree->topLevelItemCount(), 3);
    // The built-in falls back to its compiled template.
    EXPECT_EQ(f.karta->Klucz(), 702);
    EXPECT_FALSE(f.karta->LoadError().isEmpty());
    EXPECT_EQ(Node(f.karta)->text(0), QStringLiteral("Karta pacjenta (błędna definicja)"));
    EXPECT_EQ(f.karta->ReportName(), QStringLiteral("Karta pacjenta"));

    QTreeWidgetItem* broken = Node(f.lista)->child(0);
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->text(0), QStringLiteral("Zepsuty (błędna definicja)"));
    interaction.Script().Clear();
    f.ReportsTree->setCurrentItem(broken);
    Test();
    ASSERT_EQ(interaction.Script().Messages().size(), 1);
    EXPECT_TRUE(interaction.Script().Messages().at(0).contains(QStringLiteral("Błąd w definicji raportu")));
    // Running it shows the same error as the reason the printout stopped.
    interaction.Script().Clear();
    Run(f.actPreview);
    ASSERT_EQ(interaction.Script().Messages().size(), 1);
    EXPECT_TRUE(interaction.Script().Messages().at(0).startsWith(
        QStringLiteral("Raport przerwany : Błąd w definicji")));

    interaction.Script().AnswerNext(true);
    Run(f.actDelete);
    EXPECT_EQ(Node(f.lista)->childCount(), 0);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM WYDRUKI_FR WHERE KLUCZ = 701"), 0);

    f.ReportsTree->setCurrentItem(Node(f.karta));
    interaction.Script().AnswerNext(true);
    Run(f.actDelete);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM WYDRUKI_FR"), 0);
    EXPECT_TRUE(f.karta->LoadError().isEmpty());
    EXPECT_EQ(Node(f.karta)->text(0), QStringLiteral("Karta pacjenta"));
}

TEST_F(ReportFormTest, ARunShowsWhyItStoppedExceptAfterTheUserInterrupted) {
    const struct {
        const char* name;
        bool empty;
        std::function<void(TprnTestowy&)> begin;
        QStringList messages;
    } cases[] = {
        {"no rows", true, [](TprnTestowy&) {}, {"Raport przerwany : Brak danych do drukowania"}},
        {"begin raises",
         false,
         [](TprnTestowy&) { throw EKvnError(QStringLiteral("x")); },
         {"Raport przerwany : x"}},
        {"interrupted",
         false,
         [](TprnTestowy& f) {
             f.ActionList()->UpdateFormState(true, true);
             EXPECT_TRUE(f.actPrzerwanie->isEnabled());
             f.actPrzerwanie->trigger();
         },
         {}},
        {"prints", false, [](TprnTestowy&) {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TprnTestowy& f = Open();
        KvnInteractionScope interaction;
        interaction.Script().AnswerNext(true);
        if (c.empty)
            FillDataSet(f.dane, {}, {});
        f.dane.First();
        if (c.empty)
            while (!f.dane.IsEmpty())
                f.dane.Delete();
        f.Poczatek = [&f, &c](TKvnReport*) { c.begin(f); };
        Run(f.actPreview);
        EXPECT_EQ(interaction.Script().Messages(), c.messages);
        EXPECT_FALSE(f.InOpening());
        EXPECT_FALSE(f.InProgress());
        EXPECT_EQ(f.kvnPreviewForm()->Preview()->PageCount() > 0, QString::fromUtf8(c.name) == "prints");
    }
}

TEST_F(ReportFormTest, AConditionWithParametersReachesTheOpenDataObjectAndTheVariables) {
    TprnTestowy& f = Open();
    f.sqlNazwa->setText(QStringLiteral("Od dnia"));
    f.SqlMemo->setPlainText(QStringLiteral("  DATA >= :d\nAND KLUCZ > :n  "));
    f.sqlOpis->setPlainText(QStringLiteral("Opis"));
    KvnModalScope modal;
    modal.Next(Values({QStringLiteral("2024-03-05"), QStringLiteral("12")}));
    KvnInteractionScope interaction;
    Run(f.actPreview);
    EXPECT_TRUE(interaction.Script().Messages().isEmpty())
        << interaction.Script().Messages().join(u'|').toStdString();
    EXPECT_EQ(f.warunki.FindField(QStringLiteral("Sql"))->AsString(),
              QStringLiteral("DATA >= :d AND KLUCZ > :n"));
    EXPECT_EQ(f.warunki.FindField(QStringLiteral("SqlParams"))->AsString(),
              DatesToSQLText({QStringLiteral("2024-03-05"), QStringLiteral("12")}));
    EXPECT_TRUE(
        f.warunki.FindField(QStringLiteral("SqlParams"))->AsString().endsWith(QStringLiteral("\n12")));
    EXPECT_FALSE(
        f.warunki.FindField(QStringLiteral("SqlParams"))->AsString().startsWith(QStringLiteral("2024")));
    RptReport& r = *f.lista->Report();
    // The open-data object's values come last, so the variable holds the condition as handed over.
    EXPECT_EQ(r.VariableValue(QStringLiteral("Sql")).toString(), QStringLiteral("DATA >= :d AND KLUCZ > :n"));
    EXPECT_EQ(r.VariableValue(QStringLiteral("SqlNazwa")).toString(), QStringLiteral("Od dnia"));
    EXPECT_EQ(r.VariableValue(QStringLiteral("SqlOpis")).toString(), QStringLiteral("Opis"));
    EXPECT_EQ(r.VariableValue(QStringLiteral("SqlParametry")).toString(), QStringLiteral("2024-03-05\n12"));
    EXPECT_GT(f.kvnPreviewForm()->Preview()->PageCount(), 0);

    // Refusing the parameters ends the run with no printout and no message.
    const int begun = f.poczatki;
    modal.Next(Work<TdlgSqlParams>([](TdlgSqlParams& d) { d.acnCancel()->trigger(); }));
    Run(f.actPreview);
    EXPECT_EQ(f.poczatki, begun);
    EXPECT_TRUE(interaction.Script().Messages().isEmpty());
}

TEST_F(ReportFormTest, ATypedConditionAndASavedOneNeedTheSqlRight) {
    TprnTestowy& f = Open();
    ASSERT_TRUE(f.GetUserState(QStringLiteral("SQL")));
    f.sqlNazwa->setText(QStringLiteral("Nowakowie"));
    f.SqlMemo->setPlainText(QStringLiteral("NAZWISKO = 'Nowak'"));
    Run(f.actSqlSave);
    ASSERT_EQ(Db().Count("SELECT COUNT(*) FROM WARUNKI_FR"), 1);
    EXPECT_EQ(Db().Select("SELECT PODTYP FROM WARUNKI_FR").toString(), QStringLiteral("WSP"));
    EXPECT_EQ(Db().Select("SELECT TYP FROM WARUNKI_FR").toString(), QStringLiteral("TST"));
    ASSERT_EQ(f.ConditionItems().size(), 1);
    EXPECT_TRUE(f.ConditionItems().at(0)->isChecked());

    // The other report of the same SQL type shares the saved condition, also after reopening.
    TprnTestowy& g = Open();
    g.FindReport(QStringLiteral("PKO"));
    ASSERT_EQ(g.ConditionItems().size(), 1);
    EXPECT_EQ(g.ConditionItems().at(0)->text(), QStringLiteral("Nowakowie"));
    EXPECT_EQ(g.lista->CondList(), g.karta->CondList());

    KvnInteractionScope interaction;
    g.ConditionItems().at(0)->trigger();
    EXPECT_EQ(g.SqlMemo->toPlainText(), QStringLiteral("NAZWISKO = 'Nowak'"));
    Run(g.actPreview);
    EXPECT_TRUE(interaction.Script().Messages().isEmpty());
    EXPECT_EQ(g.warunki.FindField(QStringLiteral("Sql"))->AsString(), QStringLiteral("NAZWISKO = 'Nowak'"));

    // Without the right neither the saved condition nor a typed one runs.
    g.SetUserState(QStringLiteral("SQL"), false);
    g.warunki.FindField(QStringLiteral("Sql"))->SetAsString({});
    Run(g.actPreview);
    g.SqlMemo->setPlainText(QStringLiteral("NAZWISKO = 'Kowal'"));
    Run(g.actPreview);
    const QString odmowa = QStringLiteral("Raport przerwany : Brak uprawnień do wprowadzania warunków SQL.");
    EXPECT_EQ(interaction.Script().Messages(), (QStringList{odmowa, odmowa}));
    EXPECT_TRUE(g.warunki.FindField(QStringLiteral("Sql"))->AsString().isEmpty());
}

TEST_F(ReportFormTest, WhileAConditionIsHandedOverTheBeginEventCannotWrite) {
    TprnTestowy& f = Open();
    f.sqlNazwa->setText(QStringLiteral("Wszyscy"));
    f.SqlMemo->setPlainText(QStringLiteral("1 = 1"));
    f.Poczatek = [this](TKvnReport*) {
        auto query = module->NewQuery();
        module->QuickExecSQL(*query, {"INSERT INTO RF_KONTA (KLUCZ) VALUES (99)"}, {});
    };
    KvnInteractionScope interaction;
    Run(f.actPreview);
    ASSERT_EQ(interaction.Script().Messages().size(), 1);
    EXPECT_TRUE(interaction.Script().Messages().at(0).startsWith(QStringLiteral("Raport przerwany : ")));
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM RF_KONTA"), 0);
}

TEST_F(ReportFormTest, ConditionTextsReachTheVariablesWithApostrophesReplaced) {
    TprnTestowy& f = Open();
    f.Poczatek = [&f](TKvnReport*) { f.WarunekInny = QStringLiteral("O'Brien"); };
    KvnInteractionScope interaction;
    Run(f.actPreview);
    RptReport& r = *f.lista->Report();
    EXPECT_EQ(r.VariableValue(QStringLiteral("WarunekInny")).toString(), QStringLiteral("O\"Brien"));
    EXPECT_EQ(r.VariableValue(QStringLiteral("WarunekProgram")).toString(),
              QStringLiteral("S.VORN Oddział, ") + program->VersionDesc());
    EXPECT_EQ(r.VariableValue(QStringLiteral("Sql")).toString(), QString());
}

QVariant Call(TprnTestowy& f, const char* name, const QVariantList& args = {}) {
    QVariant result;
    f.ReportUserFunction(QString::fromLatin1(name), args, result);
    return result;
}

TEST_F(ReportFormTest, QuerySqlReadsOneRowAndNeverHandsOutPasswords) {
    Db().Exec("INSERT INTO RF_KONTA (KLUCZ, HASLO, ILE, OPIS, DATA, KWOTA) VALUES (1, 'tajne', NULL, NULL, "
              "NULL, NULL)");
    Db().Exec("INSERT INTO RF_KONTA (KLUCZ, HASLO, ILE, OPIS) VALUES (2, 'inne', 5, 'Łódź')");
    TprnTestowy& f = Open();
    EXPECT_TRUE(Call(f, "QuerySql", {"", "KLUCZ"}).isNull());
    const struct {
        const char* sql;
        const char* field;
        QVariant expected;
    } cases[] = {
        {"SELECT * FROM RF_KONTA WHERE KLUCZ = 1", "HASLO", QVariant()},
        {"SELECT HASLO AS H FROM RF_KONTA WHERE KLUCZ = 1", "H", QVariant()},
        {"SELECT HASLO AS P1_HASLO FROM RF_KONTA WHERE KLUCZ = 1", "P1_HASLO", QVariant()},
        {"SELECT * FROM RF_KONTA WHERE KLUCZ = 1", "ILE", QStringLiteral("0")},
        {"", "KWOTA", QStringLiteral("0")},
        {"", "OPIS", QStringLiteral("''")},
        {"", "DATA", QVariant()},
        {"", "BRAK", QVariant()},
        {"SELECT * FROM RF_KONTA WHERE KLUCZ = 2", "OPIS", QStringLiteral("'Łódź'")},
        {"", "ILE", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql + std::string(" ") + c.field);
        const QVariant value = Call(f, "QuerySql", {QString::fromUtf8(c.sql), QString::fromUtf8(c.field)});
        EXPECT_EQ(value.isNull(), c.expected.isNull());
        if (!c.expected.isNull()) {
            EXPECT_EQ(value.toString(), c.expected.toString());
        }
    }
    try {
        Call(f, "QuerySql", {"UPDATE RF_KONTA SET ILE = 9", "ILE"});
        FAIL() << "an UPDATE ran";
    } catch (const EKvnError& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Funkcja QuerySql wykonuje tylko zapytania SELECT"));
    }
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM RF_KONTA WHERE ILE = 9"), 0);
    // A SELECT that draws from a sequence would move it even in its read-only transaction.
    const qint64 before = Db().Select("SELECT GEN_ID(DAJ_PACJENTA_GEN, 0) FROM RDB$DATABASE").toLongLong();
    for (const char* sql : {"SELECT GEN_ID(DAJ_PACJENTA_GEN, 2147483647) AS G FROM RDB$DATABASE",
                            "SELECT NEXT VALUE FOR DAJ_PACJENTA_GEN AS G FROM RDB$DATABASE"}) {
        try {
            Call(f, "QuerySql", {QString::fromUtf8(sql), "G"});
            ADD_FAILURE() << "ran: " << sql;
        } catch (const EKvnError& error) {
            EXPECT_EQ(error.Message(),
                      QStringLiteral(
                          "Zapytanie SQL nie może pobierać wartości generatora (GEN_ID, NEXT VALUE FOR)"));
        }
    }
    EXPECT_EQ(Db().Select("SELECT GEN_ID(DAJ_PACJENTA_GEN, 0) FROM RDB$DATABASE").toLongLong(), before);
}

// A report's SQL that keeps the server busy (five seconds of a loop here) is cancelled on the
// server when the script's limit is up; the connection serves the next statement.
TEST_F(ReportFormTest, QuerySqlPastTheScriptLimitIsCancelledOnTheServer) {
    program->IniFile.WriteAsInteger(QStringLiteral("RAPORTY"), QStringLiteral("LimitSkryptu"), 1);
    TprnTestowy& f = Open();
    RptReport& r = *f.inny->Report();
    const QString petla = QStringLiteral("EXECUTE BLOCK RETURNS (N INTEGER) AS DECLARE T TIMESTAMP; BEGIN T "
                                         "= CAST('NOW' AS TIMESTAMP); N = 0; "
                                         "WHILE (DATEDIFF(MILLISECOND FROM T TO CAST('NOW' AS TIMESTAMP)) "
                                         "< 5000) DO N = N + 1; SUSPEND; END");
    r.LoadFromText(
        QStringLiteral("<report><page><band kind=\"title\" name=\"B\" height=\"5\"><text name=\"T\" "
                       "width=\"50\">%1</text></band></page></report>")
            .arg(QStringLiteral("[QuerySql(\"%1\", 'N')]").arg(petla).toHtmlEscaped()));
    try {
        r.PrepareReport();
        ADD_FAILURE() << "the loop ran to its end";
    } catch (const EKvnError& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Przekroczono czas wykonania skryptu raportu"));
    }
    EXPECT_EQ(Call(f, "QuerySql", {"SELECT 7 AS N FROM RDB$DATABASE", "N"}).toInt(), 7);
}

// A stored template whose script keeps running (four seconds here) is listed as broken when the
// window reads it; the window opens.
TEST_F(ReportFormTest, AStoredTemplateWhoseScriptRunsPastTheLimitIsListedAsBroken) {
    program->IniFile.WriteAsInteger(QStringLiteral("RAPORTY"), QStringLiteral("LimitSkryptu"), 1);
    StoreRow(
        801, QStringLiteral("PK"), {}, QStringLiteral("Zawieszony"),
        QStringLiteral(
            "<report><script>var z = Function('return Date')(), t = z.now(); while (z.now() - t &lt; 4000) "
            "{}</script></report>"));
    TprnTestowy& f = Open();
    QTreeWidgetItem* zawieszony = Node(f.lista)->child(0);
    ASSERT_TRUE(zawieszony);
    EXPECT_EQ(zawieszony->text(0), QStringLiteral("Zawieszony (błędna definicja)"));
}

TEST_F(ReportFormTest, TheScriptFunctionsAnswerAsTheReportsExpect) {
    TprnTestowy& f = Open();
    EXPECT_EQ(Call(f, "UtworzylZmienial", {0}).toString(), QString());
    EXPECT_EQ(Call(f, "UtworzylZmienial", {7}).toString(), QStringLiteral("Anna Żak"));
    EXPECT_EQ(Call(f, "OpisOsoby", {0}).toString(), QString());
    EXPECT_EQ(Call(f, "NieMaTakiej").toString(), QStringLiteral("''"));
    EXPECT_EQ(Call(f, "Uzytkownik").toString(), QStringLiteral("Anna Żak"));
    EXPECT_EQ(Call(f, "KluczUzytkownika").toInt(), 7);
    EXPECT_DOUBLE_EQ(Call(f, "FloatRound", {2.345678, 2}).toDouble(), 2.35);
    // The memo readers keep the text loaded by the last call with one.
    EXPECT_EQ(Call(f, "MemoAsString", {"", "S", "K"}).toString(), QString());
    EXPECT_EQ(Call(f, "MemoAsString", {"[S]\nK=wartość\nN=12", "S", "K"}).toString(),
              QStringLiteral("wartość"));
    EXPECT_EQ(Call(f, "MemoAsInteger", {"", "S", "N"}).toInt(), 12);
    EXPECT_EQ(Call(f, "MemoAsInteger", {"", "S", "K"}).toInt(), 0);
    // The line counter starts anew in every run.
    EXPECT_EQ(Call(f, "NowaLinia").toInt(), 1);
    EXPECT_EQ(Call(f, "NowaLinia").toInt(), 2);
    KvnInteractionScope interaction;
    Run(f.actPreview);
    EXPECT_EQ(Call(f, "NowaLinia").toInt(), 1);
}

TEST_F(ReportFormTest, SaDaneBandyTellsWhetherABandHasDataLeavingOutTheNamesBetweenCommas) {
    TprnTestowy& f = Open();
    ASSERT_TRUE(f.FindReport(QStringLiteral("RX")));
    const struct {
        const char* a;
        const char* b;
        const char* c;
        const char* excluded;
        const char* expected;
    } cases[] = {
        {"a", "", "", "A,B,C", "true"},    {"", "b", "", "A,B,C", "false"}, {"", "", "c", "A,B,C", "true"},
        {"a", "", "", ",A,B,C,", "false"}, {"", "", "", "", "false"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.excluded);
        f.pola.First();
        f.pola.Edit();
        f.pola.FieldByName("A").SetAsString(QString::fromUtf8(c.a));
        f.pola.FieldByName("B").SetAsString(QString::fromUtf8(c.b));
        f.pola.FieldByName("C").SetAsString(QString::fromUtf8(c.c));
        f.pola.Post();
        EXPECT_EQ(Call(f, "SaDaneBandy", {"BD", "pola", QString::fromUtf8(c.excluded)}).toString(),
                  QString::fromUtf8(c.expected));
    }
    EXPECT_EQ(Call(f, "SaDaneBandy", {"TA", "Pola", ""}).toString(), QStringLiteral("false"));
    EXPECT_EQ(Call(f, "SaDaneBandy", {"BD", "Inne", ""}).toString(), QStringLiteral("false"));
}

TEST_F(ReportFormTest, TheOwnerSourceShowsThePrintingFirmThroughTheFirmModule) {
    Db().Exec("DELETE FROM Firmy WHERE KLUCZ = 9001");
    Db().Exec("INSERT INTO Firmy (KLUCZ, NAZWA) VALUES (9001, 'Szpital Własny')");
    TprnTestowy& f = Open();
    f.SetPodmiotDlaWydruku(9001);
    EXPECT_EQ(f.FirmaPodmiotuWydruku(), 9001);
    KvnInteractionScope interaction;
    Run(f.actPreview);
    RptDataSource* owner = f.lista->Report()->DataSource(QStringLiteral("Właściciel"));
    ASSERT_TRUE(owner);
    EXPECT_EQ(owner->DataSet(), static_cast<KvnDataSet*>(f.dmFirmy()->Firmy()));
    EXPECT_EQ(owner->DisplayText(QStringLiteral("NAZWA")), QStringLiteral("Szpital Własny"));
}

} // namespace

namespace {

TEST_F(ReportFormTest, ConditionsAreSavedAsNewVersionsChosenAndDeletedWithTheirMenu) {
    TprnTestowy& f = Open();
    KvnInteractionScope interaction;
    f.sqlNazwa->setText(QStringLiteral("Pierwszy"));
    f.SqlMemo->setPlainText(QStringLiteral("KLUCZ > 1"));
    Run(f.actSqlSave);
    // Blanks only in the name leave nothing to save.
    EXPECT_FALSE(f.actSqlSaveAs->isEnabled());
    f.SqlMemo->setPlainText(QStringLiteral("KLUCZ > 2"));
    Test();
    EXPECT_TRUE(f.actSqlSaveAs->isEnabled());
    f.sqlNazwa->setText(QStringLiteral("Drugi"));
    interaction.Script().AnswerNext(true);
    Run(f.actSqlSaveAs);
    EXPECT_EQ(interaction.Script().Questions(),
              QStringList{QStringLiteral("Czy zapamiętać nową wersję warunku ?")});
    ASSERT_EQ(f.ConditionItems().size(), 2);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM WARUNKI_FR"), 2);
    EXPECT_TRUE(f.ConditionItems().at(1)->isChecked());
    EXPECT_FALSE(f.ConditionItems().at(0)->isChecked());

    f.ConditionItems().at(0)->trigger();
    EXPECT_EQ(f.sqlNazwa->text(), QStringLiteral("Pierwszy"));
    EXPECT_EQ(f.SqlMemo->toPlainText(), QStringLiteral("KLUCZ > 1"));
    Test();
    EXPECT_FALSE(f.actSqlSave->isEnabled());
    interaction.Script().Clear();
    Run(f.actSqlUserDescription);
    ASSERT_EQ(interaction.Script().Messages().size(), 1);
    EXPECT_TRUE(interaction.Script().Messages().at(0).startsWith(QStringLiteral("Utworzono ")));
    EXPECT_TRUE(interaction.Script().Messages().at(0).endsWith(QStringLiteral(" przez Anna Żak")));

    interaction.Script().AnswerNext(true);
    Run(f.actSqlDelete);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM WARUNKI_FR"), 1);
    ASSERT_EQ(f.ConditionItems().size(), 1);
    EXPECT_EQ(f.ConditionItems().at(0)->text(), QStringLiteral("Drugi"));
    EXPECT_TRUE(f.sqlNazwa->text().isEmpty());
    EXPECT_TRUE(f.SqlMemo->toPlainText().isEmpty());
    EXPECT_FALSE(f.MainReport()->IsCond());
    // The first report of the SQL type owns the list; the other shares it.
    EXPECT_EQ(f.lista->CondStatus(), 1);
    EXPECT_EQ(f.karta->CondStatus(), 2);
}

TEST_F(ReportFormTest, ACopySavedAsAUserReportTellsWhoCreatedIt) {
    TprnTestowy& f = Open();
    KvnInteractionScope interaction;
    TKvnReport* copy = SavedCopy(f);
    ASSERT_GT(copy->Klucz(), 0);
    EXPECT_TRUE(Db().Select("SELECT GLOWNY FROM WYDRUKI_FR").isNull());
    EXPECT_EQ(Db().Select("SELECT NAZWA FROM WYDRUKI_FR").toString(),
              QStringLiteral("KOPIA Lista pacjentów"));
    Run(f.actUserDescription);
    ASSERT_EQ(interaction.Script().Messages().size(), 1);
    EXPECT_TRUE(interaction.Script().Messages().at(0).endsWith(QStringLiteral(" przez Anna Żak")));
    // Reopened, the copy is a child of its built-in report and runs once loaded.
    TprnTestowy& g = Open();
    ASSERT_EQ(Node(g.lista)->childCount(), 1);
    g.ReportsTree->setCurrentItem(Node(g.lista)->child(0));
    interaction.Script().Clear();
    Run(g.actPreview);
    EXPECT_TRUE(interaction.Script().Messages().isEmpty());
    EXPECT_TRUE(g.KvnReport()->Loaded());
    EXPECT_EQ(g.KvnReport()->MainReport(), g.lista);
    EXPECT_GT(g.kvnPreviewForm()->Preview()->PageCount(), 0);
}

} // namespace

namespace {

TEST_F(ReportFormTest, PrintingGoesToThePrinterChosenInTheSetUpAndCallsTheAfterPrintEvent) {
    TprnTestowy& f = Open();
    int afterPrints = 0;
    f.lista->AfterPrint = [&afterPrints](TKvnReport*) { ++afterPrints; };
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("wydruk.pdf"));
    KvnModalScope modal;
    modal.Next(Work<QPrintDialog>([file](QPrintDialog& d) {
        d.printer()->setOutputFormat(QPrinter::PdfFormat);
        d.printer()->setOutputFileName(file);
        // Accepted as it stands: the offscreen platform has no printer the dialog could apply.
        d.setResult(QDialog::Accepted);
    }));
    // The set-up action is hidden; its shortcut reaches it all the same.
    f.actPrinter->Execute();
    modal.Next(Work<QPrintDialog>([](QPrintDialog& d) { d.setResult(QDialog::Accepted); }));
    KvnInteractionScope interaction;
    Run(f.actPrint);
    EXPECT_TRUE(modal.AllUsed());
    EXPECT_TRUE(interaction.Script().Messages().isEmpty())
        << interaction.Script().Messages().join(u'|').toStdString();
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(4) == "%PDF");
    EXPECT_EQ(afterPrints, 1);
}

} // namespace

namespace {

TEST_F(ReportFormTest, ATracedRunShowsItsTraceOnceAlsoWhenItStopsBeforeItsPages) {
    KvnClockScope clock;
    TprnTestowy& f = Open();
    f.SetSledzenieRaportu(true);
    KvnInteractionScope interaction;
    KvnModalScope modal;
    QStringList traces;
    const KvnModal::Runner shown = Work<TdlgInfo>([&traces](TdlgInfo& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Wyniki śledzenia"));
        traces << d.Info()->toPlainText();
        d.acnCancel()->trigger();
    });
    modal.Next(shown);
    f.Poczatek = [](TKvnReport*) { throw EKvnError(QStringLiteral("x")); };
    Run(f.actPreview);
    EXPECT_EQ(interaction.Script().Messages(), QStringList{QStringLiteral("Raport przerwany : x")});
    // The next run's trace counts from its own start, not from the stopped one's.
    clock.Clock().Advance(60000);
    interaction.Script().Clear();
    f.Poczatek = nullptr;
    modal.Next(shown);
    Run(f.actPreview);
    EXPECT_TRUE(interaction.Script().Messages().isEmpty())
        << interaction.Script().Messages().join(u'|').toStdString();
    EXPECT_TRUE(modal.AllUsed());
    EXPECT_GT(f.kvnPreviewForm()->Preview()->PageCount(), 0);
    ASSERT_EQ(traces.size(), 2);
    EXPECT_TRUE(traces.at(0).startsWith(QStringLiteral("10:00:00:000 -> Początek raportu\n")))
        << traces.at(0).toStdString();
    EXPECT_TRUE(traces.at(1).startsWith(QStringLiteral("10:01:00:000 -> Początek raportu\n")))
        << traces.at(1).toStdString();
    EXPECT_TRUE(traces.at(1).contains(QStringLiteral(" -> KONIEC (razem ")));
}

TEST_F(ReportFormTest, TheOpenDialogOffersPdfFilesFirstAndAnswersTheChosenFile) {
    TprnTestowy& f = Open();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("wynik.pdf"));
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    pdf.close();
    for (const bool accept : {true, false}) {
        SCOPED_TRACE(accept ? "chosen" : "cancelled");
        KvnModalScope modal;
        QStringList filters;
        modal.Next([&](QWidget& window) {
            auto& d = dynamic_cast<QFileDialog&>(window);
            filters = d.nameFilters();
            EXPECT_EQ(d.acceptMode(), QFileDialog::AcceptOpen);
            EXPECT_EQ(d.fileMode(), QFileDialog::ExistingFile);
            d.selectFile(file);
            return accept;
        });
        EXPECT_EQ(f.OpenDialog(), accept ? file : QString());
        EXPECT_EQ(filters, (QStringList{QStringLiteral("Adobe Reader (*.pdf)"),
                                        QStringLiteral("Wszystkie pliki (*)")}));
    }
}

TEST_F(ReportFormTest, WhoCreatedAndChangedAReportIsToldInTheProgramsDateTimeFormat) {
    const QString before =
        program->Formats.ReadAsString(QStringLiteral("Display"), QStringLiteral("DateTimeFormat"));
    const auto restore = qScopeGuard([&] {
        program->Formats.WriteAsString(QStringLiteral("Display"), QStringLiteral("DateTimeFormat"), before);
    });
    program->Formats.WriteAsString(QStringLiteral("Display"), QStringLiteral("DateTimeFormat"),
                                   QStringLiteral("yyyy.mm.dd hh:nn"));
    TprnTestowy& f = Open();
    KvnInteractionScope interaction;
    TKvnReport* copy = SavedCopy(f);
    ASSERT_GT(copy->Klucz(), 0);
    copy->SetUtworzono(QDateTime(QDate(2026, 3, 4), QTime(10, 15)));
    copy->SetZmieniano({});
    Run(f.actUserDescription);
    copy->SetZmieniano(QDateTime(QDate(2026, 5, 6), QTime(7, 8)));
    copy->SetZmienial(QStringLiteral("Jan Nowak"));
    Run(f.actUserDescription);
    EXPECT_EQ(interaction.Script().Messages(),
              (QStringList{QStringLiteral("Utworzono 2026.03.04 10:15 przez Anna Żak"),
                           QStringLiteral("Utworzono 2026.03.04 10:15 przez Anna Żak\n\r"
                                          "Zmieniano 2026.05.06 07:08 przez Jan Nowak")}));
}

} // namespace
