// The controls the invoicing window adds to the invoice template: the sale date, discount,
// receipt and price kind of the header, the NFZ contract and JPK classification pages, the
// advance panel, and the line's discount, tax-office code, e-payment and NFZ data.

#include "accounting/dDokumentyKsiegowe.h"
#include "accounting/oAutomaty.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnProgram.h"
#include "invoicing/dSprzedazZakupy.h"
#include "invoicing/fFaktury.h"
#include "nfz/contracts/sProduktyNFZ.h"
#include "platform/data/KvnDataSource.h"
#include "registers/firms/dmCennikiSprzedazy.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnCustomAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/dbcontrols/KvnDBButtonedEdit.h"
#include "ui/dbcontrols/KvnDBCheckBox.h"
#include "ui/dbcontrols/KvnDBCheckListBox.h"
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/forms/tmpKvnForm.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

template <class C> C* Pole(QWidget* parent, KvnDataSource* ds, const char* nazwa, const char* pole) {
    auto* c = new C(parent);
    c->setObjectName(QString::fromLatin1(nazwa));
    c->SetDataSource(ds);
    c->SetDataField(QString::fromLatin1(pole));
    return c;
}

TKvnDBCheckBox* Znacznik(QWidget* parent, KvnDataSource* ds, const char* nazwa, const char* pole,
                         const char* tekst) {
    auto* c = new TKvnDBCheckBox(QString::fromUtf8(tekst), parent);
    c->setObjectName(QString::fromLatin1(nazwa));
    c->SetDataSource(ds);
    c->SetDataField(QString::fromLatin1(pole));
    c->ValueChecked = QStringLiteral("T");
    c->ValueUnchecked = QStringLiteral("N");
    return c;
}

QStringList Slownik(std::initializer_list<std::pair<const char*, const char*>> linie) {
    QStringList wynik;
    for (const auto& [klucz, nazwa] : linie)
        wynik << QString::fromLatin1(klucz) + u'=' + QString::fromUtf8(nazwa);
    return wynik;
}

void Pokaz(QTabWidget* pc, QWidget* strona, bool widoczna) {
    const int i = pc->indexOf(strona);
    if (i < 0)
        return;
    // A page that goes away leaves the first, general page in front.
    if (!widoczna && pc->currentIndex() == i)
        pc->setCurrentIndex(0);
    pc->setTabVisible(i, widoczna);
}

} // namespace

