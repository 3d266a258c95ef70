#include "registers/patients/fKartaSzczepien.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnProgram.h"
#include "framework/program/KvnWaitCursor.h"
#include "framework/text/KvnDbFunc.h"
#include "orders/catalogue/sProcedury.h"
#include "orders/data/dZlecenia.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "registers/patients/dPacjenciKarty.h"
#include "registers/patients/dmPacjenci.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/actions/KvnNowaAkcja.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/dbcontrols/KvnDBDate.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/dbcontrols/KvnDBMemo.h"
#include "ui/dbcontrols/KvnRecordLink.h"
#include "ui/forms/KvnRegisterActions.h"
#include "ui/grid/KvnDBGrid.h"

#include <QFormLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

KvnField& F(KvnDataSet& d, const char* name) {
    return d.FieldByName(QString::fromLatin1(name));
}

QDateTime Dzis() {
    return QDateTime(QDate::currentDate(), QTime(0, 0));
}

} // namespace

TfrmKartaSzczepien::TfrmKartaSzczepien(QWidget* parent)
    : TfrmKartaPacjentaTemplate(parent), FdmZlecenia(std::make_unique<TdmZlecenia>()),
      m_link(std::make_unique<TKvnRecordLink>()) {
    setWindowTitle(QStringLiteral("Karta szczepień"));
    ActionList()->Params.SetParamText(
        QStringLiteral("[USERRIGHTS]\nZAKLADKA=MEDYCYNA\nPRAWO=SZCZEPIENIA\nRODZAJ=F\nTYPDOTYCZY=R\n"));
    srcSzczepienia = new KvnDataSource(this);
    srcZlecenia = new KvnDataSource(this);
    BudujStrony();
    BudujAkcje();
    m_link->OnRowChange = [this] { ZmianaSzczepienia(); };
}

TfrmKartaSzczepien::~TfrmKartaSzczepien() {
    m_link->SetDataSource(nullptr);
    ReleaseForm(skProcedury);
}

void TfrmKartaSzczepien::BudujStrony() {
    PageControl = new QTabWidget(this);
    UkladKarty()->addWidget(PageControl, 1);

    auto* harmonogram = new QWidget(PageControl);
    PageControl->addTab(harmonogram, QStringLiteral("Harmonogram i historia szczepień"));
    auto* uklad = new QVBoxLayout(harmonogram);
    gSzczepienia = new TKvnDBGrid(harmonogram);
    gSzczepienia->SetDataSource(srcSzczepienia);
    gSzczepienia->SetReadOnly(true);
    gSzczepienia->setSelectionBehavior(QAbstractItemView::SelectRows);
    gSzczepienia->AddColumn(QStringLiteral("OpisTerminu"), QStringLiteral("Termin szczepienia"));
    gSzczepienia->AddColumn(QStringLiteral("NAZWA"), QStringLiteral("Rodzaj szczepienia"));
    gSzczepienia->AddColumn(QStringLiteral("NA_KIEDY"), QStringLiteral("Na kiedy"));
    gSzczepienia->AddColumn(QStringLiteral("H_DATA"), QStringLiteral("Zaszczepiono"));
    uklad->addWidget(gSzczepienia, 1);

    auto* zakladki = new QTabWidget(harmonogram);
    uklad->addWidget(zakladki);
    auto* ogolne = new QWidget(zakladki);
    zakladki->addTab(ogolne, QStringLiteral("Dane ogólne"));
    auto* f = new QFormLayout(ogolne);
    const auto pole = [&](const QString& caption, const QString& column) {
        auto* e = new TKvnDBEdit(ogolne);
        e->setObjectName(QStringLiteral("e") + column);
        e->SetDataSource(srcSzczepienia);
        e->SetDataField(column);
        e->SetReadOnly(true);
        f->addRow(caption, e);
    };
    pole(QStringLiteral("Termin szczepienia"), QStringLiteral("OpisTerminu"));
    pole(QStringLiteral("Rodzaj szczepienia"), QStringLiteral("NAZWA"));
    pole(QStringLiteral("Symbol"), QStringLiteral("SYMBOL"));
    pole(QStringLiteral("ICD-9"), QStringLiteral("MKPM"));
    eNaKiedy = new TKvnDBDate(ogolne);
    eNaKiedy->setObjectName(QStringLiteral("eNaKiedy"));
    eNaKiedy->SetDataSource(srcZlecenia);
    eNaKiedy->SetDataField(QStringLiteral("NA_KIEDY"));
    eNaKiedy->SetReadOnly(true);
    f->addRow(QStringLiteral("Data szczepienia"), eNaKiedy);

    mUwagiZlecenia = new TKvnDBMemo(zakladki);
    mUwagiZlecenia->SetDataSource(srcZlecenia);
    mUwagiZlecenia->SetDataField(QStringLiteral("UWAGI"));
    mUwagiZlecenia->SetReadOnly(true);
    zakladki->addTab(mUwagiZlecenia, QStringLiteral("Uwagi do zlecenia"));
    mUwagiRealizacji = new TKvnDBMemo(zakladki);
    mUwagiRealizacji->SetDataSource(srcSzczepienia);
    mUwagiRealizacji->SetDataField(QStringLiteral("H_UWAGI"));
    mUwagiRealizacji->SetReadOnly(true);
    zakladki->addTab(mUwagiRealizacji, QStringLiteral("Uwagi do realizacji"));

    mUwagiKarty = new TKvnDBMemo(PageControl);
    mUwagiKarty->SetDataSource(srcKarta);
    mUwagiKarty->SetDataField(QStringLiteral("UWAGI"));
    mUwagiKarty->SetReadOnly(true);
    PageControl->addTab(mUwagiKarty, QStringLiteral("Uwagi karty szczepień"));
}

