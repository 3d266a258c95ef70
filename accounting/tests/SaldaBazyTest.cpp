#include "accounting/dDokumentyKsiegowe.h"
#include "accounting/tests/KsiegiTestBed.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnInteraction.h"
#include "helpers/finfunc/RoczneDaneFinansowe.h"
#include "platform/core/KvnError.h"
#include "platform/firebird/FbSchemaApplier.h"
#include "platform/os/KvnClock.h"
#include "testsupport/db/TestServerGuard.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <thread>

namespace {

constexpr int Odbiorca = 711;
const char* const Konto = ";000010;000011;";

// What the balances kept by the database must equal: the settlement lines (a firm, person or
// patient of key 1 or more on an account with a key path), one item each with the line's values,
// grouped into one balance per entity, year, key path, object, upper-cased symbol and currency,
// settled exactly when its lines agree to the grosz.
const char* const kLinieRozrachunkowe =
    "FROM PozDokumentowKsiegowych L WHERE L.TYPDOTYCZY IN ('K', 'P', 'C') AND L.DOTYCZY >= 1 AND "
    "TRIM(COALESCE(L.KLUCZE, '')) <> ''";

void SprawdzZgodnoscZLiniami(SessionDatabase& db) {
    const QString linie = QString::fromLatin1(kLinieRozrachunkowe);
    EXPECT_EQ(db.Count("SELECT COUNT(*) FROM Pozycje_sald"), db.Count("SELECT COUNT(*) " + linie));
    EXPECT_EQ(
        db.Count("SELECT COUNT(*) " + linie +
                 " AND NOT EXISTS(SELECT 1 FROM Pozycje_sald P JOIN Salda S ON S.KLUCZ = P.SALDO "
                 "WHERE P.DOKUMENT = L.DOKUMENT AND P.LP = L.LP AND P.WINIEN = COALESCE(L.WINIEN, 0) "
                 "AND P.MA = COALESCE(L.MA, 0) AND P.TYPDOTYCZY = L.TYPDOTYCZY AND P.DOTYCZY = L.DOTYCZY "
                 "AND P.KLUCZE = L.KLUCZE AND P.ROK = L.ROK AND P.MIESIAC = L.MIESIAC "
                 "AND P.KASABANK IS NOT DISTINCT FROM L.KASABANK "
                 "AND P.DATA_PLAT IS NOT DISTINCT FROM L.DATA_PLAT "
                 "AND P.TYPPOZYCJI IS NOT DISTINCT FROM L.TYPPOZYCJI "
                 "AND S.SYMBOL = UPPER(TRIM(COALESCE(L.SYMBOL, ''))) AND S.KLUCZE = L.KLUCZE "
                 "AND S.TYPDOTYCZY = L.TYPDOTYCZY AND S.DOTYCZY = L.DOTYCZY AND S.ROK = L.ROK "
                 "AND S.PODMIOT_FINANSOWY = COALESCE(L.PODMIOT_FINANSOWY, 0))"),
        0)
        << "every settlement line has its item in the balance of its identity";
    const QString grupy =
        "SELECT COALESCE(L.PODMIOT_FINANSOWY, 0) AS P, L.ROK AS R, L.KLUCZE AS K, L.TYPDOTYCZY AS T, "
        "L.DOTYCZY AS D, UPPER(TRIM(COALESCE(L.SYMBOL, ''))) AS S, UPPER(TRIM(COALESCE(L.WLT_KRAJ, ''))) AS "
        "W, "
        "IIF(CAST(SUM(COALESCE(L.WINIEN, 0) - COALESCE(L.MA, 0)) AS NUMERIC(18,2)) = 0, 'T', 'N') AS ROZ " +
        linie + " GROUP BY 1, 2, 3, 4, 5, 6, 7";
    EXPECT_EQ(db.Count("SELECT COUNT(*) FROM Salda"), db.Count("SELECT COUNT(*) FROM (" + grupy + ")"))
        << "one balance per identity, none left empty";
    EXPECT_EQ(db.Count("SELECT COUNT(*) FROM (" + grupy +
                       ") G WHERE NOT EXISTS(SELECT 1 FROM Salda S WHERE S.PODMIOT_FINANSOWY = G.P AND "
                       "S.ROK = G.R AND S.KLUCZE = G.K AND S.TYPDOTYCZY = G.T AND S.DOTYCZY = G.D AND "
                       "S.SYMBOL = G.S AND S.WLT_KRAJ = G.W AND S.ROZLICZONE = G.ROZ)"),
              0)
        << "each balance is settled exactly when its lines agree to the grosz";
}

class SaldaBazyTest : public KsiegiTest {
protected:
    void SetUp() override {
        KsiegiTest::SetUp();
        for (const char* t : {"Pozycje_sald", "Salda", "PozDokumentowKsiegowych"})
            Db().Exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
    }

