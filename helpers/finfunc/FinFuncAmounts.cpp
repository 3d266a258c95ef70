#include "helpers/finfunc/FinFunc.h"

#include "framework/program/KvnProgram.h"
#include "framework/text/KvnFunc.h"

#include <array>
#include <cmath>

namespace {

using Words = std::array<const char*, 10>;

const Words kHundreds = {"",        "sto",      "dwieście",  "trzysta",  "czterysta",
                         "pięćset", "sześćset", "siedemset", "osiemset", "dziewięćset"};
const Words kTens = {"",
                     "",
                     "dwadzieścia",
                     "trzydzieści",
                     "czterdzieści",
                     "pięćdziesiąt",
                     "sześćdziesiąt",
                     "siedemdziesiąt",
                     "osiemdziesiąt",
                     "dziewięćdziesiąt"};
const Words kTeens = {"dziesięć",   "jedenaście", "dwanaście",    "trzynaście",  "czternaście",
                      "piętnaście", "szesnaście", "siedemnaście", "osiemnaście", "dziewiętnaście"};
const Words kUnits = {"", "jeden", "dwa", "trzy", "cztery", "pięć", "sześć", "siedem", "osiem", "dziewięć"};

// Group words by group (thousands, millions, billions): singular, nominative and genitive plural.
struct GroupWords {
    const char* one;
    const char* few;
    const char* many;
};
const std::array<GroupWords, 3> kGroupWords = {{
    {"tysiąc", "tysiące", "tysięcy"},
    {"milion", "miliony", "milionów"},
    {"miliard", "miliardy", "miliardów"},
}};

void AddWord(QString& text, const char* word) {
    if (*word != '\0')
        text += QString::fromUtf8(word) + u' ';
}

QString GroupInWords(int group, int index) {
    const int u = group % 10;
    const int t = group / 10 % 10;
    const int h = group / 100;
    QString words;
    AddWord(words, kHundreds[h]);
    if (t == 1) {
        AddWord(words, kTeens[u]);
    } else {
        AddWord(words, kTens[t]);
        AddWord(words, kUnits[u]);
    }
    if (index == 0 || group == 0)
        return words;
    const GroupWords& names = kGroupWords[index - 1];
    if (h == 0 && t == 0 && u == 1)
        AddWord(words, names.one);
    else if (u >= 2 && u <= 4 && t != 1)
        AddWord(words, names.few);
    else
        AddWord(words, names.many);
    return words;
}

} // namespace

QString LiczbaSlownie(double number) {
    if (!(number >= 1) || !std::isfinite(number))
        return {};
    // Digits from 10^12 up get no words.
    qint64 rest = qint64(std::fmod(std::trunc(number), 1e12));
    QString result;
    for (int index = 0; rest > 0 && index < 4; ++index) {
        result.prepend(GroupInWords(int(rest % 1000), index));
        rest /= 1000;
    }
    return result;
}

QString KwotaSlownie(const QString& currency, double amount) {
    // Whole grosze first: a sum such as 0.7 + 0.2 + 0.1 lies just below 1 and must read one złoty.
    const double rounded = std::isfinite(amount) ? RoundValue(std::fabs(amount), 2) : 0.0;
    double whole = std::trunc(rounded);
    qint64 hundredths = std::llround((rounded - whole) * 100);
    if (hundredths >= 100) {
        whole += 1;
        hundredths -= 100;
    }
    QString text;
    if (amount < 0 && rounded > 0)
        text = QStringLiteral("minus ");
    // The words end with a blank of their own; a second one would show as a gap on the document.
    text += (whole > 0 ? LiczbaSlownie(whole) : QStringLiteral("zero ")) + currency + u' ';
    if (currency == QStringLiteral("zł")) {
        text += hundredths > 0 ? LiczbaSlownie(double(hundredths)) + QStringLiteral("gr")
                               : QStringLiteral("zero gr");
    } else {
        // The hundredths always stand, as two digits, so that nothing can be written after the text.
        text += QStringLiteral("%1/100").arg(hundredths, 2, 10, QLatin1Char('0'));
    }
    return text;
}

QString LiczbaZKropka(bool roundFirst, double number) {
    const double value = roundFirst ? RoundValue(number, 2) : number;
    QString text = QString::number(value, 'f', 7);
    while (text.endsWith(u'0') && text.at(text.size() - 2) != u'.')
        text.chop(1);
    return text == QStringLiteral("-0.0") ? QStringLiteral("0.0") : text;
}

QString StawkaVat(int year, const QString& symbol) {
    TKvnProgram* program = TKvnProgram::Current();
    if (!program)
        return {};
    const QString group = QString::number(year);
    program->LoadGroup(group, false);
    return program->Params.ReadAsString(group + QStringLiteral(":ProcentyVat"), symbol);
}

double ProcentVat(int year, const QString& symbol) {
    return TextToFloat(StawkaVat(year, symbol).trimmed(), 0);
}

double NettoZBrutto(const QString& kind, int decimals, double ratePercent, double amount) {
    if (kind == QStringLiteral("N"))
        return amount;
    const double net = amount * 100 / (ratePercent + 100);
    return decimals >= 0 ? RoundValue(net, decimals) : net;
}

double BruttoZNetto(const QString& kind, int decimals, double ratePercent, double amount) {
    if (kind == QStringLiteral("B"))
        return amount;
    return RoundValue((ratePercent + 100) * amount / 100, decimals);
}
