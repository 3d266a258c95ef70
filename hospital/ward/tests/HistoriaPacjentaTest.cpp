#include "clinic/dmRuchPrzychodni.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/program/KvnInteraction.h"
#include "hospital/stay/tests/SzpitalTestBed.h"
#include "hospital/ward/fHistoriaPacjenta.h"
#include "registers/records/dmHistoria.h"
#include "ui/memo/KvnMemoEditObject.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

namespace {

constexpr int kGabinet = 761;
constexpr int kRehabilitacja = 762;
constexpr int kPobytPrzychodni = 7701;

// The patient's history over one hospital stay on the ward and one clinic stay with a visit in an
// office and one in a rehabilitation unit; a procedure of each stay.
class HistoriaPacjentaTest : public SzpitalTest {
protected:
    static void SetUpTestSuite() {
        SzpitalTest::SetUpTestSuite();
        database->Exec(
            QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (:k, 'Poradnia', 'G')"),
            {kGabinet});
        database->Exec(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, TYPODDZIALU) "
                                      "VALUES (:k, 'Rehabilitacja', 'G', 'R')"),
                       {kRehabilitacja});
        database->Exec(QStringLiteral(
            "INSERT INTO Procedury (KLUCZ, NAZWA, TYP, MKPM) VALUES (7601, 'Zabieg', 'Z', '99.1')"));
    }

    void SetUp() override {
        SzpitalTest::SetUp();
        for (const char* t : {"DELETE FROM RuchOddzialowy", "DELETE FROM NumeryRuchuSzpitalnego",
                              "DELETE FROM DaneRuchuSzpitalnego", "DELETE FROM Pobyty",
                              "DELETE FROM Historia", "DELETE FROM RuchPrzychodni"})
            Db().Exec(QString::fromLatin1(t));
        HistoriaPacjentaTylkoGabinet = false;
        obj->SetZaklad(kOddzial);
        obj->FieldByName(QStringLiteral("OddzialSzpitala"))->SetAsInteger(kOddzial);
        szpital = NowyPobyt(Chwila(2026, 3, 2));
        obj->ZamknijWszystko();
        Db().Exec(
            QStringLiteral("INSERT INTO Pobyty (KLUCZ, PACJENT, RODZAJ, TYPWIZYTY, ZGL_DATA, ZGL_ZAKLAD) "
                           "VALUES (:k, :p, 'A', 'P', :d, :z)"),
            {kPobytPrzychodni, kPacjent, Chwila(2026, 1, 10), kGabinet});
        const struct {
            int wizyta;
            int zaklad;
            QDateTime data;
        } wizyty[] = {{1, kGabinet, Chwila(2026, 1, 10)}, {2, kRehabilitacja, Chwila(2026, 1, 12)}};
        for (const auto& w : wizyty)
            Db().Exec(QStringLiteral(
                          "INSERT INTO RuchPrzychodni (ID_NFZ, PACJENT, POBYT, ZAKLAD, WIZYTA, PRZ_DATA, "
                          "NUMER) VALUES (:id, :p, :b, :z, :w, :d, :n)"),
                      {7800 + w.wizyta, kPacjent, kPobytPrzychodni, w.zaklad, w.wizyta, w.data, w.wizyta});
        const struct {
            int klucz;
            int pobyt;
            int zaklad;
            QDateTime data;
        } procedury[] = {{7901, szpital, kOddzial, Chwila(2026, 3, 3)},
                         {7902, kPobytPrzychodni, kGabinet, Chwila(2026, 1, 10, 11)}};
        for (const auto& p : procedury)
            Db().Exec(
                QStringLiteral("INSERT INTO Historia (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, PROCEDURA, TYP, "
                               "RODZAJ, DATA) VALUES (:k, :p, :b, 1, :z, 7601, 'Z', 'B', :d)"),
                {p.klucz, kPacjent, p.pobyt, p.zaklad, p.data});
        obj->SetTypInstalacji(QStringLiteral("A"));
        obj->SetZaklad(kGabinet);
        obj->dmPacjenci()->SetKluczPacjenta(kPacjent);
        obj->SetPacjent(kPacjent);
    }

    void TearDown() override {
        delete okno.data();
        SzpitalTest::TearDown();
    }

    TfrmHistoriaPacjenta& Okno() {
        OpenForm(okno, {.Args = {0, QString()}, .ParamObject = obj.get()});
        return *okno;
    }

    int szpital = 0;
    QPointer<TfrmHistoriaPacjenta> okno;
    KvnInteractionScope interakcja;
};

} // namespace

