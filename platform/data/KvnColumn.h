#pragma once

#include "platform/data/KvnDataTypes.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QStringView>
#include <QVarLengthArray>
#include <QVariant>
#include <memory>

// One column of a dataset's rows, kept by type so that a row costs only its values: numbers
// and dates as plain integers, texts as their UTF-8 bytes in shared chunks (decoded when read,
// so a text costs its UTF-8 length, as it came from the database). Values go in and out in
// the stored form: QString (String, Memo), int (SmallInt, Integer), qlonglong (LargeInt; and
// Currency and Bcd as units of the column's scale), bool, double, QDate, QTime, QDateTime
// (local, as the database keeps it), QByteArray (Blob); an invalid QVariant is null.
class KvnColumn {
public:
    virtual ~KvnColumn() = default;

    static std::unique_ptr<KvnColumn> Create(KvnFieldType type);

    KvnFieldType Type() const { return m_type; }

    // The rows held, which may run ahead of the store's rows by null rows kept ready.
    virtual qsizetype Size() const = 0;
    virtual void Reserve(qsizetype rows) = 0;
    virtual void Clear() = 0;
    // Keeps the first `rows` rows and gives back the room kept for growth (after a bulk load).
    virtual void Squeeze(qsizetype rows) = 0;
    virtual void AppendNulls(qsizetype count) = 0;
    virtual bool IsNull(qsizetype row) const = 0;
    virtual QVariant Get(qsizetype row) const = 0;
    // The value must be in the stored form of the column's type (or null).
    virtual void Set(qsizetype row, const QVariant& value) = 0;
    // Nulls come first.
    virtual int Compare(qsizetype a, qsizetype b, bool caseSensitive) const = 0;
    // The row against a stored-form value (never null).
    virtual int CompareValue(qsizetype row, const QVariant& value) const = 0;
    // Whether the row holds exactly this stored-form value (null for an invalid one), as
    // Get(row) == value says, without making the row's value.
    virtual bool Equals(qsizetype row, const QVariant& value) const { return Get(row) == value; }
    virtual size_t MemoryBytes() const = 0;

    // Numbers, dates and times in their kept form, without going through QVariant: the value,
    // the units of an exact decimal, a Julian day, milliseconds of the day, or Julian day times
    // 86,400,000 plus milliseconds for a date-time. Only for columns kept as integers.
    virtual bool SetRaw(qsizetype /*row*/, qint64 /*value*/) { return false; }
    // The same read: false for a null row and for columns not kept as integers.
    virtual bool GetRaw(qsizetype /*row*/, qint64& /*value*/) const { return false; }
    // A date-time's kept form as the local QDateTime Get gives.
    static QDateTime DateTimeFromRaw(qint64 value);
    virtual bool SetRawFloat(qsizetype /*row*/, double /*value*/) { return false; }

    // Texts only: the UTF-8 bytes in place, no copy (empty for null and other types).
    virtual QByteArrayView Utf8(qsizetype /*row*/) const { return {}; }
    // Texts only: the characters decoded into the caller's buffer, which holds short texts
    // without a heap allocation (empty for null and other types).
    using TextBuffer = QVarLengthArray<QChar, 256>;
    QStringView Text(qsizetype row, TextBuffer& buffer) const;
    // Texts only: the value as it is to be kept (no effect on other types).
    virtual void SetUtf8(qsizetype /*row*/, QByteArrayView /*bytes*/) {}
    virtual void SetText(qsizetype /*row*/, QStringView /*text*/) {}
    // Texts only: as SetUtf8, but a long text may keep the array itself (shared, not copied).
    virtual void ShareUtf8(qsizetype row, const QByteArray& bytes) { SetUtf8(row, bytes); }
    // Texts only: the UTF-8 bytes as an array, sharing a long text's kept array (a copy else;
    // null for null and other types).
    virtual QByteArray SharedUtf8(qsizetype row) const { return Utf8(row).toByteArray(); }

protected:
    explicit KvnColumn(KvnFieldType type) : m_type(type) {}

private:
    KvnFieldType m_type;
};
