#pragma once

#include "ui/KvnContainer.h"

#include <QScrollArea>
#include <functional>

// The scroll box locks and moves between the children of its inner widget.
class TKvnScrollBox : public QScrollArea, public TKvnContainer {
    Q_OBJECT

public:
    explicit TKvnScrollBox(QWidget* parent = nullptr);
    ~TKvnScrollBox() override;
    QWidget* Widget() override { return this; }

    bool Projektowanie = false;
    std::function<void(QObject* sender)> GdyZmianyProjektu;
    bool ZmianyProjektu() const { return m_zmianyProjektu; }
    void SetZmianyProjektu(bool value);

private:
    bool m_zmianyProjektu = false;
};
