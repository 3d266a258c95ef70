#include "accounting/dDokumentyKsiegowe.h"
#include "accounting/oAutomaty.h"
#include "accounting/tests/KsiegiTestBed.h"
#include "helpers/finfunc/RoczneDaneFinansowe.h"
#include "platform/core/KvnError.h"
#include "platform/firebird/FbStatement.h"
#include "testsupport/QtPrinters.h"
#include "testsupport/db/HeldRowWrite.h"

#include <random>

namespace {

KvnCurrency Kwota(const char* text) {
    return *KvnCurrency::Parse(QString::fromLatin1(text));
}

std::vector<KvnCurrency> Kwoty(std::initializer_list<const char*> teksty) {
    std::vector<KvnCurrency> k;
    for (const char* t : teksty)
        k.push_back(Kwota(t));
    return k;
}

TEST(RozkladKwoty, PartsAddUpToTheGroszWithTheRestOnTheFirstLargest) {
    const struct {
        const char* kwota;
        std::vector<KvnCurrency> wsp;
        std::vector<KvnCurrency> czesci;
    } cases[] = {
        {"100", Kwoty({"1", "1", "1"}), Kwoty({"33.34", "33.33", "33.33"})},
        {"-10", Kwoty({"2", "1"}), Kwoty({"-6.67", "-3.33"})},
        {"1", Kwoty({"1", "3", "3"}), Kwoty({"0.14", "0.43", "0.43"})},
        {"5", Kwoty({"0", "1", "-2"}), Kwoty({"0", "5", "0"})},
        {"0.01", Kwoty({"1", "1"}), Kwoty({"0.01", "0"})},
    };
    for (const auto& c : cases) {
        const TRozklad r = RozlozKwote(Kwota(c.kwota), c.wsp);
        EXPECT_EQ(r.Czesci, c.czesci) << c.kwota;
    }
    const TRozklad trzy = RozlozKwote(Kwota("100"), Kwoty({"1", "1", "1"}));
    EXPECT_EQ(trzy.Udzialy, Kwoty({"0.3334", "0.3333", "0.3333"}));
    EXPECT_TRUE(RozlozKwote(Kwota("100"), Kwoty({"0", "-1"})).Czesci == Kwoty({"0", "0"}))
        << "no share, no part";
}

TEST(RozkladKwoty, RandomCoefficientsAlwaysSumExactly) {
    std::mt19937 los(20260501);
    std::uniform_int_distribution<int> ile(1, 9), wsp(-2, 50000), grosze(-10000000, 10000000);
    for (int proba = 0; proba < 2000; ++proba) {
        std::vector<KvnCurrency> w(ile(los));
        bool dodatni = false;
        for (auto& x : w) {
            x = KvnCurrency::FromUnits(wsp(los));
            dodatni = dodatni || x > KvnCurrency();
        }
        const KvnCurrency kwota = KvnCurrency::FromScaled(grosze(los), 2);
        const TRozklad r = RozlozKwote(kwota, w);
        KvnCurrency suma, udzialy;
        for (size_t i = 0; i < w.size(); ++i) {
            suma += r.Czesci[i];
            udzialy += r.Udzialy[i];
            EXPECT_EQ(r.Czesci[i], r.Czesci[i].Rounded()) << "whole grosze";
            EXPECT_FALSE(kwota > KvnCurrency() && r.Czesci[i] < KvnCurrency()) << "sign kept";
            EXPECT_FALSE(kwota < KvnCurrency() && r.Czesci[i] > KvnCurrency()) << "sign kept";
        }
        if (dodatni) {
            ASSERT_EQ(suma, kwota) << proba;
            ASSERT_EQ(udzialy, KvnCurrency::FromInteger(1)) << proba;
        }
    }
}

class DekretacjaTest : public ModulKsiegTest {
protected:
    void SetUp() override {
        ModulKsiegTest::SetUp();
        // Cash payment: its line 1 posts to account 100 (a complete account) on the credit side.
        definicja = std::make_unique<TOpisDefDokksiegowego>(111, Rok, QString());
    }

    void TearDown() override {
        definicja.reset();
        ModulKsiegTest::TearDown();
    }

