#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnProgram.h"
#include "orders/catalogue/dProcedury.h"
#include "orders/catalogue/sProcedury.h"
#include "testsupport/db/SessionTestBed.h"
#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/controls/KvnEdit.h"
#include "ui/forms/KvnModal.h"

#include <gtest/gtest.h>

namespace {

class ProceduryTest : public SysdbaSessionTest {
protected:
    ProceduryTest() : SysdbaSessionTest(TestProgram::Bound) {}

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        program->UserKey = 7;
        program->UserId = QStringLiteral("SYSDBA");
        SeekResultKey = 0;
        if (Db().Count("SELECT COUNT(*) FROM Procedury WHERE Klucz BETWEEN 511 AND 514") > 0)
            return;
        const char* const wiersze[] = {
            "INSERT INTO Procedury (KLUCZ, NAZWA, MKPM, SYMBOL, AKTYWNA) VALUES (511, 'Szczepienie przeciw "
            "odrze', "
            "'99.45', 'MMR', 'T')",
            "INSERT INTO Procedury (KLUCZ, NAZWA, MKPM, SYMBOL) VALUES (512, 'szczepienie przeciw grypie', "
            "'99.52', "
            "'GRYPA')",
            "INSERT INTO Procedury (KLUCZ, NAZWA, MKPM, SYMBOL, AKTYWNA) VALUES (513, 'Szczepienie dawne', "
            "'99.59', "
            "'STARE', 'N')",
            "INSERT INTO Procedury (KLUCZ, NAZWA, MKPM, SYMBOL) VALUES (514, 'Zdjęcie RTG klatki', '87.44', "
            "'RTG')",
        };
        for (const char* sql : wiersze)
            Db().Exec(QString::fromUtf8(sql));
    }
    void TearDown() override {
        ReleaseForm(form);
        SysdbaSessionTest::TearDown();
    }

    QPointer<TskProcedury> form;
};

// The list by a name fragment in any letter case, by the start of a code, active or not.
TEST_F(ProceduryTest, TheListFilters) {
    TdmProcedury dm;
    const struct {
        const char* nazwa;
        const char* wartosc;
        const char* aktywna;
        QList<int> klucze;
    } przypadki[] = {
        {"Nazwa", "szczepienie", "T", {511, 512}},
        {"Nazwa", "Szczepienie", "N", {513}},
        {"MKPM", "99.4", "T", {511}},
        {"Symbol", "rt", "", {514}},
        {"Nazwa", "rtg", "", {514}},
    };
    for (const auto& p : przypadki) {
        TKvnOpenDataObject o;
        o.FieldByName(QString::fromLatin1(p.nazwa))->SetAsString(QString::fromUtf8(p.wartosc));
        o.FieldByName(QStringLiteral("Aktywna"))->SetAsString(QString::fromLatin1(p.aktywna));
        dm.WykazProcedurOtworz(o);
        QList<int> klucze;
        KvnDataSet& w = *dm.WykazProcedur();
        for (w.First(); !w.Eof(); w.Next())
            klucze << w.FieldByName(QStringLiteral("KLUCZ")).AsInteger();
        EXPECT_EQ(klucze, p.klucze) << p.nazwa << " " << p.wartosc;
    }
}

// Opened modally, a search by the name and a pick hand the chosen procedure's key to the caller.
TEST_F(ProceduryTest, TheLookUpHandsOverTheChosenProcedure) {
    KvnModalScope modal;
    modal.Next([](QWidget& window) {
        auto& f = dynamic_cast<TskProcedury&>(window);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Wybór procedury"));
        f.eNazwa->setText(QStringLiteral("odrze"));
        f.eNazwa->SendToDataOpenObject();
        f.SeekObject = f.eNazwa;
        f.Seek(false);
        EXPECT_EQ(f.dmProcedury()->WykazProcedur()->RecordCount(), 1);
        f.actPobierz->Execute();
        return true;
    });
    OpenForm(form, {.Modal = true});
    EXPECT_EQ(SeekResultKey, 511);
}

} // namespace
