#include "accounting/dDokumentyKsiegowe.h"
#include "accounting/tests/KsiegiTestBed.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "platform/core/KvnFormatSettings.h"

#include <QLocale>

namespace {

constexpr int Odbiorca = 701;
constexpr int Pacjent = 702;

KvnCurrency Kwota(const char* text) {
    return *KvnCurrency::Parse(QString::fromLatin1(text));
}

class PrzelewyTest : public ModulKsiegTest {
protected:
    void SetUp() override {
        ModulKsiegTest::SetUp();
        Db().Exec("DELETE FROM PozycjePrzelewow");
        Db().Exec("DELETE FROM Przelewy");
        Db().Exec("DELETE FROM Firmy WHERE KLUCZ = :k", {Odbiorca});
        Db().Exec("DELETE FROM Pacjenci WHERE KLUCZ = :k", {Pacjent});
        Db().Exec("INSERT INTO Firmy (KLUCZ, NAZWA, NAZWAPRZ, NIP, KONTO, ADRKODPOCZTOWY, ADRMIEJSCOWOSC) "
                  "VALUES (:k, 'Apteka Centralna sp. z o.o.', 'Apteka Centralna', '123-456 32-18', "
                  "'12 1020 1097 0000 1234 5678 9012', '00-950', 'Warszawa')",
                  {Odbiorca});
        Db().Exec(
            "INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, KONTO) VALUES (:k, 'Nowak', 'Jan', '55 1140')",
            {Pacjent});
    }

    void Przelew(int klucz, const char* typ, int dotyczy, const char* kwota, const char* vat,
                 const char* split, const char* tytul1, const char* tytul2, const char* data = "2026-05-10",
                 const char* druk = "") {
        Db().Exec(
            "INSERT INTO Przelewy (KLUCZ, TYPDOTYCZY, DOTYCZY, KLUCZE, KWOTA, VAT, SPLITPAYMENT, TYTULEM1, "
            "TYTULEM2, DATA, DRUK, PODMIOT_FINANSOWY) VALUES (:k, :t, :d, '000201', :kw, :v, :s, :t1, :t2, "
            ":data, :druk, 0)",
            {klucz, typ, dotyczy, kwota, vat, split, tytul1, tytul2, data, druk});
    }

