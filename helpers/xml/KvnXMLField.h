#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

// One typed value of a node of the XML tree. The letter says how it is written: S text,
// I integer, F number, T date-time, D date, V variant, M long text (a child element).
class TKvnXMLField {
public:
    QString FieldName;

    QString AsString() const;
    void SetAsString(const QString& value) { Set(value, u'S'); }
    qint64 AsInteger() const;
    void SetAsInteger(qint64 value) { Set(value, u'I'); }
    double AsFloat() const;
    void SetAsFloat(double value) { Set(value, u'F'); }
    QDateTime AsDateTime() const;
    void SetAsDateTime(const QDateTime& value) { Set(value, u'T'); }
    QDate AsDate() const { return AsDateTime().date(); }
    void SetAsDate(const QDate& value) { Set(QDateTime(value, QTime(0, 0)), u'D'); }
    QVariant AsVariant() const { return FValue; }
    void SetAsVariant(const QVariant& value) { Set(value, u'V'); }
    QString AsMemo() const { return AsString(); }
    void SetAsMemo(const QString& value) { Set(value, u'M'); }

    QChar DataType() const { return FDataType; }

private:
    void Set(const QVariant& value, QChar type) {
        FValue = value;
        FDataType = type;
    }

    QVariant FValue;
    QChar FDataType = u'V';
};
