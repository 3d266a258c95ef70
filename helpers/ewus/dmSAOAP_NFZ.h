#pragma once

#include "helpers/ewus/SesjaNFZ.h"

#include <QString>
#include <functional>
#include <memory>

class KvnDataSet;

// The eWUS insurance check: a session at the NFZ ws-broker, checkCWU once per PESEL, logout.
// The entry routines are called from the window thread and return when the check has ended; the
// exchanges themselves go through KvnOutsideCall, so in the programs they run on a worker thread
// that the person can stop, while the patient list, the messages and the results below are
// written on the window thread. The results of the last check are kept in the unit-level texts
// below until the next check.

// Surname and first name of the last answer of a single check (the surname may begin with a
// nine-character note in square brackets whose first letters are KW).
extern QString EWUSNazwisko;
extern QString EWUSImie;
// Attribute ozn_rec of status_ubezp of the last answer of a single check.
extern QString EWUSOznRec;
// The whole last answer of a single check.
extern QString EWUSOdpowiedz;
// The additional information of the last answer: "poziom - wartosc" items joined with "; ".
extern QString EWUSInformacje;

// The password-expiry warning of the last login; empty when none.
extern QString EWUSKomunikatHasla;

class TdmSAOAP_NFZ;
// The module of the entry call in progress; nullptr outside one.
extern TdmSAOAP_NFZ* dmSAOAP_NFZ;

class TdmSAOAP_NFZ {
public:
    // Raises EKvnError when the settings cannot build a request.
    explicit TdmSAOAP_NFZ(const TUstawieniaEWUS& settings = TUstawieniaEWUS::Current());
    ~TdmSAOAP_NFZ();
    TdmSAOAP_NFZ(const TdmSAOAP_NFZ&) = delete;
    TdmSAOAP_NFZ& operator=(const TdmSAOAP_NFZ&) = delete;

    // The session at the broker, with the clients of its authentication service and broker.
    TSesjaNFZ SesjaNFZ;

    // "I": one patient, "G": the rows of a list.
    QString Tryb = QStringLiteral("I");
    // The list of mode "G": reads Pesel, writes Status, OpisStatusu, blad, Uwagi, NazwImieEWUS,
    // ozn_rec and Dane of every row it checks. Not owned.
    KvnDataSet* WykazPacjentow = nullptr;
    // Do not evaluate the password-expiry note of the login answer.
    bool BlokadaKomWygasnieciaHasla = false;
    // Evaluate it into EWUSKomunikatHasla but do not show it.
    bool BezWyswietlaniaKomunikatuHasla = false;
    // Asked before each row of WeryfikacjaGrupowa (row number from 1); false ends the checks.
    std::function<bool(int)> PrzedWierszem;

    void LoginNFZ(const QString& ALogin, const QString& APass, const QString& AId_ow, const QString& AType,
                  const QString& AidntSwd, const QString& AIdntLek);
    void LogoutNFZ();
    // True between a successful login and the logout.
    bool Zalogowany() const { return SesjaNFZ.Zalogowany(); }
    // status_cwu followed by status_ubezp of the answer.
    QString WeryfikacjaUprawnien(const QString& APesel);
    // Checks every row of WykazPacjentow with a Pesel; the error of one row goes into its
    // OpisStatusu and the run goes on.
    void WeryfikacjaGrupowa();

    // The check's envelope as the broker expects it, written in place of the typed one.
    void HTTPRIOBrokerBeforeExecute(const QString& MethodName, SoapEnvelope& request) const;
    void HTTPRIOBrokerAfterExecute(const QString& MethodName, const SoapResponse& response);

private:
    SoapEnvelope CheckEnvelope() const;
    // Mode "G" with a list: questions and answers belong to its current row.
    bool WierszWykazu() const { return Tryb == QStringLiteral("G") && WykazPacjentow != nullptr; }
    // One row of WeryfikacjaGrupowa, its PESEL in FPesel.
    void SprawdzWiersz(const ServiceBrokerNFZ::executeService& request);
    ServiceBrokerNFZ::executeService CheckRequest() const;
    void ZapiszWiersz(const QString& answer);
    void ZapiszBladWiersza(const QString& message);

    QString FWersjaEWUS;
    QString FWersjaEWUS1;
    QString FPesel;

    QString FStatus_cwu;
    QString FStatus_ubezp;
    QString FNazwisko;
    QString FImie;
    QString FOzn_rec;
};

// Checks one PESEL: ARezultat becomes status_cwu followed by status_ubezp ("11" insured). It is
// "?" when the login failed and "0" when the check failed; both raise the error after the
// session, if one was opened, is closed.
void SprawdzUbezpieczenieEWUS(const QString& ALogin, const QString& APass, const QString& AId_ow,
                              const QString& AType, const QString& AidntSwd, const QString& AIdntLek,
                              const QString& APesel, QString& ARezultat);

// Checks every row of the list that has a Pesel (see TdmSAOAP_NFZ::WykazPacjentow). A failed
// login raises; so does an error that is not a check's, after the session is closed. APrzedWierszem,
// when given, is called on the window thread before each row is checked, with the row's number
// from 1; its false ends the checks there (the session is closed, the rows checked keep their
// answers).
void SprawdzUbezpieczeniaGrupowo(const QString& ALogin, const QString& APass, const QString& AId_ow,
                                 const QString& AType, const QString& AidntSwd, const QString& AIdntLek,
                                 KvnDataSet& AWykazPacjentow, bool ABlokadaKomWygasnieciaHasla,
                                 bool ABezWyswietlaniaKomunikatuHasla,
                                 const std::function<bool(int)>& APrzedWierszem = {});
