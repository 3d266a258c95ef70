#pragma once

// The baseline of the database benchmarks: the Firebird client library's object API and nothing
// of ours above it. An attachment of its own, statements prepared by hand, input written straight
// into the buffer the statement's metadata lays out, rows fetched into one buffer. A figure of ours
// is worth something only beside what the library alone does for the same work. Each run of a
// baseline prepares its statements again, once each (a statement run for every visit or row is
// prepared once a run), so that a statement our layer keeps prepared shows as the saving it is.

#include "platform/firebird/FbClient.h"
#include "platform/firebird/FbConnectOptions.h"

#include <QByteArray>
#include <QDateTime>
#include <QRegularExpression>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <firebird/Interface.h>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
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

// One prepared statement with its input and output buffers. Parameters are set by position. The
// layout of both messages is read from their metadata once, at the prepare, and one status serves
// every call, as a program written on the library alone would keep them: a baseline pays for the
// engine's work, not for asking the metadata again for every value.
class BareStatement {
public:
    BareStatement(Firebird::IAttachment* attachment, Firebird::ITransaction* transaction, const char* sql)
        : m_attachment(attachment) {
        m_statement = attachment->prepare(&m_status, transaction, 0, sql, 3,
                                          Firebird::IStatement::PREPARE_PREFETCH_METADATA);
        m_input = m_statement->getInputMetadata(&m_status);
        m_output = m_statement->getOutputMetadata(&m_status);
        m_in.assign(m_input->getMessageLength(&m_status), 0);
        m_out.assign(m_output->getMessageLength(&m_status), 0);
        m_inLayout = Layout(m_input);
        m_outLayout = Layout(m_output);
        m_isSelect = m_statement->getType(&m_status) == isc_info_sql_stmt_select;
    }
    ~BareStatement() {
        try {
            if (m_cursor)
                m_cursor->close(&m_status);
            m_input->release();
            m_output->release();
            m_statement->free(&m_status);
        } catch (...) {
            // A benchmark ending on an error reports that error, not this one.
        }
    }
    BareStatement(const BareStatement&) = delete;
    BareStatement& operator=(const BareStatement&) = delete;

