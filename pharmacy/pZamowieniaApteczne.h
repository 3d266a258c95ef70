#pragma once

#include "reports/tmpKvnPrintoutForm.h"

#include <memory>

class TdmFirmy;
class TdmZamowienia;

// What the order printout is opened on: the orders module and the report kind shown first (empty:
// the base's choice).
struct TKontekstDrukuZamowienia {
    static constexpr const char* Opis = "moduł zamówień i rodzaj wydruku";
    TdmZamowienia* Zamowienia = nullptr;
    QString Raport;
    // Argument 0 lists the kinds offered ("APT;FRM"), the first is shown; the parameter object
    // the orders module.
    static TKontekstDrukuZamowienia ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// "Dokument zamówienia leków": the order of the context's module, in the report kinds listed in
// argument 0 (the context's first): "APT" (for the hospital pharmacy, with the stock of
// both units) or "FRM" (for a firm, with the firm's name and address as the addressee). Rights as for the
// stocktaking printout.
class TprnZamowieniaApteczne : public TkvnPrintoutForm {
    Q_OBJECT

public:
    explicit TprnZamowieniaApteczne(QWidget* parent = nullptr);
    ~TprnZamowieniaApteczne() override;

    void Install() override;
    bool SqlAllowed(int) override { return false; }
    void SetUserRights(const QString& AZakladka, const QString& APrawo, const QString& ARodzaj,
                       const QString& ATypDotyczy, int ADotyczy, const QString& APrefix,
                       const QString& ADomyslne) override;

    TdmFirmy* dmFirmyZamowienia() const { return FdmFirmy.get(); }

private:
    std::unique_ptr<TdmFirmy> FdmFirmy;
    TdmZamowienia* FdmZamowienia = nullptr;
};
