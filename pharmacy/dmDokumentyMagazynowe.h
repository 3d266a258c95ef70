#pragma once

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/KvnCurrency.h"

class KvnDataSet;
class TKvnClientDataSet;
class TKvnOpenDataObject;
class TKvnSqlQuery;
class TdmDataBase;
class TdmDokumentyKsiegowe;
class TdmStanyMagazynowe;
struct TZapytaniaDokumentow;

// One line of a stock document: what the caller fills before posting it. The quantity is taken
// from the chosen stock record and the value is worked out there.
struct TPozycjaObrotu {
    int Historia = 0;
    int Pacjent = 0;
    int Pobyt = 0;
    int WMagazynie = 0;
    double IloscDawek = 1;
    double Dawka = 0;
    double Ilosc = 0;
    double Zuzycie = 0;
};

// One stock-document line as it is stored: a receipt ("+") is a batch of its stock record, an
// issue ("-") takes from the record's batches, a revaluation ("/") changes only the value. The
// line's movement is its quantity and value less ORYGILOSC and ORYGWARTOSC (those of the line a
// correction line corrects). Value, original value and price are money, exact to their four
// places.
struct TLiniaObrotu {
    int Klucz = 0;
    int Obrot = 0;
    int Pozycja = 0;
    QString Przych_rozch;
    int Material = 0;
    int WMagazynie = 0;
    double Ilosc = 0;
    KvnCurrency Cena;
    double IloscOpak = 0;
    double CenaOpak = 0;
    KvnCurrency Wartosc;
    double StaraCena = 0;
    double Dawka = 0;
    double IloscDawek = 0;
    double Zuzycie = 0;
    int Pacjent = 0;
    int Pobyt = 0;
    int Historia = 0;
    int Partia = 0;
    int OrygKlucz = 0;
    double OrygIlosc = 0;
    KvnCurrency OrygWartosc;
    QString PodTyp_dokum;
    // The product line of a compounding document ("*"): it keeps the number 0.
    bool LiniaProduktu = false;
};

// A snapshot of one stock-document line as the ledger sees it: its receipt and issue values net,
// VAT and gross, and what the register definition's lines filter on. Posting a change of a line
// takes the snapshot before it with -1 and the one after it with +1.
struct TRekordPozycjiObrotu {
    QString Przych_rozch;
    QString TypVat;
    KvnCurrency PrzychodNetto;
    KvnCurrency PrzychodVat;
    KvnCurrency PrzychodBrutto;
    KvnCurrency RozchodNetto;
    KvnCurrency RozchodVat;
    KvnCurrency RozchodBrutto;
    QString Grupa;
    QString OpisGrupy;
    QString TypRwZw;
    QString OpisTypuRwZw;
    QString TypWizyty;
    // The receiving unit of "RW", "ZW", "MM+" and "MM-" documents, else 0.
    int Zaklad = 0;
    int Firma = 0;
    int Pracownik = 0;
    QString Symbol;
};

// The stock document an invoice moves its goods on: made for the invoice in the store set on the
// module, or the correction of the stock document OrygKlucz.
struct TObrotFaktury {
    int Faktura = 0;
    QDateTime DataWyst;
    QString Opis;
    int Firma = 0;
    int OrygKlucz = 0;
};

// One invoice line's goods on that document: an existing stock line (Klucz) or a new one. A
// purchase of a product without a stock record (WMagazynie 0) gets a new record of Produkt; a
// receipt takes Wartosc, an issue is valued at the record's price.
struct TPozycjaFaktury {
    int Klucz = 0;
    int WMagazynie = 0;
    int Produkt = 0;
    int Material = 0;
    double Ilosc = 0;
    double Wartosc = 0;
};

// The stock-document module: headers of ObrotyMagazynu of the store, period and kinds set on it,
// and their lines in PozycjaObrotu. A line is posted and deleted under the reservation of its
// stock record, so two workstations never take from the same batch at once.
// Each of these runs as a unit of work of its own, committed before the reservation is given
// back, so it is called with no transaction open.
class TdmDokumentyMagazynowe : public QObject {
    Q_OBJECT

public:
    // session: the module the SQL runs through; nullptr for the program's global one.
    explicit TdmDokumentyMagazynowe(TdmDataBase* session = nullptr, QObject* parent = nullptr);
    ~TdmDokumentyMagazynowe() override;

