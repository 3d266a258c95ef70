#include "registers/visit/rPodstawaPrzyjecia.h"

#include "clinic/dmRuchPrzychodni.h"
#include "clinic/sJednFirm.h"
#include "clinic/sSkierowania.h"
#include "clinic/sUbezp_UE.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "helpers/finfunc/FinFuncFields.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "registers/firms/dmFirmy.h"
#include "registers/firms/fFirmy.h"
#include "registers/firms/sFirmy.h"
#include "registers/lookups/tSeekKodTeryt.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/persons/fOsoby.h"
#include "registers/persons/sOsoby.h"
#include "registers/records/dmPobyty.h"
#include "registers/units/dmZaklady.h"
#include "registers/units/sZaklady.h"
#include "registers/visit/WyboryPodstawy.h"
#include "registers/visit/oDaneWizyty.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/dbcontrols/KvnDBCheckListBox.h"
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/dbcontrols/KvnDBDate.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/forms/tmpKvnForm.h"

#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kESkierowanie = QStringLiteral("Wizyta na podstawie e-skierowania");

// The document fields of each kind of insurance document: column and its caption.
struct PoleDokumentu {
    const char* kolumna;
    const char* opis;
};
struct RodzajDokumentu {
    const char* rodzaj;
    std::initializer_list<PoleDokumentu> pola;
};
const RodzajDokumentu kPanele[] = {
    {"K", {{"DOK_UBEZP_NUMER", "Numer"}}},
    {"D", {{"DOK_UBEZP_NUMER", "Numer"}, {"DOK_UBEZP_DATA_OD", "Od"}, {"DOK_UBEZP_DATA_DO", "Do"}}},
    {"Z", {{"DOK_UBEZP_NUMER", "Numer"}, {"DOK_UBEZP_DATA_DO", "Ważna do"}}},
    {"C",
     {{"DOK_UBEZP_NUMER", "Numer"},
      {"DOK_UBEZP_DATA_WYST", "Wystawiono"},
      {"DOK_UBEZP_DATA_OD", "Od"},
      {"DOK_UBEZP_DATA_DO", "Do"}}},
    {"P",
     {{"DOK_UBEZP_NUMER", "Numer"},
      {"DOK_UBEZP_DATA_WYST", "Wystawiono"},
      {"DOK_UBEZP_DATA_OD", "Od"},
      {"DOK_UBEZP_DATA_DO", "Do"}}},
    {"E",
     {{"DOK_UBEZP_RODZAJ_E", "Formularz"},
      {"DOK_UBEZP_DATA_WYST", "Wystawiono"},
      {"DOK_UBEZP_DATA_OD", "Od"},
      {"DOK_UBEZP_DATA_DO", "Do"}}},
    {"I",
     {{"DOK_UBEZP_NUMER", "Numer"},
      {"DOK_UBEZP_DATA_WYST", "Wystawiono"},
      {"DOK_UBEZP_NAZWA", "Nazwa"},
      {"DOK_UBEZP_PODMIOT", "Podmiot wyst."},
      {"DOK_UBEZP_NPWZ", "NPWZ"}}},
    {"L", {{"DOK_UBEZP_NUMER", "Numer"}, {"DOK_UBEZP_DATA_DO", "Ważna do"}}},
    {"R", {{"DOK_UBEZP_NAZWA", "Numer NIP"}}},
    {"U", {{"DOK_UBEZP_NAZWA", "Numer NIP"}}},
    {"M", {{"DOK_UBEZP_NUMER", "Numer"}, {"DOK_UBEZP_ZUS", "Instytucja"}}},
    {"G", {{"DOK_UBEZP_NAZWA", "Numer NIP"}}},
    {"S", {{"DOK_UBEZP_NAZWA", "Numer NIP"}}},
    {"N",
     {{"DOK_UBEZP_NUMER", "Numer"},
      {"DOK_UBEZP_DATA_WYST", "Wystawiono"},
      {"DOK_UBEZP_NAZWA", "Nazwa dokum."},
      {"DOK_UBEZP_PODMIOT", "Podmiot wyst."}}},
    {"W", {{"DOK_UBEZP_NUMER", "Identyfikator"}, {"DOK_UBEZP_DATA_WYST", "Sprawdzono"}}},
    {"O",
     {{"DOK_UBEZP_NUMER", "Numer"},
      {"DOK_UBEZP_DATA_WYST", "Podpisano"},
      {"DOK_UBEZP_OSW_TYP", "Typ oświadczenia"},
      {"DOK_UBEZP_OSW_PDST", "Podstawa"},
      {"DOK_UBEZP_DATA_OD", "Okres udzielenia świadczenia"},
      {"DOK_UBEZP_DATA_DO", "(jeśli oświadczenie podpisano w innym dniu niż wizyta - z opóźnieniem)"}}},
    {"B",
     {{"DOK_UBEZP_NUMER", "Numer"},
      {"DOK_UBEZP_DATA_WYST", "Wystawiono"},
      {"DOK_UBEZP_DATA_DO", "Ważna do"},
      {"DOK_UBEZP_NAZWA", "Wystawił"},
      {"DOK_UBEZP_PODMIOT", "Rodzaj zezwolenia"}}},
};

// Dictionaries of the document columns that have one.
QString SlownikKolumny(const QString& kolumna) {
    static const QHash<QString, QString> slowniki = {
        {QStringLiteral("DOK_UBEZP_RODZAJ_E"), QStringLiteral("DokUbezp_Formularze_E")},
        {QStringLiteral("DOK_UBEZP_ZUS"), QStringLiteral("DokUbezp_ZUS")},
        {QStringLiteral("DOK_UBEZP_OSW_TYP"), QStringLiteral("DokUbezp_osw_typ")},
        {QStringLiteral("DOK_UBEZP_OSW_PDST"), QStringLiteral("DokUbezp_osw_Pdst")},
    };
    return slowniki.value(kolumna);
}

bool JestData(const QString& kolumna) {
    return kolumna.contains(QStringLiteral("_DATA")) || kolumna.endsWith(QStringLiteral("POCZATEK")) ||
           kolumna.endsWith(QStringLiteral("KONIEC")) || kolumna == QLatin1String("SKR_DATA");
}

void DoEdycjiPrzegladanego(KvnDataSet& d) {
    if (d.State() == KvnDataSetState::Browse)
        d.Edit();
}

} // namespace

TrmkPodstawaPrzyjecia::TrmkPodstawaPrzyjecia(QWidget* parent) : QWidget(parent) {
    m_actionList = new TKvnActionList(this);
    m_actionList->SetStateSource(this);
    m_dsPodstawa = new KvnDataSource(this);
    m_dsUbezpieczenie = new KvnDataSource(this);
    m_dsPacjenci = new KvnDataSource(this);
    BudujStrony();
    BudujAkcje();
    TimerUwag = new QTimer(this);
    TimerUwag->setInterval(1200);
    connect(TimerUwag, &QTimer::timeout, this, [this] { OdswiezUwagi(); });
}

TrmkPodstawaPrzyjecia::~TrmkPodstawaPrzyjecia() {
    ReleaseForm(m_skFirmy);
    ReleaseForm(m_frmFirmy);
}

