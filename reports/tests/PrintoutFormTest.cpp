#include "platform/core/KvnError.h"
#include "reports/engine/RptDrawItem.h"
#include "reports/engine/RptReport.h"
#include "reports/engine/tests/ReportFixture.h"
#include "reports/tmpKvnPrintoutForm.h"
#include "testsupport/PdfText.h"
#include "ui/tests/UiTestDatabase.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// The list of the patients under the ward's name: the ward is a report dataset of its own, which
// the window binds only when it is installed.
const QString kLista = QStringLiteral(R"X(<report name="Lista oddziału">
<page>
<band kind="title" name="TY" height="10"><text name="TO" source="Oddzial" field="NAZWA" width="80" height="5"/></band>
<band kind="masterdata" name="MD" source="Pacjenci" height="10"><text name="TN" source="Pacjenci" field="NAZWISKO" width="50" height="5"/></band>
</page>
</report>)X");

QString& Wzorzec() {
    static QString plik;
    return plik;
}

class TprnWydrukTestowy : public TkvnPrintoutForm {
public:
    TprnWydrukTestowy() {
        ActionList()->Info = QStringLiteral("TPF");
        FillDataSet(pacjenci, {"NAZWISKO:s"}, {{"Nowak"}, {"Kowal"}});
        FillDataSet(oddzial, {"NAZWA:s"}, {{"Oddział wewnętrzny"}});
        DodajZrodlo(QStringLiteral("Pacjenci"), &pacjenci);
        DodajZrodlo(QStringLiteral("Oddzial"));
        DodajZrodlo(QStringLiteral("Pusty"));
        DodajRaport(QStringLiteral("LST"), Wzorzec(), QStringLiteral("Pacjenci"), nullptr);
    }

    void Install() override {
        if (!Installed()) {
            Dane(QStringLiteral("Oddzial")) = &oddzial;
            PodlaczDane();
        }
        TkvnPrintoutForm::Install();
    }

    using TkvnPrintoutForm::DodajRaport;

    KvnDataSet pacjenci;
    KvnDataSet oddzial;
};

class PrintoutFormTest : public UiDatabaseTest {
protected:
    static void SetUpTestSuite() {
        UiDatabaseTest::SetUpTestSuite();
        katalog = std::make_unique<QTemporaryDir>();
        Wzorzec() = katalog->filePath(QStringLiteral("LST.xml"));
        QFile plik(Wzorzec());
        ASSERT_TRUE(plik.open(QIODevice::WriteOnly));
        plik.write(kLista.toUtf8());
    }

    static void TearDownTestSuite() {
        katalog.reset();
        UiDatabaseTest::TearDownTestSuite();
    }

    void SetUp() override {
        UiDatabaseTest::SetUp();
        module->BindProgram(*program);
        program->UserId = QStringLiteral("SYSDBA");
    }

    void TearDown() override {
        ReleaseForm(okno);
        UiDatabaseTest::TearDown();
    }

    static inline std::unique_ptr<QTemporaryDir> katalog;
    QPointer<TprnWydrukTestowy> okno;
};

TEST_F(PrintoutFormTest, TheReportPrintsItsMainDataUnderTheDataBoundAtInstallation) {
    ASSERT_TRUE(OpenForm(okno));
    TKvnReport* lista = okno->Raport(QStringLiteral("LST"));
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(okno->Raport(QStringLiteral("XYZ")), nullptr);
    EXPECT_EQ(lista->MainDataSet(), okno->Zrodlo(QStringLiteral("Pacjenci")));
    EXPECT_EQ(okno->Zrodlo(QStringLiteral("Pacjenci"))->DataSet(), &okno->pacjenci);
    EXPECT_EQ(okno->Zrodlo(QStringLiteral("Oddzial"))->DataSet(), &okno->oddzial);
    EXPECT_EQ(okno->Zrodlo(QStringLiteral("Pusty"))->DataSet(), nullptr);
    // The report's engine knows every report dataset the window named before it.
    for (const char* nazwa : {"Pacjenci", "Oddzial", "Pusty"})
        EXPECT_EQ(lista->Report()->DataSource(QString::fromLatin1(nazwa)),
                  okno->Zrodlo(QString::fromLatin1(nazwa)))
            << nazwa;

    ASSERT_TRUE(okno->FindReport(QStringLiteral("LST")));
    okno->ChangeReport();
    okno->RunReport(0);
    lista->Report()->PrepareReport(false);
    QString tekst;
    const RptPreparedReport& strony = lista->Report()->PreparedPages();
    for (int i = 0; i < strony.Count(); ++i)
        for (const RptDrawItem& item : strony.Page(i).items)
            tekst += item.text + u'\n';
    EXPECT_TRUE(KvnPdfText::InOrder(
        tekst, {QStringLiteral("Oddział wewnętrzny"), QStringLiteral("Nowak"), QStringLiteral("Kowal")}));
}

TEST_F(PrintoutFormTest, AMissingTemplateIsAnErrorNamingTheReport) {
    ASSERT_TRUE(OpenForm(okno));
    try {
        okno->DodajRaport(QStringLiteral("BRK"), katalog->filePath(QStringLiteral("BRK.xml")),
                          QStringLiteral("Pacjenci"), nullptr);
        FAIL() << "no error";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Brak wzorca wydruku BRK"));
    }
    EXPECT_EQ(okno->Raport(QStringLiteral("BRK")), nullptr);
}

} // namespace
