#pragma once

#include "invoicing/RekordSpecyfikacji.h"
#include "platform/core/KvnCurrency.h"
#include "platform/xml/XmlDocument.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class KvnDataSet;
class KvnField;
class TKvnClientDataSet;
class TKvnDataSetProvider;
class TKvnOpenDataObject;
class TKvnSqlQuery;
class TdmDokumentyKsiegowe;
class TdmDokumentyMagazynowe;
class TobjFinanse;
class TobjMagazynu;

// The lines of a sales or purchase invoice (SpecyfikacjaFaktury) on an accounting header of
// TdmDokumentyKsiegowe. Every saved or deleted line moves the header's totals and per-rate VAT by
// the difference it makes; goods the invoice itself takes off or puts into a store get a line of
// the invoice's stock document of that store. The module starts no transaction: its callers save
// and delete lines inside theirs, so a refused line leaves nothing of its stock or header change.
class TdmSprzedazZakupy : public QObject {
    Q_OBJECT

public:
    explicit TdmSprzedazZakupy(QObject* parent = nullptr);
    ~TdmSprzedazZakupy() override;

    TdmDokumentyKsiegowe* dmDokumentyKsiegowe() const { return m_dk; }
    void SetdmDokumentyKsiegowe(TdmDokumentyKsiegowe* value);
    TobjMagazynu* objMagazynu() const { return m_objMagazynu; }
    void SetobjMagazynu(TobjMagazynu* value);
    TdmDokumentyMagazynowe* dmDokumentyMagazynowe() const;

    TKvnClientDataSet* SpecyfikacjaFaktury() const { return m_spec; }
    TKvnClientDataSet* WykazDokumentow() const { return m_wykaz; }

    // Recalculation guards: a set guard stops its field events (see the line's field rules).
    bool ZmianyIlosciCeny = false;
    bool ZmianyOpak = false;
    bool ZmianyWartosci = false;
    bool ZmianyVat = false;
    bool ZmianyWltCeny = false;
    bool ZmianyWltNetto = false;
    // Lines are written by a program: the typing rules and the save checks are off.
    bool ImportSpecyfikacji = false;
    // Currency amounts are not recalculated.
    bool BlokadaWaluty = false;
    // Lines of an NFZ invoice are being generated: editing automatic lines asks nothing.
    bool TworzenieSpecyfikacjiNFZ = false;
    // The financial entity the listing keeps to.
    int Podmiot = 0;
    int ZakladCennika() const { return m_zakladCennika; }
    TRekordSpecyfikacji& RekordSpecyfikacji() { return m_rekord; }

    // Opens the lines of the document by LP (with ALast the last one current).
    void SpecyfikacjaFakturyOtworz(int AKlucz, bool ALast);
    // The document's highest LP plus 1.
    int BiezaceLpSpecyfikacji(int dok);
    // Appends a line with the header's defaults; lp below 1 takes the next number.
    void NowaPozSpecyfikacji(int lp, bool DisableCalc);
    void SpecyfikacjaFakturyZapisz();
    void SpecyfikacjaFakturyAnuluj();
    void SpecyfikacjaFakturyUsun();
    void SpecyfikacjaFakturyWyczysc();
    // Numbers the lines 1..n in their order.
    void PrzenumerowanieSpecyfikacji();
    // Writes the lines' sums into the header, counted as the header update counts them.
    void UzgodnienieKwotDokumentu();
    // The sales and purchase listing of the filter object; closed when no condition results.
    void WykazDokumentowOtworz(TKvnOpenDataObject& AOpenDataObject);

    // The lines of a correction (from the header's VATORYGKLUCZ) or, with kopiowanie, of a copy
    // of the document AZrodlo.
    void KopiujSpecyfikacjeFaktury(bool ZerujKorekte, bool kopiowanie, bool tylkoOryginal, int AZrodlo = 0);

    void NaglowekDoRekordu(TRekordSpecyfikacji& ARekord) const;
    void SpecyfikacjaDoRekordu(TRekordSpecyfikacji& ARekord) const;
    // Feeds one snapshot with the sign ATryb into the accumulators of the header's definition.
    // ASlownikCennika holds "key=name" lines of the price lists.
    void DekretujSpecyfikacje(int ATryb, const TRekordSpecyfikacji& ARekord, TobjFinanse* AobjFinanse,
                              const QStringList& ASlownikCennika);

    // While the whole invoice is posted line by line: the auxiliary registers the posting spreads
    // amounts by are read once and kept, and the lines' calculated fields leave out the look-ups
    // of corrections and contract products that the posting never reads. Off forgets the registers.
    void DekretacjaCalejFaktury(bool AWlacz);

    // Moves the header's totals and per-rate VAT by a line's differences (mode 1 a save, -1 a
    // deletion).
    void AktualizacjaVatNaglowka(int ATryb, KvnCurrency pNetto, KvnCurrency pVat, KvnCurrency pBrutto,
                                 KvnCurrency pWlt, KvnCurrency pWltPLN);
    // The currency amount of the current line for the header, and its PLN value.
    KvnCurrency WltNettoPozycji() const;
    KvnCurrency WltPLNPozycji() const;
    // The current line enters the header (on an advance invoice only advance lines do).
    bool PozycjaLiczona() const;

