#include "hospital/movement/dRuchSzpitalny.h"
#include "hospital/stay/SzpitalZapytania.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnRegisterDataSet.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/program/KvnParamList.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "helpers/finfunc/FinFuncFields.h"
#include "helpers/medfunc/MedFuncCodes.h"
#include "helpers/nfztests/TestyNFZ.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "platform/os/KvnClock.h"
#include "registers/records/dmPobyty.h"
#include "registers/visit/oDaneWizyty.h"

#include <cmath>

namespace {

QDateTime Teraz() {
    return KvnClock::Instance().Now();
}

// A time column shown in the program's format of that key, when the program has one.
void FormatCzasu(KvnDataSet& d, const char* pole, const char* klucz) {
    const QString format =
        SystemFormats().ReadAsString(QStringLiteral("Display"), QString::fromLatin1(klucz));
    if (!format.isEmpty())
        PoleZbioru(d, pole).SetDisplayFormat(format);
}

// Whole days between the days of two moments.
int Dni(const QDateTime& od, const QDateTime& doDnia) {
    return int(od.date().daysTo(doDnia.date()));
}

using hospital::Policz;

// Runs a statement and gives the number of rows it changed.
int Wykonaj(const QString& sql, const QVariantList& params) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    db.QuickExecSQL(*query, {sql}, params);
    return query->RowsAffected();
}

} // namespace

const QStringList TdmRuchSzpitalny::kStrukturaDanychRuchu = {
    QStringLiteral("EfektyLeczenia;C;3;Medyczne;EfektyLeczenia"),
};

const QStringList TdmRuchSzpitalny::kStrukturaRuchuOddzialowego = {
    QStringLiteral("Rozpoznanie;U;0;Inne;Rozpoznanie"),
    QStringLiteral("WynikiBadan;U;0;Inne;WynikiBadan"),
    QStringLiteral("Leczenie;U;0;Inne;Leczenie"),
    QStringLiteral("Zalecenia;U;0;Inne;Zalecenia"),
    QStringLiteral("RozpoznanieWypisowe;U;0;Rozpoznanie;Wypisowe"),
    QStringLiteral("TerminZgonu;C;3;Zgon;TerminZgonu"),
    QStringLiteral("Autopsja;C;1;Zgon;Autopsja"),
    QStringLiteral("PielegnacjaPrzyjecie;U;0;Riririvozedu;PielegnacjaPrzyjecie"),
    QStringLiteral("PielegnacjaCzynnosci;U;0;Riririvozedu;PielegnacjaCzynnosci"),
    QStringLiteral("PielegnacjaWypis;U;0;Riririvozedu;PielegnacjaWypis"),
    QStringLiteral("AlergieLeki;U;0;Riririvozedu;AlergieLeki"),
};

TdmRuchSzpitalny::TdmRuchSzpitalny(QObject* owner) : QObject(owner) {
    UtworzDane();
    UtworzNumery();
    UtworzRuch();
    UtworzPrzepustki();
    UtworzWykaz();
    UtworzListyOddzialu();
}

TdmRuchSzpitalny::~TdmRuchSzpitalny() = default;

double TdmRuchSzpitalny::DobaSzpitalna() {
    return PodmiotVariables(0).ReadAsFloat(QStringLiteral("Domyslne"), QStringLiteral("DobaSzpitalna"), 0.0);
}

int TdmRuchSzpitalny::RokKsiegi(const QDateTime& APrzyjecie) {
    const double doba = DobaSzpitalna();
    const QTime t = APrzyjecie.time();
    const double ulamek = (t.msecsSinceStartOfDay()) / 86400000.0;
    // An admission before the hospital-day boundary belongs to the previous day's book.
    return ulamek < doba ? APrzyjecie.date().addDays(-1).year() : APrzyjecie.date().year();
}

TKvnMemoRecordDataSet* TdmRuchSzpitalny::Memo(const QString& name, const QStringList& struktura,
                                              KvnDataSource* source) {
    auto* memo = new TKvnMemoRecordDataSet(this);
    memo->setObjectName(name);
    memo->SetKvnMemoStructure(struktura);
    memo->KvnCreateFieldStructure(nullptr, nullptr);
    memo->Close();
    memo->SetDataSource(source);
    memo->SetDataField(QStringLiteral("DANE"));
    return memo;
}

