#pragma once

#include "platform/data/KvnFieldDataLink.h"

// The link of a memo dataset to its memo column. Unlike a control's link it hears every post of
// the column's dataset: the memo dataset's own record is what changed, not a typed text.
class KvnMemoColumnLink : public KvnFieldDataLink {
protected:
    void UpdateData() override {
        if (Field() && OnUpdateData)
            OnUpdateData();
    }
};
