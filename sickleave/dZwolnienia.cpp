#include "sickleave/dZwolnienia.h"

#include "sickleave/dZUS_2020.h"
#include "sickleave/dZwolnieniaUnit.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/dataset/KvnRegisterDataSet.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/program/KvnParamList.h"
#include "framework/session/KvnNumerator.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "helpers/finfunc/FinFunc.h"
#include "helpers/finfunc/FinFuncFields.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include "registers/units/dmZaklady.h"
#include "registers/visit/oDaneWizyty.h"

#include <QScopeGuard>

namespace {

QDateTime Dzis() {
    return QDateTime(KvnClock::Instance().Now().date(), QTime(0, 0));
}

QDateTime Polnoc(const QDateTime& d, int plus = 0) {
    return QDateTime(d.date().addDays(plus), QTime(0, 0));
}

// The largest number of a column over the rows the condition names, 0 for none.
qint64 Najwiekszy(const QString& sql, const QVariantList& params) {
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    q->SQL = QStringList{sql};
    q->Params = params;
    q->Open();
    return q->IsEmpty() || q->Fields(0).IsNull() ? 0 : q->Fields(0).AsInteger();
}

// The next number of the series under the numbering service's lock, after the largest stored.
int NastepnyNumer(const QString& seria, const QString& sql, const QVariantList& params) {
    TKvnNumerator numerator(TdmDataBase::GlobalRequired());
    // The counter follows what is stored, so that the number of a deleted last row is given
    // again, as the largest stored number plus one gives it.
    return int(numerator.Next(
        TKvnNumerator::SeriesRow(seria), [&]() -> qint64 { return Najwiekszy(sql, params); }, 0,
        TKvnFloorRule::Follow));
}

// The unit's default medical indication, "1" without one.
QString Wskazania(const TKvnOpenDataObject& o) {
    const auto* zaklady = o.GetKvnObject<TdmZaklady>(QStringLiteral("dmZaklady"));
    const TKvnMemoRecordDataSet* memo = zaklady ? zaklady->ZakladyMemo() : nullptr;
    if (memo && memo->Active() && memo->FindField(QStringLiteral("ZwWskazania"))) {
        const QString w = memo->FieldByName(QStringLiteral("ZwWskazania")).AsString().trimmed();
        if (!w.isEmpty())
            return w;
    }
    return QStringLiteral("1");
}

} // namespace

