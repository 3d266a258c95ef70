#pragma once

#include "pharmacy/KontekstyApteczki.h"
#include "reports/tmpKvnWorkForm.h"

#include <QString>
#include <functional>

class QLineEdit;
class TdmInwentaryzacja;

// What the posting of a stocktaking's differences made: the issue of the shortages and the
// receipt of the surpluses (keys 0 and empty descriptions when not made) and the lines of each.
struct TPrzeksiegowanieRoznic {
    int DokNiedobory = 0;
    int DokNadwyzki = 0;
    QString OpisNiedobory;
    QString OpisNadwyzki;
    int PozycjeNiedoborow = 0;
    int PozycjeNadwyzek = 0;
};

// Turns the loaded stocktaking's differences into stock documents dated the day after it, in the
// period of that day: the shortages into one "IR" issue, the surpluses into one "IP" receipt,
// both naming the stocktaking in INWENT; the stocktaking's remarks name them. Runs in the
// caller's transaction (one of its own without one). AUwaga gets each line of the remarks,
// ALicznik each stocktaking line passed. Nothing is made without a difference.
TPrzeksiegowanieRoznic
PrzeksiegujRozniceInwentaryzacji(TdmInwentaryzacja& AInwentaryzacja,
                                 const std::function<void(const QString&)>& AUwaga = {},
                                 const std::function<void()>& ALicznik = {});

inline constexpr char kModulInwentaryzacji[] = "moduł inwentaryzacji";
// The stocktaking module whose loaded document the posting window works on.
using TKontekstPrzeksiegowaniaRoznic = TKontekstObiektuApteczki<TdmInwentaryzacja, kModulInwentaryzacji>;

// "Przeksięgowanie różnic inwentaryzacyjnych": the batch window over the context's stocktaking
// module; its work action runs the posting above in one transaction.
class TwrkPrzeksiegowanieRoznicInwent : public TkvnWorkForm {
    Q_OBJECT

public:
    explicit TwrkPrzeksiegowanieRoznicInwent(QWidget* parent = nullptr);
    ~TwrkPrzeksiegowanieRoznicInwent() override;

    void Install() override;
    void KvnTestForm() override;

    QLineEdit* OpisInwent = nullptr;
    QLineEdit* DataWyst = nullptr;
    QLineEdit* DokNiedobory = nullptr;
    QLineEdit* DokNadwyzki = nullptr;
    QLineEdit* OpisNiedobory = nullptr;
    QLineEdit* OpisNadwyzki = nullptr;

protected:
    void DoDBExecute() override;

private:
    TdmInwentaryzacja* FdmInwentaryzacja = nullptr;
};
