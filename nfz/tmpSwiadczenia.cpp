#include "nfz/tmpSwiadczenia.h"

#include "clinic/dmSwiadczeniaPacjenta.h"
#include "clinic/sSwiadczenia.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFuncNumbers.h"
#include "helpers/finfunc/FinFunc.h"
#include "helpers/finfunc/FinFuncDictionaries.h"
#include "helpers/nfztests/TestyNFZ.h"
#include "hospital/ward/dlgZakwaterowanie.h"
#include "hospital/ward/fUprawnieniaDodatkowe.h"
#include "nfz/dPobierzFakturyChemioterapii.h"
#include "nfz/gPobierzFakturyChemioterapii.h"
#include "nfz/sSpecRozliczenie.h"
#include "platform/core/KvnDateTime.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "registers/units/dmZaklady.h"
#include "registers/visit/oDaneWizyty.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/dbcontrols/KvnDBCheckListBox.h"
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/forms/KvnRegisterActions.h"
#include "ui/grid/KvnDBGrid.h"
#include "ui/grid/KvnGridColumnDialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kWarunki = QStringLiteral("WarunkiSwiadczenPacjenta");
const QString kOpisWarunkow = QStringLiteral("OpisWarunkowSwiadczenPacjenta");
const QString kTylkoZakladu = QStringLiteral("TylkoSwiadczeniaBiezacegoZakladu");
const QString kDataOd = QStringLiteral("DataOdSwiadczenPacjenta");
const QString kDataDo = QStringLiteral("DataDoSwiadczenPacjenta");
const QStringList kOpisyWarunkow = {QStringLiteral("Bieżące"), QStringLiteral("Wszystko"),
                                    QStringLiteral("Za okres")};

// The unit's setting of section "Domyslne".
QString Ustawienie(TdmZaklady* zaklady, const QString& name) {
    const KvnDataSet* z = zaklady ? zaklady->Zaklady() : nullptr;
    if (!MaWiersz(z))
        return {};
    TKvnParamList dane;
    dane.SetParamText(z->FieldByName(QStringLiteral("DANE")).AsString());
    return dane.ReadAsString(QStringLiteral("Domyslne"), name);
}

// Enter with a text in the symbol field opens the look-up on that text.
class TSzukajSymbol : public QObject {
public:
    TSzukajSymbol(QLineEdit* edit, std::function<void(const QString&)> szukaj)
        : QObject(edit), m_szukaj(std::move(szukaj)) {
        edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* edit = static_cast<QLineEdit*>(watched);
        if (event->type() == QEvent::FocusOut)
            edit->clear();
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            (key->modifiers() & Qt::ShiftModifier) || edit->text().trimmed().isEmpty())
            return false;
        m_szukaj(edit->text().trimmed());
        return true;
    }

private:
    std::function<void(const QString&)> m_szukaj;
};

// How a field of the current service is shown: typed in, chosen from a list (local lines or a
// program dictionary), or ticked in a check list.
enum class TRodzajPola { Edycja, Lista, Slownik, Zaznaczenia, ZaznaczeniaSlownika };

const QString kTakNie = QStringLiteral("TakNie");

} // namespace

TfrmSwiadczeniaTemplate::TfrmSwiadczeniaTemplate(QWidget* parent) : TkvnEditForm(parent) {
    setWindowTitle(QStringLiteral("Wykaz świadczeń pacjenta"));
    BudujOkno();
    BudujAkcje();
}

TfrmSwiadczeniaTemplate::~TfrmSwiadczeniaTemplate() {
    delete m_skSpecRozliczenie.data();
    // Detached here, the sources tell this window nothing: its state handler would update the
    // actions and run the messages, while the window is half destroyed and the main window's
    // timers read it.
    for (KvnDataSource* src : {srcSwiadczenia, srcFaktury}) {
        src->OnStateChange = nullptr;
        src->OnDataChange = nullptr;
        src->SetDataSet(nullptr);
    }
}

