#include "stores/dmStanyMagazynowe.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/dataset/KvnRegisterDataSet.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "helpers/finfunc/FinFuncFields.h"
#include "platform/core/KvnError.h"
#include "stores/dStanyMagazynoweUnit.h"

namespace {

const QString kCalculate = QStringLiteral("CALCULATE");

// A dataset of the module over the module's own session, texts translated as the registers
// store them.
TKvnClientDataSet* Zbior(QObject* owner, TdmDataBase& session, const QString& name) {
    auto* provider = new TKvnDataSetProvider(session.NewQuery(), owner);
    provider->setObjectName(QStringLiteral("prv") + name);
    auto* dataSet = new TKvnClientDataSet(owner);
    dataSet->setObjectName(name);
    dataSet->SetProvider(provider);
    dataSet->KvnTranslateMode = kvntrDOS852;
    return dataSet;
}

// The columns of every stock list: the record, its unit's name, its index entry, its product and
// its patient. Every record has a unit, an entry and a product; the joins keep a record whose
// rows went missing all the same, so that it can still be seen and put right.
const QStringList kWykazStanow = {
    QStringLiteral("SELECT W.KLUCZ, W.ZAKLAD, W.MATERIAL, W.PRODUKT, W.SERIA, W.DATA_WAZNOSCI, W.STATUS,"),
    QStringLiteral("  W.KOD_KRESKOWY, W.PACJENT, W.POBYT, W.MINIMUM, W.CENA, W.ILOSC, W.WARTOSC,"),
    QStringLiteral("  Z.NAZWA AS NAZWAZAKLADU, I.TYP, I.GRUPA, I.SYMBOL, I.JM, I.NAZWA, I.NAZWA_MNAR,"),
    QStringLiteral("  P.NAZWA_HANDLOWA, P.SWW, P.PRODUCENT, P.OPIS, P.POSTAC, P.DAWKA, P.JM_EWID,"),
    QStringLiteral("  P.ILOSC_J_MIARY, P.ILOSC_DAWEK, P.JM_OPAK, P.ILOSC_W_OPAK, P.CENA_PROD, P.CENA_HURT,"),
    QStringLiteral("  P.CENA_DET, P.CENA_URZ, P.CENA_SPEC, P.VAT, PC.NAZWISKO, PC.IMIE, PC.PESEL,"),
    QStringLiteral("  PC.ADRMIEJSCOWOSC, PC.ADRULICA, PC.ADRDOM, PC.ADRLOKAL, P.DO_ZSMOPL, W.TYPWIZYTY"),
    QStringLiteral("FROM WMagazynie W LEFT JOIN Zaklady Z ON Z.KLUCZ = W.ZAKLAD"),
    QStringLiteral("  LEFT JOIN Indeks I ON I.KLUCZ = W.MATERIAL"),
    QStringLiteral("  LEFT JOIN Produkty P ON P.KLUCZ = W.PRODUKT"),
    QStringLiteral("  LEFT JOIN Pacjenci PC ON PC.KLUCZ = W.PACJENT")};

// "A" asks for a usable record (no status or "A"), another status for exactly that one.
void WarunekStatusu(const QString& AStatus, QStringList& warunki, QVariantList& parametry) {
    const QString status = AStatus.trimmed();
    if (status.isEmpty())
        return;
    if (status == u"A") {
        warunki << QStringLiteral("COALESCE(W.STATUS, '') IN ('', 'A')");
    } else {
        warunki << QStringLiteral("W.STATUS = :status");
        parametry << status;
    }
}

} // namespace

