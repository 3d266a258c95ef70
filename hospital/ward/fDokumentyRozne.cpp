#include "hospital/ward/fDokumentyRozne.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/program/KvnWaitCursor.h"
#include "framework/text/KvnDbFunc.h"
#include "hospital/ward/ObrazDokumentu.h"
#include "hospital/ward/dlgGrafika.h"
#include "hospital/ward/dlgSkanowanie.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "platform/data/KvnField.h"
#include "platform/os/KvnClock.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/persons/dmOsoby.h"
#include "registers/visit/oDaneWizyty.h"
#include "reports/documents/dDokumenty.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/actions/KvnNowaAkcja.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnCheckBox.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/controls/KvnDate.h"
#include "ui/controls/KvnRadioGroup.h"
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/dbcontrols/KvnDBMemo.h"
#include "ui/forms/KvnModal.h"
#include "ui/forms/KvnRegisterActions.h"
#include "ui/grid/KvnDBGrid.h"
#include "ui/grid/KvnGridColumnDialog.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QThread>
#include <QVBoxLayout>

namespace {

const QString kWarunki = QStringLiteral("WarunkiDokumentowPacjenta");
const QString kOpisWarunkow = QStringLiteral("OpisWarunkowDokumentowPacjenta");
const QString kTylkoZakladu = QStringLiteral("TylkoDokumentyBiezacegoZakladu");
const QString kDataOd = QStringLiteral("DataOdDokumentowPacjenta");
const QString kDataDo = QStringLiteral("DataDoDokumentowPacjenta");
const QString kKluczObcy = QStringLiteral("Klucz_obcyDokumentowPacjenta");
const QString kRejestracja = QStringLiteral("dmDokumenty");
const QString kForm = QStringLiteral("[FORM]\n");
const QString kNowy =
    QStringLiteral("[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\n!EDIT\n!ANULOWANAWIZYTA\n[USER]\nNEW\n");

const QString kFiltrSzablonu = QStringLiteral("Word (doc, docx)|*.doc;*.docx|OpenOffice (odt)|*.odt");
const QString kFiltrPdf =
    QStringLiteral("Word (rtf)|*.rtf|Word (doc, docx)|*.doc;*.docx|Pdf (Adobe Reader)|*.pdf|Excel|*.xls|"
                   "Graficzne (jpg)|*.jpg;*.jpeg|Graficzne (bmp)|*.bmp");

bool Obrazek(const QString& zawartosc) {
    return zawartosc == u"G" || zawartosc == u"B" ||
           (zawartosc.size() == 1 && zawartosc.at(0) >= u'0' && zawartosc.at(0) <= u'8');
}

QDateTime Dzien(const QDate& d) {
    return QDateTime(d, QTime(0, 0));
}

// "Opis|*.a;*.b|..." as the file dialog's name filters "Opis (*.a *.b)".
QStringList FiltryDialogu(const QString& filtry) {
    const QStringList czesci = filtry.split(u'|');
    QStringList wynik;
    for (qsizetype i = 0; i + 1 < czesci.size(); i += 2)
        wynik << czesci.at(i) + QStringLiteral(" (") + QString(czesci.at(i + 1)).replace(u';', u' ') + u')';
    return wynik;
}

// The opening mark of the documents module, cleared whatever happens.
class Otwieranie {
public:
    explicit Otwieranie(TdmDokumenty& dm) : m_dm(dm), m_bylo(dm.OtwieranieDokumentu) {
        m_dm.OtwieranieDokumentu = true;
    }
    ~Otwieranie() { m_dm.OtwieranieDokumentu = m_bylo; }
    Otwieranie(const Otwieranie&) = delete;
    Otwieranie& operator=(const Otwieranie&) = delete;

private:
    TdmDokumenty& m_dm;
    bool m_bylo;
};

} // namespace

TfrmDokumentyRozne::TfrmDokumentyRozne(QWidget* parent) : TkvnEditForm(parent) {
    setWindowTitle(QStringLiteral("Dokumenty różne"));
    ActionList()->Params.SetParamText(
        QStringLiteral("[USERRIGHTS]\nZAKLADKA=GABINETY\nPRAWO=DOKUMENTY\nRODZAJ=F\nTYPDOTYCZY=P\n"));
    srcPacjent = new KvnDataSource(this);
    srcDokumenty = new KvnDataSource(this);
    BudujOkno();
    BudujAkcje();
}

TfrmDokumentyRozne::~TfrmDokumentyRozne() {
    Odlacz();
    if (m_dm) {
        try {
            m_dm->ZamknijDokumentyBiurowe();
        } catch (...) {
            // The working copy stays in the private folder; nothing is left to tell.
        }
    }
    srcDokumenty->SetDataSet(nullptr);
    srcPacjent->SetDataSet(nullptr);
    if (m_obj && m_objQ)
        m_obj->SetKvnObject(kRejestracja, static_cast<QObject*>(nullptr));
    // A document still open in the office program is written back when the program ends.
    if (m_dm && m_dm->EdytorOtwarty())
        TdmDokumenty::Pozostaw(std::move(m_dm));
    m_dm.reset();
}

