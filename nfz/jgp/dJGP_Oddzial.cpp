#include "nfz/jgp/dJGP_Oddzial.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnFieldTable.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncDates.h"
#include "helpers/medfunc/MedFuncCodes.h"
#include "hospital/movement/dRuchSzpitalny.h"
#include "hospital/stay/oSzpitala.h"
#include "platform/os/KvnClock.h"
#include "platform/xml/XmlNode.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/records/dmPobyty.h"

#include <QStringBuilder>
#include <algorithm>
#include <cmath>

namespace {

// A part of a grouper number; an empty or non-numeric part takes the default.
int Czesc(const QStringList& czesci, int index, int domyslna) {
    bool ok = false;
    const int value = index < czesci.size() ? czesci[index].trimmed().toInt(&ok) : 0;
    return ok ? value : domyslna;
}

using namespace KvnFieldTypes;

const KvnFieldSpec kPolaDanych[] = {
    {"PRZ_DATA", DT, 0},        {"WYP_DATA", DT, 0},   {"Dni", I, 0},
    {"WYP_TRYB", S, 1},         {"TRYB", I, 0},        {"Charakter", I, 0},
    {"WIELONARZADOWOSC", S, 3}, {"CHOROBAZAS1", S, 6}, {"CHOROBAWSP1", S, 6},
    {"CHOROBAWSP2", S, 6},      {"CHOROBAWSP3", S, 6},
};
const KvnFieldSpec kOpisyDanych[] = {
    {"OpisChZas1", S, 200}, {"OpisChWsp1", S, 200}, {"OpisChWsp2", S, 200}, {"OpisChWsp3", S, 200}};
const KvnFieldSpec kPolaProcedur[] = {{"MKPM", S, 15}, {"Data", DT, 0}, {"Nazwa", S, 250}};

QString Kod(const KvnField& field) {
    return field.IsNull() ? QString() : field.AsString().trimmed();
}

QDateTime DataYMD(const QString& text) {
    const QDate data = TextToDateYMD(text, true);
    return data.isValid() ? QDateTime(data, QTime(0, 0)) : QDateTime();
}

} // namespace

TdmJGP_Oddzial::TdmJGP_Oddzial(QObject* owner) : QObject(owner) {
    m_dane = NowyZbiorWPamieci(this, "Dane", kPolaDanych, kOpisyDanych);
    m_dane->FieldByName(QStringLiteral("PRZ_DATA")).SetDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_dane->FieldByName(QStringLiteral("WYP_DATA")).SetDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_dane->OnCalcFields = [](KvnDataSet& d) { OpisyRozpoznan(d); };
    m_procedury = NowyZbiorWPamieci(this, "Procedury", kPolaProcedur);
    TKvnDataSetProvider* provider = nullptr;
    m_oddzialy = NowyZbiorRejestru(this, QStringLiteral("Oddzialy"), provider);
}

TdmJGP_Oddzial::~TdmJGP_Oddzial() = default;

void TdmJGP_Oddzial::PrzygotujWersje(int pumowa, int paneks, int ARok, int AMc) {
    Umowa = pumowa;
    Aneks = paneks;
    QString numer;
    if (AMc >= 1 && AMc <= 12 && pumowa > 0) {
        TdmDataBase& db = TdmDataBase::GlobalRequired();
        auto query = db.NewQuery();
        // The column is one of twelve fixed names: the month is no text of the caller's.
        const QString kolumna = QStringLiteral("WERSJA_GRUPERA_%1").arg(AMc);
        if (db.IsRecord(
                *query,
                {QStringLiteral("SELECT %1 FROM Umowy_NFZ WHERE klucz = :u AND aneks = :a").arg(kolumna)},
                {Umowa, Aneks})) {
            numer = query->FieldByName(kolumna).AsString().trimmed();
        }
    }
    if (!numer.contains(u'.')) {
        PrzygotujWersjeDomyslne(ARok, AMc);
        return;
    }
    Nrwersjigrupera = numer;
    const QStringList czesci = numer.split(u'.');
    Wersja_ICD_9 = Czesc(czesci, 0, 5);
    Wersja_grupera = Czesc(czesci, 1, 16);
    Wersja_parametrow = Czesc(czesci, 2, 50);
}

void TdmJGP_Oddzial::PrzygotujWersjeDomyslne(int ARok, int AMc) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    db.QuickExecSQL(*query, {QStringLiteral("SELECT MAX(wersja) AS W FROM Procedury")}, {});
    Wersja_ICD_9 = query->FieldByName(QStringLiteral("W")).AsInteger();
    Wersja_grupera = 16;
    db.QuickExecSQL(*query, {QStringLiteral("SELECT MAX(wersja) AS W FROM Jgp_grupy")}, {});
    Wersja_parametrow = query->FieldByName(QStringLiteral("W")).AsInteger();
    if (db.IsRecord(*query,
                    {QStringLiteral("SELECT FIRST 1 wersja, algorytm FROM Jgp_wersja"),
                     QStringLiteral("WHERE rok = :r AND miesiac_od <= :m AND miesiac_do >= :m2"),
                     QStringLiteral("ORDER BY wersja DESC")},
                    {ARok, AMc, AMc})) {
        Wersja_grupera = query->FieldByName(QStringLiteral("ALGORYTM")).AsInteger();
        Wersja_parametrow = query->FieldByName(QStringLiteral("WERSJA")).AsInteger();
    }
    Nrwersjigrupera = QStringLiteral("%1.%2.%3").arg(Wersja_ICD_9).arg(Wersja_grupera).arg(Wersja_parametrow);
}

const TParametryJGP& TdmJGP_Oddzial::Parametry() {
    if (!m_parametry || m_parametry->wersja != Wersja_parametrow) {
        m_parametry = std::make_shared<const TParametryJGP>(TParametryJGP::Wczytaj(Wersja_parametrow));
    }
    return *m_parametry;
}

