#include "helpers/xml/KvnXMLNode.h"

#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/text/KvnFunc.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "platform/core/KvnDateTime.h"
#include "platform/core/KvnFormat.h"
#include "platform/core/KvnFormatSettings.h"
#include "platform/data/KvnDataSet.h"
#include "platform/xml/XmlBoundNode.h"
#include "platform/xml/XmlText.h"

#include <charconv>

namespace {

bool PowyzejZera(const QDateTime& value) {
    return value.isValid() && KvnDays::FromDateTime(value) > 0;
}

} // namespace

TKvnXMLNode::TKvnXMLNode() = default;

TKvnXMLNode::TKvnXMLNode(const QString& ADateTimeFormat, const QString& ADateFormat,
                         const QString& AFloatFormat)
    : DateTimeFormat(ADateTimeFormat), DateFormat(ADateFormat), FloatFormat(AFloatFormat) {}

TKvnXMLNode::~TKvnXMLNode() = default;

bool TKvnXMLNode::TestData(QStringList& errors) {
    errors.clear();
    return true;
}

TKvnXMLField* TKvnXMLNode::FindField(const QString& name) const {
    // Names of other lengths never match: a node of many values is looked through at every set.
    for (int i = 0; i < m_fields.size(); ++i) {
        const TKvnXMLField& field = m_fields.at(i);
        if (field.FieldName.size() == name.size() && field.FieldName.compare(name, Qt::CaseInsensitive) == 0)
            return const_cast<TKvnXMLField*>(&field);
    }
    return nullptr;
}

TKvnXMLField& TKvnXMLNode::FieldByName(const QString& name) {
    if (TKvnXMLField* field = FindField(name))
        return *field;
    return AddField(name);
}

TKvnXMLField& TKvnXMLNode::AddField(const QString& name) {
    TKvnXMLField& field = m_fields.emplace_back();
    field.FieldName = name;
    return field;
}

TKvnXMLField* TKvnXMLNode::GetField(int index) const {
    return index >= 0 && index < FieldCount() ? const_cast<TKvnXMLField*>(&m_fields.at(index)) : nullptr;
}

TKvnXMLNode* TKvnXMLNode::FindNode(const QString& name) const {
    for (const TNodeListElement& entry : NodesList)
        if (entry.NodeName.size() == name.size() && entry.NodeName.compare(name, Qt::CaseInsensitive) == 0)
            return entry.Node.get();
    return nullptr;
}

TKvnXMLNode& TKvnXMLNode::NodeByName(const QString& name) {
    if (TKvnXMLNode* node = FindNode(name))
        return *node;
    AddNode(name, std::make_unique<TKvnXMLNode>(DateTimeFormat, DateFormat, FloatFormat));
    return *NodesList.back().Node;
}

TKvnXMLNode* TKvnXMLNode::GetNode(int index) const {
    return index >= 0 && index < NodeCount() ? NodesList.at(size_t(index)).Node.get() : nullptr;
}

int TKvnXMLNode::AddNode(const QString& name, std::unique_ptr<TKvnXMLNode> ANode) {
    // Most nodes have a few children: room for them at once instead of growing one by one.
    if (NodesList.capacity() == 0)
        NodesList.reserve(4);
    NodesList.push_back({name, std::move(ANode)});
    return NodeCount() - 1;
}

void TKvnXMLNode::ClearAll() {
    m_fields.clear();
    NodesList.clear();
}

QString TKvnXMLNode::FieldText(const TKvnXMLField& field) const {
    switch (field.DataType().unicode()) {
    case u'T': {
        const QDateTime value = field.AsDateTime();
        if (PowyzejZera(value))
            return KvnFormat::FormatDateTime(value.time() != QTime(0, 0) ? DateTimeFormat : DateFormat,
                                             value);
        return {};
    }
    case u'D': {
        const QDateTime value = field.AsDateTime();
        return PowyzejZera(value) ? KvnFormat::FormatDateTime(DateFormat, value) : QString();
    }
    case u'I':
        return QString::number(field.AsInteger());
    case u'F':
        return FormatFloatDot(FloatFormat, field.AsFloat());
    default:
        return field.AsString();
    }
}

void TKvnXMLNode::SaveToXMLNode(XmlNode AXMLNode) {
    for (const TKvnXMLField& field : m_fields) {
        if (field.DataType() == u'M')
            AddTextChild(AXMLNode, field.FieldName, field.AsString());
        else
            SetNodeAttribute(AXMLNode, field.FieldName, FieldText(field));
    }
    for (const TNodeListElement& entry : NodesList)
        entry.Node->SaveToXMLNode(AXMLNode.AddElement(entry.NodeName));
}

namespace {

// Blank as SetNodeAttribute and AddTextChild tell it (only blanks, or nothing), without a copy.
bool Blank(const QString& text) {
    // Most values begin with a printable ASCII character: decided at once.
    if (!text.isEmpty() && text.front().unicode() > u' ' && text.front().unicode() < 0x7F)
        return false;
    for (const QChar c : text)
        if (!c.isSpace())
            return false;
    return true;
}

// "yyyy-mm-dd" into ten bytes; false for a year of other than four digits.
bool IsoDate(const QDate& value, char* text) {
    int year = 0;
    int month = 0;
    int day = 0;
    value.getDate(&year, &month, &day);
    if (year < 0 || year > 9999)
        return false;
    const auto two = [text](int at, int v) {
        text[at] = char('0' + v / 10);
        text[at + 1] = char('0' + v % 10);
    };
    two(0, year / 100);
    two(2, year % 100);
    text[4] = '-';
    two(5, month);
    text[7] = '-';
    two(8, day);
    return true;
}

} // namespace

