#include "ui/forms/tmpKvnSeekForm.h"

#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnWaitCursor.h"
#include "framework/text/KvnDbFunc.h"
#include "platform/data/KvnDataSource.h"
#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnCheckListBox.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/controls/KvnEdit.h"
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/dbcontrols/KvnDBNavigator.h"
#include "ui/dbcontrols/KvnRecordLink.h"
#include "ui/forms/KvnDockPanel.h"
#include "ui/forms/KvnDocking.h"
#include "ui/forms/KvnSeekCommon.h"
#include "ui/grid/KvnDBGrid.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>

namespace {

// The dataset property through which a caller of OnSetResult reaches the grid of the pick.
const char* const kGridProperty = "Tag";

bool HasCurrentRow(const KvnDataSet* dataSet) {
    return MaWiersz(dataSet);
}

bool IsEnter(int key, Qt::KeyboardModifiers shift) {
    return (key == Qt::Key_Return || key == Qt::Key_Enter) && !(shift & Qt::ShiftModifier);
}

QString SeekValue(QWidget* control) {
    if (auto* combo = qobject_cast<TKvnComboBox*>(control))
        return combo->Value();
    if (auto* combo = qobject_cast<TKvnDBComboBox*>(control))
        return combo->Value();
    if (auto* list = qobject_cast<TKvnCheckListBox*>(control))
        return list->Value();
    return {};
}

// The hourglass and the closing mark of a pick, put back however the pick ends.
class PickScope {
public:
    explicit PickScope(bool& closing) : m_closing(closing) { m_closing = true; }
    ~PickScope() { m_closing = false; }
    PickScope(const PickScope&) = delete;
    PickScope& operator=(const PickScope&) = delete;

private:
    const KvnWaitCursor m_wait;
    bool& m_closing;
};

} // namespace

TkvnSeekForm::TkvnSeekForm(QWidget* parent) : TkvnForm(parent), m_link(std::make_unique<TKvnRecordLink>()) {
    setWindowTitle(QStringLiteral("Szukanie"));
    FSetPopUpParent = true;
    QPalette look = palette();
    look.setColor(QPalette::Window, QColor(0xA6, 0xCA, 0xF0));
    setPalette(look);
    setAutoFillBackground(true);
    DataSource = new KvnDataSource(this);
    BuildWindow();
    BuildActions();
    m_link->SetDataSource(DataSource);
    m_link->OnRowChange = [this] { RowChanged(); };
    connect(this, &TkvnForm::FormClosed, this, [this] { Closed(); });
}

TkvnSeekForm::~TkvnSeekForm() {
    // The search boxes outlive this part of the window: hidden as the window goes, a box that
    // loses the focus would call back into a window already half destroyed.
    for (TKvnEdit* edit : TopPanel->findChildren<TKvnEdit*>()) {
        edit->OnKeyDown = nullptr;
        edit->OnExit = nullptr;
    }
    m_link->SetDataSource(nullptr);
}

void TkvnSeekForm::BuildWindow() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    TopPanel = new QWidget(this);
    // Taking the focus here makes a seek edit let go of its text before a refresh.
    TopPanel->setFocusPolicy(Qt::ClickFocus);
    TopPanel->setToolTip(QStringLiteral("Wpisz potrzebne wartości do pola szukania i wciśnij ENTER. "
                                        "Znak % zastępuje dowolny ciąg znaków."));
    auto* top = new QHBoxLayout(TopPanel);
    top->setContentsMargins(0, 0, 0, 0);
    top->addStretch(1);
    Navigator = new TKvnDBNavigator(TopPanel);
    Navigator->SetDataSource(DataSource);
    for (const auto button : {TKvnDBNavigator::nbInsert, TKvnDBNavigator::nbDelete, TKvnDBNavigator::nbEdit,
                              TKvnDBNavigator::nbPost, TKvnDBNavigator::nbCancel})
        Navigator->ButtonAt(button)->hide();
    // The refresh reopens the data through the window, never the dataset's own refresh.
    QToolButton* refresh = Navigator->ButtonAt(TKvnDBNavigator::nbRefresh);
    QObject::disconnect(refresh, &QToolButton::clicked, Navigator, nullptr);
    connect(refresh, &QToolButton::clicked, this, [this] { RunReported([this] { NavigatorRefresh(); }); });
    top->addWidget(Navigator);
    KvnSeekCommon::AddButtons(TopPanel, top, btnPobierz, btnAnuluj);
    layout->addWidget(TopPanel);

    DataList = new TKvnDBGrid(this);
    DataList->SetDataSource(DataSource);
    DataList->SetReadOnly(true);
    DataList->setSelectionBehavior(QAbstractItemView::SelectRows);
    DataList->OnKeyDown = [this](QWidget*, int& key, Qt::KeyboardModifiers shift) {
        if (!IsEnter(key, shift) || btnPobierz->isHidden())
            return;
        key = 0;
        btnPobierz->click();
    };
    connect(DataList, &QAbstractItemView::doubleClicked, this, [this] {
        if (!m_closing && !btnPobierz->isHidden())
            btnPobierz->click();
    });
    layout->addWidget(DataList, 1);

    PopupMenu = KvnSeekCommon::AddPopupMenu(*this);
}

