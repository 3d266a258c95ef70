#include "registers/patients/fPacjenci.h"

#include "clinic/gERozliczenia.h"
#include "clinic/pRejestracja.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "helpers/windows/gOswiadczeniePacjenta.h"
#include "nfz/kolce/gAP_KOLCE.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "platform/os/KvnClock.h"
#include "registers/lookups/sKodyMiast.h"
#include "registers/lookups/tSeekKodTeryt.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/patients/fKartaSzczepien.h"
#include "registers/patients/gPomiarPacjenta.h"
#include "registers/patients/sPacjenci.h"
#include "registers/records/fWydanieDokumentacji.h"
#include "registers/visit/oDaneWizyty.h"
#include "reports/documents/dDokumenty.h"
#include "reports/wZArchiwumMed.h"
#include "signing/dXML.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/actions/KvnNowaAkcja.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnCheckListBox.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/controls/KvnDate.h"
#include "ui/dbcontrols/KvnDBCheckBox.h"
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/dbcontrols/KvnDBMemo.h"
#include "ui/dbcontrols/KvnDBNavigator.h"
#include "ui/forms/KvnModal.h"
#include "ui/grid/KvnDBGrid.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include <cmath>

namespace {

const QString kZdjecie = QStringLiteral("ZDJECIE");
const QString kUbezpieczyciel = QStringLiteral("UBEZPIECZYCIEL");
const QString kZglaszajacy = QStringLiteral("ZGLASZAJACY");
const QString kTenSamPacjent = QStringLiteral("To jest ten sam pacjent");

// The state line of an action that changes the patient: the patient must be free here.
QString Zmieniajaca(const char* states) {
    return QStringLiteral("[SYSTEM]\nPACJENTDOSTEPNY\n") + QString::fromUtf8(states);
}

// The program's settings; the windows run only inside a program.
const TKvnProgram& Program() {
    const TKvnProgram* program = TKvnProgram::Current();
    if (!program)
        throw EKvnError(QStringLiteral("Brak programu"));
    return *program;
}

QString WybierzPlikZdjecia(QWidget* parent) {
    QFileDialog dialog(parent);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({QStringLiteral("Wszystkie (*.jpg *.jpeg *.bmp)"),
                           QStringLiteral("JPEG Image File (*.jpg)"),
                           QStringLiteral("JPEG Image File (*.jpeg)"), QStringLiteral("Bitmaps (*.bmp)")});
    const bool ok = KvnModal::Run(
        dialog, [](QWidget& window) { return static_cast<QDialog&>(window).exec() == QDialog::Accepted; });
    return ok && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().constFirst() : QString();
}

} // namespace

TfrmPacjenci::TfrmPacjenci(QWidget* parent) : TfrmPacjenciTemplate(parent) {
    setWindowTitle(QStringLiteral("Pacjent"));
    ActionList()->Params.SetParamText(
        QStringLiteral("[USERRIGHTS]\nZAKLADKA=MEDYCYNA\nPRAWO=PACJENCI\nRODZAJ=F\nTYPDOTYCZY=\n"));
    FProgramId = Program().ProgramId;
    actKontakty->setVisible(false);
    BudujAkcje();
    BudujDaneOsobowe();
    BudujDaneAdresowe();
    BudujUprawnienia();
    BudujInneDane();
    BudujPomiary();
    tsUwagi = new QWidget(PageControl);
    PageControl->addTab(tsUwagi, QStringLiteral("Uwagi"));
    auto* uwagi = new QVBoxLayout(tsUwagi);
    auto* memoUwagi = new TKvnDBMemo(tsUwagi);
    memoUwagi->setObjectName(QStringLiteral("mUWAGI"));
    memoUwagi->SetDataSource(srcPacjenci);
    memoUwagi->SetDataField(QStringLiteral("UWAGI"));
    actCanEdit->RegisterControl(memoUwagi);
    uwagi->addWidget(memoUwagi);

    lblBlokada = new QLabel(StatusBar);
    lblBlokada->setObjectName(QStringLiteral("lblBlokada"));
    StatusBar->addWidget(lblBlokada, 1);
    StatusBar->hide();

    if (Program().DokumentyConnected())
        FdmDokumenty = std::make_unique<TdmDokumenty>();
    else
        panelZdjecie->hide();
    actZArchiwum->setVisible(
        !Program().Variables.ReadAsString(QStringLiteral("Firma"), QStringLiteral("BazaArchiwum")).isEmpty());
}

TfrmPacjenci::~TfrmPacjenci() {
    for (KvnDataSource* src : m_zrodla)
        src->SetDataSet(nullptr);
    delete FprnRejestracja.data();
    ReleaseForm(FKartaSzczepien);
    ReleaseForm(trSeekKodTeryt);
    if (FPodlaczonoPomiary && dmPacjenci())
        dmPacjenci()->PoOtwarciuPacjenta = nullptr;
    if (ePoczatekPomiarow && FOpenDataObjectPomiary) {
        ePoczatekPomiarow->UnRegisterOpenDataObject(QStringLiteral("PoczatekPomiarow"),
                                                    FOpenDataObjectPomiary.get());
        eKoniecPomiarow->UnRegisterOpenDataObject(QStringLiteral("KoniecPomiarow"),
                                                  FOpenDataObjectPomiary.get());
        lbRodzajePomiarow->UnRegisterOpenDataObject(QStringLiteral("OpisRodzajowPomiarow"),
                                                    FOpenDataObjectPomiary.get());
    }
}

// --- Pages ---------------------------------------------------------------------------------------