TdmZwolnienia::TdmZwolnienia(QObject* owner)
    : QObject(owner), m_zus(std::make_unique<TdmZUS_2020>()),
      m_zapytania(std::make_unique<TZapytaniaZwolnien>()) {
    TKvnDataSetProvider* provider = nullptr;
    m_zwolnienia = NowyZbiorRejestru(this, QStringLiteral("Zwolnienia"), provider);
    m_zwolnienia->KvnCalcMode = kvncmOnBoth;
    // A row's fields are computed once per opening, not at every paint of it.
    m_zwolnienia->KvnKeyCalcFields = QStringLiteral("PACJENT;POBYT;ZAKLAD;LP;NUMER");
    m_zwolnienia->SetKvnCalcDependency(ZaleznosciZwolnien());
    DodajPolaZwolnien(*m_zwolnienia);
    m_zwolnienia->OnCalcFields = [this](KvnDataSet&) {
        PolaZwolnienia(m_zwolnienia->KvnFields(), *m_zapytania);
    };
    m_zwolnienia->AfterOpen = [](KvnDataSet& d) { UstawFormatDaty(d); };
    m_zwolnienia->BeforePost = [this](KvnDataSet&) { PrzedZapisemZwolnienia(); };
    m_zwolnienia->AfterPost = [this](KvnDataSet&) {
        m_zapytania->Zapomnij();
        if (objDaneWizyty)
            objDaneWizyty->AkcjaAfterPost(false, 0, false, true, {});
    };
    m_zwolnienia->BeforeEdit = [this](KvnDataSet&) { PrzedEdycjaZwolnienia(false); };
    m_zwolnienia->BeforeDelete = [this](KvnDataSet&) { PrzedEdycjaZwolnienia(true); };
    m_zwolnienia->AfterScroll = [this](KvnDataSet&) {
        if (m_synchronizacja)
            SynchronizujZUS();
    };
    m_zwolnienia->AfterClose = [this](KvnDataSet&) {
        if (m_synchronizacja)
            SynchronizujZUS();
    };

    m_platnicy = NowyZbiorRejestru(this, QStringLiteral("Platnicy"), provider);
    DodajPolaPlatnikowZwolnienia(*m_platnicy);
    m_platnicy->KvnCalcMode = kvncmOnBoth;
    m_platnicy->OnCalcFields = [this](KvnDataSet&) { PolaPlatnika(m_platnicy->KvnFields()); };
    m_platnicy->BeforePost = [this](KvnDataSet&) { PrzedZapisemPlatnika(); };
    m_platnicy->AfterScroll = [this](KvnDataSet&) {
        if (m_synchronizacja)
            OtworzWysylki();
    };
    m_wysylki = NowyZbiorRejestru(this, QStringLiteral("Wysylki"), provider);
    DodajPolaWysylekZwolnienia(*m_wysylki);
    m_wysylki->KvnCalcMode = kvncmOnBoth;
    m_wysylki->OnCalcFields = [this](KvnDataSet&) { PolaWysylki(m_wysylki->KvnFields(), *m_zapytania); };
    m_wysylki->AfterOpen = [](KvnDataSet& d) { UstawFormatDatyCzasu(d); };
    m_wysylki->AfterScroll = [this](KvnDataSet&) {
        if (m_synchronizacja)
            OtworzDokumenty();
    };
    m_dokumenty = NowyZbiorRejestru(this, QStringLiteral("Dokumenty"), provider);
    DodajPolaDokumentowZwolnienia(*m_dokumenty);
    m_dokumenty->KvnCalcMode = kvncmOnBoth;
    m_dokumenty->OnCalcFields = [this](KvnDataSet&) { PolaDokumentu(m_dokumenty->KvnFields()); };
    m_dokumenty->AfterOpen = [](KvnDataSet& d) { UstawFormatDaty(d); };
    m_dokumenty->BeforePost = [this](KvnDataSet&) { PrzedZapisemDokumentu(); };
}

TdmZwolnienia* TdmZwolnienia::ZarejestrowanyW(const TKvnOpenDataObject& AObiekt) {
    return AObiekt.GetKvnObject<TdmZwolnienia>(QStringLiteral("dmZwolnienia"));
}

TdmZwolnienia::~TdmZwolnienia() {
    m_synchronizacja = false;
}

// --- Certificates ----------------------------------------------------------------------------

void TdmZwolnienia::ZwolnieniaOtworz(TKvnOpenDataObject& o, bool ANaKoniec) {
    m_zwolnienia->Close();
    m_zapytania->Zapomnij();
    const int pacjent = Liczba(o, "Pacjent");
    if (pacjent <= 0)
        return;
    QStringList warunki = {QStringLiteral("ZW.Pacjent = :pacjent")};
    QVariantList parametry = {pacjent};
    const auto dodaj = [&](const QString& warunek, const QVariant& wartosc) {
        warunki << warunek;
        parametry << wartosc;
    };
    if (Logiczne(o, "TylkoZwolnieniaBiezacegoZakladu"))
        dodaj(QStringLiteral("ZW.Zaklad = :zaklad"), Liczba(o, "Zaklad"));
    // The visit narrows only the current certificates: "Wszystko" and a period are the patient's
    // whole list, where the other visits of the same stay belong too.
    const int rodzaj = Liczba(o, "WarunkiZwolnienPacjenta");
    if (rodzaj == 0 && Liczba(o, "Wizyta") > 0)
        dodaj(QStringLiteral("ZW.Wizyta = :wizyta"), Liczba(o, "Wizyta"));
    if (Liczba(o, "Lp") > 0)
        dodaj(QStringLiteral("ZW.Lp = :lp"), Liczba(o, "Lp"));
    // The certificates dated from the first day to the last, both whole; without a date, the
    // database's day zero.
    const auto okres = [&](const QDateTime& od, const QDateTime& doDnia) {
        const QDateTime zero(QDate(1899, 12, 30), QTime(0, 0));
        dodaj(QStringLiteral("ZW.Data >= :od"), od.isValid() ? Polnoc(od) : zero);
        dodaj(QStringLiteral("ZW.Data < :do"), doDnia.isValid() ? Polnoc(doDnia, 1) : zero.addDays(1));
    };
    switch (rodzaj) {
    case 0:
        if (Liczba(o, "Pobyt") >= 1)
            dodaj(QStringLiteral("ZW.Pobyt = :pobyt"), Liczba(o, "Pobyt"));
        else
            okres(Data(o, "DataPrzyjecia"), Data(o, "DataPrzyjecia"));
        break;
    case 2:
        okres(Data(o, "DataOdZwolnienPacjenta"), Data(o, "DataDoZwolnienPacjenta"));
        break;
    default:
        break;
    }
    m_sql = {QStringLiteral("SELECT * FROM Zwolnienia ZW"),
             QStringLiteral("WHERE ") + warunki.join(QStringLiteral(" AND ")),
             QStringLiteral("ORDER BY ZW.Pacjent, ZW.Data, ZW.Pobyt, ZW.Zaklad, ZW.LP")};
    m_parametry = parametry;
    m_zwolnienia->QuickExecSQL(m_sql, m_parametry);
    if (ANaKoniec && !m_zwolnienia->IsEmpty())
        m_zwolnienia->Last();
}

