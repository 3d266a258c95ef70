#include "reports/designer/RptDesigner.h"

#include "framework/text/KvnDbFunc.h"
#include "platform/core/KvnError.h"
#include "reports/designer/RptDataTree.h"
#include "reports/designer/RptDesignCanvas.h"
#include "reports/designer/RptDesignDocument.h"
#include "reports/designer/RptPropertyGrid.h"
#include "reports/designer/RptVariablesDialog.h"
#include "reports/engine/RptComponent.h"
#include "reports/engine/RptDataSource.h"
#include "reports/engine/RptReport.h"
#include "reports/engine/RptTemplateXml.h"
#include "reports/preview/RptPreview.h"
#include "ui/forms/KvnFitToScreen.h"
#include "ui/forms/KvnModal.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBlock>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUndoStack>
#include <QVBoxLayout>
#include <map>

namespace {

const QString ObjectsMimeType = QStringLiteral("application/x-kvn-report-objects");
const QString ReportScript = QStringLiteral("|script");
const QString TemplateFilter = QStringLiteral("Szablon raportu (*.xml)");

bool RunDialog(QWidget& window) {
    return static_cast<QDialog&>(window).exec() == QDialog::Accepted;
}

QString ElementCaption(const RptComponent& component) {
    const bool kinded =
        component.Element() == QStringLiteral("band") || component.Element() == QStringLiteral("control");
    return QStringLiteral("%1 (%2)").arg(component.Name(), kinded ? component.Attr(QStringLiteral("kind"))
                                                                  : component.Element());
}

} // namespace

bool RptDesigner::Edit(RptReport& report, QWidget* parent) {
    RptDesigner designer(report, parent);
    // Its design size is taller than the common workstation screen.
    FitToScreen(designer);
    return KvnModal::Run(designer, RunDialog);
}

RptDesigner::RptDesigner(RptReport& report, QWidget* parent)
    : QDialog(parent), m_report(report),
      m_document(std::make_unique<RptDesignDocument>(report.SaveToText())) {
    setWindowTitle(QStringLiteral("Projekt raportu %1").arg(report.Name()));
    setSizeGripEnabled(true);
    resize(1200, 800);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    layout->addWidget(bar);
    auto* splitter = new QSplitter(this);
    layout->addWidget(splitter, 1);
    BuildViews(splitter);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("status"));
    layout->addWidget(m_status);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Anuluj"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &RptDesigner::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &RptDesigner::reject);
    BuildActions(bar);
    ConnectViews();
    if (!m_document->Pages().isEmpty())
        m_canvas->SetPage(m_document->Pages().first());
    Refresh();
}

void RptDesigner::BuildViews(QSplitter* splitter) {
    auto* left = new QTabWidget(splitter);
    m_objectTree = new QTreeWidget(left);
    m_objectTree->setHeaderLabel(QStringLiteral("Obiekty"));
    left->addTab(m_objectTree, QStringLiteral("Obiekty"));
    m_dataTree = new RptDataTree(*m_document, m_report, left);
    left->addTab(m_dataTree, QStringLiteral("Dane"));

    m_centre = new QTabWidget(splitter);
    m_scroll = new QScrollArea(m_centre);
    m_canvas = new RptDesignCanvas(*m_document);
    m_scroll->setWidget(m_canvas);
    m_centre->addTab(m_scroll, QStringLiteral("Projekt"));
    auto* scriptPage = new QWidget(m_centre);
    auto* scriptLayout = new QVBoxLayout(scriptPage);
    auto* scriptBar = new QHBoxLayout;
    m_scriptTarget = new QComboBox(scriptPage);
    m_checkScript = new QPushButton(QStringLiteral("Sprawdź"), scriptPage);
    m_checkScript->setAutoDefault(false);
    scriptBar->addWidget(new QLabel(QStringLiteral("Kod:"), scriptPage));
    scriptBar->addWidget(m_scriptTarget, 1);
    scriptBar->addWidget(m_checkScript);
    scriptLayout->addLayout(scriptBar);
    m_scriptEditor = new QPlainTextEdit(scriptPage);
    m_scriptEditor->setFont(QFont(QStringLiteral("Monospace")));
    m_scriptEditor->setLineWrapMode(QPlainTextEdit::NoWrap);
    scriptLayout->addWidget(m_scriptEditor, 1);
    m_centre->addTab(scriptPage, QStringLiteral("Skrypt"));

    m_properties = new RptPropertyGrid(*m_document, m_report, splitter);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 4);
    splitter->setStretchFactor(2, 2);
}