// --- Pages -------------------------------------------------------------------------------------

void TrmkPodstawaPrzyjecia::BudujStrony() {
    auto* uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(0, 0, 0, 0);
    PageControl = new QTabWidget(this);
    uklad->addWidget(PageControl, 1);
    tsPodstawa = StronaPodstawy();
    tsUprawnienia = StronaUprawnien();
    tsPacjent = StronaPacjenta();
    PageControl->addTab(tsPodstawa, QStringLiteral("Podstawa przyjęcia"));
    PageControl->addTab(tsUprawnienia, QStringLiteral("Szczegółowe uprawnienia"));
    PageControl->addTab(tsPacjent, QStringLiteral("Deklaracje, ubezpieczenie i inne dane pacjenta"));
    pnlUwagi = new QWidget(this);
    auto* uwagi = new QHBoxLayout(pnlUwagi);
    uwagi->setContentsMargins(0, 0, 0, 0);
    lblUwagi = new QLabel(pnlUwagi);
    uwagi->addWidget(lblUwagi, 1);
    uklad->addWidget(pnlUwagi);
}

namespace {

TKvnDBEdit* NowaEdycja(QWidget* parent, KvnDataSource* zrodlo, const QString& kolumna) {
    auto* edit = new TKvnDBEdit(parent);
    edit->setObjectName(QStringLiteral("e") + kolumna);
    edit->SetDataField(kolumna);
    edit->SetDataSource(zrodlo);
    return edit;
}

TKvnDBComboBox* NowaLista(QWidget* parent, KvnDataSource* zrodlo, const QString& kolumna,
                          const QString& slownik) {
    auto* lista = new TKvnDBComboBox(parent);
    lista->setObjectName(QStringLiteral("cb") + kolumna);
    lista->SetDataField(kolumna);
    lista->SetDictionary(slownik);
    lista->SetDataSource(zrodlo);
    return lista;
}

TKvnDBDate* NowaData(QWidget* parent, KvnDataSource* zrodlo, const QString& kolumna) {
    auto* data = new TKvnDBDate(parent);
    data->setObjectName(QStringLiteral("d") + kolumna);
    data->SetDataField(kolumna);
    data->SetDataSource(zrodlo);
    return data;
}

QToolButton* Przycisk(QWidget* parent, const QString& tekst, QAction* akcja) {
    auto* button = new QToolButton(parent);
    button->setText(tekst);
    if (akcja)
        button->setDefaultAction(akcja);
    return button;
}

} // namespace

QWidget* TrmkPodstawaPrzyjecia::StronaPodstawy() {
    auto* strona = new QWidget(this);
    auto* f = new QFormLayout(strona);
    const auto edycja = [&](const QString& opis, const QString& kolumna) {
        TKvnDBEdit* e = NowaEdycja(strona, m_dsPodstawa, kolumna);
        m_edycje.insert(kolumna, e);
        m_kontrolki << e;
        if (!opis.isNull())
            f->addRow(opis, e);
        return e;
    };
    const auto lista = [&](const QString& opis, const QString& kolumna, const QString& slownik) {
        TKvnDBComboBox* l = NowaLista(strona, m_dsPodstawa, kolumna, slownik);
        m_kontrolki << l;
        f->addRow(opis, l);
        return l;
    };
    lista(QStringLiteral("Płatnik"), QStringLiteral("DOK_UBEZP_TYP_INSTYTUCJI"),
          QStringLiteral("DokUbezp_TypPlatnika"));
    lista(QStringLiteral("Oddział NFZ"), QStringLiteral("DOK_UBEZP_ODDZIAL_NFZ"),
          QStringLiteral("OddzialyNFZ_Min"));
    lista(QStringLiteral("Skierowanie"), QStringLiteral("PODSTAWA"),
          QStringLiteral("PodstawaSwiadczeniaGabinetu"));
    TKvnDBDate* data = NowaData(strona, m_dsPodstawa, QStringLiteral("SKR_DATA"));
    m_daty.insert(QStringLiteral("SKR_DATA"), data);
    m_kontrolki << data;
    f->addRow(QStringLiteral("z dnia"), data);
    lblNumerSkierowania = new QLabel(QStringLiteral("nr skierowania"), strona);
    TKvnDBEdit* numer = NowaEdycja(strona, m_dsPodstawa, QStringLiteral("SKR_NUMERZGL"));
    m_edycje.insert(QStringLiteral("SKR_NUMERZGL"), numer);
    m_kontrolki << numer;
    f->addRow(lblNumerSkierowania, numer);
    lblESkierowanie = new QLabel(strona);
    f->addRow(QString(), lblESkierowanie);
    edycja(QStringLiteral("Lekarz kierujący"), QStringLiteral("SKR_OSOBA_OPIS"))->SetReadOnly(true);
    edycja(QStringLiteral("Nazwisko i imię"), QStringLiteral("SKR_LEK_NI"));
    edycja(QStringLiteral("nr pr. wyk.zawodu"), QStringLiteral("SKR_LEK_NR"));
    lista(QStringLiteral("Typ personelu"), QStringLiteral("SKR_LEK_TP"), QStringLiteral("TypyPersonelu"));
    TKvnDBEdit* kontrakt = edycja(QStringLiteral("kod świadcz"), QStringLiteral("SKR_KONTRAKT"));
    kontrakt->installEventFilter(this);
    edycja(QStringLiteral("Instytucja"), QStringLiteral("SKR_FIRMA_OPIS"))->SetReadOnly(true);
    edycja(QStringLiteral("kod jedn (VII / VIII)"), QStringLiteral("SKR_JEDN"));
    edycja(QString(), QStringLiteral("SKR_JEDN_VIII"));
    f->addRow(QString(), Edycja(QStringLiteral("SKR_JEDN_VIII")));
    edycja(QStringLiteral("Jednostka"), QStringLiteral("SKR_ZAKLAD_OPIS"))->SetReadOnly(true);
    cbTypWizyty = lista(QStringLiteral("Typ wizyty"), QStringLiteral("TYPWIZYTY"),
                        QStringLiteral("TypWizytyWGabinecie"));
    lblTypWizyty = qobject_cast<QLabel*>(f->labelForField(cbTypWizyty));
    lista(QStringLiteral("Progr.medyczny"), QStringLiteral("PROGRAMMED"), QStringLiteral("ProgramyMed"));
    auto* kryteria = new TKvnDBCheckListBox(strona);
    kryteria->setObjectName(QStringLiteral("clDODATKOWE_KRYTERIUM"));
    kryteria->SetDataField(QStringLiteral("DODATKOWE_KRYTERIUM"));
    kryteria->SetDictionary(QStringLiteral("DodatkoweKryteriaUprawnien"));
    kryteria->SetDataSource(m_dsPodstawa);
    m_kontrolki << kryteria;
    f->addRow(QStringLiteral("Dodatkowe kryteria"), kryteria);
    return strona;
}

