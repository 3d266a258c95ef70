#include "ui/forms/tmpKvnTreeSeekForm.h"

#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/text/KvnFunc.h"
#include "platform/data/KvnDataSource.h"
#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnTreeView.h"
#include "ui/dbcontrols/KvnRecordLink.h"
#include "ui/forms/KvnDockHost.h"
#include "ui/forms/KvnDockPanel.h"
#include "ui/forms/KvnDocking.h"
#include "ui/forms/KvnSeekCommon.h"
#include "ui/grid/KvnDBGrid.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace {

constexpr int kRowRole = Qt::UserRole;

// Sets the flag for the scope and gives back the value it had.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : m_flag(flag), m_old(flag) { m_flag = true; }
    ~FlagScope() { m_flag = m_old; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& m_flag;
    bool m_old;
};

} // namespace

TkvnTreeSeekForm::TkvnTreeSeekForm(QWidget* parent)
    : TkvnForm(parent), m_link(std::make_unique<TKvnRecordLink>()) {
    FSetPopUpParent = true;
    BuildData();
    BuildWindow();
    BuildActions();
    m_link->SetDataSource(DaneSource);
    m_link->OnRowChange = [this] { ListRowChanged(); };
}

TkvnTreeSeekForm::~TkvnTreeSeekForm() {
    m_link->SetDataSource(nullptr);
}

void TkvnTreeSeekForm::BuildData() {
    Dane = new KvnDataSet(this);
    Dane->setObjectName(QStringLiteral("Dane"));
    for (const char* key : {"Key1", "Key2", "Key3"})
        Dane->FieldDefs().Add(QString::fromLatin1(key), KvnFieldType::String, 50);
    for (const char* name : {"Name1", "Name2", "Name3"})
        Dane->FieldDefs().Add(QString::fromLatin1(name), KvnFieldType::String, 120);
    Dane->FieldDefs().Add(QStringLiteral("Result"), KvnFieldType::String, 50);
    Dane->CreateDataSet();
    DaneSource = new KvnDataSource(this);
    DaneSource->SetDataSet(Dane);
}

void TkvnTreeSeekForm::BuildWindow() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);

    auto* topPanel = new QWidget(this);
    auto* top = new QHBoxLayout(topPanel);
    top->setContentsMargins(0, 0, 0, 0);
    top->addStretch(1);
    KvnSeekCommon::AddButtons(topPanel, top, btnPobierz, btnAnuluj);
    btnPobierz->setDefault(true);
    layout->addWidget(topPanel);

    auto* strip = new QWidget(this);
    auto* stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    LOpis = new QLabel(strip);
    stripLayout->addWidget(LOpis, 1);
    btnZwin = new TKvnBitBtn(QStringLiteral("-"), strip);
    btnRozwin = new TKvnBitBtn(QStringLiteral("+"), strip);
    stripLayout->addWidget(btnZwin);
    stripLayout->addWidget(btnRozwin);
    layout->addWidget(strip);

    PageControl = new QTabWidget(this);
    TreeView = new TKvnTreeView(PageControl);
    TreeView->setHeaderHidden(true);
    TreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    PageControl->addTab(TreeView, QStringLiteral("Drzewo"));
    Wykaz = new TKvnDBGrid(PageControl);
    Wykaz->SetDataSource(DaneSource);
    Wykaz->SetReadOnly(true);
    Wykaz->setSelectionBehavior(QAbstractItemView::SelectRows);
    PageControl->addTab(Wykaz, QStringLiteral("Wykaz"));
    layout->addWidget(PageControl, 1);

    btnZwin->OnClick = [this](QWidget*) { TreeView->collapseAll(); };
    btnRozwin->OnClick = [this](QWidget*) { TreeView->expandAll(); };
    connect(TreeView, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { RunReported([this, current] { NodeChanged(current); }); });
    connect(TreeView, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (!Result.isEmpty())
            PressPobierz();
    });
    connect(Wykaz, &QAbstractItemView::doubleClicked, this, [this] { PressPobierz(); });
    Wykaz->OnKeyDown = [this](QWidget*, int& key, Qt::KeyboardModifiers shift) {
        const bool enter = (key == Qt::Key_Return || key == Qt::Key_Enter) && !(shift & Qt::ShiftModifier);
        if (!enter || Result.isEmpty())
            return;
        key = 0;
        PressPobierz();
    };

    PopupMenu = KvnSeekCommon::AddPopupMenu(*this);
}