    TDaneDoKsiegowania& Akumulator(const char* kwota) {
        definicja->WyczyscKsiegowania(false);
        TDaneDoKsiegowania& a = definicja->DaneDoKsiegowania(*definicja->Skladniki.at(0));
        a.Operacja = QStringLiteral("Ksg");
        a.Kwota = Kwota(kwota);
        return a;
    }

    // A stored document with lines of the given definition lines, numbered from 1.
    int Dokument(std::initializer_list<int> lpDefinicji) {
        const int klucz = ++ostatni;
        Db().Exec("INSERT INTO DokumentyKsiegowe (KLUCZ, ROK, MIESIAC, TYP, DEFINICJA) VALUES (:k, :r, 5, "
                  "'P', 103)",
                  {klucz, Rok});
        int lp = 0;
        for (const int lpd : lpDefinicji)
            Db().Exec("INSERT INTO PozDokumentowKsiegowych (DOKUMENT, LP, ROK, MIESIAC, KLUCZE, WINIEN, MA, "
                      "LPDEFINICJI) VALUES (:d, :lp, :r, 5, ';000090;', 1, 0, :lpd)",
                      {klucz, ++lp, Rok, lpd});
        return klucz;
    }

    // (line number, definition line, credit) of the stored lines.
    QList<QList<QString>> Linie(int klucz) {
        QList<QList<QString>> linie;
        FbStatement s(Db().Connection(), "SELECT LP, LPDEFINICJI, CAST(MA AS VARCHAR(30)) FROM "
                                         "PozDokumentowKsiegowych WHERE DOKUMENT = :d ORDER BY LP");
        s.SetParam(0, klucz);
        s.Execute();
        while (s.Fetch())
            linie << QList<QString>{s.Value(0).toString(), s.Value(1).toString(),
                                    KvnCurrency::Parse(s.Value(2).toString().trimmed())->ToString()};
        return linie;
    }

