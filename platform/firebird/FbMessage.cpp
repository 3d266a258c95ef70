#include "platform/firebird/FbMessage.h"

#include "platform/core/KvnVariant.h"
#include "platform/firebird/FbClient.h"
#include "platform/firebird/FbDateText.h"
#include "platform/firebird/FbStatus.h"
#include "platform/firebird/FbUtf8Text.h"

#include <QVarLengthArray>
#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace {

constexpr unsigned kCharsetOctets = 1;
constexpr unsigned kCharsetUtf8 = 4;
// The longest VARCHAR a message can carry.
constexpr int kMaxVarying = 32765;
constexpr int kBlobSegment = 32768;

unsigned BytesPerChar(unsigned charset) {
    switch (charset & 0xFF) {
    case 3: // UNICODE_FSS
        return 3;
    case kCharsetUtf8:
        return 4;
    default:
        return 1;
    }
}

FbColumn::Type TypeOf(unsigned type, int subType, int scale) {
    switch (type) {
    case SQL_SHORT:
        return scale < 0 ? FbColumn::Type::Numeric : FbColumn::Type::SmallInt;
    case SQL_LONG:
        return scale < 0 ? FbColumn::Type::Numeric : FbColumn::Type::Integer;
    case SQL_INT64:
        return scale < 0 ? FbColumn::Type::Numeric : FbColumn::Type::BigInt;
    case SQL_FLOAT:
        return FbColumn::Type::Float;
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return FbColumn::Type::Double;
    case SQL_TEXT:
        return FbColumn::Type::Char;
    case SQL_VARYING:
        return FbColumn::Type::VarChar;
    case SQL_TYPE_DATE:
        return FbColumn::Type::Date;
    case SQL_TYPE_TIME:
        return FbColumn::Type::Time;
    case SQL_TIMESTAMP:
        return FbColumn::Type::Timestamp;
    case SQL_BLOB:
        return subType == isc_blob_text ? FbColumn::Type::TextBlob : FbColumn::Type::Blob;
    case SQL_BOOLEAN:
        return FbColumn::Type::Boolean;
    case SQL_NULL:
        return FbColumn::Type::Null;
    default:
        return FbColumn::Type::Other;
    }
}

QMetaType MetaTypeOf(FbColumn::Type type) {
    switch (type) {
    case FbColumn::Type::SmallInt:
    case FbColumn::Type::Integer:
        return QMetaType(QMetaType::Int);
    case FbColumn::Type::BigInt:
        return QMetaType(QMetaType::LongLong);
    case FbColumn::Type::Numeric:
    case FbColumn::Type::Float:
    case FbColumn::Type::Double:
        return QMetaType(QMetaType::Double);
    case FbColumn::Type::Char:
    case FbColumn::Type::VarChar:
    case FbColumn::Type::TextBlob:
        return QMetaType(QMetaType::QString);
    case FbColumn::Type::Blob:
        return QMetaType(QMetaType::QByteArray);
    case FbColumn::Type::Date:
        return QMetaType(QMetaType::QDate);
    case FbColumn::Type::Time:
        return QMetaType(QMetaType::QTime);
    case FbColumn::Type::Timestamp:
        return QMetaType(QMetaType::QDateTime);
    case FbColumn::Type::Boolean:
        return QMetaType(QMetaType::Bool);
    default:
        return QMetaType();
    }
}

