#include "accounting/dDokumentyKsiegowe.h"
#include "accounting/tests/KsiegiTestBed.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnProgram.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnField.h"
#include "platform/firebird/FbStatement.h"

#include <QScopeGuard>
#include <map>
#include <set>

namespace {

constexpr int Odbiorca = 711;
const char* const Konto = ";000030;000031;";

KvnCurrency Kwota(const char* text) {
    return *KvnCurrency::Parse(QString::fromLatin1(text));
}

// Balances kept in the database, seeded as the posting keeps them: an invoice of 1000 with a
// payment of 400, a currency balance, a settled one and one of another entity.
class WykazSaldTest : public ModulKsiegTest {
protected:
    void SetUp() override {
        ModulKsiegTest::SetUp();
        for (const char* t : {"Pozycje_sald", "Salda", "PozycjePrzelewow", "Przelewy", "DokumentyKasyBanku"})
            Db().Exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
        Db().Exec("DELETE FROM DokumentyKsiegowe WHERE KLUCZ BETWEEN 9600 AND 9699");
        Db().Exec("DELETE FROM Firmy WHERE KLUCZ = :k", {Odbiorca});
        Db().Exec("INSERT INTO Firmy (KLUCZ, NAZWA, ADRKODPOCZTOWY, ADRMIEJSCOWOSC) VALUES (:k, 'Apteka', "
                  "'00-950', 'Warszawa')",
                  {Odbiorca});
        Db().Exec(
            "INSERT INTO DokumentyKsiegowe (KLUCZ, ROK, MIESIAC, TYP, NR_DOKUM, VATKOREKTA, DATA_REJ, VAT, "
            "DANE, ZBIORCZO) VALUES (9601, :r, 3, 'F', '12', 'K', '2026-03-01', 230, "
            "'[Ogolne]' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'TypPlatnosci=P', 'Z1')",
            {Rok});
        Db().Exec("INSERT INTO DokumentyKasyBanku (DOKUMENT, LP, VAT) VALUES (9602, 1, 30.5)");
        Saldo(1, 0, "FV 12", "", "N");
        Pozycja(1, 1, 9601, 3, "1000", "0", "2026-03-10");
        Pozycja(2, 1, 9602, 3, "0", "400", "2026-03-20", 1);
        Saldo(2, 0, "FV 13", "EUR", "N");
        Pozycja(3, 2, 9603, 4, "650", "0", "2026-04-10");
        Db().Exec("UPDATE Pozycje_sald SET WLT_WINIEN = 150.5, WLT_MA = 0 WHERE KLUCZ = 3");
        Saldo(3, 0, "FV 14", "", "T");
        Pozycja(4, 3, 9604, 4, "10", "10", "2026-04-10");
        Saldo(4, 8, "FV 15", "", "N");
        Pozycja(5, 4, 9605, 4, "70", "0", "2026-04-10");
        Db().Exec(
            "UPDATE Pozycje_sald P SET SYMBOL = (SELECT S.SYMBOL FROM Salda S WHERE S.KLUCZ = P.SALDO)");
        Db().Exec(
            "INSERT INTO PozycjePrzelewow (DOKUMENT, LP, TYPDOTYCZY, DOTYCZY, KLUCZE, KWOTA, VAT, WYPLACONO, "
            "WYPLACONOVAT, SYMBOL, PODMIOT_FINANSOWY) VALUES (1, 1, 'K', :d, :k, 300, 69, 100, 0, 'FV 12', "
            "0)",
            {Odbiorca, Konto});
    }

    void Saldo(int klucz, int podmiot, const char* symbol, const char* waluta, const char* rozliczone) {
        Db().Exec("INSERT INTO Salda (KLUCZ, PODMIOT_FINANSOWY, ROK, KLUCZE, TYPDOTYCZY, DOTYCZY, SYMBOL, "
                  "WLT_KRAJ, "
                  "ROZLICZONE) VALUES (:k, :p, :r, :kl, 'K', :d, :s, NULLIF(:w, ''), :roz)",
                  {klucz, podmiot, Rok, Konto, Odbiorca, symbol, waluta, rozliczone});
    }

