#include "reports/engine/RptEngine.h"

#include "reports/engine/RptBarcode.h"

#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSet.h"
#include "platform/data/KvnField.h"
#include "reports/engine/RptAggregate.h"
#include "reports/engine/RptComponent.h"
#include "reports/engine/RptDataSource.h"
#include "reports/engine/RptEvaluator.h"
#include "reports/engine/RptPagePainter.h"
#include "reports/engine/RptReport.h"
#include "reports/engine/RptTextLayout.h"

#include <QMap>
#include <algorithm>
#include <map>

namespace {

QString Kind(const RptComponent* band) {
    return band ? band->Attr(QStringLiteral("kind")) : QString();
}

bool IsData(const QString& kind) {
    return kind == QStringLiteral("masterdata") || kind == QStringLiteral("detaildata") ||
           kind == QStringLiteral("subdetaildata");
}

QColor ColorOf(const QString& text) {
    return text.isEmpty() ? QColor() : QColor(text);
}

int AlignmentOf(const RptComponent& object) {
    int flags = 0;
    const QString h = object.Attr(QStringLiteral("halign"));
    if (h == QStringLiteral("center"))
        flags |= Qt::AlignHCenter;
    else if (h == QStringLiteral("right"))
        flags |= Qt::AlignRight;
    else if (h == QStringLiteral("justify"))
        flags |= Qt::AlignJustify;
    else
        flags |= Qt::AlignLeft;
    const QString v = object.Attr(QStringLiteral("valign"));
    if (v == QStringLiteral("center"))
        flags |= Qt::AlignVCenter;
    else if (v == QStringLiteral("bottom"))
        flags |= Qt::AlignBottom;
    else
        flags |= Qt::AlignTop;
    return flags;
}

void ApplyFont(const RptComponent& object, RptDrawItem& item) {
    item.fontFamily = object.Attr(QStringLiteral("font"));
    item.fontSize = object.AttrNumber(QStringLiteral("size"));
    item.bold = object.AttrFlag(QStringLiteral("bold"));
    item.italic = object.AttrFlag(QStringLiteral("italic"));
    item.underline = object.AttrFlag(QStringLiteral("underline"));
    item.color = ColorOf(object.Attr(QStringLiteral("color")));
}

QSizeF PaperSize(const RptComponent& page) {
    const QString paper = page.Attr(QStringLiteral("paper"));
    QSizeF size(210, 297);
    if (paper == QStringLiteral("A3"))
        size = {297, 420};
    else if (paper == QStringLiteral("A5"))
        size = {148, 210};
    else if (paper == QStringLiteral("Letter"))
        size = {215.9, 279.4};
    else if (paper == QStringLiteral("Legal"))
        size = {215.9, 355.6};
    else if (paper == QStringLiteral("custom"))
        size = {page.AttrNumber(QStringLiteral("width")), page.AttrNumber(QStringLiteral("height"))};
    if (page.Attr(QStringLiteral("orientation")) == QStringLiteral("landscape"))
        size.transpose();
    return size;
}

// Takes the run's changes of the template back (scripts may change objects while it runs).
class StateGuard {
public:
    explicit StateGuard(RptComponent& root) : m_root(root) {
        m_states.emplace_back(&root, root.SaveState());
        root.Walk(
            [this](RptComponent& component) { m_states.emplace_back(&component, component.SaveState()); });
    }
    ~StateGuard() {
        for (auto& [component, state] : m_states)
            component->RestoreState(state);
    }
    StateGuard(const StateGuard&) = delete;
    StateGuard& operator=(const StateGuard&) = delete;

private:
    RptComponent& m_root;
    std::vector<std::pair<RptComponent*, RptComponent::State>> m_states;
};

} // namespace

RptEngine::RptEngine(RptReport& report, RptEvaluator& evaluator) : m_report(report), m_evaluator(evaluator) {}

RptEngine::~RptEngine() = default;

