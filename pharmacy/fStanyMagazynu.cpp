#include "pharmacy/fStanyMagazynu.h"

#include "accounting/oFinanse.h"
#include "helpers/medfunc/MedFuncTexts.h"
#include "pharmacy/PrawaApteczki.h"
#include "pharmacy/pStanyMagazynoweApteczne.h"
#include "stores/StronyOkna.h"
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
    // The record.
    auto* stan = new QGroupBox(QStringLiteral("Stan magazynowy"), OpisPanel);
    auto* s = new QFormLayout(stan);
    s->addRow(QStringLiteral("Seria"), PoleEdycji(stan, srcWMagazynie, "SERIA", false));
    auto* waznosc = new TKvnDBDate(stan);
    waznosc->setObjectName(QStringLiteral("DATA_WAZNOSCI"));
    waznosc->SetDataSource(srcWMagazynie);
    waznosc->SetDataField(QStringLiteral("DATA_WAZNOSCI"));
    waznosc->setCalendarPopup(true);
    waznosc->setToolTip(QStringLiteral("Wybierz datę"));
    s->addRow(QStringLiteral("Ważność"), waznosc);
    s->addRow(QStringLiteral("Kod kreskowy"), PoleEdycji(stan, srcWMagazynie, "KOD_KRESKOWY", false));
    s->addRow(QStringLiteral("Położenie"), PoleEdycji(stan, srcWMagazynie, "SKLADOWANIE", false));
    s->addRow(QStringLiteral("Pacjent"), PoleEdycji(stan, srcWMagazynie, "NazwImieAdres", true));
    const auto zJednostka = [&](const char* pole, KvnDataSource* zrodloJm, const char* jm) {
        auto* linia = new QHBoxLayout();
        linia->addWidget(PoleEdycji(stan, srcWMagazynie, pole, true), 1);
        if (jm)
            linia->addWidget(PoleEdycji(stan, zrodloJm, jm, true));
        return linia;
    };
    s->addRow(QStringLiteral("Ilość ewidencyjna"), zJednostka("ILOSC", srcProdukty, "JM_EWID"));
    s->addRow(QStringLiteral("Cena"), PoleEdycji(stan, srcWMagazynie, "CENA", true));
    s->addRow(QStringLiteral("Wartość"), PoleEdycji(stan, srcWMagazynie, "WARTOSC", true));
    s->addRow(QStringLiteral("Ilość opakowań"), zJednostka("IloscOpak", srcProdukty, "JM_OPAK"));
    s->addRow(QStringLiteral("Cena"), PoleEdycji(stan, srcWMagazynie, "CenaOpak", true));
    s->addRow(QStringLiteral("Odchylenie od ceny ewidencyjnej"),
              PoleEdycji(stan, srcWMagazynie, "Odchylenie", true));
    s->addRow(QString(), PoleEdycji(stan, srcWMagazynie, "Chemioterapia", true));
    TypWizyty = PoleSlownika(stan, srcWMagazynie, "TYPWIZYTY", nullptr);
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
    g->addRow(QStringLiteral("Nazwa grupy"), PoleEdycji(grupa, srcIndeks, "NAZWA", true));
    g->addRow(QStringLiteral("Symbol"), PoleEdycji(grupa, srcIndeks, "SYMBOL", true));
    g->addRow(QStringLiteral("Rodzaj"), PoleSlownika(grupa, srcIndeks, "GRUPA", "GrupyLeku"));
    g->addRow(QStringLiteral("Jm"), PoleSlownika(grupa, srcIndeks, "JM", "JednostkiMiaryLekow"));
    g->addRow(QStringLiteral("N. międzynarodowa"), PoleEdycji(grupa, srcIndeks, "NAZWA_MNAR", false));
    OpisUklad->addWidget(grupa);

    // The product with its unit conversion, as on the product card.
    auto* produkt = new QGroupBox(QStringLiteral("Produkt farmaceutyczny"), OpisPanel);
    auto* p = new QFormLayout(produkt);
    p->addRow(QStringLiteral("Nazwa handlowa"), PoleEdycji(produkt, srcProdukty, "NAZWA_HANDLOWA", false));
    p->addRow(QStringLiteral("Producent"), PoleEdycji(produkt, srcProdukty, "PRODUCENT", false));
    p->addRow(QStringLiteral("Opis produktu"), PoleEdycji(produkt, srcProdukty, "OPIS", false));
    p->addRow(QStringLiteral("Postać"), PoleSlownika(produkt, srcProdukty, "POSTAC", "PostacieLekow"));
    p->addRow(QStringLiteral("Podstawowa dawka leku"), PoleEdycji(produkt, srcProdukty, "DAWKA", false));
    auto* jm = new QHBoxLayout();
    jm->addWidget(PoleSlownika(produkt, srcProdukty, "JM_EWID", "JednostkiMiaryLekow"));
    jm->addWidget(new QLabel(QStringLiteral("= Ilość dawek"), produkt));
    jm->addWidget(PoleEdycji(produkt, srcProdukty, "ILOSC_DAWEK", false));
    jm->addWidget(new QLabel(QStringLiteral("Wsp. przeliczenia"), produkt));
    jm->addWidget(PoleEdycji(produkt, srcProdukty, "ILOSC_J_MIARY", false));
    p->addRow(QStringLiteral("JM ewidencyjna"), jm);
    auto* opak = new QHBoxLayout();
    opak->addWidget(PoleSlownika(produkt, srcProdukty, "JM_OPAK", "Opakowania"));
    opak->addWidget(new QLabel(QStringLiteral("= W opakowaniu"), produkt));
    opak->addWidget(PoleEdycji(produkt, srcProdukty, "ILOSC_W_OPAK", false));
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
