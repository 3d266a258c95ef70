#include "framework/text/KvnDbFunc.h"

#include "framework/program/KvnInstallation.h"
#include "framework/program/KvnInteraction.h"
#include "framework/text/KvnFunc.h"
#include "platform/core/KvnDateTime.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSet.h"

#include <QJsonObject>
#include <QJsonValue>

namespace {

const QString kMessageLineBreak = QStringLiteral("\n\r");

QString JoinMessageLines(const QStringList& lines) {
    QString text;
    for (const QString& line : lines)
        AddText(text, kMessageLineBreak, line);
    return text;
}

bool IsAsciiLetterOrDigit(QChar c) {
    return IsLatinLetter(c) || IsDigitChar(c);
}

} // namespace

void ShowMsg(const QString& text) {
    KvnInteraction::Current().ShowMessage(text);
}

void ShowMsgList(const QStringList& lines) {
    ShowMsg(JoinMessageLines(lines));
}

void ShowMsgLines(const QStringList& lines) {
    ShowMsgList(lines);
}

bool Question(const QString& text) {
    return KvnInteraction::Current().AskQuestion(text);
}

bool QuestionLines(const QStringList& lines) {
    return Question(JoinMessageLines(lines));
}

QString NormalizeLoginText(const QString& text, bool drop) {
    const QString latin = RemovePolishLetters(text);
    if (!drop)
        return latin;
    QString result;
    for (const QChar c : latin) {
        if (IsAsciiLetterOrDigit(c.toUpper()))
            result += c;
    }
    return result;
}

QString NumberCheckDigit(qint64 number) {
    if (number <= 0)
        return QStringLiteral("0");
    const QString digits = QString::number(number).left(20);
    const QString& weights = KvnInstallation::Current().Weights;
    int sum = 0;
    for (qsizetype i = 0; i < digits.size(); ++i)
        sum += digits.at(i).digitValue() * weights.at(i).digitValue();
    return QString::number(sum % 10);
}

QString EncodeNumber(qint64 number) {
    const qint64 shifted = number + KvnInstallation::Current().Offset;
    return QString::number(shifted) + NumberCheckDigit(shifted);
}

qint64 DecodeNumber(const QString& text) {
    if (text.size() < 6)
        return 0;
    const QString body = text.left(text.size() - 1);
    if (!IsDigitText(body, false))
        return 0;
    bool ok = false;
    const qint64 shifted = body.toLongLong(&ok);
    if (!ok || shifted <= 0 || text.right(1) != NumberCheckDigit(shifted))
        return 0;
    return shifted - KvnInstallation::Current().Offset;
}

QString ScrambleText(const QString& text, const QString& keyDigits) {
    const QString& alphabet = KvnInstallation::Current().Alphabet;
    // Through the 8-bit code page as the stored passwords were made: other characters drop out.
    const QString normalized = NormalizeLoginText(FromAnsi(ToAnsi(text)), true);
    const qsizetype length = std::min(normalized.size(), keyDigits.size());
    QString result;
    for (qsizetype i = 0; i < length; ++i) {
        int position =
            int(alphabet.indexOf(normalized.at(i))) + 1 + std::max(keyDigits.at(i).digitValue(), 0);
        if (position > alphabet.size())
            position -= int(alphabet.size());
        result += alphabet.at(position - 1);
    }
    return result;
}

QString RotatedKey(int n) {
    const QString& key = KvnInstallation::Current().Key;
    if (n <= 0 || key.isEmpty())
        return key;
    const qsizetype shift = n % key.size();
    return key.mid(shift) + key.left(shift);
}

QString DataBasePassword(const QString& userName, const QString& password) {
    if (userName.compare(QStringLiteral("SYSDBA"), Qt::CaseInsensitive) == 0)
        return password;
    return ScrambleText(password, KvnInstallation::Current().Key);
}

// ---------------------------------------------------------------------------------------------
// Dataset helpers

namespace {

// ",a,b," from "a,b" (lower-cased); empty for an empty list.
QString CommaList(const QString& list, bool lower) {
    if (list.trimmed().isEmpty())
        return {};
    QString text = lower ? list.toLower() : list;
    if (!text.startsWith(u','))
        text.prepend(u',');
    if (!text.endsWith(u','))
        text.append(u',');
    return text;
}

bool IsDateType(KvnFieldType type) {
    return type == KvnFieldType::Date || type == KvnFieldType::Time || type == KvnFieldType::DateTime;
}

bool IsIntegerType(KvnFieldType type) {
    return type == KvnFieldType::Integer;
}

QDateTime LocalDateTime(const KvnField& field) {
    switch (field.DataType()) {
    case KvnFieldType::Date:
        return QDateTime(field.Value().toDate(), QTime(0, 0));
    case KvnFieldType::Time:
        return QDateTime(KvnDays::Epoch(), field.Value().toTime());
    default:
        return field.AsDateTime();
    }
}

} // namespace

