#pragma once

// The baseline of the database benchmarks: the Firebird client library's object API and nothing
// of ours above it. An attachment of its own, statements prepared by hand, input written straight
// into the buffer the statement's metadata lays out, rows fetched into one buffer. A figure of ours
// is worth something only beside what the library alone does for the same work.

#include "platform/firebird/FbClient.h"
#include "platform/firebird/FbConnectOptions.h"

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <cstring>
#include <firebird/Interface.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {

class BareStatus {
public:
    BareStatus() : m_raw(FbClient::Master()->getStatus()), m_wrapper(m_raw) {}
    ~BareStatus() { m_raw->dispose(); }
    BareStatus(const BareStatus&) = delete;
    BareStatus& operator=(const BareStatus&) = delete;
    Firebird::ThrowStatusWrapper* operator&() { return &m_wrapper; }

private:
    Firebird::IStatus* m_raw;
    Firebird::ThrowStatusWrapper m_wrapper;
};

// One prepared statement with its input and output buffers. Parameters are set by position.
class BareStatement {
public:
    BareStatement(Firebird::IAttachment* attachment, Firebird::ITransaction* transaction, const char* sql)
        : m_attachment(attachment) {
        BareStatus status;
        m_statement = attachment->prepare(&status, transaction, 0, sql, 3,
                                          Firebird::IStatement::PREPARE_PREFETCH_METADATA);
        m_input = m_statement->getInputMetadata(&status);
        m_output = m_statement->getOutputMetadata(&status);
        m_in.assign(m_input->getMessageLength(&status), 0);
        m_out.assign(m_output->getMessageLength(&status), 0);
        m_isSelect = m_statement->getType(&status) == isc_info_sql_stmt_select;
    }
    ~BareStatement() {
        try {
            BareStatus status;
            if (m_cursor)
                m_cursor->close(&status);
            m_input->release();
            m_output->release();
            m_statement->free(&status);
        } catch (...) {
            // A benchmark ending on an error reports that error, not this one.
        }
    }
    BareStatement(const BareStatement&) = delete;
    BareStatement& operator=(const BareStatement&) = delete;

    void SetInt(unsigned index, qint64 value) {
        BareStatus status;
        unsigned char* at = m_in.data() + m_input->getOffset(&status, index);
        switch (m_input->getType(&status, index) & ~1u) {
        case SQL_SHORT: {
            const auto v = static_cast<qint16>(value);
            std::memcpy(at, &v, sizeof v);
            break;
        }
        case SQL_LONG: {
            const auto v = static_cast<qint32>(value);
            std::memcpy(at, &v, sizeof v);
            break;
        }
        case SQL_INT64:
            std::memcpy(at, &value, sizeof value);
            break;
        default:
            throw std::runtime_error("BareStatement::SetInt: not an integer parameter");
        }
        SetNull(index, false);
    }
    void SetText(unsigned index, const QByteArray& utf8) {
        BareStatus status;
        unsigned char* at = m_in.data() + m_input->getOffset(&status, index);
        const unsigned length = m_input->getLength(&status, index);
        const auto size = static_cast<unsigned short>(std::min<qsizetype>(utf8.size(), length));
        switch (m_input->getType(&status, index) & ~1u) {
        case SQL_VARYING:
            std::memcpy(at, &size, sizeof size);
            std::memcpy(at + sizeof size, utf8.constData(), size);
            break;
        case SQL_TEXT:
            std::memset(at, ' ', length);
            std::memcpy(at, utf8.constData(), size);
            break;
        default:
            throw std::runtime_error("BareStatement::SetText: not a text parameter");
        }
        SetNull(index, false);
    }
    void SetNull(unsigned index, bool null = true) {
        BareStatus status;
        const short flag = null ? -1 : 0;
        std::memcpy(m_in.data() + m_input->getNullOffset(&status, index), &flag, sizeof flag);
    }

    // A SELECT opens its cursor (Fetch reads it); anything else runs, its one output row (if any)
    // landing in the output buffer.
    void Execute(Firebird::ITransaction* transaction) {
        BareStatus status;
        if (m_cursor) {
            m_cursor->close(&status);
            m_cursor = nullptr;
        }
        if (m_isSelect) {
            m_cursor = m_statement->openCursor(&status, transaction, m_input, m_in.data(), m_output, 0);
            return;
        }
        const bool hasOutput = m_output->getCount(&status) > 0;
        m_statement->execute(&status, transaction, m_input, m_in.data(), hasOutput ? m_output : nullptr,
                             hasOutput ? m_out.data() : nullptr);
    }
    bool Fetch() {
        BareStatus status;
        if (m_cursor->fetchNext(&status, m_out.data()) == Firebird::IStatus::RESULT_OK)
            return true;
        m_cursor->close(&status);
        m_cursor = nullptr;
        return false;
    }
    // Every row of an opened SELECT; their count.
    int FetchAll() {
        int rows = 0;
        while (Fetch())
            ++rows;
        return rows;
    }

