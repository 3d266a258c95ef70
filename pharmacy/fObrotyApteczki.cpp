#include "pharmacy/fObrotyApteczki.h"

#include "accounting/oFinanse.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/KvnSystemData.h"
#include "framework/session/dmDataBase.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "helpers/medfunc/MedFuncTexts.h"
#include "pharmacy/dmDokumentyMagazynowe.h"
#include "pharmacy/fFirmy.h"
#include "pharmacy/fProduktyFarmakologiczne.h"
#include "pharmacy/fStanyMagazynu.h"
#include "pharmacy/gChemoterapiaDoNFZ.h"
#include "pharmacy/gHistoriaFakturyNFZ.h"
#include "pharmacy/import/iDokumentyMagazynu.h"
#include "pharmacy/pDokumentyMagazynoweApteczne.h"
#include "pharmacy/verification/gNVMSTest.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "stores/dProduktyMagazynu.h"
#include "stores/oMagazynu.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnCustomAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/grid/KvnDBGrid.h"
#include "ui/grid/KvnGridColumn.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTabWidget>

namespace {

// The register list of the pharmacy's dictionary of the direction.
QString Rejestry(const char* ASlownik) {
    return PodmiotParams(0).SectionText(QString::fromLatin1(ASlownik));
}

} // namespace

TfrmObrotyApteczki::TfrmObrotyApteczki(const QString& APrzych_rozch, QWidget* parent)
    : TfrmObrotyMagazynuTemplate(parent) {
    Typ = QStringLiteral("E");
    SetTypMaterialu(QStringLiteral("L"));
    SetPrzych_rozch(APrzych_rozch);
    // The sellers are the pharmacy's firms.
    OknoFirmy = [](TfrmObrotyMagazynuTemplate& AOkno, int AFirma) {
        return pharmacy::PokazFirme(&AOkno, AFirma, AFirma <= 0);
    };
}

TfrmObrotyApteczki::~TfrmObrotyApteczki() {
    ReleaseForm(FprnDokumenty);
    ReleaseForm(FStanyMagazynu);
}

TprnDokumentyMagazynoweApteczne* TfrmObrotyApteczki::prnDokumenty() const {
    return FprnDokumenty.data();
}

void TfrmObrotyApteczki::WyczyscDane() {
    CloseFormIfVisible(FprnDokumenty.data());
    CloseFormIfVisible(FStanyMagazynu.data());
    TfrmObrotyMagazynuTemplate::WyczyscDane();
}

void TfrmObrotyApteczki::Drukuj(const QString& ARaporty, bool AZJednostka) {
    TOpenFormParams params;
    params.Args = {ARaporty};
    params.ParamObject = objMagazynu();
    params.Kontekst = TKontekstMagazynuApteczki{objMagazynu()};
    params.MasterForm = this;
    if (AZJednostka) {
        params.ZakladOrg = Magazyn();
        params.NazwaZakladuOrg = dmDokumentyMagazynowe()->NazwaZakladu(Magazyn());
    }
    OpenForm(FprnDokumenty, params);
}

TfrmStanyMagazynu* TfrmObrotyApteczki::frmStanyMagazynu() const {
    return FStanyMagazynu.data();
}

void TfrmObrotyApteczki::PoZmianieDanychPozycji() {
    CloseFormIfVisible(FStanyMagazynu.data());
}

void TfrmObrotyApteczki::PokazStanPozycji() {
    const KvnDataSet* p = dmDokumentyMagazynowe()->PozycjaObrotu();
    if (!MaWiersz(p))
        return;
    OpenForm(FStanyMagazynu, {.Kontekst = TKontekstStanuMagazynu{objFinanse(), Liczba(*p, "WMAGAZYNIE")},
                              .DeleteAfterClose = true,
                              .MasterForm = this});
}

// --- Receipts --------------------------------------------------------------------------------------

