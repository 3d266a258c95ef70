#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "platform/core/KvnError.h"
#include "registers/persons/dmOsoby.h"
#include "testsupport/ErrorText.h"
#include "testsupport/db/DataSetFields.h"
#include "testsupport/db/SessionTestBed.h"

#include <gtest/gtest.h>

namespace {

using KvnTestFields::Set;

class OsobyRejestrTest : public SysdbaSessionTest {
protected:
    OsobyRejestrTest() : SysdbaSessionTest(TestProgram::Bound) {}

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        program->UserKey = 7;
    }

    // A new person with a staff number (so no identification question), left in insert state.
    int Nowa(TdmOsoby& dm, const QString& nazwisko, const QString& imie, const char* plec = "M") {
        dm.SetKluczOsoby(0);
        KvnDataSet& d = *dm.Osoby();
        Set(d, "NAZWISKO", nazwisko);
        Set(d, "IMIE", imie);
        Set(d, "PLEC", QString::fromLatin1(plec));
        Set(d, "NUMER", QStringLiteral("N%1").arg(dm.KluczOsoby()));
        return dm.KluczOsoby();
    }
};

TEST_F(OsobyRejestrTest, LicenceIsCheckedBeforeUniquenessAndUsersAreNotDeleted) {
    TdmOsoby dm;
    Nowa(dm, QStringLiteral("Lekarz"), QStringLiteral("Jan"));
    Set(*dm.Osoby(), "PESEL", QStringLiteral("75041210114"));
    dm.OsobyZapisz();
    Nowa(dm, QStringLiteral("Lekarz"), QStringLiteral("Adam"));
    Set(*dm.Osoby(), "PESEL", QStringLiteral("75041210114"));
    Set(*dm.Osoby(), "GRUPA", QStringLiteral("L"));
    Set(*dm.Osoby(), "SYMBOL", QStringLiteral("123456"));
    EXPECT_EQ(Blad([&] { dm.OsobyZapisz(); }),
              QStringLiteral("Błedna postać prawa wykonywania zawodu lekarza"));
    Set(*dm.Osoby(), "SYMBOL", QStringLiteral("3123456"));
    EXPECT_EQ(Blad([&] { dm.OsobyZapisz(); }), QStringLiteral("Istnieje już Pesel : 75041210114"));
    dm.OsobyAnuluj();

    const int user = Nowa(dm, QStringLiteral("Użytkownik"), QStringLiteral("Ola"), "K");
    Set(*dm.Osoby(), "CZYUZYTKOWNIK", QStringLiteral("T"));
    dm.OsobyZapisz();
    dm.SetKluczOsoby(user);
    EXPECT_EQ(dm.Osoby()->FieldByName(QStringLiteral("HASLO")).DisplayText(), QStringLiteral("***"));
    EXPECT_EQ(Blad([&] { dm.OsobyUsun(); }), QStringLiteral("Osoba jest użytkownikiem systemu"));
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Osoby WHERE KLUCZ = :k", {user}), 1);
}

TEST_F(OsobyRejestrTest, StaffOfAUnit) {
    TdmOsoby dm;
    const int osoba = Nowa(dm, QStringLiteral("Pracowity"), QStringLiteral("Leon"));
    dm.OsobyZapisz();
    dm.PracownicyOtworz(770001);
    EXPECT_EQ(dm.Pracownicy()->RecordCount(), 0);
    dm.PracownicyDolacz(osoba);
    dm.PracownicyDolacz(osoba);
    ASSERT_EQ(dm.Pracownicy()->RecordCount(), 1);
    EXPECT_EQ(dm.Pracownicy()->FieldByName(QStringLiteral("NazwImie")).AsString(),
              QStringLiteral("Pracowity Leon"));
    EXPECT_EQ(dm.Pracownicy()->FindField(QStringLiteral("HASLO")), nullptr);
    EXPECT_EQ(dm.Pracownicy()->FindField(QStringLiteral("KONTO_PPK")), nullptr);
    dm.PracownicyOdlacz(osoba);
    EXPECT_EQ(dm.Pracownicy()->RecordCount(), 0);
}

