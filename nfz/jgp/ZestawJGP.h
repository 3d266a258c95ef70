#pragma once

#include "nfz/bindings/jgp_wej_xbind.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <vector>

// A hospital stay as the JGP grouper's input message carries it, read once from the stay (or
// from a batch's own query), so that a message can be written without a stay object.
struct TPobytJGP {
    struct Procedura {
        QString mkpm;
        // Written only for the procedures of the current ward, which carry their names.
        QString nazwa;
        QDateTime data;
    };
    // A ward movement with the unit's symbol and the movement's NFZ service code.
    struct Ruch {
        int pobyt = 0;
        int wizyta = 0;
        int zaklad = 0;
        QDateTime przyjecie;
        QDateTime wypis;
        QString chorobaZas1;
        QString chorobaWsp1;
        QString chorobaWsp2;
        QString chorobaWsp3;
        QString symbol;
        QString kodSwiadczMz;
        std::vector<Procedura> procedury;
    };

    int pobyt = 0;
    int charakter = 0;
    // The hospitalisation mode; 0 writes nothing of the stay.
    int tryb = 0;
    QString trybPrzyjecia;
    QDateTime przyjecie;
    QString trybWypisu;
    QDateTime wypis;
    QString wskZgody;
    // "M", "K", "N" or anything else.
    QString plec;
    QDate urodzenie;
    // The discharge diagnoses.
    QString chorobaZas1;
    QString chorobaWsp1;
    QString chorobaWsp2;
    QString chorobaWsp3;
    // By admission.
    std::vector<Ruch> ruchy;
};

// Writes the stay into an empty input set; true when a ward service with a main diagnosis was
// written, or for a simulation ("symulacja" "Tak").
bool ZapiszZestawJGP(const TPobytJGP& pobyt, jgp_wej::TXMLZestawswiadczenJGP zestaw, int nrWersji,
                     bool symulacja);

// The ward-service identifier: the stay key followed by the visit number in three digits.
qint64 IdSwiadczeniaJGP(int pobyt, int wizyta);
int WizytaZIdSwiadczenia(qint64 id);
int PobytZIdSwiadczenia(qint64 id);