QWidget* TrmkPodstawaPrzyjecia::StronaUprawnien() {
    auto* strona = new QWidget(this);
    auto* f = new QFormLayout(strona);
    const auto lista = [&](const QString& opis, const QString& kolumna, const QString& slownik) {
        TKvnDBComboBox* l = NowaLista(strona, m_dsUbezpieczenie, kolumna, slownik);
        m_kontrolki << l;
        f->addRow(opis, l);
        return l;
    };
    const auto edycja = [&](const QString& opis, const QString& kolumna) {
        TKvnDBEdit* e = NowaEdycja(strona, m_dsUbezpieczenie, kolumna);
        m_edycje.insert(kolumna, e);
        m_kontrolki << e;
        f->addRow(opis, e);
        return e;
    };
    lista(QStringLiteral("Płatnik"), QStringLiteral("DOK_UBEZP_TYP_INSTYTUCJI"),
          QStringLiteral("DokUbezp_TypPlatnika"));
    lista(QStringLiteral("Oddział NFZ"), QStringLiteral("DOK_UBEZP_ODDZIAL_NFZ"),
          QStringLiteral("OddzialyNFZ_Min"));
    lista(QStringLiteral("Tytuł ubezp"), QStringLiteral("DOK_UBEZP_TYTUL_UBEZP"),
          QStringLiteral("DokUbezp_Tytul_ubezp"));
    lista(QStringLiteral("Dokument"), QStringLiteral("DOK_UBEZP_TYP_DOKUM"),
          QStringLiteral("DokUbezp_TypDokumentu"));
    edycja(QStringLiteral("Gmina/kod"), QStringLiteral("DOK_UBEZP_GMINA"));
    edycja(QStringLiteral("Organ gminy"), QStringLiteral("DOK_UBEZP_GMINA_ORGAN"));
    edycja(QStringLiteral("Kod/akronim/CWU"), QStringLiteral("DOK_UBEZP_FIRMA_KOD"));
    edycja(QString(), QStringLiteral("DOK_UBEZP_FIRMA_AKRONIM"));
    edycja(QString(), QStringLiteral("DOK_UBEZP_FIRMA_CWU"));
    TKvnDBComboBox* panstwo = lista(QStringLiteral("Państwo"), QStringLiteral("DOK_UBEZP_PANSTWO"),
                                    QStringLiteral("DokUbezp_Panstwa"));
    m_kontrolki.removeOne(panstwo);
    panstwo->SetReadOnly(true);
    for (const auto& [kolumna, opis] :
         {std::pair{"DOK_UBEZP_POCZATEK", "Od"}, std::pair{"DOK_UBEZP_KONIEC", "do"}}) {
        TKvnDBDate* data = NowaData(strona, m_dsUbezpieczenie, QString::fromLatin1(kolumna));
        m_daty.insert(QString::fromLatin1(kolumna), data);
        f->addRow(QString::fromUtf8(opis), data);
    }
    for (const RodzajDokumentu& p : kPanele) {
        auto* panel = new QWidget(strona);
        panel->setObjectName(QStringLiteral("pnlDokument") + QString::fromLatin1(p.rodzaj));
        auto* pf = new QFormLayout(panel);
        for (const PoleDokumentu& pole : p.pola) {
            const QString kolumna = QString::fromLatin1(pole.kolumna);
            QWidget* kontrolka = nullptr;
            if (!SlownikKolumny(kolumna).isEmpty())
                kontrolka = NowaLista(panel, m_dsUbezpieczenie, kolumna, SlownikKolumny(kolumna));
            else if (JestData(kolumna))
                kontrolka = NowaData(panel, m_dsUbezpieczenie, kolumna);
            else
                kontrolka = NowaEdycja(panel, m_dsUbezpieczenie, kolumna);
            m_kontrolki << kontrolka;
            pf->addRow(QString::fromUtf8(pole.opis), kontrolka);
        }
        panel->hide();
        f->addRow(panel);
        m_panele.insert(QString::fromLatin1(p.rodzaj), panel);
    }
    return strona;
}

QWidget* TrmkPodstawaPrzyjecia::StronaPacjenta() {
    auto* strona = new QWidget(this);
    auto* f = new QFormLayout(strona);
    const struct {
        const char* kolumna;
        const char* opis;
    } pola[] = {
        {"KASACHORYCH", "Oddział NFZ"},
        {"NIESPRAWNOSCTYP", "Niesprawność"},
        {"NIESPRAWNOSCPOCZ", "od"},
        {"NIESPRAWNOSCKON", "do"},
        {"UBEZPIECZENIE", "Ubezpieczenie"},
        {"UBEZPWAZNOSC", "ważne do"},
        {"NRUBEZPIECZ", "Numer"},
        {"DOK_PO_NUMER", "Dokument"},
        {"DOK_PO_NAZWA", "Nazwa"},
        {"DOK_PO_DATA_WYST", "Wystawiono"},
        {"OpisUbezpieczyciela", "Ubezpieczyciel"},
        {"DPSLUBDOMDZIECKA", "DPS / dom dziecka"},
        {"NAUKA", "Nauka"},
        {"CUDZTYP2", "Cudzoziemiec"},
        {"ADRPANSTWO", "Państwo"},
        {"CUDZTYP", "Rodzaj"},
        {"CUDZDOKUMENT", "Dokument"},
        {"Opis_cwu", "C.Wyk.Ubezp"},
    };
    for (const auto& p : pola) {
        TKvnDBEdit* e = NowaEdycja(strona, m_dsPacjenci, QString::fromLatin1(p.kolumna));
        e->SetReadOnly(true);
        f->addRow(QString::fromUtf8(p.opis), e);
    }
    TKvnDBComboBox* uchodzca =
        NowaLista(strona, m_dsPacjenci, QStringLiteral("UCHODZCA"), QStringLiteral("TakNie"));
    m_kontrolki << uchodzca;
    f->addRow(QStringLiteral("Uchodźca"), uchodzca);
    return strona;
}

