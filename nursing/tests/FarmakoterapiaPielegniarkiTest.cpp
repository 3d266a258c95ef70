#include "accounting/oFinanse.h"
#include "framework/program/KvnInteraction.h"
#include "framework/session/dmDataBase.h"
#include "hospital/stay/tests/SzpitalTestBed.h"
#include "nursing/fFarmakoterapiaPielegniarki.h"
#include "orders/data/dZlecenia.h"
#include "pharmacy/dmDokumentyMagazynowe.h"
#include "platform/core/KvnError.h"
#include "registers/records/dmHistoria.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/forms/KvnModal.h"

#include <QPointer>
#include <QRegularExpression>

namespace {

constexpr int kKetonal = 7581;
constexpr int kPyralgin = 7582;
// Ketonal on two records of the ward, the earlier to expire first; Pyralgin on one.
constexpr int kWczesniej = 7591;
constexpr int kPozniej = 7592;
constexpr int kPyralginStan = 7593;
constexpr int kZlecenie = 7599;

struct TPozycjaWykazu {
    int produkt;
    const char* nazwa;
    double ilosc;
    double dawka;
    double iloscJMiary;
};

// The nurse's drug administration over the stay object of a nurse station with the right to edit
// the ward's visits, the clock at noon of 20 March 2026, the patient on the ward since the 18th.
class FarmakoterapiaPielegniarkiTest : public SzpitalTest {
protected:
    static void SetUpTestSuite() {
        SzpitalTest::SetUpTestSuite();
        for (const auto& [klucz, nazwa] : {std::pair{kKetonal, "Ketonal"}, std::pair{kPyralgin, "Pyralgin"}})
            database->Exec(QStringLiteral("INSERT INTO Produkty (KLUCZ, MATERIAL, NAZWA_HANDLOWA, DAWKA, JM) "
                                          "VALUES (:k, :m, :n, 1, 'mg')"),
                           {klucz, klucz, QString::fromLatin1(nazwa)});
    }

    void SetUp() override {
        SzpitalTest::SetUp();
        program->UserId = QStringLiteral("PIEL1");
        program->UserName = QStringLiteral("PIEL1");
        for (const char* t :
             {"DELETE FROM RuchOddzialowy", "DELETE FROM NumeryRuchuSzpitalnego",
              "DELETE FROM DaneRuchuSzpitalnego", "DELETE FROM Pobyty", "DELETE FROM Historia",
              "DELETE FROM PozycjaObrotu", "DELETE FROM ObrotyMagazynu", "DELETE FROM WMagazynie",
              "DELETE FROM Zasoby", "DELETE FROM Prawa_uzytkownikow WHERE OSOBA = 7"})
            Db().Exec(QString::fromLatin1(t));
        Db().Exec(
            QStringLiteral("INSERT INTO Prawa_uzytkownikow (OSOBA, KTO, RODZAJ, ZAKLADKA, DOTYCZY, PRAWO, "
                           "WARTOSC) VALUES (7, 'O', 'F', 'ODDZIALY', :z, 'WIZYTY', 'NEW')"),
            {kOddzial});
        const struct {
            int klucz;
            int produkt;
            double ilosc;
            const char* waznosc;
            const char* typ;
        } stany[] = {{kPozniej, kKetonal, 10, "2026-06-30", "B"},
                     {kWczesniej, kKetonal, 5, "2026-04-30", "A"},
                     {kPyralginStan, kPyralgin, 20, "2026-12-31", "A"}};
        for (const auto& s : stany)
            Db().Exec(QStringLiteral("INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, MATERIAL, ILOSC, CENA, "
                                     "DATA_WAZNOSCI, TYPWIZYTY, STATUS) VALUES (:k, :z, :p, :m, :i, 2, :d, "
                                     ":t, 'A')"),
                      {s.klucz, kOddzial, s.produkt, s.produkt, s.ilosc,
                       QDate::fromString(QString::fromLatin1(s.waznosc), Qt::ISODate),
                       QString::fromLatin1(s.typ)});
        const QString nazwa = QString::number(kOddzial);
        program->Variables.WriteAsInteger(QStringLiteral("Systemowe"), QStringLiteral("Rok.") + nazwa, 2026);
        program->Variables.WriteAsInteger(QStringLiteral("Systemowe"), QStringLiteral("Miesiac.") + nazwa, 3);
        obj->SetZaklad(kOddzial);
        obj->FieldByName(QStringLiteral("OddzialSzpitala"))->SetAsInteger(kOddzial);
        obj->FieldByName(QStringLiteral("NazwaOddzialuSzpitala"))->SetAsString(QStringLiteral("Ward"));
        pobyt = NowyPobyt(Chwila(2026, 3, 18));
        obj->ZamknijWszystko();
    }

