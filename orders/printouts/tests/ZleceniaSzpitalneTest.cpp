// The ward's order printouts: the day's drug totals against the ward's stock, the diets by day and
// the laboratory list's conditions.

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/program/KvnInteraction.h"
#include "hospital/stay/tests/SzpitalTestBed.h"
#include "hospital/ward/sPobytyOddzialu.h"
#include "orders/data/dZlecenia.h"
#include "orders/printouts/prnZleceniaSzpitalne.h"
#include "registers/units/dmZaklady.h"
#include "reports/engine/RptDrawItem.h"
#include "reports/engine/RptReport.h"
#include "reports/export/RptPdfExport.h"
#include "stores/dProduktyMagazynu.h"
#include "stores/sProdukty.h"
#include "testsupport/PdfText.h"
#include "testsupport/ReportPdf.h"
#include "testsupport/db/TestLaboratory.h"
#include "ui/controls/KvnButtonedEdit.h"
#include "ui/controls/KvnCheckListBox.h"
#include "ui/forms/KvnModal.h"
#include <QMenu>

#include <QComboBox>
#include <QDateEdit>
#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>

namespace {

constexpr int kLekA = 7351; // 10 in stock, minimum 8
constexpr int kLekB = 7352; // 3 in stock
constexpr int kLekC = 7353; // 1 in stock
constexpr int kLaboratorium = 7370;
constexpr int kHematologia = 7371;
constexpr int kBiochemia = 7372;
constexpr int kPielegniarka = 7376;
constexpr int kLekarz = 7377;
constexpr int kAdamczyk = 7380;

class ZleceniaSzpitalneTest : public SzpitalTest {
protected:
    static void SetUpTestSuite() {
        SzpitalTest::SetUpTestSuite();
        for (const auto& [klucz, nazwa, stan] :
             {std::tuple{kLekA, "Lek A", 10}, std::tuple{kLekB, "Lek B", 3}, std::tuple{kLekC, "Lek C", 1}}) {
            database->Exec(
                QStringLiteral("INSERT INTO Produkty (KLUCZ, NAZWA_HANDLOWA, JM, DAWKA) VALUES (:k, :n, "
                               "'tabl', 1)"),
                {klucz, QString::fromLatin1(nazwa)});
            database->Exec(
                QStringLiteral(
                    "INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, ILOSC) VALUES (:k, :z, :p, :i)"),
                {klucz, kOddzial, klucz, stan});
        }
        database->Exec(
            QStringLiteral("INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, ILOSC, DATA_WAZNOSCI) VALUES "
                           "(7360, :z, :p, 50, '2026-01-01')"),
            {kOddzial, kLekC});
        database->Exec(
            QStringLiteral("INSERT INTO Zaklady_produktow (ZAKLAD, PRODUKT, MINIMUM) VALUES (:z, :p, 8)"),
            {kOddzial, kLekA});
        // A laboratory of two workshops: two tests of haematology, one of biochemistry.
        LaboratoriumZPracowniami(*database, kLaboratorium, kHematologia, kBiochemia, 7373);
        for (const auto& [klucz, nazwisko] :
             {std::pair{kPielegniarka, "Pielęgniarska"}, std::pair{kLekarz, "Lekarski"}})
            database->Exec(QStringLiteral("INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE) VALUES (:k, :n, 'Ewa')"),
                           {klucz, QString::fromUtf8(nazwisko)});
        // The ward's nursing pages: one page with a choice of three.
        database->Exec(QStringLiteral("INSERT INTO Pojecia (KLUCZ, IDENT, NAZWA, TYPWARTOSCI, ZAKRES) VALUES "
                                      "(7378, 'STAN', 'Stan ogólny', 'W', :z)"),
                       {QStringLiteral("1=Dobry\r\n2=Średni\r\n3=Ciężki\r\n")});
        database->Exec(QStringLiteral("INSERT INTO Formatki (KLUCZ, IDENT, NAZWA) VALUES (7379, 'PIEL', "
                                      "'Pielęgnacja')"));
        database->Exec(QStringLiteral("INSERT INTO Pola (FORMATKA, POJECIE) VALUES (7379, 7378)"));
        database->Exec(QStringLiteral("INSERT INTO Zestawy (ZESTAW, FORMATKA) VALUES (79, 7379)"));
        database->Exec(QStringLiteral("UPDATE Zaklady SET ZESTAWPIEL = '79' WHERE KLUCZ = :k"), {kOddzial});
        database->Exec(
            QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE) VALUES (:k, 'Adamczyk', 'Anna')"),
            {kAdamczyk});
    }

