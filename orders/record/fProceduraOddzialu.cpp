#include "orders/record/fProceduraOddzialu.h"

#include "accounting/oFinanse.h"
#include "hospital/stay/ObiektSzpitala.h"
#include "orders/record/fFarmakoterapiaOperacji.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncPolish.h"
#include "hospital/movement/dRuchSzpitalny.h"
#include "hospital/printouts/pSzpitalnaHistoriaChoroby.h"
#include "hospital/stay/oSzpitala.h"
#include "platform/core/KvnDateDisplay.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "registers/persons/dmOsoby.h"
#include "registers/persons/sOsoby.h"
#include "registers/records/dmHistoria.h"
#include "registers/records/dmPobyty.h"
#include "registers/units/dmZaklady.h"
#include "signing/gPodpisHistoriiChoroby.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnControl.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/dbcontrols/KvnDBDateTimePicker.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/dbcontrols/KvnDBMemo.h"
#include "ui/memo/KvnMemoEditObject.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

TfrmProceduraOddzialu::TfrmProceduraOddzialu(QWidget* parent) : TfrmHistoriaTemplate(parent) {
    setWindowTitle(QStringLiteral("Procedura"));
    ActionList()->Params.SetParamText(
        QStringLiteral("[USERRIGHTS]\nZAKLADKA=ODDZIALY\nPRAWO=WIZYTY\nRODZAJ=F\nTYPDOTYCZY=O\n"));
    const QString zmiany =
        QStringLiteral("[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\nISDATA\nBIEZACA\n!ANULOWANA\n!ARCHIWUM\n");
    actUsun->SetActionStates(
        QStringLiteral("[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\nISDATA\n!EDIT\nBIEZACA\n!ANULOWANA\n"
                       "!ARCHIWUM\n[USER]\nNEW\n"));
    actCanEdit->SetActionStates(zmiany + QStringLiteral("[USER]\nEDIT\n"));
    actInitProcedura->SetActionStates(zmiany + QStringLiteral("[USER]\nEDIT\n"));
    // An entry that cannot be edited offers its attachments only when it has some.
    actZalaczniki->SetActionStates(QStringLiteral("[FORM]\nISDATA\n!EDIT\nZALACZNIKI\n"));
    BudujDane();
    BudujZabieg();
    srcHistoria->OnDataChange = [this](KvnDataSource&, KvnField*) { PokazOsoby(); };

    // The print and signature row.
    FDrukowanie = true;
    FPodpis = true;
    actZapisz->BeforeTransaction = [this](QObject*) {
        PrzedZapisemZewnetrzne(QStringLiteral("PRZEDZAPISEMPROCEDURY"));
    };
    actDrukuj = new TKvnAction(ActionList(), QStringLiteral("Drukuj"));
    actDrukuj->setObjectName(QStringLiteral("actDrukuj"));
    actDrukuj->SetActionStates(QStringLiteral("[FORM]\n!EDIT\n"));
    actDrukuj->OnExecute = [this](QObject*) { Drukuj(); };
    actPodpis = new TKvnAction(ActionList(), QStringLiteral("Podpis"));
    actPodpis->setObjectName(QStringLiteral("actPodpis"));
    actPodpis->SetActionStates(QStringLiteral("[FORM]\n!EDIT\nISDATA\n"));
    actPodpis->OnExecute = [this](QObject*) { Podpis(); };
    auto* przyciski = static_cast<QVBoxLayout*>(TopCategoryPanelGroup->layout());
    for (TKvnAction* a : {actDrukuj, actPodpis}) {
        auto* b = new TKvnBitBtn(a->text(), TopCategoryPanelGroup);
        b->SetKvnAction(a);
        przyciski->addWidget(b);
        mnProcedura->addAction(a);
        frmPopupMenu->addAction(a);
    }
}

TfrmProceduraOddzialu::~TfrmProceduraOddzialu() {
    delete FprnSzpitalnaHistoriaChoroby.data();
    delete FFarmakoterapiaOperacji.data();
    OdlaczZewnetrzne();
}

