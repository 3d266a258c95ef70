#include "framework/dataset/KvnClientDataSet.h"

#include "framework/dataset/KvnDataSetProvider.h"
#include "framework/program/KvnProgram.h"
#include "framework/program/KvnWaitCursor.h"
#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFunc.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnRowLoader.h"
#include "platform/firebird/FbUtf8Text.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScopeGuard>

namespace {

const QString kFilterBar = QStringLiteral("|");

bool IsDateKind(KvnFieldType type) {
    return type == KvnFieldType::Date || type == KvnFieldType::Time || type == KvnFieldType::DateTime;
}

// The chosen combination keys of a filter: one per line, each optionally followed by "=" and its
// display text (the lines KvnCreateFilterData gives).
QStringList ChosenKeys(const QString& data) {
    QStringList keys;
    for (const QString& raw : data.split(u'\n', Qt::SkipEmptyParts)) {
        const QString line = raw.endsWith(u'\r') ? raw.chopped(1) : raw;
        const qsizetype end = line.indexOf(QStringLiteral("|="));
        keys << (end >= 0 ? line.left(end + 1) : line);
    }
    return keys;
}

} // namespace

TKvnClientDataSet::TKvnClientDataSet(QObject* parent) : KvnDataSet(parent) {
    m_kvnFields.KvnCalcDependency = &m_calcDependency;
    m_kvnFields.DisableFields = &m_disableFields;
    m_kvnFields.KvnDataSetCustomState = &m_customState;
}

TKvnClientDataSet::~TKvnClientDataSet() {
    // The mirror gives the fields their validate handlers back while they still exist.
    m_kvnFields.ClearFields();
}

bool TKvnClientDataSet::FieldExists(const QString& sFieldName) const {
    return !sFieldName.isEmpty() && FindField(sFieldName) != nullptr;
}

void TKvnClientDataSet::CheckProvider() const {
    if (!m_provider)
        throw EKvnError(QStringLiteral("Zbiór danych '%1' nie ma dostawcy danych").arg(objectName()));
}

// ---------------------------------------------------------------------------------------------
// Opening

bool TKvnClientDataSet::WantsMirror() const {
    return (KvnCalcMode != kvncmStandard && OnCalcFields) || OnKvnDataSetDataTest;
}

void TKvnClientDataSet::HookDictionaries() {
    for (const QString& line : m_dictionaryList) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0)
            continue;
        KvnField* field = FindField(line.left(eq).trimmed());
        if (!field)
            continue;
        const QString section = line.mid(eq + 1).trimmed();
        field->OnGetText = [section](KvnField&, QString& text, bool displayText) {
            TKvnProgram* program = TKvnProgram::Current();
            if (!displayText || !program || text.isEmpty())
                return;
            if (!section.isEmpty())
                text = program->Params.ReadAsString(section, text, QString());
        };
    }
    m_dictionariesHooked = true;
}

void TKvnClientDataSet::DoBeforeOpen() {
    m_kvnState = ::KvnDataSetState::Browse;
    m_cache.ClearData();
    KvnCloseFilter();
    KvnDataSet::DoBeforeOpen();
}

void TKvnClientDataSet::OpenData() {
    // Dynamic fields may be remade with the columns: the mirror lets go of them first and is
    // built again over the fields as they come out of the load.
    m_kvnFields.ClearFields();
    if (m_sql.isEmpty())
        BeginLoad();
    else
        FetchRows();
    HookDictionaries();
    if (WantsMirror())
        m_kvnFields.CreateFields(*this, [this](KvnField& field) { FieldValidated(field); });
}

void TKvnClientDataSet::RefreshData() {
    if (m_sql.isEmpty())
        return;
    m_kvnFields.ClearFields();
    m_cache.ClearData();
    FetchRows();
    HookDictionaries();
    if (WantsMirror())
        m_kvnFields.CreateFields(*this, [this](KvnField& field) { FieldValidated(field); });
}

QVariant TKvnClientDataSet::FetchRequest() {
    m_querySQL.clear();
    for (const QVariant& line : m_sql)
        m_querySQL << line.toString();
    QVariant ownerData;
    if (BeforeGetRecords)
        BeforeGetRecords(*this, ownerData);
    else
        ownerData = QVariantList{QVariant(m_sql), m_parameters};
    return ownerData;
}

void TKvnClientDataSet::FetchRows() {
    CheckProvider();
    QVariant answer = m_provider->GetRecords(
        FetchRequest(), FieldDefs(), [this] { return BeginLoad(); },
        [this]() -> KvnDataSet& { return *this; });
    if (AfterGetRecords)
        AfterGetRecords(*this, answer);
}

