#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

// One typed value of a node of the XML tree. The letter says how it is written: S text,
// I integer, F number, T date-time, D date, V variant, M long text (a child element).
// Texts, numbers and dates are kept as themselves, not in a variant: a report's tree holds
// millions of them. Reading one as another kind converts it as a variant would.
class TKvnXMLField {
public:
    QString FieldName;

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
        FVariant = value;
    }
    QDate AsDate() const { return AsDateTime().date(); }
    void SetAsDate(const QDate& value) {
        Reset(u'D');
        FVariant = QDateTime(value, QTime(0, 0));
    }
    QVariant AsVariant() const;
    void SetAsVariant(const QVariant& value) {
        Reset(u'V');
        FVariant = value;
    }
    QString AsMemo() const { return AsString(); }
    void SetAsMemo(const QString& value) { SetText(value, u'M'); }

    QChar DataType() const { return FDataType; }
    // The text of a text or long-text value as it is held (no copy); empty for other kinds.
    const QString& Text() const { return FText; }

private:
    void Reset(QChar type) {
        if (!FText.isNull())
            FText = QString();
        if (FVariant.isValid())
            FVariant = QVariant();
        FDataType = type;
    }
    void SetText(const QString& value, QChar type) {
        if (FVariant.isValid())
            FVariant = QVariant();
        FText = value;
        FDataType = type;
    }

    QString FText;
    // A variant's value, and a date's (dates are few beside texts and numbers).
    QVariant FVariant;
    union {
        double FNumber = 0;
        qint64 FInteger;
    };
    QChar FDataType = u'V';
};