    void SetInt(unsigned index, qint64 value) {
        const Slot& slot = m_inLayout.at(index);
        unsigned char* at = m_in.data() + slot.offset;
        switch (slot.type) {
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
        const Slot& slot = m_inLayout.at(index);
        unsigned char* at = m_in.data() + slot.offset;
        const auto size = static_cast<unsigned short>(std::min<qsizetype>(utf8.size(), slot.length));
        switch (slot.type) {
        case SQL_VARYING:
            std::memcpy(at, &size, sizeof size);
            std::memcpy(at + sizeof size, utf8.constData(), size);
            break;
        case SQL_TEXT:
            std::memset(at, ' ', slot.length);
            std::memcpy(at, utf8.constData(), size);
            break;
        default:
            throw std::runtime_error("BareStatement::SetText: not a text parameter");
        }
        SetNull(index, false);
    }
    void SetDouble(unsigned index, double value) {
        const Slot& slot = m_inLayout.at(index);
        unsigned char* at = m_in.data() + slot.offset;
        if (slot.type == SQL_DOUBLE) {
            std::memcpy(at, &value, sizeof value);
        } else if (slot.type == SQL_FLOAT) {
            const auto v = static_cast<float>(value);
            std::memcpy(at, &v, sizeof v);
        } else {
            // An exact number keeps its scale (12.5 into NUMERIC(9,2) is 1250); SetInt refuses
            // anything that is not a number.
            SetInt(index, std::llround(value * std::pow(10.0, -slot.scale)));
        }
        SetNull(index, false);
    }
    void SetTimestamp(unsigned index, const QDateTime& value) {
        const Slot& slot = m_inLayout.at(index);
        unsigned char* at = m_in.data() + slot.offset;
        if (slot.type != SQL_TIMESTAMP && slot.type != SQL_TYPE_DATE)
            throw std::runtime_error("BareStatement::SetTimestamp: not a date parameter");
        Firebird::IUtil* util = FbClient::Util();
        const QDate date = value.date();
        const QTime time = value.time();
        const ISC_DATE day =
            util->encodeDate(unsigned(date.year()), unsigned(date.month()), unsigned(date.day()));
        std::memcpy(at, &day, sizeof day);
        if (slot.type == SQL_TIMESTAMP) {
            const ISC_TIME clock = util->encodeTime(unsigned(time.hour()), unsigned(time.minute()),
                                                    unsigned(time.second()), unsigned(time.msec()) * 10);
            std::memcpy(at + sizeof day, &clock, sizeof clock);
        }
        SetNull(index, false);
    }
    // The parameters of a benchmark's statement given as a list, each written by its own type.
    void SetParams(const QVariantList& values) {
        for (int i = 0; i < values.size(); ++i) {
            const QVariant& value = values.at(i);
            const auto index = unsigned(i);
            switch (value.typeId()) {
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::UInt:
            case QMetaType::ULongLong:
                SetInt(index, value.toLongLong());
                break;
            case QMetaType::Double:
                SetDouble(index, value.toDouble());
                break;
            case QMetaType::QDateTime:
                SetTimestamp(index, value.toDateTime());
                break;
            case QMetaType::QDate:
                SetTimestamp(index, value.toDate().startOfDay());
                break;
            default:
                if (value.isNull())
                    SetNull(index);
                else
                    SetText(index, value.toString().toUtf8());
            }
        }
    }
    // A blob parameter written whole, in the transaction the statement will run in.
    void SetBlob(unsigned index, Firebird::ITransaction* transaction, const QByteArray& bytes) {
        ISC_QUAD id;
        Firebird::IBlob* blob = m_attachment->createBlob(&m_status, transaction, &id, 0, nullptr);
        blob->putSegment(&m_status, static_cast<unsigned>(bytes.size()), bytes.constData());
        blob->close(&m_status);
        std::memcpy(m_in.data() + m_inLayout.at(index).offset, &id, sizeof id);
        SetNull(index, false);
    }
    void SetNull(unsigned index, bool null = true) {
        const short flag = null ? -1 : 0;
        std::memcpy(m_in.data() + m_inLayout.at(index).nullOffset, &flag, sizeof flag);
    }

    // A SELECT opens its cursor (Fetch reads it); anything else runs, its one output row (if any)
    // landing in the output buffer.
    void Execute(Firebird::ITransaction* transaction) {
        if (m_cursor) {
            m_cursor->close(&m_status);
            m_cursor = nullptr;
        }
        m_transaction = transaction;
        if (m_isSelect) {
            m_cursor = m_statement->openCursor(&m_status, transaction, m_input, m_in.data(), m_output, 0);
            return;
        }
        const bool hasOutput = !m_outLayout.empty();
        m_statement->execute(&m_status, transaction, m_input, m_in.data(), hasOutput ? m_output : nullptr,
                             hasOutput ? m_out.data() : nullptr);
    }
    // Runs this statement (an INSERT, say) with another statement's output row as its input, as
    // the library converts between the two messages: a row copied with nothing in between.
    void ExecuteWith(Firebird::ITransaction* transaction, BareStatement& source) {
        m_statement->execute(&m_status, transaction, source.m_output, source.m_out.data(), nullptr, nullptr);
    }
    bool Fetch() {
        if (!m_cursor)
            return false;
        if (m_cursor->fetchNext(&m_status, m_out.data()) == Firebird::IStatus::RESULT_OK)
            return true;
        m_cursor->close(&m_status);
        m_cursor = nullptr;
        return false;
    }
    // The engine's plan of the statement, in its detailed form: what a slow statement is read by.
    std::string Plan() {
        const char* plan = m_statement->getPlan(&m_status, true);
        return plan ? plan : "";
    }
    // Every row of an opened SELECT; their count.
    int FetchAll() {
        int rows = 0;
        while (Fetch())
            ++rows;
        return rows;
    }

    // The output row read in place: an integer column, a text column as UTF-8 bytes.
    qint64 Int(unsigned index) const {
        const Slot& slot = m_outLayout.at(index);
        const unsigned char* at = m_out.data() + slot.offset;
        switch (slot.type) {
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
    // A DOUBLE PRECISION or FLOAT column's value.
    double Double(unsigned index) const {
        const Slot& slot = m_outLayout.at(index);
        const unsigned char* at = m_out.data() + slot.offset;
        if (slot.type == SQL_FLOAT) {
            float v;
            std::memcpy(&v, at, sizeof v);
            return v;
        }
        double v;
        std::memcpy(&v, at, sizeof v);
        return v;
    }
    bool IsNull(unsigned index) const {
        short flag;
        std::memcpy(&flag, m_out.data() + m_outLayout.at(index).nullOffset, sizeof flag);
        return flag != 0;
    }
    QByteArray Text(unsigned index) const {
        const Slot& slot = m_outLayout.at(index);
        const unsigned char* at = m_out.data() + slot.offset;
        if (slot.type == SQL_VARYING) {
            unsigned short size;
            std::memcpy(&size, at, sizeof size);
            return QByteArray(reinterpret_cast<const char*>(at + sizeof size), size);
        }
        return QByteArray(reinterpret_cast<const char*>(at), int(slot.length));
    }
    // The bytes a non-null value takes: a number or date at its own size, a text at its length.
    unsigned ValueBytes(unsigned index) const {
        const Slot& slot = m_outLayout.at(index);
        if (slot.type != SQL_VARYING)
            return slot.length;
        unsigned short size;
        std::memcpy(&size, m_out.data() + slot.offset, sizeof size);
        return size;
    }

    unsigned ColumnCount() const { return unsigned(m_outLayout.size()); }
    const char* Name(unsigned index) { return m_output->getField(&m_status, index); }
    // The column's SQL type, its null flag bit cleared.
    unsigned Type(unsigned index) const { return m_outLayout.at(index).type; }
    // The index of an output column by its name (as the engine gives it, in capitals).
    unsigned Column(const char* name) {
        for (unsigned i = 0, n = ColumnCount(); i < n; ++i)
            if (std::strcmp(m_output->getField(&m_status, i), name) == 0)
                return i;
        throw std::runtime_error(std::string("BareStatement::Column: no column ") + name);
    }
    // The index of an output column by its alias (an AS name, else the field's), in capitals.
    unsigned ColumnByAlias(const char* alias) {
        for (unsigned i = 0, n = ColumnCount(); i < n; ++i)
            if (std::strcmp(m_output->getAlias(&m_status, i), alias) == 0)
                return i;
        throw std::runtime_error(std::string("BareStatement::ColumnByAlias: no column ") + alias);
    }
    // A blob column of the output row read whole, segment by segment, in the statement's transaction.
    QByteArray Blob(unsigned index) {
        QByteArray bytes;
        if (IsNull(index))
            return bytes;
        ISC_QUAD id;
        std::memcpy(&id, m_out.data() + m_outLayout.at(index).offset, sizeof id);
        Firebird::IBlob* blob = m_attachment->openBlob(&m_status, m_transaction, &id, 0, nullptr);
        char segment[32768];
        for (;;) {
            unsigned length = 0;
            const int result = blob->getSegment(&m_status, sizeof segment, segment, &length);
            if (result != Firebird::IStatus::RESULT_OK && result != Firebird::IStatus::RESULT_SEGMENT)
                break;
            bytes.append(segment, length);
        }
        blob->close(&m_status);
        return bytes;
    }
    // Every blob of the output row read, as a reader of every column does; their bytes.
    qint64 ReadBlobs() {
        qint64 bytes = 0;
        for (unsigned i = 0, n = ColumnCount(); i < n; ++i)
            if (Type(i) == SQL_BLOB)
                bytes += Blob(i).size();
        return bytes;
    }
    QDateTime Timestamp(unsigned index) const {
        const Slot& slot = m_outLayout.at(index);
        const unsigned char* at = m_out.data() + slot.offset;
        ISC_DATE day;
        std::memcpy(&day, at, sizeof day);
        unsigned year = 0, month = 0, dayOfMonth = 0, hours = 0, minutes = 0, seconds = 0, fractions = 0;
        FbClient::Util()->decodeDate(day, &year, &month, &dayOfMonth);
        if (slot.type == SQL_TIMESTAMP) {
            ISC_TIME clock;
            std::memcpy(&clock, at + sizeof day, sizeof clock);
            FbClient::Util()->decodeTime(clock, &hours, &minutes, &seconds, &fractions);
        }
        return QDateTime(QDate(int(year), int(month), int(dayOfMonth)),
                         QTime(int(hours), int(minutes), int(seconds), int(fractions / 10)));
    }

    Firebird::IStatement* Handle() { return m_statement; }
    Firebird::IMessageMetadata* Output() { return m_output; }
    unsigned char* OutputBuffer() { return m_out.data(); }

private:
    // Where one value of a message lies and what it is.
    struct Slot {
        unsigned offset = 0, nullOffset = 0, type = 0, length = 0;
        int scale = 0;
    };

    std::vector<Slot> Layout(Firebird::IMessageMetadata* metadata) {
        std::vector<Slot> layout(metadata->getCount(&m_status));
        for (unsigned i = 0; i < layout.size(); ++i)
            layout[i] = {metadata->getOffset(&m_status, i), metadata->getNullOffset(&m_status, i),
                         metadata->getType(&m_status, i) & ~1u, metadata->getLength(&m_status, i),
                         metadata->getScale(&m_status, i)};
        return layout;
    }

    BareStatus m_status;
    Firebird::IAttachment* m_attachment;
    Firebird::IStatement* m_statement = nullptr;
    Firebird::IMessageMetadata* m_input = nullptr;
    Firebird::IMessageMetadata* m_output = nullptr;
    Firebird::IResultSet* m_cursor = nullptr;
    Firebird::ITransaction* m_transaction = nullptr;
    std::vector<unsigned char> m_in;
    std::vector<unsigned char> m_out;
    std::vector<Slot> m_inLayout;
    std::vector<Slot> m_outLayout;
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
        m_attachment =
            FbClient::Provider()->attachDatabase(&status, options.database.toUtf8().constData(),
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

// A statement with named parameters (":name", given their values in the order the names first
// appear) as the library takes it: every place a "?", the values repeated where a name is.
inline std::pair<QString, QVariantList> Positional(const QString& sql, const QVariantList& values) {
    static const QRegularExpression name(QStringLiteral(":([A-Za-z_][A-Za-z0-9_]*)"));
    QStringList names;
    QVariantList positional;
    QString text;
    qsizetype from = 0;
    for (auto it = name.globalMatch(sql); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString key = match.captured(1).toUpper();
        qsizetype index = names.indexOf(key);
        if (index < 0) {
            index = names.size();
            names << key;
        }
        positional << values.value(index);
        text += sql.mid(from, match.capturedStart() - from) + QLatin1Char('?');
        from = match.capturedEnd();
    }
    return {text + sql.mid(from), positional};
}

// A query run by the library alone, as a window's first opening of it does: prepared, its
// parameters written, its cursor opened in a transaction of its own and every row fetched (`row`,
// where given, sees each one in the output buffer). The count of rows.
inline int BareRows(BareAttachment& attachment, const QString& sql, const QVariantList& params = {},
                    const std::function<void(BareStatement&)>& row = nullptr) {
    Firebird::ITransaction* transaction = attachment.Start();
    int rows = 0;
    {
        BareStatement statement(attachment.Handle(), transaction, sql.toUtf8().constData());
        statement.SetParams(params);
        statement.Execute(transaction);
        while (statement.Fetch()) {
            ++rows;
            if (row)
                row(statement);
        }
    }
    BareAttachment::Commit(transaction);
    return rows;
}

} // namespace bench
