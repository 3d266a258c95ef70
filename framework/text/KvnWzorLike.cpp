#include "framework/text/KvnWzorLike.h"

QString WzorZawieraLike(const QString& text) {
    QString wzor = text.toUpper();
    wzor.replace(u'\\', QStringLiteral("\\\\")).replace(u'_', QStringLiteral("\\_"));
    return u'%' + wzor + u'%';
}