    std::unique_ptr<TOpisDefDokksiegowego> definicja;
    static inline int ostatni = 7600;
};

TEST_F(DekretacjaTest, ClearingModesDeleteTheirLinesBeforePosting) {
    using L = QList<QString>;
    const struct {
        int czyszczenie;
        QList<L> linie;
    } cases[] = {
        {0, {{"1", "0", "0"}, {"2", "1", "0"}, {"3", "-1", "0"}, {"4", "3", "0"}, {"5", "1", "5"}}},
        {1, {{"1", "0", "0"}, {"2", "1", "5"}}},
        {2, {{"1", "1", "5"}}},
        {3, {{"1", "0", "0"}, {"3", "-1", "0"}, {"4", "1", "5"}}},
    };
    for (const auto& c : cases) {
        const int klucz = Dokument({0, 1, -1, 3});
        modul->SetKluczDokumentu(klucz);
        Akumulator("5");
        modul->Dekretuj(*definicja, c.czyszczenie, false);
        EXPECT_EQ(Linie(klucz), c.linie) << c.czyszczenie;
        EXPECT_FALSE(modul->ZapisAutomatyczny);
    }
}

// A posting run that meets another workstation's write of a balance it settles is tried again whole
// once that is committed, as a save is, and posts its line once; one that never gets the balance
// is refused in Polish and stores nothing.
TEST_F(DekretacjaTest, APostingRunMeetingABalanceAnotherWorkstationWritesTriesAgain) {
    Db().Exec(
        "INSERT INTO PozDokumentowKsiegowych (DOKUMENT, LP, ROK, MIESIAC, PODMIOT_FINANSOWY, TYPDOTYCZY, "
        "DOTYCZY, KLUCZE, SYMBOL, WINIEN, MA) VALUES (7599, 1, :r, 5, 0, 'K', :f, ';000010;000011;', "
        "'FV 77', 100, 0)",
        {Rok, FirmaTP});
    const std::unique_ptr<FbConnection> inne = Db().Database().Connect();
    const QString saldo = QStringLiteral("UPDATE Salda SET ROZLICZONE = ROZLICZONE WHERE SYMBOL = 'FV 77'");
    const auto dekretuj = [&] {
        const int klucz = Dokument({});
        modul->SetKluczDokumentu(klucz);
        TDaneDoKsiegowania& a = Akumulator("40");
        a.Klucze = QStringLiteral(";000010;000011;");
        a.TypDotyczy = QStringLiteral("K");
        a.Dotyczy = FirmaTP;
        a.Symbol = QStringLiteral("FV 77");
        modul->Dekretuj(*definicja, 0, false);
        return klucz;
    };
    int klucz = 0;
    {
        HeldRowWrite zapis(*inne, saldo);
        zapis.CommitAfter(300);
        EXPECT_NO_THROW(klucz = dekretuj());
    }
    EXPECT_EQ(Linie(klucz), (QList<QList<QString>>{{"1", "1", "40"}}));
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Pozycje_sald WHERE DOKUMENT = :d", {klucz}), 1);
    {
        HeldRowWrite zapis(*inne, saldo);
        try {
            klucz = dekretuj();
            ADD_FAILURE() << "a balance held by another workstation was written";
        } catch (const EKvnError& e) {
            EXPECT_TRUE(
                e.Message().startsWith("Rozrachunek tego dokumentu zapisuje w tej chwili inne stanowisko"))
                << e.Message().toStdString();
        }
    }
    EXPECT_TRUE(Linie(ostatni).isEmpty());
    EXPECT_FALSE(TdmDataBase::GlobalRequired().InTransaction());
}

TEST_F(DekretacjaTest, MergingAddsToTheDefinitionsLineAndAnExactReversalDeletesIt) {
    const int klucz = Dokument({});
    modul->SetKluczDokumentu(klucz);
    Akumulator("5");
    modul->Dekretuj(*definicja, 0, false);
    Akumulator("2.5");
    modul->Dekretuj(*definicja, 0, false);
    EXPECT_EQ(Linie(klucz), (QList<QList<QString>>{{"1", "1", "7.5"}}));
    Akumulator("-7.5");
    modul->Dekretuj(*definicja, 0, true);
    EXPECT_TRUE(Linie(klucz).isEmpty()) << "no zero line is left";
}

TEST_F(DekretacjaTest, ARecordWithoutItsAnalyticIsSkippedAndReported) {
    const int klucz = Dokument({});
    modul->SetKluczDokumentu(klucz);
    TDaneDoKsiegowania& a = Akumulator("0");
    a.PozycjaKsiegowania(QStringLiteral("K"), 0, QStringLiteral(";000030;000031;"), 0, 0, 0,
                         KvnCurrency::FromInteger(1), Kwota("7"), {}, {}, {}, {}, {}, QStringLiteral("M"));
    a.PozycjaKsiegowania({}, 0, QStringLiteral(";000090;"), 0, 0, 0, KvnCurrency::FromInteger(1), Kwota("3"),
                         {}, {}, {}, {}, {}, QStringLiteral("M"));
    QStringList komunikaty;
    modul->Dekretuj(*definicja, 2, false, [&](const QString& t) { komunikaty << t; });
    EXPECT_EQ(Linie(klucz), (QList<QList<QString>>{{"1", "1", "3"}}));
    ASSERT_EQ(modul->Pominiete().size(), 1u);
    const TPominietaPozycja& p = modul->Pominiete().front();
    EXPECT_EQ(p.LpDefinicji, 1);
    EXPECT_EQ(p.TypDotyczy, QStringLiteral("K"));
    EXPECT_EQ(p.Kwota, Kwota("7"));
    EXPECT_TRUE(
        komunikaty.contains(QStringLiteral("Nie znaleziono konta: pozycja definicji 1, analityka K 0, "
                                           "kwota 7")))
        << komunikaty.join(u'|').toStdString();
}

TEST_F(DekretacjaTest, ALoopOfUnitsStopsTheRunAndLeavesNothing) {
    Db().Exec("INSERT INTO Zaklady (KLUCZ, NAZWA, NADRZEDNY) VALUES (9101, 'Oddział', 9102)");
    Db().Exec("INSERT INTO Zaklady (KLUCZ, NAZWA, NADRZEDNY) VALUES (9102, 'Pion', 9101)");
    modul->SetKluczDokumentu(0);
    const int klucz = modul->KluczDokumentu();
    TDaneDoKsiegowania& a = Akumulator("0");
    a.Szablon = QStringLiteral("201-??");
    a.PozycjaKsiegowania(QStringLiteral("M"), 9101, KvnCurrency::FromInteger(1), Kwota("4"), {}, {}, {}, {},
                         {}, QStringLiteral("W"));
    try {
        modul->Dekretuj(*definicja, 2, true);
        FAIL() << "a loop of units was climbed for ever";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral(
                      "Zapętlona struktura jednostki organizacyjnej\n\rNie można zadekretować dokumentu"));
    }
    EXPECT_FALSE(modul->ZapisAutomatyczny);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM DokumentyKsiegowe WHERE KLUCZ = :k", {klucz}), 0);
    EXPECT_TRUE(Linie(klucz).isEmpty());
}

} // namespace

