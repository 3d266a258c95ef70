#include "framework/dmSystem.h"

#include "framework/KvnProgram.h"
#include "framework/dmDataBase.h"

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
