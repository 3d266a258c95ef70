#include "pharmacy/fProduktyFarmakologiczne.h"

#include "accounting/oFinanse.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnProgram.h"
#include "framework/program/KvnWaitCursor.h"
#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFuncNumbers.h"
#include "pharmacy/PrawaApteczki.h"
#include "pharmacy/gPlikiChemii.h"
#include "pharmacy/pStanyMagazynoweApteczne.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "prescriptions/medicines/dBazyLekow.h"
#include "prescriptions/medicines/gPHI_OpisProduktu.h"
#include "prescriptions/medicines/sBazaLekow.h"
#include "prescriptions/medicines/sPharmindex.h"
#include "registers/units/dmZaklady.h"
#include "stores/StronyOkna.h"
#include "stores/dProduktyMagazynu.h"
#include "stores/dmStanyMagazynowe.h"
#include "stores/oMagazynu.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnEdit.h"
#include "ui/dbcontrols/KvnDBCheckBox.h"
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/dialogs/KvnDialogs.h"
#include "ui/forms/KvnRegisterActions.h"
#include "ui/grid/KvnDBGrid.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

bool Wstawiany(const KvnDataSet* d) {
    return d && d->State() == KvnDataSetState::Insert;
}

} // namespace

TfrmProduktyFarmakologiczne::TfrmProduktyFarmakologiczne(QWidget* parent)
    : TfrmProduktyMagazynuTemplate(parent) {
    setWindowTitle(QStringLiteral("Produkty farmakologiczne"));
    ActionList()->Params.SetParamText(
        QStringLiteral("[USERRIGHTS]\nZAKLADKA=MEDYCYNA\nPRAWO=RECEPTARIUSZ\nRODZAJ=F\nTYPDOTYCZY=T\n"));
    srcTaryfa = new KvnDataSource(this);
    BudujOkno();
    BudujAkcje();
}

TfrmProduktyFarmakologiczne::~TfrmProduktyFarmakologiczne() {
    ReleaseForm(FskBazaLekow);
    ReleaseForm(skPharmindex);
    ReleaseForm(FprnStanyMagazynowe);
    srcTaryfa->SetDataSet(nullptr);
}

// --- Building ------------------------------------------------------------------------------------

