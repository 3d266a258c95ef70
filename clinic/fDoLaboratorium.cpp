#include "clinic/fDoLaboratorium.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "orders/data/dZlecenia.h"
#include "orders/laboratory/dLaboratorium.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "platform/os/KvnClock.h"
#include "registers/firms/sFirmy.h"
#include "registers/units/dmZaklady.h"
#include "registers/visit/oDaneWizyty.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/actions/KvnNowaAkcja.h"
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/dialogs/KvnListDialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

TKvnDBEdit* Edycja(QWidget* parent, KvnDataSource* source, const QString& field,
                   bool tylkoDoOdczytu = false) {
    auto* e = new TKvnDBEdit(parent);
    e->setObjectName(field);
    e->SetDataSource(source);
    e->SetDataField(field);
    e->SetReadOnly(tylkoDoOdczytu);
    return e;
}

TKvnDBComboBox* Lista(QWidget* parent, KvnDataSource* source, const QString& field) {
    auto* c = new TKvnDBComboBox(parent);
    c->setObjectName(field);
    c->SetDataSource(source);
    c->SetDataField(field);
    return c;
}

// The lines of a memo section of the unit's settings, without blank ones.
QStringList Linie(const TKvnParamList& ustawienia, const QString& sekcja) {
    QStringList linie;
    for (const QString& linia : ustawienia.ReadAsMemo(sekcja).split(u'\n'))
        if (const QString t = linia.trimmed(); !t.isEmpty())
            linie << t;
    return linie;
}

// The components of a laboratory are walked whole, whatever filter the module keeps on them.
class BezFiltra {
public:
    explicit BezFiltra(TKvnClientDataSet& d) : m_d(d), m_filtr(d.Filtered()) { m_d.SetFiltered(false); }
    ~BezFiltra() { m_d.SetFiltered(m_filtr); }
    BezFiltra(const BezFiltra&) = delete;
    BezFiltra& operator=(const BezFiltra&) = delete;

private:
    TKvnClientDataSet& m_d;
    bool m_filtr;
};

} // namespace

TfrmDoLaboratorium::TfrmDoLaboratorium(QWidget* parent) : TfrmZleceniaTemplate(parent) {
    setWindowTitle(QStringLiteral("Zlecenie do laboratorium"));
    ActionList()->Params.SetParamText(
        QStringLiteral("[USERRIGHTS]\nZAKLADKA=GABINETY\nPRAWO=WIZYTY\nRODZAJ=F\nTYPDOTYCZY=P\n"));
    BudujStrone();
    BudujAkcjeLaboratorium();
}

TfrmDoLaboratorium::~TfrmDoLaboratorium() = default;

