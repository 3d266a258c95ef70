#include "framework/dataset/KvnClientDataSet.h"
#include "framework/session/KvnSqlQuery.h"
#include "platform/core/KvnError.h"
#include "reports/tests/ArchiwumTestBed.h"
#include "ui/actions/KvnAction.h"

#include <QCheckBox>
#include <QLabel>
#include <QScopeGuard>
#include <QTemporaryDir>

namespace {

// The main database of the session tests and an archive database made from the same scripts,
// both embedded files of this suite; the user is SYSDBA with the archive configured.
class ArchiwumTest : public SysdbaSessionTest {
protected:
    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        archive = std::make_unique<FbTestDatabase>();
        // A program user works in the archive through the user role, as in the main database.
        archive->Connection().ExecuteImmediate("GRANT KVN_UZYTKOWNIK TO KOWALSKA");
    }
    static void TearDownTestSuite() {
        archive.reset();
        SysdbaSessionTest::TearDownTestSuite();
    }
    void SetUp() override {
        SysdbaSessionTest::SetUp();
        program->UserId = QStringLiteral("SYSDBA");
        program->StartedYear = 2000;
        UstawLata(*program);
        program->Variables.WriteAsString("Firma", "BazaArchiwum", archive->Database());
        p = 100000 * ++s_test;
    }

    FbConnection& Archive() { return archive->Connection(); }
    FbConnection& Main() { return Db().Connection(); }
    static int Rok() { return KvnClock::Instance().Now().date().year() - 2; }
    void Archiwizuj(int pobyt, const QString& rodzaj, const QDate& data = QDate(Rok(), 3, 4)) {
        ArchiwizujPobyt(Archive(), Main(), pobyt, rodzaj, data);
    }
    int Pacjent() const { return p + 90; }
    void NowaSesja() {
        TdmDataBase::SetGlobal(nullptr);
        module = std::make_unique<TdmDataBase>();
        const LoginResult r = LoginSysdba(*module, Db());
        ASSERT_TRUE(r.ok) << r.err.toStdString();
        TdmDataBase::SetGlobal(module.get());
    }
    // Clean-up that must not end the test run when the object is still in use.
    static void Bez(const std::function<void()>& work) {
        try {
            work();
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what();
        }
    }

    static inline std::unique_ptr<FbTestDatabase> archive;
    static inline int s_test = 0;
    int p = 0;
};

QList<int> Razy(int n, int count) {
    QList<int> list;
    for (int i = 0; i < count; ++i)
        list << n;
    return list;
}

TEST_F(ArchiwumTest, HospitalStayComesBackWithAllItsRowsAndAuditValues) {
    Archiwizuj(p, "S");
    const QList<int> archived = WierszePobytu(Archive(), p);
    auto form = OknoPrzywracania(Pacjent(), Rok());
    EXPECT_TRUE(form->SaDaneArchiwum());
    form->actExecute->Execute();

    EXPECT_EQ(WierszePobytu(Main(), p), archived);
    EXPECT_EQ(form->Odczytano(), 1);
    EXPECT_EQ(form->Przywrocono(), 1);
    EXPECT_EQ(form->PPobyty->text(), "1");
    // Copied rows keep their creator and time; the archive keeps the stay.
    EXPECT_EQ(SelectOn(Main(), "SELECT UTWORZYL FROM HISTORIA WHERE KLUCZ = ?", {p + 14}).toInt(), 7);
    EXPECT_EQ(SelectOn(Main(), "SELECT UTWORZONO FROM POBYTY WHERE KLUCZ = ?", {p}).toDateTime(),
              QDateTime(QDate(2019, 5, 6), QTime(8, 0)));
    EXPECT_EQ(SelectOn(Main(), "SELECT W_ARCHIWUM_OD FROM POBYTY WHERE KLUCZ = ?", {p}).toDate(),
              QDate(2025, 1, 15));
    EXPECT_EQ(SelectOn(Main(), "SELECT POBYT FROM POZYCJAOBROTU WHERE KLUCZ = ?", {p + 16}).toInt(), p);
    EXPECT_EQ(SelectOn(Main(), "SELECT HISTORIA FROM POZYCJAOBROTU WHERE KLUCZ = ?", {p + 16}).toInt(),
              p + 14);
    EXPECT_EQ(SelectOn(Main(), "SELECT COUNT(*) FROM PROBKILABOR WHERE KLUCZ = ?", {p + 30}).toInt(), 0);
    EXPECT_EQ(WierszePobytu(Archive(), p), archived);
    const QStringList uwagi = form->LinieUwag();
    ASSERT_EQ(uwagi.size(), 3);
    EXPECT_EQ(uwagi.at(0), "Otwieranie danych ... ");
    EXPECT_EQ(uwagi.at(1), "Przywracanie z archiwum ... ");
    EXPECT_TRUE(uwagi.at(2).startsWith("Czas pracy : ")) << uwagi.at(2).toStdString();
}

