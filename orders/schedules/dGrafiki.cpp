#include "orders/schedules/dGrafiki.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncDates.h"
#include "framework/text/KvnFuncPolish.h"
#include "framework/text/KvnFuncText.h"
#include "orders/data/WarunkiZapytania.h"
#include "platform/core/KvnError.h"

#include <algorithm>
#include <cmath>

namespace {

using T = KvnFieldType;

using Warunki = TWarunkiZapytania;

// A comma list of keys or numbers as integers; anything else in it is refused, so that nothing
// typed reaches the statement's text.
QVariantList Liczby(const QString& lista) {
    QVariantList wynik;
    for (const QString& czesc : lista.split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int liczba = czesc.trimmed().toInt(&ok);
        if (!ok)
            throw EKvnError(QStringLiteral("Błędna lista numerów : ") + lista);
        wynik << liczba;
    }
    return wynik;
}

// A ';'-list of codes, each a value of its own.
QVariantList Kody(const QString& lista) {
    QVariantList wynik;
    for (const QString& czesc : lista.split(u';', Qt::SkipEmptyParts))
        if (const QString kod = czesc.trimmed(); !kod.isEmpty())
            wynik << TranslatePolish(kod, true);
    return wynik;
}

int MinutyMiedzy(const QDateTime& od, const QDateTime& do_) {
    return int(std::llround(double(od.msecsTo(do_)) / 60000.0));
}

QString Parametr(const char* sekcja, const QString& klucz) {
    return klucz.isEmpty() ? QString() : PodmiotParams(0).ReadAsString(QString::fromLatin1(sekcja), klucz);
}

const struct {
    const char* nazwa;
    T typ;
    int rozmiar;
} kPolaWykazu[] = {
    {"KLUCZ", T::Integer, 0},
    {"OSOBA", T::Integer, 0},
    {"ANGAZ", T::Integer, 0},
    {"ZAKLAD", T::Integer, 0},
    {"BUDYNEK", T::String, 5},
    {"LOKAL", T::String, 5},
    {"BLOKUJREZERWACJE", T::String, 1},
    {"TYP_DYZURU", T::String, 5},
    {"DATA_OD", T::DateTime, 0},
    {"DATA_DO", T::DateTime, 0},
    {"LIMIT_W", T::Integer, 0},
    {"JEDNORAZOWO", T::Integer, 0},
    {"LP_START", T::Integer, 0},
    {"KLUCZZAKLADU", T::Integer, 0},
    {"OPISZAKLADU", T::String, 100},
    {"GRUPAZAKLADU", T::String, 1},
    {"KOLEJKI_OCZ", T::String, 1},
    {"MODULOBSLUGI", T::String, 1},
    {"OPISOSOBY", T::String, 71},
    {"OPIS_TYPU_DYZURU", T::String, 40},
    {"KOD_PRACY", T::String, 5},
    {"KOLOR", T::Integer, 0},
    {"KLUCZ_NIEOBECNOSCI", T::Integer, 0},
    {"TYP_NIEOBECNOSCI", T::String, 5},
    {"OPIS_TYPU_NIEOBECNOSCI", T::String, 40},
    {"KOD_NIEOBECNOSCI", T::String, 5},
    {"TYP_SWIETA", T::String, 1},
    {"NAZWA_SWIETA", T::String, 40},
    {"OSTATNIOCZEKUJACY", T::DateTime, 0},
    {"PACJENCIOCZEKUJACY", T::Integer, 0},
    {"PACJENCIOBSLUZENI", T::Integer, 0},
    {"OSTATNIOBSLUZONY", T::DateTime, 0},
    {"DNIBEZKOLEJKI", T::Integer, 0},
    {"ZnanyLekarz", T::Integer, 0},
    {"WPortalu", T::Integer, 0},
    {"Data", T::Date, 0},
    {"Godz", T::Time, 0},
    {"Godz_do", T::Time, 0},
    {"Godz_od_do", T::String, 15},
    {"Ilosc_godz", T::Float, 0},
    {"Dzien_miesiaca", T::Integer, 0},
    {"Dzien_tygodnia", T::Integer, 0},
    {"Nazwa_dnia", T::String, 15},
    {"Opis_dnia", T::String, 30},
    {"PacjenciOgolem", T::Integer, 0},
    {"NormaPacjentow", T::Integer, 0},
    {"Zlecenia", T::String, 15},
    {"Opis_dyzuru", T::String, 30},
    {"Komplet", T::String, 1},
    {"Uwagi", T::String, 50},
};

// The duty list's statement: a duty with its unit, person, type, matching absence and holiday,
// and the counts and latest times of its waiting and served orders.
const char* const kWykazDyzurow =
    "SELECT D.KLUCZ, D.OSOBA, D.ANGAZ, D.ZAKLAD, D.BUDYNEK, D.LOKAL, D.BLOKUJREZERWACJE, D.TYP_DYZURU, "
    "D.DATA_OD, D.DATA_DO, D.LIMIT_W, D.JEDNORAZOWO, D.LP_START, D.ZNANYLEKARZ, D.WPORTALU, "
    "Z.Klucz AS KLUCZZAKLADU, Z.Nazwa AS OPISZAKLADU, Z.Grupa AS GRUPAZAKLADU, Z.Kolejki_ocz, "
    "Z.ModulObslugi, "
    "Z.DniBezKolejki, O.Nazwisko || ' ' || COALESCE(O.Imie, '') AS OPISOSOBY, S.Nazwa AS OPIS_TYPU_DYZURU, "
    "S.Inny AS KOD_PRACY, S.Kolor, N.Klucz AS KLUCZ_NIEOBECNOSCI, N.Typ AS TYP_NIEOBECNOSCI, "
    "R.Nazwa AS OPIS_TYPU_NIEOBECNOSCI, R.Rodzaj AS KOD_NIEOBECNOSCI, W.Typ AS TYP_SWIETA, "
    "W.Nazwa AS NAZWA_SWIETA, "
    "ZC.PACJENCIOCZEKUJACY, ZC.OSTATNIOCZEKUJACY, ZC.PACJENCIOBSLUZENI, ZC.OSTATNIOBSLUZONY "
    "FROM Dyzur D "
    "JOIN Zaklady Z ON Z.Klucz = D.Zaklad "
    "JOIN Osoby O ON O.Klucz = D.Osoba AND (O.Aktywna IS NULL OR O.Aktywna = 'T' OR O.Aktywna = '') "
    "JOIN Slowniki_placowe S ON S.Typ = 'TDZ' AND S.Ident = D.Typ_dyzuru "
    "LEFT JOIN Nieobecnosci N ON N.Osoba = D.Osoba %1AND N.Poczatek <= D.Data_od AND "
    "CAST(N.Koniec AS DATE) >= CAST(D.Data_od AS DATE) "
    "LEFT JOIN Rodzaje_nieobecnosci R ON R.Ident = N.Typ "
    "LEFT JOIN Swieta W ON W.Data = CAST(D.Data_od AS DATE) "
    // The orders of the period's duties counted in one pass: waiting ones (not cancelled) and
    // served ones, with the latest time of each, from the orders' narrow copies (kept by the
    // orders' trigger) rather than the orders' own wide rows.
    "LEFT JOIN (SELECT ZL.Dyzur, "
    "SUM(IIF(ZL.Stan = 'D' AND (ZL.Anulowano IS NULL OR ZL.Anulowano <> 'T'), 1, 0)) AS PACJENCIOCZEKUJACY, "
    "MAX(IIF(ZL.Stan = 'D' AND (ZL.Anulowano IS NULL OR ZL.Anulowano <> 'T'), ZL.Na_kiedy, NULL)) "
    "AS OSTATNIOCZEKUJACY, "
    "SUM(IIF(ZL.Stan IN ('O', 'W'), 1, 0)) AS PACJENCIOBSLUZENI, "
    "MAX(IIF(ZL.Stan IN ('O', 'W'), ZL.Na_kiedy, NULL)) AS OSTATNIOBSLUZONY "
    "FROM Zlecenia_dyzuru ZL JOIN Dyzur D2 ON D2.Klucz = ZL.Dyzur "
    "WHERE D2.Data_od >= :zod AND D2.Data_od < :zdo GROUP BY ZL.Dyzur) ZC ON ZC.Dyzur = D.Klucz";

} // namespace

