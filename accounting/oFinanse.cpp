#include "accounting/oFinanse.h"

#include "framework/program/KvnProgram.h"
#include "helpers/finfunc/RoczneDaneFinansowe.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/persons/dmOsoby.h"
#include "ui/forms/tmpKvnForm.h"

TobjFinanse::TobjFinanse(TdmPacjenci* AdmPacjenci, TdmOsoby* AdmOsoby, QObject* parent)
    : QObject(parent), FdmPacjenci(AdmPacjenci), FdmOsoby(AdmOsoby) {
    SetKvnObject(QStringLiteral("dmPacjenci"), FdmPacjenci);
    SetKvnObject(QStringLiteral("dmOsoby"), FdmOsoby);
}

TobjFinanse::~TobjFinanse() = default;

void TobjFinanse::SetPodmiot(int value) {
    if (value == FPodmiot)
        return;
    FBiezaceRoczneDaneFinansowe = nullptr;
    FDaneRoczne.clear();
    FPodmiot = value;
}

void TobjFinanse::SetZaklad(int value) {
    FZaklad = value;
    if (TKvnProgram* program = TKvnProgram::Current())
        program->SetOrgUnitKey(value);
}

TRoczneDaneFinansowe& TobjFinanse::DaneRoczne(int APodmiot, int ARok) {
    for (const auto& dane : FDaneRoczne)
        if (dane->Podmiot() == APodmiot && dane->Rok() == ARok)
            return *(FBiezaceRoczneDaneFinansowe = dane.get());
    auto dane = std::make_unique<TRoczneDaneFinansowe>(APodmiot, ARok);
    dane->objFinanse = this;
    FBiezaceRoczneDaneFinansowe = dane.get();
    FDaneRoczne.push_back(std::move(dane));
    return *FBiezaceRoczneDaneFinansowe;
}

void TobjFinanse::RejestrujForme(TkvnForm* AForm) {
    FWykazForm.append(AForm);
}

void TobjFinanse::WyRejestrujForme(TkvnForm* AForm) {
    for (qsizetype i = 0; i < FWykazForm.size(); ++i)
        if (FWykazForm.at(i) == AForm) {
            FWykazForm.removeAt(i);
            return;
        }
}

bool TobjFinanse::Edycja() const {
    for (const QPointer<TkvnForm>& form : FWykazForm)
        if (form && form->GetFormState(QStringLiteral("EDIT")))
            return true;
    return false;
}
