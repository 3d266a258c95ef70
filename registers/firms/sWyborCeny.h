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

// "Wybór ceny": the items of a sales price list with their list price and their current price
// for the buyer, over the caller's price-list module (the parameter object). Arguments: 0 the
// lists offered (key=name lines), 1 the list to preselect, 2 the VAT year, 3 the calling firm,
// 4 its description, 5 the day of the sale as a day number, 6 the margin in hundredths of a
// percent, 7 the packages offered, 8 the package to preselect, 9 keep the preselection out of the
// list's initial value, 10 lock the list.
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
