#pragma once

#include "framework/extensions/KvnAPIDefinitions.h"
#include "framework/session/dmSystem.h"

#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

class TdmDataBase;

// The database interface handed to the package: every query and client dataset it asks for is
// kept here with its id until the package frees it or this object goes.
class TKvnDataBase : public IKvnDataBase {
public:
    explicit TKvnDataBase(TdmDataBase& dataBase);
    ~TKvnDataBase() override;
    TKvnDataBase(const TKvnDataBase&) = delete;
    TKvnDataBase& operator=(const TKvnDataBase&) = delete;

    TKvnSqlQuery* KvnNewQuery() override;
    TKvnClientDataSet* KvnNewClientDataSet() override;
    TKvnDataSetProvider* KvnNewDataSetProvider() override;
    void KvnFreeQuery(TKvnSqlQuery* AQuery) override;
    void KvnFreeClientDataSet(TKvnClientDataSet* AClientDataSet) override;
    void KvnFreeDataSetProvider(TKvnDataSetProvider* ADataSetProvider) override;
    void KvnStartTransaction() override;
    void KvnCommitTransaction() override;
    void KvnRollbackTransaction() override;
    std::optional<TKvnRecordField> KvnQuickExecSQL(TKvnSqlQuery* AQuery, const QStringList& ASQL,
                                                   const QString& AResultField,
                                                   const QVariantList& AParams) override;
    KvnField* KvnQuickOpen(TKvnClientDataSet* AClientDataSet, const QStringList& ASQL,
                           const QString& AResultField, const QVariantList& AParams) override;
    int KvnFetchKey(const QString& AProc) override;
    int KvnFetchSeekIntegerKey(const QString& ASeekName, const QVariantList& AArgs) override;
    int KvnFetchSeekStringKey(const QString& ASeekName, const QVariantList& AArgs) override;
    TKvnParamList* KvnSystemParams() override;
    TKvnParamList* KvnSystemVariables() override;
    TKvnParamList* KvnSystemFormats() override;

    // How many objects the package holds now.
    int RegisteredCount() const { return static_cast<int>(m_entries.size()); }

private:
    struct Entry {
        int id = 0;
        std::unique_ptr<TKvnSqlQuery> query;
        std::unique_ptr<TKvnClientDataSet> dataSet;
        std::unique_ptr<TKvnDataSetProvider> provider;
    };

    void FreeEntry(const std::function<bool(const Entry&)>& match);

    TdmDataBase& m_dataBase;
    TdmSystem m_system;
    std::vector<Entry> m_entries;
    // Providers handed out alone are not registered; they are freed on request or with this object.
    std::vector<std::unique_ptr<TKvnDataSetProvider>> m_providers;
    int m_counter = 0;
};

// The registration of one window or workflow object with the package.
class TKvnFormInterface : public IKvnFormInterface {
public:
    TKvnFormInterface(const QString& ident, TKvnOpenDataObject* inpObject, TOnFormFunctionCall onFunction,
                      TOnFormDataCall onData);
    ~TKvnFormInterface() override;

    QString GetIdent() const override { return m_ident; }
    TKvnOpenDataObject* GetInpObject() const override { return m_inpObject; }
    QObject* GetExtObject() const override { return m_extObject.get(); }
    void SetExtObject(QObject* AExtObject) override;
    TExtNotifyEvent GetExtNotifyEvent() const override { return m_extNotifyEvent; }
    void SetExtNotifyEvent(const TExtNotifyEvent& AEvent) override { m_extNotifyEvent = AEvent; }
    QString GetExtEventList() const override { return m_extEventList; }
    void SetExtEventList(const QString& AEventList) override { m_extEventList = AEventList; }
    TExtUnInstallProc GetUnInstallProc() const override { return m_unInstallProc; }
    void SetUnInstallProc(const TExtUnInstallProc& AProc) override { m_unInstallProc = AProc; }
    bool FormFunction(const QString& AName, const QVariantList& AParams) override;
    QVariant FormData(const QString& AName, const QVariantList& AParams) override;

    // Tells the package (when asked and it left a callback) and frees the object it attached.
    void ReleaseExtObject(bool callUnInstallProc);

private:
    QString m_ident;
    TKvnOpenDataObject* m_inpObject;
    std::unique_ptr<QObject> m_extObject;
    TExtNotifyEvent m_extNotifyEvent;
    QString m_extEventList;
    TExtUnInstallProc m_unInstallProc;
    TOnFormFunctionCall m_onFormFunctionCall;
    TOnFormDataCall m_onFormDataCall;
};

// --- The loader: one package per program and login, main thread only -----------------------------

// Loads the package at login. False, without a message, when a package was tried already this
// login, the name is empty, the library or its Install and UnInstall exports are missing, or
// Install refuses or fails.
bool ExtPackageInstall(const QString& fileName);
// Withdraws every registration and unloads the package; the loader is reset in every case.
void ExtPackageUnInstall();
// An object offers itself; EventList receives the events the package wants (empty when none).
void ExtFormInstall(const QString& Ident, QObject* Form, TKvnOpenDataObject* InpObject,
                    const TOnFormFunctionCall& onFunction, const TOnFormDataCall& onData, QString& EventList);
void ExtFormUnInstall(const QString& Ident, QObject* Form, bool CallUnInstallProc);
void ExtFormEvent(const QString& Ident, const QString& EventName, QObject* Form, const QVariantList& args);

bool ExtPackageInstalled();
int ExtFormRegistrationCount();

// A look-up window the package may open by name through KvnFetchSeekIntegerKey; the windows that
// serve it ("ZAKLADY", "CENNIKI") live above this layer and register here. The handler answers
// the picked key, 0 when none.
using TExtSeekHandler = std::function<int(const QVariantList& args)>;
void SetExtSeekHandler(const QString& seekName, const TExtSeekHandler& handler);
