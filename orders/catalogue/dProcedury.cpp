#include "orders/catalogue/dProcedury.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/dataset/KvnRegisterDataSet.h"
#include "framework/program/KvnParamList.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncPolish.h"
#include "framework/text/KvnFuncText.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "helpers/medfunc/MedFuncLab.h"
#include "platform/core/KvnError.h"

namespace {

void FormatDat(KvnDataSet& d) {
    for (const char* pole : {"DATA_OD", "DATA_DO"})
        if (KvnField* f = d.FindField(QString::fromLatin1(pole)))
            f->SetDisplayFormat(QStringLiteral("dd/mm/yyyy"));
}

// Whether another procedure than the key has the column's value; an empty value is no one's.
bool InnaMa(const char* kolumna, const QString& wartosc, int klucz) {
    if (wartosc.isEmpty())
        return false;
    auto query = NewQuery();
    query->SQL = {QStringLiteral("SELECT FIRST 1 Klucz FROM Procedury WHERE TRIM(%1) = :w AND Klucz <> :k")
                      .arg(QLatin1String(kolumna))};
    query->Params = {TranslatePolish(wartosc, true), klucz};
    query->Open();
    return !query->IsEmpty();
}

bool Istnieje(const QString& sql, int klucz) {
    auto query = NewQuery();
    query->SQL = {sql};
    query->Params = {klucz};
    query->Open();
    return !query->IsEmpty();
}

} // namespace

TdmProcedury::TdmProcedury(QObject* owner) : QObject(owner) {
    TKvnDataSetProvider* provider = nullptr;
    m_procedury = NowyZbiorRejestru(this, QStringLiteral("Procedury"), provider);
    m_procedury->AfterOpen = [](KvnDataSet& d) { FormatDat(d); };
    m_procedury->BeforePost = [this](KvnDataSet&) { PrzedZapisemProcedury(); };

    m_wykaz = NowyZbiorRejestru(this, QStringLiteral("WykazProcedur"), provider);
    m_wykaz->AddField(QStringLiteral("OpisAktywna"), KvnFieldType::String, 1, KvnFieldKind::Calculated);
    m_wykaz->OnCalcFields = [](KvnDataSet& d) {
        d.FieldByName(QStringLiteral("OpisAktywna"))
            .SetAsString(Tekst(d, "AKTYWNA") == QLatin1String("N") ? QStringLiteral("N") : QString());
    };
    m_wykaz->AfterOpen = [](KvnDataSet& d) {
        FormatDat(d);
        if (KvnField* cena = d.FindField(QStringLiteral("CENA")))
            cena->SetDisplayFormat(QStringLiteral("### ### ##0.00"));
    };

    m_proceduryZakladu = NowyZbiorRejestru(this, QStringLiteral("ProceduryZakladu"), provider);
    const struct {
        const char* nazwa;
        KvnFieldType typ;
        int rozmiar;
    } wyliczane[] = {
        {"NazwaProcedury", KvnFieldType::String, 250},
        {"MKPM", KvnFieldType::String, 15},
        {"Symbol", KvnFieldType::String, 30},
        {"Typ", KvnFieldType::String, 1},
        {"OpisTypu", KvnFieldType::String, 25},
        {"Aktywna", KvnFieldType::String, 1},
        {"Wersja", KvnFieldType::Integer, 0},
        {"Cena", KvnFieldType::Float, 0},
        {"Punkty", KvnFieldType::Float, 0},
        {"NazwaZakladu", KvnFieldType::String, 100},
        {"IdentZakladu", KvnFieldType::String, 15},
        {"NazwaPracowni", KvnFieldType::String, 80},
        {"NazwaFirmy", KvnFieldType::String, 100},
    };
    for (const auto& w : wyliczane)
        m_proceduryZakladu->AddField(QString::fromLatin1(w.nazwa), w.typ, w.rozmiar,
                                     KvnFieldKind::Calculated);
    m_proceduryZakladu->OnCalcFields = [this](KvnDataSet&) { OpisProceduryZakladu(); };
}

TdmProcedury::~TdmProcedury() = default;

int TdmProcedury::ProceduraICD9(const QString& AKod) {
    auto query = TdmDataBase::GlobalRequired().NewQuery();
    if (!Czytaj(*query,
                QStringLiteral("SELECT FIRST 1 Klucz FROM Procedury WHERE MKPM = :k AND "
                               "(Aktywna IS NULL OR Aktywna <> 'N') ORDER BY Klucz"),
                AKod))
        return 0;
    return query->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
}

// --- The procedure ------------------------------------------------------------------------------

void TdmProcedury::ProceduryOtworz(int AKlucz) {
    m_procedury->Close();
    m_procedury->QuickExecSQL({QStringLiteral("SELECT * FROM Procedury WHERE Klucz = :klucz")}, {AKlucz});
}

