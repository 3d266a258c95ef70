#pragma once

#include "platform/data/KvnDataTypes.h"

#include <QByteArray>
#include <QDateTime>
#include <QStringView>
#include <QVariant>

class KvnDataSet;
class KvnRecordStore;

// Fills a dataset's rows in bulk while it opens or refreshes (KvnDataSet::BeginLoad): one
// AppendRow per row, then the values by column (the position in FieldDefs); columns not set
// stay null. Values go straight into the typed columns; texts are translated by the dataset's
// translation step as they come in. Nothing is logged and no event fires.
class KvnRowLoader {
public:
    KvnRowLoader(KvnRowLoader&&) = default;
    KvnRowLoader& operator=(KvnRowLoader&&) = delete;

    int ColumnCount() const;
    // The column of a field definition by name, -1 when there is none.
    int ColumnOf(const QString& fieldName) const;
    KvnFieldType ColumnType(int column) const;

    void Reserve(qint64 rows);
    void AppendRow();

    void SetNull(int column);
    void SetInteger(int column, qint64 value);
    void SetFloat(int column, double value);
    // An exact decimal: units of 10^-scale (a NUMERIC column's raw value and its scale).
    void SetScaled(int column, qint64 units, int scale);
    void SetBoolean(int column, bool value);
    void SetDate(int column, const QDate& value);
    void SetTime(int column, const QTime& value);
    void SetDateTime(int column, const QDateTime& value);
    // The fast way for a provider: no QDateTime (whose local time costs a time-zone look-up).
    void SetDateTime(int column, const QDate& date, const QTime& time);
    void SetText(int column, QStringView value);
    void SetUtf8(int column, QByteArrayView value);
    // The same for bytes a long text may keep as they are (a text blob's), not copied.
    void ShareUtf8(int column, const QByteArray& value);
    void SetBytes(int column, const QByteArray& value);
    // Any value, converted to the column's type as a field would convert it.
    void SetValue(int column, const QVariant& value);

private:
    friend class KvnDataSet;
    explicit KvnRowLoader(KvnDataSet& dataSet);

    void Translate(QChar* text, qsizetype length) const;
    int ScaleOf(int column) const;

    KvnDataSet* m_dataSet;
    KvnRecordStore* m_store;
    qint64 m_row = -1;
    bool m_translate = false;
};
