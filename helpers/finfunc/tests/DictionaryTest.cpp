#include "helpers/tests/HelperDatabase.h"

#include "framework/session/KvnDictionaryHooks.h"
#include "helpers/finfunc/FinFunc.h"

namespace {

QStringList Lines(const TKvnParamList& list, const QString& section) {
    return TextToLines(list.SectionText(section));
}

class DictionaryTest : public HelperDatabaseTest {
protected:
    void SetUp() override {
        HelperDatabaseTest::SetUp();
        Clear({"Slowniki_placowe", "Rodzaje_nieobecnosci", "Def_list_plac", "Osiedla", "Nieruchomosci",
               "Budowle", "Pomieszczenia", "DefinicjeKasyBanku", "DokumentyPozaCzynszowe", "Firmy",
               "Umowy_NFZ", "Pojemniki_na_smieci", "CennikiSprzedazy", "Rodzaje_dodatkow"});
        Exec(
            {"INSERT INTO Slowniki_placowe (TYP, IDENT, NAZWA, INNY) VALUES ('GST', 'G2', 'Lekarze', NULL)",
             "INSERT INTO Slowniki_placowe (TYP, IDENT, NAZWA, INNY) VALUES ('GST', 'G1', 'Pielęgniarki', "
             "NULL)",
             "INSERT INTO Slowniki_placowe (TYP, IDENT, NAZWA, INNY) VALUES ('TDZ', 'D1', 'Dyżur', 'N')",
             "INSERT INTO Slowniki_placowe (TYP, IDENT, NAZWA, INNY) VALUES ('TDZ', 'E1', 'Etat', 'E')",
             "INSERT INTO Rodzaje_nieobecnosci (IDENT, NAZWA, RODZAJ) VALUES ('CH', 'Choroba', 'C.322')",
             "INSERT INTO Rodzaje_nieobecnosci (IDENT, NAZWA, RODZAJ) VALUES ('IN', 'Inna', 'X.000')",
             "INSERT INTO Def_list_plac (KLUCZ, WERSJA, NAZWA) VALUES (1, 1, 'Lista A stara')",
             "INSERT INTO Def_list_plac (KLUCZ, WERSJA, NAZWA) VALUES (1, 2, 'Lista A')",
             "INSERT INTO Rodzaje_dodatkow (IDENT, NAZWA, TYP) VALUES ('D1', 'Premia', 'WP.PR')",
             "INSERT INTO Rodzaje_dodatkow (IDENT, NAZWA, TYP) VALUES ('D2', 'Stażowe', 'WP.ST')",
             "INSERT INTO Osiedla (KLUCZ, IDENT, NAZWA) VALUES (1, 'OS1', 'Słoneczne')",
             "INSERT INTO Osiedla (KLUCZ, IDENT, NAZWA) VALUES (2, 'OS2', 'Wspólnotowe')",
             "INSERT INTO Nieruchomosci (KLUCZ, IDENT, OSIEDLE, WSPOLNOTA, ADRMIEJSCOWOSC, ADRULICA, ADRDOM) "
             "VALUES (10, 'N1 ', 1, 0, 'Radom', 'Lipowa', '4')",
             "INSERT INTO Nieruchomosci (KLUCZ, IDENT, OSIEDLE, WSPOLNOTA, ADRMIEJSCOWOSC) "
             "VALUES (11, 'N2', 2, 50, 'Radom')",
             "INSERT INTO Budowle (KLUCZ, IDENT, NIERUCHOMOSC, ADRMIEJSCOWOSC, ADRDOM) VALUES (20, 'B1', 10, "
             "'Radom', '4a')",
             "INSERT INTO Budowle (KLUCZ, IDENT, NIERUCHOMOSC, ADRMIEJSCOWOSC) VALUES (21, 'B2', 11, "
             "'Radom')",
             "INSERT INTO DefinicjeKasyBanku (KLUCZ, ID, NAZWA, TYP, PODMIOT_FINANSOWY) VALUES (30, 'KW', "
             "'Kasa', "
             "'K', 50)",
             "INSERT INTO DokumentyPozaCzynszowe (ID, TYP, RODZAJ, NAZWA) VALUES ('A', 'WPL', 'R1', "
             "'Kaucja')",
             "INSERT INTO DokumentyPozaCzynszowe (ID, TYP, RODZAJ, NAZWA) VALUES ('B', 'XYZ', 'R2', 'Media')",
             "INSERT INTO Firmy (KLUCZ, NAZWA, BANK, KONTO) VALUES (50, 'Wspólnota', 'Bank Śląski', '123')",
             "INSERT INTO Pojemniki_na_smieci (KLUCZ, NAZWA, RODZAJ) VALUES (1, 'Kubeł 120', 'ZM')",
             "INSERT INTO Pojemniki_na_smieci (KLUCZ, NAZWA, RODZAJ) VALUES (2, 'Worek', 'QQ')"});
        target.SetParamText(
            "[Czynsze_rozliczenia_wzorcowe]\r\nC_CZM=Opłata\r\n[RodzajePojemnikow]\r\nZM=Zmieszane\r\n");
    }

