#include "assets/dmSrodki.h"

#include "accounting/dDokumentyKsiegowe.h"
#include "accounting/oAutomaty.h"
#include "accounting/oFinanse.h"
#include "assets/dmSrodkiLinie.h"
#include "assets/dmSrodkiPola.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnFieldTable.h"
#include "framework/dataset/KvnRegisterDataSet.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncNumbers.h"
#include "framework/text/KvnFuncPolish.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "helpers/finfunc/RoczneDaneFinansowe.h"
#include "platform/core/KvnCurrency.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "platform/os/KvnClock.h"

#include <QVariant>
#include <optional>

namespace srodki {

void UstawKwote(KvnDataSet& d, const QString& name, double value) {
    PoleZbioru(d, name).SetAsFloat(KvnCurrency::FromDouble(RoundValue(value, 2)).ToDouble());
}
void UstawJesliJest(KvnDataSet& d, const QString& name, const QVariant& value) {
    if (KvnField* f = d.FindField(name))
        f->SetAsVariant(value);
}
double R2(double value) {
    return RoundValue(value, 2);
}

void UstawProcenty(KvnDataSet& d, const TSumySrodka& sumy, int miejsca) {
    TKvnParamList dane;
    dane.SetParamText(PoleZbioru(d, QStringLiteral("DANE")).AsString());
    const double w = R2(sumy[QStringLiteral("Wart_ogolem")]);
    if (w <= 0) {
        UstawJesliJest(d, QStringLiteral("Proc_reszta"), 100.0);
        return;
    }
    double suma = 0;
    for (const char* klucz : {"KUP", "NKUP", "NKUP8"}) {
        const QString k = QString::fromLatin1(klucz);
        const double proc = RoundValue(dane.ReadAsFloat(QStringLiteral("Wartosc"), k, 0) * 100 / w, miejsca);
        const QString nazwa = QStringLiteral("Proc_") + k.toLower();
        UstawJesliJest(d, nazwa, proc);
        UstawJesliJest(d, nazwa + QStringLiteral("_reszta"), RoundValue(100 - proc, miejsca));
        suma += proc;
    }
    UstawJesliJest(d, QStringLiteral("Proc_reszta"), RoundValue(100 - suma, miejsca));
}

BezPrzeliczania::BezPrzeliczania(KvnDataSet& d) : m_d(d), m_byly(d.AutoCalcFields()) {
    d.SetAutoCalcFields(false);
}

BezPrzeliczania::~BezPrzeliczania() {
    m_d.SetAutoCalcFields(m_byly);
}

} // namespace srodki

using namespace srodki;

namespace {

const QString kCalculate = QStringLiteral("CALCULATE");
const QString kPoleSum = QStringLiteral("SUMY");

using namespace KvnFieldTypes;

// The calculated fields of the asset record.
const KvnFieldSpec kPolaSrodka[] = {
    {"OpisZakladu", S, 80},
    {"OpisOdpowiada", S, 60},
    {"OpisDostawcy", S, 60},
    {"DataDostawy", DT, 0},
    {"DataLikwidacji", DT, 0},
    {"OpisZestawu", S, 80},
    {"Wart_netto", F, 0},
    {"Wart_netto_BO", F, 0},
    {"Wart_ogolem_BO", F, 0},
    {"Amort_ogolem_BO", F, 0},
    {"Amort_roku", F, 0},
    {"Wart_ogolem_BO1", F, 0},
    {"Amort_ogolem_BO1", F, 0},
    {"Wart_przych_rozch", F, 0},
    {"Wart_przych_rozch1", F, 0},
    {"Amort_umorzenia", F, 0},
    {"Amort_umorzenia1", F, 0},
    {"Wart_korekty", F, 0},
    {"Wart_korekty1", F, 0},
    {"Amort_korekty", F, 0},
    {"Amort_korekty1", F, 0},
    {"Wart_ogolem", F, 0},
    {"Wart_ogolem1", F, 0},
    {"Amort_ogolem", F, 0},
    {"Amort_ogolem1", F, 0},
    {"SaDokumenty", B, 0},
    {"SaDokumentyAmo", B, 0},
    {"SaDokumentyAmoWRoku", B, 0},
    {"IloscDokumentow", I, 0},
    {"OstatniDokument", I, 0},
    {"Proc_reszta", F, 0},
    {"Proc_nkup8_reszta", F, 0},
    {"Proc_nkup8", F, 0},
    {"Proc_nkup_reszta", F, 0},
    {"Proc_nkup", F, 0},
    {"Proc_kup_reszta", F, 0},
    {"Proc_kup", F, 0},
    {"WPrzychod", F, 0},
    {"WRozchod", F, 0},
    {"APrzychod", F, 0},
    {"ARozchod", F, 0},
    {"WObrRoku", F, 0},
    {"AObrRoku", F, 0},
    {"IPrzychod", I, 0},
    {"IRozchod", I, 0},
    {"IStan", I, 0},
    {"WPrzychod1", F, 0},
    {"WRozchod1", F, 0},
    {"APrzychod1", F, 0},
    {"ARozchod1", F, 0},
    {"WObrRoku1", F, 0},
    {"AObrRoku1", F, 0},
    {"mc_ost_naliczenia", I, 0},
    {"mc_ost_naliczenia1", I, 0},
    {"Wart_netto1", F, 0},
    {"Wart_netto_BO1", F, 0},
    {"Amort_roku1", F, 0},
    {"wart_bm", F, 0},
    {"amort_bm", F, 0},
    {"wart_bm1", F, 0},
    {"amort_bm1", F, 0},
    {"WKUP_BO", F, 0},
    {"WNKUP_BO", F, 0},
    {"WNKUP8_BO", F, 0},
    {"AKUP_BO", F, 0},
    {"ANKUP_BO", F, 0},
    {"ANKUP8_BO", F, 0},
    {"OpisRodzaju", S, 60},
    {"OpisKlasyfikacji", S, 100},
};

} // namespace

