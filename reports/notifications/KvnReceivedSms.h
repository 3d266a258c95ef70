#pragma once

#include <QDate>
#include <QString>

class QObject;
class TKvnClientDataSet;
class TKvnSmsGateway;

// The SMS received from patients: fetched from the PLUS gateway, each stored once with the patient
// its number points to and confirmed to the gateway only after it was stored.
class TKvnReceivedSms {
public:
    // AOwner: the data module the writes are made for; APobrane: its dataset of table Pobrane_sms.
    TKvnReceivedSms(QObject& AOwner, TKvnClientDataSet& APobrane, TKvnSmsGateway& ABramka);

    void Otwarcie(const QDate& ADataOd, const QDate& ADataDo, bool ADoOdczytu);
    // Every SMS received from the patient, oldest first.
    void OtwarciePacjenta(int APacjent);
    void Append();
    void Zapisz();
    // Fetches the waiting SMS; how many were stored.
    int OdczytSMS();

private:
    // Stores the SMS being appended; false when its identifier refused it as a twin: another
    // workstation fetching at the same time stored it first (committed or not yet), and this copy
    // is dropped.
    bool ZapiszPobrany();
    void UstalPacjenta(const QString& ANumer);
    QString OstatniaWysylka(int APacjent);

    QObject& m_owner;
    TKvnClientDataSet& m_pobrane;
    TKvnSmsGateway& m_bramka;
};
