#pragma once

#include "p1/P1KlientPacjenta.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>

class KvnDataSet;
class TKvnClientDataSet;
class TP1_LekarzPiel;
class XmlNode;

// The client of the P1 consents service: whether the patient consented to information on his
// health or to his medical records for the person in dmOpiekun, or to his records in P1 for the
// provider and a medical worker. Each answer becomes a row of the patient's consent history
// (Zgody); a refused or failed call writes nothing and returns false with its reason in
// OstatniBlad. What is missing before a call raises.
//
// The same module issues the patient's consent to a procedure: a document prepared in DokZgody
// (from the templates of SlownikZgod or by the caller) after UtworzDokZgody, kept locally or
// registered in P1 as a row of kind 4 of Zgody, whose status is then searched and whose document
// is read back. Their errors raise.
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

    // --- The consent-to-treatment document ---
    // The patient's party is loaded and kept for the document; DokZgody holds one new row.
    void UtworzDokZgody();
    // The document of DokZgody, UTF-8.
    QByteArray UtworzXMLZgody();
    // A row of kind 4 "LOKALNA" with the document.
    bool ZapamietajDokZgodyNaSwiadczenie();
    // The row is kept "LOKALNA" before P1 hears of the document, and becomes "WYSTAWIONA" with
    // the consent's number once P1 registered it; a failed call leaves it "LOKALNA".
    bool WyslijDokZgodyNaSwiadczenie();
    // The current row's status and acceptance time as P1 has them now.
    bool WyszukajDokZgodyNaSwiadczenie();
    // The current row's consent as P1 holds it, into Response.
    bool PobierzDokZgodyNaSwiadczenie();
    KvnDataSet* DokZgody() const { return m_dokZgody; }
    // The number P1 gave the last registered document.
    const QString& NumerZgody() const { return FNumerZgody; }

    // The templates of consent documents; a key not in the dictionary raises.
    TKvnClientDataSet* SlownikZgod() const { return m_slownikZgod; }
    void SlownikZgodOtwarcie();
    int SlownikZgodDopisz();
    void SlownikZgodPobierz(int AKlucz);
    void SlownikZgodAktualizuj(int AKlucz);
    void SlownikZgodUsun(int AKlucz);
    void SlownikZgodWyczysc();

    // The last answer: its decoded result document, the result text and the time the consent is
    // valid to (none when the answer gives none).
    const QString& WynikXML() const { return FWynikXML; }
    const QString& Wynik() const { return FWynik; }
    const QDateTime& NaCzas() const { return FNaCzas; }

private:
    // One consent reading of ARodzaj (1 information, 2 records, 3 records in P1).
    bool Zgoda(int ARodzaj, const QString& AOperacja, int AKluczPrac);
    void CzytajWynik(const QString& AOperacja);
    // The patient of the document: loaded by UtworzDokZgody and kept.
    void PacjentDokumentu();
    void ZnajdzSzablon(int AKlucz);
    // Runs the work on the row of Zgody of the key in a transaction of its own.
    void ZapiszZgode(int AKlucz, const std::function<void()>& AZmiana);
    int DopiszDokument(const QByteArray& ADokument, const QString& AStatus);
    // The consent number of the current row, with the parties ready for a call about it.
    QString NumerBiezacejZgody();
    // Calls the operation with the body element filled by ATresc and gives the answer's element;
    // a result other than success raises and stays in OstatniBlad.
    XmlNode WywolajDokument(const QString& AOperacja, const std::function<void(XmlNode)>& ATresc);

    TKvnClientDataSet* m_zgody = nullptr;
    KvnDataSet* m_dokZgody = nullptr;
    TKvnClientDataSet* m_slownikZgod = nullptr;
    bool m_zachowajPacjenta = false;
    QString FNumerZgody;
    std::unique_ptr<TP1_LekarzPiel> m_pracownik;
    QString FWynikXML;
    QString FWynik;
    QDateTime FNaCzas;
};
