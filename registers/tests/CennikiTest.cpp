#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "platform/core/KvnError.h"
#include "registers/firms/dmCennikiSprzedazy.h"
#include "registers/persons/dmOsoby.h"
#include "testsupport/ErrorText.h"
#include "testsupport/db/SessionTestBed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

class CennikiTest : public SysdbaSessionTest {
protected:
    CennikiTest() : SysdbaSessionTest(TestProgram::Bound) {}

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        program->UserKey = 7;
    }

    // An item of a list of the type; its key.
    int Pozycja(int cennik, const char* typ, const char* rodzaj, double cena) {
        const int klucz = ++s_klucz;
        Db().Exec("INSERT INTO CenySprzedazy (KLUCZ, CENNIK, TYP, RODZAJ, CENA, NAZWA, VAT) "
                  "VALUES (:k, :c, :t, :r, :cena, :n, 'A')",
                  {klucz, cennik, QString::fromLatin1(typ), QString::fromLatin1(rodzaj), cena,
                   QStringLiteral("Pozycja %1").arg(klucz)});
        return klucz;
    }
    void Umowa(int klucz, int wersja, int firma, const char* od, const char* doDnia) {
        Db().Exec(
            "INSERT INTO UmowyStale (KLUCZ, WERSJA, FIRMA, DATA_POCZ, DATA_KON) VALUES (:k, :w, :f, :o, :d)",
            {klucz, wersja, firma, QDate::fromString(QString::fromLatin1(od), Qt::ISODate),
             doDnia ? QVariant(QDate::fromString(QString::fromLatin1(doDnia), Qt::ISODate)) : QVariant()});
    }
    void CenaFirmowa(int umowa, int wersja, int pozycja, double cena, const char* pakiet = " ") {
        Db().Exec("INSERT INTO CenyFirmowe (UMOWA, WERSJA, CENASPRZEDAZY, CENA, PAKIET, PAKIETY) "
                  "VALUES (:u, :w, :c, :cena, :p, ' ')",
                  {umowa, wersja, pozycja, cena, QString::fromLatin1(pakiet)});
    }

    static inline int s_klucz = 50000;
};

TEST_F(CennikiTest, TheCurrentPriceFollowsFirmProcedurePromotionAndMargin) {
    const int lista = Pozycja(0, "O", "O", 10);
    const int zeroFirmowa = Pozycja(0, "O", "O", 10);
    const int proceduralna = Pozycja(0, "D", "R", 0);
    const int wlasnaCena = Pozycja(0, "D", "R", 30);
    Db().Exec("INSERT INTO Procedury (KLUCZ, CENA) VALUES (70001, 50)");
    Db().Exec("INSERT INTO SkladnikiCen (CENASPRZEDAZY, SKLADNIK, TYP) VALUES (:c, 70001, 'R')",
              {proceduralna});
    Db().Exec("INSERT INTO SkladnikiCen (CENASPRZEDAZY, SKLADNIK, TYP) VALUES (:c, 70001, 'R')",
              {wlasnaCena});
    constexpr int firma = 901;
    Umowa(9001, 1, firma, "2025-01-01", nullptr);
    CenaFirmowa(9001, 1, lista, 20);
    CenaFirmowa(9001, 1, zeroFirmowa, 0);

    const QDate dzien(2025, 6, 1);
    const struct Przypadek {
        int pozycja;
        int firma;
        QDate data;
        double marza;
        double cena;
        const char* firmowe;
    } przypadki[] = {
        {lista, 0, {}, 12.5, 11.25, ""},
        {lista, 0, {}, -10, 9, ""},
        {lista, firma, dzien, 12.5, 20, "Tak"},       // a firm price is not raised
        {lista, firma, {}, 12.5, 11.25, ""},          // no day: no firm price
        {lista, firma, QDate(2024, 6, 1), 0, 10, ""}, // no contract valid yet
        {zeroFirmowa, firma, dzien, 12.5, 11.25, ""}, // a firm price of 0 does not count
        {proceduralna, 0, {}, 0, 50, ""},
        {proceduralna, 0, {}, 10, 55, ""},
        {wlasnaCena, 0, {}, 0, 30, ""},
    };
    TdmCennikiSprzedazy dm;
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(p.pozycja).arg(p.firma).arg(p.marza).toStdString());
        TKvnOpenDataObject o;
        o.FieldByName(QStringLiteral("CSCena"))->SetAsInteger(p.pozycja);
        o.FieldByName(QStringLiteral("CSFirma"))->SetAsInteger(p.firma);
        if (p.data.isValid())
            o.FieldByName(QStringLiteral("CSData"))->SetAsDateTime(QDateTime(p.data, QTime()));
        o.FieldByName(QStringLiteral("CSMarza"))->SetAsFloat(p.marza);
        dm.CenyOtworz(o);
        ASSERT_EQ(dm.CenySprzedazy()->RecordCount(), 1);
        EXPECT_NEAR(dm.CenySprzedazy()->FieldByName(QStringLiteral("BiezacaCena")).AsFloat(), p.cena, 1e-9);
        EXPECT_EQ(dm.CenySprzedazy()->FieldByName(QStringLiteral("Firmowe")).AsString(),
                  QString::fromLatin1(p.firmowe));
    }
    TKvnOpenDataObject bezWarunkow;
    dm.CenyOtworz(bezWarunkow);
    EXPECT_FALSE(dm.CenySprzedazy()->Active());
}

