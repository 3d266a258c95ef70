#include "programs/ProjectVersion.h"

#include <QString>

double ProjectVersion() {
    const QString version = QStringLiteral(KVN_PROJECT_VERSION);
    return version.section(u'.', 0, 1).toDouble();
}
