#pragma once

#include "pharmacy/KontekstyApteczki.h"
#include "pharmacy/import/tmpKvnImportForm.h"

#include <QDateTime>

class TKvnClientDataSet;
class TobjMagazynu;

// "Import dokumentów magazynowych": fills the store's current, still empty receipt with the lines
// of a supplier's invoice (XML of the wholesalers, their fixed-width KMS, DBF, XLS, CSV), read
// through an import schema. Drugs (schema type "APT+") are matched by their codes and checked
// line by line in DaneApteki before reading; materials ("MAG+") by index symbol and group, a
// missing one made on the spot. Each line is written in a transaction of its own: a line that
// fails leaves nothing behind and goes to the remarks; the document is posted after the last.
//
// The context: the store object holding the open document.
class TimpDokumentyMagazynu : public TkvnImportForm {
    Q_OBJECT

public:
    explicit TimpDokumentyMagazynu(QWidget* parent = nullptr);
    ~TimpDokumentyMagazynu() override;

    void Install() override;
    void KvnTestForm() override;

    TobjMagazynu* objMagazynu() const { return FobjMagazynu; }
    void SetobjMagazynu(TobjMagazynu* obj) { FobjMagazynu = obj; }
    bool AutTworzenieProduktu = true;
    TKvnClientDataSet* DaneApteki() const { return m_daneApteki; }
    TKvnClientDataSet* XMLHurtownia() const { return m_xml; }
    int Poprawne() const { return FPoprawne; }
    int Bledne() const { return FBledne; }
    const QString& Nr_faktury() const { return FNr_faktury; }
    const QDate& Data_plat() const { return FData_plat; }
    bool SklepMaterialowy() const;

    // The run as "Wczytaj dane" does it, after its question.
    void Wczytaj();
    // Binds the current pre-read line to a product chosen in a look-up: with a code that the drug
    // database knows, the code goes to the product (refused with "Produkt ma już kod typu ..."
    // when it has one of that type already).
    void PrzypiszProdukt(int AProdukt);
    // Binds the current line to the product the formulary card made.
    void PoUtworzeniuProduktu(int AProdukt, int AMaterial, const QString& AOpis);

    TKvnAction* actIstniejacyProdukt = nullptr;
    TKvnAction* actIstniejacyDlaGrupy = nullptr;
    TKvnAction* actNowyProdukt = nullptr;
    TKvnAction* actNowyDlaGrupy = nullptr;

    QWidget* tsDaneDoOdczytu = nullptr;
    TKvnDBGrid* grdDaneApteki = nullptr;

protected:
    QString InputTypeFromExt(const QString& AExt) override;
    bool OpenOtherInput(const QString& AFileName, const QString& AType) override;
    bool TestStructure() override;
    bool TestSchema() override;
    void AfterInputOpened() override;
    void PrepareInput() override;
    bool InputOK() override { return FPoprawne > 0; }
    void DoExecute() override;
    void DoDBExecute() override;

private:
    void UtworzDaneApteki();
    void WyczyscCzytanieWstepne();
    void CzytanieWstepne();
    bool SzukajProduktu();
    void UtworzMaterial(const QString& symbol, const QString& grupa, const QString& jm, const QString& nazwa,
                        const QString& nazwaHandl, const QString& jmEwid, const QString& jmOpak,
                        double ilWOpak, double ilJMiary);
    void UstalStanMagazynowy(bool AUtworz);
    int NowyStanMagazynowy();
    bool PoliczIlosciIWartosc();
    void DodajPozycje(int ANumer);
    void Blad(const QString& text);
    QString Kod(const char* target) const;
    double Liczba(const char* target) const;
    void LiniaApteki();
    void LiniaMaterialow();
    void AnulujEdycje();
    int KluczDokumentu() const;
    void Powiazany();
    void WybierzProdukt(int AIndeks, const QString& ANazwaIndeksu);
    void NowyProdukt(int ATryb);

    TobjMagazynu* FobjMagazynu = nullptr;
    TKvnClientDataSet* m_daneApteki = nullptr;
    TKvnClientDataSet* m_xml = nullptr;
    bool FCzytanieWstepne = false;
    QString FNr_faktury;
    QDate FData_plat;
    QString FTypKodu;
    QString FKod;
    bool FJestKod = false;
    int FMaterial = 0;
    int FProdukt = 0;
    QString FOpisProd;
    QString FSeria;
    QString FKodKreskowy;
    QDate FDataWaznosci;
    int FWMagazynie = 0;
    double FIlEwid = 0;
    double FIl_w_opak = 1;
    QString FTypIlosci;
    double FIlOpak = 0;
    double FBrutto = 0;
    double FCenaOpk = 0;
    int FPoprawne = 0;
    int FBledne = 0;
    QString FBlad;
    int FLp = 0;
    bool FStart = true;
    bool m_utworzony = false;
};

// Opens the import modally on the store object whose receipt document is open ("Import
// dokumentu" of the stock-document window). True when the user closed it after reading.
bool ImportujDokument(QWidget* parent, TobjMagazynu& AobjMagazynu);
