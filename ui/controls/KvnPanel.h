#pragma once

#include "ui/controls/KvnContainer.h"

#include <QFrame>

class TKvnPanel : public TKvnControlOf<QFrame, TKvnContainer> {
    Q_OBJECT

public:
    explicit TKvnPanel(QWidget* parent = nullptr);
    ~TKvnPanel() override;
};