KvnFieldTable srodki::PolaSrodka() {
    return kPolaSrodka;
}

namespace {

const QStringList kStrukturaSrodka = {
    QStringLiteral("WKUP;N;0;Wartosc;KUP"),     QStringLiteral("WNKUP;N;0;Wartosc;NKUP"),
    QStringLiteral("WNKUP8;N;0;Wartosc;NKUP8"), QStringLiteral("AKUP;N;0;Amort;KUP"),
    QStringLiteral("ANKUP;N;0;Amort;NKUP"),     QStringLiteral("ANKUP8;N;0;Amort;NKUP8"),
    QStringLiteral("UWAGI;U;0;Uwagi;Uwagi")};
const QStringList kStrukturaUwag = {QStringLiteral("UWAGI;U;0;Uwagi;Uwagi")};

TKvnMemoRecordDataSet* Memo(QObject* owner, const QString& name, KvnDataSource* source,
                            const QStringList& structure) {
    auto* memo = new TKvnMemoRecordDataSet(owner);
    memo->setObjectName(name);
    memo->SetKvnMemoStructure(structure);
    memo->KvnCreateFieldStructure(nullptr, nullptr);
    memo->Close();
    memo->SetDataSource(source);
    memo->SetDataField(QStringLiteral("DANE"));
    return memo;
}

KvnDataSource* Zrodlo(QObject* owner, const QString& name, KvnDataSet* d) {
    auto* s = new KvnDataSource(owner);
    s->setObjectName(name);
    s->SetDataSet(d);
    return s;
}

TKvnParamList& ParametrySystemu() {
    static TKvnParamList pusty;
    TKvnProgram* program = TKvnProgram::Current();
    return program ? program->Params : pusty;
}

} // namespace

TdmSrodki::TdmSrodki(QObject* parent) : QObject(parent) {
    TKvnDataSetProvider* provider = nullptr;
    const auto zbior = [&](const char* name) {
        TKvnClientDataSet* d = NowyZbiorRejestru(this, QString::fromLatin1(name), provider);
        d->KvnTranslateMode = kvntrDOS852;
        return d;
    };
    m_indeks = zbior("Indeks");
    m_srodki = zbior("SrodkiTrwale");
    m_wykazSrodkow = zbior("WykazSrodkow");
    m_klasyfikacja = zbior("Klasyfikacja");
    m_dokumenty = zbior("DokumentySrodkow");
    m_pozycje = zbior("PozycjeDokSrodkow");
    m_wykazDok = zbior("WykazDokSrodkow");
    m_srodekPrzeniesiony = zbior("SrodekPrzeniesiony");
    m_kontaSrodkow = zbior("KontaSrodkow");
    m_wykazPozDok = zbior("WykazPozDokSrodkow");
    m_inwentaryzacja = zbior("Inwentaryzacja");
    m_pozycjeInwent = zbior("PozycjeInwent");
    m_rozliczenieInwent = zbior("RozliczenieInwent");

    m_srcSrodki = Zrodlo(this, QStringLiteral("srcSrodkiTrwale"), m_srodki);
    m_srcDok = Zrodlo(this, QStringLiteral("srcDokSrodkow"), m_dokumenty);
    m_srcPoz = Zrodlo(this, QStringLiteral("srcPozDokSrodkow"), m_pozycje);
    m_srodkiMemo = Memo(this, QStringLiteral("SrodkiTrwaleMemo"), m_srcSrodki, kStrukturaSrodka);
    m_dokumentyMemo = Memo(this, QStringLiteral("DokumentySrodkowMemo"), m_srcDok, kStrukturaUwag);
    m_pozycjeMemo = Memo(this, QStringLiteral("PozDokSrodkowMemo"), m_srcPoz, kStrukturaUwag);

    if (TKvnProgram* program = TKvnProgram::Current()) {
        m_wyrazenieNapraw = program->Variables.ReadAsString(QStringLiteral("Domyslne"),
                                                            QStringLiteral("WyrazenieNaprawRemontow"));
        m_wyrazenieModernizacji = program->Variables.ReadAsString(QStringLiteral("Domyslne"),
                                                                  QStringLiteral("WyrazenieModernizacji"));
    }
    m_rokOryg = m_rok = ReadProcessedYear(QStringLiteral("SrodkiTrwale"), 0);
    m_miesiacOryg = m_miesiac = ReadProcessedMonth(QStringLiteral("SrodkiTrwale"), 0);

    UstawZdarzeniaSrodkow();
    UstawZdarzeniaDokumentow();
    UstawZdarzeniaPozycji();
    UstawZdarzeniaWykazow();
}

TdmSrodki::~TdmSrodki() = default;

TKvnSqlQuery& TdmSrodki::Zapytanie(std::unique_ptr<TKvnSqlQuery>& q) const {
    if (!q)
        q = TdmDataBase::GlobalRequired().NewQuery();
    return *q;
}

TKvnSqlQuery& TdmSrodki::Zapytanie(const char* nazwa) const {
    return Zapytanie(m_zapytania[nazwa]);
}

// --- Context -------------------------------------------------------------------------------------------

IWyrazenia* TdmSrodki::dmWyrazenia() const {
    return m_roczne ? &m_roczne->dmWyrazenia() : nullptr;
}

void TdmSrodki::SetobjFinanse(TobjFinanse* value) {
    m_objFinanse = value;
    if (m_objFinanse && m_rok > 0)
        m_roczne = &m_objFinanse->DaneRoczne(m_objFinanse->Podmiot(), m_rok);
    for (TdmSrodki* m : {m_modulZestawu.data(), m_przeniesienie.data()})
        if (m)
            m->SetobjFinanse(value);
}

