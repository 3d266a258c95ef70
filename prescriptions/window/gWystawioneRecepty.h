#pragma once

#include "ui/dialogs/KvnDialogs.h"

#include <memory>

class KvnDataSet;
class KvnDataSource;
class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class TKvnAction;
class TKvnDBGrid;
class TKvnDBMemo;
class TKvnDateTimePicker;
class TKvnRadioGroup;
class TdmE_recepta;

// What the issued e-prescriptions are opened on: the prescriptions window's e-prescription module.
struct TKontekstWystawionychRecept {
    static constexpr const char* Opis = "moduł e-recept okna recept";
    TdmE_recepta* E_recepta = nullptr;
    // The parameter object is the module.
    static TKontekstWystawionychRecept ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// "Wystawione recepty": the patient's e-prescriptions as P1 holds them, page by page, filtered by
// the issue date, the drug's name and the status. Opened from "Historia" of the prescriptions
// window on its e-prescription module; only the search's criteria,
// the page and the result are the dialog's own.
class TdlgWystawioneRecepty : public TdlgDialogs {
    Q_OBJECT

public:
    explicit TdlgWystawioneRecepty(QWidget* parent = nullptr);
    ~TdlgWystawioneRecepty() override;

    void Install() override;

    // Every change of a criterion: the page count is no longer known.
    void ResetujStrony();
    // "Pobierz wykaz recept": one page of the search.
    void Pobierz();

    KvnDataSet* Wykaz() const { return m_wykaz.get(); }

    QCheckBox* cbDataOd = nullptr;
    QCheckBox* cbDataDo = nullptr;
    TKvnDateTimePicker* DataOd = nullptr;
    TKvnDateTimePicker* DataDo = nullptr;
    QLineEdit* NazwaLeku = nullptr;
    TKvnRadioGroup* StatusRecepty = nullptr;
    QSpinBox* Strona = nullptr;
    QLabel* lblWynik = nullptr;
    TKvnDBGrid* Siatka = nullptr;
    TKvnDBMemo* Realizacja = nullptr;
    TKvnAction* acnPobierz = nullptr;

private:
    void StronaChange();

    TdmE_recepta* FdmE_recepta = nullptr;
    bool FZmiany = false;
    bool FStronaChange = false;
    std::unique_ptr<KvnDataSet> m_wykaz;
    KvnDataSource* m_zrodlo = nullptr;
};