void TfrmKartaSzczepien::BudujAkcje() {
    TKvnActionList* list = ActionList();
    const auto dbAkcja = [list](const QString& caption, const QString& states) {
        return NowaAkcja<TKvnDBAction>(list, caption, states);
    };
    const auto akcja = [list](const QString& caption, const QString& states) {
        return NowaAkcja<TKvnAction>(list, caption, states);
    };
    const auto ponownie = [this](QObject*) { OtworzSzczepienia(); };

    actUtworz =
        dbAkcja(QStringLiteral("Utwórz"), QStringLiteral("[FORM]\n!EDIT\n!JESTHARMONOGRAM\n[USER]\nNEW\n"));
    actUtworz->BeforeTransaction = [this](QObject*) {
        // A card that has its vaccinations gets no second schedule.
        if (MaWiersz(dmPacjenci()->Szczepienia()))
            throw EKvnAbort();
        const KvnField& urodzenie = F(*dmPacjenci()->Pacjenci(), "DATAURODZENIA");
        if (!MaWiersz(dmPacjenci()->Pacjenci()) || urodzenie.IsNull() ||
            urodzenie.AsDateTime().date() <= QDate(1899, 12, 30))
            throw EKvnError(QStringLiteral("Brak daty urodzenia pacjenta"));
        FdmZlecenia->HarmonogramSzczepienOtworz(true);
        if (!MaWiersz(FdmZlecenia->HarmonogramSzczepien()))
            throw EKvnError(QStringLiteral("Brak wzorcowego harmonogramu szczepień"));
        if (!Question(QStringLiteral("Czy wygenerować harmonogram szczepień dla pacjenta ?")))
            throw EKvnAbort();
    };
    actUtworz->InsideTransaction = [this](QObject*) { Generuj(); };
    actUtworz->AfterCommit = [this](QObject*) {
        OtworzSzczepienia();
        ShowMsg(MaWiersz(dmPacjenci()->Szczepienia())
                    ? QStringLiteral("Harmonogram szczepień wygenerowano")
                    : QStringLiteral("Brak danych do harmonogramu szczepień"));
    };
    actUtworz->AfterRollback = ponownie;

    TKvnRegisterActions::Operations szczepienie{
        .BeforeNew =
            [this] {
                SeekResultKey = 0;
                if (!OpenForm(skProcedury, {.Modal = true}) || SeekResultKey <= 0)
                    throw EKvnAbort();
            },
        .NewInTransaction = [this] { NoweZlecenie(Dzis(), SeekResultKey, QVariant(), QVariant()); },
        .AfterNew = [this] { OtworzSzczepienia(); },
        .AfterNewRollback = [this] { OtworzSzczepienia(); },
        .Save =
            [this] {
                dmPacjenci()->KartaPacjentaZapisz();
                FdmZlecenia->ZleceniaZapisz();
                OtworzSzczepienia();
            },
        .Cancel =
            [this] {
                dmPacjenci()->KartaPacjentaAnuluj();
                FdmZlecenia->ZleceniaAnuluj();
            },
        .CancelEndsModal = [] { return false; },
        .BeforeDelete =
            [this] {
                KvnTestForm();
                // A performed vaccination stays in the card.
                if (!GetFormState(QStringLiteral("JESTHARMONOGRAM")) ||
                    GetFormState(QStringLiteral("JESTWYKONANIE")))
                    throw EKvnAbort();
                if (!Question(QStringLiteral("Czy usunąć szczepienie z harmonogramu ?")))
                    throw EKvnAbort();
            },
        .Delete =
            [this] {
                const int zlecenie = F(*dmPacjenci()->Szczepienia(), "DOTYCZY").AsInteger();
                dmPacjenci()->UsunSkladnikKartyPac(KluczKarty(), QStringLiteral("SH"), zlecenie);
                FdmZlecenia->ZleceniaOtworz(zlecenie);
                FdmZlecenia->ZleceniaUsun();
            },
        .AfterDelete = [this] { OtworzSzczepienia(); },
    };
    m_komendy = std::make_unique<TKvnRegisterActions>(
        *this, std::move(szczepienie),
        TKvnRegisterActions::Options{
            .Commands = {{{"&Nowe", "[FORM]\n!EDIT\n[USER]\nNEW\n"},
                          {.Built = false},
                          {},
                          {},
                          {.States = "[FORM]\n!EDIT\nJESTHARMONOGRAM\n!JESTWYKONANIE\n[USER]\nNEW\n"},
                          {.Built = false}}},
            .Placed = false});
    actNowe = m_komendy->DBNew;
    actZapisz = m_komendy->Save;
    actAnuluj = m_komendy->Cancel;
    actUsun = m_komendy->Delete;
    actUsun->AfterRollback = ponownie;

    actKoniec->SetActionStates(QStringLiteral("[FORM]\n!EDIT\n"));
    actGridEnabled = akcja(QString(), QStringLiteral("[FORM]\n!EDIT\n"));
    actCanEditKarta = akcja(QString(), QStringLiteral("[USER]\nEDIT\n"));
    actCanEditZlecenie =
        akcja(QString(), QStringLiteral("[FORM]\nJESTHARMONOGRAM\n!JESTWYKONANIE\n[USER]\nEDIT\n"));
    // Off until the first test of the states, so that its outcome always reaches the controls.
    actGridEnabled->setEnabled(false);
    actCanEditKarta->setEnabled(false);
    actCanEditZlecenie->setEnabled(false);
    connect(actGridEnabled, &QAction::changed, this,
            [this] { gSzczepienia->setEnabled(actGridEnabled->isEnabled()); });
    connect(actCanEditKarta, &QAction::changed, this,
            [this] { mUwagiKarty->SetReadOnly(!actCanEditKarta->isEnabled()); });
    connect(actCanEditZlecenie, &QAction::changed, this, [this] {
        eNaKiedy->SetReadOnly(!actCanEditZlecenie->isEnabled());
        mUwagiZlecenia->SetReadOnly(!actCanEditZlecenie->isEnabled());
    });

    auto* layout = static_cast<QVBoxLayout*>(TopCategoryPanelGroup->layout());
    QMenu* menu = MainMenu->addMenu(QStringLiteral("Szczepienia"));
    const struct {
        TKvnCustomAction* akcja;
        const char* menu;
    } pozycje[] = {{actUtworz, "Utwórz harmonogram szczepień"},
                   {actNowe, "&Nowe szczepienie"},
                   {actZapisz, "&Zapisz zmiany"},
                   {actAnuluj, "&Anuluj zmiany"},
                   {actUsun, "Usuń szczepienie z harmonogramu"}};
    for (const auto& p : pozycje) {
        auto* button = new TKvnBitBtn(p.akcja->text(), TopCategoryPanelGroup);
        button->SetKvnAction(p.akcja);
        layout->addWidget(button);
        for (QMenu* m : {menu, frmPopupMenu}) {
            QAction* pozycja = m->addAction(QString::fromUtf8(p.menu));
            connect(pozycja, &QAction::triggered, p.akcja, &QAction::trigger);
            connect(p.akcja, &QAction::changed, pozycja, [pozycja, a = p.akcja] {
                pozycja->setEnabled(a->isEnabled());
                pozycja->setVisible(a->isVisible());
            });
        }
    }
}

