#include "programs/ProjectVersion.h"

#include "platform/firebird/FbSchemaApplier.h"

#include <QString>

double ProjectVersion() {
    const QString version = QStringLiteral(KVN_PROJECT_VERSION);
    return version.section(u'.', 0, 1).toDouble();
}

double ProjectDataBaseVersion() {
    // The build names the highest-numbered script it carries: every program sets its version
    // before the login dialog, which listing the scripts would delay.
    return FbSchemaApplier::SchemaVersion({QStringLiteral(KVN_LAST_SCHEMA_SCRIPT)});
}
