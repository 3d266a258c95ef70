#pragma once

#include "ui/controls/KvnContainer.h"

#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <functional>

// The scroll box locks and moves between the children of its inner widget.
class TKvnScrollBox : public TKvnControlOf<QScrollArea, TKvnContainer> {
    Q_OBJECT

public:
    explicit TKvnScrollBox(QWidget* parent = nullptr);
    ~TKvnScrollBox() override;

    bool Projektowanie = false;
    std::function<void(QObject* sender)> GdyZmianyProjektu;
    bool ZmianyProjektu() const { return m_zmianyProjektu; }
    void SetZmianyProjektu(bool value);

    // Shown on a right click inside the box where no child has a menu of its own.
    QMenu* PopupMenu() const { return m_popupMenu; }
    void SetPopupMenu(QMenu* menu) { m_popupMenu = menu; }

    // The room of the whole content, not a part of it: the window holding the box bounds it to
    // its own size and the screen.
    QSize sizeHint() const override;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QPointer<QMenu> m_popupMenu;
    bool m_zmianyProjektu = false;
};
