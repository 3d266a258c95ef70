#pragma once

#include "stores/tmpStanyMagazynu.h"

#include <QPointer>

class QLabel;
class TKvnDBComboBox;
class TprnStanyMagazynoweApteczne;

// "Stany magazynowe produktów farmaceutycznych": the ward pharmacy's stock window, one stock
// record (a batch of a drug in the store, of a patient and a type of stay where the store keeps
// them) with its product, product group and monthly turnover, opened not modal on the finance
// context with the key of the record to show. Without a store of its own it takes the context's
// unit. The print opens the record's reports ("WDS", "SPS").
class TfrmStanyMagazynu : public TfrmStanyMagazynuTemplate {
    Q_OBJECT

public:
    explicit TfrmStanyMagazynu(QWidget* parent = nullptr);
    ~TfrmStanyMagazynu() override;

    void Install() override;
    // The rights of the store's unit kind, on the program's current unit.
    void SetUserRights(const QString& AZakladka, const QString& APrawo, const QString& ARodzaj,
                       const QString& ATypDotyczy, int ADotyczy, const QString& APrefix,
                       const QString& ADomyslne) override;

    TprnStanyMagazynoweApteczne* prnStany() const;

    QLabel* lTypWizyty = nullptr;
    TKvnDBComboBox* TypWizyty = nullptr;

private:
    void Drukuj();
};