    QString TypMaterialu;
    QString Przych_rozch = QStringLiteral("-");
    QString Typ_dokum;
    QString PodTyp_dokum;
    int Magazyn = 0;
    int Rok = 0;
    int Miesiac = 0;

    // Inserts a header of the store, period and kinds set on the module with a key from
    // DAJ_OBROTYMAGAZYNU and the date of the document given (without one Data_wyst; the payment
    // date is Data_plat), which must lie in the period; returns
    // the key. Without ANumer the next number of the document's series; a number typed must not
    // be used in the series yet ("Istnieje już podany numer dokumentu").
    int ObrotyMagazynuAppend(const QDateTime& ADataWyst = {}, const QString& ANumer = {},
                             bool AKorekta = false);
    // A new header as a window starts it: only in the header dataset (opened empty for it with
    // AOtworz), with a key from DAJ_OBROTYMAGAZYNU, the store, period and kinds set on the module
    // and the default dates, without a number. ObrotyMagazynuZapisz writes and numbers it;
    // ObrotyMagazynuAnuluj drops it, leaving nothing in the database. Returns the key.
    int ObrotyMagazynuAppend(bool AOtworz);
    // The next number of the series of the store, period, direction, type and (for drugs) subtype
    // set on the module: the highest numeric number stored plus 1.
    int NumerObrotuMagazynu();
    // The store's strategy: pricing "P", "S" or "W", then batch order "F" or "L".
    QString StrategiaGrupy(const QString& AGrupa = {});

    // Posts a line of any direction: a new one (Klucz 0, filled in on return) or a change of a
    // stored one. The checks run before the stock record's reservation and again under it, then the
    // stock update (batches, links, stock record, document totals, monthly turnover) and the line
    // are written in one unit of work. Returns the key.
    int PozycjaObrotuZapisz(TLiniaObrotu& ALinia, const std::function<void(double)>& ASrodku = {});
    // The stored line.
    TLiniaObrotu PozycjaObrotuPobierz(int AKlucz);
    // The store's header of the set period and kinds dated on the day, made when missing. The
    // look-up and the creation run under a reservation of store and day, so workstations
    // asking at once share one document.
    int DokumentDnia(const QDate& ADzien);

    // Posts a new line of the header: the stock record's quantity goes down by the line's, the
    // line is valued at the record's price rounded to 2 decimals. Raises "Dane zajęte, proszę
    // spróbować ponownie za chwilę" while another workstation holds the stock record. Returns
    // the line's key. ASrodku runs in the same unit of work with the line's value.
    int PozycjaObrotuZapisz(int AObrot, const TPozycjaObrotu& APozycja,
                            const std::function<void(double)>& ASrodku = {});
    // Deletes the line and gives its quantity back to its stock record, under the same
    // reservation; ASrodku runs in the same unit of work with minus the line's value.
    void PozycjaObrotuUsun(int APozycja, const std::function<void(double)>& ASrodku = {});
    // The value the line takes out of stock, rounded to 2 decimals.
    double RozchodPozycji(int APozycja);
    // Changes the doses, dose, quantity and consumption of a posted line: the stock record gets
    // the old quantity back and gives the new one, the line is valued again; under the record's
    // reservation. ASrodku runs in the same unit of work with the change of the line's value.
    void PozycjaObrotuZmien(int APozycja, const TPozycjaObrotu& APozycjaObrotu,
                            const std::function<void(double)>& ASrodku = {});

    // --- Posting to the ledger ---------------------------------------------------------------------

    // The accounting module whose bound register definition the postings feed; not owned.
    TdmDokumentyKsiegowe* dmDokumentyKsiegowe = nullptr;
    // The receipt and issue value of a line: for "+" (and a "/" raising the value) WARTOSC less
    // ORYGWARTOSC, for "-" (and a "/" lowering it, negated) the same; rounded to 2 places.
    static KvnCurrency PrzychodPozycji(const TLiniaObrotu& ALinia);
    static KvnCurrency RozchodPozycji(const TLiniaObrotu& ALinia);
    // The stored document's type and subtype (TYP_DOKUM, PODTYP_DOKUM); none when there is no such
    // document.
    static std::optional<std::pair<QString, QString>> TypDokumentu(int AKlucz);
    // The snapshot of the line with its header, stock record, product and index entry.
    TRekordPozycjiObrotu PozycjaObrotuDoRekordu(const TLiniaObrotu& ALinia);
    // The line as it was before the last save or deletion began (zeros for a new line).
    TRekordPozycjiObrotu RekordPozycjiObrotu();
    // The receipt value the last save or deletion changed the line by.
    KvnCurrency ZmianaPrzychoduPozycji() const;
    // Adds the snapshot's amounts times ATryb (+1 or -1) to the accumulators of the bound
    // definition's lines that take it.
    void DekretujPozycjeObrotu(int ATryb, const TRekordPozycjiObrotu& ARekord);
    // Posts the whole document by the bound definition, replacing what the definition posted
    // before; nothing without a bound definition.
    void DekretujDokumentObrotu(int ADokument);

