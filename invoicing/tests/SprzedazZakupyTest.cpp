#include "invoicing/tests/SprzedazZakupyTestBed.h"

#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/text/KvnFuncNumbers.h"
#include "platform/core/KvnFormatSettings.h"

#include <gtest/gtest.h>

namespace {

TEST(RoundValueTest, HalvesGoAwayFromZero) {
    const struct { double wartosc, wynik; } przypadki[] = {{2.675, 2.68}, {-2.675, -2.68}, {1.005, 1.01}};
    for (const auto& p : przypadki)
        EXPECT_DOUBLE_EQ(RoundValue(p.wartosc, 2), p.wynik) << p.wartosc;
}

TEST_F(SprzedazZakupyTest, FieldRulesWorkAmountsOutOfOneAnother) {
    Nowy(101);
    struct Przypadek {
        const char* opis;
        std::function<void()> przygotuj;
        std::function<void()> zmiana;
        std::function<void()> sprawdz;
    };
    const Przypadek przypadki[] = {
        {"gross price at 23 %",
         [&] {
             Ustaw({{"TYPCENY", "B"}, {"TYPVAT", "A"}, {"ILOSC", 3}});
         },
         [&] {
             Ustaw({{"CENA", 12.30}});
         },
         [&] {
             EXPECT_EQ(Pole("BRUTTO"), K("36.9"));
             EXPECT_EQ(Pole("NETTO"), K("30"));
             EXPECT_EQ(Pole("VAT"), K("6.9"));
         }},
        {"NFZ weight",
         [&] {
             Ustaw({{"WAGA_NFZ", 1.5}, {"ILOSC", 3}});
         },
         [&] {
             Ustaw({{"CENA", 10.01}});
         },
         [&] { EXPECT_EQ(Pole("NETTO"), K("45.06")) << "15.015 rounded to 15.02 first"; }},
        {"discount 10 to 20",
         [&] {
             dm->ImportSpecyfikacji = true;
             Ustaw({{"CENA", 90.0}, {"BONIFIKATA", 10}, {"ILOSC", 1}});
             dm->ImportSpecyfikacji = false;
             dm->SpecyfikacjaFakturyZapisz();
             S().Edit();
         },
         [&] {
             Ustaw({{"BONIFIKATA", 20}});
         },
         [&] { EXPECT_DOUBLE_EQ(S().FieldByName("CENA").AsFloat(), 80.0); }},
        {"discount from 100",
         [&] {
             dm->ImportSpecyfikacji = true;
             Ustaw({{"CENA", 90.0}, {"BONIFIKATA", 100}});
             dm->ImportSpecyfikacji = false;
             dm->SpecyfikacjaFakturyZapisz();
             S().Edit();
         },
         [&] {
             EXPECT_THROW(Ustaw({{"BONIFIKATA", 50}}), EKvnAbort);
         },
         [&] {
             EXPECT_DOUBLE_EQ(S().FieldByName("BONIFIKATA").AsFloat(), 100.0);
             EXPECT_DOUBLE_EQ(S().FieldByName("CENA").AsFloat(), 90.0);
         }},
        {"customs duty",
         [&] {
             dm->ImportSpecyfikacji = true;
             Ustaw({{"ILOSC", 2},
                    {"CENA", 5.0},
                    {"NETTO", 10},
                    {"VAT", 2.3},
                    {"BRUTTO", 12.3},
                    {"WLT_CENA", 1.0},
                    {"WLT_NETTO", 2}});
             dm->ImportSpecyfikacji = false;
         },
         [&] {
             Ustaw({{"CENNIK", -11}});
         },
         [&] {
             EXPECT_EQ(Tekst(S(), "OPIS"), QStringLiteral("Cło"));
             EXPECT_DOUBLE_EQ(S().FieldByName("ILOSC").AsFloat(), 0);
             EXPECT_DOUBLE_EQ(S().FieldByName("CENA").AsFloat(), 0);
             for (const char* p : {"NETTO", "VAT", "BRUTTO", "WLT_NETTO"})
                 EXPECT_EQ(Pole(p), KvnCurrency()) << p;
             EXPECT_DOUBLE_EQ(S().FieldByName("WLT_CENA").AsFloat(), 0);
         }},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        dm->NowaPozSpecyfikacji(0, false);
        p.przygotuj();
        p.zmiana();
        p.sprawdz();
        dm->SpecyfikacjaFakturyAnuluj();
    }
}

TEST_F(SprzedazZakupyTest, MirroredAndUnsettledLinesMoveTheHeaderAsTheyCount) {
    const int faktura = Nowy(101);
    Linia({{"TYPVAT", "A"}, {"NETTO", 100}, {"VAT", 23}, {"BRUTTO", 123}});
    // The was-side of a correction counts with the opposite sign, in the totals and per rate.
    Linia({{"TYPVAT", "A"}, {"LPORYGINALU", 1}, {"NETTO", 40}, {"VAT", 9.2}, {"BRUTTO", 49.2}});
    // A line outside the VAT settlement moves nothing and the agreement leaves it out.
    Linia({{"TYPVAT", "A"}, {"DO_FRY", "N"}, {"NETTO", 50}, {"VAT", 11.5}, {"BRUTTO", 61.5}});
    EXPECT_EQ(Naglowek("NETTO"), K("60"));
    EXPECT_EQ(Naglowek("VAT"), K("13.8"));
    EXPECT_EQ(Naglowek("RAZEM"), K("73.8"));
    EXPECT_EQ(TKvnParamList(Tekst(H(), "DANE")).ReadAsString("Netto", "A").replace(u',', u'.'),
              QStringLiteral("60"));
    DoEdycji(H());
    H().FieldByName("NETTO").SetAsCurrency(K("999"));
    modul->DokumentyZapisz();
    dm->UzgodnienieKwotDokumentu();
    Otworz(faktura);
    EXPECT_EQ(Naglowek("NETTO"), K("60"));
    EXPECT_EQ(Naglowek("VAT"), K("13.8"));
    EXPECT_EQ(Naglowek("RAZEM"), K("73.8"));
    // Deleting the mirrored line takes its minus back.
    S().Locate("LP", 2);
    dm->SpecyfikacjaFakturyUsun();
    EXPECT_EQ(Naglowek("NETTO"), K("100"));

    // On an advance invoice only advance lines count; the header is read again after the others.
    Nowy(Zaliczkowe);
    Linia({{"TYPVAT", "A"}, {"CENNIK", 5}, {"NETTO", 100}, {"VAT", 23}, {"BRUTTO", 123}});
    EXPECT_EQ(Naglowek("NETTO"), KvnCurrency());
    EXPECT_FALSE(Edytowany(H()));
    Linia({{"TYPVAT", "A"}, {"CENNIK", -1}, {"NETTO", 10}, {"VAT", 2.3}, {"BRUTTO", 12.3}});
    EXPECT_EQ(Naglowek("NETTO"), K("10"));
}

TEST_F(SprzedazZakupyTest, GoodsOfOneStoreShareOneIssueDocument) {
    const int faktura = Nowy(101);
    Towar(2);
    Towar(3);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM ObrotyMagazynu WHERE DO_FAKTURY = :f AND TYP_DOKUM = 'WZ'",
                         {faktura}),
              1);
    EXPECT_EQ(
        Db().Count("SELECT COUNT(*) FROM PozycjaObrotu P JOIN ObrotyMagazynu O ON O.KLUCZ = P.OBROTYMAGAZYNU "
                   "WHERE O.DO_FAKTURY = :f",
                   {faktura}),
        2);
    EXPECT_EQ(Db().Count("SELECT CAST(ILOSC AS INTEGER) FROM WMagazynie WHERE KLUCZ = :k", {Stan}), 5);
    EXPECT_EQ(Naglowek("NETTO"), K("20"));
    S().First();
    dm->SpecyfikacjaFakturyUsun();
    S().First();
    dm->SpecyfikacjaFakturyUsun();
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM ObrotyMagazynu WHERE DO_FAKTURY = :f", {faktura}), 0);
    EXPECT_EQ(Db().Count("SELECT CAST(ILOSC AS INTEGER) FROM WMagazynie WHERE KLUCZ = :k", {Stan}), 10);
    EXPECT_EQ(Naglowek("NETTO"), KvnCurrency());
}

