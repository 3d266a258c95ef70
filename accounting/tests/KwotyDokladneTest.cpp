#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbSchemaApplier.h"
#include "platform/firebird/FbStatement.h"
#include "testsupport/db/FbTestDatabase.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const char* const kZmiennoprzecinkowe =
    "SELECT COUNT(*) FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
    "WHERE RF.RDB$RELATION_NAME IN ('DOKUMENTYKSIEGOWE', 'POZDOKUMENTOWKSIEGOWYCH', 'DOKUMENTYKASYBANKU', "
    "'POZYCJEREJESTRUVAT') AND F.RDB$FIELD_TYPE IN (10, 27)";

QString Tekst(FbConnection& db, const char* sql) {
    FbStatement s(db, QString::fromLatin1(sql));
    s.Execute();
    return s.Fetch() ? s.Value(0).toString().trimmed() : QString();
}

// An older database kept the amounts of documents, lines and cash entries in floating columns:
// the upgrade makes them exact, keeps their values to the four places and can run again.
TEST(KwotyDokladne, AnOlderDatabasesFloatingAmountsBecomeExactWithTheirValues) {
    FbTestDatabase database;
    FbConnection& db = database.Connection();
    ASSERT_EQ(Tekst(db, kZmiennoprzecinkowe), "0") << "a database made by the scripts has none";
    // An older database had floating amounts and none of the later guards of approved documents,
    // which compare every column.
    for (const char* zmiana :
         {"DROP TRIGGER DOKUMENTYKSIEGOWE_ZATWIERDZONY", "DROP TRIGGER POZDOKKSIEG_ZATWIERDZONY",
          "DROP TRIGGER KASYBANKU_ZATWIERDZONY", "ALTER TABLE DOKUMENTYKSIEGOWE DROP NETTO",
          "ALTER TABLE DOKUMENTYKSIEGOWE ADD NETTO DOUBLE PRECISION",
          "ALTER TABLE POZDOKUMENTOWKSIEGOWYCH DROP WSPOLCZYNNIK",
          "ALTER TABLE POZDOKUMENTOWKSIEGOWYCH ADD WSPOLCZYNNIK FLOAT",
          "ALTER TABLE DOKUMENTYKASYBANKU DROP KWOTA",
          "ALTER TABLE DOKUMENTYKASYBANKU ADD KWOTA DOUBLE PRECISION"})
        db.ExecuteImmediate(QString::fromLatin1(zmiana));
    db.ExecuteImmediate("INSERT INTO DokumentyKsiegowe (KLUCZ, NETTO) VALUES (1, 0.1e0 + 0.2e0)");
    db.ExecuteImmediate("INSERT INTO DokumentyKsiegowe (KLUCZ, NETTO) VALUES (2, 12.345678e0)");
    db.ExecuteImmediate(
        "INSERT INTO PozDokumentowKsiegowych (DOKUMENT, LP, WSPOLCZYNNIK) VALUES (1, 1, 2.5e0)");
    db.ExecuteImmediate("INSERT INTO DokumentyKasyBanku (DOKUMENT, LP, KWOTA) VALUES (1, 1, 1000000.07e0)");
    ASSERT_EQ(Tekst(db, kZmiennoprzecinkowe), "3");

    QTemporaryDir folder;
    const QString skrypt =
        FbSchemaApplier::SchemaFolder(QStringLiteral("main")) + "/1142_ledger_exact_amounts.sql";
    ASSERT_TRUE(QFile::copy(skrypt, folder.filePath("9142_ponownie.sql")));
    ASSERT_TRUE(QFile::copy(skrypt, folder.filePath("9143_jeszcze_raz.sql")));
    FbSchemaApplier(db).Apply(folder.path());

    EXPECT_EQ(Tekst(db, kZmiennoprzecinkowe), "0");
    EXPECT_EQ(Tekst(db, "SELECT CAST(NETTO AS VARCHAR(30)) FROM DokumentyKsiegowe WHERE KLUCZ = 1"),
              "0.3000");
    EXPECT_EQ(Tekst(db, "SELECT CAST(NETTO AS VARCHAR(30)) FROM DokumentyKsiegowe WHERE KLUCZ = 2"),
              "12.3457");
    EXPECT_EQ(
        Tekst(db, "SELECT CAST(WSPOLCZYNNIK AS VARCHAR(30)) FROM PozDokumentowKsiegowych WHERE DOKUMENT = 1"),
        "2.5000");
    EXPECT_EQ(Tekst(db, "SELECT CAST(KWOTA AS VARCHAR(30)) FROM DokumentyKasyBanku WHERE DOKUMENT = 1"),
              "1000000.0700");
    EXPECT_EQ(
        Tekst(db, "SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$FIELD_NAME LIKE '%\\_KVN' ESCAPE '\\'"),
        "0");
}

} // namespace