TdmStanyMagazynowe::TdmStanyMagazynowe(TdmDataBase* session, QObject* parent)
    : QObject(parent), m_session(session), m_zapytania(std::make_unique<TZapytaniaStanu>()) {
    m_wMagazynie = Zbior(this, Session(), QStringLiteral("WMagazynie"));
    m_wMagazynie->KvnCalcMode = kvncmOnDataSet;
    DodajPolaWMagazynie(*m_wMagazynie);
    m_wMagazynie->AfterOpen = [](KvnDataSet& d) { UstawFormatDaty(d); };
    m_wMagazynie->OnCalcFields = [this](KvnDataSet&) {
        WMagazynieOblicz(m_wMagazynie->KvnFields(), *m_zapytania);
    };
    m_wMagazynie->BeforeDelete = [this](KvnDataSet&) { PrzedUsunieciem(); };

    m_obrotyMiesieczne = Zbior(this, Session(), QStringLiteral("ObrotyMiesieczne"));
    m_obrotyMiesieczne->SetReadOnly(true);

    m_wykazStanow = Zbior(this, Session(), QStringLiteral("WykazStanow"));
    m_wykazStanow->KvnCalcMode = kvncmOnDataSet;
    DodajPolaWykazuStanow(*m_wykazStanow);
    m_wykazStanow->AfterOpen = [](KvnDataSet& d) { UstawFormatDaty(d); };
    m_wykazStanow->OnCalcFields = [this](KvnDataSet&) { WykazStanowOblicz(m_wykazStanow->KvnFields()); };
    SetTypMaterialu(QStringLiteral("M"));
}

TdmStanyMagazynowe::~TdmStanyMagazynowe() = default;

TdmDataBase& TdmStanyMagazynowe::Session() const {
    return m_session ? *m_session : TdmDataBase::GlobalRequired();
}

void TdmStanyMagazynowe::SetTypMaterialu(const QString& value) {
    m_typMaterialu = value;
    m_wMagazynie->KvnDataSetCustomState().WriteAsString(kCalculate, QStringLiteral("TYPMATERIALU"), value);
}

void TdmStanyMagazynowe::SetMagazyn(int value) {
    m_magazyn = value;
    m_wMagazynie->KvnDataSetCustomState().WriteAsInteger(kCalculate, QStringLiteral("MAGAZYN"), value);
}

// --- One stock record ------------------------------------------------------------------------

void TdmStanyMagazynowe::OtworzStan(int AKlucz) {
    m_kluczStanu = AKlucz;
    m_wMagazynie->Close();
    m_wMagazynie->QuickExecSQL({QStringLiteral("SELECT * FROM WMagazynie WHERE KLUCZ = :k")}, {AKlucz});
}

void TdmStanyMagazynowe::SetKluczStanu(int value) {
    if (value != m_kluczStanu)
        OtworzStan(value);
    else if (value > 0 && m_wMagazynie->Active())
        m_wMagazynie->Refresh();
}

void TdmStanyMagazynowe::WMagazyniePobierz(int AWMagazynie) {
    if (AWMagazynie != m_kluczStanu || !m_wMagazynie->Active())
        OtworzStan(AWMagazynie);
    else if (!Edytowany(*m_wMagazynie))
        m_wMagazynie->Refresh();
}

void TdmStanyMagazynowe::WMagazynieAppend() {
    KvnRegisterDataSet(this, *m_wMagazynie, QStringLiteral("WMagazynie"), QStringLiteral("DAJ_WMAGAZYNIE"))
        .AppendWithKey([this](int key) { OtworzStan(key); });
    m_kluczStanu = Liczba(*m_wMagazynie, "KLUCZ");
    m_wMagazynie->FieldByName(QStringLiteral("ZAKLAD")).SetAsInteger(m_magazyn);
}

void TdmStanyMagazynowe::WMagazynieZapisz() {
    KvnRegisterDataSet(this, *m_wMagazynie).Save();
}

void TdmStanyMagazynowe::WMagazynieAnuluj() {
    if (Edytowany(*m_wMagazynie))
        m_wMagazynie->Cancel();
}

