#pragma once

#include "platform/data/KvnDataLink.h"

#include <functional>

// A data link for windows that follow the current row of a dataset: OnRowChange runs when the
// row moves and when the rows change as a whole, not when a field of the row changes.
class TKvnRecordLink : public KvnDataLink {
public:
    std::function<void()> OnRowChange;

protected:
    void DataSetChanged() override { Notify(); }
    void DataSetScrolled(int /*distance*/) override { Notify(); }
    void RecordChanged(KvnField* field) override {
        if (!field)
            Notify();
    }

private:
    void Notify() {
        if (OnRowChange)
            OnRowChange();
    }
};