void TfrmDoLaboratorium::BudujStrone() {
    auto* form = static_cast<QFormLayout*>(OpisPanel->layout());
    auto* pilnosc = new QWidget(OpisPanel);
    auto* p = new QHBoxLayout(pilnosc);
    p->setContentsMargins(0, 0, 0, 0);
    ePilnosc = Lista(pilnosc, srcZlecenia, QStringLiteral("PILNOSC"));
    ePilnosc->SetDictionary(QStringLiteral("PilnoscZlecenia"));
    eRodzaj = Lista(pilnosc, srcZlecenia, QStringLiteral("RODZAJ"));
    eRodzaj->SetLocalDictionary({QStringLiteral("J=Jednorazowe"), QStringLiteral("S=Stałe")});
    p->addWidget(ePilnosc);
    p->addWidget(eRodzaj);
    form->addRow(QStringLiteral("Pilność / rodzaj"), pilnosc);
    lNaKiedy = new QLabel(QStringLiteral("na kiedy"), OpisPanel);
    form->addRow(lNaKiedy, Edycja(OpisPanel, srcZlecenia, QStringLiteral("NA_KIEDY")));
    ePlatnik = Lista(OpisPanel, srcZlecenia, QStringLiteral("DOK_UBEZP_TYP_INSTYTUCJI"));
    ePlatnik->SetDictionary(QStringLiteral("DokUbezp_TypPlatnika"));
    form->addRow(QStringLiteral("Płatnik"), ePlatnik);
    pInstytucja = new QWidget(OpisPanel);
    auto* instytucja = new QHBoxLayout(pInstytucja);
    instytucja->setContentsMargins(0, 0, 0, 0);
    instytucja->addWidget(Edycja(pInstytucja, srcZlecenia, QStringLiteral("SKR_FIRMA_OPIS"), true), 1);
    PrzyciskiWyboru(
        instytucja, btnInstytucja, btnInstytucjaCzysc, [this] { WybierzInstytucje(); },
        [this] {
            DoEdycjiZlecenia();
            dmZlecenia()->Zlecenia()->FieldByName(QStringLiteral("SKR_FIRMA")).Clear();
        });
    form->addRow(QStringLiteral("Instytucja"), pInstytucja);
    eEksport = Lista(OpisPanel, srcZlecenia, QStringLiteral("EKSPORT"));
    form->addRow(QStringLiteral("Eksport"), eEksport);
    pProbka = new QWidget(OpisPanel);
    auto* probka = new QFormLayout(pProbka);
    probka->setContentsMargins(0, 0, 0, 0);
    probka->addRow(QStringLiteral("Materiał pobrany"),
                   Edycja(pProbka, srcZlecenia, QStringLiteral("MAT_LAB_POBRANO")));
    probka->addRow(QStringLiteral("Nr zlecenia"),
                   Edycja(pProbka, srcZlecenia, QStringLiteral("KLUCZ"), true));
    probka->addRow(QStringLiteral("Kod kreskowy"),
                   Edycja(pProbka, srcZlecenia, QStringLiteral("KODKRESKOWY")));
    form->addRow(pProbka);

    auto* opis = static_cast<QVBoxLayout*>(tsOpisZlecenia->layout());
    auto* wykaz = new QLabel(QStringLiteral("&Wykaz badań"), tsOpisZlecenia);
    eSzukaj = new QLineEdit(tsOpisZlecenia);
    eSzukaj->setObjectName(QStringLiteral("eSzukaj"));
    lbBadania = new QListWidget(tsOpisZlecenia);
    lbBadania->setObjectName(QStringLiteral("lbBadania"));
    wykaz->setBuddy(eSzukaj);
    mWybrano = new QPlainTextEdit(tsOpisZlecenia);
    mWybrano->setReadOnly(true);
    mWybrano->setMaximumHeight(80);
    // The stretch of the template goes: the list takes the page's height.
    if (QLayoutItem* rozciagniecie = opis->takeAt(opis->count() - 1))
        delete rozciagniecie;
    opis->addWidget(wykaz);
    opis->addWidget(eSzukaj);
    opis->addWidget(lbBadania, 1);
    opis->addWidget(new QLabel(QStringLiteral("  Wybrano"), tsOpisZlecenia));
    opis->addWidget(mWybrano);

    // The template's addressee is here the person who took the sample.
    lDo_kogo->setText(QStringLiteral("przez"));
    Do_kogo->SetDataField(QStringLiteral("Mat_lab_pobral_opis"));
    disconnect(btnDo_kogo, &QToolButton::clicked, this, nullptr);
    disconnect(btnDo_kogoCzysc, &QToolButton::clicked, this, nullptr);
    connect(btnDo_kogo, &QToolButton::clicked, this,
            [this] { RunReported([this] { WybierzPobierajacego(); }); });
    connect(btnDo_kogoCzysc, &QToolButton::clicked, this, [this] {
        RunReported([this] {
            DoEdycjiZlecenia();
            KvnDataSet& z = *dmZlecenia()->Zlecenia();
            z.FieldByName(QStringLiteral("MAT_LAB_POBRAL")).Clear();
            z.FieldByName(QStringLiteral("MAT_LAB_POBRANO")).Clear();
        });
    });
    connect(eSzukaj, &QLineEdit::textEdited, this, [this](const QString& t) { Szukaj(t); });
    connect(eSzukaj, &QLineEdit::returnPressed, lbBadania, [this] { lbBadania->setFocus(); });
    connect(lbBadania, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (!m_wczytywanie)
            RunReported([this, item] { Zaznacz(item); });
    });
    connect(lbBadania, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (m_wczytywanie || !item || !dmLaboratorium())
            return;
        TKvnClientDataSet& s = *dmLaboratorium()->SkladnikiZlecenia();
        if (s.Locate(QStringLiteral("Procedura"), item->data(Qt::UserRole)))
            if (const TKvnProgram* program = TKvnProgram::Current())
                setStatusTip(TKvnParamList(program->PodmiotParams)
                                 .ReadAsString(QStringLiteral("StatusProceduryLaboratorium"),
                                               TekstJesliJest(s, "StatusProc")));
    });
}

