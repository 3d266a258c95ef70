#pragma once

#include "platform/dicom/KvnDicomUrzadzenie.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>

// The modality-worklist answer, prepared before listening: the values of the attributes by tag
// (group << 16 | element), those of the scheduled procedure step item apart. An attribute goes
// into the answer only when the query asks for it; the step sequence always does.
struct KvnDicomWorklista {
    QHash<quint32, QString> Atrybuty;
    QHash<quint32, QString> Pozycja;
};

// DCMTK sits in the DICOM part (libkvn_dicom.so), opened at the first DICOM file, listener, send
// or retrieve; the classes of platform/dicom reach it through these interfaces. No exception
// crosses between the part and the programs: a failure comes back as its message.

// A DICOM file read into memory, with its image when it has one.
class KvnDicomPlik {
public:
    virtual ~KvnDicomPlik() = default;
    // False with the reason when the file cannot be read.
    virtual bool Wczytaj(const QString& plik, QString& blad) = 0;
    virtual void Zamknij() = 0;
    virtual QString SopClassUID() const = 0;
    virtual QByteArray Dokument() const = 0;
    virtual int Klatki() const = 0;
    virtual bool Monochromatyczny() const = 0;
    virtual double SzerokoscOkna() const = 0;
    virtual double PoziomOkna() const = 0;
    virtual QImage Renderuj(int klatka, double szerokosc, double poziom) const = 0;
    virtual QString Atrybuty() const = 0;
};

// What a listener reports, on its own thread.
class KvnDicomZdarzenia {
public:
    virtual ~KvnDicomZdarzenia() = default;
    virtual void ObrazOdebrany(const QString& plik) = 0;
    virtual void WorklistaWyslana() = 0;
    virtual void PytanieNieWorklisty() = 0;
    virtual void PytanieNierozpoznane() = 0;
};

// A listener at work; it stops and waits for its thread when destroyed.
class KvnDicomSerwer {
public:
    virtual ~KvnDicomSerwer() = default;
};

// The entry points of the part; each returns an empty text when it worked, else the message.
struct KvnDicomFunkcje {
    KvnDicomPlik* (*NowyPlik)();
    QString (*Wyslij)(const QString& plik, const QString& host, int port, const QString& callingAE,
                      const QString& calledAE, int& status);
    QString (*Pobierz)(const KvnDicomUrzadzenie& urzadzenie, const QString& patientId, const QDate& day,
                       const QString& folder, QStringList& pliki);
    QString (*Nasluchuj)(const KvnDicomUrzadzenie& urzadzenie, const KvnDicomWorklista* worklista,
                         const QString& folder, KvnDicomZdarzenia& zdarzenia, KvnDicomSerwer*& serwer);
};

// The part's entry points, opened at the first call; a part that cannot be opened throws
// EKvnError telling why.
const KvnDicomFunkcje& KvnDicomCzesc();
