#include "stores/dStanyMagazynoweUnit.h"

#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnFieldTable.h"
#include "framework/dataset/KvnFields.h"
#include "framework/dataset/KvnFieldsRecord.h"
#include "framework/program/KvnParamList.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncNumbers.h"
#include "framework/text/KvnFuncText.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "helpers/medfunc/MedFuncTexts.h"
#include "platform/data/KvnDataSet.h"
#include "stores/MagFunc.h"
#include "stores/PolaRekordu.h"

#include <QDate>
#include <optional>
#include <utility>

namespace {

using namespace KvnFieldTypes;

const KvnFieldSpec kPolaStanu[] = {
    {"SaDokumenty", B, 0}, {"NazwImie", S, 50},      {"Adres", S, 100},       {"NazwImieAdres", S, 150},
    {"Odchylenie", F, 0},  {"Ilosc_w_opak", F, 0},   {"Ilosc_j_miary", F, 0}, {"Ilosc_dawek", F, 0},
    {"Dawka", F, 0},       {"CenaOpak", F, 0},       {"CenaDawki", F, 0},     {"IloscOpak", F, 0},
    {"DoZSMOPL", S, 30},   {"Chemioterapia", S, 30},
};

const KvnFieldSpec kPolaWykazu[] = {
    {"OpisGrupy", S, 50},
    {"IloscOpak", F, 0},
    {"OpisJM", S, 15},
    {"OpisJM_ewid", S, 15},
    {"OpisJM_opak", S, 15},
    {"CenaOpak", F, 0},
    {"NazwImie", S, 50},
    {"Adres", S, 100},
    {"NazwImieAdres", S, 150},
    {"Odchylenie", F, 0},
    // The stock on a day, the turnover of a period and the stocktaking view.
    {"IloscNaDzien", F, 0},
    {"WartoscNaDzien", F, 0},
    {"CenaNaDzien", F, 0},
    {"IloscOpakNaDzien", F, 0},
    {"CenaOpakNaDzien", F, 0},
    {"Przychod", F, 0},
    {"PrzychodOpak", F, 0},
    {"WPrzychod", F, 0},
    {"Rozchod", F, 0},
    {"RozchodOpak", F, 0},
    {"WRozchod", F, 0},
    {"IloscNaKoniec", F, 0},
    {"IloscOpakNaKoniec", F, 0},
    {"WartoscNaKoniec", F, 0},
    {"Spisano", F, 0},
    {"SpisanoOpak", F, 0},
    {"CenaInwent", F, 0},
    {"WartoscInwent", F, 0},
    {"NdwIlosc", F, 0},
    {"NdwWartosc", F, 0},
    {"NdbIlosc", F, 0},
    {"NdbWartosc", F, 0},
    {"NdwIloscOpakowan", F, 0},
    {"NdbIloscOpakowan", F, 0},
    {"OpisTypuWizyty", S, 30},
};

TdmDataBase& Baza() {
    return TdmDataBase::GlobalRequired();
}

// Name, address and both of a patient read from the register (letters as stored).
void OpisPacjenta(TKvnFields& f, const KvnRecordFields& pacjent) {
    UstawWartosc(f, "NazwImie", NazwiskoImie(pacjent));
    UstawWartosc(f, "Adres", Adres(pacjent));
    UstawWartosc(f, "NazwImieAdres", NazwiskoImieAdres(pacjent));
}

} // namespace

void OpisPacjentaWiersza(TKvnFields& f) {
    const TKvnFieldsRecord wiersz(f);
    // The name with the address is the two joined: each is read from the row once.
    const QString nazwImie = NazwiskoImieRekordu(wiersz);
    const QString adres = AdresRekordu(wiersz);
    QString nazwImieAdres = nazwImie;
    AddText(nazwImieAdres, QStringLiteral(", "), adres);
    UstawWartosc(f, "NazwImie", nazwImie);
    UstawWartosc(f, "Adres", adres);
    UstawWartosc(f, "NazwImieAdres", nazwImieAdres);
}

TZapytaniaStanu::TZapytaniaStanu() = default;
TZapytaniaStanu::~TZapytaniaStanu() = default;

QString NazwaWSlowniku(const QString& slownik, const QString& kod) {
    if (kod.isEmpty())
        return {};
    const QString klucz = kod + u'=';
    for (const QString& linia : slownik.split(u'\n')) {
        const QString l = linia.trimmed();
        if (l.startsWith(klucz, Qt::CaseInsensitive))
            return l.mid(klucz.size());
    }
    return {};
}

