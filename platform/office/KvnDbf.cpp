#include "platform/office/KvnDbf.h"

#include "platform/data/KvnRowLoader.h"
#include "platform/office/KvnCodePage.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>

KVN_LIBRARY_API(KvnShapeLib, "libshp.so.2", "odczytu plików dBase", KVN_SHP_FUNCTIONS)

QByteArray KvnDbf::CodePageOfMark(const QByteArray& mark, const QByteArray& fallback) {
    const QByteArray m = mark.trimmed().toUpper();
    if (m.isEmpty())
        return fallback;
    if (m.startsWith("LDID/")) {
        // The dBase language drivers of the code pages our files come in.
        switch (m.mid(5).toInt()) {
        case 0x01:
            return "CP437";
        case 0x02:
            return "CP850";
        case 0x03:
        case 0x57:
            return "CP1252";
        case 0x64:
            return "CP852";
        case 0x65:
            return "CP866";
        case 0xC8:
            return "CP1250";
        case 0xC9:
            return "CP1251";
        default:
            return fallback;
        }
    }
    if (m == "UTF-8" || m == "UTF8")
        return "UTF-8";
    if (m.startsWith("CP") || m.startsWith("ISO"))
        return m;
    if (m.startsWith("ANSI "))
        return "CP" + m.mid(5);
    if (m.toInt() > 0)
        return "CP" + m;
    return fallback;
}

namespace {

// The header's count of records and their length (little-endian at bytes 4, 8 and 10) against the
// file's size: a damaged or cut file whose header promises more would have the library try every
// missing record, one failed read each.
void SprawdzRozmiar(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EKvnError(QStringLiteral("Nie można otworzyć pliku %1: %2").arg(path, file.errorString()));
    const QByteArray header = file.read(12);
    if (header.size() < 12)
        throw EKvnError(QStringLiteral("Plik %1 nie jest tabelą dBase").arg(path));
    const auto byte = [&](int i) { return quint64(static_cast<unsigned char>(header[i])); };
    const quint64 records = byte(4) | byte(5) << 8 | byte(6) << 16 | byte(7) << 24;
    const quint64 headerLength = byte(8) | byte(9) << 8;
    const quint64 recordLength = byte(10) | byte(11) << 8;
    if (headerLength + records * recordLength > quint64(file.size()))
        throw EKvnError(
            QStringLiteral("Plik %1 jest uszkodzony lub niepełny: nagłówek zapowiada %2 rekordów, "
                           "których plik nie zawiera")
                .arg(path)
                .arg(records));
}

} // namespace

KvnDbf::KvnDbf(const QString& path, const QByteArray& defaultCodePage) : m_path(path) {
    if (!QFileInfo(path).isFile())
        throw EKvnError(QStringLiteral("Brak podanego pliku"));
    SprawdzRozmiar(path);
    const KvnShapeLib& api = KvnShapeLib::Api();
    m_dbf = api.DBFOpen(QFile::encodeName(path).constData(), "rb");
    if (!m_dbf)
        throw EKvnError(QStringLiteral("Plik %1 nie jest tabelą dBase").arg(path));
    const char* mark = api.DBFGetCodePage(m_dbf);
    m_codePage = CodePageOfMark(mark ? QByteArray(mark) : QByteArray(), defaultCodePage);
    const int count = api.DBFGetFieldCount(m_dbf);
    for (int i = 0; i < count; ++i) {
        char name[XBASE_FLDNAME_LEN_READ + 1] = {};
        int width = 0;
        int decimals = 0;
        const DBFFieldType type = api.DBFGetFieldInfo(m_dbf, i, name, &width, &decimals);
        const char native = api.DBFGetNativeFieldType(m_dbf, i);
        KvnTableColumn column;
        column.name = KvnCodePage::Decode(QByteArrayView(name, qsizetype(std::strlen(name))), m_codePage);
        switch (type) {
        case FTInteger:
            column.type = width > 9 ? KvnFieldType::Float : KvnFieldType::Integer;
            break;
        case FTDouble:
            column.type = KvnFieldType::Float;
            break;
        case FTLogical:
            column.type = KvnFieldType::Boolean;
            break;
        case FTDate:
            column.type = KvnFieldType::Date;
            break;
        default:
            column.type = KvnFieldType::String;
            column.size = std::max(1, width);
            break;
        }
        if (native == 'D')
            column.type = KvnFieldType::Date;
        if (column.type == KvnFieldType::String && column.size == 0)
            column.size = std::max(1, width);
        m_columns.push_back(column);
        m_native.push_back(native);
    }
}

KvnDbf::~KvnDbf() {
    if (m_dbf)
        KvnShapeLib::Api().DBFClose(m_dbf);
}

void KvnDbf::Fill(KvnRowLoader& loader) const {
    const KvnShapeLib& api = KvnShapeLib::Api();
    const int records = api.DBFGetRecordCount(m_dbf);
    const int columns = int(m_columns.size());
    loader.Reserve(records);
    for (int r = 0; r < records; ++r) {
        if (api.DBFIsRecordDeleted(m_dbf, r))
            continue;
        loader.AppendRow();
        for (int c = 0; c < columns; ++c) {
            // shapelib gives the value trimmed: an empty one (or a number of asterisks) is no value.
            // No value at all is a record it could not read (the file changed under it, or a read
            // failed): the rest would fail the same way, one by one.
            const char* raw = api.DBFReadStringAttribute(m_dbf, r, c);
            if (!raw)
                throw EKvnError(
                    QStringLiteral("Nie można odczytać rekordu %1 pliku %2").arg(r + 1).arg(m_path));
            if (!*raw)
                continue;
            const QByteArrayView text(raw, qsizetype(std::strlen(raw)));
            if (m_columns[size_t(c)].type != KvnFieldType::String && text.front() == '*')
                continue;
            switch (m_columns[size_t(c)].type) {
            case KvnFieldType::Integer:
                loader.SetInteger(c, text.toLongLong());
                break;
            case KvnFieldType::Float: {
                bool ok = false;
                const double value = text.toDouble(&ok);
                if (ok)
                    loader.SetFloat(c, value);
                break;
            }
            case KvnFieldType::Boolean:
                if (!text.isEmpty() && text != "?")
                    loader.SetBoolean(c, QByteArrayView("TtYy").contains(text.front()));
                break;
            case KvnFieldType::Date: {
                if (text.size() != 8)
                    break;
                bool ok = true;
                int digits[8];
                for (int i = 0; i < 8; ++i) {
                    ok = ok && text[i] >= '0' && text[i] <= '9';
                    digits[i] = text[i] - '0';
                }
                const QDate date = ok ? QDate(digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3],
                                              digits[4] * 10 + digits[5], digits[6] * 10 + digits[7])
                                      : QDate();
                if (date.isValid())
                    loader.SetDate(c, date);
                break;
            }
            default:
                // ASCII is the same bytes in every code page we read, and in UTF-8.
                if (m_codePage == "UTF-8" || std::all_of(text.begin(), text.end(), [](char ch) {
                        return static_cast<unsigned char>(ch) < 0x80;
                    }))
                    loader.SetUtf8(c, text);
                else
                    loader.SetText(c, KvnCodePage::Decode(text, m_codePage));
                break;
            }
        }
    }
}