void TKvnXMLNode::SaveToXMLText(QByteArray& AText, const QString& AName) const {
    XmlText::Writer writer(AText);
    SaveToXMLText(writer, AName);
}

void TKvnXMLNode::SaveToXMLText(XmlText::Writer& AText, const QString& AName) const {
    AText.Put('<');
    AText.Name(AName);
    // An attribute whose text is ASCII already needs no escaping and no QString of its own.
    const auto ascii = [&AText](const TKvnXMLField& field, const char* bytes, qsizetype length) {
        AText.Put(' ');
        AText.Name(field.FieldName);
        AText.Put("=\"");
        AText.Put(bytes, length);
        AText.Put('"');
    };
    bool children = !NodesList.empty();
    for (const TKvnXMLField& field : m_fields) {
        if (field.DataType() == u'M') {
            children = children || !Blank(field.Text());
            continue;
        }
        if (field.DataType() == u'I') {
            char digits[24];
            const auto written = std::to_chars(digits, digits + sizeof digits, field.AsInteger());
            ascii(field, digits, written.ptr - digits);
            continue;
        }
        if (field.DataType() == u'F') {
            // Plain number pictures are written straight from the digits.
            char number[KvnFormat::kPlainFloatSize];
            int length = 0;
            if (KvnFormat::FormatFloatPlain(FloatFormat, field.AsFloat(), '.', number, length)) {
                ascii(field, number, length);
                continue;
            }
        }
        if (field.DataType() == u'D' && DateFormat == QLatin1String("yyyy-mm-dd")) {
            // The messages' date, written straight from the day's parts (its midnight is above
            // zero when the day is after the origin of the date type).
            const QDate day = field.Day();
            if (!day.isValid() || day <= QDate(1899, 12, 30))
                continue;
            char date[10];
            if (IsoDate(day, date)) {
                ascii(field, date, sizeof date);
                continue;
            }
        }
        const QString formatted = field.DataType() == u'S' ? QString() : FieldText(field);
        const QString& text = field.DataType() == u'S' ? field.Text() : formatted;
        if (Blank(text))
            continue;
        AText.Put(' ');
        AText.Name(field.FieldName);
        AText.Put("=\"");
        AText.AttributeValue(text);
        AText.Put('"');
    }
    if (!children) {
        AText.Put("/>");
        return;
    }
    AText.Put('>');
    for (const TKvnXMLField& field : m_fields) {
        if (field.DataType() != u'M')
            continue;
        const QString& text = field.Text();
        if (Blank(text))
            continue;
        AText.Put('<');
        AText.Name(field.FieldName);
        AText.Put('>');
        AText.ElementText(text);
        AText.Put("</");
        AText.Name(field.FieldName);
        AText.Put('>');
    }
    for (const TNodeListElement& entry : NodesList)
        entry.Node->SaveToXMLText(AText, entry.NodeName);
    AText.Put("</");
    AText.Name(AName);
    AText.Put('>');
}

void TKvnXMLNode::AddUserData(KvnDataSet& ADataSet) {
    AddUserData(ADataSet, nullptr);
}

void TKvnXMLNode::AddUserData(KvnDataSet& ADataSet, QHash<int, QString>& AOsoby) {
    AddUserData(ADataSet, &AOsoby);
}

void TKvnXMLNode::AddUserData(KvnDataSet& ADataSet, QHash<int, QString>* AOsoby) {
    const auto osoba = [AOsoby](int klucz) {
        if (!AOsoby)
            return OpisObiektu(QStringLiteral("P"), klucz);
        auto it = AOsoby->constFind(klucz);
        if (it == AOsoby->constEnd())
            it = AOsoby->insert(klucz, OpisObiektu(QStringLiteral("P"), klucz));
        return *it;
    };
    const auto audit = [&](const char* who, const char* when, const char* target) {
        const KvnField* kto = ADataSet.FindField(QString::fromLatin1(who));
        const KvnField* kiedy = ADataSet.FindField(QString::fromLatin1(when));
        if (!kto || !kiedy || kto->IsNull())
            return;
        const QDateTime czas = kiedy->AsDateTime();
        if (!PowyzejZera(czas))
            return;
        FieldByName(QString::fromLatin1(target))
            .SetAsString(KvnFormat::FormatDateTime(DateTimeFormat, czas) + QStringLiteral(" : ") +
                         osoba(kto->AsInteger()));
    };
    audit("Utworzyl", "Utworzono", "Utworzenie");
    audit("Zmienial", "Zmieniano", "Ostatnie-zmiany");
}

void SetNodeAttribute(XmlNode element, const QString& name, const QString& value) {
    if (value.trimmed().isEmpty())
        return;
    // A prefixed name takes the namespace its prefix is declared for above the element.
    if (name.contains(u':'))
        XmlBoundNode(element, nullptr).SetAttribute(name, value);
    else
        element.SetAttribute(name, value);
}

void AddTextChild(XmlNode element, const QString& name, const QString& value) {
    if (!value.trimmed().isEmpty())
        element.AddTextElement(name, value);
}

QString DateTimeToXML(const QDateTime& value) {
    return value.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
}

QString FormatFloatDot(const QString& format, double value) {
    static const KvnFormatSettings dot(QLocale::c());
    return KvnFormat::FormatFloat(format, value, dot);
}
