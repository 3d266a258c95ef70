#include "ui/forms/tmpKvnEditForm.h"

#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/forms/KvnDockHost.h"
#include "ui/forms/KvnDockPanel.h"
#include "ui/forms/KvnDocking.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The strip on top of the window: its design height of 32, or more when its rows need it. An
// explicit minimum height would take the place of what the content needs.
class TTopStrip : public QFrame {
public:
    using QFrame::QFrame;
    QSize sizeHint() const override { return QFrame::sizeHint().expandedTo(QSize(0, kHeight)); }
    QSize minimumSizeHint() const override { return QFrame::minimumSizeHint().expandedTo(QSize(0, kHeight)); }

private:
    static constexpr int kHeight = 32;
};

const QString kEdit = QStringLiteral("EDIT");

QVBoxLayout* ColumnLayout(QWidget* panel, int margin = 0) {
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(2);
    return layout;
}

} // namespace

TkvnEditForm::TkvnEditForm(QWidget* parent) : TkvnForm(parent) {
    BuildWindow();
    BuildActions();
    FMenuPanelWidth = ButtonPanel->minimumWidth();
    // A closed window docked in the main window's pages leaves no empty page behind.
    connect(this, &TkvnForm::FormClosed, this, [this] { ShowPage(false); });
}

TkvnEditForm::~TkvnEditForm() = default;

void TkvnEditForm::BuildWindow() {
    auto* layout = ColumnLayout(this);
    MainMenu = new QMenuBar(this);
    layout->setMenuBar(MainMenu);

    Splitter = new QSplitter(Qt::Vertical, this);
    DockPanel = new TKvnDockPanel(Splitter);
    DockPanel->OnAccept = [this](QWidget& form) { return SeekForm && &form == SeekForm.data(); };
    FormPanel = new QWidget(Splitter);
    Splitter->addWidget(DockPanel);
    Splitter->addWidget(FormPanel);
    Splitter->setStretchFactor(1, 1);
    layout->addWidget(Splitter, 1);

    auto* formLayout = ColumnLayout(FormPanel);
    auto* topPanel = new TTopStrip(FormPanel);
    topPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The strip keeps its design height but grows to the rows its filters need (and to a header's
    // wrapped lines): held at a fixed height it squashed the boxes of a second row to nothing and
    // drew a patient header's two lines over each other. The window's main panel takes the rest.
    topPanel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    TopPanel = topPanel;
    formLayout->addWidget(TopPanel);
    MainPanel = new QWidget(FormPanel);
    formLayout->addWidget(MainPanel, 1);

    auto* mainLayout = new QHBoxLayout(MainPanel);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    ButtonPanel = new QWidget(MainPanel);
    FitColumnWidth(*ButtonPanel, FMenuPanelWidth);
    mainLayout->addStretch(1);
    mainLayout->addWidget(ButtonPanel);

    auto* buttonLayout = ColumnLayout(ButtonPanel, 2);
    auto* infoStrip = new QWidget(ButtonPanel);
    auto* infoLayout = new QHBoxLayout(infoStrip);
    infoLayout->setContentsMargins(0, 0, 0, 0);
    sbMenuPanelVisibility = new QToolButton(infoStrip);
    sbMenuPanelVisibility->setText(QStringLiteral("-"));
    connect(sbMenuPanelVisibility, &QToolButton::clicked, this, [this] { sbMenuPanelVisibilityClick(); });
    infoLayout->addWidget(sbMenuPanelVisibility);
    LEdycja = new QLabel(QStringLiteral("EDYCJA"), infoStrip);
    LEdycja->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    LEdycja->hide();
    infoLayout->addWidget(LEdycja);
    infoLayout->addStretch(1);
    buttonLayout->addWidget(infoStrip);

    TopMenuPanel = new QWidget(ButtonPanel);
    auto* topMenuLayout = ColumnLayout(TopMenuPanel);
    TopCategoryPanelGroup = new QWidget(TopMenuPanel);
    ColumnLayout(TopCategoryPanelGroup);
    topMenuLayout->addWidget(TopCategoryPanelGroup);
    buttonLayout->addWidget(TopMenuPanel);
    buttonLayout->addStretch(1);

    BottomMenuPanel = new QWidget(ButtonPanel);
    auto* bottomLayout = ColumnLayout(BottomMenuPanel);
    btnZamknij = new TKvnBitBtn(QStringLiteral("Zamknij"), BottomMenuPanel);
    bottomLayout->addWidget(btnZamknij);
    buttonLayout->addWidget(BottomMenuPanel);

    StatusBar = new QStatusBar(this);
    StatusBar->setSizeGripEnabled(false);
    layout->addWidget(StatusBar);

    frmPopupMenu = new QMenu(this);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& point) { frmPopupMenu->popup(mapToGlobal(point)); });
}

