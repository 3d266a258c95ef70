#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnParamList.h"
#include "hospital/stay/tests/SzpitalTestBed.h"
#include "hospital/ward/fNaWrotniu.h"
#include "hospital/ward/fOddzial.h"
#include "hospital/ward/sPobytyOddzialu.h"
#include "orders/catalogue/dProcedury.h"
#include "orders/catalogue/sProcedury.h"
#include "orders/catalogue/tSeekICD10.h"
#include "orders/laboratory/dlgWynikiLabDoKarty.h"
#include "platform/data/KvnDataSource.h"
#include "registers/persons/sOsoby.h"
#include "registers/units/dmZaklady.h"
#include "testsupport/ErrorText.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnEdit.h"
#include "ui/dbcontrols/KvnDBCheckBox.h"
#include "ui/dbcontrols/KvnDBDateTimePicker.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/forms/KvnModal.h"

#include <QCoreApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>

namespace {

constexpr int kKowalski = 741;
constexpr int kKOWALSKI = 742;
constexpr int kNowak = 743;
constexpr int kMatka = 744;
constexpr int kMlodaMatka = 745;
constexpr int kIzba = 705;

// The ward windows and the ward list over the stay object of a ward workstation: patients of two
// wards, a user with the ward right and the clock at noon of 20 March 2026.
class OddzialOknaTest : public SzpitalTest {
protected:
    static void SetUpTestSuite() {
        SzpitalTest::SetUpTestSuite();
        const struct {
            int klucz;
            const char* nazwisko;
            const char* imie;
            const char* plec;
            const char* pesel;
            QDate urodzony;
        } pacjenci[] = {
            {kKowalski, "Kowalski", "Jan", "M", "80010112345", QDate(1980, 1, 1)},
            {kKOWALSKI, "KOWALSKI", "JAN", "M", "80010154321", QDate(1980, 1, 1)},
            {kNowak, "Nowak", "Jan", "M", "90020211111", QDate(1990, 2, 2)},
            {kMatka, "Wójcik", "Ewa", "K", "85022733541", QDate(1985, 2, 27)},
            {kMlodaMatka, "Zając", "Ola", "K", "26031800000", QDate(2026, 3, 18)},
        };
        for (const auto& p : pacjenci)
            database->Exec(
                QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, PLEC, PESEL, DATAURODZENIA) "
                               "VALUES (:k, :n, :i, :p, :s, :u)"),
                {p.klucz, QString::fromUtf8(p.nazwisko), QString::fromUtf8(p.imie),
                 QString::fromLatin1(p.plec), QString::fromLatin1(p.pesel), p.urodzony});
        database->Exec(
            QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, DANE) VALUES (:k, 'Izba', 'I', :d)"),
            {kIzba, QStringLiteral("[Inne]\nA=1\n")});
    }

    void SetUp() override {
        SzpitalTest::SetUp();
        program->UserId = QStringLiteral("LEKARZ1");
        Db().Exec(QStringLiteral("DELETE FROM Prawa_uzytkownikow WHERE OSOBA = 7"));
        Prawo("F", "WIZYTY", kOddzial, "NEW");
        Prawo("U", "WROTNIA", kOddzial, "YES");
        for (const char* t : {"DELETE FROM RuchOddzialowy", "DELETE FROM NumeryRuchuSzpitalnego",
                              "DELETE FROM DaneRuchuSzpitalnego", "DELETE FROM Pobyty",
                              "DELETE FROM Zlecenia", "DELETE FROM Historia"})
            Db().Exec(QString::fromLatin1(t));
        obj->dmBadanie = new TdmHistoria();
        obj->dmBadanie->objDaneWizyty = obj.get();
        obj->SetZaklad(kOddzial);
        obj->FieldByName(QStringLiteral("OddzialSzpitala"))->SetAsInteger(kOddzial);
    }

    void TearDown() override {
        delete okno.data();
        delete wrotnia.data();
        delete szukanie.data();
        SzpitalTest::TearDown();
    }

    void Prawo(const char* rodzaj, const char* prawo, int zaklad, const char* wartosc) {
        Db().Exec(
            QStringLiteral("INSERT INTO Prawa_uzytkownikow (OSOBA, KTO, RODZAJ, ZAKLADKA, DOTYCZY, PRAWO, "
                           "WARTOSC) VALUES (7, 'O', :r, 'ODDZIALY', :z, :p, :w)"),
            {QString::fromLatin1(rodzaj), zaklad, QString::fromLatin1(prawo), QString::fromLatin1(wartosc)});
    }

    // A stay of the patient admitted at the moment, the ward row ended (discharge or transfer
    // mode) at the other moment when given.
    int Pobyt(int pacjent, const QDateTime& przyjecie, const QDateTime& wypis = {},
              const QString& tryb = QStringLiteral("2"), int zaklad = kOddzial) {
        const int pobyt = NowyPobyt(przyjecie, 0, pacjent);
        Db().Exec(QStringLiteral("UPDATE RuchOddzialowy SET ZAKLAD = :z, NUMER = POBYT WHERE POBYT = :p"),
                  {zaklad, pobyt});
        if (wypis.isValid()) {
            Db().Exec(
                QStringLiteral("UPDATE RuchOddzialowy SET WYP_DATA = :w, STAN = 'Z', WYP_TRYB = :t, WYPIS = "
                               "'Z' WHERE POBYT = :p"),
                {wypis, tryb, pobyt});
            Db().Exec(
                QStringLiteral("UPDATE DaneRuchuSzpitalnego SET WYP_DATA = :w, STAN = 'Z', WYP_TRYB = '2' "
                               "WHERE POBYT = :p"),
                {wypis, pobyt});
        }
        obj->ZamknijWszystko();
        return pobyt;
    }

    TfrmOddzial& Okno(int pobyt, int pacjent, int wizyta = 1) {
        obj->OtwarciePobytuOddzialu(pacjent, pobyt, false, wizyta, kOddzial);
        OpenForm(
            okno,
            {.ParamObject = obj.get(), .ZakladOrg = kOddzial, .NazwaZakladuOrg = QStringLiteral("Ward")});
        okno->ActionList()->UpdateFormState(true, true);
        return *okno;
    }

    void Zmienna(const char* nazwa, const QString& wartosc) {
        program->Variables.WriteAsString(QStringLiteral("Firma"), QString::fromLatin1(nazwa), wartosc);
    }

    QPointer<TfrmOddzial> okno;
    QPointer<TfrmNaWrotniu> wrotnia;
    QPointer<TskPobytyOddzialu> szukanie;
    KvnClockScope zegar{Chwila(2026, 3, 20, 12)};
    KvnInteractionScope interakcja;
};

// --- The ward list -----------------------------------------------------------------------------------