void TfrmFaktury::BudujKontrolkiFaktury() {
    KvnDataSource* h = dsDokumenty;
    KvnDataSource* memo = dsDokumentyMemo;
    TKvnCustomAction* naglowek = actEdycjaDokumentuDostepna;
    QWidget* ogolne = pcNaglowek->findChild<QWidget*>(QStringLiteral("tsDaneOgolne"));
    auto* fo = ogolne ? qobject_cast<QFormLayout*>(ogolne->layout()) : nullptr;
    if (!ogolne || !fo)
        return;

    // The template's sale date is this window's "Sprzedano".
    if (auto* data = ogolne->findChild<QWidget*>(QStringLiteral("dDATA_SPRZ")))
        if (auto* l = qobject_cast<QLabel*>(fo->labelForField(data)))
            l->setText(QStringLiteral("Sprzedano"));

    eBonifikata = Pole<TKvnDBEdit>(ogolne, memo, "Bonifikata", "Bonifikata");
    eBonifikata->SetKvnAction(naglowek);
    fo->addRow(QStringLiteral("% bonif."), eBonifikata);
    cRodzajeCen = Pole<TKvnDBComboBox>(ogolne, memo, "RodzajeCen", "RodzajeCen");
    cRodzajeCen->SetKvnAction(naglowek);
    fo->addRow(QStringLiteral("Ceny"), cRodzajeCen);

    // The receipt number is written by the printing only; the button prints it.
    auto* paragon = new QWidget(ogolne);
    auto* lp = new QHBoxLayout(paragon);
    lp->setContentsMargins(0, 0, 0, 0);
    eParagon = Pole<TKvnDBEdit>(paragon, h, "Paragon", "PARAGON");
    eParagon->SetReadOnly(true);
    lp->addWidget(eParagon);
    btnDrukParagonu = new TKvnBitBtn(QStringLiteral("Drukuj paragon"), paragon);
    btnDrukParagonu->setObjectName(QStringLiteral("btnDrukParagonu"));
    btnDrukParagonu->SetKvnAction(actDrukParagonu);
    lp->addWidget(btnDrukParagonu);
    lblParagon = new QLabel(QStringLiteral("Paragon"), ogolne);
    lblParagon->setObjectName(QStringLiteral("lblParagon"));
    fo->addRow(lblParagon, paragon);
    pnlParagon = paragon;

    pnlZaliczka = new QGroupBox(QStringLiteral("Suma za towary/usługi faktury zaliczkowej"), ogolne);
    pnlZaliczka->setObjectName(QStringLiteral("pnlZaliczka"));
    auto* lz = new QHBoxLayout(pnlZaliczka);
    for (const char* pole : {"ZaliczkaNetto", "ZaliczkaVat", "ZaliczkaBrutto"}) {
        auto* e = Pole<TKvnDBEdit>(pnlZaliczka, h, pole, pole);
        e->SetReadOnly(true);
        lz->addWidget(e);
    }
    fo->addRow(pnlZaliczka);

    if (QWidget* vat = pcNaglowek->findChild<QWidget*>(QStringLiteral("tsVat")))
        if (auto* lv = qobject_cast<QHBoxLayout*>(vat->layout()))
            if (auto* fv = qobject_cast<QFormLayout*>(lv->itemAt(0)->layout())) {
                auto* split =
                    Znacznik(vat, h, "FraSplitPayment", "FRASPLITPAYMENT", "Wymagany split payment");
                split->SetKvnAction(naglowek);
                fv->addRow(split);
            }

    // "Umowa z NFZ": shown for an NFZ invoice only.
    tsUmowaNFZ = new QWidget(pcNaglowek);
    tsUmowaNFZ->setObjectName(QStringLiteral("tsUmowaNFZ"));
    pcNaglowek->addTab(tsUmowaNFZ, QStringLiteral("Umowa z NFZ"));
    auto* fn = new QFormLayout(tsUmowaNFZ);
    const auto nfz = [&](const char* pole, const char* etykieta, const char* slownik) -> QWidget* {
        QWidget* w;
        if (slownik) {
            auto* c = Pole<TKvnDBComboBox>(tsUmowaNFZ, h, pole, pole);
            c->SetDictionary(QString::fromLatin1(slownik));
            c->SetKvnAction(naglowek);
            w = c;
        } else {
            auto* e = Pole<TKvnDBEdit>(tsUmowaNFZ, h, pole, pole);
            e->SetKvnAction(naglowek);
            w = e;
        }
        fn->addRow(QString::fromUtf8(etykieta), w);
        return w;
    };
    nfz("ODDZIAL_NFZ", "Oddział NFZ", "KasyChorych");
    cUmowaNFZ = static_cast<TKvnDBComboBox*>(nfz("UMOWA_NFZ", "Umowa", "UmowyNFZ_bez_aneksu"));
    auto* kapitacja = Pole<TKvnDBComboBox>(tsUmowaNFZ, h, "KAPITACJA", "KAPITACJA");
    kapitacja->SetLocalDictionary(
        Slownik({{"T", "Tak"}, {"N", "Nie"}, {"P", "Transport POZ"}, {"R", "Ryczałt"}}));
    kapitacja->SetKvnAction(naglowek);
    fn->addRow(QStringLiteral("Kapitacja"), kapitacja);
    nfz("TYP_RACH_NFZ", "Typ rachunku", "TypyRachunkuNFZ");
    nfz("SZABLON_RACH_NFZ", "Szablon", nullptr);
    nfz("ROK_ROZL_NFZ", "Rok rozliczenia", nullptr);
    nfz("MIESIAC_ROZL_NFZ", "Miesiąc rozliczenia", nullptr);
    nfz("NFZ_PRZYCZYNA_KOREKTY", "Przyczyna korekty", nullptr);

    // "Klasyfikacja JPK": the marks of the VAT files, in the header's VAT data.
    tsKlasyfikacjaJPK = new QWidget(pcNaglowek);
    tsKlasyfikacjaJPK->setObjectName(QStringLiteral("tsKlasyfikacjaJPK"));
    pcNaglowek->addTab(tsKlasyfikacjaJPK, QStringLiteral("Klasyfikacja JPK"));
    auto* lj = new QHBoxLayout(tsKlasyfikacjaJPK);
    clKlasJPK = Pole<TKvnDBCheckListBox>(tsKlasyfikacjaJPK, memo, "KlasJPK", "KlasJPK");
    QStringList jpk;
    for (const char* k :
         {"SW", "EE", "TP", "TT_WNT", "TT_D", "MR_T", "MR_UZ", "I_42", "I_63", "B_SPV", "B_SPV_DOSTAWA"})
        jpk << QString::fromLatin1(k) + u'=' + QString::fromLatin1(k);
    jpk << QStringLiteral("B_MPV_PROWIZJA=B_SPV_PROWIZJA");
    clKlasJPK->SetLocalDictionary(jpk);
    clKlasJPK->SetKvnAction(naglowek);
    lj->addWidget(clKlasJPK);
    clKlasGTU = Pole<TKvnDBCheckListBox>(tsKlasyfikacjaJPK, memo, "KlasGTU", "KlasGTU");
    QStringList gtu;
    for (int i = 1; i <= 13; ++i) {
        const QString k = QStringLiteral("GTU_") + QString::number(i).rightJustified(2, u'0');
        gtu << k + u'=' + k;
    }
    clKlasGTU->SetLocalDictionary(gtu);
    clKlasGTU->SetKvnAction(naglowek);
    lj->addWidget(clKlasGTU);
    auto* rodzaje = new QVBoxLayout();
    lj->addLayout(rodzaje);
    cKlasExport = Pole<TKvnDBComboBox>(tsKlasyfikacjaJPK, memo, "KlasExport", "KlasExport");
    cKlasExport->SetLocalDictionary(
        Slownik({{"K_22", "Export towarów w rozumieniu art. 2 pkt 8 ustawy (domyślnie)"},
                 {"K_11", "Export towarów i usług art. 86 ust. 8 pkt 1 ustawy lub art. 87 ust. 5 ustawy"},
                 {"K_12", "Świadczenie usług, o których mowa w art. 100 ust. 1 pkt 4 ustawy"}}));
    cKlasExport->SetKvnAction(naglowek);
    rodzaje->addWidget(cKlasExport);
    cTypDokum = Pole<TKvnDBComboBox>(tsKlasyfikacjaJPK, memo, "TypDokum", "TypDokum");
    cTypDokum->SetLocalDictionary(
        Slownik({{"RO", "Dokument zbiorczy wewnętrzny z kas rejestrujących"},
                 {"WEW", "Dokument wewnętrzny"},
                 {"FP", "w przypadku faktury, o której mowa w art. 109 ust. 3d ustawy"}}));
    cTypDokum->SetKvnAction(naglowek);
    rodzaje->addWidget(cTypDokum);
    rodzaje->addStretch(1);

    BudujKontrolkiLinii();
}