void TfrmSwiadczeniaTemplate::BudujOkno() {
    srcSwiadczenia = new KvnDataSource(this);
    srcSwiadczenia->setObjectName(QStringLiteral("srcSwiadczenia"));
    srcFaktury = new KvnDataSource(this);
    srcFaktury->setObjectName(QStringLiteral("srcFaktury"));

    auto* naglowek = new QVBoxLayout(TopPanel);
    m_pacjent = new QLabel(TopPanel);
    m_pacjent->setObjectName(QStringLiteral("lblPacjent"));
    naglowek->addWidget(m_pacjent);

    auto* obszar = new QWidget(MainPanel);
    static_cast<QHBoxLayout*>(MainPanel->layout())->insertWidget(0, obszar, 1);
    auto* uklad = new QVBoxLayout(obszar);

    // The filter.
    auto* filtr = new QHBoxLayout();
    filtr->addWidget(new QLabel(QStringLiteral("Świadczenia"), obszar));
    m_warunki = new QButtonGroup(obszar);
    for (int i = 0; i < kOpisyWarunkow.size(); ++i) {
        auto* radio = new QRadioButton(kOpisyWarunkow.at(i), obszar);
        m_warunki->addButton(radio, i);
        filtr->addWidget(radio);
    }
    m_okres = new QWidget(obszar);
    auto* okres = new QHBoxLayout(m_okres);
    okres->setContentsMargins(0, 0, 0, 0);
    m_od = new QDateEdit(m_okres);
    m_od->setObjectName(QStringLiteral("dtOd"));
    m_do = new QDateEdit(m_okres);
    m_do->setObjectName(QStringLiteral("dtDo"));
    okres->addWidget(new QLabel(QStringLiteral("Od"), m_okres));
    okres->addWidget(m_od);
    okres->addWidget(new QLabel(QStringLiteral("Do"), m_okres));
    okres->addWidget(m_do);
    filtr->addWidget(m_okres);
    m_tylkoJednostki = new QCheckBox(QStringLiteral("Tylko z bieżącej jednostki"), obszar);
    filtr->addWidget(m_tylkoJednostki);
    filtr->addStretch(1);
    filtr->addWidget(new QLabel(QStringLiteral("szukaj wg s&Ymbolu"), obszar));
    m_symbol = new QLineEdit(obszar);
    m_symbol->setObjectName(QStringLiteral("SzukajSymbol"));
    filtr->addWidget(m_symbol);
    uklad->addLayout(filtr);
    connect(m_warunki, &QButtonGroup::idClicked, this, [this](int) { WarunkiSwiadczenClick(); });
    connect(m_tylkoJednostki, &QCheckBox::clicked, this, [this] { WarunkiSwiadczenClick(); });
    connect(m_od, &QDateEdit::dateChanged, this, [this] { WarunkiSwiadczenClick(); });
    connect(m_do, &QDateEdit::dateChanged, this, [this] { WarunkiSwiadczenClick(); });
    new TSzukajSymbol(
        m_symbol, [this](const QString& tekst) { RunReported([this, tekst] { SzukajSwiadczenia(tekst); }); });

    // The list.
    m_wykaz = new TKvnDBGrid(obszar);
    m_wykaz->setObjectName(QStringLiteral("WykazSwiadczen"));
    m_wykaz->SetDataSource(srcSwiadczenia);
    const struct {
        const char* pole;
        const char* tytul;
    } kolumny[] = {{"DATA_OD", "Od"},
                   {"DATA_DO", "Do"},
                   {"SYMBOL", "Kod"},
                   {"NAZWASWIADCZENIA", "Nazwa"},
                   {"ILOSC", "Ilość"},
                   {"PunktyRazem", "P-kty"},
                   {"NAZWAZAKLADU", "Jednostka"}};
    for (const auto& k : kolumny)
        m_wykaz->AddColumn(QString::fromLatin1(k.pole), QString::fromUtf8(k.tytul));
    m_wykaz->SetReadOnly(true);
    m_wykaz->OnTitleClick = [](TKvnDBGrid& grid, TKvnGridColumn* column) {
        RunReported([&] { GridColumnDialog(grid, column); });
    };
    uklad->addWidget(m_wykaz, 1);

    // The current service.
    m_zakladki = new QTabWidget(obszar);
    m_zakladki->setObjectName(QStringLiteral("PageControl"));
    auto* ogolne = new QWidget(m_zakladki);
    ogolne->setObjectName(QStringLiteral("tsOgolne"));
    auto* pola = new QFormLayout(ogolne);
    const auto pole = [&](const char* nazwa, const char* etykieta, bool tylkoOdczyt = false) {
        auto* edit = new TKvnDBEdit(ogolne);
        edit->setObjectName(QString::fromLatin1(nazwa));
        edit->SetDataSource(srcSwiadczenia);
        edit->SetDataField(QString::fromLatin1(nazwa));
        edit->SetReadOnly(true);
        pola->addRow(QString::fromUtf8(etykieta), edit);
        if (!tylkoOdczyt)
            m_pola << edit;
        return edit;
    };
    pole("SYMBOL", "Kod", true);
    pole("NAZWASWIADCZENIA", "Nazwa", true);
    pole("Nazwa_prod", "Produkt", true);
    pole("WYROZNIK", "Wyróżnik");
    pole("DATA_OD", "Realizacja od");
    pole("DATA_DO", "do");
    pole("ILOSC", "Ilość");
    pole("ILOSC_ROZL", "Ilość rozl.");
    pole("PUNKTY", "Punkty");
    pole("PunktyRazem", "Razem", true);
    pole("WSPOLCZYNNIK", "Współczynnik");
    pole("KOSZT_UE", "Koszt UE");
    pole("OPLATA_PACJENTA", "Opł.pac.");
    pole("NFZ_ZGODA_PLATNIKA", "Zgoda indywid.");
    pole("DOD_DOKUMENTACJA", "Id.dokumentacji");
    pole("DOD_DOKUMENTACJA_KOD", "Kod dokumentacji");
    pole("TYDZ_CIAZY", "Tydzień ciąży");
    const auto lista = [&](const char* nazwa, const char* etykieta, const QString& slownik) {
        auto* box = new TKvnDBComboBox(ogolne);
        box->setObjectName(QString::fromLatin1(nazwa));
        box->SetDataSource(srcSwiadczenia);
        box->SetDataField(QString::fromLatin1(nazwa));
        box->SetDictionary(slownik);
        box->SetReadOnly(true);
        pola->addRow(QString::fromUtf8(etykieta), box);
        m_pola << box;
    };
    lista("DOKASY", "NFZ", kTakNie);
    lista("FL_RATUJACE_ZYCIE", "Św.ratujące życie", kTakNie);
    lista("NFZ_ZGODA_PLATNIKA_TYP", "Typ zgody", QStringLiteral("ZgodaPlatnikaTyp"));
    m_umowa = new TKvnDBComboBox(ogolne);
    m_umowa->setObjectName(QStringLiteral("UMOWA_NFZ"));
    m_umowa->SetDataSource(srcSwiadczenia);
    m_umowa->SetDataField(QStringLiteral("UMOWA_NFZ"));
    m_umowa->SetReadOnly(true);
    pola->addRow(QStringLiteral("Umowa NFZ"), m_umowa);
    m_pola << m_umowa;
    // The chemotherapy mark, the special settlement code, the JGP modifier and the side.
    auto* chemia = new TKvnDBComboBox(ogolne);
    chemia->setObjectName(QStringLiteral("WERSJA_GRUPERA"));
    chemia->SetDataSource(srcSwiadczenia);
    chemia->SetDataField(QStringLiteral("WERSJA_GRUPERA"));
    chemia->SetLocalDictionary({QStringLiteral("CHEMIA=Świadczenie dla chemioterapii ")});
    chemia->SetReadOnly(true);
    pola->addRow(QStringLiteral("Chemioterapia"), chemia);
    m_chemia = chemia;
    auto* specjalne = new QWidget(ogolne);
    auto* uklSpecjalne = new QHBoxLayout(specjalne);
    uklSpecjalne->setContentsMargins(0, 0, 0, 0);
    auto* specKod = new TKvnDBEdit(specjalne);
    specKod->setObjectName(QStringLiteral("SPEC_ROZL"));
    specKod->SetDataSource(srcSwiadczenia);
    specKod->SetDataField(QStringLiteral("SPEC_ROZL"));
    specKod->SetReadOnly(true);
    uklSpecjalne->addWidget(specKod);
    m_specWybierz = new QToolButton(specjalne);
    m_specWybierz->setObjectName(QStringLiteral("SpecRozliczWybierz"));
    m_specWybierz->setText(QStringLiteral("..."));
    m_specWybierz->setToolTip(QStringLiteral("Wybór specjalnego rozliczenia"));
    uklSpecjalne->addWidget(m_specWybierz);
    m_specCzysc = new QToolButton(specjalne);
    m_specCzysc->setObjectName(QStringLiteral("SpecRozliczCzysc"));
    m_specCzysc->setText(QStringLiteral("X"));
    uklSpecjalne->addWidget(m_specCzysc);
    m_opisSpecRozl = new QLabel(specjalne);
    m_opisSpecRozl->setObjectName(QStringLiteral("OpisSpecRozl"));
    uklSpecjalne->addWidget(m_opisSpecRozl, 1);
    pola->addRow(QStringLiteral("Rozliczenie specjalne"), specjalne);
    connect(m_specWybierz, &QToolButton::clicked, this,
            [this] { RunReported([this] { SpecRozliczWybierz(); }); });
    connect(m_specCzysc, &QToolButton::clicked, this,
            [this] { RunReported([this] { SpecRozliczWyczysc(); }); });
    auto* modyfikator = new TKvnDBComboBox(ogolne);
    modyfikator->setObjectName(QStringLiteral("MODYFIKATOR"));
    modyfikator->SetDataSource(srcSwiadczenia);
    modyfikator->SetDataField(QStringLiteral("MODYFIKATOR"));
    modyfikator->SetDictionary(QStringLiteral("ModyfikatorJGP"));
    modyfikator->SetReadOnly(true);
    auto* etykieta = new QLabel(QStringLiteral("Modyfikator JGP"), ogolne);
    pola->addRow(etykieta, modyfikator);
    m_modyfikator = modyfikator;
    m_etykietaModyfikatora = etykieta;
    PokazModyfikator(false);
    auto* strona = new TKvnDBComboBox(ogolne);
    strona->setObjectName(QStringLiteral("STOMATOLOGIA_KOD_OGOLNE"));
    strona->SetDataSource(srcSwiadczenia);
    strona->SetDataField(QStringLiteral("STOMATOLOGIA_KOD"));
    strona->SetLocalDictionary(
        {QStringLiteral("L=lewa"), QStringLiteral("P=prawa"), QStringLiteral("O=obie")});
    strona->SetReadOnly(true);
    pola->addRow(QStringLiteral("Miejsce wykonania - strona"), strona);
    m_pola << strona;
    m_uwagaDilo = new QLabel(
        QStringLiteral(
            "UWAGA : dla pacjenta z DILO należy w pole kod powyżej wpisać DILO a jego numer w pole Id"),
        ogolne);
    m_uwagaDilo->setObjectName(QStringLiteral("UwagaDILO"));
    m_uwagaDilo->setWordWrap(true);
    m_uwagaDilo->hide();
    pola->addRow(m_uwagaDilo);
    m_opisSwiadczenia = new QLabel(ogolne);
    m_opisSwiadczenia->setObjectName(QStringLiteral("OpisStatusuSwiadczenia"));
    m_opisSwiadczenia->setStyleSheet(QStringLiteral("color: red"));
    pola->addRow(m_opisSwiadczenia);
    m_zakladki->addTab(ogolne, QStringLiteral("Dane ogólne i rozliczenie"));
    BudujZakladki();
    uklad->addWidget(m_zakladki);

    // What NFZ says of the service.
    uklad->addWidget(new QLabel(QStringLiteral("Błędy świadczenia dla NFZ"), obszar));
    const auto czerwony = [&](const char* nazwa, int wysokosc) {
        auto* memo = new QPlainTextEdit(obszar);
        memo->setObjectName(QString::fromLatin1(nazwa));
        memo->setReadOnly(true);
        memo->setStyleSheet(QStringLiteral("color: red"));
        memo->setMaximumHeight(wysokosc);
        uklad->addWidget(memo);
        return memo;
    };
    m_bledyDlaNFZ = czerwony("BledyDlaNFZ", 60);
    m_opisBledu = czerwony("OpisBledu", 40);
    m_statusNFZ = new QLabel(obszar);
    m_statusNFZ->setObjectName(QStringLiteral("OpisStatusuNFZ"));
    uklad->addWidget(m_statusNFZ);

    srcSwiadczenia->OnDataChange = [this](KvnDataSource&, KvnField* field) { PoZmianieDanych(field); };
    srcSwiadczenia->OnStateChange = [this](KvnDataSource&) { ActionList()->UpdateFormState(true, true); };
}

