#pragma once

#include "ui/controls/KvnControl.h"

// What the library's containers (panel, group box, scroll box) share: a read-only state that
// locks their lockable children, and a say in the keyboard movement between those children.
class TKvnContainer : public TKvnControl {
public:
    bool ReadOnly() const override { return m_readOnly; }
    // A change locks or unlocks the children first, then stores the value.
    void SetReadOnly(bool value) override;
    bool LockedByContainer() const override { return false; }
    void LookRefresh() override {}

    TOnNextControl OnNextControl;

    // The next (or prior) control in tab order inside the container; nullptr when there is none.
    QWidget* FindNextControl(QWidget* current, bool goForward, bool checkTabStop, bool checkParent);

private:
    bool m_readOnly = false;
};
