#include "accounting/oFinanse.h"
#include "accounting/sWyborKonta.h"
#include "accounting/tests/KsiegiTestBed.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnInteraction.h"
#include "pharmacy/accounting/dDefinicjeDokKsiegowych.h"
#include "pharmacy/accounting/pDrukDefinicjiKsiegowych.h"
#include "pharmacy/accounting/tmpDefinicjeDokMagazynu.h"
#include "pharmacy/accounting/wZamkniecieMiesiaca.h"
#include "platform/core/KvnError.h"
#include "registers/units/sZaklady.h"
#include "reports/export/RptPdfExport.h"
#include "testsupport/PdfText.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/forms/KvnModal.h"
#include "ui/forms/tmpKvnSeekForm.h"
#include "ui/grid/KvnDBGrid.h"
#include "ui/grid/KvnGridColumnDialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

constexpr int kApteczka = 8800;

class DefinicjeDokAptecznychTest : public KsiegiTest {
protected:
    static void SetUpTestSuite() {
        KsiegiTest::SetUpTestSuite();
        database->Exec("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (:k, 'Apteczka', 'O')", {kApteczka});
    }

    void SetUp() override {
        KsiegiTest::SetUp();
        database->Exec("DELETE FROM Zasoby");
        database->Exec("DELETE FROM PozDefinicjiDokKsiegowych WHERE DEFINICJA >= 20000");
        database->Exec("DELETE FROM DefinicjeDokKsiegowych WHERE KLUCZ >= 20000");
        program->SystemYear = Rok;
        program->SystemMonth = 1;
        // The rights are read for a user: SYSDBA holds every one.
        program->UserKey = 1;
        program->UserId = QStringLiteral("SYSDBA");
        PodmiotParams(0).WriteAsString("PrzychodRozchodDokumentu", "PZ", "+");
        PodmiotParams(0).WriteAsString("PrzychodRozchodDokumentu", "RW", "-");
        PodmiotParams(0).WriteAsString("PrzychodRozchodDokumentu", "MM+", "+");
        finanse = std::make_unique<TobjFinanse>(nullptr, nullptr);
        finanse->SetZaklad(kApteczka);
    }

    void TearDown() override {
        ReleaseForm(okno);
        finanse.reset();
        KsiegiTest::TearDown();
    }

    TfrmDefinicjeDokAptecznych& Okno(int rok) {
        if (!okno)
            OpenForm(okno, {.ParamObject = finanse.get()});
        okno->ORok->setCurrentIndex(okno->ORok->findData(rok));
        return *okno;
    }

    // The window of the year with no definition of the unit left by an earlier case.
    TfrmDefinicjeDokAptecznych& OknoBezDefinicji() {
        database->Exec("DELETE FROM PozDefinicjiDokKsiegowych WHERE DEFINICJA IN (SELECT KLUCZ FROM "
                       "DefinicjeDokKsiegowych WHERE ZAKLAD = :z)",
                       {kApteczka});
        database->Exec("DELETE FROM DefinicjeDokKsiegowych WHERE ZAKLAD = :z", {kApteczka});
        return Okno(Rok);
    }

    QString Status() { return okno->StatusPanel->text(); }

    KvnInteractionScope rozmowa;
    std::unique_ptr<TobjFinanse> finanse;
    QPointer<TfrmDefinicjeDokAptecznych> okno;
};

TEST_F(DefinicjeDokAptecznychTest, ThePastYearOrAYearWithoutAChartIsReadOnly) {
    TfrmDefinicjeDokAptecznych& o = Okno(Rok);
    EXPECT_EQ(Status(), QStringLiteral("Do odczytu i zapisu"));
    EXPECT_EQ(o.ZarezerwowaneZasoby(),
              (QStringList{QStringLiteral("PLANKONT.%1=0").arg(Rok),
                           QStringLiteral("MAGAZYN.%1.%2=1").arg(kApteczka).arg(Rok)}));
    // The year after has no chart; the year before lies before the processed one.
    Okno(Rok + 1);
    EXPECT_EQ(Status(), QStringLiteral("Tylko do odczytu (brak planu kont)"));
    EXPECT_TRUE(o.ZarezerwowaneZasoby().isEmpty());
    program->SystemYear = Rok + 1;
    Okno(Rok);
    EXPECT_TRUE(Status().startsWith(QStringLiteral("Tylko do odczytu"))) << Status().toStdString();
    EXPECT_TRUE(o.TylkoDoOdczytu());
}

