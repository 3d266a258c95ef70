#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

class QChildEvent;
class QSplitter;

// The strip on top of a window into which one look-up window docks. Empty it keeps its start
// height; a docked window opens it to the height it had last (a third of the holding window at
// first) and undocking shrinks it back, remembering the height the person left it at.
class TKvnDockPanel : public QWidget {
    Q_OBJECT

public:
    static constexpr int kStartHeight = 3;

    explicit TKvnDockPanel(QWidget* parent = nullptr);

    // Whether the window may dock here; without the test every window may.
    std::function<bool(QWidget& form)> OnAccept;
    bool Accepts(QWidget& form) const { return !OnAccept || OnAccept(form); }

    // The window docked here, nullptr when none.
    QWidget* DockedForm() const;

    int StartHeight() const { return kStartHeight; }
    int LastHeight() const { return m_lastHeight; }
    int PanelHeight() const { return m_height; }

    // Opens the panel for its docked window: to the last height when it is larger than the start
    // height, else to a third of the holding window's height (which becomes the last height).
    void Expand();
    // Remembers the height and shrinks back to the start height.
    void Shrink();

protected:
    void childEvent(QChildEvent* event) override;

private:
    void SetPanelHeight(int height);
    QSplitter* Splitter() const;
    int HolderHeight() const;

    int m_height = kStartHeight;
    int m_lastHeight = kStartHeight;
    // Compared only, never used: by the time its removal arrives the window may be half gone.
    const QObject* m_docked = nullptr;
};
