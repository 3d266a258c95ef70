#include "helpers/systemservice/dSVorn.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "framework/dataset/KvnRegisterDataSet.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/messages/KvnNoweKomunikaty.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFunc.h"
#include "helpers/finfunc/FinFuncFields.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "platform/core/KvnDateTime.h"
#include "platform/core/KvnError.h"
#include "platform/core/KvnFormat.h"
#include "platform/data/KvnDataSource.h"
#include "platform/os/KvnClock.h"

namespace {

QString Nazwa(const QString& section, const QString& key) {
    return PodmiotParams(0).ReadAsString(section, key);
}

// The settings of every task kind: field name; type; size; section; key.
const QStringList kStrukturaZadan = {
    "B_gbak;C;100;BACKUP;Gbak",
    "B_baza;C;100;BACKUP;Baza",
    "B_Katalog;C;100;BACKUP;Katalog",
    "B_Kopia;C;100;BACKUP;Kopia",
    "B_Cykle;I;0;BACKUP;Cykle",
    "B_Pliki;B;0;BACKUP;Pliki",
    "NB_nbackup;C;100;NBACKUP;Nbackup",
    "NB_server;C;100;NBACKUP;Server",
    "NB_baza;C;100;NBACKUP;Baza",
    "NB_Katalog;C;100;NBACKUP;Katalog",
    "NB_KatSiec;C;100;NBACKUP;KatSiec",
    "NB_Roboczy;C;100;NBACKUP;Roboczy",
    "NB_Cykle;I;0;NBACKUP;Cykle",
    "NB_ServiceManager;B;0;NBACKUP;ServiceManager",
    "K_program;C;20;KOMUNIKAT;Program",
    "K_osoba;I;0;KOMUNIKAT;osoba",
    "K_zaklad;I;0;KOMUNIKAT;zaklad",
    "K_grupa;C;1;KOMUNIKAT;grupa",
    "K_wazny_od;D;0;KOMUNIKAT;wazny_od",
    "K_wygasa;D;0;KOMUNIKAT;wygasa",
    "K_tresc;U;0;KOMUNIKAT;tresc",
    "K_PierwszyZamyka;C;1;KOMUNIKAT;PierwszyZamyka",
    "E_zakres;I;0;EWUS;zakres",
    "E_tylkoNFZ;B;0;EWUS;tylkoNFZ",
    "E_Rejestracja;I;0;EWUS;Rejestracja",
    "E_Internet;B;0;EWUS;Internet",
    "E_instalacjaNFZ;I;0;EWUS;instalacjaNFZ",
    "E_gabinet;I;0;EWUS;Gabinet",
    "E_osoba;I;0;EWUS;Osoba",
    "L_schemat;C;15;LABORATORIUM;schemat",
    "L_definicje;C;120;LABORATORIUM;definicje",
    "L_Katalog_wej;C;120;LABORATORIUM;Katalog_wej",
    "L_Katalog_wyj;C;120;LABORATORIUM;Katalog_wyj",
    "L_Plik_wyj;C;50;LABORATORIUM;Plik_wyj",
    "L_Opoznienie;I;0;LABORATORIUM;Opoznienie",
    "L_StronaKodowa;C;10;LABORATORIUM;StronaKodowa",
    "L_DniArchiwum;I;0;LABORATORIUM;DniArchiwum",
    "P_gabinet;I;0;PACS;gabinet",
    "P_schemat;C;15;PACS;schemat",
    "P_definicje;C;120;PACS;definicje",
    "P_Katalog_wej;C;120;PACS;Katalog_wej",
    "P_Katalog_arch;C;120;PACS;Katalog_arch",
    "P_DniArchiwum;I;0;PACS;DniArchiwum",
};

// The descriptions of the settings' units ("M") and persons ("P"): description; kind; key field.
const struct {
    const char* opis;
    const char* rodzaj;
    const char* pole;
} kOpisyZadan[] = {
    {"K_opisOsoby", "P", "K_osoba"},
    {"K_opisZakladu", "M", "K_zaklad"},
    {"E_opisRejestracji", "M", "E_Rejestracja"},
    {"E_opisGabinetu", "M", "E_gabinet"},
    {"E_opisOsoby", "P", "E_osoba"},
    {"P_opisGabinetu", "M", "P_gabinet"},
};

void Fail(const QString& message) {
    throw EKvnError(message);
}

int Int(const TKvnParamList& dane, const char* section, const char* key) {
    return dane.ReadAsInteger(QString::fromLatin1(section), QString::fromLatin1(key), 0);
}

bool Bool(const TKvnParamList& dane, const char* section, const char* key) {
    return dane.ReadAsBoolean(QString::fromLatin1(section), QString::fromLatin1(key), false);
}

void SprawdzBackup(const TKvnParamList& dane) {
    if (TekstParametru(dane, "BACKUP", "Gbak").isEmpty() ||
        TekstParametru(dane, "BACKUP", "Baza").isEmpty() ||
        TekstParametru(dane, "BACKUP", "Katalog").isEmpty() ||
        TekstParametru(dane, "BACKUP", "Kopia").isEmpty() || Int(dane, "BACKUP", "Cykle") <= 0)
        Fail(QStringLiteral("Brak kompletu danych kopiowania"));
}

void SprawdzNBackup(const TKvnParamList& dane) {
    if (TekstParametru(dane, "NBACKUP", "Nbackup").isEmpty() ||
        TekstParametru(dane, "NBACKUP", "Baza").isEmpty() ||
        TekstParametru(dane, "NBACKUP", "Katalog").isEmpty() ||
        TekstParametru(dane, "NBACKUP", "Roboczy").isEmpty() || Int(dane, "NBACKUP", "Cykle") <= 0)
        Fail(QStringLiteral("Brak kompletu danych kopiowania"));
    if (Bool(dane, "NBACKUP", "ServiceManager") && (TekstParametru(dane, "NBACKUP", "Server").isEmpty() ||
                                                    TekstParametru(dane, "NBACKUP", "KatSiec").isEmpty()))
        Fail(QStringLiteral("Niekompletny opis dla kopiowania zdalnego"));
}

void SprawdzEwus(const TKvnParamList& dane) {
    if (TekstParametru(dane, "EWUS", "zakres").isEmpty())
        Fail(QStringLiteral("Brak rodzaju obsługi e-WUŚ"));
    if (Int(dane, "EWUS", "zakres") == 3 && Int(dane, "EWUS", "Gabinet") == 0)
        Fail(QStringLiteral("Brak gabinetu dla weryfikacji stałych pacjentów"));
}

// Fills the default when the value is missing or not positive; true when it wrote one.
bool Domyslna(TKvnParamList& dane, const char* section, const char* key, int value) {
    if (Int(dane, section, key) > 0)
        return false;
    dane.WriteAsInteger(QString::fromLatin1(section), QString::fromLatin1(key), value);
    return true;
}

bool SprawdzLaboratorium(TKvnParamList& dane, bool eksport) {
    if (TekstParametru(dane, "LABORATORIUM", "schemat").isEmpty())
        Fail(QStringLiteral("Brak schematu importu"));
    if (eksport) {
        if (TekstParametru(dane, "LABORATORIUM", "definicje").isEmpty() ||
            TekstParametru(dane, "LABORATORIUM", "Katalog_wyj").isEmpty() ||
            TekstParametru(dane, "LABORATORIUM", "Plik_wyj").isEmpty())
            Fail(QStringLiteral("Brak kompletu danych"));
        return Domyslna(dane, "LABORATORIUM", "Opoznienie", 15);
    }
    if (TekstParametru(dane, "LABORATORIUM", "definicje").isEmpty() ||
        TekstParametru(dane, "LABORATORIUM", "Katalog_wej").isEmpty())
        Fail(QStringLiteral("Brak kompletu danych"));
    return Domyslna(dane, "LABORATORIUM", "DniArchiwum", 30);
}

bool SprawdzPacs(TKvnParamList& dane) {
    if (Int(dane, "PACS", "gabinet") == 0)
        Fail(QStringLiteral("Brak gabinetu diagnostycznego"));
    if (TekstParametru(dane, "PACS", "schemat").isEmpty())
        Fail(QStringLiteral("Brak schematu importu"));
    if (TekstParametru(dane, "PACS", "definicje").isEmpty() ||
        TekstParametru(dane, "PACS", "Katalog_wej").isEmpty())
        Fail(QStringLiteral("Brak kompletu danych"));
    return Domyslna(dane, "PACS", "DniArchiwum", 30);
}

// The time of day as a moment of one day, so that an empty time counts as midnight.
QTime CzasDnia(const KvnField& field) {
    return field.IsNull() ? QTime(0, 0) : field.AsDateTime().time();
}

bool MaCzas(const KvnField& field) {
    return !field.IsNull() && field.AsDateTime().time() != QTime(0, 0);
}

int Count(const QStringList& sql, const QVariantList& params) {
    auto query = TdmDataBase::GlobalRequired().NewQuery();
    query->SQL = sql;
    query->Params = params;
    query->Open();
    return query->IsEmpty() ? 0 : query->Fields(0).AsInteger();
}

} // namespace

