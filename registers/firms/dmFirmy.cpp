#include "registers/firms/dmFirmy.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/dataset/KvnRegisterDataSet.h"
#include "framework/memodata/KvnMemoFileDataSet.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/program/KvnOutsideCall.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/program/KvnSekrety.h"
#include "framework/program/KvnServiceLimits.h"
#include "framework/session/KvnNumerator.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFuncPolish.h"
#include "framework/text/KvnFuncText.h"
#include "helpers/finfunc/FinFunc.h"
#include "helpers/finfunc/FinFuncFields.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "platform/net/SoapClient.h"
#include "registers/firms/UslugiFirm.h"
#include "registers/firms/dFirmyUnit.h"
#include "registers/firms/sTestyKont.h"
#include "registers/firms/sTestyVat.h"
#include "registers/lookups/KolumnyTabeli.h"
#include "registers/lookups/ZapisPolaRejestru.h"
#include "ui/shell/data/KvnChangeHistory.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStatusBar>

namespace {

const QString kKlucz = QStringLiteral("KLUCZ");

// Columns the firm as of a day leaves out: portal, P1, medicine-trade and other newer data.
bool PominietaNaDzien(const QString& name) {
    static const QStringList pominiete = {QStringLiteral("PORTAL"),        QStringLiteral("REGON14"),
                                          QStringLiteral("ADRKODKRAJU"),   QStringLiteral("SPLITPAYMENT"),
                                          QStringLiteral("IZBA_LEKARSKA"), QStringLiteral("TP")};
    const QString upper = name.toUpper();
    return pominiete.contains(upper) || upper.startsWith(QLatin1String("ZSMOPL_")) ||
           upper.startsWith(QLatin1String("P1_"));
}

void Przytnij(KvnField& field) {
    if (field.IsNull())
        return;
    const QString trimmed = field.AsString().trimmed();
    if (trimmed != field.AsString())
        field.SetAsString(trimmed);
}

QVariant Jeden(const QStringList& sql, const QVariantList& params, const QString& field,
               bool dokumenty = false) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery(dokumenty);
    const auto value = db.QuickExecSQL(*query, sql, params, field);
    return value && !query->IsEmpty() ? value->Value() : QVariant();
}

void Wykonaj(const QStringList& sql, const QVariantList& params, bool dokumenty = false) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery(dokumenty);
    db.QuickExecSQL(*query, sql, params);
}

bool ZmiennaLogiczna(const char* section, const char* key) {
    const TKvnProgram* program = TKvnProgram::Current();
    return program &&
           program->Variables.ReadAsBoolean(QString::fromLatin1(section), QString::fromLatin1(key), false);
}

QString Zawiera(const QString& text) {
    return QStringLiteral("%") + text + QStringLiteral("%");
}

} // namespace

const QString TdmFirmy::kSeriaNumerowFirm = QStringLiteral("FIRMY.IDENT");

const QStringList TdmFirmy::kStrukturaUstawien = {
    QStringLiteral("TypPlatnosci;C;1;Ogolne;TypPlatnosci"),
    QStringLiteral("TerminPlat;I;0;Ogolne;TerminPlat"),
    QStringLiteral("RodzajeCen;C;3;Ogolne;RodzajeCen"),
    QStringLiteral("P1_nazwa;C;150;P1;P1_nazwa"),
    QStringLiteral("P1_tel;C;15;P1;P1_tel"),
    QStringLiteral("P1_KodPoczt;C;6;P1;P1_KodPoczt"),
    QStringLiteral("P1_miejscowosc;C;50;P1;P1_miejscowosc"),
    QStringLiteral("P1_Ul_Pl;C;3;P1;P1_Ul_Pl"),
    QStringLiteral("P1_ulica;C;50;P1;P1_ulica"),
    QStringLiteral("P1_dom;C;10;P1;P1_dom"),
    QStringLiteral("P1_lokal;C;10;P1;P1_lokal"),
};

void TdmFirmy::OtworzWZbiorze(TKvnClientDataSet& AZbior, int AKlucz) {
    AZbior.QuickExecSQL({QStringLiteral("SELECT * FROM Firmy WHERE Klucz = :k")}, {AKlucz});
}

void TdmFirmy::TestyKontOtworz(TKvnClientDataSet& AZbior, int AFirma) {
    AZbior.QuickExecSQL({QStringLiteral("SELECT * FROM Testy_vat"),
                         QStringLiteral("WHERE Firma = :f AND Typ IS NOT NULL AND Typ <> ''"),
                         QStringLiteral("ORDER BY Firma, Kiedy")},
                        {AFirma});
}

void TdmFirmy::TestyVatOtworz(TKvnClientDataSet& AZbior, int AFirma) {
    AZbior.QuickExecSQL(
        {QStringLiteral("SELECT * FROM Testy_vat"),
         QStringLiteral("WHERE Firma = :f AND (Typ IS NULL OR Typ = '') ORDER BY Firma, Kiedy")},
        {AFirma});
}

int TdmFirmy::FirmaSwiadczeniodawcy(const QString& AKod) {
    auto query = TdmDataBase::GlobalRequired().NewQuery();
    if (!Czytaj(*query, QStringLiteral("SELECT Klucz FROM Firmy WHERE Kod_swiadcz = :kod"), AKod))
        return 0;
    return query->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
}

bool TdmFirmy::KodSwiadczeniodawcy(int AFirma, QString& AKod) {
    auto query = TdmDataBase::GlobalRequired().NewQuery();
    if (!Czytaj(*query, QStringLiteral("SELECT * FROM Firmy WHERE klucz = :klucz"), AFirma))
        return false;
    AKod = query->FieldByName(QStringLiteral("KOD_SWIADCZ")).AsString().trimmed();
    return true;
}

TdmFirmy::TdmFirmy(QObject* owner) : QObject(owner), m_rpDane(std::make_unique<TKvnParamList>()) {
    UtworzFirmy();
}

TdmFirmy::~TdmFirmy() = default;

