#pragma once

#include "p1/P1KlientPacjenta.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class TdmPacjenci;
class TKvnClientDataSet;

// The client of the P1 access-rights service: whether a patient or the guardian can be reached
// for a one-time code, the request for rights to the patient's data and its authorisation with
// that code, on the P1 call protocol with the context of the provider's workplace. What is
// missing before a call (credentials, the provider's or the user's data) raises; a failed call
// returns false with its reason in OstatniBlad. The requests a user filed for the patient are the
// rows of Autoryzacje.
class TdmE_autoryzacja : public TP1KlientPacjenta {
public:
    static const QString kSciezka;

    explicit TdmE_autoryzacja(QObject* owner = nullptr);
    ~TdmE_autoryzacja() override;

    // AKtoAutoryzuje: 0 the patient, 1 the guardian.
    bool KanalyKomPacjenta(bool& AIKP, bool& AMail, bool& ASMS, int AKtoAutoryzuje);
    // Files the request: its row is stored before P1 is asked and gets the request's identifier
    // after the answer; a refused request leaves no row.
    bool ZlozWniosek(int AKtoAutoryzuje);
    // Sends the current row's request identifier with the code the person received and records
    // the outcome in the row, a refusal too. The code is forgotten once the call has ended.
    bool AutoryzujWniosek(int AKtoAutoryzuje);
    // The code the person received for the open request, kept in memory only: it is never
    // stored, logged or traced.
    void UstawKodAutoryzacji(const QString& AKod);
    bool MaKodAutoryzacji() const { return !m_kod.isEmpty(); }

    // The patient's requests filed by the logged-in user, oldest first, the last one current.
    TKvnClientDataSet* Autoryzacje() const { return m_autoryzacje; }
    void AutoryzacjeOtworz();
    void AutoryzacjeAppend();
    void AutoryzacjeZapisz();
    void AutoryzacjeAnuluj();
    void AutoryzacjeWyczysc();

private:
    void ZapomnijKod();
    // Runs the work on the row of the key in a transaction of its own.
    void ZapiszWiersz(int AKlucz, const std::function<void()>& AZmiana);

    int FKtoAutoryzuje = 0;
    QString m_kod;
    TKvnClientDataSet* m_autoryzacje = nullptr;
};

// 1 when P1 reports an IKP account of the register's patient, 0 when it reports none, -1 when
// the reading failed.
int KontoIKP(TdmPacjenci* ApmPacjenci);