void TrmkPodstawaPrzyjecia::BudujAkcje() {
    const auto akcja = [this](const QString& caption, const QString& states, auto&& execute) {
        auto* a = new TKvnAction(m_actionList, caption);
        a->SetActionStates(states);
        a->OnExecute = [execute](QObject*) { execute(); };
        return a;
    };
    actLekarzSzukaj = akcja(QStringLiteral("Szukaj lekarza"), QString(), [this] {
        const TWyboryPodstawy& w = TWyboryPodstawy::Current();
        if (!w.Lekarz)
            return;
        const KvnDataSet* d = Podstawa();
        const int zaklad = Liczba(d, QStringLiteral("SKR_ZAKLAD"));
        const int firma = Liczba(d, QStringLiteral("SKR_FIRMA"));
        const auto wybrano = [this](KvnDataSet& o) { WybranoLekarza(o); };
        if (zaklad > 0)
            w.Lekarz(this, QStringLiteral("Z"), zaklad, TekstJesliJest(*d, QStringLiteral("SKR_ZAKLAD_OPIS")),
                     wybrano);
        else if (firma > 0)
            w.Lekarz(this, QStringLiteral("F"), firma, TekstJesliJest(*d, QStringLiteral("SKR_FIRMA_OPIS")),
                     wybrano);
        else
            w.Lekarz(this, QString(), 0, QString(), wybrano);
    });
    const auto osoba = [this](int klucz) {
        if (const auto& w = TWyboryPodstawy::Current().OsobaLekarza)
            w(this, klucz, [this](KvnDataSet& o) { WybranoLekarza(o); });
    };
    actLekarzNowy =
        akcja(QStringLiteral("Nowy lekarz"), QStringLiteral("[USER]\nOSOBYNEW\n"), [osoba] { osoba(0); });
    actLekarzEdycja = akcja(QStringLiteral("Edycja danych lekarza"),
                            QStringLiteral("[FORM]\nJESTLEKARZ\n[USER]\nOSOBYEDIT\n"),
                            [this, osoba] { osoba(Liczba(Podstawa(), QStringLiteral("SKR_OSOBA"))); });
    actFirmaSzukaj = akcja(QStringLiteral("Szukaj firmę"), QString(), [this] {
        TOpenFormParams params;
        params.Modal = true;
        params.OnSetResult = [this](QObject*, KvnDataSet* firma) {
            if (firma)
                WybranoFirme(*firma);
        };
        OpenForm(m_skFirmy, params);
    });
    const auto firma = [this](int klucz) {
        TOpenFormParams params;
        params.Args = {klucz};
        params.Modal = true;
        params.OnSetResult = [this](QObject*, KvnDataSet* f) {
            if (f)
                WybranoFirme(*f);
        };
        OpenForm(m_frmFirmy, params);
    };
    actFirmaNowa =
        akcja(QStringLiteral("Nowa firma"), QStringLiteral("[USER]\nFIRMYNEW\n"), [firma] { firma(0); });
    actFirmaEdycja =
        akcja(QStringLiteral("Edycja danych firmy"), QStringLiteral("[FORM]\nJESTFIRMA\n[USER]\nFIRMYEDIT\n"),
              [this, firma] { firma(Liczba(Podstawa(), QStringLiteral("SKR_FIRMA"))); });
    actCanEdit = akcja(QString(), QStringLiteral("[FORM]\nCANEDIT\n[USER]\nEDIT\n"), [] {});
    actCanEditDaty = akcja(QString(), QStringLiteral("[FORM]\nCANEDIT\n!EWUS\n[USER]\nEDIT\n"), [] {});
    const QString ubiegle = QStringLiteral("[FORM]\nSADANE\nCANEDIT\n[USER]\nEDIT\n");
    actUbSkierowania =
        akcja(QStringLiteral("Ubiegłe skierowania"), ubiegle, [this] { UbiegleSkierowania(0, false); });
    actUbSkierowania0 = akcja(QStringLiteral("Z odbytych wizyt w gabinetach"), ubiegle,
                              [this] { UbiegleSkierowania(0, false); });
    actUbSkierowania0a =
        akcja(QStringLiteral("Z odbytych wizyt w gabinetach - ignoruj wydanie informacji dla kierującego"),
              QString(), [this] { UbiegleSkierowania(0, true); });
    actUbSkierowania2 = akcja(QStringLiteral("Ze skierowań pobranych z P1"), ubiegle,
                              [this] { UbiegleSkierowania(2, false); });
    actJednostka = akcja(QStringLiteral("Wybór jednostki"), QStringLiteral("[FORM]\nCANEDIT\n[USER]\nEDIT\n"),
                         [this] { WybierzJednostke(); });
    actUbezpieczycielUE =
        akcja(QStringLiteral("Kod/akronim/CWU"), QStringLiteral("[FORM]\nCANEDIT\n[USER]\nEDIT\n"),
              [this] { WybierzUbezpieczycielaUE(); });
    actGmina = akcja(QStringLiteral("Wybór gminy"), QStringLiteral("[FORM]\nCANEDIT\n[USER]\nEDIT\n"),
                     [this] { WybierzGmine(); });
    actEWUS = akcja(QStringLiteral("Sprawdź w eWUŚ"), QString(), [this] { SprawdzEWUS(); });
    actLekarzCzysc = akcja(QStringLiteral("Usuń lekarza"), QString(), [this] { WyczyscLekarza(); });
    actFirmaCzysc = akcja(QStringLiteral("Usuń firmę"), QString(), [this] { WyczyscFirme(); });
    actZakladCzysc = akcja(QStringLiteral("Usuń jednostkę"), QString(), [this] { WyczyscZaklad(); });
    actGminaCzysc = akcja(QStringLiteral("Usuń gminę"), QString(), [this] { WyczyscGmine(); });
    // Visibility is the frame's own (ActionListKvnTestForm): what needs a window of a subsystem
    // that is not part of the program stays hidden; the states only enable.

    // Buttons and menus beside their fields.
    QFormLayout* f = static_cast<QFormLayout*>(tsPodstawa->layout());
    auto* lekarz = Przycisk(tsPodstawa, QStringLiteral("..."), actLekarzSzukaj);
    auto* menuLekarza = new QMenu(lekarz);
    menuLekarza->addActions({actLekarzSzukaj, actLekarzNowy, actLekarzEdycja});
    lekarz->setMenu(menuLekarza);
    f->addRow(QString(), lekarz);
    auto* firmy = Przycisk(tsPodstawa, QStringLiteral("..."), actFirmaSzukaj);
    auto* menuFirmy = new QMenu(firmy);
    menuFirmy->addActions({actFirmaSzukaj, actFirmaNowa, actFirmaEdycja});
    firmy->setMenu(menuFirmy);
    f->addRow(QString(), firmy);
    f->addRow(QString(), Przycisk(tsPodstawa, QStringLiteral("..."), actJednostka));
    for (TKvnAction* a : {actLekarzCzysc, actFirmaCzysc, actZakladCzysc})
        f->addRow(QString(), Przycisk(tsPodstawa, QStringLiteral("X"), a));
    // Codes typed by hand describe the unit anew.
    for (const char* kolumna : {"SKR_JEDN", "SKR_JEDN_VIII"})
        connect(Edycja(QString::fromLatin1(kolumna)), &QLineEdit::editingFinished, this,
                [this] { OdswiezOpisJednostki(); });
    auto* ub = new QToolButton(tsPodstawa);
    ub->setDefaultAction(actUbSkierowania);
    auto* menuUb = new QMenu(ub);
    menuUb->addActions({actUbSkierowania0, actUbSkierowania0a, actUbSkierowania2});
    ub->setMenu(menuUb);
    f->addRow(QString(), ub);
    btnSkierowanieP1 = new QPushButton(QStringLiteral("Skierowanie z P1"), tsPodstawa);
    connect(btnSkierowanieP1, &QPushButton::clicked, actUbSkierowania2, &QAction::trigger);
    btnSkierowanieP1->hide();
    f->addRow(QString(), btnSkierowanieP1);
    auto* fu = static_cast<QFormLayout*>(tsUprawnienia->layout());
    fu->addRow(QString(), Przycisk(tsUprawnienia, QStringLiteral("..."), actGmina));
    fu->addRow(QString(), Przycisk(tsUprawnienia, QStringLiteral("X"), actGminaCzysc));
    fu->addRow(QString(), Przycisk(tsUprawnienia, QStringLiteral("..."), actUbezpieczycielUE));
    static_cast<QFormLayout*>(tsPacjent->layout())
        ->addRow(QString(), Przycisk(tsPacjent, QString(), actEWUS));
}

