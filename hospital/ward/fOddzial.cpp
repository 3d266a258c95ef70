#include "hospital/ward/fOddzial.h"
#include "hospital/ward/PolaOddzialu.h"

#include "orders/record/tmpHistoria.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFuncPolish.h"
#include "framework/text/KvnFuncText.h"
#include "helpers/medfunc/MedFuncTexts.h"
#include "hospital/movement/dRuchSzpitalny.h"
#include "hospital/stay/ObiektSzpitala.h"
#include "hospital/stay/oSzpitala.h"
#include "hospital/ward/dlgHistoriaNFZ.h"
#include "hospital/ward/dlgNaOddzial.h"
#include "hospital/ward/fPrzepustkiOddzialu.h"
#include "hospital/ward/fUprawnieniaDodatkowe.h"
#include "hospital/ward/tSeekLozka.h"
#include "orders/catalogue/tSeekICD10.h"
#include "orders/laboratory/dlgWynikiLabDoKarty.h"
#include "orders/record/dlgWypisZeSzpitala.h"
#include "platform/core/KvnDateTime.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "platform/os/KvnClock.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/records/dmHistoria.h"
#include "registers/records/dmPobyty.h"
#include "registers/units/dmZaklady.h"
#include "registers/visit/rPodstawaPrzyjecia.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/actions/KvnNowaAkcja.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/dbcontrols/KvnDBCheckBox.h"
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/dbcontrols/KvnDBDateTimePicker.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/dbcontrols/KvnDBFieldControl.h"
#include "ui/dbcontrols/KvnDBMemo.h"
#include "ui/dialogs/KvnInfo.h"
#include "ui/memo/KvnMemoEditObject.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kForm = QStringLiteral("[FORM]\n");

} // namespace

TfrmOddzial::TfrmOddzial(QWidget* parent) : TfrmNaOddzialeTemplate(parent) {
    BudujStrony();
    BudujAkcje();
    BudujAkcjePrzeniesienia();
    BudujStronyTypu();
    BudujWybory();
    BudujAkcjeKarty();
    BudujAkcjeNFZ();
}

TfrmOddzial::~TfrmOddzial() {
    // The stay object tells its listeners of every change; a window gone must not be told.
    if (FobjSzpitala)
        FobjSzpitala->WyrejestrujPowiadamianie(this);
    ReleaseForm(FtrSeekICD10);
    ReleaseForm(FfrmUprawnienia);
}

TobjSzpitala* TfrmOddzial::objSzpitala() const {
    return FobjSzpitala;
}

// --- Pages ---------------------------------------------------------------------------------------

QWidget* TfrmOddzial::Edycja(QWidget* APage, QFormLayout* ALayout, const QString& ACaption,
                             KvnDataSource* ASource, const QString& AField, const QString& ADictionary,
                             bool AReadOnly) {
    QWidget* widget = nullptr;
    TKvnControl* control = KvnDBFieldControl(APage, ASource, AField, ADictionary, widget);
    if (AReadOnly) {
        control->SetReadOnly(true);
        m_tylkoDoOdczytu << control;
    } else {
        m_edycje << control;
    }
    ALayout->addRow(ACaption, widget);
    return widget;
}

QWidget* TfrmOddzial::Notatka(QWidget* APage, QFormLayout* ALayout, const QString& ACaption,
                              KvnDataSource* ASource, const QString& AField) {
    auto* memo = new TKvnDBMemo(APage);
    memo->setObjectName(QStringLiteral("m") + AField);
    memo->SetDataSource(ASource);
    memo->SetDataField(AField);
    m_edycje << memo;
    ALayout->addRow(ACaption, memo);
    return memo;
}

QFormLayout* TfrmOddzial::UkladStrony(QWidget* APage) {
    // The pages are taller than a small screen leaves the docked window: each scrolls on its own so
    // that no row is cut off below the window's edge, while the tabs and the buttons stay in view.
    auto* uklad = new QVBoxLayout(APage);
    uklad->setContentsMargins(0, 0, 0, 0);
    auto* obszar = new QScrollArea(APage);
    obszar->setObjectName(QStringLiteral("sbx") + APage->objectName());
    obszar->setFrameShape(QFrame::NoFrame);
    obszar->setWidgetResizable(true);
    auto* wnetrze = new QWidget(obszar);
    obszar->setWidget(wnetrze);
    uklad->addWidget(obszar);
    return new QFormLayout(wnetrze);
}

