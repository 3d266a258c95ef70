#include "platform/web/KvnWebView.h"

#include "platform/os/KvnPartLibrary.h"

#include <QLabel>

namespace {

KvnWebView::Factory& InstalledFactory() {
    static KvnWebView::Factory factory;
    return factory;
}

// In place of the page when the web engine part cannot be opened: the window opens all the same
// and tells why it shows nothing; a page asked for ends at once as not loaded.
class MissingEngineView : public KvnWebView {
public:
    MissingEngineView(QWidget* parent, const QString& message) : m_label(new QLabel(message, parent)) {
        m_label->setWordWrap(true);
        m_label->setAlignment(Qt::AlignCenter);
    }

    QWidget* Widget() override { return m_label; }
    void SetRestricted(bool) override {}
    void Navigate(const QUrl&) override {
        if (OnLoadFinished)
            OnLoadFinished(false);
    }
    void TypeText(const QString&) override {}
    QString OuterHtml() override { return {}; }

private:
    QLabel* m_label;
};

} // namespace

std::unique_ptr<KvnWebView> KvnWebView::Create(QWidget* parent) {
    if (InstalledFactory())
        return InstalledFactory()(parent);
    using CreateView = KvnWebView* (*)(QWidget*);
    QString error;
    const auto create = reinterpret_cast<CreateView>(KvnPartLibrary::TryResolve(
        QStringLiteral("web"), "KvnCreateWebEngineView", QStringLiteral("przeglądarki stron"), error));
    if (!create)
        return std::make_unique<MissingEngineView>(parent, error);
    return std::unique_ptr<KvnWebView>(create(parent));
}

void KvnWebView::SetFactory(Factory factory) {
    InstalledFactory() = std::move(factory);
}
