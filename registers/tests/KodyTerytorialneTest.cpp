#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnProgram.h"
#include "registers/lookups/dKodyTerytorialne.h"
#include "registers/lookups/sKodyMiast.h"
#include "registers/lookups/tSeekKodTeryt.h"
#include "testsupport/db/SessionTestBed.h"
#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/controls/KvnEdit.h"
#include "ui/controls/KvnTreeView.h"
#include "ui/forms/KvnModal.h"

#include <QLabel>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

namespace {

class KodyTerytorialneTest : public SysdbaSessionTest {
protected:
    KodyTerytorialneTest() : SysdbaSessionTest(TestProgram::Bound) {}

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        program->Params.ReadFromString(QStringLiteral("[Wojewodztwa]\r\n10=łódzkie\r\n14=mazowieckie\r\n"),
                                       aplmOverWrite);
        program->Variables.WriteAsString(QStringLiteral("Domyslne"), QStringLiteral("Wojewodztwo"),
                                         QStringLiteral("10"));
        if (Db().Count("SELECT COUNT(*) FROM Powiaty WHERE WOJEWODZTWO = '10'") > 0)
            return;
        const char* const powiaty[][3] = {
            {"10", "01", "bełchatowski"}, {"10", "20", "zgierski"}, {"14", "65", "Warszawa"}};
        for (const auto& p : powiaty)
            Db().Exec("INSERT INTO Powiaty (WOJEWODZTWO, POWIAT, NAZWA) VALUES (:w, :p, :n)",
                      {QString::fromUtf8(p[0]), QString::fromUtf8(p[1]), QString::fromUtf8(p[2])});
        // An urban-rural commune is there as a whole (kind 3) and as its town (4) and rural (5) parts.
        const char* const gminy[][5] = {
            {"10", "01", "01", "1", "Bełchatów"},      {"10", "01", "05", "3", "Zelów"},
            {"10", "01", "05", "4", "Zelów - miasto"}, {"10", "01", "05", "5", "Zelów - obszar wiejski"},
            {"10", "20", "03", "1", "Zgierz"},         {"10", "20", "08", "2", "Parzęczew"},
            {"14", "65", "01", "1", "Warszawa"}};
        for (const auto& g : gminy)
            Db().Exec(
                "INSERT INTO Gminy (WOJEWODZTWO, POWIAT, GMINA, RODZAJGMINY, NAZWA) VALUES (:w, :p, :g, :r, "
                ":n)",
                {QString::fromUtf8(g[0]), QString::fromUtf8(g[1]), QString::fromUtf8(g[2]),
                 QString::fromUtf8(g[3]), QString::fromUtf8(g[4])});
        const char* const miasta[][3] = {
            {"1061011", "0958503", "Łódź"},      {"1020054", "0965540", "Aleksandrów Łódzki"},
            {"1020031", "0970340", "Zgierz"},    {"1001054", "0973260", "Zelów"},
            {"1001011", "0936280", "Bełchatów"}, {"1020082", "0701770", "Łódka"}};
        for (const auto& m : miasta)
            Db().Exec("INSERT INTO Kody_miast (KOD_GMINY, KOD_MIASTA, MIASTO) VALUES (:g, :m, :n)",
                      {QString::fromUtf8(m[0]), QString::fromUtf8(m[1]), QString::fromUtf8(m[2])});
    }

    void TearDown() override {
        ReleaseForm(drzewo);
        ReleaseForm(miasta);
        SysdbaSessionTest::TearDown();
    }

    // The codes the tree offers, in its order.
    QStringList Kody() const {
        QStringList kody;
        KvnDataSet& d = *drzewo->Dane;
        for (d.First(); !d.Eof(); d.Next())
            kody << d.FieldByName(QStringLiteral("Result")).AsString();
        return kody;
    }

    QStringList Miasta() const {
        QStringList nazwy;
        KvnDataSet& d = *miasta->dmKodyTerytorialne()->KodyMiast();
        for (d.First(); !d.Eof(); d.Next())
            nazwy << d.FieldByName(QStringLiteral("MIASTO")).AsString();
        return nazwy;
    }

    QPointer<TtrSeekKodTeryt> drzewo;
    QPointer<TskKodyMiast> miasta;
};

TEST_F(KodyTerytorialneTest,
       TheTreeOffersTheCommunePartsOfTheDefaultVoivodeshipButNeverAWholeUrbanRuralCommune) {
    ASSERT_TRUE(OpenForm(drzewo));
    EXPECT_EQ(drzewo->windowTitle(), QStringLiteral("Wybór kodu terytorialnego"));
    EXPECT_EQ(drzewo->Wojewodztwo(), QStringLiteral("10"));
    EXPECT_EQ(Kody(), (QStringList{"1001011", "1001054", "1001055", "1020031", "1020082"}));
    KvnDataSet& d = *drzewo->Dane;
    ASSERT_TRUE(d.Locate(QStringLiteral("Result"), QStringLiteral("1001054")));
    EXPECT_EQ(d.FieldByName(QStringLiteral("Opis")).AsString(),
              QStringLiteral("łódzkie, bełchatowski, Zelów - miasto"));
    EXPECT_EQ(d.FieldByName(QStringLiteral("Key1")).AsString(), QStringLiteral("01"));
    EXPECT_EQ(d.FieldByName(QStringLiteral("Key2")).AsString(), QStringLiteral("054"));
    // Counties on top, their communes below.
    ASSERT_EQ(drzewo->TreeView->topLevelItemCount(), 2);
    EXPECT_EQ(drzewo->TreeView->topLevelItem(0)->childCount(), 3);

    // Without a voivodeship every one is offered; another one shows only its own.
    drzewo->SetWojewodztwo(QString());
    EXPECT_EQ(Kody().size(), 6);
    drzewo->SetWojewodztwo(QStringLiteral("14"));
    EXPECT_EQ(Kody(), QStringList{"1465011"});
}

