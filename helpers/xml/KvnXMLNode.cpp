#include "helpers/xml/KvnXMLNode.h"

#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/text/KvnFunc.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "platform/core/KvnDateTime.h"
#include "platform/core/KvnFormat.h"
#include "platform/core/KvnFormatSettings.h"
#include "platform/data/KvnDataSet.h"
#include "platform/xml/XmlBoundNode.h"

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
    for (const auto& field : m_fields)
        if (field->FieldName.compare(name, Qt::CaseInsensitive) == 0)
            return field.get();
    return nullptr;
}

TKvnXMLField& TKvnXMLNode::FieldByName(const QString& name) {
    if (TKvnXMLField* field = FindField(name))
        return *field;
    auto field = std::make_unique<TKvnXMLField>();
    field->FieldName = name;
    m_fields.push_back(std::move(field));
    return *m_fields.back();
}

TKvnXMLField* TKvnXMLNode::GetField(int index) const {
    return index >= 0 && index < FieldCount() ? m_fields.at(size_t(index)).get() : nullptr;
}

TKvnXMLNode* TKvnXMLNode::FindNode(const QString& name) const {
    for (const TNodeListElement& entry : NodesList)
        if (entry.NodeName.compare(name, Qt::CaseInsensitive) == 0)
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
    NodesList.push_back({name, std::move(ANode)});
    return NodeCount() - 1;
}

void TKvnXMLNode::ClearAll() {
    m_fields.clear();
    NodesList.clear();
}

void TKvnXMLNode::SaveToXMLNode(XmlNode AXMLNode) {
    for (const auto& field : m_fields) {
        QString text;
        switch (field->DataType().unicode()) {
        case u'M':
            AddTextChild(AXMLNode, field->FieldName, field->AsString());
            continue;
        case u'T': {
            const QDateTime value = field->AsDateTime();
            if (PowyzejZera(value))
                text = KvnFormat::FormatDateTime(value.time() != QTime(0, 0) ? DateTimeFormat : DateFormat,
                                                 value);
            break;
        }
        case u'D': {
            const QDateTime value = field->AsDateTime();
            if (PowyzejZera(value))
                text = KvnFormat::FormatDateTime(DateFormat, value);
            break;
        }
        case u'I':
            text = QString::number(field->AsInteger());
            break;
        case u'F':
            text = FormatFloatDot(FloatFormat, field->AsFloat());
            break;
        default:
            text = field->AsString();
        }
        SetNodeAttribute(AXMLNode, field->FieldName, text);
    }
    for (const TNodeListElement& entry : NodesList)
        entry.Node->SaveToXMLNode(AXMLNode.AddElement(entry.NodeName));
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