TEST_F(SprzedazZakupyTest, AGoodsLineIsRefusedWithNothingLeftBehind) {
    const int faktura = Nowy(101);
    const auto blad = [&](double ilosc) { return Blad([&] { Towar(ilosc); }); };
    EXPECT_EQ(blad(-1), QStringLiteral("Ujemna ilość"));
    dm->SpecyfikacjaFakturyAnuluj();
    rozmowa.Script().AnswerNext(false);
    EXPECT_EQ(blad(0), QStringLiteral("Brak ilości"));
    dm->SpecyfikacjaFakturyAnuluj();
    program->Variables.WriteAsInteger("Systemowe", "Rok." + QString::number(Magazyn), Rok);
    program->Variables.WriteAsInteger("Systemowe", "Miesiac." + QString::number(Magazyn), 6);
    EXPECT_EQ(blad(1), QStringLiteral("Bieżący miesiąc jest już w magazynie zamknięty"));
    dm->SpecyfikacjaFakturyAnuluj();
    program->Variables.DelKey("Systemowe", "Rok." + QString::number(Magazyn));
    program->Variables.DelKey("Systemowe", "Miesiac." + QString::number(Magazyn));

    // Another workstation holds the stock record: the window's transaction rolls back whole.
    TdmDataBase inna;
    ASSERT_TRUE(LoginSysdba(inna, Db()).ok);
    ASSERT_TRUE(inna.ResourceAssign(inna.UserKey(), inna.ConnectionId(),
                                    QStringLiteral("WMAGAZYNIE.%1*=1").arg(Stan), false, false, {}, 0, {}));
    TdmDataBase& baza = TdmDataBase::GlobalRequired();
    baza.StartTransaction();
    const QString komunikat = blad(1);
    baza.RollbackTransaction();
    EXPECT_EQ(komunikat, QStringLiteral("Dane zajęte, proszę spróbować ponownie za chwilę"));
    inna.ResourceRelease(inna.UserKey(), inna.ConnectionId(), QStringLiteral("WMAGAZYNIE.%1*=1").arg(Stan),
                         false, {}, 0);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM ObrotyMagazynu WHERE DO_FAKTURY = :f", {faktura}), 0);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Zasoby"), 0);
    EXPECT_EQ(Db().Count("SELECT CAST(COALESCE(NETTO, 0) AS INTEGER) FROM DokumentyKsiegowe WHERE KLUCZ = :k",
                         {faktura}),
              0);
    EXPECT_EQ(Db().Count("SELECT CAST(ILOSC AS INTEGER) FROM WMagazynie WHERE KLUCZ = :k", {Stan}), 10);
    inna.LogoutDataBase(inna.ConnectionId(), inna.UserKey(), false);
}