// ---------------------------------------------------------------------------------------------
// Events

void TKvnClientDataSet::DoBeforeInsert() {
    m_kvnState = ::KvnDataSetState::Edit;
    KvnDataSet::DoBeforeInsert();
    m_kvnFields.SetAllChanged(true);
}

void TKvnClientDataSet::DoBeforeEdit() {
    const ::KvnDataSetState previous = m_kvnState;
    m_kvnState = ::KvnDataSetState::Edit;
    auto restore = qScopeGuard([&] { m_kvnState = previous; });
    if (BeforeEdit) {
        m_kvnFields.DataToKvnFields();
        KvnDataSet::DoBeforeEdit();
        // The handler may have read the rows again (a list completed before its row changes),
        // and the opening left the calculation in its browse state.
        m_kvnState = ::KvnDataSetState::Edit;
    } else {
        KvnDataTest(kvntmBeforeEdit);
    }
    restore.dismiss();
}

void TKvnClientDataSet::DoBeforePost() {
    m_reconcileError = false;
    if (BeforePost) {
        m_kvnFields.DataToKvnFields();
        KvnDataSet::DoBeforePost();
    } else {
        KvnDataTest(kvntmBeforePost);
    }
    FillAuditColumns();
}

void TKvnClientDataSet::FillAuditColumns() {
    TKvnProgram* program = TKvnProgram::Current();
    if (!SaveUserDataOnChanges || !program || program->UserKey <= 0)
        return;
    const bool inserting = State() == ::KvnDataSetState::Insert;
    if (!inserting && State() != ::KvnDataSetState::Edit)
        return;
    KvnField* who = FindField(inserting ? WhoCreatedFieldName : WhoModifiedFieldName);
    KvnField* when = FindField(inserting ? WhenCreatedFieldName : WhenModifiedFieldName);
    if (who)
        who->SetAsInteger(program->UserKey);
    if (when)
        when->SetAsDateTime(program->ServerTime());
}

void TKvnClientDataSet::DoAfterPost() {
    KvnDataSet::DoAfterPost();
    m_kvnState = ::KvnDataSetState::Browse;
    TKvnProgram* program = TKvnProgram::Current();
    if (SavePostDataToLog && !PostDataLogKey.isEmpty() && program)
        program->OnPostRecord(*this);
}

void TKvnClientDataSet::DoBeforeCancel() {
    m_kvnFields.SetAllChanged(true);
    KvnDataSet::DoBeforeCancel();
}

void TKvnClientDataSet::DoAfterCancel() {
    KvnDataSet::DoAfterCancel();
    m_kvnState = ::KvnDataSetState::Browse;
}

void TKvnClientDataSet::DoBeforeDelete() {
    m_reconcileError = false;
    if (BeforeDelete) {
        m_kvnFields.DataToKvnFields();
        KvnDataSet::DoBeforeDelete();
    } else {
        KvnDataTest(kvntmBeforeDelete);
    }
    TKvnProgram* program = TKvnProgram::Current();
    if (KvnDeleteToLog && program)
        program->OnDeleteRecord(*this);
}

void TKvnClientDataSet::DoReconcileError(const EKvnError& error, KvnUpdateKind kind,
                                         KvnReconcileAction& action) {
    m_reconcileError = true;
    if (OnReconcileError) {
        KvnDataSet::DoReconcileError(error, kind, action);
        return;
    }
    action = KvnReconcileAction::Cancel;
    TKvnProgram* program = TKvnProgram::Current();
    if (!program)
        throw EKvnError(error.Message());
    program->ReconcileError(error.Message());
}

void TKvnClientDataSet::FieldValidated(KvnField& field) {
    auto* mirror = static_cast<TKvnField*>(field.Tag());
    if (!mirror)
        return;
    if (mirror->OnValidate)
        mirror->OnValidate(field);
    mirror->Changed = true;
}

// ---------------------------------------------------------------------------------------------
// Data test and calculation

