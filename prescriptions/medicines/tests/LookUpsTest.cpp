#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnInteraction.h"
#include "prescriptions/medicines/StronyOpisuPharmindex.h"
#include "prescriptions/medicines/dBazyLekow.h"
#include "prescriptions/medicines/dPharmindex.h"
#include "prescriptions/medicines/gPHI_OpisProduktu.h"
#include "prescriptions/medicines/gPHI_browser.h"
#include "prescriptions/medicines/sBazaLekow.h"
#include "prescriptions/medicines/sMZRefundacja.h"
#include "prescriptions/medicines/sPharmindex.h"
#include "prescriptions/medicines/sProduktyLecznicze.h"
#include "prescriptions/medicines/tSeekPhiATC.h"
#include "prescriptions/medicines/tests/BazyLekowTestBed.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/controls/KvnButtonedEdit.h"
#include "ui/controls/KvnCheckBox.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/controls/KvnEdit.h"
#include "ui/controls/KvnRadioGroup.h"
#include "ui/forms/KvnModal.h"

#include <QAbstractButton>
#include <QListWidget>
#include <QTextBrowser>

namespace {

using LookUpsTest = BazyLekowTest;

// ENTER in a seek edit, as the edit hands it on.
void Enter(TkvnSeekForm&, TKvnEdit* edit) {
    int key = Qt::Key_Return;
    edit->OnKeyDown(edit, key, Qt::NoModifier);
}

QString Pakiety(TdmPharmindex& dm) {
    KvnDataSet& w = *dm.WykazLekow();
    if (!w.Active())
        return QStringLiteral("closed");
    QStringList ids;
    for (w.First(); !w.Eof(); w.Next())
        ids << w.FieldByName(QStringLiteral("PACKAGEID")).AsString();
    w.First();
    return ids.join(u',');
}

TEST_F(LookUpsTest, TheBazylLookUpStartsOnTheListItsArgumentNamesAndNeverSearchesByItself) {
    const struct {
        TVarRecsArray args;
        int rodzaj;
    } przypadki[] = {{{}, 1}, {{TVarRec(0)}, 1}, {{TVarRec(1)}, 0}};
    for (const auto& p : przypadki) {
        KvnModalScope modal;
        modal.Next([&](QWidget& window) {
            auto& f = dynamic_cast<TskBazaLekow&>(window);
            EXPECT_EQ(f.RodzajBazy->ItemIndex(), p.rodzaj);
            EXPECT_FALSE(f.dmBazyLekow()->WykazLekow()->Active());
            f.FormActivate();
            EXPECT_FALSE(f.dmBazyLekow()->WykazLekow()->Active());
            f.Nazwa->setText(QStringLiteral("apap"));
            Enter(f, f.Nazwa);
            EXPECT_EQ(f.dmBazyLekow()->WykazLekow()->FieldByName(QStringLiteral("TYP")).AsString(),
                      p.rodzaj == 1 ? u"BAZYL" : u"KSBLOZ");
            return false;
        });
        QPointer<TskBazaLekow> okno;
        OpenForm(okno, {.Args = p.args, .Modal = true, .DeleteAfterClose = true});
        EXPECT_TRUE(modal.AllUsed());
    }
}

TEST_F(LookUpsTest, TheMinistryAndRegisterLookUpsSearchTheirListsByTheNameSent) {
    KvnModalScope modal;
    modal.Next([](QWidget& window) {
        auto& f = dynamic_cast<TskMZRefundacja&>(window);
        f.Nazwa->setText(QStringLiteral("para"));
        Enter(f, f.Nazwa);
        KvnDataSet& w = *f.dmBazyLekow()->WykazLekow();
        EXPECT_EQ(w.RecordCount(), 1);
        EXPECT_EQ(w.FieldByName(QStringLiteral("ODPLATNOSC")).AsString(), u"30");
        // The edit let go of its text; a refresh from the navigator keeps the open result.
        f.OnExit(f.Nazwa);
        f.OpenData(true);
        EXPECT_EQ(w.RecordCount(), 1);
        return false;
    });
    modal.Next([](QWidget& window) {
        auto& f = dynamic_cast<TskProduktyLecznicze&>(window);
        f.OpenData(false);
        EXPECT_FALSE(f.dmBazyLekow()->ProdLecz()->Active()); // no name, no search
        f.Nazwa->setText(QStringLiteral("nuro"));
        Enter(f, f.Nazwa);
        EXPECT_EQ(f.dmBazyLekow()->ProdLecz()->FieldByName(QStringLiteral("IDPROD")).AsString(), u"P2");
        return false;
    });
    QPointer<TskMZRefundacja> mz;
    OpenForm(mz, {.Modal = true, .DeleteAfterClose = true});
    QPointer<TskProduktyLecznicze> rejestr;
    OpenForm(rejestr, {.Modal = true, .DeleteAfterClose = true});
    EXPECT_TRUE(modal.AllUsed());
}

TEST_F(LookUpsTest, BrowsingFromAMenuHidesThePickAndTheLevelWhileChoosingShowsThem) {
    for (const bool wybor : {false, true}) {
        KvnModalScope modal;
        modal.Next([wybor](QWidget& window) {
            auto& f = dynamic_cast<TskPharmindex&>(window);
            EXPECT_EQ(f.actPobierz->isVisible(), wybor);
            EXPECT_EQ(f.Odplatnosc->isVisibleTo(&f), wybor);
            EXPECT_EQ(f.TrybSzukania->ItemIndex(), 2);
            EXPECT_EQ(f.Strony->currentIndex(), 0);
            return false;
        });
        QPointer<TskPharmindex> okno;
        TOpenFormParams params{.Modal = true, .DeleteAfterClose = true};
        if (wybor)
            params.OnSetResult = [](QObject*, KvnDataSet*) {};
        OpenForm(okno, params);
        EXPECT_TRUE(modal.AllUsed());
    }
}

TEST_F(LookUpsTest, ThePharmindexLookUpSearchesByNameAtcAndSubstanceAndSetsTheLevel) {
    KvnInteractionScope interaction;
    KvnModalScope modal;
    modal.Next([&](QWidget& window) {
        auto& f = dynamic_cast<TskPharmindex&>(window);
        TdmPharmindex& dm = *f.dmPharmindex();
        f.OpenData(false);
        EXPECT_EQ(Pakiety(dm).toStdString(), "closed"); // both edits empty

        f.Nazwa->setText(QStringLiteral("omep"));
        Enter(f, f.Nazwa);
        EXPECT_EQ(Pakiety(dm).toStdString(), "300,100,101");                // Ibuflex holds omeprazole
        f.TrybSzukania->findChildren<QAbstractButton*>().value(0)->click(); // "Produktu"
        f.Nazwa->setText(QStringLiteral("omep"));
        Enter(f, f.Nazwa);
        EXPECT_EQ(Pakiety(dm).toStdString(), "100,101");
        f.KvnTestForm();
        // A reimbursed package takes its first row's level, another row changes it, a type above 4
        // keeps the previous one, a package without reimbursement is full price.
        EXPECT_EQ(f.Odplatnosc->Value(), QStringLiteral("B"));
        EXPECT_EQ(WybranaOdplatnosc, QStringLiteral("B"));
        EXPECT_EQ(f.Refundacja()->RecordCount(), 2);
        EXPECT_TRUE(f.ActionList()->GetFormState(QStringLiteral("ZAMIENNIKI")));
        EXPECT_TRUE(f.ActionList()->GetFormState(QStringLiteral("DZIALANIE")));
        EXPECT_FALSE(f.ActionList()->GetFormState(QStringLiteral("DAWKOWANIE")));
        EXPECT_EQ(f.Strony->lbSkladniki->count(), 1);
        f.Odplatnosc->SetValue(QStringLiteral("R"));
        f.Refundacja()->Next(); // payment type 5
        EXPECT_EQ(f.Odplatnosc->Value(), QStringLiteral("R"));
        f.Refundacja()->First();
        EXPECT_EQ(f.Odplatnosc->Value(), QStringLiteral("B"));
        dm.WykazLekow()->Next();
        EXPECT_EQ(f.Odplatnosc->Value(), QStringLiteral("100"));
        EXPECT_TRUE(f.Refundacja()->IsEmpty());
        f.KvnTestForm();
        EXPECT_EQ(WybranaOdplatnosc, QStringLiteral("100"));

        // The edit is left: the name sent stays in the ATC search.
        f.OnExit(f.Nazwa);
        f.ATC->setText(QStringLiteral("m01"));
        int key = Qt::Key_Return;
        f.ATC->OnKeyDown(f.ATC, key, Qt::NoModifier);
        EXPECT_EQ(Pakiety(dm).toStdString(), "100,101");

        // A double click on a substance searches by it, in the mode chosen.
        f.TrybSzukania->findChildren<QAbstractButton*>().value(1)->click(); // "Składników"
        f.SzukajSkladnika(QStringLiteral("Ibuprofenum"));
        EXPECT_EQ(Pakiety(dm).toStdString(), "200");
        f.KvnTestForm();
        EXPECT_FALSE(f.ActionList()->GetFormState(QStringLiteral("ZAMIENNIKI")));
        f.SzukajATC(QStringLiteral("Q99"));
        EXPECT_EQ(interaction.Script().Messages(), QStringList{QStringLiteral("Brak danych dla : Q99")});

        // Substitutes of a package of a group.
        f.TrybSzukania->findChildren<QAbstractButton*>().value(0)->click();
        f.Nazwa->setText(QStringLiteral("omep"));
        f.SzukajATC(QString()); // an empty code is sent without a search
        Enter(f, f.Nazwa);
        f.KvnTestForm();
        f.Rownowazne->Execute();
        EXPECT_EQ(Pakiety(dm).toStdString(), "100,101");
        return false;
    });
    QPointer<TskPharmindex> okno;
    OpenForm(okno, {.Modal = true, .DeleteAfterClose = true, .OnSetResult = [](QObject*, KvnDataSet*) {}});
    EXPECT_TRUE(modal.AllUsed());
}

TEST_F(LookUpsTest, TheAtcTreeHasTheThreeKeyLevelsAndHandsOverTheCode) {
    TdmPharmindex dm;
    dm.OdczytSlownikow();
    KvnModalScope modal;
    modal.Next([](QWidget& window) {
        auto& f = dynamic_cast<TtrSeekPhiATC&>(window);
        KvnDataSet& d = *f.Dane;
        EXPECT_EQ(d.RecordCount(), 9);
        EXPECT_TRUE(d.Locate(QStringLiteral("ATCCODE"), QStringLiteral("A02BC01")));
        EXPECT_EQ(d.FieldByName(QStringLiteral("Key1")).AsString(), u"A");
        EXPECT_EQ(d.FieldByName(QStringLiteral("Key2")).AsString(), u"02");
        EXPECT_EQ(d.FieldByName(QStringLiteral("Key3")).AsString(), u"BC01");
        EXPECT_EQ(d.FieldByName(QStringLiteral("Opis")).AsString(), u"A02BC01 : Omeprazol");
        f.Result = QStringLiteral("A02BC01");
        TreeSeekResult = QStringLiteral("A02BC01");
        return true;
    });
    QPointer<TtrSeekPhiATC> okno;
    QString kod;
    EXPECT_TRUE(SeekInTreeWithArgs(okno, {}, &dm, true, kod));
    EXPECT_EQ(kod, u"A02BC01");
}

TEST_F(LookUpsTest, TheDescriptionOfAnUnknownPackageEnablesNoDescriptionButton) {
    const struct {
        const char* pakiet;
        int refundacje;
        bool dzialanie;
    } przypadki[] = {{"100", 2, true}, {"101", 0, true}, {"999", 0, false}};
    for (const auto& p : przypadki) {
        KvnModalScope modal;
        modal.Next([&](QWidget& window) {
            auto& d = dynamic_cast<TdlgPHI_OpisProduktu&>(window);
            EXPECT_EQ(d.windowTitle(), u"Opis produktu farmaceutycznego z bazy Pharmindex");
            EXPECT_EQ(d.Refundacja()->RecordCount(), p.refundacje) << p.pakiet;
            EXPECT_EQ(d.GetFormState(QStringLiteral("DZIALANIE")), p.dzialanie) << p.pakiet;
            for (const char* stan : {"DAWKOWANIE", "UWAGI", "ZAWIERA"})
                EXPECT_FALSE(d.GetFormState(QString::fromLatin1(stan))) << stan;
            return true;
        });
        PokazOpisProduktuPharmindex(QString::fromLatin1(p.pakiet));
        EXPECT_TRUE(modal.AllUsed());
    }
}

TEST_F(LookUpsTest, TheDescriptionTextShowsItsMarksFromMemoryAtTheUsersFontSize) {
    EXPECT_TRUE(PrzygotujHTML(QStringLiteral("x"), 2).contains(u"font-size:13px;"));
    EXPECT_TRUE(PrzygotujHTML(QStringLiteral("x"), 0).contains(u"font-size:11px;"));
    EXPECT_TRUE(PrzygotujHTML(QStringLiteral("&lt;b&gt;x&lt;/b&gt;"), 0).contains(u"<P><b>x</b></P>"));

    TdmPharmindex dm;
    dm.OdczytSlownikow();
    KvnModalScope modal;
    modal.Next([](QWidget& window) {
        auto& d = dynamic_cast<TdlgPHI_OpisProduktu&>(window);
        d.Strony()->actDzialanie->Execute();
        return true;
    });
    modal.Next([](QWidget& window) {
        auto& b = dynamic_cast<TdlgPHI_browser&>(window);
        EXPECT_EQ(b.windowTitle(), u"Działanie");
        EXPECT_EQ(b.Przegladarka()->toPlainText().trimmed(), u"Hamuje wydzielanie");
        // The bold mark is applied, not shown as text.
        EXPECT_TRUE(b.Przegladarka()->toHtml().contains(u"font-weight:700"));
        return true;
    });
    PokazOpisProduktuPharmindex(QStringLiteral("100"));
    EXPECT_TRUE(modal.AllUsed());
}

} // namespace