TEST_F(SprzedazZakupyTest, ACorrectionMirrorsTheLinesOfTheCorrectedInvoice) {
    const int faktura = Nowy(101);
    Linia({{"TYPVAT", "A"}, {"ILOSC", 1}, {"CENA", 100.0}, {"NETTO", 100}, {"VAT", 23}, {"BRUTTO", 123}});
    Linia({{"TYPVAT", "B"}, {"ILOSC", 2}, {"CENA", 25.0}, {"NETTO", 50}, {"VAT", 4}, {"BRUTTO", 54}});
    const auto korekta = [&](int oryginal) {
        return Nowy(101, [oryginal](TKvnClientDataSet& h) {
            h.FieldByName("VATORYGKLUCZ").SetAsInteger(oryginal);
            h.FieldByName("VATKOREKTA").SetAsString("T");
        });
    };
    const auto linie = [&] {
        QStringList w;
        for (S().First(); !S().Eof(); S().Next())
            w << Tekst(S(), "LP") + u':' + Tekst(S(), "LPORYGINALU") + u':' + Pole("NETTO").ToString();
        return w.join(u' ');
    };
    const int pelna = korekta(faktura);
    dm->KopiujSpecyfikacjeFaktury(false, false, false);
    Otworz(pelna);
    EXPECT_EQ(linie(), QStringLiteral("1:1:100 2:2:50 3::100 4::50"));
    EXPECT_EQ(Naglowek("NETTO"), KvnCurrency());
    EXPECT_EQ(Naglowek("VAT"), KvnCurrency());

    korekta(faktura);
    dm->KopiujSpecyfikacjeFaktury(false, false, true);
    EXPECT_EQ(linie(), QStringLiteral("1:1:100 2:2:50"));
    EXPECT_EQ(Naglowek("NETTO"), K("-150"));
    EXPECT_EQ(Naglowek("RAZEM"), K("-177"));

    // The corrected correction's own mirrors are no source.
    korekta(pelna);
    dm->KopiujSpecyfikacjeFaktury(false, false, false);
    EXPECT_EQ(linie(), QStringLiteral("1:3:100 2:4:50 3::100 4::50"));
}

