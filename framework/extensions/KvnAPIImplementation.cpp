#include "framework/extensions/KvnAPIImplementation.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnPackageLibrary.h"

#include <QCoreApplication>
#include <QHash>
#include <algorithm>

namespace {

TKvnProgram& Program() {
    TKvnProgram* program = TKvnProgram::Current();
    if (!program)
        throw EKvnError(QStringLiteral("Brak obiektu aplikacji."));
    return *program;
}

QHash<QString, TExtSeekHandler>& SeekHandlers() {
    static QHash<QString, TExtSeekHandler> handlers;
    return handlers;
}

struct FormRegistration {
    QString Ident;
    // Compared by address only: the object may be half destroyed when it withdraws.
    QObject* Form = nullptr;
    TKvnOpenDataObject* InpObject = nullptr;
    std::shared_ptr<TKvnFormInterface> FormInterface;
};

struct LoaderState {
    bool loaded = false;
    bool installed = false;
    QString fileName;
    KvnPackageLibrary library;
    TKvnExtInstall install = nullptr;
    TKvnExtUnInstall unInstall = nullptr;
    TKvnExtFormInstall formInstall = nullptr;
    std::unique_ptr<TKvnDataBase> dataBase;
    std::vector<FormRegistration> forms;

    void Reset() noexcept {
        forms.clear();
        dataBase.reset();
        install = nullptr;
        unInstall = nullptr;
        formInstall = nullptr;
        library.Unload();
        fileName.clear();
        loaded = false;
        installed = false;
    }
};

LoaderState& Loader() {
    static LoaderState state;
    return state;
}

bool FormsAccepted() {
    const LoaderState& loader = Loader();
    return loader.installed && loader.formInstall;
}

std::vector<FormRegistration>::iterator FindRegistration(const QString& ident, QObject* form) {
    auto& forms = Loader().forms;
    return std::find_if(forms.begin(), forms.end(), [&](const FormRegistration& registration) {
        return registration.Ident == ident && registration.Form == form;
    });
}

// The interface of the window's registration under the name (in any letter case); none while
// packages' windows are not accepted or the window has no such registration. With erase the
// registration goes, the interface staying alive for the caller.
std::shared_ptr<TKvnFormInterface> AcceptedRegistration(const QString& ident, QObject* form, bool erase) {
    if (!FormsAccepted())
        return nullptr;
    const auto found = FindRegistration(ident.toUpper(), form);
    if (found == Loader().forms.end())
        return nullptr;
    std::shared_ptr<TKvnFormInterface> formInterface = found->FormInterface;
    if (erase)
        Loader().forms.erase(found);
    return formInterface;
}

} // namespace

// --- TKvnDataBase ------------------------------------------------------------------------------

TKvnDataBase::TKvnDataBase(TdmDataBase& dataBase) : m_dataBase(dataBase), m_system(dataBase) {}

TKvnDataBase::~TKvnDataBase() {
    // Datasets go before the providers that feed them.
    for (Entry& entry : m_entries)
        entry.dataSet.reset();
}

TKvnSqlQuery* TKvnDataBase::KvnNewQuery() {
    Entry entry;
    entry.id = ++m_counter;
    entry.query = m_dataBase.NewQuery(false);
    m_entries.push_back(std::move(entry));
    return m_entries.back().query.get();
}

TKvnClientDataSet* TKvnDataBase::KvnNewClientDataSet() {
    Entry entry;
    entry.id = ++m_counter;
    entry.provider = m_system.NewOwnProvider(false);
    entry.dataSet = std::make_unique<TKvnClientDataSet>();
    entry.dataSet->SetProvider(entry.provider.get());
    m_entries.push_back(std::move(entry));
    return m_entries.back().dataSet.get();
}

TKvnDataSetProvider* TKvnDataBase::KvnNewDataSetProvider() {
    m_providers.push_back(m_system.NewOwnProvider(false));
    return m_providers.back().get();
}

void TKvnDataBase::FreeEntry(const std::function<bool(const Entry&)>& match) {
    const auto found = std::find_if(m_entries.begin(), m_entries.end(), match);
    if (found == m_entries.end())
        return;
    found->dataSet.reset();
    m_entries.erase(found);
}

