#pragma once

#include "reports/tmpKvnWorkForm.h"

class QLineEdit;
class TdmSprzedazZakupy;

// What the VAT-register update works on: the invoice module and the register dictionary text
// ("key=name" lines) that names its register.
struct TKontekstAktualizacjiVat {
    static constexpr const char* Opis = "moduł faktur i słownik rejestrów";
    TdmSprzedazZakupy* Faktury = nullptr;
    QString SlownikRejestrow;
    // Argument 0 the dictionary; the parameter object the invoice module.
    static TKontekstAktualizacjiVat ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// "Aktualizacja danych rejestru VAT": rebuilds the per-rate VAT and the VAT-register lines of
// every document of the invoice module's register, year and month from their stored lines, in
// one transaction. Opened on the context above.
class TwrkAktualizacjaVatSprzedazyZakupu : public TkvnWorkForm {
    Q_OBJECT

public:
    explicit TwrkAktualizacjaVatSprzedazyZakupu(QWidget* parent = nullptr);
    ~TwrkAktualizacjaVatSprzedazyZakupu() override;

    void Install() override;

    QLineEdit* Rejestr = nullptr;
    QLineEdit* Rok = nullptr;
    QLineEdit* Miesiac = nullptr;

protected:
    void DoDBExecute() override;

private:
    TdmSprzedazZakupy* m_dm = nullptr;
};