    void SetUp() override {
        SzpitalTest::SetUp();
        program->Params.ReadFromString(QStringLiteral("[RodzajeDiet]\r\n1=Podstawowa\r\n"), aplmOverWrite);
        for (const char* t :
             {"DELETE FROM Poz_zlec_lekow", "DELETE FROM Zlecenia", "DELETE FROM Historia",
              "DELETE FROM WYDRUKI_FR", "DELETE FROM RuchOddzialowy", "DELETE FROM DaneRuchuSzpitalnego",
              "DELETE FROM NumeryRuchuSzpitalnego", "DELETE FROM Pobyty"})
            Db().Exec(QString::fromLatin1(t));
        program->UserId = QStringLiteral("LEKARZ1");
        Db().Exec(QStringLiteral("DELETE FROM Prawa_uzytkownikow WHERE OSOBA = 7"));
        Db().Exec(
            QStringLiteral("INSERT INTO Prawa_uzytkownikow (OSOBA, KTO, RODZAJ, ZAKLADKA, DOTYCZY, PRAWO, "
                           "WARTOSC) VALUES (7, 'O', 'R', 'ODDZIALY', :z, 'ZESTODDZIAL', 'SEEK')"),
            {kOddzial});
        obj->SetZaklad(kOddzial);
        pobyt = NowyPobyt(Chwila(2026, 3, 1, 8));
        // In hospital: the lists "for today" are of patients in.
        Db().Exec(QStringLiteral("UPDATE DaneRuchuSzpitalnego SET STAN = 'O' WHERE POBYT = :p"), {pobyt});
        obj->dmZaklady()->ZakladyOtworz(kOddzial);
        Okno();
    }

    void Okno() {
        delete okno.data();
        OpenForm(okno, {.Args = {QString(), kOddzial, QStringLiteral("Oddział")},
                        .ParamObject = obj.get(),
                        .ZakladOrg = kOddzial});
    }

    void TearDown() override {
        delete okno.data();
        SzpitalTest::TearDown();
    }

    int Zlecenie(const QDateTime& data, const QVariant& dieta = {}, int pacjent = kPacjent) {
        const int klucz =
            Db().Select(QStringLiteral("SELECT GEN_ID(DAJ_ZLECENIE_GEN, 1) FROM RDB$DATABASE")).toInt();
        Db().Exec(QStringLiteral(
                      "INSERT INTO Zlecenia (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, ZLC_ZAKLAD, TYP, RODZAJ, "
                      "STAN, DATA, DIETA) VALUES (:k, :p, :o, 1, :z, :z2, 'F', 'S', 'D', :d, :di)"),
                  {klucz, pacjent, pobyt, kOddzial, kOddzial, data, dieta});
        return klucz;
    }

    void Pozycja(int zlecenie, int nr, int produkt, double ilosc, const char* pora, const char* godziny) {
        Db().Exec(QStringLiteral(
                      "INSERT INTO Poz_zlec_lekow (KLUCZ, ZLECENIE, POZYCJA, POBYT, PRODUKT, NAZWAIOPIS, "
                      "ILOSC, JM, PORA_PODANIA, GODZ_PODANIA, DROGA_PODANIA, DATA_OD) VALUES "
                      "(GEN_ID(GET_UNIQUE_KEY_GEN, 1), :z, :n, :p, :pr, :na, :i, 'tabl', :po, :g, 'U', :d)"),
                  {zlecenie, nr, pobyt, produkt, QStringLiteral("Lek %1").arg(produkt), ilosc,
                   *pora ? QVariant(QString::fromLatin1(pora)) : QVariant(),
                   *godziny ? QVariant(QString::fromLatin1(godziny)) : QVariant(), Chwila(2026, 3, 9, 0)});
    }