void TdmFirmy::UtworzFirmy() {
    TKvnDataSetProvider* provider = nullptr;
    m_firmy = NowyZbiorRejestru(this, QStringLiteral("Firmy"), provider);
    m_firmy->KvnCalcMode = kvncmOnBoth;
    m_firmy->KvnKeyCalcFields = kKlucz;
    m_firmy->SetKvnCalcDependency(ZaleznosciFirm());
    m_firmy->SavePostDataToLog = true;
    m_firmy->PostDataLogKey = QStringLiteral("Klucz");
    DodajPolaFirm(*m_firmy);
    m_firmy->AfterOpen = [](KvnDataSet& d) {
        if (KvnField* nip = d.FindField(QStringLiteral("NIP")))
            nip->OnChange = [&d](KvnField& f) {
                KvnField* bez = d.FindField(QStringLiteral("NIPBEZKRESEK"));
                if (!bez)
                    return;
                const QString tekst = BezKresekISpacji(f.AsString());
                if (tekst.isEmpty())
                    bez->Clear();
                else
                    bez->SetAsString(tekst.left(10));
            };
        if (KvnField* nazwa = d.FindField(QStringLiteral("NAZWA")))
            nazwa->OnChange = [&d](KvnField& f) {
                KvnField* nazwa1 = d.FindField(QStringLiteral("NAZWA1"));
                if (nazwa1 && Tekst(*nazwa1).isEmpty())
                    nazwa1->SetAsString(f.AsString());
            };
        if (KvnField* kodUs = d.FindField(QStringLiteral("KOD_US")))
            kodUs->OnChange = [&d](KvnField& f) {
                const TKvnProgram* program = TKvnProgram::Current();
                KvnField* nazwa = d.FindField(QStringLiteral("NAZWA"));
                if (d.State() != KvnDataSetState::Insert || !program || !nazwa || Tekst(f).isEmpty() ||
                    !Tekst(*nazwa).isEmpty())
                    return;
                nazwa->SetAsString(
                    program->Params.ReadAsString(QStringLiteral("KodyUrzedowSkarbowych"), Tekst(f)));
            };
    };
    m_firmy->AfterInsert = [](KvnDataSet& d) {
        d.FieldByName(QStringLiteral("VAT")).SetAsString(QStringLiteral("T"));
        d.FieldByName(QStringLiteral("UE_KRAJ")).SetAsString(QStringLiteral("PL"));
    };
    m_firmy->BeforePost = [this](KvnDataSet&) { PrzedZapisem(); };
    m_firmy->BeforeDelete = [this](KvnDataSet&) { PrzedUsunieciem(); };
    m_firmy->AfterScroll = [this](KvnDataSet&) { PodlaczOddzialy(); };
    m_firmy->AfterClose = [this](KvnDataSet&) { PodlaczOddzialy(); };
    m_firmy->OnCalcFields = [this](KvnDataSet&) { FirmyOblicz(m_firmy->KvnFields()); };
    m_firmy->OnKvnDataSetDataTest = FirmyTestDanych;

    m_srcFirmy = ZrodloZbioru(this, QStringLiteral("srcFirmy"), m_firmy);
    m_firmyMemo = NowyZapisPola(this, QStringLiteral("FirmyMemo"), kStrukturaUstawien, m_srcFirmy,
                                QStringLiteral("DANE"));

    m_kontaBankowe = new TKvnMemoFileDataSet(this);
    m_kontaBankowe->setObjectName(QStringLiteral("KontaBankowe"));
    m_kontaBankowe->AddField(QStringLiteral("Konto"), KvnFieldType::String, 40, KvnFieldKind::Data);
    m_kontaBankowe->AddField(QStringLiteral("Bank"), KvnFieldType::String, 60, KvnFieldKind::Data);
    m_kontaBankowe->SetDelimiterChar(u'=');
    m_kontaBankowe->SetKeyField(QStringLiteral("Konto"));
    m_kontaBankowe->BeforePost = [](KvnDataSet& d) {
        const QString konto = Tekst(d.FieldByName(QStringLiteral("Konto")));
        if (konto.isEmpty())
            throw EKvnError(QStringLiteral("Brak numeru konta"));
        if (!SprawdzNumerKonta(konto))
            throw EKvnError(QStringLiteral("Budowa konta nie spełnia standardu NBP"));
    };

    m_oddzialy = NowyZbiorRejestru(this, QStringLiteral("Oddzialy"), provider);
    m_oddzialy->WhoModifiedFieldName.clear();
    m_oddzialy->WhenModifiedFieldName.clear();
    m_oddzialy->AddField(QStringLiteral("OpisOddzialu"), KvnFieldType::String, 150, KvnFieldKind::Calculated);
    m_oddzialy->OnCalcFields = [this](KvnDataSet&) { OpisOddzialu(); };

    m_firmaNaDzien = new TKvnClientDataSet(this);
    m_firmaNaDzien->setObjectName(QStringLiteral("FirmaNaDzien"));
    m_firmaNaDzien->KvnCalcMode = kvncmOnDataSet;
    m_firmaNaDzien->KvnKeyCalcFields = kKlucz;
    m_firmaNaDzien->OnCalcFields = [this](KvnDataSet&) { FirmyOblicz(m_firmaNaDzien->KvnFields()); };

    auto* prvPoswiadczenia = new TKvnDataSetProvider(TdmDataBase::GlobalRequired().NewQuery(), this);
    prvPoswiadczenia->setObjectName(QStringLiteral("prvPoswiadczeniaP1"));
    m_poswiadczenia = new TKvnClientDataSet(this);
    m_poswiadczenia->setObjectName(QStringLiteral("PoswiadczeniaP1"));
    m_poswiadczenia->SetProvider(prvPoswiadczenia);
    m_poswiadczenia->AfterOpen = [](KvnDataSet& d) {
        // A stored certificate password is never shown; typed text replaces it.
        for (const char* name : {"P1_HASLO", "P1_HASLO_TLS"})
            if (KvnField* haslo = d.FindField(QString::fromLatin1(name)))
                haslo->OnGetText = [](KvnField& f, QString& text, bool) {
                    text = f.IsNull() || f.AsString().isEmpty() ? QString() : KvnSekrety::kMaska;
                };
    };
    m_poswiadczenia->BeforePost = [](KvnDataSet& d) {
        for (const char* name : {"P1_HASLO", "P1_HASLO_TLS"}) {
            KvnField& haslo = d.FieldByName(QString::fromLatin1(name));
            const QString nowa = haslo.IsNull() ? QString() : haslo.AsString();
            const QString zapisana = KvnSekrety::DoZapisu(nowa, haslo.OldValue().toString());
            if (zapisana != nowa)
                haslo.SetAsString(zapisana);
        }
    };
}

void TdmFirmy::PoswiadczeniaP1Otworz(int AFirma) {
    m_firmaPoswiadczen = AFirma;
    m_poswiadczenia->QuickExecSQL({QStringLiteral("SELECT * FROM POSWIADCZENIA_FIRMY(:firma)")}, {AFirma});
}