void TfrmFaktury::BudujKontrolkiLinii() {
    KvnDataSource* ds = dsSpecyfikacja;
    auto* g = qobject_cast<QGridLayout*>(pnlEdycjaSpecyfikacji->layout());
    if (!g)
        return;
    QWidget* p = pnlEdycjaSpecyfikacji;
    int w = g->rowCount();
    const auto wiersz = [&](const char* etykieta, QWidget* c, int kolumna = 1) {
        if (etykieta)
            g->addWidget(new QLabel(QString::fromUtf8(etykieta), p), w, kolumna - 1);
        g->addWidget(c, w, kolumna);
    };
    SBonifikata = Pole<TKvnDBEdit>(p, ds, "SBonifikata", "BONIFIKATA");
    wiersz("% bonifikaty", SBonifikata);
    SSWW = Pole<TKvnDBEdit>(p, ds, "SSWW", "SWW");
    wiersz("PKWiU", SSWW, 3);
    ++w;
    SDlaUrzedu = Pole<TKvnDBComboBox>(p, ds, "SDlaUrzedu", "DLAURZEDU");
    SDlaUrzedu->SetLocalDictionary(Slownik({{"FP", "VAT należny"}, {"FO", "VAT odwrócony"}}));
    wiersz("Dla urzędu", SDlaUrzedu);
    SFraSplitPayment = Znacznik(p, ds, "SFraSplitPayment", "FRASPLITPAYMENT", "Split payment");
    g->addWidget(SFraSplitPayment, w, 2);
    SKodGrupy = Znacznik(p, ds, "SKodGrupy", "KODGRUPY", "Korekta podst. opodatk.");
    g->addWidget(SKodGrupy, w, 3);
    ++w;
    lSEZaplata = new QLabel(QStringLiteral("E-wpłata"), p);
    g->addWidget(lSEZaplata, w, 0);
    SEZaplata = Pole<TKvnDBEdit>(p, ds, "SEZaplata", "EZAPLATA");
    SEZaplata->SetReadOnly(true);
    g->addWidget(SEZaplata, w, 1);
    SOpisERozliczenia = Pole<TKvnDBEdit>(p, ds, "SOpisERozliczenia", "OpisERozliczenia");
    SOpisERozliczenia->SetReadOnly(true);
    g->addWidget(SOpisERozliczenia, w, 2, 1, 2);
    for (QWidget* c : {static_cast<QWidget*>(lSEZaplata), static_cast<QWidget*>(SEZaplata),
                       static_cast<QWidget*>(SOpisERozliczenia)})
        c->setVisible(false);
    for (QWidget* c :
         {static_cast<QWidget*>(SBonifikata), static_cast<QWidget*>(SSWW), static_cast<QWidget*>(SDlaUrzedu),
          static_cast<QWidget*>(SFraSplitPayment), static_cast<QWidget*>(SKodGrupy)})
        actEdycjaSpecyfikacjiDostepna->RegisterControl(c);

    // "Dane NFZ": the line's contract product and service, each chosen in its look-up.
    tsDaneNFZ = new QWidget(pcSpecyfikacja);
    tsDaneNFZ->setObjectName(QStringLiteral("tsDaneNFZ"));
    pcSpecyfikacja->addTab(tsDaneNFZ, QStringLiteral("Dane NFZ"));
    auto* fn = new QFormLayout(tsDaneNFZ);
    SProduktUmowy = Pole<TKvnDBButtonedEdit>(tsDaneNFZ, ds, "SProduktUmowy", "PRODUKT_UMOWY");
    SProduktUmowy->DescriptionDataField = QStringLiteral("OpisProduktuKontr");
    SProduktUmowy->AlwaysShowDescription = true;
    fn->addRow(QStringLiteral("Produkt"), SProduktUmowy);
    SSwiadczenie = Pole<TKvnDBButtonedEdit>(tsDaneNFZ, ds, "SSwiadczenie", "SWIADCZENIE");
    SSwiadczenie->DescriptionDataField = QStringLiteral("OpisSwiadczenia");
    SSwiadczenie->AlwaysShowDescription = true;
    fn->addRow(QStringLiteral("Świadczenie"), SSwiadczenie);
    SWagaNFZ = Pole<TKvnDBEdit>(tsDaneNFZ, ds, "SWagaNFZ", "WAGA_NFZ");
    fn->addRow(QStringLiteral("Waga pkt."), SWagaNFZ);
    SWyroznikNFZ = Pole<TKvnDBEdit>(tsDaneNFZ, ds, "SWyroznikNFZ", "WYROZNIK_NFZ");
    fn->addRow(QStringLiteral("Wyróżnik"), SWyroznikNFZ);
    for (QWidget* c : {static_cast<QWidget*>(SWagaNFZ), static_cast<QWidget*>(SWyroznikNFZ)})
        actEdycjaSpecyfikacjiDostepna->RegisterControl(c);
    BudujWyborNFZ();
}

