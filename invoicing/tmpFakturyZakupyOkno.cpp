// The invoice window's controls, its form states, the state lines of its actions and the link to
// the extension package.

#include "accounting/dDokumentyKsiegowe.h"
#include "accounting/dRejestryVAT.h"
#include "accounting/oAutomaty.h"
#include "accounting/oFinanse.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/extensions/KvnAPIImplementation.h"
#include "framework/text/KvnFuncNumbers.h"
#include "invoicing/dSprzedazZakupy.h"
#include "invoicing/tmpFakturyZakupy.h"
#include "pharmacy/rPolecenieKsiegowania.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "registers/patients/dmPacjenci.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/actions/KvnCustomAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/dbcontrols/KvnDBButtonedEdit.h"
#include "ui/dbcontrols/KvnDBCheckBox.h"
#include "ui/dbcontrols/KvnDBCheckListBox.h"
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/dbcontrols/KvnDBDate.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/dbcontrols/KvnDBMemo.h"
#include "ui/dbcontrols/KvnDBRadioGroup.h"
#include "ui/grid/KvnDBGrid.h"
#include "ui/grid/KvnGridColumn.h"
#include "ui/grid/KvnGridColumnDialog.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The states of the line's own work that most invoice actions must be free of.
const QString kBezPracy = QStringLiteral("!DRUKOWANIEPARAGONU\n!KOPIOWANIE\n!PRZETWARZANIE\n");
const QString kZakazZmian = QStringLiteral("!TYLKODOODCZYTU\n!JESTPARAGON\n!JESTKOREKTADODOKUMENTU\n");

QString Stany(const QString& AForm, const char* AUser = nullptr) {
    return QStringLiteral("[FORM]\n") + AForm +
           (AUser ? QStringLiteral("[USER]\n") + QString::fromLatin1(AUser) : QString());
}

QString Linie(std::initializer_list<const char*> stany) {
    QString wynik;
    for (const char* s : stany)
        wynik += QString::fromLatin1(s) + u'\n';
    return wynik;
}

} // namespace

// --- Controls ------------------------------------------------------------------------------------

