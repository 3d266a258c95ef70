#include "framework/session/KvnHeldResources.h"

#include "framework/session/KvnSqlHelpers.h"
#include "framework/text/KvnFunc.h"

#include <algorithm>

namespace {

const QString kExclusive = QStringLiteral("1");

// The length of the name column: a longer name is never held, though its leading parts may be.
constexpr int kLongestName = 100;
// The longest text of names the clash read takes at once.
constexpr int kListChunk = 2000;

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

TKvnHeldResources::ForRequest TKvnHeldResources::AroundRequest(TKvnSqlHelpers& sql, int connectionId,
                                                               const QList<Item>& wanted) {
    // The names go in one text and the block walks them, so the statement is the same whatever
    // the number and the length of the names and is prepared once (the statement cache no longer
    // prepares it anew for every length). For each name: the session's own row of it, then the
    // other sessions' holdings of the names below it, through the index on the name as one
    // range, and of each of its leading parts (the names it lies below), each through the same
    // index. An empty name lies above every name.
    static const QStringList text{
        QStringLiteral("EXECUTE BLOCK (ID INTEGER = :id, NAZWY VARCHAR(%1) = :nazwy)").arg(kListChunk),
        QStringLiteral("RETURNS (WLASNE INTEGER, ZASOB TYPE OF COLUMN Zasoby.Zasob, TRYB TYPE OF COLUMN "
                       "Zasoby.Tryb, ILOSC INTEGER)"),
        QStringLiteral("AS"),
        QStringLiteral("DECLARE RESZTA VARCHAR(%1);").arg(kListChunk),
        QStringLiteral("DECLARE NAZWA VARCHAR(%1);").arg(kListChunk),
        QStringLiteral("DECLARE P INTEGER;"),
        QStringLiteral("DECLARE L INTEGER;"),
        QStringLiteral("DECLARE DO_L INTEGER;"),
        QStringLiteral("BEGIN"),
        QStringLiteral("  RESZTA = NAZWY;"),
        QStringLiteral("  WHILE (RESZTA <> '') DO BEGIN"),
        QStringLiteral("    P = POSITION(';' IN RESZTA);"),
        QStringLiteral("    NAZWA = SUBSTRING(RESZTA FROM 1 FOR P - 1);"),
        QStringLiteral("    RESZTA = SUBSTRING(RESZTA FROM P + 1);"),
        QStringLiteral("    WLASNE = 1;"),
        QStringLiteral("    FOR SELECT Zasob, Tryb, Ilosc FROM Zasoby"),
        QStringLiteral("      WHERE IdPolaczenia = :ID AND Zasob = :NAZWA"),
        QStringLiteral("      INTO :ZASOB, :TRYB, :ILOSC DO SUSPEND;"),
        QStringLiteral("    WLASNE = 0;"),
        QStringLiteral("    FOR SELECT Zasob, Tryb, SUM(Ilosc) FROM Zasoby"),
        QStringLiteral("      WHERE Zasob STARTING WITH :NAZWA AND IdPolaczenia <> :ID"),
        QStringLiteral("      GROUP BY Zasob, Tryb INTO :ZASOB, :TRYB, :ILOSC DO SUSPEND;"),
        QStringLiteral("    L = 1;"),
        QStringLiteral("    DO_L = MINVALUE(CHAR_LENGTH(NAZWA) - 1, %1);").arg(kLongestName),
        QStringLiteral("    WHILE (L <= DO_L) DO BEGIN"),
        QStringLiteral("      FOR SELECT Zasob, Tryb, SUM(Ilosc) FROM Zasoby"),
        QStringLiteral("        WHERE Zasob = LEFT(:NAZWA, :L) AND IdPolaczenia <> :ID"),
        QStringLiteral("        GROUP BY Zasob, Tryb INTO :ZASOB, :TRYB, :ILOSC DO SUSPEND;"),
        QStringLiteral("      L = L + 1;"),
        QStringLiteral("    END"),
        QStringLiteral("  END"),
        QStringLiteral("END")};
    // Every name ends with ';', so that an empty one is a name too; a long list goes in parts.
    QStringList chunks{QString()};
    for (const Item& item : wanted) {
        const QString name = item.name + u';';
        if (!chunks.back().isEmpty() && chunks.back().size() + name.size() > kListChunk)
            chunks.push_back(QString());
        chunks.back() += name;
    }
    ForRequest read;
    for (const QString& chunk : chunks) {
        TKvnSqlQuery& rows = sql.OpenPrepared(text, {connectionId, chunk});
        for (; !rows.Eof(); rows.Next()) {
            const QString name = rows.FieldByName(QStringLiteral("ZASOB")).AsString();
            const bool own = rows.FieldByName(QStringLiteral("WLASNE")).AsInteger() == 1;
            // A name asked for twice is the session's once.
            if (own && read.own.Find(name))
                continue;
            (own ? read.own : read.others)
                .m_holdings.push_back({name, rows.FieldByName(QStringLiteral("TRYB")).AsString().trimmed(),
                                       rows.FieldByName(QStringLiteral("ILOSC")).AsInteger()});
        }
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

void TKvnHeldResources::GiveBack(TKvnSqlHelpers& sql, int connectionId, const QList<Item>& items) {
    QStringList header{QStringLiteral("ID INTEGER = :id")};
    QStringList body;
    QVariantList params{connectionId};
    for (const Item& item : items) {
        // Longer than the columns: never held.
        if (item.name.size() > kLongestName || item.mode.size() > 1)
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