void TdmSrodki::SetRokSrodkow(int value) {
    m_rok = value;
    if (m_objFinanse)
        m_roczne = &m_objFinanse->DaneRoczne(m_objFinanse->Podmiot(), m_rok);
    for (TdmSrodki* m : {m_modulZestawu.data(), m_przeniesienie.data()})
        if (m)
            m->SetRokSrodkow(value);
}

void TdmSrodki::SetMiesiacSrodkow(int value) {
    m_miesiac = value;
    for (TdmSrodki* m : {m_modulZestawu.data(), m_przeniesienie.data()})
        if (m)
            m->SetMiesiacSrodkow(value);
}

void TdmSrodki::PrzekazKontekst(TdmSrodki* modul) const {
    if (!modul)
        return;
    if (m_objFinanse)
        modul->SetobjFinanse(m_objFinanse);
    if (m_rok > 0)
        modul->SetRokSrodkow(m_rok);
    if (m_miesiac > 0)
        modul->SetMiesiacSrodkow(m_miesiac);
}

void TdmSrodki::SetModulZestawu(TdmSrodki* value) {
    m_modulZestawu = value;
    PrzekazKontekst(value);
}

void TdmSrodki::SetPrzeniesienie(TdmSrodki* value) {
    m_przeniesienie = value;
    PrzekazKontekst(value);
}

QString TdmSrodki::UstawienieDefinicji(const QString& section, const QString& key) const {
    if (!m_dk || !m_dk->OpisDefDokksiegowego())
        return {};
    return m_dk->OpisDefDokksiegowego()->Dane.ReadAsString(section, key).trimmed();
}

void TdmSrodki::SetLiczenieSum(bool value) {
    m_srodki->KvnDataSetCustomState().WriteAsBoolean(kCalculate, kPoleSum, value);
}

// --- The asset record ------------------------------------------------------------------------------------

void TdmSrodki::UstawZdarzeniaSrodkow() {
    m_srodki->KvnCalcMode = kvncmOnDataSet;
    AddFields(*m_srodki, kPolaSrodka, KvnFieldKind::Calculated, KvnAddFields::Missing);
    m_srodki->OnCalcFields = [this](KvnDataSet& d) { SrodkiTrwaleOblicz(d); };
    m_srodki->BeforePost = [this](KvnDataSet& d) { SrodkiTrwalePrzedZapisem(d); };
    m_srodki->BeforeDelete = [this](KvnDataSet& d) { SrodkiTrwalePrzedUsunieciem(d); };
    m_srodki->AfterOpen = [this](KvnDataSet& d) {
        PoleZbioru(d, QStringLiteral("AMORTYZACJA")).OnChange = [this, &d](KvnField&) {
            if (d.State() == KvnDataSetState::Insert &&
                TekstJesliJest(d, QStringLiteral("AMORTYZACJA1")).isEmpty())
                PoleZbioru(d, QStringLiteral("AMORTYZACJA1"))
                    .SetAsString(TekstJesliJest(d, QStringLiteral("AMORTYZACJA")));
            if (TekstJesliJest(d, QStringLiteral("AMORTYZACJA")) == u"L")
                PoleZbioru(d, QStringLiteral("PRZYSPIESZENIE")).SetAsFloat(1);
        };
        PoleZbioru(d, QStringLiteral("AMORTYZACJA1")).OnChange = [&d](KvnField&) {
            if (TekstJesliJest(d, QStringLiteral("AMORTYZACJA1")) == u"L")
                PoleZbioru(d, QStringLiteral("PRZYSPIESZENIE1")).SetAsFloat(1);
        };
        PoleZbioru(d, QStringLiteral("KSIEGOWOSC")).OnChange = [this](KvnField&) {
            SrodkiTrwaleZmianaKsiegowosci();
        };
    };
    m_indeks->BeforePost = [](KvnDataSet& d) {
        if (PoleZbioru(d, QStringLiteral("SYMBOL")).IsNull())
            PoleZbioru(d, QStringLiteral("SYMBOL")).SetAsString(QString());
        if (TekstJesliJest(d, QStringLiteral("GRUPA")).isEmpty())
            PoleZbioru(d, QStringLiteral("GRUPA")).SetAsString(QStringLiteral(" "));
    };
    m_indeks->AfterOpen = [](KvnDataSet& d) {
        PoleZbioru(d, QStringLiteral("GRUPA")).OnChange = [&d](KvnField&) {
            PoleZbioru(d, QStringLiteral("SWW")).Clear();
        };
    };
}

void TdmSrodki::SrodkiTrwaleZmianaKsiegowosci() {
    KvnDataSet& d = *m_srodki;
    const QString rodzaj = TekstJesliJest(d, QStringLiteral("KSIEGOWOSC"));
    QString flagi[6] = {"W", "T", "L", "W", "T", "N"};
    if (rodzaj == u"2")
        for (QString& f : flagi)
            f = QStringLiteral("N");
    else if (rodzaj == u"3")
        for (int i = 0; i < 6; ++i)
            flagi[i] = i == 2 ? QStringLiteral("L") : QStringLiteral("N");
    const char* pola[6] = {"CENNOSC", "BILANSOWY", "AMORTYZACJA", "CENNOSC1", "BILANSOWY1", "AMORTYZACJA1"};
    for (int i = 0; i < 6; ++i)
        PoleZbioru(d, QString::fromLatin1(pola[i])).SetAsString(flagi[i]);
    OtworzIndeks();
    if (m_indeks->Active()) {
        DoEdycji(*m_indeks);
        PoleZbioru(*m_indeks, QStringLiteral("GRUPA")).SetAsString(QStringLiteral(" "));
        PoleZbioru(*m_indeks, QStringLiteral("SWW")).Clear();
    }
}

