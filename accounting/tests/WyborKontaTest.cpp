#include "accounting/oFinanse.h"
#include "accounting/sWyborKonta.h"
#include "accounting/tests/KsiegiTestBed.h"
#include "helpers/finfunc/RoczneDaneFinansowe.h"
#include "platform/core/KvnError.h"
#include "registers/firms/sFirmy.h"
#include "testsupport/QtPrinters.h"
#include "ui/actions/KvnAction.h"
#include "ui/forms/KvnModal.h"
#include "ui/shell/KvnExceptionHandler.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {

// The seeded chart with a three-level account 300-1-05 and an account 310 whose path meets a
// firm and then a unit level.
class WyborKontaTest : public KsiegiTest {
protected:
    static void SetUpTestSuite() {
        KsiegiTest::SetUpTestSuite();
        const char* row =
            "INSERT INTO SkladnikiKont (KLUCZ, ROK, TYP, RODZAJ, NADRZEDNY, DOTYCZY, NAZWA, SYMBOL, "
            "BILANS) VALUES (:k, :rok, :t, :r, :n, 0, :nazwa, :s, :b)";
        const struct {
            int klucz;
            const char* typ;
            const char* rodzaj;
            int nadrzedny;
            const char* nazwa;
            const char* symbol;
            const char* bilans;
        } rows[] = {
            {300, "K", "S", 1, "Środki trwałe", "300", "A"}, {301, "K", "A", 300, "Budynki", "1", ""},
            {302, "K", "A", 301, "Szpital", "05", ""},       {310, "K", "S", 1, "Rozliczenia", "310", "A"},
            {311, "K", "K", 310, "Firma", "", ""},           {312, "K", "M", 311, "Jednostka", "", ""}};
        for (const auto& r : rows)
            database->Exec(row, {r.klucz, Rok, r.typ, r.rodzaj, r.nadrzedny, QString::fromUtf8(r.nazwa),
                                 r.symbol, r.bilans});
    }

    void SetUp() override {
        KsiegiTest::SetUp();
        finanse = std::make_unique<TobjFinanse>(nullptr, nullptr);
        dane = &finanse->DaneRoczne(0, Rok);
        KvnSetExceptionHandler([this](std::exception_ptr e) {
            try {
                std::rethrow_exception(e);
            } catch (const EKvnError& k) {
                bledy << k.Message();
            } catch (...) {
                bledy << QStringLiteral("?");
            }
        });
    }

    void TearDown() override {
        KvnSetExceptionHandler({});
        finanse.reset();
        KsiegiTest::TearDown();
    }

    // Opens the tree through the finance context with the arguments; the step works the window
    // and tells how it ended.
    bool Wybor(const TVarRecsArray& args, std::function<bool(TskWyborKonta&)> krok) {
        KvnModalScope modal;
        modal.Next([&](QWidget& w) { return krok(dynamic_cast<TskWyborKonta&>(w)); });
        return finanse->WyborKonta(*dane, args);
    }

    static void Wpisz(TskWyborKonta& f, const char* tekst) {
        f.PoleKonta->setText(QString::fromUtf8(tekst));
        emit f.PoleKonta->textEdited(f.PoleKonta->text());
    }

    static QString Biezacy(TskWyborKonta& f) {
        return f.Drzewo->currentItem() ? f.Drzewo->currentItem()->text(0) : QString();
    }

    std::unique_ptr<TobjFinanse> finanse;
    TRoczneDaneFinansowe* dane = nullptr;
    QStringList bledy;
};

TEST_F(WyborKontaTest, TypingCompletesADashOnceAndWalksDownSingleChildren) {
    const bool ok = Wybor({QString(), false}, [](TskWyborKonta& f) {
        Wpisz(f, "20");
        Wpisz(f, "201");
        EXPECT_EQ(f.PoleKonta->text(), QStringLiteral("201-")) << "several children: a dash";
        Wpisz(f, "201");
        EXPECT_EQ(f.PoleKonta->text(), QStringLiteral("201")) << "the deleted dash stays deleted";
        Wpisz(f, "20");
        Wpisz(f, "202");
        EXPECT_EQ(f.PoleKonta->text(), QStringLiteral("202-01")) << "one child: walked down";
        EXPECT_EQ(Biezacy(f), QStringLiteral("01 : Składnik"));
        Wpisz(f, "2");
        Wpisz(f, "29");
        EXPECT_EQ(f.Drzewo->currentItem(), nullptr) << "nothing matches";
        EXPECT_FALSE(f.actPobierz->isEnabled());
        return false;
    });
    EXPECT_FALSE(ok);
}