// --- Building ------------------------------------------------------------------------------------

void TfrmDokumentyRozne::BudujOkno() {
    auto* top = new QVBoxLayout(TopPanel);
    top->setContentsMargins(4, 2, 4, 2);
    auto* pacjent = new TKvnDBEdit(TopPanel);
    pacjent->setObjectName(QStringLiteral("eNazwImieAdres"));
    pacjent->SetDataSource(srcPacjent);
    pacjent->SetDataField(QStringLiteral("NazwImieAdres"));
    pacjent->SetReadOnly(true);
    top->addWidget(pacjent);

    auto* filtr = new QHBoxLayout;
    rgDokumenty = new TKvnRadioGroup(QStringLiteral("Dokumenty"), TopPanel);
    rgDokumenty->setObjectName(QStringLiteral("rgDokumenty"));
    rgDokumenty->SetItems(
        {QStringLiteral("Bieżąca wizyta"), QStringLiteral("Wszystko"), QStringLiteral("Za okres")});
    rgDokumenty->SetColumns(3);
    rgDokumenty->OnClick = [this](QWidget*) {
        // The group's choice is the number the object keeps, with its caption beside it.
        if (m_obj && m_objQ && rgDokumenty->ItemIndex() >= 0) {
            m_obj->FieldByName(kWarunki)->SetAsInteger(rgDokumenty->ItemIndex());
            m_obj->FieldByName(kOpisWarunkow)
                ->SetAsString(rgDokumenty->Button(rgDokumenty->ItemIndex())->text());
        }
        PokazFiltr();
        RunReported([this] { OtworzListe(); });
    };
    filtr->addWidget(rgDokumenty);
    eDataOd = new TKvnDate(TopPanel);
    eDataOd->setObjectName(QStringLiteral("eDataOd"));
    eDataDo = new TKvnDate(TopPanel);
    eDataDo->setObjectName(QStringLiteral("eDataDo"));
    for (TKvnDate* d : {eDataOd, eDataDo}) {
        d->OnChange = [this](QWidget*) { RunReported([this] { OtworzListe(); }); };
        filtr->addWidget(d);
    }
    cbTylkoZakladu = new TKvnCheckBox(QStringLiteral("Tylko z bieżącej jednostki"), TopPanel);
    cbTylkoZakladu->setObjectName(QStringLiteral("cbTylkoZakladu"));
    cbTylkoZakladu->OnClick = [this](QWidget*) { RunReported([this] { OtworzListe(); }); };
    filtr->addWidget(cbTylkoZakladu);
    filtr->addStretch(1);
    top->addLayout(filtr);

    auto* panel = new QWidget(MainPanel);
    static_cast<QHBoxLayout*>(MainPanel->layout())->insertWidget(0, panel, 1);
    auto* uklad = new QVBoxLayout(panel);
    uklad->setContentsMargins(0, 0, 0, 0);
    gDokumenty = new TKvnDBGrid(panel);
    gDokumenty->setObjectName(QStringLiteral("gDokumenty"));
    gDokumenty->SetDataSource(srcDokumenty);
    gDokumenty->SetReadOnly(true);
    gDokumenty->setSelectionBehavior(QAbstractItemView::SelectRows);
    gDokumenty->AddColumn(QStringLiteral("DATA"), QStringLiteral("Data"));
    gDokumenty->AddColumn(QStringLiteral("NUMER"), QStringLiteral("Numer"));
    gDokumenty->AddColumn(QStringLiteral("OPIS"), QStringLiteral("Opis dokumentu"));
    gDokumenty->AddColumn(QStringLiteral("OpisRodzaju"), QStringLiteral("Rodzaj"));
    gDokumenty->AddColumn(QStringLiteral("OpisZawartosci"), QStringLiteral("Zawiera"));
    gDokumenty->AddColumn(QStringLiteral("OpisZakladu"), QStringLiteral("Gdzie utworzony"));
    gDokumenty->OnTitleClick = [](TKvnDBGrid& grid, TKvnGridColumn* column) {
        RunReported([&] { GridColumnDialog(grid, column); });
    };
    connect(gDokumenty, &QAbstractItemView::doubleClicked, this, [this] {
        ActionList()->UpdateFormState(true, true);
        if (actOtworz->isEnabled())
            actOtworz->trigger();
    });
    uklad->addWidget(gDokumenty, 1);

    Edytor = new QWidget(panel);
    Edytor->setObjectName(QStringLiteral("Edytor"));
    uklad->addWidget(Edytor);
    auto* f = new QFormLayout(Edytor);
    const auto edycja = [this, f](const QString& caption, const QString& pole, bool tylkoOdczyt) {
        auto* e = new TKvnDBEdit(Edytor);
        e->setObjectName(QStringLiteral("e") + pole);
        e->SetDataSource(srcDokumenty);
        e->SetDataField(pole);
        e->SetReadOnly(true);
        if (!tylkoOdczyt)
            m_edycje << e;
        f->addRow(caption, e);
    };
    edycja(QStringLiteral("Data"), QStringLiteral("DATA"), true);
    edycja(QStringLiteral("Numer"), QStringLiteral("NUMER"), false);
    auto* rodzaj = new TKvnDBComboBox(Edytor);
    rodzaj->setObjectName(QStringLiteral("cbPODRODZAJ"));
    rodzaj->SetDictionary(QStringLiteral("RodzajeDokumentowMedycznych"));
    rodzaj->SetDataSource(srcDokumenty);
    rodzaj->SetDataField(QStringLiteral("PODRODZAJ"));
    m_edycje << rodzaj;
    f->addRow(QStringLiteral("Rodzaj"), rodzaj);
    edycja(QStringLiteral("Opis"), QStringLiteral("OPIS"), false);
    auto* tresc = new TKvnDBMemo(Edytor);
    tresc->setObjectName(QStringLiteral("mDANE"));
    tresc->SetDataSource(srcDokumenty);
    tresc->SetDataField(QStringLiteral("DANE"));
    tresc->setMaximumHeight(80);
    m_edycje << tresc;
    f->addRow(QStringLiteral("Treść"), tresc);
    UstawEdycje(false);
}

