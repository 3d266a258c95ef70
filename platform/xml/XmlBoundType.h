#pragma once

#include <span>
#include <string_view>

// The description tables of the XML data bindings: one static table per element type of a
// message schema, naming its attributes and children in the schema's order with their value
// kinds, child types and item tags. XmlBoundNode reads and writes a document through them; the
// typed accessors of a binding are thin wrappers naming the items. A table holds no data: every
// value lives in the document.

// How a value is read from and written as text.
enum class XmlValueKind {
    Text,
    // 32 bits unsigned, written as decimal text; a read takes the text as a 64-bit integer and
    // keeps its low 32 bits.
    Unsigned,
    Signed,
    // "true" or "false".
    Boolean,
    // 64 bits signed, written as decimal text.
    Int64,
};

// How the numbers of a unit's documents are read. Lenient: the text trimmed, an unsigned value
// cut to its low 32 bits (the ZUS documents' rule). Strict: only an optionally signed ASCII
// decimal within the type's range; anything else raises (the NFZ messages' rule, where a number
// silently cut would be sent as another number).
enum class XmlNumberRule { Lenient, Strict };

struct XmlBoundType;

// One attribute or child element of an element type. A name may carry a prefix ("nfz:wersja"):
// an attribute then matches by exactly that qualified name, a child element lies in the
// namespace declared for the prefix. An item read from a schema names its namespace instead
// (ns, by URI; "" for none): it is found and made there whatever the prefixes of the message,
// and its name carries no prefix.
struct XmlBoundItem {
    enum class Form {
        Attribute,
        // A child element holding a value.
        Value,
        // A child element of a bound type.
        Single,
        // The repeated child elements of a bound type.
        List,
        // The repeated child elements holding text.
        TextList,
    };

    Form form = Form::Value;
    const char* name = nullptr;
    XmlValueKind kind = XmlValueKind::Text;
    const XmlBoundType* type = nullptr;
    // nullptr: the namespace follows from the name and the parent (XmlBoundNode).
    const char* ns = nullptr;
};

constexpr XmlBoundItem XmlAttributeItem(const char* name, XmlValueKind kind = XmlValueKind::Text,
                                        const char* ns = nullptr) {
    return {XmlBoundItem::Form::Attribute, name, kind, nullptr, ns};
}
constexpr XmlBoundItem XmlValueItem(const char* name, XmlValueKind kind = XmlValueKind::Text,
                                    const char* ns = nullptr) {
    return {XmlBoundItem::Form::Value, name, kind, nullptr, ns};
}
constexpr XmlBoundItem XmlSingleItem(const char* name, const XmlBoundType& type, const char* ns = nullptr) {
    return {XmlBoundItem::Form::Single, name, XmlValueKind::Text, &type, ns};
}
constexpr XmlBoundItem XmlListItem(const char* name, const XmlBoundType& type, const char* ns = nullptr) {
    return {XmlBoundItem::Form::List, name, XmlValueKind::Text, &type, ns};
}
constexpr XmlBoundItem XmlTextListItem(const char* name, const char* ns = nullptr) {
    return {XmlBoundItem::Form::TextList, name, XmlValueKind::Text, nullptr, ns};
}

// The module that declares the types of one kind of document. Two units may declare types of
// the same names; a document is bound with the types of one unit only.
struct XmlBindingUnit {
    const char* name = nullptr;
    XmlNumberRule numbers = XmlNumberRule::Lenient;
};

// A global element of a schema: the message element of that name and namespace is of the type.
struct XmlBoundElement {
    const char* name = nullptr;
    const char* ns = nullptr;
    const XmlBoundType* type = nullptr;
};

// One element type. A derived type has every item of its base, then its own. A collection type
// (one whose only child is one repeated element) names its item tag and item type instead of a
// list item.
struct XmlBoundType {
    const XmlBindingUnit* unit = nullptr;
    const char* name = nullptr;
    const XmlBoundType* base = nullptr;
    std::span<const XmlBoundItem> items;
    const char* itemTag = nullptr;
    const XmlBoundType* itemType = nullptr;
    // The children must come in the order of the items (a schema's sequence); the validator
    // checks it.
    bool ordered = false;
    // Attributes and child elements a message may carry that no accessor reads
    // ("xsi:schemaLocation", a later version's additions written generically): the validator
    // lets them pass.
    std::span<const char* const> unboundAttributes = {};

    // The item of that name here or in a base; nullptr when the type has none.
    constexpr const XmlBoundItem* Find(std::string_view itemName) const {
        for (const XmlBoundType* type = this; type != nullptr; type = type->base) {
            for (const XmlBoundItem& item : type->items) {
                if (itemName == item.name) {
                    return &item;
                }
            }
        }
        return nullptr;
    }

    XmlNumberRule Numbers() const { return unit != nullptr ? unit->numbers : XmlNumberRule::Lenient; }

    // Whether a node of this type may be used as one of `other`: the same type or derived from it.
    constexpr bool IsA(const XmlBoundType& other) const {
        for (const XmlBoundType* type = this; type != nullptr; type = type->base) {
            if (type == &other) {
                return true;
            }
        }
        return false;
    }
};