// --- The duty of a booking window -----------------------------------------------------------------

TDyzurLekPiel::~TDyzurLekPiel() {
    WyczyscListeZlecenDuzuru(lista);
}

QString TDyzurLekPiel::OpisMiejsca() const {
    QString opis = OpisZakladu;
    AddText(opis, QStringLiteral(", "), (budynek + u' ' + lokal).trimmed());
    return opis;
}

QString TDyzurLekPiel::desc() const {
    QString opis = OpisMiejsca();
    AddText(opis, QStringLiteral(" - "), opisTypu.trimmed());
    return opis + data_od.time().toString(QStringLiteral("  hh:mm")) +
           data_do.time().toString(QStringLiteral(" - hh:mm"));
}

void TDyzurLekPiel::WyczyscListeZlecenDuzuru(TListaGodzinDyzuru& l) {
    l.clear();
}

bool TDyzurLekPiel::BlokadaNadmiarowychPrzyjec() {
    if (m_blokada)
        return *m_blokada;
    if (zaklad <= 0)
        return false;
    auto query = NewQuery();
    bool blokada = false;
    if (Czytaj(*query, QStringLiteral("SELECT Dane FROM Zaklady WHERE Klucz = :k"), zaklad)) {
        TKvnParamList ustawienia;
        ustawienia.SetParamText(Tekst(*query, "DANE"));
        blokada = ustawienia.ReadAsBoolean(QStringLiteral("Domyslne"),
                                           QStringLiteral("BlokadaNadmiarowychPrzyjec"), false);
    }
    m_blokada = blokada;
    return blokada;
}

// --- The module -----------------------------------------------------------------------------------

TdmGrafiki::TdmGrafiki(QObject* owner) : QObject(owner) {
    m_wykazDyzorow = new TKvnClientDataSet(this);
    m_wykazDyzorow->setObjectName(QStringLiteral("WykazDyzorow"));
    for (const auto& p : kPolaWykazu)
        m_wykazDyzorow->FieldDefs().Add(QString::fromLatin1(p.nazwa), p.typ, p.rozmiar);
    m_wykazDyzorow->CreateDataSet();
    for (const char* pole : {"Godz", "Godz_do"})
        m_wykazDyzorow->FieldByName(QString::fromLatin1(pole)).SetDisplayFormat(QStringLiteral("HH:nn"));
    // Modules made before the program (a context built by a tool) keep the engine's format.
    if (TKvnProgram::Current())
        for (const char* pole : {"DATA_OD", "DATA_DO", "OSTATNIOCZEKUJACY", "OSTATNIOBSLUZONY", "Data"})
            m_wykazDyzorow->FieldByName(QString::fromLatin1(pole)).SetDisplayFormat(DisplayDateFormat());
    m_wykazDyzorow->OnFilterRecord = [this](KvnDataSet& d, bool& accept) {
        accept = !m_oknoGodzin || WOknieGodzin(d.FieldByName(QStringLiteral("DATA_OD")).AsDateTime(),
                                               d.FieldByName(QStringLiteral("DATA_DO")).AsDateTime());
    };

    m_godzinyDyzurow = new TKvnClientDataSet(this);
    m_godzinyDyzurow->setObjectName(QStringLiteral("GodzinyDyzurow"));
    m_godzinyDyzurow->FieldDefs().Add(QStringLiteral("Godzina"), T::String, 5);
    for (const char* pole : {"Zlecenie", "ilZlecen", "Lp", "Jednorazowo", "lp_start"})
        m_godzinyDyzurow->FieldDefs().Add(QString::fromLatin1(pole), T::Integer);
    m_godzinyDyzurow->CreateDataSet();

    TKvnDataSetProvider* provider = nullptr;
    m_grafikiPracy = NowyZbiorRejestru(this, QStringLiteral("GrafikiPracy"), provider);
    m_grafikiPracy->AddField(QStringLiteral("NazwaDnia"), T::String, 15, KvnFieldKind::Calculated);
    m_grafikiPracy->AddField(QStringLiteral("Godz_do"), T::Time, 0, KvnFieldKind::Calculated);
    m_grafikiPracy->AddField(QStringLiteral("OpisTypu"), T::String, 40, KvnFieldKind::Calculated);
    m_grafikiPracy->OnCalcFields = [](KvnDataSet& d) {
        const QString dzien = d.FieldByName(QStringLiteral("DZIEN")).AsString().trimmed();
        d.FieldByName(QStringLiteral("NazwaDnia")).SetAsString(Parametr("DniTygodnia", dzien));
        d.FieldByName(QStringLiteral("OpisTypu"))
            .SetAsString(
                Parametr("TypyDyzurow", d.FieldByName(QStringLiteral("TYP_DYZURU")).AsString().trimmed()));
        const QTime od = d.FieldByName(QStringLiteral("GODZ_OD")).AsDateTime().time();
        const double godzin = d.FieldByName(QStringLiteral("ILOSC_GODZ")).AsFloat();
        d.FieldByName(QStringLiteral("Godz_do"))
            .SetAsDateTime(QDateTime(QDate(1899, 12, 30), od).addSecs(qint64(std::llround(godzin * 3600))));
    };
    m_grafikiPracy->AfterOpen = [](KvnDataSet& d) {
        for (const char* pole : {"GODZ_OD", "Godz_do"})
            if (KvnField* f = d.FindField(QString::fromLatin1(pole)))
                f->SetDisplayFormat(QStringLiteral("hh:nn"));
        for (const char* pole : {"GRAFIK_TYG", "DZIEN", "GODZ_OD"})
            if (KvnField* f = d.FindField(QString::fromLatin1(pole)))
                f->SetRequired(true);
    };
}