TfrmPrzychodyApteczki::TfrmPrzychodyApteczki(QWidget* parent)
    : TfrmObrotyApteczki(QStringLiteral("+"), parent) {
    setWindowTitle(QStringLiteral("Przychody środków farmaceutycznych"));
    setObjectName(QStringLiteral("frmPrzychodyApteczki"));
    actImportMM->setText(QStringLiteral("Import dokumentu z apteki (apteczki)"));
    actTypWizytyCanEdit = new TKvnCustomAction(ActionList());
    actTypWizytyCanEdit->setObjectName(QStringLiteral("actTypWizytyCanEdit"));
    actTypWizytyCanEdit->SetActionStates(QStringLiteral(
        "[FORM]\nJESTOBROTMAGAZYNU\n!TYLKODOODCZYTU\n!JESTKOREKTAOBROTU\n!EDYCJAPOZYCJAOBROTU\n"
        "!EDYCJASTANU\n!EDYCJAKSIEGOWA\n!JESTPOZYCJAOBROTU\n[USER]\nDODEDIT\n"));
    lbTypWizyty = new QLabel(QStringLiteral("Typ pobytu"), this);
    cbTypWizyty = new TKvnDBComboBox(this);
    cbTypWizyty->setObjectName(QStringLiteral("TYPWIZYTY"));
    cbTypWizyty->SetDataSource(dsObrotyMagazynu);
    cbTypWizyty->SetDataField(QStringLiteral("TYPWIZYTY"));
    if (auto* f = qobject_cast<QFormLayout*>(tsOgolne->layout()))
        f->addRow(lbTypWizyty, cbTypWizyty);
    edOpisDoNFZ = new TKvnDBEdit(this);
    edOpisDoNFZ->setObjectName(QStringLiteral("OpisDoNFZ"));
    edOpisDoNFZ->SetDataSource(dsObrotyMagazynu);
    edOpisDoNFZ->SetDataField(QStringLiteral("OpisDoNFZ"));
    edOpisDoNFZ->SetReadOnly(true);
    if (auto* f = qobject_cast<QFormLayout*>(tsOgolne->layout()))
        f->addRow(QStringLiteral("NFZ"), edOpisDoNFZ);
    // A receipt read from a supplier's file; the document is read again for its lines and sums.
    actImportDokumentow->setText(QStringLiteral("Import dokumentu z pliku"));
    actImportDokumentow->setVisible(true);
    ImportZPliku = [](TfrmObrotyMagazynuTemplate& AOkno) {
        ImportujDokument(&AOkno, *AOkno.objMagazynu());
        AOkno.SetBiezacyDokumentObrotu(AOkno.BiezacyDokumentObrotu());
    };
    pmNaglowek->addSeparator();
    pmNaglowek->addActions({actImportDokumentow, actImportMM});
    // The transfer import under the header, the file import in the lines panel.
    btnImportMM = new TKvnBitBtn(actImportMM->text(), tsOgolne);
    btnImportMM->setObjectName(QStringLiteral("btnImportMM"));
    btnImportMM->SetKvnAction(actImportMM);
    if (auto* f = qobject_cast<QFormLayout*>(tsOgolne->layout()))
        f->addRow(QString(), btnImportMM);
    btnImport = new TKvnBitBtn(QStringLiteral("Import"), cpPozycje);
    btnImport->setObjectName(QStringLiteral("btnImport"));
    btnImport->SetKvnAction(actImportDokumentow);
    cpPozycje->layout()->addWidget(btnImport);
    // The chemotherapy report of a PZ and its history; the dialog writes the document's NFZ state,
    // which is read again after it.
    actNFZWyslij = new TKvnAction(ActionList(), QStringLiteral("Wyślij do NFZ dane chemioterapii"));
    actNFZWyslij->setObjectName(QStringLiteral("actNFZWyslij"));
    actNFZWyslij->SetActionStates(
        QStringLiteral("[FORM]\nJESTOBROTMAGAZYNU\nJESTPOZYCJAOBROTU\n!EDIT\n!PRZETWARZANIE\nDOWYSLANIANFZ\n"
                       "[USER]\nDODNEW\n"));
    actNFZWyslij->OnExecute = [this](QObject*) {
        const int dokument = BiezacyDokumentObrotu();
        PokazChemoterapieDoNFZ(this, objMagazynu());
        if (dokument > 0)
            SetBiezacyDokumentObrotu(dokument);
    };
    actNFZKomunikat = new TKvnAction(ActionList(), QStringLiteral("Pokaż historię komunikacji z NFZ"));
    actNFZKomunikat->setObjectName(QStringLiteral("actNFZKomunikat"));
    actNFZKomunikat->SetActionStates(QStringLiteral("[FORM]\n!EDIT\nWYSLANONFZ\n"));
    actNFZKomunikat->OnExecute = [this](QObject*) { PokazHistorieFakturyNFZ(this, BiezacyDokumentObrotu()); };
    mnNFZ = pmNaglowek->addMenu(QStringLiteral("NFZ"));
    mnNFZ->setObjectName(QStringLiteral("mnNFZ"));
    mnNFZ->addAction(actNFZWyslij);
    mnNFZ->addAction(actNFZKomunikat);
    mnNFZ->menuAction()->setVisible(false);
    mnOstatniProdukt = pmProdukt->addAction(QStringLiteral("Ostatnio weryfikowany produkt"));
    mnOstatniProduktGrupy =
        pmProdukt->addAction(QStringLiteral("Ostatnio weryfikowany produkt ze wskazanej grupy (gdy nowy)"));
    connect(mnOstatniProdukt, &QAction::triggered, this,
            [this] { RunReported([this] { OstatnioWeryfikowanyProdukt(false); }); });
    connect(mnOstatniProduktGrupy, &QAction::triggered, this,
            [this] { RunReported([this] { OstatnioWeryfikowanyProdukt(true); }); });
    actOMDrukuj->OnExecute = [this](QObject*) { Drukuj(QStringLiteral("DKM;KDM"), false); };
    const auto nowy = actOMNowy->OnExecute;
    actOMNowy->OnExecute = [this, nowy](QObject* s) {
        nowy(s);
        if (WartoscRejestru() == u"MM+;ZAP" && KluczApteczkiSzpitalnej() > 0)
            Naglowek("ZAKLAD_PRZYJ").SetAsInteger(KluczApteczkiSzpitalnej());
    };
}