void TfrmFakturyZakupyTemplate::BudujKontrolki() {
    dsSpecyfikacja = new KvnDataSource(this);
    dsSpecyfikacja->SetDataSet(m_dmSprzedazZakupy->SpecyfikacjaFaktury());
    dsPozycjeRejestruVAT = new KvnDataSource(this);
    dsPozycjeRejestruVAT->SetDataSet(dmDokumentyKsiegowe()->dmRejestryVAT()->PozycjeRejestruVAT());
    auto* dsNettoVat = new KvnDataSource(this);
    dsNettoVat->SetDataSet(&dmDokumentyKsiegowe()->DKNettoVatBrutto);

    // The register, year and month on top: editable without a current document only.
    auto* gora = new QHBoxLayout(TopPanel);
    gora->setContentsMargins(2, 2, 2, 2);
    const auto combo = [this, gora](const char* nazwa, const char* etykieta) {
        auto* c = new TKvnComboBox(TopPanel);
        c->setObjectName(QString::fromLatin1(nazwa));
        c->SetKvnAction(actSterowanieDostepne);
        gora->addWidget(new QLabel(QString::fromUtf8(etykieta), TopPanel));
        gora->addWidget(c);
        return c;
    };
    ORok = combo("ORok", "Rok");
    OMiesiac = combo("OMiesiac", "Miesiąc");
    QStringList miesiace = {QStringLiteral("0=BO")};
    for (int m = 1; m <= 12; ++m)
        miesiace << QString::number(m) + u'=' + QString::number(m).rightJustified(2, u'0');
    miesiace << QStringLiteral("13=BZ");
    OMiesiac->SetLocalDictionary(miesiace);
    cbRejestr = combo("Rejestr", "Rejestr");
    cbRejestr->setMinimumContentsLength(30);
    gora->addStretch(1);
    ORok->OnChange = [this](QObject*) {
        if (!Installed() || FZmianyRokuMiesiaca)
            return;
        RunReported([this] {
            ZmianaRoku(0);
            PoZmianieRejestru();
            OdswiezRezerwacje();
        });
    };
    OMiesiac->OnChange = [this](QObject*) {
        if (!Installed() || FZmianyRokuMiesiaca)
            return;
        RunReported([this] {
            ZmianaMiesiaca(0);
            OdswiezRezerwacje();
        });
    };
    cbRejestr->OnChange = [this](QObject*) {
        if (!Installed() || FZmianyRokuMiesiaca)
            return;
        RunReported([this] {
            m_rejestr = LiczbaZCombo(cbRejestr);
            PoZmianieRejestru();
            OdswiezRezerwacje();
        });
    };

    // The pages stand in front of the command column, in place of the template's spacer.
    auto* dane = new QWidget(MainPanel);
    dane->setObjectName(QStringLiteral("pnlDane"));
    if (auto* uklad = qobject_cast<QBoxLayout*>(MainPanel->layout())) {
        if (QLayoutItem* pierwszy = uklad->itemAt(0); pierwszy && pierwszy->spacerItem())
            delete uklad->takeAt(0);
        uklad->insertWidget(0, dane, 1);
    }
    auto* glowny = new QVBoxLayout(dane);
    glowny->setContentsMargins(0, 0, 0, 0);
    pcNaglowek = new QTabWidget(dane);
    pcNaglowek->setObjectName(QStringLiteral("pcNaglowek"));
    glowny->addWidget(pcNaglowek);
    const auto strona = [](QTabWidget* pc, const char* tytul, const char* nazwa) {
        auto* w = new QWidget(pc);
        w->setObjectName(QString::fromLatin1(nazwa));
        pc->addTab(w, QString::fromUtf8(tytul));
        return w;
    };
    const auto formularz = [](QWidget* w) {
        auto* f = new QFormLayout(w);
        f->setContentsMargins(4, 4, 4, 4);
        return f;
    };
    const auto edycja = [](QWidget* w, KvnDataSource* ds, const char* pole, TKvnCustomAction* a) {
        auto* e = new TKvnDBEdit(w);
        e->setObjectName(QStringLiteral("e") + QString::fromLatin1(pole));
        e->SetDataSource(ds);
        e->SetDataField(QString::fromLatin1(pole));
        if (a)
            e->SetKvnAction(a);
        return e;
    };
    const auto data = [](QWidget* w, KvnDataSource* ds, const char* pole, TKvnCustomAction* a) {
        auto* e = new TKvnDBDate(w);
        e->setObjectName(QStringLiteral("d") + QString::fromLatin1(pole));
        e->SetDataSource(ds);
        e->SetDataField(QString::fromLatin1(pole));
        e->SetKvnAction(a);
        return e;
    };
    const auto slownik = [](QWidget* w, KvnDataSource* ds, const char* pole, const char* nazwaSlownika,
                            TKvnCustomAction* a) {
        auto* c = new TKvnDBComboBox(w);
        c->setObjectName(QStringLiteral("c") + QString::fromLatin1(pole));
        c->SetDataSource(ds);
        c->SetDataField(QString::fromLatin1(pole));
        if (nazwaSlownika)
            c->SetDictionary(QString::fromLatin1(nazwaSlownika));
        c->SetKvnAction(a);
        return c;
    };
    KvnDataSource* h = dsDokumenty;
    KvnDataSource* memo = dsDokumentyMemo;
    TKvnCustomAction* naglowek = actEdycjaDokumentuDostepna;

    // "Dane ogólne dokumentu"
    QWidget* ogolne = strona(pcNaglowek, "Dane ogólne dokumentu", "tsDaneOgolne");
    QFormLayout* fo = formularz(ogolne);
    fo->addRow(QStringLiteral("Numer"), edycja(ogolne, h, "NR_DOKUM", naglowek));
    fo->addRow(QStringLiteral("Data rejestracji"), data(ogolne, h, "DATA_REJ", naglowek));
    fo->addRow(QStringLiteral("Data wystawienia"), data(ogolne, h, "DATA_WYST", naglowek));
    fo->addRow(QStringLiteral("Opis"), edycja(ogolne, h, "OPIS", actEdycjaDokumentuDlaParagonu));
    auto* typDotyczy = new TKvnDBRadioGroup(QStringLiteral("Dotyczy"), ogolne);
    typDotyczy->setObjectName(QStringLiteral("TypDotyczy"));
    typDotyczy->SetLocalDictionary({QStringLiteral("K=Firma"), QStringLiteral("C=Osoba")});
    typDotyczy->SetInit(QStringLiteral("K"));
    typDotyczy->SetDataSource(h);
    typDotyczy->SetDataField(QStringLiteral("TYPDOTYCZY"));
    typDotyczy->SetKvnAction(actEdycjaDokumentuDlaParagonu);
    fo->addRow(typDotyczy);
    eOpisKontrahenta = new TKvnDBButtonedEdit(ogolne);
    eOpisKontrahenta->setObjectName(QStringLiteral("OpisKontrahenta"));
    eOpisKontrahenta->SetDataSource(h);
    // Bound to the party's key (the firm, or the person of a person's invoice, see
    // UstawKontrolki), the edit reads the description again as soon as the party is chosen.
    eOpisKontrahenta->SetDataField(QStringLiteral("FIRMA"));
    eOpisKontrahenta->DescriptionDataField = QStringLiteral("OpisKontrahenta");
    eOpisKontrahenta->AlwaysShowDescription = true;
    eOpisKontrahenta->SetReadOnly(true);
    pmKontrahent = new QMenu(eOpisKontrahenta);
    eOpisKontrahenta->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(eOpisKontrahenta, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { pmKontrahent->popup(eOpisKontrahenta->mapToGlobal(p)); });
    connect(eOpisKontrahenta->LeftButton(), &QAction::triggered, this, [this] {
        if (actWyborKontrahenta->isEnabled())
            actWyborKontrahenta->Execute();
    });
    eOpisKontrahenta->RightButton()->setVisible(false);
    fo->addRow(QStringLiteral("Kontrahent"), eOpisKontrahenta);
    fo->addRow(QStringLiteral("Forma płatności"),
               slownik(ogolne, memo, "TypPlatnosci", "TypyPlatnosci", naglowek));
    fo->addRow(QStringLiteral("Termin płatności"),
               slownik(ogolne, h, "TYP_TER_PLAT", "TypyTerminowPlatnosci", naglowek));
    fo->addRow(QStringLiteral("Dni"), edycja(ogolne, h, "TERMIN_PLAT", naglowek));
    fo->addRow(QStringLiteral("Data płatności"), data(ogolne, h, "DATA_PLAT", naglowek));
    fo->addRow(QStringLiteral("Data sprzedaży/otrzymania"), data(ogolne, h, "DATA_SPRZ", naglowek));
    fo->addRow(QStringLiteral("Zapłata"), edycja(ogolne, h, "ZAPLATA", naglowek));

    // "VAT, saldo i dane korekt"
    QWidget* vat = strona(pcNaglowek, "VAT, saldo i dane korekt", "tsVat");
    auto* lv = new QHBoxLayout(vat);
    auto* fv = new QFormLayout();
    lv->addLayout(fv);
    fv->addRow(QStringLiteral("Rok VAT"), edycja(vat, h, "VATROK", naglowek));
    fv->addRow(QStringLiteral("Miesiąc VAT"), edycja(vat, h, "VATMIESIAC", naglowek));
    auto* korekta = new TKvnDBCheckBox(QStringLiteral("Korekta"), vat);
    korekta->setObjectName(QStringLiteral("VatKorekta"));
    korekta->SetDataSource(h);
    korekta->SetDataField(QStringLiteral("VATKOREKTA"));
    korekta->SetKvnAction(actEdycjaNowegoDokumentuDostepna);
    fv->addRow(korekta);
    eVatOrygSymbol = new TKvnDBButtonedEdit(vat);
    eVatOrygSymbol->setObjectName(QStringLiteral("VatOrygSymbol"));
    eVatOrygSymbol->SetDataSource(h);
    eVatOrygSymbol->SetDataField(QStringLiteral("VATORYGSYMBOL"));
    eVatOrygSymbol->SetKvnAction(actEdycjaDanychKorekty);
    eVatOrygSymbol->RightButton()->setVisible(false);
    connect(eVatOrygSymbol->LeftButton(), &QAction::triggered, this,
            [this] { RunReported([this] { WyborDokumentuKorygowanego(); }); });
    fv->addRow(QStringLiteral("Dokument korygowany"), eVatOrygSymbol);
    fv->addRow(QStringLiteral("Data wystawienia"), data(vat, h, "VATORYGDATA_WYST", actEdycjaDanychKorekty));
    auto* utworz = new TKvnBitBtn(QStringLiteral("Utwórz"), vat);
    utworz->setObjectName(QStringLiteral("btnUtworzKorekte"));
    utworz->SetKvnAction(actUtworzKorekte);
    fv->addRow(utworz);
    fv->addRow(QStringLiteral("Rok stawek VAT"), edycja(vat, h, "ROKVAT", actEdycjaRokuStawekDostepna));
    auto* grdVat = new TKvnDBGrid(vat);
    grdVat->setObjectName(QStringLiteral("grdNettoVatBrutto"));
    grdVat->SetDataSource(dsNettoVat);
    lv->addWidget(grdVat, 1);

    // "Rejestr VAT"
    QWidget* rejestr = strona(pcNaglowek, "Rejestr VAT", "tsRejestrVAT");
    auto* lr = new QVBoxLayout(rejestr);
    grdRejestrVAT = new TKvnDBGrid(rejestr);
    grdRejestrVAT->setObjectName(QStringLiteral("grdRejestrVAT"));
    grdRejestrVAT->SetDataSource(dsPozycjeRejestruVAT);
    grdRejestrVAT->SetKvnAction(actWykazyDostepne);
    for (const auto& [pole, tytul] :
         {std::pair{"VATROK", "Rok VAT"}, std::pair{"VATMIESIAC", "Miesiąc VAT"},
          std::pair{"TYPVAT", "Stawka"}, std::pair{"VATTYP", "Rozliczenie"}, std::pair{"NETTO", "Netto"},
          std::pair{"VAT", "VAT"}, std::pair{"VAT_KOSZTY", "VAT w koszty"}, std::pair{"BRUTTO", "Brutto"}})
        grdRejestrVAT->AddColumn(QString::fromLatin1(pole), QString::fromUtf8(tytul));
    pmVat = new QMenu(grdRejestrVAT);
    pmVat->setObjectName(QStringLiteral("pmVat"));
    grdRejestrVAT->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grdRejestrVAT, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { pmVat->popup(grdRejestrVAT->viewport()->mapToGlobal(p)); });
    lr->addWidget(grdRejestrVAT);

    // "Walutowe"
    tsWalutowe = strona(pcNaglowek, "Walutowe", "tsWalutowe");
    QFormLayout* fw = formularz(tsWalutowe);
    fw->addRow(QStringLiteral("Waluta"), edycja(tsWalutowe, h, "WLT_KRAJ", actEdycjaWalutyDostepna));
    fw->addRow(QStringLiteral("Kurs"), edycja(tsWalutowe, h, "WLT_KURS", naglowek));
    fw->addRow(QStringLiteral("Data kursu"), data(tsWalutowe, h, "WLT_DATA", naglowek));
    fw->addRow(QStringLiteral("Tabela"), edycja(tsWalutowe, h, "WLT_NUMER", naglowek));
    fw->addRow(QStringLiteral("Bank"), edycja(tsWalutowe, h, "WLT_BANK", naglowek));
    fw->addRow(QStringLiteral("Wartość w walucie"), edycja(tsWalutowe, h, "WLT_RAZEM", naglowek));
    fw->addRow(QStringLiteral("Wartość w PLN"), edycja(tsWalutowe, h, "WLT_PLN", naglowek));
    for (const auto& [pole, etykieta] :
         {std::pair{"UC_SAD", "SAD"}, std::pair{"UC_DATA", "Data SAD"},
          std::pair{"UC_PODSTAWA_VAT", "Podstawa VAT"}, std::pair{"UC_VAT", "VAT od importu"}}) {
        QWidget* e = std::string_view(pole) == "UC_DATA"
                         ? static_cast<QWidget*>(data(tsWalutowe, h, pole, naglowek))
                         : static_cast<QWidget*>(edycja(tsWalutowe, h, pole, naglowek));
        auto* l = new QLabel(QString::fromLatin1(etykieta), tsWalutowe);
        l->setObjectName(QStringLiteral("l") + QString::fromLatin1(pole));
        fw->addRow(l, e);
        m_poleCla << l << e;
    }

    // "Jednostka i klasyfikacja dokumentu"
    QWidget* jednostka = strona(pcNaglowek, "Jednostka i klasyfikacja dokumentu", "tsJednostka");
    QFormLayout* fj = formularz(jednostka);
    eZaklad = new TKvnDBButtonedEdit(jednostka);
    eZaklad->setObjectName(QStringLiteral("Zaklad"));
    eZaklad->SetDataSource(h);
    eZaklad->SetDataField(QStringLiteral("ZAKLAD"));
    eZaklad->DescriptionDataField = QStringLiteral("OpisZakladu");
    eZaklad->SetReadOnly(true);
    connect(eZaklad->LeftButton(), &QAction::triggered, this,
            [this] { RunReported([this] { WyborZakladu(); }); });
    connect(eZaklad->RightButton(), &QAction::triggered, this, [this] {
        RunReported([this] {
            EdycjaNaglowka();
            Naglowek().FieldByName(QStringLiteral("ZAKLAD")).Clear();
        });
    });
    fj->addRow(QStringLiteral("Jednostka"), eZaklad);
    const auto klasyfikacja = [&](const char* nazwa, const char* pole) {
        auto* c = slownik(jednostka, h, pole, nullptr, naglowek);
        c->setObjectName(QString::fromLatin1(nazwa));
        return c;
    };
    Klasyfikacja1 = klasyfikacja("Klasyfikacja1", "KLASYFIKACJA1");
    Klasyfikacja2 = klasyfikacja("Klasyfikacja2", "KLASYFIKACJA2");
    Klasyfikacja3 = klasyfikacja("Klasyfikacja3", "KLASYFIKACJA3");
    fj->addRow(QStringLiteral("Klasyfikacja 1"), Klasyfikacja1);
    fj->addRow(QStringLiteral("Klasyfikacja 2"), Klasyfikacja2);
    fj->addRow(QStringLiteral("Klasyfikacja 3"), Klasyfikacja3);
    RodzajDok = klasyfikacja("RodzajDok", "RODZAJDOK");
    fj->addRow(QStringLiteral("Rodzaj faktury"), RodzajDok);
    fj->addRow(QStringLiteral("Symbol zbiorczy"), edycja(jednostka, h, "ZBIORCZO", naglowek));

    tsKlasyfikacjaDodatkowa = strona(pcNaglowek, "Klasyfikacja dodatkowa", "tsKlasyfikacjaDodatkowa");
    auto* lk = new QVBoxLayout(tsKlasyfikacjaDodatkowa);
    m_klasyfikacjaDodatkowa = new TKvnDBCheckListBox(tsKlasyfikacjaDodatkowa);
    m_klasyfikacjaDodatkowa->setObjectName(QStringLiteral("Klasyfikacja"));
    m_klasyfikacjaDodatkowa->SetDictionary(QStringLiteral("KlasyfikacjaDokumentowFinansowych"));
    m_klasyfikacjaDodatkowa->SetDataSource(h);
    m_klasyfikacjaDodatkowa->SetDataField(QStringLiteral("KLASYFIKACJA"));
    m_klasyfikacjaDodatkowa->SetKvnAction(naglowek);
    lk->addWidget(m_klasyfikacjaDodatkowa);

    QWidget* uwagi = strona(pcNaglowek, "Uwagi do dokumentu", "tsUwagi");
    auto* lu = new QVBoxLayout(uwagi);
    auto* eUwagi = new TKvnDBMemo(uwagi);
    eUwagi->setObjectName(QStringLiteral("Uwagi"));
    eUwagi->SetDataSource(memo);
    eUwagi->SetDataField(QStringLiteral("Uwagi"));
    eUwagi->SetKvnAction(actEdycjaDokumentuDlaParagonu);
    lu->addWidget(eUwagi);

    // The lines and the posting below the header.
    pcDane = new QTabWidget(dane);
    pcDane->setObjectName(QStringLiteral("pcDane"));
    glowny->addWidget(pcDane, 1);
    tsSpecyfikacja = strona(pcDane, "Specyfikacja dokumentu", "tsSpecyfikacja");
    auto* ls = new QVBoxLayout(tsSpecyfikacja);
    grdSpecyfikacja = new TKvnDBGrid(tsSpecyfikacja);
    grdSpecyfikacja->setObjectName(QStringLiteral("grdSpecyfikacja"));
    grdSpecyfikacja->SetDataSource(dsSpecyfikacja);
    grdSpecyfikacja->SetKvnAction(actWykazyDostepne);
    grdSpecyfikacja->AddColumn(QStringLiteral("LP"), QStringLiteral("Lp"));
    colLpOryginalu = grdSpecyfikacja->AddColumn(QStringLiteral("LPORYGINALU"), QStringLiteral("Oryginał"));
    for (const auto& [pole, tytul] :
         {std::pair{"OPIS", "Opis"}, std::pair{"ILOSC", "Ilość"}, std::pair{"JM", "JM"},
          std::pair{"CENA", "Cena"}, std::pair{"NETTO", "Netto"}, std::pair{"TYPVAT", "VAT"},
          std::pair{"VAT", "Kwota VAT"}, std::pair{"BRUTTO", "Brutto"}})
        grdSpecyfikacja->AddColumn(QString::fromLatin1(pole), QString::fromUtf8(tytul));
    ls->addWidget(grdSpecyfikacja, 1);
    pcSpecyfikacja = new QTabWidget(tsSpecyfikacja);
    pcSpecyfikacja->setObjectName(QStringLiteral("pcSpecyfikacja"));
    ls->addWidget(pcSpecyfikacja);
    tsDaneSpecyfikacji = strona(pcSpecyfikacja, "Dane ogólne specyfikacji", "tsDaneSpecyfikacji");
    lblLp = new QLabel(QStringLiteral("Lp"), tsDaneSpecyfikacji);
    lblLp->setObjectName(QStringLiteral("lblLp"));
    QWidget* uwagiSpec = strona(pcSpecyfikacja, "Uwagi do specyfikacji", "tsUwagiSpecyfikacji");
    auto* lus = new QVBoxLayout(uwagiSpec);
    auto* eDane = new TKvnDBMemo(uwagiSpec);
    eDane->setObjectName(QStringLiteral("SDane"));
    eDane->SetDataSource(dsSpecyfikacja);
    eDane->SetDataField(QStringLiteral("DANE"));
    lus->addWidget(eDane);

    tsDekretacja = strona(pcDane, "Dekretacja", "tsDekretacja");
    auto* ld = new QVBoxLayout(tsDekretacja);
    m_rmkPolecenieKsiegowania->setParent(tsDekretacja);
    m_rmkPolecenieKsiegowania->show();
    ld->addWidget(m_rmkPolecenieKsiegowania, 1);
    auto* sumy = new QHBoxLayout();
    ld->addLayout(sumy);
    lblWinien = new QLabel(QStringLiteral("Winien"), tsDekretacja);
    lblMa = new QLabel(QStringLiteral("Ma"), tsDekretacja);
    eWinien = edycja(tsDekretacja, h, "WINIEN", nullptr);
    eMa = edycja(tsDekretacja, h, "MA", nullptr);
    static_cast<TKvnDBEdit*>(eWinien)->SetReadOnly(true);
    static_cast<TKvnDBEdit*>(eMa)->SetReadOnly(true);
    sumy->addStretch(1);
    sumy->addWidget(lblWinien);
    sumy->addWidget(eWinien);
    sumy->addWidget(lblMa);
    sumy->addWidget(eMa);
    FOrygColorWnMa = eWinien->palette().color(QPalette::Text);

    // A column title of the lines or of the VAT register opens the column's dialog.
    for (TKvnDBGrid* grid : {grdSpecyfikacja, grdRejestrVAT})
        grid->OnTitleClick = [](TKvnDBGrid& g, TKvnGridColumn* column) {
            RunReported([&] { GridColumnDialog(g, column); });
        };
}