// --- Datasets --------------------------------------------------------------------------------

void TdmRuchSzpitalny::UtworzDane() {
    TKvnDataSetProvider* provider = nullptr;
    m_dane = NowyZbiorRejestru(this, QStringLiteral("DaneRuchuSzpitalnego"), provider);
    m_dane->KvnCalcMode = kvncmOnBoth;
    m_dane->SetKvnCalcDependency(ZaleznosciDanychRuchuSzpitalnego());
    m_dane->SavePostDataToLog = true;
    m_dane->PostDataLogKey = QStringLiteral("Klucz");
    DodajPolaDanychRuchuSzpitalnego(*m_dane);
    m_dane->SetKvnDictionaryList({QStringLiteral("WYP_TRYB=TrybWypisuMz2002")});
    m_dane->AfterOpen = [this](KvnDataSet& d) {
        UstawFormatDaty(d);
        FormatCzasu(d, "PRZ_DATA", "CzasDlaWrotnii");
        FormatCzasu(d, "WYP_DATA", "CzasRejestracji");
        PoleZbioru(d, "WYP_DATA").OnChange = [this](KvnField&) { DataWypisuSzpitala(); };
    };
    m_dane->AfterInsert = [this](KvnDataSet& d) {
        FTrybWypisu.clear();
        const TKvnParamList& zmienne = PodmiotVariables(0);
        const QString charakter =
            zmienne.ReadAsString(QStringLiteral("Domyslne"), QStringLiteral("CharakterHospitalizacji"));
        PoleZbioru(d, "CHARAKTER").SetAsInteger(charakter.trimmed().toInt());
        const QString tryb =
            zmienne.ReadAsString(QStringLiteral("Domyslne"), QStringLiteral("TrybHospitalizacji"));
        if (!tryb.trimmed().isEmpty())
            PoleZbioru(d, "TRYB").SetAsInteger(tryb.trimmed().toInt());
    };
    m_dane->BeforeEdit = [this](KvnDataSet&) { DanePrzedEdycja(); };
    m_dane->BeforePost = [this](KvnDataSet&) { DanePrzedZapisem(); };
    m_dane->AfterPost = [this](KvnDataSet&) { DanePoZapisie(); };
    m_dane->AfterCancel = [this](KvnDataSet&) {
        if (FobjDaneWizyty)
            FobjDaneWizyty->SetWTrakcieTestowNFZPodpisu(false);
    };
    m_dane->BeforeDelete = [this](KvnDataSet&) { DanePrzedUsunieciem(); };
    m_dane->OnCalcFields = [this](KvnDataSet&) { DaneRuchuSzpitalnegoOblicz(m_dane->KvnFields(), m_zDane); };
    m_dane->OnKvnDataSetDataTest = [this](TKvnFields& f, TKvnDataSetTestMode mode, QString& error,
                                          TKvnDataSetTestResult& result) {
        DaneRuchuSzpitalnegoTestDanych(f, mode, error, result, m_zDane);
    };
    m_dane->OnReconcileError = [this](KvnDataSet&, const EKvnError& error, KvnUpdateKind,
                                      KvnReconcileAction&) { BladZapisu(error.Message()); };
    m_srcDane = new KvnDataSource(this);
    m_srcDane->setObjectName(QStringLiteral("srcRuchuSzpitalnego"));
    m_srcDane->SetDataSet(m_dane);
    m_daneMemo = Memo(QStringLiteral("DaneRuchuSzpitalnegoMemo"), kStrukturaDanychRuchu, m_srcDane);
}

void TdmRuchSzpitalny::UtworzNumery() {
    TKvnDataSetProvider* provider = nullptr;
    m_numery = NowyZbiorRejestru(this, QStringLiteral("NumeryRuchuSzpitalnego"), provider);
    m_numery->KvnCalcMode = kvncmOnBoth;
    DodajPolaNumerowRuchuSzpitalnego(*m_numery);
    m_numery->AfterInsert = [this](KvnDataSet&) { FNrSzpitalny = 0; };
    m_numery->BeforeEdit = [this](KvnDataSet& d) { FNrSzpitalny = Liczba(d, "NUMER"); };
    m_numery->OnCalcFields = [this](KvnDataSet&) {
        NumeryRuchuSzpitalnegoOblicz(m_numery->KvnFields(), m_zNumery);
    };
    m_numery->OnReconcileError = [this](KvnDataSet&, const EKvnError& error, KvnUpdateKind,
                                        KvnReconcileAction&) { BladZapisu(error.Message()); };
}