void RptDesigner::ConnectViews() {
    connect(m_document.get(), &RptDesignDocument::Changed, this, &RptDesigner::ScheduleRefresh);
    connect(m_properties, &RptPropertyGrid::Renamed, this, [this](const QString& from, const QString& to) {
        if (m_selected.compare(from, Qt::CaseInsensitive) == 0)
            m_selected = to;
        m_canvas->Rename(from, to);
    });
    connect(m_canvas, &RptDesignCanvas::EditRequested, this, [this](const QString& name) {
        Select(name);
        const RptComponent* component = m_document->Find(name);
        if (component && component->Element() == QStringLiteral("picture")) {
            Guarded([this] { AskPicture(); });
            return;
        }
        QWidget* editor = m_properties->Editor(QString());
        auto* line = editor ? editor->findChild<QLineEdit*>(QStringLiteral("edit")) : nullptr;
        if (line && line->isReadOnly())
            editor->findChild<QToolButton*>(QStringLiteral("more"))->click();
        else if (line) {
            line->setFocus(Qt::OtherFocusReason);
            line->selectAll();
        }
    });
    connect(m_canvas, &RptDesignCanvas::SelectionChanged, this, [this] {
        if (m_selecting)
            return;
        const QStringList& selection = m_canvas->Selection();
        Select(selection.isEmpty() ? QString() : selection.first());
    });
    connect(m_objectTree, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (m_filling || m_objectTree->selectedItems().isEmpty())
            return;
        Select(m_objectTree->selectedItems().first()->data(0, Qt::UserRole).toString());
    });
    connect(m_centre, &QTabWidget::currentChanged, this, [this] { ApplyScript(); });
    connect(m_scriptTarget, &QComboBox::currentIndexChanged, this, [this] {
        if (m_filling)
            return;
        ApplyScript();
        ShowScriptTarget();
    });
    connect(m_scriptEditor, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_filling)
            m_scriptDirty = true;
    });
    connect(m_checkScript, &QPushButton::clicked, this, [this] {
        if (CheckDesign().empty())
            ShowMsg(QStringLiteral("Nie znaleziono błędów"));
    });
}

