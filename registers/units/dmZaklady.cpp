#include "registers/units/dmZaklady.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/dataset/KvnRegisterDataSet.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncPolish.h"
#include "framework/text/KvnFuncText.h"
#include "helpers/finfunc/FinFuncAccounting.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "registers/lookups/KolumnyTabeli.h"
#include "registers/lookups/ZapisPolaRejestru.h"
#include "registers/units/dZakladyUnit.h"

const QStringList TdmZaklady::kStrukturaUstawien = [] {
    QStringList lines;
    const auto domyslne = [&lines](const char* field, const char* type, int size, const char* key) {
        lines << QStringLiteral("%1;%2;%3;Domyslne;%4")
                     .arg(QLatin1String(field), QLatin1String(type))
                     .arg(size)
                     .arg(QLatin1String(key));
    };
    domyslne("TypWizyty", "C", 1, "typWizyty");
    domyslne("PodstawaSwiadczeniaGabinetu", "C", 1, "PodstawaSwiadczeniaGabinetu");
    domyslne("SwiadczenieMZ", "C", 5, "Swiadczenie_MZ");
    domyslne("SwiadczenieMZ3", "C", 5, "Swiadczenie_MZ3");
    domyslne("Gl_swiadczenie", "C", 5, "Gl_swiadczenie");
    domyslne("Swiadczenie", "C", 5, "Swiadczenie");
    for (const char* b : {"BezKontroliDaty", "PoprzednieRozpoznanie", "PoprzednieSkierowanie",
                          "PS_IgnorujInfoLekKier", "UwzgledniacStareSkierowania",
                          "AutomatyczneUtworzenieWizyty", "AutomatycznyZapisWizyty", "ProceduryNFZ"})
        domyslne(b, "B", 0, b);
    domyslne("OsobodniBezWolnych", "B", 0, "OsobodniSwiadczen");
    for (const char* b : {"TestNFZNaWyjsciu", "TestowanieICD9DoNFZ", "BezPunktowSwiadczen",
                          "TylkoZRejestracji", "JGPProceduryZakladu"})
        domyslne(b, "B", 0, b);
    domyslne("SymbolSwiadczeniaNFZ", "C", 20, "SymbolSwiadczeniaNFZ");
    domyslne("WRecepcie", "I", 0, "WRecepcie");
    domyslne("Procedura", "I", 0, "ProceduraBadania");
    for (const char* u : {"ListaSwiadczenMZ", "DefinicjePACS", "DefinicjeDICOM"})
        lines << QStringLiteral("%1;U;0;%1;").arg(QLatin1String(u));
    domyslne("RejestrFaktur", "I", 0, "RejestrFaktur");
    domyslne("AutomatycznyEWUS", "B", 0, "AutomatycznyEWUS");
    domyslne("EWUS_DlaPrywatnych", "B", 0, "EWUS_DlaPrywatnych");
    domyslne("Tryb_Wypisu", "C", 5, "Tryb_Wypisu");
    domyslne("TrybHospitalizacjiNFZ", "C", 5, "TrybHospitalizacjiNFZ");
    domyslne("BezZakladkiObserwcji", "B", 0, "BezZakladkiObserwcji");
    domyslne("ZakladkaRehabilitacji", "B", 0, "ZakladkaRehabilitacji");
    domyslne("BlokadaPrzyBledachNFZ", "I", 0, "BlokadaPrzyBledachNFZ");
    domyslne("Strategie_magazynu", "C", 2, "Strategie_magazynu");
    for (const char* b : {"LekarzWgZlecenia", "SkierowanieDlaKontynuacji", "SkierowanieWymagalne",
                          "DopuszczacZmianeZakladuGrafiku", "PytanieOSkierowanie",
                          "LabRejestracjiPelnoplatne", "BlokadaNadmiarowychPrzyjec", "WymaganaKontynuacja"})
        domyslne(b, "B", 0, b);
    lines << QStringLiteral("SchematyImportu;U;0;SchematyImportu;");
    domyslne("BlokPoprzednieLeki", "B", 0, "BlokPoprzednieLeki");
    domyslne("DlugoscPobytu", "I", 0, "DlugoscPobytu");
    lines << QStringLiteral("BadaniaLaboratorium;U;0;BadaniaLaboratorium;");
    for (const char* b : {"LabNaCito", "KKWymagalny", "ZalegleKolejki", "BlokadaWielokrotnegoDrRecept",
                          "TestIstnieniaPodpisu"})
        domyslne(b, "B", 0, b);
    // Kept in section "0", as the programs have always read it.
    lines << QStringLiteral("ZwWskazania;C;1;0;Domyslne");
    domyslne("DoraviziWgTypuWizyty", "B", 0, "DoraviziWgTypuWizyty");
    domyslne("PelnDaneZabiegi", "B", 0, "PelnDaneZabiegi");
    domyslne("NadrzednaNazwa", "C", 50, "NadrzednaNazwa");
    return lines;
}();

