#include "hospital/movement/dRuchSzpitalnyUnit.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnFieldTable.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "helpers/medfunc/MedFuncCodes.h"
#include "helpers/medfunc/MedFuncTexts.h"
#include "platform/core/KvnFormat.h"

namespace {

using namespace KvnFieldTypes;

const KvnFieldSpec kPolaDanych[] = {
    {"Prz_osobyNazwisko", S, 50},
    {"Prz_osobyImie", S, 20},
    {"Prz_osobypesel", S, 11},
    {"Prz_osobysymbol", S, 20},
    {"Prz_osobyNazwImie", S, 71},
    {"Wyp_osobyNazwisko", S, 50},
    {"Wyp_osobyImie", S, 20},
    {"Wyp_osobypesel", S, 11},
    {"Wyp_osobysymbol", S, 20},
    {"Wyp_osobyNazwImie", S, 71},
    {"StatusNFZ", S, 3},
    {"OpisStatusuNFZ", S, 100},
    {"DataStatusu", DT, 0},
    {"Problem_NFZ", S, 300},
    {"OpisChZas1", S, 200},
    {"OpisChZas2", S, 200},
    {"OpisChZas3", S, 200},
    {"OpisChWsp1", S, 200},
    {"OpisChWsp2", S, 200},
    {"OpisChWsp3", S, 200},
    {"OpisPRZZGONU1", S, 200},
    {"OpisPRZZGONU2", S, 200},
    {"OpisPRZZGONU3", S, 200},
    {"OpisPRZZGONUSEK", S, 200},
    {"OpisProc1", S, 200},
    {"OpisProc2", S, 200},
    {"OpisProc3", S, 200},
    {"OpisProc4", S, 200},
    {"OpisProc5", S, 200},
    {"OpisAnulowania", S, 10},
    {"KOLEJKA_ZAKLAD_OPIS", S, 80},
    {"KOLEJKA_PROCEDURA_OPIS", S, 80},
    {"Wyp_tryb_kod", S, 1},
};

const KvnFieldSpec kPolaRuchu[] = {
    {"OSOBYNAZWISKO", S, 50},        {"OSOBYIMIE", S, 20},
    {"OSOBYPESEL", S, 11},           {"OSOBYSYMBOL", S, 20},
    {"OsobyNazwImie", S, 71},        {"OsobySpecjalnosc", S, 60},
    {"OsobyGrupaSpec", S, 10},       {"OpisLozka", S, 120},
    {"OpisChZas1", S, 200},          {"OpisChZas2", S, 200},
    {"OpisChZas3", S, 200},          {"OpisChWsp1", S, 200},
    {"OpisChWsp2", S, 200},          {"OpisChWsp3", S, 200},
    {"OpisPRZZGONU1", S, 200},       {"OpisPRZZGONU2", S, 200},
    {"OpisPRZZGONU3", S, 200},       {"OpisPRZZGONUSEK", S, 200},
    {"OpisProc1", S, 200},           {"OpisProc2", S, 200},
    {"OpisProc3", S, 200},           {"OpisProc4", S, 200},
    {"OpisProc5", S, 200},           {"Ksiega", S, 25},
    {"ZgonPrzed24g", S, 1},          {"ZgonPo24g", S, 1},
    {"NrJednostki", S, 15},          {"KodOddzNFZ", S, 16},
    {"NazwaOddzialu", S, 80},        {"Lekarz_wyp", I, 0},
    {"Lekarz_wyp_NazwImie", S, 71},  {"Lekarz_wyp_Specjalnosc", S, 60},
    {"Lekarz_wyp_GrupaSpec", S, 10}, {"Lekarz_wyp_symbol", S, 20},
};

TKvnField* Pole_(TKvnFields& f, const char* name) {
    return f.FindField(QString::fromLatin1(name));
}

void Ustaw(TKvnFields& f, const char* name, const QVariant& value) {
    if (TKvnField* p = Pole_(f, name))
        p->SetAsVariant(value);
}

bool Stan(const TKvnFields& f, const char* section, const char* key) {
    return f.KvnDataSetCustomState && f.KvnDataSetCustomState->ReadAsBoolean(QString::fromLatin1(section),
                                                                             QString::fromLatin1(key), false);
}

QString KsiegaTekst(int numer, int rok) {
    return QStringLiteral("%1/%2").arg(numer).arg(rok);
}

// A person's description into the five fields of a prefix (surname, first name, both, PESEL,
// symbol); with ASpecjalnosc also the speciality and its group.
void OpisOsoby(TKvnFields& f, TZapytaniaRuchu& q, int osoba, const char* nazwisko, const char* imie,
               const char* nazwImie, const char* pesel, const char* symbol, const char* specjalnosc = nullptr,
               const char* grupa = nullptr) {
    if (!q.Czytaj("osoba", {QStringLiteral("SELECT * FROM Osoby"), QStringLiteral("WHERE klucz = :klucz")},
                  {osoba}))
        return;
    TKvnSqlQuery& z = q.Zapytanie("osoba");
    const QString n = Tekst(z, "NAZWISKO");
    const QString i = Tekst(z, "IMIE");
    Ustaw(f, nazwisko, n);
    Ustaw(f, imie, i);
    Ustaw(f, nazwImie, (n + QLatin1Char(' ') + i).trimmed());
    Ustaw(f, pesel, Tekst(z, "PESEL"));
    Ustaw(f, symbol, Tekst(z, "SYMBOL"));
    if (specjalnosc)
        Ustaw(f, specjalnosc, Tekst(z, "SPECJALNOSC"));
    if (grupa)
        Ustaw(f, grupa, Tekst(z, "GRUPASPEC"));
}

void Opisy(TKvnFields& f) {
    OpisyRozpoznanRekordu(f);
    OpisyProcedurRekordu(f);
}

// The stay's place in its exchange with NFZ, from the stay's XML history entry; the problems of
// an answer only for a stay whose sending NFZ confirmed with remarks.
void StatusNFZ(TKvnFields& f, TZapytaniaRuchu& q) {
    const int pacjent = Liczba(f, "PACJENT");
    const int pobyt = Liczba(f, "POBYT");
    if (!f.CanCalculate(QStringLiteral("StatusNFZ")) || pacjent < 1 || pobyt < 1)
        return;
    QString status;
    QDateTime data;
    int historia = 0;
    int lp = 0;
    if (q.Czytaj("statusNFZ",
                 {QStringLiteral("SELECT Status_NFZ, ostatnio_wyslane, klucz, ostatni_lp_nfz"),
                  QStringLiteral("FROM HistoriaXML"),
                  QStringLiteral("WHERE pacjent = :pacjent AND Pobyt = :pobyt AND Wizyta = 0")},
                 {pacjent, pobyt})) {
        TKvnSqlQuery& z = q.Zapytanie("statusNFZ");
        status = Tekst(z, "STATUS_NFZ");
        const QVariant wyslano = z.FieldData(1);
        data = wyslano.isNull() ? QDateTime() : wyslano.toDateTime();
        historia = z.FieldData(2).toInt();
        lp = z.FieldData(3).toInt();
    }
    QString format = DisplayDateFormat();
    if (format.isEmpty())
        format = QStringLiteral("yyyy-mm-dd");
    const QString dzien = data.isValid() ? KvnFormat::FormatDateTime(format, data) : QString();
    QString opis;
    if (status.isEmpty())
        opis = QStringLiteral("Pobyt nie był wysyłany do NFZ");
    else if (status == u"WS")
        opis = QStringLiteral("Pobyt wysłany do NFZ dnia ") + dzien;
    else if (status == u"PS")
        opis = QStringLiteral("Pobyt wysłany do NFZ i potwierdzony dnia ") + dzien;
    else if (status == u"WR")
        opis = QStringLiteral("Rozliczenie wysłane do NFZ dnia ") + dzien;
    else if (status == u"PR")
        opis = QStringLiteral("Rozliczenie potwierdzone z dniem ") + dzien;
    Ustaw(f, "OpisStatusuNFZ", opis);
    Ustaw(f, "StatusNFZ", status);
    Ustaw(f, "DataStatusu", data.isValid() ? QVariant(data) : QVariant());
    if (status != u"PS" || !f.CanCalculate(QStringLiteral("Problem_NFZ")))
        return;
    QString problemy;
    if (q.Czytaj("problemNFZ",
                 {QStringLiteral("SELECT XML"), QStringLiteral("FROM PozycjeHistoriXML"),
                  QStringLiteral("WHERE HistoriaXML = :Klucz AND Lp = :Lp")},
                 {historia, lp}))
        problemy = OpisProblemowNFZ(q.Zapytanie("problemNFZ").FieldData(0).toString());
    Ustaw(f, "Problem_NFZ", problemy.left(300));
}

} // namespace

