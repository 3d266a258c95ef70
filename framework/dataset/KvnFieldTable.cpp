#include "framework/dataset/KvnFieldTable.h"

#include "platform/data/KvnDataSet.h"

void AddFields(KvnDataSet& d, KvnFieldTable table, KvnFieldKind kind, KvnAddFields which) {
    for (const KvnFieldSpec& field : table) {
        const QString name = QString::fromLatin1(field.name);
        if (which == KvnAddFields::Missing && d.FindField(name))
            continue;
        d.AddField(name, field.type, field.size, kind);
    }
}
