#pragma once

#include "ui/controls/KvnControl.h"

#include <QLabel>

// A label that an action can enable, show and hide; it keeps its designed font and colour.
class TKvnLabel : public TKvnControlOf<QLabel> {
    Q_OBJECT

public:
    explicit TKvnLabel(const QString& text = {}, QWidget* parent = nullptr);
    ~TKvnLabel() override;
    bool ReadOnly() const override { return false; }
    void SetReadOnly(bool) override {}
    bool LockedByContainer() const override { return false; }
    void LookRefresh() override {}
};
