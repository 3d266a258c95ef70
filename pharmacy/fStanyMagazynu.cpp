#include "pharmacy/fStanyMagazynu.h"

#include "accounting/oFinanse.h"
#include "helpers/medfunc/MedFuncTexts.h"
#include "pharmacy/PrawaApteczki.h"
#include "pharmacy/pStanyMagazynoweApteczne.h"
#include "stores/oMagazynu.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/dbcontrols/KvnDBCheckBox.h"
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/dbcontrols/KvnDBDate.h"
#include "ui/dbcontrols/KvnDBEdit.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QVBoxLayout>

TfrmStanyMagazynu::TfrmStanyMagazynu(QWidget* parent) : TfrmStanyMagazynuTemplate(parent) {
    setWindowTitle(QStringLiteral("Stany magazynowe produktów farmaceutycznych"));
    ActionList()->Params.SetParamText(
        QStringLiteral("[USERRIGHTS]\nZAKLADKA=MEDYCYNA\nPRAWO=STANYMAGAZYNU\nRODZAJ=F\nTYPDOTYCZY=T\n"));
    const auto edycja = [](QWidget* rodzic, KvnDataSource* zrodlo, const char* pole, bool tylkoOdczyt) {
        auto* e = new TKvnDBEdit(rodzic);
        e->setObjectName(QString::fromLatin1(pole));
        e->SetDataSource(zrodlo);
        e->SetDataField(QString::fromLatin1(pole));
        e->SetReadOnly(tylkoOdczyt);
        return e;
    };
    const auto slownik = [](QWidget* rodzic, KvnDataSource* zrodlo, const char* pole, const char* nazwa) {
        auto* c = new TKvnDBComboBox(rodzic);
        c->setObjectName(QString::fromLatin1(pole));
        c->SetDataSource(zrodlo);
        c->SetDataField(QString::fromLatin1(pole));
        if (nazwa)
            c->SetDictionary(QString::fromLatin1(nazwa));
        return c;
    };
    // The record.
    auto* stan = new QGroupBox(QStringLiteral("Stan magazynowy"), OpisPanel);
    auto* s = new QFormLayout(stan);
    s->addRow(QStringLiteral("Seria"), edycja(stan, srcWMagazynie, "SERIA", false));
    auto* waznosc = new TKvnDBDate(stan);
    waznosc->setObjectName(QStringLiteral("DATA_WAZNOSCI"));
    waznosc->SetDataSource(srcWMagazynie);
    waznosc->SetDataField(QStringLiteral("DATA_WAZNOSCI"));
    waznosc->setCalendarPopup(true);
    waznosc->setToolTip(QStringLiteral("Wybierz datę"));
    s->addRow(QStringLiteral("Ważność"), waznosc);
    s->addRow(QStringLiteral("Kod kreskowy"), edycja(stan, srcWMagazynie, "KOD_KRESKOWY", false));
    s->addRow(QStringLiteral("Położenie"), edycja(stan, srcWMagazynie, "SKLADOWANIE", false));
    s->addRow(QStringLiteral("Pacjent"), edycja(stan, srcWMagazynie, "NazwImieAdres", true));
    const auto zJednostka = [&](const char* pole, KvnDataSource* zrodloJm, const char* jm) {
        auto* linia = new QHBoxLayout();
        linia->addWidget(edycja(stan, srcWMagazynie, pole, true), 1);
        if (jm)
            linia->addWidget(edycja(stan, zrodloJm, jm, true));
        return linia;
    };
    s->addRow(QStringLiteral("Ilość ewidencyjna"), zJednostka("ILOSC", srcProdukty, "JM_EWID"));
    s->addRow(QStringLiteral("Cena"), edycja(stan, srcWMagazynie, "CENA", true));
    s->addRow(QStringLiteral("Wartość"), edycja(stan, srcWMagazynie, "WARTOSC", true));
    s->addRow(QStringLiteral("Ilość opakowań"), zJednostka("IloscOpak", srcProdukty, "JM_OPAK"));
    s->addRow(QStringLiteral("Cena"), edycja(stan, srcWMagazynie, "CenaOpak", true));
    s->addRow(QStringLiteral("Odchylenie od ceny ewidencyjnej"),
              edycja(stan, srcWMagazynie, "Odchylenie", true));
    s->addRow(QString(), edycja(stan, srcWMagazynie, "Chemioterapia", true));
    TypWizyty = slownik(stan, srcWMagazynie, "TYPWIZYTY", nullptr);
    TypWizyty->SetReadOnly(true);
    lTypWizyty = new QLabel(QStringLiteral("Typ pobytu"), stan);
    s->addRow(lTypWizyty, TypWizyty);
    auto* zsmopl = new TKvnDBCheckBox(QStringLiteral("Sprawozdawany do ZSMOPL"), stan);
    zsmopl->setObjectName(QStringLiteral("DO_ZSMOPL"));
    zsmopl->ValueUnchecked = QStringLiteral("N");
    zsmopl->SetDataSource(srcProdukty);
    zsmopl->SetDataField(QStringLiteral("DO_ZSMOPL"));
    s->addRow(QString(), zsmopl);
    OpisUklad->addWidget(stan);

    // The product group.
    auto* grupa = new QGroupBox(QStringLiteral("Grupa produktów"), OpisPanel);
    auto* g = new QFormLayout(grupa);
    g->addRow(QStringLiteral("Nazwa grupy"), edycja(grupa, srcIndeks, "NAZWA", true));
    g->addRow(QStringLiteral("Symbol"), edycja(grupa, srcIndeks, "SYMBOL", true));
    g->addRow(QStringLiteral("Rodzaj"), slownik(grupa, srcIndeks, "GRUPA", "GrupyLeku"));
    g->addRow(QStringLiteral("Jm"), slownik(grupa, srcIndeks, "JM", "JednostkiMiaryLekow"));
    g->addRow(QStringLiteral("N. międzynarodowa"), edycja(grupa, srcIndeks, "NAZWA_MNAR", false));
    OpisUklad->addWidget(grupa);

    // The product with its unit conversion, as on the product card.
    auto* produkt = new QGroupBox(QStringLiteral("Produkt farmaceutyczny"), OpisPanel);
    auto* p = new QFormLayout(produkt);
    p->addRow(QStringLiteral("Nazwa handlowa"), edycja(produkt, srcProdukty, "NAZWA_HANDLOWA", false));
    p->addRow(QStringLiteral("Producent"), edycja(produkt, srcProdukty, "PRODUCENT", false));
    p->addRow(QStringLiteral("Opis produktu"), edycja(produkt, srcProdukty, "OPIS", false));
    p->addRow(QStringLiteral("Postać"), slownik(produkt, srcProdukty, "POSTAC", "PostacieLekow"));
    p->addRow(QStringLiteral("Podstawowa dawka leku"), edycja(produkt, srcProdukty, "DAWKA", false));
    auto* jm = new QHBoxLayout();
    jm->addWidget(slownik(produkt, srcProdukty, "JM_EWID", "JednostkiMiaryLekow"));
    jm->addWidget(new QLabel(QStringLiteral("= Ilość dawek"), produkt));
    jm->addWidget(edycja(produkt, srcProdukty, "ILOSC_DAWEK", false));
    jm->addWidget(new QLabel(QStringLiteral("Wsp. przeliczenia"), produkt));
    jm->addWidget(edycja(produkt, srcProdukty, "ILOSC_J_MIARY", false));
    p->addRow(QStringLiteral("JM ewidencyjna"), jm);
    auto* opak = new QHBoxLayout();
    opak->addWidget(slownik(produkt, srcProdukty, "JM_OPAK", "Opakowania"));
    opak->addWidget(new QLabel(QStringLiteral("= W opakowaniu"), produkt));
    opak->addWidget(edycja(produkt, srcProdukty, "ILOSC_W_OPAK", false));
    p->addRow(QStringLiteral("Opakowanie"), opak);
    OpisUklad->addWidget(produkt);
    OpisUklad->addStretch(1);
    actDrukuj->OnExecute = [this](QObject*) { Drukuj(); };
}