void TfrmKartaSzczepien::Install() {
    TfrmKartaPacjentaTemplate::Install();
    if (!FStart) {
        srcSzczepienia->SetDataSet(dmPacjenci()->Szczepienia());
        srcZlecenia->SetDataSet(FdmZlecenia->Zlecenia());
        m_link->SetDataSource(srcSzczepienia);
        FStart = true;
    }
    // The card is set up for each patient the window is opened for; the caller keeps the window
    // and may come back with another patient.
    if (Pacjent() == m_pacjentKarty)
        return;
    m_pacjentKarty = Pacjent();
    if (Pacjent() > 0) {
        dmPacjenci()->KartaPacjentaOtworz(Pacjent(), QStringLiteral("S"));
        // Every patient gets one vaccination card on the first opening.
        if (dmPacjenci()->KartaPacjenta()->IsEmpty()) {
            dmPacjenci()->KartaPacjentaAppend(Pacjent(), QStringLiteral("S"));
            dmPacjenci()->KartaPacjentaZapisz();
        }
    }
    OtworzSzczepienia();
}

bool TfrmKartaSzczepien::Otworz(QPointer<TfrmKartaSzczepien>& okno, TdmPacjenci* ADmPacjenci) {
    return OpenForm(okno, {.Args = {QStringLiteral("P")}, .ParamObject = ADmPacjenci});
}

