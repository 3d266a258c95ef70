#pragma once

#include <QHash>
#include <QList>
#include <QString>

class TKvnSqlHelpers;

// The named resources sessions hold (table Zasoby), read once in the caller's transaction:
// either what one session holds, to be changed in memory and written back, or what all the
// other sessions hold, to test a request against. Names and modes are in the stored encoding;
// mode "1" is exclusive, any other shared.
class TKvnHeldResources {
public:
    // One element "NAME=MODE" of a ';'-separated reservation list.
    struct Item {
        QString name;
        QString mode;
    };
    // The elements of the list up to its first empty one.
    static QList<Item> Items(const QString& text);

    static TKvnHeldResources OfSession(TKvnSqlHelpers& sql, int connectionId);
    static TKvnHeldResources OfOtherSessions(TKvnSqlHelpers& sql, int connectionId);
    // What a request needs, read in one statement: what the session holds (to be changed and
    // written back) and what the other sessions hold of the names that can clash with the
    // request: each name itself, the names below it and the names it lies below.
    struct ForRequest;
    static ForRequest AroundRequest(TKvnSqlHelpers& sql, int connectionId, const QList<Item>& wanted);
    // The same for many names of one parent (the documents of one register), read as one range:
    // everything the other sessions hold below the names' common beginning and the names that
    // beginning lies below. It reads more than each name needs where the names have little in
    // common, never less.
    static ForRequest AroundNames(TKvnSqlHelpers& sql, int connectionId, const QList<Item>& wanted);

    // Whether the request can be granted beside these holdings: a name held exclusively blocks
    // itself and every name that begins with it; an exclusive request is blocked by any holding
    // of its name or of a name that begins with it. Letter case counts.
    bool Admits(const QList<Item>& wanted) const;
    // One holding more of each element; false when an element is exclusive and its name is
    // held already, or the name is held exclusively (then nothing must be written).
    bool Take(const QList<Item>& items);
    // One holding fewer of each element the session holds in the same mode, a name given back
    // to nothing going; the others are passed over. One statement, so that a failure leaves
    // nothing half given back and the whole may be tried again.
    static void GiveBack(TKvnSqlHelpers& sql, int connectionId, const QList<Item>& items);
    // How many elements one GiveBack should take at most: a statement's parameters must fit the
    // server's message, so a longer list goes in several.
    static constexpr qsizetype kGiveBackAtOnce = 64;
    // Stores what changed for the session: new names, new counts, and no row for a name no
    // longer held. user: the person the new rows belong to.
    void Write(TKvnSqlHelpers& sql, int user, int connectionId) const;

    // The holdings of the name in all modes, 0 when it is not held.
    int Count(const QString& name) const;

private:
    struct Holding {
        QString name;
        QString mode;
        int count = 0;
        bool inserted = false;
        bool changed = false;
    };

    static TKvnHeldResources Read(TKvnSqlHelpers& sql, const QString& whose, int connectionId);
    static ForRequest ReadAround(TKvnSqlHelpers& sql, int connectionId, const QStringList& names);
    Holding* Find(const QString& name);

    QList<Holding> m_holdings;
    // Where each name stands in m_holdings, made on the first search: a batch takes thousands.
    QHash<QString, qsizetype> m_index;
};

struct TKvnHeldResources::ForRequest {
    TKvnHeldResources own;
    TKvnHeldResources others;
};