void RptEngine::Run() {
    StateGuard states(m_report.Root());
    m_evaluator.Page = 0;
    m_evaluator.TotalPages = 0;
    m_evaluator.Line = 0;
    for (const auto& aggregate : m_evaluator.Aggregates())
        aggregate->Reset();
    for (RptDataSource* source : m_report.DataSources())
        source->SetDataSet(source->DataSet());
    if (m_report.OnProgressStart)
        m_report.OnProgressStart(m_report);
    struct StopEvent {
        RptReport& report;
        ~StopEvent() {
            if (report.OnProgressStop)
                report.OnProgressStop(report);
        }
    } stop{m_report};
    try {
        m_evaluator.RunEvent(m_report.Root(), QStringLiteral("onstart"));
        for (RptComponent* page : m_report.Pages())
            RunPage(*page);
        m_evaluator.RunEvent(m_report.Root(), QStringLiteral("onstop"));
    } catch (...) {
        RestoreIndexes();
        throw;
    }
    RestoreIndexes();
    m_evaluator.TotalPages = m_report.PreparedPages().Count();
}

void RptEngine::RunPage(RptComponent& page) {
    Build(page);
    AssignAggregates();
    m_keep = Keep();
    m_hidden = 0;
    m_openGroups = 0;
    StartPage(true);
    for (const auto& level : m_levels)
        RunLevel(*level);
    PrintBand(m_summary);
    FinishPage();
}

void RptEngine::Build(RptComponent& page) {
    m_templatePage = &page;
    m_title = m_summary = m_pageHeader = m_pageFooter = m_columnHeader = nullptr;
    m_levels.clear();
    m_reprint.clear();
    std::vector<Group> pendingGroups;
    RptComponent* pendingHeader = nullptr;
    Level* last = nullptr;
    QStringList children;
    for (const auto& band : page.Children())
        if (!band->Attr(QStringLiteral("child")).isEmpty())
            children << band->Attr(QStringLiteral("child")).toUpper();
    for (const auto& owned : page.Children()) {
        RptComponent* band = owned.get();
        const QString kind = Kind(band);
        if (children.contains(band->Name().toUpper()) || kind == QStringLiteral("child"))
            continue;
        if (kind == QStringLiteral("title"))
            m_title = m_title ? m_title : band;
        else if (kind == QStringLiteral("summary"))
            m_summary = m_summary ? m_summary : band;
        else if (kind == QStringLiteral("pageheader"))
            m_pageHeader = m_pageHeader ? m_pageHeader : band;
        else if (kind == QStringLiteral("pagefooter"))
            m_pageFooter = m_pageFooter ? m_pageFooter : band;
        else if (kind == QStringLiteral("columnheader"))
            m_columnHeader = m_columnHeader ? m_columnHeader : band;
        else if (kind == QStringLiteral("header"))
            pendingHeader = band;
        else if (kind == QStringLiteral("groupheader")) {
            Group group;
            group.header = band;
            group.condition = m_evaluator.Compile(band->Attr(QStringLiteral("condition")), band);
            pendingGroups.push_back(group);
        } else if (IsData(kind)) {
            auto level = std::make_unique<Level>();
            level->band = band;
            level->header = pendingHeader;
            level->groups = std::move(pendingGroups);
            pendingGroups.clear();
            pendingHeader = nullptr;
            const QString sourceName = band->Attr(QStringLiteral("source"));
            level->source = m_report.DataSource(sourceName);
            if (!level->source)
                throw EKvnError(
                    QStringLiteral("Nieznane źródło danych \"%1\" pasma %2").arg(sourceName, band->Name()));
            level->masterFields = band->Attr(QStringLiteral("masterfields"));
            level->detailFields = band->Attr(QStringLiteral("detailfields"));
            Level* parent = nullptr;
            if (kind != QStringLiteral("masterdata")) {
                parent = last;
                const QString wanted = kind == QStringLiteral("detaildata") ? QStringLiteral("masterdata")
                                                                            : QStringLiteral("detaildata");
                while (parent && Kind(parent->band) != wanted)
                    parent = parent->master;
                if (!parent)
                    throw EKvnError(QStringLiteral("Pasmo %1 nie ma pasma nadrzędnego").arg(band->Name()));
            }
            level->master = parent;
            level->linked = parent && !level->detailFields.isEmpty();
            last = level.get();
            if (parent)
                parent->details.push_back(std::move(level));
            else
                m_levels.push_back(std::move(level));
        } else if (kind == QStringLiteral("groupfooter")) {
            Level* owner = last;
            bool placed = false;
            while (owner && !placed) {
                for (auto group = owner->groups.rbegin(); group != owner->groups.rend(); ++group) {
                    if (!group->footer) {
                        group->footer = band;
                        placed = true;
                        break;
                    }
                }
                owner = placed ? owner : owner->master;
            }
        } else if (kind == QStringLiteral("footer")) {
            Level* owner = last;
            while (owner && owner->footer)
                owner = owner->master;
            if (owner)
                owner->footer = band;
        }
    }
}