void TfrmPacjenci::BudujDaneOsobowe() {
    QWidget* p = tsDaneOsobowe;
    QFormLayout* f = UkladDanychOsobowych();
    auto* wierszUbezp = new QWidget(p);
    auto* ubezp = new QHBoxLayout(wierszUbezp);
    ubezp->setContentsMargins(0, 0, 0, 0);
    ubezp->addWidget(DodajListe(wierszUbezp, nullptr, {}, QStringLiteral("UBEZPIECZENIE"),
                                QStringLiteral("RodzajUbezpieczenia"), srcPacjenci, actCanEdit),
                     1);
    ubezp->addWidget(new QLabel(QStringLiteral("ważne do"), wierszUbezp));
    ubezp->addWidget(
        DodajEdycje(wierszUbezp, nullptr, {}, QStringLiteral("UBEZPWAZNOSC"), srcPacjenci, actCanEdit));
    f->addRow(QStringLiteral("Ubezpieczenie"), wierszUbezp);
    DodajEdycje(p, f, QStringLiteral("Numer ubezp."), QStringLiteral("NRUBEZPIECZ"), srcPacjenci, actCanEdit);
    DodajListe(p, f, QStringLiteral("Oddział NFZ"), QStringLiteral("KASACHORYCH"),
               QStringLiteral("KasyChorych"), srcPacjenci, actCanEdit);

    // The insuring and the reporting person: shown by description, chosen or cleared by buttons.
    const auto osoba = [&](const QString& caption, const QString& opis, QToolButton*& wybor,
                           QToolButton*& usun) {
        auto* wiersz = new QWidget(p);
        auto* h = new QHBoxLayout(wiersz);
        h->setContentsMargins(0, 0, 0, 0);
        TKvnDBEdit* e = DodajEdycje(wiersz, nullptr, {}, opis, srcPacjenci, nullptr);
        e->SetReadOnly(true);
        h->addWidget(e, 1);
        wybor = new QToolButton(wiersz);
        wybor->setText(QStringLiteral("..."));
        usun = new QToolButton(wiersz);
        usun->setText(QStringLiteral("X"));
        h->addWidget(wybor);
        h->addWidget(usun);
        f->addRow(caption, wiersz);
    };
    osoba(QStringLiteral("Ubezpieczyciel"), QStringLiteral("OpisUbezpieczyciela"), btnUbezpieczyciel,
          btnUbezpieczycielUsun);
    btnUbezpieczyciel->setPopupMode(QToolButton::InstantPopup);
    auto* menuUbezp = new QMenu(btnUbezpieczyciel);
    menuUbezp->addActions({actWyborUbezpieczyciela, actNowyUbezpieczyciel, actDaneUbezpieczyciela});
    btnUbezpieczyciel->setMenu(menuUbezp);
    connect(btnUbezpieczycielUsun, &QToolButton::clicked, this, [this] { WyczyscPole(kUbezpieczyciel); });
    osoba(QStringLiteral("Zgłaszający"), QStringLiteral("OpisZglaszajacego"), btnZglaszajacy,
          btnZglaszajacyUsun);
    connect(btnZglaszajacy, &QToolButton::clicked, this, [this] { WybierzOsobe(kZglaszajacy); });
    connect(btnZglaszajacyUsun, &QToolButton::clicked, this, [this] { WyczyscPole(kZglaszajacy); });

    auto* wierszNiespr = new QWidget(p);
    auto* niespr = new QHBoxLayout(wierszNiespr);
    niespr->setContentsMargins(0, 0, 0, 0);
    niespr->addWidget(DodajListe(wierszNiespr, nullptr, {}, QStringLiteral("NIESPRAWNOSCTYP"),
                                 QStringLiteral("Niepelnosprawnosc"), srcPacjenci, actCanEdit),
                      1);
    niespr->addWidget(
        DodajEdycje(wierszNiespr, nullptr, {}, QStringLiteral("NIESPRAWNOSCPOCZ"), srcPacjenci, actCanEdit));
    niespr->addWidget(
        DodajEdycje(wierszNiespr, nullptr, {}, QStringLiteral("NIESPRAWNOSCKON"), srcPacjenci, actCanEdit));
    f->addRow(QStringLiteral("Niepełnosprawność"), wierszNiespr);

    const struct {
        const char* caption;
        const char* data;
        const char* opis;
    } deklaracje[] = {{"Deklaracja pielęgniarki", "DeklaracjaPielegniarkiData", "DeklaracjaPielegniarkiOpis"},
                      {"Deklaracja lekarza", "DeklaracjaLekarzaData", "DeklaracjaLekarzaOpis"},
                      {"Deklaracja - medycyna szkolna", "DeklaracjaSzkolaData", "DeklaracjaSzkolaOpis"},
                      {"Deklaracja położnej", "DeklaracjaPoloznejData", "DeklaracjaPoloznejOpis"}};
    for (const auto& d : deklaracje) {
        auto* wiersz = new QWidget(p);
        auto* h = new QHBoxLayout(wiersz);
        h->setContentsMargins(0, 0, 0, 0);
        for (const char* pole : {d.data, d.opis}) {
            TKvnDBEdit* e = DodajEdycje(wiersz, nullptr, {}, QString::fromLatin1(pole), srcPacjenci, nullptr);
            e->SetReadOnly(true);
            h->addWidget(e, pole == d.opis ? 1 : 0);
        }
        f->addRow(QString::fromUtf8(d.caption), wiersz);
    }

    DodajEdycje(p, f, QStringLiteral("Umowa ubezp. indywidualnego"), QStringLiteral("UMOWA_UBEZP_IND"),
                srcPacjenci, actCanEdit);
    auto* wierszCudz = new QWidget(p);
    auto* cudz = new QHBoxLayout(wierszCudz);
    cudz->setContentsMargins(0, 0, 0, 0);
    cudz->addWidget(DodajListe(wierszCudz, nullptr, {}, QStringLiteral("CUDZTYP"),
                               QStringLiteral("DokumentyCudzoziemcow"), srcPacjenci, actCanEdit),
                    1);
    cudz->addWidget(DodajListe(wierszCudz, nullptr, {}, QStringLiteral("CUDZTYP2"),
                               QStringLiteral("TypyCudzoziemcow"), srcPacjenci, actCanEdit),
                    1);
    f->addRow(QStringLiteral("Cudzoziemiec"), wierszCudz);
    auto* wierszKraj = new QWidget(p);
    auto* kraj = new QHBoxLayout(wierszKraj);
    kraj->setContentsMargins(0, 0, 0, 0);
    TKvnDBComboBox* krajLista = DodajListe(wierszKraj, nullptr, {}, QStringLiteral("ADRPANSTWO"),
                                           QStringLiteral("DokUbezp_Panstwa"), srcPacjenci, actCanEdit);
    kraj->addWidget(krajLista, 1);
    // The same column typed as its code; the list above shows its name.
    auto* krajKod = new TKvnDBEdit(wierszKraj);
    krajKod->setObjectName(QStringLiteral("eADRPANSTWOKOD"));
    krajKod->SetDataSource(srcPacjenci);
    krajKod->SetDataField(QStringLiteral("ADRPANSTWO"));
    krajKod->setToolTip(QStringLiteral("Dwuliterowy kod państwa"));
    krajKod->setMaximumWidth(40);
    actCanEdit->RegisterControl(krajKod);
    kraj->addWidget(krajKod);
    f->addRow(QStringLiteral("Państwo"), wierszKraj);
    DodajListe(p, f, QStringLiteral("Uczeń / student"), QStringLiteral("NAUKA"), QStringLiteral("TypUcznia"),
               srcPacjenci, actCanEdit);
    DodajListe(p, f, QStringLiteral("DPS / dom dziecka"), QStringLiteral("DPSLUBDOMDZIECKA"),
               QStringLiteral("DPSLubDomDziecka"), srcPacjenci, actCanEdit);
    auto* wierszZnaczniki = new QWidget(p);
    auto* znaczniki = new QHBoxLayout(wierszZnaczniki);
    znaczniki->setContentsMargins(0, 0, 0, 0);
    const struct {
        const char* caption;
        const char* pole;
        const char* tak;
        const char* nie;
    } pola[] = {{"Uchodźca", "UCHODZCA", "T", "N"},
                {"Student", "STUDENT", "T", "N"},
                {"Blokada", "AKTYWNY", "N", "T"}};
    for (const auto& z : pola) {
        auto* box = new TKvnDBCheckBox(QString::fromUtf8(z.caption), wierszZnaczniki);
        box->setObjectName(QStringLiteral("cb") + QString::fromLatin1(z.pole));
        box->ValueChecked = QString::fromLatin1(z.tak);
        box->ValueUnchecked = QString::fromLatin1(z.nie);
        box->SetDataSource(srcPacjenci);
        box->SetDataField(QString::fromLatin1(z.pole));
        actCanEdit->RegisterControl(box);
        znaczniki->addWidget(box);
    }
    f->addRow(QString(), wierszZnaczniki);

    // The e-WUS answer with its menu of the check and the statements, and the patient's answers.
    auto* wierszEwus = new QWidget(p);
    auto* ewus = new QHBoxLayout(wierszEwus);
    ewus->setContentsMargins(0, 0, 0, 0);
    TKvnDBEdit* opisCwu =
        DodajEdycje(wierszEwus, nullptr, {}, QStringLiteral("Opis_cwu"), srcPacjenci, nullptr);
    opisCwu->SetReadOnly(true);
    ewus->addWidget(opisCwu, 1);
    btnEwus = new QToolButton(wierszEwus);
    btnEwus->setText(QStringLiteral("e-WUŚ"));
    btnEwus->setPopupMode(QToolButton::InstantPopup);
    auto* menuEwus = new QMenu(btnEwus);
    menuEwus->addActions(
        {actEwus, actOswiaczenieWlasne, actOswiadczenieOpiekuna, actUsunOswiadczenie, actDrukujOswiadczenie});
    btnEwus->setMenu(menuEwus);
    ewus->addWidget(btnEwus);
    f->addRow(QStringLiteral("e-WUŚ"), wierszEwus);
    gridEwus = new TKvnDBGrid(p);
    gridEwus->setObjectName(QStringLiteral("gridEwus"));
    gridEwus->setToolTip(QStringLiteral("Odpowiedź z systemu e-WUŚ"));
    gridEwus->SetReadOnly(true);
    // The patient's own key and the answer's XML are no column of the patient's own list.
    gridEwus->AddColumn(QStringLiteral("DATA_CWU"), QStringLiteral("Data"));
    gridEwus->AddColumn(QStringLiteral("Opis_cwu"), QStringLiteral("Opis"));
    gridEwus->AddColumn(QStringLiteral("TEST_CWU"), QStringLiteral("Status"));
    gridEwus->AddColumn(QStringLiteral("NR_OSW"), QStringLiteral("Nr oświadczenia"));
    gridEwus->setMaximumHeight(110);
    f->addRow(QStringLiteral("Odpowiedź z systemu e-WUŚ"), gridEwus);
    connect(gridEwus, &QTableView::doubleClicked, this, [this] {
        KvnDataSet* odpowiedzi = dmPacjenci() ? dmPacjenci()->Odpowiedzi_EWUS() : nullptr;
        if (GetFormState(QStringLiteral("EDIT")) || !MaWiersz(odpowiedzi))
            return;
        RunReported([odpowiedzi] {
            PokazXML(odpowiedzi->FieldByName(QStringLiteral("DANE")).AsString(),
                     QStringLiteral("Odpowiedź z systemu e-WUŚ"));
        });
    });
    TKvnDBEdit* upr = DodajEdycje(p, f, QStringLiteral("Uprawnienia do recept"), QStringLiteral("UPR_REC"),
                                  srcPacjenci, nullptr);
    upr->SetReadOnly(true);
    DodajEdycje(p, f, QStringLiteral("Inne dokumenty"), QStringLiteral("INNE_DOKUMENTY"), srcPacjenci,
                actCanEdit);

    // The photo with its menu.
    panelZdjecie = new QWidget(p);
    panelZdjecie->setObjectName(QStringLiteral("panelZdjecie"));
    auto* zdjecie = new QVBoxLayout(panelZdjecie);
    zdjecie->setContentsMargins(0, 0, 0, 0);
    imgZdjecie = new QLabel(panelZdjecie);
    imgZdjecie->setObjectName(QStringLiteral("imgZdjecie"));
    imgZdjecie->setScaledContents(true);
    imgZdjecie->setFixedSize(120, 150);
    imgZdjecie->setContextMenuPolicy(Qt::ActionsContextMenu);
    imgZdjecie->addActions({actZdjeciePobierz, actZdjecieUsun});
    imgZdjecie->hide();
    zdjecie->addWidget(imgZdjecie);
    panelZdjecie->setContextMenuPolicy(Qt::ActionsContextMenu);
    panelZdjecie->addActions({actZdjeciePobierz, actZdjecieUsun});
    f->addRow(QStringLiteral("Zdjęcie"), panelZdjecie);
}