void TkvnSeekForm::BuildActions() {
    TKvnActionList* list = ActionList();

    actPobierz = new TKvnAction(list, QStringLiteral("Pobierz"));
    actPobierz->SetActionStates(QStringLiteral("[FORM]\nIS_DATA\n!EDIT\n!DOCKED\n"));
    actPobierz->BeforeExecute = [this](QObject*) {
        if (btnPobierz->isVisible())
            btnPobierz->setFocus();
    };
    actPobierz->OnExecute = [this](QObject*) { actPobierzExecute(); };
    btnPobierz->SetKvnAction(actPobierz);

    actAnuluj =
        KvnSeekCommon::AddCancel(list, QStringLiteral("Anuluj"), btnAnuluj, [this] { actAnulujExecute(); });
    actDokowanie = KvnSeekCommon::AddDocking(list, PopupMenu, [this] { actDokowanieExecute(); });

    actSzukanie = new TKvnCustomAction(list);
    actSzukanie->SetActionStates(QStringLiteral("[FORM]\n!EDIT\n"));
}

KvnDataSet* TkvnSeekForm::DataSet() const {
    return DataSource->DataSet();
}

TKvnDBGrid* TkvnSeekForm::GridOf(const KvnDataSet* dataSet) {
    if (!dataSet)
        return nullptr;
    return qobject_cast<TKvnDBGrid*>(dataSet->property(kGridProperty).value<QObject*>());
}

void TkvnSeekForm::Install() {
    if (!Installed())
        SetUserState(QStringLiteral("SEEK"), true);
    TkvnForm::Install();
}

// --- Seeking --------------------------------------------------------------------------------

void TkvnSeekForm::Seek(bool ARefresh) {
    DataList->clearSelection();
    OpenData(ARefresh);
}

void TkvnSeekForm::FormActivate() {
    SeekText.clear();
    SeekObject = nullptr;
    if (IsFloatingForm(*this))
        Seek(RefreshOnActivate);
    if (!m_firstActivation)
        return;
    m_firstActivation = false;
    if (HasCurrentRow(DataSet()))
        DataList->setFocus();
}

void TkvnSeekForm::changeEvent(QEvent* event) {
    TkvnForm::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && IsFloatingForm(*this))
        RunReported([this] { FormActivate(); });
}

void TkvnSeekForm::OnKeyDown(QWidget* sender, int& key, Qt::KeyboardModifiers shift) {
    if (!IsEnter(key, shift))
        return;
    key = 0;
    RunReported([this, sender] {
        auto* edit = qobject_cast<QLineEdit*>(sender);
        SeekText = edit ? edit->text() : QString();
        SeekObject = sender;
        if (auto* kvnEdit = qobject_cast<TKvnEdit*>(sender))
            kvnEdit->SendToDataOpenObject();
        if (!SeekText.isEmpty()) {
            Seek(false);
            if (!HasCurrentRow(DataSet()))
                ShowMsg(QStringLiteral("Brak danych dla : ") + SeekText);
        }
        if (HasCurrentRow(DataSet()))
            DataList->setFocus();
    });
}

