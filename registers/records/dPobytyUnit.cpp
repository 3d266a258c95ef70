#include "registers/records/dPobytyUnit.h"

#include "clinic/dRuchPrzychodniUnit.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnFieldTable.h"
#include "framework/dataset/KvnFieldsRecord.h"
#include "framework/program/KvnParamList.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncPolish.h"
#include "framework/text/KvnFuncText.h"
#include "helpers/finfunc/FinFuncFields.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "helpers/medfunc/MedFuncCodes.h"
#include "platform/core/KvnFormat.h"
#include "platform/data/KvnDataSet.h"

#include <QDateTime>

namespace {

using namespace KvnFieldTypes;

const KvnFieldSpec kPolaPobytow[] = {
    {"NazwImie", S, 50},
    {"NAZWISKO", S, 50},
    {"IMIE", S, 20},
    {"PESEL", S, 11},
    {"ADRMIEJSCOWOSC", S, 40},
    {"ADRULICA", S, 50},
    {"ADRDOM", S, 10},
    {"ADRLOKAL", S, 5},
    {"Adres", S, 100},
    {"NazwImieAdres", S, 150},
    {"NAZWAZAKLADU", S, 100},
    {"OSOBYNAZWISKO", S, 50},
    {"OSOBYIMIE", S, 20},
    {"OSOBYPESEL", S, 11},
    {"OSOBYSYMBOL", S, 15},
    {"OsobyNazwImie", S, 50},
    {"OsobyTypPersonelu", S, 3},
    {"Skr_firma_opis", S, 150},
    {"Skr_firma_regon", S, 15},
    {"Skr_osoba_opis", S, 60},
    {"Skr_osoba_pesel", S, 11},
    {"Skr_osoba_prawo", S, 15},
    {"skr_osoba_typ_personelu", S, 3},
    {"Skr_zaklad_opis", S, 80},
    {"OpisChZas1", S, 200},
    {"OpisChZas2", S, 200},
    {"OpisChZas3", S, 200},
    {"OpisChWsp1", S, 200},
    {"OpisChWsp2", S, 200},
    {"OpisChWsp3", S, 200},
    {"OpisChSkr", S, 200},
    {"OPIS_DOK_UBEZP_GMINA", S, 80},
    {"UmowaZFirmaKlucz", I, 0},
    {"UmowaZFirmaWersja", I, 0},
    {"OpisRodzaju", S, 35},
    {"OpisPobytu", S, 100},
    {"Ksiega", S, 16},
    {"PoprzPobyt", I, 0},
    {"OpisPoprzPobytu", S, 100},
    {"PoprzKsiega", S, 16},
    {"PoprzChZas", S, 8},
    {"PoprzWyp_data", DT, 0},
    {"DniDoPoprz", I, 0},
    {"OpisAnulowania", S, 10},
    {"kwalif_NazwaProcedury", S, 250},
    {"kwalif_opisPrzyczyny", S, 200},
    {"OpisZakazenia", S, 80},
};

const KvnFieldSpec kPolaWykazu[] = {
    {"OsobyNazwImie", S, 50}, {"NazwImie", S, 50},         {"Adres", S, 100},      {"NazwImieAdres", S, 150},
    {"OpisPlatnika", S, 50},  {"OpisSkierowania", S, 150}, {"OpisRodzaju", S, 35}, {"OpisPobytu", S, 80},
    {"Ksiega", S, 16},        {"ZakladSzpital", S, 100},
};

TKvnField* Cel(TKvnFields& f, const char* name) {
    return f.FindField(QString::fromLatin1(name));
}

void Ustaw(TKvnFields& f, const char* name, const QVariant& value) {
    TKvnField* field = Cel(f, name);
    if (!field)
        return;
    const int size = field->Field ? field->Field->Size() : 0;
    if (value.typeId() == QMetaType::QString && size > 0)
        field->FValue = value.toString().left(size);
    else
        field->FValue = value;
}

QDateTime Czas(const TKvnFields& f, const char* name) {
    const TKvnField* field = f.FindField(QString::fromLatin1(name));
    return field && !field->IsNull() ? field->AsDateTime() : QDateTime();
}

bool Moze(const TKvnFields& f, const char* name) {
    return f.CanCalculate(QString::fromLatin1(name));
}

bool Stan(const TKvnFields& f, const char* section, const char* key) {
    return f.KvnDataSetCustomState && f.KvnDataSetCustomState->ReadAsBoolean(QString::fromLatin1(section),
                                                                             QString::fromLatin1(key), false);
}

QString Data(const QDateTime& value) {
    if (!value.isValid())
        return {};
    QString format = DisplayDateFormat();
    if (format.isEmpty())
        format = QStringLiteral("yyyy-mm-dd");
    return KvnFormat::FormatDateTime(format, value);
}

QString Slownik(const char* section, const QString& key) {
    return key.isEmpty() ? QString() : PodmiotParams(0).ReadAsString(QString::fromLatin1(section), key);
}

QDateTime Dzien(const QDateTime& value) {
    return QDateTime(value.date(), QTime(0, 0));
}

std::unique_ptr<TKvnSqlQuery> Zapytanie() {
    return TdmDataBase::GlobalRequired().NewQuery();
}

bool Wiersz(TKvnSqlQuery& query, const QStringList& sql, const QVariantList& params) {
    return TdmDataBase::GlobalRequired().IsRecord(query, sql, params);
}

int Licz(const QStringList& sql, const QVariantList& params) {
    auto query = Zapytanie();
    const auto value = TdmDataBase::GlobalRequired().QuickExecSQL(*query, sql, params);
    Q_UNUSED(value);
    return query->IsEmpty() ? 0 : query->Fields(0).AsInteger();
}

QString Ksiega(const TKvnSqlQuery& q) {
    QString tekst = q.FieldByName(QStringLiteral("NUMER")).AsString().trimmed() + u'/' +
                    q.FieldByName(QStringLiteral("ROK")).AsString().trimmed();
    const int noworodek = q.FieldByName(QStringLiteral("NOWORODEK")).AsInteger();
    if (noworodek > 0)
        tekst += QStringLiteral("/N") + QString::number(noworodek);
    return tekst;
}

QString OpisSzpitala(int pobyt, TKvnSqlQuery& q, QString& ksiega) {
    if (!Wiersz(q,
                {QStringLiteral("SELECT rok, numer, noworodek, prz_data, stan, wyp_data"),
                 QStringLiteral("FROM OstatniRuchSzpitalny"), QStringLiteral("WHERE pobyt = :pobyt")},
                {pobyt}))
        return {};
    ksiega = Ksiega(q);
    QString opis =
        QStringLiteral("W szpitalu od  ") + Data(q.FieldByName(QStringLiteral("PRZ_DATA")).AsDateTime());
    const QString stan = q.FieldByName(QStringLiteral("STAN")).AsString().trimmed();
    const QDateTime wypis = q.FieldByName(QStringLiteral("WYP_DATA")).AsDateTime();
    const auto nazwa = [&](const QStringList& sql) {
        auto z = Zapytanie();
        return Wiersz(*z, sql, {pobyt}) ? z->FieldByName(QStringLiteral("NAZWA")).AsString().trimmed()
                                        : QString();
    };
    if (stan == u"Z")
        opis += QStringLiteral("  do  ") + Data(wypis);
    else if (stan == u"O")
        opis += QStringLiteral(", ") +
                nazwa({QStringLiteral("SELECT Z.nazwa"), QStringLiteral("FROM RuchOddzialowy O, Zaklady Z"),
                       QStringLiteral("WHERE O.pobyt = :pobyt AND"),
                       QStringLiteral("O.Stan = 'O' AND Z.Klucz = O.Zaklad")});
    else if (stan == u"P")
        opis += QStringLiteral(" przyjmowanie na oddział : ") +
                nazwa({QStringLiteral("SELECT Z.nazwa"), QStringLiteral("FROM Zlecenia L, Zaklady Z"),
                       QStringLiteral("WHERE L.pobyt = :pobyt AND"),
                       QStringLiteral("L.Typ = 'I' AND Z.Klucz = L.Wyk_Zaklad")});
    else
        opis += QStringLiteral(" - ") + Slownik("StanyPobytu", stan);
    return opis;
}

void Pacjent(TKvnFields& f) {
    const int pacjent = Liczba(f, "PACJENT");
    if (!Moze(f, "OpisPacjenta") || pacjent <= 0)
        return;
    auto q = Zapytanie();
    if (!Wiersz(*q, {QStringLiteral("SELECT * FROM Pacjenci"), QStringLiteral("WHERE klucz = :klucz")},
                {pacjent}))
        return;
    PolaZapytaniaDoRekordu(*q, f);
    const TKvnFieldsRecord rekord(f);
    Ustaw(f, "NazwImie", NazwiskoImieRekordu(rekord));
    Ustaw(f, "Adres", AdresRekordu(rekord));
    Ustaw(f, "NazwImieAdres", NazwiskoImieAdresRekordu(rekord));
}

void Osoba(TKvnFields& f) {
    const int osoba = Liczba(f, "ZGL_OSOBA");
    if (!Moze(f, "OpisOsoby") || osoba <= 0)
        return;
    auto q = Zapytanie();
    if (!Wiersz(*q, {QStringLiteral("SELECT * FROM Osoby"), QStringLiteral("WHERE klucz = :klucz")}, {osoba}))
        return;
    const QString nazwisko =
        TranslatePolish(q->FieldByName(QStringLiteral("NAZWISKO")).AsString().trimmed(), false);
    const QString imie = TranslatePolish(q->FieldByName(QStringLiteral("IMIE")).AsString().trimmed(), false);
    Ustaw(f, "OSOBYNAZWISKO", nazwisko);
    Ustaw(f, "OSOBYIMIE", imie);
    Ustaw(f, "OsobyNazwImie", nazwisko + u' ' + imie);
    Ustaw(f, "OSOBYPESEL", q->FieldByName(QStringLiteral("PESEL")).AsString().trimmed());
    Ustaw(f, "OSOBYSYMBOL", q->FieldByName(QStringLiteral("SYMBOL")).AsString().trimmed());
    if (q->FindField(QStringLiteral("TYP_PERSONELU")))
        Ustaw(f, "OsobyTypPersonelu", q->FieldByName(QStringLiteral("TYP_PERSONELU")).AsString().trimmed());
}

void UmowaZFirma(TKvnFields& f) {
    const int firma = Liczba(f, "SKR_FIRMA");
    const QDateTime data = Czas(f, "ZGL_DATA");
    if (firma <= 0 || !Moze(f, "UmowaZFirmaKlucz") || !data.isValid())
        return;
    auto q = Zapytanie();
    if (!Wiersz(*q,
                {QStringLiteral("SELECT klucz, wersja FROM UmowyStale"), QStringLiteral("WHERE"),
                 QStringLiteral("  firma = :firma AND"),
                 QStringLiteral("  data_pocz <= :dataP AND (data_kon IS NULL OR data_kon >= :datak)")},
                {firma, data.date(), data.date()}))
        return;
    Ustaw(f, "UmowaZFirmaKlucz", q->FieldByName(QStringLiteral("KLUCZ")).AsInteger());
    Ustaw(f, "UmowaZFirmaWersja", q->FieldByName(QStringLiteral("WERSJA")).AsInteger());
}

} // namespace