TEST_F(DefinicjeDokAptecznychTest, NewMakesTheRegistersDefinitionAndANewLineTakesTheRegistersAmount) {
    TfrmDefinicjeDokAptecznych& o = Okno(Rok);
    o.UstawRejestr(QStringLiteral("MM+;ZAP"));
    ASSERT_TRUE(o.actDNowa->isEnabled());
    o.actDNowa->Execute();
    KvnDataSet& d = *o.dmDefinicje()->DefinicjeDokKsiegowych();
    EXPECT_EQ(Tekst(d, "NAZWA"), QStringLiteral("Dekretacja dokumentów Z apteki"));
    EXPECT_EQ(
        database->Count("SELECT COUNT(*) FROM DefinicjeDokKsiegowych WHERE TYP = 'E' AND RODZAJ = 'MM+' AND "
                        "PODRODZAJ = 'ZAP' AND ZAKLAD = :z AND NAZWA = 'Dekretacja dokumentów Z apteki'",
                        {kApteczka}),
        1);
    o.ActionList()->UpdateFormState(true, true);
    EXPECT_FALSE(o.actDNowa->isEnabled()) << "one definition per register, unit and year";

    const struct {
        const char* rejestr;
        const char* kwota;
    } przypadki[] = {{"PZ;REC", "_D+"}, {"RW;PLP", "_D-"}};
    for (const auto& c : przypadki) {
        o.UstawRejestr(QString::fromLatin1(c.rejestr));
        o.ActionList()->UpdateFormState(true, true);
        o.actDNowa->Execute();
        o.ActionList()->UpdateFormState(true, true);
        ASSERT_TRUE(o.actPNowa->isEnabled()) << c.rejestr;
        o.actPNowa->Execute();
        EXPECT_EQ(
            o.dmDefinicje()->PozDefinicjiDokKsiegowychMemo.FieldByName(QStringLiteral("Kwota")).AsString(),
            QString::fromLatin1(c.kwota))
            << c.rejestr;
        o.ActionList()->UpdateFormState(true, true);
        try {
            o.CloseTest();
            ADD_FAILURE() << "the window closed while a line was edited";
        } catch (const EKvnError& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()),
                      QStringLiteral("Najpierw proszę zakończyć lub anulować edycję"));
        }
        o.actPAnuluj->Execute();
    }
    o.UstawRejestr(QStringLiteral("P+-"));
    EXPECT_EQ(o.Podrodzaj(), QStringLiteral("XXX"));
}

// Two workstations on one unit's year, and the closing of one of its months.
TEST_F(DefinicjeDokAptecznychTest, AnotherWorkstationsYearOrClosingKeepsTheWindowReadOnly) {
    TdmDataBase inna;
    ASSERT_TRUE(LoginSysdba(inna, *database).ok);
    const auto zajmij = [&inna](const QStringList& nazwy) {
        return inna.ResourceAssign(inna.UserKey(), inna.ConnectionId(), nazwy, false, false, {}, 0, {});
    };
    ASSERT_TRUE(zajmij({QStringLiteral("MAGAZYN.%1.%2=1").arg(kApteczka).arg(Rok)}));
    Okno(Rok);
    EXPECT_EQ(Status(), QStringLiteral("Tylko do odczytu"));
    inna.ResourceRelease(inna.UserKey(), inna.ConnectionId(), QStringList(), false, {}, 0);
    ASSERT_TRUE(zajmij(ZasobyZamknieciaMiesiaca(0, kApteczka, Rok, 3)));
    ReleaseForm(okno);
    Okno(Rok);
    EXPECT_EQ(Status(), QStringLiteral("Tylko do odczytu"));
    inna.ResourceRelease(inna.UserKey(), inna.ConnectionId(), QStringList(), false, {}, 0);
    ReleaseForm(okno);
    Okno(Rok);
    EXPECT_EQ(Status(), QStringLiteral("Do odczytu i zapisu"));
    // While the window holds the year, a closing of that year is refused.
    EXPECT_FALSE(zajmij(ZasobyZamknieciaMiesiaca(0, kApteczka, Rok, 3)));
}

