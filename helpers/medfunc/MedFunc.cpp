#include "helpers/medfunc/MedFunc.h"

bool PustyKod(const QString& code) {
    const QString t = code.trimmed();
    return t.isEmpty() || t == QStringLiteral(".");
}

bool UsunKoncoweZnaki(QString& text, const QString& characters) {
    qsizetype length = text.size();
    while (length > 0 && characters.contains(text.at(length - 1)))
        --length;
    if (length == text.size())
        return false;
    text.truncate(length);
    return true;
}

bool PoprawKod(QVariant& value) {
    if (!value.isValid() || value.isNull())
        return false;
    QString code = value.toString();
    if (PustyKod(code)) {
        value = QVariant();
        return true;
    }
    if (!UsunKoncoweZnaki(code, QStringLiteral(" .")))
        return false;
    value = code;
    return true;
}
