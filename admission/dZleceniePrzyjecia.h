#pragma once

#include "orders/schedules/dGrafiki.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

// Another order of the patient still to be done, booked for a moment: its executing unit and
// person, the moment, and that person's name.
struct TZlecenieDoWykonania {
    int Zaklad = 0;
    int Osoba = 0;
    QDateTime NaKiedy;
    QString Nazwisko;
};

// An hour asked of a duty for the patient's visit; the database takes it only between the two
// bounds, and gives each of "Jednorazowo" visits of one booking a slot of its own.
struct TTerminWizyty {
    int Dyzur = 0;
    int Pacjent = 0;
    int Pobyt = 0;
    int Osoba = 0;
    QDateTime NaKiedy;
    int Jednorazowo = 1;
    QDateTime MinData;
    QDateTime MaxData;
    int Kto = 0;
};

// A procedure of the catalogue as the booking lists it to be done.
struct TProceduraDoWykonania {
    QString Nazwa;
    QString Mkpm;
    QString Symbol;
};

// What the moved order was before the booking ended it, to be put back when the booking is
// taken back: its state, its queue mark and its queue number (0: none).
struct TPrzenoszoneZlecenie {
    int Klucz = 0;
    QString Stan;
    QString Kolejka;
    int NrKolejki = 0;
};

// The reads and writes of the clinic booking dialog beyond the orders module: the dictionaries
// and look-ups it shows, the reservation of an hour and of the devices, the outside bookings'
// keys, and the taking back of a whole booking.
class TdmZleceniePrzyjecia {
public:
    // Which outside booking's key an order keeps.
    enum class KluczZewnetrzny { ZnanyLekarz, Portal };

    // The payer of each service kind ("TDZ") that names one, by the kind's ident.
    static QMap<QString, QString> PlatnicyRodzajowUslug();
    // The active devices of the person, by name; a device's count, visits at once and minutes
    // are at least 1, 1 and (when none are given) 10.
    static std::vector<TOpisAparatu> AparatyOsoby(int AOsoba);
    // The holidays ('S') from the first day up to, not including, the second.
    static int SwietaWOkresie(const QDate& AOd, const QDate& ADo);
    // The persons with duties on the served unit from the moment, by surname and first name.
    static std::vector<std::pair<int, QString>> OsobyZDyzurami(int AZaklad, const QDateTime& AOd);
    // The procedure of the catalogue; none for a key of no procedure.
    static std::optional<TProceduraDoWykonania> Procedura(int AKlucz);
    // The patient's orders to be done ('D', 'W') that have a moment.
    static std::vector<TZlecenieDoWykonania> ZleceniaDoWykonania(int APacjent);
    // Reserves the hour through the database's REZERWACJA_WIZYTY, up to three tries: the new
    // order's key, 0 when the hour is taken (a locked duty or a failed try counts as taken).
    static int RezerwacjaWizyty(const TTerminWizyty& ATermin);
    // Reserves the device's hour for the order on the duty, inside the caller's transaction.
    static void RezerwacjaAparatu(int AAparat, int ADyzur, int AZlecenie, const QDateTime& AOd);
    // Keeps the outside booking's key in the order, in a transaction of its own.
    static void ZapiszKluczZewnetrzny(KluczZewnetrzny AKlucz, int AZlecenie, int AWartosc);
    // Takes back the booking's orders with their procedures and device hours, and puts the moved
    // order back as it was, all in one transaction.
    static void WycofajZlecenia(const QList<int>& AZlecenia,
                                const std::optional<TPrzenoszoneZlecenie>& APrzenoszone);
};
