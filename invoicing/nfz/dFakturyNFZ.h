#pragma once

#include "invoicing/nfz/PozycjeFakturyNFZ.h"

#include <QString>
#include <QVariant>
#include <optional>
#include <utility>
#include <vector>

// The settlement tables an NFZ invoice is made from; the module turns each into its table, so
// no table name reaches a statement from outside.
enum class TRozliczenieNFZ { Swiadczenia, Simp, Deklaracje, TransportPOZ };

// One contract (in one annex) the invoice dialog can offer.
struct TUmowaDoFakturyNFZ {
    int Klucz = 0;
    QString Numer;
    int Aneks = 0;
    QString RodzajSwiadczenia;
};

// One settlement template no document was made of yet.
struct TSzablonRachunkuNFZ {
    int Szablon = 0;
    QString TypRach;
    int SzablonKor = 0;
    int Miesiac = 0;
    // Empty for the tables with no settlement annex (transport).
    QString AneksUgodowy;
};

// A made NFZ document: its key and its template (as a number, and as the column's text for
// the descriptions the dialog shows).
struct TDokumentNFZ {
    int Klucz = 0;
    int Szablon = 0;
    QString SzablonTekst;
};

// One declaration-settlement message of the period.
struct TPlikRozliczeniaNFZ {
    int Numer = 0;
    int Miesiac = 0;
    QString NazwaPliku;
};

// The reads the NFZ invoice dialog makes of the session's database: the contracts, templates,
// settlement messages and made documents its cascade offers and checks. Every value is bound.
class TdmFakturyNFZ {
public:
    // The number of a document as the registers show it (empty when there is none).
    static QString NumerDokumentu(int AKlucz);
    // The contracts of the year, only the last annex of each when asked.
    static std::vector<TUmowaDoFakturyNFZ> Umowy(int ARok, bool AOstatnieAneksy);
    // The templates of the contract in the month (an original) or up to it (a correction), of
    // the kind's document types, that no document was made of yet.
    static std::vector<TSzablonRachunkuNFZ> SzablonyBezDokumentu(TRozliczenieNFZ AZrodlo, bool AKorekta,
                                                                 int AUmowa, int AMiesiac);
    static bool JestSzablonBezDokumentu(TRozliczenieNFZ AZrodlo, bool AKorekta, int AUmowa, int AMiesiac);
    // The first lump-sum document of the contract's settlement period with no correction yet.
    static std::optional<TDokumentNFZ> RyczaltBezKorekty(int AUmowa, int ARokRozl, int AMiesiacRozl);
    // The first (or the last) document made of the template.
    static std::optional<TDokumentNFZ> PierwszyDokumentSzablonu(int ASzablon);
    static std::optional<TDokumentNFZ> OstatniDokumentSzablonu(int ASzablon);
    // The corrections of a document, by template and key.
    static std::vector<TDokumentNFZ> KorektyDokumentu(int AKlucz);
    // The first capitation document of the contract (of the settlement period, when given).
    static std::optional<TDokumentNFZ> DokumentKapitacji(int AUmowa);
    static std::optional<TDokumentNFZ> DokumentKapitacji(int AUmowa, int ARokRozl, int AMiesiacRozl);
    // The contract's limits per product in the month, with what the period's invoices took.
    static std::vector<TLimitProduktu> LimityNaProdukt(int AUmowa, int AAneks, int AMiesiacRozl,
                                                       int ARokRozl);
    // The declaration-settlement messages of the month (or up to it) no document was made of.
    static std::vector<TPlikRozliczeniaNFZ> PlikiRozliczenia(int ARok, int AMiesiac, bool AKorekta);
    // The XML of one such message (empty when there is none).
    static QString KomunikatRozliczenia(int ARok, int AMiesiac, bool AKorekta, int ANumer);
    // The year and month of the template's settlement (its last annex).
    static std::optional<std::pair<int, int>> OkresSzablonu(TRozliczenieNFZ AZrodlo, int ASzablon);
    // The sale date of a document (none when the document is gone).
    static std::optional<QVariant> DataSprzedazy(int AKlucz);
    // The payer's code of the contract's annex (empty when there is none).
    static QString KodPlatnika(int AUmowa, int AAneks);
};
