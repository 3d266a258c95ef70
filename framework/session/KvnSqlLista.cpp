#include "framework/session/KvnSqlLista.h"

#include "platform/core/KvnError.h"

#include <QStringList>

QVariantList KluczeListy(const QString& ATekst, const QString& AKomunikat) {
    QVariantList lista;
    for (const QString& czesc : ATekst.split(u',')) {
        bool ok = false;
        const qlonglong liczba = czesc.trimmed().toLongLong(&ok);
        if (!ok || liczba <= 0)
            throw EKvnError(AKomunikat + ATekst);
        lista << liczba;
    }
    return lista;
}

QString ZnacznikiListy(const QString& APrefiks, qsizetype AIle) {
    QStringList znaczniki;
    for (qsizetype i = 0; i < AIle; ++i)
        znaczniki << QStringLiteral(":%1%2").arg(APrefiks).arg(i);
    return znaczniki.join(QStringLiteral(", "));
}
