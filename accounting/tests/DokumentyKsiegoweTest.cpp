#include "accounting/dDokumentyKsiegowe.h"
#include "accounting/dRejestryVAT.h"
#include "accounting/oAutomaty.h"
#include "accounting/tests/KsiegiTestBed.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnInteraction.h"
#include "helpers/finfunc/RoczneDaneFinansowe.h"
#include "platform/core/KvnError.h"
#include "platform/firebird/FbStatement.h"
#include "platform/os/KvnClock.h"
#include "testsupport/QtPrinters.h"

namespace {

using DokumentyKsiegoweTest = KsiegiTest;

KvnCurrency Kwota(const char* text) {
    return *KvnCurrency::Parse(QString::fromLatin1(text));
}

TEST_F(DokumentyKsiegoweTest, ANewDocumentTakesAKeyOfItsOwnAndTheDefinitionsPresets) {
    TRoczneDaneFinansowe dane(0, Rok);
    TdmDokumentyKsiegowe dm;
    dm.SetRoczneDaneFinansowe(&dane);
    dm.SetMiesiac(3);
    dm.SetDefinicjaDokKsiegowego(101);
    ASSERT_NE(dm.OpisDefDokksiegowego(), nullptr);
    dm.SetKluczDokumentu(0);
    const int pierwszy = dm.KluczDokumentu();
    TKvnClientDataSet& d = *dm.DokumentyKsiegowe();
    EXPECT_EQ(Liczba(d, "KLUCZ"), pierwszy);
    EXPECT_EQ(Tekst(d, "TYP"), "F");
    EXPECT_EQ(Tekst(d, "VATTYP"), "N");
    EXPECT_EQ(Tekst(d, "TYP_TER_PLAT"), "W");
    EXPECT_EQ(Liczba(d, "VATMIESIAC"), 3);
    dm.SetKluczDokumentu(0);
    EXPECT_GT(pierwszy, 0);
    EXPECT_NE(dm.KluczDokumentu(), pierwszy);
}

TEST_F(DokumentyKsiegoweTest, DefaultDatesFallWithinTheRegistersMonth) {
    KvnClockScope zegar(QDateTime(QDate(Rok, 6, 17), QTime(9, 30)));
    TRoczneDaneFinansowe dane(0, Rok);
    TdmDokumentyKsiegowe dm;
    dm.SetRoczneDaneFinansowe(&dane);
    const struct {
        int miesiac;
        QDate data;
    } cases[] = {{3, QDate(Rok, 3, 31)}, {9, QDate(Rok, 9, 1)},   {6, QDate(Rok, 6, 17)},
                 {0, QDate(Rok, 1, 31)}, {13, QDate(Rok, 12, 1)}, {2, QDate(Rok, 2, 28)}};
    for (const auto& c : cases) {
        dm.SetMiesiac(c.miesiac);
        EXPECT_EQ(dm.Data_rej().date(), c.data) << c.miesiac;
        EXPECT_EQ(dm.Data_plat(), dm.Data_rej()) << c.miesiac;
    }
}

TEST_F(DokumentyKsiegoweTest, PostingLinesStayWhileAnInterestNoteChargedTheDocument) {
    TRoczneDaneFinansowe dane(0, Rok);
    TdmDokumentyKsiegowe dm;
    dm.SetRoczneDaneFinansowe(&dane);
    dm.SetDefinicjaDokKsiegowego(103);
    const auto pozycja =
        "INSERT INTO Pozycje_sald (KLUCZ, SALDO, DOKUMENT, ROK, MIESIAC) VALUES (:k, :s, :d, :r, 0)";
    const auto nota = "INSERT INTO Pozycje_not_odsetkowych (SALDO, NOTA, MAX_DOK) VALUES (:s, :n, :m)";
    Db().Exec(
        "INSERT INTO DokumentyKsiegowe (KLUCZ, ROK, MIESIAC, TYP, DEFINICJA) VALUES (7001, :r, 5, 'P', 103)",
        {Rok});
    Db().Exec(pozycja, {9001, 501, 7001, Rok});
    Db().Exec(nota, {501, 44, 7001});
    dm.SetKluczDokumentu(7001);
    try {
        dm.PrzedUsunieciemPK(true);
        FAIL() << "an interest note did not stop the deletion";
    } catch (const EKvnError& e) {
        EXPECT_TRUE(
            e.Message().startsWith("Dla pozycji rozrachunkowych dokumentu utworzono notę odsetkową\n\r\n\r"
                                   "(UWAGA"))
            << e.Message().toStdString();
    }
    // A note made before the document reached it does not count.
    Db().Exec("UPDATE Pozycje_not_odsetkowych SET MAX_DOK = 7000 WHERE SALDO = 501");
    EXPECT_NO_THROW(dm.PrzedUsunieciemPK(false));

    // An opening balance takes its items not yet on a note with it, and keeps the charged ones.
    Db().Exec(
        "INSERT INTO DokumentyKsiegowe (KLUCZ, ROK, MIESIAC, TYP, DEFINICJA) VALUES (7002, :r, 0, 'P', 103)",
        {Rok});
    Db().Exec(pozycja, {9002, 502, 7002, Rok});
    Db().Exec(nota, {502, 0, 100});
    Db().Exec(nota, {502, 45, 100});
    dm.SetKluczDokumentu(7002);
    dm.PrzedUsunieciemPK(false);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Pozycje_not_odsetkowych WHERE SALDO = 502 AND NOTA = 0"), 0);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Pozycje_not_odsetkowych WHERE SALDO = 502"), 1);
}

TEST_F(DokumentyKsiegoweTest, TwoLinesOfOneNumberCannotBothBeStored) {
    const auto linia =
        "INSERT INTO PozDokumentowKsiegowych (DOKUMENT, LP, KLUCZE, WINIEN, MA) VALUES (7100, 1, "
        "';000090;', 10.005, 0)";
    Db().Exec(linia);
    EXPECT_ANY_THROW(Db().Exec(linia));
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM PozDokumentowKsiegowych WHERE DOKUMENT = 7100 AND KLUCZ > 0"),
              1);
    EXPECT_EQ(
        Db().Select("SELECT CAST(WINIEN AS VARCHAR(30)) FROM PozDokumentowKsiegowych WHERE DOKUMENT = 7100")
            .toString(),
        "10.0050")
        << "amounts are exact to four places";
}

} // namespace

