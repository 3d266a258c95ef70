#pragma once

#include "framework/dataset/KvnOpenDataObject.h"
#include "reports/tmpKvnPrintoutForm.h"

#include <QPointer>
#include <QString>
#include <memory>

class KvnDataSource;
class QDateEdit;
class QLabel;
class QSpinBox;
class TKvnRadioGroup;
class TdmOsoby;
class TdmPacjenci;
class TdmRecepty;
class TdmSMSMail;
class TdmZaklady;

// What the printout of prescriptions is opened on: the current visit with its patients, units and
// prescriptions modules, or in the blank-prescriptions mode the pools window's prescription module
// on a pool.
struct TKontekstDrukuRecept {
    static constexpr const char* Opis = "dane wizyty pacjenta z modułami albo pula numerów recept";
    bool PusteRecepty = false;
    TdmRecepty* Recepty = nullptr;
    TKvnOpenDataObject* Wizyta = nullptr;
    TdmPacjenci* Pacjenci = nullptr;
    TdmZaklady* Zaklady = nullptr;
    // The printout of the visit's prescriptions: the patients and units modules the context holds
    // as "dmPacjenci" and "dmZaklady", else the visit's own; the prescriptions module given, else
    // the context's "dmRecepty".
    static TKontekstDrukuRecept NaWizycie(TKvnOpenDataObject* AWizyta, TdmRecepty* ARecepty);
    // Argument 3 the blank-prescriptions mode; the parameter object the module on a pool in that
    // mode, else the visit context.
    static TKontekstDrukuRecept ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// "Drukowanie recept": the prescriptions of the current visit or stay (the prescription, the
// patient's copy with the e-prescription codes, the information on e-prescriptions), marked
// printed once the prescription reached a printer and mailed to the patient; or the blank
// pre-numbered prescriptions of a doctor's pool, generated with numbers drawn from it, and their
// list. Arguments (the report windows'): 0 the report types offered ("RC1;RPC;RP1" or "PST;WKZ"),
// 1 and 2 the extra key and its name; the rest is the window's context.
class TprnRecepty : public TkvnPrintoutForm {
    Q_OBJECT

public:
    explicit TprnRecepty(QWidget* parent = nullptr);
    ~TprnRecepty() override;

    void Install() override;
    void SetUserRights(const QString& AZakladka, const QString& APrawo, const QString& ARodzaj,
                       const QString& ATypDotyczy, int ADotyczy, const QString& APrefix,
                       const QString& ADomyslne) override;
    // The conditions panel is offered although the window always has a parameter object.
    bool SqlAllowed(int) override { return true; }
    void KvnTestForm() override;
    void BeforeMail() override;
    void SendMail(const QString& fileName) override;

    // A blank form's number: the pool's two leading digits (else "01"), the NFZ branch code, the
    // number in 16 digits, the type ("8" when none) and the check digit of all before it.
    static QString NumerPustejRecepty(const QString& APoczatek, const QString& AKCh, double ANumer,
                                      const QString& ATyp);

    TdmRecepty* dmReceptyDruk() const { return FdmReceptyDruk.get(); }
    TdmSMSMail* dmSMSMail() const { return FdmSMSMail.get(); }
    bool PusteRecepty() const { return FPusteRecepty; }
    const QString& TematMaila() const { return FTematMaila; }
    const QString& TrescMaila() const { return FTrescMaila; }

    TKvnRadioGroup* Zakres = nullptr;
    QLabel* LIloscRecept = nullptr;
    QSpinBox* IloscRecept = nullptr;
    QLabel* LUwaga = nullptr;
    QLabel* LPocz = nullptr;
    QDateEdit* Pocz = nullptr;
    QLabel* LKon = nullptr;
    QDateEdit* Kon = nullptr;

private:
    void BudujWarunki();
    void ReceptaBegin(const QString& ATyp);
    void ReceptaAfterPrint();
    void PustaBegin();
    void WykazBegin();
    bool BlokadaWielokrotnegoDruku() const;
    QString KCh() const;

    std::unique_ptr<TdmRecepty> FdmReceptyDruk;
    TKvnOpenDataObject FobjRecepty;
    std::unique_ptr<TdmOsoby> FdmOsoby;
    std::unique_ptr<TdmSMSMail> FdmSMSMail;
    TdmRecepty* FdmReceptyBiezace = nullptr;
    TKvnOpenDataObject* FobjZewnetrzny = nullptr;
    TdmPacjenci* FdmPacjenci = nullptr;
    TdmZaklady* FdmZaklady = nullptr;
    bool FPusteRecepty = false;
    bool FDostepnyMail = false;
    bool FWygenerowano = false;
    QString FTematMaila;
    QString FTrescMaila;
    QWidget* FWarunki = nullptr;
    KvnDataSource* m_srcNaglowek = nullptr;
};

// The one printout window of prescriptions in a program: the prescriptions window and the pools
// window share it, so neither opens a second while it is shown.
inline QPointer<TprnRecepty> prnRecepty;