void TfrmSwiadczeniaTemplate::BudujAkcje() {
    TKvnActionList* list = ActionList();
    actKoniec->SetActionStates(QStringLiteral("[FORM]\n!EDIT\n"));
    actJGP = new TKvnAction(list, QStringLiteral("&JGP"));
    actJGP->SetActionStates(
        QStringLiteral("[FORM]\nJGP\n!EDIT\n!EDYCJAZEWNETRZNA\n!BLOKADAZEWNETRZNA\n[USER]\nEDIT\n"));
    // The grouper belongs to the ward window; elsewhere the action is never enabled.
    actJGP->setVisible(false);
    actSzukaj = new TKvnAction(list, QStringLiteral("szu&Kaj"));
    actSzukaj->SetActionStates(
        QStringLiteral("[FORM]\n!EDIT\n!EDYCJAZEWNETRZNA\n!BLOKADAZEWNETRZNA\n[USER]\nEDIT\n"));
    actSzukaj->OnExecute = [this](QObject*) {
        UstawBiezaceSwiadczenia();
        // The unit's usual symbol starts only the first search of the program's run.
        static bool pierwsze = true;
        const QString symbol =
            pierwsze ? Ustawienie(FdmZaklady, QStringLiteral("SymbolSwiadczeniaNFZ")).left(20) : QString();
        pierwsze = false;
        SzukajSwiadczenia(symbol);
    };
    m_komendy = std::make_unique<TKvnRegisterActions>(
        *this,
        TKvnRegisterActions::Operations{
            .Save = [this] { FdmSwiadczeniaPacjenta->SwiadczeniaZapisz(false); },
            .AfterSave = [this] { FOpenDataObject->Powiadom(); },
            .Cancel = [this] { FdmSwiadczeniaPacjenta->SwiadczeniaAnuluj(); },
            .CancelEndsModal = [] { return false; },
            .Delete =
                [this] {
                    FdmSwiadczeniaPacjenta->FakturyZakupuUsun();
                    FdmSwiadczeniaPacjenta->SwiadczeniaUsun();
                },
            .AfterDelete = [this] { FOpenDataObject->Powiadom(); },
        },
        TKvnRegisterActions::Options{
            .DeleteQuestion = "Czy usunąć świadczenie z systemu ?",
            .Commands = {{{.Built = false},
                          {.Built = false},
                          {},
                          {},
                          {.States = "[FORM]\nJESTSWIADCZENIE\n!EDIT\n!EDYCJAZEWNETRZNA\n"
                                     "!BLOKADAZEWNETRZNA\nBIEZACESWIADCZENIE\n!WNFZ\n[USER]\nEDIT\n"},
                          {.Built = false}}},
            .Placed = false});
    actZapisz = m_komendy->Save;
    actAnuluj = m_komendy->Cancel;
    actUsun = m_komendy->Delete;
    // Holds the state line under which the current service may be typed in.
    actCanEdit = new TKvnAction(list, QStringLiteral("CanEdit"));
    actCanEdit->SetActionStates(
        QStringLiteral("[FORM]\nJESTSWIADCZENIE\nBIEZACESWIADCZENIE\n!EDYCJAZEWNETRZNA\n!BLOKADAZEWNETRZNA\n"
                       "[USER]\nEDIT\n"));
    actCanEdit->setVisible(false);
    actUprawnienia = new TKvnAction(list, QStringLiteral("Wykaz uprawnień dodatkowych (za dłuższy okres)"));
    BudujAkcjeNFZ();

    // The button panel "Świadczenie".
    auto* layout = static_cast<QVBoxLayout*>(TopCategoryPanelGroup->layout());
    m_panelSwiadczenia = TopCategoryPanelGroup;
    for (TKvnCustomAction* a :
         {static_cast<TKvnCustomAction*>(actJGP), static_cast<TKvnCustomAction*>(actSzukaj),
          static_cast<TKvnCustomAction*>(actZapisz), static_cast<TKvnCustomAction*>(actAnuluj),
          static_cast<TKvnCustomAction*>(actUsun)}) {
        auto* button = new TKvnBitBtn(a->text(), TopCategoryPanelGroup);
        button->SetKvnAction(a);
        layout->addWidget(button);
    }
    // The window's menu and the list's pop-up menu.
    QMenu* menu = MainMenu->addMenu(QStringLiteral("Świadczenia"));
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("PopupMenu"));
    const auto pozycja = [this, menu](QAction* a, const QString& caption) {
        auto* p = m_popup->addAction(caption);
        p->setObjectName(a->objectName());
        p->setEnabled(a->isEnabled());
        p->setVisible(a->isVisible());
        connect(p, &QAction::triggered, a, &QAction::trigger);
        connect(a, &QAction::changed, p, [a, p] {
            p->setEnabled(a->isEnabled());
            p->setVisible(a->isVisible());
        });
        menu->addAction(a);
    };
    pozycja(actJGP, QStringLiteral("Jednorodne grupy pacjentów"));
    pozycja(actPodmienJGP, QStringLiteral("Podmień jednorodną grupę pacjentów"));
    pozycja(actSzukaj, QStringLiteral("szu&Kaj świadczenie NFZ"));
    pozycja(actPodmienDaneSwiadczenia, QStringLiteral("Podmień dane świadczenia"));
    pozycja(actZapisz, QStringLiteral("&Zapisz zmiany"));
    pozycja(actAnuluj, QStringLiteral("&Anuluj zmiany"));
    pozycja(actUsun, QStringLiteral("Usuń świadczenie"));
    m_separatorPoUsun = m_popup->addSeparator();
    menu->addSeparator();
    for (TKvnCustomAction* a :
         {actAnulowanieSwiadczenia, actWycofanieAnulowania, actBlokadaWysylki, actOdblokowanieWysylki})
        pozycja(a, a->text());
    m_popup->addSeparator();
    menu->addSeparator();
    pozycja(actUprawnienia, actUprawnienia->text());
    pozycja(actZakwaterowanie, actZakwaterowanie->text());
    m_wykaz->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_wykaz, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { m_popup->popup(m_wykaz->mapToGlobal(p)); });
}

TKontekstSwiadczen TKontekstSwiadczen::ZArgumentow(const TKvnArgs& AArgs, QObject* AParam) {
    TKontekstSwiadczen k;
    k.Wizyta = dynamic_cast<TobjDaneWizyty*>(AParam);
    if (k.Wizyta)
        k.Swiadczenia =
            k.Wizyta->GetKvnObject<TdmSwiadczeniaPacjenta>(QStringLiteral("dmSwiadczeniaPacjenta"));
    k.Rodzaj = AArgs.ArgsAsString(0);
    k.Zaklad = AArgs.ArgsAsInteger(1);
    k.NazwaZakladu = AArgs.ArgsAsString(2);
    k.Dzien = KvnDays::ToDate(AArgs.ArgsAsInteger(3));
    return k;
}

