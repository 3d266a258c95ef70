#include "clinic/dmSwiadczeniaPacjenta.h"
#include "clinic/sSwiadczenia.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnInteraction.h"
#include "hospital/stay/tests/SzpitalTestBed.h"
#include "nfz/fSwiadczeniaOddzialu.h"
#include "nfz/perdiem/gRozliczanieOsobodni.h"
#include "nfz/tests/OknoSwiadczenOddzialu.h"
#include "platform/core/KvnDateTime.h"
#include "platform/core/KvnError.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnCheckBox.h"
#include "ui/forms/KvnModal.h"

#include <QComboBox>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSpinBox>
#include <gtest/gtest.h>

// The per-diem settlement of a month of a ward stay: the periods the month is cut into (stay,
// passes, services already registered, the long-stay boundary), filling them with the unit's
// per-diem services or one chosen by hand, and saving them as services of the stay.

namespace {

// The per-diem services of the ward's contract: role, symbol, points per day.
constexpr int kDzien = 9401;      // "1" a day in hospital
constexpr int kPrzepustka = 9402; // "2" a day on a pass
constexpr int kDlugi = 9403;      // "3" a day in hospital from the 181st day on
constexpr int kZwykle = 9404;     // not per diem ("OP")
constexpr int kProdukt = 9410;
constexpr int kUmowa = 9411;

QDate D(int y, int m, int d) {
    return QDate(y, m, d);
}

struct TOkres {
    QDate od, doDnia;
    int dni;
    int poprzednie;
    int status;
    QString opis;
    QString blad;
    bool operator==(const TOkres&) const = default;
};

std::ostream& operator<<(std::ostream& os, const TOkres& o) {
    return os << o.od.toString(Qt::ISODate).toStdString() << ".."
              << o.doDnia.toString(Qt::ISODate).toStdString() << " " << o.dni << "/" << o.poprzednie << " s"
              << o.status << " " << o.opis.toStdString() << " " << o.blad.toStdString();
}

class RozliczanieOsobodniTest : public SzpitalTest {
protected:
    static void SetUpTestSuite() {
        SzpitalTest::SetUpTestSuite();
        SessionDatabase& d = *database;
        d.Exec(QStringLiteral("UPDATE Zaklady SET SYMBOL = 'OW01' WHERE KLUCZ = :z"), {kOddzial});
        const struct {
            int klucz;
            const char* symbol;
            const char* rola;
            const char* schemat;
            double punkty;
        } uslugi[] = {{kDzien, "5.52.01.0000001", "1", "OB", 10.5},
                      {kPrzepustka, "5.52.01.0000002", "2", "OB", 2},
                      {kDlugi, "5.52.01.0000003", "3", "OB", 7},
                      {kZwykle, "5.52.01.0000004", "", "OP", 100}};
        for (int rok : {2025, 2026})
            d.Exec(QStringLiteral(
                       "INSERT INTO Produkty_kontraktu (KLUCZ, ROK, KOD_PROD, NAZWA_PROD, AKTYWNE, "
                       "KOD_ZAKLADU) VALUES (:k, :r, '03.4000.030.02', 'Choroby wewnętrzne', 'T', 'OW01')"),
                   {kProdukt + rok - 2025, rok});
        for (const auto& u : uslugi) {
            d.Exec(QStringLiteral(
                       "INSERT INTO Swiadczenia (KLUCZ, SYMBOL, NAZWA, AKTYWNE, SCHEM_KROTN, ROZL_OSOBODNI) "
                       "VALUES (:k, :s, :n, 'T', :sch, :r)"),
                   {u.klucz, QString::fromLatin1(u.symbol), QStringLiteral("Osobodzień %1").arg(u.klucz),
                    QString::fromLatin1(u.schemat), QString::fromLatin1(u.rola)});
            d.Exec(QStringLiteral("INSERT INTO Swiadczenia_zakladu (ZAKLAD, SWIADCZENIE) VALUES (:z, :s)"),
                   {kOddzial, u.klucz});
            for (int rok : {2025, 2026}) {
                d.Exec(
                    QStringLiteral("INSERT INTO Swiadczenia_produktu (SWIADCZENIE, PRODUKT) VALUES (:s, :p)"),
                    {u.klucz, kProdukt + rok - 2025});
                d.Exec(QStringLiteral("INSERT INTO Punkty_swiadczen (SWIADCZENIE, ROK, ID_PAKIETU, DATA_OD, "
                                      "STATUS_AKT, PUNKTY) VALUES (:s, :r, 1, :od, 'A', :p)"),
                       {u.klucz, rok, QDateTime(D(rok, 1, 1), QTime()), u.punkty});
            }
        }
        int klucz = 9420;
        for (int rok : {2025, 2026})
            for (int m = 1; m <= 12; ++m) {
                ++klucz;
                d.Exec(QStringLiteral(
                           "INSERT INTO Produkty_umowy (KLUCZ, UMOWA, ANEKS, PRODUKT, MIESIAC, WYROZNIK, "
                           "ID_PAKIETU) VALUES (:k, :u, 0, :p, :m, 1, 1)"),
                       {klucz, kUmowa, kProdukt + rok - 2025, m});
                d.Exec(QStringLiteral("INSERT INTO Komorki_produktu (PRODUKT_UMOWY, ZAKLAD) VALUES (:k, :z)"),
                       {klucz, kOddzial});
            }
    }

