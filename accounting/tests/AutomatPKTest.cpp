#include "accounting/dDokumentyKsiegowe.h"
#include "accounting/dmWyrazenia.h"
#include "accounting/oAutomaty.h"
#include "accounting/tests/WyrazeniaTestBed.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "helpers/finfunc/RoczneDaneFinansowe.h"
#include "platform/core/KvnError.h"
#include "platform/firebird/FbStatement.h"
#include "platform/os/KvnClock.h"
#include "testsupport//db/TestServerGuard.h"
#include "testsupport/QtPrinters.h"
#include "testsupport/db/HeldRowWrite.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QThread>
#include <csignal>
#include <cstdio>

namespace {

constexpr int Rok = 2026;
const char* const kAdres = "KVN_AUTOMAT_PRZERWANY_BAZA";

// The accounts the automata close: 401 a cost account, 500 and 490 by cost centre (units 1-3),
// 491 by units 1 and 2 only, 701 a plain target, 301-1-05 and 302-1-05 for postings by analytics.
// May's lines: 401 debit 100 and credit 130; 500 debits 60, 40 and 10 on units 1-3; 301-1-05
// debit 50. The auxiliary register M2 by unit: May 3, 1, -2; April -1 (unit 1) and 4 (unit 3).
void ZasiejAutomaty(SessionDatabase& db) {
    const char* skladnik = "INSERT INTO SkladnikiKont (KLUCZ, ROK, TYP, RODZAJ, NADRZEDNY, DOTYCZY, NAZWA, "
                           "SYMBOL, BILANS) VALUES (:k, :rok, :t, :r, :n, :d, :nazwa, :s, 'W')";
    const struct {
        int klucz;
        const char* typ;
        const char* rodzaj;
        int nadrzedny;
        int dotyczy;
        const char* symbol;
    } skladniki[] = {
        {200, "K", "S", 1, 0, "401"},  {210, "K", "S", 1, 0, "490"},  {211, "A", "M", 210, 1, "01"},
        {212, "A", "M", 210, 2, "02"}, {213, "A", "M", 210, 3, "03"}, {220, "K", "S", 1, 0, "500"},
        {221, "A", "M", 220, 1, "01"}, {222, "A", "M", 220, 2, "02"}, {223, "A", "M", 220, 3, "03"},
        {230, "K", "S", 1, 0, "701"},  {240, "K", "S", 1, 0, "301"},  {241, "K", "A", 240, 0, "1"},
        {242, "K", "A", 241, 0, "05"}, {250, "K", "S", 1, 0, "302"},  {251, "K", "A", 250, 0, "1"},
        {252, "K", "A", 251, 0, "05"}, {260, "K", "S", 1, 0, "491"},  {261, "A", "M", 260, 1, "01"},
        {262, "A", "M", 260, 2, "02"},
    };
    for (const auto& s : skladniki)
        db.Exec(skladnik, {s.klucz, Rok, s.typ, s.rodzaj, s.nadrzedny, s.dotyczy,
                           QStringLiteral("Konto %1").arg(s.symbol), s.symbol});
    for (int zaklad = 1; zaklad <= 3; ++zaklad)
        db.Exec("INSERT INTO Zaklady (KLUCZ, NAZWA) VALUES (:k, :n)",
                {zaklad, QStringLiteral("Ośrodek %1").arg(zaklad)});
    const char* linia =
        "INSERT INTO PozDokumentowKsiegowych (DOKUMENT, LP, ROK, MIESIAC, KLUCZE, TYPDOTYCZY, "
        "DOTYCZY, WINIEN, MA, PODMIOT_FINANSOWY) VALUES (9001, :lp, :r, 5, :k, :t, :d, :wn, :ma, 0)";
    const struct {
        const char* klucze;
        const char* typ;
        int dotyczy;
        const char* wn;
        const char* ma;
    } linie[] = {{";000200;", "", 0, "100", "0"},        {";000200;", "", 0, "0", "130"},
                 {";000220;000221;", "M", 1, "60", "0"}, {";000220;000222;", "M", 2, "40", "0"},
                 {";000220;000223;", "M", 3, "10", "0"}, {";000240;000241;000242;", "", 0, "50", "0"}};
    int lp = 0;
    for (const auto& l : linie)
        db.Exec(linia, {++lp, Rok, l.klucze, QString::fromLatin1(l.typ),
                        l.dotyczy > 0 ? QVariant(l.dotyczy) : QVariant(), l.wn, l.ma});
    db.Exec("INSERT INTO DefEwidencjiPomocniczej (IDENT, TYP) VALUES ('M2', 'M')");
    for (const auto& [zaklad, miesiac, ilosc] :
         {std::tuple{1, 5, 3}, std::tuple{2, 5, 1}, std::tuple{3, 5, -2}, std::tuple{1, 4, -1},
          std::tuple{3, 4, 4}})
        db.Exec("INSERT INTO EwidencjaPomocnicza (IDENT, ZAKLAD, ROK, MIESIAC, ILOSC) VALUES ('M2', :z, :r, "
                ":m, :i)",
                {zaklad, Rok, miesiac, ilosc});
}

struct Linia {
    const char* operacja;
    const char* klucze;
    const char* szablon;
    const char* typ = "";
    const char* dane = "";
};

struct Definicja {
    const char* rodzaj;
    const char* strona;
    const char* klucze;
    const char* szablon = "";
    const char* bez = "";
    const char* typ = "";
    QString dane;
    std::vector<Linia> linie;
};

int g_automat = 300;

// A new automaton of the definitions, in their order; its key.
int Automat(SessionDatabase& db, const std::vector<Definicja>& definicje) {
    const int automat = ++g_automat;
    db.Exec("INSERT INTO AutomatyPK (KLUCZ, ROK, PODMIOT_FINANSOWY, NAZWA) VALUES (:k, :r, 0, 'Zamknięcie')",
            {automat, Rok});
    int lp = 0;
    const auto n = [](const char* t) { return *t ? QVariant(QString::fromLatin1(t)) : QVariant(); };
    for (const Definicja& d : definicje) {
        ++lp;
        const int klucz = automat * 100 + lp;
        db.Exec("INSERT INTO DefinicjeDokKsiegowych (KLUCZ, ROK, AUTOMATPK, LP, TYP, RODZAJ, NAZWA, "
                "BEZWYKSIEGOWANIA, KLUCZE, SZABLON, TYPDOTYCZY, STRONA, DANE) VALUES (:k, :r, :a, :lp, 'A', "
                ":rodzaj, :nazwa, :b, :kl, :s, :t, :st, :dane)",
                {klucz, Rok, automat, lp, QString::fromLatin1(d.rodzaj), QStringLiteral("Def %1").arg(lp),
                 n(d.bez), n(d.klucze), n(d.szablon), n(d.typ), QString::fromLatin1(d.strona),
                 d.dane.isEmpty() ? QVariant() : QVariant(d.dane)});
        int lpLinii = 0;
        for (const Linia& l : d.linie)
            db.Exec("INSERT INTO PozDefinicjiDokKsiegowych (DEFINICJA, ROK, LP, IDENT, OPERACJA, KLUCZE, "
                    "SZABLON, "
                    "TYPDOTYCZY, STRONA, DANE) VALUES (:d, :r, :lp, 'A', :o, :k, :s, :t, 'W', :dane)",
                    {klucz, Rok, ++lpLinii, QString::fromLatin1(l.operacja), n(l.klucze), n(l.szablon),
                     n(l.typ), n(l.dane)});
    }
    return automat;
}

// The lines of the document as "symbol side amount", in their order.
QStringList Linie(SessionDatabase& db, TRoczneDaneFinansowe& dane, int dokument) {
    FbStatement s(db.Connection(),
                  "SELECT KLUCZE, TYPDOTYCZY, DOTYCZY, CAST(WINIEN AS NUMERIC(15,2)), "
                  "CAST(MA AS NUMERIC(15,2)) FROM PozDokumentowKsiegowych WHERE DOKUMENT = ? ORDER BY LP");
    s.SetParam(0, dokument);
    s.Execute();
    QStringList wynik;
    while (s.Fetch()) {
        const QString symbol = dane.PlanKont().SymbolKontaZKluczy(
            s.Value(0).toString().trimmed(), s.Value(1).toString().trimmed(), s.Value(2).toInt());
        const auto kwota = [&](int i) {
            return KvnCurrency::Parse(s.Value(i).toString().trimmed()).value_or(KvnCurrency());
        };
        const bool winien = kwota(3) != KvnCurrency();
        wynik << QStringLiteral("%1 %2 %3")
                     .arg(symbol, winien ? QStringLiteral("W") : QStringLiteral("M"),
                          (winien ? kwota(3) : kwota(4)).ToString());
    }
    return wynik;
}

class AutomatPKTest : public WyrazeniaKsiegTest {
protected:
    static void SetUpTestSuite() {
        WyrazeniaKsiegTest::SetUpTestSuite();
        ZasiejAutomaty(*database);
    }