void TfrmSwiadczeniaTemplate::Install() {
    const TKontekstSwiadczen& kontekst = Kontekst<TKontekstSwiadczen>();
    if (!Installed()) {
        FOpenDataObject = kontekst.Wizyta;
        if (!FOpenDataObject)
            throw EKvnError(QStringLiteral("Brak obiektu danych wizyty"));
        FdmSwiadczeniaPacjenta = kontekst.Swiadczenia;
        if (!FdmSwiadczeniaPacjenta)
            throw EKvnError(QStringLiteral("Brak modułu świadczeń pacjenta"));
        srcSwiadczenia->SetDataSet(FdmSwiadczeniaPacjenta->SwiadczeniaPacjenta());
        srcFaktury->SetDataSet(FdmSwiadczeniaPacjenta->FakturyZakupu());
        // The units module the visit object registers under its name.
        FdmZaklady = FOpenDataObject->dmZaklady();
        // The filter of the last opening in this work.
        TobjDaneWizyty& o = *FOpenDataObject;
        m_wczytywanie = true;
        const int warunki = std::clamp(Liczba(o, "WarunkiSwiadczenPacjenta"), 0, 2);
        m_warunki->button(warunki)->setChecked(true);
        m_tylkoJednostki->setChecked(Logiczne(o, "TylkoSwiadczeniaBiezacegoZakladu"));
        const QDate dzis = QDate::currentDate();
        const QDateTime od = Data(o, "DataOdSwiadczenPacjenta");
        const QDateTime doDnia = Data(o, "DataDoSwiadczenPacjenta");
        m_od->setDate(od.isValid() ? od.date() : dzis);
        m_do->setDate(doDnia.isValid() ? doDnia.date() : dzis);
        m_wczytywanie = false;
        const QString rodzaj = kontekst.Rodzaj;
        m_tylkoJednostki->setText(rodzaj == u"G"   ? QStringLiteral("Tylko z bieżącego gabinetu")
                                  : rodzaj == u"O" ? QStringLiteral("Tylko z bieżącego oddziału")
                                  : rodzaj == u"I" ? QStringLiteral("Tylko z bieżącei izby przyjęć")
                                                   : m_tylkoJednostki->text());
        m_zakladki->setTabVisible(m_zakladki->indexOf(m_tabChemia), true);
        m_zakladki->setCurrentIndex(0);
    }
    TkvnEditForm::Install();
    FZaklad = kontekst.Zaklad;
    FNazwaZakladu = kontekst.NazwaZakladu;
    FBiezacaData = kontekst.Dzien;
    const KvnDataSet* pacjenci = FdmSwiadczeniaPacjenta->Pacjenci;
    const KvnField* opis =
        MaWiersz(pacjenci) ? pacjenci->FindField(QStringLiteral("NazwImieAdres")) : nullptr;
    m_pacjent->setText(opis ? opis->AsString() : QString());
    OtwarcieSwiadczen();
    KvnTestForm();
}

void TfrmSwiadczeniaTemplate::FormCleanup() {
    if (Installed() && FOpenDataObject)
        ZapiszWarunki();
    TkvnEditForm::FormCleanup();
}

void TfrmSwiadczeniaTemplate::ZapiszWarunki() {
    TobjDaneWizyty& o = *FOpenDataObject;
    const int warunki = std::max(0, m_warunki->checkedId());
    o.FieldByName(kWarunki)->SetAsInteger(warunki);
    o.FieldByName(kOpisWarunkow)->SetAsString(kOpisyWarunkow.value(warunki));
    o.FieldByName(kTylkoZakladu)->SetAsBoolean(m_tylkoJednostki->isChecked());
    o.FieldByName(kDataOd)->SetAsDateTime(m_od->date().startOfDay());
    o.FieldByName(kDataDo)->SetAsDateTime(m_do->date().startOfDay());
}

void TfrmSwiadczeniaTemplate::WarunkiSwiadczenClick() {
    if (m_wczytywanie || !Installed())
        return;
    ZapiszWarunki();
    OtwarcieSwiadczen();
}

void TfrmSwiadczeniaTemplate::OtwarcieSwiadczen() {
    if (!Installed())
        return;
    FdmSwiadczeniaPacjenta->SwiadczeniaPacjentaOtworz(*FOpenDataObject);
    FdmSwiadczeniaPacjenta->SwiadczeniaPacjenta()->Last();
    KvnTestForm();
}

void TfrmSwiadczeniaTemplate::UstawBiezaceSwiadczenia() {
    TobjDaneWizyty& o = *FOpenDataObject;
    if (Liczba(o, "WarunkiSwiadczenPacjenta") == 0 && Logiczne(o, "TylkoSwiadczeniaBiezacegoZakladu"))
        return;
    o.FieldByName(kWarunki)->SetAsInteger(0);
    o.FieldByName(kTylkoZakladu)->SetAsBoolean(true);
    m_wczytywanie = true;
    m_warunki->button(0)->setChecked(true);
    m_tylkoJednostki->setChecked(true);
    m_wczytywanie = false;
    OtwarcieSwiadczen();
}

void TfrmSwiadczeniaTemplate::SzukajSwiadczenia(const QString& ASzukaj) {
    TWybraneSwiadczenie wybrane;
    const bool bezPunktow = QVariant(Ustawienie(FdmZaklady, QStringLiteral("BezPunktowSwiadczen"))).toBool();
    if (TskSwiadczenia::Wybierz(this,
                                {Kontekst<TKontekstSwiadczen>().Rodzaj, FZaklad, FNazwaZakladu,
                                 int(KvnDays::FromDate(FBiezacaData)), ASzukaj, bezPunktow},
                                wybrane))
        DodajSwiadczenieZWyboru(wybrane);
}

void TfrmSwiadczeniaTemplate::DodajSwiadczenieZWyboru(const TWybraneSwiadczenie& AWybrane) {
    FdmSwiadczeniaPacjenta->SwiadczeniaTestNFZiPodpisuBeforeInsert(
        FOpenDataObject->Pacjent(), FOpenDataObject->Pobyt(), FOpenDataObject->Wizyta());
    DodajSwiadczenie(AWybrane);
}

void TfrmSwiadczeniaTemplate::DodajSwiadczenie(const TWybraneSwiadczenie& AWybrane) {
    TdmSwiadczeniaPacjenta& dm = *FdmSwiadczeniaPacjenta;
    TKvnClientDataSet& d = *dm.SwiadczeniaPacjenta();
    if (d.Active() &&
        d.Locate(QStringLiteral("swiadczenie;produkt"),
                 QVariantList{AWybrane.Swiadczenie, AWybrane.Produkt}) &&
        !Question(QStringLiteral("Wybrane świadczenie jest już zarejestrowane\n\rCzy kontynuować zapis ?")))
        throw EKvnAbort();
    try {
        dm.SwiadczeniaPacjentaUtworz(*FOpenDataObject, AWybrane.Swiadczenie, AWybrane.Umowa, AWybrane.Produkt,
                                     AWybrane.Wyroznik, AWybrane.Punkty, QString(), AWybrane.SchemKrotn, {},
                                     {}, QString());
        const int klucz = Liczba(d, "KLUCZ");
        WTransakcji(this, [&dm] { dm.SwiadczeniaZapisz(true); });
        OtwarcieSwiadczen();
        d.Locate(QStringLiteral("KLUCZ"), klucz);
        dm.FakturyZakupuOtworz(klucz, 0);
        FOpenDataObject->Powiadom();
    } catch (...) {
        dm.SwiadczeniaAnuluj();
        throw;
    }
    KvnTestForm();
}

void TfrmSwiadczeniaTemplate::PoZmianieDanych(KvnField* AField) {
    if (!Installed())
        return;
    const KvnDataSet* d = FdmSwiadczeniaPacjenta->SwiadczeniaPacjenta();
    const int wiersz = MaWiersz(d) ? Liczba(*d, "KLUCZ") : -1;
    const QString pole = AField ? AField->FieldName().toUpper() : QString();
    if (wiersz != m_ostatniWiersz || pole == u"UMOWA_NFZ" || pole == u"PRODUKT" || pole == u"DATA_DO") {
        m_ostatniWiersz = wiersz;
        UmowyNFZ();
    }
    PokazBledyDlaNFZ();
}

