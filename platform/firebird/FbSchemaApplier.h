#pragma once

#include "platform/firebird/FbGrantRule.h"

#include <QString>
#include <QStringList>
#include <functional>

class FbConnection;
class FbTransaction;

// Builds and upgrades a database from the scripts of a folder (*.sql, applied in the order of the
// number each name begins with, so that 1000_x.sql follows 950_x.sql; scripts of one number in the
// order of their names). Each applied script is recorded in WERSJE_SCHEMATU under its name, so an
// upgrade runs only the scripts the database has not had yet. Firebird cannot use a table in the
// transaction that created it, so a script cannot be one transaction; instead every statement is
// committed together with the count of the script's statements done (POSTEP_SCHEMATU), and the
// script's record replaces that count in the transaction of its last step. Whenever the work stops,
// even killed, the next Apply finds each script either recorded or knows where to go on, and never
// runs a statement twice.
// Every user of the programs is a server user, so the server holds the rights too: the last script's
// record is committed together with the grants of FbGrantRule to the user and administrator roles
// (made here when missing), for every table, view, procedure, function, package, sequence and
// exception, and whatever PUBLIC or the roles held beyond that rule is revoked. The scripts travel
// as resources: ":/schema/main" for the main database, ":/schema/documents" for the documents database,
// ":/schema/demo/main" for the demo data; a folder on disk works the same.
class FbSchemaApplier {
public:
    explicit FbSchemaApplier(FbConnection& connection);

    static QString SchemaFolder(const QString& name) { return QStringLiteral(":/schema/") + name; }
    // The scripts of a folder in the order they are applied; a script whose name does not begin
    // with a number has no place in that order and is refused.
    static QStringList Scripts(const QString& folder);

    // The version a database has from its schema scripts: the highest number a script's name
    // begins with, over 100 (script 950 gives 9.50). A new script numbered above the others raises
    // it by being there; no list of versions needs to be edited beside it.
    static double SchemaVersion(const QStringList& scripts);

    // Called with each script's recorded name once it is applied.
    void SetOnApplied(std::function<void(const QString&)> onApplied) { m_onApplied = std::move(onApplied); }

    // The scripts recorded as applied, in the order they are applied (those under one prefix
    // together); none when the database has no record yet. Reads only.
    QStringList Applied();
    // The scripts of the folder not recorded yet; a prefix tells the scripts of one folder from
    // another's where several folders are recorded in one database (the demo data).
    QStringList Pending(const QString& folder, const QString& prefix = {});
    // Applies the pending scripts in order, going on where an interrupted run stopped, and returns
    // their names. A failing statement stops the work with an error naming the script and its line;
    // the statements before it stay applied and are not run again. Without a prefix (the schema
    // itself, not a data set) a database with table Baza has its version raised to SchemaVersion
    // of the scripts it holds once they are all in, so that an interrupted upgrade leaves the
    // older version that programs refuse.
    QStringList Apply(const QString& folder, const QString& prefix = {});
    // Notes that the scripts of the folder are to be applied, so that an interrupted creation can
    // be told from a finished one and finished later (the demo data after the schema).
    void Intend(const QString& folder, const QString& prefix);
    // Whether scripts recorded under the prefix were applied or intended.
    bool Intended(const QString& prefix);
    // Brings the roles' privileges to the rule (see above); repeating it changes nothing.
    void GrantByRule();
    // Runs every script of the folder without recording it (data sets such as the demo data).
    void Run(const QString& folder);
    // Runs one script's statements, each committed on its own as isql does with DDL.
    void RunScript(const QString& name, const QString& text);

private:
    bool HasTable(const QString& table);
    void RaiseVersion();
    void EnsureTables();
    // The statements done by the progress row; -1 when the script has none.
    int StatementsDone(const QString& recorded);
    void ApplyScript(const QString& recorded, const QString& text, bool last);
    void Finish(const QString& recorded, bool last);
    void EnsureRoles();
    void GrantByRule(FbTransaction& transaction);
    void GrantSequencesToTheirModules(FbTransaction& transaction);
    QList<FbGrantRule::Privilege> WantedPrivileges(FbTransaction& transaction);
    QList<FbGrantRule::Privilege> HeldPrivileges(FbTransaction& transaction);
    static QString ReadScript(const QString& path);

    FbConnection& m_connection;
    std::function<void(const QString&)> m_onApplied;
};
