#include "registers/records/dHistoriaUnit.h"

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

const char* const kZespol[] = {"ZO_ASYSTA1",       "ZO_ASYSTA2",       "ZO_RIRIRIVOZEDU",
                               "ZO_RIRIRIVOZEDU1", "ZO_RIRIRIVOZEDUA", "ZO_ANESTEZJOLOG"};

const KvnFieldSpec kPolaHistorii[] = {
    {"NAZWISKO", S, 50},
    {"IMIE", S, 20},
    {"PESEL", S, 11},
    {"ADRMIEJSCOWOSC", S, 40},
    {"ADRULICA", S, 50},
    {"ADRDOM", S, 10},
    {"ADRLOKAL", S, 5},
    {"NazwImie", S, 50},
    {"Adres", S, 100},
    {"NazwImieAdres", S, 150},
    {"NazwaZakladu", S, 100},
    {"GrupaZakladu", S, 1},
    {"NazwaApteczki", S, 60},
    {"OSOBYNAZWISKO", S, 50},
    {"OSOBYIMIE", S, 20},
    {"OSOBYPESEL", S, 11},
    {"OSOBYSYMBOL", S, 15},
    {"OsobyNazwImie", S, 70},
    {"OpisChZas1", S, 200},
    {"OpisChZas2", S, 200},
    {"OpisChZas3", S, 200},
    {"TYPPROCEDURY", S, 1},
    {"SYMBOLPROCEDURY", S, 15},
    {"MKPM", S, 15},
    {"MKPM_NFZ", S, 15},
    {"NAZWAPROCEDURY", S, 250},
    {"STARANAZWAPROCEDURY", S, 250},
    {"ProceduraDoNFZ", S, 1},
    {"ZestawProcedury", S, 10},
    {"GlownaProc", S, 1},
    {"OpisProcedury", S, 250},
    {"OpisTypu", S, 25},
    {"OpisZlecenia", S, 100},
    {"Zlc_zaklad", KvnFieldType::Integer, 0},
    {"ZL_Typ", S, 1},
    {"ZL_PodTyp", KvnFieldType::Integer, 0},
    {"OpisDolaczeniaDoInnegoPobytu", S, 100},
    {"JestPodpis", KvnFieldType::Boolean, 0},
    {"OpisPodpisu", S, 10},
    {"ZmianyPoPodpisie", KvnFieldType::Boolean, 0},
    {"OpisPodpisuProcedury", S, 100},
    {"SaPozniejszeLeki", KvnFieldType::Boolean, 0},
    {"Zalaczniki", S, 25},
    {"OpisAnulowania", S, 10},
    {"CieplotaCiala", KvnFieldType::Float, 0},
    {"CiezarCiala", KvnFieldType::Float, 0},
    {"Tetno", KvnFieldType::Integer, 0},
    {"Cisnienie", S, 15},
    {"Dieta", S, 50},
    {"OpisDiety", S, 150},
    {"Stolec", S, 150},
};

void DodajZespol(KvnDataSet& d) {
    for (const char* z : kZespol)
        d.AddField(QString::fromLatin1(z) + QStringLiteral("_NazwImie"), S, 70, KvnFieldKind::Calculated);
}

TKvnField* Cel(TKvnFields& f, const QString& name) {
    return f.FindField(name);
}

void Ustaw(TKvnFields& f, const QString& name, const QVariant& value) {
    TKvnField* field = Cel(f, name);
    if (!field)
        return;
    const int size = field->Field ? field->Field->Size() : 0;
    field->FValue =
        value.typeId() == QMetaType::QString && size > 0 ? QVariant(value.toString().left(size)) : value;
}

void Ustaw(TKvnFields& f, const char* name, const QVariant& value) {
    Ustaw(f, QString::fromLatin1(name), value);
}

bool Moze(const TKvnFields& f, const char* name) {
    return f.CanCalculate(QString::fromLatin1(name));
}

bool Stan(const TKvnFields& f, const char* section, const char* key) {
    return f.KvnDataSetCustomState && f.KvnDataSetCustomState->ReadAsBoolean(QString::fromLatin1(section),
                                                                             QString::fromLatin1(key), false);
}

QString Slownik(const char* section, const QString& key) {
    return key.isEmpty() ? QString() : PodmiotParams(0).ReadAsString(QString::fromLatin1(section), key);
}