void TdmZwolnienia::ZwolnieniaOtworz(int APacjent, int APobyt, int AZaklad, int AWizyta) {
    m_zwolnienia->Close();
    m_zapytania->Zapomnij();
    m_sql = {
        QStringLiteral("SELECT * FROM Zwolnienia ZW WHERE ZW.Pacjent = :pacjent AND ZW.Pobyt = :pobyt AND "
                       "ZW.Zaklad = :zaklad AND ZW.Wizyta = :wizyta ORDER BY ZW.LP")};
    m_parametry = {APacjent, APobyt, AZaklad, AWizyta};
    m_zwolnienia->QuickExecSQL(m_sql, m_parametry);
}

void TdmZwolnienia::ZwolnieniaWyczysc() {
    if (m_zwolnienia->Active())
        m_zwolnienia->Close();
}

void TdmZwolnienia::ZwolnieniaTestNFZiPodpisuBeforeInsert(int APacjent, int APobyt, int AWizyta) {
    if (objDaneWizyty)
        objDaneWizyty->AkcjaBeforeEdit(APacjent, APobyt, AWizyta, false, true, 0, false, false, false, {});
}

void TdmZwolnienia::ZwolnieniaAppend(TKvnOpenDataObject& o, const QString& AChoroba) {
    if (Lekarz == 0)
        throw EKvnError(QStringLiteral("Brak danych o lekarzu"));
    ZwolnieniaTestNFZiPodpisuBeforeInsert(Liczba(o, "pacjent"), Liczba(o, "pobyt"), Liczba(o, "wizyta"));
    if (!m_zwolnienia->Active()) {
        m_sql = {
            QStringLiteral("SELECT * FROM Zwolnienia ZW WHERE ZW.Pacjent = :pacjent AND ZW.Pobyt = :pobyt "
                           "ORDER BY ZW.LP")};
        m_parametry = {Liczba(o, "pacjent"), Liczba(o, "pobyt")};
        m_zwolnienia->QuickExecSQL(m_sql, m_parametry);
    }
    KvnDataSet& z = *m_zwolnienia;
    z.Append();
    // The key of the certificate and of its ZUS data from the start: the archive keeps the
    // table by it. What the window shows of the ZUS state follows the payers and dispatches.
    PoleZbioru(z, "NUMER").SetAsInteger(FetchKey(QStringLiteral("GET_UNIQUE_KEY_GEN")));
    PoleZbioru(z, "LEKARZ").SetAsInteger(Lekarz);
    for (const char* pole : {"PACJENT", "POBYT", "ZAKLAD", "WIZYTA"})
        PoleZbioru(z, pole).SetAsInteger(Liczba(o, pole));
    PoleZbioru(z, "DLAKOGO").SetAsInteger(Liczba(o, "pacjent"));
    const QDateTime dzis = Dzis();
    for (const char* pole : {"DATA", "ODDNIA", "DODNIA"})
        PoleZbioru(z, pole).SetAsDateTime(dzis);
    if (!AChoroba.isEmpty())
        PoleZbioru(z, "CHOROBA").SetAsString(AChoroba);
    PoleZbioru(z, "KREWNY").SetAsString(QStringLiteral("0"));
    PoleZbioru(z, "WSKAZANIA").SetAsString(Wskazania(o));
}