void TfrmProceduraOddzialu::BudujDane() {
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
    Osoba(pnlDane, f, QStringLiteral("Kto"), QStringLiteral("OSOBA"), false);
    tekst(QStringLiteral("Ilość"), "ILOSC", true);
    for (const auto& [caption, pole] :
         {std::pair{"Do NFZ", "DOKASY"}, std::pair{"Statystyki", "DOSTATYSTYKI"}}) {
        auto* c = new TKvnDBComboBox(pnlDane);
        c->setObjectName(QStringLiteral("cb") + QString::fromLatin1(pole));
        c->SetDataSource(srcHistoria);
        c->SetDataField(QString::fromLatin1(pole));
        c->SetDictionary(QStringLiteral("TakNie"));
        m_edycje << c;
        f->addRow(QString::fromLatin1(caption), c);
    }
    tekst(QStringLiteral("Kod NFZ"), "MKPM_NFZ", false);
    auto* uwagi = new TKvnDBMemo(pnlDane);
    uwagi->setObjectName(QStringLiteral("mUWAGI"));
    uwagi->SetDataSource(srcHistoria);
    uwagi->SetDataField(QStringLiteral("UWAGI"));
    m_edycje << uwagi;
    f->addRow(QStringLiteral("Uwagi / opis procedury"), uwagi);
    cbDoWypisu = new QCheckBox(QStringLiteral("Dołączać opis procedury do wypisu"), pnlDane);
    cbDoWypisu->setObjectName(QStringLiteral("cbDoWypisu"));
    connect(cbDoWypisu, &QCheckBox::toggled, this, [this](bool on) {
        if (!FDoWypisuUstawianie)
            RunReported([this, on] { ZmianaDoWypisu(on); });
    });
    f->addRow(QString(), cbDoWypisu);
}

void TfrmProceduraOddzialu::BudujZabieg() {
    tsZabieg = new QWidget(PageControl);
    tsZabieg->setObjectName(QStringLiteral("tsZabieg"));
    // A page only for an operation: until then it is no tab's, and shown it would lie over the
    // procedure's own page.
    tsZabieg->hide();
    auto* f = new QFormLayout(tsZabieg);
    const auto czas = [this, f](const QString& caption, const char* pole) {
        auto* h = new QHBoxLayout();
        for (const TKvnDateTimeKind rodzaj : {TKvnDateTimeKind::Date, TKvnDateTimeKind::Time}) {
            auto* d = new TKvnDBDateTimePicker(tsZabieg);
            d->SetKind(rodzaj);
            d->SetDataSource(srcHistoria);
            d->SetDataField(QString::fromLatin1(pole));
            m_edycje << d;
            h->addWidget(d);
        }
        f->addRow(caption, h);
    };
    const auto tekst = [this, f](const QString& caption, const char* pole) {
        auto* e = new TKvnDBEdit(tsZabieg);
        e->setObjectName(QStringLiteral("e") + QString::fromLatin1(pole));
        e->SetDataSource(srcHistoria);
        e->SetDataField(QString::fromLatin1(pole));
        m_edycje << e;
        f->addRow(caption, e);
    };
    czas(QStringLiteral("Rozpoczęto"), "DATA");
    czas(QStringLiteral("Zakończono"), "DATA_DO");
    Osoba(tsZabieg, f, QStringLiteral("Operator"), QStringLiteral("OSOBA"), false);
    const struct {
        const char* caption;
        const char* pole;
    } zespol[] = {{"Asysta 1", "ZO_ASYSTA1"},
                  {"Asysta 2", "ZO_ASYSTA2"},
                  {"Instrumentariuszka 1", "ZO_RIRIRIVOZEDU"},
                  {"Instrumentariuszka 2", "ZO_RIRIRIVOZEDU1"},
                  {"Pielęgniarka anestezjologiczna", "ZO_RIRIRIVOZEDUA"},
                  {"Anestezjolog", "ZO_ANESTEZJOLOG"}};
    for (const auto& z : zespol)
        Osoba(tsZabieg, f, QString::fromUtf8(z.caption), QString::fromLatin1(z.pole), true);
    czas(QStringLiteral("Znieczulenie od"), "ZO_ZNIECZ_OD");
    czas(QStringLiteral("Znieczulenie do"), "ZO_ZNIECZ_DO");
    auto* rodzaj = new TKvnDBComboBox(tsZabieg);
    rodzaj->SetDataSource(srcHistoria);
    rodzaj->SetDataField(QStringLiteral("ZO_ZNIECZ_RODZ"));
    rodzaj->SetDictionary(QStringLiteral("RodzajeZnieczulen"));
    m_edycje << rodzaj;
    f->addRow(QStringLiteral("Rodzaj znieczulenia"), rodzaj);
    tekst("Opis znieczulenia", "ZO_ZNIECZ_OPIS");
    for (int i = 1; i <= 3; ++i)
        tekst(QStringLiteral("Choroba współistniejąca %1").arg(i), i == 1   ? "ZO_CHOROBAZAS1"
                                                                   : i == 2 ? "ZO_CHOROBAZAS2"
                                                                            : "ZO_CHOROBAZAS3");
    auto* rozpoznanie = new TKvnDBMemo(tsZabieg);
    rozpoznanie->SetDataSource(srcHistoria);
    rozpoznanie->SetDataField(QStringLiteral("ZO_ROZPOZNANIE"));
    m_edycje << rozpoznanie;
    f->addRow(QStringLiteral("Rozpoznanie pooperacyjne"), rozpoznanie);
    cbNadrzedna = new QComboBox(tsZabieg);
    cbNadrzedna->setObjectName(QStringLiteral("cbNadrzedna"));
    connect(cbNadrzedna, &QComboBox::activated, this, [this] {
        RunReported([this] {
            KvnDataSet& h = *dmHistoria()->Historia();
            if (!Edytowany(h))
                h.Edit();
            const int klucz = cbNadrzedna->currentData().toInt();
            if (klucz > 0)
                h.FieldByName(QStringLiteral("NADRZEDNA")).SetAsInteger(klucz);
            else
                h.FieldByName(QStringLiteral("NADRZEDNA")).Clear();
        });
    });
    m_edycje << cbNadrzedna;
    f->addRow(QStringLiteral("Operacja nadrzędna"), cbNadrzedna);
}