namespace {

class PozycjeDokumentuTest : public ModulKsiegTest {
protected:
    // A stored document of 15 May numbered by its key, with lines of (definition line, fixed
    // asset) by line number.
    int Dokument(std::initializer_list<std::pair<int, int>> linie) {
        const int klucz = ++ostatni;
        Db().Exec(
            "INSERT INTO DokumentyKsiegowe (KLUCZ, ROK, MIESIAC, TYP, DEFINICJA, NR_DOKUM, DATA_REJ, "
            "DATA_WYST, DATA_SPRZ, DATA_OTRZ, DATA_PLAT) VALUES (:k, :r, 5, 'P', 103, :n, :d1, :d2, :d3, "
            ":d4, :d5)",
            {klucz, Rok, QString::number(klucz).rightJustified(15, u' '), Maj15(), Maj15(), Maj15(), Maj15(),
             Maj15()});
        int lp = 0;
        for (const auto& [lpDefinicji, srodek] : linie)
            Db().Exec("INSERT INTO PozDokumentowKsiegowych (DOKUMENT, LP, ROK, MIESIAC, KLUCZE, WINIEN, MA, "
                      "LPDEFINICJI, SRODEK) VALUES (:d, :lp, :r, 5, ';000090;', 1, 0, :lpd, :s)",
                      {klucz, ++lp, Rok, lpDefinicji, srodek});
        return klucz;
    }

    QList<int> Pozostale(int klucz) {
        QList<int> lp;
        FbStatement s(Db().Connection(),
                      "SELECT LP FROM PozDokumentowKsiegowych WHERE DOKUMENT = :d ORDER BY LP");
        s.SetParam(0, klucz);
        s.Execute();
        while (s.Fetch())
            lp << s.Value(0).toInt();
        return lp;
    }

    static QDateTime Maj15() { return QDate(Rok, 5, 15).startOfDay(); }

    static inline int ostatni = 7200;
};

TEST_F(PozycjeDokumentuTest, LinesGoByWhoMadeThemAndByFixedAsset) {
    const struct {
        bool automat;
        int srodek;
        QList<int> zostaja;
    } cases[] = {{true, 0, {1, 3, 5}}, {false, 7, {1, 2, 4, 5}}, {false, 0, {2, 4}}, {true, 7, {1, 2, 3, 5}}};
    for (const auto& c : cases) {
        const int klucz = Dokument({{0, 0}, {1, 0}, {0, 7}, {2, 7}, {0, 8}});
        modul->SetKluczDokumentu(klucz);
        modul->PKUsunPozycje(c.automat, c.srodek);
        EXPECT_EQ(Pozostale(klucz), c.zostaja) << c.automat << " " << c.srodek;
        EXPECT_FALSE(Edytowany(*modul->DokumentyKsiegowe()));
    }
}

TEST_F(PozycjeDokumentuTest, DeletingInTheDatabaseBindsTheCallersCondition) {
    const int klucz = Dokument({{0, 0}, {1, 0}, {0, 7}});
    modul->SetKluczDokumentu(klucz);
    modul->PKUsun(false, QStringLiteral("PK.LPDEFINICJI = :lpdef"), {0});
    EXPECT_EQ(Pozostale(klucz), QList<int>{2});
    EXPECT_EQ(modul->PozDokumentowKsiegowych()->RecordCount(), 1) << "the lines are open again";
    modul->PKUsun(true);
    EXPECT_TRUE(Pozostale(klucz).isEmpty());

    // Without lines nothing is asked, not even about interest notes.
    const int pusty = Dokument({});
    Db().Exec("INSERT INTO Pozycje_sald (KLUCZ, SALDO, DOKUMENT, ROK, MIESIAC) VALUES (9301, 601, :d, :r, 5)",
              {pusty, Rok});
    Db().Exec("INSERT INTO Pozycje_not_odsetkowych (SALDO, NOTA, MAX_DOK) VALUES (601, 3, :d)", {pusty});
    modul->SetKluczDokumentu(pusty);
    EXPECT_NO_THROW(modul->PKUsun(false));
}

TEST_F(PozycjeDokumentuTest, TheHeaderFollowsItsLinesLessOffBalanceAccounts) {
    modul->SetKluczDokumentu(0);
    modul->DokumentyZapisz();
    const int klucz = modul->KluczDokumentu();
    TKvnClientDataSet& p = *modul->PozDokumentowKsiegowych();
    // The line's own events carry each change into the header.
    const auto zapisz = [&](int tryb, KvnCurrency, KvnCurrency, KvnCurrency w, KvnCurrency m) {
        if (tryb < 0)
            p.Delete();
        else {
            p.FieldByName("WINIEN").SetAsCurrency(w);
            p.FieldByName("MA").SetAsCurrency(m);
            p.Post();
        }
        p.ApplyUpdates(0);
    };
    const auto dodaj = [&](int lp, const char* klucze, const char* w, const char* m) {
        p.Append();
        p.FieldByName("DOKUMENT").SetAsInteger(klucz);
        p.FieldByName("KLUCZ").SetAsInteger(klucz * 10 + lp);
        p.FieldByName("LP").SetAsInteger(lp);
        p.FieldByName("KLUCZE").SetAsString(klucze);
        zapisz(1, {}, {}, Kwota(w), Kwota(m));
    };
    const auto idz = [&](int lp) {
        for (p.First(); !p.Eof() && Liczba(p, "LP") != lp;)
            p.Next();
    };
    dodaj(1, ";000090;", "100.005", "0");
    dodaj(2, ";000010;000011;", "0", "60");
    dodaj(3, ";000080;", "500", "0");
    dodaj(4, ";000020;000021;", "0", "40.01");
    idz(2);
    const KvnCurrency staryMa = p.FieldByName("MA").AsCurrency();
    p.Edit();
    zapisz(0, {}, staryMa, {}, Kwota("59.99"));
    idz(3);
    zapisz(-1, Kwota("500"), {}, {}, {});
    idz(4);
    zapisz(-1, {}, Kwota("40.01"), {}, {});

    const QString suma =
        "SELECT CAST(SUM(P.%1) AS NUMERIC(18,2)) FROM PozDokumentowKsiegowych P WHERE P.DOKUMENT = :d "
        "AND NOT EXISTS (SELECT 1 FROM SkladnikiKont S WHERE S.ROK = :r AND S.BILANS = 'Z' AND "
        "P.KLUCZE STARTING WITH ';' || LPAD(S.KLUCZ, 6, '0') || ';')";
    const auto naglowek = [&](const char* kolumna) {
        return Db().Select(
            QStringLiteral("SELECT CAST(%1 AS NUMERIC(18,2)) FROM DokumentyKsiegowe WHERE KLUCZ = :d")
                .arg(kolumna),
            {klucz});
    };
    EXPECT_EQ(naglowek("WINIEN"), Db().Select(suma.arg("WINIEN"), {klucz, Rok}));
    EXPECT_EQ(naglowek("MA"), Db().Select(suma.arg("MA"), {klucz, Rok}));
    EXPECT_DOUBLE_EQ(naglowek("MA").toDouble(), 59.99);

    // A line of another document is refused before anything changes.
    p.Append();
    p.FieldByName("DOKUMENT").SetAsInteger(klucz + 1);
    try {
        modul->DoSumNaglowka(1, {}, {}, Kwota("1"), {}, "A");
        FAIL() << "a line of another document reached the header";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), "Błąd systemu - niezgodność pozycji dokumentu z nagłówkiem");
    }
    p.Cancel();
    EXPECT_DOUBLE_EQ(naglowek("WINIEN").toDouble(), 100.01);
}

} // namespace