void DodajPolaPobytow(KvnDataSet& dataSet) {
    AddFields(dataSet, kPolaPobytow);
}

QStringList ZaleznosciPobytow() {
    return {QStringLiteral("OpisPacjenta=PACJENT"),     QStringLiteral("OpisOsoby=ZGL_OSOBA"),
            QStringLiteral("OpisZakladu=ZGL_ZAKLAD"),   QStringLiteral("OpisSkrOsoba=SKR_OSOBA"),
            QStringLiteral("OpisSkrZaklad=SKR_ZAKLAD"), QStringLiteral("OpisSkrFirma=SKR_FIRMA"),
            QStringLiteral("OpisChZas1=CHOROBAZAS1"),   QStringLiteral("OpisChZas2=CHOROBAZAS2"),
            QStringLiteral("OpisChZas3=CHOROBAZAS3"),   QStringLiteral("OpisChWsp1=CHOROBAWSP1"),
            QStringLiteral("OpisChWsp2=CHOROBAWSP2"),   QStringLiteral("OpisChWsp3=CHOROBAWSP3"),
            QStringLiteral("OpisChSkr=CHOROBASKR"),     QStringLiteral("UmowaZFirmaKlucz=skr_firma"),
            QStringLiteral("PoprzPobyt=Pacjent;Klucz"), QStringLiteral("OpisPobytu=Klucz;Rodzaj;zgl_data")};
}

