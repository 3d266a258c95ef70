#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <utility>

// The conditions of a selection with their bound values, in the order they appear. Each '?' of a
// condition becomes a parameter of its own (the prefix and its number), bound to the next value;
// a module whose statements name parameters of their own gives another prefix.
struct TWarunkiZapytania {
    explicit TWarunkiZapytania(QString APrefiks = QStringLiteral("p")) : prefiks(std::move(APrefiks)) {}

    QString prefiks;
    QStringList czesci;
    QVariantList params;

    void Dodaj(QString text, const QVariantList& values = {}) {
        for (const QVariant& value : values) {
            const qsizetype at = text.indexOf(u'?');
            if (at < 0)
                break;
            text.replace(at, 1, u':' + prefiks + QString::number(params.size()));
            params << value;
        }
        czesci << text;
    }
    // "column IN (?, ?, ...)", one parameter for each value.
    void DodajListe(const QString& kolumna, const QVariantList& values) {
        QStringList znaki;
        for (qsizetype i = 0; i < values.size(); ++i)
            znaki << QStringLiteral("?");
        Dodaj(kolumna + QStringLiteral(" IN (") + znaki.join(QStringLiteral(", ")) + u')', values);
    }
    bool Puste() const { return czesci.isEmpty(); }
    // The conditions joined by AND; empty when there is none.
    QString Tekst() const { return czesci.join(QStringLiteral(" AND ")); }
};