void TfrmDoLaboratorium::BudujAkcjeLaboratorium() {
    TKvnActionList* list = ActionList();
    const QString wspolne = QStringLiteral("[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\nISDATA\n");
    const QString zlecenie = QStringLiteral("ZLECENIEZGABINETU\n!ANULOWANAWIZYTA\n!ANULOWANEZLECENIE\n");
    actUsun->SetActionStates(wspolne + QStringLiteral("!EDIT\nZLECENIEDOREALIZACJI\n") + zlecenie +
                             QStringLiteral("!SAPOCHODNE\nCANEDIT\n[USER]\nEDIT\n"));
    actCanEdit->SetActionStates(wspolne + QStringLiteral("ZLECENIEDOREALIZACJI\n") + zlecenie +
                                QStringLiteral("!SAPOCHODNE\nCANEDIT\n[USER]\nEDIT\n"));
    for (QWidget* w : OpisPanel->findChildren<QWidget*>())
        if (auto* c = dynamic_cast<TKvnControl*>(w);
            c && !c->ReadOnly() && w != Data && w != zlc_zaklad && w != zlc_osoba)
            actCanEdit->RegisterControl(w);

    const QString domyslne = wspolne + QStringLiteral("ZLECENIEDOREALIZACJI\n") + zlecenie +
                             QStringLiteral("CANEDIT\n[USER]\nEDIT\n");
    actDomyslne = new TKvnAction(list, QStringLiteral("Domyślne"));
    actDomyslne->SetActionStates(domyslne);
    actDomyslne->OnExecute = [this](QObject*) { actDomyslneExecute(); };
    actWyczysc = new TKvnAction(list, QStringLiteral("Wyczyść"));
    actWyczysc->SetActionStates(domyslne);
    actWyczysc->OnExecute = [this](QObject*) { actWyczyscExecute(); };

    const auto transakcja = [list](const QString& caption, const QString& states) {
        return NowaAkcja<TKvnDBAction>(list, caption, states);
    };
    const QString wykonanie = wspolne + QStringLiteral("!EDIT\n!ZLECENIEWYKONANE\n") + zlecenie;
    // Editing an order with derived ones is barred, so closing asks for every other condition of
    // editing but their absence: otherwise a standing order could never be closed.
    actZamknij =
        transakcja(QStringLiteral("Zamknij"),
                   wykonanie + QStringLiteral("SAPOCHODNE\nSTALE\nCANEDITZPOCHODNYMI\n[USER]\nEDIT\n"));
    actZamknij->BeforeTransaction = [](QObject*) {
        if (!KvnInteraction::Current().AskQuestion(QStringLiteral("Czy zamknąć zlecenie stałe ?")))
            throw EKvnAbort();
    };
    actZamknij->InsideTransaction = [this](QObject*) { ZamknijZlecenie(false); };
    actWykonane = transakcja(QStringLiteral("Zaznacz jako wykonane"),
                             wykonanie + QStringLiteral("!SAPOCHODNE\nCANEDIT\n[USER]\nEDIT\n"));
    actWykonane->BeforeTransaction = [](QObject*) {
        const QString przerwa = QStringLiteral("\n\r");
        if (!KvnInteraction::Current().AskQuestion(
                QStringLiteral("Czy zaznaczyć zlecenie jako wykonane ?") + przerwa + przerwa +
                QStringLiteral("Zlecenia nie będzie mozna już poprawić") + przerwa +
                QStringLiteral("i nie zostanie pobrane w laboratorium") + przerwa +
                QStringLiteral("Będzie je mozna tylko wydrukować")))
            throw EKvnAbort();
    };
    actWykonane->InsideTransaction = [this](QObject*) { ZamknijZlecenie(true); };

    // The choice travels in DANE: whatever was ticked is written there before the save.
    actZapisz->BeforeTransaction = [this](QObject*) {
        KvnDataSet& z = *dmZlecenia()->Zlecenia();
        if (Edytowany(z))
            z.FieldByName(QStringLiteral("DANE")).SetAsString(FZleceniaDane.ParamText());
    };
    const TKvnAction::Event anuluj = actAnuluj->OnExecute;
    actAnuluj->OnExecute = [this, anuluj](QObject* sender) {
        const TKvnProgram* program = TKvnProgram::Current();
        if (program && program->UserPotwAnuluj &&
            !KvnInteraction::Current().AskQuestion(QStringLiteral("Czy anulować zmiany danych ?")))
            return;
        anuluj(sender);
        if (ModalResult() == mrNone && MaWiersz(dmZlecenia()->Zlecenia()))
            WczytajBadania();
    };

    DodajPrzycisk(actDomyslne);
    DodajPrzycisk(actWyczysc);
    DodajPrzycisk(actWykonane);
    DodajPrzycisk(actZamknij, QStringLiteral("Zamknij zlecenie stałe"));
}