void TdmFirmy::PoswiadczeniaP1Zapisz() {
    TKvnClientDataSet& d = *m_poswiadczenia;
    if (!Edytowany(d))
        return;
    d.Post();
    const auto wartosc = [&d](const char* pole) { return d.FieldByName(QString::fromLatin1(pole)).Value(); };
    const QVariantList wartosci = {m_firmaPoswiadczen, wartosc("P1_CERT_P1"), wartosc("P1_HASLO"),
                                   wartosc("P1_CERT_TLS"), wartosc("P1_HASLO_TLS")};
    WTransakcji(this, [&wartosci] {
        Wykonaj({QStringLiteral(
                    "EXECUTE PROCEDURE ZAPIS_POSWIADCZEN_FIRMY(:firma, :p1, :haslo, :tls, :hasloTls)")},
                wartosci);
    });
    // The row was written by the procedure, not by the dataset's own changes: the stored row comes.
    d.CancelUpdates();
    PoswiadczeniaP1Otworz(m_firmaPoswiadczen);
}

KvnDataSetState TdmFirmy::StanPrzedZapisem() const {
    return static_cast<KvnDataSetState>(m_stanPrzedZapisem);
}

void TdmFirmy::SetKluczFirmy(int key) {
    m_klucz = key == 0 ? TdmDataBase::GlobalRequired().FetchKey(QStringLiteral("DAJ_FIRME")) : key;
    m_firmy->QuickExecSQL({QStringLiteral("SELECT * FROM Firmy"), QStringLiteral("WHERE klucz = :klucz")},
                          {m_klucz});
    if (key != 0)
        return;
    m_firmy->Append();
    m_firmy->FieldByName(kKlucz).SetAsInteger(m_klucz);
}

void TdmFirmy::FirmyOtworz(int AKlucz) {
    m_firmy->QuickExecSQL({QStringLiteral("SELECT * FROM Firmy"), QStringLiteral("WHERE klucz = :klucz")},
                          {AKlucz});
    m_klucz = AKlucz;
}

void TdmFirmy::FirmyOtworz(const QString& ANipNumer, const QString& ATyp) {
    const QString tekst = TranslatePolish(ANipNumer.trimmed(), true);
    if (ATyp == QLatin1String("N"))
        m_firmy->QuickExecSQL({QStringLiteral("SELECT * FROM Firmy"),
                               QStringLiteral("WHERE Nip = :n OR NipBezKresek = :b ORDER BY Klucz")},
                              {tekst, BezKresekISpacji(tekst)});
    else
        m_firmy->QuickExecSQL({QStringLiteral("SELECT * FROM Firmy"), QStringLiteral("WHERE Ident = :i")},
                              {tekst});
    m_klucz = m_firmy->IsEmpty() ? 0 : m_firmy->FieldByName(kKlucz).AsInteger();
}

void TdmFirmy::OtworzListe(const QStringList& warunki, const QVariantList& params, const QString& order) {
    QStringList sql = {QStringLiteral("SELECT F.* FROM Firmy F")};
    sql << KlauzulaWhere(warunki);
    sql << QStringLiteral("ORDER BY ") + order;
    m_firmy->QuickExecSQL(sql, params);
    m_klucz = m_firmy->IsEmpty() ? 0 : m_firmy->FieldByName(kKlucz).AsInteger();
}

void TdmFirmy::FirmyOtworz(TKvnOpenDataObject& o) {
    const auto tekst = [&o](const char* name) {
        const TKvnOpenDataField* field = o.FindField(QString::fromLatin1(name));
        return field ? field->AsString().trimmed() : QString();
    };
    const auto logiczna = [&o](const char* name) {
        const TKvnOpenDataField* field = o.FindField(QString::fromLatin1(name));
        return field && field->AsBoolean();
    };
    QStringList warunki;
    QVariantList params;
    const auto grupa = [&] {
        if (tekst("Grupa").isEmpty())
            return;
        warunki << QStringLiteral("F.Grupa = :g");
        params << tekst("Grupa");
    };
    // The caller's own condition is code of the caller (a printout's or a mailing's), never a
    // text typed by a person; its values come as parameters.
    const auto sqlWywolujacego = [&] {
        if (tekst("Sql").isEmpty())
            return;
        warunki << QStringLiteral("(") + tekst("Sql") + QStringLiteral(")");
        for (const QString& line : TextToLines(o.FindField(QStringLiteral("SqlParams"))
                                                   ? o.FindField(QStringLiteral("SqlParams"))->AsString()
                                                   : QString()))
            params << line;
    };
    const QString kolejnosc =
        tekst("Order").isEmpty() ? QStringLiteral("F.Nazwa_PL, F.Nazwa") : tekst("Order");
    if (o.State() == QLatin1String("SZUKANIE")) {
        const QString nazwa = TranslatePolish(tekst("Nazwa"), true);
        const QString rodzaj = tekst("Rodzaj").toUpper();
        const QString pozostale = TranslatePolish(tekst("Pozostale"), true);
        if (!nazwa.isEmpty()) {
            QStringList czesci;
            for (const char* kolumna : {"Nazwa", "Nazwa1", "Nazwa2", "Nazwa3"}) {
                czesci << QStringLiteral(
                              "F.%1 LIKE :a OR F.%1 LIKE :b OR F.%1 LIKE :c OR UPPER(F.%1) LIKE :d")
                              .arg(QLatin1String(kolumna));
                params << Zawiera(nazwa) << Zawiera(CapitalizeFirst(nazwa)) << Zawiera(nazwa.toUpper())
                       << Zawiera(nazwa.toUpper());
            }
            warunki << QStringLiteral("(") + czesci.join(QStringLiteral(" OR ")) + QStringLiteral(")");
        } else if (!pozostale.isEmpty() && !rodzaj.isEmpty()) {
            const QHash<QString, bool> kolumny = KolumnyTabeli(QStringLiteral("FIRMY"));
            const auto kolumna = kolumny.constFind(rodzaj);
            if (kolumna == kolumny.constEnd())
                throw EKvnError(QStringLiteral("Nieznany rodzaj wyszukiwania : ") + rodzaj);
            if (kolumna.value()) {
                QString warunek = QStringLiteral("UPPER(F.%1) STARTING WITH :w").arg(rodzaj);
                params << pozostale.toUpper();
                if (rodzaj == QLatin1String("NIP")) {
                    warunek += QStringLiteral(" OR F.NipBezKresek STARTING WITH :b");
                    params << BezKresekISpacji(pozostale);
                }
                warunki << QStringLiteral("(") + warunek + QStringLiteral(")");
            } else {
                bool ok = false;
                const qint64 liczba = pozostale.toLongLong(&ok);
                if (!ok)
                    throw EKvnError(QStringLiteral("Wartością musi być liczba"));
                warunki << QStringLiteral("F.%1 = :w").arg(rodzaj);
                params << liczba;
            }
        }
        grupa();
        if (tekst("Aktywna") == QLatin1String("T"))
            warunki << QStringLiteral("(F.Aktywna IS NULL OR F.Aktywna = '' OR F.Aktywna = 'T')");
        else if (tekst("Aktywna") == QLatin1String("N"))
            warunki << QStringLiteral("F.Aktywna = 'N'");
        const QString wspolnota =
            QStringLiteral("EXISTS(SELECT 1 FROM Nieruchomosci N WHERE N.Wspolnota = F.Klucz AND "
                           "N.Rodzaj_wlasnosci = 'WSG')");
        if (logiczna("Wspolnoty"))
            warunki << wspolnota;
        else if (logiczna("BezWspolnot"))
            warunki << QStringLiteral("NOT ") + wspolnota;
        if (logiczna("PodmiotyFinansowe"))
            warunki << QStringLiteral("F.Klucz IN (SELECT Firma FROM Podmioty_finansowe)");
        OtworzListe(warunki, params, QStringLiteral("F.Nazwa_PL, F.Nazwa"));
        return;
    }
    if (o.State() == QLatin1String("DRUKOWANIE")) {
        sqlWywolujacego();
        OtworzListe(warunki, params, kolejnosc);
        return;
    }
    if (o.State() != QLatin1String("SMSMAIL"))
        return;
    grupa();
    if (logiczna("UwzgledniacTypSMSMail")) {
        const QString typ = tekst("TypSMSMail");
        const QString telefon =
            QStringLiteral("(COALESCE(F.AdrTelefon, '') <> '' OR COALESCE(F.KorTelefon, '') <> '')");
        const QString mail = QStringLiteral("COALESCE(F.KorMail, '') <> ''");
        if (typ == QLatin1String("O"))
            warunki << QStringLiteral("(") + mail + QStringLiteral(" OR ") + telefon + QStringLiteral(")");
        else if (typ == QLatin1String("S"))
            warunki << telefon;
        else if (typ == QLatin1String("M"))
            warunki << QStringLiteral("(") + mail + QStringLiteral(")");
    }
    sqlWywolujacego();
    OtworzListe(warunki, params, kolejnosc);
}