void DodajPolaWykazuPobytow(KvnDataSet& dataSet) {
    AddFields(dataSet, kPolaWykazu);
}

QStringList ZaleznosciWykazuPobytow() {
    return {QStringLiteral("OpisPacjenta=PACJENT"), QStringLiteral("NazwImie=NAZWISKO;IMIE"),
            QStringLiteral("Adres=ADRMIEJSCOWOSC;ADRULICA;ADRDOM;ADRLOKAL"),
            QStringLiteral("OpisPlatnika=DOK_UBEZP_TYP_INSTYTUCJI"),
            QStringLiteral("OpisSkierowania=Skr_data")};
}

void PobytyOblicz(TKvnFields& f) {
    OpisICD10Rekordu(f, QStringLiteral("CHOROBASKR"), QStringLiteral("OpisChSkr"));
    OpisICD10Rekordu(f, QStringLiteral("ZAKAZENIE"), QStringLiteral("OpisZakazenia"));
    OpisyRozpoznanRekordu(f);
    OpisICD10Rekordu(f, QStringLiteral("KWALIF_PRZYCZYNA"), QStringLiteral("kwalif_opisPrzyczyny"));
    OpisProceduryRekordu(f, QStringLiteral("KWALIF_PROCEDURA"), QStringLiteral("kwalif_NazwaProcedury"));
    Ustaw(f, "OpisAnulowania", Tekst(f, "ANULOWANO") == u"T" ? QStringLiteral("Anulowano") : QString());
    if (!Stan(f, "CALCULATE", "PACJENCIODDZIALU")) {
        Pacjent(f);
        Osoba(f);
        const int zaklad = Liczba(f, "ZGL_ZAKLAD");
        if (Moze(f, "OpisZakladu") && zaklad > 0) {
            auto q = Zapytanie();
            if (Wiersz(*q,
                       {QStringLiteral("SELECT nazwa FROM Zaklady"), QStringLiteral("WHERE klucz = :klucz")},
                       {zaklad}))
                Ustaw(f, "NAZWAZAKLADU", q->FieldByName(QStringLiteral("NAZWA")).AsString().trimmed());
        }
        if (Moze(f, "OpisPobytu"))
            OpisPobytuRekordu(f);
        if (Moze(f, "PoprzPobyt"))
            PoprzedniPobytRekordu(f);
    }
    SkierowaniaOblicz(f);
    UmowaZFirma(f);
}

