#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>
#include <optional>
#include <vector>

class KvnDataSet;
class TKvnClientDataSet;
class TKvnOpenDataObject;
class TdmZUS_2020;
class TobjDaneWizyty;
struct TZapytaniaZwolnien;
class TKvnSqlQuery;

// One document of a certificate's dispatch as stored, with its payer's notification choice.
struct TDokumentWysylki {
    int platnik = 0, wysylka = 0, lp = 0;
    QString rodzaj, status, seria, numer, idOryg, idKopia, nrRefOryg, nrRefKopia, powiadamianie;
    QByteArray oryginal, kopia, pOryginal, pKopia;
    bool Zla() const { return rodzaj == u"ZLA"; }
};

// Where a document found by its reference or identifier sits in the dispatches.
struct TMiejsceDokumentu {
    QString rodzaj;
    int platnik = 0, wysylka = 0, lp = 0;
};

// A document sent with no answer of ZUS recorded.
struct TDokumentBezOdpowiedzi {
    int platnik = 0, wysylka = 0, lp = 0;
    QString rodzaj, seria, numer;
};

// The sick-leave certificates of patients (ZWOLNIENIA) and, for a certificate that goes to ZUS,
// its payers (PLATNICY_ZWOLNIENIA), the dispatches to each payer (WYSYLKA_ZWOLNIENIA) and the
// documents of each dispatch (DOKUMENTY_ZWOLNIENIA). The ward and admission-room programs make
// one at login and register it in their stay object as "dmZwolnienia"; the printouts and the
// visit XML open private ones. Changes ask the visit context's NFZ and signature guard first.
//
// Running numbers are given under a lock held to the end of the saving transaction: a
// certificate's LP in a series per stay, unit and patient, a payer's and a document's LP in a
// series per certificate, a dispatch's number in a series per payer. Two workstations thus never
// store one number twice (unique indexes back it up), and a series held by another workstation
// for longer than the numbering service waits gives that service's message.
class TdmZwolnienia : public QObject {
public:
    explicit TdmZwolnienia(QObject* owner = nullptr);
    // Frees the e-ZLA client, which ends its ZUS session.
    ~TdmZwolnienia() override;

    // The module a program registered in its stay object; nullptr when none is.
    static TdmZwolnienia* ZarejestrowanyW(const TKvnOpenDataObject& AObiekt);

    TKvnClientDataSet* Zwolnienia() const { return m_zwolnienia; }
    TKvnClientDataSet* Platnicy() const { return m_platnicy; }
    TKvnClientDataSet* Wysylki() const { return m_wysylki; }
    TKvnClientDataSet* Dokumenty() const { return m_dokumenty; }
    TdmZUS_2020* dmZUS() const { return m_zus.get(); }

    // The caller's patients, positioned on the current patient.
    KvnDataSet* Pacjenci = nullptr;
    // The issuing doctor's person key; 0: none.
    int Lekarz = 0;
    TobjDaneWizyty* objDaneWizyty = nullptr;
    bool SynchronizacjaZwolnienia() const { return m_synchronizacja; }
    void SetSynchronizacjaZwolnienia(bool value) { m_synchronizacja = value; }
    // Posting a document leaves the series and number of its XML alone.
    bool BlokadaNumeracji = false;
    // Editing a certificate does not ask about the ZUS data attached to it.
    bool BlokadaTestuZwolnienia = false;

    // --- Certificates ------------------------------------------------------------------------

    // By the object's "Pacjent" (none: nothing is opened), "Zaklad" when
    // TylkoZwolnieniaBiezacegoZakladu, "Wizyta", "Lp", and WarunkiZwolnienPacjenta: 0 the "Pobyt"
    // (without one the certificates dated on "DataPrzyjecia"), 1 all, 2 the period
    // DataOdZwolnienPacjenta to DataDoZwolnienPacjenta. Every value is bound. ANaKoniec: on the
    // last row.
    void ZwolnieniaOtworz(TKvnOpenDataObject& AOpenDataObject, bool ANaKoniec);
    // The certificates of one ward stay, unit and visit.
    void ZwolnieniaOtworz(int APacjent, int APobyt, int AZaklad, int AWizyta);
    void ZwolnieniaWyczysc();
    // Raises or asks as the visit context's guard does before a certificate is added.
    void ZwolnieniaTestNFZiPodpisuBeforeInsert(int APacjent, int APobyt, int AWizyta);
    // A new certificate of the object's "pacjent", "pobyt", "zaklad" and "wizyta" by Lekarz
    // ("Brak danych o lekarzu" without one), dated today, keyed by its NUMER; left in insert for
    // the caller.
    void ZwolnieniaAppend(TKvnOpenDataObject& AOpenDataObject, const QString& AChoroba);
    // The insured person of the current certificate (put into edit when browsing) and the payer
    // written on it: the workplace of the person's data and the person's address.
    void OpiszUbezpieczonego(int AKlucz);
    // Posts and writes the certificate being edited or inserted, in the caller's transaction or
    // one of its own.
    void ZwolnieniaZapisz();
    void ZwolnieniaAnuluj();
    // Deletes the current certificate; a deletion the database refused is taken back.
    void ZwolnieniaUsun();
    // Gives the current certificate its number of the ZUS exchange when it has none (a
    // certificate takes one when appended); a number stays.
    void PrzydzielNumerZwolnienia();