void TfrmFaktury::SlownikRodzajowCen() {
    QStringList linie;
    for (const QString& l : dmCennikiSprzedazy()->SlownikRodzajowCen().split(QStringLiteral("\r\n")))
        if (!l.trimmed().isEmpty())
            linie << l;
    cRodzajeCen->SetLocalDictionary(linie);
}

void TfrmFaktury::UstawKontrolkiRejestru() {
    const TOpisDefDokksiegowego* d = OpisDefDokksiegowego;
    const QString podrodzaj = d ? d->PodRodzaj : QString();
    const bool paragony = d && !d->TypParagonu.trimmed().isEmpty();
    lblParagon->setVisible(paragony);
    pnlParagon->setVisible(paragony);
    pnlZaliczka->setVisible(podrodzaj == u"ZAL");
    AkcZaliczki->setVisible(d && podrodzaj != u"ZAL" && podrodzaj != u"PRF");
    cKlasExport->setVisible(podrodzaj == u"EXP");
    cTypDokum->setVisible(podrodzaj != u"EXP");
}

void TfrmFaktury::DostosujKontrolkiFaktury() {
    const KvnDataSet& h = *dmDokumentyKsiegowe()->DokumentyKsiegowe();
    const bool nfz = GetFormState(QStringLiteral("JESTNFZ"));
    Pokaz(pcNaglowek, tsUmowaNFZ, nfz);
    Pokaz(pcSpecyfikacja, tsDaneNFZ, nfz);
    // The contracts offered are those of the settlement year, else of the invoice's year.
    if (nfz) {
        int rok = LiczbaJesliJest(h, QStringLiteral("ROK_ROZL_NFZ"));
        if (rok == 0)
            rok = LiczbaJesliJest(h, QStringLiteral("ROK"));
        if (cUmowaNFZ->Group() != QString::number(rok))
            cUmowaNFZ->SetGroup(QString::number(rok));
    }
    DostosujWyborNFZ();
}

// --- The NFZ fields of the line ------------------------------------------------------------------

