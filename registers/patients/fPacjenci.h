#pragma once

#include "registers/patients/tmpPacjenci.h"

#include <QDateTime>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QToolButton;
class TKvnCheckListBox;
class TKvnDBGrid;
class TKvnDBMemo;
class TKvnDBNavigator;
class TKvnDate;
class TKvnOpenDataObject;
class TdmDokumenty;
class TfrmKartaSzczepien;
class TtrSeekKodTeryt;
class TobjDaneWizyty;

// The values of a new measurement taken from the measurement dialog.
struct TPomiarPacjenta {
    QDateTime Czas;
    QString Rodzaj;
    QString Opis;
    QString Dane;
};

// "Pacjent": the patient window of all programs over the template: insurance and identity, the
// addresses and phones, additional entitlements, other data, the measurements and remarks, the
// e-WUS check with the statements, the photo kept in the documents, the insuring and reporting
// person and the entries to the patient's other windows. The patient module's guard, when it is a
// visit-data object, decides whether the patient may be changed here (another workstation may
// hold it).
class TfrmPacjenci : public TfrmPacjenciTemplate {
    Q_OBJECT

public:
    explicit TfrmPacjenci(QWidget* parent = nullptr);
    ~TfrmPacjenci() override;

    void KvnTestForm() override;
    void WyczyscPacjenta() override;
    void PierwszaInstalacja() override;
    void FormCleanup() override;

    // While set the window offers no way to close it: no close command, no border icons.
    void UstawBlokadeZamykania(bool value);
    // Releases the vaccination-card window.
    void ZamknijFormatki();

    // The visit-data object guarding the window's patient module; nullptr when there is none.
    TobjDaneWizyty* ObiektWizyty() const;
    TdmDokumenty* dmDokumenty() const { return FdmDokumenty.get(); }
    TKvnOpenDataObject* FiltrPomiarow() const { return FOpenDataObjectPomiary.get(); }
    TfrmKartaSzczepien* KartaSzczepien() const;

    // The chosen patient as insuring (UBEZPIECZYCIEL) or reporting (ZGLASZAJACY) person; the
    // patient himself is refused and the field left as it was.
    void UstawOsobe(const QString& APole, int AKlucz);
    // Stores the picture file as a new document of the patient and points ZDJECIE at it.
    void ZapiszZdjecie(const QString& APlik);
    // Shows the patient's photo, or hides the picture when there is none.
    void PokazZdjecie();
    void UkryjZdjecie();
    bool ZdjecieWidoczne() const;
    // Inside the transaction of a new measurement: the list reopened so that it shows the new
    // one, the row appended, posted and applied.
    void DodajPomiar(const TPomiarPacjenta& APomiar);

    TKvnDBAction* actEwus = nullptr;
    TKvnDBAction* actOswiaczenieWlasne = nullptr;
    TKvnDBAction* actOswiadczenieOpiekuna = nullptr;
    TKvnDBAction* actUsunOswiadczenie = nullptr;
    TKvnAction* actDrukujOswiadczenie = nullptr;
    TKvnAction* actKartaSzczepien = nullptr;
    TKvnAction* actZArchiwum = nullptr;
    TKvnAction* actZdjeciePobierz = nullptr;
    TKvnAction* actZdjecieUsun = nullptr;
    TKvnAction* actPomiary = nullptr;
    TKvnDBAction* actNowyPomiar = nullptr;
    TKvnDBAction* actUsunPomiar = nullptr;
    TKvnAction* actERozliczenia = nullptr;
    TKvnAction* actWyborUbezpieczyciela = nullptr;
    TKvnAction* actNowyUbezpieczyciel = nullptr;
    TKvnAction* actDaneUbezpieczyciela = nullptr;
    TKvnAction* actWydanieDok = nullptr;
    TKvnAction* actAP_KOLCE = nullptr;

    QWidget* tsDaneAdresowe = nullptr;
    QWidget* tsUprawnienia = nullptr;
    QWidget* tsInneDane = nullptr;
    QWidget* tsPomiary = nullptr;
    QWidget* tsUwagi = nullptr;
    TKvnDBGrid* gridEwus = nullptr;
    TKvnDBGrid* gridTelefony = nullptr;
    TKvnDBNavigator* navTelefony = nullptr;
    TKvnDBGrid* gridUprawnienia = nullptr;
    TKvnDBGrid* gridPoradnie = nullptr;
    QWidget* panelPoradnie = nullptr;
    TKvnDBGrid* gridPomiary = nullptr;
    TKvnDate* ePoczatekPomiarow = nullptr;
    TKvnDate* eKoniecPomiarow = nullptr;
    TKvnCheckListBox* lbRodzajePomiarow = nullptr;
    QWidget* panelZdjecie = nullptr;
    QLabel* imgZdjecie = nullptr;
    QLabel* lblBlokada = nullptr;
    QToolButton* btnUbezpieczyciel = nullptr;
    QToolButton* btnUbezpieczycielUsun = nullptr;
    QToolButton* btnZglaszajacy = nullptr;
    QToolButton* btnZglaszajacyUsun = nullptr;
    QToolButton* btnEwus = nullptr;
    QToolButton* btnMiasto = nullptr;

private:
    void BudujDaneOsobowe();
    void BudujDaneAdresowe();
    void BudujUprawnienia();
    void BudujInneDane();
    void BudujPomiary();
    void BudujAkcje();
    void WybierzOsobe(const QString& APole);
    void WyczyscPole(const QString& APole);
    void WybierzTeryt(const QString& APole);
    void WybierzMiasto();
    void NowyUbezpieczyciel();
    void DaneUbezpieczyciela();
    void PobierzZdjecie();
    void DrukujOswiadczenie();
    void Oswiadczenie(const QString& ATyp);
    bool Edytowalny() const;
    QString TestCwu() const;

    QString FProgramId;
    int FOstatniPacjent = 0;
    std::unique_ptr<TdmDokumenty> FdmDokumenty;
    std::unique_ptr<TKvnOpenDataObject> FOpenDataObjectPomiary;
    bool FPodlaczonoPomiary = false;
    QPointer<QWidget> FprnRejestracja;
    QPointer<TfrmKartaSzczepien> FKartaSzczepien;
    QPointer<TtrSeekKodTeryt> trSeekKodTeryt;
    TPomiarPacjenta m_nowyPomiar;
    struct PrzyciskiTeryt {
        QString pole;
        QToolButton* wybor;
        QToolButton* usun;
    };
    std::vector<PrzyciskiTeryt> m_przyciskiTeryt;
    TKvnDBMemo* m_obserwacje = nullptr;
    std::vector<KvnDataSource*> m_zrodla;
};

// The patient form run modally over a fresh register module (with the medical data and telephone
// synchronisation), for a person other than the window's patient: a new one, whose key it gives
// when the form saved it (0 otherwise), or the one of the key.
int NowaOsobaWFormularzu();
void DaneOsobyWFormularzu(int AKlucz);
