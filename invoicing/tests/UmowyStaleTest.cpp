#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "invoicing/dUmowyStale.h"
#include "invoicing/gUmowaZFirma.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnField.h"
#include "platform/os/KvnClock.h"
#include "testsupport/db/SessionTestBed.h"

#include <QListWidget>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableWidget>
#include <gtest/gtest.h>
#include <memory>
#include <tuple>

namespace {

constexpr int Rok = 2021;
constexpr int Rejestr = 9301;
constexpr int Firma = 9311;

QString Wyrownany(const char* numer) {
    return QString::fromLatin1(numer).rightJustified(15, u' ');
}

class UmowyStaleTest : public SysdbaSessionTest {
protected:
    void SetUp() override {
        SysdbaSessionTest::SetUp();
        program->Params.WriteAsString(QString::number(Rok) + ":ProcentyVat", "A", "23");
        for (const char* t :
             {"DELETE FROM SpecyfikacjaUmowy", "DELETE FROM PakietyUmowy", "DELETE FROM UmowyStale",
              "DELETE FROM CenyFirmowe", "DELETE FROM DefinicjeUmowStalych"})
            Db().Exec(QString::fromLatin1(t));
        Db().Exec("INSERT INTO DefinicjeUmowStalych (KLUCZ, IDENT, NAZWA) VALUES (:k, 'UM', 'Umowy')",
                  {Rejestr});
        dm = std::make_unique<TdmUmowyStale>();
    }
    void TearDown() override {
        dm.reset();
        SysdbaSessionTest::TearDown();
    }

    TKvnClientDataSet& U() { return *dm->UmowyStale(); }
    KvnField& Pole(TKvnClientDataSet& d, const char* n) { return d.FieldByName(QString::fromLatin1(n)); }

    // A new version saved through the module, the register's series numbering it when blank.
    void Nowa(int klucz, int wersja, const QDate& od, const QDate& doDnia = {}, int rejestr = Rejestr,
              const QString& numer = {}) {
        dm->UmowaAppend(klucz, wersja, Firma);
        Pole(U(), "DEFINICJA").SetAsInteger(rejestr);
        Pole(U(), "ZDNIA").SetAsDateTime(od.startOfDay());
        Pole(U(), "DATA_POCZ").SetAsDateTime(od.startOfDay());
        if (doDnia.isValid())
            Pole(U(), "DATA_KON").SetAsDateTime(doDnia.startOfDay());
        if (!numer.isEmpty())
            Pole(U(), "NR_DOKUM").SetAsString(numer);
        dm->UmowaZapisz();
    }
    QVariant Kolumna(const char* kolumna, int klucz, int wersja) {
        return Db().Select(QStringLiteral("SELECT %1 FROM UmowyStale WHERE KLUCZ = :k AND WERSJA = :w")
                               .arg(QString::fromLatin1(kolumna)),
                           {klucz, wersja});
    }

    KvnInteractionScope rozmowa;
    std::unique_ptr<TdmUmowyStale> dm;
};

// The next number of a register and year follows the highest whole number stored, whatever the
// text order of the other symbols, and stands right-aligned in the column's width.
TEST_F(UmowyStaleTest, NumbersFollowTheHighestWholeNumberOfTheRegisterAndYear) {
    struct Przypadek {
        int rejestr;
        QStringList istniejace;
        const char* nastepny;
    };
    const std::vector<Przypadek> przypadki = {
        {9401, {Wyrownany("9"), Wyrownany("10")}, "11"},
        {9402, {Wyrownany("A1")}, "1"},
        {9403, {}, "1"},
    };
    // Every contract here is the one firm's, open-ended: the overlap question is answered yes.
    for (int i = 0; i < 6; ++i)
        rozmowa.Script().AnswerNext(true);
    int klucz = 100;
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.rejestr);
        for (const QString& n : p.istniejace)
            Db().Exec(
                "INSERT INTO UmowyStale (KLUCZ, WERSJA, ROK, DEFINICJA, FIRMA, NR_DOKUM, DATA_POCZ, ZDNIA) "
                "VALUES (:k, 1, :r, :d, 1, :n, '2020-01-01', '2020-01-01')",
                {++klucz, Rok, p.rejestr, n});
        Nowa(++klucz, 1, QDate(Rok, 6, 1), {}, p.rejestr);
        EXPECT_EQ(Kolumna("NR_DOKUM", klucz, 1).toString(), Wyrownany(p.nastepny));
    }
    // A typed number is right-aligned; the same number in another contract of the register and year
    // is refused and nothing is stored.
    Nowa(500, 1, QDate(Rok, 7, 1), QDate(Rok, 7, 31), Rejestr, QStringLiteral("  7 "));
    EXPECT_EQ(Kolumna("NR_DOKUM", 500, 1).toString(), Wyrownany("7"));
    EXPECT_THROW(Nowa(501, 1, QDate(Rok, 8, 1), QDate(Rok, 8, 31), Rejestr, QStringLiteral("7")), EKvnError);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM UmowyStale WHERE KLUCZ = 501"), 0);
}