TdmGrafiki::~TdmGrafiki() = default;

int TdmGrafiki::RodzajNieobecnosci() {
    if (m_rodzajNieobecnosci < 0)
        m_rodzajNieobecnosci = PodmiotVariables(0).ReadAsInteger(
            QStringLiteral("Wskazniki"), QStringLiteral("RodzajNieobecnosciPrzychodni"), 0);
    return m_rodzajNieobecnosci;
}

int TdmGrafiki::RodzajGrafiku() {
    if (m_rodzajGrafiku < 0)
        m_rodzajGrafiku = PodmiotVariables(0).ReadAsInteger(QStringLiteral("Wskazniki"),
                                                            QStringLiteral("RodzajGrafikuPrzychodni"), 0);
    return m_rodzajGrafiku;
}

QString TdmGrafiki::WarunekNieobecnosci() {
    switch (RodzajNieobecnosci()) {
    case 0:
        return QStringLiteral("AND N.Angaz = D.Angaz ");
    case 1:
        return QStringLiteral("AND N.Angaz > 0 ");
    case 2:
        return QStringLiteral("AND N.Angaz = 0 ");
    default:
        return {};
    }
}

int TdmGrafiki::Norma(const QDateTime& AOd, const QDateTime& ADo, int ALimitW, int AJednorazowo) {
    const int minuty = MinutyMiedzy(AOd, ADo);
    return (minuty / (ALimitW > 0 ? ALimitW : 10)) * (AJednorazowo > 0 ? AJednorazowo : 1);
}

bool TdmGrafiki::WOknieGodzin(const QDateTime& od, const QDateTime& do_) const {
    const int koniec = do_.time().msecsSinceStartOfDay();
    const int poczatek = od.time().msecsSinceStartOfDay();
    return koniec > m_godzinaOd.msecsSinceStartOfDay() + 1 &&
           poczatek < m_godzinaDo.msecsSinceStartOfDay() - 1;
}

// --- The duty list --------------------------------------------------------------------------------

void TdmGrafiki::WykazGrafikowOtworz(const QString& APocz, const QString& AKon, const QString& ARodzPracy,
                                     const QString& AZaklady, const QString& AOsoby) {
    const QDate poczatek = TextToDateYMD(APocz, true);
    const QDate koniec = TextToDateYMD(AKon, true);
    if (APocz.trimmed().isEmpty() || AKon.trimmed().isEmpty() || !poczatek.isValid() || !koniec.isValid())
        throw EKvnError(QStringLiteral("Brak daty początku i/lub końca okresu"));
    if (poczatek > koniec)
        throw EKvnError(QStringLiteral("Data końcowa wcześniejsza od początkowej"));
    TKvnOpenDataObject o;
    o.FieldByName(QStringLiteral("PoczTygodniaGrafiku"))->SetAsDateTime(QDateTime(poczatek, QTime(0, 0)));
    o.FieldByName(QStringLiteral("KonTygodniaGrafiku"))->SetAsDateTime(QDateTime(koniec, QTime(0, 0)));
    o.FieldByName(QStringLiteral("WykazTypowDyzuru"))->SetAsString(ARodzPracy);
    o.FieldByName(QStringLiteral("WykazOsobGrafiku"))->SetAsString(AOsoby);
    o.FieldByName(QStringLiteral("WykazZakladowGrafiku"))->SetAsString(AZaklady);
    o.FieldByName(QStringLiteral("PorzadekWgDaty"))->SetAsBoolean(true);
    WykazGrafikowOtworz(o);
}