    // --- The stock side of invoices ----------------------------------------------------------------

    // The invoice's stock document: AKlucz when above 0, else the one of the invoice in the store
    // set on the module (its correction documents aside), else a new one with the invoice's date,
    // description and firm. With OrygKlucz always a new correction document of that one. The
    // document and its lines are opened.
    int ObrotyMagazynuAppend(int AKlucz, const TObrotFaktury& AObrot);
    // Opens or refreshes a document with (optionally) its lines.
    void ObrotyMagazynuPobierz(int AKlucz, bool APozycje);
    // Deletes the document when no line is left on it.
    void ObrotyMagazynuUsun(int AKlucz);
    // Posts an invoice's line on the document under the reservation of its stock record: a new
    // one at the next position or a change of quantity and value of the existing one, the record
    // taking the difference (issued or received by the document's direction). Keys of the line and
    // of a new stock record come back in APozycja.
    void PozycjaObrotuZapisz(int AObrot, TPozycjaFaktury& APozycja);
    // Deletes the line, giving its quantity back to the record, and the document when it is left
    // empty; false when the line is not on the document.
    bool PozycjaObrotuUsun(int AObrot, int APozycja);
    // Fills the correction document AObrot with correction copies of the lines of its original
    // (ORYGKLUCZ), each keeping the key of its line in ORYGKLUCZ.
    void PobierzPozycjeOryginalu(int AObrot);

    // The store's issue document of drug administrations ("-", "RW", "PLP") of the day has an
    // accounting document ('E') with at least one position.
    bool JestDekretacjaDnia(int AMagazyn, const QDate& ADzien);

    // Runs the work while this workstation holds the stock record's reservation, the one its
    // lines are posted under; inside the caller's transaction the record stays held until it ends.
    void PodRezerwacjaStanu(int AWMagazynie, const std::function<void()>& AWork);

    // --- The documents as the windows show them -------------------------------------------------

    // The current header (ObrotyMagazynu) and the lines shown (PozycjaObrotu, with the date of
    // their administration and the drug's description, form, batch, units, identifier of the
    // drug database and expiry).
    TKvnClientDataSet* ObrotyMagazynu() const { return m_obroty; }
    TKvnClientDataSet* PozycjaObrotu() const { return m_pozycje; }
    void ObrotyMagazynuOtworz(int AKlucz);
    // Closes the header and its lines.
    void ObrotyMagazynuWyczysc();
    // The lines of the document by position.
    void PozycjaObrotuOtworz(int ADokument);
    void ObrotyMagazynuAnuluj();
    bool ObrotEdytowany() const;
    bool PozycjaEdytowana() const;
    // State FARMAKOTERAPIA: with HistoriaFarmakoterapii above 0 the lines of that entry by
    // position; else the lines of the patient's entries (PacjentFarmakoterapii) of the stay
    // (PobytFarmakoterapii, for WarunkiFarmakoterapii 0), of the unit and visit
    // (ZakladFarmakoterapii, WizytaFarmakoterapii, with TylkoBiezacyZakladFarmakoterapii) and of
    // the days DataOdFarmakoterapii to DataDoFarmakoterapii (WarunkiFarmakoterapii 2), by entry
    // date, document and position.
    void PozycjaObrotuOtworz(TKvnOpenDataObject& AWarunki);
    // The same lines (without HistoriaFarmakoterapii) summed per drug in drug-group order:
    // Grupa with its description OpisGrupy (program dictionary "GrupyLeku"), Produkt,
    // Nazwa_handlowa (also as OpisPozycji), JM, the summed DAWKA and WARTOSC and the number of
    // lines IloscPodan.
    void SumyLekowOtworz(TKvnOpenDataObject& AWarunki);
    TKvnClientDataSet* SumyLekow() const { return m_sumy; }
    // Appends a drug-administration line of the current header, one dose.
    void PozycjaObrotuAppend(int APacjent, int APobyt, int AHistoria);
    // Appends a line of the current header: number 0 takes the highest stored one plus 1, a
    // negative number is the product line ("+", number 0) of a compounding document; the
    // direction is the module's ("*" giving "-"), patient, stay and subtype the header's. With
    // ABlokada the line's controls hear nothing while the fields are set.
    void PozycjaObrotuAppend(int ANumer, bool ABlokada);
    // Saves the edited header: its date within its period, an empty subtype as "XXX", a number
    // (right-aligned in 15) not used in its series by another header ("Istnieje już podany numer
    // dokumentu"); a new header without a number gets the next of its series. The totals the lines
    // keep are not written from the window's copy.
    void ObrotyMagazynuZapisz();