void TfrmPrzychodyApteczki::PierwszaInstalacja() {
    UstawRejestry(Rejestry("PrzychodyApteczki"));
    TfrmObrotyApteczki::PierwszaInstalacja();
    CzytajApteczkeSzpitalna();
    const bool wgTypu = objMagazynu()->DoraviziWgTypuWizyty();
    lbTypWizyty->setVisible(wgTypu);
    cbTypWizyty->setVisible(wgTypu);
    if (wgTypu)
        cbTypWizyty->SetLocalDictionary(
            SlownikTypowPobytow().split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts));
}

void TfrmPrzychodyApteczki::TestyZapisuDokumentu() {
    if (objMagazynu()->DoraviziWgTypuWizyty() && Naglowek("TYPWIZYTY").AsString().trimmed().isEmpty())
        throw EKvnError(QStringLiteral("Nie podano typu pobytu"));
    TfrmObrotyApteczki::TestyZapisuDokumentu();
}

bool TfrmPrzychodyApteczki::NowyProdukt(int ATryb) {
    QPointer<TfrmProduktyFarmakologiczne> karta;
    const auto zwolnij = qScopeGuard([&karta] { ReleaseForm(karta); });
    TOpenFormParams params;
    params.Modal = true;
    params.MasterForm = this;
    if (ATryb <= 2)
        params.Kontekst = TKontekstKartyProduktu{.Finanse = objFinanse(), .Tryb = ATryb};
    else
        params.Kontekst = TKontekstKartyProduktu{.Finanse = objFinanse(),
                                                 .Tryb = ATryb - 2,
                                                 .TypKodu = QStringLiteral("EAN"),
                                                 .Kod = OstatniKodKreskowy};
    return OpenForm(karta, params);
}