TEST_F(WyborKontaTest, ADictionaryListShowsItsEntriesAndTheThreeLevelKeyPathIsTaken) {
    const bool ok = Wybor({QString(), false, true}, [](TskWyborKonta& f) {
        Wpisz(f, "55");
        Wpisz(f, "550");
        QTreeWidgetItem* lista = f.Drzewo->currentItem();
        EXPECT_EQ(lista ? lista->text(0) : QString(), QStringLiteral("550 : Składnik"));
        QStringList wpisy;
        for (int i = 0; lista && i < lista->childCount(); ++i)
            wpisy << lista->child(i)->text(0);
        EXPECT_EQ(wpisy, (QStringList{"U1 : Składnik", "U10 : Składnik", "U2 : Składnik"}));

        Wpisz(f, "30");
        Wpisz(f, "300");
        EXPECT_EQ(f.PoleKonta->text(), QStringLiteral("300-1-05"));
        EXPECT_EQ(f.KluczeKonta(), QStringLiteral(";000300;000301;000302;"));
        EXPECT_EQ(f.NazwaKonta(), QStringLiteral("Środki trwałe, Budynki, Szpital"));
        EXPECT_TRUE(f.Ewidencyjne());
        EXPECT_EQ(f.TypKsiegowy(), QStringLiteral("A"));
        EXPECT_TRUE(f.PrzyciskDoPliku->isVisibleTo(&f));
        QTemporaryDir dir;
        const QString plik = dir.filePath(QStringLiteral("plan.txt"));
        f.ZapiszDoPliku(plik);
        QFile czytaj(plik);
        EXPECT_TRUE(czytaj.open(QIODevice::ReadOnly));
        const QString tekst = QString::fromUtf8(czytaj.readAll());
        EXPECT_TRUE(tekst.contains(QStringLiteral("\n  1 : Budynki\n    05 : Szpital\n")))
            << tekst.toStdString();
        f.actPobierz->trigger();
        return f.ModalResult() == mrOK;
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(dane->SymbolKonta, QStringLiteral("300-1-05"));
    EXPECT_EQ(dane->KluczeKonta, QStringLiteral(";000300;000301;000302;"));
    EXPECT_TRUE(dane->Ewidencyjne);
}

TEST_F(WyborKontaTest, OnlyRecordLevelAccountsMayBeTakenWhenAskedAndAStartingTextIsSearched) {
    const bool ok = Wybor({QStringLiteral("201"), true}, [](TskWyborKonta& f) {
        EXPECT_EQ(f.PoleKonta->text(), QStringLiteral("201-"));
        EXPECT_EQ(Biezacy(f), QStringLiteral("201 : Składnik"));
        EXPECT_FALSE(f.actPobierz->isEnabled()) << "a synthetic account with children";
        Wpisz(f, "201-0");
        Wpisz(f, "201-01");
        EXPECT_TRUE(f.actPobierz->isEnabled());
        return false;
    });
    EXPECT_FALSE(ok);
}

TEST_F(WyborKontaTest, AFirmLevelWithoutAFirmOpensTheFirmLookUpAndCancelKeepsTheForm) {
    KvnModalScope modal;
    int szukan = 0;
    modal.Next([&](QWidget& w) {
        auto& f = dynamic_cast<TskWyborKonta&>(w);
        Wpisz(f, "20");
        Wpisz(f, "203");
        EXPECT_EQ(f.PoleKonta->text(), QStringLiteral("203-K"));
        EXPECT_EQ(f.TypObiektu(), QStringLiteral("K"));
        EXPECT_TRUE(f.actWyborObiektu->isEnabled()) << "the object menu of a firm level";
        f.actPobierz->trigger();
        EXPECT_EQ(szukan, 1) << "the firm look-up opened";
        EXPECT_EQ(f.ModalResult(), mrNone) << "cancelled: the form stays";
        return false;
    });
    modal.Next([&](QWidget& w) {
        EXPECT_NE(dynamic_cast<TskFirmy*>(&w), nullptr);
        ++szukan;
        return false;
    });
    EXPECT_FALSE(finanse->WyborKonta(*dane, {QString(), true}));
    EXPECT_TRUE(dane->SymbolKonta.isEmpty());
}

// A program with a firm window of its own makes the new firm of an account there; the firm saved
// becomes the account's object, none saved leaves the level without one.
TEST_F(WyborKontaTest, AProgramsOwnFirmWindowMakesTheNewFirmOfAnAccount) {
    database->Exec(QStringLiteral("INSERT INTO Firmy (KLUCZ, NAZWA) VALUES (7890, 'Hurtownia Nowa')"));
    const auto zwolnij = qScopeGuard([] { TskWyborKonta::NowaFirma = nullptr; });
    // The hook is a plain function: what it sees and answers goes through the test's statics.
    static int nowych = 0;
    static int zapisana = 0;
    static TobjFinanse* kontekst = nullptr;
    nowych = 0;
    zapisana = 0;
    kontekst = nullptr;
    TskWyborKonta::NowaFirma = [](TobjFinanse* AKontekst) {
        kontekst = AKontekst;
        ++nowych;
        return zapisana;
    };
    Wybor({QString(), false}, [&](TskWyborKonta& f) {
        Wpisz(f, "203");
        EXPECT_EQ(f.TypObiektu(), QStringLiteral("K"));
        EXPECT_TRUE(f.actNowyObiekt->isEnabled());
        f.actNowyObiekt->trigger();
        EXPECT_EQ(f.DotyczyObiektu(), 0) << "nothing saved";
        zapisana = 7890;
        f.actNowyObiekt->trigger();
        f.actPobierz->trigger();
        EXPECT_EQ(f.DotyczyObiektu(), 7890);
        return true;
    });
    EXPECT_EQ(nowych, 2);
    EXPECT_EQ(kontekst, finanse.get());
    EXPECT_TRUE(dane->NazwaObiektu.contains(u"Hurtownia Nowa")) << dane->NazwaObiektu.toStdString();
}

TEST_F(WyborKontaTest, TwoObjectLevelsOnOnePathAreAFaultOfTheChart) {
    Wybor({QString(), false}, [this](TskWyborKonta& f) {
        Wpisz(f, "31");
        Wpisz(f, "310");
        return false;
    });
    ASSERT_FALSE(bledy.isEmpty());
    EXPECT_TRUE(
        bledy.constFirst().startsWith(QStringLiteral("Błędny opis struktury konta\n\rza dużo odniesień do")))
        << bledy.constFirst().toStdString();
}

} // namespace