namespace {

TEST_F(PozycjeDokumentuTest, ALineIsCheckedAndNormalisedBeforeItIsStored) {
    modul->SetKluczDokumentu(0);
    modul->DokumentyZapisz();
    TKvnClientDataSet& p = *modul->PozDokumentowKsiegowych();
    const struct {
        const char* klucze;
        int miesiac;
        bool posting;
        const char* waluta;
        const char* wltWinien;
        const char* winien;
        const char* ma;
        const char* blad;
    } cases[] = {
        {";000090;", 5, false, "", "0", "10", "0",
         "Konto kasy/banku księgowane jest automatycznie\n\rw raporcie kasowym / wyciągu bankowym"},
        {";000090;", 5, true, "", "0", "10", "0", ""},
        {";000090;", 0, false, "", "0", "10", "0", ""},
        {";000090;", 13, false, "", "0", "10", "0", ""},
        {";000020;000021;", 5, false, "EUR", "10", "0", "43",
         "Niezgodność księgowań walutowych ze złotówkowymi"},
        {";000020;000021;", 5, false, "", "10", "43", "0", "Brak rodzaju waluty"},
        {";000020;000021;", 5, false, "", "0", "0", "0.004", "Brak kwoty dekretacji (konto : 202-01)"},
        {"", 5, false, "", "0", "1", "0", "Brak konta księgowego"},
        {";000555;", 5, false, "", "0", "1", "0", "Błędna struktura kluczy konta : ;000555;"},
    };
    for (const auto& c : cases) {
        modul->ZapisAutomatyczny = c.posting;
        modul->NowaPozDok(false);
        p.FieldByName("KLUCZE").SetAsString(c.klucze);
        p.FieldByName("MIESIAC").SetAsInteger(c.miesiac);
        p.FieldByName("WLT_KRAJ").SetAsString(c.waluta);
        p.FieldByName("WINIEN").SetAsCurrency(Kwota(c.winien));
        p.FieldByName("MA").SetAsCurrency(Kwota(c.ma));
        p.FieldByName("WLT_WINIEN").SetAsCurrency(Kwota(c.wltWinien));
        p.FieldByName("SYMBOL").SetAsString(" fv 1'2 ");
        try {
            p.Post();
            EXPECT_EQ(QString(), QString::fromUtf8(c.blad)) << c.klucze << " " << c.miesiac;
            EXPECT_EQ(Tekst(p, "SYMBOL"), "FV 1 2");
            p.Delete();
        } catch (const EKvnError& e) {
            EXPECT_TRUE(e.Message().startsWith(QString::fromUtf8(c.blad)) && c.blad[0])
                << e.Message().toStdString() << " / " << c.klucze << " " << c.miesiac;
            EXPECT_TRUE(Edytowany(p));
            p.Cancel();
        }
    }
    modul->ZapisAutomatyczny = false;
    p.ApplyUpdates(0);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM PozDokumentowKsiegowych WHERE DOKUMENT = :d",
                         {modul->KluczDokumentu()}),
              0);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM DokumentyKsiegowe WHERE KLUCZ = :d AND WINIEN = 0 AND MA = 0",
                         {modul->KluczDokumentu()}),
              1);
}

TEST_F(PozycjeDokumentuTest, ANewLineBalancesTheHeadersSides) {
    const int klucz = Dokument({{0, 0}, {0, 0}});
    Db().Exec("UPDATE DokumentyKsiegowe SET WINIEN = 100, MA = 60 WHERE KLUCZ = :k", {klucz});
    modul->SetKluczDokumentu(klucz);
    EXPECT_EQ(modul->LpPozycji(), 2);
    modul->NowaPozDok(true);
    TKvnClientDataSet& p = *modul->PozDokumentowKsiegowych();
    EXPECT_EQ(Liczba(p, "LP"), 3);
    EXPECT_EQ(p.FieldByName("MA").AsCurrency(), Kwota("40"));
    EXPECT_EQ(p.FieldByName("WINIEN").AsCurrency(), KvnCurrency());
    // A debit typed clears the credit.
    p.FieldByName("WINIEN").SetAsCurrency(Kwota("100"));
    EXPECT_EQ(p.FieldByName("MA").AsCurrency(), KvnCurrency());
    p.Cancel();
}

} // namespace

