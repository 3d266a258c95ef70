#include "helpers/finfunc/FinFunc.h"

#include "framework/program/KvnProgram.h"
#include "framework/text/KvnFunc.h"
#include "helpers/medfunc/MedFunc.h"
#include "platform/core/KvnDateTime.h"

#include <array>

namespace {

int DigitOrZero(QChar c) {
    return IsDigitChar(c) ? c.unicode() - u'0' : 0;
}

// The number written by the characters from `position` (1-based); 0 when they are not all digits.
int NumberAt(const QString& text, int position, int length) {
    const QString part = text.mid(position - 1, length);
    return !part.isEmpty() && IsDigitText(part, false) ? part.toInt() : 0;
}

bool IsSevenDigits(const QString& text) {
    return text.size() == 7 && IsDigitText(text, false);
}

bool IsElevenDigits(const QString& text) {
    return text.size() == 11 && IsDigitText(text, false);
}

QString RemoveChars(const QString& text, const QString& characters) {
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (!characters.contains(c))
            result += c;
    }
    return result;
}

// --- EU VAT numbers ----------------------------------------------------------------------------

const QString kLettersAndDigits = QStringLiteral("ABCDEFGHIJKLMNOPRQSTUVWXYZ0123456789");
const QString kFrenchCharacters = QStringLiteral("ABCDEFGHJKLMNPRQSTUVWXYZ0123456789");
const QString kLettersOnly = QStringLiteral("ABCDEFGHIJKLMNOPRQSTUVWXYZ");

struct VatPattern {
    const char* country;
    const char* patterns;
    const QString* characters;
};

const std::array<VatPattern, 25> kVatPatterns = {{
    {"AT", "U99999999", &kLettersAndDigits},
    {"BE", "999999999", nullptr},
    {"CY", "99999999X", &kLettersOnly},
    {"CZ", "99999999;999999999;9999999999", nullptr},
    {"DE", "999999999", nullptr},
    {"DK", "99999999", nullptr},
    {"EE", "999999999", nullptr},
    {"EL", "999999999", nullptr},
    {"ES", "X9999999X", &kLettersAndDigits},
    {"FI", "99999999", nullptr},
    {"FR", "XX999999999", &kFrenchCharacters},
    {"GB", "999999999;999999999999;GD999;HA999", nullptr},
    {"HU", "99999999", nullptr},
    {"IE", "9999999X;9X99999X;9+99999X;9*99999X", &kLettersOnly},
    {"IT", "99999999999", nullptr},
    {"LT", "999999999;999999999999", nullptr},
    {"LU", "99999999", nullptr},
    {"LV", "99999999999", nullptr},
    {"MT", "99999999", nullptr},
    {"NL", "999999999B99", nullptr},
    {"PL", "9999999999", nullptr},
    {"PT", "999999999", nullptr},
    {"SE", "999999999999", nullptr},
    {"SI", "99999999", nullptr},
    {"SK", "999999999;9999999999", nullptr},
}};

const VatPattern* FindVatPattern(const QString& country) {
    for (const VatPattern& pattern : kVatPatterns) {
        if (country == QLatin1String(pattern.country))
            return &pattern;
    }
    return nullptr;
}

bool MatchesAlternative(const QString& number, const QString& alternative, const QString* characters) {
    if (number.size() != alternative.size())
        return false;
    for (qsizetype i = 0; i < number.size(); ++i) {
        const QChar p = alternative.at(i);
        const QChar c = number.at(i);
        const bool ok = p == u'9'   ? IsDigitChar(c)
                        : p == u'X' ? characters && characters->contains(c)
                                    : c == p;
        if (!ok)
            return false;
    }
    return true;
}

bool MatchesVatPattern(const QString& number, const VatPattern& pattern) {
    if (number.isEmpty())
        return true;
    QString alternatives = QString::fromLatin1(pattern.patterns);
    while (!alternatives.isEmpty()) {
        if (MatchesAlternative(number, CutToken(alternatives, u';'), pattern.characters))
            return true;
    }
    return false;
}

// --- Bank accounts -----------------------------------------------------------------------------

// The 26 digits of an account written plainly or in its 32-character form; empty when neither.
QString AccountDigits(const QString& account) {
    if (account.size() == 26)
        return IsDigitText(account, false) ? account : QString();
    if (account.size() != 32)
        return {};
    QString digits;
    for (qsizetype i = 0; i < account.size(); ++i) {
        const bool blankPlace = i >= 2 && (i - 2) % 5 == 0;
        const QChar c = account.at(i);
        if (blankPlace ? c != u' ' : !IsDigitChar(c))
            return {};
        if (!blankPlace)
            digits += c;
    }
    return digits;
}

} // namespace

// --- PESEL -------------------------------------------------------------------------------------