    // Rebuilds the per-rate VAT and the VAT register of every document of the header module's
    // definition, year and month from their stored lines, in the caller's transaction. AOpis
    // hears each document's description before it is done, APotem after.
    void AktualizujDaneVAT(const std::function<void(const QString&)>& AOpis,
                           const std::function<void()>& APotem);

private:
    void UstawKontekst(bool AWszystko);
    void UstawZdarzeniaPol(KvnDataSet& d);
    void PrzedZapisem(KvnDataSet& d);
    void PowiazanieMagazynowe(KvnDataSet& d);
    void PrzedUsunieciem(KvnDataSet& d);
    void PoUsunieciu();
    void OdczytajNaglowek();
    bool Zaliczkowa() const;
    QString TypNaglowka() const;
    bool Walutowa() const;
    double ProcentStawki() const;
    bool WalutaLiczona(const KvnDataSet& d) const;
    void ZmianaCennika(KvnDataSet& d);
    void ZmianaBonifikaty(KvnField& f);
    void ZamknijMiesiacMagazynu(int AMagazyn);
    int MagazynPozycji(const KvnDataSet& d) const;
    // One source line copied as a mirrored (AByl) or a new line.
    struct TKopia;
    void KopiujPozycjeSpecyfikacji(TKopia& k, const KvnDataSet& zrodlo, bool AByl);

    TdmDokumentyKsiegowe* m_dk = nullptr;
    TobjMagazynu* m_objMagazynu = nullptr;
    TKvnClientDataSet* m_spec = nullptr;
    TKvnDataSetProvider* m_prvSpec = nullptr;
    TKvnClientDataSet* m_wykaz = nullptr;
    TKvnDataSetProvider* m_prvWykaz = nullptr;
    TRekordSpecyfikacji m_rekord;
    int m_zakladCennika = 0;
    bool m_zaokraglanie = false;
    bool m_przenumerowanie = false;
    bool m_bonifikata = false;
    const std::vector<std::pair<int, double>>& Ewidencja(const QString& AIdent, int ARok, int AOdMiesiaca,
                                                         int ADoMiesiaca);
    // The auxiliary registers read while DekretacjaCalejFaktury is on: unit and quantity rows by
    // register, year and months.
    bool m_pamiecEwidencji = false;
    std::map<QString, std::vector<std::pair<int, double>>> m_ewidencje;
    // What a deletion remembers for after it.
    int m_usuwanyObrot = 0;
    int m_usuwanaPozycja = 0;

