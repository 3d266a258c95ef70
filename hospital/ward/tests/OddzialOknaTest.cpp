#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnInteraction.h"
#include "hospital/stay/tests/SzpitalTestBed.h"
#include "hospital/ward/fNaWrotniu.h"
#include "hospital/ward/fOddzial.h"
#include "hospital/ward/sPobytyOddzialu.h"
#include "orders/laboratory/dlgWynikiLabDoKarty.h"
#include "platform/data/KvnDataSource.h"
#include "registers/dmZaklady.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/forms/KvnModal.h"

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
    try {
        TdmRuchSzpitalny::ZapytanieWykazuRuchuOddzialowego(nfz, dzis);
        ADD_FAILURE() << "accepted";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Błędny identyfikator zestawu NFZ : 12) OR (1=1"));
    }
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
    try {
        n.PoprzedniaStatystyka();
        ADD_FAILURE() << "filled";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Brak danych o poprzednim pobycie pacjenta"));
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
              QStringList({"RTG bez zmian", "16-03-2026", "", "Glukoza", "Glukoza: 5.4"}));
    o.actAnuluj->Execute();

    o.SetTylkoPodstawoweDane(true);
    EXPECT_FALSE(o.kvnWynikiLabDoKarty->isVisible());
    o.SetTylkoPodstawoweDane(false);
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

} // namespace