TdmSVorn::TdmSVorn(QObject* owner) : QObject(owner) {
    m_definicjeZadan = NewDataSet(QStringLiteral("DefinicjeZadan"), m_prvDefinicjeZadan);
    m_harmonogram = NewDataSet(QStringLiteral("Harmonogram"), m_prvHarmonogram);
    m_procesy = NewDataSet(QStringLiteral("Procesy"), m_prvProcesy);
    m_wykazProcesow = NewDataSet(QStringLiteral("WykazProcesow"), m_prvWykazProcesow);
    m_komunikaty = NewDataSet(QStringLiteral("Komunikaty"), m_prvKomunikaty);
    m_odebraneKomunikaty = NewDataSet(QStringLiteral("OdebraneKomunikaty"), m_prvOdebraneKomunikaty);
    m_wykazProcesow->KvnCalcMode = kvncmOnBoth;
    m_wykazProcesow->KvnRemoteCalcCount = 0;
    AddCalcFields();
    CreateMemoRecord();

    m_definicjeZadan->BeforePost = [this](KvnDataSet&) { DefinicjeZadanBeforePost(); };
    m_definicjeZadan->BeforeDelete = [this](KvnDataSet&) { DefinicjeZadanBeforeDelete(); };
    m_definicjeZadan->OnCalcFields = [this](KvnDataSet& d) { DefinicjeZadanCalcFields(d); };
    m_harmonogram->BeforePost = [this](KvnDataSet&) { HarmonogramBeforePost(); };
    m_harmonogram->BeforeDelete = [this](KvnDataSet&) { HarmonogramBeforeDelete(); };
    m_harmonogram->OnCalcFields = [this](KvnDataSet& d) { HarmonogramCalcFields(d); };
    m_procesy->OnCalcFields = [this](KvnDataSet& d) { ProcesyCalcFields(d); };
    m_wykazProcesow->OnCalcFields = [this](KvnDataSet& d) { ProcesyCalcFields(d); };
    m_wykazProcesow->AfterScroll = [this](KvnDataSet&) { WykazProcesowAfterScroll(); };
    m_komunikaty->OnCalcFields = [this](KvnDataSet& d) { KomunikatyCalcFields(d); };
    m_komunikaty->AfterScroll = [this](KvnDataSet&) { KomunikatyAfterScroll(); };
    m_odebraneKomunikaty->OnCalcFields = [this](KvnDataSet& d) { OdebraneCalcFields(d); };
    // The columns' fields come with the first opening, so the format follows every opening.
    for (TKvnClientDataSet* d : {m_harmonogram, m_procesy, m_wykazProcesow, m_komunikaty}) {
        UstawFormatDatyCzasu(*d);
        d->AfterOpen = [](KvnDataSet& opened) { UstawFormatDatyCzasu(opened); };
    }
}

