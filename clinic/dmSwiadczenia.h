#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

class TKvnClientDataSet;
class TKvnFields;
class TKvnOpenDataObject;
class TKvnSqlQuery;

// The NFZ services dictionary (SWIADCZENIA) in Swiadczenia with the entry's yearly points per
// package (PUNKTY_SWIADCZEN) in Punkty_swiadczen, the units allowed to give it
// (SWIADCZENIA_ZAKLADU) in SwiadczeniaZakladu and its diagnoses (SWIADCZENIA_ICD_10) in
// Swiadczenia_ICD10; and the tariff list WykazSwiadczen the services forms and the look-up offer:
// the entries with their points and the contract products that cover them in a month. An entry
// needs a name and a symbol no other entry has; one that patient services or a contract use
// cannot be deleted.
class TdmSwiadczenia : public QObject {
    Q_OBJECT

public:
    // Needs the global session module.
    explicit TdmSwiadczenia(QObject* owner = nullptr);
    ~TdmSwiadczenia() override;

    TKvnClientDataSet* Swiadczenia() const { return m_swiadczenia; }
    TKvnClientDataSet* Punkty_swiadczen() const { return m_punkty; }
    TKvnClientDataSet* SwiadczeniaZakladu() const { return m_zaklady; }
    TKvnClientDataSet* Swiadczenia_ICD10() const { return m_icd10; }
    TKvnClientDataSet* WykazSwiadczen() const { return m_wykaz; }

    // Every entry.
    void SwiadczeniaOtworz();
    // The entry of that key, as KluczSwiadczenia is set.
    void SwiadczeniaOtworz(int AKlucz);
    // The entries by the object's Aktywne ('T' active or unmarked, 'N' inactive), Nazwa and Symbol
    // (contained, in any letter case) and Rok (a points row of that year), in the order of its
    // Order (by symbol when empty).
    void SwiadczeniaOtworz(TKvnOpenDataObject& AOpenDataObject);

    // The entry being edited. Setting it opens that entry and its points; 0 takes a new key from
    // DAJ_PROCEDURE and appends the entry and a points row of it.
    int KluczSwiadczenia() const { return m_klucz; }
    void SetKluczSwiadczenia(int AKlucz);

    // Appends an entry under a new key from DAJ_PROCEDURE.
    void SwiadczeniaNowe();
    // Posts and writes the entry, and its points, in the caller's transaction or one of its own.
    void SwiadczeniaZapisz();
    // Cancels the entry being edited; a cancelled new entry closes the entries.
    void SwiadczeniaAnuluj();
    // Deletes the current entry with its points, units and diagnoses, then closes the entries;
    // a deletion the database refused is taken back.
    void SwiadczeniaUsun();
    // Closes the entries with their points, units and diagnoses.
    void SwiadczeniaWyczysc();

    // When on, moving to another entry opens its points, units and diagnoses.
    bool Synchronizacja = false;

    void PunktyOtworz(int ASwiadczenie, int ARok);
    // A points row of the current entry, active.
    void PunktySwiadczenNowe();
    void PunktySwiadczenZapisz();

    // The tariff list by the object's StanNa (today when empty), Aktywne, DlaZakladu with zaklad,
    // TylkoPunkty, TylkoProduktyKontraktu, Nazwa, Symbol, TypJGP (0 no JGP group, 1 the
    // outpatient groups of WersjaJGP), SpecKom, ProduktKontraktu and Order. With AQuery, that
    // query is filled instead with the distinct contract products (KOD_PROD, NAZWA_PROD) the same
    // conditions give, by code.
    void WykazSwiadczenOtworz(TKvnOpenDataObject& AOpenDataObject, TKvnSqlQuery* AQuery = nullptr);

private:
    struct GrupaAOS {
        QString grupa;
        QString nazwa;
        double punkty = 0;
        QString param;
        QString listy;
        QString opis;
    };

    void OtworzSwiadczenia(const QStringList& warunki, const QVariantList& params, const QString& order);
    void OtworzPodrzedne(int klucz);
    void PrzedZapisem();
    void PrzedUsunieciem();
    void WykazOblicz(TKvnFields& f);
    void WczytajGrupyAOS(int wersja, const QString& specKom);

    TKvnClientDataSet* m_swiadczenia = nullptr;
    TKvnClientDataSet* m_punkty = nullptr;
    TKvnClientDataSet* m_zaklady = nullptr;
    TKvnClientDataSet* m_icd10 = nullptr;
    TKvnClientDataSet* m_wykaz = nullptr;
    int m_klucz = 0;
    // The outpatient JGP groups of the list's version by symbol, their descriptions made once per
    // opening instead of per row.
    QHash<QString, GrupaAOS> m_grupyAOS;
};
