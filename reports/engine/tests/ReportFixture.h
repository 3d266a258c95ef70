#pragma once

#include "platform/data/KvnDataSet.h"
#include "reports/engine/RptEvaluator.h"
#include "reports/engine/RptPreparedReport.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <vector>

// Rows in memory: fields given as "NAME:type" (i integer, s text, f float, m memo, d date).
inline void FillDataSet(KvnDataSet& dataSet, const QStringList& fields,
                        const std::vector<QVariantList>& rows) {
    for (const QString& field : fields) {
        const QString name = field.section(u':', 0, 0);
        const QString type = field.section(u':', 1, 1);
        KvnFieldType fieldType = KvnFieldType::String;
        if (type == QStringLiteral("i"))
            fieldType = KvnFieldType::Integer;
        else if (type == QStringLiteral("f"))
            fieldType = KvnFieldType::Float;
        else if (type == QStringLiteral("m"))
            fieldType = KvnFieldType::Memo;
        else if (type == QStringLiteral("d"))
            fieldType = KvnFieldType::Date;
        dataSet.AddField(name, fieldType, fieldType == KvnFieldType::String ? 60 : 0);
    }
    dataSet.CreateDataSet();
    for (const QVariantList& row : rows) {
        dataSet.Append();
        for (int i = 0; i < row.size(); ++i)
            dataSet.Field(i)->SetValue(row[i]);
        dataSet.Post();
    }
    dataSet.MergeChangeLog();
    dataSet.First();
}

// The texts drawn on one page, top to bottom and left to right.
inline QStringList PageTexts(const RptPreparedReport& prepared, int page) {
    std::vector<RptDrawItem> items = prepared.Page(page).items;
    std::stable_sort(items.begin(), items.end(), [](const RptDrawItem& a, const RptDrawItem& b) {
        return a.rect.top() < b.rect.top() - 0.01 ||
               (qAbs(a.rect.top() - b.rect.top()) <= 0.01 && a.rect.left() < b.rect.left());
    });
    QStringList texts;
    for (const RptDrawItem& item : items) {
        if (item.kind != RptDrawItem::Kind::Text && item.kind != RptDrawItem::Kind::Html)
            continue;
        QString text = item.text;
        texts << text.replace(RptEvaluator::TotalPagesMarker, QString::number(prepared.Count()));
    }
    return texts;
}

inline QStringList AllTexts(const RptPreparedReport& prepared) {
    QStringList texts;
    for (int page = 0; page < prepared.Count(); ++page)
        texts << PageTexts(prepared, page);
    return texts;
}
