#include "pharmacy/ModulApteczki.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "stores/oMagazynu.h"

TKvnClientDataSet* ZbiorModulu(QObject* AOwner, TdmDataBase& ASession, const QString& AName) {
    auto* provider = new TKvnDataSetProvider(ASession.NewQuery(), AOwner);
    provider->setObjectName(QStringLiteral("prv") + AName);
    auto* dataSet = new TKvnClientDataSet(AOwner);
    dataSet->setObjectName(AName);
    dataSet->SetProvider(provider);
    dataSet->KvnTranslateMode = kvntrDOS852;
    dataSet->KvnCalcMode = kvncmOnDataSet;
    return dataSet;
}

void WSesjiModulu(TdmDataBase& ASession, const std::function<void()>& AWork) {
    if (ASession.InTransaction()) {
        AWork();
        return;
    }
    ASession.StartTransaction();
    try {
        AWork();
        ASession.CommitTransaction();
    } catch (...) {
        ASession.RollbackTransaction();
        throw;
    }
}

void ZapiszZbiorModulu(TdmDataBase& ASession, TKvnClientDataSet& ADataSet) {
    WSesjiModulu(ASession, [&ADataSet] {
        if (Edytowany(ADataSet))
            ADataSet.Post();
        if (ADataSet.ChangeCount() > 0)
            ADataSet.ApplyUpdates(0);
    });
}

qint64 NumerDokumentu(const QString& ATekst) {
    bool ok = false;
    const qint64 n = ATekst.trimmed().toLongLong(&ok);
    return ok && n > 0 ? n : 0;
}

TKvnMemoRecordDataSet* MemoUwag(QObject* AOwner, const QString& AName, KvnDataSource* ASource) {
    auto* memo = new TKvnMemoRecordDataSet(AOwner);
    memo->setObjectName(AName);
    memo->SetKvnMemoStructure({QStringLiteral("Uwagi;U;0;Uwagi;Uwagi")});
    memo->KvnCreateFieldStructure(nullptr, nullptr);
    memo->Close();
    memo->SetDataSource(ASource);
    memo->SetDataField(QStringLiteral("DANE"));
    return memo;
}

QString Polacz(const QStringList& czesci) {
    QStringList niepuste;
    for (const QString& c : czesci)
        if (!c.trimmed().isEmpty())
            niepuste << c.trimmed();
    return niepuste.join(QStringLiteral(", "));
}

TdmModulApteczki::TdmModulApteczki(TdmDataBase* session, QObject* parent)
    : QObject(parent), m_session(session) {}

TdmModulApteczki::~TdmModulApteczki() = default;

TdmDataBase& TdmModulApteczki::Session() const {
    return m_session ? *m_session : TdmDataBase::GlobalRequired();
}

TKvnSqlQuery& TdmModulApteczki::Zapytanie() {
    if (!m_zapytanie)
        m_zapytanie = Session().NewQuery();
    return *m_zapytanie;
}

void TdmModulApteczki::WSesji(const std::function<void()>& AWork) {
    WSesjiModulu(Session(), AWork);
}

void TdmModulApteczki::Zapisz(TKvnClientDataSet& d) {
    ZapiszZbiorModulu(Session(), d);
}

int TdmModulApteczki::Magazyn() const {
    return FobjMagazynu ? FobjMagazynu->Magazyn() : 0;
}