TEST_F(CennikiTest, PackagesOfFirmPricesAndOverlappingContracts) {
    const int pozycja = Pozycja(0, "O", "O", 10);
    Umowa(9002, 1, 902, "2025-01-01", "2025-12-31");
    TdmCennikiSprzedazy dm;
    const auto dodaj = [&](int umowa, const char* pakiet, const char* pakiety) {
        return Blad([&] {
            dm.CenyFirmoweAppend(umowa, 1, pozycja);
            if (pakiet)
                dm.CenyFirmowe()
                    ->FieldByName(QStringLiteral("PAKIET"))
                    .SetAsString(QString::fromLatin1(pakiet));
            if (pakiety)
                dm.CenyFirmowe()
                    ->FieldByName(QStringLiteral("PAKIETY"))
                    .SetAsString(QString::fromLatin1(pakiety));
            dm.CenyFirmowe()->FieldByName(QStringLiteral("CENA")).SetAsFloat(15);
            try {
                dm.CenyFirmoweZapisz();
            } catch (...) {
                dm.CenyFirmoweAnuluj();
                throw;
            }
        });
    };
    const QString juz = QStringLiteral("Istnieje już dla pakietu pozycja cennika");
    const struct {
        int umowa;
        const char* pakiet;
        const char* pakiety;
        QString blad;
    } przypadki[] = {
        {9002, "A", nullptr, {}},  {9002, nullptr, "|B|;|C|", {}}, {9002, "B", nullptr, juz},
        {9002, "A", nullptr, juz}, {9002, nullptr, "|D|", juz}, // two lists collide through their blank
                                                                // PAKIET
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(dodaj(p.umowa, p.pakiet, p.pakiety), p.blad) << (p.pakiet ? p.pakiet : p.pakiety);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM CenyFirmowe WHERE UMOWA = 9002"), 2);
    EXPECT_EQ(Db().Select("SELECT PAKIETY FROM CenyFirmowe WHERE UMOWA = 9002 AND PAKIET = 'A'").toString(),
              QStringLiteral(" "));

    // Another contract of the same firm whose period overlaps holds the same item.
    Umowa(9003, 1, 902, "2025-06-01", nullptr);
    EXPECT_EQ(dodaj(9003, "E", nullptr),
              QStringLiteral("Pozycja cennika występuje w innej umowie dla tej samej firmy"));
    Umowa(9004, 1, 902, "2026-01-01", nullptr);
    EXPECT_EQ(dodaj(9004, "E", nullptr), QString());
}

// A price item a contract's fixed component or an invoice line names stays; one nobody names goes.
TEST_F(CennikiTest, APriceNamedByAContractOrAnInvoiceLineIsNotDeleted) {
    const int wUmowie = Pozycja(0, "O", "O", 10);
    const int naFakturze = Pozycja(0, "O", "O", 11);
    const int wolna = Pozycja(0, "O", "O", 12);
    Db().Exec("INSERT INTO SpecyfikacjaUmowy (UMOWA, WERSJA, LP, POZYCJACENNIKA) VALUES (9100, 1, 1, :p)",
              {wUmowie});
    Db().Exec("INSERT INTO SpecyfikacjaFaktury (DOKUMENT, LP, POZYCJACENNIKA) VALUES (9100, 1, :p)",
              {naFakturze});
    const struct {
        int pozycja;
        QString blad;
    } przypadki[] = {{wUmowie, QStringLiteral("Cena jest wykorzystana w umowach")},
                     {naFakturze, QStringLiteral("Cena jest wykorzystana w fakturach")},
                     {wolna, {}}};
    TdmCennikiSprzedazy dm;
    for (const auto& p : przypadki) {
        dm.CenyOtworz(p.pozycja);
        EXPECT_EQ(Blad([&] { dm.CenyUsun(); }), p.blad) << p.pozycja;
        dm.CenyWyczysc();
        EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM CenySprzedazy WHERE KLUCZ = :k", {p.pozycja}),
                  p.blad.isEmpty() ? 0 : 1)
            << p.pozycja;
    }
}