void TdmProcedury::ProceduryOtworz(TKvnOpenDataObject&) {
    m_procedury->Close();
}

void TdmProcedury::ProceduryAppend() {
    KvnRegisterDataSet(this, *m_procedury, {}, QStringLiteral("DAJ_PROCEDURE"))
        .AppendWithKey([this](int klucz) { ProceduryOtworz(klucz); });
}

void TdmProcedury::ProceduryZapisz() {
    KvnRegisterDataSet(this, *m_procedury).Save();
}

void TdmProcedury::ProceduryAnuluj() {
    AnulujWiersz(*m_procedury);
}

void TdmProcedury::ProceduryUsun() {
    PrzedUsunieciemProcedury();
    const int klucz = Liczba(*m_procedury, "KLUCZ");
    WTransakcji(this, [this, klucz] {
        auto query = NewQuery();
        query->SQL = {QStringLiteral("DELETE FROM ProceduryZakladu WHERE Procedura = :p")};
        query->Params = {klucz};
        query->ExecSQL();
        UsunWiersz(this, *m_procedury);
    });
}

void TdmProcedury::ProceduryWyczysc() {
    KvnRegisterDataSet(this, *m_procedury).Clear();
}

void TdmProcedury::PrzedZapisemProcedury() {
    KvnDataSet& d = *m_procedury;
    if (!m_wczasieImportu) {
        if (Tekst(d, "NAZWA").isEmpty())
            throw EKvnError(QStringLiteral("Brak nazwy procedury"));
        const QString symbol = Tekst(d, "SYMBOL");
        const QString mkpm = Tekst(d, "MKPM");
        if (symbol.isEmpty() && mkpm.isEmpty())
            throw EKvnError(QStringLiteral("Brak symbolu/kodu procedury"));
        const int klucz = Liczba(d, "KLUCZ");
        if (InnaMa("Symbol", symbol, klucz))
            throw EKvnError(QStringLiteral("Istnieje już symbol : ") + symbol);
        if (InnaMa("MKPM", mkpm, klucz))
            throw EKvnError(QStringLiteral("Istnieje już kod ICD-9 : ") + mkpm);
        if (Tekst(d, "TYP") == QLatin1String("L") && !mkpm.isEmpty()) {
            const QString probka = KodBadaniaZMKPM(mkpm);
            if (probka.isEmpty() || probka.size() > 3)
                throw EKvnError(QStringLiteral("Brak lub błędny kod próbki w kodzie procedury laboratorium"));
        }
    }
    KvnField& nadrzedna = d.FieldByName(QStringLiteral("NADRZEDNA"));
    if (!nadrzedna.IsNull() && nadrzedna.AsInteger() == 0)
        nadrzedna.Clear();
}

void TdmProcedury::PrzedUsunieciemProcedury() {
    const int klucz = Liczba(*m_procedury, "KLUCZ");
    if (Istnieje(QStringLiteral("SELECT FIRST 1 Klucz FROM Historia WHERE Procedura = :p"), klucz))
        throw EKvnError(QStringLiteral("Procedura jest wykorzystywana w historii chorób"));
    if (Istnieje(
            QStringLiteral("SELECT FIRST 1 Skladnik FROM SkladnikiCen WHERE Skladnik = :p AND Typ = 'R'"),
            klucz))
        throw EKvnError(QStringLiteral("Procedura jest wykorzystywana w cenniku sprzedaży"));
}

// --- The list -----------------------------------------------------------------------------------

