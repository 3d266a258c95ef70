#include "platform/web/KvnWebView.h"

#include "platform/web/KvnWebEngineView.h"

namespace {

KvnWebView::Factory& InstalledFactory() {
    static KvnWebView::Factory factory;
    return factory;
}

} // namespace

std::unique_ptr<KvnWebView> KvnWebView::Create(QWidget* parent) {
    if (InstalledFactory())
        return InstalledFactory()(parent);
    return std::make_unique<KvnWebEngineView>(parent);
}

void KvnWebView::SetFactory(Factory factory) {
    InstalledFactory() = std::move(factory);
}
