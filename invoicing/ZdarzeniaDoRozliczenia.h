#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>
#include <utility>

class TKvnCheckListBox;
class TKvnDBAction;
class TdlgDialogs;
class TdmRozliczaniePacjenta;

// The patient's events a commercial product may be made of: procedures of the medical record
// ("R"), performed services ("S"), clinic visits (the kind of their price: "P", "Z", "D"), ward
// stays ("O") and the drugs of one product given in one ward stay ("L"). An event is offered while
// the components counting it are even in number (none, or every settlement corrected), so a
// settled event comes back once its product is corrected.
namespace rozliczenie {

enum class TZrodlo { Procedury, Swiadczenia, Wizyty, Pobyty, Leki };

// One event priced under one sale price.
struct TZdarzenie {
    QString klucz; // the event key: a number, or "stay/unit/visit" and "product/stay/unit/visit"
    QString typ;   // the component's type
    QString opis;
    int cena = 0;
    QString rodzaj; // the price's kind
};

// What decides the prices of one reading: the SQL joining alias C (CenySprzedazy) to the event's
// rows, extra conditions on the rows and the price, and their parameters in order. The texts are
// program code only; every value goes in as a parameter.
struct TCenyZdarzen {
    QString zlaczenie;
    QVariantList parametryZlaczenia;
    QStringList warunki;
    QVariantList parametryWarunkow;
    // The description's joints: between the unit and the item, before a drug's name; whether a
    // visit names the person's second name too.
    QString lacznikPozycji = QStringLiteral(" : ");
    QString lacznikLeku = QStringLiteral(" - ");
    bool drugieImie = false;
};

// The statement of a source's reading and its parameters in order.
struct TZapytanieZdarzen {
    QString sql;
    QVariantList parametry;
};
TZapytanieZdarzen ZapytanieZdarzen(TZrodlo AZrodlo, int APacjent, int APobyt, const TCenyZdarzen& ACeny);

// The events of a source of the patient from the stay on (0: every stay), in order of date and
// key, that are not settled now.
QList<TZdarzenie> Zdarzenia(TZrodlo AZrodlo, int APacjent, int APobyt, const TCenyZdarzen& ACeny);

// Conditions on a price C shared by the readings.
QString WarunekAktualnejCeny();
// A firm price under the firm's standing contract valid on the day, with the package (empty: a
// firm price of no package); its parameters are added to AParametry.
QString WarunekCenyFirmowej(int AFirma, const QDate& AData, const QString& APakiet, QVariantList& AParametry);
// No performing persons for the price, or the doctor among them.
QString WarunekLekarza(int ALekarz, QVariantList& AParametry);
// The event's unit (an SQL column) among the price's executing units, when it has any.
QString WarunekJednostek(const QString& AKolumnaZakladu);

// The standing contract of the firm valid on the day with a firm price of the price and package:
// contract and version, or 0 and 0.
std::pair<int, int> UmowaDlaCeny(int AFirma, const QDate& AData, int ACena, const QString& APakiet);

// A new component of the module's current product for the event, with its stay, visit and unit
// read from the event's row (left empty when the row is gone), saved at once.
void DopiszSkladnik(TdmRozliczaniePacjenta& ADm, int APacjent, const QString& AKlucz, const QString& ATyp,
                    int ACena);

// The events' check list of a settlement dialog and its "OK" (AZapisz), which asks or checks in
// APrzed, writes in AZapis inside the transaction and closes the dialog once written; it is
// enabled (form state WYBRANO) while something is ticked.
TKvnCheckListBox* ListaZdarzen(TdlgDialogs& ADialog, TKvnDBAction*& AZapisz, std::function<void()> APrzed,
                               std::function<void()> AZapis);
// The number of ticked lines.
int Zaznaczone(const TKvnCheckListBox& AWykaz);

// The price's kind ("rodzaj"), empty for no price.
QString RodzajCeny(int ACena);
// A component of a composite price: its type ("R" procedure, "S" service, "I" another price),
// the component's key and, for another price, that price's kind; trimmed, in the order read.
struct TSkladnikCeny {
    QString typ;
    int skladnik = 0;
    QString rodzaj;
};
QList<TSkladnikCeny> SkladnikiCeny(int ACena);
// The price's first component of the type, 0 when it has none.
int PierwszySkladnikCeny(int ACena, const QString& ATyp);
// The current composite prices that include the price as a component, by key: key and name.
QList<std::pair<int, QString>> CenyZlozoneZeSkladnikiem(int ACena);

} // namespace rozliczenie