void TfrmFakturyZakupyTemplate::BudujPrzyciski() {
    auto* layout = qobject_cast<QBoxLayout*>(TopCategoryPanelGroup->layout());
    const auto panel = [this, layout](const char* nazwa, const char* tytul,
                                      std::initializer_list<QAction*> akcje) {
        auto* box = new QGroupBox(QString::fromUtf8(tytul), TopCategoryPanelGroup);
        box->setObjectName(QString::fromLatin1(nazwa));
        auto* v = new QVBoxLayout(box);
        for (QAction* a : akcje) {
            auto* b = new TKvnBitBtn(a->text(), box);
            b->SetKvnAction(qobject_cast<TKvnCustomAction*>(a));
            v->addWidget(b);
        }
        if (layout)
            layout->addWidget(box);
        return box;
    };
    panel("pnlFaktura", "Faktura",
          {actDokNowy, actDokKorekta, actDokWybor, actDokModalWybor, actDokZapisz, actDokAnuluj, actDokUsun,
           actDrukuj, actWyczysc});
    panel("pnlSpecyfikacja", "Specyfikacja", {actSpcNowa, actSpcZapisz, actSpcAnuluj, actSpcUsun});
    pnlPozycjePK =
        panel("pnlPozycjePK", "Pozycje PK",
              {actPozDokNowa, actPozDokZapisz, actPozDokAnuluj, actPozDokUsun, actDekretacjaDokumentu});
    // Collapsed until the user opens it: the title's button folds the buttons away.
    {
        auto* v = qobject_cast<QVBoxLayout*>(pnlPozycjePK->layout());
        auto* zawartosc = new QWidget(pnlPozycjePK);
        auto* lz = new QVBoxLayout(zawartosc);
        lz->setContentsMargins(0, 0, 0, 0);
        while (v && v->count() > 0) {
            QLayoutItem* item = v->takeAt(0);
            if (item->widget())
                lz->addWidget(item->widget());
            delete item;
        }
        auto* rozwin = new QToolButton(pnlPozycjePK);
        rozwin->setObjectName(QStringLiteral("sbPozycjePK"));
        rozwin->setCheckable(true);
        rozwin->setArrowType(Qt::RightArrow);
        connect(rozwin, &QToolButton::toggled, zawartosc, [zawartosc, rozwin](bool on) {
            zawartosc->setVisible(on);
            rozwin->setArrowType(on ? Qt::DownArrow : Qt::RightArrow);
        });
        zawartosc->setVisible(false);
        v->addWidget(rozwin);
        v->addWidget(zawartosc);
    }

    for (QAction* a :
         {static_cast<QAction*>(actWyborKontrahenta), static_cast<QAction*>(actNowyKontrahent),
          static_cast<QAction*>(actEdycjaKontrahenta), static_cast<QAction*>(actSaldaKontrahenta)})
        pmKontrahent->addAction(a);
    pmVat->addAction(actPrzeksiegowanieVat);
    pmVat->addAction(actAktualizacjaRejestruVAT);

    QMenu* m = frmPopupMenu;
    const auto pozycja = [m](QAction* a, const char* tekst) {
        auto* kopia = m->addAction(QString::fromUtf8(tekst));
        QObject::connect(kopia, &QAction::triggered, a, [a] { a->trigger(); });
        QObject::connect(a, &QAction::changed, kopia, [a, kopia] {
            kopia->setEnabled(a->isEnabled());
            kopia->setVisible(a->isVisible());
        });
    };
    pozycja(actDokNowy, "Nowa faktura");
    pozycja(actDokKorekta, "Korekta faktury");
    pozycja(actDokWybor, "Wyszukanie faktury z możliwością dokowania");
    pozycja(actDokModalWybor, "Wyszukanie faktury bez dokowania");
    pozycja(actDokZapisz, "Zapisz zmiany nagłówka faktury");
    pozycja(actDokAnuluj, "Anuluj zmiany nagłówka faktury");
    pozycja(actDokUsun, "Usuń fakturę");
    pozycja(actDrukuj, "Drukuj fakturę");
    pozycja(actWyczysc, "Wyczyść dane");
    m->addSeparator();
    for (QAction* a :
         {static_cast<QAction*>(actKopiaFaktury), static_cast<QAction*>(actPobierzWZ),
          static_cast<QAction*>(actUtworzNarzutyDoPZ), static_cast<QAction*>(actUsunNarzutyDoPz),
          static_cast<QAction*>(actUtworzKorekteBylo), static_cast<QAction*>(actPrzenumerowanieSpecyfikacji),
          static_cast<QAction*>(actUzgodnienieSpecyfikacji),
          static_cast<QAction*>(actAktualizacjaCalegoRejestruVAT)})
        m->addAction(a);
    m->addMenu(pmKontrahent)->setText(QStringLiteral("Kontrahent"));
    m->addMenu(pmVat)->setText(QStringLiteral("VAT"));
}