void TfrmPacjenci::BudujDaneAdresowe() {
    tsDaneAdresowe = new QWidget(PageControl);
    PageControl->addTab(tsDaneAdresowe, QStringLiteral("Dane adresowe"));
    auto* v = new QVBoxLayout(tsDaneAdresowe);
    const auto adres = [&](const QString& tytul, const char* prefiks, const char* opisTeryt) {
        auto* grupa = new QWidget(tsDaneAdresowe);
        auto* f = new QFormLayout(grupa);
        auto* naglowek = new QLabel(tytul, grupa);
        f->addRow(naglowek);
        const QString pre = QString::fromLatin1(prefiks);
        auto* wierszTeryt = new QWidget(grupa);
        auto* teryt = new QHBoxLayout(wierszTeryt);
        teryt->setContentsMargins(0, 0, 0, 0);
        teryt->addWidget(
            DodajEdycje(wierszTeryt, nullptr, {}, pre + QStringLiteral("KODTERYT"), srcPacjenci, actCanEdit));
        TKvnDBEdit* opis =
            DodajEdycje(wierszTeryt, nullptr, {}, QString::fromLatin1(opisTeryt), srcPacjenci, nullptr);
        opis->SetReadOnly(true);
        teryt->addWidget(opis, 1);
        const QString pole = pre + QStringLiteral("KODTERYT");
        auto* wybor = new QToolButton(wierszTeryt);
        wybor->setObjectName(QStringLiteral("btn") + pole);
        wybor->setText(QStringLiteral("..."));
        auto* usun = new QToolButton(wierszTeryt);
        usun->setObjectName(QStringLiteral("btn") + pole + QStringLiteral("Usun"));
        usun->setText(QStringLiteral("X"));
        teryt->addWidget(wybor);
        teryt->addWidget(usun);
        connect(wybor, &QToolButton::clicked, this,
                [this, pole] { RunReported([this, pole] { WybierzTeryt(pole); }); });
        connect(usun, &QToolButton::clicked, this, [this, pole] { WyczyscPole(pole); });
        m_przyciskiTeryt.push_back({pole, wybor, usun});
        f->addRow(QStringLiteral("Kod TERYT"), wierszTeryt);
        DodajEdycje(grupa, f, QStringLiteral("Kod pocztowy"), pre + QStringLiteral("KODPOCZTOWY"),
                    srcPacjenci, actCanEdit);
        auto* wierszMiasto = new QWidget(grupa);
        auto* miasto = new QHBoxLayout(wierszMiasto);
        miasto->setContentsMargins(0, 0, 0, 0);
        miasto->addWidget(DodajEdycje(wierszMiasto, nullptr, {}, pre + QStringLiteral("MIEJSCOWOSC"),
                                      srcPacjenci, actCanEdit),
                          1);
        // The registered town may be chosen from the towns' register.
        if (pre == u"ADR") {
            btnMiasto = new QToolButton(wierszMiasto);
            btnMiasto->setObjectName(QStringLiteral("btnMiasto"));
            btnMiasto->setText(QStringLiteral("..."));
            miasto->addWidget(btnMiasto);
            connect(btnMiasto, &QToolButton::clicked, this,
                    [this] { RunReported([this] { WybierzMiasto(); }); });
        }
        f->addRow(QStringLiteral("Miejscowość"), wierszMiasto);
        DodajEdycje(grupa, f, QStringLiteral("Ulica"), pre + QStringLiteral("ULICA"), srcPacjenci,
                    actCanEdit);
        auto* wierszDom = new QWidget(grupa);
        auto* dom = new QHBoxLayout(wierszDom);
        dom->setContentsMargins(0, 0, 0, 0);
        dom->addWidget(
            DodajEdycje(wierszDom, nullptr, {}, pre + QStringLiteral("DOM"), srcPacjenci, actCanEdit));
        dom->addWidget(
            DodajEdycje(wierszDom, nullptr, {}, pre + QStringLiteral("LOKAL"), srcPacjenci, actCanEdit));
        f->addRow(QStringLiteral("Dom / lokal"), wierszDom);
        v->addWidget(grupa);
        return f;
    };
    adres(QStringLiteral("ZAMELDOWANIE"), "ADR", "AdrKodTeryt_opis");
    QFormLayout* zamieszkanie = adres(QStringLiteral("ZAMIESZKANIE"), "MSZ", "MszKodTeryt_opis");
    auto* przyciski = new QWidget(tsDaneAdresowe);
    auto* h = new QHBoxLayout(przyciski);
    h->setContentsMargins(0, 0, 0, 0);
    for (TKvnAction* a : {actZameldowanieDoMieszkania, actWyczyscZamieszkanie}) {
        auto* b = new TKvnBitBtn(a->text(), przyciski);
        b->SetKvnAction(a);
        h->addWidget(b);
    }
    zamieszkanie->addRow(przyciski);
    // Typing the town by hand drops the town code chosen from the look-up.
    if (TKvnDBEdit* miasto = Edycja(QStringLiteral("ADRMIEJSCOWOSC")))
        connect(miasto, &QLineEdit::textEdited, this, [this] {
            TKvnClientDataSet* pacjenci = dmPacjenci() ? dmPacjenci()->Pacjenci() : nullptr;
            if (pacjenci && pacjenci->Active() && Edytowany(*pacjenci))
                if (KvnField* kod = pacjenci->FindField(QStringLiteral("ADRKOD_MIASTA")))
                    kod->Clear();
        });
    auto* mail = new QFormLayout();
    DodajEdycje(tsDaneAdresowe, mail, QStringLiteral("Adres E-MAIL"), QStringLiteral("ADRMAIL"), srcPacjenci,
                actCanEdit);
    v->addLayout(mail);

    auto* telefony = new QLabel(QStringLiteral("  Telefony"), tsDaneAdresowe);
    v->addWidget(telefony);
    TKvnDBEdit* zWykazu =
        DodajEdycje(tsDaneAdresowe, nullptr, {}, QStringLiteral("TelefonyZWykazu"), srcPacjenci, nullptr);
    zWykazu->SetReadOnly(true);
    v->addWidget(zWykazu);
    gridTelefony = new TKvnDBGrid(tsDaneAdresowe);
    gridTelefony->setObjectName(QStringLiteral("gridTelefony"));
    gridTelefony->SetDataSource(srcTelefonyPacjenta);
    gridTelefony->AddColumn(QStringLiteral("TELEFON"), QStringLiteral("Telefon"));
    gridTelefony->AddColumn(QStringLiteral("OPIS"), QStringLiteral("Opis"));
    gridTelefony->AddColumn(QStringLiteral("SMSY"), QStringLiteral("SMS-y"));
    gridTelefony->AddColumn(QStringLiteral("AKTUALNY"), QStringLiteral("Aktualny"));
    gridTelefony->AddColumn(QStringLiteral("ZAGRANICZNY"), QStringLiteral("Zagraniczny"));
    gridTelefony->SetReadOnly(true);
    v->addWidget(gridTelefony, 1);
    auto* edycjaTelefonu = new QWidget(tsDaneAdresowe);
    auto* et = new QFormLayout(edycjaTelefonu);
    navTelefony = new TKvnDBNavigator(edycjaTelefonu);
    navTelefony->setObjectName(QStringLiteral("navTelefony"));
    navTelefony->SetDataSource(srcTelefonyPacjenta);
    for (auto b : {TKvnDBNavigator::nbFirst, TKvnDBNavigator::nbPrior, TKvnDBNavigator::nbNext,
                   TKvnDBNavigator::nbLast, TKvnDBNavigator::nbRefresh})
        navTelefony->ButtonAt(b)->hide();
    et->addRow(navTelefony);
    DodajEdycje(edycjaTelefonu, et, QStringLiteral("Telefon"), QStringLiteral("TELEFON"), srcTelefonyPacjenta,
                actTelefonyCanEdit)
        ->setObjectName(QStringLiteral("eTelefonTELEFON"));
    DodajEdycje(edycjaTelefonu, et, QStringLiteral("Opis"), QStringLiteral("OPIS"), srcTelefonyPacjenta,
                actTelefonyCanEdit)
        ->setObjectName(QStringLiteral("eTelefonOPIS"));
    for (const char* pole : {"SMSY", "AKTUALNY", "ZAGRANICZNY"}) {
        auto* lista = new TKvnDBComboBox(edycjaTelefonu);
        lista->setObjectName(QStringLiteral("cbTelefon") + QString::fromLatin1(pole));
        lista->SetDataSource(srcTelefonyPacjenta);
        lista->SetDataField(QString::fromLatin1(pole));
        lista->SetDictionary(QStringLiteral("TakNie"));
        actTelefonyCanEdit->RegisterControl(lista);
        et->addRow(QString::fromLatin1(pole) == u"SMSY" ? QStringLiteral("SMS-y")
                                                        : QString::fromLatin1(pole).toLower(),
                   lista);
    }
    auto* uwaga = new QLabel(
        QStringLiteral(
            "Telefony proszę wpisywać bez odstępów, same cyfry. Telefony stacjonarne proszę podawać z "
            "numerem kierunkowym krajowym. Zagraniczny nie jest sprawdzany pod względem budowy"),
        edycjaTelefonu);
    uwaga->setWordWrap(true);
    et->addRow(uwaga);
    v->addWidget(edycjaTelefonu);
}