void TdmRuchSzpitalny::UtworzRuch() {
    TKvnDataSetProvider* provider = nullptr;
    m_ruch = NowyZbiorRejestru(this, QStringLiteral("RuchOddzialowy"), provider);
    m_ruch->KvnCalcMode = kvncmOnBoth;
    m_ruch->SetKvnCalcDependency(ZaleznosciRuchuOddzialowego());
    m_ruch->SavePostDataToLog = true;
    m_ruch->PostDataLogKey = QStringLiteral("Rok;Zaklad;Numer;Powrot");
    DodajPolaRuchuOddzialowego(*m_ruch);
    m_ruch->AfterOpen = [this](KvnDataSet& d) {
        UstawFormatDaty(d);
        FormatCzasu(d, "PRZ_DATA", "CzasRejestracji");
        FormatCzasu(d, "WYP_DATA", "CzasRejestracji");
        PoleZbioru(d, "PRZ_DATA").OnChange = [this](KvnField&) { DataPrzyjeciaNaOddzial(); };
        PoleZbioru(d, "WYP_DATA").OnChange = [](KvnField& f) {
            KvnDataSet& ds = *f.DataSet();
            if (!f.IsNull() && !PoleZbioru(ds, "PRZ_DATA").IsNull())
                PoleZbioru(ds, "DNI").SetAsInteger(
                    Dni(PoleZbioru(ds, "PRZ_DATA").AsDateTime(), f.AsDateTime()));
        };
    };
    m_ruch->AfterInsert = [this](KvnDataSet&) {
        FLozkoPacjenta = 0;
        FNrOddzialowy = 0;
    };
    m_ruch->BeforeEdit = [this](KvnDataSet&) { RuchPrzedEdycja(); };
    m_ruch->BeforePost = [this](KvnDataSet&) { RuchPrzedZapisem(); };
    m_ruch->AfterPost = [this](KvnDataSet&) { RuchPoZapisie(); };
    m_ruch->AfterCancel = [this](KvnDataSet&) {
        if (FobjDaneWizyty)
            FobjDaneWizyty->SetWTrakcieTestowNFZPodpisu(false);
    };
    m_ruch->BeforeDelete = [this](KvnDataSet&) { RuchPrzedUsunieciem(); };
    m_ruch->OnCalcFields = [this](KvnDataSet&) { RuchOddzialowyOblicz(m_ruch->KvnFields(), m_zRuch); };
    m_ruch->OnKvnDataSetDataTest = [this](TKvnFields& f, TKvnDataSetTestMode mode, QString& error,
                                          TKvnDataSetTestResult& result) {
        RuchOddzialowyTestDanych(f, mode, error, result, m_zRuch);
    };
    m_ruch->OnReconcileError = [this](KvnDataSet&, const EKvnError& error, KvnUpdateKind,
                                      KvnReconcileAction&) { BladZapisu(error.Message()); };
    m_srcRuch = new KvnDataSource(this);
    m_srcRuch->setObjectName(QStringLiteral("srcRuchuOddzialowego"));
    m_srcRuch->SetDataSet(m_ruch);
    m_ruchMemo = Memo(QStringLiteral("RuchOddzialowyMemo"), kStrukturaRuchuOddzialowego, m_srcRuch);
}

