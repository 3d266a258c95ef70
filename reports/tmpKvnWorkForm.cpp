#include "reports/tmpKvnWorkForm.h"

#include "framework/program/KvnWaitCursor.h"
#include "framework/text/KvnDbFunc.h"
#include "platform/core/KvnError.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/dialogs/KvnLinePrinter.h"
#include "ui/forms/KvnModal.h"
#include "ui/print/KvnPrinter.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {

constexpr int kLiniiNaStronie = 50;

QString Stan(const char* text) {
    return QStringLiteral("[FORM]\n") + QString::fromLatin1(text).replace(u' ', u'\n');
}

QWidget* PasekTytulu(const QString& caption, QCheckBox* check, QWidget* parent) {
    auto* bar = new QWidget(parent);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(caption, bar));
    layout->addStretch();
    if (check)
        layout->addWidget(check);
    return bar;
}

} // namespace

TkvnWorkForm::TkvnWorkForm(QWidget* parent)
    : TkvnForm(parent), FTekstLicznika(QStringLiteral("Wykonano")),
      FTekstPytania(QStringLiteral("Czy rozpocząć obliczenia ?")),
      FTekstPytaniaDrukowania(QStringLiteral("Czy drukować uwagi / wykaz błędów ?")) {
    if (isWindow())
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    BuildWindow();
    BuildActions();
}

TkvnWorkForm::~TkvnWorkForm() = default;

void TkvnWorkForm::BuildWindow() {
    auto* layout = new QVBoxLayout(this);
    pnlMain = new QWidget(this);
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    layout->addWidget(pnlMain);

    PCWarunkiUwagi = new QTabWidget(this);
    PCWarunkiUwagi->setObjectName(QStringLiteral("PCWarunkiUwagi"));
    PCWarunkiUwagi->tabBar()->hide();
    layout->addWidget(PCWarunkiUwagi, 1);

    NUwagi = new QWidget(PCWarunkiUwagi);
    auto* uwagiLayout = new QVBoxLayout(NUwagi);
    ZawijanieWierszy = new QCheckBox(QStringLiteral("Zawijanie wierszy"), NUwagi);
    ZawijanieWierszy->setChecked(true);
    ZawijanieWierszy->hide();
    uwagiLayout->addWidget(PasekTytulu(QStringLiteral("  Błędy i uwagi"), ZawijanieWierszy, NUwagi));
    Uwagi = new QPlainTextEdit(NUwagi);
    Uwagi->setObjectName(QStringLiteral("Uwagi"));
    Uwagi->setReadOnly(true);
    uwagiLayout->addWidget(Uwagi, 1);
    UstawZawijanie(*Uwagi, true);
    connect(ZawijanieWierszy, &QCheckBox::toggled, this, [this](bool on) { UstawZawijanie(*Uwagi, on); });
    PCWarunkiUwagi->addTab(NUwagi, QStringLiteral("Błędy i uwagi"));

    NSQL1 = new QWidget(PCWarunkiUwagi);
    auto* sqlLayout = new QHBoxLayout(NSQL1);
    auto* opisPanel = new QWidget(NSQL1);
    auto* opisLayout = new QVBoxLayout(opisPanel);
    ZawijanieWierszySQL = new QCheckBox(QStringLiteral("Zawijanie wierszy"), opisPanel);
    ZawijanieWierszySQL->setChecked(true);
    ZawijanieWierszySQL->hide();
    opisLayout->addWidget(PasekTytulu(QStringLiteral("  Na podstawie SQL:"), ZawijanieWierszySQL, opisPanel));
    OpisWarunekSQL = new QPlainTextEdit(opisPanel);
    opisLayout->addWidget(OpisWarunekSQL, 1);
    connect(ZawijanieWierszySQL, &QCheckBox::toggled, this,
            [this](bool on) { UstawZawijanie(*OpisWarunekSQL, on); });
    sqlLayout->addWidget(opisPanel);
    WarunekSQL = new QPlainTextEdit(NSQL1);
    sqlLayout->addWidget(WarunekSQL, 1);
    PCWarunkiUwagi->addTab(NSQL1, QStringLiteral("SQL"));
    PCWarunkiUwagi->setCurrentWidget(NUwagi);

    pnlButtons = new QWidget(this);
    auto* buttons = new QHBoxLayout(pnlButtons);
    LLicznik = new QLabel(pnlButtons);
    buttons->addWidget(LLicznik, 1);
    m_buttonsLayout = buttons;
    btnKoniec = new TKvnBitBtn(QStringLiteral("Koniec"), pnlButtons);
    btnKoniec->setDefault(true);
    buttons->addWidget(btnKoniec);
    layout->addWidget(pnlButtons);
}

