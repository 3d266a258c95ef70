#include "accounting/PolaZbioru.h"
#include "accounting/dDokumentyKsiegowe.h"

#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnMoneyRead.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncPolish.h"
#include "framework/text/KvnFuncText.h"
#include "helpers/finfunc/FinFuncAccounting.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "helpers/finfunc/PlanKont.h"
#include "helpers/finfunc/RoczneDaneFinansowe.h"
#include "platform/core/KvnError.h"

#include <QRegularExpression>
#include <algorithm>

// The lists of many documents at once: the documents with their party, period and settlement,
// the postings (account history and journal) with their sums, and the turnover statement. Every
// value typed by a user is bound; the conditions and sorts of the calling code come from
// program code, a sort being checked to name columns only.

namespace {

using ksiegi::JestData;

constexpr KvnFieldType S = KvnFieldType::String;
constexpr KvnFieldType I = KvnFieldType::Integer;
constexpr KvnFieldType K = KvnFieldType::Currency;

const QString kStan = QStringLiteral("CALCULATE");

// The joins shared by the three lists: the document's definition of its year, its unit and party.
const QStringList kKolumnyDokumentu = {
    QStringLiteral(
        "  DF.Typ AS DF_TYP, DF.Rodzaj AS DF_RODZAJ, DF.Podrodzaj AS DF_PODRODZAJ, DF.Nazwa AS DF_NAZWA,"),
    QStringLiteral("  ZK.Ident AS ZK_IDENT, ZK.Nazwa AS ZK_NAZWA,"),
    QStringLiteral(
        "  FR.Nazwa AS FR_NAZWA, FR.Grupa AS FR_GRUPA, FR.Nip AS FR_NIP, FR.Ue_kraj AS FR_UE_KRAJ,"),
    QStringLiteral(
        "  FR.Ue_nip AS FR_UE_NIP, PC.Nazwisko AS PC_NAZWISKO, PC.Imie AS PC_IMIE, PC.Pesel AS PC_PESEL")};
const QStringList& kZlaczenia = ksiegi::ZlaczeniaDokumentu();

using TWarunek = ksiegi::TWarunekSql;
using ksiegi::PorzadekWykazu;

// The month limits of a list over a period: a month given (0 only with its flag) is the month;
// otherwise the opening and closing months fall out of a whole year's range unless included.
// ATryb 1 (the opening balance) takes month 0 alone, nothing when the period starts after
// 1 January with the opening included; ATryb 2 (before the period) months 1 to 12.
void WarunekMiesiecy(TWarunek& w, const TKvnOpenDataObject& o, int ATryb) {
    const int miesiac = Tekst(o, "WykazDokumentowKsiegowychMiesiac").toInt();
    if (miesiac > 0 || (miesiac == 0 && Logiczne(o, "WykazDokumentowUwzgledniajMiesiacBO") &&
                        Tekst(o, "WykazDokumentowKsiegowychMiesiac") == u"0")) {
        w.Dodaj(QStringLiteral("DK.Miesiac = :miesiac"), {miesiac});
        return;
    }
    const QDateTime pocz = Data(o, "WykazDokumentowKsiegowychDataPocz");
    const QDateTime kon = Data(o, "WykazDokumentowKsiegowychDataKon");
    if (!JestData(pocz) || !JestData(kon))
        return;
    const bool bo = Logiczne(o, "WykazDokumentowUwzgledniajBO");
    const bool bz = Logiczne(o, "WykazDokumentowUwzgledniajBZ");
    if (ATryb == 1) {
        const QDate p = pocz.date();
        w.Dodaj(p.month() == 1 && p.day() != 1 && bo ? QStringLiteral("DK.Miesiac = -1")
                                                     : QStringLiteral("DK.Miesiac = 0"));
    } else if (ATryb == 2) {
        w.Dodaj(QStringLiteral("DK.Miesiac > 0 AND DK.Miesiac < 13"));
    } else {
        if (pocz.date().month() == 1 && pocz.date().day() == 1 && !bo)
            w.Dodaj(QStringLiteral("DK.Miesiac > 0"));
        if (kon.date().month() == 12 && kon.date().day() == 31 && !bz)
            w.Dodaj(QStringLiteral("DK.Miesiac < 13"));
    }
}

// The general document condition of the lists, the year and the month limits.
void WarunekOgolny(TWarunek& w, TKvnOpenDataObject& o, int ATryb) {
    QString tekst;
    QVariantList params;
    WarunekWykazuDokumentowKsiegowych(o, ATryb, tekst, params);
    w.Dodaj(tekst, params);
    const int rok = Tekst(o, "WykazDokumentowKsiegowychRok").toInt();
    if (rok > 0)
        w.Dodaj(QStringLiteral("DK.Rok = :rok"), {rok});
}

// The account kind of the line's first key: balance accounts or off-balance ones.
void WarunekTypuKsiegowego(TWarunek& w, const TKvnOpenDataObject& o) {
    const QString bilans =
        QStringLiteral("COALESCE((SELECT FIRST 1 SK.Bilans FROM SkladnikiKont SK WHERE SK.Rok = DK.Rok AND "
                       "SK.Klucz = CAST(SUBSTRING(PK.Klucze FROM 2 FOR 6) AS INTEGER)), '')");
    const int typ = Liczba(o, "WykazDokumentowKsiegowychTypKsiegowy");
    if (typ == 1)
        w.Dodaj(bilans + QStringLiteral(" <> 'Z'"));
    else if (typ == 2)
        w.Dodaj(bilans + QStringLiteral(" = 'Z'"));
}

QString OpisKontrahentaWiersza(const KvnDataSet& d) {
    QString osoba = TekstJesliJest(d, QStringLiteral("PC_NAZWISKO"));
    AddText(osoba, QStringLiteral(" "), TekstJesliJest(d, QStringLiteral("PC_IMIE")));
    return (osoba.trimmed() + TekstJesliJest(d, QStringLiteral("FR_NAZWA"))).trimmed();
}

QString Parametr(const QString& sekcja, const QString& klucz) {
    const TKvnProgram* program = TKvnProgram::Current();
    return program && !klucz.isEmpty() ? program->Params.ReadAsString(sekcja, klucz) : QString();
}

// The party, the register group and the period of a row of any of the lists.
void OpisyWiersza(KvnDataSet& d) {
    const auto ustaw = [&d](const char* nazwa, const QString& wartosc) {
        KvnField& f = d.FieldByName(QString::fromLatin1(nazwa));
        f.SetAsString(wartosc.left(f.Size() > 0 ? f.Size() : wartosc.size()));
    };
    const QString kontrahent = OpisKontrahentaWiersza(d);
    ustaw("OpisKontrahenta", kontrahent);
    QString dotyczy = kontrahent;
    AddText(dotyczy, QStringLiteral(", "), TekstJesliJest(d, QStringLiteral("ZK_NAZWA")));
    ustaw("OpisDotyczy", dotyczy);
    ustaw("GrupaDokumentow",
          Parametr(QStringLiteral("TypyDokumentowKsiegowych"), TekstJesliJest(d, QStringLiteral("DF_TYP"))));
    const QString miesiac =
        Parametr(QStringLiteral("MiesiaceBoBz"), TekstJesliJest(d, QStringLiteral("MIESIAC")));
    ustaw("OpisMiesiaca", TekstJesliJest(d, QStringLiteral("ROK")) + u' ' + miesiac);
}

// With the numbers of the list's opening when given, else with look-ups of its own.
QString NumerWiersza(const KvnDataSet& d, TNumeryDokumentow* numery = nullptr) {
    const int zaklad = Liczba(d, "ZAKLAD"), definicja = Liczba(d, "DEFINICJA"), rok = Liczba(d, "ROK"),
              miesiac = Liczba(d, "MIESIAC"), oryginal = Liczba(d, "ORYGINAL");
    const QString typ = Tekst(d, "TYP"), rodzaj = Tekst(d, "TYP_DOKUM"), nr = Tekst(d, "NR_DOKUM");
    QString numer = numery ? numery->Numer(zaklad, definicja, rok, miesiac, oryginal, typ, rodzaj, nr)
                           : NumerDokumentuKsiegowego(nullptr, zaklad, definicja, rok, miesiac, oryginal, typ,
                                                      rodzaj, nr);
    if (Tekst(d, "VATKOREKTA") == u"T")
        numer += QStringLiteral("/K");
    return numer.left(40);
}

KvnCurrency Zaokraglona(KvnCurrency k) {
    return k.Rounded();
}

} // namespace