TdmZaklady::TdmZaklady(QObject* owner) : QObject(owner) {
    auto* provider = new TKvnDataSetProvider(TdmDataBase::GlobalRequired().NewQuery(), this);
    provider->setObjectName(QStringLiteral("prvZaklady"));
    m_zaklady = new TKvnClientDataSet(this);
    m_zaklady->setObjectName(QStringLiteral("Zaklady"));
    m_zaklady->SetProvider(provider);
    m_zaklady->KvnTranslateMode = kvntrDOS852;
    m_zaklady->KvnCalcMode = kvncmOnBoth;
    m_zaklady->KvnKeyCalcFields = QStringLiteral("KLUCZ");
    m_zaklady->SetKvnCalcDependency(ZaleznosciZakladow());
    DodajPolaZakladow(*m_zaklady);
    m_zaklady->AfterInsert = [this](KvnDataSet& d) {
        if (Podmiot > 0)
            d.FieldByName(QStringLiteral("PODMIOT_FINANSOWY")).SetAsInteger(Podmiot);
    };
    m_zaklady->BeforeDelete = [this](KvnDataSet&) { PrzedUsunieciem(); };
    m_zaklady->OnCalcFields = [this](KvnDataSet&) { ZakladyOblicz(m_zaklady->KvnFields()); };
    m_zaklady->OnKvnDataSetDataTest = ZakladyTestDanych;

    m_srcZaklady = ZrodloZbioru(this, QStringLiteral("srcZaklady"), m_zaklady);
    m_zakladyMemo = NowyZapisPola(this, QStringLiteral("ZakladyMemo"), kStrukturaUstawien, m_srcZaklady,
                                  QStringLiteral("DANE"), [this](TKvnMemoRecordDataSet& zapis) {
                                      zapis.AddField(QStringLiteral("OpisProcedury"), KvnFieldType::String,
                                                     200, KvnFieldKind::Calculated);
                                      zapis.OnCalcFields = [this](KvnDataSet&) { OpisProcedury(); };
                                  });
}

TdmZaklady::~TdmZaklady() = default;

KvnDataSetState TdmZaklady::StanPrzedZapisem() const {
    return static_cast<KvnDataSetState>(m_stanPrzedZapisem);
}

void TdmZaklady::SetKluczZakladu(int key) {
    const bool otwarty =
        MaWiersz(*m_zaklady) && m_zaklady->FieldByName(QStringLiteral("KLUCZ")).AsInteger() == key;
    if (key != 0 && key == m_klucz && (key < 0 || otwarty))
        return;
    m_klucz = key == 0 ? TdmDataBase::GlobalRequired().FetchKey(QStringLiteral("DAJ_ZAKLAD")) : key;
    m_zaklady->QuickExecSQL({QStringLiteral("SELECT * FROM Zaklady"), QStringLiteral("WHERE klucz = :klucz")},
                            {m_klucz});
    if (key != 0)
        return;
    m_zaklady->Append();
    m_zaklady->FieldByName(QStringLiteral("KLUCZ")).SetAsInteger(m_klucz);
}

void TdmZaklady::ZakladyOtworz(TKvnOpenDataObject& o) {
    if (o.State() != QLatin1String("SZUKANIE"))
        return;
    const auto tekst = [&o](const char* name) {
        return o.FieldByName(QString::fromLatin1(name))->AsString().trimmed();
    };
    QStringList warunki;
    QVariantList params;
    const QString nazwa = TranslatePolish(tekst("Nazwa"), true);
    const QString rodzaj = tekst("Rodzaj").toUpper();
    const QString pozostale = TranslatePolish(tekst("Pozostale"), true);
    if (!nazwa.isEmpty()) {
        warunki << QStringLiteral(
            "(Z.Nazwa LIKE :a OR Z.Nazwa LIKE :b OR Z.Nazwa LIKE :c OR UPPER(Z.Nazwa) LIKE :d)");
        const auto zawiera = [](const QString& text) {
            return QStringLiteral("%") + text + QStringLiteral("%");
        };
        params << zawiera(CapitalizeFirst(nazwa)) << zawiera(nazwa) << zawiera(nazwa.toUpper())
               << zawiera(nazwa.toUpper());
    } else if (!pozostale.isEmpty() && !rodzaj.isEmpty()) {
        const QHash<QString, bool> kolumny = KolumnyTabeli(QStringLiteral("ZAKLADY"));
        const auto kolumna = kolumny.constFind(rodzaj);
        if (kolumna == kolumny.constEnd())
            throw EKvnError(QStringLiteral("Nieznany rodzaj wyszukiwania : ") + rodzaj);
        if (kolumna.value()) {
            warunki << QStringLiteral("UPPER(Z.%1) LIKE :w").arg(rodzaj);
            params << QStringLiteral("%") + pozostale.toUpper() + QStringLiteral("%");
        } else {
            warunki << QStringLiteral("Z.%1 = :w").arg(rodzaj);
            params << pozostale;
        }
    }
    const QString grupa = tekst("Grupa");
    if (!grupa.isEmpty()) {
        warunki << QStringLiteral("Z.Grupa = :g");
        params << grupa;
    }
    const QString aktywny = tekst("Aktywny");
    if (aktywny == QLatin1String("T"))
        warunki << QStringLiteral("(Z.Aktywny IS NULL OR Z.Aktywny = '' OR Z.Aktywny = 'T')");
    else if (aktywny == QLatin1String("N"))
        warunki << QStringLiteral("Z.Aktywny = 'N'");
    if (o.FieldByName(QStringLiteral("POMIJACMPK"))->AsBoolean())
        warunki << QStringLiteral("(Z.MPK IS NULL OR Z.MPK = 0)");
    if (!o.FieldByName(QStringLiteral("WSZYSTKIEPODMIOTY"))->AsBoolean())
        warunki << WarunekPodmiotuFinansowego(o.FieldByName(QStringLiteral("PODMIOTFINANSOWY"))->AsInteger(),
                                              QStringLiteral("Z"));
    QStringList sql = {QStringLiteral("SELECT Z.* FROM Zaklady Z")};
    sql << KlauzulaWhere(warunki);
    sql << QStringLiteral("ORDER BY Z.Nazwa_PL, Z.Nazwa");
    m_zaklady->QuickExecSQL(sql, params);
}

