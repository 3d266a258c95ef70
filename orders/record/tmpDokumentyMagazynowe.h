#pragma once

#include "accounting/tmpDokumentyKsiegowe.h"

#include <QPointer>
#include <QString>

class KvnDataSource;
class TKvnAction;
class TKvnCustomAction;
class TdmDokumentyMagazynowe;
class TdmProduktyMagazynu;
class TdmStanyMagazynowe;
class TobjMagazynu;
class TskStanyMagazynowe;

// The template of the stock-document windows of a store: a document header with its lines over
// the window's own store object, whose stock-document and stock-records modules it shows. The
// store, material type, direction, kinds and period are passed on to the store object; the year
// and month also set the accounting period. The actions are defined here; their states and
// handlers belong to the descendants.
class TfrmDokumentyMagazynoweTemplate : public TfrmDokumentyKsiegoweTemplate {
    Q_OBJECT

public:
    explicit TfrmDokumentyMagazynoweTemplate(QWidget* parent = nullptr);
    ~TfrmDokumentyMagazynoweTemplate() override;

    void PierwszaInstalacja() override;
    bool EdycjaZewnetrzna() override;
    void KvnTestForm() override;

    TobjMagazynu* objMagazynu() const { return FobjMagazynu; }
    TdmDokumentyMagazynowe* dmDokumentyMagazynowe() const { return FdmDokumentyMagazynowe; }
    TdmStanyMagazynowe* dmStanyMagazynowe() const { return FdmStanyMagazynowe; }
    // The store object's product module, the window's third.
    TdmProduktyMagazynu* dmProduktyMagazynu() const;

    const QString& TypMaterialu() const { return FTypMaterialu; }
    void SetTypMaterialu(const QString& value);
    const QString& Przych_rozch() const { return FPrzych_rozch; }
    void SetPrzych_rozch(const QString& value);
    const QString& Typ_dokum() const { return FTyp_dokum; }
    void SetTyp_dokum(const QString& value);
    const QString& PodTyp_dokum() const { return FPodTyp_dokum; }
    void SetPodTyp_dokum(const QString& value);
    int Magazyn() const { return FMagazyn; }
    virtual void SetMagazyn(int value);
    void SetRok(int value) override;
    void SetMiesiac(int value) override;

    KvnDataSource* dsObrotyMagazynu = nullptr;
    KvnDataSource* dsPozycjeObrotu = nullptr;
    KvnDataSource* dsWMagazynie = nullptr;

    TKvnAction* actOMNowy = nullptr;
    TKvnAction* actOMSzukaj = nullptr;
    TKvnAction* actOMZapisz = nullptr;
    TKvnAction* actOMAnuluj = nullptr;
    TKvnAction* actOMUsun = nullptr;
    TKvnAction* actOMWyczysc = nullptr;
    TKvnAction* actOMDrukuj = nullptr;
    TKvnAction* actPONowa = nullptr;
    TKvnAction* actPOZapisz = nullptr;
    TKvnAction* actPOAnuluj = nullptr;
    TKvnAction* actPOUsun = nullptr;
    TKvnCustomAction* actOMCanEdit = nullptr;
    TKvnCustomAction* actPOCanEdit = nullptr;

    // The "Dokument" and "Pozycje obrotu" panels of the command column.
    QWidget* cpDokument = nullptr;
    QWidget* cpPozycje = nullptr;

protected:
    // The stock look-up, made on first use and freed with the window.
    QPointer<TskStanyMagazynowe> skStanyMagazynowe;

private:
    TobjMagazynu* FobjMagazynu = nullptr;
    TdmDokumentyMagazynowe* FdmDokumentyMagazynowe = nullptr;
    TdmStanyMagazynowe* FdmStanyMagazynowe = nullptr;
    QString FTypMaterialu;
    QString FPrzych_rozch;
    QString FTyp_dokum;
    QString FPodTyp_dokum;
    int FMagazyn = 0;
};
