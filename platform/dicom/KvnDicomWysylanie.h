#pragma once

#include <QString>

// A DICOM storage request of one file to a node.
class KvnDicomWysylanie {
public:
    // The node's status (0: stored); raises EKvnError when the exchange itself fails.
    static int Wyslij(const QString& plik, const QString& host, int port, const QString& callingAE,
                      const QString& calledAE);
};
