#pragma once

#include "framework/dataset/KvnRecordField.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <optional>

class KvnField;
class TKvnClientDataSet;
class TKvnDataSetProvider;
class TKvnOpenDataObject;
class TKvnParamList;
class TKvnSqlQuery;

// What an extension package and the program hand each other. A package is built with the same
// compiler and Qt as the program, so the interfaces cross the library boundary as plain C++
// classes; the order of their operations is part of the contract and must never change.

// The package's handler of the events a registered object passes on.
using TExtNotifyEvent = std::function<void(const QString& AEventIdent, const QVariantList& AEventParams)>;
// The package's callback run before the program frees the object the package attached.
using TExtUnInstallProc = std::function<void(QObject* AExtObject)>;
// The registering object's function and data callbacks.
using TOnFormFunctionCall = std::function<bool(const QString& AName, const QVariantList& AParams)>;
using TOnFormDataCall = std::function<QVariant(const QString& AName, const QVariantList& AParams)>;

// The program's database and system data as a package sees them. Objects handed out stay the
// program's: the package gives them back through the matching free operation.
class IKvnDataBase {
public:
    virtual TKvnSqlQuery* KvnNewQuery() = 0;
    virtual TKvnClientDataSet* KvnNewClientDataSet() = 0;
    virtual TKvnDataSetProvider* KvnNewDataSetProvider() = 0;
    virtual void KvnFreeQuery(TKvnSqlQuery* AQuery) = 0;
    virtual void KvnFreeClientDataSet(TKvnClientDataSet* AClientDataSet) = 0;
    virtual void KvnFreeDataSetProvider(TKvnDataSetProvider* ADataSetProvider) = 0;
    virtual void KvnStartTransaction() = 0;
    virtual void KvnCommitTransaction() = 0;
    virtual void KvnRollbackTransaction() = 0;
    virtual std::optional<TKvnRecordField> KvnQuickExecSQL(TKvnSqlQuery* AQuery, const QStringList& ASQL,
                                                           const QString& AResultField,
                                                           const QVariantList& AParams) = 0;
    virtual KvnField* KvnQuickOpen(TKvnClientDataSet* AClientDataSet, const QStringList& ASQL,
                                   const QString& AResultField, const QVariantList& AParams) = 0;
    virtual int KvnFetchKey(const QString& AProc) = 0;
    virtual int KvnFetchSeekIntegerKey(const QString& ASeekName, const QVariantList& AArgs) = 0;
    virtual int KvnFetchSeekStringKey(const QString& ASeekName, const QVariantList& AArgs) = 0;
    virtual TKvnParamList* KvnSystemParams() = 0;
    virtual TKvnParamList* KvnSystemVariables() = 0;
    virtual TKvnParamList* KvnSystemFormats() = 0;

protected:
    virtual ~IKvnDataBase() = default;
};

// One window or workflow object that offered itself to the package. The identifier and the input
// object are the program's; the rest the package sets.
class IKvnFormInterface {
public:
    virtual QString GetIdent() const = 0;
    virtual TKvnOpenDataObject* GetInpObject() const = 0;
    virtual QObject* GetExtObject() const = 0;
    // The program takes ownership and frees the object when the registration goes.
    virtual void SetExtObject(QObject* AExtObject) = 0;
    virtual TExtNotifyEvent GetExtNotifyEvent() const = 0;
    virtual void SetExtNotifyEvent(const TExtNotifyEvent& AEvent) = 0;
    virtual QString GetExtEventList() const = 0;
    virtual void SetExtEventList(const QString& AEventList) = 0;
    virtual TExtUnInstallProc GetUnInstallProc() const = 0;
    virtual void SetUnInstallProc(const TExtUnInstallProc& AProc) = 0;
    // False when the object has no function callback.
    virtual bool FormFunction(const QString& AName, const QVariantList& AParams) = 0;
    // A null value when the object has no data callback.
    virtual QVariant FormData(const QString& AName, const QVariantList& AParams) = 0;

protected:
    virtual ~IKvnFormInterface() = default;
};

// The package's exports, looked up by these names.
extern "C" {
using TKvnExtInstall = bool (*)(IKvnDataBase* ADataBase);
using TKvnExtUnInstall = void (*)();
using TKvnExtFormInstall = bool (*)(const QString* AIdent, IKvnFormInterface* AFormInterface);
}
