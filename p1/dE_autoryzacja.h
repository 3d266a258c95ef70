#pragma once

#include "p1/P1Nadawca.h"

#include <QObject>
#include <QString>
#include <memory>

class TdmPacjenci;
class TP1_Pacjent;
class TP1Wywolanie;

// The client of the P1 access-rights service: whether a patient or the guardian can be reached
// for a one-time code, on the P1 call protocol with the context of the provider's workplace.
// What is missing before a call (credentials, the provider's or the user's data) raises; a
// failed call returns false with its reason in OstatniBlad.
class TdmE_autoryzacja : public QObject {
public:
    static const QString kSciezka;
    static const QString kMiejscePracyRoot;

    explicit TdmE_autoryzacja(QObject* owner = nullptr);
    ~TdmE_autoryzacja() override;

    // The patient's register (borrowed) and the guardian's (borrowed; none when not set or at
    // key 0).
    TdmPacjenci* dmPacjenci = nullptr;
    TdmPacjenci* dmOpiekun = nullptr;

    // AKtoAutoryzuje: 0 the patient, 1 the guardian.
    bool KanalyKomPacjenta(bool& AIKP, bool& AMail, bool& ASMS, int AKtoAutoryzuje);

    const QString& OstatniBlad() const { return FOstatniBlad; }
    const QString& Response() const;

private:
    void PobierzDaneP1();

    std::unique_ptr<TP1Wywolanie> m_wywolanie;
    TP1Nadawca m_nadawca;
    std::unique_ptr<TP1_Pacjent> m_pacjent;
    std::unique_ptr<TP1_Pacjent> m_opiekun;
    int FKtoAutoryzuje = 0;
    QString FOstatniBlad;
};

// 1 when P1 reports an IKP account of the register's patient, 0 when it reports none, -1 when
// the reading failed.
int KontoIKP(TdmPacjenci* ApmPacjenci);
