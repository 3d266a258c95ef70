// The physician's drug orders window over the stay object of a ward workstation: orders following
// one another, their positions copied into the open order and the table of drugs by order.

#include "framework/dataset/KvnOpenDataField.h"
#include "framework/program/KvnInteraction.h"
#include "hospital/stay/tests/SzpitalTestBed.h"
#include "orders/data/dZlecenia.h"
#include "orders/windows/fZleceniaLekarskie.h"
#include "signing/gPodpisHistoriiChoroby.h"
#include "signing/rXML.h"
#include "stores/dProduktyMagazynu.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/forms/KvnModal.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableWidget>

namespace {

constexpr int kLekA = 7301;
constexpr int kLekB = 7302;

QDateTime Dzien(int d) {
    return QDateTime(QDate(2026, 3, d), QTime(0, 0));
}

class ZleceniaLekarskieTest : public SzpitalTest {
protected:
    static void SetUpTestSuite() {
        SzpitalTest::SetUpTestSuite();
        database->Exec(QStringLiteral("INSERT INTO Produkty (KLUCZ, NAZWA_HANDLOWA, OPIS_1, JM, DAWKA) "
                                      "VALUES (:k, :n, '', 'tabl', 1)"),
                       {kLekA, QStringLiteral("Paracetamol")});
        database->Exec(QStringLiteral("INSERT INTO Produkty (KLUCZ, NAZWA_HANDLOWA, OPIS_1, JM, DAWKA) "
                                      "VALUES (:k, :n, '', 'amp', 1)"),
                       {kLekB, QStringLiteral("Ketonal")});
        database->Exec(QStringLiteral(
            "INSERT INTO Produkty (KLUCZ, MATERIAL, NAZWA_HANDLOWA, OPIS_1, JM, JM_EWID, DAWKA) "
            "VALUES (7303, 7303, 'Pyralgin', 'amp. 2 ml', 'g', 'amp.', 1)"));
        database->Exec(
            QStringLiteral(
                "INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, ILOSC) VALUES (7303, :z, 7303, 4)"),
            {kOddzial});
    }

    void SetUp() override {
        SzpitalTest::SetUp();
        program->Params.ReadFromString(
            QStringLiteral("[PoraPodaniaLeku]\r\nR=Rano\r\nO=Rano i wieczorem\r\n"
                           "[GodzPodaniaLekow]\r\n8=8:00\r\n12=12:00\r\n18=18:00\r\n"),
            aplmOverWrite);
        for (const char* t :
             {"DELETE FROM Poz_zlec_lekow", "DELETE FROM Zlecenia", "DELETE FROM RuchOddzialowy",
              "DELETE FROM DaneRuchuSzpitalnego", "DELETE FROM NumeryRuchuSzpitalnego", "DELETE FROM Pobyty"})
            Db().Exec(QString::fromLatin1(t));
        program->UserId = QStringLiteral("LEKARZ1");
        Db().Exec(QStringLiteral("DELETE FROM Prawa_uzytkownikow WHERE OSOBA = 7"));
        Db().Exec(
            QStringLiteral("INSERT INTO Prawa_uzytkownikow (OSOBA, KTO, RODZAJ, ZAKLADKA, DOTYCZY, PRAWO, "
                           "WARTOSC) VALUES (7, 'O', 'F', 'ODDZIALY', :z, 'ZLECLEK', 'NEW')"),
            {kOddzial});
        obj->SetZaklad(kOddzial);
        obj->FieldByName(QStringLiteral("OddzialSzpitala"))->SetAsInteger(kOddzial);
        pobyt = NowyPobyt(Chwila(2026, 3, 1, 8));
        Otworz(pobyt);
        obj->SetZaklad(kOddzial);
        obj->FCanEditDaneOddzialu = true;
    }

    void TearDown() override {
        delete okno.data();
        SzpitalTest::TearDown();
    }

    TfrmZleceniaLekarskie& Okno() {
        if (!okno)
            OpenForm(okno, {.ParamObject = obj.get(),
                            .ZakladOrg = kOddzial,
                            .NazwaZakladuOrg = QStringLiteral("Oddział 701")});
        else
            okno->OtworzZlecenia();
        Stany();
        return *okno;
    }

    void Stany() {
        okno->KvnTestForm();
        okno->ActionList()->UpdateFormState(true, true);
    }

