#include "pharmacy/tmpZamowieniaMagazynu.h"

#include "accounting/oFinanse.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/KvnSystemData.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFuncPeriods.h"
#include "pharmacy/dZamowienia.h"
#include "pharmacy/fInwentaryzacja.h"
#include "pharmacy/sZamowienia.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "platform/os/KvnClock.h"
#include "stores/oMagazynu.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/controls/KvnRokWLiscie.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/dbcontrols/KvnDBMemo.h"
#include "ui/grid/KvnDBGrid.h"
#include "ui/grid/KvnGridColumnDialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <tuple>
#include <utility>

TfrmZamowieniaMagazynuTemplate::TfrmZamowieniaMagazynuTemplate(QWidget* parent)
    : TfrmDokumentyMagazynoweTemplate(parent), FdmZamowienia(std::make_unique<TdmZamowienia>()) {
    TypZasobu = QStringLiteral("N");
    NazwaZasobu = QStringLiteral("MAGAZYN");
    // The status line is the template's own: open month and register lock only.
    BlokadaOpisuStatusu = true;
    WidokDekretacji = false;
    cpDokument->hide();
    cpPozycje->hide();
    BudujOkno();
    BudujAkcje();
}

TfrmZamowieniaMagazynuTemplate::~TfrmZamowieniaMagazynuTemplate() {
    ReleaseForm(FskZamowienia);
    for (KvnDataSource* s : {srcZamowienia, srcMemo, srcPozycje})
        s->SetDataSet(nullptr);
}

TKvnDBEdit* TfrmZamowieniaMagazynuTemplate::Pole(QWidget* AParent, KvnDataSource* ASource, const char* AField,
                                                 bool AReadOnly) {
    auto* e = new TKvnDBEdit(AParent);
    e->setObjectName(QString::fromLatin1(AField));
    e->SetDataSource(ASource);
    e->SetDataField(QString::fromLatin1(AField));
    e->SetReadOnly(AReadOnly);
    return e;
}

QWidget* TfrmZamowieniaMagazynuTemplate::PoleZWyborem(QWidget* AParent, const char* AField,
                                                      QWidget*& APrzycisk) {
    auto* wiersz = new QWidget(AParent);
    auto* h = new QHBoxLayout(wiersz);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(Pole(wiersz, srcZamowienia, AField, true), 1);
    auto* b = new QToolButton(wiersz);
    b->setObjectName(QStringLiteral("Wybor") + QString::fromLatin1(AField));
    h->addWidget(b);
    APrzycisk = b;
    return wiersz;
}

