#pragma once

#include "ui/forms/tmpKvnEditForm.h"

#include <QPointer>

class KvnDataSource;
class QVBoxLayout;
class TKvnDBEdit;
class TdmPacjenci;
class TobjTestyNFZiPodpisu;

// The template of the windows that keep one card of one patient ("Karta pacjenta"). It works on a
// patient module of its own (made and freed with the window) for the caller's current patient:
// OpenForm with argument 0 = the card context ('P': opened for a patient) and the caller's
// TdmPacjenci as the parameter object. Every Install reopens the caller's current patient.
class TfrmKartaPacjentaTemplate : public TkvnEditForm {
    Q_OBJECT

public:
    explicit TfrmKartaPacjentaTemplate(QWidget* parent = nullptr);
    ~TfrmKartaPacjentaTemplate() override;

    void Install() override;
    void KvnTestForm() override;

    TdmPacjenci* dmPacjenci() const { return FdmPacjenci; }
    TobjTestyNFZiPodpisu* objDaneWizyty() const { return FobjDaneWizyty; }
    const QString& Typ() const { return FTyp; }
    int Pacjent() const { return FPacjent; }

    KvnDataSource* srcPacjent = nullptr;
    KvnDataSource* srcKarta = nullptr;
    TKvnDBEdit* eNazwImieAdres = nullptr;
    TKvnDBEdit* ePESEL = nullptr;

protected:
    // Where descendants put their pages, below the patient's header.
    QVBoxLayout* UkladKarty() const { return m_ukladKarty; }

private:
    TdmPacjenci* FdmPacjenci = nullptr;
    QPointer<TdmPacjenci> FdmPacjenciOryg;
    TobjTestyNFZiPodpisu* FobjDaneWizyty = nullptr;
    QString FTyp;
    int FPacjent = 0;
    QVBoxLayout* m_ukladKarty = nullptr;
};