void OpisPobytuRekordu(TKvnFields& f) {
    const int klucz = Liczba(f, "KLUCZ");
    if (klucz <= 0)
        return;
    const QString rodzaj = Tekst(f, "RODZAJ");
    const QString data = Data(Czas(f, "ZGL_DATA"));
    Ustaw(f, "OpisRodzaju", Slownik("RodzajPobytu", rodzaj));
    QString opis;
    QString ksiega;
    if (rodzaj == u"D") {
        opis = QStringLiteral("Odmowa przyjęcia / porada : ") + data;
    } else if (rodzaj == u"I") {
        opis = QStringLiteral("W izbie przyjęć : ") + data;
    } else if (rodzaj == u"A") {
        opis = QStringLiteral("W ambulatorium : ") + data;
    } else if (rodzaj == u"L") {
        opis = QStringLiteral("W laboratorium : ") + data;
    } else if (rodzaj == u"O") {
        auto q = Zapytanie();
        if (Wiersz(*q,
                   {QStringLiteral("SELECT ZL.Na_kiedy, ZK.Nazwa"),
                    QStringLiteral("FROM Zlecenia ZL, Zaklady ZK"), QStringLiteral("WHERE"),
                    QStringLiteral("  Zk.Klucz = ZL.Zlc_zaklad AND ZL.Pobyt = :pob AND"),
                    QStringLiteral("  ZL.Typ = 'C' AND Zl.Stan IN ('D', 'W') ")},
                   {klucz}))
            opis = QStringLiteral("Oczekiwanie : ") +
                   Data(q->FieldByName(QStringLiteral("NA_KIEDY")).AsDateTime()) + QStringLiteral(" - ") +
                   TranslatePolish(q->FieldByName(QStringLiteral("NAZWA")).AsString().trimmed(), false);
    } else if (rodzaj == u"S") {
        auto q = Zapytanie();
        opis = OpisSzpitala(klucz, *q, ksiega);
    } else if (rodzaj.isEmpty()) {
        opis = QStringLiteral("Pobyt w dniu ") + data;
    }
    Ustaw(f, "OpisPobytu", opis);
    Ustaw(f, "Ksiega", ksiega);
}

