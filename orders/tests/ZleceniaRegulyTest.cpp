#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "helpers/nfztests/oTestyNFZiPodpisu.h"
#include "orders/data/ZnanyLekarzRezerwacje.h"
#include "orders/data/dZlecenia.h"
#include "orders/data/dZleceniaUnit.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataTypes.h"
#include "platform/firebird/FbStatement.h"
#include "testsupport/db/DataSetFields.h"
#include "testsupport/db/SessionTestBed.h"
#include "ui/shell/KvnProg.h"
#include "ui/shell/KvnTeleSerwer.h"

#include <QScopeGuard>
#include <functional>
#include <gtest/gtest.h>

namespace {

using KvnTestFields::Set;

QDateTime Dzien(int dni, int godzina = 0, int minuta = 0) {
    return QDateTime(QDate::currentDate().addDays(dni), QTime(godzina, minuta));
}

// A portal client that answers as told and counts the removals asked.
class PortalFake : public IKvnTeleSerwer {
public:
    static inline bool odpowiedz = true;
    static inline int wywolania = 0;
    void WykonajDzialaniaZSerwera(bool, bool) override {}
    bool UsunRezerwacje(int, int, const QDateTime&) override {
        ++wywolania;
        return odpowiedz;
    }
};

// The workflow object of a registration desk.
class Rejestracja : public TobjTestyNFZiPodpisu {
public:
    Rejestracja() { SetGrupaZakladow(QStringLiteral("R")); }
};

class ZleceniaRegulyTest : public SysdbaSessionTest {
protected:
    ZleceniaRegulyTest() : SysdbaSessionTest(TestProgram::Bound) {}

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        program->UserKey = 7;
        program->Params.ReadFromString(
            QStringLiteral("[StanZlecenia]\r\nD=Do realizacji\r\nW=Wykonane\r\n[TypZlecenia]\r\nB=Na badanie "
                           "lekarskie\r\n"),
            aplmOverWrite);
    }

    // An order written straight to the table: its columns, a fresh key.
    int Wstaw(const QVariantMap& kolumny) {
        const int klucz = ++s_klucz;
        QStringList nazwy = {QStringLiteral("KLUCZ")};
        QStringList znaki = {QStringLiteral("?")};
        QVariantList wartosci = {klucz};
        for (auto it = kolumny.begin(); it != kolumny.end(); ++it) {
            nazwy << it.key();
            znaki << QStringLiteral("?");
            wartosci << it.value();
        }
        Db().Exec(
            QStringLiteral("INSERT INTO Zlecenia (%1) VALUES (%2)").arg(nazwy.join(u','), znaki.join(u',')),
            wartosci);
        return klucz;
    }

    int Pacjent(const QString& nazwisko, const QString& pesel = QStringLiteral("80010112345"),
                const QDateTime& urodzony = {}, int ubezpieczyciel = 0) {
        const int klucz = ++s_klucz;
        Db().Exec(QStringLiteral(
                      "INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, PESEL, DATAURODZENIA, UBEZPIECZYCIEL) "
                      "VALUES (?, ?, 'Jan', ?, ?, ?)"),
                  {klucz, nazwisko, pesel.isEmpty() ? QVariant() : QVariant(pesel),
                   urodzony.isValid() ? QVariant(urodzony) : QVariant(),
                   ubezpieczyciel > 0 ? QVariant(ubezpieczyciel) : QVariant()});
        return klucz;
    }

    static QList<int> Klucze(KvnDataSet& d) {
        QList<int> klucze;
        if (!d.Active())
            return klucze;
        for (d.First(); !d.Eof(); d.Next())
            klucze << d.FieldByName(QStringLiteral("KLUCZ")).AsInteger();
        std::sort(klucze.begin(), klucze.end());
        return klucze;
    }

    static inline int s_klucz = 500000;
};

// --- Lifecycle --------------------------------------------------------------------------------

TEST_F(ZleceniaRegulyTest, SavingWritesTheRowAndItsRules) {
    TdmZlecenia dm;
    dm.SetKluczZlecenia(0);
    KvnDataSet& z = *dm.Zlecenia();
    for (const char* pole : {"PACJENT", "TYP", "STAN", "RODZAJ", "DATA", "NA_KIEDY", "W_KOLEJCE"})
        EXPECT_TRUE(z.FieldByName(QString::fromLatin1(pole)).IsNull()) << pole;
    const int klucz = dm.KluczZlecenia();
    Set(z, "PACJENT", 1);
    Set(z, "TYP", QStringLiteral("P"));
    Set(z, "RODZAJ", QStringLiteral("J"));
    Set(z, "STAN", QStringLiteral("D"));
    Set(z, "CO_DNI", 3);
    Set(z, "SKR_FIRMA", 0);
    Set(z, "UWAGI", QStringLiteral("pierwsze"));
    dm.ZleceniaZapisz();
    // A one-time order keeps no interval; a referring firm of 0 is none.
    EXPECT_TRUE(Db().Select("SELECT CO_DNI FROM Zlecenia WHERE KLUCZ = ?", {klucz}).isNull());
    EXPECT_TRUE(Db().Select("SELECT SKR_FIRMA FROM Zlecenia WHERE KLUCZ = ?", {klucz}).isNull());

    // A nurse's instruction of subtype 1 becomes standing and keeps its interval.
    z.Edit();
    Set(z, "PODTYP", 1);
    EXPECT_EQ(Tekst(z, "RODZAJ"), QStringLiteral("S"));
    Set(z, "CO_DNI", 3);
    // An edit writes every column: a change another workstation made in between is overwritten.
    Db().Exec("UPDATE Zlecenia SET UWAGI = 'obce' WHERE KLUCZ = ?", {klucz});
    dm.ZleceniaZapisz();
    EXPECT_EQ(Db().Count("SELECT CO_DNI FROM Zlecenia WHERE KLUCZ = ?", {klucz}), 3);
    EXPECT_EQ(Db().Select("SELECT UWAGI FROM Zlecenia WHERE KLUCZ = ?", {klucz}).toString(),
              QStringLiteral("pierwsze"));

    // Withdrawing the order drops its equipment bookings.
    Db().Exec("INSERT INTO Rezerwacje_aparatury (KLUCZ, ZLECENIE) VALUES (?, ?)", {klucz + 1, klucz});
    z.Edit();
    Set(z, "STAN", QStringLiteral("R"));
    dm.ZleceniaZapisz();
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Rezerwacje_aparatury WHERE ZLECENIE = ?", {klucz}), 0);

    // A row appended to the open orders gets a key of its own and is saved the same way.
    dm.ZleceniaAppend();
    const int dopisane = z.FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    EXPECT_GT(dopisane, klucz);
    Set(z, "PACJENT", 1);
    Set(z, "RODZAJ", QStringLiteral("J"));
    dm.ZleceniaZapisz();
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Zlecenia WHERE KLUCZ = ?", {dopisane}), 1);
    EXPECT_EQ(dm.ZleceniaState(), KvnDataSetState::Insert);
}