void TdmGrafiki::WykazGrafikowOtworz(TKvnOpenDataObject& o) {
    KvnDataSet& d = *m_wykazDyzorow;
    if (!d.Active())
        d.Open();
    d.SetLogChanges(false);
    d.SetFiltered(false);
    d.EmptyDataSet();

    m_oknoGodzin = Logiczne(o, "WarunekGodzinGrafiku");
    m_godzinaOd = QTime(0, 0);
    m_godzinaDo = QTime(0, 0);
    if (const TKvnOpenDataField* f = o.FindField(QStringLiteral("GodzinaOdGrafiku")))
        m_godzinaOd = f->AsDateTime().time();
    if (const TKvnOpenDataField* f = o.FindField(QStringLiteral("GodzinaDoGrafiku")))
        m_godzinaDo = f->AsDateTime().time();

    Warunki w;
    const bool wydruk = Logiczne(o, "WydrukGrafikowLekarzy");
    const QDate poczatek = (wydruk ? Data(o, "data_pocz") : Data(o, "PoczTygodniaGrafiku")).date();
    const QDate koniec = (wydruk ? Data(o, "data_kon") : Data(o, "KonTygodniaGrafiku")).date();
    w.Dodaj(QStringLiteral("D.Data_od >= ? AND D.Data_od < ?"),
            {QDateTime(poczatek, QTime(0, 0)), QDateTime(koniec.addDays(1), QTime(0, 0))});
    if (wydruk) {
        static const char* const grupy[] = {"P", "D", "Z"};
        if (const int rodzaj = Liczba(o, "RodzajGabinetuGafiku"); rodzaj >= 0 && rodzaj <= 2)
            w.Dodaj(QStringLiteral("Z.Grupa = ?"), {QString::fromLatin1(grupy[rodzaj])});
        const int obecnosc = Liczba(o, "ObecnoscNaDyzurze");
        if (obecnosc == 1)
            w.Dodaj(QStringLiteral("N.Klucz IS NULL"));
        else if (obecnosc == 2)
            w.Dodaj(QStringLiteral("N.Klucz IS NOT NULL"));
    }
    if (const QString typ = Tekst(o, "TypDyzuruGrafiku"); !typ.isEmpty())
        w.Dodaj(QStringLiteral("D.Typ_dyzuru = ?"), {TranslatePolish(typ, true)});
    if (const QVariantList typy = Kody(Tekst(o, "WykazTypowDyzuru")); !typy.isEmpty())
        w.DodajListe(QStringLiteral("D.Typ_dyzuru"), typy);
    if (const QString specjalnosc = Tekst(o, "SpecjalnoscLekarza"); !specjalnosc.isEmpty())
        w.Dodaj(QStringLiteral("(O.Spec1 = ? OR O.Spec2 = ?)"), {specjalnosc, specjalnosc});
    const int zaklad = Liczba(o, "ZakladGrafiku");
    const QVariantList zaklady = Liczby(Tekst(o, "WykazZakladowGrafiku"));
    if (zaklad > 0)
        w.Dodaj(QStringLiteral("D.Zaklad = ?"), {zaklad});
    else if (const int rejestracja = Liczba(o, "Rejestracja"); rejestracja > 0)
        w.Dodaj(QStringLiteral("(Z.Nadrzedny IS NULL OR Z.Nadrzedny = 0 OR Z.Nadrzedny = ?)"), {rejestracja});
    if (!zaklady.isEmpty())
        w.DodajListe(QStringLiteral("D.Zaklad"), zaklady);
    const QString grupa = Tekst(o, "GrupaZakladowGrafiku");
    const bool bezZakladu = zaklady.isEmpty() && zaklad == 0;
    if (bezZakladu && !grupa.isEmpty())
        w.Dodaj(QStringLiteral("Z.Grupa = ?"), {grupa});
    const int osoba = Liczba(o, "OsobaGrafiku");
    const QVariantList osoby = Liczby(Tekst(o, "WykazOsobGrafiku"));
    if (osoba > 0)
        w.Dodaj(QStringLiteral("D.Osoba = ?"), {osoba});
    if (!osoby.isEmpty())
        w.DodajListe(QStringLiteral("D.Osoba"), osoby);
    if (Logiczne(o, "BezNieobecnosciBlokad"))
        w.Dodaj(
            QStringLiteral("(D.BlokujRezerwacje IS NULL OR D.BlokujRezerwacje <> 'T') AND N.Klucz IS NULL"));
    if (const QVariantList dni = Liczby(Tekst(o, "DniTygodniaGrafiku")); !dni.isEmpty())
        w.DodajListe(QStringLiteral("EXTRACT(WEEKDAY FROM D.Data_od)"), dni);
    w.Dodaj(RodzajGrafiku() > 1 ? QStringLiteral("D.Angaz = 0") : QStringLiteral("D.Angaz > 0"));
    if (bezZakladu) {
        w.Dodaj(QStringLiteral("(Z.ModulObslugi = 'T' OR Z.Kolejki_ocz IN ('T', 'W', 'O', 'B', 'P'))"));
        if (grupa.isEmpty())
            w.Dodaj(QStringLiteral("Z.Grupa IN ('A', 'P', 'D', 'Z')"));
    }
    if (osoby.isEmpty() && osoba == 0)
        w.Dodaj(QStringLiteral("O.Grupa IN ('L', 'P', 'O', 'T', 'F')"));

    const QString porzadek =
        Logiczne(o, "PorzadekWgDaty")
            ? QStringLiteral("D.Data_od, O.Nazwisko_PL, O.Nazwisko, O.Imie_PL, O.Imie, D.Osoba")
            : QStringLiteral("O.Nazwisko_PL, O.Nazwisko, O.Imie_PL, O.Imie, D.Osoba, D.Data_od");
    auto query = NewQuery();
    query->SQL = {QString::fromLatin1(kWykazDyzurow).arg(WarunekNieobecnosci()),
                  QStringLiteral("WHERE ") + w.Tekst(), QStringLiteral("ORDER BY ") + porzadek};
    query->Params =
        QVariantList{QDateTime(poczatek, QTime(0, 0)), QDateTime(koniec.addDays(1), QTime(0, 0))} + w.params;
    query->Open();

    m_nazwyDni.clear();
    m_opisyTypow.clear();
    m_polaWiersza.clear();
    d.DisableControls();
    try {
        const int kolumn = query->FieldCount();
        std::vector<KvnField*> pola(size_t(kolumn), nullptr);
        for (int i = 0; i < kolumn; ++i)
            pola[size_t(i)] = d.FindField(query->FieldName(i));
        const int cOd = query->FieldIndex(QStringLiteral("DATA_OD"));
        const int cDo = query->FieldIndex(QStringLiteral("DATA_DO"));
        for (; !query->Eof(); query->Next()) {
            if (m_oknoGodzin &&
                !WOknieGodzin(query->Fields(cOd).AsDateTime(), query->Fields(cDo).AsDateTime()))
                continue;
            d.Append();
            for (int i = 0; i < kolumn; ++i) {
                KvnField* pole = pola[size_t(i)];
                if (!pole)
                    continue;
                const TKvnRecordField kolumna = query->Fields(i);
                if (kolumna.IsNull())
                    continue;
                if (pole->DataType() == T::String)
                    pole->SetAsString(TranslatePolish(kolumna.AsString(), false));
                else
                    pole->SetAsVariant(kolumna.Value());
            }
            UstawPolaWiersza(d);
            d.Post();
        }
    } catch (...) {
        d.EnableControls();
        throw;
    }
    d.SetFiltered(m_oknoGodzin);
    d.First();
    d.EnableControls();
}

