#include "platform/web/KvnWebView.h"

#include "platform/os/KvnPartView.h"

namespace {

KvnWebView::Factory& InstalledFactory() {
    static KvnWebView::Factory factory;
    return factory;
}

// A page asked for where the web engine part cannot be opened ends at once as not loaded.
class MissingEngineView : public KvnMissingPartView<KvnWebView> {
public:
    using KvnMissingPartView::KvnMissingPartView;

    void SetRestricted(bool) override {}
    void Navigate(const QUrl&) override {
        if (OnLoadFinished)
            OnLoadFinished(false);
    }
    void TypeText(const QString&) override {}
    QString OuterHtml() override { return {}; }
};

} // namespace

std::unique_ptr<KvnWebView> KvnWebView::Create(QWidget* parent) {
    if (InstalledFactory())
        return InstalledFactory()(parent);
    return KvnCreatePartView<KvnWebView, MissingEngineView>(QStringLiteral("web"), "KvnCreateWebEngineView",
                                                            QStringLiteral("przeglądarki stron"), parent);
}

void KvnWebView::SetFactory(Factory factory) {
    InstalledFactory() = std::move(factory);
}