TfrmProceduraOddzialu::TOsoba& TfrmProceduraOddzialu::Osoba(QWidget* AParent, QFormLayout* ALayout,
                                                            const QString& ACaption, const QString& APole,
                                                            bool AZCzyszczeniem) {
    TOsoba o{APole};
    auto* h = new QHBoxLayout();
    o.opis = new QLineEdit(AParent);
    o.opis->setObjectName(QStringLiteral("e") + APole);
    o.opis->setReadOnly(true);
    h->addWidget(o.opis, 1);
    o.wybierz = new QToolButton(AParent);
    o.wybierz->setText(QStringLiteral("..."));
    connect(o.wybierz, &QToolButton::clicked, this,
            [this, APole] { RunReported([this, APole] { WybierzOsobe(APole); }); });
    h->addWidget(o.wybierz);
    // The operator has no clear button: an operation always has one.
    if (AZCzyszczeniem) {
        o.wyczysc = new QToolButton(AParent);
        o.wyczysc->setObjectName(QStringLiteral("btnWyczysc") + APole);
        o.wyczysc->setText(QStringLiteral("X"));
        connect(o.wyczysc, &QToolButton::clicked, this, [this, APole] {
            RunReported([this, APole] {
                KvnDataSet& d = *dmHistoria()->Historia();
                if (!Edytowany(d))
                    d.Edit();
                d.FieldByName(APole).Clear();
            });
        });
        h->addWidget(o.wyczysc);
    }
    ALayout->addRow(ACaption, h);
    m_osoby << o;
    return m_osoby.last();
}