bool TdmJGP_Oddzial::TestWykluczenia(const XmlNode& og, int pICD) {
    if (!og.HasAttribute(QStringLiteral("spec-kom"))) {
        return true;
    }
    const QString symbol = og.Attribute(QStringLiteral("spec-kom"));
    const QString kod =
        og.HasAttribute(QStringLiteral("kod_swiad")) ? og.Attribute(QStringLiteral("kod_swiad")) : QString();
    const auto rows = Parametry().wykluczenia.value(symbol);
    for (const TParametryJGP::Wykluczenie& w : rows) {
        if (w.kodyIcd == pICD && (kod.isEmpty() || w.kodSwiad.isEmpty() || w.kodSwiad == kod)) {
            return false;
        }
    }
    return true;
}

int TdmJGP_Oddzial::ObliczDniPobytu(int pPobyt, const QDate& przyjecie, const QDate& wypis) {
    if (m_dniPobytu >= 1) {
        return m_dniPobytu;
    }
    qint64 dni = przyjecie.daysTo(wypis);
    // No movement takes days off when no unit of the version is left out of grouping.
    if (Parametry().wykluczoneOddzialy) {
        dni -= DniWykluczonychOddzialow(pPobyt);
    }
    // Overlapping excluded movements can take more days than the stay has: a stay lasts a day
    // at least.
    m_dniPobytu = static_cast<int>(std::max<qint64>(dni, 1));
    return m_dniPobytu;
}

qint64 TdmJGP_Oddzial::DniWykluczonychOddzialow(int pPobyt) {
    const TParametryJGP& p = Parametry();
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    // One statement for every run of the instance: a batch asks it once per stay.
    if (!m_ruchyPobytu) {
        m_ruchyPobytu = db.NewQuery();
    }
    TKvnSqlQuery* query = m_ruchyPobytu.get();
    db.QuickExecSQL(
        *query,
        {QStringLiteral("SELECT DISTINCT R.wizyta, R.prz_data, R.wyp_data, R.kodswiadczmz, Z.symbol"),
         QStringLiteral("FROM RuchOddzialowy R JOIN Zaklady Z ON Z.klucz = R.zaklad"),
         QStringLiteral("WHERE R.pobyt = :p AND R.wyp_data IS NOT NULL ORDER BY R.prz_data, R.wizyta")},
        {pPobyt});
    qint64 dni = 0;
    for (; !query->Eof(); query->Next()) {
        const QString kod = query->FieldByName(QStringLiteral("KODSWIADCZMZ")).AsString();
        bool wylaczony = false;
        // A row without a service code (empty or NULL alike) excludes every service of the unit.
        for (const TParametryJGP::Wykluczenie& w :
             p.wykluczenia.value(query->FieldByName(QStringLiteral("SYMBOL")).AsString())) {
            wylaczony = wylaczony || (w.kodyIcd == 0 && (w.kodSwiad.isEmpty() || w.kodSwiad == kod));
        }
        const qint64 w = query->FieldByName(QStringLiteral("PRZ_DATA"))
                             .AsDateTime()
                             .date()
                             .daysTo(query->FieldByName(QStringLiteral("WYP_DATA")).AsDateTime().date());
        if (wylaczony && w > 0) {
            dni += w;
        }
    }
    query->Close();
    return dni;
}