// A later version ends the one before it the day before its start and keeps the contract's
// number; deleting it opens the earlier version again.
TEST_F(UmowyStaleTest, VersionEndsThePreviousOneAndDeletingItReopensIt) {
    Nowa(10, 1, QDate(Rok, 1, 1));
    Nowa(10, 2, QDate(Rok, 3, 1), {}, Rejestr, Kolumna("NR_DOKUM", 10, 1).toString());
    EXPECT_EQ(Kolumna("DATA_KON", 10, 1).toDateTime().date(), QDate(Rok, 2, 28));
    EXPECT_EQ(Kolumna("NR_DOKUM", 10, 2).toString(), Kolumna("NR_DOKUM", 10, 1).toString());
    EXPECT_TRUE(rozmowa.Script().Questions().isEmpty())
        << "versions of one contract never overlap each other";
    dm->UmowaOtwarcie(10, 2);
    dm->UmowaUsun();
    EXPECT_TRUE(Kolumna("DATA_KON", 10, 1).isNull());
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM UmowyStale WHERE KLUCZ = 10"), 1);
}

// Another contract of the firm over the same period asks first; "Nie" stores nothing.
TEST_F(UmowyStaleTest, OverlapAnsweredNoSavesNothing) {
    Nowa(20, 1, QDate(Rok, 1, 1));
    rozmowa.Script().AnswerNext(false);
    EXPECT_THROW(Nowa(21, 1, QDate(Rok, 5, 1)), EKvnAbort);
    ASSERT_EQ(rozmowa.Script().Questions().size(), 1);
    EXPECT_TRUE(
        rozmowa.Script().Questions().front().startsWith("Okres ważności pokrywa się z inną umową dla firmy"));
    dm->UmowaAnuluj();
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM UmowyStale WHERE KLUCZ = 21"), 0);
    // A start before the other contract and an end before its start does not ask.
    rozmowa.Script().Clear();
    Nowa(22, 1, QDate(2020, 1, 1), QDate(2020, 12, 31));
    EXPECT_TRUE(rozmowa.Script().Questions().isEmpty());
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM UmowyStale WHERE KLUCZ = 22"), 1);
}

TEST_F(UmowyStaleTest, MonthSelection) {
    struct Przypadek {
        const char* miesiace;
        int miesiac;
        bool wybrana;
    };
    for (const Przypadek& p : std::vector<Przypadek>{{"03;06;09;12", 3, true},
                                                     {"03;06;09;12", 4, false},
                                                     {"", 4, true},
                                                     {";", 11, true},
                                                     {"01;11", 1, true}}) {
        SCOPED_TRACE(p.miesiace);
        EXPECT_EQ(TdmUmowyStale::FakturowanaWMiesiacu(QString::fromLatin1(p.miesiace), p.miesiac), p.wybrana);
    }
    Nowa(30, 1, QDate(Rok, 1, 1));
    dm->UmowaOtwarcie(30, 1);
    U().Edit();
    Pole(U(), "MIESIACEFAKTUR").SetAsString(QStringLiteral("03;06;09;12"));
    dm->UmowaZapisz();
    Db().Exec("INSERT INTO UmowyStale (KLUCZ, WERSJA, ROK, DEFINICJA, FIRMA, DATA_POCZ, ZDNIA) "
              "VALUES (31, 1, :r, :d, 2, '2021-01-01', '2021-01-01')",
              {Rok, Rejestr});
    dm->UmowaOtwarcie(Rejestr, Rok, 3, true, 0);
    EXPECT_EQ(U().RecordCount(), 2);
    dm->UmowaOtwarcie(Rejestr, Rok, 4, true, 0);
    ASSERT_EQ(U().RecordCount(), 1);
    EXPECT_EQ(Pole(U(), "KLUCZ").AsInteger(), 31);
    dm->UmowaOtwarcie(Rejestr, Rok, 4, false, Firma);
    ASSERT_EQ(U().RecordCount(), 1);
    EXPECT_EQ(Pole(U(), "KLUCZ").AsInteger(), 30);
}

