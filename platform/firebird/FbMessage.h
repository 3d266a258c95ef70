#pragma once

#include "platform/firebird/FbColumn.h"
#include "platform/firebird/FbDecimal.h"
#include "platform/firebird/FbHandles.h"

#include <QByteArrayView>
#include <QList>
#include <QVariant>
#include <cstring>
#include <optional>
#include <vector>

namespace Firebird {
class IAttachment;
class IMessageMetadata;
class ITransaction;
} // namespace Firebird

// A message of the client library (the input parameters or one output row of a statement):
// its layout and its bytes, turned from and into QVariant values. Blobs are read and written in
// the attachment and transaction given.
class FbMessage {
public:
    FbMessage();
    ~FbMessage();
    FbMessage(FbMessage&&) noexcept;
    FbMessage& operator=(FbMessage&&) noexcept;
    // A buffer laid out by the metadata, all values null.
    explicit FbMessage(FbRef<Firebird::IMessageMetadata> metadata);

    // The parameters of a statement: the declared layout, each field adjusted to the value bound
    // to it so that the server converts, and the values written.
    static FbMessage Input(Firebird::IMessageMetadata* declared, const QList<QVariant>& values,
                           Firebird::IAttachment* attachment, Firebird::ITransaction* transaction);
    // The declared type of each parameter, as Bind takes them.
    static std::vector<unsigned> DeclaredTypes(Firebird::IMessageMetadata* declared);
    // The same message written again for the next execution: while the values keep their shape
    // (a null fits any), the layout stays and the values go straight into the buffer.
    void Bind(Firebird::IMessageMetadata* declared, const std::vector<unsigned>& declaredTypes,
              const QList<QVariant>& values, Firebird::IAttachment* attachment,
              Firebird::ITransaction* transaction);
    static std::vector<FbColumn> Describe(Firebird::IMessageMetadata* metadata);

    Firebird::IMessageMetadata* Metadata() const { return m_metadata.get(); }
    unsigned char* Data() { return m_data.empty() ? nullptr : m_data.data(); }
    unsigned Count() const { return m_count; }

    // For an index below Count().
    bool IsNull(unsigned index) const {
        qint16 indicator = 0;
        std::memcpy(&indicator, At(m_fields[index].nullOffset), sizeof indicator);
        return indicator != 0;
    }
    QVariant Value(unsigned index, Firebird::IAttachment* attachment,
                   Firebird::ITransaction* transaction) const;
    // A non-null blob's bytes as the database gives them: a text blob's UTF-8, not decoded.
    QByteArray BlobBytes(unsigned index, Firebird::IAttachment* attachment,
                         Firebird::ITransaction* transaction) const;
    // The exact value of an integer or NUMERIC column; nothing for null or another type.
    std::optional<FbDecimal> Decimal(unsigned index) const;

    // The bytes as they are, for readers that take every value of every row: no QVariant and no
    // call into the client library. Each one is for its kind of column only and a non-null value.
    // The units of a SMALLINT, INTEGER, BIGINT or NUMERIC (before its scale).
    qint64 Integer(unsigned index) const;
    double Float(unsigned index) const;
    // CHAR and VARCHAR: the bytes of the value; a CHAR keeps its trailing blanks up to the
    // column's size in characters, as Value gives them.
    QByteArrayView Text(unsigned index) const;
    bool IsOctets(unsigned index) const { return (m_fields.at(index).charset & 0xFF) == 1; }
    // DATE and TIMESTAMP: the Julian day of the date.
    qint64 JulianDay(unsigned index) const;
    // TIME and TIMESTAMP: milliseconds of the day.
    int Milliseconds(unsigned index) const;
    bool Boolean(unsigned index) const;

    // Where a parameter's value goes in the message: the type chosen for the value, or (type 0)
    // the declared one.
    struct Shape {
        unsigned type = 0;
        unsigned length = 0;
        int scale = 0;
        unsigned charset = 0;

        bool operator==(const Shape&) const = default;
    };

private:
    struct Field {
        unsigned type = 0;
        int subType = 0;
        int scale = 0;
        unsigned length = 0;
        unsigned charset = 0;
        unsigned offset = 0;
        unsigned nullOffset = 0;
        // CHAR: the column's size in UTF-16 units, where Value cuts the padding.
        unsigned charLength = 0;
    };

    const unsigned char* At(unsigned offset) const { return m_data.data() + offset; }
    unsigned char* At(unsigned offset) { return m_data.data() + offset; }
    void ReadLayout();
    // A text or bytes value comes as its bytes, made once for its shape and its writing.
    void Write(unsigned index, const QVariant& value, const QByteArray& bytes,
               Firebird::IAttachment* attachment, Firebird::ITransaction* transaction);

    FbRef<Firebird::IMessageMetadata> m_metadata;
    std::vector<Field> m_fields;
    std::vector<unsigned char> m_data;
    unsigned m_count = 0;
    // Of an input message: the shapes of its layout, and the bytes of the values being written.
    std::vector<Shape> m_shapes;
    std::vector<QByteArray> m_bytes;
};
