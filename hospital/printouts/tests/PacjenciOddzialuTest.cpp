#include "framework/dataset/KvnOpenDataField.h"
#include "framework/program/KvnInteraction.h"
#include "hospital/movement/dRuchSzpitalny.h"
#include "hospital/printouts/pPacjenciOddzialu.h"
#include "hospital/printouts/tests/OknoWydrukuTestu.h"
#include "hospital/stay/tests/SzpitalTestBed.h"
#include "registers/units/dmZaklady.h"
#include "reports/engine/RptDrawItem.h"
#include "reports/engine/RptReport.h"
#include "reports/export/RptPdfExport.h"
#include "testsupport/ErrorText.h"
#include "testsupport/PdfText.h"
#include "ui/controls/KvnCheckListBox.h"
#include "ui/controls/KvnRadioGroup.h"
#include "ui/grid/KvnDataSumDataSet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <array>
#include <vector>

namespace {

constexpr int kPierwszyPacjent = 7400;
constexpr int kPierwszyPobyt = 7500;

// One ward movement of the fixture, as the journal reads it.
struct Wiersz {
    int pacjent = 0;
    int pobyt = 0;
    int zaklad = kOddzial;
    QDateTime przyjecie;
    QString przTryb;
    QDateTime wypis;
    QString wypTryb;
    QString anulowano;
    // The stay's hospital movement is closed with the row's discharge mode.
    bool zamknietySzpital = false;
};

struct Pacjent {
    int klucz = 0;
    QString plec;
    QDate urodzony;
};

// The ward register over movements of two wards: a journal computed by the window is compared
// with the same figures counted here row by row.
class PacjenciOddzialuTest : public SzpitalTest, protected TOknoWydrukuTestu<TprnPacjenciOddzialu> {
protected:
    void SetUp() override {
        SzpitalTest::SetUp();
        program->UserId = QStringLiteral("LEKARZ1");
        JedynePrawoDoOddzialu("R", "ZESTODDZIAL", "SEEK");
        for (const char* t : {"DELETE FROM RuchOddzialowy", "DELETE FROM NumeryRuchuSzpitalnego",
                              "DELETE FROM DaneRuchuSzpitalnego", "DELETE FROM Lozka", "DELETE FROM Lokale",
                              "DELETE FROM Pobyty", "DELETE FROM WYDRUKI_FR"})
            Db().Exec(QString::fromLatin1(t));
        Db().Exec(QStringLiteral("DELETE FROM Pacjenci WHERE KLUCZ >= :k"), {kPierwszyPacjent});
        // Both wards are handled by the ward program, so they are offered when no ward is passed.
        Db().Exec(QStringLiteral("UPDATE Zaklady SET MODULOBSLUGI = 'T' WHERE KLUCZ IN (:a, :b)"),
                  {kOddzial, kOddzial2});
        obj->SetZaklad(kOddzial);
        ZakladyOtworz();
    }

    void TearDown() override {
        delete okno.data();
        SzpitalTest::TearDown();
    }

    void ZakladyOtworz() { obj->dmZaklady()->ZakladyOtworz(kOddzial); }

