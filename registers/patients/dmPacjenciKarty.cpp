// The patient module's cards, card components and vaccinations.

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "framework/dataset/KvnRegisterDataSet.h"
#include "framework/session/KvnExecWithParams.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncPolish.h"
#include "helpers/finfunc/FinFuncFields.h"
#include "platform/core/KvnError.h"
#include "registers/patients/dPacjenciKarty.h"
#include "registers/patients/dmPacjenci.h"

#include <QScopeGuard>

namespace {

const QString kKlucz = QStringLiteral("KLUCZ");
const QString kIndeksSkladnikow = QStringLiteral("DATA;LP");

KvnField& F(KvnDataSet& d, const char* name) {
    return d.FieldByName(QString::fromLatin1(name));
}

// The named field of the first row; null when there is none.
QVariant Wartosc(const QStringList& sql, const QVariantList& params, const QString& field) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    const auto value = db.QuickExecSQL(*query, sql, params, field);
    return value && !query->IsEmpty() ? value->Value() : QVariant();
}

int Klucz(const QString& procedura) {
    return TdmDataBase::GlobalRequired().FetchKey(procedura);
}

// Components are keyed by a key of their own in this database.
void NadajKluczSkladnika(KvnDataSet& d) {
    if (KvnField* klucz = d.FindField(kKlucz); klucz && klucz->IsNull())
        klucz->SetAsInteger(Klucz(QStringLiteral("GET_UNIQUE_KEY_GEN")));
}

// The one component of the card, kind and order, in a dataset of its own.
TKvnClientDataSet* SkladnikKarty(QObject* owner, int karta, const QString& typ, int dotyczy) {
    TKvnDataSetProvider* provider = nullptr;
    TKvnClientDataSet* d = NowyZbiorRejestru(owner, QStringLiteral("SkladnikKartyPac"), provider);
    d->QuickExecSQL({QStringLiteral("SELECT * FROM Skladniki_kartyPac"),
                     QStringLiteral("WHERE Karta = :karta AND Typ = :typ AND Dotyczy = :dotyczy")},
                    {karta, typ, dotyczy});
    return d;
}

} // namespace

void TdmPacjenci::UtworzKarty() {
    TKvnDataSetProvider* provider = nullptr;
    m_karta = NowyZbior(QStringLiteral("KartaPacjenta"), provider);
    m_skladniki = NowyZbior(QStringLiteral("SkladnikiKartyPac"), provider);
    m_szczepienia = NowyZbior(QStringLiteral("Szczepienia"), provider);
    DodajPolaKart(*m_karta, *m_skladniki, *m_szczepienia);

    m_karta->AfterOpen = [](KvnDataSet& d) { UstawFormatDaty(d); };
    m_karta->BeforeEdit = [this](KvnDataSet& d) { m_dataOdKarty = F(d, "DATA_OD").AsDateTime(); };
    m_karta->BeforePost = [this](KvnDataSet&) { KartaPrzedZapisem(); };
    m_karta->AfterPost = [this](KvnDataSet&) { KartaPoZapisie(); };
    m_karta->BeforeDelete = [](KvnDataSet& d) {
        ExecWithParams({QStringLiteral("DELETE FROM Skladniki_kartypac WHERE karta = :karta")},
                       {F(d, "KLUCZ").AsInteger()});
    };
    m_karta->OnCalcFields = [](KvnDataSet& d) { KartaPacjentaOblicz(d); };

    m_skladniki->AfterOpen = [](KvnDataSet& d) {
        UstawFormatDaty(d);
        d.SetIndexFieldNames(kIndeksSkladnikow);
    };
    m_skladniki->AfterInsert = [](KvnDataSet& d) { NadajKluczSkladnika(d); };
    m_skladniki->OnCalcFields = [this](KvnDataSet& d) { SkladnikiKartyPacOblicz(d, dmLaboratorium); };

    m_szczepienia->SetReadOnly(true);
    m_szczepienia->AfterOpen = [](KvnDataSet& d) { UstawFormatDaty(d); };
    m_szczepienia->OnCalcFields = [](KvnDataSet& d) { SzczepieniaOblicz(d); };
}

// --- Cards -----------------------------------------------------------------------------------

