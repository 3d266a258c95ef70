#include "testsupport/db/SessionTestBed.h"

#include "platform/firebird/FbError.h"
#include "platform/firebird/FbGrantRule.h"
#include "platform/firebird/FbTransaction.h"

#include <QScopeGuard>

namespace {

// Runs the statements in one transaction and commits them; the refusal (of the grants, a guard's
// exception, or the commit) is the answer. The message is kept for the cases that check it.
bool Done(FbConnection& connection, const QStringList& sql, QString* message = nullptr) {
    FbTransaction transaction(connection);
    try {
        for (const QString& statement : sql)
            connection.ExecuteImmediate(statement, &transaction);
        transaction.Commit();
    } catch (const FbError& e) {
        EXPECT_TRUE(e.IsNoPermission() || e.Message().contains(QStringLiteral("E_"))) << e.what();
        if (message)
            *message = e.Message();
        return false;
    }
    return true;
}

struct Attack {
    const char* what;
    QStringList sql;
};

// What the programs approved, issued and drew, on the test server: the attacks an insider tried
// with only the user role, and the programs' own paths beside them.
class ApprovedRowsServerTest : public ::testing::Test {
protected:
    static void TearDownTestSuite() { Database().reset(); }

    void SetUp() override {
        KVN_TEST_SERVER_OR_SKIP(server);
        if (!Database())
            Database() = std::make_unique<SessionDatabase>(Backend::Server, server);
        hostile = Db().AddUser({"ODDZIAL"});
        doctor = Db().AddUser({"ODDZIAL"});
    }

    static std::unique_ptr<SessionDatabase>& Database() {
        static std::unique_ptr<SessionDatabase> database;
        return database;
    }
    SessionDatabase& Db() { return *Database(); }

    // The audit rows the database wrote of the row, by their code: P allowed, B refused.
    int Traced(const QString& table, int key, const QString& code) {
        return Db().Count(
            "SELECT COUNT(*) FROM Slad WHERE PROGRAMUID = 'BAZA' AND KOD = :k AND INFO STARTING "
            "WITH :i",
            {code, QStringLiteral("%1 %2:").arg(table).arg(key)});
    }

