#pragma once

class QTabWidget;
class QWidget;
class TkvnForm;

// The program's open edit windows, floating or docked in the main window's pages.
class TKvnEditWindows {
public:
    explicit TKvnEditWindows(QTabWidget& pages) : m_pages(pages) {}

    // Whether some open edit window is in the middle of an edit.
    static bool AnyEditing();
    // Docks into the pages every floating edit window of that master; one that refuses stays
    // floating and the others still dock.
    static void DockFloating(const TkvnForm* master);

    // The index of the page that is the window or whose first control it is, -1 when none.
    int PageOf(const QWidget* form) const;
    // Brings the first editing window forward: focused when it can take the focus, else its
    // page shown. A window that fails is passed over for the next one.
    void BringEditingForward();
    // Closes the docked windows page by page. A window that will not close stops it with
    // "Najpierw proszę zakończyć lub anulować edycję"; of the errors a closing window raises,
    // only a message for the user or the silent abort stop it.
    void ClosePages();

private:
    QTabWidget& m_pages;
};
