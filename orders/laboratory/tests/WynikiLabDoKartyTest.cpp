#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "hospital/stay/oSzpitala.h"
#include "orders/laboratory/dLaboratorium.h"
#include "orders/laboratory/dlgWynikiLabDoKarty.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/records/dmPobyty.h"
#include "testsupport/db/SessionTestBed.h"
#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnRadioGroup.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/forms/KvnModal.h"
#include "ui/grid/KvnDBGrid.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>
#include <QTextLayout>
#include <functional>
#include <gtest/gtest.h>

namespace {

constexpr int kLaboratorium = 9701;
constexpr int kMorfologia = 9711;
constexpr int kGlukoza = 9712;
constexpr int kPacjent = 9731;
constexpr int kPobyt = 9741;
// The stay's arrival: 10 March 2026 at 14:00.
const QDateTime kPrzyjecie(QDate(2026, 3, 10), QTime(14, 0));

// The text area's font in every test: the same glyph widths on every machine.
QFont Czcionka() {
    static const int id =
        QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    QFont font(QFontDatabase::applicationFontFamilies(id).value(0), 10);
    return font;
}

// Where each tab-separated piece of a line starts when the text is laid out with the given tab
// stop, measured by Qt's own text layout.
QList<qreal> PoczatkiKolumn(const QString& linia, const QFont& font, qreal tabulator) {
    QTextLayout layout(linia, font);
    QTextOption opcje;
    opcje.setTabStopDistance(tabulator);
    opcje.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(opcje);
    layout.beginLayout();
    QTextLine l = layout.createLine();
    l.setLineWidth(100000);
    layout.endLayout();
    QList<qreal> poczatki{l.cursorToX(0)};
    for (qsizetype i = 0; i < linia.size(); ++i)
        if (linia.at(i) == u'\t' && (i + 1 == linia.size() || linia.at(i + 1) != u'\t'))
            poczatki << l.cursorToX(int(i + 1));
    return poczatki;
}

// The text with each run of tabs as one: how many a column takes is for the columns test.
QString Zwiniety(const QPlainTextEdit& tekst) {
    return tekst.toPlainText().replace(QRegularExpression(QStringLiteral("\t+")), QStringLiteral("\t"));
}

// Laboratory 9701 with a blood count (HGB, WBC) and glucose (in mmol/l); patient 9731 with a stay
// that arrived on 10 March 2026.
class WynikiLabDoKartyTest : public SysdbaSessionTest {
protected:
    WynikiLabDoKartyTest() : SysdbaSessionTest(TestProgram::Bound) {}

    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        const char* const wiersze[] = {
            "INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, AKTYWNY, MODULOBSLUGI) VALUES (9701, 'Laboratorium', "
            "'L', 'T', 'T')",
            "INSERT INTO Procedury (KLUCZ, NAZWA, MKPM, SYMBOL, TYP, ZESTAW) VALUES (9711, 'Morfologia', "
            "'C55.01', 'MORF', 'L', 971)",
            "INSERT INTO Procedury (KLUCZ, NAZWA, MKPM, SYMBOL, TYP, ZESTAW) VALUES (9712, 'Glukoza', "
            "'L43.02', 'GLU', 'L', 972)",
            "INSERT INTO Formatki (KLUCZ, IDENT, NAZWA, OPIS) VALUES (971, 'MORF', 'Morfologia', '')",
            "INSERT INTO Formatki (KLUCZ, IDENT, NAZWA, OPIS) VALUES (972, 'GLU', 'Glukoza', '')",
            "INSERT INTO Pojecia (KLUCZ, IDENT, NAZWA, TYPWARTOSCI) VALUES (9721, 'HGB', 'Hemoglobina', 'N')",
            "INSERT INTO Pojecia (KLUCZ, IDENT, NAZWA, TYPWARTOSCI) VALUES (9722, 'WBC', 'Leukocyty', 'N')",
            "INSERT INTO Pojecia (KLUCZ, IDENT, NAZWA, TYPWARTOSCI, JM) VALUES (9723, 'GLU', 'Glukoza', 'N', "
            "'mmol')",
            "INSERT INTO Pola (FORMATKA, POJECIE) VALUES (971, 9721)",
            "INSERT INTO Pola (FORMATKA, POJECIE) VALUES (971, 9722)",
            "INSERT INTO Pola (FORMATKA, POJECIE) VALUES (972, 9723)",
            "INSERT INTO Zestawy (ZESTAW, FORMATKA) VALUES (971, 971)",
            "INSERT INTO Zestawy (ZESTAW, FORMATKA) VALUES (972, 972)",
            "INSERT INTO ProceduryZakladu (ZAKLAD, PROCEDURA) VALUES (9701, 9711)",
            "INSERT INTO ProceduryZakladu (ZAKLAD, PROCEDURA) VALUES (9701, 9712)",
            "INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, ADRMIEJSCOWOSC) VALUES (9731, 'Kowalska', 'Anna', "
            "'Opole')",
        };
        for (const char* sql : wiersze)
            database->Exec(QString::fromUtf8(sql));
        database->Exec(
            QStringLiteral("INSERT INTO Pobyty (KLUCZ, PACJENT, RODZAJ, ZGL_DATA) VALUES (:k, :p, 'S', :d)"),
            {kPobyt, kPacjent, kPrzyjecie});
    }

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        program->UserKey = 7;
        program->Params.WriteAsString(QStringLiteral("JednostkiMiary"), QStringLiteral("mmol"),
                                      QStringLiteral("mmol/l"));
        Db().Exec(QStringLiteral("DELETE FROM Historia"));
        obj = std::make_unique<TobjSzpitala>();
        obj->UserKey = module->UserKey();
        obj->ConnectionId = module->ConnectionId();
        obj->dmPacjenci()->SetKluczPacjenta(kPacjent);
        obj->SetPacjent(kPacjent);
        obj->dmPobyty()->SetKluczPobytu(kPobyt);
        obj->SetPobyt(kPobyt);
        obj->SetState(QStringLiteral("ODDZIAL"));
        obj->dmLaboratorium()->SetLaboratorium(kLaboratorium);
    }

    void TearDown() override {
        obj.reset();
        SysdbaSessionTest::TearDown();
    }

    void Wynik(int procedura, int pobyt, const QDateTime& data, const char* dane) {
        Db().Exec(QStringLiteral("INSERT INTO Historia (KLUCZ, PACJENT, POBYT, ZAKLAD, PROCEDURA, DATA, TYP, "
                                 "RODZAJ, DANE) VALUES (GEN_ID(GET_UNIQUE_KEY_GEN, 1), :pc, :pb, :z, :p, :d, "
                                 "'L', 'W', :dane)"),
                  {kPacjent, pobyt, kLaboratorium, procedura, data, QString::fromUtf8(dane)});
    }

    // Glucose on two days and a blood count on the first, all in the stay.
    void DwaDni() {
        Wynik(kGlukoza, kPobyt, QDateTime(QDate(2026, 3, 11), QTime(8, 0)), "[MEMDANE]\r\nGLU=5.4\r\n");
        Wynik(kMorfologia, kPobyt, QDateTime(QDate(2026, 3, 11), QTime(8, 5)),
              "[MEMDANE]\r\nHGB=13.5\r\nWBC=6.2\r\n");
        Wynik(kGlukoza, kPobyt, QDateTime(QDate(2026, 3, 12), QTime(7, 30)), "[MEMDANE]\r\nGLU=6.1\r\n");
    }

    // Runs the dialog on the object; the work is done as a user would, with the text area in the
    // fixed font. True when it closed with OK.
    bool Uruchom(const std::function<void(TdlgWynikiLabDoKarty&)>& praca) {
        KvnModalScope modal;
        modal.Next([&praca](QWidget& okno) {
            auto& d = dynamic_cast<TdlgWynikiLabDoKarty&>(okno);
            d.WynikiLab->setFont(Czcionka());
            d.ActionList()->UpdateFormState(true, true);
            praca(d);
            return d.result() == QDialog::Accepted;
        });
        QPointer<TdlgWynikiLabDoKarty> dialog;
        return ExecuteDialog(dialog, {}, static_cast<QObject*>(obj.get()));
    }

    static void Zatwierdz(TdlgWynikiLabDoKarty& d) {
        d.ActionList()->UpdateFormState(true, true);
        ASSERT_TRUE(d.acnOK()->isEnabled());
        d.acnOK()->Execute();
    }

    static QStringList Kolumny(TdlgWynikiLabDoKarty& d) {
        QStringList pola;
        for (int i = 0; i < d.grdBadania->ColumnCount(); ++i)
            pola << d.grdBadania->Column(i)->FieldName;
        return pola;
    }

    std::unique_ptr<TobjSzpitala> obj;
    KvnInteractionScope interakcja;
};

} // namespace

