#include "ui/forms/tmpKvnForm.h"

#include "framework/program/KvnProgram.h"
#include "framework/session/KvnBackOff.h"
#include "platform/core/KvnError.h"
#include "ui/actions/KvnWindowActionList.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/forms/KvnFloatingFit.h"
#include "ui/forms/KvnModal.h"
#include "ui/shell/KvnExceptionHandler.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QLayout>
#include <QPointer>
#include <QScopeGuard>
#include <QTabWidget>
#include <QWindow>
#include <algorithm>
#include <vector>

namespace {

// How long saving a person's screen settings waits for another workstation writing the same row.
constexpr int kScreenRowWaitMs = 5000;

// Every live form, for the close cascade of a master window.
std::vector<TkvnForm*>& LiveForms() {
    static std::vector<TkvnForm*> forms;
    return forms;
}

void LetMessagesRun() {
    QCoreApplication::processEvents();
}

QStringList Ladder(const QString& kind) {
    if (kind == u"F" || kind == u"R")
        return {QStringLiteral("SEEK"), QStringLiteral("EDIT"), QStringLiteral("NEW")};
    if (kind == u"U")
        return {QStringLiteral("SEEK"), QStringLiteral("EDIT")};
    return {};
}

} // namespace

TkvnForm::TkvnForm(QWidget* parent) : QWidget(parent, parent ? Qt::Widget : Qt::Window) {
    m_actionList = KvnWindowActionList(*this);
    resize(751, 469);
    new TKvnFloatingFit(*this);
    LiveForms().push_back(this);
}

TkvnForm::~TkvnForm() {
    std::erase(LiveForms(), this);
}

void TkvnForm::AdoptByApplication(TkvnForm& form) {
    if (QCoreApplication* app = QCoreApplication::instance())
        QObject::connect(app, &QCoreApplication::aboutToQuit, &form, &QObject::deleteLater);
}

void TkvnForm::SetCloseButtonEnabled(bool enabled) {
    if (enabled == m_closeButtonEnabled)
        return;
    m_closeButtonEnabled = enabled;
    if (!isWindow())
        return;
    const bool wasVisible = isVisible();
    setWindowFlag(Qt::CustomizeWindowHint, true);
    setWindowFlag(Qt::WindowCloseButtonHint, enabled);
    if (wasVisible)
        show();
}

void TkvnForm::SetModalResult(TKvnModalResult result) {
    m_modalResult = result;
    if (result != mrNone)
        close();
}

void TkvnForm::Install() {
    m_installed = true;
    // By now the window holds every control its constructors built.
    BindLabelBuddies(*this);
}

void TkvnForm::ClearSystemState() {
    m_actionList->KvnState.DelSection(TKvnActionList::SystemSection());
}

void TkvnForm::ClearFormState() {
    m_actionList->KvnState.DelSection(TKvnActionList::FormSection());
}

void TkvnForm::ClearUserState() {
    m_actionList->KvnState.DelSection(TKvnActionList::UserSection());
}

void TkvnForm::ActionListRunTransaction(QObject* sender, const TKvnNotifyEvent& whenTransaction,
                                        const TKvnNotifyEvent& whenCommit,
                                        const TKvnNotifyEvent& whenRollback) {
    RunTransaction(sender, whenTransaction, whenCommit, whenRollback);
}

// --- Rights ---------------------------------------------------------------------------------

QString TkvnForm::ReadRightValue(const QString& zakladka, const QString& prawo, bool scoped,
                                 int dotyczy) const {
    TdmDataBase* module = TdmDataBase::Global();
    const TKvnProgram* program = TKvnProgram::Current();
    if (!module || !program)
        return {};
    auto query = module->NewQuery();
    const auto value = module->QuickExecSQL(
        *query,
        {QStringLiteral("SELECT wartosc FROM Prawa_uzytkownikow"), QStringLiteral("WHERE"),
         QStringLiteral("  osoba = :osoba AND kto = 'O' AND"),
         QStringLiteral("  zakladka = :zakladka AND prawo = :prawo AND"),
         QStringLiteral(" dotyczy = :dotyczy")},
        {program->UserKey, zakladka, prawo, scoped ? dotyczy : 0}, QStringLiteral("wartosc"));
    return value ? value->AsString().trimmed() : QString();
}