void TfrmSwiadczeniaTemplate::UmowyNFZ() {
    const KvnDataSet* d = FdmSwiadczeniaPacjenta->SwiadczeniaPacjenta();
    if (!MaWiersz(d)) {
        m_umowa->SetLocalDictionary({});
        return;
    }
    const QDate doDnia = Data(*d, "DATA_DO").date();
    m_umowa->SetLocalDictionary(
        WykazUmowNFZ(doDnia.year(), doDnia.month(), Liczba(*d, "PRODUKT")).split(u'\n', Qt::SkipEmptyParts));
    m_umowa->SetValue(Tekst(*d, "UMOWA_NFZ"));
}

void TfrmSwiadczeniaTemplate::PokazBledyDlaNFZ() {
    if (!Installed())
        return;
    const KvnDataSet* d = FdmSwiadczeniaPacjenta->SwiadczeniaPacjenta();
    const bool jest = MaWiersz(d);
    QString kody = jest && !Edytowany(*d) ? Tekst(*d, "BLEDY_NFZ") : QString();
    if (QVariant(Ustawienie(FdmZaklady, QStringLiteral("BezKontroliDaty"))).toBool())
        kody = PominBledyNFZ(kody, QStringLiteral("3007"));
    m_bledyDlaNFZ->setPlainText(OpisyBledowNFZ(kody, QString(), QStringLiteral("\n")));
    m_opisBledu->setPlainText(jest ? TekstJesliJest(*d, QStringLiteral("OpisBledu")) : QString());
    m_statusNFZ->setText(jest ? TekstJesliJest(*d, QStringLiteral("OpisStatusuNFZ")) : QString());
    m_opisSwiadczenia->setText(jest ? TekstJesliJest(*d, QStringLiteral("OpisStatusuSwiadczenia"))
                                    : QString());
}

void TfrmSwiadczeniaTemplate::KvnTestForm() {
    TkvnEditForm::KvnTestForm();
    m_okres->setVisible(m_warunki->checkedId() == 2);
    const KvnDataSet* d = FdmSwiadczeniaPacjenta ? FdmSwiadczeniaPacjenta->SwiadczeniaPacjenta() : nullptr;
    const bool jest = MaWiersz(d);
    const auto tekst = [&](const char* name) { return jest ? Tekst(*d, name) : QString(); };
    const auto liczba = [&](const char* name) { return jest ? Liczba(*d, name) : 0; };
    SetFormState(QStringLiteral("JESTSWIADCZENIE"), jest);
    SetFormState(QStringLiteral("JESTUBEZPIECZENIE"), liczba("ID_UPRAW") > 0);
    SetFormState(QStringLiteral("WNFZ"), liczba("HISTORIAXML") > 0 || tekst("REJESTRACJANFZ") == u"T" ||
                                             tekst("STATUS_NFZ") == u"WS");
    SetFormState(QStringLiteral("ANULOWANE"), tekst("ANULOWANO") == u"T");
    SetFormState(QStringLiteral("ZABLOKOWANE"), tekst("BLOKADANFZ") == u"T");
    bool biezace = false;
    if (jest && FOpenDataObject) {
        const TobjDaneWizyty& o = *FOpenDataObject;
        const bool izba = MaWiersz(FdmZaklady ? FdmZaklady->Zaklady() : nullptr) &&
                          Tekst(*FdmZaklady->Zaklady(), "GRUPA") == u"I";
        biezace = liczba("PACJENT") == Liczba(o, "Pacjent") && liczba("POBYT") == Liczba(o, "Pobyt") &&
                  liczba("ZAKLAD") == Liczba(o, "Zaklad") &&
                  (izba || liczba("WIZYTA") == Liczba(o, "Wizyta"));
    }
    SetFormState(QStringLiteral("BIEZACESWIADCZENIE"), biezace);
    SetFormState(QStringLiteral("SAFAKTURYZAKUPU"),
                 FdmSwiadczeniaPacjenta && MaWiersz(FdmSwiadczeniaPacjenta->FakturyZakupu()));
    const bool edycja = d && Edytowany(*d);
    SetFormState(QStringLiteral("EDIT"), edycja);
    SetFormState(QStringLiteral("EDYCJAZEWNETRZNA"), EdycjaZewnetrzna);
    SetFormState(QStringLiteral("BLOKADAZEWNETRZNA"), BlokadaZewnetrzna);
    TestStanuWariantu();
    const bool canEdit = ActionList()->IsInState(QStringLiteral("FORM"), actCanEdit->ActionStates()) &&
                         ActionList()->IsInState(QStringLiteral("USER"), actCanEdit->ActionStates());
    SetFormState(QStringLiteral("CANEDIT"), canEdit);
    m_edytowalne = canEdit;
    for (TKvnControl* c : m_pola)
        c->SetReadOnly(!canEdit);
    m_wykaz->setEnabled(!edycja);
    const QString grupera = tekst("WERSJA_GRUPERA");
    m_chemia->SetReadOnly(!(canEdit && (grupera.isEmpty() || grupera == u"CHEMIA")));
    if (auto* modyfikator = dynamic_cast<TKvnControl*>(m_modyfikator))
        modyfikator->SetReadOnly(!(canEdit && !grupera.isEmpty() && grupera != u"CHEMIA"));
    m_uwagaDilo->setVisible(grupera == u"CHEMIA");
    const bool stomatologia = MaWiersz(FdmZaklady ? FdmZaklady->Zaklady() : nullptr) &&
                              Tekst(*FdmZaklady->Zaklady(), "TYPODDZIALU") == u"D";
    m_zakladki->setTabVisible(m_zakladki->indexOf(m_tabStomatologia), stomatologia && !BezStomatologii);
    m_specWybierz->setVisible(canEdit);
    m_specCzysc->setVisible(canEdit && !tekst("SPEC_ROZL").isEmpty());
    m_opisSpecRozl->setText(jest ? TekstJesliJest(*d, QStringLiteral("OpisSpecRozl")) : QString());
}

void TfrmSwiadczeniaTemplate::PokazModyfikator(bool AWidoczny) {
    m_modyfikator->setVisible(AWidoczny);
    m_etykietaModyfikatora->setVisible(AWidoczny);
}

