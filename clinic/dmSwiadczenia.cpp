#include "clinic/dmSwiadczenia.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "framework/dataset/KvnFields.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/dataset/KvnRegisterDataSet.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnWzorLike.h"
#include "helpers/finfunc/FinFuncFields.h"
#include "helpers/medfunc/MedFuncCodes.h"
#include "nfz/contracts/dProduktyUmowy.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"

#include <QRegularExpression>
#include <map>

namespace {

const QString kKlucz = QStringLiteral("KLUCZ");

// An order the callers give is written into the statement: only column names, commas and
// the direction words may stand there.
QString Porzadek(const QString& order) {
    static const QRegularExpression kolumny(
        QStringLiteral(
            "^\\s*[A-Za-z_][A-Za-z0-9_.]*(\\s+(ASC|DESC))?(\\s*,\\s*[A-Za-z_][A-Za-z0-9_.]*(\\s+(ASC|"
            "DESC))?)*\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    if (order.trimmed().isEmpty())
        return QStringLiteral("SW.Symbol");
    if (!kolumny.match(order).hasMatch())
        throw EKvnError(QStringLiteral("Niepoprawny porządek wykazu świadczeń: %1").arg(order));
    return order.trimmed();
}

QString TekstPola(TKvnOpenDataObject& o, const char* name) {
    TKvnOpenDataField* f = o.FindField(QString::fromLatin1(name));
    return f ? f->AsString().trimmed() : QString();
}

bool Zaznaczone(TKvnOpenDataObject& o, const char* name) {
    TKvnOpenDataField* f = o.FindField(QString::fromLatin1(name));
    return f && f->AsBoolean();
}

void Ustaw(TKvnFields& f, const char* name, const QVariant& value) {
    if (TKvnField* field = f.FindField(QString::fromLatin1(name)))
        field->SetAsString(value.toString());
}

// The condition on the entry's activity: 'T' active or unmarked, 'N' inactive.
void WarunekAktywnych(const QString& aktywne, QStringList& warunki) {
    if (aktywne == u"T")
        warunki << QStringLiteral("COALESCE(SW.Aktywne, '') IN ('', 'T')");
    else if (aktywne == u"N")
        warunki << QStringLiteral("SW.Aktywne = 'N'");
}

} // namespace

TdmSwiadczenia::TdmSwiadczenia(QObject* owner) : QObject(owner) {
    TKvnDataSetProvider* provider = nullptr;
    m_swiadczenia = NowyZbiorRejestru(this, QStringLiteral("Swiadczenia"), provider);
    m_swiadczenia->BeforePost = [this](KvnDataSet&) { PrzedZapisem(); };
    m_swiadczenia->BeforeDelete = [this](KvnDataSet&) { PrzedUsunieciem(); };
    m_swiadczenia->AfterScroll = [this](KvnDataSet& d) {
        if (Synchronizacja && MaWiersz(d))
            OtworzPodrzedne(Liczba(d, "KLUCZ"));
    };
    m_swiadczenia->AfterClose = [this](KvnDataSet&) {
        for (TKvnClientDataSet* d : {m_punkty, m_zaklady, m_icd10})
            d->Close();
    };

    m_punkty = NowyZbiorRejestru(this, QStringLiteral("Punkty_swiadczen"), provider);
    m_punkty->AfterOpen = [](KvnDataSet& d) { UstawFormatDaty(d); };
    m_zaklady = NowyZbiorRejestru(this, QStringLiteral("SwiadczeniaZakladu"), provider);
    m_icd10 = NowyZbiorRejestru(this, QStringLiteral("Swiadczenia_ICD10"), provider);
    // The description routine fills the record's mirror, which the standard mode does not build.
    m_icd10->KvnCalcMode = kvncmOnBoth;
    m_icd10->AddField(QStringLiteral("Nazwa"), KvnFieldType::String, 200, KvnFieldKind::Calculated);
    m_icd10->OnCalcFields = [this](KvnDataSet&) {
        OpisICD10Rekordu(m_icd10->KvnFields(), QStringLiteral("ROZPOZNANIE"), QStringLiteral("Nazwa"));
    };

    m_wykaz = NowyZbiorRejestru(this, QStringLiteral("WykazSwiadczen"), provider);
    m_wykaz->KvnRemoteCalcCount = 50;
    m_wykaz->KvnKeyCalcFields = QStringLiteral("KluczSwiadczenia;KluczProduktu;Wyroznik");
    m_wykaz->KvnCalcMode = kvncmOnDataSet;
    for (const auto& [nazwa, dlugosc] :
         std::initializer_list<std::pair<const char*, int>>{{"Nazwa", 2000},
                                                            {"OpisProduktu", 220},
                                                            {"Grupa", 5},
                                                            {"NazwaGrupy", 250},
                                                            {"AOS_param", 1000},
                                                            {"AOS_listy", 1000},
                                                            {"AOS_opis", 4000}})
        m_wykaz->AddField(QString::fromLatin1(nazwa), KvnFieldType::String, dlugosc,
                          KvnFieldKind::Calculated);
    m_wykaz->AddField(QStringLiteral("PunktyGrupy"), KvnFieldType::Float, 0, KvnFieldKind::Calculated);
    m_wykaz->OnCalcFields = [this](KvnDataSet&) { WykazOblicz(m_wykaz->KvnFields()); };
}

TdmSwiadczenia::~TdmSwiadczenia() = default;

void TdmSwiadczenia::OtworzSwiadczenia(const QStringList& warunki, const QVariantList& params,
                                       const QString& order) {
    QStringList sql = {QStringLiteral("SELECT SW.* FROM Swiadczenia SW")};
    sql << KlauzulaWhere(warunki);
    sql << QStringLiteral("ORDER BY ") + Porzadek(order);
    m_swiadczenia->Close();
    m_swiadczenia->QuickExecSQL(sql, params);
}

void TdmSwiadczenia::SwiadczeniaOtworz() {
    OtworzSwiadczenia({}, {}, {});
}

void TdmSwiadczenia::SwiadczeniaOtworz(int AKlucz) {
    SetKluczSwiadczenia(AKlucz);
}

void TdmSwiadczenia::SwiadczeniaOtworz(TKvnOpenDataObject& o) {
    QStringList warunki;
    QVariantList params;
    WarunekAktywnych(TekstPola(o, "Aktywne").toUpper(), warunki);
    // "%" in a seek text stands for any text, as the look-ups' hint says.
    if (const QString nazwa = TekstPola(o, "Nazwa"); !nazwa.isEmpty()) {
        warunki << QStringLiteral("UPPER(SW.Nazwa) LIKE :nazwa ESCAPE '\\'");
        params << WzorZawieraLike(nazwa);
    }
    if (const QString symbol = TekstPola(o, "Symbol"); !symbol.isEmpty()) {
        warunki << QStringLiteral("UPPER(SW.Symbol) LIKE :symbol ESCAPE '\\'");
        params << WzorZawieraLike(symbol);
    }
    if (const int rok = Liczba(o, "Rok"); rok > 0) {
        warunki << QStringLiteral(
            "EXISTS (SELECT 1 FROM Punkty_swiadczen PS WHERE PS.Swiadczenie = SW.Klucz AND "
            "PS.Rok = :rok)");
        params << rok;
    }
    OtworzSwiadczenia(warunki, params, TekstPola(o, "Order"));
}

void TdmSwiadczenia::SetKluczSwiadczenia(int AKlucz) {
    const bool nowe = AKlucz == 0;
    m_klucz = nowe ? TdmDataBase::GlobalRequired().FetchKey(QStringLiteral("DAJ_PROCEDURE")) : AKlucz;
    OtworzSwiadczenia({QStringLiteral("SW.Klucz = :klucz")}, {m_klucz}, {});
    m_punkty->Close();
    m_punkty->QuickExecSQL({QStringLiteral("SELECT * FROM Punkty_swiadczen WHERE swiadczenie = :klucz"),
                            QStringLiteral("ORDER BY rok, id_pakietu, data_od")},
                           {m_klucz});
    if (!nowe)
        return;
    m_swiadczenia->Append();
    m_swiadczenia->FieldByName(kKlucz).SetAsInteger(m_klucz);
    m_punkty->Append();
    m_punkty->FieldByName(QStringLiteral("SWIADCZENIE")).SetAsInteger(m_klucz);
}

void TdmSwiadczenia::SwiadczeniaNowe() {
    const int klucz = TdmDataBase::GlobalRequired().FetchKey(QStringLiteral("DAJ_PROCEDURE"));
    if (!m_swiadczenia->Active())
        OtworzSwiadczenia({QStringLiteral("SW.Klucz = :klucz")}, {klucz}, {});
    m_klucz = klucz;
    m_swiadczenia->Append();
    m_swiadczenia->FieldByName(kKlucz).SetAsInteger(klucz);
}

void TdmSwiadczenia::SwiadczeniaZapisz() {
    WTransakcji(this, [this] {
        KvnRegisterDataSet(this, *m_swiadczenia).Save();
        if (m_punkty->Active())
            KvnRegisterDataSet(this, *m_punkty).Save();
    });
}

void TdmSwiadczenia::SwiadczeniaAnuluj() {
    if (m_punkty->Active())
        AnulujWiersz(*m_punkty);
    if (m_swiadczenia->Active())
        AnulujWiersz(*m_swiadczenia);
}

void TdmSwiadczenia::SwiadczeniaUsun() {
    if (!MaWiersz(m_swiadczenia))
        return;
    // The entry's own rows go in the transaction of its deletion: a refused deletion keeps them.
    WTransakcji(this, [this] { UsunWiersz(this, *m_swiadczenia); });
}

void TdmSwiadczenia::SwiadczeniaWyczysc() {
    KvnRegisterDataSet(this, *m_swiadczenia).Clear();
}

void TdmSwiadczenia::OtworzPodrzedne(int klucz) {
    m_punkty->Close();
    m_punkty->QuickExecSQL({QStringLiteral("SELECT * FROM Punkty_swiadczen WHERE swiadczenie = :klucz"),
                            QStringLiteral("ORDER BY rok, id_pakietu, data_od")},
                           {klucz});
    m_zaklady->Close();
    m_zaklady->QuickExecSQL({QStringLiteral("SELECT SZ.*, Z.Nazwa, Z.Ident FROM Swiadczenia_zakladu SZ"),
                             QStringLiteral("  LEFT JOIN Zaklady Z ON Z.Klucz = SZ.Zaklad"),
                             QStringLiteral("WHERE SZ.swiadczenie = :klucz ORDER BY Z.Nazwa")},
                            {klucz});
    m_icd10->Close();
    m_icd10->QuickExecSQL({QStringLiteral("SELECT * FROM Swiadczenia_ICD_10 WHERE swiadczenie = :klucz"),
                           QStringLiteral("ORDER BY rozpoznanie")},
                          {klucz});
}

void TdmSwiadczenia::PunktyOtworz(int ASwiadczenie, int ARok) {
    m_punkty->Close();
    m_punkty->QuickExecSQL({QStringLiteral("SELECT * FROM Punkty_swiadczen"),
                            QStringLiteral("WHERE swiadczenie = :swiadczenie AND rok = :rok"),
                            QStringLiteral("ORDER BY id_pakietu, data_od")},
                           {ASwiadczenie, ARok});
}

void TdmSwiadczenia::PunktySwiadczenNowe() {
    m_punkty->Append();
    m_punkty->FieldByName(QStringLiteral("SWIADCZENIE")).SetAsInteger(Liczba(*m_swiadczenia, "KLUCZ"));
    m_punkty->FieldByName(QStringLiteral("STATUS_AKT")).SetAsString(QStringLiteral("A"));
}

void TdmSwiadczenia::PunktySwiadczenZapisz() {
    KvnRegisterDataSet(this, *m_punkty).Save();
}

void TdmSwiadczenia::PrzedZapisem() {
    if (Tekst(*m_swiadczenia, "NAZWA").isEmpty())
        throw EKvnError(QStringLiteral("Brak nazwy świadczenia"));
    const QString symbol = Tekst(*m_swiadczenia, "SYMBOL").trimmed();
    if (symbol.isEmpty())
        throw EKvnError(QStringLiteral("Brak symbolu świadczenia"));
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    if (db.IsRecord(*query,
                    {QStringLiteral("SELECT FIRST 1 klucz FROM Swiadczenia"),
                     QStringLiteral("WHERE TRIM(symbol) = :symbol AND klucz <> :klucz")},
                    {symbol, Liczba(*m_swiadczenia, "KLUCZ")}))
        throw EKvnError(QStringLiteral("Istnieje już symbol : ") + symbol);
}

void TdmSwiadczenia::PrzedUsunieciem() {
    const int klucz = Liczba(*m_swiadczenia, "KLUCZ");
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    if (db.IsRecord(*query,
                    {QStringLiteral("SELECT FIRST 1 1 FROM Swiadczenia_pacjenta WHERE swiadczenie = :k")},
                    {klucz}))
        throw EKvnError(QStringLiteral("Świadczenie jest wykorzystywane w danych pacjentów"));
    if (db.IsRecord(*query,
                    {QStringLiteral("SELECT FIRST 1 1 FROM Swiadczenia_produktu WHERE swiadczenie = :k")},
                    {klucz}))
        throw EKvnError(QStringLiteral("Świadczenie jest elementem umowy NFZ"));
    for (const char* tabela : {"Punkty_swiadczen", "Swiadczenia_zakladu", "Swiadczenia_ICD_10"})
        db.QuickExecSQL(*query,
                        {QStringLiteral("DELETE FROM ") + QString::fromLatin1(tabela) +
                         QStringLiteral(" WHERE swiadczenie = :k")},
                        {klucz});
}

void TdmSwiadczenia::WykazSwiadczenOtworz(TKvnOpenDataObject& o, TKvnSqlQuery* AQuery) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    QDateTime stanNa = Data(o, "StanNa");
    if (!stanNa.isValid())
        stanNa = KvnClock::Instance().Now();
    const QDate dzien = stanNa.date();
    const int zaklad = Liczba(o, "zaklad");
    const bool dlaZakladu = Zaznaczone(o, "DlaZakladu") && zaklad > 0;
    QString symbolZakladu;
    QString symbol1Zakladu;
    if (dlaZakladu) {
        auto query = db.NewQuery();
        if (db.IsRecord(*query, {QStringLiteral("SELECT symbol, symbol1 FROM Zaklady WHERE klucz = :z")},
                        {zaklad})) {
            symbolZakladu = Tekst(*query, "SYMBOL").trimmed();
            symbol1Zakladu = Tekst(*query, "SYMBOL1").trimmed();
        }
    }

    QStringList from = {
        QStringLiteral("FROM Swiadczenia SW"),
        QStringLiteral("  LEFT JOIN Punkty_swiadczen PS ON PS.Swiadczenie = SW.Klucz AND PS.Rok = :rok AND "
                       "PS.Status_akt = 'A'"),
        QStringLiteral("    AND PS.Data_od <= :dzien AND (PS.Data_do IS NULL OR PS.Data_do >= :dzien2)"),
        QStringLiteral("    AND EXISTS (SELECT 1 FROM Swiadczenia_produktu SP2"),
        QStringLiteral("      JOIN Produkty_kontraktu PK2 ON PK2.Klucz = SP2.Produkt AND PK2.Rok = :rok2"),
        QStringLiteral("      JOIN Produkty_umowy PU2 ON PU2.Produkt = PK2.Klucz AND PU2.Miesiac = :miesiac"),
        QStringLiteral("      WHERE SP2.Swiadczenie = SW.Klucz AND PU2.Id_pakietu = PS.Id_pakietu)"),
        QStringLiteral("  LEFT JOIN Swiadczenia_produktu SP ON SP.Swiadczenie = SW.Klucz"),
    };
    // The order of the parameters follows their places in the text.
    QVariantList params = {dzien.year(), QDateTime(dzien, QTime()), QDateTime(dzien, QTime()), dzien.year(),
                           dzien.month()};
    QString produkty =
        QStringLiteral("  LEFT JOIN Produkty_kontraktu PK ON PK.Klucz = SP.Produkt AND PK.Rok = :rok3 "
                       "AND ") +
        TdmProduktyUmowy::WarunekAktywnegoProduktu(QStringLiteral("PK"));
    params << dzien.year();
    if (dlaZakladu) {
        produkty += QStringLiteral(" AND (PK.Kod_zakladu = :symbol OR PK.Kod_zakladu = :symbol1)");
        params << symbolZakladu << symbol1Zakladu;
    }
    from << produkty;
    QString umowy =
        QStringLiteral("  LEFT JOIN Produkty_umowy PU ON PU.Produkt = PK.Klucz AND PU.Miesiac = :miesiac2 "
                       "AND PU.Aneks = (SELECT MAX(PU3.Aneks) FROM Produkty_umowy PU3 WHERE PU3.Umowa = "
                       "PU.Umowa AND PU3.Miesiac = :miesiac3)");
    params << dzien.month() << dzien.month();
    if (dlaZakladu) {
        umowy += QStringLiteral(
            " AND EXISTS (SELECT 1 FROM Komorki_produktu KP WHERE KP.Produkt_umowy = PU.Klucz AND "
            "KP.Zaklad = :zaklad)");
        params << zaklad;
    }
    from << umowy;

    QStringList warunki;
    WarunekAktywnych(TekstPola(o, "Aktywne").toUpper(), warunki);
    if (dlaZakladu) {
        warunki << QStringLiteral(
            "EXISTS (SELECT 1 FROM Swiadczenia_zakladu SZ WHERE SZ.Swiadczenie = SW.Klucz AND "
            "SZ.Zaklad = :zaklad2)");
        params << zaklad;
    }
    if (Zaznaczone(o, "TylkoPunkty"))
        warunki << QStringLiteral("PS.Punkty > 0");
    if (Zaznaczone(o, "TylkoProduktyKontraktu"))
        warunki << QStringLiteral("PK.Klucz IS NOT NULL");
    if (const QString nazwa = TekstPola(o, "Nazwa"); !nazwa.isEmpty()) {
        warunki << QStringLiteral(
            "(UPPER(SW.Nazwa) CONTAINING :nazwa OR UPPER(PS.Nazwa) CONTAINING :nazwa2)");
        params << nazwa.toUpper() << nazwa.toUpper();
    }
    if (const QString symbol = TekstPola(o, "Symbol"); !symbol.isEmpty()) {
        warunki << QStringLiteral("SW.Symbol CONTAINING :symbol2");
        params << symbol;
    }
    const QString typJgp = TekstPola(o, "TypJGP");
    const int wersja = Liczba(o, "WersjaJGP");
    if (typJgp == u"0") {
        warunki << QStringLiteral(
            "NOT EXISTS (SELECT 1 FROM Jgp_grupy G WHERE G.Kod_prod = SW.Symbol) AND NOT EXISTS "
            "(SELECT 1 FROM Jgp_aos_grupy A WHERE A.Kod_prod = SW.Symbol)");
    } else if (typJgp == u"1") {
        warunki << QStringLiteral(
            "EXISTS (SELECT 1 FROM Jgp_aos_grupy A WHERE A.Kod_prod = SW.Symbol AND A.Wersja = "
            ":wersja)");
        params << wersja;
    }
    // With no condition at all a points row and a contract row make a tariff row only when they
    // are of one package.
    if (warunki.isEmpty())
        warunki << QStringLiteral("PS.Id_pakietu = PU.Id_pakietu");
    const QString where = KlauzulaWhere(warunki);

    if (AQuery) {
        db.QuickExecSQL(*AQuery,
                        QStringList{QStringLiteral("SELECT DISTINCT PK.Kod_prod, PK.Nazwa_prod")} + from +
                            QStringList{where + QStringLiteral(" AND PK.Kod_prod IS NOT NULL"),
                                        QStringLiteral("ORDER BY 1")},
                        params);
        return;
    }

    QStringList sql = {
        QStringLiteral(
            "SELECT DISTINCT SW.Klucz AS KluczSwiadczenia, SW.Symbol AS SymbolSwiadczenia, SW.Nazwa AS "
            "NazwaSwiadczenia,"),
        QStringLiteral(
            "  PS.Nazwa AS NazwaPunktu, PS.Punkty, PK.Klucz AS KluczProduktu, PK.Kod_prod, PK.Nazwa_prod,"),
        QStringLiteral(
            "  PU.Wyroznik, PU.Umowa, SW.Poz_typ, SW.Aktywne, SW.Kod_dod_nfz, SW.Do_raportu, SW.Schem_lecz,"),
        QStringLiteral("  SW.Schem_krotn, SW.Schem_rozl_mies, SW.Sprawdzaniedeklaracji, SW.Rozl_osobodni")};
    sql << from;
    QString warunek = where;
    if (const QString produkt = TekstPola(o, "ProduktKontraktu"); !produkt.isEmpty()) {
        warunek += QStringLiteral(" AND PK.Kod_prod = :produkt");
        params << produkt;
    }
    sql << warunek << QStringLiteral("ORDER BY ") + Porzadek(TekstPola(o, "Order"));

    TKvnParamList& stan = m_wykaz->KvnDataSetCustomState();
    stan.WriteAsString(QStringLiteral("JGP"), QStringLiteral("TYP"), typJgp);
    stan.WriteAsInteger(QStringLiteral("JGP"), QStringLiteral("WERSJA"), wersja);
    stan.WriteAsString(QStringLiteral("JGP"), QStringLiteral("SPECKOM"), TekstPola(o, "SpecKom"));
    m_grupyAOS.clear();
    if (typJgp == u"1")
        WczytajGrupyAOS(wersja, TekstPola(o, "SpecKom"));
    m_wykaz->Close();
    m_wykaz->QuickExecSQL(sql, params);
}

void TdmSwiadczenia::WczytajGrupyAOS(int wersja, const QString& specKom) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    QHash<QString, QString> grupyKodow;
    db.QuickExecSQL(
        *query,
        {QStringLiteral("SELECT kod_prod, grupa, nazwa, punkty FROM Jgp_aos_grupy WHERE wersja = :w")},
        {wersja});
    for (; !query->Eof(); query->Next()) {
        GrupaAOS g;
        g.grupa = Tekst(*query, "GRUPA");
        g.nazwa = Tekst(*query, "NAZWA");
        g.punkty = query->FieldByName(QStringLiteral("PUNKTY")).AsFloat();
        const QString kod = Tekst(*query, "KOD_PROD");
        grupyKodow.insert(g.grupa, kod);
        m_grupyAOS.insert(kod, g);
    }

