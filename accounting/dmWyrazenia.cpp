#include "accounting/dmWyrazenia.h"

#include "helpers/expressions/WykazWyrazen.h"
#include "helpers/finfunc/RoczneDaneFinansowe.h"

struct TdmWyrazenia::OwnLists {
    TWykazWyrazen wyrazenia;
    TWykazWyrazen konta;
    TWykazWyrazen salda;
    TWykazWyrazen rejestry;
    TWykazWyrazen fcz;
    TWykazWyrazen ncz;
};

namespace {

// The yearly data creates the ledger's module once this unit is linked in.
[[maybe_unused]] const bool registered = [] {
    RejestrujWyrazenia([] { return std::make_unique<TdmWyrazenia>(); });
    return true;
}();

void ClearList(TWykazWyrazen* list) {
    if (list)
        list->Clear();
}

} // namespace

TdmWyrazenia::TdmWyrazenia() = default;

TdmWyrazenia::~TdmWyrazenia() = default;

void TdmWyrazenia::SetRoczneDaneFinansowe(TRoczneDaneFinansowe* dane) {
    m_planKont = dane ? &dane->PlanKont() : nullptr;
    m_rok = dane ? dane->Rok() : 0;
    m_podmiot = dane ? dane->Podmiot() : 0;
    if (WlasneWykazyDlaWyrazen) {
        if (!m_own)
            m_own = std::make_unique<OwnLists>();
        m_wykazWyrazen = &m_own->wyrazenia;
        m_wykazKont = &m_own->konta;
        m_wykazSald = &m_own->salda;
        m_wykazRejestrow = &m_own->rejestry;
        m_wykazFCZ = &m_own->fcz;
        m_wykazNCZ = &m_own->ncz;
        WyczyscWyrazenia();
        WyczyscWykazKontWyrazen();
        WyczyscWykazSaldWyrazen();
        WyczyscWykazRejestrowWyrazen();
        WyczyscWykazFCZ();
        WyczyscWykazNCZ();
        return;
    }
    m_wykazWyrazen = dane ? &dane->WykazWyrazen() : nullptr;
    m_wykazKont = dane ? &dane->WykazKontWyrazen() : nullptr;
    m_wykazSald = dane ? &dane->WykazSaldWyrazen() : nullptr;
    m_wykazRejestrow = dane ? &dane->WykazRejestrowWyrazen() : nullptr;
    m_wykazFCZ = dane ? &dane->WykazFCZ() : nullptr;
    m_wykazNCZ = dane ? &dane->WykazNCZ() : nullptr;
}

void TdmWyrazenia::WyczyscWyrazenia() {
    ClearList(m_wykazWyrazen);
}
void TdmWyrazenia::WyczyscWykazKontWyrazen() {
    ClearList(m_wykazKont);
}
void TdmWyrazenia::WyczyscWykazSaldWyrazen() {
    ClearList(m_wykazSald);
}
void TdmWyrazenia::WyczyscWykazRejestrowWyrazen() {
    ClearList(m_wykazRejestrow);
}
void TdmWyrazenia::WyczyscWykazFCZ() {
    ClearList(m_wykazFCZ);
}
void TdmWyrazenia::WyczyscWykazNCZ() {
    ClearList(m_wykazNCZ);
}
