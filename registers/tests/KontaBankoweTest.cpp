#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "helpers/finfunc/FinFunc.h"
#include "registers/firms/dlgKontaBankowe.h"
#include "registers/firms/dmFirmy.h"
#include "registers/firms/fFirmy.h"
#include "registers/firms/sTestyKont.h"
#include "testsupport/PdfText.h"
#include "testsupport/db/SessionTestBed.h"
#include "testsupport/net/HttpsTestBed.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/forms/KvnModal.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const char* kPodatnik =
    R"({"result":{"subject":{"name":"Spółka Testowa","nip":"4440001111","regon":"123456785",
"krs":null,"statusVat":"Czynny","representatives":[{"firstName":"Jan","lastName":"Nowak","pesel":"80010112345"},
{"firstName":"Anna","lastName":"Kowal","pesel":""}],
"accountNumbers":["61109010140000071219812874","","27114020040000300201355387"]},"requestId":"Ab-1"}})";

class KontaBankoweTest : public SysdbaSessionTest {
protected:
    KontaBankoweTest() : SysdbaSessionTest(TestProgram::Bound) {}

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        program->UserKey = 7;
        program->UserId = QStringLiteral("SYSDBA");
        bed = std::make_unique<HttpsTestBed>();
        bed->Server().Get(R"(/wl/api/search/nip/(\d+))", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(kPodatnik, "application/json");
        });
        bed->Server().Get(R"(/wl/api/check/nip/(\d+)/bank-account/(\d+))", [](const httplib::Request&,
                                                                              httplib::Response& r) {
            r.set_content(R"({"result":{"accountAssigned":"NIE","requestId":"Zz-2"}})", "application/json");
        });
        bed->Start();
        program->IniFile.SetParamText(QStringLiteral("[USLUGI]\r\nBIALALISTA_ADRES=%1\r\nCA_PLIK=%2\r\n")
                                          .arg(bed->Url(QStringLiteral("/wl/")), bed->CaFile()));
    }
    void Firma(int klucz) {
        Db().Exec("INSERT INTO Firmy (KLUCZ, NAZWA, NIP) VALUES (:k, 'Sprawdzana', '444-000-11-11')",
                  {klucz});
    }
    void TearDown() override {
        ReleaseForm(form);
        bed.reset();
        SysdbaSessionTest::TearDown();
    }

    QPointer<TfrmFirmy> form;
    std::unique_ptr<HttpsTestBed> bed;
};

TEST_F(KontaBankoweTest, TheTaxpayersAccountsGoIntoTheFirmOnlyWhenTicked) {
    Firma(8101);
    ASSERT_TRUE(OpenForm(form));
    form->dmFirmy()->FirmyOtworz(8101);
    KvnModalScope modal;
    modal.Next([](QWidget& window) {
        auto& d = dynamic_cast<TdlgKontaBankowe&>(window);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Konta bankowe i inne dane na dzień : 02.05.2025"));
        EXPECT_EQ(d.Nazwa->text(), QStringLiteral("Spółka Testowa"));
        EXPECT_EQ(d.KRS->text(), QString());
        EXPECT_EQ(
            d.Reprezentanci->toPlainText().split(u'\n', Qt::SkipEmptyParts),
            QStringList({QStringLiteral("Jan Nowak, pesel : 80010112345"), QStringLiteral("Anna Kowal")}))
            << d.Reprezentanci->toPlainText().toStdString();
        EXPECT_EQ(d.Konta->count(), 2);
        EXPECT_EQ(d.Konta->currentRow(), 0);
        EXPECT_TRUE(d.ZapamietajKonto->isEnabled());
        d.Konta->setCurrentRow(1);
        d.ZapamietajKonto->setChecked(true);
        d.ZapamietajWykaz->setChecked(true);
        d.acnOK()->trigger();
        return d.result() == QDialog::Accepted;
    });
    form->PodatnikNIP(QDate(2025, 5, 2));
    EXPECT_TRUE(modal.AllUsed());
    KvnDataSet& firma = *form->dmFirmy()->Firmy();
    ASSERT_EQ(firma.State(), KvnDataSetState::Edit);
    EXPECT_EQ(firma.FieldByName(QStringLiteral("KONTO")).AsString(),
              QStringLiteral("27114020040000300201355387"));
    TKvnParamList dane(firma.FieldByName(QStringLiteral("DANE")).AsString());
    EXPECT_EQ(dane.GetSection(QStringLiteral("KontaBankowe")),
              QStringList({QStringLiteral("61109010140000071219812874"),
                           QStringLiteral("27114020040000300201355387")}));
    // The window's save stores what the dialog took over.
    form->actZapisz->Execute();
    EXPECT_EQ(Db().Select("SELECT KONTO FROM Firmy WHERE KLUCZ = 8101").toString(),
              QStringLiteral("27114020040000300201355387"));
    EXPECT_TRUE(Db().Select("SELECT DANE FROM Firmy WHERE KLUCZ = 8101")
                    .toString()
                    .contains(QStringLiteral("61109010140000071219812874")));
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Testy_vat WHERE FIRMA = 8101 AND TYP = 'K'"), 1);

    // Without ticks the firm is left as it was.
    modal.Next([](QWidget& window) {
        auto& d = dynamic_cast<TdlgKontaBankowe&>(window);
        d.acnOK()->trigger();
        return d.result() == QDialog::Accepted;
    });
    form->PodatnikNIP(QDate(2025, 5, 3));
    EXPECT_EQ(firma.State(), KvnDataSetState::Browse);
}

