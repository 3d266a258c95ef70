#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbSchemaApplier.h"
#include "platform/firebird/FbStatement.h"
#include "testsupport/db/FbTestDatabase.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString Tekst(FbConnection& db, const char* sql) {
    FbStatement s(db, QString::fromLatin1(sql));
    s.Execute();
    return s.Fetch() ? s.Value(0).toString().trimmed() : QString();
}

const char* const kKolumny =
    "SELECT LIST(TRIM(RDB$RELATION_NAME) || '.' || TRIM(RDB$FIELD_NAME), ',') FROM (SELECT "
    "RDB$RELATION_NAME, "
    "RDB$FIELD_NAME FROM RDB$RELATION_FIELDS WHERE RDB$FIELD_NAME IN ('OBROT', 'OBROTYMAGAZYNU', "
    "'TYPMATERIALU', 'TYP') AND RDB$RELATION_NAME IN ('POZYCJAOBROTU', 'OBROTYMAGAZYNU') ORDER BY 1, 2)";

// A database made before the stores' own column names kept a line's header in OBROT and a header's
// material kind in TYPMATERIALU: the upgrade renames them with their values and may run again.
TEST(SchematMagazynu, AnOlderDatabasesStockColumnsTakeTheirNamesWithTheirValues) {
    FbTestDatabase database;
    FbConnection& db = database.Connection();
    ASSERT_EQ(Tekst(db, kKolumny), "OBROTYMAGAZYNU.TYP,POZYCJAOBROTU.OBROTYMAGAZYNU");
    // An older database had neither the line-number nor the document-number index, nor the guards
    // of the closed months, which name the columns by their present names.
    db.ExecuteImmediate("DROP TRIGGER POZYCJAOBROTU_OKRES");
    db.ExecuteImmediate("DROP TRIGGER OBROTYMAGAZYNU_OKRES");
    db.ExecuteImmediate("DROP INDEX POZYCJAOBROTU_XDOKUMENT");
    db.ExecuteImmediate("DROP INDEX OBROTYMAGAZYNU_NUMER");
    db.ExecuteImmediate("ALTER TABLE POZYCJAOBROTU ALTER COLUMN OBROTYMAGAZYNU TO OBROT");
    db.ExecuteImmediate("ALTER TABLE OBROTYMAGAZYNU ALTER COLUMN TYP TO TYPMATERIALU");
    db.ExecuteImmediate("INSERT INTO ObrotyMagazynu (KLUCZ, TYPMATERIALU, MIESIAC) VALUES (71, 'M', 3)");
    db.ExecuteImmediate(
        "INSERT INTO PozycjaObrotu (KLUCZ, OBROT, ILOSC, WARTOSC) VALUES (72, 71, 2.5, 10.07)");

    QTemporaryDir folder;
    const QString skrypt = FbSchemaApplier::SchemaFolder(QStringLiteral("main")) + "/1330_stores.sql";
    ASSERT_TRUE(QFile::copy(skrypt, folder.filePath("9330_ponownie.sql")));
    ASSERT_TRUE(QFile::copy(skrypt, folder.filePath("9331_jeszcze_raz.sql")));
    FbSchemaApplier(db).Apply(folder.path());

    EXPECT_EQ(Tekst(db, kKolumny), "OBROTYMAGAZYNU.TYP,POZYCJAOBROTU.OBROTYMAGAZYNU");
    EXPECT_EQ(Tekst(db, "SELECT O.TYP || '/' || CAST(P.ILOSC AS NUMERIC(18,4)) || '/' || CAST(P.WARTOSC AS "
                        "NUMERIC(18,2)) FROM "
                        "PozycjaObrotu P "
                        "JOIN ObrotyMagazynu O ON O.KLUCZ = P.OBROTYMAGAZYNU WHERE P.KLUCZ = 72"),
              "M/2.5000/10.07");
}

// Stock records and index entries get their keys as stock documents do; in a database in use the
// first key given lies above every row's.
TEST(SchematMagazynu, NewKeysOfStockRecordsAndIndexEntriesLieAboveTheRowsThereAre) {
    FbTestDatabase database;
    FbConnection& db = database.Connection();
    db.ExecuteImmediate("INSERT INTO WMagazynie (KLUCZ) VALUES (5000)");
    db.ExecuteImmediate("INSERT INTO Indeks (KLUCZ) VALUES (7000)");
    db.ExecuteImmediate("ALTER SEQUENCE DAJ_WMAGAZYNIE_GEN RESTART WITH 0");
    QTemporaryDir folder;
    ASSERT_TRUE(QFile::copy(FbSchemaApplier::SchemaFolder(QStringLiteral("main")) + "/1330_stores.sql",
                            folder.filePath("9330_ponownie.sql")));
    FbSchemaApplier(db).Apply(folder.path());
    const int wmagazynie = Tekst(db, "SELECT KLUCZ FROM DAJ_WMAGAZYNIE").toInt();
    const int indeks = Tekst(db, "SELECT KLUCZ FROM DAJ_INDEKS").toInt();
    EXPECT_GT(wmagazynie, 5000);
    EXPECT_GT(indeks, 7000);
    EXPECT_GT(Tekst(db, "SELECT KLUCZ FROM DAJ_WMAGAZYNIE").toInt(), wmagazynie);
    EXPECT_EQ(Tekst(db, "SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME IN ('PRODUKTY_KOD_KRESKOWY', "
                        "'PRODUKTY_KOD_NFZ')"),
              "2");
}