void TfrmPacjenci::BudujUprawnienia() {
    tsUprawnienia = new QWidget(PageControl);
    PageControl->addTab(tsUprawnienia, QStringLiteral("Dodatkowe uprawnienia"));
    auto* v = new QVBoxLayout(tsUprawnienia);
    gridUprawnienia = new TKvnDBGrid(tsUprawnienia);
    gridUprawnienia->setObjectName(QStringLiteral("gridUprawnienia"));
    gridUprawnienia->SetDataSource(srcUprawnieniaDodatkowe);
    gridUprawnienia->AddColumn(QStringLiteral("UPRAWNIENIE_PO"), QStringLiteral("Uprawnienie"));
    gridUprawnienia->AddColumn(QStringLiteral("OpisUprawnienia"), QStringLiteral("Opis"));
    gridUprawnienia->AddColumn(QStringLiteral("DOK_PO_NAZWA"), QStringLiteral("Dokument"));
    gridUprawnienia->AddColumn(QStringLiteral("DOK_PO_NUMER"), QStringLiteral("Nr dokumentu"));
    gridUprawnienia->SetReadOnly(true);
    v->addWidget(gridUprawnienia, 1);
    auto* nav = new TKvnDBNavigator(tsUprawnienia);
    nav->setObjectName(QStringLiteral("navUprawnienia"));
    nav->SetDataSource(srcUprawnieniaDodatkowe);
    for (auto b : {TKvnDBNavigator::nbFirst, TKvnDBNavigator::nbPrior, TKvnDBNavigator::nbNext,
                   TKvnDBNavigator::nbLast, TKvnDBNavigator::nbRefresh})
        nav->ButtonAt(b)->hide();
    actCanEdit->RegisterControl(nav);
    v->addWidget(nav);
    auto* f = new QFormLayout();
    QWidget* p = tsUprawnienia;
    DodajListe(p, f, QStringLiteral("Uprawnienie"), QStringLiteral("UPRAWNIENIE_PO"),
               QStringLiteral("Uprawnienia_PO"), srcUprawnieniaDodatkowe, actCanEdit);
    DodajEdycje(p, f, QStringLiteral("Dokument"), QStringLiteral("DOK_PO_NAZWA"), srcUprawnieniaDodatkowe,
                actCanEdit);
    DodajEdycje(p, f, QStringLiteral("Nr dokumentu"), QStringLiteral("DOK_PO_NUMER"), srcUprawnieniaDodatkowe,
                actCanEdit);
    DodajEdycje(p, f, QStringLiteral("Data wystawienia"), QStringLiteral("DOK_PO_DATA_WYST"),
                srcUprawnieniaDodatkowe, actCanEdit);
    DodajEdycje(p, f, QStringLiteral("Data ważności"), QStringLiteral("DOK_PO_DATA_DO"),
                srcUprawnieniaDodatkowe, actCanEdit);
    DodajEdycje(p, f, QStringLiteral("Nr pr.wyk.zawodu lekarza"), QStringLiteral("DOK_PO_NPWZ"),
                srcUprawnieniaDodatkowe, actCanEdit);
    v->addLayout(f);
}

void TfrmPacjenci::BudujInneDane() {
    tsInneDane = new QWidget(PageControl);
    PageControl->addTab(tsInneDane, QStringLiteral("Inne dane"));
    auto* v = new QVBoxLayout(tsInneDane);
    auto* f = new QFormLayout();
    QWidget* p = tsInneDane;
    DodajListe(p, f, QStringLiteral("Stan cywilny"), QStringLiteral("StanCywilny"),
               QStringLiteral("StanCywilny"), srcPacjenciMemo, actCanEdit);
    DodajEdycje(p, f, QStringLiteral("Nazwisko panieńskie"), QStringLiteral("NazwiskoPanienskie"),
                srcPacjenciMemo, actCanEdit);
    DodajListe(p, f, QStringLiteral("Wykształcenie"), QStringLiteral("Wyksztalcenie"),
               QStringLiteral("Wyksztalcenie"), srcPacjenciMemo, actCanEdit);
    DodajListe(p, f, QStringLiteral("Grupa krwi"), QStringLiteral("GrupaKrwi"), QStringLiteral("GrupyKrwi"),
               srcPacjenciMemo, actCanEdit);
    DodajListe(p, f, QStringLiteral("Firma ubezpieczeniowa"), QStringLiteral("Firma"),
               QStringLiteral("FirmyUbezpieczeniowe"), srcPacjenciMemo, actCanEdit);
    DodajEdycje(p, f, QStringLiteral("Rodzaj ubezpieczenia"), QStringLiteral("Roduroz"), srcPacjenciMemo,
                actCanEdit);
    DodajEdycje(p, f, QStringLiteral("Legitymacja"), QStringLiteral("Legitymacja"), srcPacjenciMemo,
                actCanEdit);
    DodajEdycje(p, f, QStringLiteral("Miejsce pracy / szkoła"), QStringLiteral("Frm_nazwa"), srcPacjenciMemo,
                actCanEdit);
    auto* wierszNip = new QWidget(p);
    auto* nip = new QHBoxLayout(wierszNip);
    nip->setContentsMargins(0, 0, 0, 0);
    nip->addWidget(
        DodajEdycje(wierszNip, nullptr, {}, QStringLiteral("Frm_NIP"), srcPacjenciMemo, actCanEdit), 1);
    nip->addWidget(
        DodajListe(wierszNip, nullptr, {}, QStringLiteral("Frm_NIP_TYP"), {}, srcPacjenciMemo, actCanEdit,
                   {QStringLiteral("0=NIP"), QStringLiteral("1=Pesel"), QStringLiteral("2=Paszport")}));
    f->addRow(QStringLiteral("NIP"), wierszNip);
    DodajEdycje(p, f, QStringLiteral("Kod pocztowy"), QStringLiteral("Frm_KodPoczt"), srcPacjenciMemo,
                actCanEdit);
    DodajEdycje(p, f, QStringLiteral("Miejscowość"), QStringLiteral("Frm_Miejsc"), srcPacjenciMemo,
                actCanEdit);
    DodajEdycje(p, f, QStringLiteral("Telefon"), QStringLiteral("Frm_telefon"), srcPacjenciMemo, actCanEdit);
    DodajEdycje(p, f, QStringLiteral("Ulica"), QStringLiteral("Frm_ulica"), srcPacjenciMemo, actCanEdit);
    auto* wierszDom = new QWidget(p);
    auto* dom = new QHBoxLayout(wierszDom);
    dom->setContentsMargins(0, 0, 0, 0);
    dom->addWidget(
        DodajEdycje(wierszDom, nullptr, {}, QStringLiteral("Frm_dom"), srcPacjenciMemo, actCanEdit));
    dom->addWidget(
        DodajEdycje(wierszDom, nullptr, {}, QStringLiteral("Frm_lokal"), srcPacjenciMemo, actCanEdit));
    f->addRow(QStringLiteral("Dom / lokal"), wierszDom);
    DodajEdycje(p, f, QStringLiteral("Zawód"), QStringLiteral("Zawod"), srcPacjenciMemo, actCanEdit);
    DodajEdycje(p, f, QStringLiteral("Narażenia"), QStringLiteral("Narazenia"), srcPacjenciMemo, actCanEdit);
    DodajEdycje(p, f, QStringLiteral("Upoważnienie do informacji"), QStringLiteral("UPOWAZNIENIE_INFO"),
                srcPacjenci, actCanEdit);
    DodajEdycje(p, f, QStringLiteral("Upoważnienie do odbioru"), QStringLiteral("UPOWAZNIENIE_ODBIOR"),
                srcPacjenci, actCanEdit);
    DodajEdycje(p, f, QStringLiteral("Pochodzenie danych osobowych (domyślnie od pacjenta)"),
                QStringLiteral("POCHODZENIEDANYCH"), srcPacjenci, actCanEdit);
    const QStringList zgody = {QStringLiteral("T=Wyraził(-a) zgodę"),
                               QStringLiteral("N=Nie wyraził(-a) zgody")};
    for (const auto& [caption, zgoda, data] :
         {std::tuple{"Zgoda na przetwarzanie danych osobowych", "ZGODA_OSOBOWE", "DATA_OSOBOWE"},
          std::tuple{"Zgoda marketingowa", "ZGODA_MARKETING", "DATA_MARKETING"}}) {
        auto* wiersz = new QWidget(p);
        auto* h = new QHBoxLayout(wiersz);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(
            DodajListe(wiersz, nullptr, {}, QString::fromLatin1(zgoda), {}, srcPacjenci, actCanEdit, zgody),
            1);
        h->addWidget(DodajEdycje(wiersz, nullptr, {}, QString::fromLatin1(data), srcPacjenci, actCanEdit));
        f->addRow(QString::fromUtf8(caption), wiersz);
    }
    v->addLayout(f);

    // The clinics the patient is registered in: the admission room's concern only.
    panelPoradnie = new QWidget(p);
    panelPoradnie->setObjectName(QStringLiteral("panelPoradnie"));
    auto* pv = new QVBoxLayout(panelPoradnie);
    pv->setContentsMargins(0, 0, 0, 0);
    pv->addWidget(new QLabel(QStringLiteral("PACJENT LECZY SIĘ W PORADNIACH"), panelPoradnie));
    gridPoradnie = new TKvnDBGrid(panelPoradnie);
    gridPoradnie->setObjectName(QStringLiteral("gridPoradnie"));
    gridPoradnie->AddColumn(QStringLiteral("OpisZakladu"), QStringLiteral("Poradnia"));
    gridPoradnie->AddColumn(QStringLiteral("REJESTRACJA"), QStringLiteral("Zarejestrowano"));
    gridPoradnie->AddColumn(QStringLiteral("NUMER"), QStringLiteral("Numer"));
    gridPoradnie->AddColumn(QStringLiteral("KONIEC"), QStringLiteral("Wyrejestrowano"));
    gridPoradnie->SetReadOnly(true);
    pv->addWidget(gridPoradnie);
    v->addWidget(panelPoradnie, 1);
}