    int ZlecenieLaboratorium(const QString& dane) {
        const int klucz =
            Db().Select(QStringLiteral("SELECT GEN_ID(DAJ_ZLECENIE_GEN, 1) FROM RDB$DATABASE")).toInt();
        Db().Exec(QStringLiteral(
                      "INSERT INTO Zlecenia (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, ZLC_ZAKLAD, TYP, "
                      "RODZAJ, STAN, DATA, NA_KIEDY, WYK_ZAKLAD, DANE, UWAGI) VALUES (:k, :p, :o, 1, :z, "
                      ":z2, 'L', 'J', 'D', :d, :d2, :w, :dane, 'Na czczo')"),
                  {klucz, kPacjent, pobyt, kOddzial, kOddzial, Chwila(2026, 3, 10, 7), Chwila(2026, 3, 10, 9),
                   kLaboratorium, dane});
        return klucz;
    }

    void Obserwacja(const QDateTime& data, int osoba, const QString& dane, int pacjent = kPacjent) {
        Db().Exec(
            QStringLiteral("INSERT INTO Historia (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, DATA, TYP, OSOBA, "
                           "DANE, UWAGI) VALUES (GEN_ID(GET_UNIQUE_KEY_GEN, 1), :p, :o, 1, :z, :d, 'C', :os, "
                           ":dane, 'Spokojna noc')"),
            {pacjent, pobyt, kOddzial, data, osoba, dane});
    }

    // The report's run as the template runs it before a preview.
    RptReport& Uruchom(const QString& kod) {
        EXPECT_TRUE(okno->FindReport(kod)) << kod.toStdString();
        okno->ChangeReport();
        okno->LoadReport(okno->KvnReport());
        okno->RunReport(0);
        RptReport& r = *okno->KvnReport()->Report();
        r.PrepareReport();
        return r;
    }

    QString Pdf(const QString& kod) {
        EXPECT_TRUE(okno->FindReport(kod)) << kod.toStdString();
        okno->ChangeReport();
        return WydrukDoPdf(*okno, katalog.filePath(kod + QStringLiteral(".pdf")), false);
    }

    QString Sumy() {
        QStringList wynik;
        KvnDataSet& s = okno->SumyLekow();
        for (s.First(); !s.Eof(); s.Next())
            wynik << QStringLiteral("%1:%2/%3/%4")
                         .arg(s.FieldByName(QStringLiteral("PRODUKT")).AsInteger())
                         .arg(s.FieldByName(QStringLiteral("SIlosc")).AsFloat())
                         .arg(s.FieldByName(QStringLiteral("Zostanie")).AsFloat())
                         .arg(s.FieldByName(QStringLiteral("Brak")).AsString());
        wynik.sort();
        return wynik.join(u',');
    }

    int pobyt = 0;
    QTemporaryDir katalog;
    QPointer<TprnZleceniaSzpitalne> okno;
    KvnClockScope zegar{Chwila(2026, 3, 10, 12)};
    KvnInteractionScope interakcja;
};

// Over a whole day a position counts its hours, or its time of day ("P" once, "O" twice); the
// stock left shows what runs out. A chosen time counts every position once.
TEST_F(ZleceniaSzpitalneTest, DrugTotalsAgainstTheWardsStock) {
    const int z = Zlecenie(Chwila(2026, 3, 9, 0));
    Pozycja(z, 1, kLekA, 1, "O", "");
    Pozycja(z, 2, kLekB, 1, "", ";8;12;20");
    Pozycja(z, 3, kLekC, 2, "P", "");
    okno->dmZlecenia()->WykazZlecLekowOtworz(okno->Warunki());
    okno->SumujLeki();
    EXPECT_EQ(okno->WarunekInny, QStringLiteral("Wyliczono dla całego dnia"));
    EXPECT_EQ(Sumy(),
              QStringLiteral("7351:2/8/PONIŻEJ MINIMUM,7352:3/0/KONIEC ZAPASU,7353:2/0/BRAK NA STANIE"));

    okno->Warunki().FieldByName(QStringLiteral("ZlecLekowPoraPodania"))->SetAsString(QStringLiteral("O;P"));
    okno->dmZlecenia()->WykazZlecLekowOtworz(okno->Warunki());
    okno->SumujLeki();
    EXPECT_EQ(okno->WarunekInny, QStringLiteral("Wyliczono dla jednorazowego podania"));
    EXPECT_EQ(Sumy(), QStringLiteral("7351:1/9/,7353:2/0/BRAK NA STANIE"));
}

