#include "hospital/ward/fNaWrotniu.h"
#include "hospital/ward/PolaOddzialu.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFuncPolish.h"
#include "hospital/movement/dRuchSzpitalny.h"
#include "hospital/stay/ObiektSzpitala.h"
#include "hospital/stay/oSzpitala.h"
#include "orders/catalogue/tSeekICD10.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "platform/os/KvnClock.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/records/dmHistoria.h"
#include "registers/records/dmPobyty.h"
#include "registers/units/dmZaklady.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/dbcontrols/KvnDBMemo.h"
#include "ui/forms/KvnRegisterActions.h"
#include "ui/memo/KvnMemoEditObject.h"
#include "ui/memo/MemoEditUnit.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

TfrmNaWrotniu::TfrmNaWrotniu(QWidget* parent)
    : TkvnEditForm(parent), m_dmHistoria(std::make_unique<TdmHistoria>()),
      m_dmZaklady(std::make_unique<TdmZaklady>()) {
    setWindowTitle(QStringLiteral("Izba przyjęć"));
    m_dmHistoria->Historia()->KvnDataSetCustomState().WriteAsBoolean(QStringLiteral("STAN"),
                                                                     QStringLiteral("BADANIE"), true);
    srcPobyty = new KvnDataSource(this);
    srcPobytyMemo = new KvnDataSource(this);
    srcBadanie = new KvnDataSource(this);
    srcBadanie->SetDataSet(m_dmHistoria->Historia());
    BudujStrony();
    BudujAkcje();
    BudujRozpoznania();
}

TfrmNaWrotniu::~TfrmNaWrotniu() {
    ReleaseForm(FtrSeekICD10);
}

