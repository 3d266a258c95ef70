#include "nfz/jgp/RegulaGrupyJGP.h"

#include "helpers/finfunc/FinFunc.h"
#include "platform/xml/XmlNode.h"

namespace {

using K = TParametryJGP::Kolumny;

int Liczba(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

// A quantity against a limit's exclusive bounds; 0 tests nothing.
bool WGranicach(int c, const TParametryJGP::Ograniczenie& o) {
    return (o.ponizej <= 0 || c < o.ponizej) && (o.powyzej <= 0 || c > o.powyzej);
}

int WJednostkach(int dni, const QString& jednostka) {
    if (jednostka == u"R") {
        return dni / 365;
    }
    if (jednostka == u"M") {
        return dni / 30;
    }
    if (jednostka == u"T") {
        return dni / 7;
    }
    return dni;
}

bool NaLiscie(const QStringList& lista, const QString& kod, const QString& wylaczony) {
    return (wylaczony.isEmpty() || wylaczony != kod) && lista.contains(kod, Qt::CaseInsensitive);
}

class Test {
public:
    Test(const TParametryJGP& p, const TStanRegulJGP& s, const K& kolumny, TWerdyktRegulyJGP& werdykt)
        : m_p(p), m_s(s), m_k(kolumny), m_werdykt(werdykt) {}

    bool CzasPobytu() {
        const QString kod = Kolumna(K::ogr_cpob);
        const auto it = m_p.ograniczeniaPobytu.constFind(kod);
        if (kod.isEmpty() || it == m_p.ograniczeniaPobytu.constEnd()) {
            return true;
        }
        const QString jednostka = it->jednostka.trimmed().toUpper();
        const int c = WJednostkach(m_s.dniPobytu, jednostka);
        return WGranicach(c, *it) ||
               Blad("czas_hospitalizacji",
                    QStringLiteral("czas pobytu %1 %2 nie spełnia warunku dla grupy").arg(c).arg(jednostka));
    }

    bool Wiek() {
        const QString kod = Kolumna(K::ogr_wieku);
        if (kod.isEmpty() || (kod == u"1" && m_s.wskZgoda.value_or(QString()) == u"100")) {
            return true;
        }
        const auto it = m_p.ograniczeniaWieku.constFind(kod);
        if (it == m_p.ograniczeniaWieku.constEnd()) {
            return true;
        }
        QString jednostka = it->jednostka.trimmed().toUpper();
        if (jednostka.isEmpty()) {
            jednostka = QStringLiteral("R");
        }
        const int c = jednostka == u"R" ? WiekWLatach(m_s) : WJednostkach(WiekWDniach(m_s), jednostka);
        return WGranicach(c, *it) ||
               Blad("wiek_pacjenta",
                    QStringLiteral("wiek %1 %2 nie spełnia warunku dla grupy").arg(c).arg(jednostka));
    }

    bool ListaProcedur(K::Kolumna lista, K::Kolumna minimum, const QString& wylaczona) {
        const QString kod = Kolumna(lista);
        if (kod.isEmpty()) {
            return true;
        }
        const int min = Liczba(Kolumna(minimum));
        int suma = 0;
        for (const QString& procedura : m_p.listyProcedur.value(kod)) {
            suma += LiczbaProcedur(m_s, procedura.trimmed(), wylaczona);
        }
        const bool dosc = suma >= 1 && (min == 0 || (min >= 1 && suma >= min));
        return dosc ||
               Blad(QStringLiteral("procedury_") + kod, QStringLiteral("brak procedur w liście ") + kod);
    }

    bool Rozpoznanie(K::Kolumna kolumna, const QStringList& lista, const QString& wylaczone,
                     const char* komunikat) {
        const QString kod = Kolumna(kolumna);
        if (kod.isEmpty()) {
            return true;
        }
        for (const QString& rozpoznanie : m_p.listyRozpoznan.value(kod)) {
            if (NaLiscie(lista, rozpoznanie.trimmed(), wylaczone)) {
                return true;
            }
        }
        return Blad(QString::fromLatin1(komunikat), QStringLiteral("brak rozpoznania z listy ") + kod);
    }

    bool Plec() {
        const QString kod = Kolumna(K::plec);
        const bool zgodna =
            kod.isEmpty() || (kod == u"K" && Liczba(m_s.plec) == 2) || (kod == u"M" && Liczba(m_s.plec) == 1);
        return zgodna || Blad("test_plci", QStringLiteral("Płeć niezgodna z warunkami"));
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
        const QString kod = Kolumna(K::nproc);
        if (kod.isEmpty()) {
            return true;
        }
        for (const QString& procedura : m_p.listyProcedur.value(kod)) {
            if (LiczbaProcedur(m_s, procedura.trimmed(), QString()) >= 1) {
                return Blad("negatywny_test_procedur",
                            QStringLiteral("występują procedury z negatywnej listy ") + kod);
            }
        }
        return true;
    }

    bool NegatywneRozpoznania() {
        const QString kod = Kolumna(K::nrzas);
        if (kod.isEmpty()) {
            return true;
        }
        for (const QString& rozpoznanie : m_p.listyRozpoznan.value(kod)) {
            if (NaLiscie(m_s.lrzas, rozpoznanie.trimmed(), QString())) {
                return Blad("negatywny_test_rozpoznania",
                            QStringLiteral("występują procedury z negatywnej listy z listy ") + kod);
            }
        }
        return true;
    }

private:
    QString Kolumna(K::Kolumna k) const { return m_k[k].trimmed(); }

    bool Blad(const QString& atrybut, const QString& komunikat) {
        m_werdykt.atrybut = atrybut;
        m_werdykt.komunikat = komunikat;
        return false;
    }
    bool Blad(const char* atrybut, const QString& komunikat) {
        return Blad(QString::fromLatin1(atrybut), komunikat);
    }

    const TParametryJGP& m_p;
    const TStanRegulJGP& m_s;
    const K& m_k;
    TWerdyktRegulyJGP& m_werdykt;
};

} // namespace

int LiczbaProcedur(const TStanRegulJGP& stan, const QString& kod, const QString& wylaczony) {
    const QString poczatek = kod + u';';
    int n = 0;
    for (auto it = stan.lprocedur.constBegin(); it != stan.lprocedur.constEnd(); ++it) {
        if (it.key().startsWith(poczatek, Qt::CaseInsensitive)) {
            ++n;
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

TWerdyktRegulyJGP TestRegulyGrupy(const TParametryJGP& parametry, const TStanRegulJGP& stan, const K& kolumny,
                                  const QString& wylaczonaProcedura, const QString& wylaczoneRozpoznanie) {
    TWerdyktRegulyJGP werdykt;
    Test t(parametry, stan, kolumny, werdykt);
    werdykt.poprawna = t.CzasPobytu() && t.Wiek() &&
                       t.ListaProcedur(K::lproc1, K::mproc1, wylaczonaProcedura) &&
                       t.ListaProcedur(K::lproc2, K::mproc2, wylaczonaProcedura) &&
                       t.ListaProcedur(K::lproc3, K::mproc3, wylaczonaProcedura) &&
                       t.Rozpoznanie(K::rzas, stan.lrzas, wylaczoneRozpoznanie, "rozpoznanie_zasadnicze") &&
                       t.Rozpoznanie(K::rwsp1, stan.lrwsp, QString(), "rozpoznanie_wspolistniejace") &&
                       t.Rozpoznanie(K::rwsp2, stan.lrwsp, QString(), "rozpoznanie_wspolistniejace") &&
                       t.Rozpoznanie(K::rwsp3, stan.lrwsp, QString(), "rozpoznanie_wspolistniejace") &&
                       t.Plec() && t.Tryb(K::tprzyj, parametry.trybyPrzyjecia, stan.trybPrzyjecia) &&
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
    if (!werdykt.atrybut.isEmpty()) {
        wpis.SetAttribute(werdykt.atrybut, werdykt.komunikat);
    }
    wpis.SetAttribute(QStringLiteral("poprawna"),
                      werdykt.poprawna ? QStringLiteral("true") : QStringLiteral("false"));
    return werdykt.poprawna;
}
