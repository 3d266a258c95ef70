#pragma once

#include "pharmacy/ptmpZestawieniaMagazynu.h"

#include <QPointer>
#include <QString>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QToolButton;
class TKvnDataSumDataSet;
class TdmDokumentyMagazynowe;
class TskProdukty;

// The stock documents of a store over a period: the documents with their lines ("WDK") and their
// receipt and issue values summed on up to three chosen levels ("SDK"), over a store object of its
// own made on the context's financial context. A click on a document number
// of the listing hands the document to the caller's OK handler (the FDokument... values are set).
class TprnZestawieniaDokumentowTemplate : public TprnZestawieniaMagazynuTemplate {
    Q_OBJECT

public:
    explicit TprnZestawieniaDokumentowTemplate(QWidget* parent = nullptr);
    ~TprnZestawieniaDokumentowTemplate() override;

    void Install() override;
    void KvnTestForm() override;
    void UstawWarunkiRaportu() override;
    // The text of one level key for the current row of the document list ("..." when empty).
    virtual QString OpisPoziomu(const QString& AKlucz) const;
    QString WzorzecRaportu(const QString& AKod) const override;
    // The tag of a clicked document number: direction;type;subtype;year;month;key.
    void KlikniecieWRaporcie(const QString& ATag) override;

    void UstawZaklad(int AKlucz, const QString& ANazwa);
    void UstawFirme(int AKlucz, const QString& ANazwa);
    void UstawProdukt(int AKlucz, const QString& AOpis);

    TKvnDataSumDataSet* SumyDokumentow() const { return FSumyDokumentow; }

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
    void WybierzProdukt();
    void WypelnijPoziomy();

    TKvnDataSumDataSet* FSumyDokumentow = nullptr;
    QString FPoziom[3];
    int FZaklad = 0;
    int FFirma = 0;
    int FProdukt = 0;
    QPointer<TskProdukty> FskProdukty;
};
