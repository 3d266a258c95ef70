#pragma once

#include "ui/forms/tmpKvnSeekForm.h"

#include <QDate>
#include <memory>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QRadioButton;
class TKvnComboBox;
class TKvnOpenDataObject;
class TdmZlecenia;

// The "Pacjent Znanego Lekarza" choice at the last pick of the planned visits: true "Nowy", false
// "Wyszukaj".
inline bool ZleceniaGabinetuNowyPacjentZnanegoLekarza = false;

// What the planned visits are opened on: the unit, the day (none: the server's), the person with
// the name shown, the unit group and whether the person filter is fixed.
struct TKontekstZlecenGabinetu {
    static constexpr const char* Opis = "gabinet, dzień i osoba zaplanowanych wizyt";
    int Gabinet = 0;
    QDate Dzien;
    int Osoba = 0;
    QString NazwaOsoby;
    QString Grupa;
    bool StalaOsoba = false;
    // Arguments 0 the unit, 1 the day (whole days since 30 December 1899; 0 none), 2 the person,
    // 3 the person's name, 4 the unit group, 5 the person filter fixed.
    static TKontekstZlecenGabinetu ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// "Wykaz zaplanowanych wizyt": the visits planned in one unit for one day, with patient, number,
// hour, state, visit type, payer and who ordered them. Arguments: 0 the unit, 1 the day (whole
// days since 30 December 1899), 2 the person, 3 the person's name, 4 the unit group, 5 the
// person filter fixed. A day after the server's date is browsed but cannot be picked.
class TskZleceniaGabinetu : public TkvnSeekForm {
    Q_OBJECT

public:
    explicit TskZleceniaGabinetu(QWidget* parent = nullptr);
    ~TskZleceniaGabinetu() override;

    void Install() override;
    void OpenData(bool ARefresh) override;
    void KvnTestForm() override;

    TdmZlecenia* dmZlecenia() const { return m_dmZlecenia.get(); }
    void PokazUwagi();

    QDateEdit* eNaKiedy = nullptr;
    QCheckBox* cbDlaOsoby = nullptr;
    TKvnComboBox* cbTypWizyty = nullptr;
    TKvnAction* actUwagi = nullptr;
    // "Pacjent Znanego Lekarza": shown for a booking from the online platform whose patient is not
    // in the register yet.
    QGroupBox* gbPacjentZnanegoLekarza = nullptr;
    QRadioButton* rbNowy = nullptr;
    QRadioButton* rbWyszukaj = nullptr;

private:
    void Warunek(const char* APole, const QVariant& AWartosc);

    std::unique_ptr<TdmZlecenia> m_dmZlecenia;
    std::unique_ptr<TKvnOpenDataObject> m_warunki;
    QDate m_dataSerwera;
    int m_osoba = 0;
    QDate m_dzien;
    QString m_grupa;
    bool m_pierwsze = true;
    bool m_ustawianie = false;
    int m_wierszZnanegoLekarza = 0;
};
