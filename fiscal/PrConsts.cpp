#include "fiscal/PrConsts.h"

#include "framework/text/KvnLocale.h"

#include <array>

namespace {

const std::array<const char*, 49> kErrorTexts = {
    "Bledne oznaczenie stawki PTU lub stawka nieaktywna",
    "Zbyt dlugie opisy w dodatkoych liniach naglowka",
    "Blad podczas czytania z portu",
    "Bledny kod terminala/kasjera ( zla dlugosc lub format ), lub bledna tresc dodatkowych lini",
    "Aktualnie ustawiona data jest wczesniejsza od daty ostatniego zapisu w pamieci",
    "Juz istnieje zapis o tej dacie",
    "Bledne oznaczenia ilosci",
    "Bledna suma calkowita TOTAL lub bledna kwota RABAT",
    "Blad podczas pisania do portu",
    "Blad danych",
    "Blad operacji STORNO",
    "Blad wartosci BRUTTO lub RABAT ( syntaktyka, zakres lub brak )",
    "Blad wartosci RABAT ( syntaktyka, zakres lub brak )",
    "Blad kwoty WPLATA ( syntaktyka; jezeli roznica WPLATA-TOTAL <= 0 to napisy gotowka i reszta nie beda "
    "drukowane ! )",
    "Blad operacji wejscia / wyjscia",
    "Operacja prebiegla pomyslnie",
    "Brak informacji o tym bledzie",
    "Blad odczytu totalizerow",
    "Blad odczytu zegara RTC",
    "",
    "Zerowy stan totalizerow",
    "Niezdefiniowany blad",
    "Brak naglowka w pamieci fiskalnej",
    "Brak informacji o tym bledzie",
    "Blad przy zapisie zegara",
    "Blad zakresu zegara: przekroczone +/- 30 min",
    "Drukarka jest juz w trybie transakcji",
    "Operacja przerwana z klawiatury",
    "Blad wartosci CENA ( syntaktyka, zakres lub brak )",
    "",
    "Blad bajtu kontrolnego",
    "Bledna liczba rekordow ( lini ) paragonu",
    "",
    "Blad w elemencie odpowiedzi",
    "Bledna ilosc parametrow",
    "Nie zerowe totalizery",
    "Nierozpoznawalna komenda",
    "Nierozpoznywalny blad",
    "Odczytano cos ale nie wiadomo co",
    "Blad operacji z modulem fiskalnym",
    "Przepelnienie bufora drukarki paragonowej",
    "Przepelnienie totalizera ( max. 2.684.354.56 dla jednej grupy podatkowej",
    "Nie zainicjowano zegara RTC",
    "Nie zostal wlaczony tryb transakcji",
    "Drukarka jest w trybie kontroli bazy",
    "Kod drukarki jest za dlugi",
    "Brak informacji o tym bledzie",
    "Nierozpoznawalna odpowiedz",
    "Drukarka jest w trybie kontroli bazy",
};

bool ReplaceSeparator(QByteArray& text, char separator) {
    const int commas = SubstrCount(",", text);
    const int points = SubstrCount(".", text);
    if (commas + points > 1)
        return false;
    if (commas == 1)
        text.replace(',', separator);
    else if (points == 1)
        text.replace('.', separator);
    return true;
}

} // namespace

QString PrinterErrorText(int error) {
    if (error < 0 || error >= static_cast<int>(kErrorTexts.size()))
        return QStringLiteral("Brak informacji o tym bledzie");
    return QString::fromLatin1(kErrorTexts[static_cast<size_t>(error)]);
}

int SubstrCount(const QByteArray& sub, const QByteArray& text) {
    if (sub.isEmpty())
        return 0;
    int count = 0;
    for (qsizetype at = text.indexOf(sub); at >= 0; at = text.indexOf(sub, at + sub.size()))
        ++count;
    return count;
}

bool FixDecimalSeparator(QByteArray& text) {
    const QString separator = KvnLocale::Workstation().decimalPoint();
    return ReplaceSeparator(text, separator.isEmpty() ? '.' : separator.at(0).toLatin1());
}

bool DotDecimalSeparator(QByteArray& text) {
    return ReplaceSeparator(text, '.');
}