    void Linia(int dokument, int lp, const char* typ, int dotyczy, const char* klucze, const char* symbol,
               const char* winien, const char* ma, int podmiot = 0, int kasabank = 0) {
        Db().Exec(
            "INSERT INTO PozDokumentowKsiegowych (DOKUMENT, LP, ROK, MIESIAC, PODMIOT_FINANSOWY, "
            "TYPDOTYCZY, DOTYCZY, KLUCZE, SYMBOL, WINIEN, MA, KASABANK, DATA_PLAT, TYPPOZYCJI) VALUES "
            "(:d, :lp, :r, 3, :p, NULLIF(:t, ''), :o, :k, :s, :w, :m, NULLIF(:kb, 0), '2026-03-10', 'N')",
            {dokument, lp, Rok, podmiot, typ, dotyczy, klucze, symbol, winien, ma, kasabank});
    }

    QString Rozliczone(const char* symbol, int podmiot = 0) {
        return Db()
            .Select("SELECT ROZLICZONE FROM Salda WHERE SYMBOL = :s AND PODMIOT_FINANSOWY = :p",
                    {symbol, podmiot})
            .toString();
    }
};

TEST_F(SaldaBazyTest, TheBalancesFollowTheSettlementLinesThroughPaymentsEditsAndDeletes) {
    // An invoice with its counter line, paid in two parts (one typed in lower case); a second
    // invoice; a line of a firm without a key and one of the same symbol in another entity.
    Linia(9701, 1, "K", Odbiorca, Konto, "FV 1", "1000", "0");
    Linia(9701, 2, "", 0, ";000080;", "FV 1", "0", "1000");
    Linia(9702, 1, "K", Odbiorca, Konto, "fv 1", "0", "400", 0, 1);
    Linia(9703, 1, "K", Odbiorca, Konto, " FV 1 ", "0", "599.996");
    Linia(9704, 1, "K", Odbiorca, Konto, "FV 2", "500", "0");
    Linia(9705, 1, "K", 0, Konto, "FV 9", "80", "0");
    Linia(9706, 1, "K", Odbiorca, Konto, "FV 1", "70", "0", 8);
    SprawdzZgodnoscZLiniami(Db());
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Salda"), 3);
    EXPECT_EQ(Rozliczone("FV 1"), "T") << "0.004 apart is settled to the grosz";
    EXPECT_EQ(Rozliczone("FV 2"), "N");
    EXPECT_EQ(Rozliczone("FV 1", 8), "N") << "another entity's balance stays apart";
    EXPECT_EQ(Db().Select("SELECT KASABANK FROM Pozycje_sald WHERE DOKUMENT = 9702").toInt(), 1);

    // Deleting a payment opens the balance again; the second invoice moves to another symbol and
    // its old balance goes; an amount edited is carried.
    Db().Exec("DELETE FROM PozDokumentowKsiegowych WHERE DOKUMENT = 9702");
    EXPECT_EQ(Rozliczone("FV 1"), "N");
    const int klucz = Db().Count("SELECT KLUCZ FROM Pozycje_sald WHERE DOKUMENT = 9704");
    Db().Exec("UPDATE PozDokumentowKsiegowych SET SYMBOL = 'FV 3', WINIEN = 300 WHERE DOKUMENT = 9704");
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Salda WHERE SYMBOL = 'FV 2'"), 0);
    EXPECT_EQ(Db().Count("SELECT KLUCZ FROM Pozycje_sald WHERE DOKUMENT = 9704"), klucz)
        << "an edited line keeps its item";
    Linia(9707, 1, "K", Odbiorca, Konto, "FV 3", "0", "300");
    EXPECT_EQ(Rozliczone("FV 3"), "T");
    // A line that stops being a settlement line loses its item; one that becomes one gains it.
    Db().Exec("UPDATE PozDokumentowKsiegowych SET DOTYCZY = NULL WHERE DOKUMENT = 9707");
    EXPECT_EQ(Rozliczone("FV 3"), "N");
    Db().Exec("UPDATE PozDokumentowKsiegowych SET DOTYCZY = :o WHERE DOKUMENT = 9705", {Odbiorca});
    Db().Exec("UPDATE PozDokumentowKsiegowych SET KLUCZE = ';000020;000021;' WHERE DOKUMENT = 9706");
    SprawdzZgodnoscZLiniami(Db());

    // A whole document deleted takes its items; the balance it alone had goes with them.
    Db().Exec("DELETE FROM PozDokumentowKsiegowych WHERE DOKUMENT IN (9704, 9705)");
    SprawdzZgodnoscZLiniami(Db());
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Salda WHERE SYMBOL IN ('FV 3', 'FV 9')"), 0);
}

TEST_F(SaldaBazyTest, ItemAmountsAreExactAndTheDocumentsBalanceReadsThem) {
    for (const char* kolumna : {"WINIEN", "MA", "WLT_WINIEN", "WLT_MA"})
        EXPECT_EQ(Db().Count("SELECT F.RDB$FIELD_TYPE * 100 - F.RDB$FIELD_SCALE FROM RDB$RELATION_FIELDS RF "
                             "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE WHERE "
                             "RF.RDB$RELATION_NAME = 'POZYCJE_SALD' AND RF.RDB$FIELD_NAME = :k",
                             {kolumna}),
                  1604)
            << kolumna << " is NUMERIC(18,4)";
    Linia(9711, 1, "K", Odbiorca, Konto, "FV 5", "100.0001", "0");
    Linia(9712, 1, "K", Odbiorca, Konto, "FV 5", "0", "100");
    EXPECT_EQ(Db().Select("SELECT CAST(WINIEN AS VARCHAR(30)) || '/' || ROZLICZONE || '/' || ILOSC_SALD "
                          "FROM DANE_SALDA_DOKUMENTU(9711, :f, 0, :r)",
                          {Odbiorca, Rok})
                  .toString(),
              "0.0001/T/1");
}

// A database upgraded to the balances kept by the database has settlement lines from before,
// with no item: applying the script gives each its item in the balance of its identity and judges
// the balances with the items written since, which it leaves as they are; run again, it changes
// nothing.
TEST_F(SaldaBazyTest, AnUpgradedDatabasesOlderLinesGetTheirItemsAndTheirBalancesAreJudged) {
    Db().Exec("ALTER TRIGGER POZDOKKSIEG_SALDA INACTIVE");
    {
        const auto wlacz = qScopeGuard([this] { Db().Exec("ALTER TRIGGER POZDOKKSIEG_SALDA ACTIVE"); });
        Linia(9721, 1, "K", Odbiorca, Konto, "FV 8", "250", "0");
        Linia(9721, 2, "", 0, ";000080;", "FV 8", "0", "250");
        Linia(9722, 1, "K", Odbiorca, Konto, " fv 8", "0", "100", 0, 1);
        Linia(9723, 1, "C", 12, Konto, "PAR 1", "40", "0", 8);
        Linia(9724, 1, "K", 0, Konto, "FV 9", "80", "0");
    }
    ASSERT_EQ(Db().Count("SELECT COUNT(*) FROM Pozycje_sald"), 0) << "the older lines have no items";
    // A payment written after the upgrade has its item, in a balance of its own so far.
    Linia(9725, 1, "K", Odbiorca, Konto, "FV 8", "0", "150");
    ASSERT_EQ(Rozliczone("FV 8"), "N");
    const int pozniejsza = Db().Count("SELECT KLUCZ FROM Pozycje_sald WHERE DOKUMENT = 9725");

    const QString skrypt =
        FbSchemaApplier::SchemaFolder(QStringLiteral("main")) + "/1850_settlement_items_of_older_lines.sql";
    const auto zastosuj = [&](const char* nazwa) {
        QTemporaryDir folder;
        ASSERT_TRUE(QFile::copy(skrypt, folder.filePath(QString::fromLatin1(nazwa))));
        FbSchemaApplier(Db().Connection()).Apply(folder.path());
    };
    const auto stan = [this] {
        return Db()
            .Select("SELECT LIST(X, ',') FROM (SELECT P.KLUCZ || ':' || P.SALDO || ':' || S.ROZLICZONE AS X "
                    "FROM Pozycje_sald P JOIN Salda S ON S.KLUCZ = P.SALDO ORDER BY P.KLUCZ)")
            .toString();
    };
    ASSERT_NO_FATAL_FAILURE(zastosuj("9850_raz.sql"));
    SprawdzZgodnoscZLiniami(Db());
    EXPECT_EQ(Rozliczone("FV 8"), "T") << "the older invoice and payment with the later payment";
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Salda WHERE SYMBOL = 'FV 8'"), 1);
    EXPECT_EQ(Db().Count("SELECT KLUCZ FROM Pozycje_sald WHERE DOKUMENT = 9725"), pozniejsza);
    EXPECT_EQ(Db().Select("SELECT KASABANK FROM Pozycje_sald WHERE DOKUMENT = 9722").toInt(), 1);
    EXPECT_EQ(Rozliczone("PAR 1", 8), "N");
    const QString poPierwszym = stan();
    ASSERT_NO_FATAL_FAILURE(zastosuj("9851_ponownie.sql"));
    EXPECT_EQ(stan(), poPierwszym);
    // The lines keep being followed by the trigger afterwards.
    Db().Exec("DELETE FROM PozDokumentowKsiegowych WHERE DOKUMENT = 9722");
    EXPECT_EQ(Rozliczone("FV 8"), "N");
    SprawdzZgodnoscZLiniami(Db());
}

// Two workstations on the database server paying one invoice at once: the one that meets the
// other's uncommitted payment tries its document again once that is committed, and the balance
// judges both payments; a workstation that never gets the balance is refused in Polish and
// stores nothing.
TEST(SaldaSerwerTest, TwoWorkstationsPayingOneBalanceBothCommit) {
    KVN_TEST_SERVER_OR_SKIP(server);
    constexpr int Rok = 2026;
    SessionDatabase database(Backend::Server, server);
    ZasiejKsiegi(database, Rok);
    TKvnProgram program;
    program.ConnectionTime = QDateTime::currentDateTime();
    KvnClockScope zegar(QDateTime(QDate(Rok, 5, 17), QTime(9, 30)));
    KvnInteractionScope rozmowa;
    database.Exec("INSERT INTO PozDokumentowKsiegowych (DOKUMENT, LP, ROK, MIESIAC, PODMIOT_FINANSOWY, "
                  "TYPDOTYCZY, DOTYCZY, KLUCZE, SYMBOL, WINIEN, MA) VALUES (9800, 1, :r, 5, 0, 'K', :o, :k, "
                  "'FV 77', 1000, 0)",
                  {Rok, Odbiorca, Konto});

    struct Stanowisko {
        TdmDataBase baza;
        std::unique_ptr<TRoczneDaneFinansowe> dane;
        std::unique_ptr<TdmDokumentyKsiegowe> modul;
    };
    Stanowisko a, b, c;
    auto unset = qScopeGuard([&] {
        for (Stanowisko* s : {&a, &b, &c}) {
            TdmDataBase::SetGlobal(&s->baza);
            s->modul.reset();
            s->dane.reset();
        }
        TdmDataBase::SetGlobal(nullptr);
    });
    for (Stanowisko* s : {&a, &b, &c}) {
        ASSERT_TRUE(LoginSysdba(s->baza, database).ok);
        TdmDataBase::SetGlobal(&s->baza);
        s->dane = std::make_unique<TRoczneDaneFinansowe>(0, Rok);
        s->modul = std::make_unique<TdmDokumentyKsiegowe>();
        s->modul->SetRoczneDaneFinansowe(s->dane.get());
        s->modul->SetMiesiac(5);
        s->modul->SetDefinicjaDokKsiegowego(103);
        s->modul->ZapisAutomatyczny = true;
    }
    // A payment of the invoice as a journal voucher of the workstation, not yet saved.
    const auto wplata = [](Stanowisko& s, const char* kwota) {
        TdmDataBase::SetGlobal(&s.baza);
        s.modul->SetKluczDokumentu(0);
        TKvnClientDataSet& p = *s.modul->PozDokumentowKsiegowych();
        s.modul->NowaPozDok(false);
        p.FieldByName("KLUCZE").SetAsString(QString::fromLatin1(Konto));
        p.FieldByName("TYPDOTYCZY").SetAsString("K");
        p.FieldByName("DOTYCZY").SetAsInteger(Odbiorca);
        p.FieldByName("SYMBOL").SetAsString("FV 77");
        p.FieldByName("MA").SetAsCurrency(*KvnCurrency::Parse(QString::fromLatin1(kwota)));
        p.Post();
        return s.modul->KluczDokumentu();
    };

    // A's payment holds the balance while B saves; A commits a moment later, from another thread.
    wplata(a, "400");
    a.baza.StartTransaction();
    a.modul->ZapiszDokumentIPozycje();
    const int kluczB = wplata(b, "600");
    std::thread zatwierdzenie([&a] {
        QThread::msleep(250);
        a.baza.CommitTransaction();
    });
    EXPECT_NO_THROW(b.modul->ZapiszDokumentIPozycje());
    zatwierdzenie.join();
    EXPECT_EQ(database.Count("SELECT COUNT(*) FROM PozDokumentowKsiegowych WHERE DOKUMENT = :d", {kluczB}),
              1);
    EXPECT_EQ(database.Select("SELECT ROZLICZONE FROM Salda WHERE SYMBOL = 'FV 77'").toString(), "T")
        << "the later payment saw the earlier one";
    SprawdzZgodnoscZLiniami(database);

    // A holds the balance and never lets it go while C tries: C is refused, nothing of it stays.
    TdmDataBase::SetGlobal(&a.baza);
    a.baza.StartTransaction();
    wplata(a, "10");
    a.modul->ZapiszDokumentIPozycje();
    const int kluczC = wplata(c, "5");
    try {
        c.modul->ZapiszDokumentIPozycje();
        ADD_FAILURE() << "a balance held by another workstation was written";
    } catch (const EKvnError& e) {
        EXPECT_TRUE(
            e.Message().startsWith("Rozrachunek tego dokumentu zapisuje w tej chwili inne stanowisko"))
            << e.Message().toStdString();
    }
    EXPECT_FALSE(c.baza.InTransaction());
    EXPECT_EQ(database.Count("SELECT COUNT(*) FROM DokumentyKsiegowe WHERE KLUCZ = :d", {kluczC}), 0);
    EXPECT_EQ(database.Count("SELECT COUNT(*) FROM PozDokumentowKsiegowych WHERE DOKUMENT = :d", {kluczC}),
              0);
    TdmDataBase::SetGlobal(&a.baza);
    a.baza.RollbackTransaction();
    // What C typed is still there: once the balance is free it is saved.
    TdmDataBase::SetGlobal(&c.baza);
    c.modul->ZapiszDokumentIPozycje();
    EXPECT_EQ(database.Count("SELECT COUNT(*) FROM PozDokumentowKsiegowych WHERE DOKUMENT = :d", {kluczC}),
              1);
    SprawdzZgodnoscZLiniami(database);
}

} // namespace