template <typename T> T Load(const unsigned char* at) {
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

template <typename T> void Store(unsigned char* at, T value) {
    std::memcpy(at, &value, sizeof value);
}

qint64 PowerOfTen(int exponent) {
    qint64 value = 1;
    for (int i = 0; i < exponent; ++i)
        value *= 10;
    return value;
}

// The day the server counts its dates from (17 November 1858) as a Julian day.
constexpr qint64 kJulianOfDayZero = 2400001;
// The server keeps times in ten-thousandths of a second.
constexpr unsigned kTimeUnitsPerMs = 10;

// How many bytes of padded UTF-8 make the first `units` UTF-16 units, as QString::left counts.
qsizetype Utf8BytesFor(const unsigned char* bytes, qsizetype size, unsigned units) {
    unsigned taken = 0;
    qsizetype at = 0;
    while (at < size) {
        const unsigned char lead = bytes[at];
        const unsigned width = lead >= 0xF0 ? 2 : 1;
        if (taken + width > units)
            break;
        taken += width;
        ++at;
        while (at < size && (bytes[at] & 0xC0) == 0x80)
            ++at;
    }
    return at;
}

bool IsDateType(unsigned type) {
    return type == SQL_TYPE_DATE || type == SQL_TYPE_TIME || type == SQL_TIMESTAMP;
}

bool IsIntegerValue(const QVariant& value) {
    return KvnIsIntegerVariant(value);
}

QByteArray TextBytes(const QVariant& value) {
    if (value.metaType() == QMetaType::fromType<FbUtf8Text>())
        return value.value<FbUtf8Text>().bytes;
    return value.typeId() == QMetaType::QByteArray ? value.toByteArray() : value.toString().toUtf8();
}

// A date text of the system bound to a date or time parameter is read here (see FbDateText);
// any other text goes to the server as it is.
QVariant Prepared(const QVariant& value, unsigned declaredType) {
    // An invalid date or time is no value at all.
    const bool invalidDate = (value.typeId() == QMetaType::QDate && !value.toDate().isValid()) ||
                             (value.typeId() == QMetaType::QTime && !value.toTime().isValid()) ||
                             (value.typeId() == QMetaType::QDateTime && !value.toDateTime().isValid());
    if (invalidDate)
        return QVariant();
    if (value.isNull() || value.typeId() != QMetaType::QString || !IsDateType(declaredType))
        return value;
    const auto parsed = FbDateText::Parse(value.toString());
    return parsed ? QVariant(*parsed) : value;
}

using FieldShape = FbMessage::Shape;

// Text goes in a field rounded up to a power of two, so that values of other lengths next time
// find the same layout.
unsigned TextLength(qsizetype bytes) {
    unsigned length = 32;
    while (length < bytes)
        length *= 2;
    return std::min<unsigned>(length, kMaxVarying);
}

bool IsBytesValue(const QVariant& value) {
    return value.typeId() == QMetaType::QByteArray;
}

// The shape of a value other than text; nothing for a text (or bytes), whose shape is its length.
std::optional<FieldShape> ScalarShape(const QVariant& value) {
    const auto of = [](unsigned type, unsigned length, int scale = 0) {
        return FieldShape{type, length, scale, kCharsetUtf8};
    };
    switch (value.typeId()) {
    case QMetaType::Bool:
        return of(SQL_BOOLEAN, 1);
    case QMetaType::Double:
    case QMetaType::Float:
        return of(SQL_DOUBLE, 8);
    case QMetaType::QDate:
        return of(SQL_TYPE_DATE, 4);
    case QMetaType::QTime:
        return of(SQL_TYPE_TIME, 4);
    case QMetaType::QDateTime:
        return of(SQL_TIMESTAMP, 8);
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return std::nullopt;
    default:
        break;
    }
    if (IsIntegerValue(value))
        return of(SQL_INT64, 8);
    if (value.metaType() == QMetaType::fromType<FbDecimal>())
        return of(SQL_INT64, 8, -value.value<FbDecimal>().decimals);
    return std::nullopt;
}

FieldShape TextShape(unsigned index, const QVariant& value, const QByteArray& bytes) {
    if (bytes.size() > kMaxVarying)
        throw FbError(QStringLiteral("Wartość parametru nr %1 jest za długa (%2 bajtów, najwyżej %3)")
                          .arg(index + 1)
                          .arg(bytes.size())
                          .arg(kMaxVarying));
    return {SQL_VARYING, TextLength(bytes.size()), 0, IsBytesValue(value) ? kCharsetOctets : kCharsetUtf8};
}

FbRef<Firebird::IMessageMetadata> BuildLayout(FbStatus& status, Firebird::IMessageMetadata* declared,
                                              const std::vector<FieldShape>& shapes) {
    FbRef<Firebird::IMetadataBuilder> builder(status.Run([&](auto* s) { return declared->getBuilder(s); }));
    for (unsigned i = 0; i < shapes.size(); ++i) {
        const FieldShape& shape = shapes[i];
        if (shape.type == 0)
            continue;
        status.Run([&](auto* s) {
            // The low bit of the type makes the field nullable, as every parameter is.
            builder->setType(s, i, shape.type | 1);
            builder->setSubType(s, i, 0);
            builder->setLength(s, i, shape.length);
            builder->setScale(s, i, shape.scale);
            builder->setCharSet(s, i, shape.charset);
        });
    }
    return FbRef<Firebird::IMessageMetadata>(status.Run([&](auto* s) { return builder->getMetadata(s); }));
}

// The layout of a statement's parameters last built, kept while the next values have the same
// shape (a statement run again and again usually binds values of the same kinds). Kept per
// thread, bounded; each holds the declared layout, so that its address names no other one.
struct KeptLayout {
    FbRef<Firebird::IMessageMetadata> declared;
    std::vector<FieldShape> shapes;
    FbRef<Firebird::IMessageMetadata> built;
};

FbRef<Firebird::IMessageMetadata> Layout(FbStatus& status, Firebird::IMessageMetadata* declared,
                                         std::vector<FieldShape>&& shapes) {
    constexpr std::size_t kMostKept = 256;
    thread_local std::unordered_map<Firebird::IMessageMetadata*, KeptLayout> kept;
    auto found = kept.find(declared);
    if (found == kept.end() || found->second.shapes != shapes) {
        FbRef<Firebird::IMessageMetadata> built = BuildLayout(status, declared, shapes);
        if (found == kept.end()) {
            if (kept.size() >= kMostKept)
                kept.clear();
            declared->addRef();
            found =
                kept.emplace(declared, KeptLayout{FbRef<Firebird::IMessageMetadata>(declared), {}, {}}).first;
        }
        found->second.shapes = std::move(shapes);
        found->second.built = std::move(built);
    }
    found->second.built->addRef();
    return FbRef<Firebird::IMessageMetadata>(found->second.built.get());
}

ISC_QUAD WriteBlob(const QByteArray& bytes, int subType, unsigned charset, Firebird::IAttachment* attachment,
                   Firebird::ITransaction* transaction) {
    // The blob is made of the column's kind, so a text blob keeps its character set.
    QByteArray bpb;
    bpb.append(char(isc_bpb_version1));
    bpb.append(char(isc_bpb_target_type)).append(char(1)).append(char(subType));
    bpb.append(char(isc_bpb_source_type)).append(char(1)).append(char(subType));
    if (subType == isc_blob_text) {
        bpb.append(char(isc_bpb_target_interp)).append(char(1)).append(char(charset & 0xFF));
        bpb.append(char(isc_bpb_source_interp)).append(char(1)).append(char(kCharsetUtf8));
    }
    FbStatus status;
    ISC_QUAD id{};
    FbRef<Firebird::IBlob> blob(status.Run([&](auto* s) {
        return attachment->createBlob(s, transaction, &id, static_cast<unsigned>(bpb.size()),
                                      reinterpret_cast<const unsigned char*>(bpb.constData()));
    }));
    for (qsizetype done = 0; done < bytes.size(); done += kBlobSegment) {
        const auto piece = static_cast<unsigned>(std::min<qsizetype>(kBlobSegment, bytes.size() - done));
        status.Run([&](auto* s) { blob->putSegment(s, piece, bytes.constData() + done); });
    }
    status.Run([&](auto* s) { blob->close(s); });
    static_cast<void>(blob.release());
    return id;
}

// The blob's total length in bytes; 0 when the server does not tell it.
qsizetype BlobLength(Firebird::IBlob& blob, FbStatus& status) {
    constexpr unsigned char kTotalLength = 6; // isc_info_blob_total_length
    constexpr unsigned char kEnd = 1;         // isc_info_end
    const unsigned char items[] = {kTotalLength, kEnd};
    unsigned char answer[16] = {};
    status.Run([&](auto* s) { blob.getInfo(s, sizeof items, items, sizeof answer, answer); });
    if (answer[0] != kTotalLength)
        return 0;
    const unsigned length = unsigned(answer[1]) | (unsigned(answer[2]) << 8);
    if (length == 0 || length > sizeof answer - 3)
        return 0;
    qint64 total = 0;
    for (unsigned i = 0; i < length; ++i)
        total |= qint64(answer[3 + i]) << (8 * i);
    return total > 0 ? qsizetype(total) : 0;
}

QByteArray ReadBlob(ISC_QUAD id, Firebird::IAttachment* attachment, Firebird::ITransaction* transaction) {
    FbStatus status;
    FbRef<Firebird::IBlob> blob(
        status.Run([&](auto* s) { return attachment->openBlob(s, transaction, &id, 0, nullptr); }));
    QByteArray bytes;
    // One segment buffer per thread: a row with a short text blob, most of them, is read without
    // making and clearing a buffer of a whole segment for it.
    thread_local std::vector<char> segment(kBlobSegment);
    bool sized = false;
    for (;;) {
        unsigned got = 0;
        const int result = status.Run([&](auto* s) {
            return blob->getSegment(s, static_cast<unsigned>(segment.size()), segment.data(), &got);
        });
        if (result == Firebird::IStatus::RESULT_NO_DATA)
            break;
        bytes.append(segment.data(), got);
        // A blob longer than one segment is asked its length once, so that a document of many
        // megabytes is read into one buffer rather than copied at every growth; a short one,
        // most of them, costs no question.
        if (!sized && got == segment.size()) {
            sized = true;
            bytes.reserve(BlobLength(*blob, status));
        }
    }
    status.Run([&](auto* s) { blob->close(s); });
    static_cast<void>(blob.release());
    return bytes;
}

} // namespace