    std::map<QString, QStringList> listyRozpoznan;
    db.QuickExecSQL(*query,
                    {QStringLiteral("SELECT kod_listy, kod_icd10 FROM Jgp_aos_lrozp WHERE wersja = :w"),
                     QStringLiteral("ORDER BY kod_listy, kod_icd10")},
                    {wersja});
    for (; !query->Eof(); query->Next())
        listyRozpoznan[Tekst(*query, "KOD_LISTY")] << Tekst(*query, "KOD_ICD10");

    struct Wiersz {
        int lp;
        QString typ;
        QString lista;
        int ilosc;
    };
    std::map<QString, std::vector<Wiersz>> wiersze;
    db.QuickExecSQL(
        *query,
        {QStringLiteral("SELECT grupa, lp, typ_listy, kod_listy, ilosc, spec_kom FROM Jgp_aos_param"),
         QStringLiteral("WHERE wersja = :w ORDER BY grupa, lp, kod_listy")},
        {wersja});
    for (; !query->Eof(); query->Next()) {
        const QString specjalnosc = Tekst(*query, "SPEC_KOM");
        if (!specKom.isEmpty() && !specjalnosc.isEmpty() && !specjalnosc.contains(specKom))
            continue;
        wiersze[Tekst(*query, "GRUPA")].push_back({query->FieldByName(QStringLiteral("LP")).AsInteger(),
                                                   Tekst(*query, "TYP_LISTY"), Tekst(*query, "KOD_LISTY"),
                                                   query->FieldByName(QStringLiteral("ILOSC")).AsInteger()});
    }