int TfrmKartaSzczepien::KluczKarty() const {
    TKvnClientDataSet* karta = dmPacjenci()->KartaPacjenta();
    return MaWiersz(karta) ? F(*karta, "KLUCZ").AsInteger() : 0;
}

void TfrmKartaSzczepien::OtworzSzczepienia() {
    dmPacjenci()->SzczepieniaOtwarcie(KluczKarty(), QStringLiteral("K"));
}

void TfrmKartaSzczepien::ZmianaSzczepienia() {
    FdmZlecenia->ZleceniaWyczysc();
    TKvnClientDataSet* szczepienia = dmPacjenci()->Szczepienia();
    if (!MaWiersz(szczepienia))
        return;
    const int zlecenie = F(*szczepienia, "DOTYCZY").AsInteger();
    if (zlecenie > 0)
        FdmZlecenia->ZleceniaOtworz(zlecenie);
}

void TfrmKartaSzczepien::KvnTestForm() {
    TfrmKartaPacjentaTemplate::KvnTestForm();
    const bool karta = GetFormState(QStringLiteral("EDYCJAKARTY"));
    const TKvnClientDataSet* zlecenia = FdmZlecenia->Zlecenia();
    const bool zlecenie = zlecenia->Active() && Edytowany(*zlecenia);
    SetFormState(QStringLiteral("EDYCJAZLECENIA"), zlecenie);
    SetFormState(QStringLiteral("EDIT"), karta || zlecenie);
    TKvnClientDataSet* szczepienia = dmPacjenci()->Szczepienia();
    const bool harmonogram = MaWiersz(szczepienia);
    SetFormState(QStringLiteral("JESTHARMONOGRAM"), harmonogram);
    bool wykonanie = false;
    if (harmonogram) {
        const KvnField& data = F(*szczepienia, "H_DATA");
        wykonanie = !data.IsNull() && data.AsDateTime().date() > QDate(1899, 12, 30);
    }
    SetFormState(QStringLiteral("JESTWYKONANIE"), wykonanie);
}