TEST_F(KontaBankoweTest, TheHistoryShowsEachAnswerAndPrintsItsAccounts) {
    Firma(8102);
    TdmFirmy dm;
    dm.FirmyOtworz(8102);
    dm.RP_NIP(8102, QStringLiteral("4440001111"), QDate(2025, 5, 2));
    dm.RP_NIPKonto(8102, QStringLiteral("4440001111"), QStringLiteral("61 1090 1014 0000 0712 1981 2874"),
                   QDate(2025, 5, 2));
    // A check whose description has no colon names no account.
    Db().Exec("INSERT INTO Testy_vat (FIRMA, KIEDY, STAN_NA, ODPOWIEDZ, TYP, ID, DANE) VALUES (8102, "
              "'2030-01-01 10:00:00', '2030-01-01', 'bez konta', 'S', 'X', '{\"accountAssigned\":\"TAK\"}')");
    Db().Exec("INSERT INTO Testy_vat (FIRMA, KIEDY, STAN_NA, ODPOWIEDZ) VALUES (8102, CURRENT_TIMESTAMP, "
              "CURRENT_DATE, 'status VAT')");
    KvnModalScope modal;
    QString strony;
    modal.Next([&](QWidget& window) {
        auto& okno = dynamic_cast<TskTestyKont&>(window);
        EXPECT_TRUE(okno.windowTitle().startsWith(QStringLiteral("Historia sprawdzeń kont bankowych : ")));
        TKvnClientDataSet& testy = *okno.TestyKont();
        EXPECT_EQ(testy.RecordCount(), 3);
        EXPECT_EQ(okno.WynikSprawdzenia->text().simplified(),
                  QStringLiteral("Konto bankowe JEST przypisane do firmy"));
        testy.First();
        EXPECT_EQ(okno.Strony->currentIndex(), 0);
        EXPECT_EQ(okno.Nazwa->text(), QStringLiteral("Spółka Testowa"));
        EXPECT_EQ(okno.StatusVat->text(), QStringLiteral("Czynny"));
        testy.Next();
        EXPECT_EQ(okno.Strony->currentIndex(), 1);
        EXPECT_TRUE(okno.WynikSprawdzenia->text().endsWith(QStringLiteral(" NIE JEST przypisane do firmy")));
        EXPECT_TRUE(okno.WynikSprawdzenia->text().startsWith(QStringLiteral("Konto bankowe 61")));
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("konta.pdf"));
        {
            QPdfWriter writer(pdf);
            okno.Drukuj(writer);
        }
        strony = KvnPdfText::Read(pdf, true);
        return false;
    });
    dm.HistoriaSprawdzaniaKont();
    EXPECT_TRUE(strony.contains(QStringLiteral("(Ab-1) na 02.05.2025 > Pobranie kont bankowych")));
    // pdftotext reads "fi" as a ligature: the check is matched before it.
    EXPECT_TRUE(strony.contains(QStringLiteral("2874 NIE JEST przypisane"))) << strony.toStdString();
    EXPECT_FALSE(strony.contains(QStringLiteral("status VAT")));
    // Both accounts of the taxpayer follow its entry, formatted.
    EXPECT_TRUE(strony.contains(FormatujNumerKonta(QStringLiteral("27114020040000300201355387"))));
}

} // namespace
