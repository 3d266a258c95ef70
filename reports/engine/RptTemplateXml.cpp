#include "reports/engine/RptTemplateXml.h"

#include "platform/core/KvnError.h"
#include "reports/engine/RptComponent.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace RptTemplateXml {
namespace {

// Which elements may stand inside which.
bool Allowed(const QString& parent, const QString& child) {
    if (parent == QStringLiteral("report"))
        return child == QStringLiteral("variable") || child == QStringLiteral("script") ||
               child == QStringLiteral("page") || child == QStringLiteral("dialogpage");
    if (parent == QStringLiteral("page"))
        return child == QStringLiteral("band");
    if (parent == QStringLiteral("band"))
        return RptSchema::IsView(child);
    if (parent == QStringLiteral("dialogpage"))
        return child == QStringLiteral("control");
    return false;
}

[[noreturn]] void Fail(qint64 line, const QString& what) {
    throw EKvnError(QStringLiteral("Błąd w definicji raportu, wiersz %1: %2").arg(line).arg(what));
}

std::unique_ptr<RptComponent> ReadElement(QXmlStreamReader& reader) {
    const QString name = reader.name().toString();
    const qint64 line = reader.lineNumber();
    if (!RptSchema::Find(name))
        Fail(line, QStringLiteral("nieznany rodzaj obiektu \"%1\"").arg(name));
    auto component = std::make_unique<RptComponent>(name);
    component->SetLine(int(line));
    for (const QXmlStreamAttribute& attribute : reader.attributes()) {
        try {
            component->SetAttr(attribute.name().toString(), attribute.value().toString());
        } catch (const EKvnError& error) {
            Fail(line, error.Message());
        }
    }
    QString content;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isEndElement())
            break;
        if (reader.isCharacters()) {
            if (component->Schema().hasContent)
                content += reader.text();
            else if (!reader.isWhitespace())
                Fail(reader.lineNumber(), QStringLiteral("tekst w elemencie \"%1\"").arg(name));
            continue;
        }
        if (reader.isStartElement()) {
            const QString child = reader.name().toString();
            if (!RptSchema::Find(child))
                Fail(reader.lineNumber(), QStringLiteral("nieznany rodzaj obiektu \"%1\"").arg(child));
            if (!Allowed(name, child))
                Fail(reader.lineNumber(),
                     QStringLiteral("element \"%1\" nie może stać w \"%2\"").arg(child, name));
            component->Add(ReadElement(reader));
        }
    }
    component->SetContent(content);
    return component;
}

void WriteElement(QXmlStreamWriter& writer, const RptComponent& component) {
    writer.writeStartElement(component.Element());
    for (const RptSchema::Attribute& attribute : component.Schema().attributes) {
        const auto found = component.Attributes().constFind(attribute.name);
        if (found != component.Attributes().constEnd())
            writer.writeAttribute(attribute.name, found.value());
    }
    if (!component.Content().isEmpty())
        writer.writeCharacters(component.Content());
    for (const auto& child : component.Children())
        WriteElement(writer, *child);
    writer.writeEndElement();
}

} // namespace

std::unique_ptr<RptComponent> Read(const QString& text) {
    QXmlStreamReader reader(text);
    std::unique_ptr<RptComponent> root;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.hasError())
            break;
        if (reader.isDTD() || reader.isEntityReference())
            Fail(reader.lineNumber(), QStringLiteral("deklaracje DTD i encje są niedozwolone"));
        if (!reader.isStartElement())
            continue;
        if (root)
            Fail(reader.lineNumber(), QStringLiteral("więcej niż jeden raport"));
        if (reader.name() != QStringLiteral("report"))
            Fail(reader.lineNumber(), QStringLiteral("oczekiwano elementu \"report\""));
        root = ReadElement(reader);
    }
    if (reader.hasError())
        Fail(reader.lineNumber(), reader.errorString());
    if (!root)
        Fail(reader.lineNumber(), QStringLiteral("brak elementu \"report\""));
    return root;
}

QString Write(const RptComponent& report) {
    QString text;
    QXmlStreamWriter writer(&text);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(1);
    writer.writeStartDocument();
    WriteElement(writer, report);
    writer.writeEndDocument();
    return text;
}

} // namespace RptTemplateXml
