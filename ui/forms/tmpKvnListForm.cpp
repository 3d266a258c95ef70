#include "ui/forms/tmpKvnListForm.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/text/KvnDbFunc.h"
#include "platform/core/KvnError.h"
#include "platform/core/KvnFormat.h"
#include "platform/data/KvnDataSource.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnButtonedEdit.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/controls/KvnPanel.h"
#include "ui/dbcontrols/KvnDBNavigator.h"
#include "ui/dialogs/KvnSqlConditions.h"
#include "ui/dialogs/KvnSqlParams.h"
#include "ui/forms/KvnDockHost.h"
#include "ui/forms/KvnDocking.h"
#include "ui/grid/KvnDBGrid.h"
#include "ui/grid/KvnGridColumnDialog.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

bool HoldsSqlRight() {
    return HasUserRight(QStringLiteral("ADMINISTRACYJNE"), QStringLiteral("SQL"), 0, QStringLiteral("SQL"),
                        false, false);
}

QString AuditTime(const QDateTime& time) {
    QString picture = DisplayDateTimeFormat();
    if (picture.isEmpty())
        picture = QStringLiteral("c");
    return KvnFormat::FormatDateTime(picture, time);
}

} // namespace

TkvnListForm::TkvnListForm(QWidget* parent) : TkvnForm(parent) {
    setWindowTitle(QStringLiteral("Lista"));
    if (TdmDataBase* module = TdmDataBase::Global())
        m_provider = new TKvnDataSetProvider(module->NewQuery(), this);
    m_warunki = new TKvnClientDataSet(this);
    m_warunki->setObjectName(QStringLiteral("Warunki_FR"));
    m_warunki->SetProvider(m_provider);
    m_warunki->KvnCalcMode = kvncmStandard;
    BuildWindow();
    BuildActions();
    BuildCondMenu();
    ActionList()->OnRunTransaction = [this](QObject* sender, const TKvnNotifyEvent& inside,
                                            const TKvnNotifyEvent& whenCommit,
                                            const TKvnNotifyEvent& whenRollback) {
        if (sender == actOtworz)
            RunReadOnlyUnit(sender, inside, whenCommit, whenRollback);
        else
            ActionListRunTransaction(sender, inside, whenCommit, whenRollback);
    };
    connect(this, &TkvnForm::FormClosed, this, [this] { m_firstActivation = true; });
}

TkvnListForm::~TkvnListForm() = default;

void TkvnListForm::BuildWindow() {
    auto* layout = new QVBoxLayout(this);
    TopPanel = new TKvnPanel(this);
    TopPanel->setObjectName(QStringLiteral("TopPanel"));
    layout->addWidget(TopPanel);

    MainPageControl = new QTabWidget(this);
    MainPageControl->setObjectName(QStringLiteral("MainPageControl"));
    NListaGlowna = new QWidget(MainPageControl);
    NListaGlowna->setObjectName(QStringLiteral("NListaGlowna"));
    auto* listLayout = new QVBoxLayout(NListaGlowna);
    listLayout->setContentsMargins(0, 0, 0, 0);
    DataList = new TKvnDBGrid(NListaGlowna);
    DataList->setObjectName(QStringLiteral("DataList"));
    DataList->SetReadOnly(true);
    DataList->setSelectionBehavior(QAbstractItemView::SelectRows);
    DataList->OnTitleClick = [](TKvnDBGrid& grid, TKvnGridColumn* column) {
        RunReported([&] { GridColumnDialog(grid, column); });
    };
    listLayout->addWidget(DataList);
    MainPageControl->addTab(NListaGlowna, QStringLiteral("Lista"));
    MainPageControl->tabBar()->hide();
    layout->addWidget(MainPageControl, 1);

    auto* bottom = new QWidget(this);
    auto* bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    CondPageControl = new QTabWidget(bottom);
    CondPageControl->setObjectName(QStringLiteral("CondPageControl"));
    NGlowna = new QWidget(CondPageControl);
    NGlowna->setObjectName(QStringLiteral("NGlowna"));
    auto* glownaLayout = new QVBoxLayout(NGlowna);
    pnGlowny = new TKvnPanel(NGlowna);
    pnGlowny->setObjectName(QStringLiteral("pnGlowny"));
    auto* panelLayout = new QVBoxLayout(pnGlowny);
    WarunkiDodatkowe = new TKvnButtonedEdit(pnGlowny);
    WarunkiDodatkowe->setObjectName(QStringLiteral("WarunkiDodatkowe"));
    WarunkiDodatkowe->KvnButtonedEditMode = kvnBEdSqlCond;
    WarunkiDodatkowe->Warunki_FR = m_warunki;
    WarunkiDodatkowe->SetReadOnly(true);
    panelLayout->addWidget(WarunkiDodatkowe);
    panelLayout->addStretch(1);
    glownaLayout->addWidget(pnGlowny);
    CondPageControl->addTab(NGlowna, QStringLiteral("Dane podstawowe"));
    CondPageControl->tabBar()->hide();
    bottomLayout->addWidget(CondPageControl, 1);

    auto* buttons = new QWidget(bottom);
    auto* buttonsLayout = new QVBoxLayout(buttons);
    btnZamknij = new TKvnBitBtn(QStringLiteral("Zamknij"), buttons);
    btnZamknij->setObjectName(QStringLiteral("btnZamknij"));
    btnZastosuj = new TKvnBitBtn(QStringLiteral("Zastosuj"), buttons);
    btnZastosuj->setObjectName(QStringLiteral("btnZastosuj"));
    Navigator = new TKvnDBNavigator(buttons);
    Navigator->setObjectName(QStringLiteral("Navigator"));
    for (const TKvnDBNavigator::Button hidden :
         {TKvnDBNavigator::nbInsert, TKvnDBNavigator::nbDelete, TKvnDBNavigator::nbEdit,
          TKvnDBNavigator::nbPost, TKvnDBNavigator::nbCancel})
        Navigator->ButtonAt(hidden)->hide();
    // The list's refresh opens its data again with the condition, as "Zastosuj" does.
    QToolButton* refresh = Navigator->ButtonAt(TKvnDBNavigator::nbRefresh);
    disconnect(refresh, &QToolButton::clicked, Navigator, nullptr);
    connect(refresh, &QToolButton::clicked, this, [this] { RunReported([this] { RunOpenData(true); }); });
    buttonsLayout->addWidget(btnZamknij);
    buttonsLayout->addWidget(btnZastosuj);
    buttonsLayout->addWidget(Navigator);
    buttonsLayout->addStretch(1);
    bottomLayout->addWidget(buttons);
    layout->addWidget(bottom);
}

