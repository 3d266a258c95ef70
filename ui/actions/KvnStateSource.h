#pragma once

// What an action list asks of its window: the window's own update step and its state test, which
// sets the FORM and SYSTEM states from its data. Windows implement it; both steps may do nothing.
class TKvnStateSource {
public:
    virtual ~TKvnStateSource() = default;
    virtual void KvnUpdate() {}
    virtual void KvnTestForm() {}
};