void DodajPolaWMagazynie(KvnDataSet& stan) {
    AddFields(stan, kPolaStanu, KvnFieldKind::Calculated, KvnAddFields::Missing);
}

void WMagazynieOblicz(TKvnFields& f, TZapytaniaStanu& z) {
    const double ilosc = Rzeczywista(f, "ILOSC");
    const double wartosc = Rzeczywista(f, "WARTOSC");
    const double cena = Rzeczywista(f, "CENA");
    UstawWartosc(f, "Odchylenie", RoundValue(wartosc - ilosc * cena, 2));
    const int klucz = Liczba(f, "KLUCZ");
    bool saDokumenty = false;
    if (klucz > 0) {
        if (!z.Dokumenty)
            z.Dokumenty = Baza().NewQuery();
        saDokumenty = Baza().IsRecord(
            *z.Dokumenty, {QStringLiteral("SELECT FIRST 1 1 FROM PozycjaObrotu WHERE WMagazynie = :w")},
            {klucz});
    }
    UstawWartosc(f, "SaDokumenty", saDokumenty);
    if (const int pacjent = Liczba(f, "PACJENT"); pacjent > 0) {
        if (!z.Pacjent)
            z.Pacjent = Baza().NewQuery();
        if (CzytajPacjenta(*z.Pacjent, pacjent) && !z.Pacjent->Eof())
            OpisPacjenta(f, *z.Pacjent);
    }
    double naOpak = 0, jMiary = 0, dawek = 0, dawka = 0;
    QString zsmopl, chemia;
    if (const int produkt = Liczba(f, "PRODUKT"); produkt > 0) {
        if (!z.Produkt)
            z.Produkt = Baza().NewQuery();
        TKvnSqlQuery& q = *z.Produkt;
        Baza().QuickExecSQL(
            q,
            {QStringLiteral("SELECT ILOSC_W_OPAK, ILOSC_J_MIARY, ILOSC_DAWEK, DAWKA, DO_ZSMOPL,"),
             QStringLiteral("  CHEMIOTERAPIA FROM Produkty WHERE KLUCZ = :k")},
            {produkt});
        if (!q.Eof()) {
            naOpak = q.Fields(0).AsFloat();
            jMiary = q.Fields(1).AsFloat();
            dawek = q.Fields(2).AsFloat();
            dawka = q.Fields(3).AsFloat();
            if (q.Fields(4).AsString().trimmed() == u"T")
                zsmopl = QStringLiteral("Sprawozdawane do ZSMOPL");
            if (q.Fields(5).AsString().trimmed() == u"T")
                chemia = QStringLiteral("Do chemioterapii");
        }
    }
    UstawWartosc(f, "Ilosc_w_opak", naOpak);
    UstawWartosc(f, "Ilosc_j_miary", jMiary);
    UstawWartosc(f, "Ilosc_dawek", dawek);
    UstawWartosc(f, "Dawka", dawka);
    UstawWartosc(f, "DoZSMOPL", zsmopl);
    UstawWartosc(f, "Chemioterapia", chemia);
    UstawWartosc(f, "CenaDawki", dawek > 0 ? cena / dawek : 0.0);
    const double iloscOpak = naOpak > 0 ? ilosc / naOpak : 0.0;
    UstawWartosc(f, "IloscOpak", iloscOpak);
    UstawWartosc(f, "CenaOpak", iloscOpak > 0 ? wartosc / iloscOpak : 0.0);
}

void DodajPolaWykazuStanow(KvnDataSet& wykaz) {
    AddFields(wykaz, kPolaWykazu, KvnFieldKind::Calculated, KvnAddFields::Missing);
}

