#include "platform/web/engine/KvnWebEngineView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

namespace {

constexpr int kFocusPollMs = 20;
// A window that cannot take the focus at all (no window manager, a locked screen) gets the keys
// after this bound all the same.
constexpr int kFocusWaitMs = 5000;

void SendKeys(QWidget* target, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, c.unicode(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, c.unicode(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &release);
    }
}

} // namespace

class KvnLocalOnlyInterceptor : public QWebEngineUrlRequestInterceptor {
public:
    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        const QString scheme = info.requestUrl().scheme();
        if (scheme != QLatin1String("file") && scheme != QLatin1String("data"))
            info.block(true);
    }
};

KvnWebEngineView::KvnWebEngineView(QWidget* parent) : m_view(new QWebEngineView(parent)) {
    QObject::connect(m_view, &QWebEngineView::loadStarted, m_view, [this] {
        if (OnLoadStarted)
            OnLoadStarted();
    });
    QObject::connect(m_view, &QWebEngineView::loadProgress, m_view, [this](int percent) {
        if (OnLoadProgress)
            OnLoadProgress(percent);
    });
    QObject::connect(m_view, &QWebEngineView::loadFinished, m_view, [this](bool ok) {
        if (OnLoadFinished)
            OnLoadFinished(ok);
    });
    QObject::connect(m_view, &QWebEngineView::urlChanged, m_view, [this](const QUrl& url) {
        if (OnUrlChanged)
            OnUrlChanged(url);
    });
}

KvnWebEngineView::~KvnWebEngineView() {
    // The page must go before the interceptor it uses.
    if (m_view)
        m_view->setPage(nullptr);
}

QWidget* KvnWebEngineView::Widget() {
    return m_view;
}

void KvnWebEngineView::SetRestricted(bool restricted) {
    QWebEngineSettings* settings = m_view->page()->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, !restricted);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, !restricted);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, !restricted);
    if (restricted && !m_interceptor) {
        m_interceptor = std::make_unique<KvnLocalOnlyInterceptor>();
        m_view->page()->setUrlRequestInterceptor(m_interceptor.get());
    } else if (!restricted) {
        m_view->page()->setUrlRequestInterceptor(nullptr);
    }
}

void KvnWebEngineView::Navigate(const QUrl& url) {
    m_view->load(url);
}

void KvnWebEngineView::TypeText(const QString& text) {
    // The page's renderer learns of the focus asynchronously, through the widget the view makes for
    // each page: keys sent before that widget holds the keyboard focus are lost. So the focus is
    // asked for and the keys follow once the widget has it, however long the engine takes.
    m_view->window()->activateWindow();
    m_view->setFocus();
    auto* timer = new QTimer(m_view);
    timer->setInterval(kFocusPollMs);
    QPointer<QWebEngineView> view = m_view;
    auto waited = std::make_shared<QElapsedTimer>();
    waited->start();
    QObject::connect(timer, &QTimer::timeout, m_view, [view, timer, waited, text] {
        QWidget* target = view->focusProxy();
        if ((!target || !target->hasFocus()) && waited->elapsed() < kFocusWaitMs) {
            if (view->window()->isActiveWindow())
                view->setFocus();
            return;
        }
        timer->stop();
        timer->deleteLater();
        SendKeys(target ? target : view.data(), text);
    });
    timer->start();
}

QString KvnWebEngineView::OuterHtml() {
    if (m_view->url().isEmpty())
        return {};
    QString html;
    QEventLoop loop;
    m_view->page()->toHtml([&](const QString& result) {
        html = result;
        loop.quit();
    });
    loop.exec();
    return html;
}