// Each thing resting on an order stops its deletion with its own text; the order stays.
TEST_F(ZleceniaRegulyTest, DeletionIsRefusedWhileSomethingRestsOnTheOrder) {
    const int pacjent = 77;
    const struct {
        QVariantMap kolumny;
        const char* blokada;
        const char* komunikat;
    } przypadki[] = {
        {{{"TYP", "B"}, {"PRZENIESIENIE", 5}}, nullptr, "Zmiana terminu nie podlega usunięciu"},
        {{{"TYP", "S"}},
         "INSERT INTO Skierowania_P1 (ZLECENIE, LP) VALUES (?, 1)",
         "Skierowanie zostało wysłane do P1"},
        {{{"TYP", "P"}},
         "INSERT INTO Poz_lecz_dojelit (ZLECENIE, POZYCJA) VALUES (?, 1)",
         "Do zlecenia podpięty jest plan dojelitowego leczenia żywieniowego"},
        {{{"TYP", "B"}},
         "INSERT INTO Skladniki_kartyPac (KLUCZ, KARTA, ZLECENIE) VALUES (?, 1, ?)",
         "Zlecenie jest podłączone do karty pacjenta"},
        {{{"TYP", "L"}, {"RODZAJ", "S"}},
         "INSERT INTO Zlecenia (KLUCZ, TYP, RODZAJ, PACJENT, KONTYNUACJA) VALUES (?, 'L', 'J', 77, ?)",
         "Występują zlecenia utworzone na podstawie bieżącego\n\rusunięcie nie jest możliwe"},
    };
    for (const auto& p : przypadki) {
        QVariantMap kolumny = p.kolumny;
        kolumny.insert(QStringLiteral("PACJENT"), pacjent);
        const int klucz = Wstaw(kolumny);
        if (p.blokada) {
            const QString sql = QString::fromUtf8(p.blokada);
            Db().Exec(sql, sql.count(u'?') == 2 ? QVariantList{klucz + 100000, klucz} : QVariantList{klucz});
        }
        TdmZlecenia dm;
        dm.ZleceniaOtworz(klucz);
        try {
            dm.ZleceniaUsun();
            ADD_FAILURE() << p.komunikat;
        } catch (const EKvnError& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(p.komunikat));
        }
        EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Zlecenia WHERE KLUCZ = ?", {klucz}), 1) << p.komunikat;
    }
}

// The portal is asked to remove the booking of an order that leaves the plan; its refusal stops
// the save and the deletion, and a retry after its yes goes through.
TEST_F(ZleceniaRegulyTest, ThePortalBookingIsRemovedOrTheChangeRefused) {
    program->WPortalu = true;
    TkvnProg::TeleSerwerFactory() = [] { return std::make_unique<PortalFake>(); };
    auto zadnego = qScopeGuard([] { TkvnProg::TeleSerwerFactory() = nullptr; });
    PortalFake::wywolania = 0;
    const int klucz = Wstaw({{"PACJENT", 5}, {"TYP", "B"}, {"STAN", "D"}, {"WPORTALU", 31}});
    TdmZlecenia dm;
    dm.ZleceniaOtworz(klucz);
    KvnDataSet& z = *dm.Zlecenia();
    z.Edit();
    Set(z, "STAN", QStringLiteral("R"));
    PortalFake::odpowiedz = false;
    try {
        dm.ZleceniaZapisz();
        ADD_FAILURE() << "saved";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nie można usunąć zlecenia z portalu"));
    }
    EXPECT_EQ(z.State(), KvnDataSetState::Edit);
    EXPECT_EQ(Db().Select("SELECT STAN FROM Zlecenia WHERE KLUCZ = ?", {klucz}).toString().trimmed(),
              QStringLiteral("D"));
    PortalFake::odpowiedz = true;
    dm.ZleceniaZapisz();
    EXPECT_EQ(Db().Select("SELECT STAN FROM Zlecenia WHERE KLUCZ = ?", {klucz}).toString().trimmed(),
              QStringLiteral("R"));

    PortalFake::odpowiedz = false;
    EXPECT_THROW(dm.ZleceniaUsun(), EKvnError);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Zlecenia WHERE KLUCZ = ?", {klucz}), 1);
    PortalFake::odpowiedz = true;
    dm.ZleceniaUsun();
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Zlecenia WHERE KLUCZ = ?", {klucz}), 0);
    EXPECT_EQ(PortalFake::wywolania, 4);

    // No portal client at all refuses as well.
    TkvnProg::TeleSerwerFactory() = nullptr;
    const int drugie = Wstaw({{"PACJENT", 5}, {"TYP", "B"}, {"STAN", "D"}, {"WPORTALU", 32}});
    dm.ZleceniaOtworz(drugie);
    EXPECT_THROW(dm.ZleceniaUsun(), EKvnError);
}