TEST_F(CennikiTest, ANewContractVersionTakesTheFirmPricesUnlessThePeriodsOverlap) {
    const int pierwsza = Pozycja(0, "O", "O", 10);
    const int druga = Pozycja(0, "O", "O", 10);
    const struct {
        int umowa;
        const char* doDnia; // end of version 1; version 2 starts on 2025-01-01
        QString blad;
        int skopiowane;
    } przypadki[] = {
        {9201, "2024-12-31", {}, 2},
        {9202, nullptr, QStringLiteral("Pozycja cennika występuje w innej umowie dla tej samej firmy"), 0},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.umowa);
        Umowa(p.umowa, 1, 905, "2024-01-01", p.doDnia);
        Umowa(p.umowa, 2, 905, "2025-01-01", nullptr);
        CenaFirmowa(p.umowa, 1, pierwsza, 11, "A");
        Db().Exec("INSERT INTO CenyFirmowe (UMOWA, WERSJA, CENASPRZEDAZY, CENA, PAKIET, PAKIETY, UTWORZYL) "
                  "VALUES (:u, 1, :c, 12, ' ', '|B|;|C|', 99)",
                  {p.umowa, druga});
        TdmCennikiSprzedazy dm;
        EXPECT_EQ(Blad([&] {
                      try {
                          dm.NowaWersjaCenFirmowych(p.umowa, 1);
                      } catch (...) {
                          dm.CenyFirmoweAnuluj();
                          throw;
                      }
                  }),
                  p.blad);
        EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM CenyFirmowe WHERE UMOWA = :u AND WERSJA = 2", {p.umowa}),
                  p.skopiowane);
    }
    // Every column but the contract, the version and the audit columns is copied.
    EXPECT_EQ(Db().Select("SELECT CAST(CENA AS INTEGER) || ':' || PAKIET || ':' || PAKIETY || ':' || "
                          "COALESCE(UTWORZYL, 0) "
                          "FROM CenyFirmowe WHERE UMOWA = 9201 AND WERSJA = 2 AND CENASPRZEDAZY = :c",
                          {druga})
                  .toString(),
              QStringLiteral("12: :|B|;|C|:7"));
}