bool SumaKontrolnaPesel(const QString& pesel, bool strict) {
    static constexpr std::array<int, 10> weights = {1, 3, 7, 9, 1, 3, 7, 9, 1, 3};
    const QString t = pesel.trimmed();
    if (t.isEmpty())
        return !strict;
    if (!IsElevenDigits(t))
        return false;
    // Zeros satisfy the sum, yet no person has them.
    if (strict && t == QStringLiteral("00000000000"))
        return false;
    int sum = 0;
    for (int i = 0; i < 10; ++i)
        sum += DigitOrZero(t.at(i)) * weights[i];
    return DigitOrZero(t.at(10)) == (10 - sum % 10) % 10;
}

void RozbierzDateZPesel(const QString& pesel, int& year, int& month, int& day) {
    year = NumberAt(pesel, 1, 2);
    month = NumberAt(pesel, 3, 2);
    day = NumberAt(pesel, 5, 2);
    const QChar century = pesel.size() >= 3 ? pesel.at(2) : QChar();
    if (century == u'8' || century == u'9') {
        year += 1800;
        month -= 80;
    } else if (century >= u'2' && century <= u'7') {
        year += 2000;
        month -= 20;
    } else {
        year += 1900;
    }
}

QDate DataUrodzeniaZPesel(const QString& pesel) {
    if (pesel.isEmpty())
        return {};
    int year = 0;
    int month = 0;
    int day = 0;
    RozbierzDateZPesel(pesel, year, month, day);
    const QDate date(year, month, day);
    return date.isValid() ? date : QDate();
}

QString PlecZPesel(const QString& pesel) {
    if (pesel.size() < 10)
        return {};
    const QChar c = pesel.at(9);
    if (QStringLiteral("02468").contains(c))
        return QStringLiteral("K");
    if (QStringLiteral("13579").contains(c))
        return QStringLiteral("M");
    return {};
}

std::optional<QString> UstalPlec(const QString& firstName, const QString& pesel, const QString& sex) {
    if (!sex.trimmed().isEmpty())
        return std::nullopt;
    QString fromName;
    const QString name = firstName.trimmed();
    if (!name.isEmpty())
        fromName = name.endsWith(u'a', Qt::CaseInsensitive) ? QStringLiteral("K") : QStringLiteral("M");
    const QString number = pesel.trimmed();
    const QString fromPesel = number.isEmpty() ? QString() : PlecZPesel(number);
    if (fromName == fromPesel || fromPesel.isEmpty())
        return fromName;
    if (fromName.isEmpty())
        return fromPesel;
    return QString();
}

std::optional<QDate> UzupelnijDateUrodzenia(const QString& pesel, const QDate& birthDate) {
    const bool fieldEmpty = !birthDate.isValid() || birthDate == KvnDays::Epoch();
    const QString number = pesel.trimmed();
    if (!fieldEmpty || number.isEmpty())
        return std::nullopt;
    return DataUrodzeniaZPesel(number);
}

bool SprawdzPesel(const QString& pesel, const QString& sex, const QDate& birthDate, QString& message) {
    message.clear();
    const QString number = pesel.trimmed();
    const QString trimmedSex = sex.trimmed();
    if (number.isEmpty())
        return true;
    if (number.size() != 11) {
        message = QStringLiteral("Niewłaściwa długość numeru Pesel");
        return false;
    }
    if (birthDate.isValid()) {
        int year = 0;
        int month = 0;
        int day = 0;
        RozbierzDateZPesel(number, year, month, day);
        if (year != birthDate.year() || month != birthDate.month() || day != birthDate.day()) {
            message = QStringLiteral("Niezgodność daty urodzenia z numerem Pesel");
            return false;
        }
    }
    if (!trimmedSex.isEmpty() && PlecZPesel(number) != trimmedSex) {
        message = QStringLiteral("Niezgodność płci z symbolem Pesel");
        return false;
    }
    // A letter would count as a zero in the check sum, so it must be refused on its own.
    if (!IsElevenDigits(number)) {
        message = QStringLiteral("Numer Pesel może zawierać tylko cyfry");
        return false;
    }
    const TKvnProgram* program = TKvnProgram::Current();
    const bool checkSum =
        program && program->Variables.ReadAsBoolean(QStringLiteral("Wskazniki"),
                                                    QStringLiteral("BlokadaBleduPesel"), false);
    if (checkSum && !SumaKontrolnaPesel(number, false)) {
        message = QStringLiteral("Błędna suma kontrolna w PESEL");
        return false;
    }
    return true;
}

// --- Tax numbers -------------------------------------------------------------------------------

void SprawdzNipUE(const QString& country, const QString& number, QString& message) {
    const QString t = number.trimmed().toUpper();
    const VatPattern* pattern = FindVatPattern(country);
    if (!pattern)
        return;
    bool valid = false;
    if (country == QStringLiteral("PL"))
        valid = (t.size() == 10 || t.size() == 13) && MatchesVatPattern(BezKresekISpacji(t), *pattern);
    else
        valid = MatchesVatPattern(t, *pattern);
    if (!valid)
        message = QStringLiteral("Błędna budowa NIP");
}

