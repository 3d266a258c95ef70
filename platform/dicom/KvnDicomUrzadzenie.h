#pragma once

#include <QString>

// A DICOM device as a workstation reaches it, and how this workstation answers it.
struct KvnDicomUrzadzenie {
    QString Nazwa;
    QString RemoteHost = QStringLiteral("127.0.0.1");
    int RemotePort = 104;
    int LocalPort = 104;
    QString RemoteAE = QStringLiteral("TEST");
    QString LocalAE = QStringLiteral("VORN");
    // 1: retrieve by get; 2: by move to Destination, received on LocalPort.
    int RetrieveMethod = 1;
    QString Destination = QStringLiteral("VORN");
};
