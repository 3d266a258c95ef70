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
#include "pharmacy/fProduktyFarmakologiczne.h"
#include "pharmacy/fStanyMagazynu.h"
#include "pharmacy/pDokumentyMagazynoweApteczne.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "stores/oMagazynu.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnCustomAction.h"
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/grid/KvnDBGrid.h"
#include "ui/grid/KvnGridColumn.h"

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
    params.MasterForm = this;
    if (AZJednostka) {
        params.ZakladOrg = Magazyn();
        auto q = TdmDataBase::GlobalRequired().NewQuery();
        const auto n = TdmDataBase::GlobalRequired().QuickExecSQL(
            *q, {QStringLiteral("SELECT NAZWA FROM Zaklady WHERE KLUCZ = :k")}, {Magazyn()},
            QStringLiteral("NAZWA"));
        params.NazwaZakladuOrg = n ? n->AsString().trimmed() : QString();
    }
    OpenForm(FprnDokumenty, params);
}

void TfrmObrotyApteczki::PokazStanPozycji() {
    const KvnDataSet* p = dmDokumentyMagazynowe()->PozycjaObrotu();
    if (!MaWiersz(p))
        return;
    OpenForm(FStanyMagazynu, {.Args = {Liczba(*p, "WMAGAZYNIE")},
                              .ParamObject = objFinanse(),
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
    pmNaglowek->addSeparator();
    pmNaglowek->addAction(actImportDokumentow);
    // Filled by the NFZ report's module; offered for PZ only.
    mnNFZ = pmNaglowek->addMenu(QStringLiteral("NFZ"));
    mnNFZ->setObjectName(QStringLiteral("mnNFZ"));
    mnNFZ->menuAction()->setVisible(false);
    // The pack last read by the verification dialog, offered once that module lands.
    mnOstatniProdukt = pmProdukt->addAction(QStringLiteral("Ostatnio weryfikowany produkt"));
    mnOstatniProduktGrupy =
        pmProdukt->addAction(QStringLiteral("Ostatnio weryfikowany produkt ze wskazanej grupy (gdy nowy)"));
    mnOstatniProdukt->setVisible(false);
    mnOstatniProduktGrupy->setVisible(false);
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
    params.ParamObject = objFinanse();
    params.Modal = true;
    params.MasterForm = this;
    if (ATryb <= 2)
        params.Args = {ATryb};
    else
        params.Args = {ATryb - 2, QStringLiteral("EAN"), edKodKreskowy->text().trimmed()};
    return OpenForm(karta, params);
}

void TfrmPrzychodyApteczki::KvnTestForm() {
    TfrmObrotyApteczki::KvnTestForm();
    if (!Installed())
        return;
    cbTypWizyty->SetReadOnly(!actTypWizytyCanEdit->KvnActionActive());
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