void TdmZwolnienia::OpiszUbezpieczonego(int AKlucz) {
    KvnDataSet& z = *m_zwolnienia;
    DoEdycji(z);
    PoleZbioru(z, "DLAKOGO").SetAsInteger(AKlucz);
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    q->SQL = {QStringLiteral("SELECT ADRKODPOCZTOWY, ADRMIEJSCOWOSC, ADRULICA, ADRDOM, ADRLOKAL, DANE FROM "
                             "Pacjenci WHERE klucz = :klucz")};
    q->Params = {AKlucz};
    q->Open();
    if (q->IsEmpty())
        return;
    const TKvnParamList dane(q->Fields(5).AsString());
    const QString praca = QStringLiteral("MiejscePracy");
    const QString nip = BezKresekISpacji(dane.ReadAsString(praca, QStringLiteral("Frm_NIP")));
    QString typ = dane.ReadAsString(praca, QStringLiteral("Frm_NIP_TYP")).trimmed();
    if (typ.isEmpty() && !nip.isEmpty())
        typ = QStringLiteral("0");
    PoleZbioru(z, "PLT_NIP").SetAsString(nip);
    PoleZbioru(z, "PLT_NIP_TYP").SetAsString(typ);
    // The certificate has room for the first 40 letters of the workplace.
    PoleZbioru(z, "PLT_NAZWA")
        .SetAsString(dane.ReadAsString(praca, QStringLiteral("Frm_nazwa")).trimmed().left(40));
    const char* adres[] = {"PLT_KODPOCZT", "PLT_MIEJSC", "PLT_ULICA", "PLT_DOM", "PLT_LOKAL"};
    for (int i = 0; i < 5; ++i)
        PoleZbioru(z, adres[i]).SetAsString(q->Fields(i).AsString().trimmed());
}

void TdmZwolnienia::PrzedZapisemZwolnienia() {
    KvnDataSet& z = *m_zwolnienia;
    if (Liczba(z, "PACJENT") != Liczba(z, "DLAKOGO") && Tekst(z, "KREWNY") == u"0")
        throw EKvnError(QStringLiteral("Błedne wskazanie dla kogo jest zwolnienie"));
    const QDateTime od = Data(z, "ODDNIA"), doDnia = Data(z, "DODNIA");
    if (od.isValid() && doDnia.isValid() && od > doDnia)
        throw EKvnError(QStringLiteral("Data końca zwolnienia wcześniejsza od daty początku"));
    PoleZbioru(z, "CHOROBA").SetAsString(Tekst(z, "CHOROBA").toUpper());
    m_zwolnienia->KvnDataTest(kvntmBeforePost);
    if (z.State() == KvnDataSetState::Insert) {
        const int pacjent = Liczba(z, "PACJENT"), pobyt = Liczba(z, "POBYT"), zaklad = Liczba(z, "ZAKLAD");
        PoleZbioru(z, "LP").SetAsInteger(
            NastepnyNumer(QStringLiteral("ZWOLNIENIA.LP.%1.%2.%3").arg(pobyt).arg(zaklad).arg(pacjent),
                          QStringLiteral("SELECT MAX(lp) FROM Zwolnienia WHERE pobyt = :pobyt AND zaklad = "
                                         ":zaklad AND pacjent = :pacjent"),
                          {pobyt, zaklad, pacjent}));
    }
    if (Tekst(z, "TRYB") != u"A")
        for (const char* pole : {"BLEDYO", "BLEDYK", "OBSLUGABLEDOW", "BSERIADOK", "BNUMERDOK"})
            PoleZbioru(z, pole).Clear();
}