// A component's amounts from quantity, price and rate, added to the version's totals; deleting it
// takes them off again.
TEST_F(UmowyStaleTest, ComponentAmountsMoveTheVersionTotals) {
    Nowa(40, 1, QDate(Rok, 1, 1));
    dm->UmowaOtwarcie(40, 1);
    TKvnClientDataSet& s = *dm->SpecyfikacjaUmowy();
    dm->SpecyfikacjaUmowyAppend();
    EXPECT_EQ(Pole(s, "LP").AsInteger(), 1);
    Pole(s, "TYPVAT").SetAsString(QStringLiteral("A"));
    Pole(s, "ILOSC").SetAsFloat(2);
    Pole(s, "CENA").SetAsFloat(10);
    EXPECT_DOUBLE_EQ(Pole(s, "NETTO").AsFloat(), 20.0);
    EXPECT_DOUBLE_EQ(Pole(s, "VAT").AsFloat(), 4.6);
    EXPECT_DOUBLE_EQ(Pole(s, "BRUTTO").AsFloat(), 24.6);
    Pole(s, "OPIS").SetAsString(QStringLiteral("Opieka medyczna"));
    dm->SpecyfikacjaUmowyZapisz();
    EXPECT_DOUBLE_EQ(Kolumna("NETTO", 40, 1).toDouble(), 20.0);
    EXPECT_DOUBLE_EQ(Kolumna("VAT", 40, 1).toDouble(), 4.6);
    EXPECT_DOUBLE_EQ(Kolumna("RAZEM", 40, 1).toDouble(), 24.6);
    dm->SpecyfikacjaUmowyAppend();
    EXPECT_EQ(Pole(s, "LP").AsInteger(), 2);
    dm->SpecyfikacjaUmowyAnuluj();
    s.First();
    dm->SpecyfikacjaUmowyUsun();
    EXPECT_DOUBLE_EQ(Kolumna("RAZEM", 40, 1).toDouble(), 0.0);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM SpecyfikacjaUmowy WHERE UMOWA = 40"), 0);
}

// A new version made today of one starting next week starts the day after that start, with
// the components and packages copied and the totals rebuilt.
TEST_F(UmowyStaleTest, NewVersionCopiesComponentsAndStartsAfterAFutureStart) {
    KvnClockScope zegar(QDateTime(QDate(Rok, 6, 10), QTime(9, 0)));
    Nowa(50, 1, QDate(Rok, 6, 17));
    dm->UmowaOtwarcie(50, 1);
    dm->SpecyfikacjaUmowyAppend();
    TKvnClientDataSet& s = *dm->SpecyfikacjaUmowy();
    Pole(s, "TYPVAT").SetAsString(QStringLiteral("A"));
    Pole(s, "ILOSC").SetAsFloat(2);
    Pole(s, "CENA").SetAsFloat(10);
    dm->SpecyfikacjaUmowyZapisz();
    dm->PakietyUmowyAppend();
    Pole(*dm->PakietyUmowy(), "IDENT").SetAsString(QStringLiteral("P1"));
    Pole(*dm->PakietyUmowy(), "NAZWA").SetAsString(QStringLiteral("Pakiet podstawowy"));
    dm->PakietyUmowyZapisz();

    dm->NowaWersjaUmowy();
    EXPECT_EQ(Kolumna("DATA_POCZ", 50, 2).toDateTime().date(), QDate(Rok, 6, 18));
    EXPECT_EQ(Kolumna("DATA_KON", 50, 1).toDateTime().date(), QDate(Rok, 6, 17));
    EXPECT_EQ(Kolumna("NR_DOKUM", 50, 2).toString(), Kolumna("NR_DOKUM", 50, 1).toString());
    EXPECT_DOUBLE_EQ(Kolumna("RAZEM", 50, 2).toDouble(), 24.6);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM SpecyfikacjaUmowy WHERE UMOWA = 50 AND WERSJA = 2"), 1);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM PakietyUmowy WHERE UMOWA = 50 AND WERSJA = 2"), 1);
}

