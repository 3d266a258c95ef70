#include "framework/session/KvnHeldResources.h"

#include "framework/session/KvnSqlHelpers.h"
#include "framework/text/KvnFunc.h"

namespace {

const QString kExclusive = QStringLiteral("1");

} // namespace

QList<TKvnHeldResources::Item> TKvnHeldResources::Items(const QString& text) {
    QList<Item> items;
    QString rest = text;
    while (!rest.isEmpty()) {
        const QString item = CutToken(rest, u';');
        if (item.isEmpty())
            break;
        items.push_back({PairName(item), PairValue(item).trimmed()});
    }
    return items;
}

TKvnHeldResources TKvnHeldResources::OfSession(TKvnSqlHelpers& sql, int connectionId) {
    return Read(sql, QStringLiteral("="), connectionId);
}

TKvnHeldResources TKvnHeldResources::OfOtherSessions(TKvnSqlHelpers& sql, int connectionId) {
    return Read(sql, QStringLiteral("<>"), connectionId);
}

TKvnHeldResources TKvnHeldResources::OfOtherSessionsClashingWith(TKvnSqlHelpers& sql, int connectionId,
                                                                 const QList<Item>& wanted) {
    for (const Item& item : wanted) {
        // An empty name lies above every name.
        if (item.name.isEmpty())
            return OfOtherSessions(sql, connectionId);
    }
    TKvnHeldResources held;
    for (const Item& item : wanted)
        held.ReadAround(sql, connectionId, item.name);
    return held;
}

// The names below come through the index on the name as one range, the names above as the
// list of the name's leading parts.
void TKvnHeldResources::ReadAround(TKvnSqlHelpers& sql, int connectionId, const QString& name) {
    QStringList above;
    QVariantList params{connectionId, name};
    for (qsizetype length = 1; length < name.size(); ++length) {
        above.push_back(QStringLiteral(":p%1").arg(length));
        params.push_back(name.left(length));
    }
    QStringList text{QStringLiteral("SELECT Zasob, Tryb, SUM(Ilosc) AS Ilosc"), QStringLiteral("FROM Zasoby"),
                     QStringLiteral("WHERE IdPolaczenia <> :id AND (Zasob STARTING WITH :zasob")};
    if (!above.isEmpty())
        text.push_back(QStringLiteral("  OR Zasob IN (") + above.join(QStringLiteral(", ")) + u')');
    text.push_back(QStringLiteral(")"));
    text.push_back(QStringLiteral("GROUP BY Zasob, Tryb"));
    TKvnSqlQuery& rows = sql.ExecPrepared(text, params);
    for (; !rows.Eof(); rows.Next())
        m_holdings.push_back({rows.FieldByName(QStringLiteral("Zasob")).AsString(),
                              rows.FieldByName(QStringLiteral("Tryb")).AsString().trimmed(),
                              rows.FieldByName(QStringLiteral("Ilosc")).AsInteger()});
}

// A session holds a name once (the key of Zasoby), so summing by name and mode gives its own
// rows unchanged and the other sessions' holdings together.
TKvnHeldResources TKvnHeldResources::Read(TKvnSqlHelpers& sql, const QString& whose, int connectionId) {
    TKvnHeldResources held;
    TKvnSqlQuery& rows = sql.ExecPrepared(
        {QStringLiteral("SELECT Zasob, Tryb, SUM(Ilosc) AS Ilosc"), QStringLiteral("FROM Zasoby"),
         QStringLiteral("WHERE IdPolaczenia ") + whose + QStringLiteral(" :id"),
         QStringLiteral("GROUP BY Zasob, Tryb")},
        {connectionId});
    for (; !rows.Eof(); rows.Next())
        held.m_holdings.push_back({rows.FieldByName(QStringLiteral("Zasob")).AsString(),
                                   rows.FieldByName(QStringLiteral("Tryb")).AsString().trimmed(),
                                   rows.FieldByName(QStringLiteral("Ilosc")).AsInteger()});
    return held;
}

TKvnHeldResources::Holding* TKvnHeldResources::Find(const QString& name) {
    for (Holding& holding : m_holdings) {
        if (holding.name == name)
            return &holding;
    }
    return nullptr;
}

bool TKvnHeldResources::Admits(const QList<Item>& wanted) const {
    for (const Holding& holding : m_holdings) {
        const bool heldExclusive = holding.mode == kExclusive;
        for (const Item& item : wanted) {
            const bool exclusive = item.mode == kExclusive;
            if (holding.name == item.name) {
                if (heldExclusive || exclusive)
                    return false;
                continue;
            }
            if ((heldExclusive && item.name.startsWith(holding.name)) ||
                (exclusive && holding.name.startsWith(item.name)))
                return false;
        }
    }
    return true;
}

bool TKvnHeldResources::Take(const QList<Item>& items) {
    for (const Item& item : items) {
        Holding* holding = Find(item.name);
        if (!holding) {
            m_holdings.push_back({item.name, item.mode, 1, true, true});
            continue;
        }
        if (item.mode == kExclusive || holding->mode == kExclusive)
            return false;
        ++holding->count;
        holding->changed = true;
    }
    return true;
}

void TKvnHeldResources::Give(const QList<Item>& items) {
    for (const Item& item : items) {
        Holding* holding = Find(item.name);
        if (!holding || holding->count <= 0 || holding->mode != item.mode)
            continue;
        --holding->count;
        holding->changed = true;
    }
}

void TKvnHeldResources::Write(TKvnSqlHelpers& sql, int user, int connectionId) const {
    for (const Holding& holding : m_holdings) {
        if (!holding.changed)
            continue;
        if (holding.inserted) {
            if (holding.count > 0)
                sql.ExecPrepared(
                    {QStringLiteral("INSERT INTO Zasoby (IDPOLACZENIA, OSOBA, ZASOB, TRYB, ILOSC)"),
                     QStringLiteral("VALUES (:idpolaczenia, :osoba, :zasob, :tryb, :ilosc)")},
                    {connectionId, user, holding.name, holding.mode, holding.count});
        } else if (holding.count <= 0) {
            sql.ExecPrepared(
                {QStringLiteral("DELETE FROM Zasoby WHERE IdPolaczenia = :id AND Zasob = :zasob")},
                {connectionId, holding.name});
        } else {
            sql.ExecPrepared({QStringLiteral("UPDATE Zasoby SET ILOSC = :ilosc"),
                              QStringLiteral("WHERE IdPolaczenia = :id AND Zasob = :zasob")},
                             {holding.count, connectionId, holding.name});
        }
    }
}

int TKvnHeldResources::Count(const QString& name) const {
    int count = 0;
    for (const Holding& holding : m_holdings) {
        if (holding.name == name)
            count += holding.count;
    }
    return count;
}
