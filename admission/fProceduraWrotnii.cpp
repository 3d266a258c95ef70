#include "admission/fProceduraWrotnii.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/program/KvnProgram.h"
#include "hospital/printouts/pSzpitalnaHistoriaChoroby.h"
#include "hospital/stay/oSzpitala.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "registers/persons/dmOsoby.h"
#include "registers/persons/sOsoby.h"
#include "registers/records/dmHistoria.h"
#include "registers/records/dmPobyty.h"
#include "registers/units/dmZaklady.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnControl.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/dbcontrols/KvnDBMemo.h"
#include "ui/memo/KvnMemoEditObject.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

TfrmProceduraWrotnii::TfrmProceduraWrotnii(QWidget* parent) : TfrmHistoriaTemplate(parent) {
    setWindowTitle(QStringLiteral("Dane procedury"));
    ActionList()->Params.SetParamText(
        QStringLiteral("[USERRIGHTS]\nZAKLADKA=WROTNII\nPRAWO=WIZYTY\nRODZAJ=F\nTYPDOTYCZY=P\n"));
    actKoniec->SetActionStates(QStringLiteral("[FORM]\n!EDIT\n"));
    actUsun->SetActionStates(QStringLiteral(
        "[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\nISDATA\n!EDIT\nBIEZACA\n!ANULOWANA\n[USER]\nNEW\n"));
    actCanEdit->SetActionStates(QStringLiteral(
        "[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\nISDATA\nBIEZACA\n!ANULOWANA\nCANEDIT\n[USER]\nEDIT\n"));
    actZalaczniki->SetActionStates(QStringLiteral("[FORM]\nISDATA\n!EDIT\nZALACZNIKI\n"));

    auto* f = new QFormLayout(pnlDane);
    const auto tekst = [this, f](const QString& caption, const char* pole, bool zmiany) {
        auto* e = new TKvnDBEdit(pnlDane);
        e->setObjectName(QStringLiteral("e") + QString::fromLatin1(pole));
        e->SetDataSource(srcHistoria);
        e->SetDataField(QString::fromLatin1(pole));
        e->SetReadOnly(!zmiany);
        if (zmiany)
            m_edycje << e;
        f->addRow(caption, e);
    };
    tekst(QStringLiteral("Procedura"), "OpisProcedury", false);
    tekst(QStringLiteral("Zlecenie"), "OpisZlecenia", false);
    tekst(QStringLiteral("Ilość"), "ILOSC", true);
    auto* nfz = new TKvnDBComboBox(pnlDane);
    nfz->setObjectName(QStringLiteral("cbDOKASY"));
    nfz->SetDataSource(srcHistoria);
    nfz->SetDataField(QStringLiteral("DOKASY"));
    nfz->SetDictionary(QStringLiteral("TakNie"));
    m_edycje << nfz;
    f->addRow(QStringLiteral("Do NFZ"), nfz);
    auto* kto = new QHBoxLayout();
    eOsoba = new QLineEdit(pnlDane);
    eOsoba->setObjectName(QStringLiteral("eOsoba"));
    eOsoba->setReadOnly(true);
    btnOsoba = new QToolButton(pnlDane);
    btnOsoba->setObjectName(QStringLiteral("btnOsoba"));
    btnOsoba->setText(QStringLiteral("..."));
    connect(btnOsoba, &QToolButton::clicked, this, [this] { RunReported([this] { WybierzOsobe(); }); });
    kto->addWidget(eOsoba, 1);
    kto->addWidget(btnOsoba);
    f->addRow(QStringLiteral("Kto"), kto);
    auto* uwagi = new TKvnDBMemo(pnlDane);
    uwagi->setObjectName(QStringLiteral("mUWAGI"));
    uwagi->SetDataSource(srcHistoria);
    uwagi->SetDataField(QStringLiteral("UWAGI"));
    m_edycje << uwagi;
    f->addRow(QStringLiteral("Uwagi / opis procedury"), uwagi);
    srcHistoria->OnDataChange = [this](KvnDataSource&, KvnField*) { PokazOsobe(); };

    FDrukowanie = true;
    actDrukuj = new TKvnAction(ActionList(), QStringLiteral("Drukuj"));
    actDrukuj->setObjectName(QStringLiteral("actDrukuj"));
    actDrukuj->SetActionStates(QStringLiteral("[FORM]\n!EDIT\n"));
    actDrukuj->OnExecute = [this](QObject*) { Drukuj(); };
    auto* b = new TKvnBitBtn(actDrukuj->text(), TopCategoryPanelGroup);
    b->SetKvnAction(actDrukuj);
    static_cast<QVBoxLayout*>(TopCategoryPanelGroup->layout())->addWidget(b);
    mnProcedura->addAction(actDrukuj);
    frmPopupMenu->addAction(actDrukuj);
}

