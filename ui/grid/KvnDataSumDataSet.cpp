#include "ui/grid/KvnDataSumDataSet.h"

#include "framework/text/KvnFunc.h"
#include "platform/core/KvnError.h"

namespace {

bool IntegerType(KvnFieldType type) {
    return type == KvnFieldType::SmallInt || type == KvnFieldType::Integer || type == KvnFieldType::LargeInt;
}

// The text a key value is compared by: a null integer is 0, a null text empty.
QString KeyText(const KvnField* field) {
    if (!field)
        return {};
    if (field->IsNull())
        return IntegerType(field->DataType()) ? QStringLiteral("0") : QString();
    return field->AsString().trimmed();
}

} // namespace

TKvnDataSumDataSet::TKvnDataSumDataSet(QObject* parent) : TKvnClientDataSet(parent) {}

TKvnDataSumDataSet::~TKvnDataSumDataSet() = default;

QStringList TKvnDataSumDataSet::SourceKey(const std::vector<KvnField*>& keyFields) const {
    QStringList key;
    for (const KvnField* field : keyFields)
        key << KeyText(field);
    return key;
}

QStringList TKvnDataSumDataSet::OwnKey(const QStringList& keyNames) const {
    QStringList key;
    for (const QString& name : keyNames)
        key << FieldByName(name).AsString().trimmed();
    return key;
}

void TKvnDataSumDataSet::PostIfEditing() {
    if (State() == KvnDataSetState::Edit || State() == KvnDataSetState::Insert)
        Post();
    if (m_pending) {
        m_rows.insert(m_pendingKey, GetBookmark());
        m_pending = false;
    }
}

QString TKvnDataSumDataSet::JoinedKey(const QStringList& key) {
    return key.join(QChar(0x1f));
}

void TKvnDataSumDataSet::IndexOwnRows(const QStringList& keyNames) {
    m_rows.clear();
    m_pending = false;
    for (First(); !Eof(); Next())
        m_rows.insert(JoinedKey(OwnKey(keyNames)), GetBookmark());
}

void TKvnDataSumDataSet::NewRow(const QStringList& keyNames, const QString& countField,
                                const QStringList& sumSources) {
    PostIfEditing();
    Append();
    for (KvnField* field : Fields()) {
        if (field->FieldKind() != KvnFieldKind::Data)
            continue;
        const QString name = field->FieldName().toUpper();
        if (name == countField || sumSources.contains(name))
            continue;
        const KvnField* source = KvnSourceDataSet->FindField(name);
        if (!source || source->IsNull())
            continue;
        if (source->DataType() == KvnFieldType::String)
            field->SetAsString(source->AsString().trimmed());
        else
            field->SetValue(source->Value());
    }
    if (OnKvnAppend)
        OnKvnAppend(*this);
    for (const QString& name : keyNames) {
        KvnField& key = FieldByName(name);
        if (key.IsNull())
            IntegerType(key.DataType()) ? key.SetAsInteger(0) : key.SetAsString(QString());
        else
            key.SetAsString(key.AsString().trimmed());
    }
}

void TKvnDataSumDataSet::AddSums(const std::vector<SumEntry>& sums, KvnDataSet& data) {
    for (const SumEntry& entry : sums) {
        const KvnField* source = data.FindField(entry.Source);
        if (!source)
            continue;
        KvnField& target = *entry.Target;
        if (IntegerType(target.DataType()))
            target.SetAsLargeInt(target.AsLargeInt() + source->AsLargeInt());
        else
            target.SetAsFloat(RoundValue(target.AsFloat() + source->AsFloat(), 4));
    }
}

void TKvnDataSumDataSet::KvnCalculateSum(bool AClear, bool ASorted, const QString& AKeyFields,
                                         const QString& ACountField, const QString& ASumFields,
                                         KvnDataSet* ASumDataDataSet) {
    if (!KvnSourceDataSet)
        throw EKvnError(QStringLiteral("Brak zbioru źródłowego sumowania"));
    if (KvnRecordLeapCount <= 0)
        throw EKvnError(QStringLiteral("Krok postępu sumowania musi być dodatni"));
    if (!Active())
        CreateDataSet();
    SetLogChanges(false);
    if (AClear)
        EmptyDataSet();

    const QStringList keyNames = AKeyFields.toUpper().split(QLatin1Char(';'), Qt::SkipEmptyParts);
    const QString countField = ACountField.toUpper().trimmed();
    std::vector<KvnField*> sourceKeys;
    for (const QString& name : keyNames) {
        FieldByName(name); // every key must be a column of the sums
        sourceKeys.push_back(KvnSourceDataSet->FindField(name));
    }
    std::vector<SumEntry> sums;
    QStringList sumSources;
    for (const QString& entry : ASumFields.toUpper().split(QLatin1Char(';'))) {
        const qsizetype eq = entry.indexOf(QLatin1Char('='));
        if (eq < 0)
            break;
        const QString target = entry.left(eq).trimmed();
        const QString source = entry.mid(eq + 1).trimmed();
        sumSources << source;
        if (KvnField* field = FindField(target))
            sums.push_back({field, source});
    }
    KvnField* count = countField.isEmpty() ? nullptr : FindField(countField);
    KvnDataSet& data = ASumDataDataSet ? *ASumDataDataSet : *KvnSourceDataSet;

    m_recordCount = 0;
    if (!ASorted && !keyNames.isEmpty())
        IndexOwnRows(keyNames);
    QStringList current;
    for (int i = 0; i < int(keyNames.size()); ++i)
        current << QString();

    for (KvnSourceDataSet->First(); !KvnSourceDataSet->Eof(); KvnSourceDataSet->Next()) {
        bool accept = true;
        if (OnKvnRecordAccept)
            OnKvnRecordAccept(*this, accept);
        if (!accept)
            continue;
        const QStringList key = SourceKey(sourceKeys);
        const bool indexed = !ASorted && !keyNames.isEmpty();
        bool added = false;
        if (key == current) {
            if (IsEmpty()) {
                NewRow(keyNames, countField, sumSources);
                added = true;
            } else if (State() == KvnDataSetState::Browse) {
                Edit();
            }
        } else {
            PostIfEditing();
            const auto found = indexed ? m_rows.constFind(JoinedKey(key)) : m_rows.constEnd();
            if (found != m_rows.constEnd()) {
                GotoBookmark(found.value());
                Edit();
            } else {
                NewRow(keyNames, countField, sumSources);
                added = true;
            }
            current = OwnKey(keyNames);
        }
        if (added && indexed) {
            m_pendingKey = JoinedKey(OwnKey(keyNames));
            m_pending = true;
        }
        if (count)
            count->SetAsInteger(count->AsInteger() + 1);
        AddSums(sums, data);
        if (OnKvnSumCalculate)
            OnKvnSumCalculate(*this);
        ++m_recordCount;
        if (m_recordCount % KvnRecordLeapCount == 0 && OnKvnRecordRead)
            OnKvnRecordRead(*this);
    }
    PostIfEditing();
    m_rows.clear();
}
