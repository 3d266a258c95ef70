#pragma once

#include "p1/P1Nadawca.h"
#include "platform/xml/XmlDocument.h"
#include "prescriptions/eprescription/ObslugaReceptyWS.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class KvnDataSet;
class TdmPacjenci;
class TdmRecepty;
class TP1_Pacjent;
class TP1Wywolanie;

// The e-prescription module: sends the current prescription header of the patient to P1 as one
// package of signed documents, recovers its keys after a lost answer, reads the statuses, cancels
// the positions and searches the patient's prescriptions. Every operation works on the header row
// current in dmRecepty and on its positions.
//
// The platform's answer is never lost to a failed transaction of the caller: the documents and the
// send time are stored before the call, the call runs outside any write transaction, and what P1
// answered goes into a short transaction of its own, by key, as a record of the prescription's
// progress (the rows' audit columns untouched). The datasets are read again afterwards.
class TdmE_recepta : public QObject {
    Q_OBJECT

public:
    explicit TdmE_recepta(QObject* owner = nullptr);
    ~TdmE_recepta() override;

    TdmRecepty* dmRecepty = nullptr;
    TdmPacjenci* dmPacjenci = nullptr;

    // True when P1 returned the package key; false while P1 still processes it (no Blad, no
    // Ostrzezenie) or after a failure (Blad).
    bool WyslijRecepte();
    bool OdczytDanychPakietu();
    bool OdczytStatusow();
    bool AnulowanieRecepty();
    // Wykaz gets one row per prescription found (the fields it has of DataWyst, RealOd, RealDo,
    // Nazwa, Rodzaj, Status, Ilosc, Opakowanie, Odplatnosc, Realizacja).
    bool WyszukiwanieRecept(const QDateTime& dataOd, const QDateTime& DataDo, const QString& nazwaLeku,
                            int Status, int nrStrony, KvnDataSet* Wykaz, int rozmiarStrony, int& Ilosc);

    // The documents of the current position of Recepty, as they are signed (UTF-8). The parties
    // must be prepared (any operation does it; PrzygotujPakiet too).
    QByteArray ZbudujDokumentRecepty();
    QByteArray ZbudujDokumentAnulowania();
    // Builds and signs the document of every position of the current header into Pakiet(), with
    // the user's stored certificate (else the one chosen at the first signature), forgotten after.
    void PrzygotujPakiet();
    // The same with the certificate the caller has remembered (else the signing dialog), kept.
    void PodpiszPakiet();
    const QList<ObslugaReceptyWS::PozycjaPakietu>& Pakiet() const { return m_pakiet; }
    // The unsigned document of each position of the package, by the position's key.
    const QHash<int, QByteArray>& DokumentyPakietu() const { return m_dokumenty; }

    const QString& OstatniBlad() const { return FOstatniBlad; }
    bool Ostrzezenie() const { return FOstrzezenie; }
    bool Blad() const { return FBlad; }
    bool BrakZadania() const { return FBrakZadania; }
    const QString& Response() const { return FResponse; }
    int IloscPozycjiDoAnulowania() const { return FIloscPozycjiDoAnulowania; }
    int IloscAnulowanych() const { return FIloscAnulowanych; }
    int IloscOstrzezen() const { return FIloscOstrzezen; }
    int IloscBledow() const { return FIloscBledow; }
    // The prescription keys P1 gave last, "number=key".
    const QStringList& KluczeRecept() const { return FKluczeRecept; }

    static QString NazwaStatusuRecepty(int AStatus);
    static QString OpisWynikowRegul(const QString& APrefiks,
                                    const ObslugaReceptyWS::WynikWeryfikacjiZbioruRegulMT& AWynik);
    static QString OpisWeryfikacji(const QList<ObslugaReceptyWS::WeryfikowanaReceptaMT>& AWyniki);

    // The DOM documents of the last e-prescription and cancelling document built.
    XmlDocument Recepta;
    XmlDocument Anulowanie;

    TP1Wywolanie& Wywolanie() const { return *m_wywolanie; }

private:
    // A position of the header as the database holds it now.
    struct Pozycja {
        int Klucz = 0;
        int Nr = 0;
        QString Numer;
        QString KluczP1;
        QString Status;
    };
    struct Naglowek {
        int Klucz = 0;
        QString IdZadania;
        QString KluczP1;
        int Wersja = 0;
        QString Uwagi;
        QList<Pozycja> Pozycje;
    };
    class Operacja;

    void PrzygotujPakietWTransakcji();
    static void WOdczycie(const std::function<void()>& APraca);
    void PrzygotujDaneP1();
    void ZwolnijPacjenta();
    Naglowek CzytajNaglowek() const;
    // Makes the position current in Recepty.
    void NaPozycji(const Pozycja& APozycja);
    QByteArray PodpiszPozycjeRecepty(const QByteArray& ADokument, int APozycja);
    QByteArray PodpiszAnulowanie(const QByteArray& ADokument);
    void ZapiszPakietRecept(QString& idZadania, bool& zapisano);
    bool WyszukajRecepteWystawiajacego(const QString& ARoot, const QString& AExtension);
    bool OdczytajDaneDostepowe(const QString& AKluczRecepty);
    void AnulujPozycjeRecepty(const Pozycja& APozycja);
    bool SprawdzWynik(const ObslugaReceptyWS::WynikMT& AWynik, bool AZglosBlad);
    // The call outside any write transaction; the answer's element, a fault raised.
    XmlNode Wywolaj(const QString& AOperacja, const ObslugaReceptyWS::Dane& ADane);
    // The call with its failure kept as the last error (FBlad); a null element then.
    XmlNode WywolajZBledem(const QString& AOperacja, const ObslugaReceptyWS::Dane& ADane);
    // The work in a transaction of its own.
    static void Transakcja(const std::function<void()>& APraca);
    static void Wykonaj(const QString& ASql, const QVariantList& AParametry);
    QString Teraz(const QString& APrzedrostek) const;
    QString Numer(int APozycja) const;

    std::unique_ptr<TP1Wywolanie> m_wywolanie;
    TP1Nadawca m_nadawca;
    std::unique_ptr<TP1_Pacjent> m_pacjent;
    QList<ObslugaReceptyWS::PozycjaPakietu> m_pakiet;
    // The unsigned document of each position of the package, by the position's key.
    QHash<int, QByteArray> m_dokumenty;
    // The document number in the package of each position, by the position's key.
    QHash<int, int> m_lp;
    Naglowek m_naglowek;

    QString FOstatniBlad;
    QString FKluczPakietu;
    QString FKluczRecepty;
    QString FKodPakietu;
    QString FIdZadania;
    QStringList FKluczeRecept;
    int FIloscPozycjiDoAnulowania = 0;
    int FIloscAnulowanych = 0;
    int FIloscOstrzezen = 0;
    int FIloscBledow = 0;
    bool FOstrzezenie = false;
    bool FBlad = false;
    QString FBladMajor;
    QString FBladMinor;
    bool FBrakZadania = false;
    QString FResponse;
};
