#include "reports/export/RptDataSheet.h"

#include "framework/program/KvnWaitCursor.h"
#include "framework/text/KvnFuncSheet.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSet.h"
#include "platform/data/KvnField.h"
#include "reports/engine/RptComponent.h"
#include "reports/engine/RptDataSource.h"
#include "reports/engine/RptReport.h"
#include "reports/export/RptZipWriter.h"
#include "ui/grid/KvnSecretFields.h"
#include "ui/grid/KvnSheetWriter.h"

#include <QBuffer>
#include <QScopeGuard>
#include <QXmlStreamWriter>
#include <memory>
#include <vector>

namespace {

bool IsIntegerField(KvnFieldType type) {
    return type == KvnFieldType::SmallInt || type == KvnFieldType::Integer || type == KvnFieldType::LargeInt;
}

// Blobs, memos and pictures do not fit a cell; password columns never leave the program.
bool IsSheetField(const KvnField* field) {
    return field && field->DataType() != KvnFieldType::Blob && field->DataType() != KvnFieldType::Memo &&
           !IsSecretFieldName(field->FieldName());
}

// A spreadsheet written row after row.
class SheetOut {
public:
    virtual ~SheetOut() = default;
    virtual void Text(int row, int column, const QString& text) = 0;
    virtual void Number(int row, int column, double value) = 0;
    // Every row is told, also one without cells.
    virtual void EndRow() {}
    virtual void Close() = 0;
};

class XlsxOut : public SheetOut {
public:
    explicit XlsxOut(const QString& fileName) : m_sheet(fileName) {}
    void Text(int row, int column, const QString& text) override { m_sheet.WriteText(row, column, text); }
    void Number(int row, int column, double value) override { m_sheet.WriteNumber(row, column, value); }
    void Close() override { m_sheet.Close(); }

private:
    TKvnSheetWriter m_sheet;
};

// The OpenOffice spreadsheet: one sheet, a text or number cell where a value is, empty cells
// between.
class OdsOut : public SheetOut {
public:
    explicit OdsOut(const QString& fileName) : m_zip(fileName) {
        m_buffer.open(QIODevice::WriteOnly);
        m_xml.setDevice(&m_buffer);
        m_xml.writeStartDocument();
        m_xml.writeNamespace(QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0"),
                             QStringLiteral("office"));
        m_xml.writeNamespace(QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0"),
                             QStringLiteral("table"));
        m_xml.writeNamespace(QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0"),
                             QStringLiteral("text"));
        m_xml.writeStartElement(kOffice, QStringLiteral("document-content"));
        m_xml.writeAttribute(kOffice, QStringLiteral("version"), QStringLiteral("1.2"));
        m_xml.writeStartElement(kOffice, QStringLiteral("body"));
        m_xml.writeStartElement(kOffice, QStringLiteral("spreadsheet"));
        m_xml.writeStartElement(kTable, QStringLiteral("table"));
        m_xml.writeAttribute(kTable, QStringLiteral("name"), QStringLiteral("Arkusz1"));
    }
    void Text(int row, int column, const QString& text) override {
        Cell(row, column);
        m_xml.writeAttribute(kOffice, QStringLiteral("value-type"), QStringLiteral("string"));
        m_xml.writeTextElement(kText, QStringLiteral("p"), text);
        m_xml.writeEndElement();
    }
    void Number(int row, int column, double value) override {
        Cell(row, column);
        const QString text = QString::number(value, 'g', 15);
        m_xml.writeAttribute(kOffice, QStringLiteral("value-type"), QStringLiteral("float"));
        m_xml.writeAttribute(kOffice, QStringLiteral("value"), text);
        m_xml.writeTextElement(kText, QStringLiteral("p"), text);
        m_xml.writeEndElement();
    }
    void EndRow() override {
        if (!m_inRow)
            m_xml.writeStartElement(kTable, QStringLiteral("table-row"));
        m_xml.writeEndElement();
        m_inRow = false;
        m_column = 0;
    }
    void Close() override {
        m_xml.writeEndElement(); // table
        m_xml.writeEndElement(); // spreadsheet
        m_xml.writeEndElement(); // body
        m_xml.writeEndElement(); // document-content
        m_xml.writeEndDocument();
        m_zip.Add(QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.spreadsheet", true);
        m_zip.Add(QStringLiteral("content.xml"), m_buffer.data());
        m_zip.Add(QStringLiteral("META-INF/manifest.xml"),
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<manifest:manifest "
                  "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
                  "manifest:version=\"1.2\">\n<manifest:file-entry manifest:full-path=\"/\" "
                  "manifest:version=\"1.2\" "
                  "manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\"/>\n"
                  "<manifest:file-entry manifest:full-path=\"content.xml\" "
                  "manifest:media-type=\"text/xml\"/>\n</manifest:manifest>\n");
        m_zip.Commit();
    }

private:
    void Cell(int, int column) {
        if (!m_inRow) {
            m_xml.writeStartElement(kTable, QStringLiteral("table-row"));
            m_inRow = true;
        }
        for (; m_column < column; ++m_column)
            m_xml.writeEmptyElement(kTable, QStringLiteral("table-cell"));
        ++m_column;
        m_xml.writeStartElement(kTable, QStringLiteral("table-cell"));
    }

    inline static const QString kOffice = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
    inline static const QString kTable = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
    inline static const QString kText = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
    RptZipWriter m_zip;
    QBuffer m_buffer;
    QXmlStreamWriter m_xml;
    bool m_inRow = false;
    int m_column = 0;
};

} // namespace

std::vector<RptDataSheet::BandField> RptDataSheet::BandFields(const RptReport& engine,
                                                              const RptComponent& band) {
    std::vector<BandField> shown;
    for (RptComponent* object : engine.Objects(band)) {
        if (object->Element() != QStringLiteral("text"))
            continue;
        const QString sourceName = object->Attr(QStringLiteral("source"));
        const QString fieldName = object->Attr(QStringLiteral("field"));
        if (sourceName.isEmpty() || fieldName.isEmpty())
            continue;
        RptDataSource* source = engine.DataSource(sourceName);
        if (source && source->DataSet())
            shown.push_back({sourceName, fieldName, source});
    }
    return shown;
}

void RptDataSheet::Write(RptReport* engine, RptDataSource& mainSource, int columns, bool openOffice,
                         const QString& fileName) {
    KvnDataSet* dataSet = mainSource.DataSet();
    if (!dataSet || !mainSource.HasRows())
        throw EKvnError(QStringLiteral("Brak danych do eksportu"));
    RptComponent* band = nullptr;
    if (columns != 0) {
        band = engine ? engine->FirstMasterData() : nullptr;
        if (!band)
            throw EKvnError(QStringLiteral("Brak w raporcie głównej bandy"));
    }
    const KvnWaitCursor wait;
    if (columns != 2)
        dataSet->DisableControls();
    const auto enable = qScopeGuard([dataSet, columns] {
        if (columns != 2)
            dataSet->EnableControls();
    });

    std::vector<KvnField*> fields;
    if (columns == 0) {
        for (KvnField* field : dataSet->Fields())
            if (IsSheetField(field))
                fields.push_back(field);
    } else {
        for (const BandField& shown : BandFields(*engine, *band)) {
            if (columns == 1 && shown.source != &mainSource)
                continue;
            KvnField* field = shown.source->DataSet()->FindField(shown.fieldName);
            if (IsSheetField(field))
                fields.push_back(field);
        }
        if (fields.empty())
            throw EKvnError(QStringLiteral("Nie znaleziono pól danych na głównej bandzie"));
    }

    std::unique_ptr<SheetOut> sheet;
    if (openOffice)
        sheet = std::make_unique<OdsOut>(fileName);
    else
        sheet = std::make_unique<XlsxOut>(fileName);
    const int count = int(fields.size());
    for (int c = 0; c < count; ++c)
        sheet->Text(0, c, fields[size_t(c)]->FieldName());
    sheet->EndRow();
    int row = 1;
    for (dataSet->First(); !dataSet->Eof(); dataSet->Next(), ++row) {
        for (int c = 0; c < count; ++c) {
            const KvnField& field = *fields[size_t(c)];
            if (field.IsNull())
                continue;
            if (IsIntegerField(field.DataType())) {
                sheet->Number(row, c, double(field.AsLargeInt()));
                continue;
            }
            // The apostrophe told the spreadsheet "this is text"; a text cell says it itself.
            const QString text = FieldToSheetText(field);
            sheet->Text(row, c, text.startsWith(u'\'') ? text.mid(1) : text);
        }
        sheet->EndRow();
    }
    sheet->Close();
}
