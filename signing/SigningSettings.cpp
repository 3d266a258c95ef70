#include "signing/SigningSettings.h"

#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "platform/net/HttpClient.h"

namespace {

QString Setting(const QString& key) {
    const TKvnProgram* program = TKvnProgram::Current();
    return program ? program->IniFile.ReadAsString(QStringLiteral("PodpisElektroniczny"), key).trimmed()
                   : QString();
}

} // namespace

QString SigningSettings::CaFile() {
    return Setting(QStringLiteral("PlikCA"));
}

QString SigningSettings::Pkcs11Module() {
    return Setting(QStringLiteral("ModulPKCS11"));
}

void SigningSettings::PrepareHttp(HttpClient& http, qint64 maxAnswer) {
    http.SetMaxResponseSize(maxAnswer);
    http.SetTimeout(30000);
    const QString caFile = CaFile();
    if (!caFile.isEmpty())
        http.SetCaFile(caFile);
}

SigningSettings::WssAlgorithms SigningSettings::Wss() {
    WssAlgorithms algorithms{Setting(QStringLiteral("WSSKanonizacja")), Setting(QStringLiteral("WSSPodpis")),
                             Setting(QStringLiteral("WSSSkrot"))};
    if (algorithms.Canonicalization.isEmpty())
        algorithms.Canonicalization = QStringLiteral("http://www.w3.org/2001/10/xml-exc-c14n#");
    if (algorithms.Digest.isEmpty())
        algorithms.Digest = QStringLiteral("http://www.w3.org/2001/04/xmlenc#sha256");
    return algorithms;
}