    // Guards of the line's field rules: set while a rule runs, so the fields it sets do not run
    // theirs; TworzenieKorekty stops them all while correction lines are made.
    bool WyliczaniePozycji = false;
    bool WyliczanieOpakPozycji = false;
    bool WyliczanieDawkiPozycji = false;
    bool TworzenieKorekty = false;
    // The default dates of a new header: today within the period set on the module (its last day
    // for a past period, its first for a future one), or those of the last header saved in it.
    QDateTime Data_wyst();
    QDateTime Data_plat();
    // The stock record a line being inserted takes from, with its drug's description and dose.
    void PozycjaObrotuUstawStan(int AMaterial, int AWMagazynie);
    // Posts the line being edited or inserted (in a unit of work of its own, or in the caller's
    // transaction when one is open, under the reservation of its stock record); ASrodku runs inside it with
    // the change of the line's value. The lines are read again with the saved one current; AZapiszNaglowek
    // reads the header again too.
    void PozycjaObrotuZapisz(bool AZapiszNaglowek, const std::function<void(double)>& ASrodku = {});
    // Deletes the current line the same way; ASrodku gets minus the line's value.
    void PozycjaObrotuUsun(bool AZapiszNaglowek, const std::function<void(double)>& ASrodku = {});
    void PozycjaObrotuAnuluj();
    // --- For the document windows' bulk work ---
    // The line being inserted or edited as a stored line, so that a window filling many lines by
    // the field rules saves each with the line form of PozycjaObrotuZapisz and reads the lines
    // once at the end.
    TLiniaObrotu BiezacaLinia() const { return LiniaZbioru(); }
    // Posts many lines of one document (a transfer taken over, a write-off) in the caller's
    // transaction, or in one of its own: the stock records of all of them and the document are
    // reserved together before the first line is written, the document's line numbers are read
    // once and its totals written once at the end. Each line gets the checks and the stock update
    // of PozycjaObrotuZapisz; a refusal stops the whole, which the caller's transaction undoes.
    // The keys come back in the lines. ANoweStany: records the caller made in its transaction
    // still open; no other workstation sees them before it commits, so they are not reserved.
    void PozycjeObrotuZapisz(std::vector<TLiniaObrotu>& ALinie, const std::vector<int>& ANoweStany = {});
    // The product data the line rules read when a line takes a stock record (index entry,
    // package size, units per stock unit, dose), given by a window about to fill many lines that
    // read it with the records: the rules take it from here instead of reading each record, until
    // ZapomnijDaneStanow; records not given are still read.
    struct TDaneProduktuStanu {
        int material = 0;
        double iloscWOpak = 0;
        double iloscJMiary = 0;
        double dawka = 0;
    };
    void UstawDaneStanow(std::map<int, TDaneProduktuStanu> ADane) { m_daneStanow = std::move(ADane); }
    void ZapomnijDaneStanow();
    // Keys of AIle new stock records from DAJ_WMAGAZYNIE, drawn in one statement, in order.
    std::vector<int> NoweKluczeStanow(int AIle);
    // --- For the document window's header work ---
    // The hospital pharmacy: the one active store of group "T" the pharmacy module serves; 0 when
    // there is none or more than one.
    static int ApteczkaSzpitalna(TdmDataBase& ASesja);
    // The unit's group, trimmed; empty for none.
    static QString GrupaZakladu(TdmDataBase& ASesja, int AZaklad);
    // A person's own value of a right of a tab and unit, trimmed; empty when not granted.
    static QString PrawoOsoby(TdmDataBase& ASesja, int AOsoba, int AZaklad, const QString& AZakladka,
                              const QString& APrawo);
    // Whether a document of the year other than ADokument has the firm's invoice number.
    bool FakturaFirmyWRoku(int ADokument, int ARok, int AFirma, const QString& AFaktura);
    // Whether an invoice was issued from the document's lines.
    bool DokumentZafakturowany(int ADokument);
    // The first line (by number) of the document whose batch has given something; 0 for none.
    int PierwszaWydanaPartia(int ADokument);
    // The transfer and the invoice a stored document was made from.
    struct TZrodloDokumentu {
        int Dokument_mm = 0;
        int Do_faktury = 0;
    };
    std::optional<TZrodloDokumentu> ZrodloDokumentu(int AKlucz);
    // Whether a correction of the document exists.
    bool DokumentKorygowany(int AKlucz);
    // Whether a transfer receipt was made from the document.
    bool DokumentPrzyjetyMM(int AKlucz);
    // What a correction takes over from its original.
    struct TDaneOryginalu {
        int Zaklad_przyj = 0;
        int Firma = 0;
        int Pacjent = 0;
        int Pobyt = 0;
        int Odbierajacy = 0;
        int Pobral = 0;
        QString Podtyp_dokum;
    };
    std::optional<TDaneOryginalu> DaneOryginalu(int AKlucz);
    // --- For the document window's line work: the store, products and stock records ---
    // The store's name, trimmed; empty for none.
    QString NazwaZakladu(int AZaklad);
    // The product's index entry; 0 for none.
    int MaterialProduktu(int AProdukt);
    // The product's own bar code, trimmed; empty for none.
    QString KodKreskowyProduktu(int AProdukt);
    struct TSeriaStanu {
        int WMagazynie = 0;
        QString Seria;
        QString Kod_kreskowy;
        QDate Data_waznosci;
    };
    // The store's records of the product not expired before the day, by series (of the patient
    // only, when one is given); series and bar code trimmed.
    std::vector<TSeriaStanu> SerieProduktu(int AZaklad, int AProdukt, const QDate& ADzien, int APacjent);
    // Holds the source header of a transfer until the transaction ends. False when another
    // workstation holds it, or a document other than ADokument has already taken it over.
    bool ZrodloMMWolne(int AZrodlo, int ADokument);
    // A line of a transfer's source document with its stock record and product.
    struct TLiniaZrodlaMM {
        int Pozycja = 0;
        int Material = 0;
        double Ilosc = 0;
        double Wartosc = 0;
        int Pacjent = 0;
        int Produkt = 0;
        QString Seria;
        QDateTime Data_waznosci;
        QString Kod_kreskowy;
        double IloscWOpak = 0;
        double IloscJMiary = 0;
        double Dawka = 0;
    };
    // By line number; series and bar code trimmed.
    std::vector<TLiniaZrodlaMM> LinieZrodlaMM(int AZrodlo);
    // The stock record of each source line in the store, in order: the one the search finds,
    // else one made, empty; a line whose record another line is to make takes that one, as the
    // search would find it once made. The new records' keys are drawn together and come back in
    // ANoweStany.
    std::vector<int> StanyLiniiMM(int AZaklad, const QString& ATypWizyty,
                                  const std::vector<TLiniaZrodlaMM>& ALinie, std::vector<int>& ANoweStany);
    // What a new receipt line names of its stock record.
    struct TStanPrzychodu {
        int Produkt = 0;
        int Material = 0;
        int Pacjent = 0;
        QString Seria;
        QString Kod;
        QString TypWizyty;
        QDate Waznosc;
    };
    // The store's record a new receipt line takes: the one the search finds, else one made
    // through AStany. The new record takes the product's own bar code, else the given one, which
    // the product then takes too; a code another product has is refused.
    int StanPrzychodu(TdmStanyMagazynowe& AStany, int AZaklad, const TStanPrzychodu& AStan);
    // A record of the store with stock left that expires on the day or before it.
    struct TStanPrzeterminowany {
        int WMagazynie = 0;
        double Ilosc = 0;
        int Pacjent = 0;
        TDaneProduktuStanu Dane;
    };
    // By expiry, then key.
    std::vector<TStanPrzeterminowany> StanyPrzeterminowane(int AZaklad, const QDate& ADzien);
    // The highest line number of the document; 0 for none.
    int OstatniaPozycjaObrotu(int ADokument);
    // --- end ---
    // The lines shown read again after lines of the administration were written by their values
    // (the administration's lines when none were shown), the line of the key made current.
    void PozycjaObrotuOdswiez(int AHistoria, int AKlucz);
    // The stored lines of the administration (its history entry), as the database holds them now.
    int LiczbaPozycjiPodania(int AHistoria);
    // Of the current line.
    double RozchodPozycji() const;
    // The change of the current line's value since its edit began (its whole value for a new one).
    double ZmianaRozchoduPozycji() const;

