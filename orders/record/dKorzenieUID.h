#pragma once

#include <QString>

class TdmDataBase;

// The UID roots the installation keeps in KORZENIE_UID, one per kind, made by the server.
class TdmKorzenieUID {
public:
    // The installation's DICOM root, stored by the server's procedure where none is stored yet;
    // a workstation storing its root at the same moment is waited out for two more rounds.
    static QString KorzenDICOM(TdmDataBase& db);
};
