#pragma once

// The databases benchmarks measure on: a kept one being made (the file with the main schema and
// one transaction for its data), and one made afresh for a run with a session of the program on it
// and the client library's own attachment beside.

#include "bench/BareFirebird.h"
#include "bench/BenchSupport.h"
#include "framework/program/KvnProgram.h"
#include "platform/firebird/FbConnectOptions.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbSchemaApplier.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"
#include "testsupport/db/FbTestDatabase.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <cstdio>
#include <functional>
#include <optional>

namespace bench {

// A new database file with the main schema.
inline void CreateWithMainSchema(FbConnection& connection, const FbConnectOptions& options) {
    connection.Create(options);
    FbSchemaApplier(connection).Apply(FbSchemaApplier::SchemaFolder(QStringLiteral("main")));
}

// A kept database being made: the file created with the main schema and a transaction begun for
// the benchmark's data, which the generator commits when all is written.
class NewDatabase {
public:
    // The transaction begun at once, or by Begin once the generator has changed the schema's
    // indexes or sequences through the connection (no transaction of its data may be open then).
    enum Start { kNow, kLater };

    // `what`, when given, says what is made beside the schema ("Baza …: <what> ...").
    explicit NewDatabase(const FbConnectOptions& options, const QString& what = QString(),
                         Start start = kNow) {
        if (what.isEmpty()) {
            std::fprintf(stderr, "Tworzenie bazy %s ...\n", qPrintable(options.database));
            CreateWithMainSchema(m_connection, options);
        } else {
            m_connection.Create(options);
            std::fprintf(stderr, "Baza %s: %s ...\n", qPrintable(options.database), qPrintable(what));
            FbSchemaApplier(m_connection).Apply(FbSchemaApplier::SchemaFolder(QStringLiteral("main")));
        }
        if (start == kNow)
            Begin();
    }

    // The transaction begun (made at the first time: a transaction starts as it is made).
    void Begin() {
        if (m_transaction)
            m_transaction->Start();
        else
            m_transaction.emplace(m_connection);
    }

    FbConnection& Connection() { return m_connection; }
    FbTransaction& Transaction() { return *m_transaction; }

    // One statement, its parameters in order, inside the transaction.
    void Exec(const QString& sql, const QVariantList& params = {}) {
        bench::Exec(m_connection, *m_transaction, sql, params);
    }
    // One more run of a statement prepared once, its parameters in order.
    void Put(FbStatement& statement, const QVariantList& params) {
        for (int i = 0; i < params.size(); ++i)
            statement.SetParam(i, params.at(i));
        statement.Execute(&*m_transaction);
    }
    void Commit() { m_transaction->Commit(); }

private:
    FbConnection m_connection;
    std::optional<FbTransaction> m_transaction;
};

// A register of invoices of the year under its key: `kind` its subkind ("XXX" the sales invoices'),
// `name` its name.
inline void InvoiceRegister(NewDatabase& db, int key, int year, const QString& kind, const QString& name) {
    db.Exec(QStringLiteral(
                "INSERT INTO DefinicjeDokKsiegowych (KLUCZ, ROK, TYP, RODZAJ, PODRODZAJ, NAZWA) VALUES "
                "(?, ?, 'F', 'F', '%1', '%2')")
                .arg(kind, name),
            {key, year});
}

// The fixed assets' processed year and month, as the asset module reads them from the program.
inline void AssetsPeriod(TKvnProgram& program, int year, int month) {
    program.Variables.WriteAsInteger(QStringLiteral("Systemowe"), QStringLiteral("Rok.SrodkiTrwale"), year);
    program.Variables.WriteAsInteger(QStringLiteral("Systemowe"), QStringLiteral("Miesiac.SrodkiTrwale"),
                                     month);
}

// Statements run in order outside any transaction of the caller's, as a seed of a fresh database.
inline void ExecAll(FbConnection& connection, const QStringList& sql) {
    for (const QString& s : sql) {
        FbStatement st(connection, s);
        st.Execute();
    }
}

// A run's own database: made afresh and filled by `seed`, the program's session on it (the program
// set up first by `configure` where one is given) and, unless told otherwise, the client library's
// own attachment opened after the session. They end in the reverse order.
class Seeded {
public:
    Seeded(const std::function<void(FbConnection&)>& seed, const QString& programId,
           const std::function<void(TKvnProgram&)>& configure = nullptr, bool bare = true) {
        seed(m_database.Connection());
        if (configure)
            configure(m_program);
        m_session.emplace(m_database.Database(), &m_program, programId);
        if (bare)
            m_bare.emplace(m_database.Options());
    }
    Seeded(const Seeded&) = delete;
    Seeded& operator=(const Seeded&) = delete;

    FbTestDatabase& Database() { return m_database; }
    TKvnProgram& Program() { return m_program; }
    RequiredSession& Session() { return *m_session; }
    BareAttachment& Bare() { return *m_bare; }

private:
    FbTestDatabase m_database;
    TKvnProgram m_program;
    std::optional<RequiredSession> m_session;
    std::optional<BareAttachment> m_bare;
};

} // namespace bench