    void SetUp() override {
        WyrazeniaKsiegTest::SetUp();
        zegar = std::make_unique<KvnClockScope>(QDateTime(QDate(Rok, 6, 2), QTime(9, 0)));
        dokumenty = std::make_unique<TdmDokumentyKsiegowe>();
        dokumenty->SetRoczneDaneFinansowe(dane.get());
        dokumenty->SetMiesiac(5);
        dokumenty->SetDefinicjaDokKsiegowego(103);
    }

    void TearDown() override {
        dokumenty.reset();
        zegar.reset();
        Db().Exec("DELETE FROM PozDokumentowKsiegowych WHERE DOKUMENT <> 9001 AND AUTOMATPK > 0");
        WyrazeniaKsiegTest::TearDown();
    }

    // Runs the automaton into a new document; its lines.
    QStringList Wykonaj(int automat) {
        TOpisAutomatu opis(automat, Rok);
        dokumenty->SetKluczDokumentu(0);
        dokumenty->WykonajAutomat(opis, [this](const QString& t) { postep << t; });
        const QStringList linie = Linie(Db(), *dane, dokumenty->KluczDokumentu());
        // The next run of the test reads the turnover without this one's postings.
        Db().Exec("DELETE FROM PozDokumentowKsiegowych WHERE DOKUMENT = ?", {dokumenty->KluczDokumentu()});
        return linie;
    }