void TdmZwolnienia::PrzedEdycjaZwolnienia(bool AUsuwanie) {
    KvnDataSet& z = *m_zwolnienia;
    if (objDaneWizyty)
        objDaneWizyty->AkcjaBeforeEdit(Liczba(z, "PACJENT"), Liczba(z, "POBYT"), Liczba(z, "WIZYTA"), false,
                                       true, 0, false, AUsuwanie, false, {});
    m_zwolnienia->KvnDataTest(AUsuwanie ? kvntmBeforeDelete : kvntmBeforeEdit);
    if (AUsuwanie) {
        UsunDaneZus();
        return;
    }
    const int numer = Liczba(z, "NUMER");
    if (BlokadaTestuZwolnienia || numer <= 0)
        return;
    if (Najwiekszy(QStringLiteral("SELECT COUNT(lp) FROM Platnicy_zwolnienia WHERE numer = :numer"),
                   {numer}) > 0 &&
        !QuestionLines({QStringLiteral("UWAGA"), QStringLiteral("Do zwolnienienia podłączono dane dla ZUS"),
                        QStringLiteral("Czy kontynuować pracę ?")}))
        throw EKvnAbort();
}

void TdmZwolnienia::ZwolnieniaZapisz() {
    if (Edytowany(*m_zwolnienia))
        KvnRegisterDataSet(this, *m_zwolnienia).Save();
}

void TdmZwolnienia::ZwolnieniaAnuluj() {
    KvnRegisterDataSet(this, *m_zwolnienia).Cancel();
}

void TdmZwolnienia::ZwolnieniaUsun() {
    UsunBiezacyWiersz(this, *m_zwolnienia);
    m_zapytania->Zapomnij();
}

void TdmZwolnienia::PrzydzielNumerZwolnienia() {
    if (!MaWiersz(*m_zwolnienia) || Liczba(*m_zwolnienia, "NUMER") > 0)
        return;
    const bool blokada = BlokadaTestuZwolnienia;
    BlokadaTestuZwolnienia = true;
    const auto przywroc = qScopeGuard([&] { BlokadaTestuZwolnienia = blokada; });
    DoEdycji(*m_zwolnienia);
    PoleZbioru(*m_zwolnienia, "NUMER").SetAsInteger(FetchKey(QStringLiteral("GET_UNIQUE_KEY_GEN")));
    ZwolnieniaZapisz();
}

int TdmZwolnienia::NumerZwolnienia() const {
    return MaWiersz(*m_zwolnienia) ? Liczba(*m_zwolnienia, "NUMER") : 0;
}

// --- ZUS data --------------------------------------------------------------------------------

void TdmZwolnienia::OtworzPlatnikow() {
    m_platnicy->QuickExecSQL(
        {QStringLiteral("SELECT * FROM Platnicy_zwolnienia WHERE numer = :numer ORDER BY numer, lp")},
        {NumerZwolnienia()});
}

void TdmZwolnienia::OtworzWysylki() {
    m_wysylki->Close();
    m_dokumenty->Close();
    if (!MaWiersz(*m_platnicy) || Liczba(*m_platnicy, "NUMER") <= 0)
        return;
    m_wysylki->QuickExecSQL(
        {QStringLiteral("SELECT * FROM Wysylka_zwolnienia WHERE numer = :numer AND platnik = "
                        ":platnik ORDER BY numer, platnik, wysylka")},
        {Liczba(*m_platnicy, "NUMER"), Liczba(*m_platnicy, "LP")});
}

void TdmZwolnienia::OtworzDokumenty() {
    m_dokumenty->Close();
    if (!MaWiersz(*m_wysylki) || Liczba(*m_wysylki, "NUMER") <= 0)
        return;
    m_dokumenty->QuickExecSQL(
        {QStringLiteral("SELECT * FROM Dokumenty_zwolnienia WHERE numer = :numer AND platnik = :platnik AND "
                        "wysylka = :wysylka ORDER BY numer, platnik, wysylka, lp")},
        {Liczba(*m_wysylki, "NUMER"), Liczba(*m_wysylki, "PLATNIK"), Liczba(*m_wysylki, "WYSYLKA")});
}

void TdmZwolnienia::SynchronizujZUS() {
    m_platnicy->Close();
    m_wysylki->Close();
    m_dokumenty->Close();
    if (NumerZwolnienia() > 0)
        OtworzPlatnikow();
}

void TdmZwolnienia::PlatnicyAppend() {
    const int numer = NumerZwolnienia();
    if (!m_platnicy->Active() || Liczba(*m_platnicy, "NUMER") != numer)
        OtworzPlatnikow();
    m_platnicy->Append();
    PoleZbioru(*m_platnicy, "KLUCZ").SetAsInteger(FetchKey(QStringLiteral("GET_UNIQUE_KEY_GEN")));
    PoleZbioru(*m_platnicy, "NUMER").SetAsInteger(numer);
}

