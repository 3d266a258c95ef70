#include "reports/tmpKvnPreviewForm.h"

#include "framework/text/KvnDbFunc.h"
#include "reports/KvnReportMaster.h"
#include "reports/engine/RptReport.h"
#include "reports/preview/RptPreview.h"
#include "ui/forms/KvnDocking.h"
#include "ui/forms/KvnModal.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

const QString Category = QStringLiteral("Vorn");
const QStringList PagesFilter = {QStringLiteral("Przygotowane wydruki (*.wydruk)"),
                                 QStringLiteral("Wszystkie pliki (*)")};
const QString PagesSuffix = QStringLiteral("wydruk");

const QString IsReport = QStringLiteral("[FORM]\nISREPORT\n");
const QString IsReportIdle = QStringLiteral("[FORM]\nISREPORT\n!INPROGRESS\n");

// The saved pages carry the patients' data: writing them is an export and needs its right.
const QString ExportRight = QStringLiteral("EXPORTRAPORT");

QString AskFile(QWidget* parent, QFileDialog::AcceptMode mode) {
    QFileDialog dialog(parent);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // An existing file is asked about in the window's own words.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilters(PagesFilter);
    dialog.setDefaultSuffix(PagesSuffix);
    const bool ok = KvnModal::Run(
        dialog, [](QWidget& window) { return static_cast<QDialog&>(window).exec() == QDialog::Accepted; });
    return ok && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().constFirst() : QString();
}

} // namespace