    static QString Procent(int wyrazenie) {
        return QStringLiteral("[Wyksiegowanie]\r\nProcent=W%1\r\n").arg(wyrazenie);
    }

    std::unique_ptr<KvnClockScope> zegar;
    std::unique_ptr<TdmDokumentyKsiegowe> dokumenty;
    QStringList postep;
};

const Linia kDo701{"Ksg", ";000230;", ""};

TEST_F(AutomatPKTest, TheMeasureTakesTheTurnoverOffOnTheDefinitionsSideAndTheCounterSideTakesItBack) {
    const struct {
        const char* rodzaj;
        const char* strona;
        QStringList linie;
    } cases[] = {
        {"M_SW", "M", {}},
        {"M_PSW", "M", {"401 M -30", "701 W -30"}},
        {"M_W", "M", {"401 M 100", "701 W 100"}}, // the month's debit, posted as a credit
        {"M_M", "M", {"401 M -130", "701 W -130"}},
        {"M_SW", "W", {}},
        {"M_SM", "W", {"401 W 30", "701 M 30"}},
        {"M_PSW", "W", {"401 W 30", "701 M 30"}},
        {"R_W", "W", {"401 W -100", "701 M -100"}}, // from the opening month, the side taken off
        {"M_XX", "M", {}},
    };
    for (const auto& c : cases) {
        const int automat = Automat(Db(), {{c.rodzaj, c.strona, ";000200;", "", "", "", {}, {kDo701}}});
        EXPECT_EQ(Wykonaj(automat), c.linie) << c.rodzaj << " " << c.strona;
    }
    EXPECT_TRUE(postep.contains(QStringLiteral("Dekretacja: Def 1")));
}

TEST_F(AutomatPKTest, AnExpressionGivesThePercentOrTheAmountAndOneOutsideTheRangeSkipsTheDefinition) {
    const int polowa = Stala("50");
    const int zaDuzo = Stala("150");
    const int kwota = Stala("80");
    const struct {
        const char* rodzaj;
        int wyrazenie;
        QStringList linie;
    } cases[] = {
        {"M_W", polowa, {"401 M 50", "701 W 50"}},
        {"M_W", zaDuzo, {}},
        {"M_WR", kwota, {"401 M 80", "701 W 80"}},
    };
    for (const auto& c : cases) {
        const int automat =
            Automat(Db(), {{c.rodzaj, "M", ";000200;", "", "", "", Procent(c.wyrazenie), {kDo701}}});
        EXPECT_EQ(Wykonaj(automat), c.linie) << c.rodzaj << " " << c.wyrazenie;
    }
    const int brak = Automat(Db(), {{"M_W",
                                     "M",
                                     ";000200;",
                                     "",
                                     "",
                                     "",
                                     QStringLiteral("[Wyksiegowanie]\r\nProcent=BRAK\r\n"),
                                     {kDo701}}});
    TOpisAutomatu opis(brak, Rok);
    dokumenty->SetKluczDokumentu(0);
    try {
        dokumenty->WykonajAutomat(opis);
        ADD_FAILURE() << "a missing expression must stop the run";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Brak wyrażenia dla procentu/kwoty księgowania"));
    }
    EXPECT_EQ(dokumenty->KluczDokumentu(), 0) << "the document is left";
}

TEST_F(AutomatPKTest, ByAnalyticsTheSourceAccountsTailCompletesTheTargetTemplate) {
    const int automat = Automat(Db(), {{"M_W", "M", "", "301-?-??", "A", "", {}, {{"Ksg", "", "302-"}}}});
    EXPECT_EQ(Wykonaj(automat), (QStringList{"301-1-05 M 50", "302-1-05 W 50"}));

    const int zly = Automat(Db(), {{"M_W", "M", "", "301-?-??", "A", "", {}, {{"Ksg", "", "302-1-05-9"}}}});
    TOpisAutomatu opis(zly, Rok);
    dokumenty->SetKluczDokumentu(0);
    try {
        dokumenty->WykonajAutomat(opis);
        ADD_FAILURE() << "a template longer than the account must stop the run";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Niezgodność szablonów przy księgowaniu wg analityk"));
    }
}

TEST_F(AutomatPKTest, TheUnitKeysComeFromTheRegisterTheTurnoverOrTheAmountsTakenOff) {
    const char* kem = "[Dekretacja]\r\nEwidencjaPomocnicza=M2\r\n";
    const char* kkm = "[Dekretacja]\r\nSzablonKonta=500-??\r\nStronaSzablonu=W\r\n";
    const struct {
        const char* operacja;
        const char* dane;
        QStringList linie;
    } cases[] = {
        // May alone: the negative quantity of unit 3 is left out.
        {"KEM", kem, {"401 M 100", "490-01 W 75", "490-02 W 25"}},
        // January to May: each unit's months add up, negative ones too.
        {"KER", kem, {"401 M 100", "490-01 W 40", "490-02 W 20", "490-03 W 40"}},
        {"KKM", kkm, {"401 M 100", "490-01 W 54.55", "490-02 W 36.36", "490-03 W 9.09"}},
    };
    for (const auto& c : cases) {
        const int automat = Automat(
            Db(), {{"M_W", "M", ";000200;", "", "", "", {}, {{c.operacja, "", "490-??", "M", c.dane}}}});
        EXPECT_EQ(Wykonaj(automat), c.linie) << c.operacja;
    }
}

TEST_F(AutomatPKTest, ATakeOffByUnitsGoesToEachUnitsAccountAndAUnitWithoutOneIsReported) {
    const int automat =
        Automat(Db(), {{"M_W", "M", "", "500-??", "", "M", {}, {{"WWK", "", "491-??", "M"}}}});
    EXPECT_EQ(Wykonaj(automat),
              (QStringList{"500-01 M 60", "500-02 M 40", "500-03 M 10", "491-01 W 60", "491-02 W 40"}));
    ASSERT_EQ(dokumenty->Pominiete().size(), 1u) << "unit 3 found no account of 491";
    EXPECT_EQ(dokumenty->Pominiete().front().Dotyczy, 3);
    EXPECT_EQ(dokumenty->Pominiete().front().Kwota, KvnCurrency::FromInteger(10));
    EXPECT_TRUE(postep.join(u'\n').contains(QStringLiteral("Nie znaleziono konta")))
        << postep.join(u'\n').toStdString();

    // No account at all for the counter side: the whole amount is reported.
    const int bezKonta = Automat(Db(), {{"M_W", "M", ";000200;", "", "", "", {}, {{"Ksg", "", "999-99"}}}});
    EXPECT_EQ(Wykonaj(bezKonta), QStringList{"401 M 100"});
    ASSERT_EQ(dokumenty->Pominiete().size(), 1u);
    EXPECT_EQ(dokumenty->Pominiete().front().Kwota, KvnCurrency::FromInteger(100));
}

TEST_F(AutomatPKTest, WithoutTakeOffOnlyTheCounterSideIsWrittenForTheFullAmount) {
    const int automat = Automat(Db(), {{"M_W", "M", ";000200;", "", "T", "", {}, {kDo701}}});
    EXPECT_EQ(Wykonaj(automat), QStringList{"701 W 100"});
}

TEST_F(AutomatPKTest, EachDefinitionOfARunBalancesItsOwnTakeOff) {
    const int automat =
        Automat(Db(), {{"M_PSW", "M", ";000200;", "", "", "", {}, {kDo701}},
                       {"M_W",
                        "M",
                        ";000200;",
                        "",
                        "",
                        "",
                        {},
                        {{"KER", "", "490-??", "M", "[Dekretacja]\r\nEwidencjaPomocnicza=M2\r\n"}}},
                       {"M_W", "M", "", "500-??", "", "M", {}, {{"WWK", "", "490-??", "M"}}}});
    TOpisAutomatu opis(automat, Rok);
    dokumenty->SetKluczDokumentu(0);
    dokumenty->WykonajAutomat(opis);
    const QStringList linie = Linie(Db(), *dane, dokumenty->KluczDokumentu());
    EXPECT_EQ(linie.size(), 2 + 4 + 6) << linie.join(u'|').toStdString();
    FbStatement s(
        Db().Connection(),
        "SELECT LPDEFINICJI, CAST(SUM(WINIEN) AS NUMERIC(15,2)), CAST(SUM(MA) AS NUMERIC(15,2)), COUNT(*) "
        "FROM PozDokumentowKsiegowych WHERE DOKUMENT = ? GROUP BY LPDEFINICJI ORDER BY 1");
    s.SetParam(0, dokumenty->KluczDokumentu());
    s.Execute();
    int definicji = 0;
    while (s.Fetch()) {
        ++definicji;
        EXPECT_EQ(s.Value(1).toString(), s.Value(2).toString()) << "definition " << s.Value(0).toInt();
    }
    EXPECT_EQ(definicji, 3);
}

// A run that meets another workstation's unfinished write of its document is tried again whole
// once that is committed, as a save is, and posts once; one that never gets the document is
// refused in Polish and leaves it as it was.
TEST_F(AutomatPKTest, ARunMeetingAnotherWorkstationsWriteTriesAgainAsASaveDoes) {
    const int automat = Automat(Db(), {{"M_W", "M", ";000200;", "", "", "", {}, {kDo701}}});
    constexpr int kDokument = 7801;
    Db().Exec("INSERT INTO DokumentyKsiegowe (KLUCZ, ROK, MIESIAC, TYP, TYP_DOKUM, DEFINICJA, "
              "PODMIOT_FINANSOWY, DATA_REJ, WINIEN, MA) VALUES (:k, :r, 5, 'P', 'PK', 103, 0, :d, 0, 0)",
              {kDokument, Rok, QDate(Rok, 5, 31).startOfDay()});
    const std::unique_ptr<FbConnection> inne = Db().Database().Connect();
    const QString dokument =
        QStringLiteral("UPDATE DokumentyKsiegowe SET OPIS = OPIS WHERE KLUCZ = %1").arg(kDokument);
    const auto uruchom = [&] {
        TOpisAutomatu opis(automat, Rok);
        dokumenty->SetKluczDokumentu(kDokument);
        dokumenty->WykonajAutomat(opis);
    };
    {
        HeldRowWrite zapis(*inne, dokument);
        zapis.CommitAfter(300);
        EXPECT_NO_THROW(uruchom());
    }
    EXPECT_EQ(Linie(Db(), *dane, kDokument), (QStringList{"401 M 100", "701 W 100"}));
    Db().Exec("DELETE FROM PozDokumentowKsiegowych WHERE DOKUMENT = ?", {kDokument});
    Db().Exec("UPDATE DokumentyKsiegowe SET WINIEN = 0, MA = 0 WHERE KLUCZ = ?", {kDokument});
    {
        HeldRowWrite zapis(*inne, dokument);
        try {
            uruchom();
            ADD_FAILURE() << "a document held by another workstation was written";
        } catch (const EKvnError& e) {
            EXPECT_TRUE(
                e.Message().startsWith("Rozrachunek tego dokumentu zapisuje w tej chwili inne stanowisko"))
                << e.Message().toStdString();
        }
    }
    EXPECT_TRUE(Linie(Db(), *dane, kDokument).isEmpty());
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM DokumentyKsiegowe WHERE KLUCZ = ? AND WINIEN = 0 AND MA = 0",
                         {kDokument}),
              1)
        << "the header's sums as they were";
    Db().Exec("DELETE FROM DokumentyKsiegowe WHERE KLUCZ = ?", {kDokument});
}