void TkvnListForm::BuildActions() {
    TKvnActionList* list = ActionList();
    actKoniec = new TKvnAction(list, QStringLiteral("Zamknij"));
    actKoniec->setObjectName(QStringLiteral("actKoniec"));
    actKoniec->OnExecute = [this](QObject*) { close(); };
    btnZamknij->SetKvnAction(actKoniec);

    actOtworz = new TKvnDBAction(list, QStringLiteral("Zastosuj"));
    actOtworz->setObjectName(QStringLiteral("actOtworz"));
    actOtworz->InsideTransaction = [this](QObject*) { OpenData(true); };
    btnZastosuj->SetKvnAction(actOtworz);

    actSqlNew = new TKvnAction(list, QStringLiteral("Nowy warunek SQL"));
    actSqlNew->setObjectName(QStringLiteral("actSqlNew"));
    actSqlNew->OnExecute = [this](QObject*) { SqlNewExecute(); };

    actSqlView = new TKvnAction(list, QStringLiteral("Podgląd / edycja warunku"));
    actSqlView->setObjectName(QStringLiteral("actSqlView"));
    actSqlView->SetActionStates(QStringLiteral("[FORM]\nISSQLCOND\n"));
    actSqlView->OnExecute = [this](QObject*) { SqlViewExecute(); };

    actSqlSave = new TKvnDBAction(list, QStringLiteral("Zapisz warunek"));
    actSqlSave->setObjectName(QStringLiteral("actSqlSave"));
    actSqlSave->SetActionStates(QStringLiteral("[FORM]\nISSQLCOND\nSQLCONDCHANGED\n[USER]\nSQL\n"));
    actSqlSave->BeforeTransaction = [](QObject*) {
        if (!Question(QStringLiteral("Czy zapamiętać zmieniony warunek ?")))
            throw EKvnAbort();
    };
    actSqlSave->InsideTransaction = [this](QObject*) { WarunkiDodatkowe->SaveCondData(); };

    actSqlDelete = new TKvnDBAction(list, QStringLiteral("Usuń warunek z systemu"));
    actSqlDelete->setObjectName(QStringLiteral("actSqlDelete"));
    actSqlDelete->SetActionStates(QStringLiteral("[FORM]\nISSQLCOND\nSQLCONDSAVED\n[USER]\nSQL\n"));
    actSqlDelete->BeforeTransaction = [](QObject*) {
        if (!Question(QStringLiteral("Czy usunąć opis warunku ?")))
            throw EKvnAbort();
    };
    actSqlDelete->InsideTransaction = [this](QObject*) { WarunkiDodatkowe->DeleteCondData(); };

    actSqlClear = new TKvnAction(list, QStringLiteral("Wyczyść pole warunku"));
    actSqlClear->setObjectName(QStringLiteral("actSqlClear"));
    actSqlClear->SetActionStates(QStringLiteral("[FORM]\nISSQLCOND\n"));
    actSqlClear->OnExecute = [this](QObject*) { WarunkiDodatkowe->ClearCondData(); };
    connect(WarunkiDodatkowe->RightButton(), &QAction::triggered, actSqlClear, &QAction::trigger);

    actSqlUserDescription = new TKvnAction(list, QStringLiteral("Kto utworzył / zmieniał warunek Sql"));
    actSqlUserDescription->setObjectName(QStringLiteral("actSqlUserDescription"));
    actSqlUserDescription->SetActionStates(QStringLiteral("[FORM]\nISSQLCOND\nSQLCONDSAVED\n"));
    actSqlUserDescription->AlterEnabled = false;
    actSqlUserDescription->AlterVisible = true;
    actSqlUserDescription->OnExecute = [this](QObject*) { SqlUserDescriptionExecute(); };

    actDokowanie = new TKvnAction(list, QStringLiteral("Dokuj na formie programu"));
    actDokowanie->setObjectName(QStringLiteral("actDokowanie"));
    actDokowanie->SetActionStates(QStringLiteral("[FORM]\nFLOATING\nMASTERFORMISPROGRAM\n"));
    actDokowanie->AlterEnabled = false;
    actDokowanie->AlterVisible = true;
    actDokowanie->OnExecute = [this](QObject*) { DokowanieExecute(); };
    addAction(actDokowanie);
}