void TkvnWorkForm::BuildActions() {
    TKvnActionList* list = ActionList();
    const auto akcja = [list](const QString& caption, const char* states) {
        auto* action = new TKvnAction(list, caption);
        action->setProperty("category", QStringLiteral("Vorn"));
        action->SetActionStates(Stan(states));
        return action;
    };
    actKoniec = akcja(QStringLiteral("Koniec"), "!WORKING");
    actKoniec->OnExecute = [this](QObject*) { actKoniecExecute(); };
    btnKoniec->SetKvnAction(actKoniec);

    actExecute = akcja(QStringLiteral("&Wykonaj"), "!WORKING");
    actExecute->BeforeExecute = [this](QObject*) {
        if (!FBezKomunikatow && !Question(FTekstPytania))
            throw EKvnAbort();
    };
    actExecute->OnExecute = [this](QObject*) { Uruchom([this] { DoExecute(); }); };
    actExecute->AfterExecute = [this](QObject*) {
        if (!FBezKomunikatow)
            ShowMsg(QStringLiteral("Koniec"));
    };

    actDBExecute = new TKvnDBAction(list, QStringLiteral("&Wykonaj"));
    actDBExecute->setProperty("category", QStringLiteral("Vorn"));
    actDBExecute->SetActionStates(Stan("!WORKING"));
    actDBExecute->BeforeTransaction = [this](QObject*) {
        if (!FWorking && !FBezKomunikatow && !Question(FTekstPytania))
            throw EKvnAbort();
    };
    actDBExecute->InsideTransaction = [this](QObject*) { actDBExecuteInside(); };
    actDBExecute->AfterCommit = [this](QObject*) {
        if (!FWorking && !FBezKomunikatow)
            ShowMsg(QStringLiteral("Koniec"));
    };

    actCancel = akcja(QStringLiteral("Przerwij"), "WORKING !CANCEL");
    actCancel->OnExecute = [this](QObject*) { actCancelExecute(); };
    actCtrlEnabled = akcja(QString(), "!WORKING");
    actDoPilku = akcja(QStringLiteral("Do pliku"), "!WORKING SAUWAGI");
    actDoPilku->OnExecute = [this](QObject*) { actDoPilkuExecute(); };
    actDrukuj = akcja(QStringLiteral("Drukuj"), "!WORKING SAUWAGI");
    actDrukuj->OnExecute = [this](QObject*) { actDrukujExecute(); };
}

TKvnBitBtn* TkvnWorkForm::DodajPrzycisk(TKvnAction* action, const QString& caption) {
    auto* button = new TKvnBitBtn(caption, pnlButtons);
    if (action)
        button->SetKvnAction(action);
    button->setText(caption);
    auto* layout = static_cast<QHBoxLayout*>(m_buttonsLayout);
    layout->insertWidget(layout->indexOf(btnKoniec), button);
    return button;
}

void TkvnWorkForm::KvnTestForm() {
    SetFormState(QStringLiteral("WORKING"), FWorking);
    SetFormState(QStringLiteral("CANCEL"), FCancel);
    SetFormState(QStringLiteral("SAUWAGI"), !Uwagi->toPlainText().isEmpty());
}

void TkvnWorkForm::Przetworz() {
    QCoreApplication::processEvents();
}

// --- Counter and remarks ----------------------------------------------------------------------

void TkvnWorkForm::PlusLicznik() {
    const int before = FLicznik;
    ++FLicznik;
    if (before == 0 || (FSkokLicznika > 0 && FLicznik % FSkokLicznika == 0))
        WyswietlLicznik();
}

void TkvnWorkForm::WyswietlLicznik(const QString& opis) {
    if (!opis.isEmpty()) {
        LLicznik->setText(opis);
        FOpis = opis;
    } else {
        LLicznik->setText(FTekstLicznika + QStringLiteral(" : ") + QString::number(FLicznik));
        FOpis.clear();
    }
    Przetworz();
}

