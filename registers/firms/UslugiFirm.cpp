#include "registers/firms/UslugiFirm.h"

#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "platform/core/KvnError.h"
#include "platform/net/HttpClient.h"

namespace {

const QString kSekcja = QStringLiteral("USLUGI");

QString Odczyt(const QString& key) {
    const TKvnProgram* program = TKvnProgram::Current();
    return program ? program->IniFile.ReadAsString(kSekcja, key).trimmed() : QString();
}

} // namespace

QString UslugiFirm::Ustawienie(const QString& key) {
    const QString wartosc = Odczyt(key);
    if (wartosc.isEmpty())
        throw EKvnError(QStringLiteral("Brak ustawienia [%1] %2").arg(kSekcja, key));
    return wartosc;
}

void UslugiFirm::Zaufaj(HttpClient& client) {
    const QString plik = Odczyt(QStringLiteral("CA_PLIK"));
    if (!plik.isEmpty())
        client.SetCaFile(plik);
}