void TfrmProduktyFarmakologiczne::BudujOkno() {
    const auto tn = [](QWidget* rodzic, const QString& napis, const char* pole, KvnDataSource* zrodlo) {
        auto* c = new TKvnDBCheckBox(napis, rodzic);
        c->setObjectName(QString::fromLatin1(pole));
        c->ValueUnchecked = QStringLiteral("N");
        c->SetDataSource(zrodlo);
        c->SetDataField(QString::fromLatin1(pole));
        return c;
    };
    // The head line.
    auto* glowa = new QHBoxLayout(TopPanel);
    glowa->addWidget(PoleEdycji(TopPanel, srcProdukty, "NAZWA_HANDLOWA", true), 2);
    glowa->addWidget(PoleEdycji(TopPanel, srcProdukty, "OPIS", true), 3);

    auto* produkt = new QFormLayout();
    produkt->addRow(QStringLiteral("Nazwa handlowa"), PoleEdycji(OpisPanel, srcProdukty, "NAZWA_HANDLOWA"));
    produkt->addRow(QStringLiteral("Producent"), PoleEdycji(OpisPanel, srcProdukty, "PRODUCENT"));
    produkt->addRow(QStringLiteral("Opis produktu"), PoleEdycji(OpisPanel, srcProdukty, "OPIS"));
    produkt->addRow(QStringLiteral("Postać"),
                    PoleSlownika(OpisPanel, srcProdukty, "POSTAC", "PostacieLekow"));
    auto* dawka = new QHBoxLayout();
    dawka->addWidget(PoleEdycji(OpisPanel, srcProdukty, "DAWKA"));
    dawka->addWidget(PoleEdycji(OpisPanel, srcIndeks, "OpisJM", true));
    produkt->addRow(QStringLiteral("Podstawowa dawka leku"), dawka);
    OpisUklad->addLayout(produkt);

    auto* przeliczenie = new QGroupBox(QStringLiteral("Przeliczenie jednostek miary"), OpisPanel);
    auto* p = new QFormLayout(przeliczenie);
    auto* ewid = new QHBoxLayout();
    ewid->addWidget(PoleSlownika(przeliczenie, srcProdukty, "JM_EWID", "JednostkiMiaryLekow"));
    ewid->addWidget(new QLabel(QStringLiteral("= Ilość dawek"), przeliczenie));
    ewid->addWidget(PoleEdycji(przeliczenie, srcProdukty, "ILOSC_DAWEK"));
    ewid->addWidget(new QLabel(QStringLiteral("X Dawka"), przeliczenie));
    ewid->addWidget(PoleEdycji(przeliczenie, srcIndeks, "OpisJM", true));
    p->addRow(QStringLiteral("JM ewidencyjna"), ewid);
    p->addRow(QStringLiteral("Wsp. przeliczenia"), PoleEdycji(przeliczenie, srcProdukty, "ILOSC_J_MIARY"));
    auto* opak = new QHBoxLayout();
    opak->addWidget(PoleSlownika(przeliczenie, srcProdukty, "JM_OPAK", "Opakowania"));
    opak->addWidget(new QLabel(QStringLiteral("= W opakowaniu"), przeliczenie));
    opak->addWidget(PoleEdycji(przeliczenie, srcProdukty, "ILOSC_W_OPAK"));
    opak->addWidget(PoleEdycji(przeliczenie, srcProdukty, "JM_EWID", true));
    p->addRow(QStringLiteral("Opakowanie"), opak);
    OpisUklad->addWidget(przeliczenie);

    auto* kody = new QGroupBox(QStringLiteral("Kodowanie"), OpisPanel);
    auto* k = new QVBoxLayout(kody);
    auto* grdKody = new TKvnDBGrid(kody);
    grdKody->setObjectName(QStringLiteral("grdKody"));
    grdKody->SetDataSource(srcKodyProduktow);
    grdKody->SetReadOnly(true);
    for (const auto& [pole, tytul] : {std::pair{"TYP", "Typ"}, std::pair{"KOD", "Kod"},
                                      std::pair{"BLOZ7", "BLOZ7"}, std::pair{"Opis", "Opis produktu"}})
        grdKody->AddColumn(QString::fromLatin1(pole), QString::fromUtf8(tytul));
    grdKody->ColumnsChanged();
    k->addWidget(grdKody);
    OpisUklad->addWidget(kody);

    gbReceptariusz = new QGroupBox(QStringLiteral("Receptariusz"), OpisPanel);
    gbReceptariusz->setObjectName(QStringLiteral("gbReceptariusz"));
    auto* r = new QFormLayout(gbReceptariusz);
    auto* minimum = new QHBoxLayout();
    minimum->addWidget(PoleEdycji(gbReceptariusz, srcZakladyProduktow, "MINIMUM"));
    minimum->addWidget(PoleEdycji(gbReceptariusz, srcProdukty, "JM_EWID", true));
    MinOpk = new TKvnEdit(gbReceptariusz);
    MinOpk->setObjectName(QStringLiteral("MinOpk"));
    minimum->addWidget(MinOpk);
    lJMOpk = new QLabel(gbReceptariusz);
    lJMOpk->setObjectName(QStringLiteral("lJMOpk"));
    minimum->addWidget(lJMOpk);
    r->addRow(QStringLiteral("Minimalny stan"), minimum);
    r->addRow(QStringLiteral("Partia dostawy"), PoleEdycji(gbReceptariusz, srcZakladyProduktow, "PARTIA"));
    OpisUklad->addWidget(gbReceptariusz);
    cbReceptariusz = new QCheckBox(QStringLiteral("W receptariuszu jednostki"), OpisPanel);
    cbReceptariusz->setObjectName(QStringLiteral("cbReceptariusz"));
    OpisUklad->addWidget(cbReceptariusz);
    connect(cbReceptariusz, &QCheckBox::clicked, this,
            [this] { RunReported([this] { ZmianaReceptariusza(); }); });
    // Typing a minimum in packages edits the formulary row; leaving the edit converts it.
    connect(MinOpk, &QLineEdit::textEdited, this, [this] {
        if (FObslugaMinOpk || !Installed() || !RowBelongsToProduct())
            return;
        FObslugaMinOpk = true;
        KvnDataSet& z = *dmProdukty()->ZakladyProduktow();
        if (z.State() == KvnDataSetState::Browse)
            z.Edit();
        FObslugaMinOpk = false;
    });
    connect(MinOpk, &QLineEdit::editingFinished, this, [this] { ZapiszPrzelicznikMinimum(); });
    srcZakladyProduktow->OnDataChange = [this](KvnDataSource&, KvnField*) { PokazPrzelicznikMinimum(); };

    auto* grupa = new QGroupBox(QStringLiteral("Grupa produktów"), OpisPanel);
    auto* g = new QFormLayout(grupa);
    g->addRow(QStringLiteral("Nazwa grupy"), PoleEdycji(grupa, srcIndeks, "NAZWA"));
    g->addRow(QStringLiteral("N. międzynarodowa"), PoleEdycji(grupa, srcIndeks, "NAZWA_MNAR"));
    g->addRow(QStringLiteral("Rodzaj"), PoleSlownika(grupa, srcIndeks, "GRUPA", "GrupyLeku"));
    g->addRow(QStringLiteral("Jm"), PoleSlownika(grupa, srcIndeks, "JM", "JednostkiMiaryLekow"));
    g->addRow(QStringLiteral("Symbol"), PoleEdycji(grupa, srcIndeks, "SYMBOL"));
    OpisUklad->addWidget(grupa);

    auto* inne = new QFormLayout();
    inne->addRow(QStringLiteral("Odpłatność"),
                 PoleSlownika(OpisPanel, srcProdukty, "ODPLATNOSC", "OdplatnoscRecepty"));
    auto* kraj = new QHBoxLayout();
    kraj->addWidget(PoleSlownika(OpisPanel, srcProdukty, "KRAJ_KOD", "DokUbezp_Panstwa"), 1);
    kraj->addWidget(PoleEdycji(OpisPanel, srcProdukty, "KRAJ_KOD", true));
    inne->addRow(QStringLiteral("Kraj"), kraj);
    auto* ean = new QHBoxLayout();
    ean->addWidget(PoleEdycji(OpisPanel, srcProdukty, "KOD_KRESKOWY"));
    ean->addWidget(PoleEdycji(OpisPanel, srcProdukty, "BladEAN", true));
    inne->addRow(QStringLiteral("Kod kresk. EAN"), ean);
    inne->addRow(QString(),
                 tn(OpisPanel, QStringLiteral("Sprawozdawany do ZSMOPL"), "DO_ZSMOPL", srcProdukty));
    inne->addRow(QString(), tn(OpisPanel, QStringLiteral("Chemoterapia"), "CHEMIOTERAPIA", srcProdukty));
    inne->addRow(QStringLiteral("Kod NFZ"), PoleEdycji(OpisPanel, srcProdukty, "KOD_NFZ"));
    OpisUklad->addLayout(inne);

    auto* taryfy = new TKvnDBGrid(OpisPanel);
    taryfy->setObjectName(QStringLiteral("grdTaryfy"));
    taryfy->SetDataSource(srcTaryfa);
    taryfy->SetReadOnly(true);
    for (const auto& [pole, tytul] :
         {std::pair{"KOD_KATALOGU", "Katalog"}, std::pair{"DATA_OD", "Od"}, std::pair{"DATA_DO", "do"},
          std::pair{"LB_ROZ_JEDNOSTEK", "Jednostek"}, std::pair{"TARYFA_BAZOWA", "Taryfa bazowa"}})
        taryfy->AddColumn(QString::fromLatin1(pole), QString::fromUtf8(tytul));
    taryfy->ColumnsChanged();
    OpisUklad->addWidget(taryfy);

    KolumnyStanow(true);
    Strony->setCurrentIndex(0);
}