// Entries go into columns of 5, 4 or 3 tab stops until the line is wider than all columns but
// one; the columns start where the text area shows its tab stops.
TEST_F(WynikiLabDoKartyTest, EntriesFillTheChosenColumnsThenStartANewLine) {
    const QStringList wpisy = {QStringLiteral("Hemoglobina: 13.5 [g/dl]"),
                               QStringLiteral("WBC: 6.2"),
                               QStringLiteral("Płytki krwi: 250"),
                               QStringLiteral("Erytrocyty: 4.5"),
                               QStringLiteral("MCV: 90"),
                               QStringLiteral("MCH: 30")};
    for (int kolumn : {3, 4, 5}) {
        SCOPED_TRACE(kolumn);
        Uruchom([&](TdlgWynikiLabDoKarty& d) {
            d.rgIloscKolumn->SetItemIndex(kolumn - 3);
            for (const QString& w : wpisy)
                d.DodajWpis(w);
            const QStringList linie = d.WynikiLab->toPlainText().split(u'\n');
            ASSERT_EQ(linie.size(), 2);
            EXPECT_EQ(linie.at(0).split(u'\t', Qt::SkipEmptyParts), wpisy.mid(0, kolumn));
            EXPECT_EQ(linie.at(1).split(u'\t', Qt::SkipEmptyParts), wpisy.mid(kolumn));
            const qreal tabulator = QFontMetricsF(Czcionka()).horizontalAdvance(QStringLiteral("aaaaaaaa"));
            EXPECT_DOUBLE_EQ(d.WynikiLab->tabStopDistance(), tabulator);
            const QList<qreal> poczatki = PoczatkiKolumn(linie.at(0), Czcionka(), tabulator);
            ASSERT_EQ(poczatki.size(), kolumn);
            for (int k = 0; k < kolumn; ++k)
                EXPECT_NEAR(poczatki.at(k), k * (8 - kolumn) * tabulator, 0.5) << "column " << k;
        });
    }
}