void TdmSrodki::SrodkiTrwalePrzedZapisem(KvnDataSet& d) {
    for (const char* pole :
         {"ILOSC", "STAWKA", "PRZYSPIESZENIE", "WART_POCZ", "WART_POCZ_ROKU", "WART_BO", "WART_BIEZACA",
          "AMORT_BO", "AMORT_BIEZACA", "STAWKA1", "PRZYSPIESZENIE1", "WART_POCZ1", "WART_POCZ_ROKU1",
          "WART_BO1", "WART_BIEZACA1", "AMORT_BO1", "AMORT_BIEZACA1"}) {
        KvnField& f = PoleZbioru(d, QString::fromLatin1(pole));
        if (f.IsNull())
            f.SetAsInteger(0);
    }
    const bool rozliczenie = TekstJesliJest(d, QStringLiteral("KSIEGOWOSC")) == u"3";
    for (const QString& s : {QString(), QStringLiteral("1")}) {
        if (TekstJesliJest(d, QStringLiteral("SEZONOWY") + s) != u"C")
            continue;
        PoleZbioru(d, QStringLiteral("POCZ_SEZONU") + s).Clear();
        if (!rozliczenie)
            PoleZbioru(d, QStringLiteral("DLUGOSC_SEZONU") + s).Clear();
    }
}

void TdmSrodki::SrodkiTrwalePrzedUsunieciem(KvnDataSet& d) {
    const int klucz = LiczbaJesliJest(d, QStringLiteral("KLUCZ"));
    TdmDataBase& baza = TdmDataBase::GlobalRequired();
    TKvnSqlQuery& q = Zapytanie(m_qPomocnicze);
    if (baza.IsRecord(q,
                      {QStringLiteral("SELECT FIRST 1 1 FROM PozycjeDokSrodkow WHERE SrodekWEwidencji = :s")},
                      {klucz}))
        throw EKvnError(QStringLiteral("Istnieją dokumenty dla środka"));
    baza.QuickExecSQL(q, {QStringLiteral("DELETE FROM KontaSrodkow WHERE SrodekTrwaly = :s")}, {klucz});
}