    // --- What the invoice windows read (dSprzedazZakupyOdczyty.cpp) ----------------------------------
public:
    // The unit's stored name; none when there is no such unit.
    static std::optional<QString> NazwaZakladu(int AZaklad);
    // The firm's data (DANE) and split-payment mark; none when there is no such firm.
    struct TDaneFirmy {
        QString Dane;
        QString SplitPayment;
    };
    static std::optional<TDaneFirmy> DaneFirmy(int AFirma);
    // The number of a document other than ABiezacy that corrects AKlucz already; none when none does.
    static std::optional<QString> NumerKorektyDokumentu(int AKlucz, int ABiezacy);
    // What a correction takes from the document it corrects; none when there is no such document.
    struct TDokumentKorygowany {
        QString Symbol;
        // The document's number as the registers show it.
        QString Numer;
        QVariant DataWyst;
        int Zaklad = 0;
        QString Dane;
        // The values copied as they are stored (null stays null).
        QVariant FraSplitPayment;
        QVariant OddzialNfz;
        QVariant UmowaNfz;
        QVariant TypRachNfz;
        QVariant Kapitacja;
        QVariant RokRozlNfz;
        QVariant MiesiacRozlNfz;
    };
    static std::optional<TDokumentKorygowany> DokumentKorygowany(int AKlucz);
    // The document's own lines (no mirrored ones of a correction), by LP, with what the spreading of
    // costs onto receipt lines reads.
    struct TPozycjaNarzutow {
        int Lp = 0;
        KvnCurrency Netto;
        KvnCurrency Brutto;
        KvnCurrency VatKoszty;
        int WMagazynie = 0;
        QString ZdjetoZeStanu;
    };
    static std::vector<TPozycjaNarzutow> PozycjeNarzutow(int ADokument);
    // The stock document's lines no invoice line refers to yet, in their order, with their stock
    // record, product and unit: the open query on its first row (at its end when there are none).
    static std::unique_ptr<TKvnSqlQuery> PozycjeObrotuDoFaktury(int ADokument);
    // Whether the patient's (else the firm's) advance invoices hold more than the invoices
    // settling them took: own lines count, a correction's mirrored lines count back.
    static bool NierozliczoneZaliczki(int APacjent, int AFirma);
    // The receipt's lines: the document's lines of a gross amount.
    static int PozycjeParagonu(int ADokument);
    // The buyer's tax number: of the firm when there is one, else of the patient; empty when none.
    static QString NipNabywcy(int AFirma, int APacjent);
    // An advance line still open for settlement.
    struct TLiniaZaliczki {
        int Lp = 0;
        KvnCurrency Netto, Vat, Brutto;
        QString SWW, TypVat, TypCeny;
    };
    // The advance lines (price list -1) of the advance invoice not yet fully settled, by Lp.
    static std::vector<TLiniaZaliczki> NierozliczoneLinieZaliczki(int AZaliczka);
    // What earlier settlements (negative) have already taken off the advance line: the sums of
    // the lines settling it, zero where there are none.
    struct TRozliczenieZaliczki {
        KvnCurrency Netto, Vat, Brutto;
    };
    static TRozliczenieZaliczki RozliczonoZLiniiZaliczki(int AZaliczka, int ALp);
    // The first price position (by key) of the portal's action ADzialanie: its price list and key.
    struct TPozycjaCennika {
        int Cennik = 0;
        int Klucz = 0;
    };
    static std::optional<TPozycjaCennika> PozycjaCennikaDzialania(const QString& ADzialanie);
    // What a line takes from a price position: VAT rate, SWW and unit, trimmed.
    struct TDaneCeny {
        QString Vat;
        QString SWW;
        QString JM;
    };
    static std::optional<TDaneCeny> DaneCeny(int ACena);
    // One of the units executing the price (the first the engine gives), or the only one; none
    // when there is none (or, for the only one, when there are several).
    static std::optional<int> ZakladWykonujacyCene(int ACena);
    static std::optional<int> JedynyZakladWykonujacyCene(int ACena);
    // The unit of a store or procedure price list: its stored name, group and ward type.
    struct TDaneZakladu {
        QString Nazwa;
        QString Grupa;
        QString TypOddzialu;
    };
    static std::optional<TDaneZakladu> DaneZakladu(int AZaklad);
    // The name and price of a procedure; none when there is no such procedure.
    struct TProcedura {
        QString Nazwa;
        double Cena = 0;
    };
    static std::optional<TProcedura> Procedura(int AProcedura);
    // A register (a definition of accounting documents) as the printouts offer it: its key and
    // stored name, trimmed.
    struct TRejestr {
        int Klucz = 0;
        QString Nazwa;
    };
    // The registers of the type ("F" sales, "Z" purchases, "R" other) of the years ARokOd to
    // ARokDo, by name, each key once (its latest year's name).
    static std::vector<TRejestr> RejestryTypu(const QString& ATyp, int ARokOd, int ARokDo);
    // The sales registers of the year of the financial entity, by name.
    static std::vector<TRejestr> RejestryFaktur(int ARok, int APodmiot);
    // The stored names (trimmed) of a price list and of a price position; empty for none.
    static QString NazwaCennika(int ACennik);
    static QString NazwaPozycjiCennika(int ACena);
    // What picks an invoice's printout: its buyer (firm or patient), its register's subkind and
    // whether it is a correction; none when there is no such invoice.
    struct TRodzajFaktury {
        int Firma = 0;
        int Pacjent = 0;
        QString PodRodzaj;
        QString VatKorekta;
    };
    static std::optional<TRodzajFaktury> RodzajFaktury(int AKlucz);

    // --- NFZ bill and e-settlement document (invoicing/nfz/) ---------------------------------------
public:
    // The document the writers below build their message in; it keeps the last one.
    XmlDocument XMLDoc;
    // The NFZ bill (REF) of the header module's current invoice, or of its correction, saved to
    // NazwaPliku whole or not at all.
    void ZapiszFaktureDoXMLNFZ_2_2(const QString& NazwaPliku);
    void ZapiszFaktureDoXMLNFZKorekta_2_2(const QString& NazwaPliku);
    // The NFZ e-settlement document (FAKT) of the current invoice, or of its correction: its text,
    // saved as well when NazwaPliku is not empty.
    QString ZapiszFaktureElektrDoXMLNFZ(const QString& NazwaPliku);
    QString ZapiszFaktureElektrDoXMLNFZKorekta(const QString& NazwaPliku);

    // The four exports of the invoice window: the bill, the e-settlement document plain, signed
    // (the UTF-8 bytes, the signer's output stored unchanged) or signed as XAdES. Every refusal
    // (the year, the signature) comes before the file is touched; the file is replaced only
    // whole, by a temporary one written beside it.
    enum class TEksportNFZ { Ref, Fakt, FaktPodpisana, FaktXAdES };
    void ZapiszDoPlikuNFZ(TEksportNFZ ARodzaj, const QString& APlik);
    // The file name proposed: "REF_" or "FRA_" and the document's number with "/" as "_".
    static QString NazwaPlikuNFZ(TEksportNFZ ARodzaj, const QString& AOpisDokumentu);
};
