#include "signing/SigningSettings.h"

#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "platform/net/HttpClient.h"

QString SigningSettings::CaFile() {
    const TKvnProgram* program = TKvnProgram::Current();
    return program ? program->IniFile
                         .ReadAsString(QStringLiteral("PodpisElektroniczny"), QStringLiteral("PlikCA"))
                         .trimmed()
                   : QString();
}

QString SigningSettings::Pkcs11Module() {
    const TKvnProgram* program = TKvnProgram::Current();
    return program ? program->IniFile
                         .ReadAsString(QStringLiteral("PodpisElektroniczny"), QStringLiteral("ModulPKCS11"))
                         .trimmed()
                   : QString();
}

void SigningSettings::PrepareHttp(HttpClient& http, qint64 maxAnswer) {
    http.SetMaxResponseSize(maxAnswer);
    http.SetTimeout(30000);
    const QString caFile = CaFile();
    if (!caFile.isEmpty())
        http.SetCaFile(caFile);
}
