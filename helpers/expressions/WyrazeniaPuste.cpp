#include "helpers/expressions/WyrazeniaPuste.h"

#include "helpers/finfunc/RoczneDaneFinansowe.h"

void TWyrazeniaPuste::WyczyscWyrazenia() {
    if (m_dane)
        m_dane->WykazWyrazen().Clear();
}

void TWyrazeniaPuste::WyczyscWykazKontWyrazen() {
    if (m_dane)
        m_dane->WykazKontWyrazen().Clear();
}

void TWyrazeniaPuste::WyczyscWykazSaldWyrazen() {
    if (m_dane)
        m_dane->WykazSaldWyrazen().Clear();
}

void TWyrazeniaPuste::WyczyscWykazRejestrowWyrazen() {
    if (m_dane)
        m_dane->WykazRejestrowWyrazen().Clear();
}

void TWyrazeniaPuste::WyczyscWykazFCZ() {
    if (m_dane)
        m_dane->WykazFCZ().Clear();
}

void TWyrazeniaPuste::WyczyscWykazNCZ() {
    if (m_dane)
        m_dane->WykazNCZ().Clear();
}