TEST_F(CennikiTest, PatientPackagesMayNotOverlap) {
    TdmCennikiSprzedazy dm;
    const auto dodaj = [&](const char* od, const char* doDnia) {
        return Blad([&] {
            dm.PakietyPacjentowOtworz(777);
            dm.PakietyPacjentow()->Append();
            KvnDataSet& d = *dm.PakietyPacjentow();
            d.FieldByName(QStringLiteral("PACJENT")).SetAsInteger(777);
            d.FieldByName(QStringLiteral("FIRMA")).SetAsInteger(903);
            d.FieldByName(QStringLiteral("PAKIET")).SetAsString(QStringLiteral("ZLOTY"));
            d.FieldByName(QStringLiteral("DATA_OD"))
                .SetAsDateTime(QDateTime(QDate::fromString(QString::fromLatin1(od), Qt::ISODate), QTime()));
            if (doDnia)
                d.FieldByName(QStringLiteral("DATA_DO"))
                    .SetAsDateTime(
                        QDateTime(QDate::fromString(QString::fromLatin1(doDnia), Qt::ISODate), QTime()));
            try {
                dm.PakietyZapisz();
            } catch (...) {
                dm.PakietyAnuluj();
                throw;
            }
        });
    };
    const QString juz = QStringLiteral("Istnieje już wybrany pakiet dla firmy");
    EXPECT_EQ(dodaj("2024-01-01", "2024-06-30"), QString());
    EXPECT_EQ(dodaj("2024-06-30", nullptr), juz);
    EXPECT_EQ(dodaj("2024-07-01", nullptr), QString());
    // A package without an end overlaps every later one.
    EXPECT_EQ(dodaj("2030-01-01", "2030-02-01"), juz);
    // Editing a row's own start compares it with the others only.
    dm.PakietyPacjentowOtworz(777);
    ASSERT_TRUE(
        dm.PakietyPacjentow()->Locate(QStringLiteral("DATA_OD"), QDateTime(QDate(2024, 7, 1), QTime())));
    dm.PakietyPacjentow()->Edit();
    dm.PakietyPacjentow()
        ->FieldByName(QStringLiteral("DATA_OD"))
        .SetAsDateTime(QDateTime(QDate(2024, 8, 1), QTime()));
    EXPECT_EQ(Blad([&] { dm.PakietyZapisz(); }), QString());
    EXPECT_EQ(dm.PakietyPacjentow()->FieldByName(QStringLiteral("OpisStatusu")).AsString(),
              QStringLiteral("Koniec umowy"));
}

TEST_F(CennikiTest, ListIdentifiersAreUniquePerEntity) {
    TdmCennikiSprzedazy dm;
    const auto dodaj = [&](int podmiot, const char* ident) {
        return Blad([&] {
            dm.Podmiot = podmiot;
            dm.CennikiOtworz(podmiot);
            dm.CennikiAppend();
            dm.CennikiSprzedazy()
                ->FieldByName(QStringLiteral("IDENT"))
                .SetAsString(QString::fromLatin1(ident));
            dm.CennikiSprzedazy()->FieldByName(QStringLiteral("NAZWA")).SetAsString(QStringLiteral("Cennik"));
            try {
                dm.CennikiZapisz();
            } catch (...) {
                dm.CennikiAnuluj();
                throw;
            }
        });
    };
    Db().Exec("INSERT INTO CennikiSprzedazy (KLUCZ, TYP, IDENT, NAZWA, PODMIOT_FINANSOWY) VALUES (60001, "
              "'O', 'NUL', "
              "'Bez podmiotu', NULL)");
    EXPECT_EQ(dodaj(0, "NUL"), QStringLiteral("Istnieje już podany identyfikator"));
    EXPECT_EQ(dodaj(5, "NUL"), QString());
    EXPECT_EQ(dodaj(5, "NUL"), QStringLiteral("Istnieje już podany identyfikator"));
    EXPECT_EQ(dodaj(5, ""), QStringLiteral("Niekompletny opis cennika"));
}

