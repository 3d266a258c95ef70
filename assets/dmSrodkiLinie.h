#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

class FbStatement;
class KvnRecordFields;
class TKvnSqlQuery;

namespace srodki {

// One document line as the sums of an asset read it: the document's period and date, the line's
// kind, quantity and sides of a transfer, and its amounts of both plans.
struct TLiniaSrodka {
    // The amounts of one plan, in the order of the columns.
    enum Kwota { WPrzychod, WRozchod, APrzychod, ARozchod, WKorekta, AKorekta, Kwot };

    int rok = 0;
    int miesiac = 0;
    int dokument = 0;
    int ilosc = 0;
    int wEwidencji = 0;
    int przeniesiony = 0;
    // The kind without padding; none when empty.
    char16_t typ = 0;
    // The kind of the line's document, the same way (a row without the document's reads none).
    char16_t typDokumentu = 0;
    // The document's date as its day and time (a date and time is made only for the few lines
    // that need one): the Julian day, 0 for none, and the milliseconds of the day.
    qint64 dzien = 0;
    int milisekundy = 0;
    // [0] the tax plan, [1] the balance plan.
    double kwoty[2][Kwot] = {};

    QDateTime Data() const;

    // A row of any dataset or query carrying the line's stored fields, read by name (a field the
    // row lacks reads as empty or 0).
    static TLiniaSrodka ZWiersza(const KvnRecordFields& r);
    // The columns from `od` on of a statement selecting them as LinieKolumny() lists them.
    static TLiniaSrodka ZWyniku(const FbStatement& st, int od);
    // The columns from `od` on of a statement selecting them as KolumnyPozycji() lists them; the
    // document's period, date and kind are left to the caller.
    static TLiniaSrodka ZPozycji(const FbStatement& st, int od);
};

// The select list of a line with its document (aliases P and D) in the order ZWyniku reads.
QString LinieKolumny();
// The select list of a line alone (alias P) in the order ZPozycji reads.
QString KolumnyPozycji();

// The rows of a statement read straight from the fetched bytes, one call per row: many lines are
// read without a copy of each row kept by the query.
void CzytajWiersze(TKvnSqlQuery& AQuery, const QStringList& ASql, const QVariantList& AParams,
                   const std::function<void(const FbStatement&)>& AWiersz);

// What a document reads of each asset of its unit at once: the asset's lines, its index entry's
// key, name, group and classification code, its inventory number and kind, its year-end split of
// the working year and whether it has set members.
struct TSrodekDokumentu {
    std::vector<TLiniaSrodka> linie;
    int srodek = 0;
    QString nazwa;
    QString grupa;
    QString sww;
    QString nrInwent;
    QString ksiegowosc;
    QString koniecRoku;
    bool czlonkowie = false;
};

// The assets of the current depreciation document's unit, read in four statements when the first
// of them is asked for (the assets, the register's size, their own lines, the lines that brought
// them in), so that a document of thousands of assets does not read each asset's lines
// by a query of its own. An asset's entry is dropped when the module writes its lines or its
// record; the whole is dropped when the document, its unit or the year changes, or when another
// module of the register wrote lines or assets.
struct TSrodkiDokumentu {
    int dokument = 0;
    int zaklad = 0;
    int rok = 0;
    // The register's writes counted when the entries were last known to be current.
    std::uint64_t zmiany = 0;
    std::unordered_map<int, TSrodekDokumentu> srodki;
};

// Writes of lines and assets by any module of the register, counted so that each module's
// document entries notice what another module wrote.
std::uint64_t ZmianyRejestru();
std::uint64_t NowaZmianaRejestru();

} // namespace srodki
