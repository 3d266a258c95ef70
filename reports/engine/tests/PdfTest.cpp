#include "framework/dataset/KvnClientDataSet.h"
#include "framework/session/dmDataBase.h"
#include "framework/session/dmSystem.h"
#include "platform/core/KvnFormat.h"
#include "reports/engine/RptDataSource.h"
#include "reports/engine/RptReport.h"
#include "reports/engine/tests/ReportFixture.h"
#include "testsupport/QtPrinters.h"
#include "testsupport/db/FbTestDatabase.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Three wards (a page each), two years inside each, patients with their stays as details.
const QString Template = QStringLiteral(R"(<report name="Pobyty na oddziałach">
 <page name="P">
  <band kind="pageheader" name="PH" height="8">
   <text name="Tytul" width="120" bold="true">Pobyty na oddziałach</text>
  </band>
  <band kind="groupheader" name="GOddzial" condition="Pacjenci.ODDZIAL" startnewpage="true" outline="'Oddział ' + Pacjenci.ODDZIAL">
   <text name="Oddzial" width="120" bold="true">Oddział [Pacjenci.ODDZIAL]</text>
  </band>
  <band kind="groupheader" name="GRok" condition="Pacjenci.ROK">
   <text name="Rok" left="5" width="100">Rok [Pacjenci.ROK]</text>
  </band>
  <band kind="masterdata" name="MD" source="Pacjenci">
   <text name="Nazwisko" left="10" width="100" source="Pacjenci" field="NAZWISKO"/>
  </band>
  <band kind="detaildata" name="DD" source="Pobyty" masterfields="KLUCZ" detailfields="PACJENT">
   <text name="Opis" left="20" width="80" source="Pobyty" field="OPIS"/>
   <text name="Kwota" left="100" width="30" halign="right">[Pobyty.KWOTA]</text>
  </band>
  <band kind="groupfooter" name="FRok">
   <text name="SumaRok" left="5" width="120">Razem rok [Pacjenci.ROK]: [SUM(Pobyty.KWOTA, 'DD')]</text>
  </band>
  <band kind="groupfooter" name="FOddzial">
   <text name="SumaOddzial" width="120" bold="true">Razem oddział [Pacjenci.ODDZIAL]: [SUM(Pobyty.KWOTA, 'DD')]</text>
  </band>
  <band kind="summary" name="S">
   <text name="Ogolem" width="120" bold="true">Razem wszystkie: [SUM(Pobyty.KWOTA, DD)]</text>
  </band>
  <band kind="pagefooter" name="PF">
   <text name="Strona" width="190" halign="center">Strona [Page] z [TotalPages]</text>
  </band>
 </page>
</report>)");

class RptPdf : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        database = std::make_unique<FbTestDatabase>();
        FbConnection& connection = database->Connection();
        connection.ExecuteImmediate(QStringLiteral(
            "CREATE TABLE T_PACJENCI (KLUCZ INTEGER NOT NULL PRIMARY KEY, ODDZIAL VARCHAR(20), ROK INTEGER, "
            "NAZWISKO VARCHAR(40))"));
        connection.ExecuteImmediate(QStringLiteral(
            "CREATE TABLE T_POBYTY (KLUCZ INTEGER NOT NULL PRIMARY KEY, PACJENT INTEGER, OPIS VARCHAR(40), "
            "KWOTA NUMERIC(15,2))"));
        // Ward W1: 2025 (1: 100.50 + 20), 2026 (2: 30); W2: 2025 (3: 5, 4: none); W3: 2026 (5: 7.25 + 1 + 1).
        const char* const rows[] = {
            "INSERT INTO T_PACJENCI VALUES (1, 'Chirurgia', 2025, 'Kowalski')",
            "INSERT INTO T_PACJENCI VALUES (2, 'Chirurgia', 2026, 'Nowak')",
            "INSERT INTO T_PACJENCI VALUES (3, 'Interna', 2025, 'Wiśniewska')",
            "INSERT INTO T_PACJENCI VALUES (4, 'Interna', 2025, 'Zięba')",
            "INSERT INTO T_PACJENCI VALUES (5, 'Okulistyka', 2026, 'Żółć')",
            "INSERT INTO T_POBYTY VALUES (10, 1, 'Pobyt pierwszy', 100.50)",
            "INSERT INTO T_POBYTY VALUES (11, 1, 'Pobyt drugi', 20)",
            "INSERT INTO T_POBYTY VALUES (12, 2, 'Pobyt Nowaka', 30)",
            "INSERT INTO T_POBYTY VALUES (13, 3, 'Pobyt Wiśniewskiej', 5)",
            "INSERT INTO T_POBYTY VALUES (14, 5, 'Pobyt a', 7.25)",
            "INSERT INTO T_POBYTY VALUES (15, 5, 'Pobyt b', 1)",
            "INSERT INTO T_POBYTY VALUES (16, 5, 'Pobyt c', 1)",
        };
        for (const char* row : rows)
            connection.ExecuteImmediate(QString::fromUtf8(row));
    }
    static void TearDownTestSuite() { database.reset(); }

    static std::unique_ptr<FbTestDatabase> database;
};