void TfrmKartaSzczepien::NoweZlecenie(const QDateTime& naKiedy, int procedura, const QVariant& innyKlucz,
                                      const QVariant& uwagi) {
    const TKvnProgram* program = TKvnProgram::Current();
    FdmZlecenia->SetKluczZlecenia(0);
    KvnDataSet& z = *FdmZlecenia->Zlecenia();
    F(z, "PACJENT").SetAsInteger(Pacjent());
    if (program && program->OrgUnitKey() > 0) {
        F(z, "ZAKLAD").SetAsInteger(program->OrgUnitKey());
        F(z, "ZLC_ZAKLAD").SetAsInteger(program->OrgUnitKey());
    }
    if (program && program->UserKey > 0)
        F(z, "ZLC_OSOBA").SetAsInteger(program->UserKey);
    F(z, "DATA").SetAsDateTime(Dzis());
    F(z, "NA_KIEDY").SetAsDateTime(naKiedy);
    F(z, "RODZAJ").SetAsString(QStringLiteral("J"));
    F(z, "TYP").SetAsString(QStringLiteral("E"));
    F(z, "PROCEDURA").SetAsInteger(procedura);
    if (!innyKlucz.isNull())
        F(z, "INNYKLUCZ").SetAsVariant(innyKlucz);
    F(z, "STAN").SetAsString(QStringLiteral("D"));
    if (!uwagi.isNull())
        F(z, "UWAGI").SetAsVariant(uwagi);
    const int klucz = FdmZlecenia->KluczZlecenia();
    FdmZlecenia->ZleceniaZapisz(true);
    dmPacjenci()->UtworzSkladnikKartyPac(KluczKarty(), QStringLiteral("SH"), klucz);
}

void TfrmKartaSzczepien::Generuj() {
    KvnWaitCursor klepsydra;
    KvnDataSet& zlecenia = *FdmZlecenia->Zlecenia();
    zlecenia.SetAutoCalcFields(false);
    zlecenia.DisableControls();
    const auto przywroc = qScopeGuard([&zlecenia] {
        zlecenia.EnableControls();
        zlecenia.SetAutoCalcFields(true);
    });
    const QDateTime urodzenie(F(*dmPacjenci()->Pacjenci(), "DATAURODZENIA").AsDateTime().date(), QTime(0, 0));
    const QDateTime dzis = Dzis();
    // The model rows are read into a list first: each new order reopens the orders module.
    struct Wzor {
        int klucz, procedura, rok, miesiac, dzien;
        QVariant uwagi;
    };
    QList<Wzor> wzory;
    KvnDataSet& h = *FdmZlecenia->HarmonogramSzczepien();
    for (h.First(); !h.Eof(); h.Next())
        wzory.append({F(h, "KLUCZ").AsInteger(), F(h, "PROCEDURA").AsInteger(), F(h, "ROK").AsInteger(),
                      F(h, "MIESIAC").AsInteger(), F(h, "DZIEN").AsInteger(),
                      F(h, "UWAGI").IsNull() ? QVariant() : QVariant(F(h, "UWAGI").AsString())});
    for (const Wzor& w : wzory) {
        const QDateTime termin = TerminSkladnika(urodzenie, w.rok, w.miesiac, w.dzien);
        if (termin < dzis)
            continue;
        NoweZlecenie(termin, w.procedura, w.klucz, w.uwagi);
    }
}
