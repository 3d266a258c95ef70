#pragma once

#include <QString>
#include <functional>

class KvnDataSet;
class QWidget;
class TKvnClientDataSet;

// The look-ups the admission-basis frame opens that live in windows of other subsystems or of
// other registers' windows: each subsystem sets its entry when it is part of the program. While an
// entry is empty the frame hides the action that needs it. Every entry opens its window modally
// and answers whether the user chose (OK).
struct TWyboryPodstawy {
    // The chosen row of a look-up, handed to the frame's choice handlers.
    using Wybrano = std::function<void(KvnDataSet& AWiersz)>;

    // The persons look-up for a doctor: its arguments ('L', then 'Z' or 'F' with a key and a text
    // when the referring unit or firm is set) and the handler of the chosen person.
    std::function<bool(QWidget* AParent, const QString& ATypPracodawcy, int APracodawca, const QString& AOpis,
                       const Wybrano& AWybrano)>
        Lekarz;
    // The persons form on a person (0: a new one) of group 'L'; the handler gets the saved person.
    std::function<bool(QWidget* AParent, int AOsoba, const Wybrano& AWybrano)> OsobaLekarza;
    // The units look-up with the argument 'P'.
    std::function<bool(QWidget* AParent, const Wybrano& AWybrano)> Zaklad;
    // The TERYT tree look-up; the chosen seven-character code, empty when nothing was chosen.
    std::function<QString(QWidget* AParent)> KodTeryt;

    // The program's entries (main thread); at first the registers' own look-ups and persons form
    // for the doctor, unit and commune choices, and none of the clinic's.
    static TWyboryPodstawy& Current();
    // The registers' own entries: persons look-up and form, units look-up, TERYT tree.
    static TWyboryPodstawy Rejestrow();
};
