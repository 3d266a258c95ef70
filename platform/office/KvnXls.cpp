#include "platform/office/KvnXls.h"

#include "platform/data/KvnRowLoader.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <cstring>

KVN_LIBRARY_API(KvnFreeXl, "libfreexl.so.1", "odczytu arkuszy XLS", KVN_FREEXL_FUNCTIONS)

namespace {

bool IsNumber(unsigned char type) {
    return type == FREEXL_CELL_INT || type == FREEXL_CELL_DOUBLE;
}
bool IsText(unsigned char type) {
    return type == FREEXL_CELL_TEXT || type == FREEXL_CELL_SST_TEXT;
}

QString CellText(const FreeXL_CellValue& cell) {
    switch (cell.type) {
    case FREEXL_CELL_INT:
        return QString::number(cell.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return QString::number(cell.value.double_value, 'g', QLocale::FloatingPointShortest);
    case FREEXL_CELL_NULL:
        return {};
    default:
        return cell.value.text_value ? QString::fromUtf8(cell.value.text_value) : QString();
    }
}

} // namespace

KvnXls::KvnXls(const QString& path) {
    if (!QFileInfo(path).isFile())
        throw EKvnError(QStringLiteral("Brak podanego pliku"));
    const KvnFreeXl& api = KvnFreeXl::Api();
    if (api.freexl_open(QFile::encodeName(path).constData(), &m_handle) != FREEXL_OK) {
        if (m_handle)
            api.freexl_close(m_handle);
        m_handle = nullptr;
        throw EKvnError(QStringLiteral("Plik %1 nie jest arkuszem programu Excel 97-2003").arg(path));
    }
    unsigned count = 0;
    api.freexl_get_info(m_handle, FREEXL_BIFF_SHEET_COUNT, &count);
    for (unsigned i = 0; i < count; ++i) {
        const char* name = nullptr;
        if (api.freexl_get_worksheet_name(m_handle, static_cast<unsigned short>(i), &name) == FREEXL_OK)
            m_sheets << QString::fromUtf8(name ? name : "");
    }
}

KvnXls::~KvnXls() {
    if (m_handle)
        KvnFreeXl::Api().freexl_close(m_handle);
}

void KvnXls::SelectSheet(const QString& name, bool headerRow) {
    const qsizetype index = m_sheets.indexOf(name);
    if (index < 0)
        throw EKvnError(QStringLiteral("Brak arkusza %1").arg(name));
    const KvnFreeXl& api = KvnFreeXl::Api();
    if (api.freexl_select_active_worksheet(m_handle, static_cast<unsigned short>(index)) != FREEXL_OK ||
        api.freexl_worksheet_dimensions(m_handle, &m_rows, &m_columnCount) != FREEXL_OK)
        throw EKvnError(QStringLiteral("Nie można odczytać arkusza %1").arg(name));
    m_sheet = name;
    m_firstRow = headerRow ? 1 : 0;
    m_columns.clear();
    QSet<QString> names;
    for (unsigned short c = 0; c < m_columnCount; ++c) {
        KvnTableColumn column;
        if (headerRow && m_rows > 0) {
            FreeXL_CellValue cell;
            if (api.freexl_get_cell_value(m_handle, 0, c, &cell) == FREEXL_OK)
                column.name = CellText(cell).trimmed();
        }
        if (column.name.isEmpty() || names.contains(column.name.toUpper()))
            column.name = QStringLiteral("F%1").arg(c + 1);
        names.insert(column.name.toUpper());

        bool numbers = true;
        bool dates = true;
        bool times = false;
        bool any = false;
        int width = 1;
        for (unsigned r = m_firstRow; r < m_rows; ++r) {
            FreeXL_CellValue cell;
            if (api.freexl_get_cell_value(m_handle, r, c, &cell) != FREEXL_OK ||
                cell.type == FREEXL_CELL_NULL)
                continue;
            any = true;
            numbers = numbers && IsNumber(cell.type);
            dates = dates && (cell.type == FREEXL_CELL_DATE || cell.type == FREEXL_CELL_DATETIME);
            times = times || cell.type == FREEXL_CELL_DATETIME;
            const int length = IsText(cell.type) && cell.value.text_value
                                   ? int(std::strlen(cell.value.text_value))
                                   : (IsNumber(cell.type) ? 24 : 19);
            width = std::max(width, length);
        }
        if (any && numbers)
            column.type = KvnFieldType::Float;
        else if (any && dates)
            column.type = times ? KvnFieldType::DateTime : KvnFieldType::Date;
        else {
            column.type = KvnFieldType::String;
            column.size = width;
        }
        m_columns.push_back(column);
    }
}

void KvnXls::Fill(KvnRowLoader& loader) const {
    const KvnFreeXl& api = KvnFreeXl::Api();
    loader.Reserve(m_rows > m_firstRow ? m_rows - m_firstRow : 0);
    for (unsigned r = m_firstRow; r < m_rows; ++r) {
        loader.AppendRow();
        for (unsigned short c = 0; c < m_columnCount; ++c) {
            FreeXL_CellValue cell;
            if (api.freexl_get_cell_value(m_handle, r, c, &cell) != FREEXL_OK ||
                cell.type == FREEXL_CELL_NULL)
                continue;
            switch (m_columns[c].type) {
            case KvnFieldType::Float:
                loader.SetFloat(c, cell.type == FREEXL_CELL_INT ? double(cell.value.int_value)
                                                                : cell.value.double_value);
                break;
            case KvnFieldType::Date:
                loader.SetDate(
                    c, QDate::fromString(QString::fromLatin1(cell.value.text_value, 10), Qt::ISODate));
                break;
            case KvnFieldType::DateTime: {
                const QString text = QString::fromLatin1(cell.value.text_value);
                const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
                const QTime time =
                    text.size() > 10 ? QTime::fromString(text.mid(11), Qt::ISODate) : QTime(0, 0);
                loader.SetDateTime(c, date, time);
                break;
            }
            default:
                if (IsText(cell.type) && cell.value.text_value)
                    loader.SetUtf8(c, QByteArrayView(cell.value.text_value));
                else
                    loader.SetText(c, CellText(cell));
                break;
            }
        }
    }
}
