#pragma once

#include "platform/data/KvnDataSet.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QVariant>

class KvnField;

// A dataset as the report sees it: under a user name ("Właściciel", "Rysunki") that templates use,
// over any KvnDataSet, which may be replaced between runs. The engine moves the dataset's own
// cursor, so whatever follows its current row (memo records, details reopened after a scroll)
// follows the report too.
class RptDataSource {
public:
    explicit RptDataSource(const QString& userName = {}, KvnDataSet* dataSet = nullptr);

    const QString& UserName() const { return m_userName; }
    void SetUserName(const QString& userName) { m_userName = userName; }
    KvnDataSet* DataSet() const { return m_dataSet; }
    void SetDataSet(KvnDataSet* dataSet);

    // A dataset that is there and open.
    bool Active() const;
    bool HasRows() const;
    void First();
    void Next();
    bool Eof() const;

    // The field of the current row, compared without regard to case; nullptr when missing. Found
    // once per name and kept while the dataset stays.
    KvnField* Field(const QString& name) const;
    // The value of the field; raises EKvnError naming the source when it is missing.
    QVariant Value(const QString& name) const;
    QString DisplayText(const QString& name) const;

private:
    QString m_userName;
    QPointer<KvnDataSet> m_dataSet;
    mutable QHash<QString, KvnField*> m_fields;
};