// Packages: their description is required, an identifier stands once in a version, and one a
// firm price names is never deleted.
TEST_F(UmowyStaleTest, PackagesChecks) {
    Nowa(60, 1, QDate(Rok, 1, 1));
    dm->UmowaOtwarcie(60, 1);
    TKvnClientDataSet& p = *dm->PakietyUmowy();
    dm->PakietyUmowyAppend();
    Pole(p, "IDENT").SetAsString(QStringLiteral("P1"));
    try {
        dm->PakietyUmowyZapisz();
        ADD_FAILURE() << "a package without a name was saved";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Niekomletny opis pakietu"));
    }
    Pole(p, "NAZWA").SetAsString(QStringLiteral("Pakiet"));
    dm->PakietyUmowyZapisz();
    dm->PakietyUmowyAppend();
    Pole(p, "IDENT").SetAsString(QStringLiteral("P1"));
    Pole(p, "NAZWA").SetAsString(QStringLiteral("Drugi"));
    EXPECT_THROW(dm->PakietyUmowyZapisz(), EKvnError);
    p.Cancel();
    Db().Exec("INSERT INTO CenyFirmowe (UMOWA, WERSJA, PAKIETY) VALUES (60, 1, '|P0||P1|')");
    p.First();
    try {
        dm->PakietyUmowyUsun();
        ADD_FAILURE() << "a package of the price list was deleted";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Pakiet występuje w cenniku"));
    }
    Db().Exec("DELETE FROM CenyFirmowe");
    rozmowa.Script().AnswerNext(true);
    dm->PakietyUmowyUsun();
    EXPECT_EQ(rozmowa.Script().Questions(), QStringList{QStringLiteral("Czy usunąć pakiet ?")});
    EXPECT_EQ(p.RecordCount(), 0);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM PakietyUmowy WHERE UMOWA = 60"), 0);
}

// The dialog lists the firm's contracts valid on the day with the version's components and
// packages; without the components page only "Pakiety i cennik" is left.
TEST_F(UmowyStaleTest, DialogShowsTheFirmsContractOfTheDay) {
    Nowa(80, 1, QDate(Rok, 1, 1), QDate(Rok, 6, 30));
    Nowa(81, 1, QDate(Rok, 7, 1));
    dm->UmowaOtwarcie(80, 1);
    dm->SpecyfikacjaUmowyAppend();
    TKvnClientDataSet& s = *dm->SpecyfikacjaUmowy();
    Pole(s, "TYPVAT").SetAsString(QStringLiteral("A"));
    Pole(s, "ILOSC").SetAsFloat(2);
    Pole(s, "CENA").SetAsFloat(10);
    Pole(s, "OPIS").SetAsString(QStringLiteral("Badania okresowe"));
    dm->SpecyfikacjaUmowyZapisz();
    dm->PakietyUmowyAppend();
    Pole(*dm->PakietyUmowy(), "IDENT").SetAsString(QStringLiteral("P1"));
    Pole(*dm->PakietyUmowy(), "NAZWA").SetAsString(QStringLiteral("Pakiet podstawowy"));
    dm->PakietyUmowyZapisz();

    const int dzien = int(QDate(1899, 12, 30).daysTo(QDate(Rok, 3, 15)));
    for (const bool skladniki : {true, false}) {
        SCOPED_TRACE(skladniki);
        TdlgUmowaZFirma d;
        d.SetArgs({Firma, QStringLiteral("Firma testowa"), dzien, 80, 1, skladniki, true});
        d.Install();
        ASSERT_EQ(d.Umowy()->rowCount(), 1);
        EXPECT_EQ(d.Umowy()->item(0, 1)->text(), QStringLiteral("01.01.2021"));
        EXPECT_EQ(d.Strony()->isTabVisible(0), skladniki);
        EXPECT_TRUE(d.Strony()->isTabVisible(1));
        EXPECT_EQ(d.Strony()->tabText(1), QStringLiteral("Pakiety i cennik"));
        ASSERT_EQ(d.Skladniki()->rowCount(), 1);
        EXPECT_EQ(d.Skladniki()->item(0, 6)->text(), QStringLiteral("24.60"));
        ASSERT_EQ(d.Pakiety()->count(), 1);
        EXPECT_EQ(d.Pakiety()->item(0)->text(), QStringLiteral("Pakiet podstawowy"));
    }
}