TEST_F(SprzedazZakupyTest, ACorrectionOfIssuedGoodsMakesOneCorrectionDocumentPerStockDocument) {
    const int faktura = Nowy(101);
    Towar(2);
    Towar(3);
    const int wz = Db().Count("SELECT KLUCZ FROM ObrotyMagazynu WHERE DO_FAKTURY = :f", {faktura});
    const int korekta = Nowy(101, [faktura](TKvnClientDataSet& h) {
        h.FieldByName("VATORYGKLUCZ").SetAsInteger(faktura);
        h.FieldByName("VATKOREKTA").SetAsString("T");
    });
    dm->KopiujSpecyfikacjeFaktury(false, false, false);
    EXPECT_EQ(
        Db().Count(
            "SELECT COUNT(*) FROM ObrotyMagazynu WHERE DO_FAKTURY = :f AND KOREKTA = 'T' AND ORYGKLUCZ = :o "
            "AND TYP_DOKUM = 'WZ'",
            {korekta, wz}),
        1);
    EXPECT_EQ(
        Db().Count("SELECT COUNT(*) FROM PozycjaObrotu P JOIN ObrotyMagazynu O ON O.KLUCZ = P.OBROTYMAGAZYNU "
                   "WHERE O.DO_FAKTURY = :f AND P.ORYGKLUCZ IS NOT NULL",
                   {korekta}),
        2);
    // Nothing moved yet: the should-be lines repeat the corrected quantities.
    EXPECT_EQ(Db().Count("SELECT CAST(ILOSC AS INTEGER) FROM WMagazynie WHERE KLUCZ = :k", {Stan}), 5);
}

TEST_F(SprzedazZakupyTest, ACopyTakesTheNewRateAndRefusesGoods) {
    const int zakup =
        Nowy(102, [](TKvnClientDataSet& h) { h.FieldByName("WLT_KURS").SetAsCurrency(K("4")); });
    Linia({{"TYPVAT", "A"},
           {"ILOSC", 1},
           {"WLT_CENA", 100.0},
           {"WLT_NETTO", 100},
           {"NETTO", 400},
           {"VAT", 92},
           {"BRUTTO", 492}});
    Nowy(102, [](TKvnClientDataSet& h) { h.FieldByName("WLT_KURS").SetAsCurrency(K("4.5")); });
    dm->KopiujSpecyfikacjeFaktury(false, true, true, zakup);
    S().First();
    EXPECT_EQ(Pole("NETTO"), K("450"));
    EXPECT_EQ(Pole("VAT"), K("103.5"));
    EXPECT_EQ(Naglowek("NETTO"), K("450"));

    const int towary = Nowy(101);
    Towar(1);
    const int kopia = Nowy(101);
    EXPECT_EQ(Blad([&] { dm->KopiujSpecyfikacjeFaktury(false, true, true, towary); }),
              QStringLiteral("Faktura zawiera pozycje magazynowe - kopiowanie nie jest możliwe"));
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM SpecyfikacjaFaktury WHERE DOKUMENT = :d", {kopia}), 0);
}