TfrmProceduraWrotnii::~TfrmProceduraWrotnii() {
    delete FprnSzpitalnaHistoriaChoroby.data();
}

TKontekstProceduryWrotnii TKontekstProceduryWrotnii::ZArgumentow(const TKvnArgs& AArgs, QObject* AParam) {
    return {dynamic_cast<TobjSzpitala*>(AParam), AArgs.ArgsAsBoolean(0)};
}

void TfrmProceduraWrotnii::Install() {
    if (!Installed()) {
        FobjSzpitala = Kontekst<TKontekstProceduryWrotnii>().Szpital;
        UstawHistorie(FobjSzpitala, FobjSzpitala ? FobjSzpitala->dmHistoria() : nullptr,
                      FobjSzpitala != nullptr);
    }
    TfrmHistoriaTemplate::Install();
    PokazOsobe();
    KvnTestForm();
}

void TfrmProceduraWrotnii::ZapiszHistorie() {
    if (FobjSzpitala)
        FobjSzpitala->ZapiszProcedureWrotnii();
    else
        TfrmHistoriaTemplate::ZapiszHistorie();
}

void TfrmProceduraWrotnii::WybierzOsobe() {
    WybierzOsobeWpisu(this, *dmHistoria()->Historia(), FobjSzpitala ? FobjSzpitala->Zaklad() : 0);
}

void TfrmProceduraWrotnii::PokazOsobe() {
    const KvnDataSet* h = dmHistoria() ? dmHistoria()->Historia() : nullptr;
    eOsoba->setText(
        TdmOsoby::NazwiskoImie(MaWiersz(h) ? h->FieldByName(QStringLiteral("OSOBA")).AsInteger() : 0));
}

void TfrmProceduraWrotnii::Drukuj() {
    DrukujWpis(FprnSzpitalnaHistoriaChoroby, this, FobjSzpitala, dmHistoria()->Historia(),
               QStringLiteral("PRI"));
}

void TfrmProceduraWrotnii::KvnTestForm() {
    TfrmHistoriaTemplate::KvnTestForm();
    if (!Installed() || !dmHistoria())
        return;
    SetSystemState(QStringLiteral("WIZYTADOSTEPNA"), true);
    const KvnDataSet* h = dmHistoria()->Historia();
    const bool wiersz = MaWiersz(h);
    bool anulowana = wiersz && h->FieldByName(QStringLiteral("ANULOWANO")).AsString().trimmed() == u"T";
    bool biezaca = false;
    if (FobjSzpitala) {
        const KvnDataSet* pobyty = FobjSzpitala->dmPobyty()->Pobyty();
        anulowana =
            anulowana || (MaWiersz(pobyty) &&
                          pobyty->FieldByName(QStringLiteral("ANULOWANO")).AsString().trimmed() == u"T");
        const TKvnOpenDataField* izba = FobjSzpitala->FindField(QStringLiteral("Wrotnia"));
        biezaca = wiersz && h->FieldByName(QStringLiteral("POBYT")).AsInteger() == FobjSzpitala->Pobyt() &&
                  izba && h->FieldByName(QStringLiteral("ZAKLAD")).AsInteger() == izba->AsInteger() &&
                  h->FieldByName(QStringLiteral("WIZYTA")).AsInteger() == 1;
    }
    SetFormState(QStringLiteral("ANULOWANA"), anulowana);
    SetFormState(QStringLiteral("BIEZACA"), biezaca);
    const bool zablokowane = Kontekst<TKontekstProceduryWrotnii>().Zablokowane;
    const bool mozna =
        !zablokowane && wiersz && biezaca && !anulowana && GetUserState(QStringLiteral("EDIT"));
    SetFormState(QStringLiteral("CANEDIT"), mozna);
    SetFormState(QStringLiteral("ZALACZNIKI"),
                 (wiersz && h->FieldByName(QStringLiteral("GRAFIKA")).AsInteger() > 0) || mozna);
    for (QWidget* w : m_edycje)
        if (auto* c = dynamic_cast<TKvnControl*>(w))
            c->SetReadOnly(!mozna);
    if (MemoEditProcedura()->ReadOnly() == mozna)
        MemoEditProcedura()->SetReadOnly(!mozna);
    btnOsoba->setVisible(mozna);
}