void TfrmNaWrotniu::BudujStrony() {
    auto* mainLayout = static_cast<QHBoxLayout*>(MainPanel->layout());
    PageControl = new QTabWidget(MainPanel);
    mainLayout->insertWidget(0, PageControl, 1);
    tsDanePrzyjeciowe = new QWidget(PageControl);
    PageControl->addTab(tsDanePrzyjeciowe, QStringLiteral("Dane przyjęciowe i rozpoznanie"));
    tsInformacjeDodatkowe = new QWidget(PageControl);
    PageControl->addTab(tsInformacjeDodatkowe, QStringLiteral("Informacje dodatkowe"));
    const auto pole = [this](QWidget* page, QFormLayout* layout, const QString& caption,
                             KvnDataSource* source, const QString& field, const QString& dictionary,
                             bool edytowalne) {
        TKvnControl* control = nullptr;
        QWidget* widget = nullptr;
        if (!dictionary.isEmpty()) {
            auto* combo = new TKvnDBComboBox(page);
            combo->SetDataSource(source);
            combo->SetDataField(field);
            combo->SetDictionary(dictionary);
            control = combo;
            widget = combo;
        } else {
            auto* edit = new TKvnDBEdit(page);
            edit->SetDataSource(source);
            edit->SetDataField(field);
            control = edit;
            widget = edit;
        }
        widget->setObjectName(QStringLiteral("e") + field);
        control->SetReadOnly(true);
        if (edytowalne)
            m_edycje << control;
        layout->addRow(caption, widget);
    };
    const auto notatka = [this](QWidget* page, QFormLayout* layout, const QString& caption,
                                KvnDataSource* source, const QString& field) {
        auto* memo = new TKvnDBMemo(page);
        memo->setObjectName(QStringLiteral("m") + field);
        memo->SetDataSource(source);
        memo->SetDataField(field);
        memo->SetReadOnly(true);
        m_edycje << memo;
        layout->addRow(caption, memo);
    };
    auto* d = new QFormLayout(tsDanePrzyjeciowe);
    pole(tsDanePrzyjeciowe, d, QStringLiteral("Przyjęcie"), srcPobyty, QStringLiteral("ZGL_DATA"), {}, false);
    pole(tsDanePrzyjeciowe, d, QStringLiteral("Przez"), srcPobyty, QStringLiteral("OSOBYNAZWIMIE"), {},
         false);
    pole(tsDanePrzyjeciowe, d, QString(), srcPobyty, QStringLiteral("OSOBYSYMBOL"), {}, false);
    pole(tsDanePrzyjeciowe, d, QStringLiteral("Z art. 62"), srcPobyty, QStringLiteral("PRZYJECIE_62"),
         QStringLiteral("TakNie"), false);
    pole(tsDanePrzyjeciowe, d, QStringLiteral("Tryb"), srcPobyty, QStringLiteral("ZGL_TRYB"),
         QStringLiteral("TrybZgloszenia2002"), true);
    pole(tsDanePrzyjeciowe, d, QString(), srcPobyty, QStringLiteral("OpisAnulowania"), {}, false);
    pole(tsDanePrzyjeciowe, d, QStringLiteral("Ze skierowania"), srcPobyty, QStringLiteral("CHOROBASKR"), {},
         true);
    notatka(tsDanePrzyjeciowe, d, QString(), srcPobytyMemo, QStringLiteral("RozpSkierowania"));
    pole(tsDanePrzyjeciowe, d, QStringLiteral("Ch. zasadnicza"), srcPobyty, QStringLiteral("CHOROBAZAS1"), {},
         true);
    pole(tsDanePrzyjeciowe, d, QStringLiteral("Kody V - Y"), srcPobyty, QStringLiteral("CHOROBAZAS2"), {},
         true);
    pole(tsDanePrzyjeciowe, d, QStringLiteral("Kod dodatkowy"), srcPobyty, QStringLiteral("CHOROBAZAS3"), {},
         true);
    pole(tsDanePrzyjeciowe, d, QStringLiteral("Ch. współistniejące"), srcPobyty,
         QStringLiteral("CHOROBAWSP1"), {}, true);
    pole(tsDanePrzyjeciowe, d, QString(), srcPobyty, QStringLiteral("CHOROBAWSP2"), {}, true);
    pole(tsDanePrzyjeciowe, d, QString(), srcPobyty, QStringLiteral("CHOROBAWSP3"), {}, true);
    pole(tsDanePrzyjeciowe, d, QStringLiteral("ch.rzadka ORPHANET"), srcPobyty, QStringLiteral("ORPHANET"),
         {}, true);
    notatka(tsDanePrzyjeciowe, d, QStringLiteral("Rozpoznanie opisowo"), srcPobytyMemo,
            QStringLiteral("RozpPrzyjecia"));
    auto* icf = new QWidget(tsDanePrzyjeciowe);
    auto* icfUklad = new QHBoxLayout(icf);
    icfUklad->setContentsMargins(0, 0, 0, 0);
    auto* icfRozp = new TKvnDBMemo(icf);
    icfRozp->setObjectName(QStringLiteral("mICF_ROZP"));
    icfRozp->SetDataSource(srcPobyty);
    icfRozp->SetDataField(QStringLiteral("ICF_ROZP"));
    icfRozp->setToolTip(QStringLiteral("Każdy kod w oddzielnym wierszu bez pustych wierszy"));
    m_edycje << icfRozp;
    icfUklad->addWidget(icfRozp, 1);
    btnKlasyfikacjaICF = new QToolButton(icf);
    btnKlasyfikacjaICF->setText(QStringLiteral("Klasyfikacja ICF"));
    mnICF = new QMenu(btnKlasyfikacjaICF);
    connect(btnKlasyfikacjaICF, &QToolButton::clicked, this,
            [this] { RunReported([this] { KlasyfikacjaICF(); }); });
    icfUklad->addWidget(btnKlasyfikacjaICF);
    d->addRow(QStringLiteral("ICF"), icf);
    PageControlBadania = new QTabWidget(tsDanePrzyjeciowe);
    PageControlBadania->setObjectName(QStringLiteral("PageControlBadania"));
    d->addRow(
        new QLabel(QStringLiteral("ROZPOZNANIE WSTĘPNE, WYWIAD, UDZIELONE ŚWIADCZENIA"), tsDanePrzyjeciowe));
    d->addRow(PageControlBadania);
    srcBadanieMemo = new KvnDataSource(this);
    BadanieMemoDataSet = new TKvnMemoRecordDataSet(this);
    BadanieMemoDataSet->setObjectName(QStringLiteral("BadanieMemoDataSet"));
    BadanieMemoDataSet->SetDataSource(srcBadanie);
    BadanieMemoDataSet->SetDataField(QStringLiteral("DANE"));
    MemoEditBadanie = new TKvnMemoEditObject(this);
    MemoEditBadanie->setObjectName(QStringLiteral("MemoEditBadanie"));
    MemoEditBadanie->SetPageControl(PageControlBadania);
    MemoEditBadanie->SetKvnMemoRecordDataSet(BadanieMemoDataSet);
    MemoEditBadanie->SetMemoDataSource(srcBadanieMemo);
    MemoEditBadanie->SetReadOnly(true);
    MemoEditBadanie->OnOdczytZestawu = [this](QObject*) { WczytajZestawStron(*MemoEditBadanie, 0); };

    auto* i = new QFormLayout(tsInformacjeDodatkowe);
    pole(tsInformacjeDodatkowe, i, QStringLiteral("Odleżyny przy przyjęciu"), srcPobyty,
         QStringLiteral("PRZ_ODLEZYNY"), QStringLiteral("TakNie"), true);
    notatka(tsInformacjeDodatkowe, i, QStringLiteral("Uwagi"), srcPobyty, QStringLiteral("UWAGI"));
}