void TfrmOddzial::BudujStrony() {
    auto* top = new QVBoxLayout(TopPanel);
    top->setContentsMargins(4, 2, 4, 2);
    auto* naglowek = new QHBoxLayout;
    lblPacjent = new QLabel(TopPanel);
    lblPacjent->setStyleSheet(QStringLiteral("font-weight: bold"));
    lblPesel = new QLabel(TopPanel);
    naglowek->addWidget(lblPacjent, 1);
    naglowek->addWidget(lblPesel);
    top->addLayout(naglowek);

    auto* mainLayout = static_cast<QHBoxLayout*>(MainPanel->layout());
    PageControl = new QTabWidget(MainPanel);
    mainLayout->insertWidget(0, PageControl, 1);
    const auto strona = [this](QWidget*& page, const QString& caption) {
        page = new QWidget(PageControl);
        page->setObjectName(caption);
        m_tytulyStron.insert(page, caption);
        PageControl->addTab(page, caption);
        return UkladStrony(page);
    };

    QFormLayout* p = strona(NPrzyjeciowe, QStringLiteral("Przyjęcie i wypis"));
    Edycja(NPrzyjeciowe, p, QStringLiteral("W szpitalu od"), srcDaneRuchu, QStringLiteral("PRZ_DATA"), {},
           true);
    Edycja(NPrzyjeciowe, p, QStringLiteral("do"), srcDaneRuchu, QStringLiteral("WYP_DATA"), {}, true);
    Edycja(NPrzyjeciowe, p, QStringLiteral("Anulowano"), srcDaneRuchu, QStringLiteral("OpisAnulowania"), {},
           true);
    Edycja(NPrzyjeciowe, p, QStringLiteral("Tryb przyjęcia"), srcPobyty, QStringLiteral("ZGL_TRYB"),
           QStringLiteral("TrybZgloszenia2002"));
    Edycja(NPrzyjeciowe, p, QStringLiteral("z art. 62"), srcPobyty, QStringLiteral("PRZYJECIE_62"),
           QStringLiteral("TakNie"));
    // The admitting doctor is the one the admission room wrote into the stay: shown, not chosen
    // here. Named apart from the attending doctor's name, which its choice button looks up.
    auto* przyjmujacy = new QWidget(NPrzyjeciowe);
    auto* przyjmujacyUklad = new QHBoxLayout(przyjmujacy);
    przyjmujacyUklad->setContentsMargins(0, 0, 0, 0);
    for (const char* pole : {"ZGL_OSOBA", "OsobyNazwImie"}) {
        TKvnDBEdit* e = KvnDBFieldEdit(przyjmujacy, srcPobyty, pole, true);
        e->setObjectName(QStringLiteral("ePrzyjmujacy_") + QString::fromLatin1(pole));
        m_tylkoDoOdczytu << e;
        przyjmujacyUklad->addWidget(e, pole[0] == 'Z' ? 0 : 1);
    }
    przyjmujacyUklad->itemAt(0)->widget()->setMaximumWidth(70);
    p->addRow(QStringLiteral("Lekarz przyjmujący"), przyjmujacy);
    Notatka(NPrzyjeciowe, p, QStringLiteral("W razie potrzeby zawiadomić"), srcPobytyMemo,
            QStringLiteral("Zawiadomic"));
    Edycja(NPrzyjeciowe, p, QStringLiteral("Ks. szpitala"), srcNumeryRuchu, QStringLiteral("Ksiega"), {},
           true);
    Edycja(NPrzyjeciowe, p, QStringLiteral("Nr NFZ"), srcPobyty, QStringLiteral("ZGL_NUMER_NFZ"));
    Edycja(NPrzyjeciowe, p, QStringLiteral("Na oddziale od"), srcOddzial, QStringLiteral("PRZ_DATA"), {},
           true);
    Edycja(NPrzyjeciowe, p, QStringLiteral("do"), srcOddzial, QStringLiteral("WYP_DATA"), {}, true);
    Edycja(NPrzyjeciowe, p, QStringLiteral("Ks. oddziału"), srcOddzial, QStringLiteral("NUMER"));
    Edycja(NPrzyjeciowe, p, QStringLiteral("Gł. oddz."), srcOddzial, QStringLiteral("GLOWNY"),
           QStringLiteral("TakNie"));
    Edycja(NPrzyjeciowe, p, QStringLiteral("Lek.prowadzący"), srcOddzial, QStringLiteral("OsobyNazwImie"), {},
           true);
    auto* lozko = new QWidget(NPrzyjeciowe);
    auto* lozkoUklad = new QHBoxLayout(lozko);
    lozkoUklad->setContentsMargins(0, 0, 0, 0);
    auto* opisLozka = new TKvnDBEdit(lozko);
    opisLozka->setObjectName(QStringLiteral("eOpisLozka"));
    opisLozka->SetDataSource(srcOddzial);
    opisLozka->SetDataField(QStringLiteral("OpisLozka"));
    opisLozka->SetReadOnly(true);
    m_tylkoDoOdczytu << opisLozka;
    lozkoUklad->addWidget(opisLozka, 1);
    auto* btnLozko = new QToolButton(lozko);
    btnLozko->setObjectName(QStringLiteral("btnLozko"));
    btnLozko->setText(QStringLiteral("..."));
    btnLozko->setPopupMode(QToolButton::InstantPopup);
    btnLozko->setMenu(new QMenu(btnLozko));
    lozkoUklad->addWidget(btnLozko);
    p->addRow(QStringLiteral("Łóżko, przepustki"), lozko);
    rmkPodstawaPrzyjecia = new TrmkPodstawaPrzyjecia(NPrzyjeciowe);
    p->addRow(rmkPodstawaPrzyjecia);
    m_trybWypisu =
        dynamic_cast<TKvnControl*>(Edycja(NPrzyjeciowe, p, QStringLiteral("Ze szpitala"), srcDaneRuchu,
                                          QStringLiteral("WYP_TRYB"), QStringLiteral("TrybWypisuMz2002")));
    m_edycje.removeAll(m_trybWypisu);
    Edycja(NPrzyjeciowe, p, QStringLiteral("Efekt leczenia"), srcDaneRuchuMemo,
           QStringLiteral("EfektyLeczenia"), QStringLiteral("EfektyLeczenia"));
    Edycja(NPrzyjeciowe, p, QStringLiteral("Świadczenie NFZ"), srcOddzial, QStringLiteral("GL_SWIADCZENIE"),
           QStringLiteral("TypyGlSwiadczenOddzialu"));
    Edycja(NPrzyjeciowe, p, QStringLiteral("Św.dodatkowe"), srcOddzial, QStringLiteral("DOD_SWIADCZENIE"),
           QStringLiteral("4.23=transport pacjenta"));
    Edycja(NPrzyjeciowe, p, QStringLiteral("Cel transportu"), srcOddzial, QStringLiteral("TRANSPORT_CEL"),
           QStringLiteral("TransportCel"));
    Edycja(NPrzyjeciowe, p, QStringLiteral("Kod św. MZ"), srcOddzial, QStringLiteral("KODSWIADCZMZ"));
    Edycja(NPrzyjeciowe, p, QString(), srcOddzial, QStringLiteral("KODSWIADCZMZ3"),
           QStringLiteral("KodSwiadczMZ3"));
    Edycja(NPrzyjeciowe, p, QStringLiteral("Tryb hospitalizacji"), srcDaneRuchu, QStringLiteral("TRYB"),
           QStringLiteral("TrybHospitalizacjiNFZ"));
    Edycja(NPrzyjeciowe, p, QStringLiteral("Charakter"), srcDaneRuchu, QStringLiteral("CHARAKTER"),
           QStringLiteral("CharakterHospitalizacjiNFZ"));
    Edycja(NPrzyjeciowe, p, QStringLiteral("Świadczenie"), srcOddzial, QStringLiteral("WYP_SWIADCZ"),
           QStringLiteral("TypySwiadczen"));
    Edycja(NPrzyjeciowe, p, QStringLiteral("Opłata pac."), srcOddzial, QStringLiteral("TRANSPORT_DOPLATA"));
    Edycja(NPrzyjeciowe, p, QStringLiteral("Z oddziału"), srcOddzial, QStringLiteral("WYP_TRYB"),
           QStringLiteral("TrybWypisuMz2002Oddzial"), true);
    Edycja(NPrzyjeciowe, p, QStringLiteral("Lek.wypisujący"), srcOddzial,
           QStringLiteral("Lekarz_wyp_NazwImie"), {}, true);

    QFormLayout* k = strona(NKartaOddzialu, QStringLiteral("K. oddziału"));
    Notatka(NKartaOddzialu, k, QStringLiteral("Rozpoznanie"), srcOddzialMemo, QStringLiteral("Rozpoznanie"));
    Notatka(NKartaOddzialu, k, QStringLiteral("Wyniki badań"), srcOddzialMemo, QStringLiteral("WynikiBadan"));
    Notatka(NKartaOddzialu, k, QStringLiteral("Leczenie"), srcOddzialMemo, QStringLiteral("Leczenie"));
    Notatka(NKartaOddzialu, k, QStringLiteral("Zalecenia"), srcOddzialMemo, QStringLiteral("Zalecenia"));

    QFormLayout* i = strona(NKartaInformacyjna, QStringLiteral("K. informacyjna"));
    Notatka(NKartaInformacyjna, i, QStringLiteral("Rozpoznanie"), srcPobytyMemo,
            QStringLiteral("Rozpoznanie"));
    Notatka(NKartaInformacyjna, i, QStringLiteral("Wyniki badań"), srcPobytyMemo,
            QStringLiteral("WynikiBadan"));
    Notatka(NKartaInformacyjna, i, QStringLiteral("Leczenie"), srcPobytyMemo, QStringLiteral("Leczenie"));
    Notatka(NKartaInformacyjna, i, QStringLiteral("Zalecenia (leczenie, żywienie, pielęgnacja, tryb życia)"),
            srcPobytyMemo, QStringLiteral("Zalecenia"));
    Notatka(NKartaInformacyjna, i, QStringLiteral("Skierowania"), srcPobytyMemo,
            QStringLiteral("Skierowania"));

    QFormLayout* s = strona(NKartaStatystyczna, QStringLiteral("K. statystyczna"));
    Edycja(NKartaStatystyczna, s, QStringLiteral("Choroba zasadnicza"), srcOddzial,
           QStringLiteral("CHOROBAZAS1"));
    Edycja(NKartaStatystyczna, s, QStringLiteral("Kod V - Y"), srcOddzial, QStringLiteral("CHOROBAZAS2"));
    Edycja(NKartaStatystyczna, s, QStringLiteral("Kod dodatkowy"), srcOddzial, QStringLiteral("CHOROBAZAS3"));
    Edycja(NKartaStatystyczna, s, QStringLiteral("Choroby\nwspółistniejące"), srcOddzial,
           QStringLiteral("CHOROBAWSP1"));
    Edycja(NKartaStatystyczna, s, QString(), srcOddzial, QStringLiteral("CHOROBAWSP2"));
    Edycja(NKartaStatystyczna, s, QString(), srcOddzial, QStringLiteral("CHOROBAWSP3"));
    Edycja(NKartaStatystyczna, s, QStringLiteral("Ch.rzadka ORPHANET"), srcOddzial,
           QStringLiteral("ORPHANET"));
    Notatka(NKartaStatystyczna, s, QStringLiteral("Powikłania"), srcOddzialMemo,
            QStringLiteral("RozpoznanieWypisowe"));
    auto* icf = new QWidget(NKartaStatystyczna);
    auto* icfUklad = new QHBoxLayout(icf);
    icfUklad->setContentsMargins(0, 0, 0, 0);
    auto* icfZak = new TKvnDBMemo(icf);
    icfZak->setObjectName(QStringLiteral("mICF_ZAK"));
    icfZak->SetDataSource(srcPobyty);
    icfZak->SetDataField(QStringLiteral("ICF_ZAK"));
    icfZak->setToolTip(QStringLiteral("Każdy kod w oddzielnym wierszu bez pustych wierszy"));
    m_edycje << icfZak;
    icfUklad->addWidget(icfZak, 1);
    btnKlasyfikacjaICF = new QToolButton(icf);
    btnKlasyfikacjaICF->setText(QStringLiteral("Klasyfikacja ICF"));
    btnKlasyfikacjaICF->setPopupMode(QToolButton::InstantPopup);
    mnICF = new QMenu(btnKlasyfikacjaICF);
    QAction* zIzby = mnICF->addAction(QStringLiteral("Z izby przyjęć"));
    connect(zIzby, &QAction::triggered, this, [this] {
        RunReported([this] {
            KvnDataSet& pobyt = *FdmPobyty->Pobyty();
            DoEdycji(pobyt);
            pobyt.FieldByName(QStringLiteral("ICF_ZAK"))
                .SetAsString(pobyt.FieldByName(QStringLiteral("ICF_ROZP")).AsString());
        });
    });
    btnKlasyfikacjaICF->setMenu(mnICF);
    icfUklad->addWidget(btnKlasyfikacjaICF);
    s->addRow(QStringLiteral("ICF"), icf);
    Edycja(NKartaStatystyczna, s, QStringLiteral("Bezpośrednia"), srcOddzial, QStringLiteral("PRZZGONU1"));
    Edycja(NKartaStatystyczna, s, QStringLiteral("Wtórna"), srcOddzial, QStringLiteral("PRZZGONU2"));
    Edycja(NKartaStatystyczna, s, QStringLiteral("Wyjściowa"), srcOddzial, QStringLiteral("PRZZGONU3"));
    Edycja(NKartaStatystyczna, s, QStringLiteral("Po sekcji"), srcOddzial, QStringLiteral("PRZZGONUSEK"));
    Edycja(NKartaStatystyczna, s, QStringLiteral("Termin zgonu"), srcOddzialMemo,
           QStringLiteral("TerminZgonu"), QStringLiteral("TerminZgonu"));
    auto* autopsja = new TKvnDBCheckBox(QStringLiteral("Autopsja"), NKartaStatystyczna);
    autopsja->setObjectName(QStringLiteral("cbAutopsja"));
    autopsja->ValueUnchecked = QStringLiteral("N");
    autopsja->SetDataSource(srcOddzialMemo);
    autopsja->SetDataField(QStringLiteral("Autopsja"));
    m_edycje << autopsja;
    s->addRow(QString(), autopsja);
    for (int n = 1; n <= 5; ++n)
        Edycja(NKartaStatystyczna, s, n == 1 ? QStringLiteral("ZABIEGI I PROCEDURY") : QString(), srcOddzial,
               QStringLiteral("PROCEDURY%1").arg(n));
    s->addRow(new QLabel(QStringLiteral("TRANSPLANTACJA"), NKartaStatystyczna));
    Edycja(NKartaStatystyczna, s, QStringLiteral("Ustanie czynności mózgu"), srcDaneRuchu,
           QStringLiteral("WYP_USTANIE_CZYNN_MOZGU"), QStringLiteral("TakNie"));
    Edycja(NKartaStatystyczna, s, QStringLiteral("Donacja narządów"), srcDaneRuchu,
           QStringLiteral("WYP_DONACJA_NARZADOW"), QStringLiteral("TakNie"));
    QWidget* orzeczenie = DzienIGodzinaPola(
        NKartaStatystyczna, srcDaneRuchu, QStringLiteral("WYP_DATA_ORZECZENIA"),
        QStringLiteral("eWYP_DATA_ORZECZENIA"), QStringLiteral("eWYP_CZAS_ORZECZENIA"), &m_edycje, true);
    s->addRow(QStringLiteral("Data orzeczenia"), orzeczenie);

    QFormLayout* u = strona(NUwagi, QStringLiteral("Uwagi i inne dane"));
    Notatka(NUwagi, u, QStringLiteral("Uwagi"), srcBadanie, QStringLiteral("UWAGI"));
    Edycja(NUwagi, u, QStringLiteral("Odleżyny przy przyjęciu"), srcPobyty, QStringLiteral("PRZ_ODLEZYNY"),
           QStringLiteral("TakNie"));
    Edycja(NUwagi, u, QStringLiteral("Odleżyny przy wypisie"), srcDaneRuchu, QStringLiteral("WYP_ODLEZYNY"),
           QStringLiteral("TakNie"));
    Edycja(NUwagi, u, QStringLiteral("Poziom mleczanów"), srcOddzial, QStringLiteral("MLECZANY_OAIIT"));
    Edycja(NUwagi, u, QStringLiteral("Skala oceny sprawności według ZUBRODA-ECOG-WHO"), srcPobyty,
           QStringLiteral("OCENASPRAWNOSCI"),
           QStringLiteral(
               "0=normalna sprawność, zdolność wykonywania wszystkich czynności bez ograniczenia\n"
               "1=objawy choroby, chory chodzący, zdolny tylko do lekkiej pracy,\n"
               "2=chory zdolny do czynności osobistych, ale niezdolny do pracy; w łóżku mniej niż pół "
               "dnia\n"
               "3=chory zdolny do czynności osobistych w stopniu ograniczonym; w łóżku więcej niż pół "
               "dnia\n"
               "4=chory unieruchomiony w łóżku; wymaga stałej opieki"));
    Edycja(NUwagi, u, QStringLiteral("Zak. wewnątrzszpitalne"), srcPobyty, QStringLiteral("ZAKAZENIE"));
    // The cancer's description is one of three kinds: the hint under the fields says which to fill.
    u->addRow(new QLabel(QStringLiteral("NOWOTWORY"), NUwagi));
    auto* tis = new TKvnDBCheckBox(QStringLiteral("TIS"), NUwagi);
    tis->setObjectName(QStringLiteral("cbNWT_TIS"));
    tis->ValueUnchecked = QStringLiteral("N");
    tis->SetDataSource(srcOddzial);
    tis->SetDataField(QStringLiteral("NWT_TIS"));
    m_edycje << tis;
    u->addRow(QString(), tis);
    Edycja(NUwagi, u, QStringLiteral("Tumor"), srcOddzial, QStringLiteral("NWT_TUMOR"));
    Edycja(NUwagi, u, QStringLiteral("Nodules"), srcOddzial, QStringLiteral("NWT_NODULES"));
    Edycja(NUwagi, u, QStringLiteral("Metastases"), srcOddzial, QStringLiteral("NWT_METASTASES"));
    Edycja(NUwagi, u, QStringLiteral("Stopień zaawansowania"), srcOddzial, QStringLiteral("NWT_STOPIEN"),
           QStringLiteral(
               "0=0\nIA=IA\nIB=IB\nIC=IC\nIIA=IIA\nIIB=IIB\nIIC=IIC\nIIIA=IIIA\nIIIB=IIIB\nIIIC=IIIC\n"
               "IVA=IVA\nIVB=IVB\nIVC=IVC"));
    u->addRow(new QLabel(QStringLiteral("Inna klasyfikacja"), NUwagi));
    Edycja(NUwagi, u, QStringLiteral("Nazwa"), srcOddzial, QStringLiteral("NWT_I_NAZWA"));
    Edycja(NUwagi, u, QStringLiteral("Wynik"), srcOddzial, QStringLiteral("NWT_I_WYNIK"));
    Edycja(NUwagi, u, QStringLiteral("Stadium"), srcOddzial, QStringLiteral("NWT_I_STADIUM"),
           QStringLiteral("I=In situ\nM=Miejscowe\nR=Regionalne\nU=Uogólnione"));
    auto* wskazowka = new QLabel(QStringLiteral("Dla opisu nowotworu wypełniamy\n"
                                                "Zaznaczamy TIS\n"
                                                "lub wypełniamy Tumor, Nodules, Metastases\n"
                                                "lub wypełniamy Stopień zaawansowania\n"
                                                "lub wypełniamy Nazwa, Wynik, Stadium"),
                                 NUwagi);
    wskazowka->setObjectName(QStringLiteral("lblNowotworyWskazowka"));
    u->addRow(QString(), wskazowka);

    QFormLayout* q = strona(NKolejki, QStringLiteral("Kolejki oczekujących"));
    Edycja(NKolejki, q, QStringLiteral("Jednostka"), srcDaneRuchu, QStringLiteral("KOLEJKA_ZAKLAD_OPIS"), {},
           true);
    Edycja(NKolejki, q, QStringLiteral("Procedura"), srcDaneRuchu, QStringLiteral("KOLEJKA_PROCEDURA_OPIS"),
           {}, true);
    Edycja(NKolejki, q, QStringLiteral("Kategoria"), srcDaneRuchu, QStringLiteral("KOLEJKA_KATEGORIA"),
           QStringLiteral("1=Przypadek stabilny\n2=Przypadek pilny"));
    Edycja(NKolejki, q, QStringLiteral("Data wpisu"), srcDaneRuchu, QStringLiteral("KOLEJKA_DATA_WPISU"));
}