void TfrmSwiadczeniaTemplate::BudujZakladki() {
    struct TPole {
        const char* nazwa;
        const char* etykieta;
        TRodzajPola rodzaj = TRodzajPola::Edycja;
        QStringList lista = {};
        bool tylkoOdczyt = false;
    };
    // A dictionary control of the field: its own lines, or the program dictionary named first.
    const auto slownikowe = [this](auto& c, const QString& pole, bool lokalne, const QStringList& lista) {
        c.SetDataSource(srcSwiadczenia);
        c.SetDataField(pole);
        if (lokalne)
            c.SetLocalDictionary(lista);
        else
            c.SetDictionary(lista.value(0));
    };
    // The tab's fields; those of a switched tab are read only unless the service may be typed in.
    const auto zakladka = [this, &slownikowe](const char* nazwa, const char* tytul, bool przelaczana,
                                              const std::vector<TPole>& pola) {
        auto* strona = new QWidget(m_zakladki);
        strona->setObjectName(QString::fromLatin1(nazwa));
        auto* uklad = new QFormLayout(strona);
        for (const TPole& p : pola) {
            TKvnControl* kontrolka = nullptr;
            QWidget* widzet = nullptr;
            const QString pole = QString::fromLatin1(p.nazwa);
            switch (p.rodzaj) {
            case TRodzajPola::Edycja: {
                auto* e = new TKvnDBEdit(strona);
                e->SetDataSource(srcSwiadczenia);
                e->SetDataField(pole);
                kontrolka = e;
                widzet = e;
                break;
            }
            case TRodzajPola::Lista:
            case TRodzajPola::Slownik: {
                auto* c = new TKvnDBComboBox(strona);
                slownikowe(*c, pole, p.rodzaj == TRodzajPola::Lista, p.lista);
                kontrolka = c;
                widzet = c;
                break;
            }
            case TRodzajPola::Zaznaczenia:
            case TRodzajPola::ZaznaczeniaSlownika: {
                auto* c = new TKvnDBCheckListBox(strona);
                slownikowe(*c, pole, p.rodzaj == TRodzajPola::Zaznaczenia, p.lista);
                c->setMaximumHeight(90);
                kontrolka = c;
                widzet = c;
                break;
            }
            }
            widzet->setObjectName(pole);
            uklad->addRow(QString::fromUtf8(p.etykieta), widzet);
            if (p.tylkoOdczyt)
                kontrolka->SetReadOnly(true);
            else if (przelaczana) {
                kontrolka->SetReadOnly(true);
                m_pola << kontrolka;
            }
        }
        m_zakladki->addTab(strona, QString::fromUtf8(tytul));
        return strona;
    };
    const QStringList takNie = {kTakNie};
    m_tabChemia = zakladka(
        "tsChemioterapia", "Chemioterapia ", true,
        {{"EAN", "Produkt leczniczy", TRodzajPola::Edycja, {}, true},
         {"SCHEMAT_CHEM", "Schemat"},
         {"DZIEN_PODANIA_CHEM", "Dzień podania"},
         {"TYP_PARAM_CHEM", "Typ parametru", TRodzajPola::Slownik, {QStringLiteral("TypParamChemioterapii")}},
         {"WART_PARAM_CHEM", "powierzchnia"},
         {"WART_PARAM_CHEM_MASA", "masa"},
         {"FL_LEK_DO_DOMU", "Lek do domu", TRodzajPola::Slownik, takNie},
         {"DNI_LEK_DO_DOMU", "Dni leku do domu"},
         {"GRUPA_SUBST_CHEM", "Grupa substancji"},
         {"ILOSC_SUBST_CHEM", "Ilość substancji"}});
    // The drug's purchase lines with the chemotherapy actions' buttons, filled in BudujAkcje.
    auto* faktury = new TKvnDBGrid(m_tabChemia);
    faktury->setObjectName(QStringLiteral("WykazFaktur"));
    faktury->SetDataSource(srcFaktury);
    const struct {
        const char* pole;
        const char* tytul;
    } kolumny[] = {{"NrFaktury", "Nr faktury"}, {"Data_wyst", "Z dnia"},
                   {"Seria", "Seria"},          {"ILOSC_SUBST_CZ", "Podano"},
                   {"Ilosc_jm", "Subst.cz."},   {"Wartosc", "Wartość"},
                   {"Pozostalo", "Pozostało"},  {"SprzedajacyNazwa", "Nazwa sprzedawcy"},
                   {"SprzedajacyNIP", "NIP"},   {"NrPz", "Nr PZ"},
                   {"NrPozycji", "Lp"}};
    for (const auto& k : kolumny)
        faktury->AddColumn(QString::fromLatin1(k.pole), QString::fromUtf8(k.tytul));
    faktury->SetReadOnly(true);
    static_cast<QFormLayout*>(m_tabChemia->layout())->addRow(faktury);
    m_tabStomatologia =
        zakladka("tsStomatologia", "Stomatologia", false,
                 {{"STOMATOLOGIA_TYP",
                   "Typ",
                   TRodzajPola::Lista,
                   {QStringLiteral("1=kody uzębienia"), QStringLiteral("2=oznaczenie strony (L/P/O)")}},
                  {"STOMATOLOGIA_KOD", "Kod"},
                  {"STOMATOLOGIA_POW",
                   "Powierzchnie",
                   TRodzajPola::Zaznaczenia,
                   {QStringLiteral("O=zgryzowa"), QStringLiteral("M=mezjalna"), QStringLiteral("D=dystalna"),
                    QStringLiteral("V=przedsionkowa "), QStringLiteral("L=językowa"),
                    QStringLiteral("G=korzenia"), QStringLiteral("B=policzkowa")}}});
    zakladka(
        "tsDializa", "Dializa i leki", true,
        {{"DIALIZA_PAC_TYP",
          "Pacjent",
          TRodzajPola::Lista,
          {QStringLiteral("0=pacjent stale leczony w stacji dializ"), QStringLiteral("1=pacjent gościnny")}},
         {"DIALIZA_HEMOGL", "Hemoglobina"},
         {"LEK_RODZAJ",
          "Lek",
          TRodzajPola::Lista,
          {QStringLiteral(" =nie podano leku"), QStringLiteral("1=Epoetinum"),
           QStringLiteral("2=Darbepoetinum"), QStringLiteral("3=Mircera")}},
         {"LEK_JM", "Jednostka", TRodzajPola::Lista, {QStringLiteral("1=j.m."), QStringLiteral("2=mg")}},
         {"LEK_ILOSC", "Ilość leku"}});
    m_tabPOZ = zakladka("tsPOZ", "POZ", true,
                        {{"POZ_BARTHEL", "Skala Barthel"},
                         {"POZ_KWALIFIKACJA", "Kwalifikacja", TRodzajPola::Slownik, takNie},
                         {"POZ_OPIEKA_DO", "Opieka do"},
                         {"POZ_EFEKTY_PROG",
                          "Efekty programu",
                          TRodzajPola::ZaznaczeniaSlownika,
                          {QStringLiteral("POZ_EfektyProgramu")}}});
    zakladka("tsPielegnacyjne", "Św. pielęgnacyjne i opiekuńcze", true,
             {{"SPO_BARTHEL", "Skala Barthel"}, {"SPO_GLASGOW", "Skala Glasgow"}});
    zakladka("tsAOiIT", "AOiIT", false,
             {{"CECHY_OAIIT", "Cechy", TRodzajPola::ZaznaczeniaSlownika, {QStringLiteral("Cechy_AOiIT")}}});
    zakladka("tsOkulistyka", "Okulistyka", false,
             {{"OK_PEKNIECIE", "Pęknięcie (lewe)", TRodzajPola::Slownik, takNie},
              {"OK_DIOPTRIE", "Dioptrie (lewe)"},
              {"OK_ZAPALENIE", "Zapalenie (lewe)", TRodzajPola::Slownik, takNie},
              {"OK_ZACMA", "Zaćma (lewe)", TRodzajPola::Slownik, takNie},
              {"OK_PEKNIECIE_PRAWE", "Pęknięcie (prawe)", TRodzajPola::Slownik, takNie},
              {"OK_DIOPTRIE_PRAWE", "Dioptrie (prawe)"},
              {"OK_ZAPALENIE_PRAWE", "Zapalenie (prawe)", TRodzajPola::Slownik, takNie},
              {"OK_ZACMA_PRAWE", "Zaćma (prawe)", TRodzajPola::Slownik, takNie}});
    // The chemotherapy tab shows once the window is prepared.
    m_zakladki->setTabVisible(m_zakladki->indexOf(m_tabChemia), false);
}