// A booking of the online platform that cannot be cancelled there is deleted only on a yes.
TEST_F(ZleceniaRegulyTest, AFailedBookingCancelAsksBeforeDeleting) {
    KvnInteractionScope scope;
    const int klucz = Wstaw({{"PACJENT", 6}, {"TYP", "B"}, {"STAN", "D"}, {"ZNANYLEKARZ", 99}});
    TdmZlecenia dm;
    dm.ZleceniaOtworz(klucz);
    scope.Script().AnswerNext(false);
    EXPECT_THROW(dm.ZleceniaUsun(), EKvnAbort);
    ASSERT_EQ(scope.Script().Questions().size(), 1);
    EXPECT_TRUE(scope.Script().Questions().front().startsWith(
        QStringLiteral("Nie można usunąć zlecenia ze Znanego Lekarza")));
    EXPECT_TRUE(scope.Script().Questions().front().contains(
        QStringLiteral("Czy na pewno usunąć zlecenie z systemu ?")));
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Zlecenia WHERE KLUCZ = ?", {klucz}), 1);
    scope.Script().AnswerNext(true);
    dm.ZleceniaUsun();
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Zlecenia WHERE KLUCZ = ?", {klucz}), 0);
}

// --- Selections -------------------------------------------------------------------------------

TEST_F(ZleceniaRegulyTest, ContextsSelectTheirOrders) {
    const int p = 88;
    const QDateTime jutro = Dzien(1, 9);
    const int pobraneO = Wstaw({{"PACJENT", p}, {"TYP", "T"}, {"STAN", "O"}, {"NA_KIEDY", jutro}});
    const int pobraneW = Wstaw({{"PACJENT", p}, {"TYP", "T"}, {"STAN", "W"}, {"NA_KIEDY", jutro}});
    Wstaw({{"PACJENT", p}, {"TYP", "T"}, {"STAN", "D"}, {"NA_KIEDY", jutro}});
    const int skierowanie = Wstaw({{"PACJENT", p}, {"TYP", "S"}, {"STAN", "D"}, {"NA_KIEDY", jutro}});
    const int doIzby = Wstaw({{"PACJENT", p}, {"TYP", "J"}, {"STAN", "D"}, {"NA_KIEDY", jutro}});
    // Standing orders of every 3 days: last given 3 days back (due), 2 days back (not due), never.
    const QVariantMap stale = {{"PACJENT", p}, {"TYP", "P"},  {"RODZAJ", "S"},
                               {"STAN", "D"},  {"CO_DNI", 3}, {"NA_KIEDY", Dzien(10)}};
    const int trzyDni = Wstaw(stale);
    const int dwaDni = Wstaw(stale);
    const int nigdy = Wstaw(stale);
    Db().Exec("INSERT INTO Historia (KLUCZ, ZLECENIE, DATA) VALUES (?, ?, ?)",
              {trzyDni + 100000, trzyDni, Dzien(-3)});
    Db().Exec("INSERT INTO Historia (KLUCZ, ZLECENIE, DATA) VALUES (?, ?, ?)",
              {dwaDni + 100000, dwaDni, Dzien(-2)});
    const int dzisiaj =
        Wstaw({{"PACJENT", p}, {"TYP", "P"}, {"RODZAJ", "J"}, {"STAN", "D"}, {"NA_KIEDY", Dzien(0, 12)}});
    // A referral taken from P1, found by its identifier whatever characters the identifier holds.
    const QString root = QStringLiteral("2.16.840.1.113883.3.4424.2.7.1'--");
    const int zP1 = Wstaw({{"PACJENT", p},
                           {"TYP", "B"},
                           {"STAN", "Z"},
                           {"WYK_ZAKLAD", 6},
                           {"SKR_ROOT", root},
                           {"SKR_EXTENSION", "E-1"}});

    const struct {
        const char* stan;
        QVariantMap wartosci;
        bool naDzisiaj;
        QList<int> oczekiwane;
        QString root = {};
    } przypadki[] = {
        {"REJESTRACJAPRZYCHODNI", {{"WarunkiZlecenRejestracji", 4}}, false, {pobraneO, pobraneW}},
        {"ODDZIAL",
         {{"RodzajZlecenGabinetu", 5}, {"WarunkiZlecenGabinetu", 0}, {"DataPrzyjecia", Dzien(-1)}},
         false,
         {skierowanie}},
        {"GABINETLEKARSKI",
         {{"RodzajZlecenGabinetu", 5}, {"WarunkiZlecenGabinetu", 0}, {"DataPrzyjecia", Dzien(-1)}},
         false,
         {skierowanie, doIzby}},
        {"ODDZIAL",
         {{"RodzajZlecenGabinetu", 6}, {"WarunkiZlecenGabinetu", 3}},
         true,
         {trzyDni, nigdy, dzisiaj}},
        // A condition the context does not define selects nothing.
        {"ODDZIAL", {{"RodzajZlecenGabinetu", 0}, {"WarunkiZlecenGabinetu", 9}}, false, {}},
        {"ZABIEGOWODIAGNOSTYCZNY", {{"WarunkiZlecenGabinetu", 7}}, false, {}},
        {"ZABIEGOWODIAGNOSTYCZNY",
         {{"WarunkiZlecenGabinetu", 0}, {"Gabinet", 5}, {"Pobyt", 4600}, {"DataPrzyjecia", Dzien(-1)}},
         false,
         {zP1},
         root},
        {"NIEZNANY", {}, false, {}},
    };
    for (const auto& c : przypadki) {
        TKvnOpenDataObject o;
        o.SetState(QString::fromLatin1(c.stan));
        o.FieldByName(QStringLiteral("Pacjent"))->SetAsInteger(p);
        for (auto it = c.wartosci.begin(); it != c.wartosci.end(); ++it)
            o.FieldByName(it.key())->SetAsVariant(it.value());
        TdmZlecenia dm;
        dm.ZleceniaOtworz(o, c.naDzisiaj, c.root, c.root.isEmpty() ? QString() : QStringLiteral("E-1"));
        EXPECT_EQ(Klucze(*dm.Zlecenia()), c.oczekiwane) << c.stan << " " << c.wartosci.size();
    }
}