void TfrmOddzial::BudujAkcje() {
    TKvnActionList* list = ActionList();
    const auto akcja = [list](const QString& caption, const QString& states) {
        return NowaAkcja<TKvnAction>(list, caption, states);
    };
    const auto transakcja = [list](const QString& caption, const QString& states) {
        return NowaAkcja<TKvnDBAction>(list, caption, states);
    };
    BudujAkcjeEdycji(true);
    actZapisz->AfterCommit = [this](QObject*) { FobjSzpitala->DaneOddzialuDoModulow(); };
    actWypisCanEdit = new TKvnCustomAction(list);
    actWypisCanEdit->SetActionStates(
        kForm + QStringLiteral("JESTPOBYT\nCANEDIT\nZESZPITALA\nOSTATNIODDZIAL\n[USER]\nEDIT\n"));

    // A withdrawal on an earlier ward, closed by a transfer, would reopen that row and the hospital
    // movement while the last ward row stays discharged: it is offered on the last ward only.
    actWycofanieDecyzji = transakcja(
        QStringLiteral("Wycofanie wypisu"),
        kForm + QStringLiteral(
                    "JESTPOBYT\nCANEDIT\n!EDIT\nWYPISANY\nZESZPITALA\nOSTATNIODDZIAL\n[USER]\nEDIT\n"));
    actWycofanieDecyzji->BeforeTransaction = [](QObject*) {
        if (!Question(QStringLiteral("Czy wycofać wypis ze szpitala ?")))
            throw EKvnAbort();
    };
    actWycofanieDecyzji->InsideTransaction = [this](QObject*) { WycofanieWypisu(); };
    kvnDoStatystyki = transakcja(QStringLiteral("Pobierz dane do statystyki szpitalnej"),
                                 kForm + QStringLiteral("JESTPOBYT\nCANEDIT\n!EDIT\n[USER]\nEDIT\n"));
    kvnDoStatystyki->BeforeTransaction = [](QObject*) {
        if (!Question(QStringLiteral("Czy pobrać dane do statystyki szpitalnej ?")))
            throw EKvnAbort();
    };
    kvnDoStatystyki->InsideTransaction = [this](QObject*) {
        FobjSzpitala->ProceduryDoStatystyki(QStringLiteral("O"));
        FobjSzpitala->DoStatystykiSzpitalnej(true);
        FobjSzpitala->ZapiszRuchSzpitalny();
    };
    actBledyPortalu =
        akcja(QStringLiteral("Błędy z portalu NFZ"), kForm + QStringLiteral("JESTPOBYT\n!EDIT\n"));
    actBledyPortalu->OnExecute = [this](QObject*) { BledyPortaluNFZ(); };
    BudujAkcjeLozka();
    actPoprzedniaStatystyka = akcja(QStringLiteral("Rozpoznania z poprzedniego pobytu"),
                                    kForm + QStringLiteral("JESTPOBYT\nCANEDIT\n[USER]\nEDIT\n"));
    actPoprzedniaStatystyka->OnExecute = [this](QObject*) { PoprzedniaStatystyka(); };
    // It puts the records into edit, so it holds the same line as the diagnoses of the previous stay.
    actPoprzedniaKartaInf = akcja(QStringLiteral("Dane z poprzedniej karty informacyjnej"),
                                  kForm + QStringLiteral("JESTPOBYT\nCANEDIT\n[USER]\nEDIT\n"));
    actPoprzedniaKartaInf->OnExecute = [this](QObject*) { PoprzedniaKartaInf(); };

    if (auto* btnLozko = findChild<QToolButton*>(QStringLiteral("btnLozko")))
        btnLozko->menu()->addActions({actNaLozko, actZLozka});

    auto* layout = static_cast<QVBoxLayout*>(TopCategoryPanelGroup->layout());
    auto* naglowek = new QLabel(QStringLiteral("Pobyt"), TopCategoryPanelGroup);
    naglowek->setStyleSheet(QStringLiteral("font-weight: bold"));
    layout->addWidget(naglowek);
    QMenu* menu = MainMenu->addMenu(QStringLiteral("Pobyt"));
    for (TKvnCustomAction* a :
         {static_cast<TKvnCustomAction*>(actZapisz), static_cast<TKvnCustomAction*>(actAnuluj),
          static_cast<TKvnCustomAction*>(actWycofanieDecyzji)}) {
        auto* button = new TKvnBitBtn(a == actWycofanieDecyzji ? QStringLiteral("Wycofanie") : a->text(),
                                      TopCategoryPanelGroup);
        button->SetKvnAction(a);
        layout->addWidget(button);
    }
    for (QAction* a : {static_cast<QAction*>(actZapisz), static_cast<QAction*>(actAnuluj),
                       static_cast<QAction*>(actWycofanieDecyzji), static_cast<QAction*>(kvnDoStatystyki),
                       static_cast<QAction*>(actBledyPortalu), static_cast<QAction*>(actPoprzedniaStatystyka),
                       static_cast<QAction*>(actPoprzedniaKartaInf)}) {
        menu->addAction(a);
        frmPopupMenu->addAction(a);
    }

    // The discharge from hospital, refused without an attending doctor on the ward row.
    actWypis =
        akcja(QStringLiteral("Wypis ze szpitala"),
              kForm + QStringLiteral("JESTPOBYT\nCANEDIT\n!EDIT\nNAODDZIALE\n!NAPRZEPUSTCE\n[USER]\nEDIT\n"));
    actWypis->setObjectName(QStringLiteral("actWypis"));
    actWypis->OnExecute = [this](QObject*) {
        if (FdmRuchSzpitalny->RuchOddzialowy()->FieldByName(QStringLiteral("LEKARZ")).AsInteger() <= 0)
            throw EKvnError(QStringLiteral("Brak danych o lekarzu prowadzącym"));
        if (TdlgWypisZeSzpitala::Wypisz(*FobjSzpitala, this))
            FobjSzpitala->DaneOddzialuDoModulow();
    };
    menu->addAction(actWypis);
    frmPopupMenu->addAction(actWypis);
    // The examination's attachments, shown only with the documents database.
    actZalaczniki =
        akcja(QStringLiteral("Załączniki"), kForm + QStringLiteral("JESTPOBYT\n!EDIT\nZALACZNIKI\n"));
    actZalaczniki->setObjectName(QStringLiteral("actZalaczniki"));
    actZalaczniki->OnExecute = [this](QObject*) {
        if (FdmBadanie)
            TfrmHistoriaTemplate::OtworzZalaczniki(*FdmBadanie, FobjSzpitala,
                                                   GetFormState(QStringLiteral("CANEDIT")), {}, this);
    };
    actZalaczniki->setVisible(TdmDataBase::GlobalRequired().Dokumenty());
    auto* btnZalaczniki = new TKvnBitBtn(QStringLiteral("Załączniki"), TopCategoryPanelGroup);
    btnZalaczniki->setObjectName(QStringLiteral("btnZalaczniki"));
    btnZalaczniki->SetKvnAction(actZalaczniki);
    layout->addWidget(btnZalaczniki);
    menu->addAction(actZalaczniki);
    frmPopupMenu->addAction(actZalaczniki);
    // The laboratory results for the information card, also the side panel's "Badania laboratorium".
    kvnWynikiLabDoKarty = akcja(QStringLiteral("Pobranie wyników badań laboratoryjnych"),
                                kForm + QStringLiteral("JESTPOBYT\nCANEDIT\n[USER]\nEDIT\n"));
    kvnWynikiLabDoKarty->OnExecute = [this](QObject*) { WynikiLabDoKarty(); };
    auto* btnBadania = new TKvnBitBtn(QStringLiteral("Badania laboratorium"), TopCategoryPanelGroup);
    btnBadania->setObjectName(QStringLiteral("btnBadaniaLaboratorium"));
    btnBadania->SetKvnAction(kvnWynikiLabDoKarty);
    layout->addWidget(btnBadania);
    menu->addAction(kvnWynikiLabDoKarty);
    frmPopupMenu->addAction(kvnWynikiLabDoKarty);
}