    // A stored drug order of the stay (another ward's with AZaklad).
    int Zlecenie(const QDateTime& od, const QDateTime& doDnia = {}, int zaklad = kOddzial) {
        const int klucz =
            Db().Select(QStringLiteral("SELECT GEN_ID(DAJ_ZLECENIE_GEN, 1) FROM RDB$DATABASE")).toInt();
        Db().Exec(
            QStringLiteral("INSERT INTO Zlecenia (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, ZLC_ZAKLAD, TYP, "
                           "RODZAJ, STAN, PILNOSC, DATA, WYK_DATA) VALUES (:k, :p, :o, 1, :z, :z2, 'F', 'S', "
                           ":s, 'R', :d, :w)"),
            {klucz, kPacjent, pobyt, zaklad, zaklad,
             doDnia.isValid() ? QStringLiteral("Z") : QStringLiteral("D"), od,
             doDnia.isValid() ? QVariant(doDnia) : QVariant()});
        return klucz;
    }

    void Pozycja(int zlecenie, int nr, int produkt, const QString& nazwa, const QDateTime& od) {
        Db().Exec(QStringLiteral(
                      "INSERT INTO Poz_zlec_lekow (KLUCZ, ZLECENIE, POZYCJA, POBYT, PRODUKT, NAZWAIOPIS, "
                      "ILOSC, JM, PORA_PODANIA, DROGA_PODANIA, DATA_OD) VALUES (GEN_ID(GET_UNIQUE_KEY_GEN, "
                      "1), :z, :n, :p, :pr, :na, 1, 'tabl', 'R', 'D', :d)"),
                  {zlecenie, nr, pobyt, produkt > 0 ? QVariant(produkt) : QVariant(), nazwa, od});
    }

    QVariant Wartosc(const QString& sql, const QVariantList& params = {}) { return Db().Select(sql, params); }

    // Saves the order being edited through the window's action; the error shown, if any.
    QString ZapiszZlecenie() {
        Stany();
        EXPECT_TRUE(okno->actNaglowekZapisz->isEnabled());
        try {
            okno->actNaglowekZapisz->Execute();
        } catch (const EKvnError& e) {
            return e.Message();
        }
        return {};
    }

