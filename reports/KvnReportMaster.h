#pragma once

class QTabWidget;

// What the preview window needs of the printout window it belongs to: the after-print step of the
// current report and the page control the preview docks into. The printout window implements it;
// whether it holds the right to export is its user state EXPORTRAPORT.
class IKvnReportMaster {
public:
    virtual ~IKvnReportMaster() = default;
    virtual void AfterPrint() = 0;
    virtual QTabWidget* MainPageControl() const = 0;
};
