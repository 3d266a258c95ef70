#pragma once

#include "p1/P1KlientPacjenta.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <memory>

class TKvnClientDataSet;
class TP1_LekarzPiel;

// The client of the P1 consents service: whether the patient consented to information on his
// health or to his medical records for the person in dmOpiekun, or to his records in P1 for the
// provider and a medical worker. Each answer becomes a row of the patient's consent history
// (Zgody); a refused or failed call writes nothing and returns false with its reason in
// OstatniBlad. What is missing before a call raises.
class TdmE_zgody : public TP1KlientPacjenta {
public:
    static const QString kSciezka;

    explicit TdmE_zgody(QObject* owner = nullptr);
    ~TdmE_zgody() override;

    bool ZgodaNaInformacje();
    bool ZgodaNaDokumentacje();
    // AKluczPrac: the worker's person key, 0 for the provider alone.
    bool ZgodaNaP1(int AKluczPrac, const QString& AGrupaPrac);

    // The patient's rows by ATryb: "D" information and records, "P" records in P1, "S"
    // consent-to-treatment documents, anything else all; the last one current.
    TKvnClientDataSet* Zgody() const { return m_zgody; }
    void ZgodyOtworz(const QString& ATryb);
    void ZgodyAppend();
    void ZgodyZapisz();
    void ZgodyAnuluj();
    void ZgodyUsun();
    void ZgodyWyczysc();

    // The last answer: its decoded result document, the result text and the time the consent is
    // valid to (none when the answer gives none).
    const QString& WynikXML() const { return FWynikXML; }
    const QString& Wynik() const { return FWynik; }
    const QDateTime& NaCzas() const { return FNaCzas; }

private:
    // One consent reading of ARodzaj (1 information, 2 records, 3 records in P1).
    bool Zgoda(int ARodzaj, const QString& AOperacja, int AKluczPrac);
    void CzytajWynik(const QString& AOperacja);

    TKvnClientDataSet* m_zgody = nullptr;
    std::unique_ptr<TP1_LekarzPiel> m_pracownik;
    QString FWynikXML;
    QString FWynik;
    QDateTime FNaCzas;
};