RptEngine::Level* RptEngine::LevelOf(const RptComponent* band) const {
    std::function<Level*(const std::vector<std::unique_ptr<Level>>&)> find =
        [&](const std::vector<std::unique_ptr<Level>>& levels) -> Level* {
        for (const auto& level : levels) {
            if (level->band == band || level->footer == band || level->header == band)
                return level.get();
            for (const Group& group : level->groups)
                if (group.header == band || group.footer == band)
                    return level.get();
            if (Level* inner = find(level->details))
                return inner;
        }
        return nullptr;
    };
    return find(m_levels);
}

void RptEngine::AssignAggregates() {
    std::function<Level*(const std::vector<std::unique_ptr<Level>>&, const QString&)> byName =
        [&](const std::vector<std::unique_ptr<Level>>& levels, const QString& name) -> Level* {
        for (const auto& level : levels) {
            if (level->band->Name().compare(name, Qt::CaseInsensitive) == 0)
                return level.get();
            if (Level* inner = byName(level->details, name))
                return inner;
        }
        return nullptr;
    };
    for (const auto& aggregate : m_evaluator.Aggregates()) {
        Level* level = nullptr;
        if (!aggregate->DataBandName().isEmpty())
            level = byName(m_levels, aggregate->DataBandName());
        else if (aggregate->Owner() && aggregate->Owner()->Parent() == m_templatePage)
            level = LevelOf(aggregate->Owner());
        if (!level && aggregate->DataBandName().isEmpty() && aggregate->Owner() &&
            aggregate->Owner()->Parent() == m_templatePage && !m_levels.empty())
            level = m_levels.front().get();
        if (level)
            level->aggregates.push_back(aggregate.get());
    }
}

bool RptEngine::Position(Level& level) {
    RptDataSource& source = *level.source;
    if (!source.Active())
        return false;
    if (!level.linked) {
        source.First();
        return !source.Eof();
    }
    KvnDataSet& dataSet = *source.DataSet();
    const QString detailFields = QString(level.detailFields).replace(u',', u';');
    // An index that begins with the link's fields keeps them together already, and its further
    // fields order each master row's details: it stays.
    const QString index = dataSet.IndexFieldNames();
    const bool linkFirst = index.compare(detailFields, Qt::CaseInsensitive) == 0 ||
                           index.startsWith(detailFields + u';', Qt::CaseInsensitive);
    if (!linkFirst) {
        m_savedIndexes.push_back({&source, dataSet.IndexName(), dataSet.IndexFieldNames()});
        dataSet.SetIndexFieldNames(detailFields);
    }
    level.key.clear();
    const QStringList masterFields = QString(level.masterFields).replace(u',', u';').split(u';');
    for (const QString& field : masterFields)
        level.key << level.master->source->Value(field.trimmed());
    const QVariant keyValues = level.key.size() == 1 ? level.key.front() : QVariant(level.key);
    return dataSet.Locate(detailFields, keyValues);
}

bool RptEngine::AtEnd(const Level& level) const {
    if (level.source->Eof())
        return true;
    if (!level.linked)
        return false;
    const QStringList fields = QString(level.detailFields).replace(u',', u';').split(u';');
    for (int i = 0; i < fields.size(); ++i)
        if (level.source->Value(fields[i].trimmed()) != level.key.value(i))
            return true;
    return false;
}

std::vector<QVariant> RptEngine::Conditions(const Level& level) {
    std::vector<QVariant> values;
    values.reserve(level.groups.size());
    for (const Group& group : level.groups)
        values.push_back(m_evaluator.Evaluate(*group.condition));
    return values;
}

