#include "framework/dataset/KvnFields.h"

#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSet.h"

namespace {

bool IsDataKind(KvnFieldKind kind) {
    return kind == KvnFieldKind::Data;
}

// The line "name=value" of a list, by name without regard to case; -1 when there is none.
int LineOf(const QStringList& lines, const QString& name) {
    for (int i = 0; i < lines.size(); ++i) {
        // Read in place: a calculation asks this for every field of every row.
        const QStringView line = lines.at(i);
        const qsizetype eq = line.indexOf(u'=');
        if (eq >= 0 && line.left(eq).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace

TKvnField::TKvnField(const QString& fieldName, KvnFieldKind kind, KvnField* field)
    : Field(field), FieldName(fieldName), FieldKind(kind) {}

QString TKvnField::AsString() const {
    if (FValue.isNull())
        return {};
    if (FValue.typeId() == QMetaType::QDateTime || FValue.typeId() == QMetaType::QDate)
        return FValue.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return FValue.toString();
}

int TKvnField::AsInteger() const {
    bool ok = false;
    const int value = FValue.isNull() ? 0 : FValue.toInt(&ok);
    if (ok)
        return value;
    const double real = FValue.isNull() ? 0 : FValue.toDouble(&ok);
    return ok ? int(real) : 0;
}

double TKvnField::AsFloat() const {
    bool ok = false;
    const double value = FValue.isNull() ? 0 : FValue.toDouble(&ok);
    return ok ? value : 0.0;
}

QDateTime TKvnField::AsDateTime() const {
    if (FValue.isNull())
        return {};
    if (FValue.typeId() == QMetaType::QDate)
        return FValue.toDate().startOfDay();
    return FValue.toDateTime();
}

bool TKvnField::AsBoolean() const {
    if (FValue.isNull())
        return false;
    if (FValue.typeId() == QMetaType::QString) {
        const QString text = FValue.toString().trimmed().toUpper();
        return text == QLatin1String("T") || text == QLatin1String("TRUE") || text == QLatin1String("1");
    }
    return FValue.toBool();
}

TKvnFields::~TKvnFields() {
    ClearFields();
}

TKvnField& TKvnFields::Add(const QString& name, KvnFieldKind kind, KvnField* field) {
    // The first of a new mirror: the index may still name the one kept for reuse.
    if (m_fields.empty()) {
        m_spare.clear();
        m_names.Clear();
    }
    m_names.Add(name, int(m_fields.size()));
    m_fields.push_back(std::make_unique<TKvnField>(name, kind, field));
    if (!IsDataKind(kind))
        ++m_calcFieldsCount;
    return *m_fields.back();
}

void TKvnFields::CreateFields(KvnDataSet& DataSet, const KvnField::FieldEvent& AOnValidate) {
    ClearFields();
    const auto& fields = DataSet.Fields();
    bool same = m_spare.size() == fields.size();
    for (size_t i = 0; same && i < m_spare.size(); ++i)
        same = m_spare[i]->FieldName == fields[i]->FieldName();
    if (same) {
        m_fields = std::move(m_spare);
        m_spare.clear();
    }
    for (size_t i = 0; i < fields.size(); ++i) {
        KvnField* field = fields[i];
        TKvnField* reused = same ? m_fields[i].get() : nullptr;
        if (reused) {
            reused->Field = field;
            reused->FieldKind = field->FieldKind();
            if (!IsDataKind(reused->FieldKind))
                ++m_calcFieldsCount;
        }
        TKvnField& mirror = reused ? *reused : Add(field->FieldName(), field->FieldKind(), field);
        field->SetTag(&mirror);
        if (IsDataKind(field->FieldKind())) {
            mirror.OnValidate = field->OnValidate;
            field->OnValidate = AOnValidate;
        }
    }
}

void TKvnFields::ClearFields() {
    for (const auto& mirror : m_fields) {
        if (!mirror->Field)
            continue;
        if (IsDataKind(mirror->FieldKind))
            mirror->Field->OnValidate = mirror->OnValidate;
        mirror->Field->SetTag(nullptr);
    }
    for (const auto& mirror : m_fields) {
        mirror->FValue = QVariant();
        mirror->Changed = false;
        mirror->Field = nullptr;
        mirror->OnValidate = nullptr;
    }
    // Cleared twice (a dataset's opening clears before and after its load), the kept one stays.
    if (!m_fields.empty()) {
        m_spare = std::move(m_fields);
        m_fields.clear();
    }
    m_calcFieldsCount = 0;
}

TKvnField* TKvnFields::FindField(const QString& name) const {
    // After ClearFields the index still names the mirror kept for reuse: none of it is found.
    const int position = m_names.Find(name);
    return position < 0 || size_t(position) >= m_fields.size() ? nullptr : m_fields[size_t(position)].get();
}

TKvnField& TKvnFields::FieldByName(const QString& name) const {
    TKvnField* mirror = FindField(name);
    if (!mirror)
        throw EKvnError(QStringLiteral("Brak pola ") + name);
    return *mirror;
}

TKvnField* TKvnFields::RField(int index) const {
    return index >= 0 && index < Count() ? m_fields[size_t(index)].get() : nullptr;
}

bool TKvnFields::CanCalculate(const QString& APole) const {
    if (RDisableCount(APole) > 0)
        return false;
    if (!KvnCalcDependency)
        return true;
    const int line = LineOf(*KvnCalcDependency, APole);
    if (line < 0)
        return true;
    const QString names = KvnCalcDependency->at(line).mid(KvnCalcDependency->at(line).indexOf(u'=') + 1);
    for (const QString& name : names.split(u';', Qt::SkipEmptyParts))
        if (FieldByName(name).Changed)
            return true;
    return false;
}

QVariantList TKvnFields::GetVariantDef() const {
    QVariantList defs;
    for (const auto& mirror : m_fields)
        defs << QStringLiteral("%1;%2").arg(mirror->FieldName).arg(int(mirror->FieldKind));
    return defs;
}

void TKvnFields::SetVariantDef(const QVariantList& value, KvnDataSet* DataSet) {
    ClearFields();
    for (const QVariant& item : value) {
        const QString text = item.toString();
        const qsizetype semicolon = text.indexOf(u';');
        const QString name = semicolon < 0 ? text : text.left(semicolon);
        bool ok = false;
        const int number = semicolon < 0 ? 0 : text.mid(semicolon + 1).toInt(&ok);
        const auto kind = KvnFieldKind(ok && number >= 0 && number <= 4 ? number : 0);
        KvnField* field = DataSet ? DataSet->FindField(name) : nullptr;
        if (DataSet && !field && IsDataKind(kind))
            continue;
        Add(name, kind, field);
    }
}

void TKvnFields::DataToKvnFields() {
    for (const auto& mirror : m_fields) {
        const KvnField* field = mirror->Field;
        const bool readable = field && (field->FieldKind() == KvnFieldKind::Data ||
                                        field->FieldKind() == KvnFieldKind::InternalCalc);
        mirror->FValue = readable ? field->Value() : QVariant();
    }
}

void TKvnFields::DataFromKvnFields() {
    for (const auto& mirror : m_fields) {
        KvnField* field = mirror->Field;
        if (!field || mirror->FValue.isNull())
            continue;
        if (field->FieldKind() == KvnFieldKind::Calculated ||
            field->FieldKind() == KvnFieldKind::InternalCalc)
            field->SetValue(mirror->FValue);
    }
}

void TKvnFields::SetAllChanged(bool changed) {
    for (const auto& mirror : m_fields)
        mirror->Changed = changed;
}

QVariantList TKvnFields::CalcVariantData() const {
    QVariantList values;
    for (const auto& mirror : m_fields)
        if (!IsDataKind(mirror->FieldKind))
            values << mirror->FValue;
    return values;
}

void TKvnFields::SetCalcVariantData(const QVariantList& values) {
    qsizetype i = 0;
    for (const auto& mirror : m_fields) {
        if (IsDataKind(mirror->FieldKind))
            continue;
        if (i >= values.size())
            break;
        mirror->FValue = values.at(i++);
    }
}

QVariantList TKvnFields::AllVariantData() const {
    QVariantList values;
    for (const auto& mirror : m_fields)
        values << mirror->FValue;
    return values;
}

void TKvnFields::SetAllVariantData(const QVariantList& values) {
    for (size_t i = 0; i < m_fields.size() && qsizetype(i) < values.size(); ++i)
        m_fields[i]->FValue = values.at(qsizetype(i));
}

void TKvnFields::WDisableCount(const QString& APole, int ACount) {
    if (!DisableFields)
        return;
    const QString line = APole + u'=' + QString::number(ACount);
    const int at = LineOf(*DisableFields, APole);
    if (at < 0)
        DisableFields->append(line);
    else
        (*DisableFields)[at] = line;
}

int TKvnFields::RDisableCount(const QString& APole) const {
    if (!DisableFields)
        return 0;
    const int at = LineOf(*DisableFields, APole);
    if (at < 0)
        return 0;
    bool ok = false;
    const int count = DisableFields->at(at).mid(DisableFields->at(at).indexOf(u'=') + 1).trimmed().toInt(&ok);
    return ok ? count : 0;
}