TEST_F(HistoriaPacjentaTest, AMoveInTheWorkedListMovesTheStayListNotTheReverse) {
    TfrmHistoriaPacjenta& w = Okno();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Historia pacjenta"));
    EXPECT_EQ(w.PageControl->currentWidget(), w.tsGabinety);
    KvnDataSet* procedury = w.dmHistoria()->WykazHistorii();
    KvnDataSet* pobyty = w.dmPobyty()->WykazPobytow();
    KvnDataSet* gabinety = w.dmRuchPrzychodni()->WykazRuchuPrzychodni();
    ASSERT_EQ(procedury->RecordCount(), 2);
    ASSERT_EQ(pobyty->RecordCount(), 2);
    EXPECT_EQ(gabinety->RecordCount(), 2);
    EXPECT_EQ(w.dmRuchSzpitalny()->WykazRuchuOddzialowego()->RecordCount(), 1);

    // Nothing remembered yet: a move of the procedures leaves the stays.
    pobyty->Locate(QStringLiteral("KLUCZ"), kPobytPrzychodni);
    procedury->Locate(QStringLiteral("KLUCZ"), 7901);
    EXPECT_EQ(Liczba(*pobyty, "KLUCZ"), kPobytPrzychodni);

    w.UstawAktywnaListe(1);
    EXPECT_EQ(Liczba(*pobyty, "KLUCZ"), szpital) << "the current procedure's stay";
    procedury->Locate(QStringLiteral("KLUCZ"), 7902);
    EXPECT_EQ(Liczba(*pobyty, "KLUCZ"), kPobytPrzychodni);
    procedury->Locate(QStringLiteral("KLUCZ"), 7901);
    EXPECT_EQ(Liczba(*pobyty, "KLUCZ"), szpital);

    // A move of the stay list moves nothing else.
    const int wizyta = Liczba(*gabinety, "WIZYTA");
    pobyty->Locate(QStringLiteral("KLUCZ"), kPobytPrzychodni);
    EXPECT_EQ(Liczba(*procedury, "KLUCZ"), 7901);
    EXPECT_EQ(Liczba(*gabinety, "WIZYTA"), wizyta);

    // The ward page made the worked list: its stay.
    w.PageControl->setCurrentWidget(w.tsOddzialy);
    EXPECT_EQ(w.AktywnaLista(), 3);
    EXPECT_EQ(Liczba(*pobyty, "KLUCZ"), szpital);
}

TEST_F(HistoriaPacjentaTest, OnlyTheCurrentOfficeReloadsTheOfficeListAndHoldsForTheNextOpening) {
    TfrmHistoriaPacjenta& w = Okno();
    ASSERT_FALSE(w.cbTylkoGabinet->isHidden()) << "an installation of kind A";
    EXPECT_FALSE(w.cbTylkoGabinet->isChecked());
    int otwarciaProcedur = 0;
    KvnDataSet* procedury = w.dmHistoria()->WykazHistorii();
    procedury->AfterOpen = [&otwarciaProcedur, wlasne = procedury->AfterOpen](KvnDataSet& d) {
        ++otwarciaProcedur;
        if (wlasne)
            wlasne(d);
    };
    w.cbTylkoGabinet->setChecked(true);
    EXPECT_EQ(w.dmRuchPrzychodni()->WykazRuchuPrzychodni()->RecordCount(), 1);
    EXPECT_EQ(otwarciaProcedur, 0) << "only the office list is read again";
    EXPECT_TRUE(HistoriaPacjentaTylkoGabinet);
    delete okno.data();

    TfrmHistoriaPacjenta& nowe = Okno();
    EXPECT_TRUE(nowe.cbTylkoGabinet->isChecked());
    EXPECT_EQ(nowe.dmRuchPrzychodni()->WykazRuchuPrzychodni()->RecordCount(), 1);
    nowe.TylkoBiezacyGabinet(false);
    EXPECT_EQ(nowe.dmRuchPrzychodni()->WykazRuchuPrzychodni()->RecordCount(), 2);

    // Another installation kind shows no such choice.
    delete okno.data();
    obj->SetTypInstalacji(QStringLiteral("S"));
    EXPECT_TRUE(Okno().cbTylkoGabinet->isHidden());
}

TEST_F(HistoriaPacjentaTest, RehabilitationPageOnlyForAVisitOfARehabilitationUnit) {
    TfrmHistoriaPacjenta& w = Okno();
    KvnDataSet* gabinety = w.dmRuchPrzychodni()->WykazRuchuPrzychodni();
    const int strona = w.pcGabinet->indexOf(w.tsRehabilitacja);
    const struct {
        int wizyta;
        bool widoczna;
    } przypadki[] = {{1, false}, {2, true}, {1, false}};
    for (const auto& p : przypadki) {
        ASSERT_TRUE(gabinety->Locate(QStringLiteral("WIZYTA"), p.wizyta));
        EXPECT_EQ(w.pcGabinet->isTabVisible(strona), p.widoczna) << p.wizyta;
    }
    w.KvnTestForm();
    EXPECT_FALSE(w.pcGabinet->isTabVisible(w.pcGabinet->indexOf(w.tsDlaKierujacego)))
        << "no information for the referring doctor";
}