QString JoinFieldValues(const QString& fields, const KvnDataSet& dataset) {
    QString key;
    for (const QString& name : fields.split(u';', Qt::SkipEmptyParts)) {
        const KvnField* field = dataset.FindField(name.trimmed());
        if (!field || field->IsNull())
            return {};
        AddText(key, QStringLiteral(";"), field->AsString());
    }
    return key;
}

void TrimStringField(KvnField& field) {
    if (field.IsNull()) {
        field.SetAsString(QString());
        return;
    }
    const QString text = field.AsString();
    const QString trimmed = text.trimmed();
    if (trimmed != text)
        field.SetAsString(trimmed);
}

QString DatesToSQLText(const QStringList& lines) {
    QStringList result;
    for (const QString& line : lines) {
        if (!IsNumberText(line)) {
            const QDate date = TextToDate(line, 0);
            if (date.isValid() && KvnDays::FromDate(date) > 0) {
                result << DateToSQL(date);
                continue;
            }
        }
        result << line;
    }
    return result.join(u'\n');
}

QJsonObject DataSetToJSON(const KvnDataSet& dataset, const QString& include, const QString& exclude) {
    const QString included = CommaList(include, true);
    const QString excluded = CommaList(exclude, true);
    QJsonObject json;
    for (const KvnField* field : dataset.Fields()) {
        const QString name = field->FieldName().toLower();
        const QString enclosed = u',' + name + u',';
        if (!excluded.isEmpty() && excluded.contains(enclosed))
            continue;
        if (!included.isEmpty() && !included.contains(enclosed))
            continue;
        if (field->IsNull()) {
            json.insert(name, QJsonValue::Null);
            continue;
        }
        const KvnFieldType type = field->DataType();
        if (type == KvnFieldType::Boolean)
            json.insert(name, field->AsBoolean());
        else if (type == KvnFieldType::Float || type == KvnFieldType::Currency)
            json.insert(name, field->AsFloat());
        else if (IsDateType(type))
            json.insert(name, DateTimeToISO(QStringLiteral("+"), QStringLiteral(":"), LocalDateTime(*field)));
        else
            json.insert(name, field->AsString());
    }
    return json;
}

void JSONToRecord(KvnDataSet& dataset, const QJsonObject& json, const QString& exclude) {
    if (!KvnIsEditState(dataset.State()))
        dataset.Edit();
    const QString excluded = CommaList(exclude, false);
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (!excluded.isEmpty() && excluded.contains(u',' + it.key() + u','))
            continue;
        KvnField* field = dataset.FindField(it.key());
        if (!field || field->FieldKind() != KvnFieldKind::Data)
            continue;
        const QJsonValue value = it.value();
        if (value.isNull()) {
            field->Clear();
            continue;
        }
        const KvnFieldType type = field->DataType();
        if (IsIntegerType(type) || type == KvnFieldType::SmallInt) {
            bool ok = false;
            const int number = value.isString() ? value.toString().trimmed().toInt(&ok) : 0;
            field->SetAsInteger(ok ? number : 0);
        } else if (type == KvnFieldType::Boolean) {
            field->SetAsBoolean(value.isBool() && value.toBool());
        } else if (type == KvnFieldType::Float || type == KvnFieldType::Currency) {
            if (!value.isDouble())
                throw EKvnError(QStringLiteral("Wartość '%1' nie jest liczbą").arg(it.key()));
            field->SetAsFloat(value.toDouble());
        } else if (IsDateType(type)) {
            if (!value.isString())
                throw EKvnError(QStringLiteral("Wartość '%1' nie jest datą").arg(it.key()));
            field->SetAsDateTime(ISOToDateTime(value.toString(), KvnDays::ToDateTime(0)));
        } else {
            if (!value.isString())
                throw EKvnError(QStringLiteral("Wartość '%1' nie jest tekstem").arg(it.key()));
            field->SetAsString(value.toString());
        }
    }
}
