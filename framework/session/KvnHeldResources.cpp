#include "framework/session/KvnHeldResources.h"

#include "framework/session/KvnSqlHelpers.h"
#include "framework/text/KvnFunc.h"

#include <algorithm>

namespace {

const QString kExclusive = QStringLiteral("1");

// The width of Zasoby.Zasob.
constexpr int kLongestName = 100;

} // namespace

QList<TKvnHeldResources::Item> TKvnHeldResources::Items(const QString& text) {
    QList<Item> items;
    QString rest = text;
    while (!rest.isEmpty()) {
        const QString item = CutToken(rest, u';');
        if (item.isEmpty())
            break;
        // A longer name is held by its first characters: as a name stands for every name that
        // begins with it, the cut name clashes with all the whole one clashes with (and with a
        // few more), where the whole one would not fit the column and every try would fail.
        items.push_back({PairName(item).left(kLongestName), PairValue(item).trimmed()});
    }
    return items;
}

TKvnHeldResources TKvnHeldResources::OfSession(TKvnSqlHelpers& sql, int connectionId) {
    return Read(sql, QStringLiteral("="), connectionId);
}

TKvnHeldResources TKvnHeldResources::OfOtherSessions(TKvnSqlHelpers& sql, int connectionId) {
    return Read(sql, QStringLiteral("<>"), connectionId);
}

TKvnHeldResources::ForRequest TKvnHeldResources::AroundRequest(TKvnSqlHelpers& sql, int connectionId,
                                                               const QList<Item>& wanted) {
    const bool everything =
        std::any_of(wanted.begin(), wanted.end(), [](const Item& item) { return item.name.isEmpty(); });
    QStringList names;
    if (everything)
        names.push_back(QString());
    else
        for (const Item& item : wanted)
            names.push_back(item.name);
    return ReadAround(sql, connectionId, names);
}

TKvnHeldResources::ForRequest TKvnHeldResources::AroundNames(TKvnSqlHelpers& sql, int connectionId,
                                                             const QList<Item>& wanted) {
    if (wanted.isEmpty())
        return ReadAround(sql, connectionId, {});
    QString common = wanted.front().name;
    for (const Item& item : wanted) {
        qsizetype same = 0;
        const qsizetype longest = std::min(common.size(), item.name.size());
        while (same < longest && common.at(same) == item.name.at(same))
            ++same;
        common.truncate(same);
    }
    return ReadAround(sql, connectionId, {common});
}

// The session's own rows, then for each name the names below it through the index on the name as
// one range and the names above it as the list of its leading parts; an empty name lies above
// every name.
TKvnHeldResources::ForRequest TKvnHeldResources::ReadAround(TKvnSqlHelpers& sql, int connectionId,
                                                            const QStringList& names) {
    QStringList text{QStringLiteral("SELECT 1 AS WLASNE, Zasob, Tryb, Ilosc FROM Zasoby"),
                     QStringLiteral("WHERE IdPolaczenia = :id")};
    QVariantList params{connectionId};
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString& name = names.at(i);
        text.push_back(QStringLiteral("UNION ALL SELECT 0, Zasob, Tryb, SUM(Ilosc) FROM Zasoby"));
        params.push_back(connectionId);
        if (name.isEmpty()) {
            text.push_back(QStringLiteral("WHERE IdPolaczenia <> :id%1").arg(i));
        } else {
            QString where =
                QStringLiteral("WHERE IdPolaczenia <> :id%1 AND (Zasob STARTING WITH :zasob%1").arg(i);
            params.push_back(name);
            QStringList above;
            for (qsizetype length = 1; length < name.size(); ++length) {
                above.push_back(QStringLiteral(":p%1_%2").arg(i).arg(length));
                params.push_back(name.left(length));
            }
            if (!above.isEmpty())
                where += QStringLiteral(" OR Zasob IN (") + above.join(QStringLiteral(", ")) + u')';
            text.push_back(where + u')');
        }
        text.push_back(QStringLiteral("GROUP BY Zasob, Tryb"));
    }
    TKvnSqlQuery& rows = sql.ExecPrepared(text, params);
    ForRequest read;
    for (; !rows.Eof(); rows.Next()) {
        TKvnHeldResources& whose =
            rows.FieldByName(QStringLiteral("WLASNE")).AsInteger() == 1 ? read.own : read.others;
        whose.m_holdings.push_back({rows.FieldByName(QStringLiteral("Zasob")).AsString(),
                                    rows.FieldByName(QStringLiteral("Tryb")).AsString().trimmed(),
                                    rows.FieldByName(QStringLiteral("Ilosc")).AsInteger()});
    }
    return read;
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
    if (m_index.size() != m_holdings.size()) {
        m_index.clear();
        for (qsizetype i = 0; i < m_holdings.size(); ++i)
            m_index.insert(m_holdings.at(i).name, i);
    }
    const auto it = m_index.constFind(name);
    return it == m_index.constEnd() ? nullptr : &m_holdings[*it];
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
            m_index.insert(item.name, m_holdings.size() - 1);
            continue;
        }
        if (item.mode == kExclusive || holding->mode == kExclusive)
            return false;
        ++holding->count;
        holding->changed = true;
    }
    return true;
}

void TKvnHeldResources::GiveBack(TKvnSqlHelpers& sql, int connectionId, const QList<Item>& items) {
    QStringList header{QStringLiteral("ID INTEGER = :id")};
    QStringList body;
    QVariantList params{connectionId};
    for (const Item& item : items) {
        // A mode longer than the column: never held.
        if (item.mode.size() > 1)
            continue;
        const int i = static_cast<int>(params.size());
        header.push_back(QStringLiteral("Z%1 TYPE OF COLUMN Zasoby.Zasob = :z%1").arg(i));
        header.push_back(QStringLiteral("T%1 VARCHAR(1) = :t%1").arg(i));
        params << item.name << item.mode;
        const QString where = QStringLiteral("    WHERE IdPolaczenia = :ID AND Zasob = :Z%1 AND "
                                             "COALESCE(TRIM(Tryb), '') = :T%1 AND Ilosc ")
                                  .arg(i);
        body << QStringLiteral("  UPDATE Zasoby SET Ilosc = Ilosc - 1") << where + QStringLiteral("> 1;")
             << QStringLiteral("  IF (ROW_COUNT = 0) THEN DELETE FROM Zasoby")
             << where + QStringLiteral("= 1;");
    }
    if (body.isEmpty())
        return;
    QStringList text{QStringLiteral("EXECUTE BLOCK (") + header.join(QStringLiteral(", ")) + u')',
                     QStringLiteral("AS"), QStringLiteral("BEGIN")};
    text += body;
    text.push_back(QStringLiteral("END"));
    sql.ExecPrepared(text, params);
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