void TdmStanyMagazynowe::PrzedUsunieciem() {
    KvnDataSet& d = *m_wMagazynie;
    const int klucz = Liczba(d, "KLUCZ");
    // Exactly zero: a value of a tenth of a grosz left over is stock all the same.
    if (d.FieldByName(QStringLiteral("ILOSC")).AsFloat() != 0 ||
        d.FieldByName(QStringLiteral("WARTOSC")).AsCurrency() != KvnCurrency())
        throw EKvnError(QStringLiteral("Niezerowy stan"));
    auto q = Session().NewQuery();
    if (Session().IsRecord(*q, {QStringLiteral("SELECT FIRST 1 1 FROM PozycjaObrotu WHERE WMagazynie = :w")},
                           {klucz}))
        throw EKvnError(QStringLiteral("Występują dokumenty obrotowe"));
    Session().QuickExecSQL(*q, {QStringLiteral("DELETE FROM ObrotyMiesieczne WHERE WMagazynie = :w")},
                           {klucz});
}

void TdmStanyMagazynowe::WMagazynieUsun() {
    // The turnover goes in the deletion's own transaction: a refused deletion keeps it.
    WTransakcji(this, [this] { UsunBiezacyWiersz(this, *m_wMagazynie); });
    WMagazynieWyczysc();
}

void TdmStanyMagazynowe::WMagazynieWyczysc() {
    m_wMagazynie->Close();
    m_kluczStanu = 0;
}

void TdmStanyMagazynowe::ObrotyMiesiecznePobierz(int AWMagazynie) {
    if (m_obrotyMiesieczne->Active() && m_kluczObrotow == AWMagazynie) {
        m_obrotyMiesieczne->Refresh();
        return;
    }
    m_kluczObrotow = AWMagazynie;
    m_obrotyMiesieczne->Close();
    m_obrotyMiesieczne->QuickExecSQL({QStringLiteral("SELECT * FROM ObrotyMiesieczne WHERE WMagazynie = :w"),
                                      QStringLiteral("ORDER BY WMagazynie, Rok, Miesiac")},
                                     {AWMagazynie});
}

void TdmStanyMagazynowe::ObrotyMiesieczneWyczysc() {
    m_obrotyMiesieczne->Close();
    m_kluczObrotow = 0;
}

// --- Stock lists -----------------------------------------------------------------------------

void TdmStanyMagazynowe::OtworzWykaz(const QStringList& AWarunki, const QVariantList& AParametry,
                                     const QString& APorzadek) {
    TKvnClientDataSet& d = *m_wykazStanow;
    d.Close();
    // The fixed lists show the stock as it is: no date, period or stocktaking mode, no filter.
    TKvnParamList& stan = d.KvnDataSetCustomState();
    for (const char* tryb : {"StanNaDzien", "StanZaOkres", "Inwentaryzacja"})
        stan.WriteAsBoolean(kCalculate, QString::fromLatin1(tryb), false);
    d.SetFiltered(false);
    QStringList sql = kWykazStanow;
    if (!AWarunki.isEmpty())
        sql << QStringLiteral("WHERE ") + AWarunki.join(QStringLiteral("\n  AND "));
    sql << QStringLiteral("ORDER BY ") + APorzadek;
    d.QuickExecSQL(sql, AParametry);
}

void TdmStanyMagazynowe::WykazStanowOtworz(int AZaklad, int APacjent, int AProdukt, const QDate& ANaKiedy,
                                           const QString& AStatus, const QString& ATypWizyty) {
    QStringList warunki = {QStringLiteral("W.ZAKLAD = :z"), QStringLiteral("W.PRODUKT = :pr"),
                           QStringLiteral("(COALESCE(W.PACJENT, 0) = 0 OR W.PACJENT = :p)"),
                           QStringLiteral("(W.DATA_WAZNOSCI IS NULL OR W.DATA_WAZNOSCI >= :d)"),
                           QStringLiteral("W.ILOSC > 0.00001")};
    QVariantList parametry = {AZaklad, AProdukt, APacjent, ANaKiedy};
    WarunekStatusu(AStatus, warunki, parametry);
    if (!ATypWizyty.trimmed().isEmpty()) {
        warunki << QStringLiteral("W.TYPWIZYTY = :t");
        parametry << ATypWizyty.trimmed();
    }
    OtworzWykaz(warunki, parametry, QStringLiteral("W.DATA_WAZNOSCI NULLS FIRST, W.KLUCZ"));
}

