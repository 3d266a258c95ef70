#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "pharmacy/dmDokumentyMagazynowe.h"
#include "stores/sDokumentyDlaMagazynuTypu.h"
#include "stores/tests/MagazynTestSupport.h"
#include "testsupport/QtPrinters.h"
#include "testsupport/db/SessionTestBed.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/controls/KvnEdit.h"
#include "ui/forms/KvnModal.h"
#include "ui/grid/KvnDBGrid.h"
#include "ui/grid/KvnGridColumn.h"

#include <QPointer>
#include <QScopeGuard>
#include <QTest>
#include <functional>

namespace {

// A store with receipts of a firm (numbers 10 and 12) and an issue of March 2026.
class SzukanieDokumentowTest : public SysdbaSessionTest {
protected:
    SzukanieDokumentowTest() : SysdbaSessionTest(TestProgram::Bound) {}

    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        const char* sql[] = {
            "INSERT INTO Zaklady (KLUCZ, NAZWA, IDENT, GRUPA) VALUES (7800, 'Apteka', 'APT', 'T')",
            "INSERT INTO Firmy (KLUCZ, NAZWA) VALUES (7801, 'Hurtownia')",
            "INSERT INTO ObrotyMagazynu (KLUCZ, ZAKLAD, FIRMA, ROK, MIESIAC, TYP, PRZYCH_ROZCH, TYP_DOKUM, "
            "PODTYP_DOKUM, NR_DOKUM, DATA_WYST, FAKTURA) VALUES (7810, 7800, 7801, 2026, 3, 'L', '+', 'PZ', "
            "'XXX', "
            "'   10', '2026-03-02', 'FV 1/2026')",
            "INSERT INTO ObrotyMagazynu (KLUCZ, ZAKLAD, FIRMA, ROK, MIESIAC, TYP, PRZYCH_ROZCH, TYP_DOKUM, "
            "PODTYP_DOKUM, NR_DOKUM, DATA_WYST) VALUES (7811, 7800, 7801, 2026, 3, 'L', '+', 'PZ', 'XXX', '  "
            " 12', "
            "'2026-03-05')",
            "INSERT INTO ObrotyMagazynu (KLUCZ, ZAKLAD, ROK, MIESIAC, TYP, PRZYCH_ROZCH, TYP_DOKUM, "
            "PODTYP_DOKUM, "
            "NR_DOKUM, DATA_WYST) VALUES (7812, 7800, 2026, 3, 'L', '-', 'RW', 'XXX', '    3', '2026-03-06')",
        };
        for (const char* s : sql)
            database->Exec(QString::fromUtf8(s));
    }

    void Otworz(QPointer<TskDokumentyDlaMagazynuTypu>& okno, TdmDokumentyMagazynowe& dm,
                const TVarRecsArray& args, std::function<void(TskDokumentyDlaMagazynuTypu&)> sprawdz) {
        KvnModalScope modal;
        modal.Next([&sprawdz](QWidget& window) {
            sprawdz(dynamic_cast<TskDokumentyDlaMagazynuTypu&>(window));
            return false;
        });
        OpenForm(okno, {.Args = args, .ParamObject = &dm, .Modal = true});
        EXPECT_EQ(modal.Runs(), 1);
    }
};

const QString kRejestry = QStringLiteral("PZ;XXX=Przyjęcia z zewnątrz\r\nRW;XXX=Rozchody wewnętrzne");
const QString kMagazyny = QStringLiteral("7800=Apteka");

// The receipts of the firm, with their invoices; the issues of the store without the invoice
// column; a number typed finds its document or turns red.
TEST_F(SzukanieDokumentowTest, TheDocumentLookUpListsTheRegisterAndFindsANumber) {
    TdmDokumentyMagazynowe dm;
    QPointer<TskDokumentyDlaMagazynuTypu> okno;
    const auto zwolnij = qScopeGuard([&okno] { delete okno.data(); });
    Otworz(okno, dm, {kRejestry, kMagazyny, 2026, 3, QStringLiteral("PZ;XXX"), 7801},
           [](TskDokumentyDlaMagazynuTypu& sk) {
               sk.Seek(false);
               EXPECT_EQ(KluczeListy(sk.DataSet()), QStringLiteral("7810,7811"));
               sk.KvnTestForm();
               EXPECT_TRUE(sk.DataList->ColumnByFieldName(QStringLiteral("FAKTURA"))->Visible);
               QTest::keyClicks(sk.Numer, QStringLiteral("12"));
               EXPECT_EQ(sk.DataSet()->FieldByName(QStringLiteral("KLUCZ")).AsInteger(), 7811);
               EXPECT_NE(sk.Numer->palette().color(QPalette::Text), QColor(Qt::red));
               QTest::keyClicks(sk.Numer, QStringLiteral("9"));
               EXPECT_EQ(sk.Numer->palette().color(QPalette::Text), QColor(Qt::red));
           });
    // Another register and no firm: the list is read again.
    Otworz(okno, dm, {kRejestry, kMagazyny, 2026, 3, QStringLiteral("RW;XXX"), 0},
           [](TskDokumentyDlaMagazynuTypu& sk) {
               sk.Seek(false);
               EXPECT_EQ(KluczeListy(sk.DataSet()), QStringLiteral("7812"));
               sk.KvnTestForm();
               EXPECT_FALSE(sk.DataList->ColumnByFieldName(QStringLiteral("FAKTURA"))->Visible);
           });
}

} // namespace