TEST_F(KodyTerytorialneTest, TheNameFilterPassesRowsHoldingEveryWordInAnyOrder) {
    ASSERT_TRUE(OpenForm(drzewo));
    const struct {
        const char* nazwa;
        QStringList kody;
    } przypadki[] = {
        {"zelów miasto", {"1001054"}},
        {"MIASTO   Zelów", {"1001054"}},
        {"wiejski bełchatowski", {"1001055"}},
        {"zgierski", {"1020031", "1020082"}},
        {"Zelów Zgierz", {}},
        {"", {"1001011", "1001054", "1001055", "1020031", "1020082"}},
    };
    for (const auto& p : przypadki) {
        drzewo->eNazwa->setText(QString::fromUtf8(p.nazwa));
        drzewo->NazwaZmieniona();
        EXPECT_EQ(Kody(), p.kody) << p.nazwa;
        // Nothing left: the typed text turns to the warning colour; the text itself stays.
        const QColor kolor = drzewo->eNazwa->palette().color(QPalette::Text);
        EXPECT_EQ(kolor == program->ColorWarning, p.kody.isEmpty()) << p.nazwa;
        EXPECT_EQ(drzewo->eNazwa->text(), QString::fromUtf8(p.nazwa));
    }
}

TEST_F(KodyTerytorialneTest, TheTownSearchFindsTownsWhateverTheLetterCaseTyped) {
    ASSERT_TRUE(OpenForm(miasta));
    EXPECT_EQ(miasta->windowTitle(), QStringLiteral("Wybór miasta"));
    // At creation every town, in the order of the Polish alphabet.
    EXPECT_EQ(Miasta(), (QStringList{"Aleksandrów Łódzki", "Bełchatów", "Łódka", "Łódź", "Zelów", "Zgierz"}));
    const struct {
        const char* tekst;
        QStringList miasta;
    } przypadki[] = {
        {"łódź", {"Łódź"}},
        {"ŁÓDŹ", {"Łódź"}},
        {"łódzki", {"Aleksandrów Łódzki"}},
        {"ów", {"Aleksandrów Łódzki", "Bełchatów", "Zelów"}},
        {"zel", {"Zelów"}},
        // Typed text is a value, never a part of the statement.
        {"x' OR '1'='1", {}},
    };
    for (const auto& p : przypadki) {
        miasta->eMiasto->setText(QString::fromUtf8(p.tekst));
        miasta->SeekText = miasta->eMiasto->text();
        miasta->Seek(false);
        EXPECT_EQ(Miasta(), p.miasta) << p.tekst;
    }
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Kody_miast"), 6);

    // The caller reads the town, its code and the commune's code of the pick.
    miasta->eMiasto->setText(QStringLiteral("zgierz"));
    miasta->SeekText = miasta->eMiasto->text();
    miasta->Seek(false);
    miasta->DoSetResult();
    ASSERT_TRUE(SeekResultDataSet);
    EXPECT_EQ(SeekResultDataSet->FieldByName(QStringLiteral("MIASTO")).AsString(), QStringLiteral("Zgierz"));
    EXPECT_EQ(SeekResultDataSet->FieldByName(QStringLiteral("KOD_MIASTA")).AsString(),
              QStringLiteral("0970340"));
    EXPECT_EQ(SeekResultDataSet->FieldByName(QStringLiteral("KOD_GMINY")).AsString(),
              QStringLiteral("1020031"));
    EXPECT_EQ(SeekResultDataSet->FieldByName(QStringLiteral("OpisKoduTer")).AsString(),
              QStringLiteral("łódzkie, zgierski, Zgierz"));
}

TEST_F(KodyTerytorialneTest, CallersGetTheCodeOfTheCommuneAndTheChosenTown) {
    KvnModalScope modal;
    modal.Next([](QWidget& window) {
        auto& f = dynamic_cast<TtrSeekKodTeryt&>(window);
        f.eNazwa->setText(QStringLiteral("parzęczew"));
        f.NazwaZmieniona();
        EXPECT_TRUE(f.NameSeek(QStringLiteral("Parzęczew")));
        EXPECT_EQ(f.LOpisKodu->text(), QStringLiteral("łódzkie, zgierski, Parzęczew   1020082"));
        f.actPobierz->Execute();
        return f.ModalResult() == mrOK;
    });
    EXPECT_EQ(TtrSeekKodTeryt::Wybierz(drzewo), QStringLiteral("1020082"));
    // The window stays for the next choice, with its tree.
    ASSERT_TRUE(drzewo);
    modal.Next([](QWidget& window) {
        auto& f = dynamic_cast<TtrSeekKodTeryt&>(window);
        f.actAnuluj->Execute();
        return f.ModalResult() == mrOK;
    });
    EXPECT_EQ(TtrSeekKodTeryt::Wybierz(drzewo), QString());

    modal.Next([](QWidget& window) {
        auto& f = dynamic_cast<TskKodyMiast&>(window);
        f.eMiasto->setText(QStringLiteral("łódź"));
        f.SeekText = f.eMiasto->text();
        f.Seek(false);
        f.actPobierz->Execute();
        return true;
    });
    QString miasto, kodMiasta, kodGminy;
    ASSERT_TRUE(TskKodyMiast::Wybierz(miasto, kodMiasta, kodGminy));
    EXPECT_EQ(miasto, QStringLiteral("Łódź"));
    EXPECT_EQ(kodMiasta, QStringLiteral("0958503"));
    EXPECT_EQ(kodGminy, QStringLiteral("1061011"));
    EXPECT_TRUE(modal.AllUsed());
}

} // namespace