void TdmSrodki::SrodkiTrwaleOblicz(KvnDataSet& d) {
    if (WCzasieImportu)
        return;
    TKvnSqlQuery& q = Zapytanie(m_qPomocnicze);
    // A list or a document walks many assets of few units, persons and firms: each is read once.
    const auto opis = [this, &q](const char* rodzaj, int klucz) {
        if (klucz <= 0)
            return QString();
        const auto k = std::make_pair(QString::fromLatin1(rodzaj), klucz);
        auto it = m_opisy.find(k);
        if (it == m_opisy.end())
            it = m_opisy.emplace(k, OpisObiektuZapytaniem(q, k.first, klucz)).first;
        return it->second;
    };
    UstawJesliJest(d, QStringLiteral("OpisZakladu"), opis("M", LiczbaJesliJest(d, QStringLiteral("ZAKLAD"))));
    UstawJesliJest(d, QStringLiteral("OpisOdpowiada"),
                   opis("P", LiczbaJesliJest(d, QStringLiteral("ODPOWIEDZIALNY"))));
    UstawJesliJest(d, QStringLiteral("OpisDostawcy"),
                   opis("K", LiczbaJesliJest(d, QStringLiteral("DOSTAWCA"))));
    TdmDataBase& baza = TdmDataBase::GlobalRequired();
    const QString rodzaj = TekstJesliJest(d, QStringLiteral("KSIEGOWOSC"));
    TKvnParamList& parametry = ParametrySystemu();
    if (rodzaj != u"0") {
        UstawJesliJest(d, QStringLiteral("OpisRodzaju"),
                       parametry.ReadAsString(QStringLiteral("PodzialSrodkowKsiegowy"), rodzaj));
    } else {
        // The index entry open beside the asset is read as it stands; one not yet read, as the
        // depreciation document read it with the unit's assets; else from the table.
        const int srodek = LiczbaJesliJest(d, QStringLiteral("SRODEK"));
        QString grupa, sww;
        const TSrodekDokumentu* wDokumencie =
            m_indeksDoOtwarcia == srodek ? SrodekDokumentu(LiczbaJesliJest(d, QStringLiteral("KLUCZ")),
                                                           LiczbaJesliJest(d, QStringLiteral("ZAKLAD")))
                                         : nullptr;
        if (wDokumencie && wDokumencie->srodek == srodek) {
            grupa = wDokumencie->grupa;
            sww = wDokumencie->sww;
        } else if (OtworzIndeks();
                   MaWiersz(*m_indeks) && LiczbaJesliJest(*m_indeks, QStringLiteral("KLUCZ")) == srodek) {
            grupa = TekstJesliJest(*m_indeks, QStringLiteral("GRUPA"));
            sww = TekstJesliJest(*m_indeks, QStringLiteral("SWW"));
        } else if (TKvnSqlQuery& qi = Zapytanie("indeks"); baza.IsRecord(
                       qi, {QStringLiteral("SELECT Grupa, SWW FROM Indeks WHERE Klucz = :k")}, {srodek})) {
            grupa = Tekst(qi, "GRUPA");
            sww = Tekst(qi, "SWW");
        }
        UstawJesliJest(d, QStringLiteral("OpisRodzaju"),
                       parametry.ReadAsString(QStringLiteral("GrupySrodkow"), grupa));
        TKvnSqlQuery& qk = Zapytanie("klasyfikacja");
        if (!sww.isEmpty() &&
            baza.IsRecord(
                qk, {QStringLiteral("SELECT Nazwa FROM KlasyfikacjaSrodkow WHERE Grupa = :g AND KST = :k")},
                {grupa, sww}))
            UstawJesliJest(d, QStringLiteral("OpisKlasyfikacji"), Tekst(qk, "NAZWA"));
    }
    const int klucz = LiczbaJesliJest(d, QStringLiteral("KLUCZ"));
    // The sums, when asked for, are read first: their lines also give the document counts.
    std::optional<TSumySrodka> sumy;
    if (m_srodki->KvnDataSetCustomState().ReadAsBoolean(kCalculate, kPoleSum, false))
        sumy = SumySrodka(d);
    // An asset of the depreciation document's unit was read with all the others of the document.
    const TSrodekDokumentu* dokumentu = SrodekDokumentu(klucz, LiczbaJesliJest(d, QStringLiteral("ZAKLAD")));
    if (klucz > 0) {
        const bool zestaw =
            dokumentu
                ? dokumentu->czlonkowie
                : baza.IsRecord(Zapytanie("czlonkowie"),
                                {QStringLiteral("SELECT FIRST 1 1 FROM SrodkiTrwale WHERE Zestaw = :z")},
                                {klucz});
        TKvnSqlQuery& qd = Zapytanie(zestaw ? "dokumentyZestawu" : "dokumenty");
        // Lines of the asset itself, of its other side in a transfer, and the lines of its set's
        // members other than their acceptance.
        // Each part reads the lines of the asset by an index of its own and then their documents
        // by key ("+ 0" keeps the engine from walking the documents' lines instead); the part of
        // the set's members only for a set.
        QStringList sql = {
            QStringLiteral(
                "SELECT X.Rok, X.Typ_Naliczenia, COUNT(*) AS ILE, MAX(X.Dokument) AS OSTATNI FROM ("),
            QStringLiteral("  SELECT D.Rok, P.Typ_Naliczenia, P.Dokument FROM PozycjeDokSrodkow P"),
            QStringLiteral(
                "    JOIN DokumentySrodkow D ON D.Klucz = P.Dokument + 0 WHERE P.SrodekWEwidencji = :s1"),
            QStringLiteral("  UNION ALL"),
            QStringLiteral("  SELECT D.Rok, P.Typ_Naliczenia, P.Dokument FROM PozycjeDokSrodkow P"),
            QStringLiteral("    JOIN DokumentySrodkow D ON D.Klucz = P.Dokument + 0"),
            QStringLiteral("    WHERE P.SrodekPrzeniesiony = :s2 AND P.SrodekWEwidencji <> :s3")};
        QVariantList parametry = {klucz, klucz, klucz};
        if (zestaw) {
            sql << QStringLiteral("  UNION ALL")
                << QStringLiteral("  SELECT D.Rok, P.Typ_Naliczenia, P.Dokument FROM SrodkiTrwale Z")
                << QStringLiteral("    JOIN PozycjeDokSrodkow P ON P.SrodekWEwidencji = Z.Klucz")
                << QStringLiteral("    JOIN DokumentySrodkow D ON D.Klucz = P.Dokument + 0")
                << QStringLiteral("    WHERE Z.Zestaw = :s4 AND Z.Klucz <> :s5 AND P.Typ_Naliczenia <> 'P'")
                << QStringLiteral("      AND COALESCE(P.SrodekPrzeniesiony, 0) <> :s6");
            parametry << klucz << klucz << klucz;
        }
        sql << QStringLiteral(") X GROUP BY X.Rok, X.Typ_Naliczenia");
        int ile = 0, ostatni = 0;
        bool amo = false, amoWRoku = false;
        // The lines the sums read are those the count reads.
        const bool zLinii = !zestaw && (sumy || dokumentu);
        if (sumy && !zestaw) {
            ile = sumy->IloscLinii;
            ostatni = sumy->OstatniDokument;
            amo = sumy->SaAmo;
            amoWRoku = sumy->SaAmoWRoku;
        } else if (zLinii) {
            for (const TLiniaSrodka& l : dokumentu->linie) {
                ++ile;
                ostatni = std::max(ostatni, l.dokument);
                amo = amo || l.typ == u'A';
                amoWRoku = amoWRoku || (l.typ == u'A' && l.rok == m_rok);
            }
        } else {
            baza.QuickExecSQL(qd, sql, parametry);
        }
        for (; !zLinii && !qd.Eof(); qd.Next()) {
            const int n = qd.FieldByName(QStringLiteral("ILE")).AsInteger();
            ile += n;
            ostatni = std::max(ostatni, qd.FieldByName(QStringLiteral("OSTATNI")).AsInteger());
            if (Tekst(qd, "TYP_NALICZENIA") == u"A") {
                amo = true;
                amoWRoku = amoWRoku || qd.FieldByName(QStringLiteral("ROK")).AsInteger() == m_rok;
            }
        }
        UstawJesliJest(d, QStringLiteral("IloscDokumentow"), ile);
        UstawJesliJest(d, QStringLiteral("SaDokumenty"), ile > 1);
        UstawJesliJest(d, QStringLiteral("SaDokumentyAmo"), amo);
        UstawJesliJest(d, QStringLiteral("SaDokumentyAmoWRoku"), amoWRoku);
        UstawJesliJest(d, QStringLiteral("OstatniDokument"), ostatni);
    }
    if (const int zestaw = LiczbaJesliJest(d, QStringLiteral("ZESTAW"));
        zestaw > 0 && baza.IsRecord(Zapytanie("opisZestawu"),
                                    {QStringLiteral("SELECT I.Nazwa, S.Nr_inwent FROM SrodkiTrwale S JOIN "
                                                    "Indeks I ON I.Klucz = S.Srodek WHERE S.Klucz = :k")},
                                    {zestaw})) {
        TKvnSqlQuery& qz = Zapytanie("opisZestawu");
        QString opis = Tekst(qz, "NAZWA");
        const QString nr = Tekst(qz, "NR_INWENT");
        if (!opis.isEmpty() && !nr.isEmpty())
            opis += QStringLiteral(", ");
        UstawJesliJest(d, QStringLiteral("OpisZestawu"), opis + nr);
    }
    if (!sumy)
        return;
    for (const auto& [pole, wartosc] : sumy->Wartosci)
        UstawJesliJest(d, pole, wartosc);
    UstawJesliJest(d, QStringLiteral("DataDostawy"),
                   sumy->DataDostawy.isValid() ? QVariant(sumy->DataDostawy) : QVariant());
    UstawJesliJest(d, QStringLiteral("DataLikwidacji"),
                   sumy->DataLikwidacji.isValid() ? QVariant(sumy->DataLikwidacji) : QVariant());
    UstawProcenty(d, *sumy, 5);
    TKvnParamList koniecRoku;
    if (dokumentu)
        koniecRoku.SetParamText(dokumentu->koniecRoku);
    else if (TKvnSqlQuery& qr = Zapytanie("koniecRoku"); baza.IsRecord(
                 qr, {QStringLiteral("SELECT Dane FROM SrodkiKoncaRoku WHERE Klucz = :k AND Rok = :r")},
                 {klucz, m_rok}))
        koniecRoku.SetParamText(qr.FieldByName(QStringLiteral("DANE")).AsString());
    for (const char* klucz : {"KUP", "NKUP", "NKUP8"}) {
        const QString k = QString::fromLatin1(klucz);
        UstawJesliJest(d, QStringLiteral("W") + k + QStringLiteral("_BO"),
                       koniecRoku.ReadAsFloat(QStringLiteral("Wartosc"), k, 0));
        UstawJesliJest(d, QStringLiteral("A") + k + QStringLiteral("_BO"),
                       koniecRoku.ReadAsFloat(QStringLiteral("Amort"), k, 0));
    }
}