    for (auto it = m_grupyAOS.begin(); it != m_grupyAOS.end(); ++it) {
        GrupaAOS& g = it.value();
        const auto w = wiersze.find(g.grupa);
        if (w == wiersze.end()) {
            g.opis = QStringLiteral("zgodnie z definicją świadczenia");
            continue;
        }
        QStringList param;
        QStringList listy;
        QStringList linie;
        QStringList pozycje;
        int lp = w->second.front().lp;
        for (const Wiersz& r : w->second) {
            param << QStringLiteral("%1;%2;%3;%4").arg(r.lp).arg(r.typ, r.lista).arg(r.ilosc);
            const QString lista = r.lista + QStringLiteral("= Lista ") + r.lista;
            if (!listy.contains(lista))
                listy << lista;
            if (r.lp != lp) {
                linie << pozycje.join(QStringLiteral("   ORAZ   "));
                pozycje.clear();
                lp = r.lp;
            }
            pozycje << (r.typ.toUpper() == u"ICD9"
                            ? QStringLiteral("Lista ") + r.lista + QStringLiteral("  procedur ") +
                                  QString::number(r.ilosc)
                            : r.lista + QStringLiteral(" (") +
                                  listyRozpoznan[r.lista].join(QStringLiteral(", ")) + QStringLiteral(")"));
        }
        linie << pozycje.join(QStringLiteral("   ORAZ   "));
        g.param = param.join(u'\n');
        g.listy = listy.join(u'\n');
        g.opis = linie.join(QStringLiteral("\nLUB\n"));
    }
}

