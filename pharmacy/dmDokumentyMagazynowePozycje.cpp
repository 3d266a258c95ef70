// The lines dataset of the stock-document module as the stock windows edit it: new lines, the
// rules that keep quantity, packages, price, value, dose and consumption in step, and the header's
// save and default dates.

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncNumbers.h"
#include "framework/text/KvnFuncPeriods.h"
#include "pharmacy/dmDokumentyMagazynowe.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"

#include <QScopeGuard>
#include <utility>

namespace {

struct Straz {
    bool& flaga;
    explicit Straz(bool& f) : flaga(f) { flaga = true; }
    ~Straz() { flaga = false; }
};

KvnField* Pole(KvnDataSet& d, const char* name) {
    return d.FindField(QString::fromLatin1(name));
}
double Fl(KvnDataSet& d, const char* name) {
    const KvnField* f = Pole(d, name);
    return f ? f->AsFloat() : 0.0;
}
void UstawFl(KvnDataSet& d, const char* name, double value) {
    if (KvnField* f = Pole(d, name))
        f->SetAsFloat(value);
}
QString Kierunek(KvnDataSet& d) {
    const KvnField* f = Pole(d, "PRZYCH_ROZCH");
    return f ? f->AsString().trimmed() : QString();
}

// Today within the period: its last day for a past one, its first for a future one.
QDateTime DzienOkresu(int rok, int miesiac) {
    if (rok <= 0 || miesiac <= 0)
        return {};
    const QDate dzis = KvnClock::Instance().Now().date();
    const QDate pierwszy = PeriodFirstDay(rok, miesiac);
    const QDate ostatni = PeriodLastDay(rok, miesiac);
    return (dzis > ostatni ? ostatni : dzis < pierwszy ? pierwszy : dzis).startOfDay();
}

} // namespace

// --- Default dates -------------------------------------------------------------------------------

QDateTime TdmDokumentyMagazynowe::Data_wyst() {
    if (m_rokDat != Rok || m_miesiacDat != Miesiac || !m_dataWyst.isValid()) {
        m_rokDat = Rok;
        m_miesiacDat = Miesiac;
        m_dataWyst = m_dataPlat = DzienOkresu(Rok, Miesiac);
    }
    return m_dataWyst;
}

QDateTime TdmDokumentyMagazynowe::Data_plat() {
    Data_wyst();
    return m_dataPlat;
}

// --- The header's save ---------------------------------------------------------------------------

int TdmDokumentyMagazynowe::ObrotyMagazynuAppend(bool AOtworz) {
    int klucz = 0;
    WSesji([&] { klucz = Session().FetchKey(QStringLiteral("DAJ_OBROTYMAGAZYNU")); });
    if (AOtworz || !m_obroty->Active())
        ObrotyMagazynuOtworz(klucz);
    TKvnClientDataSet& h = *m_obroty;
    const QDateTime dataWyst = Data_wyst();
    const QDateTime dataPlat = Data_plat();
    h.KvnCalculateDisable(QString());
    const auto wlacz = qScopeGuard([&h] { h.KvnCalculateEnable(QString()); });
    h.Append();
    const auto pole = [&h](const char* name, const QVariant& value) {
        if (KvnField* f = h.FindField(QString::fromLatin1(name)))
            f->SetAsVariant(value);
    };
    pole("KLUCZ", klucz);
    pole("ZAKLAD", Magazyn);
    if (Typ_dokum == u"RW")
        pole("ZAKLAD_PRZYJ", Magazyn);
    pole("PRZYCH_ROZCH", Przych_rozch);
    pole("TYP_DOKUM", Typ_dokum);
    pole("PODTYP_DOKUM", PodTyp_dokum);
    pole("TYP", TypMaterialu);
    pole("ROK", Rok);
    pole("MIESIAC", Miesiac);
    pole("DATA_WYST", dataWyst);
    if (dataPlat.isValid())
        pole("DATA_PLAT", dataPlat);
    pole("PRZYCHOD", 0.0);
    pole("ROZCHOD", 0.0);
    return klucz;
}

