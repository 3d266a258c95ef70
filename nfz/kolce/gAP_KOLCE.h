#pragma once

#include "ui/dialogs/KvnDialogs.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class KvnDataSource;
class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QTabWidget;
class QToolButton;
class QWidget;
class TKvnAction;
class TKvnDBGrid;
class TdmAP_KOLCE;
class TdmPacjenci;
class TdmZlecenia;
class TobjDaneWizyty;
class TrmkPodstawaPrzyjecia;
class TrmkXML;
class TtrSeekKodTeryt;

// What the AP-KOLCE dialog is opened on: the mode, "P" the patient module (history only), "Z" the
// visit object with its current order, "L" the visit object and the order's key, with modules of
// its own.
struct TKontekstAP_KOLCE {
    static constexpr const char* Opis = "tryb i dane wizyty lub moduł pacjentów";
    QString Tryb;
    TdmPacjenci* Pacjenci = nullptr;
    TobjDaneWizyty* Wizyta = nullptr;
    int Zlecenie = 0;
    // Arguments: 0 the mode (its first character, any case), 1 the order's key (mode "L"); the
    // parameter object the patient module (mode "P") or the visit object.
    static TKontekstAP_KOLCE ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// "Komunikacja z systemem kolejek centralnych ": one waiting-list order reported to AP-KOLCE and
// the history of its exchanges, opened on the context above. The client commits each exchange's writes
// itself, so a send runs outside any transaction: the checks, the client, then the steps of the
// outcome.
class TdlgAP_KOLCE : public TdlgDialogs {
    Q_OBJECT

public:
    explicit TdlgAP_KOLCE(QWidget* parent = nullptr);
    ~TdlgAP_KOLCE() override;

    void Install() override;
    void KvnTestForm() override;

    // Opens the dialog on the current order of AdmZlecenia (the visit object's orders when none)
    // of the visit object, a hospital-stay or clinic object (mode "Z"), or on the patient of the
    // module (mode "P").
    static void Pokaz(QObject* AobjDaneWizyty, TdmZlecenia* AdmZlecenia, QWidget* AMasterForm = nullptr);
    static void PokazPacjenta(TdmPacjenci& AdmPacjenci, QWidget* AMasterForm = nullptr);

    // The due position action: -2 no order, -1 nothing, 0 reported, 1 add, 2 date change,
    // 3 execution, 4 removal.
    int RodzajWysylki() const { return FRodzajWysylki; }
    void UstalRodzajWysylki();
    // The log rows of the order and the orders it was moved from (mode "P": of the patient) for
    // the chosen queue, the latest current.
    void OtworzHistorie();

    // The client, made at the first exchange.
    TdmAP_KOLCE& Klient();
    TdmPacjenci* dmPacjenci() const { return FdmPacjenci; }
    TdmZlecenia* dmZlecenia() const { return FdmZlecenia; }

    TKvnAction* acnAnuluj = nullptr;
    TKvnAction* acnZapisz = nullptr;
    TKvnAction* acnWyslij = nullptr;
    TKvnAction* acnSynchronizuj = nullptr;
    QRadioButton* rbKolce = nullptr;
    QRadioButton* rbDilo = nullptr;
    QTabWidget* pcGlowny = nullptr;
    QWidget* tsKomunikat = nullptr;
    QWidget* tsZlecenie = nullptr;
    QWidget* tsHistoria = nullptr;
    QWidget* sbxKomunikat = nullptr;
    QGroupBox* gbAdres = nullptr;
    QCheckBox* chkAktualizuj = nullptr;
    QCheckBox* chkCykl = nullptr;
    TKvnDBGrid* grdHistoria = nullptr;
    QLabel* lblZaklad = nullptr;
    TrmkXML* rmkWysylka = nullptr;
    TrmkXML* rmkOdpowiedz = nullptr;
    TrmkPodstawaPrzyjecia* rmkPodstawa = nullptr;

private:
    void Wyslij();
    void Synchronizuj();
    // The checks before an exchange and its question; sets the module's queue.
    void PrzedWymiana(const QString& APytanie);
    // Runs the exchange with the window locked, then the steps of its outcome.
    void Wymiana(const std::function<void()>& praca, const std::function<QString()>& AKomunikat);
    void PoWymianie();
    void OdrzucZmianyZlecenia();
    void Zapisz();
    void Anuluj();
    void PokazWpis();
    void UstawAdres();
    bool Zamieszkanie() const;
    void WybierzMiasto();
    void WybierzTeryt();
    void WybierzChorobe();
    void WybierzProcedure();
    bool Onkologiczna() const;

    QString FTyp;
    int FPacjent = 0;
    int FZlecenie = 0;
    TobjDaneWizyty* FobjDaneWizyty = nullptr;
    TdmPacjenci* FdmPacjenci = nullptr;
    TdmZlecenia* FdmZlecenia = nullptr;
    std::unique_ptr<TdmPacjenci> FWlasniPacjenci;
    std::unique_ptr<TdmZlecenia> FWlasneZlecenia;
    std::unique_ptr<TdmAP_KOLCE> FdmAP_KOLCE;
    QPointer<TtrSeekKodTeryt> trSeekKodTeryt;
    int FRodzajWysylki = -2;
    bool FWysylka = false;
    bool FWyslane = false;
    bool FZmianaStanu = false;
    bool FResult = false;
    bool FPodstawaPrzyjeciaZainstalowana = false;

    KvnDataSource* srcPacjenci = nullptr;
    KvnDataSource* srcZlecenia = nullptr;
    KvnDataSource* srcKolce = nullptr;
    QWidget* wAdresZamieszkania = nullptr;
    QWidget* wAdresZameldowania = nullptr;
    QWidget* wPowtornie = nullptr;
    QWidget* wZmianaTerminu = nullptr;
    QWidget* wDilo = nullptr;
    QToolButton* btnChoroba = nullptr;
    QToolButton* btnProcedura = nullptr;
};