    QString Baza(const char* sql, const QVariantList& params = {}) {
        return Db().Select(QString::fromLatin1(sql), params).toString();
    }
};

TEST_F(PrzelewyTest, TheTitleAsSentFollowsSplitPaymentOnlyForAFirmWithVat) {
    const struct {
        const char* typ;
        int dotyczy;
        const char* vat;
        const char* split;
        const char* eliksir;
        QString opis;
    } cases[] = {
        {"K", Odbiorca, "23", "T", "53", "/VAT/23,00/IDC/1234563218/INV/FV 12/2020/TXT/czesc"},
        {"K", Odbiorca, "0", "T", "51", "FV 12/2020|czesc"},
        {"K", Odbiorca, "23", "", "51", "FV 12/2020|czesc"},
        {"C", Pacjent, "23", "T", "51", "FV 12/2020|czesc"},
    };
    int klucz = 900;
    for (const auto& c : cases) {
        Przelew(++klucz, c.typ, c.dotyczy, "123.45", c.vat, c.split, "FV 12/2020", "czesc");
        modul->PrzelewyOtwarcie(QString::fromLatin1(c.typ), c.dotyczy, QStringLiteral("0002%"));
        TKvnClientDataSet& p = *modul->Przelewy();
        ASSERT_TRUE(p.Locate(QStringLiteral("KLUCZ"), klucz)) << klucz;
        EXPECT_EQ(Tekst(p, "TypEliksir"), c.eliksir) << klucz;
        EXPECT_EQ(Tekst(p, "OpisLubSplit"), c.opis) << klucz;
        EXPECT_EQ(Liczba(p, "KwotaGroszy"), 12345);
        EXPECT_EQ(Tekst(p, "NazwaFirmy"), "") << "the analytic list calculates the names empty";
    }
    // The firm's name for transfers, its address, the split of the account number.
    Db().Exec("UPDATE Przelewy SET ODBKONTO = '12 1020 1097 0000 1234 5678 9012'");
    modul->PrzelewyOtwarcie(QStringLiteral("K"), Odbiorca, QStringLiteral("%"));
    TKvnClientDataSet& p = *modul->Przelewy();
    EXPECT_EQ(Tekst(p, "ODBNAZWA1"), "Apteka Centralna");
    EXPECT_EQ(Tekst(p, "OdbNazwa2a"), "00-950 Warszawa");
    EXPECT_EQ(Tekst(p, "OdbPrefix"), "12");
    EXPECT_EQ(Tekst(p, "OdbBank"), "10201097");
    EXPECT_EQ(Tekst(p, "TytulemRazem"), "FV 12/2020 czesc");
    {
        KvnFormatSettingsScope polskie{KvnFormatSettings(QLocale(QLocale::Polish))};
        p.Refresh();
        EXPECT_EQ(Tekst(p, "KwotaDoDruku"), "**123,45**");
    }
}

TEST_F(PrzelewyTest, LongTitlesSplitIntoPrintedHalvesAndTheSentTitleIsCut) {
    const QString dlugi = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqr");
    ASSERT_EQ(dlugi.size(), 54);
    Przelew(910, "K", Odbiorca, "10", "2.3", "T", dlugi.toLatin1().constData(), dlugi.toLatin1().constData());
    modul->PrzelewyOtwarcie(QStringLiteral("K"), Odbiorca, QStringLiteral("%"));
    TKvnClientDataSet& p = *modul->Przelewy();
    EXPECT_EQ(Tekst(p, "Tytulem1a"), dlugi.left(27));
    EXPECT_EQ(Tekst(p, "Tytulem1b"), dlugi.mid(27));
    EXPECT_EQ(Tekst(p, "OpisLubSplit"), QStringLiteral("/VAT/2,30/IDC/1234563218/INV/") + dlugi.left(35) +
                                            QStringLiteral("/TXT/") + dlugi.left(33));
}

TEST_F(PrzelewyTest, ItemsKeepTheTransfersAmountAndVatInStepAndAreNumberedAfterTheLast) {
    Przelew(920, "K", Odbiorca, "0", "0", "", "FV 1", "");
    modul->PrzelewyOtwarcie(QStringLiteral("K"), Odbiorca, QStringLiteral("%"));
    TKvnClientDataSet& pp = *modul->PozycjePrzelewow();
    ASSERT_TRUE(pp.Active()) << "the items follow the current transfer";
    EXPECT_EQ(pp.RecordCount(), 0);

    const auto kwotaBazy = [this] {
        return Baza("SELECT CAST(KWOTA AS NUMERIC(18,2)) || '/' || CAST(VAT AS NUMERIC(18,2)) || '/' || "
                    "COALESCE(SPLITPAYMENT, '-') FROM Przelewy WHERE KLUCZ = 920");
    };
    modul->PozycjePrzelewowAppend();
    pp.FieldByName(QStringLiteral("KWOTA")).SetAsCurrency(Kwota("100"));
    pp.FieldByName(QStringLiteral("VAT")).SetAsCurrency(Kwota("18.7"));
    pp.FieldByName(QStringLiteral("SYMBOL")).SetAsString(QStringLiteral("FV 1"));
    modul->PozycjePrzelewowZapisz();
    EXPECT_EQ(kwotaBazy(), "100.00/18.70/T");
    EXPECT_EQ(
        Baza("SELECT '' || CAST(WYPLACONO AS NUMERIC(18,2)) FROM PozycjePrzelewow WHERE DOKUMENT = 920"),
        "0.00");

    modul->PozycjePrzelewowAppend();
    EXPECT_EQ(Liczba(pp, "LP"), 2);
    EXPECT_EQ(Tekst(pp, "KLUCZE"), "000201");
    pp.FieldByName(QStringLiteral("KWOTA")).SetAsCurrency(Kwota("50"));
    modul->PozycjePrzelewowZapisz();
    EXPECT_EQ(kwotaBazy(), "150.00/18.70/T");

    // 100 becomes 80: the transfer loses 20.
    ASSERT_TRUE(pp.Locate(QStringLiteral("LP"), 1));
    pp.Edit();
    pp.FieldByName(QStringLiteral("KWOTA")).SetAsCurrency(Kwota("80"));
    modul->PozycjePrzelewowZapisz();
    EXPECT_EQ(kwotaBazy(), "130.00/18.70/T");

    ASSERT_TRUE(pp.Locate(QStringLiteral("LP"), 1));
    modul->PozycjePrzelewowUsun();
    EXPECT_EQ(kwotaBazy(), "50.00/0.00/-");
    EXPECT_EQ(Baza("SELECT COUNT(*) FROM PozycjePrzelewow WHERE DOKUMENT = 920"), "1");

    // A transfer of nothing keeps its split-payment mark.
    Db().Exec("UPDATE Przelewy SET KWOTA = 0, VAT = 0, SPLITPAYMENT = 'T' WHERE KLUCZ = 920");
    TKvnClientDataSet& p = *modul->Przelewy();
    p.Refresh();
    p.Edit();
    p.FieldByName(QStringLiteral("TYTULEM2")).SetAsString(QStringLiteral("x"));
    modul->PrzelewyZapisz(false);
    EXPECT_EQ(kwotaBazy(), "0.00/0.00/T");
}

TEST_F(PrzelewyTest, TheListTakesItsConditionsFromTheDataObjectAndOpensNothingWithoutOne) {
    Przelew(930, "K", Odbiorca, "100", "0", "", "A", "", "2026-05-10", "D");
    Przelew(931, "K", Odbiorca, "50", "0", "", "B", "", "2026-05-20", "");
    Przelew(932, "C", Pacjent, "70", "0", "", "C", "", "2026-05-10", "");
    Przelew(933, "K", FirmaTP, "20", "0", "", "D", "", "2026-06-02", "E");
    Db().Exec("INSERT INTO PozycjePrzelewow (DOKUMENT, LP, KWOTA, WYPLACONO) VALUES (930, 1, 100, 100)");
    Db().Exec("INSERT INTO PozycjePrzelewow (DOKUMENT, LP, KWOTA, WYPLACONO) VALUES (931, 1, 50, 10)");

    const struct {
        QDate pocz, kon;
        int status, zaplata, firma;
        QString klucze;
    } cases[] = {
        {{}, {}, 0, 0, 0, "930 931 933"},
        {QDate(2026, 5, 10), QDate(2026, 5, 10), 0, 0, 0, "930"},
        {QDate(2026, 5, 11), {}, 0, 0, 0, "931 933"},
        {{}, {}, 1, 0, 0, "930"},
        {{}, {}, 2, 0, 0, "933"},
        {{}, {}, 3, 0, 0, "931"},
        {{}, {}, 0, 1, 0, "930"},
        {{}, {}, 0, 2, 0, "931"},
        {{}, {}, 0, 3, 0, "933"},
        {{}, {}, 0, 0, FirmaTP, "933"},
    };
    for (const auto& c : cases) {
        TKvnOpenDataObject o;
        if (c.pocz.isValid())
            o.FieldByName(QStringLiteral("PrzelewowDataPocz"))->SetAsDateTime(c.pocz.startOfDay());
        if (c.kon.isValid())
            o.FieldByName(QStringLiteral("PrzelewowDataKon"))->SetAsDateTime(c.kon.startOfDay());
        o.FieldByName(QStringLiteral("PrzelewowStatus"))->SetAsInteger(c.status);
        o.FieldByName(QStringLiteral("PrzelewowZaplata"))->SetAsInteger(c.zaplata);
        o.FieldByName(QStringLiteral("PrzelewowFirma"))->SetAsInteger(c.firma);
        modul->PrzelewyOtwarcie(o);
        TKvnClientDataSet& p = *modul->Przelewy();
        ASSERT_TRUE(p.Active());
        QStringList klucze;
        for (p.First(); !p.Eof(); p.Next())
            klucze << QString::number(Liczba(p, "KLUCZ"));
        EXPECT_EQ(klucze.join(u' '), c.klucze) << c.status << c.zaplata << c.firma;
    }
    // Ordered by the entity's name (the own firm for no entity), then the recipient's.
    TKvnClientDataSet& p = *modul->Przelewy();
    p.First();
    EXPECT_EQ(Tekst(p, "NazwaPodmiotu"), "Szpital");
    EXPECT_EQ(Tekst(p, "NazwaFirmy"), "Hurtownia");

    // The administrator handling a group of entities has no entity condition: with no other
    // condition nothing is opened.
    modul->GrupowaObslugaPodmiotow = true;
    TKvnOpenDataObject pusty;
    modul->PrzelewyOtwarcie(pusty);
    EXPECT_FALSE(modul->Przelewy()->Active());
}

TEST_F(PrzelewyTest, TheListStoresItsRowsByStatementsAndDeletesATransferWithItsItems) {
    modul->PrzelewyOtwarcie(0, QDateTime(QDate(2026, 1, 1), QTime()), QDateTime(QDate(2026, 12, 31), QTime()),
                            0);
    TKvnClientDataSet& p = *modul->Przelewy();
    ASSERT_TRUE(p.Active());
    modul->PrzelewyAppend();
    const int klucz = Liczba(p, "KLUCZ");
    EXPECT_GT(klucz, 0);
    EXPECT_EQ(Data(p, "DATA").date(), QDate::currentDate());
    p.FieldByName(QStringLiteral("TYPDOTYCZY")).SetAsString(QStringLiteral("K"));
    p.FieldByName(QStringLiteral("DOTYCZY")).SetAsInteger(Odbiorca);
    EXPECT_EQ(Tekst(p, "ODBKONTO"), "12 1020 1097 0000 1234 5678 9012") << "the recipient's account";
    p.FieldByName(QStringLiteral("TYTULEM1")).SetAsString(QStringLiteral("Faktura O'Brien; 1=1"));
    p.FieldByName(QStringLiteral("DATA")).SetAsDateTime(QDateTime(QDate(2026, 3, 3), QTime()));
    modul->PrzelewyZapisz(true);
    EXPECT_EQ(Baza("SELECT TYTULEM1 FROM Przelewy WHERE KLUCZ = :k", {klucz}), "Faktura O'Brien; 1=1");
    ASSERT_TRUE(p.Locate(QStringLiteral("KLUCZ"), klucz)) << "the refreshed list holds the new transfer";
    EXPECT_EQ(Tekst(p, "NazwaFirmy"), "Apteka Centralna sp. z o.o.");

    // An edit goes by an UPDATE; changing the kind clears the recipient and the account.
    p.Edit();
    p.FieldByName(QStringLiteral("TYPDOTYCZY")).SetAsString(QStringLiteral("C"));
    EXPECT_TRUE(p.FieldByName(QStringLiteral("DOTYCZY")).IsNull());
    EXPECT_TRUE(p.FieldByName(QStringLiteral("ODBKONTO")).IsNull());
    p.FieldByName(QStringLiteral("DOTYCZY")).SetAsInteger(Pacjent);
    EXPECT_EQ(Tekst(p, "ODBKONTO"), "55 1140");
    modul->PrzelewyZapisz(true);
    EXPECT_EQ(Baza("SELECT TYPDOTYCZY || DOTYCZY || ODBKONTO FROM Przelewy WHERE KLUCZ = :k", {klucz}),
              "C702"
              "55 1140");
    EXPECT_FALSE(p.Locate(QStringLiteral("KLUCZ"), klucz)) << "the list shows transfers to firms only";

    Przelew(940, "K", Odbiorca, "10", "0", "", "X", "", "2026-04-01");
    Db().Exec("INSERT INTO PozycjePrzelewow (DOKUMENT, LP, KWOTA, WYPLACONO) VALUES (940, 1, 10, 0)");
    p.Refresh();
    ASSERT_TRUE(p.Locate(QStringLiteral("KLUCZ"), 940));
    modul->PrzelewyUsun();
    EXPECT_EQ(Baza("SELECT COUNT(*) FROM Przelewy WHERE KLUCZ = 940"), "0");
    EXPECT_EQ(Baza("SELECT COUNT(*) FROM PozycjePrzelewow WHERE DOKUMENT = 940"), "0");
    EXPECT_FALSE(p.Locate(QStringLiteral("KLUCZ"), 940));
}

TEST_F(PrzelewyTest, ReadyToIssueNeedsAnAmountAndBothAccounts) {
    Przelew(950, "K", Odbiorca, "10", "0", "", "A", "");
    Przelew(951, "K", Odbiorca, "10", "0", "", "B", "");
    Przelew(952, "K", Odbiorca, "0", "0", "", "C", "");
    Przelew(953, "K", Odbiorca, "10", "0", "", "D", "", "2026-05-10", "D");
    Db().Exec("UPDATE Przelewy SET ZLCKONTO = '11', ODBKONTO = '22' WHERE KLUCZ IN (950, 952, 953)");
    const struct {
        int tryb;
        QString klucze;
    } cases[] = {{1, "950 951 952"}, {2, "953"}, {3, "950"}};
    for (const auto& c : cases) {
        modul->PrzelewyOtwarcie(0, QDateTime(QDate(2026, 5, 10), QTime()),
                                QDateTime(QDate(2026, 5, 10), QTime()), c.tryb);
        TKvnClientDataSet& p = *modul->Przelewy();
        QStringList klucze;
        p.SetIndexFieldNames(QStringLiteral("KLUCZ"));
        for (p.First(); !p.Eof(); p.Next())
            klucze << QString::number(Liczba(p, "KLUCZ"));
        EXPECT_EQ(klucze.join(u' '), c.klucze) << c.tryb;
    }
}

} // namespace