// A database of the earlier stores kept a stock record's value as a floating number: the upgrade
// makes it exact with every figure kept, adds the monthly turnover and runs again unchanged.
TEST(SchematMagazynu, TheStockValueBecomesExactWithItsFiguresKept) {
    FbTestDatabase database;
    FbConnection& db = database.Connection();
    db.ExecuteImmediate("ALTER TABLE WMagazynie DROP WARTOSC");
    db.ExecuteImmediate("ALTER TABLE WMagazynie ADD WARTOSC DOUBLE PRECISION");
    db.ExecuteImmediate("DELETE FROM WMagazynie");
    db.ExecuteImmediate("INSERT INTO WMagazynie (KLUCZ, ILOSC, WARTOSC) VALUES (9391, 3, 10.07)");
    db.ExecuteImmediate("INSERT INTO WMagazynie (KLUCZ, ILOSC, WARTOSC) VALUES (9392, 1, 0.1234)");
    db.ExecuteImmediate("INSERT INTO Kody_produktow (KLUCZ, TYP, KOD, PRODUKT) VALUES (9393, 'EAN', '1', 1)");

    QTemporaryDir folder;
    const QString skrypt = FbSchemaApplier::SchemaFolder(QStringLiteral("main")) + "/1390_stores_shape.sql";
    ASSERT_TRUE(QFile::copy(skrypt, folder.filePath("9390_ponownie.sql")));
    ASSERT_TRUE(QFile::copy(skrypt, folder.filePath("9391_jeszcze_raz.sql")));
    FbSchemaApplier(db).Apply(folder.path());

    EXPECT_EQ(Tekst(db, "SELECT LIST(KLUCZ || '=' || WARTOSC, ',') FROM (SELECT KLUCZ, WARTOSC FROM "
                        "WMagazynie ORDER BY KLUCZ)"),
              "9391=10.0700,9392=0.1234");
    EXPECT_EQ(Tekst(db, "SELECT F.RDB$FIELD_SCALE FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON "
                        "F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE WHERE RF.RDB$RELATION_NAME = 'WMAGAZYNIE' "
                        "AND RF.RDB$FIELD_NAME = 'WARTOSC'"),
              "-4");
    // A code row written without a key gets one above the rows there are.
    db.ExecuteImmediate("INSERT INTO Kody_produktow (TYP, KOD, PRODUKT) VALUES ('EAN', '2', 1)");
    EXPECT_GT(Tekst(db, "SELECT KLUCZ FROM Kody_produktow WHERE KOD = '2'").toInt(), 9393);
    db.ExecuteImmediate(
        "INSERT INTO ObrotyMiesieczne (WMAGAZYNIE, ROK, MIESIAC, WPRZYCHOD) VALUES (9391, 2026, "
        "1, 10.07)");
    EXPECT_EQ(Tekst(db, "SELECT '' || WPRZYCHOD FROM ObrotyMiesieczne WHERE WMAGAZYNIE = 9391"), "10.0700");
}

} // namespace

namespace {

// The demo has a materials store with its stock, the ward's formulary and the month's turnover.
TEST(SchematMagazynu, TheDemoHasAMaterialsStoreAndTheWardsFormulary) {
    FbTestDatabase database(QStringLiteral("main"), true);
    FbConnection& db = database.Connection();
    EXPECT_EQ(Tekst(db, "SELECT COUNT(*) FROM WMagazynie W JOIN Indeks I ON I.KLUCZ = W.MATERIAL "
                        "WHERE W.ZAKLAD = 13901 AND I.TYP = 'M' AND I.SYMBOL IS NOT NULL"),
              "3");
    EXPECT_EQ(
        Tekst(db, "SELECT COUNT(*) FROM Zaklady_produktow WHERE ZAKLAD = 103 AND PRODUKT IN (9501, 9502) AND "
                  "MINIMUM > 0"),
        "2");
    // The ward pharmacy's demo has turnover of its own.
    EXPECT_EQ(Tekst(db, "SELECT COUNT(*) FROM ObrotyMiesieczne WHERE WMAGAZYNIE IN (9511, 9512, 9513, 13931, "
                        "13932, 13933)"),
              "6");
}

} // namespace
