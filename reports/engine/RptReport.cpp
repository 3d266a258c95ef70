#include "reports/engine/RptReport.h"

#include "framework/program/KvnProgram.h"
#include "platform/core/KvnError.h"
#include "reports/engine/RptComponent.h"
#include "reports/engine/RptDataSource.h"
#include "reports/engine/RptEngine.h"
#include "reports/engine/RptEvaluator.h"
#include "reports/engine/RptPagePainter.h"
#include "reports/engine/RptTemplateXml.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

RptReport::RptReport(QObject* parent) : QObject(parent) {
    Clear();
}

RptReport::~RptReport() = default;

int RptReport::ScriptTimeLimitSeconds() {
    const TKvnProgram* program = TKvnProgram::Current();
    if (!program)
        return 30;
    return qMax(
        1, program->IniFile.ReadAsInteger(QStringLiteral("RAPORTY"), QStringLiteral("LimitSkryptu"), 30));
}

int RptReport::ScriptMemoryLimitMB() {
    const TKvnProgram* program = TKvnProgram::Current();
    if (!program)
        return 256;
    return qMax(1, program->IniFile.ReadAsInteger(QStringLiteral("RAPORTY"),
                                                  QStringLiteral("LimitPamieciSkryptu"), 256));
}

void RptReport::Install(std::unique_ptr<RptComponent> root) {
    auto evaluator = std::make_unique<RptEvaluator>(*this, *root, ScriptTimeLimitSeconds() * 1000);
    evaluator->CompileTemplate();
    m_evaluator = std::move(evaluator);
    m_root = std::move(root);
}

void RptReport::LoadFromText(const QString& text) {
    Install(RptTemplateXml::Read(text));
}

QString RptReport::SaveToText() const {
    return RptTemplateXml::Write(*m_root);
}

void RptReport::LoadFromFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EKvnError(QStringLiteral("Nie można otworzyć pliku %1").arg(path));
    LoadFromText(QString::fromUtf8(file.readAll()));
}

void RptReport::SaveToFile(const QString& path) const {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(SaveToText().toUtf8()) < 0 || !file.commit())
        throw EKvnError(QStringLiteral("Nie można zapisać pliku %1").arg(path));
}

void RptReport::Clear() {
    auto root = std::make_unique<RptComponent>(QStringLiteral("report"));
    auto page = std::make_unique<RptComponent>(QStringLiteral("page"));
    page->SetName(QStringLiteral("Page1"));
    root->Add(std::move(page));
    Install(std::move(root));
    m_prepared.Clear();
}

QString RptReport::Name() const {
    return m_root->Attr(QStringLiteral("name"));
}
void RptReport::SetName(const QString& name) {
    m_root->SetAttr(QStringLiteral("name"), name);
}
QString RptReport::Description() const {
    return m_root->Attr(QStringLiteral("description"));
}
void RptReport::SetDescription(const QString& description) {
    m_root->SetAttr(QStringLiteral("description"), description);
}

RptComponent* RptReport::FindObject(const QString& name) const {
    RptComponent* found = nullptr;
    m_root->Walk([&](RptComponent& component) {
        if (!found && component.Element() != QStringLiteral("variable") &&
            component.Name().compare(name, Qt::CaseInsensitive) == 0)
            found = &component;
    });
    return found;
}

std::vector<RptComponent*> RptReport::Pages() const {
    std::vector<RptComponent*> pages;
    for (const auto& child : m_root->Children())
        if (child->Element() == QStringLiteral("page"))
            pages.push_back(child.get());
    return pages;
}

std::vector<RptComponent*> RptReport::Bands() const {
    std::vector<RptComponent*> bands;
    for (RptComponent* page : Pages())
        for (const auto& band : page->Children())
            bands.push_back(band.get());
    return bands;
}

std::vector<RptComponent*> RptReport::GroupHeaders() const {
    std::vector<RptComponent*> headers;
    for (RptComponent* band : Bands())
        if (band->Attr(QStringLiteral("kind")) == QStringLiteral("groupheader"))
            headers.push_back(band);
    return headers;
}

RptComponent* RptReport::FirstMasterData() const {
    for (RptComponent* band : Bands())
        if (band->Attr(QStringLiteral("kind")) == QStringLiteral("masterdata"))
            return band;
    return nullptr;
}

std::vector<RptComponent*> RptReport::Objects(const RptComponent& band) const {
    std::vector<RptComponent*> objects;
    for (const auto& child : band.Children())
        objects.push_back(child.get());
    return objects;
}

bool RptReport::DrillDown(const RptComponent& groupHeader) {
    return groupHeader.AttrFlag(QStringLiteral("drilldown"));
}

