#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <map>
#include <zip.h>

// The cells of a written spreadsheet by their names (A1, B2 ...), read back independently of the
// program's writers, for the tests of the exports.
namespace spreadsheet_cells {

// One entry of a zip archive; empty when the archive or the entry is missing.
inline QByteArray ZipEntry(const QString& fileName, const char* entry) {
    int error = 0;
    zip_t* archive = zip_open(fileName.toLocal8Bit().constData(), ZIP_RDONLY, &error);
    if (!archive)
        return {};
    QByteArray data;
    zip_stat_t stat;
    if (zip_stat(archive, entry, 0, &stat) == 0) {
        if (zip_file_t* file = zip_fopen(archive, entry, 0)) {
            data.resize(qsizetype(stat.size));
            data.resize(qsizetype(std::max<zip_int64_t>(0, zip_fread(file, data.data(), stat.size))));
            zip_fclose(file);
        }
    }
    zip_close(archive);
    return data;
}

inline const xmlNode* Child(const xmlNode* node, const char* name) {
    for (const xmlNode* child = node ? node->children : nullptr; child; child = child->next)
        if (child->type == XML_ELEMENT_NODE && xmlStrcmp(child->name, BAD_CAST name) == 0)
            return child;
    return nullptr;
}

inline QString Text(const xmlNode* node) {
    if (!node)
        return {};
    xmlChar* content = xmlNodeGetContent(node);
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(content));
    xmlFree(content);
    return text;
}

inline QString Attribute(const xmlNode* node, const char* name) {
    xmlChar* value = xmlGetProp(node, BAD_CAST name);
    const QString text = value ? QString::fromUtf8(reinterpret_cast<const char*>(value)) : QString();
    xmlFree(value);
    return text;
}

// Every element from the node on, its siblings and their descendants, in document order.
inline void Walk(const xmlNode* node, const std::function<void(const xmlNode*)>& visit) {
    for (const xmlNode* n = node; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE)
            continue;
        visit(n);
        Walk(n->children, visit);
    }
}

// The first sheet of an .xlsx: shared strings, inline strings and numbers.
inline std::map<QString, QString> XlsxCells(const QString& fileName) {
    std::map<QString, QString> cells;
    QStringList shared;
    const QByteArray sharedXml = ZipEntry(fileName, "xl/sharedStrings.xml");
    if (!sharedXml.isEmpty()) {
        xmlDoc* doc =
            xmlReadMemory(sharedXml.constData(), int(sharedXml.size()), nullptr, nullptr, XML_PARSE_NONET);
        for (const xmlNode* si = xmlDocGetRootElement(doc)->children; si; si = si->next)
            if (si->type == XML_ELEMENT_NODE)
                shared << Text(si);
        xmlFreeDoc(doc);
    }
    const QByteArray sheetXml = ZipEntry(fileName, "xl/worksheets/sheet1.xml");
    xmlDoc* doc =
        xmlReadMemory(sheetXml.constData(), int(sheetXml.size()), nullptr, nullptr, XML_PARSE_NONET);
    if (!doc)
        return cells;
    Walk(xmlDocGetRootElement(doc), [&](const xmlNode* c) {
        if (xmlStrcmp(c->name, BAD_CAST "c") != 0)
            return;
        const QString type = Attribute(c, "t");
        const QString value = type == QStringLiteral("s") ? shared.value(Text(Child(c, "v")).toInt())
                              : type == QStringLiteral("inlineStr") ? Text(Child(c, "is"))
                                                                    : Text(Child(c, "v"));
        cells[Attribute(c, "r")] = value;
    });
    xmlFreeDoc(doc);
    return cells;
}

// The first table of an .ods, its columns named A, B ... as a sheet's are.
inline std::map<QString, QString> OdsCells(const QString& fileName) {
    std::map<QString, QString> cells;
    const QByteArray content = ZipEntry(fileName, "content.xml");
    xmlDoc* doc = xmlReadMemory(content.constData(), int(content.size()), nullptr, nullptr, XML_PARSE_NONET);
    if (!doc)
        return cells;
    int row = 0;
    Walk(xmlDocGetRootElement(doc), [&](const xmlNode* r) {
        if (xmlStrcmp(r->name, BAD_CAST "table-row") != 0)
            return;
        ++row;
        int column = 0;
        for (const xmlNode* c = r->children; c; c = c->next) {
            if (c->type != XML_ELEMENT_NODE)
                continue;
            if (const xmlNode* p = Child(c, "p"))
                cells[QString(QChar(u'A' + column)) + QString::number(row)] = Text(p);
            ++column;
        }
    });
    xmlFreeDoc(doc);
    return cells;
}

} // namespace spreadsheet_cells
