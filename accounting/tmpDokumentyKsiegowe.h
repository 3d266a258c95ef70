#pragma once

#include "ui/forms/tmpKvnEditForm.h"

#include <QDate>
#include <QString>
#include <memory>

class TRoczneDaneFinansowe;
class TobjFinanse;

// The template of the register windows of accounting and stock documents: the finance context
// bound at the first install (the parameter object, or one of the window's own), the processed
// year with its yearly financial data and month, the register type, kind and subkind, the
// patient and firm the window works for. Descendants add the documents' controls and actions.
class TfrmDokumentyKsiegoweTemplate : public TkvnEditForm {
    Q_OBJECT

public:
    explicit TfrmDokumentyKsiegoweTemplate(QWidget* parent = nullptr);
    ~TfrmDokumentyKsiegoweTemplate() override;

    // Arguments: 0 settlement date as a day number (today below 1), 1 patient, 2 firm.
    void Install() override;

    TobjFinanse* objFinanse() const { return FobjFinanse; }
    TRoczneDaneFinansowe* RoczneDaneFinansowe() const { return FRoczneDaneFinansowe; }

    int Rok() const { return FRok; }
    // Takes the yearly data of the entity for the year from the finance context.
    virtual void SetRok(int value);
    int Miesiac() const { return FMiesiac; }
    virtual void SetMiesiac(int value);
    int Pacjent() const { return FPacjent; }
    int Firma() const { return FFirma; }
    const QDate& DataRozliczenia() const { return FDataRozliczenia; }

    // Register type, kind and subkind of the window's documents.
    QString Typ;
    QString Rodzaj;
    QString PodRodzaj;

    // Run once at the first install, after the finance context is bound.
    virtual void PierwszaInstalacja() {}
    // Whether a descendant's own data are being edited.
    virtual bool EdycjaZewnetrzna() { return false; }

private:
    TobjFinanse* FobjFinanse = nullptr;
    std::unique_ptr<TobjFinanse> FWlasnyObjFinanse;
    TRoczneDaneFinansowe* FRoczneDaneFinansowe = nullptr;
    QDate FDataRozliczenia;
    int FRok = 0;
    int FMiesiac = 0;
    int FPacjent = 0;
    int FFirma = 0;
};