TdmSVorn::~TdmSVorn() = default;

TKvnClientDataSet* TdmSVorn::NewDataSet(const QString& name, TKvnDataSetProvider*& provider) {
    provider = new TKvnDataSetProvider(TdmDataBase::GlobalRequired().NewQuery(), this);
    provider->setObjectName(QStringLiteral("prv") + name);
    auto* dataSet = new TKvnClientDataSet(this);
    dataSet->setObjectName(name);
    dataSet->SetProvider(provider);
    dataSet->KvnTranslateMode = kvntrDOS852;
    dataSet->KvnCalcMode = kvncmStandard;
    return dataSet;
}

void TdmSVorn::AddCalcFields() {
    const auto calc = [](TKvnClientDataSet* d, const char* name, KvnFieldType type, int size = 0) {
        d->AddField(QString::fromLatin1(name), type, size, KvnFieldKind::Calculated);
    };
    calc(m_definicjeZadan, "OpisTypu", KvnFieldType::String, 50);
    calc(m_harmonogram, "OpisZadania", KvnFieldType::String, 100);
    calc(m_harmonogram, "TypZadania", KvnFieldType::String, 2);
    calc(m_harmonogram, "OpisUruchamiania", KvnFieldType::String, 100);
    calc(m_harmonogram, "WaznoscOd", KvnFieldType::String, 10);
    calc(m_harmonogram, "WaznoscDo", KvnFieldType::String, 10);
    for (TKvnClientDataSet* d : {m_procesy, m_wykazProcesow}) {
        calc(d, "OpisZadania", KvnFieldType::String, 100);
        calc(d, "TypZadania", KvnFieldType::String, 2);
        calc(d, "WskaznikPoprawnosci", KvnFieldType::String, 1);
        calc(d, "OpisStatusu", KvnFieldType::String, 30);
    }
    calc(m_komunikaty, "OpisNadawcy", KvnFieldType::String, 150);
    calc(m_komunikaty, "OpisOdbiorcy", KvnFieldType::String, 150);
    calc(m_komunikaty, "OdebraneOgolnie", KvnFieldType::Boolean);
    calc(m_komunikaty, "OdebraneBiezacy", KvnFieldType::Boolean);
    calc(m_komunikaty, "OpisOdOgolnie", KvnFieldType::String, 15);
    calc(m_komunikaty, "OpisOdBiezacy", KvnFieldType::String, 15);
    calc(m_komunikaty, "OpisOdOgolnieSkrot", KvnFieldType::String, 1);
    calc(m_komunikaty, "Odebrano", KvnFieldType::DateTime);
    calc(m_odebraneKomunikaty, "NazwImie", KvnFieldType::String, 60);
}

void TdmSVorn::CreateMemoRecord() {
    m_srcDefinicjeZadan = new KvnDataSource(this);
    m_srcDefinicjeZadan->setObjectName(QStringLiteral("srcDefinicjeZadan"));
    m_srcDefinicjeZadan->SetDataSet(m_definicjeZadan);
    m_definicjeZadanMemo = new TKvnMemoRecordDataSet(this);
    m_definicjeZadanMemo->setObjectName(QStringLiteral("DefinicjeZadanMemo"));
    m_definicjeZadanMemo->SetKvnMemoStructure(kStrukturaZadan);
    m_definicjeZadanMemo->KvnCreateFieldStructure(nullptr, [this](KvnField& f) { MemoFieldChange(f); });
    m_definicjeZadanMemo->Close();
    for (const auto& opis : kOpisyZadan)
        m_definicjeZadanMemo->AddField(QString::fromLatin1(opis.opis), KvnFieldType::String, 60,
                                       KvnFieldKind::Calculated);
    m_definicjeZadanMemo->OnCalcFields = [](KvnDataSet& d) { DefinicjeZadanMemoCalcFields(d); };
    m_definicjeZadanMemo->SetDataSource(m_srcDefinicjeZadan);
    m_definicjeZadanMemo->SetDataField(QStringLiteral("DANE"));
}

