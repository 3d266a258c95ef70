#pragma once

#include "helpers/expressions/Wyrazenia.h"

// The expression module used while no ledger has registered its own: it evaluates nothing but
// clears the yearly data's caches as the real one does.
class TWyrazeniaPuste : public IWyrazenia {
public:
    void SetRoczneDaneFinansowe(TRoczneDaneFinansowe* dane) override { m_dane = dane; }
    void WyczyscWyrazenia() override;
    void WyczyscWykazKontWyrazen() override;
    void WyczyscWykazSaldWyrazen() override;
    void WyczyscWykazRejestrowWyrazen() override;
    void WyczyscWykazFCZ() override;
    void WyczyscWykazNCZ() override;

private:
    TRoczneDaneFinansowe* m_dane = nullptr;
};