// --- A run killed half-way -------------------------------------------------------------------

TEST(AutomatPKPrzerwanyTest, Przebieg) {
    const QString adres = qEnvironmentVariable(kAdres);
    if (adres.isEmpty())
        GTEST_SKIP() << "run by the killed-run test as its child";
    const SesjaPartii sesja(adres);
    ASSERT_TRUE(sesja.Blad.isEmpty()) << sesja.Blad.toStdString();
    KvnClockScope zegar(QDateTime(QDate(Rok, 6, 2), QTime(9, 0)));
    TRoczneDaneFinansowe dane(0, Rok);
    TdmDokumentyKsiegowe modul;
    modul.SetRoczneDaneFinansowe(&dane);
    modul.SetMiesiac(5);
    modul.SetDefinicjaDokKsiegowego(103);
    modul.SetKluczDokumentu(qEnvironmentVariableIntValue("KVN_AUTOMAT_DOKUMENT"));
    TOpisAutomatu opis(qEnvironmentVariableIntValue("KVN_AUTOMAT"), Rok);
    int definicja = 0;
    modul.WykonajAutomat(opis, [&](const QString&) {
        // The third definition starts after two were saved: the parent kills the run here.
        if (++definicja == 3) {
            // What the run has written so far, seen inside its own transaction.
            auto q = NewQuery();
            q->SQL = {QStringLiteral("SELECT COUNT(*) FROM PozDokumentowKsiegowych WHERE DOKUMENT = 700")};
            q->Open();
            std::printf("w polowie %d\n", q->Fields(0).AsInteger());
            std::fflush(stdout);
            QThread::sleep(60);
        }
    });
}