TEST_F(CennikiTest, APersonJoinsOneCommissionGroupOnly) {
    Db().Exec("INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE) VALUES (88001, 'Prowizyjny', 'Jan')");
    TdmCennikiSprzedazy dm;
    TdmOsoby osoby;
    dm.dmOsoby = &osoby;
    dm.GrupyProwizyjneOtworz(QStringLiteral("I"));
    dm.GrupyProwizyjneAppend(88001);
    // The persons module follows the current group.
    dm.GrupyProwizyjneOtworz(QStringLiteral("I"));
    ASSERT_TRUE(dm.GrupyProwizyjne()->Locate(QStringLiteral("NAZWA"), QStringLiteral("Prowizyjny Jan")));
    EXPECT_EQ(dm.GrupyProwizyjne()->FieldByName(QStringLiteral("OpisGrupy")).AsString(),
              QStringLiteral("Prowizyjny Jan"));
    ASSERT_TRUE(osoby.Osoby()->Active());
    EXPECT_EQ(osoby.Osoby()->RecordCount(), 1);
    EXPECT_EQ(osoby.Osoby()->FieldByName(QStringLiteral("KLUCZ")).AsInteger(), 88001);
    EXPECT_EQ(Db().Select("SELECT G.NAZWA FROM Osoby O JOIN GrupyProwizyjne G ON G.KLUCZ = O.GRUPAPROWIZYJNA "
                          "WHERE O.KLUCZ = 88001")
                  .toString(),
              QStringLiteral("Prowizyjny Jan"));
    const int grupy = Db().Count("SELECT COUNT(*) FROM GrupyProwizyjne");
    EXPECT_EQ(Blad([&] { dm.GrupyProwizyjneAppend(88001); }),
              QStringLiteral("Osoba jest już podłączona do grupy : Prowizyjny Jan"));
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM GrupyProwizyjne"), grupy);
    // Deleting the group frees the person.
    dm.GrupyProwizyjneOtworz(QStringLiteral("I"));
    ASSERT_TRUE(dm.GrupyProwizyjne()->Locate(QStringLiteral("NAZWA"), QStringLiteral("Prowizyjny Jan")));
    dm.GrupyProwizyjneUsun();
    EXPECT_TRUE(Db().Select("SELECT GRUPAPROWIZYJNA FROM Osoby WHERE KLUCZ = 88001").isNull());

    // Positions are added only while allowed.
    dm.GrupyProwizyjneOtworz(QStringLiteral("P"));
    dm.GrupyProwizyjneAppend(0);
    dm.GrupyProwizyjne()->FieldByName(QStringLiteral("NAZWA")).SetAsString(QStringLiteral("Promocja"));
    dm.GrupyProwizyjneZapisz();
    // A promotion has no persons.
    dm.PodlaczOsobyGrupy();
    EXPECT_FALSE(MaWiersz(*osoby.Osoby()));
    dm.ProwizjeAppend();
    dm.ProwizjeZapisz();
    dm.PozycjeProwizjiDolacz(0, 123, 5, true);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM PozycjeProwizji WHERE CENASPRZEDAZY = 123"), 0);
    dm.WstawianiePozycjiProwizji = true;
    dm.PozycjeProwizjiDolacz(0, 123, 5, true);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM PozycjeProwizji WHERE CENASPRZEDAZY = 123"), 1);
    // A second definition of the same kind overlapping the first asks first.
    KvnInteractionScope scope;
    dm.ProwizjeAppend();
    scope.Script().AnswerNext(false);
    EXPECT_THROW(dm.ProwizjeZapisz(), EKvnAbort);
    EXPECT_EQ(scope.Script().Questions().size(), 1);
}