// Without columns the entries are joined by ";  "; an entry two columns wide still gets a tab
// before the next one.
TEST_F(WynikiLabDoKartyTest, WithoutColumnsEntriesAreJoinedAndAWideEntryIsKeptApart) {
    Uruchom([](TdlgWynikiLabDoKarty& d) {
        d.cbxWynikiWKolumnach->setChecked(false);
        d.DodajWpis(QStringLiteral("GLU: 5.4"));
        d.DodajWpis(QStringLiteral("HGB: 13.5"));
        EXPECT_EQ(d.WynikiLab->toPlainText(), QStringLiteral("GLU: 5.4;  HGB: 13.5"));
        d.WynikiLab->clear();
        d.cbxWynikiWKolumnach->setChecked(true);
        // With five columns of three tab stops: wider than two columns, narrower than four.
        d.rgIloscKolumn->SetItemIndex(2);
        const QString szeroki = QStringLiteral("Opis: ") + QString(35, u'm');
        d.DodajWpis(szeroki);
        d.DodajWpis(QStringLiteral("HGB: 13.5"));
        EXPECT_EQ(d.WynikiLab->toPlainText().toStdString(),
                  (szeroki + QStringLiteral("\tHGB: 13.5")).toStdString());
    });
}

// A day's title lists each test of that day under its name; double clicks take one value, a
// measurement's latest value or a whole test; OK hands the text over.
TEST_F(WynikiLabDoKartyTest, ClicksComposeTheTextThatOkHandsOver) {
    DwaDni();
    const bool ok = Uruchom([](TdlgWynikiLabDoKarty& d) {
        EXPECT_EQ(d.findChild<TKvnDBEdit*>(QStringLiteral("eNazwImieAdres"))->text().contains("Kowalska"),
                  true);
        EXPECT_EQ(Kolumny(d), QStringList({"Badanie", "OpisPomiaru", "N_11_03_2026", "N_12_03_2026"}));
        EXPECT_FALSE(d.acnOK()->isEnabled());
        EXPECT_FALSE(d.acnWyczysc->isEnabled());
        d.KliknieciePrzyTytule(QStringLiteral("N_11_03_2026"));
        EXPECT_EQ(Zwiniety(*d.WynikiLab), QStringLiteral("11.03.2026\n\nGlukoza\nGlukoza: 5,4 [mmol/l]\n\n"
                                                         "Morfologia\nHemoglobina: 13,5\tLeukocyty: 6,2"));
        d.ActionList()->UpdateFormState(true, true);
        EXPECT_TRUE(d.acnWyczysc->isEnabled());
        d.acnWyczysc->Execute();
        EXPECT_TRUE(d.WynikiLab->toPlainText().isEmpty());

        KvnDataSet& b = *d.grdBadania->DataSet();
        ASSERT_TRUE(b.Locate(QStringLiteral("OpisPomiaru"), QStringLiteral("Glukoza")));
        d.PodwojneKlikniecie(QStringLiteral("N_11_03_2026"));
        d.PodwojneKlikniecie(QStringLiteral("OpisPomiaru"));
        EXPECT_EQ(Zwiniety(*d.WynikiLab), QStringLiteral("Glukoza: 5,4 [mmol/l]\tGlukoza: 6,1 [mmol/l]"));
        ASSERT_TRUE(b.Locate(QStringLiteral("OpisPomiaru"), QStringLiteral("Leukocyty")));
        d.PodwojneKlikniecie(QStringLiteral("Badanie"));
        EXPECT_EQ(Zwiniety(*d.WynikiLab), QStringLiteral("Glukoza: 5,4 [mmol/l]\tGlukoza: 6,1 [mmol/l]\n\n"
                                                         "Morfologia\nHemoglobina: 13,5\tLeukocyty: 6,2"));
        Zatwierdz(d);
    });
    EXPECT_TRUE(ok);
    EXPECT_TRUE(TdlgWynikiLabDoKarty::Wynik().endsWith(QStringLiteral("Leukocyty: 6,2")));
}