void TdmDokumentyMagazynowe::ObrotyMagazynuZapisz() {
    TKvnClientDataSet& h = *m_obroty;
    if (!Edytowany(h))
        return;
    // A new header reaches the database only now, numbered in its series when no number was
    // typed: a header cancelled before leaves neither a row nor a used number behind.
    const bool nowy = h.State() == KvnDataSetState::Insert;
    const auto pole = [&h](const char* name) -> KvnField& {
        return h.FieldByName(QString::fromLatin1(name));
    };
    const QDateTime data = pole("DATA_WYST").AsDateTime();
    if (!data.isValid() || data.date().year() != pole("ROK").AsInteger() ||
        data.date().month() != pole("MIESIAC").AsInteger())
        throw EKvnError(QStringLiteral("Data dokumentu niezgodna z okresem ewidencyjnym"));
    if (pole("PODTYP_DOKUM").AsString().trimmed().isEmpty())
        pole("PODTYP_DOKUM").SetAsString(QStringLiteral("XXX"));
    const QString wpisany = pole("NR_DOKUM").AsString().trimmed();
    if (wpisany.isEmpty() && !nowy)
        throw EKvnError(QStringLiteral("Brak numeru dokumentu"));
    const bool korekta = pole("KOREKTA").AsString() == u"T";
    if (!korekta)
        pole("ORYGKLUCZ").Clear();
    TdmDataBase& db = Session();
    auto q = db.NewQuery();
    const int klucz = pole("KLUCZ").AsInteger();
    if (!nowy) {
        const QString numer = wpisany.right(15).rightJustified(15, u' ');
        pole("NR_DOKUM").SetAsString(numer);
        const QString typMaterialu = pole("TYP").AsString().trimmed();
        if (db.IsRecord(
                *q,
                {QStringLiteral(
                     "SELECT 1 FROM ObrotyMagazynu WHERE KLUCZ <> :k AND ZAKLAD = :z AND ROK = :r"),
                 QStringLiteral(
                     "  AND MIESIAC = :m AND PRZYCH_ROZCH = :pr AND TYP_DOKUM = :t AND NR_DOKUM = :n"),
                 QStringLiteral("  AND (CASE WHEN KOREKTA = 'T' THEN 'T' ELSE 'N' END) = :kor"),
                 QStringLiteral("  AND (:mat = 'M' OR PODTYP_DOKUM = :pt)")},
                {klucz, pole("ZAKLAD").AsInteger(), pole("ROK").AsInteger(), pole("MIESIAC").AsInteger(),
                 pole("PRZYCH_ROZCH").AsString(), pole("TYP_DOKUM").AsString(), numer,
                 korekta ? QStringLiteral("T") : QStringLiteral("N"), typMaterialu,
                 pole("PODTYP_DOKUM").AsString()}))
            throw EKvnError(QStringLiteral("Istnieje już podany numer dokumentu"));
    }
    // What a window edits of a header; the totals are the lines' and stay as they kept them.
    static const char* const kPola[] = {
        "ZAKLAD_PRZYJ", "FIRMA",        "PACJENT",     "POBYT",        "ZLECAJACY", "DATA_WYST",
        "ODBIERAJACY",  "DATA_ODBIORU", "DANE",        "PODTYP_DOKUM", "NR_DOKUM",  "KOREKTA",
        "ORYGKLUCZ",    "ZAMOWIENIE",   "DOKUMENT_MM", "DO_FAKTURY",   "FAKTURA",   "INWENT",
        "ZLECENIE",     "OPIS",         "DATA_PLAT",   "UMOWA",        "POBRAL",    "TYPWIZYTY"};
    // A failed write of a new header leaves it as it was typed: the number given goes back with
    // the rollback.
    auto bezNumeru = qScopeGuard([&] {
        if (nowy && h.State() == KvnDataSetState::Insert)
            pole("NR_DOKUM").SetAsString(wpisany);
    });
    WSesji([&] {
        if (nowy)
            pole("NR_DOKUM")
                .SetAsString(WstawNaglowek(klucz, data, pole("DATA_PLAT").AsDateTime(), wpisany, korekta));
        QStringList przypisania;
        QVariantList wartosci;
        for (const char* nazwa : kPola) {
            const KvnField* f = h.FindField(QString::fromLatin1(nazwa));
            if (!f)
                continue;
            przypisania << QString::fromLatin1(nazwa) + QStringLiteral(" = :") + QString::fromLatin1(nazwa);
            wartosci << f->AsVariant();
        }
        przypisania << QStringLiteral("ZMIENIAL = :u, ZMIENIANO = CURRENT_TIMESTAMP");
        wartosci << (db.UserKey() > 0 ? QVariant(db.UserKey()) : QVariant()) << klucz;
        ZapisNumeru([&] {
            db.QuickExecSQL(
                *q,
                {QStringLiteral("UPDATE ObrotyMagazynu SET ") + przypisania.join(QStringLiteral(", ")),
                 QStringLiteral("WHERE KLUCZ = :k")},
                wartosci);
        });
    });
    // The next new header of the period defaults to this one's dates.
    m_rokDat = Rok;
    m_miesiacDat = Miesiac;
    m_dataWyst = data;
    m_dataPlat = pole("DATA_PLAT").AsDateTime().isValid() ? pole("DATA_PLAT").AsDateTime() : data;
    bezNumeru.dismiss();
    h.Cancel();
    ObrotyMagazynuOtworz(klucz);
}