// "Drukuj" prints the current definition with its lines through the pharmacy's built-in layout.
TEST_F(DefinicjeDokAptecznychTest, PrintShowsTheDefinitionAndItsLines) {
    TfrmDefinicjeDokAptecznych& o = OknoBezDefinicji();
    o.UstawRejestr(QStringLiteral("PZ;REC"));
    o.ActionList()->UpdateFormState(true, true);
    EXPECT_FALSE(o.actDrukuj->isEnabled()) << "nothing to print without a definition";
    o.actDNowa->Execute();
    o.ActionList()->UpdateFormState(true, true);
    o.actPNowa->Execute();
    KvnDataSet& poz = *o.dmDefinicje()->PozDefinicjiDokKsiegowych();
    poz.FieldByName(QStringLiteral("IDENT")).SetAsString(QStringLiteral("77"));
    poz.FieldByName(QStringLiteral("SZABLON")).SetAsString(QStringLiteral("201-01"));
    o.ActionList()->UpdateFormState(true, true);
    o.actPZapisz->Execute();
    ASSERT_TRUE(rozmowa.Script().Messages().isEmpty())
        << rozmowa.Script().Messages().join(u'|').toStdString();
    o.ActionList()->UpdateFormState(true, true);
    ASSERT_TRUE(o.actDrukuj->isEnabled());
    o.actDrukuj->Execute();
    ASSERT_TRUE(o.prnDruk());
    TprnDrukDefinicjiKsiegowych& druk = *o.prnDruk();
    EXPECT_EQ(druk.windowTitle(), QStringLiteral("Druk definicji księgowych"));
    EXPECT_EQ(druk.dmDefinicje(), o.dmDefinicje());
    ASSERT_EQ(druk.ReportsTree->topLevelItemCount(), 1);
    EXPECT_EQ(druk.ReportOf(druk.ReportsTree->topLevelItem(0))->ReportType(), QStringLiteral("APT"));
    // A second "Drukuj" keeps the open printout.
    o.actDrukuj->Execute();
    EXPECT_EQ(o.prnDruk(), &druk);

    ASSERT_TRUE(druk.FindReport(QStringLiteral("APT")));
    druk.ChangeReport();
    QTemporaryDir katalog;
    const QString plik = katalog.filePath(QStringLiteral("APT.pdf"));
    RptPdfExport pdf;
    pdf.FileName = plik;
    pdf.ShowDialog = false;
    pdf.OpenAfterExport = false;
    druk.ExportTo(pdf);
    EXPECT_TRUE(rozmowa.Script().Messages().isEmpty())
        << rozmowa.Script().Messages().join(u'|').toStdString();
    const QString tekst = KvnPdfText::Read(plik, true);
    for (const QString& s :
         {QStringLiteral("Definicja dekretacji dokumentów aptecznych"), QStringLiteral("Za rok %1").arg(Rok),
          QStringLiteral("Ident"), QStringLiteral("Konto / szablon"), QStringLiteral("Rodzaj danych"),
          QStringLiteral("Kwota przychodu dokumentu"), QStringLiteral("201-01"), QStringLiteral("Strona 1"),
          QStringLiteral("Ostatnia strona 1")})
        EXPECT_TRUE(tekst.contains(s)) << s.toStdString() << "\n" << tekst.toStdString();
    const auto linia = [&tekst](const QString& poczatek) {
        for (const QString& l : tekst.split(u'\n'))
            if (l.simplified().startsWith(poczatek))
                return l.simplified();
        return QString();
    };
    EXPECT_TRUE(
        linia(QStringLiteral("77 ")).startsWith(QStringLiteral("77 Kwota przychodu dokumentu 201-01")))
        << tekst.toStdString();
}