void TdmProcedury::WykazProcedurOtworz(TKvnOpenDataObject& o) {
    QStringList warunki;
    QVariantList params;
    const auto poczatek = [&](const char* kolumna, const char* nazwa) {
        const QString wartosc = Tekst(o, nazwa);
        if (wartosc.isEmpty())
            return false;
        warunki << QStringLiteral("UPPER(P.%1) STARTING WITH :p").arg(QLatin1String(kolumna));
        params << TranslatePolish(wartosc.toUpper(), true);
        return true;
    };
    const bool mkpm = poczatek("MKPM", "MKPM");
    const bool symbol = poczatek("Symbol", "Symbol");
    poczatek("KodBadaniaNFZ", "KodBadaniaNFZ");
    const QString nazwa = Tekst(o, "Nazwa");
    if (!nazwa.isEmpty()) {
        const QString stored = TranslatePolish(nazwa, true);
        bool ascii = true;
        for (const QChar c : stored)
            ascii = ascii && c.unicode() < 0x80;
        if (ascii) {
            // CONTAINING ignores the case of plain letters: the other spellings find the same rows.
            warunki << QStringLiteral("P.Nazwa CONTAINING :p");
            params << stored;
        } else {
            warunki << QStringLiteral(
                "(P.Nazwa CONTAINING :p OR P.Nazwa CONTAINING :p OR P.Nazwa CONTAINING :p OR "
                "UPPER(P.Nazwa) CONTAINING :p)");
            params << stored << TranslatePolish(CapitalizeFirst(nazwa), true) << stored.toUpper()
                   << stored.toUpper();
        }
    }
    const QString typ = Tekst(o, "Typ");
    if (!typ.isEmpty()) {
        warunki << QStringLiteral("P.Typ = :typ");
        params << typ;
    }
    const QString aktywna = Tekst(o, "Aktywna");
    if (aktywna == QLatin1String("T"))
        warunki << QStringLiteral("(P.Aktywna IS NULL OR P.Aktywna = 'T')");
    else if (aktywna == QLatin1String("N"))
        warunki << QStringLiteral("P.Aktywna = 'N'");
    const int zaklad = Liczba(o, "zaklad");
    if (Logiczne(o, "DlaZakladu") && zaklad > 0) {
        warunki << QStringLiteral(
            "EXISTS (SELECT 1 FROM ProceduryZakladu PZ WHERE PZ.Zaklad = :z AND PZ.Procedura = P.Klucz)");
        params << zaklad;
    }
    if (Logiczne(o, "DlaNFZ"))
        warunki << QStringLiteral("P.Wersja = (SELECT MAX(Wersja) FROM Procedury) AND P.NFZ = 'T'");
    QString porzadek = Tekst(o, "Order");
    if (porzadek.isEmpty())
        porzadek = mkpm     ? QStringLiteral("P.MKPM")
                   : symbol ? QStringLiteral("P.Symbol")
                            : QStringLiteral("P.Nazwa_PL, P.Nazwa");
    QStringList sql = {QStringLiteral(
        "SELECT P.Klucz, P.Typ, P.Symbol, P.MKPM, P.Nadrzedna, P.Punkty, P.Zestaw, P.ZZestaw, "
        "P.Id_tabeli_proc, P.Nazwa, P.Cena, P.Aktywna, P.Wersja, P.Stara_MKPM, P.Stara_nazwa, "
        "P.KodBadaniaNFZ, P.Techniczne, P.NFZ, P.Internet, P.Html, P.HtmlK, P.MKPM_NFZ, P.Data_od, "
        "P.Data_do, P.Utworzyl, P.Zmienial, P.Utworzono, P.Zmieniano FROM Procedury P")};
    sql << KlauzulaWhere(warunki);
    sql << QStringLiteral("ORDER BY ") + porzadek;
    m_wykaz->Close();
    m_wykaz->QuickExecSQL(sql, params);
}

// --- Procedures of a unit -----------------------------------------------------------------------

void TdmProcedury::PodlaczProcedureZakladu(int AZaklad, int AProcedura, bool ABezZapisu) {
    if (!m_proceduryZakladu->Active())
        m_proceduryZakladu->QuickExecSQL(
            {QStringLiteral("SELECT * FROM ProceduryZakladu WHERE Zaklad = :z AND Procedura = :p")},
            {AZaklad, AProcedura});
    m_proceduryZakladu->Append();
    m_proceduryZakladu->FieldByName(QStringLiteral("ZAKLAD")).SetAsInteger(AZaklad);
    m_proceduryZakladu->FieldByName(QStringLiteral("PROCEDURA")).SetAsInteger(AProcedura);
    if (!ABezZapisu)
        ProceduryZakladuZapisz();
}

void TdmProcedury::OdlaczProcedureZakladu() {
    UsunBiezacyWiersz(this, *m_proceduryZakladu);
}

void TdmProcedury::ProceduryZakladuZapisz() {
    KvnRegisterDataSet(this, *m_proceduryZakladu).Save();
}

void TdmProcedury::ProceduryZakladuAnuluj() {
    AnulujWiersz(*m_proceduryZakladu);
}

void TdmProcedury::ProceduraDoZbioru(TKvnClientDataSet& AZbior, int AKlucz) {
    AZbior.QuickExecSQL({QStringLiteral("SELECT * FROM Procedury WHERE Klucz = :k")}, {AKlucz});
}

QHash<QString, QString> TdmProcedury::OpisProcedury(int AKlucz) {
    QHash<QString, QString> opis;
    auto query = NewQuery();
    query->SQL = {QStringLiteral("SELECT NAZWA, MKPM, SYMBOL FROM Procedury WHERE Klucz = :k")};
    query->Params = {AKlucz};
    query->Open();
    for (const char* pole : {"NAZWA", "MKPM", "SYMBOL"})
        opis.insert(QString::fromLatin1(pole),
                    query->IsEmpty() ? QString()
                                     : query->FieldByName(QString::fromLatin1(pole)).AsString().trimmed());
    return opis;
}