void TfrmZamowieniaMagazynuTemplate::BudujOkno() {
    srcZamowienia = new KvnDataSource(this);
    srcZamowienia->SetDataSet(FdmZamowienia->Zamowienia());
    srcMemo = new KvnDataSource(this);
    srcMemo->SetDataSet(FdmZamowienia->ZamowieniaMemo());
    srcPozycje = new KvnDataSource(this);
    srcPozycje->SetDataSet(FdmZamowienia->PozycjaZamowienia());

    auto* gora = new QHBoxLayout(TopPanel);
    for (const auto& [etykieta, nazwa] : {std::pair{"Dokument", "OpisDokum"},
                                          {"WARTOŚĆ", "WARTOSC"},
                                          {"Realizacja", "Dok_realizacji"},
                                          {"W dniu", "Data_realizacji"}}) {
        gora->addWidget(new QLabel(QString::fromUtf8(etykieta), TopPanel));
        gora->addWidget(Pole(TopPanel, srcZamowienia, nazwa, true));
    }
    gora->addWidget(new QLabel(QStringLiteral("Rok zamówienia"), TopPanel));
    DRok = new TKvnComboBox(TopPanel);
    DRok->setObjectName(QStringLiteral("DRok"));
    gora->addWidget(DRok);

    auto* tresc = new QWidget(MainPanel);
    static_cast<QBoxLayout*>(MainPanel->layout())->insertWidget(0, tresc, 1);
    auto* uklad = new QVBoxLayout(tresc);
    pcDane = new QTabWidget(tresc);
    pcDane->setObjectName(QStringLiteral("pcDane"));
    auto* ogolne = new QWidget(pcDane);
    DaneOgolne = new QFormLayout(ogolne);
    DaneOgolne->addRow(QStringLiteral("Numer"), Pole(ogolne, srcZamowienia, "NR_DOKUM", false));
    DaneOgolne->addRow(QStringLiteral("Data"), Pole(ogolne, srcZamowienia, "DATA_WYST", false));
    DaneOgolne->addRow(QStringLiteral("Wystawiono w"), Pole(ogolne, srcZamowienia, "OpisZakladu", true));
    DaneOgolne->addRow(QStringLiteral("Wystawił (-a)"), PoleZWyborem(ogolne, "OpisZlecajacego", FWystawil));
    Okres = new QWidget(ogolne);
    Okres->setObjectName(QStringLiteral("Okres"));
    auto* okres = new QHBoxLayout(Okres);
    okres->setContentsMargins(0, 0, 0, 0);
    OMiesiac = new TKvnComboBox(Okres);
    OMiesiac->setObjectName(QStringLiteral("OMiesiac"));
    QStringList miesiace;
    for (int m = 1; m <= 12; ++m)
        miesiace << QString::number(m) + u'=' + PeriodMonthName(m);
    OMiesiac->SetLocalDictionary(miesiace);
    ORok = new TKvnComboBox(Okres);
    ORok->setObjectName(QStringLiteral("ORok"));
    okres->addWidget(OMiesiac);
    okres->addWidget(ORok);
    DaneOgolne->addRow(QStringLiteral("Realizacja w okresie"), Okres);
    pcDane->addTab(ogolne, QStringLiteral("Dane ogólne dokumentu"));
    auto* uwagi = new TKvnDBMemo(pcDane);
    uwagi->setObjectName(QStringLiteral("Uwagi"));
    uwagi->SetDataSource(srcMemo);
    uwagi->SetDataField(QStringLiteral("Uwagi"));
    pcDane->addTab(uwagi, QStringLiteral("Uwagi"));
    uklad->addWidget(pcDane);

    PanelPozycji = new QHBoxLayout;
    PanelPozycji->addWidget(new QLabel(QStringLiteral("Produkt"), tresc));
    PanelPozycji->addWidget(Pole(tresc, srcPozycje, "OpisPozycji", true), 1);
    for (const auto& [etykieta, nazwa, odczyt] : {std::tuple{"ZAMÓWIENIE Ilość ewid.", "ILOSC", false},
                                                  {"Opakowań", "ILOSCOPAK", false},
                                                  {"STAN", "StanZlec", true},
                                                  {"", "StanZlecOpak", true},
                                                  {"W MAGAZYNIE", "StanWyk", true},
                                                  {"", "StanWykOpak", true},
                                                  {"Wartość szacunkowa zamówienia", "WARTOSC", true}}) {
        if (*etykieta) {
            auto* l = new QLabel(QString::fromUtf8(etykieta), tresc);
            if (QString::fromLatin1(nazwa) == u"StanWyk")
                lbStanWyk = l;
            PanelPozycji->addWidget(l);
        }
        PanelPozycji->addWidget(Pole(tresc, srcPozycje, nazwa, odczyt));
    }
    uklad->addLayout(PanelPozycji);
    Pozycje = new TKvnDBGrid(tresc);
    Pozycje->setObjectName(QStringLiteral("grdPozycje"));
    Pozycje->SetDataSource(srcPozycje);
    for (const auto& [p, t] : {std::pair{"POZYCJA", "Lp"},
                               {"Symbol", "Symbol"},
                               {"OpisPozycji", "Produkt"},
                               {"ILOSCOPAK", "Zamówienie"},
                               {"JM_opak", "J.m. opak."},
                               {"WARTOSC", "Wartość"},
                               {"StanZlecOpak", "Stan"},
                               {"StanWykOpak", " W magazynie"},
                               {"BrakujeOpak", "Brakuje"}})
        Pozycje->AddColumn(QString::fromLatin1(p), QString::fromUtf8(t));
    Pozycje->SetReadOnly(true);
    Pozycje->OnTitleClick = [](TKvnDBGrid& grid, TKvnGridColumn* column) { GridColumnDialog(grid, column); };
    uklad->addWidget(Pozycje, 1);
    for (KvnDataSource* s : {srcZamowienia, srcPozycje})
        s->OnStateChange = [this](KvnDataSource&) { ActionList()->UpdateFormState(true, true); };

    // The window writes the combos itself with FPodczasZmianyRoku set; only a user's choice acts.
    const auto zmiana = [this](TKvnComboBox* combo, void (TfrmZamowieniaMagazynuTemplate::*akcja)()) {
        connect(combo, &QComboBox::currentIndexChanged, this, [this, akcja] {
            if (Installed() && !FPodczasZmianyRoku)
                RunReported([this, akcja] { (this->*akcja)(); });
        });
    };
    zmiana(ORok, &TfrmZamowieniaMagazynuTemplate::ZmianaRokuRealizacji);
    zmiana(OMiesiac, &TfrmZamowieniaMagazynuTemplate::ZmianaMiesiaca);
    connect(DRok, &QComboBox::currentIndexChanged, this, [this] {
        if (Installed() && !FPodczasZmianyRoku && DRok->IValue() > 0)
            SetRokZamowienia(DRok->IValue());
    });
}