    void Dodaj(const Pacjent& p) {
        Db().Exec(QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, PLEC, DATAURODZENIA) "
                                 "VALUES (:k, :n, 'Jan', :p, :u)"),
                  {p.klucz, QStringLiteral("Pacjent%1").arg(p.klucz), p.plec.isEmpty() ? QVariant() : p.plec,
                   p.urodzony.isValid() ? QVariant(p.urodzony) : QVariant()});
        pacjenci.push_back(p);
    }

    void Dodaj(const Wiersz& r) {
        const bool otwarty = !r.wypis.isValid();
        Db().Exec(
            QStringLiteral("INSERT INTO RuchOddzialowy (POBYT, WIZYTA, ZAKLAD, ROK, NUMER, POWROT, PACJENT, "
                           "STAN, PRZ_DATA, PRZ_TRYB, WYP_DATA, WYP_TRYB, ANULOWANO) "
                           "VALUES (:p, :w, :z, 2026, :n, 0, :pac, :s, :d, :t, :wd, :wt, :a)"),
            {r.pobyt, int(ruchy.size()) + 1, r.zaklad, int(ruchy.size()) + 1, r.pacjent,
             otwarty ? QStringLiteral("O") : QStringLiteral("Z"), r.przyjecie, r.przTryb,
             otwarty ? QVariant() : QVariant(r.wypis), r.wypTryb.isEmpty() ? QVariant() : r.wypTryb,
             r.anulowano.isEmpty() ? QVariant() : r.anulowano});
        if (r.zamknietySzpital)
            Db().Exec(
                QStringLiteral("INSERT INTO DaneRuchuSzpitalnego (KLUCZ, POBYT, PACJENT, STAN, PRZ_DATA, "
                               "WYP_DATA, WYP_TRYB) VALUES (:k, :p, :pac, 'Z', :d, :w, :t)"),
                {r.pobyt + 100000, r.pobyt, r.pacjent, r.przyjecie, r.wypis, r.wypTryb});
        ruchy.push_back(r);
    }

    void Lozko(int klucz, const QString& lokal, int zakladLozka, int zakladLokalu) {
        Db().Exec(QStringLiteral("UPDATE OR INSERT INTO Lokale (BUDYNEK, IDENT, GRUPA, ZAKLAD) "
                                 "VALUES ('A', :l, 'O', :z) MATCHING (BUDYNEK, IDENT)"),
                  {lokal, zakladLokalu > 0 ? QVariant(zakladLokalu) : QVariant()});
        Db().Exec(
            QStringLiteral("INSERT INTO Lozka (KLUCZ, BUDYNEK, LOKAL, NUMER, STAN, ZAKLAD) "
                           "VALUES (:k, 'A', :l, :n, 'W', :z)"),
            {klucz, lokal, QString::number(klucz), zakladLozka > 0 ? QVariant(zakladLozka) : QVariant()});
    }

    TprnPacjenciOddzialu& Okno(int oddzial = kOddzial) {
        delete okno.data();
        TOpenFormParams params;
        params.Args = {QString(), oddzial, oddzial > 0 ? QStringLiteral("Oddział 701") : QString()};
        params.ParamObject = obj.get();
        EXPECT_TRUE(OpenForm(okno, params));
        okno->ActionList()->UpdateFormState(true, true);
        return *okno;
    }

    void Dziennik(const QDate& od, const QDate& do_, const QTime& doba, int oddzial = -1) {
        okno->PobytOd->setDate(od);
        okno->PobytDo->setDate(do_);
        okno->DobaSzpitalna->setTime(doba);
        if (oddzial >= 0)
            okno->Roduroz->setCurrentIndex(okno->Roduroz->findData(oddzial));
        ASSERT_TRUE(okno->FindReport(QStringLiteral("DZN")));
        okno->ChangeReport();
        okno->LoadReport(okno->KvnReport());
        okno->RunReport(0);
    }

    // The journal's figures counted here from the fixture: per day the groups of M, K and D.
    struct Dzien {
        std::array<std::array<int, 3>, 5> grupy{};
        std::array<int, 3> poczatek{};
        int poczatekRazem = 0;
        std::array<int, 3> zostalo{};
        int zostaloRazem = 0;
    };

    // 0 M, 1 K, 2 D, 3 another sex.
    int Kategoria(int pacjent, const QDateTime& chwila) const {
        for (const Pacjent& p : pacjenci)
            if (p.klucz == pacjent) {
                if (p.urodzony.isValid() && QDateTime(p.urodzony, QTime(0, 0)) >= chwila.addDays(-6574))
                    return 2;
                return p.plec == u"M" ? 0 : p.plec == u"K" ? 1 : 3;
            }
        return 3;
    }

    std::vector<Dzien> Policz(const QDateTime& od, const QDateTime& do_, int zaklad) const {
        std::vector<Dzien> dni;
        const auto liczy = [zaklad](const Wiersz& r) {
            return (zaklad <= 0 || r.zaklad == zaklad) && (r.anulowano.isEmpty() || r.anulowano == u"N");
        };
        std::array<int, 3> start{};
        int startRazem = 0;
        for (const Wiersz& r : ruchy) {
            if (!liczy(r) || r.przyjecie >= od)
                continue;
            if (r.wypis.isValid() && r.wypis < od)
                continue;
            const int k = Kategoria(r.pacjent, od);
            if (k < 3)
                ++start[size_t(k)];
            ++startRazem;
        }
        for (QDateTime t = od; t <= do_; t = t.addDays(1)) {
            Dzien d;
            d.poczatek = start;
            d.poczatekRazem = startRazem;
            const QDateTime koniec = t.addDays(1);
            const auto w = [&](const QDateTime& x) { return x.isValid() && x >= t && x < koniec; };
            for (const Wiersz& r : ruchy) {
                if (!liczy(r))
                    continue;
                const int k = Kategoria(r.pacjent, t);
                if (k > 2)
                    continue;
                const bool zgon = r.wypTryb == u"8" || r.wypTryb == u"9";
                const bool grupy[5] = {r.przTryb == u"I" && w(r.przyjecie),
                                       r.przTryb == u"O" && w(r.przyjecie), r.wypTryb == u"O" && w(r.wypis),
                                       r.zamknietySzpital && !zgon && w(r.wypis),
                                       r.zamknietySzpital && zgon && w(r.wypis)};
                for (int g = 0; g < 5; ++g)
                    d.grupy[size_t(g)][size_t(k)] += grupy[g] ? 1 : 0;
            }
            for (int k = 0; k < 3; ++k) {
                const auto& g = d.grupy;
                const int zmiana =
                    g[0][size_t(k)] + g[1][size_t(k)] - g[2][size_t(k)] - g[3][size_t(k)] - g[4][size_t(k)];
                d.zostalo[size_t(k)] = start[size_t(k)] + zmiana;
                startRazem += zmiana;
            }
            d.zostaloRazem = startRazem;
            start = d.zostalo;
            dni.push_back(d);
        }
        return dni;
    }

    void Porownaj(const std::vector<Dzien>& oczekiwane) {
        KvnDataSet& d = *okno->Dziennik();
        ASSERT_EQ(d.RecordCount(), int(oczekiwane.size()));
        const char* grupy[] = {"DoSzpit", "ZOddz", "NaOddz", "Wypis", "Zmarlo"};
        const char* kategorie[] = {"M", "K", "D"};
        int i = 0;
        for (d.First(); !d.Eof(); d.Next(), ++i) {
            SCOPED_TRACE(d.FieldByName(QStringLiteral("Dzien")).AsDateTime().toString().toStdString());
            const Dzien& o = oczekiwane[size_t(i)];
            const auto pole = [&d](const QString& nazwa) { return d.FieldByName(nazwa).AsInteger(); };
            for (int k = 0; k < 3; ++k) {
                const QString kat = QString::fromLatin1(kategorie[k]);
                EXPECT_EQ(pole(QStringLiteral("Poczatkowo") + kat), o.poczatek[size_t(k)]) << kategorie[k];
                EXPECT_EQ(pole(QStringLiteral("Zostalo") + kat), o.zostalo[size_t(k)]) << kategorie[k];
                for (int g = 0; g < 5; ++g)
                    EXPECT_EQ(pole(QString::fromLatin1(grupy[g]) + kat), o.grupy[size_t(g)][size_t(k)])
                        << grupy[g] << kategorie[k];
            }
            for (int g = 0; g < 5; ++g)
                EXPECT_EQ(pole(QString::fromLatin1(grupy[g]) + u'R'),
                          o.grupy[size_t(g)][0] + o.grupy[size_t(g)][1] + o.grupy[size_t(g)][2]);
            EXPECT_EQ(pole(QStringLiteral("PoczatkowoR")), o.poczatekRazem);
            EXPECT_EQ(pole(QStringLiteral("Zostalo")), o.zostaloRazem);
        }
    }

    std::vector<Pacjent> pacjenci;
    std::vector<Wiersz> ruchy;
};

TEST_F(PacjenciOddzialuTest, AMonthsJournalEqualsTheMovementsCountedOneByOne) {
    // Men, women, a child, a patient without a birth date and one of no known sex.
    const Pacjent osoby[] = {
        {kPierwszyPacjent, "M", QDate(1960, 5, 1)},     {kPierwszyPacjent + 1, "K", QDate(1975, 2, 2)},
        {kPierwszyPacjent + 2, "M", QDate(2015, 3, 3)}, {kPierwszyPacjent + 3, "K", QDate()},
        {kPierwszyPacjent + 4, "N", QDate(1980, 1, 1)}, {kPierwszyPacjent + 5, "K", QDate(2008, 3, 10)}};
    for (const Pacjent& p : osoby)
        Dodaj(p);
    // A deterministic spread of admissions and leavings over February to April on both wards,
    // with every mode of admission and discharge, deaths, cancelled and open rows.
    const char* const przTryby[] = {"I", "O"};
    const char* const wypTryby[] = {"", "O", "2", "9", "8", "3"};
    const char* const anulowania[] = {"", "N", "T", ""};
    int pobyt = kPierwszyPobyt;
    for (int i = 0; i < 90; ++i) {
        Wiersz r;
        r.pacjent = kPierwszyPacjent + i % 6;
        r.pobyt = ++pobyt;
        r.zaklad = i % 5 == 4 ? kOddzial2 : kOddzial;
        r.przyjecie = QDateTime(QDate(2026, 2, 20).addDays((i * 7) % 45), QTime((i * 5) % 24, (i * 13) % 60));
        r.przTryb = QString::fromLatin1(przTryby[i % 2]);
        r.wypTryb = QString::fromLatin1(wypTryby[i % 6]);
        if (!r.wypTryb.isEmpty())
            r.wypis = r.przyjecie.addSecs(3600 * ((i * 11) % 200));
        r.anulowano = QString::fromLatin1(anulowania[i % 4]);
        r.zamknietySzpital = !r.wypTryb.isEmpty() && r.wypTryb != u"O" && i % 7 != 0;
        Dodaj(r);
    }
    Okno();
    for (const QTime doba : {QTime(0, 0), QTime(7, 0)}) {
        SCOPED_TRACE(doba.toString().toStdString());
        Dziennik(QDate(2026, 3, 1), QDate(2026, 3, 31), doba);
        Porownaj(Policz(QDateTime(QDate(2026, 3, 1), doba), QDateTime(QDate(2026, 3, 31), doba), kOddzial));
    }
}

