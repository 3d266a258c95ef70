#pragma once

#include "invoicing/nfz/ListaNFZ.h"
#include "invoicing/nfz/SpecyfikacjaNFZ.h"

#include <QDate>
#include <QString>
#include <functional>
#include <memory>

class TdmSprzedazZakupy;
class TKvnSqlQuery;
class XmlDocument;
class XmlNode;

// What the NFZ bill (REF) and e-settlement document (FAKT) writers share: the current invoice's
// header as they read it, the document it corrects, the contract's installation, the common
// message header, the value formats NFZ reads ("." whatever the locale), the lines of an original
// by position, the position records of a correction, and the finished text and its file.
class TEksportFakturyNFZ {
public:
    explicit TEksportFakturyNFZ(TdmSprzedazZakupy& AModul);
    virtual ~TEksportFakturyNFZ();
    TEksportFakturyNFZ(const TEksportFakturyNFZ&) = delete;
    TEksportFakturyNFZ& operator=(const TEksportFakturyNFZ&) = delete;

    // "#0.00", "#0.0000" and "#0" with a point and a minus for negatives (never "-0.00").
    static QString Kwota(double AWartosc);
    static QString Ilosc(double AWartosc);
    static QString Calkowita(double AWartosc);
    static QString DataXML(const QDate& AData);
    static QString Miesiac(int AMiesiac);
    // The rate text of a VAT symbol in the year, "zw" when it is not a whole number.
    static QString TekstStawki(int ARok, const QString& ASymbol);
    // The document's text as NFZ gets it: no empty namespace declarations, the encoding declared,
    // lines ending in CR LF.
    static QString Wykoncz(const XmlDocument& ADokument);
    // The text as UTF-8 with a byte-order mark. A temporary file in the target folder takes it and
    // is renamed over the name only when complete: a failure leaves the old file as it was.
    static void Zapisz(const QString& ATekst, const QString& ANazwaPliku);

protected:
    // The header of the current document.
    struct TNaglowek {
        int Klucz = 0, Umowa = 0, Rok = 0, Miesiac = 0, RokRozl = 0, MiesiacRozl = 0;
        int VatMiesiac = 0, VatRok = 0, Szablon = 0, Firma = 0, Korygowany = 0;
        QString TypRach, Oddzial, Aneks, Opis, Kapitacja, Przyczyna;
        QString Numer, NumerUmowy, NumerUmowyPierwotnej;
        QDate DataWyst, DataSprz;
        double Razem = 0;
    };
    // The corrected document, when there is one.
    struct TKorygowany {
        bool Jest = false;
        QString Numer;
        int Rok = 0, Miesiac = 0, Szablon = 0;
        QDate DataWyst;
    };
    // One line of an original, as the position writers read it.
    struct TLinia {
        int Lp = 0, ProduktUmowy = 0, Swiadczenie = 0;
        QString Wyroznik, KapitacjaNFZ, TypVat, KodProduktu, NazwaProduktu, Symbol, NazwaSwiadczenia;
        double Ilosc = 0, Cena = 0, Brutto = 0, Netto = 0, Vat = 0, Doplata = 0, Waga = 0;
        bool Kapitacyjna() const { return KapitacjaNFZ == u"T" || KapitacjaNFZ == u"P"; }
    };

    // The settlement period: ROK_ROZL_NFZ and MIESIAC_ROZL_NFZ when both are above 0, else the
    // accounting year and month.
    int RokOkresu() const;
    int MiesiacOkresu() const;
    // TYP_RACH_NFZ, or the type of the period when it is empty.
    QString TypRachunku() const;
    // A correction's corrected document is read; AWymagany raises when there is none.
    void CzytajKorygowany(bool AWymagany);
    // The root's common header (kind, version) through the NFZ register module, with the contract's
    // installation: branch, provider code and long number; czas-gen from the server's clock.
    void NaglowekKomunikatu(XmlNode ARoot, const QString& ATyp, const QString& AWersja);
    // The lines of an original in the period's contract products, by product code, service symbol
    // and LP; AKazda hears each.
    void LiniePozycji(const std::function<void(const TLinia&)>& AKazda);
    // The position records of a correction, added up per record and side; AFaktura groups the
    // lines also by VAT symbol, unit and classification and sums their net and VAT.
    void RekordyKorekty(TListaNFZ<TSpecyfikacjaNFZ>& ALista, bool AFaktura);

    TdmSprzedazZakupy& FModul;
    TNaglowek FNaglowek;
    TKorygowany FKorygowany;
    std::unique_ptr<TKvnSqlQuery> FQuery;
};