TEST_F(ArchiwumTest, ClinicVisitComesBackWithoutHospitalMovements) {
    Archiwizuj(p, "A");
    auto form = OknoPrzywracania(Pacjent(), Rok());
    form->actExecute->Execute();
    const QList<int> main = WierszePobytu(Main(), p);
    const auto rows = [&](const char* table) {
        const auto tables = TabelePobytu(p);
        for (qsizetype i = 0; i < tables.size(); ++i)
            if (tables.at(i).first == QLatin1String(table))
                return main.at(i);
        return -1;
    };
    for (const char* table : {"DANERUCHUSZPITALNEGO", "NUMERYRUCHUSZPITALNEGO", "RUCHODDZIALOWY",
                              "POZ_ZLEC_LEKOW", "PRZEPUSTKIODDZIALU"})
        EXPECT_EQ(rows(table), 0) << table;
    for (const char* table : {"POBYTY", "RUCHPRZYCHODNI", "SWIADCZENIA_PACJENTA", "HISTORIAXML", "HISTORIA",
                              "ZLECENIA", "UPRAWNIENIA", "WYSYLKA_ZWOLNIENIA", "DOKUMENTY_ZWOLNIENIA"})
        EXPECT_EQ(rows(table), 1) << table;
    EXPECT_EQ(rows("POZYCJEHISTORIXML"), 2);
    EXPECT_EQ(SelectOn(Main(), "SELECT POBYT FROM POZYCJAOBROTU WHERE KLUCZ = ?", {p + 16}).toInt(), p);
}

TEST_F(ArchiwumTest, SecondRunSkipsEveryStay) {
    Archiwizuj(p, "S", QDate(Rok(), 2, 1));
    Archiwizuj(p + 1000, "O", QDate(Rok(), 1, 1));
    // The second stay belongs to another patient: a run for one patient leaves it.
    auto form = OknoPrzywracania(Pacjent(), Rok());
    form->actExecute->Execute();
    EXPECT_EQ(form->Przywrocono(), 1);
    const QList<int> once = WierszePobytu(Main(), p);
    form->actExecute->Execute();
    EXPECT_EQ(form->Odczytano(), 1);
    EXPECT_EQ(form->Przywrocono(), 0);
    EXPECT_EQ(form->Pominieto(), 1);
    EXPECT_EQ(form->EPominieto->text(), "1");
    EXPECT_EQ(WierszePobytu(Main(), p), once);
    EXPECT_EQ(SelectOn(Main(), "SELECT COUNT(*) FROM POBYTY WHERE KLUCZ = ?", {p + 1000}).toInt(), 0);
}