std::unique_ptr<FbTestDatabase> RptPdf::database;

QString Output(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

TEST_F(RptPdf, MasterDetailWithTwoGroupLevelsAndSumsGoesToAPdfWithItsPageCount) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    TdmDataBase module;
    TKvnLoginRequest request;
    request.dataBase = database->Database();
    request.user = QStringLiteral("SYSDBA");
    request.password = QStringLiteral("dowolne");
    request.computer = QStringLiteral("TEST");
    TKvnLoginResult result;
    ASSERT_TRUE(module.LoginDataBase(request, result)) << result.err.toStdString();
    TdmSystem system(module);
    TKvnClientDataSet patients;
    patients.SetProvider(system.NewProvider());
    patients.QuickExecSQL({QStringLiteral("SELECT * FROM T_PACJENCI ORDER BY ODDZIAL, ROK, KLUCZ")});
    TKvnClientDataSet stays;
    stays.SetProvider(system.NewProvider());
    stays.QuickExecSQL({QStringLiteral("SELECT * FROM T_POBYTY ORDER BY KLUCZ")});
    RptDataSource patientSource(QStringLiteral("Pacjenci"), &patients);
    RptDataSource staySource(QStringLiteral("Pobyty"), &stays);

    RptReport report;
    report.LoadFromText(Template);
    report.AddDataSource(&patientSource);
    report.AddDataSource(&staySource);
    report.PrepareReport();
    ASSERT_EQ(report.PreparedPages().Count(), 3);
    ASSERT_EQ(report.PreparedPages().Outline().size(), 3u);
    EXPECT_EQ(report.PreparedPages().Outline()[2].text, QStringLiteral("Oddział Okulistyka"));
    EXPECT_EQ(report.PreparedPages().Outline()[2].page, 2);

    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("pobyty.pdf"));
    report.ExportPdf(pdf);
    const QString text = Output(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    const auto number = [](double value) { return KvnFormat::FloatToText(value); };
    for (const QString& expected :
         {QStringLiteral("Strona 1 z 3"), QStringLiteral("Strona 2 z 3"), QStringLiteral("Strona 3 z 3"),
          QStringLiteral("Razem rok 2025: ") + number(120.5), QStringLiteral("Razem rok 2026: ") + number(30),
          QStringLiteral("Razem oddział Chirurgia: ") + number(150.5),
          QStringLiteral("Razem oddział Interna: ") + number(5),
          QStringLiteral("Razem oddział Okulistyka: ") + number(9.25),
          QStringLiteral("Razem wszystkie: ") + number(164.75), QStringLiteral("Wiśniewska"),
          QStringLiteral("Pobyt Nowaka")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    // The footer of a year shows the year it closes, not the first row of the next group.
    const qsizetype nowak = text.indexOf(QStringLiteral("Nowak"));
    EXPECT_LT(text.indexOf(QStringLiteral("Razem rok 2025")), nowak);

    const QString info = Output(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QStringLiteral("Pobyty na oddziałach"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("PDF version:\\s+1\\.6"))))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Encrypted:\\s+no")))) << info.toStdString();
    const QStringList fonts =
        Output(QStringLiteral("pdffonts"), {pdf}).split(u'\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_FALSE(fonts.isEmpty());
    for (const QString& font : fonts)
        EXPECT_TRUE(font.contains(QStringLiteral(" yes "))) << font.toStdString();
}

} // namespace