TEST_F(PacjenciOddzialuTest, TheJournalsEdgeCases) {
    const Pacjent osoby[] = {{kPierwszyPacjent, "M", QDate(1970, 1, 1)},
                             {kPierwszyPacjent + 1, "K", QDate()},
                             {kPierwszyPacjent + 2, "X", QDate(1970, 1, 1)}};
    for (const Pacjent& p : osoby)
        Dodaj(p);
    // 06:59 on 2 March; a same-day admission and discharge on 1 March; a patient of another sex
    // present from February; a woman without a birth date admitted on 1 March on the other ward.
    Dodaj(Wiersz{kPierwszyPacjent, kPierwszyPobyt + 1, kOddzial, QDateTime(QDate(2026, 3, 2), QTime(6, 59)),
                 "I"});
    Dodaj(Wiersz{kPierwszyPacjent,
                 kPierwszyPobyt + 2,
                 kOddzial,
                 QDateTime(QDate(2026, 3, 1), QTime(9, 0)),
                 "I",
                 QDateTime(QDate(2026, 3, 1), QTime(15, 0)),
                 "2",
                 {},
                 true});
    Dodaj(Wiersz{kPierwszyPacjent + 2, kPierwszyPobyt + 3, kOddzial,
                 QDateTime(QDate(2026, 2, 10), QTime(9, 0)), "I"});
    Dodaj(Wiersz{kPierwszyPacjent + 1, kPierwszyPobyt + 4, kOddzial2,
                 QDateTime(QDate(2026, 3, 1), QTime(12, 0)), "O"});
    Lozko(7601, QStringLiteral("1"), kOddzial, 0);
    Lozko(7602, QStringLiteral("2"), 0, kOddzial);
    Lozko(7603, QStringLiteral("3"), kOddzial2, 0);
    Okno(0);
    const QDate marzec1(2026, 3, 1);
    Dziennik(marzec1, marzec1, QTime(7, 0), kOddzial);
    KvnDataSet& d = *okno->Dziennik();
    const auto pole = [&d](const char* nazwa) {
        return d.FieldByName(QString::fromLatin1(nazwa)).AsInteger();
    };
    const struct {
        const char* opis;
        const char* pole;
        int wartosc;
    } przypadki[] = {
        {"another sex only in the start total", "PoczatkowoR", 1},
        {"another sex not among the men", "PoczatkowoM", 0},
        {"06:59 on 2 March and the same-day stay are 1 March's", "DoSzpitM", 2},
        {"the same-day stay leaves that day", "WypisM", 1},
        {"the other ward does not count", "ZOddzK", 0},
        {"what remains", "Zostalo", 2},
        {"two beds of the ward, by the bed's or the room's ward", "LozkaRzecz", 2},
        {"no bed left", "LozkaWolne", 0},
        {"never in repair", "LozkaRemont", 0},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(pole(p.pole), p.wartosc) << p.opis;

    // Without a ward: every ward and every bed; a woman without a birth date is an adult.
    Dziennik(marzec1, marzec1, QTime(7, 0), 0);
    EXPECT_EQ(pole("ZOddzK"), 1);
    EXPECT_EQ(pole("ZOddzD"), 0);
    EXPECT_EQ(pole("LozkaRzecz"), 3);
    EXPECT_EQ(pole("Zostalo"), 3);
    EXPECT_EQ(pole("LozkaWolne"), 0);

    // More patients than beds: the free beds go below zero.
    Db().Exec(QStringLiteral("DELETE FROM Lozka WHERE KLUCZ <> 7601"));
    Dziennik(marzec1, marzec1, QTime(7, 0), 0);
    EXPECT_EQ(pole("LozkaWolne"), 1 - 3);

    // The day's list lists the same-day stay once with both marks.
    KvnDataSet lista;
    TdmRuchSzpitalny::UtworzRuchDziennyNazwiska(lista);
    TdmRuchSzpitalny::RuchDziennyNazwiskaOtworz(lista, kOddzial, QDateTime(marzec1, QTime(7, 0)));
    ASSERT_EQ(lista.RecordCount(), 2);
    int obaZnaki = 0;
    for (lista.First(); !lista.Eof(); lista.Next())
        if (lista.FieldByName(QStringLiteral("PrzyjetySzpital")).AsString() == u"X" &&
            lista.FieldByName(QStringLiteral("WypisSzpital")).AsString() == u"X")
            ++obaZnaki;
    EXPECT_EQ(obaZnaki, 1);
}

TEST_F(PacjenciOddzialuTest, AClickOnAPatientOpensTheStayOnlyInTheWardProgram) {
    Okno();
    KvnInteractionScope interaction;
    okno->KlikniecieWRaporcie(QStringLiteral("711;7501;2"));
    EXPECT_EQ(
        interaction.Script().Messages(),
        QStringList{QStringLiteral("Pobranie pobytu z raportu\ntylko z programu dla oddziału szpitalnego")});
    QList<std::array<int, 3>> wybrane;
    okno->OnPobytWybrany = [&wybrane](int p, int s, int w) { wybrane.append({p, s, w}); };
    for (const char* tag : {"711;7501;2", "711;0;2", "", "711;7501"})
        okno->KlikniecieWRaporcie(QString::fromLatin1(tag));
    ASSERT_EQ(wybrane.size(), 1);
    EXPECT_EQ(wybrane.first(), (std::array<int, 3>{711, 7501, 2}));
    EXPECT_EQ(interaction.Script().Messages().size(), 1);
}

TEST_F(PacjenciOddzialuTest, EveryRegisterTemplatePrints) {
    Dodaj(Pacjent{kPierwszyPacjent, "M", QDate(1970, 1, 1)});
    Dodaj(Wiersz{kPierwszyPacjent, kPierwszyPobyt + 1, kOddzial, QDateTime(QDate(2026, 3, 2), QTime(9, 0)),
                 "I"});
    Db().Exec(QStringLiteral("INSERT INTO Pobyty (KLUCZ, PACJENT, RODZAJ) VALUES (:k, :p, 'S')"),
              {kPierwszyPobyt + 1, kPierwszyPacjent});
    Db().Exec(QStringLiteral("INSERT INTO DaneRuchuSzpitalnego (KLUCZ, POBYT, PACJENT, STAN, PRZ_DATA) "
                             "VALUES (:k, :p, :pac, 'O', :d)"),
              {kPierwszyPobyt + 100001, kPierwszyPobyt + 1, kPierwszyPacjent,
               QDateTime(QDate(2026, 3, 2), QTime(9, 0))});
    Okno();
    okno->PobytOd->setDate(QDate(2026, 3, 1));
    okno->PobytDo->setDate(QDate(2026, 3, 3));
    for (const char* kod : {"WPO", "KPO", "SPO", "DZN", "ZDZ"}) {
        SCOPED_TRACE(kod);
        ASSERT_TRUE(okno->FindReport(QString::fromLatin1(kod)));
        okno->ChangeReport();
        okno->LoadReport(okno->KvnReport());
        okno->RunReport(0);
        RptReport& r = *okno->KvnReport()->Report();
        r.PrepareReport();
        EXPECT_GT(r.PreparedPages().Count(), 0);
    }
    EXPECT_EQ(okno->Dziennik()->RecordCount(), 3);

    // The patient's name in the list's preview carries the row's patient, stay and visit to the
    // click: the ward program gets that stay.
    ASSERT_TRUE(okno->FindReport(QStringLiteral("WPO")));
    okno->ChangeReport();
    okno->LoadReport(okno->KvnReport());
    okno->RunReport(0);
    RptReport& wpo = *okno->KvnReport()->Report();
    wpo.PrepareReport();
    const RptDrawItem* nazwisko = nullptr;
    for (const RptDrawItem& item : wpo.PreparedPages().Page(0).items)
        if (item.text.contains(QStringLiteral("Pacjent7400")))
            nazwisko = &item;
    ASSERT_NE(nazwisko, nullptr);
    QList<std::array<int, 3>> wybrane;
    okno->OnPobytWybrany = [&wybrane](int p, int s, int w) { wybrane.append({p, s, w}); };
    ASSERT_TRUE(wpo.OnClickObject);
    wpo.OnClickObject(wpo, *nazwisko);
    ASSERT_EQ(wybrane.size(), 1);
    EXPECT_EQ(wybrane.first(), (std::array<int, 3>{kPierwszyPacjent, kPierwszyPobyt + 1, 1}));
}

TEST_F(PacjenciOddzialuTest, SummaryLevelsAreCheckedBeforeTheSum) {
    const struct {
        const char* p1;
        const char* p2;
        const char* p3;
        const char* blad;
    } przypadki[] = {
        {"", "", "", "Brak opisu danych podstawowych"},
        {"Plec", "", "", "Brak opisu danych podstawowych"},
        {"Pacjent", "", "Pacjent", "Opisy poziomów sumowania nie mogą się powtarzać"},
        {"", "Pacjent", "Pacjent", "Opisy poziomów sumowania nie mogą się powtarzać"},
        {"Plec", "Plec", "Pacjent", "Opisy poziomów sumowania nie mogą się powtarzać"},
        {"", "", "Pacjent", ""},
        {"Plec", "Lekarz", "Pacjent", ""},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(TprnPacjenciOddzialu::BladPoziomow(QString::fromLatin1(p.p1), QString::fromLatin1(p.p2),
                                                     QString::fromLatin1(p.p3)),
                  QString::fromUtf8(p.blad))
            << p.p1 << "/" << p.p2 << "/" << p.p3;
}

TEST_F(PacjenciOddzialuTest, ThePatientsSummaryCountsStaysByTheChosenLevels) {
    Dodaj(Pacjent{kPierwszyPacjent, "M", QDate(1970, 1, 1)});
    Dodaj(Pacjent{kPierwszyPacjent + 1, "K", QDate(1980, 1, 1)});
    int pobyt = kPierwszyPobyt;
    for (int pacjent : {kPierwszyPacjent, kPierwszyPacjent, kPierwszyPacjent + 1}) {
        ++pobyt;
        Dodaj(Wiersz{pacjent, pobyt, kOddzial, QDateTime(QDate(2026, 3, 2), QTime(9, 0)), "I"});
        Db().Exec(QStringLiteral("INSERT INTO Pobyty (KLUCZ, PACJENT, RODZAJ) VALUES (:k, :p, 'S')"),
                  {pobyt, pacjent});
        Db().Exec(QStringLiteral("INSERT INTO DaneRuchuSzpitalnego (KLUCZ, POBYT, PACJENT, STAN, PRZ_DATA) "
                                 "VALUES (:k, :p, :pac, 'O', :d)"),
                  {pobyt + 100000, pobyt, pacjent, QDateTime(QDate(2026, 3, 2), QTime(9, 0))});
    }
    Okno();
    const auto uruchom = [this](const QString& p1) {
        okno->Poziom1->setCurrentIndex(okno->Poziom1->findData(p1));
        okno->Poziom2->setCurrentIndex(0);
        okno->Poziom3->setCurrentIndex(okno->Poziom3->findData(QStringLiteral("Pacjent")));
        ASSERT_TRUE(okno->FindReport(QStringLiteral("SPO")));
        okno->ChangeReport();
        okno->LoadReport(okno->KvnReport());
        okno->RunReport(0);
    };
    // Level 3 alone: one flat list, one row per patient.
    uruchom(QString());
    KvnDataSet& s = *okno->SumyPacjentow();
    QStringList wiersze;
    for (s.First(); !s.Eof(); s.Next())
        wiersze << s.FieldByName(QStringLiteral("Poziom1")).AsString() + u'|' +
                       s.FieldByName(QStringLiteral("Poziom3")).AsString() + u'|' +
                       s.FieldByName(QStringLiteral("Ilosc")).AsString();
    EXPECT_EQ(wiersze, QStringList({QStringLiteral("|Pacjent7400 Jan (Pesel )|2"),
                                    QStringLiteral("|Pacjent7401 Jan (Pesel )|1")}));
    // By the year of birth: a group per year, whatever the day.
    uruchom(QStringLiteral("RokUrodzenia"));
    s.First();
    EXPECT_EQ(s.FieldByName(QStringLiteral("Poziom1")).AsString(), QStringLiteral("Rok urodzenia : 1970"));
    EXPECT_EQ(s.RecordCount(), 2);
    // By a level whose value the rows lack: "...".
    uruchom(QStringLiteral("ChorobaZas1"));
    s.First();
    EXPECT_EQ(s.FieldByName(QStringLiteral("Poziom1")).AsString(), QStringLiteral("..."));
    EXPECT_EQ(s.RecordCount(), 2);
}

TEST_F(PacjenciOddzialuTest, ATypedSqlConditionNarrowsTheListOnlyWithTheSqlRight) {
    int pobyt = kPierwszyPobyt;
    for (int pacjent : {kPierwszyPacjent, kPierwszyPacjent + 1}) {
        Dodaj(Pacjent{pacjent, "M", QDate(1970, 1, 1)});
        ++pobyt;
        Dodaj(Wiersz{pacjent, pobyt, kOddzial, QDateTime(QDate(2026, 3, 2), QTime(9, 0)), "I"});
        Db().Exec(QStringLiteral("INSERT INTO Pobyty (KLUCZ, PACJENT, RODZAJ) VALUES (:k, :p, 'S')"),
                  {pobyt, pacjent});
        Db().Exec(QStringLiteral("INSERT INTO DaneRuchuSzpitalnego (KLUCZ, POBYT, PACJENT, STAN, PRZ_DATA) "
                                 "VALUES (:k, :p, :pac, 'O', :d)"),
                  {pobyt + 100000, pobyt, pacjent, QDateTime(QDate(2026, 3, 2), QTime(9, 0))});
    }
    const auto wykaz = [this](const QString& sql) {
        ASSERT_TRUE(okno->FindReport(QStringLiteral("WPO")));
        okno->ChangeReport();
        okno->SqlMemo->setPlainText(sql);
        okno->LoadReport(okno->KvnReport());
        okno->RunReport(0);
    };
    Okno();
    EXPECT_EQ(Blad([&] { wykaz(QStringLiteral("P.Nazwisko = 'Pacjent7401'")); }),
              QStringLiteral("Brak uprawnień do wprowadzania warunków SQL."));
    Db().Exec(QStringLiteral("INSERT INTO Prawa_uzytkownikow (OSOBA, KTO, RODZAJ, ZAKLADKA, DOTYCZY, PRAWO, "
                             "WARTOSC) VALUES (7, 'O', 'U', 'ADMINISTRACYJNE', 0, 'SQL', 'SQL')"));
    Okno();
    wykaz(QStringLiteral("P.Nazwisko = 'Pacjent7401'"));
    KvnDataSet& d = *okno->Zrodlo(QStringLiteral("RuchOddzialowy"))->DataSet();
    ASSERT_EQ(d.RecordCount(), 1);
    EXPECT_EQ(d.FieldByName(QStringLiteral("PACJENT")).AsInteger(), kPierwszyPacjent + 1);

    // The stay type of the dictionary narrows the list as well.
    Db().Exec(QStringLiteral("UPDATE Pobyty SET TYPWIZYTY = 'J' WHERE KLUCZ = :k"), {kPierwszyPobyt + 1});
    program->Params.SetSection(QStringLiteral("TypyPobytowSzpitalnych"),
                               QStringList{QStringLiteral("J;Jednodniowy"), QStringLiteral("S;Stacjonarny")},
                               aplmClear);
    Okno();
    okno->TypPobytu->setCurrentIndex(okno->TypPobytu->findData(QStringLiteral("J")));
    ASSERT_EQ(okno->TypPobytu->currentText(), QStringLiteral("Jednodniowy"));
    wykaz(QString());
    KvnDataSet& typu = *okno->Zrodlo(QStringLiteral("RuchOddzialowy"))->DataSet();
    ASSERT_EQ(typu.RecordCount(), 1);
    EXPECT_EQ(typu.FieldByName(QStringLiteral("PACJENT")).AsInteger(), kPierwszyPacjent);
    EXPECT_TRUE(okno->WarunekZakresu.contains(QStringLiteral("Jednodniowy")));
}

TEST_F(PacjenciOddzialuTest, TheDailyStatementPrintsADayAPageWithItsPatients) {
    Dodaj(Pacjent{kPierwszyPacjent, "M", QDate(1970, 1, 1)});
    Dodaj(Pacjent{kPierwszyPacjent + 1, "K", QDate(1980, 1, 1)});
    Dodaj(Wiersz{kPierwszyPacjent, kPierwszyPobyt + 1, kOddzial, QDateTime(QDate(2026, 3, 2), QTime(9, 0)),
                 "I"});
    Dodaj(Wiersz{kPierwszyPacjent + 1, kPierwszyPobyt + 2, kOddzial,
                 QDateTime(QDate(2026, 3, 3), QTime(9, 0)), "O"});
    Okno();
    okno->PobytOd->setDate(QDate(2026, 3, 2));
    okno->PobytDo->setDate(QDate(2026, 3, 3));
    okno->DobaSzpitalna->setTime(QTime(7, 0));
    const QStringList strony = PdfRaportu(QStringLiteral("ZDZ"), false).split(u'\f', Qt::SkipEmptyParts);
    ASSERT_EQ(okno->KvnReport()->Report()->PreparedPages().Count(), 2);
    ASSERT_GE(strony.size(), 2);
    for (const char* s : {"Zestawienie dzienne oddziału", "Pozostało z dnia poprzedniego", "Razem leczono",
                          "Pozostało na dzień bieżący", "Liczba łóżek rzeczywistych nieobłożonych"})
        EXPECT_TRUE(strony.at(0).contains(QString::fromUtf8(s))) << s;
    EXPECT_TRUE(strony.at(0).contains(QStringLiteral("02.03.2026")));
    EXPECT_TRUE(strony.at(0).contains(QStringLiteral("Pacjent7400 Jan")));
    EXPECT_FALSE(strony.at(0).contains(QStringLiteral("Pacjent7401 Jan")));
    EXPECT_TRUE(strony.at(1).contains(QStringLiteral("03.03.2026")));
    EXPECT_TRUE(strony.at(1).contains(QStringLiteral("Pacjent7401 Jan")));
}

} // namespace

// Two stays of the ward with an operation each, one consultation, a service billed twice and a
// drug given at both operations: the procedures', services' and drugs' summaries and the list of
// procedures over them.
class PacjenciOddzialuSumyTest : public PacjenciOddzialuTest {
protected:
    void SetUp() override {
        PacjenciOddzialuTest::SetUp();
        for (const char* t : {"DELETE FROM PozycjaObrotu", "DELETE FROM Swiadczenia_pacjenta",
                              "DELETE FROM Historia WHERE KLUCZ >= 2600 AND KLUCZ < 2700",
                              "DELETE FROM Osoby WHERE KLUCZ >= 2600 AND KLUCZ < 2700",
                              "DELETE FROM Procedury WHERE KLUCZ >= 2600 AND KLUCZ < 2700",
                              "DELETE FROM Swiadczenia WHERE KLUCZ >= 2600 AND KLUCZ < 2700",
                              "DELETE FROM Produkty_kontraktu WHERE KLUCZ >= 2600 AND KLUCZ < 2700",
                              "DELETE FROM Punkty_swiadczen WHERE SWIADCZENIE >= 2600 AND SWIADCZENIE < 2700",
                              "DELETE FROM WMagazynie WHERE KLUCZ >= 2600 AND KLUCZ < 2700",
                              "DELETE FROM Produkty WHERE KLUCZ >= 2600 AND KLUCZ < 2700",
                              "DELETE FROM Indeks WHERE KLUCZ >= 2600 AND KLUCZ < 2700"})
            Db().Exec(QString::fromLatin1(t));
        const char* const wiersze[] = {
            "INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE) VALUES (2601, 'Chirurg', 'Adam')",
            "INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE) VALUES (2602, 'Internista', 'Ewa')",
            "INSERT INTO Procedury (KLUCZ, NAZWA, MKPM, TYP) VALUES (2603, 'Appendektomia', '47.01', 'O')",
            "INSERT INTO Procedury (KLUCZ, NAZWA, MKPM, TYP) VALUES (2604, 'Porada', '89.00', 'B')",
            "INSERT INTO Swiadczenia (KLUCZ, SYMBOL) VALUES (2605, '5.51.01.0006011')",
            "INSERT INTO Produkty_kontraktu (KLUCZ, KOD_PROD, NAZWA_PROD) VALUES (2606, '5.51.01.0006011', "
            "'Hospitalizacja')",
            "INSERT INTO Punkty_swiadczen (SWIADCZENIE, NAZWA, STATUS_AKT, ROK, ID_PAKIETU) VALUES (2605, "
            "'Leczenie zabiegowe', 'A', 2026, 1)",
            "INSERT INTO WMagazynie (KLUCZ, PRODUKT, MATERIAL) VALUES (2607, 2608, 2609)",
            "INSERT INTO Produkty (KLUCZ, NAZWA_HANDLOWA, OPIS, POSTAC) VALUES (2608, 'Paracetamol', '500 "
            "mg', "
            "'tabl.')",
            "INSERT INTO Indeks (KLUCZ, JM, GRUPA) VALUES (2609, 'tabl', 'A')",
        };
        for (const char* w : wiersze)
            Db().Exec(QString::fromUtf8(w));
        int pobyt = kPierwszyPobyt;
        int historia = 2610;
        for (int pacjent : {kPierwszyPacjent, kPierwszyPacjent + 1}) {
            Dodaj(Pacjent{pacjent, "M", QDate(1970, 1, 1)});
            ++pobyt;
            Dodaj(Wiersz{pacjent, pobyt, kOddzial, QDateTime(QDate(2026, 3, 2), QTime(9, 0)), "I"});
            Db().Exec(QStringLiteral("INSERT INTO Pobyty (KLUCZ, PACJENT, RODZAJ, DOK_UBEZP_TYP_INSTYTUCJI) "
                                     "VALUES (:k, :p, 'S', 'N')"),
                      {pobyt, pacjent});
            Db().Exec(
                QStringLiteral("INSERT INTO DaneRuchuSzpitalnego (KLUCZ, POBYT, PACJENT, STAN, PRZ_DATA) "
                               "VALUES (:k, :p, :pac, 'O', :d)"),
                {pobyt + 100000, pobyt, pacjent, QDateTime(QDate(2026, 3, 2), QTime(9, 0))});
            const int wizyta = int(ruchy.size());
            // The operation: an hour and a half.
            Db().Exec(
                QStringLiteral("INSERT INTO Historia (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, PROCEDURA, "
                               "TYP, RODZAJ, DATA, DATA_DO, OSOBA, GLOWNA) VALUES (:k, :p, :b, :w, :z, "
                               "2603, 'O', 'B', :d, :e, 2601, 'G')"),
                {historia, pacjent, pobyt, wizyta, kOddzial, QDateTime(QDate(2026, 3, 3), QTime(10, 0)),
                 QDateTime(QDate(2026, 3, 3), QTime(11, 30))});
            Db().Exec(
                QStringLiteral("INSERT INTO PozycjaObrotu (KLUCZ, HISTORIA, WMAGAZYNIE, ILOSC, WARTOSC) "
                               "VALUES (:k, :h, 2607, :i, :w)"),
                {historia + 50, historia, pacjent == kPierwszyPacjent ? 3 : 2,
                 pacjent == kPierwszyPacjent ? 1.5 : 1.0});
            Db().Exec(
                QStringLiteral(
                    "INSERT INTO Swiadczenia_pacjenta (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, SWIADCZENIE, "
                    "PRODUKT, PUNKTY, ILOSC, ILOSC_ROZL, DATA_OD, DATA_DO) VALUES (:k, :p, :b, :w, :z, "
                    "2605, 2606, 10, :i, :i2, :d, :e)"),
                {historia + 70, pacjent, pobyt, wizyta, kOddzial, pacjent == kPierwszyPacjent ? 2 : 1,
                 pacjent == kPierwszyPacjent ? 2 : 1, QDateTime(QDate(2026, 3, 2), QTime(9, 0)),
                 QDateTime(QDate(2026, 3, 4), QTime(9, 0))});
            ++historia;
            if (pacjent == kPierwszyPacjent) {
                Db().Exec(
                    QStringLiteral("INSERT INTO Historia (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, "
                                   "PROCEDURA, TYP, RODZAJ, DATA, OSOBA) VALUES (:k, :p, :b, :w, :z, "
                                   "2604, 'B', 'B', :d, 2602)"),
                    {historia, pacjent, pobyt, wizyta, kOddzial, QDateTime(QDate(2026, 3, 4), QTime(8, 0))});
                ++historia;
            }
        }
        Okno();
        okno->PobytOd->setDate(QDate(2026, 3, 1));
        okno->PobytDo->setDate(QDate(2026, 3, 31));
        // "W okresie": by the day of the procedure or service.
        okno->ZakresPobytow1->SetItemIndex(3);
    }

    void Uruchom(const char* kod) { TOknoWydrukuTestu::Uruchom(QString::fromLatin1(kod)); }

    static void Poziomy(QComboBox* p1, QComboBox* p2, QComboBox* p3, const char* k1, const char* k2,
                        const char* k3) {
        p1->setCurrentIndex(p1->findData(QString::fromLatin1(k1)));
        p2->setCurrentIndex(p2->findData(QString::fromLatin1(k2)));
        p3->setCurrentIndex(p3->findData(QString::fromLatin1(k3)));
    }

    static QStringList Wiersze(KvnDataSet& d, std::initializer_list<const char*> pola) {
        QStringList wynik;
        for (d.First(); !d.Eof(); d.Next()) {
            QStringList w;
            for (const char* p : pola)
                w << d.FieldByName(QString::fromLatin1(p)).AsString();
            wynik << w.join(u'|');
        }
        return wynik;
    }

    QString Pdf(const char* kod) { return PdfRaportu(QString::fromLatin1(kod), true); }
};

TEST_F(PacjenciOddzialuSumyTest, EachSummaryNeedsItsOwnLevel) {
    const struct {
        const char* kod;
        const char* p1;
        const char* p3;
        const char* blad;
    } przypadki[] = {
        {"SPR", "", "Pacjent", "Jeden z poziomów sumowania musi dotyczyć wykonanej procedury"},
        {"SSW", "Pacjent", "Plec", "Jeden z poziomów sumowania musi dotyczyć świadczenia NFZ"},
        {"SLK", "", "Grupa", "Jeden z poziomów sumowania musi dotyczyć lekarstwa"},
        {"SPR", "ProceduraHistorii", "Pacjent", ""},
        {"SLK", "Produkt", "Produkt", "Opisy poziomów sumowania nie mogą się powtarzać"},
        {"SSW", "Swiadczenie", "", "Brak opisu danych podstawowych"},
        {"SPO", "", "Pacjent", ""},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(TprnPacjenciOddzialu::BladPoziomow(QString::fromLatin1(p.kod), QString::fromLatin1(p.p1),
                                                     QString(), QString::fromLatin1(p.p3)),
                  QString::fromUtf8(p.blad))
            << p.kod << " " << p.p1 << "/" << p.p3;
    // The run stops with the message before anything is read.
    Poziomy(okno->PPoziom1, okno->PPoziom2, okno->PPoziom3, "", "", "Pacjent");
    try {
        Uruchom("SPR");
        ADD_FAILURE() << "summed without the procedure level";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("Jeden z poziomów sumowania musi dotyczyć wykonanej procedury"));
    }
    EXPECT_FALSE(okno->SumyProcedur()->Active() && okno->SumyProcedur()->RecordCount() > 0);
}

TEST_F(PacjenciOddzialuSumyTest, ProceduresServicesAndDrugsAreSummedByTheChosenLevels) {
    // Procedures by the person who did them: the surgeon's two operations of 1.5 hours each, the
    // internist's consultation.
    Poziomy(okno->PPoziom1, okno->PPoziom2, okno->PPoziom3, "OsobaHistorii", "", "ProceduraHistorii");
    Uruchom("SPR");
    EXPECT_EQ(Wiersze(*okno->SumyProcedur(), {"Poziom1", "Poziom3", "Ilosc", "Godz_oper"}),
              QStringList({QStringLiteral("Chirurg Adam|47.01 : Appendektomia|2|3"),
                           QStringLiteral("Internista Ewa|89.00 : Porada|1|0")}));
    // Only level 3: one flat list.
    Poziomy(okno->PPoziom1, okno->PPoziom2, okno->PPoziom3, "", "", "ProceduraHistorii");
    Uruchom("SPR");
    EXPECT_EQ(
        Wiersze(*okno->SumyProcedur(), {"Poziom1", "Poziom2", "Poziom3", "Ilosc"}),
        QStringList({QStringLiteral("||47.01 : Appendektomia|2"), QStringLiteral("||89.00 : Porada|1")}));

    // Services: the billed amounts and points of both stays add up.
    Poziomy(okno->SPoziom1, okno->SPoziom2, okno->SPoziom3, "", "", "Swiadczenie");
    Uruchom("SSW");
    EXPECT_EQ(
        Wiersze(*okno->SumySwiadczen(), {"Poziom3", "SumaIlosci", "SumaIlosc_rozl", "SumyPunktow_rozl"}),
        QStringList({QStringLiteral("5.51.01.0006011  Leczenie zabiegowe|3|3|30")}));

    // Drugs by patient: the product described by its name, strength and form.
    Poziomy(okno->LPoziom1, okno->LPoziom2, okno->LPoziom3, "Pacjent", "", "Produkt");
    Uruchom("SLK");
    EXPECT_EQ(Wiersze(*okno->SumyLekow(), {"Poziom1", "Poziom3", "Ilosc", "Wartosc"}),
              QStringList({QStringLiteral("Pacjent7400 Jan (Pesel )|Paracetamol, 500 mg, tabl.|3|1,5"),
                           QStringLiteral("Pacjent7401 Jan (Pesel )|Paracetamol, 500 mg, tabl.|2|1")}));
    Poziomy(okno->LPoziom1, okno->LPoziom2, okno->LPoziom3, "", "", "Produkt");
    Uruchom("SLK");
    EXPECT_EQ(Wiersze(*okno->SumyLekow(), {"Poziom3", "Ilosc", "Wartosc"}),
              QStringList({QStringLiteral("Paracetamol, 500 mg, tabl.|5|2,5")}));
}

TEST_F(PacjenciOddzialuSumyTest, TheListOfProceduresFollowsItsConditionsAndOrder) {
    Uruchom("WPR");
    KvnDataSet& w = *okno->Zrodlo(QStringLiteral("WykazProcedur"))->DataSet();
    EXPECT_EQ(Wiersze(w, {"MKPM", "PACJENT"}),
              QStringList({QStringLiteral("47.01|7400"), QStringLiteral("47.01|7401"),
                           QStringLiteral("89.00|7400")}));
    // By the one who did it: the internist's row after the surgeon's.
    okno->PorzadekProcedur->SetItemIndex(2);
    Uruchom("WPR");
    EXPECT_EQ(Wiersze(w, {"OSOBYNAZWISKO", "MKPM"}),
              QStringList({QStringLiteral("Chirurg|47.01"), QStringLiteral("Chirurg|47.01"),
                           QStringLiteral("Internista|89.00")}));
    // A chosen procedure and performer narrow the list and name themselves in the conditions.
    okno->UstawWybor(okno->Procedura, 2603, QStringLiteral("47.01 Appendektomia"));
    okno->UstawWybor(okno->Wykonawca, 2601, QStringLiteral("Chirurg Adam"));
    Uruchom("WPR");
    EXPECT_EQ(w.RecordCount(), 2);
    EXPECT_TRUE(okno->WarunekZakresu.contains(QStringLiteral("47.01 Appendektomia")));
    EXPECT_TRUE(okno->WarunekZakresu.contains(QStringLiteral("Wykonawca : Chirurg Adam")));
    EXPECT_TRUE(okno->WarunekOkresu.startsWith(QStringLiteral("W okresie 01.03.2026")))
        << okno->WarunekOkresu.toStdString();
    okno->UstawWybor(okno->Wykonawca, 2602, QStringLiteral("Internista Ewa"));
    EXPECT_EQ(Blad([&] { Uruchom("WPR"); }), QStringLiteral("Brak danych do drukowania"));
    EXPECT_EQ(w.RecordCount(), 0);
    // The procedure conditions belong to the procedures only: the patients' list ignores them.
    Uruchom("WPO");
    EXPECT_EQ(okno->Zrodlo(QStringLiteral("RuchOddzialowy"))->DataSet()->RecordCount(), 2);
    EXPECT_FALSE(okno->WarunekZakresu.contains(QStringLiteral("Wykonawca")));
}

TEST_F(PacjenciOddzialuSumyTest, NfzConditionsOfThePatientsList) {
    okno->ZakresPobytow->SetItemIndex(0);
    okno->UwzgledniacNFZ->setChecked(true);
    okno->RodzajZestawow->SetItemIndex(0);
    // Set identifiers are numbers only: anything else stops the list with the typed text.
    for (const char* zle : {"7501, x", "7501) OR (1 = 1", "0"}) {
        okno->ID_NFZ->setText(QString::fromLatin1(zle));
        try {
            Uruchom("WPO");
            ADD_FAILURE() << zle;
        } catch (const EKvnError& e) {
            EXPECT_EQ(e.Message(),
                      QStringLiteral("Błędny identyfikator zestawu NFZ : ") + QString::fromLatin1(zle));
        }
    }
    okno->ID_NFZ->setText(QString::number(kPierwszyPobyt + 2));
    Uruchom("WPO");
    KvnDataSet& d = *okno->Zrodlo(QStringLiteral("RuchOddzialowy"))->DataSet();
    ASSERT_EQ(d.RecordCount(), 1);
    EXPECT_EQ(d.FieldByName(QStringLiteral("POBYT")).AsInteger(), kPierwszyPobyt + 2);
    EXPECT_TRUE(okno->WarunekZakresu.contains(QStringLiteral("Identyfikatory NFZ : (7502)")))
        << okno->WarunekZakresu.toStdString();
    EXPECT_TRUE(okno->WarunekZakresu.contains(QStringLiteral("Status NFZ : Wszystko")));
    // Unchecked, the NFZ controls say nothing.
    okno->UwzgledniacNFZ->setChecked(false);
    Uruchom("WPO");
    EXPECT_EQ(d.RecordCount(), 2);
    EXPECT_FALSE(okno->WarunekZakresu.contains(QStringLiteral("NFZ")));

    // The checked error codes pick the rows that carry them.
    ASSERT_GT(okno->ListaBledowNFZ->count(), 1);
    const QString kod = okno->ListaBledowNFZ->item(0)->data(Qt::UserRole).toString();
    Db().Exec(QStringLiteral("UPDATE RuchOddzialowy SET BLEDY_NFZ = :b WHERE POBYT = :p"),
              {kod + u';', kPierwszyPobyt + 1});
    okno->PlusClick();
    EXPECT_EQ(okno->ListaBledowNFZ->Value().split(u';').size(), okno->ListaBledowNFZ->count());
    okno->MinusClick();
    EXPECT_TRUE(okno->ListaBledowNFZ->Value().isEmpty());
    okno->ListaBledowNFZ->SetValue(kod);
    Uruchom("WPO");
    ASSERT_EQ(d.RecordCount(), 1);
    EXPECT_EQ(d.FieldByName(QStringLiteral("POBYT")).AsInteger(), kPierwszyPobyt + 1);
    EXPECT_EQ(okno->WarunekInny, QStringLiteral("Dla błędów : ") + kod);
}

TEST_F(PacjenciOddzialuSumyTest, TheNewListsPrintTheirTextsAndTotals) {
    Poziomy(okno->PPoziom1, okno->PPoziom2, okno->PPoziom3, "OsobaHistorii", "", "ProceduraHistorii");
    Poziomy(okno->LPoziom1, okno->LPoziom2, okno->LPoziom3, "", "", "Produkt");
    const struct {
        const char* kod;
        std::vector<const char*> teksty;
    } przypadki[] = {
        {"SPR",
         {"WYKAZ WYKONANYCH PROCEDUR", "Osoba wykonująca", "Chirurg Adam", "47.01 : Appendektomia", "RAZEM",
          "Ostatnia strona"}},
        {"SSW", {"SUMY ŚWIADCZEŃ NFZ", "ILOŚĆ", "PUNKTY", "30,00", "RAZEM"}},
        {"SLK", {"ZESTAWIENIE PODANYCH LEKÓW", "PODANO", "WARTOŚĆ", "Paracetamol, 500 mg, tabl.", "2,50"}},
        {"WPR", {"WYKAZ PROCEDUR ODDZIAŁU", "Wykonawca", "03.03.2026", "Pacjent7401 Jan", "Appendektomia"}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.kod);
        const QString tekst = Pdf(p.kod);
        int od = 0;
        for (const char* t : p.teksty) {
            const int gdzie = int(tekst.indexOf(QString::fromUtf8(t), od));
            EXPECT_GE(gdzie, 0) << t << "\n" << tekst.toStdString();
            od = std::max(gdzie, 0);
        }
    }
    // A click on the patient in the list of procedures opens that stay.
    Uruchom("WPR");
    RptReport& wpr = *okno->KvnReport()->Report();
    wpr.PrepareReport();
    const RptDrawItem* nazwisko = nullptr;
    for (const RptDrawItem& item : wpr.PreparedPages().Page(0).items)
        if (item.text.contains(QStringLiteral("Pacjent7401")))
            nazwisko = &item;
    ASSERT_NE(nazwisko, nullptr);
    QList<std::array<int, 3>> wybrane;
    okno->OnPobytWybrany = [&wybrane](int p, int s, int w) { wybrane.append({p, s, w}); };
    wpr.OnClickObject(wpr, *nazwisko);
    ASSERT_EQ(wybrane.size(), 1);
    EXPECT_EQ(wybrane.first()[1], kPierwszyPobyt + 2);
}

TEST_F(PacjenciOddzialuSumyTest, EachReportShowsItsOwnConditions) {
    const struct {
        const char* kod;
        bool zakres, zakres1, anulowanie, doba, porzadek, procedury, nfz;
    } przypadki[] = {
        {"WPO", true, false, true, false, false, false, true},
        {"KPO", true, false, true, false, false, false, true},
        {"SPO", true, false, true, false, false, false, true},
        {"WPR", false, true, true, false, true, true, false},
        {"SPR", false, true, true, false, false, true, false},
        {"SSW", false, true, true, false, false, false, false},
        {"SLK", false, true, false, false, false, false, false},
        {"DZN", false, false, false, true, false, false, false},
        {"ZDZ", false, false, false, true, false, false, false},
    };
    okno->UwzgledniacNFZ->setChecked(true);
    QWidget* strona = okno->tsWarunki;
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.kod);
        ASSERT_TRUE(okno->FindReport(QString::fromLatin1(p.kod)));
        okno->ChangeReport();
        okno->KvnTestForm();
        EXPECT_EQ(okno->ZakresPobytow->isVisibleTo(strona), p.zakres);
        EXPECT_EQ(okno->ZakresPobytow1->isVisibleTo(strona), p.zakres1);
        EXPECT_EQ(okno->Anulowanie->isVisibleTo(strona), p.anulowanie);
        EXPECT_EQ(okno->DobaSzpitalna->isVisibleTo(strona), p.doba);
        EXPECT_EQ(okno->PorzadekProcedur->isVisibleTo(strona), p.porzadek);
        EXPECT_EQ(okno->Procedura.opis->isVisibleTo(strona), p.procedury);
        EXPECT_EQ(okno->Wykonawca.opis->isVisibleTo(strona), p.procedury);
        EXPECT_EQ(okno->ID_NFZ->isVisibleTo(strona), p.nfz) << "checked NFZ shows its controls";
        const bool suma = QString::fromLatin1(p.kod).startsWith(u'S');
        EXPECT_EQ(okno->ConditionPageControl->isTabVisible(
                      okno->ConditionPageControl->indexOf(okno->tsPodsumowanie)),
                  suma);
    }
    // Unchecked, the NFZ controls go; a chosen person brings the clear button.
    ASSERT_TRUE(okno->FindReport(QStringLiteral("WPO")));
    okno->ChangeReport();
    okno->UwzgledniacNFZ->setChecked(false);
    okno->KvnTestForm();
    EXPECT_FALSE(okno->ID_NFZ->isVisibleTo(strona));
    ASSERT_TRUE(okno->FindReport(QStringLiteral("WPR")));
    okno->ChangeReport();
    okno->KvnTestForm();
    EXPECT_FALSE(okno->Wykonawca.wyczysc->isVisibleTo(strona));
    okno->UstawWybor(okno->Wykonawca, 2601, QStringLiteral("Chirurg Adam"));
    okno->KvnTestForm();
    EXPECT_TRUE(okno->Wykonawca.wyczysc->isVisibleTo(strona));
}