    TestUser hostile;
    TestUser doctor;
};

// An approved ledger document and its lines stay as approved: the user role's change, removal or
// new line is refused and each try is written to the audit trail; an administrator's change is
// allowed and written too, and the markers the programs set on an approved document stay theirs.
TEST_F(ApprovedRowsServerTest, AnApprovedLedgerDocumentIsNotRewrittenByAPlainUser) {
    const int document = -801;
    Db().Exec(
        "INSERT INTO DokumentyKsiegowe (KLUCZ, ROK, MIESIAC, TYP, NR_DOKUM, RAZEM, WINIEN, MA, ZATWIERDZIL) "
        "VALUES (:k, 2026, 3, 'P', 'PK/801', 123, 123, 123, :z)",
        {document, doctor.key});
    Db().Exec("INSERT INTO PozDokumentowKsiegowych (KLUCZ, DOKUMENT, LP, ROK, MIESIAC, WINIEN, MA) "
              "VALUES (-802, :k, 1, 2026, 3, 123, 0)",
              {document});
    Db().Exec(
        "INSERT INTO SpecyfikacjaFaktury (KLUCZ, DOKUMENT, LP, ILOSC, NETTO) VALUES (-804, :k, 1, 1, 100)",
        {document});
    Db().Exec("INSERT INTO DokumentyKasyBanku (DOKUMENT, LP, KWOTA) VALUES (:k, 1, 123)", {document});
    const Attack attacks[] = {
        {"the total", {"UPDATE DokumentyKsiegowe SET RAZEM = 1 WHERE KLUCZ = -801"}},
        {"the approval taken away", {"UPDATE DokumentyKsiegowe SET ZATWIERDZIL = NULL WHERE KLUCZ = -801"}},
        {"the document removed", {"DELETE FROM DokumentyKsiegowe WHERE KLUCZ = -801"}},
        {"a line's amount", {"UPDATE PozDokumentowKsiegowych SET WINIEN = 1 WHERE KLUCZ = -802"}},
        {"a line removed", {"DELETE FROM PozDokumentowKsiegowych WHERE KLUCZ = -802"}},
        {"a line added",
         {"INSERT INTO PozDokumentowKsiegowych (KLUCZ, DOKUMENT, LP, ROK, MIESIAC, WINIEN, MA) VALUES (-803, "
          "-801, 2, 2026, 3, 0, 122)"}},
        {"an invoice line's amount", {"UPDATE SpecyfikacjaFaktury SET NETTO = 1 WHERE KLUCZ = -804"}},
        {"an invoice line added",
         {"INSERT INTO SpecyfikacjaFaktury (KLUCZ, DOKUMENT, LP, ILOSC, NETTO) VALUES (-805, -801, 2, 1, "
          "-99)"}},
        {"a cash entry's amount",
         {"UPDATE DokumentyKasyBanku SET KWOTA = 1 WHERE DOKUMENT = -801 AND LP = 1"}},
        {"the total with a marker",
         {"UPDATE DokumentyKsiegowe SET RAZEM = 1, WYSLANO_XML = 'T' WHERE KLUCZ = -801"}},
    };
    auto tool = ConnectAsTool(Db(), hostile, FbGrantRule::UserRole);
    for (const Attack& a : attacks) {
        SCOPED_TRACE(a.what);
        const int before = Traced("DOKUMENTYKSIEGOWE", document, "B");
        EXPECT_FALSE(Done(*tool, a.sql));
        EXPECT_EQ(Traced("DOKUMENTYKSIEGOWE", document, "B"), before + 1);
    }
    EXPECT_EQ(Db().Select("SELECT RAZEM FROM DokumentyKsiegowe WHERE KLUCZ = -801").toDouble(), 123);
    EXPECT_EQ(Db().Select("SELECT ZATWIERDZIL FROM DokumentyKsiegowe WHERE KLUCZ = -801").toInt(),
              doctor.key);
    EXPECT_EQ(
        Db().Count("SELECT COUNT(*) FROM PozDokumentowKsiegowych WHERE DOKUMENT = -801 AND WINIEN = 123"), 1);

    // The invoice printed, the XML written: what the programs mark on an approved document.
    const int allowed = Traced("DOKUMENTYKSIEGOWE", document, "P");
    EXPECT_TRUE(Done(*tool, {QStringLiteral("UPDATE DokumentyKsiegowe SET DRUKOWAL = %1, WYSLANO_XML = 'T', "
                                            "ZMIENIANO = CURRENT_TIMESTAMP WHERE KLUCZ = -801")
                                 .arg(hostile.key)}));
    EXPECT_EQ(Traced("DOKUMENTYKSIEGOWE", document, "P"), allowed + 1);

    // An administrator corrects it, on the record.
    const TestUser admin = Db().AddUser({"ODDZIAL"});
    Db().Connection().ExecuteImmediate(
        QStringLiteral("GRANT %1 TO %2").arg(FbGrantRule::AdminRole, admin.name));
    auto administrator = ConnectAsTool(Db(), admin, FbGrantRule::AdminRole);
    EXPECT_TRUE(Done(*administrator, {"UPDATE DokumentyKsiegowe SET RAZEM = 124 WHERE KLUCZ = -801"}));
    EXPECT_EQ(Traced("DOKUMENTYKSIEGOWE", document, "P"), allowed + 2);
}

// A document is approved in the approver's own name only; what its saving writes in the same
// transaction goes with the approval.
TEST_F(ApprovedRowsServerTest, APlainUserApprovesInHisOwnNameOnly) {
    Db().Exec("INSERT INTO DokumentyKsiegowe (KLUCZ, ROK, MIESIAC, TYP, NR_DOKUM, RAZEM) "
              "VALUES (-811, 2026, 3, 'P', 'PK/811', 50)");
    auto tool = ConnectAsTool(Db(), hostile, FbGrantRule::UserRole);
    EXPECT_FALSE(
        Done(*tool, {QStringLiteral("UPDATE DokumentyKsiegowe SET ZATWIERDZIL = %1 WHERE KLUCZ = -811")
                         .arg(doctor.key)}));
    EXPECT_EQ(Traced("DOKUMENTYKSIEGOWE", -811, "B"), 1);
    EXPECT_TRUE(Done(
        *tool,
        {QStringLiteral("UPDATE DokumentyKsiegowe SET ZATWIERDZIL = %1 WHERE KLUCZ = -811").arg(hostile.key),
         "INSERT INTO PozDokumentowKsiegowych (KLUCZ, DOKUMENT, LP, ROK, MIESIAC, WINIEN, MA) "
         "VALUES (-812, -811, 1, 2026, 3, 50, 0)",
         "UPDATE DokumentyKsiegowe SET WINIEN = 50 WHERE KLUCZ = -811"}));
    EXPECT_EQ(Traced("DOKUMENTYKSIEGOWE", -811, "P"), 1);
    // Once committed, the approval holds them.
    EXPECT_FALSE(Done(*tool, {"UPDATE PozDokumentowKsiegowych SET WINIEN = 5 WHERE KLUCZ = -812"}));
    EXPECT_FALSE(Done(*tool, {"UPDATE DokumentyKsiegowe SET WINIEN = 5 WHERE KLUCZ = -811"}));
}

// A transaction that approves many documents writes each one's lines, and still not a line of a
// document approved before it: the documents it approved are told apart by their keys.
TEST_F(ApprovedRowsServerTest, ATransactionApprovingManyDocumentsWritesTheirLinesOnly) {
    Db().Exec("INSERT INTO DokumentyKsiegowe (KLUCZ, ROK, MIESIAC, TYP, NR_DOKUM, RAZEM, ZATWIERDZIL) "
              "VALUES (-821, 2026, 3, 'P', 'PK/821', 10, :z)",
              {doctor.key});
    constexpr int kDokumentow = 40;
    QStringList zatwierdzenie;
    for (int d = 1; d <= kDokumentow; ++d) {
        const int klucz = -900 - d;
        Db().Exec("INSERT INTO DokumentyKsiegowe (KLUCZ, ROK, MIESIAC, TYP, NR_DOKUM, RAZEM) "
                  "VALUES (:k, 2026, 3, 'P', 'PK', 10)",
                  {klucz});
        zatwierdzenie << QStringLiteral("UPDATE DokumentyKsiegowe SET ZATWIERDZIL = %1 WHERE KLUCZ = %2")
                             .arg(hostile.key)
                             .arg(klucz)
                      << QStringLiteral("INSERT INTO PozDokumentowKsiegowych (KLUCZ, DOKUMENT, LP, ROK, "
                                        "MIESIAC, WINIEN, MA) VALUES (%1, %2, 1, 2026, 3, 10, 0)")
                             .arg(klucz - 1000)
                             .arg(klucz);
    }
    auto tool = ConnectAsTool(Db(), hostile, FbGrantRule::UserRole);
    EXPECT_FALSE(
        Done(*tool, zatwierdzenie + QStringList{"INSERT INTO PozDokumentowKsiegowych (KLUCZ, DOKUMENT, "
                                                "LP, ROK, MIESIAC, WINIEN, MA) VALUES (-1821, -821, 2, "
                                                "2026, 3, 0, 10)"}));
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM PozDokumentowKsiegowych WHERE DOKUMENT BETWEEN -940 AND -821"),
              0);
    EXPECT_TRUE(Done(*tool, zatwierdzenie));
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM PozDokumentowKsiegowych WHERE DOKUMENT BETWEEN -940 AND -901"),
              kDokumentow);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM DokumentyKsiegowe WHERE KLUCZ BETWEEN -940 AND -901 AND "
                         "ZATWIERDZIL = :z",
                         {hostile.key}),
              kDokumentow);
}

