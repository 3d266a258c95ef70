#pragma once

#include <QString>

class DcmDataset;

// Writing a received instance: a DICOM file (PS3.10 format) of a fresh name in the folder, readable and
// writable by its owner only.
class DcmtkPliki {
public:
    // The file's path; raises EKvnError when it cannot be written.
    static QString Zapisz(DcmDataset& dataset, const QString& folder);
    static QString TekstBledu(const char* text);
    // The toolkit's own log says only warnings and errors; called before any network work.
    static void CichyDziennik();
};
