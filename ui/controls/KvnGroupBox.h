#pragma once

#include "ui/controls/KvnContainer.h"

#include <QGroupBox>

class TKvnGroupBox : public QGroupBox, public TKvnContainer {
    Q_OBJECT

public:
    explicit TKvnGroupBox(const QString& title = {}, QWidget* parent = nullptr);
    ~TKvnGroupBox() override;
    QWidget* Widget() override { return this; }
};