TEST_F(SprzedazZakupyTest, CalculatedFieldsDescribeThePricesCorrectionsAndAdvances) {
    const int faktura = Nowy(101);
    Linia({{"TYPVAT", "A"},
           {"TYPCENY", "N"},
           {"ILOSC", 3},
           {"CENA", 30.0},
           {"BONIFIKATA", 100},
           {"NETTO", 81.3},
           {"VAT", 18.7},
           {"BRUTTO", 100}});
    EXPECT_DOUBLE_EQ(S().FieldByName("CenaBrutto").AsFloat(), 33.3333);
    EXPECT_DOUBLE_EQ(S().FieldByName("CenaBezBonifikaty").AsFloat(), S().FieldByName("CenaNetto").AsFloat());
    Linia({{"TYPVAT", "A"}, {"NETTO", 1}, {"VAT", 0.23}, {"BRUTTO", 1.23}});
    Linia({{"TYPVAT", "A"}, {"NETTO", 1}, {"VAT", 0.23}, {"BRUTTO", 1.23}});
    const int korekta = Nowy(101, [faktura](TKvnClientDataSet& h) {
        h.FieldByName("VATORYGKLUCZ").SetAsInteger(faktura);
        h.FieldByName("VATKOREKTA").SetAsString("T");
    });
    dm->KopiujSpecyfikacjeFaktury(false, false, true);
    S().Locate("LP", 3);
    EXPECT_EQ(Tekst(S(), "OpisKorekty"), QStringLiteral("Pozycja 3 oryginału"));
    EXPECT_EQ(Tekst(S(), "KomentarzKorekty"), QStringLiteral("W oryginale było"));
    Otworz(faktura);
    S().Locate("LP", 3);
    EXPECT_TRUE(Tekst(S(), "OpisKorekty").startsWith(QStringLiteral("Korekta w ")))
        << Tekst(S(), "OpisKorekty").toStdString();
    Q_UNUSED(korekta);

    const int zaliczka = Nowy(Zaliczkowe);
    Linia({{"TYPVAT", "A"}, {"CENNIK", -1}, {"NETTO", 813}, {"VAT", 187}, {"BRUTTO", 1000}});
    for (const char* brutto : {"-300", "-200"}) {
        Nowy(101);
        Linia({{"TYPVAT", "A"},
               {"CENNIK", -1},
               {"FRA_ZAL", zaliczka},
               {"LP_ZAL", 1},
               {"BRUTTO", K(brutto).ToDouble()}});
    }
    modul->SetDefinicjaDokKsiegowego(Zaliczkowe);
    Otworz(zaliczka);
    const QChar sep = KvnFormatSettings::Current().DecimalSeparator();
    EXPECT_EQ(Tekst(S(), "OpisKorekty"), QStringLiteral("Rozliczono 500") + sep + QStringLiteral("00 zł"));

    TKvnOpenDataObject pusty;
    dm->WykazDokumentowOtworz(pusty);
    EXPECT_FALSE(dm->WykazDokumentow()->Active());
}

TEST_F(SprzedazZakupyTest, TheListingTakesItsFilterAsParametersAndItsSortAsColumnsOnly) {
    const int faktura = Nowy(101);
    Linia({{"TYPVAT", "A"}, {"NETTO", 100}, {"VAT", 23}, {"BRUTTO", 123}});
    Linia({{"TYPVAT", "A"}, {"LPORYGINALU", 1}, {"NETTO", 40}, {"VAT", 9.2}, {"BRUTTO", 49.2}});
    const auto pole = [](TKvnOpenDataObject& o, const char* nazwa, const QVariant& wartosc) {
        o.FieldByName(QString::fromLatin1(nazwa))->SetAsVariant(wartosc);
    };
    TKvnOpenDataObject o;
    pole(o, "WykazDokumentowKsiegowychKlucz", QString::number(faktura));
    pole(o, "Sql", QStringLiteral("SF.Opis IS NULL OR SF.Opis <> ?"));
    pole(o, "SqlParams", QStringLiteral("x'; DELETE FROM Firmy; --"));
    dm->WykazDokumentowOtworz(o);
    TKvnClientDataSet& w = *dm->WykazDokumentow();
    ASSERT_TRUE(w.Active());
    QStringList sumy;
    for (w.First(); !w.Eof(); w.Next())
        sumy << w.FieldByName("SP_netto").AsCurrency().ToString();
    EXPECT_EQ(sumy.join(u' '), QStringLiteral("100 -40"));
    EXPECT_GT(Db().Count("SELECT COUNT(*) FROM Firmy"), 0);
    pole(o, "order", QStringLiteral("SF.Lp DESC"));
    dm->WykazDokumentowOtworz(o);
    w.First();
    EXPECT_EQ(w.FieldByName("SP_netto").AsCurrency(), K("-40"));
    pole(o, "order", QStringLiteral("SF.Lp; DELETE FROM Firmy"));
    EXPECT_EQ(Blad([&] { dm->WykazDokumentowOtworz(o); }),
              QStringLiteral("Niepoprawny porządek wykazu: SF.Lp; DELETE FROM Firmy"));
}

} // namespace