bool TdmProcedury::MaProceduryZakladu(int AZaklad) {
    return Istnieje(QStringLiteral("SELECT FIRST 1 Procedura FROM ProceduryZakladu WHERE Zaklad = :z"),
                    AZaklad);
}

void TdmProcedury::OpisProceduryZakladu() {
    KvnDataSet& d = *m_proceduryZakladu;
    const auto ustaw = [&d](const char* nazwa, const QVariant& wartosc) {
        KvnField& f = d.FieldByName(QString::fromLatin1(nazwa));
        if (wartosc.isNull())
            f.Clear();
        else
            f.SetAsVariant(wartosc);
    };
    auto query = NewQuery();
    if (Czytaj(*query,
               QStringLiteral("SELECT Nazwa, MKPM, Symbol, Typ, Aktywna, Wersja, Cena, Punkty FROM Procedury "
                              "WHERE Klucz = :k"),
               Liczba(d, "PROCEDURA"))) {
        const QString typ = Tekst(*query, "TYP");
        ustaw("NazwaProcedury", Tekst(*query, "NAZWA"));
        ustaw("MKPM", Tekst(*query, "MKPM"));
        ustaw("Symbol", Tekst(*query, "SYMBOL"));
        ustaw("Typ", typ);
        ustaw("OpisTypu",
              typ.isEmpty() ? QString() : PodmiotParams(0).ReadAsString(QStringLiteral("TypyProcedur"), typ));
        ustaw("Aktywna", Tekst(*query, "AKTYWNA") == QLatin1String("N") ? QStringLiteral("N") : QString());
        ustaw("Wersja", query->FieldByName(QStringLiteral("WERSJA")).Value());
        ustaw("Cena", query->FieldByName(QStringLiteral("CENA")).Value());
        ustaw("Punkty", query->FieldByName(QStringLiteral("PUNKTY")).Value());
    }
    if (Czytaj(*query, QStringLiteral("SELECT Nazwa, Ident FROM Zaklady WHERE Klucz = :k"),
               Liczba(d, "ZAKLAD"))) {
        ustaw("NazwaZakladu", Tekst(*query, "NAZWA"));
        ustaw("IdentZakladu", Tekst(*query, "IDENT"));
    }
    if (const int pracownia = Liczba(d, "WYK_ZAKLAD"); pracownia > 0)
        ustaw("NazwaPracowni", OpisObiektuZapytaniem(*query, QStringLiteral("M"), pracownia).left(80));
    if (const int firma = Liczba(d, "WYK_FIRMA"); firma > 0)
        ustaw("NazwaFirmy", OpisObiektuZapytaniem(*query, QStringLiteral("K"), firma).left(100));
}

// --- ICD-10 -------------------------------------------------------------------------------------

void TdmProcedury::ICD10DoDrzewa(KvnDataSet& d) {
    auto query = NewQuery();
    query->SQL = {QStringLiteral("SELECT Rozdzial, Grupa, Podgrupa, Kod, Kod4, Etykieta FROM ICD_10 "
                                 "ORDER BY Rozdzial, Grupa, Podgrupa, Kod, Kod4")};
    query->Open();
    KvnField& rozdzial = d.FieldByName(QStringLiteral("Rozdzial"));
    KvnField& grupa = d.FieldByName(QStringLiteral("Key1"));
    KvnField& kod = d.FieldByName(QStringLiteral("Key2"));
    KvnField& wynik = d.FieldByName(QStringLiteral("Result"));
    KvnField& nazwa2 = d.FieldByName(QStringLiteral("Name2"));
    KvnField& opis = d.FieldByName(QStringLiteral("Opis"));
    const int cRozdzial = query->FieldIndex(QStringLiteral("ROZDZIAL"));
    const int cGrupa = query->FieldIndex(QStringLiteral("GRUPA"));
    const int cKod = query->FieldIndex(QStringLiteral("KOD"));
    const int cKod4 = query->FieldIndex(QStringLiteral("KOD4"));
    const int cEtykieta = query->FieldIndex(QStringLiteral("ETYKIETA"));
    for (; !query->Eof(); query->Next()) {
        const auto tekst = [&query](int kolumna) { return query->Fields(kolumna).AsString().trimmed(); };
        const QString k = tekst(cKod);
        const QString k4 = tekst(cKod4);
        const QString etykieta = TranslatePolish(tekst(cEtykieta), false);
        d.Append();
        rozdzial.SetAsString(tekst(cRozdzial));
        grupa.SetAsString(tekst(cGrupa));
        kod.SetAsString(k + k4);
        wynik.SetAsString(!k.isEmpty() && !k4.isEmpty() ? k + u'.' + k4 : k + k4);
        nazwa2.SetAsString(etykieta.left(120));
        opis.SetAsString(etykieta.left(120));
        d.Post();
    }
}
