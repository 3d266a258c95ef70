#pragma once

#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

class QWidget;

// A web page shown inside a window. The programs use the Qt WebEngine view (KvnWebEngineView of
// the web engine part, opened at the first page shown);
// tests install a double through SetFactory, so no test needs a real browser engine.
class KvnWebView {
public:
    using Factory = std::function<std::unique_ptr<KvnWebView>(QWidget* parent)>;

    virtual ~KvnWebView() = default;

    // The control to lay out in the window.
    virtual QWidget* Widget() = 0;
    // Pages shown from then on run no scripts and load nothing from the network: for documents
    // received from outside.
    virtual void SetRestricted(bool restricted) = 0;
    virtual void Navigate(const QUrl& url) = 0;
    // Each character as a key press and release, to the element that has the focus.
    virtual void TypeText(const QString& text) = 0;
    // The outer HTML of the document's root element; empty when no document is loaded.
    virtual QString OuterHtml() = 0;

    // What the page reports: a download starts, goes on (percent), ends (ok); an address is reached.
    std::function<void()> OnLoadStarted;
    std::function<void(int)> OnLoadProgress;
    std::function<void(bool)> OnLoadFinished;
    std::function<void(const QUrl&)> OnUrlChanged;

    // A view from the installed factory, else the WebEngine view; where the web engine part cannot
    // be opened, a view telling why in place of the page.
    static std::unique_ptr<KvnWebView> Create(QWidget* parent);
    // An empty factory restores the WebEngine view.
    static void SetFactory(Factory factory);
};