void TkvnEditForm::BuildActions() {
    TKvnActionList* list = ActionList();

    actKoniec = new TKvnAction(list, QStringLiteral("Zamknij"));
    actKoniec->OnExecute = [this](QObject*) { actKoniecExecute(); };
    btnZamknij->SetKvnAction(actKoniec);

    actDokowanie = new TKvnAction(list, QStringLiteral("Dokuj na formie programu"));
    actDokowanie->SetActionStates(
        QStringLiteral("[FORM]\nFLOATING\nMASTERFORMISPROGRAM\n!BLOKADADOKOWANIA\n"));
    actDokowanie->AlterEnabled = false;
    actDokowanie->AlterVisible = true;
    actDokowanie->OnExecute = [this](QObject*) { actDokowanieExecute(); };

    actOdlaczenie = new TKvnAction(list, QStringLiteral("Odłącz od formy programu"));
    actOdlaczenie->SetActionStates(
        QStringLiteral("[FORM]\n!FLOATING\nMASTERFORMISPROGRAM\n!BLOKADADOKOWANIA\n"));
    actOdlaczenie->AlterEnabled = false;
    actOdlaczenie->AlterVisible = true;
    actOdlaczenie->OnExecute = [this](QObject*) { actOdlaczenieExecute(); };

    frmPopupMenu->addAction(actDokowanie);
    frmPopupMenu->addAction(actOdlaczenie);
}

void TkvnEditForm::Install() {
    const QString caption = ModalForm() ? QStringLiteral("OK") : QStringLiteral("Zamknij");
    actKoniec->setText(caption);
    btnZamknij->setText(caption);
    SetFormState(QStringLiteral("BLOKADADOKOWANIA"), BlokadaDokowania);
    TkvnForm::Install();
    ShowPage(true);
}

void TkvnEditForm::SetBlokadaZamykania(bool value) {
    m_blokadaZamykania = value;
    actKoniec->setVisible(!value);
    BottomMenuPanel->setVisible(!value && FMenuPanelVisibility);
}

void TkvnEditForm::sbMenuPanelVisibilityClick() {
    FMenuPanelVisibility = !FMenuPanelVisibility;
    if (FMenuPanelVisibility) {
        FitColumnWidth(*ButtonPanel, FMenuPanelWidth);
        sbMenuPanelVisibility->setText(QStringLiteral("-"));
    } else {
        const int offset = sbMenuPanelVisibility->mapTo(ButtonPanel, QPoint(0, 0)).x();
        ButtonPanel->setFixedWidth(3 * offset + sbMenuPanelVisibility->sizeHint().width());
        sbMenuPanelVisibility->setText(QStringLiteral("+"));
    }
    TopMenuPanel->setVisible(FMenuPanelVisibility);
    BottomMenuPanel->setVisible(FMenuPanelVisibility && !m_blokadaZamykania);
}

void TkvnEditForm::showEvent(QShowEvent* event) {
    TkvnForm::showEvent(event);
    ShowPage(true);
}

void TkvnEditForm::ShowPage(bool visible) {
    QTabWidget* pages = PageControlOf(*this);
    const int index = pages ? pages->indexOf(this) : -1;
    if (index < 0 || pages->isTabVisible(index) == visible)
        return;
    pages->setTabVisible(index, visible);
    if (visible)
        pages->setCurrentIndex(index);
}

// --- Commands -------------------------------------------------------------------------------

void TkvnEditForm::actKoniecExecute() {
    if (btnZamknij->isVisible() && btnZamknij->isEnabled())
        btnZamknij->setFocus();
    if (ModalForm())
        SetModalResult(mrOK);
    else
        close();
}

void TkvnEditForm::actDokowanieExecute() {
    IKvnDockHost* host = MasterDockHost(MasterForm);
    if (!IsFloatingForm(*this) || !host)
        return;
    Dock(*host->PageDockSite());
    MasterForm->SetLastDocedForm(this);
    show();
}

void TkvnEditForm::actOdlaczenieExecute() {
    if (IsFloatingForm(*this) || !MasterDockHost(MasterForm))
        return;
    FloatForm(*this, ScreenRect(*this).translated(8, 8));
}

// --- State test -----------------------------------------------------------------------------

void TkvnEditForm::KvnTestForm() {
    if (!Installed())
        return;
    TestDockedForm();
    TestMaster();
    SetFormState(QStringLiteral("SEEKFORMVISIBLE"), SeekForm && SeekForm->isVisible());
    LEdycja->setVisible(GetFormState(kEdit));
}

void TkvnEditForm::TestDockedForm() {
    const QWidget* docked = DockPanel->DockedForm();
    const bool visible = docked && !docked->isHidden();
    SetFormState(QStringLiteral("ISDOCKEDFORM"), docked != nullptr);
    SetFormState(QStringLiteral("DOCKEDFORMVISIBLE"), visible);
    // Docking and undocking size the panel themselves; a docked window hidden or shown again
    // is seen only here.
    if (docked && FIsDockedForm) {
        if (FDockedFormVisible && !visible)
            DockPanel->Shrink();
        else if (!FDockedFormVisible && visible)
            DockPanel->Expand();
    }
    FIsDockedForm = docked != nullptr;
    FDockedFormVisible = visible;
}

void TkvnEditForm::TestMaster() {
    if (!MasterForm) {
        SetFormState(QStringLiteral("FLOATING"), true);
        SetFormState(QStringLiteral("MASTERFORMISPROGRAM"), false);
        return;
    }
    SetFormState(QStringLiteral("FLOATING"), IsFloatingForm(*this));
    SetFormState(QStringLiteral("MASTERFORMISPROGRAM"), MasterDockHost(MasterForm) != nullptr);
}
