#pragma once

#include "pharmacy/tmpObrotyMagazynu.h"

#include <QPointer>

class QLabel;
class TKvnBitBtn;
class TKvnDBComboBox;
class TfrmStanyMagazynu;
class TprnDokumentyMagazynoweApteczne;

// What the three stock-document windows of the ward pharmacy share: drugs of the accounting
// type "E", the stock window of a line and the hospital pharmacy as the default other unit.
class TfrmObrotyApteczki : public TfrmObrotyMagazynuTemplate {
    Q_OBJECT

public:
    explicit TfrmObrotyApteczki(const QString& APrzych_rozch, QWidget* parent = nullptr);
    ~TfrmObrotyApteczki() override;

    void PokazStanPozycji() override;
    void WyczyscDane() override;
    int KluczApteczkiSzpitalnej() const { return FApteczkaSzpitalna; }
    // The printout window of the current document, while it exists.
    TprnDokumentyMagazynoweApteczne* prnDokumenty() const;
    // The stock window of a line, while it exists.
    TfrmStanyMagazynu* frmStanyMagazynu() const;

protected:
    // The printouts offered ("DKM;KDM", or every one when empty); with AZJednostka the store's unit
    // goes with them.
    void Drukuj(const QString& ARaporty, bool AZJednostka);
    void CzytajApteczkeSzpitalna() { FApteczkaSzpitalna = ApteczkaSzpitalna(); }
    void PoZmianieDanychPozycji() override;

    QPointer<TfrmStanyMagazynu> FStanyMagazynu;
    QPointer<TprnDokumentyMagazynoweApteczne> FprnDokumenty;

private:
    int FApteczkaSzpitalna = 0;
};

// "Przychody środków farmaceutycznych": the receipts of the ward pharmacy.
class TfrmPrzychodyApteczki : public TfrmObrotyApteczki {
    Q_OBJECT

public:
    explicit TfrmPrzychodyApteczki(QWidget* parent = nullptr);

    void PierwszaInstalacja() override;
    void TestyZapisuDokumentu() override;
    bool NowyProdukt(int ATryb) override;
    void KvnTestForm() override;

    // The pack last read by the medicine verification becomes the line's product; a product not
    // known yet is made on the formulary card (of a group chosen first with AGrupa). The pack's
    // batch and expiry go to a line being inserted.
    void OstatnioWeryfikowanyProdukt(bool AGrupa);

    TKvnCustomAction* actTypWizytyCanEdit = nullptr;
    TKvnAction* actNFZWyslij = nullptr;
    TKvnAction* actNFZKomunikat = nullptr;
    // "Import dokumentu z apteki (apteczki)" under the header; "Import" (from a file) in the lines
    // panel.
    TKvnBitBtn* btnImportMM = nullptr;
    TKvnBitBtn* btnImport = nullptr;
    QLabel* lbTypWizyty = nullptr;
    TKvnDBComboBox* cbTypWizyty = nullptr;
    TKvnDBEdit* edOpisDoNFZ = nullptr;
    // The NFZ chemotherapy report of a PZ, and the last verified pack's items of the product menu.
    QMenu* mnNFZ = nullptr;
    QAction* mnOstatniProdukt = nullptr;
    QAction* mnOstatniProduktGrupy = nullptr;
};

// "Rozchody środków farmaceutycznych": the issues of the ward pharmacy.
class TfrmRozchodyApteczki : public TfrmObrotyApteczki {
    Q_OBJECT

public:
    explicit TfrmRozchodyApteczki(QWidget* parent = nullptr);

    void PierwszaInstalacja() override;
    void UstawRodzajDokumentu() override;
    void KvnTestForm() override;

    // The order the withdrawal was made for.
    TKvnDBEdit* edOpisZamowienia = nullptr;
};

// "Przeszacowania stanów": the revaluations of the ward pharmacy, one register.
class TfrmPrzeszacowaniaApteki : public TfrmObrotyApteczki {
    Q_OBJECT

public:
    explicit TfrmPrzeszacowaniaApteki(QWidget* parent = nullptr);
};
