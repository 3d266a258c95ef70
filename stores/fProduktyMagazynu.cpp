#include "stores/fProduktyMagazynu.h"

#include "accounting/oFinanse.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "registers/units/dmZaklady.h"
#include "stores/dmStanyMagazynowe.h"
#include "stores/oMagazynu.h"
#include "stores/ptmpStanyMagazynowe.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/grid/KvnDBGrid.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TfrmProduktyMagazynu::TfrmProduktyMagazynu(QWidget* parent) : TfrmProduktyMagazynuTemplate(parent) {
    setWindowTitle(QStringLiteral("Produkty magazynu - indeksy towarowe"));
    ActionList()->Params.SetParamText(
        QStringLiteral("[USERRIGHTS]\nZAKLADKA=KARTOTEKI\nPRAWO=PRODUKTYMAG\nRODZAJ=F\n"));
    auto* pola = new QFormLayout();
    const auto edycja = [this, pola](KvnDataSource* zrodlo, const char* pole, const char* etykieta) {
        auto* e = new TKvnDBEdit(OpisPanel);
        e->setObjectName(QString::fromLatin1(pole));
        e->SetDataSource(zrodlo);
        e->SetDataField(QString::fromLatin1(pole));
        pola->addRow(QString::fromUtf8(etykieta), e);
        return e;
    };
    const auto slownik = [this](KvnDataSource* zrodlo, const char* pole, const char* nazwa) {
        auto* c = new TKvnDBComboBox(OpisPanel);
        c->setObjectName(QString::fromLatin1(pole));
        c->SetDataSource(zrodlo);
        c->SetDataField(QString::fromLatin1(pole));
        c->SetDictionary(QString::fromLatin1(nazwa));
        return c;
    };
    edycja(srcIndeks, "SYMBOL", "Symbol produktu");
    edycja(srcIndeks, "NAZWA", "Nazwa produktu");
    pola->addRow(QStringLiteral("Rodzaj"), slownik(srcIndeks, "GRUPA", "GrupyMaterialow"));
    pola->addRow(QStringLiteral("Jm"), slownik(srcIndeks, "JM", "JednostkiMiaryMaterialow"));
    edycja(srcProdukty, "NAZWA_HANDLOWA", "Nazwa handlowa");
    edycja(srcProdukty, "PRODUCENT", "Producent");
    edycja(srcProdukty, "OPIS", "Opis produktu");
    edycja(srcProdukty, "KOD_KRESKOWY", "Kod kresk. EAN");
    OpisUklad->addLayout(pola);
    auto* przeliczenie = new QGroupBox(QStringLiteral("Przeliczenie jednostek miary"), OpisPanel);
    auto* p = new QFormLayout(przeliczenie);
    const auto wiersz = [&](const char* etykieta, const char* jm, const char* slownikJm, const char* ilosc,
                            KvnDataSource* zrodloJednostki, const char* jednostka) {
        auto* linia = new QHBoxLayout();
        linia->addWidget(slownik(srcProdukty, jm, slownikJm));
        linia->addWidget(new QLabel(QStringLiteral("="), przeliczenie));
        auto* e = new TKvnDBEdit(przeliczenie);
        e->setObjectName(QString::fromLatin1(ilosc));
        e->SetDataSource(srcProdukty);
        e->SetDataField(QString::fromLatin1(ilosc));
        linia->addWidget(e);
        linia->addWidget(new QLabel(QStringLiteral("x"), przeliczenie));
        auto* j = new TKvnDBEdit(przeliczenie);
        j->SetDataSource(zrodloJednostki);
        j->SetDataField(QString::fromLatin1(jednostka));
        j->SetReadOnly(true);
        linia->addWidget(j);
        p->addRow(QString::fromUtf8(etykieta), linia);
    };
    wiersz("JM ewidencyjna", "JM_EWID", "JednostkiMiaryMaterialow", "ILOSC_J_MIARY", srcIndeks, "OpisJM");
    wiersz("Opakowanie", "JM_OPAK", "Opakowania", "ILOSC_W_OPAK", srcProdukty, "OpisJM");
    OpisUklad->addWidget(przeliczenie);
    OpisUklad->addStretch(1);
    KolumnyStanow(false);
    actDrukuj->OnExecute = [this](QObject*) { Drukuj(); };
}

TfrmProduktyMagazynu::~TfrmProduktyMagazynu() {
    ReleaseForm(FprnStany);
}

void TfrmProduktyMagazynu::Install() {
    TfrmProduktyMagazynuTemplate::Install();
    objMagazynu()->dmStanyMagazynowe()->WykazStanow()->SetIndexFieldNames(QStringLiteral("NAZWAZAKLADU"));
}

void TfrmProduktyMagazynu::Drukuj() {
    TobjFinanse* finanse = objFinanse();
    OpenForm(FprnStany,
             {.Args = {QStringLiteral("WDP;SPP"), finanse ? finanse->Zaklad() : 0,
                       finanse && finanse->Zaklad() > 0
                           ? TdmZaklady::PoleZakladu(finanse->Zaklad(), QStringLiteral("NAZWA")).trimmed()
                           : QString()},
              .ParamObject = objMagazynu()});
}