void TdmGrafiki::UstawPolaWiersza(KvnDataSet& d) {
    // The program's parameters are the same for every row: their sections are read once a list.
    if (m_nazwyDni.isEmpty()) {
        for (int i = 1; i <= 7; ++i)
            m_nazwyDni << Parametr("DniTygodniaOdNiedzieli", QString::number(i));
    }
    // The fields are found once a list, not on every row of thousands.
    enum Pole {
        DATA_OD,
        DATA_DO,
        Data,
        Godz,
        Godz_do,
        Ilosc_godz,
        Godz_od_do,
        Dzien_miesiaca,
        Dzien_tygodnia,
        Nazwa_dnia,
        NAZWA_SWIETA,
        Opis_dnia,
        Opis_dyzuru,
        TYP_DYZURU,
        PACJENCIOCZEKUJACY,
        PACJENCIOBSLUZENI,
        LIMIT_W,
        JEDNORAZOWO,
        PacjenciOgolem,
        NormaPacjentow,
        Zlecenia,
        Komplet,
        KOD_NIEOBECNOSCI,
        BLOKUJREZERWACJE,
        Uwagi,
        LiczbaPol
    };
    if (m_polaWiersza.size() != LiczbaPol || m_zbiorPol != &d) {
        static const char* const nazwy[] = {"DATA_OD",
                                            "DATA_DO",
                                            "Data",
                                            "Godz",
                                            "Godz_do",
                                            "Ilosc_godz",
                                            "Godz_od_do",
                                            "Dzien_miesiaca",
                                            "Dzien_tygodnia",
                                            "Nazwa_dnia",
                                            "NAZWA_SWIETA",
                                            "Opis_dnia",
                                            "Opis_dyzuru",
                                            "TYP_DYZURU",
                                            "PACJENCIOCZEKUJACY",
                                            "PACJENCIOBSLUZENI",
                                            "LIMIT_W",
                                            "JEDNORAZOWO",
                                            "PacjenciOgolem",
                                            "NormaPacjentow",
                                            "Zlecenia",
                                            "Komplet",
                                            "KOD_NIEOBECNOSCI",
                                            "BLOKUJREZERWACJE",
                                            "Uwagi"};
        m_polaWiersza.clear();
        for (const char* nazwa : nazwy)
            m_polaWiersza.push_back(&d.FieldByName(QString::fromLatin1(nazwa)));
        m_zbiorPol = &d;
    }
    const auto pole = [this](Pole p) -> KvnField& { return *m_polaWiersza[size_t(p)]; };
    const QDateTime od = pole(DATA_OD).AsDateTime();
    const QDateTime do_ = pole(DATA_DO).AsDateTime();
    pole(Data).SetAsDateTime(QDateTime(od.date(), QTime(0, 0)));
    pole(Godz).SetAsDateTime(QDateTime(QDate(1899, 12, 30), od.time()));
    pole(Godz_do).SetAsDateTime(QDateTime(QDate(1899, 12, 30), do_.time()));
    pole(Ilosc_godz).SetAsFloat(double(od.msecsTo(do_)) / 86400000.0);
    pole(Godz_od_do)
        .SetAsString(od.time().toString(QStringLiteral("HH:mm")) + QStringLiteral(" - ") +
                     do_.time().toString(QStringLiteral("HH:mm")));
    pole(Dzien_miesiaca).SetAsInteger(od.date().day());
    const int dzien = od.date().dayOfWeek() % 7 + 1;
    pole(Dzien_tygodnia).SetAsInteger(dzien);
    const QString nazwaDnia = m_nazwyDni.value(dzien - 1);
    pole(Nazwa_dnia).SetAsString(nazwaDnia.left(15));
    const QString swieto = pole(NAZWA_SWIETA).AsString().trimmed();
    pole(Opis_dnia).SetAsString((swieto.isEmpty() ? nazwaDnia : swieto).left(30));
    // The duty types' descriptions are few: each is read from the parameters once a list.
    const QString typ = pole(TYP_DYZURU).AsString().trimmed();
    auto opis = m_opisyTypow.constFind(typ);
    if (opis == m_opisyTypow.constEnd())
        opis = m_opisyTypow.insert(typ, Parametr("TypyDyzurow", typ).left(30));
    pole(Opis_dyzuru).SetAsString(*opis);
    const int ogolem = pole(PACJENCIOCZEKUJACY).AsInteger() + pole(PACJENCIOBSLUZENI).AsInteger();
    const int norma = Norma(od, do_, pole(LIMIT_W).AsInteger(), pole(JEDNORAZOWO).AsInteger());
    pole(PacjenciOgolem).SetAsInteger(ogolem);
    pole(NormaPacjentow).SetAsInteger(norma);
    pole(Zlecenia).SetAsString(QString::asprintf(" %2d / %2d", ogolem, norma));
    if (ogolem >= norma)
        pole(Komplet).SetAsString(QStringLiteral("K"));
    const QString kod = pole(KOD_NIEOBECNOSCI).AsString().trimmed();
    QString uwagi;
    if (kod.startsWith(QLatin1String("C.")))
        uwagi = QStringLiteral("CHOROBA");
    else if (!kod.isEmpty())
        uwagi = QStringLiteral("URLOP");
    else if (pole(BLOKUJREZERWACJE).AsString().trimmed() == QLatin1String("T"))
        uwagi = QStringLiteral("NIEDOSTĘPNY");
    pole(Uwagi).SetAsString(uwagi);
}