TdmLaboratorium* TfrmDoLaboratorium::dmLaboratorium() const {
    if (FobjDaneWizyty && FobjDaneWizyty->dmLaboratorium())
        return FobjDaneWizyty->dmLaboratorium();
    return m_wlasneLaboratorium.get();
}

// Whether the ward ordered the current order. The rights are set before the window takes the
// visit's orders module, so the order is read from the visit's own until then.
bool TfrmDoLaboratorium::ZlecaOddzial(const TobjDaneWizyty& AWizyta) const {
    const TdmZlecenia* zlecenia = dmZlecenia() ? dmZlecenia() : AWizyta.dmZlecenia();
    const KvnDataSet* z = zlecenia ? zlecenia->Zlecenia() : nullptr;
    return MaWiersz(z) &&
           TdmZaklady::PoleZakladu(LiczbaJesliJest(*z, "ZLC_ZAKLAD"), QStringLiteral("GRUPA")).trimmed() ==
               u"O";
}

TArgumentyZleceniaLaboratorium TArgumentyZleceniaLaboratorium::ZArgumentow(const TKvnArgs& AArgs) {
    return {AArgs.ArgsAsInteger(0), AArgs.ArgsAsBoolean(1), AArgs.ArgsAsBoolean(2), AArgs.ArgsAsBoolean(3)};
}

void TfrmDoLaboratorium::SetUserRights(const QString& AZakladka, const QString& APrawo,
                                       const QString& ARodzaj, const QString& ATypDotyczy, int ADotyczy,
                                       const QString& APrefix, const QString& ADomyslne) {
    TKvnParamList& params = ActionList()->Params;
    const QString sekcja = QStringLiteral("USERRIGHTS");
    const auto ustaw = [&params, &sekcja](const char* zakladka, const char* typ) {
        params.WriteAsString(sekcja, QStringLiteral("ZAKLADKA"), QString::fromLatin1(zakladka));
        params.WriteAsString(sekcja, QStringLiteral("TYPDOTYCZY"), QString::fromLatin1(typ));
    };
    const bool instytucja = TArgumentyZleceniaLaboratorium::ZArgumentow(*this).Instytucja;
    if (TobjDaneWizyty* obj = WizytaZlecenia()) {
        const QString stan = obj->State().trimmed().toUpper();
        if (stan == u"WROTNIA")
            ustaw("WROTNII", "I");
        else if (stan == u"ODDZIAL")
            ustaw("ODDZIALY", "O");
        else if (ZlecaOddzial(*obj))
            ustaw("ODDZIALY", "O");
        if (instytucja || obj->TypInstalacji().trimmed() == u"R")
            ustaw("REJESTRACJA", "R");
    } else if (instytucja) {
        ustaw("REJESTRACJA", "R");
    }
    TfrmZleceniaTemplate::SetUserRights(AZakladka, APrawo, ARodzaj, ATypDotyczy, ADotyczy, APrefix,
                                        ADomyslne);
}

