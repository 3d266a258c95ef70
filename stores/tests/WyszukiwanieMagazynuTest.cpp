#include "framework/dataset/KvnClientDataSet.h"
#include "stores/dProduktyMagazynu.h"
#include "stores/dmStanyMagazynowe.h"
#include "stores/oMagazynu.h"
#include "stores/sIndeks.h"
#include "stores/sProdukty.h"
#include "stores/sStanyMagazynowe.h"
#include "stores/tests/MagazynTestSupport.h"
#include "testsupport/db/SessionTestBed.h"
#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnCheckBox.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/controls/KvnEdit.h"
#include "ui/forms/KvnModal.h"
#include "ui/grid/KvnDBGrid.h"
#include "ui/grid/KvnGridColumn.h"

#include <QLabel>
#include <QPointer>
#include <QScopeGuard>
#include <functional>

namespace {

constexpr int kZwykly = 7700, kWgTypu = 7701;

// Two stores, one keeping its stock by visit type, each with a record of one drug; two index
// entries of different kinds.
class WyszukiwanieMagazynuTest : public SysdbaSessionTest {
protected:
    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        const char* sql[] = {
            "INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (7700, 'Apteczka', 'O')",
            "INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, DANE) VALUES (7701, 'Wg typu', 'O', "
            "'[Domyslne]' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'DoraviziWgTypuWizyty=T')",
            "INSERT INTO Indeks (KLUCZ, NAZWA, TYP, GRUPA) VALUES (7702, 'Ketoprofenum', 'L', 'A')",
            "INSERT INTO Indeks (KLUCZ, NAZWA, TYP, GRUPA) VALUES (7703, 'Kaptopril', 'L', 'B')",
            "INSERT INTO Indeks (KLUCZ, NAZWA, TYP, GRUPA) VALUES (7704, 'Kompresy gazowe', 'M', 'A')",
            "INSERT INTO Indeks (KLUCZ, NAZWA, TYP) VALUES (7705, 'ŻÓŁĆ kapsułki', 'L')",
            "INSERT INTO Produkty (KLUCZ, MATERIAL, NAZWA_HANDLOWA) VALUES (7706, 7702, 'Ketonal 100 mg')",
            "INSERT INTO WMagazynie (KLUCZ, ZAKLAD, MATERIAL, PRODUKT, ILOSC) VALUES (7707, 7700, 7702, "
            "7706, 4)",
            "INSERT INTO WMagazynie (KLUCZ, ZAKLAD, TYPWIZYTY, MATERIAL, PRODUKT, ILOSC) "
            "VALUES (7708, 7701, 'S', 7702, 7706, 2)",
        };
        for (const char* s : sql)
            database->Exec(QString::fromUtf8(s));
    }

    // Opens the stock look-up modally with the arguments; the check runs while it is shown.
    void OtworzStany(QPointer<TskStanyMagazynowe>& okno, TobjMagazynu& obj, const TVarRecsArray& args,
                     std::function<void(TskStanyMagazynowe&)> sprawdz) {
        KvnModalScope modal;
        modal.Next([&sprawdz](QWidget& window) {
            sprawdz(dynamic_cast<TskStanyMagazynowe&>(window));
            return false;
        });
        OpenForm(okno, {.Args = args, .ParamObject = obj.dmStanyMagazynowe(), .Modal = true});
        EXPECT_EQ(modal.Runs(), 1);
    }
};