namespace {

const QString kCalculate = QStringLiteral("CALCULATE");

struct Tryb {
    bool naDzien = false;
    bool zaOkres = false;
    bool inwentaryzacja = false;
    QDate dzien;
    QDate koniec;
    int warunekSpisu = 0;
    QString zmiana;
};

Tryb TrybWykazu(const TKvnParamList& s) {
    Tryb t;
    t.naDzien = s.ReadAsBoolean(kCalculate, QStringLiteral("StanNaDzien"), false);
    t.zaOkres = s.ReadAsBoolean(kCalculate, QStringLiteral("StanZaOkres"), false);
    t.inwentaryzacja = s.ReadAsBoolean(kCalculate, QStringLiteral("Inwentaryzacja"), false);
    t.dzien = QDate::fromString(s.ReadAsString(kCalculate, QStringLiteral("DataNaDzien")), Qt::ISODate);
    t.koniec = QDate::fromString(s.ReadAsString(kCalculate, QStringLiteral("DataNaKoniec")), Qt::ISODate);
    t.warunekSpisu = s.ReadAsInteger(kCalculate, QStringLiteral("WarunekInwentaryzacji"), 0);
    t.zmiana = s.ReadAsString(kCalculate, QStringLiteral("WarunkiZmianyStanuWykazuStanow")).trimmed();
    return t;
}

struct Stan {
    double ilosc = 0;
    double wartosc = 0;
};

enum RodzajFigury { StanNaPoczatek, StanNaKoniec, ObrotyOkresu, SpisRekordu };

// A record's figure of the list's opening, worked out once.
template <typename Licz>
const std::array<double, 5>& Figura(TZapytaniaStanu& z, int klucz, const QDate& dzien, RodzajFigury rodzaj,
                                    Licz licz) {
    static const std::array<double, 5> brak{};
    const auto k = std::make_tuple(klucz, dzien.toJulianDay(), int(rodzaj));
    auto it = z.Figury.find(k);
    if (it != z.Figury.end())
        return it->second;
    if (z.Pobrane.count({dzien.toJulianDay(), int(rodzaj)}))
        return brak;
    return z.Figury.emplace(k, licz()).first->second;
}

// The stock at the start of the day (before it) or at its end (before the next one).
Stan StanRekordu(TZapytaniaStanu& z, int klucz, const QDate& dzien, bool naKoniec) {
    const auto& f = Figura(z, klucz, dzien, naKoniec ? StanNaKoniec : StanNaPoczatek, [&] {
        std::array<double, 5> a{};
        StanWMagazynieNaDzien(klucz, a[0], a[1], naKoniec ? dzien.addDays(1) : dzien);
        return a;
    });
    return {f[0], f[1]};
}

struct Obroty {
    double przychod = 0, wPrzychod = 0, rozchod = 0, wRozchod = 0;
};

// The period's end is the opening's, one for the whole list.
Obroty ObrotyRekordu(TZapytaniaStanu& z, int klucz, const QDate& od, const QDate& doDnia) {
    const auto& f = Figura(z, klucz, od, ObrotyOkresu, [&] {
        std::array<double, 5> a{};
        ObrotyWMagazynieWOkresie(klucz, a[0], a[1], od, doDnia, a[2], a[3]);
        return a;
    });
    return {f[0], f[1], f[2], f[3]};
}

// The record's line of the day's stocktaking (counted, counted in packages, price, value); none
// without one.
std::optional<std::array<double, 5>> SpisDnia(TZapytaniaStanu& z, int klucz, const QDate& dzien) {
    const auto& f = Figura(z, klucz, dzien, SpisRekordu, [&] {
        if (!z.Spis)
            z.Spis = Baza().NewQuery();
        Baza().QuickExecSQL(
            *z.Spis,
            {QStringLiteral(
                 "SELECT FIRST 1 PI.SPISANO, PI.SPISANOOPAK, PI.CENA, PI.WARTOSC FROM PozycjaInwent PI"),
             QStringLiteral("  JOIN Inwentaryzacja IW ON IW.KLUCZ = PI.INWENTARYZACJA"),
             QStringLiteral("WHERE PI.WMAGAZYNIE = :k AND IW.DATA_WYST >= :d AND IW.DATA_WYST < :d1"),
             QStringLiteral("ORDER BY IW.KLUCZ, PI.POZYCJA")},
            {klucz, dzien.startOfDay(), dzien.addDays(1).startOfDay()});
        std::array<double, 5> a{};
        if (!z.Spis->Eof()) {
            for (int i = 0; i < 4; ++i)
                a[std::size_t(i)] = z.Spis->Fields(i).AsFloat();
            a[4] = 1;
        }
        return a;
    });
    if (f[4] == 0)
        return std::nullopt;
    return f;
}

double Iloraz(double a, double b, int miejsca) {
    return b != 0 ? RoundValue(a / b, miejsca) : 0.0;
}

} // namespace