void TdmSrodki::SrodkiOtworz(int AKlucz) {
    m_srodki->Close();
    m_srodki->QuickExecSQL({QStringLiteral("SELECT * FROM SrodkiTrwale WHERE Klucz = :k")}, {AKlucz});
    m_indeks->Close();
    // The index entry is read when something asks for it: a document walking the assets of its
    // unit has their groups and names already.
    m_indeksDoOtwarcia = m_srodki->Eof() ? 0 : LiczbaJesliJest(*m_srodki, QStringLiteral("SRODEK"));
}

void TdmSrodki::OtworzIndeks() const {
    if (!m_indeksDoOtwarcia)
        return;
    const int klucz = *m_indeksDoOtwarcia;
    m_indeksDoOtwarcia.reset();
    m_indeks->QuickExecSQL({QStringLiteral("SELECT * FROM Indeks WHERE Klucz = :k")}, {klucz});
}

void TdmSrodki::SrodkiAppend(bool AWyposazenie, KvnDataSet* ADokument, int AZestaw) {
    TdmDataBase& baza = TdmDataBase::GlobalRequired();
    const int klucz = baza.FetchKey(QStringLiteral("DAJ_SRODKITRWALE"));
    const int indeks = baza.FetchKey(QStringLiteral("DAJ_INDEKS"));
    OtworzIndeks();
    if (!m_srodki->Active())
        m_srodki->QuickExecSQL({QStringLiteral("SELECT * FROM SrodkiTrwale WHERE Klucz = :k")}, {klucz});
    if (!m_indeks->Active())
        m_indeks->QuickExecSQL({QStringLiteral("SELECT * FROM Indeks WHERE Klucz = :k")}, {indeks});
    KvnDataSet& s = *m_srodki;
    KvnDataSet& i = *m_indeks;
    s.Append();
    PoleZbioru(s, QStringLiteral("KLUCZ")).SetAsInteger(klucz);
    PoleZbioru(s, QStringLiteral("SRODEK")).SetAsInteger(indeks);
    i.Append();
    PoleZbioru(i, QStringLiteral("KLUCZ")).SetAsInteger(indeks);
    PoleZbioru(i, QStringLiteral("TYP")).SetAsString(QStringLiteral("S"));
    PoleZbioru(i, QStringLiteral("JM")).SetAsString(QStringLiteral("Min"));
    for (const char* pole : {"STAN", "SEZONOWY", "SEZONOWY1"})
        PoleZbioru(s, QString::fromLatin1(pole)).SetAsString(QStringLiteral("C"));
    PoleZbioru(s, QStringLiteral("KSIEGOWOSC"))
        .SetAsString(AWyposazenie ? QStringLiteral("2") : QStringLiteral("0"));
    if (ADokument) {
        if (const int z = LiczbaJesliJest(*ADokument, QStringLiteral("ZAKLAD")); z > 0)
            PoleZbioru(s, QStringLiteral("ZAKLAD")).SetAsInteger(z);
        if (const int f = LiczbaJesliJest(*ADokument, QStringLiteral("FIRMA")); f > 0)
            PoleZbioru(s, QStringLiteral("DOSTAWCA")).SetAsInteger(f);
        const QDateTime data = PoleZbioru(*ADokument, QStringLiteral("DATA_WYST")).AsDateTime();
        PoleZbioru(s, QStringLiteral("DATA_ZAK")).SetAsDateTime(data);
        PoleZbioru(s, QStringLiteral("DATA_P_UZYTK")).SetAsDateTime(data);
    } else {
        const QDateTime dzis = KvnClock::Instance().Now().date().startOfDay();
        PoleZbioru(s, QStringLiteral("DATA_ZAK")).SetAsDateTime(dzis);
        PoleZbioru(s, QStringLiteral("DATA_P_UZYTK")).SetAsDateTime(dzis);
    }
    if (AZestaw <= 0)
        return;
    TKvnSqlQuery& q = Zapytanie(m_qPomocnicze);
    PoleZbioru(s, QStringLiteral("ZESTAW")).SetAsInteger(AZestaw);
    PoleZbioru(s, QStringLiteral("ILOSC")).SetAsInteger(1);
    if (!baza.IsRecord(
            q,
            {QStringLiteral("SELECT S.Nr_inwent, S.Ksiegowosc, S.Odpowiedzialny, S.Podzial, S.Polozenie,"),
             QStringLiteral("  S.Rok_produkcji, S.Data_zak, S.Data_p_uzytk, I.Grupa, I.SWW"),
             QStringLiteral(
                 "FROM SrodkiTrwale S LEFT JOIN Indeks I ON I.Klucz = S.Srodek WHERE S.Klucz = :k")},
            {AZestaw}))
        return;
    PoleZbioru(s, QStringLiteral("NR_INWENT")).SetAsString(Tekst(q, "NR_INWENT"));
    PoleZbioru(s, QStringLiteral("KSIEGOWOSC")).SetAsString(Tekst(q, "KSIEGOWOSC"));
    PoleZbioru(i, QStringLiteral("GRUPA")).SetAsString(Tekst(q, "GRUPA"));
    PoleZbioru(i, QStringLiteral("SWW")).SetAsString(Tekst(q, "SWW"));
    if (const int o = q.FieldByName(QStringLiteral("ODPOWIEDZIALNY")).AsInteger(); o > 0)
        PoleZbioru(s, QStringLiteral("ODPOWIEDZIALNY")).SetAsInteger(o);
    PoleZbioru(s, QStringLiteral("PODZIAL")).SetAsString(Tekst(q, "PODZIAL"));
    PoleZbioru(s, QStringLiteral("POLOZENIE")).SetAsString(Tekst(q, "POLOZENIE"));
    PoleZbioru(s, QStringLiteral("ROK_PRODUKCJI"))
        .SetAsVariant(WartoscKolumny(q, QStringLiteral("ROK_PRODUKCJI")));
    PoleZbioru(s, QStringLiteral("DATA_ZAK")).SetAsVariant(WartoscKolumny(q, QStringLiteral("DATA_ZAK")));
    PoleZbioru(s, QStringLiteral("DATA_P_UZYTK"))
        .SetAsVariant(WartoscKolumny(q, QStringLiteral("DATA_P_UZYTK")));
}