// The detail pages read the free-text records of the current rows and lay the examinations and
// the entry out by their own template sets.
TEST_F(HistoriaPacjentaTest, DetailPagesShowTheRecordsAndFormsOfTheCurrentRows) {
    Db().Exec(QStringLiteral("INSERT INTO Formatki (KLUCZ, IDENT, NAZWA, OPIS) VALUES (7611, 'BADANIE', "
                             "'Badanie', :o)"),
              {QStringLiteral("[edWaga]\r\nTypPola=TDBMPOLE\r\nKluczPojecia=7612\r\nLeft=8\r\nTop=8\r\n"
                              "Width=80\r\nHeight=22\r\n")});
    Db().Exec(QStringLiteral(
        "INSERT INTO Pojecia (KLUCZ, IDENT, NAZWA, TYPWARTOSCI) VALUES (7612, 'WAGA', 'Waga', 'N')"));
    Db().Exec(QStringLiteral("INSERT INTO Pola (FORMATKA, POJECIE) VALUES (7611, 7612)"));
    Db().Exec(QStringLiteral("INSERT INTO Zestawy (ZESTAW, FORMATKA) VALUES (7613, 7611)"));
    Db().Exec(
        QStringLiteral("UPDATE RuchPrzychodni SET INFORMACJADLAKIERUJACEGO = 'T', DANE = :d "
                       "WHERE ID_NFZ = 7801"),
        {QStringLiteral("[Inne.WywiadLekarski]\r\n.Ból głowy\r\n.od tygodnia\r\n[Inne.Leczenie]\r\n"
                        ".Paracetamol\r\n[Inne.Rozpoznanie]\r\n.Migrena\r\n[LekKier.LK_opis]\r\n"
                        ".Konsultacja\r\n[LekKier]\r\nLK_skier_spec_gdzie=Poradnia neurologiczna\r\n")});
    Db().Exec(QStringLiteral("UPDATE RuchPrzychodni SET DANE = :d WHERE ID_NFZ = 7802"),
              {QStringLiteral("[Rehabilitacja]\r\nRehCelZabiegow=Poprawa chodu\r\nRehIlosc1=10\r\n"
                              "RehOkolica1=Kolano lewe\r\n")});
    Db().Exec(QStringLiteral("UPDATE RuchOddzialowy SET DANE = :d WHERE POBYT = :p"),
              {QStringLiteral("[Inne.Rozpoznanie]\r\n.Zapalenie płuc\r\n[Inne.Zalecenia]\r\n"
                              ".Kontrola za tydzień\r\n[Rozpoznanie.Wypisowe]\r\n.Bez powikłań\r\n"),
               szpital});
    const int wizytaOddzialu =
        Select(QStringLiteral("SELECT WIZYTA FROM RuchOddzialowy WHERE POBYT = :p"), {szpital}).toInt();
    // The examinations: of the office visit (found by its stay, visit and unit) and of the ward stay.
    const struct {
        int klucz;
        int pobyt;
        int wizyta;
        int zaklad;
        const char* dane;
    } badania[] = {{7911, kPobytPrzychodni, 1, kGabinet, "[MEMDANE]\r\nWAGA=79\r\n"},
                   {7912, szpital, wizytaOddzialu, kOddzial, "[MEMDANE]\r\nWAGA=81,5\r\n"}};
    for (const auto& b : badania)
        Db().Exec(QStringLiteral("INSERT INTO Historia (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, TYP, RODZAJ, "
                                 "DATA, ZESTAW, DANE) VALUES (:k, :p, :b, :w, :z, 'B', 'B', :d, '7613', :t)"),
                  {b.klucz, kPacjent, b.pobyt, b.wizyta, b.zaklad, Chwila(2026, 1, 10),
                   QString::fromLatin1(b.dane)});
    Db().Exec(QStringLiteral("UPDATE Historia SET ZESTAW = '7613', DANE = :t WHERE KLUCZ = 7901"),
              {QStringLiteral("[MEMDANE]\r\nWAGA=77\r\n")});

    TfrmHistoriaPacjenta& w = Okno();
    const auto memo = [](QWidget* strona, const char* pole) {
        auto* m = strona->findChild<QPlainTextEdit*>(QStringLiteral("m") + QString::fromLatin1(pole));
        return m ? m->toPlainText().trimmed() : QStringLiteral("<brak>");
    };
    const auto edycja = [](QWidget* strona, const char* pole) {
        auto* e = strona->findChild<QLineEdit*>(QStringLiteral("e") + QString::fromLatin1(pole));
        return e ? e->text() : QStringLiteral("<brak>");
    };
    const auto waga = [](TKvnMemoEditObject* e) {
        const KvnField* f =
            e->KvnMemoRecordDataSet()->FieldByIdent(QStringLiteral("MEMDANE"), QStringLiteral("WAGA"));
        return f && !f->IsNull() ? f->AsFloat() : -1.0;
    };
    const auto strony = [](TKvnMemoEditObject* e) {
        QStringList wynik;
        for (int i = 0; i < e->PageControl()->count(); ++i)
            wynik << e->PageControl()->tabText(i);
        return wynik;
    };

    KvnDataSet* gabinety = w.dmRuchPrzychodni()->WykazRuchuPrzychodni();
    ASSERT_TRUE(gabinety->Locate(QStringLiteral("WIZYTA"), 1));
    w.KvnTestForm();
    EXPECT_EQ(memo(w.tsGabinety, "WywiadLekarski"), QStringLiteral("Ból głowy\nod tygodnia"));
    EXPECT_EQ(memo(w.tsGabinety, "Leczenie"), QStringLiteral("Paracetamol"));
    EXPECT_EQ(memo(w.tsGabinety, "Rozpoznanie"), QStringLiteral("Migrena"));
    EXPECT_TRUE(w.pcGabinet->isTabVisible(w.pcGabinet->indexOf(w.tsDlaKierujacego)));
    EXPECT_EQ(memo(w.tsDlaKierujacego, "LK_opis"), QStringLiteral("Konsultacja"));
    EXPECT_EQ(edycja(w.tsDlaKierujacego, "LK_skier_spec_gdzie"), QStringLiteral("Poradnia neurologiczna"));
    EXPECT_TRUE(strony(w.MemoEditBadanieGabinetu).endsWith(QStringLiteral("Badanie")));
    EXPECT_DOUBLE_EQ(waga(w.MemoEditBadanieGabinetu), 79);

    // The rehabilitation visit has no examination: its form is gone, its own record shows.
    ASSERT_TRUE(gabinety->Locate(QStringLiteral("WIZYTA"), 2));
    w.KvnTestForm();
    EXPECT_FALSE(strony(w.MemoEditBadanieGabinetu).contains(QStringLiteral("Badanie")));
    EXPECT_EQ(memo(w.tsRehabilitacja, "RehCelZabiegow"), QStringLiteral("Poprawa chodu"));
    EXPECT_EQ(edycja(w.tsRehabilitacja, "RehIlosc1"), QStringLiteral("10"));
    EXPECT_EQ(edycja(w.tsRehabilitacja, "RehOkolica1"), QStringLiteral("Kolano lewe"));
    EXPECT_EQ(memo(w.tsGabinety, "WywiadLekarski"), QString()) << "nothing of the previous visit stays";
    EXPECT_FALSE(w.pcGabinet->isTabVisible(w.pcGabinet->indexOf(w.tsDlaKierujacego)));

    // The ward stay: its information card, its complications and its examination.
    EXPECT_EQ(memo(w.tsOddzialy, "Rozpoznanie"), QStringLiteral("Zapalenie płuc"));
    EXPECT_EQ(memo(w.tsOddzialy, "Zalecenia"), QStringLiteral("Kontrola za tydzień"));
    EXPECT_EQ(memo(w.tsOddzialy, "RozpoznanieWypisowe"), QStringLiteral("Bez powikłań"));
    EXPECT_TRUE(strony(w.MemoEditBadanieOddzialu).endsWith(QStringLiteral("Badanie")));
    EXPECT_DOUBLE_EQ(waga(w.MemoEditBadanieOddzialu), 81.5);

    // The procedure entry's own form follows the procedure list.
    KvnDataSet* procedury = w.dmHistoria()->WykazHistorii();
    ASSERT_TRUE(procedury->Locate(QStringLiteral("KLUCZ"), 7901));
    EXPECT_TRUE(strony(w.MemoEditProcedura).endsWith(QStringLiteral("Badanie")));
    EXPECT_DOUBLE_EQ(waga(w.MemoEditProcedura), 77);
    ASSERT_TRUE(procedury->Locate(QStringLiteral("KLUCZ"), 7902));
    EXPECT_EQ(strony(w.MemoEditProcedura), QStringList{QStringLiteral("Dane ogólne")});
}