// --- Look-ups --------------------------------------------------------------------------------

TZapytaniaRuchu::TZapytaniaRuchu() = default;
TZapytaniaRuchu::~TZapytaniaRuchu() = default;

TKvnSqlQuery& TZapytaniaRuchu::Zapytanie(const char* id) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    if (m_baza != &db) {
        m_zapytania.clear();
        m_baza = &db;
    }
    auto& query = m_zapytania[QString::fromLatin1(id)];
    if (!query)
        query = db.NewQuery();
    return *query;
}

bool TZapytaniaRuchu::Czytaj(const char* id, const QStringList& sql, const QVariantList& params) {
    TKvnSqlQuery& query = Zapytanie(id);
    return TdmDataBase::GlobalRequired().IsRecord(query, sql, params);
}

int TZapytaniaRuchu::Liczba(const char* id, const QStringList& sql, const QVariantList& params) {
    if (!Czytaj(id, sql, params))
        return 0;
    const QVariant value = Zapytanie(id).FieldData(0);
    return value.isNull() ? 0 : value.toInt();
}

// --- Fields ----------------------------------------------------------------------------------

void DodajPolaDanychRuchuSzpitalnego(KvnDataSet& dataSet) {
    AddFields(dataSet, kPolaDanych);
}

QStringList ZaleznosciDanychRuchuSzpitalnego() {
    return {QStringLiteral("Prz_OpisOsoby=prz_osoba"), QStringLiteral("Wyp_OpisOsoby=wyp_osoba"),
            QStringLiteral("StatusNFZ=pobyt"), QStringLiteral("Problem_NFZ=pobyt")};
}