void TfrmPrzychodyApteczki::OstatnioWeryfikowanyProdukt(bool AGrupa) {
    if (OstatniProdukt == 0 && OstatniKodKreskowy.trimmed().isEmpty())
        throw EKvnError(QStringLiteral("Brak danych o weryfikowanym produkcie"));
    TdmProduktyMagazynu* produkty = dmProduktyMagazynu();
    if (OstatniProdukt > 0)
        produkty->WykazProduktowOtworz(OstatniProdukt);
    else
        produkty->WykazProduktowOtworz(OstatniKodKreskowy.trimmed());
    const KvnDataSet* wykaz = produkty->WykazProduktow();
    if (MaWiersz(wykaz))
        WybranoProdukt(LiczbaJesliJest(*wykaz, QStringLiteral("klucz")),
                       LiczbaJesliJest(*wykaz, QStringLiteral("material")),
                       TekstJesliJest(*wykaz, QStringLiteral("OpisPelny")));
    else if (NowyProdukt(AGrupa ? 4 : 3))
        WybranoProdukt(TfrmProduktyMagazynuTemplate::WybranyProdukt,
                       TfrmProduktyMagazynuTemplate::WybranyMaterial,
                       TfrmProduktyMagazynuTemplate::WybranyOpisProduktu);
    else
        return;
    if (dmDokumentyMagazynowe()->PozycjaObrotu()->State() != KvnDataSetState::Insert)
        return;
    edSeria->setText(OstatniaSeria);
    if (OstatniaWaznosc.isValid())
        edWaznosc->setDate(OstatniaWaznosc);
}

void TfrmPrzychodyApteczki::KvnTestForm() {
    if (Installed()) {
        // The NFZ report states of the document.
        const KvnDataSet* h = dmDokumentyMagazynowe()->ObrotyMagazynu();
        const bool jest = MaWiersz(h);
        const int komunikat = jest ? Liczba(*h, "KOM_NFZ") : 0;
        const bool bledy = jest && Liczba(*h, "POTW_NFZ") > 0 && Tekst(*h, "POPRAWNOSC_NFZ") != u"T";
        const bool usunieto = jest && Tekst(*h, "USUNIECIE_NFZ") == u"T";
        const bool korekta = jest && !Tekst(*h, "OpisKorekty").isEmpty();
        SetFormState(QStringLiteral("WYSLANONFZ"), komunikat > 0);
        SetFormState(QStringLiteral("BLEDYNFZ"), bledy);
        SetFormState(QStringLiteral("USUNIETONFZ"), usunieto);
        SetFormState(QStringLiteral("DOWYSLANIANFZ"), jest &&
                                                          LogiczneJesliJest(*h, QStringLiteral("DoNFZ")) &&
                                                          !korekta && (komunikat == 0 || bledy || usunieto));
        mnNFZ->menuAction()->setVisible(Typ_dokum() == u"PZ");
    }
    TfrmObrotyApteczki::KvnTestForm();
    if (!Installed())
        return;
    cbTypWizyty->SetReadOnly(!actTypWizytyCanEdit->KvnActionActive());
    btnImportMM->setVisible(actImportMM->isVisible());
}

// --- Issues ----------------------------------------------------------------------------------------