// The transfer to another ward and the passes.
void TfrmOddzial::BudujAkcjePrzeniesienia() {
    TKvnActionList* list = ActionList();
    actNaOddzial = new TKvnAction(list, QStringLiteral("Na inny oddział"));
    actNaOddzial->SetActionStates(
        kForm + QStringLiteral("JESTPOBYT\nCANEDIT\n!EDIT\nNAODDZIALE\n!NAPRZEPUSTCE\n[USER]\nEDIT\n"));
    actNaOddzial->OnExecute = [this](QObject*) {
        if (FdmRuchSzpitalny->RuchOddzialowy()->FieldByName(QStringLiteral("LEKARZ")).AsInteger() < 1)
            throw EKvnError(QStringLiteral("Brak danych o lekarzu prowadzącym"));
        QPointer<hospital::TdlgNaOddzial> dialog;
        ExecuteDialog(dialog, {}, FobjSzpitala, true, this);
    };
    actPrzepustki = new TKvnAction(list, QStringLiteral("Przepustki"));
    actPrzepustki->SetActionStates(kForm + QStringLiteral("!EDIT\n"));
    actPrzepustki->OnExecute = [this](QObject*) {
        OpenForm(FfrmPrzepustki,
                 {.Kontekst = TKontekstPrzepustek{FobjSzpitala, GetFormState(QStringLiteral("CANEDIT"))}});
    };
    if (auto* btnLozko = findChild<QToolButton*>(QStringLiteral("btnLozko")))
        btnLozko->menu()->addAction(actPrzepustki);
    auto* button = new TKvnBitBtn(actNaOddzial->text(), TopCategoryPanelGroup);
    button->SetKvnAction(actNaOddzial);
    TopCategoryPanelGroup->layout()->addWidget(button);
    for (QAction* a : MainMenu->actions())
        if (a->menu() && a->text() == u"Pobyt")
            a->menu()->addAction(actNaOddzial);
    frmPopupMenu->addAction(actNaOddzial);
}