void TfrmDoLaboratorium::Install() {
    const auto argumenty = TArgumentyZleceniaLaboratorium::ZArgumentow(*this);
    if (!Installed()) {
        FobjDaneWizyty = WizytaZlecenia();
        if (FobjDaneWizyty) {
            UstawZlecenia(FobjDaneWizyty->dmZlecenia(), true);
        } else {
            UstawWlasneZlecenia(std::make_unique<TdmZlecenia>());
            m_wlasneLaboratorium = std::make_unique<TdmLaboratorium>();
        }
        FWskaznikBlokady = argumenty.Blokada;
        pInstytucja->setVisible(argumenty.Instytucja);
        if (FobjDaneWizyty)
            eEksport->SetLocalDictionary(
                dmLaboratorium()->SlownikSchematowImportu().split(u'\n', Qt::SkipEmptyParts));
        else
            eEksport->hide();
    }
    TfrmZleceniaTemplate::Install();
    lNa_kiedy->hide();
    Na_kiedy->hide();
    for (QWidget* w : {static_cast<QWidget*>(lDo_kogo), pDo_kogo, pProbka})
        w->setVisible(argumenty.Probka);
    KvnDataSet& z = *dmZlecenia()->Zlecenia();
    if (z.State() == KvnDataSetState::Insert &&
        TdmZaklady::UstawieniaZakladu(LiczbaJesliJest(z, "ZLC_ZAKLAD"))
            .ReadAsBoolean(QStringLiteral("Domyslne"), QStringLiteral("LabNaCito"), false))
        z.FieldByName(QStringLiteral("PILNOSC")).SetAsString(QStringLiteral("C"));
    if (z.State() == KvnDataSetState::Insert && TekstJesliJest(z, "DOK_UBEZP_TYP_INSTYTUCJI").isEmpty())
        z.FieldByName(QStringLiteral("DOK_UBEZP_TYP_INSTYTUCJI")).SetAsString(QStringLiteral("N"));
    WczytajBadania();
}

void TfrmDoLaboratorium::WczytajBadania() {
    m_wczytywanie = true;
    const auto koniec = qScopeGuard([this] { m_wczytywanie = false; });
    TKvnClientDataSet& z = *dmZlecenia()->Zlecenia();
    QStringList dozwolone;
    for (const QString& linia : Linie(TdmZaklady::UstawieniaZakladu(LiczbaJesliJest(z, "ZLC_ZAKLAD")),
                                      QStringLiteral("BadaniaLaboratorium")))
        dozwolone << linia.section(u'=', 0, 0).trimmed();
    FZleceniaDane.SetParamText(TekstJesliJest(z, "DANE"));
    TdmLaboratorium& lab = *dmLaboratorium();
    lab.OdczytZleceniaLab(TArgumentyZleceniaLaboratorium::ZArgumentow(*this).Laboratorium,
                          FZleceniaDane.ParamText());
    lbBadania->clear();
    TKvnClientDataSet& s = *lab.SkladnikiZlecenia();
    {
        const BezFiltra wszystkie(s);
        QString poprzedni;
        bool pierwszy = true;
        for (s.First(); !s.Eof(); s.Next()) {
            const QString ident = TekstJesliJest(s, "IdentProc");
            if (!pierwszy && ident == poprzedni)
                continue;
            pierwszy = false;
            poprzedni = ident;
            const int procedura = LiczbaJesliJest(s, "Procedura");
            if (!dozwolone.isEmpty() && !dozwolone.contains(QString::number(procedura)))
                continue;
            auto* item = new QListWidgetItem(TekstJesliJest(s, "NazwaProc"), lbBadania);
            item->setData(Qt::UserRole, procedura);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(s.FieldByName(QStringLiteral("WybranaProc")).AsBoolean() ? Qt::Checked
                                                                                         : Qt::Unchecked);
        }
    }
    OdswiezWybrane();
    FZleceniaState = z.State();
    KvnTestForm();
}

void TfrmDoLaboratorium::DoEdycjiZlecenia() {
    KvnDataSet& z = *dmZlecenia()->Zlecenia();
    if (!Edytowany(z))
        z.Edit();
}

void TfrmDoLaboratorium::Zaznacz(QListWidgetItem* AItem) {
    const bool wybrane = AItem->checkState() == Qt::Checked;
    // A window that may not change the order keeps the list as the order has it.
    if (!GetFormState(QStringLiteral("CANEDIT"))) {
        m_wczytywanie = true;
        AItem->setCheckState(wybrane ? Qt::Unchecked : Qt::Checked);
        m_wczytywanie = false;
        return;
    }
    DoEdycjiZlecenia();
    TKvnClientDataSet& s = *dmLaboratorium()->SkladnikiZlecenia();
    const BezFiltra wszystkie(s);
    if (!s.Locate(QStringLiteral("Procedura"), AItem->data(Qt::UserRole)))
        return;
    const QString ident = TekstJesliJest(s, "IdentProc");
    const QString sekcja = TdmLaboratorium::IdentyfikatorWyboru(ident);
    s.Edit();
    s.FieldByName(QStringLiteral("WybranaProc")).SetAsBoolean(wybrane);
    s.Post();
    FZleceniaDane.WriteAsBoolean(sekcja, QStringLiteral("Cale:") + sekcja, wybrane);
    for (;
         !s.Eof() && TekstJesliJest(s, "IdentProc") == ident && !TekstJesliJest(s, "IdentPojecia").isEmpty();
         s.Next()) {
        s.Edit();
        s.FieldByName(QStringLiteral("WybranePojecie")).SetAsBoolean(wybrane);
        s.Post();
        FZleceniaDane.WriteAsBoolean(
            sekcja, TdmLaboratorium::IdentyfikatorWyboru(TekstJesliJest(s, "IdentPojecia")), wybrane);
    }
    dmZlecenia()->Zlecenia()->FieldByName(QStringLiteral("DANE")).SetAsString(FZleceniaDane.ParamText());
    OdswiezWybrane();
    KvnTestForm();
}

