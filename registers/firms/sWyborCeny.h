#pragma once

#include "ui/forms/tmpKvnSeekForm.h"

#include <QColor>
#include <QDate>
#include <QPointer>
#include <memory>

class QCheckBox;
class QLabel;
class TKvnComboBox;
class TKvnEdit;
class TKvnOpenDataObject;
class TdmCennikiSprzedazy;

// What the price choice is opened on: the lists offered (key=name lines), the list to preselect
// (0 none), the VAT year, the calling firm and its description, the day of the sale as a day
// number, the margin in hundredths of a percent, the packages offered, the package to preselect,
// whether the preselection stays out of the list's initial value, whether the list is locked, and
// the caller's price-list module.
struct TKontekstWyboruCeny {
    static constexpr const char* Opis = "cenniki do wyboru i moduł cenników";
    QString Cenniki;
    int Cennik = 0;
    int RokVat = 0;
    int Firma = 0;
    QString OpisFirmy;
    int DzienSprzedazy = 0;
    int Marza = 0;
    QString PakietyOferowane;
    QString Pakiet;
    bool BezWartosciPoczatkowej = false;
    bool CennikZablokowany = false;
    TdmCennikiSprzedazy* CennikiSprzedazy = nullptr;
    // Arguments 0 to 10 in the order of the members; the parameter object the price-list module.
    static TKontekstWyboruCeny ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// "Wybór ceny": the items of a sales price list with their list price and their current price
// for the buyer, over the caller's price-list module, as the context above gives them.
class TSkWyborCeny : public TkvnSeekForm {
    Q_OBJECT

public:
    explicit TSkWyborCeny(QWidget* parent = nullptr);
    ~TSkWyborCeny() override;

    void Install() override;
    void OpenData(bool ARefresh) override;
    void UstawFirme(int AFirma, const QString& AOpis);

    TKvnComboBox* Cennik = nullptr;
    TKvnComboBox* Aktywnosc = nullptr;
    TKvnEdit* Nazwa = nullptr;
    QCheckBox* DlaFirmy = nullptr;
    QLabel* LPakiety = nullptr;
    TKvnComboBox* Pakiety = nullptr;

private:
    void PakietZmieniony();
    void NazwaZmieniona();

    // A borrowed module belongs to the caller and may go before this window.
    QPointer<TdmCennikiSprzedazy> m_dmCennikiSprzedazy;
    std::unique_ptr<TKvnOpenDataObject> m_openDataObject;
    QColor m_fontOrygColor;
    int m_firma = 0;
    int m_firmaWywolania = 0;
    QDate m_data;
    int m_iMarza = 0;
    double m_marza = 0;
    bool m_zmiany = true;
    QString m_pakietyOferowane;
    bool m_wstrzymaj = false;
};

// Registers the price choice as the extension seek "CENNIKI": a module of its own, the window
// opened modally with the package's three arguments, the picked key answered.
void UstawWyborCeny();