void WykazStanowPobierzFigury(int AZaklad, const TKvnParamList& AStan, TZapytaniaStanu& z) {
    z.Figury.clear();
    z.Pobrane.clear();
    // What was handed over serves this opening only.
    const std::optional<TZapytaniaStanu::TObrotyOkresu> podane = std::exchange(z.ObrotyOkresu, std::nullopt);
    const Tryb t = TrybWykazu(AStan);
    if (AZaklad <= 0 || !t.dzien.isValid() || !(t.naDzien || t.zaOkres || t.inwentaryzacja))
        return;
    const qint64 dzien = t.dzien.toJulianDay();
    const auto stany = [&](RodzajFigury rodzaj) {
        const QDate doDnia = rodzaj == StanNaKoniec ? t.dzien.addDays(1) : t.dzien;
        for (const auto& [klucz, stan] : StanyZakladuNaDzien(AZaklad, doDnia))
            z.Figury[std::make_tuple(klucz, dzien, int(rodzaj))] = {stan.first, stan.second, 0, 0, 0};
        z.Pobrane.insert({dzien, int(rodzaj)});
    };
    if (t.naDzien) {
        stany(StanNaKoniec);
        return;
    }
    if (t.zaOkres && podane && podane->zaklad == AZaklad && podane->od == t.dzien &&
        podane->doDnia == t.koniec) {
        // The turnover the caller summed from the period's lines; the opening stock from the lines
        // before the period.
        stany(StanNaPoczatek);
        for (const auto& [klucz, o] : podane->obroty)
            z.Figury[std::make_tuple(klucz, dzien, int(ObrotyOkresu))] = {o[0], o[1], o[2], o[3], 0};
        z.Pobrane.insert({dzien, int(ObrotyOkresu)});
        return;
    }
    if (t.zaOkres) {
        // The opening stock and the period's turnover by one pass over the lines.
        for (const auto& [klucz, f] : StanyIObrotyZakladu(AZaklad, t.dzien, t.koniec)) {
            z.Figury[std::make_tuple(klucz, dzien, int(StanNaPoczatek))] = {f[0], f[1], 0, 0, 0};
            z.Figury[std::make_tuple(klucz, dzien, int(ObrotyOkresu))] = {f[2], f[3], f[4], f[5], 0};
        }
        z.Pobrane.insert({dzien, int(StanNaPoczatek)});
        z.Pobrane.insert({dzien, int(ObrotyOkresu)});
        return;
    }
    for (const auto& [klucz, s] : StanyZakladuNaDwaDni(AZaklad, t.dzien, t.dzien.addDays(1))) {
        z.Figury[std::make_tuple(klucz, dzien, int(StanNaPoczatek))] = {s[0], s[1], 0, 0, 0};
        z.Figury[std::make_tuple(klucz, dzien, int(StanNaKoniec))] = {s[2], s[3], 0, 0, 0};
    }
    z.Pobrane.insert({dzien, int(StanNaPoczatek)});
    z.Pobrane.insert({dzien, int(StanNaKoniec)});
    auto q = Baza().NewQuery();
    Baza().QuickExecSQL(
        *q,
        {QStringLiteral(
             "SELECT PI.WMAGAZYNIE, PI.SPISANO, PI.SPISANOOPAK, PI.CENA, PI.WARTOSC FROM PozycjaInwent PI"),
         QStringLiteral("  JOIN Inwentaryzacja IW ON IW.KLUCZ = PI.INWENTARYZACJA"),
         QStringLiteral("  JOIN WMagazynie W ON W.KLUCZ = PI.WMAGAZYNIE"),
         QStringLiteral("WHERE W.ZAKLAD = :z AND IW.DATA_WYST >= :d AND IW.DATA_WYST < :d1"),
         QStringLiteral("ORDER BY PI.WMAGAZYNIE, IW.KLUCZ, PI.POZYCJA")},
        {AZaklad, t.dzien.startOfDay(), t.dzien.addDays(1).startOfDay()});
    // The first line of a record, as the one-record look-up takes it.
    for (q->First(); !q->Eof(); q->Next()) {
        const auto k = std::make_tuple(q->Fields(0).AsInteger(), dzien, int(SpisRekordu));
        if (!z.Figury.count(k))
            z.Figury[k] = {q->Fields(1).AsFloat(), q->Fields(2).AsFloat(), q->Fields(3).AsFloat(),
                           q->Fields(4).AsFloat(), 1};
    }
    z.Pobrane.insert({dzien, int(SpisRekordu)});
}