QString FormatDaty() {
    const QString format = DisplayDateFormat();
    return format.isEmpty() ? QStringLiteral("yyyy-mm-dd") : format;
}

QString Data(const QDateTime& value, const QString& reszta = {}) {
    return value.isValid() ? KvnFormat::FormatDateTime(FormatDaty() + reszta, value) : QString();
}

bool Wiersz(TKvnSqlQuery& q, const QStringList& sql, const QVariantList& params) {
    return TdmDataBase::GlobalRequired().IsRecord(q, sql, params);
}

QString Z(const TKvnSqlQuery& q, const char* name) {
    return TranslatePolish(q.FieldByName(QString::fromLatin1(name)).AsString().trimmed(), false);
}

// "surname first-name" of a person; empty when there is none.
QString NazwiskoImie(TKvnSqlQuery& q, int osoba) {
    if (osoba <= 0 ||
        !Wiersz(q, {QStringLiteral("SELECT nazwisko, imie FROM Osoby WHERE klucz = :k")}, {osoba}))
        return {};
    return Z(q, "NAZWISKO") + u' ' + Z(q, "IMIE");
}

void Pacjent(TKvnFields& f, TKvnSqlQuery& q) {
    const int pacjent = Liczba(f, "PACJENT");
    if (!Moze(f, "OpisPacjenta") || pacjent <= 0 ||
        !Wiersz(q, {QStringLiteral("SELECT * FROM Pacjenci WHERE klucz = :k")}, {pacjent}))
        return;
    PolaZapytaniaDoRekordu(q, f);
    const TKvnFieldsRecord rekord(f);
    Ustaw(f, "NazwImie", NazwiskoImieRekordu(rekord));
    Ustaw(f, "Adres", AdresRekordu(rekord));
    Ustaw(f, "NazwImieAdres", NazwiskoImieAdresRekordu(rekord));
}

void Procedura(TKvnFields& f, TKvnSqlQuery& q) {
    if (!Moze(f, "OpisProcedury"))
        return;
    const int procedura = Liczba(f, "PROCEDURA");
    if (procedura == 0) {
        Ustaw(f, "OpisProcedury", Slownik("RodzajeHistorii", Tekst(f, "RODZAJ")));
        return;
    }
    if (procedura < 0 ||
        !Wiersz(q, {QStringLiteral("SELECT * FROM Procedury WHERE klucz = :k")}, {procedura}))
        return;
    Ustaw(f, "TYPPROCEDURY", Z(q, "TYP"));
    Ustaw(f, "SYMBOLPROCEDURY", Z(q, "SYMBOL"));
    Ustaw(f, "MKPM", Z(q, "MKPM"));
    Ustaw(f, "MKPM_NFZ", Z(q, "MKPM_NFZ"));
    Ustaw(f, "NAZWAPROCEDURY", Z(q, "NAZWA"));
    Ustaw(f, "STARANAZWAPROCEDURY", Z(q, "STARA_NAZWA"));
    Ustaw(f, "ProceduraDoNFZ", Z(q, "NFZ"));
    Ustaw(f, "ZestawProcedury", Z(q, "ZESTAW"));
    Ustaw(f, "GlownaProc", Z(q, "GLOWNA"));
    Ustaw(f, "OpisProcedury", Z(q, "NAZWA"));
}