void TfrmNaWrotniu::BudujAkcje() {
    m_komendy = std::make_unique<TKvnRegisterActions>(
        *this,
        TKvnRegisterActions::Operations{
            .Save =
                [this] {
                    if (!FdmPobyty)
                        return;
                    if (Edytowany(*FdmPobyty->Pobyty()) || Edytowany(*FdmPobyty->PobytyMemo()))
                        FdmPobyty->PobytyZapisz();
                    if (Edytowany(*m_dmHistoria->Historia()) || Edytowany(*m_dmHistoria->HistoriaMemo()))
                        m_dmHistoria->HistoriaZapisz();
                },
            .Cancel =
                [this] {
                    if (FdmPobyty)
                        FdmPobyty->PobytyAnuluj();
                    m_dmHistoria->HistoriaAnuluj();
                },
            .CancelEndsModal = [] { return false; },
        },
        TKvnRegisterActions::Options{
            .Commands = {{{.Built = false}, {.Built = false}, {}, {}, {.Built = false}, {.Built = false}}},
            .Placed = false});
    actZapisz = m_komendy->Save;
    actAnuluj = m_komendy->Cancel;
    PrzyciskiIPozycjeAkcji(TopCategoryPanelGroup, MainMenu->addMenu(QStringLiteral("Izba przyjęć")),
                           {{actZapisz, "&Zapisz zmiany"}, {actAnuluj, "&Anuluj zmiany"}});
}

void TfrmNaWrotniu::Install() {
    if (!Installed()) {
        FobjSzpitala = Kontekst<TKontekstSzpitala>().Szpital;
        if (!FobjSzpitala)
            throw EKvnError(QStringLiteral("Brak obiektu pobytu szpitalnego"));
        FdmPacjenci = FobjSzpitala->dmPacjenci();
        FdmPobyty = FobjSzpitala->dmPobyty();
        m_dmHistoria->objDaneWizyty = FobjSzpitala;
        // The stay object may go before this window: the examination module must not reach it then.
        connect(FobjSzpitala.data(), &QObject::destroyed, this,
                [this] { m_dmHistoria->objDaneWizyty = nullptr; });
        srcPobyty->SetDataSet(FdmPobyty->Pobyty());
        srcPobytyMemo->SetDataSet(FdmPobyty->PobytyMemo());
        SetUserState(QStringLiteral("SEEK"), true);
        const TKvnOpenDataField* oddzial = FobjSzpitala->FindField(QStringLiteral("OddzialSzpitala"));
        SetUserState(QStringLiteral("EDIT"),
                     HasUserRight(QStringLiteral("ODDZIALY"), QStringLiteral("WROTNIA"),
                                  oddzial ? oddzial->AsInteger() : 0, QStringLiteral("YES"), false, false));
    }
    TkvnEditForm::Install();
    const KvnDataSet& pobyt = *FdmPobyty->Pobyty();
    const int izba = MaWiersz(&pobyt) ? pobyt.FieldByName(QStringLiteral("ZGL_ZAKLAD")).AsInteger() : 0;
    m_dmZaklady->SetKluczZakladu(izba);
    const KvnDataSet* jednostka = m_dmZaklady->Zaklady();
    MemoEditBadanie->SetZestaw(MaWiersz(jednostka)
                                   ? jednostka->FieldByName(QStringLiteral("ZESTAW")).AsString().trimmed()
                                   : QString());
    PageControl->setCurrentWidget(tsDanePrzyjeciowe);
    const int badanie = MaWiersz(&pobyt) ? TdmRuchSzpitalny::BadanieIzbyPrzyjec(FobjSzpitala->Pacjent(),
                                                                                FobjSzpitala->Pobyt(), izba)
                                         : 0;
    if (badanie > 0)
        m_dmHistoria->HistoriaOtworz(badanie);
    else
        m_dmHistoria->HistoriaWyczysc();
    UstawMenuICF();
    KvnTestForm();
}