void RptEngine::RunLevel(Level& level) {
    if (!Position(level))
        return;
    if (AtEnd(level))
        return;
    PrintBand(level.header);
    if (level.header && level.header->AttrFlag(QStringLiteral("reprint")))
        m_reprint.push_back(level.header);
    RptDataSource& source = *level.source;
    int line = 0;
    std::vector<QVariant> values = Conditions(level);
    OpenGroups(level, 0);
    while (true) {
        m_evaluator.Line = ++line;
        m_evaluator.RunEvent(*level.band, QStringLiteral("onafterdata"));
        for (RptAggregate* aggregate : level.aggregates)
            aggregate->Add(aggregate->Argument() ? m_evaluator.Evaluate(*aggregate->Argument())
                                                 : QVariant(1));
        // The template format's promise: a data band marked so begins every row after the first on
        // a new page.
        if (line > 1 && level.band->AttrFlag(QStringLiteral("startnewpage")) && m_hidden == 0 &&
            m_y > m_contentTop + 0.01)
            NewPage();
        PrintBand(level.band);
        for (const auto& detail : level.details) {
            RunLevel(*detail);
            m_evaluator.Line = line;
        }
        source.Next();
        if (AtEnd(level))
            break;
        if (level.groups.empty())
            continue;
        std::vector<QVariant> next = Conditions(level);
        size_t changed = 0;
        while (changed < next.size() && next[changed] == values[changed])
            ++changed;
        if (changed == next.size())
            continue;
        // The footers show the last row of their group.
        source.DataSet()->Prior();
        CloseGroups(level, changed);
        source.Next();
        values = std::move(next);
        OpenGroups(level, changed);
    }
    CloseGroups(level, 0);
    PrintBand(level.footer);
    if (level.header && level.header->AttrFlag(QStringLiteral("reprint")))
        std::erase(m_reprint, level.header);
}

void RptEngine::OpenGroups(Level& level, size_t from) {
    for (size_t i = from; i < level.groups.size(); ++i) {
        Group& group = level.groups[i];
        RptComponent& header = *group.header;
        if (header.AttrFlag(QStringLiteral("startnewpage")) && m_hidden == 0 && m_y > m_contentTop + 0.01)
            NewPage();
        if (header.AttrFlag(QStringLiteral("keeptogether")) && !m_keep.active && m_hidden == 0) {
            m_keep = {true, m_pageNo, m_page.items.size(), m_y};
            group.keeping = true;
        }
        PrintBand(&header);
        ++m_openGroups;
        if (header.AttrFlag(QStringLiteral("reprint")))
            m_reprint.push_back(&header);
        group.collapsed = header.AttrFlag(QStringLiteral("drilldown")) &&
                          !header.AttrFlag(QStringLiteral("expanddrilldown"));
        if (group.collapsed)
            ++m_hidden;
    }
}

void RptEngine::CloseGroups(Level& level, size_t to) {
    for (size_t i = level.groups.size(); i-- > to;) {
        Group& group = level.groups[i];
        if (group.collapsed)
            --m_hidden;
        group.collapsed = false;
        if (group.header->AttrFlag(QStringLiteral("reprint")))
            std::erase(m_reprint, group.header);
        --m_openGroups;
        PrintBand(group.footer);
        if (group.keeping) {
            m_keep.active = false;
            group.keeping = false;
        }
    }
}

void RptEngine::StartPage(bool first) {
    ++m_pageNo;
    m_evaluator.Page = m_pageNo;
    m_page = RptPreparedPage();
    m_page.size = PaperSize(*m_templatePage);
    m_page.landscape = m_templatePage->Attr(QStringLiteral("orientation")) == QStringLiteral("landscape");
    m_hasPage = true;
    m_left = m_templatePage->AttrNumber(QStringLiteral("leftmargin"));
    m_y = m_templatePage->AttrNumber(QStringLiteral("topmargin"));
    m_bodyBottom = m_page.size.height() - m_templatePage->AttrNumber(QStringLiteral("bottommargin")) -
                   (m_pageFooter && m_pageFooter->Visible() ? m_pageFooter->Height() : 0);
    m_inPageBands = true;
    if (first)
        PrintBand(m_title, false);
    PrintBand(m_pageHeader, false);
    PrintBand(m_columnHeader, false);
    const int hidden = m_hidden;
    m_hidden = 0;
    for (RptComponent* band : std::vector<RptComponent*>(m_reprint))
        PrintBand(band, false);
    m_hidden = hidden;
    m_inPageBands = false;
    m_contentTop = m_y;
}