void TdmSwiadczenia::WykazOblicz(TKvnFields& f) {
    QString nazwa = Tekst(f, "NAZWAPUNKTU");
    if (nazwa.isEmpty())
        nazwa = Tekst(f, "NAZWASWIADCZENIA");
    nazwa.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    nazwa.replace(u'\n', u' ');
    nazwa.replace(u'\r', u' ');
    Ustaw(f, "Nazwa", nazwa);
    Ustaw(f, "OpisProduktu", Tekst(f, "KOD_PROD") + QStringLiteral("  ") + Tekst(f, "NAZWA_PROD"));
    if (m_wykaz->KvnDataSetCustomState().ReadAsString(QStringLiteral("JGP"), QStringLiteral("TYP")) != u"1")
        return;
    const auto g = m_grupyAOS.constFind(Tekst(f, "SYMBOLSWIADCZENIA"));
    if (g == m_grupyAOS.constEnd())
        return;
    Ustaw(f, "Grupa", g->grupa);
    Ustaw(f, "NazwaGrupy", g->nazwa);
    if (TKvnField* punkty = f.FindField(QStringLiteral("PunktyGrupy")))
        punkty->SetAsFloat(g->punkty);
    Ustaw(f, "AOS_param", g->param);
    Ustaw(f, "AOS_listy", g->listy);
    Ustaw(f, "AOS_opis", g->opis);
}
