#include "accounting/dDokumentyKsiegowe.h"
#include "accounting/tests/KsiegiTestBed.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "platform/core/KvnError.h"

#include <QScopeGuard>

namespace {

struct Linia {
    int lp;
    const char* klucze;
    const char* winien;
    const char* ma;
};

// Class 5 by cost centre and class-4 account (501-401-01, 501-402-01), class 4 (401-01, 402-01).
class KontroleDokumentuTest : public ModulKsiegTest {
protected:
    static void SetUpTestSuite() {
        ModulKsiegTest::SetUpTestSuite();
        const char* konto =
            "INSERT INTO SkladnikiKont (KLUCZ, ROK, TYP, RODZAJ, NADRZEDNY, DOTYCZY, NAZWA, SYMBOL, "
            "BILANS) VALUES (:k, :rok, 'K', :r, :n, 0, 'Składnik', :s, 'W')";
        const struct {
            int klucz;
            const char* rodzaj;
            int nadrzedny;
            const char* symbol;
        } konta[] = {{200, "S", 1, "501"},   {201, "A", 200, "401"}, {202, "A", 201, "01"},
                     {203, "A", 200, "402"}, {204, "A", 203, "01"},  {210, "S", 1, "401"},
                     {211, "A", 210, "01"},  {212, "S", 1, "402"},   {213, "A", 212, "01"}};
        for (const auto& k : konta)
            database->Exec(konto, {k.klucz, Rok, k.rodzaj, k.nadrzedny, k.symbol});
    }

    int Dokument(const char* winien, const char* ma, std::initializer_list<Linia> linie,
                 int definicja = 103) {
        const int klucz = ++ostatni;
        Db().Exec(
            "INSERT INTO DokumentyKsiegowe (KLUCZ, ROK, MIESIAC, TYP, DEFINICJA, NR_DOKUM, SYMBOL, DATA_REJ, "
            "WINIEN, MA) VALUES (:k, :r, 5, 'P', :def, :n, 'PK/5', '2026-05-15', :w, :m)",
            {klucz, Rok, definicja, QString::number(klucz).rightJustified(15, u' '), winien, ma});
        for (const Linia& l : linie)
            Db().Exec(
                "INSERT INTO PozDokumentowKsiegowych (DOKUMENT, LP, ROK, MIESIAC, TYP, KLUCZE, WINIEN, MA, "
                "LPDEFINICJI, DEFINICJA) VALUES (:d, :lp, :r, 5, 'P', :kl, :w, :m, 3, 103)",
                {klucz, l.lp, Rok, l.klucze, l.winien, l.ma});
        return klucz;
    }

    QString Baza(const QString& sql, int klucz) { return Db().Select(sql, {klucz}).toString(); }

    QString Linie(int klucz) {
        return Baza(
            "SELECT LIST(LP || ':' || KLUCZE || ':' || CAST(WINIEN AS NUMERIC(18,2)) || '/' || "
            "CAST(MA AS NUMERIC(18,2)) || ':' || COALESCE(LPDEFINICJI, '-'), ' ') FROM (SELECT * FROM "
            "PozDokumentowKsiegowych WHERE DOKUMENT = :d ORDER BY LP)",
            klucz);
    }

    QString Strony(int klucz) {
        return Baza(
            "SELECT CAST(WINIEN AS NUMERIC(18,2)) || '/' || CAST(MA AS NUMERIC(18,2)) FROM DokumentyKsiegowe "
            "WHERE KLUCZ = :d",
            klucz);
    }