void TfrmDoLaboratorium::OdswiezWybrane() {
    QStringList nazwy;
    for (int i = 0; i < lbBadania->count(); ++i)
        if (lbBadania->item(i)->checkState() == Qt::Checked)
            nazwy << lbBadania->item(i)->text();
    mWybrano->setPlainText(nazwy.join(u'\n'));
}

void TfrmDoLaboratorium::Szukaj(const QString& ATekst) {
    const QStringList slowa = ATekst.trimmed().toUpper().split(u' ', Qt::SkipEmptyParts);
    QListWidgetItem* znaleziony = nullptr;
    for (int i = 0; i < lbBadania->count() && !znaleziony; ++i) {
        const QString nazwa = lbBadania->item(i)->text().toUpper();
        if (std::all_of(slowa.cbegin(), slowa.cend(),
                        [&nazwa](const QString& s) { return nazwa.contains(s); }))
            znaleziony = lbBadania->item(i);
    }
    if (znaleziony)
        lbBadania->setCurrentItem(znaleziony);
    QPalette paleta = eSzukaj->palette();
    paleta.setColor(QPalette::Text,
                    znaleziony || slowa.isEmpty() ? palette().color(QPalette::Text) : Qt::red);
    eSzukaj->setPalette(paleta);
}

void TfrmDoLaboratorium::actDomyslneExecute() {
    KvnDataSet& z = *dmZlecenia()->Zlecenia();
    const TKvnParamList ustawienia = TdmZaklady::UstawieniaZakladu(LiczbaJesliJest(z, "ZLC_ZAKLAD"));
    TKvnParamList dane;
    const QStringList nazwy = Linie(ustawienia, QStringLiteral("BadaniaLabDoZleceniaNames"));
    const QStringList wartosci = Linie(ustawienia, QStringLiteral("BadaniaLabDoZleceniaValues"));
    const auto wybierz = [&dane](const QString& ident) {
        const QString sekcja = TdmLaboratorium::IdentyfikatorWyboru(ident);
        dane.WriteAsBoolean(sekcja, QStringLiteral("Cale:") + sekcja, true);
    };
    if (!nazwy.isEmpty() && !wartosci.isEmpty()) {
        QStringList zestawy;
        for (int i = 0; i < nazwy.size(); ++i)
            zestawy << QStringLiteral("%1=%2").arg(i).arg(nazwy.at(i));
        if (!SelectFromList(zestawy.join(u'\n'), QStringLiteral("0"),
                            QStringLiteral("Wybór domyślnego zestawu")))
            return;
        QString zestaw = wartosci.value(SelectedListValue.toInt());
        if (zestaw.startsWith(u';'))
            zestaw.remove(0, 1);
        TKvnClientDataSet& s = *dmLaboratorium()->SkladnikiZlecenia();
        const BezFiltra wszystkie(s);
        for (const QString& klucz : zestaw.split(u';')) {
            const int procedura = klucz.trimmed().toInt();
            if (procedura <= 0)
                break;
            if (s.Locate(QStringLiteral("Procedura"), procedura))
                wybierz(TekstJesliJest(s, "IdentProc"));
        }
    } else {
        for (const QString& linia : Linie(ustawienia, QStringLiteral("BadaniaLabDoZlecenia")))
            if (const QString ident = linia.section(u'=', 0, 0).section(u'@', 0, 0).trimmed();
                !ident.isEmpty())
                wybierz(ident);
    }
    DoEdycjiZlecenia();
    z.FieldByName(QStringLiteral("DANE")).SetAsString(dane.ParamText());
    WczytajBadania();
}