// The invoice windows' look-ups of a firm's contract on a day: the newest valid contract (its
// latest version), its payment only while it is the one valid then, and the data of the newest
// contract overlapping a month.
TEST_F(UmowyStaleTest, TheFirmsContractOfADayOrAMonth) {
    // Two contracts of the firm meeting in June, and one of another firm.
    for (const auto& [klucz, firma, od, doDnia, typ, termin, dane] :
         {std::tuple{80, Firma, QDate(Rok, 1, 1), QDate(Rok, 6, 30), "P ", 14, "stara"},
          std::tuple{81, Firma, QDate(Rok, 6, 1), QDate(), "G", 7, "nowa"},
          std::tuple{82, Firma + 1, QDate(Rok + 1, 1, 1), QDate(), "K", 30, "obca"}})
        Db().Exec(
            "INSERT INTO UmowyStale (KLUCZ, WERSJA, FIRMA, DATA_POCZ, DATA_KON, TYPPLATNOSCI, TERMIN_PLAT, "
            "DANE) VALUES (:k, 1, :f, :od, :do, :t, :term, :dane)",
            {klucz, firma, od, doDnia.isValid() ? QVariant(doDnia) : QVariant(), QString::fromLatin1(typ),
             termin, QString::fromLatin1(dane)});
    struct Przypadek {
        QDate dzien;
        int umowa;            // 0: none valid
        const char* platnosc; // nullptr: not the only one valid
        int termin;
    };
    const Przypadek przypadki[] = {
        {QDate(Rok - 1, 12, 31), 0, nullptr, 0},
        {QDate(Rok, 3, 15), 80, "P", 14},
        {QDate(Rok, 6, 15), 81, nullptr, 0},
        {QDate(Rok, 7, 1), 81, "G", 7},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.dzien.toString(Qt::ISODate).toStdString());
        const auto umowa = TdmUmowyStale::UmowaNaDzien(Firma, p.dzien.startOfDay());
        EXPECT_EQ(umowa ? umowa->Klucz : 0, p.umowa);
        EXPECT_FALSE(TdmUmowyStale::UmowaNaDzien(Firma + 1, p.dzien.startOfDay()));
        const auto platnosc = TdmUmowyStale::PlatnoscJedynejUmowy(Firma, p.dzien.startOfDay());
        ASSERT_EQ(platnosc.has_value(), p.platnosc != nullptr);
        if (platnosc) {
            EXPECT_EQ(platnosc->TypPlatnosci, QString::fromLatin1(p.platnosc));
            EXPECT_EQ(platnosc->Termin, p.termin);
        }
    }
    const auto miesiac = [](int m) {
        return TdmUmowyStale::DaneUmowyWOkresie(Firma, QDate(Rok, m, 1).addMonths(1).startOfDay(),
                                                QDate(Rok, m, 1).startOfDay());
    };
    EXPECT_EQ(miesiac(3), QStringLiteral("stara"));
    EXPECT_EQ(miesiac(6), QStringLiteral("nowa"));
    EXPECT_EQ(miesiac(5), QStringLiteral("stara"));
    EXPECT_FALSE(TdmUmowyStale::DaneUmowyWOkresie(Firma, QDate(Rok, 1, 1).startOfDay(),
                                                  QDate(Rok - 1, 12, 1).startOfDay()));
}