FbMessage::FbMessage() = default;
FbMessage::~FbMessage() = default;
FbMessage::FbMessage(FbMessage&&) noexcept = default;
FbMessage& FbMessage::operator=(FbMessage&&) noexcept = default;

FbMessage::FbMessage(FbRef<Firebird::IMessageMetadata> metadata) : m_metadata(std::move(metadata)) {
    ReadLayout();
}

void FbMessage::ReadLayout() {
    FbStatus status;
    m_count = status.Run([&](auto* s) { return m_metadata->getCount(s); });
    m_data.assign(status.Run([&](auto* s) { return m_metadata->getMessageLength(s); }), 0);
    m_fields.assign(m_count, Field{});
    for (unsigned i = 0; i < m_count; ++i) {
        Field& field = m_fields[i];
        status.Run([&](auto* s) {
            field.type = m_metadata->getType(s, i) & ~1u;
            field.subType = m_metadata->getSubType(s, i);
            field.scale = m_metadata->getScale(s, i);
            field.length = m_metadata->getLength(s, i);
            field.charset = m_metadata->getCharSet(s, i);
            field.offset = m_metadata->getOffset(s, i);
            field.nullOffset = m_metadata->getNullOffset(s, i);
        });
        field.charLength = field.length / BytesPerChar(field.charset);
        Store<ISC_SHORT>(At(field.nullOffset), -1);
    }
}