// --- Action states -------------------------------------------------------------------------------

void TfrmFakturyZakupyTemplate::UstawStanyAkcji() {
    const auto ustaw = [](QAction* a, const QString& stany) {
        if (auto* k = qobject_cast<TKvnCustomAction*>(a))
            k->SetActionStates(stany);
    };
    const QString wybor = Linie({"JESTDEFINICJA", "!EDIT", "!SEEKING"}) + kBezPracy;
    const QString nowy = Linie({"JESTDEFINICJA", "!BLOKADAREJESTRU", "!EDIT", "!SEEKING"}) + kBezPracy;
    ustaw(actKoniec, Stany(Linie({"!EDIT"}) + kBezPracy));
    ustaw(actDokWybor, Stany(wybor, "SEEK\n"));
    ustaw(actDokModalWybor, Stany(wybor, "SEEK\n"));
    ustaw(actDokNowy, Stany(nowy, "NEW\nDODNEW\n"));
    ustaw(actDokKorekta, Stany(nowy, "NEW\nDODNEW\n"));
    ustaw(actDokZapisz,
          Stany(Linie({"EDYCJADOKUMENTU", "!TYLKODOODCZYTU", "!KOPIOWANIE"}), "EDIT\nDODEDIT\n"));
    ustaw(actDokAnuluj, Stany(Linie({"EDYCJADOKUMENTU", "!KOPIOWANIE"})));
    ustaw(actDokUsun,
          Stany(Linie({"JESTDOKUMENT"}) + kZakazZmian + Linie({"!EDIT", "!SEEKING", "!JESTXML"}) + kBezPracy,
                "NEW\nDODNEW\n"));
    ustaw(actPKUsun, Stany(Linie({"JESTDOKUMENT", "!TYLKODOODCZYTU", "!KOPIOWANIE", "!PRZETWARZANIE"}),
                           "NEW\nPKEDIT\n"));
    ustaw(actPozDokNowa,
          Stany(Linie({"JESTDOKUMENT", "!TYLKODOODCZYTU", "!EDIT"}) + kBezPracy, "EDIT\nPKEDIT\n"));
    ustaw(actPozDokZapisz,
          Stany(Linie({"EDYCJAPOZYCJI", "!KOPIOWANIE", "!TYLKODOODCZYTU"}), "EDIT\nPKEDIT\n"));
    ustaw(actPozDokAnuluj, Stany(Linie({"EDYCJAPOZYCJI", "!KOPIOWANIE"})));
    ustaw(actPozDokUsun,
          Stany(Linie({"JESTDOKUMENT", "JESTPOZYCJA", "!TYLKODOODCZYTU", "!EDIT", "!AUTOMAT"}) + kBezPracy,
                "EDIT\nPKEDIT\n"));
    ustaw(actWyczysc, Stany(Linie({"JESTDOKUMENT", "!EDIT", "!SEEKING"}) + kBezPracy));
    ustaw(actDrukuj, Stany(Linie({"JESTDOKUMENT", "!EDIT", "!KOPIOWANIE", "!PRZETWARZANIE"})));
    ustaw(actDrukujPK,
          Stany(Linie({"JESTDOKUMENT", "JESTPOZYCJA", "!EDIT", "!KOPIOWANIE", "!PRZETWARZANIE"})));
    const QString korekta = Linie({"JESTDOKUMENT", "KOREKTA", "JESTKORYGOWANYDOK", "!TYLKODOODCZYTU",
                                   "!JESTKOREKTAZWYKLA", "!JESTPOZYCJA", "JESTKONTRAHENT", "!EDIT"}) +
                            kBezPracy;
    ustaw(actUtworzKorekte, Stany(korekta, "NEW\nDODNEW\n"));
    ustaw(actUtworzKorekteBylo, Stany(korekta, "NEW\nDODNEW\n"));
    ustaw(actEdycjaDanychKorekty, Stany(Linie({"JESTDOKUMENT", "!JESTPOZYCJA"}) + kZakazZmian +
                                            Linie({"JESTKONTRAHENT", "KOREKTA"}) + kBezPracy,
                                        "EDIT\nDODEDIT\n"));
    ustaw(actAkceptacja, Stany(Linie({"JESTDOKUMENT", "!TYLKODOODCZYTU", "!EDIT", "!SEEKING", "!ZATWIERDZONY",
                                      "DOZATWIERDZENIA", "!KOPIOWANIE", "!PRZETWARZANIE"}),
                               "NEW\nAKCEPTACJA\n"));
    ustaw(actDefinicjaDekretacji, Stany(Linie({"JESTDEFINICJA", "!BLOKADAREJESTRU", "!EDIT", "!SEEKING",
                                               "!KOPIOWANIE", "!PRZETWARZANIE"})));
    ustaw(actPrzenumerowaniePozycji,
          Stany(Linie({"JESTDOKUMENT", "JESTPOZYCJA", "!EDIT", "!TYLKODOODCZYTU"}) + kBezPracy,
                "EDIT\nPKEDIT\n"));
    ustaw(actUzgodnienieObrotow,
          Stany(Linie({"JESTDOKUMENT", "JESTPOZYCJA", "!EDIT", "UZGADNIANIEOBROTOW"}) + kBezPracy, "EDIT\n"));
    // The controls' switches.
    ustaw(actSterowanieDostepne, Stany(Linie({"!EDIT", "!SEEKING", "!JESTDOKUMENT"}) + kBezPracy));
    ustaw(actWykazyDostepne, Stany(Linie({"!EDIT", "!DRUKOWANIEPARAGONU", "!KOPIOWANIE"})));
    const QString naglowek = Linie({"JESTDOKUMENT"}) + kZakazZmian +
                             Linie({"!EDYCJAPOZYCJI", "!EDYCJAZEWNETRZNA", "!JESTXML"}) + kBezPracy;
    ustaw(actEdycjaDokumentuDostepna, Stany(naglowek, "EDIT\nDODEDIT\n"));
    ustaw(actEdycjaDokumentuDlaParagonu,
          Stany(Linie({"JESTDOKUMENT", "!TYLKODOODCZYTU", "!JESTKOREKTADODOKUMENTU", "!EDYCJAPOZYCJI",
                       "!EDYCJAZEWNETRZNA", "!JESTXML"}) +
                    kBezPracy,
                "EDIT\nDODEDIT\n"));
    ustaw(actEdycjaNowegoDokumentuDostepna, Stany(Linie({"JESTDOKUMENT", "!TYLKODOODCZYTU", "!EDYCJAPOZYCJI",
                                                         "!EDYCJAZEWNETRZNA", "NOWYDOKUMENT", "!KOPIOWANIE"}),
                                                  "EDIT\nDODEDIT\n"));
    ustaw(actEdycjaRokuStawekDostepna, Stany(naglowek + Linie({"!JESTSPECYFIKACJA"}), "EDIT\nDODEDIT\n"));
    ustaw(actEdycjaWalutyDostepna, Stany(naglowek + Linie({"!JESTSPECYFIKACJA"}), "EDIT\nDODEDIT\n"));
    const QString dodatek = Linie({"!DRUKOWANIEPARAGONU", "!KOPIOWANIE"});
    for (TKvnCustomAction* a :
         {actEdycjaPozycjiDostepna, actEdycjaPozycjiAutomatuDostepna, actEdycjaNowejPozycjiDostepna}) {
        // The ledger's own line with the invoice's two states added to its FORM section.
        TKvnParamList stany = a->ActionStates();
        const QStringList forma = stany.GetSection(QStringLiteral("FORM"));
        const QStringList user = stany.GetSection(QStringLiteral("USER"));
        QString tekst = QStringLiteral("[FORM]\n") + forma.join(u'\n') + u'\n' + dodatek;
        if (!user.isEmpty())
            tekst += QStringLiteral("[USER]\n") + user.join(u'\n') + u'\n';
        a->SetActionStates(tekst);
    }
}