void TfrmDokumentyRozne::UstawEdycje(bool mozna) {
    for (QWidget* w : m_edycje)
        if (auto* c = dynamic_cast<TKvnControl*>(w))
            c->SetReadOnly(!mozna);
}

void TfrmDokumentyRozne::BudujAkcje() {
    TKvnActionList* list = ActionList();
    actOtworz = new TKvnAction(list, QStringLiteral("Otwórz dokument"));
    actOtworz->SetActionStates(kForm + QStringLiteral("JESTDOKUMENT\n!EDIT\n"));
    actOtworz->OnExecute = [this](QObject*) { Otworz(); };
    const auto nowa = [list](const QString& caption) {
        return NowaAkcja<TKvnDBAction>(list, caption, kNowy);
    };
    actWordNowy = nowa(QStringLiteral("Nowy dokument Worda"));
    actWordNowy->InsideTransaction = [this](QObject*) { NowyPusty(QStringLiteral("W")); };
    actOONowy = nowa(QStringLiteral("Nowy dokument OpenOffice"));
    actOONowy->InsideTransaction = [this](QObject*) { NowyPusty(QStringLiteral("O")); };
    actWordZeWzoru = nowa(QStringLiteral("Ze wzoru"));
    actWordZeWzoru->InsideTransaction = [this](QObject*) { ZeWzoru(); };
    actPDF = nowa(QStringLiteral("Nowy dokument PDF"));
    actPDF->InsideTransaction = [this](QObject*) { NowyPdf(); };
    actSkanowanie = nowa(QStringLiteral("Skanuj"));
    actSkanowanie->BeforeTransaction = [this](QObject*) { PrzedSkanowaniem(); };
    actSkanowanie->InsideTransaction = [this](QObject*) { Skan(); };
    // A failed creation may leave a folder the database never kept in the list: it is read again.
    for (TKvnDBAction* a : {actWordNowy, actOONowy, actWordZeWzoru, actPDF, actSkanowanie})
        a->AfterRollback = [this](QObject*) {
            try {
                OtworzListe();
            } catch (...) {
                // The action's own error is the one shown.
            }
        };

    m_komendy = std::make_unique<TKvnRegisterActions>(
        *this,
        TKvnRegisterActions::Operations{
            .Save = [this] { m_dm->DokumentyZapisz(); },
            .Cancel = [this] { m_dm->DokumentyAnuluj(); },
            .CancelEndsModal = [] { return false; },
            .Delete = [this] { m_dm->DokumentyUsun(); },
            .AfterDelete = [this] { m_dm->UsunCzesciUsunietychDokumentow(); },
        },
        TKvnRegisterActions::Options{
            .DeleteQuestion = "Czy usunąć dokument ?",
            .Commands = {{{.Built = false},
                          {.Built = false},
                          {},
                          {},
                          {.States = "[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\n!EDIT\nBIEZACYDOKUMENT\n"
                                     "!EDYCJAZEWNETRZNA\n!BLOKADAZEWNETRZNA\n!ANULOWANAWIZYTA\n"
                                     "[USER]\nNEW\n"},
                          {.Built = false}}},
            .Placed = false});
    actZapisz = m_komendy->Save;
    actAnuluj = m_komendy->Cancel;
    actUsun = m_komendy->Delete;
    actCanEdit = new TKvnAction(list, QString());
    actCanEdit->SetActionStates(
        QStringLiteral("[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\nCANEDIT\n!ANULOWANAWIZYTA\n[USER]\nEDIT\n"));
    actGridEnabled = new TKvnAction(list, QString());
    actGridEnabled->SetActionStates(kForm + QStringLiteral("!EDIT\n"));
    // Off until the first test of the states, so that its outcome always reaches the controls.
    actCanEdit->setEnabled(false);
    actGridEnabled->setEnabled(false);
    connect(actCanEdit, &QAction::changed, this, [this] { UstawEdycje(actCanEdit->isEnabled()); });
    connect(actGridEnabled, &QAction::changed, this,
            [this] { gDokumenty->setEnabled(actGridEnabled->isEnabled()); });

    auto* layout = static_cast<QVBoxLayout*>(TopCategoryPanelGroup->layout());
    QMenu* menu = MainMenu->addMenu(QStringLiteral("Dokumenty"));
    const auto pozycja = [this, menu](TKvnCustomAction* akcja, const char* tekst) {
        for (QMenu* m : {menu, frmPopupMenu}) {
            QAction* p = m->addAction(QString::fromUtf8(tekst));
            connect(p, &QAction::triggered, akcja, &QAction::trigger);
            connect(akcja, &QAction::changed, p, [p, akcja] {
                p->setEnabled(akcja->isEnabled());
                p->setVisible(akcja->isVisible());
            });
        }
    };
    const auto przycisk = [this, layout](TKvnCustomAction* akcja) {
        auto* b = new TKvnBitBtn(akcja->text(), TopCategoryPanelGroup);
        b->SetKvnAction(akcja);
        layout->addWidget(b);
    };
    przycisk(actOtworz);
    pozycja(actOtworz, "Otwórz dokument");
    btnPusty = new QPushButton(QStringLiteral("Pusty"), TopCategoryPanelGroup);
    btnPusty->setObjectName(QStringLiteral("btnPusty"));
    auto* pusty = new QMenu(btnPusty);
    pusty->addAction(actWordNowy);
    pusty->addAction(actOONowy);
    btnPusty->setMenu(pusty);
    btnPusty->setEnabled(false);
    connect(actWordNowy, &QAction::changed, btnPusty,
            [this] { btnPusty->setEnabled(actWordNowy->isEnabled()); });
    layout->addWidget(btnPusty);
    pozycja(actWordNowy, "Nowy dokument Worda");
    pozycja(actOONowy, "Nowy dokument OpenOffice");
    przycisk(actWordZeWzoru);
    pozycja(actWordZeWzoru, "Dokument Worda ze wzoru");
    przycisk(actPDF);
    pozycja(actPDF, "Nowy dokument PDF");
    przycisk(actSkanowanie);
    pozycja(actSkanowanie, "Skanuj");
    przycisk(actZapisz);
    pozycja(actZapisz, "&Zapisz zmiany");
    przycisk(actAnuluj);
    pozycja(actAnuluj, "&Anuluj zmiany");
    przycisk(actUsun);
    pozycja(actUsun, "Usuń dokument");
}