// The orders due today of a patient are the ones the entries give (the same test over HISTORIA
// beside the list, planned as the engine likes), whatever is done to the entries: an order never
// given, given earlier, given today, an entry without a date, an entry moved to another day or
// another order, or removed; a cancelled order is never due.
TEST_F(ZleceniaRegulyTest, DueTodayFollowsTheAdministrations) {
    const int p = 89;
    const auto stale = [&](int coDni, const char* stan = "D") {
        return Wstaw({{"PACJENT", p},
                      {"TYP", "P"},
                      {"RODZAJ", "S"},
                      {"STAN", stan},
                      {"CO_DNI", coDni},
                      {"NA_KIEDY", Dzien(10)}});
    };
    const int nigdy = stale(2);
    const int wczesniej = stale(2);
    const int zaWczesnie = stale(3);
    const int dzisiaj = stale(1);
    const int bezDaty = stale(2);
    const int anulowane = stale(2, "A");
    const int jednorazowe =
        Wstaw({{"PACJENT", p}, {"TYP", "P"}, {"RODZAJ", "J"}, {"STAN", "D"}, {"NA_KIEDY", Dzien(0, 12)}});
    int wpis = 700000;
    const auto podaj = [&](int zlecenie, const QVariant& data) {
        Db().Exec("INSERT INTO Historia (KLUCZ, PACJENT, ZLECENIE, DATA) VALUES (?, ?, ?, ?)",
                  {++wpis, p, zlecenie, data});
        return wpis;
    };
    podaj(wczesniej, Dzien(-5, 8));
    podaj(wczesniej, Dzien(-2, 8));
    podaj(zaWczesnie, Dzien(-5));
    const int wczoraj = podaj(zaWczesnie, Dzien(-1, 9));
    podaj(dzisiaj, Dzien(-1, 7));
    const int rano = podaj(dzisiaj, Dzien(0, 6));
    const int niedatowany = podaj(bezDaty, QVariant());
    podaj(anulowane, Dzien(-2));
    podaj(jednorazowe, Dzien(-1));

    const auto naDzisiaj = [&] {
        TKvnOpenDataObject o;
        o.SetState(QStringLiteral("ODDZIAL"));
        o.FieldByName(QStringLiteral("Pacjent"))->SetAsInteger(p);
        o.FieldByName(QStringLiteral("RodzajZlecenGabinetu"))->SetAsInteger(6);
        o.FieldByName(QStringLiteral("WarunkiZlecenGabinetu"))->SetAsInteger(3);
        TdmZlecenia dm;
        dm.ZleceniaOtworz(o, true, QString(), QString());
        return Klucze(*dm.Zlecenia());
    };
    // The interval test straight over the entries: none of them, or the latest down the
    // descending index exactly the interval of days ago.
    const auto wgWpisow = [&] {
        FbStatement s(
            Db().Connection(),
            QStringLiteral(
                "SELECT Zl.KLUCZ FROM Zlecenia Zl WHERE Zl.PACJENT = ? AND Zl.TYP = 'P' AND Zl.Stan = 'D' "
                "AND "
                "(Zl.Rodzaj <> 'S' AND Zl.Na_kiedy >= ? AND Zl.Na_kiedy < ? OR Zl.Rodzaj = 'S' AND "
                "Zl.Na_kiedy >= ? AND (Zl.Co_dni IS NULL OR NOT EXISTS (SELECT H1.Klucz FROM Historia H1 "
                "WHERE H1.Zlecenie = Zl.Klucz) OR DATEDIFF(DAY, (SELECT FIRST 1 H2.Data FROM Historia H2 "
                "WHERE H2.Zlecenie = Zl.Klucz ORDER BY H2.Zlecenie DESC, H2.Data DESC), CURRENT_DATE) = "
                "Zl.Co_dni)) ORDER BY Zl.KLUCZ"));
        const QVariantList params = {p, Dzien(0), Dzien(1), Dzien(0)};
        for (int i = 0; i < params.size(); ++i)
            s.SetParam(i, params.at(i));
        s.Execute();
        QList<int> klucze;
        while (s.Fetch())
            klucze << s.Value(0).toInt();
        s.Close();
        return klucze;
    };
    const auto zmien = [&](const QString& sql, const QVariantList& params) {
        return [this, sql, params] { Db().Exec(sql, params); };
    };
    const QString naDzien = QStringLiteral("UPDATE Historia SET DATA = ? WHERE KLUCZ = ?");
    const struct {
        const char* krok;
        std::function<void()> zmiana;
        QList<int> oczekiwane;
    } kroki[] = {
        {"as written", [] {}, {nigdy, wczesniej, jednorazowe}},
        {"yesterday's entry moved three days back",
         zmien(naDzien, {Dzien(-3, 9), wczoraj}),
         {nigdy, wczesniej, zaWczesnie, jednorazowe}},
        {"that entry moved to the order never given",
         zmien(QStringLiteral("UPDATE Historia SET ZLECENIE = ? WHERE KLUCZ = ?"), {nigdy, wczoraj}),
         {wczesniej, jednorazowe}},
        {"that entry removed",
         zmien(QStringLiteral("DELETE FROM Historia WHERE KLUCZ = ?"), {wczoraj}),
         {nigdy, wczesniej, jednorazowe}},
        {"today's entry removed",
         zmien(QStringLiteral("DELETE FROM Historia WHERE KLUCZ = ?"), {rano}),
         {nigdy, wczesniej, dzisiaj, jednorazowe}},
        {"the undated entry dated two days back",
         zmien(naDzien, {Dzien(-2, 10), niedatowany}),
         {nigdy, wczesniej, dzisiaj, bezDaty, jednorazowe}},
        {"the cancelled order's entry moved to today",
         zmien(QStringLiteral("UPDATE Historia SET DATA = ? WHERE ZLECENIE = ?"), {Dzien(0, 7), anulowane}),
         {nigdy, wczesniej, dzisiaj, bezDaty, jednorazowe}},
    };
    for (const auto& k : kroki) {
        k.zmiana();
        EXPECT_EQ(naDzisiaj(), k.oczekiwane) << k.krok;
        EXPECT_EQ(wgWpisow(), k.oczekiwane) << k.krok;
    }
}