void TKvnDataBase::KvnFreeQuery(TKvnSqlQuery* AQuery) {
    FreeEntry([AQuery](const Entry& entry) { return AQuery && entry.query.get() == AQuery; });
}

void TKvnDataBase::KvnFreeClientDataSet(TKvnClientDataSet* AClientDataSet) {
    FreeEntry([AClientDataSet](const Entry& entry) {
        return AClientDataSet && entry.dataSet.get() == AClientDataSet;
    });
}

void TKvnDataBase::KvnFreeDataSetProvider(TKvnDataSetProvider* ADataSetProvider) {
    if (!ADataSetProvider)
        return;
    const auto single = std::find_if(m_providers.begin(), m_providers.end(), [&](const auto& provider) {
        return provider.get() == ADataSetProvider;
    });
    if (single != m_providers.end()) {
        m_providers.erase(single);
        return;
    }
    FreeEntry([ADataSetProvider](const Entry& entry) { return entry.provider.get() == ADataSetProvider; });
}

void TKvnDataBase::KvnStartTransaction() {
    m_dataBase.StartTransaction();
}

void TKvnDataBase::KvnCommitTransaction() {
    m_dataBase.CommitTransaction();
}

void TKvnDataBase::KvnRollbackTransaction() {
    m_dataBase.RollbackTransaction();
}

std::optional<TKvnRecordField> TKvnDataBase::KvnQuickExecSQL(TKvnSqlQuery* AQuery, const QStringList& ASQL,
                                                             const QString& AResultField,
                                                             const QVariantList& AParams) {
    if (!AQuery)
        throw EKvnError(QStringLiteral("Brak zapytania."));
    return m_dataBase.QuickExecSQL(*AQuery, ASQL, AParams, AResultField);
}

KvnField* TKvnDataBase::KvnQuickOpen(TKvnClientDataSet* AClientDataSet, const QStringList& ASQL,
                                     const QString& AResultField, const QVariantList& AParams) {
    if (!AClientDataSet)
        throw EKvnError(QStringLiteral("Brak zbioru danych."));
    return AClientDataSet->QuickExecSQL(ASQL, AParams, AResultField);
}

int TKvnDataBase::KvnFetchKey(const QString& AProc) {
    return m_dataBase.FetchKey(AProc, false);
}

int TKvnDataBase::KvnFetchSeekIntegerKey(const QString& ASeekName, const QVariantList& AArgs) {
    const auto handler = SeekHandlers().constFind(ASeekName.toUpper());
    if (handler == SeekHandlers().constEnd() || !*handler)
        return 0;
    return (*handler)(AArgs);
}

int TKvnDataBase::KvnFetchSeekStringKey(const QString&, const QVariantList&) {
    return 0;
}

TKvnParamList* TKvnDataBase::KvnSystemParams() {
    return &Program().Params;
}

TKvnParamList* TKvnDataBase::KvnSystemVariables() {
    return &Program().Variables;
}

TKvnParamList* TKvnDataBase::KvnSystemFormats() {
    return &Program().Formats;
}

// --- TKvnFormInterface -------------------------------------------------------------------------

TKvnFormInterface::TKvnFormInterface(const QString& ident, TKvnOpenDataObject* inpObject,
                                     TOnFormFunctionCall onFunction, TOnFormDataCall onData)
    : m_ident(ident), m_inpObject(inpObject), m_onFormFunctionCall(std::move(onFunction)),
      m_onFormDataCall(std::move(onData)) {}

TKvnFormInterface::~TKvnFormInterface() = default;

void TKvnFormInterface::SetExtObject(QObject* AExtObject) {
    if (m_extObject.get() == AExtObject)
        return;
    m_extObject.reset(AExtObject);
}

bool TKvnFormInterface::FormFunction(const QString& AName, const QVariantList& AParams) {
    return m_onFormFunctionCall ? m_onFormFunctionCall(AName, AParams) : false;
}

QVariant TKvnFormInterface::FormData(const QString& AName, const QVariantList& AParams) {
    return m_onFormDataCall ? m_onFormDataCall(AName, AParams) : QVariant();
}