void Zlecenie(TKvnFields& f, TKvnSqlQuery& q) {
    const int zlecenie = Liczba(f, "ZLECENIE");
    if (!Moze(f, "OpisZlecenia") || zlecenie <= 0 ||
        !Wiersz(
            q,
            {QStringLiteral("SELECT L.data, L.typ, L.podtyp, F.nazwa AS firma, Z.nazwa AS zaklad, Z.klucz AS "
                            "kluczzakladu, O.nazwisko, O.imie"),
             QStringLiteral("FROM Zlecenia L LEFT JOIN Firmy F ON F.klucz = L.zlc_firma"),
             QStringLiteral("  LEFT JOIN Zaklady Z ON Z.klucz = L.zlc_zaklad"),
             QStringLiteral("  LEFT JOIN Osoby O ON O.klucz = L.zlc_osoba"),
             QStringLiteral("WHERE L.klucz = :k")},
            {zlecenie}))
        return;
    QString opis = QStringLiteral("Z dnia ") + Data(q.FieldByName(QStringLiteral("DATA")).AsDateTime());
    AddText(opis, QStringLiteral(", "), q.FieldByName(QStringLiteral("FIRMA")).AsString().trimmed());
    const QString osoba = (q.FieldByName(QStringLiteral("NAZWISKO")).AsString().trimmed() + u' ' +
                           q.FieldByName(QStringLiteral("IMIE")).AsString().trimmed())
                              .trimmed();
    AddText(opis, QStringLiteral(", "), osoba);
    AddText(opis, QStringLiteral(", "), q.FieldByName(QStringLiteral("ZAKLAD")).AsString().trimmed());
    Ustaw(f, "OpisZlecenia", TranslatePolish(opis, false));
    Ustaw(f, "Zlc_zaklad", q.FieldByName(QStringLiteral("KLUCZZAKLADU")).AsInteger());
    Ustaw(f, "ZL_Typ", q.FieldByName(QStringLiteral("TYP")).AsString().trimmed());
    Ustaw(f, "ZL_PodTyp", q.FieldByName(QStringLiteral("PODTYP")).AsInteger());
}

void Podpis(TKvnFields& f, TKvnSqlQuery& q) {
    if (!Wiersz(q,
                {QStringLiteral("SELECT FIRST 1 P.utworzono, P.ostatnia_zmiana"),
                 QStringLiteral("FROM HistoriaXML H JOIN PozycjeHistoriXML P ON P.HistoriaXML = H.klucz"),
                 QStringLiteral("WHERE H.pacjent = :p AND H.pobyt = :s AND H.wizyta = 0 AND"),
                 QStringLiteral("  (H.status_pe = 'T' OR H.ostatni_lp_pe > 0) AND"),
                 QStringLiteral("  P.rodzaj = 'PE' AND P.typ_danych = 'SPP' AND P.klucz_danych = :k"),
                 QStringLiteral("ORDER BY P.lp DESC")},
                {Liczba(f, "PACJENT"), Liczba(f, "POBYT"), Liczba(f, "KLUCZ")}))
        return;
    const auto utworzono = q.FieldByName(QStringLiteral("UTWORZONO"));
    if (utworzono.IsNull())
        return;
    const QDateTime podpisano = utworzono.AsDateTime();
    const QDateTime zmiana = q.FieldByName(QStringLiteral("OSTATNIA_ZMIANA")).AsDateTime();
    QString opis = QStringLiteral("Podpisano ") + Data(podpisano, QStringLiteral(" HH:nn"));
    const bool zmieniano = zmiana.isValid() && zmiana > podpisano;
    if (zmieniano)
        opis += QStringLiteral(", zmieniano : ") + Data(zmiana, QStringLiteral(" HH:nn"));
    Ustaw(f, "JestPodpis", true);
    Ustaw(f, "OpisPodpisu", QStringLiteral("PODPISANE"));
    Ustaw(f, "ZmianyPoPodpisie", zmieniano);
    Ustaw(f, "OpisPodpisuProcedury", opis);
}

void KartaGoraczkowa(TKvnFields& f) {
    const TKvnField* dane = f.FindField(QStringLiteral("DANE"));
    if (!dane)
        return;
    TKvnParamList karta;
    karta.SetParamText(dane->AsString());
    const QString sekcja = QStringLiteral("KartaGoraczkowa");
    const auto liczba = [&](const char* key) {
        bool ok = false;
        const double value =
            karta.ReadAsString(sekcja, QString::fromLatin1(key)).replace(u',', u'.').toDouble(&ok);
        return ok ? value : 0.0;
    };
    if (const double v = liczba("CieplotaCiala"); v > 0)
        Ustaw(f, "CieplotaCiala", v);
    if (const double v = liczba("CiezarCiala"); v > 0)
        Ustaw(f, "CiezarCiala", v);
    if (const double v = liczba("Tetno"); v > 0)
        Ustaw(f, "Tetno", int(v));
    const double c1 = liczba("Cisnienie1");
    const double c2 = liczba("Cisnienie2");
    if (c1 > 0 && c2 > 0)
        Ustaw(f, "Cisnienie", QStringLiteral("%1/%2").arg(int(c1)).arg(int(c2)));
    Ustaw(f, "Dieta", Slownik("RodzajeDiet", karta.ReadAsString(sekcja, QStringLiteral("Dieta")).trimmed()));
    Ustaw(f, "OpisDiety", karta.ReadAsString(sekcja, QStringLiteral("OpisDiety")));
    Ustaw(f, "Stolec", karta.ReadAsString(sekcja, QStringLiteral("Stolec")));
}

} // namespace

