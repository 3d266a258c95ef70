#include "accounting/dDokumentyKsiegowe.h"
#include "accounting/oAutomaty.h"
#include "accounting/tests/KsiegiTestBed.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/memodata/KvnMemoFileDataSet.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "helpers/finfunc/RoczneDaneFinansowe.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"

#include <functional>

namespace {

// The header rules of documents typed by hand, in a June that has every month of the year
// behind or ahead of it.
class NaglowekTest : public ModulKsiegTest {
protected:
    void SetUp() override {
        ModulKsiegTest::SetUp();
        program->Formats.WriteAsString("Display", "DateFormat", "dd.mm.yyyy");
    }

    // A new header of the definition and month, dated by the module's defaults.
    TKvnClientDataSet& Nowy(int definicja, int miesiac) {
        modul->SetMiesiac(miesiac);
        modul->SetDefinicjaDokKsiegowego(definicja);
        modul->SetKluczDokumentu(0);
        return *modul->DokumentyKsiegowe();
    }

    static void Ustaw(TKvnClientDataSet& h, const char* pole, const QVariant& wartosc) {
        KvnField& f = h.FieldByName(QString::fromLatin1(pole));
        if (wartosc.isNull())
            f.Clear();
        else
            f.SetValue(wartosc);
    }

    // The refusal of saving the current header; empty when it was saved.
    QString Zapisz() {
        try {
            modul->DokumentyZapisz();
        } catch (const EKvnError& e) {
            return e.Message();
        }
        return {};
    }

    int Zapisanych(int klucz) {
        return Db().Count("SELECT COUNT(*) FROM DokumentyKsiegowe WHERE KLUCZ = :k", {klucz});
    }

    static QDateTime Dzien(int miesiac, int dzien) { return QDate(Rok, miesiac, dzien).startOfDay(); }