void TkvnForm::SetUserRights(const QString& AZakladka, const QString& APrawo, const QString& ARodzaj,
                             const QString& ATypDotyczy, int ADotyczy, const QString& APrefix,
                             const QString& ADomyslne) {
    const TKvnParamList& params = m_actionList->Params;
    const QString section = QStringLiteral("USERRIGHTS");
    QString zakladka = AZakladka, prawo = APrawo, rodzaj = ARodzaj, domyslne = ADomyslne,
            typDotyczy = ATypDotyczy;
    int dotyczy = ADotyczy;
    if (zakladka.isEmpty()) {
        zakladka = params.ReadAsString(section, QStringLiteral("ZAKLADKA"));
        prawo = params.ReadAsString(section, QStringLiteral("PRAWO"));
        rodzaj = params.ReadAsString(section, QStringLiteral("RODZAJ"));
        domyslne = params.ReadAsString(section, QStringLiteral("DOMYSLNIE"));
        typDotyczy = params.ReadAsString(section, QStringLiteral("TYPDOTYCZY"));
        dotyczy = m_zakladOrg;
    }
    const bool wspolnoty = params.ReadAsBoolean(section, QStringLiteral("WSPOLNOTY"), false);
    const TKvnProgram* program = TKvnProgram::Current();
    const int userKey = program ? program->UserKey : 0;

    if (zakladka.isEmpty() || prawo.isEmpty() || rodzaj.isEmpty() || userKey <= 0) {
        SetUserState(QStringLiteral("SEEK"), true);
        return;
    }

    QString value;
    if (program->UserId.compare(QStringLiteral("SYSDBA"), Qt::CaseInsensitive) == 0 ||
        (wspolnoty && program->PodmiotFinansowy() > 0)) {
        if (rodzaj == u"F" || rodzaj == u"R")
            value = QStringLiteral("NEW");
        else if (rodzaj == u"U")
            value = QStringLiteral("EDIT");
    } else {
        value = ReadRightValue(zakladka, prawo, !typDotyczy.isEmpty(), dotyczy);
        if (value.isEmpty())
            value = domyslne.trimmed();
    }

    const QStringList ladder = Ladder(rodzaj);
    for (const QString& step : ladder)
        SetUserState(APrefix + step, false);
    // Only a whole step of the ladder grants anything: a stored "N" or "EDI" is no right.
    const qsizetype granted = ladder.indexOf(value);
    for (qsizetype i = 0; i <= granted; ++i)
        SetUserState(APrefix + ladder.at(i), true);
}

// --- Opening --------------------------------------------------------------------------------

