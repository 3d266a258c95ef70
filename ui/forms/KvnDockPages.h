#pragma once

#include <QPointer>
#include <QSizePolicy>
#include <QTabWidget>
#include <vector>

// The pages into which edit and list windows dock. The pages ask only for the room of the page
// shown: a long record on one page does not stretch every other page (nor the window holding
// them) to its height. The hidden pages give up their size policy while they are hidden and get
// their own back when shown or taken out.
class TKvnDockPages : public QTabWidget {
    Q_OBJECT

public:
    explicit TKvnDockPages(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void tabInserted(int index) override;
    void tabRemoved(int index) override;

private:
    void FollowCurrentPage();

    struct TakenPolicy {
        QPointer<QWidget> page;
        QSizePolicy own;
    };
    std::vector<TakenPolicy> m_taken;
};