namespace {

TEST_F(PozycjeDokumentuTest, ADocumentSymbolOfAPartyKeepsOneCurrency) {
    Db().Exec("INSERT INTO PozDokumentowKsiegowych (DOKUMENT, LP, ROK, MIESIAC, KLUCZE, TYPDOTYCZY, DOTYCZY, "
              "SYMBOL, "
              "WINIEN, MA) VALUES (7399, 1, :r, 5, ';000030;000031;', 'K', :f, 'FV 1 2', 50, 0)",
              {Rok, FirmaTP});
    modul->SetKluczDokumentu(0);
    modul->DokumentyZapisz();
    TKvnClientDataSet& p = *modul->PozDokumentowKsiegowych();
    const auto linia = [&](const char* symbol, const char* waluta) {
        modul->NowaPozDok(false);
        p.FieldByName("KLUCZE").SetAsString(";000030;000031;");
        p.FieldByName("TYPDOTYCZY").SetAsString("K");
        p.FieldByName("DOTYCZY").SetAsInteger(FirmaTP);
        p.FieldByName("MA").SetAsCurrency(Kwota("43"));
        p.FieldByName("WLT_KRAJ").SetAsString(waluta);
        if (waluta[0])
            p.FieldByName("WLT_MA").SetAsCurrency(Kwota("10"));
        p.FieldByName("SYMBOL").SetAsString(QString::fromUtf8(symbol));
    };
    // The typed form with an apostrophe finds the stored one: it is looked up as it is stored.
    linia("fv 1'2", "EUR");
    try {
        p.Post();
        FAIL() << "a symbol of złoty lines was taken for a currency";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), "Podany symbol dowodu występuje już dla innej waluty");
    }
    p.Cancel();
    linia("", "EUR");
    EXPECT_THROW(p.Post(), EKvnError) << "a currency needs a symbol";
    p.Cancel();
    linia("FV 2'); DELETE FROM PozDok; --", "EUR");
    p.Post();
    p.ApplyUpdates(0);
    EXPECT_EQ(Tekst(p, "SYMBOL"), "FV 2 ); DELETE FROM POZDOK; --");
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM PozDokumentowKsiegowych WHERE DOKUMENT = 7399"), 1);
}

} // namespace

namespace {

KvnCurrency KwotaSql(SessionDatabase& db, const char* sql, int klucz) {
    return *KvnCurrency::Parse(db.Select(sql, {klucz}).toString());
}

TEST_F(PozycjeDokumentuTest, ADocumentIsSavedWholeOrNotAtAll) {
    modul->SetKluczDokumentu(0);
    const int klucz = modul->KluczDokumentu();
    TKvnClientDataSet& p = *modul->PozDokumentowKsiegowych();
    const auto linia = [&](int lp, const char* winien, const char* ma) {
        modul->NowaPozDok(false, lp);
        p.FieldByName("KLUCZE").SetAsString(";000010;000011;");
        p.FieldByName("WINIEN").SetAsCurrency(Kwota(winien));
        p.FieldByName("MA").SetAsCurrency(Kwota(ma));
        p.Post();
    };
    linia(1, "10", "0");
    linia(1, "0", "10");
    try {
        modul->ZapiszDokumentIPozycje();
        FAIL() << "two lines of one number were stored";
    } catch (const EKvnError& e) {
        EXPECT_TRUE(e.Message().startsWith("Pozycja o tym numerze (Lp) już istnieje w dokumencie"))
            << e.Message().toStdString();
    }
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM DokumentyKsiegowe WHERE KLUCZ = :k", {klucz}), 0);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM PozDokumentowKsiegowych WHERE DOKUMENT = :k", {klucz}), 0);

    // Nothing typed is lost: the line renumbered, the same document is stored with both lines.
    p.Last();
    p.Edit();
    p.FieldByName("LP").SetAsInteger(2);
    p.Post();
    modul->ZapiszDokumentIPozycje();
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM PozDokumentowKsiegowych WHERE DOKUMENT = :k", {klucz}), 2);
    EXPECT_EQ(
        KwotaSql(Db(), "SELECT CAST(WINIEN AS VARCHAR(30)) FROM DokumentyKsiegowe WHERE KLUCZ = :k", klucz),
        KwotaSql(Db(),
                 "SELECT CAST(SUM(WINIEN) AS VARCHAR(30)) FROM PozDokumentowKsiegowych WHERE DOKUMENT = :k",
                 klucz));
}

// Lines entered one after another before the document is saved are numbered on from each other
// and from the stored lines, and the document is stored with all of them.
TEST_F(PozycjeDokumentuTest, LinesEnteredBeforeSavingTakeNumbersOfTheirOwn) {
    const int klucz = Dokument({{0, 0}, {0, 0}});
    modul->SetKluczDokumentu(klucz);
    TKvnClientDataSet& p = *modul->PozDokumentowKsiegowych();
    QList<int> numery;
    for (const char* kwota : {"10", "20", "30"}) {
        modul->NowaPozDok(false);
        numery << Liczba(p, "LP");
        p.FieldByName("KLUCZE").SetAsString(";000010;000011;");
        p.FieldByName("WINIEN").SetAsCurrency(Kwota(kwota));
        p.Post();
    }
    EXPECT_EQ(numery, (QList<int>{3, 4, 5}));
    EXPECT_NO_THROW(modul->ZapiszDokumentIPozycje());
    EXPECT_EQ(Pozostale(klucz), (QList<int>{1, 2, 3, 4, 5}));
}