QString TfrmZamowieniaMagazynuTemplate::StanyAkcji(const char* forma, const char* uzytkownik) {
    QString s = QStringLiteral("[FORM]\n") + QString::fromLatin1(forma).replace(u' ', u'\n') + u'\n';
    if (uzytkownik)
        s += QStringLiteral("[USER]\n") + QString::fromLatin1(uzytkownik) + u'\n';
    return s;
}

void TfrmZamowieniaMagazynuTemplate::BudujAkcje() {
    TKvnActionList* list = ActionList();
    actSzukanie = new TKvnAction(list, QStringLiteral("Wyszukaj zamówienie"));
    actSzukanie->setObjectName(QStringLiteral("actSzukanie"));
    actSzukanie->SetActionStates(StanyAkcji("!EDIT !SEEKING", "SEEK"));
    actSzukanie->OnExecute = [this](QObject*) {
        TOpenFormParams p;
        p.Kontekst = TKontekstWyboruZamowienia{FdmZamowienia.get(), QString::number(FRokZamowienia),
                                               FTrybZamowienia == 1 ? Magazyn() : 0,
                                               FTrybZamowienia == 1 ? 0 : Magazyn(), FBrakRealizacji};
        p.Modal = true;
        p.OnSetResult = [this](QObject*, KvnDataSet* d) {
            if (MaWiersz(d))
                ZamowienieWybrane(*d);
        };
        OpenForm(FskZamowienia, p);
        KvnTestForm();
    };
    actWyczysc->SetActionStates(StanyAkcji("JESTDOKUMENTZLECENIA !EDIT !SEEKING"));
    actWyczysc->OnExecute = [this](QObject*) {
        WyczyscDane();
        ZamknijZamowienie();
    };
    actDrukuj->setText(QStringLiteral("Drukuj"));
    actDrukuj->SetActionStates(StanyAkcji("JESTDOKUMENTZLECENIA !EDIT"));
    actOtworzDokument = new TKvnAction(list, QStringLiteral("Realizacja"));
    actOtworzDokument->setObjectName(QStringLiteral("actOtworzDokument"));
    actOtworzDokument->SetActionStates(StanyAkcji("JESTDOKUMENTZLECENIA !EDIT ZREALIZOWANY"));
    actOtworzDokument->OnExecute = [this](QObject*) { OtworzDokumentRealizacji(); };
    actRokZamowieniaEnabled = new TKvnAction(list, QString());
    actRokZamowieniaEnabled->setObjectName(QStringLiteral("actRokZamowieniaEnabled"));
    actRokZamowieniaEnabled->SetActionStates(StanyAkcji("!JESTDOKUMENTZLECENIA !EDIT"));
    QObject::connect(actRokZamowieniaEnabled, &QAction::changed, DRok,
                     [this] { DRok->setEnabled(actRokZamowieniaEnabled->isEnabled()); });
    // The stock documents themselves are not written here.
    for (TKvnAction* a : {actOMNowy, actOMZapisz, actOMAnuluj, actOMUsun})
        a->setVisible(false);
}