void TdmPacjenci::KartaPacjentaOtworz(int APacjent, const QString& ATyp) {
    if (MaWiersz(*m_karta) && F(*m_karta, "PACJENT").AsInteger() == APacjent &&
        F(*m_karta, "TYP").AsString().trimmed() == ATyp) {
        m_karta->First();
        return;
    }
    m_karta->Close();
    m_karta->QuickExecSQL({QStringLiteral("SELECT * FROM Karta_pacjenta"),
                           QStringLiteral("WHERE Pacjent = :pacjent AND typ = :typ"),
                           QStringLiteral("ORDER BY Data_od")},
                          {APacjent, ATyp});
}

void TdmPacjenci::KartaPacjentaAppend(int APacjent, const QString& ATyp) {
    if (!m_karta->Active())
        KartaPacjentaOtworz(APacjent, ATyp);
    m_karta->Append();
    F(*m_karta, "KLUCZ").SetAsInteger(Klucz(QStringLiteral("DAJ_PACJENTA")));
    F(*m_karta, "PACJENT").SetAsInteger(APacjent);
    F(*m_karta, "TYP").SetAsString(ATyp);
    F(*m_karta, "DATA_OD").SetAsDateTime(QDateTime(QDate::currentDate(), QTime(0, 0)));
}

void TdmPacjenci::KartaPrzedZapisem() {
    if (ObslugaKartyPac && F(*m_karta, "DEFINICJA").AsInteger() <= 0)
        throw EKvnError(QStringLiteral("Brak rodzaju karty"));
    m_stanKartyPrzedZapisem = int(m_karta->State());
}

// A card that starts on another day has every component planned again from the new start.
void TdmPacjenci::KartaPoZapisie() {
    if (KvnDataSetState(m_stanKartyPrzedZapisem) != KvnDataSetState::Edit ||
        F(*m_karta, "DATA_OD").AsDateTime() == m_dataOdKarty)
        return;
    SkladnikiKartyPacOtwarcie(F(*m_karta, "KLUCZ").AsInteger());
    SkladnikiKartyPacPrzeliczDaty();
}

void TdmPacjenci::KartaPacjentaZapisz() {
    KvnRegisterDataSet(this, *m_karta).SaveRow();
}

void TdmPacjenci::KartaPacjentaAnuluj() {
    KvnRegisterDataSet(this, *m_karta).Cancel();
}

void TdmPacjenci::KartaPacjentaUsun() {
    KvnRegisterDataSet(this, *m_karta).Delete();
}

// --- Components ------------------------------------------------------------------------------

void TdmPacjenci::SkladnikiKartyPacOtwarcie(int AKarta) {
    if (MaWiersz(*m_skladniki) && F(*m_skladniki, "KARTA").AsInteger() == AKarta) {
        m_skladniki->Refresh();
        m_skladniki->First();
        return;
    }
    m_skladniki->Close();
    m_skladniki->QuickExecSQL({QStringLiteral("SELECT * FROM Skladniki_kartyPac"),
                               QStringLiteral("WHERE Karta = :karta"), QStringLiteral("ORDER BY lp")},
                              {AKarta});
}

void TdmPacjenci::SkladnikiKartyPacUtworz(int AKarta, int ADefinicja) {
    SkladnikiKartyPacOtwarcie(AKarta);
    if (!m_skladniki->IsEmpty())
        throw EKvnAbort();
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto pozycje = db.NewQuery();
    pozycje->SQL = {QStringLiteral("SELECT * FROM SKL_DEFINICJI_KARTYPAC"),
                    QStringLiteral("WHERE definicja = :def AND (Aktywne IS NULL OR Aktywne = 'T')"),
                    QStringLiteral("ORDER BY Lp")};
    pozycje->Params = {ADefinicja};
    pozycje->Open();
    const auto tekst = [&pozycje](const char* name) {
        return TranslatePolish(pozycje->FieldByName(QString::fromLatin1(name)).AsString(), false);
    };
    const auto wartosc = [&pozycje](const char* name) {
        return pozycje->FieldByName(QString::fromLatin1(name)).Value();
    };
    WTransakcji(this, [&] {
        for (; !pozycje->Eof(); pozycje->Next()) {
            m_skladniki->Append();
            F(*m_skladniki, "KARTA").SetAsInteger(AKarta);
            F(*m_skladniki, "TYP").SetAsVariant(wartosc("TYP"));
            F(*m_skladniki, "DOTYCZY").SetAsInteger(Klucz(QStringLiteral("DAJ_ZLECENIE")));
            F(*m_skladniki, "DEFINICJA").SetAsInteger(ADefinicja);
            F(*m_skladniki, "LP").SetAsVariant(wartosc("LP"));
            F(*m_skladniki, "NAZWA").SetAsString(tekst("NAZWA").trimmed());
            for (const char* pole : {"GABINET", "PROCEDURA", "LABORATORIUM", "UWAGI"})
                F(*m_skladniki, pole).SetAsVariant(wartosc(pole));
            SkladnikiKartyPacWyliczDate();
            m_skladniki->Post();
        }
        if (m_skladniki->ChangeCount() > 0)
            m_skladniki->ApplyUpdates(0);
    });
}