void PoprzedniPobytRekordu(TKvnFields& f) {
    const int klucz = Liczba(f, "KLUCZ");
    const int pacjent = Liczba(f, "PACJENT");
    const QString rodzaj = Tekst(f, "RODZAJ");
    if (klucz <= 0 || pacjent <= 0 || rodzaj.isEmpty() || !QStringLiteral("ISOD").contains(rodzaj) ||
        !Moze(f, "PoprzPobyt"))
        return;
    auto q = Zapytanie();
    if (!Wiersz(*q,
                {QStringLiteral(
                     "SELECT O.Pobyt, O.rok, O.numer, O.noworodek, O.prz_data, O.wyp_data, O.ChorobaZas1"),
                 QStringLiteral("FROM Pobyty B, OstatniRuchSzpitalny O"), QStringLiteral("WHERE"),
                 QStringLiteral("  O.Pobyt = B.Klucz AND B.Pacjent = :pac AND"),
                 QStringLiteral("  B.Rodzaj = 'S' AND B.Klucz < :pob AND O.Stan = 'Z' "),
                 QStringLiteral("ORDER BY O.Prz_data DESC")},
                {pacjent, klucz}))
        return;
    const QDateTime wypis = q->FieldByName(QStringLiteral("WYP_DATA")).AsDateTime();
    Ustaw(f, "PoprzPobyt", q->FieldByName(QStringLiteral("POBYT")).AsInteger());
    Ustaw(f, "PoprzWyp_data", wypis);
    Ustaw(f, "OpisPoprzPobytu",
          QStringLiteral("W szpitalu od  ") + Data(q->FieldByName(QStringLiteral("PRZ_DATA")).AsDateTime()) +
              QStringLiteral(" do ") + Data(wypis));
    Ustaw(f, "PoprzKsiega", Ksiega(*q));
    Ustaw(f, "PoprzChZas", q->FieldByName(QStringLiteral("CHOROBAZAS1")).AsString().trimmed());
    const QDateTime zgloszenie = Czas(f, "ZGL_DATA");
    if (zgloszenie.isValid() && wypis.isValid())
        Ustaw(f, "DniDoPoprz", int(wypis.date().daysTo(zgloszenie.date())));
}

void WykazPobytowOblicz(TKvnFields& f) {
    if (Moze(f, "OpisPacjenta")) {
        const TKvnFieldsRecord rekord(f);
        Ustaw(f, "NazwImie", NazwiskoImieRekordu(rekord));
        Ustaw(f, "Adres", AdresRekordu(rekord));
        Ustaw(f, "NazwImieAdres", NazwiskoImieAdresRekordu(rekord));
    }
    Ustaw(f, "OsobyNazwImie", Tekst(f, "OSOBYNAZWISKO") + u' ' + Tekst(f, "OSOBYIMIE"));
    if (Moze(f, "OpisPlatnika"))
        Ustaw(f, "OpisPlatnika", Slownik("DokUbezp_TypPlatnika", Tekst(f, "DOK_UBEZP_TYP_INSTYTUCJI")));
    QString skierowanie = Data(Czas(f, "SKR_DATA"));
    for (const char* pole : {"CHOROBAZAS1", "SKR_LEK_NI", "SKR_LEK_NR", "SKR_FIRMA_OPIS"})
        AddText(skierowanie, QStringLiteral(", "), Tekst(f, pole));
    Ustaw(f, "OpisSkierowania", skierowanie);
    if (Tekst(f, "RODZAJ") != u"S") {
        Ustaw(f, "ZakladSzpital", Tekst(f, "NAZWAZAKLADU"));
    } else {
        auto q = Zapytanie();
        QString opis = Tekst(f, "NAZWAZAKLADU");
        if (Wiersz(*q,
                   {QStringLiteral("SELECT prz_data, wyp_data FROM DaneRuchuSzpitalnego"),
                    QStringLiteral("WHERE pobyt = :pobyt")},
                   {Liczba(f, "KLUCZ")})) {
            const auto wypis = q->FieldByName(QStringLiteral("WYP_DATA"));
            opis += QStringLiteral(" (szp. ") +
                    Data(q->FieldByName(QStringLiteral("PRZ_DATA")).AsDateTime()) + QStringLiteral(" -> ") +
                    (wypis.IsNull() ? QStringLiteral("...") : Data(wypis.AsDateTime())) + u')';
        }
        Ustaw(f, "ZakladSzpital", opis);
    }
    if (Stan(f, "STATE", "HISTORIAPACJENTA"))
        OpisPobytuRekordu(f);
}