void TfrmZamowieniaMagazynuTemplate::PierwszaInstalacja() {
    TfrmDokumentyMagazynoweTemplate::PierwszaInstalacja();
    SetMagazyn(objFinanse() ? objFinanse()->Zaklad() : 0);
    FdmZamowienia->SetobjMagazynu(objMagazynu());
    const QDate dzis = KvnClock::Instance().Now().date();
    {
        FPodczasZmianyRoku = true;
        const auto koniec = qScopeGuard([this] { FPodczasZmianyRoku = false; });
        for (TKvnComboBox* c : {ORok, DRok}) {
            PokazRok(c, dzis.year());
            c->SetInit(QString::number(dzis.year()));
        }
        OMiesiac->SetInit(QString::number(dzis.month()));
        OMiesiac->SetIValue(dzis.month());
    }
    if (TKvnGridColumn* k = Pozycje->ColumnByFieldName(QStringLiteral("Symbol")))
        k->Visible = TypMaterialu() != u"L";
    Pozycje->ColumnsChanged();
    if (TypMaterialu() == u"L") {
        // The register right of the store's unit; a group without its own tab has none.
        PrawaDoRejestru = PrawoDoRejestruZakladu(Magazyn(), QString());
        PrawaDodatkowe.clear();
        for (const char* poziom : {"SEEK", "EDIT", "NEW"})
            SetUserState(QString::fromLatin1(poziom),
                         PrawoRejestruObejmuje(PrawaDoRejestru, QString::fromLatin1(poziom)));
    }
    SetRokZamowienia(dzis.year());
    ZmianaRokuRealizacji();
    ZmianaMiesiaca();
}

bool TfrmZamowieniaMagazynuTemplate::EdycjaZewnetrzna() {
    return TfrmDokumentyMagazynoweTemplate::EdycjaZewnetrzna() ||
           (FdmZamowienia && (FdmZamowienia->EdycjaZamowienia() || FdmZamowienia->EdycjaPozycji()));
}

void TfrmZamowieniaMagazynuTemplate::OdswiezRezerwacje() {
    TfrmDokumentyMagazynoweTemplate::OdswiezRezerwacje();
    if (Rok() > 0)
        RezerwacjaZasobow(Rok(), Miesiac(), Typ_dokum(), PodTyp_dokum(), Magazyn(), 0);
    else
        ZwolnienieZasobow();
}

void TfrmZamowieniaMagazynuTemplate::OdswiezStatus() {
    QString tekst;
    if (Rok() > 0 && Miesiac() > 0) {
        FotwartyMiesiac = TKvnSystemData::Program().IsMonthOpen(Miesiac(), Rok());
        if (FotwartyMiesiac) {
            OdswiezRezerwacje();
            if (BlokadaRejestru())
                tekst = QStringLiteral("Dane tylko do odczytu");
        } else {
            ZwolnienieZasobow();
            tekst = QStringLiteral("Zamknięty miesiąc");
        }
    } else {
        FotwartyMiesiac = false;
    }
    StatusPanel->setText(tekst);
    KvnTestForm();
}

void TfrmZamowieniaMagazynuTemplate::KvnTestForm() {
    TfrmDokumentyMagazynoweTemplate::KvnTestForm();
    if (!Installed())
        return;
    const TdmZamowienia& m = *FdmZamowienia;
    const auto stan = [this](const char* name, bool value) {
        SetFormState(QString::fromLatin1(name), value);
    };
    stan("SEEKING", FskZamowienia && FskZamowienia->isVisible());
    stan("EDYCJADOKUMENTUZLECENIA", m.EdycjaZamowienia());
    stan("EDYCJAPOZYCJIZLECENIA", m.EdycjaPozycji());
    stan("JESTDOKUMENTZLECENIA", m.JestZamowienie());
    stan("JESTPOZYCJAZLECENIA", MaWiersz(m.PozycjaZamowienia()));
    stan("NOWYDOKUMENTZLECENIA", m.Zamowienia()->State() == KvnDataSetState::Insert);
    stan("NOWAPOZYCJAZLECENIA", m.PozycjaZamowienia()->State() == KvnDataSetState::Insert);
    stan("MIESIACDOZAPISUZLECENIA", FotwartyMiesiac);
    stan("ZREALIZOWANY", m.Zrealizowane());
}