TEST_F(WyszukiwanieMagazynuTest, ReopenedForTheSameStoreTheStockLookUpKeepsItsListAnotherStoreResetsIt) {
    TobjMagazynu obj;
    QPointer<TskStanyMagazynowe> okno;
    const auto zwolnij = qScopeGuard([&okno] { delete okno.data(); });
    OtworzStany(okno, obj, {QStringLiteral("L"), kZwykly, true}, [](TskStanyMagazynowe& sk) {
        EXPECT_EQ(KluczeListy(sk.DataSet()), QStringLiteral("7707"));
        EXPECT_FALSE(sk.TypWizyty->isHidden() == false);
        EXPECT_FALSE(sk.DataList->ColumnByFieldName(QStringLiteral("OpisTypuWizyty"))->Visible);
    });
    EXPECT_EQ(obj.Magazyn(), kZwykly);
    // Moved elsewhere by the caller: the same store again neither closes the list nor writes the
    // store back.
    obj.SetMagazyn(kWgTypu);
    KvnDataSet* wykaz = obj.dmStanyMagazynowe()->WykazStanow();
    OtworzStany(okno, obj, {QStringLiteral("L"), kZwykly, true},
                [](TskStanyMagazynowe& sk) { EXPECT_EQ(KluczeListy(sk.DataSet()), QStringLiteral("7707")); });
    EXPECT_TRUE(wykaz->Active());
    EXPECT_EQ(obj.Magazyn(), kWgTypu);
    obj.SetMagazyn(kZwykly);
    OtworzStany(okno, obj, {QStringLiteral("L"), kWgTypu, true, 0, 0, false, false, QStringLiteral("S")},
                [](TskStanyMagazynowe& sk) {
                    EXPECT_EQ(KluczeListy(sk.DataSet()), QStringLiteral("7708"));
                    EXPECT_TRUE(sk.TypWizyty->isHidden() == false);
                    EXPECT_TRUE(sk.DataList->ColumnByFieldName(QStringLiteral("OpisTypuWizyty"))->Visible);
                    EXPECT_EQ(sk.Warunki().FieldByName(QStringLiteral("TypWizyty"))->AsString(),
                              QStringLiteral("S"));
                });
    EXPECT_EQ(obj.Magazyn(), kWgTypu);
    // Back to the plain store: the box goes and holds no visit type any more.
    OtworzStany(okno, obj, {QStringLiteral("L"), kZwykly, true}, [](TskStanyMagazynowe& sk) {
        EXPECT_FALSE(sk.TypWizyty->isHidden() == false);
        EXPECT_TRUE(sk.Warunki().FieldByName(QStringLiteral("TypWizyty"))->AsString().isEmpty());
        EXPECT_EQ(KluczeListy(sk.DataSet()), QStringLiteral("7707"));
    });
}

TEST_F(WyszukiwanieMagazynuTest,
       TheNonZeroBoxIsLockedOnlyWhenTheCallerAsksForNonZeroStockAndForbidsTheSwitch) {
    const struct {
        bool niezerowe, wolno;
        bool zaznaczone, dostepne;
    } przypadki[] = {
        {true, false, true, false},
        {true, true, true, true},
        {false, false, true, true}, // the box keeps its own state and stays free
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(p.niezerowe).arg(p.wolno).toStdString());
        TobjMagazynu obj;
        QPointer<TskStanyMagazynowe> okno;
        const auto zwolnij = qScopeGuard([&okno] { delete okno.data(); });
        OtworzStany(okno, obj, {QStringLiteral("L"), kZwykly, p.niezerowe, 0, 0, false, p.wolno},
                    [&p](TskStanyMagazynowe& sk) {
                        EXPECT_EQ(sk.TylkoNiezerowe->isChecked(), p.zaznaczone);
                        EXPECT_EQ(sk.TylkoNiezerowe->isEnabled(), p.dostepne);
                    });
    }
}

TEST_F(WyszukiwanieMagazynuTest, TheIndexLookUpFindsEntriesOfItsTypeByNameAndKind) {
    const struct {
        const char* typ;
        const char* nazwa;
        const char* grupa;
        const char* klucze;
    } przypadki[] = {
        {"L", "k", "", "7703,7702,7705"},
        {"L", "k", "A", "7702"},
        {"M", "k", "", "7704"},
        {"L", "żół", "", "7705"}, // lower case finds capitals with Polish letters
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        QPointer<TskIndeks> okno;
        const auto zwolnij = qScopeGuard([&okno] { delete okno.data(); });
        QString klucze;
        QString tytul;
        KvnModalScope modal;
        modal.Next([&](QWidget& window) {
            auto& sk = dynamic_cast<TskIndeks&>(window);
            tytul = sk.windowTitle();
            EXPECT_EQ(sk.dmProdukty()->TypMaterialu(), QString::fromLatin1(p.typ));
            sk.Nazwa->setText(QString::fromUtf8(p.nazwa));
            sk.Grupa->SetValue(QString::fromLatin1(p.grupa));
            sk.Warunki().FieldByName(QStringLiteral("Grupa"))->SetAsString(QString::fromLatin1(p.grupa));
            sk.OpenData(false);
            klucze = KluczeListy(sk.DataSet());
            return false;
        });
        OpenForm(okno, {.Args = {QString::fromLatin1(p.typ)}, .Modal = true});
        EXPECT_EQ(tytul, QStringLiteral("Wybór grupy produktów"));
        EXPECT_EQ(klucze, QString::fromLatin1(p.klucze));
    }
}

} // namespace

