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

QString PorzadekListy(const QString& APorzadek, const QString& ADomyslny, const QStringList& AKolumny,
                      const QString& AKomunikat) {
    const QString porzadek = APorzadek.trimmed();
    if (porzadek.isEmpty())
        return ADomyslny;
    const auto znana = [&AKolumny](const QString& nazwa) {
        for (const QString& kolumna : AKolumny) {
            if (nazwa.compare(kolumna, Qt::CaseInsensitive) == 0)
                return true;
            const qsizetype kropka = kolumna.indexOf(u'.');
            if (kropka >= 0 && nazwa.compare(kolumna.mid(kropka + 1), Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    };
    QStringList elementy;
    for (const QString& czesc : porzadek.split(u',')) {
        const QStringList slowa = czesc.simplified().split(u' ', Qt::SkipEmptyParts);
        const bool kierunek =
            slowa.size() == 2 && (slowa[1].compare(QStringLiteral("ASC"), Qt::CaseInsensitive) == 0 ||
                                  slowa[1].compare(QStringLiteral("DESC"), Qt::CaseInsensitive) == 0);
        if ((slowa.size() != 1 && !kierunek) || !znana(slowa[0]))
            throw EKvnError(AKomunikat + porzadek);
        elementy << slowa.join(u' ');
    }
    return elementy.join(QStringLiteral(", "));
}