TfrmStanyMagazynu::~TfrmStanyMagazynu() = default;

TprnStanyMagazynoweApteczne* TfrmStanyMagazynu::prnStany() const {
    return qobject_cast<TprnStanyMagazynoweApteczne*>(FprnStany.data());
}

void TfrmStanyMagazynu::Install() {
    TfrmStanyMagazynuTemplate::Install();
    TobjMagazynu* magazyn = objMagazynu();
    // The main window's first call: the store is the context's unit.
    if (magazyn->Magazyn() <= 0 && objFinanse())
        magazyn->SetMagazyn(objFinanse()->Zaklad());
    const bool wgTypu = magazyn->DoraviziWgTypuWizyty();
    lTypWizyty->setVisible(wgTypu);
    TypWizyty->setVisible(wgTypu);
    if (wgTypu)
        TypWizyty->SetLocalDictionary(
            SlownikTypowPobytow().split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts));
}

void TfrmStanyMagazynu::SetUserRights(const QString& AZakladka, const QString& APrawo, const QString& ARodzaj,
                                      const QString& ATypDotyczy, int ADotyczy, const QString& APrefix,
                                      const QString& ADomyslne) {
    if (!AZakladka.isEmpty()) {
        TfrmStanyMagazynuTemplate::SetUserRights(AZakladka, APrawo, ARodzaj, ATypDotyczy, ADotyczy, APrefix,
                                                 ADomyslne);
        return;
    }
    const TPrawaOkna p = PrawaOknaApteczki(ActionList()->Params, ZakladOrg());
    TfrmStanyMagazynuTemplate::SetUserRights(p.zakladka, p.prawo, p.rodzaj, p.typDotyczy, p.dotyczy, APrefix,
                                             p.domyslne);
}

void TfrmStanyMagazynu::Drukuj() {
    QPointer<TprnStanyMagazynoweApteczne> okno = prnStany();
    OpenForm(okno, {.Args = {QStringLiteral("WDS;SPS")}, .ParamObject = objMagazynu(), .MasterForm = this});
    FprnStany = okno.data();
}