// --- Form states ---------------------------------------------------------------------------------

void TfrmFakturyZakupyTemplate::KvnTestForm() {
    TfrmDokumentyKsiegoweTemplate::KvnTestForm();
    if (!Installed())
        return;
    const auto stan = [this](const char* name, bool value) {
        SetFormState(QString::fromLatin1(name), value);
    };
    const KvnDataSet* h = dmDokumentyKsiegowe()->DokumentyKsiegowe();
    const KvnDataSet* s = m_dmSprzedazZakupy->SpecyfikacjaFaktury();
    const KvnDataSet* r = dmDokumentyKsiegowe()->dmRejestryVAT()->PozycjeRejestruVAT();
    const bool jestLinia = MaWiersz(s);
    const bool wstawiana = s->Active() && s->State() == KvnDataSetState::Insert;
    int pacjentModulu = 0;
    if (objFinanse() && objFinanse()->dmPacjenci())
        pacjentModulu = objFinanse()->dmPacjenci()->KluczPacjenta();
    const int pacjent = dmDokumentyKsiegowe()->Pacjent;
    stan("JESTFIRMA", Liczba(h, "FIRMA") > 0);
    stan("JESTPACJENT", Liczba(h, "PACJENT") > 0);
    stan("SADANEPACJENTA", pacjent >= 1 && pacjent == pacjentModulu);
    stan("JESTSPECYFIKACJA", jestLinia);
    stan("NOWASPECYFIKACJA", wstawiana);
    stan("AUTOMATSPECYFIKACJI", Tekst(s, "AUTOMAT") == u"T");
    const bool oryginal = Liczba(s, "LPORYGINALU") > 0;
    stan("POZYCJAORYGINALU", oryginal);
    stan("DRUKOWANIEPARAGONU", DrukowanieParagonu);
    stan("KOPIOWANIE", FKopiowanie);
    stan("SAWARTOSCI", LiczbaRzeczywista(s, "NETTO") != 0 || LiczbaRzeczywista(s, "VAT") != 0 ||
                           LiczbaRzeczywista(s, "BRUTTO") != 0);
    const int erozliczenie = Liczba(s, "EROZLICZENIE");
    stan("JESTEROZLICZENIE", erozliczenie > 0);
    // The settlement kind is one whole element of the list, never a part of one.
    const QString rodzaj = Tekst(s, "RodzajRozliczenia");
    stan("JESTECENNIK", erozliczenie >= 1 && !rodzaj.isEmpty() &&
                            QStringList{QStringLiteral("CF_CNN"), QStringLiteral("CF_IND")}.contains(rodzaj));
    stan("JESTPOZYCJAREJESTRUVAT", MaWiersz(r));
    stan("DODATNIAPOZYCJAREJESTRUVAT", LiczbaRzeczywista(r, "VAT") > 0);
    stan("JESTCENNIK", Liczba(s, "CENNIK") != 0);
    stan("JESTCENA", Liczba(s, "POZYCJACENNIKA") != 0);
    stan("BLOKADASTAWKI", Typ == u"F" && Liczba(s, "POZYCJACENNIKA") > 0);
    stan("JESTOSTATNICENNIK", FOstatniCennik >= 1 && FOstatniaPozycjaCennika >= 1);
    stan("JESTTOWAR", Liczba(s, "WMAGAZYNIE") > 0);
    stan("CENYDOSTEPNE", jestLinia && !oryginal && (wstawiana || Liczba(s, "Magazyn") <= 0));
    UstawKontrolki();
    DostosujEdytorSpecyfikacji();
}

