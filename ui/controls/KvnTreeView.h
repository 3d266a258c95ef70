#pragma once

#include "ui/controls/KvnControl.h"

#include <QTreeWidget>

// A tree whose font follows the program's size shift and whose selection stays visible.
class TKvnTreeView : public TKvnControlOf<QTreeWidget> {
    Q_OBJECT

public:
    explicit TKvnTreeView(QWidget* parent = nullptr);
    ~TKvnTreeView() override;
    bool ReadOnly() const override { return false; }
    void SetReadOnly(bool) override {}
    bool LockedByContainer() const override { return false; }
    void LookRefresh() override;

protected:
    void showEvent(QShowEvent* event) override;
};