namespace {

class NumeracjaTest : public ModulKsiegTest {
protected:
    void SetUp() override {
        ModulKsiegTest::SetUp();
        Db().Exec("DELETE FROM DokumentyKsiegowe WHERE TYP = 'P'");
    }

    void Zapisany(int miesiac, const QString& numer, const char* korekta = "N") {
        Db().Exec("INSERT INTO DokumentyKsiegowe (KLUCZ, ROK, MIESIAC, TYP, TYP_DOKUM, DEFINICJA, NR_DOKUM, "
                  "VATKOREKTA) VALUES (:k, :r, :m, 'P', 'PK', 103, :n, :kor)",
                  {++ostatni, Rok, miesiac, numer, korekta});
    }

    // The number a new document of the month gets, as stored.
    QString Nastepny(int miesiac, const char* korekta = "N") {
        modul->SetMiesiac(miesiac);
        modul->SetKluczDokumentu(0);
        TKvnClientDataSet& h = *modul->DokumentyKsiegowe();
        h.FieldByName("MIESIAC").SetAsInteger(miesiac);
        h.FieldByName("VATKOREKTA").SetAsString(QString::fromLatin1(korekta));
        modul->PobierzNumerDokumentu();
        return h.FieldByName("NR_DOKUM").AsString();
    }

    static QString Do15(const char* numer) { return QString::fromLatin1(numer).rightJustified(15, u' '); }

    static inline int ostatni = 7900;
};

TEST_F(NumeracjaTest, TheNextNumberFollowsTheHighestStoredNumberOfTheRegisterAndPeriod) {
    Zapisany(1, Do15("9"));
    Zapisany(1, Do15("10"));
    Zapisany(1, QStringLiteral("ZZ/9"));
    EXPECT_EQ(Nastepny(1), Do15("11")) << "right-aligned to 15, typed symbols passed over";
    Zapisany(2, QStringLiteral("A/1"));
    EXPECT_EQ(Nastepny(2), Do15("1"));
    EXPECT_EQ(Nastepny(2), Do15("2")) << "the counter moves on though the first was never stored";

    Zapisany(3, Do15("40"));
    modul->OpisDefDokksiegowego()->NumeracjaRoczna = true;
    EXPECT_EQ(Nastepny(4), Do15("41")) << "a yearly register goes on across months";
    modul->OpisDefDokksiegowego()->NumeracjaRoczna = false;
    EXPECT_EQ(Nastepny(4), Do15("1"));

    modul->OpisDefDokksiegowego()->KorektyNumeracja = QStringLiteral("T");
    Zapisany(5, Do15("7"));
    EXPECT_EQ(Nastepny(5, "T"), Do15("1")) << "corrections have a series of their own";
    EXPECT_EQ(Nastepny(5), Do15("8"));
}

TEST_F(NumeracjaTest, ATypedNumberRaisesTheCounter) {
    modul->SetMiesiac(6);
    modul->SetKluczDokumentu(0);
    TKvnClientDataSet& h = *modul->DokumentyKsiegowe();
    h.FieldByName("MIESIAC").SetAsInteger(6);
    h.FieldByName("NR_DOKUM").SetAsString(QStringLiteral(" 25"));
    modul->ZarejestrujNumerDokumentu();
    EXPECT_EQ(h.FieldByName("NR_DOKUM").AsString(), Do15("25"));
    EXPECT_EQ(Nastepny(6), Do15("26"));
}

} // namespace

