#include "helpers/windows/frmOdebraneKomunikaty.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/messages/KvnNoweKomunikaty.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/text/KvnDbFunc.h"
#include "helpers/systemservice/dSVorn.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "platform/os/KvnClock.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnButtonedEdit.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/controls/KvnDate.h"
#include "ui/controls/KvnPanel.h"
#include "ui/controls/KvnRadioGroup.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/dbcontrols/KvnDBMemo.h"
#include "ui/dialogs/KvnLinePrinter.h"
#include "ui/forms/KvnModal.h"
#include "ui/grid/KvnDBGrid.h"
#include "ui/print/KvnPrinter.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

constexpr int kLiniiNaStronie = 50;

bool IsNameChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// The end of the quoted text opened at `from` (a doubled quote stays inside), or -1 when it is
// never closed.
qsizetype QuotedEnd(const QString& text, qsizetype from) {
    const QChar quote = text.at(from);
    for (qsizetype i = from + 1; i < text.size(); ++i) {
        if (text.at(i) != quote)
            continue;
        if (i + 1 < text.size() && text.at(i + 1) == quote) {
            ++i;
            continue;
        }
        return i;
    }
    return -1;
}

} // namespace

bool TfrmOdebraneKomunikaty::JedenWarunek(const QString& warunek) {
    int depth = 0;
    for (qsizetype i = 0; i < warunek.size(); ++i) {
        const QChar c = warunek.at(i);
        const QChar next = i + 1 < warunek.size() ? warunek.at(i + 1) : QChar();
        if (c == u'\'' || c == u'"') {
            // A prefixed literal (q'{...}' and the like) ends where a plain scan would not.
            if (c == u'\'' && i > 0 && IsNameChar(warunek.at(i - 1)))
                return false;
            i = QuotedEnd(warunek, i);
            if (i < 0)
                return false;
            continue;
        }
        // A comment or a second statement could hide or replace what follows the condition.
        if (c == u';' || (c == u'-' && next == u'-') || (c == u'/' && next == u'*'))
            return false;
        if (c == u'(')
            ++depth;
        else if (c == u')' && --depth < 0)
            return false;
    }
    return depth == 0;
}

TfrmOdebraneKomunikaty::TfrmOdebraneKomunikaty(QWidget* parent) : TkvnListForm(parent) {
    setWindowTitle(QStringLiteral("Komunikaty systemowe"));
    m_dmSVorn = new TdmSVorn(this);
    m_dmSVorn->SetSynchronizujOdebrane(false);
    m_source = new KvnDataSource(this);
    m_source->SetDataSet(m_dmSVorn->Komunikaty());
    SetDataSource(m_source);
    WarunkiDodatkowe->CondType = QStringLiteral("LISTA");
    WarunkiDodatkowe->CondSubType = QStringLiteral("KOMUNIKATY");
    BuildWindow();
    BuildActions();
    MainPageControl->setCurrentWidget(NListaGlowna);
}

TfrmOdebraneKomunikaty::~TfrmOdebraneKomunikaty() = default;