void TdmFirmy::PodlaczKonta() {
    m_kontaBankowe->SetDataSource(m_srcFirmy);
    m_kontaBankowe->SetSectionName(QStringLiteral("KontaBankowe"));
    m_kontaBankowe->SetDataField(QStringLiteral("DANE"));
}

void TdmFirmy::PodlaczOddzialy() {
    if (!PodlaczanieOddzialow)
        return;
    const int klucz = MaWiersz(*m_firmy) ? m_firmy->FieldByName(kKlucz).AsInteger() : 0;
    if (klucz == 0) {
        m_oddzialy->Close();
        return;
    }
    if (MaWiersz(*m_oddzialy) && m_oddzialy->FieldByName(QStringLiteral("CENTRALA")).AsInteger() == klucz)
        return;
    m_oddzialy->QuickExecSQL({QStringLiteral("SELECT * FROM Oddzialy WHERE Centrala = :c")}, {klucz});
}

void TdmFirmy::PodlaczCentrale(int ACentrala) {
    if (ACentrala == m_klucz)
        throw EKvnError(QStringLiteral("Centrala nie może być tą samą firmą"));
    WTransakcji(this, [&] {
        m_zmianaCentrali = true;
        try {
            m_firmy->Edit();
            m_firmy->FieldByName(QStringLiteral("CENTRALA")).SetAsInteger(ACentrala);
            FirmyZapisz();
        } catch (...) {
            m_zmianaCentrali = false;
            throw;
        }
        m_zmianaCentrali = false;
        Wykonaj({QStringLiteral("INSERT INTO Oddzialy (Centrala, Oddzial, Utworzyl, Utworzono)"),
                 QStringLiteral("VALUES (:c, :o, :u, CURRENT_TIMESTAMP)")},
                {ACentrala, m_klucz, TKvnProgram::Current() ? TKvnProgram::Current()->UserKey : 0});
    });
}

void TdmFirmy::UsunCentrale() {
    WTransakcji(this, [&] {
        Wykonaj({QStringLiteral("DELETE FROM Oddzialy WHERE Centrala = :c AND Oddzial = :o")},
                {m_firmy->FieldByName(QStringLiteral("CENTRALA")).AsInteger(), m_klucz});
        m_zmianaCentrali = true;
        try {
            m_firmy->Edit();
            m_firmy->FieldByName(QStringLiteral("CENTRALA")).Clear();
            FirmyZapisz();
        } catch (...) {
            m_zmianaCentrali = false;
            throw;
        }
        m_zmianaCentrali = false;
    });
}

void TdmFirmy::FirmyZapisz() {
    m_stanPrzedZapisem = static_cast<int>(m_firmy->State());
    KvnRegisterDataSet(this, *m_firmy).SaveRow();
}

void TdmFirmy::FirmyAnuluj() {
    const KvnDataSetState stan = AnulujWiersz(*m_firmy);
    m_stanPrzedZapisem = static_cast<int>(stan);
    if (stan == KvnDataSetState::Insert)
        m_klucz = 0;
}

void TdmFirmy::FirmyUsun() {
    UsunWiersz(this, *m_firmy);
    m_klucz = 0;
}

void TdmFirmy::FirmyWyczysc() {
    KvnRegisterDataSet(this, *m_firmy).Clear();
    m_klucz = 0;
}

// --- Saving and deleting -------------------------------------------------------------------------