// --- Installation and states -------------------------------------------------------------------

void TrmkPodstawaPrzyjecia::Install(TobjDaneWizyty* AobjDaneWizyty, KvnDataSet* APodstawa,
                                    KvnDataSet* AUbezpieczenie, bool AUserEdit, bool APrzychodnia,
                                    bool AUprawnieniaDodatkowe) {
    FobjDaneWizyty = AobjDaneWizyty;
    m_dsPacjenci->SetDataSet(
        AobjDaneWizyty && AobjDaneWizyty->dmPacjenci() ? AobjDaneWizyty->dmPacjenci()->Pacjenci() : nullptr);
    lblESkierowanie->clear();
    m_dsPodstawa->SetDataSet(APodstawa);
    if (!APodstawa) {
        PageControl->tabBar()->hide();
        PageControl->setCurrentWidget(tsUprawnienia);
        pnlUwagi->hide();
    }
    m_dsUbezpieczenie->SetDataSet(AUbezpieczenie);
    FPrzychodnia = APrzychodnia;
    actUbSkierowania->setVisible(FPrzychodnia);
    FTrybUbSkierowania = 0;
    FIgnorujInformacjeDlaKierujacego = false;
    const TKvnProgram* program = TKvnProgram::Current();
    btnSkierowanieP1->setVisible(
        program && program->ProgramId.compare(QStringLiteral("WROTNIA"), Qt::CaseInsensitive) == 0);
    FdmRuchPrzychodni = AobjDaneWizyty ? AobjDaneWizyty->dmRuchPrzychodni() : nullptr;
    // The referral rules of the clinic visits module apply to the host's datasets as well.
    if (FPrzychodnia && FdmRuchPrzychodni) {
        for (KvnField* zrodlo : FdmRuchPrzychodni->Skierowania()->Fields()) {
            if (zrodlo->FieldKind() != KvnFieldKind::Data || !zrodlo->OnChange)
                continue;
            for (KvnDataSet* cel : {APodstawa, AUbezpieczenie}) {
                KvnField* pole = cel ? cel->FindField(zrodlo->FieldName()) : nullptr;
                if (pole && !pole->OnChange)
                    pole->OnChange = zrodlo->OnChange;
            }
        }
    }
    FUprawnieniaDodatkowe = AUprawnieniaDodatkowe;
    if (FUprawnieniaDodatkowe) {
        PageControl->tabBar()->hide();
        PageControl->setCurrentWidget(tsUprawnienia);
    } else if (APodstawa) {
        PageControl->setCurrentWidget(tsPodstawa);
    }
    Uprawnienia(AUserEdit);
    FSkierowaniaDlaZakladu = 0;
    if (FobjDaneWizyty)
        TimerUwag->start();
    ActionListKvnTestForm();
}

void TrmkPodstawaPrzyjecia::Uprawnienia(bool AUserEdit) {
    m_actionList->SetUserState(QStringLiteral("EDIT"), AUserEdit);
    const auto prawo = [](const QString& prawo, const QString& wartosci) {
        return HasUserRight(QStringLiteral("KARTOTEKI"), prawo, 0, wartosci, false, false);
    };
    m_actionList->SetUserState(QStringLiteral("FIRMYEDIT"),
                               prawo(QStringLiteral("FIRMY"), QStringLiteral("EDIT;NEW")));
    m_actionList->SetUserState(QStringLiteral("FIRMYNEW"),
                               prawo(QStringLiteral("FIRMY"), QStringLiteral("NEW")));
    m_actionList->SetUserState(QStringLiteral("OSOBYEDIT"),
                               prawo(QStringLiteral("OSOBY"), QStringLiteral("EDIT;NEW")));
    m_actionList->SetUserState(QStringLiteral("OSOBYNEW"),
                               prawo(QStringLiteral("OSOBY"), QStringLiteral("NEW")));
}

KvnDataSet* TrmkPodstawaPrzyjecia::Podstawa() const {
    return m_dsPodstawa->DataSet();
}

KvnDataSet* TrmkPodstawaPrzyjecia::Ubezpieczenie() const {
    return m_dsUbezpieczenie->DataSet();
}

KvnDataSet* TrmkPodstawaPrzyjecia::Pacjent() const {
    return m_dsPacjenci->DataSet();
}

void TrmkPodstawaPrzyjecia::ActionListKvnTestForm() {
    KvnDataSet* podstawa = Podstawa();
    KvnDataSet* ubezpieczenie = Ubezpieczenie();
    const bool sadane = podstawa ? MaWiersz(podstawa) && MaWiersz(ubezpieczenie) && MaWiersz(Pacjent())
                                 : MaWiersz(ubezpieczenie);
    const bool edycja = (podstawa && podstawa->Active() && Edytowany(*podstawa)) ||
                        (ubezpieczenie && ubezpieczenie->Active() && Edytowany(*ubezpieczenie));
    m_actionList->SetFormState(QStringLiteral("SADANE"), sadane);
    m_actionList->SetFormState(QStringLiteral("EDIT"), edycja);
    const bool edytowalna = !FBlokada && m_actionList->GetUserState(QStringLiteral("EDIT"));
    m_actionList->SetFormState(QStringLiteral("CANEDIT"), edytowalna);
    m_actionList->SetFormState(QStringLiteral("JESTLEKARZ"),
                               Liczba(podstawa, QStringLiteral("SKR_OSOBA")) > 0);
    m_actionList->SetFormState(QStringLiteral("JESTFIRMA"),
                               Liczba(podstawa, QStringLiteral("SKR_FIRMA")) > 0);
    m_actionList->SetFormState(QStringLiteral("JESTZAKLAD"),
                               Liczba(podstawa, QStringLiteral("SKR_ZAKLAD")) > 0);
    const QString rodzaj = MaWiersz(ubezpieczenie)
                               ? TekstJesliJest(*ubezpieczenie, QStringLiteral("DOK_UBEZP_TYP_DOKUM"))
                               : QString();
    m_actionList->SetFormState(
        QStringLiteral("JESTGMINA"),
        MaWiersz(ubezpieczenie) &&
            !TekstJesliJest(*ubezpieczenie, QStringLiteral("DOK_UBEZP_GMINA")).isEmpty());
    const bool ewus = rodzaj == QLatin1String("W");
    m_actionList->SetFormState(QStringLiteral("EWUS"), ewus);

    for (QWidget* kontrolka : std::as_const(m_kontrolki))
        if (auto* c = dynamic_cast<TKvnControl*>(kontrolka))
            c->SetReadOnly(!edytowalna);
    for (TKvnDBEdit* opis :
         {Edycja(QStringLiteral("SKR_OSOBA_OPIS")), Edycja(QStringLiteral("SKR_FIRMA_OPIS")),
          Edycja(QStringLiteral("SKR_ZAKLAD_OPIS"))})
        opis->SetReadOnly(true);
    for (const char* kolumna : {"DOK_UBEZP_POCZATEK", "DOK_UBEZP_KONIEC"})
        Data(QString::fromLatin1(kolumna))->SetReadOnly(!edytowalna || ewus);

    const TWyboryPodstawy& w = TWyboryPodstawy::Current();
    actLekarzSzukaj->setVisible(edytowalna && static_cast<bool>(w.Lekarz));
    actLekarzNowy->setVisible(static_cast<bool>(w.OsobaLekarza));
    actLekarzEdycja->setVisible(static_cast<bool>(w.OsobaLekarza));
    actJednostka->setVisible(edytowalna);
    actFirmaSzukaj->setVisible(edytowalna);
    actLekarzCzysc->setVisible(edytowalna && m_actionList->GetFormState(QStringLiteral("JESTLEKARZ")));
    actFirmaCzysc->setVisible(edytowalna && m_actionList->GetFormState(QStringLiteral("JESTFIRMA")));
    actZakladCzysc->setVisible(edytowalna && m_actionList->GetFormState(QStringLiteral("JESTZAKLAD")));
    actGminaCzysc->setVisible(edytowalna && m_actionList->GetFormState(QStringLiteral("JESTGMINA")));
    actUbezpieczycielUE->setEnabled(edytowalna);
    actGmina->setVisible(edytowalna && static_cast<bool>(w.KodTeryt));
    const bool skierowania = FdmRuchPrzychodni != nullptr;
    actUbSkierowania->setVisible(FPrzychodnia && skierowania);
    for (TKvnAction* a : {actUbSkierowania0, actUbSkierowania0a, actUbSkierowania2})
        a->setVisible(skierowania);

    // The e-WUS check of the patient page.
    const TKvnProgram* program = TKvnProgram::Current();
    KvnDataSet* pacjent = Pacjent();
    actEWUS->setVisible(!FUprawnieniaDodatkowe && edytowalna && program && !program->eWUS_usr.isEmpty() &&
                        !program->eWUS_psw.isEmpty() && MaWiersz(pacjent) &&
                        pacjent->State() == KvnDataSetState::Browse &&
                        !TekstJesliJest(*pacjent, QStringLiteral("PESEL")).isEmpty());

    for (auto it = m_panele.cbegin(); it != m_panele.cend(); ++it)
        it.value()->setVisible(it.key() == rodzaj);
    lblNumerSkierowania->setText(MaWiersz(podstawa) &&
                                         TekstJesliJest(*podstawa, QStringLiteral("PODSTAWA")) == u"D"
                                     ? QStringLiteral("nr karty DILO")
                                     : QStringLiteral("nr skierowania"));
}