    // --- The lists of the store's printouts and look-ups ------------------------------------------

    // The turnover list: lines with their header, stock record, index entry, product and units,
    // firm and patient. WykazObrotowRodzajDanych 0: lines of documents issued from
    // WykazObrotowPocz (1 January) to the end of WykazObrotowKon (today), of the type or direction
    // WykazObrotowTyp_dokum, receiving unit, firm and the caller's Sql; 1: receipt lines not fully
    // taken of documents issued by the end of WykazObrotowStanNa (today), by unit, expiry and batch.
    // In the states STANYPRODUKTYMAGAZYNU and WYKAZDOKUMENTOW the product, the stock record (else
    // the store), group, symbol, visit type, NFZ and ZSMOPL marks and issues to units narrow it;
    // in any other only the store. It stays closed without a condition. The order is taken only as
    // the list's columns with ASC or DESC; a caller's condition is read in a read-only transaction.
    // WykazObrotowWgRekordow (kind 0) orders the lines by stock record, then date, document and
    // position in the list's own index instead (WykazObrotowOrder unused).
    TKvnClientDataSet* WykazObrotow() const { return m_wykazObrotow; }
    void WykazObrotowOtworz(TKvnOpenDataObject& AWarunki);
    // The document list by store, period (year and month both given), full type, type and
    // subtype or direction, transfers not taken over, approved ones, receiving unit, firm and Sql;
    // closed without a condition.
    TKvnClientDataSet* WykazDokumentowMagazynu() const { return m_wykazDokumentow; }
    void WykazDokumentowMagazynuOtworz(TKvnOpenDataObject& AWarunki);