void TkvnTreeSeekForm::BuildActions() {
    TKvnActionList* list = ActionList();

    actPobierz = new TKvnAction(list, QStringLiteral("&Pobierz"));
    actPobierz->SetActionStates(QStringLiteral("[FORM]\nISRESULT\n!EDIT\n!DOCKED\n"));
    actPobierz->OnExecute = [this](QObject*) { actPobierzExecute(); };
    btnPobierz->SetKvnAction(actPobierz);

    actAnuluj =
        KvnSeekCommon::AddCancel(list, QStringLiteral("&Anuluj"), btnAnuluj, [this] { actAnulujExecute(); });
    actDokowanie = KvnSeekCommon::AddDocking(list, PopupMenu, [this] { actDokowanieExecute(); });
}

void TkvnTreeSeekForm::Install() {
    TkvnForm::Install();
    m_picking = false;
}

// --- The tree -------------------------------------------------------------------------------

void TkvnTreeSeekForm::UtworzDrzewo(bool AKey1Visible, bool AKey2Visible, bool AKey3Visible) {
    const FlagScope clearing(m_clearing);
    const FlagScope positioning(PodczasOdczytu);
    TreeView->setUpdatesEnabled(false);
    Dane->DisableControls();
    TreeView->clear();
    // Nothing of the new tree is picked yet; a value left from the rows' filling is no pick.
    Result.clear();

    const auto addNode = [this](QTreeWidgetItem* parent, const QString& key, const QString& name,
                                bool keyVisible, int recNo) {
        QString caption = keyVisible ? key.section(u'|', 0, 0) : QString();
        AddText(caption, QStringLiteral(" : "), name);
        auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(TreeView);
        node->setText(0, caption);
        node->setData(0, kRowRole, recNo);
        return node;
    };

    try {
        QTreeWidgetItem* level1 = nullptr;
        QTreeWidgetItem* level2 = nullptr;
        QString key1, key2, key3;
        for (Dane->First(); !Dane->Eof(); Dane->Next()) {
            const int recNo = Dane->RecNo();
            if (const QString key = TekstSurowy(*Dane, QStringLiteral("Key1")); key != key1) {
                key1 = key;
                level1 = key.isEmpty() ? nullptr
                                       : addNode(nullptr, key, TekstSurowy(*Dane, QStringLiteral("Name1")),
                                                 AKey1Visible, recNo);
                level2 = nullptr;
                key2.clear();
                key3.clear();
            }
            if (const QString key = TekstSurowy(*Dane, QStringLiteral("Key2")); key != key2) {
                key2 = key;
                level2 = key.isEmpty() ? nullptr
                                       : addNode(level1, key, TekstSurowy(*Dane, QStringLiteral("Name2")),
                                                 AKey2Visible, recNo);
                key3.clear();
            }
            if (const QString key = TekstSurowy(*Dane, QStringLiteral("Key3")); key != key3) {
                key3 = key;
                if (!key.isEmpty())
                    addNode(level2, key, TekstSurowy(*Dane, QStringLiteral("Name3")), AKey3Visible, recNo);
            }
        }
        Dane->First();
    } catch (...) {
        Dane->EnableControls();
        TreeView->setUpdatesEnabled(true);
        throw;
    }
    Dane->EnableControls();
    TreeView->setUpdatesEnabled(true);
}

bool TkvnTreeSeekForm::NameSeek(const QString& n) {
    const QString words = n.toUpper();
    for (QTreeWidgetItemIterator it(TreeView); *it; ++it) {
        if (ContainsAllWords(words, (*it)->text(0).toUpper())) {
            TreeView->setCurrentItem(*it);
            return true;
        }
    }
    return false;
}

QTreeWidgetItem* TkvnTreeSeekForm::NodeOfRow(int recNo) const {
    // Nodes hold the first row of their group, in the order of the rows: the row's node is the
    // first one starting at it, else the last one starting before it.
    QTreeWidgetItem* before = nullptr;
    for (QTreeWidgetItemIterator it(TreeView); *it; ++it) {
        const int row = (*it)->data(0, kRowRole).toInt();
        if (row == recNo)
            return *it;
        if (row > recNo)
            break;
        before = *it;
    }
    return before;
}