// Diets are summed for each day of the period; an order without a diet counts as "Brak danych".
TEST_F(ZleceniaSzpitalneTest, DietTotalsByDay) {
    Zlecenie(Chwila(2026, 3, 8, 0), QStringLiteral("1"));
    Zlecenie(Chwila(2026, 3, 10, 0));
    okno->eNaKiedy->setDate(QDate(2026, 3, 8));
    okno->eDoDnia->setDate(QDate(2026, 3, 10));
    okno->SumujDiety();
    QStringList razem;
    KvnDataSet& r = okno->SumyDietRazem();
    for (r.First(); !r.Eof(); r.Next())
        razem << r.FieldByName(QStringLiteral("NazwaDiety")).AsString() + u'=' +
                     QString::number(r.FieldByName(QStringLiteral("Ilosc")).AsFloat());
    razem.sort();
    // The diet order stands on the 8th and 9th; the order of the 10th closes nothing here and has
    // no diet.
    EXPECT_EQ(razem, (QStringList{QStringLiteral("Brak danych=1"), QStringLiteral("Podstawowa=3")}));
}

// The laboratory list is always of laboratory orders for today.
TEST_F(ZleceniaSzpitalneTest, TheLaboratoryListForcesItsKindAndDay) {
    okno->cbZlecenia->setCurrentIndex(1);
    okno->WybranoRaport(QStringLiteral("WLB"));
    EXPECT_EQ(okno->cbRodzaj->currentText(), QStringLiteral("Do laboratorium"));
    EXPECT_FALSE(okno->cbRodzaj->isEnabled());
    EXPECT_EQ(okno->cbZlecenia->currentText(), QStringLiteral("Na dzisiaj"));
    EXPECT_EQ(okno->Warunki().FieldByName(QStringLiteral("RodzajZlecenGabinetu"))->AsInteger(), 2);
    okno->WybranoRaport(QStringLiteral("WZL"));
    EXPECT_TRUE(okno->cbRodzaj->isEnabled());
}

// The report function names the bed of the stay's open ward row.
TEST_F(ZleceniaSzpitalneTest, TheBedOfTheStayForTheReports) {
    EXPECT_EQ(TprnZleceniaSzpitalne::OpisLozka(pobyt), QString()) << "no bed";
    Db().Exec(QStringLiteral("UPDATE RuchOddzialowy SET LOZKO = :l WHERE POBYT = :p"), {kLozkoA, pobyt});
    EXPECT_FALSE(TprnZleceniaSzpitalne::OpisLozka(pobyt).isEmpty());
    QVariant wynik;
    okno->ReportUserFunction(QStringLiteral("OpisLozka"), {pobyt}, wynik);
    EXPECT_EQ(wynik.toString(), TprnZleceniaSzpitalne::OpisLozka(pobyt));
}

// Each built-in template prints over the data its run gives it: no template names a dataset or
// field the window does not have.
TEST_F(ZleceniaSzpitalneTest, EveryReportPrintsFromItsBuiltInTemplate) {
    const int z = Zlecenie(Chwila(2026, 3, 9, 0), QStringLiteral("1"));
    Pozycja(z, 1, kLekA, 1, "O", "");
    ZlecenieLaboratorium(QStringLiteral("[C55.01]\r\nCale:C55.01=T\r\n"));
    Obserwacja(Chwila(2026, 3, 10, 6), kPielegniarka, QStringLiteral("[MEMDANE]\r\nSTAN=2\r\n"));
    okno->eDoDnia->setDate(QDate(2026, 3, 10));
    for (const char* kod : {"WZL", "WLB", "ZLK", "SLK", "DTY", "SDT", "OPL"}) {
        SCOPED_TRACE(kod);
        RptReport& r = Uruchom(QString::fromLatin1(kod));
        ASSERT_GT(r.PreparedPages().Count(), 0);
        // Every list but the drug totals names the patient.
        bool pacjent = false;
        for (const RptDrawItem& item : r.PreparedPages().Page(0).items)
            pacjent = pacjent || item.text.contains(QStringLiteral("Łukasik"));
        EXPECT_EQ(pacjent, QString::fromLatin1(kod) != u"SLK");
    }
    // The SQL page is offered for every report.
    for (const char* kod : {"WZL", "WLB", "ZLK", "SLK", "DTY", "SDT", "OPL"})
        EXPECT_TRUE(okno->Raport(QString::fromLatin1(kod))->SqlVisible()) << kod;
}

