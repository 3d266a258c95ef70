#include "registers/patients/tmpKartaPacjenta.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "platform/data/KvnDataSource.h"
#include "registers/patients/dmPacjenci.h"
#include "ui/dbcontrols/KvnDBEdit.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

TfrmKartaPacjentaTemplate::TfrmKartaPacjentaTemplate(QWidget* parent)
    : TkvnEditForm(parent), FdmPacjenci(new TdmPacjenci(this)) {
    setWindowTitle(QStringLiteral("Karta pacjenta"));
    srcPacjent = new KvnDataSource(this);
    srcKarta = new KvnDataSource(this);

    auto* panel = new QWidget(MainPanel);
    static_cast<QHBoxLayout*>(MainPanel->layout())->insertWidget(0, panel, 1);
    m_ukladKarty = new QVBoxLayout(panel);
    m_ukladKarty->setContentsMargins(0, 0, 0, 0);
    auto* naglowek = new QFormLayout();
    eNazwImieAdres = new TKvnDBEdit(panel);
    eNazwImieAdres->setObjectName(QStringLiteral("eNazwImieAdres"));
    eNazwImieAdres->SetDataField(QStringLiteral("NazwImieAdres"));
    ePESEL = new TKvnDBEdit(panel);
    ePESEL->setObjectName(QStringLiteral("ePESEL"));
    ePESEL->SetDataField(QStringLiteral("PESEL"));
    for (TKvnDBEdit* e : {eNazwImieAdres, ePESEL}) {
        e->SetDataSource(srcPacjent);
        e->SetReadOnly(true);
    }
    naglowek->addRow(QStringLiteral("Pacjent"), eNazwImieAdres);
    naglowek->addRow(QStringLiteral("PESEL"), ePESEL);
    m_ukladKarty->addLayout(naglowek);
}

TfrmKartaPacjentaTemplate::~TfrmKartaPacjentaTemplate() = default;

TKontekstKartyPacjenta TKontekstKartyPacjenta::ZArgumentow(const TKvnArgs& AArgs, QObject* AParam) {
    return {AArgs.ArgsAsString(0), qobject_cast<TdmPacjenci*>(AParam)};
}

void TfrmKartaPacjentaTemplate::Install() {
    if (!Installed()) {
        FTyp = Kontekst<TKontekstKartyPacjenta>().Typ;
        FdmPacjenciOryg = Kontekst<TKontekstKartyPacjenta>().Pacjenci;
        srcPacjent->SetDataSet(FdmPacjenci->Pacjenci());
        srcKarta->SetDataSet(FdmPacjenci->KartaPacjenta());
        SetFormState(QStringLiteral("OTWARCIEDLAPACJENTA"), FTyp == QLatin1String("P"));
    }
    TkvnEditForm::Install();
    FPacjent = 0;
    if (FdmPacjenciOryg) {
        const TKvnClientDataSet* pacjenci = FdmPacjenciOryg->Pacjenci();
        FPacjent = MaWiersz(pacjenci) ? pacjenci->FieldByName(QStringLiteral("KLUCZ")).AsInteger()
                                      : FdmPacjenciOryg->KluczPacjenta();
    }
    if (FPacjent > 0)
        FdmPacjenci->SetKluczPacjenta(FPacjent);
}

void TfrmKartaPacjentaTemplate::KvnTestForm() {
    TkvnEditForm::KvnTestForm();
    SetFormState(QStringLiteral("JESTPACJENT"), MaWiersz(FdmPacjenci->Pacjenci()));
    const TKvnClientDataSet* karta = FdmPacjenci->KartaPacjenta();
    SetFormState(QStringLiteral("JESTKARTA"), MaWiersz(karta));
    const bool edycja = karta->Active() && Edytowany(*karta);
    SetFormState(QStringLiteral("EDYCJAKARTY"), edycja);
    SetFormState(QStringLiteral("NOWAKARTA"), edycja);
}