    void TearDown() override {
        delete okno.data();
        SzpitalTest::TearDown();
    }

    // The window over the open stay with a new administration of now.
    TfrmFarmakoterapiaPielegniarki& Okno() {
        Otworz(pobyt);
        obj->FCanEditOddzial = true;
        OpenForm(okno, {.ParamObject = obj->objFinanse(),
                        .ZakladOrg = kOddzial,
                        .NazwaZakladuOrg = QStringLiteral("Ward")});
        okno->OtwarcieDlaPacjenta();
        okno->ActionList()->UpdateFormState(true, true);
        okno->actOMNowy->Execute();
        return *okno;
    }

    // The picking list of the physician's order, every position ticked.
    void Wykaz(std::initializer_list<TPozycjaWykazu> pozycje) {
        KvnDataSet& w = *okno->dmZleceniaLekow()->WykazPoz_zlec_lekow();
        if (!w.Active())
            w.CreateDataSet();
        int numer = 0;
        for (const TPozycjaWykazu& p : pozycje) {
            w.Append();
            w.FieldByName(QStringLiteral("ZLECENIE")).SetAsInteger(kZlecenie);
            w.FieldByName(QStringLiteral("POZYCJA")).SetAsInteger(++numer);
            w.FieldByName(QStringLiteral("PRODUKT")).SetAsInteger(p.produkt);
            w.FieldByName(QStringLiteral("NAZWAIOPIS")).SetAsString(QString::fromLatin1(p.nazwa));
            w.FieldByName(QStringLiteral("ILOSC")).SetAsFloat(p.ilosc);
            w.FieldByName(QStringLiteral("Dawka")).SetAsFloat(p.dawka);
            w.FieldByName(QStringLiteral("ILOSC_J_MIARY")).SetAsFloat(p.iloscJMiary);
            w.FieldByName(QStringLiteral("Wybrane")).SetAsBoolean(true);
            w.Post();
        }
    }

    // The lines written, as record:quantity:doses in the order of writing.
    QString Linie() {
        return Db()
            .Select(
                QStringLiteral("SELECT LIST(WMAGAZYNIE || ':' || CAST(ILOSC AS NUMERIC(9,2)) || ':' || "
                               "CAST(ILOSC_DAWEK AS NUMERIC(9,2)), ' ') FROM (SELECT * FROM PozycjaObrotu "
                               "ORDER BY KLUCZ)"))
            .toString();
    }
    QString Wpis() {
        return Db()
            .Select(QStringLiteral("SELECT COALESCE(ZLECENIE, 0) || '/' || CAST(KOSZT AS NUMERIC(9,2)) FROM "
                                   "Historia WHERE RODZAJ = 'L'"))
            .toString();
    }
    int Dokumenty() { return Db().Count(QStringLiteral("SELECT COUNT(*) FROM ObrotyMagazynu")); }