// --- Installation and the list ---------------------------------------------------------------------

void TfrmDokumentyRozne::Install() {
    if (!Installed()) {
        m_obj = Kontekst<TKontekstDokumentowRoznych>().Wizyta;
        if (!m_obj)
            throw EKvnError(QStringLiteral("Brak danych wizyty"));
        // The visit object belongs to the program and may go before this window.
        m_objQ = dynamic_cast<QObject*>(m_obj);
        m_dmPacjenci = m_obj->dmPacjenci();
        srcPacjent->SetDataSet(m_dmPacjenci ? m_dmPacjenci->Pacjenci() : nullptr);
        m_dm = std::make_unique<TdmDokumenty>();
        m_dm->TypTeczek = QStringLiteral("M");
        m_dm->objDaneWizyty = m_obj;
        m_obj->SetKvnObject(kRejestracja, m_dm.get());
        srcDokumenty->SetDataSet(m_dm->Dokumenty_teczki());
        // Moving to another document or changing its data closes the outside programs; the
        // module's own step stores the working copy back first.
        m_dm->Dokumenty_teczki()->AfterScroll = [this](KvnDataSet&) { PoZmianieWiersza(); };

        // The controls take the values the object keeps, then bind to them.
        m_rodzaj = RodzajJednostki();
        const int warunki = qBound(0, m_obj->FieldByName(kWarunki)->AsInteger(), 2);
        const bool tylko = m_rodzaj == u"R" || m_obj->FieldByName(kTylkoZakladu)->AsBoolean();
        const QDate dzis = KvnClock::Instance().Now().date();
        const auto data = [this, &dzis](const QString& nazwa) {
            const QDateTime d = m_obj->FieldByName(nazwa)->AsDateTime();
            return d.isValid() && d.date() > QDate(1899, 12, 30) ? d.date() : dzis;
        };
        m_podlaczone = true;
        QSignalBlocker b1(eDataOd), b2(eDataDo), b3(cbTylkoZakladu);
        rgDokumenty->SetItemIndex(warunki);
        eDataOd->setDate(data(kDataOd));
        eDataDo->setDate(data(kDataDo));
        cbTylkoZakladu->setChecked(tylko);
        eDataOd->RegisterOpenDataObject(kDataOd, m_obj);
        eDataDo->RegisterOpenDataObject(kDataDo, m_obj);
        cbTylkoZakladu->RegisterOpenDataObject(kTylkoZakladu, m_obj);
        m_obj->FieldByName(kOpisWarunkow)->SetAsString(rgDokumenty->Button(warunki)->text());
        const char* podpis = m_rodzaj == u"G"   ? "Tylko z bieżącego gabinetu"
                             : m_rodzaj == u"O" ? "Tylko z bieżącego oddziału"
                             : m_rodzaj == u"I" ? "Tylko z bieżącej izby przyjęć"
                                                : "Tylko z bieżącej jednostki";
        cbTylkoZakladu->setText(QString::fromUtf8(podpis));
        m_typSzablonu = CzytajTypSzablonu();
    }
    TkvnEditForm::Install();

    m_rodzaj = RodzajJednostki();
    const TKontekstDokumentowRoznych& kontekst = Kontekst<TKontekstDokumentowRoznych>();
    m_kontekst = kontekst;
    m_data = kontekst.Dzien.isValid() ? kontekst.Dzien : KvnClock::Instance().Now().date();
    m_obj->FieldByName(kKluczObcy)->SetAsInteger(m_kontekst.KluczWizyty);
    PokazFiltr();
    OtworzListe();
}