void TKvnFormInterface::ReleaseExtObject(bool callUnInstallProc) {
    if (!m_extObject)
        return;
    if (callUnInstallProc && m_unInstallProc)
        m_unInstallProc(m_extObject.get());
    m_extObject.reset();
}

// --- Loader ------------------------------------------------------------------------------------

bool ExtPackageInstall(const QString& fileName) {
    LoaderState& loader = Loader();
    if (loader.loaded || fileName.trimmed().isEmpty())
        return false;
    loader.loaded = true;
    loader.fileName = fileName;
    if (!loader.library.Load(fileName))
        return false;
    loader.install = reinterpret_cast<TKvnExtInstall>(loader.library.Resolve("Install"));
    loader.unInstall = reinterpret_cast<TKvnExtUnInstall>(loader.library.Resolve("UnInstall"));
    loader.formInstall = reinterpret_cast<TKvnExtFormInstall>(loader.library.Resolve("FormInstall"));
    loader.installed = loader.install && loader.unInstall;
    if (!loader.installed)
        return false;
    try {
        TdmDataBase* module = TdmDataBase::Global();
        if (!module)
            throw EKvnError(QStringLiteral("Brak modułu bazy danych."));
        loader.dataBase = std::make_unique<TKvnDataBase>(*module);
        if (loader.install(loader.dataBase.get()))
            return true;
        // A refused package is unloaded at once, though the attempt still counts for this login.
        loader.dataBase.reset();
        loader.library.Unload();
    } catch (const std::exception&) {
        // A failing package means no extension this login; the user is not bothered.
    }
    loader.installed = false;
    return false;
}

void ExtPackageUnInstall() {
    LoaderState& loader = Loader();
    if (!loader.loaded || !loader.installed) {
        loader.Reset();
        return;
    }
    try {
        if (loader.formInstall) {
            for (FormRegistration& registration : loader.forms)
                registration.FormInterface->ReleaseExtObject(true);
        }
        loader.forms.clear();
        loader.unInstall();
    } catch (const std::exception&) {
        // The package goes whatever it did on its way out.
    }
    loader.Reset();
    QCoreApplication::processEvents();
}

void ExtFormInstall(const QString& Ident, QObject* Form, TKvnOpenDataObject* InpObject,
                    const TOnFormFunctionCall& onFunction, const TOnFormDataCall& onData,
                    QString& EventList) {
    EventList.clear();
    if (!FormsAccepted())
        return;
    const QString ident = Ident.toUpper();
    auto formInterface = std::make_shared<TKvnFormInterface>(ident, InpObject, onFunction, onData);
    Loader().forms.push_back({ident, Form, InpObject, formInterface});
    bool accepted = false;
    try {
        accepted = Loader().formInstall(&ident, formInterface.get());
    } catch (...) {
        ExtFormUnInstall(ident, Form, false);
        throw;
    }
    if (accepted)
        EventList = formInterface->GetExtEventList();
    else
        ExtFormUnInstall(ident, Form, false);
}

void ExtFormUnInstall(const QString& Ident, QObject* Form, bool CallUnInstallProc) {
    // The registration goes even when the package's callback fails.
    const std::shared_ptr<TKvnFormInterface> formInterface = AcceptedRegistration(Ident, Form, true);
    if (formInterface)
        formInterface->ReleaseExtObject(CallUnInstallProc);
}

void ExtFormEvent(const QString& Ident, const QString& EventName, QObject* Form, const QVariantList& args) {
    // The handler may withdraw the registration; keep the interface alive meanwhile.
    const std::shared_ptr<TKvnFormInterface> formInterface = AcceptedRegistration(Ident, Form, false);
    if (!formInterface)
        return;
    const TExtNotifyEvent handler = formInterface->GetExtNotifyEvent();
    if (handler)
        handler(EventName.toUpper(), args);
}

bool ExtPackageInstalled() {
    return Loader().installed;
}

int ExtFormRegistrationCount() {
    return static_cast<int>(Loader().forms.size());
}

void SetExtSeekHandler(const QString& seekName, const TExtSeekHandler& handler) {
    if (handler)
        SeekHandlers().insert(seekName.toUpper(), handler);
    else
        SeekHandlers().remove(seekName.toUpper());
}
