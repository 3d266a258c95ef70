// TKvnXMLNode::AddFromMemo reads the memo-form editor, which is a window; it is compiled with the
// windows of this folder so that the XML tree itself links no widget library.
#include "helpers/xml/KvnXMLNode.h"

#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/text/KvnFunc.h"
#include "ui/memo/KvnMemoEditObject.h"

void TKvnXMLNode::AddFromMemo(const TKvnMemoEditObject& AMemoEditObject) {
    const TKvnMemoRecordDataSet* memo = AMemoEditObject.KvnMemoRecordDataSet();
    if (!memo)
        return;
    for (const auto& strona : AMemoEditObject.ZestawStron().strony) {
        TKvnXMLNode& wezel = NodeByName(ToElementName(strona->nazwa, true));
        for (const TOpisStrony::PolePojecia& pole : strona->polaStrony) {
            const TOpisPojecia& pojecie = *pole.pojecie;
            const KvnField* field = pojecie.pole.isEmpty() ? nullptr : memo->FindField(pojecie.pole);
            if (!field || field->IsNull())
                continue;
            const QString nazwa = ToElementName(pojecie.nazwa, true);
            switch (pojecie.Typ().unicode()) {
            case u'I':
                wezel.FieldByName(nazwa).SetAsInteger(field->AsLargeInt());
                break;
            case u'N':
                wezel.FieldByName(nazwa).SetAsFloat(field->AsFloat());
                break;
            case u'C':
                wezel.FieldByName(nazwa).SetAsString(field->AsString());
                break;
            case u'W':
                wezel.FieldByName(nazwa).SetAsString(pojecie.OpisWartosci(field->AsString()));
                break;
            case u'D':
            case u'T':
                wezel.FieldByName(nazwa).SetAsDateTime(field->AsDateTime());
                break;
            case u'B':
                wezel.FieldByName(nazwa).SetAsString(field->AsBoolean() ? QStringLiteral("Tak")
                                                                        : QStringLiteral("Nie"));
                break;
            case u'U':
                wezel.FieldByName(nazwa).SetAsMemo(field->AsString());
                break;
            default:
                break;
            }
        }
    }
}