bool TrmkPodstawaPrzyjecia::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edycja(QStringLiteral("SKR_KONTRAKT")) && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        const bool bezShift = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        const QString tekst = Edycja(QStringLiteral("SKR_KONTRAKT"))->text();
        if (enter && bezShift && m_actionList->GetFormState(QStringLiteral("CANEDIT")) &&
            !tekst.trimmed().isEmpty())
            WpisanoKodSwiadczeniodawcy(tekst);
    }
    return QWidget::eventFilter(watched, event);
}

// --- Doctor, firm and unit ---------------------------------------------------------------------

void TrmkPodstawaPrzyjecia::WybranoLekarza(KvnDataSet& AOsoba) {
    KvnDataSet* d = Podstawa();
    if (!d)
        return;
    DoEdycjiPrzegladanego(*d);
    d->FieldByName(QStringLiteral("SKR_LEK_NI"))
        .SetAsString(TekstJesliJest(AOsoba, QStringLiteral("NAZWISKO")) + u' ' +
                     TekstJesliJest(AOsoba, QStringLiteral("IMIE")));
    d->FieldByName(QStringLiteral("SKR_LEK_NR"))
        .SetAsString(TekstJesliJest(AOsoba, QStringLiteral("SYMBOL")));
    d->FieldByName(QStringLiteral("SKR_LEK_TP"))
        .SetAsString(TekstJesliJest(AOsoba, QStringLiteral("TYP_PERSONELU")));
    d->FieldByName(QStringLiteral("SKR_OSOBA"))
        .SetAsInteger(AOsoba.FieldByName(QStringLiteral("KLUCZ")).AsInteger());
    d->FieldByName(QStringLiteral("PODSTAWA")).SetAsString(QStringLiteral("S"));
    KvnField& data = d->FieldByName(QStringLiteral("SKR_DATA"));
    if (data.IsNull())
        data.SetAsDateTime(QDateTime(QDate::currentDate(), QTime()));
}

void TrmkPodstawaPrzyjecia::WyczyscLekarza() {
    KvnDataSet* d = Podstawa();
    if (Liczba(d, QStringLiteral("SKR_OSOBA")) <= 0)
        return;
    DoEdycjiPrzegladanego(*d);
    for (const char* kolumna : {"SKR_LEK_NI", "SKR_LEK_NR", "SKR_LEK_TP", "SKR_OSOBA"})
        d->FieldByName(QString::fromLatin1(kolumna)).Clear();
}

int TrmkPodstawaPrzyjecia::WlasnaFirma() const {
    const TKvnProgram* program = TKvnProgram::Current();
    return program ? program->Variables.ReadAsInteger(QStringLiteral("Firma"), QStringLiteral("Klucz"), 0)
                   : 0;
}

void TrmkPodstawaPrzyjecia::WybranoFirme(KvnDataSet& AFirma) {
    UstawFirme(AFirma.FieldByName(QStringLiteral("KLUCZ")).AsInteger(),
               TekstJesliJest(AFirma, QStringLiteral("KOD_SWIADCZ")));
}

void TrmkPodstawaPrzyjecia::UstawFirme(int klucz, const QString& kod) {
    KvnDataSet* d = Podstawa();
    if (!d)
        return;
    DoEdycjiPrzegladanego(*d);
    d->FieldByName(QStringLiteral("SKR_KONTRAKT")).SetAsString(kod);
    d->FieldByName(QStringLiteral("SKR_FIRMA")).SetAsInteger(klucz);
    if (klucz != WlasnaFirma())
        d->FieldByName(QStringLiteral("SKR_ZAKLAD")).Clear();
}

void TrmkPodstawaPrzyjecia::WyczyscFirme() {
    KvnDataSet* d = Podstawa();
    if (Liczba(d, QStringLiteral("SKR_FIRMA")) <= 0)
        return;
    DoEdycjiPrzegladanego(*d);
    d->FieldByName(QStringLiteral("SKR_KONTRAKT")).Clear();
    d->FieldByName(QStringLiteral("SKR_FIRMA")).Clear();
    OdswiezOpisJednostki();
}

QString TrmkPodstawaPrzyjecia::KodSwiadczeniodawcy(const QString& ATekst) {
    if (!ATekst.contains(u'/'))
        return ATekst.trimmed();
    return ATekst.section(u'/', 1, 1);
}