    void Pozycja(int klucz, int saldo, int dokument, int miesiac, const char* winien, const char* ma,
                 const char* plat, int kasabank = 0) {
        Db().Exec(
            "INSERT INTO Pozycje_sald (KLUCZ, SALDO, DOKUMENT, ROK, MIESIAC, KLUCZE, TYPDOTYCZY, DOTYCZY, "
            "WINIEN, MA, DATA_WYST, DATA_PLAT, KASABANK) VALUES (:k, :s, :dok, :r, :m, :kl, 'K', :d, :wn, "
            ":ma, "
            ":wyst, :plat, NULLIF(:kb, 0))",
            {klucz, saldo, dokument, Rok, miesiac, Konto, Odbiorca, winien, ma, plat, plat, kasabank});
    }
};

TEST_F(WykazSaldTest, OpenBalancesOfAnAccountCarryTheirSumsDocumentAndTransfers) {
    modul->WykazSaldOtworz(QStringLiteral(";000030;%"), QStringLiteral("K"), Odbiorca, QString(), false);
    TKvnClientDataSet& w = *modul->WykazSald();
    ASSERT_TRUE(w.Active());
    w.SetIndexFieldNames(QStringLiteral("SALDO"));
    ASSERT_EQ(w.RecordCount(), 2) << "settled balances and other entities stay out";

    w.First();
    EXPECT_EQ(w.FieldByName(QStringLiteral("SWINIEN")).AsCurrency(), Kwota("1000"));
    EXPECT_EQ(w.FieldByName(QStringLiteral("SMA")).AsCurrency(), Kwota("400"));
    EXPECT_EQ(w.FieldByName(QStringLiteral("SSaldo")).AsCurrency(), Kwota("600"));
    EXPECT_EQ(Liczba(w, "MKLUCZ"), 9601);
    EXPECT_EQ(Data(w, "Data_plat").date(), QDate(Rok, 3, 10)) << "the dates of the balance's first document";
    EXPECT_EQ(Data(w, "Data_rej").date(), QDate(Rok, 3, 1));
    EXPECT_TRUE(Tekst(w, "OpisDokumentu").endsWith(QStringLiteral("/K")))
        << Tekst(w, "OpisDokumentu").toStdString();
    EXPECT_EQ(Tekst(w, "TypPlatnosci"), "P");
    EXPECT_EQ(Tekst(w, "Zbiorczo"), "Z1");
    EXPECT_EQ(w.FieldByName(QStringLiteral("SMAVAT")).AsCurrency(), Kwota("199.5"))
        << "230 less what the bank paid";
    EXPECT_EQ(w.FieldByName(QStringLiteral("Przelew")).AsCurrency(), Kwota("200"));
    EXPECT_EQ(w.FieldByName(QStringLiteral("PrzelewVat")).AsCurrency(), Kwota("69"));
    EXPECT_FALSE(Tekst(w, "SymbolKonta").isEmpty());
    EXPECT_EQ(Tekst(w, "WOpis"), "");

    w.Next();
    EXPECT_EQ(Tekst(w, "WOpis"), "150.50 EUR");
    EXPECT_TRUE(w.FieldByName(QStringLiteral("Przelew")).IsNull()) << "no transfer items: empty";

    // A condition of the calling code on the sums; the third form lists the settled ones too.
    modul->WykazSaldOtworz(QString(), QStringLiteral("K"), Odbiorca, QStringLiteral("SUM(P.Winien) > 700"),
                           false);
    EXPECT_EQ(w.RecordCount(), 1);
    modul->WykazSaldOtworz(QString(), QStringLiteral("K"), Odbiorca, false);
    EXPECT_EQ(w.RecordCount(), 3);
    modul->WykazSaldOtworz(QString(), QStringLiteral("K"), Odbiorca, true);
    EXPECT_EQ(w.RecordCount(), 2);
}

// A condition of the calling code on the groups selects the balances the grouped statement with
// that condition in HAVING selects, each row with the same sums, document and transfers as in
// the list without a condition: a condition on the balance's own columns is tested before the
// items are summed, one on the sums after.
TEST_F(WykazSaldTest, AConditionOnTheGroupsSelectsWhatHavingSelects) {
    // A balance of another account of the same firm, with a transfer item of its own.
    const char* const inne = ";000040;000041;";
    Db().Exec("INSERT INTO Salda (KLUCZ, PODMIOT_FINANSOWY, ROK, KLUCZE, TYPDOTYCZY, DOTYCZY, SYMBOL, "
              "ROZLICZONE) VALUES (5, 0, :r, :kl, 'K', :d, 'FV 12', 'N')",
              {Rok, inne, Odbiorca});
    Db().Exec("INSERT INTO Pozycje_sald (KLUCZ, SALDO, DOKUMENT, ROK, MIESIAC, KLUCZE, TYPDOTYCZY, DOTYCZY, "
              "SYMBOL, WINIEN, MA, DATA_WYST, DATA_PLAT) VALUES (6, 5, 9606, :r, 5, :kl, 'K', :d, 'FV 12', "
              "900, 0, '2026-05-02', '2026-05-16')",
              {Rok, inne, Odbiorca});
    Db().Exec(
        "INSERT INTO PozycjePrzelewow (DOKUMENT, LP, TYPDOTYCZY, DOTYCZY, KLUCZE, KWOTA, VAT, WYPLACONO, "
        "WYPLACONOVAT, SYMBOL, PODMIOT_FINANSOWY) VALUES (1, 2, 'K', :d, :k, 50, 0, 0, 0, 'FV 12', 0)",
        {Odbiorca, inne});
    TKvnClientDataSet& w = *modul->WykazSald();
    const auto wiersze = [&] {
        std::map<int, QStringList> wynik;
        for (w.First(); !w.Eof(); w.Next()) {
            QStringList pola;
            for (const KvnField* f : w.Fields())
                pola << f->FieldName() + u'=' + f->AsString();
            wynik[Liczba(w, "SALDO")] = pola;
        }
        return wynik;
    };
    modul->WykazSaldOtworz(true, Rok, 0, 0, QString(), false);
    const std::map<int, QStringList> bezWarunku = wiersze();
    ASSERT_EQ(bezWarunku.size(), 4u);
    const QString konto = QStringLiteral("S.Klucze = '%1'").arg(QString::fromLatin1(Konto));
    const QString warunki[] = {
        konto,
        QStringLiteral("SUM(P.Winien) > 700"),
        QStringLiteral("sum (P.Ma) = 0"),
        konto + QStringLiteral(" AND SUM(P.Winien) > 700"),
        // Without its own parentheses an OR would take the list's other conditions apart.
        QStringLiteral("S.Symbol = 'FV 12' OR S.Symbol = 'FV 14'"),
        QStringLiteral("S.Wlt_kraj IS NULL AND S.Dotyczy = %1").arg(Odbiorca),
    };
    for (const QString& war : warunki) {
        SCOPED_TRACE(war.toStdString());
        std::set<int> oczekiwane;
        FbStatement zapytanie(
            Db().Connection(),
            QStringLiteral("SELECT S.Klucz FROM Salda S JOIN Pozycje_sald P ON P.Saldo = S.Klucz WHERE "
                           "S.TypDotyczy = 'K' AND S.Rok = %1 AND S.Rozliczone = 'N' GROUP BY "
                           "S.Podmiot_finansowy, S.Klucz, S.Rozliczone, S.Klucze, S.TypDotyczy, S.Dotyczy, "
                           "S.Symbol, S.Wlt_kraj HAVING ")
                    .arg(Rok) +
                war);
        zapytanie.Execute();
        while (zapytanie.Fetch())
            oczekiwane.insert(zapytanie.Value(0).toInt());
        modul->WykazSaldOtworz(true, Rok, 0, 0, war, false);
        const std::map<int, QStringList> z = wiersze();
        std::set<int> salda;
        for (const auto& [saldo, pola] : z) {
            salda.insert(saldo);
            EXPECT_EQ(pola, bezWarunku.at(saldo)) << "balance " << saldo;
        }
        EXPECT_EQ(salda, oczekiwane);
        EXPECT_FALSE(salda.empty());
    }
}

TEST_F(WykazSaldTest, FirmBalancesOfAGroupDescribeTheEntityAndLoadTheBalancesToSettle) {
    Db().Exec("INSERT INTO Firmy (KLUCZ, NAZWA) VALUES (8, 'Wspólnota') ");
    TKvnClientDataSet& w = *modul->WykazSald();
    // The administrator handling a group sees every entity.
    modul->WykazSaldOtworz(true, Rok, 0, Odbiorca, QString(), true);
    EXPECT_EQ(w.RecordCount(), 3);
    ASSERT_TRUE(w.Locate(QStringLiteral("SALDO"), 4));
    EXPECT_EQ(Tekst(w, "OpisPodmiotu"), "Wspólnota");
    EXPECT_TRUE(Tekst(w, "OpisDotyczy").startsWith(QStringLiteral("Apteka")))
        << Tekst(w, "OpisDotyczy").toStdString();
    EXPECT_EQ(Tekst(w, "SymbolKonta"), "") << "grouped balances show no account";

    TKvnClientDataSet& s = modul->SaldaDoRozliczenia;
    EXPECT_EQ(s.RecordCount(), 3);
    ASSERT_TRUE(s.Locate(QStringLiteral("SYMBOL"), QStringLiteral("FV 12")));
    EXPECT_EQ(s.FieldByName(QStringLiteral("SWINIEN")).AsCurrency(), Kwota("1000"));
    EXPECT_EQ(s.FieldByName(QStringLiteral("Przelew")).AsCurrency(), Kwota("200"));
    EXPECT_EQ(Data(s, "Data_plat").date(), QDate(Rok, 3, 10));
    EXPECT_EQ(s.ChangeCount(), 0);
    EXPECT_EQ(modul->WplatyDoRozliczenia(), KvnCurrency());

    // Without the group: the entity given.
    modul->WykazSaldOtworz(false, Rok, 8, 0, QString(), false);
    EXPECT_EQ(w.RecordCount(), 1);
    EXPECT_EQ(Liczba(w, "SALDO"), 4);
}

TEST_F(WykazSaldTest, ADocumentsBalanceIsExactAndSettledWhenItsItemsAgreeToTheGrosz) {
    const struct {
        const char* ma;
        const char* rozliczone;
        const char* winien;
    } cases[] = {{"999.996", "T", "0.0040"}, {"999.99", "N", "0.0100"}, {"400", "N", "600.0000"}};
    for (const auto& c : cases) {
        Db().Exec("UPDATE Pozycje_sald SET MA = :m WHERE KLUCZ = 2", {c.ma});
        EXPECT_EQ(Db().Select("SELECT ROZLICZONE || '/' || WINIEN || '/' || MA FROM "
                              "DANE_SALDA_DOKUMENTU(9601, 0, 0, :r)",
                              {Rok})
                      .toString(),
                  QStringLiteral("%1/%2/0.0000")
                      .arg(QString::fromLatin1(c.rozliczone), QString::fromLatin1(c.winien)))
            << c.ma;
    }
}

} // namespace

