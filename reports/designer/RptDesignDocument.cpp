#include "reports/designer/RptDesignDocument.h"

#include "platform/core/KvnError.h"
#include "reports/engine/RptTemplateXml.h"

#include <QUndoCommand>
#include <QUndoStack>

// One step of the designer's history: the template texts before and after it. The first redo,
// made when the step is pushed, finds the tree already changed.
class RptSnapshotCommand : public QUndoCommand {
public:
    RptSnapshotCommand(RptDesignDocument& document, const QString& description, QString before, QString after)
        : QUndoCommand(description), m_document(document), m_before(std::move(before)),
          m_after(std::move(after)) {}

    void undo() override { m_document.Install(m_before); }
    void redo() override {
        if (m_first) {
            m_first = false;
            return;
        }
        m_document.Install(m_after);
    }

private:
    RptDesignDocument& m_document;
    QString m_before;
    QString m_after;
    bool m_first = true;
};

namespace {

QString NamePrefix(const QString& element, const QString& kind) {
    static const QHash<QString, QString> prefixes = {
        {QStringLiteral("text"), QStringLiteral("Memo")},
        {QStringLiteral("line"), QStringLiteral("Line")},
        {QStringLiteral("rect"), QStringLiteral("Shape")},
        {QStringLiteral("picture"), QStringLiteral("Picture")},
        {QStringLiteral("richtext"), QStringLiteral("Rich")},
        {QStringLiteral("crosstab"), QStringLiteral("Cross")},
        {QStringLiteral("barcode"), QStringLiteral("Barcode")},
        {QStringLiteral("page"), QStringLiteral("Page")},
        {QStringLiteral("dialogpage"), QStringLiteral("DialogPage")},
        {QStringLiteral("variable"), QStringLiteral("Zmienna")}};
    static const QHash<QString, QString> bands = {
        {QStringLiteral("title"), QStringLiteral("ReportTitle")},
        {QStringLiteral("summary"), QStringLiteral("ReportSummary")},
        {QStringLiteral("pageheader"), QStringLiteral("PageHeader")},
        {QStringLiteral("pagefooter"), QStringLiteral("PageFooter")},
        {QStringLiteral("columnheader"), QStringLiteral("ColumnHeader")},
        {QStringLiteral("masterdata"), QStringLiteral("MasterData")},
        {QStringLiteral("detaildata"), QStringLiteral("DetailData")},
        {QStringLiteral("subdetaildata"), QStringLiteral("SubdetailData")},
        {QStringLiteral("header"), QStringLiteral("Header")},
        {QStringLiteral("footer"), QStringLiteral("Footer")},
        {QStringLiteral("groupheader"), QStringLiteral("GroupHeader")},
        {QStringLiteral("groupfooter"), QStringLiteral("GroupFooter")},
        {QStringLiteral("child"), QStringLiteral("Child")}};
    if (element == QStringLiteral("band"))
        return bands.value(kind, QStringLiteral("MasterData"));
    if (element == QStringLiteral("control"))
        return kind.isEmpty() ? QStringLiteral("Control") : kind.left(1).toUpper() + kind.mid(1);
    return prefixes.value(element, element);
}

} // namespace

RptDesignDocument::RptDesignDocument(const QString& text, QObject* parent)
    : QObject(parent), m_root(RptTemplateXml::Read(text)), m_undo(new QUndoStack(this)) {
    NameUnnamed();
    m_original = Text();
}

void RptDesignDocument::NameUnnamed() {
    // The designer finds elements by name, so one the format allowed without a name gets one; the
    // report takes the names only with a design that was changed.
    std::vector<RptComponent*> unnamed;
    m_root->Walk([&](RptComponent& component) {
        if (component.Element() != QStringLiteral("variable") &&
            component.Element() != QStringLiteral("script") && component.Name().isEmpty())
            unnamed.push_back(&component);
    });
    for (RptComponent* component : unnamed)
        component->SetName(
            UniqueName(NamePrefix(component->Element(), component->Attr(QStringLiteral("kind")))));
}

RptDesignDocument::~RptDesignDocument() = default;

QString RptDesignDocument::Text() const {
    return RptTemplateXml::Write(*m_root);
}

void RptDesignDocument::Install(const QString& text) {
    m_root = RptTemplateXml::Read(text);
    NameUnnamed();
    emit Changed();
}

void RptDesignDocument::Begin() {
    m_before = Text();
}

void RptDesignDocument::Commit(const QString& description) {
    if (m_before.isNull())
        return;
    QString before;
    before.swap(m_before);
    const QString after = Text();
    if (after != before)
        m_undo->push(new RptSnapshotCommand(*this, description, before, after));
    emit Changed();
}

