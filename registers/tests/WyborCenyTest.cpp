#include "framework/dataset/KvnClientDataSet.h"
#include "framework/extensions/KvnAPIImplementation.h"
#include "framework/program/KvnProgram.h"
#include "registers/firms/dmCennikiSprzedazy.h"
#include "registers/firms/sWyborCeny.h"
#include "testsupport/db/SessionTestBed.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/forms/KvnModal.h"
#include "ui/grid/KvnDBGrid.h"

#include <QCheckBox>
#include <gtest/gtest.h>

namespace {

class WyborCenyTest : public SysdbaSessionTest {
protected:
    WyborCenyTest() : SysdbaSessionTest(TestProgram::Bound) {}

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        program->UserKey = 7;
        program->UserId = QStringLiteral("SYSDBA");
        m_dm = std::make_unique<TdmCennikiSprzedazy>();
        if (Db().Count("SELECT COUNT(*) FROM CennikiSprzedazy WHERE KLUCZ = 61001") > 0)
            return;
        Db().Exec("INSERT INTO Firmy (KLUCZ, NAZWA) VALUES (61901, 'Płatnik pakietu')");
        Db().Exec("INSERT INTO CennikiSprzedazy (KLUCZ, TYP, IDENT, NAZWA) VALUES (61001, 'O', 'KOM', "
                  "'Komercyjny')");
        Db().Exec("INSERT INTO CenySprzedazy (KLUCZ, CENNIK, TYP, RODZAJ, IDENT, NAZWA, CENA, VAT) "
                  "VALUES (61002, 61001, 'O', 'O', 'W1', 'Wizyta', 100, 'A')");
        Db().Exec("INSERT INTO UmowyStale (KLUCZ, WERSJA, FIRMA, DATA_POCZ) VALUES (61003, 1, 61901, "
                  "'2025-01-01')");
        Db().Exec("INSERT INTO CenyFirmowe (UMOWA, WERSJA, CENASPRZEDAZY, CENA, PAKIET, PAKIETY) "
                  "VALUES (61003, 1, 61002, 80, 'ZL', ' ')");
    }
    void TearDown() override {
        ReleaseForm(okno);
        m_dm.reset();
        SysdbaSessionTest::TearDown();
    }

    double Biezaca() { return m_dm->CenySprzedazy()->FieldByName(QStringLiteral("BiezacaCena")).AsFloat(); }

    static int Dzien(const QDate& data) { return int(QDate(1899, 12, 30).daysTo(data)); }

    std::unique_ptr<TdmCennikiSprzedazy> m_dm;
    QPointer<TSkWyborCeny> okno;
};

TEST_F(WyborCenyTest, WithoutAFirmTheMarginAppliesAndAPackageNamesItsFirm) {
    TOpenFormParams params;
    params.ParamObject = m_dm.get();
    params.Args = {"61001=Komercyjny", 0, 2025, 0, "", Dzien(QDate(2025, 6, 1)), 1250, "", "", false, true};
    ASSERT_TRUE(OpenForm(okno, params));
    EXPECT_FALSE(okno->DlaFirmy->isVisible());
    EXPECT_FALSE(okno->DataList->ColumnByFieldName(QStringLiteral("Firmowe"))->Visible);
    EXPECT_FALSE(okno->Cennik->isEnabled());
    okno->Seek(false);
    ASSERT_EQ(m_dm->CenySprzedazy()->RecordCount(), 1);
    EXPECT_DOUBLE_EQ(Biezaca(), 112.5);

    // A package of the paying firm: its firm price, and the firm cannot be unticked.
    params.Args = {"61001=Komercyjny", 61001,      2025,  0,    "", Dzien(QDate(2025, 6, 1)), 1250,
                   "ZL|61901=Złoty",   "ZL|61901", false, false};
    ASSERT_TRUE(OpenForm(okno, params));
    EXPECT_TRUE(okno->DlaFirmy->isChecked());
    EXPECT_FALSE(okno->DlaFirmy->isEnabled());
    okno->Seek(false);
    ASSERT_EQ(m_dm->CenySprzedazy()->RecordCount(), 1);
    EXPECT_DOUBLE_EQ(Biezaca(), 80);
    EXPECT_EQ(m_dm->CenySprzedazy()->FieldByName(QStringLiteral("Firmowe")).AsString(),
              QStringLiteral("Tak"));
}

TEST_F(WyborCenyTest, TheExtensionSeekCennikiAnswersThePickedItem) {
    UstawWyborCeny();
    KvnModalScope modal;
    modal.Next([](QWidget& window) {
        auto& f = dynamic_cast<TSkWyborCeny&>(window);
        f.Seek(false);
        f.DoSetResult();
        f.SetModalResult(mrOK);
        return true;
    });
    TKvnDataBase api(*module);
    EXPECT_EQ(api.KvnFetchSeekIntegerKey(QStringLiteral("cenniki"),
                                         {QStringLiteral("61001=Komercyjny"), 61001, 2025}),
              61002);
    SetExtSeekHandler(QStringLiteral("CENNIKI"), nullptr);
}

} // namespace