bool RptReport::ExpandDrillDown(const RptComponent& groupHeader) {
    return groupHeader.AttrFlag(QStringLiteral("expanddrilldown"));
}

void RptReport::SetExpandDrillDown(RptComponent& groupHeader, bool expand) {
    groupHeader.SetAttrFlag(QStringLiteral("expanddrilldown"), expand);
}

QStringList RptReport::Variables(const QString& category) const {
    QStringList names;
    for (const auto& child : m_root->Children())
        if (child->Element() == QStringLiteral("variable") &&
            (category.isEmpty() || child->Attr(QStringLiteral("category")) == category))
            names << child->Name();
    return names;
}

bool RptReport::HasVariable(const QString& name) const {
    return Variables().contains(name, Qt::CaseInsensitive);
}

void RptReport::SetVariable(const QString& name, const QString& expression) {
    for (const auto& child : m_root->Children()) {
        if (child->Element() != QStringLiteral("variable") ||
            child->Name().compare(name, Qt::CaseInsensitive) != 0)
            continue;
        child->SetAttr(QStringLiteral("value"), QString());
        child->SetAttr(QStringLiteral("expression"), expression);
        return;
    }
    throw EKvnError(QStringLiteral("Raport nie ma zmiennej \"%1\"").arg(name));
}

void RptReport::AddVariable(const QString& name, const QString& category, const QString& expression) {
    if (HasVariable(name)) {
        SetVariable(name, expression);
        return;
    }
    auto copy = RptTemplateXml::Read(SaveToText());
    auto variable = std::make_unique<RptComponent>(QStringLiteral("variable"));
    variable->SetName(name);
    variable->SetAttr(QStringLiteral("category"), category);
    variable->SetAttr(QStringLiteral("expression"), expression);
    copy->Add(std::move(variable));
    Install(std::move(copy));
}

QVariant RptReport::VariableValue(const QString& name) {
    if (!HasVariable(name))
        throw EKvnError(QStringLiteral("Raport nie ma zmiennej \"%1\"").arg(name));
    return m_evaluator->Evaluate(name, nullptr);
}

void RptReport::AddDataSource(RptDataSource* source) {
    RemoveDataSource(source);
    m_sources.push_back(source);
}

void RptReport::RemoveDataSource(RptDataSource* source) {
    std::erase(m_sources, source);
}

RptDataSource* RptReport::DataSource(const QString& userName) const {
    for (RptDataSource* source : m_sources)
        if (source->UserName().compare(userName, Qt::CaseInsensitive) == 0)
            return source;
    return nullptr;
}

void RptReport::AddFunction(const QString& declaration, const QString& category, const QString& description) {
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(?:function|procedure)\\s+([\\p{L}_][\\p{L}\\p{N}_]*)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(declaration);
    if (!match.hasMatch())
        throw EKvnError(QStringLiteral("Niepoprawna deklaracja funkcji raportu: %1").arg(declaration));
    std::erase_if(m_functions, [&](const Function& known) {
        return known.name.compare(match.captured(1), Qt::CaseInsensitive) == 0;
    });
    m_functions.push_back({declaration, match.captured(1), category, description});
}

bool RptReport::HasFunction(const QString& name) const {
    for (const Function& function : m_functions)
        if (function.name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

namespace {

RptReport::DialogRunner& InstalledDialogRunner() {
    static RptReport::DialogRunner runner;
    return runner;
}

} // namespace

void RptReport::SetDialogRunner(DialogRunner runner) {
    InstalledDialogRunner() = std::move(runner);
}

std::vector<RptComponent*> RptReport::DialogPages() const {
    std::vector<RptComponent*> pages;
    for (const auto& child : m_root->Children())
        if (child->Element() == QStringLiteral("dialogpage"))
            pages.push_back(child.get());
    return pages;
}

void RptReport::PrepareReport(bool showDialogs) {
    if (showDialogs && InstalledDialogRunner() && !DialogPages().empty() && !InstalledDialogRunner()(*this))
        throw EKvnAbort();
    m_terminated = false;
    m_prepared.Clear();
    m_prepared.SetReportName(Name());
    RptEngine engine(*this, *m_evaluator);
    engine.Run();
}

void RptReport::Print(KvnPrinter& printer, int copies, int fromPage, int toPage) {
    if (m_prepared.Count() == 0)
        PrepareReport();
    RptPagePainter(m_prepared).Print(printer, copies, fromPage, toPage);
    if (OnAfterPrintReport)
        OnAfterPrintReport(*this);
}

void RptReport::ExportPdf(const QString& path) {
    if (m_prepared.Count() == 0)
        PrepareReport();
    RptPagePainter(m_prepared).ExportPdf(path);
}
