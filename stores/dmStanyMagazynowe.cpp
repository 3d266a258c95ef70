#include "stores/dmStanyMagazynowe.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/dataset/KvnRegisterDataSet.h"
#include "framework/session/KvnSqlLista.h"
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
    QStringLiteral(
        "SELECT WM.KLUCZ, WM.ZAKLAD, WM.MATERIAL, WM.PRODUKT, WM.SERIA, WM.DATA_WAZNOSCI, WM.STATUS,"),
    QStringLiteral("  WM.KOD_KRESKOWY, WM.PACJENT, WM.POBYT, WM.MINIMUM, WM.CENA, WM.ILOSC, WM.WARTOSC,"),
    QStringLiteral("  Z.NAZWA AS NAZWAZAKLADU, I.TYP, I.GRUPA, I.SYMBOL, I.JM, I.NAZWA, I.NAZWA_MNAR,"),
    QStringLiteral("  PR.NAZWA_HANDLOWA, PR.SWW, PR.PRODUCENT, PR.OPIS, PR.POSTAC, PR.DAWKA, PR.JM_EWID,"),
    QStringLiteral(
        "  PR.ILOSC_J_MIARY, PR.ILOSC_DAWEK, PR.JM_OPAK, PR.ILOSC_W_OPAK, PR.CENA_PROD, PR.CENA_HURT,"),
    QStringLiteral("  PR.CENA_DET, PR.CENA_URZ, PR.CENA_SPEC, PR.VAT, PC.NAZWISKO, PC.IMIE, PC.PESEL,"),
    QStringLiteral("  PC.ADRMIEJSCOWOSC, PC.ADRULICA, PC.ADRDOM, PC.ADRLOKAL, PR.DO_ZSMOPL, WM.TYPWIZYTY"),
    QStringLiteral("FROM WMagazynie WM LEFT JOIN Zaklady Z ON Z.KLUCZ = WM.ZAKLAD"),
    QStringLiteral("  LEFT JOIN Indeks I ON I.KLUCZ = WM.MATERIAL"),
    QStringLiteral("  LEFT JOIN Produkty PR ON PR.KLUCZ = WM.PRODUKT"),
    QStringLiteral("  LEFT JOIN Pacjenci PC ON PC.KLUCZ = WM.PACJENT")};