// Two workstations on one database, embedded or served, saving new contracts of one register and
// year: the one meeting the other's unfinished numbering is refused and stores nothing, each
// committed contract has a number of its own, and a new version keeps its contract's number.
class NumeracjaUmowTest : public BackendTest {};

struct Stanowisko {
    TdmDataBase baza;
    std::unique_ptr<TdmUmowyStale> dm;

    void Otworz(SessionDatabase& database) {
        ASSERT_TRUE(LoginSysdba(baza, database).ok);
        Biezace();
        dm = std::make_unique<TdmUmowyStale>();
    }
    void Biezace() { TdmDataBase::SetGlobal(&baza); }
    void Zamknij() {
        Biezace();
        dm.reset();
    }
    void Nowa(int klucz, int firma) {
        Biezace();
        dm->UmowaAppend(klucz, 1, firma);
        TKvnClientDataSet& u = *dm->UmowyStale();
        u.FieldByName(QStringLiteral("DEFINICJA")).SetAsInteger(Rejestr);
        u.FieldByName(QStringLiteral("ZDNIA")).SetAsDateTime(QDate(Rok, 2, 1).startOfDay());
        u.FieldByName(QStringLiteral("DATA_POCZ")).SetAsDateTime(QDate(Rok, 2, 1).startOfDay());
        dm->UmowaZapisz();
    }
};

TEST_P(NumeracjaUmowTest, TwoAttachmentsNumberTwoContractsApart) {
    SessionDatabase& database = Db();
    for (const char* t : {"DELETE FROM SpecyfikacjaUmowy", "DELETE FROM PakietyUmowy",
                          "DELETE FROM UmowyStale", "DELETE FROM DefinicjeUmowStalych"})
        database.Exec(QString::fromLatin1(t));
    database.Exec("INSERT INTO DefinicjeUmowStalych (KLUCZ, IDENT, NAZWA) VALUES (:k, 'UM', 'Umowy')",
                  {Rejestr});
    TKvnProgram program;
    program.ConnectionTime = QDateTime::currentDateTime();
    KvnClockScope zegar(QDateTime(QDate(Rok, 2, 1), QTime(10, 0)));
    KvnInteractionScope rozmowa;
    Stanowisko a, b;
    const auto zamknij = qScopeGuard([&] {
        a.Zamknij();
        b.Zamknij();
        TdmDataBase::SetGlobal(nullptr);
    });
    ASSERT_NO_FATAL_FAILURE(a.Otworz(database));
    ASSERT_NO_FATAL_FAILURE(b.Otworz(database));

    a.Biezace();
    a.baza.StartTransaction();
    a.Nowa(701, 1);
    b.Biezace();
    b.baza.StartTransaction();
    EXPECT_THROW(b.Nowa(702, 2), EKvnError) << "A's number is not committed yet";
    if (b.baza.InTransaction())
        b.baza.RollbackTransaction();
    b.dm->UmowaAnuluj();
    a.Biezace();
    a.baza.CommitTransaction();

    b.Nowa(702, 2);
    const QString nrA = database.Select("SELECT NR_DOKUM FROM UmowyStale WHERE KLUCZ = 701").toString();
    const QString nrB = database.Select("SELECT NR_DOKUM FROM UmowyStale WHERE KLUCZ = 702").toString();
    EXPECT_EQ(nrA, Wyrownany("1"));
    EXPECT_EQ(nrB, Wyrownany("2"));

    a.Biezace();
    a.dm->UmowaOtwarcie(701, 1);
    a.dm->NowaWersjaUmowy();
    EXPECT_EQ(database.Select("SELECT NR_DOKUM FROM UmowyStale WHERE KLUCZ = 701 AND WERSJA = 2").toString(),
              nrA);
}

INSTANTIATE_TEST_SUITE_P(Bazy, NumeracjaUmowTest, ::testing::Values(Backend::Embedded, Backend::Server),
                         BackendName);

} // namespace
