#include "framework/memodata/KvnMemoRecordField.h"
#include "framework/program/KvnParamList.h"
#include "framework/text/KvnFunc.h"
#include "platform/core/KvnDateTime.h"

namespace {

const QString lineBreakTag = QStringLiteral("<br/>");

QString Translated(const QString& text, bool translate, bool toStorage) {
    return translate ? TranslatePolish(text, toStorage) : text;
}

QString LineBreaksToTags(QString text) {
    text.replace(QStringLiteral("\r\n"), lineBreakTag);
    text.replace(u'\n', lineBreakTag);
    text.replace(u'\r', lineBreakTag);
    return text;
}

} // namespace

KvnFieldType TKvnMemoRecordField::FieldTypeOfLetter(const QString& letter) {
    switch (letter.isEmpty() ? char16_t(0) : letter.at(0).toUpper().unicode()) {
    case u'I':
        return KvnFieldType::Integer;
    case u'N':
        return KvnFieldType::Float;
    case u'D':
        return KvnFieldType::DateTime;
    case u'T':
        return KvnFieldType::Time;
    case u'B':
        return KvnFieldType::Boolean;
    case u'U':
    case u'V':
        return KvnFieldType::Memo;
    default:
        return KvnFieldType::String;
    }
}

QChar TKvnMemoRecordField::Letter() const {
    return FieldType.isEmpty() ? QChar() : FieldType.at(0).toUpper();
}

QString TKvnMemoRecordField::StoredSection(const QString& group) const {
    return group.isEmpty() ? SectionName : group + u':' + SectionName;
}

QString TKvnMemoRecordField::MemoSection(const QString& group) const {
    return StoredSection(group) + u'.' + KeyName;
}

QString TKvnMemoRecordField::StoredText(const TKvnParamList& memoData, const QString& group) const {
    const QChar letter = Letter();
    if (letter == u'U' || letter == u'V')
        return memoData.SectionText(MemoSection(group));
    return memoData.ReadAsString(StoredSection(group), KeyName);
}

void TKvnMemoRecordField::ReadData(const TKvnParamList& memoData, const QString& group,
                                   bool translate) const {
    if (!Field)
        return;
    const QChar letter = Letter();
    if (letter == u'U') {
        Field->SetAsString(Translated(memoData.ReadAsMemo(MemoSection(group)), translate, false));
        return;
    }
    if (letter == u'V') {
        Field->SetAsString(Translated(memoData.SectionText(MemoSection(group)), translate, false));
        return;
    }
    QString section = StoredSection(group);
    QString key = KeyName;
    QString value = memoData.ReadAsString(section, key);
    if (value.trimmed().isEmpty() && !FormerSectionName.isEmpty()) {
        section = group.isEmpty() ? FormerSectionName : group + u':' + FormerSectionName;
        key = FormerKeyName;
        value = memoData.ReadAsString(section, key);
    }
    if (value.trimmed().isEmpty()) {
        Field->Clear();
        return;
    }
    switch (letter.unicode()) {
    case u'I':
        Field->SetAsInteger(memoData.ReadAsInteger(section, key, 0));
        break;
    case u'N':
        Field->SetAsFloat(memoData.ReadAsFloat(section, key, 0.0));
        break;
    case u'D':
        Field->SetAsDateTime(memoData.ReadAsDateTime(section, key, QDateTime()));
        break;
    case u'T':
        Field->SetAsDateTime(KvnDays::ToDateTime(memoData.ReadAsFloat(section, key, 0.0)));
        break;
    case u'B':
        Field->SetAsBoolean(memoData.ReadAsBoolean(section, key, false));
        break;
    case u'M':
        Field->SetAsString(Translated(QString(value).replace(lineBreakTag, kvnCrLf), translate, false));
        break;
    default:
        Field->SetAsString(Translated(value, translate, false));
        break;
    }
}

void TKvnMemoRecordField::WriteData(TKvnParamList& memoData, const QString& group, bool translate) const {
    if (!Field)
        return;
    const QChar letter = Letter();
    if (letter == u'U') {
        memoData.WriteAsMemo(MemoSection(group), Translated(Field->AsString(), translate, true));
        return;
    }
    if (letter == u'V') {
        memoData.SetSection(MemoSection(group), TextToLines(Translated(Field->AsString(), translate, true)),
                            aplmClear);
        return;
    }
    const QString section = StoredSection(group);
    if (!FormerSectionName.isEmpty()) {
        const QString former = group.isEmpty() ? FormerSectionName : group + u':' + FormerSectionName;
        if (former.compare(section, Qt::CaseInsensitive) != 0 ||
            FormerKeyName.compare(KeyName, Qt::CaseInsensitive) != 0)
            memoData.DelKey(former, FormerKeyName);
    }
    if (Field->IsNull()) {
        memoData.WriteAsString(section, KeyName, QString());
        return;
    }
    switch (letter.unicode()) {
    case u'I':
        memoData.WriteAsInteger(section, KeyName, Field->AsInteger());
        break;
    case u'N':
        memoData.WriteAsFloat(section, KeyName, Field->AsFloat());
        break;
    case u'D':
    case u'T':
        memoData.WriteAsFloat(section, KeyName, KvnDays::FromDateTime(Field->AsDateTime()));
        break;
    case u'B':
        memoData.WriteAsBoolean(section, KeyName, Field->AsBoolean());
        break;
    case u'M':
        memoData.WriteAsString(section, KeyName,
                               LineBreaksToTags(Translated(Field->AsString(), translate, true)));
        break;
    default:
        memoData.WriteAsString(section, KeyName, Translated(Field->AsString(), translate, true));
        break;
    }
}