void TfrmOdebraneKomunikaty::BuildWindow() {
    DataList->AddColumn(QStringLiteral("UTWORZONY"), QStringLiteral("Wysłany"));
    DataList->AddColumn(QStringLiteral("Odebrano"), QStringLiteral("Odczytano"));
    DataList->AddColumn(QStringLiteral("TYTUL"), QStringLiteral("Tytuł"));
    DataList->AddColumn(QStringLiteral("OpisNadawcy"), QStringLiteral("Nadawca"));
    DataList->AddColumn(QStringLiteral("OpisOdOgolnie"), QStringLiteral("Status"));

    auto* top = new QHBoxLayout(TopPanel);
    Tytul = new TKvnDBEdit(TopPanel);
    Tytul->setObjectName(QStringLiteral("Tytul"));
    Tytul->SetDataSource(m_source);
    Tytul->SetDataField(QStringLiteral("TYTUL"));
    Tytul->SetReadOnly(true);
    Utworzony = new TKvnDBEdit(TopPanel);
    Utworzony->setObjectName(QStringLiteral("Utworzony"));
    Utworzony->SetDataSource(m_source);
    Utworzony->SetDataField(QStringLiteral("UTWORZONY"));
    Utworzony->SetReadOnly(true);
    top->addWidget(Tytul, 3);
    top->addWidget(Utworzony, 1);

    NTresc = new QWidget(MainPageControl);
    NTresc->setObjectName(QStringLiteral("NTresc"));
    auto* trescLayout = new QVBoxLayout(NTresc);
    Tresc = new TKvnDBMemo(NTresc);
    Tresc->setObjectName(QStringLiteral("Tresc"));
    Tresc->SetDataSource(m_source);
    Tresc->SetDataField(QStringLiteral("TRESC"));
    Tresc->SetReadOnly(true);
    trescLayout->addWidget(Tresc);
    MainPageControl->setTabText(MainPageControl->indexOf(NListaGlowna), QStringLiteral("Lista komunikatów"));
    MainPageControl->addTab(NTresc, QStringLiteral("Treść komunikatu"));
    MainPageControl->tabBar()->show();

    auto* filters = qobject_cast<QVBoxLayout*>(pnGlowny->layout());
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Zadanie"), pnGlowny));
    Zadanie = new TKvnComboBox(pnGlowny);
    Zadanie->setObjectName(QStringLiteral("Zadanie"));
    row->addWidget(Zadanie, 1);
    row->addWidget(new QLabel(QStringLiteral("Od"), pnGlowny));
    DataOd = new TKvnDate(pnGlowny);
    DataOd->setObjectName(QStringLiteral("DataOd"));
    row->addWidget(DataOd);
    row->addWidget(new QLabel(QStringLiteral("Do"), pnGlowny));
    DataDo = new TKvnDate(pnGlowny);
    DataDo->setObjectName(QStringLiteral("DataDo"));
    row->addWidget(DataDo);
    Zakres = new TKvnRadioGroup(QString(), pnGlowny);
    Zakres->setObjectName(QStringLiteral("Zakres"));
    Zakres->SetItems({QStringLiteral("Wszystkie komunikaty"),
                      QStringLiteral("Odczytane przez bieżącego użytkownika"),
                      QStringLiteral("Odczytane przez kogokolwiek"),
                      QStringLiteral("Nieodczytane przez bieżącego użytkownika"),
                      QStringLiteral("Nieodczytane przez nikogo")});
    Zakres->SetItemIndex(zNieodczytaneBiezacy);
    lblUwaga = new QLabel(
        QStringLiteral("Kolumna 'Odczytano' dotyczy bieżącego użytkownika, kolumna 'Status' - dowolnego"),
        pnGlowny);
    if (filters) {
        filters->insertLayout(0, row);
        filters->insertWidget(1, Zakres);
        filters->insertWidget(2, lblUwaga);
    }
}

void TfrmOdebraneKomunikaty::BuildActions() {
    TKvnActionList* list = ActionList();
    actOdczytany = new TKvnDBAction(list, QStringLiteral("Zaznacz jako odczytany"));
    actOdczytany->setObjectName(QStringLiteral("actOdczytany"));
    actOdczytany->SetActionStates(QStringLiteral("[FORM]\nJESTKOMUNIKAT\n!ODCZYTANY\n"));
    actOdczytany->BeforeTransaction = [](QObject*) {
        if (!Question(QStringLiteral("Czy zaznaczyć komunikat jako odczytany ?")))
            throw EKvnAbort();
    };
    actOdczytany->InsideTransaction = [this](QObject*) { ZaznaczOdczytany(); };
    actOdczytany->AfterCommit = [this](QObject*) { RunOpenData(true); };

    actZapiszDoPliku = new TKvnAction(list, QStringLiteral("Zapisz do pliku"));
    actZapiszDoPliku->setObjectName(QStringLiteral("actZapiszDoPliku"));
    actZapiszDoPliku->SetActionStates(QStringLiteral("[FORM]\nJESTKOMUNIKAT\nJESTTRESC\n"));
    actZapiszDoPliku->OnExecute = [this](QObject*) { ZapiszDoPliku(); };

    actDrukuj = new TKvnAction(list, QStringLiteral("Drukuj"));
    actDrukuj->setObjectName(QStringLiteral("actDrukuj"));
    actDrukuj->SetActionStates(QStringLiteral("[FORM]\nJESTKOMUNIKAT\nJESTTRESC\n"));
    actDrukuj->OnExecute = [this](QObject*) { DrukujExecute(); };

    auto* buttons = new QHBoxLayout;
    for (TKvnCustomAction* action :
         {static_cast<TKvnCustomAction*>(actOdczytany), static_cast<TKvnCustomAction*>(actZapiszDoPliku),
          static_cast<TKvnCustomAction*>(actDrukuj)}) {
        auto* button = new TKvnBitBtn(action->text(), TopPanel);
        button->SetKvnAction(action);
        buttons->addWidget(button);
    }
    if (auto* top = qobject_cast<QHBoxLayout*>(TopPanel->layout()))
        top->addLayout(buttons);
}

