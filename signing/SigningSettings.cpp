#include "signing/SigningSettings.h"

#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"

QString SigningSettings::CaFile() {
    const TKvnProgram* program = TKvnProgram::Current();
    return program ? program->IniFile
                         .ReadAsString(QStringLiteral("PodpisElektroniczny"), QStringLiteral("PlikCA"))
                         .trimmed()
                   : QString();
}