QVariantList ksiegi::ParametrySql(const TKvnOpenDataObject& o) {
    QVariantList wartosci;
    const QString tekst = Tekst(o, "SqlParams");
    if (tekst.isEmpty())
        return wartosci;
    for (const QString& linia : tekst.split(u'\n'))
        wartosci << QString(linia).remove(u'\r');
    return wartosci;
}

QString ksiegi::PorzadekWykazu(const TKvnOpenDataObject& o, const QString& domyslny) {
    const QString order = Tekst(o, "order");
    if (order.isEmpty())
        return domyslny;
    if (!PorzadekKolumn(order))
        throw EKvnError(QStringLiteral("Niepoprawny porządek wykazu: %1").arg(order));
    return order;
}

const QStringList& ksiegi::ZlaczeniaDokumentu() {
    static const QStringList zlaczenia = {
        QStringLiteral("  JOIN DefinicjeDokKsiegowych DF ON DF.Klucz = DK.Definicja AND DF.Rok = DK.Rok"),
        QStringLiteral("  LEFT JOIN Zaklady ZK ON ZK.Klucz = DK.Zaklad"),
        QStringLiteral("  LEFT JOIN Firmy FR ON FR.Klucz = DK.Firma"),
        QStringLiteral("  LEFT JOIN Pacjenci PC ON PC.Klucz = DK.Pacjent")};
    return zlaczenia;
}