TEST_F(PacjenciOddzialuSumyTest, ATypedConditionNarrowsTheServicesSumsOnlyWithTheSqlRight) {
    Poziomy(okno->SPoziom1, okno->SPoziom2, okno->SPoziom3, "", "", "Swiadczenie");
    const auto suma = [this] {
        ASSERT_TRUE(okno->FindReport(QStringLiteral("SSW")));
        okno->ChangeReport();
        okno->SqlMemo->setPlainText(QStringLiteral("P.Nazwisko = 'Pacjent7401'"));
        okno->LoadReport(okno->KvnReport());
        okno->RunReport(0);
    };
    EXPECT_EQ(Blad([&] { suma(); }), QStringLiteral("Brak uprawnień do wprowadzania warunków SQL."));
    Db().Exec(QStringLiteral("INSERT INTO Prawa_uzytkownikow (OSOBA, KTO, RODZAJ, ZAKLADKA, DOTYCZY, PRAWO, "
                             "WARTOSC) VALUES (7, 'O', 'U', 'ADMINISTRACYJNE', 0, 'SQL', 'SQL')"));
    Okno();
    okno->PobytOd->setDate(QDate(2026, 3, 1));
    okno->PobytDo->setDate(QDate(2026, 3, 31));
    okno->ZakresPobytow1->SetItemIndex(3);
    Poziomy(okno->SPoziom1, okno->SPoziom2, okno->SPoziom3, "", "", "Swiadczenie");
    suma();
    EXPECT_EQ(Wiersze(*okno->SumySwiadczen(), {"SumaIlosc_rozl", "SumyPunktow_rozl"}),
              QStringList({QStringLiteral("1|10")}));
}