    void SetUp() override {
        SzpitalTest::SetUp();
        if (HasFatalFailure())
            return;
        PrawoDoOddzialu();
        // Without the long-stay service unless a test gives it.
        Db().Exec(QStringLiteral("UPDATE Swiadczenia SET AKTYWNE = 'N' WHERE KLUCZ = :k"), {kDlugi});
    }

    void TearDown() override {
        if (obj)
            obj->AnulujRuchSzpitalny();
        SzpitalTest::TearDown();
    }

    int Klucz() { return ++m_klucze; }

    int Stay(const QDate& przyjecie) {
        pobyt = OtwartyPobytNaOddziale(QDateTime(przyjecie, QTime(9, 0)));
        wizyta = Liczba(Ruch(), "WIZYTA");
        return pobyt;
    }

    void Pass(const QDateTime& od, const QDateTime& doDnia = {}) {
        Db().Exec(
            QStringLiteral("INSERT INTO PrzepustkiOddzialu (KLUCZ, POBYT, ZAKLAD, WIZYTA, DATA_OD, DATA_DO) "
                           "VALUES (:k, :p, :z, :w, :od, :do)"),
            {Klucz(), pobyt, kOddzial, wizyta, od, doDnia.isValid() ? QVariant(doDnia) : QVariant()});
    }

    // A per-diem service already registered for the stay.
    void Registered(const QDate& od, const QDate& doDnia, double ilosc, double punkty = 2) {
        Db().Exec(QStringLiteral("INSERT INTO Swiadczenia_pacjenta (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, "
                                 "SWIADCZENIE, ILOSC, ILOSC_ROZL, PUNKTY, DATA_OD, DATA_DO, DOKASY) "
                                 "VALUES (:k, :p, :b, :z, :w, :s, :i, :ir, :pk, :od, :do, 'T')"),
                  {Klucz(), kPacjent, pobyt, kOddzial, wizyta, kPrzepustka, ilosc, ilosc, punkty,
                   QDateTime(od, QTime()), QDateTime(doDnia, QTime())});
    }

    // Runs the dialog as the ward window does; the step works it and answers how it closes.
    bool Run(const std::function<bool(TdlgRozliczanieOsobodni&)>& krok) {
        modal.Next([krok](QWidget& w) { return krok(dynamic_cast<TdlgRozliczanieOsobodni&>(w)); });
        return WykonajRozliczanieOsobodni(obj.get());
    }

    static void Month(TdlgRozliczanieOsobodni& d, int rok, int miesiac) {
        d.Rok()->setValue(rok);
        d.Miesiac()->setCurrentIndex(miesiac - 1);
        d.OdczytajOkresy();
    }

    static std::vector<TOkres> Periods(TdlgRozliczanieOsobodni& d) {
        std::vector<TOkres> wynik;
        KvnDataSet& o = *d.Okresy();
        for (o.First(); !o.Eof(); o.Next())
            wynik.push_back({Data(o, "Poczatek").date(), Data(o, "Koniec").date(), Liczba(o, "Dni"),
                             Liczba(o, "DniPoprzednie"), Liczba(o, "Status"), Tekst(o, "OpisStatusu"),
                             Tekst(o, "Blad")});
        o.First();
        return wynik;
    }

