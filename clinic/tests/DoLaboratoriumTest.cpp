// "Zlecenie do laboratorium" opened from the ward's orders window on an order of type 'L', over
// a laboratory of three tests, one of them with two result concepts.

#include "clinic/fDoLaboratorium.h"
#include "framework/program/KvnInteraction.h"
#include "hospital/stay/tests/SzpitalTestBed.h"
#include "orders/data/dZlecenia.h"
#include "orders/laboratory/dLaboratorium.h"
#include "orders/windows/fZleceniaOddzialu.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/forms/KvnModal.h"

#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <functional>

namespace {

constexpr int kLaboratorium = 7401;
constexpr int kMorfologia = 7411;
constexpr int kGlukoza = 7412;
constexpr int kSod = 7413;

class DoLaboratoriumTest : public SzpitalTest {
protected:
    static void SetUpTestSuite() {
        SzpitalTest::SetUpTestSuite();
        const char* const wiersze[] = {
            "INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, AKTYWNY, MODULOBSLUGI) VALUES (7401, 'Laboratorium', "
            "'L', 'T', 'T')",
            "INSERT INTO Procedury (KLUCZ, NAZWA, MKPM, SYMBOL, TYP, ZESTAW) VALUES (7411, 'Morfologia', "
            "'C55.01', 'MORF', 'L', 741)",
            "INSERT INTO Procedury (KLUCZ, NAZWA, MKPM, SYMBOL, TYP) VALUES (7412, 'Glukoza', 'L43.02', "
            "'GLU', "
            "'L')",
            "INSERT INTO Procedury (KLUCZ, NAZWA, MKPM, SYMBOL, TYP) VALUES (7413, 'Sód', 'M19.01', 'NA', "
            "'L')",
            "INSERT INTO Formatki (KLUCZ, IDENT, NAZWA, OPIS) VALUES (741, 'MORF', 'Morfologia', '')",
            "INSERT INTO Pojecia (KLUCZ, IDENT, NAZWA, TYPWARTOSCI) VALUES (7421, 'HGB', 'Hemoglobina', 'N')",
            "INSERT INTO Pojecia (KLUCZ, IDENT, NAZWA, TYPWARTOSCI) VALUES (7422, 'WBC', 'Leukocyty', 'N')",
            "INSERT INTO Pola (FORMATKA, POJECIE) VALUES (741, 7421)",
            "INSERT INTO Pola (FORMATKA, POJECIE) VALUES (741, 7422)",
            "INSERT INTO Zestawy (ZESTAW, FORMATKA) VALUES (741, 741)",
        };
        for (const char* sql : wiersze)
            database->Exec(QString::fromUtf8(sql));
        for (int procedura : {kMorfologia, kGlukoza, kSod})
            database->Exec(
                QStringLiteral("INSERT INTO ProceduryZakladu (ZAKLAD, PROCEDURA) VALUES (7401, :p)"),
                {procedura});
    }

    void SetUp() override {
        SzpitalTest::SetUp();
        PrawoDoOddzialu();
        for (const char* t :
             {"DELETE FROM Zlecenia", "DELETE FROM RuchOddzialowy", "DELETE FROM DaneRuchuSzpitalnego",
              "DELETE FROM NumeryRuchuSzpitalnego", "DELETE FROM Pobyty"})
            Db().Exec(QString::fromLatin1(t));
        UstawieniaOddzialu(QString());
        pobyt = OtwartyPobytNaOddziale(Chwila(2026, 3, 1, 8));
    }

    void TearDown() override {
        delete okno.data();
        SzpitalTest::TearDown();
    }

    void UstawieniaOddzialu(const QString& dane) {
        Db().Exec(QStringLiteral("UPDATE Zaklady SET DANE = :d WHERE KLUCZ = :k"),
                  {dane.isEmpty() ? QVariant() : QVariant(dane), kOddzial});
    }