void TfrmPacjenci::BudujPomiary() {
    tsPomiary = new QWidget(PageControl);
    PageControl->addTab(tsPomiary, QStringLiteral("Pomiary pacjenta"));
    auto* v = new QVBoxLayout(tsPomiary);
    auto* filtr = new QWidget(tsPomiary);
    auto* h = new QHBoxLayout(filtr);
    h->setContentsMargins(0, 0, 0, 0);
    ePoczatekPomiarow = new TKvnDate(filtr);
    ePoczatekPomiarow->setObjectName(QStringLiteral("ePoczatekPomiarow"));
    eKoniecPomiarow = new TKvnDate(filtr);
    eKoniecPomiarow->setObjectName(QStringLiteral("eKoniecPomiarow"));
    lbRodzajePomiarow = new TKvnCheckListBox(filtr);
    lbRodzajePomiarow->setObjectName(QStringLiteral("lbRodzajePomiarow"));
    lbRodzajePomiarow->SetLocalDictionary(
        {QStringLiteral("OBS=Obserwacje własne"), QStringLiteral("PCK=Pomiar ciśnienia krwi"),
         QStringLiteral("CKR=Poziom cukru we krwi [mg/dl]"), QStringLiteral("TMP=Temperatura ciała"),
         QStringLiteral("MSA=Masa ciała"), QStringLiteral("TYT=Palenie tytoniu")});
    lbRodzajePomiarow->setMaximumHeight(110);
    h->addWidget(new QLabel(QStringLiteral("Od"), filtr));
    h->addWidget(ePoczatekPomiarow);
    h->addWidget(new QLabel(QStringLiteral("do"), filtr));
    h->addWidget(eKoniecPomiarow);
    h->addWidget(lbRodzajePomiarow, 1);
    auto* przyciski = new QVBoxLayout();
    for (TKvnAction* a : {actPomiary, static_cast<TKvnAction*>(nullptr)}) {
        if (!a)
            break;
        auto* b = new TKvnBitBtn(QStringLiteral("Zastosuj"), filtr);
        b->SetKvnAction(a);
        b->setText(QStringLiteral("Zastosuj"));
        przyciski->addWidget(b);
    }
    for (TKvnCustomAction* a :
         {static_cast<TKvnCustomAction*>(actNowyPomiar), static_cast<TKvnCustomAction*>(actUsunPomiar)}) {
        auto* b = new TKvnBitBtn(a->text(), filtr);
        b->SetKvnAction(a);
        przyciski->addWidget(b);
    }
    h->addLayout(przyciski);
    v->addWidget(filtr);

    FOpenDataObjectPomiary = std::make_unique<TKvnOpenDataObject>();
    const QDate dzis = KvnClock::Instance().Now().date();
    ePoczatekPomiarow->setDate(dzis.addDays(-90));
    eKoniecPomiarow->setDate(dzis);
    ePoczatekPomiarow->RegisterOpenDataObject(QStringLiteral("PoczatekPomiarow"),
                                              FOpenDataObjectPomiary.get());
    eKoniecPomiarow->RegisterOpenDataObject(QStringLiteral("KoniecPomiarow"), FOpenDataObjectPomiary.get());
    lbRodzajePomiarow->RegisterOpenDataObject(QStringLiteral("OpisRodzajowPomiarow"),
                                              QStringLiteral("RodzajePomiarow"),
                                              FOpenDataObjectPomiary.get());
    FOpenDataObjectPomiary->FieldByName(QStringLiteral("PoczatekPomiarow"))
        ->SetAsDateTime(QDateTime(dzis.addDays(-90), QTime()));
    FOpenDataObjectPomiary->FieldByName(QStringLiteral("KoniecPomiarow"))
        ->SetAsDateTime(QDateTime(dzis, QTime()));
    FOpenDataObjectPomiary->FieldByName(QStringLiteral("RodzajePomiarow"))->SetAsString(QString());

    gridPomiary = new TKvnDBGrid(tsPomiary);
    gridPomiary->setObjectName(QStringLiteral("gridPomiary"));
    const struct {
        const char* pole;
        const char* tytul;
    } kolumny[] = {{"Kto", "Kto"},
                   {"CZAS", "Czas"},
                   {"OpisRodzaju", "Rodzaj"},
                   {"Skurczowe", "Skurczowe"},
                   {"Rozkurczowe", "Rozkurczowe"},
                   {"Tetno", "Tętno"},
                   {"Arytmia", "Arytmia"},
                   {"Cukier", "Cukier"},
                   {"Temperatura", "Temperatura"},
                   {"Masa", "Masa"},
                   {"Wzrost", "Wzrost"},
                   {"BMI", "BMI"},
                   {"Tyton", "Tytoń"},
                   {"OPIS", "Opis"},
                   {"KtoMierzyl", "Kto mierzył"}};
    for (const auto& k : kolumny)
        gridPomiary->AddColumn(QString::fromLatin1(k.pole), QString::fromUtf8(k.tytul));
    gridPomiary->SetReadOnly(true);
    v->addWidget(gridPomiary, 1);
    auto* obserwacje = new TKvnDBMemo(tsPomiary);
    obserwacje->setObjectName(QStringLiteral("mObserwacje"));
    obserwacje->SetDataField(QStringLiteral("Obserwacje"));
    obserwacje->SetReadOnly(true);
    obserwacje->setMaximumHeight(80);
    v->addWidget(obserwacje);
    m_obserwacje = obserwacje;
}

// --- Commands ------------------------------------------------------------------------------------