void RptEngine::FinishPage() {
    if (!m_hasPage)
        return;
    if (m_pageFooter) {
        m_inPageBands = true;
        m_y = m_bodyBottom;
        const int hidden = m_hidden;
        m_hidden = 0;
        PrintBand(m_pageFooter, false);
        m_hidden = hidden;
        m_inPageBands = false;
    }
    m_hasPage = false;
    // A thousand pages are kept: without the room their item lists grew into.
    m_page.items.shrink_to_fit();
    m_report.PreparedPages().AddPage(std::move(m_page));
    if (m_report.OnProgress)
        m_report.OnProgress(m_report, m_pageNo);
}

void RptEngine::NewPage() {
    std::vector<RptDrawItem> moved;
    double movedHeight = 0;
    const bool keep = m_keep.active && m_keep.page == m_pageNo && m_keep.top > m_contentTop + 0.01;
    if (keep) {
        moved.assign(std::make_move_iterator(m_page.items.begin() + qsizetype(m_keep.item)),
                     std::make_move_iterator(m_page.items.end()));
        m_page.items.resize(m_keep.item);
        movedHeight = m_y - m_keep.top;
    }
    FinishPage();
    // The person's cancel is looked at once a page: the run ends silently.
    if (m_report.Terminated())
        throw EKvnAbort();
    StartPage(false);
    if (!keep)
        return;
    const double shift = m_y - m_keep.top;
    m_keep = {true, m_pageNo, m_page.items.size(), m_y};
    for (RptDrawItem& item : moved) {
        item.rect.translate(0, shift);
        m_page.items.push_back(std::move(item));
    }
    m_y += movedHeight;
}

RptComponent* RptEngine::ChildOf(const RptComponent& band) const {
    const QString name = band.Attr(QStringLiteral("child"));
    return name.isEmpty() ? nullptr : m_report.FindObject(name);
}

void RptEngine::ResetAggregates(const RptComponent* band) {
    const QString kind = Kind(band);
    if (kind != QStringLiteral("groupfooter") && kind != QStringLiteral("footer") &&
        kind != QStringLiteral("pagefooter"))
        return;
    for (const auto& aggregate : m_evaluator.Aggregates())
        if (aggregate->Owner() == band)
            aggregate->Reset();
}

void RptEngine::PrintBand(RptComponent* band, bool mayBreak) {
    if (!band)
        return;
    if (m_hidden > 0 && !m_inPageBands) {
        ResetAggregates(band);
        return;
    }
    m_evaluator.RunEvent(*band, QStringLiteral("onbeforeprint"));
    if (!band->Visible()) {
        ResetAggregates(band);
        return;
    }
    double height = 0;
    std::vector<RptDrawItem> items = RenderBand(*band, height);
    RptComponent* child = ChildOf(*band);
    const double needed = height + (child && child->Visible() ? child->Height() : 0);
    if (mayBreak && !m_inPageBands && m_y + needed > m_bodyBottom + 0.001 && m_y > m_contentTop + 0.01) {
        NewPage();
        // Values that depend on the page (Page, page sums) are taken on the page the band lands on.
        items = RenderBand(*band, height);
    }
    const QString outline = band->Attr(QStringLiteral("outline"));
    if (!outline.isEmpty())
        m_report.PreparedPages().AddOutline(
            {RptEvaluator::Display(m_evaluator.Evaluate(outline, band), QString()), m_pageNo - 1, m_y,
             m_openGroups});
    for (RptDrawItem& item : items) {
        item.rect.translate(m_left, m_y);
        m_page.items.push_back(std::move(item));
    }
    m_y += height;
    ResetAggregates(band);
    if (child)
        PrintBand(child, mayBreak);
}

std::vector<RptDrawItem> RptEngine::RenderBand(RptComponent& band, double& height) {
    std::vector<RptDrawItem> items;
    height = band.Height();
    for (const auto& object : band.Children()) {
        m_evaluator.RunEvent(*object, QStringLiteral("onbeforeprint"));
        if (object->Visible())
            RenderObject(*object, items, height);
    }
    return items;
}

RptDrawItem RptEngine::TextItem(RptComponent& object) {
    RptDrawItem item;
    item.rect = QRectF(object.Left(), object.Top(), object.Width(), object.Height());
    item.objectName = object.Name();
    const QString tag = object.Attr(QStringLiteral("tag"));
    if (!tag.isEmpty())
        item.tag = RptEvaluator::Display(m_evaluator.Evaluate(tag, object.Parent()), QString());
    return item;
}

