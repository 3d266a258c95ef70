#include "framework/memodata/KvnMultiRecordFieldDef.h"
#include "platform/core/KvnDateTime.h"
#include "platform/data/KvnDataSet.h"
#include "platform/data/KvnField.h"

namespace {

void CopyByLetter(QChar letter, const KvnField& from, KvnField& to) {
    if (from.IsNull()) {
        to.Clear();
        return;
    }
    switch (letter.toUpper().unicode()) {
    case u'B':
        to.SetAsBoolean(from.AsBoolean());
        break;
    case u'D':
    case u'T':
        to.SetAsDateTime(from.AsDateTime());
        break;
    case u'I':
        to.SetAsInteger(from.AsInteger());
        break;
    case u'N':
        to.SetAsFloat(from.AsFloat());
        break;
    default:
        to.SetAsString(from.AsString());
        break;
    }
}

bool PutIntoEdit(KvnDataSet* dataSet) {
    if (!dataSet || !dataSet->Active() || dataSet->IsEmpty())
        return false;
    if (dataSet->State() == KvnDataSetState::Browse)
        dataSet->Edit();
    return true;
}

} // namespace

TKvnMultiRecordFieldDef::TKvnMultiRecordFieldDef(int definition, const QString& name, QChar dataType,
                                                 int length, const QString& displayName)
    : Definition(definition), Name(name), DataType(dataType), Length(length),
      DisplayName(displayName.isEmpty() ? name : displayName) {}

KvnFieldType TKvnMultiRecordFieldDef::FieldTypeOfLetter(QChar letter) {
    switch (letter.toUpper().unicode()) {
    case u'B':
        return KvnFieldType::Boolean;
    case u'D':
    case u'T':
        return KvnFieldType::DateTime;
    case u'I':
        return KvnFieldType::Integer;
    case u'N':
        return KvnFieldType::Float;
    case u'U':
        return KvnFieldType::Memo;
    default:
        return KvnFieldType::String;
    }
}

QString TKvnMultiRecordFieldDef::AsString() const {
    return FValue.isValid() && FValue.canConvert<QString>() ? FValue.toString() : QString();
}

int TKvnMultiRecordFieldDef::AsInteger() const {
    bool ok = false;
    const int value = FValue.toInt(&ok);
    return ok ? value : 0;
}

double TKvnMultiRecordFieldDef::AsFloat() const {
    bool ok = false;
    const double value = FValue.toDouble(&ok);
    return ok ? value : 0.0;
}

bool TKvnMultiRecordFieldDef::EditRecord() const {
    return DataField && PutIntoEdit(DataField->DataSet());
}

bool TKvnMultiRecordFieldDef::IsNull() const {
    if (!DataField || DataField->IsNull())
        return true;
    switch (DataType.toUpper().unicode()) {
    case u'C':
    case u'U':
        return DataField->AsString().isEmpty();
    case u'D':
    case u'T': {
        const QDateTime value = DataField->AsDateTime();
        return !value.isValid() || KvnDays::FromDateTime(value) == 0.0;
    }
    case u'I':
        return DataField->AsInteger() == 0;
    case u'N':
        return DataField->AsFloat() == 0.0;
    default:
        return false;
    }
}

void TKvnMultiRecordFieldDef::SetNull() {
    if (EditRecord())
        DataField->Clear();
}

void TKvnMultiRecordFieldDef::ToValue() {
    if (DataField)
        FValue = DataField->Value();
}

void TKvnMultiRecordFieldDef::FromValue() {
    if (EditRecord())
        DataField->SetValue(FValue);
}

void TKvnMultiRecordFieldDef::ReadData() {
    if (!DetailField || !DataField || DataField->FieldKind() != KvnFieldKind::Data || !EditRecord())
        return;
    CopyByLetter(DataType, *DetailField, *DataField);
}

void TKvnMultiRecordFieldDef::WriteData() {
    if (!DetailField || !DataField || !PutIntoEdit(DetailField->DataSet()))
        return;
    CopyByLetter(DataType, *DataField, *DetailField);
}
