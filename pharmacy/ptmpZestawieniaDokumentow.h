#pragma once

#include "framework/dataset/KvnOpenDataObject.h"
#include "pharmacy/KontekstyApteczki.h"
#include "reports/tmpKvnPrintoutForm.h"

#include <QPointer>
#include <QString>
#include <memory>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QToolButton;
class TKvnDataSumDataSet;
class TdmDokumentyMagazynowe;
class TobjFinanse;
class TobjMagazynu;
class TskFirmy;
class TskProdukty;
class TskZaklady;

// The stock documents of a store over a period: the documents with their lines ("WDK") and their
// receipt and issue values summed on up to three chosen levels ("SDK"), over a store object of its
// own made on the context's financial context. A click on a document number
// of the listing hands the document to the caller's OK handler (the FDokument... values are set).
class TprnZestawieniaDokumentowTemplate : public TkvnPrintoutForm {
    Q_OBJECT

public:
    explicit TprnZestawieniaDokumentowTemplate(QWidget* parent = nullptr);
    ~TprnZestawieniaDokumentowTemplate() override;

    void Install() override;
    bool SqlAllowed(int) override { return true; }
    void KvnTestForm() override;
    // The condition texts printed on the reports.
    virtual void UstawWarunkiRaportu();
    // The text of one level key for the current row of the document list ("..." when empty).
    virtual QString OpisPoziomu(const QString& AKlucz) const;
    // The built-in layout of a report type.
    virtual QString WzorzecRaportu(const QString& AKod) const;
    // What a click on a document number does with its tag (direction;type;subtype;year;month;key).
    void KlikniecieWRaporcie(const QString& ATag);

    void UstawZaklad(int AKlucz, const QString& ANazwa);
    void UstawFirme(int AKlucz, const QString& ANazwa);
    void UstawProdukt(int AKlucz, const QString& AOpis);

    TobjMagazynu* objMagazynu() const { return FobjMagazynu.get(); }
    TKvnDataSumDataSet* SumyDokumentow() const { return FSumyDokumentow; }
    TKvnOpenDataObject& Warunki() { return FWarunki; }

    // The document clicked in the listing.
    QString FDokumentPrzych_rozch;
    QString FDokumentTyp;
    QString FDokumentPodtyp;
    int FDokumentRok = 0;
    int FDokumentMiesiac = 0;
    int FDokumentKlucz = 0;

    QWidget* tsStandard = nullptr;
    QWidget* tsPodsumowanie = nullptr;
    QComboBox* Typ_dokum = nullptr;
    QDateEdit* OkresOd = nullptr;
    QDateEdit* OkresDo = nullptr;
    QLineEdit* DotZakladu = nullptr;
    QToolButton* btnZaklad = nullptr;
    QToolButton* btnBezZakladu = nullptr;
    QLineEdit* DotFirmy = nullptr;
    QToolButton* btnFirma = nullptr;
    QToolButton* btnBezFirmy = nullptr;
    QComboBox* Grupa = nullptr;
    QLineEdit* DotProduktu = nullptr;
    QToolButton* btnProdukt = nullptr;
    QToolButton* btnBezProduktu = nullptr;
    QComboBox* Poziom1 = nullptr;
    QComboBox* Poziom2 = nullptr;
    QComboBox* Poziom3 = nullptr;

protected:
    // Report-specific conditions a descendant adds before the list opens.
    virtual void UstawWarunkiWykazu() {}
    // The level keys offered, key=name in order.
    virtual QStringList SlownikPoziomow() const;
    TdmDokumentyMagazynowe* dmDokumenty() const;
    QString TypMaterialu() const;
    // The name of the store's unit.
    QString NazwaMagazynu() const;

private:
    void WykazDokumentowBegin();
    void SumyDokumentowBegin();
    void OtworzWykaz();
    void Postep(TKvnDataSumDataSet& ASumy);
    void WybierzZaklad();
    void WybierzFirme();
    void WybierzProdukt();
    void WypelnijPoziomy();

    TobjFinanse* FobjFinanse = nullptr;
    std::unique_ptr<TobjMagazynu> FobjMagazynu;
    TKvnOpenDataObject FWarunki;
    TKvnDataSumDataSet* FSumyDokumentow = nullptr;
    QString FPoziom[3];
    int FZaklad = 0;
    int FFirma = 0;
    int FProdukt = 0;
    QPointer<TskZaklady> FskZaklady;
    QPointer<TskFirmy> FskFirmy;
    QPointer<TskProdukty> FskProdukty;
};