TEST_F(CennikiTest, CommissionPositionsShowTheirNamesAndTheFirmsPriceOfToday) {
    Db().Exec("INSERT INTO CennikiSprzedazy (KLUCZ, TYP, IDENT, NAZWA) VALUES (61001, 'O', 'PRW', "
              "'Cennik prowizji')");
    const int firmowa = Pozycja(61001, "O", "O", 10);
    const int bezNazwy = Pozycja(61001, "D", "R", 0);
    Db().Exec("UPDATE CenySprzedazy SET NAZWA = '' WHERE KLUCZ = :k", {bezNazwy});
    Db().Exec("INSERT INTO Procedury (KLUCZ, NAZWA, CENA) VALUES (70002, 'Procedura RTG', 40)");
    Db().Exec("INSERT INTO SkladnikiCen (CENASPRZEDAZY, SKLADNIK, TYP) VALUES (:c, 70002, 'R')", {bezNazwy});
    constexpr int firma = 904;
    Db().Exec("INSERT INTO Firmy (KLUCZ, NAZWA) VALUES (904, 'Płatnik prowizji')");
    // Of the firm prices valid today: the caller's package first, then the contract that started
    // last, then the higher contract key.
    Umowa(9101, 1, firma, "2024-01-01", nullptr);
    Umowa(9100, 1, firma, "2025-01-01", nullptr);
    Umowa(9102, 1, firma, "2025-01-01", nullptr);
    Umowa(9103, 1, firma, "2026-01-01", "2026-02-01"); // ended
    CenaFirmowa(9101, 1, firmowa, 21);
    CenaFirmowa(9101, 1, firmowa, 24, "ZLOTY");
    CenaFirmowa(9100, 1, firmowa, 23);
    CenaFirmowa(9102, 1, firmowa, 22);
    CenaFirmowa(9103, 1, firmowa, 25);

    TdmCennikiSprzedazy dm;
    // Each case in a group of its own, so that no definition overlaps another.
    const auto pozycje = [&](int zFirma, const QString& pakiet) {
        dm.GrupyProwizyjneOtworz(QStringLiteral("G"));
        dm.GrupyProwizyjneAppend(0);
        dm.GrupyProwizyjne()->FieldByName(QStringLiteral("NAZWA")).SetAsString(QStringLiteral("Zespół"));
        dm.GrupyProwizyjneZapisz();
        dm.ProwizjeAppend();
        dm.Prowizje()
            ->FieldByName(QStringLiteral("DOTYCZY"))
            .SetAsString(zFirma ? QStringLiteral("2") : QStringLiteral("3"));
        if (zFirma)
            dm.Prowizje()->FieldByName(QStringLiteral("FIRMA")).SetAsInteger(zFirma);
        dm.ProwizjeZapisz();
        EXPECT_EQ(dm.Prowizje()
                      ->FieldByName(QStringLiteral("OpisFirmy"))
                      .AsString()
                      .contains(QStringLiteral("Płatnik prowizji")),
                  zFirma > 0);
        dm.WstawianiePozycjiProwizji = true;
        dm.PozycjeProwizjiDolacz(61001, firmowa, 1, true);
        dm.PozycjeProwizjiDolacz(61001, bezNazwy, 1, true);
        dm.PozycjeProwizji()->KvnDataSetCustomState().WriteAsString(QStringLiteral("CALCULATE"),
                                                                    QStringLiteral("Pakiet"), pakiet);
        dm.PodlaczPozycjeProwizji();
        QStringList wiersze;
        KvnDataSet& d = *dm.PozycjeProwizji();
        for (d.First(); !d.Eof(); d.Next())
            wiersze << QStringLiteral("%1|%2|%3")
                           .arg(d.FieldByName(QStringLiteral("NazwaCennika")).AsString(),
                                d.FieldByName(QStringLiteral("NazwaCeny")).AsString())
                           .arg(d.FieldByName(QStringLiteral("CenaCennika")).AsFloat());
        return wiersze.join(u';');
    };
    const QString nazwa = QStringLiteral("Pozycja %1").arg(firmowa);
    const struct {
        int firma;
        const char* pakiet;
        QString wynik;
    } przypadki[] = {
        // Without a firm: the list price, the procedure's price for an item priced 0.
        {0, "", QStringLiteral("Cennik prowizji|%1|10;Cennik prowizji|Procedura RTG|40").arg(nazwa)},
        {firma, "", QStringLiteral("Cennik prowizji|%1|22;Cennik prowizji|Procedura RTG|40").arg(nazwa)},
        {firma, "ZLOTY", QStringLiteral("Cennik prowizji|%1|24;Cennik prowizji|Procedura RTG|40").arg(nazwa)},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(pozycje(p.firma, QString::fromLatin1(p.pakiet)), p.wynik) << p.firma << p.pakiet;
}

// An item's components are shown by name whatever they point to, each with its symbol: a
// procedure's ICD-9 code (its own symbol without one), another item's identifier.
TEST_F(CennikiTest, ComponentsAreNamedAndOrderedAcrossProceduresAndItems) {
    const int zlozona = Pozycja(0, "D", "W", 0);
    const int inna = Pozycja(0, "O", "O", 5);
    Db().Exec("UPDATE CenySprzedazy SET NAZWA = 'Badanie krwi', IDENT = 'KRW' WHERE KLUCZ = :k", {inna});
    Db().Exec("INSERT INTO Procedury (KLUCZ, NAZWA, SYMBOL, MKPM) VALUES (70011, 'Zdjęcie RTG', 'RTG1', "
              "'87.44')");
    Db().Exec("INSERT INTO Procedury (KLUCZ, NAZWA, SYMBOL, MKPM) VALUES (70012, 'Ćwiczenia', 'CW', NULL)");
    TdmCennikiSprzedazy dm;
    dm.SkladnikiCenDolacz(zlozona, 70011, QStringLiteral("R"));
    dm.SkladnikiCenDolacz(zlozona, inna, QStringLiteral("I"));
    dm.SkladnikiCenDolacz(zlozona, 70012, QStringLiteral("R"));
    dm.SkladnikiCenOtworz(zlozona);
    KvnDataSet& s = *dm.SkladnikiCen();
    QStringList wiersze;
    for (s.First(); !s.Eof(); s.Next())
        wiersze << s.FieldByName(QStringLiteral("NazwaSkladnika")).AsString() + u'|' +
                       s.FieldByName(QStringLiteral("SymbolProc")).AsString();
    EXPECT_EQ(wiersze, (QStringList{QStringLiteral("Badanie krwi|KRW"), QStringLiteral("Ćwiczenia|CW"),
                                    QStringLiteral("Zdjęcie RTG|87.44")}));
    // A component joined while the list is open comes in its place by name.
    const int druga = Pozycja(0, "O", "O", 5);
    Db().Exec("UPDATE CenySprzedazy SET NAZWA = 'Aaa konsultacja', IDENT = 'K1' WHERE KLUCZ = :k", {druga});
    dm.SkladnikiCenDolacz(zlozona, druga, QStringLiteral("I"));
    s.First();
    EXPECT_EQ(s.FieldByName(QStringLiteral("NazwaSkladnika")).AsString(), QStringLiteral("Aaa konsultacja"));
    EXPECT_EQ(s.RecordCount(), 4);

    // Clearing closes each list; joining then leaves it closed.
    Db().Exec("INSERT INTO Zaklady (KLUCZ, NAZWA) VALUES (70021, 'Poradnia')");
    Db().Exec("INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE) VALUES (70031, 'Lis', 'Jan')");
    dm.JednostkiWykonujacePodlacz(zlozona, 70021);
    dm.OsobyWykonujacePodlacz(zlozona, 70031);
    dm.JednostkiWykonujaceOtworz(zlozona);
    dm.OsobyWykonujaceOtworz(zlozona);
    ASSERT_EQ(dm.JednostkiWykonujace()->RecordCount(), 1);
    ASSERT_EQ(dm.OsobyWykonujace()->RecordCount(), 1);
    dm.SkladnikiCenWyczysc();
    dm.JednostkiWykonujaceWyczysc();
    dm.OsobyWykonujaceWyczysc();
    for (const KvnDataSet* d : {dm.SkladnikiCen(), dm.JednostkiWykonujace(), dm.OsobyWykonujace()})
        EXPECT_FALSE(d->Active()) << d->objectName().toStdString();
    dm.SkladnikiCenOdlacz(zlozona, druga, QStringLiteral("I"));
    EXPECT_FALSE(dm.SkladnikiCen()->Active());
    EXPECT_EQ(
        Db().Count(QStringLiteral("SELECT COUNT(*) FROM SkladnikiCen WHERE CENASPRZEDAZY = :c"), {zlozona}),
        3);
}

} // namespace
