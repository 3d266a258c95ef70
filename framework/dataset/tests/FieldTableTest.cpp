#include "testsupport/db/SessionTestBed.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "framework/dataset/KvnFieldTable.h"
#include "platform/core/KvnError.h"

#include <QObject>

namespace {

// The fields are added to client datasets of the register, then filled from a real table.
class FieldTableTest : public SysdbaSessionTest {
protected:
    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        FbConnection& c = database->Connection();
        c.ExecuteImmediate("CREATE TABLE KIT_POLA (KLUCZ INTEGER NOT NULL PRIMARY KEY, KOD CHAR(8))");
        c.ExecuteImmediate("INSERT INTO KIT_POLA VALUES (1, 'AB')");
    }

    TKvnClientDataSet* Nowy() {
        TKvnDataSetProvider* provider = nullptr;
        return NowyZbiorRejestru(&owner, QStringLiteral("Pola"), provider);
    }

    QObject owner;
};

using namespace KvnFieldTypes;

const KvnFieldSpec kOpisy[] = {{"OpisKodu", S, 20}, {"Podwojny", I, 0}, {"KOD", S, 8}};

TEST_F(FieldTableTest, ATableAddsItsFieldsWithTheirTypesSizesAndKind) {
    TKvnClientDataSet* dataSet = Nowy();
    AddFields(*dataSet, std::span(kOpisy).first(2));
    AddFields(*dataSet, {{"KLUCZ", I, 0}, {"KOD", S, 8}}, KvnFieldKind::Data);
    const struct {
        const char* name;
        KvnFieldType type;
        int size;
        KvnFieldKind kind;
    } expected[] = {{"OpisKodu", S, 20, KvnFieldKind::Calculated},
                    {"Podwojny", I, 0, KvnFieldKind::Calculated},
                    {"KLUCZ", I, 0, KvnFieldKind::Data},
                    {"KOD", S, 8, KvnFieldKind::Data}};
    for (const auto& e : expected) {
        const KvnField* f = dataSet->FindField(QString::fromLatin1(e.name));
        ASSERT_NE(f, nullptr) << e.name;
        EXPECT_EQ(f->DataType(), e.type) << e.name;
        EXPECT_EQ(f->Size(), e.size) << e.name;
        EXPECT_EQ(f->FieldKind(), e.kind) << e.name;
    }

    dataSet->OnCalcFields = [](KvnDataSet& d) {
        d.FieldByName(QStringLiteral("OpisKodu")).SetAsString(QStringLiteral("kod ") + Tekst(d, "KOD"));
        d.FieldByName(QStringLiteral("Podwojny")).SetAsInteger(2 * Liczba(d, "KLUCZ"));
    };
    dataSet->QuickExecSQL({QStringLiteral("SELECT * FROM KIT_POLA")});
    EXPECT_EQ(Tekst(*dataSet, "OpisKodu"), QStringLiteral("kod AB"));
    EXPECT_EQ(Liczba(*dataSet, "Podwojny"), 2);
}

TEST_F(FieldTableTest, OnlyTheMissingFieldsOfATableJoinFieldsTheDataSetHasAlready) {
    TKvnClientDataSet* dataSet = Nowy();
    AddFields(*dataSet, {{"KOD", S, 8}}, KvnFieldKind::Data);
    EXPECT_THROW(AddFields(*dataSet, kOpisy), EKvnError);

    TKvnClientDataSet* fresh = Nowy();
    AddFields(*fresh, {{"KOD", S, 8}}, KvnFieldKind::Data);
    AddFields(*fresh, kOpisy, KvnFieldKind::Calculated, KvnAddFields::Missing);
    EXPECT_EQ(fresh->FieldByName(QStringLiteral("KOD")).FieldKind(), KvnFieldKind::Data);
    EXPECT_EQ(fresh->FieldByName(QStringLiteral("OpisKodu")).FieldKind(), KvnFieldKind::Calculated);
    EXPECT_EQ(fresh->FieldByName(QStringLiteral("Podwojny")).FieldKind(), KvnFieldKind::Calculated);
    EXPECT_EQ(fresh->Fields().size(), 3u);
}

} // namespace