// A message sent to NFZ says what NFZ got: neither rewritten nor removed by a plain user; NFZ's answer
// is still noted on it, and a message not yet sent stays the writer's.
TEST_F(ApprovedRowsServerTest, AMessageSentToNfzIsNeitherRewrittenNorRemoved) {
    Db().Exec(
        "INSERT INTO KomunikacjaNFZ (KLUCZ, TYP, KIERUNEK, NUMER, DATA_WYSLANIA, XML) VALUES (-841, 'FZX', "
        "'W', 841, '2026-03-02 10:00:00', '<komunikat/>')");
    Db().Exec("INSERT INTO KomunikacjaNFZ (KLUCZ, TYP, KIERUNEK, NUMER, XML) VALUES (-842, 'FZX', 'W', 842, "
              "'<komunikat/>')");
    auto tool = ConnectAsTool(Db(), hostile, FbGrantRule::UserRole);
    const Attack attacks[] = {
        {"what it said", {"UPDATE KomunikacjaNFZ SET XML = '<inny/>' WHERE KLUCZ = -841"}},
        {"when it went", {"UPDATE KomunikacjaNFZ SET DATA_WYSLANIA = NULL WHERE KLUCZ = -841"}},
        {"its number", {"UPDATE KomunikacjaNFZ SET NUMER = 900 WHERE KLUCZ = -841"}},
        {"removed", {"DELETE FROM KomunikacjaNFZ WHERE KLUCZ = -841"}},
    };
    for (const Attack& a : attacks) {
        SCOPED_TRACE(a.what);
        EXPECT_FALSE(Done(*tool, a.sql));
    }
    EXPECT_EQ(Traced("KOMUNIKACJANFZ", -841, "B"), 4);
    EXPECT_EQ(Db().Select("SELECT XML FROM KomunikacjaNFZ WHERE KLUCZ = -841").toString(), "<komunikat/>");
    EXPECT_TRUE(Done(*tool, {"UPDATE KomunikacjaNFZ SET NUMER_POTW_PRZES = 7 WHERE KLUCZ = -841"}));
    EXPECT_EQ(Traced("KOMUNIKACJANFZ", -841, "P"), 1);
    EXPECT_TRUE(Done(*tool, {"UPDATE KomunikacjaNFZ SET XML = '<poprawiony/>' WHERE KLUCZ = -842",
                             "DELETE FROM KomunikacjaNFZ WHERE KLUCZ = -842"}));
}

