#pragma once

#include "ui/dialogs/KvnDialogs.h"

#include <QByteArray>
#include <QString>
#include <memory>

class KvnDataSource;
class QLabel;
class QRadioButton;
class QTabWidget;
class TKvnAction;
class TKvnDBAction;
class TKvnDBGrid;
class TdmHistoriaXML;
class TdmPacjenci;
class TobjDaneWizyty;
class TrmkXML;

// The kind of history signature chosen last: 0 plain, 1 qualified, 2 with a time stamp,
// 3 trusted profile; -1 until the first dialog decides it.
extern int RodzajPodpisuHistorii;

// "Podpis elektroniczny historii choroby": signs the medical-history document of a stay or
// visit and stores it in the XML document store, beside the earlier signatures it shows. Run
// through ExecuteDialog on the context below. A certificate chosen at the first signature serves
// the dialog's later ones, until the dialog goes.
struct TKontekstPodpisuHistorii {
    static constexpr const char* Opis = "wizyta i podpisywane dane historii choroby";
    TobjDaneWizyty* Wizyta = nullptr;
    QString Typ; // the kind of record: "I", "S", "A"
    QString Grupa;
    QString PodGrupa;
    int KluczDanych = 0;
    QString Tytul;
    bool PodpisDozwolony = false;
    // Arguments: 0 kind of record, 1 group and 2 subgroup of the signed data, 3 key of the signed
    // record, 4 title of the document, 5 signing allowed; the parameter object the visit.
    static TKontekstPodpisuHistorii ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

class TdlgPodpisHistoriiChoroby : public TdlgDialogs {
    Q_OBJECT

public:
    explicit TdlgPodpisHistoriiChoroby(QWidget* parent = nullptr);
    ~TdlgPodpisHistoriiChoroby() override;

    void Install() override;
    void KvnTestForm() override;

    TobjDaneWizyty* objDaneWizyty() const { return FobjDaneWizyty; }
    TdmHistoriaXML* dmHistoriaXML() const { return FdmHistoriaXML.get(); }

    QLabel* Opis = nullptr;
    QTabWidget* Strony = nullptr;
    TrmkXML* xmlBiezace = nullptr;
    TKvnDBGrid* WykazPodpisow = nullptr;
    TrmkXML* xmlWczesniejsze = nullptr;
    QRadioButton* rbEPUAP = nullptr;
    QRadioButton* rbZCzasem = nullptr;
    QRadioButton* rbKwalifikowany = nullptr;
    QRadioButton* rbZwykly = nullptr;
    TKvnAction* actWeryfikuj = nullptr;
    TKvnDBAction* acnPodpisz = nullptr;

private:
    int WybranyRodzaj() const;
    void PokazPodpis();
    // The checks, the question and the signature itself: the user's certificate, its password
    // and a time-stamp server are never waited for inside the database transaction.
    void PrzedPodpisem();
    void ZapiszPodpis();
    void Weryfikuj();

    TobjDaneWizyty* FobjDaneWizyty = nullptr;
    std::unique_ptr<TdmHistoriaXML> FdmHistoriaXML;
    TdmPacjenci* FdmPacjenci = nullptr;
    KvnDataSource* srcPodpisy = nullptr;
    int FPacjent = 0;
    int FPobyt = 0;
    int FWizyta = 0;
    QString FTyp;
    QString FGrupa;
    QString FPodGrupa;
    int FKlucz_danych = 0;
    bool FPodpisElektroniczny = false;
    bool FMaCertyfikat = false;
    // What the transaction stores: the signed document, or the unsigned one for a plain entry.
    QByteArray m_doZapisu;
};
