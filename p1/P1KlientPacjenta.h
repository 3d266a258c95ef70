#pragma once

#include "p1/P1Nadawca.h"
#include "p1/P1Wywolanie.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class TdmPacjenci;
class TKvnClientDataSet;
class TP1_Pacjent;
class XmlNode;

// The register's "surname first name" of its patient; empty without one.
QString NazwImiePacjenta(const TdmPacjenci* ApmPacjenci);

// What the P1 clients of a patient's data rights and consents share: the call protocol with the
// provider's workplace known by the unit's own extension under a fixed root, the parties read
// once for the client's life, the patient (and the person concerned) read for each call, and the
// text of a failed call. What is missing before a call raises.
class TP1KlientPacjenta : public QObject {
public:
    static const QString kMiejscePracyRoot;
    static const QString kWspolne;

    ~TP1KlientPacjenta() override;

    // The patient's register (borrowed) and the other person's (borrowed; none when not set or at
    // key 0).
    TdmPacjenci* dmPacjenci = nullptr;
    TdmPacjenci* dmOpiekun = nullptr;

    // The modules a dialog hands over: the patient's (its parameter object) and the other
    // person's. Gives the key of the person the patient's register names for P1 (the insurer of
    // an insurance "B"), 0 for none; raises "Brak danych pacjenta" without a patient.
    int UstawModuly(QObject* AParametr, TdmPacjenci* AOsoba);

    const QString& OstatniBlad() const { return FOstatniBlad; }
    const QString& Response() const;
    // The call protocol of the client (its context and last answer).
    TP1Wywolanie& Wywolanie() const { return *m_wywolanie; }

protected:
    TP1KlientPacjenta(const TP1Usluga& AUsluga, QObject* owner);

    // Runs the change on the row of the key in a transaction of its own and saves it; a dataset
    // not on that row is opened again by AOtworz; a row gone raises ABrak.
    void ZmienWiersz(TKvnClientDataSet& AZbior, int AKlucz, const std::function<void()>& AOtworz,
                     const std::function<void()>& AZmiana, const QString& ABrak);
    // The key of the logged-in user, who files the rows.
    static int ZalogowanyUzytkownik();
    // The parties once, then the patient and, with AZOpiekunem, the other person.
    void PobierzDaneP1(bool AZOpiekunem);
    // The parties alone, once.
    void PobierzNadawce();
    void ZwolnijDaneP1();
    // "Brak danych identyfikacyjnych pacjenta" or ABrakOpiekuna for a person without an
    // identifier, noted without stopping: the platform's answer decides.
    void SprawdzIdentyfikatory(const QString& ABrakOpiekuna);
    // <nazwa xmlns=AMt><extension xmlns=C/><root xmlns=C/></nazwa>
    void Identyfikator(XmlNode ARodzic, const QString& ANazwa, const QString& AMt, const QString& AExtension,
                       const QString& ARoot) const;
    void Identyfikator(XmlNode ARodzic, const QString& ANazwa, const QString& AMt,
                       const TP1_Pacjent& AOsoba) const;

    std::unique_ptr<TP1Wywolanie> m_wywolanie;
    TP1Nadawca m_nadawca;
    std::unique_ptr<TP1_Pacjent> m_pacjent;
    std::unique_ptr<TP1_Pacjent> m_opiekun;
    QString FOstatniBlad;
};