void TkvnListForm::BuildCondMenu() {
    CondMenu = new QMenu(this);
    CondMenu->setObjectName(QStringLiteral("CondMenu"));
    CondMenu->addAction(actSqlNew);
    CondMenu->addAction(actSqlView);
    CondMenu->addAction(actSqlSave);
    CondMenu->addAction(actSqlDelete);
    CondMenu->addAction(actSqlClear);
    CondMenu->addSeparator();
    CondMenu->addAction(actSqlUserDescription);
    WarunkiDodatkowe->SetDictMenu(CondMenu);
}

void TkvnListForm::SetDataSource(KvnDataSource* source) {
    DataList->SetDataSource(source);
    Navigator->SetDataSource(source);
}

// --- Opening -------------------------------------------------------------------------------------

void TkvnListForm::Install() {
    if (WarunkiDodatkowe->CondType.isEmpty())
        WarunkiDodatkowe->CondType = QStringLiteral("LISTA");
    if (WarunkiDodatkowe->CondSubType.isEmpty())
        WarunkiDodatkowe->CondSubType = QString::fromLatin1(metaObject()->className()).left(15).toUpper();
    WarunkiDodatkowe->LoadCondData();
    TkvnForm::Install();
}

void TkvnListForm::SetUserRights(const QString& AZakladka, const QString& APrawo, const QString& ARodzaj,
                                 const QString& ATypDotyczy, int ADotyczy, const QString& APrefix,
                                 const QString& ADomyslne) {
    TkvnForm::SetUserRights(AZakladka, APrawo, ARodzaj, ATypDotyczy, ADotyczy, APrefix, ADomyslne);
    SetUserState(QStringLiteral("SEEK"), true);
    SetUserState(QStringLiteral("SQL"), HoldsSqlRight());
}

bool TkvnListForm::HasCondition() const {
    return WarunkiDodatkowe->isVisibleTo(const_cast<TkvnListForm*>(this)) && WarunkiDodatkowe->IsCond();
}

void TkvnListForm::OpenData(bool /*ARefresh*/) {
    auto* dataSet = qobject_cast<TKvnClientDataSet*>(DataList->DataSet());
    if (dataSet && dataSet->Active()) {
        DataList->UnSort();
        DataList->CloseFilter();
    }
    if (!HasCondition()) {
        WarunkiDodatkowe->SetSqlParams(QString());
        return;
    }
    // A saved condition is SQL as much as a typed one: it runs only for a user who may run his own.
    if (!HoldsSqlRight())
        throw EKvnError(QStringLiteral("Brak uprawnień do wprowadzania warunków SQL."));
    QStringList values;
    if (!AskSqlParams(ConditionSql(), values))
        throw EKvnAbort();
    WarunkiDodatkowe->SetSqlParams(values.isEmpty() ? QString() : DatesToSQLText(values));
}