void TfrmNaWrotniu::UstawMenuICF() {
    mnICF->clear();
    const KvnDataSet* zaklady = m_dmZaklady->Zaklady();
    if (!MaWiersz(zaklady))
        return;
    TKvnParamList dane;
    dane.SetParamText(TranslatePolish(zaklady->FieldByName(QStringLiteral("DANE")).AsString(), false));
    for (const QString& linia : dane.SectionText(QStringLiteral("ICF")).split(u'\n')) {
        if (linia.trimmed().isEmpty())
            continue;
        QAction* a = mnICF->addAction(linia.trimmed());
        connect(a, &QAction::triggered, this,
                [this, a] { RunReported([this, a] { DodajKodICF(a->text()); }); });
    }
}

bool TfrmNaWrotniu::MaSlownikICF() const {
    return !mnICF->isEmpty();
}

void TfrmNaWrotniu::KlasyfikacjaICF() {
    if (!MaSlownikICF()) {
        ShowMsg(QStringLiteral("Brak słownika ICF w opisie jednostki organizacyjnej"));
        return;
    }
    mnICF->popup(btnKlasyfikacjaICF->mapToGlobal(QPoint(0, btnKlasyfikacjaICF->height())));
}

void TfrmNaWrotniu::DodajKodICF(const QString& ACaption) {
    const QString kod = QString(ACaption).remove(u'&').section(u'-', 0, 0).trimmed();
    if (!FdmPobyty)
        return;
    KvnDataSet& pobyt = *FdmPobyty->Pobyty();
    DoEdycji(pobyt);
    KvnField& icf = pobyt.FieldByName(QStringLiteral("ICF_ROZP"));
    const QString obecny = icf.AsString();
    icf.SetAsString(obecny.trimmed().isEmpty() ? kod : obecny + QStringLiteral("\r\n") + kod);
}

void TfrmNaWrotniu::KvnTestForm() {
    TkvnEditForm::KvnTestForm();
    if (!Installed() || !FobjSzpitala)
        return;
    const KvnDataSet& ruch = *FobjSzpitala->dmRuchSzpitalny()->RuchOddzialowy();
    bool biezaca = false;
    if (MaWiersz(&ruch)) {
        if (ruch.FieldByName(QStringLiteral("STAN")).AsString().trimmed() == u"O") {
            biezaca = true;
        } else {
            const int dni = PodmiotVariables(0).ReadAsInteger(QStringLiteral("Firma"),
                                                              QStringLiteral("DniOpoznienia"), 0);
            const QDate wypis = ruch.FieldByName(QStringLiteral("WYP_DATA")).AsDateTime().date();
            const QDate granica = KvnClock::Instance().Now().date().addDays(-1 - dni);
            const TKvnProgram* program = TKvnProgram::Current();
            biezaca = (wypis.isValid() && granica <= wypis) ||
                      (program && program->UserId.toUpper() == u"SYSDBA") ||
                      FobjSzpitala->UprawnieniaArchiwum;
        }
    }
    SetFormState(QStringLiteral("BIEZACAWIZYTA"), biezaca);
    const KvnDataSet& pobyt = *FdmPobyty->Pobyty();
    const bool anulowana =
        MaWiersz(&pobyt) && pobyt.FieldByName(QStringLiteral("ANULOWANO")).AsString().trimmed() == u"T";
    SetFormState(QStringLiteral("ANULOWANA"), anulowana);
    SetFormState(QStringLiteral("EDIT"), Edytowany(pobyt) || Edytowany(*FdmPobyty->PobytyMemo()) ||
                                             Edytowany(*m_dmHistoria->Historia()) ||
                                             Edytowany(*m_dmHistoria->HistoriaMemo()) ||
                                             Edytowany(*BadanieMemoDataSet));
    const bool edytowalne = biezaca && GetUserState(QStringLiteral("EDIT"));
    for (TKvnControl* c : m_edycje)
        c->SetReadOnly(!edytowalne);
    if (MemoEditBadanie->ReadOnly() == edytowalne)
        MemoEditBadanie->SetReadOnly(!edytowalne);
    btnKlasyfikacjaICF->setEnabled(edytowalne && !anulowana);
    for (const TRozpoznanie& r : m_rozpoznania) {
        const KvnField* f = MaWiersz(&pobyt) ? pobyt.FindField(r.pole) : nullptr;
        r.wybierz->setVisible(edytowalne && !anulowana);
        r.wyczysc->setVisible(edytowalne && !anulowana && f && !f->AsString().trimmed().isEmpty());
    }
}

