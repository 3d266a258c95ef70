#pragma once

#include <QString>
#include <memory>

class RptComponent;

// The template text of a report (the format is described in reports/engine/FORMAT.md).
namespace RptTemplateXml {

// The element tree of the text. Raises EKvnError "Błąd w definicji raportu, wiersz N: …" naming
// the line of the first fault (malformed XML, an unknown element or attribute, a value of the
// wrong type, an element in the wrong place).
std::unique_ptr<RptComponent> Read(const QString& text);

// The text of the tree: elements in their order, attributes in the format's order, defaults left
// out, numbers in the C locale.
QString Write(const RptComponent& report);

} // namespace RptTemplateXml
