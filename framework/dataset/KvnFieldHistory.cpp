#include "framework/dataset/KvnFieldHistory.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/text/KvnFunc.h"

QString FieldHistoryName(const KvnField* field) {
    if (!field)
        return {};
    KvnDataSet* dataSet = field->DataSet();
    QString fieldPart;
    QString section;
    QString key;
    if (const auto* memo = qobject_cast<const TKvnMemoRecordDataSet*>(dataSet)) {
        fieldPart = memo->DataField();
        const TKvnMemoRecordField* binding = memo->KvnRecordFields().FindField(field->FieldName());
        if (binding && binding->Field == field) {
            section = binding->SectionName;
            key = binding->KeyName;
        }
        dataSet = memo->FieldDataLink().DataSet();
    }
    const auto* client = qobject_cast<const TKvnClientDataSet*>(dataSet);
    if (!client || !client->Active())
        return {};
    QString path = client->TableName().isEmpty() ? client->objectName() : client->TableName();
    path += u'.' + (fieldPart.isEmpty() ? field->FieldName() : fieldPart);
    AddText(path, QStringLiteral("."), section);
    AddText(path, QStringLiteral("."), key);
    return path;
}
