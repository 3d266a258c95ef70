#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <vector>

// A per-diem service registered for the visit.
struct TSwiadczenieOsobodni {
    int Swiadczenie = 0;
    QString Nazwa;
    QDateTime Od;
    QDateTime Do;
    double Ilosc = 0;
    double IloscRozl = 0;
    double Punkty = 0;
};

// The reads of the per-diem settlement dialog.
class TdmRozliczanieOsobodni {
public:
    // "Surname Name" of the patient; empty when there is no such patient.
    static QString NazwiskoImie(int APacjent);
    // The visit's per-diem services (schemes OB and OZ) to the cash desk, not cancelled, that
    // overlap the days from AStart to AKoniec, by their start.
    static std::vector<TSwiadczenieOsobodni> Swiadczenia(int APacjent, int APobyt, int AZaklad, int AWizyta,
                                                         const QDate& AStart, const QDate& AKoniec);
};