void TdmRuchSzpitalny::UtworzPrzepustki() {
    TKvnDataSetProvider* provider = nullptr;
    m_przepustki = NowyZbiorRejestru(this, QStringLiteral("PrzepustkiOddzialu"), provider);
    m_przepustki->KvnCalcMode = kvncmStandard;
    m_przepustki->AddField(QStringLiteral("Ostatnia"), KvnFieldType::Boolean, 0, KvnFieldKind::Calculated);
    m_przepustki->AddField(QStringLiteral("Lp"), KvnFieldType::Integer, 0, KvnFieldKind::Calculated);
    m_przepustki->AfterOpen = [](KvnDataSet& d) {
        QString format = DisplayDateFormat();
        if (format.isEmpty())
            format = QStringLiteral("yyyy-mm-dd");
        for (const char* pole : {"DATA_OD", "DO_KIEDY", "DATA_DO"})
            PoleZbioru(d, pole).SetDisplayFormat(format + QStringLiteral(" HH:nn"));
    };
    m_przepustki->BeforeEdit = [this](KvnDataSet&) { PrzepustkaPrzedEdycja(); };
    m_przepustki->BeforePost = [this](KvnDataSet&) { PrzepustkaPrzedZapisem(); };
    m_przepustki->OnCalcFields = [this](KvnDataSet&) { PrzepustkaOblicz(); };
}

// --- Save family -----------------------------------------------------------------------------

void TdmRuchSzpitalny::Zapisz(TKvnClientDataSet& d) {
    if (!Edytowany(d))
        return;
    // A row posted but not stored goes back into edit with what was typed through the journal
    // of the transaction.
    WTransakcji(this, [&d] {
        d.Post();
        d.ApplyUpdates(0);
    });
}

void TdmRuchSzpitalny::Anuluj(TKvnClientDataSet& d, bool AZamkniecie) {
    if (AZamkniecie)
        AnulujWiersz(d);
    else
        KvnRegisterDataSet(this, d).Cancel();
}

void TdmRuchSzpitalny::Usun(TKvnClientDataSet& d) {
    UsunBiezacyWiersz(this, d);
}

void TdmRuchSzpitalny::DaneRuchuSzpitalnegoZapisz() {
    Zapisz(*m_dane);
}
void TdmRuchSzpitalny::NumeryRuchuSzpitalnegoZapisz() {
    Zapisz(*m_numery);
}
void TdmRuchSzpitalny::RuchOddzialowyZapisz() {
    Zapisz(*m_ruch);
}
void TdmRuchSzpitalny::DaneRuchuSzpitalnegoAnuluj(bool AZamkniecie) {
    Anuluj(*m_dane, AZamkniecie);
}
void TdmRuchSzpitalny::NumeryRuchuSzpitalnegoAnuluj(bool AZamkniecie) {
    Anuluj(*m_numery, AZamkniecie);
}
void TdmRuchSzpitalny::RuchOddzialowyAnuluj(bool AZamkniecie) {
    Anuluj(*m_ruch, AZamkniecie);
}
void TdmRuchSzpitalny::DaneRuchuSzpitalnegoUsun() {
    Usun(*m_dane);
}
void TdmRuchSzpitalny::NumeryRuchuSzpitalnegoUsun() {
    Usun(*m_numery);
}
void TdmRuchSzpitalny::RuchOddzialowyUsun() {
    Usun(*m_ruch);
}

void TdmRuchSzpitalny::DaneRuchuSzpitalnegoWyczysc() {
    KvnRegisterDataSet(this, *m_dane).Clear();
}

void TdmRuchSzpitalny::NumeryRuchuSzpitalnegoWyczysc() {
    KvnRegisterDataSet(this, *m_numery).Clear();
}

void TdmRuchSzpitalny::RuchOddzialowyWyczysc() {
    KvnRegisterDataSet(this, *m_ruch).Clear();
}

void TdmRuchSzpitalny::BladZapisu(const QString& message) const {
    if (message.contains(QStringLiteral("UQ_NUMERYRUCHU_KSIEGA"), Qt::CaseInsensitive) ||
        message.contains(QStringLiteral("UQ_RUCHODDZIALOWY_KSIEGA"), Qt::CaseInsensitive))
        throw EKvnError(QStringLiteral("Istnieje pozycja księgi o podanym numerze"));
    throw EKvnError(message);
}

// --- Passes ----------------------------------------------------------------------------------

void TdmRuchSzpitalny::PrzepustkiOddzialuOtwarcie(int APobyt, int AZaklad, int AWizyta, bool ALast) {
    m_przepustki->Close();
    m_przepustki->QuickExecSQL({QStringLiteral("SELECT * FROM PrzepustkiOddzialu"),
                                QStringLiteral("WHERE Pobyt = :pob AND Zaklad = :zak AND Wizyta = :wiz"),
                                QStringLiteral("ORDER BY Data_od")},
                               {APobyt, AZaklad, AWizyta});
    if (ALast)
        m_przepustki->Last();
}

