#include "ui/shell/data/KvnChangeHistory.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"

bool TKvnChangeHistory::Kept(const TKvnProgram& program) {
    return program.DokumentyConnected() && program.WersjaDokumentow() >= 15;
}

void TKvnChangeHistory::SavePostData(TKvnClientDataSet& dataset) const {
    if (!Kept(m_program))
        return;
    const QString table = TableOf(dataset);
    QString key = table.toUpper() + u'|';
    for (const QString& name : dataset.PostDataLogKey.split(u';', Qt::SkipEmptyParts)) {
        const QString value = dataset.FieldByName(name.trimmed()).AsString();
        if (!value.isEmpty())
            key += value + u'|';
    }
    QDateTime when = m_dataBase.ServerTime();
    if (dataset.LastLogTime.isValid() && dataset.LastLogTime.addMSecs(10) > when)
        when = dataset.LastLogTime.addMSecs(10);
    dataset.LastLogTime = when;
    auto query = m_dataBase.NewQuery(true);
    m_dataBase.QuickExecSQL(
        *query,
        {QStringLiteral("INSERT INTO HISTORIA_ZMIAN(Klucz, Kto, Kiedy, Dane)"),
         QStringLiteral("VALUES(:Klucz, :Kto, :Kiedy, :Dane)")},
        {key, m_program.UserKey, when,
         RecordText(dataset, table, dataset.SaveLogWithout + u';' + dataset.NeverLogged)});
}

void TKvnChangeHistory::DeletedRecord(const TKvnClientDataSet& dataset) const {
    m_dataBase.ToTrace(m_program.ConnectionId, m_program.UserKey, m_program.ConnectionTime,
                       QStringLiteral("D"), QStringLiteral("P"), 0, 0, m_program.ProgramId,
                       RecordText(dataset, TableOf(dataset), dataset.NeverLogged));
}

QString TKvnChangeHistory::RecordText(const TKvnClientDataSet& dataset, const QString& table,
                                      const QString& without) {
    const QStringList excluded = without.toUpper().split(u';', Qt::SkipEmptyParts);
    TKvnParamList text;
    for (const KvnField* field : dataset.Fields()) {
        if (field->FieldKind() != KvnFieldKind::Data || field->IsNull())
            continue;
        if (field->DataType() == KvnFieldType::Blob || excluded.contains(field->FieldName().toUpper()))
            continue;
        const QString value = field->AsString();
        if (value.isEmpty())
            continue;
        if (field->DataType() == KvnFieldType::Memo)
            text.WriteAsMemo(table + u'.' + field->FieldName(), value);
        else
            text.WriteAsString(table, field->FieldName(), value);
    }
    return text.ParamText();
}

QString TKvnChangeHistory::TableOf(const TKvnClientDataSet& dataset) {
    return dataset.TableName().isEmpty() ? dataset.objectName() : dataset.TableName();
}
