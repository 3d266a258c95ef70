#pragma once

#include <QString>
#include <QStringList>

class FbConnection;

// Builds and upgrades a database from the scripts of a folder (*.sql, applied in name order).
// Each applied script is recorded in WERSJE_SCHEMATU, so an upgrade runs only the scripts the
// database has not had yet. Every user of the programs is a server user working on all tables
// (what he may do is decided by the programs' own rights), so after applying scripts every
// table, view, procedure, function, package, sequence and exception is granted to PUBLIC. The scripts travel
// as resources: ":/schema/main" for the main database, ":/schema/documents" for the documents database,
// ":/schema/demo/main" for the demo data; a folder on disk works the same.
class FbSchemaApplier {
public:
    explicit FbSchemaApplier(FbConnection& connection);

    static QString SchemaFolder(const QString& name) { return QStringLiteral(":/schema/") + name; }
    // The scripts of a folder in the order they are applied.
    static QStringList Scripts(const QString& folder);

    // The scripts recorded as applied.
    QStringList Applied();
    QStringList Pending(const QString& folder);
    // Applies the pending scripts in order and returns their names. A failing statement stops
    // the work with an error naming the script and its line; the scripts before it stay applied.
    QStringList Apply(const QString& folder);
    // Grants every object of the database to PUBLIC (see above); repeating it changes nothing.
    void GrantToPublic();
    // Runs every script of the folder without recording it (data sets such as the demo data).
    void Run(const QString& folder);
    // Runs one script's statements, each committed on its own as isql does with DDL.
    void RunScript(const QString& name, const QString& text);

private:
    void EnsureVersionTable();
    static QString ReadScript(const QString& path);

    FbConnection& m_connection;
};