// --- Weekly schedules -----------------------------------------------------------------------------

void TdmGrafiki::GrafikiPracyOtworz(TKvnOpenDataObject& o) {
    m_grafikiPracy->Close();
    Warunki w;
    if (Logiczne(o, "GrafikiPrzychodni")) {
        w.Dodaj(RodzajGrafiku() > 1 ? QStringLiteral("OG.Angaz = 0") : QStringLiteral("OG.Angaz > 0"));
        static const char* const grupy[] = {"P", "D", "Z"};
        if (const int rodzaj = Liczba(o, "RodzajGabinetuGafiku"); rodzaj >= 0 && rodzaj <= 2)
            w.Dodaj(QStringLiteral("ZK.Grupa = ?"), {QString::fromLatin1(grupy[rodzaj])});
    }
    if (const int zaklad = Liczba(o, "ZakladGrafiku"); zaklad > 0)
        w.Dodaj(QStringLiteral("DD.Zaklad = ?"), {zaklad});
    if (const int osoba = Liczba(o, "OsobaGrafiku"); osoba > 0)
        w.Dodaj(QStringLiteral("OG.Osoba = ?"), {osoba});
    if (const int typ = Liczba(o, "TypTygodniaGrafiku"); typ > 0)
        w.Dodaj(QStringLiteral("GT.Typ_tygodnia = ?"), {typ});
    if (const QString typ = Tekst(o, "TypDyzuruGrafiku"); !typ.isEmpty())
        w.Dodaj(QStringLiteral("DD.Typ_dyzuru = ?"), {TranslatePolish(typ, true)});
    if (w.czesci.isEmpty())
        return;
    QString porzadek = Tekst(o, "OrderGrafiku");
    if (porzadek.isEmpty())
        porzadek = QStringLiteral(
            "OS.Nazwisko_PL, OS.Nazwisko, OS.Imie_PL, OS.Imie, TT.Nazwa_PL, TT.Nazwa, DD.Dzien, DD.Godz_od");
    m_grafikiPracy->QuickExecSQL(
        {QStringLiteral(
             "SELECT DD.*, OG.Osoba, TT.Nazwa AS TT_NAZWA, GR.Nazwa AS GR_NAZWA, OS.Nazwisko, OS.Imie, "
             "ZK.Nazwa AS ZK_NAZWA"),
         QStringLiteral("FROM Def_dyzuru DD"),
         QStringLiteral("JOIN Grafik_tygodniowy GT ON GT.Klucz = DD.Grafik_tyg"),
         QStringLiteral("JOIN Typy_tygodnia TT ON TT.Klucz = GT.Typ_tygodnia"),
         QStringLiteral("JOIN Grafik GR ON GR.Klucz = GT.Grafik"),
         QStringLiteral("JOIN Osoba_graf OG ON OG.Grafik = GR.Klucz"),
         QStringLiteral("JOIN Osoby OS ON OS.Klucz = OG.Osoba"),
         QStringLiteral("JOIN Zaklady ZK ON ZK.Klucz = DD.Zaklad"), QStringLiteral("WHERE ") + w.Tekst(),
         QStringLiteral("ORDER BY ") + porzadek},
        w.params);
}

// --- The first free date --------------------------------------------------------------------------

QDate TdmGrafiki::PierwszyDyzur(int AZaklad, const QDate& AData, const QString& ARodzajePracy) {
    TKvnOpenDataObject o;
    o.FieldByName(QStringLiteral("ZakladGrafiku"))->SetAsInteger(AZaklad);
    o.FieldByName(QStringLiteral("TypDyzurowGrafiku"))->SetAsString(ARodzajePracy);
    o.FieldByName(QStringLiteral("PierwszyDostepnyDyzur"))->SetAsBoolean(true);
    return PierwszaWolna(o, AData, true, {});
}

QDate TdmGrafiki::PierwszaWolna(int AZaklad, const QDate& AData, const QString& ARodzajePracy) {
    TKvnOpenDataObject o;
    o.FieldByName(QStringLiteral("ZakladGrafiku"))->SetAsInteger(AZaklad);
    o.FieldByName(QStringLiteral("TypDyzurowGrafiku"))->SetAsString(ARodzajePracy);
    o.FieldByName(QStringLiteral("RezygnacjeDoOczekujacych"))->SetAsBoolean(true);
    return PierwszaWolna(o, AData, false, {});
}