TEST_F(ZleceniaRegulyTest, RegistersSelectTheirOrders) {
    const int kowalski = Pacjent(QStringLiteral("Kowalski"));
    const int duzy = Pacjent(QStringLiteral("KOWALSKI"));
    const int nowak = Pacjent(QStringLiteral("Nowak"));
    const int lab = 4100;
    const QDateTime dzis = Dzien(0, 10);
    const int lab1 = Wstaw({{"PACJENT", kowalski}, {"TYP", "L"}, {"WYK_ZAKLAD", lab}, {"NA_KIEDY", dzis}});
    const int lab2 = Wstaw({{"PACJENT", duzy}, {"TYP", "L"}, {"WYK_ZAKLAD", lab}, {"NA_KIEDY", dzis}});
    Wstaw({{"PACJENT", nowak}, {"TYP", "L"}, {"WYK_ZAKLAD", lab}, {"NA_KIEDY", dzis}});
    const int dyzur = 4200;
    const int naDyzurze = Wstaw({{"PACJENT", nowak}, {"TYP", "B"}, {"DYZUR", dyzur}, {"NA_KIEDY", dzis}});
    Wstaw({{"PACJENT", -1}, {"TYP", "B"}, {"DYZUR", dyzur}, {"NA_KIEDY", dzis}, {"ZNL_NAZWISKO", "Gość"}});
    const int rezerwaG = Wstaw({{"PACJENT", nowak}, {"TYP", "G"}, {"STAN", "E"}, {"NA_KIEDY", dzis}});
    Wstaw({{"PACJENT", nowak}, {"TYP", "B"}, {"STAN", "E"}, {"NA_KIEDY", dzis}});
    Wstaw({{"PACJENT", nowak}, {"TYP", "G"}, {"STAN", "D"}, {"NA_KIEDY", dzis}});

    const struct {
        const char* stan;
        QVariantMap wartosci;
        QList<int> oczekiwane;
        bool otwarty;
    } przypadki[] = {
        {"ZLECENIALABORATORIUM", {{"Laboratorium", lab}, {"NazwiskoImie", "kow"}}, {lab1, lab2}, true},
        {"ZLECENIADYZURU", {}, {}, false},
        // A patient of the booking platform without a registered patient is never listed.
        {"ZLECENIADYZURU", {{"DyzurGrafiku", dyzur}}, {naDyzurze}, true},
        {"ZLECENIAPRZYJECIANAODDZIAL", {}, {}, false},
        {"ZLECENIAPRZYJECIANAODDZIAL",
         {{"Sql", "ZL.Dyzur = ? AND P.Nazwisko = ?"},
          {"SqlParams", QStringLiteral("%1\r\nNowak").arg(dyzur)}},
         {naDyzurze},
         true},
        {"ZLECENIAREZERWOWE",
         {{"GrupaZakladowGrafiku", "D"}, {"RezerwaOd", Dzien(-1)}, {"RezerwaDo", Dzien(1)}},
         {rezerwaG},
         true},
    };
    for (const auto& c : przypadki) {
        TKvnOpenDataObject o;
        o.SetState(QString::fromLatin1(c.stan));
        for (auto it = c.wartosci.begin(); it != c.wartosci.end(); ++it)
            o.FieldByName(it.key())->SetAsVariant(it.value());
        TdmZlecenia dm;
        dm.WykazZlecenOtworz(o);
        EXPECT_EQ(dm.WykazZlecen()->Active(), c.otwarty) << c.stan;
        EXPECT_EQ(Klucze(*dm.WykazZlecen()), c.oczekiwane) << c.stan;
    }
    // A condition a person typed cannot write, not even through a procedure that writes.
    Db().Exec("INSERT INTO KomunikacjaNFZ (KLUCZ, TYP) VALUES (-5, 'X')");
    Db().Connection().ExecuteImmediate(
        QStringLiteral("CREATE OR ALTER PROCEDURE KVN_TEST_KASUJ RETURNS (K INTEGER) AS BEGIN "
                       "DELETE FROM KomunikacjaNFZ WHERE KLUCZ = -5; K = 0; SUSPEND; END"));
    TKvnOpenDataObject o;
    o.SetState(QStringLiteral("ZLECENIAPRZYJECIANAODDZIAL"));
    o.FieldByName(QStringLiteral("Sql"))
        ->SetAsString(QStringLiteral("ZL.Klucz NOT IN (SELECT K FROM KVN_TEST_KASUJ)"));
    TdmZlecenia dm;
    EXPECT_ANY_THROW(dm.WykazZlecenOtworz(o));
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM KomunikacjaNFZ WHERE KLUCZ = -5"), 1);
}

