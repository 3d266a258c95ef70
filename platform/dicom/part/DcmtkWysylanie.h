#pragma once

#include <QString>

// A C-STORE of one file to a DICOM node; the status of the answer. Raises EKvnError.
class DcmtkWysylanie {
public:
    static int Wyslij(const QString& plik, const QString& host, int port, const QString& callingAE,
                      const QString& calledAE);
};
