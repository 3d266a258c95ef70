#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <memory>
#include <new>

// One typed value of a node of the XML tree. The letter says how it is written: S text,
// I integer, F number, T date-time, D date, V variant, M long text (a child element).
// Texts, numbers and dates are kept as themselves, not in a variant, in one slot that the kind
// tells: a report's tree holds millions of them, and a value the size of a cache line costs far
// less to make, to walk and to free. Reading one as another kind converts it as a variant would.
class TKvnXMLField {
public:
    QString FieldName;

    TKvnXMLField() : FNumber(0) {}
    ~TKvnXMLField() { Release(); }
    TKvnXMLField(const TKvnXMLField&) = delete;
    TKvnXMLField& operator=(const TKvnXMLField&) = delete;

    QString AsString() const;
    void SetAsString(const QString& value) { SetText(value, u'S'); }
    qint64 AsInteger() const;
    void SetAsInteger(qint64 value) {
        Reset(u'I');
        FInteger = value;
    }
    double AsFloat() const;
    void SetAsFloat(double value) {
        Reset(u'F');
        FNumber = value;
    }
    QDateTime AsDateTime() const;
    void SetAsDateTime(const QDateTime& value) {
        Reset(u'T');
        new (&FDateTime) QDateTime(value);
    }
    QDate AsDate() const { return AsDateTime().date(); }
    // Kept as the day itself: the date-time it reads as (midnight, local time) is made only when
    // asked for, a report writes the day.
    void SetAsDate(const QDate& value) {
        Reset(u'D');
        FInteger = value.toJulianDay();
    }
    // The day of a date value as set (invalid for other kinds).
    QDate Day() const { return FDataType == u'D' ? QDate::fromJulianDay(FInteger) : QDate(); }
    QVariant AsVariant() const;
    void SetAsVariant(const QVariant& value) {
        Reset(u'V');
        if (value.isValid())
            FVariant = std::make_unique<QVariant>(value);
    }
    QString AsMemo() const { return AsString(); }
    void SetAsMemo(const QString& value) { SetText(value, u'M'); }

    QChar DataType() const { return FDataType; }
    // The text of a text or long-text value as it is held (no copy); empty for other kinds.
    const QString& Text() const { return HoldsText() ? FText : EmptyText(); }

private:
    bool HoldsText() const { return FDataType == u'S' || FDataType == u'M'; }
    static const QString& EmptyText();
    void Release() {
        if (HoldsText())
            FText.~QString();
        else if (FDataType == u'T')
            FDateTime.~QDateTime();
        FVariant.reset();
    }
    void Reset(QChar type) {
        Release();
        FNumber = 0;
        FDataType = type;
    }
    void SetText(const QString& value, QChar type) {
        if (HoldsText()) {
            FText = value;
        } else {
            Release();
            new (&FText) QString(value);
        }
        FDataType = type;
    }

    union {
        QString FText;
        QDateTime FDateTime;
        double FNumber;
        qint64 FInteger;
    };
    // A variant's value only (none for an empty one).
    std::unique_ptr<QVariant> FVariant;
    QChar FDataType = u'V';
};