namespace {

TEST_F(NumeracjaTest, OneNumberTwiceInASeriesIsRefusedAndNothingIsStored) {
    const auto zapisz = [&](const char* numer, const char* typ) {
        modul->SetMiesiac(7);
        modul->SetKluczDokumentu(0);
        TKvnClientDataSet& h = *modul->DokumentyKsiegowe();
        h.FieldByName("MIESIAC").SetAsInteger(7);
        h.FieldByName("TYP").SetAsString(QString::fromLatin1(typ));
        h.FieldByName("NR_DOKUM").SetAsString(QString::fromLatin1(numer));
        modul->DokumentyZapisz();
        return modul->KluczDokumentu();
    };
    zapisz("7", "P");
    try {
        const int klucz = zapisz(" 7", "P");
        ADD_FAILURE() << "the number was stored twice";
        (void)klucz;
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Istnieje już podany numer dokumentu"));
    }
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM DokumentyKsiegowe WHERE MIESIAC = 7 AND TRIM(NR_DOKUM) = '7'"),
              1);
    // Type "T" and documents without a number are never checked.
    EXPECT_NO_THROW(zapisz("7", "T"));
    EXPECT_NO_THROW(zapisz("7", "T"));
    EXPECT_NO_THROW(zapisz("", "P"));
    EXPECT_NO_THROW(zapisz("", "P"));
}

} // namespace

namespace {

TEST_F(DekretacjaTest, ACorrectionTakesTheSymbolOfTheFirstDocumentOfItsChainAndALoopEnds) {
    const int pierwszy = Dokument({});
    const int drugi = Dokument({});
    const int trzeci = Dokument({});
    const char* sql = "UPDATE DokumentyKsiegowe SET VATKOREKTA = :kor, VATORYGKLUCZ = :k, VATORYGSYMBOL = :s "
                      "WHERE KLUCZ = :d";
    Db().Exec(sql, {"N", 0, "", pierwszy});
    Db().Exec(sql, {"T", pierwszy, "FV/1", drugi});
    Db().Exec(sql, {"T", drugi, "FV/1/K1", trzeci});
    modul->SetKluczDokumentu(trzeci);
    EXPECT_EQ(modul->SymbolDekretacji(), QStringLiteral("FV/1"));

    // Two corrections naming each other: the walk stops at the first repeat.
    Db().Exec(sql, {"T", trzeci, "K3", drugi});
    modul->SetKluczDokumentu(trzeci);
    EXPECT_EQ(modul->SymbolDekretacji(), QStringLiteral("K3"));
}

} // namespace

namespace {

TEST_F(DekretacjaTest, ASpreadWritesOneLinePerRecordThatAddUpToTheAccumulator) {
    const int klucz = Dokument({});
    modul->SetKluczDokumentu(klucz);
    TDaneDoKsiegowania& a = Akumulator("100");
    a.Operacja = QStringLiteral("KEM");
    for (const char* konto : {";000010;000011;", ";000010;000012;", ";000020;000021;"})
        a.PozycjaKsiegowania({}, 0, QString::fromLatin1(konto), 0, 0, 0, KvnCurrency::FromInteger(1), {}, {},
                             {}, {}, {}, {}, QStringLiteral("M"));
    modul->Dekretuj(*definicja, 2, false);
    EXPECT_EQ(Linie(klucz),
              (QList<QList<QString>>{{"1", "1", "33.34"}, {"2", "1", "33.33"}, {"3", "1", "33.33"}}));
    FbStatement s(Db().Connection(),
                  "SELECT CAST(MA AS VARCHAR(30)) FROM DokumentyKsiegowe WHERE KLUCZ = :k");
    s.SetParam(0, klucz);
    s.Execute();
    ASSERT_TRUE(s.Fetch());
    EXPECT_EQ(KvnCurrency::Parse(s.Value(0).toString().trimmed()), Kwota("100"))
        << "the header follows its lines";
}

} // namespace