    // A laboratory order of the stay with its chosen tests.
    int Zlecenie(const char* rodzaj, const QString& dane = {}, int kontynuacja = 0) {
        const int klucz =
            Db().Select(QStringLiteral("SELECT GEN_ID(DAJ_ZLECENIE_GEN, 1) FROM RDB$DATABASE")).toInt();
        Db().Exec(QStringLiteral(
                      "INSERT INTO Zlecenia (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, ZLC_ZAKLAD, "
                      "WYK_ZAKLAD, TYP, RODZAJ, STAN, DATA, NA_KIEDY, DANE, KONTYNUACJA) VALUES (:k, :p, "
                      ":o, 1, :z, :z2, :w, 'L', :r, 'D', :d, :n, :dane, :kon)"),
                  {klucz, kPacjent, pobyt, kOddzial, kOddzial, kLaboratorium, QString::fromLatin1(rodzaj),
                   Chwila(2026, 3, 9, 9), Chwila(2026, 3, 10, 9),
                   dane.isEmpty() ? QVariant() : QVariant(dane),
                   kontynuacja > 0 ? QVariant(kontynuacja) : QVariant()});
        return klucz;
    }

    static QString Wybor(const QStringList& identyfikatory) {
        TKvnParamList dane;
        for (const QString& i : identyfikatory)
            dane.WriteAsBoolean(i, QStringLiteral("Cale:") + i, true);
        return dane.ParamText();
    }

    // The order opened from the ward's orders window ("Dane zlecenia"); the step works the
    // laboratory window as a person would.
    void OtworzZlecenie(int klucz, bool blokada, const std::function<void(TfrmDoLaboratorium&)>& krok) {
        obj->FCanEditDaneOddzialu = !blokada;
        if (!okno)
            OpenForm(okno, {.ParamObject = obj.get(),
                            .ZakladOrg = kOddzial,
                            .NazwaZakladuOrg = QStringLiteral("Oddział 701")});
        okno->OtworzZlecenia();
        ASSERT_TRUE(obj->dmZlecenia()->Zlecenia()->Locate(QStringLiteral("KLUCZ"), klucz));
        Stany(*okno);
        bool otwarte = false;
        modalne.Next([&](QWidget& w) {
            auto& lab = dynamic_cast<TfrmDoLaboratorium&>(w);
            otwarte = true;
            EXPECT_EQ(lab.windowTitle(), QStringLiteral("Zlecenie do laboratorium"));
            Stany(lab);
            krok(lab);
            return true;
        });
        okno->actOpisZlecenia->Execute();
        EXPECT_TRUE(otwarte) << "the ward's orders window opens the laboratory window";
    }

    static void Stany(TkvnForm& f) {
        f.KvnTestForm();
        f.ActionList()->UpdateFormState(true, true);
    }

    static QStringList Oferowane(const TfrmDoLaboratorium& lab, bool tylkoWybrane = false) {
        QStringList nazwy;
        for (int i = 0; i < lab.lbBadania->count(); ++i)
            if (!tylkoWybrane || lab.lbBadania->item(i)->checkState() == Qt::Checked)
                nazwy << lab.lbBadania->item(i)->text();
        return nazwy;
    }