bool TrmkPodstawaPrzyjecia::WpisanoKodSwiadczeniodawcy(const QString& ATekst) {
    KvnDataSet* d = Podstawa();
    const QString kod = KodSwiadczeniodawcy(ATekst);
    if (!d || kod.isEmpty())
        return false;
    const int firma = TdmFirmy::FirmaSwiadczeniodawcy(kod);
    if (firma == 0)
        return false;
    DoEdycjiPrzegladanego(*d);
    d->FieldByName(QStringLiteral("SKR_FIRMA")).SetAsInteger(firma);
    d->FieldByName(QStringLiteral("PODSTAWA")).SetAsString(QStringLiteral("S"));
    return true;
}

void TrmkPodstawaPrzyjecia::WybierzJednostke() {
    KvnDataSet* d = Podstawa();
    if (!d)
        return;
    const TWyboryPodstawy& w = TWyboryPodstawy::Current();
    const int firma = Liczba(d, QStringLiteral("SKR_FIRMA"));
    if (firma > 0 && firma != WlasnaFirma()) {
        if (!TskJednFirm::Wybierz(this, firma, TekstJesliJest(*d, QStringLiteral("SKR_FIRMA_OPIS"))))
            return;
        DoEdycjiPrzegladanego(*d);
        d->FieldByName(QStringLiteral("SKR_JEDN")).SetAsString(TskJednFirm::KodVII);
        d->FieldByName(QStringLiteral("SKR_JEDN_VIII")).SetAsString(TskJednFirm::KodVIII);
        d->FieldByName(QStringLiteral("SKR_ZAKLAD")).Clear();
        return;
    }
    if (w.Zaklad)
        w.Zaklad(this, [this](KvnDataSet& zaklad) { WybranoZaklad(zaklad); });
}

void TrmkPodstawaPrzyjecia::WybranoZaklad(KvnDataSet& AZaklad) {
    KvnDataSet* d = Podstawa();
    if (!d)
        return;
    DoEdycjiPrzegladanego(*d);
    d->FieldByName(QStringLiteral("SKR_JEDN"))
        .SetAsString(TekstJesliJest(AZaklad, QStringLiteral("NRJEDNOSTKI")));
    d->FieldByName(QStringLiteral("SKR_JEDN_VIII"))
        .SetAsString(TekstJesliJest(AZaklad, QStringLiteral("SYMBOL")));
    d->FieldByName(QStringLiteral("SKR_ZAKLAD"))
        .SetAsInteger(AZaklad.FieldByName(QStringLiteral("KLUCZ")).AsInteger());
    if (Liczba(d, QStringLiteral("SKR_FIRMA")) > 0)
        return;
    const int wlasna = WlasnaFirma();
    if (QString kod; TdmFirmy::KodSwiadczeniodawcy(wlasna, kod))
        UstawFirme(wlasna, kod);
}

void TrmkPodstawaPrzyjecia::WyczyscZaklad() {
    KvnDataSet* d = Podstawa();
    if (Liczba(d, QStringLiteral("SKR_ZAKLAD")) <= 0)
        return;
    DoEdycjiPrzegladanego(*d);
    for (const char* kolumna : {"SKR_JEDN", "SKR_JEDN_VIII", "SKR_ZAKLAD"})
        d->FieldByName(QString::fromLatin1(kolumna)).Clear();
}

void TrmkPodstawaPrzyjecia::OdswiezOpisJednostki() {
    // The descriptions are calculated fields of the host's dataset; a refresh recalculates them.
    if (auto* d = dynamic_cast<TKvnClientDataSet*>(Podstawa()); d && Edytowany(*d))
        d->FieldByName(QStringLiteral("SKR_ZAKLAD"))
            .SetAsVariant(d->FieldByName(QStringLiteral("SKR_ZAKLAD")).AsVariant());
}

// --- Previous referrals ------------------------------------------------------------------------

void TrmkPodstawaPrzyjecia::UbiegleSkierowania(int ATryb, bool AIgnorujInformacjeDlaKierujacego) {
    FTrybUbSkierowania = ATryb;
    FIgnorujInformacjeDlaKierujacego = AIgnorujInformacjeDlaKierujacego;
    if (!FobjDaneWizyty || !FdmRuchPrzychodni)
        return;
    bool sa = false;
    {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        const auto przywroc = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
        const TKvnParamList ustawienia = TdmZaklady::UstawieniaZakladu(FSkierowaniaDlaZakladu);
        const int dni = ustawienia.ReadAsBoolean(QStringLiteral("Domyslne"),
                                                 QStringLiteral("UwzgledniacStareSkierowania"), false)
                            ? 7000
                            : 365;
        sa = FobjDaneWizyty->UtworzSkierowania(
            FobjDaneWizyty->Pacjent(), QDateTime(QDate::currentDate().addDays(-dni), QTime()),
            FSkierowaniaDlaZakladu, false, FTrybUbSkierowania, FIgnorujInformacjeDlaKierujacego);
    }
    TKvnClientDataSet& skierowania = *FdmRuchPrzychodni->Skierowania();
    if (!sa || skierowania.IsEmpty())
        throw EKvnError(QStringLiteral("Brak wcześniejszych skierowań"));
    if (!TskSkierowania::Wybierz(this, skierowania))
        return;
    PrzejmijSkierowanie(skierowania);
}

void TrmkPodstawaPrzyjecia::PrzejmijSkierowanie(KvnDataSet& ASkierowanie) {
    KvnDataSet* podstawa = Podstawa();
    KvnDataSet* ubezpieczenie = Ubezpieczenie();
    if (!podstawa)
        return;
    KvnField* przypadek = podstawa->FindField(QStringLiteral("PRZYPADEK"));
    const QVariant zapamietany = przypadek ? przypadek->AsVariant() : QVariant();
    DoEdycjiPrzegladanego(*podstawa);
    const QString bezPlatnika = QStringLiteral(",DOK_UBEZP_TYP_INSTYTUCJI,DOK_UBEZP_ODDZIAL_NFZ,");
    KopiujPola(ASkierowanie, *podstawa, {}, bezPlatnika, false, false, true, false);
    if (ubezpieczenie && ubezpieczenie != podstawa) {
        DoEdycjiPrzegladanego(*ubezpieczenie);
        const QString rodzaj = TekstJesliJest(ASkierowanie, QStringLiteral("DOK_UBEZP_TYP_DOKUM"));
        const bool dokumentSkierowania = rodzaj != QLatin1String("W") && rodzaj != QLatin1String("O");
        if (!dokumentSkierowania ||
            !TekstJesliJest(*ubezpieczenie, QStringLiteral("DOK_UBEZP_TYP_DOKUM")).isEmpty()) {
            // The host's own insurance document stays: the referral row loses its document first.
            DoEdycjiPrzegladanego(ASkierowanie);
            TobjDaneWizyty::WyczyscUbezpieczenie(ASkierowanie);
            ASkierowanie.Post();
        }
        KopiujPola(ASkierowanie, *ubezpieczenie, {}, bezPlatnika, false, false, true, false);
    }
    if (przypadek && przypadek->IsNull() && !zapamietany.isNull())
        przypadek->SetAsVariant(zapamietany);
    for (KvnDataSet* d : {podstawa, ubezpieczenie})
        if (KvnField* choroba = d ? d->FindField(QStringLiteral("CHOROBAZAS1")) : nullptr)
            if (const KvnField* z = ASkierowanie.FindField(QStringLiteral("CHOROBA")))
                choroba->SetAsVariant(z->AsVariant());
}