FbMessage FbMessage::Input(Firebird::IMessageMetadata* declared, const QList<QVariant>& values,
                           Firebird::IAttachment* attachment, Firebird::ITransaction* transaction) {
    FbMessage message;
    message.Bind(declared, DeclaredTypes(declared), values, attachment, transaction);
    return message;
}

std::vector<unsigned> FbMessage::DeclaredTypes(Firebird::IMessageMetadata* declared) {
    FbStatus status;
    const unsigned count = status.Run([&](auto* s) { return declared->getCount(s); });
    std::vector<unsigned> types(count);
    for (unsigned i = 0; i < count; ++i)
        types[i] = status.Run([&](auto* s) { return declared->getType(s, i) & ~1u; });
    return types;
}

void FbMessage::Bind(Firebird::IMessageMetadata* declared, const std::vector<unsigned>& declaredTypes,
                     const QList<QVariant>& values, Firebird::IAttachment* attachment,
                     Firebird::ITransaction* transaction) {
    const auto count = static_cast<unsigned>(declaredTypes.size());
    const bool laidOut = m_metadata && m_shapes.size() == count;
    // Only a text or a date can be given otherwise than it is written (a date text, an invalid
    // date); everything else is written as it is, with no copy.
    const auto valueAt = [&](unsigned i, QVariant& holder) -> const QVariant& {
        if (static_cast<qsizetype>(i) >= values.size())
            return holder;
        const QVariant& given = values[static_cast<qsizetype>(i)];
        switch (given.typeId()) {
        case QMetaType::QString:
        case QMetaType::QDate:
        case QMetaType::QTime:
        case QMetaType::QDateTime:
            holder = Prepared(given, declaredTypes[i]);
            return holder;
        default:
            return given;
        }
    };
    m_bytes.resize(count);
    std::vector<FieldShape> shapes(count);
    // Each value made ready once, for the layout and for the writing both.
    QVarLengthArray<QVariant, 16> holders(count);
    QVarLengthArray<const QVariant*, 16> ready(count);
    for (unsigned i = 0; i < count; ++i)
        ready[i] = &valueAt(i, holders[i]);
    bool same = laidOut;
    for (unsigned i = 0; i < count; ++i) {
        const QVariant& value = *ready[i];
        FieldShape& shape = shapes[i];
        m_bytes[i].clear();
        if (value.isNull()) {
            // Any field carries a null: the last layout serves.
            if (laidOut)
                shape = m_shapes[i];
            continue;
        }
        if (declaredTypes[i] == SQL_BLOB) {
            m_bytes[i] = TextBytes(value);
        } else if (const std::optional<FieldShape> scalar = ScalarShape(value)) {
            shape = *scalar;
        } else {
            m_bytes[i] = TextBytes(value);
            shape = TextShape(i, value, m_bytes[i]);
        }
        same = same && shape == m_shapes[i];
    }
    if (!same) {
        FbStatus status;
        m_metadata = Layout(status, declared, std::vector<FieldShape>(shapes));
        ReadLayout();
        m_shapes = std::move(shapes);
    }
    for (unsigned i = 0; i < count; ++i)
        Write(i, *ready[i], m_bytes[i], attachment, transaction);
}