TEST_F(ArchiwumTest, RangeReachingIntoTheLastTwoYearsOrBackwardsIsRefused) {
    Archiwizuj(p, "S");
    auto form = OknoPrzywracania(Pacjent(), Rok());
    const int current = KvnClock::Instance().Now().date().year();
    struct Case {
        int od;
        int doRoku;
        QString message;
    };
    for (const Case& c :
         {Case{Rok(), current - 1,
               QStringLiteral("W archiwum są tylko dane z roku %1 i lat wcześniejszych").arg(current - 2)},
          Case{Rok(), current,
               QStringLiteral("W archiwum są tylko dane z roku %1 i lat wcześniejszych").arg(current - 2)},
          Case{Rok(), Rok() - 1, QStringLiteral("Błędny okres")}}) {
        form->RokOd->SetIValue(c.od);
        form->RokDo->SetIValue(c.doRoku);
        try {
            form->actExecute->Execute();
            ADD_FAILURE() << "run started for " << c.doRoku;
        } catch (const EKvnError& error) {
            EXPECT_EQ(error.Message(), c.message);
        }
        EXPECT_FALSE(form->Working());
    }
    EXPECT_EQ(SelectOn(Main(), "SELECT COUNT(*) FROM POBYTY WHERE KLUCZ = ?", {p}).toInt(), 0);
}

TEST_F(ArchiwumTest, FirstInstallTellsWhyNothingCanBeRestored) {
    Archiwizuj(p, "S");
    {
        auto form = OknoPrzywracania(Pacjent() + 1, Rok());
        EXPECT_FALSE(form->SaDaneArchiwum());
        EXPECT_FALSE(form->GetFormState("SADANEARCHIWUM"));
        EXPECT_EQ(form->LOpisBledu->text(), "Brak danych archiwalnych dla pacjenta");
        form->ActionList()->UpdateFormState(true, true);
        EXPECT_FALSE(form->actExecute->isEnabled());
        EXPECT_EQ(form->Dotyczy->text(), "Kowalski Jan, Długa 1");
        EXPECT_EQ(form->AdresArchiwum->text(), archive->Database());
        EXPECT_TRUE(form->UsunZArchiwumDostepne());
        EXPECT_EQ(form->RokOd->IValue(), Rok());
    }
    {
        auto form = OknoPrzywracania(0, Rok());
        EXPECT_TRUE(form->SaDaneArchiwum());
        form->ActionList()->UpdateFormState(true, true);
        EXPECT_TRUE(form->actExecute->isEnabled());
        EXPECT_EQ(form->Dotyczy->text(), "Całość instalacji");
        EXPECT_FALSE(form->UsunZArchiwumDostepne());
    }
    {
        program->UserId = QStringLiteral("KOWALSKA");
        auto form = OknoPrzywracania(Pacjent(), Rok());
        EXPECT_TRUE(form->SaDaneArchiwum());
        EXPECT_FALSE(form->UsunZArchiwumDostepne());
    }
    {
        program->Variables.WriteAsString("Firma", "BazaArchiwum", "");
        auto form = OknoPrzywracania(Pacjent(), Rok());
        EXPECT_FALSE(form->SaDaneArchiwum());
        EXPECT_EQ(form->LOpisBledu->text(), "Brak dostępu do archiwum");
        auto whole = OknoPrzywracania(0, Rok());
        try {
            whole->actExecute->Execute();
            ADD_FAILURE() << "run started without an archive";
        } catch (const EKvnError& error) {
            EXPECT_EQ(error.Message(), "Brak dostępu do danych archiwalnych");
        }
    }
}