bool TdmSVorn::Editing(const KvnDataSet& dataSet) {
    return Edytowany(dataSet);
}

void TdmSVorn::ApplyUpdates(TKvnClientDataSet& dataSet) {
    if (dataSet.ChangeCount() == 0)
        return;
    TdmDataBase& module = TdmDataBase::GlobalRequired();
    if (module.InTransaction()) {
        dataSet.ApplyUpdates(-1);
        return;
    }
    module.RunTransaction(
        &dataSet, [&dataSet](QObject*) { dataSet.ApplyUpdates(-1); }, nullptr, nullptr);
}

// --- Definitions ------------------------------------------------------------------------------

void TdmSVorn::DefinicjeZadanOtworz(const QString& ATyp) {
    QStringList sql = {QStringLiteral("SELECT * FROM Definicje_zadan")};
    QVariantList params;
    if (!ATyp.isEmpty()) {
        sql << QStringLiteral("WHERE typ = :typ");
        params << ATyp;
    }
    sql << QStringLiteral("ORDER BY nazwa_PL, nazwa");
    m_definicjeZadan->QuickExecSQL(sql, params);
}

void TdmSVorn::DefinicjeZadanAppend() {
    KvnRegisterDataSet(this, *m_definicjeZadan, {}, QStringLiteral("GET_UNIQUE_KEY_GEN")).AppendWithKey();
    m_definicjeZadan->FieldByName(QStringLiteral("TYP")).SetAsString(QStringLiteral("B"));
}

void TdmSVorn::DefinicjeZadanZapisz() {
    if (!Editing(*m_definicjeZadan))
        return;
    m_definicjeZadan->Post();
    ApplyUpdates(*m_definicjeZadan);
}

void TdmSVorn::DefinicjeZadanAnuluj() {
    KvnRegisterDataSet(this, *m_definicjeZadan).Cancel();
}

void TdmSVorn::DefinicjeZadanUsun() {
    UsunBiezacyWiersz(this, *m_definicjeZadan);
}

void TdmSVorn::DefinicjeZadanWyczysc() {
    KvnRegisterDataSet(this, *m_definicjeZadan).Clear();
}

void TdmSVorn::DefinicjeZadanBeforePost() {
    const QString typ = m_definicjeZadan->FieldByName(QStringLiteral("TYP")).AsString().trimmed();
    if (typ.isEmpty())
        Fail(QStringLiteral("Brak typu zadania"));
    if (m_definicjeZadan->FieldByName(QStringLiteral("NAZWA")).AsString().trimmed().isEmpty())
        Fail(QStringLiteral("Brak nazwy zadania"));
    KvnField& daneField = m_definicjeZadan->FieldByName(QStringLiteral("DANE"));
    TKvnParamList dane(daneField.AsString());
    bool zmiana = false;
    if (typ == QLatin1String("B"))
        SprawdzBackup(dane);
    else if (typ == QLatin1String("NB"))
        SprawdzNBackup(dane);
    else if (typ == QLatin1String("KM")) {
        if (dane.ReadAsMemo(QStringLiteral("KOMUNIKAT.tresc")).trimmed().isEmpty() &&
            TekstParametru(dane, "KOMUNIKAT", "tresc").isEmpty())
            Fail(QStringLiteral("Brak treści komunikatu"));
    } else if (typ == QLatin1String("EW"))
        SprawdzEwus(dane);
    else if (typ == QLatin1String("LE") || typ == QLatin1String("LI"))
        zmiana = SprawdzLaboratorium(dane, typ == QLatin1String("LE"));
    else if (typ == QLatin1String("PI"))
        zmiana = SprawdzPacs(dane);
    if (zmiana)
        daneField.SetAsString(dane.ParamText());
}

void TdmSVorn::DefinicjeZadanBeforeDelete() {
    const int klucz = m_definicjeZadan->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    if (Count({QStringLiteral("SELECT COUNT(Klucz) FROM Harmonogram"),
               QStringLiteral("WHERE Zadanie = :zadanie")},
              {klucz}) > 0)
        Fail(QStringLiteral("Zadanie jest używane w harmonogramie"));
}

void TdmSVorn::MemoFieldChange(KvnField& field) {
    if (m_zmianyPolMemo)
        return;
    m_zmianyPolMemo = true;
    try {
        const QString name = field.FieldName().toUpper();
        KvnField* other = nullptr;
        if (name == QLatin1String("E_INTERNET") && field.AsBoolean())
            other = &m_definicjeZadanMemo->FieldByName(QStringLiteral("E_Rejestracja"));
        else if (name == QLatin1String("E_REJESTRACJA") && field.AsInteger() != 0)
            other = &m_definicjeZadanMemo->FieldByName(QStringLiteral("E_Internet"));
        if (other)
            other->Clear();
        if (name == QLatin1String("NB_KATALOG")) {
            KvnField& roboczy = m_definicjeZadanMemo->FieldByName(QStringLiteral("NB_Roboczy"));
            if (roboczy.AsString().isEmpty())
                roboczy.SetAsString(field.AsString());
        }
    } catch (...) {
        m_zmianyPolMemo = false;
        throw;
    }
    m_zmianyPolMemo = false;
}