void TfrmProceduraOddzialu::Install() {
    if (!Installed()) {
        FobjSzpitala = Kontekst<TKontekstSzpitala>().Szpital;
        UstawHistorie(FobjSzpitala, FobjSzpitala ? FobjSzpitala->dmHistoria() : nullptr,
                      FobjSzpitala != nullptr);
        PodlaczZewnetrzne();
    }
    TfrmHistoriaTemplate::Install();
    const KvnDataSet* h = dmHistoria()->Historia();
    const bool wiersz = MaWiersz(h);
    FTypProcedury = wiersz ? h->FieldByName(QStringLiteral("TYP")).AsString().trimmed() : QString();
    FRodzajProcedury = wiersz ? h->FieldByName(QStringLiteral("RODZAJ")).AsString().trimmed() : QString();
    const bool operacja = FTypProcedury == u"O";
    const int strona = PageControl->indexOf(tsZabieg);
    if (operacja && strona < 0)
        PageControl->insertTab(1, tsZabieg, QStringLiteral("Zabieg operacyjny"));
    else if (!operacja && strona >= 0)
        PageControl->removeTab(strona);
    if (operacja) {
        WypelnijNadrzedne();
        PageControl->setCurrentWidget(tsZabieg);
    } else {
        PageControl->setCurrentWidget(pnlDane);
    }
    // The operation's drugs: a page over the stay's finance object, for operations only.
    if (operacja && FobjSzpitala) {
        const bool bylo = FFarmakoterapiaOperacji != nullptr;
        OpenForm(FFarmakoterapiaOperacji, {.ParamObject = FobjSzpitala->objFinanse(),
                                           .MasterForm = this,
                                           .DockSite = bylo ? nullptr : PageControl,
                                           .ZakladOrg = ZakladOrg(),
                                           .NazwaZakladuOrg = NazwaZakladuOrg()});
        PageControl->setCurrentWidget(tsZabieg);
    } else if (FFarmakoterapiaOperacji) {
        ReleaseForm(FFarmakoterapiaOperacji);
    }
    UstawDoWypisu();
    PokazOsoby();
    KvnTestForm();
}

bool TfrmProceduraOddzialu::DoBiezacegoPobytu() const {
    const KvnDataSet* h = dmHistoria()->Historia();
    return FobjSzpitala && MaWiersz(h) &&
           h->FieldByName(QStringLiteral("POBYT")).AsInteger() == FobjSzpitala->Pobyt();
}

void TfrmProceduraOddzialu::UstawDoWypisu() {
    const bool widoczny = (FRodzajProcedury == u"B" || FRodzajProcedury == u"Z") && DoBiezacegoPobytu();
    cbDoWypisu->setVisible(widoczny);
    if (!widoczny)
        return;
    const int klucz = dmHistoria()->Historia()->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    const bool jest = TdmHistoria::DoWypisu(klucz);
    FDoWypisuUstawianie = true;
    const auto koniec = qScopeGuard([this] { FDoWypisuUstawianie = false; });
    cbDoWypisu->setChecked(jest);
}

void TfrmProceduraOddzialu::ZmianaDoWypisu(bool AZaznaczone) {
    TdmHistoria::UstawDoWypisu(dmHistoria()->Historia()->FieldByName(QStringLiteral("KLUCZ")).AsInteger(),
                               AZaznaczone);
}

void TfrmProceduraOddzialu::WypelnijNadrzedne() {
    cbNadrzedna->clear();
    cbNadrzedna->addItem(QString(), 0);
    const KvnDataSet& h = *dmHistoria()->Historia();
    const QString format =
        (DisplayDateFormat().isEmpty() ? QStringLiteral("yyyy-mm-dd") : DisplayDateFormat()) +
        QStringLiteral(" hh:nn");
    for (const TdmHistoria::TOperacja& o :
         TdmHistoria::OperacjeNadrzedne(h.FieldByName(QStringLiteral("PACJENT")).AsInteger(),
                                        h.FieldByName(QStringLiteral("POBYT")).AsInteger(),
                                        h.FieldByName(QStringLiteral("KLUCZ")).AsInteger()))
        cbNadrzedna->addItem(KvnDateDisplay::Text(format, o.data) + QStringLiteral(" --> ") + o.mkpm + u' ' +
                                 o.nazwa,
                             o.klucz);
    cbNadrzedna->setCurrentIndex(
        std::max(0, cbNadrzedna->findData(h.FieldByName(QStringLiteral("NADRZEDNA")).AsInteger())));
}

