#pragma once

#include "reports/tmpKvnPrintoutForm.h"

class QCheckBox;
class TdmInwentaryzacja;

// What the stocktaking printout is opened on: the stocktaking module and the report kind shown
// first (empty: the base's choice).
struct TKontekstDrukuInwentaryzacji {
    static constexpr const char* Opis = "moduł inwentaryzacji i rodzaj wydruku";
    TdmInwentaryzacja* Inwentaryzacja = nullptr;
    QString Raport;
    // Argument 0 the report kind; the parameter object the stocktaking module.
    static TKontekstDrukuInwentaryzacji ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// "Druk dokumentu inwentaryzacyjnego": the stocktaking document of the context's module, in the
// context's report kind ("APT" for drugs, "MGZ" for materials),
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