void TfrmDokumentyRozne::SetUserRights(const QString& AZakladka, const QString& APrawo,
                                       const QString& ARodzaj, const QString& ATypDotyczy, int ADotyczy,
                                       const QString& APrefix, const QString& ADomyslne) {
    if (AZakladka.isEmpty()) {
        // The rights follow the kind of unit the window works for.
        TKvnParamList& params = ActionList()->Params;
        const QString sekcja = QStringLiteral("USERRIGHTS");
        const QString rodzaj = RodzajJednostki();
        const QString zakladka = rodzaj == u"G"   ? QStringLiteral("GABINETY")
                                 : rodzaj == u"O" ? QStringLiteral("ODDZIALY")
                                 : rodzaj == u"I" ? QStringLiteral("WROTNII")
                                 : rodzaj == u"R" ? QStringLiteral("MEDYCYNA")
                                                  : params.ReadAsString(sekcja, QStringLiteral("ZAKLADKA"));
        params.WriteAsString(sekcja, QStringLiteral("ZAKLADKA"), zakladka);
        params.WriteAsString(sekcja, QStringLiteral("TYPDOTYCZY"),
                             rodzaj == u"R" ? QString() : QStringLiteral("P"));
        const TKvnProgram* program = TKvnProgram::Current();
        const bool lekarz = program && program->UserGroup.trimmed() == u"L";
        params.WriteAsString(sekcja, QStringLiteral("PRAWO"),
                             lekarz ? QStringLiteral("WIZYTY") : QStringLiteral("DOKUMENTY"));
    }
    TkvnEditForm::SetUserRights(AZakladka, APrawo, ARodzaj, ATypDotyczy, ADotyczy, APrefix, ADomyslne);
}

TKontekstDokumentowRoznych TKontekstDokumentowRoznych::ZArgumentow(const TKvnArgs& AArgs, QObject* AParam) {
    const QString znak = AArgs.ArgsAsChar(0);
    const int dzien = AArgs.ArgsAsInteger(5);
    return {dynamic_cast<TobjDaneWizyty*>(AParam),
            (znak.isEmpty() ? AArgs.ArgsAsString(0).left(1) : znak).toUpper(),
            AArgs.ArgsAsInteger(1),
            AArgs.ArgsAsString(2),
            AArgs.ArgsAsInteger(3),
            AArgs.ArgsAsInteger(4),
            dzien > 0 ? QDate(1899, 12, 30).addDays(dzien) : QDate()};
}

TdmDokumenty* DokumentyRozneWizyty(const TobjDaneWizyty& AWizyta) {
    return AWizyta.GetKvnObject<TdmDokumenty>(kRejestracja);
}

QString TfrmDokumentyRozne::RodzajJednostki() const {
    return Kontekst<TKontekstDokumentowRoznych>().RodzajJednostki;
}

void TfrmDokumentyRozne::PokazFiltr() {
    const bool okres = rgDokumenty->ItemIndex() == 2;
    eDataOd->setVisible(okres);
    eDataDo->setVisible(okres);
    // The fourth kind always keeps to its own unit.
    cbTylkoZakladu->setVisible(rgDokumenty->ItemIndex() != 0 && m_rodzaj != u"R");
    if (m_rodzaj == u"R" && !cbTylkoZakladu->isChecked())
        cbTylkoZakladu->setChecked(true);
}

void TfrmDokumentyRozne::OtworzListe() {
    if (!m_dm || !m_obj)
        return;
    // The window's unit may differ from the object's own: the conditions go on their own object.
    TKvnOpenDataObject warunki;
    for (const QString& nazwa : {kWarunki, kTylkoZakladu, kDataOd, kDataDo, kKluczObcy})
        warunki.FieldByName(nazwa)->SetAsVariant(m_obj->FieldByName(nazwa)->AsVariant());
    warunki.FieldByName(QStringLiteral("pacjent"))->SetAsInteger(m_obj->Pacjent());
    warunki.FieldByName(QStringLiteral("zaklad"))->SetAsInteger(m_kontekst.Zaklad);
    m_dm->TeczkiOtworz(warunki);
}