// "A" asks for a usable record (no status or "A"), another status for exactly that one.
void WarunekStatusu(const QString& AStatus, QStringList& warunki, QVariantList& parametry) {
    const QString status = AStatus.trimmed();
    if (status.isEmpty())
        return;
    if (status == u"A") {
        warunki << QStringLiteral("COALESCE(WM.STATUS, '') IN ('', 'A')");
    } else {
        warunki << QStringLiteral("WM.STATUS = :status");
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
    m_wykazStanow->OnCalcFields = [this](KvnDataSet&) {
        WykazStanowOblicz(m_wykazStanow->KvnFields(), m_wykazStanow->KvnDataSetCustomState(), *m_zapytania);
    };
    m_wykazStanow->OnFilterRecord = [this](KvnDataSet& d, bool& accept) {
        accept = WykazStanowFiltr(d.FieldByName(QStringLiteral("KLUCZ")).AsInteger(),
                                  m_wykazStanow->KvnDataSetCustomState(), *m_zapytania);
    };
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
    KvnRegisterDataSet(this, *m_wMagazynie).Cancel();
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
    m_zapytania->ObrotyOkresu.reset();
    QStringList sql = kWykazStanow;
    sql << KlauzulaWhere(AWarunki, QStringLiteral("\n  AND "));
    sql << QStringLiteral("ORDER BY ") + APorzadek;
    d.QuickExecSQL(sql, AParametry);
}

void TdmStanyMagazynowe::WykazStanowOtworz(int AZaklad, int APacjent, int AProdukt, const QDate& ANaKiedy,
                                           const QString& AStatus, const QString& ATypWizyty) {
    QStringList warunki = {QStringLiteral("WM.ZAKLAD = :z"), QStringLiteral("WM.PRODUKT = :pr"),
                           QStringLiteral("(COALESCE(WM.PACJENT, 0) = 0 OR WM.PACJENT = :p)"),
                           QStringLiteral("(WM.DATA_WAZNOSCI IS NULL OR WM.DATA_WAZNOSCI >= :d)"),
                           QStringLiteral("WM.ILOSC > 0.00001")};
    QVariantList parametry = {AZaklad, AProdukt, APacjent, ANaKiedy};
    WarunekStatusu(AStatus, warunki, parametry);
    if (!ATypWizyty.trimmed().isEmpty()) {
        warunki << QStringLiteral("WM.TYPWIZYTY = :t");
        parametry << ATypWizyty.trimmed();
    }
    OtworzWykaz(warunki, parametry, QStringLiteral("WM.DATA_WAZNOSCI NULLS FIRST, WM.KLUCZ"));
}

void TdmStanyMagazynowe::WykazStanowOtworz(int AProdukt, const QString& AStatus) {
    QStringList warunki = {QStringLiteral("WM.PRODUKT = :pr"), QStringLiteral("WM.ILOSC > 0.00001")};
    QVariantList parametry = {AProdukt};
    WarunekStatusu(AStatus, warunki, parametry);
    OtworzWykaz(warunki, parametry, QStringLiteral("Z.NAZWA, WM.DATA_WAZNOSCI, WM.KLUCZ"));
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
    QStringList warunki = {QStringLiteral("WM.ZAKLAD = :z"),
                           QStringLiteral("(COALESCE(WM.PACJENT, 0) = 0 OR WM.PACJENT = :p)"),
                           QStringLiteral("(COALESCE(WM.POBYT, 0) = 0 OR WM.POBYT = :pb)"),
                           QStringLiteral("(WM.DATA_WAZNOSCI IS NULL OR WM.DATA_WAZNOSCI >= :d)"),
                           QStringLiteral("WM.ILOSC > 0.00001"),
                           QStringLiteral("COALESCE(WM.STATUS, '') IN ('', 'A')"),
                           QStringLiteral("(PR.KOD_KRESKOWY = :k1 OR PR.KOD_KRESKOWY = :k2)")};
    QVariantList parametry = {AZaklad, APacjent, APobyt, ANaKiedy, kod, drugi};
    if (const QString seria = ASeria.trimmed(); !seria.isEmpty()) {
        warunki << QStringLiteral("WM.SERIA = :s");
        parametry << seria;
    }
    OtworzWykaz(warunki, parametry, QStringLiteral("WM.DATA_WAZNOSCI NULLS LAST, WM.KLUCZ"));
}

namespace {

// A date of the object; none before the database's day zero or for an empty value.
QDate DataOpcji(TKvnOpenDataObject& o, const char* name) {
    const QDateTime d = Data(o, name);
    return d.isValid() && d.date().year() > 1900 ? d.date() : QDate();
}

// The columns of the stock list a caller may sort by.
const QStringList kKolumnyWykazuStanow = {QStringLiteral("WM.KLUCZ"),
                                          QStringLiteral("WM.ZAKLAD"),
                                          QStringLiteral("WM.MATERIAL"),
                                          QStringLiteral("WM.PRODUKT"),
                                          QStringLiteral("WM.SERIA"),
                                          QStringLiteral("WM.DATA_WAZNOSCI"),
                                          QStringLiteral("WM.STATUS"),
                                          QStringLiteral("WM.KOD_KRESKOWY"),
                                          QStringLiteral("WM.PACJENT"),
                                          QStringLiteral("WM.POBYT"),
                                          QStringLiteral("WM.MINIMUM"),
                                          QStringLiteral("WM.CENA"),
                                          QStringLiteral("WM.ILOSC"),
                                          QStringLiteral("WM.WARTOSC"),
                                          QStringLiteral("WM.TYPWIZYTY"),
                                          QStringLiteral("Z.NAZWA"),
                                          QStringLiteral("I.TYP"),
                                          QStringLiteral("I.GRUPA"),
                                          QStringLiteral("I.SYMBOL"),
                                          QStringLiteral("I.JM"),
                                          QStringLiteral("I.NAZWA"),
                                          QStringLiteral("I.NAZWA_MNAR"),
                                          QStringLiteral("PR.NAZWA_HANDLOWA"),
                                          QStringLiteral("PR.NAZWA_HANDLOWA_PL"),
                                          QStringLiteral("PR.SWW"),
                                          QStringLiteral("PR.PRODUCENT"),
                                          QStringLiteral("PR.OPIS"),
                                          QStringLiteral("PR.POSTAC"),
                                          QStringLiteral("PR.DAWKA"),
                                          QStringLiteral("PR.JM_EWID"),
                                          QStringLiteral("PR.ILOSC_W_OPAK"),
                                          QStringLiteral("PR.VAT"),
                                          QStringLiteral("PC.NAZWISKO"),
                                          QStringLiteral("PC.IMIE"),
                                          QStringLiteral("PC.PESEL")};

const QString kDokumentOd = QStringLiteral(
    "EXISTS(SELECT 1 FROM PozycjaObrotu PO JOIN ObrotyMagazynu O ON O.KLUCZ = PO.OBROTYMAGAZYNU "
    "WHERE PO.WMAGAZYNIE = WM.KLUCZ AND O.DATA_WYST %1 :%2)");
const QString kSpisDnia = QStringLiteral(
    "EXISTS(SELECT 1 FROM PozycjaInwent PI JOIN Inwentaryzacja IW ON IW.KLUCZ = PI.INWENTARYZACJA "
    "WHERE PI.WMAGAZYNIE = WM.KLUCZ AND IW.DATA_WYST >= :%1 AND IW.DATA_WYST < :%2)");

QString Zasoby(const QString& dokument) {
    return QStringLiteral("WM.ILOSC > 0 OR WM.WARTOSC <> 0 OR ") + dokument;
}

} // namespace

void TdmStanyMagazynowe::WykazStanowObrotyOkresu(int AZaklad, const QDate& AOd, const QDate& ADo,
                                                 std::map<int, std::array<double, 4>> AObroty) {
    m_zapytania->ObrotyOkresu = TZapytaniaStanu::TObrotyOkresu{AZaklad, AOd, ADo, std::move(AObroty)};
}

void TdmStanyMagazynowe::WykazStanowOtworz(TKvnOpenDataObject& AWarunki) {
    QStringList warunki;
    QVariantList params;
    if (const QString typ = Tekst(AWarunki, "TypWykazuStanow"); !typ.isEmpty()) {
        warunki << QStringLiteral("I.TYP = :typ");
        params << typ;
    }
    if (const QString grupa = Tekst(AWarunki, "GrupaWykazuStanow"); !grupa.isEmpty()) {
        warunki << QStringLiteral("I.GRUPA = :grupa");
        params << grupa;
    }
    if (const QString nazwa = Tekst(AWarunki, "NazwaWykazuStanow"); !nazwa.isEmpty()) {
        // The text as typed, capitalised and upper-cased, and the upper-cased column: a collation
        // whose upper-casing leaves Polish letters alone still finds the name.
        const QString duza = nazwa.left(1).toUpper() + nazwa.mid(1);
        QStringList czesci;
        for (const char* kolumna :
             {"I.NAZWA", "I.NAZWA_MNAR", "PR.NAZWA_HANDLOWA", "PR.OPIS", "PR.PRODUCENT"}) {
            const QString k = QString::fromLatin1(kolumna);
            czesci << QStringLiteral(
                          "%1 CONTAINING ? OR %1 CONTAINING ? OR %1 CONTAINING ? OR UPPER(%1) CONTAINING ?")
                          .arg(k);
            params << nazwa << duza << nazwa.toUpper() << nazwa.toUpper();
        }
        warunki << u'(' + czesci.join(QStringLiteral(" OR ")) + u')';
    }
    if (const QString symbol = Tekst(AWarunki, "SymbolWykazuStanow"); !symbol.isEmpty()) {
        warunki << QStringLiteral("UPPER(I.SYMBOL) LIKE :symbol");
        params << QString(symbol).replace(u'?', u'_').toUpper() + u'%';
    }
    if (const QString typWizyty = Tekst(AWarunki, "TypWizyty"); !typWizyty.isEmpty()) {
        warunki << QStringLiteral("WM.TYPWIZYTY = :tw");
        params << typWizyty;
    }
    if (const QString serie = Tekst(AWarunki, "SeriaWykazuStanow"); !serie.isEmpty()) {
        QStringList czesci;
        for (const QString& seria : serie.split(u';')) {
            if (seria.trimmed().isEmpty())
                break;
            czesci << QStringLiteral("WM.SERIA CONTAINING ?");
            params << seria.trimmed();
        }
        if (!czesci.isEmpty())
            warunki << u'(' + czesci.join(QStringLiteral(" OR ")) + u')';
    }
    WarunekStatusu(Tekst(AWarunki, "StatusWykazuStanow"), warunki, params);

    // The mode: the stock of a day, the stocktaking of a day, the turnover of a period or the
    // stock as it is.
    const QDate dzien = DataOpcji(AWarunki, "DataNaDzienWykazuStanow");
    const QDate koniec = DataOpcji(AWarunki, "DataNaKoniecWykazuStanow");
    const bool naDzien = Logiczne(AWarunki, "TestNaDzienWykazuStanow") && dzien.isValid();
    const bool inwentaryzacja =
        !naDzien && Logiczne(AWarunki, "InwentaryzacjaWykazuStanow") && dzien.isValid();
    const bool zaOkres = !naDzien && !inwentaryzacja && Logiczne(AWarunki, "TestZaOkresWykazuStanow") &&
                         dzien.isValid() && koniec.isValid();
    const int warunekSpisu = Liczba(AWarunki, "WarunekInwentaryzacji");
    const QDateTime poczatek = dzien.startOfDay();
    const QDateTime nastepny = dzien.addDays(1).startOfDay();
    if (naDzien) {
        warunki << u'(' + Zasoby(kDokumentOd.arg(QStringLiteral(">"), QStringLiteral("dd"))) + u')';
        params << poczatek;
    } else if (zaOkres) {
        warunki << u'(' + Zasoby(kDokumentOd.arg(QStringLiteral(">="), QStringLiteral("dd"))) + u')';
        params << poczatek;
    } else if (inwentaryzacja) {
        const QString zasoby = Zasoby(kDokumentOd.arg(QStringLiteral(">="), QStringLiteral("dd")));
        const QString spis = kSpisDnia.arg(QStringLiteral("i1"), QStringLiteral("i2"));
        if (warunekSpisu == 0 || warunekSpisu == 2) {
            warunki << u'(' + zasoby + QStringLiteral(" OR ") + spis + u')';
            params << poczatek << poczatek << nastepny;
        } else if (warunekSpisu == 1) {
            warunki << u'(' + spis + u')';
            params << poczatek << nastepny;
        } else if (warunekSpisu == 3) {
            warunki << QStringLiteral("((") + zasoby + QStringLiteral(") AND NOT ") + spis + u')';
            params << poczatek << poczatek << nastepny;
        }
    } else {
        if (Logiczne(AWarunki, "NiezeroweWykazuStanow"))
            warunki << QStringLiteral("WM.ILOSC > 0.00001");
        const int ilosc = Liczba(AWarunki, "StanIlosciowyWykazuStanow");
        if (ilosc == 1)
            warunki << QStringLiteral("WM.ILOSC > 0.00001");
        else if (ilosc == 2)
            warunki << QStringLiteral("WM.ILOSC < 0.00001");
        const int wartosc = Liczba(AWarunki, "StanWartosciowyWykazuStanow");
        if (wartosc == 1)
            warunki << QStringLiteral("(WM.WARTOSC > 0.00001 OR WM.WARTOSC < -0.00001)");
        else if (wartosc == 2)
            warunki << QStringLiteral("(WM.WARTOSC > -0.00001 AND WM.WARTOSC < 0.00001)");
        if (const QDate waznosc = DataOpcji(AWarunki, "DataWaznosciWykazuStanow");
            Logiczne(AWarunki, "TestWaznosciWykazuStanow") && waznosc.isValid()) {
            warunki << QStringLiteral("(WM.DATA_WAZNOSCI IS NOT NULL AND WM.DATA_WAZNOSCI <= :waznosc)");
            params << waznosc.startOfDay();
        }
        if (Logiczne(AWarunki, "OdchyleniaWykazuStanow"))
            warunki << QStringLiteral(
                "(WM.ILOSC * WM.CENA <= WM.WARTOSC - 0.005 OR WM.ILOSC * WM.CENA >= WM.WARTOSC + "
                "0.005)");
    }
    if (const int zaklad = Liczba(AWarunki, "ZakladWykazuStanow"); zaklad > 0) {
        warunki << QStringLiteral("WM.ZAKLAD = :zaklad");
        params << zaklad;
    }
    if (const int pacjent = Liczba(AWarunki, "PacjentWykazuStanow"); pacjent > 0) {
        warunki << QStringLiteral("(COALESCE(WM.PACJENT, 0) = 0 OR WM.PACJENT = :pacjent)");
        params << pacjent;
    }
    if (const int pobyt = Liczba(AWarunki, "PobytWykazuStanow"); pobyt > 0) {
        warunki << QStringLiteral("(COALESCE(WM.POBYT, 0) = 0 OR WM.POBYT = :pobyt)");
        params << pobyt;
    }
    if (const int dostawca = Liczba(AWarunki, "DostawcaWykazuStanow"); dostawca > 0) {
        warunki << QStringLiteral(
            "EXISTS(SELECT 1 FROM PozycjaObrotu PO JOIN ObrotyMagazynu O ON O.KLUCZ = "
            "PO.OBROTYMAGAZYNU WHERE PO.WMAGAZYNIE = WM.KLUCZ AND PO.PRZYCH_ROZCH = '+' AND "
            "O.FIRMA = :dostawca)");
        params << dostawca;
    }
    const QString dodatkowy = Tekst(AWarunki, "Sql");
    if (!dodatkowy.isEmpty()) {
        warunki << u'(' + dodatkowy + u')';
        for (const QString& linia : Tekst(AWarunki, "SqlParams").split(u'\n', Qt::SkipEmptyParts))
            params << linia.trimmed();
    }
    const QString porzadek =
        PorzadekListy(Tekst(AWarunki, "PorzadekWykazuStanow"),
                      // A batch without an expiry date comes after those that expire, as the nurse
                      // takes them.
                      QStringLiteral("PR.Nazwa_handlowa, WM.Data_waznosci NULLS LAST, WM.cena"),
                      kKolumnyWykazuStanow, QStringLiteral("Niepoprawny porządek wykazu stanów: "));

    TKvnClientDataSet& d = *m_wykazStanow;
    d.Close();
    TKvnParamList& stan = d.KvnDataSetCustomState();
    stan.WriteAsBoolean(kCalculate, QStringLiteral("StanNaDzien"), naDzien);
    stan.WriteAsBoolean(kCalculate, QStringLiteral("StanZaOkres"), zaOkres);
    stan.WriteAsBoolean(kCalculate, QStringLiteral("Inwentaryzacja"), inwentaryzacja);
    stan.WriteAsString(kCalculate, QStringLiteral("DataNaDzien"), dzien.toString(Qt::ISODate));
    stan.WriteAsString(kCalculate, QStringLiteral("DataNaKoniec"), koniec.toString(Qt::ISODate));
    stan.WriteAsInteger(kCalculate, QStringLiteral("WarunekInwentaryzacji"), warunekSpisu);
    stan.WriteAsString(kCalculate, QStringLiteral("WarunkiZmianyStanuWykazuStanow"),
                       Tekst(AWarunki, "WarunkiZmianyStanuWykazuStanow"));
    d.SetFiltered(naDzien || zaOkres || inwentaryzacja);
    if (warunki.isEmpty()) {
        m_zapytania->ObrotyOkresu.reset();
        return;
    }
    // A list of one unit has the figures of its mode read for all its records at once.
    WykazStanowPobierzFigury(Liczba(AWarunki, "ZakladWykazuStanow"), stan, *m_zapytania);
    QStringList sql = kWykazStanow;
    sql << QStringLiteral("WHERE ") + warunki.join(QStringLiteral("\n  AND "));
    sql << QStringLiteral("ORDER BY ") + porzadek;
    if (dodatkowy.isEmpty())
        d.QuickExecSQL(sql, params);
    else
        // The caller's condition is its own text: it is read where nothing can be written.
        Session().RunReadOnly([&] { d.QuickExecSQL(sql, params); });
}

QList<int> TdmStanyMagazynowe::RekordyBezProduktu(int AZaklad) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    db.QuickExecSQL(
        *q,
        {QStringLiteral("SELECT W.KLUCZ FROM WMagazynie W WHERE W.ZAKLAD = :z"),
         QStringLiteral("  AND NOT EXISTS (SELECT 1 FROM Produkty PR WHERE PR.KLUCZ = W.PRODUKT)")},
        {AZaklad});
    QList<int> wynik;
    for (q->First(); !q->Eof(); q->Next())
        wynik << q->Fields(0).AsInteger();
    return wynik;
}