bool WykazStanowFiltr(int AKlucz, const TKvnParamList& AStan, TZapytaniaStanu& z) {
    const Tryb t = TrybWykazu(AStan);
    if (t.inwentaryzacja) {
        switch (t.warunekSpisu) {
        case 0:
            return SpisDnia(z, AKlucz, t.dzien) || StanRekordu(z, AKlucz, t.dzien, false).ilosc > 0;
        case 2: {
            const auto spis = SpisDnia(z, AKlucz, t.dzien);
            const double spisano = spis ? (*spis)[0] : 0.0;
            return RoundValue(spisano - StanRekordu(z, AKlucz, t.dzien, true).ilosc, 4) != 0;
        }
        case 3:
            return StanRekordu(z, AKlucz, t.dzien, false).ilosc > 0;
        default:
            return true;
        }
    }
    if (!t.naDzien && !t.zaOkres)
        return true;
    const Stan poczatek = StanRekordu(z, AKlucz, t.dzien, t.naDzien);
    bool zostaje = poczatek.ilosc > 0 || poczatek.wartosc != 0;
    if (!t.zaOkres)
        return zostaje;
    std::optional<Obroty> obroty;
    if (!zostaje) {
        obroty = ObrotyRekordu(z, AKlucz, t.dzien, t.koniec);
        zostaje =
            obroty->przychod > 0 || obroty->wPrzychod != 0 || obroty->rozchod > 0 || obroty->wRozchod != 0;
    }
    if (!zostaje || t.zmiana.isEmpty())
        return zostaje;
    if (!obroty)
        obroty = ObrotyRekordu(z, AKlucz, t.dzien, t.koniec);
    const double otwarcie = poczatek.ilosc;
    const double zamkniecie = RoundValue(otwarcie + obroty->przychod - obroty->rozchod, 4);
    double wzrost = 0, spadek = 0;
    if (zamkniecie > otwarcie)
        wzrost = otwarcie == 0 ? 100 : (zamkniecie - otwarcie) * 100 / otwarcie;
    else if (zamkniecie < otwarcie)
        spadek = otwarcie == 0 ? 100 : (otwarcie - zamkniecie) * 100 / otwarcie;
    const QString& k = t.zmiana;
    if (k == u"+0")
        return obroty->przychod == 0;
    if (k == u"-0")
        return obroty->rozchod == 0;
    if (k == u">>")
        return obroty->przychod > obroty->rozchod;
    if (k == u"<<")
        return obroty->przychod < obroty->rozchod;
    const auto w = [](double v, double od, double doGranicy) { return v > od && v <= doGranicy; };
    if (k == u">10")
        return w(wzrost, 0, 10);
    if (k == u">25")
        return w(wzrost, 10, 25);
    if (k == u">50")
        return w(wzrost, 25, 50);
    if (k == u">50+")
        return wzrost > 50;
    if (k == u"<10")
        return w(spadek, 0, 10);
    if (k == u"<25")
        return w(spadek, 10, 25);
    if (k == u"<50")
        return w(spadek, 25, 50);
    if (k == u"<50+")
        return spadek > 50;
    return false;
}