// --- Diagnosis choices -------------------------------------------------------------------------------

void TfrmNaWrotniu::BudujRozpoznania() {
    for (const char* nazwa : {"CHOROBASKR", "CHOROBAZAS1", "CHOROBAZAS2", "CHOROBAZAS3", "CHOROBAWSP1",
                              "CHOROBAWSP2", "CHOROBAWSP3"}) {
        const QString pole = QString::fromLatin1(nazwa);
        auto* edycja = findChild<QWidget*>(QStringLiteral("e") + pole);
        auto* form = edycja ? qobject_cast<QFormLayout*>(edycja->parentWidget()->layout()) : nullptr;
        if (!form)
            continue;
        auto* wiersz = new QWidget(edycja->parentWidget());
        auto* uklad = new QHBoxLayout(wiersz);
        uklad->setContentsMargins(0, 0, 0, 0);
        delete form->replaceWidget(edycja, wiersz);
        TRozpoznanie r{pole, new QToolButton(wiersz), new QToolButton(wiersz)};
        r.wybierz->setObjectName(QStringLiteral("btnWybierz") + pole);
        r.wybierz->setText(QStringLiteral("..."));
        r.wyczysc->setObjectName(QStringLiteral("btnWyczysc") + pole);
        r.wyczysc->setText(QStringLiteral("X"));
        uklad->addWidget(r.wybierz);
        uklad->addWidget(edycja, 1);
        uklad->addWidget(r.wyczysc);
        connect(r.wybierz, &QToolButton::clicked, this,
                [this, pole] { RunReported([&] { WybierzRozpoznanie(pole); }); });
        connect(r.wyczysc, &QToolButton::clicked, this,
                [this, pole] { RunReported([&] { WyczyscRozpoznanie(pole); }); });
        m_rozpoznania << r;
    }
}

QToolButton* TfrmNaWrotniu::PrzyciskWyboru(const QString& AField) const {
    for (const TRozpoznanie& r : m_rozpoznania)
        if (r.pole.compare(AField, Qt::CaseInsensitive) == 0)
            return r.wybierz;
    return nullptr;
}

QToolButton* TfrmNaWrotniu::PrzyciskCzyszczenia(const QString& AField) const {
    for (const TRozpoznanie& r : m_rozpoznania)
        if (r.pole.compare(AField, Qt::CaseInsensitive) == 0)
            return r.wyczysc;
    return nullptr;
}

void TfrmNaWrotniu::WybierzRozpoznanie(const QString& AField) {
    if (!FdmPobyty)
        return;
    KvnDataSet& pobyt = *FdmPobyty->Pobyty();
    if (!MaWiersz(&pobyt))
        return;
    const QString kod = TtrSeekICD10::Wybierz(FtrSeekICD10);
    if (kod.isEmpty())
        return;
    DoEdycji(pobyt);
    pobyt.FieldByName(AField).SetAsString(kod);
}

void TfrmNaWrotniu::WyczyscRozpoznanie(const QString& AField) {
    if (!FdmPobyty)
        return;
    KvnDataSet& pobyt = *FdmPobyty->Pobyty();
    if (!MaWiersz(&pobyt))
        return;
    DoEdycji(pobyt);
    pobyt.FieldByName(AField).Clear();
}