void TdmZwolnienia::PrzedZapisemPlatnika() {
    KvnDataSet& p = *m_platnicy;
    // A set LP stays, 0 (the payer of an erroneous paper certificate) included.
    if (!PoleZbioru(p, "LP").IsNull())
        return;
    const int numer = Liczba(p, "NUMER");
    PoleZbioru(p, "LP").SetAsInteger(NastepnyNumer(
        QStringLiteral("ZWOLNIENIA.PLATNICY.%1").arg(numer),
        QStringLiteral("SELECT MAX(lp) FROM Platnicy_zwolnienia WHERE numer = :numer"), {numer}));
}

void TdmZwolnienia::PlatnicyZapisz() {
    KvnRegisterDataSet(this, *m_platnicy).Save();
    m_zapytania->Zapomnij();
}

void TdmZwolnienia::WysylkiAppend(int APrzypadek, const QDateTime& AWystawiono) {
    if (!MaWiersz(*m_platnicy))
        throw EKvnError(QStringLiteral("Brak płatnika"));
    const int numer = Liczba(*m_platnicy, "NUMER"), platnik = Liczba(*m_platnicy, "LP");
    if (!m_wysylki->Active())
        m_wysylki->QuickExecSQL(
            {QStringLiteral("SELECT * FROM Wysylka_zwolnienia WHERE numer = :numer AND platnik = "
                            ":platnik ORDER BY wysylka")},
            {numer, platnik});
    // The number is given under the lock of the saving transaction: the dispatch is written in it.
    int wysylka = 0;
    WTransakcji(this, [&] {
        wysylka = NastepnyNumer(
            QStringLiteral("ZWOLNIENIA.WYSYLKI.%1.%2").arg(numer).arg(platnik),
            QStringLiteral(
                "SELECT MAX(wysylka) FROM Wysylka_zwolnienia WHERE numer = :numer AND platnik = :platnik"),
            {numer, platnik});
    });
    KvnDataSet& w = *m_wysylki;
    w.Append();
    PoleZbioru(w, "KLUCZ").SetAsInteger(FetchKey(QStringLiteral("GET_UNIQUE_KEY_GEN")));
    PoleZbioru(w, "NUMER").SetAsInteger(numer);
    PoleZbioru(w, "PLATNIK").SetAsInteger(platnik);
    PoleZbioru(w, "WYSYLKA").SetAsInteger(wysylka);
    PoleZbioru(w, "WYSTAWIONO").SetAsDateTime(AWystawiono);
    PoleZbioru(w, "PRZYPADEK").SetAsInteger(APrzypadek);
    PoleZbioru(w, "STATUS").SetAsString(QStringLiteral("D"));
}

void TdmZwolnienia::WysylkiZapisz() {
    KvnRegisterDataSet(this, *m_wysylki).Save();
}

void TdmZwolnienia::DokumentyAppend() {
    if (!MaWiersz(*m_wysylki))
        throw EKvnError(QStringLiteral("Brak wysyłki"));
    KvnDataSet& w = *m_wysylki;
    if (!m_dokumenty->Active())
        m_dokumenty->QuickExecSQL(
            {QStringLiteral("SELECT * FROM Dokumenty_zwolnienia WHERE numer = :numer AND "
                            "platnik = :platnik AND wysylka = :wysylka ORDER BY lp")},
            {Liczba(w, "NUMER"), Liczba(w, "PLATNIK"), Liczba(w, "WYSYLKA")});
    KvnDataSet& d = *m_dokumenty;
    d.Append();
    PoleZbioru(d, "KLUCZ").SetAsInteger(FetchKey(QStringLiteral("GET_UNIQUE_KEY_GEN")));
    for (const char* pole : {"NUMER", "PLATNIK", "WYSYLKA"})
        PoleZbioru(d, pole).SetAsInteger(Liczba(w, pole));
    PoleZbioru(d, "STATUS").SetAsString(QStringLiteral("D"));
}