// The stay's entitlements window and its NFZ message history.
void TfrmOddzial::BudujAkcjeNFZ() {
    TKvnActionList* list = ActionList();
    actUprawnienia = new TKvnAction(list, QStringLiteral("NFZ, uprawnienia "));
    actUprawnienia->SetActionStates(kForm + QStringLiteral("JESTPOBYT\n!EDIT\n"));
    actUprawnienia->OnExecute = [this](QObject*) {
        const KvnDataSet& dane = *FdmRuchSzpitalny->DaneRuchuSzpitalnego();
        const QDateTime wypis = dane.FieldByName(QStringLiteral("WYP_DATA")).AsDateTime();
        OpenForm(FfrmUprawnienia,
                 {.Args = {FobjSzpitala->FCanEditOddzial,
                           int(KvnDays::FromDate(
                               dane.FieldByName(QStringLiteral("PRZ_DATA")).AsDateTime().date())),
                           int(KvnDays::FromDate(wypis.isValid() ? wypis.date()
                                                                 : KvnClock::Instance().Now().date()))},
                  .ParamObject = FobjSzpitala,
                  .MasterForm = this});
    };
    actHistoriaNFZ = new TKvnAction(list, QStringLiteral("Historia komunikacji z NFZ"));
    actHistoriaNFZ->SetActionStates(kForm + QStringLiteral("JESTPOBYT\n!EDIT\n"));
    actHistoriaNFZ->OnExecute = [this](QObject*) {
        QPointer<TdlgHistoriaNFZ> dialog;
        ExecuteDialog(dialog, TKontekstHistoriiNFZ{QStringLiteral("S"), FobjSzpitala->Pacjent(),
                                                   FobjSzpitala->Pobyt()});
    };
    QMenu* menu = MainMenu->addMenu(QStringLiteral("NFZ"));
    for (QAction* a : {static_cast<QAction*>(actUprawnienia), static_cast<QAction*>(actHistoriaNFZ)}) {
        menu->addAction(a);
        frmPopupMenu->addAction(a);
    }
}