// A patient in a preview carries his patient, stay and visit; the click opens that stay only
// where the ward program handles it.
TEST_F(ZleceniaSzpitalneTest, AClickOnAPatientInThePreviewOpensTheStayInTheWardProgram) {
    ZlecenieLaboratorium(QStringLiteral("[C55.01]\r\nCale:C55.01=T\r\n"));
    RptReport& r = Uruchom(QStringLiteral("WZL"));
    const RptDrawItem* nazwisko = nullptr;
    for (const RptDrawItem& item : r.PreparedPages().Page(0).items)
        if (item.text.contains(QStringLiteral("Łukasik")) && !item.tag.isEmpty())
            nazwisko = &item;
    ASSERT_NE(nazwisko, nullptr);
    ASSERT_TRUE(r.OnClickObject);
    r.OnClickObject(r, *nazwisko);
    EXPECT_EQ(interakcja.Script().Messages(),
              QStringList{QStringLiteral("Pobranie wizyty z raportu tylko\ntylko z programu dla oddziału")});
    QList<std::array<int, 3>> wybrane;
    okno->OnPobytWybrany = [&wybrane](int p, int s, int w) { wybrane.append({p, s, w}); };
    r.OnClickObject(r, *nazwisko);
    for (const char* tag : {"", "711", "0;5;1"})
        okno->KlikniecieWRaporcie(QString::fromLatin1(tag));
    ASSERT_EQ(wybrane.size(), 1);
    EXPECT_EQ(wybrane.first(), (std::array<int, 3>{kPacjent, pobyt, 1}));
}

// The laboratory list prints, under each order, one line for each chosen test of the workshops
// ticked, or of every workshop when none is.
TEST_F(ZleceniaSzpitalneTest, TheLaboratoryListShowsTheChosenTestsOfTheTickedWorkshops) {
    ZlecenieLaboratorium(QStringLiteral("[C55.01]\r\nCale:C55.01=T\r\n[L43.02]\r\nCale:L43.02=T\r\n"));
    ASSERT_EQ(okno->lbPracownie->count(), 2);
    for (const auto& p : kPracownieNaWydruku) {
        SCOPED_TRACE(p.zaznaczona);
        ZaznaczTylkoPracownie(*okno->lbPracownie, p.zaznaczona);
        const QString tekst = Pdf(QStringLiteral("WLB"));
        EXPECT_TRUE(tekst.contains(QStringLiteral("WYKAZ ZLECEŃ DO LABORATORIUM"))) << tekst.toStdString();
        EXPECT_TRUE(tekst.contains(QStringLiteral("Łukasik Jan")));
        EXPECT_TRUE(tekst.contains(QStringLiteral("Na czczo")));
        for (const QString& jest : p.sa)
            EXPECT_EQ(tekst.count(jest), 1) << jest.toStdString();
        for (const QString& nie : p.nie)
            EXPECT_FALSE(tekst.contains(nie)) << nie.toStdString();
    }
    // A unit chosen as "Gdzie" limits the general list, never the laboratory's.
    for (int i = 0; i < okno->lbPracownie->count(); ++i)
        okno->lbPracownie->item(i)->setCheckState(Qt::Unchecked);
    okno->UstawGdzie(kOddzial2, QStringLiteral("Oddział 702"));
    EXPECT_TRUE(Pdf(QStringLiteral("WLB")).contains(QStringLiteral("Morfologia")));
    EXPECT_THROW(Uruchom(QStringLiteral("WZL")), EKvnError);
    okno->UstawGdzie(kLaboratorium, QStringLiteral("Laboratorium"));
    Uruchom(QStringLiteral("WZL"));
    EXPECT_EQ(okno->dmZlecenia()->Zlecenia()->RecordCount(), 1);
    // The other lists have no components.
    EXPECT_FALSE(okno->SkladnikiZleceniaDruk()->Active());
}