void TdmStanyMagazynowe::WykazStanowOtworz(int AProdukt, const QString& AStatus) {
    QStringList warunki = {QStringLiteral("W.PRODUKT = :pr"), QStringLiteral("W.ILOSC > 0.00001")};
    QVariantList parametry = {AProdukt};
    WarunekStatusu(AStatus, warunki, parametry);
    OtworzWykaz(warunki, parametry, QStringLiteral("Z.NAZWA, W.DATA_WAZNOSCI, W.KLUCZ"));
}

void TdmStanyMagazynowe::WykazStanowOtworz(int AZaklad, int APacjent, int APobyt, const QString& AEAN,
                                           const QString& ASeria, const QDate& ANaKiedy) {
    const QString kod = AEAN.trimmed();
    if (kod.isEmpty())
        throw EKvnError(QStringLiteral("Brak kodu kreskowego"));
    if (kod.length() != 13 && kod.length() != 14)
        throw EKvnError(QStringLiteral("Błedny kod kreskowy"));
    // Packs carry the 14-digit GTIN, the product register often the 13-digit EAN inside it; any
    // other 14-character code is looked for as it is.
    QString drugi = kod;
    if (kod.length() == 14 && kod.startsWith(u'0'))
        drugi = kod.mid(1);
    else if (kod.length() == 13)
        drugi = u'0' + kod;
    QStringList warunki = {QStringLiteral("W.ZAKLAD = :z"),
                           QStringLiteral("(COALESCE(W.PACJENT, 0) = 0 OR W.PACJENT = :p)"),
                           QStringLiteral("(COALESCE(W.POBYT, 0) = 0 OR W.POBYT = :pb)"),
                           QStringLiteral("(W.DATA_WAZNOSCI IS NULL OR W.DATA_WAZNOSCI >= :d)"),
                           QStringLiteral("W.ILOSC > 0.00001"),
                           QStringLiteral("COALESCE(W.STATUS, '') IN ('', 'A')"),
                           QStringLiteral("(P.KOD_KRESKOWY = :k1 OR P.KOD_KRESKOWY = :k2)")};
    QVariantList parametry = {AZaklad, APacjent, APobyt, ANaKiedy, kod, drugi};
    if (const QString seria = ASeria.trimmed(); !seria.isEmpty()) {
        warunki << QStringLiteral("W.SERIA = :s");
        parametry << seria;
    }
    OtworzWykaz(warunki, parametry, QStringLiteral("W.DATA_WAZNOSCI NULLS LAST, W.KLUCZ"));
}

void TdmStanyMagazynowe::WykazStanowOtworz(TKvnOpenDataObject& AWarunki) {
    QStringList warunki = {QStringLiteral("W.ZAKLAD = :z"),
                           QStringLiteral("COALESCE(W.STATUS, '') IN ('', 'A')"),
                           QStringLiteral("(COALESCE(W.PACJENT, 0) = 0 OR W.PACJENT = :p)"),
                           QStringLiteral("(COALESCE(W.POBYT, 0) = 0 OR W.POBYT = :pb)")};
    QVariantList parametry = {Liczba(AWarunki, "ZakladWykazuStanow"), Liczba(AWarunki, "PacjentWykazuStanow"),
                              Liczba(AWarunki, "PobytWykazuStanow")};
    if (Logiczne(AWarunki, "NiezeroweWykazuStanow"))
        warunki << QStringLiteral("W.ILOSC > 0.00001");
    if (const QString nazwa = Tekst(AWarunki, "NazwaWykazuStanow"); !nazwa.isEmpty()) {
        warunki << QStringLiteral("UPPER(P.NAZWA_HANDLOWA) CONTAINING :n");
        parametry << nazwa.toUpper();
    }
    if (const QString typ = Tekst(AWarunki, "TypWizyty"); !typ.isEmpty()) {
        warunki << QStringLiteral("W.TYPWIZYTY = :t");
        parametry << typ;
    }
    OtworzWykaz(warunki, parametry,
                QStringLiteral("W.DATA_WAZNOSCI NULLS LAST, P.NAZWA_HANDLOWA_PL, P.NAZWA_HANDLOWA, W.KLUCZ"));
}