// --- Queue numbers ----------------------------------------------------------------------------

TEST_F(ZleceniaRegulyTest, QueueNumbers) {
    const int rok = QDate::currentDate().year();
    const QDateTime data(QDate(rok, 1, 2), QTime(8, 0));
    const int zPeselem = Pacjent(QStringLiteral("Kolejkowy"));
    const int ubezpieczyciel = Pacjent(QStringLiteral("Matka"));
    const int niemowle = Pacjent(QStringLiteral("Niemowle"), QString(), Dzien(-200), ubezpieczyciel);
    const int starsze = Pacjent(QStringLiteral("Starsze"), QString(), Dzien(-400), ubezpieczyciel);
    const int zaklad = 4300;

    const auto zapisz = [&](int pacjent, const QString& typ, QVariantMap inne = {}) {
        TdmZlecenia dm;
        dm.SetKluczZlecenia(0);
        KvnDataSet& z = *dm.Zlecenia();
        Set(z, "PACJENT", pacjent);
        Set(z, "TYP", typ);
        Set(z, "STAN", QStringLiteral("D"));
        Set(z, "DATA", data);
        Set(z, "W_KOLEJCE", QStringLiteral("T"));
        Set(z, typ == u"C" ? "ZLC_ZAKLAD" : "WYK_ZAKLAD", zaklad);
        for (auto it = inne.begin(); it != inne.end(); ++it)
            z.FieldByName(it.key()).SetAsVariant(it.value());
        dm.ZleceniaZapisz();
        return dm.KluczZlecenia();
    };
    const auto numer = [&](int klucz) {
        return Db().Select("SELECT NR_KOLEJKI FROM Zlecenia WHERE KLUCZ = ?", {klucz});
    };
    const int pierwsze = zapisz(zPeselem, QStringLiteral("B"));
    EXPECT_EQ(numer(pierwsze).toInt(), 1);
    EXPECT_EQ(Db().Count("SELECT ROK FROM Zlecenia WHERE KLUCZ = ?", {pierwsze}), rok);
    EXPECT_EQ(Db().Select("SELECT PRZYPADEK FROM Zlecenia WHERE KLUCZ = ?", {pierwsze}).toString(),
              QStringLiteral("1"));
    // Another type on the same unit column continues the sequence; the hospital queue is its own.
    EXPECT_EQ(numer(zapisz(niemowle, QStringLiteral("G"))).toInt(), 2);
    EXPECT_EQ(numer(zapisz(zPeselem, QStringLiteral("C"))).toInt(), 1);
    // A date change shares the number of the order it replaces.
    EXPECT_EQ(numer(zapisz(zPeselem, QStringLiteral("B"), {{"PRZENIESIENIE", pierwsze}})).toInt(), 1);
    try {
        zapisz(starsze, QStringLiteral("B"));
        ADD_FAILURE() << "numbered";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral(
                      "Pacjenta bez podanego nr Pesel/dowodu/paszportu\n\rnie mozna zapisać do kolejki"));
    }
    // Carried out keeps its number and gets its reason; leaving the queue empties the number.
    TdmZlecenia dm;
    dm.ZleceniaOtworz(pierwsze);
    KvnDataSet& z = *dm.Zlecenia();
    z.Edit();
    Set(z, "STAN", QStringLiteral("W"));
    dm.ZleceniaZapisz();
    EXPECT_EQ(numer(pierwsze).toInt(), 1);
    EXPECT_EQ(Db().Select("SELECT PRZYCZYNA_REZYGNACJI FROM Zlecenia WHERE KLUCZ = ?", {pierwsze})
                  .toString()
                  .trimmed(),
              QStringLiteral("1"));
    z.Edit();
    Set(z, "W_KOLEJCE", QStringLiteral("N"));
    dm.ZleceniaZapisz();
    EXPECT_TRUE(numer(pierwsze).isNull());
    EXPECT_EQ(numer(zapisz(zPeselem, QStringLiteral("A"))).toInt(), 3);
    // The queue's unique index refuses a second order with a stored number.
    EXPECT_ANY_THROW(
        Wstaw({{"TYP", "B"}, {"W_KOLEJCE", "K"}, {"WYK_ZAKLAD", zaklad}, {"ROK", rok}, {"NR_KOLEJKI", 2}}));
}

