#pragma once

#include "ui/forms/tmpKvnEditForm.h"

#include <QDate>
#include <QPointer>

class KvnDataSet;
class KvnDataSource;
class KvnField;
class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class TKvnAction;
class TKvnControl;
class TKvnDBAction;
class TKvnDBComboBox;
class TKvnDBGrid;
class TdmSwiadczeniaPacjenta;
class TdmZaklady;
class TobjDaneWizyty;
struct TWybraneSwiadczenie;

// "Wykaz świadczeń pacjenta": the NFZ services of the patient of a visit-data object, as the
// object's services module holds them. Arguments: 0 the kind of installation ('G' clinic office,
// 'O' ward, 'I' admission room), 1 and 2 the unit's key and name, 3 the working day (day number).
// The list's filter lives in the object, so the next opening in the same work shows it again.
// Services are added from the services look-up, saved, cancelled and deleted; every change the
// other windows of the work should see ends with the object's Powiadom. A template: its variants
// fix the rights and add their own states.
class TfrmSwiadczeniaTemplate : public TkvnEditForm {
    Q_OBJECT

public:
    explicit TfrmSwiadczeniaTemplate(QWidget* parent = nullptr);
    ~TfrmSwiadczeniaTemplate() override;

    void Install() override;
    void KvnTestForm() override;
    void FormCleanup() override;

    TobjDaneWizyty* OpenDataObject() const { return FOpenDataObject; }
    TdmSwiadczeniaPacjenta* dmSwiadczeniaPacjenta() const { return FdmSwiadczeniaPacjenta; }
    TdmZaklady* dmZaklady() const { return FdmZaklady; }
    int Zaklad() const { return FZaklad; }
    const QString& NazwaZakladu() const { return FNazwaZakladu; }
    const QDate& BiezacaData() const { return FBiezacaData; }
    // Set by the opener: while either is on, nothing of the services may change.
    bool EdycjaZewnetrzna = false;
    bool BlokadaZewnetrzna = false;

    // Creates and saves a service of the entry, product, contract and points the services look-up
    // handed over.
    virtual void DodajSwiadczenie(const TWybraneSwiadczenie& AWybrane);
    // The NFZ and signature guard of a new service, then DodajSwiadczenie.
    void DodajSwiadczenieZWyboru(const TWybraneSwiadczenie& AWybrane);

    TKvnDBGrid* WykazSwiadczen() const { return m_wykaz; }
    QTabWidget* PageControl() const { return m_zakladki; }
    QPlainTextEdit* BledyDlaNFZ() const { return m_bledyDlaNFZ; }
    QLabel* OpisStatusuNFZ() const { return m_statusNFZ; }
    QPlainTextEdit* OpisBledu() const { return m_opisBledu; }
    QLineEdit* SzukajSymbol() const { return m_symbol; }
    QButtonGroup* WarunkiSwiadczen() const { return m_warunki; }
    QCheckBox* TylkoBiezacejJednostki() const { return m_tylkoJednostki; }
    TKvnDBComboBox* UmowaNFZ() const { return m_umowa; }
    // Whether the current service's fields may be typed in now.
    bool PolaEdytowalne() const { return m_edytowalne; }

    TKvnAction* actJGP = nullptr;
    TKvnAction* actSzukaj = nullptr;
    TKvnDBAction* actZapisz = nullptr;
    TKvnAction* actAnuluj = nullptr;
    TKvnDBAction* actUsun = nullptr;
    TKvnAction* actCanEdit = nullptr;
    TKvnAction* actUprawnienia = nullptr;

protected:
    // A variant's own states, after the template's and before CANEDIT decides the fields.
    virtual void TestStanuWariantu() {}
    // The services look-up with the search text; the chosen entry goes to DodajSwiadczenieZWyboru.
    void SzukajSwiadczenia(const QString& ASzukaj);

private:
    void BudujOkno();
    void BudujAkcje();
    void OtwarcieSwiadczen();
    void UstawBiezaceSwiadczenia();
    void PokazBledyDlaNFZ();
    void UmowyNFZ();
    void WarunkiSwiadczenClick();
    // The filter as the controls show it, into the object's named values.
    void ZapiszWarunki();
    void PoZmianieDanych(KvnField* AField);

    TobjDaneWizyty* FOpenDataObject = nullptr;
    TdmSwiadczeniaPacjenta* FdmSwiadczeniaPacjenta = nullptr;
    TdmZaklady* FdmZaklady = nullptr;
    int FZaklad = 0;
    QString FNazwaZakladu;
    QDate FBiezacaData;
    bool m_edytowalne = false;
    bool m_wczytywanie = false;
    int m_ostatniWiersz = -1;

    KvnDataSource* srcSwiadczenia = nullptr;
    KvnDataSource* srcFaktury = nullptr;
    QLabel* m_pacjent = nullptr;
    QButtonGroup* m_warunki = nullptr;
    QDateEdit* m_od = nullptr;
    QDateEdit* m_do = nullptr;
    QWidget* m_okres = nullptr;
    QCheckBox* m_tylkoJednostki = nullptr;
    QLineEdit* m_symbol = nullptr;
    TKvnDBGrid* m_wykaz = nullptr;
    QTabWidget* m_zakladki = nullptr;
    TKvnDBComboBox* m_umowa = nullptr;
    QList<TKvnControl*> m_pola;
    QPlainTextEdit* m_bledyDlaNFZ = nullptr;
    QPlainTextEdit* m_opisBledu = nullptr;
    QLabel* m_statusNFZ = nullptr;
    QLabel* m_opisSwiadczenia = nullptr;
};
