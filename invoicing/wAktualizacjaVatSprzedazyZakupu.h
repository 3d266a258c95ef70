#pragma once

#include "reports/tmpKvnWorkForm.h"

class QLineEdit;
class TdmSprzedazZakupy;

// "Aktualizacja danych rejestru VAT": rebuilds the per-rate VAT and the VAT-register lines of
// every document of the invoice module's register, year and month from their stored lines, in
// one transaction. ParamObject: the invoice module; argument 0: the register dictionary text
// ("key=name" lines).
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