void TfrmDoLaboratorium::WybierzPobierajacego() {
    const int osoba = WybierzOsobeWykonujacego(QStringLiteral("P"));
    if (osoba <= 0)
        return;
    DoEdycjiZlecenia();
    KvnDataSet& z = *dmZlecenia()->Zlecenia();
    z.FieldByName(QStringLiteral("MAT_LAB_POBRAL")).SetAsInteger(osoba);
    z.FieldByName(QStringLiteral("MAT_LAB_POBRANO")).SetAsDateTime(KvnClock::Instance().Now());
}

void TfrmDoLaboratorium::WybierzInstytucje() {
    TOpenFormParams params;
    params.Modal = true;
    params.MasterForm = this;
    params.OnSetResult = [this](QObject*, KvnDataSet* firma) {
        if (!firma)
            return;
        DoEdycjiZlecenia();
        KvnDataSet& z = *dmZlecenia()->Zlecenia();
        z.FieldByName(QStringLiteral("SKR_FIRMA")).SetAsInteger(LiczbaJesliJest(*firma, "KLUCZ"));
        z.FieldByName(QStringLiteral("DOK_UBEZP_TYP_INSTYTUCJI")).SetAsString(QStringLiteral("P"));
    };
    // The visit object keeps the look-up for the windows of its context.
    if (FobjDaneWizyty) {
        OpenForm(FobjDaneWizyty->skFirmy, params);
        return;
    }
    QPointer<TskFirmy> okno;
    const auto zwolnij = qScopeGuard([&okno] { ReleaseForm(okno); });
    OpenForm(okno, params);
}

void TfrmDoLaboratorium::actWyczyscExecute() {
    DoEdycjiZlecenia();
    dmZlecenia()->Zlecenia()->FieldByName(QStringLiteral("DANE")).Clear();
    WczytajBadania();
}

void TfrmDoLaboratorium::KvnTestForm() {
    TfrmZleceniaTemplate::KvnTestForm();
    if (!Installed() || !dmZlecenia())
        return;
    SetSystemState(QStringLiteral("WIZYTADOSTEPNA"), true);
    const KvnDataSet& z = *dmZlecenia()->Zlecenia();
    const bool dane = GetFormState(QStringLiteral("ISDATA"));
    const bool pochodne = dane && LogiczneJesliJest(z, "SaPochodne");
    const bool anulowanaWizyta = FobjDaneWizyty && FobjDaneWizyty->WizytaAnulowana;
    const bool anulowaneZlecenie = dane && TekstJesliJest(z, "ANULOWANO") == u"T";
    SetFormState(QStringLiteral("SAPOCHODNE"), pochodne);
    SetFormState(QStringLiteral("ANULOWANAWIZYTA"), anulowanaWizyta);
    SetFormState(QStringLiteral("ANULOWANEZLECENIE"), anulowaneZlecenie);
    const bool edycja = !FWskaznikBlokady && dane && GetFormState(QStringLiteral("ZLECENIEDOREALIZACJI")) &&
                        GetFormState(QStringLiteral("ZLECENIEZGABINETU")) &&
                        GetUserState(QStringLiteral("EDIT")) && !anulowanaWizyta && !anulowaneZlecenie;
    SetFormState(QStringLiteral("CANEDIT"), edycja && !pochodne);
    SetFormState(QStringLiteral("CANEDITZPOCHODNYMI"), edycja);
    SetFormState(QStringLiteral("STALE"), dane && TekstJesliJest(z, "RODZAJ") == u"S");
    const bool zmiana = GetFormState(QStringLiteral("CANEDIT"));
    btnDo_kogo->setVisible(zmiana);
    btnDo_kogoCzysc->setVisible(zmiana && dane && LiczbaJesliJest(z, "MAT_LAB_POBRAL") > 0);
    btnInstytucja->setVisible(zmiana);
    btnInstytucjaCzysc->setVisible(zmiana && dane && LiczbaJesliJest(z, "SKR_FIRMA") > 0);
    lNaKiedy->setText(dane && TekstJesliJest(z, "RODZAJ") == u"S" ? QStringLiteral("ważne do")
                                                                  : QStringLiteral("na kiedy"));
}