    static inline int ostatni = 9400;
};

TEST_F(KontroleDokumentuTest, LeavingADocumentAsksAboutWhatIsWrongWithItUnlessApproved) {
    const struct {
        const char* winien;
        const char* ma;
        int zatwierdzil;
        int definicja;
        bool zLiniami;
        const char* pytanie;
    } przypadki[] = {
        {"100.00", "100.0001", 0, 103, true, "Niezgodność stron dekretacji, czy tak ma zostać ?"},
        {"100.00", "100.0001", 7, 103, true, nullptr},
        {"100", "100", 0, 103, true, nullptr},
        {"0", "0", 0, 103, false, nullptr},
        {"0", "0", 0, 101, false, "Brak dekretacji, czy tak ma zostać ?"},
        {"0", "0", 7, 101, false, nullptr},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(std::string(c.winien) + "/" + c.ma + " " + std::to_string(c.zatwierdzil) + " " +
                     std::to_string(c.definicja));
        const int klucz = c.zLiniami ? Dokument(c.winien, c.ma, {{1, ";000090;", "100", "0"}}, c.definicja)
                                     : Dokument(c.winien, c.ma, {}, c.definicja);
        Db().Exec("UPDATE DokumentyKsiegowe SET ZATWIERDZIL = :z WHERE KLUCZ = :k", {c.zatwierdzil, klucz});
        modul->SetDefinicjaDokKsiegowego(c.definicja);
        modul->SetKluczDokumentu(klucz);
        KvnInteractionScope rozmowa;
        rozmowa.Script().AnswerNext(false);
        if (c.pytanie) {
            EXPECT_THROW(modul->TestPoprawnosciDanych(), EKvnAbort);
            EXPECT_EQ(rozmowa.Script().Questions(), QStringList{QString::fromUtf8(c.pytanie)});
            rozmowa.Script().AnswerNext(true);
            modul->TestPoprawnosciDanych();
        } else {
            modul->TestPoprawnosciDanych();
            EXPECT_TRUE(rozmowa.Script().Questions().isEmpty());
        }
    }
}

TEST_F(KontroleDokumentuTest, RenumberingClosesTheGapsAndAgreeingCountsBalanceLinesOnly) {
    const int klucz = Dokument(
        "7", "7",
        {{1, ";000090;", "100", "0"}, {3, ";000080;", "50", "50"}, {4, ";000010;000011;", "0", "0.5"}});
    modul->SetKluczDokumentu(klucz);
    const QString pierwsza =
        Baza("SELECT KLUCZ FROM PozDokumentowKsiegowych WHERE DOKUMENT = :d AND LP = 1", klucz);
    modul->PrzenumerujPK();
    EXPECT_EQ(Linie(klucz),
              "1:;000090;:100.00/0.00:3 2:;000080;:50.00/50.00:3 3:;000010;000011;:0.00/0.50:3");
    EXPECT_EQ(Baza("SELECT KLUCZ FROM PozDokumentowKsiegowych WHERE DOKUMENT = :d AND LP = 1", klucz),
              pierwsza);
    EXPECT_EQ(Strony(klucz), "7.00/7.00") << "renumbering leaves the sides";
    EXPECT_FALSE(modul->ZapisAutomatyczny);

    // The off-balance line counts on neither side.
    modul->UzgodnijObroty();
    EXPECT_EQ(Strony(klucz), "100.00/0.50");
    EXPECT_FALSE(Edytowany(*modul->DokumentyKsiegowe()));
}

TEST_F(KontroleDokumentuTest, CopiedLinesGoAfterTheLinesTheDocumentHasAsLinesTypedByHand) {
    const int zrodlo = Dokument("30", "30", {{1, ";000090;", "30", "0"}, {2, ";000010;000011;", "0", "30"}});
    const int klucz =
        Dokument("3", "0", {{1, ";000090;", "1", "0"}, {2, ";000090;", "1", "0"}, {3, ";000090;", "1", "0"}});
    modul->SetKluczDokumentu(klucz);
    modul->KopiowaniePK(zrodlo);
    EXPECT_EQ(Linie(klucz), "1:;000090;:1.00/0.00:3 2:;000090;:1.00/0.00:3 3:;000090;:1.00/0.00:3 "
                            "4:;000090;:30.00/0.00:- 5:;000010;000011;:0.00/30.00:-");
    EXPECT_EQ(Strony(klucz), "33.00/30.00");
    EXPECT_EQ(modul->PozDokumentowKsiegowych()->RecordCount(), 5);
    // An empty document numbers its copies from 1.
    const int pusty = Dokument("0", "0", {});
    modul->SetKluczDokumentu(pusty);
    modul->KopiowaniePK(zrodlo);
    EXPECT_EQ(Linie(pusty), "1:;000090;:30.00/0.00:- 2:;000010;000011;:0.00/30.00:-");
}

TEST_F(KontroleDokumentuTest, AClass4AccountIsReadOffAClass5SymbolByTheTemplate) {
    const struct {
        const char* symbol;
        const char* szablon;
        const char* konto;
    } przypadki[] = {
        {"550-401-01", "....???.??", "401.01"},
        {"550-401-01",
         "....???"
         "-??",
         "401-01"},
        {"550-401",
         "....???"
         "-??",
         "401"},
        {"550-40",
         "....???"
         "-??",
         "40"},
        {"550",
         "....???"
         "-??",
         ""},
        {"501-401-01", "?-??", "5-1-"},
    };
    for (const auto& c : przypadki)
        EXPECT_EQ(Konto4Z5(c.symbol, c.szablon), c.konto) << c.symbol << " " << c.szablon;
}

TEST_F(KontroleDokumentuTest, Class5LinesPostTheirClass4CounterpartsSummedPerAccount) {
    const int klucz = Dokument("0", "0",
                               {{1, ";000200;000201;000202;", "100", "0"},
                                {2, ";000200;000201;000202;", "30", "20"},
                                {3, ";000200;000203;000204;", "5", "0"},
                                {4, ";000090;", "0", "115"}});
    modul->SetKluczDokumentu(klucz);
    const QString sekcja = QStringLiteral("%1:ZgodnoscKosztow").arg(Rok);
    // Without the year's template nothing is posted.
    try {
        modul->Ksieguj_5_do_4();
        FAIL() << "posted without a template";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), "Brak opisu szablonów kont zespołu 5-tego (w parametrach rocznych)");
    }
    EXPECT_EQ(Baza("SELECT COUNT(*) FROM PozDokumentowKsiegowych WHERE DOKUMENT = :d", klucz), "4");

    program->Variables.WriteAsString(sekcja, QStringLiteral("5ki"),
                                     QStringLiteral("....???"
                                                    "-??"));
    auto usun = qScopeGuard([&] { program->Variables.DelSection(sekcja); });
    modul->Ksieguj_5_do_4();
    EXPECT_EQ(
        Baza("SELECT LIST(LP || ':' || KLUCZE || ':' || CAST(WINIEN AS NUMERIC(18,2)) || '/' || CAST(MA AS "
             "NUMERIC(18,2)) || ':' || SYMBOL, ' ') FROM (SELECT * FROM PozDokumentowKsiegowych WHERE "
             "DOKUMENT = :d AND LP > 4 ORDER BY LP)",
             klucz),
        "5:;000210;000211;:130.00/0.00:PK/5 6:;000210;000211;:0.00/20.00:PK/5 "
        "7:;000212;000213;:5.00/0.00:PK/5");
    // The header takes what was added: the class-4 lines.
    EXPECT_EQ(Strony(klucz), "135.00/20.00");
}

