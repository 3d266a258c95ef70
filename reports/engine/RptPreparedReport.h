#pragma once

#include "reports/engine/RptDrawItem.h"
#include "reports/engine/RptTextLayout.h"

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <functional>
#include <vector>

// A page of a prepared report: its paper in millimetres and what is drawn on it.
struct RptPreparedPage {
    QSizeF size{210, 297};
    bool landscape = false;
    std::vector<RptDrawItem> items;
};

// An entry of the outline (bookmarks) of a prepared report.
struct RptOutlineEntry {
    QString text;
    int page = 0;
    double top = 0;
    int level = 0;
};

// The pages a report run made, handed over one by one as they are made (OnPageAdded), with their
// outline; saved to and loaded from a versioned file of our own.
class RptPreparedReport {
public:
    void Clear();
    int Count() const { return int(m_pages.size()); }
    const RptPreparedPage& Page(int index) const { return m_pages.at(size_t(index)); }
    // The topmost item of a template object at a point of a page (millimetres), for the preview's
    // click event; nullptr when there is none.
    const RptDrawItem* ItemAt(int index, const QPointF& point) const;
    void AddPage(RptPreparedPage page);
    const std::vector<RptOutlineEntry>& Outline() const { return m_outline; }
    void AddOutline(const RptOutlineEntry& entry) { m_outline.push_back(entry); }
    const QString& ReportName() const { return m_reportName; }
    void SetReportName(const QString& name) { m_reportName = name; }

    // Raises EKvnError when the file cannot be written.
    void SaveToFile(const QString& path) const;
    // Raises EKvnError "Plik nie zawiera zapisanego wydruku" for any other file; the pages held
    // stay as they were then.
    void LoadFromFile(const QString& path);
    QByteArray Save() const;
    void Load(const QByteArray& data);

    // Told the index of every page as it is added.
    std::function<void(int index)> OnPageAdded;

    // The layouts the painters of these pages share: a page is laid out when first painted.
    RptTextLayouts& Layouts() const { return m_layouts; }

private:
    mutable RptTextLayouts m_layouts;
    std::vector<RptPreparedPage> m_pages;
    std::vector<RptOutlineEntry> m_outline;
    QString m_reportName;
};