// --- Commune, EU insurer, e-WUS and remarks ----------------------------------------------------

void TrmkPodstawaPrzyjecia::WybierzGmine() {
    KvnDataSet* d = Ubezpieczenie();
    const auto& wybor = TWyboryPodstawy::Current().KodTeryt;
    if (!d || !wybor)
        return;
    const QString kod = wybor(this);
    if (kod.isEmpty())
        return;
    DoEdycjiPrzegladanego(*d);
    d->FieldByName(QStringLiteral("DOK_UBEZP_GMINA")).SetAsString(kod);
}

void TrmkPodstawaPrzyjecia::WyczyscGmine() {
    KvnDataSet* d = Ubezpieczenie();
    if (!MaWiersz(d))
        return;
    DoEdycjiPrzegladanego(*d);
    d->FieldByName(QStringLiteral("DOK_UBEZP_GMINA")).Clear();
}

void TrmkPodstawaPrzyjecia::WybierzUbezpieczycielaUE() {
    KvnDataSet* d = Ubezpieczenie();
    if (!MaWiersz(d))
        return;
    if (!TskUbezp_UE::Wybierz(this, TekstJesliJest(*d, QStringLiteral("DOK_UBEZP_PANSTWO")),
                              TekstJesliJest(*d, QStringLiteral("DOK_UBEZP_FIRMA_AKRONIM")),
                              TekstJesliJest(*d, QStringLiteral("DOK_UBEZP_FIRMA_KOD"))))
        return;
    DoEdycjiPrzegladanego(*d);
    d->FieldByName(QStringLiteral("DOK_UBEZP_FIRMA_KOD")).SetAsString(TskUbezp_UE::KodInst);
    d->FieldByName(QStringLiteral("DOK_UBEZP_FIRMA_CWU")).SetAsString(TskUbezp_UE::Id);
    d->FieldByName(QStringLiteral("DOK_UBEZP_PANSTWO")).SetAsString(TskUbezp_UE::Kraj);
    if (TekstJesliJest(*d, QStringLiteral("DOK_UBEZP_FIRMA_AKRONIM")).isEmpty())
        d->FieldByName(QStringLiteral("DOK_UBEZP_FIRMA_AKRONIM")).SetAsString(TskUbezp_UE::Nazwa);
}

void TrmkPodstawaPrzyjecia::SprawdzEWUS() {
    if (!FobjDaneWizyty || !FobjDaneWizyty->dmPacjenci())
        return;
    if (!Question(QStringLiteral("Czy sprawdzić uprawnienia pacjenta ?")))
        throw EKvnAbort();
    const TKvnProgram* program = TKvnProgram::Current();
    if (!program)
        return;
    FobjDaneWizyty->dmPacjenci()->WeryfikacjaEWUS(program->eWUS_usr, program->eWUS_psw, program->eWUS_idntLek,
                                                  true);
}

void TrmkPodstawaPrzyjecia::OdswiezUwagi() {
    if (!FobjDaneWizyty)
        return;
    const auto eSkierowanie = [](const KvnDataSet* d) {
        return MaWiersz(d) && !TekstJesliJest(*d, QStringLiteral("SKR_ROOT")).isEmpty() &&
               !TekstJesliJest(*d, QStringLiteral("SKR_EXTENSION")).isEmpty();
    };
    const QString stan = FobjDaneWizyty->State();
    if ((stan == QLatin1String("GABINETLEKARSKI") || stan == QLatin1String("ZABIEGOWODIAGNOSTYCZNY")) &&
        pnlUwagi->isVisibleTo(this) && FdmRuchPrzychodni) {
        lblUwagi->setText(eSkierowanie(Podstawa()) ? kESkierowanie : QString());
        return;
    }
    if ((stan == QLatin1String("ODDZIAL") || stan == QLatin1String("WROTNIA")) && FobjDaneWizyty->dmPobyty())
        lblESkierowanie->setText(eSkierowanie(FobjDaneWizyty->dmPobyty()->Pobyty()) ? kESkierowanie
                                                                                    : QString());
}

namespace {

// The row a look-up or form handed back, to the frame's handler.
TOpenFormParams WyborModalny(const TWyboryPodstawy::Wybrano& AWybrano) {
    TOpenFormParams params;
    params.Modal = true;
    params.OnSetResult = [AWybrano](QObject*, KvnDataSet* wiersz) {
        if (wiersz)
            AWybrano(*wiersz);
    };
    return params;
}

} // namespace

TWyboryPodstawy TWyboryPodstawy::Rejestrow() {
    // Each choice makes its window and frees it afterwards: a window kept past the frame would
    // outlive the session whose data it shows.
    TWyboryPodstawy w;
    w.Lekarz = [](QWidget*, const QString& ATypPracodawcy, int APracodawca, const QString& AOpis,
                  const Wybrano& AWybrano) {
        QPointer<TskOsoby> okno;
        const auto zwolnij = qScopeGuard([&okno] { ReleaseForm(okno); });
        TOpenFormParams params = WyborModalny(AWybrano);
        if (ATypPracodawcy.isEmpty())
            params.Args = {false, true, QChar(u'L')};
        else
            params.Args = {false, true, QChar(u'L'), ATypPracodawcy.at(0), APracodawca, AOpis};
        return OpenForm(okno, params);
    };
    w.OsobaLekarza = [](QWidget*, int AOsoba, const Wybrano& AWybrano) {
        QPointer<TfrmOsoby> okno;
        const auto zwolnij = qScopeGuard([&okno] { ReleaseForm(okno); });
        TOpenFormParams params = WyborModalny(AWybrano);
        params.Args = {AOsoba, QChar(u'L')};
        return OpenForm(okno, params);
    };
    w.Zaklad = [](QWidget*, const Wybrano& AWybrano) {
        QPointer<TskZaklady> okno;
        const auto zwolnij = qScopeGuard([&okno] { ReleaseForm(okno); });
        TOpenFormParams params = WyborModalny(AWybrano);
        params.Args = {QChar(u'P')};
        return OpenForm(okno, params);
    };
    w.KodTeryt = [](QWidget*) {
        QPointer<TtrSeekKodTeryt> okno;
        const auto zwolnij = qScopeGuard([&okno] { ReleaseForm(okno); });
        return TtrSeekKodTeryt::Wybierz(okno);
    };
    return w;
}

TWyboryPodstawy& TWyboryPodstawy::Current() {
    static TWyboryPodstawy wybory = Rejestrow();
    return wybory;
}

void TrmkPodstawaPrzyjecia::UstawTypyPobytow(const QStringList& ASlownik) {
    // The clinic's dictionary is left first, or its next change would bring the visit types back.
    cbTypWizyty->SetDictionary(QString());
    cbTypWizyty->SetLocalDictionary(ASlownik);
    if (lblTypWizyty)
        lblTypWizyty->setText(QStringLiteral("Typ pobytu"));
}