TEST_F(PozycjeDokumentuTest, CancellingAndDeletingLeaveTheDocument) {
    modul->SetKluczDokumentu(0);
    modul->DokumentyAnuluj();
    EXPECT_EQ(modul->KluczDokumentu(), 0);
    EXPECT_FALSE(modul->DokumentyKsiegowe()->Active());

    const int klucz = Dokument({{0, 0}, {1, 0}});
    modul->SetKluczDokumentu(klucz);
    TKvnClientDataSet& h = *modul->DokumentyKsiegowe();
    h.Edit();
    h.FieldByName("OPIS").SetAsString("zmieniony");
    modul->DokumentyAnuluj();
    EXPECT_EQ(modul->KluczDokumentu(), klucz);
    EXPECT_EQ(Tekst(h, "OPIS"), QString());

    // An interest note on the document's settlement keeps the whole document.
    Db().Exec("INSERT INTO Pozycje_sald (KLUCZ, SALDO, DOKUMENT, ROK, MIESIAC) VALUES (9401, 701, :d, :r, 5)",
              {klucz, Rok});
    Db().Exec("INSERT INTO Pozycje_not_odsetkowych (SALDO, NOTA, MAX_DOK) VALUES (701, 5, :d)", {klucz});
    EXPECT_THROW(modul->DokumentyUsun(), EKvnError);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM DokumentyKsiegowe WHERE KLUCZ = :k", {klucz}), 1);
    EXPECT_EQ(Pozostale(klucz), (QList<int>{1, 2}));

    Db().Exec("DELETE FROM Pozycje_not_odsetkowych WHERE SALDO = 701");
    modul->SetKluczDokumentu(klucz);
    modul->DokumentyUsun();
    EXPECT_EQ(modul->KluczDokumentu(), 0);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM DokumentyKsiegowe WHERE KLUCZ = :k", {klucz}), 0);
    EXPECT_TRUE(Pozostale(klucz).isEmpty());
}

TEST_F(PozycjeDokumentuTest, ALineOfAPartyOnAnInterestNoteStaysAsItIs) {
    const int klucz = Dokument({{0, 0}, {0, 0}});
    Db().Exec("UPDATE PozDokumentowKsiegowych SET KLUCZE = ';000030;000031;', TYPDOTYCZY = 'K', DOTYCZY = :f "
              "WHERE DOKUMENT = :d",
              {FirmaTP, klucz});
    Db().Exec("UPDATE PozDokumentowKsiegowych SET DOTYCZY = 16 WHERE DOKUMENT = :d AND LP = 2", {klucz});
    Db().Exec("INSERT INTO Pozycje_sald (KLUCZ, SALDO, DOKUMENT, TYPDOTYCZY, DOTYCZY, ROK, MIESIAC) "
              "VALUES (9402, 702, :d, 'K', :f, :r, 5)",
              {klucz, FirmaTP, Rok});
    Db().Exec("INSERT INTO Pozycje_not_odsetkowych (SALDO, NOTA, MAX_DOK) VALUES (702, 0, :d)", {klucz});
    modul->SetKluczDokumentu(klucz);
    TKvnClientDataSet& p = *modul->PozDokumentowKsiegowych();
    p.First();
    for (const auto& zmiana :
         {std::function<void()>([&p] { p.Edit(); }), std::function<void()>([&p] { p.Delete(); })}) {
        try {
            zmiana();
            FAIL() << "a line on an interest note changed";
        } catch (const EKvnError& e) {
            EXPECT_EQ(e.Message(), "Dokument uwzględniono w nocie odsetkowej");
        }
    }
    // The other firm's line is free.
    p.Last();
    modul->PozDokumentowUsun();
    EXPECT_EQ(Pozostale(klucz), QList<int>{1});
}

TEST_F(PozycjeDokumentuTest, TheSaleDateFallsWithinTheAccountingPeriod) {
    KvnClockScope zegar(QDateTime(QDate(Rok, 6, 17), QTime(9, 30)));
    const struct {
        int miesiac;
        QDate data;
    } cases[] = {{5, QDate(Rok, 5, 31)},
                 {6, QDate(Rok, 6, 17)},
                 {9, QDate(Rok, 9, 1)},
                 {13, QDate(Rok, 12, 31)},
                 {0, QDate()}};
    for (const auto& c : cases) {
        modul->SetMiesiac(c.miesiac);
        const QDateTime rejestracja = modul->Data_rej();
        modul->UstawDateSprzed();
        EXPECT_EQ(modul->Data_sprzed().date(), c.data) << c.miesiac;
        EXPECT_EQ(modul->Data_rej(), rejestracja) << "the sale date alone";
    }
}

TEST_F(PozycjeDokumentuTest, ADescriptionHandedInStaysTheCallers) {
    TOpisDefDokksiegowego opis(104, Rok, {});
    {
        TdmDokumentyKsiegowe dm;
        dm.UstawObiektyModulu(&opis, dane.get());
        EXPECT_EQ(dm.OpisDefDokksiegowego(), &opis);
        EXPECT_EQ(dm.DefinicjaDokKsiegowego(), 104);
        EXPECT_EQ(dm.Rok(), Rok);
        EXPECT_EQ(dm.dmRejestryVAT()->dmDokumentyKsiegowe(), &dm);
        dm.UstawObiektyModulu(104, dane.get());
        EXPECT_NE(dm.OpisDefDokksiegowego(), &opis);
        EXPECT_EQ(dm.OpisDefDokksiegowego()->Typ, "K");
    }
    EXPECT_EQ(opis.Typ, "K") << "the module left the caller's description alone";
}