void TfrmProduktyFarmakologiczne::BudujAkcje() {
    TKvnActionList* list = ActionList();
    actKodPobierz = new TKvnAction(list, QStringLiteral("&Pobierz"));
    actKodPobierz->SetActionStates(QStringLiteral("[FORM]\nJESTPRODUKT\nPOBRANIEKODU\n[USER]\nEDIT\n"));
    actKodPobierz->OnExecute = [this](QObject*) {
        const TKvnProgram* program = TKvnProgram::Current();
        const int typBazy = program ? program->Variables.ReadAsInteger(QStringLiteral("Domyslne"),
                                                                       QStringLiteral("TypBazyLekow"), 0)
                                    : 0;
        // The chosen row is taken once the look-up has closed: a refused code is then this
        // action's error, told to the user, rather than lost in the look-up's hand-over.
        KvnDataSet* wybrany = nullptr;
        OpenForm(FskBazaLekow, {.Kontekst = TKontekstBazyLekow{typBazy},
                                .Modal = true,
                                .OnSetResult = [&wybrany](QObject*, KvnDataSet* d) { wybrany = d; }});
        if (FskBazaLekow && MaWiersz(wybrany))
            PobierzKodZBazyLekow(*wybrany);
        KvnTestForm();
    };
    actPharmindex = new TKvnAction(list, QStringLiteral("Pharmindex"));
    actPharmindex->SetActionStates(QStringLiteral("[FORM]\nJESTPRODUKT\nPOBRANIEKODU\n[USER]\nEDIT\n"));
    actPharmindex->OnExecute = [this](QObject*) {
        KvnDataSet* wybrany = nullptr;
        OpenForm(skPharmindex,
                 {.Modal = true, .OnSetResult = [&wybrany](QObject*, KvnDataSet* d) { wybrany = d; }});
        if (skPharmindex && MaWiersz(wybrany))
            PobierzKodZPharmindex(*wybrany);
        KvnTestForm();
    };
    {
        TKvnRegisterActions::Options opcje;
        opcje.DeleteQuestion = "Czy usunąć kod z opisu produktu ?";
        opcje.Placed = false;
        opcje.Commands = {TKvnRegisterActions::Command{.Built = false},
                          {.Built = false},
                          {.Built = false},
                          {.Built = false},
                          {.States = "[FORM]\nJESTPRODUKT\n!EDIT\nJESTKOD\n[USER]\nEDIT\n"},
                          {.Built = false}};
        FKomendyKodu = std::make_unique<TKvnRegisterActions>(
            *this,
            TKvnRegisterActions::Operations{.Delete =
                                                [this] {
                                                    dmProdukty()->KodyProduktow()->Delete();
                                                    dmProdukty()->KodProduktuZapisz();
                                                },
                                            .AfterDelete = [this] { KvnTestForm(); }},
            opcje);
        actKodUsun = FKomendyKodu->Delete;
    }
    actOpisPharmindex = new TKvnAction(list, QStringLiteral("Opis produktu z bazy Pharmindex"));
    actOpisPharmindex->SetActionStates(QStringLiteral("[FORM]\n!EDIT\nPHARMINDEX\n"));
    actOpisPharmindex->OnExecute = [this](QObject*) {
        PokazOpisProduktuPharmindex(Tekst(*dmProdukty()->KodyProduktow(), "KOD"), this);
    };
    actImportChemioterapii = new TKvnDBAction(list, QStringLiteral("Import produktów chemioterapii"));
    actImportChemioterapii->SetActionStates(
        QStringLiteral("[FORM]\n!EDIT\n!JESTPRODUKT\n!WYWOLANIEDLAPRODUKTU\n"));
    actImportChemioterapii->BeforeTransaction = [](QObject*) {
        QPointer<TdlgPlikiChemii> dialog;
        if (!ExecuteDialog(dialog))
            throw EKvnAbort();
    };
    actImportChemioterapii->InsideTransaction = [this](QObject*) {
        KvnWaitCursor klepsydra;
        dmProdukty()->OdczytChemioterapii(PlikSlownikaChemii, PlikWykazuChemii, StatusBar);
    };
    actImportChemioterapii->AfterCommit = [](QObject*) {
        ShowMsg(QStringLiteral("Wykaz produktów odczytano"));
    };
    actDrukuj->OnExecute = [this](QObject*) { Drukuj(); };
    // "&Nowy" and "&Szukaj" offer their variants under the button, enabled with their first.
    auto* przyciski = static_cast<QVBoxLayout*>(TopCategoryPanelGroup->layout());
    const auto przycisk = [&](TKvnAction* glowna, std::initializer_list<TKvnCustomAction*> warianty) {
        auto* b = new TKvnBitBtn(glowna->text(), TopCategoryPanelGroup);
        b->setObjectName(QStringLiteral("btn") + glowna->text().remove(u'&'));
        b->SetKvnAction(glowna);
        auto* menu = new QMenu(b);
        for (TKvnCustomAction* a : warianty)
            menu->addAction(a);
        b->SetPopupMenu(menu);
        przyciski->addWidget(b);
        return b;
    };
    btnNowy = przycisk(actNowy, {actNowy, actNowyBiezacejGrupy, actNowyDlaWybranejGrupy});
    btnSzukaj = przycisk(actSzukaj, {actSzukaj, actSzukajDlaRodzaju});
    frmPopupMenu->addSeparator();
    frmPopupMenu->addActions(
        {actKodPobierz, actPharmindex, actKodUsun, actOpisPharmindex, actImportChemioterapii});
}