void TfrmPacjenci::BudujAkcje() {
    TKvnActionList* list = ActionList();
    const auto akcja = [list](const QString& caption, const QString& states) {
        return NowaAkcja<TKvnAction>(list, caption, states);
    };
    const auto transakcja = [list](const QString& caption, const QString& states) {
        return NowaAkcja<TKvnDBAction>(list, caption, states);
    };
    actEwus =
        transakcja(QStringLiteral("Sprawdzenie e-WUŚ"), Zmieniajaca("[FORM]\nCANEDIT\nEWUS\n[USER]\nEDIT\n"));
    actEwus->BeforeTransaction = [this](QObject*) {
        const bool pesel =
            !dmPacjenci()->Pacjenci()->FieldByName(QStringLiteral("PESEL")).AsString().trimmed().isEmpty();
        if (!Question(pesel ? QStringLiteral("Czy sprawdzić uprawnienia pacjenta ?")
                            : QStringLiteral("Czy sprawdzić uprawnienia opiekuna dziecka ?")))
            throw EKvnAbort();
    };
    actEwus->InsideTransaction = [this](QObject*) {
        const TKvnProgram& program = Program();
        dmPacjenci()->WeryfikacjaEWUS(program.eWUS_usr, program.eWUS_psw, program.eWUS_idntLek, true);
    };
    actOswiaczenieWlasne =
        transakcja(QStringLiteral("Oświadczenie własne"),
                   Zmieniajaca("[FORM]\nISDATA\nCANEDIT\nJESTPESEL\n!EDIT\n[USER]\nEDIT\n"));
    actOswiadczenieOpiekuna =
        transakcja(QStringLiteral("Oświadczenie opiekuna"),
                   Zmieniajaca("[FORM]\nISDATA\nCANEDIT\n!EDIT\nJESTJAKISPESEL\n[USER]\nEDIT\n"));
    for (auto [a, typ] :
         {std::pair{actOswiaczenieWlasne, "OSW"}, std::pair{actOswiadczenieOpiekuna, "OSO"}}) {
        const QString rodzaj = QString::fromLatin1(typ);
        a->BeforeTransaction = [rodzaj](QObject*) {
            if (!PobierzOswiadczenie(rodzaj))
                throw EKvnAbort();
        };
        a->InsideTransaction = [this, rodzaj](QObject*) { dmPacjenci()->OswiadczeniePacjenta(rodzaj); };
    }
    actUsunOswiadczenie =
        transakcja(QStringLiteral("Usuń oświadczenie"),
                   Zmieniajaca("[FORM]\nISDATA\nCANEDIT\nOSWIADCZENIE\n!EDIT\n[USER]\nEDIT\n"));
    actUsunOswiadczenie->BeforeTransaction = [](QObject*) {
        if (!Question(QStringLiteral("Czy usunąć oświadczenie z systemu ?")))
            throw EKvnAbort();
    };
    actUsunOswiadczenie->InsideTransaction = [this](QObject*) { dmPacjenci()->UsunOswiadczenie(); };
    actDrukujOswiadczenie =
        akcja(QStringLiteral("Drukuj oświadczenie"), QStringLiteral("[FORM]\nOSWIADCZENIE\n!EDIT\nISDATA\n"));
    actDrukujOswiadczenie->OnExecute = [this](QObject*) { DrukujOswiadczenie(); };
    actKartaSzczepien = akcja(QStringLiteral("Karta szczepień"), QStringLiteral("[FORM]\nISDATA\n!EDIT\n"));
    actZArchiwum =
        akcja(QStringLiteral("Przywrócenie danych archiwalnych"), QStringLiteral("[FORM]\nISDATA\n!EDIT\n"));
    actZArchiwum->OnExecute = [this](QObject*) {
        QPointer<TwrkZArchiwumMed> okno;
        // The window never outlives the variable that knows it.
        const auto zwolnij = qScopeGuard([&okno] { ReleaseForm(okno); });
        OpenForm(okno,
                 {.Args = {dmPacjenci()->KluczPacjenta(),
                           dmPacjenci()->Pacjenci()->FieldByName(QStringLiteral("NazwImieAdres")).AsString()},
                  .Modal = true,
                  .DeleteAfterClose = true,
                  .MasterForm = this});
    };
    actZdjeciePobierz =
        akcja(QStringLiteral("Pobierz zdjęcie"), Zmieniajaca("[FORM]\nCANEDIT\nISDATA\n[USER]\nEDIT\n"));
    actZdjeciePobierz->OnExecute = [this](QObject*) { PobierzZdjecie(); };
    actZdjecieUsun = akcja(QStringLiteral("Usuń zdjęcie"),
                           Zmieniajaca("[FORM]\nCANEDIT\nISDATA\nJESTZDJECIE\n[USER]\nEDIT\n"));
    actZdjecieUsun->OnExecute = [this](QObject*) {
        TKvnClientDataSet& pacjenci = *dmPacjenci()->Pacjenci();
        DoEdycji(pacjenci);
        // Only the pointer goes: the stored document stays among the patient's documents.
        pacjenci.FieldByName(kZdjecie).Clear();
        UkryjZdjecie();
    };
    actPomiary = akcja(QStringLiteral("Pomiary otwórz"), QStringLiteral("[FORM]\nISDATA\n!EDIT\n"));
    actPomiary->OnExecute = [this](QObject*) { dmPacjenci()->PomiaryOtworz(*FOpenDataObjectPomiary); };
    actNowyPomiar =
        transakcja(QStringLiteral("Nowy pomiar"), QStringLiteral("[FORM]\nISDATA\n!EDIT\n[USER]\nEDIT\n"));
    // The values come from the measurement dialog; Cancel there adds nothing.
    actNowyPomiar->BeforeTransaction = [this](QObject*) {
        if (!PobierzPomiarPacjenta())
            throw EKvnAbort();
        m_nowyPomiar = {PomiarCzas, PomiarRodzaj, PomiarOpis, PomiarDane};
    };
    actNowyPomiar->InsideTransaction = [this](QObject*) { DodajPomiar(m_nowyPomiar); };
    actUsunPomiar = transakcja(QStringLiteral("Usuń pomiar"),
                               QStringLiteral("[FORM]\nISDATA\n!EDIT\nPOMIARDOUSUNIECIA\n[USER]\nEDIT\n"));
    actUsunPomiar->BeforeTransaction = [](QObject*) {
        if (!Question(QStringLiteral("Czy usunąć dane pomiaru ?")))
            throw EKvnAbort();
    };
    actUsunPomiar->InsideTransaction = [this](QObject* sender) {
        UsunBiezacyWiersz(sender, *dmPacjenci()->PomiaryPacjentow());
    };
    actERozliczenia = akcja(QStringLiteral("Płatności pacjenta (w tym internetowe)"),
                            QStringLiteral("[FORM]\nISDATA\n!EDIT\n"));
    actERozliczenia->OnExecute = [this](QObject*) {
        QPointer<TdlgERozliczenia> okno;
        ExecuteDialog(okno, {false}, dmPacjenci(), true, this);
    };
    actWyborUbezpieczyciela =
        akcja(QStringLiteral("Wybór ubezpieczyciela"),
              Zmieniajaca("[FORM]\nCANEDIT\nISDATA\nUBEZPIECZYCIELDOSTEPNY\n[USER]\nEDIT\n"));
    actWyborUbezpieczyciela->OnExecute = [this](QObject*) { WybierzOsobe(kUbezpieczyciel); };
    actNowyUbezpieczyciel =
        akcja(QStringLiteral("Nowy ubezpieczyciel"),
              Zmieniajaca("[FORM]\nCANEDIT\nISDATA\nUBEZPIECZYCIELDOSTEPNY\n[USER]\nEDIT\n"));
    actNowyUbezpieczyciel->OnExecute = [this](QObject*) { NowyUbezpieczyciel(); };
    actDaneUbezpieczyciela =
        akcja(QStringLiteral("Dane ubezpieczyciela"),
              Zmieniajaca("[FORM]\nCANEDIT\nISDATA\nJESTUBEZPIECZYCIEL\n[USER]\nEDIT\n"));
    actDaneUbezpieczyciela->OnExecute = [this](QObject*) { DaneUbezpieczyciela(); };
    actWydanieDok = akcja(QStringLiteral("Historia wydania dokumentacji medycznej"),
                          QStringLiteral("[FORM]\nISDATA\n!EDIT\n[USER]\nEDIT\n"));
    actWydanieDok->OnExecute = [this](QObject*) { TfrmWydanieDokumentacji::Otworz(dmPacjenci()); };
    actAP_KOLCE = akcja(QStringLiteral("Komunikacja z AP-KOLCE"), QStringLiteral("[FORM]\nISDATA\n!EDIT\n"));
    actAP_KOLCE->OnExecute = [this](QObject*) { TdlgAP_KOLCE::PokazPacjenta(*dmPacjenci(), this); };
    actKartaSzczepien->OnExecute = [this](QObject*) {
        TfrmKartaSzczepien::Otworz(FKartaSzczepien, dmPacjenci());
    };

    // The template's commands that change the patient wait until the patient is free here.
    actUsun->SetActionStates(Zmieniajaca("[FORM]\n!EDIT\nISDATA\nCANDELETE\n[USER]\nNEW\n"));
    actCanEdit->SetActionStates(Zmieniajaca("[FORM]\nCANEDIT\nISDATA\n[USER]\nEDIT\n"));
    actTelefonyCanEdit->SetActionStates(Zmieniajaca("[FORM]\nTELEFONYCANEDIT\n[USER]\nEDIT\n"));
    for (TKvnAction* a : {actZameldowanieDoMieszkania, actWyczyscZamieszkanie})
        a->SetActionStates(Zmieniajaca("[FORM]\nISDATA\n!TELEFONYEDIT\n[USER]\nEDIT\n"));
    actUsun->AfterCommit = [this](QObject*) { UkryjZdjecie(); };
    actZapisz->AfterCommit = [this](QObject*) {
        if (TobjDaneWizyty* obiekt = ObiektWizyty())
            obiekt->Powiadom();
    };
    const TKvnAction::Event anuluj = actAnuluj->OnExecute;
    actAnuluj->OnExecute = [this, anuluj](QObject* sender) {
        if (Program().UserPotwAnuluj && !Question(QStringLiteral("Czy anulować zmiany danych ?")))
            return;
        anuluj(sender);
        PokazZdjecie();
    };
    const TKvnAction::Event nowy = actNowy->OnExecute;
    actNowy->OnExecute = [this, nowy](QObject* sender) {
        nowy(sender);
        UkryjZdjecie();
    };

    for (QAction* a :
         {static_cast<QAction*>(actKartaSzczepien), static_cast<QAction*>(actPowiadomieniaPacjenta),
          static_cast<QAction*>(actERozliczenia), static_cast<QAction*>(actWydanieDok),
          static_cast<QAction*>(actAP_KOLCE), static_cast<QAction*>(actZArchiwum)})
        frmPopupMenu->addAction(a);
    auto* layout = static_cast<QVBoxLayout*>(TopCategoryPanelGroup->layout());
    for (TKvnCustomAction* a :
         {static_cast<TKvnCustomAction*>(actKartaSzczepien),
          static_cast<TKvnCustomAction*>(actPowiadomieniaPacjenta),
          static_cast<TKvnCustomAction*>(actWydanieDok), static_cast<TKvnCustomAction*>(actAP_KOLCE),
          static_cast<TKvnCustomAction*>(actZArchiwum), static_cast<TKvnCustomAction*>(actERozliczenia)}) {
        auto* button = new TKvnBitBtn(a->text(), TopCategoryPanelGroup);
        button->SetKvnAction(a);
        button->setVisible(a->isVisible());
        connect(a, &QAction::changed, button, [button, a] { button->setVisible(a->isVisible()); });
        layout->addWidget(button);
    }
}