TEST_F(PozycjeDokumentuTest, TheCashAndTransferTablesReadIntoTheirDatasets) {
    Db().Exec("INSERT INTO DokumentyKasyBanku (DOKUMENT, LP, VAT, WINIEN, MA, KASABANK, DATA_WYST, SYMBOL) "
              "VALUES (7301, 1, 2.3, 12.5, 0, 12.5, '2026-05-04', 'KP 1')");
    TKvnClientDataSet& kb = *modul->DokumentyKasyBanku();
    kb.QuickExecSQL({"SELECT * FROM DokumentyKasyBanku WHERE dokument = :d"}, {7301});
    EXPECT_EQ(kb.FieldByName("WINIEN").AsCurrency(), Kwota("12.5"));
    EXPECT_EQ(Data(kb, "DATA_WYST").date(), QDate(Rok, 5, 4));
    Db().Exec("INSERT INTO Przelewy (KLUCZ, KWOTA, VAT, TYTULEM1) VALUES (801, 100, 23, 'FV 12/2026')");
    Db().Exec("INSERT INTO PozycjePrzelewow (DOKUMENT, LP, KWOTA, WYPLACONO, SYMBOL) VALUES (801, 1, 100, 0, "
              "'FV 12')");
    TKvnClientDataSet& przelewy = *modul->Przelewy();
    przelewy.QuickExecSQL({"SELECT * FROM Przelewy WHERE klucz = :k"}, {801});
    modul->PozycjePrzelewow()->QuickExecSQL({"SELECT * FROM PozycjePrzelewow WHERE dokument = :k"}, {801});
    EXPECT_EQ(Tekst(*modul->PozycjePrzelewow(), "SYMBOL"), "FV 12");

    // An item's change reaches the transfer, which is stored at once.
    modul->DoKwotyPrzelewu(-1, Kwota("4.6"), Kwota("20"));
    EXPECT_FALSE(Edytowany(przelewy));
    EXPECT_EQ(
        Db().Select("SELECT CAST(KWOTA AS VARCHAR(30)) || '/' || CAST(VAT AS VARCHAR(30)) FROM Przelewy "
                    "WHERE KLUCZ = 801")
            .toString(),
        "80.0000/18.4000");
    // Within an edit the transfer waits for its own save.
    przelewy.Edit();
    modul->DoKwotyPrzelewu(1, Kwota("0.005"), Kwota("0"));
    EXPECT_TRUE(Edytowany(przelewy));
    EXPECT_EQ(przelewy.FieldByName("VAT").AsCurrency(), Kwota("18.41"));
    przelewy.Cancel();
}

TEST_F(PozycjeDokumentuTest, TheHeaderShowsItsDataEntriesAsFields) {
    const int klucz = Dokument({});
    Db().Exec("UPDATE DokumentyKsiegowe SET DANE = :dane WHERE KLUCZ = :k",
              {QStringLiteral("[Ogolne]\r\nTypPlatnosci=G\r\nBonifikata=2,5\r\n[vat]\r\nKlasGTU=GTU_01\r\n"
                              "KorPdstOpod=T\r\n"),
               klucz});
    modul->SetKluczDokumentu(klucz);
    TKvnMemoRecordDataSet& memo = modul->DokumentyKsiegoweMemo;
    memo.Open();
    EXPECT_EQ(memo.FieldByName("TypPlatnosci").AsString(), "G");
    EXPECT_EQ(memo.FieldByName("KlasGTU").AsString(), "GTU_01");
    EXPECT_TRUE(memo.FieldByName("KorPdstOpod").AsBoolean());
    memo.Edit();
    memo.FieldByName("RodzajeCen").SetAsString("ABC");
    memo.Post();
    modul->DokumentyZapisz();
    EXPECT_TRUE(Db().Select("SELECT DANE FROM DokumentyKsiegowe WHERE KLUCZ = :k", {klucz})
                    .toString()
                    .contains("RodzajeCen=ABC"));
}

} // namespace

namespace {

TEST_F(PozycjeDokumentuTest, ACashLineFollowsItsEntry) {
    modul->SetDefinicjaDokKsiegowego(104);
    modul->SetKluczDokumentu(0);
    modul->DokumentyZapisz();
    const int klucz = modul->KluczDokumentu();
    Db().Exec("INSERT INTO DokumentyKasyBanku (DOKUMENT, LP, ROK, MIESIAC, WINIEN, MA, DATA_WYST, OPIS) "
              "VALUES (:d, 1, :r, 5, 0, 0, '2026-05-04', :opis)",
              {klucz, Rok, QStringLiteral("Wpłata za fakturę")});
    TKvnClientDataSet& kb = *modul->DokumentyKasyBanku();
    kb.QuickExecSQL({"SELECT * FROM DokumentyKasyBanku WHERE dokument = :d AND lp = 1"}, {klucz});
    modul->SetKasaBank(1);
    modul->SetOtwarcieDlaKasyBanku(true);
    TKvnClientDataSet& p = *modul->PozDokumentowKsiegowych();
    const auto linia = [&](const char* klucze, const char* ma) {
        modul->NowaPozDok(false);
        p.FieldByName("KLUCZE").SetAsString(klucze);
        p.FieldByName("MA").SetAsCurrency(Kwota(ma));
    };
    linia(";000010;000011;", "50");
    p.Post();
    EXPECT_EQ(Liczba(p, "KASABANK"), 1);
    EXPECT_EQ(Data(p, "DATA_WYST").date(), QDate(Rok, 5, 4));
    EXPECT_EQ(Data(p, "DATA_ZAPLATY").date(), QDate(Rok, 5, 4));
    EXPECT_EQ(Tekst(p, "OPISPK"), QStringLiteral("Wpłata za fakturę"));
    // A new line is numbered after the stored ones.
    modul->PozDokumentowZapisz();
    linia(";000080;", "7");
    p.Post();
    modul->PozDokumentowZapisz();
    const char* wpis =
        "SELECT CAST(MA AS VARCHAR(30)) FROM DokumentyKasyBanku WHERE DOKUMENT = :d AND LP = 1";
    const char* linie =
        "SELECT CAST(SUM(P.MA) AS VARCHAR(30)) FROM PozDokumentowKsiegowych P WHERE P.DOKUMENT = :d "
        "AND P.KASABANK = 1 AND P.KLUCZE NOT STARTING WITH ';000080;'";
    EXPECT_EQ(KwotaSql(Db(), wpis, klucz), KwotaSql(Db(), linie, klucz));
    EXPECT_EQ(KwotaSql(Db(), "SELECT CAST(MA AS VARCHAR(30)) FROM DokumentyKsiegowe WHERE KLUCZ = :d", klucz),
              KwotaSql(Db(), linie, klucz));
    // The balancing line takes the entry's sides, not the header's.
    modul->NowaPozDok(true);
    EXPECT_EQ(p.FieldByName("WINIEN").AsCurrency(), Kwota("50"));
    p.Cancel();

    // A line of another entry changes neither the header nor the entry.
    linia(";000010;000012;", "5");
    p.FieldByName("KASABANK").SetAsInteger(2);
    try {
        p.Post();
        FAIL() << "a line of another entry was taken";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), "Błąd systemu - niezgodność pozycji z dokumentem kasy/banku");
    }
    p.Cancel();
    EXPECT_EQ(modul->DokumentyKsiegowe()->FieldByName("MA").AsCurrency(), Kwota("50"));
    EXPECT_FALSE(Edytowany(*modul->DokumentyKsiegowe()));
}