QDate TdmGrafiki::PierwszaWolna(TKvnOpenDataObject& o, const QDate& minDate, bool TylkoTestIstnienia,
                                const std::vector<TOpisAparatu>& Aparaty) {
    const bool pierwszyDostepny = Logiczne(o, "PierwszyDostepnyDyzur");
    const QString oczekujace =
        Logiczne(o, "RezygnacjeDoOczekujacych") ? QStringLiteral("('D', 'R', 'T')") : QStringLiteral("('D')");
    Warunki w;
    w.Dodaj(QStringLiteral("D.Data_od >= ?"), {QDateTime(minDate, QTime(0, 0))});
    if (const QString typ = Tekst(o, "TypDyzuruGrafiku"); !typ.isEmpty())
        w.Dodaj(QStringLiteral("D.Typ_dyzuru = ?"), {TranslatePolish(typ, true)});
    if (const QVariantList typy = Kody(Tekst(o, "TypDyzurowGrafiku")); !typy.isEmpty())
        w.DodajListe(QStringLiteral("D.Typ_dyzuru"), typy);
    w.Dodaj(RodzajGrafiku() > 1 ? QStringLiteral("D.Angaz = 0") : QStringLiteral("D.Angaz > 0"));
    w.Dodaj(QStringLiteral("D.Zaklad = ?"), {Liczba(o, "ZakladGrafiku")});
    if (const int osoba = Liczba(o, "OsobaGrafiku"); osoba > 0)
        w.Dodaj(QStringLiteral("D.Osoba = ?"), {osoba});
    if (!TylkoTestIstnienia || pierwszyDostepny)
        w.Dodaj(
            QStringLiteral("(D.BlokujRezerwacje IS NULL OR D.BlokujRezerwacje <> 'T') AND N.Klucz IS NULL"));

    // A duty's orders, waiting and served, on the schedule: a duty with no room left is dropped.
    const QString zajete =
        QStringLiteral(
            "(SELECT COUNT(*) FROM Zlecenia ZL WHERE ZL.Dyzur = D.Klucz AND ZL.PozaGrafikiem IS NULL AND "
            "(ZL.Stan IN %1 OR ZL.Stan IN ('O', 'W')))")
            .arg(oczekujace);
    if (!TylkoTestIstnienia)
        w.Dodaj(zajete +
                QStringLiteral(" < CAST(ROUND(DATEDIFF(SECOND FROM D.Data_od TO D.Data_do) / 60.0, 0) AS "
                               "INTEGER) / IIF(COALESCE(D.Limit_w, 0) > 0, D.Limit_w, 10) * "
                               "IIF(COALESCE(D.Jednorazowo, 0) > 0, D.Jednorazowo, 1)"));
    // Every device asked for must still have room on the duty: its reservations there fewer than
    // its whole uses of the duty's minutes times its quantity less what is out of use that day,
    // times its patients at once. The statement decides it with the rest, so the first duty it
    // gives is the answer and a schedule booked full for months is never read row by row.
    for (const TOpisAparatu& aparat : TylkoTestIstnienia ? std::vector<TOpisAparatu>() : Aparaty)
        w.Dodaj(
            QStringLiteral(
                "(SELECT COUNT(*) FROM Rezerwacje_aparatury RA WHERE RA.Aparat = ? AND RA.Dyzur = D.Klucz) < "
                "CAST(ROUND(DATEDIFF(SECOND FROM D.Data_od TO D.Data_do) / 60.0, 0) AS INTEGER) / ? * "
                "(? - COALESCE((SELECT SUM(WU.Ilosc) FROM Wylaczenia_uzytkowania WU WHERE WU.Aparat = ? AND "
                "CAST(WU.Data_od AS DATE) <= CAST(D.Data_od AS DATE) AND (WU.Data_do IS NULL OR "
                "CAST(WU.Data_do AS DATE) >= CAST(D.Data_od AS DATE))), 0)) * ?"),
            {aparat.klucz, aparat.limit_w > 0 ? aparat.limit_w : 10, aparat.ilosc, aparat.klucz,
             aparat.jednorazowo > 0 ? aparat.jednorazowo : 1});
    auto query = NewQuery();
    // In the order of the unit's index on the start: the engine stops at the first duty that fits.
    query->SQL = {
        QStringLiteral("SELECT FIRST 1 D.Data_od FROM Dyzur D"),
        QStringLiteral("LEFT JOIN Nieobecnosci N ON N.Osoba = D.Osoba %1AND N.Poczatek <= D.Data_od AND "
                       "CAST(N.Koniec AS DATE) >= CAST(D.Data_od AS DATE)")
            .arg(WarunekNieobecnosci()),
        QStringLiteral("WHERE EXISTS(SELECT 1 FROM Slowniki_placowe S WHERE S.Typ = 'TDZ' AND "
                       "S.Ident = D.Typ_dyzuru) AND ") +
            w.Tekst(),
        QStringLiteral("ORDER BY D.Zaklad, D.Data_od")};
    query->Params = w.params;
    query->Open();
    return query->IsEmpty() ? QDate() : query->FieldByName(QStringLiteral("DATA_OD")).AsDateTime().date();
}

// --- Slot lists -----------------------------------------------------------------------------------

int TdmGrafiki::ListaZlecen(TListaGodzinDyzuru& lista, int AAparat, const QTime& AStartHour,
                            const QTime& AEndHour, int ALimitW, int AMiejsc, int AJednorazowo, int AStart,
                            bool SumowanieZlecen, bool uzupelniajDoKompletu,
                            const std::vector<Zamowienie>& zamowienia) const {
    // Times of day in milliseconds; half a second absorbs the rounding of stored times.
    constexpr int kPol = 500;
    const int slot = (ALimitW > 0 ? ALimitW : 10) * 60000;
    const int miejsc = AMiejsc;
    const int start = AStartHour.msecsSinceStartOfDay();
    const int koniec = AEndHour.msecsSinceStartOfDay();
    int czas = start;
    int licznik = AStart > 0 ? AStart - 1 : 0;
    int wolne = 0;
    const auto wpis = [&](int godzina, int zlecenie, int ilosc, int lp) {
        TGodzinaDyzuru g;
        g.aparat = AAparat;
        g.godzina = QTime::fromMSecsSinceStartOfDay(godzina);
        g.Zlecenie = zlecenie;
        g.ilZlecen = ilosc;
        g.lp = lp;
        g.jednorazowo = AJednorazowo;
        g.lp_start = AStart;
        lista.push_back(g);
        return lista.size() - 1;
    };
    const auto wypelnij = [&](int doCzasu) {
        while (czas + slot <= doCzasu + kPol) {
            if (czas >= start && czas <= koniec) {
                wpis(czas, 0, 0, ++licznik);
                wolne += miejsc;
            }
            czas += slot;
        }
    };
    size_t i = 0;
    int wSlocie = 0;
    const auto godzina = [&zamowienia](size_t k) { return zamowienia[k].czas.msecsSinceStartOfDay(); };
    while (i < zamowienia.size() && (!SumowanieZlecen || godzina(i) + kPol < koniec)) {
        const int t = godzina(i);
        wypelnij(t);
        const int lp = ++licznik;
        const size_t biezacy = wpis(t, zamowienia[i].klucz, 1, lp);
        wolne += miejsc - 1;
        czas = t + slot;
        ++i;
        if (SumowanieZlecen) {
            while (i < zamowienia.size() && godzina(i) + slot <= czas + kPol) {
                TGodzinaDyzuru& g = lista[biezacy];
                if (g.ilZlecen < miejsc)
                    --wolne;
                ++g.ilZlecen;
                ++i;
            }
            continue;
        }
        ++wSlocie;
        const bool nowySlot = i >= zamowienia.size() || godzina(i) + kPol >= czas;
        if (uzupelniajDoKompletu && nowySlot && wSlocie < miejsc)
            for (int k = wSlocie; k < miejsc; ++k)
                wpis(t, 0, 0, lp);
        if (nowySlot)
            wSlocie = 0;
    }
    wypelnij(koniec);
    return wolne;
}