void TkvnWorkForm::DoUwag(const QString& text, bool append) {
    if (append && !Uwagi->toPlainText().isEmpty()) {
        QTextCursor cursor(Uwagi->document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(text);
    } else {
        Uwagi->appendPlainText(text);
    }
    Przetworz();
}

void TkvnWorkForm::DoUwag(const QString& text, bool append, const QDateTime& time) {
    DoUwag(time.toString(QStringLiteral("dd.MM.yyyy HH:mm")) + QStringLiteral(" > ") + text, append);
}

QStringList TkvnWorkForm::LinieUwag() const {
    const QString text = Uwagi->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

// --- Runs ---------------------------------------------------------------------------------------

void TkvnWorkForm::BeforeWork() {
    LLicznik->clear();
    FLicznik = 0;
    Uwagi->clear();
}

void TkvnWorkForm::AfterWork() {
    WyswietlLicznik(FOpis);
}

void TkvnWorkForm::Uruchom(const std::function<void()>& work) {
    FWorking = true;
    FCancel = false;
    {
        const KvnWaitCursor cursor;
        ActionList()->UpdateFormState(true, true);
        Przetworz();
        try {
            BeforeWork();
            work();
        } catch (...) {
            FWorking = false;
            try {
                AfterWork();
            } catch (const std::exception&) {
                // The job's own error is the one to report.
            }
            throw;
        }
    }
    FWorking = false;
    AfterWork();
}

bool TkvnWorkForm::RunDBExecute() {
    TKvnActionList* list = ActionList();
    if (!list->OnRunTransaction)
        throw EKvnError(QStringLiteral("Brak obsługi transakcji"));
    list->OnRunTransaction(
        nullptr, [this](QObject*) { actDBExecuteInside(); }, nullptr, nullptr);
    return true;
}

void TkvnWorkForm::actDBExecuteInside() {
    if (FWorking) {
        DoDBExecute();
        return;
    }
    Uruchom([this] { DoDBExecute(); });
}

// --- Actions ------------------------------------------------------------------------------------

void TkvnWorkForm::actKoniecExecute() {
    if (ModalForm()) {
        SetModalResult(mrOK);
        return;
    }
    close();
}

void TkvnWorkForm::actCancelExecute() {
    if (!Question(QStringLiteral("Czy przerwać pracę ?")))
        return;
    FCancel = true;
    FWorking = false;
    Przetworz();
    throw EKvnAbort();
}

void TkvnWorkForm::actDoPilkuExecute() {
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("Pliki tekstowe (*.txt)"));
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    const bool ok = KvnModal::Run(
        dialog, [](QWidget& window) { return static_cast<QDialog&>(window).exec() == QDialog::Accepted; });
    if (!ok || dialog.selectedFiles().isEmpty())
        return;
    ZapiszUwagi(dialog.selectedFiles().constFirst());
}

void TkvnWorkForm::ZapiszUwagi(const QString& fileName) const {
    if (QFileInfo::exists(fileName) && !Question(QStringLiteral("Plik istnieje, czy go nadpisać ?")))
        throw EKvnAbort();
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        throw EKvnError(QStringLiteral("Nie można zapisać pliku %1").arg(fileName));
    for (const QString& line : LinieUwag())
        file.write((line + u'\n').toUtf8());
    if (!file.flush())
        throw EKvnError(QStringLiteral("Nie można zapisać pliku %1").arg(fileName));
}

void TkvnWorkForm::actDrukujExecute() {
    if (!Question(FTekstPytaniaDrukowania))
        throw EKvnAbort();
    DrukujUwagi(KvnPrinter::Create()->Device());
}

void TkvnWorkForm::DrukujUwagi(QPagedPaintDevice& device) const {
    const QStringList lines = LinieUwag();
    KvnLinePrinter printer(device);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0 && i % kLiniiNaStronie == 0)
            printer.NewPage();
        printer.Line(lines.at(i));
    }
}

void TkvnWorkForm::UstawZawijanie(QPlainTextEdit& memo, bool wrap) {
    memo.setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    memo.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo.setHorizontalScrollBarPolicy(wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
}