// The chosen conditions are the texts above the report, and they reach the lists: a product
// cleared again lists every product (an empty choice, not product 0).
TEST_F(ZleceniaSzpitalneTest, TheConditionsChosenAreTheReportsTextsAndFilterTheLists) {
    const int z = Zlecenie(Chwila(2026, 3, 9, 0));
    Pozycja(z, 1, kLekA, 1, "O", "");
    Pozycja(z, 2, kLekB, 1, "P", "");
    okno->UstawPacjenta(kPacjent, QStringLiteral("Łukasik Jan"));
    okno->UstawLekarza(kLekarz, QStringLiteral("Lekarski Ewa"));
    okno->UstawProdukt(kLekA, QStringLiteral("Lek A"));
    okno->UstawGdzie(kLaboratorium, QStringLiteral("Laboratorium"));
    okno->cbWaznosc->setCurrentIndex(2);
    okno->cbStan->setCurrentIndex(3);
    const struct {
        const char* kod;
        const char* okres;
        const char* zakres;
    } przypadki[] = {
        {"ZLK", "Na ", "Pacjent : Łukasik Jan, Lekarz : Lekarski Ewa, Lek A"},
        {"DTY", "Na dzień ", "Pacjent : Łukasik Jan, Lekarz : Lekarski Ewa"},
        {"SDT", "Za okres ", "Lekarz : Lekarski Ewa"},
        {"WZL", "Na dzisiaj", "Laboratorium, Stałe, Wykonane"},
        {"WLB", "Na dzisiaj", "Do laboratorium, Stałe, Wykonane"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.kod);
        if (QString::fromLatin1(p.kod) == u"WLB")
            okno->WybranoRaport(QStringLiteral("WLB"));
        okno->TekstyWarunkow(QString::fromLatin1(p.kod));
        EXPECT_TRUE(okno->WarunekOkresu.startsWith(QString::fromUtf8(p.okres)))
            << okno->WarunekOkresu.toStdString();
        EXPECT_EQ(okno->WarunekZakresu, QString::fromUtf8(p.zakres));
    }

    KvnDataSet& lista = *okno->dmZlecenia()->WykazZlecLekow();
    okno->dmZlecenia()->WykazZlecLekowOtworz(okno->Warunki());
    EXPECT_EQ(lista.RecordCount(), 0) << "another physician's order";
    okno->UstawLekarza(0, {});
    okno->dmZlecenia()->WykazZlecLekowOtworz(okno->Warunki());
    EXPECT_EQ(lista.RecordCount(), 1);
    okno->UstawProdukt(0, {});
    okno->dmZlecenia()->WykazZlecLekowOtworz(okno->Warunki());
    EXPECT_EQ(lista.RecordCount(), 2);
    okno->UstawPacjenta(kInny, QStringLiteral("Inny"));
    okno->dmZlecenia()->WykazZlecLekowOtworz(okno->Warunki());
    EXPECT_EQ(lista.RecordCount(), 0);
}