void TkvnTreeSeekForm::NodeChanged(QTreeWidgetItem* node) {
    if (m_clearing)
        return;
    Result.clear();
    if (node) {
        {
            const FlagScope positioning(PodczasOdczytu);
            Dane->SetRecNo(node->data(0, kRowRole).toInt());
        }
        if (node->childCount() == 0 || !ResultOnlyLastNode)
            Result = TekstSurowy(*Dane, QStringLiteral("Result"));
    }
    GdyZmianaGalezi();
}

void TkvnTreeSeekForm::ListRowChanged() {
    const bool hasRow = MaWiersz(*Dane);
    LOpis->setText(hasRow ? TekstSurowy(*Dane, QStringLiteral("Name1")) : QString());
    if (PodczasOdczytu || m_clearing || !hasRow)
        return;
    Result = TekstSurowy(*Dane, QStringLiteral("Result"));
    QTreeWidgetItem* node = NodeOfRow(Dane->RecNo());
    while (node && !BlokadaRozwijania && node->childCount() > 0)
        node = node->child(0);
    if (node) {
        // The node is chosen for the row: its own change must not take the result away.
        const QSignalBlocker quiet(TreeView);
        TreeView->setCurrentItem(node);
    }
    try {
        GdyZmianaGalezi();
    } catch (...) {
        // Called from the dataset's notification: the person's move must go on.
    }
}

void TkvnTreeSeekForm::GdyZmianaGalezi() {
    if (OnNotModalOK())
        OnNotModalOK()(this);
    if (!IsFloatingForm(*this) && !ModalForm() && OnSetResult())
        OnSetResult()(this, Dane);
}

// --- Picking --------------------------------------------------------------------------------

void TkvnTreeSeekForm::PressPobierz() {
    if (btnPobierz->isHidden())
        return;
    // The states may be older than the click: the action is asked with fresh ones.
    KvnTestForm();
    ActionList()->UpdateFormState(false, false);
    if (actPobierz->isEnabled())
        actPobierz->trigger();
}

void TkvnTreeSeekForm::ReturnResult() {
    TreeSeekResult = Result;
    TreeSeekDataSet = Dane;
    if (Result.isEmpty() && MaWiersz(*Dane))
        if (const KvnField* field = Dane->FindField(ResultKeyFieldName);
            field && KvnSeekCommon::IsIntegerField(*field))
            TreeSeekResult = field->AsString();
    if (OnSetResult())
        OnSetResult()(this, Dane);
}

void TkvnTreeSeekForm::actPobierzExecute() {
    m_picking = true;
    if (btnPobierz->isVisible())
        btnPobierz->setFocus();
    const bool afterClose = ModalForm() && SetResultAfterClose && !DeleteAfterClose();
    const auto closing = [this, afterClose] {
        if (ModalForm()) {
            SetModalResult(mrOK);
            if (afterClose) {
                QCoreApplication::processEvents();
                ReturnResult();
            }
            return;
        }
        close();
        if (OnNotModalOK())
            OnNotModalOK()(this);
    };
    try {
        if (!afterClose)
            ReturnResult();
    } catch (...) {
        closing();
        throw;
    }
    closing();
}

void TkvnTreeSeekForm::actAnulujExecute() {
    KvnSeekCommon::Cancel(*this, !IsFloatingForm(*this) && MasterForm, m_undockedRect);
}

void TkvnTreeSeekForm::actDokowanieExecute() {
    IKvnDockHost* host = MasterDockHost(MasterForm);
    if (ModalForm() || !IsFloatingForm(*this) || !host)
        return;
    m_undockedRect = ScreenRect(*this);
    Dock(*host->SeekDockSite());
    show();
}

// --- State test -----------------------------------------------------------------------------

void TkvnTreeSeekForm::KvnTestForm() {
    SetFormState(QStringLiteral("ISRESULT"), !Result.isEmpty());
    KvnSeekCommon::TestDocking(*this, btnAnuluj);
}