void DodajPolaHistorii(KvnDataSet& d) {
    AddFields(d, kPolaHistorii);
    DodajZespol(d);
}

QStringList ZaleznosciHistorii() {
    return {QStringLiteral("OpisPacjenta=PACJENT"),
            QStringLiteral("NazwaZakladu=ZAKLAD"),
            QStringLiteral("OpisProcedury=PROCEDURA"),
            QStringLiteral("OpisOsoby=OSOBA"),
            QStringLiteral("OsobyNazwImie=OSOBA"),
            QStringLiteral("OpisZlecenia=ZLECENIE"),
            QStringLiteral("OpisDolaczeniaDoInnegoPobytu=KLUCZ"),
            QStringLiteral("Zalaczniki=Grafika"),
            QStringLiteral("ZO_ASYSTA1_NazwImie=ZO_ASYSTA1"),
            QStringLiteral("ZO_ASYSTA2_NazwImie=ZO_ASYSTA2"),
            QStringLiteral("ZO_RIRIRIVOZEDU_NazwImie=ZO_RIRIRIVOZEDU"),
            QStringLiteral("ZO_ANESTEZJOLOG_NazwImie=ZO_ANESTEZJOLOG"),
            QStringLiteral("OpisChZas1=ZO_CHOROBAZAS1"),
            QStringLiteral("OpisChZas2=ZO_CHOROBAZAS2"),
            QStringLiteral("OpisChZas3=ZO_CHOROBAZAS3"),
            QStringLiteral("NazwaApteczki=Doravizi")};
}

void DodajPolaWykazuHistorii(KvnDataSet& d) {
    d.AddField(QStringLiteral("OpisTypuRodzaju"), S, 30, KvnFieldKind::Calculated);
    d.AddField(QStringLiteral("OsobyNazwiskoImie"), S, 80, KvnFieldKind::Calculated);
    d.AddField(QStringLiteral("NazwImie"), S, 50, KvnFieldKind::Calculated);
    d.AddField(QStringLiteral("Adres"), S, 100, KvnFieldKind::Calculated);
    d.AddField(QStringLiteral("NazwImieAdres"), S, 150, KvnFieldKind::Calculated);
    DodajZespol(d);
    for (const char* opis : {"OpisChZas1", "OpisChZas2", "OpisChZas3"})
        d.AddField(QString::fromLatin1(opis), S, 200, KvnFieldKind::Calculated);
}

QStringList ZaleznosciWykazuHistorii() {
    return {QStringLiteral("OpisTypuRodzaju=TypProcedury;Rodzaj"),
            QStringLiteral("OsobyNazwiskoImie=OsobyNazwisko;OsobyImie"),
            QStringLiteral("NazwImie=Nazwisko;Imie"),
            QStringLiteral("Adres=AdrMiejscowosc;AdrUlica;AdrDom;AdrLokal"),
            QStringLiteral("NazwImieAdres=Nazwisko;Imie;AdrMiejscowosc;AdrUlica;AdrDom;AdrLokal")};
}

