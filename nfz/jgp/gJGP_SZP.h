#pragma once

#include "platform/xml/XmlDocument.h"
#include "ui/dialogs/KvnDialogs.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>

class KvnDataSource;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTabWidget;
class QToolButton;
class TKvnAction;
class TKvnComboBox;
class TKvnDBAction;
class TKvnDBEdit;
class TKvnDBGrid;
class TdmHistoriaXML;
class TdmJGP_Oddzial;
class TdmRuchSzpitalny;
class TdmSwiadczeniaPacjenta;
class TobjSzpitala;
class TrmkXML;
class TtrSeekICD10;

// What the grouping dialog works on: the stay object, and whether the group replaces the current
// service row.
struct TKontekstJGP {
    static constexpr const char* Opis = "obiekt pobytu szpitalnego";
    TobjSzpitala* Szpital = nullptr;
    bool Nadpisanie = false;
};

// "Jednorodne grupy pacjentów": the grouper's data of the current ward stay, corrected by the user,
// written as a grouper input message, grouped by the local grouper into a result, and the group
// the user picks registered as the stay's NFZ service (or, in replace mode, written over the
// current service row, left unsaved for the services window). Every input and result is also kept
// as a JGP position of the stay's XML record. A simulation (a stay not discharged here, data
// changed in the dialog, no contract) can be grouped but not taken over.
class TjgpSZP : public TdlgDialogs {
    Q_OBJECT

public:
    explicit TjgpSZP(QWidget* parent = nullptr);
    ~TjgpSZP() override;

    void Install() override;

    // The working record and the current ward's procedures afresh from the stay.
    void OdczytajDanePobytu();
    // The days of stay and the contract year from the dates on screen.
    void DaneWYP_DATAChange();
    // The contract chosen and the grouper versions its annex prescribes for the discharge month.
    void PrzygotujWersjeUmowy();
    // The flags and candidate list of the current stored position.
    void OdczytajPozycjeJGP();
    // Appends a procedure of the current ward to the grouper's list.
    void DodajProcedure(const QString& AMKPM, const QString& ANazwa);

    TdmJGP_Oddzial* dmJGP() const { return FdmJGP_SZP.get(); }
    TdmHistoriaXML* dmHistoriaXML() const { return FdmHistoriaXML.get(); }
    QListWidget* WybraneJGP = nullptr;
    TKvnComboBox* Umowa = nullptr;
    QCheckBox* OstatniaWersja = nullptr;
    QLineEdit* RokUmowy = nullptr;
    QLabel* lblSymulacja = nullptr;
    QLabel* lblPowody = nullptr;
    QLabel* lblTryb = nullptr;
    TrmkXML* Podglad = nullptr;

    TKvnDBAction* acnPobierz = nullptr;
    TKvnAction* acnOdswiez = nullptr;
    TKvnAction* acnDaneDlaJGP = nullptr;
    TKvnAction* acnUsunProcedure = nullptr;
    TKvnAction* acnNowaProcedura = nullptr;
    TKvnAction* acnPobierzDaneDlaJGP = nullptr;
    TKvnAction* acnWyznaczJGP = nullptr;

    // The lists kept beside the candidates, index for index.
    const QStringList& PunktyZapisu() const { return FPunktyZapisu; }
    const QStringList& PunktyBazowe() const { return FPunktyBazowe; }
    const QStringList& Grupy() const { return FGrupy; }
    const QStringList& KodyICD9() const { return FKodyICD9; }
    QString WersjaGrupera() const { return FWersjaGrupera; }
    bool Wypisany() const { return FWypisany; }
    bool TylkoSymulacja() const { return FTylkoSymulacja; }
    bool ZmianyDanych() const { return FZmianyDanych; }
    bool Nadpisanie() const { return FNadpisanie; }

    // A number of the grouper's messages: "." or "," as the separator, 0 when not a number.
    static double LiczbaKomunikatu(const QString& ATekst);

private:
    void TestStanu();
    // The mode and character lists show the working record's values.
    void PokazListy();
    void UstawPierwszaUmowe();
    void UmowyWgWersji();
    bool JestUmowa() const;
    QString KodPozycji() const;
    QByteArray XMLPozycji() const;
    void PrzygotujDane();
    void PobierzDaneDlaJGP();
    void WyznaczJGP();
    void NowaProcedura();
    void UsunProcedure();
    void SprawdzZarejestrowane();
    void ZapiszGrupe();
    void WybierzRozpoznanie(const char* APole);

    TobjSzpitala* FobjSzpitala = nullptr;
    TdmRuchSzpitalny* FdmRuchSzpitalny = nullptr;
    TdmSwiadczeniaPacjenta* FdmSwiadczeniaPacjenta = nullptr;
    std::unique_ptr<TdmHistoriaXML> FdmHistoriaXML;
    std::unique_ptr<TdmJGP_Oddzial> FdmJGP_SZP;
    QStringList FPunktyZapisu, FPunktyBazowe, FGrupy, FPobyty, FWizyty, FKodyICD9;
    XmlDocument XMLDaneJGP, XMLWybraneJGP, XMLWykazGrupDoZapisu;

    bool FTylkoSymulacja = false;
    bool FDaneZsymulacji = false;
    bool FWynikZSymulacji = false;
    bool FWypisany = false;
    bool FZmianyDanych = false;
    bool FPobieranieDanych = false;
    bool FNadpisanie = false;
    QString FWersjaGrupera;
    bool m_przygotowany = false;

    KvnDataSource* srcDane = nullptr;
    KvnDataSource* srcProcedury = nullptr;
    KvnDataSource* srcPozycjeHistorii = nullptr;
    QTabWidget* m_strony = nullptr;
    QLabel* m_pacjent = nullptr;
    QLabel* m_pesel = nullptr;
    TKvnDBEdit* m_wypis = nullptr;
    TKvnComboBox* m_charakter = nullptr;
    TKvnComboBox* m_trybWypisu = nullptr;
    TKvnComboBox* m_tryb = nullptr;
    QToolButton* m_czysc[4] = {};
    TKvnDBGrid* m_procedury = nullptr;
    TKvnDBGrid* m_pozycje = nullptr;
    QPointer<TtrSeekICD10> FtrSeekICD10;
    bool m_ustawianie = false;
};

// Runs the grouping dialog over the stay object, in replace mode when ANadpisanie; true when it
// closed with OK, after the group was stored.
bool WykonajJGP(TobjSzpitala* AObjSzpitala, bool ANadpisanie = false);