// --- Bank accounts -----------------------------------------------------------------------------

bool SprawdzNumerKonta(const QString& account) {
    const QString t = account.trimmed();
    if (t.isEmpty())
        return true;
    const QString digits = AccountDigits(t);
    if (digits.isEmpty())
        return false;
    // ISO 13616: the country letters P and L (25, 21) and the check digits go behind the rest.
    const QString rearranged = digits.mid(2) + QStringLiteral("2521") + digits.left(2);
    int remainder = 0;
    for (const QChar c : rearranged)
        remainder = (remainder * 10 + DigitOrZero(c)) % 97;
    return remainder == 1;
}

QString FormatujNumerKonta(const QString& account) {
    const QString digits = TylkoCyfry(account);
    QString result = digits.left(2);
    for (int from = 2; from < 26; from += 4)
        result += u' ' + digits.mid(from, 4);
    return result;
}

void RozbierzNumerKonta(const QString& account, QString& checkDigits, QString& bankNumber,
                        QString& accountPart) {
    checkDigits.clear();
    bankNumber.clear();
    accountPart.clear();
    QString t = account.trimmed();
    if (t.size() == 26 && IsDigitText(t, false)) {
        checkDigits = t.left(2);
        bankNumber = t.mid(2, 8);
        accountPart = t.mid(10);
        return;
    }
    if (t.indexOf(u' ') == 2) {
        checkDigits = t.left(2);
        t = t.mid(3);
        // The bank number written in two groups of four.
        if (t.indexOf(u' ') == 4)
            t.remove(4, 1);
    }
    bankNumber = t.left(8);
    const bool separated = t.indexOf(u' ') == 8 || t.indexOf(u'-') == 8;
    accountPart = t.mid(separated ? 9 : 8);
}

// --- Small text routines -----------------------------------------------------------------------

QString TylkoCyfry(const QString& text) {
    QString result;
    for (const QChar c : text) {
        if (IsDigitChar(c))
            result += c;
    }
    return result;
}

QString BezKresekISpacji(const QString& text) {
    return RemoveChars(text, QStringLiteral("- "));
}

QString ObetnijKoncoweKreski(const QString& text) {
    QString result = text;
    UsunKoncoweZnaki(result, QStringLiteral("- "));
    return result;
}

QString UsunCudzyslowy(const QString& text) {
    return RemoveChars(text, QStringLiteral("\"'="));
}

// --- Other identifiers -------------------------------------------------------------------------

QString SprawdzNumerPWZ(const QString& number) {
    const QString t = number.trimmed();
    if (t.isEmpty())
        return {};
    const QString error = QStringLiteral("Błedna postać prawa wykonywania zawodu lekarza");
    if (!IsSevenDigits(t) || t.at(0) == u'0')
        return error;
    int sum = 0;
    for (int i = 1; i < 7; ++i)
        sum += DigitOrZero(t.at(i)) * i;
    // A remainder of 10 has no digit to match, and 0 cannot lead the number.
    return QString::number(sum % 11) == t.left(1) ? QString() : error;
}

bool PoprawnyKodTerytorialny(const QString& code) {
    return code.isEmpty() || IsSevenDigits(code);
}

QString CyfraKontrolna(const QString& text) {
    static constexpr std::array<int, 4> weights = {3, 7, 9, 1}; // by position modulo 4
    const QString t = text.trimmed();
    int sum = 0;
    for (qsizetype i = 0; i < t.size(); ++i)
        sum += DigitOrZero(t.at(i)) * weights[(i + 1) % 4];
    return QString::number(sum % 10);
}

// --- Years between dates -----------------------------------------------------------------------

qint64 LataMiedzy(const QDate& later, const QDate& earlier) {
    const QDate to = later.isValid() ? later : KvnDays::Epoch();
    const QDate from = earlier.isValid() ? earlier : KvnDays::Epoch();
    if (to < from)
        return -LataMiedzy(from, to);
    qint64 years = to.year() - from.year();
    if (to.month() < from.month() || (to.month() == from.month() && to.day() < from.day()))
        --years;
    return years;
}

void LataIDniMiedzy(const QDate& later, const QDate& earlier, qint64& days, qint64& years) {
    int between = 0;
    int ignored = 0;
    YearsAndDaysBetween(between, ignored, earlier.isValid() ? earlier : KvnDays::Epoch(),
                        later.isValid() ? later : KvnDays::Epoch());
    days = between;
    years = LataMiedzy(later, earlier);
}

void LataIMiesiaceMiedzy(const QDate& later, const QDate& earlier, qint64& years, qint64& months) {
    years = LataMiedzy(later, earlier);
    months = 0;
    if (!later.isValid() || !earlier.isValid() || years < 0)
        return;
    // Counted from the birth date itself, so that the 31st or the 29th of February keeps its
    // month end (Qt moves it to the last day of a shorter month).
    while (months < 11 && earlier.addMonths(int(years * 12 + months + 1)) <= later)
        ++months;
}