void TfrmSwiadczeniaTemplate::BudujAkcjeNFZ() {
    TKvnActionList* list = ActionList();
    const QString zmiana =
        QStringLiteral("[FORM]\nJESTSWIADCZENIE\n!EDIT\n!EDYCJAZEWNETRZNA\n!BLOKADAZEWNETRZNA\n"
                       "BIEZACESWIADCZENIE\n");
    const QString uzytkownik = QStringLiteral("[USER]\nEDIT\n");
    actPodmienJGP = new TKvnAction(list, QStringLiteral("Podmień jednorodną grupę pacjentów"));
    actPodmienJGP->SetActionStates(zmiana + QStringLiteral("JGP\nWNFZ\n!ANULOWANE\n") + uzytkownik);
    actPodmienJGP->setVisible(false);
    actPodmienDaneSwiadczenia = new TKvnAction(list, QStringLiteral("Podmień dane świadczenia"));
    actPodmienDaneSwiadczenia->SetActionStates(zmiana + QStringLiteral("WNFZ\n!ANULOWANE\n") + uzytkownik);
    actPodmienDaneSwiadczenia->OnExecute = [this](QObject*) {
        if (!QuestionLines({QStringLiteral("Czy na pewno PODMIENIĆ dane świadczenia ?"),
                            QStringLiteral("to działanie można wykonać tylko wtedy, gdy nie można"),
                            QStringLiteral("anulować i wprowadzić nowego świadczenia z powodu blokady NFZ")}))
            throw EKvnAbort();
        TWybraneSwiadczenie wybrane;
        const bool bezPunktow =
            QVariant(Ustawienie(FdmZaklady, QStringLiteral("BezPunktowSwiadczen"))).toBool();
        if (TskSwiadczenia::Wybierz(this,
                                    {Kontekst<TKontekstSwiadczen>().Rodzaj, FZaklad, FNazwaZakladu,
                                     int(KvnDays::FromDate(FBiezacaData)), QString(), bezPunktow},
                                    wybrane))
            PodmienDaneZWyboru(wybrane);
    };
    const auto nfz = [&](const QString& caption, const QString& states, QStringList pytania, const char* pole,
                         const QVariant& wartosc) {
        auto* a = new TKvnDBAction(list, caption);
        a->SetActionStates(states);
        a->BeforeTransaction = [pytania](QObject*) {
            for (const QString& p : pytania)
                if (!(p.contains(u'\x1f') ? QuestionLines(p.split(u'\x1f')) : Question(p)))
                    throw EKvnAbort();
        };
        a->InsideTransaction = [this, pole, wartosc](QObject*) { UstawIZapisz(pole, wartosc); };
        return a;
    };
    actAnulowanieSwiadczenia = nfz(
        QStringLiteral("Anulowanie świadczenia"), zmiana + QStringLiteral("WNFZ\n!ANULOWANE\n") + uzytkownik,
        {QStringLiteral("Czy anulować świadczenie ?"),
         QStringLiteral("Czy na pewno anulować świadczenie\n\r\n\rto działanie jest nieodwracalne i "
                        "spowoduje\n\rwysłanie stosownych danych do NFZ")},
        "ANULOWANO", QStringLiteral("T"));
    actWycofanieAnulowania =
        nfz(QStringLiteral("Wycofanie anulowania"), zmiana + QStringLiteral("WNFZ\nANULOWANE\n") + uzytkownik,
            {QStringLiteral("Czy wycofać anulowanie świadczenia ?"),
             QStringList{QStringLiteral("Czy na pewno WYCOFAĆ anulowanie świadczenia ?"),
                         QStringLiteral("to działanie można wykonać tylko wtedy, gdy anulowanie nie zostało"),
                         QStringLiteral("zrealizowane w NFZ - nie było wysyłki lub anulowanie się nie udało"),
                         QStringLiteral("z powodu blokady NFZ")}
                 .join(u'\x1f')},
            "ANULOWANO", QVariant());
    actBlokadaWysylki =
        nfz(QStringLiteral("Blokada wysyłki do NFZ"), zmiana + QStringLiteral("!ZABLOKOWANE\n") + uzytkownik,
            {QStringLiteral("Czy zablokować świadczenie do wysyłki ?")}, "BLOKADANFZ", QStringLiteral("T"));
    actOdblokowanieWysylki = nfz(
        QStringLiteral("Odblokowanie wysyłki do NFZ"), zmiana + QStringLiteral("ZABLOKOWANE\n") + uzytkownik,
        {QStringLiteral("Czy odblokować świadczenie do wysyłki ?")}, "BLOKADANFZ", QVariant());

    actUprawnienia->SetActionStates(QStringLiteral("[FORM]\n!EDIT\nJESTSWIADCZENIE\n"));
    actUprawnienia->setVisible(true);
    actUprawnienia->OnExecute = [this](QObject*) {
        const KvnDataSet& d = *FdmSwiadczeniaPacjenta->SwiadczeniaPacjenta();
        const auto dzien = [&d](const char* pole) {
            const QDateTime t = Data(d, pole);
            return t.isValid() ? int(KvnDays::FromDate(t.date())) : 0;
        };
        QPointer<TfrmUprawnieniaDodatkowe> okno;
        auto zwolnij = qScopeGuard([&okno] { ReleaseForm(okno); });
        TOpenFormParams p;
        const bool canEdit = GetFormState(QStringLiteral("CANEDIT"));
        p.Args = {TVarRec(canEdit), TVarRec(dzien("DATA_OD")), TVarRec(dzien("DATA_DO"))};
        p.ParamObject = ParamObject();
        p.Modal = true;
        p.MasterForm = this;
        OpenForm(okno, p);
    };

    // Chemotherapy and radiotherapy: the stay's accommodation, and the drug priced from its
    // purchase invoices. Repricing or removing the drug needs a service of this visit too.
    const QString chemia = QStringLiteral("[FORM]\n!EDIT\n!EDYCJAZEWNETRZNA\n!BLOKADAZEWNETRZNA\n");
    actZakwaterowanie = new TKvnAction(list, QStringLiteral("Zakwaterowanie i ocena sprawności"));
    actZakwaterowanie->SetActionStates(chemia + QStringLiteral("JESTSWIADCZENIE\n") + uzytkownik);
    actZakwaterowanie->OnExecute = [this](QObject*) { Zakwaterowanie(); };
    actPobierzProdukt = new TKvnDBAction(list, QStringLiteral("Pobierz produkt"));
    actPobierzProdukt->SetActionStates(
        chemia + QStringLiteral("!SAFAKTURYZAKUPU\nJESTSWIADCZENIE\nBIEZACESWIADCZENIE\n") + uzytkownik);
    actPobierzProdukt->InsideTransaction = [this](QObject*) { PobierzProdukt(); };
    // What the rolled-back transaction wrote is gone: the service shows its links as stored.
    const auto odswiezLinki = [this](QObject*) {
        TdmSwiadczeniaPacjenta& dm = *FdmSwiadczeniaPacjenta;
        if (Edytowany(*dm.SwiadczeniaPacjenta()))
            dm.SwiadczeniaAnuluj();
        if (MaWiersz(dm.SwiadczeniaPacjenta()))
            dm.FakturyZakupuOtworz(Liczba(*dm.SwiadczeniaPacjenta(), "KLUCZ"), 0);
        KvnTestForm();
    };
    actPobierzProdukt->AfterRollback = odswiezLinki;
    actUsunProdukt = new TKvnDBAction(list, QStringLiteral("Usuń produkt"));
    actUsunProdukt->SetActionStates(chemia + QStringLiteral("SAFAKTURYZAKUPU\nBIEZACESWIADCZENIE\n") +
                                    uzytkownik);
    actUsunProdukt->BeforeTransaction = [](QObject*) {
        if (!Question(QStringLiteral("Czy usunąć dane o produkcie ?")))
            throw EKvnAbort();
    };
    actUsunProdukt->InsideTransaction = [this](QObject*) { UsunProdukt(); };
    actUsunProdukt->AfterRollback = odswiezLinki;
    auto* przyciski = new QHBoxLayout();
    for (TKvnCustomAction* a : {static_cast<TKvnCustomAction*>(actZakwaterowanie),
                                static_cast<TKvnCustomAction*>(actPobierzProdukt),
                                static_cast<TKvnCustomAction*>(actUsunProdukt)}) {
        auto* b = new TKvnBitBtn(a->text(), m_tabChemia);
        b->SetKvnAction(a);
        przyciski->addWidget(b);
    }
    static_cast<QFormLayout*>(m_tabChemia->layout())->addRow(przyciski);
}

void TfrmSwiadczeniaTemplate::UstawIZapisz(const char* APole, const QVariant& AWartosc) {
    TdmSwiadczeniaPacjenta& dm = *FdmSwiadczeniaPacjenta;
    KvnDataSet& d = *dm.SwiadczeniaPacjenta();
    DoEdycji(d);
    d.FieldByName(QString::fromLatin1(APole)).SetAsVariant(AWartosc);
    dm.SwiadczeniaZapisz(false);
}

