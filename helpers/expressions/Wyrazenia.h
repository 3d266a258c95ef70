#pragma once

#include <functional>
#include <memory>

class TRoczneDaneFinansowe;

// What the yearly financial data needs of the general ledger's expression module. The ledger
// links above this library, so it registers its module through RejestrujWyrazenia; until it
// does, the yearly data works with a module that evaluates nothing.
class IWyrazenia {
public:
    virtual ~IWyrazenia() = default;
    // Takes the plan, year and entity of the yearly data, and its lists unless it keeps its own.
    virtual void SetRoczneDaneFinansowe(TRoczneDaneFinansowe* dane) = 0;
    virtual void WyczyscWyrazenia() = 0;
    virtual void WyczyscWykazKontWyrazen() = 0;
    virtual void WyczyscWykazSaldWyrazen() = 0;
    virtual void WyczyscWykazRejestrowWyrazen() = 0;
    virtual void WyczyscWykazFCZ() = 0;
    virtual void WyczyscWykazNCZ() = 0;
};

using TWyrazeniaFactory = std::function<std::unique_ptr<IWyrazenia>()>;

// An empty factory restores the module that evaluates nothing.
void RejestrujWyrazenia(TWyrazeniaFactory factory);
std::unique_ptr<IWyrazenia> UtworzWyrazenia();