// The document's number over the whole certificate and its three reference numbers in a
// package are given when it is saved, under the certificate's series lock.
void TdmZwolnienia::PrzedZapisemDokumentu() {
    KvnDataSet& d = *m_dokumenty;
    if (d.State() == KvnDataSetState::Insert && Liczba(d, "LP") <= 0) {
        const int numer = Liczba(d, "NUMER");
        const int lp = NastepnyNumer(
            QStringLiteral("ZWOLNIENIA.DOKUMENTY.%1").arg(numer),
            QStringLiteral("SELECT MAX(lp) FROM Dokumenty_zwolnienia WHERE numer = :numer"), {numer});
        PoleZbioru(d, "LP").SetAsInteger(lp);
        PoleZbioru(d, "NRREFPACZ").SetAsString(QString::number(3 * (lp - 1)));
        PoleZbioru(d, "NRREFORYG").SetAsString(QString::number(3 * (lp - 1) + 1));
        PoleZbioru(d, "NRREFKOPIA").SetAsString(QString::number(3 * (lp - 1) + 2));
    }
    if (BlokadaNumeracji || !MaWiersz(*m_zwolnienia) || Tekst(*m_zwolnienia, "TRYB") != u"A")
        return;
    const QString seria = Tekst(d, "SERIADOK"), numerDok = Tekst(d, "NUMERDOK");
    if (seria.isEmpty() || numerDok.isEmpty())
        return;
    for (const char* pole : {"ORYGINAL", "KOPIA"})
        PoleZbioru(d, pole).SetAsString(
            QString::fromUtf8(m_zus->NumeryZLA(PoleZbioru(d, pole).AsString().toUtf8(), seria, numerDok)));
}

void TdmZwolnienia::DokumentyAnuluj() {
    KvnRegisterDataSet(this, *m_dokumenty).Cancel();
}

void TdmZwolnienia::DokumentyZapisz() {
    KvnRegisterDataSet(this, *m_dokumenty).Save();
}

void TdmZwolnienia::UsunDaneZus() {
    const int numer = NumerZwolnienia();
    if (numer <= 0)
        return;
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    WTransakcji(this, [&] {
        auto q = db.NewQuery();
        for (const QString& sql :
             {QStringLiteral(
                  "DELETE FROM Dokumenty_zwolnienia WHERE numer = :numer AND status IS DISTINCT FROM 'P'"),
              QStringLiteral(
                  "DELETE FROM Wysylka_zwolnienia WHERE numer = :numer AND status IS DISTINCT FROM 'P'"),
              QStringLiteral(
                  "DELETE FROM Platnicy_zwolnienia P WHERE P.numer = :numer AND (SELECT COUNT(W.Wysylka) "
                  "FROM Wysylka_zwolnienia W WHERE W.Numer = P.Numer AND W.Platnik = P.Lp) = 0")}) {
            q->SQL = QStringList{sql};
            q->Params = {numer};
            q->ExecSQL();
        }
        // The payers that stay take their last dispatch's case, number and status, and the
        // certificate the case of its last payer; a statement of their own leaves the audit
        // columns of the certificate as they were.
        const QString ostatnia = QStringLiteral(
            "(SELECT FIRST 1 W.%1 FROM Wysylka_zwolnienia W WHERE W.Numer = P.Numer AND W.Platnik = P.Lp "
            "ORDER BY W.Wysylka DESC)");
        q->SQL = {QStringLiteral("UPDATE Platnicy_zwolnienia P SET Przypadek = ") +
                      ostatnia.arg(QStringLiteral("Przypadek")) + QStringLiteral(", Wysylka = ") +
                      ostatnia.arg(QStringLiteral("Wysylka")) + QStringLiteral(", Status = ") +
                      ostatnia.arg(QStringLiteral("Status")),
                  QStringLiteral("WHERE P.Numer = :numer")};
        q->Params = {numer};
        q->ExecSQL();
        q->SQL = {QStringLiteral("UPDATE Zwolnienia Z SET Z.Przypadek = (SELECT FIRST 1 P.Przypadek FROM "
                                 "Platnicy_zwolnienia P WHERE P.Numer = Z.Numer ORDER BY P.Lp DESC)"),
                  QStringLiteral("WHERE Z.Numer = :numer")};
        q->Params = {numer};
        q->ExecSQL();
    });
    m_zapytania->Zapomnij();
    if (m_synchronizacja)
        SynchronizujZUS();
}