TkvnPreviewForm::TkvnPreviewForm(QWidget* parent) : TkvnForm(parent) {
    setObjectName(QStringLiteral("kvnPreviewForm"));
    setWindowTitle(QStringLiteral("Podgląd wydruku"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);

    m_preview = new RptPreview(this);
    m_preview->setObjectName(QStringLiteral("Preview"));
    m_preview->SetOutlineWidth(121);
    m_preview->SetThumbnailsVisible(false);
    connect(m_preview, &RptPreview::PageChanged, this, [this](int page) {
        const QSignalBlocker blocker(m_strona);
        m_strona->setText(QString::number(page));
    });

    actDokowanie =
        MakeAction(QStringLiteral("Dokuj na formie raportu"),
                   QStringLiteral("[FORM]\nFLOATING\nMASTERFORMISREPORT\n"), {}, [this] { Dokuj(); });
    actDokowanie->AlterVisible = true;
    actPoczatek = MakeAction(QStringLiteral("I<"), IsReport, QStringLiteral("Początek raportu"),
                             [this] { m_preview->First(); });
    actLewo = MakeAction(QStringLiteral("<"), IsReport, QStringLiteral("Poprzednia strona"),
                         [this] { m_preview->Prior(); });
    actPrawo = MakeAction(QStringLiteral(">"), IsReport, QStringLiteral("Następna strona"),
                          [this] { m_preview->Next(); });
    actKoniec = MakeAction(QStringLiteral(">I"), IsReport, QStringLiteral("Ostatnia strona"),
                           [this] { m_preview->Last(); });
    actStrona = MakeAction({}, IsReport, {}, [] {});
    actPowiekszenie = MakeAction({}, IsReport, {}, [] {});
    actZwieksz = MakeAction({}, IsReport, QStringLiteral("Powiększenie"), [this] {
        if (m_powiekszenie->currentIndex() < m_powiekszenie->count() - 1)
            m_powiekszenie->setCurrentIndex(m_powiekszenie->currentIndex() + 1);
    });
    actZmniejsz = MakeAction({}, IsReport, QStringLiteral("Zmniejszenie"), [this] {
        if (m_powiekszenie->currentIndex() > 0)
            m_powiekszenie->setCurrentIndex(m_powiekszenie->currentIndex() - 1);
    });
    actWidokStron = MakeAction({}, IsReport, QStringLiteral("Widoczność stron"),
                               [this] { m_preview->SetThumbnailsVisible(!m_preview->ThumbnailsVisible()); });
    actZakladki = MakeAction({}, IsReport, QStringLiteral("Widoczność zakładek"),
                             [this] { m_preview->SetOutlineVisible(!m_preview->OutlineVisible()); });
    actDrukuj =
        MakeAction({}, IsReportIdle, QStringLiteral("Drukuj raport z podglądu"), [this] { Drukuj(); });
    actZapisz = MakeAction({}, IsReportIdle + ExportRight + u'\n', QStringLiteral("Zapisz raport"),
                           [this] { Zapisz(); });
    actPobierz = MakeAction({}, IsReportIdle, QStringLiteral("Pobierz raport"), [this] { Pobierz(); });
    actRozwin = MakeAction(QStringLiteral("Rozwiń wszystko"), IsReportIdle, {},
                           [this] { m_preview->ExpandAll(true); });
    actZwin = MakeAction(QStringLiteral("Zwiń wszystko (tylko sumy)"), IsReportIdle, {},
                         [this] { m_preview->ExpandAll(false); });
    actWyszukaj =
        MakeAction(QStringLiteral("Znajdź"), IsReportIdle, {}, [this] { m_preview->ShowFindDialog(); });
    actNastepny =
        MakeAction(QStringLiteral("Znajdź następny"), IsReportIdle, {}, [this] { m_preview->FindNext(); });

    m_strona = new QLineEdit(this);
    m_strona->setObjectName(QStringLiteral("Strona"));
    m_strona->setToolTip(QStringLiteral("Bieżąca strona"));
    m_strona->setMaximumWidth(60);
    actStrona->RegisterControl(m_strona);
    connect(m_strona, &QLineEdit::textChanged, this, &TkvnPreviewForm::StronaChange);

    m_powiekszenie = new QComboBox(this);
    m_powiekszenie->setObjectName(QStringLiteral("Powiekszenie"));
    const QList<std::pair<QString, QString>> zooms = {
        {"25", "25%"},   {"50", "50%"},   {"75", "75%"},         {"100", "100%"},
        {"150", "150%"}, {"200", "200%"}, {"PG", "Cała strona"}, {"WD", "Cała szerokość"}};
    for (const auto& [key, text] : zooms)
        m_powiekszenie->addItem(text, key);
    m_powiekszenie->setCurrentIndex(3);
    actPowiekszenie->RegisterControl(m_powiekszenie);
    connect(m_powiekszenie, &QComboBox::currentIndexChanged, this, &TkvnPreviewForm::PowiekszenieChange);

    m_btnExportToFiles = new QToolButton(this);
    m_btnExportToFiles->setObjectName(QStringLiteral("btnExportToFiles"));
    m_btnExportToFiles->setText(QStringLiteral("Eksport"));
    m_btnExportToFiles->setPopupMode(QToolButton::InstantPopup);

    MakeToolBar();
    MakePopupMenu();
}

TKvnAction* TkvnPreviewForm::MakeAction(const QString& caption, const QString& states, const QString& hint,
                                        std::function<void()> execute) {
    auto* action = new TKvnAction(ActionList(), caption);
    action->setParent(this);
    action->setProperty("category", Category);
    action->SetActionStates(states);
    if (!hint.isEmpty())
        action->setToolTip(hint);
    action->OnExecute = [execute = std::move(execute)](QObject*) { execute(); };
    return action;
}

void TkvnPreviewForm::MakeToolBar() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QToolBar(this);
    bar->addAction(actPoczatek);
    bar->addAction(actLewo);
    bar->addWidget(m_strona);
    bar->addAction(actPrawo);
    bar->addAction(actKoniec);
    bar->addSeparator();
    bar->addAction(actZwieksz);
    bar->addWidget(m_powiekszenie);
    bar->addAction(actZmniejsz);
    bar->addSeparator();
    bar->addAction(actWidokStron);
    bar->addAction(actZakladki);
    bar->addSeparator();
    bar->addAction(actZapisz);
    bar->addAction(actPobierz);
    bar->addAction(actDrukuj);
    bar->addWidget(m_btnExportToFiles);
    actZwieksz->setText(QStringLiteral("+"));
    actZmniejsz->setText(QStringLiteral("-"));
    actWidokStron->setText(QStringLiteral("Strony"));
    actZakladki->setText(QStringLiteral("Zakładki"));
    actZapisz->setText(QStringLiteral("Zapisz"));
    actPobierz->setText(QStringLiteral("Pobierz"));
    actDrukuj->setText(QStringLiteral("Drukuj"));
    layout->addWidget(bar);
    layout->addWidget(m_preview, 1);
}

void TkvnPreviewForm::MakePopupMenu() {
    m_popup = new QMenu(this);
    const auto entry = [this](const QString& text, TKvnAction* source) {
        QAction* item = m_popup->addAction(text);
        connect(item, &QAction::triggered, source, [source] { source->trigger(); });
        connect(m_popup, &QMenu::aboutToShow, item, [item, source] {
            item->setEnabled(source->isEnabled());
            item->setVisible(source->isVisible());
        });
    };
    entry(QStringLiteral("Znajdź"), actWyszukaj);
    entry(QStringLiteral("Znajdź następny"), actNastepny);
    m_popup->addSeparator();
    entry(QStringLiteral("Rozwiń wszystko"), actRozwin);
    entry(QStringLiteral("Zwiń wszystko (tylko sumy)"), actZwin);
    m_popup->addSeparator();
    entry(QStringLiteral("Początek raportu"), actPoczatek);
    entry(QStringLiteral("Poprzednia strona"), actLewo);
    entry(QStringLiteral("Następna strona"), actPrawo);
    entry(QStringLiteral("Ostatnia strona"), actKoniec);
    m_popup->addSeparator();
    entry(QStringLiteral("Powiększenie"), actZwieksz);
    entry(QStringLiteral("Zmniejszenie"), actZmniejsz);
    m_popup->addSeparator();
    entry(QStringLiteral("Drukuj z podglądu"), actDrukuj);
    m_popup->addSeparator();
    entry(actDokowanie->text(), actDokowanie);
    m_preview->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_preview, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_popup->popup(m_preview->mapToGlobal(at)); });
}

