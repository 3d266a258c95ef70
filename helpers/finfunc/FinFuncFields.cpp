#include "helpers/finfunc/FinFuncFields.h"

#include "framework/dataset/KvnFields.h"
#include "framework/dataset/KvnRecordFields.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/text/KvnFunc.h"
#include "platform/core/KvnDateTime.h"
#include "platform/data/KvnDataSet.h"

namespace {

// Plain Latin upper-casing: field names and the lists are ASCII.
QString LatinUpper(const QString& text) {
    QString result = text;
    for (QChar& c : result) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    }
    return result;
}

bool Listed(const QString& list, QChar delimiter, const QString& name) {
    return list.contains(delimiter + name + delimiter);
}

void Assign(const KvnField& from, KvnField& to, bool convertLetters) {
    // A null carried over clears the target, whatever its type reads a null as.
    if (from.IsNull()) {
        to.Clear();
        return;
    }
    switch (to.DataType()) {
    case KvnFieldType::String:
        to.SetAsString(convertLetters ? TranslatePolish(from.AsString(), false) : from.AsString());
        break;
    case KvnFieldType::SmallInt:
    case KvnFieldType::Integer:
        to.SetAsInteger(from.AsInteger());
        break;
    case KvnFieldType::Float:
        to.SetAsFloat(from.AsFloat());
        break;
    case KvnFieldType::Currency:
        to.SetAsCurrency(from.AsCurrency());
        break;
    case KvnFieldType::DateTime:
        to.SetAsDateTime(from.AsDateTime());
        break;
    default:
        to.SetValue(from.Value());
        break;
    }
}

class ControlsOff {
public:
    explicit ControlsOff(KvnDataSet& dataset) : m_dataset(dataset) { m_dataset.DisableControls(); }
    ~ControlsOff() { m_dataset.EnableControls(); }
    ControlsOff(const ControlsOff&) = delete;
    ControlsOff& operator=(const ControlsOff&) = delete;

private:
    KvnDataSet& m_dataset;
};

QString DisplayFormat(const QString& key) {
    const TKvnProgram* program = TKvnProgram::Current();
    return program ? program->Formats.ReadAsString(QStringLiteral("Display"), key) : QString();
}

void SetDateFormat(KvnDataSet& dataset, const QString& key) {
    const QString format = DisplayFormat(key);
    for (KvnField* field : dataset.Fields()) {
        if (field->DataType() == KvnFieldType::DateTime && field->DisplayFormat().isEmpty())
            field->SetDisplayFormat(format);
    }
}

} // namespace

void KopiujPola(KvnDataSet& source, KvnDataSet& target, const QString& include, const QString& exclude,
                bool copyNulls, bool keepFilled, bool convertLetters, bool nonData) {
    const ControlsOff off(target);
    const QString included = LatinUpper(include);
    const QString excluded = LatinUpper(exclude);
    for (const KvnField* from : source.Fields()) {
        if (from->IsNull() && !copyNulls)
            continue;
        const QString name = LatinUpper(from->FieldName());
        if (!excluded.isEmpty() && Listed(excluded, u',', name))
            continue;
        if (!included.isEmpty() && !Listed(included, u',', name))
            continue;
        KvnField* to = target.FindField(name);
        if (!to)
            continue;
        if (to->FieldKind() != KvnFieldKind::Data && !nonData)
            continue;
        if (!to->IsNull() && keepFilled)
            continue;
        Assign(*from, *to, convertLetters);
    }
}

void PolaZParametrow(KvnDataSet& dataset, const TKvnParamList& params, const QString& section,
                     const QString& exceptions) {
    for (KvnField* field : dataset.Fields()) {
        const QString name = field->FieldName().toUpper();
        if (field->FieldKind() != KvnFieldKind::Data || Listed(exceptions, u';', name))
            continue;
        switch (field->DataType()) {
        case KvnFieldType::String:
            field->SetAsString(params.ReadAsString(section, name));
            break;
        case KvnFieldType::SmallInt:
        case KvnFieldType::Integer:
            field->SetAsInteger(params.ReadAsInteger(section, name, 0));
            break;
        case KvnFieldType::Boolean:
            field->SetAsBoolean(params.ReadAsBoolean(section, name, false));
            break;
        case KvnFieldType::Float:
        case KvnFieldType::Currency:
            field->SetAsFloat(params.ReadAsFloat(section, name, 0));
            break;
        case KvnFieldType::DateTime:
            field->SetAsDateTime(params.ReadAsDateTime(section, name, KvnDays::ToDateTime(0)));
            break;
        default:
            break;
        }
    }
}

KvnField* DodajPoleZbioru(KvnDataSet& dataset, std::unique_ptr<KvnField> field, const QString& name, int kind,
                          int size) {
    field->SetName(name.left(32));
    field->SetFieldName(name);
    field->SetDisplayLabel(name);
    field->SetFieldKind(static_cast<KvnFieldKind>(kind));
    if (size > 0)
        field->SetSize(size);
    // The dataset owns its fields, so there is no other owner to hand the field to.
    return dataset.AttachField(std::move(field));
}

void UstawFormatDaty(KvnDataSet& dataset) {
    SetDateFormat(dataset, QStringLiteral("DateFormat"));
}

void UstawFormatDatyCzasu(KvnDataSet& dataset) {
    SetDateFormat(dataset, QStringLiteral("DateTimeFormat"));
}

void UstawFormatKwot(KvnDataSet& dataset) {
    for (KvnField* field : dataset.Fields()) {
        if (field->DataType() == KvnFieldType::Float)
            field->SetDisplayFormat(QStringLiteral("### ### ##0.00"));
    }
}

void UstawFormatEdycjiKwot(KvnDataSet& dataset) {
    for (KvnField* field : dataset.Fields()) {
        if (field->DataType() == KvnFieldType::Float && field->EditFormat().isEmpty() &&
            !field->DisplayFormat().isEmpty())
            field->SetEditFormat(QString(field->DisplayFormat()).remove(u' '));
    }
}

void PolaZapytaniaDoRekordu(const KvnRecordFields& query, TKvnFields& record) {
    for (int i = 0; i < record.Count(); ++i) {
        TKvnField* field = record.RField(i);
        if (field->FieldKind != KvnFieldKind::Calculated && field->FieldKind != KvnFieldKind::InternalCalc)
            continue;
        const int index = query.FieldIndex(field->FieldName);
        if (index < 0)
            continue;
        if (query.FieldKind(index) == TKvnFieldKind::String)
            field->SetAsString(TranslatePolish(query.FieldData(index).toString(), false));
        else
            field->SetAsVariant(query.FieldData(index));
    }
}