TEST_F(OsobyRejestrTest, PpkDeclarations) {
    TdmOsoby dm;
    const int osoba = Nowa(dm, QStringLiteral("Oszczędny"), QStringLiteral("Piotr"));
    dm.OsobyZapisz();
    const auto dodaj = [&](const char* typ, const QDate& od) {
        dm.DeklaracjePPKAppend(osoba);
        Set(*dm.Deklaracje_PPK(), "TYP", QString::fromLatin1(typ));
        Set(*dm.Deklaracje_PPK(), "WAZNE_OD", QDateTime(od, QTime()));
        dm.DeklaracjePPKZapisz();
    };
    const auto wazneDo = [&](int wersja) {
        return Db().Select("SELECT WAZNE_DO FROM Deklaracje_PPK WHERE OSOBA = :o AND WERSJA = :w",
                           {osoba, wersja});
    };
    EXPECT_EQ(Blad([&] { dodaj("Z", QDate(2025, 1, 10)); }),
              QStringLiteral("Pierwsza deklaracja musi być rejestracją"));
    dm.DeklaracjePPKAnuluj();
    dodaj("R", QDate(2025, 1, 10));
    dodaj("Y", QDate(2025, 3, 17));
    EXPECT_EQ(
        Db().Select("SELECT WAZNE_OD FROM Deklaracje_PPK WHERE OSOBA = :o AND WERSJA = 2", {osoba}).toDate(),
        QDate(2025, 3, 1));
    EXPECT_EQ(wazneDo(2).toDate(), QDate(2025, 3, 1));
    EXPECT_EQ(wazneDo(1).toDate(), QDate(2025, 2, 28));
    EXPECT_EQ(Blad([&] { dodaj("Y", QDate(2025, 5, 5)); }),
              QStringLiteral("Rezygnacja już jest zarejestrowana"));
    dm.DeklaracjePPKAnuluj();
    EXPECT_EQ(Blad([&] { dodaj("R", QDate(2025, 5, 5)); }),
              QStringLiteral("Rejestracja może wystąpić tylko jeden raz"));
    dm.DeklaracjePPKAnuluj();
    dodaj("Z", QDate(2025, 6, 9));
    EXPECT_EQ(wazneDo(2).toDate(), QDate(2025, 5, 31));
    // A resumption keeps its own day and leaves the end before it alone.
    dodaj("Y", QDate(2025, 8, 20));
    dodaj("W", QDate(2025, 9, 17));
    EXPECT_EQ(
        Db().Select("SELECT WAZNE_OD FROM Deklaracje_PPK WHERE OSOBA = :o AND WERSJA = 5", {osoba}).toDate(),
        QDate(2025, 9, 17));
    EXPECT_EQ(wazneDo(4).toDate(), QDate(2025, 8, 1));
    dm.DeklaracjePPKOtworz(osoba);
    dm.DeklaracjePPKUsun();
    dm.DeklaracjePPKUsun();
    // Deleting the latest declaration reopens the one before it.
    dm.DeklaracjePPKOtworz(osoba);
    dm.DeklaracjePPKUsun();
    EXPECT_TRUE(wazneDo(2).isNull());
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Deklaracje_PPK WHERE OSOBA = :o", {osoba}), 2);
}

TEST_F(OsobyRejestrTest, DisabilityHistoryAndThePersonAsOfADay) {
    TdmOsoby dm;
    const int osoba = Nowa(dm, QStringLiteral("Zmienny"), QStringLiteral("Karol"));
    Set(*dm.Osoby(), "NIEPELNOSPRAWNOSC", QStringLiteral("1"));
    Set(*dm.Osoby(), "NIESPRAWNOSCPOCZ", QDateTime(QDate(2024, 1, 1), QTime()));
    dm.OsobyZapisz();
    dm.SetKluczOsoby(osoba);
    dm.Osoby_niesprawnoscDopisz();
    dm.Osoby()->Edit();
    Set(*dm.Osoby(), "NIESPRAWNOSCKON", QDateTime(QDate(2024, 12, 31), QTime()));
    dm.OsobyZapisz();
    dm.Osoby_niesprawnoscDopisz();
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Osoby_niesprawnosc WHERE OSOBA = :o", {osoba}), 1);
    EXPECT_EQ(
        Db().Select("SELECT NIESPRAWNOSCKON FROM Osoby_niesprawnosc WHERE OSOBA = :o", {osoba}).toDate(),
        QDate(2024, 12, 31));
    EXPECT_EQ(Blad([&] { dm.Osoby_niesprawnoscDopisz(); }),
              QStringLiteral("Są już dane o niepełnosprawności od podanego dnia"));

    // Without later documents the view is the current row; with one, its old values.
    dm.OsobaNaDzienOtworz(QDate(2025, 1, 1));
    EXPECT_EQ(dm.OsobaNaDzien()->FieldByName(QStringLiteral("NAZWISKO")).AsString(),
              QStringLiteral("Zmienny"));
    for (const int klucz : {950001, 950002}) {
        const QString stare = klucz == 950001 ? QStringLiteral("Dawny") : QStringLiteral("Późniejszy");
        Db().Exec("INSERT INTO Dokumenty_kadrowe (RODZAJ, KLUCZ, WERSJA, OSOBA, DATA, TRESC) VALUES ('OSB', "
                  ":k, 1, :o, "
                  "'2025-06-01', :t)",
                  {klucz, osoba, QStringLiteral("[Osobowe.Stare]\nNAZWISKO=%1\n").arg(stare)});
    }
    dm.OsobaNaDzienOtworz(QDate(2025, 1, 1));
    EXPECT_EQ(dm.OsobaNaDzien()->FieldByName(QStringLiteral("NAZWISKO")).AsString(), QStringLiteral("Dawny"));
    EXPECT_EQ(dm.OsobaNaDzien()->FieldByName(QStringLiteral("NazwImie")).AsString(),
              QStringLiteral("Dawny Karol"));
    dm.OsobaNaDzienOtworz(QDate(2025, 7, 1));
    EXPECT_EQ(dm.OsobaNaDzien()->FieldByName(QStringLiteral("NAZWISKO")).AsString(),
              QStringLiteral("Zmienny"));
}