namespace {

XmlNode Dziecko(const XmlNode& node, const char* tag) {
    return node.IsElement() ? node.FindChild(QString::fromLatin1(tag)) : XmlNode();
}

QString Atrybut(const XmlNode& node, const char* name) {
    return node.Attribute(QString::fromLatin1(name));
}

void Ustaw(XmlNode& node, const char* name, const QString& value) {
    node.SetAttribute(name, value);
}

int LiczbaCalkowita(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

// Points and tariffs are stored in the working-group list and the result: always with a
// decimal point, so that a list written on one workstation reads the same on another.
bool Calkowite(double value) {
    return value == std::trunc(value) && std::abs(value) < 1e15 && !(value == 0 && std::signbit(value));
}

QString Punkty(double value) {
    // Whole points are the common case, and their text is the same as the general form's.
    return Calkowite(value) ? QString::number(static_cast<qint64>(value)) : QString::number(value, 'g', 15);
}

// The value the text of Punkty states.
double Zapisane(double value) {
    return Calkowite(value) ? value : Punkty(value).toDouble();
}

void DodajUnikalny(const QString& text, QStringList& lista) {
    const QString value = text.trimmed();
    if (!value.isEmpty() && !lista.contains(value, Qt::CaseInsensitive)) {
        lista << value;
    }
}

bool ListaZawieraPrefiks(const QString& prefiks, const QStringList& lista) {
    const QString p = prefiks.trimmed();
    for (const QString& line : lista) {
        if (line.startsWith(p, Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

struct Uraz {
    const char* kod;
    int liczba;
};

constexpr Uraz kUrazy[] = {{"T00.0", 2}, {"T00.1", 4}, {"T00.6", 2}, {"T01.0", 2}, {"T01.1", 4}, {"T01.6", 2},
                           {"T02.0", 2}, {"T02.1", 3}, {"T02.4", 2}, {"T02.5", 2}, {"T02.6", 2}, {"T02.7", 4},
                           {"T03.0", 2}, {"T03.1", 3}, {"T03.4", 2}, {"T04.0", 2}, {"T04.1", 4}, {"T04.4", 2},
                           {"T04.7", 5}, {"T05.0", 2}, {"T05.1", 2}, {"T05.2", 2}, {"T05.3", 2}, {"T05.4", 2},
                           {"T05.5", 2}, {"T05.6", 2}, {"T06.0", 2}, {"T06.1", 2}, {"T06.5", 3}, {"T00", 2},
                           {"T01", 2},   {"T02", 2},   {"T03", 2},   {"T04", 2},   {"T05", 2},   {"T06", 2},
                           {"T07", 2}};

// The service's ward unit, when it names one.
std::optional<QString> SpecKom(const XmlNode& swiadczenie) {
    if (!swiadczenie.HasAttribute(QStringLiteral("spec-kom"))) {
        return std::nullopt;
    }
    return Atrybut(swiadczenie, "spec-kom");
}

QDate DataWejscia(const XmlNode& node) {
    return TextToDateYMD(Atrybut(node, "data"), true);
}

} // namespace

void TdmJGP_Oddzial::PrzygotujDaneJGP(const XmlNode& Wejscie, const XmlNode& Wyjscie) {
    m_wejscie = Wejscie;
    m_wyjscie = Wyjscie;
    // A batch never reads the working-group list: its document is made when it is read.
    m_wykazNowy = true;
    m_wpisy.clear();
    m_parametryWpisow.clear();
    m_wykazDoZapisu = false;
    m_stan = TStanRegulJGP();
    m_lrOgol.clear();
    IloscGrupRoboczych = 0;
    const XmlNode dane = Dziecko(Wejscie, "dane-zestawu");
    const XmlNode hospitalizacja = Dziecko(dane, "hospitalizacja");
    const XmlNode przyjecie = Dziecko(hospitalizacja, "przyjecie");
    const XmlNode wypis = Dziecko(hospitalizacja, "wypis");
    const XmlNode pacjent = Dziecko(dane, "pacjent");
    const XmlNode stat = Dziecko(pacjent, "pacjent-stat");
    for (const XmlNode& swiadczenie : dane.FindChildren(QStringLiteral("swiadczenie"))) {
        if (TestWykluczenia(swiadczenie, 10)) {
            DodajUnikalny(Atrybut(wypis, "przyczyna-glowna"), m_stan.lrzas);
            DodajUnikalny(Atrybut(wypis, "przyczyna-glowna"), m_lrOgol);
            for (const XmlNode& wsp : wypis.FindChildren(QStringLiteral("przyczyny-wsp"))) {
                DodajUnikalny(Atrybut(wsp, "przyczyna-wsp"), m_stan.lrwsp);
                DodajUnikalny(Atrybut(wsp, "przyczyna-wsp"), m_lrOgol);
            }
        }
        if (TestWykluczenia(swiadczenie, 9)) {
            for (const XmlNode& procedura : swiadczenie.FindChildren(QStringLiteral("procedura"))) {
                m_stan.lprocedur[Atrybut(procedura, "kod") + u';' + Atrybut(procedura, "data-wyk")] += 1;
            }
        }
    }
    m_charakter = Atrybut(dane, "charakter");
    m_trybHospitalizacji = Atrybut(hospitalizacja, "tryb");
    m_stan.plec = Atrybut(stat, "plec");
    if (pacjent.HasAttribute(QStringLiteral("wsk-zgoda"))) {
        m_stan.wskZgoda = Atrybut(pacjent, "wsk-zgoda");
    }
    m_stan.trybPrzyjecia = Atrybut(przyjecie, "tryb");
    m_stan.trybWypisu = Atrybut(wypis, "tryb");
    m_stan.urodzenie = TextToDateYMD(Atrybut(stat, "data-urodz"), false);
    m_stan.przyjecie = TextToDateYMD(Atrybut(przyjecie, "data"), false);
    uraz_wielonarzadowy = 0;
    for (const Uraz& u : kUrazy) {
        if (ListaZawieraPrefiks(QString::fromLatin1(u.kod), m_lrOgol)) {
            uraz_wielonarzadowy = u.liczba;
            break;
        }
    }
}

int TdmJGP_Oddzial::Dni() {
    // Asked for every candidate: the run's length is known after the first.
    if (m_dniPobytu >= 1) {
        m_stan.dniPobytu = m_dniPobytu;
        return m_dniPobytu;
    }
    const XmlNode hospitalizacja = Dziecko(Dziecko(m_wejscie, "dane-zestawu"), "hospitalizacja");
    const XmlNode wypis = Dziecko(hospitalizacja, "wypis");
    const QDate dzienWypisu =
        wypis.HasAttribute(QStringLiteral("data")) ? DataWejscia(wypis) : KvnClock::Instance().Now().date();
    m_stan.dniPobytu =
        ObliczDniPobytu(m_pobyt, DataWejscia(Dziecko(hospitalizacja, "przyjecie")), dzienWypisu);
    return m_stan.dniPobytu;
}

TdmJGP_Oddzial::Wpis& TdmJGP_Oddzial::NowyWpis(int i, int iprocedur, const TParametryJGP::Regula& regula,
                                               const QString& kod, bool symulacja,
                                               const std::optional<QString>& specKom) {
    Wpis& wpis = m_wpisy.emplace_back();
    ++IloscGrupRoboczych;
    wpis.iswiadczen = i;
    wpis.iprocedur = iprocedur;
    wpis.regula = &regula;
    wpis.kod = kod;
    wpis.symulacja = symulacja;
    if (m_trybHospitalizacji == u"1") {
        wpis.punkty = regula.punktyHosp;
    } else if (m_trybHospitalizacji == u"2") {
        wpis.punkty = regula.punktyHplan;
    } else if (m_trybHospitalizacji == u"3") {
        wpis.punkty = regula.punkty1Dzien;
    }
    wpis.specKom = specKom;
    return wpis;
}

void TdmJGP_Oddzial::SzukajGrupWgProcedur(int i, const XmlNode& swiadczenie, bool symulacja) {
    const std::vector<XmlNode> procedury = swiadczenie.FindChildren(QStringLiteral("procedura"));
    const TParametryJGP& p = Parametry();
    const std::optional<QString> specKom = SpecKom(swiadczenie);
    for (std::size_t j = 0; j < procedury.size(); ++j) {
        QString kod = Atrybut(procedury[j], "kod").trimmed();
        if (kod.isEmpty()) {
            continue;
        }
        if (symulacja && kod.size() > 4) {
            kod.chop(1);
        }
        for (const TParametryJGP::Procedura* wiersz : p.Procedury(kod, symulacja)) {
            const int ranga = wiersz->wartoscRangi;
            if (!(ranga > 2 || (ranga == 2 && Dni() < 2))) {
                continue;
            }
            for (int n = wiersz->regulyOd; n < wiersz->regulyOd + wiersz->regulyIle; ++n) {
                const TParametryJGP::Regula& regula = p.RegulaListy(n);
                Wpis& wpis = NowyWpis(i, static_cast<int>(j) + m_numerProcedury, regula, wiersz->kod,
                                      symulacja, specKom);
                wpis.wgProcedury = true;
                m_stan.dniPobytu = Dni();
                wpis.werdykt = TestRegulyGrupy(p, m_stan, regula.kolumny, wiersz->kod, QString());
                if (wpis.werdykt.poprawna) {
                    ++m_poprawneProcedur;
                }
            }
        }
    }
    m_numerProcedury += static_cast<int>(procedury.size());
}

void TdmJGP_Oddzial::SzukajGrupWgRozpoznan(int i, const XmlNode& swiadczenie, bool symulacja) {
    QString kod = Atrybut(Dziecko(swiadczenie, "przyczyna"), "glowna");
    if (symulacja && kod.size() == 5) {
        kod.truncate(4);
    }
    if (kod.isEmpty()) {
        return;
    }
    const TParametryJGP& p = Parametry();
    const std::optional<QString> specKom = SpecKom(swiadczenie);
    for (const TParametryJGP::Rozpoznanie* wiersz : p.Rozpoznania(kod, symulacja)) {
        for (int n = wiersz->regulyOd; n < wiersz->regulyOd + wiersz->regulyIle; ++n) {
            const TParametryJGP::Regula& regula = p.RegulaListy(n);
            Wpis& wpis = NowyWpis(i, -1, regula, wiersz->kod, symulacja, specKom);
            m_stan.dniPobytu = Dni();
            wpis.werdykt = TestRegulyGrupy(p, m_stan, regula.kolumny, QString(), wiersz->kod);
            if (wpis.werdykt.poprawna) {
                ++m_poprawneRozpoznan;
            }
        }
    }
}

double TdmJGP_Oddzial::TaryfaDodatkowa(const Wpis& wpis) {
    // The points as the entry states them.
    const double punkty = Zapisane(wpis.punkty);
    const TParametryJGP::Osobodni o = Parametry().osobodni.value(wpis.regula->grupa);
    const int d = Dni();
    if (d < 2 && LiczbaCalkowita(m_stan.trybWypisu) != 9) {
        return o.punktyDo2Dni > 0 ? o.punktyDo2Dni - punkty : o.punktyDo2Dni;
    }
    if (d >= 2 && m_trybHospitalizacji != u"2") {
        return o.dniFin > 0 && o.dniFin < d ? (d - o.dniFin) * o.punktOsbd : 0;
    }
    return 0;
}

bool TdmJGP_Oddzial::TestUmowyGrupy(const QString& grupa) {
    if (Umowa == 0) {
        return true;
    }
    const XmlNode wypis = Dziecko(Dziecko(Dziecko(m_wejscie, "dane-zestawu"), "hospitalizacja"), "wypis");
    const QDate dzien =
        wypis.HasAttribute(QStringLiteral("data")) ? DataWejscia(wypis) : KvnClock::Instance().Now().date();
    const int miesiac = dzien.isValid() ? dzien.month() : 0;
    const QString klucz =
        QStringLiteral("%1/%2/%3/%4").arg(Umowa).arg(Aneks).arg(miesiac).arg(Wersja_parametrow);
    if (!m_grupyUmowy.contains(klucz)) {
        QSet<QString>& grupy = m_grupyUmowy[klucz];
        TdmDataBase& db = TdmDataBase::GlobalRequired();
        auto query = db.NewQuery();
        db.QuickExecSQL(
            *query,
            {QStringLiteral("SELECT DISTINCT G.grupa FROM Jgp_grupy G"),
             QStringLiteral("  JOIN Swiadczenia S ON S.symbol = G.kod_prod"),
             QStringLiteral("  JOIN Punkty_swiadczen PS ON PS.swiadczenie = S.klucz AND PS.punkty > 0"),
             QStringLiteral("  JOIN Swiadczenia_produktu SP ON SP.swiadczenie = S.klucz"),
             QStringLiteral("  JOIN Produkty_umowy PU ON PU.produkt = SP.produkt AND PU.id_pakietu = "
                            "PS.id_pakietu"),
             QStringLiteral("    AND PU.miesiac = :m AND PU.umowa = :u AND PU.aneks = :a"),
             QStringLiteral("WHERE G.wersja = :w")},
            {miesiac, Umowa, Aneks, Wersja_parametrow});
        for (; !query->Eof(); query->Next()) {
            grupy.insert(query->FieldByName(QStringLiteral("GRUPA")).AsString());
        }
    }
    return m_grupyUmowy.value(klucz).contains(grupa);
}

bool TdmJGP_Oddzial::TestUmowyOddzialu(const QString& grupa, const QString& symbol) {
    if (Umowa == 0) {
        return true;
    }
    const QString klucz = QStringLiteral("%1/").arg(Wersja_parametrow) + symbol;
    if (!m_grupyOddzialu.contains(klucz)) {
        QSet<QString>& grupy = m_grupyOddzialu[klucz];
        TdmDataBase& db = TdmDataBase::GlobalRequired();
        auto query = db.NewQuery();
        db.QuickExecSQL(*query,
                        {QStringLiteral("SELECT DISTINCT G.grupa FROM Jgp_grupy G"),
                         QStringLiteral("  JOIN Swiadczenia S ON S.symbol = G.kod_prod"),
                         QStringLiteral("  JOIN Swiadczenia_zakladu SZ ON SZ.swiadczenie = S.klucz"),
                         QStringLiteral("  JOIN Zaklady Z ON Z.klucz = SZ.zaklad AND Z.symbol = :s"),
                         QStringLiteral("WHERE G.wersja = :w")},
                        {symbol, Wersja_parametrow});
        for (; !query->Eof(); query->Next()) {
            grupy.insert(query->FieldByName(QStringLiteral("GRUPA")).AsString());
        }
    }
    return m_grupyOddzialu.value(klucz).contains(grupa);
}

int TdmJGP_Oddzial::PobierzJGP(int pPobyt) {
    m_pobyt = pPobyt;
    ZacznijPrzebieg();
    m_poprawneProcedur = 0;
    m_poprawneRozpoznan = 0;
    m_numerProcedury = 0;
    const std::vector<XmlNode> swiadczenia =
        Dziecko(m_wejscie, "dane-zestawu").FindChildren(QStringLiteral("swiadczenie"));
    const auto przebieg = [&](auto szukaj, bool symulacja) {
        for (std::size_t i = 0; i < swiadczenia.size(); ++i) {
            if (TestWykluczenia(swiadczenia[i], 0)) {
                (this->*szukaj)(static_cast<int>(i), swiadczenia[i], symulacja);
            }
        }
    };
    przebieg(&TdmJGP_Oddzial::SzukajGrupWgProcedur, false);
    if (m_poprawneProcedur == 0) {
        przebieg(&TdmJGP_Oddzial::SzukajGrupWgProcedur, true);
    }
    przebieg(&TdmJGP_Oddzial::SzukajGrupWgRozpoznan, false);
    if (m_poprawneRozpoznan == 0) {
        przebieg(&TdmJGP_Oddzial::SzukajGrupWgRozpoznan, true);
    }
    int wybrane = 0;
    if (m_poprawneProcedur + m_poprawneRozpoznan > 0) {
        for (Wpis& wpis : m_wpisy) {
            bool wybrana = false;
            if (wpis.werdykt.poprawna) {
                wpis.taryfaDod = TaryfaDodatkowa(wpis);
                wybrana = TestUmowyGrupy(wpis.regula->grupa);
                if (!wybrana) {
                    wpis.umowa = QStringLiteral(
                        "Brak grupy w umowie z NFZ lub zerowe punkty bazowe za miesiąc rozliczenia");
                } else if (wpis.specKom) {
                    wybrana = TestUmowyOddzialu(wpis.regula->grupa, *wpis.specKom);
                    if (!wybrana) {
                        wpis.umowa = QStringLiteral("Brak grupy w umowie z NFZ dla oddziału");
                    }
                }
            }
            wpis.wybrana = wybrana;
            wybrane += wybrana ? 1 : 0;
        }
    }
    if (m_parametry && (m_parametryWpisow.empty() || m_parametryWpisow.back() != m_parametry)) {
        m_parametryWpisow.push_back(m_parametry);
    }
    m_wykazDoZapisu = true;
    ZapiszWynik(wybrane);
    return wybrane;
}

void TdmJGP_Oddzial::ZapiszWynik(int wybrane) {
    XmlNode wynik = m_wyjscie;
    for (const char* name : {"id-inst", "id-zest-swiad", "nr-wersji"}) {
        Ustaw(wynik, name, Atrybut(m_wejscie, name));
    }
    if (m_wejscie.HasAttribute(QStringLiteral("symulacja"))) {
        Ustaw(wynik, "symulacja", Atrybut(m_wejscie, "symulacja"));
    }
    if (wybrane == 0) {
        return;
    }
    XmlNode dane = wynik.FindChild(QStringLiteral("dane-zestawu"));
    if (dane.IsNull()) {
        dane = wynik.AddElement(QStringLiteral("dane-zestawu"));
    }
    if (LiczbaCalkowita(m_charakter) > 0 && uraz_wielonarzadowy >= 2) {
        Ustaw(dane, "specj_rozlicz",
              uraz_wielonarzadowy >= 4   ? QStringLiteral("UJ3")
              : uraz_wielonarzadowy == 3 ? QStringLiteral("UJ2")
                                         : QStringLiteral("UJ1"));
    }
    const std::vector<XmlNode> swiadczenia =
        Dziecko(m_wejscie, "dane-zestawu").FindChildren(QStringLiteral("swiadczenie"));
    for (std::size_t i = 0; i < swiadczenia.size(); ++i) {
        XmlNode swiadczenie;
        for (const Wpis& wpis : m_wpisy) {
            if (!wpis.wybrana.value_or(false) || wpis.iswiadczen != static_cast<int>(i)) {
                continue;
            }
            if (swiadczenie.IsNull()) {
                swiadczenie = dane.AddElement(QStringLiteral("swiadczenie"));
                Ustaw(swiadczenie, "id-swiad", Atrybut(swiadczenia[i], "id-swiad"));
            }
            XmlNode jgp = swiadczenie.AddElement(QStringLiteral("jgp"));
            Ustaw(jgp, "nr-wersji-grupera", Nrwersjigrupera);
            Ustaw(jgp, "kod-grupy", wpis.regula->grupa);
            Ustaw(jgp, "prod-jedn", wpis.regula->kodProd);
            Ustaw(jgp, "nazwa", wpis.Nazwa());
            if (wpis.wgProcedury) {
                Ustaw(jgp, "kod-icd9", wpis.kod);
            }
            Ustaw(jgp, "taryfa", Punkty(wpis.punkty));
            Ustaw(jgp, "taryfa-dod", wpis.taryfaDod ? Punkty(*wpis.taryfaDod) : QString());
        }
    }
}

QString TdmJGP_Oddzial::Wpis::Pokazany() const {
    return symulacja ? kod + QStringLiteral(" (?)") : kod;
}

QString TdmJGP_Oddzial::Wpis::Nazwa() const {
    // One allocation: every chosen group of a batch writes its name.
    return QStringLiteral(" wg ") % kod % (symulacja ? QStringView(u" (?)") : QStringView()) % u" : " %
           regula->nazwa;
}

QString TdmJGP_Oddzial::Wpis::Uwaga() const {
    return wgProcedury ? QStringLiteral("Grupa została wybrana na podstawie procedury : ") + Pokazany() +
                             QStringLiteral(", której nie wykazano w danych pacjenta")
                       : QStringLiteral("Grupa została wybrana na podstawie rozpoznania : ") + Pokazany() +
                             QStringLiteral(", którego nie wykazano w danych pacjenta");
}

const XmlDocument& TdmJGP_Oddzial::XMLWykazGrup() const {
    if (m_wykazNowy) {
        m_wykazGrup = XmlDocument::Create(QStringLiteral("ListaGrup"));
        m_wykazNowy = false;
    }
    if (!m_wykazDoZapisu) {
        return m_wykazGrup;
    }
    m_wykazDoZapisu = false;
    XmlNode lista = m_wykazGrup.Root();
    for (XmlNode stary : lista.ChildElements()) {
        stary.Remove();
    }
    const QString prawda = QStringLiteral("true");
    const QString falsz = QStringLiteral("false");
    const QStringList& kolumny = TParametryJGP::KolumnyRegul();
    for (const Wpis& w : m_wpisy) {
        XmlNode wpis = lista.AddElement(QStringLiteral("OpisGrupy"));
        Ustaw(wpis, "iswiadczen", QString::number(w.iswiadczen));
        Ustaw(wpis, "iprocedur", QString::number(w.iprocedur));
        const auto symulacja = [&] {
            if (w.symulacja) {
                Ustaw(wpis, "Symulacja", QStringLiteral("Tak"));
                Ustaw(wpis, "UWAGA", w.Uwaga());
            }
        };
        if (w.wgProcedury) {
            symulacja();
        }
        Ustaw(wpis, "grupa", w.regula->grupa);
        Ustaw(wpis, "nazwa", w.Nazwa());
        Ustaw(wpis, "kod_prod", w.regula->kodProd);
        for (int k = 0; k < TParametryJGP::Kolumny::Liczba; ++k) {
            wpis.SetAttribute(kolumny[k], w.regula->kolumny.wartosci[static_cast<std::size_t>(k)]);
        }
        Ustaw(wpis, "punkty", Punkty(w.punkty));
        if (w.wgProcedury) {
            Ustaw(wpis, "kod-icd9", w.kod);
        }
        if (w.specKom) {
            Ustaw(wpis, "spec-kom", *w.specKom);
        }
        if (!w.wgProcedury) {
            symulacja();
        }
        if (const QString atrybut = w.werdykt.Atrybut(); !atrybut.isEmpty()) {
            wpis.SetAttribute(atrybut, w.werdykt.Komunikat());
        }
        Ustaw(wpis, "poprawna", w.werdykt.poprawna ? prawda : falsz);
        if (w.taryfaDod) {
            Ustaw(wpis, "taryfa_dod", Punkty(*w.taryfaDod));
        }
        if (!w.umowa.isEmpty()) {
            Ustaw(wpis, "UMOWA", w.umowa);
        }
        if (w.wybrana) {
            Ustaw(wpis, "wybrana", *w.wybrana ? prawda : falsz);
        }
    }
    return m_wykazGrup;
}

TPobytJGP TdmJGP_Oddzial::PobytDoJGP() {
    TobjSzpitala& obj = *objSzpitala;
    const TKvnClientDataSet& pobyty = *obj.dmPobyty()->Pobyty();
    const TKvnClientDataSet& pacjenci = *obj.dmPacjenci()->Pacjenci();
    const TKvnClientDataSet& dane = *m_dane;
    TPobytJGP p;
    p.pobyt = Liczba(pobyty, "KLUCZ");
    p.charakter = Liczba(dane, "Charakter");
    p.tryb = Liczba(dane, "TRYB");
    if (p.tryb == 0) {
        return p;
    }
    p.trybPrzyjecia = Tekst(pobyty, "ZGL_TRYB");
    p.przyjecie = Data(*obj.dmRuchSzpitalny()->DaneRuchuSzpitalnego(), "PRZ_DATA");
    p.trybWypisu = Tekst(dane, "WYP_TRYB");
    p.wypis = Data(dane, "WYP_DATA");
    p.wskZgody = pobyty.FieldByName(QStringLiteral("WSK_ZGODY_PELNOLETNI")).AsString();
    p.plec = Tekst(pacjenci, "PLEC");
    p.urodzenie = Data(pacjenci, "DATAURODZENIA").date();
    p.chorobaZas1 = Tekst(dane, "CHOROBAZAS1");
    p.chorobaWsp1 = Tekst(dane, "CHOROBAWSP1");
    p.chorobaWsp2 = Tekst(dane, "CHOROBAWSP2");
    p.chorobaWsp3 = Tekst(dane, "CHOROBAWSP3");

    m_oddzialy->QuickExecSQL(
        {QStringLiteral(
             "SELECT DISTINCT R.Pobyt, R.Wizyta, R.zaklad, R.prz_data, R.wyp_data, R.ChorobaZas1,"),
         QStringLiteral("  R.ChorobaWsp1, R.ChorobaWsp2, R.ChorobaWsp3, Z.symbol, R.KodSwiadczMz"),
         QStringLiteral("FROM RuchOddzialowy R JOIN Zaklady Z ON Z.klucz = R.zaklad"),
         QStringLiteral("WHERE R.pobyt = :p ORDER BY R.prz_data")},
        {p.pobyt});
    for (m_oddzialy->First(); !m_oddzialy->Eof(); m_oddzialy->Next()) {
        const KvnField& zas = m_oddzialy->FieldByName(QStringLiteral("CHOROBAZAS1"));
        if (zas.IsNull()) {
            continue;
        }
        TPobytJGP::Ruch ruch;
        ruch.pobyt = Liczba(*m_oddzialy, "POBYT");
        ruch.wizyta = Liczba(*m_oddzialy, "WIZYTA");
        ruch.zaklad = Liczba(*m_oddzialy, "ZAKLAD");
        ruch.przyjecie = Data(*m_oddzialy, "PRZ_DATA");
        ruch.wypis = Data(*m_oddzialy, "WYP_DATA");
        // An empty main diagnosis still writes its service: only a null one is skipped.
        ruch.chorobaZas1 = zas.AsString();
        if (ruch.chorobaZas1.isNull()) {
            ruch.chorobaZas1 = QStringLiteral("");
        }
        ruch.chorobaWsp1 = Kod(m_oddzialy->FieldByName(QStringLiteral("CHOROBAWSP1")));
        ruch.chorobaWsp2 = Kod(m_oddzialy->FieldByName(QStringLiteral("CHOROBAWSP2")));
        ruch.chorobaWsp3 = Kod(m_oddzialy->FieldByName(QStringLiteral("CHOROBAWSP3")));
        ruch.symbol = Tekst(*m_oddzialy, "SYMBOL");
        ruch.kodSwiadczMz = Tekst(*m_oddzialy, "KODSWIADCZMZ");
        p.ruchy.push_back(std::move(ruch));
    }
    m_oddzialy->Close();

    // The current ward's procedures are the dialog's list; the other wards' settled ones are
    // read in one query for the whole stay rather than one per movement.
    bool inneOddzialy = false;
    for (TPobytJGP::Ruch& ruch : p.ruchy) {
        if (ruch.zaklad == obj.Zaklad() && ruch.wizyta == obj.Wizyta()) {
            m_procedury->DisableControls();
            for (m_procedury->First(); !m_procedury->Eof(); m_procedury->Next()) {
                ruch.procedury.push_back({Tekst(*m_procedury, "MKPM"),
                                          m_procedury->FieldByName(QStringLiteral("NAZWA")).AsString(),
                                          Data(*m_procedury, "DATA")});
            }
            m_procedury->EnableControls();
        } else {
            inneOddzialy = true;
        }
    }
    if (inneOddzialy) {
        TdmDataBase& db = TdmDataBase::GlobalRequired();
        auto query = db.NewQuery();
        db.QuickExecSQL(*query,
                        {QStringLiteral("SELECT H.zaklad, H.wizyta, P.MKPM, H.data FROM Historia H"),
                         QStringLiteral("  JOIN Procedury P ON P.klucz = H.procedura"),
                         QStringLiteral("WHERE H.pobyt = :p AND H.DoKasy = 'T' AND P.MKPM <> ''"),
                         QStringLiteral("ORDER BY H.data, H.klucz")},
                        {obj.Pobyt()});
        for (; !query->Eof(); query->Next()) {
            const int zaklad = query->FieldByName(QStringLiteral("ZAKLAD")).AsInteger();
            const int wizyta = query->FieldByName(QStringLiteral("WIZYTA")).AsInteger();
            const TPobytJGP::Procedura procedura{query->FieldByName(QStringLiteral("MKPM")).AsString(),
                                                 QString(),
                                                 query->FieldByName(QStringLiteral("DATA")).AsDateTime()};
            for (TPobytJGP::Ruch& ruch : p.ruchy) {
                if (ruch.zaklad == zaklad && ruch.wizyta == wizyta &&
                    !(zaklad == obj.Zaklad() && wizyta == obj.Wizyta())) {
                    ruch.procedury.push_back(procedura);
                }
            }
        }
    }
    return p;
}

bool TdmJGP_Oddzial::UtworzZestawHospitalizacjiDoJGP(jgp_wej::TXMLZestawswiadczenJGP Node, int ANrWersji,
                                                     bool ASymulacja) {
    return ZapiszZestawJGP(PobytDoJGP(), Node, ANrWersji, ASymulacja);
}

void TdmJGP_Oddzial::PobierzDaneZestawuHospitalizacjiDoJGP(jgp_wej::TXMLZestawswiadczenJGP Node) {
    const XmlNode zestaw = Node.Node();
    TKvnClientDataSet& dane = *m_dane;
    const char* const rozpoznania[] = {"CHOROBAZAS1", "CHOROBAWSP1", "CHOROBAWSP2", "CHOROBAWSP3"};
    for (const char* pole : rozpoznania) {
        dane.FieldByName(QString::fromLatin1(pole)).Clear();
    }
    m_procedury->EmptyDataSet();
    const XmlNode daneZestawu = zestaw.FindChild(QStringLiteral("dane-zestawu"));
    const XmlNode hospitalizacja = daneZestawu.FindChild(QStringLiteral("hospitalizacja"));
    const XmlNode wypis = hospitalizacja.FindChild(QStringLiteral("wypis"));
    dane.FieldByName(QStringLiteral("Charakter"))
        .SetAsInteger(LiczbaCalkowita(daneZestawu.Attribute(QStringLiteral("charakter"))));
    dane.FieldByName(QStringLiteral("TRYB"))
        .SetAsInteger(LiczbaCalkowita(hospitalizacja.Attribute(QStringLiteral("tryb"))));
    dane.FieldByName(QStringLiteral("WYP_TRYB"))
        .SetAsString(QString::number(LiczbaCalkowita(wypis.Attribute(QStringLiteral("tryb")))));
    const QDateTime dataWypisu = DataYMD(wypis.Attribute(QStringLiteral("data")));
    if (dataWypisu.isValid()) {
        dane.FieldByName(QStringLiteral("WYP_DATA")).SetAsDateTime(dataWypisu);
    } else {
        dane.FieldByName(QStringLiteral("WYP_DATA")).Clear();
    }
    const QString zaklad = QString::number(objSzpitala != nullptr ? objSzpitala->Zaklad() : 0);
    const QString wizyta = QString::number(objSzpitala != nullptr ? objSzpitala->Wizyta() : 0);
    for (const XmlNode& swiadczenie : daneZestawu.FindChildren(QStringLiteral("swiadczenie"))) {
        if (swiadczenie.HasAttribute(QStringLiteral("zaklad")) &&
            (swiadczenie.Attribute(QStringLiteral("zaklad")) != zaklad ||
             swiadczenie.Attribute(QStringLiteral("wizyta")) != wizyta)) {
            continue;
        }
        for (const XmlNode& procedura : swiadczenie.FindChildren(QStringLiteral("procedura"))) {
            m_procedury->Append();
            m_procedury->FieldByName(QStringLiteral("MKPM"))
                .SetAsString(procedura.Attribute(QStringLiteral("kod")));
            if (procedura.HasAttribute(QStringLiteral("nazwa-procedury"))) {
                m_procedury->FieldByName(QStringLiteral("Nazwa"))
                    .SetAsString(procedura.Attribute(QStringLiteral("nazwa-procedury")));
            }
            const QDateTime data = DataYMD(procedura.Attribute(QStringLiteral("data-wyk")));
            if (data.isValid()) {
                m_procedury->FieldByName(QStringLiteral("Data")).SetAsDateTime(data);
            }
            m_procedury->Post();
        }
    }
    dane.FieldByName(QStringLiteral("CHOROBAZAS1"))
        .SetAsString(wypis.Attribute(QStringLiteral("przyczyna-glowna")));
    const std::vector<XmlNode> wspolistniejace = wypis.FindChildren(QStringLiteral("przyczyny-wsp"));
    for (size_t i = 0; i < wspolistniejace.size() && i < 3; ++i) {
        dane.FieldByName(QString::fromLatin1(rozpoznania[i + 1]))
            .SetAsString(wspolistniejace[i].Attribute(QStringLiteral("przyczyna-wsp")));
    }
}

std::vector<TProceduraJGP> TdmJGP_Oddzial::ProceduryDoKasy(int APobyt, int AZaklad, int AWizyta) {
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    TdmDataBase::GlobalRequired().QuickExecSQL(
        *q,
        {QStringLiteral("SELECT P.MKPM, P.NAZWA, H.DATA FROM Historia H JOIN Procedury P ON P.KLUCZ = "
                        "H.PROCEDURA WHERE H.POBYT = :p AND H.ZAKLAD = :z AND H.WIZYTA = :w AND "
                        "H.DOKASY = 'T' AND COALESCE(P.MKPM, '') <> '' ORDER BY H.DATA")},
        {APobyt, AZaklad, AWizyta});
    std::vector<TProceduraJGP> wynik;
    for (; !q->Eof(); q->Next())
        wynik.push_back({Tekst(*q, "MKPM").trimmed(), Tekst(*q, "NAZWA").trimmed(),
                         q->FieldByName(QStringLiteral("DATA")).AsDateTime().date()});
    return wynik;
}

std::optional<TOddzialRuchuJGP> TdmJGP_Oddzial::OddzialRuchu(int APobyt, int AWizyta) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    db.QuickExecSQL(*q,
                    {QStringLiteral("SELECT FIRST 1 R.ZAKLAD, Z.SYMBOL, Z.SYMBOL1 FROM RuchOddzialowy R JOIN "
                                    "Zaklady Z ON Z.KLUCZ = R.ZAKLAD WHERE R.POBYT = :p AND R.WIZYTA = :w")},
                    {APobyt, AWizyta});
    if (q->Eof())
        return std::nullopt;
    return TOddzialRuchuJGP{q->FieldByName(QStringLiteral("ZAKLAD")).AsInteger(),
                            Tekst(*q, "SYMBOL").trimmed(), Tekst(*q, "SYMBOL1").trimmed()};
}

QString TdmJGP_Oddzial::NazwaOddzialuRuchu(int APobyt, int AWizyta) {
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    TdmDataBase::GlobalRequired().QuickExecSQL(
        *q,
        {QStringLiteral("SELECT FIRST 1 Z.NAZWA FROM RuchOddzialowy R JOIN Zaklady Z ON Z.KLUCZ = "
                        "R.ZAKLAD WHERE R.POBYT = :p AND R.WIZYTA = :w")},
        {APobyt, AWizyta});
    return q->Eof() ? QString() : Tekst(*q, "NAZWA").trimmed();
}

int TdmJGP_Oddzial::SwiadczenieOSymbolu(const QString& ASymbol) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    db.QuickExecSQL(*q, {QStringLiteral("SELECT FIRST 1 KLUCZ FROM Swiadczenia WHERE SYMBOL = :s")},
                    {ASymbol});
    return q->Eof() ? 0 : q->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
}

std::vector<TProduktKontraktuJGP> TdmJGP_Oddzial::ProduktyKontraktu(int ARok, int ASwiadczenie,
                                                                    bool AWgKomorki, const QString& ASymbol,
                                                                    const QString& ASymbol1) {
    QStringList sql = {QStringLiteral("SELECT PK.KLUCZ, PK.KOD_PROD, PK.NAZWA_PROD FROM "
                                      "Produkty_kontraktu PK WHERE PK.ROK = :r AND "
                                      "EXISTS (SELECT 1 FROM Swiadczenia_produktu S WHERE S.PRODUKT "
                                      "= PK.KLUCZ AND S.SWIADCZENIE = :s)")};
    QVariantList params = {ARok, ASwiadczenie};
    if (AWgKomorki) {
        sql << (ASymbol1.isEmpty() ? QStringLiteral("AND PK.ZAKLAD = :z1")
                                   : QStringLiteral("AND (PK.ZAKLAD = :z1 OR PK.ZAKLAD = :z2)"));
        params << ASymbol;
        if (!ASymbol1.isEmpty())
            params << ASymbol1;
    }
    sql << QStringLiteral("ORDER BY PK.KOD_PROD, PK.KLUCZ");
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    db.QuickExecSQL(*q, sql, params);
    std::vector<TProduktKontraktuJGP> wynik;
    for (; !q->Eof(); q->Next())
        wynik.push_back({q->FieldByName(QStringLiteral("KLUCZ")).AsInteger(), Tekst(*q, "KOD_PROD").trimmed(),
                         Tekst(*q, "NAZWA_PROD").trimmed()});
    return wynik;
}

std::vector<std::pair<QString, int>> TdmJGP_Oddzial::WyroznikiUmow(int AProdukt, int AMiesiac, int AZaklad) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    db.QuickExecSQL(
        *q,
        {QStringLiteral("SELECT DISTINCT PU.WYROZNIK, PU.UMOWA FROM Produkty_umowy PU WHERE "
                        "PU.PRODUKT = :p AND PU.MIESIAC = :m AND EXISTS (SELECT 1 FROM "
                        "Komorki_produktu KP WHERE KP.PRODUKT_UMOWY = PU.KLUCZ AND KP.ZAKLAD = :z)"),
         QStringLiteral("ORDER BY 1, 2")},
        {AProdukt, AMiesiac, AZaklad});
    std::vector<std::pair<QString, int>> wynik;
    for (; !q->Eof(); q->Next())
        wynik.emplace_back(Tekst(*q, "WYROZNIK").trimmed(),
                           q->FieldByName(QStringLiteral("UMOWA")).AsInteger());
    return wynik;
}

std::optional<QString> TdmJGP_Oddzial::DaneZakladu(int AZaklad) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    db.QuickExecSQL(*q, {QStringLiteral("SELECT DANE FROM Zaklady WHERE KLUCZ = :z")}, {AZaklad});
    if (q->Eof())
        return std::nullopt;
    return q->FieldByName(QStringLiteral("DANE")).AsString();
}

double TdmJGP_Oddzial::WspolczynnikZakresu(const QString& AGrupa, const QString& AKodProd, int AWersja) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    db.QuickExecSQL(
        *q,
        {QStringLiteral("SELECT FIRST 1 WSPOLCZYNNIK FROM JGP_ZAKRESY WHERE GRUPA = :g AND KOD_PROD = "
                        ":k AND WERSJA = :w")},
        {AGrupa, AKodProd, AWersja});
    return q->Eof() ? 0 : q->FieldByName(QStringLiteral("WSPOLCZYNNIK")).AsFloat();
}