bool ksiegi::PorzadekKolumn(const QString& order) {
    static const QRegularExpression kolumna(
        QStringLiteral("^\\s*[A-Za-z_][A-Za-z0-9_$]*(\\.[A-Za-z_][A-Za-z0-9_$]*)?(\\s+(ASC|DESC))?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QStringList czesci = order.split(u',');
    return std::all_of(czesci.begin(), czesci.end(),
                       [](const QString& c) { return kolumna.match(c).hasMatch(); });
}

void TdmDokumentyKsiegowe::WOdczycie(const std::function<void()>& work) {
    TdmDataBase& baza = TdmDataBase::GlobalRequired();
    if (baza.InTransaction())
        work();
    else
        baza.RunReadOnly(work);
}

void TdmDokumentyKsiegowe::UtworzPolaWykazow() {
    const auto pola = [](TKvnClientDataSet& w, std::initializer_list<ksiegi::Pole> lista) {
        for (const ksiegi::Pole& p : lista)
            w.AddField(QString::fromLatin1(p.nazwa), p.typ, p.rozmiar, KvnFieldKind::Calculated);
    };
    pola(*FWykazDokumentow, {{"OpisDokumentu", S, 40},
                             {"NiezgodnoscStron", S, 1},
                             {"OpisKontrahenta", S, 100},
                             {"OpisDotyczy", S, 100},
                             {"GrupaDokumentow", S, 30},
                             {"OpisMiesiaca", S, 25},
                             {"OpisMiesiacaVAT", S, 25},
                             {"OpisSalda", S, 30},
                             {"DS_Winien", K},
                             {"DS_Ma", K},
                             {"Ilosc_sald", I},
                             {"DS_Rozliczone", S, 1},
                             {"BZ", K},
                             {"BZ_VAT", K},
                             {"PoprzednieBZ", K},
                             {"BladBO", S, 1},
                             {"PoprzednieBZ_VAT", K},
                             {"BladBO_VAT", S, 1},
                             {"BO_netto", K},
                             {"BZ_netto", K}});
    FWykazDokumentow->OnCalcFields = [this](KvnDataSet& d) { WykazDokumentowObliczenia(d); };
    // A refresh reads the rows anew, and with them their settlements and previous reports.
    FWykazDokumentow->BeforeRefresh = [this](KvnDataSet&) {
        FPoprzednieRaporty.clear();
        FOdejmowanieVat.clear();
        FNumeryWykazu.Wyczysc();
        WOdczycie([&] { CzytajSaldaDokumentow(); });
    };
    const std::initializer_list<ksiegi::Pole> konto = {{"SymbolKonta", S, 40},
                                                       {"NazwaKonta", S, 100},
                                                       {"NazwaSyntetyki", S, 60},
                                                       {"NazwaAnalityki", S, 100},
                                                       {"DotyczyKonta", S, 100},
                                                       {"Bilans", S, 1},
                                                       {"Zespol", S, 1},
                                                       {"Syntetyka", S, 7},
                                                       {"Szablon", S, 40},
                                                       {"NazwaKontaBezDotyczy", S, 100},
                                                       {"NazwaAnalitykiBezDotyczy", S, 100}};
    pola(*FWykazKsiegowan, {{"OpisKontrahenta", S, 100},
                            {"OpisDotyczy", S, 100},
                            {"GrupaDokumentow", S, 30},
                            {"OpisMiesiaca", S, 25},
                            {"OpisDokumentu", S, 40},
                            {"OpisDokumentuKB", S, 50},
                            {"OpisSrodka", S, 100},
                            {"PODZIAL", S, 5},
                            {"GRUPA", S, 3},
                            {"SWW", S, 15},
                            {"OpisRodzaju", S, 60},
                            {"OpisKlasyfikacji", S, 100}});
    pola(*FWykazKsiegowan, konto);
    FWykazKsiegowan->OnCalcFields = [this](KvnDataSet& d) {
        WOdczycie([&] { WykazKsiegowanObliczenia(d); });
    };
    FWykazKsiegowan->OnFilterRecord = [this](KvnDataSet& d, bool& accept) {
        accept = FWykazuKsiegowanSzablon.isEmpty() ||
                 KontoZgodneZWzorcami(
                     SymbolWiersza(Tekst(d, "KLUCZE"), Tekst(d, "PK_TYP_DOTYCZY"), Liczba(d, "PK_DOTYCZY")),
                     FWykazuKsiegowanSzablon);
    };
    pola(*FWykazObrotow, {{"OpisKontrahenta", S, 100},
                          {"OpisDotyczy", S, 100},
                          {"GrupaDokumentow", S, 30},
                          {"OpisMiesiaca", S, 25}});
    pola(*FWykazObrotow, konto);
    FWykazObrotow->OnCalcFields = [this](KvnDataSet& d) { WOdczycie([&] { WykazObrotowObliczenia(d); }); };
}

QString TdmDokumentyKsiegowe::SymbolWiersza(const QString& klucze, const QString& typ, int dotyczy) const {
    TPlanKont* plan = PlanKont();
    if (!plan || klucze.isEmpty())
        return {};
    QString symbol, nazwa, anazwa, bilans;
    bool ewidencja = false;
    plan->SymbolNazwaKonta(klucze, typ, dotyczy, symbol, nazwa, anazwa, bilans, ewidencja, false, false);
    return symbol;
}

// --- The document list ------------------------------------------------------------------------

void TdmDokumentyKsiegowe::WykazDokumentowOtworz(TKvnOpenDataObject& o) {
    TKvnClientDataSet& w = *FWykazDokumentow;
    w.Close();
    TWarunek warunek;
    const int klucz = Liczba(o, "WykazDokumentowKsiegowychKlucz");
    if (klucz > 0) {
        warunek.Dodaj(QStringLiteral("DK.Klucz = :klucz"), {klucz});
    } else {
        QString ogolny;
        QVariantList ogolneParams;
        WarunekWykazuDokumentowKsiegowych(o, 0, ogolny, ogolneParams);
        warunek.Dodaj(ogolny, ogolneParams);
        const int firmaOsoba = Liczba(o, "WykazDokumentowKsiegowychFirmaOsoba");
        const int adres = Liczba(o, "AdrMail");
        const auto mail = [&](const char* kolumna) {
            const QString jest =
                QStringLiteral("POSITION('@' IN COALESCE(%1, '')) > 0").arg(QString::fromLatin1(kolumna));
            if (adres == 1)
                warunek.Dodaj(jest);
            else if (adres == 2)
                warunek.Dodaj(QStringLiteral("NOT ") + jest);
        };
        if (firmaOsoba == 1) {
            warunek.Dodaj(QStringLiteral("DK.Firma > 0"));
            mail("FR.KorMail");
        } else if (firmaOsoba == 2) {
            warunek.Dodaj(QStringLiteral("DK.Pacjent > 0"));
            mail("PC.AdrMail");
        }
        const int rok = Tekst(o, "WykazDokumentowKsiegowychRok").toInt();
        if (rok > 0)
            warunek.Dodaj(QStringLiteral("DK.Rok = :rok"), {rok});
        WarunekMiesiecy(warunek, o, 0);
        if (Logiczne(o, "WykazDokumentowKsiegowychKragKosztow") && FRoczneDaneFinansowe)
            warunek.Dodaj(FRoczneDaneFinansowe->WarunekBleduKosztow(QStringLiteral("DK.Klucz")));
    }
    // A condition of the calling code, never typed text; its values come bound.
    const QString sql = Tekst(o, "Sql");
    if (!sql.isEmpty())
        warunek.Dodaj(u'(' + sql + u')', ksiegi::ParametrySql(o));
    if (warunek.czesci.isEmpty())
        return;
    const QString porzadek = PorzadekWykazu(o, QStringLiteral("DK.Rok, DK.Miesiac, DK.Nr_dokum"));
    FPoprzednieRaporty.clear();
    FOdejmowanieVat.clear();
    FNumeryWykazu.Wyczysc();
    QStringList zrodlo{QStringLiteral("FROM DokumentyKsiegowe DK")};
    zrodlo << kZlaczenia;
    QStringList tekst{QStringLiteral("SELECT DK.*,")};
    tekst << kKolumnyDokumentu;
    tekst.last() += u',';
    tekst << QStringLiteral("  TRIM(DK.Nr_dokum) AS NR_DOKUM_TRIM") << zrodlo;
    const QString gdzie = QStringLiteral("WHERE ") +
                          WarunekPodmiotuFinansowego(FPodmiot, QStringLiteral("DK")) +
                          QStringLiteral(" AND ") + warunek.Tekst();
    tekst << gdzie << QStringLiteral("ORDER BY ") + porzadek;
    // The settlements of the same documents, in one statement instead of one for each row.
    FSaldaDokumentowSql = {QStringLiteral("SELECT DK.Klucz, X.Winien, X.Ma, X.Rozliczone, X.Ilosc_sald")};
    FSaldaDokumentowSql << zrodlo
                        << QStringLiteral("  LEFT JOIN DANE_SALDA_DOKUMENTU(DK.Klucz, COALESCE(DK.Firma, 0), "
                                          "COALESCE(DK.Pacjent, 0), COALESCE(DK.Rok, 0)) X ON 1 = 1")
                        << gdzie;
    FSaldaDokumentowParams = warunek.params;
    FSaldaDokumentow.clear();
    w.QuickExecSQL(tekst, warunek.params);
    WOdczycie([&] { CzytajSaldaDokumentow(); });
}

void TdmDokumentyKsiegowe::CzytajSaldaDokumentow() {
    FSaldaDokumentow.clear();
    if (FSaldaDokumentowSql.isEmpty())
        return;
    auto q = NewQuery();
    q->SQL = FSaldaDokumentowSql;
    q->Params = FSaldaDokumentowParams;
    q->Open();
    for (; !q->Eof(); q->Next()) {
        TSaldoDokumentu& s = FSaldaDokumentow[q->Fields(0).AsInteger()];
        s.Winien = AsCurrency(q->Fields(1));
        s.Ma = AsCurrency(q->Fields(2));
        s.Rozliczone = q->Fields(3).AsString().trimmed();
        s.IloscSald = q->Fields(4).AsInteger();
    }
}

void TdmDokumentyKsiegowe::WykazDokumentowObliczenia(KvnDataSet& d) {
    const auto ustaw = [&d](const char* nazwa, const QString& wartosc) {
        KvnField& f = d.FieldByName(QString::fromLatin1(nazwa));
        f.SetAsString(wartosc.left(f.Size() > 0 ? f.Size() : wartosc.size()));
    };
    const auto kwota = [&d](const char* nazwa, KvnCurrency wartosc) {
        d.FieldByName(QString::fromLatin1(nazwa)).SetAsCurrency(wartosc);
    };
    const auto k = [&d](const char* nazwa) { return d.FieldByName(QString::fromLatin1(nazwa)).AsCurrency(); };
    OpisyWiersza(d);
    ustaw("OpisDokumentu", NumerWiersza(d, &FNumeryWykazu));
    ustaw("NiezgodnoscStron",
          Zaokraglona(k("WINIEN") - k("MA")) != KvnCurrency() ? QStringLiteral("?") : QString());
    ustaw("OpisMiesiacaVAT",
          Tekst(d, "VATROK") + u' ' + Parametr(QStringLiteral("Miesiace"), Tekst(d, "VATMIESIAC")));

    // What the opening did not read: in a read-only transaction of the row's own.
    std::unique_ptr<TKvnSqlQuery> q;
    const auto otworz = [&q](const QString& sql, const QVariantList& params) {
        if (!q)
            q = NewQuery();
        q->Close();
        q->SQL = {sql};
        q->Params = params;
        WOdczycie([&] { q->Open(); });
        return !q->Eof();
    };
    if (FWykazDokumentow->KvnDataSetCustomState().ReadAsBoolean(kStan, QStringLiteral("KASABANK"), false)) {
        const KvnCurrency bo = k("BO"), boVat = k("BO_VAT");
        const KvnCurrency bz = Zaokraglona(bo + k("WPLATY") - k("WYPLATY"));
        const KvnCurrency bzVat = Zaokraglona(boVat + k("WPLATY_VAT") - k("WYPLATY_VAT"));
        kwota("BZ", bz);
        kwota("BZ_VAT", bzVat);
        // The previous report of the register: the first of the latest day before this one, read
        // once per register and day of an opening.
        const int definicja = Liczba(d, "DEFINICJA");
        const QDateTime dzien = Data(d, "DATA_REJ");
        TPoprzedniRaport& p = FPoprzednieRaporty[{definicja, dzien.date()}];
        if (!p.Odczytany && dzien.isValid()) {
            p.Odczytany = true;
            if (otworz(
                    QStringLiteral("SELECT MAX(X.Data_rej) FROM DokumentyKsiegowe X WHERE X.Definicja = :d "
                                   "AND X.Data_rej < :dzien"),
                    {definicja, dzien.date().startOfDay()}) &&
                !q->Fields(0).IsNull()) {
                const QDate poprzedni = q->Fields(0).AsDateTime().date();
                if (otworz(
                        QStringLiteral(
                            "SELECT FIRST 1 CAST(COALESCE(P.Bo, 0) + COALESCE(P.Wplaty, 0) - "
                            "COALESCE(P.Wyplaty, "
                            "0) AS NUMERIC(18,4)), CAST(COALESCE(P.Bo_vat, 0) + COALESCE(P.Wplaty_vat, 0) - "
                            "COALESCE(P.Wyplaty_vat, 0) AS NUMERIC(18,4)) FROM DokumentyKsiegowe P WHERE "
                            "P.Definicja = :d AND P.Data_rej >= :od AND P.Data_rej < :do ORDER BY P.Klucz"),
                        {definicja, poprzedni.startOfDay(), poprzedni.addDays(1).startOfDay()})) {
                    p.Bz = Zaokraglona(AsCurrency(q->Fields(0)));
                    p.BzVat = Zaokraglona(AsCurrency(q->Fields(1)));
                }
            }
        }
        const KvnCurrency poprzednie = p.Bz, poprzednieVat = p.BzVat;
        kwota("PoprzednieBZ", poprzednie);
        kwota("PoprzednieBZ_VAT", poprzednieVat);
        ustaw("BladBO", Zaokraglona(poprzednie - bo) != KvnCurrency() ? QStringLiteral("?") : QString());
        ustaw("BladBO_VAT",
              Zaokraglona(poprzednieVat - boVat) != KvnCurrency() ? QStringLiteral("?") : QString());
        const std::pair<int, int> def{definicja, Liczba(d, "ROK")};
        auto flaga = FOdejmowanieVat.find(def);
        if (flaga == FOdejmowanieVat.end())
            flaga =
                FOdejmowanieVat
                    .emplace(def,
                             otworz(QStringLiteral("SELECT Odejmowac_vat FROM DefinicjeDokKsiegowych WHERE "
                                                   "Klucz = :k AND Rok = :r"),
                                    {def.first, def.second}) &&
                                 q->Fields(0).AsString().trimmed() == u"T")
                    .first;
        const bool odejmowac = flaga->second;
        kwota("BO_netto", odejmowac ? bo + boVat : bo - boVat);
        kwota("BZ_netto", odejmowac ? bz + bzVat : bz - bzVat);
    }

    // The settlement of the document in its own year, as the opening read it; a row the opening
    // did not see reads its own.
    const int klucz = Liczba(d, "KLUCZ");
    const int rok = Liczba(d, "ROK");
    auto saldo = FSaldaDokumentow.find(klucz);
    if (klucz > 0 && saldo == FSaldaDokumentow.end() &&
        otworz(QStringLiteral(
                   "SELECT Winien, Ma, Rozliczone, Ilosc_sald FROM DANE_SALDA_DOKUMENTU(:d, :f, :p, :r)"),
               {klucz, Liczba(d, "FIRMA"), Liczba(d, "PACJENT"), rok}))
        saldo =
            FSaldaDokumentow
                .emplace(klucz, TSaldoDokumentu{AsCurrency(q->Fields(0)), AsCurrency(q->Fields(1)),
                                                q->Fields(2).AsString().trimmed(), q->Fields(3).AsInteger()})
                .first;
    if (klucz > 0 && saldo != FSaldaDokumentow.end()) {
        const KvnCurrency winien = Zaokraglona(saldo->second.Winien);
        const KvnCurrency ma = Zaokraglona(saldo->second.Ma);
        const QString rozliczone = saldo->second.Rozliczone;
        const int ile = saldo->second.IloscSald;
        QString opis;
        OpisSalda(ile, rok, rozliczone, winien, ma, opis);
        ustaw("OpisSalda", opis);
        kwota("DS_Winien", winien);
        kwota("DS_Ma", ma);
        d.FieldByName(QStringLiteral("Ilosc_sald")).SetAsInteger(ile);
        ustaw("DS_Rozliczone", rozliczone);
    }
}

// --- The postings list and its sums -----------------------------------------------------------

QString TdmDokumentyKsiegowe::WarunekWykazKsiegowan(TKvnOpenDataObject& o, int ATryb, QVariantList& AParams) {
    TWarunek w;
    const int klucz = Liczba(o, "WykazDokumentowKsiegowychKlucz");
    if (klucz >= 1) {
        w.Dodaj(QStringLiteral("DK.Klucz = :klucz"), {klucz});
    } else {
        WarunekOgolny(w, o, ATryb);
        WarunekMiesiecy(w, o, ATryb);
        const QString korekta = Tekst(o, "WykazDokumentowKsiegowychKorekta");
        if (korekta == u"T")
            w.Dodaj(QStringLiteral("DK.VatKorekta = 'T'"));
        else if (korekta == u"N")
            w.Dodaj(QStringLiteral("(DK.VatKorekta IS NULL OR DK.VatKorekta <> 'T')"));
        const QString symbol = Tekst(o, "WykazDokumentowKsiegowychSymbol");
        if (!symbol.isEmpty())
            w.Dodaj(
                QStringLiteral(
                    "POSITION(UPPER(CAST(:symbol AS VARCHAR(40))) IN UPPER(COALESCE(PK.Symbol, ''))) > 0"),
                {symbol});
        const QString opis = Tekst(o, "WykazDokumentowKsiegowychOpis");
        if (!opis.isEmpty()) {
            const QString zawiera = QStringLiteral(
                "POSITION(UPPER(CAST(:opis%1 AS VARCHAR(250))) IN UPPER(COALESCE(%2, ''))) > 0");
            w.Dodaj(QStringLiteral("(") + zawiera.arg(1).arg(QStringLiteral("PK.OpisPK")) +
                        QStringLiteral(" OR ") + zawiera.arg(2).arg(QStringLiteral("DK.Opis")) +
                        QStringLiteral(
                            " OR EXISTS(SELECT 1 FROM DokumentyKasyBanku KB WHERE KB.Dokument = DK.Klucz "
                            "AND KB.Lp = PK.KasaBank AND ") +
                        zawiera.arg(3).arg(QStringLiteral("KB.Opis")) + QStringLiteral("))"),
                    {opis, opis, opis});
        }
        // Amounts with a point for decimals, to the grosz.
        const std::optional<KvnCurrency> odczyt =
            KvnCurrency::Parse(Tekst(o, "WykazDokumentowKsiegowychKwota").replace(u',', u'.'));
        const KvnCurrency kwota = odczyt ? odczyt->Rounded() : KvnCurrency();
        const QString strona = Tekst(o, "WykazDokumentowKsiegowychStrona");
        const auto rowna = [&](const QString& kolumna) {
            return QStringLiteral("(%1 = :%2a OR %1 = :%2b)").arg(kolumna, kolumna.mid(3));
        };
        if (strona == u"W" || strona == u"M") {
            const QString kolumna = strona == u"W" ? QStringLiteral("PK.Winien") : QStringLiteral("PK.Ma");
            if (kwota == KvnCurrency())
                w.Dodaj(kolumna + QStringLiteral(" <> 0"));
            else
                w.Dodaj(rowna(kolumna), {kwota.ToFixed(2), (-kwota).ToFixed(2)});
        } else if (kwota != KvnCurrency()) {
            w.Dodaj(QStringLiteral("(") + rowna(QStringLiteral("PK.Winien")) + QStringLiteral(" OR ") +
                        rowna(QStringLiteral("PK.Ma")) + QStringLiteral(")"),
                    {kwota.ToFixed(2), (-kwota).ToFixed(2), kwota.ToFixed(2), (-kwota).ToFixed(2)});
        }
        if (Logiczne(o, "WykazDokumentowKsiegowychKragKosztow") && FRoczneDaneFinansowe)
            w.Dodaj(FRoczneDaneFinansowe->WarunekBleduKosztow(QStringLiteral("DK.Klucz")));
        WarunekTypuKsiegowego(w, o);
    }
    const QString wzorce = Tekst(o, "DlaSzablonuKonta");
    if (!wzorce.isEmpty()) {
        if (TPlanKont* plan = PlanKont())
            w.Dodaj(plan->ListaSzablonowDoKluczy(QStringLiteral("PK.Klucze"), wzorce, QString(), 0));
    }
    // A condition of the calling code, never typed text; its values come bound.
    const QString sql = Tekst(o, "Sql");
    if (!sql.isEmpty())
        w.Dodaj(u'(' + sql + u')', ksiegi::ParametrySql(o));
    AParams = w.params;
    return w.Tekst();
}

void TdmDokumentyKsiegowe::WykazKsiegowanOtworz(TKvnOpenDataObject& o, const QString& ADodWar) {
    TKvnClientDataSet& w = *FWykazKsiegowan;
    w.Close();
    TWarunek warunek;
    QVariantList params;
    warunek.Dodaj(WarunekWykazKsiegowan(o, 0, params), params);
    // A condition of the calling code.
    warunek.Dodaj(ADodWar);
    const int srodek = Liczba(o, "SrodekTrwaly");
    if (srodek > 0)
        warunek.Dodaj(QStringLiteral("PK.Srodek = :srodek"), {srodek});
    if (warunek.czesci.isEmpty())
        return;
    const QString porzadek = PorzadekWykazu(
        o, QStringLiteral("DK.Rok, DK.Miesiac, PK.Dziennik, DK.Data_rej, DK.Klucz, PK.KasaBank, PK.Lp"));
    QStringList tekst{QStringLiteral("SELECT DK.*,")};
    tekst << kKolumnyDokumentu;
    tekst.last() += u',';
    tekst
        << QStringLiteral("  TRIM(DK.Nr_dokum) AS NR_DOKUM_TRIM, PK.Lp, PK.Dziennik, PK.Srodek, PK.KasaBank,")
        << QStringLiteral(
               "  PK.TypDotyczy AS PK_TYP_DOTYCZY, PK.Dotyczy AS PK_DOTYCZY, PK.Symbol AS PK_SYMBOL,")
        << QStringLiteral("  PK.Klucze, PK.Winien AS PK_WINIEN, PK.Ma AS PK_MA, PK.Wlt_kraj AS PK_WLT_KRAJ,")
        << QStringLiteral("  PK.Wlt_winien AS PK_WLT_WINIEN, PK.Wlt_ma AS PK_WLT_MA, PK.OpisPK,")
        << QStringLiteral(
               "  PK.Utworzyl AS PK_UTWORZYL, PK.Utworzono AS PK_UTWORZONO, PK.Zmienial AS PK_ZMIENIAL,")
        << QStringLiteral("  PK.Zmieniano AS PK_ZMIENIANO")
        << QStringLiteral("FROM PozDokumentowKsiegowych PK")
        << QStringLiteral("  JOIN DokumentyKsiegowe DK ON DK.Klucz = PK.Dokument") << kZlaczenia
        << QStringLiteral("WHERE ") + WarunekPodmiotuFinansowego(FPodmiot, QStringLiteral("DK")) +
               QStringLiteral(" AND ") + warunek.Tekst()
        << QStringLiteral("ORDER BY ") + porzadek;
    w.KvnDataSetCustomState().WriteAsString(kStan, QStringLiteral("KluczDokumentu"), QString());
    w.QuickExecSQL(tekst, warunek.params);
}

void TdmDokumentyKsiegowe::WykazuKsiegowanSzablon(const QString& ASzablon) {
    FWykazuKsiegowanSzablon = ASzablon.trimmed();
    FWykazKsiegowan->Close();
    FWykazKsiegowan->SetFiltered(!FWykazuKsiegowanSzablon.isEmpty());
}

void TdmDokumentyKsiegowe::OpisKontaWiersza(KvnDataSet& d, const QString& klucze, const QString& typ,
                                            int dotyczy) {
    const auto ustaw = [&d](const char* nazwa, const QString& wartosc) {
        KvnField& f = d.FieldByName(QString::fromLatin1(nazwa));
        f.SetAsString(wartosc.left(f.Size() > 0 ? f.Size() : wartosc.size()));
    };
    TOpisKontaWykazu& k = FOpisKontaWykazu;
    if (!k.Wazny || k.Klucze != klucze || k.TypDotyczy != typ || k.Dotyczy != dotyczy) {
        k = TOpisKontaWykazu{};
        k.Wazny = true;
        k.Klucze = klucze;
        k.TypDotyczy = typ;
        k.Dotyczy = dotyczy;
        bool ewidencja = false;
        if (TPlanKont* plan = PlanKont();
            plan && !klucze.isEmpty() &&
            plan->SymbolNazwaKonta(klucze, typ, dotyczy, k.Symbol, k.Nazwa, k.SNazwa, k.ANazwa, k.DNazwa,
                                   k.Bilans, ewidencja, false, true)) {
            k.NazwaBezDotyczy = plan->NazwaBezDotyczy_z_SymbolNazwaKonta();
            k.ANazwaBezDotyczy = plan->ANalitykaBezDotyczy_z_SymbolNazwaKonta();
        } else {
            k.Symbol.clear();
        }
    }
    if (k.Symbol.isEmpty())
        return;
    ustaw("SymbolKonta", k.Symbol);
    ustaw("NazwaKonta", k.Nazwa);
    ustaw("NazwaSyntetyki", k.SNazwa);
    ustaw("NazwaAnalityki", k.ANazwa);
    ustaw("DotyczyKonta", k.DNazwa);
    ustaw("Bilans", k.Bilans);
    ustaw("Zespol", k.Symbol.left(1));
    const qsizetype kreska = k.Symbol.indexOf(u'-');
    ustaw("Syntetyka", kreska < 0 ? k.Symbol : k.Symbol.left(kreska));
    auto* lista = dynamic_cast<TKvnClientDataSet*>(&d);
    const QString wzorzec =
        lista ? lista->KvnDataSetCustomState().ReadAsString(kStan, QStringLiteral("SZABLON")) : QString();
    if (!wzorzec.isEmpty())
        ustaw("Szablon", WypelnijWzorzec(k.Symbol, wzorzec));
}

void TdmDokumentyKsiegowe::WykazKsiegowanObliczenia(KvnDataSet& d) {
    OpisyWiersza(d);
    // The number of the last document described serves its following lines.
    TKvnParamList& stan = FWykazKsiegowan->KvnDataSetCustomState();
    const QString klucz = Tekst(d, "KLUCZ");
    QString opis;
    if (stan.ReadAsString(kStan, QStringLiteral("KluczDokumentu")) == klucz) {
        opis = stan.ReadAsString(kStan, QStringLiteral("OpisDokumentu"));
    } else {
        opis = NumerWiersza(d);
        stan.WriteAsString(kStan, QStringLiteral("KluczDokumentu"), klucz);
        stan.WriteAsString(kStan, QStringLiteral("OpisDokumentu"), opis);
    }
    d.FieldByName(QStringLiteral("OpisDokumentu")).SetAsString(opis);
    const int kasaBank = Liczba(d, "KASABANK");
    d.FieldByName(QStringLiteral("OpisDokumentuKB"))
        .SetAsString(kasaBank != 0 ? opis + u':' + QString::number(kasaBank) : opis);
    OpisKontaWiersza(d, Tekst(d, "KLUCZE"), Tekst(d, "PK_TYP_DOTYCZY"), Liczba(d, "PK_DOTYCZY"));
    if (const int srodek = Liczba(d, "SRODEK");
        srodek > 0 && stan.ReadAsBoolean(kStan, QStringLiteral("SRODEK"), false))
        OpisSrodkaWiersza(d, srodek);
}

// The fixed asset of a posting line, for the windows that ask for it: its inventory number and
// index name, its division, group and classification, and what they mean.
void TdmDokumentyKsiegowe::OpisSrodkaWiersza(KvnDataSet& d, int ASrodek) {
    const auto ustaw = [&d](const char* nazwa, const QString& wartosc) {
        KvnField& f = d.FieldByName(QString::fromLatin1(nazwa));
        f.SetAsString(wartosc.left(f.Size() > 0 ? f.Size() : wartosc.size()));
    };
    auto q = NewQuery();
    q->SQL = {
        QStringLiteral("SELECT S.NR_INWENT, S.PODZIAL, S.KSIEGOWOSC, I.NAZWA, I.GRUPA, I.SWW"),
        QStringLiteral("FROM SrodkiTrwale S LEFT JOIN Indeks I ON I.KLUCZ = S.SRODEK WHERE S.KLUCZ = :k")};
    q->Params = {ASrodek};
    q->Open();
    if (q->Eof())
        return;
    const QString grupa = Tekst(*q, "GRUPA");
    const QString sww = Tekst(*q, "SWW");
    const QString rodzaj = Tekst(*q, "KSIEGOWOSC");
    ustaw("OpisSrodka",
          Tekst(*q, "NR_INWENT") + QStringLiteral(", ") + TranslatePolish(Tekst(*q, "NAZWA"), false));
    ustaw("PODZIAL", Tekst(*q, "PODZIAL"));
    ustaw("GRUPA", grupa);
    ustaw("SWW", sww);
    static TKvnParamList pusty;
    TKvnProgram* program = TKvnProgram::Current();
    TKvnParamList& parametry = program ? program->Params : pusty;
    // An asset kept by its accounting division is described by it; any other by its group.
    if (!rodzaj.isEmpty() && rodzaj != u"0") {
        ustaw("OpisRodzaju", parametry.ReadAsString(QStringLiteral("PodzialSrodkowKsiegowy"), rodzaj));
        return;
    }
    ustaw("OpisRodzaju", parametry.ReadAsString(QStringLiteral("GrupySrodkow"), grupa));
    if (sww.isEmpty())
        return;
    auto k = NewQuery();
    k->SQL = {QStringLiteral("SELECT NAZWA FROM KlasyfikacjaSrodkow WHERE GRUPA = :g AND KST = :k")};
    k->Params = {grupa, sww};
    k->Open();
    if (!k->Eof())
        ustaw("OpisKlasyfikacji", TranslatePolish(Tekst(*k, "NAZWA"), false));
}

void TdmDokumentyKsiegowe::SumyWykazuKsiegowanOtworz(TKvnOpenDataObject& o) {
    const QDateTime pocz = Data(o, "WykazDokumentowKsiegowychDataPocz");
    const bool jestPoczatek = JestData(pocz);
    const bool pierwszyStycznia = jestPoczatek && pocz.date().month() == 1 && pocz.date().day() == 1;
    // Without a start date the three passes would select the same postings: the period alone runs.
    const bool passBO = jestPoczatek && (!pierwszyStycznia || !Logiczne(o, "WykazDokumentowUwzgledniajBO"));
    const bool passUb = jestPoczatek && !pierwszyStycznia;

    TKvnClientDataSet& s = SumyWykazuKsiegowan;
    if (!s.Active())
        s.CreateDataSet();
    s.SetLogChanges(false);
    s.EmptyDataSet();
    s.Append();
    const auto pole = [&s](const QString& nazwa) -> KvnField& { return s.FieldByName(nazwa); };
    for (KvnField* f : s.Fields())
        f->SetAsCurrency({});

    const auto przebieg = [&](int ATryb, KvnCurrency& wn, KvnCurrency& ma) {
        QVariantList params;
        const QString warunek = WarunekWykazKsiegowan(o, ATryb, params);
        auto q = NewQuery();
        q->SQL = {
            QStringLiteral("SELECT PK.Klucze, PK.TypDotyczy, PK.Dotyczy, CAST(SUM(COALESCE(PK.Winien, 0)) AS "
                           "NUMERIC(18,4)), CAST(SUM(COALESCE(PK.Ma, 0)) AS NUMERIC(18,4))"),
            QStringLiteral("FROM PozDokumentowKsiegowych PK"),
            QStringLiteral("  JOIN DokumentyKsiegowe DK ON DK.Klucz = PK.Dokument")};
        q->SQL << kZlaczenia
               << QStringLiteral("WHERE ") + WarunekPodmiotuFinansowego(FPodmiot, QStringLiteral("DK")) +
                      (warunek.isEmpty() ? QString() : QStringLiteral(" AND ") + warunek)
               << QStringLiteral("GROUP BY PK.Klucze, PK.TypDotyczy, PK.Dotyczy");
        q->Params = params;
        q->Open();
        wn = ma = {};
        for (; !q->Eof(); q->Next()) {
            if (!FWykazuKsiegowanSzablon.isEmpty() &&
                !KontoZgodneZWzorcami(SymbolWiersza(q->Fields(0).AsString().trimmed(),
                                                    q->Fields(1).AsString().trimmed(),
                                                    q->Fields(2).AsInteger()),
                                      FWykazuKsiegowanSzablon))
                continue;
            wn = (wn + AsCurrency(q->Fields(3))).Rounded();
            ma = (ma + AsCurrency(q->Fields(4))).Rounded();
        }
    };
    KvnCurrency rzWn, rzMa, wn, ma;
    if (passBO) {
        przebieg(1, wn, ma);
        pole(QStringLiteral("BO_Wn")).SetAsCurrency(wn);
        pole(QStringLiteral("BO_Ma")).SetAsCurrency(ma);
        rzWn = wn;
        rzMa = ma;
    }
    if (passUb) {
        przebieg(2, wn, ma);
        pole(QStringLiteral("Ub_Wn")).SetAsCurrency(wn);
        pole(QStringLiteral("Ub_Ma")).SetAsCurrency(ma);
        rzWn = (rzWn + wn).Rounded();
        rzMa = (rzMa + ma).Rounded();
    }
    przebieg(0, wn, ma);
    pole(QStringLiteral("Bz_Wn")).SetAsCurrency(wn);
    pole(QStringLiteral("Bz_Ma")).SetAsCurrency(ma);
    pole(QStringLiteral("Rz_Wn")).SetAsCurrency((rzWn + wn).Rounded());
    pole(QStringLiteral("Rz_Ma")).SetAsCurrency((rzMa + ma).Rounded());
    for (const char* okres : {"BO", "Ub", "Bz", "Rz"}) {
        const QString o2 = QString::fromLatin1(okres);
        const KvnCurrency w2 = pole(o2 + QStringLiteral("_Wn")).AsCurrency();
        const KvnCurrency m2 = pole(o2 + QStringLiteral("_Ma")).AsCurrency();
        pole(o2 + QStringLiteral("_SWn")).SetAsCurrency(m2 >= w2 ? KvnCurrency() : w2 - m2);
        pole(o2 + QStringLiteral("_SMa")).SetAsCurrency(m2 >= w2 ? m2 - w2 : KvnCurrency());
    }
    s.Post();
}

// --- The turnover statement -------------------------------------------------------------------

void TdmDokumentyKsiegowe::WykazObrotowOtworz(TKvnOpenDataObject& o) {
    TKvnClientDataSet& w = *FWykazObrotow;
    w.Close();
    TWarunek warunek;
    QString ogolny;
    QVariantList ogolneParams;
    const bool sumyMiesiecy = Logiczne(o, "WykazDokumentowKsiegowychSumyMiesiecy");
    WarunekWykazuDokumentowKsiegowych(o, 0, ogolny, ogolneParams);
    warunek.Dodaj(ogolny, ogolneParams);
    const int rokSum = Liczba(o, "WykazDokumentowKsiegowychRokSumMiesiecy");
    const QDateTime pocz = Data(o, "WykazDokumentowKsiegowychDataPocz");
    const QDateTime kon = Data(o, "WykazDokumentowKsiegowychDataKon");
    const int rokObrotow = Liczba(o, "WykazDokumentowKsiegowychRokObrotowISald");
    if (sumyMiesiecy && rokSum > 0) {
        warunek.Dodaj(QStringLiteral("PK.Rok = :roksum"), {rokSum});
    } else if (JestData(pocz) && JestData(kon)) {
        if (pocz.date().month() == 1 && pocz.date().day() == 1 &&
            !Logiczne(o, "WykazDokumentowUwzgledniajBO"))
            warunek.Dodaj(QStringLiteral("PK.Miesiac > 0"));
        if (kon.date().month() == 12 && kon.date().day() == 31 &&
            !Logiczne(o, "WykazDokumentowUwzgledniajBZ"))
            warunek.Dodaj(QStringLiteral("PK.Miesiac < 13"));
    } else if (rokObrotow > 0) {
        warunek.Dodaj(QStringLiteral("PK.Rok = :rokobrotow AND PK.Miesiac <= :miesiacobrotow"),
                      {rokObrotow, Liczba(o, "WykazDokumentowKsiegowychMiesiacObrotowISald")});
    }
    WarunekTypuKsiegowego(warunek, o);
    const QString wzorce = Tekst(o, "DlaSzablonuKonta");
    if (!wzorce.isEmpty()) {
        if (TPlanKont* plan = PlanKont())
            warunek.Dodaj(plan->ListaSzablonowDoKluczy(QStringLiteral("PK.Klucze"), wzorce, QString(), 0));
    }
    const QString sql = Tekst(o, "Sql");
    if (!sql.isEmpty())
        warunek.Dodaj(u'(' + sql + u')', ksiegi::ParametrySql(o));
    if (warunek.czesci.isEmpty())
        return;
    const QString grupy = QStringLiteral("PK.Klucze, PK.TypDotyczy, PK.Dotyczy, PK.Rok, PK.Miesiac, "
                                         "DK.Definicja, DF.Typ, DF.Rodzaj, DF.Podrodzaj, "
                                         "DF.Nazwa, DK.Zaklad, ZK.Ident, ZK.Nazwa, DK.Firma, FR.Nazwa, "
                                         "FR.Grupa, FR.Nip, FR.Ue_kraj, FR.Ue_nip, "
                                         "DK.Pacjent, PC.Nazwisko, PC.Imie, PC.Pesel, PK.Wlt_kraj");
    QStringList tekst{
        QStringLiteral("SELECT PK.Klucze, PK.Rok, PK.Miesiac, DK.Definicja, DK.Zaklad, DK.Firma, "
                       "DK.Pacjent, PK.TypDotyczy AS PK_TYP_DOTYCZY, PK.Dotyczy AS PK_DOTYCZY, "
                       "PK.Wlt_kraj AS PK_WLT_KRAJ,")};
    tekst << kKolumnyDokumentu;
    tekst.last() += u',';
    tekst << QStringLiteral("  CAST(SUM(COALESCE(PK.Winien, 0)) AS NUMERIC(18,4)) AS PK_WINIEN, "
                            "CAST(SUM(COALESCE(PK.Ma, 0)) AS NUMERIC(18,4)) AS PK_MA,")
          << QStringLiteral("  CAST(SUM(COALESCE(PK.Wlt_winien, 0)) AS NUMERIC(18,4)) AS PK_WLT_WINIEN, "
                            "CAST(SUM(COALESCE(PK.Wlt_ma, 0)) AS NUMERIC(18,4)) AS PK_WLT_MA")
          << QStringLiteral("FROM PozDokumentowKsiegowych PK")
          << QStringLiteral("  JOIN DokumentyKsiegowe DK ON DK.Klucz = PK.Dokument") << kZlaczenia
          << QStringLiteral("WHERE ") + WarunekPodmiotuFinansowego(FPodmiot, QStringLiteral("DK")) +
                 QStringLiteral(" AND ") + warunek.Tekst()
          << QStringLiteral("GROUP BY ") + grupy;
    FOpisKontaWykazu = TOpisKontaWykazu{};
    w.QuickExecSQL(tekst, warunek.params);
}

void TdmDokumentyKsiegowe::WykazObrotowObliczenia(KvnDataSet& d) {
    OpisyWiersza(d);
    if (FWykazObrotow->KvnDataSetCustomState().ReadAsBoolean(
            kStan, QStringLiteral("BLOKADAOBSLUGISYMBOLUKONTA"), false))
        return;
    OpisKontaWiersza(d, Tekst(d, "KLUCZE"), Tekst(d, "PK_TYP_DOTYCZY"), Liczba(d, "PK_DOTYCZY"));
    if (!FOpisKontaWykazu.Symbol.isEmpty()) {
        d.FieldByName(QStringLiteral("NazwaKontaBezDotyczy"))
            .SetAsString(FOpisKontaWykazu.NazwaBezDotyczy.left(100));
        d.FieldByName(QStringLiteral("NazwaAnalitykiBezDotyczy"))
            .SetAsString(FOpisKontaWykazu.ANazwaBezDotyczy.left(100));
    }
}