std::vector<FbColumn> FbMessage::Describe(Firebird::IMessageMetadata* metadata) {
    FbStatus status;
    const unsigned count = status.Run([&](auto* s) { return metadata->getCount(s); });
    std::vector<FbColumn> columns(count);
    for (unsigned i = 0; i < count; ++i) {
        FbColumn& column = columns[i];
        status.Run([&](auto* s) {
            column.name = QString::fromUtf8(metadata->getField(s, i));
            column.alias = QString::fromUtf8(metadata->getAlias(s, i));
            column.relation = QString::fromUtf8(metadata->getRelation(s, i));
            column.sqlType = metadata->getType(s, i) & ~1u;
            column.subType = metadata->getSubType(s, i);
            const int scale = metadata->getScale(s, i);
            column.length = metadata->getLength(s, i);
            column.charset = metadata->getCharSet(s, i);
            column.nullable = metadata->isNullable(s, i);
            column.type = TypeOf(column.sqlType, column.subType, scale);
            column.decimals = column.type == FbColumn::Type::Numeric ? -scale : 0;
        });
        if (column.type == FbColumn::Type::Char || column.type == FbColumn::Type::VarChar)
            column.charLength = static_cast<int>(column.length / BytesPerChar(column.charset));
        if (column.alias.isEmpty())
            column.alias = column.name;
    }
    return columns;
}

std::optional<FbDecimal> FbMessage::Decimal(unsigned index) const {
    const Field& field = m_fields.at(index);
    if (IsNull(index))
        return std::nullopt;
    const unsigned char* at = At(field.offset);
    FbDecimal value;
    value.decimals = field.scale < 0 ? -field.scale : 0;
    switch (field.type) {
    case SQL_SHORT:
        value.units = Load<qint16>(at);
        break;
    case SQL_LONG:
        value.units = Load<qint32>(at);
        break;
    case SQL_INT64:
        value.units = Load<qint64>(at);
        break;
    default:
        return std::nullopt;
    }
    if (field.scale > 0) {
        value.units *= PowerOfTen(field.scale);
        value.decimals = 0;
    }
    return value;
}

