#pragma once

#include "ui/dialogs/KvnDialogs.h"

#include <QStringList>

class TKvnCheckListBox;
class TKvnDBAction;
class TdmRozliczaniePacjenta;

// What a product is settled in: the settlement module, whose current product is settled.
struct TKontekstRozliczeniaProduktu {
    static constexpr const char* Opis = "moduł rozliczenia pacjenta";
    TdmRozliczaniePacjenta* Rozliczenie = nullptr;
    // The parameter object the settlement module.
    static TKontekstRozliczeniaProduktu ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// "Rozliczenie produktu": the patient's events the current product's price can cover and not yet
// settled, from the product's stay on; a component of the product for every ticked one. Opened
// on the context above.
class TdlgRozlProdMed : public TdlgDialogs {
    Q_OBJECT

public:
    explicit TdlgRozlProdMed(QWidget* parent = nullptr);
    ~TdlgRozlProdMed() override;

    void Install() override;

    TKvnCheckListBox* Wykaz() const { return m_wykaz; }
    TKvnDBAction* acnZapisz = nullptr;
    // Per listed event: "price=type", the price it is counted under and the component's type.
    const QStringList& CenySprzed() const { return FCenySprzed; }

private:
    void Zapisz();
    // The events of the price AC of kind ARodzaj (for a procedure or service price restricted to
    // AX when given) into the lists.
    void Wylicz(int AC, const QString& ARodzaj, int AX, QStringList& ALinie);

    TdmRozliczaniePacjenta* FdmRozliczaniePacjenta = nullptr;
    int FCenaSprzedazy = 0;
    QString FRodzajCeny;
    int FPacjent = 0;
    int FPobyt = 0;
    QStringList FCenySprzed;
    QStringList FKlucze;
    TKvnCheckListBox* m_wykaz = nullptr;
};