void TdmRuchSzpitalny::PrzepustkiOddzialuAppend() {
    const QDateTime teraz = Teraz();
    const int klucz = TdmDataBase::GlobalRequired().FetchKey(QStringLiteral("DAJ_RUCHSZPITALNY"));
    m_przepustki->Append();
    for (const char* pole : {"POBYT", "ZAKLAD", "WIZYTA"})
        PoleZbioru(*m_przepustki, pole).SetAsInteger(Liczba(*m_ruch, pole));
    PoleZbioru(*m_przepustki, "DATA_OD").SetAsDateTime(teraz);
    PoleZbioru(*m_przepustki, "DO_KIEDY").SetAsDateTime(teraz.addDays(1));
    PoleZbioru(*m_przepustki, "KLUCZ").SetAsInteger(klucz);
}

void TdmRuchSzpitalny::PrzepustkiOddzialuZapisz() {
    Zapisz(*m_przepustki);
}

void TdmRuchSzpitalny::PrzepustkiOddzialuAnuluj() {
    Anuluj(*m_przepustki, false);
}

void TdmRuchSzpitalny::PrzepustkiOddzialuUsun() {
    Usun(*m_przepustki);
}

void TdmRuchSzpitalny::PrzepustkiOddzialuWyczysc() {
    KvnRegisterDataSet(this, *m_przepustki).Clear();
}

void TdmRuchSzpitalny::PrzepustkaPrzedEdycja() {
    if (Policz({QStringLiteral("SELECT COUNT(pobyt) FROM PrzepustkiOddzialu"),
                QStringLiteral("WHERE Pobyt = :pob AND Data_od > :data")},
               {Liczba(*m_przepustki, "POBYT"),
                PoleZbioru(*m_przepustki, "DATA_OD").AsDateTime().addSecs(1)}) > 0)
        throw EKvnError(QStringLiteral("Istnieją późniejsze przepustki"));
}

void TdmRuchSzpitalny::PrzepustkaPrzedZapisem() {
    const KvnField& od = PoleZbioru(*m_przepustki, "DATA_OD");
    const KvnField& doKiedy = PoleZbioru(*m_przepustki, "DO_KIEDY");
    const KvnField& powrot = PoleZbioru(*m_przepustki, "DATA_DO");
    if (od.IsNull())
        throw EKvnError(QStringLiteral("Brak daty wyjścia na przepustkę"));
    if (doKiedy.IsNull() || od.AsDateTime() > doKiedy.AsDateTime())
        throw EKvnError(QStringLiteral("Przewidywany powrót wcześniejszy od wyjścia"));
    if (!powrot.IsNull() && powrot.AsDateTime() < od.AsDateTime())
        throw EKvnError(QStringLiteral("Powrót wcześniejszy od wyjścia"));
    if (MaWiersz(*m_ruch) && !PoleZbioru(*m_ruch, "PRZ_DATA").IsNull() &&
        PoleZbioru(*m_ruch, "PRZ_DATA").AsDateTime() > od.AsDateTime())
        throw EKvnError(QStringLiteral("Wyjście na przepustkę przed przyjęciem na oddział"));
    if (Policz({QStringLiteral("SELECT COUNT(pobyt) FROM PrzepustkiOddzialu"), QStringLiteral("WHERE"),
                QStringLiteral("  Pobyt = :pob AND klucz <> :klucz AND"),
                QStringLiteral("  (Data_do IS NULL OR Data_do >= :data)")},
               {Liczba(*m_przepustki, "POBYT"), Liczba(*m_przepustki, "KLUCZ"), od.AsDateTime()}) > 0)
        throw EKvnError(QStringLiteral("Wyjście przed końcem wcześniejszej przepustki"));
}

