#include "reports/engine/RptSchema.h"

#include <QHash>
#include <QLocale>

namespace RptSchema {
namespace {

using T = AttrType;

Attribute Text(const QString& name, const QString& def = {}) {
    return {name, T::Text, def, {}};
}
Attribute Number(const QString& name, const QString& def = QStringLiteral("0")) {
    return {name, T::Number, def, {}};
}
Attribute Flag(const QString& name, bool def = false) {
    return {name, T::Boolean, def ? QStringLiteral("true") : QStringLiteral("false"), {}};
}
Attribute Choice(const QString& name, const QStringList& choices) {
    return {name, T::Choice, choices.first(), choices};
}

std::vector<Attribute> Geometry() {
    return {Text(QStringLiteral("name")), Number(QStringLiteral("left")), Number(QStringLiteral("top")),
            Number(QStringLiteral("width"), QStringLiteral("20")),
            Number(QStringLiteral("height"), QStringLiteral("5"))};
}

std::vector<Attribute> Common() {
    return {Flag(QStringLiteral("visible"), true), Text(QStringLiteral("tag")),
            Text(QStringLiteral("onbeforeprint")), Text(QStringLiteral("onafterdata"))};
}

std::vector<Attribute> Join(std::vector<Attribute> first, const std::vector<Attribute>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

std::vector<Attribute> Font() {
    return {Text(QStringLiteral("font"), QStringLiteral("Arial")),
            Number(QStringLiteral("size"), QStringLiteral("10")),
            Flag(QStringLiteral("bold")),
            Flag(QStringLiteral("italic")),
            Flag(QStringLiteral("underline")),
            Text(QStringLiteral("color"), QStringLiteral("#000000"))};
}

std::vector<Attribute> Frame() {
    return {Text(QStringLiteral("fill")), Text(QStringLiteral("frame")),
            Number(QStringLiteral("framewidth"), QStringLiteral("0.2")),
            Text(QStringLiteral("framecolor"), QStringLiteral("#000000"))};
}

QHash<QString, Element> MakeElements() {
    QHash<QString, Element> all;
    const auto add = [&all](Element element) {
        for (int i = 0; i < int(element.attributes.size()); ++i)
            element.index.insert(element.attributes[size_t(i)].name, i);
        all.insert(element.name, element);
    };
    add({QStringLiteral("report"),
         {Text(QStringLiteral("name")), Text(QStringLiteral("description")), Text(QStringLiteral("onstart")),
          Text(QStringLiteral("onstop"))},
         false});
    add({QStringLiteral("variable"),
         {Text(QStringLiteral("name")), Text(QStringLiteral("category")), Text(QStringLiteral("expression")),
          Text(QStringLiteral("value"))},
         false});
    add({QStringLiteral("script"), {}, true});
    add({QStringLiteral("page"),
         {Text(QStringLiteral("name")),
          Choice(QStringLiteral("paper"),
                 {QStringLiteral("A4"), QStringLiteral("A3"), QStringLiteral("A5"), QStringLiteral("Letter"),
                  QStringLiteral("Legal"), QStringLiteral("custom")}),
          Number(QStringLiteral("width"), QStringLiteral("210")),
          Number(QStringLiteral("height"), QStringLiteral("297")),
          Choice(QStringLiteral("orientation"), {QStringLiteral("portrait"), QStringLiteral("landscape")}),
          Number(QStringLiteral("leftmargin"), QStringLiteral("10")),
          Number(QStringLiteral("topmargin"), QStringLiteral("10")),
          Number(QStringLiteral("rightmargin"), QStringLiteral("10")),
          Number(QStringLiteral("bottommargin"), QStringLiteral("10"))},
         false});
    add({QStringLiteral("band"),
         {Choice(QStringLiteral("kind"), BandKinds()), Text(QStringLiteral("name")),
          Number(QStringLiteral("height"), QStringLiteral("5")), Text(QStringLiteral("source")),
          Text(QStringLiteral("condition")), Text(QStringLiteral("masterfields")),
          Text(QStringLiteral("detailfields")), Flag(QStringLiteral("drilldown")),
          Flag(QStringLiteral("expanddrilldown")), Flag(QStringLiteral("keeptogether")),
          Flag(QStringLiteral("startnewpage")), Flag(QStringLiteral("reprint")),
          Text(QStringLiteral("child")), Text(QStringLiteral("outline")),
          Flag(QStringLiteral("visible"), true), Text(QStringLiteral("onbeforeprint")),
          Text(QStringLiteral("onafterdata"))},
         false});
    add({QStringLiteral("text"),
         Join(Join(Join(Geometry(),
                        {Text(QStringLiteral("source")), Text(QStringLiteral("field")),
                         Text(QStringLiteral("format")),
                         Choice(QStringLiteral("halign"),
                                {QStringLiteral("left"), QStringLiteral("center"), QStringLiteral("right"),
                                 QStringLiteral("justify")}),
                         Choice(QStringLiteral("valign"),
                                {QStringLiteral("top"), QStringLiteral("center"), QStringLiteral("bottom")}),
                         Flag(QStringLiteral("wrap"), true), Flag(QStringLiteral("grow")),
                         Flag(QStringLiteral("shrink")), Flag(QStringLiteral("html"))}),
                   Join(Font(), Frame())),
              Common()),
         true});
    add({QStringLiteral("line"),
         Join(Join(Geometry(), {Number(QStringLiteral("linewidth"), QStringLiteral("0.2")),
                                Text(QStringLiteral("color"), QStringLiteral("#000000"))}),
              Common()),
         false});
    add({QStringLiteral("rect"),
         Join(Join(Geometry(),
                   {Number(QStringLiteral("linewidth"), QStringLiteral("0.2")),
                    Text(QStringLiteral("color"), QStringLiteral("#000000")), Text(QStringLiteral("fill"))}),
              Common()),
         false});
    add({QStringLiteral("picture"),
         Join(Join(Geometry(), {Text(QStringLiteral("source")), Text(QStringLiteral("field")),
                                Flag(QStringLiteral("stretch"), true)}),
              Common()),
         true});
    add({QStringLiteral("barcode"),
         Join(Join(Geometry(), {Choice(QStringLiteral("symbology"),
                                       {QStringLiteral("datamatrix"), QStringLiteral("interleaved2of5")}),
                                Text(QStringLiteral("source")), Text(QStringLiteral("field"))}),
              Common()),
         true});
    add({QStringLiteral("richtext"), Join(Join(Geometry(), {Flag(QStringLiteral("grow"))}), Common()), true});
    add({QStringLiteral("crosstab"),
         Join(Join(Join(Geometry(), {Text(QStringLiteral("source")), Text(QStringLiteral("rowfield")),
                                     Text(QStringLiteral("columnfield")), Text(QStringLiteral("cellfield")),
                                     Text(QStringLiteral("format")),
                                     Number(QStringLiteral("cellwidth"), QStringLiteral("20")),
                                     Number(QStringLiteral("cellheight"), QStringLiteral("5"))}),
                   Font()),
              Common()),
         false});
    add({QStringLiteral("dialogpage"),
         {Text(QStringLiteral("name")), Text(QStringLiteral("caption")),
          Number(QStringLiteral("width"), QStringLiteral("300")),
          Number(QStringLiteral("height"), QStringLiteral("200"))},
         false});
    add({QStringLiteral("control"),
         {Choice(QStringLiteral("kind"),
                 {QStringLiteral("label"), QStringLiteral("edit"), QStringLiteral("checkbox"),
                  QStringLiteral("combobox"), QStringLiteral("date"), QStringLiteral("button")}),
          Text(QStringLiteral("name")), Number(QStringLiteral("left")), Number(QStringLiteral("top")),
          Number(QStringLiteral("width"), QStringLiteral("80")),
          Number(QStringLiteral("height"), QStringLiteral("20")), Text(QStringLiteral("caption")),
          Text(QStringLiteral("value")), Text(QStringLiteral("items")),
          Choice(QStringLiteral("modalresult"),
                 {QStringLiteral("none"), QStringLiteral("ok"), QStringLiteral("cancel")})},
         false});
    return all;
}

const QHash<QString, Element>& Elements() {
    static const QHash<QString, Element> elements = MakeElements();
    return elements;
}

} // namespace

const QStringList& BandKinds() {
    static const QStringList kinds = {
        QStringLiteral("masterdata"), QStringLiteral("detaildata"),   QStringLiteral("subdetaildata"),
        QStringLiteral("title"),      QStringLiteral("summary"),      QStringLiteral("pageheader"),
        QStringLiteral("pagefooter"), QStringLiteral("columnheader"), QStringLiteral("header"),
        QStringLiteral("footer"),     QStringLiteral("groupheader"),  QStringLiteral("groupfooter"),
        QStringLiteral("child")};
    return kinds;
}

const Element* Find(const QString& element) {
    const auto found = Elements().constFind(element);
    return found == Elements().constEnd() ? nullptr : &found.value();
}

const Attribute* FindAttribute(const Element& element, const QString& attribute) {
    const auto found = element.index.constFind(attribute);
    return found == element.index.constEnd() ? nullptr : &element.attributes[size_t(found.value())];
}

bool IsView(const QString& element) {
    static const QStringList views = {QStringLiteral("text"),     QStringLiteral("line"),
                                      QStringLiteral("rect"),     QStringLiteral("picture"),
                                      QStringLiteral("richtext"), QStringLiteral("crosstab"),
                                      QStringLiteral("barcode")};
    return views.contains(element);
}

bool IsBand(const QString& element) {
    return element == QStringLiteral("band");
}

bool Normalize(const Attribute& attribute, const QString& value, QString& stored) {
    switch (attribute.type) {
    case AttrType::Text:
        stored = value;
        return true;
    case AttrType::Number: {
        bool ok = false;
        const double number = QLocale::c().toDouble(value.trimmed(), &ok);
        if (!ok)
            return false;
        stored = QString::number(number, 'g', 10);
        return true;
    }
    case AttrType::Boolean:
        if (value != QStringLiteral("true") && value != QStringLiteral("false"))
            return false;
        stored = value;
        return true;
    case AttrType::Choice:
        if (!attribute.choices.contains(value))
            return false;
        stored = value;
        return true;
    }
    return false;
}

} // namespace RptSchema