    // The output row read in place: an integer column, a text column as UTF-8 bytes.
    qint64 Int(unsigned index) {
        BareStatus status;
        const unsigned char* at = m_out.data() + m_output->getOffset(&status, index);
        switch (m_output->getType(&status, index) & ~1u) {
        case SQL_SHORT: {
            qint16 v;
            std::memcpy(&v, at, sizeof v);
            return v;
        }
        case SQL_LONG: {
            qint32 v;
            std::memcpy(&v, at, sizeof v);
            return v;
        }
        default: {
            qint64 v;
            std::memcpy(&v, at, sizeof v);
            return v;
        }
        }
    }
    bool IsNull(unsigned index) {
        BareStatus status;
        short flag;
        std::memcpy(&flag, m_out.data() + m_output->getNullOffset(&status, index), sizeof flag);
        return flag != 0;
    }
    QByteArray Text(unsigned index) {
        BareStatus status;
        const unsigned char* at = m_out.data() + m_output->getOffset(&status, index);
        if ((m_output->getType(&status, index) & ~1u) == SQL_VARYING) {
            unsigned short size;
            std::memcpy(&size, at, sizeof size);
            return QByteArray(reinterpret_cast<const char*>(at + sizeof size), size);
        }
        return QByteArray(reinterpret_cast<const char*>(at), int(m_output->getLength(&status, index)));
    }

    Firebird::IStatement* Handle() { return m_statement; }
    Firebird::IMessageMetadata* Output() { return m_output; }
    unsigned char* OutputBuffer() { return m_out.data(); }

private:
    Firebird::IAttachment* m_attachment;
    Firebird::IStatement* m_statement = nullptr;
    Firebird::IMessageMetadata* m_input = nullptr;
    Firebird::IMessageMetadata* m_output = nullptr;
    Firebird::IResultSet* m_cursor = nullptr;
    std::vector<unsigned char> m_in;
    std::vector<unsigned char> m_out;
    bool m_isSelect = false;
};

// An attachment of the library alone to the database the options name (UTF8, dialect 3).
class BareAttachment {
public:
    explicit BareAttachment(const FbConnectOptions& options) {
        BareStatus status;
        Firebird::IXpbBuilder* dpb =
            FbClient::Util()->getXpbBuilder(&status, Firebird::IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&status, isc_dpb_user_name, options.user.toUtf8().constData());
        dpb->insertString(&status, isc_dpb_password, options.password.toUtf8().constData());
        dpb->insertString(&status, isc_dpb_lc_ctype, "UTF8");
        dpb->insertInt(&status, isc_dpb_sql_dialect, 3);
        m_attachment = FbClient::Provider()->attachDatabase(&status, options.database.toUtf8().constData(),
                                                            dpb->getBufferLength(&status), dpb->getBuffer(&status));
        dpb->dispose();
    }
    ~BareAttachment() {
        try {
            BareStatus status;
            m_attachment->detach(&status);
        } catch (...) {
            m_attachment->release();
        }
    }
    BareAttachment(const BareAttachment&) = delete;
    BareAttachment& operator=(const BareAttachment&) = delete;

    Firebird::IAttachment* Handle() { return m_attachment; }

    // A read-write, read-committed transaction (what our sessions use for their work).
    Firebird::ITransaction* Start() {
        BareStatus status;
        static const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed,
                                            isc_tpb_rec_version, isc_tpb_wait};
        return m_attachment->startTransaction(&status, sizeof tpb, tpb);
    }
    static void Commit(Firebird::ITransaction* transaction) {
        BareStatus status;
        transaction->commit(&status);
    }
    void ExecuteImmediate(const char* sql) {
        BareStatus status;
        Firebird::ITransaction* transaction = Start();
        m_attachment->execute(&status, transaction, 0, sql, 3, nullptr, nullptr, nullptr, nullptr);
        transaction->commit(&status);
    }

private:
    Firebird::IAttachment* m_attachment = nullptr;
};

} // namespace bench