void TfrmProceduraOddzialu::WybierzOsobe(const QString& APole) {
    WybierzOsobeWpisu(this, *dmHistoria()->Historia(), FobjSzpitala ? FobjSzpitala->Zaklad() : 0, APole);
}

void TfrmProceduraOddzialu::PokazOsoby() {
    const KvnDataSet* h = dmHistoria() ? dmHistoria()->Historia() : nullptr;
    const bool wiersz = MaWiersz(h);
    for (TOsoba& o : m_osoby)
        o.opis->setText(TdmOsoby::NazwiskoImie(wiersz ? h->FieldByName(o.pole).AsInteger() : 0));
}

void TfrmProceduraOddzialu::ZapiszHistorie() {
    if (FobjSzpitala)
        FobjSzpitala->ZapiszProcedureOddzialu();
    else
        TfrmHistoriaTemplate::ZapiszHistorie();
}

// --- The extension package's fields -------------------------------------------------------------

int TfrmProceduraOddzialu::ZapisPolaZewnetrzny(const QString& ANazwa, const QVariantList& AArgs) {
    if (ANazwa.compare(QStringLiteral("POLEDANYCH"), Qt::CaseInsensitive) == 0)
        TRejestracjaZewnetrzna::ZapiszPole(*dmHistoria()->Historia(), ProceduraMemoDataSet(), AArgs);
    return 0;
}

QVariant TfrmProceduraOddzialu::OdczytPolaZewnetrzny(const QString& ANazwa, const QVariantList& AArgs) {
    if (ANazwa.compare(QStringLiteral("ZAKLAD"), Qt::CaseInsensitive) == 0)
        return FobjSzpitala ? QVariant(FobjSzpitala->Zaklad()) : QVariant();
    if (ANazwa.compare(QStringLiteral("POLEDANYCH"), Qt::CaseInsensitive) == 0)
        return TRejestracjaZewnetrzna::OdczytajPole(*dmHistoria()->Historia(), ProceduraMemoDataSet(), AArgs);
    return {};
}

void TfrmProceduraOddzialu::PodlaczZewnetrzne() {
    const KvnDataSet* h = dmHistoria()->Historia();
    const QString zestaw = MaWiersz(h) ? h->FieldByName(QStringLiteral("ZESTAW")).AsString() : QString();
    m_zewnetrzne.Podlacz(
        zestaw, this, FobjSzpitala,
        [this](const QString& name, const QVariantList& args) {
            ZapisPolaZewnetrzny(name, args);
            return false;
        },
        [this](const QString& name, const QVariantList& args) { return OdczytPolaZewnetrzny(name, args); });
}

void TfrmProceduraOddzialu::OdlaczZewnetrzne() {
    m_zewnetrzne.Odlacz();
}

void TfrmProceduraOddzialu::PrzedZapisemZewnetrzne(const QString& AZdarzenie) {
    m_zewnetrzne.Zdarzenie(AZdarzenie);
}

// --- Printing and signature ------------------------------------------------------------------------

void TfrmProceduraOddzialu::Drukuj() {
    DrukujWpis(FprnSzpitalnaHistoriaChoroby, this, FobjSzpitala, dmHistoria()->Historia(),
               QStringLiteral("PRC"));
}

void TfrmProceduraOddzialu::Podpis() {
    KvnDataSet* h = dmHistoria()->Historia();
    if (!FobjSzpitala || !MaWiersz(h))
        return;
    const int klucz = h->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto kursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        FobjSzpitala->UtworzXMLProceduryOddzialu(FXMLDokument, klucz, MemoEditProcedura());
    }
    const TKvnProgram* program = TKvnProgram::Current();
    const bool lekarz = program && (program->UserGroup.trimmed() == u"L" ||
                                    program->UserId.compare(u"SYSDBA", Qt::CaseInsensitive) == 0);
    const bool wolno = lekarz && !FobjSzpitala->WizytaAnulowana && FobjSzpitala->State() == u"ODDZIAL";
    QPointer<TdlgPodpisHistoriiChoroby> dialog;
    if (!ExecuteDialog(dialog,
                       {QStringLiteral("S"), QStringLiteral("P"), QStringLiteral("P"), klucz,
                        program ? program->UserName : QString(), wolno},
                       FobjSzpitala, true, this))
        return;
    // The entry's signature state is calculated: an edit cancelled under the signing flag reads it
    // again without counting as a change of the signed data.
    TdmHistoria& historia = *dmHistoria();
    historia.WCzasiePodpisu = true;
    const auto koniec = qScopeGuard([&historia] { historia.WCzasiePodpisu = false; });
    h->Edit();
    h->Cancel();
}