void RptDesignDocument::Change(const QString& description, const std::function<void()>& work) {
    const QString before = Text();
    try {
        work();
    } catch (const EKvnError&) {
        Install(before);
        throw;
    }
    const QString after = Text();
    if (after != before)
        m_undo->push(new RptSnapshotCommand(*this, description, before, after));
    emit Changed();
}

void RptDesignDocument::Replace(const QString& description, const QString& text) {
    auto root = RptTemplateXml::Read(text);
    const QString before = Text();
    m_root = std::move(root);
    NameUnnamed();
    const QString after = Text();
    if (after != before)
        m_undo->push(new RptSnapshotCommand(*this, description, before, after));
    emit Changed();
}

RptComponent* RptDesignDocument::Find(const QString& name) const {
    if (name.isEmpty())
        return nullptr;
    RptComponent* found = nullptr;
    m_root->Walk([&](RptComponent& component) {
        if (!found && component.Element() != QStringLiteral("variable") &&
            component.Name().compare(name, Qt::CaseInsensitive) == 0)
            found = &component;
    });
    return found;
}

QStringList RptDesignDocument::Pages() const {
    QStringList pages;
    for (const auto& child : m_root->Children())
        if (child->Element() == QStringLiteral("page"))
            pages << child->Name();
    return pages;
}

QString RptDesignDocument::UniqueName(const QString& prefix) const {
    for (int number = 1;; ++number) {
        const QString name = prefix + QString::number(number);
        bool used = false;
        m_root->Walk([&](RptComponent& component) {
            used = used || component.Name().compare(name, Qt::CaseInsensitive) == 0;
        });
        if (!used)
            return name;
    }
}

RptComponent* RptDesignDocument::Add(RptComponent& parent, const QString& element, const QString& kind) {
    auto component = std::make_unique<RptComponent>(element);
    if (!kind.isEmpty())
        component->SetAttr(QStringLiteral("kind"), kind);
    if (element != QStringLiteral("script"))
        component->SetName(UniqueName(NamePrefix(element, kind)));
    if (element == QStringLiteral("line"))
        component->SetHeight(0);
    if (element == QStringLiteral("crosstab")) {
        component->SetWidth(100);
        component->SetHeight(20);
    }
    if (element != QStringLiteral("band"))
        return parent.Add(std::move(component));
    // Bands printed at the top of a page go before the others, the page footer last, where a user
    // expects to see them.
    static const QStringList top = {QStringLiteral("title"), QStringLiteral("pageheader"),
                                    QStringLiteral("columnheader")};
    if (!top.contains(kind))
        return parent.Add(std::move(component));
    int place = 0;
    for (const auto& band : parent.Children()) {
        const int rank = top.indexOf(band->Attr(QStringLiteral("kind")));
        if (rank >= 0 && rank <= top.indexOf(kind))
            ++place;
    }
    return parent.Insert(place, std::move(component));
}

void RptDesignDocument::Remove(RptComponent& component) {
    if (RptComponent* parent = component.Parent())
        parent->Take(component);
}

void RptDesignDocument::MoveInParent(RptComponent& component, int delta) {
    RptComponent* parent = component.Parent();
    if (!parent || delta == 0)
        return;
    const int from = parent->IndexOf(component);
    parent->Insert(from + delta, parent->Take(component));
}

std::unique_ptr<RptComponent> RptDesignDocument::Clone(const RptComponent& component) {
    auto copy = std::make_unique<RptComponent>(component.Element());
    for (auto attribute = component.Attributes().constBegin(); attribute != component.Attributes().constEnd();
         ++attribute)
        copy->SetAttr(attribute.key(), attribute.value());
    copy->SetContent(component.Content());
    for (const auto& child : component.Children())
        copy->Add(Clone(*child));
    return copy;
}

QString RptDesignDocument::Script() const {
    for (const auto& child : m_root->Children())
        if (child->Element() == QStringLiteral("script"))
            return child->Content();
    return {};
}

void RptDesignDocument::SetScript(const QString& script) {
    for (const auto& child : m_root->Children()) {
        if (child->Element() != QStringLiteral("script"))
            continue;
        child->SetContent(script);
        return;
    }
    if (script.isEmpty())
        return;
    auto element = std::make_unique<RptComponent>(QStringLiteral("script"));
    element->SetContent(script);
    // The variables come first in a template, the script right after them.
    int place = 0;
    while (place < int(m_root->Children().size()) &&
           m_root->Children()[size_t(place)]->Element() == QStringLiteral("variable"))
        ++place;
    m_root->Insert(place, std::move(element));
}
