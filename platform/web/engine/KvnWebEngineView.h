#pragma once

#include "platform/web/KvnWebView.h"

class QWebEngineView;
class KvnLocalOnlyInterceptor;

// The web view over Qt WebEngine. A restricted view gets a page with scripts off whose requests
// to anything but local files are refused.
class KvnWebEngineView : public KvnWebView {
public:
    explicit KvnWebEngineView(QWidget* parent);
    ~KvnWebEngineView() override;

    QWidget* Widget() override;
    void SetRestricted(bool restricted) override;
    void Navigate(const QUrl& url) override;
    void TypeText(const QString& text) override;
    QString OuterHtml() override;

private:
    QWebEngineView* m_view = nullptr;
    std::unique_ptr<KvnLocalOnlyInterceptor> m_interceptor;
};
