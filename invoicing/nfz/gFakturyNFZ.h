#pragma once

#include "invoicing/nfz/PozycjeFakturyNFZ.h"
#include "ui/dialogs/KvnDialogs.h"

#include <QString>
#include <vector>

class QCheckBox;
class QShowEvent;
class QComboBox;
class QLabel;
class QLineEdit;
class TKvnDBAction;
class TdmDokumentyKsiegowe;
class TdmSprzedazZakupy;

// What the NFZ invoice dialog borrows of the invoice window that opens it (passed as the
// dialog's parameter object): the window's header and line modules, and its binding of the
// header's firm and its posting of the whole document. The dialog frees none of them.
class IOknoFakturNFZ {
public:
    virtual ~IOknoFakturNFZ() = default;
    virtual TdmDokumentyKsiegowe* dmDokumentyKsiegoweOkna() const = 0;
    virtual TdmSprzedazZakupy* dmSprzedazZakupyOkna() const = 0;
    // Binds the header's firm and takes its payment data (the header is in edit).
    virtual void PodlaczDaneKontrahenta() = 0;
    // Posts the whole current document again.
    virtual void DekretacjaDokumentu() = 0;
};

// What the NFZ invoice dialog is opened on: the invoice window, the settlement year and month,
// and the kind (1 original, 2 correction; any other value an original).
struct TKontekstFakturNFZ {
    static constexpr const char* Opis = "okno faktur i okres rozliczenia";
    IOknoFakturNFZ* Faktury = nullptr;
    int Rok = 0;
    int Miesiac = 0;
    int Rodzaj = 1;
    // Arguments: year, month, kind; the parameter object the invoice window.
    static TKontekstFakturNFZ ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// "Faktury NFZ": one invoice or correction for the NFZ made from the settlement data of one
// contract (or a declaration-settlement message) in the window's register, then posted.
// Opened on the context below.
class TdlgFakturyNFZ : public TdlgDialogs {
    Q_OBJECT

public:
    explicit TdlgFakturyNFZ(QWidget* parent = nullptr);
    ~TdlgFakturyNFZ() override;

    void Install() override;

protected:
    // The message list is read again each time the dialog comes up.
    void showEvent(QShowEvent* event) override;

public:
    // The state the lists and creation work from.
    int FOrygKor = 1;
    int FRok = 0, FMiesiac = 0;
    int FRokRozl = 0, FMiesiacRozl = 0;
    int FUmowa = 0, FAneks = 0;
    int FSzablon = 0, FTypRach = 1;
    QString FUmowaUgody;
    bool FPlikDlaUmowy = false;
    int vOryginal = 0, vOrgSzablon = 0, vKluczOrg = 0;
    QString FListaSzablonowOrg;
    int FRokKapitacji = 0, FMiesiacKapitacji = 0;
    std::vector<TLimitProduktu> LimityNaProdukt;

    QComboBox *Rok = nullptr, *Miesiac = nullptr, *Kapitacja = nullptr, *TransportPOZ = nullptr;
    QCheckBox *cbxRyczalt = nullptr, *cbxReczna = nullptr, *cbxFktUzupelniajaca = nullptr,
              *OstatniaWersja = nullptr;
    QComboBox *Umowa = nullptr, *SzablonRachunku = nullptr, *SzablonTransportu = nullptr,
              *PlikRozliczenia = nullptr;
    QLabel *OpisPoprPlikuRozliczenia = nullptr, *LOryginal = nullptr, *OpisFakturyOrg = nullptr;
    QLabel *lblSzablon = nullptr, *lblPlik = nullptr, *lblTransport = nullptr;
    QComboBox *Klasyfikacja1 = nullptr, *Klasyfikacja2 = nullptr, *Klasyfikacja3 = nullptr;
    QComboBox *RodzajFaktury = nullptr, *StawkaVat = nullptr, *JednMiary = nullptr;
    QLineEdit* PKWiU = nullptr;
    TKvnDBAction* acnUtworz = nullptr;

    // The cascade's steps, as the controls' changes run them.
    void WypelnijUmowy(bool AZKontraktem);
    void UmowaChange();
    void SzablonChange(QComboBox* ALista);
    void KapitacjaChange();
    void WypelnijPlikiRozliczenia();
    void PlikRozliczeniaChange();
    // Sets "DATA_EXISTS" and the controls' visibility.
    void TestujStany();
    // The document, inside the caller's transaction.
    void Utworz();
    // The contract number: the shown text of the contract up to its first ".".
    QString NumerUmowy() const;

private:
    QString KodKapitacji() const;
    bool Transport() const;
    bool Korekta() const { return FOrygKor == 2; }
    // The settlement period of the document to create.
    std::pair<int, int> OkresRozliczenia() const;
    void WczytajLimityNaProdukt();
    void DokumentDoKorekty(int AKlucz, const QString& AOpis);
    TArgumentyPozycjiNFZ Argumenty(int ARok, int AMiesiac) const;
    void WypelnijKlasyfikacje(QComboBox* ABox, int ASlownik);
    bool m_blokada = false;

    IOknoFakturNFZ* FFaktury = nullptr;
    TdmDokumentyKsiegowe* FdmDokumentyKsiegowe = nullptr;
    TdmSprzedazZakupy* FdmSprzedazZakupy = nullptr;
};
