#include "ui/dialogs/KvnDialogs.h"

#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnWindowActionList.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnPanel.h"
#include "ui/controls/KvnScrollBox.h"
#include "ui/forms/KvnFitToScreen.h"
#include "ui/forms/KvnModal.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

TdlgDialogs::TdlgDialogs(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Dialog"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    m_actionList = KvnWindowActionList(*this);
    m_acnOK = new TKvnAction(m_actionList, QStringLiteral("OK"));
    m_acnOK->setObjectName(QStringLiteral("acnOK"));
    m_acnOK->OnExecute = [this](QObject*) { OkExecute(); };
    m_acnCancel = new TKvnAction(m_actionList, QStringLiteral("Anuluj"));
    m_acnCancel->setObjectName(QStringLiteral("acnCancel"));
    m_acnCancel->OnExecute = [this](QObject*) { reject(); };

    auto* layout = new QVBoxLayout(this);
    m_sbxData = new TKvnScrollBox(this);
    m_sbxData->setObjectName(QStringLiteral("sbxData"));
    m_sbxData->setWidgetResizable(true);
    auto* content = new QWidget(m_sbxData);
    m_dataLayout = new QVBoxLayout(content);
    m_sbxData->setWidget(content);
    layout->addWidget(m_sbxData, 1);

    m_pnlButtons = new TKvnPanel(this);
    m_pnlButtons->setObjectName(QStringLiteral("pnlButtons"));
    auto* buttons = new QHBoxLayout(m_pnlButtons);
    buttons->addStretch(1);
    m_btnOK = new TKvnBitBtn(QStringLiteral("OK"), m_pnlButtons);
    m_btnOK->setObjectName(QStringLiteral("btnOK"));
    m_btnOK->SetKvnAction(m_acnOK);
    m_btnOK->setDefault(true);
    m_btnCancel = new TKvnBitBtn(QStringLiteral("Anuluj"), m_pnlButtons);
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    m_btnCancel->SetKvnAction(m_acnCancel);
    buttons->addWidget(m_btnOK);
    buttons->addWidget(m_btnCancel);
    layout->addWidget(m_pnlButtons);
}

TdlgDialogs::~TdlgDialogs() = default;

void TdlgDialogs::Install() {
    Installed = true;
}

void TdlgDialogs::OkExecute() {
    accept();
}

void TdlgDialogs::ActionListRunTransaction(QObject* sender, const TKvnNotifyEvent& whenTransaction,
                                           const TKvnNotifyEvent& whenCommit,
                                           const TKvnNotifyEvent& whenRollback) {
    RunTransaction(sender, whenTransaction, whenCommit, whenRollback);
}

bool TdlgDialogs::ExecuteSteps(const TVarRecsArray& args, QObject* paramObject, QWidget* masterForm,
                               std::any kontekst) {
    ParamObject = paramObject;
    MasterForm = masterForm;
    FArgsArray = args;
    UstawKontekst(std::move(kontekst));
    setResult(QDialog::Rejected);
    Install();
    m_actionList->UpdateFormState(true, true);
    FitToScreen(*this);
    return KvnModal::Run(
        *this, [](QWidget& window) { return static_cast<QDialog&>(window).exec() == QDialog::Accepted; });
}

bool IsDialogVisible(const QWidget* dialog) {
    return dialog && dialog->isVisible();
}