void TKvnClientDataSet::KvnDataTest(TKvnDataSetTestMode mode) {
    if (!OnKvnDataSetDataTest)
        return;
    if (m_kvnFields.Count() == 0 && Active())
        m_kvnFields.CreateFields(*this, [this](KvnField& field) { FieldValidated(field); });
    m_kvnFields.DataToKvnFields();
    QString error;
    TKvnDataSetTestResult result = kvntrOK;
    OnKvnDataSetDataTest(m_kvnFields, mode, error, result);
    if (result == kvntrConfirm) {
        if (!Question(error + QStringLiteral("\n\r") + QStringLiteral("Czy kontynuować pracę ?")))
            throw EKvnAbort();
    } else if (result == kvntrAbort) {
        throw EKvnError(error);
    }
}

void TKvnClientDataSet::KvnProviderCalc(TKvnFields& AFields) {
    CheckProvider();
    const QVariantList request{0, AFields.GetVariantDef(), AFields.AllVariantData(),
                               m_disableFields.join(u'\n'), m_customState.ParamText()};
    AFields.SetCalcVariantData(m_provider->DataRequestCall(request).toList());
}

void TKvnClientDataSet::KvnCalculateDisable(const QString& APole) {
    if (APole.isEmpty()) {
        ++m_calcDisableCount;
        return;
    }
    m_kvnFields.WDisableCount(APole, m_kvnFields.RDisableCount(APole) + 1);
}

void TKvnClientDataSet::KvnCalculateEnable(const QString& APole) {
    if (APole.isEmpty()) {
        m_calcDisableCount = qMax(0, m_calcDisableCount - 1);
        if (m_calcDisableCount == 0)
            InvalidateCalcFields();
        return;
    }
    m_kvnFields.WDisableCount(APole, qMax(0, m_kvnFields.RDisableCount(APole) - 1));
}

void TKvnClientDataSet::DoOnCalcFields() {
    if (!OnCalcFields || !AutoCalcFields() || m_calcDisableCount > 0)
        return;
    if (KvnCalcMode == kvncmStandard) {
        OnCalcFields(*this);
        return;
    }
    const QString key = JoinFieldValues(KvnKeyCalcFields, *this);
    QVariant cached;
    const bool found = m_cache.GetRecordValue(key, cached);
    const bool editing = m_kvnState == ::KvnDataSetState::Edit;
    if (!found || editing)
        m_kvnFields.DataToKvnFields();
    if (found)
        m_kvnFields.SetCalcVariantData(cached.toList());
    const bool compute = editing || !found;
    if (compute) {
        if (!found)
            m_kvnFields.SetAllChanged(true);
        OnCalcFields(*this);
        m_kvnFields.SetAllChanged(false);
    }
    m_kvnFields.DataFromKvnFields();
    // A dataset without key fields keeps no calculated values: nothing to gather for it.
    if (compute && !key.isEmpty())
        m_cache.SetRecordValue(key, m_kvnFields.CalcVariantData());
}

// ---------------------------------------------------------------------------------------------
// SQL

KvnField* TKvnClientDataSet::QuickExecSQL(const QStringList& sql, const QVariantList& params,
                                          const QString& ResultField) {
    Close();
    m_tableName.clear();
    m_sql.clear();
    QString joined;
    for (const QString& line : sql) {
        m_sql << line;
        AddText(joined, QStringLiteral(" "), line.toUpper());
    }
    const bool isQuery = joined.left(6) == QLatin1String("SELECT");
    const qsizetype from = joined.indexOf(QLatin1String("FROM"));
    if (from >= 0)
        m_tableName = joined.mid(from + 4).trimmed().section(u' ', 0, 0).trimmed();
    m_parameters = params.isEmpty() ? QVariant() : QVariant(params);
    Run(isQuery);
    if (!isQuery || ResultField.isEmpty())
        return nullptr;
    return FindField(ResultField);
}

KvnField* TKvnClientDataSet::QuickExecSQLToStrings(const QStringList& sql, const QStringList& values,
                                                   const QString& ResultField) {
    QVariantList params;
    for (const QString& value : values)
        params << value;
    return QuickExecSQL(sql, params, ResultField);
}

void TKvnClientDataSet::Run(bool query) {
    const KvnWaitCursor busy;
    m_whileOpening = true;
    const auto done = qScopeGuard([this] { m_whileOpening = false; });
    if (query) {
        Open();
        return;
    }
    CheckProvider();
    m_querySQL.clear();
    for (const QVariant& line : m_sql)
        m_querySQL << line.toString();
    QVariant ownerData;
    if (BeforeExecute)
        BeforeExecute(*this, ownerData);
    else
        ownerData = QVariantList{QVariant(m_sql), m_parameters};
    QVariant answer = m_provider->Execute(ownerData);
    if (AfterExecute)
        AfterExecute(*this, answer);
}

