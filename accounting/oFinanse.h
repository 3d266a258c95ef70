#pragma once

#include "framework/dataset/KvnOpenDataObject.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <memory>
#include <vector>

class TRoczneDaneFinansowe;
class TdmOsoby;
class TdmPacjenci;
class TkvnForm;

// The finance context the finance and stores windows of one program context share: the
// financial entity, the yearly financial data of each entity and year (made once and reused), the
// current organisational unit, and the windows that work on it. The visit-data object makes it
// over its own patients and persons modules and is found in it as "objDaneWizyty".
class TobjFinanse : public QObject, public TKvnOpenDataObject {
    Q_OBJECT

public:
    // The modules given are used, not owned; none: the context has no patients or persons.
    TobjFinanse(TdmPacjenci* AdmPacjenci, TdmOsoby* AdmOsoby, QObject* parent = nullptr);
    ~TobjFinanse() override;

    TdmPacjenci* dmPacjenci() const { return FdmPacjenci; }
    TdmOsoby* dmOsoby() const { return FdmOsoby; }

    int Podmiot() const { return FPodmiot; }
    // Another entity drops the yearly data of every entity.
    void SetPodmiot(int value);
    int Zaklad() const { return FZaklad; }
    // Also the program's current organisational unit.
    void SetZaklad(int value);
    bool BlokadaWidokuDekretacji = false;

    // The yearly data of the entity and year, made on first use; owned here.
    TRoczneDaneFinansowe& DaneRoczne(int APodmiot, int ARok);
    TRoczneDaneFinansowe* BiezaceRoczneDaneFinansowe() const { return FBiezaceRoczneDaneFinansowe; }

    void RejestrujForme(TkvnForm* AForm);
    void WyRejestrujForme(TkvnForm* AForm);
    // A registered window is in its form state EDIT.
    bool Edycja() const;

private:
    TdmPacjenci* FdmPacjenci;
    TdmOsoby* FdmOsoby;
    std::vector<std::unique_ptr<TRoczneDaneFinansowe>> FDaneRoczne;
    TRoczneDaneFinansowe* FBiezaceRoczneDaneFinansowe = nullptr;
    QList<QPointer<TkvnForm>> FWykazForm;
    int FPodmiot = 0;
    int FZaklad = 0;
};