// Another doctor's pool of prescription numbers can be neither taken nor used up; numbers are still
// drawn and given back one by one, as the prescriptions take them, and a doctor keeps his own pool.
TEST_F(ApprovedRowsServerTest, AnotherDoctorsPrescriptionPoolIsNeitherTakenNorUsedUp) {
    Db().Exec(
        "INSERT INTO NumeryRecept (LP, KASACHORYCH, LEKARZ, NR_START, NR_END, NR_WOLNY, DATA, TYPRECEPTY) "
        "VALUES (-821, '07', :l, 1000, 1099, 1000, '2026-03-01', '8')",
        {doctor.key});
    const QString pool = "-821";
    const Attack attacks[] = {
        {"moved to himself",
         {QStringLiteral("UPDATE NumeryRecept SET LEKARZ = %1 WHERE LP = -821").arg(hostile.key)}},
        {"used up", {"UPDATE NumeryRecept SET NR_WOLNY = NR_END + 1 WHERE LP = -821"}},
        {"drawn ahead", {"UPDATE NumeryRecept SET NR_WOLNY = NR_WOLNY + 50 WHERE LP = -821"}},
        {"widened", {"UPDATE NumeryRecept SET NR_END = 999999, NR_WOLNY = NR_WOLNY + 1 WHERE LP = -821"}},
        {"removed", {"DELETE FROM NumeryRecept WHERE LP = -821"}},
        {"a pool for another",
         {QStringLiteral(
              "INSERT INTO NumeryRecept (LP, LEKARZ, NR_START, NR_END, NR_WOLNY) VALUES (-822, %1, 1, "
              "9, 1)")
              .arg(doctor.key)}},
    };
    auto tool = ConnectAsTool(Db(), hostile, FbGrantRule::UserRole);
    for (const Attack& a : attacks) {
        SCOPED_TRACE(a.what);
        EXPECT_FALSE(Done(*tool, a.sql));
    }
    EXPECT_EQ(Traced("NUMERYRECEPT", -821, "B"), 5);
    EXPECT_EQ(
        Db().Select(
                "SELECT LEKARZ || ' ' || CAST(NR_END AS INTEGER) || ' ' || CAST(NR_WOLNY AS INTEGER) FROM "
                "NumeryRecept WHERE LP = " +
                pool)
            .toString(),
        QStringLiteral("%1 1099 1000").arg(doctor.key));

    // The prescriptions' draw and return, guarded by the free number read.
    EXPECT_TRUE(
        Done(*tool, {"UPDATE NumeryRecept SET Nr_wolny = Nr_wolny + 1 WHERE Lp = -821 AND Nr_wolny = 1000 "
                     "AND Nr_wolny <= Nr_end"}));
    EXPECT_TRUE(
        Done(*tool, {"UPDATE NumeryRecept SET Nr_wolny = Nr_wolny - 1 WHERE Lp = -821 AND Nr_wolny = 1001"}));
    // His own pool, and another's once he holds the pools' right.
    EXPECT_TRUE(
        Done(*tool, {QStringLiteral("INSERT INTO NumeryRecept (LP, LEKARZ, NR_START, NR_END, NR_WOLNY) "
                                    "VALUES (-823, %1, 1, 9, 1)")
                         .arg(hostile.key),
                     "UPDATE NumeryRecept SET NR_WOLNY = 10 WHERE LP = -823"}));
    Db().Exec("INSERT INTO Prawa_uzytkownikow (OSOBA, KTO, RODZAJ, ZAKLADKA, DOTYCZY, PRAWO, WARTOSC) "
              "VALUES (:k, 'O', 'F', 'KARTOTEKI', 0, 'NUMERYRECEPT', 'EDIT')",
              {hostile.key});
    EXPECT_TRUE(Done(*tool, {"UPDATE NumeryRecept SET NR_END = 1199 WHERE LP = -821"}));
    EXPECT_FALSE(Done(*tool, {"DELETE FROM NumeryRecept WHERE LP = -821"}));
}