void TdmRuchSzpitalny::PrzepustkaOblicz() {
    const QVariantList params{Liczba(*m_przepustki, "POBYT"), Liczba(*m_przepustki, "KLUCZ"),
                              PoleZbioru(*m_przepustki, "DATA_OD").AsDateTime()};
    // The passes of a stay are counted over all its wards.
    const int pozniejsze =
        m_zPrzepustki.Liczba("pozniejsze",
                             {QStringLiteral("SELECT COUNT(klucz) FROM PrzepustkiOddzialu"),
                              QStringLiteral("WHERE pobyt = :pobyt AND klucz <> :klucz AND data_od > :data")},
                             params);
    const int wczesniejsze =
        m_zPrzepustki.Liczba("wczesniejsze",
                             {QStringLiteral("SELECT COUNT(klucz) FROM PrzepustkiOddzialu"),
                              QStringLiteral("WHERE pobyt = :pobyt AND klucz <> :klucz AND data_od < :data")},
                             params);
    PoleZbioru(*m_przepustki, "Ostatnia").SetAsBoolean(pozniejsze == 0);
    PoleZbioru(*m_przepustki, "Lp").SetAsInteger(1 + wczesniejsze);
}

// --- Hospital-movement record ----------------------------------------------------------------

void TdmRuchSzpitalny::Straz(KvnDataSet& d, int AWizyta) {
    if (!FobjDaneWizyty)
        return;
    FobjDaneWizyty->AkcjaBeforeEdit(Liczba(d, "PACJENT"), Liczba(d, "POBYT"), AWizyta, true, true, 0, false,
                                    false, false, QString());
    FobjDaneWizyty->SetWTrakcieTestowNFZPodpisu(true);
    if (!FobjDaneWizyty->PobytDostepny())
        throw EKvnError(QStringLiteral("Dane zablokowane przez : ") + FobjDaneWizyty->BlokujePobyt());
}

void TdmRuchSzpitalny::TestyNFZ(KvnDataSet& d) {
    if (!FobjDaneWizyty || !FPacjenci || !FPacjenci->Active() || !m_dane->Active() || !m_ruch->Active())
        return;
    TdmPobyty* pobyty = FobjDaneWizyty->dmPobyty();
    if (!pobyty || !pobyty->Pobyty()->Active())
        return;
    QString bledy;
    TestyNFZPobytu(*FPacjenci, *pobyty->Pobyty(), *m_ruch, bledy, *m_dane);
    PoleZbioru(d, "BLEDY_NFZ").SetAsString(bledy.left(100));
    PoleZbioru(d, "SPRAWDZONO_NFZ").SetAsDateTime(Teraz().addSecs(5));
    FobjDaneWizyty->FieldByName(QStringLiteral("Rozpoznanie"))->SetAsString(Tekst(d, "CHOROBAZAS1"));
}

void TdmRuchSzpitalny::DanePrzedEdycja() {
    if (FObslugaBledowDlaNFZ)
        return;
    FTrybWypisu = Tekst(*m_dane, "WYP_TRYB");
    Straz(*m_dane, FobjDaneWizyty ? FobjDaneWizyty->Wizyta() : 0);
    m_dane->KvnDataTest(kvntmBeforeEdit);
}

void TdmRuchSzpitalny::DanePrzedZapisem() {
    PoprawKodyRozpoznanIProcedur(*m_dane);
    if (FObslugaBledowDlaNFZ)
        return;
    m_dane->KvnDataTest(kvntmBeforePost);
    TestyNFZ(*m_dane);
}

void TdmRuchSzpitalny::DanePoZapisie() {
    if (FObslugaBledowDlaNFZ || !FobjDaneWizyty)
        return;
    FobjDaneWizyty->AkcjaAfterPost(true, 0, false, true, QString());
}

void TdmRuchSzpitalny::DanePrzedUsunieciem() {
    if (FobjDaneWizyty)
        FobjDaneWizyty->AkcjaBeforeDelete(Liczba(*m_dane, "PACJENT"), Liczba(*m_dane, "POBYT"),
                                          FobjDaneWizyty->Wizyta(), true, false, 0, false, QString());
    m_dane->KvnDataTest(kvntmBeforeDelete);
}