void TfrmDokumentyRozne::Odlacz() {
    if (!m_podlaczone || !m_obj || !m_objQ)
        return;
    m_podlaczone = false;
    // Unbinding leaves a value of 0 behind: the values are read first and written back after.
    const int warunki = rgDokumenty->ItemIndex();
    const QString opis = warunki >= 0 ? rgDokumenty->Button(warunki)->text() : QString();
    const bool tylko = cbTylkoZakladu->isChecked();
    const QDateTime od = Dzien(eDataOd->date());
    const QDateTime doDnia = Dzien(eDataDo->date());
    eDataOd->UnRegisterOpenDataObject(kDataOd, m_obj);
    eDataDo->UnRegisterOpenDataObject(kDataDo, m_obj);
    cbTylkoZakladu->UnRegisterOpenDataObject(kTylkoZakladu, m_obj);
    m_obj->FieldByName(kWarunki)->SetAsInteger(warunki);
    m_obj->FieldByName(kOpisWarunkow)->SetAsString(opis);
    m_obj->FieldByName(kTylkoZakladu)->SetAsBoolean(tylko);
    m_obj->FieldByName(kDataOd)->SetAsDateTime(od);
    m_obj->FieldByName(kDataDo)->SetAsDateTime(doDnia);
}

QString TfrmDokumentyRozne::Naglowek() const {
    const KvnDataSet* p = m_dmPacjenci ? m_dmPacjenci->Pacjenci() : nullptr;
    if (!MaWiersz(p))
        return {};
    const KvnField* f = p->FindField(QStringLiteral("NazwImieAdres"));
    return f ? f->AsString() : QString();
}

// --- States ------------------------------------------------------------------------------------------

void TfrmDokumentyRozne::KvnTestForm() {
    TkvnEditForm::KvnTestForm();
    const KvnDataSet* d = m_dm ? m_dm->Dokumenty_teczki() : nullptr;
    const bool anulowana = m_obj && m_objQ && m_obj->WizytaAnulowana;
    const bool jest = MaWiersz(d);
    const bool biezacy =
        jest && d->FieldByName(QStringLiteral("KLUCZ_OBCY")).AsInteger() == m_kontekst.KluczWizyty;
    SetSystemState(QStringLiteral("WIZYTADOSTEPNA"), true);
    SetFormState(QStringLiteral("ANULOWANAWIZYTA"), anulowana);
    SetFormState(QStringLiteral("JESTDOKUMENT"), jest);
    SetFormState(QStringLiteral("BIEZACYDOKUMENT"), biezacy);
    SetFormState(QStringLiteral("EDIT"), d && d->Active() && Edytowany(*d));
    SetFormState(QStringLiteral("EDYCJAZEWNETRZNA"), FEdycjaZewnetrzna);
    SetFormState(QStringLiteral("BLOKADAZEWNETRZNA"), FBlokadaZewnetrzna);
    SetFormState(QStringLiteral("CANEDIT"),
                 biezacy && !FEdycjaZewnetrzna && !FBlokadaZewnetrzna && !anulowana);
    // Edits made in the office suite go back once it holds no document any more.
    if (m_dm && m_dm->OOActive && !m_dm->OtwieranieDokumentu && !m_dm->AdresBiezacegoDokumentu.isEmpty() &&
        m_dm->CanCloseOpenOffice()) {
        try {
            m_dm->ZapiszIUsunRoboczyDokument();
        } catch (const EKvnAbort&) {
            // Left for the next test of the states.
        }
    }
}

void TfrmDokumentyRozne::CloseTest() {
    TkvnEditForm::CloseTest();
    const KvnDataSet* d = m_dm ? m_dm->Dokumenty_teczki() : nullptr;
    if (d && d->Active() && Edytowany(*d))
        throw EKvnError(QStringLiteral("Najpierw proszę zakończyć lub anulować edycję"));
}

void TfrmDokumentyRozne::closeEvent(QCloseEvent* event) {
    TkvnEditForm::closeEvent(event);
    if (!event->isAccepted())
        return;
    ZamknijAplikacje();
    if (m_dm && m_dm->EdytorOtwarty())
        ShowMsg(QStringLiteral("Dokument jest nadal otwarty w edytorze: zapisz go i zamknij edytor"));
}

void TfrmDokumentyRozne::PoZmianieWiersza() {
    if (!m_dm || m_dm->OtwieranieDokumentu)
        return;
    ZamknijAplikacje();
}

void TfrmDokumentyRozne::ZamknijAplikacje() {
    if (!m_dm)
        return;
    try {
        m_dm->ZamknijWorda();
        m_dm->ZamknijOO();
        m_dm->ZamknijExcela();
        m_dm->ZamknijAcrobat();
    } catch (const EKvnAbort&) {
        // A working copy still held stays for the next store-back.
    }
}

// --- The user's template type --------------------------------------------------------------------------