TEST(AutomatPKPrzerwanyTest, AKilledRunLeavesTheDocumentAsItWas) {
    KVN_TEST_SERVER_OR_SKIP(server);
    SessionDatabase db(Backend::Server, server);
    ZasiejKsiegi(db, Rok);
    ZasiejAutomaty(db);
    db.Exec(
        "INSERT INTO DokumentyKsiegowe (KLUCZ, ROK, MIESIAC, TYP, TYP_DOKUM, DEFINICJA, PODMIOT_FINANSOWY, "
        "DATA_REJ, WINIEN, MA) VALUES (700, :r, 5, 'P', 'PK', 103, 0, :d, 5, 5)",
        {Rok, QDate(Rok, 5, 31).startOfDay()});
    db.Exec("INSERT INTO PozDokumentowKsiegowych (DOKUMENT, LP, ROK, MIESIAC, KLUCZE, WINIEN, MA, "
            "PODMIOT_FINANSOWY) "
            "VALUES (700, 1, :r, 5, ';000230;', 5, 0, 0)",
            {Rok});
    db.Exec("INSERT INTO PozDokumentowKsiegowych (DOKUMENT, LP, ROK, MIESIAC, KLUCZE, WINIEN, MA, "
            "PODMIOT_FINANSOWY) "
            "VALUES (700, 2, :r, 5, ';000200;', 0, 5, 0)",
            {Rok});
    std::vector<Definicja> definicje;
    for (int i = 0; i < 4; ++i)
        definicje.push_back({"M_W", "M", ";000200;", "", "", "", {}, {kDo701}});
    const int automat = Automat(db, definicje);
    const auto stan = [&db] {
        return QStringLiteral("%1 %2 %3")
            .arg(db.Count("SELECT COUNT(*) FROM PozDokumentowKsiegowych WHERE DOKUMENT = 700"))
            .arg(db.Select("SELECT CAST(WINIEN AS NUMERIC(15,2)) FROM DokumentyKsiegowe WHERE KLUCZ = 700")
                     .toString())
            .arg(db.Select("SELECT CAST(MA AS NUMERIC(15,2)) FROM DokumentyKsiegowe WHERE KLUCZ = 700")
                     .toString());
    };
    const QString przed = stan();

    QProcess dziecko;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kAdres), db.Address());
    env.insert(QStringLiteral("KVN_AUTOMAT"), QString::number(automat));
    env.insert(QStringLiteral("KVN_AUTOMAT_DOKUMENT"), QStringLiteral("700"));
    dziecko.setProcessEnvironment(env);
    dziecko.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    dziecko.start(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(),
                  {QStringLiteral("--gtest_filter=AutomatPKPrzerwanyTest.Przebieg")});
    ASSERT_TRUE(dziecko.waitForStarted());
    QByteArray bufor;
    while (dziecko.state() == QProcess::Running && !bufor.contains("w polowie")) {
        dziecko.waitForReadyRead(60000);
        bufor += dziecko.readAllStandardOutput();
    }
    ASSERT_EQ(dziecko.state(), QProcess::Running) << bufor.toStdString();
    EXPECT_TRUE(bufor.contains("w polowie 6"))
        << "two definitions of two lines each were saved: " << bufor.toStdString();
    ::kill(static_cast<pid_t>(dziecko.processId()), SIGKILL);
    dziecko.waitForFinished(60000);
    EXPECT_EQ(stan(), przed) << "two saved definitions went with the killed run";
}

} // namespace
