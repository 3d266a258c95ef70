#pragma once

#include "ui/forms/tmpKvnSeekForm.h"

#include <QPointer>
#include <memory>

class KvnDataSource;
class TKvnButtonedEdit;
class TKvnCheckBox;
class TKvnClientDataSet;
class TKvnComboBox;
class TKvnDBEdit;
class TKvnEdit;
class TKvnOpenDataObject;
class TKvnRadioGroup;
class TKvnRecordLink;
class TStronyOpisuPharmindex;
class TdmPharmindex;
class TtrSeekPhiATC;

// The reimbursement level the Pharmindex look-up showed last in "Odpłatność", for the window that
// chose a package; it outlives the look-up and is cleared when the program ends.
inline QString WybranaOdplatnosc;

// "Wybór produktu z bazy Pharmindex": packages of the drug database by name, substance, ATC code
// and marks, with the package's full description, its reimbursements and the reimbursement level
// to use. Opened for choosing (with a result receiver) it offers "Pobierz" and "Odpłatność".
class TskPharmindex : public TkvnSeekForm {
    Q_OBJECT

public:
    explicit TskPharmindex(QWidget* parent = nullptr);
    ~TskPharmindex() override;

    void Install() override;
    void OpenData(bool ARefresh) override;
    void KvnTestForm() override;
    void FormActivate() override;

    // Sets "Odpłatność" from the current reimbursement row's payment type: 0 "100", 1 "B", 2 "R",
    // 3 "30", 4 "50"; any other type leaves it as it is.
    void UstawOdplatnosc();
    // The substance's name into the name edit and the search by it.
    void SzukajSkladnika(const QString& ANazwa);
    // The ATC code into the edit and the search by it.
    void SzukajATC(const QString& AKod);

    // Opens the look-up modally over the main window for browsing only (no result receiver); it
    // goes after closing.
    static void Przegladaj(QWidget* AMainForm);

    TdmPharmindex* dmPharmindex() const { return m_dm.get(); }
    TKvnOpenDataObject* OpenDataObject() const { return m_openDataObject.get(); }
    TKvnClientDataSet* Refundacja() const { return m_refundacja.get(); }

    TKvnEdit* Nazwa = nullptr;
    TKvnRadioGroup* TrybSzukania = nullptr;
    TKvnButtonedEdit* ATC = nullptr;
    TKvnCheckBox* chRefundowane = nullptr;
    TKvnCheckBox* chDlaSeniora = nullptr;
    TKvnCheckBox* chCiaza = nullptr;
    QWidget* lOdplatnosc = nullptr;
    TKvnComboBox* Odplatnosc = nullptr;
    TKvnAction* Rownowazne = nullptr;
    TKvnDBEdit* eOpisProduktu = nullptr;
    TStronyOpisuPharmindex* Strony = nullptr;
    QPointer<TtrSeekPhiATC> FtrSeekPhiATC;

private:
    void WierszZmieniony();
    void WierszRefundacji();
    void AtcKeyDown(QWidget* sender, int& key, Qt::KeyboardModifiers shift);
    void WybierzATC();
    void SzukajZKomunikatem(const QString& ATekst);
    void WyslijNazwe();

    std::unique_ptr<TdmPharmindex> m_dm;
    std::unique_ptr<TKvnOpenDataObject> m_openDataObject;
    std::unique_ptr<TKvnClientDataSet> m_refundacja;
    KvnDataSource* m_lek = nullptr;
    KvnDataSource* m_zrodloRefundacji = nullptr;
    std::unique_ptr<TKvnRecordLink> m_wiersz;
    std::unique_ptr<TKvnRecordLink> m_wierszRefundacji;
    bool FOdczytProduktu = false;
};