void TfrmSwiadczeniaTemplate::PodmienDaneZWyboru(const TWybraneSwiadczenie& AWybrane) {
    KvnDataSet& d = *FdmSwiadczeniaPacjenta->SwiadczeniaPacjenta();
    DoEdycji(d);
    d.FieldByName(QStringLiteral("SWIADCZENIE")).SetAsInteger(AWybrane.Swiadczenie);
    d.FieldByName(QStringLiteral("UMOWA_NFZ"))
        .SetAsVariant(AWybrane.Umowa < 1 ? QVariant() : QVariant(AWybrane.Umowa));
    d.FieldByName(QStringLiteral("PRODUKT"))
        .SetAsVariant(AWybrane.Produkt < 1 ? QVariant() : QVariant(AWybrane.Produkt));
    d.FieldByName(QStringLiteral("WYROZNIK")).SetAsString(QString::number(AWybrane.Wyroznik));
    d.FieldByName(QStringLiteral("PUNKTY")).SetAsFloat(AWybrane.Punkty);
    d.FieldByName(QStringLiteral("WERSJA_GRUPERA")).SetAsString(QString());
    KvnTestForm();
}

void TfrmSwiadczeniaTemplate::Zakwaterowanie() {
    FListaZakwaterowan.clear();
    auto zwolnij = qScopeGuard([this] { FListaZakwaterowan.clear(); });
    const QString sprawnosc = PobierzZakwaterowanie();
    const KvnDataSet& d = *FdmSwiadczeniaPacjenta->SwiadczeniaPacjenta();
    if (EdytujZakwaterowanie(FListaZakwaterowan, sprawnosc, Data(d, "DATA_OD").date(),
                             Data(d, "DATA_DO").date()))
        ZapiszZakwaterowanie(ZakwaterowanieSprawnosc);
}

void TfrmSwiadczeniaTemplate::PobierzProdukt() {
    TdmSwiadczeniaPacjenta& dm = *FdmSwiadczeniaPacjenta;
    if (!WykonajPobranieFakturChemioterapii(dm))
        return;
    TKvnClientDataSet& s = *dm.SwiadczeniaPacjenta();
    const int klucz = Liczba(s, "KLUCZ");
    DoEdycji(s);
    s.FieldByName(QStringLiteral("WERSJA_GRUPERA")).SetAsString(QStringLiteral("CHEMIA"));
    s.FieldByName(QStringLiteral("PRODUKT_CHEMII")).SetAsInteger(WybranyProduktChemioterapii);
    dm.FakturyZakupuOtworz(klucz, 0);
    dm.FakturyZakupuUsun();
    TKvnClientDataSet& f = *dm.FakturyZakupu();
    TKvnClientDataSet& w = *dm.FakturyZakupuWstepnie();
    double ilosc = 0;
    double wartosc = 0;
    for (w.First(); !w.Eof(); w.Next()) {
        if (!w.FieldByName(QStringLiteral("AKCEPTACJA")).AsBoolean())
            continue;
        f.Append();
        KopiujPola(w, f, QStringLiteral(",SWIADCZENIE_PACJENTA,POZYCJA_OBROTU,ILOSC_SUBST_CZ,"), QString(),
                   false, false, false, false);
        f.Post();
        f.ApplyUpdates(0);
        ilosc = RoundValue(ilosc + f.FieldByName(QStringLiteral("Ilosc_jm")).AsFloat(), 4);
        wartosc = RoundValue(wartosc + f.FieldByName(QStringLiteral("Wartosc")).AsFloat(), 4);
    }
    if (ilosc <= 0) {
        dm.SwiadczeniaAnuluj();
        throw EKvnError(QStringLiteral("Brak ilości podanej substancji"));
    }
    for (const char* pole : {"ILOSC_SUBST_CHEM", "ILOSC", "ILOSC_ROZL"})
        s.FieldByName(QString::fromLatin1(pole)).SetAsFloat(ilosc);
    double cena = TruncValue(wartosc / ilosc, 4);
    // The NFZ tariff of the drug caps the price: the lowest positive "1N" tariff valid on the
    // service's last day that lies below it.
    const QDateTime koniec = Data(s, "DATA_DO");
    for (const double taryfa : TdmPobierzFakturyChemioterapii::TaryfyNFZ(
             WybranyProduktChemioterapii, TekstJesliJest(s, QStringLiteral("Kod_kreskowy")),
             koniec.isValid() ? koniec.date() : QDate()))
        if (taryfa > 0 && taryfa < cena)
            cena = taryfa;
    dm.UzupelnijDILO();
    s.FieldByName(QStringLiteral("PUNKTY_BAZOWE")).SetAsFloat(cena);
    s.FieldByName(QStringLiteral("PUNKTY")).SetAsFloat(cena);
    dm.SwiadczeniaZapisz(false);
    s.Locate(QStringLiteral("KLUCZ"), klucz);
    dm.FakturyZakupuOtworz(klucz, 0);
}

void TfrmSwiadczeniaTemplate::UsunProdukt() {
    TdmSwiadczeniaPacjenta& dm = *FdmSwiadczeniaPacjenta;
    TKvnClientDataSet& s = *dm.SwiadczeniaPacjenta();
    const int klucz = Liczba(s, "KLUCZ");
    DoEdycji(s);
    s.FieldByName(QStringLiteral("WERSJA_GRUPERA")).Clear();
    s.FieldByName(QStringLiteral("PRODUKT_CHEMII")).Clear();
    s.FieldByName(QStringLiteral("PUNKTY_BAZOWE")).SetAsFloat(0);
    s.FieldByName(QStringLiteral("PUNKTY")).SetAsFloat(1);
    for (const char* pole : {"ILOSC_SUBST_CHEM", "ILOSC", "ILOSC_ROZL"})
        s.FieldByName(QString::fromLatin1(pole)).SetAsFloat(0);
    dm.FakturyZakupuUsun();
    dm.SwiadczeniaZapisz(false);
    s.Locate(QStringLiteral("KLUCZ"), klucz);
    dm.FakturyZakupuOtworz(klucz, 0);
}

void TfrmSwiadczeniaTemplate::SpecRozliczWybierz() {
    TdmSwiadczeniaPacjenta& dm = *FdmSwiadczeniaPacjenta;
    KvnDataSet& d = *dm.SwiadczeniaPacjenta();
    int wiek = 0;
    const KvnDataSet* pacjenci = dm.Pacjenci;
    if (MaWiersz(pacjenci)) {
        const KvnField* urodzenie = pacjenci->FindField(QStringLiteral("DATAURODZENIA"));
        const QDateTime od = Data(d, "DATA_OD");
        if (urodzenie && !urodzenie->IsNull() && urodzenie->AsDateTime().isValid() && od.isValid())
            wiek = int(LataMiedzy(od.date(), urodzenie->AsDateTime().date()));
    }
    const QDateTime koniec = Data(d, "DATA_DO");
    // A day before the first day number counts as none, as the look-up's day argument does.
    const bool dzien = koniec.isValid() && KvnDays::FromDate(koniec.date()) > 0;
    if (!OpenForm(m_skSpecRozliczenie,
                  {.Kontekst = TKontekstSpecRozliczenia{&dm, dzien ? koniec.date() : QDate(), wiek},
                   .Modal = true,
                   .MasterForm = this}) ||
        !MaWiersz(dm.SpecRozliczenie()))
        return;
    const KvnDataSet* wsp = dm.SpecRozliczenieWsp();
    double wspolczynnik = MaWiersz(wsp) ? wsp->FieldByName(QStringLiteral("WSPOLCZYNNIK")).AsFloat() : 0;
    if (wspolczynnik == 0)
        wspolczynnik = 1;
    DoEdycji(d);
    d.FieldByName(QStringLiteral("SPEC_ROZL_WSP")).SetAsFloat(wspolczynnik);
    d.FieldByName(QStringLiteral("SPEC_ROZL")).SetAsString(Tekst(*dm.SpecRozliczenie(), "KOD"));
    KvnTestForm();
}

void TfrmSwiadczeniaTemplate::SpecRozliczWyczysc() {
    KvnDataSet& d = *FdmSwiadczeniaPacjenta->SwiadczeniaPacjenta();
    DoEdycji(d);
    d.FieldByName(QStringLiteral("SPEC_ROZL_WSP")).Clear();
    d.FieldByName(QStringLiteral("SPEC_ROZL")).Clear();
    KvnTestForm();
}