    // --- ZUS data of the current certificate -------------------------------------------------

    void SynchronizujZUS();
    void PlatnicyAppend();
    void PlatnicyZapisz();
    void WysylkiAppend(int APrzypadek, const QDateTime& AWystawiono);
    void WysylkiZapisz();
    void DokumentyAppend();
    void DokumentyAnuluj();
    void DokumentyZapisz();
    // Removes what ZUS did not accept: the documents and dispatches without status "P" and the
    // payers left without dispatches; the payers and the certificate take the case of what stays.
    void UsunDaneZus();

    // --- Reads of the ZUS exchange ----------------------------------------------------------

    // The patient's row (empty when there is no such patient).
    static std::unique_ptr<TKvnSqlQuery> PacjentOtworz(int APacjent);
    // The certificate's current payers.
    static int LiczbaPlatnikow(int ANumer);
    // The series and number of a payer's document in a dispatch (none when there is no such one).
    static std::optional<std::pair<QString, QString>> SeriaNumerDokumentu(int ANumer, int APlatnik,
                                                                          int AWysylka, int ALp);
    // The document of the certificate in its payer's last dispatch whose identifier (original or
    // copy) or, without APoIdentyfikatorze, whose package, original or copy reference is ARefLubId.
    static std::optional<TMiejsceDokumentu> DokumentOstatniejWysylki(int ANumer, const QString& ARefLubId,
                                                                     bool APoIdentyfikatorze);
    // The documents of the certificate in the last dispatch of each current payer whose status is
    // one of AStatusy, in payer, dispatch and document order.
    static std::vector<TDokumentWysylki> DokumentyOstatnichWysylek(int ANumer, const QStringList& AStatusy);
    // The documents not confirmed whose error text is AOpis, in payer, dispatch and document order.
    static std::vector<TDokumentBezOdpowiedzi> DokumentyBezOdpowiedzi(int ANumer, const QString& AOpis);
    // The case of a payer's dispatch (0 when there is no such one).
    static int PrzypadekWysylki(int ANumer, int APlatnik, int AWysylka);
    // The town of a firm's address (empty when there is no such firm).
    static QString MiejscowoscFirmy(int AFirma);

    // --- The printout's choice of documents -----------------------------------------------

    enum class TZakresDokumentow { Platnika, Wszystkie, BezPUE, BezPowiadamiania };
    // The certificate's documents of the kind (ZLA, AZLA ...) into Dokumenty: of one payer, of
    // all, or of the payers with no PUE profile or who are not notified; only of each payer's
    // last dispatch when asked; by payer, dispatch and document.
    void DokumentyWgZakresuOtworz(TZakresDokumentow AZakres, int ANumer, int APlatnik, const QString& ARodzaj,
                                  bool ATylkoOstatnia);
    // The payer of a document into Platnicy.
    void PlatnikDokumentuOtworz(int ANumer, int APlatnik);

private:
    void PrzedZapisemZwolnienia();
    void PrzedEdycjaZwolnienia(bool AUsuwanie);
    void PrzedZapisemPlatnika();
    void PrzedZapisemDokumentu();
    void OtworzPlatnikow();
    void OtworzWysylki();
    void OtworzDokumenty();
    int NumerZwolnienia() const;

    TKvnClientDataSet* m_zwolnienia = nullptr;
    TKvnClientDataSet* m_platnicy = nullptr;
    TKvnClientDataSet* m_wysylki = nullptr;
    TKvnClientDataSet* m_dokumenty = nullptr;
    std::unique_ptr<TdmZUS_2020> m_zus;
    std::unique_ptr<TZapytaniaZwolnien> m_zapytania;
    bool m_synchronizacja = false;
    QStringList m_sql;
    QVariantList m_parametry;
};