// An order of a month whose waiting-list report was sent: the administrator is asked before the
// change, an ordinary user is refused.
TEST_F(ZleceniaRegulyTest, ReportedMonthsLockQueuedOrders) {
    KvnInteractionScope scope;
    const QDate miesiac = QDate::currentDate().addMonths(-1);
    Db().Exec("INSERT INTO KomunikacjaNFZ (KLUCZ, TYP, ROK, MIESIAC) VALUES (?, 'LIOCZ', ?, ?)",
              {++s_klucz, miesiac.year(), miesiac.month()});
    const int pacjent = Pacjent(QStringLiteral("Zgloszony"));
    const int klucz = Wstaw({{"PACJENT", pacjent},
                             {"TYP", "B"},
                             {"STAN", "D"},
                             {"W_KOLEJCE", "T"},
                             {"PRZYPADEK", "1"},
                             {"DATA", QDateTime(QDate(miesiac.year(), miesiac.month(), 3), QTime(9, 0))},
                             {"WYK_ZAKLAD", 4400},
                             {"NR_KOLEJKI", 1},
                             {"ROK", miesiac.year()}});
    Rejestracja rejestracja;
    TdmZlecenia dm;
    dm.objDaneWizyty = &rejestracja;
    dm.ZleceniaOtworz(klucz);
    KvnDataSet& z = *dm.Zlecenia();
    z.Edit();
    EXPECT_TRUE(dm.ZmianaKolejkiNiedopuszczalna());
    Set(z, "PRZYPADEK", QStringLiteral("2"));
    scope.Script().AnswerNext(false);
    EXPECT_THROW(dm.ZleceniaZapisz(), EKvnAbort);
    EXPECT_TRUE(scope.Script().Questions().front().contains(
        QStringLiteral("Zmiany spowodują konieczność powtórnej wysyłki")));
    scope.Script().AnswerNext(true);
    dm.ZleceniaZapisz();
    EXPECT_EQ(Db().Select("SELECT PRZYPADEK FROM Zlecenia WHERE KLUCZ = ?", {klucz}).toString(),
              QStringLiteral("2"));

    // An ordinary user.
    const TestUser user = Db().AddUser({QStringLiteral("ODDZIAL")});
    TdmDataBase zwykly;
    LoginRequest request;
    request.user = user.name;
    request.password = user.password;
    ASSERT_TRUE(Login(zwykly, Db().Address(), request).ok);
    TdmDataBase::SetGlobal(&zwykly);
    auto przywroc = qScopeGuard([this] { TdmDataBase::SetGlobal(module.get()); });
    TdmZlecenia inny;
    inny.objDaneWizyty = &rejestracja;
    inny.ZleceniaOtworz(klucz);
    inny.Zlecenia()->Edit();
    Set(*inny.Zlecenia(), "W_KOLEJCE", QStringLiteral("N"));
    try {
        inny.ZleceniaZapisz();
        ADD_FAILURE() << "changed";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("Zlecenie dotyczy wysłanych sprawozdań o kolejkach dla NFZ\n\rzmiana "
                                 "statusu zlecenia nie jest możliwa"));
    }
    inny.ZleceniaAnuluj();
    try {
        inny.ZleceniaUsun();
        ADD_FAILURE() << "deleted";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Zlecenie dotyczy wysłanych sprawozdań o kolejkach dla NFZ"));
    }
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Zlecenia WHERE KLUCZ = ?", {klucz}), 1);
}

// --- Calculated values ------------------------------------------------------------------------

TEST_F(ZleceniaRegulyTest, CalculatedValues) {
    const int klucz = Wstaw({{"PACJENT", 0},
                             {"TYP", "B"},
                             {"RODZAJ", "S"},
                             {"STAN", "D"},
                             {"CO_DNI", 3},
                             {"NA_KIEDY", Dzien(5)}});
    TdmZlecenia dm;
    dm.ZleceniaOtworz(klucz);
    KvnDataSet& z = *dm.Zlecenia();
    EXPECT_EQ(z.FieldByName(QStringLiteral("OpisPrzypadku")).AsString(), QStringLiteral(" "));
    EXPECT_EQ(Tekst(z, "P1_numer"), QStringLiteral("S") + QString::number(klucz).rightJustified(21, u'0'));
    EXPECT_TRUE(Tekst(z, "OpisZlecenia").startsWith(QStringLiteral("Do ")));
    EXPECT_TRUE(Tekst(z, "OpisZlecenia").endsWith(QStringLiteral(" co dni 3")));

    const int dwanascie = 12;
    Db().Exec("UPDATE Zlecenia SET KLUCZ = ? WHERE KLUCZ = ?", {dwanascie, klucz});
    dm.ZleceniaOtworz(dwanascie);
    EXPECT_EQ(Tekst(z, "P1_numer"), QStringLiteral("S000000000000000000012"));

    const int wczoraj =
        Wstaw({{"TYP", "B"}, {"RODZAJ", "J"}, {"STAN", "D"}, {"GOTOWOSC", "T"}, {"NA_KIEDY", Dzien(-1, 9)}});
    dm.ZleceniaOtworz(wczoraj);
    EXPECT_EQ(Tekst(z, "OpisStanu"), QStringLiteral("Nie zrealizowane"));

    // The rounding of a booking within its duty.
    const QDateTime o1047 = Dzien(0, 10, 47);
    const QDateTime od = Dzien(0, 8);
    const QDateTime doo = Dzien(0, 14);
    const struct {
        const char* zaokraglenie;
        QTime wynik;
    } zaokraglenia[] = {
        {"20", QTime(10, 40)}, {"60", QTime(10, 0)}, {"", QTime(10, 45)}, {"7", QTime(10, 47)}};
    for (const auto& c : zaokraglenia)
        EXPECT_EQ(ZaokraglijNaKiedy(o1047, QString::fromLatin1(c.zaokraglenie), od, doo, 0, 0).time(),
                  c.wynik)
            << c.zaokraglenie;
    EXPECT_EQ(ZaokraglijNaKiedy(Dzien(0, 7, 50), QStringLiteral("15"), od, doo, 0, 0), od);
    EXPECT_EQ(ZaokraglijNaKiedy(Dzien(0, 14, 5), QStringLiteral("15"), od, doo, 10, 2), Dzien(0, 13, 50));
}