int TKvnClientDataSet::ApplyChanges(int maxErrors) {
    if (ChangeCount() == 0)
        return 0;
    CheckProvider();
    return m_provider->ApplyUpdates(*this, m_tableName, maxErrors);
}

// ---------------------------------------------------------------------------------------------
// Translation

bool TKvnClientDataSet::TranslatesText() const {
    if (KvnTranslateMode == kvntrAlways)
        return true;
    return KvnTranslateMode == kvntrDOS852 &&
           StoredTextEncoding().compare(QLatin1String("DOS"), Qt::CaseInsensitive) == 0;
}

void TKvnClientDataSet::TranslateText(QChar* text, qsizetype length, bool toOem) const {
    if (!text || length <= 0)
        return;
    const QString translated = TranslatePolish(QString(text, length), toOem, true);
    std::copy(translated.cbegin(), translated.cbegin() + qMin(length, translated.size()), text);
}

// ---------------------------------------------------------------------------------------------
// Sort and filter

void TKvnClientDataSet::KvnSort(const QString& ASortFieldName, const QString& ASortFields,
                                const QString& AOrder) {
    m_sortFieldName = ASortFieldName;
    m_sortFields = ASortFields;
    m_sortOrder = AOrder;
    if (ASortFields.isEmpty())
        return;
    const QString name = ASortFieldName + u'_' + AOrder;
    if (!IndexDefs().Find(name))
        AddIndex(name, ASortFields,
                 AOrder == QLatin1String("ASC") ? KvnIndexOptions()
                                                : KvnIndexOptions(KvnIndexOption::Descending));
    SetIndexName(name);
    m_isSort = true;
}

void TKvnClientDataSet::KvnUnSort() {
    if (!m_isSort)
        return;
    SetIndexName(KvnDefaultOrderIndex());
    m_sortFieldName.clear();
    m_sortFields.clear();
    m_sortOrder.clear();
    m_isSort = false;
}

QString TKvnClientDataSet::KvnFilterKey(const QString& AFilterFields) const {
    // Every field keeps its place, empty or not, so that "a, empty, b" and "a, b, empty" differ.
    QStringList parts;
    for (const QString& name : AFilterFields.split(u';', Qt::SkipEmptyParts)) {
        const KvnField* field = FindField(name.trimmed());
        if (!field)
            continue;
        if (IsDateKind(field->DataType()) && !field->IsNull())
            parts << field->AsDateTime().date().toString(QStringLiteral("yyyy-MM-dd"));
        else
            parts << field->AsString();
    }
    return kFilterBar + parts.join(kFilterBar) + kFilterBar;
}

void TKvnClientDataSet::KvnCreateFilterData(KvnField* AField, const QString& AFilterFields,
                                            QStringList& values) {
    values.clear();
    if (AFilterFields.trimmed().isEmpty() || !Active())
        return;
    const int recNo = RecNo();
    DisableControls();
    const auto restore = qScopeGuard([&] {
        if (recNo > 0 && recNo <= RecordCount())
            SetRecNo(recNo);
        EnableControls();
    });
    QMap<QString, QString> lines;
    for (First(); !Eof(); Next()) {
        const QString key = KvnFilterKey(AFilterFields);
        if (!lines.contains(key))
            lines.insert(key, AField ? AField->DisplayText() : QString());
    }
    for (auto it = lines.cbegin(); it != lines.cend(); ++it)
        values << it.key() + u'=' + it.value();
}

void TKvnClientDataSet::KvnApplyFilter(const QString& AFilterFields, const QStringList& AFilterValues,
                                       const QString& AFilterData, const QString& AFilterFieldName,
                                       const QString& AFilterDesc) {
    KvnCloseFilter();
    m_filterDataFields = AFilterFields;
    m_filterValues = AFilterValues;
    m_filterData = AFilterData;
    m_filterKeys = ChosenKeys(AFilterData);
    m_filterFieldName = AFilterFieldName;
    m_filterDesc = AFilterDesc;
    m_previousFiltered = Filtered();
    m_isFilter = true;
    DisableControls();
    const auto enable = qScopeGuard([this] { EnableControls(); });
    if (Filtered())
        Refilter();
    else
        SetFiltered(true);
}

void TKvnClientDataSet::KvnCloseFilter() {
    if (!m_isFilter)
        return;
    m_filterDataFields.clear();
    m_filterValues.clear();
    m_filterData.clear();
    m_filterKeys.clear();
    m_filterFieldName.clear();
    m_filterDesc.clear();
    m_isFilter = false;
    if (!Active())
        return;
    if (m_previousFiltered)
        Refilter();
    else
        SetFiltered(false);
}