void TfrmFaktury::BudujWyborNFZ() {
    const auto wyczysc = [this](const char* pole) {
        RunReported([this, pole] {
            KvnDataSet& s = *dmSprzedazZakupy()->SpecyfikacjaFaktury();
            DoEdycji(s);
            s.FieldByName(QString::fromLatin1(pole)).Clear();
        });
    };
    connect(SProduktUmowy->LeftButton(), &QAction::triggered, this,
            [this] { RunReported([this] { WyborProduktuNFZ(); }); });
    connect(SProduktUmowy->RightButton(), &QAction::triggered, this, [wyczysc] { wyczysc("PRODUKT_UMOWY"); });
    connect(SSwiadczenie->LeftButton(), &QAction::triggered, this,
            [this] { RunReported([this] { WyborSwiadczeniaNFZ(); }); });
    connect(SSwiadczenie->RightButton(), &QAction::triggered, this, [wyczysc] { wyczysc("SWIADCZENIE"); });
}

int TfrmFaktury::RokNFZ() const {
    return LiczbaJesliJest(*dmDokumentyKsiegowe()->DokumentyKsiegowe(), QStringLiteral("ROK_ROZL_NFZ"));
}

void TfrmFaktury::WyborProduktuNFZ() {
    int produkt = 0;
    QString wyroznik, kod, nazwa;
    TOpenFormParams p;
    p.Args = {RokNFZ()};
    p.Modal = true;
    p.MasterForm = this;
    p.OnSetResult = [&](QObject*, KvnDataSet* wiersz) {
        if (!wiersz)
            return;
        produkt = LiczbaJesliJest(*wiersz, QStringLiteral("KLUCZ"));
        wyroznik = TekstJesliJest(*wiersz, QStringLiteral("WYROZNIK")).trimmed();
        kod = TekstJesliJest(*wiersz, QStringLiteral("KOD_PROD")).trimmed();
        nazwa = TekstJesliJest(*wiersz, QStringLiteral("NAZWA_PROD")).trimmed();
    };
    if (!OpenForm(FskProduktyNFZ, p) || produkt <= 0)
        return;
    KvnDataSet& s = *dmSprzedazZakupy()->SpecyfikacjaFaktury();
    DoEdycji(s);
    s.FieldByName(QStringLiteral("PRODUKT_UMOWY")).SetAsInteger(produkt);
    s.FieldByName(QStringLiteral("WYROZNIK_NFZ")).SetAsString(wyroznik);
    s.FieldByName(QStringLiteral("OPIS"))
        .SetAsString(kod + QStringLiteral(" (w. ") + wyroznik + QStringLiteral("): ") + nazwa);
}

void TfrmFaktury::WyborSwiadczeniaNFZ() {
    int swiadczenie = 0;
    TOpenFormParams p;
    p.Args = {RokNFZ()};
    p.Modal = true;
    p.MasterForm = this;
    p.OnSetResult = [&](QObject*, KvnDataSet* wiersz) {
        if (wiersz)
            swiadczenie = LiczbaJesliJest(*wiersz, QStringLiteral("KLUCZ"));
    };
    if (!OpenForm(FskSwiadczeniaNFZ, p) || swiadczenie <= 0)
        return;
    KvnDataSet& s = *dmSprzedazZakupy()->SpecyfikacjaFaktury();
    DoEdycji(s);
    s.FieldByName(QStringLiteral("SWIADCZENIE")).SetAsInteger(swiadczenie);
}

void TfrmFaktury::DostosujWyborNFZ() {
    const KvnDataSet& s = *dmSprzedazZakupy()->SpecyfikacjaFaktury();
    const bool linia = MaWiersz(&s);
    const bool automat = linia && TekstJesliJest(s, QStringLiteral("AUTOMAT")) == u"T";
    const bool wybor =
        actEdycjaSpecyfikacjiDostepna->KvnActionActive() && GetFormState(QStringLiteral("JESTNFZ"));
    const struct {
        TKvnDBButtonedEdit* pole;
        const char* kolumna;
    } pola[] = {{SProduktUmowy, "PRODUKT_UMOWY"}, {SSwiadczenie, "SWIADCZENIE"}};
    for (const auto& p : pola) {
        // Only a line made for the NFZ carries a contract product and service of its own.
        p.pole->SetReadOnly(!automat);
        const bool jest = linia && LiczbaJesliJest(s, QString::fromLatin1(p.kolumna)) > 0;
        p.pole->LeftButton()->setVisible(wybor && !jest);
        p.pole->RightButton()->setVisible(wybor && jest);
    }
}