void TdmSVorn::DefinicjeZadanMemoCalcFields(KvnDataSet& d) {
    for (const auto& opis : kOpisyZadan) {
        const KvnField& klucz = d.FieldByName(QString::fromLatin1(opis.pole));
        d.FieldByName(QString::fromLatin1(opis.opis))
            .SetAsString(klucz.IsNull() ? QString()
                                        : OpisObiektu(QString::fromLatin1(opis.rodzaj), klucz.AsInteger()));
    }
}

void TdmSVorn::DefinicjeZadanCalcFields(KvnDataSet& d) {
    d.FieldByName(QStringLiteral("OpisTypu"))
        .SetAsString(Nazwa(QStringLiteral("ZadaniaSVorn"), d.FieldByName(QStringLiteral("TYP")).AsString()));
}

QString TdmSVorn::SlownikZadan(const QString& ATyp) {
    DefinicjeZadanOtworz(ATyp);
    QStringList lines;
    for (m_definicjeZadan->First(); !m_definicjeZadan->Eof(); m_definicjeZadan->Next()) {
        lines << m_definicjeZadan->FieldByName(QStringLiteral("KLUCZ")).AsString() + QLatin1Char('=') +
                     m_definicjeZadan->FieldByName(QStringLiteral("NAZWA")).AsString() +
                     QStringLiteral(" (") +
                     m_definicjeZadan->FieldByName(QStringLiteral("OpisTypu")).AsString() + QLatin1Char(')');
    }
    return lines.join(QStringLiteral("\r\n"));
}

QString TdmSVorn::DefinicjePacs(int AGabinet) {
    auto query = TdmDataBase::GlobalRequired().NewQuery();
    query->SQL = {QStringLiteral("SELECT dane FROM Zaklady"), QStringLiteral("WHERE klucz = :klucz")};
    query->Params = {AGabinet};
    query->Open();
    if (query->IsEmpty())
        return {};
    const TKvnParamList dane(TranslatePolish(query->Fields(0).AsString(), false));
    return dane.ReadAsMemo(QStringLiteral("DefinicjePacs"));
}

QString TdmSVorn::SchematyPacs(int AGabinet) {
    const TKvnParamList definicje(DefinicjePacs(AGabinet));
    QStringList lines;
    for (const QString& section : definicje.SectionNames())
        lines << section + QLatin1Char('=') + definicje.ReadAsString(section, QStringLiteral("Nazwa"));
    return lines.join(QStringLiteral("\r\n"));
}

// --- Schedule ---------------------------------------------------------------------------------

void TdmSVorn::HarmonogramOtworz(bool ATylkoAktualne) {
    QStringList sql = {QStringLiteral("SELECT * FROM Harmonogram")};
    QVariantList params;
    if (ATylkoAktualne) {
        sql << QStringLiteral("WHERE Wygasa IS NULL OR Wygasa > :teraz");
        params << KvnClock::Instance().Now();
    }
    sql << QStringLiteral("ORDER BY zadanie, poziom, uruchom");
    m_harmonogram->QuickExecSQL(sql, params);
}

void TdmSVorn::HarmonogramAppend() {
    KvnRegisterDataSet(this, *m_harmonogram, {}, QStringLiteral("GET_UNIQUE_KEY_GEN")).AppendWithKey();
    m_harmonogram->FieldByName(QStringLiteral("WAZNY_OD"))
        .SetAsDateTime(KvnClock::Instance().Now().addDays(1));
    m_harmonogram->FieldByName(QStringLiteral("URUCHAMIANIE")).SetAsString(QStringLiteral("J"));
    m_harmonogram->FieldByName(QStringLiteral("CZESTOTLIWOSC")).SetAsInteger(0);
    m_harmonogram->FieldByName(QStringLiteral("POZIOM")).SetAsInteger(0);
}

void TdmSVorn::HarmonogramZapisz() {
    if (!Editing(*m_harmonogram))
        return;
    m_harmonogram->Post();
    ApplyUpdates(*m_harmonogram);
}

void TdmSVorn::HarmonogramAnuluj() {
    KvnRegisterDataSet(this, *m_harmonogram).Cancel();
}

void TdmSVorn::HarmonogramUsun() {
    UsunBiezacyWiersz(this, *m_harmonogram);
}

void TdmSVorn::HarmonogramWyczysc() {
    KvnRegisterDataSet(this, *m_harmonogram).Clear();
}

