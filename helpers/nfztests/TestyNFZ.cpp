#include "helpers/nfztests/TestyNFZ.h"

#include "helpers/nfztests/TestyNFZPola.h"

#include <array>

namespace {

struct TestNFZ {
    const char16_t* code;
    const char16_t* contexts;
    const char16_t* description;
};

// Codes 2005, 2006, 2055, 2063, 3009 and 4023 are described for the reports but no test sets them.
constexpr std::array<TestNFZ, 126> kTesty = {{
    {u"0001", u"", u"Brak nazwiska pacjenta"},
    {u"0002", u"", u"Brak imienia pacjenta"},
    {u"0003", u"", u"Brak daty urodzenia pacjenta"},
    {u"0004", u"", u"Błędny PESEL pacjenta"},
    {u"0005", u"", u"Brak płci pacjenta"},
    {u"0006", u"", u"Brak nr PESEL lub innego dokumentu identyfikującego pacjenta"},
    {u"0007", u"DK", u"Brak ubezpieczyciela dla noworodka"},
    {u"0008", u"DK", u"Błędny PESEL ubezpieczyciela dla noworodka"},
    {u"0009", u"DK", u"Brak PESEL lub innego dokumentu identyfikującego ubezpieczyciela dla noworodka"},
    {u"0010", u"RP", u"Brak nazwy i numeru dokumentu dotyczącego uprawnień dodatkowych"},
    {u"0011", u"DK", u"Brak kodu terytorialnego w danych pacjenta"},
    {u"0012", u"", u"Brak oddziału NFZ w danych pacjenta"},
    {u"0013", u"RP", u"Brak pełnych danych dokumentu dotyczącego uprawnień dodatkowych"},
    {u"1001", u"DK", u"Brak rodzaju listy"},
    {u"1002", u"DK", u"PESEL w deklaracji niezgodny z nr PESEL w danych osobowych"},
    {u"1003", u"DK", u"Brak opiekuna w deklaracji"},
    {u"1004", u"DK", u"Brak numeru prawa wykonywania zawodu i pesela opiekuna pacjenta"},
    {u"1005", u"DK", u"Brak numeru wykonywania zawodu i błędny PESEL opiekuna pacjenta"},
    {u"1006", u"DK", u"Brak pełnych danych adresowych w deklaracji"},
    {u"1007", u"DK", u"Brak PESEL lub innego identyfikatora dla osoby powyżej 3 m-ca życia"},
    {u"1008", u"DK",
     u"Wybrana placówka nie posiada kodu technicznego wg NFZ (prawdopodobnie jest niezakontraktowana)"},
    {u"1009", u"DK", u"Brak rodzaju szkoły wg słownika MEN"},
    {u"1010", u"DK", u"Brak typu przypisania ucznia do organizacji systemu nauczania (NFZ)"},
    {u"1011", u"DK", u"Brak nr REGON szkoły"},
    {u"1012", u"DK", u"Brak placówki dla deklaracji"},
    {u"1013", u"DK", u"Wybrana placówka nie należy do POZ"},
    {u"1014", u"DK", u"Typ wybranej placówki nie jest zgodny z rodzajem listy"},
    {u"1015", u"DK", u"Brak kodu terytorialnego w deklaracji pacjenta"},
    {u"1016", u"DK", u"Aktywna deklaracja położnej dla chłopca powyżej 2 m-cy"},
    {u"1017", u"DK", u"Brak pełnych danych poświadczenia uprawnień"},
    {u"1018", u"DK", u"Brak daty urodzenia pacjenta w danych deklaracji"},
    {u"1019", u"DK", u"Data urodzenia pacjenta w deklaracji późniejsza niż początek ważności deklaracji"},
    {u"1020", u"DK", u"Brak kodu państwa w danych osobowych dla cudzoziemca"},
    {u"1021", u"DK", u"Brak danych pracodawcy dla cudzoziemca"},
    {u"2000", u"RP;SZ", u"Brak lub błędne dane o ubezpieczeniu pacjenta (dokument, e-WUŚ, ...)"},
    {u"2001", u"RP;SZ", u"Brak oddziału NFZ"},
    {u"2002", u"RP;SZ", u"Brak pełnych danych gminy - płatnika"},
    {u"2003", u"RP;SZ", u"Brak pełnych danych instytucji - płatnika"},
    {u"2004", u"RP;SZ", u"Brak danych o płatniku"},
    {u"2005", u"RP;SZ", u"Brak daty początku obowiązywania uprawnienia"},
    {u"2006", u"RP;SZ", u"Brak daty końca obowiązywania uprawnienia"},
    {u"2010", u"RP;SZ", u"Brak numeru polskiej Karty Ubezpieczenia Zdrowotnego"},
    {u"2011", u"RP;SZ", u"Brak pełnych danych o decyzji wójta / burmistrza gminy"},
    {u"2012", u"RP;SZ", u"Brak numeru dokumentu UE"},
    {u"2013", u"RP;SZ", u"Brak pełnych danych o Europejskiej Karcie Ubezpieczenia Zdrowotnego"},
    {u"2014", u"RP;SZ", u"Brak pełnych danych certyfikatu poświadczającego uprawnienia"},
    {u"2015", u"RP;SZ", u"Brak pełnych danych dokumentu poświadczającego uprawnienia"},
    {u"2016", u"RP;SZ", u"Brak pełnych danych o formularzu E poświadczającym uprawnienia"},
    {u"2017", u"RP;SZ",
     u"Brak pełnych danych dokumentu poświadczającego uprawnienia (AL, NA, PS, CU, ZA, IA, IB, UC, CH, EM)"},
    {u"2018", u"RP;SZ", u"Brak typu dokumentu poświadczającego uprawnienia"},
    {u"2019", u"RP;SZ", u"Niezgodność tytułu ubezpieczenia z rodzajem dokumentu ubezpieczeniowego"},
    {u"2020", u"RP;SZ", u"Nieprawidłowy typ dokumentu pacjenta dla koordynacji (os.nr identyf.)"},
    {u"2021", u"RP;SZ", u"Brak pełnych danych dokumentu RMUA poświadczającego uprawnienia"},
    {u"2022", u"RP;SZ", u"Brak pełnych danych legitymacji ubezpieczeniowej poświadczającej uprawnienia"},
    {u"2023", u"RP;SZ", u"Brak pełnych danych legitymacji rencisty / emeryta poświadczającej uprawnienia"},
    {u"2024", u"RP;SZ", u"Brak pełnych danych zgłoszenia do ubezpieczeń poświadczającego uprawnienia"},
    {u"2025", u"RP;SZ", u"Brak pełnych danych zaświadczenia poświadczającego uprawnienia"},
    {u"2026", u"RP;SZ", u"Brak pełnych danych innego dokumentu poświadczającego uprawnienia"},
    {u"2027", u"RP;SZ", u"Brak pełnych danych dokumentu eWUŚ poświadczającego uprawnienia"},
    {u"2028", u"RP;SZ", u"Brak pełnych danych oświadczenia poświadczającego uprawnienia"},
    {u"2029", u"RP;SZ",
     u"Brak pełnych danych karty pobytu cudzoziemca - dokumentu poświadczającego uprawnienia"},
    {u"2050", u"RP", u"Brak podstawy udzielenia świadczenia"},
    {u"2051", u"RP;SZ", u"Brak daty wystawienia skierowania"},
    {u"2052", u"RP;SZ", u"Brak instytucji wystawiającej skierowanie"},
    {u"2053", u"RP;SZ", u"Brak regonu dla instytucji wystawiającej skierowanie"},
    {u"2054", u"RP", u"Dane skierowania przy nieprawidłowej podstawie udzielenia świadczenia"},
    {u"2055", u"RP;SZ", u"Minęło 12 m-cy od daty wystawienia skierowania do wizyty"},
    {u"2056", u"RP;SZ",
     u"Brak części VII kodu resortowego jedn. wystawiajacej skierowanie lub ma on złą długość"},
    {u"2057", u"RP;SZ",
     u"Część VII kodu resortowego jednostki wystawiajacej skierowanie zawiera niedozwolone znaki"},
    {u"2058", u"RP;SZ",
     u"Brak części VIII kodu resortowego jedn. wystawiajacej skierowanie lub ma on złą długość"},
    {u"2059", u"RP;SZ",
     u"Część VIII kodu resortowego jednostki wystawiajacej skierowanie zawiera niedozwolone znaki"},
    {u"2060", u"RP;SZ", u"Brak pełnych danych dotyczących osoby wystawiającej skierowanie - w słowniku osób"},
    {u"2061", u"RP;SZ", u"Błędny Pesel osoby wystawiającej skierowanie - w słowniku osób"},
    {u"2062", u"RP;SZ", u"Brak pełnych danych dotyczących osoby wystawiającej skierowanie - w opisie wizyty"},
    {u"2063", u"SZ", u"Dane skierowania przy nieprawidłowym trybie zgłoszenia do szpitala"},
    {u"3001", u"RP;SZ", u"Brak świadczenia NFZ dla wizyty"},
    {u"3002", u"RP;SZ", u"Brak produktu kontraktowego dla świadczenia"},
    {u"3003", u"RP;SZ", u"Produkt kontraktowy dla świadczenia pochodzi z nieprawidłowego roku"},
    {u"3004", u"RP;SZ", u"Brak aktualnych i poprawnych deklaracji dla świadczenia"},
    {u"3005", u"RP;SZ", u"Zerowy wyróżnik dla świadczenia (prawdopodobnie świadczenie niezakontraktowane)"},
    {u"3006", u"RP;SZ", u"Zerowa ilość dla świadczenia"},
    {u"3007", u"RP;SZ", u"Data wykonania świadczenia niezgodna z okresem wizyty"},
    {u"3008", u"RP;SZ", u"Brak pełnych danych dot.zgody płatnika"},
    {u"3009", u"RP;SZ", u"Brak pełnych danych dot.umiejscowienia świadczenia stomatologicznego"},
    {u"3010", u"RP;SZ", u"Świadczenie niedopuszczalne dla podanego rozpoznania"},
    {u"3011", u"RP;SZ",
     u"Nieprawidłowe dane dot.umiejscowienia świadczenia stomatologicznego (wartość kodu niezgodna z typem)"},
    {u"4001", u"RP", u"Wizyta nie dotyczy NFZ - pacjent pełnopłatny"},
    {u"4002", u"RP", u"Brak kodu świadczenia MZ dla wizyty"},
    {u"4003", u"RP", u"Brak kodu resortowego cz. VII gabinetu"},
    {u"4004", u"RP", u"Brak identyfikatora technicznego gabinetu"},
    {u"4010", u"RP", u"Brak danych o osobie przyjmującej"},
    {u"4011", u"RP", u"Brak pełnych danych dotyczących osoby przyjmującej - w słowniku osób"},
    {u"4012", u"RP", u"Błędny Pesel osoby przyjmującej - w słowniku osób"},
    {u"4020", u"RP", u"Brak kodu choroby zasadniczej"},
    {u"4021", u"RP", u"Nieprawidłowy / za krótki kod choroby zasadniczej"},
    {u"4022", u"RP", u"Brak procedur ICD-9 dla wizyty"},
    {u"4023", u"RP", u"Czas wykonania procedury ICD-9 wykracza poza czas wizyty"},
    {u"4024", u"RP", u"Brak skierowania"},
    {u"4101", u"RP;SZ", u"Wizyta ambulatoryjna w trakcie trwania hospitalizacji"},
    {u"5001", u"SZ", u"Pobyt nie dotyczy NFZ - pacjent pełnopłatny"},
    {u"5002", u"SZ", u"Brak kodu świadczenia MZ dla pobytu"},
    {u"5003", u"SZ", u"Brak kompletu danych eWUŚ / oświadczeń"},
    {u"5004", u"SZ", u"Brak kodu choroby zasadniczej"},
    {u"5005", u"SZ", u"Nieprawidłowy / za krótki kod choroby zasadniczej"},
    {u"5006", u"SZ", u"Brak procedur ICD-9 dla pobytu"},
    {u"5007", u"SZ", u"Czas wykonania procedury ICD-9 wykracza poza czas pobytu"},
    {u"5008", u"SZ", u"Brak świadczenia NFZ dla pobytu"},
    {u"5009", u"SZ", u"Brak numeru księgi głównej szpitala"},
    {u"5010", u"SZ", u"Brak trybu przyjęcia do szpitala"},
    {u"5011", u"SZ", u"Brak trybu wypisu ze szpitala"},
    {u"5012", u"SZ", u"Brak danych o lekarzu prowadzącym"},
    {u"5013", u"SZ", u"Brak pełnych danych dotyczących lekarza prowadzącego - w słowniku osób"},
    {u"5014", u"SZ", u"Błędny Pesel lekarza prowadzącego - w słowniku osób"},
    {u"5015", u"SZ", u"Nieprawidłowy / za krótki kod choroby współistniejącej"},
    {u"5016", u"SZ", u"Nieprawidłowy / za krótki kod przyczyny zgonu pacjenta"},
    {u"5017", u"SZ", u"Brak przyczyny zgonu pacjenta"},
    {u"5018", u"SZ", u"Wpisana przyczyna zgonu pacjenta przy trybie wypisu różnym od Zmarły"},
    {u"5019", u"SZ", u"Data wypisu jest wcześniejsza od daty przyjęcia do szpitala"},
    {u"5020", u"SZ", u"Brak kodu resortowego cz. VII oddziału"},
    {u"5021", u"SZ", u"Brak identyfikatora technicznego oddzialu"},
    {u"5101", u"SZ", u"Dla DILO niezgodność trybu przyjęcia z opisem skierowania"},
    {u"5201", u"SZ", u"Nieprawidłowe kody w klasyfikacji ICF przyjęciowej"},
    {u"5202", u"SZ", u"Nieprawidłowe kody w klasyfikacji ICF wypisowej"},
    {u"5203", u"SZ", u"Niezgodność klasyfikacji ICF wypisowej z przyjęciową"},
    {u"5204", u"SZ", u"Brak danych personelu wykonującego procedurę medyczną - PWZ, typ"},
    {u"5205", u"SZ", u"Niepoprawne dane charakteryzujące rozpoznany nowotwór złośliwy"},
}};

const TestNFZ* Find(const QString& code) {
    if (code.isEmpty())
        return nullptr;
    for (const TestNFZ& test : kTesty)
        if (code == QString::fromUtf16(test.code))
            return &test;
    return nullptr;
}

bool ContextFits(const QString& contexts, const QString& context) {
    return contexts.isEmpty() || NfzPola::InList(context, contexts);
}

QString Select(const QString& codes, const QString& context, bool emptyKeepsAll) {
    QString result;
    QString rest = codes;
    while (true) {
        const QString code = CutToken(rest, u';');
        if (code.isEmpty())
            return result;
        if (context.isEmpty() && emptyKeepsAll) {
            NfzPola::Add(result, code);
            continue;
        }
        if (ContextFits(KontekstyTestuNFZ(code), context))
            NfzPola::Add(result, code);
    }
}

} // namespace