// --- Opening and rights ------------------------------------------------------------------------------

void TfrmProduktyFarmakologiczne::Install() {
    const bool pierwszy = !Installed();
    TfrmProduktyMagazynuTemplate::Install();
    if (pierwszy) {
        objMagazynu()->dmStanyMagazynowe()->WykazStanow()->SetIndexFieldNames(QStringLiteral("NAZWAZAKLADU"));
        srcTaryfa->SetDataSet(dmProdukty()->TaryfyProduktow());
    }
    UstawReceptariusz();
}

void TfrmProduktyFarmakologiczne::SetUserRights(const QString& AZakladka, const QString& APrawo,
                                                const QString& ARodzaj, const QString& ATypDotyczy,
                                                int ADotyczy, const QString& APrefix,
                                                const QString& ADomyslne) {
    if (!AZakladka.isEmpty()) {
        TfrmProduktyMagazynuTemplate::SetUserRights(AZakladka, APrawo, ARodzaj, ATypDotyczy, ADotyczy,
                                                    APrefix, ADomyslne);
        return;
    }
    const TPrawaOkna p = PrawaOknaApteczki(ActionList()->Params, ZakladOrg());
    TfrmProduktyMagazynuTemplate::SetUserRights(p.zakladka, p.prawo, p.rodzaj, p.typDotyczy, p.dotyczy,
                                                APrefix, p.domyslne);
}

