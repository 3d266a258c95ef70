#pragma once

#include "ui/controls/KvnContainer.h"

#include <QGroupBox>

class TKvnGroupBox : public TKvnControlOf<QGroupBox, TKvnContainer> {
    Q_OBJECT

public:
    explicit TKvnGroupBox(const QString& title = {}, QWidget* parent = nullptr);
    ~TKvnGroupBox() override;
};
