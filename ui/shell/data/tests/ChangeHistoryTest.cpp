#include "ui/shell/data/KvnChangeHistory.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "platform/firebird/FbStatement.h"
#include "testsupport/db/SessionTestBed.h"

#include <gtest/gtest.h>

namespace {

const QString kTable = QStringLiteral("HIST_PAMIEC");

// A record of every kind of field: data with values, an empty text, a null, a memo, a blob, an
// excluded field and a calculated one.
class HistoryRecord : public TKvnClientDataSet {
public:
    HistoryRecord() {
        setObjectName(kTable);
        AddField(QStringLiteral("KLUCZ"), KvnFieldType::Integer);
        AddField(QStringLiteral("NAZWA"), KvnFieldType::String, 40);
        AddField(QStringLiteral("OPIS"), KvnFieldType::Memo);
        AddField(QStringLiteral("ZDJECIE"), KvnFieldType::Blob);
        AddField(QStringLiteral("PUSTE"), KvnFieldType::String, 10);
        AddField(QStringLiteral("BRAK"), KvnFieldType::String, 10);
        AddField(QStringLiteral("TAJNE"), KvnFieldType::String, 10);
        AddField(QStringLiteral("LICZONE"), KvnFieldType::String, 10, KvnFieldKind::Calculated);
        OnCalcFields = [](KvnDataSet& ds) { ds.FieldByName(QStringLiteral("LICZONE")).SetAsString("wynik"); };
        PostDataLogKey = QStringLiteral("KLUCZ;PUSTE");
        SaveLogWithout = QStringLiteral("tajne");
        CreateDataSet();
        Append();
        FieldByName(QStringLiteral("KLUCZ")).SetAsInteger(5);
        FieldByName(QStringLiteral("NAZWA")).SetAsString(QStringLiteral("Zażółć"));
        FieldByName(QStringLiteral("OPIS")).SetAsString(QStringLiteral("pierwsza\ndruga"));
        FieldByName(QStringLiteral("ZDJECIE")).SetAsString(QStringLiteral("binarne"));
        FieldByName(QStringLiteral("PUSTE")).SetAsString(QString(""));
        FieldByName(QStringLiteral("TAJNE")).SetAsString(QStringLiteral("sekret"));
        Post();
    }
};

TEST(ChangeHistoryTextTest, RecordTextHoldsTheDataFieldsWithValuesAndAMemoSection) {
    const HistoryRecord record;
    const TKvnParamList text(TKvnChangeHistory::RecordText(record, kTable, QStringLiteral("Tajne;nazwa")));
    EXPECT_EQ(text.ReadAsString(kTable, QStringLiteral("KLUCZ")), QStringLiteral("5"));
    EXPECT_FALSE(text.IsKey(kTable, QStringLiteral("NAZWA")));
    EXPECT_FALSE(text.IsKey(kTable, QStringLiteral("TAJNE")));
    EXPECT_EQ(
        text.ReadAsMemo(kTable + QStringLiteral(".OPIS")).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts),
        (QStringList{QStringLiteral("pierwsza"), QStringLiteral("druga")}));
    EXPECT_EQ(text.SectionNames(), (QStringList{kTable, kTable + QStringLiteral(".OPIS")}));

    const TKvnParamList all(TKvnChangeHistory::RecordText(record, QStringLiteral("T"), {}));
    EXPECT_EQ(all.ReadAsString(QStringLiteral("T"), QStringLiteral("NAZWA")), QStringLiteral("Zażółć"));
    EXPECT_EQ(all.ReadAsString(QStringLiteral("T"), QStringLiteral("TAJNE")), QStringLiteral("sekret"));
    for (const char* left : {"ZDJECIE", "PUSTE", "BRAK", "LICZONE"})
        EXPECT_FALSE(all.IsKey(QStringLiteral("T"), QString::fromUtf8(left))) << left;
}

