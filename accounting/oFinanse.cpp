#include "accounting/oFinanse.h"

#include "accounting/dOdsetki.h"
#include "accounting/sWyborKonta.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "helpers/finfunc/FinFuncAccounting.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "helpers/finfunc/RoczneDaneFinansowe.h"
#include "registers/firms/dmFirmy.h"
#include "registers/firms/sFirmy.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/patients/sPacjenci.h"
#include "registers/persons/dmOsoby.h"
#include "registers/persons/sOsoby.h"
#include "registers/units/dmZaklady.h"
#include "registers/units/sZaklady.h"
#include "ui/forms/tmpKvnForm.h"

TobjFinanse::TobjFinanse(TdmPacjenci* AdmPacjenci, TdmOsoby* AdmOsoby, QObject* parent) : QObject(parent) {
    FZewnetrzniPacjenci = AdmPacjenci != nullptr;
    if (!AdmPacjenci) {
        FWlasniPacjenci = std::make_unique<TdmPacjenci>();
        AdmPacjenci = FWlasniPacjenci.get();
    }
    FdmPacjenci = AdmPacjenci;
    FWlasneFirmy = std::make_unique<TdmFirmy>();
    FdmFirmy = FWlasneFirmy.get();
    FZewnetrzneOsoby = AdmOsoby != nullptr;
    if (!AdmOsoby) {
        FWlasneOsoby = std::make_unique<TdmOsoby>();
        AdmOsoby = FWlasneOsoby.get();
    }
    FdmOsoby = AdmOsoby;
    SetKvnObject(QStringLiteral("dmPacjenci"), FdmPacjenci);
    SetKvnObject(QStringLiteral("dmFirmy"), FdmFirmy);
    SetKvnObject(QStringLiteral("dmOsoby"), FdmOsoby);
    FdmOdsetki = std::make_unique<TdmOdsetki>();
    SetKvnObject(QStringLiteral("PlikDoWorda_P"), FdmPacjenci->Pacjenci());
    SetKvnObject(QStringLiteral("PlikDoWorda_F"), FdmFirmy->Firmy());
}

TobjFinanse::~TobjFinanse() {
    FBiezaceRoczneDaneFinansowe = nullptr;
    FDaneRoczne.clear();
    ReleaseForm(skPacjenci);
    ReleaseForm(skFirmy);
    ReleaseForm(skOsoby);
    ReleaseForm(skZaklady);
    FdmZaklady.reset();
    FdmOdsetki.reset();
    FWlasniPacjenci.reset();
    FWlasneFirmy.reset();
    FWlasneOsoby.reset();
}

TdmZaklady* TobjFinanse::dmZaklady() {
    if (!FdmZaklady) {
        FdmZaklady = std::make_unique<TdmZaklady>();
        FdmZaklady->Podmiot = FPodmiot;
    }
    return FdmZaklady.get();
}

void TobjFinanse::SetPodmiot(int value) {
    value = PodmiotFinansowyFirmy(value);
    if (value == FPodmiot)
        return;
    UsunDaneRoczne(0, 0);
    FPodmiot = value;
    if (FdmZaklady)
        FdmZaklady->Podmiot = value;
}

void TobjFinanse::SetPacjent(int value) {
    if (value == FPacjent)
        return;
    FPacjent = value;
    FieldByName(QStringLiteral("pacjent"))->SetAsInteger(value);
    if (value == 0) {
        FdmPacjenci->PacjenciWyczysc();
    } else if (value < 0) {
        FdmPacjenci->SetKluczPacjenta(0);
        FPacjent = FdmPacjenci->KluczPacjenta();
        FieldByName(QStringLiteral("pacjent"))->SetAsInteger(FPacjent);
    } else if (FdmPacjenci->KluczPacjenta() != value) {
        FdmPacjenci->SetKluczPacjenta(value);
    }
}

void TobjFinanse::SetFirma(int value) {
    if (value == FFirma)
        return;
    FFirma = value;
    FieldByName(QStringLiteral("firma"))->SetAsInteger(value);
    if (value == 0) {
        FdmFirmy->FirmyWyczysc();
    } else if (value < 0) {
        FdmFirmy->SetKluczFirmy(0);
        FFirma = FdmFirmy->KluczFirmy();
        FieldByName(QStringLiteral("firma"))->SetAsInteger(FFirma);
    } else if (FdmFirmy->KluczFirmy() != value) {
        FdmFirmy->SetKluczFirmy(value);
    }
}

void TobjFinanse::SetOsoba(int value) {
    if (value == FOsoba)
        return;
    FOsoba = value;
    FieldByName(QStringLiteral("osoba"))->SetAsInteger(value);
    FdmOsoby->OsobyWyczysc();
    if (value > 0)
        FdmOsoby->SetKluczOsoby(value);
}

void TobjFinanse::SetZaklad(int value) {
    FZaklad = value;
    TKvnProgram* program = TKvnProgram::Current();
    if (program)
        program->SetOrgUnitKey(value);
    TdmZaklady* zaklady = dmZaklady();
    if (value == 0) {
        zaklady->ZakladyWyczysc();
        return;
    }
    zaklady->SetKluczZakladu(value);
    if (program && MaWiersz(*zaklady->Zaklady())) {
        program->OrgUnitName = zaklady->Zaklady()->FieldByName(QStringLiteral("NAZWA")).AsString().trimmed();
        program->OrgUnitGroup = zaklady->Zaklady()->FieldByName(QStringLiteral("GRUPA")).AsString().trimmed();
    }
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

void TobjFinanse::UsunDaneRoczne(int APodmiot, int ARok) {
    for (size_t i = FDaneRoczne.size(); i-- > 0;) {
        TRoczneDaneFinansowe* dane = FDaneRoczne[i].get();
        if (ARok != 0 && (dane->Rok() != ARok || dane->Podmiot() != APodmiot))
            continue;
        if (dane == FBiezaceRoczneDaneFinansowe)
            FBiezaceRoczneDaneFinansowe = nullptr;
        FDaneRoczne.erase(FDaneRoczne.begin() + std::ptrdiff_t(i));
        if (ARok != 0)
            return;
    }
}

int TobjFinanse::OstatniPlanKont(int APodmiot) {
    auto query = NewQuery();
    query->SQL = {QStringLiteral("SELECT MAX(rok) FROM SkladnikiKont WHERE ") +
                  WarunekPodmiotuFinansowego(APodmiot, QString())};
    query->Open();
    return query->Eof() ? 0 : query->Fields(0).AsInteger();
}

void TobjFinanse::UtworzNastepnyPlanKont(int APodmiot) {
    const int rok = OstatniPlanKont(APodmiot);
    UsunDaneRoczne(APodmiot, rok + 1);
    TPlanKont& plan = DaneRoczne(APodmiot, rok).PlanKont();
    plan.KopiujDoNastepnegoRoku(nullptr);
}

bool TobjFinanse::WyborKonta(TRoczneDaneFinansowe& ADane, const TVarRecsArray& AArgs) {
    QPointer<TskWyborKonta> okno = qobject_cast<TskWyborKonta*>(ADane.skWyborKonta.data());
    if (!okno) {
        okno = new TskWyborKonta();
        TkvnForm::AdoptByApplication(*okno);
        ADane.skWyborKonta = okno.data();
    }
    // The yearly data are no object of the window system: the window takes them beside its
    // parameter object, the finance context.
    okno->SetRoczneDaneFinansowe(&ADane);
    const bool ok = OpenForm(okno, {.Args = AArgs, .ParamObject = this, .Modal = true});
    ADane.skWyborKonta = okno.data();
    return ok;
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