int TfrmDokumentyRozne::CzytajTypSzablonu() const {
    const TKvnProgram* program = TKvnProgram::Current();
    if (!program || program->UserKey <= 0)
        return 1;
    TdmOsoby osoby;
    osoby.OsobyOtworz(program->UserKey);
    const KvnDataSet* o = osoby.Osoby();
    if (!MaWiersz(o))
        return 1;
    TKvnParamList prawa;
    prawa.SetParamText(o->FieldByName(QStringLiteral("PRAWA")).AsString());
    const int typ = prawa.ReadAsInteger(QStringLiteral("DOKUMENTYROZNE"), QStringLiteral("TYP"), 1);
    return typ == 2 ? 2 : 1;
}

void TfrmDokumentyRozne::ZapiszTypSzablonu(int typ) {
    const TKvnProgram* program = TKvnProgram::Current();
    if (!program || program->UserKey <= 0)
        return;
    try {
        TdmOsoby::ZapiszTypSzablonu(program->UserKey, typ);
    } catch (const std::exception& e) {
        // The document is made all the same; the user learns the choice was not kept.
        ShowMsg(QStringLiteral("Nie zapamiętano wybranego rodzaju szablonu : ") + ErrorText(e));
    }
}

// --- Files -------------------------------------------------------------------------------------------------