void TdmSrodki::TestPlanu(const QString& s, const QString& opis) {
    const KvnDataSet& d = *m_srodki;
    const QString metoda = TekstJesliJest(d, QStringLiteral("AMORTYZACJA") + s);
    const double przysp = LiczbaRzeczywistaJesliJest(d, QStringLiteral("PRZYSPIESZENIE") + s);
    if ((metoda == u"P" || metoda == u"D") && przysp <= 1)
        throw EKvnError(QStringLiteral("Wskaźnik przyśpieszenia musi być większy od 1 - ") + opis);
    if (metoda == u"S" && przysp >= 1)
        throw EKvnError(QStringLiteral("Wskaźnik przyśpieszenia musi być mniejszy od 1 - ") + opis);
    if (metoda == u"L" && przysp != 1)
        throw EKvnError(QStringLiteral("Wskaźnik przyśpieszenia musi być równy 1 - ") + opis);
    if (TekstJesliJest(d, QStringLiteral("SEZONOWY") + s) == u"S") {
        const int pocz = LiczbaJesliJest(d, QStringLiteral("POCZ_SEZONU") + s);
        const int dl = LiczbaJesliJest(d, QStringLiteral("DLUGOSC_SEZONU") + s);
        if (pocz < 1 || pocz > 12 || dl < 1 || dl > 12 || pocz + dl < 2 || pocz + dl > 13)
            throw EKvnError(QStringLiteral("Brak/błędne określenie sezonu amortyzacji - ") + opis);
    }
}

void TdmSrodki::SrodkiTestuj() {
    const KvnDataSet& d = *m_srodki;
    const QString rodzaj = TekstJesliJest(d, QStringLiteral("KSIEGOWOSC"));
    OtworzIndeks();
    if (TekstJesliJest(*m_indeks, QStringLiteral("NAZWA")).isEmpty())
        throw EKvnError(QStringLiteral("Brak nazwy środka"));
    if (rodzaj == u"0" && TekstJesliJest(*m_indeks, QStringLiteral("GRUPA")).isEmpty())
        throw EKvnError(QStringLiteral("Brak grupy środka"));
    if (TekstJesliJest(d, QStringLiteral("NR_INWENT")).isEmpty())
        throw EKvnError(QStringLiteral("Brak numeru inwentarzowego"));
    if (LiczbaJesliJest(d, QStringLiteral("ZESTAW")) == 0) {
        const QString m = TekstJesliJest(d, QStringLiteral("AMORTYZACJA"));
        const QString m1 = TekstJesliJest(d, QStringLiteral("AMORTYZACJA1"));
        const bool bil = !m1.isEmpty() && m1 != u"N";
        if (rodzaj == u"0" || rodzaj == u"1") {
            if (m != u"N" && !(LiczbaRzeczywistaJesliJest(d, QStringLiteral("STAWKA")) > 0 &&
                               LiczbaRzeczywistaJesliJest(d, QStringLiteral("PRZYSPIESZENIE")) > 0))
                throw EKvnError(QStringLiteral("Brak/błędna stawka/przyśpieszenie amortyzacji podatkowej"));
            if (bil && !(LiczbaRzeczywistaJesliJest(d, QStringLiteral("STAWKA1")) > 0 &&
                         LiczbaRzeczywistaJesliJest(d, QStringLiteral("PRZYSPIESZENIE1")) > 0))
                throw EKvnError(QStringLiteral("Brak/błędna stawka/przyśpieszenie amortyzacji bilansowej"));
        } else if (rodzaj == u"3") {
            const auto jedno = [&d](const QString& s) {
                return (LiczbaRzeczywistaJesliJest(d, QStringLiteral("STAWKA") + s) > 0) !=
                       (LiczbaJesliJest(d, QStringLiteral("DLUGOSC_SEZONU") + s) > 0);
            };
            if (m != u"N" && !jedno(QString()))
                throw EKvnError(
                    QStringLiteral("Błędny opis amortyzacji podatkowej - stawki lub liczby miesięcy"));
            if (bil && !jedno(QStringLiteral("1")))
                throw EKvnError(
                    QStringLiteral("Błędny opis amortyzacji bilansowej - stawki lub liczby miesięcy"));
        }
        TestPlanu(QString(), QStringLiteral("podatkowe"));
        TestPlanu(QStringLiteral("1"), QStringLiteral("bilansowe"));
    }
    TdmDataBase& baza = TdmDataBase::GlobalRequired();
    TKvnSqlQuery& q = Zapytanie(m_qPomocnicze);
    const QString nr = TekstJesliJest(d, QStringLiteral("NR_INWENT"));
    const int klucz = LiczbaJesliJest(d, QStringLiteral("KLUCZ"));
    bool powtorzony = false;
    if (rodzaj == u"2")
        powtorzony = baza.IsRecord(
            q,
            {QStringLiteral("SELECT FIRST 1 1 FROM SrodkiTrwale WHERE Nr_inwent = :nr AND Klucz <> :k AND"),
             QStringLiteral("  COALESCE(Zaklad, 0) = :z AND COALESCE(Polozenie, '') = :p")},
            {nr, klucz, LiczbaJesliJest(d, QStringLiteral("ZAKLAD")),
             TekstJesliJest(d, QStringLiteral("POLOZENIE"))});
    else
        powtorzony = baza.IsRecord(
            q, {QStringLiteral("SELECT FIRST 1 1 FROM SrodkiTrwale WHERE Nr_inwent = :nr AND Klucz <> :k")},
            {nr, klucz});
    if (powtorzony)
        throw EKvnError(QStringLiteral("Istnieje już środek o podanym numerze inwentarzowym") +
                        (rodzaj == u"2" ? QStringLiteral("/położeniu") : QString()));
}