void TKvnClientDataSet::DoFilterRecord(bool& accept) {
    accept = true;
    KvnDataSet::DoFilterRecord(accept);
    if (!accept || !m_isFilter || m_filterDataFields.trimmed().isEmpty())
        return;
    accept = m_filterKeys.contains(KvnFilterKey(m_filterDataFields));
}

// ---------------------------------------------------------------------------------------------
// Fields

void TKvnClientDataSet::SetVisible(const QString& ANames) {
    for (KvnField* field : Fields())
        field->SetVisible(false);
    for (const QString& name : ANames.split(u',', Qt::SkipEmptyParts))
        if (KvnField* field = FindField(name.trimmed()))
            field->SetVisible(true);
}

void TKvnClientDataSet::SetFieldProperties(KvnField* AField, const QString& AName, const QString& AFieldName,
                                           KvnFieldKind AFieldKind, const QString& ADisplayLabel, int ASize) {
    if (!AField)
        return;
    AField->SetName(AName);
    AField->SetFieldName(AFieldName);
    AField->SetFieldKind(AFieldKind);
    AField->SetDisplayLabel(ADisplayLabel);
    if (ASize > 0)
        AField->SetSize(ASize);
}

KvnField* TKvnClientDataSet::SetFields(std::unique_ptr<KvnField> AField, const QString& AName,
                                       const QString& ADisplayLabel, int Size, KvnFieldKind AFieldKind) {
    if (!AField)
        return nullptr;
    SetFieldProperties(AField.get(), AName, AName, AFieldKind,
                       ADisplayLabel.isEmpty() ? AName : ADisplayLabel, Size);
    return AttachField(std::move(AField));
}

// ---------------------------------------------------------------------------------------------
// The record for the SQL builders

int TKvnClientDataSet::FieldIndex(const QString& name) const {
    const KvnField* field = FindField(name);
    return field ? field->Index() : -1;
}

QString TKvnClientDataSet::FieldName(int index) const {
    return index >= 0 && index < FieldCount() ? Field(index)->FieldName() : QString();
}

TKvnFieldKind TKvnClientDataSet::FieldKind(int index) const {
    if (index < 0 || index >= FieldCount())
        return TKvnFieldKind::Other;
    switch (Field(index)->DataType()) {
    case KvnFieldType::String:
        return TKvnFieldKind::String;
    case KvnFieldType::Memo:
        return TKvnFieldKind::Memo;
    case KvnFieldType::SmallInt:
    case KvnFieldType::Integer:
        return TKvnFieldKind::Integer;
    case KvnFieldType::LargeInt:
        return TKvnFieldKind::LargeInt;
    case KvnFieldType::Float:
    case KvnFieldType::Currency:
    case KvnFieldType::Bcd:
        return TKvnFieldKind::Float;
    case KvnFieldType::Date:
        return TKvnFieldKind::Date;
    case KvnFieldType::Time:
        return TKvnFieldKind::Time;
    case KvnFieldType::DateTime:
        return TKvnFieldKind::DateTime;
    case KvnFieldType::Boolean:
        return TKvnFieldKind::Boolean;
    case KvnFieldType::Blob:
        return TKvnFieldKind::Blob;
    default:
        return TKvnFieldKind::Other;
    }
}

bool TKvnClientDataSet::IsDataField(int index) const {
    return index >= 0 && index < FieldCount() && Field(index)->FieldKind() == KvnFieldKind::Data;
}

QVariant TKvnClientDataSet::StatementData(int index) const {
    if (index >= 0 && index < FieldCount() && !TranslatesText()) {
        const KvnField* field = Field(index);
        if (field->DataType() == KvnFieldType::Memo)
            if (std::optional<QByteArray> bytes = StoredUtf8(*field))
                return QVariant::fromValue(FbUtf8Text{std::move(*bytes)});
    }
    return FieldData(index);
}

QVariant TKvnClientDataSet::FieldData(int index) const {
    if (index < 0 || index >= FieldCount() || !Active() || IsEmpty())
        return {};
    const KvnField* field = Field(index);
    if (field->IsNull())
        return {};
    // The SQL builders write values as they are: text goes to the database in its stored form.
    if (KvnIsStringType(field->DataType()) && TranslatesText())
        return TranslatePolish(field->AsString(), true, true);
    return field->Value();
}