void TdmPacjenci::SkladnikiKartyPacWyliczDate() {
    if (!Edytowany(*m_skladniki))
        m_skladniki->Edit();
    const int karta = F(*m_skladniki, "KARTA").AsInteger();
    QDateTime start;
    if (MaWiersz(*m_karta) && F(*m_karta, "KLUCZ").AsInteger() == karta) {
        start = F(*m_karta, "DATA_OD").AsDateTime();
    } else {
        start = Wartosc({QStringLiteral("SELECT Data_od FROM Karta_pacjenta WHERE Klucz = :k")}, {karta},
                        QStringLiteral("DATA_OD"))
                    .toDateTime();
    }
    const int definicja = F(*m_skladniki, "DEFINICJA").AsInteger();
    if (definicja <= 0) {
        F(*m_skladniki, "DATA").SetAsDateTime(start);
        return;
    }
    auto pozycja = NewQuery();
    pozycja->SQL = {QStringLiteral("SELECT Rok, Miesiac, Dzien FROM SKL_DEFINICJI_KARTYPAC"),
                    QStringLiteral("WHERE definicja = :def AND Lp = :lp")};
    pozycja->Params = {definicja, F(*m_skladniki, "LP").AsInteger()};
    pozycja->Open();
    const auto liczba = [&pozycja](const char* name) {
        return pozycja->IsEmpty() ? 0 : pozycja->FieldByName(QString::fromLatin1(name)).AsInteger();
    };
    F(*m_skladniki, "DATA")
        .SetAsDateTime(TerminSkladnika(start, liczba("ROK"), liczba("MIESIAC"), liczba("DZIEN")));
}

void TdmPacjenci::SkladnikiKartyPacPrzeliczDaty() {
    if (!m_skladniki->Active() || m_skladniki->IsEmpty())
        return;
    m_skladniki->DisableControls();
    m_skladniki->SetIndexFieldNames(QString());
    const auto przywroc = qScopeGuard([this] {
        m_skladniki->SetIndexFieldNames(kIndeksSkladnikow);
        m_skladniki->EnableControls();
    });
    WTransakcji(this, [this] {
        for (m_skladniki->First(); !m_skladniki->Eof(); m_skladniki->Next()) {
            m_skladniki->Edit();
            SkladnikiKartyPacWyliczDate();
            m_skladniki->Post();
        }
        if (m_skladniki->ChangeCount() > 0)
            m_skladniki->ApplyUpdates(0);
    });
}

void TdmPacjenci::SkladnikiKartyPacAppend() {
    if (!m_karta->Active() || m_karta->IsEmpty())
        throw EKvnError(QStringLiteral("Brak karty pacjenta"));
    const int karta = F(*m_karta, "KLUCZ").AsInteger();
    if (!m_skladniki->Active() || (!m_skladniki->IsEmpty() && F(*m_skladniki, "KARTA").AsInteger() != karta))
        SkladnikiKartyPacOtwarcie(karta);
    const int lp = Wartosc({QStringLiteral("SELECT MAX(Lp) AS LP FROM Skladniki_kartyPac WHERE Karta = :k")},
                           {karta}, QStringLiteral("LP"))
                       .toInt();
    const QDateTime dzis(QDate::currentDate(), QTime(0, 0));
    const QDateTime start = F(*m_karta, "DATA_OD").AsDateTime();
    m_skladniki->Append();
    F(*m_skladniki, "KARTA").SetAsInteger(karta);
    F(*m_skladniki, "DOTYCZY").SetAsInteger(Klucz(QStringLiteral("DAJ_ZLECENIE")));
    F(*m_skladniki, "LP").SetAsInteger(lp + 10);
    F(*m_skladniki, "TYP").SetAsString(QStringLiteral("DB"));
    F(*m_skladniki, "DATA").SetAsDateTime(start.isValid() && start > dzis ? start : dzis);
}