// The line's account comes from the chart's choice and its analytic from the look-up of its kind;
// a cancelled choice changes nothing, the clear buttons empty them.
TEST_F(DefinicjeDokAptecznychTest, TheLinesAccountAndAnalyticArePickedAndCleared) {
    TfrmDefinicjeDokAptecznych& o = OknoBezDefinicji();
    o.UstawRejestr(QStringLiteral("RW;PLP"));
    o.ActionList()->UpdateFormState(true, true);
    o.actDNowa->Execute();
    o.ActionList()->UpdateFormState(true, true);
    o.actPNowa->Execute();
    KvnDataSet& poz = *o.dmDefinicje()->PozDefinicjiDokKsiegowych();
    poz.FieldByName(QStringLiteral("IDENT")).SetAsString(QStringLiteral("5"));
    o.KvnTestForm();
    EXPECT_TRUE(o.btnKonto->isVisibleTo(&o));
    EXPECT_FALSE(o.btnBezKonta->isVisibleTo(&o));

    KvnModalScope modal;
    modal.Next([](QWidget& w) {
        EXPECT_NE(dynamic_cast<TskWyborKonta*>(&w), nullptr);
        return false;
    });
    o.WybierzKonto();
    EXPECT_TRUE(Tekst(poz, "KLUCZE").isEmpty()) << "cancelled";
    QString klucze;
    modal.Next([&klucze](QWidget& w) {
        auto& f = dynamic_cast<TskWyborKonta&>(w);
        // Typed as the user types: a single child is walked down.
        for (const char* tekst : {"20", "202"}) {
            f.PoleKonta->setText(QString::fromLatin1(tekst));
            emit f.PoleKonta->textEdited(f.PoleKonta->text());
        }
        EXPECT_EQ(f.PoleKonta->text(), QStringLiteral("202-01"));
        klucze = f.KluczeKonta();
        f.actPobierz->trigger();
        return f.ModalResult() == mrOK;
    });
    o.WybierzKonto();
    EXPECT_TRUE(modal.AllUsed());
    ASSERT_FALSE(klucze.isEmpty());
    EXPECT_EQ(Tekst(poz, "KLUCZE"), klucze);
    EXPECT_TRUE(Tekst(poz, "TYPDOTYCZY").isEmpty());
    EXPECT_TRUE(o.btnBezKonta->isVisibleTo(&o));
    EXPECT_FALSE(o.btnDotyczy->isVisibleTo(&o)) << "an account line has no analytic of its own";
    EXPECT_FALSE(o.TypDotyczy->isEnabled());
    o.WyczyscKonto();
    EXPECT_TRUE(Tekst(poz, "KLUCZE").isEmpty());
    EXPECT_FALSE(o.btnBezKonta->isVisibleTo(&o));
    EXPECT_TRUE(o.TypDotyczy->isEnabled());

    poz.FieldByName(QStringLiteral("TYPDOTYCZY")).SetAsString(QStringLiteral("M"));
    o.KvnTestForm();
    EXPECT_TRUE(o.btnDotyczy->isVisibleTo(&o));
    EXPECT_FALSE(o.btnBezDotyczy->isVisibleTo(&o));
    modal.Next([](QWidget& w) {
        EXPECT_NE(dynamic_cast<TskZaklady*>(&w), nullptr);
        SeekResultKey = kApteczka;
        return true;
    });
    o.WybierzDotyczy();
    EXPECT_TRUE(modal.AllUsed());
    EXPECT_EQ(Liczba(poz, "DOTYCZY"), kApteczka);
    EXPECT_TRUE(o.btnBezDotyczy->isVisibleTo(&o));
    o.WyczyscDotyczy();
    EXPECT_TRUE(poz.FieldByName(QStringLiteral("DOTYCZY")).IsNull());
    EXPECT_FALSE(o.btnBezDotyczy->isVisibleTo(&o));
    o.actPAnuluj->Execute();
}

