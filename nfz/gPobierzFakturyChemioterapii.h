#pragma once

#include "ui/dialogs/KvnDialogs.h"

#include <QHash>
#include <QList>
#include <QString>

class KvnDataSource;
class QLineEdit;
class TKvnAction;
class TKvnComboBox;
class TKvnDBGrid;
struct TPrzychodChemii;
class TdmSwiadczeniaPacjenta;

// The chemotherapy drug the last run of the dialog chose (its product key, 0 for none).
inline int WybranyProduktChemioterapii = 0;

// What the chemotherapy purchase lines are taken for: the services module with its current service.
struct TKontekstPobraniaFakturChemioterapii {
    static constexpr const char* Opis = "moduł świadczeń pacjenta";
    TdmSwiadczeniaPacjenta* Swiadczenia = nullptr;
};

// "Pobranie produktu leczniczego i listy faktur zakupu": the chemotherapy drugs the stores issued
// to the service's patient within the service's stay and period, and, for the one chosen, the
// purchase lines the quantity given (less what other services of the stay settled already) came
// from, newest receipt first, a transfer followed back to the purchase of the store it came from.
// The lines go to the services module's FakturyZakupuWstepnie; a line never offers more than it
// has left free, and the quantity typed is held within that.
class TdlgPobierzFakturyChemioterapii : public TdlgDialogs {
    Q_OBJECT

public:
    explicit TdlgPobierzFakturyChemioterapii(QWidget* parent = nullptr);
    ~TdlgPobierzFakturyChemioterapii() override;

    void Install() override;

    // One stock position the product was issued from, with its series and the quantity given.
    struct TPozycjaMagazynu {
        int WMagazynie = 0;
        QString Seria;
        double Podano = 0;
    };

    // Fetches the purchase lines of the product (the hidden "Pobierz faktury").
    void PobierzFaktury(int AProdukt);

    TKvnComboBox* WykazProduktow() const { return m_produkty; }
    QLineEdit* Podano() const { return m_podano; }
    QLineEdit* Rozliczono() const { return m_rozliczono; }
    TKvnDBGrid* Faktury() const { return m_siatka; }
    // The products offered, in the order of the box, and their stock positions.
    const QList<int>& Produkty() const { return m_kolejnosc; }
    QList<TPozycjaMagazynu> PozycjeProduktu(int AProdukt) const { return m_listaProduktow.value(AProdukt); }

    TKvnAction* actPobierzFaktury = nullptr;

private:
    void TestujStany();
    void WczytajWydania();
    // Receipts of the stock position, newest first, each taken in turn while share remains.
    void PrzychodyPozycji(int AWMagazynie, double& AUdzial, bool APoMM);
    void DodajPozycjeZakupu(const TPrzychodChemii& APrzychod, const QString& ASeria, double& AUdzial);
    void ZmianaIlosci();

    TdmSwiadczeniaPacjenta* FdmSwiadczeniaPacjenta = nullptr;
    KvnDataSource* dsFaktury = nullptr;
    TKvnComboBox* m_produkty = nullptr;
    QLineEdit* m_podano = nullptr;
    QLineEdit* m_rozliczono = nullptr;
    TKvnDBGrid* m_siatka = nullptr;
    QList<int> m_kolejnosc;
    QHash<int, QList<TPozycjaMagazynu>> m_listaProduktow;
    // What each offered purchase line has free, and its units of measure per unit, by line key.
    struct TWolne {
        double Wolne = 0;
        double JednostekMiary = 0;
    };
    QHash<int, TWolne> m_wolne;
    double m_pobrano = 0;
    bool m_przygotowany = false;
    bool m_wypelnianie = false;
};

// Runs the dialog over the services module's current service; true when it closed with
// "Pobierz", the chosen product then in WybranyProduktChemioterapii and the lines in
// FakturyZakupuWstepnie.
bool WykonajPobranieFakturChemioterapii(TdmSwiadczeniaPacjenta& ADm);
