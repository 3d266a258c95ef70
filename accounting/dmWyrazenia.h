#pragma once

#include "helpers/expressions/Wyrazenia.h"

class TPlanKont;
class TWykazWyrazen;

// The general ledger's expression module as the yearly data sees it. It binds to the yearly
// data's chart, year and entity and works on its caches; evaluating expressions comes with the
// ledger's engine. Linking this unit registers it as the module the yearly data creates.
class TdmWyrazenia : public IWyrazenia {
public:
    TdmWyrazenia();
    ~TdmWyrazenia() override;
    TdmWyrazenia(const TdmWyrazenia&) = delete;
    TdmWyrazenia& operator=(const TdmWyrazenia&) = delete;

    // Set before binding: the module then keeps lists of its own instead of the yearly data's.
    bool WlasneWykazyDlaWyrazen = false;

    void SetRoczneDaneFinansowe(TRoczneDaneFinansowe* dane) override;
    void WyczyscWyrazenia() override;
    void WyczyscWykazKontWyrazen() override;
    void WyczyscWykazSaldWyrazen() override;
    void WyczyscWykazRejestrowWyrazen() override;
    void WyczyscWykazFCZ() override;
    void WyczyscWykazNCZ() override;

    TPlanKont* PlanKont() const { return m_planKont; }
    int Rok() const { return m_rok; }
    int Podmiot() const { return m_podmiot; }
    TWykazWyrazen* WykazWyrazen() const { return m_wykazWyrazen; }
    TWykazWyrazen* WykazKontWyrazen() const { return m_wykazKont; }
    TWykazWyrazen* WykazSaldWyrazen() const { return m_wykazSald; }
    TWykazWyrazen* WykazRejestrowWyrazen() const { return m_wykazRejestrow; }
    TWykazWyrazen* WykazFCZ() const { return m_wykazFCZ; }
    TWykazWyrazen* WykazNCZ() const { return m_wykazNCZ; }

private:
    struct OwnLists;

    TPlanKont* m_planKont = nullptr;
    int m_rok = 0;
    int m_podmiot = 0;
    TWykazWyrazen* m_wykazWyrazen = nullptr;
    TWykazWyrazen* m_wykazKont = nullptr;
    TWykazWyrazen* m_wykazSald = nullptr;
    TWykazWyrazen* m_wykazRejestrow = nullptr;
    TWykazWyrazen* m_wykazFCZ = nullptr;
    TWykazWyrazen* m_wykazNCZ = nullptr;
    std::unique_ptr<OwnLists> m_own;
};