bool TkvnForm::OpenSteps(std::function<void()> clearVariable, bool created, const TOpenFormParams& params) {
    if (created) {
        LetMessagesRun();
        m_deleteAfterClose = params.DeleteAfterClose;
    }
    m_reference = std::move(clearVariable);
    m_modalForm = params.Modal;
    MasterForm = params.MasterForm;
    FArgsArray = params.Args;
    m_paramObject = params.ParamObject;
    UstawKontekst(params.Kontekst);
    SetCloseButtonEnabled(true);

    const bool unitChanged = params.ZakladOrg != m_zakladOrg;
    if (params.ZakladOrg > 0) {
        m_zakladOrg = params.ZakladOrg;
        m_nazwaZakladuOrg = params.NazwaZakladuOrg;
    }
    if (!m_installed && m_obslugaPamieciFormy)
        LoadScreenSettings();
    if (!m_installed || unitChanged)
        SetUserRights({}, {}, {}, {}, 0, {}, {});

    if (!GetUserState(QStringLiteral("SEEK")) && !GetUserState(QStringLiteral("EDIT")) &&
        !GetUserState(QStringLiteral("NEW"))) {
        if (params.DeleteAfterClose) {
            if (m_reference)
                m_reference();
            m_reference = nullptr;
            deleteLater();
        }
        if (params.ZakladOrg > 0 && !params.NazwaZakladuOrg.isEmpty())
            throw EKvnError(QStringLiteral("Brak uprawnień - ") + params.NazwaZakladuOrg);
        throw EKvnError(QStringLiteral("Brak uprawnień"));
    }

    m_onNotModalOK = params.OnNotModalOK;
    m_onNotModalCancel = params.OnNotModalCancel;
    m_onCloseTest = params.OnCloseTest;
    m_onSetResult = params.OnSetResult;
    LetMessagesRun();
    Install();

    if (params.DockSite)
        Dock(*params.DockSite);

    m_open = true;
    if (params.Modal) {
        SetFormState(QStringLiteral("MODAL"), true);
        // A window that frees itself is mostly kept in the caller's local variable, which ends with
        // the call: once the modal run is over (or failed), a later close must not write there. The
        // variable is a guarded pointer, so it empties itself when the window goes anyway. The
        // window itself may be gone by then (its close frees it as soon as the messages run), so
        // it is guarded here, while it still lives.
        const QPointer<TkvnForm> self(this);
        const auto forget = qScopeGuard([self] {
            if (self && self->m_deleteAfterClose)
                self->m_reference = nullptr;
        });
        const bool ok = ShowModalForm();
        LetMessagesRun();
        return ok;
    }
    SetFormState(QStringLiteral("MODAL"), false);
    // A window docked as a page comes forward as its page: shown over another page of the same
    // stack, the two pages were drawn one over the other, the hidden one squashed to the room of
    // the page shown.
    // A page closed before has its tab hidden: showing it brings the tab back.
    if (QTabWidget* pages = DockPages(); pages && pages->isTabVisible(pages->indexOf(this)))
        pages->setCurrentWidget(this);
    else
        show();
    return true;
}

QTabWidget* TkvnForm::DockPages() const {
    QWidget* stack = parentWidget();
    auto* pages = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    return pages && pages->indexOf(const_cast<TkvnForm*>(this)) >= 0 ? pages : nullptr;
}

void TkvnForm::Dock(QWidget& dockSite) {
    for (QWidget* w = &dockSite; w; w = w->parentWidget()) {
        if (auto* holder = qobject_cast<TkvnForm*>(w)) {
            holder->m_lastDocedForm = this;
            break;
        }
    }
    if (auto* pages = qobject_cast<QTabWidget*>(&dockSite)) {
        pages->addTab(this, windowTitle());
        pages->setCurrentIndex(pages->count() - 1);
    } else {
        setParent(&dockSite, Qt::Widget);
        if (dockSite.layout())
            dockSite.layout()->addWidget(this);
    }
    SetFormState(QStringLiteral("ISDOCKEDFORM"), true);
    SetFormState(QStringLiteral("FLOATING"), false);
}

bool TkvnForm::ShowModalForm() {
    m_modalResult = mrNone;
    if (MasterForm && MasterForm->window()->windowHandle()) {
        winId();
        if (windowHandle())
            windowHandle()->setTransientParent(MasterForm->window()->windowHandle());
    }
    return KvnModal::Run(*this, [](QWidget& window) {
        auto& form = static_cast<TkvnForm&>(window);
        bool ok = false;
        QEventLoop loop;
        QObject::connect(&form, &TkvnForm::FormClosed, &loop, [&] {
            ok = form.ModalResult() == mrOK;
            loop.quit();
        });
        form.setWindowModality(Qt::ApplicationModal);
        form.show();
        loop.exec();
        return ok;
    });
}

// --- Closing --------------------------------------------------------------------------------

void TkvnForm::CloseTest() {
    if (!m_testEditOnClose || m_modalForm)
        return;
    try {
        m_actionList->UpdateFormState(true, true);
    } catch (...) {
        // A state test that fails must not keep the window open on its own.
    }
    if (GetFormState(QStringLiteral("EDIT")))
        throw EKvnError(QStringLiteral("Najpierw proszę zakończyć lub anulować edycję"));
}