    int pobyt = 0;
    QPointer<TfrmZleceniaLekarskie> okno;
    KvnClockScope zegar{Chwila(2026, 3, 10, 12)};
    KvnInteractionScope interakcja;
};

TEST(ZleceniaLekarskieTabela, DoseAndTimeTexts) {
    TKvnProgram program;
    program.Params.ReadFromString(
        QStringLiteral(
            "[PoraPodaniaLeku]\r\nO=Rano i wieczorem\r\n[GodzPodaniaLekow]\r\n8=8:00\r\n12=12:00\r\n"
            "18=18:00\r\n"),
        aplmOverWrite);
    const struct {
        int produkt;
        double ilosc;
        const char* pora;
        const char* godziny;
        const char* dawka;
        const char* podanie;
    } przypadki[] = {
        {0, 2, "O", "", "(---)", "Rano i wieczorem"},
        {1, 1.5, "O", "", "3 tabl", "Rano i wieczorem"},
        {1, 2, "", "8;12;18", "6 tabl", "8:00, 12:00, 18:00"},
        {1, 2, "", ";8;;12", "2 tabl", "8:00"},
        {1, 0.25, "3", "", "0,75 tabl", ""},
        {1, 1250, "P", "", "1 250 tabl", ""},
    };
    for (const auto& p : przypadki) {
        TKomorkaTabeli k;
        k.produkt = p.produkt;
        k.ilosc = p.ilosc;
        k.jm = QStringLiteral("tabl");
        k.pora_podania = QString::fromLatin1(p.pora);
        k.godz_podania = QString::fromLatin1(p.godziny);
        EXPECT_EQ(TfrmZleceniaLekarskie::OpisDawki(k), QString::fromUtf8(p.dawka))
            << p.pora << " " << p.godziny;
        EXPECT_EQ(TfrmZleceniaLekarskie::OpisPodania(k), QString::fromUtf8(p.podanie))
            << p.pora << " " << p.godziny;
    }
    const auto [pierwsza, druga] = TfrmZleceniaLekarskie::PodzialNazwy(
        QStringLiteral("Amoxicillinum cum acido clavulanico tabletki powlekane 875 mg"));
    EXPECT_EQ(pierwsza, QStringLiteral("Amoxicillinum cum acido clavulanico"));
    EXPECT_EQ(druga, QStringLiteral("tabletki powlekane 875 mg"));
}

// A new order closes the one before it: on the day before when it starts later, on that same day
// when both start on one day; one dated before it is refused and nothing is written.
TEST_F(ZleceniaLekarskieTest, NewOrderClosesThePreviousOne) {
    const int pierwsze = Zlecenie(Dzien(5));
    TfrmZleceniaLekarskie& o = Okno();
    ASSERT_TRUE(o.actNoweZlecenie->isEnabled());
    o.actNoweZlecenie->Execute();
    EXPECT_EQ(ZapiszZlecenie(), QString());
    EXPECT_EQ(
        Wartosc(QStringLiteral("SELECT STAN || ' ' || CAST(WYK_DATA AS DATE) FROM Zlecenia WHERE KLUCZ = :k"),
                {pierwsze})
            .toString(),
        QStringLiteral("Z 2026-03-09"));
    const int drugie = o.ZlecenieOtwarte();
    EXPECT_GT(drugie, pierwsze);
    EXPECT_EQ(o.ZlecenieOstatnie(), drugie);

    // The same day: the previous closes that day.
    Stany();
    o.actNoweZlecenie->Execute();
    EXPECT_EQ(ZapiszZlecenie(), QString());
    EXPECT_EQ(
        Wartosc(QStringLiteral("SELECT STAN || ' ' || CAST(WYK_DATA AS DATE) FROM Zlecenia WHERE KLUCZ = :k"),
                {drugie})
            .toString(),
        QStringLiteral("Z 2026-03-10"));

    // Earlier than the previous: refused, nothing written.
    Stany();
    o.actNoweZlecenie->Execute();
    o.dmZlecenia()->Zlecenia()->FieldByName(QStringLiteral("DATA")).SetAsDateTime(Dzien(8));
    EXPECT_EQ(ZapiszZlecenie(), QStringLiteral("Poprzednie zlecenie ma późniejszą datę"));
    o.actNaglowekAnuluj->Execute();
    EXPECT_EQ(Wartosc(QStringLiteral("SELECT COUNT(*) FROM Zlecenia WHERE Typ = 'F'")).toInt(), 3);
}

// Moving an order's start moves its positions with it; an end before the start is refused.
TEST_F(ZleceniaLekarskieTest, RedatingMovesThePositions) {
    const int zlecenie = Zlecenie(Dzien(10));
    Pozycja(zlecenie, 1, kLekA, QStringLiteral("Paracetamol"), Dzien(10));
    Pozycja(zlecenie, 2, kLekB, QStringLiteral("Ketonal"), Dzien(10));
    TfrmZleceniaLekarskie& o = Okno();
    KvnDataSet& z = *o.dmZlecenia()->Zlecenia();
    z.Edit();
    z.FieldByName(QStringLiteral("DATA")).SetAsDateTime(Dzien(12));
    z.FieldByName(QStringLiteral("WYK_DATA")).SetAsDateTime(Dzien(11));
    EXPECT_EQ(ZapiszZlecenie(), QStringLiteral("Data końca zlecenia wcześniejsza od początku"));
    z.FieldByName(QStringLiteral("WYK_DATA")).Clear();
    EXPECT_EQ(ZapiszZlecenie(), QString());
    EXPECT_EQ(
        Wartosc(QStringLiteral("SELECT COUNT(*) FROM Poz_zlec_lekow WHERE ZLECENIE = :z AND DATA_OD = :d"),
                {zlecenie, Dzien(12)})
            .toInt(),
        2);
}

// Copying from an older order: a product already in the open order is refused, a whole order
// brings only the missing ones (a position without a product is matched by its name).
TEST_F(ZleceniaLekarskieTest, CopyingIntoTheOpenOrder) {
    const int stare = Zlecenie(Dzien(5), Dzien(8));
    Pozycja(stare, 1, kLekA, QStringLiteral("Paracetamol"), Dzien(5));
    Pozycja(stare, 2, kLekB, QStringLiteral("Ketonal"), Dzien(5));
    Pozycja(stare, 3, 0, QStringLiteral("Okłady"), Dzien(5));
    const int otwarte = Zlecenie(Dzien(9));
    Pozycja(otwarte, 1, kLekA, QStringLiteral("Paracetamol"), Dzien(9));
    TfrmZleceniaLekarskie& o = Okno();
    ASSERT_EQ(o.ZlecenieOtwarte(), otwarte);
    // Paracetamol of the old order: row 1, column 1.
    o.SelectCell(1, 1);
    Stany();
    ASSERT_TRUE(o.actPrzepiszPozycje->isEnabled());
    EXPECT_THROW(
        {
            try {
                o.actPrzepiszPozycje->Execute();
            } catch (const EKvnError& e) {
                EXPECT_EQ(e.Message(), QStringLiteral("Produkt jest już w zleceniu"));
                throw;
            }
        },
        EKvnError);

    o.SelectCell(1, 0);
    Stany();
    ASSERT_TRUE(o.actPrzepiszZlecenie->isEnabled());
    o.actPrzepiszZlecenie->Execute();
    EXPECT_EQ(interakcja.Script().Messages().value(0), QStringLiteral("Pominięto część pozycji zlecenia"));
    EXPECT_EQ(
        Wartosc(QStringLiteral("SELECT LIST(NAZWAIOPIS, ',') FROM (SELECT NAZWAIOPIS FROM Poz_zlec_lekow "
                               "WHERE ZLECENIE = :z ORDER BY POZYCJA)"),
                {otwarte})
            .toString(),
        QStringLiteral("Paracetamol,Ketonal,Okłady"));
    // The table follows: three products, the open order's column holds all three.
    EXPECT_EQ(o.Wiersze(), 4);
    for (int wiersz = 1; wiersz <= 3; ++wiersz)
        EXPECT_NE(o.Komorka(2, wiersz), nullptr) << wiersz;
    EXPECT_EQ(o.TekstKomorki(2, 3, 0), QStringLiteral("(---)"));

    interakcja.Script().Clear();
    o.SelectCell(1, 0);
    Stany();
    o.actPrzepiszZlecenie->Execute();
    EXPECT_EQ(interakcja.Script().Messages().value(0),
              QStringLiteral("Nie przepisano żadnej pozycji zlecenia"));
}

// "Bieżący oddział" unticked lists every ward's orders of the stay, each in a column of its own.
TEST_F(ZleceniaLekarskieTest, EveryWardsOrdersWithoutTheCurrentWardTick) {
    const int swoje = Zlecenie(Dzien(3), Dzien(4));
    const int inne = Zlecenie(Dzien(5), {}, kOddzial2);
    Pozycja(swoje, 1, kLekA, QStringLiteral("Paracetamol"), Dzien(3));
    Pozycja(inne, 1, kLekB, QStringLiteral("Ketonal"), Dzien(5));
    TfrmZleceniaLekarskie& o = Okno();
    EXPECT_EQ(o.Kolumny(), 2);
    EXPECT_EQ(o.Wiersze(), 2);
    o.cbBiezacyOddzial->setChecked(false);
    EXPECT_EQ(o.Kolumny(), 3);
    EXPECT_EQ(o.Wiersze(), 3);
    EXPECT_EQ(o.TekstKomorki(0, 2, 0), QStringLiteral("Ketonal"));
    EXPECT_EQ(o.TekstKomorki(2, 2, 1), QStringLiteral("Rano"));
    EXPECT_EQ(o.ZlecenieOtwarte(), inne);
    EXPECT_EQ(o.Tabela->columnCount(), 3);
    EXPECT_EQ(o.Tabela->columnWidth(0), 250);
}

// At the nurse station the window only shows: no action that writes is enabled.
TEST_F(ZleceniaLekarskieTest, ReadOnlyAtTheNurseStation) {
    const int zlecenie = Zlecenie(Dzien(10));
    Pozycja(zlecenie, 1, kLekA, QStringLiteral("Paracetamol"), Dzien(10));
    obj->SetState(QStringLiteral("RIRIRIVOZEDU"));
    TfrmZleceniaLekarskie& o = Okno();
    ASSERT_EQ(o.ZlecenieOtwarte(), zlecenie);
    for (QAction* a :
         {static_cast<QAction*>(o.actNoweZlecenie), static_cast<QAction*>(o.actNaglowekUsun),
          static_cast<QAction*>(o.actZamknijZlecenie), static_cast<QAction*>(o.actNowaPozycja),
          static_cast<QAction*>(o.actUsunPozycje), static_cast<QAction*>(o.actUsunWszystko),
          static_cast<QAction*>(o.actPrzepiszPozycje), static_cast<QAction*>(o.actPrzepiszZlecenie)})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    obj->SetState(QStringLiteral("ODDZIAL"));
}

// A new position takes the product picked in the look-up: its units, its dose and its name with
// the description after a comma.
TEST_F(ZleceniaLekarskieTest, ThePickedProductFillsTheNewPosition) {
    const int zlecenie = Zlecenie(Dzien(10));
    TfrmZleceniaLekarskie& o = Okno();
    TdmProduktyMagazynu produkty;
    produkty.WykazProduktowOtworz(QStringLiteral("pyral"), kOddzial, true, 0, false);
    const KvnDataSet& wykaz = *produkty.WykazProduktow();
    ASSERT_EQ(wykaz.RecordCount(), 1);
    EXPECT_EQ(wykaz.FieldByName(QStringLiteral("STAN")).AsFloat(), 4.0);
    o.dmZlecenia()->Poz_zlec_lekowAppend();
    o.ProduktWybrany(wykaz);
    KvnDataSet& p = *o.dmZlecenia()->Poz_zlec_lekow();
    EXPECT_EQ(p.FieldByName(QStringLiteral("NAZWAIOPIS")).AsString(), QStringLiteral("Pyralgin, amp. 2 ml"));
    EXPECT_EQ(p.FieldByName(QStringLiteral("PRODUKT")).AsInteger(), 7303);
    EXPECT_EQ(p.FieldByName(QStringLiteral("JM_ZUZYCIA")).AsString().trimmed(), QStringLiteral("amp."));
    EXPECT_EQ(p.FieldByName(QStringLiteral("ZLECENIE")).AsInteger(), zlecenie);
    p.FieldByName(QStringLiteral("DROGA_PODANIA")).SetAsString(QStringLiteral("Z"));
    p.FieldByName(QStringLiteral("PORA_PODANIA")).SetAsString(QStringLiteral("O"));
    Stany();
    ASSERT_TRUE(o.actZapiszPozycje->isEnabled());
    o.actZapiszPozycje->Execute();
    EXPECT_EQ(o.TekstKomorki(1, 1, 0), QStringLiteral("2 g"));
    EXPECT_EQ(o.TekstKomorki(1, 1, 1), QStringLiteral("Rano i wieczorem"));
}

} // namespace

