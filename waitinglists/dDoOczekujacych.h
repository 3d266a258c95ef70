#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

// What the ward's own settings say to the waiting-list entry.
struct TOddzialOczekujacych {
    bool ObslugaLozek = false;
    // Days of a stay whose type gives none.
    int DlugoscPobytu = 31;
};

struct TLozkaOddzialu {
    int Ilosc = 0;
    // Free beds less the admissions already ordered to the ward for other patients.
    int Wolne = 0;
};

struct TPrzyjeciaDnia {
    QDate Dzien;
    int Ilosc = 0;
};

struct TPobytNaOddziale {
    QDateTime Przyjecie;
    QDateTime Wypis;
    QString TypWizyty;
};

struct TPlanowanePrzyjecie {
    QDate NaKiedy;
    QString TypWizyty;
};

struct TOperacjeSali {
    QDate Dzien;
    QString Sala;
    int Ilosc = 0;
};

// The reads of the waiting-list entry: the ward's patients and beds, the waiting orders (TYP 'C',
// STAN 'D') planned for a ward or a block, and whether the patient waits already.
class TdmDoOczekujacych {
public:
    // Patients staying on the ward now.
    static int PacjenciOddzialu(int AZaklad);
    static TOddzialOczekujacych UstawieniaOddzialu(int AZaklad);
    // A bed belongs to the ward directly or, without a unit of its own, through its room; the
    // patient's own ordered admission does not take a free bed.
    static TLozkaOddzialu LozkaOddzialu(int AZaklad, int APacjent);
    // The unit's settings text (DANE), empty when there is no such unit.
    static QString DaneZakladu(int AZaklad);
    // The ward's waiting admissions (not block-only) from AOd before ADo, counted by planned time;
    // of one doctor when given.
    static std::vector<TPrzyjeciaDnia> PrzyjeciaOddzialu(int AZaklad, const QDateTime& AOd,
                                                         const QDateTime& ADo, std::optional<int> ALekarz);
    // The ward's stays admitted before ADo and not discharged before AOd.
    static std::vector<TPobytNaOddziale> PobytyOddzialu(int AZaklad, const QDateTime& AOd,
                                                        const QDateTime& ADo);
    // The ward's waiting admissions (not block-only) from AOd before ADo, by planned time.
    static std::vector<TPlanowanePrzyjecie> PlanowanePrzyjecia(int AZaklad, const QDateTime& AOd,
                                                               const QDateTime& ADo);
    // The block's waiting operations from AOd before ADo, counted per day and room.
    static std::vector<TOperacjeSali> OperacjeBloku(int ABlok, const QDateTime& AOd, const QDateTime& ADo);
    // Whether the patient waits for an admission to the ward under another stay.
    static bool OczekujeNaOddzial(int APacjent, int AZaklad, int APobyt);
    // Whether the patient waits for an operation under another stay.
    static bool OczekujeNaOperacje(int APacjent, int APobyt);
};