void TfrmFakturyZakupyTemplate::UstawKontrolki() {
    if (!lblWinien)
        return;
    const KvnDataSet* h = dmDokumentyKsiegowe()->DokumentyKsiegowe();
    const bool niezgodne = RoundValue(LiczbaRzeczywista(h, "WINIEN") - LiczbaRzeczywista(h, "MA"), 2) != 0;
    for (QWidget* w : {eWinien, eMa}) {
        QPalette p = w->palette();
        p.setColor(QPalette::Text, niezgodne ? QColor(Qt::red) : FOrygColorWnMa);
        w->setPalette(p);
    }
    const bool korekta = GetFormState(QStringLiteral("KOREKTA"));
    if (colLpOryginalu && colLpOryginalu->Visible != korekta) {
        colLpOryginalu->Visible = korekta;
        grdSpecyfikacja->ColumnsChanged();
    }
    lblLp->setText(korekta ? QStringLiteral("Lp/Oryginał") : QStringLiteral("Lp"));
    if (const QString klucz =
            Tekst(h, "TYPDOTYCZY").trimmed() == u"C" ? QStringLiteral("PACJENT") : QStringLiteral("FIRMA");
        eOpisKontrahenta->DataField() != klucz)
        eOpisKontrahenta->SetDataField(klucz);
    eOpisKontrahenta->LeftButton()->setVisible(GetFormState(QStringLiteral("JESTDOKUMENT")) &&
                                               GetFormState(QStringLiteral("JESTTYPKONTRAHENTA")));
    const bool jednostka = actEdycjaDokumentuDostepna->KvnActionActive();
    eZaklad->LeftButton()->setVisible(jednostka);
    eZaklad->RightButton()->setVisible(jednostka && Liczba(h, "ZAKLAD") > 0);
    eVatOrygSymbol->LeftButton()->setVisible(actEdycjaDanychKorekty->KvnActionActive());
    m_rmkPolecenieKsiegowania->Testowanie(
        actEdycjaPozycjiDostepna->KvnActionActive(), actEdycjaPozycjiAutomatuDostepna->KvnActionActive(),
        actEdycjaNowejPozycjiDostepna->KvnActionActive(), GetFormState(QStringLiteral("KONTOROZRACHUNKOWE")));
    const bool zdarzenia = actSpcNowa->KvnActionActive();
    for (QAction* a : m_menuZdarzen)
        a->setEnabled(zdarzenia);
}