int TdmGrafiki::PobierzListeZlecenDyzuru(TListaGodzinDyzuru& lista, const QDate&, const QTime& AStartHour,
                                         const QTime& AEndHour, int ADutyNumber, int ALimitW,
                                         int AJednorazowo, int AStart, bool SumowanieZlecen,
                                         bool uzupelniajDoKompletu) {
    if (ADutyNumber <= 0)
        return 0;
    std::vector<Zamowienie> zamowienia;
    auto query = NewQuery();
    query->SQL = {
        QStringLiteral("SELECT Klucz, Na_kiedy FROM Zlecenia WHERE Dyzur = :d AND Stan IN ('D', 'W') AND "
                       "PozaGrafikiem IS NULL AND (Anulowano IS NULL OR Anulowano = 'N') ORDER BY Na_kiedy")};
    query->Params = {ADutyNumber};
    query->Open();
    for (; !query->Eof(); query->Next())
        zamowienia.push_back({query->Fields(1).AsDateTime().time(), query->Fields(0).AsInteger()});
    const int miejsc = AJednorazowo > 0 ? AJednorazowo : 1;
    return ListaZlecen(lista, 0, AStartHour, AEndHour, ALimitW, miejsc, AJednorazowo, AStart, SumowanieZlecen,
                       uzupelniajDoKompletu, zamowienia);
}

int TdmGrafiki::PobierzListeZlecenAparatu(int AAparat, TListaGodzinDyzuru& lista, const QDate& ADate,
                                          const QTime& AStartHour, const QTime& AEndHour, int ADutyNumber,
                                          int ALimitW, int AJednorazowo, int AIlosc, int AStart,
                                          bool SumowanieZlecen, bool uzupelniajDoKompletu) {
    if (ADutyNumber <= 0)
        return 0;
    auto query = NewQuery();
    query->SQL = {
        QStringLiteral("SELECT FIRST 1 Ilosc FROM Wylaczenia_uzytkowania WHERE Aparat = :a AND "
                       "CAST(Data_od AS DATE) <= :d AND (Data_do IS NULL OR CAST(Data_do AS DATE) >= :d2)")};
    query->Params = {AAparat, ADate, ADate};
    query->Open();
    const int wylaczone = query->IsEmpty() ? 0 : query->Fields(0).AsInteger();
    std::vector<Zamowienie> zamowienia;
    query->SQL = {QStringLiteral(
        "SELECT RA.Zlecenie, RA.Data_od FROM Rezerwacje_aparatury RA JOIN Zlecenia Z ON "
        "Z.Klucz = RA.Zlecenie WHERE RA.Aparat = :a AND RA.Dyzur = :d AND Z.Stan IN ('D', 'W') "
        "AND (Z.Anulowano IS NULL OR Z.Anulowano = 'N') ORDER BY RA.Data_od")};
    query->Params = {AAparat, ADutyNumber};
    query->Open();
    for (; !query->Eof(); query->Next())
        zamowienia.push_back({query->Fields(1).AsDateTime().time(), query->Fields(0).AsInteger()});
    const int miejsc = (AJednorazowo > 0 ? AJednorazowo : 1) * (AIlosc - wylaczone);
    return ListaZlecen(lista, AAparat, AStartHour, AEndHour, ALimitW, miejsc, AJednorazowo, AStart,
                       SumowanieZlecen, uzupelniajDoKompletu, zamowienia);
}

int TdmGrafiki::PobierzListeZlecenDyzuru(int ADutyNumber, bool ATylkoWolne) {
    KvnDataSet& d = *m_godzinyDyzurow;
    if (!d.Active())
        d.Open();
    d.SetLogChanges(false);
    d.EmptyDataSet();
    auto query = NewQuery();
    if (!Czytaj(*query,
                QStringLiteral(
                    "SELECT Data_od, Data_do, Limit_w, Jednorazowo, Lp_start FROM Dyzur WHERE Klucz = :k"),
                ADutyNumber))
        return 0;
    const QDateTime od = query->Fields(0).AsDateTime();
    const QDateTime do_ = query->Fields(1).AsDateTime();
    TListaGodzinDyzuru lista;
    PobierzListeZlecenDyzuru(lista, od.date(), od.time(), do_.time(), ADutyNumber,
                             query->Fields(2).AsInteger(), query->Fields(3).AsInteger(),
                             query->Fields(4).AsInteger(), true, false);
    int wierszy = 0;
    for (const TGodzinaDyzuru& g : lista) {
        if (ATylkoWolne && g.ilZlecen >= std::max(g.jednorazowo, 1))
            continue;
        d.Append();
        d.FieldByName(QStringLiteral("Godzina")).SetAsString(g.godzina.toString(QStringLiteral("HH:mm")));
        d.FieldByName(QStringLiteral("Zlecenie")).SetAsInteger(g.Zlecenie);
        d.FieldByName(QStringLiteral("ilZlecen")).SetAsInteger(g.ilZlecen);
        d.FieldByName(QStringLiteral("Lp")).SetAsInteger(g.lp);
        d.FieldByName(QStringLiteral("Jednorazowo")).SetAsInteger(g.jednorazowo);
        d.FieldByName(QStringLiteral("lp_start")).SetAsInteger(g.lp_start);
        d.Post();
        ++wierszy;
    }
    WyczyscListeZlecen(lista);
    d.First();
    return wierszy;
}

void TdmGrafiki::WyczyscListeZlecen(TListaGodzinDyzuru& lista) {
    lista.clear();
}