TEST_F(ArchiwumTest, ColumnTheMainTableLacksRollsBackThatStayOnly) {
    ExecOn(Archive(), "ALTER TABLE HISTORIA ADD TYLKO_W_ARCHIWUM VARCHAR(10)");
    Archiwizuj(p, "S", QDate(Rok(), 1, 10));
    Archiwizuj(p + 1000, "S", QDate(Rok(), 2, 10));
    ExecOn(Main(), "UPDATE POZYCJAOBROTU SET PACJENT = ? WHERE KLUCZ = ?", {Pacjent(), p + 1016});
    ExecOn(Archive(), "UPDATE POBYTY SET PACJENT = ? WHERE KLUCZ = ?", {Pacjent(), p + 1000});
    for (const char* table : {"HISTORIA", "RUCHLABORATORIUM", "PROBKILABOR", "ZLECENIAPRACLAB",
                              "POMIARYLABOR", "DANERUCHUSZPITALNEGO", "RUCHODDZIALOWY", "RUCHPRZYCHODNI",
                              "HISTORIAXML", "SWIADCZENIA_PACJENTA", "JGP_AOS_OBCE_PROCEDURY",
                              "POZYCJAOBROTU", "ZLECENIA", "ZWOLNIENIA", "NAGLOWEKRECEPTY", "UPRAWNIENIA"})
        ExecOn(Archive(), QStringLiteral("UPDATE %1 SET PACJENT = ? WHERE PACJENT = ?").arg(table),
               {Pacjent(), Pacjent() + 1000});
    ExecOn(Archive(), "UPDATE HISTORIA SET TYLKO_W_ARCHIWUM = 'x' WHERE KLUCZ = ?", {p + 1014});
    const QList<int> archived = WierszePobytu(Archive(), p + 1000);

    auto form = OknoPrzywracania(Pacjent(), Rok());
    form->UsunZArchiwum->setChecked(true);
    try {
        form->actExecute->Execute();
        FAIL() << "the second stay must fail";
    } catch (const EKvnError& error) {
        EXPECT_EQ(error.Message(), "Brak pola TYLKO_W_ARCHIWUM z tabeli HISTORIA");
    }
    EXPECT_EQ(form->Przywrocono(), 1);
    EXPECT_EQ(SelectOn(Main(), "SELECT COUNT(*) FROM POBYTY WHERE KLUCZ = ?", {p}).toInt(), 1);
    EXPECT_EQ(SelectOn(Main(), "SELECT COUNT(*) FROM POBYTY WHERE KLUCZ = ?", {p + 1000}).toInt(), 0);
    EXPECT_EQ(SelectOn(Main(), "SELECT COUNT(*) FROM RUCHLABORATORIUM WHERE POBYT = ?", {p + 1000}).toInt(),
              0);
    EXPECT_TRUE(SelectOn(Main(), "SELECT POBYT FROM POZYCJAOBROTU WHERE KLUCZ = ?", {p + 1016}).isNull());
    EXPECT_EQ(WierszePobytu(Archive(), p + 1000), archived);
    // The first stay left the archive after its commit.
    EXPECT_EQ(WierszePobytu(Archive(), p), Razy(0, int(TabelePobytu(p).size())));
}

TEST_F(ArchiwumTest, RestoredStayLeavesTheArchiveWhole) {
    Archiwizuj(p, "S");
    auto form = OknoPrzywracania(Pacjent(), Rok());
    form->UsunZArchiwum->setChecked(true);
    form->actExecute->Execute();
    EXPECT_EQ(WierszePobytu(Archive(), p), Razy(0, int(TabelePobytu(p).size())));
    // Unrelated rows of the patient stay.
    EXPECT_EQ(SelectOn(Archive(), "SELECT COUNT(*) FROM PROBKILABOR WHERE KLUCZ = ?", {p + 30}).toInt(), 1);
    EXPECT_EQ(SelectOn(Archive(), "SELECT COUNT(*) FROM POZYCJAOBROTU WHERE KLUCZ = ?", {p + 16}).toInt(), 0);
    EXPECT_TRUE(SelectOn(Main(), "SELECT W_ARCHIWUM_OD FROM POBYTY WHERE KLUCZ = ?", {p}).isNull());
    EXPECT_EQ(SelectOn(Main(), "SELECT COUNT(*) FROM HISTORIA WHERE POBYT = ?", {p}).toInt(), 1);
}