// --- New lines -----------------------------------------------------------------------------------

void TdmDokumentyMagazynowe::PozycjaObrotuAppend(int ANumer, bool ABlokada) {
    if (!m_obroty->Active() || m_obroty->IsEmpty())
        throw EKvnError(QStringLiteral("Brak dokumentu magazynowego dla pozycji"));
    const auto naglowek = [this](const char* name) -> KvnField& {
        return m_obroty->FieldByName(QString::fromLatin1(name));
    };
    const int obrot = naglowek("KLUCZ").AsInteger();
    if (!m_pozycje->Active())
        PozycjaObrotuOtworz(obrot);
    int numer = ANumer;
    if (numer == 0) {
        auto q = Session().NewQuery();
        const auto najwyzszy = Session().QuickExecSQL(
            *q, {QStringLiteral("SELECT MAX(POZYCJA) AS P FROM PozycjaObrotu WHERE OBROTYMAGAZYNU = :o")},
            {obrot}, QStringLiteral("P"));
        numer = (najwyzszy && !najwyzszy->IsNull() ? najwyzszy->AsInteger() : 0) + 1;
    }
    if (ABlokada)
        m_pozycje->DisableControls();
    struct Odblokuj {
        TKvnClientDataSet* d;
        bool blokada;
        ~Odblokuj() {
            if (blokada)
                d->EnableControls();
        }
    } odblokuj{m_pozycje, ABlokada};
    // The fields below are the new line's own: no rule runs on them.
    struct Zachowaj {
        bool& flaga;
        bool bylo;
        ~Zachowaj() { flaga = bylo; }
    } zachowaj{TworzenieKorekty, std::exchange(TworzenieKorekty, true)};
    m_pozycje->Append();
    const auto pole = [this](const char* name) -> KvnField& {
        return m_pozycje->FieldByName(QString::fromLatin1(name));
    };
    pole("OBROTYMAGAZYNU").SetAsInteger(obrot);
    pole("POZYCJA").SetAsInteger(numer > 0 ? numer : 0);
    pole("PRZYCH_ROZCH")
        .SetAsString(numer < 0              ? QStringLiteral("+")
                     : Przych_rozch == u"*" ? QStringLiteral("-")
                                            : Przych_rozch);
    if (naglowek("PACJENT").AsInteger() > 0)
        pole("PACJENT").SetAsInteger(naglowek("PACJENT").AsInteger());
    if (naglowek("POBYT").AsInteger() > 0)
        pole("POBYT").SetAsInteger(naglowek("POBYT").AsInteger());
    pole("PODTYP_DOKUM").SetAsString(naglowek("PODTYP_DOKUM").AsString().trimmed());
    for (const char* nazwa : {"ILOSC", "ORYGILOSC", "WARTOSC", "ORYGWARTOSC", "ORYGKLUCZ"})
        pole(nazwa).SetAsFloat(0);
}

