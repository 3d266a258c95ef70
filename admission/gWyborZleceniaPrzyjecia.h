#pragma once

#include "ui/dialogs/KvnDialogs.h"

class QLabel;
class TKvnDBEdit;
class TKvnDBGrid;
class TobjDaneWizyty;

// What the choice of an admission order is opened on: the label above the orders (empty: the
// dialog's own) and the visit-data object.
struct TKontekstWyboruZleceniaPrzyjecia {
    static constexpr const char* Opis = "dane wizyty pacjenta ze zleceniami przyjęcia";
    QString OpisZlecen;
    TobjDaneWizyty* Wizyta = nullptr;
    // Argument 0 the label; the parameter object the visit-data object.
    static TKontekstWyboruZleceniaPrzyjecia ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// "Wybór zlecenia przyjęcia": the patient's pending admission orders, held by the current-order
// module of the visit-data object (the parameter object, or objDaneWizyty when the parameter
// object is none); OK accepts the order under the grid's cursor, which stays the current row of
// that module. Argument 0, when not empty, replaces the label above the orders.
class TdlgWyborZleceniaPrzyjecia : public TdlgDialogs {
    Q_OBJECT

public:
    explicit TdlgWyborZleceniaPrzyjecia(QWidget* parent = nullptr);

    static const QString kOpis;

    // Shows the dialog for the object's patient and current orders; true when an order was
    // accepted.
    static bool Wybierz(TobjDaneWizyty& AObiekt, const QString& AOpis = {}, QWidget* AMaster = nullptr);

    void Install() override;

    TobjDaneWizyty* objDaneWizyty = nullptr;

    TKvnDBEdit* ePacjent = nullptr;
    QLabel* lOpis = nullptr;
    TKvnDBGrid* Zlecenia = nullptr;

private:
    bool m_powiazany = false;
};
