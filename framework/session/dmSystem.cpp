#include "framework/session/dmSystem.h"

#include "framework/dataset/KvnDataSetProvider.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnSqlQuery.h"

#include "framework/session/dmDataBase.h"
#include <utility>

TdmSystem::TdmSystem(TdmDataBase& dataBase, QObject* parent) : QObject(parent), m_dataBase(dataBase) {
    DataModuleCreate();
}

void TdmSystem::DataModuleCreate() {
    const TKvnProgram* program = TKvnProgram::Current();
    const TKvnParamList settings = program ? program->IniFile : TKvnParamList();
    const QString section = QStringLiteral("PROGRAM");
    m_dataBase.SetRefreshTime(settings.ReadAsInteger(section, QStringLiteral("REFRESHTIME"), 60));
    m_dataBase.SetMaxWaitingTime(settings.ReadAsInteger(section, QStringLiteral("MAXCZASUODSWIEZANIA"), 3) *
                                 60);
}

TKvnDataSetProvider* TdmSystem::NewProvider(bool ADokumenty) {
    return new TKvnDataSetProvider(m_dataBase.NewQuery(ADokumenty), this);
}

std::unique_ptr<TKvnDataSetProvider> TdmSystem::NewOwnProvider(bool ADokumenty) {
    return std::make_unique<TKvnDataSetProvider>(m_dataBase.NewQuery(ADokumenty));
}

void TdmSystem::FreeProvider(TKvnDataSetProvider*& provider) {
    // The query goes with the provider, which owns it.
    const std::unique_ptr<TKvnDataSetProvider> freed(std::exchange(provider, nullptr));
}
