#pragma once

#include "platform/web/KvnWebView.h"

#include <QFile>
#include <QStringList>
#include <QWidget>

// A web view double: remembers what it was asked to show (with the file's content at that
// moment, since the viewer removes its files afterwards) and what was typed; the test plays the
// remote page's events.
class WidokTestowy : public KvnWebView {
public:
    explicit WidokTestowy(QWidget* parent) : m_widget(new QWidget(parent)) { Ostatni = this; }
    ~WidokTestowy() override {
        if (Ostatni == this)
            Ostatni = nullptr;
    }

    QWidget* Widget() override { return m_widget; }
    void SetRestricted(bool restricted) override { Ograniczony = restricted; }
    void Navigate(const QUrl& url) override {
        Adres = url;
        QFile plik(url.toLocalFile());
        if (!url.isLocalFile() || !plik.open(QIODevice::ReadOnly))
            return;
        Tresc = plik.readAll();
        // A local file loads at once; a remote page's events are played by the test.
        if (OnLoadStarted)
            OnLoadStarted();
        if (OnLoadFinished)
            OnLoadFinished(true);
    }
    void TypeText(const QString& text) override { Wpisane << text; }
    QString OuterHtml() override { return Html; }

    // Installs the double for the scope of a test.
    struct Zakres {
        Zakres() {
            KvnWebView::SetFactory([](QWidget* parent) { return std::make_unique<WidokTestowy>(parent); });
        }
        ~Zakres() { KvnWebView::SetFactory({}); }
    };

    inline static WidokTestowy* Ostatni = nullptr;
    bool Ograniczony = false;
    QUrl Adres;
    QByteArray Tresc;
    QStringList Wpisane;
    QString Html;

private:
    QWidget* m_widget;
};