TEST_F(ArchiwumTest, FailedMainCommitLeavesTheArchiveWhole) {
    Archiwizuj(p, "S");
    const QList<int> archived = WierszePobytu(Archive(), p);
    ExecOn(Main(), "CREATE EXCEPTION E_TEST_ZATWIERDZENIE 'Zatwierdzenie odrzucone'");
    ExecOn(Main(), QStringLiteral("CREATE TRIGGER T_TEST_ZATWIERDZENIE ON TRANSACTION COMMIT AS BEGIN "
                                  "IF (EXISTS(SELECT 1 FROM POBYTY WHERE KLUCZ = %1)) THEN "
                                  "EXCEPTION E_TEST_ZATWIERDZENIE; END")
                       .arg(p));
    auto cleanup = qScopeGuard([&] {
        Bez([&] { ExecOn(Main(), "DROP TRIGGER T_TEST_ZATWIERDZENIE"); });
        Bez([&] { ExecOn(Main(), "DROP EXCEPTION E_TEST_ZATWIERDZENIE"); });
    });
    // Database triggers are read when a session attaches.
    NowaSesja();
    auto form = OknoPrzywracania(Pacjent(), Rok());
    form->UsunZArchiwum->setChecked(true);
    EXPECT_THROW(form->actExecute->Execute(), std::exception);
    EXPECT_EQ(WierszePobytu(Archive(), p), archived);
    EXPECT_EQ(SelectOn(Main(), "SELECT COUNT(*) FROM POBYTY WHERE KLUCZ = ?", {p}).toInt(), 0);
}

TEST_F(ArchiwumTest, FailedArchiveDeleteGivesTheStayItsArchiveDateBack) {
    Archiwizuj(p, "S", QDate(Rok(), 1, 5));
    Archiwizuj(p + 1000, "S", QDate(Rok(), 6, 5));
    ExecOn(Archive(), "UPDATE POBYTY SET PACJENT = ? WHERE KLUCZ = ?", {Pacjent(), p + 1000});
    const QList<int> archived = WierszePobytu(Archive(), p);
    ExecOn(Archive(), "CREATE EXCEPTION E_TEST_USUWANIE 'Usuwanie odrzucone'");
    ExecOn(Archive(), QStringLiteral("CREATE TRIGGER T_TEST_USUWANIE FOR UPRAWNIENIA BEFORE DELETE AS BEGIN "
                                     "IF (OLD.POBYT = %1) THEN EXCEPTION E_TEST_USUWANIE; END")
                          .arg(p));
    auto cleanup = qScopeGuard([&] {
        Bez([&] { ExecOn(Archive(), "DROP TRIGGER T_TEST_USUWANIE"); });
        Bez([&] { ExecOn(Archive(), "DROP EXCEPTION E_TEST_USUWANIE"); });
    });
    auto form = OknoPrzywracania(Pacjent(), Rok());
    form->UsunZArchiwum->setChecked(true);
    EXPECT_THROW(form->actExecute->Execute(), EKvnError);
    // The restore stays; the archive keeps the whole stay, and the main row says so again.
    EXPECT_EQ(WierszePobytu(Archive(), p), archived);
    EXPECT_EQ(SelectOn(Main(), "SELECT COUNT(*) FROM HISTORIA WHERE POBYT = ?", {p}).toInt(), 1);
    EXPECT_EQ(SelectOn(Main(), "SELECT W_ARCHIWUM_OD FROM POBYTY WHERE KLUCZ = ?", {p}).toDate(),
              QDate(2025, 1, 15));
    const QStringList uwagi = form->LinieUwag();
    EXPECT_TRUE(uwagi.filter(QStringLiteral("nie usunięto go z archiwum")).size() == 1)
        << uwagi.join('\n').toStdString();
    // The run ended there.
    EXPECT_EQ(SelectOn(Main(), "SELECT COUNT(*) FROM POBYTY WHERE KLUCZ = ?", {p + 1000}).toInt(), 0);
}

TEST_F(ArchiwumTest, StockLineGoneFromTheMainDatabaseIsNamedAndTheStayRestored) {
    Archiwizuj(p, "I");
    ExecOn(Main(), "DELETE FROM POZYCJAOBROTU WHERE KLUCZ = ?", {p + 16});
    auto form = OknoPrzywracania(Pacjent(), Rok());
    form->actExecute->Execute();
    EXPECT_EQ(form->Przywrocono(), 1);
    EXPECT_EQ(SelectOn(Main(), "SELECT COUNT(*) FROM POBYTY WHERE KLUCZ = ?", {p}).toInt(), 1);
    EXPECT_EQ(form->LinieUwag().filter(QString::number(p + 16)).size(), 1);
}