void TkvnPreviewForm::SetReport(RptReport* report) {
    FfrxReport = report;
    m_preview->SetReport(report);
}

void TkvnPreviewForm::Install() {
    if (!Installed()) {
        FZamykanie = false;
        SetCloseButtonEnabled(false);
        SetUserState(QStringLiteral("SEEK"), true);
        m_preview->OutlineTree()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
    TkvnForm::Install();
}

IKvnReportMaster* TkvnPreviewForm::ReportMaster() const {
    return dynamic_cast<IKvnReportMaster*>(MasterForm.data());
}

void TkvnPreviewForm::KvnTestForm() {
    SetFormState(QStringLiteral("FLOATING"), IsFloatingForm(*this));
    SetFormState(QStringLiteral("MASTERFORMISREPORT"), ReportMaster() != nullptr);
    SetFormState(QStringLiteral("ISREPORT"), m_preview->PageCount() > 0);
    SetFormState(ExportRight, MasterForm && MasterForm->GetUserState(ExportRight));
    FRaportRozwijany = m_preview->HasDrillDown();
    actRozwin->setVisible(FRaportRozwijany);
    actZwin->setVisible(FRaportRozwijany);
}

void TkvnPreviewForm::PreviewSetFocus() {
    if (m_preview->isVisible() && m_preview->isEnabled())
        m_preview->setFocus();
}

void TkvnPreviewForm::closeEvent(QCloseEvent* event) {
    // The window goes with its report window, never by itself.
    if (!FZamykanie) {
        event->ignore();
        return;
    }
    TkvnForm::closeEvent(event);
}

void TkvnPreviewForm::showEvent(QShowEvent* event) {
    TkvnForm::showEvent(event);
    PreviewSetFocus();
}

void TkvnPreviewForm::wheelEvent(QWheelEvent* event) {
    m_preview->ScrollByWheel(event->angleDelta().y());
    event->accept();
}

void TkvnPreviewForm::StronaChange(const QString& text) {
    bool ok = false;
    int page = text.trimmed().toInt(&ok);
    if (!ok)
        page = 0;
    if (page <= 0 || page > m_preview->PageCount()) {
        const QSignalBlocker blocker(m_strona);
        m_strona->setText(QString::number(m_preview->PageNo()));
        return;
    }
    m_preview->SetPageNo(page);
}

void TkvnPreviewForm::PowiekszenieChange(int index) {
    const QString key = m_powiekszenie->itemData(index).toString();
    if (key == QStringLiteral("PG"))
        m_preview->SetZoomMode(RptPreview::ZoomMode::WholePage);
    else if (key == QStringLiteral("WD"))
        m_preview->SetZoomMode(RptPreview::ZoomMode::PageWidth);
    else
        m_preview->SetZoom(key.toInt() / 100.0);
    PreviewSetFocus();
}

void TkvnPreviewForm::Dokuj() {
    IKvnReportMaster* master = ReportMaster();
    if (!master || !IsFloatingForm(*this) || !master->MainPageControl())
        return;
    Dock(*master->MainPageControl());
    show();
}

void TkvnPreviewForm::Drukuj() {
    if (!m_preview->Print())
        return;
    if (IKvnReportMaster* master = ReportMaster())
        master->AfterPrint();
}

void TkvnPreviewForm::Zapisz() {
    if (!FfrxReport)
        return;
    const QString fileName = AskFile(this, QFileDialog::AcceptSave);
    if (fileName.isEmpty())
        return;
    if (QFileInfo::exists(fileName) &&
        !Question(QStringLiteral("Plik już istnieje\n\rzapisać na jego miejsce ?")))
        return;
    FfrxReport->PreparedPages().SaveToFile(fileName);
}

void TkvnPreviewForm::Pobierz() {
    if (!FfrxReport)
        return;
    const QString fileName = AskFile(this, QFileDialog::AcceptOpen);
    if (fileName.isEmpty())
        return;
    FfrxReport->PreparedPages().LoadFromFile(fileName);
    m_preview->Refresh();
    PreviewSetFocus();
}