    KvnClockScope zegar{QDateTime(QDate(Rok, 6, 17), QTime(9, 30))};
};

TEST_F(NaglowekTest, EachCheckRefusesTheHeaderWithItsTextAndStoresNothing) {
    Db().Exec(
        "INSERT INTO DokumentyKsiegowe (KLUCZ, ROK, MIESIAC, TYP, DEFINICJA, DATA_REJ, SZABLON_RACH_NFZ) "
        "VALUES (7301, :r, 3, 'K', 104, :d, 44)",
        {Rok, Dzien(3, 31)});
    const struct {
        const char* nazwa;
        int definicja;
        int miesiac;
        std::function<void(TKvnClientDataSet&)> zmiana;
        const char* blad;
    } cases[] = {
        {"no issue date", 103, 5, [](auto& h) { Ustaw(h, "DATA_WYST", {}); }, "Brak jednej z dat dokumentu"},
        {"day zero", 103, 5, [](auto& h) { Ustaw(h, "DATA_PLAT", QDate(1899, 12, 30).startOfDay()); },
         "Brak jednej z dat dokumentu"},
        {"cost VAT above 100", 103, 5, [](auto& h) { Ustaw(h, "VATKOSZTOWY", 100.01); },
         "Błędny procent VAT-u kosztowego"},
        {"cost VAT below 0", 103, 5, [](auto& h) { Ustaw(h, "VATKOSZTOWY", -0.01); },
         "Błędny procent VAT-u kosztowego"},
        {"cost VAT of 100", 103, 5, [](auto& h) { Ustaw(h, "VATKOSZTOWY", 100); }, ""},
        {"registered in another month", 103, 5, [](auto& h) { Ustaw(h, "DATA_REJ", Dzien(4, 30)); },
         "Data dokumentu niezgodna z okresem ewidencyjnym"},
        {"registered in another year", 103, 5,
         [](auto& h) { Ustaw(h, "DATA_REJ", QDate(Rok + 1, 5, 31).startOfDay()); },
         "Data dokumentu niezgodna z okresem ewidencyjnym"},
        {"a purchase in currency without a symbol", 102, 5,
         [](auto& h) {
             Ustaw(h, "FIRMA", FirmaTP);
             Ustaw(h, "WLT_KRAJ", "EUR");
         },
         "Brak symbolu dowodu dla dokumentu walutowego"},
        {"a purchase in currency with a symbol", 102, 5,
         [](auto& h) {
             Ustaw(h, "FIRMA", FirmaTP);
             Ustaw(h, "WLT_KRAJ", "EUR");
             Ustaw(h, "SYMBOL", "FZ/7");
         },
         ""},
        {"a second cash report of a day", 104, 3, [](auto&) {}, "Istnieje już dokument za podany dzień"},
        {"a cash report of another day", 104, 3, [](auto& h) { Ustaw(h, "DATA_REJ", Dzien(3, 30)); }, ""},
        {"a bill template invoiced already", 103, 5, [](auto& h) { Ustaw(h, "SZABLON_RACH_NFZ", 44); },
         "Dla wybranego szablonu rachunku istnieje już faktura"},
    };
    for (const auto& c : cases) {
        TKvnClientDataSet& h = Nowy(c.definicja, c.miesiac);
        c.zmiana(h);
        const int klucz = modul->KluczDokumentu();
        EXPECT_EQ(Zapisz(), QString::fromUtf8(c.blad)) << c.nazwa;
        EXPECT_EQ(Zapisanych(klucz), *c.blad ? 0 : 1) << c.nazwa;
        if (*c.blad) {
            EXPECT_TRUE(Edytowany(h)) << c.nazwa << ": the header stays in edit";
        }
        modul->DokumentyAnuluj();
    }
}

TEST_F(NaglowekTest, ARequiredClassificationMustBeGiven) {
    TKvnClientDataSet& h = Nowy(103, 5);
    modul->OpisDefDokksiegowego()->Wymagane2 = true;
    Ustaw(h, "KLASYFIKACJA1", 3);
    EXPECT_EQ(Zapisz(), QStringLiteral("Brak klasyfikacji dokumentu"));
    Ustaw(h, "KLASYFIKACJA2", 4);
    EXPECT_EQ(Zapisz(), QString());
}

TEST_F(NaglowekTest, TheSaveFillsWhatTheHeaderLeftOpen) {
    // A sale date of day zero takes the registration date; the unit 0 is none; a new header
    // without a number takes the register's next one.
    TKvnClientDataSet& h = Nowy(103, 5);
    Ustaw(h, "DATA_SPRZ", {});
    Ustaw(h, "ZAKLAD", 0);
    const int klucz = modul->KluczDokumentu();
    ASSERT_EQ(Zapisz(), QString());
    EXPECT_EQ(Db().Select("SELECT DATA_SPRZ FROM DokumentyKsiegowe WHERE KLUCZ = :k", {klucz}).toDateTime(),
              Dzien(5, 31));
    EXPECT_TRUE(Db().Select("SELECT ZAKLAD FROM DokumentyKsiegowe WHERE KLUCZ = :k", {klucz}).isNull());
    const QString numer =
        Db().Select("SELECT NR_DOKUM FROM DokumentyKsiegowe WHERE KLUCZ = :k", {klucz}).toString();
    EXPECT_EQ(numer.size(), 15);
    EXPECT_GT(numer.trimmed().toInt(), 0);

    // Months 0 and 13 are dated on the first and the last day of the year, whatever was typed.
    for (const auto& [miesiac, data] : {std::pair{0, Dzien(1, 1)}, std::pair{13, Dzien(12, 31)}}) {
        TKvnClientDataSet& bo = Nowy(103, miesiac);
        Ustaw(bo, "DATA_REJ", Dzien(7, 4));
        const int k = modul->KluczDokumentu();
        ASSERT_EQ(Zapisz(), QString()) << miesiac;
        EXPECT_EQ(Db().Select("SELECT DATA_REJ FROM DokumentyKsiegowe WHERE KLUCZ = :k", {k}).toDateTime(),
                  data)
            << miesiac;
    }

    // Type "T" keeps its number as typed, only right-aligned.
    TKvnClientDataSet& t = Nowy(103, 5);
    Ustaw(t, "TYP", "T");
    Ustaw(t, "NR_DOKUM", " A/1");
    const int kt = modul->KluczDokumentu();
    ASSERT_EQ(Zapisz(), QString());
    EXPECT_EQ(Db().Select("SELECT NR_DOKUM FROM DokumentyKsiegowe WHERE KLUCZ = :k", {kt}).toString(),
              QStringLiteral(" A/1").rightJustified(15, u' '));
}

TEST_F(NaglowekTest, ADateFarFromTheRegistrationMonthIsAskedAbout) {
    KvnInteractionScope rozmowa;
    // A bank statement of March: the range runs from 1 February to 30 April.
    TKvnClientDataSet& h = Nowy(105, 3);
    Ustaw(h, "DATA_REJ", Dzien(3, 31));
    Ustaw(h, "DATA_WYST", Dzien(2, 1));
    Ustaw(h, "DATA_SPRZ", Dzien(4, 30));
    Ustaw(h, "DATA_OTRZ", Dzien(3, 31));
    Ustaw(h, "DATA_PLAT", Dzien(3, 31));
    const int klucz = modul->KluczDokumentu();
    ASSERT_EQ(Zapisz(), QString());
    EXPECT_TRUE(rozmowa.Script().Questions().isEmpty());

    TKvnClientDataSet& druga = Nowy(105, 3);
    Ustaw(druga, "DATA_REJ", Dzien(3, 30));
    Ustaw(druga, "DATA_WYST", Dzien(1, 31));
    Ustaw(druga, "DATA_OTRZ", Dzien(5, 1));
    const int k2 = modul->KluczDokumentu();
    rozmowa.Script().AnswerNext(false);
    EXPECT_THROW(modul->DokumentyZapisz(), EKvnAbort);
    ASSERT_EQ(rozmowa.Script().Questions().size(), 1);
    const QString pytanie = rozmowa.Script().Questions().front();
    EXPECT_TRUE(pytanie.startsWith(QStringLiteral("Data wystawienia podano -> 31.01.2026")))
        << pytanie.toStdString();
    EXPECT_TRUE(pytanie.endsWith(QStringLiteral("Czy tak ma pozostać ?"))) << pytanie.toStdString();
    EXPECT_EQ(Zapisanych(k2), 0);
    EXPECT_TRUE(Edytowany(druga));

    // Yes to the issue date leads to the receipt date's question, and Yes again saves.
    rozmowa.Script().Clear();
    rozmowa.Script().AnswerNext(true);
    rozmowa.Script().AnswerNext(true);
    EXPECT_EQ(Zapisz(), QString());
    ASSERT_EQ(rozmowa.Script().Questions().size(), 2);
    EXPECT_TRUE(rozmowa.Script().Questions().back().startsWith(
        QStringLiteral("Data otrzymania podano -> 01.05.2026")));
    EXPECT_EQ(Zapisanych(k2), 1);
    EXPECT_EQ(Zapisanych(klucz), 1);
}

TEST_F(NaglowekTest, TheStockDocumentsOfAnInvoiceTakeItsDataAsValuesNotAsText) {
    TKvnClientDataSet& h = Nowy(102, 5);
    const int klucz = modul->KluczDokumentu();
    const char* obrot =
        "INSERT INTO ObrotyMagazynu (KLUCZ, DO_FAKTURY, FAKTURA, FIRMA) VALUES (:k, :f, 'stara', 3)";
    Db().Exec(obrot, {9301, klucz});
    Db().Exec(obrot, {9302, klucz + 1000});
    Ustaw(h, "SYMBOL", "FZ/1'; DELETE FROM ObrotyMagazynu; --");
    Ustaw(h, "OPIS", QString(60, u'x'));
    Ustaw(h, "UMOWA", "U/2026/'7");
    Ustaw(h, "FIRMA", FirmaTP);
    ASSERT_EQ(Zapisz(), QString());
    EXPECT_EQ(Db().Select("SELECT FAKTURA FROM ObrotyMagazynu WHERE KLUCZ = 9301").toString(),
              "FZ/1'; DELETE FROM ObrotyMagazynu; --");
    EXPECT_EQ(Db().Select("SELECT OPIS FROM ObrotyMagazynu WHERE KLUCZ = 9301").toString(),
              QString(40, u'x'));
    EXPECT_EQ(Db().Select("SELECT UMOWA FROM ObrotyMagazynu WHERE KLUCZ = 9301").toString(), "U/2026/'7");
    EXPECT_EQ(Db().Select("SELECT FIRMA FROM ObrotyMagazynu WHERE KLUCZ = 9301").toInt(), FirmaTP);
    EXPECT_EQ(Db().Select("SELECT DATA_WYST FROM ObrotyMagazynu WHERE KLUCZ = 9301").toDateTime(),
              Dzien(5, 31));
    EXPECT_EQ(Db().Select("SELECT FAKTURA FROM ObrotyMagazynu WHERE KLUCZ = 9302").toString(), "stara");
}

TEST_F(NaglowekTest, TheVatPeriodFollowsTheLaterOfTheSaleAndReceiptDates) {
    TKvnClientDataSet& h = Nowy(102, 3);
    Ustaw(h, "DATA_SPRZ", Dzien(3, 20));
    EXPECT_EQ(Liczba(h, "VATMIESIAC"), 3);
    Ustaw(h, "DATA_OTRZ", Dzien(4, 2));
    EXPECT_EQ(Liczba(h, "VATMIESIAC"), 4);
    Ustaw(h, "DATA_OTRZ", Dzien(3, 25));
    EXPECT_EQ(Liczba(h, "VATMIESIAC"), 3);
    EXPECT_EQ(Liczba(h, "VATROK"), Rok);
    // A sale date after the receipt date moves the period by itself.
    Ustaw(h, "DATA_SPRZ", Dzien(5, 3));
    EXPECT_EQ(Liczba(h, "VATMIESIAC"), 5);
}

TEST_F(NaglowekTest, ThePaymentDateAndTermFollowEachOther) {
    TKvnClientDataSet& h = Nowy(101, 5);
    Ustaw(h, "DATA_WYST", Dzien(5, 10));
    Ustaw(h, "DATA_OTRZ", Dzien(5, 12));
    Ustaw(h, "TERMIN_PLAT", 14);
    EXPECT_EQ(Data(h, "DATA_PLAT"), Dzien(5, 24));
    Ustaw(h, "DATA_PLAT", Dzien(5, 31));
    EXPECT_EQ(Liczba(h, "TERMIN_PLAT"), 21);
    Ustaw(h, "DATA_WYST", Dzien(5, 11));
    EXPECT_EQ(Data(h, "DATA_PLAT"), Dzien(6, 1));

    // Counted from the receipt date: a sales invoice's term still counts from the issue date,
    // a change of the receipt date from the receipt date.
    Ustaw(h, "TYP_TER_PLAT", "O");
    EXPECT_EQ(Data(h, "DATA_PLAT"), Dzien(6, 1));
    Ustaw(h, "DATA_OTRZ", Dzien(5, 13));
    EXPECT_EQ(Data(h, "DATA_PLAT"), Dzien(6, 3));
    Ustaw(h, "DATA_PLAT", Dzien(6, 13));
    EXPECT_EQ(Liczba(h, "TERMIN_PLAT"), 31);
}

TEST_F(NaglowekTest, ThePartyAndTheCorrectionLinkClearWhatNoLongerFits) {
    TKvnClientDataSet& h = Nowy(102, 5);
    const auto korekta = [&h] {
        Ustaw(h, "VATKOREKTA", "T");
        Ustaw(h, "VATORYGSYMBOL", "FZ/1");
        Ustaw(h, "VATORYGKLUCZ", 7001);
    };
    korekta();
    EXPECT_EQ(Liczba(h, "VATORYGKLUCZ"), 7001);
    Ustaw(h, "VATORYGDATA_WYST", Dzien(4, 1));
    EXPECT_EQ(Liczba(h, "VATORYGKLUCZ"), 0) << "a corrected document typed by hand is not linked by key";
    korekta();
    Ustaw(h, "VATKOREKTA", "N");
    EXPECT_TRUE(Tekst(h, "VATORYGSYMBOL").isEmpty());
    EXPECT_EQ(Liczba(h, "VATORYGKLUCZ"), 0);

    Ustaw(h, "PACJENT", 12);
    korekta();
    Ustaw(h, "FIRMA", WlasnaFirma);
    EXPECT_EQ(Liczba(h, "PACJENT"), 0);
    EXPECT_EQ(Liczba(h, "VATORYGKLUCZ"), 0);
    EXPECT_TRUE(Tekst(h, "DANE").isEmpty()) << "a firm of another kind leaves the JPK class alone";
    Ustaw(h, "PACJENT", 12);
    EXPECT_EQ(Liczba(h, "FIRMA"), 0);

    // The module's firm comes with the party kind "K".
    modul->Firma = WlasnaFirma;
    Ustaw(h, "TYPDOTYCZY", "K");
    EXPECT_EQ(Liczba(h, "FIRMA"), WlasnaFirma);
    EXPECT_EQ(Liczba(h, "PACJENT"), 0);
}

TEST_F(NaglowekTest, AFirmOfTheTpKindMarksTheJpkClassOnlyWhenNoneWasGiven) {
    TKvnClientDataSet& h = Nowy(102, 5);
    Ustaw(h, "FIRMA", FirmaTP);
    EXPECT_EQ(TKvnParamList(Tekst(h, "DANE")).ReadAsString("VAT", "KlasJPK"), "TP");
    Ustaw(h, "FIRMA", WlasnaFirma);
    Ustaw(h, "DANE", "[VAT]\r\nKlasJPK=MPP\r\n");
    Ustaw(h, "FIRMA", FirmaTP);
    EXPECT_EQ(TKvnParamList(Tekst(h, "DANE")).ReadAsString("VAT", "KlasJPK"), "MPP");
}

} // namespace