    std::vector<QVariantList> Rows(const QString& sql, const QVariantList& params, int kolumny) {
        FbStatement st(Db().Connection(), sql);
        for (qsizetype i = 0; i < params.size(); ++i)
            st.SetParam(int(i), params.at(i));
        st.Execute();
        std::vector<QVariantList> wynik;
        while (st.Fetch()) {
            QVariantList w;
            for (int i = 0; i < kolumny; ++i)
                w << st.Value(i);
            wynik.push_back(w);
        }
        st.Close();
        return wynik;
    }

    int Services(int swiadczenie) {
        return Db()
            .Select(QStringLiteral("SELECT COUNT(*) FROM Swiadczenia_pacjenta WHERE POBYT = :p AND "
                                   "SWIADCZENIE = :s"),
                    {pobyt, swiadczenie})
            .toInt();
    }

    KvnInteractionScope interakcja;
    KvnClockScope zegar{QDateTime(QDate(2026, 4, 15), QTime(10, 0))};
    KvnModalScope modal;
    int pobyt = 0;
    int wizyta = 0;
    static inline int m_klucze = 94000;
};

const QString kSzpital = QStringLiteral("Pobyt w szpitalu");
const QString kDlugiSzpital = QStringLiteral("Pobyt w szpitalu > 181 dni");
const QString kZakonczona = QStringLiteral("Przepustka zakończona");
const QString kTrwa = QStringLiteral("W czasie przepustki");

TEST_F(RozliczanieOsobodniTest, TheMonthIsCutIntoStayPassAndServicePeriods) {
    struct TPrzypadek {
        const char* opis;
        QDate przyjecie;
        std::function<void()> dane;
        int rok, miesiac;
        std::vector<TOkres> okresy;
        QStringList komunikaty;
    };
    const auto chwila = [](int m, int d, int h) { return QDateTime(QDate(2026, m, d), QTime(h, 0)); };
    const TPrzypadek przypadki[] = {
        {"admitted 10 March, March",
         D(2026, 3, 10),
         {},
         2026,
         3,
         {{D(2026, 3, 10), D(2026, 3, 31), 21, 1, 0, kSzpital, {}}},
         {}},
        {"the same stay, April from the last day of March",
         D(2026, 3, 10),
         {},
         2026,
         4,
         {{D(2026, 3, 31), D(2026, 4, 30), 30, 22, 0, kSzpital, {}}},
         {}},
        {"admitted 10 January, July cut on 9 July",
         D(2025, 1, 10),
         {},
         2025,
         7,
         {{D(2025, 6, 30), D(2025, 7, 9), 9, 172, 0, kSzpital, {}},
          {D(2025, 7, 9), D(2025, 7, 31), 22, 181, 0, kDlugiSzpital, {}}},
         {}},
        {"admitted 1 January, June ends on the boundary",
         D(2025, 1, 1),
         {},
         2025,
         6,
         {{D(2025, 5, 31), D(2025, 6, 30), 30, 151, 0, kSzpital, {}}},
         {}},
        {"a one-day pass ends the next day",
         D(2026, 3, 1),
         [this, chwila] { Pass(chwila(3, 10, 8), chwila(3, 10, 18)); },
         2026,
         3,
         {{D(2026, 3, 1), D(2026, 3, 10), 9, 1, 0, kSzpital, {}},
          {D(2026, 3, 10), D(2026, 3, 11), 1, 10, 1, kZakonczona, {}},
          {D(2026, 3, 11), D(2026, 3, 31), 20, 11, 0, kSzpital, {}}},
         {}},
        {"a running pass runs to the end of the month",
         D(2026, 3, 1),
         [this, chwila] { Pass(chwila(3, 20, 8)); },
         2026,
         3,
         {{D(2026, 3, 1), D(2026, 3, 20), 19, 1, 0, kSzpital, {}},
          {D(2026, 3, 20), D(2026, 3, 31), 11, 20, 1, kTrwa, {}}},
         {}},
        {"a service over the first part of a pass leaves the rest from its last day",
         D(2026, 3, 1),
         [this, chwila] {
             Pass(chwila(3, 10, 8), chwila(3, 20, 18));
             Registered(D(2026, 3, 10), D(2026, 3, 15), 5);
         },
         2026,
         3,
         {{D(2026, 3, 1), D(2026, 3, 10), 9, 1, 0, kSzpital, {}},
          {D(2026, 3, 10), D(2026, 3, 15), 5, 10, 2, kZakonczona, {}},
          {D(2026, 3, 15), D(2026, 3, 20), 5, 15, 1, kZakonczona, {}},
          {D(2026, 3, 20), D(2026, 3, 31), 11, 20, 0, kSzpital, {}}},
         {}},
        {"a service partly over a pass marks both",
         D(2026, 3, 1),
         [this, chwila] {
             Pass(chwila(3, 10, 8), chwila(3, 20, 18));
             Registered(D(2026, 3, 5), D(2026, 3, 12), 7);
         },
         2026,
         3,
         {{D(2026, 3, 1), D(2026, 3, 5), 4, 1, 0, kSzpital, {}},
          {D(2026, 3, 5), D(2026, 3, 12), 7, 5, 3, kSzpital, QStringLiteral("?")},
          {D(2026, 3, 10), D(2026, 3, 20), 10, 10, 1, kZakonczona, QStringLiteral("?")},
          {D(2026, 3, 20), D(2026, 3, 31), 11, 20, 0, kSzpital, {}}},
         {QStringLiteral("UWAGA\n\rOkresy świadczeń nie pokrywają się\n\rz okresami pobytów / przepustek")}},
    };
    for (const TPrzypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        Stay(p.przyjecie);
        if (p.dane)
            p.dane();
        interakcja.Script().Clear();
        std::vector<TOkres> okresy;
        QStringList komunikaty;
        Run([&](TdlgRozliczanieOsobodni& d) {
            interakcja.Script().Clear();
            Month(d, p.rok, p.miesiac);
            okresy = Periods(d);
            komunikaty = interakcja.Script().Messages();
            return false;
        });
        EXPECT_EQ(okresy, p.okresy);
        EXPECT_EQ(komunikaty, p.komunikaty);
        obj->AnulujRuchSzpitalny();
    }
}

TEST_F(RozliczanieOsobodniTest, AMonthOutsideTheStayIsRefusedAndTheDialogStillOpens) {
    Stay(D(2026, 3, 10));
    // Opened on the previous month, March; February lies before the admission.
    Run([&](TdlgRozliczanieOsobodni& d) {
        EXPECT_EQ(d.Miesiac()->currentIndex() + 1, 3);
        EXPECT_EQ(d.Okresy()->RecordCount(), 1);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Rozliczanie osobodni - Łukasik Jan"));
        d.Miesiac()->setCurrentIndex(1);
        EXPECT_EQ(d.Okresy()->RecordCount(), 0);
        EXPECT_FALSE(d.acnWypelnij->isEnabled());
        EXPECT_FALSE(d.acnZapisz->isEnabled());
        return false;
    });
    const QStringList poza{QStringLiteral("Okres rozliczenia nie pokrywa się z czasem pobytu")};
    EXPECT_EQ(interakcja.Script().Messages(), poza);
    // Opened in March, on February: the message, and the dialog opens all the same.
    interakcja.Script().Clear();
    zegar.Clock().SetNow(QDateTime(QDate(2026, 3, 20), QTime(10, 0)));
    bool otwarto = false;
    Run([&](TdlgRozliczanieOsobodni& d) {
        otwarto = true;
        EXPECT_EQ(d.Okresy()->RecordCount(), 0);
        return false;
    });
    EXPECT_TRUE(otwarto);
    EXPECT_EQ(interakcja.Script().Messages(), poza);
}

TEST_F(RozliczanieOsobodniTest, FillingTakesTheServiceOfEachPeriodsRole) {
    struct TPrzypadek {
        const char* opis;
        bool dlugie;
        std::vector<int> uslugi;
    };
    // Admitted 10 January 2025 with a pass over 1-3 July: July has a pass, a stay part before
    // the boundary and a long-stay part after it.
    const TPrzypadek przypadki[] = {
        {"without a long-stay service", false, {kPrzepustka, kDzien, kDzien}},
        {"with a long-stay service", true, {kPrzepustka, kDzien, kDlugi}},
    };
    for (const TPrzypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        Db().Exec(QStringLiteral("UPDATE Swiadczenia SET AKTYWNE = :a WHERE KLUCZ = :k"),
                  {p.dlugie ? QStringLiteral("T") : QStringLiteral("N"), kDlugi});
        Stay(D(2025, 1, 10));
        Pass(QDateTime(D(2025, 6, 30), QTime(8, 0)), QDateTime(D(2025, 7, 3), QTime(18, 0)));
        std::vector<int> uslugi;
        double doRozliczenia = 0;
        Run([&](TdlgRozliczanieOsobodni& d) {
            Month(d, 2025, 7);
            interakcja.Script().AnswerNext(true);
            d.acnWypelnij->Execute();
            KvnDataSet& o = *d.Okresy();
            for (o.First(); !o.Eof(); o.Next()) {
                EXPECT_TRUE(o.FieldByName(QStringLiteral("DoZapisu")).AsBoolean());
                uslugi.push_back(Liczba(o, "Swiadczenie"));
            }
            doRozliczenia = d.DoRozliczenia();
            EXPECT_EQ(d.PunktyDoRozliczenia()->text(), QString::number(doRozliczenia));
            return false;
        });
        EXPECT_EQ(uslugi, p.uslugi);
        // 3 days on a pass at 2, 6 days at 10.5 and 22 days at 10.5 or 7.
        EXPECT_DOUBLE_EQ(doRozliczenia, 3 * 2 + 6 * 10.5 + 22 * (p.dlugie ? 7 : 10.5));
        EXPECT_TRUE(interakcja.Script().Messages().isEmpty())
            << interakcja.Script().Messages().join(u'|').toStdString();
        obj->AnulujRuchSzpitalny();
    }
}

TEST_F(RozliczanieOsobodniTest, FillingReportsWhatItCouldNotFill) {
    Stay(D(2026, 3, 1));
    Pass(QDateTime(D(2026, 3, 10), QTime(8, 0)), QDateTime(D(2026, 3, 12), QTime(8, 0)));
    struct TPrzypadek {
        const char* opis;
        int bezUslugi;
        QStringList komunikaty;
    };
    const TPrzypadek przypadki[] = {
        {"no day-in-hospital service", kDzien, {QStringLiteral("Brak rozszerzonego opisu świadczeń")}},
        {"no pass service", kPrzepustka, {QStringLiteral("Dla części pozycji nie pobrano świadczenia")}},
    };
    for (const TPrzypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        Db().Exec(QStringLiteral("UPDATE Swiadczenia SET AKTYWNE = 'N' WHERE KLUCZ = :k"), {p.bezUslugi});
        interakcja.Script().Clear();
        Run([&](TdlgRozliczanieOsobodni& d) {
            Month(d, 2026, 3);
            interakcja.Script().AnswerNext(true);
            try {
                d.acnWypelnij->Execute();
            } catch (const EKvnError& e) {
                ShowMsg(QString::fromUtf8(e.what()));
            }
            return false;
        });
        EXPECT_EQ(interakcja.Script().Messages(), p.komunikaty);
        Db().Exec(QStringLiteral("UPDATE Swiadczenia SET AKTYWNE = 'T' WHERE KLUCZ = :k"), {p.bezUslugi});
    }
}

TEST_F(RozliczanieOsobodniTest, AManualChoiceTakesOnlyAPerDiemServiceAndCancellingClearsTheBox) {
    Stay(D(2026, 3, 10));
    Run([&](TdlgRozliczanieOsobodni& d) {
        Month(d, 2026, 3);
        TVarRecsArray argumenty;
        TWybraneSwiadczenie wybor;
        bool wybierz = false;
        d.WybierzSwiadczenie = [&](const TVarRecsArray& args, TWybraneSwiadczenie& w) {
            argumenty = args;
            w = wybor;
            return wybierz;
        };
        // Cancelled: the box is cleared again, the totals stay.
        d.DoZapisu()->setChecked(true);
        d.DoZapisuClick(true);
        EXPECT_FALSE(d.DoZapisu()->isChecked());
        EXPECT_EQ(d.DoRozliczenia(), 0);
        EXPECT_EQ(argumenty.size(), 7u);
        if (argumenty.size() < 7)
            return false;
        EXPECT_EQ(argumenty[0].Char, QChar(u'O'));
        EXPECT_EQ(argumenty[1].Integer, kOddzial);
        EXPECT_EQ(argumenty[3].Integer, qint64(KvnDays::FromDate(D(2026, 3, 31))));
        EXPECT_EQ(argumenty[4].String, QString());
        EXPECT_FALSE(argumenty[5].Boolean);
        EXPECT_EQ(argumenty[6].String, kSzpital);
        // Not a per-diem service.
        wybierz = true;
        wybor = {kZwykle, {}, QStringLiteral("Porada"), QStringLiteral("OP"), 100, kProdukt + 1, kUmowa, 1};
        d.DoZapisuClick(true);
        EXPECT_EQ(interakcja.Script().Messages(),
                  QStringList{QStringLiteral("Wybrane świadczenie nie dotyczy osobodni")});
        EXPECT_FALSE(d.DoZapisu()->isChecked());
        EXPECT_EQ(d.DoRozliczenia(), 0);
        // A per-diem one, then dropped.
        wybor = {kDzien, {}, QStringLiteral("Osobodzień"), QStringLiteral("OB"), 10.5, kProdukt + 1,
                 kUmowa, 1};
        d.DoZapisuClick(true);
        EXPECT_TRUE(d.DoZapisu()->isChecked());
        EXPECT_DOUBLE_EQ(d.DoRozliczenia(), 21 * 10.5);
        EXPECT_EQ(Liczba(*d.Okresy(), "DniSwiadczenia"), 21);
        d.DoZapisuClick(false);
        EXPECT_EQ(d.DoRozliczenia(), 0);
        EXPECT_TRUE(d.Okresy()->FieldByName(QStringLiteral("Swiadczenie")).IsNull());
        return false;
    });
}

TEST_F(RozliczanieOsobodniTest, SavingRegistersOneServicePerPlannedPeriodAndNotifies) {
    Stay(D(2026, 3, 1));
    Pass(QDateTime(D(2026, 3, 10), QTime(8, 0)), QDateTime(D(2026, 3, 12), QTime(8, 0)));
    int powiadomienia = 0;
    obj->RejestrujPowiadamianie(this, [&powiadomienia](const void*) { ++powiadomienia; });
    auto wyrejestruj = qScopeGuard([this] { obj->WyrejestrujPowiadamianie(this); });
    // Filled and saved: the dialog closes with OK.
    const bool zapisano = Run([&](TdlgRozliczanieOsobodni& d) {
        Month(d, 2026, 3);
        interakcja.Script().AnswerNext(true);
        d.acnWypelnij->Execute();
        interakcja.Script().AnswerNext(true);
        d.acnZapisz->Execute();
        return d.result() == QDialog::Accepted;
    });
    EXPECT_TRUE(zapisano);
    EXPECT_EQ(powiadomienia, 1);
    const auto wiersze =
        Rows(QStringLiteral("SELECT SWIADCZENIE, DATA_OD, DATA_DO, ILOSC, PRODUKT, UMOWA_NFZ, PUNKTY "
                            "FROM Swiadczenia_pacjenta WHERE POBYT = :p ORDER BY DATA_OD"),
             {pobyt}, 7);
    ASSERT_EQ(wiersze.size(), 3u);
    const struct {
        int swiadczenie;
        QDate od, doDnia;
        double ilosc;
    } oczekiwane[] = {{kDzien, D(2026, 3, 1), D(2026, 3, 10), 9},
                      {kPrzepustka, D(2026, 3, 10), D(2026, 3, 12), 2},
                      {kDzien, D(2026, 3, 12), D(2026, 3, 31), 19}};
    for (size_t i = 0; i < wiersze.size(); ++i) {
        EXPECT_EQ(wiersze[i][0].toInt(), oczekiwane[i].swiadczenie) << i;
        EXPECT_EQ(wiersze[i][1].toDateTime().date(), oczekiwane[i].od) << i;
        EXPECT_EQ(wiersze[i][2].toDateTime().date(), oczekiwane[i].doDnia) << i;
        EXPECT_DOUBLE_EQ(wiersze[i][3].toDouble(), oczekiwane[i].ilosc) << i;
        EXPECT_EQ(wiersze[i][4].toInt(), kProdukt + 1) << i;
        EXPECT_EQ(wiersze[i][5].toInt(), kUmowa) << i;
    }
    // Read again, the month is settled and nothing is left to plan.
    Run([&](TdlgRozliczanieOsobodni& d) {
        Month(d, 2026, 3);
        EXPECT_DOUBLE_EQ(d.Rozliczone(), 9 * 10.5 + 2 * 2 + 19 * 10.5);
        EXPECT_EQ(d.Okresy()->RecordCount(), 3);
        interakcja.Script().Clear();
        interakcja.Script().AnswerNext(true);
        d.acnWypelnij->Execute();
        EXPECT_EQ(interakcja.Script().Messages(), QStringList{QStringLiteral("Brak danych")});
        return false;
    });
}

TEST_F(RozliczanieOsobodniTest, NothingPlannedOrAFailedSaveKeepsTheDialogAndItsPeriods) {
    Stay(D(2026, 3, 1));
    Pass(QDateTime(D(2026, 3, 10), QTime(8, 0)), QDateTime(D(2026, 3, 12), QTime(8, 0)));
    // The database refuses the last of the three services.
    Db().Exec(QStringLiteral("CREATE EXCEPTION E_OSOBODNI_TEST 'odmowa'"));
    Db().Exec(QStringLiteral("CREATE TRIGGER T_OSOBODNI_TEST FOR Swiadczenia_pacjenta BEFORE INSERT AS BEGIN "
                             "IF (NEW.DATA_OD = '2026-03-12') THEN EXCEPTION E_OSOBODNI_TEST; END"));
    auto bezWyzwalacza = qScopeGuard([this] {
        Db().Exec(QStringLiteral("DROP TRIGGER T_OSOBODNI_TEST"));
        Db().Exec(QStringLiteral("DROP EXCEPTION E_OSOBODNI_TEST"));
    });
    Run([&](TdlgRozliczanieOsobodni& d) {
        Month(d, 2026, 3);
        interakcja.Script().AnswerNext(true);
        d.acnZapisz->Execute();
        EXPECT_EQ(interakcja.Script().Messages(), QStringList{QStringLiteral("Brak danych do zapisu")});
        EXPECT_NE(d.result(), QDialog::Accepted);
        interakcja.Script().AnswerNext(true);
        d.acnWypelnij->Execute();
        interakcja.Script().AnswerNext(true);
        EXPECT_ANY_THROW(d.acnZapisz->Execute());
        EXPECT_NE(d.result(), QDialog::Accepted);
        KvnDataSet& o = *d.Okresy();
        EXPECT_EQ(o.RecordCount(), 3);
        for (o.First(); !o.Eof(); o.Next())
            EXPECT_TRUE(o.FieldByName(QStringLiteral("DoZapisu")).AsBoolean());
        EXPECT_DOUBLE_EQ(d.DoRozliczenia(), 9 * 10.5 + 2 * 2 + 19 * 10.5);
        return false;
    });
    EXPECT_EQ(Services(kDzien) + Services(kPrzepustka), 0);
}

TEST_F(RozliczanieOsobodniTest, TheWardServicesWindowRunsItOnItsStay) {
    Stay(D(2026, 3, 10));
    QPointer<TfrmSwiadczeniaOddzialu> okno;
    auto zamknij = qScopeGuard([&okno] { ReleaseForm(okno); });
    ASSERT_NO_FATAL_FAILURE(OtworzSwiadczeniaOddzialu(okno, *obj));
    EXPECT_TRUE(okno->actOsobodni->isVisible());
    ASSERT_TRUE(okno->actOsobodni->isEnabled());
    modal.Next([this](QWidget& w) {
        auto& d = dynamic_cast<TdlgRozliczanieOsobodni&>(w);
        interakcja.Script().AnswerNext(true);
        d.acnWypelnij->Execute();
        interakcja.Script().AnswerNext(true);
        d.acnZapisz->Execute();
        return d.result() == QDialog::Accepted;
    });
    okno->actOsobodni->Execute();
    EXPECT_TRUE(modal.AllUsed());
    EXPECT_EQ(Services(kDzien), 1);
    // The window learnt of the new service.
    KvnDataSet& uslugi = *okno->dmSwiadczeniaPacjenta()->SwiadczeniaPacjenta();
    EXPECT_TRUE(uslugi.Locate(QStringLiteral("SWIADCZENIE"), kDzien));
}

} // namespace