    TKvnParamList target;
};

TEST_F(DictionaryTest, FinancialDictionariesOfEveryEntity) {
    target.SetSection("Banki", QStringList{"stary=wpis"}, aplmClear);
    WczytajSlownikFinansowy(target, 0);
    EXPECT_EQ(Lines(target, "GrupyStanowisk"), QStringList({"G1=Pielęgniarki", "G2=Lekarze"}));
    // The payroll dictionaries are read together: each keeps only the rows of its own type.
    for (const char* other : {"StanowiskaPracownicze", "FunkcjePracownicze", "TypyDokumentowKadrowych"})
        EXPECT_TRUE(Lines(target, other).isEmpty()) << other;
    EXPECT_EQ(Lines(target, "ListyPlacOstWersje"), QStringList({"1=Lista A"}));
    EXPECT_EQ(Lines(target, "RodzajeDodatkow1"), QStringList({"D1=Premia"}));
    EXPECT_EQ(Lines(target, "KodyDodatkow"), QStringList({"WP.PR;D1=Premia", "WP.ST;D2=Stażowe"}));
    EXPECT_EQ(Lines(target, "PraceEtatowe"), QStringList({"E1=Etat"}));
    EXPECT_EQ(Lines(target, "UrlopyChorobyDoLiczenia"), QStringList({"CH=Choroba"}));
    EXPECT_EQ(Lines(target, "PracaNieobecnosc"),
              QStringList({"P.GR.D1=Dyżur", "P.DN.E1=Etat - dni pracy należne",
                           "P.DR.E1=Etat - dni pracy przepracowane", "P.GN.E1=Etat - godz pracy należne",
                           "P.GR.E1=Etat - godz pracy przepracowane", "N.DR.CH=Choroba - dni robocze",
                           "N.GR.CH=Choroba - godz robocze"}));
    EXPECT_EQ(Lines(target, "KodyDlaRodzajuNieobecnosci"), QStringList({"CH=C.322", "IN=X.000"}));
    EXPECT_EQ(Lines(target, "Osiedla"), QStringList({"1=OS1 : Słoneczne", "2=OS2 : Wspólnotowe"}));
    EXPECT_EQ(Lines(target, "Nieruchomosci"), QStringList({"10=N1 : Radom, Lipowa 4", "11=N2 : Radom"}));
    EXPECT_EQ(Lines(target, "Budowle"), QStringList({"20=B1 : Radom 4a", "21=B2 : Radom"}));
    const QStringList full = Lines(target, "PelneRejestryRozliczeniowe");
    EXPECT_EQ(full.mid(0, 9), Lines(target, "PodstawoweRejestryRozliczeniowe"));
    EXPECT_EQ(full.mid(9), QStringList({"30=Kasa"}));
    EXPECT_EQ(Lines(target, "RodzajeDokumentowRozliczeniowych").mid(6), QStringList({"W_A=Kaucja (wpłaty)"}));
    EXPECT_EQ(Lines(target, "Czynsze_rozliczenia"), QStringList({"C_CZM=Opłata", "W_A=Kaucja", "I_B=Media"}));
    EXPECT_EQ(Lines(target, "Czynsze_rozliczenia_rodzaj"), QStringList({"W_A=R1", "I_B=R2"}));
    EXPECT_EQ(Lines(target, "RodzajePojemnikowNaSmieci"),
              QStringList({"2=  Worek", "1=Zmieszane Kubeł 120"}));
    // Entity 0 leaves the banks alone.
    EXPECT_EQ(Lines(target, "Banki"), QStringList({"stary=wpis"}));
    for (const QString& name : SlownikiFinansowe().split(u';'))
        EXPECT_TRUE(target.IsSection(name)) << name.toStdString();
}

TEST_F(DictionaryTest, HousingOfOneEntityAndOfNoEntity) {
    WczytajSlownikFinansowy(target, 50);
    EXPECT_EQ(Lines(target, "Osiedla"), QStringList({"2=OS2 : Wspólnotowe"}));
    EXPECT_EQ(Lines(target, "Budowle"), QStringList({"21=B2 : Radom"}));
    EXPECT_EQ(Lines(target, "PelneRejestryRozliczeniowe").mid(9), QStringList({"30=Kasa"}));
    EXPECT_EQ(Lines(target, "Banki"), QStringList({"123=Bank Śląski"}));

    WczytajSlownikFinansowy(target, -1);
    EXPECT_EQ(Lines(target, "Osiedla"), QStringList({"1=OS1 : Słoneczne"}));
    EXPECT_EQ(Lines(target, "PelneRejestryRozliczeniowe").size(), 9);
    // Cooperative premises bring a community's property back.
    Db().Exec("INSERT INTO Pomieszczenia (KLUCZ, BUDOWLA, RODZAJ_WLASNOSCI) VALUES (1, 21, 'SPD')");
    WczytajSlownikFinansowy(target, -1);
    EXPECT_EQ(Lines(target, "Nieruchomosci"), QStringList({"10=N1 : Radom, Lipowa 4", "11=N2 : Radom"}));
}

TEST_F(DictionaryTest, NfzContractsOfAYear) {
    program->Params.SetParamText("[RodzajeUmowNFZ]\r\n01=POZ\r\n03=Szpital\r\n");
    Exec({"INSERT INTO Umowy_NFZ (KLUCZ, ANEKS, NUMER, ROK, RODZAJ_SWIADCZENIA) VALUES (5, 0, 'U-1', 2024, "
          "'01')",
          "INSERT INTO Umowy_NFZ (KLUCZ, ANEKS, NUMER, ROK, RODZAJ_SWIADCZENIA) VALUES (5, 1, 'U-1', 2024, "
          "'01')",
          "INSERT INTO Umowy_NFZ (KLUCZ, ANEKS, NUMER, ROK, RODZAJ_SWIADCZENIA) VALUES (6, 0, 'U-2', 2024, "
          "'03')",
          "INSERT INTO Umowy_NFZ (KLUCZ, ANEKS, NUMER, ROK, RODZAJ_SWIADCZENIA) VALUES (7, 0, 'U-3', 2023, "
          "'03')"});
    const TKvnParamList result(SlownikiUmowNFZ(2024));
    EXPECT_EQ(result.SectionNames(),
              QStringList({"UmowyNFZ", "OstatnieUmowyNFZ", "UmowyNFZ_bez_aneksu", "UmowyNFZ_POZ",
                           "OstatnieUmowyNFZ_POZ", "UmowyNFZ_POZ_01", "OstatnieUmowyNFZ_POZ_01",
                           "UmowyNFZ_SZP", "OstatnieUmowyNFZ_SZP"}));
    EXPECT_EQ(Lines(result, "UmowyNFZ"),
              QStringList({"5;0=U-1.0 : POZ", "5;1=U-1.1 : POZ", "6;0=U-2.0 : Szpital"}));
    EXPECT_EQ(Lines(result, "OstatnieUmowyNFZ"), QStringList({"5;1=U-1.1 : POZ", "6;0=U-2.0 : Szpital"}));
    EXPECT_EQ(Lines(result, "UmowyNFZ_bez_aneksu"), QStringList({"5=U-1 : POZ", "6=U-2 : Szpital"}));
    EXPECT_EQ(Lines(result, "OstatnieUmowyNFZ_POZ_01"), QStringList({"5;1=U-1.1 : POZ"}));
    EXPECT_EQ(Lines(result, "UmowyNFZ_SZP"), QStringList({"6;0=U-2.0 : Szpital"}));
    EXPECT_EQ(TextToLines(WykazUmowNFZ(2024, 1, 0)), QStringList({"5=U-1.1 : POZ", "6=U-2.0 : Szpital"}));
    // With a product only the annexes holding it in the month count, also for the highest annex.
    Db().Exec("DELETE FROM Produkty_umowy");
    Db().Exec("INSERT INTO Produkty_umowy (UMOWA, ANEKS, PRODUKT, MIESIAC) VALUES (5, 0, 9, 1)");
    EXPECT_EQ(TextToLines(WykazUmowNFZ(2024, 1, 9)), QStringList({"5=U-1.0 : POZ"}));
    EXPECT_EQ(WykazUmowNFZ(2024, 2, 9), "");
}

TEST_F(DictionaryTest, PriceListTypesAreBoundNotPasted) {
    Exec({"INSERT INTO CennikiSprzedazy (KLUCZ, NAZWA, TYP, PODMIOT_FINANSOWY) VALUES (1, 'Apteka', 'A', "
          "NULL)",
          "INSERT INTO CennikiSprzedazy (KLUCZ, NAZWA, TYP, PODMIOT_FINANSOWY) VALUES (2, 'Usługi', 'U', 0)",
          "INSERT INTO CennikiSprzedazy (KLUCZ, NAZWA, TYP, PODMIOT_FINANSOWY) VALUES (3, 'Obcy', 'A', 50)"});
    EXPECT_EQ(TextToLines(SlownikCennikow("", 0)), QStringList({"1=Apteka", "2=Usługi"}));
    EXPECT_EQ(TextToLines(SlownikCennikow("U", 0)), QStringList({"2=Usługi"}));
    EXPECT_EQ(TextToLines(SlownikCennikow("A;U", 50)), QStringList({"3=Obcy"}));
    EXPECT_EQ(SlownikCennikow("A' OR ''='", 0), "");
}

TEST_F(DictionaryTest, PackagesOfTheContractValidOnTheDate) {
    Clear({"UmowyStale", "PakietyUmowy", "PakietyPacjentow"});
    Exec({"INSERT INTO UmowyStale (KLUCZ, WERSJA, FIRMA, DATA_POCZ, DATA_KON) VALUES (1, 2, 50, "
          "'2024-01-01', NULL)",
          "INSERT INTO PakietyUmowy (UMOWA, WERSJA, IDENT, NAZWA) VALUES (1, 2, 'P1', 'Pakiet złoty')",
          "INSERT INTO PakietyUmowy (UMOWA, WERSJA, IDENT, NAZWA) VALUES (1, 1, 'OLD', 'Dawny')",
          "INSERT INTO PakietyPacjentow (PACJENT, PAKIET, FIRMA, DATA_OD, DATA_DO) "
          "VALUES (10, 'P1', 50, '2024-02-01', '2024-12-31')"});
    EXPECT_EQ(SlownikPakietowFirmy(50, true, QDate(2024, 3, 1)), "P1|50=P1 : Pakiet złoty\r\n");
    EXPECT_EQ(SlownikPakietowFirmy(50, false, QDate(2024, 3, 1)), "P1=P1 : Pakiet złoty\r\n");
    EXPECT_EQ(SlownikPakietowFirmy(50, false, QDate(2023, 12, 31)), "");
    EXPECT_EQ(SlownikPakietowPacjenta(10, QDate(2024, 3, 1)), "P1|50=P1 : Pakiet złoty\r\n");
    EXPECT_EQ(SlownikPakietowPacjenta(10, QDate(2025, 1, 1)), "");
    EXPECT_EQ(SlownikPakietowPacjenta(0, QDate(2024, 3, 1)), "");
}

TEST_F(DictionaryTest, EntityChangeRepublishesHousingAndBanks) {
    program->SetPodmiotFinansowy(50);
    UstawSlownikiNieruchomosci();
    EXPECT_EQ(TextToLines(program->GetDictionary({}, "Osiedla")), QStringList({"2=OS2 : Wspólnotowe"}));
    EXPECT_EQ(TextToLines(program->GetDictionary({}, "Banki")), QStringList({"123=Bank Śląski"}));
    EXPECT_FALSE(program->Params.IsSection("GrupyStanowisk"));
}

TEST_F(DictionaryTest, TheSystemDataLoadGetsTheGeneratedDictionaries) {
    UstawHakiSlownikow();
    Db().Exec("DELETE FROM System");
    Db().Exec("INSERT INTO System (ROK, MIESIAC, BIEZACY) VALUES (2024, 1, 'T')");
    program->Params.SetParamText("[RodzajeUmowNFZ]\r\n01=POZ\r\n");
    Db().Exec("INSERT INTO Umowy_NFZ (KLUCZ, ANEKS, NUMER, ROK, RODZAJ_SWIADCZENIA) VALUES (5, 0, 'U-1', "
              "2024, '01')");
    QString params = "[RodzajePojemnikow]\r\nZM=Zmieszane\r\n";
    QString variables;
    QString formats;
    int started = 0, year = 0, month = 0;
    module->LoadSystemData(params, variables, formats, started, year, month);
    TKvnDictionaryHooks::Current() = {};
    const TKvnParamList loaded(params);
    EXPECT_EQ(Lines(loaded, "GrupyStanowisk"), QStringList({"G1=Pielęgniarki", "G2=Lekarze"}));
    EXPECT_EQ(Lines(loaded, "RodzajePojemnikowNaSmieci").last(), "1=Zmieszane Kubeł 120");
    EXPECT_EQ(Lines(loaded, "2024:UmowyNFZ"), QStringList({"5;0=U-1.0 : POZ"}));
}

} // namespace