void HistoriaOblicz(TKvnFields& f) {
    const bool mobile = Stan(f, "CALCULATE", "MOBILE");
    const bool farmakoterapia = Stan(f, "STAN", "FARMAKOTERAPIA");
    if (!Stan(f, "STAN", "BADANIE")) {
        auto q = TdmDataBase::GlobalRequired().NewQuery();
        if (!mobile && !farmakoterapia)
            Pacjent(f, *q);
        if (!mobile && farmakoterapia && Tekst(f, "RODZAJ") == u"L")
            Ustaw(
                f, "SaPozniejszeLeki",
                Wiersz(*q,
                       {QStringLiteral(
                            "SELECT FIRST 1 klucz FROM Historia WHERE rodzaj = 'L' AND klucz > :k AND"),
                        QStringLiteral("  pacjent = :p AND zaklad = :z AND pobyt = :s")},
                       {Liczba(f, "KLUCZ"), Liczba(f, "PACJENT"), Liczba(f, "ZAKLAD"), Liczba(f, "POBYT")}));
        const int zaklad = Liczba(f, "ZAKLAD");
        if (Moze(f, "NazwaZakladu") && zaklad > 0 &&
            Wiersz(*q, {QStringLiteral("SELECT nazwa, grupa FROM Zaklady WHERE klucz = :k")}, {zaklad})) {
            Ustaw(f, "NazwaZakladu", q->FieldByName(QStringLiteral("NAZWA")).AsString().trimmed());
            Ustaw(f, "GrupaZakladu", q->FieldByName(QStringLiteral("GRUPA")).AsString().trimmed());
        }
        if (!mobile) {
            const int apteczka = Liczba(f, "DORAVIZI");
            if (apteczka < 1)
                Ustaw(f, "NazwaApteczki", Tekst(f, "NazwaZakladu"));
            else if (Wiersz(*q, {QStringLiteral("SELECT nazwa FROM Zaklady WHERE klucz = :k")}, {apteczka}))
                Ustaw(f, "NazwaApteczki", q->FieldByName(QStringLiteral("NAZWA")).AsString().trimmed());
        }
        const int osoba = Liczba(f, "OSOBA");
        if (!mobile && Moze(f, "OpisOsoby") && osoba > 0 &&
            Wiersz(*q, {QStringLiteral("SELECT nazwisko, imie, pesel, symbol FROM Osoby WHERE klucz = :k")},
                   {osoba})) {
            Ustaw(f, "OSOBYNAZWISKO", Z(*q, "NAZWISKO"));
            Ustaw(f, "OSOBYIMIE", Z(*q, "IMIE"));
            Ustaw(f, "OSOBYPESEL", Z(*q, "PESEL"));
            Ustaw(f, "OSOBYSYMBOL", Z(*q, "SYMBOL"));
            Ustaw(f, "OsobyNazwImie", Z(*q, "NAZWISKO") + u' ' + Z(*q, "IMIE"));
        }
        if (!mobile)
            ZespolOperacyjnyOblicz(f);
        Procedura(f, *q);
        if (!mobile)
            Zlecenie(f, *q);
        if (!mobile && !farmakoterapia && Moze(f, "OpisDolaczeniaDoInnegoPobytu") &&
            Wiersz(*q,
                   {QStringLiteral("SELECT FIRST 1 R.prz_data, Z.nazwa FROM JGP_AOS_OBCE_PROCEDURY J"),
                    QStringLiteral("  JOIN RuchPrzychodni R ON R.zaklad = J.zaklad AND R.pobyt = J.pobyt AND "
                                   "R.wizyta = J.wizyta"),
                    QStringLiteral("  LEFT JOIN Zaklady Z ON Z.klucz = R.zaklad"),
                    QStringLiteral("WHERE J.historia = :k")},
                   {Liczba(f, "KLUCZ")}))
            Ustaw(f, "OpisDolaczeniaDoInnegoPobytu",
                  QStringLiteral("Rozliczone ") +
                      Data(q->FieldByName(QStringLiteral("PRZ_DATA")).AsDateTime()) + QStringLiteral(" : ") +
                      Z(*q, "NAZWA"));
        Podpis(f, *q);
        Ustaw(
            f, "OpisTypu",
            Slownik("TypyProcedur", Liczba(f, "PROCEDURA") < 1 ? Tekst(f, "TYP") : Tekst(f, "TYPPROCEDURY")));
    }
    if (Moze(f, "Zalaczniki"))
        Ustaw(f, "Zalaczniki", Liczba(f, "GRAFIKA") < 1 ? QString() : QStringLiteral("Są załączniki"));
    if (Tekst(f, "ANULOWANO") == u"T")
        Ustaw(f, "OpisAnulowania", QStringLiteral("Anulowano"));
    if (!mobile)
        KartaGoraczkowa(f);
}