void TfrmProduktyFarmakologiczne::KvnTestForm() {
    TfrmProduktyMagazynuTemplate::KvnTestForm();
    if (!objMagazynu())
        return;
    KvnDataSet* kody = dmProdukty()->KodyProduktow();
    const bool edycja = GetFormState(QStringLiteral("EDIT"));
    SetFormState(QStringLiteral("JESTKOD"), MaWiersz(kody));
    // While an existing product is edited, or a new one has a code already, no code is taken.
    SetFormState(QStringLiteral("POBRANIEKODU"),
                 !edycja || (Wstawiany(dmProdukty()->Produkty()) && !(MaWiersz(kody))));
    SetFormState(QStringLiteral("PHARMINDEX"), MaWiersz(kody) && Tekst(*kody, "TYP") == u"PHI");
    UstawReceptariusz();
    if (cbReceptariusz)
        cbReceptariusz->setEnabled(actCanEdit->KvnActionActive() && !edycja);
}

void TfrmProduktyFarmakologiczne::PoOtwarciuProduktu() {
    UstawReceptariusz();
    OtworzTaryfy();
}

void TfrmProduktyFarmakologiczne::WyczyscProdukt() {
    TfrmProduktyMagazynuTemplate::WyczyscProdukt();
    dmProdukty()->TaryfyProduktow()->Close();
}

