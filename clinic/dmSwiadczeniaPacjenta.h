#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <map>
#include <memory>

class KvnDataSet;
class KvnField;
class TKvnClientDataSet;
class TKvnOpenDataObject;
class TOdpowiedziNFZ;
class TobjDaneWizyty;

// The services module of the outpatient side, created by every visit-data object: the NFZ
// services given to a patient in a stay or visit (SWIADCZENIA_PACJENTA) in SwiadczeniaPacjenta,
// the purchase invoices of the drugs a service used (FAKTURY_SWIADCZENIA_PACJENTA) in
// FakturyZakupu, and the entitlements of a stay or visit (UPRAWNIENIA) in Uprawnienia. A change
// of a service asks the visit-data object's NFZ and signature guard first and records itself
// afterwards. An entitlement is added with UprawnieniaAppend or UprawnieniaUtworz, which give it
// its key at once; posting checks the title, the period and that it does not overlap another
// period of the same stay and visit; UprawnieniaZapisz writes the posted rows.
class TdmSwiadczeniaPacjenta : public QObject {
    Q_OBJECT

public:
    explicit TdmSwiadczeniaPacjenta(QObject* owner = nullptr);
    ~TdmSwiadczeniaPacjenta() override;

    TKvnClientDataSet* WykazSwiadczenPacjenta() const { return m_wykaz; }
    TKvnClientDataSet* SwiadczeniaPacjenta() const { return m_swiadczenia; }
    TKvnClientDataSet* FakturyZakupu() const { return m_faktury; }
    TKvnClientDataSet* Uprawnienia() const { return m_uprawnienia; }
    // The invoice positions offered to choose from for a service; kept in memory only.
    TKvnClientDataSet* FakturyZakupuWstepnie() const { return m_fakturyWstepnie; }
    // The special-settlement codes and their coefficients by period and age, read by callers.
    TKvnClientDataSet* SpecRozliczenie() const { return m_specRozliczenie; }
    TKvnClientDataSet* SpecRozliczenieWsp() const { return m_specRozliczenieWsp; }

    // The visit-data object whose guard the services ask and whose kind ('S' a hospital stay)
    // decides the visit of an entitlement; none for lists.
    TobjDaneWizyty* objDaneWizyty = nullptr;
    // The owner's patient dataset.
    TKvnClientDataSet* Pacjenci = nullptr;
    // Set while data are corrected after NFZ errors: the guards before edit are skipped.
    bool ObslugaBledowDlaNFZ = false;
    // Rows brought in from outside skip the checks before post and the guard of a new service.
    bool ImportZZewnatrz = false;
    // Per-diem services count working days only; taken from the unit when the object is set.
    bool OsobodniSw = false;

    // --- The list of services ----------------------------------------------------------------

    // The list by the code's own condition and order (the order by DATA_OD when none).
    void WykazSwiadczenPacjentaOtworz(const QString& AWar, const QString& AOrder);
    // The list by the object's conditions: the period of rokNFZ, miesiac, OkresOd and OkresDo as
    // its State says, the contract product Produkt or the contract and annex of UmowaNFZ
    // ("key;annex"), the unit zaklad, the status NumerStatusuSwiadczenia, the payer filters and
    // a caller's Sql with its SqlParams, one per line; every value is bound, and a list with an
    // Sql condition is read in a read-only transaction.
    void WykazSwiadczenPacjentaOtworz(TKvnOpenDataObject& AOpenDataObject);
    void WykazSwiadczenPacjentaWyczysc();

    // --- Services ----------------------------------------------------------------------------

    // The one service with that key.
    void SwiadczeniaPacjentaOtworz(int AKlucz);
    // Every service of the patient's stay.
    void SwiadczeniaPacjentaOtworz(int APacjent, int APobyt);
    // The services of a stay given by one unit in one visit.
    void SwiadczeniaPacjentaOtworz(int APacjent, int APobyt, int AZaklad, int AWizyta);
    // By the object's "Pacjent" (none: nothing), "Zaklad" when TylkoSwiadczeniaBiezacegoZakladu,
    // and WarunkiSwiadczenPacjenta: 0 the "Pobyt" (without one the services of the admission day
    // "DataPrzyjecia") and the "Wizyta" when above 0, 2 the period DataOdSwiadczenPacjenta to
    // DataDoSwiadczenPacjenta, any other every service of the patient; and a caller's "Sql".
    void SwiadczeniaPacjentaOtworz(TKvnOpenDataObject& AOpenDataObject);
    void SwiadczeniaWyczysc();
    // The symbols of the services recorded for the stay, joined by ", ".
    static QString WykazSwiadczenNFZ(int APobyt);
    // Raises or asks as the visit-data object's guard does when data of that patient, stay and
    // visit may not change; callers run it before they add a service or an entitlement.
    void SwiadczeniaTestNFZiPodpisuBeforeInsert(int APacjent, int APobyt, int AWizyta);
    // The same for the visit-data object's own patient, stay and visit.
    void SwiadczeniaTestNFZiPodpisuBeforeInsert();
    // A new row keyed from DAJ_HISTORIA: one unit, sent to NFZ, coefficient 1.
    void SwiadczeniaAppend();
    // A new service of the object's "pacjent", "pobyt", "wizyta" and "zaklad" from the dictionary
    // entry, contract, product, distinguisher and points; its days are APocz to AKon (when set)
    // or the object's "PoczatekPobytu" to "KoniecPobytu". A per-diem scheme ("OB" nights, "OZ"
    // days) of a clinic or hospital object counts its quantity. Left in insert for the caller.
    void SwiadczeniaPacjentaUtworz(TKvnOpenDataObject& AOpenDataObject, int ASwiadczenie, int AUmowa,
                                   int AProdukt, int AWyroznik, double APunkty, const QString& AGrupper,
                                   const QString& ASchemKrotn, const QDateTime& APocz, const QDateTime& AKon,
                                   const QString& ARodzajObiektu);
    // Writes the service being edited or inserted in the caller's transaction (or one of its
    // own); unless ABezRefresh reads the services again and stays on it.
    void SwiadczeniaZapisz(bool ABezRefresh = false);
    void SwiadczeniaAnuluj();
    // Deletes the current service by statement after the checks of a deletion, and reads the
    // services again; the entitlement it used stays.
    void SwiadczeniaUsun();