// In physician mode a signed order changed after signing says so.
TEST_F(ZleceniaRegulyTest, ASignedOrderChangedLater) {
    const int pacjent = 91;
    const int pobyt = 92;
    const int klucz = Wstaw({{"PACJENT", pacjent}, {"POBYT", pobyt}, {"TYP", "F"}, {"STAN", "D"}});
    Db().Exec("INSERT INTO HistoriaXML (KLUCZ, PACJENT, POBYT, WIZYTA, STATUS_PE) VALUES (?, ?, ?, 0, 'T')",
              {klucz + 1, pacjent, pobyt});
    Db().Exec("INSERT INTO PozycjeHistoriXML (HISTORIAXML, LP, RODZAJ, TYP_DANYCH, KLUCZ_DANYCH, UTWORZONO, "
              "OSTATNIA_ZMIANA) VALUES (?, 1, 'PE', 'SZL', ?, ?, ?)",
              {klucz + 1, klucz, Dzien(-2, 10), Dzien(-1, 10)});
    TdmZlecenia dm;
    dm.Zlecenia()->KvnDataSetCustomState().WriteAsBoolean(QStringLiteral("CALCULATE"),
                                                          QStringLiteral("ZLECENIALEKARSKIE"), true);
    dm.ZleceniaOtworz(klucz);
    KvnDataSet& z = *dm.Zlecenia();
    EXPECT_TRUE(z.FieldByName(QStringLiteral("JestPodpis")).AsBoolean());
    EXPECT_TRUE(z.FieldByName(QStringLiteral("ZmianyPoPodpisie")).AsBoolean());
    EXPECT_TRUE(Tekst(z, "OpisZleceniaLekarskiego").startsWith(QStringLiteral("Podpisano ")));
    EXPECT_TRUE(Tekst(z, "OpisZleceniaLekarskiego").contains(QStringLiteral(", zmieniano : ")));
    EXPECT_EQ(Tekst(z, "OpisStanu"), QStringLiteral("BIEŻĄCE"));
}

// A clinic code of a referral brings the clinic's name; no code, no name.
TEST_F(ZleceniaRegulyTest, AReferralCodeBringsItsName) {
    program->Params.ReadFromString(
        QStringLiteral("[PoradnieSpecjalistyczne]\r\n1010=Poradnia kardiologiczna\r\n"), aplmOverWrite);
    TdmZlecenia dm;
    dm.SetKluczZlecenia(0);
    TKvnMemoRecordDataSet& memo = *dm.ZleceniaMemo();
    memo.Edit();
    memo.FieldByName(QStringLiteral("Spc_poradnia_kod")).SetAsString(QStringLiteral("1010"));
    EXPECT_EQ(memo.FieldByName(QStringLiteral("Spc_poradnia")).AsString(),
              QStringLiteral("Poradnia kardiologiczna"));
    memo.FieldByName(QStringLiteral("Spc_poradnia_kod")).SetAsString(QString());
    EXPECT_EQ(memo.FieldByName(QStringLiteral("Spc_poradnia")).AsString(), QString());
}

// A register row: the patient's current phones when the full data are asked, the booking rounded
// within its duty when asked, and only names and state on a mobile list.
TEST_F(ZleceniaRegulyTest, RegisterRowsAreDescribedByTheirFlags) {
    program->Params.ReadFromString(QStringLiteral("[PilnoscZlecenia]\r\nC=CITO\r\n"), aplmOverWrite);
    const int pacjent = Pacjent(QStringLiteral("Telefoniczny"));
    Db().Exec(
        "INSERT INTO Telefony (KLUCZ, TYPDOTYCZY, DOTYCZY, TELEFON, AKTUALNY) VALUES (?, 'C', ?, '111', 'T')",
        {++s_klucz, pacjent});
    Db().Exec(
        "INSERT INTO Telefony (KLUCZ, TYPDOTYCZY, DOTYCZY, TELEFON, AKTUALNY) VALUES (?, 'C', ?, '222', 'N')",
        {++s_klucz, pacjent});
    const int dyzur = 4500;
    Db().Exec("INSERT INTO Dyzur (KLUCZ, ZAOKRAGLENIEMINUT, DATA_OD, DATA_DO) VALUES (?, '20', ?, ?)",
              {dyzur, Dzien(0, 8), Dzien(0, 14)});
    Wstaw({{"PACJENT", pacjent},
           {"TYP", "B"},
           {"DYZUR", dyzur},
           {"PILNOSC", "C"},
           {"NA_KIEDY", Dzien(0, 10, 47)}});
    for (const bool mobile : {false, true}) {
        TdmZlecenia dm;
        TKvnClientDataSet& w = *dm.WykazZlecen();
        w.KvnDataSetCustomState().WriteAsBoolean(QStringLiteral("CALCULATE"), QStringLiteral("NA_KIEDY_ZAOK"),
                                                 true);
        w.KvnDataSetCustomState().WriteAsBoolean(QStringLiteral("PACJENT"), QStringLiteral("PELNEDANE"),
                                                 true);
        w.KvnDataSetCustomState().WriteAsBoolean(QStringLiteral("CALCULATE"), QStringLiteral("MOBILE"),
                                                 mobile);
        TKvnOpenDataObject o;
        o.SetState(QStringLiteral("ZLECENIADYZURU"));
        o.FieldByName(QStringLiteral("DyzurGrafiku"))->SetAsInteger(dyzur);
        dm.WykazZlecenOtworz(o);
        ASSERT_EQ(w.RecordCount(), 1);
        EXPECT_TRUE(Tekst(w, "NazwImie").startsWith(QStringLiteral("Telefoniczny"))) << mobile;
        EXPECT_EQ(Tekst(w, "TelefonyZWykazu"), mobile ? QString() : QStringLiteral("111"));
        EXPECT_EQ(Tekst(w, "OpisPilnosci"), mobile ? QString() : QStringLiteral("CITO"));
        const KvnField& zaok = w.FieldByName(QStringLiteral("Na_kiedy_zaok"));
        EXPECT_EQ(zaok.IsNull() ? QDateTime() : zaok.AsDateTime(), mobile ? QDateTime() : Dzien(0, 10, 40));
    }
}

} // namespace
