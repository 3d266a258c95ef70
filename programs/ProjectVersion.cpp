#include "programs/ProjectVersion.h"

#include "platform/firebird/FbSchemaApplier.h"

#include <QString>

double ProjectVersion() {
    const QString version = QStringLiteral(KVN_PROJECT_VERSION);
    return version.section(u'.', 0, 1).toDouble();
}

double ProjectDataBaseVersion() {
    return FbSchemaApplier::SchemaVersion(
        FbSchemaApplier::Scripts(FbSchemaApplier::SchemaFolder(QStringLiteral("main"))));
}