namespace {

void FiguryTrybu(TKvnFields& f, const Tryb& t, TZapytaniaStanu& z) {
    const int klucz = Liczba(f, "KLUCZ");
    const double naOpak = Rzeczywista(f, "ILOSC_W_OPAK");
    const Stan s = StanRekordu(z, klucz, t.dzien, !t.zaOkres);
    const double q = s.ilosc, v = s.wartosc;
    UstawWartosc(f, "IloscNaDzien", RoundValue(q, 4));
    UstawWartosc(f, "WartoscNaDzien", RoundValue(v, 2));
    UstawWartosc(f, "CenaNaDzien", Iloraz(v, q, 4));
    UstawWartosc(f, "IloscOpakNaDzien", Iloraz(q, naOpak, 4));
    UstawWartosc(f, "CenaOpakNaDzien", naOpak != 0 && q != 0 ? RoundValue(v / (q / naOpak), 4) : 0.0);
    if (t.zaOkres) {
        const Obroty o = ObrotyRekordu(z, klucz, t.dzien, t.koniec);
        UstawWartosc(f, "Przychod", o.przychod);
        UstawWartosc(f, "WPrzychod", o.wPrzychod);
        UstawWartosc(f, "Rozchod", o.rozchod);
        UstawWartosc(f, "WRozchod", o.wRozchod);
        UstawWartosc(f, "PrzychodOpak", Iloraz(o.przychod, naOpak, 4));
        UstawWartosc(f, "RozchodOpak", Iloraz(o.rozchod, naOpak, 4));
        const double naKoniec = RoundValue(q + o.przychod - o.rozchod, 4);
        UstawWartosc(f, "IloscNaKoniec", naKoniec);
        UstawWartosc(f, "WartoscNaKoniec", RoundValue(v + o.wPrzychod - o.wRozchod, 2));
        UstawWartosc(f, "IloscOpakNaKoniec", Iloraz(naKoniec, naOpak, 4));
    }
    if (t.inwentaryzacja) {
        double spisano = 0, spisanoOpak = 0, cena = 0, wartosc = 0;
        if (const auto spis = SpisDnia(z, klucz, t.dzien)) {
            spisano = (*spis)[0];
            spisanoOpak = (*spis)[1];
            cena = (*spis)[2];
            wartosc = (*spis)[3];
        } else {
            cena = Iloraz(v, q, 4);
            wartosc = RoundValue(v, 2);
        }
        UstawWartosc(f, "Spisano", spisano);
        UstawWartosc(f, "SpisanoOpak", spisanoOpak);
        UstawWartosc(f, "CenaInwent", cena);
        UstawWartosc(f, "WartoscInwent", wartosc);
        const double roznica = RoundValue(spisano - q, 4);
        if (roznica > 0) {
            UstawWartosc(f, "NdwIlosc", roznica);
            UstawWartosc(f, "NdwWartosc", RoundValue(roznica * cena, 2));
            if (naOpak > 0)
                UstawWartosc(f, "NdwIloscOpakowan", roznica / naOpak);
        } else if (roznica < 0) {
            UstawWartosc(f, "NdbIlosc", -roznica);
            UstawWartosc(f, "NdbWartosc", spisano != 0 ? -RoundValue(roznica * cena, 2) : wartosc);
            if (naOpak > 0)
                UstawWartosc(f, "NdbIloscOpakowan", -roznica / naOpak);
        }
    }
}

} // namespace

void WykazStanowOblicz(TKvnFields& f, const TKvnParamList& AStan, TZapytaniaStanu& z) {
    const double ilosc = Rzeczywista(f, "ILOSC");
    const double naOpak = Rzeczywista(f, "ILOSC_W_OPAK");
    const double cena = Rzeczywista(f, "CENA");
    // The list leaves the package figures empty where a product has no package size.
    UstawWartosc(f, "IloscOpak", naOpak > 0 ? QVariant(ilosc / naOpak) : QVariant());
    UstawWartosc(f, "CenaOpak", naOpak > 0 ? QVariant(cena * naOpak) : QVariant());
    UstawWartosc(f, "Odchylenie", RoundValue(Rzeczywista(f, "WARTOSC") - ilosc * cena, 2));
    const QString typ = Tekst(f, "TYP");
    UstawWartosc(f, "OpisGrupy", NazwaGrupyMaterialu(Tekst(f, "GRUPA"), typ));
    UstawWartosc(f, "OpisJM", NazwaJednostkiMiary(Tekst(f, "JM"), typ));
    UstawWartosc(f, "OpisJM_ewid", NazwaJednostkiMiary(Tekst(f, "JM_EWID"), typ));
    const QString opak = Tekst(f, "JM_OPAK");
    UstawWartosc(f, "OpisJM_opak",
                 opak.isEmpty() ? QString()
                                : PodmiotParams(0).ReadAsString(QStringLiteral("Opakowania"), opak));
    OpisPacjentaWiersza(f);
    const QString typWizyty = Tekst(f, "TYPWIZYTY");
    UstawWartosc(f, "OpisTypuWizyty",
                 typWizyty.isEmpty() ? QString() : NazwaWSlowniku(SlownikTypowPobytow(), typWizyty));
    const Tryb t = TrybWykazu(AStan);
    if (t.naDzien || t.zaOkres || t.inwentaryzacja)
        FiguryTrybu(f, t, z);
}
