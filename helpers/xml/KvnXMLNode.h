#pragma once

#include "helpers/xml/KvnXMLField.h"
#include "helpers/xml/KvnXMLFieldStore.h"
#include "platform/xml/XmlNode.h"
#include "platform/xml/XmlText.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class KvnDataSet;
class XmlDocument;
class TKvnMemoEditObject;
class TKvnXMLNode;

// One child entry of a node: children of one name may repeat, which makes lists of elements.
struct TNodeListElement {
    QString NodeName;
    std::unique_ptr<TKvnXMLNode> Node;
};

// A light tree for composing XML from the system's data: each node holds named typed values
// that become attributes (long texts: child elements) of one element, and named children that
// become child elements. The formats are Delphi-style pictures handed down to new children.
class TKvnXMLNode {
public:
    TKvnXMLNode();
    TKvnXMLNode(const QString& ADateTimeFormat, const QString& ADateFormat, const QString& AFloatFormat);
    virtual ~TKvnXMLNode();
    TKvnXMLNode(const TKvnXMLNode&) = delete;
    TKvnXMLNode& operator=(const TKvnXMLNode&) = delete;

    QString DateTimeFormat = QStringLiteral("yyyy-mm-dd HH:nn");
    QString DateFormat = QStringLiteral("yyyy-mm-dd");
    QString FloatFormat = QStringLiteral("#0.00#");

    // Checks the content; the errors go to the list. The base has nothing to check.
    virtual bool TestData(QStringList& errors);
    virtual void SaveToXMLNode(XmlNode AXMLNode);
    // This node written as the element AName straight into UTF-8 text: the same bytes as
    // SaveToXMLNode into an element of that name followed by the document's serialisation, under
    // parents that declare the prefixes the names use. A writer of a large report takes this way:
    // no document is built.
    void SaveToXMLText(QByteArray& AText, const QString& AName) const;
    void SaveToXMLText(XmlText::Writer& AText, const QString& AName) const;

    // Created (type V, empty) when missing. Names compare without regard to case.
    TKvnXMLField& FieldByName(const QString& name);
    // A new value appended without looking for one of that name: for a builder filling a node it
    // has just made, each name once (what FieldByName would make, without the search).
    TKvnXMLField& AddField(const QString& name);
    TKvnXMLField* FindField(const QString& name) const;
    TKvnXMLField* GetField(int index) const;
    int FieldCount() const { return int(m_fields.size()); }

    // The first child of the name, appended with this node's formats when there is none.
    TKvnXMLNode& NodeByName(const QString& name);
    TKvnXMLNode* FindNode(const QString& name) const;
    TKvnXMLNode* GetNode(int index) const;
    int NodeCount() const { return int(NodesList.size()); }
    // The tree takes the node over; the position of the new entry.
    int AddNode(const QString& name, std::unique_ptr<TKvnXMLNode> ANode);
    void ClearAll();

    // The values of a memo-form record: one child per page, named after the page, holding the
    // page's non-null values named after their concepts. Defined with the windows
    // (helpers/windows/KvnXMLNodeMemo.cpp): a caller links helpers_windows.
    void AddFromMemo(const TKvnMemoEditObject& AMemoEditObject);
    // The creation and last-change audit of the dataset's current record, with who did it.
    void AddUserData(KvnDataSet& ADataSet);
    // The same with the persons' names kept in AOsoby by key: a document of many rows reads each
    // person once.
    void AddUserData(KvnDataSet& ADataSet, QHash<int, QString>& AOsoby);

    std::vector<TNodeListElement> NodesList;

private:
    void AddUserData(KvnDataSet& ADataSet, QHash<int, QString>* AOsoby);
    // The text a field is written as (empty: left out).
    QString FieldText(const TKvnXMLField& field) const;

    TKvnXMLFieldStore m_fields;
};

// The attribute only when the value is not blank (the value itself is set untrimmed).
void SetNodeAttribute(XmlNode element, const QString& name, const QString& value);
// A child element holding the value as text, only when the value is not blank.
void AddTextChild(XmlNode element, const QString& name, const QString& value);
// "yyyy-mm-dd", "T" and "hh:mm:ss".
QString DateTimeToXML(const QDateTime& value);
// The number in the picture with a point as the decimal separator.
QString FormatFloatDot(const QString& format, double value);
