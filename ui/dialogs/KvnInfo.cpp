#include "ui/dialogs/KvnInfo.h"

#include "framework/text/KvnDbFunc.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnPanel.h"
#include "ui/forms/KvnModal.h"
#include "ui/print/KvnPrinter.h"

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <optional>

namespace {

const QString kDefaultCaption = QStringLiteral("Info");

struct Trace {
    QDateTime start;
    QStringList lines;
};

std::optional<Trace>& CurrentTrace() {
    static std::optional<Trace> trace;
    return trace;
}

QString Elapsed(qint64 ms) {
    return QTime(0, 0).addMSecs(int(ms)).toString(QStringLiteral("hh:mm:ss:zzz"));
}

} // namespace

TdlgInfo::TdlgInfo(QWidget* parent) : TdlgDialogs(parent) {
    setWindowTitle(kDefaultCaption);
    m_info = new QPlainTextEdit(this);
    m_info->setObjectName(QStringLiteral("Info"));
    m_zawijanie = new QCheckBox(QStringLiteral("Zawijanie wierszy"), this);
    DataLayout()->addWidget(m_info, 1);
    DataLayout()->addWidget(m_zawijanie);
    connect(m_zawijanie, &QCheckBox::toggled, this, [this](bool on) { SetWrapping(on); });
    SetWrapping(false);

    m_acnDrukuj = new TKvnAction(ActionList(), QStringLiteral("&Drukuj"));
    m_acnDrukuj->SetActionStates(QStringLiteral("[FORM]\nSADANE\n"));
    m_acnDrukuj->OnExecute = [this](QObject*) {
        if (!Question(QStringLiteral("Czy drukować ") + windowTitle() + QStringLiteral(" ?")))
            throw EKvnAbort();
        Print();
    };
    m_acnDoPliku = new TKvnAction(ActionList(), QStringLiteral("Do pliku"));
    m_acnDoPliku->SetActionStates(QStringLiteral("[FORM]\nSADANE\n"));
    m_acnDoPliku->OnExecute = [this](QObject*) {
        const QString fileName = AskFileName();
        if (!fileName.isEmpty())
            SaveToFile(fileName);
    };
    auto* printButton = new TKvnBitBtn(QStringLiteral("&Drukuj"), pnlButtons());
    printButton->SetKvnAction(m_acnDrukuj);
    auto* fileButton = new TKvnBitBtn(QStringLiteral("Do pliku"), pnlButtons());
    fileButton->SetKvnAction(m_acnDoPliku);
    auto* strip = static_cast<QHBoxLayout*>(pnlButtons()->layout());
    strip->insertWidget(0, fileButton);
    strip->insertWidget(0, printButton);
    m_btnDrukuj = printButton;
    m_btnDoPliku = fileButton;
}

void TdlgInfo::SetWrapping(bool wrap) {
    m_info->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    m_info->setHorizontalScrollBarPolicy(wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
}

TKontekstInfo TKontekstInfo::ZArgumentow(const TKvnArgs& AArgs, QObject*) {
    return {AArgs.ArgsAsString(0), AArgs.ArgsAsString(1), AArgs.ArgsAsBoolean(2), AArgs.ArgsAsBoolean(3)};
}

void TdlgInfo::Install() {
    TdlgDialogs::Install();
    const TKontekstInfo& kontekst = Kontekst<TKontekstInfo>();
    ResultText = kontekst.Tekst;
    m_info->setPlainText(ResultText);
    setWindowTitle(kontekst.Tytul.isEmpty() ? kDefaultCaption : kontekst.Tytul);
    btnCancel()->setVisible(!kontekst.TylkoOK);
    m_btnDrukuj->setVisible(!kontekst.BezDrukowania);
    m_btnDoPliku->setVisible(!kontekst.BezDrukowania);
}

void TdlgInfo::KvnTestForm() {
    SetFormState(QStringLiteral("SADANE"), !m_info->toPlainText().isEmpty());
}

void TdlgInfo::OkExecute() {
    ResultText = m_info->toPlainText();
    TdlgDialogs::OkExecute();
}

QString TdlgInfo::AskFileName() {
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(
        {QStringLiteral("Pliki tekstowe (*.txt)"), QStringLiteral("Wszystkie pliki (*.*)")});
    const bool ok = KvnModal::Run(
        dialog, [](QWidget& window) { return static_cast<QDialog&>(window).exec() == QDialog::Accepted; });
    return ok && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().constFirst() : QString();
}

void TdlgInfo::SaveToFile(const QString& fileName) const {
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EKvnError(QStringLiteral("Nie można zapisać pliku %1").arg(fileName));
    file.write(m_info->toPlainText().toUtf8());
}

void TdlgInfo::Print() {
    const std::unique_ptr<KvnPrinter> printer = KvnPrinter::Create();
    QPagedPaintDevice& device = printer->Device();
    QPainter painter;
    if (!painter.begin(&device))
        throw EKvnError(QStringLiteral("Nie można rozpocząć drukowania"));
    QFont font = painter.font();
    font.setPointSize(10);
    painter.setFont(font);
    const QFontMetrics metrics(font, &device);
    const int step = metrics.height() * 12 / 10;
    const int left = metrics.horizontalAdvance(QStringLiteral("WW"));
    const QStringList lines = m_info->toPlainText().split(u'\n');
    int y = 2 * step;
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0 && i % 50 == 0) {
            device.newPage();
            y = 2 * step;
        }
        painter.drawText(left, y, lines.at(i));
        y += step;
    }
    painter.end();
}

bool ShowInfo(const QString& text, const QString& caption, bool okOnly, bool noPrint, QString& result) {
    QPointer<TdlgInfo> dialog = new TdlgInfo;
    // Freed here rather than by ExecuteDialog: the edited text is read after the run.
    const std::unique_ptr<TdlgInfo> owned(dialog.data());
    const bool ok = ExecuteDialog(dialog, TKontekstInfo{text, caption, okOnly, noPrint}, false);
    result = ok ? owned->ResultText : text;
    return ok;
}

void StartTrace(const QString& text) {
    if (CurrentTrace())
        return;
    const QDateTime now = KvnClock::Instance().Now();
    CurrentTrace() =
        Trace{now, {now.toString(QStringLiteral("hh:mm:ss:zzz")) + QStringLiteral(" -> ") + text}};
}

void EndTrace() {
    if (!CurrentTrace())
        return;
    Trace trace = std::move(*CurrentTrace());
    CurrentTrace().reset();
    const QDateTime now = KvnClock::Instance().Now();
    const QString elapsed = Elapsed(trace.start.msecsTo(now));
    trace.lines << now.toString(QStringLiteral("hh:mm:ss:zzz")) + QStringLiteral(" (+ ") + elapsed +
                       QStringLiteral(") -> KONIEC (razem ") + elapsed + u')'
                << QString();
    QString result;
    ShowInfo(trace.lines.join(u'\n'), QStringLiteral("Wyniki śledzenia"), false, false, result);
}
