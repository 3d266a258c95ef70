#include "helpers/finfunc/FinFunc.h"

#include "framework/text/KvnFunc.h"

#include <QStringList>
#include <array>

QString DniTygodniaSlownie(const QString& list) {
    static const std::array<QString, 7> names = {
        QStringLiteral("Po"), QStringLiteral("Wt"), QStringLiteral("Śr"), QStringLiteral("Cz"),
        QStringLiteral("Pi"), QStringLiteral("So"), QStringLiteral("Ni")};
    QString rest = list;
    QString result;
    while (!rest.isEmpty()) {
        const QString token = CutToken(rest, u';');
        if (token.isEmpty())
            break;
        const int day = token.at(0).unicode() - u'0';
        if (day >= 1 && day <= 7)
            AddText(result, QStringLiteral(","), names[day - 1]);
    }
    return result;
}

QString SymbolWKreskach(const QString& code) {
    return u'|' + code.trimmed() + u'|';
}

QString WarunekIN(const QString& column, const QString& list, bool keepBars) {
    QString rest = list.trimmed();
    QStringList literals;
    while (!rest.isEmpty()) {
        QString token = CutToken(rest, u';');
        if (token.isEmpty())
            break;
        if (!keepBars)
            token = token.mid(1, token.size() - 2);
        literals << u'\'' + token.replace(u'\'', QStringLiteral("''")) + u'\'';
    }
    // A list that ends before its first element is no list: "IN ()" would not even run.
    if (literals.isEmpty())
        return {};
    return column + QStringLiteral(" IN (") + literals.join(QStringLiteral(", ")) + u')';
}