void TdmSVorn::HarmonogramBeforePost() {
    TKvnClientDataSet& h = *m_harmonogram;
    if (h.FieldByName(QStringLiteral("ZADANIE")).AsInteger() == 0)
        Fail(QStringLiteral("Brak rodzaju zadania do wykonania"));
    const QString rodzaj = h.FieldByName(QStringLiteral("URUCHAMIANIE")).AsString().trimmed();
    if (rodzaj.isEmpty())
        Fail(QStringLiteral("Brak opisu uruchamiania"));
    const int poziom = h.FieldByName(QStringLiteral("POZIOM")).AsInteger();
    if (poziom < 0 || poziom > 5)
        Fail(QStringLiteral("Poziom kopiowania musi zawierać się w zakresie 0 - 5"));
    KvnField& waznyOd = h.FieldByName(QStringLiteral("WAZNY_OD"));
    if (rodzaj == QLatin1String("J") &&
        (waznyOd.IsNull() || waznyOd.AsDateTime() < KvnClock::Instance().Now().addSecs(60)))
        Fail(QStringLiteral("Czas uruchomienia już minął"));
    KvnField& wygasa = h.FieldByName(QStringLiteral("WYGASA"));
    if (!wygasa.IsNull() && wygasa.AsDateTime() == KvnDays::ToDateTime(0))
        wygasa.Clear();
    if (rodzaj == QLatin1String("C")) {
        if (!wygasa.IsNull() && !waznyOd.IsNull() && waznyOd.AsDateTime() > wygasa.AsDateTime())
            Fail(QStringLiteral("Czas wygaśnięcia wcześniejszy od rozpoczęcia"));
        if (h.FieldByName(QStringLiteral("CZESTOTLIWOSC")).AsInteger() < 0)
            Fail(QStringLiteral("Ujemna częstotliwość uruchamiania"));
        KvnField& uruchom = h.FieldByName(QStringLiteral("URUCHOM"));
        KvnField& zakoncz = h.FieldByName(QStringLiteral("ZAKONCZ"));
        if (CzasDnia(uruchom) > CzasDnia(zakoncz))
            Fail(QStringLiteral("Godzina uruchomienia późniejsza od godziny zakończenia"));
        if (!MaCzas(uruchom) && !zakoncz.IsNull())
            zakoncz.Clear();
    }
    KvnField& czestotliwosc = h.FieldByName(QStringLiteral("CZESTOTLIWOSC"));
    if (czestotliwosc.IsNull())
        czestotliwosc.SetAsInteger(0);
}

void TdmSVorn::HarmonogramBeforeDelete() {
    const int klucz = m_harmonogram->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    if (Count({QStringLiteral("SELECT COUNT(Klucz) FROM Proces_systemowy"),
               QStringLiteral("WHERE Harmonogram = :harmonogram")},
              {klucz}) > 0)
        Fail(QStringLiteral("Występują procesy harmonogramu"));
}

QString TdmSVorn::OpisZadania(int zadanie, int poziom, QString* typ) const {
    auto query = TdmDataBase::GlobalRequired().NewQuery();
    query->SQL = {QStringLiteral("SELECT typ, nazwa FROM Definicje_zadan"),
                  QStringLiteral("WHERE klucz = :klucz")};
    query->Params = {zadanie};
    query->Open();
    if (query->IsEmpty())
        return {};
    const QString rodzaj =
        TranslatePolish(query->FieldByName(QStringLiteral("TYP")).AsString(), false).trimmed();
    if (typ)
        *typ = rodzaj;
    QString opis = TranslatePolish(query->FieldByName(QStringLiteral("NAZWA")).AsString(), false) +
                   QStringLiteral(" (") + Nazwa(QStringLiteral("ZadaniaSVorn"), rodzaj) + QLatin1Char(')');
    if (rodzaj == QLatin1String("NB"))
        opis += QStringLiteral(" - poziom ") + QString::number(poziom);
    return opis;
}

void TdmSVorn::HarmonogramCalcFields(KvnDataSet& d) {
    QString typ;
    d.FieldByName(QStringLiteral("OpisZadania"))
        .SetAsString(OpisZadania(d.FieldByName(QStringLiteral("ZADANIE")).AsInteger(),
                                 d.FieldByName(QStringLiteral("POZIOM")).AsInteger(), &typ));
    d.FieldByName(QStringLiteral("TypZadania")).SetAsString(typ);
    const QString rodzaj = d.FieldByName(QStringLiteral("URUCHAMIANIE")).AsString().trimmed();
    const KvnField& waznyOd = d.FieldByName(QStringLiteral("WAZNY_OD"));
    const KvnField& wygasa = d.FieldByName(QStringLiteral("WYGASA"));
    const QString format = DisplayDateFormat();
    QString opis;
    if (!rodzaj.isEmpty()) {
        opis = Nazwa(QStringLiteral("TypHarmonogramu"), rodzaj);
        if (rodzaj == QLatin1String("J")) {
            if (!waznyOd.IsNull())
                opis += QLatin1Char(' ') +
                        KvnFormat::FormatDateTime(format + QStringLiteral(" HH:mm"), waznyOd.AsDateTime());
        } else {
            const QString dni = d.FieldByName(QStringLiteral("DNITYGODNIA")).AsString().trimmed();
            if (!dni.isEmpty())
                opis = ValuesOfNames(dni, PodmiotParams(0).GetSection(QStringLiteral("DniTygodniaSkrocone")),
                                     QLatin1Char(';'))
                           .replace(QLatin1Char(';'), QStringLiteral(", "));
            const KvnField& uruchom = d.FieldByName(QStringLiteral("URUCHOM"));
            const KvnField& zakoncz = d.FieldByName(QStringLiteral("ZAKONCZ"));
            if (!uruchom.IsNull() && !zakoncz.IsNull())
                opis += QStringLiteral(", ") + uruchom.AsDateTime().toString(QStringLiteral("HH:mm")) +
                        QStringLiteral(" - ") + zakoncz.AsDateTime().toString(QStringLiteral("HH:mm"));
            const int czestosc = d.FieldByName(QStringLiteral("CZESTOTLIWOSC")).AsInteger();
            if (czestosc > 0)
                opis += QStringLiteral(", częstość [min] : ") + QString::number(czestosc);
        }
    }
    d.FieldByName(QStringLiteral("OpisUruchamiania")).SetAsString(opis);
    const bool cykliczne = rodzaj == QLatin1String("C");
    d.FieldByName(QStringLiteral("WaznoscOd"))
        .SetAsString(cykliczne && !waznyOd.IsNull() ? KvnFormat::FormatDateTime(format, waznyOd.AsDateTime())
                                                    : QString());
    d.FieldByName(QStringLiteral("WaznoscDo"))
        .SetAsString(cykliczne && !wygasa.IsNull() ? KvnFormat::FormatDateTime(format, wygasa.AsDateTime())
                                                   : QString());
}

