#pragma once

#include "pharmacy/KontekstyApteczki.h"
#include "ui/forms/tmpKvnEditForm.h"

#include <QPointer>
#include <QString>
#include <memory>

class KvnDataSource;
class TKvnAction;
class TKvnComboBox;
class TKvnDBAction;
class TKvnDBButtonedEdit;
class TKvnDBEdit;
class TKvnDBGrid;
class TKvnDBMemo;
class TKvnRegisterActions;
class TdmInwentaryzacja;
class TfrmStanyMagazynu;
class TobjFinanse;
class TobjMagazynu;
class TprnDokumentInwentaryzacyjny;
class TskInwentaryzacja;
class TskStanyMagazynowe;

// The user's right to the stock registers of a unit ("OBROTYMAGAZYNU" in Prawa_uzytkownikow of
// the tab the unit's group selects, "NEW" for SYSDBA) and the levels it grants: "SEEK" by any of
// SEEK, EDIT, NEW; "EDIT" by EDIT or NEW; "NEW" by NEW. Whole values only: an empty or unknown
// right grants nothing. A group without a tab of its own reads ABezZakladki ("" gives no right).
QString PrawoDoRejestruMagazynu(const QString& AGrupa, int AZaklad,
                                const QString& ABezZakladki = QStringLiteral("MAGAZYNY"));
bool PrawoRejestruObejmuje(const QString& APrawo, const QString& APoziom);
// The same right of the unit of that key, by its group.
QString PrawoDoRejestruZakladu(int AZaklad, const QString& ABezZakladki = QStringLiteral("MAGAZYNY"));

// "Inwentaryzacja stanów magazynowych": the store's stocktaking documents and their lines, the
// fill with the stock not yet counted, the recalculation of the book stock and the posting of
// the differences. Parameter object: the financial context of the chosen store. The opener's
// not-modal-OK event is raised to open a difference document: its direction ("+" or "-"), key,
// year and month are in DoOtwarcia*.
class TfrmInwentaryzacja : public TkvnEditForm {
    Q_OBJECT

public:
    explicit TfrmInwentaryzacja(QWidget* parent = nullptr);
    ~TfrmInwentaryzacja() override;

    void Install() override;
    void KvnTestForm() override;

    TdmInwentaryzacja* dmInwentaryzacja() const { return FdmInwentaryzacja.get(); }
    TobjMagazynu* objMagazynu() const { return FobjMagazynu.get(); }
    const QString& PrawaDoRejestru() const { return FPrawaDoRejestru; }
    int UtworzonoPozycji() const { return FUtworzonoPozycji; }
    QString TypDoOtwarcia() const { return FTypDoOtwarcia; }
    int DokDoOtwarcia() const { return FDokDoOtwarcia; }
    int RokDoOtwarcia() const { return FRokDoOtwarcia; }
    int MiesiacDoOtwarcia() const { return FMiesiacDoOtwarcia; }
    // The period shown; changes the store object's.
    void UstawOkres(int ARok, int AMiesiac);
    // Opens the document chosen in the look-up (or given): clear, period aligned, loaded.
    void OtworzDokument(int AKlucz, int ARok, int AMiesiac);
    // The stock record chosen for the line: a new line (ANowy) or the current one's record.
    void WybranoStan(int AMaterial, int AWMagazynie, bool ANowy);
    QString TekstStatusu() const;

    TKvnAction* actWyborDokumentu = nullptr;
    TKvnAction* actNowyDokument = nullptr;
    TKvnDBAction* actZapiszDokument = nullptr;
    TKvnAction* actAnulujDokument = nullptr;
    TKvnDBAction* actUsunDokument = nullptr;
    TKvnAction* actDrukujDokument = nullptr;
    TKvnAction* actWyczysc = nullptr;
    TKvnAction* actNowaPozycja = nullptr;
    TKvnDBAction* actZapiszPozycje = nullptr;
    TKvnAction* actAnulujPozycje = nullptr;
    TKvnDBAction* actUsunPozycje = nullptr;
    TKvnDBAction* actUzupelnienieStanow = nullptr;
    TKvnDBAction* actPrzeliczenieStanow = nullptr;
    TKvnDBAction* actPrzeksiegujRoznice = nullptr;
    TKvnAction* actDokNadwyzek = nullptr;
    TKvnAction* actDokNiedoborow = nullptr;
    TKvnAction* actSterowanieEnabled = nullptr;
    TKvnAction* actDokumentEnabled = nullptr;
    TKvnAction* actPozycjaEnabled = nullptr;
    TKvnAction* actGridEnabled = nullptr;

    TKvnComboBox* ORok = nullptr;
    TKvnComboBox* OMiesiac = nullptr;
    TKvnDBEdit* OpisInwent = nullptr;
    TKvnDBEdit* NrDokum = nullptr;
    TKvnDBEdit* DataWyst = nullptr;
    TKvnDBMemo* Uwagi = nullptr;
    TKvnDBEdit* Pozycja = nullptr;
    TKvnDBButtonedEdit* WMagazynie = nullptr;
    TKvnDBEdit* Spisano = nullptr;
    TKvnDBEdit* SpisanoOpak = nullptr;
    TKvnDBGrid* Pozycje = nullptr;

private:
    void BudujOkno();
    void BudujAkcje();
    void Wyczysc();
    void SzukajStanu(bool ANowy);
    void PokazDokument(const QString& AKierunek);
    void ZamknijOknoStanow();
    void OtworzOknoStanow();
    void OdswiezStatus();
    void UstawPrawa();

    TobjFinanse* FobjFinanse = nullptr;
    std::unique_ptr<TobjMagazynu> FobjMagazynu;
    std::unique_ptr<TdmInwentaryzacja> FdmInwentaryzacja;
    std::unique_ptr<TKvnRegisterActions> FKomendyDokumentu;
    std::unique_ptr<TKvnRegisterActions> FKomendyPozycji;
    KvnDataSource* srcInwentaryzacja = nullptr;
    KvnDataSource* srcMemo = nullptr;
    KvnDataSource* srcPozycje = nullptr;
    QPointer<TskInwentaryzacja> FskInwentaryzacja;
    QPointer<TskStanyMagazynowe> FskStany;
    QPointer<TfrmStanyMagazynu> FfrmStany;
    QPointer<TprnDokumentInwentaryzacyjny> FprnDokument;
    QString FPrawaDoRejestru;
    bool FotwartyMiesiac = false;
    bool FNowyStan = false;
    int FUtworzonoPozycji = 0;
    QString FTypDoOtwarcia;
    int FDokDoOtwarcia = 0;
    int FRokDoOtwarcia = 0;
    int FMiesiacDoOtwarcia = 0;
    bool FWstrzymaj = false;
};
