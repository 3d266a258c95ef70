#include "helpers/medfunc/MedFunc.h"

QString OpisStatusuEWUS(const QString& status, const QString& numer) {
    if (status == QStringLiteral("11"))
        return QStringLiteral("ubezpieczenie potwierdzone");
    if (status == QStringLiteral("10"))
        return QStringLiteral("brak ubezpieczenia");
    if (status == QStringLiteral("0"))
        return QStringLiteral("brak w wykazie ubezpieczonych");
    if (status == QStringLiteral("-1"))
        return QStringLiteral("nieaktualny PESEL");
    QString text;
    if (status == QStringLiteral("OSW"))
        text = QStringLiteral("oświadczenie pacjenta");
    else if (status == QStringLiteral("OSO"))
        text = QStringLiteral("oświadczenie opiekuna");
    else
        return QStringLiteral("nieokreślony błąd");
    if (!numer.isEmpty())
        text += QStringLiteral(" nr ") + numer;
    return text;
}