void TdmFirmy::PrzedZapisem() {
    if (m_zmianaCentrali)
        return;
    const auto pole = [this](const char* name) -> KvnField& {
        return m_firmy->FieldByName(QString::fromLatin1(name));
    };
    for (const char* name :
         {"NAZWA", "NAZWA1", "NAZWA2", "NAZWA3", "ADRULICA", "ADRDOM", "ADRLOKAL", "NIP", "IDENT"})
        Przytnij(pole(name));
    if (Tekst(pole("UE_KRAJ")).isEmpty())
        pole("UE_KRAJ").SetAsString(QStringLiteral("PL"));
    // An empty number is stored as none, so that the unique index lets it repeat.
    if (!pole("IDENT").IsNull() && Tekst(pole("IDENT")).isEmpty())
        pole("IDENT").Clear();
    const TKvnParamList& stan = m_firmy->KvnDataSetCustomState();
    if (stan.ReadAsBoolean(QStringLiteral("STAN"), QStringLiteral("IMPORT"), false))
        return;
    if (Tekst(pole("NAZWA")).isEmpty())
        throw EKvnError(QStringLiteral("Brak nazwy firmy"));
    if (Tekst(pole("NIP")).isEmpty() && Tekst(pole("UE_NIP")).isEmpty() && Tekst(pole("REGON")).isEmpty() &&
        !QuestionLines({QStringLiteral("Brak danych identyfikacyjnych firmy"),
                        QStringLiteral("(NIP, UE NIP, REGON)"),
                        QStringLiteral("Czy NA PEWNO zapamiętać jej dane ?")}))
        throw EKvnAbort();
    if (stan.ReadAsBoolean(QStringLiteral("STAN"), QStringLiteral("FINANSOWE"), false) &&
        !SprawdzNumerKonta(pole("KONTO").AsString()))
        throw EKvnError(QStringLiteral("Budowa konta nie spełnia standardu NBP"));
    NumerujFirme();
    if (PobierzIstniejaca())
        throw EKvnAbort();
    m_firmy->KvnDataTest(kvntmBeforePost);
}

void TdmFirmy::NumerujFirme() {
    const int klucz = m_firmy->FieldByName(kKlucz).AsInteger();
    if (klucz == FirmKey() || !ZmiennaLogiczna("Domyslne", "AutomatNrFirmy"))
        return;
    KvnField& ident = m_firmy->FieldByName(QStringLiteral("IDENT"));
    const QString tekst = Tekst(ident);
    TKvnNumerator numerator(TdmDataBase::GlobalRequired());
    if (!tekst.isEmpty()) {
        bool ok = false;
        const qint64 wpisany = tekst.toLongLong(&ok);
        if (!ok)
            throw EKvnError(QStringLiteral("Numerem firmy musi być liczba"));
        // A typed number raises the counter, so that the next automatic one follows it.
        if (wpisany > 0)
            numerator.Next(kSeriaNumerowFirm, 0, wpisany);
        return;
    }
    // Numbers stored before the counter existed lift it; texts that are no number are left out.
    const QVariant najwiekszy =
        Jeden({QStringLiteral("SELECT MAX(CAST(TRIM(Ident) AS BIGINT)) AS NAJWIEKSZY FROM Firmy"),
               QStringLiteral("WHERE Klucz > 1 AND Klucz <> :k AND TRIM(Ident) SIMILAR TO '[0-9]{1,15}'")},
              {klucz}, QStringLiteral("NAJWIEKSZY"));
    ident.SetAsString(QString::number(numerator.Next(kSeriaNumerowFirm, najwiekszy.toLongLong())));
}

bool TdmFirmy::PobierzIstniejaca() {
    if (!PobranieDlaNipRegon || m_firmy->State() != KvnDataSetState::Insert)
        return false;
    const QString nip = Tekst(m_firmy->FieldByName(QStringLiteral("NIP")));
    const QString regon = Tekst(m_firmy->FieldByName(QStringLiteral("REGON")));
    const int klucz = m_firmy->FieldByName(kKlucz).AsInteger();
    QVariant inna;
    QString pytanie;
    if (!nip.isEmpty()) {
        inna = Jeden({QStringLiteral("SELECT Klucz FROM Firmy"),
                      QStringLiteral("WHERE (Nip = :n OR NipBezKresek = :b) AND Klucz <> :k")},
                     {nip, BezKresekISpacji(nip), klucz}, kKlucz);
        pytanie = QStringLiteral("Istnieje już firma o podanym NIP");
    } else if (!regon.isEmpty()) {
        inna = Jeden({QStringLiteral("SELECT Klucz FROM Firmy WHERE Regon = :r AND Klucz <> :k")},
                     {regon, klucz}, kKlucz);
        pytanie = QStringLiteral("Istnieje już firma o podanym REGON");
    }
    if (inna.toInt() == 0 || !QuestionLines({pytanie, QStringLiteral("Czy pobrać jej dane ?")}))
        return false;
    m_firmy->Cancel();
    SetKluczFirmy(inna.toInt());
    return true;
}

void TdmFirmy::PrzedUsunieciem() {
    const int klucz = m_firmy->FieldByName(kKlucz).AsInteger();
    if (klucz == FirmKey())
        throw EKvnError(QStringLiteral("Próba usunięcia właściciela instalacji"));
    m_firmy->KvnDataTest(kvntmBeforeDelete);
    Wykonaj({QStringLiteral("DELETE FROM Pracownicy WHERE Typ = 'F' AND Gdzie = :k")}, {klucz});
}

void TdmFirmy::OpisOddzialu() {
    const int oddzial = m_oddzialy->FieldByName(QStringLiteral("ODDZIAL")).AsInteger();
    m_oddzialy->FieldByName(QStringLiteral("OpisOddzialu"))
        .SetAsString(oddzial > 0 ? OpisObiektuZAdresem(QStringLiteral("K"), oddzial).left(150) : QString());
}

// --- Firms from outside data ---------------------------------------------------------------------

int TdmFirmy::DajFirme(const QString& NIP, const QString& REGON, const QString& Ident, const QString& Nazwa,
                       const QString& Grupa, const QString& Nazwa1, const QString& Nazwa2,
                       const QString& Nazwa3, const QString& KodPoczt, const QString& Miejsc,
                       const QString& ulica, const QString& lokal, const QString& dom) {
    const QString nip = UsunCudzyslowy(NIP).trimmed();
    const QString regon = UsunCudzyslowy(REGON).trimmed();
    const QString ident = UsunCudzyslowy(Ident).trimmed();
    if (nip.isEmpty() && regon.isEmpty() && ident.isEmpty())
        return 0;
    QVariant klucz;
    if (!nip.isEmpty())
        klucz = Jeden(
            {QStringLiteral("SELECT Klucz FROM Firmy WHERE Nip = :n OR NipBezKresek = :b ORDER BY Klucz")},
            {nip, BezKresekISpacji(nip)}, kKlucz);
    if (klucz.isNull() && !regon.isEmpty())
        klucz = Jeden({QStringLiteral("SELECT Klucz FROM Firmy WHERE Regon = :r ORDER BY Klucz")}, {regon},
                      kKlucz);
    if (klucz.isNull() && !ident.isEmpty())
        klucz = Jeden({QStringLiteral("SELECT Klucz FROM Firmy WHERE Ident = :i ORDER BY Klucz")}, {ident},
                      kKlucz);
    if (!klucz.isNull())
        return klucz.toInt();
    if (Nazwa.trimmed().isEmpty())
        return 0;
    SetKluczFirmy(0);
    const auto ustaw = [this](const char* name, const QString& value) {
        KvnField& field = m_firmy->FieldByName(QString::fromLatin1(name));
        field.SetAsString(field.Size() > 0 ? value.left(field.Size()) : value);
    };
    ustaw("NIP", UsunCudzyslowy(NIP));
    ustaw("REGON", UsunCudzyslowy(REGON));
    ustaw("IDENT", UsunCudzyslowy(Ident));
    ustaw("NAZWA", Nazwa);
    ustaw("SKROT", Nazwa);
    ustaw("GRUPA", Grupa);
    ustaw("NAZWA1", Nazwa1);
    ustaw("NAZWA2", Nazwa2);
    ustaw("NAZWA3", Nazwa3);
    ustaw("ADRKODPOCZTOWY", KodPoczt);
    ustaw("ADRMIEJSCOWOSC", Miejsc);
    ustaw("ADRULICA", ulica);
    ustaw("ADRDOM", dom);
    ustaw("ADRLOKAL", lokal);
    FirmyZapisz();
    return m_klucz;
}