RptDesigner::~RptDesigner() {
    // The views hold the document, which as a member would go before them: they go first, and
    // nothing they signal while they go reaches this half-destroyed window.
    for (QObject* child : findChildren<QObject*>())
        QObject::disconnect(child, nullptr, this, nullptr);
    m_document->disconnect(this);
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

void RptDesigner::BuildActions(QWidget* barWidget) {
    auto* bar = static_cast<QToolBar*>(barWidget);
    const auto add = [this, bar](const QString& text, const QKeySequence& keys, auto slot) {
        QAction* action = bar->addAction(text);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
        connect(action, &QAction::triggered, this, [this, slot] { Guarded(slot); });
        return action;
    };
    add(QStringLiteral("Nowy"), QKeySequence(), [this] { NewReport(); });
    add(QStringLiteral("Otwórz z pliku"), QKeySequence::Open, [this] {
        const QString path = AskFileName(false, TemplateFilter);
        if (!path.isEmpty())
            OpenTemplate(path);
    });
    add(QStringLiteral("Zapisz do pliku"), QKeySequence::Save, [this] {
        const QString path = AskFileName(true, TemplateFilter);
        if (!path.isEmpty())
            SaveTemplate(path);
    });
    bar->addSeparator();
    // The script editor's text goes into the design before the history moves.
    QUndoStack& stack = m_document->UndoStack();
    m_undo = add(QStringLiteral("Cofnij"), QKeySequence::Undo, [this] {
        ApplyScript();
        m_document->UndoStack().undo();
    });
    m_redo = add(QStringLiteral("Ponów"), QKeySequence::Redo, [this] {
        ApplyScript();
        m_document->UndoStack().redo();
    });
    m_undo->setEnabled(false);
    m_redo->setEnabled(false);
    connect(&stack, &QUndoStack::canUndoChanged, m_undo, &QAction::setEnabled);
    connect(&stack, &QUndoStack::canRedoChanged, m_redo, &QAction::setEnabled);
    // The canvas offers the same commands on its right-click menu.
    m_canvas->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_canvas->addAction(add(QStringLiteral("Kopiuj"), QKeySequence::Copy, [this] { CopySelection(); }));
    m_canvas->addAction(add(QStringLiteral("Wklej"), QKeySequence::Paste, [this] { Paste(); }));
    m_canvas->addAction(add(QStringLiteral("Usuń"), QKeySequence::Delete, [this] { DeleteSelection(); }));
    bar->addSeparator();

    BuildInsertMenus(bar);
    m_pages = new QComboBox(bar);
    bar->addWidget(m_pages);
    connect(m_pages, &QComboBox::currentTextChanged, this, [this](const QString& page) {
        if (!m_filling && !page.isEmpty())
            m_canvas->SetPage(page);
    });
    bar->addSeparator();

    add(QStringLiteral("Do lewej"), QKeySequence(), [this] { AlignSelection(Align::Left); });
    add(QStringLiteral("Do góry"), QKeySequence(), [this] { AlignSelection(Align::Top); });
    add(QStringLiteral("Do prawej"), QKeySequence(), [this] { AlignSelection(Align::Right); });
    add(QStringLiteral("Do dołu"), QKeySequence(), [this] { AlignSelection(Align::Bottom); });
    add(QStringLiteral("Ta sama szerokość"), QKeySequence(), [this] { AlignSelection(Align::SameWidth); });
    add(QStringLiteral("Ta sama wysokość"), QKeySequence(), [this] { AlignSelection(Align::SameHeight); });
    m_snap = bar->addAction(QStringLiteral("Siatka"));
    m_snap->setCheckable(true);
    m_snap->setChecked(true);
    connect(m_snap, &QAction::toggled, m_canvas, &RptDesignCanvas::SetSnapToGrid);
    add(QStringLiteral("Powiększ"), QKeySequence::ZoomIn,
        [this] { m_canvas->SetZoom(m_canvas->Zoom() * 1.25); });
    add(QStringLiteral("Pomniejsz"), QKeySequence::ZoomOut,
        [this] { m_canvas->SetZoom(m_canvas->Zoom() / 1.25); });
    bar->addSeparator();
    add(QStringLiteral("Suma"), QKeySequence(), [this] { AddSum(); });
    add(QStringLiteral("Wczytaj obraz"), QKeySequence(), [this] { AskPicture(); });
    add(QStringLiteral("Zmienne"), QKeySequence(), [this] { EditVariables(); });
    add(QStringLiteral("Podgląd"), QKeySequence(Qt::CTRL | Qt::Key_P), [this] { Preview(); });
}

void RptDesigner::BuildInsertMenus(QWidget* barWidget) {
    auto* bar = static_cast<QToolBar*>(barWidget);
    auto* objects = new QToolButton(bar);
    objects->setText(QStringLiteral("Obiekt"));
    objects->setPopupMode(QToolButton::InstantPopup);
    auto* objectMenu = new QMenu(objects);
    const QList<QPair<QString, QString>> kinds = {
        {QStringLiteral("text"), QStringLiteral("Tekst")},
        {QStringLiteral("line"), QStringLiteral("Linia")},
        {QStringLiteral("rect"), QStringLiteral("Prostokąt")},
        {QStringLiteral("picture"), QStringLiteral("Obraz")},
        {QStringLiteral("richtext"), QStringLiteral("Tekst sformatowany")},
        {QStringLiteral("crosstab"), QStringLiteral("Tabela krzyżowa")},
        {QStringLiteral("barcode"), QStringLiteral("Kod kreskowy")}};
    for (const auto& kind : kinds)
        connect(objectMenu->addAction(kind.second), &QAction::triggered, this,
                [this, element = kind.first] { Guarded([&] { AddObject(element); }); });
    objects->setMenu(objectMenu);
    bar->addWidget(objects);

    auto* bands = new QToolButton(bar);
    bands->setText(QStringLiteral("Pasmo"));
    bands->setPopupMode(QToolButton::InstantPopup);
    auto* bandMenu = new QMenu(bands);
    for (const QString& kind : RptSchema::BandKinds())
        connect(bandMenu->addAction(RptPropertyGrid::ChoiceCaption(kind)), &QAction::triggered, this,
                [this, kind] { Guarded([&] { AddBand(kind); }); });
    bandMenu->addSeparator();
    connect(bandMenu->addAction(QStringLiteral("Pasmo wyżej")), &QAction::triggered, this,
            [this] { Guarded([this] { MoveBand(-1); }); });
    connect(bandMenu->addAction(QStringLiteral("Pasmo niżej")), &QAction::triggered, this,
            [this] { Guarded([this] { MoveBand(1); }); });
    bands->setMenu(bandMenu);
    bar->addWidget(bands);

    auto* pages = new QToolButton(bar);
    pages->setText(QStringLiteral("Strona"));
    pages->setPopupMode(QToolButton::InstantPopup);
    auto* pageMenu = new QMenu(pages);
    connect(pageMenu->addAction(QStringLiteral("Nowa strona")), &QAction::triggered, this,
            [this] { Guarded([this] { AddPage(); }); });
    connect(pageMenu->addAction(QStringLiteral("Ustawienia strony")), &QAction::triggered, this,
            [this] { Select(m_canvas->PageName()); });
    connect(pageMenu->addAction(QStringLiteral("Opcje raportu")), &QAction::triggered, this,
            [this] { Select(QStringLiteral("report")); });
    pageMenu->addSeparator();
    connect(pageMenu->addAction(QStringLiteral("Nowa strona dialogowa")), &QAction::triggered, this,
            [this] { Guarded([this] { AddDialogPage(); }); });
    for (const QString& kind : {QStringLiteral("label"), QStringLiteral("edit"), QStringLiteral("checkbox"),
                                QStringLiteral("combobox"), QStringLiteral("date"), QStringLiteral("button")})
        connect(
            pageMenu->addAction(QStringLiteral("Kontrolka: %1").arg(RptPropertyGrid::ChoiceCaption(kind))),
            &QAction::triggered, this, [this, kind] { Guarded([&] { AddControl(kind); }); });
    pages->setMenu(pageMenu);
    bar->addWidget(pages);
}

void RptDesigner::Guarded(const std::function<void()>& work) {
    try {
        work();
    } catch (const EKvnAbort&) {
    } catch (const EKvnError& error) {
        ShowMsg(error.Message());
    }
}

// --- Views ----------------------------------------------------------------------------------------

void RptDesigner::ScheduleRefresh() {
    m_canvas->update();
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    // Views are rebuilt after the editor that made the change has returned.
    QTimer::singleShot(0, this, &RptDesigner::Refresh);
}

void RptDesigner::Refresh() {
    m_refreshPending = false;
    m_filling = true;
    if (!m_selected.isEmpty() && m_selected != QStringLiteral("report") && !m_document->Find(m_selected))
        m_selected.clear();
    FillObjectTree();
    m_dataTree->Fill();
    m_pages->clear();
    for (const auto& child : m_document->Root().Children())
        if (child->Element() == QStringLiteral("page") || child->Element() == QStringLiteral("dialogpage"))
            m_pages->addItem(child->Name());
    m_pages->setCurrentText(m_canvas->PageName());
    m_properties->ShowComponent(m_selected);
    FillScriptTargets();
    m_filling = false;
    if (!m_scriptDirty)
        ShowScriptTarget();
}

QTreeWidgetItem* RptDesigner::TreeItem(QTreeWidgetItem* parent, const RptComponent& component) {
    auto* item = new QTreeWidgetItem(parent, {ElementCaption(component)});
    item->setData(0, Qt::UserRole, component.Name());
    for (const RptDesignCheck::Fault& fault : m_faults) {
        if (fault.component.isEmpty() || fault.component.compare(component.Name(), Qt::CaseInsensitive) != 0)
            continue;
        item->setForeground(0, Qt::red);
        item->setToolTip(0, fault.Text());
    }
    if (component.Name().compare(m_selected, Qt::CaseInsensitive) == 0)
        item->setSelected(true);
    return item;
}

void RptDesigner::FillObjectTree() {
    m_objectTree->clear();
    auto* root =
        new QTreeWidgetItem(m_objectTree, {QStringLiteral("Raport %1").arg(m_document->Root().Name())});
    root->setData(0, Qt::UserRole, QStringLiteral("report"));
    root->setSelected(m_selected == QStringLiteral("report"));
    for (const auto& child : m_document->Root().Children()) {
        if (child->Element() != QStringLiteral("page") && child->Element() != QStringLiteral("dialogpage"))
            continue;
        QTreeWidgetItem* page = TreeItem(root, *child);
        for (const auto& band : child->Children()) {
            QTreeWidgetItem* bandItem = TreeItem(page, *band);
            for (const auto& object : band->Children())
                TreeItem(bandItem, *object);
        }
    }
    m_objectTree->expandAll();
}

void RptDesigner::FillScriptTargets() {
    const QString current = m_scriptTarget->currentData().toString();
    m_scriptTarget->clear();
    m_scriptTarget->addItem(QStringLiteral("Skrypt raportu"), ReportScript);
    const auto events = [this](const QString& name, const RptComponent& component) {
        for (const RptSchema::Attribute& attribute : component.Schema().attributes)
            if (attribute.name.startsWith(QStringLiteral("on")))
                m_scriptTarget->addItem(QStringLiteral("%1.%2").arg(name, attribute.name),
                                        name + u'|' + attribute.name);
    };
    events(QStringLiteral("report"), m_document->Root());
    if (const RptComponent* selected = SelectedElement(); selected && selected != &m_document->Root())
        events(selected->Name(), *selected);
    for (const RptDesignCheck::Fault& fault : m_faults)
        if (!fault.attribute.isEmpty() &&
            m_scriptTarget->findData(fault.component + u'|' + fault.attribute) < 0)
            if (const RptComponent* component = m_document->Find(fault.component))
                events(component->Name(), *component);
    const int index = m_scriptTarget->findData(current);
    m_scriptTarget->setCurrentIndex(index < 0 ? 0 : index);
}

void RptDesigner::ShowScriptTarget() {
    const QString target = m_scriptTarget->currentData().toString();
    QString code;
    if (target == ReportScript) {
        code = m_document->Script();
    } else {
        const QString name = target.section(u'|', 0, 0);
        const RptComponent* component =
            name == QStringLiteral("report") ? &m_document->Root() : m_document->Find(name);
        if (component)
            code = component->Attr(target.section(u'|', 1, 1));
    }
    m_filling = true;
    if (m_scriptEditor->toPlainText() != code)
        m_scriptEditor->setPlainText(code);
    m_filling = false;
    m_scriptDirty = false;
    // The line at fault stays marked while its code is shown.
    QList<QTextEdit::ExtraSelection> marks;
    for (const RptDesignCheck::Fault& fault : m_faults) {
        const QString where =
            fault.attribute.isEmpty() ? ReportScript : fault.component + u'|' + fault.attribute;
        if (where.compare(target, Qt::CaseInsensitive) != 0 ||
            (fault.attribute.isEmpty() && !fault.component.isEmpty()))
            continue;
        QTextEdit::ExtraSelection mark;
        mark.cursor = QTextCursor(m_scriptEditor->document()->findBlockByNumber(fault.line - 1));
        mark.format.setBackground(QColor(0xff, 0xc0, 0xc0));
        mark.format.setProperty(QTextFormat::FullWidthSelection, true);
        mark.format.setToolTip(fault.Text());
        marks << mark;
    }
    m_scriptEditor->setExtraSelections(marks);
}

void RptDesigner::ApplyScript() {
    if (!m_scriptDirty)
        return;
    m_scriptDirty = false;
    const QString target = m_scriptTarget->currentData().toString();
    const QString code = m_scriptEditor->toPlainText();
    Guarded([&] {
        m_document->Change(QStringLiteral("Skrypt"), [&] {
            if (target == ReportScript) {
                m_document->SetScript(code);
                return;
            }
            const QString name = target.section(u'|', 0, 0);
            RptComponent* component =
                name == QStringLiteral("report") ? &m_document->Root() : m_document->Find(name);
            if (component)
                component->SetAttr(target.section(u'|', 1, 1), code);
        });
    });
}

RptComponent* RptDesigner::SelectedElement() const {
    if (m_selected == QStringLiteral("report"))
        return &m_document->Root();
    return m_document->Find(m_selected);
}

void RptDesigner::Select(const QString& name) {
    ApplyScript();
    const QScopedValueRollback<bool> selecting(m_selecting, true);
    m_selected = name;
    RptComponent* component = SelectedElement();
    // The canvas shows the page the element stands on.
    for (const RptComponent* page = component; page; page = page->Parent()) {
        if (page->Element() != QStringLiteral("page") && page->Element() != QStringLiteral("dialogpage"))
            continue;
        if (m_canvas->PageName() != page->Name())
            m_canvas->SetPage(page->Name());
        break;
    }
    const bool onCanvas = component && (RptDesignCanvas::IsMovable(*component) ||
                                        component->Element() == QStringLiteral("band"));
    if (onCanvas && !m_canvas->Selection().contains(name, Qt::CaseInsensitive))
        m_canvas->SetSelection({name});
    else if (!onCanvas && !m_canvas->Selection().isEmpty())
        m_canvas->SetSelection({});
    m_filling = true;
    m_properties->ShowComponent(component ? name : QString());
    for (QTreeWidgetItemIterator it(m_objectTree); *it; ++it)
        (*it)->setSelected((*it)->data(0, Qt::UserRole).toString().compare(name, Qt::CaseInsensitive) == 0 &&
                           !name.isEmpty());
    FillScriptTargets();
    m_filling = false;
    ShowScriptTarget();
}

// --- Closing ----------------------------------------------------------------------------------------

std::vector<RptDesignCheck::Fault> RptDesigner::CheckDesign() {
    ApplyScript();
    MarkFaults(RptDesignCheck::Check(m_document->Root(), m_report));
    return m_faults;
}

void RptDesigner::MarkFaults(const std::vector<RptDesignCheck::Fault>& faults) {
    m_faults = faults;
    if (faults.empty()) {
        m_status->clear();
    } else {
        const RptDesignCheck::Fault& first = faults.front();
        const QString where = first.component.isEmpty() ? QStringLiteral("Skrypt raportu")
                              : first.attribute.isEmpty()
                                  ? first.component
                                  : QStringLiteral("%1.%2").arg(first.component, first.attribute);
        m_status->setText(QStringLiteral("%1, %2").arg(where, first.Text()));
        m_status->setStyleSheet(QStringLiteral("color: #c00000"));
    }
    Refresh();
    if (faults.empty())
        return;
    const RptDesignCheck::Fault& first = faults.front();
    if (!first.component.isEmpty() && first.attribute.isEmpty()) {
        // An expression or a text at fault is shown where it stands.
        Select(first.component);
        return;
    }
    const QString target =
        first.component.isEmpty() ? ReportScript : first.component + u'|' + first.attribute;
    m_filling = true;
    m_scriptTarget->setCurrentIndex(std::max(0, m_scriptTarget->findData(target)));
    m_filling = false;
    ShowScriptTarget();
    m_centre->setCurrentIndex(1);
}

void RptDesigner::accept() {
    ApplyScript();
    if (!CheckDesign().empty()) {
        if (!Question(QStringLiteral("Raport zawiera błędy. Czy mimo to zakończyć projektowanie ?")))
            return;
        // The engine takes no template that does not compile (a stored one would keep the
        // printout window from opening), so the report keeps its last sound design.
        ShowMsg(QStringLiteral("Zmiany w projekcie raportu nie zostały przyjęte: %1").arg(m_status->text()));
        QDialog::reject();
        return;
    }
    if (m_document->Modified()) {
        try {
            m_report.LoadFromText(m_document->Text());
        } catch (const EKvnError& error) {
            ShowMsg(error.Message());
            return;
        }
    }
    QDialog::accept();
}

bool RptDesigner::AskToDiscard() {
    ApplyScript();
    return !m_document->Modified() || Question(QStringLiteral("Czy porzucić zmiany w projekcie raportu ?"));
}

void RptDesigner::reject() {
    if (AskToDiscard())
        QDialog::reject();
}

void RptDesigner::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// --- Files ------------------------------------------------------------------------------------------

QString RptDesigner::AskFileName(bool save, const QString& filter) {
    QFileDialog dialog(this, save ? QStringLiteral("Zapisz szablon raportu") : QStringLiteral("Otwórz"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(filter);
    if (save)
        dialog.setDefaultSuffix(QStringLiteral("xml"));
    if (!KvnModal::Run(dialog, RunDialog) || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

void RptDesigner::NewReport() {
    ApplyScript();
    RptReport empty;
    m_document->Replace(QStringLiteral("Nowy raport"), empty.SaveToText());
    m_canvas->SetPage(m_document->Pages().value(0));
    Select(QString());
}

bool RptDesigner::OpenTemplate(const QString& path) {
    ApplyScript();
    // The engine's own loader decides what a template is and says what is wrong with a file.
    RptReport loaded;
    try {
        loaded.LoadFromFile(path);
    } catch (const EKvnError& error) {
        ShowMsg(error.Message());
        return false;
    }
    m_document->Replace(QStringLiteral("Otwarcie szablonu"), loaded.SaveToText());
    m_canvas->SetPage(m_document->Pages().value(0));
    Select(QString());
    return true;
}

bool RptDesigner::SaveTemplate(const QString& path) {
    ApplyScript();
    QString target = path;
    if (!target.endsWith(QStringLiteral(".xml"), Qt::CaseInsensitive))
        target += QStringLiteral(".xml");
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly) || file.write(m_document->Text().toUtf8()) < 0 || !file.commit()) {
        ShowMsg(QStringLiteral("Nie można zapisać pliku %1").arg(target));
        return false;
    }
    return true;
}

// --- Editing ----------------------------------------------------------------------------------------

QString RptDesigner::AddObject(const QString& element) {
    ApplyScript();
    RptComponent* band = m_canvas->CurrentBand();
    if (!band && m_canvas->Page() && !m_canvas->Page()->Children().empty())
        band = m_canvas->Page()->Children().front().get();
    if (!band) {
        ShowMsg(QStringLiteral("Najpierw dodaj pasmo, na którym obiekt ma stanąć"));
        return {};
    }
    QString name;
    m_document->Change(QStringLiteral("Nowy obiekt"), [&] {
        RptComponent* object = m_document->Add(*band, element);
        object->SetHeight(element == QStringLiteral("line")
                              ? 0
                              : std::min(object->Height(), std::max(1.0, band->Height())));
        name = object->Name();
    });
    m_canvas->SetSelection({name});
    return name;
}

QString RptDesigner::AddBand(const QString& kind) {
    ApplyScript();
    RptComponent* page = m_canvas->Page();
    if (!page)
        return {};
    QString name;
    m_document->Change(QStringLiteral("Nowe pasmo"), [&] {
        RptComponent* band = m_document->Add(*page, QStringLiteral("band"), kind);
        if (kind == QStringLiteral("masterdata") && !m_report.DataSources().empty())
            band->SetAttr(QStringLiteral("source"), m_report.DataSources().front()->UserName());
        name = band->Name();
    });
    m_canvas->SetSelection({name});
    return name;
}

QString RptDesigner::AddPage() {
    ApplyScript();
    QString name;
    m_document->Change(QStringLiteral("Nowa strona"), [&] {
        RptComponent* page = m_document->Add(m_document->Root(), QStringLiteral("page"));
        name = page->Name();
        // A page goes after the other pages, before the dialog pages.
        int place = 0;
        for (const auto& child : m_document->Root().Children())
            if (child->Element() != QStringLiteral("dialogpage") && child.get() != page)
                ++place;
        m_document->Root().Insert(place, m_document->Root().Take(*page));
    });
    Select(name);
    return name;
}

QString RptDesigner::AddDialogPage() {
    ApplyScript();
    QString name;
    m_document->Change(QStringLiteral("Nowa strona dialogowa"), [&] {
        name = m_document->Add(m_document->Root(), QStringLiteral("dialogpage"))->Name();
    });
    Select(name);
    return name;
}

QString RptDesigner::AddControl(const QString& kind) {
    ApplyScript();
    RptComponent* page = SelectedElement();
    if (page && page->Element() == QStringLiteral("control"))
        page = page->Parent();
    if (!page || page->Element() != QStringLiteral("dialogpage")) {
        ShowMsg(QStringLiteral("Najpierw wybierz stronę dialogową"));
        return {};
    }
    QString name;
    m_document->Change(QStringLiteral("Nowa kontrolka"), [&] {
        RptComponent* control = m_document->Add(*page, QStringLiteral("control"), kind);
        control->SetTop(8 + 28 * double(page->Children().size() - 1));
        control->SetLeft(8);
        name = control->Name();
    });
    Select(name);
    return name;
}

void RptDesigner::MoveBand(int delta) {
    ApplyScript();
    RptComponent* band = m_canvas->CurrentBand();
    if (!band)
        return;
    m_document->Change(QStringLiteral("Kolejność pasm"), [&] { m_document->MoveInParent(*band, delta); });
}

void RptDesigner::DeleteSelection() {
    ApplyScript();
    QStringList names = m_canvas->Selection();
    if (names.isEmpty() && !m_selected.isEmpty() && m_selected != QStringLiteral("report"))
        names = {m_selected};
    if (names.isEmpty())
        return;
    for (const QString& name : names) {
        const RptComponent* component = m_document->Find(name);
        if (component && component->Element() == QStringLiteral("page") && m_document->Pages().size() < 2) {
            ShowMsg(QStringLiteral("Raport musi mieć co najmniej jedną stronę"));
            return;
        }
    }
    m_document->Change(QStringLiteral("Usunięcie"), [&] {
        for (const QString& name : names)
            if (RptComponent* component = m_document->Find(name))
                m_document->Remove(*component);
    });
    if (!m_canvas->Page())
        m_canvas->SetPage(m_document->Pages().value(0));
    Select(QString());
}

void RptDesigner::CopySelection() {
    const std::vector<RptComponent*> objects = m_canvas->SelectedObjects();
    if (objects.empty())
        return;
    // The objects travel as a small template of their own, so that the format's loader reads them.
    RptComponent report(QStringLiteral("report"));
    RptComponent* page = report.Add(std::make_unique<RptComponent>(QStringLiteral("page")));
    RptComponent* band = page->Add(std::make_unique<RptComponent>(QStringLiteral("band")));
    for (const RptComponent* object : objects)
        band->Add(RptDesignDocument::Clone(*object));
    auto* mime = new QMimeData;
    const QString text = RptTemplateXml::Write(report);
    mime->setData(ObjectsMimeType, text.toUtf8());
    QApplication::clipboard()->setMimeData(mime);
}

void RptDesigner::Paste() {
    ApplyScript();
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    if (!mime || !mime->hasFormat(ObjectsMimeType))
        return;
    RptComponent* target = m_canvas->CurrentBand();
    if (!target && m_canvas->Page() && !m_canvas->Page()->Children().empty())
        target = m_canvas->Page()->Children().front().get();
    if (!target)
        return;
    const auto copied = RptTemplateXml::Read(QString::fromUtf8(mime->data(ObjectsMimeType)));
    if (copied->Children().empty() || copied->Children().front()->Children().empty())
        return;
    const RptComponent& band = *copied->Children().front()->Children().front();
    QStringList pasted;
    m_document->Change(QStringLiteral("Wklejenie"), [&] {
        for (const auto& object : band.Children()) {
            if (!RptSchema::IsView(object->Element()))
                continue;
            auto copy = RptDesignDocument::Clone(*object);
            QString prefix = object->Name();
            prefix.remove(QRegularExpression(QStringLiteral("\\d+$")));
            const QString name = m_document->UniqueName(prefix.isEmpty() ? QStringLiteral("Obiekt") : prefix);
            copy->SetName(name);
            // A copy on the same band is set off a little so that it is seen.
            if (m_document->Find(object->Name()) && m_document->Find(object->Name())->Parent() == target) {
                copy->SetLeft(copy->Left() + 2 * m_canvas->GridStep());
                copy->SetTop(copy->Top() + 2 * m_canvas->GridStep());
            }
            target->Add(std::move(copy));
            pasted << name;
        }
    });
    m_canvas->SetSelection(pasted);
}

void RptDesigner::AlignSelection(Align how) {
    ApplyScript();
    const std::vector<RptComponent*> objects = m_canvas->SelectedObjects();
    if (objects.size() < 2)
        return;
    const RptComponent& first = *objects.front();
    const double left = first.Left(), top = first.Top(), width = first.Width(), height = first.Height();
    m_document->Change(QStringLiteral("Wyrównanie"), [&] {
        for (RptComponent* object : objects) {
            switch (how) {
            case Align::Left:
                object->SetLeft(left);
                break;
            case Align::Top:
                object->SetTop(top);
                break;
            case Align::Right:
                object->SetLeft(left + width - object->Width());
                break;
            case Align::Bottom:
                object->SetTop(top + height - object->Height());
                break;
            case Align::SameWidth:
                object->SetWidth(width);
                break;
            case Align::SameHeight:
                object->SetHeight(height);
                break;
            }
        }
    });
}

void RptDesigner::AskPicture() {
    const QString path = AskFileName(false, QStringLiteral("Obrazy (*.png *.jpg *.jpeg *.bmp *.gif)"));
    if (!path.isEmpty())
        LoadPicture(path);
}

QString RptDesigner::AddSum() {
    ApplyScript();
    const std::vector<RptComponent*> objects = m_canvas->SelectedObjects();
    const RptComponent* field = objects.size() == 1 ? objects.front() : nullptr;
    if (!field || field->Attr(QStringLiteral("field")).isEmpty() || !field->Parent()) {
        ShowMsg(QStringLiteral("Wybierz pole danych, które ma być sumowane"));
        return {};
    }
    const QString sourceName = field->Attr(QStringLiteral("source"));
    const QString fieldName = field->Attr(QStringLiteral("field"));
    const QString bandName = field->Parent()->Name();
    const QString left = field->Attr(QStringLiteral("left"));
    const QString width = field->Attr(QStringLiteral("width"));
    const QString format = field->Attr(QStringLiteral("format"));
    QString name;
    m_document->Change(QStringLiteral("Suma"), [&] {
        RptComponent* band = m_document->Find(bandName);
        RptComponent* page = band->Parent();
        // The sum goes to the footer of the field's data band, else to the report's summary.
        RptComponent* target = nullptr;
        const int at = page->IndexOf(*band);
        if (at + 1 < int(page->Children().size()) &&
            page->Children()[size_t(at + 1)]->Attr(QStringLiteral("kind")) == QStringLiteral("footer"))
            target = page->Children()[size_t(at + 1)].get();
        for (const auto& other : page->Children())
            if (!target && other->Attr(QStringLiteral("kind")) == QStringLiteral("summary"))
                target = other.get();
        if (!target)
            target = m_document->Add(*page, QStringLiteral("band"), QStringLiteral("summary"));
        RptComponent* sum = m_document->Add(*target, QStringLiteral("text"));
        sum->SetAttr(QStringLiteral("left"), left);
        sum->SetAttr(QStringLiteral("width"), width);
        sum->SetAttr(QStringLiteral("format"), format);
        sum->SetAttr(QStringLiteral("halign"), QStringLiteral("right"));
        sum->SetAttr(QStringLiteral("bold"), QStringLiteral("true"));
        sum->SetContent(QStringLiteral("[SUM(%1.%2)]").arg(sourceName, fieldName));
        name = sum->Name();
    });
    m_canvas->SetSelection({name});
    return name;
}

bool RptDesigner::LoadPicture(const QString& path) {
    ApplyScript();
    RptComponent* picture = SelectedElement();
    if (!picture || picture->Element() != QStringLiteral("picture")) {
        ShowMsg(QStringLiteral("Najpierw wybierz obiekt obrazu"));
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowMsg(QStringLiteral("Nie można otworzyć pliku %1").arg(path));
        return false;
    }
    const QByteArray data = file.readAll();
    if (QImage::fromData(data).isNull()) {
        ShowMsg(QStringLiteral("Plik %1 nie zawiera obrazu").arg(path));
        return false;
    }
    m_document->Change(QStringLiteral("Obraz"), [&] {
        picture->SetAttr(QStringLiteral("source"), QString());
        picture->SetAttr(QStringLiteral("field"), QString());
        picture->SetContent(QString::fromLatin1(data.toBase64()));
    });
    return true;
}

bool RptDesigner::EditVariables() {
    ApplyScript();
    std::vector<RptVariablesDialog::Variable> variables;
    for (const auto& child : m_document->Root().Children())
        if (child->Element() == QStringLiteral("variable"))
            variables.push_back(
                {child->Name(), child->Attr(QStringLiteral("category")),
                 child->Attr(QStringLiteral("expression")).isEmpty()
                     ? (child->Attr(QStringLiteral("value")).isEmpty()
                            ? QString()
                            : QStringLiteral("'%1'").arg(child->Attr(QStringLiteral("value"))))
                     : child->Attr(QStringLiteral("expression"))});
    RptVariablesDialog dialog(variables, this);
    if (!KvnModal::Run(dialog, RunDialog))
        return false;
    const std::vector<RptVariablesDialog::Variable> edited = dialog.Variables();
    m_document->Change(QStringLiteral("Zmienne"), [&] {
        RptComponent& root = m_document->Root();
        // Unchanged variables keep their stored form (a plain value stays a value).
        std::map<QString, std::unique_ptr<RptComponent>> old;
        for (size_t i = root.Children().size(); i-- > 0;)
            if (root.Children()[i]->Element() == QStringLiteral("variable")) {
                auto taken = root.Take(*root.Children()[i]);
                const QString key = taken->Name().toLower();
                old.emplace(key, std::move(taken));
            }
        int place = 0;
        for (const RptVariablesDialog::Variable& variable : edited) {
            auto element = std::make_unique<RptComponent>(QStringLiteral("variable"));
            const auto previous = old.find(variable.name.toLower());
            const bool same = previous != old.end() && [&] {
                const RptComponent& was = *previous->second;
                const QString expression = was.Attr(QStringLiteral("expression")).isEmpty() &&
                                                   !was.Attr(QStringLiteral("value")).isEmpty()
                                               ? QStringLiteral("'%1'").arg(was.Attr(QStringLiteral("value")))
                                               : was.Attr(QStringLiteral("expression"));
                return expression == variable.expression;
            }();
            if (same)
                element = std::move(previous->second);
            else
                element->SetAttr(QStringLiteral("expression"), variable.expression);
            element->SetName(variable.name);
            element->SetAttr(QStringLiteral("category"), variable.category);
            root.Insert(place++, std::move(element));
        }
    });
    return true;
}

void RptDesigner::Preview() {
    ApplyScript();
    // The design runs on a report of its own with the window's data sources, functions and
    // values, so the report under design is not touched.
    RptReport report;
    RptDesignCheck::Borrow(report, m_report);
    report.LoadFromText(m_document->Text());
    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Podgląd raportu"));
    dialog.resize(900, 700);
    auto* layout = new QVBoxLayout(&dialog);
    auto* preview = new RptPreview(&dialog);
    layout->addWidget(preview);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Zamknij"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    preview->SetReport(&report);
    if (!preview->Prepare())
        return;
    KvnModal::Run(dialog, RunDialog);
}
