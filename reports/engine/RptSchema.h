#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

// What the template text may hold: for every element, its attributes in the order they are written,
// their kind and default. Saving writes them in this order and leaves out those at their default, so
// an unchanged report saves to the same text.
namespace RptSchema {

enum class AttrType { Text, Number, Boolean, Choice };

struct Attribute {
    QString name;
    AttrType type = AttrType::Text;
    QString defaultValue;
    // For Choice: the allowed values.
    QStringList choices;
};

struct Element {
    QString name;
    std::vector<Attribute> attributes;
    // The element's own text is kept (a text's content, a script, a picture in base64).
    bool hasContent = false;
    // Position of each attribute by name.
    QHash<QString, int> index;
};

// nullptr for an element the format does not know.
const Element* Find(const QString& element);
const Attribute* FindAttribute(const Element& element, const QString& attribute);

// The printable object kinds placed on bands, and the controls of dialog pages.
bool IsView(const QString& element);
bool IsBand(const QString& element);

// The band kinds of the attribute "kind" of <band>.
const QStringList& BandKinds();

// A value in its stored form: numbers in the C locale with up to ten significant digits, booleans
// "true"/"false". Returns false when the value is not of the attribute's type.
bool Normalize(const Attribute& attribute, const QString& value, QString& stored);

} // namespace RptSchema