void RptEngine::RenderObject(RptComponent& object, std::vector<RptDrawItem>& items, double& height) {
    const QString& element = object.Element();
    RptDrawItem item = TextItem(object);
    if (element == QStringLiteral("text") || element == QStringLiteral("richtext")) {
        const bool html = element == QStringLiteral("richtext") || object.AttrFlag(QStringLiteral("html"));
        item.kind = html ? RptDrawItem::Kind::Html : RptDrawItem::Kind::Text;
        const QString sourceName = object.Attr(QStringLiteral("source"));
        if (element == QStringLiteral("text") && !sourceName.isEmpty() &&
            !object.Attr(QStringLiteral("field")).isEmpty()) {
            RptDataSource* source = m_report.DataSource(sourceName);
            if (!source)
                throw EKvnError(QStringLiteral("Nieznane źródło danych \"%1\" obiektu %2")
                                    .arg(sourceName, object.Name()));
            const QString field = object.Attr(QStringLiteral("field"));
            const QString picture = object.Attr(QStringLiteral("format"));
            item.text = picture.isEmpty() ? source->DisplayText(field)
                                          : RptEvaluator::Display(source->Value(field), picture);
            if (html)
                item.text = item.text.toHtmlEscaped();
        } else {
            item.text = m_evaluator.ExpandText(object);
        }
        if (element == QStringLiteral("text")) {
            ApplyFont(object, item);
            item.alignment = AlignmentOf(object);
            item.wrap = object.AttrFlag(QStringLiteral("wrap"));
            item.fill = ColorOf(object.Attr(QStringLiteral("fill")));
            item.frame = object.Attr(QStringLiteral("frame"));
            item.frameWidth = object.AttrNumber(QStringLiteral("framewidth"));
            item.frameColor = ColorOf(object.Attr(QStringLiteral("framecolor")));
        }
        const bool grow = object.AttrFlag(QStringLiteral("grow"));
        const bool shrink = element == QStringLiteral("text") && object.AttrFlag(QStringLiteral("shrink"));
        if (grow || shrink) {
            const double needed = item.kind == RptDrawItem::Kind::Text ? m_layouts.Height(item)
                                                                       : RptPagePainter::TextHeight(item);
            if ((grow && needed > item.rect.height()) || (shrink && needed < item.rect.height()))
                item.rect.setHeight(needed);
            // Only a grown object makes its band taller; others may reach over its edge.
            height = std::max(height, item.rect.bottom());
        }
    } else if (element == QStringLiteral("line")) {
        item.kind = RptDrawItem::Kind::Line;
        item.lineWidth = object.AttrNumber(QStringLiteral("linewidth"));
        item.color = ColorOf(object.Attr(QStringLiteral("color")));
    } else if (element == QStringLiteral("rect")) {
        item.kind = RptDrawItem::Kind::Rect;
        item.lineWidth = object.AttrNumber(QStringLiteral("linewidth"));
        item.color = ColorOf(object.Attr(QStringLiteral("color")));
        item.fill = ColorOf(object.Attr(QStringLiteral("fill")));
    } else if (element == QStringLiteral("picture")) {
        item.kind = RptDrawItem::Kind::Picture;
        item.stretch = object.AttrFlag(QStringLiteral("stretch"));
        const QString sourceName = object.Attr(QStringLiteral("source"));
        if (!sourceName.isEmpty()) {
            RptDataSource* source = m_report.DataSource(sourceName);
            KvnField* field = source ? source->Field(object.Attr(QStringLiteral("field"))) : nullptr;
            if (field)
                item.image = field->AsBytes();
        } else {
            item.image = QByteArray::fromBase64(object.Content().toLatin1());
        }
    } else if (element == QStringLiteral("barcode")) {
        // The value comes from a field or from the content's expressions; an empty value prints
        // no symbol at all.
        const QString sourceName = object.Attr(QStringLiteral("source"));
        QString data;
        if (!sourceName.isEmpty() && !object.Attr(QStringLiteral("field")).isEmpty()) {
            RptDataSource* source = m_report.DataSource(sourceName);
            if (!source)
                throw EKvnError(QStringLiteral("Nieznane źródło danych \"%1\" obiektu %2")
                                    .arg(sourceName, object.Name()));
            data = source->DisplayText(object.Attr(QStringLiteral("field")));
        } else {
            data = m_evaluator.ExpandText(object);
        }
        data = data.trimmed();
        if (data.isEmpty())
            return;
        const QString symbology = object.Attr(QStringLiteral("symbology"));
        item.kind = RptDrawItem::Kind::Picture;
        item.image = RptBarcode::Png(symbology, data);
        // A two-dimensional symbol keeps its squares; a linear one fills its box.
        item.stretch = symbology != QStringLiteral("datamatrix");
        item.text = data;
    } else if (element == QStringLiteral("crosstab")) {
        RenderCrossTab(object, items, height);
        return;
    }
    items.push_back(std::move(item));
}

