#pragma once

#include "pharmacy/KontekstyApteczki.h"
#include "reports/tmpKvnPrintoutForm.h"

class TdmDefinicjeDokKsiegowych;

inline constexpr char kModulDefinicji[] = "moduł definicji księgowych";
// The definitions module the printout shows (the window makes none).
using TKontekstDrukuDefinicji = TKontekstObiektuApteczki<TdmDefinicjeDokKsiegowych, kModulDefinicji>;

// "Druk definicji księgowych": the current definition of the definitions window, its lines and
// register fields, over the context's definitions module. The window's argument names the report types it may
// show; the ward pharmacy's own layout ("APT") is built in, the other registers bring theirs with the windows
// that offer them.
class TprnDrukDefinicjiKsiegowych : public TkvnPrintoutForm {
    Q_OBJECT

public:
    explicit TprnDrukDefinicjiKsiegowych(QWidget* parent = nullptr);
    ~TprnDrukDefinicjiKsiegowych() override;

    void Install() override;
    // The SQL box is offered although a parameter object is given.
    bool SqlAllowed(int) override { return true; }

    TdmDefinicjeDokKsiegowych* dmDefinicje() const { return FdmDefinicje; }

private:
    TdmDefinicjeDokKsiegowych* FdmDefinicje = nullptr;
};