TLiniaObrotu TdmDokumentyMagazynowe::LiniaZbioru() const {
    KvnDataSet& d = *m_pozycje;
    const auto i = [&d](const char* name) {
        const KvnField* f = d.FindField(QString::fromLatin1(name));
        return f ? f->AsInteger() : 0;
    };
    TLiniaObrotu l;
    l.Klucz = d.State() == KvnDataSetState::Insert ? 0 : i("KLUCZ");
    l.Obrot = i("OBROTYMAGAZYNU");
    l.Pozycja = i("POZYCJA");
    l.Przych_rozch = Kierunek(d);
    l.Material = i("MATERIAL");
    l.WMagazynie = i("WMAGAZYNIE");
    l.Ilosc = Fl(d, "ILOSC");
    l.Cena = KvnCurrency::FromDouble(Fl(d, "CENA"));
    l.IloscOpak = Fl(d, "ILOSCOPAK");
    l.CenaOpak = Fl(d, "CENAOPAK");
    l.Wartosc = KvnCurrency::FromDouble(Fl(d, "WARTOSC"));
    l.StaraCena = Fl(d, "STARACENA");
    l.Dawka = Fl(d, "DAWKA");
    l.IloscDawek = Fl(d, "ILOSC_DAWEK");
    l.Zuzycie = Fl(d, "ZUZYCIE");
    l.Pacjent = i("PACJENT");
    l.Pobyt = i("POBYT");
    l.Historia = i("HISTORIA");
    l.Partia = i("PARTIA");
    l.OrygKlucz = i("ORYGKLUCZ");
    l.OrygIlosc = Fl(d, "ORYGILOSC");
    l.OrygWartosc = KvnCurrency::FromDouble(Fl(d, "ORYGWARTOSC"));
    if (const KvnField* f = d.FindField(QStringLiteral("PODTYP_DOKUM")))
        l.PodTyp_dokum = f->AsString().trimmed();
    // The product line of a compounding document keeps its number 0.
    l.LiniaProduktu = l.Pozycja <= 0 && MaWiersz(*m_obroty) &&
                      m_obroty->FieldByName(QStringLiteral("PRZYCH_ROZCH")).AsString().trimmed() == u"*";
    return l;
}

// --- Field rules ---------------------------------------------------------------------------------

namespace {

const QString kDaneStanu =
    QStringLiteral("SELECT W.MATERIAL, P.ILOSC_W_OPAK, P.ILOSC_J_MIARY, P.DAWKA FROM WMagazynie W "
                   "LEFT JOIN Produkty P ON P.KLUCZ = W.PRODUKT WHERE W.KLUCZ = :k");

} // namespace

void TdmDokumentyMagazynowe::ZapomnijDaneStanow() {
    m_daneStanow.clear();
}

void TdmDokumentyMagazynowe::DaneStanuPozycji(KvnDataSet& d) {
    const KvnField* stan = Pole(d, "WMAGAZYNIE");
    if (!stan || stan->AsInteger() <= 0)
        return;
    TDaneProduktuStanu dane;
    if (const auto it = m_daneStanow.find(stan->AsInteger()); it != m_daneStanow.end()) {
        dane = it->second;
    } else {
        auto q = Session().NewQuery();
        if (!Czytaj(*q, kDaneStanu, stan->AsInteger()))
            return;
        dane = {q->FieldByName(QStringLiteral("MATERIAL")).AsInteger(),
                q->FieldByName(QStringLiteral("ILOSC_W_OPAK")).AsFloat(),
                q->FieldByName(QStringLiteral("ILOSC_J_MIARY")).AsFloat(),
                q->FieldByName(QStringLiteral("DAWKA")).AsFloat()};
    }
    if (KvnField* m = Pole(d, "MATERIAL"); m && m->AsInteger() <= 0)
        m->SetAsInteger(dane.material);
    UstawFl(d, "Ilosc_w_opak", dane.iloscWOpak);
    UstawFl(d, "Ilosc_j_miary", dane.iloscJMiary);
    UstawFl(d, "DawkaProd", dane.dawka);
}

void TdmDokumentyMagazynowe::WyliczWartoscPozycji(KvnDataSet& d) {
    if (WyliczaniePozycji || TworzenieKorekty)
        return;
    Straz s(WyliczaniePozycji);
    const double ilosc = Fl(d, "ILOSC");
    UstawFl(d, "WARTOSC",
            Kierunek(d) == u"/" ? RoundValue(ilosc * (Fl(d, "CENA") - Fl(d, "STARACENA")), 2)
                                : RoundValue(Fl(d, "CENA") * ilosc, 2));
}

void TdmDokumentyMagazynowe::WyliczIloscZZuzycia(KvnDataSet& d) {
    if (const double naJednostke = Fl(d, "Ilosc_j_miary"); naJednostke > 0)
        UstawFl(d, "ILOSC", Fl(d, "ZUZYCIE") / naJednostke);
}