void DodajPolaNumerowRuchuSzpitalnego(KvnDataSet& dataSet) {
    dataSet.AddField(QStringLiteral("Ksiega"), S, 25, KvnFieldKind::Calculated);
    dataSet.AddField(QStringLiteral("NrKsiegiGlownej"), I, 0, KvnFieldKind::Calculated);
}

void DodajPolaRuchuOddzialowego(KvnDataSet& dataSet) {
    AddFields(dataSet, kPolaRuchu);
}

QStringList ZaleznosciRuchuOddzialowego() {
    return {QStringLiteral("OpisOsoby=Lekarz"), QStringLiteral("OpisLozka=Lozko;Przepustka"),
            QStringLiteral("NrJednostki=ZAKLAD"), QStringLiteral("Lekarz_wyp=pobyt;stan"),
            QStringLiteral("Lekarz_wypNazwImie=pobyt;stan")};
}

// --- Calculations ----------------------------------------------------------------------------

void NumeryRuchuSzpitalnegoOblicz(TKvnFields& f, TZapytaniaRuchu& q) {
    const int noworodek = Liczba(f, "NOWORODEK");
    QString ksiega = KsiegaTekst(Liczba(f, "NUMER"), Liczba(f, "ROK"));
    if (noworodek > 0)
        ksiega += QStringLiteral("/N%1").arg(noworodek);
    int nrKsiegi = 0;
    if (const int zaklad = Liczba(f, "ZAKLAD"); zaklad > 0)
        nrKsiegi = q.Liczba(
            "ksiega",
            {QStringLiteral("SELECT NumerKsiegi FROM zaklady WHERE"), QStringLiteral("klucz = :klucz")},
            {zaklad});
    if (nrKsiegi != 0) {
        ksiega += QStringLiteral("/%1").arg(nrKsiegi);
    } else {
        nrKsiegi =
            PodmiotVariables(0).ReadAsInteger(QStringLiteral("Firma"), QStringLiteral("KsiegaGlowna"), 0);
        if (nrKsiegi == 0)
            nrKsiegi = 1;
    }
    Ustaw(f, "Ksiega", ksiega);
    Ustaw(f, "NrKsiegiGlownej", nrKsiegi);
}

