#include "framework/dataset/KvnFieldTable.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "platform/data/KvnDataSet.h"

void AddFields(KvnDataSet& d, KvnFieldTable table, KvnFieldKind kind, KvnAddFields which) {
    for (const KvnFieldSpec& field : table) {
        const QString name = QString::fromLatin1(field.name);
        if (which == KvnAddFields::Missing && d.FindField(name))
            continue;
        d.AddField(name, field.type, field.size, kind);
    }
}

TKvnClientDataSet* NowyZbiorWPamieci(QObject* owner, const char* name, KvnFieldTable fields,
                                     KvnFieldTable calculated) {
    auto* dataSet = new TKvnClientDataSet(owner);
    dataSet->setObjectName(QString::fromLatin1(name));
    AddFields(*dataSet, fields, KvnFieldKind::Data);
    AddFields(*dataSet, calculated);
    dataSet->CreateDataSet();
    dataSet->SetLogChanges(false);
    return dataSet;
}