void RptEngine::RenderCrossTab(RptComponent& object, std::vector<RptDrawItem>& items, double& height) {
    RptDataSource* source = m_report.DataSource(object.Attr(QStringLiteral("source")));
    if (!source || !source->Active())
        return;
    const QString rowField = object.Attr(QStringLiteral("rowfield"));
    const QString columnField = object.Attr(QStringLiteral("columnfield"));
    const QString cellField = object.Attr(QStringLiteral("cellfield"));
    const QString picture = object.Attr(QStringLiteral("format"));
    QMap<QString, QMap<QString, double>> cells;
    QMap<QString, double> columnTotals;
    KvnDataSet& dataSet = *source->DataSet();
    const KvnBookmark bookmark = dataSet.GetBookmark();
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next()) {
        const QString row = source->DisplayText(rowField);
        const QString column = source->DisplayText(columnField);
        const double value = source->Value(cellField).toDouble();
        cells[row][column] += value;
        columnTotals[column] += value;
    }
    if (dataSet.BookmarkValid(bookmark))
        dataSet.GotoBookmark(bookmark);
    const double cellWidth = object.AttrNumber(QStringLiteral("cellwidth"));
    const double cellHeight = object.AttrNumber(QStringLiteral("cellheight"));
    const auto cell = [&](int row, int column, const QString& text, bool bold) {
        RptDrawItem item;
        item.kind = RptDrawItem::Kind::Text;
        ApplyFont(object, item);
        item.bold = item.bold || bold;
        item.rect = QRectF(object.Left() + column * cellWidth, object.Top() + row * cellHeight, cellWidth,
                           cellHeight);
        item.text = text;
        item.alignment = (column == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
        item.frame = QStringLiteral("ltrb");
        item.objectName = object.Name();
        items.push_back(std::move(item));
    };
    const QStringList columns = columnTotals.keys();
    const auto number = [&picture](double value) { return RptEvaluator::Display(value, picture); };
    cell(0, 0, QString(), true);
    for (int c = 0; c < columns.size(); ++c)
        cell(0, c + 1, columns[c], true);
    cell(0, int(columns.size()) + 1, QStringLiteral("Razem"), true);
    int row = 1;
    double grand = 0;
    for (auto it = cells.constBegin(); it != cells.constEnd(); ++it, ++row) {
        cell(row, 0, it.key(), true);
        double total = 0;
        for (int c = 0; c < columns.size(); ++c) {
            const auto found = it.value().constFind(columns[c]);
            if (found != it.value().constEnd()) {
                cell(row, c + 1, number(found.value()), false);
                total += found.value();
            } else {
                cell(row, c + 1, QString(), false);
            }
        }
        cell(row, int(columns.size()) + 1, number(total), true);
        grand += total;
    }
    cell(row, 0, QStringLiteral("Razem"), true);
    for (int c = 0; c < columns.size(); ++c)
        cell(row, c + 1, number(columnTotals[columns[c]]), true);
    cell(row, int(columns.size()) + 1, number(grand), true);
    height = std::max(height, object.Top() + (row + 1) * cellHeight);
}

void RptEngine::RestoreIndexes() {
    for (auto saved = m_savedIndexes.rbegin(); saved != m_savedIndexes.rend(); ++saved) {
        KvnDataSet* dataSet = saved->source->DataSet();
        if (!dataSet)
            continue;
        if (!saved->indexFieldNames.isEmpty())
            dataSet->SetIndexFieldNames(saved->indexFieldNames);
        else
            dataSet->SetIndexName(saved->indexName);
    }
    m_savedIndexes.clear();
}
