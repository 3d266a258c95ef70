#pragma once

#include <QtPlugin>

class QTabWidget;
class TKvnDockPanel;
class TkvnForm;

// The window that lends its dock sites to the windows its own form opens. The templates find it
// as the parent of their master form, so they need not know the main-window class above them.
class IKvnDockHost {
public:
    // The host's own form: only windows opened by it dock in the host.
    virtual TkvnForm* MainForm() const = 0;
    // The strip for look-up windows.
    virtual TKvnDockPanel* SeekDockSite() const = 0;
    // The pages for edit and list windows.
    virtual QTabWidget* PageDockSite() const = 0;

protected:
    ~IKvnDockHost() = default;
};

Q_DECLARE_INTERFACE(IKvnDockHost, "kvn.IKvnDockHost")