// The drug table's column headers are the orders' dates in the program's date format.
TEST_F(ZleceniaLekarskieTest, TheTableHeadsTheOrdersWithTheirDates) {
    program->Formats.ReadFromString(QStringLiteral("[Display]\r\nDateFormat=dd/mm/yyyy\r\n"), aplmOverWrite);
    const int stare = Zlecenie(Dzien(3), Dzien(4));
    const int otwarte = Zlecenie(Dzien(5));
    Pozycja(stare, 1, kLekA, QStringLiteral("Paracetamol"), Dzien(3));
    Pozycja(otwarte, 1, kLekB, QStringLiteral("Ketonal"), Dzien(5));
    TfrmZleceniaLekarskie& o = Okno();
    ASSERT_EQ(o.Kolumny(), 3);
    EXPECT_EQ(o.TekstKomorki(1, 0, 0), QStringLiteral("03.03.2026"));
    EXPECT_EQ(o.TekstKomorki(2, 0, 0), QStringLiteral("05.03.2026"));
}

// The open order is signed in the history dialog as the order's own data; a physician may sign,
// and the order shows itself signed afterwards.
TEST_F(ZleceniaLekarskieTest, TheOpenOrderIsSignedInTheHistoryDialog) {
    const int zlecenie = Zlecenie(Dzien(10));
    Pozycja(zlecenie, 1, kLekA, QStringLiteral("Paracetamol"), Dzien(10));
    const QString grupa = program->UserGroup;
    program->UserGroup = QStringLiteral("L");
    const auto przywroc = qScopeGuard([this, grupa] { program->UserGroup = grupa; });
    TfrmZleceniaLekarskie& o = Okno();
    ASSERT_EQ(o.ZlecenieOtwarte(), zlecenie);
    Stany();
    ASSERT_TRUE(o.actPodpis->isVisible());
    ASSERT_TRUE(o.actPodpis->isEnabled());
    EXPECT_FALSE(o.GetFormState(QStringLiteral("OTWARTEPODPISANE")));
    KvnInteractionScope interakcja;
    KvnModalScope modal;
    modal.Next([&](QWidget& okno) {
        auto& d = dynamic_cast<TdlgPodpisHistoriiChoroby&>(okno);
        EXPECT_EQ(d.ArgsAsString(1), QStringLiteral("Z"));
        EXPECT_EQ(d.ArgsAsString(2), QStringLiteral("L"));
        EXPECT_EQ(d.ArgsAsInteger(3), zlecenie);
        EXPECT_TRUE(d.ArgsAsBoolean(5)) << "a physician on the ward signs";
        EXPECT_TRUE(d.xmlBiezace->IsData());
        d.ActionList()->UpdateFormState(true, true);
        d.rbZwykly->setChecked(true);
        interakcja.Script().AnswerNext(true);
        d.acnPodpisz->trigger();
        return d.result() == QDialog::Accepted;
    });
    o.actPodpis->trigger();
    EXPECT_TRUE(modal.AllUsed()) << interakcja.Script().Messages().join(u'|').toStdString();
    Stany();
    EXPECT_TRUE(o.GetFormState(QStringLiteral("OTWARTEPODPISANE")));
    EXPECT_TRUE(o.dmZlecenia()->Zlecenia()->FieldByName(QStringLiteral("JestPodpis")).AsBoolean());
}