// The observations take a nurse instead of the physician: choosing that list drops a physician
// chosen before, and the nurse chosen limits the entries.
TEST_F(ZleceniaSzpitalneTest, TheObservationsListTakesANurse) {
    Obserwacja(Chwila(2026, 3, 10, 6), kPielegniarka, {});
    Obserwacja(Chwila(2026, 3, 10, 7), kLekarz, {});
    okno->UstawLekarza(kLekarz, QStringLiteral("Lekarski Ewa"));
    okno->WybranoRaport(QStringLiteral("OPL"));
    EXPECT_EQ(okno->eLekarz->KeyValue(), 0);
    EXPECT_EQ(okno->Warunki().FieldByName(QStringLiteral("ZlecLekowLekarz"))->AsInteger(), 0);
    Uruchom(QStringLiteral("OPL"));
    EXPECT_EQ(okno->dmHistoria()->Historia()->RecordCount(), 2);
    okno->UstawLekarza(kPielegniarka, QStringLiteral("Pielęgniarska Ewa"));
    EXPECT_EQ(okno->WarunkiObserwacji().FieldByName(QStringLiteral("RiririvozeduOddzialu"))->AsInteger(),
              kPielegniarka);
    Uruchom(QStringLiteral("OPL"));
    EXPECT_EQ(okno->dmHistoria()->Historia()->RecordCount(), 1);
    EXPECT_EQ(okno->WarunekZakresu, QStringLiteral("Pielęgniarka : Pielęgniarska Ewa"));
}

// The diets of the day go by patient.
TEST_F(ZleceniaSzpitalneTest, TheDietsGoByPatient) {
    Zlecenie(Chwila(2026, 3, 8, 0), QStringLiteral("1"));
    Zlecenie(Chwila(2026, 3, 9, 0), QStringLiteral("1"), kAdamczyk);
    Uruchom(QStringLiteral("DTY"));
    QStringList kolejnosc;
    KvnDataSet& w = *okno->dmZlecenia()->WykazZlecen();
    for (w.First(); !w.Eof(); w.Next())
        kolejnosc << w.FieldByName(QStringLiteral("NAZWISKO")).AsString();
    EXPECT_EQ(kolejnosc, (QStringList{QStringLiteral("Adamczyk"), QStringLiteral("Łukasik")}));
}

// The observations go by patient, then by time.
TEST_F(ZleceniaSzpitalneTest, TheObservationsGoByPatientThenTime) {
    Obserwacja(Chwila(2026, 3, 10, 6), kPielegniarka, {});
    Obserwacja(Chwila(2026, 3, 10, 8), kPielegniarka, {}, kAdamczyk);
    Obserwacja(Chwila(2026, 3, 10, 7), kPielegniarka, {}, kAdamczyk);
    Uruchom(QStringLiteral("OPL"));
    QStringList kolejnosc;
    KvnDataSet& h = *okno->dmHistoria()->Historia();
    for (h.First(); !h.Eof(); h.Next())
        kolejnosc << h.FieldByName(QStringLiteral("NazwImie")).AsString().section(u' ', 0, 0) +
                         h.FieldByName(QStringLiteral("DATA")).AsDateTime().toString(QStringLiteral("hh"));
    EXPECT_EQ(kolejnosc, (QStringList{QStringLiteral("Adamczyk07"), QStringLiteral("Adamczyk08"),
                                      QStringLiteral("Łukasik06")}));
}

// The memo functions of the templates answer for the nursing record: the display text of its
// value and the text of a value from the ward's nursing pages; any other table gives nothing.
TEST_F(ZleceniaSzpitalneTest, TheNursingMemoFunctionsReadTheObservationsRecord) {
    Obserwacja(Chwila(2026, 3, 10, 6), kPielegniarka, QStringLiteral("[MEMDANE]\r\nSTAN=2\r\n"));
    Uruchom(QStringLiteral("OPL"));
    ASSERT_EQ(okno->dmHistoria()->Historia()->RecordCount(), 1);
    QString pole;
    for (KvnField* f : okno->PielegnacjaMemo()->Fields())
        if (f->FieldName().startsWith(QStringLiteral("STAN")))
            pole = f->FieldName();
    ASSERT_FALSE(pole.isEmpty());
    const struct {
        const char* tabela;
        const char* dane;
        const char* slownik;
    } przypadki[] = {{"PIELEGNACJAMEMO", "Średni", "Średni"},
                     {"pielegnacjaMemo", "Średni", "Średni"},
                     {"ObserwacjeMemo", "", ""}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.tabela);
        QString wynik = QStringLiteral("?");
        okno->DanePolaMemo(QString::fromLatin1(p.tabela), pole, wynik);
        EXPECT_EQ(wynik, QString::fromUtf8(p.dane));
        wynik = QStringLiteral("?");
        okno->SlownikPolaMemo(QString::fromLatin1(p.tabela), pole, QStringLiteral("2"), wynik);
        EXPECT_EQ(wynik, QString::fromUtf8(p.slownik));
    }
}