void PobytyTestDanych(TKvnFields& f, TKvnDataSetTestMode mode, QString& error,
                      TKvnDataSetTestResult& result) {
    OpisLekarzaKierujacego(f, mode, error, result);
    if (result != kvntrOK)
        return;
    const int klucz = Liczba(f, "KLUCZ");
    const auto odmowa = [&](const QString& text, TKvnDataSetTestResult r = kvntrAbort) {
        error = text;
        result = r;
    };
    const int rozliczone = mode == kvntmBeforePost
                               ? 0
                               : Licz({QStringLiteral("SELECT COUNT(*) FROM Skl_wyk_prod_med"),
                                       QStringLiteral("WHERE"), QStringLiteral("  pobyt = :pobyt")},
                                      {klucz});
    if (mode == kvntmBeforeEdit) {
        if (rozliczone > 0)
            odmowa(QStringLiteral("Pacjent został rozliczony finansowo"), kvntrConfirm);
        return;
    }
    if (mode == kvntmBeforeDelete) {
        if (Licz({QStringLiteral("SELECT COUNT(*) FROM Zlecenia"), QStringLiteral("WHERE"),
                  QStringLiteral("  pobyt = :pobyt")},
                 {klucz}) > 0)
            return odmowa(QStringLiteral("Występują zlecenia pobytu"));
        if (Licz({QStringLiteral("SELECT COUNT(*) FROM Historia"), QStringLiteral("WHERE"),
                  QStringLiteral("  (procedura IS NOT NULL OR typ <> 'B' OR rodzaj <> 'B') AND "),
                  QStringLiteral("  pobyt = :pobyt")},
                 {klucz}) > 0)
            return odmowa(QStringLiteral("Występują procedury pobytu"));
        if (rozliczone > 0)
            odmowa(QStringLiteral("Pacjent został rozliczony finansowo"));
        return;
    }
    const QString rodzaj = Tekst(f, "RODZAJ");
    const QDateTime data = Czas(f, "ZGL_DATA");
    const QDateTime dzien = Dzien(data);
    if (rodzaj == u"A" && data.isValid() &&
        Licz({QStringLiteral("SELECT COUNT(klucz) FROM Pobyty"), QStringLiteral("WHERE"),
              QStringLiteral("  Klucz <> :klucz AND"), QStringLiteral("  rodzaj IN ('A', 'L') AND"),
              QStringLiteral("  pacjent = :pacjent AND"), QStringLiteral("  zgl_zaklad = :zgl_zaklad AND"),
              QStringLiteral("  zgl_data >= :pocz AND zgl_data < :kon")},
             {klucz, Liczba(f, "PACJENT"), Liczba(f, "ZGL_ZAKLAD"), dzien, dzien.addDays(1)}) > 0)
        return odmowa(QStringLiteral("Istnieje już pobyt w przychodni z podanego dnia"));
    const int nfz = Liczba(f, "ZGL_NUMER_NFZ");
    if (nfz > 0 &&
        Licz({QStringLiteral("SELECT COUNT(klucz) FROM Pobyty"), QStringLiteral("WHERE"),
              QStringLiteral("  Klucz <> :klucz AND"), QStringLiteral("  rodzaj = :rodzaj AND"),
              QStringLiteral("  zgl_numer_NFZ = :numer AND"),
              QStringLiteral("  zgl_zaklad = :zgl_zaklad AND"), QStringLiteral("  zgl_rok = :rok")},
             {klucz, rodzaj, nfz, Liczba(f, "ZGL_ZAKLAD"), Liczba(f, "ZGL_ROK")}) > 0)
        return odmowa(QStringLiteral("Istnieje już podany numer pobytu NFZ"));
    if (rodzaj == u"A" && data.isValid() &&
        Licz({QStringLiteral("SELECT COUNT(*) FROM RuchPrzychodni"), QStringLiteral("WHERE"),
              QStringLiteral("  pobyt = :pobyt AND"), QStringLiteral("  (Prz_data < :pocz OR"),
              QStringLiteral("   Prz_data >= :kon)")},
             {klucz, dzien, dzien.addDays(1)}) >= 1)
        odmowa(QStringLiteral("Zmiana daty nie jest możliwa, są wizyty w gabinetach z inną datą"));
}