    // The batches an issue took (the issue line's batch key): each receipt line with the link's
    // PRZYCHOD, KOLEJNOSC, ILOSC_1, WARTOSC_1 and KOREKTAWARTOSCI, its document (OpisDokum), unit
    // price Cena_1, package size Ilosc_w_opak and IloscOpak_1, CenaOpak_1; in link order.
    TKvnClientDataSet* WykazPrzychodowRozchodu() const { return m_wykazPrzychodow; }
    void WykazPrzychodowRozchoduOtworz(int ARozchod);

    // Around the drug-administration lines: before an edit, before a deletion, after a save.
    std::function<void()> PodanieLekowBeforeEdit;
    std::function<void()> PodanieLekowBeforeDelete;
    std::function<void()> PodanieLekowAfterPost;

private:
    TdmDataBase& Session() const;
    // The work in the module's session: inside its open transaction, else in one of its own.
    void WSesji(const std::function<void()>& AWork);
    struct TStanLinii;
    struct TDaneStanu;
    struct TZapisZbiorczy;
    // The stock record of the line with its product and the line's header, as the checks and the
    // stock update read them.
    TDaneStanu CzytajStan(const TLiniaObrotu& ALinia);
    static TDaneStanu DaneStanu(const TKvnSqlQuery& AWiersz);
    // AIle keys of the key procedure (DAJ_WMAGAZYNIE or DAJ_POZYCJAOBROTU) in one statement.
    std::vector<int> Klucze(const QString& AProcedura, int AIle);
    // All the records of a bulk post, read once.
    void CzytajStany(TZapisZbiorczy& AZapis);
    // The checks of a line before it is saved or deleted; raises the first failure.
    // AWstepne: the run before the reservation. AStan: the record as read under the reservation.
    void PozycjaObrotuTesty(const TLiniaObrotu& ALinia, const TLiniaObrotu& APoprzednia, bool AUsuwanie,
                            bool AWstepne = false, const TDaneStanu* AStan = nullptr);
    // Saves or deletes the line under its stock record's reservation.
    void ZapiszLinie(TLiniaObrotu& ALinia, bool AUsuwanie, const std::function<void(double)>& ASrodku);
    // The part of it that runs while the stock record and the document are held.
    void ZapiszLiniePodRezerwacja(TLiniaObrotu& ALinia, bool AUsuwanie,
                                  const std::function<void(double)>& ASrodku,
                                  const std::function<void()>& AUzupelnij);
    // A drug administration's line, saved without the dose check.
    void ZapiszPodanie(TLiniaObrotu& ALinia, const std::function<void(double)>& ASrodku);
    void ZmianaStanuMagazynu(TStanLinii& AStan, double& AWartosc, double AIlosc, bool AUsuwanie);
    double RozchodZPartii(TStanLinii& AStan, int AKlucz, bool ZWartoscia, double AIlosc, double AWartosc);
    void ZapiszObchod(TStanLinii& AStan);
    void WycofanieRozchodu(TStanLinii& AStan, double AIlosc, double& AZwrot, double& APobrano);
    bool m_podanie = false;
    // The bulk post running (PozycjeObrotuZapisz): the names it holds, the document's line
    // numbers and the totals it writes at its end.
    TZapisZbiorczy* m_zbiorczy = nullptr;
    // The line before the last save or deletion began, and after it.
    TLiniaObrotu m_przedZmiana;
    TLiniaObrotu m_poZmianie;
    TRekordPozycjiObrotu RekordZWiersza(const TKvnSqlQuery& AWiersz, const TLiniaObrotu& ALinia) const;
    // Inserts the header AKlucz of the store, period and kinds set on the module, numbered as
    // ObrotyMagazynuAppend numbers it; returns the number stored.
    QString WstawNaglowek(int AKlucz, const QDateTime& ADataWyst, const QDateTime& ADataPlat,
                          const QString& ANumer, bool AKorekta);
    // Runs a header's write; the number index refusing it is told as a number already used.
    static void ZapisNumeru(const std::function<void()>& AZapis);
    // The field rules of the lines, set whenever the lines open.
    void UstawRegulyPozycji(KvnDataSet& d);
    void WyliczWartoscPozycji(KvnDataSet& d);
    void WyliczIloscZZuzycia(KvnDataSet& d);
    // The current line of the lines dataset as a stored line.
    TLiniaObrotu LiniaZbioru() const;
    // The stock record's product data the rules read (package size, units per stock unit, dose).
    void DaneStanuPozycji(KvnDataSet& d);
    // Given by UstawDaneStanow.
    std::map<int, TDaneProduktuStanu> m_daneStanow;
    // Dates of the last header saved, and the period they belong to.
    QDateTime m_dataWyst;
    QDateTime m_dataPlat;
    int m_rokDat = 0;
    int m_miesiacDat = 0;
    QString m_strategia;
    int m_strategiaMagazynu = -1;
    QString m_strategiaTypu;
    // Runs the work while this workstation holds the reservation, waiting a little for a
    // holder that is about to finish.
    void PodRezerwacja(const QString& AZasob, const std::function<void()>& AWork);
    // The same for several names, taken together or not at all.
    void PodRezerwacja(const QStringList& AZasoby, const std::function<void()>& AWork);
    // The same for the many names of a bulk post, inside the module's transaction: taken a few
    // at a time, all or none.
    void PodRezerwacjaZbiorcza(const QStringList& AZasoby, const std::function<void()>& AWork);