TEST_F(ArchiwumTest, CleaningTheMainDatabaseUnlinksStockLinesAndKeepsWardRowsWithoutMovementData) {
    Archiwizuj(p, "S");
    // The stay as it is in the main database before archiving, without its movement row.
    auto form = OknoPrzywracania(Pacjent(), Rok());
    form->actExecute->Execute();
    ExecOn(Main(), "DELETE FROM DANERUCHUSZPITALNEGO WHERE POBYT = ?", {p});
    TdmArchiwum& archiwum = form->Archiwum();
    auto pobyt = module->NewQuery();
    module->QuickExecSQL(*pobyt, {"SELECT * FROM POBYTY WHERE KLUCZ = :k"}, {p});
    auto query = module->NewQuery();
    module->RunTransaction(
        nullptr, [&](QObject*) { archiwum.UsunPobyt(Pacjent(), p, *pobyt, *query, true); }, nullptr, nullptr);
    EXPECT_EQ(SelectOn(Main(), "SELECT COUNT(*) FROM POBYTY WHERE KLUCZ = ?", {p}).toInt(), 0);
    EXPECT_EQ(SelectOn(Main(), "SELECT COUNT(*) FROM HISTORIA WHERE POBYT = ?", {p}).toInt(), 0);
    EXPECT_EQ(SelectOn(Main(),
                       "SELECT COUNT(*) FROM POZYCJAOBROTU WHERE KLUCZ = ? AND POBYT IS NULL "
                       "AND HISTORIA IS NULL",
                       {p + 16})
                  .toInt(),
              1);
    for (const char* table : {"RUCHODDZIALOWY", "POZ_ZLEC_LEKOW", "PRZEPUSTKIODDZIALU"})
        EXPECT_EQ(SelectOn(Main(), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE POBYT = ?").arg(table), {p})
                      .toInt(),
                  1)
            << table;
    EXPECT_EQ(SelectOn(Main(), "SELECT COUNT(*) FROM NUMERYRUCHUSZPITALNEGO WHERE KLUCZDANYCH = ?", {p + 5})
                  .toInt(),
              1);
}

TEST_F(ArchiwumTest, StrictCopyNamesTheMissingColumnAndNullsPassUnseen) {
    TdmArchiwum archiwum;
    TKvnClientDataSet& historia = archiwum.Glowny(TArchiwumTabela::Historia);
    historia.QuickExecSQL({"SELECT * FROM HISTORIA WHERE 1 = 0"});
    auto source = module->NewQuery();
    module->QuickExecSQL(*source, {"SELECT 5 AS KLUCZ, CAST(NULL AS INTEGER) AS OBCE FROM RDB$DATABASE"}, {});
    TdmArchiwum::PrzepiszRekord(*source, historia, true, true);
    EXPECT_EQ(historia.FieldByName("KLUCZ").AsInteger(), 5);
    historia.Cancel();
    module->QuickExecSQL(*source, {"SELECT 6 AS KLUCZ, 1 AS OBCE FROM RDB$DATABASE"}, {});
    try {
        TdmArchiwum::PrzepiszRekord(*source, historia, true, true);
        FAIL();
    } catch (const EKvnError& error) {
        EXPECT_EQ(error.Message(), "Brak pola OBCE z tabeli HISTORIA");
    }
    EXPECT_EQ(historia.State(), KvnDataSetState::Browse);
    TdmArchiwum::PrzepiszRekord(*source, historia, false, true);
    EXPECT_EQ(historia.FieldByName("KLUCZ").AsInteger(), 6);
    historia.Cancel();
    module->QuickExecSQL(*source, {"SELECT KLUCZ FROM HISTORIA WHERE 1 = 0"}, {});
    EXPECT_EQ(TdmArchiwum::PrzepiszDane(*source, historia, true, "KLUCZ"), QString());
    EXPECT_EQ(historia.ChangeCount(), 0);
}

TEST_F(ArchiwumTest, ArchiveConnectsOnceAndRunsItsOwnTransactions) {
    TdmArchiwum archiwum;
    EXPECT_EQ(archiwum.BazaArchiwum(), archive->Database());
    EXPECT_TRUE(archiwum.OtwarcieArchiwum());
    EXPECT_TRUE(archiwum.ArchiwumConnected());
    EXPECT_FALSE(archiwum.OtwarcieArchiwum());
    const int first = archiwum.FetchKey("GET_UNIQUE_KEY_GEN");
    EXPECT_GT(archiwum.FetchKey("GET_UNIQUE_KEY_GEN"), first);
    EXPECT_THROW(archiwum.FetchKey("GET_UNIQUE_KEY_GEN; DELETE FROM POBYTY"), EKvnError);

    TKvnSqlQuery* query = archiwum.NewQuery();
    const auto wstaw = [&](QObject*) {
        module->QuickExecSQL(*query, {"INSERT INTO UPRAWNIENIA (KLUCZ, POBYT) VALUES (:k, :p)"}, {p + 1, p});
    };
    bool rolledBack = false;
    EXPECT_THROW(archiwum.RunTransaction(
                     nullptr,
                     [&](QObject* sender) {
                         wstaw(sender);
                         throw EKvnError("przerwane");
                     },
                     nullptr, [&](QObject*) { rolledBack = true; }),
                 EKvnError);
    EXPECT_TRUE(rolledBack);
    EXPECT_EQ(SelectOn(Archive(), "SELECT COUNT(*) FROM UPRAWNIENIA WHERE POBYT = ?", {p}).toInt(), 0);
    EXPECT_TRUE(archiwum.RunTransaction(nullptr, wstaw, nullptr, nullptr));
    EXPECT_EQ(SelectOn(Archive(), "SELECT COUNT(*) FROM UPRAWNIENIA WHERE POBYT = ?", {p}).toInt(), 1);
}

TEST_F(ArchiwumTest, UnreachableArchiveRaisesAndStaysDisconnected) {
    QTemporaryDir dir;
    program->Variables.WriteAsString("Firma", "BazaArchiwum", dir.filePath("brak.fdb"));
    TdmArchiwum archiwum;
    EXPECT_THROW(archiwum.OtwarcieArchiwum(), std::exception);
    EXPECT_FALSE(archiwum.ArchiwumConnected());
}

// Both databases on the Firebird server, as an installation has them.
TEST(ArchiwumServerTest, StayIsRestoredAndRemovedBetweenServerDatabases) {
    KVN_TEST_SERVER_OR_SKIP(server);
    SessionDatabase main(Backend::Server, server);
    FbTestDatabase archive(*server);
    TKvnProgram program;
    TdmDataBase module;
    const LoginResult r = LoginSysdba(module, main);
    ASSERT_TRUE(r.ok) << r.err.toStdString();
    TdmDataBase::SetGlobal(&module);
    auto unset = qScopeGuard([] { TdmDataBase::SetGlobal(nullptr); });
    program.UserId = QStringLiteral("SYSDBA");
    program.Variables.WriteAsString("Firma", "BazaArchiwum", archive.Database());
    UstawLata(program);
    const int rok = KvnClock::Instance().Now().date().year() - 2;
    const int p = 700000;
    ArchiwizujPobyt(archive.Connection(), main.Connection(), p, "S", QDate(rok, 7, 1));
    const QList<int> archived = WierszePobytu(archive.Connection(), p);
    {
        auto form = OknoPrzywracania(p + 90, rok);
        ASSERT_TRUE(form->Archiwum().ArchiwumConnected());
        form->UsunZArchiwum->setChecked(true);
        form->actExecute->Execute();
        EXPECT_EQ(form->Przywrocono(), 1);
    }
    EXPECT_EQ(WierszePobytu(main.Connection(), p), archived);
    EXPECT_EQ(WierszePobytu(archive.Connection(), p), Razy(0, int(archived.size())));
}

} // namespace