// The rows go to a real database and its documents database.
class ChangeHistoryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        database = std::make_unique<SessionDatabase>(Backend::Embedded);
        documents = std::make_unique<FbTestDatabase>(QStringLiteral("documents"));
        database->SetSystemVariables(QStringLiteral("[Firma]\r\nBazaDokumentow=") + documents->Database() +
                                     QStringLiteral("\r\n"));
        user = database->AddUser({});
    }
    static void TearDownTestSuite() {
        documents.reset();
        database.reset();
    }

    void SetUp() override {
        const LoginResult r = LoginSysdba(module, *database);
        ASSERT_TRUE(r.ok) << r.err.toStdString();
        ASSERT_TRUE(module.Dokumenty());
        program.UserKey = user.key;
        program.ConnectionId = r.connectionId;
        program.ConnectionTime = r.connectionTime;
        program.SetDokumenty(module.Dokumenty(), module.WersjaDokumentow());
        program.ProgramId = QStringLiteral("ODDZIAL");
        documents->Connection().ExecuteImmediate("DELETE FROM HISTORIA_ZMIAN");
    }

    QStringList HistoryRows() {
        FbStatement rows(documents->Connection(),
                         QStringLiteral("SELECT KLUCZ, KTO, DANE FROM HISTORIA_ZMIAN ORDER BY KIEDY"));
        rows.Execute();
        QStringList texts;
        while (rows.Fetch())
            texts << rows.Value(0).toString() + u' ' + rows.Value(1).toString() + u' ' +
                         rows.Value(2).toString();
        rows.Close();
        return texts;
    }

    static inline std::unique_ptr<SessionDatabase> database;
    static inline std::unique_ptr<FbTestDatabase> documents;
    static inline TestUser user;
    TKvnProgram program;
    TdmDataBase module;
};

TEST_F(ChangeHistoryTest, SavesKeepTheirOrderTenMillisecondsApart) {
    HistoryRecord record;
    const TKvnChangeHistory history(program, module);
    history.SavePostData(record);
    const QDateTime first = record.LastLogTime;
    history.SavePostData(record);
    EXPECT_GE(first.msecsTo(record.LastLogTime), 10);
    const QString text = TKvnChangeHistory::RecordText(record, kTable, record.SaveLogWithout);
    const QString row = QStringLiteral("HIST_PAMIEC|5| %1 ").arg(user.key) + text;
    EXPECT_EQ(HistoryRows(), (QStringList{row, row}));
}

TEST_F(ChangeHistoryTest, NoHistoryWithoutADocumentsDatabaseOfVersionFifteen) {
    for (const auto& [connected, version] : {std::pair{false, 20.0}, std::pair{true, 14.0}}) {
        program.SetDokumenty(connected, version);
        EXPECT_FALSE(TKvnChangeHistory::Kept(program));
        HistoryRecord record;
        TKvnChangeHistory(program, module).SavePostData(record);
        EXPECT_FALSE(record.LastLogTime.isValid());
    }
    EXPECT_TRUE(HistoryRows().isEmpty());
}

TEST_F(ChangeHistoryTest, DeletedRecordLeavesTheWholeRecordInTheTrace) {
    HistoryRecord record;
    TKvnChangeHistory(program, module).DeletedRecord(record);
    const QString sql = QStringLiteral(
        "SELECT INFO FROM Slad WHERE OSOBYKLUCZ = :k AND TYP = 'D' AND KOD = 'P' AND PROGRAMUID = 'ODDZIAL'");
    const TKvnParamList deleted(database->Select(sql, {user.key}).toString());
    EXPECT_EQ(deleted.ReadAsString(kTable, QStringLiteral("TAJNE")), QStringLiteral("sekret"));
    EXPECT_EQ(deleted.ReadAsString(kTable, QStringLiteral("NAZWA")), QStringLiteral("Zażółć"));
    EXPECT_FALSE(deleted.IsKey(kTable, QStringLiteral("ZDJECIE")));
}

} // namespace
