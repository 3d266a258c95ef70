#pragma once

#include "reports/tmpKvnPrintoutForm.h"

class QCheckBox;
class TdmInwentaryzacja;

// "Druk dokumentu inwentaryzacyjnego": the stocktaking document of the module given as the
// parameter object, in the report kind of argument 0 ("APT" for drugs, "MGZ" for materials),
// optionally only its lines with a surplus or a shortage. Its rights follow the store's kind:
// PRNAPTEKA in the tab of the unit's group for drugs, PRNMAGAZYN in MAGAZYN otherwise.
class TprnDokumentInwentaryzacyjny : public TkvnPrintoutForm {
    Q_OBJECT

public:
    explicit TprnDokumentInwentaryzacyjny(QWidget* parent = nullptr);
    ~TprnDokumentInwentaryzacyjny() override;

    void Install() override;
    bool SqlAllowed(int) override { return true; }
    void GetReportValue(const QString& name, QVariant& value) override;
    void SetUserRights(const QString& AZakladka, const QString& APrawo, const QString& ARodzaj,
                       const QString& ATypDotyczy, int ADotyczy, const QString& APrefix,
                       const QString& ADomyslne) override;

    QCheckBox* TylkoRoznice = nullptr;

private:
    TdmInwentaryzacja* FdmInwentaryzacja = nullptr;
};

// The rights of a ward-pharmacy printout: PRNAPTEKA in the tab of the store unit's group for drugs
// (kind "L"), PRNMAGAZYN in MAGAZYN otherwise.
void UstawPrawaWydrukuApteczki(TkvnReportForm& AWydruk, const QString& ATypMaterialu, int AMagazyn,
                               const QString& ARodzaj, int ADotyczy, const QString& APrefix,
                               const QString& ADomyslne);
