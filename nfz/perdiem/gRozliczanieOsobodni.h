#pragma once

#include "ui/dialogs/KvnDialogs.h"

#include <QDate>
#include <QString>
#include <functional>
#include <memory>

class KvnDataSet;
class KvnDataSource;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class TKvnAction;
class TKvnCheckBox;
class TKvnClientDataSet;
class TKvnDBAction;
class TKvnDBGrid;
class TdmRuchSzpitalny;
class TdmSwiadczeniaPacjenta;
class TobjSzpitala;
struct TWybraneSwiadczenie;

// What the per-diem settlement works on: the stay object with its current ward stay.
struct TKontekstRozliczeniaOsobodni {
    static constexpr const char* Opis = "obiekt pobytu szpitalnego";
    TobjSzpitala* Szpital = nullptr;
};

// "Rozliczanie osobodni": one month of the current ward stay cut into settlement periods (days
// in hospital, days on a pass, days already covered by per-diem services), the periods still
// open filled with the unit's per-diem services or one chosen by hand, and the planned services
// registered as NFZ services of the stay. A period covers the days after Poczatek up to and
// including Koniec, so neighbours share a boundary; from the 181st day of the stay on a period
// is a long stay, settled with its own services when the unit has them.
class TdlgRozliczanieOsobodni : public TdlgDialogs {
    Q_OBJECT

public:
    explicit TdlgRozliczanieOsobodni(QWidget* parent = nullptr);
    ~TdlgRozliczanieOsobodni() override;

    void Install() override;

    // Rebuilds the periods of the chosen month; raises when the month lies outside the stay.
    void OdczytajOkresy();
    // Takes a planned service into the current period; false (nothing taken) unless it is a
    // per-diem one ("OB" or "OZ").
    bool PobierzSwiadczenieOkresu(const TWybraneSwiadczenie& AWybrane);
    // The "to save" box of the current period ticked or cleared by the user.
    void DoZapisuClick(bool AZaznaczone);
    // The services look-up of a manual choice; tests put their own pick here.
    std::function<bool(const TVarRecsArray& args, TWybraneSwiadczenie& AWybrane)> WybierzSwiadczenie;

    TKvnClientDataSet* Okresy() const { return m_okresy.get(); }
    QSpinBox* Rok() const { return m_rok; }
    QComboBox* Miesiac() const { return m_miesiac; }
    QLineEdit* PunktyRozliczone() const { return m_rozliczone; }
    QLineEdit* PunktyDoRozliczenia() const { return m_doRozliczenia; }
    QLabel* Pobyt() const { return m_pobytOpis; }
    TKvnCheckBox* DoZapisu() const { return m_doZapisu; }
    TKvnDBGrid* Siatka() const { return m_siatka; }
    double Rozliczone() const { return FRozliczone; }
    double DoRozliczenia() const { return FDoRozliczenia; }
    int Zapisano() const { return FZapisano; }
    QDate DataStandard() const { return FDataStandard; }

    TKvnDBAction* acnZapisz = nullptr;
    TKvnAction* acnWypelnij = nullptr;

    static constexpr int FDniStandardowe = 181;

private:
    struct Okres;
    void ZmianaOkresu();
    void BudujOkresy();
    void PoWpisie(KvnDataSet& d);
    void TestujStany();
    void Wypelnij();
    void ZapiszSwiadczenia();
    void PokazDoRozliczenia();
    void UstawDoZapisu();

    TobjSzpitala* FobjSzpitala = nullptr;
    TdmRuchSzpitalny* FdmRuchSzpitalny = nullptr;
    TdmSwiadczeniaPacjenta* FdmSwiadczeniaPacjenta = nullptr;
    int FPacjent = 0;
    int FPobyt = 0;
    int FZaklad = 0;
    int FWizyta = 0;
    QString FNazwaZakladu;
    QDate FDataPrzyjecia;
    QDate FDataStandard;
    QDate FDataWypisu;
    bool FPodczasOdczytu = false;
    bool FSaBledy = false;
    int FKluczOkresu = 0;
    QDate FKoniecOkresu;
    double FRozliczone = 0;
    double FDoRozliczenia = 0;
    int FZapisano = 0;
    bool m_przygotowany = false;
    bool m_ustawianie = false;

    std::unique_ptr<TKvnClientDataSet> m_okresy;
    KvnDataSource* dsOkresy = nullptr;
    QSpinBox* m_rok = nullptr;
    QComboBox* m_miesiac = nullptr;
    QLabel* m_pobytOpis = nullptr;
    QLineEdit* m_rozliczone = nullptr;
    QLineEdit* m_doRozliczenia = nullptr;
    TKvnCheckBox* m_doZapisu = nullptr;
    TKvnDBGrid* m_siatka = nullptr;
};

// Runs the dialog over the stay object; true when it closed with OK, after services were saved.
bool WykonajRozliczanieOsobodni(TobjSzpitala* AObjSzpitala);