void TdmRuchSzpitalny::DataWypisuSzpitala() {
    const KvnField& wyp = PoleZbioru(*m_dane, "WYP_DATA");
    if (wyp.IsNull() || !wyp.AsDateTime().isValid())
        return;
    const QDateTime data = wyp.AsDateTime();
    PoleZbioru(*m_dane, "ROZL_ROK").SetAsInteger(data.date().year());
    PoleZbioru(*m_dane, "ROZL_MIESIAC").SetAsInteger(data.date().month());
    if (!PoleZbioru(*m_dane, "PRZ_DATA").IsNull())
        PoleZbioru(*m_dane, "DNI").SetAsInteger(Dni(PoleZbioru(*m_dane, "PRZ_DATA").AsDateTime(), data));
    if (Tekst(*m_dane, "WYP_TRYB") != u"9" || !FPacjenci || !FPacjenci->Active() || FPacjenci->IsEmpty())
        return;
    // Only the value: the patient row is stored with the stay by ZapiszRuchSzpitalny, and a
    // cancelled edit leaves nothing written.
    if (!Edytowany(*FPacjenci))
        FPacjenci->Edit();
    PoleZbioru(*FPacjenci, "DATAZGONU").SetAsDateTime(data);
}

// --- Ward movement ---------------------------------------------------------------------------

void TdmRuchSzpitalny::DataPrzyjeciaNaOddzial() {
    if (m_ruch->State() != KvnDataSetState::Insert)
        return;
    const KvnField& prz = PoleZbioru(*m_ruch, "PRZ_DATA");
    if (prz.IsNull())
        return;
    PoleZbioru(*m_ruch, "ROK").SetAsInteger(RokKsiegi(prz.AsDateTime()));
}

void TdmRuchSzpitalny::RuchPrzedEdycja() {
    if (!FObslugaBledowDlaNFZ) {
        Straz(*m_ruch, Liczba(*m_ruch, "WIZYTA"));
        m_ruch->KvnDataTest(kvntmBeforeEdit);
    }
    FLozkoPacjenta = Liczba(*m_ruch, "LOZKO");
    FNrOddzialowy = Liczba(*m_ruch, "NUMER");
}

void TdmRuchSzpitalny::RuchPrzedZapisem() {
    if (FObslugaBledowDlaNFZ)
        return;
    PoprawKodyRozpoznanIProcedur(*m_ruch);
    for (const char* pole : {"PRZ_OSOBA", "WYP_OSOBA"}) {
        KvnField& f = PoleZbioru(*m_ruch, pole);
        if (!f.IsNull() && f.AsInteger() == 0)
            f.Clear();
    }
    m_ruch->KvnDataTest(kvntmBeforePost);
    TestyNFZ(*m_ruch);
}

void TdmRuchSzpitalny::RuchPoZapisie() {
    if (FObslugaBledowDlaNFZ)
        return;
    if (FobjDaneWizyty)
        FobjDaneWizyty->AkcjaAfterPost(true, 0, false, true, QString());
    const int lozko = Liczba(*m_ruch, "LOZKO");
    if (lozko != FLozkoPacjenta)
        Lozka(FLozkoPacjenta, lozko, Liczba(*m_ruch, "PACJENT"));
}

void TdmRuchSzpitalny::Lozka(int AStare, int ANowe, int APacjent) {
    // Another workstation may have laid someone in the bed meanwhile: a bed is taken only when it
    // is free or already this patient's, and only this patient's bed is freed.
    if (AStare > 0)
        Wykonaj(QStringLiteral(
                    "UPDATE Lozka SET Stan = 'W', Pacjent = NULL WHERE klucz = :klucz AND pacjent = :pac"),
                {AStare, APacjent});
    if (ANowe > 0 && Wykonaj(QStringLiteral("UPDATE Lozka SET Stan = 'Z', Pacjent = :pac "
                                            "WHERE klucz = :klucz AND (stan = 'W' OR pacjent = :pac2)"),
                             {APacjent, ANowe, APacjent}) == 0)
        throw EKvnError(QStringLiteral("Wybrane łóżko jest zajęte przez innego pacjenta"));
}

void TdmRuchSzpitalny::RuchPrzedUsunieciem() {
    if (FobjDaneWizyty)
        FobjDaneWizyty->AkcjaBeforeDelete(Liczba(*m_ruch, "PACJENT"), Liczba(*m_ruch, "POBYT"),
                                          Liczba(*m_ruch, "WIZYTA"), true, false, 0, false, QString());
    m_ruch->KvnDataTest(kvntmBeforeDelete);
    if (const int lozko = Liczba(*m_ruch, "LOZKO"); lozko > 0)
        Lozka(lozko, 0, Liczba(*m_ruch, "PACJENT"));
}
