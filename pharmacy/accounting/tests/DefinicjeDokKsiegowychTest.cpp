#include "accounting/tests/KsiegiTestBed.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnInteraction.h"
#include "helpers/finfunc/RoczneDaneFinansowe.h"
#include "pharmacy/accounting/dDefinicjeDokKsiegowych.h"
#include "platform/core/KvnError.h"
#include "registers/firms/dmCennikiSprzedazy.h"

#include <array>
#include <gtest/gtest.h>

namespace {

constexpr int kApteczka = 7900;
constexpr int kInnaApteczka = 7901;

QString Blad(const std::function<void()>& praca) {
    try {
        praca();
    } catch (const EKvnAbort&) {
        return QStringLiteral("(przerwano)");
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

class DefinicjeDokKsiegowychTest : public KsiegiTest {
protected:
    static void SetUpTestSuite() {
        KsiegiTest::SetUpTestSuite();
        database->Exec("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (:k, 'Apteczka interny', 'O')",
                       {kApteczka});
        database->Exec("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (:k, 'Apteczka chirurgii', 'O')",
                       {kInnaApteczka});
    }

    void SetUp() override {
        KsiegiTest::SetUp();
        database->Exec("DELETE FROM PozDefinicjiDokKsiegowych WHERE DEFINICJA >= 20000 OR DEFINICJA BETWEEN "
                       "7900 AND 7999");
        database->Exec(
            "DELETE FROM DefinicjeDokKsiegowych WHERE KLUCZ >= 20000 OR KLUCZ BETWEEN 7900 AND 7999");
        dane = std::make_unique<TRoczneDaneFinansowe>(0, Rok);
        dm = std::make_unique<TdmDefinicjeDokKsiegowych>();
        dm->SetRoczneDaneFinansowe(dane.get());
    }

    void TearDown() override {
        dm.reset();
        dane.reset();
        KsiegiTest::TearDown();
    }

    KvnDataSet& Def() { return *dm->DefinicjeDokKsiegowych(); }
    KvnDataSet& Poz() { return *dm->PozDefinicjiDokKsiegowych(); }

    // A new definition of the register of the unit, named, saved.
    QString NowaDefinicja(const QString& rodzaj, const QString& podrodzaj, int zaklad) {
        dm->DefinicjeDokKsiegowychOtworz(rodzaj, podrodzaj, zaklad);
        dm->DefinicjeDokKsiegowychAppend();
        Def().FieldByName(QStringLiteral("ZAKLAD")).SetAsInteger(zaklad);
        Def().FieldByName(QStringLiteral("NAZWA")).SetAsString(QStringLiteral("Dekretacja"));
        return Blad([&] { dm->DefinicjeDokKsiegowychZapisz(); });
    }

    KvnInteractionScope rozmowa;
    std::unique_ptr<TRoczneDaneFinansowe> dane;
    std::unique_ptr<TdmDefinicjeDokKsiegowych> dm;
};

TEST_F(DefinicjeDokKsiegowychTest, StoreDefinitionsOfTwoUnitsCoexistAndAnEmptySubkindIsXXX) {
    dm->Typ = QStringLiteral("E");
    EXPECT_EQ(NowaDefinicja(QStringLiteral("MM+"), QStringLiteral("ZAP"), kApteczka), QString());
    EXPECT_EQ(NowaDefinicja(QStringLiteral("MM+"), QStringLiteral("ZAP"), kInnaApteczka), QString());
    EXPECT_EQ(
        database->Count("SELECT COUNT(*) FROM DefinicjeDokKsiegowych WHERE TYP = 'E' AND RODZAJ = 'MM+' "
                        "AND PODRODZAJ = 'ZAP' AND ROK = :r",
                        {Rok}),
        2);
    EXPECT_EQ(NowaDefinicja(QStringLiteral("IR"), QString(), kApteczka), QString());
    EXPECT_EQ(Tekst(Def(), "PODRODZAJ"), "XXX");
    // The same symbols twice in a register type that checks them.
    dm->Typ = QStringLiteral("P");
    EXPECT_EQ(NowaDefinicja(QStringLiteral("PK2"), QString(), 0), QString());
    EXPECT_EQ(NowaDefinicja(QStringLiteral("PK2"), QString(), 0),
              QStringLiteral("Istnieje już grupa dokumentów o podanej symbolice"));
    dm->DefinicjeDokKsiegowychAnuluj();
}

TEST_F(DefinicjeDokKsiegowychTest, TheDefinitionsSaveTestsInTheirOrder) {
    dm->Typ = QStringLiteral("E");
    const struct {
        const char* rodzaj;
        const char* nazwa;
        int k1, k2, k3;
        const char* blad;
    } przypadki[] = {
        {"_X", "Dekretacja", 0, 0, 0, "Znak '_' na początku symbolu jest zastrzeżony"},
        {"", "Dekretacja", 0, 0, 0, "Brak rodzaju/symbolu/kwoty"},
        {"RW", "", 0, 0, 0, "Brak nazwy"},
        {"RW", "Dekretacja", 0, 0, 0, ""},
        {"RW", "Dekretacja", 0, 0, 5, ""},
        {"RW", "Dekretacja", 2, 0, 2, "Powtórzenie klasyfikacji dokumentu"},
        {"RW", "Dekretacja", 0, 3, 3, "Powtórzenie klasyfikacji dokumentu"},
        {"RW", "Dekretacja", 4, 4, 0, "Powtórzenie klasyfikacji dokumentu"},
    };
    for (const auto& c : przypadki) {
        dm->DefinicjeDokKsiegowychOtworz(QString(), QString(), 0);
        dm->DefinicjeDokKsiegowychAppend();
        Def().FieldByName(QStringLiteral("RODZAJ")).SetAsString(QString::fromUtf8(c.rodzaj));
        Def().FieldByName(QStringLiteral("NAZWA")).SetAsString(QString::fromUtf8(c.nazwa));
        Def().FieldByName(QStringLiteral("KLASYFIKACJA1")).SetAsInteger(c.k1);
        Def().FieldByName(QStringLiteral("KLASYFIKACJA2")).SetAsInteger(c.k2);
        Def().FieldByName(QStringLiteral("KLASYFIKACJA3")).SetAsInteger(c.k3);
        Def().FieldByName(QStringLiteral("WYMAGANE1")).SetAsString(QStringLiteral("T"));
        EXPECT_EQ(Blad([&] { dm->DefinicjeDokKsiegowychZapisz(); }), QString::fromUtf8(c.blad))
            << c.rodzaj << " " << c.k1 << c.k2 << c.k3;
        if (!*c.blad && c.k1 == 0) {
            EXPECT_EQ(Tekst(Def(), "WYMAGANE1"), QString()) << "a classification of 0 is not required";
        }
        dm->DefinicjeDokKsiegowychAnuluj();
    }
    // The type letters "C" and "V" may begin their symbols with "_".
    dm->Typ = QStringLiteral("V");
    EXPECT_EQ(NowaDefinicja(QStringLiteral("_VX"), QString(), 0), QString());
}

// Register fields carry their values into others; a chain may not close on itself.
TEST_F(DefinicjeDokKsiegowychTest, RegisterFieldLinksMayNotFormACycle) {
    dm->Typ = QStringLiteral("R");
    const auto pole = [](int klucz, const char* ident, int doPola) {
        return QStringLiteral("%1\t%2\t\tPole %2\t-\t%3\t%4\t0\t\t")
            .arg(klucz)
            .arg(QLatin1String(ident))
            .arg(doPola)
            .arg(doPola ? QStringLiteral("1") : QString());
    };
    const struct {
        const char* przypadek;
        QStringList pola;
        const char* blad;
    } przypadki[] = {
        {"A into A", {pole(1, "A", 1)}, "Występują cykliczne powiązania między polami"},
        {"A into B into A",
         {pole(1, "A", 2), pole(2, "B", 1)},
         "Występują cykliczne powiązania między polami"},
        {"A into B into C", {pole(1, "A", 2), pole(2, "B", 3), pole(3, "C", 0)}, ""},
    };
    int klucz = 7950;
    for (const auto& c : przypadki) {
        ++klucz;
        database->Exec(
            "INSERT INTO DefinicjeDokKsiegowych (KLUCZ, ROK, TYP, RODZAJ, PODRODZAJ, NAZWA, DANE) VALUES "
            "(:k, :r, 'R', :rodzaj, 'XXX', 'Rejestr', :dane)",
            {klucz, Rok, QStringLiteral("RG%1").arg(klucz - 7950),
             QStringLiteral("[PolaRejestru]\r\n") + c.pola.join(QStringLiteral("\r\n")) +
                 QStringLiteral("\r\n")});
        dm->DefinicjeDokKsiegowychOtworz(klucz);
        ASSERT_EQ(dm->WykazPolRejestru.size(), c.pola.size());
        DoEdycji(Def());
        Def().FieldByName(QStringLiteral("NAZWA")).SetAsString(QStringLiteral("Rejestr ogólny"));
        EXPECT_EQ(Blad([&] { dm->DefinicjeDokKsiegowychZapisz(); }), QString::fromUtf8(c.blad))
            << c.przypadek;
        dm->DefinicjeDokKsiegowychAnuluj();
    }
}

TEST_F(DefinicjeDokKsiegowychTest, ADeletedFieldThatALinePostsStopsTheSaveAfterTheQuestion) {
    dm->Typ = QStringLiteral("R");
    database->Exec(
        "INSERT INTO DefinicjeDokKsiegowych (KLUCZ, ROK, TYP, RODZAJ, PODRODZAJ, NAZWA, DANE) VALUES "
        "(7960, :r, 'R', 'RGX', 'XXX', 'Rejestr', :dane)",
        {Rok, QStringLiteral("[PolaRejestru]\r\n1\tA\t\tPole A\t23\t0\t\t0\t\t\r\n"
                             "2\tB\t\tPole B\t-\t0\t\t0\t\t\r\n[DanePomocnicze]\r\nKlucz=2\r\n")});
    database->Exec(
        "INSERT INTO PozDefinicjiDokKsiegowych (DEFINICJA, ROK, LP, IDENT, OPERACJA, SZABLON, STRONA, "
        "DANE) VALUES (7960, :r, 1, 'A', 'Ksg', '201-01', 'W', :dane)",
        {Rok, QStringLiteral("[Dekretacja]\r\nKwota=v1\r\n")});
    dm->DefinicjeDokKsiegowychOtworz(7960);
    dm->PodlaczPolaRejestru();
    ASSERT_TRUE(dm->PolaRejestru.Active());
    ASSERT_EQ(dm->PolaRejestru.RecordCount(), 2);
    // The amount dictionary offers the fields, the VAT and gross of the field with a rate.
    const QString kwoty = dm->SlownikKwoty();
    EXPECT_TRUE(kwoty.contains(
        QStringLiteral("\r\n1=A : Pole A\r\n2=B : Pole B\r\nv1=Vat A : Pole A\r\nb1=Brutto A : Pole A\r\n")))
        << kwoty.toStdString();
    DoEdycji(Def());
    ASSERT_TRUE(dm->PolaRejestru.Locate(QStringLiteral("Klucz"), 1));
    dm->PolaRejestruUsun();
    EXPECT_EQ(dm->WykazPolRejestru, QStringList{QStringLiteral("2=B : Pole B")});
    rozmowa.Script().AnswerNext(false);
    EXPECT_EQ(Blad([&] { dm->DefinicjeDokKsiegowychZapisz(); }), QStringLiteral("(przerwano)"));
    rozmowa.Script().AnswerNext(true);
    EXPECT_EQ(Blad([&] { dm->DefinicjeDokKsiegowychZapisz(); }),
              QStringLiteral("Usunięte pola rejestru występują w dekretacji"));
    EXPECT_EQ(rozmowa.Script().Questions().size(), 2);
    EXPECT_TRUE(
        rozmowa.Script().Questions().value(0).startsWith(QStringLiteral("Zostały usunięte pola rejestru")));
    dm->DefinicjeDokKsiegowychAnuluj();
    EXPECT_EQ(dm->WykazPolRejestru.size(), 2) << "the cancelled edit reads the stored fields again";
}

TEST_F(DefinicjeDokKsiegowychTest, ThePharmacysDictionariesAndTheLineDescriptions) {
    dm->Typ = QStringLiteral("E");
    EXPECT_EQ(dm->SlownikKwoty(),
              QStringLiteral("_D+=Kwota przychodu dokumentu\r\n_D-=Kwota rozchodu dokumentu\r\n"));
    EXPECT_EQ(dm->SlownikOperacji(), QStringLiteral("Ksg=Księgowanie na koncie\r\n"));
    EXPECT_EQ(dm->OpisKwoty(QStringLiteral("[Dekretacja]\r\nZnak=-\r\nKwota=_D-\r\n")),
              QStringLiteral("- Kwota rozchodu dokumentu"));
    EXPECT_EQ(dm->OpisKwoty(QStringLiteral("[Dekretacja]\r\nKwota=_D-\r\n")),
              QStringLiteral("Kwota rozchodu dokumentu"));

    // A new line of the register: the largest number + 1, posted on the account as "W".
    EXPECT_EQ(NowaDefinicja(QStringLiteral("RW"), QStringLiteral("PLP"), kApteczka), QString());
    for (int i = 1; i <= 2; ++i) {
        dm->PozDefinicjiDokKsiegowychAppend();
        EXPECT_EQ(Liczba(Poz(), "LP"), i);
        EXPECT_EQ(Tekst(Poz(), "OPERACJA"), "Ksg");
        EXPECT_EQ(Tekst(Poz(), "STRONA"), "W");
        Poz().FieldByName(QStringLiteral("IDENT")).SetAsString(QString::number(i));
        if (i == 1) {
            EXPECT_EQ(Blad([&] { dm->PozDefinicjiDokKsiegowychZapisz(); }),
                      QStringLiteral("Brak konta/Szablonu"));
        }
        Poz().FieldByName(QStringLiteral("SZABLON")).SetAsString(QStringLiteral("201-01"));
        Poz()
            .FieldByName(QStringLiteral("DANE"))
            .SetAsString(QStringLiteral("[Dekretacja]\r\nKwota=_D-\r\nZnak=-\r\n"));
        EXPECT_EQ(Blad([&] { dm->PozDefinicjiDokKsiegowychZapisz(); }), QString());
    }
    EXPECT_EQ(Tekst(Poz(), "OpisKwoty"), QStringLiteral("- Kwota rozchodu dokumentu"));
    EXPECT_EQ(Tekst(Poz(), "KontoSzablon"), QStringLiteral("201-01"));
    EXPECT_EQ(Tekst(Poz(), "OpisOperacji"), QStringLiteral("Księgowanie na koncie"));
    EXPECT_EQ(database->Count("SELECT COUNT(*) FROM PozDefinicjiDokKsiegowych WHERE DEFINICJA = :d",
                              {Liczba(Def(), "KLUCZ")}),
              2);
}

TEST_F(DefinicjeDokKsiegowychTest, TheVatAmountsSkipAnExemptRateAndEndWithTheRegistersTotals) {
    program->Params.WriteAsString(QString::number(Rok) + QStringLiteral(":ProcentyVat"), "A", "23");
    program->Params.WriteAsString(QString::number(Rok) + QStringLiteral(":ProcentyVat"), "E", "zw");
    dm->Typ = QStringLiteral("V");
    const QStringList linie = dm->SlownikKwoty().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    EXPECT_TRUE(linie.contains(QStringLiteral("NE= Netto zw")));
    EXPECT_TRUE(linie.contains(QStringLiteral("VA= Vat 23")));
    EXPECT_FALSE(linie.contains(QStringLiteral("VE= Vat zw")));
    ASSERT_GE(linie.size(), 3);
    EXPECT_EQ(linie.mid(linie.size() - 3),
              (QStringList{QStringLiteral("VK_=VAT KOSZTOWY"), QStringLiteral("VO_=VAT DO ODLICZENIA"),
                           QStringLiteral("B_=BRUTTO")}));
}

TEST_F(DefinicjeDokKsiegowychTest, TheSettlementDictionaryIsBuiltOncePerRegisterAndSide) {
    const QString pierwszy = dm->SlownikDokumentowRozrachunkowych(QStringLiteral("A"), QStringLiteral("WN"));
    EXPECT_EQ(dm->SlownikDokumentowRozrachunkowych(QStringLiteral("A"), QStringLiteral("WN")), pierwszy);
    EXPECT_EQ(dm->OdczytySlownikaRozrachunkow(), 1);
    dm->SlownikDokumentowRozrachunkowych(QStringLiteral("A"), QStringLiteral("MA"));
    EXPECT_EQ(dm->OdczytySlownikaRozrachunkow(), 2);
    EXPECT_TRUE(pierwszy.startsWith(QStringLiteral("C_CZM=Opłata miesięczna\r\n")));
    EXPECT_TRUE(pierwszy.contains(QStringLiteral("C_DWJ=Do wyjaśnienia")));
    EXPECT_FALSE(dm->SlownikDokumentowRozrachunkowych(QStringLiteral("_"), QStringLiteral("MA"))
                     .contains(QStringLiteral("C_DWJ")));
}

// The descriptions of the other register types' lines, each from the sections of the entity's
// parameters its memo values name (empty parts left out), the asset, its classification and the
// settlement document read where they are kept.
TEST_F(DefinicjeDokKsiegowychTest, TheOtherTypesLinesAreDescribedFromTheirData) {
    TKvnParamList& par = PodmiotParams(0);
    for (const auto& [sekcja, klucz, tekst] : std::initializer_list<std::array<const char*, 3>>{
             {"MiesiacVat", "B", "Bieżący"},
             {"VatDlaUrzedu", "K", "Krajowy"},
             {"RozliczenieVat", "O", "Odliczany"},
             {"PodzialSrodkowKsiegowy", "1", "Medyczne"},
             {"TypAmortyzacji", "L", "Liniowa"},
             {"GrupySrodkow", "8", "Maszyny"},
             {"PodzialSrodkow", "ODD", "Oddziały"},
             {"Miesieczne_lub_media", "M", "Miesięczne"},
             {"RodzajeBudowli", "BLK", "Blok"},
             {"RodzajePomieszczen", "MSZ", "Mieszkanie"},
             {"Czynsze_typ_lokalu_spoldzielnia", "LOK", "Lokatorskie"},
             {"RodzajeWindykacji", "UPO", "Upomnienie"},
             {"Dzialania_na_lokalach_dekretacja", "NAJ", "Najem"},
             {"Opis_wkladow_udzialow_najem", "WKL", "Wkład"},
             {"Operacje_na_wkladach_dekret", "ZWR", "Zwrot"},
             {"Osiedla", "3", "Zielone"}})
        par.WriteAsString(QString::fromUtf8(sekcja), QString::fromUtf8(klucz), QString::fromUtf8(tekst));
    database->Exec("DELETE FROM SrodkiTrwale WHERE KLUCZ = 7950");
    database->Exec("DELETE FROM Indeks WHERE KLUCZ = 7951");
    database->Exec("DELETE FROM KlasyfikacjaSrodkow WHERE GRUPA = '8' AND KST = '802'");
    database->Exec("INSERT INTO Indeks (KLUCZ, NAZWA, GRUPA, TYP) VALUES (7951, 'Defibrylator', 'ST', 'S')");
    database->Exec("INSERT INTO SrodkiTrwale (KLUCZ, SRODEK, NR_INWENT) VALUES (7950, 7951, 'ST/12')");
    database->Exec("INSERT INTO KlasyfikacjaSrodkow (GRUPA, KST, NAZWA) VALUES ('8', '802', 'Aparatura')");

    const struct {
        const char* typ;
        const char* rodzaj;
        const char* dane;
        const char* pole;
        const char* opis;
    } przypadki[] = {
        {"F", "SPR", "MiesiacVat=B\r\nDlaUrzedu=K\r\nDotyczyVat=O", "OpisRodzajuDanych",
         "Bieżący, Krajowy, Odliczany"},
        {"Z", "ZAK", "MiesiacVat=B", "OpisMiesiacaVat", "Bieżący"},
        {"T", "P",
         "PodzialSrodkowKsiegowosc=1\r\nBilansowy=T\r\nTypAmo=L\r\nGrupaSrodkow=8\r\nKST=802\r\n"
         "PodzialSrodkow=ODD\r\nSrodek=7950",
         "OpisRodzajuDanych",
         "Medyczne, bilansowy, Liniowa, Maszyny, Aparatura, Oddziały, Defibrylator, nr "
         "inwent. ST/12"},
        {"T", "P", "Srodek=7950", "OpisSrodka", "Defibrylator, nr inwent. ST/12"},
        {"T", "P", "Bilansowy=N\r\nTypAmo=L", "OpisRodzajuDanych", "Liniowa"},
        {"C", "_CZ", "Miesieczne_lub_media=M\r\nTypBudynku=BLK\r\nTypLokalu=MSZ\r\nTypZasiedlenia=LOK",
         "OpisRodzajuDanych", "Miesięczne, Blok, Mieszkanie, Lokatorskie"},
        {"C", "_CZ", "Osiedle=3\r\nNieruchomosc=Dz. 12\r\nBudynek=B2", "LiczycDla",
         "Zielone, Nieruchomość : Dz. 12, Budynek : B2"},
        {"C", "A", "WindykacjaOperacja=WN\r\nWindykacjaDane=C_CZM\r\nWindykacjaDzialanie=UPO",
         "OpisRodzajuDanych", "Opłata miesięczna, Upomnienie"},
        {"C", "A", "WindykacjaOperacja=WN\r\nWindykacjaDane=C_WBD", "LiczycDla", "Wkład budowlany"},
        {"V", "RV", "DzialanieRejestruVat=1", "OpisDzialaniaRejestruVAT", "Wyksięgowanie VAT"},
        {"V", "RV", "DzialanieRejestruVat=0", "OpisDzialaniaRejestruVAT", "Zaksięgowanie VAT"},
        {"R", "RO", "DzialanieRejestruVat=1", "OpisDzialaniaRejestruVAT", ""},
        {"C", "A", "DzialanieNaLokalu=NAJ\r\nDaneSpoldzielcze=WKL\r\nDzialaniaSpoldzielcze=ZWR",
         "OpisDekretacji", "Najem > Wkład : Zwrot"},
        {"C", "A", "DzialanieNaLokalu=NAJ\r\nDzialaniaSpoldzielcze=ZWR", "OpisDekretacji", "Najem : Zwrot"},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(std::string(c.typ) + " " + c.pole + " " + c.dane);
        dm->Typ = QString::fromLatin1(c.typ);
        dm->TypRejestruRozrachunkow = QStringLiteral("A");
        // The register's kind the descriptions read is the module's.
        ASSERT_EQ(NowaDefinicja(QStringLiteral("RJ"), QStringLiteral("XXX"), 0), QString());
        dm->Rodzaj = QString::fromLatin1(c.rodzaj);
        dm->PozDefinicjiDokKsiegowychAppend();
        Poz()
            .FieldByName(QStringLiteral("DANE"))
            .SetAsString(QStringLiteral("[Dekretacja]\r\n") + QString::fromUtf8(c.dane) +
                         QStringLiteral("\r\n"));
        EXPECT_EQ(Tekst(Poz(), c.pole), QString::fromUtf8(c.opis));
        dm->PozDefinicjiDokKsiegowychAnuluj();
        dm->DefinicjeDokKsiegowychWyczysc();
        database->Exec("DELETE FROM DefinicjeDokKsiegowych WHERE ROK = :r AND TYP = :t", {Rok, dm->Typ});
    }
}

// A definition names its VAT, cash-report and bank-statement accounts from the year's chart, an
// automaton's percentage expression from the year's expressions, and a cash or bank register's
// payment kind from the entity's parameters; each only for the types it belongs to.
TEST_F(DefinicjeDokKsiegowychTest, ADefinitionDescribesItsOwnAccountsExpressionAndPaymentKind) {
    const char* skladnik =
        "INSERT INTO SkladnikiKont (KLUCZ, ROK, TYP, RODZAJ, NADRZEDNY, DOTYCZY, NAZWA, SYMBOL, "
        "BILANS) VALUES (:k, :rok, 'K', :r, :n, 0, :nazwa, :s, 'A')";
    database->Exec("DELETE FROM SkladnikiKont WHERE KLUCZ BETWEEN 7970 AND 7979");
    database->Exec(skladnik, {7970, Rok, "S", 1, QStringLiteral("Rozrachunki VAT"), "221"});
    database->Exec(skladnik, {7971, Rok, "A", 7970, QStringLiteral("Naliczony"), "02"});
    database->Exec(skladnik, {7972, Rok, "S", 1, QStringLiteral("Kasa"), "101"});
    database->Exec(skladnik, {7973, Rok, "S", 1, QStringLiteral("Rachunek bieżący"), "131"});
    // The chart is read with the yearly data: take it again with the accounts above.
    dm.reset();
    dane = std::make_unique<TRoczneDaneFinansowe>(0, Rok);
    dm = std::make_unique<TdmDefinicjeDokKsiegowych>();
    dm->SetRoczneDaneFinansowe(dane.get());
    dm->SlownikBiezacychWyrazen = QStringLiteral("INNE=Inne wyrażenie\r\nPROC_KUP=Procent kosztów\r\n");
    TKvnParamList& par = PodmiotParams(0);
    par.WriteAsString(QStringLiteral("WplataWyplata"), QStringLiteral("W"), QStringLiteral("Wpłata"));
    par.WriteAsString(QStringLiteral("WplataWyplata"), QStringLiteral("Y"), QStringLiteral("Wypłata"));

    const char* procent = "[Wyksiegowanie]\r\nProcent=PROC_KUP\r\n";
    const char* wyplata = "[WplataWyplata]\r\nTyp=Y\r\n";
    const struct {
        const char* typ;
        const char* kolumna;
        const char* wartosc;
        const char* pole;
        const char* opis;
    } przypadki[] = {
        {"V", "KLUCZE_VAT", ";007970;007971;", "Konto_vat", "221-02"},
        {"V", "KLUCZE_VAT", ";007970;007971;", "NazwaKonta_vat", "Rozrachunki VAT, Naliczony"},
        {"K", "KLUCZE_DRK", ";007972;", "Konto_drk", "101"},
        {"K", "KLUCZE_DRK", ";007972;", "NazwaKonta_drk", "Kasa"},
        {"B", "KLUCZE_URK", ";007973;", "Konto_urk", "131"},
        {"B", "KLUCZE_URK", ";007973;", "NazwaKonta_urk", "Rachunek bieżący"},
        {"B", "KLUCZE_URK", "", "Konto_urk", ""},
        {"A", "DANE", procent, "OpisProcentu", "PROC_KUP : Procent kosztów"},
        {"A", "DANE", "[Wyksiegowanie]\r\nProcent=BRAK\r\n", "OpisProcentu", "BRAK :"},
        {"A", "DANE", "", "OpisProcentu", ""},
        {"V", "DANE", procent, "OpisProcentu", ""},
        {"k", "DANE", "[WplataWyplata]\r\nTyp=W\r\n", "OpisWplataWyplata", "Wpłata"},
        {"b", "DANE", wyplata, "OpisWplataWyplata", "Wypłata"},
        {"b", "DANE", "[WplataWyplata]\r\nTyp=X\r\n", "OpisWplataWyplata", ""},
        {"K", "DANE", wyplata, "OpisWplataWyplata", ""},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(std::string(c.typ) + " " + c.kolumna + " " + c.wartosc + " " + c.pole);
        dm->Typ = QString::fromLatin1(c.typ);
        dm->DefinicjeDokKsiegowychAppend();
        Def().FieldByName(QString::fromLatin1(c.kolumna)).SetAsString(QString::fromUtf8(c.wartosc));
        EXPECT_EQ(Tekst(Def(), c.pole), QString::fromUtf8(c.opis));
        dm->DefinicjeDokKsiegowychAnuluj();
    }
    database->Exec("DELETE FROM SkladnikiKont WHERE KLUCZ BETWEEN 7970 AND 7979");
}

// An invoice register lists after its VAT lines the payment, currency, import and charge amounts
// of its kind and, for every sales price list the definition marks, its net, VAT (per rate above
// 0), gross and, for a stock price list, its stock value.
TEST_F(DefinicjeDokKsiegowychTest, AnInvoiceRegistersAmountsFollowItsKindAndMarkedPriceLists) {
    program->Params.WriteAsString(QString::number(Rok) + QStringLiteral(":ProcentyVat"), "A", "23");
    database->Exec("DELETE FROM CennikiSprzedazy WHERE KLUCZ IN (7961, 7962, 7963)");
    database->Exec("INSERT INTO CennikiSprzedazy (KLUCZ, NAZWA, TYP) VALUES (7961, 'Apteka', 'M')");
    database->Exec("INSERT INTO CennikiSprzedazy (KLUCZ, NAZWA, TYP) VALUES (7962, 'Usługi', 'O')");
    database->Exec("INSERT INTO CennikiSprzedazy (KLUCZ, NAZWA, TYP) VALUES (7963, 'Nieużywany', 'O')");
    TdmCennikiSprzedazy cenniki;
    cenniki.CennikiOtworz(0);
    dm->dmCennikiSprzedazy = &cenniki;
    const struct {
        const char* typ;
        const char* podrodzaj;
        const char* waluta;
        QStringList koniec;
    } przypadki[] = {
        {"F",
         "XXX",
         "",
         {"B_=BRUTTO", "Z_=ZAPŁATA", "EZ_=E-ZAPŁATA", "-1=Przedpłata", "7961=Apteka", "7962=Usługi",
          "v-1=Vat : Przedpłata", "v7961=Vat : Apteka", "vA7961= Vat 23 : Apteka", "v7962=Vat : Usługi",
          "vA7962= Vat 23 : Usługi", "b-1=Brutto : Przedpłata", "b7961=Brutto : Apteka",
          "b7962=Brutto : Usługi", "w7961=Wartość WZ/PZ : Apteka"}},
        {"F", "XXX", "T", {"B_=BRUTTO", "Z_=ZAPŁATA", "EZ_=E-ZAPŁATA", "W_=WALUTA", "-1=Przedpłata"}},
        {"Z",
         "IMP",
         "",
         {"B_=BRUTTO", "Z_=ZAPŁATA", "W_=WALUTA", "PV_=Podstawa VAT od importu", "IV_=VAT od importu",
          "-10=Stat.k-ty transportu", "-12=Inne k-ty transportu", "-11=Cło", "7961=Apteka"}},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(std::string(c.typ) + " " + c.podrodzaj + " " + c.waluta);
        dm->Typ = QString::fromLatin1(c.typ);
        ASSERT_EQ(NowaDefinicja(QStringLiteral("FV"), QString::fromLatin1(c.podrodzaj), 0), QString());
        dm->PodRodzaj = QString::fromLatin1(c.podrodzaj);
        DoEdycji(Def());
        dm->DefinicjeDokKsiegowychMemo.Edit();
        dm->DefinicjeDokKsiegowychMemo.FieldByName(QStringLiteral("Waluta"))
            .SetAsString(QString::fromLatin1(c.waluta));
        dm->DefinicjeDokKsiegowychMemo.FieldByName(QStringLiteral("Cenniki"))
            .SetAsString(QStringLiteral("7961=T\r\n7962=T\r\n7963=N\r\n"));
        dm->DefinicjeDokKsiegowychMemo.Post();
        const QStringList linie = dm->SlownikKwoty().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        const qsizetype od = linie.indexOf(QStringLiteral("B_=BRUTTO"));
        ASSERT_GE(od, 0) << linie.join(u'|').toStdString();
        EXPECT_EQ(linie.mid(od, c.koniec.size()), c.koniec) << linie.join(u'|').toStdString();
        EXPECT_FALSE(linie.join(u'|').contains(QStringLiteral("Nieużywany")));
        dm->DefinicjeDokKsiegowychAnuluj();
        dm->DefinicjeDokKsiegowychWyczysc();
        database->Exec("DELETE FROM DefinicjeDokKsiegowych WHERE ROK = :r AND TYP = :t", {Rok, dm->Typ});
    }
    dm->dmCennikiSprzedazy = nullptr;
}

} // namespace