void TdmSrodki::SrodkiZapisz() {
    // The asset and its set, before and after an edit, are read anew; so are the assets of an
    // index entry whose name may change.
    const auto przed = [this](const char* pole) {
        return PoleZbioru(*m_srodki, QString::fromLatin1(pole)).OldValue().toInt();
    };
    const auto zapisywany = [](const KvnDataSet& d) {
        return d.Active() && (Edytowany(d) || d.ChangeCount() > 0);
    };
    if (zapisywany(*m_srodki))
        ZapomnijSrodki({LiczbaJesliJest(*m_srodki, QStringLiteral("KLUCZ")),
                        LiczbaJesliJest(*m_srodki, QStringLiteral("ZESTAW")), przed("KLUCZ"),
                        przed("ZESTAW")});
    if (zapisywany(*m_indeks)) {
        ZapomnijSrodki({});
        const int indeks = LiczbaJesliJest(*m_indeks, QStringLiteral("KLUCZ"));
        if (m_srodkiDokumentu)
            std::erase_if(m_srodkiDokumentu->srodki,
                          [indeks](const auto& e) { return e.second.srodek == indeks; });
    }
    WTransakcji(this, [this] {
        for (TKvnClientDataSet* d : {m_indeks, m_srodki})
            if (d->Active() && (Edytowany(*d) || d->ChangeCount() > 0))
                KvnRegisterDataSet(this, *d).Save();
    });
}

void TdmSrodki::SrodkiAnuluj() {
    for (TKvnClientDataSet* d : {m_indeks, m_srodki})
        if (d->Active() && Edytowany(*d))
            d->Cancel();
}

void TdmSrodki::SrodkiUsun() {
    OtworzIndeks();
    const int indeks = LiczbaJesliJest(*m_srodki, QStringLiteral("SRODEK"));
    ZapomnijSrodki({LiczbaJesliJest(*m_srodki, QStringLiteral("KLUCZ")),
                    LiczbaJesliJest(*m_srodki, QStringLiteral("ZESTAW"))});
    WTransakcji(this, [&] {
        UsunBiezacyWiersz(this, *m_srodki);
        TKvnSqlQuery& q = Zapytanie(m_qPomocnicze);
        if (!TdmDataBase::GlobalRequired().IsRecord(
                q, {QStringLiteral("SELECT FIRST 1 1 FROM SrodkiTrwale WHERE Srodek = :s")}, {indeks}) &&
            MaWiersz(*m_indeks))
            UsunBiezacyWiersz(this, *m_indeks);
    });
}

void TdmSrodki::SrodkiWyczysc() {
    m_indeksDoOtwarcia.reset();
    if (m_srodki->Active())
        m_srodki->Close();
    if (m_indeks->Active())
        m_indeks->Close();
}

void TdmSrodki::UzgodnijNumerKsiegowy() {
    if (!m_dk || !MaWiersz(m_dk->DokumentyKsiegowe()) || !MaWiersz(*m_dokumenty))
        return;
    TKvnClientDataSet& h = *m_dk->DokumentyKsiegowe();
    if (LiczbaJesliJest(h, QStringLiteral("ORYGINAL")) !=
        LiczbaJesliJest(*m_dokumenty, QStringLiteral("KLUCZ")))
        return;
    const QString nr = TekstJesliJest(*m_dokumenty, QStringLiteral("NR_DOKUM"));
    if (TekstJesliJest(h, QStringLiteral("NR_DOKUM")) == nr)
        return;
    if (Edytowany(h))
        return PoleZbioru(h, QStringLiteral("NR_DOKUM")).SetAsString(nr);
    h.Edit();
    PoleZbioru(h, QStringLiteral("NR_DOKUM")).SetAsString(nr);
    m_dk->DokumentyZapisz();
}