void TkvnSeekForm::OnChange(QWidget* sender) {
    if (!Installed() || InDataChange)
        return;
    RunReported([this, sender] {
        SeekText = SeekValue(sender);
        SeekObject = sender;
        Seek(false);
    });
}

void TkvnSeekForm::DodajDoPanelu(const QString& caption, QWidget* control) {
    auto* panel = static_cast<QHBoxLayout*>(TopPanel->layout());
    if (!caption.isEmpty())
        panel->insertWidget(m_pozycjaPanelu++, new QLabel(caption, TopPanel));
    panel->insertWidget(m_pozycjaPanelu++, control);
}

TKvnEdit* TkvnSeekForm::NowaEdycja(const QString& caption) {
    auto* edit = new TKvnEdit(TopPanel);
    edit->OnKeyDown = [this](QWidget* sender, int& key, Qt::KeyboardModifiers shift) {
        OnKeyDown(sender, key, shift);
    };
    edit->OnExit = [this](QWidget* sender) { OnExit(sender); };
    DodajDoPanelu(caption, edit);
    return edit;
}

void TkvnSeekForm::OnExit(QWidget* sender) {
    if (auto* edit = qobject_cast<QLineEdit*>(sender))
        edit->clear();
}

void TkvnSeekForm::NavigatorRefresh() {
    TopPanel->setFocus();
    if (CloseBeforeRefresh)
        if (KvnDataSet* dataSet = DataSet())
            dataSet->Close();
    Seek(true);
}

// --- Picking --------------------------------------------------------------------------------

void TkvnSeekForm::DoSetResult() {
    SeekResultKey = 0;
    KvnDataSet* dataSet = DataSet();
    SeekResultDataSet = dataSet;
    if (HasCurrentRow(dataSet))
        if (const KvnField* key = dataSet->FindField(ResultKeyFieldName);
            key && KvnSeekCommon::IsIntegerField(*key))
            SeekResultKey = int(key->AsLargeInt());
    SetResult();
}

void TkvnSeekForm::HandOver() {
    if (!OnSetResult()) {
        DoSetResult();
        return;
    }
    KvnDataSet* dataSet = DataSet();
    if (dataSet && !GridOf(dataSet))
        dataSet->setProperty(kGridProperty, QVariant::fromValue<QObject*>(DataList));
    OnSetResult()(this, dataSet);
}

void TkvnSeekForm::HandOverQuietly() {
    try {
        HandOver();
    } catch (...) {
        if (RaiseBledyPobierz)
            throw;
    }
}

void TkvnSeekForm::RowChanged() {
    if (!Installed() || IsFloatingForm(*this))
        return;
    // A docked window follows the person's moves in the grid: its errors must not stop them.
    try {
        HandOver();
    } catch (...) {
    }
}

void TkvnSeekForm::actPobierzExecute() {
    if (m_closing)
        return;
    const PickScope pick(m_closing);
    HandOverQuietly();
    QCoreApplication::processEvents();
    if (ModalForm()) {
        SetModalResult(mrOK);
        return;
    }
    close();
    try {
        if (OnNotModalOK())
            OnNotModalOK()(this);
    } catch (...) {
        // The pick is done; the caller's follow-up has no window left to report to.
    }
}

void TkvnSeekForm::actAnulujExecute() {
    KvnSeekCommon::Cancel(*this, !IsFloatingForm(*this) && MasterDockPanel(MasterForm), m_undockedRect);
}

void TkvnSeekForm::actDokowanieExecute() {
    TKvnDockPanel* panel = MasterDockPanel(MasterForm);
    if (ModalForm() || !IsFloatingForm(*this) || !panel || !panel->Accepts(*this))
        return;
    HandOverQuietly();
    m_undockedRect = ScreenRect(*this);
    Dock(*panel);
    show();
}

// --- State test and closing -----------------------------------------------------------------

void TkvnSeekForm::KvnTestForm() {
    KvnSeekCommon::TestDocking(*this, btnAnuluj);
    SetFormState(QStringLiteral("IS_DATA"), HasCurrentRow(DataSet()));
}

void TkvnSeekForm::Closed() {
    m_firstActivation = true;
    try {
        if (DataList->FilterServicedColumn())
            DataList->CloseFilter();
    } catch (...) {
        // A filter that cannot be closed is dropped with the data at the next opening.
    }
}
