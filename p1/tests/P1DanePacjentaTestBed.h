#pragma once

#include "p1/tests/P1OknoTestBed.h"
#include "registers/patients/dmPacjenci.h"

#include <QWidget>
#include <memory>

// The patient's ward stay with the fake P1 (P1OknoTest), for the clients of a patient's data
// rights and consents: the other patient of the bed can be made the person concerned.
class P1DanePacjentaTest : public P1OknoTest<QWidget> {
protected:
    // The other patient of the bed, with his own identifier, as the patient's guardian.
    void Opiekun() {
        Db().Exec(QStringLiteral("UPDATE Pacjenci SET PESEL = '60010154321', DATAURODZENIA = '1960-01-01', "
                                 "PLEC = 'K', ADRPANSTWO = 'PL', MSZKODPOCZTOWY = '02-001', "
                                 "MSZMIEJSCOWOSC = 'Warszawa', MSZULICA = 'ul. Polna', MSZDOM = '12' "
                                 "WHERE KLUCZ = :k"),
                  {kInny});
        opiekun = std::make_unique<TdmPacjenci>();
        opiekun->SetKluczPacjenta(kInny);
    }

    std::unique_ptr<TdmPacjenci> opiekun;
};
