// The verification library as the tests see it: every export answers from a script the test
// writes (the file named by VORN_NMVS_SKRYPT) and logs its call with its input texts (appended
// to the file named by VORN_NMVS_DZIENNIK).
//
// Script: one line per answer, "<export> key=value|key=value...". A call of an export takes the
// next of its lines, the last one again once they are used up; an export with no line answers
// success with empty outputs. A changed script starts over. Keys: wynik (1/0), zarejestrowano
// (1/0), trans, czas, blad, status, przyczyna, komentarz, dane; "\n" in a value is CR LF.
// Built with VORN_BEZ_KRADZIEZY it lacks RejestracjaKradziezy.
#define VORN_API extern "C" __attribute__((visibility("default")))
#include "pharmacy/verification/VornNMVS.h"

#include <QFile>
#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <deque>
#include <string>

namespace {

struct Odpowiedz {
    QMap<QString, QString> pola;
    bool Wynik() const { return pola.value(QStringLiteral("wynik"), QStringLiteral("1")) == u"1"; }
    bool Zarejestrowano() const { return pola.value(QStringLiteral("zarejestrowano")) == u"1"; }
};

QString g_skrypt;
QHash<QString, int> g_wywolania;
// The texts handed out stay alive until well after the caller copied them.
std::deque<std::u16string> g_teksty;

QString Czytaj(const char* zmienna) {
    QFile plik(QString::fromLocal8Bit(qgetenv(zmienna)));
    if (!plik.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(plik.readAll());
}

Odpowiedz Nastepna(const QString& eksport) {
    const QString skrypt = Czytaj("VORN_NMVS_SKRYPT");
    if (skrypt != g_skrypt) {
        g_skrypt = skrypt;
        g_wywolania.clear();
    }
    QList<Odpowiedz> odpowiedzi;
    for (const QString& linia : skrypt.split(u'\n')) {
        const QString l = linia.trimmed();
        const qsizetype spacja = l.indexOf(u' ');
        const QString nazwa = spacja < 0 ? l : l.left(spacja);
        if (nazwa != eksport)
            continue;
        Odpowiedz o;
        if (spacja >= 0)
            for (const QString& para : l.mid(spacja + 1).split(u'|')) {
                const qsizetype r = para.indexOf(u'=');
                if (r > 0)
                    o.pola.insert(
                        para.left(r),
                        QString(para.mid(r + 1)).replace(QStringLiteral("\\n"), QStringLiteral("\r\n")));
            }
        odpowiedzi << o;
    }
    const int numer = g_wywolania[eksport]++;
    if (odpowiedzi.isEmpty())
        return {};
    return odpowiedzi.at(qMin<qsizetype>(numer, odpowiedzi.size() - 1));
}

void Zapisz(const QString& eksport, std::initializer_list<VornTekst> argumenty) {
    QStringList linia{eksport};
    for (VornTekst a : argumenty)
        linia << QString::fromUtf16(a ? a : u"").replace(QStringLiteral("\r\n"), QStringLiteral("\\n"));
    QFile plik(QString::fromLocal8Bit(qgetenv("VORN_NMVS_DZIENNIK")));
    if (plik.fileName().isEmpty() || !plik.open(QIODevice::Append))
        return;
    plik.write((linia.join(u'|') + u'\n').toUtf8());
}

void Wystaw(VornTekst* cel, const Odpowiedz& o, const char* klucz) {
    if (!cel)
        return;
    g_teksty.push_back(o.pola.value(QString::fromLatin1(klucz)).toStdU16String());
    if (g_teksty.size() > 256)
        g_teksty.pop_front();
    *cel = g_teksty.back().c_str();
}

bool Ping(const char* eksport, VornTekst* blad) {
    Zapisz(QString::fromLatin1(eksport), {});
    const Odpowiedz o = Nastepna(QString::fromLatin1(eksport));
    Wystaw(blad, o, "blad");
    return o.Wynik();
}

bool Opakowanie(const char* eksport, VornTekst transakcja, VornTekst kod, VornTekst typ, VornTekst seria,
                VornTekst waznosc, VornTekst numer, bool* zarejestrowano, VornTekst* trans, VornTekst* czas,
                VornTekst* blad, VornTekst* status, VornTekst* przyczyna, VornTekst* komentarz) {
    Zapisz(QString::fromLatin1(eksport), {transakcja, kod, typ, seria, waznosc, numer});
    const Odpowiedz o = Nastepna(QString::fromLatin1(eksport));
    *zarejestrowano = o.Zarejestrowano();
    Wystaw(trans, o, "trans");
    Wystaw(czas, o, "czas");
    Wystaw(blad, o, "blad");
    Wystaw(status, o, "status");
    Wystaw(przyczyna, o, "przyczyna");
    Wystaw(komentarz, o, "komentarz");
    return o.Wynik();
}

} // namespace

bool Instalacja(VornTekst numerCertyfikatu, VornTekst wersjaProgramu, VornTekst loginKlienta,
                VornTekst loginUzytkownika, VornTekst haslo, VornTekst* blad) {
    Zapisz(QStringLiteral("Instalacja"),
           {numerCertyfikatu, wersjaProgramu, loginKlienta, loginUzytkownika, haslo});
    const Odpowiedz o = Nastepna(QStringLiteral("Instalacja"));
    Wystaw(blad, o, "blad");
    return o.Wynik();
}

bool PingSupport_pack(VornTekst* blad) {
    return Ping("PingSupport_pack", blad);
}

bool PingSingle_pack(VornTekst* blad) {
    return Ping("PingSingle_pack", blad);
}

bool PingMixed_bulk(VornTekst* blad) {
    return Ping("PingMixed_bulk", blad);
}

bool ZmianaHasla(VornTekst transakcja, VornTekst stareHaslo, VornTekst noweHaslo, VornTekst* blad,
                 VornTekst* komentarz) {
    Zapisz(QStringLiteral("ZmianaHasla"), {transakcja, stareHaslo, noweHaslo});
    const Odpowiedz o = Nastepna(QStringLiteral("ZmianaHasla"));
    Wystaw(blad, o, "blad");
    Wystaw(komentarz, o, "komentarz");
    return o.Wynik();
}

#define VORN_OPAKOWANIE(nazwa)                                                                               \
    bool nazwa(VornTekst transakcja, VornTekst kod, VornTekst typ, VornTekst seria, VornTekst waznosc,       \
               VornTekst numer, bool* zarejestrowano, VornTekst* trans, VornTekst* czas, VornTekst* blad,    \
               VornTekst* status, VornTekst* przyczyna, VornTekst* komentarz) {                              \
        return Opakowanie(#nazwa, transakcja, kod, typ, seria, waznosc, numer, zarejestrowano, trans, czas,  \
                          blad, status, przyczyna, komentarz);                                               \
    }
VORN_OPAKOWANIE(Weryfikacja)
VORN_OPAKOWANIE(RejestracjaPobrania)
VORN_OPAKOWANIE(RejestracjaProbki)
VORN_OPAKOWANIE(RejestracjaZniszczenia)
#ifndef VORN_BEZ_KRADZIEZY
VORN_OPAKOWANIE(RejestracjaKradziezy)
#endif
VORN_OPAKOWANIE(WyrejestrowaniePobrania)
VORN_OPAKOWANIE(WyrejestrowanieProbki)
#undef VORN_OPAKOWANIE

bool WyslanieGrupowe(VornTekst transakcja, VornTekst dane, bool* zarejestrowano, VornTekst* transakcjaNMVS,
                     VornTekst* blad, VornTekst* komentarz) {
    Zapisz(QStringLiteral("WyslanieGrupowe"), {transakcja, dane});
    const Odpowiedz o = Nastepna(QStringLiteral("WyslanieGrupowe"));
    *zarejestrowano = o.Zarejestrowano();
    Wystaw(transakcjaNMVS, o, "trans");
    Wystaw(blad, o, "blad");
    Wystaw(komentarz, o, "komentarz");
    return o.Wynik();
}

bool PobranieGrupowe(VornTekst transakcjaNMVS, bool* zarejestrowano, VornTekst* dane,
                     VornTekst* transakcjaNMVSWyniku, VornTekst* blad, VornTekst* komentarz) {
    Zapisz(QStringLiteral("PobranieGrupowe"), {transakcjaNMVS});
    const Odpowiedz o = Nastepna(QStringLiteral("PobranieGrupowe"));
    *zarejestrowano = o.Zarejestrowano();
    Wystaw(dane, o, "dane");
    Wystaw(transakcjaNMVSWyniku, o, "trans");
    Wystaw(blad, o, "blad");
    Wystaw(komentarz, o, "komentarz");
    return o.Wynik();
}