TEST_F(PozycjeDokumentuTest, LinesShowTheirAccountsAndFilterByThem) {
    const int klucz = Dokument({{-100, 0}, {-200, 0}, {3, 0}, {0, 0}});
    const struct {
        int lp;
        const char* klucze;
    } konta[] = {{1, ";000010;000011;"}, {2, ";000080;"}, {3, ";000020;000021;"}, {4, ";000010;000012;"}};
    for (const auto& k : konta)
        Db().Exec("UPDATE PozDokumentowKsiegowych SET KLUCZE = :k WHERE DOKUMENT = :d AND LP = :lp",
                  {k.klucze, klucz, k.lp});
    Db().Exec(
        "UPDATE PozDokumentowKsiegowych SET WLT_KRAJ = 'EUR', WLT_WINIEN = 10 WHERE DOKUMENT = :d AND LP = 1",
        {klucz});
    modul->PozDokumentowOtworz(klucz, 0, QString(), QStringLiteral("Lp DESC"));
    TKvnClientDataSet& p = *modul->PozDokumentowKsiegowych();
    const struct {
        const char* symbol;
        const char* bilans;
        const char* automat;
        const char* waluta;
    } opisy[] = {{"201-02", "A", "", ""},
                 {"202-01", "A", "Automat", ""},
                 {"999", "Z", "Z BZ", ""},
                 {"201-01", "A", "Import", "10.00 EUR"}};
    p.First();
    for (const auto& o : opisy) {
        ASSERT_FALSE(p.Eof());
        EXPECT_EQ(Tekst(p, "SymbolKonta"), o.symbol);
        EXPECT_EQ(Tekst(p, "Bilans"), o.bilans) << o.symbol;
        EXPECT_EQ(Tekst(p, "WskAutomatu"), o.automat) << o.symbol;
        EXPECT_EQ(Tekst(p, "Wlt_opis"), o.waluta) << o.symbol;
        p.Next();
    }
    const auto widoczne = [&] {
        QList<int> lp;
        for (p.First(); !p.Eof(); p.Next())
            lp << Liczba(p, "LP");
        return lp;
    };
    const struct {
        int bilansowe;
        const char* szablon;
        QList<int> lp;
    } filtry[] = {{2, "", {2}},
                  {3, "", {}},
                  {1, "", {1, 3, 4}},
                  {0, "201-??", {1, 4}},
                  {1,
                   "2?"
                   "?-01",
                   {1, 3}}};
    for (const auto& f : filtry) {
        modul->PozDokumentowOtworz(klucz, f.bilansowe, QString::fromLatin1(f.szablon), QString());
        EXPECT_EQ(widoczne(), f.lp) << f.bilansowe << " " << f.szablon;
    }
    // The lines of one settled balance, by the settlement's items the database keeps: line 4 alone
    // is on its account.
    Db().Exec("UPDATE PozDokumentowKsiegowych SET TYPDOTYCZY = 'K', DOTYCZY = :f WHERE DOKUMENT = :d",
              {FirmaTP, klucz});
    const int saldo = Db().Count("SELECT SALDO FROM Pozycje_sald WHERE DOKUMENT = :d AND LP = 4", {klucz});
    ASSERT_GT(saldo, 0);
    modul->PozDokumentowOtworz(FirmaTP, QStringLiteral("K"), QStringLiteral(";000010;000012;"), saldo);
    EXPECT_EQ(widoczne(), QList<int>{4});
}

TEST_F(PozycjeDokumentuTest, ALineOfAFixedAssetNamesTheAssetInItsDescription) {
    Db().Exec("INSERT INTO Indeks (KLUCZ, NAZWA) VALUES (7301, 'Aparat USG')");
    Db().Exec("INSERT INTO SrodkiTrwale (KLUCZ, SRODEK, NR_INWENT) VALUES (7302, 7301, 'ST/0042')");
    const int klucz = Dokument({{0, 7302}, {0, 0}});
    modul->PozDokumentowOtworz(klucz, 0, QString(), QStringLiteral("Lp"));
    TKvnClientDataSet& p = *modul->PozDokumentowKsiegowych();
    p.First();
    // The line names no other object, so the asset is the whole description.
    EXPECT_EQ(Tekst(p, "OpisDotyczy"), QStringLiteral("ST/0042, Aparat USG"));
    p.Next();
    EXPECT_FALSE(Tekst(p, "OpisDotyczy").contains(QStringLiteral("ST/0042")));
}

TEST_F(PozycjeDokumentuTest, HandLinesTakeTheHeadersDates) {
    const int klucz = Dokument({{0, 0}, {1, 0}});
    Db().Exec("UPDATE PozDokumentowKsiegowych SET KLUCZE = ';000010;000011;', DATA_WYST = '2026-05-02', "
              "DATA_OTRZ = '2026-05-02', DATA_PLAT = '2026-05-02' WHERE DOKUMENT = :d",
              {klucz});
    Db().Exec("UPDATE DokumentyKsiegowe SET DATA_WYST = '2026-05-10', DATA_OTRZ = '2026-05-11', DATA_PLAT = "
              "'2026-05-24' WHERE KLUCZ = :d",
              {klucz});
    const char* zgodne =
        "SELECT COUNT(*) FROM PozDokumentowKsiegowych P JOIN DokumentyKsiegowe D ON D.KLUCZ = "
        "P.DOKUMENT WHERE P.DOKUMENT = :d AND P.DATA_WYST = D.DATA_WYST AND P.DATA_OTRZ = "
        "D.DATA_OTRZ AND P.DATA_PLAT = D.DATA_PLAT";
    modul->SetKluczDokumentu(klucz);
    modul->UzgodnienieDatDekretacji(false);
    EXPECT_EQ(Db().Count(zgodne, {klucz}), 1);
    modul->UzgodnienieDatDekretacji(true);
    EXPECT_EQ(Db().Count(zgodne, {klucz}), 2);
}

