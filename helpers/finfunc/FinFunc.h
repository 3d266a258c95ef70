#pragma once

#include <QDate>
#include <QString>
#include <optional>

// Shared domain routines: identifiers of persons, firms and accounts, amounts in words and VAT,
// and small text helpers used when building lists of codes.
//
// The identifier checks never raise: each answers with a Boolean or with a message that is empty
// when the value is valid, and the caller (usually a data test) decides what to show.
// Positions in the comments are 1-based. A null QDate stands for the day number 0.

// --- PESEL -------------------------------------------------------------------------------------

// Weights 1 3 7 9 over the first ten digits; a non-digit counts as 0. An empty text passes, a
// text of another length than 11 fails. With `strict` the empty text and "00000000000" fail.
bool SumaKontrolnaPesel(const QString& pesel, bool strict);
// The birth date coded in the number; the century comes from the third character alone, so a
// month code of the 2100 and 2200 ranges leaves a month above 12.
void RozbierzDateZPesel(const QString& pesel, int& year, int& month, int& day);
// A null date for an empty text and for a code that is no calendar date.
QDate DataUrodzeniaZPesel(const QString& pesel);
// "K" for an even tenth digit, "M" for an odd one, empty otherwise.
QString PlecZPesel(const QString& pesel);

// The sex to write into an empty sex field, from the first name (a name ending in 'a' is a
// woman's) and from the PESEL; empty when the two disagree. std::nullopt: the field already
// holds a sex and stays as it is. The overload on dataset fields comes with the client dataset.
std::optional<QString> UstalPlec(const QString& firstName, const QString& pesel, const QString& sex);
// The birth date to write when the field is null or 0 and the PESEL is given: the date coded in
// the PESEL, or a null date (clear the field) when the code is no date. std::nullopt: leave the
// field. The overload on dataset fields comes with the client dataset.
std::optional<QDate> UzupelnijDateUrodzenia(const QString& pesel, const QDate& birthDate);

// A person's PESEL against the sex and birth date kept with it (null date: not given). The
// message of the first failing test; a wrong check digit fails only while the variable
// BlokadaBleduPesel of [Wskazniki] is set. The overload on a dataset comes with the client dataset.
bool SprawdzPesel(const QString& pesel, const QString& sex, const QDate& birthDate, QString& message);

// --- Tax numbers -------------------------------------------------------------------------------

// The form of an EU VAT number of the given member state (the code without the number); a Polish
// NIP must have 10 or 13 characters and give 10 digits without its hyphens and blanks. Its check
// digit is not computed. Writes "Błędna budowa NIP" only on failure; a country without a pattern
// passes.
void SprawdzNipUE(const QString& country, const QString& number, QString& message);

// --- Bank accounts (NRB) -----------------------------------------------------------------------

// 26 digits, or the written form of 32 characters; the check digits by MOD 97-10 as an IBAN of
// PL. An empty text passes.
bool SprawdzNumerKonta(const QString& account);
// Digits 1-2 and six groups of four, joined by single blanks (the blanks stay when digits run out).
QString FormatujNumerKonta(const QString& account);
void RozbierzNumerKonta(const QString& account, QString& checkDigits, QString& bankNumber,
                        QString& accountPart);

// --- Small text routines -----------------------------------------------------------------------

QString TylkoCyfry(const QString& text);
QString BezKresekISpacji(const QString& text);
// Drops trailing '-' and blanks.
QString ObetnijKoncoweKreski(const QString& text);
// Drops every double quote, apostrophe and equals sign.
QString UsunCudzyslowy(const QString& text);

// --- Other identifiers -------------------------------------------------------------------------

// A physician's licence number; empty when valid or empty, else the message.
QString SprawdzNumerPWZ(const QString& number);
// Empty, or exactly seven digits.
bool PoprawnyKodTerytorialny(const QString& code);
// Weights 7 9 1 3 by position (every character advances the position, only digits count); the
// sum modulo 10, not subtracted from 10.
QString CyfraKontrolna(const QString& text);

// --- Years between dates -----------------------------------------------------------------------

// Full calendar years (an age on a day): a year counts once its anniversary has been reached;
// negative when the dates come the other way round.
qint64 LataMiedzy(const QDate& later, const QDate& earlier);
// The years of LataMiedzy and the days from one date to the other, both counted.
void LataIDniMiedzy(const QDate& later, const QDate& earlier, qint64& days, qint64& years);
// The years of LataMiedzy and the full calendar months after the last of them (0-11): an age
// in years and months.
void LataIMiesiaceMiedzy(const QDate& later, const QDate& earlier, qint64& years, qint64& months);

// --- Amounts in words and VAT ------------------------------------------------------------------

// Polish words of an amount with its currency word: "zł" spells the grosze in words, any other
// currency writes them as n/100. The amount is taken to whole grosze first.
QString KwotaSlownie(const QString& currency, double amount);
// Words of the whole number below 10^12 (higher digits are passed over), every word followed by
// one blank; empty for 0.
QString LiczbaSlownie(double number);
// The number with a decimal point whatever the locale: one to seven decimals, no grouping; with
// `roundFirst` rounded to 2 places before.
QString LiczbaZKropka(bool roundFirst, double number);
// The rate text of a VAT symbol in the year's section "<year>:ProcentyVat" of the system
// parameters (the year's group loaded first); empty when the symbol or the program is missing.
QString StawkaVat(int year, const QString& symbol);
// The rate in percent; 0 when the rate text is no number ("zw", "np").
double ProcentVat(int year, const QString& symbol);
// kind "N": the amount is already net. A negative number of places leaves the result unrounded.
double NettoZBrutto(const QString& kind, int decimals, double ratePercent, double amount);
// kind "B": the amount is already gross.
double BruttoZNetto(const QString& kind, int decimals, double ratePercent, double amount);

// --- Lists of codes ----------------------------------------------------------------------------

// A ';'-list of weekday digits (1 Monday ... 7 Sunday) as abbreviations joined by ",".
QString DniTygodniaSlownie(const QString& list);
// "|" + trimmed code + "|": package codes are stored between bars so that lists can be searched.
QString SymbolWKreskach(const QString& code);
// column IN ('a', 'b') over a ';'-list; without `keepBars` each element loses its first and last
// character (the bars of SymbolWKreskach). An empty list gives no condition at all.
QString WarunekIN(const QString& column, const QString& list, bool keepBars);

#include "helpers/finfunc/FinFuncAccounting.h"
#include "helpers/finfunc/FinFuncPrices.h"
#include "helpers/finfunc/FinFuncRegisters.h"
#include "helpers/finfunc/FinFuncWorkdays.h"