TfrmRozchodyApteczki::TfrmRozchodyApteczki(QWidget* parent)
    : TfrmObrotyApteczki(QStringLiteral("-"), parent) {
    setWindowTitle(QStringLiteral("Rozchody środków farmaceutycznych"));
    setObjectName(QStringLiteral("frmRozchodyApteczki"));
    // A drug-administration document is written by the ward's pharmacotherapy, not here.
    for (TKvnCustomAction* a :
         std::initializer_list<TKvnCustomAction*>{actOMNowy, actOMZapisz, actOMUsun, actPONowa, actPOZapisz,
                                                  actPOUsun, actOMCanEdit, actPOCanEdit})
        a->SetActionStates(QStringLiteral("[FORM]\n") +
                           a->ActionStates().SectionText(QStringLiteral("FORM")) +
                           QStringLiteral("!PODANIELEKOW\n[USER]\n") +
                           a->ActionStates().SectionText(QStringLiteral("USER")));
    for (TKvnDBEdit* e : {edCenaOpak, edCena, edWartosc})
        e->SetReadOnly(true);
    pmNaglowek->addAction(actZdjeciePrzeterminowanych);
    edOpisZamowienia = new TKvnDBEdit(this);
    edOpisZamowienia->setObjectName(QStringLiteral("OpisZamowienia"));
    edOpisZamowienia->SetDataSource(dsObrotyMagazynu);
    edOpisZamowienia->SetDataField(QStringLiteral("OpisZamowienia"));
    edOpisZamowienia->SetReadOnly(true);
    if (auto* f = qobject_cast<QFormLayout*>(tsOgolne->layout()))
        f->addRow(QStringLiteral("Zamówienie"), edOpisZamowienia);
    actOMDrukuj->OnExecute = [this](QObject*) { Drukuj(QString(), true); };
    const auto nowy = actOMNowy->OnExecute;
    actOMNowy->OnExecute = [this, nowy](QObject* s) {
        nowy(s);
        if (Typ_dokum() == u"RW" && PodTyp_dokum() == u"RWO")
            Naglowek("ZAKLAD_PRZYJ").SetAsInteger(TKvnSystemData::Program().OrgUnitKey());
        else if (WartoscRejestru() == u"MM-;ZDA" && KluczApteczkiSzpitalnej() > 0)
            Naglowek("ZAKLAD_PRZYJ").SetAsInteger(KluczApteczkiSzpitalnej());
    };
}

void TfrmRozchodyApteczki::PierwszaInstalacja() {
    UstawRejestry(Rejestry("RozchodyApteczki"));
    TfrmObrotyApteczki::PierwszaInstalacja();
    CzytajApteczkeSzpitalna();
}

void TfrmRozchodyApteczki::UstawRodzajDokumentu() {
    TfrmObrotyApteczki::UstawRodzajDokumentu();
    actZdjeciePrzeterminowanych->setVisible(Typ_dokum() == u"IR");
}

void TfrmRozchodyApteczki::KvnTestForm() {
    if (Installed())
        SetFormState(QStringLiteral("PODANIELEKOW"), Typ_dokum() == u"RW" && PodTyp_dokum() == u"PLP");
    TfrmObrotyApteczki::KvnTestForm();
}

// --- Revaluations ----------------------------------------------------------------------------------

TfrmPrzeszacowaniaApteki::TfrmPrzeszacowaniaApteki(QWidget* parent)
    : TfrmObrotyApteczki(QStringLiteral("/"), parent) {
    setWindowTitle(QStringLiteral("Przeszacowania stanów"));
    setObjectName(QStringLiteral("frmPrzeszacowaniaApteki"));
    UstawRejestry(QStringLiteral("P+-;XXX=Przeszacowania"));
    if (TKvnGridColumn* k = grPozycje->ColumnByFieldName(QStringLiteral("ILOSCOPAK")))
        k->Visible = false;
    if (TKvnGridColumn* k = grPozycje->ColumnByFieldName(QStringLiteral("CENA")))
        k->Title = QStringLiteral("Nowa cena");
    grPozycje->AddColumn(QStringLiteral("STARACENA"), QStringLiteral("Stara cena"));
    grPozycje->ColumnsChanged();
    edIloscOpak->setVisible(false);
    edCenaOpak->SetDataField(QStringLiteral("STARACENA"));
    edCenaOpak->SetReadOnly(true);
    actOMDrukuj->OnExecute = [this](QObject*) { Drukuj(QStringLiteral("DKM;KDM"), true); };
}