    int pobyt = 0;
    QPointer<TfrmZleceniaOddzialu> okno;
    KvnClockScope zegar{Chwila(2026, 3, 10, 12)};
    KvnInteractionScope interakcja;
    KvnModalScope modalne;
};

TEST_F(DoLaboratoriumTest, TheUnitsListLimitsTheTestsOfferedAndTheOrderShowsItsChoice) {
    const struct {
        const char* ustawienia;
        QStringList oferowane;
    } cases[] = {
        {"", {QStringLiteral("Glukoza"), QStringLiteral("Morfologia"), QStringLiteral("Sód")}},
        {"[BadaniaLaboratorium]\n7411=Morfologia\n7413=Sód\n",
         {QStringLiteral("Morfologia"), QStringLiteral("Sód")}},
    };
    const int klucz = Zlecenie("J", Wybor({QStringLiteral("C55.01")}));
    for (const auto& c : cases) {
        UstawieniaOddzialu(QString::fromUtf8(c.ustawienia));
        OtworzZlecenie(klucz, false, [&](TfrmDoLaboratorium& lab) {
            EXPECT_EQ(Oferowane(lab), c.oferowane) << c.ustawienia;
            EXPECT_EQ(Oferowane(lab, true), QStringList{QStringLiteral("Morfologia")}) << c.ustawienia;
            EXPECT_EQ(lab.mWybrano->toPlainText(), QStringLiteral("Morfologia"));
        });
    }
}

TEST_F(DoLaboratoriumTest, TickedTestsAreSavedWithTheirConceptsAndReopenAsChosen) {
    const int klucz = Zlecenie("J");
    OtworzZlecenie(klucz, false, [](TfrmDoLaboratorium& lab) {
        ASSERT_TRUE(lab.GetFormState(QStringLiteral("CANEDIT")));
        for (int i = 0; i < lab.lbBadania->count(); ++i)
            if (lab.lbBadania->item(i)->text() != u"Glukoza")
                lab.lbBadania->item(i)->setCheckState(Qt::Checked);
        Stany(lab);
        EXPECT_TRUE(lab.actZapisz->isEnabled());
        lab.actZapisz->Execute();
    });
    const TKvnParamList dane(
        Db().Select(QStringLiteral("SELECT DANE FROM Zlecenia WHERE KLUCZ = :k"), {klucz}).toString());
    EXPECT_TRUE(dane.ReadAsBoolean(QStringLiteral("C55.01"), QStringLiteral("Cale:C55.01"), false));
    EXPECT_TRUE(dane.ReadAsBoolean(QStringLiteral("C55.01"), QStringLiteral("HGB"), false))
        << "with its concepts";
    EXPECT_TRUE(dane.ReadAsBoolean(QStringLiteral("C55.01"), QStringLiteral("WBC"), false));
    EXPECT_TRUE(dane.ReadAsBoolean(QStringLiteral("M19.01"), QStringLiteral("Cale:M19.01"), false));
    EXPECT_FALSE(dane.ReadAsBoolean(QStringLiteral("L43.02"), QStringLiteral("Cale:L43.02"), false));
    OtworzZlecenie(klucz, false, [](TfrmDoLaboratorium& lab) {
        EXPECT_EQ(Oferowane(lab, true), (QStringList{QStringLiteral("Morfologia"), QStringLiteral("Sód")}));
    });
}

TEST_F(DoLaboratoriumTest, ALockedWindowOrAnOrderWithDerivedOnesAllowsNoChangeButAStandingOneCanBeClosed) {
    const int stale = Zlecenie("S", Wybor({QStringLiteral("L43.02")}));
    Zlecenie("J", Wybor({QStringLiteral("L43.02")}), stale);
    const int zwykle = Zlecenie("J", Wybor({QStringLiteral("L43.02")}));
    const struct {
        const char* what;
        int klucz;
        bool blokada;
        bool zamknij;
    } cases[] = {
        {"locked", zwykle, true, false},
        {"with derived orders", stale, false, true},
    };
    for (const auto& c : cases) {
        OtworzZlecenie(c.klucz, c.blokada, [&](TfrmDoLaboratorium& lab) {
            EXPECT_FALSE(lab.GetFormState(QStringLiteral("CANEDIT"))) << c.what;
            EXPECT_FALSE(lab.actUsun->isEnabled()) << c.what;
            EXPECT_FALSE(lab.actDomyslne->isEnabled()) << c.what;
            QListWidgetItem* sod = lab.lbBadania->findItems(QStringLiteral("Sód"), Qt::MatchExactly).value(0);
            ASSERT_NE(sod, nullptr);
            sod->setCheckState(Qt::Checked);
            EXPECT_EQ(sod->checkState(), Qt::Unchecked) << c.what << ": the tick does not hold";
            EXPECT_FALSE(Edytowany(*lab.dmZlecenia()->Zlecenia())) << c.what;
            Stany(lab);
            EXPECT_EQ(lab.actZamknij->isEnabled(), c.zamknij) << c.what;
            if (c.zamknij) {
                interakcja.Script().AnswerNext(true);
                lab.actZamknij->Execute();
            }
        });
    }
    EXPECT_EQ(Db().Select(QStringLiteral("SELECT STAN FROM Zlecenia WHERE KLUCZ = :k"), {stale})
                  .toString()
                  .trimmed(),
              QStringLiteral("W"));
}

TEST_F(DoLaboratoriumTest, MarkingDoneSetsTheStateAndTheTimeInOneSave) {
    const int klucz = Zlecenie("J", Wybor({QStringLiteral("L43.02")}));
    OtworzZlecenie(klucz, false, [this](TfrmDoLaboratorium& lab) {
        ASSERT_TRUE(lab.actWykonane->isEnabled());
        interakcja.Script().AnswerNext(true);
        lab.actWykonane->Execute();
    });
    EXPECT_EQ(Db().Select(QStringLiteral("SELECT STAN FROM Zlecenia WHERE KLUCZ = :k"), {klucz})
                  .toString()
                  .trimmed(),
              QStringLiteral("W"));
    EXPECT_EQ(
        Db().Select(QStringLiteral("SELECT WYK_DATA FROM Zlecenia WHERE KLUCZ = :k"), {klucz}).toDateTime(),
        Chwila(2026, 3, 10, 12));
}

// A new order from the ward's orders window goes to "Zlecenie do laboratorium" even for a laboratory
// that keeps duty schedules; it is a routine order for the day of its issue and saves as such.
TEST_F(DoLaboratoriumTest, ANewOrderFromTheWardGoesToTheLaboratoryWindowNotToABooking) {
    Db().Exec(QStringLiteral("DELETE FROM Dyzur"));
    Db().Exec(QStringLiteral(
        "UPDATE OR INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE, GRUPA) VALUES (7431, 'Lis', 'Ewa', 'L') "
        "MATCHING (KLUCZ)"));
    Db().Exec(QStringLiteral(
        "UPDATE OR INSERT INTO Slowniki_placowe (TYP, IDENT, NAZWA) VALUES ('TDZ', 'LAB', 'Pobrania') "
        "MATCHING (TYP, IDENT)"));
    Db().Exec(
        QStringLiteral("INSERT INTO Dyzur (KLUCZ, OSOBA, ANGAZ, ZAKLAD, TYP_DYZURU, DATA_OD, DATA_DO, "
                       "LIMIT_W, JEDNORAZOWO, LP_START) VALUES (7432, 7431, 1, :z, 'LAB', :od, :do, 15, "
                       "1, 1)"),
        {kLaboratorium, Chwila(2026, 3, 11, 8), Chwila(2026, 3, 11, 10)});
    const auto sprzatnij = qScopeGuard([this] { Db().Exec(QStringLiteral("DELETE FROM Dyzur")); });
    OpenForm(
        okno,
        {.ParamObject = obj.get(), .ZakladOrg = kOddzial, .NazwaZakladuOrg = QStringLiteral("Oddział 701")});
    okno->OtworzZlecenia();
    Stany(*okno);
    ASSERT_TRUE(okno->actDolaboratorium->isEnabled());
    ASSERT_EQ(okno->mnLaboratoria->actions().size(), 1);
    QString otwarte;
    modalne.Next([&](QWidget& w) {
        otwarte = QString::fromLatin1(w.metaObject()->className());
        auto* lab = qobject_cast<TfrmDoLaboratorium*>(&w);
        if (!lab)
            return false;
        const KvnDataSet& z = *lab->dmZlecenia()->Zlecenia();
        EXPECT_EQ(z.FieldByName(QStringLiteral("TYP")).AsString(), QStringLiteral("L"));
        EXPECT_EQ(z.FieldByName(QStringLiteral("WYK_ZAKLAD")).AsInteger(), kLaboratorium);
        EXPECT_EQ(z.FieldByName(QStringLiteral("NA_KIEDY")).AsDateTime(), Chwila(2026, 3, 10, 0));
        EXPECT_EQ(z.FieldByName(QStringLiteral("PILNOSC")).AsString().trimmed(), QStringLiteral("R"));
        Stany(*lab);
        QListWidgetItem* sod = lab->lbBadania->findItems(QStringLiteral("Sód"), Qt::MatchExactly).value(0);
        EXPECT_NE(sod, nullptr);
        if (!sod)
            return false;
        sod->setCheckState(Qt::Checked);
        Stany(*lab);
        EXPECT_TRUE(lab->actZapisz->isEnabled());
        lab->actZapisz->Execute();
        return true;
    });
    okno->mnLaboratoria->actions().first()->trigger();
    EXPECT_EQ(otwarte, QStringLiteral("TfrmDoLaboratorium"))
        << interakcja.Script().Messages().join(u';').toStdString();
    EXPECT_EQ(Db().Select(QStringLiteral("SELECT TYP || PILNOSC || RODZAJ || STAN FROM Zlecenia WHERE "
                                         "WYK_ZAKLAD = :w AND NA_KIEDY = :n"),
                          {kLaboratorium, Chwila(2026, 3, 10, 0)})
                  .toString(),
              QStringLiteral("LRJD"));
}

} // namespace