void TfrmProduktyFarmakologiczne::OtworzTaryfy() {
    dmProdukty()->TaryfyProduktow()->Close();
    KvnDataSet& p = *dmProdukty()->Produkty();
    if (!MaWiersz(p))
        return;
    dmProdukty()->TaryfyProduktuOtworz(Liczba(p, "KLUCZ"));
}

// --- New product from a code -------------------------------------------------------------------------

void TfrmProduktyFarmakologiczne::PoNowymProdukcie() {
    const TKontekstKartyProduktu& kontekst = Kontekst<TKontekstKartyProduktu>();
    const QString typ = kontekst.TypKodu.trimmed();
    const QString kod = kontekst.Kod.trimmed();
    KvnDataSet& p = *dmProdukty()->Produkty();
    if (!WywolanieNowegoProduktu() || typ.isEmpty() || kod.isEmpty() || p.State() != KvnDataSetState::Insert)
        return;
    if (typ == u"EAN") {
        p.FieldByName(QStringLiteral("KOD_KRESKOWY")).SetAsString(kod);
        return;
    }
    if (const QString kreskowy = kontekst.KodKreskowy.trimmed(); !kreskowy.isEmpty())
        p.FieldByName(QStringLiteral("KOD_KRESKOWY")).SetAsString(kreskowy);
    dmProdukty()->KodProduktuUtworz(typ, kod, QString(), Liczba(p, "KLUCZ"), 0);
    TdmBazyLekow baza;
    baza.WykazLekowOtworz(typ, kod);
    objMagazynu()->OpiszProduktZBazyLekow(*baza.WykazLekow());
}

bool TfrmProduktyFarmakologiczne::RowBelongsToProduct() const {
    KvnDataSet* z = dmProdukty()->ZakladyProduktow();
    KvnDataSet* p = dmProdukty()->Produkty();
    return MaWiersz(z) && MaWiersz(p) && Liczba(*z, "PRODUKT") == Liczba(*p, "KLUCZ");
}

void TfrmProduktyFarmakologiczne::DodajKod(const QString& ATyp, const QString& AKod, const QString& ABloz7,
                                           bool AZapisz) {
    KvnDataSet& kody = *dmProdukty()->KodyProduktow();
    if (AZapisz && kody.Active()) {
        for (kody.First(); !kody.Eof(); kody.Next())
            if (Tekst(kody, "TYP") == ATyp)
                throw EKvnError(QStringLiteral("Produkt posiada już kod wybranego typu"));
    }
    dmProdukty()->KodProduktuUtworz(ATyp, AKod, ABloz7, Liczba(*dmProdukty()->Produkty(), "KLUCZ"), 0);
    if (AZapisz)
        dmProdukty()->KodProduktuZapisz();
}

void TfrmProduktyFarmakologiczne::PobierzKodZBazyLekow(const KvnDataSet& AWiersz) {
    const bool nowy = Wstawiany(dmProdukty()->Produkty());
    DodajKod(Tekst(AWiersz, "typ"), Tekst(AWiersz, "bazyl"), Tekst(AWiersz, "bloz7"), !nowy);
    objMagazynu()->OpiszProduktZBazyLekow(AWiersz);
    KvnTestForm();
}

void TfrmProduktyFarmakologiczne::PobierzKodZPharmindex(const KvnDataSet& AWiersz) {
    const bool nowy = Wstawiany(dmProdukty()->Produkty());
    DodajKod(QStringLiteral("PHI"), Tekst(AWiersz, "PACKAGEID"), Tekst(AWiersz, "bloz7"), !nowy);
    objMagazynu()->OpiszProduktZPharmindex(AWiersz, WybranaOdplatnosc);
    if (nowy) {
        KvnDataSet& p = *dmProdukty()->Produkty();
        p.FieldByName(QStringLiteral("ODPLATNOSC")).SetAsString(WybranaOdplatnosc);
        if (Liczba(AWiersz, "zsmopl") > 0)
            p.FieldByName(QStringLiteral("DO_ZSMOPL")).SetAsString(QStringLiteral("T"));
    }
    KvnTestForm();
}

// --- Formulary -------------------------------------------------------------------------------------------

