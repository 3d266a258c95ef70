#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>
#include <vector>

class TKvnClientDataSet;

// One payment the portal took, as it is written to the patient's payments.
struct TPlatnoscPortalu {
    int Klucz = 0;
    int Pacjent = 0;
    QDateTime Czas;
    QString Dzialanie;
    int Osoba = 0;
    int Zaklad = 0;
    double Winien = 0;
    double Rabat = 0;
    double Ma = 0;
    int Rok = 0;
    int Miesiac = 0;
    QString Typ;
    // Empty for a monthly fee.
    std::optional<int> IdCennik;
    std::optional<int> IdCena;
    std::optional<QString> NazwaCeny;
};

// A journal row of a portal call whose answer is kept.
struct TZlecenieZOdpowiedzia {
    QString Rodzaj;
    QString Dane;
    QString Odpowiedz;
};

// A journal row of a portal call not finished in the system.
struct TZlecenieNiedokonczone {
    int Klucz = 0;
    QDateTime Czas;
    QString Rodzaj;
    bool ZOdpowiedzia = false;
};

// The patient's portal payments and the journal of the calls made to the portal for them
// (EROZLICZENIA_ZLECENIA). The writes run inside the caller's transaction.
class TdmERozliczenia {
public:
    // "Surname Name" of a patient (none when there is no such patient).
    static std::optional<QString> NazwiskoImie(int APacjent);
    // The patient's payments, by time, opened in the caller's dataset.
    static void PlatnosciOtworz(TKvnClientDataSet& APlatnosci, int APacjent);
    // Whether any of the months from the first one on is paid for the action already.
    static bool OkresOplacony(int APacjent, const QString& ADzialanie, int ARok, int AMiesiac, int AIlosc);
    static int ZapiszZamiar(int APacjent, int AOsoba, const QString& ARodzaj, const QString& ADane,
                            const QString& AStan);
    // The row's state with the answer kept when none is given, and its error (empty: none).
    static void StanZlecenia(int AZlecenie, const QString& AStan, const QString& AOdpowiedz,
                             const QString& ABlad);
    // The row's state, its error cleared.
    static void ZlecenieZakonczone(int AZlecenie, const QString& AStan);
    static bool JestPlatnosc(int AKlucz);
    // The person of the symbol (0: none).
    static int OsobaPoSymbolu(const QString& ASymbol);
    static void DopiszPlatnosc(const TPlatnoscPortalu& APlatnosc);
    static void AnulujPlatnosc(int AKlucz);
    static std::optional<TZlecenieZOdpowiedzia> ZlecenieZOdpowiedzia(int AZlecenie, int APacjent,
                                                                     const QString& AStan);
    static QList<int> ZleceniaZOdpowiedzia(int APacjent, const QString& AStan);
    static std::vector<TZlecenieNiedokonczone> Niedokonczone(int APacjent, const QString& AStan);
};