int LiczbaTestowNFZ() {
    return static_cast<int>(kTesty.size());
}

QString ListaTestowNFZ(const QString& prefix, const QString& context) {
    QStringList lines;
    for (const TestNFZ& test : kTesty) {
        const QString code = QString::fromUtf16(test.code);
        if (!code.startsWith(prefix))
            continue;
        if (!context.isEmpty() && !ContextFits(QString::fromUtf16(test.contexts), context))
            continue;
        lines << code + u'=' + QString::fromUtf16(test.description);
    }
    return lines.join(u'\n');
}

QString KontekstyTestuNFZ(const QString& code) {
    const TestNFZ* test = Find(code);
    return test ? QString::fromUtf16(test->contexts) : QString();
}

QString OpisTestuNFZ(const QString& code) {
    const TestNFZ* test = Find(code);
    return test ? QString::fromUtf16(test->description) : QString();
}

QString WybierzBledyNFZ(const QString& codes, const QString& context) {
    return Select(codes, context, false);
}

QString WybierzBledyNFZLubWszystkie(const QString& codes, const QString& context) {
    return Select(codes, context, true);
}

QString PominBledyNFZ(const QString& codes, const QString& exclusion) {
    QString result;
    QString rest = codes;
    while (true) {
        const QString code = CutToken(rest, u';');
        if (code.isEmpty())
            return result;
        if (!NfzPola::InList(code, exclusion))
            NfzPola::Add(result, code);
    }
}

QString OpisyBledowNFZ(const QString& codes, const QString& context, const QString& separator) {
    QString result;
    QString rest = codes;
    while (true) {
        const QString code = CutToken(rest, u';');
        if (code.isEmpty())
            return result;
        const TestNFZ* test = Find(code);
        if (!test)
            continue;
        if (!context.isEmpty() && !ContextFits(QString::fromUtf16(test->contexts), context))
            continue;
        AddText(result, separator, QString::fromUtf16(test->description));
    }
}

QString KodPrzedOstatniaKropka(const QString& code) {
    const QString text = code.trimmed();
    if (text.size() <= 2 || text.endsWith(u'.'))
        return {};
    const qsizetype dot = text.lastIndexOf(u'.');
    if (dot < 1)
        return {};
    return text.left(dot);
}