namespace {

// An invoice of 1000 (W) due 10 March registered 1 March and a payment of 400 (M) registered
// 20 March, both items of one balance.
class PozycjeSaldTest : public WykazSaldTest {
protected:
    void SetUp() override {
        WykazSaldTest::SetUp();
        Db().Exec("UPDATE Pozycje_sald SET TYPPOZYCJI = 'N', DATA_WYST = '2026-03-01' WHERE KLUCZ = 1");
        Db().Exec("UPDATE Pozycje_sald SET OPISPK = 'zapłata' WHERE KLUCZ = 2");
        Db().Exec("INSERT INTO DokumentyKsiegowe (KLUCZ, ROK, MIESIAC, TYP, NR_DOKUM, DATA_REJ, OPIS) "
                  "VALUES (9602, :r, 3, 'B', '3', '2026-03-20', 'Wyciąg')",
                  {Rok});
        Db().Exec("INSERT INTO DokumentyKsiegowe (KLUCZ, ROK, MIESIAC, TYP, NR_DOKUM, DATA_REJ) "
                  "VALUES (9603, :r, 4, 'F', '13', '2026-04-01')",
                  {Rok});
    }

    TKvnClientDataSet& Otworz(const QDate& stanNa, int rozliczenie = 0) {
        TKvnOpenDataObject o;
        o.FieldByName(QStringLiteral("WykazPozycjiSaldStanNa"))->SetAsDateTime(stanNa.startOfDay());
        o.FieldByName(QStringLiteral("WykazPozycjiSaldTypDotyczy"))->SetAsString(QStringLiteral("K"));
        o.FieldByName(QStringLiteral("WykazPozycjiSaldRozliczenie"))->SetAsInteger(rozliczenie);
        o.FieldByName(QStringLiteral("WykazPozycjiSaldKlucze"))->SetAsString(QString::fromLatin1(Konto));
        modul->WykazPozycjiSaldOtworz(o);
        return *modul->WykazPozycjiSald();
    }
};

TEST_F(PozycjeSaldTest, TheBalanceAsAtADateGivesItsSidesDueDateAndDaysOverdue) {
    const struct {
        QDate stanNa;
        const char *owinien, *oma, *swinien;
        int zalegle;
    } cases[] = {{QDate(Rok, 3, 31), "1000", "400", "600", 21},
                 {QDate(Rok, 3, 15), "1000", "0", "1000", 5},
                 {QDate(Rok, 3, 9), "1000", "0", "1000", -1}};
    for (const auto& c : cases) {
        TKvnClientDataSet& w = Otworz(c.stanNa);
        ASSERT_TRUE(w.Locate(QStringLiteral("KLUCZ"), 1)) << c.stanNa.toString().toStdString();
        EXPECT_EQ(w.FieldByName(QStringLiteral("OWINIEN")).AsCurrency(), Kwota(c.owinien));
        EXPECT_EQ(w.FieldByName(QStringLiteral("OMA")).AsCurrency(), Kwota(c.oma));
        EXPECT_EQ(w.FieldByName(QStringLiteral("SWINIEN")).AsCurrency(), Kwota(c.swinien));
        EXPECT_EQ(w.FieldByName(QStringLiteral("SMA")).AsCurrency(), KvnCurrency());
        if (c.zalegle < 0)
            EXPECT_TRUE(w.FieldByName(QStringLiteral("Zalegle")).IsNull());
        else
            EXPECT_EQ(Liczba(w, "Zalegle"), c.zalegle);
        EXPECT_EQ(Tekst(w, "Nal_zob"), "N");
        EXPECT_EQ(Data(w, "SData_plat").date(), QDate(Rok, 3, 10));
        EXPECT_EQ(w.FieldByName(QStringLiteral("Przelew")).AsCurrency(), Kwota("200"));
        EXPECT_EQ(Tekst(w, "Nazwa"), "Apteka");
        EXPECT_EQ(Tekst(w, "Adres"), "00-950 Warszawa");
    }
    // The payment is listed only once registered; its row carries the document's description.
    TKvnClientDataSet& w = Otworz(QDate(Rok, 3, 31));
    ASSERT_TRUE(w.Locate(QStringLiteral("KLUCZ"), 2));
    EXPECT_EQ(Tekst(w, "OpisPozycji"), "Wyciąg, zapłata");
    EXPECT_FALSE(Otworz(QDate(Rok, 3, 15)).Locate(QStringLiteral("KLUCZ"), 2));

    // Open as at the date only; a balance without a due date is never overdue.
    Db().Exec("UPDATE Pozycje_sald SET DATA_PLAT = NULL WHERE SALDO = 2");
    TKvnClientDataSet& otwarte = Otworz(QDate(Rok, 4, 30), 1);
    ASSERT_TRUE(otwarte.Locate(QStringLiteral("KLUCZ"), 3));
    EXPECT_TRUE(otwarte.FieldByName(QStringLiteral("Zalegle")).IsNull());
    EXPECT_FALSE(otwarte.Locate(QStringLiteral("KLUCZ"), 4)) << "the settled balance";

    // Paid in full: nothing is overdue.
    Db().Exec("UPDATE Pozycje_sald SET MA = 1000 WHERE KLUCZ = 2");
    TKvnClientDataSet& zaplacone = Otworz(QDate(Rok, 3, 31));
    ASSERT_TRUE(zaplacone.Locate(QStringLiteral("KLUCZ"), 1));
    EXPECT_TRUE(zaplacone.FieldByName(QStringLiteral("Zalegle")).IsNull());
    EXPECT_EQ(zaplacone.FieldByName(QStringLiteral("SWINIEN")).AsCurrency(), KvnCurrency());
    TKvnClientDataSet& rozliczone = Otworz(QDate(Rok, 3, 31), 2);
    EXPECT_TRUE(rozliczone.Locate(QStringLiteral("KLUCZ"), 1));
    EXPECT_FALSE(rozliczone.Locate(QStringLiteral("KLUCZ"), 3));
}

// What an opening reads at once for its rows (the items of the balances, the opening-balance
// documents) stays as read until the list is refreshed, and a refresh reads it anew.
TEST_F(PozycjeSaldTest, ARefreshReadsTheBalancesAgainAndAnOddBalanceReadsItsOwnItems) {
    TKvnClientDataSet& w = Otworz(QDate(Rok, 3, 31));
    ASSERT_TRUE(w.Locate(QStringLiteral("KLUCZ"), 1));
    EXPECT_EQ(w.FieldByName(QStringLiteral("SWINIEN")).AsCurrency(), Kwota("600"));
    Db().Exec("UPDATE Pozycje_sald SET MA = 1000 WHERE KLUCZ = 2");
    w.Refresh();
    ASSERT_TRUE(w.Locate(QStringLiteral("KLUCZ"), 1));
    EXPECT_EQ(w.FieldByName(QStringLiteral("OMA")).AsCurrency(), Kwota("1000"));
    EXPECT_EQ(w.FieldByName(QStringLiteral("SWINIEN")).AsCurrency(), KvnCurrency());

    // Items whose balance row names another account (rows of an older database): the balance
    // is not among those the limits select, and its own items are read for it.
    Db().Exec("UPDATE Pozycje_sald SET MA = 400 WHERE KLUCZ = 2");
    Db().Exec("UPDATE Salda SET KLUCZE = ';000099;' WHERE KLUCZ = 1");
    TKvnClientDataSet& inne = Otworz(QDate(Rok, 3, 31));
    ASSERT_TRUE(inne.Locate(QStringLiteral("KLUCZ"), 1));
    EXPECT_EQ(inne.FieldByName(QStringLiteral("OWINIEN")).AsCurrency(), Kwota("1000"));
    EXPECT_EQ(inne.FieldByName(QStringLiteral("OMA")).AsCurrency(), Kwota("400"));
    EXPECT_EQ(Liczba(inne, "Zalegle"), 21);

    // Items carrying the closing document of the year before: its number for each of them.
    Db().Exec("INSERT INTO DokumentyKsiegowe (KLUCZ, ROK, MIESIAC, TYP, NR_DOKUM, DATA_REJ) VALUES (9610, "
              ":r, 13, 'P', '99', '2025-12-31')",
              {Rok - 1});
    Db().Exec("UPDATE Pozycje_sald SET BZ_DOKUMENT = 9610 WHERE SALDO IN (1, 2)");
    TKvnClientDataSet& bz = Otworz(QDate(Rok, 4, 30));
    ASSERT_TRUE(bz.Locate(QStringLiteral("KLUCZ"), 1));
    const QString opis = Tekst(bz, "OpisDokumentu");
    EXPECT_TRUE(opis.startsWith(QStringLiteral("99/P"))) << opis.toStdString();
    ASSERT_TRUE(bz.Locate(QStringLiteral("KLUCZ"), 3));
    EXPECT_EQ(Tekst(bz, "OpisDokumentu"), opis);
    Db().Exec("UPDATE DokumentyKsiegowe SET NR_DOKUM = '98' WHERE KLUCZ = 9610");
    bz.Refresh();
    ASSERT_TRUE(bz.Locate(QStringLiteral("KLUCZ"), 3));
    EXPECT_TRUE(Tekst(bz, "OpisDokumentu").startsWith(QStringLiteral("98/P")));
}

TEST_F(WykazSaldTest, ARefreshReadsTheFirstDocumentsAndTheGroupsAddressesAgain) {
    TKvnClientDataSet& w = *modul->WykazSald();
    modul->WykazSaldOtworz(true, Rok, 0, Odbiorca, QString(), false);
    ASSERT_TRUE(w.Locate(QStringLiteral("SALDO"), 1));
    EXPECT_EQ(Data(w, "Data_plat").date(), QDate(Rok, 3, 10));
    EXPECT_EQ(Tekst(w, "OpisDotyczy"), "Apteka, 00-950 Warszawa");
    ASSERT_TRUE(w.Locate(QStringLiteral("SALDO"), 2));
    EXPECT_EQ(Tekst(w, "OpisDotyczy"), "Apteka, 00-950 Warszawa") << "one firm, one description";
    Db().Exec("UPDATE Firmy SET NAZWA = 'Apteka Nowa' WHERE KLUCZ = :k", {Odbiorca});
    Db().Exec("UPDATE Pozycje_sald SET DATA_PLAT = '2026-03-12' WHERE KLUCZ = 1");
    w.Refresh();
    ASSERT_TRUE(w.Locate(QStringLiteral("SALDO"), 1));
    EXPECT_EQ(Data(w, "Data_plat").date(), QDate(Rok, 3, 12));
    EXPECT_EQ(Tekst(w, "OpisDotyczy"), "Apteka Nowa, 00-950 Warszawa");

    // A balance with an opening item takes the dates of its opening-balance document's items.
    Db().Exec("UPDATE Pozycje_sald SET MIESIAC = 0, BZ_DOKUMENT = 9620, DATA_PLAT = '2025-12-20' WHERE "
              "KLUCZ = 2");
    modul->WykazSaldOtworz(QString(), QStringLiteral("K"), Odbiorca, QString(), false);
    ASSERT_TRUE(w.Locate(QStringLiteral("SALDO"), 1));
    EXPECT_EQ(Data(w, "Data_plat").date(), QDate(Rok - 1, 12, 20));
    ASSERT_TRUE(w.Locate(QStringLiteral("SALDO"), 2));
    EXPECT_EQ(Data(w, "Data_plat").date(), QDate(Rok, 4, 10)) << "no opening item: its first document's";
}

// The dates come with the row when the first document holds one item of the balance; with more
// of them each date is the latest of those items, whatever their order of keys.
TEST_F(WykazSaldTest, AFirstDocumentWithSeveralItemsOfTheBalanceGivesTheirLatestDates) {
    TKvnClientDataSet& w = *modul->WykazSald();
    Pozycja(7, 2, 9603, 4, "50", "0", "2026-04-05");
    Pozycja(6, 2, 9603, 4, "20", "0", "2026-04-25");
    Db().Exec("UPDATE Pozycje_sald SET DATA_WYST = '2026-04-01' WHERE KLUCZ = 7");
    Pozycja(8, 2, 9607, 5, "0", "30", "2026-05-30");
    modul->WykazSaldOtworz(QString(), QStringLiteral("K"), Odbiorca, QString(), false);
    ASSERT_TRUE(w.Locate(QStringLiteral("SALDO"), 2));
    EXPECT_EQ(w.FieldByName(QStringLiteral("SWINIEN")).AsCurrency(), Kwota("720"));
    EXPECT_EQ(Liczba(w, "MKLUCZ"), 9603);
    EXPECT_EQ(Data(w, "Data_plat").date(), QDate(Rok, 4, 25)) << "a later document's item does not count";
    EXPECT_EQ(Data(w, "Data_wyst").date(), QDate(Rok, 4, 25));
    ASSERT_TRUE(w.Locate(QStringLiteral("SALDO"), 1));
    EXPECT_EQ(Data(w, "Data_plat").date(), QDate(Rok, 3, 10)) << "one item: the row's own";

    // The items change between two openings: the second reads them again.
    Db().Exec("DELETE FROM Pozycje_sald WHERE KLUCZ IN (6, 7)");
    Db().Exec("UPDATE Pozycje_sald SET DATA_PLAT = '2026-04-12' WHERE KLUCZ = 3");
    w.Refresh();
    ASSERT_TRUE(w.Locate(QStringLiteral("SALDO"), 2));
    EXPECT_EQ(Data(w, "Data_plat").date(), QDate(Rok, 4, 12));
}

// A list of one kind of party describes that kind; the other kinds' columns are there, empty.
TEST_F(PozycjeSaldTest, AListOfOneKindOfPartyDescribesItAndLeavesTheOthersEmpty) {
    Db().Exec("DELETE FROM Pacjenci WHERE KLUCZ = 9901");
    Db().Exec("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, PESEL, ADRKODPOCZTOWY, ADRMIEJSCOWOSC, ADRULICA, "
              "ADRDOM) VALUES (9901, 'Nowak', 'Jan', '80010112345', '30-001', 'Kraków', 'Długa', '5')");
    Db().Exec(
        "INSERT INTO Salda (KLUCZ, PODMIOT_FINANSOWY, ROK, KLUCZE, TYPDOTYCZY, DOTYCZY, SYMBOL, ROZLICZONE) "
        "VALUES (5, 0, :r, :kl, 'C', 9901, 'R 1', 'N')",
        {Rok, Konto});
    Db().Exec(
        "INSERT INTO Pozycje_sald (KLUCZ, SALDO, DOKUMENT, ROK, MIESIAC, KLUCZE, TYPDOTYCZY, DOTYCZY, "
        "SYMBOL, WINIEN, MA, DATA_WYST, DATA_PLAT) VALUES (9, 5, 9603, :r, 4, :kl, 'C', 9901, 'R 1', 80, 0, "
        "'2026-04-02', '2026-04-16')",
        {Rok, Konto});

    TKvnOpenDataObject o;
    o.FieldByName(QStringLiteral("WykazPozycjiSaldStanNa"))->SetAsDateTime(QDate(Rok, 4, 30).startOfDay());
    o.FieldByName(QStringLiteral("WykazPozycjiSaldTypDotyczy"))->SetAsString(QStringLiteral("C"));
    modul->WykazPozycjiSaldOtworz(o);
    TKvnClientDataSet& w = *modul->WykazPozycjiSald();
    ASSERT_EQ(w.RecordCount(), 1);
    w.First();
    EXPECT_EQ(Tekst(w, "Nazwa"), "Nowak Jan");
    EXPECT_EQ(Tekst(w, "Adres"), "30-001 Kraków, Długa 5");
    EXPECT_EQ(Tekst(w, "Identyfikator"), "80010112345");
    EXPECT_EQ(w.FieldByName(QStringLiteral("SWINIEN")).AsCurrency(), Kwota("80"));
    ASSERT_NE(w.FindField(QStringLiteral("FR_NAZWA")), nullptr);
    EXPECT_TRUE(w.FieldByName(QStringLiteral("FR_NAZWA")).IsNull());

    TKvnClientDataSet& firmy = Otworz(QDate(Rok, 4, 30));
    ASSERT_GT(firmy.RecordCount(), 0);
    for (firmy.First(); !firmy.Eof(); firmy.Next()) {
        EXPECT_EQ(Tekst(firmy, "TYPDOTYCZY"), "K");
        EXPECT_TRUE(firmy.FieldByName(QStringLiteral("NAZWISKO")).IsNull());
        EXPECT_TRUE(firmy.FieldByName(QStringLiteral("OSOBYPESEL")).IsNull());
        EXPECT_TRUE(Tekst(firmy, "Nazwa").startsWith(QStringLiteral("Apteka")));
    }
}

TEST_F(PozycjeSaldTest, TypedTextsAreBoundAndTheSortNamesColumnsOnly) {
    TKvnOpenDataObject o;
    o.FieldByName(QStringLiteral("WykazPozycjiSaldKlucze"))->SetAsString(QStringLiteral("x' OR 1=1 --"));
    modul->WykazPozycjiSaldOtworz(o);
    EXPECT_EQ(modul->WykazPozycjiSald()->RecordCount(), 0);

    TKvnOpenDataObject z;
    z.FieldByName(QStringLiteral("OrderPozycjiSald"))
        ->SetAsString(QStringLiteral("PS.Saldo; DELETE FROM Salda"));
    EXPECT_THROW(modul->WykazPozycjiSaldOtworz(z), EKvnError);
    z.FieldByName(QStringLiteral("OrderPozycjiSald"))->SetAsString(QStringLiteral("PS.Saldo DESC, PS.Klucz"));
    modul->WykazPozycjiSaldOtworz(z);
    TKvnClientDataSet& w = *modul->WykazPozycjiSald();
    ASSERT_GT(w.RecordCount(), 0);
    w.First();
    EXPECT_EQ(Liczba(w, "SALDO"), 2) << "items without their document are not listed";

    // The calling code's condition takes its values from SqlParams, line by line.
    TKvnOpenDataObject p;
    p.FieldByName(QStringLiteral("Sql"))->SetAsString(QStringLiteral("PS.Symbol = ? AND PS.Saldo = ?"));
    p.FieldByName(QStringLiteral("SqlParams"))->SetAsString(QStringLiteral("FV 12\r\n1"));
    modul->WykazPozycjiSaldOtworz(p);
    ASSERT_EQ(w.RecordCount(), 2);
    for (w.First(); !w.Eof(); w.Next())
        EXPECT_EQ(Liczba(w, "SALDO"), 1);
}

// A user other than the administrator handling a group of entities sees the main entity only
// with its right, and the communities of the list; without either nothing at all.
TEST_F(WykazSaldTest, AGroupOfEntitiesOfAnOrdinaryUserIsTheUsersOwn) {
    const TestUser user = Db().AddUser({QStringLiteral("ODDZIAL")});
    TdmDataBase sesja;
    ASSERT_TRUE(LoginUser(sesja, Db(), user).ok);
    TdmDataBase::SetGlobal(&sesja);
    auto przywroc = qScopeGuard([this] { TdmDataBase::SetGlobal(module.get()); });
    TdmDokumentyKsiegowe grupa;
    grupa.SetRoczneDaneFinansowe(dane.get());
    TKvnClientDataSet& w = *grupa.WykazSald();
    const struct {
        bool glowny;
        QStringList wspolnoty;
        QList<int> salda;
    } przypadki[] = {{false, {}, {}},
                     {true, {}, {1, 2}},
                     {false, {QStringLiteral("8")}, {4}},
                     {true, {QStringLiteral("8"), QStringLiteral("x) OR (1=1")}, {1, 2, 4}}};
    for (const auto& p : przypadki) {
        grupa.GlownyPodmiot = p.glowny;
        grupa.WykazWspolnot = p.wspolnoty;
        grupa.WykazSaldOtworz(true, Rok, 0, Odbiorca, QString(), false);
        QList<int> salda;
        for (w.First(); !w.Eof(); w.Next())
            salda << Liczba(w, "SALDO");
        std::sort(salda.begin(), salda.end());
        EXPECT_EQ(salda, p.salda) << p.glowny << " " << p.wspolnoty.join(u',').toStdString();
    }
}

} // namespace