void WykazHistoriiOblicz(TKvnFields& f) {
    const QString typ = Tekst(f, "TYPPROCEDURY");
    Ustaw(f, "OpisTypuRodzaju",
          typ.isEmpty() ? Slownik("RodzajeHistorii", Tekst(f, "RODZAJ")) : Slownik("TypyProcedur", typ));
    const TKvnFieldsRecord rekord(f);
    Ustaw(f, "NazwImie", NazwiskoImieRekordu(rekord));
    Ustaw(f, "Adres", AdresRekordu(rekord));
    Ustaw(f, "NazwImieAdres", NazwiskoImieAdresRekordu(rekord));
    Ustaw(f, "OsobyNazwiskoImie", Tekst(f, "OSOBYNAZWISKO") + u' ' + Tekst(f, "OSOBYIMIE"));
    if (typ == u"O")
        ZespolOperacyjnyOblicz(f);
}

void ZespolOperacyjnyOblicz(TKvnFields& f) {
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    for (const char* z : kZespol) {
        const QString pole = QString::fromLatin1(z) + QStringLiteral("_NazwImie");
        const int osoba = Liczba(f, z);
        if (Cel(f, pole) && f.CanCalculate(pole) && osoba > 0)
            Ustaw(f, pole, NazwiskoImie(*q, osoba));
    }
    for (int i = 1; i <= 3; ++i)
        OpisICD10Rekordu(f, QStringLiteral("ZO_CHOROBAZAS%1").arg(i), QStringLiteral("OpisChZas%1").arg(i));
}

void HistoriaTestDanych(TKvnFields& f, TKvnDataSetTestMode mode, QString& message,
                        TKvnDataSetTestResult& result) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    const auto odmowa = [&](const char* text, TKvnDataSetTestResult r) {
        message = QString::fromUtf8(text);
        result = r;
    };
    const auto rozliczona = [&] {
        return Wiersz(*q,
                      {QStringLiteral("SELECT FIRST 1 klucz FROM Skl_wyk_prod_med"),
                       QStringLiteral("WHERE pobyt = :s AND zaklad = :z AND wizyta = :w")},
                      {Liczba(f, "POBYT"), Liczba(f, "ZAKLAD"), Liczba(f, "WIZYTA")});
    };
    if (mode == kvntmBeforePost) {
        const TKvnField* data = f.FindField(QStringLiteral("DATA"));
        const TKvnField* dataDo = f.FindField(QStringLiteral("DATA_DO"));
        if (Liczba(f, "PROCEDURA") > 0 && dataDo && !dataDo->IsNull() && data &&
            dataDo->AsDateTime() < data->AsDateTime())
            return odmowa("Data końcowa wcześniejsza od początkowej", kvntrAbort);
        if (Tekst(f, "GLOWNA") == u"G" &&
            Wiersz(
                *q,
                {QStringLiteral("SELECT FIRST 1 klucz FROM Historia WHERE glowna = 'G' AND klucz <> :k AND"),
                 QStringLiteral("  pacjent = :p AND pobyt = :s AND zaklad = :z AND wizyta = :w")},
                {Liczba(f, "KLUCZ"), Liczba(f, "PACJENT"), Liczba(f, "POBYT"), Liczba(f, "ZAKLAD"),
                 Liczba(f, "WIZYTA")}))
            return odmowa("Procedura główna może być tylko jedna w czasie pobytu", kvntrAbort);
        if (Tekst(f, "DOKASY") == u"T" &&
            (Liczba(f, "PROCEDURA") <= 0 ||
             !Wiersz(*q, {QStringLiteral("SELECT klucz FROM Procedury WHERE klucz = :k AND nfz = 'T'")},
                     {Liczba(f, "PROCEDURA")})))
            return odmowa("Procedura nie podlega rozliczeniu w NFZ", kvntrAbort);
        return;
    }
    if (mode == kvntmBeforeEdit) {
        if (rozliczona())
            odmowa("Pacjent został rozliczony finansowo", kvntrConfirm);
        return;
    }
    if (Wiersz(*q, {QStringLiteral("SELECT FIRST 1 klucz FROM PozycjaObrotu WHERE historia = :k")},
               {Liczba(f, "KLUCZ")}))
        return odmowa("Do procedury podłączone jest podanie leków", kvntrAbort);
    if (rozliczona())
        odmowa("Pacjent został rozliczony finansowo", kvntrAbort);
}