void DaneRuchuSzpitalnegoOblicz(TKvnFields& f, TZapytaniaRuchu& q) {
    const auto nazwa = [&](const char* id, const char* tabela, const char* kolumna, const char* pole) {
        if (!f.CanCalculate(QString::fromLatin1(pole)))
            return Ustaw(f, pole, QVariant());
        const int klucz = Liczba(f, kolumna);
        QString wynik;
        if (klucz > 0 &&
            q.Czytaj(id,
                     {QStringLiteral("SELECT nazwa FROM %1 WHERE klucz = :kl").arg(QLatin1String(tabela))},
                     {klucz}))
            wynik = q.Zapytanie(id).FieldData(0).toString().trimmed();
        Ustaw(f, pole, wynik);
    };
    nazwa("kolejkaZaklad", "Zaklady", "KOLEJKA_ZAKLAD", "KOLEJKA_ZAKLAD_OPIS");
    nazwa("kolejkaProcedura", "Procedury", "KOLEJKA_PROCEDURA", "KOLEJKA_PROCEDURA_OPIS");
    if (f.CanCalculate(QStringLiteral("Prz_OpisOsoby")) && Liczba(f, "PRZ_OSOBA") >= 1)
        OpisOsoby(f, q, Liczba(f, "PRZ_OSOBA"), "Prz_osobyNazwisko", "Prz_osobyImie", "Prz_osobyNazwImie",
                  "Prz_osobypesel", "Prz_osobysymbol");
    if (f.CanCalculate(QStringLiteral("Wyp_OpisOsoby")) && Liczba(f, "WYP_OSOBA") >= 1)
        OpisOsoby(f, q, Liczba(f, "WYP_OSOBA"), "Wyp_osobyNazwisko", "Wyp_osobyImie", "Wyp_osobyNazwImie",
                  "Wyp_osobypesel", "Wyp_osobysymbol");
    if (!Stan(f, "STAN", "PRZETWARZANIE"))
        StatusNFZ(f, q);
    if (Tekst(f, "ANULOWANO") == u"T")
        Ustaw(f, "OpisAnulowania", QStringLiteral("Anulowano"));
    Ustaw(f, "Wyp_tryb_kod", Tekst(f, "WYP_TRYB"));
    if (!Stan(f, "STAN", "PRZETWARZANIE"))
        Opisy(f);
}

void RuchOddzialowyOblicz(TKvnFields& f, TZapytaniaRuchu& q) {
    Ustaw(f, "Ksiega", KsiegaTekst(Liczba(f, "NUMER"), Liczba(f, "ROK")));
    const bool przetwarzanie = Stan(f, "STAN", "PRZETWARZANIE");
    if (!przetwarzanie)
        Opisy(f);
    if (Tekst(f, "WYP_TRYB") == u"9") {
        const TKvnField* prz = Pole_(f, "PRZ_DATA");
        const TKvnField* wyp = Pole_(f, "WYP_DATA");
        if (prz && wyp && !prz->IsNull() && !wyp->IsNull()) {
            // One day or more between the admission and the death.
            const qint64 ms = prz->AsDateTime().msecsTo(wyp->AsDateTime());
            Ustaw(f, ms >= 24LL * 3600 * 1000 ? "ZgonPo24g" : "ZgonPrzed24g", QStringLiteral("X"));
        }
    }
    if (f.CanCalculate(QStringLiteral("OpisOsoby")) && Liczba(f, "LEKARZ") > 0)
        OpisOsoby(f, q, Liczba(f, "LEKARZ"), "OSOBYNAZWISKO", "OSOBYIMIE", "OsobyNazwImie", "OSOBYPESEL",
                  "OSOBYSYMBOL", "OsobySpecjalnosc", "OsobyGrupaSpec");
    if (!przetwarzanie && f.CanCalculate(QStringLiteral("OpisLozka"))) {
        QString opis;
        if (const int lozko = Liczba(f, "LOZKO"); lozko > 0)
            opis = OpisLozka(&q.Zapytanie("lozko"), lozko);
        if (const int przepustka = Liczba(f, "PRZEPUSTKA"); przepustka > 0) {
            const QString p = OpisPrzepustki(&q.Zapytanie("przepustka"), przepustka);
            opis = opis.isEmpty() ? p : p.isEmpty() ? opis : opis + QStringLiteral(", ") + p;
        }
        Ustaw(f, "OpisLozka", opis);
    }
    if (f.CanCalculate(QStringLiteral("NrJednostki")) &&
        q.Czytaj("jednostka",
                 {QStringLiteral("SELECT kod_oddz_nfz, NrJednostki, Nazwa FROM Zaklady WHERE klucz = :kl")},
                 {Liczba(f, "ZAKLAD")})) {
        TKvnSqlQuery& z = q.Zapytanie("jednostka");
        Ustaw(f, "NrJednostki", Tekst(z, "NRJEDNOSTKI"));
        Ustaw(f, "KodOddzNFZ", Tekst(z, "KOD_ODDZ_NFZ"));
        Ustaw(f, "NazwaOddzialu", Tekst(z, "NAZWA"));
    }
    if (f.CanCalculate(QStringLiteral("Lekarz_wyp")) && Tekst(f, "STAN") == u"Z") {
        const TKvnField* wyp = Pole_(f, "WYP_DATA");
        const QDateTime data = wyp ? wyp->AsDateTime() : QDateTime();
        if (data.isValid() &&
            q.Czytaj(
                "lekarzWyp",
                {QStringLiteral("SELECT zlc_osoba FROM Zlecenia"), QStringLiteral("WHERE"),
                 QStringLiteral("  pobyt = :pobyt AND zlc_zaklad = :zaklad AND"),
                 QStringLiteral("  typ IN ('O', 'Z') AND data BETWEEN :data1 AND :data2")},
                {Liczba(f, "POBYT"), Liczba(f, "ZAKLAD"), data.addSecs(-1), data.addDays(1).addSecs(1)})) {
            const int osoba = q.Zapytanie("lekarzWyp").FieldData(0).toInt();
            if (osoba > 0) {
                Ustaw(f, "Lekarz_wyp", osoba);
                OpisOsoby(f, q, osoba, "", "", "Lekarz_wyp_NazwImie", "", "Lekarz_wyp_symbol",
                          "Lekarz_wyp_Specjalnosc", "Lekarz_wyp_GrupaSpec");
            }
        }
    }
}

