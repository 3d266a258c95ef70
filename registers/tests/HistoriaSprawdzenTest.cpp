#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnProgram.h"
#include "registers/firms/dmFirmy.h"
#include "registers/firms/sTestyVat.h"
#include "testsupport/PdfText.h"
#include "testsupport/db/SessionTestBed.h"
#include "ui/forms/KvnModal.h"

#include <QPdfWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class HistoriaSprawdzenTest : public SysdbaSessionTest {
protected:
    HistoriaSprawdzenTest() : SysdbaSessionTest(TestProgram::Bound) {}

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        program->UserKey = 7;
        program->UserId = QStringLiteral("SYSDBA");
    }
};

TEST_F(HistoriaSprawdzenTest, AHistoryOfWrappedEntriesStartsANewPageEveryFiftyLines) {
    const QString odpowiedz =
        QStringLiteral("Podmiot zarejestrowany jako podatnik VAT czynny, zażółć gęślą jaźń ") +
        QString(60, u'x');
    for (int i = 0; i < 120; ++i)
        Db().Exec("INSERT INTO Testy_vat (FIRMA, KIEDY, STAN_NA, ODPOWIEDZ) VALUES (8001, :k, :s, :o)",
                  {QDateTime(QDate(2025, 1, 1), QTime(8, 0)).addSecs(i * 60), QDate(2025, 1, 1), odpowiedz});
    Db().Exec(
        "INSERT INTO Testy_vat (FIRMA, KIEDY, STAN_NA, ODPOWIEDZ, TYP) VALUES (8001, CURRENT_TIMESTAMP, "
        "CURRENT_DATE, 'konto', 'S')");
    Db().Exec("INSERT INTO Firmy (KLUCZ, NAZWA) VALUES (8001, 'Sprawdzana')");

    TdmFirmy dm;
    dm.FirmyOtworz(8001);
    KvnModalScope modal;
    QStringList strony;
    modal.Next([&](QWidget& window) {
        auto& okno = dynamic_cast<TskTestyVat&>(window);
        EXPECT_EQ(okno.windowTitle(), QStringLiteral("Historia sprawdzeń VAT : Sprawdzana"));
        EXPECT_EQ(okno.TestyVat()->RecordCount(), 120);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("historia.pdf"));
        {
            QPdfWriter writer(pdf);
            okno.Drukuj(writer);
        }
        strony = KvnPdfText::Read(pdf, true).split(u'\f', Qt::SkipEmptyParts);
        return false;
    });
    dm.HistoriaSprawdzaniaNIP();
    // The caption, an empty line and 120 entries of two lines: 242 lines on five pages.
    ASSERT_EQ(strony.size(), 5);
    EXPECT_TRUE(strony.at(0).contains(QStringLiteral("Historia sprawdzeń VAT")));
    EXPECT_TRUE(strony.at(0).contains(QStringLiteral("01.01.2025 08:23:00")));
    EXPECT_FALSE(strony.at(0).contains(QStringLiteral("01.01.2025 08:24:00")));
    EXPECT_TRUE(strony.at(1).contains(QStringLiteral("01.01.2025 08:25:00")));
    EXPECT_TRUE(strony.at(4).contains(QStringLiteral("01.01.2025 09:59:00")));
}

TEST(ZawinietyWpisTest, FurtherLinesAreIndented) {
    const QStringList linie = ZawinietyWpis(QString(130, u'a'), 110, 56, 60);
    ASSERT_EQ(linie.size(), 2);
    EXPECT_EQ(linie.at(0).size(), 110);
    EXPECT_EQ(linie.at(1), QString(56, u' ') + QString(20, u'a'));
}

} // namespace