// A stock record's quantity moves only as far as the stock document lines of the same transaction
// move it: typed straight in, the commit is refused and the try written to the audit trail.
TEST_F(ApprovedRowsServerTest, AStockQuantityMovesOnlyWithItsDocumentLine) {
    Db().Exec("INSERT INTO WMagazynie (KLUCZ, ZAKLAD, MATERIAL, ILOSC, CENA) VALUES (-831, 1, -832, 10, 2)");
    Db().AddOpeningBatch(-831);
    const QString obrot =
        Db().Select("SELECT OBROTYMAGAZYNU FROM PozycjaObrotu WHERE WMAGAZYNIE = -831").toString();
    const QString line =
        QStringLiteral("INSERT INTO PozycjaObrotu (KLUCZ, OBROTYMAGAZYNU, POZYCJA, PRZYCH_ROZCH, MATERIAL, "
                       "WMAGAZYNIE, ILOSC, WARTOSC) VALUES (-833, %1, 2, '-', -832, -831, 4, 8)")
            .arg(obrot);
    auto tool = ConnectAsTool(Db(), hostile, FbGrantRule::UserRole);
    const Attack attacks[] = {
        {"typed in", {"UPDATE WMagazynie SET ILOSC = 100000 WHERE KLUCZ = -831"}},
        {"more than the line", {line, "UPDATE WMagazynie SET ILOSC = ILOSC + 4 WHERE KLUCZ = -831"}},
        {"a line without its stock", {line}},
        {"a new record with stock",
         {"INSERT INTO WMagazynie (KLUCZ, ZAKLAD, MATERIAL, ILOSC) VALUES (-834, 1, -832, 500)"}},
    };
    for (const Attack& a : attacks) {
        SCOPED_TRACE(a.what);
        QString message;
        EXPECT_FALSE(Done(*tool, a.sql, &message));
        EXPECT_TRUE(message.contains(QStringLiteral("Stan magazynowy zmienia się tylko pozycją dokumentu")))
            << message.toStdString();
    }
    EXPECT_DOUBLE_EQ(Db().Select("SELECT ILOSC FROM WMagazynie WHERE KLUCZ = -831").toDouble(), 10);
    EXPECT_GE(Traced("WMAGAZYNIE", -831, "B"), 3);

    // An issue of 4 with its line, in either order; the line taken back gives the 4 back.
    EXPECT_TRUE(Done(*tool, {"UPDATE WMagazynie SET ILOSC = ILOSC - 4 WHERE KLUCZ = -831", line}));
    EXPECT_TRUE(Done(*tool, {"UPDATE PozycjaObrotu SET ILOSC = 3 WHERE KLUCZ = -833",
                             "UPDATE WMagazynie SET ILOSC = ILOSC + 1 WHERE KLUCZ = -831"}));
    EXPECT_TRUE(Done(*tool, {"DELETE FROM PozycjaObrotu WHERE KLUCZ = -833",
                             "UPDATE WMagazynie SET ILOSC = ILOSC + 3 WHERE KLUCZ = -831"}));
    EXPECT_DOUBLE_EQ(Db().Select("SELECT ILOSC FROM WMagazynie WHERE KLUCZ = -831").toDouble(), 10);
    // What the record says beside its quantity stays the stores window's.
    EXPECT_TRUE(Done(*tool, {"UPDATE WMagazynie SET MINIMUM = 2 WHERE KLUCZ = -831"}));
}