TEST_F(PozycjeDokumentuTest, AnAccountWithSubAccountsAndPolishLettersInASymbol) {
    modul->SetKluczDokumentu(0);
    modul->DokumentyZapisz();
    TKvnClientDataSet& p = *modul->PozDokumentowKsiegowych();
    modul->NowaPozDok(false);
    p.FieldByName("KLUCZE").SetAsString(";000010;");
    p.FieldByName("WINIEN").SetAsCurrency(Kwota("5"));
    try {
        p.Post();
        FAIL() << "an account with sub-accounts was posted to";
    } catch (const EKvnError& e) {
        EXPECT_TRUE(e.Message().startsWith("Konto nie jest do ewidencji - posiada subkonta\n\r201 : "))
            << e.Message().toStdString();
    }
    p.Cancel();
    const struct {
        bool tak;
        const char* symbol;
    } odpowiedzi[] = {{false, "FV ZOLC 1"}, {true, "fv żółć 1"}};
    for (const auto& o : odpowiedzi) {
        KvnInteractionScope scope;
        scope.Script().AnswerNext(o.tak);
        modul->NowaPozDok(false);
        p.FieldByName("KLUCZE").SetAsString(";000030;000031;");
        p.FieldByName("TYPDOTYCZY").SetAsString("K");
        p.FieldByName("DOTYCZY").SetAsInteger(FirmaTP);
        p.FieldByName("WINIEN").SetAsCurrency(Kwota("5"));
        p.FieldByName("SYMBOL").SetAsString(QString::fromUtf8(" fv żółć'1 "));
        p.Post();
        EXPECT_EQ(Tekst(p, "SYMBOL"), QString::fromUtf8(o.symbol));
        EXPECT_EQ(scope.Script().Questions().size(), 1);
    }
}

} // namespace

namespace {

TEST_F(PozycjeDokumentuTest, EditsOfASentDocumentAndOfOpeningBalanceLinesAreAskedFor) {
    const int klucz = Dokument({{-200, 0}, {0, 0}});
    Db().Exec("UPDATE DokumentyKsiegowe SET WYSLANO_XML = 'T' WHERE KLUCZ = :k", {klucz});
    Db().Exec(
        "UPDATE PozDokumentowKsiegowych SET MIESIAC = 0, KLUCZE = ';000010;000011;' WHERE DOKUMENT = :k",
        {klucz});
    modul->SetKluczDokumentu(klucz);
    TKvnClientDataSet& h = *modul->DokumentyKsiegowe();
    TKvnClientDataSet& p = *modul->PozDokumentowKsiegowych();
    {
        KvnInteractionScope scope;
        scope.Script().AnswerNext(false);
        EXPECT_THROW(h.Edit(), EKvnAbort);
        EXPECT_EQ(
            scope.Script().Questions(),
            QStringList{"UWAGA\n\rDokument wysłano do pliku XML\n\rCzy pozwolić na zmiany dokumentu ?"});
        scope.Script().AnswerNext(true);
        h.Edit();
        h.Cancel();
    }
    // A line carried over from the closing balance keeps its symbol, unless it is being settled
    // and the user allows it.
    p.First();
    try {
        p.Edit();
        FAIL() << "an opening-balance line was edited";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), "Symboli BO zmieniać nie można");
    }
    modul->RozliczanieSald = true;
    {
        KvnInteractionScope scope;
        scope.Script().AnswerNext(false);
        EXPECT_THROW(p.Edit(), EKvnAbort);
        scope.Script().AnswerNext(true);
        p.Edit();
        EXPECT_TRUE(scope.Script().Questions().at(1).endsWith("Czy pozwolić na zmianę symbolu ?"));
        p.FieldByName("SYMBOL").SetAsString("fv 9");
        p.Post();
    }
    EXPECT_EQ(
        Db().Select("SELECT SYMBOL FROM PozDokumentowKsiegowych WHERE DOKUMENT = :k AND LP = 1", {klucz})
            .toString(),
        "FV 9")
        << "a line settled is stored at once";
    // While settling no line comes or goes.
    EXPECT_THROW(p.Append(), EKvnAbort);
    EXPECT_THROW(p.Delete(), EKvnAbort);
    modul->RozliczanieSald = false;
    EXPECT_EQ(Pozostale(klucz), (QList<int>{1, 2}));
}

} // namespace

namespace {

TEST_F(PozycjeDokumentuTest, APartyLineTakesItsAccountsPositionTypeWhenItHasNone) {
    Db().Exec("UPDATE SkladnikiKont SET TYPPOZYCJI = 'N' WHERE KLUCZ = 31");
    TRoczneDaneFinansowe roczne(0, Rok);
    TdmDokumentyKsiegowe dm;
    dm.SetRoczneDaneFinansowe(&roczne);
    dm.SetMiesiac(5);
    dm.SetDefinicjaDokKsiegowego(103);
    dm.SetKluczDokumentu(0);
    dm.DokumentyZapisz();
    TKvnClientDataSet& p = *dm.PozDokumentowKsiegowych();
    for (const char* typ : {"", "Z"}) {
        dm.NowaPozDok(false);
        p.FieldByName("KLUCZE").SetAsString(";000030;000031;");
        p.FieldByName("TYPDOTYCZY").SetAsString("K");
        p.FieldByName("DOTYCZY").SetAsInteger(FirmaTP);
        p.FieldByName("WINIEN").SetAsCurrency(Kwota("5"));
        p.FieldByName("TYPPOZYCJI").SetAsString(typ);
        p.Post();
        EXPECT_EQ(Tekst(p, "TYPPOZYCJI"), *typ ? typ : "N");
        p.Delete();
    }
    Db().Exec("UPDATE SkladnikiKont SET TYPPOZYCJI = NULL WHERE KLUCZ = 31");
}

} // namespace
