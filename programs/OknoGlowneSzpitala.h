#pragma once

#include <QString>
#include <functional>
#include <memory>

class QLabel;
class QAction;
class QMainWindow;
class QMenu;
class QObject;
class QWidget;
class TKvnProgram;
class TdmRecepty;
class TdmZwolnienia;
class TkvnForm;
class TkvnProg;
class TobjSzpitala;

// What the main windows of the ward and the admission room share around their hospital-stay
// object: the "EDYCJA" label, the status bar of three panels, the rights of the patient windows,
// the e-WUŚ states, the prescriptions module of the session and the texts of the stay's state.

// The program's identifier and name, with the project's program and database versions.
void TozsamoscProgramu(TKvnProgram& AProgram, const QString& AId, const QString& ANazwa);
// The caption of the unit's item of a unit menu, empty when the menu has none.
QString NazwaZakladuMenu(const QMenu& AMenu, int AZaklad);
// The menu's one item, nullptr when it holds none or several.
QAction* JedynaPozycja(const QMenu& AMenu);
// The red "EDYCJA" label of the menu column, hidden; a click on it reaches AFilter.
QLabel* EtykietaEdycji(QWidget* AParent, QObject* AFilter);
// The status bar's three panels (widths 400, 300, 400).
void PanelePaskaStanu(QMainWindow& AOkno, QLabel* (&APanele)[3]);
// The user states of the patient windows (PACJENCISEEK, PACJENCIEDIT, PACJENCINEW, PACJENCI) and
// of the patient's settlement (ROZLICZANIE).
void PrawaPacjentow(TkvnForm& AForm);
// The user states PRAWODOEWUS and USEREWUS from the user's e-WUŚ data.
void PrawaEWUS(TkvnForm& AForm);
// The hospital-stay object of the logged-in user: installation type and state, the user's
// connection, the examination module (its dataset marked as the examination), the stays' visit
// type.
std::unique_ptr<TobjSzpitala> ObiektSzpitalaUzytkownika(const QString& ATyp, const QString& AStan);
// The prescriptions module of the session over the stay object's patients and stays, registered in
// it as "dmRecepty".
std::unique_ptr<TdmRecepty> ModulRecept(TobjSzpitala& AObj);
// The wards of the user's rights (tab "ODDZIALY") in the submenu and the popup; an item's click
// runs AWybor with the ward's key and caption, its failure shown. True when a ward is offered.
bool MenuOddzialow(TkvnProg& AOkno, QMenu* AMenu, QMenu* APopup,
                   const std::function<void(int AZaklad, const QString& ANazwa)>& AWybor);
// The ward choice of a popup that offers exactly one ward, run at once.
void JedynyOddzial(const QMenu& APopup,
                   const std::function<void(int AZaklad, const QString& ANazwa)>& AWybor);
// The ward the stay object works on ("OddzialSzpitala"), 0 without an object or a ward.
int OddzialObiektu(const TobjSzpitala* AObj);
// A right of tab "ODDZIALY" on the ward holding one of the accepted values.
bool PrawoOddzialu(int AZaklad, const char* APrawo, const char* AWartosci);
// The ward rights both ward programs read at a ward choice: the stay object's changes after
// signing (always for a physician), after NFZ sending and after settlement, and the user states
// PRNODDZIAL (always for a physician) and ZESTODDZIAL.
void PrawaOddzialu(TkvnForm& AForm, TobjSzpitala& AObj, int AZaklad, bool ALekarz);
// The sick-leave module of the session over the stay object's patients, registered in it as
// "dmZwolnienia"; its doctor follows the stay (TobjSzpitala::LekarzDoModulow).
std::unique_ptr<TdmZwolnienia> ModulZwolnien(TobjSzpitala& AObj);
// "Podpisano …" with the change after signing, empty without signatures.
QString OpisPodpisow(TobjSzpitala& AObj);
// "Status NFZ : …", empty without a status.
QString OpisStatusuNFZ(TobjSzpitala& AObj);
// The stay's whole record signed in the medical-history signing dialog (kind ARodzaj, "I" or
// "S"), under the user's name: ABuduj makes the document under the hourglass first. AWolno: the
// user may sign.
void PodpisHistoriiChoroby(TobjSzpitala& AObj, const QString& ARodzaj, bool AWolno, QWidget* AMaster,
                           const std::function<void()>& ABuduj);
// The status bar's NFZ panel: the status, and for a discharged stay the note on its NFZ errors;
// ABledy tells whether the note is "Błędy NFZ w danych pobytu".
QString OpisNFZPobytu(TobjSzpitala& AObj, bool& ABledy);

// "Grupowa obsługa systemu e-WUŚ" over the main window's stay object, modal and released after
// closing; the user's eWUS login and password go to it as arguments, in memory only.
void GrupowyEWUS(TobjSzpitala& AObj, TkvnForm* AMaster);