// --- Installation --------------------------------------------------------------------------------

void TfrmOddzial::Powiaz() {
    PowiazPobyt(Kontekst<TKontekstRekorduPobytu>().Szpital);
    FdmZlecenia = FobjSzpitala->dmZlecenia();
    // The NFZ errors are read again once the record has settled: the change may come from inside
    // the opening of the ward row, which the errors' own write-back refreshes.
    srcOddzial->OnDataChange = [this](KvnDataSource&, KvnField* field) {
        if (!Installed() || field || m_bledyZaplanowane)
            return;
        m_bledyZaplanowane = true;
        QTimer::singleShot(0, this, [this] {
            m_bledyZaplanowane = false;
            const KvnDataSet* dane = FdmRuchSzpitalny->DaneRuchuSzpitalnego();
            if (FobjSzpitala && !Edytowany(*dane))
                RunReported([this] { FobjSzpitala->PobierzBledyNFZ(); });
        });
    };
    rmkPodstawaPrzyjecia->Install(FobjSzpitala, FdmPobyty->Pobyty(), FdmPobyty->Pobyty(), true, false, false);
    rmkPodstawaPrzyjecia->SetSkierowaniaDlaZakladu(ZakladOrg());
    // A ward stay is a hospital stay: its types, not the clinic's kinds of visit.
    rmkPodstawaPrzyjecia->UstawTypyPobytow(TextToLines(SlownikTypowPobytow()));
    if (Kontekst<TKontekstRekorduPobytu>().TylkoPodstawoweDane)
        SetTylkoPodstawoweDane(true);
    FobjSzpitala->RejestrujPowiadamianie(this, [this](const void*) {
        if (FobjSzpitala)
            FobjSzpitala->PobierzBledyNFZ();
    });
    PowiazEdytory();
}