TEST_F(OddzialOknaTest, WardListConditionsFromTheFilterKeys) {
    Pobyt(kKowalski, Chwila(2026, 3, 1, 0, 0));
    Pobyt(kKOWALSKI, Chwila(2026, 3, 31, 23, 59), Chwila(2026, 4, 2), QStringLiteral("2"), kOddzial2);
    Pobyt(kNowak, Chwila(2026, 4, 1, 0, 0));
    Pobyt(kMatka, Chwila(2026, 3, 10), {}, {}, kOddzial2);
    Pobyt(kMlodaMatka, Chwila(2026, 3, 18), {}, {}, kOddzial2);
    TdmRuchSzpitalny lista;
    const QDate dzis(2026, 3, 20);
    struct Przypadek {
        const char* nazwa;
        std::vector<std::pair<const char*, QVariant>> klucze;
        QList<int> pacjenci;
    };
    const Przypadek przypadki[] = {
        {"name on any ward and state",
         {{"RuchOddzialuNazwisko", QStringLiteral("kowal jan")}, {"RuchOddzialuZaklad", kOddzial}},
         {kKOWALSKI, kKowalski}},
        {"PESEL prefix", {{"RuchOddzialuPesel", QStringLiteral("800101")}}, {kKOWALSKI, kKowalski}},
        {"book needs year and number",
         {{"RuchOddzialuRok", QStringLiteral("2026")}, {"RuchOddzialuZaklad", kOddzial}},
         {kKowalski, kNowak}},
        {"mothers on all wards",
         {{"TrybWyboruPobytuOddzialu", 2}, {"RuchOddzialuZaklad", kOddzial}},
         {kMatka}},
        {"admitted in March",
         {{"RuchOddzialuZakres", 1},
          {"RuchOddzialuPoczatek", QDateTime(QDate(2026, 3, 1), QTime())},
          {"RuchOddzialuKoniec", QDateTime(QDate(2026, 3, 31), QTime())}},
         {kKOWALSKI, kKowalski, kMatka, kMlodaMatka}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        TKvnOpenDataObject o;
        for (const auto& [klucz, wartosc] : p.klucze)
            o.FieldByName(QString::fromLatin1(klucz))->SetAsVariant(wartosc);
        lista.WykazRuchuOddzialowegoOtworz(o);
        QList<int> znalezieni;
        KvnDataSet& w = *lista.WykazRuchuOddzialowego();
        for (w.First(); !w.Eof(); w.Next())
            znalezieni << w.FieldByName(QStringLiteral("PACJENT")).AsInteger();
        std::sort(znalezieni.begin(), znalezieni.end());
        QList<int> oczekiwani = p.pacjenci;
        std::sort(oczekiwani.begin(), oczekiwani.end());
        EXPECT_EQ(znalezieni, oczekiwani);
    }

    // The statement: user texts are bound, never spliced.
    TKvnOpenDataObject nfz;
    nfz.FieldByName(QStringLiteral("UwzgledniacNFZ"))->SetAsBoolean(true);
    nfz.FieldByName(QStringLiteral("UmowaNFZ"))->SetAsString(QStringLiteral("77;opis"));
    nfz.FieldByName(QStringLiteral("IdentyfikatoryZestawuNFZ"))->SetAsString(QStringLiteral("12, 15"));
    nfz.FieldByName(QStringLiteral("TypPobytuSzpitalnego"))->SetAsString(QStringLiteral("S' OR '1'='1"));
    const TZapytanieListy z = TdmRuchSzpitalny::ZapytanieWykazuRuchuOddzialowego(nfz, dzis);
    const QString sql = z.sql.join(u'\n');
    EXPECT_TRUE(sql.contains(QStringLiteral("SP.Umowa_NFZ = :umowa1"))) << "kind 0 with a contract acts as 1";
    EXPECT_TRUE(sql.contains(QStringLiteral("O.Pobyt IN (:zestaw0, :zestaw1)")));
    EXPECT_FALSE(sql.contains(QStringLiteral("1'='1")));
    EXPECT_TRUE(z.params.contains(QVariant(12LL)) && z.params.contains(QVariant(15LL)));
    EXPECT_TRUE(z.params.contains(QVariant(QStringLiteral("S' OR '1'='1"))));
    // Every NFZ status and set kind is a statement the database takes.
    nfz.FieldByName(QStringLiteral("TypPobytuSzpitalnego"))->SetAsString(QStringLiteral("S"));
    for (int status = 0; status <= 5; ++status)
        for (int rodzaj = 0; rodzaj <= 2; ++rodzaj) {
            SCOPED_TRACE(status * 10 + rodzaj);
            nfz.FieldByName(QStringLiteral("NumerStatusuWizyty"))->SetAsInteger(status);
            nfz.FieldByName(QStringLiteral("RodzajZestawu"))->SetAsInteger(rodzaj);
            nfz.FieldByName(QStringLiteral("UmowaNFZ"))
                ->SetAsString(rodzaj == 0 ? QString() : QStringLiteral("77"));
            EXPECT_NO_THROW(lista.WykazRuchuOddzialowegoOtworz(nfz));
        }
    nfz.FieldByName(QStringLiteral("IdentyfikatoryZestawuNFZ"))->SetAsString(QStringLiteral("12) OR (1=1"));
    EXPECT_EQ(Blad([&] { TdmRuchSzpitalny::ZapytanieWykazuRuchuOddzialowego(nfz, dzis); }),
              QStringLiteral("Błędny identyfikator zestawu NFZ : 12) OR (1=1"));
}

// --- The look-up -------------------------------------------------------------------------------------

TEST_F(OddzialOknaTest, LookUpReadsAnewForAnotherModeOrPatientAndRefreshesOtherwise) {
    const int archiwalny = Pobyt(kKowalski, Chwila(2026, 1, 5), Chwila(2026, 1, 9));
    Pobyt(kKowalski, Chwila(2026, 3, 15));
    Pobyt(kNowak, Chwila(2026, 3, 16));
    const auto otworz = [this](int tryb, int pacjent) {
        OpenForm(szukanie, {.Args = {kOddzial, tryb, pacjent, QStringLiteral("Kowalski Jan"), 0, QString()},
                            .ParamObject = obj.get()});
        szukanie->Seek(false);
        return szukanie->dmRuchSzpitalny()->WykazRuchuOddzialowego();
    };
    KvnDataSet* lista = otworz(0, 0);
    EXPECT_EQ(lista->RecordCount(), 2);
    EXPECT_EQ(szukanie->windowTitle(), QStringLiteral("Pacjenci oddziału"));
    int zamkniecia = 0;
    lista->AfterClose = [&zamkniecia, wlasne = lista->AfterClose](KvnDataSet& d) {
        ++zamkniecia;
        if (wlasne)
            wlasne(d);
    };
    Pobyt(kMatka, Chwila(2026, 3, 17));
    lista = otworz(0, 0);
    EXPECT_EQ(zamkniecia, 0) << "the same mode keeps the list";
    EXPECT_EQ(lista->RecordCount(), 3) << "and refreshes it";
    lista = otworz(1, kKowalski);
    EXPECT_EQ(zamkniecia, 1);
    EXPECT_EQ(szukanie->windowTitle(), QStringLiteral("Pobyty archiwalne dla : Kowalski Jan"));
    ASSERT_EQ(lista->RecordCount(), 1);
    EXPECT_EQ(lista->FieldByName(QStringLiteral("POBYT")).AsInteger(), archiwalny);
    EXPECT_FALSE(lista->FieldByName(QStringLiteral("KsiegaSzpitala")).AsString().isEmpty());
    lista = otworz(1, kNowak);
    EXPECT_EQ(zamkniecia, 2) << "another patient";
    EXPECT_EQ(lista->RecordCount(), 0);
}

// --- The stay record -----------------------------------------------------------------------------------

TEST_F(OddzialOknaTest, CurrentVisitFollowsTheDelayDaysAndTheArchiveRight) {
    const int pobyt = Pobyt(kKowalski, Chwila(2026, 3, 10), Chwila(2026, 3, 17, 12));
    const struct {
        const char* dni;
        const char* uzytkownik;
        bool archiwum;
        bool biezaca;
    } przypadki[] = {
        {"2", "LEKARZ1", false, true},
        {"1", "LEKARZ1", false, false},
        {"1", "sysdba", false, true},
        {"1", "LEKARZ1", true, true},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(std::string(p.dni) + p.uzytkownik + (p.archiwum ? "+A" : ""));
        Zmienna("DniOpoznienia", QString::fromLatin1(p.dni));
        program->UserId = QString::fromLatin1(p.uzytkownik);
        Db().Exec(QStringLiteral("DELETE FROM Prawa_uzytkownikow WHERE PRAWO = 'ARCHIWUM'"));
        if (p.archiwum)
            Prawo("U", "ARCHIWUM", kOddzial, "YES");
        TfrmOddzial& o = Okno(pobyt, kKowalski);
        o.UstawieniaOddzialu();
        o.ActionList()->UpdateFormState(true, true);
        EXPECT_EQ(o.GetFormState(QStringLiteral("BIEZACAWIZYTA")), p.biezaca);
        EXPECT_EQ(o.GetFormState(QStringLiteral("CANEDIT")), p.biezaca);
    }
    // A cancelled ward row makes the record read-only.
    program->UserId = QStringLiteral("sysdba");
    Db().Exec(QStringLiteral("UPDATE RuchOddzialowy SET ANULOWANO = 'T' WHERE POBYT = :p"), {pobyt});
    TfrmOddzial& o = Okno(pobyt, kKowalski);
    EXPECT_TRUE(o.GetFormState(QStringLiteral("ANULOWANA")));
    EXPECT_FALSE(o.GetFormState(QStringLiteral("CANEDIT")));
    EXPECT_FALSE(o.actPoprzedniaKartaInf->isEnabled())
        << "puts records into edit only when they may be edited";
}

TEST_F(OddzialOknaTest, WithdrawalReopensBothMovementsOnTheLastWardOnly) {
    Zmienna("DniOpoznienia", QStringLiteral("5"));
    const int pobyt = Pobyt(kKowalski, Chwila(2026, 3, 10), Chwila(2026, 3, 18, 12));
    for (int k : {801, 802})
        Db().Exec(QStringLiteral("INSERT INTO Zlecenia (KLUCZ, PACJENT, POBYT, TYP) VALUES (:k, :p, :b, :t)"),
                  {k, kKowalski, pobyt, k == 801 ? QStringLiteral("Z") : QStringLiteral("L")});
    TfrmOddzial& o = Okno(pobyt, kKowalski);
    EXPECT_FALSE(o.StronaWidoczna(o.NKartaOddzialu)) << "no transfer";
    ASSERT_TRUE(o.actWycofanieDecyzji->isEnabled());
    interakcja.Script().AnswerNext(true);
    o.actWycofanieDecyzji->Execute();
    EXPECT_EQ(
        Select(QStringLiteral("SELECT STAN || COALESCE(WYP_TRYB, '-') FROM RuchOddzialowy WHERE POBYT = :p"),
               {pobyt})
            .toString(),
        QStringLiteral("O-"));
    EXPECT_EQ(Select(QStringLiteral("SELECT STAN || COALESCE(CAST(WYP_DATA AS VARCHAR(30)), '-') FROM "
                                    "DaneRuchuSzpitalnego WHERE POBYT = :p"),
                     {pobyt})
                  .toString(),
              QStringLiteral("O-"));
    EXPECT_EQ(Select(QStringLiteral("SELECT LIST(TYP) FROM Zlecenia WHERE POBYT = :p"), {pobyt}).toString(),
              QStringLiteral("L"));

    // A ward row ended by a transfer: the ward card shows, the withdrawal is not offered.
    const int przeniesiony = Pobyt(kNowak, Chwila(2026, 3, 10), Chwila(2026, 3, 18, 12), QStringLiteral("O"));
    TfrmOddzial& p = Okno(przeniesiony, kNowak);
    EXPECT_TRUE(p.StronaWidoczna(p.NKartaOddzialu));
    EXPECT_FALSE(p.GetFormState(QStringLiteral("OSTATNIODDZIAL")));
    EXPECT_FALSE(p.actWycofanieDecyzji->isEnabled());
    EXPECT_EQ(p.PageControl->currentWidget(), p.NPrzyjeciowe);
}

TEST_F(OddzialOknaTest, PreviousStayFillsOnlyEmptyCodesAndTextsThenTheRecordSaves) {
    const int dawny = Pobyt(kKowalski, Chwila(2025, 5, 1), Chwila(2025, 5, 9));
    Db().Exec(
        QStringLiteral("UPDATE RuchOddzialowy SET CHOROBAZAS1 = 'I10', CHOROBAZAS2 = 'V01', CHOROBAWSP1 = "
                       "'E11' WHERE POBYT = :p"),
        {dawny});
    Db().Exec(QStringLiteral("UPDATE Pobyty SET DANE = :d WHERE KLUCZ = :p"),
              {QStringLiteral("[Inne.Rozpoznanie]\nNadciśnienie\n[Inne.Leczenie]\nDieta\n"), dawny});
    const int pobyt = Pobyt(kKowalski, Chwila(2026, 3, 15));
    Db().Exec(
        QStringLiteral("UPDATE RuchOddzialowy SET CHOROBAZAS1 = '.', CHOROBAZAS2 = 'W10' WHERE POBYT = :p"),
        {pobyt});
    TfrmOddzial& o = Okno(pobyt, kKowalski);
    ASSERT_TRUE(o.actPoprzedniaStatystyka->isEnabled());
    o.actPoprzedniaStatystyka->Execute();
    KvnDataSet& ruch = Ruch();
    EXPECT_EQ(ruch.FieldByName(QStringLiteral("CHOROBAZAS1")).AsString(), QStringLiteral("I10"));
    EXPECT_EQ(ruch.FieldByName(QStringLiteral("CHOROBAZAS2")).AsString(), QStringLiteral("W10"));
    EXPECT_EQ(ruch.FieldByName(QStringLiteral("CHOROBAWSP1")).AsString(), QStringLiteral("E11"));
    KvnDataSet& memo = *obj->dmPobyty()->PobytyMemo();
    memo.Edit();
    memo.FieldByName(QStringLiteral("Leczenie")).SetAsString(QStringLiteral("Antybiotyk"));
    o.actPoprzedniaKartaInf->Execute();
    EXPECT_EQ(memo.FieldByName(QStringLiteral("Rozpoznanie")).AsString().trimmed(),
              QStringLiteral("Nadciśnienie"));
    EXPECT_EQ(memo.FieldByName(QStringLiteral("Leczenie")).AsString().trimmed(),
              QStringLiteral("Antybiotyk"));
    o.ActionList()->UpdateFormState(true, true);
    ASSERT_TRUE(o.actZapisz->isEnabled());
    o.actZapisz->Execute();
    EXPECT_FALSE(o.GetFormState(QStringLiteral("EDIT")) && Edytowany(ruch));
    EXPECT_EQ(
        Select(QStringLiteral("SELECT CHOROBAZAS1 FROM RuchOddzialowy WHERE POBYT = :p"), {pobyt}).toString(),
        QStringLiteral("I10"));
    EXPECT_TRUE(Select(QStringLiteral("SELECT DANE FROM Pobyty WHERE KLUCZ = :p"), {pobyt})
                    .toString()
                    .contains(QStringLiteral("Antybiotyk")));
    // No earlier stay on the ward.
    const int nowy = Pobyt(kNowak, Chwila(2026, 3, 15));
    TfrmOddzial& n = Okno(nowy, kNowak);
    EXPECT_EQ(Blad([&] { n.PoprzedniaStatystyka(); }),
              QStringLiteral("Brak danych o poprzednim pobycie pacjenta"));
}

// --- Choices, pages of the ward's type and the information card ------------------------------------------

// A doctor and a procedure chosen in their look-ups land in the ward row; the clearing button shows
// only over a value and empties it; neither shows while the record may not be edited.
TEST_F(OddzialOknaTest, ChoicesWriteTheChosenRowsAndClearingEmptiesTheField) {
    Db().Exec(
        QStringLiteral("INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE, GRUPA) VALUES (2301, 'Lekarska', 'Anna', "
                       "'L')"));
    Db().Exec(QStringLiteral("INSERT INTO Pracownicy (OSOBA, GDZIE, TYP) VALUES (2301, :z, 'Z')"),
              {kOddzial});
    Db().Exec(QStringLiteral("INSERT INTO Procedury (KLUCZ, NAZWA, MKPM, SYMBOL, AKTYWNA) VALUES (2302, "
                             "'Gastroskopia', '42.23', 'GS', 'T')"));
    const int pobyt = Pobyt(kKowalski, Chwila(2026, 3, 15));
    TfrmOddzial& o = Okno(pobyt, kKowalski);
    ASSERT_TRUE(o.GetFormState(QStringLiteral("CANEDIT")));
    QToolButton* lekarz = o.PrzyciskWyboru(QStringLiteral("LEKARZ"));
    QToolButton* procedura = o.PrzyciskWyboru(QStringLiteral("PROCEDURY1"));
    ASSERT_TRUE(lekarz && procedura);
    EXPECT_FALSE(lekarz->isHidden());
    EXPECT_TRUE(o.PrzyciskCzyszczenia(QStringLiteral("PROCEDURY1"))->isHidden()) << "no value yet";

    KvnModalScope modal;
    modal.Next([](QWidget& window) {
        auto& f = dynamic_cast<TskOsoby&>(window);
        f.Seek(false);
        f.actPobierz->Execute();
        return true;
    });
    modal.Next([](QWidget& window) {
        auto& f = dynamic_cast<TskProcedury&>(window);
        EXPECT_TRUE(f.dmProcedury()->WykazProcedur()->Locate(QStringLiteral("KLUCZ"), 2302));
        f.actPobierz->Execute();
        return true;
    });
    lekarz->click();
    procedura->click();
    EXPECT_TRUE(modal.AllUsed());
    KvnDataSet& ruch = Ruch();
    EXPECT_EQ(ruch.FieldByName(QStringLiteral("LEKARZ")).AsInteger(), 2301);
    EXPECT_EQ(ruch.FieldByName(QStringLiteral("PROCEDURY1")).AsString(), QStringLiteral("42.23"));
    o.ActionList()->UpdateFormState(true, true);
    QToolButton* wyczysc = o.PrzyciskCzyszczenia(QStringLiteral("PROCEDURY1"));
    ASSERT_FALSE(wyczysc->isHidden());
    wyczysc->click();
    EXPECT_TRUE(ruch.FieldByName(QStringLiteral("PROCEDURY1")).IsNull());
    o.actAnuluj->Execute();

    // A cancelled row: nothing to choose.
    Db().Exec(QStringLiteral("UPDATE RuchOddzialowy SET ANULOWANO = 'T' WHERE POBYT = :p"), {pobyt});
    TfrmOddzial& a = Okno(pobyt, kKowalski);
    EXPECT_TRUE(a.PrzyciskWyboru(QStringLiteral("LEKARZ"))->isHidden());
    EXPECT_TRUE(a.PrzyciskCzyszczenia(QStringLiteral("LEKARZ"))->isHidden());
}

// The admitting doctor written by the admission room shows by number and name; the TIS and autopsy
// boxes and the transplant ruling's date and time show what is stored and save what is set.
TEST_F(OddzialOknaTest, StayRecordShowsTheAdmittingDoctorAndSavesTisAutopsyAndTheRuling) {
    Db().Exec(QStringLiteral(
        "INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE, GRUPA) VALUES (2311, 'Przyjmująca', 'Ewa', 'L')"));
    const int pobyt = Pobyt(kKowalski, Chwila(2026, 3, 15));
    Db().Exec(QStringLiteral("UPDATE Pobyty SET ZGL_OSOBA = 2311 WHERE KLUCZ = :p"), {pobyt});
    Db().Exec(QStringLiteral("UPDATE RuchOddzialowy SET NWT_TIS = 'T' WHERE POBYT = :p"), {pobyt});
    TfrmOddzial& o = Okno(pobyt, kKowalski);
    ASSERT_TRUE(o.GetFormState(QStringLiteral("CANEDIT")));
    auto* numer = o.findChild<TKvnDBEdit*>(QStringLiteral("ePrzyjmujacy_ZGL_OSOBA"));
    auto* nazwisko = o.findChild<TKvnDBEdit*>(QStringLiteral("ePrzyjmujacy_OsobyNazwImie"));
    auto* tis = o.findChild<TKvnDBCheckBox*>(QStringLiteral("cbNWT_TIS"));
    auto* autopsja = o.findChild<TKvnDBCheckBox*>(QStringLiteral("cbAutopsja"));
    auto* data = o.findChild<TKvnDBDateTimePicker*>(QStringLiteral("eWYP_DATA_ORZECZENIA"));
    auto* czas = o.findChild<TKvnDBDateTimePicker*>(QStringLiteral("eWYP_CZAS_ORZECZENIA"));
    auto* wskazowka = o.findChild<QLabel*>(QStringLiteral("lblNowotworyWskazowka"));
    ASSERT_TRUE(numer && nazwisko && tis && autopsja && data && czas && wskazowka);
    // Each on the page the record keeps it on.
    EXPECT_TRUE(o.NPrzyjeciowe->isAncestorOf(nazwisko));
    EXPECT_TRUE(o.NUwagi->isAncestorOf(tis) && o.NUwagi->isAncestorOf(wskazowka));
    EXPECT_TRUE(o.NKartaStatystyczna->isAncestorOf(autopsja) && o.NKartaStatystyczna->isAncestorOf(czas));
    EXPECT_EQ(numer->text(), QStringLiteral("2311"));
    EXPECT_EQ(nazwisko->text(), QStringLiteral("Przyjmująca Ewa"));
    EXPECT_TRUE(numer->ReadOnly() && nazwisko->ReadOnly());
    EXPECT_TRUE(
        wskazowka->text().startsWith(QStringLiteral("Dla opisu nowotworu wypełniamy\nZaznaczamy TIS")));
    EXPECT_TRUE(tis->isChecked());
    EXPECT_FALSE(autopsja->isChecked());
    EXPECT_TRUE(tis->isEnabled() && !tis->ReadOnly() && !autopsja->ReadOnly() && data->isEnabled());

    tis->click();
    autopsja->click();
    data->setDate(QDate(2026, 3, 18));
    czas->setTime(QTime(14, 35));
    o.ActionList()->UpdateFormState(true, true);
    ASSERT_TRUE(o.actZapisz->isEnabled());
    o.actZapisz->Execute();
    EXPECT_EQ(
        Select(QStringLiteral("SELECT NWT_TIS FROM RuchOddzialowy WHERE POBYT = :p"), {pobyt}).toString(),
        QStringLiteral("N"));
    EXPECT_TRUE(Select(QStringLiteral("SELECT DANE FROM RuchOddzialowy WHERE POBYT = :p"), {pobyt})
                    .toString()
                    .contains(QStringLiteral("Autopsja=T")));
    EXPECT_EQ(Select(QStringLiteral("SELECT WYP_DATA_ORZECZENIA FROM DaneRuchuSzpitalnego WHERE POBYT = :p"),
                     {pobyt})
                  .toDateTime(),
              Chwila(2026, 3, 18, 14, 35));

    // Read back in a window opened anew; ticking TIS again stores 'T'.
    TfrmOddzial& n = Okno(pobyt, kKowalski);
    tis = n.findChild<TKvnDBCheckBox*>(QStringLiteral("cbNWT_TIS"));
    EXPECT_FALSE(tis->isChecked());
    EXPECT_TRUE(n.findChild<TKvnDBCheckBox*>(QStringLiteral("cbAutopsja"))->isChecked());
    EXPECT_EQ(n.findChild<TKvnDBDateTimePicker*>(QStringLiteral("eWYP_CZAS_ORZECZENIA"))->time(),
              QTime(14, 35));
    tis->click();
    n.ActionList()->UpdateFormState(true, true);
    n.actZapisz->Execute();
    EXPECT_EQ(
        Select(QStringLiteral("SELECT NWT_TIS FROM RuchOddzialowy WHERE POBYT = :p"), {pobyt}).toString(),
        QStringLiteral("T"));

    // A cancelled row: the boxes and the ruling stay as stored.
    Db().Exec(QStringLiteral("UPDATE RuchOddzialowy SET ANULOWANO = 'T' WHERE POBYT = :p"), {pobyt});
    TfrmOddzial& a = Okno(pobyt, kKowalski);
    EXPECT_TRUE(a.findChild<TKvnDBCheckBox*>(QStringLiteral("cbAutopsja"))->ReadOnly());
    EXPECT_FALSE(a.findChild<TKvnDBDateTimePicker*>(QStringLiteral("eWYP_DATA_ORZECZENIA"))->isEnabled());
}

// Shown in the room a 1366 x 768 screen leaves under the ward program's menus, every page keeps
// its rows whole and scrolls to the last of them: the new fields are reachable, none cut off.
TEST_F(OddzialOknaTest, StayRecordPagesScrollWithinASmallScreen) {
    const int pobyt = Pobyt(kKowalski, Chwila(2026, 3, 15));
    TfrmOddzial& o = Okno(pobyt, kKowalski);
    o.resize(1366, 600);
    o.show();
    QCoreApplication::processEvents();
    EXPECT_LE(o.width(), 1366);
    EXPECT_LE(o.height(), 600) << "no page forces the window taller";
    for (QWidget* strona : {o.NPrzyjeciowe, o.NKartaStatystyczna, o.NUwagi}) {
        SCOPED_TRACE(o.PageControl->tabText(o.PageControl->indexOf(strona)).toStdString());
        o.PageControl->setCurrentWidget(strona);
        QCoreApplication::processEvents();
        auto* obszar = strona->findChild<QScrollArea*>();
        ASSERT_TRUE(obszar && obszar->widget());
        EXPECT_GE(obszar->widget()->height(), obszar->widget()->minimumSizeHint().height())
            << "rows squeezed";
        EXPECT_LE(obszar->viewport()->height(), 600);
    }
    for (const char* nazwa : {"ePrzyjmujacy_OsobyNazwImie", "cbAutopsja", "eWYP_CZAS_ORZECZENIA", "cbNWT_TIS",
                              "lblNowotworyWskazowka", "eNWT_I_STADIUM"}) {
        SCOPED_TRACE(nazwa);
        auto* pole = o.findChild<QWidget*>(QString::fromLatin1(nazwa));
        ASSERT_TRUE(pole);
        QWidget* strona = pole;
        while (strona && o.PageControl->indexOf(strona) < 0)
            strona = strona->parentWidget();
        ASSERT_TRUE(strona);
        o.PageControl->setCurrentWidget(strona);
        QCoreApplication::processEvents();
        auto* obszar = strona->findChild<QScrollArea*>();
        // Within what the scroll bars reach: its whole rectangle comes into the viewport.
        const QRect wewnatrz(pole->mapTo(obszar->widget(), QPoint(0, 0)), pole->size());
        EXPECT_TRUE(pole->isVisible());
        EXPECT_GE(wewnatrz.top(), 0);
        EXPECT_LE(wewnatrz.bottom(), obszar->verticalScrollBar()->maximum() + obszar->viewport()->height());
        EXPECT_LE(wewnatrz.right(), obszar->horizontalScrollBar()->maximum() + obszar->viewport()->width());
        obszar->verticalScrollBar()->setValue(wewnatrz.top());
        obszar->horizontalScrollBar()->setValue(wewnatrz.left());
        EXPECT_TRUE(obszar->viewport()->rect().intersects(
            QRect(pole->mapTo(obszar->viewport(), QPoint(0, 0)), pole->size())));
    }
    o.hide();
}

// The ward's type brings its page; a rehabilitation ward names the disorders for an adult or a child
// and shows the eleventh only for a child; basic data only leaves out the newborn page.
TEST_F(OddzialOknaTest, PagesFollowTheWardsTypeAndTheDisorderCaptionsTheChild) {
    const int pobyt = Pobyt(kKowalski, Chwila(2026, 3, 15));
    const auto typ = [this](const char* t) {
        Db().Exec(QStringLiteral("UPDATE Zaklady SET TYPODDZIALU = :t WHERE KLUCZ = :z"),
                  {QString::fromLatin1(t), kOddzial});
    };
    typ("R");
    obj->dmZaklady()->ZakladyOtworz(0);
    obj->dmZaklady()->ZakladyOtworz(kOddzial);
    TfrmOddzial& o = Okno(pobyt, kKowalski);
    EXPECT_TRUE(o.StronaWidoczna(o.NRehabilitacja));
    EXPECT_FALSE(o.StronaWidoczna(o.NNoworodek));
    EXPECT_EQ(o.PageControl->indexOf(o.NRehabilitacja), 1) << "after the admission page";
    ASSERT_EQ(o.lblDysfunkcje.size(), 11);
    EXPECT_EQ(o.lblDysfunkcje.at(8)->text(), QStringLiteral("Emocjonalno – osobowościowe"));
    EXPECT_TRUE(o.lblDysfunkcje.at(10)->isHidden());
    KvnDataSet& pobyty = *obj->dmPobyty()->Pobyty();
    pobyty.Edit();
    pobyty.FieldByName(QStringLiteral("DZIECKO")).SetAsString(QStringLiteral("T"));
    pobyty.FieldByName(QStringLiteral("KWALIF_WEDLUG")).SetAsString(QStringLiteral("2"));
    o.ActionList()->UpdateFormState(true, true);
    EXPECT_EQ(o.lblDysfunkcje.at(5)->text(), QStringLiteral("Emocjonalno - osobowościowe"));
    EXPECT_EQ(o.lblDysfunkcje.at(10)->text(), QStringLiteral("Funkcji kończyn górnych"));
    EXPECT_FALSE(o.lblDysfunkcje.at(10)->isHidden());
    EXPECT_FALSE(o.PrzyciskWyboru(QStringLiteral("KWALIF_PRZYCZYNA"))->parentWidget()->isHidden());
    EXPECT_TRUE(o.PrzyciskWyboru(QStringLiteral("KWALIF_PROCEDURA"))->parentWidget()->isHidden());
    o.actAnuluj->Execute();

    typ("N");
    obj->dmZaklady()->ZakladyOtworz(0);
    obj->dmZaklady()->ZakladyOtworz(kOddzial);
    o.UstawieniaOddzialu();
    EXPECT_FALSE(o.StronaWidoczna(o.NRehabilitacja));
    EXPECT_TRUE(o.StronaWidoczna(o.NNoworodek));
    o.SetTylkoPodstawoweDane(true);
    EXPECT_FALSE(o.StronaWidoczna(o.NNoworodek));
    EXPECT_FALSE(o.StronaWidoczna(o.NKartaInformacyjna));
    typ("");
}

// The prescriptions of this ward visit, cancelled ones left out, become lines of the card's
// recommendations: the dosage in parentheses and the PIN only when present, after an empty line.
TEST_F(OddzialOknaTest, PrescriptionsBecomeLinesOfTheRecommendations) {
    const int pobyt = Pobyt(kKowalski, Chwila(2026, 3, 15));
    TfrmOddzial& o = Okno(pobyt, kKowalski);
    ASSERT_TRUE(o.kvnReceptaDoKarty->isEnabled());
    EXPECT_EQ(Blad([&] { o.ReceptaDoKarty(); }), QStringLiteral("Brak recepty"));
    const struct {
        int klucz;
        int zaklad;
        const char* wydrukowana;
        const char* pin;
    } naglowki[] = {{2311, kOddzial, "", "778812"}, {2312, kOddzial, "A", ""}, {2313, kOddzial2, "", ""}};
    for (const auto& n : naglowki)
        Db().Exec(QStringLiteral(
                      "INSERT INTO NaglowekRecepty (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, LP, NUMER, "
                      "WYDRUKOWANA, P1_KOD_DOSTEPU, DATAWYSTAWIENIA) VALUES (:k, :p, :b, :z, 1, 1, :k2, :w, "
                      ":n, :d)"),
                  {n.klucz, kKowalski, pobyt, n.zaklad, QString::number(n.klucz),
                   QString::fromLatin1(n.wydrukowana), QString::fromLatin1(n.pin), Chwila(2026, 3, 16)});
    const struct {
        int klucz;
        int recepta;
        int pozycja;
        const char* nazwa;
        const char* ilosc;
        const char* dawkowanie;
    } pozycje[] = {{2321, 2311, 1, "Lek A", "1", "2 x dziennie\r\npo posiłku"},
                   {2322, 2311, 2, "Lek B", "2", ""},
                   {2323, 2312, 1, "Anulowany", "1", ""},
                   {2324, 2313, 1, "Inny oddział", "1", ""}};
    for (const auto& p : pozycje)
        Db().Exec(
            QStringLiteral("INSERT INTO Recepty (KLUCZ, RECEPTA, POZYCJA, NAZWAIOPIS, ILOSC, JM, DAWKOWANIE) "
                           "VALUES (:k, :r, :p, :n, :i, 'op.', :d)"),
            {p.klucz, p.recepta, p.pozycja, QString::fromUtf8(p.nazwa), QString::fromLatin1(p.ilosc),
             QString::fromUtf8(p.dawkowanie)});
    KvnDataSet& memo = *obj->dmPobyty()->PobytyMemo();
    memo.Edit();
    memo.FieldByName(QStringLiteral("Zalecenia")).SetAsString(QStringLiteral("Dieta"));
    o.ReceptaDoKarty();
    EXPECT_EQ(
        memo.FieldByName(QStringLiteral("Zalecenia")).AsString().trimmed().split(QStringLiteral("\r\n")),
        QStringList({QStringLiteral("Dieta"), QString(),
                     QStringLiteral("Lek A -> 1 op. (2 x dziennie po posiłku) -> PIN 7788"),
                     QStringLiteral("Lek B -> 2 op. -> PIN 7788")}));
    o.actAnuluj->Execute();
}

// The drugs given on this ward visit, summed by drug, go under their group's description into the
// card's treatment, after an empty line; another ward's administration stays out.
TEST_F(OddzialOknaTest, GivenDrugsAreSummedIntoTheTreatmentByGroup) {
    const int pobyt = Pobyt(kKowalski, Chwila(2026, 3, 15));
    TfrmOddzial& o = Okno(pobyt, kKowalski);
    ASSERT_TRUE(o.kvnLekiDoKarty->isEnabled());
    EXPECT_EQ(Blad([&] { o.LekiDoKarty(); }), QStringLiteral("Brak danych o farmakoterapii"));
    program->Params.ReadFromString(QStringLiteral("[GrupyLeku]\r\nP=Przeciwbólowe\r\n"), aplmOverWrite);
    const int wizyta =
        Db().Count(QStringLiteral("SELECT WIZYTA FROM RuchOddzialowy WHERE POBYT = :p"), {pobyt});
    const struct {
        int klucz;
        const char* nazwa;
        const char* grupa;
        const char* jm;
    } leki[] = {{2341, "Ketonal", "P", "mg"}, {2342, "Natrium chloratum", "", "ml"}};
    for (const auto& l : leki) {
        Db().Exec(QStringLiteral("INSERT INTO Indeks (KLUCZ, NAZWA, GRUPA) VALUES (:k, :n, :g)"),
                  {l.klucz, QString::fromUtf8(l.nazwa),
                   *l.grupa ? QVariant(QString::fromLatin1(l.grupa)) : QVariant()});
        Db().Exec(QStringLiteral(
                      "INSERT INTO Produkty (KLUCZ, MATERIAL, NAZWA_HANDLOWA, JM) VALUES (:k, :k2, :n, :j)"),
                  {l.klucz, l.klucz, QString::fromUtf8(l.nazwa), QString::fromLatin1(l.jm)});
        Db().Exec(QStringLiteral("INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, MATERIAL, ILOSC) "
                                 "VALUES (:k, :z, :p, :m, 100)"),
                  {l.klucz + 10, kOddzial, l.klucz, l.klucz});
    }
    const struct {
        int historia;
        int zaklad;
    } podania[] = {{2351, kOddzial}, {2352, kOddzial2}};
    for (const auto& p : podania)
        Db().Exec(QStringLiteral("INSERT INTO Historia (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, RODZAJ, DATA) "
                                 "VALUES (:k, :p, :s, :w, :z, 'L', :d)"),
                  {p.historia, kKowalski, pobyt, wizyta, p.zaklad, Chwila(2026, 3, 16, 9)});
    const struct {
        int klucz;
        int historia;
        int stan;
        int dawka;
    } pozycje[] = {
        {2361, 2351, 2351, 100}, {2362, 2351, 2351, 100}, {2363, 2351, 2352, 500}, {2364, 2352, 2351, 50}};
    for (const auto& p : pozycje)
        Db().Exec(
            QStringLiteral(
                "INSERT INTO PozycjaObrotu (KLUCZ, OBROTYMAGAZYNU, HISTORIA, PACJENT, POBYT, WMAGAZYNIE, "
                "DAWKA, ILOSC) VALUES (:k, 1, :h, :p, :s, :w, :d, 1)"),
            {p.klucz, p.historia, kKowalski, pobyt, p.stan, p.dawka});
    KvnDataSet& memo = *obj->dmPobyty()->PobytyMemo();
    memo.Edit();
    memo.FieldByName(QStringLiteral("Leczenie")).SetAsString(QStringLiteral("Leczenie zachowawcze\r\n"));
    o.LekiDoKarty();
    EXPECT_EQ(
        memo.FieldByName(QStringLiteral("Leczenie")).AsString().trimmed().split(QStringLiteral("\r\n")),
        QStringList({QStringLiteral("Leczenie zachowawcze"), QString(), QString(), QString(),
                     QStringLiteral("   Natrium chloratum -> 500 ml"), QString(),
                     QStringLiteral("Przeciwbólowe"), QString(), QStringLiteral("   Ketonal -> 200 mg")}));
    o.actAnuluj->Execute();
}

// The examination of the previous stay is the latest one of another stay on this ward, before the
// day of this ward admission.
TEST_F(OddzialOknaTest, PreviousExaminationIsTheLatestOfAnotherStayOnTheWard) {
    const int dawny = Pobyt(kKowalski, Chwila(2025, 5, 1), Chwila(2025, 5, 9));
    const int obcy = Pobyt(kKowalski, Chwila(2025, 9, 1), Chwila(2025, 9, 9), QStringLiteral("2"), kOddzial2);
    const int biezacy = Pobyt(kKowalski, Chwila(2026, 3, 15));
    const struct {
        int klucz;
        int pobyt;
        int zaklad;
        QDateTime data;
        const char* dane;
    } badania[] = {{2331, dawny, kOddzial, Chwila(2025, 5, 1), "[MEMDANE]\nWAGA=80\n"},
                   {2332, obcy, kOddzial2, Chwila(2025, 9, 1), "[MEMDANE]\nWAGA=81\n"},
                   {2333, biezacy, kOddzial, Chwila(2026, 3, 15), "[MEMDANE]\nWAGA=82\n"}};
    for (const auto& b : badania)
        Db().Exec(
            QStringLiteral("INSERT INTO Historia (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, TYP, RODZAJ, DATA, "
                           "DANE) VALUES (:k, :p, :b, 1, :z, 'B', 'B', :d, :t)"),
            {b.klucz, kKowalski, b.pobyt, b.zaklad, b.data, QString::fromLatin1(b.dane)});
    QString dane;
    ASSERT_TRUE(
        TdmRuchSzpitalny::BadaniePoprzedniegoPobytu(kKowalski, biezacy, kOddzial, QDate(2026, 3, 15), dane));
    EXPECT_TRUE(dane.contains(QStringLiteral("WAGA=80"))) << dane.toStdString();
    EXPECT_FALSE(
        TdmRuchSzpitalny::BadaniePoprzedniegoPobytu(kKowalski, biezacy, kOddzial, QDate(2025, 5, 1), dane))
        << "only before the day";
    TfrmOddzial& o = Okno(biezacy, kKowalski);
    ASSERT_TRUE(o.actPoprzednieBadanie->isEnabled());
    EXPECT_NO_THROW(o.PoprzednieBadanie());
}

// The ward printouts' lists over one discharged stay: an operation where the person was the second
// assistant, a service named by the newest point list of its year, a drug given against the
// operation's entry; the admission room's procedures and the hospital-movement list of the month.
TEST_F(OddzialOknaTest, PrintoutListsFindTheStaysProceduresServicesAndDrugs) {
    const int pobyt = Pobyt(kKowalski, Chwila(2026, 3, 10), Chwila(2026, 3, 18, 12));
    const char* const wiersze[] = {
        "INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE) VALUES (2351, 'Asystent', 'Adam')",
        "INSERT INTO Procedury (KLUCZ, NAZWA, MKPM, TYP) VALUES (2352, 'Appendektomia', '47.01', 'O')",
        "INSERT INTO Swiadczenia (KLUCZ, SYMBOL) VALUES (2353, '5.51.01.0006011')",
        "INSERT INTO Produkty_kontraktu (KLUCZ, KOD_PROD, NAZWA_PROD) VALUES (2354, '5.51.01.0006011', "
        "'Hospitalizacja')",
        "INSERT INTO Punkty_swiadczen (SWIADCZENIE, NAZWA, STATUS_AKT, ROK, ID_PAKIETU) VALUES (2353, "
        "'Stara', 'A', 2026, 1)",
        "INSERT INTO Punkty_swiadczen (SWIADCZENIE, NAZWA, STATUS_AKT, ROK, ID_PAKIETU) VALUES (2353, "
        "'Nowa', 'A', 2026, 2)",
        "INSERT INTO JGP_Grupy (GRUPA, NAZWA, KOD_PROD, WERSJA) VALUES ('F12', 'Stara grupa', "
        "'5.51.01.0006011', 1)",
        "INSERT INTO JGP_Grupy (GRUPA, NAZWA, KOD_PROD, WERSJA) VALUES ('F13', 'Grupa', '5.51.01.0006011', "
        "2)",
        "INSERT INTO WMagazynie (KLUCZ, PRODUKT, MATERIAL) VALUES (2356, 2357, 2358)",
        "INSERT INTO Produkty (KLUCZ, NAZWA_HANDLOWA) VALUES (2357, 'Paracetamol')",
        "INSERT INTO Indeks (KLUCZ, JM, GRUPA) VALUES (2358, 'tabl', 'A')",
    };
    for (const char* w : wiersze)
        Db().Exec(QString::fromUtf8(w));
    Db().Exec(
        QStringLiteral(
            "INSERT INTO Historia (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, PROCEDURA, TYP, RODZAJ, DATA, "
            "DATA_DO, ZO_ASYSTA2, OSOBA, GLOWNA) VALUES (2350, :p, :b, 1, :z, 2352, 'O', 'B', :d, :e, "
            "2351, 2351, 'G')"),
        {kKowalski, pobyt, kOddzial, Chwila(2026, 3, 12, 10), Chwila(2026, 3, 12, 11, 30)});
    Db().Exec(QStringLiteral(
                  "INSERT INTO Swiadczenia_pacjenta (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, SWIADCZENIE, "
                  "PRODUKT, PUNKTY, ILOSC, ILOSC_ROZL, DATA_OD, DATA_DO) VALUES (2355, :p, :b, 1, :z, 2353, "
                  "2354, 10, 2, 2, :d, :e)"),
              {kKowalski, pobyt, kOddzial, Chwila(2026, 3, 10), Chwila(2026, 3, 18)});
    Db().Exec(QStringLiteral(
        "INSERT INTO PozycjaObrotu (KLUCZ, HISTORIA, WMAGAZYNIE, ILOSC) VALUES (2359, 2350, 2356, 3)"));
    TdmRuchSzpitalny lista;
    const auto klucze = [](std::initializer_list<std::pair<const char*, QVariant>> pary) {
        auto o = std::make_unique<TKvnOpenDataObject>();
        for (const auto& [k, v] : pary)
            o->FieldByName(QString::fromLatin1(k))->SetAsVariant(v);
        return o;
    };
    const QDateTime marzec(QDate(2026, 3, 1), QTime());
    const QDateTime koniec(QDate(2026, 3, 31), QTime());
    {
        auto o = klucze({{"RuchOddzialuZaklad", kOddzial},
                         {"RuchOddzialuZakres", 3},
                         {"RuchOddzialuPoczatek", marzec},
                         {"RuchOddzialuKoniec", koniec},
                         {"AsystaOperacji", 2351}});
        lista.ProceduryOddzialu()->KvnDataSetCustomState().WriteAsBoolean(QStringLiteral("CALCULATE"),
                                                                          QStringLiteral("JGP"), true);
        lista.ProceduryOddzialuOtworz(*o);
        KvnDataSet& p = *lista.ProceduryOddzialu();
        ASSERT_EQ(p.RecordCount(), 1);
        EXPECT_EQ(p.FieldByName(QStringLiteral("MKPM")).AsString(), QStringLiteral("47.01"));
        EXPECT_DOUBLE_EQ(p.FieldByName(QStringLiteral("Godz_oper")).AsFloat(), 1.5);
        EXPECT_EQ(p.FieldByName(QStringLiteral("JGP")).AsString(), QStringLiteral("F13"));
        EXPECT_EQ(p.FieldByName(QStringLiteral("PlatnikFirma")).AsString(), QStringLiteral("P0"));
        o->FieldByName(QStringLiteral("AsystaOperacji"))->SetAsInteger(kKowalski);
        lista.ProceduryOddzialuOtworz(*o);
        EXPECT_EQ(lista.ProceduryOddzialu()->RecordCount(), 0) << "not on the team";
    }
    {
        auto o = klucze({{"RuchOddzialuZaklad", kOddzial},
                         {"RuchOddzialuZakres", 2},
                         {"RuchOddzialuPoczatek", marzec},
                         {"RuchOddzialuKoniec", koniec},
                         {"WskaznikAnulowania", 1}});
        lista.SwiadczeniaOddzialuOtworz(*o);
        KvnDataSet& s = *lista.SwiadczeniaOddzialu();
        ASSERT_EQ(s.RecordCount(), 1);
        EXPECT_EQ(s.FieldByName(QStringLiteral("NAZWASWIADCZENIA")).AsString(), QStringLiteral("Nowa"));
        EXPECT_DOUBLE_EQ(s.FieldByName(QStringLiteral("SUMAPUNKTOW")).AsFloat(), 20);
        EXPECT_EQ(s.FieldByName(QStringLiteral("OsobaGHistorii")).AsInteger(), 2351);
        lista.LekiOddzialuOtworz(*o);
        KvnDataSet& l = *lista.LekiOddzialu();
        ASSERT_EQ(l.RecordCount(), 1);
        EXPECT_EQ(l.FieldByName(QStringLiteral("NAZWA_HANDLOWA")).AsString(), QStringLiteral("Paracetamol"));
        o->FieldByName(QStringLiteral("RuchOddzialuZakres"))->SetAsInteger(0);
        lista.LekiOddzialuOtworz(*o);
        EXPECT_EQ(lista.LekiOddzialu()->RecordCount(), 0) << "the patient is no longer on the ward";
    }
    {
        Db().Exec(
            QStringLiteral("UPDATE Pobyty SET ZGL_ZAKLAD = :z, ZGL_DATA = :d, RODZAJ = 'S' WHERE KLUCZ = :p"),
            {kOddzial, Chwila(2026, 3, 10), pobyt});
        auto o = klucze({{"zaklad", kOddzial}, {"data_pocz", marzec}, {"data_kon", koniec}});
        o->SetState(QStringLiteral("PACJENCIWROTNII"));
        lista.ProceduryIzbyOtworz(*o);
        ASSERT_EQ(lista.ProceduryIzby()->RecordCount(), 1);
        EXPECT_EQ(lista.ProceduryIzby()->FieldByName(QStringLiteral("OsobyNazwImie")).AsString(),
                  QStringLiteral("Asystent Adam"));
    }
    {
        Db().Exec(QStringLiteral("UPDATE Pobyty SET DOK_UBEZP_TYP_INSTYTUCJI = 'N' WHERE KLUCZ = :p"),
                  {pobyt});
        auto o = klucze({{"rok", 2026}, {"miesiac", 3}});
        lista.WykazRuchuSzpitalnegoOtworz(*o);
        ASSERT_EQ(lista.WykazRuchuSzpitalnego()->RecordCount(), 1);
        EXPECT_EQ(lista.WykazRuchuSzpitalnego()->FieldByName(QStringLiteral("NazwImie")).AsString(),
                  QStringLiteral("Kowalski Jan"));
        o->FieldByName(QStringLiteral("miesiac"))->SetAsInteger(4);
        lista.WykazRuchuSzpitalnegoOtworz(*o);
        EXPECT_EQ(lista.WykazRuchuSzpitalnego()->RecordCount(), 0) << "discharged in March";
        o->FieldByName(QStringLiteral("UwzgledniacNFZ"))->SetAsBoolean(true);
        o->FieldByName(QStringLiteral("miesiac"))->SetAsInteger(3);
        o->FieldByName(QStringLiteral("RodzajZestawu"))->SetAsInteger(1);
        EXPECT_NO_THROW(lista.WykazRuchuSzpitalnegoOtworz(*o));
    }
}

// The ward list's costly parts come with the modes that ask for them: the discharging doctor in the
// printout mode but not for the handheld, the portal errors only with the NFZ errors, the group alone.
TEST_F(OddzialOknaTest, WardListDescriptionsFollowTheModesThatAskForThem) {
    const int pobyt = Pobyt(kKowalski, Chwila(2026, 3, 10), Chwila(2026, 3, 18, 12));
    Db().Exec(QStringLiteral("INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE) VALUES (2361, 'Wypisująca', 'Ewa')"));
    Db().Exec(
        QStringLiteral(
            "INSERT INTO Zlecenia (KLUCZ, PACJENT, POBYT, TYP, ZLC_ZAKLAD, ZLC_OSOBA) VALUES (2362, :p, "
            ":b, 'Z', :z, 2361)"),
        {kKowalski, pobyt, kOddzial});
    for (const char* opis : {"Brak skierowania", "Zły PESEL"})
        Db().Exec(QStringLiteral(
                      "INSERT INTO Bledy_portalu (POBYT, WIZYTA, SWIAD_PAC, OPIS) VALUES (:b, 0, 1, :o)"),
                  {pobyt, QString::fromUtf8(opis)});
    const struct {
        const char* nazwa;
        const char* sekcja;
        const char* klucz;
        bool bledyNFZ;
        const char* wypisujacy;
        const char* portal;
    } przypadki[] = {
        {"printout", "STATE", "PACJENCIODDZIALU", false, "Wypisująca Ewa", ""},
        {"handheld printout", "CALCULATE", "MOBILE", false, "", ""},
        {"printout with NFZ errors", "STATE", "PACJENCIODDZIALU", true, "Wypisująca Ewa",
         "Brak skierowania, Zły PESEL"},
        {"ward list", "STATE", "ZADEN", false, "", ""},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        TdmRuchSzpitalny lista;
        TKvnParamList& stan = lista.WykazRuchuOddzialowego()->KvnDataSetCustomState();
        stan.WriteAsBoolean(QString::fromLatin1(p.sekcja), QString::fromLatin1(p.klucz), true);
        if (QByteArray(p.klucz) == "MOBILE")
            stan.WriteAsBoolean(QStringLiteral("STATE"), QStringLiteral("PACJENCIODDZIALU"), true);
        TKvnOpenDataObject o;
        o.FieldByName(QStringLiteral("RuchOddzialuZaklad"))->SetAsInteger(kOddzial);
        o.FieldByName(QStringLiteral("RuchOddzialuZakres"))->SetAsInteger(3);
        o.FieldByName(QStringLiteral("RuchOddzialuPacjentArchiwalny"))->SetAsInteger(kKowalski);
        if (p.bledyNFZ) {
            o.FieldByName(QStringLiteral("UwzgledniacNFZ"))->SetAsBoolean(true);
            o.FieldByName(QStringLiteral("NumerStatusuWizyty"))->SetAsInteger(4);
            Db().Exec(QStringLiteral("UPDATE Pobyty SET DOK_UBEZP_TYP_INSTYTUCJI = 'N' WHERE KLUCZ = :p"),
                      {pobyt});
        }
        lista.WykazRuchuOddzialowegoOtworz(o);
        KvnDataSet& w = *lista.WykazRuchuOddzialowego();
        ASSERT_EQ(w.RecordCount(), 1);
        EXPECT_EQ(w.FieldByName(QStringLiteral("Wyp_osobyNazwImie")).AsString(),
                  QString::fromUtf8(p.wypisujacy));
        EXPECT_EQ(w.FieldByName(QStringLiteral("BledyZPortaluNFZ")).AsString(), QString::fromUtf8(p.portal));
    }
}

// The laboratory results composed in their dialog go as a new line under the information card's
// test results, the stay in edit; a window of basic data only does not offer them.
TEST_F(OddzialOknaTest, LaboratoryResultsAreAppendedToTheInformationCard) {
    for (const char* sql :
         {"INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, AKTYWNY, MODULOBSLUGI) VALUES (761, 'Laboratorium', "
          "'L', "
          "'T', 'T')",
          "INSERT INTO Procedury (KLUCZ, NAZWA, MKPM, SYMBOL, TYP, ZESTAW) VALUES (762, 'Glukoza', 'L43.02', "
          "'GLU', 'L', 763)",
          "INSERT INTO Formatki (KLUCZ, IDENT, NAZWA, OPIS) VALUES (763, 'GLU', 'Glukoza', '')",
          "INSERT INTO Pojecia (KLUCZ, IDENT, NAZWA, TYPWARTOSCI) VALUES (764, 'GLU', 'Glukoza', 'N')",
          "INSERT INTO Pola (FORMATKA, POJECIE) VALUES (763, 764)",
          "INSERT INTO Zestawy (ZESTAW, FORMATKA) VALUES (763, 763)",
          "INSERT INTO ProceduryZakladu (ZAKLAD, PROCEDURA) VALUES (761, 762)"})
        Db().Exec(QString::fromLatin1(sql));
    const int pobyt = Pobyt(kKowalski, Chwila(2026, 3, 15));
    Db().Exec(
        QStringLiteral("INSERT INTO Historia (KLUCZ, PACJENT, POBYT, ZAKLAD, PROCEDURA, DATA, TYP, RODZAJ, "
                       "DANE) VALUES (765, :pc, :pb, 761, 762, :d, 'L', 'W', :dane)"),
        {kKowalski, pobyt, Chwila(2026, 3, 16, 8), QStringLiteral("[MEMDANE]\r\nGLU=5.4\r\n")});
    Db().Exec(QStringLiteral("UPDATE Pobyty SET DANE = :d WHERE KLUCZ = :p"),
              {QStringLiteral("[Inne.WynikiBadan]\nRTG bez zmian\n"), pobyt});
    TfrmOddzial& o = Okno(pobyt, kKowalski);
    ASSERT_TRUE(o.kvnWynikiLabDoKarty->isEnabled());
    KvnModalScope modal;
    QWidget* stronaWDialogu = nullptr;
    modal.Next([&](QWidget& okno) {
        auto& d = dynamic_cast<TdlgWynikiLabDoKarty&>(okno);
        stronaWDialogu = o.PageControl->currentWidget();
        d.KliknieciePrzyTytule(QStringLiteral("N_16_03_2026"));
        d.ActionList()->UpdateFormState(true, true);
        d.acnOK()->Execute();
        return d.result() == QDialog::Accepted;
    });
    o.kvnWynikiLabDoKarty->Execute();
    EXPECT_EQ(stronaWDialogu, o.NKartaInformacyjna);
    KvnDataSet& memo = *obj->dmPobyty()->PobytyMemo();
    EXPECT_TRUE(Edytowany(*obj->dmPobyty()->Pobyty()));
    EXPECT_EQ(memo.FieldByName(QStringLiteral("WynikiBadan")).AsString().remove(u'\r').trimmed().split(u'\n'),
              QStringList({"RTG bez zmian", "16.03.2026", "", "Glukoza", "Glukoza: 5,4"}));
    o.actAnuluj->Execute();

    o.SetTylkoPodstawoweDane(true);
    EXPECT_FALSE(o.kvnWynikiLabDoKarty->isVisible());
    o.SetTylkoPodstawoweDane(false);
}

// --- A stay object going first -------------------------------------------------------------------------

// The stay object belongs to the program and may go before the windows over it: they then
// neither read nor write it.
TEST_F(OddzialOknaTest, WindowsOutlivingTheStayObjectNoLongerTouchIt) {
    const int pobyt = Pobyt(kKowalski, Chwila(2026, 3, 10), Chwila(2026, 3, 18, 12));
    const auto nowy = [this] {
        auto o = std::make_unique<TobjSzpitala>();
        o->SetState(QStringLiteral("ODDZIAL"));
        o->SetTypInstalacji(QStringLiteral("S"));
        o->UserKey = module->UserKey();
        o->ConnectionId = module->ConnectionId();
        o->SetZaklad(kOddzial);
        o->FieldByName(QStringLiteral("OddzialSzpitala"))->SetAsInteger(kOddzial);
        return o;
    };
    {
        SCOPED_TRACE("Izba przyjęć");
        auto drugi = nowy();
        drugi->OtwarciePobytuOddzialu(kKowalski, pobyt, false, 1, kOddzial);
        OpenForm(wrotnia, {.ParamObject = drugi.get()});
        ASSERT_FALSE(wrotnia.isNull());
        drugi.reset();
        EXPECT_EQ(wrotnia->dmHistoria()->objDaneWizyty, nullptr);
        wrotnia->ActionList()->UpdateFormState(true, true);
        wrotnia->actAnuluj->Execute();
        wrotnia->close();
        delete wrotnia.data();
    }
    {
        SCOPED_TRACE("Pacjenci oddziału");
        auto drugi = nowy();
        OpenForm(szukanie, {.Args = {kOddzial, 0, 0, QStringLiteral("Kowalski Jan"), 0, QString()},
                            .ParamObject = drugi.get()});
        ASSERT_FALSE(szukanie.isNull());
        EXPECT_EQ(szukanie->dmRuchSzpitalny()->FobjDaneWizyty, drugi.get());
        drugi.reset();
        EXPECT_EQ(szukanie->dmRuchSzpitalny()->FobjDaneWizyty, nullptr);
        EXPECT_EQ(szukanie->dmRuchSzpitalny()->FPacjenci, nullptr);
        szukanie->Seek(false);
        szukanie->close();
        delete szukanie.data();
    }
}

// --- The admission-room record -------------------------------------------------------------------------

TEST_F(OddzialOknaTest, AdmissionRoomRecordEditableWithinTheDelayAndWithoutIcfDictionary) {
    const int pobyt = Pobyt(kKowalski, Chwila(2026, 3, 10), Chwila(2026, 3, 18, 12));
    Db().Exec(QStringLiteral("UPDATE Pobyty SET ZGL_ZAKLAD = :z WHERE KLUCZ = :p"), {kIzba, pobyt});
    for (const char* dni : {"0", "1"}) {
        SCOPED_TRACE(dni);
        Zmienna("DniOpoznienia", QString::fromLatin1(dni));
        obj->OtwarciePobytuOddzialu(kKowalski, pobyt, false, 1, kOddzial);
        OpenForm(wrotnia, {.ParamObject = obj.get()});
        wrotnia->ActionList()->UpdateFormState(true, true);
        EXPECT_EQ(wrotnia->GetFormState(QStringLiteral("BIEZACAWIZYTA")), QByteArray(dni) == "1");
        EXPECT_EQ(wrotnia->btnKlasyfikacjaICF->isEnabled(), QByteArray(dni) == "1");
    }
    EXPECT_FALSE(wrotnia->MaSlownikICF());
    wrotnia->KlasyfikacjaICF();
    EXPECT_EQ(interakcja.Script().Messages(),
              QStringList{QStringLiteral("Brak słownika ICF w opisie jednostki organizacyjnej")});
}

// The admission room's examination is laid out by the room's memo forms and saved with the record;
// its diagnoses are chosen from the ICD-10 tree and cleared, and a cancelled stay offers neither.
TEST_F(OddzialOknaTest, AdmissionRoomExaminationFormAndDiagnosisChoices) {
    Db().Exec(
        QStringLiteral("INSERT INTO Formatki (KLUCZ, IDENT, NAZWA, OPIS) VALUES (2371, 'WYWIAD', 'Wywiad', "
                       ":o)"),
        {QStringLiteral("[edWaga]\r\nTypPola=TDBMPOLE\r\nKluczPojecia=2372\r\nLeft=8\r\nTop=8\r\nWidth=80\r\n"
                        "Height=22\r\n")});
    Db().Exec(
        QStringLiteral("INSERT INTO Pojecia (KLUCZ, IDENT, NAZWA, TYPWARTOSCI) VALUES (2372, 'WAGA', 'Waga', "
                       "'N')"));
    Db().Exec(QStringLiteral("INSERT INTO Pola (FORMATKA, POJECIE) VALUES (2371, 2372)"));
    Db().Exec(QStringLiteral("INSERT INTO Zestawy (ZESTAW, FORMATKA) VALUES (2373, 2371)"));
    Db().Exec(QStringLiteral("UPDATE Zaklady SET ZESTAW = '2373' WHERE KLUCZ = :z"), {kIzba});
    Db().Exec(
        QStringLiteral("INSERT INTO ICD_10 (ROZDZIAL, GRUPA, KOD, KOD4, ETYKIETA) VALUES ('IX', 'I30-I52', "
                       "'I50', '0', 'Niewydolność serca')"));
    Prawo("U", "WROTNIA", kOddzial, "YES");
    const int pobyt = Pobyt(kKowalski, Chwila(2026, 3, 15));
    Db().Exec(QStringLiteral("UPDATE Pobyty SET ZGL_ZAKLAD = :z WHERE KLUCZ = :p"), {kIzba, pobyt});
    Db().Exec(QStringLiteral(
                  "INSERT INTO Historia (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, TYP, RODZAJ, DATA) VALUES "
                  "(2374, :p, :b, 0, :z, 'B', 'B', :d)"),
              {kKowalski, pobyt, kIzba, Chwila(2026, 3, 15)});
    obj->OtwarciePobytuOddzialu(kKowalski, pobyt, false, 1, kOddzial);
    OpenForm(wrotnia, {.ParamObject = obj.get()});
    wrotnia->ActionList()->UpdateFormState(true, true);
    ASSERT_EQ(wrotnia->PageControlBadania->count(), 1);
    EXPECT_EQ(wrotnia->PageControlBadania->tabText(0), QStringLiteral("Wywiad"));
    KvnField* waga =
        wrotnia->BadanieMemoDataSet->FieldByIdent(QStringLiteral("MEMDANE"), QStringLiteral("WAGA"));
    ASSERT_TRUE(waga);
    wrotnia->BadanieMemoDataSet->Edit();
    waga->SetAsString(QStringLiteral("81"));

    QToolButton* wybierz = wrotnia->PrzyciskWyboru(QStringLiteral("CHOROBAZAS1"));
    ASSERT_TRUE(wybierz);
    EXPECT_FALSE(wybierz->isHidden());
    EXPECT_TRUE(wrotnia->PrzyciskCzyszczenia(QStringLiteral("CHOROBAZAS1"))->isHidden());
    KvnModalScope modal;
    modal.Next([](QWidget& window) {
        auto& f = dynamic_cast<TtrSeekICD10&>(window);
        f.eKod->setText(QStringLiteral("I50"));
        f.KodZmieniony();
        f.actPobierz->Execute();
        return true;
    });
    wybierz->click();
    KvnDataSet& pobyty = *obj->dmPobyty()->Pobyty();
    EXPECT_EQ(pobyty.FieldByName(QStringLiteral("CHOROBAZAS1")).AsString(), QStringLiteral("I50.0"));
    wrotnia->ActionList()->UpdateFormState(true, true);
    EXPECT_FALSE(wrotnia->PrzyciskCzyszczenia(QStringLiteral("CHOROBAZAS1"))->isHidden());
    ASSERT_TRUE(wrotnia->actZapisz->isEnabled());
    wrotnia->actZapisz->Execute();
    EXPECT_EQ(Select(QStringLiteral("SELECT CHOROBAZAS1 FROM Pobyty WHERE KLUCZ = :p"), {pobyt}).toString(),
              QStringLiteral("I50.0"));
    EXPECT_TRUE(Select(QStringLiteral("SELECT DANE FROM Historia WHERE KLUCZ = 2374"))
                    .toString()
                    .contains(QStringLiteral("81")));
    wrotnia->PrzyciskCzyszczenia(QStringLiteral("CHOROBAZAS1"))->click();
    EXPECT_TRUE(pobyty.FieldByName(QStringLiteral("CHOROBAZAS1")).IsNull());
    wrotnia->actAnuluj->Execute();

    Db().Exec(QStringLiteral("UPDATE Pobyty SET ANULOWANO = 'T' WHERE KLUCZ = :p"), {pobyt});
    delete wrotnia.data();
    obj->OtwarciePobytuOddzialu(kKowalski, pobyt, false, 1, kOddzial);
    OpenForm(wrotnia, {.ParamObject = obj.get()});
    wrotnia->ActionList()->UpdateFormState(true, true);
    EXPECT_TRUE(wrotnia->PrzyciskWyboru(QStringLiteral("CHOROBAZAS1"))->isHidden());
    EXPECT_TRUE(wrotnia->PrzyciskCzyszczenia(QStringLiteral("CHOROBAZAS1"))->isHidden());
}

// The ward's memo forms become pages of the stay record over the examination: a page's empty values
// start from their defaults or from the previous stay's examination, and the record saves them.
TEST_F(OddzialOknaTest, WardExaminationPagesStartFromDefaultsOrThePreviousStay) {
    Db().Exec(
        QStringLiteral("INSERT INTO Formatki (KLUCZ, IDENT, NAZWA, OPIS) VALUES (2381, 'BADANIE', 'Badanie', "
                       ":o)"),
        {QStringLiteral(
            "[edWaga]\r\nTypPola=TDBMPOLE\r\nKluczPojecia=2382\r\nLeft=8\r\nTop=8\r\nWidth=80\r\n"
            "Height=22\r\n[edTetno]\r\nTypPola=TDBMPOLE\r\nKluczPojecia=2383\r\nLeft=8\r\nTop=40\r\n"
            "Width=80\r\nHeight=22\r\n")});
    Db().Exec(
        QStringLiteral("INSERT INTO Pojecia (KLUCZ, IDENT, NAZWA, TYPWARTOSCI) VALUES (2382, 'WAGA', 'Waga', "
                       "'N')"));
    Db().Exec(QStringLiteral(
        "INSERT INTO Pojecia (KLUCZ, IDENT, NAZWA, TYPWARTOSCI, DOMYSLNE) VALUES (2383, 'TETNO', "
        "'Tętno', 'I', '70')"));
    Db().Exec(QStringLiteral("INSERT INTO Pola (FORMATKA, POJECIE) VALUES (2381, 2382)"));
    Db().Exec(QStringLiteral("INSERT INTO Pola (FORMATKA, POJECIE) VALUES (2381, 2383)"));
    Db().Exec(QStringLiteral("INSERT INTO Zestawy (ZESTAW, FORMATKA) VALUES (2384, 2381)"));
    Db().Exec(
        QStringLiteral("INSERT INTO Formatki (KLUCZ, IDENT, NAZWA, OPIS) VALUES (2386, 'PACJENT', 'Pacjent', "
                       ":o)"),
        {QStringLiteral(
            "[edWzrost]\r\nTypPola=TDBMPOLE\r\nKluczPojecia=2387\r\nLeft=8\r\nTop=8\r\nWidth=80\r\n"
            "Height=22\r\n")});
    Db().Exec(QStringLiteral(
        "INSERT INTO Pojecia (KLUCZ, IDENT, NAZWA, TYPWARTOSCI) VALUES (2387, 'WZROST', 'Wzrost', "
        "'I')"));
    Db().Exec(QStringLiteral("INSERT INTO Pola (FORMATKA, POJECIE) VALUES (2386, 2387)"));
    Db().Exec(QStringLiteral("INSERT INTO Zestawy (ZESTAW, FORMATKA) VALUES (2388, 2386)"));
    Db().Exec(QStringLiteral("UPDATE Zaklady SET ZESTAW = '2384', ZESTAWPAC = '2388' WHERE KLUCZ = :z"),
              {kOddzial});
    // The patient is saved with the record: his PESEL must agree with his sex.
    Db().Exec(QStringLiteral("UPDATE Pacjenci SET PESEL = '80010112357' WHERE KLUCZ = :p"), {kKowalski});
    const int dawny = Pobyt(kKowalski, Chwila(2025, 5, 1), Chwila(2025, 5, 9));
    Db().Exec(QStringLiteral(
                  "INSERT INTO Historia (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, TYP, RODZAJ, DATA, DANE) "
                  "VALUES (2385, :p, :b, 1, :z, 'B', 'B', :d, :t)"),
              {kKowalski, dawny, kOddzial, Chwila(2025, 5, 1), QStringLiteral("[MEMDANE]\r\nWAGA=79\r\n")});
    const int pobyt = Pobyt(kKowalski, Chwila(2026, 3, 15));
    obj->dmZaklady()->ZakladyOtworz(0);
    obj->dmZaklady()->ZakladyOtworz(kOddzial);
    TfrmOddzial& o = Okno(pobyt, kKowalski);
    QWidget* strona = nullptr;
    for (int i = 0; i < o.PageControl->count(); ++i)
        if (o.PageControl->tabText(i) == u"Badanie")
            strona = o.PageControl->widget(i);
    ASSERT_TRUE(strona);
    o.PageControl->setCurrentWidget(strona);
    ASSERT_TRUE(o.actInitBadanie->isEnabled());
    o.actInitBadanie->Execute();
    TKvnMemoRecordDataSet& memo = *o.BadanieMemoDataSet;
    EXPECT_EQ(memo.FieldByIdent(QStringLiteral("MEMDANE"), QStringLiteral("TETNO"))->AsInteger(), 70);
    EXPECT_TRUE(memo.FieldByIdent(QStringLiteral("MEMDANE"), QStringLiteral("WAGA"))->IsNull());
    o.actPoprzednieBadanie->Execute();
    EXPECT_DOUBLE_EQ(memo.FieldByIdent(QStringLiteral("MEMDANE"), QStringLiteral("WAGA"))->AsFloat(), 79);
    KvnField* wzrost =
        o.PacjenciMemoDataSet->FieldByIdent(QStringLiteral("MEMDANE"), QStringLiteral("WZROST"));
    ASSERT_TRUE(wzrost);
    o.PacjenciMemoDataSet->Edit();
    wzrost->SetAsInteger(182);
    o.ActionList()->UpdateFormState(true, true);
    ASSERT_TRUE(o.actZapisz->isEnabled());
    o.actZapisz->Execute();
    EXPECT_TRUE(Select(QStringLiteral("SELECT DANE FROM Pacjenci WHERE KLUCZ = :p"), {kKowalski})
                    .toString()
                    .contains(QStringLiteral("WZROST=182")));
    const QString dane = Select(QStringLiteral("SELECT DANE FROM Historia WHERE POBYT = :p AND ZAKLAD = :z"),
                                {pobyt, kOddzial})
                             .toString();
    EXPECT_TRUE(dane.contains(QStringLiteral("WAGA=79")) && dane.contains(QStringLiteral("TETNO=70")))
        << dane.toStdString();
    Db().Exec(QStringLiteral("UPDATE Zaklady SET ZESTAW = NULL, ZESTAWPAC = NULL WHERE KLUCZ = :z"),
              {kOddzial});
    Db().Exec(QStringLiteral("UPDATE Pacjenci SET PESEL = '80010112345' WHERE KLUCZ = :p"), {kKowalski});
}

} // namespace