qint64 FbMessage::Integer(unsigned index) const {
    const Field& field = m_fields[index];
    const unsigned char* at = At(field.offset);
    switch (field.type) {
    case SQL_SHORT:
        return Load<qint16>(at);
    case SQL_LONG:
        return Load<qint32>(at);
    default:
        return Load<qint64>(at);
    }
}

double FbMessage::Float(unsigned index) const {
    const Field& field = m_fields[index];
    if (field.type == SQL_FLOAT)
        return static_cast<double>(Load<float>(At(field.offset)));
    return Load<double>(At(field.offset));
}

QByteArrayView FbMessage::Text(unsigned index) const {
    const Field& field = m_fields[index];
    const unsigned char* at = At(field.offset);
    if (field.type == SQL_VARYING)
        return QByteArrayView(at + 2, Load<quint16>(at));
    if (BytesPerChar(field.charset) == 1)
        return QByteArrayView(at, field.length);
    return QByteArrayView(at, Utf8BytesFor(at, field.length, field.charLength));
}

qint64 FbMessage::JulianDay(unsigned index) const {
    const Field& field = m_fields[index];
    if (field.type == SQL_TIMESTAMP)
        return Load<ISC_TIMESTAMP>(At(field.offset)).timestamp_date + kJulianOfDayZero;
    return Load<ISC_DATE>(At(field.offset)) + kJulianOfDayZero;
}

int FbMessage::Milliseconds(unsigned index) const {
    const Field& field = m_fields[index];
    if (field.type == SQL_TIMESTAMP)
        return static_cast<int>(Load<ISC_TIMESTAMP>(At(field.offset)).timestamp_time / kTimeUnitsPerMs);
    return static_cast<int>(Load<ISC_TIME>(At(field.offset)) / kTimeUnitsPerMs);
}

bool FbMessage::Boolean(unsigned index) const {
    return Load<FB_BOOLEAN>(At(m_fields[index].offset)) != 0;
}

QByteArray FbMessage::BlobBytes(unsigned index, Firebird::IAttachment* attachment,
                                Firebird::ITransaction* transaction) const {
    return ReadBlob(Load<ISC_QUAD>(At(m_fields.at(index).offset)), attachment, transaction);
}