// The grid's own double click and title click reach the composing.
TEST_F(WynikiLabDoKartyTest, TheGridsClicksAreTheUsersWay) {
    DwaDni();
    Uruchom([](TdlgWynikiLabDoKarty& d) {
        d.show();
        TKvnDBGrid& g = *d.grdBadania;
        QApplication::processEvents();
        const QModelIndex komorka = g.model()->index(0, 3);
        g.setCurrentIndex(komorka);
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.visualRect(komorka).center());
        QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, g.visualRect(komorka).center());
        EXPECT_EQ(d.WynikiLab->toPlainText(), QStringLiteral("Glukoza: 6,1 [mmol/l]"));
        g.TitleClick(g.Column(2));
        EXPECT_TRUE(
            d.WynikiLab->toPlainText().startsWith(QStringLiteral("Glukoza: 6,1 [mmol/l]\n\n\n11.03.2026")));
        d.hide();
    });
}

// Outside the ward the 90 days before the arrival are shown, the arrival day included; in the
// ward the stay's results. With no results OK waits for typed text.
TEST_F(WynikiLabDoKartyTest, TheResultsOfTheStayOrOfTheNinetyDaysBeforeIt) {
    const struct {
        QDateTime data;
        int pobyt;
    } wyniki[] = {{kPrzyjecie.addDays(-91), 0},
                  {QDateTime(kPrzyjecie.date().addDays(-90), QTime(0, 0)), 0},
                  {QDateTime(kPrzyjecie.date(), QTime(23, 59)), 0},
                  {kPrzyjecie.addDays(1), kPobyt}};
    Uruchom([](TdlgWynikiLabDoKarty& d) {
        EXPECT_EQ(Kolumny(d), QStringList({"Badanie", "OpisPomiaru"}));
        EXPECT_FALSE(d.acnOK()->isEnabled());
        d.WynikiLab->setPlainText(QStringLiteral("Bez badań"));
        d.ActionList()->UpdateFormState(true, true);
        EXPECT_TRUE(d.acnOK()->isEnabled());
    });
    for (const auto& w : wyniki)
        Wynik(kGlukoza, w.pobyt, w.data, "[MEMDANE]\r\nGLU=5.0\r\n");
    Uruchom([](TdlgWynikiLabDoKarty& d) {
        EXPECT_EQ(Kolumny(d), QStringList({"Badanie", "OpisPomiaru", "N_11_03_2026"}));
    });
    obj->SetState(QStringLiteral("IZBA"));
    Uruchom([](TdlgWynikiLabDoKarty& d) {
        EXPECT_EQ(Kolumny(d), QStringList({"Badanie", "OpisPomiaru", "N_10_12_2025", "N_10_03_2026"}));
    });
}
