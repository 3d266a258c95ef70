#pragma once

#include "framework/dataset/KvnOpenDataObject.h"
#include "ui/forms/VarRec.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <memory>
#include <vector>

class TdmFirmy;
class TdmOdsetki;
class TdmOsoby;
class TdmPacjenci;
class TdmZaklady;
class TobjDaneWizyty;
class TkvnForm;
class TRoczneDaneFinansowe;
class TskFirmy;
class TskOsoby;
class TskPacjenci;
class TskZaklady;

// The finance context the finance, invoicing and stores windows of one program context share: the
// financial entity, the yearly financial data of each entity and year (made once and reused), the
// current patient, firm, person and organisational unit with the modules that hold them, the
// interest module, and the windows that work on it. Controls bind to its values "pacjent",
// "firma" and "osoba"; its modules are found by name ("dmPacjenci", "dmFirmy", "dmOsoby"). The
// visit-data object makes it over its own patients and persons modules and is found in it as
// "objDaneWizyty".
class TobjFinanse : public QObject, public TKvnOpenDataObject {
    Q_OBJECT

public:
    // The modules given stay their creator's; for one not given the context makes its own.
    TobjFinanse(TdmPacjenci* AdmPacjenci, TdmOsoby* AdmOsoby, QObject* parent = nullptr);
    ~TobjFinanse() override;

    TdmPacjenci* dmPacjenci() const { return FdmPacjenci; }
    // The visit-data object that made this context; none for a context of its own.
    TobjDaneWizyty* objDaneWizyty() const { return FobjDaneWizyty; }
    void UstawDaneWizyty(TobjDaneWizyty* AobjDaneWizyty) { FobjDaneWizyty = AobjDaneWizyty; }
    TdmFirmy* dmFirmy() const { return FdmFirmy; }
    TdmOsoby* dmOsoby() const { return FdmOsoby; }
    // Made on first use, for the context's entity.
    TdmZaklady* dmZaklady();
    TdmOdsetki* dmOdsetki() const { return FdmOdsetki.get(); }
    bool ZewnetrzniPacjenci() const { return FZewnetrzniPacjenci; }
    bool ZewnetrzneOsoby() const { return FZewnetrzneOsoby; }

    int Podmiot() const { return FPodmiot; }
    // A firm that is no financial entity counts as none; another entity drops the yearly data of
    // every entity.
    void SetPodmiot(int value);
    int Pacjent() const { return FPacjent; }
    // 0 closes the patient, a negative value opens a new one and takes its key.
    void SetPacjent(int value);
    int Firma() const { return FFirma; }
    void SetFirma(int value);
    int Osoba() const { return FOsoba; }
    void SetOsoba(int value);
    int Zaklad() const { return FZaklad; }
    // Also the program's current organisational unit, with its name and group.
    void SetZaklad(int value);
    bool BlokadaWidokuDekretacji = false;

    // The yearly data of the entity and year, made on first use; owned here.
    TRoczneDaneFinansowe& DaneRoczne(int APodmiot, int ARok);
    TRoczneDaneFinansowe* BiezaceRoczneDaneFinansowe() const { return FBiezaceRoczneDaneFinansowe; }
    // Frees the yearly data of the entity and year, or every yearly data when ARok is 0.
    void UsunDaneRoczne(int APodmiot, int ARok);
    // The latest year of the entity's chart of accounts; 0 without one.
    int OstatniPlanKont(int APodmiot);
    // The chart of the latest year copies itself to the next one, whose yearly data are read
    // again.
    void UtworzNastepnyPlanKont(int APodmiot);
    // The account-choice tree over the yearly data (one window per yearly data), modal; true for
    // OK, when the chosen account is in ADane.
    bool WyborKonta(TRoczneDaneFinansowe& ADane, const TVarRecsArray& AArgs);

    void RejestrujForme(TkvnForm* AForm);
    void WyRejestrujForme(TkvnForm* AForm);
    // A registered window is in its form state EDIT.
    bool Edycja() const;

    // The look-ups the windows of this context open, made once and reused.
    QPointer<TskPacjenci> skPacjenci;
    QPointer<TskFirmy> skFirmy;
    QPointer<TskOsoby> skOsoby;
    QPointer<TskZaklady> skZaklady;

    // Kept for the interest notes of later windows; nothing here reads them.
    int Min_dni_do_odsetek = 0;
    int Min_dni_do_odsetek_wyrok = 0;
    double Min_kwota_odsetek = 0;
    double Min_kwota_odsetek_wyrok = 0;

private:
    // Owns this context, so it outlives it.
    TobjDaneWizyty* FobjDaneWizyty = nullptr;
    std::vector<std::unique_ptr<TRoczneDaneFinansowe>> FDaneRoczne;
    TRoczneDaneFinansowe* FBiezaceRoczneDaneFinansowe = nullptr;
    std::unique_ptr<TdmOdsetki> FdmOdsetki;
    std::unique_ptr<TdmPacjenci> FWlasniPacjenci;
    std::unique_ptr<TdmFirmy> FWlasneFirmy;
    std::unique_ptr<TdmOsoby> FWlasneOsoby;
    std::unique_ptr<TdmZaklady> FdmZaklady;
    TdmPacjenci* FdmPacjenci = nullptr;
    TdmFirmy* FdmFirmy = nullptr;
    TdmOsoby* FdmOsoby = nullptr;
    bool FZewnetrzniPacjenci = false;
    bool FZewnetrzneOsoby = false;
    QList<QPointer<TkvnForm>> FWykazForm;
    int FPodmiot = 0;
    int FOsoba = 0;
    int FPacjent = 0;
    int FFirma = 0;
    int FZaklad = 0;
};
