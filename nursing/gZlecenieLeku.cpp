#include "nursing/gZlecenieLeku.h"

#include "nursing/dLekiOddzialu.h"

#include "prescriptions/medicines/gPHI_OpisProduktu.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncNumbers.h"
#include "framework/text/KvnFuncText.h"
#include "helpers/medfunc/MedFuncTexts.h"
#include "hospital/stay/oSzpitala.h"
#include "nursing/fFarmakoterapiaPielegniarki.h"
#include "orders/data/dZlecenia.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "platform/os/KvnClock.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/records/dmHistoria.h"
#include "registers/records/dmPobyty.h"
#include "registers/units/dmZaklady.h"
#include "stores/sProdukty.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnCustomAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnCheckListBox.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/controls/KvnPanel.h"
#include "ui/dbcontrols/KvnDBCheckBox.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/dbcontrols/KvnDBFieldControl.h"
#include "ui/dbcontrols/KvnDBMemo.h"
#include "ui/grid/KvnDBGrid.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QScopeGuard>
#include <QToolButton>

namespace {

TKvnCheckListBox* ListaWarunku(QWidget* parent, const char* name, const char* dictionary, int columns) {
    auto* l = new TKvnCheckListBox(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->SetDictionary(QString::fromLatin1(dictionary));
    l->setFlow(QListView::LeftToRight);
    l->setWrapping(true);
    l->setGridSize(QSize(110 * 3 / columns, 20));
    return l;
}

} // namespace

TdlgZlecenieLeku::TdlgZlecenieLeku(QWidget* parent) : TdlgDialogs(parent) {
    setWindowTitle(QStringLiteral("Leki ze zlecenia"));
    dsPozycje = new KvnDataSource(this);
    QWidget* dane = DataLayout()->parentWidget();

    auto* pacjent = new QHBoxLayout();
    ePacjent = KvnDBFieldEdit(dane, nullptr, "NazwImieAdres", true);
    ePesel = KvnDBFieldEdit(dane, nullptr, "PESEL", true);
    pacjent->addWidget(ePacjent, 1);
    pacjent->addWidget(new QLabel(QStringLiteral("PESEL"), dane));
    pacjent->addWidget(ePesel);
    DataLayout()->addLayout(pacjent);

    auto* zlecenie = new QHBoxLayout();
    eOd = KvnDBFieldEdit(dane, nullptr, "DATA", true);
    eDo = KvnDBFieldEdit(dane, nullptr, "WYK_DATA", true);
    eLekarz = KvnDBFieldEdit(dane, nullptr, "Zlc_OsobyNazwImie", true);
    zlecenie->addWidget(new QLabel(QStringLiteral("Zlecenie od"), dane));
    zlecenie->addWidget(eOd);
    zlecenie->addWidget(new QLabel(QStringLiteral("do"), dane));
    zlecenie->addWidget(eDo);
    zlecenie->addWidget(new QLabel(QStringLiteral("Lekarz"), dane));
    zlecenie->addWidget(eLekarz, 1);
    lTypPobytu = new QLabel(QStringLiteral("Typ pobytu"), dane);
    cbTypPobytu = new TKvnComboBox(dane);
    cbTypPobytu->setObjectName(QStringLiteral("cbTypPobytu"));
    zlecenie->addWidget(lTypPobytu);
    zlecenie->addWidget(cbTypPobytu);
    DataLayout()->addLayout(zlecenie);

    gPozycje = new TKvnDBGrid(dane);
    gPozycje->setObjectName(QStringLiteral("gPozycje"));
    gPozycje->SetReadOnly(true);
    gPozycje->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (const auto& [pole, tytul] :
         std::initializer_list<std::pair<const char*, const char*>>{{"Wybrane", "Podać"},
                                                                    {"JestUwaga", "!"},
                                                                    {"NAZWAIOPIS", "Lek"},
                                                                    {"ILOSC", "Ilość"},
                                                                    {"JM", "J.m."},
                                                                    {"ZUZYCIE", "Zużycie"},
                                                                    {"JM_ZUZYCIA", "J.m."},
                                                                    {"DrogaPodaniaLeku", "Droga podania"},
                                                                    {"PoraPodaniaLeku", "Pora"},
                                                                    {"WykazGodzin", "Godziny"},
                                                                    {"Stan", "Stan"},
                                                                    {"BrakNaStanie", "Brak"}})
        gPozycje->AddColumn(QString::fromLatin1(pole), QString::fromUtf8(tytul));
    gPozycje->SetDataSource(dsPozycje);
    DataLayout()->addWidget(gPozycje, 1);

    auto* pozycja = new QFormLayout();
    cbWybrane = new TKvnDBCheckBox(QStringLiteral("Podać"), dane);
    cbWybrane->setObjectName(QStringLiteral("cbWybrane"));
    cbWybrane->SetDataSource(dsPozycje);
    cbWybrane->SetDataField(QStringLiteral("Wybrane"));
    pozycja->addRow(QString(), cbWybrane);
    auto* lek = new QHBoxLayout();
    eLek = KvnDBFieldEdit(dane, dsPozycje, "NAZWAIOPIS", true);
    btnProdukt = new QToolButton(dane);
    btnProdukt->setObjectName(QStringLiteral("btnProdukt"));
    btnProdukt->setText(QStringLiteral("..."));
    btnProdukt->setToolTip(QStringLiteral("Zamiana produktu"));
    lek->addWidget(eLek, 1);
    lek->addWidget(btnProdukt);
    pozycja->addRow(QStringLiteral("Produkt"), lek);
    eIlosc = KvnDBFieldEdit(dane, dsPozycje, "ILOSC", false);
    pozycja->addRow(QStringLiteral("Ilość"), eIlosc);
    eZuzycie = KvnDBFieldEdit(dane, dsPozycje, "ZUZYCIE", false);
    pozycja->addRow(QStringLiteral("Zużycie"), eZuzycie);
    mDawkowanie = new TKvnDBMemo(dane);
    mDawkowanie->setObjectName(QStringLiteral("mDAWKOWANIE"));
    mDawkowanie->SetDataSource(dsPozycje);
    mDawkowanie->SetDataField(QStringLiteral("DAWKOWANIE"));
    mDawkowanie->SetReadOnly(true);
    pozycja->addRow(QStringLiteral("Dawkowanie"), mDawkowanie);
    mUwagi = new TKvnDBMemo(dane);
    mUwagi->setObjectName(QStringLiteral("mUWAGI"));
    mUwagi->SetDataField(QStringLiteral("UWAGI"));
    mUwagi->SetReadOnly(true);
    pozycja->addRow(QStringLiteral("Uwagi"), mUwagi);
    DataLayout()->addLayout(pozycja);

    lOpis = new QLabel(dane);
    lOpis->setObjectName(QStringLiteral("lOpis"));
    DataLayout()->addWidget(lOpis);

    pWarunki = new QWidget(dane);
    pWarunki->setObjectName(QStringLiteral("pWarunki"));
    pWarunki->setFocusPolicy(Qt::StrongFocus);
    auto* warunki = new QGridLayout(pWarunki);
    warunki->addWidget(new QLabel(QStringLiteral("Filtrowanie"), pWarunki), 0, 0);
    rgFiltrowanie = new QButtonGroup(this);
    int n = 0;
    for (const char* opis : {"Wg warunków", "Wszystko"}) {
        auto* r = new QRadioButton(QString::fromUtf8(opis), pWarunki);
        rgFiltrowanie->addButton(r, n);
        warunki->addWidget(r, 1 + n++, 0);
    }
    rgFiltrowanie->button(0)->setChecked(true);
    warunki->addWidget(new QLabel(QStringLiteral("Grupa leków"), pWarunki), 0, 1);
    cbGrupa = new TKvnComboBox(pWarunki);
    cbGrupa->setObjectName(QStringLiteral("cbGrupa"));
    cbGrupa->SetDictionary(QStringLiteral("GrupyLeku"));
    warunki->addWidget(cbGrupa, 1, 1);
    btnWarunki = new QToolButton(pWarunki);
    btnWarunki->setObjectName(QStringLiteral("btnWarunki"));
    btnWarunki->setText(QStringLiteral("="));
    btnWarunki->setToolTip(QStringLiteral("Filtrowanie wg warunków ogólnych"));
    warunki->addWidget(btnWarunki, 2, 1, Qt::AlignLeft);
    warunki->addWidget(new QLabel(QStringLiteral("Pora podania"), pWarunki), 0, 2);
    clPora = ListaWarunku(pWarunki, "clPora", "PoraPodaniaLeku", 3);
    warunki->addWidget(clPora, 1, 2, 3, 1);
    warunki->addWidget(new QLabel(QStringLiteral("Godziny podania"), pWarunki), 0, 3);
    clGodziny = ListaWarunku(pWarunki, "clGodziny", "GodzPodaniaLekow", 4);
    warunki->addWidget(clGodziny, 1, 3, 3, 1);
    DataLayout()->addWidget(pWarunki);

    auto* przyciski = static_cast<QHBoxLayout*>(pnlButtons()->layout());
    btnPlus = new QToolButton(pnlButtons());
    btnPlus->setObjectName(QStringLiteral("btnPlus"));
    btnPlus->setText(QStringLiteral("+"));
    btnPlus->setToolTip(QStringLiteral("Zaznacz wszystkie widoczne pozycje"));
    btnMinus = new QToolButton(pnlButtons());
    btnMinus->setObjectName(QStringLiteral("btnMinus"));
    btnMinus->setText(QStringLiteral("-"));
    btnMinus->setToolTip(QStringLiteral("Odznacz wszystkie widoczne pozycje"));
    przyciski->insertWidget(0, btnPlus);
    przyciski->insertWidget(1, btnMinus);

    acnOK()->setText(QStringLiteral("&Pobierz"));
    btnOK()->setText(QStringLiteral("&Pobierz"));
    acnOK()->SetActionStates(QStringLiteral("[FORM]\nWYBRANO\n"));
    actPharmindex = new TKvnAction(ActionList(), QStringLiteral("Opis produktu z bazy Pharmindex"));
    actPharmindex->setObjectName(QStringLiteral("actPharmindex"));
    actPharmindex->SetActionStates(QStringLiteral("[FORM]\n!EDIT\nPHARMINDEX\n"));
    actPharmindex->OnExecute = [this](QObject*) {
        PokazOpisProduktuPharmindex(Tekst(*FdmZlecenia->WykazPoz_zlec_lekow(), "PHI_kod"), this);
    };
    auto* btnPharmindex = new TKvnBitBtn(actPharmindex->text(), pnlButtons());
    btnPharmindex->setObjectName(QStringLiteral("btnPharmindex"));
    btnPharmindex->SetKvnAction(actPharmindex);
    przyciski->insertWidget(2, btnPharmindex);

    const auto zglos = [](const std::function<void()>& krok) { RunReported(krok); };
    connect(rgFiltrowanie, &QButtonGroup::idClicked, this,
            [this, zglos](int) { zglos([this] { Filtruj(); }); });
    cbGrupa->OnChange = [this, zglos](QWidget*) {
        if (!FUstawianie)
            zglos([this] { Filtruj(); });
    };
    for (TKvnCheckListBox* l : {clPora, clGodziny})
        connect(l, &QListWidget::itemChanged, this, [this, zglos](QListWidgetItem*) {
            if (!FUstawianie)
                zglos([this] { Filtruj(); });
        });
    connect(btnWarunki, &QToolButton::clicked, this, [this, zglos] {
        zglos([this] {
            WarunkiZArgumentow();
            Filtruj();
        });
    });
    cbTypPobytu->OnChange = [this, zglos](QWidget*) {
        if (!FRozpoczety || FUstawianie)
            return;
        zglos([this] {
            if (FdmZlecenia && Edytowany(*FdmZlecenia->WykazPoz_zlec_lekow()))
                FdmZlecenia->WykazPoz_zlec_lekow()->Cancel();
            WarunkiZArgumentow();
            Laduj();
        });
    };
    connect(btnPlus, &QToolButton::clicked, this, [this, zglos] { zglos([this] { Zaznacz(true); }); });
    connect(btnMinus, &QToolButton::clicked, this, [this, zglos] { zglos([this] { Zaznacz(false); }); });
    connect(btnProdukt, &QToolButton::clicked, this, [this, zglos] { zglos([this] { WybierzProdukt(); }); });
    resize(900, 640);
}

TdlgZlecenieLeku::~TdlgZlecenieLeku() {
    dsPozycje->SetDataSet(nullptr);
}

void TdlgZlecenieLeku::Install() {
    if (!Installed) {
        const TKontekstLekowZeZlecenia& kontekst = Kontekst<TKontekstLekowZeZlecenia>();
        FdmZlecenia = kontekst.Zlecenia;
        FobjSzpitala = FdmZlecenia ? dynamic_cast<TobjSzpitala*>(FdmZlecenia->objDaneWizyty) : nullptr;
        if (!FobjSzpitala)
            throw EKvnError(QStringLiteral("Brak danych zleceń pacjenta"));
        FdmHistoria = kontekst.Historia;
        if (!FdmHistoria)
            throw EKvnError(QStringLiteral("Brak podania leków"));
        for (TKvnDBEdit* e : {ePacjent, ePesel})
            e->SetDataSource(FobjSzpitala->dmPacjenci()->srcPacjenci());
        for (TKvnDBEdit* e : {eOd, eDo, eLekarz})
            e->SetDataSource(FdmZlecenia->srcZlecenia());
        mUwagi->SetDataSource(FdmZlecenia->srcZlecenia());
        dsPozycje->SetDataSet(FdmZlecenia->WykazPoz_zlec_lekow());
    }
    TdlgDialogs::Install();
    FUstawianie = true;
    const auto koniec = qScopeGuard([this] { FUstawianie = false; });
    const bool wgTypu =
        TdmZaklady::UstawieniaZakladu(FobjSzpitala->Zaklad())
            .ReadAsBoolean(QStringLiteral("Domyslne"), QStringLiteral("DoraviziWgTypuWizyty"), false);
    lTypPobytu->setVisible(wgTypu);
    cbTypPobytu->setVisible(wgTypu);
    if (wgTypu) {
        cbTypPobytu->SetLocalDictionary(TextToLines(SlownikTypowPobytow()));
        const KvnDataSet* pobyty = FobjSzpitala->dmPobyty()->Pobyty();
        cbTypPobytu->SetValue(MaWiersz(pobyty) ? Tekst(*pobyty, "TYPWIZYTY") : QString());
    } else {
        cbTypPobytu->SetLocalDictionary({});
        cbTypPobytu->SetValue(QString());
    }
    WarunkiZArgumentow();
    Laduj();
    FRozpoczety = true;
}

QString TdlgZlecenieLeku::TypPobytu() const {
    return cbTypPobytu->isVisibleTo(const_cast<TdlgZlecenieLeku*>(this)) ? cbTypPobytu->Value().trimmed()
                                                                         : QString();
}

void TdlgZlecenieLeku::WarunkiZArgumentow() {
    FUstawianie = true;
    const auto koniec = qScopeGuard([this] { FUstawianie = false; });
    const TKontekstLekowZeZlecenia& kontekst = Kontekst<TKontekstLekowZeZlecenia>();
    cbGrupa->SetValue(kontekst.Grupa);
    clPora->SetValue(kontekst.Pory);
    clGodziny->SetValue(kontekst.Godziny);
}

void TdlgZlecenieLeku::Laduj() {
    TobjSzpitala& o = *FobjSzpitala;
    const QDateTime data = MaWiersz(FdmHistoria->Historia())
                               ? FdmHistoria->Historia()->FieldByName(QStringLiteral("DATA")).AsDateTime()
                               : KvnClock::Instance().Now();
    FdmZlecenia->ZleceniaLekarskieOtworz(o.Pacjent(), o.Pobyt(), o.Zaklad(), data);
    FdmZlecenia->Poz_zlec_lekow_DoWykazu(o.Pacjent(), o.Zaklad(), QDateTime(), TypPobytu());
    Filtruj();
    OpisZlecenia();
}

void TdlgZlecenieLeku::Filtruj() {
    if (!FdmZlecenia)
        return;
    KvnDataSet& w = *FdmZlecenia->WykazPoz_zlec_lekow();
    if (Edytowany(w))
        w.Post();
    FdmZlecenia->FiltrujWykazPoz_zlec_lekow(rgFiltrowanie->checkedId() == 0, cbGrupa->Value(),
                                            clPora->Value(), clGodziny->Value());
    KvnTestForm();
}

void TdlgZlecenieLeku::OpisZlecenia() {
    const KvnDataSet* z = FdmZlecenia->Zlecenia();
    QString tekst;
    bool czerwony = true;
    if (!MaWiersz(z)) {
        tekst = QStringLiteral("BRAK ZLECENIA");
    } else {
        const QString opis = Tekst(*z, "OpisZleceniaLekarskiego");
        if (!z->FieldByName(QStringLiteral("JestPodpis")).AsBoolean()) {
            tekst = QStringLiteral("BRAK PODPISU : ") + opis;
        } else if (z->FieldByName(QStringLiteral("ZmianyPoPodpisie")).AsBoolean()) {
            tekst = QStringLiteral("ZMIANY : ") + opis;
        } else {
            tekst = opis;
            czerwony = false;
        }
    }
    lOpis->setText(tekst);
    lOpis->setStyleSheet(czerwony ? QStringLiteral("color: red;") : QString());
}

void TdlgZlecenieLeku::Zaznacz(bool AWybrane) {
    KvnDataSet& w = *FdmZlecenia->WykazPoz_zlec_lekow();
    if (!w.Active())
        return;
    if (Edytowany(w))
        w.Post();
    w.DisableControls();
    const auto koniec = qScopeGuard([&w] { w.EnableControls(); });
    for (w.First(); !w.Eof(); w.Next()) {
        KvnField& f = w.FieldByName(QStringLiteral("Wybrane"));
        if (f.AsBoolean() == AWybrane)
            continue;
        w.Edit();
        f.SetAsBoolean(AWybrane);
        w.Post();
    }
    w.First();
    KvnTestForm();
}

void TdlgZlecenieLeku::WybierzProdukt() {
    const KvnDataSet& w = *FdmZlecenia->WykazPoz_zlec_lekow();
    if (!MaWiersz(w))
        return;
    const QString mnar = TdmLekiOddzialu::NazwaMnar(w.FieldByName(QStringLiteral("MATERIAL")).AsInteger());
    QPointer<TskProdukty> okno;
    const auto zwolnij = qScopeGuard([&okno] { ReleaseForm(okno); });
    TOpenFormParams params;
    params.Args = {QStringLiteral("L"),
                   FobjSzpitala->Zaklad(),
                   FobjSzpitala->FieldByName(QStringLiteral("NazwaOddzialuSzpitala"))->AsString(),
                   true,
                   0,
                   mnar};
    params.Modal = true;
    params.OnSetResult = [this](QObject*, KvnDataSet* wiersz) {
        if (wiersz && MaWiersz(wiersz))
            ZamienProdukt(*wiersz);
    };
    OpenForm(okno, params);
}

void TdlgZlecenieLeku::ZamienProdukt(const KvnDataSet& AProdukt) {
    KvnDataSet& w = *FdmZlecenia->WykazPoz_zlec_lekow();
    if (!Edytowany(w))
        w.Edit();
    const auto kopiuj = [&](const char* z, const char* na) {
        w.FieldByName(QString::fromLatin1(na))
            .SetAsVariant(AProdukt.FieldByName(QString::fromLatin1(z)).Value());
    };
    kopiuj("MATERIAL", "MATERIAL");
    kopiuj("KLUCZ", "PRODUKT");
    kopiuj("ILOSC_J_MIARY", "ILOSC_J_MIARY");
    kopiuj("ILOSC_W_OPAK", "ILOSC_W_OPAK");
    kopiuj("DAWKA", "Dawka");
    kopiuj("DAWKA", "ILOSC");
    kopiuj("JM_OPAK", "JM_OPAK");
    kopiuj("JM", "JM");
    kopiuj("JM_EWID", "JM_ZUZYCIA");
    QString nazwa = Tekst(AProdukt, "NAZWA_HANDLOWA");
    AddText(nazwa, QStringLiteral(", "), Tekst(AProdukt, "OPIS_1"));
    w.FieldByName(QStringLiteral("NAZWAIOPIS")).SetAsString(nazwa);

    const TStanLeku suma = TdmLekiOddzialu::StanLeku(
        FobjSzpitala->Zaklad(), AProdukt.FieldByName(QStringLiteral("KLUCZ")).AsInteger(),
        FobjSzpitala->Pacjent(), KvnClock::Instance().Now().date());
    const double stan = suma.JestStan ? RoundValue(suma.Stan, 4) : 0.0;
    w.FieldByName(QStringLiteral("Stan")).SetAsFloat(stan);
    const double wOpak = w.FieldByName(QStringLiteral("ILOSC_W_OPAK")).AsFloat();
    if (wOpak > 0)
        w.FieldByName(QStringLiteral("StanOpak")).SetAsFloat(RoundValue(stan / wOpak, 2));
    w.Post();
    KvnTestForm();
}

void TdlgZlecenieLeku::KvnTestForm() {
    if (!FdmZlecenia)
        return;
    KvnDataSet& w = *FdmZlecenia->WykazPoz_zlec_lekow();
    if (FRozpoczety && Edytowany(w) && !eIlosc->hasFocus() && !eZuzycie->hasFocus()) {
        pWarunki->setFocus();
        w.Post();
    }
    const bool wiersz = MaWiersz(w);
    cbWybrane->SetReadOnly(!wiersz);
    SetFormState(QStringLiteral("WYBRANO"), FdmZlecenia->PL_wybrano > 0);
    SetFormState(QStringLiteral("PHARMINDEX"), wiersz && !Tekst(w, "PHI_kod").isEmpty());
    SetFormState(QStringLiteral("EDIT"), Edytowany(w));
    btnProdukt->setVisible(wiersz);
    ActionList()->UpdateFormState(false, false);
}

void TdlgZlecenieLeku::OkExecute() {
    KvnDataSet& w = *FdmZlecenia->WykazPoz_zlec_lekow();
    if (Edytowany(w))
        w.Post();
    btnOK()->setFocus();
    for (QWidget* c : std::initializer_list<QWidget*>{eOd, eDo, eLekarz, cbTypPobytu, gPozycje, pWarunki,
                                                      pnlButtons(), btnOK(), btnCancel()})
        c->setEnabled(false);
    QCoreApplication::processEvents();
    auto* okno = qobject_cast<TfrmFarmakoterapiaPielegniarki*>(MasterForm.data());
    if (!okno)
        throw EKvnError(QStringLiteral("Brak okna podania leków"));
    try {
        okno->ZapisZlecenia(TypPobytu());
    } catch (...) {
        // What was booked before the error stays booked: the dialog has nothing more to offer.
        accept();
        throw;
    }
    dsPozycje->SetDataSet(nullptr);
    accept();
}