void TkvnForm::FreeForms() {
    std::vector<QPointer<TkvnForm>> mastered;
    for (TkvnForm* form : LiveForms())
        if (form != this && form->m_open && form->MasterForm == this)
            mastered.emplace_back(form);
    for (auto it = mastered.rbegin(); it != mastered.rend(); ++it) {
        if (!*it)
            continue;
        (*it)->m_externalClosing = true;
        const bool closed = (*it)->close();
        LetMessagesRun();
        // The refused window has shown its reason already.
        if (!closed)
            throw EKvnAbort();
    }
}

bool TkvnForm::FormCloseQuery() {
    try {
        if (m_onCloseTest)
            m_onCloseTest(this);
        CloseTest();
        if (FFreeFormsOnClose)
            FreeForms();
    } catch (...) {
        KvnHandleException(std::current_exception());
        return false;
    }
    try {
        if (m_obslugaPamieciFormy)
            SaveScreenSettings();
        else
            FormCleanup();
    } catch (...) {
        // The window closes anyway; only its screen settings are not kept.
        KvnHandleException(std::current_exception());
    }
    return true;
}

void TkvnForm::closeEvent(QCloseEvent* event) {
    if (!FormCloseQuery()) {
        m_externalClosing = false;
        event->ignore();
        return;
    }
    event->accept();
    m_open = false;
    if (m_deleteAfterClose) {
        if (m_reference)
            m_reference();
        m_reference = nullptr;
        setAttribute(Qt::WA_DeleteOnClose);
    }
    emit FormClosed();
}

// --- Screen settings ------------------------------------------------------------------------

QString TkvnForm::ReadScreenText() const {
    TdmDataBase* module = TdmDataBase::Global();
    const TKvnProgram* program = TKvnProgram::Current();
    if (!module || !program || program->UserKey <= 0)
        return {};
    auto query = module->NewQuery();
    const auto value = module->QuickExecSQL(
        *query, {QStringLiteral("SELECT Ekran FROM Osoby"), QStringLiteral("WHERE klucz = :klucz")},
        {program->UserKey}, QStringLiteral("Ekran"));
    return value ? value->AsString() : QString();
}

void TkvnForm::LoadScreenSettings() {
    m_pamiecFormy = std::make_unique<TKvnParamList>();
    m_pamiecFormy->SetParamText(ReadScreenText());
}

void TkvnForm::SaveScreenSettings() {
    if (!m_pamiecFormy)
        m_pamiecFormy = std::make_unique<TKvnParamList>();
    // Other windows of the user may have written their sections since this one opened.
    m_pamiecFormy->SetParamText(ReadScreenText());
    FormCleanup();
    TdmDataBase* module = TdmDataBase::Global();
    const TKvnProgram* program = TKvnProgram::Current();
    if (!module || !program || program->UserKey <= 0)
        return;
    auto query = module->NewQuery();
    // The same person's program on another workstation may be saving its windows at this moment.
    TKvnBackOff::RetryWhileHeld(kScreenRowWaitMs, [&] {
        module->QuickExecSQL(*query,
                             {QStringLiteral("UPDATE Osoby"), QStringLiteral("SET Ekran = :ekran"),
                              QStringLiteral("WHERE klucz = :klucz")},
                             {m_pamiecFormy->ParamText(), program->UserKey});
    });
}

// --- Unit-level helpers ---------------------------------------------------------------------

void SetFormVisible(QWidget* form, bool visible) {
    if (form)
        form->setVisible(visible);
}

bool IsFormVisible(const QWidget* form) {
    return form && form->isVisible();
}

void CloseFormIfVisible(TkvnForm* form) {
    if (!IsFormVisible(form))
        return;
    form->SetExternalClosing(true);
    form->close();
}

void ReleaseFormWindow(QWidget* form) {
    // Windows free the look-ups they opened in their destructors: no messages run here, or the
    // timers of the main window would meet the half destroyed caller through its guarded
    // pointers. A window that deletes itself on close may be gone once its close query ran; one
    // whose deletion is only pending goes now.
    QPointer<QWidget> guard(form);
    if (!guard)
        return;
    if (guard->isVisible())
        guard->close();
    delete guard.data();
}