// --- Extension package ---------------------------------------------------------------------------

void TfrmFakturyZakupyTemplate::PodlaczRozszerzenie() {
    QString zdarzenia;
    ExtFormInstall(
        IdentZewnetrzny(), this, objFinanse(),
        [this](const QString& AName, const QVariantList& AValues) {
            return WywolanieZewnetrzne(AName, AValues);
        },
        [](const QString&, const QVariantList&) { return QVariant(); }, zdarzenia);
    FZainstalowanyZewnetrznie = ExtPackageInstalled();
    FExtEventList = zdarzenia.split(u';', Qt::SkipEmptyParts);
    if (FExtEventList.isEmpty())
        return;
    frmPopupMenu->addSeparator();
    for (int i = 0; i < FExtEventList.size(); ++i) {
        QAction* a = frmPopupMenu->addAction(FExtEventList.at(i).section(u'=', 1));
        a->setObjectName(QStringLiteral("menu") + QString::number(i));
        a->setData(i);
        connect(a, &QAction::triggered, this, [this, i] { RunReported([this, i] { WykonajZdarzenie(i); }); });
        m_menuZdarzen << a;
    }
}

QString TfrmFakturyZakupyTemplate::IdentZewnetrzny() const {
    if (!objectName().isEmpty())
        return objectName();
    QString nazwa = QString::fromLatin1(metaObject()->className());
    return nazwa.startsWith(u'T') ? nazwa.mid(1) : nazwa;
}