bool TfrmProduktyFarmakologiczne::WReceptariuszu() const {
    return objMagazynu() && RowBelongsToProduct();
}

void TfrmProduktyFarmakologiczne::UstawReceptariusz() {
    if (FZmianaReceptariusza || !objMagazynu() || !cbReceptariusz)
        return;
    FZmianaReceptariusza = true;
    const bool jest = WReceptariuszu();
    cbReceptariusz->setChecked(jest);
    gbReceptariusz->setVisible(jest);
    const bool opakowania =
        MaWiersz(dmProdukty()->Produkty()) && Liczba(*dmProdukty()->Produkty(), "ILOSC_W_OPAK") > 0;
    MinOpk->setVisible(opakowania);
    lJMOpk->setVisible(opakowania);
    if (opakowania)
        lJMOpk->setText(Tekst(*dmProdukty()->Produkty(), "OpisJMOpk"));
    FZmianaReceptariusza = false;
    PokazPrzelicznikMinimum();
}

void TfrmProduktyFarmakologiczne::ZmianaReceptariusza() {
    if (FZmianaReceptariusza)
        return;
    FZmianaReceptariusza = true;
    const auto koniec = qScopeGuard([this] {
        FZmianaReceptariusza = false;
        KvnTestForm();
    });
    if (WReceptariuszu()) {
        if (!Question(QStringLiteral("Czy usunąć produkt z receptariusza ?")))
            return;
        dmProdukty()->ZakladyProduktowUsun();
    } else {
        dmProdukty()->ZakladyProduktowAppend(objMagazynu()->Magazyn(),
                                             Liczba(*dmProdukty()->Produkty(), "KLUCZ"));
        dmProdukty()->ZakladyProduktowZapisz();
    }
}

void TfrmProduktyFarmakologiczne::PokazPrzelicznikMinimum() {
    if (FObslugaMinOpk || !Installed() || !MinOpk)
        return;
    FObslugaMinOpk = true;
    KvnDataSet* z = dmProdukty()->ZakladyProduktow();
    if (MaWiersz(z) && !z->FieldByName(QStringLiteral("MINIMUM")).IsNull())
        MinOpk->SetAsFloat(z->FieldByName(QStringLiteral("MinimumOpk")).AsFloat());
    else
        MinOpk->clear();
    FObslugaMinOpk = false;
}

void TfrmProduktyFarmakologiczne::ZapiszPrzelicznikMinimum() {
    if (FObslugaMinOpk || !Installed())
        return;
    KvnDataSet& z = *dmProdukty()->ZakladyProduktow();
    if (z.State() != KvnDataSetState::Edit || !RowBelongsToProduct())
        return;
    const double wOpak = dmProdukty()->Produkty()->FieldByName(QStringLiteral("ILOSC_W_OPAK")).AsFloat();
    if (wOpak <= 0)
        return;
    FObslugaMinOpk = true;
    z.FieldByName(QStringLiteral("MINIMUM")).SetAsFloat(RoundValue(wOpak * MinOpk->AsFloat(), 4));
    FObslugaMinOpk = false;
}

// --- Printout ----------------------------------------------------------------------------------------------

TprnStanyMagazynoweApteczne* TfrmProduktyFarmakologiczne::prnStany() const {
    return qobject_cast<TprnStanyMagazynoweApteczne*>(FprnStanyMagazynowe.data());
}

void TfrmProduktyFarmakologiczne::Drukuj() {
    TobjFinanse* finanse = objFinanse();
    const int zaklad = finanse ? finanse->Zaklad() : 0;
    QPointer<TprnStanyMagazynoweApteczne> okno = prnStany();
    OpenForm(okno, {.Args = {QStringLiteral("WDP;SPP")},
                    .ParamObject = objMagazynu(),
                    .MasterForm = this,
                    .ZakladOrg = zaklad,
                    .NazwaZakladuOrg =
                        zaklad > 0 ? TdmZaklady::PoleZakladu(zaklad, QStringLiteral("NAZWA")).trimmed()
                                   : QString()});
    FprnStanyMagazynowe = okno.data();
}
