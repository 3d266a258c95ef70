#pragma once

#include "framework/dataset/KvnOpenDataObject.h"
#include "reports/tmpKvnPrintoutForm.h"

#include <QDateTime>
#include <QString>
#include <memory>

class QDateEdit;
class QLabel;
class TKvnRadioGroup;
class TdmAparaturaMedyczna;
class TdmZlecenia;
class QPlainTextEdit;
class TdmDeklaracjeNFZ;
class TdmDokumenty;
class TdmPacjenci;
class TdmSMSMail;
class TobjDaneWizyty;
class TobjPrzychodni;

// "Raporty rejestracji przychodni": the printouts of the clinic's registration desk about the
// current patient: personal data, the primary-care declarations (collective and per carer), the
// patient's orders of the desk (also with their equipment reservations) and the insurance statements of the
// patient or a guardian. A printout may be stored as a PDF in the patient's folder and mailed to the patient.
// Opened with the clinic object, or with another visit-data object or a patient module (the patient window);
// without the clinic object the window has its own declarations module, and storing in the folders needs a
// visit object.
class TprnRejestracja : public TkvnPrintoutForm {
    Q_OBJECT

public:
    explicit TprnRejestracja(QWidget* parent = nullptr);
    ~TprnRejestracja() override;

    void Install() override;
    bool SqlAllowed(int) override { return true; }
    void GetReportValue(const QString& name, QVariant& value) override;
    void AfterSaveToDocuments() override;
    void BeforeMail() override;
    void SendMail(const QString& fileName) override;

    // Where a pupil or student patient learns: firm, postal code and town, street and house of
    // the patient's memo, a separator only between parts given; empty for other patients.
    QString MiejsceNauki() const;
    // The declarations module the printouts read: the clinic object's, else the window's own.
    TdmDeklaracjeNFZ* dmDeklaracjeNFZ() const;

    QLabel* NazwImieAdres = nullptr;
    QPlainTextEdit* mmDanePacjenta = nullptr;
    // "Zlecenia pacjenta": "Bieżące", "Do realizacji", "Nie zrealizowane", "Rezerwa", "Od dnia",
    // "Za okres"; the dates show for the last two.
    TKvnRadioGroup* WarunkiZlecen = nullptr;
    QDateEdit* DataOd = nullptr;
    QDateEdit* DataDo = nullptr;
    QWidget* tsWarunkiOgolne = nullptr;
    TdmZlecenia* dmZlecenia() const { return m_zlecenia.get(); }
    TdmAparaturaMedyczna* dmAparatura() const { return m_aparatura.get(); }

private:
    TKvnReport* Dodaj(const QString& kod, const QString& glowny);
    TdmPacjenci& Pacjenci() const;
    void BrakPacjenta() const;
    void DaneOsobowe();
    void PoOswiadczeniu();
    void Deklaracje(const QString& kod);
    void Zlecenia();
    void PokazDatyZlecen();
    void AfterChangeReport() override;
    // The patient's folders of the object's stay and unit, for a printout stored there.
    void TeczkiPacjenta();

    TobjDaneWizyty* FobjDaneWizyty = nullptr;
    TdmPacjenci* FdmPacjenci = nullptr;
    TobjPrzychodni* FobjPrzychodni = nullptr;
    std::unique_ptr<TdmDeklaracjeNFZ> m_deklaracje;
    std::unique_ptr<TdmDokumenty> m_dokumenty;
    std::unique_ptr<TdmZlecenia> m_zlecenia;
    std::unique_ptr<TdmAparaturaMedyczna> m_aparatura;
    TKvnOpenDataObject FWarunkiZlecen;
    std::unique_ptr<TdmSMSMail> m_smsMail;
    TMemoWydruku m_pacjentMemo;
    TKvnOpenDataObject FWarunkiDokumentow;
    bool FMailDostepny = false;
    // The eWUS answer current before a statement printed.
    QDateTime FDataCwu;
    QString FTematMaila;
    QString FTrescMaila;
    QWidget* tsWarunki = nullptr;
};

// What the desk's printouts are opened with: the clinic object, another visit-data object or a
// patient module (the patient window).
struct TKontekstDrukuRejestracji {
    static constexpr const char* Opis = "dane wizyty lub moduł pacjentów";
    TobjDaneWizyty* Wizyta = nullptr;
    TobjPrzychodni* Przychodnia = nullptr; // the visit when it is the clinic object
    TdmPacjenci* Pacjenci = nullptr;       // the visit's, or the module given
    // The parameter object the visit-data object or the patient module.
    static TKontekstDrukuRejestracji ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};
