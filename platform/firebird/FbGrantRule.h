#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// What the two roles of the programs may do with an object of the database. Every program user
// works through the user role, an administrator of the programs through the administrator role
// (SYSDBA may do anything anyway); PUBLIC gets nothing. Every table, view and sequence of the
// schema is named here with its kind: a table the rule does not name gets no grant at all, and the
// schema tests fail on it, so the kind of a new table is decided in the script that makes it.
class FbGrantRule {
public:
    static const QString UserRole;
    static const QString AdminRole;

    enum class Kind {
        // The user role selects, inserts, updates and deletes; so does the administrator role.
        Ordinary,
        // Rows are only added and read, by both roles.
        Audit,
        // The user role reads (and updates only the columns named); the administrator role writes.
        Protected,
        // An ordinary table but for the columns named, which the user role may not update.
        ProtectedColumns,
        // No role reads or writes it: its own procedures do, for the caller's own rows.
        Private,
        // Granted as an ordinary table, but its triggers (Guards) refuse the user role what would
        // change a row past its state: an approved document, a drawn number, a quantity no stock
        // document line accounts for.
        Guarded,
    };

    // How an object is named in GRANT: TABLE stands for tables and views.
    enum class Object { Table, Procedure, Function, Package, Sequence, Exception };

    struct Privilege {
        QString grantee;
        Object object = Object::Table;
        QString name;
        // SELECT, INSERT, UPDATE, DELETE, REFERENCES, EXECUTE or USAGE.
        QString what;
        // A column of an UPDATE or REFERENCES granted for that column alone.
        QString column;

        bool operator==(const Privilege&) const = default;
        QString Grant() const;
        QString Revoke() const;
    };

    // The kind the rule names the table (or view) with; none for a table it does not name, which
    // gets no grant.
    static std::optional<Kind> KindOf(const QString& table);
    // Every table and view the rule names.
    static QStringList Tables();
    // The triggers that keep the rows of a table from the user role; none when the grants alone do.
    static QStringList Guards(const QString& table);
    // Every sequence of the schema is drawn only by the procedures and triggers that give its keys
    // (see ForObject); the rule names each, so a new one is known to be drawn so.
    static bool NamesSequence(const QString& sequence);
    // The columns a Protected table lets the user role update, or the columns a
    // ProtectedColumns table keeps from it.
    static QStringList Columns(const QString& table);

    // What the roles should hold on a table or view with these columns.
    static QList<Privilege> ForTable(const QString& table, const QStringList& columns);
    // Procedures, functions and packages are run and exceptions used by both roles. A sequence is
    // used by no role: a user who could draw from one could also push it to its last value and
    // stop every key drawn from it, so only the procedures and triggers that draw keys use it.
    static QList<Privilege> ForObject(Object object, const QString& name);
    // The use of a sequence by the procedure (Object::Procedure), trigger (Object::Table stands
    // for a trigger here) or function that draws from it.
    static Privilege ForSequenceUser(const QString& sequence, Object module, const QString& name);
};