void TfrmOddzial::FormCleanup() {
    TkvnEditForm::FormCleanup();
    if (FobjSzpitala && !FTylkoPodstawoweDane)
        FobjSzpitala->OdlaczZewnetrzneOprogramowanie();
}

void TfrmOddzial::SetTylkoPodstawoweDane(bool value) {
    FTylkoPodstawoweDane = value;
    actNaOddzial->setVisible(!value);
    UstawStrone(NKartaInformacyjna, m_tytulyStron.value(NKartaInformacyjna), !value);
    UstawStronyTypu();
    kvnWynikiLabDoKarty->setVisible(!value);
    actZalaczniki->setVisible(!value && TdmDataBase::GlobalRequired().Dokumenty());
}

bool TfrmOddzial::StronaWidoczna(QWidget* APage) const {
    return PageControl->indexOf(APage) >= 0;
}

void TfrmOddzial::UstawStrone(QWidget* APage, const QString& ACaption, bool AVisible) {
    const int index = PageControl->indexOf(APage);
    if (AVisible && index < 0)
        PageControl->addTab(APage, ACaption);
    else if (!AVisible && index >= 0)
        PageControl->removeTab(index);
}

void TfrmOddzial::UlozStrony() {
    // From the end: the waiting lists, the remarks, the statistical, information and ward cards.
    for (QWidget* strona : {NKartaOddzialu, NKartaInformacyjna, NKartaStatystyczna, NUwagi, NKolejki}) {
        const int index = PageControl->indexOf(strona);
        if (index >= 0)
            PageControl->tabBar()->moveTab(index, PageControl->count() - 1);
    }
    PageControl->setCurrentWidget(NPrzyjeciowe);
}

void TfrmOddzial::UstawieniaOddzialu() {
    if (!FobjSzpitala)
        return;
    if (!FTylkoPodstawoweDane)
        FobjSzpitala->OdlaczZewnetrzneOprogramowanie();
    TdmZaklady& zaklady = *FobjSzpitala->dmZaklady();
    const bool jestZaklad = MaWiersz(zaklady.Zaklady());
    if (auto* kody = findChild<TKvnDBComboBox*>(QStringLiteral("eKODSWIADCZMZ"))) {
        QString lista;
        if (jestZaklad && zaklady.ZakladyMemo()->Active())
            if (KvnField* f = zaklady.ZakladyMemo()->FindField(QStringLiteral("ListaSwiadczenMZ")))
                lista = f->AsString().trimmed();
        if (!lista.isEmpty())
            kody->SetLocalDictionary(
                lista.split(QRegularExpression(QStringLiteral("\r\n|\n")), Qt::SkipEmptyParts));
        else
            kody->SetDictionary(QStringLiteral("KodSwiadczMZ"));
    }
    UstawZestawyStron();
    if (!FTylkoPodstawoweDane)
        FobjSzpitala->PodlaczZewnetrzneOprogramowanie(this, QStringLiteral("O"));
    const QString typ = jestZaklad ? Tekst(*zaklady.Zaklady(), "TYPODDZIALU") : QString();
    FNoworodki = typ == u"N";
    FPoloznictwo = typ == u"P";
    FRehabilitacja = typ == u"R";
    UstawStronyTypu();
    UstawUprawnieniaArchiwum(ZakladOrg());
    bool kolejki = false;
    if (jestZaklad && zaklady.ZakladyMemo()->Active())
        if (KvnField* f = zaklady.ZakladyMemo()->FindField(QStringLiteral("ZalegleKolejki")))
            kolejki = f->AsBoolean();
    UstawStrone(NKolejki, m_tytulyStron.value(NKolejki), kolejki);
    UlozStrony();
    // The ICF menu: the first item stays, the ward's own codes follow.
    const QList<QAction*> pozycje = mnICF->actions();
    for (int n = 1; n < pozycje.size(); ++n) {
        mnICF->removeAction(pozycje.at(n));
        delete pozycje.at(n);
    }
    if (jestZaklad) {
        TKvnParamList dane;
        dane.SetParamText(
            TranslatePolish(zaklady.Zaklady()->FieldByName(QStringLiteral("DANE")).AsString(), false));
        QStringList linie;
        for (const QString& linia : dane.SectionText(QStringLiteral("ICF")).split(u'\n'))
            if (!linia.trimmed().isEmpty())
                linie << linia.trimmed();
        if (!linie.isEmpty())
            mnICF->addSeparator();
        for (const QString& linia : linie) {
            QAction* a = mnICF->addAction(linia);
            a->setObjectName(QStringLiteral("menu") + QString::number(mnICF->actions().size()));
            connect(a, &QAction::triggered, this,
                    [this, a] { RunReported([this, a] { DodajKodICF(a->text()); }); });
        }
    }
}

// --- States ----------------------------------------------------------------------------------------

void TfrmOddzial::KvnTestForm() {
    TkvnEditForm::KvnTestForm();
    if (!Installed() || !FobjSzpitala)
        return;
    const bool canEdit = StanyPobytu(true);
    const bool jestRuch = GetFormState(QStringLiteral("JESTPOBYT"));
    const bool userEdit = GetUserState(QStringLiteral("EDIT"));
    const bool badanie = FdmBadanie && MaWiersz(FdmBadanie->Historia());
    SetFormState(
        QStringLiteral("ZALACZNIKI"),
        (canEdit && userEdit && badanie) ||
            (badanie && FdmBadanie->Historia()->FieldByName(QStringLiteral("GRAFIKA")).AsInteger() > 0));
    btnKlasyfikacjaICF->setEnabled(canEdit);
    rmkPodstawaPrzyjecia->SetBlokada(!canEdit);
    rmkPodstawaPrzyjecia->ActionListKvnTestForm();
    const bool wypisEdycja = jestRuch && canEdit && GetFormState(QStringLiteral("ZESZPITALA")) &&
                             GetFormState(QStringLiteral("OSTATNIODDZIAL"));
    UstawEdycje(canEdit && jestRuch, wypisEdycja);
    StanyWyborow(canEdit);
    const bool karta = !GetFormState(QStringLiteral("OSTATNIODDZIAL")) && !FTylkoPodstawoweDane;
    if (karta != StronaWidoczna(NKartaOddzialu)) {
        UstawStrone(NKartaOddzialu, m_tytulyStron.value(NKartaOddzialu), karta);
        UlozStrony();
    }
    Naglowek();
}