void TfrmOdebraneKomunikaty::Install() {
    if (!Installed()) {
        Zadanie->SetLocalDictionary(
            m_dmSVorn->SlownikZadan(QString()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts));
        const QDate dzis = KvnClock::Instance().Now().date();
        DataOd->setDate(dzis.addDays(-7));
        DataDo->setDate(dzis);
    }
    TkvnListForm::Install();
}

void TfrmOdebraneKomunikaty::OpenData(bool ARefresh) {
    TkvnListForm::OpenData(ARefresh);
    const TKvnAdresatKomunikatow adresat = BiezacyAdresatKomunikatow();
    TFiltrOdebranych filtr{.Od = DataOd->date(),
                           .Do = DataDo->date(),
                           .Zadanie = Zadanie->IValue(),
                           .Zakres = Zakres->ItemIndex()};
    if (const QString warunek = ConditionSql(); !warunek.isEmpty()) {
        // The addressee filter must hold whatever the condition says.
        if (!JedenWarunek(warunek))
            throw EKvnError(QStringLiteral("Warunek dodatkowy musi być jednym warunkiem SQL: nawiasy "
                                           "zamknięte w nim samym, bez komentarzy i średników."));
        filtr.Warunek = warunek;
        filtr.WarunekParams = ConditionParams();
    }
    m_dmSVorn->OdebraneOtworz(adresat, filtr);
}

void TfrmOdebraneKomunikaty::KvnTestForm() {
    TkvnListForm::KvnTestForm();
    TKvnClientDataSet* komunikaty = m_dmSVorn->Komunikaty();
    const bool jest = MaWiersz(*komunikaty);
    SetFormState(QStringLiteral("JESTKOMUNIKAT"), jest);
    SetFormState(QStringLiteral("ODCZYTANY"),
                 jest && komunikaty->FieldByName(QStringLiteral("OdebraneBiezacy")).AsBoolean());
    SetFormState(QStringLiteral("JESTTRESC"),
                 jest && !komunikaty->FieldByName(QStringLiteral("TRESC")).AsString().trimmed().isEmpty());
}

void TfrmOdebraneKomunikaty::ZaznaczOdczytany() {
    m_dmSVorn->ZaznaczOdczytany();
}

QStringList TfrmOdebraneKomunikaty::LinieTresci() const {
    const TKvnClientDataSet* komunikaty = m_dmSVorn->Komunikaty();
    if (!komunikaty->Active() || komunikaty->IsEmpty())
        return {};
    static const QRegularExpression koniecLinii(QStringLiteral("\r\n|\r|\n"));
    return komunikaty->FieldByName(QStringLiteral("TRESC")).AsString().split(koniecLinii);
}

void TfrmOdebraneKomunikaty::ZapiszDoPliku() {
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("Pliki tekstowe (*.txt)"));
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    const bool ok = KvnModal::Run(
        dialog, [](QWidget& window) { return static_cast<QDialog&>(window).exec() == QDialog::Accepted; });
    if (!ok || dialog.selectedFiles().isEmpty())
        return;
    ZapiszDoPliku(dialog.selectedFiles().constFirst());
}

void TfrmOdebraneKomunikaty::ZapiszDoPliku(const QString& fileName) {
    if (QFileInfo::exists(fileName) && !Question(QStringLiteral("Plik istnieje, czy go nadpisać ?")))
        throw EKvnAbort();
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        throw EKvnError(QStringLiteral("Nie można zapisać pliku %1").arg(fileName));
    for (const QString& line : LinieTresci())
        file.write((line + u'\n').toUtf8());
    if (!file.flush())
        throw EKvnError(QStringLiteral("Nie można zapisać pliku %1").arg(fileName));
}

void TfrmOdebraneKomunikaty::DrukujExecute() {
    if (!Question(QStringLiteral("Czy wydrukować komunikat ?")))
        throw EKvnAbort();
    Drukuj(KvnPrinter::Create()->Device());
}

void TfrmOdebraneKomunikaty::Drukuj(QPagedPaintDevice& device) {
    const QStringList lines = LinieTresci();
    KvnLinePrinter printer(device);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0 && i % kLiniiNaStronie == 0)
            printer.NewPage();
        printer.Line(lines.at(i));
    }
}

TfrmOdebraneKomunikaty* OtworzOdebraneKomunikaty(TkvnForm* masterForm) {
    // A new window each time: no form variable keeps it.
    auto* form = new TfrmOdebraneKomunikaty();
    TkvnForm::AdoptByApplication(*form);
    TOpenFormParams params;
    params.MasterForm = masterForm;
    params.DeleteAfterClose = true;
    form->OpenSteps(nullptr, true, params);
    return form;
}