// --- Processes --------------------------------------------------------------------------------

void TdmSVorn::ProcesyCalcFields(KvnDataSet& d) {
    int poziom = 0;
    const int harmonogram = d.FieldByName(QStringLiteral("HARMONOGRAM")).AsInteger();
    if (harmonogram > 0) {
        auto query = TdmDataBase::GlobalRequired().NewQuery();
        query->SQL = {QStringLiteral("SELECT poziom FROM Harmonogram"),
                      QStringLiteral("WHERE Klucz = :klucz")};
        query->Params = {harmonogram};
        query->Open();
        if (!query->IsEmpty())
            poziom = query->Fields(0).AsInteger();
    }
    QString typ;
    d.FieldByName(QStringLiteral("OpisZadania"))
        .SetAsString(OpisZadania(d.FieldByName(QStringLiteral("ZADANIE")).AsInteger(), poziom, &typ));
    d.FieldByName(QStringLiteral("TypZadania")).SetAsString(typ);
    const QString poprawnosc = d.FieldByName(QStringLiteral("POPRAWNOSC")).AsString().trimmed();
    QString status = QStringLiteral("Pracuje");
    QString wskaznik;
    if (poprawnosc == QLatin1String("T"))
        status = QStringLiteral("Zakończony poprawnie");
    else if (poprawnosc == QLatin1String("N")) {
        status = QStringLiteral("Zakończony błędnie");
        wskaznik = QStringLiteral("?");
    }
    d.FieldByName(QStringLiteral("OpisStatusu")).SetAsString(status);
    d.FieldByName(QStringLiteral("WskaznikPoprawnosci")).SetAsString(wskaznik);
}

void TdmSVorn::WykazProcesowAfterScroll() {
    const int klucz =
        m_wykazProcesow->IsEmpty() ? 0 : m_wykazProcesow->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    m_procesy->QuickExecSQL(
        {QStringLiteral("SELECT * FROM Proces_systemowy"), QStringLiteral("WHERE Klucz = :klucz")}, {klucz});
}

// --- Messages ---------------------------------------------------------------------------------

void TdmSVorn::KomunikatyOtworz(const QStringList& sql, const QVariantList& params) {
    m_komunikaty->QuickExecSQL(sql, params);
}

namespace {

QString OdczytaneWarunek(bool przezBiezacego) {
    return QStringLiteral("  (SELECT COUNT(*) FROM Odebrane_komunikaty O WHERE O.Komunikat = K.Klucz") +
           (przezBiezacego ? QStringLiteral(" AND O.Osoba = :osoba)") : QStringLiteral(")"));
}

} // namespace

void TdmSVorn::OdebraneOtworz(const TKvnAdresatKomunikatow& AAdresat, const TFiltrOdebranych& AFiltr) {
    QStringList sql = QStringList{QStringLiteral("SELECT * FROM Komunikaty K"), QStringLiteral("WHERE")} +
                      WarunkiAdresataKomunikatow();
    sql << QStringLiteral("  K.Utworzony >= :pocz AND K.Utworzony < :kon");
    QVariantList params = ParametryAdresataKomunikatow(AAdresat);
    params << QDateTime(AFiltr.Od, QTime(0, 0)) << QDateTime(AFiltr.Do.addDays(1), QTime(0, 0));
    if (AFiltr.Zadanie > 0) {
        sql << QStringLiteral("  AND K.Zadanie = :zadanie");
        params << AFiltr.Zadanie;
    }
    if (AFiltr.Zakres > zWszystkie && AFiltr.Zakres <= zNieodczytaneNikt) {
        const bool przezBiezacego =
            AFiltr.Zakres == zOdczytaneBiezacy || AFiltr.Zakres == zNieodczytaneBiezacy;
        const bool odczytane = AFiltr.Zakres == zOdczytaneBiezacy || AFiltr.Zakres == zOdczytaneKtokolwiek;
        sql << QStringLiteral("  AND") + OdczytaneWarunek(przezBiezacego) +
                   (odczytane ? QStringLiteral(" > 0") : QStringLiteral(" = 0"));
        if (przezBiezacego)
            params << AAdresat.Osoba;
    }
    if (!AFiltr.Warunek.isEmpty()) {
        sql << QStringLiteral("  AND (") + AFiltr.Warunek + u')';
        params << AFiltr.WarunekParams;
    }
    sql << QStringLiteral("ORDER BY K.Utworzony");
    m_komunikaty->QuickExecSQL(sql, params);
}

