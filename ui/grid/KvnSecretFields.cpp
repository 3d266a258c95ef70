#include "ui/grid/KvnSecretFields.h"

const QString& SecretFieldNames() {
    static const QString names =
        QStringLiteral(";P1_HASLO;HASLO;IHASLO;OSTATNIAZMHASLA;ILOGINKLUCZ;ILOGINHASLO;ILOGINHASLODOD;");
    return names;
}

bool IsSecretFieldName(const QString& name) {
    const QString trimmed = name.trimmed();
    return !trimmed.isEmpty() && SecretFieldNames().contains(u';' + trimmed.toUpper() + u';');
}