// The stock of many products is read in batches; every product gets its own stock and minimum,
// a product with neither is left out.
TEST_F(ZleceniaSzpitalneTest, TheStockOfManyProductsIsReadInBatches) {
    QList<int> produkty;
    for (int i = 0; i < 150; ++i) {
        const int klucz = 8000 + i;
        produkty << klucz;
        Db().Exec(QStringLiteral("INSERT INTO Produkty (KLUCZ, NAZWA_HANDLOWA, JM) VALUES (:k, 'P', 'tabl')"),
                  {klucz});
        if (i % 3 != 2)
            Db().Exec(QStringLiteral(
                          "INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, ILOSC) VALUES (:k, :z, :p, :i)"),
                      {klucz, kOddzial, klucz, i});
    }
    produkty << kLekA;
    const auto stany = TdmZlecenia::StanyProduktow(kOddzial, produkty, QDate(2026, 3, 10));
    EXPECT_EQ(stany.size(), 101u);
    for (int i = 0; i < 150; ++i) {
        const auto it = stany.find(8000 + i);
        if (i % 3 == 2) {
            EXPECT_TRUE(it == stany.end()) << i;
        } else {
            ASSERT_TRUE(it != stany.end()) << i;
            EXPECT_EQ(it->second.stan, i);
        }
    }
    EXPECT_EQ(stany.at(kLekA).stan, 10);
    EXPECT_EQ(stany.at(kLekA).minimum, 8);
    Db().Exec(QStringLiteral("DELETE FROM WMagazynie WHERE KLUCZ >= 8000"));
    Db().Exec(QStringLiteral("DELETE FROM Produkty WHERE KLUCZ >= 8000"));
}

// The patient and product buttons open their look-ups; the pick is the condition, its text the
// box's, and the clear button takes it back.
TEST_F(ZleceniaSzpitalneTest, ThePatientAndProductComeFromTheirLookUps) {
    KvnModalScope modal;
    modal.Next([](QWidget& w) {
        auto& s = dynamic_cast<TskPobytyOddzialu&>(w);
        s.Seek(false);
        EXPECT_TRUE(
            s.dmRuchSzpitalny()->WykazRuchuOddzialowego()->Locate(QStringLiteral("PACJENT"), kPacjent));
        s.actPobierz->Execute();
        return s.ModalResult() == mrOK;
    });
    okno->ePacjent->LeftButton()->trigger();
    EXPECT_EQ(modal.Runs(), 1);
    EXPECT_EQ(okno->Warunki().FieldByName(QStringLiteral("ZlecLekowPacjent"))->AsInteger(), kPacjent);
    EXPECT_TRUE(okno->ePacjent->text().contains(QStringLiteral("Łukasik")));
    modal.Next([](QWidget& w) {
        auto& s = dynamic_cast<TskProdukty&>(w);
        s.eNazwa->setText(QStringLiteral("Lek B"));
        s.Seek(false);
        EXPECT_TRUE(s.dmProdukty()->WykazProduktow()->Locate(QStringLiteral("KLUCZ"), kLekB));
        s.actPobierz->Execute();
        return s.ModalResult() == mrOK;
    });
    okno->eProdukt->LeftButton()->trigger();
    EXPECT_EQ(modal.Runs(), 2);
    EXPECT_EQ(okno->Warunki().FieldByName(QStringLiteral("ZlecLekowProdukt"))->AsString(),
              QString::number(kLekB));
    EXPECT_EQ(okno->eProdukt->text(), QStringLiteral("Lek B"));
    EXPECT_TRUE(okno->eProdukt->RightButton()->isVisible());
    okno->eProdukt->RightButton()->trigger();
    EXPECT_FALSE(okno->eProdukt->RightButton()->isVisible());
    EXPECT_EQ(okno->Warunki().FieldByName(QStringLiteral("ZlecLekowProdukt"))->AsString(), QString());
    EXPECT_TRUE(okno->eProdukt->text().isEmpty());
}

} // namespace