namespace {

TEST_F(WyszukiwanieMagazynuTest, TheProductLookUpShowsFormularyAndStockOnlyForAUnit) {
    const struct {
        int zaklad;
        bool stany;
        bool receptariusz, stan;
    } przypadki[] = {
        {0, true, false, false}, // no unit: neither the formulary box nor the stock
        {kZwykly, false, true, false},
        {kZwykly, true, true, true},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.zaklad * 10 + p.stany);
        QPointer<TskProdukty> okno;
        const auto zwolnij = qScopeGuard([&okno] { delete okno.data(); });
        QString klucze;
        KvnModalScope modal;
        modal.Next([&](QWidget& window) {
            auto& sk = dynamic_cast<TskProdukty&>(window);
            EXPECT_EQ(sk.WReceptariuszu->isHidden(), !p.receptariusz);
            if (p.receptariusz) {
                EXPECT_EQ(sk.WReceptariuszu->text(), QStringLiteral("W receptatiuszu dla : Apteczka"));
            }
            EXPECT_EQ(sk.Niezerowe->isHidden(), !p.stan);
            EXPECT_EQ(sk.DataList->ColumnByFieldName(QStringLiteral("StanBiezacyZakladuOpk"))->Visible,
                      p.stan);
            sk.eNazwa->setText(QStringLiteral("ketonal"));
            sk.OpenData(false);
            klucze = KluczeListy(sk.DataSet());
            if (p.stan) {
                EXPECT_DOUBLE_EQ(sk.DataSet()->FieldByName(QStringLiteral("StanBiezacyZakladu")).AsFloat(),
                                 4);
            }
            return false;
        });
        OpenForm(okno, {.Args = {QStringLiteral("L"), p.zaklad, QStringLiteral("Apteczka"), p.stany},
                        .Modal = true});
        EXPECT_EQ(klucze, QStringLiteral("7706"));
    }
}

TEST_F(WyszukiwanieMagazynuTest, TheProductLookUpNarrowsToItsIndexEntryAndHandsTheRowToAGivenDataSet) {
    // The caller's dataset is one of a module's, with its provider.
    TdmProduktyMagazynu dm;
    TKvnClientDataSet& wiersz = *dm.Produkty();
    QPointer<TskProdukty> okno;
    const auto zwolnij = qScopeGuard([&okno] { delete okno.data(); });
    KvnModalScope modal;
    modal.Next([](QWidget& window) {
        auto& sk = dynamic_cast<TskProdukty&>(window);
        EXPECT_FALSE(sk.DlaMaterialu->isHidden());
        EXPECT_TRUE(sk.DlaMaterialu->isChecked());
        EXPECT_EQ(sk.DlaMaterialu->text(), QStringLiteral("Dla grupy : Ketoprofenum"));
        // Opened restricted, with no other condition: the entry's products are listed at once.
        EXPECT_EQ(KluczeListy(sk.DataSet()), QStringLiteral("7706"));
        sk.actPobierz->Execute();
        return sk.ModalResult() == mrOK;
    });
    EXPECT_TRUE(OpenForm(
        okno, {.Args = {QStringLiteral("L"), 0, QString(), false, 7702, QStringLiteral("Ketoprofenum"), true},
               .ParamObject = &wiersz,
               .Modal = true}));
    ASSERT_TRUE(wiersz.Active());
    EXPECT_EQ(wiersz.FieldByName(QStringLiteral("NAZWA_HANDLOWA")).AsString(),
              QStringLiteral("Ketonal 100 mg"));
    // Without an index entry the box goes and the name given is the next search's.
    modal.Next([](QWidget& window) {
        auto& sk = dynamic_cast<TskProdukty&>(window);
        EXPECT_TRUE(sk.DlaMaterialu->isHidden());
        EXPECT_EQ(sk.eNazwa->text(), QStringLiteral("kapto"));
        return false;
    });
    OpenForm(okno, {.Args = {QStringLiteral("L"), 0, QString(), false, 0, QStringLiteral("kapto")},
                    .ParamObject = &wiersz,
                    .Modal = true});
}

} // namespace