void TfrmOddzial::UstawEdycje(bool ACanEdit, bool AWypis) {
    for (TKvnControl* c : m_edycje)
        c->SetReadOnly(!ACanEdit);
    if (m_trybWypisu)
        m_trybWypisu->SetReadOnly(!AWypis);
}

void TfrmOddzial::Naglowek() {
    const KvnDataSet* pacjenci = FdmPacjenci->Pacjenci();
    if (!MaWiersz(pacjenci)) {
        lblPacjent->clear();
        lblPesel->clear();
        return;
    }
    const KvnField* opis = pacjenci->FindField(QStringLiteral("NazwImieAdres"));
    lblPacjent->setText(opis ? opis->AsString() : QString());
    lblPesel->setText(pacjenci->FieldByName(QStringLiteral("PESEL")).AsString());
}

// --- The actions' work ---------------------------------------------------------------------------------

void TfrmOddzial::WycofanieWypisu() {
    KvnDataSet& dane = *FdmRuchSzpitalny->srcRuchuSzpitalnego()->DataSet();
    KvnDataSet& ruch = *FdmRuchSzpitalny->srcRuchuOddzialowego()->DataSet();
    DoEdycji(dane);
    DoEdycji(ruch);
    for (const char* p : {"WYPIS", "WYP_TRYB", "WYP_DATA", "DNI"})
        ruch.FieldByName(QString::fromLatin1(p)).Clear();
    ruch.FieldByName(QStringLiteral("STAN")).SetAsString(QStringLiteral("O"));
    for (const char* p : {"WYP_TRYB", "WYP_DATA", "DNI", "ROZL_ROK", "ROZL_MIESIAC"})
        dane.FieldByName(QString::fromLatin1(p)).Clear();
    dane.FieldByName(QStringLiteral("STAN")).SetAsString(QStringLiteral("O"));
    FobjSzpitala->ZapiszRuchSzpitalny();
    TdmRuchSzpitalny::UsunZleceniaWypisu(FobjSzpitala->Pobyt());
}

void TfrmOddzial::PoprzedniaStatystyka() {
    const QVariantMap kody = TdmRuchSzpitalny::RozpoznaniaPoprzedniegoPobytu(
        FobjSzpitala->Pacjent(), FobjSzpitala->Pobyt(),
        FobjSzpitala->FieldByName(QStringLiteral("OddzialSzpitala"))->AsInteger());
    if (kody.isEmpty())
        throw EKvnError(QStringLiteral("Brak danych o poprzednim pobycie pacjenta"));
    KvnDataSet& ruch = *FdmRuchSzpitalny->RuchOddzialowy();
    DoEdycji(ruch);
    for (auto it = kody.cbegin(); it != kody.cend(); ++it) {
        KvnField& f = ruch.FieldByName(it.key());
        const QString obecny = f.AsString().trimmed();
        if (obecny.isEmpty() || obecny == u".")
            f.SetAsString(it.value().toString());
    }
}

void TfrmOddzial::PoprzedniaKartaInf() {
    QString tekst;
    if (!TdmRuchSzpitalny::KartaPoprzedniegoPobytu(FobjSzpitala->Pacjent(), FobjSzpitala->Pobyt(), tekst))
        throw EKvnError(QStringLiteral("Brak danych o poprzednim pobycie pacjenta"));
    TKvnParamList dane;
    dane.SetParamText(tekst);
    DoEdycji(*FdmRuchSzpitalny->RuchOddzialowy());
    KvnDataSet& memo = *FdmPobyty->PobytyMemo();
    DoEdycji(memo);
    for (const char* p : {"Rozpoznanie", "WynikiBadan", "Leczenie", "Zalecenia", "Skierowania"}) {
        KvnField& f = memo.FieldByName(QString::fromLatin1(p));
        if (!f.AsString().split(QRegularExpression(QStringLiteral("\r\n|\n"))).join(u' ').trimmed().isEmpty())
            continue;
        f.SetAsString(
            TranslatePolish(dane.ReadAsMemo(QStringLiteral("Inne.") + QString::fromLatin1(p)), false));
    }
}

void TfrmOddzial::WynikiLabDoKarty() {
    PageControl->setCurrentWidget(NKartaInformacyjna);
    QPointer<TdlgWynikiLabDoKarty> dialog;
    if (!ExecuteDialog(dialog, {}, FobjSzpitala, true, this))
        return;
    DoEdycji(*FdmPobyty->Pobyty());
    KvnDataSet& memo = *FdmPobyty->PobytyMemo();
    DoEdycji(memo);
    KvnField& wyniki = memo.FieldByName(QStringLiteral("WynikiBadan"));
    const QString dodane =
        QString(TdlgWynikiLabDoKarty::Wynik()).replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    const QString obecne = wyniki.AsString();
    const bool nowaLinia = obecne.isEmpty() || obecne.endsWith(u'\n');
    wyniki.SetAsString(nowaLinia ? obecne + dodane : obecne + QStringLiteral("\r\n") + dodane);
    if (auto* pole = NKartaInformacyjna->findChild<QWidget*>(QStringLiteral("mWynikiBadan")))
        pole->setFocus();
}

void TfrmOddzial::BledyPortaluNFZ() {
    const int pobyt = FdmRuchSzpitalny->RuchOddzialowy()->FieldByName(QStringLiteral("POBYT")).AsInteger();
    const QStringList opisy = TdmRuchSzpitalny::BledyPortalu(pobyt);
    if (opisy.isEmpty())
        throw EKvnError(QStringLiteral("Brak błędów z portalu NFZ"));
    QString wynik;
    ShowInfo(opisy.join(u'\n'), QStringLiteral("Błędy z portalu NFZ"), true, false, wynik);
}

void TfrmOddzial::DodajKodICF(const QString& ACaption) {
    const QString kod = QString(ACaption).remove(u'&').section(u'-', 0, 0).trimmed();
    KvnDataSet& pobyt = *FdmPobyty->Pobyty();
    DoEdycji(pobyt);
    KvnField& icf = pobyt.FieldByName(QStringLiteral("ICF_ZAK"));
    const QString obecny = icf.AsString();
    icf.SetAsString(obecny.trimmed().isEmpty() ? kod : obecny + QStringLiteral("\r\n") + kod);
}
