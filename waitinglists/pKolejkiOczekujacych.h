#pragma once

#include "framework/dataset/KvnOpenDataObject.h"
#include "reports/tmpKvnPrintoutForm.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QSpinBox;
class QToolButton;
class TKvnComboBox;
class TdmKolejkiOczekujacych;
class TdmZaklady;
class TdmZlecenia;

// "Zestawienia kolejek oczekujących": the patients waiting in the hospital's and the clinics'
// queues, taken from the orders, and the NFZ waiting-list reports of a month stored in the NFZ
// message register, each with its confirmation's verdicts: statistics, persons or first free dates.
class TprnKolejkiOczekujacych : public TkvnPrintoutForm {
    Q_OBJECT

public:
    explicit TprnKolejkiOczekujacych(QWidget* parent = nullptr);
    ~TprnKolejkiOczekujacych() override;

    void Install() override;
    void KvnTestForm() override;
    bool SqlAllowed(int) override { return true; }

    TdmKolejkiOczekujacych* dmKolejkiOczekujacych() const { return FdmKolejkiOczekujacych.get(); }
    TdmZlecenia* dmZlecenia() const { return FdmZlecenia.get(); }
    TKvnOpenDataObject& OpenDataKolejek() { return FOpenDataKolejek; }
    TKvnOpenDataObject& OpenDataObject() { return FOpenDataObject; }

    // The condition texts of the order lists for the current report.
    void UstawWarunkiRaportu();
    // The current stored message changed: its report and its confirmation into the module.
    void KomunikatZmieniony();
    // The persons of the current list only.
    void ListaZmieniona();
    void UstawJednostke(int AKlucz, const QString& ANazwa);

    // "Okres" of the message reports.
    QSpinBox* Rok = nullptr;
    TKvnComboBox* Miesiac = nullptr;
    QCheckBox* cbxOstatniaWersja = nullptr;
    // "Warunki ogólne" of the order lists.
    TKvnComboBox* StanKolejki = nullptr;
    QCheckBox *WystawioneWOkresie = nullptr, *RealizacjaWOkresie = nullptr, *RozliczenieWOkresie = nullptr,
              *AktualneWOkresie = nullptr;
    QDateEdit *WystawioneOd = nullptr, *WystawioneDo = nullptr, *RealizacjaOd = nullptr,
              *RealizacjaDo = nullptr, *RozliczenieOd = nullptr, *RozliczenieDo = nullptr,
              *AktualneOd = nullptr, *AktualneDo = nullptr;
    TKvnComboBox* Przypadek = nullptr;
    QCheckBox* WCzasieUrlopuChoroby = nullptr;
    QComboBox* TypGabinetu = nullptr;
    QComboBox* KolejkiNFZ = nullptr;
    QLineEdit* Jednostka = nullptr;
    QToolButton *btnJednostka = nullptr, *btnWyczyscJednostke = nullptr;
    QCheckBox *BrakSkierowania = nullptr, *PacjenciOnkologiczni = nullptr, *WielokrotneZapisy = nullptr;
    QComboBox* Kolejnosc = nullptr;

private:
    void BudujOkres();
    void BudujWarunki();
    void KolejkiBegin(bool ASzpital);
    void KomunikatyBegin(const QString& AKod);
    void ZlecenieZmienione();
    void WarunkiDoObiektu();

    std::unique_ptr<TdmKolejkiOczekujacych> FdmKolejkiOczekujacych;
    TKvnOpenDataObject FOpenDataObject;
    std::unique_ptr<TdmZlecenia> FdmZlecenia;
    TKvnOpenDataObject FOpenDataKolejek;
    std::unique_ptr<TdmZaklady> FdmZaklady;
    int FJednostka = 0;
    QWidget* tsOkres = nullptr;
    QWidget* tsWarunki = nullptr;
    bool FWMianieKomunikatu = false;
};