// The pop-up menu offers the definition's and the lines' commands by their full names, each
// available as its action is; a column title of the lines opens that column's dialog.
TEST_F(DefinicjeDokAptecznychTest, ThePopUpMenuFollowsTheCommandsAndAColumnTitleOpensItsDialog) {
    TfrmDefinicjeDokAptecznych& o = OknoBezDefinicji();
    o.UstawRejestr(QStringLiteral("PZ;REC"));
    o.ActionList()->UpdateFormState(true, true);
    const auto pozycja = [&o](const QString& tekst) -> QAction* {
        for (QAction* a : o.frmPopupMenu->actions())
            if (a->text() == tekst)
                return a;
        return nullptr;
    };
    QStringList teksty;
    for (QAction* a : o.frmPopupMenu->actions())
        if (!a->isSeparator())
            teksty << a->text();
    const QStringList nasze{QStringLiteral("Nowa definicja"),
                            QStringLiteral("&Zapisz zmiany definicji"),
                            QStringLiteral("&Anuluj zmiany definicji"),
                            QStringLiteral("Usuń definicję"),
                            QStringLiteral("Drukuj definicję"),
                            QStringLiteral("&Nowa pozycja dekretacji"),
                            QStringLiteral("&Zapisz zmiany dekretacji"),
                            QStringLiteral("&Anuluj zmiany dekretacji"),
                            QStringLiteral("Usuń pozycję dekretacji")};
    EXPECT_EQ(teksty.mid(teksty.size() - nasze.size()), nasze) << teksty.join(u'|').toStdString();
    QAction* nowa = pozycja(QStringLiteral("Nowa definicja"));
    QAction* nowaPozycja = pozycja(QStringLiteral("&Nowa pozycja dekretacji"));
    ASSERT_TRUE(nowa && nowaPozycja);
    EXPECT_TRUE(nowa->isEnabled());
    EXPECT_FALSE(nowaPozycja->isEnabled()) << "no definition yet";
    // The stock registers save a new definition at once: its own save stays hidden.
    EXPECT_FALSE(pozycja(QStringLiteral("&Zapisz zmiany definicji"))->isVisible());
    nowa->trigger();
    o.ActionList()->UpdateFormState(true, true);
    EXPECT_EQ(Tekst(*o.dmDefinicje()->DefinicjeDokKsiegowych(), "NAZWA"),
              QStringLiteral("Dekretacja dokumentów Zakup leków"));
    EXPECT_FALSE(nowa->isEnabled()) << "one definition per register";
    EXPECT_TRUE(nowaPozycja->isEnabled());
    nowaPozycja->trigger();
    o.ActionList()->UpdateFormState(true, true);
    EXPECT_TRUE(pozycja(QStringLiteral("&Anuluj zmiany dekretacji"))->isEnabled());
    pozycja(QStringLiteral("&Anuluj zmiany dekretacji"))->trigger();

    KvnModalScope modal;
    int dialogow = 0;
    modal.Next([&dialogow](QWidget& w) {
        dialogow += dynamic_cast<TdlgGridColumnDialog*>(&w) != nullptr;
        return false;
    });
    TKvnGridColumn* kolumna = o.grdPozycji->ColumnByFieldName(QStringLiteral("KontoSzablon"));
    ASSERT_NE(kolumna, nullptr);
    o.grdPozycji->TitleClick(kolumna);
    EXPECT_TRUE(modal.AllUsed());
    EXPECT_EQ(dialogow, 1);
}

} // namespace
