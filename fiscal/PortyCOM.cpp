#include "fiscal/PortyCOM.h"

#include "fiscal/Serial.h"
#include "framework/program/KvnProgram.h"

#include <QFileInfo>

namespace {

// A device by the file it leads to, so that a link named in the settings (/dev/serial/by-id/...)
// meets the port the system lists.
QString Urzadzenie(const QString& sciezka) {
    const QString kanoniczna = QFileInfo(sciezka).canonicalFilePath();
    return kanoniczna.isEmpty() ? sciezka : kanoniczna;
}

} // namespace

QStringList PortyCOM(const std::vector<std::pair<QString, QString>>& APortyMaszyny) {
    QStringList linie;
    for (int kod = COM_1; kod <= COM_13; ++kod) {
        const QString urzadzenie = TSerialPort::PortDevice(static_cast<TPortNr>(kod));
        for (const auto& [sciezka, opis] : APortyMaszyny) {
            if (Urzadzenie(sciezka) != Urzadzenie(urzadzenie))
                continue;
            const QString szczegoly =
                opis.trimmed().isEmpty() ? urzadzenie : urzadzenie + QStringLiteral(", ") + opis.trimmed();
            linie << QStringLiteral("%1=COM%2 (%3)").arg(kod).arg(kod + 1).arg(szczegoly);
            break;
        }
    }
    linie << QStringLiteral("ETH=TCP/IP") << QStringLiteral("USB=USB");
    return linie;
}

void UstawPortyCOM(TKvnProgram& AProgram) {
    // Listing the machine's devices takes longer than the whole way to the login dialog; the list
    // is wanted only after the login.
    AProgram.SetBuiltInSectionLater(QStringLiteral("PortyCOM"),
                                    [] { return PortyCOM(TSerialPort::MachinePorts()); });
}