TEST_F(KontroleDokumentuTest, TheAdministratorWorksWithEveryCommunity) {
    Db().Exec("INSERT INTO Firmy (KLUCZ, NAZWA) VALUES (8, 'Wspólnota Lipowa 8')");
    Db().Exec("INSERT INTO Nieruchomosci (KLUCZ, WSPOLNOTA, RODZAJ_WLASNOSCI) VALUES (1, 8, 'WSG')");
    modul->UtworzWykazWspolnot();
    EXPECT_TRUE(modul->WykazWspolnot.isEmpty());
    for (const int wspolnota : {0, 8, 9})
        EXPECT_TRUE(modul->TestWspolnoty(wspolnota)) << wspolnota;
}

} // namespace

namespace {

// An ordinary user works with the communities he has the right to, each once.
TEST_F(KontroleDokumentuTest, AUserWorksWithTheCommunitiesOfHisRights) {
    Db().Exec("INSERT INTO Firmy (KLUCZ, NAZWA) VALUES (18, 'Wspólnota Klonowa 1')");
    Db().Exec("INSERT INTO Firmy (KLUCZ, NAZWA) VALUES (19, 'Wspólnota Klonowa 2')");
    Db().Exec("INSERT INTO Nieruchomosci (KLUCZ, WSPOLNOTA, RODZAJ_WLASNOSCI) VALUES (11, 18, 'WSG')");
    Db().Exec("INSERT INTO Nieruchomosci (KLUCZ, WSPOLNOTA, RODZAJ_WLASNOSCI) VALUES (12, 19, 'WSG')");
    Db().Exec("INSERT INTO Nieruchomosci (KLUCZ, WSPOLNOTA, RODZAJ_WLASNOSCI) VALUES (13, 19, 'WLA')");
    const TestUser user = Db().AddUser({QStringLiteral("ODDZIAL")});
    for (const auto& [prawo, wartosc] : {std::pair{"WSP_18", "YES"}, std::pair{"WSP_19", "NO"}})
        Db().Exec(
            "INSERT INTO Prawa_uzytkownikow (OSOBA, KTO, RODZAJ, ZAKLADKA, DOTYCZY, PRAWO, WARTOSC) VALUES "
            "(:o, 'O', 'F', 'WSPOLNOTY', 0, :p, :w)",
            {user.key, prawo, wartosc});
    TdmDataBase sesja;
    const LoginResult zalogowany = LoginUser(sesja, Db(), user);
    ASSERT_TRUE(zalogowany.ok) << zalogowany.err.toStdString();
    TdmDataBase::SetGlobal(&sesja);
    const QString kto = program->UserId;
    const auto klucz = program->UserKey;
    program->UserId = user.name;
    program->UserKey = user.key;
    auto przywroc = qScopeGuard([&] {
        program->UserId = kto;
        program->UserKey = klucz;
        TdmDataBase::SetGlobal(module.get());
    });
    TdmDokumentyKsiegowe uzytkownika;
    uzytkownika.UtworzWykazWspolnot();
    EXPECT_EQ(uzytkownika.WykazWspolnot, QStringList{"18"});
    const struct {
        int wspolnota;
        bool wolno;
    } przypadki[] = {{0, true}, {18, true}, {19, false}, {1, false}};
    for (const auto& c : przypadki)
        EXPECT_EQ(uzytkownika.TestWspolnoty(c.wspolnota), c.wolno) << c.wspolnota;
}

} // namespace