void TdmSVorn::ZaznaczOdczytany() {
    TdmDataBase* module = TdmDataBase::Global();
    const TKvnProgram* program = TKvnProgram::Current();
    if (!module || !program)
        throw EKvnError(QStringLiteral("Brak połączenia z bazą danych"));
    auto query = module->NewQuery();
    module->QuickExecSQL(*query,
                         {QStringLiteral("INSERT INTO ODEBRANE_KOMUNIKATY(Komunikat, Osoba, Odebrano)"),
                          QStringLiteral("VALUES(:Komunikat, :Osoba, :Odebrano)")},
                         {m_komunikaty->FieldByName(QStringLiteral("KLUCZ")).AsInteger(), program->UserKey,
                          KvnClock::Instance().Now()});
}

void TdmSVorn::KomunikatyCalcFields(KvnDataSet& d) {
    const int zadanie = d.FieldByName(QStringLiteral("ZADANIE")).AsInteger();
    QString nadawca;
    if (zadanie > 0) {
        nadawca = OpisZadania(zadanie, 0, nullptr);
    } else {
        nadawca = d.FieldByName(QStringLiteral("NADAWCA_PROGRAM")).AsString().trimmed();
        const int osoba = d.FieldByName(QStringLiteral("NADAWCA_OSOBA")).AsInteger();
        if (osoba > 0)
            nadawca += QStringLiteral(", ") + OpisObiektu(QStringLiteral("P"), osoba);
    }
    d.FieldByName(QStringLiteral("OpisNadawcy")).SetAsString(nadawca);

    QString odbiorca;
    AddText(odbiorca, QStringLiteral(", "),
            d.FieldByName(QStringLiteral("ODBIORCA_PROGRAM")).AsString().trimmed().toUpper());
    const int zaklad = d.FieldByName(QStringLiteral("ODBIORCA_ZAKLAD")).AsInteger();
    if (zaklad > 0)
        AddText(odbiorca, QStringLiteral(", "), OpisObiektu(QStringLiteral("M"), zaklad));
    const QString grupa = d.FieldByName(QStringLiteral("ODBIORCA_GRUPA")).AsString().trimmed();
    if (!grupa.isEmpty())
        AddText(odbiorca, QStringLiteral(", "), Nazwa(QStringLiteral("GrupyOsob"), grupa));
    const int osoba = d.FieldByName(QStringLiteral("ODBIORCA_OSOBA")).AsInteger();
    if (osoba > 0)
        AddText(odbiorca, QStringLiteral(", "), OpisObiektu(QStringLiteral("P"), osoba));
    d.FieldByName(QStringLiteral("OpisOdbiorcy"))
        .SetAsString(odbiorca.isEmpty() ? QStringLiteral("Wszyscy") : odbiorca);

    const int klucz = d.FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    const bool ogolnie = Count({QStringLiteral("SELECT COUNT(Osoba) FROM Odebrane_komunikaty"),
                                QStringLiteral("WHERE komunikat = :kom")},
                               {klucz}) > 0;
    d.FieldByName(QStringLiteral("OdebraneOgolnie")).SetAsBoolean(ogolnie);
    d.FieldByName(QStringLiteral("OpisOdOgolnie"))
        .SetAsString(ogolnie ? QStringLiteral("Odczytany") : QStringLiteral("Nieodczytany"));
    d.FieldByName(QStringLiteral("OpisOdOgolnieSkrot"))
        .SetAsString(ogolnie ? QStringLiteral("O") : QStringLiteral("N"));

    TKvnProgram* program = TKvnProgram::Current();
    auto query = TdmDataBase::GlobalRequired().NewQuery();
    query->SQL = {QStringLiteral("SELECT Osoba, Odebrano FROM Odebrane_komunikaty"),
                  QStringLiteral("WHERE komunikat = :kom AND osoba = :osoba")};
    query->Params = {klucz, program ? program->UserKey : 0};
    query->Open();
    const bool biezacy = !query->IsEmpty();
    d.FieldByName(QStringLiteral("OdebraneBiezacy")).SetAsBoolean(biezacy);
    d.FieldByName(QStringLiteral("OpisOdBiezacy"))
        .SetAsString(biezacy ? QStringLiteral("Odczytany") : QStringLiteral("Nieodczytany"));
    KvnField& odebrano = d.FieldByName(QStringLiteral("Odebrano"));
    if (biezacy)
        odebrano.SetAsDateTime(query->FieldByName(QStringLiteral("ODEBRANO")).AsDateTime());
    else
        odebrano.Clear();
}

void TdmSVorn::KomunikatyAfterScroll() {
    if (!m_synchronizujOdebrane)
        return;
    const int klucz =
        m_komunikaty->IsEmpty() ? 0 : m_komunikaty->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    m_odebraneKomunikaty->QuickExecSQL(
        {QStringLiteral("SELECT K.*, O.Nazwisko, O.Imie"),
         QStringLiteral("FROM Odebrane_komunikaty K, Osoby O"),
         QStringLiteral("WHERE O.Klucz = K.Osoba AND K.Komunikat = :kom"),
         QStringLiteral("ORDER BY K.Odebrano, O.Nazwisko_PL, O.Nazwisko, O.Imie_PL, O.Imie")},
        {klucz});
}

void TdmSVorn::OdebraneCalcFields(KvnDataSet& d) {
    d.FieldByName(QStringLiteral("NazwImie"))
        .SetAsString(d.FieldByName(QStringLiteral("NAZWISKO")).AsString().trimmed() + QLatin1Char(' ') +
                     d.FieldByName(QStringLiteral("IMIE")).AsString().trimmed());
}
