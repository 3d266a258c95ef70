#pragma once

#include "reports/engine/RptPreparedReport.h"
#include "reports/engine/RptTextLayout.h"

#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

class RptAggregate;
class RptComponent;
class RptDataSource;
class RptEvaluator;
class RptExpression;
class RptReport;

// One run of a report: walks the bands of each template page over their data sources and makes
// the prepared pages, handing each over as soon as it is full. The total page count is left to
// the painter, so the data are read once.
class RptEngine {
public:
    RptEngine(RptReport& report, RptEvaluator& evaluator);
    ~RptEngine();
    RptEngine(const RptEngine&) = delete;
    RptEngine& operator=(const RptEngine&) = delete;

    // Raises EKvnAbort when the report was terminated, EKvnError on an error.
    void Run();

private:
    struct Group {
        RptComponent* header = nullptr;
        RptComponent* footer = nullptr;
        RptExpression* condition = nullptr;
        bool collapsed = false;
        bool keeping = false;
    };
    struct Level {
        RptComponent* band = nullptr;
        RptDataSource* source = nullptr;
        RptComponent* header = nullptr;
        RptComponent* footer = nullptr;
        std::vector<Group> groups;
        std::vector<std::unique_ptr<Level>> details;
        Level* master = nullptr;
        QString masterFields;
        QString detailFields;
        QVariantList key;
        bool linked = false;
        bool empty = false;
        std::vector<RptAggregate*> aggregates;
    };
    struct Keep {
        bool active = false;
        int page = 0;
        size_t item = 0;
        double top = 0;
    };

    void RunPage(RptComponent& page);
    void Build(RptComponent& page);
    void AssignAggregates();
    Level* LevelOf(const RptComponent* band) const;
    void RunLevel(Level& level);
    bool Position(Level& level);
    bool AtEnd(const Level& level) const;
    std::vector<QVariant> Conditions(const Level& level);
    void OpenGroups(Level& level, size_t from);
    void CloseGroups(Level& level, size_t to);

    void StartPage(bool first);
    void FinishPage();
    void NewPage();
    void PrintBand(RptComponent* band, bool mayBreak = true);
    void ResetAggregates(const RptComponent* band);
    std::vector<RptDrawItem> RenderBand(RptComponent& band, double& height);
    void RenderObject(RptComponent& object, std::vector<RptDrawItem>& items, double& height);
    void RenderCrossTab(RptComponent& object, std::vector<RptDrawItem>& items, double& height);
    RptDrawItem TextItem(RptComponent& object);
    RptComponent* ChildOf(const RptComponent& band) const;
    void RestoreIndexes();

    RptReport& m_report;
    RptEvaluator& m_evaluator;

    // The template page being run and its bands.
    RptComponent* m_templatePage = nullptr;
    RptComponent* m_title = nullptr;
    RptComponent* m_summary = nullptr;
    RptComponent* m_pageHeader = nullptr;
    RptComponent* m_pageFooter = nullptr;
    RptComponent* m_columnHeader = nullptr;
    std::vector<std::unique_ptr<Level>> m_levels;

    // The page being made.
    RptPreparedPage m_page;
    // Measures the heights of growing and shrinking texts; pages are laid out when painted.
    RptTextLayouts m_layouts;
    bool m_hasPage = false;
    int m_pageNo = 0;
    double m_y = 0;
    double m_contentTop = 0;
    double m_bodyBottom = 0;
    double m_left = 0;
    bool m_inPageBands = false;
    int m_hidden = 0;
    int m_openGroups = 0;
    std::vector<RptComponent*> m_reprint;
    Keep m_keep;
    struct SavedIndex {
        RptDataSource* source;
        QString indexName;
        QString indexFieldNames;
    };
    std::vector<SavedIndex> m_savedIndexes;
};