// --- States ------------------------------------------------------------------------------------------

void TfrmProceduraOddzialu::KvnTestForm() {
    TfrmHistoriaTemplate::KvnTestForm();
    if (!Installed() || !dmHistoria())
        return;
    SetSystemState(QStringLiteral("WIZYTADOSTEPNA"), true);
    const KvnDataSet* h = dmHistoria()->Historia();
    const bool wiersz = MaWiersz(h);
    bool anulowana = wiersz && h->FieldByName(QStringLiteral("ANULOWANO")).AsString().trimmed() == u"T";
    bool biezaca = false;
    bool archiwum = false;
    if (FobjSzpitala) {
        const KvnDataSet* pobyty = FobjSzpitala->dmPobyty()->Pobyty();
        const KvnDataSet* ruch = FobjSzpitala->dmRuchSzpitalny()->RuchOddzialowy();
        anulowana =
            anulowana ||
            (MaWiersz(pobyty) &&
             pobyty->FieldByName(QStringLiteral("ANULOWANO")).AsString().trimmed() == u"T") ||
            (MaWiersz(ruch) && ruch->FieldByName(QStringLiteral("ANULOWANO")).AsString().trimmed() == u"T");
        biezaca = wiersz && h->FieldByName(QStringLiteral("POBYT")).AsInteger() == FobjSzpitala->Pobyt() &&
                  h->FieldByName(QStringLiteral("ZAKLAD")).AsInteger() == FobjSzpitala->Zaklad() &&
                  h->FieldByName(QStringLiteral("WIZYTA")).AsInteger() == FobjSzpitala->Wizyta();
        archiwum = !FobjSzpitala->FCanEditOddzial;
    }
    SetFormState(QStringLiteral("ANULOWANA"), anulowana);
    SetFormState(QStringLiteral("BIEZACA"), biezaca);
    SetFormState(QStringLiteral("ARCHIWUM"), archiwum);
    const bool edycja = h && Edytowany(*h);
    const bool canEdit = wiersz && !archiwum && biezaca && !anulowana && GetUserState(QStringLiteral("EDIT"));
    SetFormState(QStringLiteral("CANEDIT"), canEdit);
    SetFormState(QStringLiteral("ZALACZNIKI"),
                 (wiersz && h->FieldByName(QStringLiteral("GRAFIKA")).AsInteger() > 0) || canEdit);
    // The controls read the states: the actions follow them only after this test.
    for (QWidget* w : m_edycje) {
        if (auto* c = dynamic_cast<TKvnControl*>(w))
            c->SetReadOnly(!canEdit);
        else
            w->setEnabled(canEdit);
    }
    if (MemoEditProcedura()->ReadOnly() == canEdit)
        MemoEditProcedura()->SetReadOnly(!canEdit);
    for (TOsoba& o : m_osoby) {
        o.wybierz->setVisible(canEdit);
        if (o.wyczysc)
            o.wyczysc->setVisible(canEdit && wiersz && h->FieldByName(o.pole).AsInteger() > 0);
    }
    cbDoWypisu->setEnabled(wiersz && !archiwum && DoBiezacegoPobytu() && !anulowana &&
                           GetUserState(QStringLiteral("EDIT")) && !edycja);
    if (FFarmakoterapiaOperacji) {
        FFarmakoterapiaOperacji->FCanEdit = canEdit;
        FFarmakoterapiaOperacji->ActionList()->UpdateFormState(true, true);
    }
}