void TdmDokumentyMagazynowe::UstawRegulyPozycji(KvnDataSet& d) {
    // The ward's administration windows keep dose and consumption apart and set the quantity
    // themselves: the rules are the stock windows' (lines without a medical-record entry).
    const auto wolne = [this, &d](bool flaga) {
        const KvnField* h = Pole(d, "HISTORIA");
        return !flaga && !TworzenieKorekty && !(h && h->AsInteger() > 0);
    };
    const auto regula = [&d](const char* name, std::function<void()> f) {
        if (KvnField* p = Pole(d, name))
            p->OnChange = [f = std::move(f)](KvnField&) { f(); };
    };
    regula("WMAGAZYNIE", [this, &d] {
        if (!TworzenieKorekty)
            DaneStanuPozycji(d);
    });
    regula("ILOSC", [this, &d, wolne] {
        if (!wolne(false))
            return;
        if (Kierunek(d) == u"+")
            WyliczWartoscPozycji(d);
        if (wolne(WyliczanieOpakPozycji) && Fl(d, "Ilosc_w_opak") > 0) {
            Straz s(WyliczanieOpakPozycji);
            UstawFl(d, "ILOSCOPAK", RoundValue(Fl(d, "ILOSC") / Fl(d, "Ilosc_w_opak"), 4));
        }
        if (Kierunek(d) == u"-" && wolne(WyliczanieDawkiPozycji) && Fl(d, "Ilosc_j_miary") > 0) {
            Straz s(WyliczanieDawkiPozycji);
            UstawFl(d, "ZUZYCIE", Fl(d, "Ilosc_j_miary") * Fl(d, "ILOSC"));
        }
    });
    regula("ILOSCOPAK", [this, &d, wolne] {
        if (!wolne(WyliczanieOpakPozycji) || Fl(d, "Ilosc_w_opak") <= 0)
            return;
        Straz s(WyliczanieOpakPozycji);
        UstawFl(d, "ILOSC", RoundValue(Fl(d, "Ilosc_w_opak") * Fl(d, "ILOSCOPAK"), 4));
    });
    regula("CENAOPAK", [this, &d, wolne] {
        if (!wolne(WyliczanieOpakPozycji) || Fl(d, "Ilosc_w_opak") <= 0)
            return;
        Straz s(WyliczanieOpakPozycji);
        UstawFl(d, "CENA", Fl(d, "CENAOPAK") / Fl(d, "Ilosc_w_opak"));
    });
    regula("CENA", [this, &d, wolne] {
        if (!wolne(false))
            return;
        WyliczWartoscPozycji(d);
        if (wolne(WyliczanieOpakPozycji) && Fl(d, "Ilosc_w_opak") > 0) {
            Straz s(WyliczanieOpakPozycji);
            UstawFl(d, "CENAOPAK", Fl(d, "Ilosc_w_opak") * Fl(d, "CENA"));
        }
    });
    regula("WARTOSC", [this, &d, wolne] {
        const double ilosc = Fl(d, "ILOSC");
        if (!wolne(WyliczaniePozycji) || ilosc == 0)
            return;
        Straz s(WyliczaniePozycji);
        UstawFl(d, "CENA",
                Kierunek(d) == u"/" ? (Fl(d, "WARTOSC") + Fl(d, "STARACENA") * ilosc) / ilosc
                                    : RoundValue(Fl(d, "WARTOSC"), 2) / ilosc);
    });
    regula("DAWKA", [this, &d, wolne] {
        if (!wolne(WyliczanieDawkiPozycji))
            return;
        Straz s(WyliczanieDawkiPozycji);
        if (const double dawka = Fl(d, "DawkaProd"); dawka > 0)
            UstawFl(d, "ILOSC_DAWEK", RoundValue(Fl(d, "DAWKA") / dawka, 2));
        UstawFl(d, "ZUZYCIE", Fl(d, "DAWKA"));
        WyliczIloscZZuzycia(d);
    });
    regula("ZUZYCIE", [this, &d, wolne] {
        if (!wolne(WyliczanieDawkiPozycji))
            return;
        Straz s(WyliczanieDawkiPozycji);
        WyliczIloscZZuzycia(d);
    });
    regula("ILOSC_DAWEK", [this, &d, wolne] {
        if (!wolne(WyliczanieDawkiPozycji) || Fl(d, "DawkaProd") <= 0)
            return;
        Straz s(WyliczanieDawkiPozycji);
        UstawFl(d, "DAWKA", RoundValue(Fl(d, "DawkaProd") * Fl(d, "ILOSC_DAWEK"), 4));
        UstawFl(d, "ZUZYCIE", Fl(d, "DAWKA"));
        WyliczIloscZZuzycia(d);
    });
}