TEST_F(OsobyRejestrTest, SearchByNameAndKind) {
    TdmOsoby dm;
    for (const char* n : {"Świątek", "ŚWIĄTEK"}) {
        Nowa(dm, QString::fromUtf8(n), QStringLiteral("Izabela"), "K");
        dm.OsobyZapisz();
    }
    const auto szukaj = [&](const QString& slowa, const QString& rodzaj = {}, const QString& wartosc = {}) {
        TKvnOpenDataObject o;
        o.SetState(QStringLiteral("SZUKANIE"));
        o.FieldByName(QStringLiteral("NazwiskoImie"))->SetAsString(slowa);
        o.FieldByName(QStringLiteral("Rodzaj"))->SetAsString(rodzaj);
        o.FieldByName(QStringLiteral("Pozostale"))->SetAsString(wartosc);
        dm.OsobyOtworz(o);
        return dm.Osoby()->RecordCount();
    };
    EXPECT_EQ(szukaj(QStringLiteral("świą iza")), 2);
    EXPECT_EQ(szukaj(QStringLiteral("świą iza"), QStringLiteral("NUMER"), QStringLiteral("zzz")), 2);
    EXPECT_EQ(Blad([&] { szukaj({}, QStringLiteral("HASLO"), QStringLiteral("a")); }),
              QStringLiteral("Nieznany rodzaj wyszukiwania : HASLO"));
}

// The list reads the names in the order of the Polish alphabet, and the case-less prefix search
// that picks them still finds every form of the town.
TEST_F(OsobyRejestrTest, TheListFollowsThePolishAlphabet) {
    TdmOsoby dm;
    for (const char* n : {"Żak", "Śliwa", "Lis", "zoo", "Zając", "Łukasik", "Nowak", "Sowa", "Zoo", "łata"}) {
        Nowa(dm, QString::fromUtf8(n), QStringLiteral("Jan"));
        Set(*dm.Osoby(), "ADRMIEJSCOWOSC", QStringLiteral("ŁÓDŹ-Kolejność"));
        dm.OsobyZapisz();
    }
    TKvnOpenDataObject o;
    o.SetState(QStringLiteral("SZUKANIE"));
    o.FieldByName(QStringLiteral("Rodzaj"))->SetAsString(QStringLiteral("ADRMIEJSCOWOSC"));
    o.FieldByName(QStringLiteral("Pozostale"))->SetAsString(QStringLiteral("łódź-kolej"));
    dm.OsobyOtworz(o);
    QStringList nazwiska;
    KvnDataSet& d = *dm.Osoby();
    for (d.First(); !d.Eof(); d.Next())
        nazwiska << d.FieldByName(QStringLiteral("NAZWISKO")).AsString();
    EXPECT_EQ(nazwiska.join(u','), QStringLiteral("Lis,łata,Łukasik,Nowak,Sowa,Śliwa,Zając,Zoo,zoo,Żak"));
}

} // namespace