void TfrmPacjenci::PierwszaInstalacja() {
    TdmPacjenci* dm = dmPacjenci();
    if (!PacjenciZewnetrzni()) {
        dm->Pacjenci()->KvnDataSetCustomState().WriteAsBoolean(QStringLiteral("STAN"),
                                                               QStringLiteral("MEDYCZNE"), true);
        dm->SynchronizacjaTelefonow = true;
    }
    auto* srcEwus = new KvnDataSource(this);
    srcEwus->SetDataSet(dm->Odpowiedzi_EWUS());
    gridEwus->SetDataSource(srcEwus);
    auto* srcPoradnie = new KvnDataSource(this);
    srcPoradnie->SetDataSet(dm->PacjenciPoradni());
    gridPoradnie->SetDataSource(srcPoradnie);
    panelPoradnie->setVisible(FProgramId == u"WROTNIA");
    auto* srcPomiary = new KvnDataSource(this);
    srcPomiary->SetDataSet(dm->PomiaryPacjentow());
    gridPomiary->SetDataSource(srcPomiary);
    m_obserwacje->SetDataSource(srcPomiary);
    m_zrodla = {srcEwus, srcPoradnie, srcPomiary};
    if (!dm->PoOtwarciuPacjenta) {
        dm->PoOtwarciuPacjenta = [this](KvnDataSet&) {
            if (GetFormState(QStringLiteral("EDIT")))
                return;
            dmPacjenci()->PomiaryOtworz(*FOpenDataObjectPomiary);
        };
        FPodlaczonoPomiary = true;
    }
    PokazZdjecie();
}

void TfrmPacjenci::FormCleanup() {
    TfrmPacjenciTemplate::FormCleanup();
}

void TfrmPacjenci::WyczyscPacjenta() {
    TfrmPacjenciTemplate::WyczyscPacjenta();
    FOstatniPacjent = 0;
    UkryjZdjecie();
}

void TfrmPacjenci::UstawBlokadeZamykania(bool value) {
    SetBlokadaZamykania(value);
    setWindowFlag(Qt::WindowSystemMenuHint, !value);
    setWindowFlag(Qt::WindowMinimizeButtonHint, !value);
    setWindowFlag(Qt::WindowMaximizeButtonHint, !value);
}

void TfrmPacjenci::ZamknijFormatki() {
    ReleaseForm(FKartaSzczepien);
}

TobjDaneWizyty* TfrmPacjenci::ObiektWizyty() const {
    // Only a borrowed module can belong to a visit-data object; the window's own never does.
    if (!PacjenciZewnetrzni() || !dmPacjenci())
        return nullptr;
    return dynamic_cast<TobjDaneWizyty*>(dmPacjenci()->objDaneWizyty);
}

bool TfrmPacjenci::Edytowalny() const {
    return GetFormState(QStringLiteral("CANEDIT")) && GetFormState(QStringLiteral("ISDATA")) &&
           GetUserState(QStringLiteral("EDIT")) && GetSystemState(QStringLiteral("PACJENTDOSTEPNY"));
}

QString TfrmPacjenci::TestCwu() const {
    TKvnClientDataSet* odpowiedzi = dmPacjenci() ? dmPacjenci()->Odpowiedzi_EWUS() : nullptr;
    if (!MaWiersz(odpowiedzi))
        return {};
    const KvnField* pole = odpowiedzi->FindField(QStringLiteral("TEST_CWU"));
    return pole ? pole->AsString().trimmed() : QString();
}

void TfrmPacjenci::KvnTestForm() {
    TfrmPacjenciTemplate::KvnTestForm();
    if (!Installed() || !dmPacjenci())
        return;
    TKvnClientDataSet* pacjenci = dmPacjenci()->Pacjenci();
    const bool dane = GetFormState(QStringLiteral("ISDATA"));
    const auto tekst = [pacjenci, dane](const char* pole) {
        if (!dane)
            return QString();
        const KvnField* f = pacjenci->FindField(QString::fromLatin1(pole));
        return f ? f->AsString().trimmed() : QString();
    };
    const auto liczba = [pacjenci, dane](const QString& pole) {
        if (!dane)
            return 0;
        const KvnField* f = pacjenci->FindField(pole);
        return f ? f->AsInteger() : 0;
    };

    TobjDaneWizyty* obiekt = ObiektWizyty();
    const bool dostepny = !obiekt || obiekt->PacjentDostepny();
    SetSystemState(QStringLiteral("PACJENTDOSTEPNY"), dostepny);
    const bool edytowalny = Edytowalny();

    const bool ubezpieczenieB = tekst("UBEZPIECZENIE") == u"B";
    SetFormState(QStringLiteral("UBEZPIECZYCIELDOSTEPNY"), edytowalny && ubezpieczenieB);
    SetFormState(QStringLiteral("JESTUBEZPIECZYCIEL"),
                 edytowalny && ubezpieczenieB && liczba(kUbezpieczyciel) > 0);
    btnUbezpieczyciel->setEnabled(edytowalny);
    btnUbezpieczycielUsun->setEnabled(GetFormState(QStringLiteral("JESTUBEZPIECZYCIEL")));
    btnZglaszajacy->setEnabled(edytowalny);
    btnZglaszajacyUsun->setEnabled(edytowalny && liczba(kZglaszajacy) > 0);
    btnEwus->setEnabled(edytowalny);
    for (const auto& t : m_przyciskiTeryt) {
        t.wybor->setEnabled(edytowalny);
        t.usun->setEnabled(edytowalny && !tekst(t.pole.toLatin1().constData()).isEmpty());
    }
    btnMiasto->setEnabled(edytowalny);

    navTelefony->setEnabled(GetFormState(QStringLiteral("TELEFONYCANEDIT")) && dostepny);
    gridTelefony->setEnabled(!GetFormState(QStringLiteral("TELEFONYEDIT")));

    if (!dane || dostepny) {
        StatusBar->hide();
    } else {
        lblBlokada->setText(QStringLiteral("Zablokowane przez : ") + obiekt->BlokujePacjenta());
        StatusBar->show();
    }

    const QString testCwu = TestCwu();
    SetFormState(QStringLiteral("OSWIADCZENIE"), testCwu == u"OSW" || testCwu == u"OSO");
    const bool pesel = !tekst("PESEL").isEmpty();
    const bool peselUbezpieczyciela = !tekst("PeselUbezpieczyciela").isEmpty();
    SetFormState(QStringLiteral("JESTPESEL"), pesel);
    SetFormState(QStringLiteral("JESTJAKISPESEL"), pesel || peselUbezpieczyciela);

    const TKvnProgram& program = Program();
    bool ewus = edytowalny && !program.eWUS_usr.isEmpty() && !program.eWUS_psw.isEmpty() && dane &&
                pacjenci->State() == KvnDataSetState::Browse;
    if (ewus && !pesel) {
        const QDateTime urodzony = pacjenci->FieldByName(QStringLiteral("DATAURODZENIA")).AsDateTime();
        // Days of life counted from today's date, whatever the hour.
        const QDateTime dzis(KvnClock::Instance().Now().date(), QTime(0, 0));
        const double dni = urodzony.isValid() ? double(urodzony.secsTo(dzis)) / 86400.0 : 1e9;
        ewus = peselUbezpieczyciela && std::lround(dni) <= 180;
    }
    SetFormState(QStringLiteral("EWUS"), ewus);

    const int klucz = dmPacjenci()->KluczPacjenta();
    if (klucz != FOstatniPacjent) {
        FOstatniPacjent = klucz;
        if (FprnRejestracja && FprnRejestracja->isVisible())
            FprnRejestracja->hide();
        // Another patient, found or handed in by the caller: his photo, not the last one's.
        if (dane && pacjenci->State() == KvnDataSetState::Browse)
            PokazZdjecie();
        else
            UkryjZdjecie();
    } else if (klucz == 0 && FprnRejestracja && FprnRejestracja->isVisible()) {
        FprnRejestracja->hide();
    }

    SetFormState(QStringLiteral("JESTZDJECIE"), FdmDokumenty && liczba(kZdjecie) > 0);
    if (ZdjecieWidoczne() && liczba(kZdjecie) == 0)
        UkryjZdjecie();

    TKvnClientDataSet* pomiary = dmPacjenci()->PomiaryPacjentow();
    bool doUsuniecia = false;
    if (MaWiersz(pomiary)) {
        doUsuniecia = pomiary->FieldByName(QStringLiteral("UPACJENTA")).AsInteger() == 0 &&
                      pomiary->FieldByName(QStringLiteral("UTWORZONO")).AsDateTime().date() ==
                          KvnClock::Instance().Now().date() &&
                      pomiary->FieldByName(QStringLiteral("UTWORZYL")).AsInteger() == program.UserKey;
    }
    SetFormState(QStringLiteral("POMIARDOUSUNIECIA"), doUsuniecia);
}

// --- Insuring and reporting person ---------------------------------------------------------------

void TfrmPacjenci::UstawOsobe(const QString& APole, int AKlucz) {
    if (AKlucz == dmPacjenci()->KluczPacjenta())
        throw EKvnError(kTenSamPacjent);
    TKvnClientDataSet& pacjenci = *dmPacjenci()->Pacjenci();
    DoEdycji(pacjenci);
    pacjenci.FieldByName(APole).SetAsInteger(AKlucz);
}

void TfrmPacjenci::WybierzOsobe(const QString& APole) {
    QPointer<TskPacjenci> szukaj;
    const auto zwolnij = qScopeGuard([&szukaj] { ReleaseForm(szukaj); });
    OpenForm(szukaj, {.Modal = true,
                      .DeleteAfterClose = true,
                      .MasterForm = this,
                      .OnSetResult = [this, APole](QObject*, KvnDataSet* wybrane) {
                          if (!MaWiersz(wybrane))
                              return;
                          UstawOsobe(APole, wybrane->FieldByName(QStringLiteral("KLUCZ")).AsInteger());
                      }});
}

