#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QObject>
#include <QString>

class KvnDataSet;
class TKvnClientDataSet;
class TdmTeleClient;

// The local side of the user's portal correspondence and of one patient's portal schedule: the
// series of messages, the messages of a series, the prescription orders patients sent, the
// opinions about the user and the schedule, which lives in memory only. A change of a schedule
// item goes to the portal first, through the logged-in client set in dmTeleClient, and is saved
// locally only when the portal took it.
class TdmTeleDane : public QObject {
    Q_OBJECT

public:
    explicit TdmTeleDane(QObject* owner = nullptr);
    ~TdmTeleDane() override;

    TKvnClientDataSet* SerieKomPortalu() const { return m_serie; }
    TKvnClientDataSet* KomPortalu() const { return m_komunikaty; }
    TKvnClientDataSet* Zamowienia() const { return m_zamowienia; }
    TKvnClientDataSet* Opinie() const { return m_opinie; }
    TKvnClientDataSet* HarmonogramPac() const { return m_harmonogram; }

    TdmTeleClient* dmTeleClient() const { return m_dmTeleClient; }
    void SetdmTeleClient(TdmTeleClient* client) { m_dmTeleClient = client; }

    // The logged-in user's series of the kind made from the day of APoczatek to the end of the day
    // of AKoniec, of the patient when above 0, by day and patient.
    void SerieKomPortaluOtwarcie(const QString& ARodzaj, const QDateTime& APoczatek, const QDateTime& AKoniec,
                                 int APacjent);
    // The messages of the current series, by when they were made.
    void PodlaczKomunikatySerii();
    // The logged-in user's prescription orders (kind "RCP") in the range, of the patient when above 0.
    void ZamowieniaReceptOtwarcie(const QDateTime& APoczatek, const QDateTime& AKoniec, int APacjent);

    void InicjujHarmonogramPac();
    // The schedule as the portal sent it: one row per item; loading asks the portal nothing.
    void UtworzHarmonogramPac(const QString& ident, const QJsonArray& ADane);

private:
    void HarmonogramPrzedZapisem(KvnDataSet& d);
    void HarmonogramPrzedUsunieciem(KvnDataSet& d);
    TdmTeleClient& Klient() const;

    TKvnClientDataSet* m_serie = nullptr;
    TKvnClientDataSet* m_komunikaty = nullptr;
    TKvnClientDataSet* m_zamowienia = nullptr;
    TKvnClientDataSet* m_opinie = nullptr;
    TKvnClientDataSet* m_harmonogram = nullptr;
    TdmTeleClient* m_dmTeleClient = nullptr;
    bool m_odczytHarmonogramu = false;
};

// One "*" per point of the score rounded to the nearest whole; none for 0 or less.
QString OpisPunktow(double punkty);