// --- The firm as of a day and its history ---------------------------------------------------------

void TdmFirmy::FirmaNaDzienOtworz(const QDate& AData) {
    if (!m_firmaNaDzien->Active()) {
        m_firmaNaDzien->ClearFields();
        for (const KvnField* field : m_firmy->Fields()) {
            if (field->FieldKind() != KvnFieldKind::Data || PominietaNaDzien(field->FieldName()))
                continue;
            m_firmaNaDzien->AddField(field->FieldName(), field->DataType(), field->Size(),
                                     KvnFieldKind::Data);
        }
        DodajPolaFirm(*m_firmaNaDzien);
        m_firmaNaDzien->CreateDataSet();
    }
    m_firmaNaDzien->SetLogChanges(false);
    m_firmaNaDzien->EmptyDataSet();
    m_firmaNaDzien->ClearCalcData();
    m_firmaNaDzien->SetAutoCalcFields(false);
    try {
        m_firmaNaDzien->Append();
        KopiujPola(*m_firmy, *m_firmaNaDzien, {}, {}, false, false, false, false);
        TdmDataBase& db = TdmDataBase::GlobalRequired();
        if (db.Dokumenty() && db.WersjaDokumentow() >= 15) {
            const QVariant dane =
                Jeden({QStringLiteral("SELECT FIRST 1 Dane FROM Historia_zmian"),
                       QStringLiteral("WHERE Klucz = :k AND Kiedy < :d ORDER BY Kiedy DESC")},
                      {QStringLiteral("FIRMY|%1|").arg(m_klucz), QDateTime(AData.addDays(1), QTime())},
                      QStringLiteral("DANE"), true);
            if (!dane.isNull()) {
                const TKvnParamList lista(TranslatePolish(dane.toString(), false));
                for (KvnField* field : m_firmaNaDzien->Fields()) {
                    if (field->FieldKind() != KvnFieldKind::Data || field->IsNull() ||
                        field->DataType() == KvnFieldType::Blob)
                        continue;
                    if (field->DataType() == KvnFieldType::Memo) {
                        field->SetAsString(lista.SectionText(QStringLiteral("FIRMY.") + field->FieldName()));
                        continue;
                    }
                    const QString wartosc = lista.ReadAsString(QStringLiteral("FIRMY"), field->FieldName());
                    if (wartosc.isEmpty())
                        field->Clear();
                    else if (field->DataType() == KvnFieldType::DateTime)
                        field->SetAsDateTime(QDateTime::fromString(wartosc, Qt::ISODate));
                    else
                        field->SetAsString(wartosc);
                }
            }
        }
    } catch (...) {
        m_firmaNaDzien->SetAutoCalcFields(true);
        m_firmaNaDzien->FieldByName(kKlucz).SetAsInteger(m_klucz);
        throw;
    }
    m_firmaNaDzien->SetAutoCalcFields(true);
    m_firmaNaDzien->FieldByName(kKlucz).SetAsInteger(m_klucz);
    m_firmaNaDzien->Post();
}

void TdmFirmy::FirmyDoHistorii(QStatusBar* vStatusBar) {
    m_firmy->DisableControls();
    m_firmy->SetAutoCalcFields(false);
    const auto koniec = [&] {
        if (m_firmy->Active())
            m_firmy->Close();
        if (vStatusBar)
            vStatusBar->clearMessage();
        m_firmy->SetAutoCalcFields(true);
        m_firmy->EnableControls();
    };
    try {
        m_firmy->QuickExecSQL({QStringLiteral("SELECT * FROM Firmy ORDER BY Klucz")});
        TdmDataBase& db = TdmDataBase::GlobalRequired();
        auto jest = db.NewQuery(true);
        auto wstaw = db.NewQuery(true);
        int licznik = 0;
        for (m_firmy->First(); !m_firmy->Eof(); m_firmy->Next()) {
            const QString klucz = QStringLiteral("FIRMY|%1|").arg(m_firmy->FieldByName(kKlucz).AsInteger());
            const bool zmieniano = !m_firmy->FieldByName(QStringLiteral("ZMIENIANO")).IsNull();
            const KvnField& kiedy =
                m_firmy->FieldByName(zmieniano ? QStringLiteral("ZMIENIANO") : QStringLiteral("UTWORZONO"));
            const KvnField& kto =
                m_firmy->FieldByName(zmieniano ? QStringLiteral("ZMIENIAL") : QStringLiteral("UTWORZYL"));
            if (!kiedy.IsNull() &&
                !db.IsRecord(*jest,
                             {QStringLiteral("SELECT 1 FROM Historia_zmian WHERE Klucz = :k AND Kiedy = :t")},
                             {klucz, kiedy.AsDateTime()}))
                db.QuickExecSQL(
                    *wstaw,
                    {QStringLiteral("INSERT INTO Historia_zmian (Klucz, Kto, Kiedy, Dane)"),
                     QStringLiteral("VALUES (:k, :o, :t, :d)")},
                    {klucz, kto.AsInteger(), kiedy.AsDateTime(),
                     TranslatePolish(TKvnChangeHistory::RecordText(*m_firmy, QStringLiteral("FIRMY"), {}),
                                     true)});
            if (++licznik % 10 == 0 && vStatusBar)
                vStatusBar->showMessage(QStringLiteral("Przepisano : %1").arg(licznik));
        }
    } catch (...) {
        koniec();
        throw;
    }
    koniec();
}

// --- VAT status and White List -------------------------------------------------------------------