void TfrmZamowieniaMagazynuTemplate::SetRokZamowienia(int value) {
    FRokZamowienia = value;
    FdmZamowienia->FRok = value;
}

void TfrmZamowieniaMagazynuTemplate::SetRokRealizacji(int value) {
    if (value == Rok())
        return;
    PobierzWykazDefinicji(value, Typ, {});
    SetRok(value);
    DefinicjaKsiegowaWgRodzaju(Magazyn(), Typ_dokum(), PodTyp_dokum());
}

void TfrmZamowieniaMagazynuTemplate::ZmianaRokuRealizacji() {
    const int rok = ORok->IValue();
    if (rok <= 0 || rok == Rok())
        return;
    SetRokRealizacji(rok);
    OdswiezStatus();
}

void TfrmZamowieniaMagazynuTemplate::ZmianaMiesiaca() {
    SetMiesiac(OMiesiac->IValue());
    OdswiezStatus();
}

void TfrmZamowieniaMagazynuTemplate::PokazRok(TKvnComboBox* ACombo, int ARok) {
    PokazRokWLiscie(*ACombo, ARok);
}

void TfrmZamowieniaMagazynuTemplate::ZamknijZamowienie() {
    FdmZamowienia->ZamowieniaZamknij();
    KvnTestForm();
}

void TfrmZamowieniaMagazynuTemplate::OtworzZamowienie(int AKlucz) {
    ZamknijZamowienie();
    FdmZamowienia->ZamowieniaOtworz(AKlucz);
    OdswiezStatus();
}

void TfrmZamowieniaMagazynuTemplate::ZamowienieWybrane(const KvnDataSet& AWiersz) {
    ZamknijZamowienie();
    const int rok = Liczba(AWiersz, "ROK");
    // An order waiting for execution is executed in its own period; an executed one was in the
    // period of its execution.
    const bool zrealizowane = Liczba(AWiersz, "Realizacja") > 0;
    const QDate data = Data(AWiersz, zrealizowane ? "Data_realizacji" : "DATA_WYST").date();
    {
        FPodczasZmianyRoku = true;
        const auto koniec = qScopeGuard([this] { FPodczasZmianyRoku = false; });
        if (rok > 0 && rok != FRokZamowienia) {
            SetRokZamowienia(rok);
            PokazRok(DRok, rok);
        }
        if (data.isValid() && data.year() != Rok()) {
            PokazRok(ORok, data.year());
            SetRokRealizacji(data.year());
        }
        if (data.isValid() && data.month() != Miesiac()) {
            OMiesiac->SetIValue(data.month());
            SetMiesiac(data.month());
        }
    }
    FdmZamowienia->ZamowieniaOtworz(Liczba(AWiersz, "KLUCZ"));
    OdswiezStatus();
}

void TfrmZamowieniaMagazynuTemplate::OtworzDokumentRealizacji() {
    if (!OnNotModalOK())
        return;
    const auto dokument = FdmZamowienia->DokumentRealizacji(Liczba(*FdmZamowienia->Zamowienia(), "KLUCZ"));
    if (!dokument) {
        ShowMsg(QStringLiteral("Brak dokumentu"));
        return;
    }
    FTypDoOtwarcia = QStringLiteral("-");
    FDokDoOtwarcia = dokument->Klucz;
    FRokDoOtwarcia = dokument->Rok;
    FMiesiacDoOtwarcia = dokument->Miesiac;
    OnNotModalOK()(this);
}