void TfrmPacjenci::WybierzTeryt(const QString& APole) {
    const QString kod = TtrSeekKodTeryt::Wybierz(trSeekKodTeryt);
    if (kod.isEmpty())
        return;
    TKvnClientDataSet& pacjenci = *dmPacjenci()->Pacjenci();
    DoEdycji(pacjenci);
    pacjenci.FieldByName(APole).SetAsString(kod);
}

void TfrmPacjenci::WybierzMiasto() {
    QString miasto;
    QString kodMiasta;
    QString kodGminy;
    if (!TskKodyMiast::Wybierz(miasto, kodMiasta, kodGminy))
        return;
    TKvnClientDataSet& pacjenci = *dmPacjenci()->Pacjenci();
    DoEdycji(pacjenci);
    pacjenci.FieldByName(QStringLiteral("ADRMIEJSCOWOSC")).SetAsString(miasto);
    pacjenci.FieldByName(QStringLiteral("ADRKOD_MIASTA")).SetAsString(kodMiasta);
    pacjenci.FieldByName(QStringLiteral("ADRKODTERYT")).SetAsString(kodGminy);
}

void TfrmPacjenci::WyczyscPole(const QString& APole) {
    RunReported([this, APole] {
        TKvnClientDataSet& pacjenci = *dmPacjenci()->Pacjenci();
        DoEdycji(pacjenci);
        pacjenci.FieldByName(APole).Clear();
    });
}

namespace {

// A patient module of its own for a patient window opened from this one.
std::unique_ptr<TdmPacjenci> NowyModulPacjentow() {
    auto dm = std::make_unique<TdmPacjenci>();
    dm->Pacjenci()->KvnDataSetCustomState().WriteAsBoolean(QStringLiteral("STAN"), QStringLiteral("MEDYCZNE"),
                                                           true);
    dm->SynchronizacjaTelefonow = true;
    return dm;
}

} // namespace

int NowaOsobaWFormularzu() {
    std::unique_ptr<TdmPacjenci> dm = NowyModulPacjentow();
    QPointer<TfrmPacjenci> okno;
    // The window goes before its module, also when it ends with an error.
    const auto zwolnij = qScopeGuard([&okno] { ReleaseForm(okno); });
    DodanyPacjent = 0;
    if (!OpenForm(
            okno,
            {.Args = {false, true, 0}, .ParamObject = dm.get(), .Modal = true, .DeleteAfterClose = true}))
        return 0;
    return std::max(DodanyPacjent, 0);
}

void DaneOsobyWFormularzu(int AKlucz) {
    std::unique_ptr<TdmPacjenci> dm = NowyModulPacjentow();
    QPointer<TfrmPacjenci> okno;
    const auto zwolnij = qScopeGuard([&okno] { ReleaseForm(okno); });
    OpenForm(
        okno,
        {.Args = {false, true, AKlucz}, .ParamObject = dm.get(), .Modal = true, .DeleteAfterClose = true});
}

void TfrmPacjenci::NowyUbezpieczyciel() {
    const int dodany = NowaOsobaWFormularzu();
    if (dodany <= 0)
        return;
    TKvnClientDataSet& pacjenci = *dmPacjenci()->Pacjenci();
    DoEdycji(pacjenci);
    pacjenci.FieldByName(kUbezpieczyciel).SetAsInteger(dodany);
}

void TfrmPacjenci::DaneUbezpieczyciela() {
    DaneOsobyWFormularzu(dmPacjenci()->Pacjenci()->FieldByName(kUbezpieczyciel).AsInteger());
}

// --- Photo ---------------------------------------------------------------------------------------

bool TfrmPacjenci::ZdjecieWidoczne() const {
    return !imgZdjecie->isHidden();
}

void TfrmPacjenci::UkryjZdjecie() {
    imgZdjecie->clear();
    imgZdjecie->hide();
}

void TfrmPacjenci::PokazZdjecie() {
    if (!FdmDokumenty)
        return;
    TKvnClientDataSet* pacjenci = dmPacjenci() ? dmPacjenci()->Pacjenci() : nullptr;
    const int zdjecie = MaWiersz(pacjenci) ? pacjenci->FieldByName(kZdjecie).AsInteger() : 0;
    if (zdjecie < 1) {
        UkryjZdjecie();
        return;
    }
    FdmDokumenty->OtworzDaneDokumentu(zdjecie, false);
    TKvnClientDataSet* dane = FdmDokumenty->Dane_dokumentu();
    if (!MaWiersz(dane)) {
        UkryjZdjecie();
        return;
    }
    // The working file lives in the user's private folder only while the picture is read from
    // it, also when the reading fails.
    const QString rodzaj = dane->FieldByName(QStringLiteral("ZAWARTOSC")).AsString().trimmed();
    const QString plik = TdmDokumenty::NowyPlikRoboczy(rodzaj);
    const auto usun = qScopeGuard([&plik] { QFile::remove(plik); });
    FdmDokumenty->PobierzDaneDokumentu(zdjecie, dane->FieldByName(QStringLiteral("LP")).AsInteger(), plik);
    QImage obraz;
    if (!obraz.load(plik)) {
        UkryjZdjecie();
        return;
    }
    imgZdjecie->setPixmap(QPixmap::fromImage(obraz));
    imgZdjecie->show();
}

void TfrmPacjenci::ZapiszZdjecie(const QString& APlik) {
    const int pacjent = dmPacjenci()->KluczPacjenta();
    const int klucz = FdmDokumenty->UtworzDaneDokumentu(0, pacjent, TdmDokumenty::ZawartoscPliku(APlik),
                                                        APlik, true, true, true);
    if (klucz <= 0)
        return;
    TKvnClientDataSet& pacjenci = *dmPacjenci()->Pacjenci();
    DoEdycji(pacjenci);
    pacjenci.FieldByName(kZdjecie).SetAsInteger(klucz);
    PokazZdjecie();
}

void TfrmPacjenci::PobierzZdjecie() {
    if (!FdmDokumenty)
        return;
    const QString plik = WybierzPlikZdjecia(this);
    if (!plik.isEmpty())
        ZapiszZdjecie(plik);
}

// --- Statements and measurements -----------------------------------------------------------------

void TfrmPacjenci::DrukujOswiadczenie() {
    delete FprnRejestracja.data();
    // The registration printouts offering only the statement of the current answer's kind, over
    // the visit object the window has, else over its own patient module.
    QObject* wizyta = Kontekst<TKontekstPacjenta>().Wizyta;
    QObject* parametr = wizyta ? wizyta : dmPacjenci();
    QPointer<TprnRejestracja> okno;
    OpenForm(okno, {.Args = {TestCwu()}, .ParamObject = parametr});
    FprnRejestracja = okno.data();
}

void TfrmPacjenci::DodajPomiar(const TPomiarPacjenta& APomiar) {
    TKvnOpenDataObject& filtr = *FOpenDataObjectPomiary;
    const QDate dzis = KvnClock::Instance().Now().date();
    filtr.FieldByName(QStringLiteral("KoniecPomiarow"))->SetAsDateTime(QDateTime(dzis, QTime()));
    const QStringList rodzaje =
        filtr.FieldByName(QStringLiteral("RodzajePomiarow"))->AsString().split(u';', Qt::SkipEmptyParts);
    if (!rodzaje.isEmpty() && rodzaje != QStringList{APomiar.Rodzaj})
        lbRodzajePomiarow->SetValue(APomiar.Rodzaj);
    filtr.FieldByName(QStringLiteral("RodzajePomiarow"))
        ->SetAsString(rodzaje.isEmpty() ? QString() : APomiar.Rodzaj);
    dmPacjenci()->PomiaryOtworz(filtr);
    TKvnClientDataSet& pomiary = *dmPacjenci()->PomiaryPacjentow();
    pomiary.Append();
    pomiary.FieldByName(QStringLiteral("KLUCZ"))
        .SetAsInteger(TdmDataBase::GlobalRequired().FetchKey(QStringLiteral("DAJ_PACJENTA")));
    pomiary.FieldByName(QStringLiteral("UPACJENTA")).SetAsInteger(0);
    pomiary.FieldByName(QStringLiteral("PACJENT")).SetAsInteger(dmPacjenci()->KluczPacjenta());
    pomiary.FieldByName(QStringLiteral("CZAS")).SetAsDateTime(APomiar.Czas);
    pomiary.FieldByName(QStringLiteral("RODZAJ")).SetAsString(APomiar.Rodzaj);
    pomiary.FieldByName(QStringLiteral("OPIS")).SetAsString(APomiar.Opis);
    pomiary.FieldByName(QStringLiteral("DANE")).SetAsString(APomiar.Dane);
    if (const auto* obiekt = dynamic_cast<const TobjDaneWizyty*>(dmPacjenci()->objDaneWizyty)) {
        pomiary.FieldByName(QStringLiteral("POBYT")).SetAsInteger(obiekt->Pobyt());
        pomiary.FieldByName(QStringLiteral("ZAKLAD")).SetAsInteger(obiekt->Zaklad());
        pomiary.FieldByName(QStringLiteral("WIZYTA")).SetAsInteger(obiekt->Wizyta());
    }
    pomiary.Post();
    pomiary.ApplyUpdates(0);
}

TfrmKartaSzczepien* TfrmPacjenci::KartaSzczepien() const {
    return FKartaSzczepien.data();
}
