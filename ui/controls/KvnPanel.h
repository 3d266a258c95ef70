#pragma once

#include "ui/controls/KvnContainer.h"

#include <QFrame>

class TKvnPanel : public QFrame, public TKvnContainer {
    Q_OBJECT

public:
    explicit TKvnPanel(QWidget* parent = nullptr);
    ~TKvnPanel() override;
    QWidget* Widget() override { return this; }
};