// The stock documents of a store's closed months (before the period its month closing stored) stay
// as they were closed: a plain user neither adds, changes nor removes a document or a line there,
// each try written to the audit trail; what the programs still write on them later (a receipt
// batch taken from by a later issue, a merged product, the invoice's description, the NFZ marks)
// goes on, the open month stays his, and an administrator still repairs a closed month.
TEST_F(ApprovedRowsServerTest, AClosedMonthsStockDocumentsStayAsTheyWereClosed) {
    constexpr int kMagazyn = 8851;
    Db().Exec("INSERT INTO WMagazynie (KLUCZ, ZAKLAD, MATERIAL, ILOSC, CENA) VALUES (-851, :z, -852, 10, 2)",
              {kMagazyn});
    Db().AddOpeningBatch(-851);
    const int closed =
        Db().Select("SELECT OBROTYMAGAZYNU FROM PozycjaObrotu WHERE WMAGAZYNIE = -851").toInt();
    const int batch = Db().Select("SELECT KLUCZ FROM PozycjaObrotu WHERE WMAGAZYNIE = -851").toInt();
    Db().Exec(
        "INSERT INTO ObrotyMagazynu (KLUCZ, ZAKLAD, ROK, MIESIAC, PRZYCH_ROZCH, TYP_DOKUM, PODTYP_DOKUM, "
        "TYP, NR_DOKUM, DATA_WYST, KOREKTA, PRZYCHOD, ROZCHOD) VALUES (-853, :z, 2026, 5, '-', 'RW', 'XXX', "
        "'L', 'RW/853', '2026-05-04', 'N', 0, 0)",
        {kMagazyn});
    Db().SetSystemVariables(QStringLiteral("[Systemowe]\r\nRok.%1=2026\r\nMiesiac.%1=5\r\n").arg(kMagazyn));
    const auto drop = qScopeGuard([&] { Db().SetSystemVariables({}); });
    EXPECT_EQ(
        Db().Select("SELECT ROK * 100 + MIESIAC FROM OKRESY_MAGAZYNOW WHERE ZAKLAD = :z", {kMagazyn}).toInt(),
        202605);

    const QString issue =
        QStringLiteral("INSERT INTO PozycjaObrotu (KLUCZ, OBROTYMAGAZYNU, POZYCJA, PRZYCH_ROZCH, "
                       "MATERIAL, WMAGAZYNIE, ILOSC, WARTOSC, PARTIA) VALUES (-854, %1, 1, '-', "
                       "-852, -851, 4, 8, %2)");
    const QString take = "UPDATE WMagazynie SET ILOSC = ILOSC - 4 WHERE KLUCZ = -851";
    const Attack attacks[] = {
        {"the receipt's quantity",
         {QStringLiteral("UPDATE PozycjaObrotu SET ILOSC = 4 WHERE KLUCZ = %1").arg(batch), take}},
        {"the receipt removed",
         {QStringLiteral("DELETE FROM PozycjaObrotu WHERE KLUCZ = %1").arg(batch), take}},
        {"an issue written into the closed month", {issue.arg(closed).arg(batch), take}},
        {"the document's total",
         {QStringLiteral("UPDATE ObrotyMagazynu SET PRZYCHOD = 1 WHERE KLUCZ = %1").arg(closed)}},
        {"the document moved to the open month",
         {QStringLiteral("UPDATE ObrotyMagazynu SET ROK = 2026, MIESIAC = 5 WHERE KLUCZ = %1").arg(closed)}},
        {"the document removed", {QStringLiteral("DELETE FROM ObrotyMagazynu WHERE KLUCZ = %1").arg(closed)}},
        {"a document dated into the closed month",
         {"UPDATE ObrotyMagazynu SET MIESIAC = 4 WHERE KLUCZ = -853"}},
        {"a new document of the closed month",
         {QStringLiteral(
              "INSERT INTO ObrotyMagazynu (KLUCZ, ZAKLAD, ROK, MIESIAC, PRZYCH_ROZCH, TYP_DOKUM) VALUES "
              "(-855, %1, 2026, 4, '+', 'PZ')")
              .arg(kMagazyn)}},
    };
    auto tool = ConnectAsTool(Db(), hostile, FbGrantRule::UserRole);
    for (const Attack& a : attacks) {
        SCOPED_TRACE(a.what);
        const int before = Db().Count("SELECT COUNT(*) FROM Slad WHERE PROGRAMUID = 'BAZA' AND KOD = 'B' AND "
                                      "INFO CONTAINING 'zamkniętego okresu'");
        QString message;
        EXPECT_FALSE(Done(*tool, a.sql, &message));
        EXPECT_TRUE(message.contains("E_OKRES_MAGAZYNU_ZAMKNIETY")) << message.toStdString();
        EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Slad WHERE PROGRAMUID = 'BAZA' AND KOD = 'B' AND INFO "
                             "CONTAINING 'zamkniętego okresu'"),
                  before + 1);
    }
    EXPECT_EQ(
        Db().Count("SELECT COUNT(*) FROM PozycjaObrotu WHERE OBROTYMAGAZYNU = :o AND ILOSC = 10", {closed}),
        1);
    // Nor is the month opened again through the server's copy of the periods, which is its own.
    for (const QString& sql :
         {QStringLiteral("UPDATE OKRESY_MAGAZYNOW SET MIESIAC = 3 WHERE ZAKLAD = %1").arg(kMagazyn),
          QStringLiteral("DELETE FROM OKRESY_MAGAZYNOW WHERE ZAKLAD = %1").arg(kMagazyn),
          QStringLiteral("INSERT INTO OKRESY_MAGAZYNOW (ZAKLAD, ROK, MIESIAC) VALUES (-1, 2026, 1)")})
        EXPECT_FALSE(Done(*tool, {sql})) << sql.toStdString();
    EXPECT_EQ(
        Db().Select("SELECT ROK * 100 + MIESIAC FROM OKRESY_MAGAZYNOW WHERE ZAKLAD = :z", {kMagazyn}).toInt(),
        202605);

    // An issue of the open month takes from the closed month's receipt batch; a product merge, the
    // invoice's description and the NFZ marks reach the closed month's rows.
    EXPECT_TRUE(
        Done(*tool, {issue.arg(-853).arg(batch), take,
                     QStringLiteral("UPDATE PozycjaObrotu SET ZDJETO_ILOSCI = 4, ZDJETO_WARTOSCI = 8 WHERE "
                                    "KLUCZ = %1")
                         .arg(batch)}));
    EXPECT_TRUE(
        Done(*tool, {QStringLiteral("UPDATE PozycjaObrotu SET MATERIAL = -856 WHERE KLUCZ = %1").arg(batch),
                     QStringLiteral("UPDATE ObrotyMagazynu SET OPIS = 'faktura 7', KOM_NFZ = 3 WHERE KLUCZ = "
                                    "%1")
                         .arg(closed)}));
    EXPECT_TRUE(Done(*tool, {"UPDATE ObrotyMagazynu SET NR_DOKUM = 'RW/853/A' WHERE KLUCZ = -853"}));

    // The next closing closes May too.
    Db().SetSystemVariables(QStringLiteral("[Systemowe]\r\nMiesiac.%1=6\r\nRok.%1=2026\r\n").arg(kMagazyn));
    EXPECT_FALSE(Done(*tool, {"UPDATE ObrotyMagazynu SET NR_DOKUM = 'RW/853/B' WHERE KLUCZ = -853"}));

    const TestUser admin = Db().AddUser({"ODDZIAL"});
    Db().Connection().ExecuteImmediate(
        QStringLiteral("GRANT %1 TO %2").arg(FbGrantRule::AdminRole, admin.name));
    auto administrator = ConnectAsTool(Db(), admin, FbGrantRule::AdminRole);
    EXPECT_TRUE(Done(*administrator, {"UPDATE ObrotyMagazynu SET NR_DOKUM = 'RW/853/B' WHERE KLUCZ = -853"}));
}

} // namespace
