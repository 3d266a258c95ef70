#include "platform/firebird/FbSchemaApplier.h"

#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbError.h"
#include "platform/firebird/FbGrantRule.h"
#include "platform/firebird/FbScriptResume.h"
#include "platform/firebird/FbScriptSplitter.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

namespace {

const QString kVersionTable = QStringLiteral("WERSJE_SCHEMATU");
// The statements done of a script under way; its row goes when the script is recorded.
const QString kProgressTable = QStringLiteral("POSTEP_SCHEMATU");

FbTransactionOptions ScriptTransaction() {
    FbTransactionOptions options = FbTransactionOptions::Waiting();
    options.isolation = FbTransactionOptions::Isolation::Snapshot;
    return options;
}

// isql's own commands: they set up isql, not the database.
bool IsClientCommand(const QString& sql) {
    static const QRegularExpression command(
        QStringLiteral("^(SET\\s+(SQL\\s+DIALECT|NAMES|AUTODDL|ECHO|BAIL|LIST|STATS|PLAN|PLANONLY|HEADING|"
                       "WARNINGS|COUNT|BLOBDISPLAY|TIME|WIDTH|ROWCOUNT)\\b|COMMIT(\\s+WORK)?$)"),
        QRegularExpression::CaseInsensitiveOption);
    return command.match(sql).hasMatch();
}

bool IsForbidden(const QString& sql) {
    static const QRegularExpression forbidden(
        QStringLiteral(
            "^(CREATE\\s+(DATABASE|SCHEMA)|CONNECT|INPUT|OUTPUT|SHELL|ROLLBACK|DROP\\s+DATABASE)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return forbidden.match(sql).hasMatch();
}

// The number a script's name begins with, which places it among the scripts; none when the name
// does not begin with a digit (or the number is past counting).
std::optional<qulonglong> ScriptNumber(QStringView name) {
    qsizetype digits = 0;
    while (digits < name.size() && name.at(digits) >= u'0' && name.at(digits) <= u'9')
        ++digits;
    bool ok = false;
    const qulonglong number = name.left(digits).toULongLong(&ok);
    return digits > 0 && ok ? std::optional(number) : std::nullopt;
}

// Orders names already in name order by their numbers; a stable sort keeps the scripts of one
// number in name order. A recorded name is "prefix/script": the scripts of one prefix stay together.
void SortAsApplied(QStringList& names) {
    const auto key = [](const QString& name) {
        const qsizetype slash = name.lastIndexOf(u'/');
        const QStringView script = QStringView(name).mid(slash + 1);
        return std::pair(QStringView(name).left(slash + 1),
                         ScriptNumber(script).value_or(std::numeric_limits<qulonglong>::max()));
    };
    std::stable_sort(names.begin(), names.end(),
                     [&key](const QString& a, const QString& b) { return key(a) < key(b); });
}

} // namespace

FbSchemaApplier::FbSchemaApplier(FbConnection& connection) : m_connection(connection) {}

QStringList FbSchemaApplier::Scripts(const QString& folder) {
    const QDir dir(folder);
    if (!dir.exists())
        throw FbError(QStringLiteral("Brak katalogu skryptów bazy danych: %1").arg(folder));
    QStringList names = dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    for (const QString& name : names)
        if (!ScriptNumber(name))
            throw FbError(QStringLiteral("Nazwa skryptu bazy danych %1 (%2) nie zaczyna się od numeru")
                              .arg(name, folder));
    SortAsApplied(names);
    return names;
}

QString FbSchemaApplier::ReadScript(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FbError(QStringLiteral("Nie można odczytać skryptu bazy danych: %1").arg(path));
    return QString::fromUtf8(file.readAll());
}

bool FbSchemaApplier::HasTable(const QString& table) {
    FbStatement exists(m_connection,
                       QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :NAZWA"));
    exists.SetParam(QStringLiteral("NAZWA"), table);
    exists.Execute();
    exists.Fetch();
    return exists.Value(0).toInt() > 0;
}

void FbSchemaApplier::EnsureTables() {
    if (!HasTable(kVersionTable))
        m_connection.ExecuteImmediate(QStringLiteral("CREATE TABLE %1 (\n"
                                                     "  SKRYPT VARCHAR(100) NOT NULL,\n"
                                                     "  ZASTOSOWANO TIMESTAMP NOT NULL,\n"
                                                     "  CONSTRAINT PK_%1 PRIMARY KEY (SKRYPT)\n"
                                                     ")")
                                          .arg(kVersionTable));
    if (!HasTable(kProgressTable))
        m_connection.ExecuteImmediate(QStringLiteral("CREATE TABLE %1 (\n"
                                                     "  SKRYPT VARCHAR(100) NOT NULL,\n"
                                                     "  POLECENIE INTEGER NOT NULL,\n"
                                                     "  CONSTRAINT PK_%1 PRIMARY KEY (SKRYPT)\n"
                                                     ")")
                                          .arg(kProgressTable));
}

QStringList FbSchemaApplier::Applied() {
    if (!HasTable(kVersionTable))
        return {};
    FbStatement select(m_connection,
                       QStringLiteral("SELECT SKRYPT FROM %1 ORDER BY SKRYPT").arg(kVersionTable));
    select.Execute();
    QStringList names;
    while (select.Fetch())
        names << select.Value(0).toString();
    SortAsApplied(names);
    return names;
}

QStringList FbSchemaApplier::Pending(const QString& folder, const QString& prefix) {
    const QStringList applied = Applied();
    QStringList pending;
    for (const QString& name : Scripts(folder))
        if (!applied.contains(prefix + name))
            pending << name;
    return pending;
}

QStringList FbSchemaApplier::Apply(const QString& folder, const QString& prefix) {
    EnsureTables();
    EnsureRoles();
    const QStringList pending = Pending(folder, prefix);
    // A database whose grants were changed by hand (or made before the roles) is brought back
    // to the rule even when it has every script.
    if (pending.isEmpty())
        GrantByRule();
    for (const QString& name : pending) {
        ApplyScript(prefix + name, ReadScript(QDir(folder).filePath(name)), name == pending.last());
        if (m_onApplied)
            m_onApplied(prefix + name);
    }
    if (prefix.isEmpty())
        RaiseVersion();
    return pending;
}

double FbSchemaApplier::SchemaVersion(const QStringList& scripts) {
    qulonglong highest = 0;
    for (const QString& name : scripts)
        highest =
            std::max(highest, ScriptNumber(QStringView(name).mid(name.lastIndexOf(u'/') + 1)).value_or(0));
    return static_cast<double>(highest) / 100;
}

// Only raised: a database whose version was set otherwise (the documents database) keeps it.
void FbSchemaApplier::RaiseVersion() {
    if (!HasTable(QStringLiteral("BAZA")))
        return;
    QStringList schema;
    for (const QString& name : Applied())
        if (!name.contains(u'/'))
            schema << name;
    const double version = SchemaVersion(schema);
    FbTransaction transaction(m_connection, ScriptTransaction());
    FbStatement raise(m_connection, QStringLiteral("UPDATE Baza SET WERSJA = :WERSJA WHERE WERSJA < :NIZSZA"),
                      &transaction);
    raise.SetParam(QStringLiteral("WERSJA"), version);
    raise.SetParam(QStringLiteral("NIZSZA"), version);
    raise.Execute(&transaction);
    transaction.Commit();
}

void FbSchemaApplier::Intend(const QString& folder, const QString& prefix) {
    EnsureTables();
    FbTransaction transaction(m_connection, ScriptTransaction());
    FbStatement intend(m_connection,
                       QStringLiteral("UPDATE OR INSERT INTO %1 (SKRYPT, POLECENIE) VALUES (:SKRYPT, 0)\n"
                                      "MATCHING (SKRYPT)")
                           .arg(kProgressTable));
    for (const QString& name : Pending(folder, prefix)) {
        intend.SetParam(QStringLiteral("SKRYPT"), prefix + name);
        intend.Execute(&transaction);
    }
    transaction.Commit();
}

bool FbSchemaApplier::Intended(const QString& prefix) {
    for (const QString& table : {kVersionTable, kProgressTable}) {
        if (!HasTable(table))
            continue;
        FbStatement select(
            m_connection,
            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE SKRYPT STARTING WITH :PREFIKS").arg(table));
        select.SetParam(QStringLiteral("PREFIKS"), prefix);
        select.Execute();
        select.Fetch();
        if (select.Value(0).toInt() > 0)
            return true;
    }
    return false;
}

int FbSchemaApplier::StatementsDone(const QString& recorded) {
    FbStatement select(m_connection,
                       QStringLiteral("SELECT POLECENIE FROM %1 WHERE SKRYPT = :SKRYPT").arg(kProgressTable));
    select.SetParam(QStringLiteral("SKRYPT"), recorded);
    select.Execute();
    return select.Fetch() ? select.Value(0).toInt() : -1;
}

void FbSchemaApplier::ApplyScript(const QString& recorded, const QString& text, bool last) {
    const QList<FbScriptStatement> statements = FbScriptSplitter::Split(text);
    FbStatement progress(
        m_connection,
        QStringLiteral("UPDATE OR INSERT INTO %1 (SKRYPT, POLECENIE) VALUES (:SKRYPT, :POLECENIE)\n"
                       "MATCHING (SKRYPT)")
            .arg(kProgressTable));
    // Without a progress row the script is new, or an older version of the tool stopped in it.
    const int done = StatementsDone(recorded);
    const qsizetype first = done >= 0 ? done : FbScriptResume::StatementsFound(m_connection, statements);
    for (qsizetype index = first; index < statements.size(); ++index) {
        const FbScriptStatement& statement = statements.at(index);
        const QString where = QStringLiteral("Skrypt %1, wiersz %2:").arg(recorded).arg(statement.line);
        if (IsClientCommand(statement.sql))
            continue;
        if (IsForbidden(statement.sql))
            throw FbError(where + QStringLiteral(" polecenie niedozwolone w skrypcie bazy danych"));
        try {
            FbTransaction transaction(m_connection, ScriptTransaction());
            m_connection.ExecuteImmediate(statement.sql, &transaction);
            progress.SetParam(QStringLiteral("SKRYPT"), recorded);
            progress.SetParam(QStringLiteral("POLECENIE"), static_cast<int>(index + 1));
            progress.Execute(&transaction);
            transaction.Commit();
        } catch (const FbError& error) {
            throw error.WithContext(where);
        }
    }
    Finish(recorded, last);
}

void FbSchemaApplier::Finish(const QString& recorded, bool last) {
    FbTransaction transaction(m_connection, ScriptTransaction());
    if (last)
        GrantByRule(transaction);
    FbStatement record(m_connection,
                       QStringLiteral("INSERT INTO %1 (SKRYPT, ZASTOSOWANO)\n"
                                      "VALUES (:SKRYPT, CURRENT_TIMESTAMP)")
                           .arg(kVersionTable),
                       &transaction);
    record.SetParam(QStringLiteral("SKRYPT"), recorded);
    record.Execute(&transaction);
    FbStatement forget(m_connection,
                       QStringLiteral("DELETE FROM %1 WHERE SKRYPT = :SKRYPT").arg(kProgressTable),
                       &transaction);
    forget.SetParam(QStringLiteral("SKRYPT"), recorded);
    forget.Execute(&transaction);
    transaction.Commit();
}

void FbSchemaApplier::GrantByRule() {
    EnsureRoles();
    FbTransaction transaction(m_connection, ScriptTransaction());
    GrantByRule(transaction);
    transaction.Commit();
}

void FbSchemaApplier::EnsureRoles() {
    for (const QString& role : {FbGrantRule::UserRole, FbGrantRule::AdminRole}) {
        FbStatement exists(m_connection,
                           QStringLiteral("SELECT COUNT(*) FROM RDB$ROLES WHERE RDB$ROLE_NAME = :NAZWA"));
        exists.SetParam(QStringLiteral("NAZWA"), role);
        exists.Execute();
        exists.Fetch();
        const bool missing = exists.Value(0).toInt() == 0;
        exists.Close();
        if (missing)
            m_connection.ExecuteImmediate(QStringLiteral("CREATE ROLE ") + role);
    }
}

namespace {

using Privilege = FbGrantRule::Privilege;
using Object = FbGrantRule::Object;

QList<QStringList> Rows(FbConnection& connection, FbTransaction& transaction, const QString& sql) {
    FbStatement select(connection, sql, &transaction);
    select.Execute(&transaction);
    QList<QStringList> rows;
    while (select.Fetch()) {
        QStringList row;
        for (int i = 0; i < select.ColumnCount(); ++i)
            row << select.Value(i).toString().trimmed();
        rows << row;
    }
    return rows;
}

QString Key(Object object, const QString& name) {
    return QString::number(static_cast<int>(object)) + u'|' + name;
}

// The objects of the database's own (not the system's), by kind and name.
QHash<QString, Object> OwnObjects(FbConnection& connection, FbTransaction& transaction) {
    const std::pair<Object, QString> kinds[] = {
        {Object::Table, QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS "
                                       "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0")},
        {Object::Procedure,
         QStringLiteral("SELECT RDB$PROCEDURE_NAME FROM RDB$PROCEDURES "
                        "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$PACKAGE_NAME IS NULL")},
        {Object::Function,
         QStringLiteral("SELECT RDB$FUNCTION_NAME FROM RDB$FUNCTIONS "
                        "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$PACKAGE_NAME IS NULL "
                        "AND COALESCE(RDB$LEGACY_FLAG, 0) = 0")},
        {Object::Package, QStringLiteral("SELECT RDB$PACKAGE_NAME FROM RDB$PACKAGES "
                                         "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0")},
        {Object::Sequence, QStringLiteral("SELECT RDB$GENERATOR_NAME FROM RDB$GENERATORS "
                                          "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0")},
        {Object::Exception, QStringLiteral("SELECT RDB$EXCEPTION_NAME FROM RDB$EXCEPTIONS "
                                           "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0")},
    };
    QHash<QString, Object> objects;
    for (const auto& [kind, sql] : kinds)
        for (const QStringList& row : Rows(connection, transaction, sql))
            objects.insert(Key(kind, row.at(0)), kind);
    return objects;
}

std::optional<Object> ObjectOfType(int type) {
    switch (type) {
    case 0:
    case 1:
        return Object::Table;
    case 5:
        return Object::Procedure;
    case 7:
        return Object::Exception;
    case 14:
        return Object::Sequence;
    case 15:
        return Object::Function;
    case 18:
        return Object::Package;
    default:
        return std::nullopt;
    }
}

QString PrivilegeWord(const QString& letter) {
    static const QHash<QString, QString> words = {
        {QStringLiteral("S"), QStringLiteral("SELECT")},     {QStringLiteral("I"), QStringLiteral("INSERT")},
        {QStringLiteral("U"), QStringLiteral("UPDATE")},     {QStringLiteral("D"), QStringLiteral("DELETE")},
        {QStringLiteral("R"), QStringLiteral("REFERENCES")}, {QStringLiteral("X"), QStringLiteral("EXECUTE")},
        {QStringLiteral("G"), QStringLiteral("USAGE")},
    };
    return words.value(letter);
}

} // namespace

QList<FbGrantRule::Privilege> FbSchemaApplier::WantedPrivileges(FbTransaction& transaction) {
    const QHash<QString, Object> objects = OwnObjects(m_connection, transaction);
    QHash<QString, QStringList> columns;
    for (const QStringList& row :
         Rows(m_connection, transaction,
              QStringLiteral("SELECT F.RDB$RELATION_NAME, F.RDB$FIELD_NAME FROM RDB$RELATION_FIELDS F "
                             "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = F.RDB$RELATION_NAME "
                             "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1, F.RDB$FIELD_POSITION")))
        columns[row.at(0)] << row.at(1);
    QList<Privilege> wanted;
    for (auto it = objects.constBegin(); it != objects.constEnd(); ++it) {
        const QString name = it.key().section(u'|', 1);
        wanted += it.value() == Object::Table ? FbGrantRule::ForTable(name, columns.value(name))
                                              : FbGrantRule::ForObject(it.value(), name);
    }
    return wanted;
}

QList<FbGrantRule::Privilege> FbSchemaApplier::HeldPrivileges(FbTransaction& transaction) {
    const QHash<QString, Object> objects = OwnObjects(m_connection, transaction);
    QList<Privilege> held;
    for (const QStringList& row :
         Rows(m_connection, transaction,
              QStringLiteral(
                  "SELECT RDB$USER, RDB$RELATION_NAME, RDB$PRIVILEGE, RDB$FIELD_NAME, RDB$OBJECT_TYPE "
                  "FROM RDB$USER_PRIVILEGES WHERE RDB$USER IN ('PUBLIC', '%1', '%2')")
                  .arg(FbGrantRule::UserRole, FbGrantRule::AdminRole))) {
        const std::optional<Object> object = ObjectOfType(row.at(4).toInt());
        const QString what = PrivilegeWord(row.at(2));
        if (!object || what.isEmpty() || !objects.contains(Key(*object, row.at(1))))
            continue;
        held.append({row.at(0), *object, row.at(1), what, row.at(3)});
    }
    return held;
}

void FbSchemaApplier::GrantByRule(FbTransaction& transaction) {
    const QList<Privilege> wanted = WantedPrivileges(transaction);
    const QList<Privilege> held = HeldPrivileges(transaction);
    QSet<QString> wantedTexts;
    for (const Privilege& p : wanted)
        wantedTexts.insert(p.Grant());
    QSet<QString> heldTexts;
    for (const Privilege& p : held) {
        heldTexts.insert(p.Grant());
        if (!wantedTexts.contains(p.Grant()))
            m_connection.ExecuteImmediate(p.Revoke(), &transaction);
    }
    for (const Privilege& p : wanted)
        if (!heldTexts.contains(p.Grant()))
            m_connection.ExecuteImmediate(p.Grant(), &transaction);
    GrantSequencesToTheirModules(transaction);
}

void FbSchemaApplier::GrantSequencesToTheirModules(FbTransaction& transaction) {
    // The roles use no sequence, so each procedure, trigger and function that draws from one needs
    // that use of its own.
    QSet<QString> held;
    for (const QStringList& row :
         Rows(m_connection, transaction,
              QStringLiteral(
                  "SELECT RDB$RELATION_NAME, RDB$USER_TYPE, RDB$USER FROM RDB$USER_PRIVILEGES "
                  "WHERE RDB$OBJECT_TYPE = 14 AND RDB$PRIVILEGE = 'G' AND RDB$USER_TYPE IN (2, 5, 15)")))
        held.insert(row.join(u'|'));
    for (const QStringList& row :
         Rows(m_connection, transaction,
              QStringLiteral(
                  "SELECT DISTINCT D.RDB$DEPENDED_ON_NAME, D.RDB$DEPENDENT_TYPE, D.RDB$DEPENDENT_NAME "
                  "FROM RDB$DEPENDENCIES D JOIN RDB$GENERATORS G "
                  "ON G.RDB$GENERATOR_NAME = D.RDB$DEPENDED_ON_NAME "
                  "WHERE D.RDB$DEPENDED_ON_TYPE = 14 AND D.RDB$DEPENDENT_TYPE IN (2, 5, 15) "
                  "AND COALESCE(G.RDB$SYSTEM_FLAG, 0) = 0"))) {
        if (held.contains(row.join(u'|')))
            continue;
        const int type = row.at(1).toInt();
        const Object module = type == 2 ? Object::Table : type == 15 ? Object::Function : Object::Procedure;
        m_connection.ExecuteImmediate(FbGrantRule::ForSequenceUser(row.at(0), module, row.at(2)).Grant(),
                                      &transaction);
    }
}

void FbSchemaApplier::Run(const QString& folder) {
    for (const QString& name : Scripts(folder))
        RunScript(name, ReadScript(QDir(folder).filePath(name)));
}

void FbSchemaApplier::RunScript(const QString& name, const QString& text) {
    for (const FbScriptStatement& statement : FbScriptSplitter::Split(text)) {
        const QString where = QStringLiteral("Skrypt %1, wiersz %2:").arg(name).arg(statement.line);
        if (IsClientCommand(statement.sql))
            continue;
        if (IsForbidden(statement.sql))
            throw FbError(where + QStringLiteral(" polecenie niedozwolone w skrypcie bazy danych"));
        try {
            FbTransaction transaction(m_connection, ScriptTransaction());
            m_connection.ExecuteImmediate(statement.sql, &transaction);
            transaction.Commit();
        } catch (const FbError& error) {
            throw error.WithContext(where);
        }
    }
}