namespace {

const QString kSciezkaVat = QStringLiteral("uslugiBiznesowe/uslugiDomenowe/AP/WeryfikacjaVAT/2018/03/01");

QString PrzestrzenVat() {
    QString root = UslugiFirm::Ustawienie(QStringLiteral("VAT_NAMESPACE"));
    if (!root.endsWith(u'/'))
        root += u'/';
    return root + kSciezkaVat;
}

QString Czlon(const QJsonObject& o, const char* name) {
    const QJsonValue v = o.value(QLatin1String(name));
    return v.isString() ? v.toString() : QString();
}

// The error an answer of the White List carries, as "code : message"; empty for an answer that
// is no error. The interface answers an error with code and message at the top level (its
// Exception schema); an older form puts them in an object "exception", read first, with the top
// level filling what it leaves out.
QString BladBialejListy(const QJsonObject& o) {
    const QJsonValue wyjatek = o.value(QStringLiteral("exception"));
    if (!wyjatek.isObject() && o.value(QStringLiteral("result")).isObject())
        return {};
    const QJsonObject w = wyjatek.toObject();
    const QString kod = Czlon(w, "code").isEmpty() ? Czlon(o, "code") : Czlon(w, "code");
    const QString komunikat = Czlon(w, "message").isEmpty() ? Czlon(o, "message") : Czlon(w, "message");
    if (kod.isEmpty() && komunikat.isEmpty())
        return {};
    return kod + QStringLiteral(" : ") + komunikat;
}

// The same from the text of an answer; empty when the text is no JSON object.
QString BladBialejListy(const QByteArray& odpowiedz) {
    const QJsonDocument dokument = QJsonDocument::fromJson(odpowiedz);
    return dokument.isObject() ? BladBialejListy(dokument.object()) : QString();
}

} // namespace

QString TdmFirmy::WynikVat(const QString& ANip, const QDate& AData, bool naDzien) {
    const QString nip = BezKresekISpacji(ANip);
    if (nip.isEmpty())
        throw EKvnError(QStringLiteral("Nie podano NIP"));
    try {
        const QString ns = PrzestrzenVat();
        const QString operacja = naDzien ? QStringLiteral("SprawdzNIPNaDzien") : QStringLiteral("SprawdzNIP");
        SoapEnvelope koperta;
        koperta.DeclareNamespace(QStringLiteral("ns"), ns);
        if (naDzien) {
            XmlNode element = koperta.Body().AddElement(QStringLiteral("ns:SprawdzNIPNaDzien"), ns);
            element.AddElement(QStringLiteral("ns:NIP"), ns).SetText(nip);
            element.AddElement(QStringLiteral("ns:Data"), ns).SetText(AData.toString(Qt::ISODate));
        } else {
            koperta.Body().AddElement(QStringLiteral("ns:NIP"), ns).SetText(nip);
        }
        SoapClient klient(UslugiFirm::Ustawienie(QStringLiteral("VAT_ADRES")));
        UslugiFirm::Zaufaj(klient.Http());
        KvnServiceLimits::Apply(KvnServiceLimits::Settings(), QStringLiteral("VAT"), klient);
        klient.Http().SetTimeout(LimitCzasuMs);
        bool udane = false;
        KvnOutsideCall::Run(QStringLiteral("Sprawdzanie statusu VAT"), [&] {
            udane = klient.Call(ns + QStringLiteral("/WeryfikacjaVAT/") + operacja, koperta);
        });
        if (!udane)
            throw EKvnError(klient.LastError());
        const XmlNode wynik = klient.Response().Body().FindDescendant(QStringLiteral("WynikOperacji"));
        const QString komunikat =
            wynik ? wynik.FindChild(QStringLiteral("Komunikat")).Text().trimmed() : QString();
        ZapiszTestVat(naDzien ? AData : QDate::currentDate(), komunikat);
        return naDzien ? QStringLiteral("Na dzień ") + AData.toString(QStringLiteral("dd.MM.yyyy")) +
                             QStringLiteral(" : ") + komunikat
                       : komunikat;
    } catch (const EKvnError& e) {
        return QStringLiteral("Błąd wywołania : ") + e.Message();
    } catch (const std::exception& e) {
        return QStringLiteral("Błąd wywołania : ") + QString::fromUtf8(e.what());
    }
}

QString TdmFirmy::SprawdzenieNIPNaDzis(const QString& ANip) {
    return WynikVat(ANip, QDate::currentDate(), false);
}

QString TdmFirmy::SprawdzenieNIPNaDzien(const QString& ANip, const QDate& AData) {
    return WynikVat(ANip, AData, true);
}

void TdmFirmy::ZapiszTestVat(const QDate& AStanNa, const QString& AOdpowiedz) {
    WTransakcji(this, [&] {
        Wykonaj(
            {QStringLiteral("INSERT INTO Testy_vat (Firma, Kiedy, Stan_na, Odpowiedz)"),
             QStringLiteral("VALUES (:f, :k, :s, :o)")},
            {m_klucz, QDateTime::currentDateTime(), AStanNa, TranslatePolish(AOdpowiedz.left(200), true)});
    });
}

void TdmFirmy::ZapiszTestKonta(int AKlucz, const QDate& AStanNa, const QString& AOdpowiedz,
                               const QString& ATyp, const QString& AId, const QString& ADane) {
    WTransakcji(this, [&] {
        Wykonaj({QStringLiteral("INSERT INTO Testy_vat (Firma, Kiedy, Stan_na, Odpowiedz, Typ, Id, Dane)"),
                 QStringLiteral("VALUES (:f, :k, :s, :o, :t, :i, :d)")},
                {AKlucz, QDateTime::currentDateTime(), AStanNa, TranslatePolish(AOdpowiedz.left(200), true),
                 ATyp, AId.left(30), TranslatePolish(ADane, true)});
    });
}

void TdmFirmy::HistoriaSprawdzaniaNIP() {
    QPointer<TskTestyVat> okno;
    TOpenFormParams params;
    params.Kontekst = TKontekstTestowVat{
        m_klucz,
        MaWiersz(*m_firmy) ? m_firmy->FieldByName(QStringLiteral("NazwaIAdres")).AsString() : QString()};
    params.Modal = true;
    params.DeleteAfterClose = true;
    OpenForm(okno, params);
    ReleaseForm(okno);
}

void TdmFirmy::HistoriaSprawdzaniaKont() {
    QPointer<TskTestyKont> okno;
    TOpenFormParams params;
    params.Kontekst = TKontekstTestowKont{
        m_klucz,
        MaWiersz(*m_firmy) ? m_firmy->FieldByName(QStringLiteral("NazwaIAdres")).AsString() : QString(),
        this};
    params.Modal = true;
    params.DeleteAfterClose = true;
    OpenForm(okno, params);
    ReleaseForm(okno);
}

