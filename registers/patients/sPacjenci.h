#pragma once

#include "registers/lookups/SzukanieRejestru.h"
#include "ui/forms/tmpKvnSeekForm.h"

#include <QPointer>
#include <memory>

class QLabel;
class TKvnCheckBox;
class TKvnClientDataSet;
class TKvnComboBox;
class TKvnEdit;
class TKvnOpenDataObject;
class TdmPacjenci;

// What the patient look-up is opened on: a PESEL, a patient number and a surname (and first
// name) to search at once, the clinic-registration mode, the caller's clinic (unit key), and the
// caller's client dataset that is opened on the chosen patient.
struct TKontekstWyboruPacjenta {
    static constexpr const char* Opis = "warunki wyboru pacjenta";
    QString Pesel;
    QString Numer;
    bool Rejestracja = false;
    QString Nazwisko;
    int Poradnia = 0;
    TKvnClientDataSet* Wywolujacy = nullptr;
    // Arguments 0 the PESEL, 1 the number, 2 the registration mode, 3 the surname, 4 the clinic;
    // the parameter object the caller's dataset.
    static TKontekstWyboruPacjenta ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// The patient look-up ("Wybór osoby") of all programs: by surname and first name (optionally
// followed by the street), by one chosen identifier, by registration in the caller's clinic and
// by activity. The first of the PESEL, the number and the surname of the context that is given
// is searched on activation; the others are ignored.
class TskPacjenci : public TkvnSeekForm {
    Q_OBJECT

public:
    explicit TskPacjenci(QWidget* parent = nullptr);
    ~TskPacjenci() override;

    // The entry of the visit-data object's patient searches: opens the look-up modally in the
    // caller's variable (made when empty) with `pacjenci` (the caller's patient dataset, may be
    // null) as the parameter object and the arguments above. Returns the chosen patient's key;
    // 0 when the person cancels or the window raises (the error is shown to the person).
    static int SzukajModalnie(QPointer<TskPacjenci>& okno, TKvnClientDataSet* pacjenci,
                              const TVarRecsArray& args);

    void Install() override;
    void OpenData(bool ARefresh) override;
    void SetResult() override;
    void KvnTestForm() override;
    void FormActivate() override;

    TdmPacjenci* dmPacjenci() const { return m_dmPacjenci.get(); }
    TKvnOpenDataObject* OpenDataObject() const { return m_openDataObject.get(); }
    // The clinic last taken from the context; 0 before the first opening.
    int Poradnia() const { return m_poradnia; }

    TKvnEdit* NazwiskoImie = nullptr;
    TKvnComboBox* Rodzaj = nullptr;
    TKvnEdit* Pozostale = nullptr;
    TKvnCheckBox* PacjenciPoradni = nullptr;
    QLabel* lblNumerPoradni = nullptr;
    TKvnEdit* NumerPoradni = nullptr;
    TKvnComboBox* Aktywnosc = nullptr;

private:
    // Puts the text into the field as if typed there and searches.
    void SzukajW(TKvnEdit* pole, const QString& tekst);
    bool PoradniaMaPacjentow(int zaklad) const;

    std::unique_ptr<TdmPacjenci> m_dmPacjenci;
    std::unique_ptr<TKvnOpenDataObject> m_openDataObject;
    TPolaSzukania m_pola{*m_openDataObject};
    int m_poradnia = 0;
    bool m_aktywacja = false;
};
