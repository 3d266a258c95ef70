#pragma once

#include "ui/forms/tmpKvnSeekForm.h"

#include <QDate>

class KvnDataSource;
class TKvnDBGrid;
class TKvnEdit;
class QLabel;
class TdmSwiadczeniaPacjenta;

// What the special settlement look-up is opened on: the services module, the day the
// coefficients are valid on (none: any) and the patient's age in full years (0: no age, every
// band shows).
struct TKontekstSpecRozliczenia {
    static constexpr const char* Opis = "moduł świadczeń pacjenta, dzień i wiek";
    TdmSwiadczeniaPacjenta* Swiadczenia = nullptr;
    QDate Dzien;
    int Wiek = 0;
    // Arguments: 0 the day (a day number, none below 1), 1 the age; the parameter object the
    // services module.
    static TKontekstSpecRozliczenia ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// "Wybór specjalnego rozliczenia": the special settlement codes of the services module and, for
// the current code, the coefficients valid on a day and, with an age above 0, for that age.
// Opened on the context below. The caller reads the module's current rows of SpecRozliczenie and
// SpecRozliczenieWsp after OK. The code list stays open between openings;
// only the coefficients are read again.
class TskSpecRozliczenie : public TkvnSeekForm {
    Q_OBJECT

public:
    explicit TskSpecRozliczenie(QWidget* parent = nullptr);
    ~TskSpecRozliczenie() override;

    void Install() override;

    // Moves the list to the first code beginning with the text, whatever its case.
    void KodChange(const QString& ATekst);
    // The coefficients of the current code for FData and FWiek.
    void WczytajWspolczynniki();

    TKvnEdit* Kod() const { return m_kod; }
    TKvnDBGrid* Wspolczynniki() const { return m_wspolczynniki; }
    QLabel* Nazwa() const { return m_nazwa; }
    const QDate& FData() const { return m_data; }
    int FWiek() const { return m_wiek; }

private:
    TdmSwiadczeniaPacjenta* FdmSwiadczeniaPacjenta = nullptr;
    KvnDataSource* m_srcWsp = nullptr;
    TKvnEdit* m_kod = nullptr;
    TKvnDBGrid* m_wspolczynniki = nullptr;
    QLabel* m_nazwa = nullptr;
    QDate m_data;
    int m_wiek = 0;
    bool m_przygotowany = false;
};