void TdmPacjenci::SkladnikiKartyPacZapisz() {
    KvnRegisterDataSet(this, *m_skladniki).SaveRow();
}

void TdmPacjenci::SkladnikiKartyPacAnuluj() {
    KvnRegisterDataSet(this, *m_skladniki).Cancel();
}

void TdmPacjenci::SkladnikiKartyPacUsun() {
    KvnRegisterDataSet(this, *m_skladniki).Delete();
}

void TdmPacjenci::UtworzSkladnikKartyPac(int AKarta, const QString& ATyp, int ADotyczy) {
    QObject zakres;
    TKvnClientDataSet* d = SkladnikKarty(&zakres, AKarta, ATyp, ADotyczy);
    if (!d->IsEmpty())
        throw EKvnError(QStringLiteral("Pozycja składnika karty pacjenta już istnieje"));
    d->Append();
    NadajKluczSkladnika(*d);
    F(*d, "KARTA").SetAsInteger(AKarta);
    F(*d, "TYP").SetAsString(ATyp);
    F(*d, "DOTYCZY").SetAsInteger(ADotyczy);
    KvnRegisterDataSet(this, *d).SaveRow();
}

void TdmPacjenci::UsunSkladnikKartyPac(int AKarta, const QString& ATyp, int ADotyczy) {
    QObject zakres;
    TKvnClientDataSet* d = SkladnikKarty(&zakres, AKarta, ATyp, ADotyczy);
    if (d->IsEmpty())
        throw EKvnError(QStringLiteral("Brak składnika karty pacjenta"));
    KvnRegisterDataSet(this, *d).Delete();
}

// --- Vaccinations ----------------------------------------------------------------------------

void TdmPacjenci::SzczepieniaOtwarcie(int AKartaPac, const QString& ATyp) {
    const QString karty = ATyp == QLatin1String("P")
                              ? QStringLiteral("S.Karta IN (SELECT K.Klucz FROM Karta_pacjenta K WHERE "
                                               "K.Pacjent = :pacjent AND K.Typ = 'S')")
                              : QStringLiteral("S.Karta = :karta");
    m_szczepienia->Close();
    m_szczepienia->QuickExecSQL(
        {QStringLiteral("SELECT S.Karta, S.Typ, S.Dotyczy, Z.Klucz AS Zlecenie, Z.Procedura, P.MKPM, "
                        "P.Symbol, P.Nazwa,"),
         QStringLiteral(
             "  HS.Rok, HS.Miesiac, HS.Dzien, Z.Na_kiedy, Z.Data AS Z_Data, Z.Stan, H.Data AS H_Data,"),
         QStringLiteral("  H.Zaklad, H.Osoba, H.Uwagi AS H_Uwagi, O.Nazwisko, O.Imie, O.Symbol AS O_Symbol,"),
         QStringLiteral("  ZK.Nazwa AS Z_Nazwa"), QStringLiteral("FROM Skladniki_kartyPac S"),
         QStringLiteral("JOIN Zlecenia Z ON Z.Klucz = S.Dotyczy"),
         QStringLiteral("LEFT JOIN Procedury P ON P.Klucz = Z.Procedura"),
         QStringLiteral("LEFT JOIN Harmonogram_szczepien HS ON HS.Klucz = Z.InnyKlucz"),
         QStringLiteral("LEFT JOIN Historia H ON H.Zlecenie = Z.Klucz"),
         QStringLiteral("LEFT JOIN Osoby O ON O.Klucz = H.Osoba"),
         QStringLiteral("LEFT JOIN Zaklady ZK ON ZK.Klucz = H.Zaklad"),
         QStringLiteral("WHERE ") + karty + QStringLiteral(" AND S.Typ = 'SH'"),
         QStringLiteral("ORDER BY Z.Na_kiedy, Z.Klucz")},
        {AKartaPac});
}