    // The invoice links of a service and of a stock position, each when above 0.
    void FakturyZakupuOtworz(int ASwiadczenie, int APozycja);
    // Deletes every open invoice link and writes the deletions.
    void FakturyZakupuUsun();

    // --- Entitlements ------------------------------------------------------------------------

    // Every entitlement of the stay, of all its visits.
    void UprawnieniaOtworz(int APobyt);
    // The entitlements of the stay and visit, by the start of their periods.
    void UprawnieniaOtworz(int APobyt, int AWizyta);
    // Of the object's "pobyt" and "wizyta"; the visit is 0 for a hospital stay.
    void UprawnieniaOtworz(TKvnOpenDataObject& AOpenDataObject);
    void UprawnieniaWyczysc();
    // A new row keyed from DAJ_POBYT: an NFZ entitlement of the patient's NFZ branch, or a private
    // one when the patient has none.
    void UprawnieniaAppend();
    // A new row of the object's stay and visit (as UprawnieniaOtworz takes them), numbered after
    // the highest LP of that stay and visit.
    void UprawnieniaUtworz(TKvnOpenDataObject& AOpenDataObject);
    // Writes the posted rows in the caller's transaction, or in one of its own.
    void UprawnieniaZapisz();
    void UprawnieniaAnuluj();
    // Deletes the current row and writes the deletion; a deletion the database refused is taken
    // back.
    void UprawnieniaUsun();
    // Deletes every entitlement of the stay, of all its visits, and writes the deletions.
    void UsunUprawnieniaPobytu(int APobyt);

    // Completes the oncology fast-track documentation of the current service: the referral of a
    // stay or visit admitted on a DiLO card, or else what another chemotherapy service of the
    // same stay and visit carries.
    void UzupelnijDILO();

private:
    void UtworzSwiadczenia();
    void PrzedEdycjaSwiadczenia();
    void PrzedUsunieciemSwiadczenia();
    void PoUsunieciuSwiadczenia();
    void PoZapisieSwiadczenia();
    void PrzedZapisemSwiadczenia();
    void ZapamietajSwiadczenie();
    void UsunNieuzywaneUprawnienie();
    void IloscZDat();
    void PrzeliczIlosc(const KvnField& zmienione);
    void ZmianaModyfikatora();
    double PunktySwiadczenia(double podstawa) const;
    void PrzedEdycjaUprawnienia(bool AUsuwanie);
    void PrzedZapisem();
    void PoZapisie();
    void OtworzSwiadczenia(const QString& warunek, const QVariantList& params);
    void OtworzUprawnienia(const QString& warunek, const QVariantList& params);
    int WizytaUprawnien(TKvnOpenDataObject& AOpenDataObject) const;

    struct Okres {
        int pobyt = 0;
        int wizyta = 0;
        int lp = 0;
        QDateTime poczatek;
        QDateTime koniec; // invalid: open to the future
    };

    void OtworzWykaz(const QStringList& warunki, const QVariantList& params, const QString& porzadek,
                     bool zeStanem, bool tylkoOdczyt, bool bledyPortalu);

    TKvnClientDataSet* m_wykaz = nullptr;
    std::unique_ptr<TOdpowiedziNFZ> m_odpowiedzi;
    TKvnClientDataSet* m_swiadczenia = nullptr;
    TKvnClientDataSet* m_faktury = nullptr;
    TKvnClientDataSet* m_uprawnienia = nullptr;
    TKvnClientDataSet* m_fakturyWstepnie = nullptr;
    TKvnClientDataSet* m_specRozliczenie = nullptr;
    TKvnClientDataSet* m_specRozliczenieWsp = nullptr;
    int m_pobyt = 0;
    int m_wizyta = 0;
    // The condition the services were last read by.
    QString m_warunekSwiadczen;
    QVariantList m_parametrySwiadczen;
    // The service as it was at its last edit or delete, whose entitlement may be left unused.
    struct {
        int uprawnienie = 0;
        int pobyt = 0;
        int wizyta = 0;
        int klucz = 0;
    } m_ostatnie;
    // The periods of the open entitlements, posted or read, by key: posted rows are not in the
    // database yet, so the overlap test looks here.
    std::map<int, Okres> m_okresy;
};
