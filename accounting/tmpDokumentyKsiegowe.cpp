#include "accounting/tmpDokumentyKsiegowe.h"

#include "accounting/oFinanse.h"
#include "platform/os/KvnClock.h"

TfrmDokumentyKsiegoweTemplate::TfrmDokumentyKsiegoweTemplate(QWidget* parent) : TkvnEditForm(parent) {}

TfrmDokumentyKsiegoweTemplate::~TfrmDokumentyKsiegoweTemplate() {
    if (FobjFinanse && !FWlasnyObjFinanse)
        FobjFinanse->WyRejestrujForme(this);
}

void TfrmDokumentyKsiegoweTemplate::Install() {
    const int dzien = ArgsAsInteger(0);
    FDataRozliczenia = dzien < 1 ? KvnClock::Instance().Now().date() : QDate(1899, 12, 30).addDays(dzien);
    FPacjent = ArgsAsInteger(1);
    FFirma = ArgsAsInteger(2);
    if (!Installed()) {
        FobjFinanse = dynamic_cast<TobjFinanse*>(ParamObject());
        if (!FobjFinanse) {
            FWlasnyObjFinanse = std::make_unique<TobjFinanse>(nullptr, nullptr);
            FobjFinanse = FWlasnyObjFinanse.get();
        }
        FobjFinanse->RejestrujForme(this);
        PierwszaInstalacja();
    }
    TkvnEditForm::Install();
}

void TfrmDokumentyKsiegoweTemplate::SetRok(int value) {
    if (value == FRok)
        return;
    FRok = value;
    FRoczneDaneFinansowe =
        FobjFinanse && value > 0 ? &FobjFinanse->DaneRoczne(FobjFinanse->Podmiot(), value) : nullptr;
}

void TfrmDokumentyKsiegoweTemplate::SetMiesiac(int value) {
    FMiesiac = value;
}