// --- Data tests ------------------------------------------------------------------------------

namespace {

int Policz(TZapytaniaRuchu& q, const char* id, const QString& sql, const QVariantList& params) {
    return q.Liczba(id, {sql}, params);
}

} // namespace

void DaneRuchuSzpitalnegoTestDanych(TKvnFields& f, TKvnDataSetTestMode mode, QString& error,
                                    TKvnDataSetTestResult& result, TZapytaniaRuchu& q) {
    if (mode == kvntmBeforePost)
        return;
    if (Policz(q, "rozliczony", QStringLiteral("SELECT COUNT(*) FROM Skl_wyk_prod_med WHERE pobyt = :pobyt"),
               {Liczba(f, "POBYT")}) > 0) {
        error = QStringLiteral("Pacjent został rozliczony finansowo");
        result = mode == kvntmBeforeEdit ? kvntrConfirm : kvntrAbort;
    }
}

void RuchOddzialowyTestDanych(TKvnFields& f, TKvnDataSetTestMode mode, QString& error,
                              TKvnDataSetTestResult& result, TZapytaniaRuchu& q) {
    if (mode == kvntmBeforePost)
        return;
    const QVariantList wizyta{Liczba(f, "POBYT"), Liczba(f, "ZAKLAD"), Liczba(f, "WIZYTA")};
    const QString warunek = QStringLiteral(" WHERE pobyt = :pobyt AND zaklad = :zaklad AND wizyta = :wizyta");
    struct Test {
        const char* id;
        QString sql;
        const char* message;
    };
    const Test testy[] = {
        {"rozliczony", QStringLiteral("SELECT COUNT(*) FROM Skl_wyk_prod_med") + warunek,
         "Pacjent został rozliczony finansowo"},
        {"swiadczenia", QStringLiteral("SELECT COUNT(klucz) FROM Swiadczenia_pacjenta") + warunek,
         "Są świadczenia NFZ zarejestrowane w trakcie wizyty"},
        {"zlecenia", QStringLiteral("SELECT COUNT(klucz) FROM Zlecenia") + warunek,
         "Są zlecenia / skierowania wystawione podczas wizyty"},
        {"procedury",
         QStringLiteral("SELECT COUNT(klucz) FROM Historia WHERE"
                        "  (procedura IS NOT NULL OR typ <> 'B' or rodzaj <> 'B') AND"
                        "  pobyt = :pobyt AND zaklad = :zaklad AND wizyta = :wizyta"),
         "Są procedury wykonane podczas wizyty"},
        {"recepty", QStringLiteral("SELECT COUNT(pobyt) FROM NaglowekRecepty") + warunek,
         "Pacjentowi wystawiono receptę"},
        {"zwolnienia", QStringLiteral("SELECT COUNT(pobyt) FROM Zwolnienia") + warunek,
         "Pacjentowi wystawiono zwolnienie"},
    };
    for (const Test& t : testy) {
        if (Policz(q, t.id, t.sql, wizyta) > 0) {
            error = QString::fromUtf8(t.message);
            result = mode == kvntmBeforeEdit ? kvntrConfirm : kvntrAbort;
            return;
        }
        // Before an edit only the settlement is asked about.
        if (mode == kvntmBeforeEdit)
            return;
    }
}