    int pobyt = 0;
    QPointer<TfrmFarmakoterapiaPielegniarki> okno;
    KvnClockScope zegar{Chwila(2026, 3, 20, 12)};
    KvnInteractionScope interakcja;
};

struct TBooking {
    const char* what;
    TPozycjaWykazu pozycja;
    const char* typWizyty;
    const char* linie;
    const char* wpis;
    int dokumenty;
    bool brak;
};

class BookingTest : public FarmakoterapiaPielegniarkiTest, public ::testing::WithParamInterface<TBooking> {};

TEST_P(BookingTest, TicksOfTheOrderAreBookedFromTheWardStock) {
    const TBooking& c = GetParam();
    TfrmFarmakoterapiaPielegniarki& o = Okno();
    Wykaz({c.pozycja});
    o.ZapisZlecenia(QString::fromLatin1(c.typWizyty));
    EXPECT_EQ(Linie(), QString::fromLatin1(c.linie));
    EXPECT_EQ(Wpis(), QString::fromLatin1(c.wpis).replace(QStringLiteral("%1"), QString::number(kZlecenie)));
    EXPECT_EQ(Dokumenty(), c.dokumenty);
    const QString uwagi =
        Db().Select(QStringLiteral("SELECT COALESCE(UWAGI, '') FROM Historia WHERE RODZAJ = 'L'")).toString();
    if (c.brak) {
        EXPECT_EQ(uwagi, QStringLiteral("Na stanie brakuje leków :\n\rKetonal"));
        EXPECT_EQ(interakcja.Script().Messages(),
                  QStringList{QStringLiteral("Na stanie brakuje leków :\n\r\n\rKetonal")});
    } else {
        EXPECT_EQ(uwagi, QString());
        EXPECT_EQ(interakcja.Script().Messages(), QStringList());
    }
    // Nothing stays held after the run.
    EXPECT_EQ(
        Db().Count(QStringLiteral("SELECT COUNT(*) FROM Zasoby WHERE ZASOB STARTING WITH 'WMAGAZYNIE'")), 0);
}

// Ketonal: 5 units expiring in April (7591, visit type A), 10 in June (7592, type B); price 2.
INSTANTIATE_TEST_SUITE_P(
    Orders, BookingTest,
    ::testing::Values(
        TBooking{"stock equal to the need",
                 {kKetonal, "Ketonal", 15, 1, 1},
                 "",
                 "7591:5.00:5.00 7592:10.00:10.00",
                 "%1/30.00",
                 1,
                 false},
        TBooking{"the earlier expiry whole, then the next",
                 {kKetonal, "Ketonal", 7, 1, 1},
                 "",
                 "7591:5.00:5.00 7592:2.00:2.00",
                 "%1/14.00",
                 1,
                 false},
        TBooking{"doses in order units",
                 {kKetonal, "Ketonal", 6, 4, 2},
                 "",
                 "7591:3.00:1.50",
                 "%1/6.00",
                 1,
                 false},
        TBooking{"dose 0", {kKetonal, "Ketonal", 2, 0, 1}, "", "", "%1/0.00", 1, false},
        TBooking{
            "no order units per stock unit", {kKetonal, "Ketonal", 2, 1, 0}, "", "", "%1/0.00", 1, false},
        TBooking{"short of stock", {kKetonal, "Ketonal", 16, 1, 1}, "", "", "0/0.00", 0, true},
        TBooking{"the visit type's stock only",
                 {kKetonal, "Ketonal", 7, 1, 1},
                 "B",
                 "7592:7.00:7.00",
                 "%1/14.00",
                 1,
                 false},
        TBooking{
            "short of the visit type's stock", {kKetonal, "Ketonal", 6, 1, 1}, "A", "", "0/0.00", 0, true}),
    [](const auto& info) {
        QString n = QString::fromLatin1(info.param.what);
        n.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")));
        return n.toStdString();
    });

TEST_F(FarmakoterapiaPielegniarkiTest, AHeldStockRecordEndsTheRunAndWhatWasBookedIsInTheEntry) {
    TfrmFarmakoterapiaPielegniarki& o = Okno();
    Wykaz({{kPyralgin, "Pyralgin", 3, 1, 1}, {kKetonal, "Ketonal", 2, 1, 1}});
    TdmDataBase inna;
    ASSERT_TRUE(LoginSysdba(inna, *database).ok);
    ASSERT_TRUE(inna.ResourceAssign(inna.UserKey(), inna.ConnectionId(),
                                    QStringLiteral("WMAGAZYNIE.%1*=1").arg(kWczesniej), false, false, {}, 0,
                                    {}));
    try {
        o.ZapisZlecenia({});
        ADD_FAILURE() << "booked a held record";
    } catch (const EKvnError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QStringLiteral("Dane zajęte, proszę spróbować ponownie za chwilę"));
    }
    // The Pyralgin went out of the stock and its cost and the order are in the saved entry.
    EXPECT_EQ(Linie(), QStringLiteral("7593:3.00:3.00"));
    EXPECT_EQ(Wpis(), QStringLiteral("%1/6.00").arg(kZlecenie));
    EXPECT_EQ(
        Db().Select(QStringLiteral("SELECT ILOSC FROM WMagazynie WHERE KLUCZ = :k"), {kWczesniej}).toDouble(),
        5);
    // A cancel of what is left in the window loses none of it.
    o.actOMAnuluj->Execute();
    EXPECT_EQ(Wpis(), QStringLiteral("%1/6.00").arg(kZlecenie));
    inna.ResourceRelease(inna.UserKey(), inna.ConnectionId(),
                         QStringLiteral("WMAGAZYNIE.%1*=1").arg(kWczesniej), false, {}, 0);
}

} // namespace