    TPozycjaObrotu BiezacaPozycja() const;
    // The conditions of the lines of the patient's administrations; false without a patient.
    static bool WarunkiFarmakoterapii(TKvnOpenDataObject& o, QStringList& AWarunki, QVariantList& AParametry);
    // AWgHistorii: the conditions stand on the administration (H), so that only lines with one
    // can meet them; the administrations are then joined inner and the engine starts from them.
    void OtworzPozycje(const QStringList& AWarunki, const QVariantList& AParametry, const QString& APorzadek,
                       bool AWgHistorii = false);
    void OdswiezPozycje(int AKlucz);

    TdmDataBase* m_session;
    TKvnClientDataSet* m_obroty = nullptr;
    TKvnClientDataSet* m_pozycje = nullptr;
    TKvnClientDataSet* m_sumy = nullptr;
    TKvnClientDataSet* m_wykazObrotow = nullptr;
    TKvnClientDataSet* m_wykazDokumentow = nullptr;
    TKvnClientDataSet* m_wykazPrzychodow = nullptr;
    QStringList m_warunki;
    QVariantList m_parametry;
    QString m_porzadek;
    bool m_wgHistorii = false;
    double m_zmiana = 0;
    // The look-ups of the header's calculated fields.
    std::unique_ptr<TZapytaniaDokumentow> m_zapytania;
};