QString TfrmDokumentyRozne::WybierzPlik(const QString& filtry, int& filtr) {
    QFileDialog dialog(this, QStringLiteral("Otwórz"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    const QStringList lista = FiltryDialogu(filtry);
    dialog.setNameFilters(lista);
    if (filtr >= 0 && filtr < lista.size())
        dialog.selectNameFilter(lista.at(filtr));
    if (!KvnModal::Run(dialog,
                       [](QWidget& w) { return static_cast<QDialog&>(w).exec() == QDialog::Accepted; }) ||
        dialog.selectedFiles().isEmpty())
        return {};
    filtr = int(lista.indexOf(dialog.selectedNameFilter()));
    return dialog.selectedFiles().first();
}

// --- Algorithms ------------------------------------------------------------------------------------------

void TfrmDokumentyRozne::NaBiezacaWizyte() {
    if (rgDokumenty->ItemIndex() != 2)
        return;
    // The new document must show in the list: the current visit of this unit.
    m_obj->FieldByName(kWarunki)->SetAsInteger(0);
    rgDokumenty->SetItemIndex(0);
    m_obj->FieldByName(kOpisWarunkow)->SetAsString(rgDokumenty->Button(0)->text());
    cbTylkoZakladu->setChecked(true);
    m_obj->FieldByName(kTylkoZakladu)->SetAsBoolean(true);
    PokazFiltr();
    OtworzListe();
}

int TfrmDokumentyRozne::NowaPozycja(const QString& zawartosc, const QString& opis, const QString& plik) {
    NaBiezacaWizyte();
    m_dm->UtworzDokumentMedyczny(Naglowek().left(100), false);
    KvnDataSet& d = *m_dm->Dokumenty_teczki();
    const int pozycja = d.FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    d.FieldByName(QStringLiteral("ZAWARTOSC")).SetAsString(zawartosc);
    d.FieldByName(QStringLiteral("OPIS")).SetAsString(opis.left(100));
    int klucz = 0;
    if (plik.isEmpty()) {
        m_dm->PrzygotujDaneDokumentu(pozycja, zawartosc);
    } else {
        // A file that vanished or stays locked ends the action instead of holding the window.
        for (int proba = 1; klucz <= 0; ++proba) {
            try {
                klucz = m_dm->UtworzDaneDokumentu(0, pozycja, zawartosc, plik, true, true, false);
            } catch (const EKvnError&) {
                klucz = 0;
            }
            if (klucz > 0)
                break;
            if (proba >= kProbyPliku) {
                m_dm->DokumentyAnuluj();
                throw EKvnError(QStringLiteral("Nie można odczytać pliku : ") + plik);
            }
            QDeadlineTimer przerwa(kPrzerwaProbMs);
            while (!przerwa.hasExpired()) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                QThread::msleep(10);
            }
        }
    }
    d.FieldByName(QStringLiteral("KLUCZ_DOKUMENTU")).SetAsInteger(klucz);
    d.FieldByName(QStringLiteral("SKAD")).SetAsString(QStringLiteral("P"));
    d.FieldByName(QStringLiteral("PLIK")).Clear();
    m_dm->DokumentyZapisz();
    return klucz;
}

void TfrmDokumentyRozne::NowyPusty(const QString& zawartosc) {
    const bool word = zawartosc == u"W";
    const QString plik = TdmDokumenty::NowyPlikRoboczy(zawartosc);
    Otwieranie otwieranie(*m_dm);
    if (word)
        m_dm->NowyDokumentWorda(plik, false);
    else
        m_dm->NowyDokumentOO(plik);
    NowaPozycja(zawartosc, word ? QStringLiteral("Dokument Worda") : QStringLiteral("Dokument OpenOffice"),
                {});
}

void TfrmDokumentyRozne::ZeWzoru() {
    int filtr = m_typSzablonu - 1;
    const QString szablon = WybierzPlik(kFiltrSzablonu, filtr);
    if (szablon.isEmpty())
        return;
    const int typ = filtr == 1 ? 2 : 1;
    if (typ != m_typSzablonu) {
        m_typSzablonu = typ;
        ZapiszTypSzablonu(typ);
    }
    const QString zawartosc = typ == 1 ? QStringLiteral("W") : QStringLiteral("O");
    Otwieranie otwieranie(*m_dm);
    const int klucz = NowaPozycja(zawartosc, QFileInfo(szablon).completeBaseName(), szablon);
    m_dm->OtwieranieDokumentu = false;
    m_dm->ZapiszIUsunRoboczyDokument();
    m_dm->OtwieranieDokumentu = true;
    // The working file keeps the template's own format: a DOCX template stays DOCX.
    const QFileInfo roboczy(TdmDokumenty::NowyPlikRoboczy(zawartosc));
    const QString plik =
        roboczy.dir().filePath(roboczy.completeBaseName() + u'.' + QFileInfo(szablon).suffix().toLower());
    m_dm->PobierzDaneDokumentu(klucz, 1, plik);
    if (typ == 1) {
        m_dm->DaneDlaWorda(*m_obj, plik);
        m_dm->OtworzWorda(plik, false, klucz, true);
    } else {
        m_dm->DaneDlaOO(*m_obj, plik);
        m_dm->OtworzOO(plik, false, klucz, true);
    }
}

void TfrmDokumentyRozne::NowyPdf() {
    int filtr = 2;
    const QString plik = WybierzPlik(kFiltrPdf, filtr);
    if (plik.isEmpty())
        return;
    // A name typed under the PDF entry counts by what it is, as the viewer will see it.
    if (filtr != 2 || TdmDokumenty::ZawartoscPliku(plik) != u"P")
        throw EKvnError(QStringLiteral("Nie wybrano dokumentu w standardzie PDF"));
    Otwieranie otwieranie(*m_dm);
    NowaPozycja(QStringLiteral("P"), QFileInfo(plik).fileName(), plik);
}

void TfrmDokumentyRozne::PrzedSkanowaniem() {
    if (!ExecuteDialog(dlgSkanowanie, TKontekstDokumentow{m_dm.get()}, true, this)) {
        m_dm->UsunWykazPlikow();
        throw EKvnAbort();
    }
}

void TfrmDokumentyRozne::Skan() {
    KvnWaitCursor kursor;
    Otwieranie otwieranie(*m_dm);
    NaBiezacaWizyte();
    m_dm->UtworzDokumentMedyczny(Naglowek().left(100), false);
    KvnDataSet& d = *m_dm->Dokumenty_teczki();
    d.FieldByName(QStringLiteral("ZAWARTOSC")).SetAsString(m_dm->ScanFormat);
    d.FieldByName(QStringLiteral("OPIS")).SetAsString(QStringLiteral("Skan dokumentu"));
    try {
        const int klucz = m_dm->ZapiszWykazPlikow();
        d.FieldByName(QStringLiteral("KLUCZ_DOKUMENTU")).SetAsInteger(klucz);
        d.FieldByName(QStringLiteral("SKAD")).SetAsString(QStringLiteral("S"));
        d.FieldByName(QStringLiteral("PLIK")).Clear();
        m_dm->DokumentyZapisz();
    } catch (...) {
        m_dm->DokumentyAnuluj();
        throw;
    }
}

void TfrmDokumentyRozne::Otworz() {
    KvnWaitCursor kursor;
    KvnDataSet& d = *m_dm->Dokumenty_teczki();
    const bool tylkoOdczyt = !(GetFormState(QStringLiteral("BIEZACYDOKUMENT")) &&
                               GetSystemState(QStringLiteral("WIZYTADOSTEPNA")) &&
                               !GetFormState(QStringLiteral("ANULOWANAWIZYTA")) &&
                               (GetUserState(QStringLiteral("EDIT")) || GetUserState(QStringLiteral("NEW"))));
    if (!MaWiersz(&d))
        return;
    Otwieranie otwieranie(*m_dm);
    m_dm->OtwieranieDokumentu = false;
    m_dm->ZapiszIUsunRoboczyDokument();
    m_dm->OtwieranieDokumentu = true;
    const int klucz = d.FieldByName(QStringLiteral("KLUCZ_DOKUMENTU")).AsInteger();
    if (klucz <= 0)
        return;
    m_dm->OtworzDaneDokumentu(klucz, true);
    const QString zawartosc = d.FieldByName(QStringLiteral("ZAWARTOSC")).AsString().trimmed();
    if (Obrazek(zawartosc)) {
        m_dm->Dane_dokumentu()->First();
        ExecuteDialog(dlgGrafika, TKontekstDokumentow{m_dm.get()}, true, this);
        return;
    }
    m_dm->OtworzBiezacyDokument(!tylkoOdczyt);
}