void TdmZaklady::ZakladyZapisz() {
    m_stanPrzedZapisem = static_cast<int>(m_zaklady->State());
    KvnRegisterDataSet(this, *m_zaklady).SaveRow();
}

void TdmZaklady::ZakladyAnuluj() {
    const KvnDataSetState stan = AnulujWiersz(*m_zaklady);
    m_stanPrzedZapisem = static_cast<int>(stan);
    if (stan == KvnDataSetState::Insert)
        m_klucz = 0;
}

void TdmZaklady::ZakladyUsun() {
    UsunWiersz(this, *m_zaklady);
    m_klucz = 0;
}

void TdmZaklady::ZakladyWyczysc() {
    KvnRegisterDataSet(this, *m_zaklady).Clear();
    m_klucz = 0;
}

void TdmZaklady::PrzedUsunieciem() {
    if (m_zaklady->FieldByName(QStringLiteral("WPORTALU")).AsString().trimmed() == QLatin1String("T"))
        throw EKvnError(QStringLiteral("Jednostka jest podłączona do portalu telemedycznego"));
    m_zaklady->KvnDataTest(kvntmBeforeDelete);
}

void TdmZaklady::OpisProcedury() {
    KvnField* opis = m_zakladyMemo->FindField(QStringLiteral("OpisProcedury"));
    KvnField* procedura = m_zakladyMemo->FindField(QStringLiteral("Procedura"));
    if (!opis || !procedura || procedura->AsInteger() <= 0)
        return;
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    db.QuickExecSQL(*query, {QStringLiteral("SELECT Mkpm, Nazwa FROM Procedury WHERE Klucz = :k")},
                    {procedura->AsInteger()});
    if (query->IsEmpty())
        return;
    QString tekst = query->FieldByName(QStringLiteral("MKPM")).AsString().trimmed();
    AddText(tekst, QStringLiteral(" : "), query->FieldByName(QStringLiteral("NAZWA")).AsString().trimmed());
    opis->SetAsString(tekst.left(200));
}

QString TdmZaklady::NazwaZakladu(int AKlucz) {
    if (AKlucz <= 0)
        return {};
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    const auto nazwa = db.QuickExecSQL(*query, {QStringLiteral("SELECT Nazwa FROM Zaklady WHERE Klucz = :k")},
                                       {AKlucz}, QStringLiteral("NAZWA"));
    return nazwa ? nazwa->AsString().trimmed() : QString();
}

void TdmZaklady::OtworzWZbiorze(TKvnClientDataSet& AZbior, int AKlucz) {
    AZbior.QuickExecSQL({QStringLiteral("SELECT * FROM Zaklady WHERE Klucz = :k")}, {AKlucz});
}

QString TdmZaklady::PoleZakladu(int AKlucz, const QString& APole) {
    auto query = TdmDataBase::GlobalRequired().NewQuery();
    if (!Czytaj(*query, QStringLiteral("SELECT %1 AS Wartosc FROM Zaklady WHERE Klucz = :k").arg(APole),
                AKlucz))
        return {};
    return Tekst(*query, "WARTOSC");
}

TKvnParamList TdmZaklady::UstawieniaZakladu(int AKlucz) {
    TKvnParamList ustawienia;
    if (AKlucz <= 0)
        return ustawienia;
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    const auto dane = db.QuickExecSQL(*query, {QStringLiteral("SELECT Dane FROM Zaklady WHERE Klucz = :k")},
                                      {AKlucz}, QStringLiteral("DANE"));
    if (dane)
        ustawienia.SetParamText(TranslatePolish(dane->AsString(), false));
    return ustawienia;
}
