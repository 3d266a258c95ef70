#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <utility>

class KvnRecordFields;
class TKvnSqlQuery;

// Registers read by kind letter and key, their display texts, person names and postal
// addresses, and the printed numbers of accounting, standing-contract and fixed-asset documents.
// Kind letters (case matters): K firm, C patient, P person, M organisational unit, R fixed asset.
// A routine handed a query uses it and leaves it with the caller; the others open their own.

// --- Row readers: all columns of the row of the key; false (dataset untouched) for a key below 1.
bool CzytajPacjenta(TKvnSqlQuery& dataset, int key);
bool CzytajOsobe(TKvnSqlQuery& dataset, int key);
bool CzytajFirme(TKvnSqlQuery& dataset, int key);
bool CzytajZaklad(TKvnSqlQuery& dataset, int key);
// The index item's columns come first, so a name the two tables share is the index item's.
bool CzytajSrodekTrwaly(TKvnSqlQuery& dataset, int key);
// False for an empty kind or a letter of no register.
bool CzytajObiekt(TKvnSqlQuery& dataset, const QString& kind, int key);

// --- Descriptions -----------------------------------------------------------------------------
QString OpisObiektuZapytaniem(TKvnSqlQuery& query, const QString& kind, int key);
QString OpisObiektu(const QString& kind, int key);
// Firms, patients and persons only; empty for the other kinds.
QString OpisObiektuZAdresemZapytaniem(TKvnSqlQuery& query, const QString& kind, int key);
QString OpisObiektuZAdresem(const QString& kind, int key);
// Key 0: the own firm (Klucz of [Firma] in the program's variables).
QString OpisFirmyZAdresem(int firmKey);
// The firm of a row of Firmy with its address, as OpisObiektuZAdresem gives it.
QString OpisFirmyZAdresemWiersza(const KvnRecordFields& row);

// --- Texts of a row: a column the row lacks reads as empty --------------------------------------
// Trimmed, letters converted from the stored encoding.
QString TekstPola(const KvnRecordFields& dataset, const QString& column);
QString NazwiskoImie(const KvnRecordFields& dataset);
QString UlicaDomLokal(const KvnRecordFields& dataset);
QString Adres(const KvnRecordFields& dataset);
QString NazwiskoImieAdres(const KvnRecordFields& dataset);

// The same over a field record whose texts are already converted: trimmed only.
QString TekstPolaRekordu(const KvnRecordFields& record, const QString& column);
QString NazwiskoImieRekordu(const KvnRecordFields& record);
QString UlicaDomLokalRekordu(const KvnRecordFields& record);
QString AdresRekordu(const KvnRecordFields& record);
QString NazwiskoImieAdresRekordu(const KvnRecordFields& record);
QString UlicaDomLokalZamieszkaniaRekordu(const KvnRecordFields& record);
// Empty as a whole when the town of residence is empty.
QString AdresZamieszkaniaRekordu(const KvnRecordFields& record);
QString UlicaDomLokalKorespondencjiRekordu(const KvnRecordFields& record);
QString AdresKorespondencyjnyRekordu(const KvnRecordFields& record);

// --- Financial entity of a firm -----------------------------------------------------------------
// The firm key when the firm is a financial entity of the system, else 0.
int PodmiotFinansowyFirmy(int firmKey);
// A condition on Podmiot_finansowy (alias.Podmiot_finansowy with an alias).
QString WarunekPodmiotuFinansowegoFirmy(int firmKey, const QString& alias);

// --- Document numbers ---------------------------------------------------------------------------
// What a document number reads of other tables: a unit's ident, a register's kind and sub-kind in
// a year, and a source document's number with the letter it is shown under (nullopt for a cash
// entry that is gone). A caller numbering many documents keeps the answers (TNumeryDokumentow).
struct TOdczytyNumeru {
    std::function<QString(int unit)> IdentZakladu;
    std::function<std::pair<QString, QString>(int definition, int year)> RodzajRejestru;
    std::function<std::optional<std::pair<QString, QString>>(const QString& type, int source)> Zrodlo;
};
// The look-ups run on the query, which must outlive them.
TOdczytyNumeru OdczytyNumeru(TKvnSqlQuery& query);
QString NumerDokumentuKsiegowego(const TOdczytyNumeru& odczyty, int unit, int definition, int year, int month,
                                 int source, const QString& type, const QString& kind, const QString& number);
// query: the query to run the look-ups on, nullptr for one of its own.
QString NumerDokumentuKsiegowego(TKvnSqlQuery* query, int unit, int definition, int year, int month,
                                 int source, const QString& type, const QString& kind, const QString& number);
QString NumerDokumentu(int unit, int definition, int year, int month, int source, const QString& type,
                       const QString& kind, const QString& number);
// From zaklad, definicja, rok, miesiac, oryginal, typ, typ_dokum, nr_dokum of the current row.
// Without ownQuery the dataset itself runs the look-ups, so its rows are gone afterwards.
QString NumerDokumentuZRekordu(TKvnSqlQuery& dataset, bool ownQuery);
QString NumerDokumentuUmowyStalej(TKvnSqlQuery* query, int definition, int version, int year,
                                  const QString& number);
QString NumerDokumentuSrodkow(const KvnRecordFields& dataset);