namespace {

// The calculated fields of stored headers, each read as the lists show it.
class PolaNaglowkaTest : public NaglowekTest {
protected:
    int Zapisany(int definicja, const char* typ, int miesiac, const QString& numer, const QDateTime& data) {
        const int klucz = ++ostatni;
        Db().Exec(
            "INSERT INTO DokumentyKsiegowe (KLUCZ, ROK, MIESIAC, TYP, TYP_DOKUM, DEFINICJA, NR_DOKUM, "
            "DATA_REJ, DATA_WYST, VATKOREKTA, VATORYGKLUCZ) VALUES (:k, :r, :m, :t, 'X', :d, :n, :d1, :d2, "
            "'N', 0)",
            {klucz, Rok, miesiac, typ, definicja, numer.rightJustified(15, u' '), data, data});
        return klucz;
    }

    TKvnClientDataSet& Otworz(int klucz) {
        modul->SetKluczDokumentu(klucz);
        return *modul->DokumentyKsiegowe();
    }

    static inline int ostatni = 7600;
};

TEST_F(PolaNaglowkaTest, TheNumberPartyAndSidesOfAHeader) {
    const int klucz = Zapisany(102, "Z", 5, "14", Dzien(5, 14));
    Db().Exec("UPDATE DokumentyKsiegowe SET FIRMA = :f, WINIEN = 10, MA = 10.004 WHERE KLUCZ = :k",
              {FirmaTP, klucz});
    TKvnClientDataSet& h = Otworz(klucz);
    const QString numer = Tekst(h, "OpisDokumentu");
    EXPECT_TRUE(numer.contains(u"14")) << numer.toStdString();
    EXPECT_EQ(Tekst(h, "NiezgodnoscStron"), "") << "sides equal to the grosz";
    EXPECT_FALSE(Tekst(h, "OpisFirmy").isEmpty());
    EXPECT_EQ(Tekst(h, "OpisKontrahenta"), Tekst(h, "OpisFirmy"));
    EXPECT_EQ(Tekst(h, "OpisFirmyPacZakladu"), Tekst(h, "OpisFirmy")) << "no separator without a unit";
    EXPECT_TRUE(Tekst(h, "OpisOsoby").isEmpty());

    Db().Exec("UPDATE DokumentyKsiegowe SET MA = 9.99, VATKOREKTA = 'T' WHERE KLUCZ = :k", {klucz});
    TKvnClientDataSet& k = Otworz(klucz);
    EXPECT_EQ(Tekst(k, "NiezgodnoscStron"), "?");
    EXPECT_EQ(Tekst(k, "OpisDokumentu"), numer + "/K");
}

TEST_F(PolaNaglowkaTest, ACorrectionNamesItsDocumentsAndAChainThatLoopsEnds) {
    const int faktura = Zapisany(102, "Z", 4, "1", Dzien(4, 2));
    const int korekta = Zapisany(102, "Z", 5, "2", Dzien(5, 6));
    const int druga = Zapisany(102, "Z", 5, "3", Dzien(5, 20));
    const char* link = "UPDATE DokumentyKsiegowe SET VATKOREKTA = 'T', VATORYGKLUCZ = :o WHERE KLUCZ = :k";
    Db().Exec(link, {faktura, korekta});
    Db().Exec(link, {korekta, druga});
    const QString numerFaktury = Tekst(Otworz(faktura), "OpisDokumentu");
    const QString numerKorekty = Tekst(Otworz(korekta), "OpisDokumentu");
    ASSERT_TRUE(numerKorekty.endsWith("/K"));

    TKvnClientDataSet& f = Otworz(faktura);
    EXPECT_EQ(Tekst(f, "OpisKorekty"), "Korekta w " + numerKorekty);
    EXPECT_TRUE(f.FieldByName("KorektaZwykla").AsBoolean());
    EXPECT_FALSE(f.FieldByName("KorektaVAT").AsBoolean());

    TKvnClientDataSet& d = Otworz(druga);
    EXPECT_EQ(Tekst(d, "OpisSeriiKorekt"),
              numerFaktury + " z dn.02.04.2026, " + numerKorekty + " z dn.06.05.2026");

    // The first document named as correcting the last: the walk stops at the repeat.
    Db().Exec(link, {druga, faktura});
    TKvnClientDataSet& petla = Otworz(druga);
    EXPECT_EQ(Tekst(petla, "OpisSeriiKorekt"),
              numerFaktury + "/K z dn.02.04.2026, " + numerKorekty + " z dn.06.05.2026");

    // A VAT document posting the first correction of the invoice's register.
    Db().Exec("INSERT INTO RejestryVAT (KLUCZ, DOKUMENT, ROK, MIESIAC, WERSJA) VALUES (8801, :d, :r, 5, 1)",
              {korekta, Rok});
    const int vat = Zapisany(103, "V", 5, "9", Dzien(5, 30));
    Db().Exec("UPDATE DokumentyKsiegowe SET ORYGINAL = 8801 WHERE KLUCZ = :k", {vat});
    const QString numerVat = Tekst(Otworz(vat), "OpisDokumentu");
    const QString numerDrugiej = Tekst(Otworz(druga), "OpisDokumentu");
    TKvnClientDataSet& k = Otworz(korekta);
    EXPECT_EQ(Tekst(k, "OpisKorekty"), "Korekta w " + numerDrugiej + ", Korekta VAT w " + numerVat);
    EXPECT_TRUE(k.FieldByName("KorektaVAT").AsBoolean());
}

TEST_F(PolaNaglowkaTest, ACashReportShowsItsClosingBalanceAndAMismatchWithTheLastOne) {
    const int pierwszy = Zapisany(105, "B", 8, "1", Dzien(8, 3));
    const int drugi = Zapisany(105, "B", 8, "2", Dzien(8, 4));
    const char* kwoty = "UPDATE DokumentyKsiegowe SET BO = :bo, WPLATY = :w, WYPLATY = :y, BO_VAT = 0, "
                        "WPLATY_VAT = :wv, WYPLATY_VAT = 0 WHERE KLUCZ = :k";
    Db().Exec(kwoty, {0, 100.25, 40, 10, pierwszy});
    Db().Exec(kwoty, {60.25, 5, 0, 0, drugi});
    TKvnClientDataSet& p = Otworz(pierwszy);
    EXPECT_EQ(p.FieldByName("BZ").AsCurrency(), *KvnCurrency::Parse(u"60.25"));
    EXPECT_EQ(p.FieldByName("BZ_VAT").AsCurrency(), KvnCurrency::FromInteger(10));
    EXPECT_EQ(p.FieldByName("PoprzednieBZ").AsCurrency(), KvnCurrency());
    EXPECT_EQ(Tekst(p, "BladBO"), "") << "the first report of a register with BO 0";
    EXPECT_EQ(p.FieldByName("BZ_netto").AsCurrency(), *KvnCurrency::Parse(u"50.25"));

    TKvnClientDataSet& d = Otworz(drugi);
    EXPECT_EQ(d.FieldByName("PoprzednieBZ").AsCurrency(), *KvnCurrency::Parse(u"60.25"));
    EXPECT_EQ(Tekst(d, "BladBO"), "");
    EXPECT_EQ(Tekst(d, "BladBO_VAT"), "?") << "the VAT opening balance is not the last closing one";
}

TEST_F(PolaNaglowkaTest, TheContractAndDictionariesOfAnNfzInvoice) {
    program->Params.WriteAsString("OddzialyNFZ", "07", "Mazowiecki");
    program->Params.WriteAsString("TypyRachunkuNFZ", "R", "Rachunek podstawowy");
    Db().Exec("INSERT INTO Umowy_nfz (KLUCZ, NUMER, PIERWOTNY_NUMER) VALUES (61, 'U/2026/2', 'U/2026/1')");
    const int klucz = Zapisany(101, "F", 5, "5", Dzien(5, 5));
    Db().Exec("UPDATE DokumentyKsiegowe SET UMOWA_NFZ = 61, ODDZIAL_NFZ = '07', TYP_RACH_NFZ = 'R' WHERE "
              "KLUCZ = :k",
              {klucz});
    TKvnClientDataSet& h = Otworz(klucz);
    EXPECT_EQ(Tekst(h, "OpisUmowyNFZ"), "U/2026/2");
    EXPECT_EQ(Tekst(h, "OpisUmowyNFZPierwotnej"), "U/2026/1");
    EXPECT_EQ(Tekst(h, "OpisOddzialuNFZ"), "Mazowiecki");
    EXPECT_EQ(Tekst(h, "OpisTypuRachunkuNFZ"), "Rachunek podstawowy");
}

TEST_F(PolaNaglowkaTest, TheVatAmountsPerRate) {
    program->Params.WriteAsString(QString::number(Rok) + ":ProcentyVat", "A", "23");
    program->Params.WriteAsString(QString::number(Rok) + ":ProcentyVat", "Z", "zw");
    const int klucz = Zapisany(101, "F", 5, "6", Dzien(5, 6));
    Db().Exec("UPDATE DokumentyKsiegowe SET VATROK = :r, DANE = :dane WHERE KLUCZ = :k",
              {Rok, "[Netto]\r\nA=100,50\r\nZ=50\r\n[Vat]\r\nA=23,12\r\n", klucz});
    Otworz(klucz);
    TKvnMemoFileDataSet& t = modul->DKNettoVatBrutto;
    ASSERT_TRUE(t.Active());
    ASSERT_EQ(t.RecordCount(), 2);
    t.First();
    EXPECT_EQ(t.FieldByName("Stawka").AsString(), "A");
    EXPECT_EQ(t.FieldByName("Opis").AsString(), "23");
    EXPECT_DOUBLE_EQ(t.FieldByName("Procent").AsFloat(), 23);
    EXPECT_DOUBLE_EQ(t.FieldByName("Vat").AsFloat(), 23.12);
    EXPECT_DOUBLE_EQ(t.FieldByName("Brutto").AsFloat(), 123.62);
    t.Next();
    EXPECT_EQ(t.FieldByName("Opis").AsString(), "zw");
    EXPECT_TRUE(t.FieldByName("Vat").IsNull()) << "an exempt rate has no VAT";
    EXPECT_DOUBLE_EQ(t.FieldByName("Brutto").AsFloat(), 50);
}

} // namespace