void TfrmFakturyZakupyTemplate::WykonajZdarzenie(int AIndeks) {
    if (AIndeks < 0 || AIndeks >= FExtEventList.size())
        return;
    const auto wartosc = [](const TKvnDBComboBox* c) { return c ? c->Value() : QString(); };
    const QVariantList wartosci = {
        m_slownikCennikowLinii,   SlownikStawekLinii(),   m_slownikKlasyfikacji[0], m_slownikKlasyfikacji[1],
        m_slownikKlasyfikacji[2], wartosc(Klasyfikacja1), wartosc(Klasyfikacja2),   wartosc(Klasyfikacja3),
        LiczbaZCombo(ORok),       LiczbaZCombo(OMiesiac)};
    ExtFormEvent(IdentZewnetrzny(), FExtEventList.at(AIndeks).section(u'=', 0, 0), this, wartosci);
}

void TfrmFakturyZakupyTemplate::ZdarzenieRozszerzenia(const QString& ANazwa, const QVariantList& AWartosci) {
    if (FZainstalowanyZewnetrznie)
        ExtFormEvent(IdentZewnetrzny(), ANazwa, this, AWartosci);
}

bool TfrmFakturyZakupyTemplate::WywolanieZewnetrzne(const QString& AName, const QVariantList& AValues) {
    const QString nazwa = AName.trimmed().toUpper();
    TKvnClientDataSet& s = *m_dmSprzedazZakupy->SpecyfikacjaFaktury();
    if (nazwa == u"BLOKUJSPECYFIKACJE") {
        s.DisableControls();
        return true;
    }
    if (nazwa == u"ODBLOKUJSPECYFIKACJE" || nazwa == u"DEKRETUJDOKUMENT") {
        s.EnableControls();
        return true;
    }
    if (nazwa == u"UTWORZSPECYFIKACJE") {
        UtworzPozycjeZewnetrzna(AValues);
        return true;
    }
    return false;
}