bool TdmFirmy::RP_Get(const QString& AUrl) {
    RP_ResponseText.clear();
    RP_ResponseCode = 0;
    RP_Error.clear();
    const QString adres = UslugiFirm::Ustawienie(QStringLiteral("BIALALISTA_ADRES")) + AUrl;
    HttpClient klient;
    UslugiFirm::Zaufaj(klient);
    KvnServiceLimits::Apply(KvnServiceLimits::Settings(), QStringLiteral("BIALALISTA"), klient);
    klient.SetTimeout(LimitCzasuMs);
    bool udane = false;
    KvnOutsideCall::Run(QStringLiteral("Biała lista podatników VAT"), [&] {
        udane = klient.Get(adres, {{"Accept", "application/json"}});
    });
    const HttpResponse& odpowiedz = klient.Response();
    RP_ResponseCode = int(odpowiedz.StatusCode);
    const bool dobryStatus = odpowiedz.StatusCode >= 200 && odpowiedz.StatusCode < 300;
    if (udane && dobryStatus) {
        RP_ResponseText = QString::fromUtf8(odpowiedz.Body);
        return true;
    }
    if (RP_ResponseText.isEmpty())
        RP_ResponseText = QString::fromUtf8(odpowiedz.Body);
    // An error status comes with the service's own code and message, which say what was wrong.
    QString powod = udane ? BladBialejListy(odpowiedz.Body) : klient.LastError();
    if (powod.isEmpty())
        powod = QStringLiteral("Serwer odpowiedział kodem HTTP %1").arg(odpowiedz.StatusCode);
    RP_Error = QStringLiteral("RP_Get(") + adres + QStringLiteral("): ") + powod;
    return false;
}

QString TdmFirmy::RP_NIP(int AKlucz, const QString& ANIP, const QDate& AData) {
    if (!RP_Get(QStringLiteral("api/search/nip/") + BezKresekISpacji(ANIP) + QStringLiteral("?date=") +
                AData.toString(QStringLiteral("yyyy-MM-dd"))))
        throw EKvnError(RP_Error);
    const QString wynik = RP_ResponseText;
    RP_UtworzDane(wynik);
    ZapiszTestKonta(AKlucz, AData, QStringLiteral("Pobranie kont bankowych"), QStringLiteral("K"), RP_ID,
                    wynik);
    return wynik;
}

QString TdmFirmy::RP_NIPKonto(int AKlucz, const QString& ANIP, const QString& AKonto, const QDate& AData) {
    if (!RP_Get(QStringLiteral("api/check/nip/") + BezKresekISpacji(ANIP) + QStringLiteral("/bank-account/") +
                TylkoCyfry(AKonto) + QStringLiteral("?date=") + AData.toString(QStringLiteral("yyyy-MM-dd"))))
        throw EKvnError(RP_Error);
    const QString wynik = RP_ResponseText;
    RP_UtworzDane(wynik);
    ZapiszTestKonta(AKlucz, AData, QStringLiteral("Sprawdzenie konta bankowego : ") + AKonto,
                    QStringLiteral("S"), RP_ID, wynik);
    return wynik;
}

bool TdmFirmy::RP_UtworzDane(const QString& AData) {
    RP_ID.clear();
    m_rpDane->SetParamText(QString());
    if (AData.trimmed().isEmpty())
        return false;
    try {
        QJsonParseError blad;
        const QJsonDocument dokument = QJsonDocument::fromJson(AData.toUtf8(), &blad);
        if (!dokument.isObject())
            throw EKvnError(QStringLiteral("Niepoprawna odpowiedź serwera : ") + blad.errorString());
        const QJsonObject o = dokument.object();
        if (const QString blad = BladBialejListy(o); !blad.isEmpty())
            throw EKvnError(blad);
        const QString ogolne = QStringLiteral("Ogolne");
        QString requestId = Czlon(o, "requestId");
        QString przypisane = Czlon(o, "accountAssigned");
        const QJsonValue result = o.value(QStringLiteral("result"));
        if (result.isObject()) {
            const QJsonObject r = result.toObject();
            if (requestId.isEmpty())
                requestId = Czlon(r, "requestId");
            if (przypisane.isEmpty())
                przypisane = Czlon(r, "accountAssigned");
            const QJsonValue subject = r.value(QStringLiteral("subject"));
            if (subject.isObject()) {
                const QJsonObject s = subject.toObject();
                m_rpDane->WriteAsString(ogolne, QStringLiteral("nazwa"), Czlon(s, "name"));
                for (const char* k : {"nip", "regon", "krs", "statusVat"})
                    m_rpDane->WriteAsString(ogolne, QString::fromLatin1(k), Czlon(s, k));
                QStringList osoby;
                for (const QJsonValue& v : s.value(QStringLiteral("representatives")).toArray()) {
                    const QJsonObject p = v.toObject();
                    QString linia = Czlon(p, "firstName") + u' ' + Czlon(p, "lastName");
                    if (!Czlon(p, "pesel").isEmpty())
                        linia += QStringLiteral(", pesel : ") + Czlon(p, "pesel");
                    osoby << linia;
                }
                m_rpDane->WriteAsMemo(QStringLiteral("Reprezentanci"), osoby.join(QStringLiteral("\r\n")));
                QStringList konta;
                for (const QJsonValue& v : s.value(QStringLiteral("accountNumbers")).toArray())
                    if (v.isString() && !v.toString().isEmpty())
                        konta << v.toString();
                m_rpDane->WriteAsMemo(QStringLiteral("Konta"), konta.join(QStringLiteral("\r\n")));
            } else {
                m_rpDane->WriteAsString(ogolne, QStringLiteral("nazwa"), QStringLiteral("BRAK DANYCH"));
            }
        }
        m_rpDane->WriteAsString(ogolne, QStringLiteral("requestId"), requestId);
        m_rpDane->WriteAsString(ogolne, QStringLiteral("accountAssigned"), przypisane);
        RP_ID = requestId;
        return true;
    } catch (...) {
        m_rpDane->SetParamText(QString());
        throw;
    }
}

bool TdmFirmy::BazaVORN() {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    const auto rodzaj =
        db.QuickExecSQL(*query, {QStringLiteral("SELECT Rodzaj FROM Baza")}, {}, QStringLiteral("RODZAJ"));
    return rodzaj && !query->IsEmpty() && rodzaj->AsString().trimmed() == QLatin1String("VORN");
}