QVariant FbMessage::Value(unsigned index, Firebird::IAttachment* attachment,
                          Firebird::ITransaction* transaction) const {
    const Field& field = m_fields.at(index);
    const FbColumn::Type type = TypeOf(field.type, field.subType, field.scale);
    if (IsNull(index))
        return QVariant(MetaTypeOf(type));
    const unsigned char* at = At(field.offset);
    auto* util = FbClient::Util();
    switch (field.type) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: {
        const FbDecimal exact = *Decimal(index);
        if (type == FbColumn::Type::Numeric)
            return exact.ToDouble();
        if (type == FbColumn::Type::BigInt)
            return QVariant::fromValue<qlonglong>(exact.units);
        return static_cast<int>(exact.units);
    }
    case SQL_FLOAT:
        return static_cast<double>(Load<float>(at));
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return Load<double>(at);
    case SQL_TEXT: {
        const QByteArray bytes(reinterpret_cast<const char*>(at), field.length);
        if ((field.charset & 0xFF) == kCharsetOctets)
            return bytes;
        // The server pads CHAR to its size in bytes; the value is as many characters as the
        // column holds, trailing blanks of the column included.
        return QString::fromUtf8(bytes).left(
            static_cast<qsizetype>(field.length / BytesPerChar(field.charset)));
    }
    case SQL_VARYING: {
        const auto length = Load<quint16>(at);
        const QByteArray bytes(reinterpret_cast<const char*>(at + 2), length);
        if ((field.charset & 0xFF) == kCharsetOctets)
            return bytes;
        return QString::fromUtf8(bytes);
    }
    case SQL_TYPE_DATE: {
        unsigned year = 0, month = 0, day = 0;
        util->decodeDate(Load<ISC_DATE>(at), &year, &month, &day);
        return QDate(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day));
    }
    case SQL_TYPE_TIME: {
        unsigned hours = 0, minutes = 0, seconds = 0, fractions = 0;
        util->decodeTime(Load<ISC_TIME>(at), &hours, &minutes, &seconds, &fractions);
        return QTime(static_cast<int>(hours), static_cast<int>(minutes), static_cast<int>(seconds),
                     static_cast<int>(fractions / 10));
    }
    case SQL_TIMESTAMP: {
        const auto stamp = Load<ISC_TIMESTAMP>(at);
        unsigned year = 0, month = 0, day = 0, hours = 0, minutes = 0, seconds = 0, fractions = 0;
        util->decodeDate(stamp.timestamp_date, &year, &month, &day);
        util->decodeTime(stamp.timestamp_time, &hours, &minutes, &seconds, &fractions);
        return QDateTime(QDate(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day)),
                         QTime(static_cast<int>(hours), static_cast<int>(minutes), static_cast<int>(seconds),
                               static_cast<int>(fractions / 10)));
    }
    case SQL_BOOLEAN:
        return Load<FB_BOOLEAN>(at) != 0;
    case SQL_BLOB: {
        const QByteArray bytes = ReadBlob(Load<ISC_QUAD>(at), attachment, transaction);
        if (field.subType == isc_blob_text)
            return QString::fromUtf8(bytes);
        return bytes;
    }
    case SQL_NULL:
        return QVariant();
    default:
        throw FbError(QStringLiteral("Nieobsługiwany typ kolumny (%1)").arg(field.type));
    }
}

void FbMessage::Write(unsigned index, const QVariant& value, const QByteArray& bytes,
                      Firebird::IAttachment* attachment, Firebird::ITransaction* transaction) {
    const Field& field = m_fields.at(index);
    if (value.isNull()) {
        Store<ISC_SHORT>(At(field.nullOffset), -1);
        return;
    }
    Store<ISC_SHORT>(At(field.nullOffset), 0);
    unsigned char* at = At(field.offset);
    // Dates and times as the server counts them, with no call into the client library.
    const auto day = [](const QDate& date) {
        return static_cast<ISC_DATE>(date.toJulianDay() - kJulianOfDayZero);
    };
    const auto units = [](const QTime& time) {
        return static_cast<ISC_TIME>(time.msecsSinceStartOfDay()) * kTimeUnitsPerMs;
    };
    switch (field.type) {
    case SQL_BOOLEAN:
        Store<FB_BOOLEAN>(at, value.toBool() ? FB_TRUE : FB_FALSE);
        break;
    case SQL_INT64:
        Store<qint64>(at, value.metaType() == QMetaType::fromType<FbDecimal>()
                              ? value.value<FbDecimal>().units
                              : value.toLongLong());
        break;
    case SQL_DOUBLE:
        Store<double>(at, value.toDouble());
        break;
    case SQL_TYPE_DATE:
        Store<ISC_DATE>(at, day(value.toDate()));
        break;
    case SQL_TYPE_TIME:
        Store<ISC_TIME>(at, units(value.toTime()));
        break;
    case SQL_TIMESTAMP: {
        const QDateTime stamp = value.toDateTime();
        ISC_TIMESTAMP encoded;
        encoded.timestamp_date = day(stamp.date());
        encoded.timestamp_time = units(stamp.time());
        Store<ISC_TIMESTAMP>(at, encoded);
        break;
    }
    case SQL_VARYING:
        Store<quint16>(at, static_cast<quint16>(bytes.size()));
        std::memcpy(at + 2, bytes.constData(), static_cast<size_t>(bytes.size()));
        break;
    case SQL_BLOB:
        Store<ISC_QUAD>(at, WriteBlob(bytes, field.subType, field.charset, attachment, transaction));
        break;
    default:
        throw FbError(QStringLiteral("Nie można przekazać wartości parametru nr %1 (typ %2)")
                          .arg(index + 1)
                          .arg(field.type));
    }
}
