#include "nfz/jgp/RegulaGrupyJGP.h"

#include "helpers/finfunc/FinFunc.h"
#include "platform/xml/XmlNode.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>

namespace {

using K = TParametryJGP::Kolumny;
using W = TWerdyktRegulyJGP::Warunek;

int Liczba(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

// A quantity against a limit's exclusive bounds; 0 tests nothing.
bool WGranicach(int c, const TParametryJGP::Ograniczenie& o) {
    return (o.ponizej <= 0 || c < o.ponizej) && (o.powyzej <= 0 || c > o.powyzej);
}

// A limit's unit as its rows hold it, blanks around it left out, compared in either case: the
// rule test asks it of every candidate with a limit, without an upper-case copy of it.
bool Jednostka(QStringView jednostka, char16_t litera) {
    return jednostka.size() == 1 && QChar::toUpper(jednostka.front().unicode()) == litera;
}

int WJednostkach(int dni, QStringView jednostka) {
    if (Jednostka(jednostka, u'R')) {
        return dni / 365;
    }
    if (Jednostka(jednostka, u'M')) {
        return dni / 30;
    }
    if (Jednostka(jednostka, u'T')) {
        return dni / 7;
    }
    return dni;
}

// A list's code without blanks around it. The codes are kept as read and hardly ever have any:
// such a code is handed on as it is, without a trimmed copy in the rule test's innermost loop.
const QString& Przyciety(const QString& kod, QString& przyciety) {
    if (kod.isEmpty() || (!kod.front().isSpace() && !kod.back().isSpace())) {
        return kod;
    }
    przyciety = kod.trimmed();
    return przyciety;
}

// The codes of a list, looked up without a copy of the list (a range over a copy would detach it).
const QStringList& Lista(const QHash<QString, QStringList>& listy, const QString& kod) {
    static const QStringList pusta;
    const auto it = listy.constFind(kod);
    return it == listy.constEnd() ? pusta : *it;
}

using Sklad = TParametryJGP::SkladListy;

const Sklad* SkladListy(const QHash<QString, std::shared_ptr<const Sklad>>& sklady, const QString& kod) {
    const auto it = sklady.constFind(kod);
    return it == sklady.constEnd() ? nullptr : it->get();
}

bool Ascii(QStringView text) {
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

// What the walk over a list's codes counts, LiczbaProcedur of each code summed: a code counts
// the stay's keys it begins followed by ';', so each key counts the codes equal (in either case)
// to its parts before a ';'. Nothing when a key is not ASCII: the walk decides.
std::optional<int> ProceduryNaLiscie(const TStanRegulJGP& stan, const Sklad& sklad) {
    const TStanRegulJGP::MaleKody& male = stan.Male();
    if (!male.prefiksyAscii) {
        return std::nullopt;
    }
    int suma = 0;
    for (const auto& [prefiks, razy] : male.prefiksy) {
        suma += sklad.wgMalych.value(prefiks) * razy;
    }
    return suma;
}

// Whether a code of the list other than the excluded one is among the stay's (in either case),
// as the walk over the list's codes finds it. Nothing when the walk reaches a stay's code that
// is not ASCII (`male`: the codes before it in lower case; `calaAscii`: there is none).
std::optional<bool> RozpoznanieNaLiscie(const std::vector<QString>& male, bool calaAscii, const Sklad& sklad,
                                        const QString& wylaczone) {
    const int wylaczonych = wylaczone.isEmpty() ? 0 : sklad.dokladnie.value(wylaczone);
    const QString wylaczoneMale = wylaczonych > 0 ? wylaczone.toLower() : QString();
    for (const QString& kod : male) {
        const int ile = sklad.wgMalych.value(kod);
        if (ile > (wylaczonych > 0 && wylaczoneMale == kod ? wylaczonych : 0)) {
            return true;
        }
    }
    return calaAscii ? std::optional<bool>(false) : std::nullopt;
}

bool NaLiscie(const QStringList& lista, const QString& kod, const QString& wylaczony) {
    return (wylaczony.isEmpty() || wylaczony != kod) && lista.contains(kod, Qt::CaseInsensitive);
}

class Test {
public:
    Test(const TParametryJGP& p, const TStanRegulJGP& s, const K& kolumny, TWerdyktRegulyJGP& werdykt)
        : m_p(p), m_s(s), m_k(kolumny), m_werdykt(werdykt) {}

    bool CzasPobytu() {
        const QString& kod = Kolumna(K::ogr_cpob);
        const auto it = m_p.ograniczeniaPobytu.constFind(kod);
        if (kod.isEmpty() || it == m_p.ograniczeniaPobytu.constEnd()) {
            return true;
        }
        const QStringView jednostka = QStringView(it->jednostka).trimmed();
        const int c = WJednostkach(m_s.dniPobytu, jednostka);
        return WGranicach(c, *it) || Blad(W::czasPobytu, it->jednostka, c);
    }

    bool Wiek() {
        const QString& kod = Kolumna(K::ogr_wieku);
        if (kod.isEmpty() || (kod == u"1" && m_s.wskZgoda.value_or(QString()) == u"100")) {
            return true;
        }
        const auto it = m_p.ograniczeniaWieku.constFind(kod);
        if (it == m_p.ograniczeniaWieku.constEnd()) {
            return true;
        }
        // A limit without a unit counts years.
        QStringView jednostka = QStringView(it->jednostka).trimmed();
        if (jednostka.isEmpty()) {
            jednostka = u"R";
        }
        const int c =
            Jednostka(jednostka, u'R') ? WiekWLatach(m_s) : WJednostkach(WiekWDniach(m_s), jednostka);
        return WGranicach(c, *it) || Blad(W::wiek, it->jednostka, c);
    }

    bool ListaProcedur(K::Kolumna lista, K::Kolumna minimum, const QString& wylaczona) {
        const QString& kod = Kolumna(lista);
        if (kod.isEmpty()) {
            return true;
        }
        const int min = Liczba(Kolumna(minimum));
        int suma = 0;
        const Sklad* sklad = SkladKolumny(lista, m_p.skladyProcedur, kod);
        if (const std::optional<int> naLiscie = sklad ? ProceduryNaLiscie(m_s, *sklad) : std::nullopt) {
            suma = *naLiscie;
            // Each of the list's entries of the excluded code counts its days one fewer.
            const int wylaczonych = wylaczona.isEmpty() ? 0 : sklad->dokladnie.value(wylaczona);
            if (wylaczonych > 0 && WykonanaWylaczona(wylaczona)) {
                suma -= wylaczonych;
            }
        } else {
            for (const QString& procedura : Lista(m_p.listyProcedur, kod)) {
                suma += LiczbaProcedur(m_s, Przyciety(procedura, m_przyciety), wylaczona);
            }
        }
        const bool dosc = suma >= 1 && (min == 0 || (min >= 1 && suma >= min));
        return dosc || Blad(W::procedury, kod);
    }

    bool Rozpoznanie(K::Kolumna kolumna, const QStringList& lista, const std::vector<QString>& male,
                     bool calaAscii, const QString& wylaczone, const char* komunikat) {
        const QString& kod = Kolumna(kolumna);
        if (kod.isEmpty()) {
            return true;
        }
        const Sklad* sklad = SkladKolumny(kolumna, m_p.skladyRozpoznan, kod);
        if (const std::optional<bool> naLiscie =
                sklad ? RozpoznanieNaLiscie(male, calaAscii, *sklad, wylaczone) : std::nullopt) {
            if (*naLiscie) {
                return true;
            }
        } else {
            for (const QString& rozpoznanie : Lista(m_p.listyRozpoznan, kod)) {
                if (NaLiscie(lista, Przyciety(rozpoznanie, m_przyciety), wylaczone)) {
                    return true;
                }
            }
        }
        m_werdykt.atrybutRozpoznania = komunikat;
        return Blad(W::rozpoznanie, kod);
    }

    bool Plec() {
        const QString& kod = Kolumna(K::plec);
        const bool zgodna =
            kod.isEmpty() || (kod == u"K" && Liczba(m_s.plec) == 2) || (kod == u"M" && Liczba(m_s.plec) == 1);
        return zgodna || Blad(W::plec, QString());
    }

    bool Tryb(K::Kolumna kolumna, const QHash<QString, QList<int>>& tryby, const QString& tryb) const {
        const QString& kod = m_k[kolumna];
        if (kod.isEmpty()) {
            return true;
        }
        bool ok = false;
        const int wartosc = tryb.trimmed().toInt(&ok);
        return ok && tryby.value(kod).contains(wartosc);
    }

    bool NegatywneProcedury() {
        const QString& kod = Kolumna(K::nproc);
        if (kod.isEmpty()) {
            return true;
        }
        const Sklad* sklad = SkladKolumny(K::nproc, m_p.skladyProcedur, kod);
        if (const std::optional<int> naLiscie = sklad ? ProceduryNaLiscie(m_s, *sklad) : std::nullopt) {
            return *naLiscie == 0 || Blad(W::negatywneProcedury, kod);
        }
        for (const QString& procedura : Lista(m_p.listyProcedur, kod)) {
            if (LiczbaProcedur(m_s, Przyciety(procedura, m_przyciety), QString()) >= 1) {
                return Blad(W::negatywneProcedury, kod);
            }
        }
        return true;
    }

    bool NegatywneRozpoznania() {
        const QString& kod = Kolumna(K::nrzas);
        if (kod.isEmpty()) {
            return true;
        }
        const Sklad* sklad = SkladKolumny(K::nrzas, m_p.skladyRozpoznan, kod);
        if (const std::optional<bool> naLiscie =
                sklad ? RozpoznanieNaLiscie(m_s.Male().lrzasMale, m_s.Male().lrzasAscii, *sklad, QString())
                      : std::nullopt) {
            return !*naLiscie || Blad(W::negatywneRozpoznania, kod);
        }
        for (const QString& rozpoznanie : Lista(m_p.listyRozpoznan, kod)) {
            if (NaLiscie(m_s.lrzas, Przyciety(rozpoznanie, m_przyciety), QString())) {
                return Blad(W::negatywneRozpoznania, kod);
            }
        }
        return true;
    }

private:
    // The column's text trimmed: a version's rule has it so already; columns made elsewhere hardly
    // ever need it, and are handed on as they are held, without a copy (every rule test reads each
    // of its fourteen columns); a column that does need it is trimmed into a place of its own.
    const QString& Kolumna(K::Kolumna k) {
        const auto i = static_cast<std::size_t>(k);
        if (m_k.skladyUlozone) {
            return m_k.przyciete[i];
        }
        if (!m_przycieteKolumny) {
            m_przycieteKolumny = std::make_unique<std::array<QString, K::Liczba>>();
        }
        return Przyciety(m_k[k], (*m_przycieteKolumny)[i]);
    }

    // Whether the stay performed the excluded procedure: asked by each of the rule's three lists
    // of every rule reached through that procedure, and answered once for the stay's codes.
    bool WykonanaWylaczona(const QString& wylaczona) const {
        const TStanRegulJGP::MaleKody& male = m_s.Male();
        if (male.wylaczona.isNull() || male.wylaczona != wylaczona) {
            male.wylaczona = wylaczona;
            male.wylaczonaWykonana = LiczbaProcedur(m_s, wylaczona, QString()) > 0;
        }
        return male.wylaczonaWykonana;
    }

    // The look-up of the list a list column names: the one the version's rule was given, else
    // found by the column's code.
    const Sklad* SkladKolumny(K::Kolumna k, const QHash<QString, std::shared_ptr<const Sklad>>& sklady,
                              const QString& kod) const {
        return m_k.skladyUlozone ? m_k.sklady[static_cast<std::size_t>(k)].get() : SkladListy(sklady, kod);
    }

    bool Blad(W warunek, const QString& kod, int liczba = 0) {
        m_werdykt.warunek = warunek;
        m_werdykt.kod = kod;
        m_werdykt.liczba = liczba;
        return false;
    }

    const TParametryJGP& m_p;
    const TStanRegulJGP& m_s;
    const K& m_k;
    TWerdyktRegulyJGP& m_werdykt;
    // Room for a list code that does need trimming.
    QString m_przyciety;
    // Made only for columns that are not a version's rule's.
    std::unique_ptr<std::array<QString, K::Liczba>> m_przycieteKolumny;
};

} // namespace

namespace {

// A list's codes in lower case, in order, up to the first that is not ASCII; whether there is
// none such.
bool MaleZListy(const QStringList& lista, std::vector<QString>& male) {
    male.reserve(size_t(lista.size()));
    for (const QString& kod : lista) {
        if (!Ascii(kod)) {
            return false;
        }
        male.push_back(kod.toLower());
    }
    return true;
}

} // namespace

const TStanRegulJGP::MaleKody& TStanRegulJGP::Male() const {
    if (m_male && m_male->lprocedur.isSharedWith(lprocedur) && m_male->lrzas.isSharedWith(lrzas) &&
        m_male->lrwsp.isSharedWith(lrwsp)) {
        return *m_male;
    }
    auto male = std::make_shared<MaleKody>();
    male->lprocedur = lprocedur;
    male->lrzas = lrzas;
    male->lrwsp = lrwsp;
    for (auto it = lprocedur.constBegin(); it != lprocedur.constEnd(); ++it) {
        const QString& klucz = it.key();
        if (!Ascii(klucz)) {
            male->prefiksyAscii = false;
            break;
        }
        for (qsizetype at = klucz.indexOf(u';'); at >= 0; at = klucz.indexOf(u';', at + 1)) {
            QString prefiks = klucz.left(at).toLower();
            // The keys are in order: a code performed on several days repeats side by side.
            if (!male->prefiksy.empty() && male->prefiksy.back().first == prefiks) {
                ++male->prefiksy.back().second;
            } else {
                male->prefiksy.emplace_back(std::move(prefiks), 1);
            }
        }
    }
    male->lrzasAscii = MaleZListy(lrzas, male->lrzasMale);
    male->lrwspAscii = MaleZListy(lrwsp, male->lrwspMale);
    m_male = male;
    return *m_male;
}

int LiczbaProcedur(const TStanRegulJGP& stan, const QString& kod, const QString& wylaczony) {
    const QString poczatek = kod + u';';
    int n = 0;
    // A code without letters (as procedure codes are) begins the same keys in either case, and
    // the keys it begins sit side by side in the map's order from where it would be.
    const bool bezLiter = std::none_of(poczatek.cbegin(), poczatek.cend(), [](QChar c) {
        if (c.unicode() < 0x80) {
            return (c.unicode() | 0x20) >= u'a' && (c.unicode() | 0x20) <= u'z';
        }
        return c.toLower() != c || c.toUpper() != c || c.toCaseFolded() != c;
    });
    auto it = bezLiter ? stan.lprocedur.lowerBound(poczatek) : stan.lprocedur.constBegin();
    for (; it != stan.lprocedur.constEnd(); ++it) {
        if (it.key().startsWith(poczatek, Qt::CaseInsensitive)) {
            ++n;
        } else if (bezLiter) {
            break;
        }
    }
    if (!wylaczony.isEmpty() && wylaczony == kod && n > 0) {
        --n;
    }
    return n;
}

int WiekWLatach(const TStanRegulJGP& stan) {
    return static_cast<int>(LataMiedzy(stan.przyjecie, stan.urodzenie));
}

int WiekWDniach(const TStanRegulJGP& stan) {
    return static_cast<int>(stan.urodzenie.daysTo(stan.przyjecie));
}

namespace {

// A limit's unit as its message names it: blanks around it left out, in upper case; an age limit
// without one counts years.
QString JednostkaKomunikatu(const TWerdyktRegulyJGP& w) {
    const QStringView jednostka = QStringView(w.kod).trimmed();
    if (jednostka.isEmpty() && w.warunek == W::wiek) {
        return QStringLiteral("R");
    }
    return jednostka.toString().toUpper();
}

} // namespace

QString TWerdyktRegulyJGP::Atrybut() const {
    switch (warunek) {
    case W::brak:
        break;
    case W::czasPobytu:
        return QStringLiteral("czas_hospitalizacji");
    case W::wiek:
        return QStringLiteral("wiek_pacjenta");
    case W::procedury:
        return QStringLiteral("procedury_") + kod;
    case W::rozpoznanie:
        return QString::fromLatin1(atrybutRozpoznania);
    case W::plec:
        return QStringLiteral("test_plci");
    case W::negatywneProcedury:
        return QStringLiteral("negatywny_test_procedur");
    case W::negatywneRozpoznania:
        return QStringLiteral("negatywny_test_rozpoznania");
    }
    return QString();
}

QString TWerdyktRegulyJGP::Komunikat() const {
    switch (warunek) {
    case W::brak:
        break;
    case W::czasPobytu:
        return QStringLiteral("czas pobytu %1 %2 nie spełnia warunku dla grupy")
            .arg(liczba)
            .arg(JednostkaKomunikatu(*this));
    case W::wiek:
        return QStringLiteral("wiek %1 %2 nie spełnia warunku dla grupy")
            .arg(liczba)
            .arg(JednostkaKomunikatu(*this));
    case W::procedury:
        return QStringLiteral("brak procedur w liście ") + kod;
    case W::rozpoznanie:
        return QStringLiteral("brak rozpoznania z listy ") + kod;
    case W::plec:
        return QStringLiteral("Płeć niezgodna z warunkami");
    case W::negatywneProcedury:
        return QStringLiteral("występują procedury z negatywnej listy ") + kod;
    case W::negatywneRozpoznania:
        return QStringLiteral("występują procedury z negatywnej listy z listy ") + kod;
    }
    return QString();
}

TWerdyktRegulyJGP TestRegulyGrupy(const TParametryJGP& parametry, const TStanRegulJGP& stan, const K& kolumny,
                                  const QString& wylaczonaProcedura, const QString& wylaczoneRozpoznanie) {
    TWerdyktRegulyJGP werdykt;
    Test t(parametry, stan, kolumny, werdykt);
    const TStanRegulJGP::MaleKody& male = stan.Male();
    const auto rzas = [&](K::Kolumna k, const QString& wylaczone, const char* komunikat) {
        return t.Rozpoznanie(k, stan.lrzas, male.lrzasMale, male.lrzasAscii, wylaczone, komunikat);
    };
    const auto rwsp = [&](K::Kolumna k) {
        return t.Rozpoznanie(k, stan.lrwsp, male.lrwspMale, male.lrwspAscii, QString(),
                             "rozpoznanie_wspolistniejace");
    };
    werdykt.poprawna =
        t.CzasPobytu() && t.Wiek() && t.ListaProcedur(K::lproc1, K::mproc1, wylaczonaProcedura) &&
        t.ListaProcedur(K::lproc2, K::mproc2, wylaczonaProcedura) &&
        t.ListaProcedur(K::lproc3, K::mproc3, wylaczonaProcedura) &&
        rzas(K::rzas, wylaczoneRozpoznanie, "rozpoznanie_zasadnicze") && rwsp(K::rwsp1) && rwsp(K::rwsp2) &&
        rwsp(K::rwsp3) && t.Plec() && t.Tryb(K::tprzyj, parametry.trybyPrzyjecia, stan.trybPrzyjecia) &&
        t.Tryb(K::twyp, parametry.trybyWypisu, stan.trybWypisu) && t.NegatywneProcedury() &&
        t.NegatywneRozpoznania();
    return werdykt;
}

bool TestRegulyGrupy(const TParametryJGP& parametry, const TStanRegulJGP& stan, XmlNode& wpis,
                     const QString& wylaczonaProcedura, const QString& wylaczoneRozpoznanie) {
    K kolumny;
    for (int k = 0; k < K::Liczba; ++k) {
        kolumny.wartosci[static_cast<std::size_t>(k)] = wpis.Attribute(TParametryJGP::KolumnyRegul()[k]);
    }
    const TWerdyktRegulyJGP werdykt =
        TestRegulyGrupy(parametry, stan, kolumny, wylaczonaProcedura, wylaczoneRozpoznanie);
    if (const QString atrybut = werdykt.Atrybut(); !atrybut.isEmpty()) {
        wpis.SetAttribute(atrybut, werdykt.Komunikat());
    }
    wpis.SetAttribute(QStringLiteral("poprawna"),
                      werdykt.poprawna ? QStringLiteral("true") : QStringLiteral("false"));
    return werdykt.poprawna;
}
