#pragma once

#include "ui/forms/tmpKvnEditForm.h"

#include <QPointer>

class KvnDataSource;
class QVBoxLayout;
class TKvnDBEdit;
class TdmPacjenci;
class TobjTestyNFZiPodpisu;

// What a patient's card window is opened on: the card's use ("P": opened for a patient) and the
// caller's patient module whose current patient it shows.
struct TKontekstKartyPacjenta {
    static constexpr const char* Opis = "karta i moduł pacjentów";
    QString Typ;
    TdmPacjenci* Pacjenci = nullptr;
    // Argument 0 the card's use; the parameter object the patient module.
    static TKontekstKartyPacjenta ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// The template of the windows that keep one card of one patient ("Karta pacjenta"). It works on a
// patient module of its own (made and freed with the window) for the current patient of the
// context's module. Every Install reopens the caller's current patient.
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