void TkvnListForm::RunOpenData(bool ARefresh) {
    TdmDataBase* module = TdmDataBase::Global();
    if (!module || !module->Connected()) {
        OpenData(ARefresh);
        return;
    }
    module->RunReadOnly([&] { OpenData(ARefresh); });
}

void TkvnListForm::RunReadOnlyUnit(QObject* sender, const TKvnNotifyEvent& inside,
                                   const TKvnNotifyEvent& whenCommit, const TKvnNotifyEvent& whenRollback) {
    TdmDataBase* module = TdmDataBase::Global();
    try {
        const auto work = [&] {
            if (inside)
                inside(sender);
        };
        if (module && module->Connected())
            module->RunReadOnly(work);
        else
            work();
    } catch (...) {
        if (whenRollback)
            whenRollback(sender);
        throw;
    }
    if (whenCommit)
        whenCommit(sender);
}

QString TkvnListForm::ConditionSql() const {
    if (!HasCondition())
        return {};
    return TKvnButtonedEdit::ConditionSql(WarunkiDodatkowe->ConditionDesc()->warunek);
}

QVariantList TkvnListForm::ConditionParams() const {
    QVariantList params;
    if (!HasCondition() || WarunkiDodatkowe->SqlParams().isEmpty())
        return params;
    for (const QString& value : WarunkiDodatkowe->SqlParams().split(u'\n'))
        params << value;
    return params;
}

void TkvnListForm::showEvent(QShowEvent* event) {
    TkvnForm::showEvent(event);
    if (!m_firstActivation || event->spontaneous())
        return;
    m_firstActivation = false;
    if (isWindow())
        RunReported([this] { RunOpenData(ReadOnActivate); });
    KvnDataSet* dataSet = DataList->DataSet();
    if (MaWiersz(dataSet))
        DataList->setFocus();
}

// --- Conditions ----------------------------------------------------------------------------------

void TkvnListForm::SqlNewExecute() {
    QString nazwa, opis, warunek;
    if (!EditSqlConditions(QStringLiteral("N"), WarunkiDodatkowe->SqlDescription.join(u'\n'), nazwa, opis,
                           warunek))
        return;
    WarunkiDodatkowe->NewCondData(nazwa, warunek, opis);
}

void TkvnListForm::SqlViewExecute() {
    const TBEConditionDesc* condition = WarunkiDodatkowe->ConditionDesc();
    if (!condition)
        return;
    QString nazwa = condition->nazwa, opis = condition->opis, warunek = condition->warunek;
    if (!EditSqlConditions(QStringLiteral("E"), WarunkiDodatkowe->SqlDescription.join(u'\n'), nazwa, opis,
                           warunek))
        return;
    WarunkiDodatkowe->UpdateCondData(nazwa, warunek, opis);
}

void TkvnListForm::SqlUserDescriptionExecute() {
    const TBEConditionDesc* condition = WarunkiDodatkowe->ConditionDesc();
    if (!condition)
        return;
    QString text = QStringLiteral("Utworzono ") + AuditTime(condition->utworzono) +
                   QStringLiteral(" przez ") + condition->utworzyl;
    if (condition->zmieniano.isValid())
        text += u'\n' + QStringLiteral("Zmieniano ") + AuditTime(condition->zmieniano) +
                QStringLiteral(" przez ") + condition->zmienial;
    ShowMsg(text);
}

// --- Docking and states --------------------------------------------------------------------------

bool TkvnListForm::MasterFormIsProgram() const {
    return MasterDockHost(MasterForm) != nullptr;
}

void TkvnListForm::DokowanieExecute() {
    IKvnDockHost* host = MasterDockHost(MasterForm);
    if (!isWindow() || !host)
        return;
    Dock(*host->PageDockSite());
    MasterForm->SetLastDocedForm(this);
    show();
}

void TkvnListForm::KvnTestForm() {
    SetFormState(QStringLiteral("FLOATING"), isWindow());
    SetFormState(QStringLiteral("MASTERFORMISPROGRAM"), MasterFormIsProgram());
    const KvnDataSet* dataSet = DataList->DataSet();
    SetFormState(QStringLiteral("IS_DATA"), MaWiersz(dataSet));
    SetFormState(QStringLiteral("ISSQLCOND"), WarunkiDodatkowe->IsCond());
    SetFormState(QStringLiteral("SQLCONDCHANGED"), WarunkiDodatkowe->CondToSave());
    SetFormState(QStringLiteral("SQLCONDSAVED"), WarunkiDodatkowe->CondSaved());
    WarunkiDodatkowe->RightButton()->setVisible(WarunkiDodatkowe->IsCond());
}
