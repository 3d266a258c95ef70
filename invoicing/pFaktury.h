#pragma once

#include "framework/dataset/KvnOpenDataObject.h"
#include "reports/tmpKvnPrintoutForm.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QToolButton;
class KvnDataSource;
class TKvnClientDataSet;
class TdmDokumentyKsiegowe;
class TdmFirmy;
class TdmPacjenci;
class TdmSMSMail;
class TdmSprzedazZakupy;
class TobjFinanse;
class TskOsoby;
struct TOpenFormParams;

// What the invoice printout is opened on besides the report arguments: the invoice (0: a group),
// the split-payment note and check box, and the caller's module: the invoicing window's documents
// module for one invoice, the accounting object for a group.
struct TKontekstDrukuFaktur {
    static constexpr const char* Opis = "faktura i moduł dokumentów lub obiekt finansowy";
    int Faktura = 0;
    bool UwagaPodzielonejPlatnosci = false;
    bool PodzielonaPlatnosc = false;
    bool WyborPodzielonejPlatnosci = false;
    TdmDokumentyKsiegowe* Dokumenty = nullptr;
    TobjFinanse* Finanse = nullptr;
    // Arguments: 3 the invoice key, 4 the split-payment note shown, 5 the check box checked, 6 the
    // check box shown; the parameter object the documents module or the accounting object.
    static TKontekstDrukuFaktur ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// "Drukowanie faktur": sales invoices in ten layouts, either the one invoice of the invoicing
// window (its documents module is the parameter object, argument 3 the invoice's key) or a group
// chosen by year, month, register and number range (the accounting object is the parameter
// object, key 0). A printout the invoicing window started marks the invoice printed by the user;
// an invoice goes by e-mail as a PDF to its firm or person, and the firm and person invoices of a
// group go one PDF each to every recipient, with a list of what was sent.
// Arguments: 0 the report types offered, 1 and 2 the extra key and its name, then the context below.
class TprnFaktury : public TkvnPrintoutForm {
    Q_OBJECT

public:
    explicit TprnFaktury(QWidget* parent = nullptr);
    ~TprnFaktury() override;

    // --- What the invoicing window calls ------------------------------------------------------
    // The report types of argument 0: the firm, person, correction and advance invoices, and the
    // four NFZ invoices when the window's NFZ functions are on.
    static QString RaportyFaktur(bool ANFZ);
    // The opening of the window's current invoice: the window's documents module, the invoice,
    // the split-payment note and the check box (checked, shown). The module's printing flag is
    // set, so that a print marks the invoice printed.
    static TOpenFormParams ParametryFaktury(TdmDokumentyKsiegowe& ADokumenty, int AKlucz, bool ANFZ,
                                            bool ANotatka, bool AZaznaczona, bool AWidoczna);
    // The group printout of the window's entity: the accounting object.
    static TOpenFormParams ParametryGrupowe(TobjFinanse& AFinanse, bool ANFZ);

    void Install() override;
    bool SqlAllowed(int) override { return true; }
    void BeforeMail() override;
    void SendMail(const QString& AFileName) override;
    void AfterGroupMail() override;
    void KvnTestForm() override;

    // --- Group conditions --------------------------------------------------------------------
    // The registers of type "F" of the chosen year the user may reach, as key=name lines.
    QStringList RejestryFaktur() const;
    void RokChange();

    bool TrybGrupowy() const { return FKluczFaktury <= 0; }
    int KluczFaktury() const { return FKluczFaktury; }
    bool DostepnyMail() const { return FDostepnyMail; }
    // The result lines of the last group run.
    const QStringList& KomMailGrupowy() const { return FKomMailGrupowy; }
    // The subject and body of the mail in preparation (as the user left them).
    const QString& MailTemat() const { return FMailTemat; }

    TdmDokumentyKsiegowe* dmDokumentyKsiegowe() const { return FdmDokumentyKsiegowe.get(); }
    TdmSprzedazZakupy* dmSprzedazZakupy() const { return FdmSprzedazZakupy.get(); }
    TKvnOpenDataObject& Warunki() { return FOpenDataObject; }

    QWidget* pnlGrupowe = nullptr;
    QComboBox* Rok = nullptr;
    QSpinBox* Miesiac = nullptr;
    QComboBox* Rejestr = nullptr;
    QLineEdit* Nr_od = nullptr;
    QLineEdit* Nr_do = nullptr;
    QComboBox* AdrMail = nullptr;
    QLineEdit* Podpisuje = nullptr;
    QToolButton* btnPodpisuje = nullptr;
    QComboBox* Banki = nullptr;
    QLabel* SplitPayment = nullptr;
    QCheckBox* FraSplitPayment = nullptr;
    QWidget* tsWarunki = nullptr;

    // The signer picked in the staff look-up.
    void UstawPodpisujacego(int AKlucz, const QString& ANazwa);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BudujWarunki();
    void UstawZmienneFaktury();
    void UstawWarunkiWykazu();
    // The report variables, then the list of the one invoice or of the group's conditions, the
    // first invoice and its recipient open.
    void OtworzWykazFaktur(bool APodzielona);
    void KvnFakturaBegin(const QString& ATyp);
    void KvnNFZFraBegin();
    void KvnFakturaAfterPrint();
    void SprawdzOdbiorce(const QString& ATyp);
    // Single mode: the layout that fits the invoice shown is chosen first.
    void WybierzWzorFaktury();
    bool FWzorDoWyboru = false;
    void WykazFakturZmiana();
    void ZamknijOdbiorcow();
    void PodpisujeLeftButtonClick();
    void FakturaFirmyStartDividePDF();
    void FakturaFirmyNextDividePDF();
    bool FakturaFirmyEOFDividePDF(QString& AFileName);
    bool FirmaOtwarta() const;
    bool PacjentOtwarty() const;
    QString AdresOdbiorcy() const;
    QString NazwaOdbiorcy() const;

    QPointer<TdmDokumentyKsiegowe> FdmDokKsiegFaktury;
    TobjFinanse* FObjFinanse = nullptr;
    std::unique_ptr<TdmDokumentyKsiegowe> FdmDokumentyKsiegowe;
    std::unique_ptr<TdmSprzedazZakupy> FdmSprzedazZakupy;
    std::unique_ptr<TdmFirmy> FdmFirmy;
    std::unique_ptr<TdmFirmy> FdmCentrala;
    std::unique_ptr<TdmPacjenci> FdmPacjenci;
    std::unique_ptr<TdmSMSMail> FdmSMSMail;
    TKvnOpenDataObject FOpenDataObject;
    // The original and its copy, each invoice printed once per row.
    TKvnClientDataSet* FEgzemplarze = nullptr;
    KvnDataSource* FsrcWykazFaktur = nullptr;
    TMemoWydruku m_fakturaMemo;
    QPointer<TskOsoby> FskOsoby;

    int FKluczFaktury = 0;
    bool FPierwszaInstalacja = true;
    int FPodpisuje = 0;
    bool FDostepnyMail = false;
    QString FMailTemat;
    QString FMailTresc;
    // Key = recipient of every invoice of a group run, and the run's position in them.
    QStringList FFakturyMailGrupowy;
    bool FPrzygotowanieMailGrupowy = false;
    int FNrMailGrupowy = 0;
    QStringList FKomMailGrupowy;
};
