#include "reports/KvnReport.h"

namespace {

QStringList Lines(const QString& text) {
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

} // namespace

TKvnReport::TKvnReport(QObject* owner) : QObject(owner) {}

// An owned list goes with its records through the unique_ptr; a shared one stays its owner's.
TKvnReport::~TKvnReport() = default;

void TKvnReport::CreateCondList() {
    if (FCondStatus != 0)
        return;
    FOwnCondList = std::make_unique<TConditionList>();
    FCondList = FOwnCondList.get();
    FCondStatus = 1;
}

void TKvnReport::SetCondList(TConditionList* list) {
    if (FCondStatus != 0)
        return;
    FCondList = list;
    FCondStatus = 2;
}

void TKvnReport::ClearCondList() {
    if ((FCondStatus == 1 || FCondStatus == 2) && FCondList)
        FCondList->clear();
}

QString TKvnReport::GetSqlType() const {
    return FSqlType.isEmpty() ? FType : FSqlType;
}

void TKvnReport::SelectReport() {
    if (OnSelect)
        OnSelect(this);
}

void TKvnReport::UnSelectReport() {
    if (OnUnSelect)
        OnUnSelect(this);
}

void TKvnReport::BeginReport() {
    if (OnBegin)
        OnBegin(this);
}

void TKvnReport::EndReport() {
    if (OnEnd)
        OnEnd(this);
}

void TKvnReport::StartDividePDF() {
    if (OnStartDividePDF)
        OnStartDividePDF(this);
    else if (MainReport())
        MainReport()->StartDividePDF();
}

void TKvnReport::NextDividePDF() {
    if (OnNextDividePDF)
        OnNextDividePDF(this);
    else if (MainReport())
        MainReport()->NextDividePDF();
}

bool TKvnReport::EOFDividePDF(QString& fileName) {
    fileName.clear();
    if (OnEOFDividePDF)
        return OnEOFDividePDF(this, fileName);
    if (MainReport())
        return MainReport()->EOFDividePDF(fileName);
    return true;
}

void TKvnReport::SetAdditionalData(const QString& text) {
    FAdditionalData = text;
    FModified = true;
}

void TKvnReport::SetInitAdditionalData(const QString& text) {
    FAdditionalData = text;
    FInitAdditionalData = Lines(text);
}

void TKvnReport::RefreshAdditionalData(bool callEvent) {
    FAdditionalData = InitAdditionalData();
    if (callEvent && OnRefreshAdditionalData)
        OnRefreshAdditionalData(this);
}

void TKvnReport::SaveAdditionalData() {
    FInitAdditionalData = Lines(FAdditionalData);
}

void TKvnReport::ToProgramAdditionalData() {
    FProgramAdditionalData = InitAdditionalData();
}

void TKvnReport::FromProgramAdditionalData() {
    FInitAdditionalData = Lines(FProgramAdditionalData);
}
