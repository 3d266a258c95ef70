#include "nfz/contracts/dProduktyUmowy.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/dataset/KvnRegisterDataSet.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncNumbers.h"
#include "framework/text/KvnWzorLike.h"
#include "helpers/finfunc/FinFuncFields.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "platform/core/KvnError.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <climits>

namespace {

const QString kStan = QStringLiteral("STAN");
const QString kRozliczenia = QStringLiteral("ROZLICZENIA");

QString TekstPola(TKvnOpenDataObject& o, const char* name) {
    TKvnOpenDataField* f = o.FindField(QString::fromLatin1(name));
    return f ? f->AsString().trimmed() : QString();
}

// An order the callers give is written into the statement: only column names, commas and the
// direction words may stand there.
QString Porzadek(const QString& order) {
    static const QRegularExpression kolumny(
        QStringLiteral(
            "^\\s*[A-Za-z_][A-Za-z0-9_.]*(\\s+(ASC|DESC))?(\\s*,\\s*[A-Za-z_][A-Za-z0-9_.]*(\\s+(ASC|"
            "DESC))?)*\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    if (order.trimmed().isEmpty())
        return QStringLiteral("PK.Kod_prod");
    if (!kolumny.match(order).hasMatch())
        throw EKvnError(QStringLiteral("Niepoprawny porządek wykazu produktów: %1").arg(order));
    return order.trimmed();
}

bool StanWlaczony(TKvnClientDataSet& d) {
    return d.KvnDataSetCustomState().ReadAsBoolean(kStan, kRozliczenia, false);
}

int LiczbaQ(const TKvnSqlQuery& q, const char* name) {
    return q.FieldByName(QString::fromLatin1(name)).AsInteger();
}

void Pole(KvnDataSet& d, const char* name, double value) {
    if (KvnField* f = d.FindField(QString::fromLatin1(name)))
        f->SetAsFloat(value);
}

const char* const kPolaStanu[] = {"WykonanieIlosc",
                                  "RozliczonoIlosc",
                                  "WykonaniePunkty",
                                  "RozliczonoPunkty",
                                  "WykonanieIloscNarastajaco",
                                  "RozliczonoIloscNarastajaco",
                                  "WykonaniePunktyNarastajaco",
                                  "RozliczonoPunktyNarastajaco",
                                  "IloscNarastajaco"};

void DodajPolaStanu(TKvnClientDataSet& d, bool wszystkie) {
    for (const char* pole : kPolaStanu) {
        const QString nazwa = QString::fromLatin1(pole);
        if (!wszystkie && !nazwa.endsWith(QStringLiteral("Narastajaco")))
            continue;
        if (!wszystkie && nazwa == u"IloscNarastajaco")
            continue;
        d.AddField(nazwa, KvnFieldType::Float, 0, KvnFieldKind::Calculated);
    }
}

void PokazStan(KvnDataSet& d, const TdmProduktyUmowy::TStanRozliczenia& s) {
    Pole(d, "WykonanieIlosc", s.WykonanieIlosc);
    Pole(d, "WykonaniePunkty", s.WykonaniePunkty);
    Pole(d, "RozliczonoIlosc", s.RozliczonoIlosc);
    Pole(d, "RozliczonoPunkty", s.RozliczonoPunkty);
    Pole(d, "WykonanieIloscNarastajaco", s.WykonanieIloscNarastajaco);
    Pole(d, "WykonaniePunktyNarastajaco", s.WykonaniePunktyNarastajaco);
    Pole(d, "RozliczonoIloscNarastajaco", s.RozliczonoIloscNarastajaco);
    Pole(d, "RozliczonoPunktyNarastajaco", s.RozliczonoPunktyNarastajaco);
    Pole(d, "IloscNarastajaco", s.IloscNarastajaco);
}

} // namespace

TdmProduktyUmowy::TdmProduktyUmowy(QObject* owner) : QObject(owner) {
    TKvnDataSetProvider* provider = nullptr;
    m_opis = NowyZbiorRejestru(this, QStringLiteral("OpisProduktowUmowy"), provider);
    DodajPolaStanu(*m_opis, false);
    m_opis->OnCalcFields = [this](KvnDataSet& d) { OpisProduktowUmowyOblicz(d); };
    m_opis->KvnKeyCalcFields = QStringLiteral("kod_prod;wyroznik");
    m_opis->KvnRemoteCalcCount = 20;

    m_produktyUmowy = NowyZbiorRejestru(this, QStringLiteral("ProduktyUmowy"), provider);
    m_produktyUmowy->AddField(QStringLiteral("OpisMiesiaca"), KvnFieldType::String, 15,
                              KvnFieldKind::Calculated);
    m_produktyUmowy->AddField(QStringLiteral("WartoscUmowy"), KvnFieldType::Currency, 0,
                              KvnFieldKind::Calculated);
    m_produktyUmowy->AddField(QStringLiteral("Rok"), KvnFieldType::Integer, 0, KvnFieldKind::Calculated);
    DodajPolaStanu(*m_produktyUmowy, true);
    m_produktyUmowy->OnCalcFields = [this](KvnDataSet& d) { ProduktyUmowyOblicz(d); };
    m_produktyUmowy->KvnKeyCalcFields = QStringLiteral("umowa;aneks;produkt;wyroznik;miesiac");

    m_komorki = NowyZbiorRejestru(this, QStringLiteral("KomorkiProduktu"), provider);
    m_komorki->AddField(QStringLiteral("OpisZakladu"), KvnFieldType::String, 100, KvnFieldKind::Calculated);
    m_komorki->AddField(QStringLiteral("Cena"), KvnFieldType::Currency, 0, KvnFieldKind::Calculated);
    m_komorki->AddField(QStringLiteral("WartoscUmowy"), KvnFieldType::Currency, 0, KvnFieldKind::Calculated);
    m_komorki->AddField(QStringLiteral("MZ_VII"), KvnFieldType::String, 10, KvnFieldKind::Calculated);
    m_komorki->AddField(QStringLiteral("MZ_VIII"), KvnFieldType::String, 10, KvnFieldKind::Calculated);
    for (const char* pole : {"Produkt", "Umowa", "Aneks", "Rok", "Miesiac"})
        m_komorki->AddField(QString::fromLatin1(pole), KvnFieldType::Integer, 0, KvnFieldKind::Calculated);
    DodajPolaStanu(*m_komorki, true);
    m_komorki->OnCalcFields = [this](KvnDataSet& d) { KomorkiProduktuOblicz(d); };
    m_komorki->AfterOpen = [](KvnDataSet& d) { UstawFormatDaty(d); };
    m_komorki->KvnKeyCalcFields = QStringLiteral("Produkt_umowy;zaklad");
    // What was read of the months holds while the rows are shown: each opening reads afresh.
    for (TKvnClientDataSet* d : {m_opis, m_produktyUmowy, m_komorki})
        d->BeforeOpen = [this](KvnDataSet&) { ZapomnijStan(); };

    m_produkty = NowyZbiorRejestru(this, QStringLiteral("Produkty_kontraktu"), provider);
    m_produkty->BeforeInsert = [this](KvnDataSet&) {
        if (!CanInsertProdukt)
            throw EKvnAbort();
    };
    m_grupy = NowyZbiorRejestru(this, QStringLiteral("Grupy_Limitowania"), provider);
    m_swiadczeniaProduktu = NowyZbiorRejestru(this, QStringLiteral("SwiadczeniaProduktu"), provider);
    m_swiadczeniaZakladu = NowyZbiorRejestru(this, QStringLiteral("SwiadczeniaZakladu"), provider);
}

TdmProduktyUmowy::~TdmProduktyUmowy() = default;

void TdmProduktyUmowy::UstawStanRozliczenia(TKvnClientDataSet& d, bool AWlacz) {
    d.KvnDataSetCustomState().WriteAsBoolean(kStan, kRozliczenia, AWlacz);
}

// --- Contract products ---------------------------------------------------------------------------

void TdmProduktyUmowy::ProduktyKontraktuOtworz(int ARok) {
    m_produkty->Close();
    if (ARok > 0)
        m_produkty->QuickExecSQL({QStringLiteral("SELECT * FROM Produkty_kontraktu WHERE rok = :rok"),
                                  QStringLiteral("ORDER BY kod_prod, wyroznik")},
                                 {ARok});
    else
        m_produkty->QuickExecSQL(
            {QStringLiteral("SELECT * FROM Produkty_kontraktu ORDER BY kod_prod, wyroznik")});
}

QString TdmProduktyUmowy::WarunekAktywnegoProduktu(const QString& AAlias) {
    return QStringLiteral("COALESCE(%1.Status_akt, 'A') = 'A'").arg(AAlias);
}

void TdmProduktyUmowy::ProduktyKontraktuOtworz(TKvnOpenDataObject& o) {
    QStringList warunki;
    QVariantList params;
    const QString aktywne = TekstPola(o, "Aktywne").toUpper();
    if (aktywne == u"T")
        warunki << WarunekAktywnegoProduktu(QStringLiteral("PK"));
    else if (aktywne == u"N")
        warunki << QStringLiteral("PK.Status_akt = 'N'");
    if (const QString nazwa = TekstPola(o, "Nazwa"); !nazwa.isEmpty()) {
        warunki << QStringLiteral("UPPER(PK.Nazwa_prod) LIKE :nazwa ESCAPE '\\'");
        params << WzorZawieraLike(nazwa);
    }
    if (const QString symbol = TekstPola(o, "Symbol"); !symbol.isEmpty()) {
        warunki << QStringLiteral("UPPER(PK.Kod_prod) LIKE :symbol ESCAPE '\\'");
        params << WzorZawieraLike(symbol);
    }
    if (const int rok = TekstPola(o, "Rok").toInt(); rok > 0) {
        warunki << QStringLiteral("PK.Rok = :rok");
        params << rok;
    }
    QStringList sql = {QStringLiteral("SELECT PK.* FROM Produkty_kontraktu PK")};
    sql << KlauzulaWhere(warunki);
    sql << QStringLiteral("ORDER BY ") + Porzadek(TekstPola(o, "Order"));
    m_produkty->Close();
    m_produkty->QuickExecSQL(sql, params);
}

void TdmProduktyUmowy::SetKluczProdKontr(int AKlucz) {
    const bool nowy = AKlucz == 0;
    m_kluczProdKontr =
        nowy ? TdmDataBase::GlobalRequired().FetchKey(QStringLiteral("GET_UNIQUE_KEY_GEN")) : AKlucz;
    m_produkty->Close();
    m_produkty->QuickExecSQL({QStringLiteral("SELECT * FROM Produkty_kontraktu WHERE klucz = :k")},
                             {m_kluczProdKontr});
    if (!nowy)
        return;
    m_produkty->Append();
    m_produkty->FieldByName(QStringLiteral("KLUCZ")).SetAsInteger(m_kluczProdKontr);
}

void TdmProduktyUmowy::ProdKontrZapisz() {
    if (Edytowany(*m_produkty))
        KvnRegisterDataSet(this, *m_produkty).Save();
}

void TdmProduktyUmowy::ProdKontrAnuluj() {
    AnulujWiersz(*m_produkty);
}

void TdmProduktyUmowy::ProdKontrUsun() {
    if (!MaWiersz(m_produkty))
        return;
    KvnRegisterDataSet rejestr(this, *m_produkty);
    try {
        rejestr.Delete();
    } catch (...) {
        rejestr.CancelChanges();
        throw;
    }
    m_produkty->Close();
}

void TdmProduktyUmowy::ProdKontrWyczysc() {
    if (m_produkty->Active())
        m_produkty->Close();
}

// --- Contract and monthly products -----------------------------------------------------------------

void TdmProduktyUmowy::OpisProduktowUmowyOtworz(int AUmowa, int AAneks) {
    m_opis->Close();
    m_opis->QuickExecSQL(
        {QStringLiteral("SELECT PK.Kod_prod, PK.Nazwa_prod, PK.Schemat_rozl, PU.Umowa, PU.Aneks, PU.Produkt, "
                        "PU.Wyroznik, SUM(PU.Ilosc) AS Ilosc"),
         QStringLiteral("FROM Produkty_umowy PU JOIN Produkty_kontraktu PK ON PK.Klucz = PU.Produkt AND "
                        "COALESCE(PK.Wyroznik, PU.Wyroznik, 0) = COALESCE(PU.Wyroznik, 0)"),
         QStringLiteral("WHERE PU.Umowa = :umowa AND PU.Aneks = :aneks"),
         QStringLiteral(
             "GROUP BY PK.Kod_prod, PK.Nazwa_prod, PK.Schemat_rozl, PU.Umowa, PU.Aneks, PU.Produkt, "
             "PU.Wyroznik"),
         QStringLiteral("ORDER BY PK.Kod_prod, PU.Wyroznik")},
        {AUmowa, AAneks});
}

void TdmProduktyUmowy::OpisProduktowUmowyWyczysc() {
    m_opis->Close();
}

void TdmProduktyUmowy::ProduktyUmowyOtworz(int AUmowa, int AAneks, int AProdukt, int AWyroznik) {
    m_produktyUmowy->Close();
    m_produktyUmowy->QuickExecSQL(
        {QStringLiteral("SELECT * FROM Produkty_umowy"),
         QStringLiteral("WHERE umowa = :umowa AND aneks = :aneks AND produkt = :produkt AND "
                        "COALESCE(wyroznik, 0) = :wyroznik"),
         QStringLiteral("ORDER BY miesiac")},
        {AUmowa, AAneks, AProdukt, AWyroznik});
}

void TdmProduktyUmowy::ProduktyUmowyWyczysc() {
    m_produktyUmowy->Close();
}

void TdmProduktyUmowy::PodlaczProduktyUmowyDoOpisu() {
    if (!m_opis->Active()) {
        m_produktyUmowy->Close();
        return;
    }
    ProduktyUmowyOtworz(Liczba(*m_opis, "UMOWA"), Liczba(*m_opis, "ANEKS"), Liczba(*m_opis, "PRODUKT"),
                        Liczba(*m_opis, "WYROZNIK"));
}

void TdmProduktyUmowy::SetKluczProdUmowy(int AKlucz) {
    const bool nowy = AKlucz == 0;
    m_kluczProdUmowy =
        nowy ? TdmDataBase::GlobalRequired().FetchKey(QStringLiteral("DAJ_PRODUKTY_UMOWY")) : AKlucz;
    m_produktyUmowy->Close();
    m_produktyUmowy->QuickExecSQL({QStringLiteral("SELECT * FROM Produkty_umowy WHERE klucz = :k")},
                                  {m_kluczProdUmowy});
    if (!nowy)
        return;
    m_produktyUmowy->Append();
    m_produktyUmowy->FieldByName(QStringLiteral("KLUCZ")).SetAsInteger(m_kluczProdUmowy);
}

void TdmProduktyUmowy::KomorkiProduktuOtworz(int AProduktUmowy) {
    m_komorki->Close();
    m_komorki->QuickExecSQL({QStringLiteral("SELECT * FROM Komorki_produktu WHERE produkt_umowy = :p"),
                             QStringLiteral("ORDER BY zaklad, data_od")},
                            {AProduktUmowy});
}

void TdmProduktyUmowy::KomorkiProduktuWyczysc() {
    m_komorki->Close();
}

void TdmProduktyUmowy::PodlaczKomorkiProduktu() {
    if (!m_produktyUmowy->Active()) {
        m_komorki->Close();
        return;
    }
    KomorkiProduktuOtworz(Liczba(*m_produktyUmowy, "KLUCZ"));
}

// --- Calculated fields ---------------------------------------------------------------------------

int TdmProduktyUmowy::RokUmowy(int AUmowa) {
    if (const auto it = m_lataUmow.find(AUmowa); it != m_lataUmow.end())
        return it->second;
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    const int rok = Czytaj(*q, QStringLiteral("SELECT FIRST 1 rok FROM Umowy_nfz WHERE klucz = :k"), AUmowa)
                        ? LiczbaQ(*q, "ROK")
                        : 0;
    m_lataUmow[AUmowa] = rok;
    return rok;
}

void TdmProduktyUmowy::OpisProduktowUmowyOblicz(KvnDataSet& d) {
    if (!StanWlaczony(*m_opis))
        return;
    const int umowa = Liczba(d, "UMOWA");
    const int rok = RokUmowy(umowa);
    PokazStan(d, StanRozliczenia(StanMiesiecy(Liczba(d, "PRODUKT"), umowa, Liczba(d, "ANEKS"), rok, 0), rok,
                                 0, false));
}

void TdmProduktyUmowy::ProduktyUmowyOblicz(KvnDataSet& d) {
    const int miesiac = Liczba(d, "MIESIAC");
    QString opis;
    // The dictionary of the financial entity, else the program's, else the month's Polish name.
    if (TKvnProgram* program = TKvnProgram::Current()) {
        opis = TKvnParamList(program->PodmiotParams)
                   .ReadAsString(QStringLiteral("Miesiace"), QString::number(miesiac));
        if (opis.isEmpty())
            opis = program->Params.ReadAsString(QStringLiteral("Miesiace"), QString::number(miesiac));
    }
    if (opis.isEmpty() && miesiac >= 1 && miesiac <= 12)
        opis = QLocale(QLocale::Polish, QLocale::Poland).standaloneMonthName(miesiac);
    d.FieldByName(QStringLiteral("OpisMiesiaca")).SetAsString(opis);
    const double ilosc = d.FieldByName(QStringLiteral("ILOSC")).AsFloat();
    const double cena = d.FieldByName(QStringLiteral("CENA")).AsFloat();
    d.FieldByName(QStringLiteral("WartoscUmowy")).SetAsFloat(RoundValue(ilosc * cena, 2));
    const int umowa = Liczba(d, "UMOWA");
    const int rok = RokUmowy(umowa);
    d.FieldByName(QStringLiteral("Rok")).SetAsInteger(rok);
    if (StanWlaczony(*m_produktyUmowy))
        PokazStan(d, StanRozliczenia(StanMiesiecy(Liczba(d, "PRODUKT"), umowa, Liczba(d, "ANEKS"), rok, 0),
                                     rok, miesiac, WyliczNarastajaco));
}

void TdmProduktyUmowy::KomorkiProduktuOblicz(KvnDataSet& d) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    const int zaklad = Liczba(d, "ZAKLAD");
    if (CzytajZaklad(*q, zaklad)) {
        d.FieldByName(QStringLiteral("OpisZakladu")).SetAsString(Tekst(*q, "NAZWA"));
        d.FieldByName(QStringLiteral("MZ_VII")).SetAsString(Tekst(*q, "NRJEDNOSTKI"));
        d.FieldByName(QStringLiteral("MZ_VIII")).SetAsString(Tekst(*q, "SYMBOL"));
    }
    if (!Czytaj(*q,
                QStringLiteral(
                    "SELECT PU.cena, PU.produkt, PU.umowa, PU.aneks, PU.miesiac, U.rok FROM Produkty_umowy "
                    "PU LEFT JOIN Umowy_nfz U ON U.klucz = PU.umowa AND U.aneks = PU.aneks WHERE "
                    "PU.klucz = :k"),
                Liczba(d, "PRODUKT_UMOWY")))
        return;
    const double cena = q->FieldByName(QStringLiteral("CENA")).AsFloat();
    const double ilosc = d.FieldByName(QStringLiteral("ILOSC")).AsFloat();
    d.FieldByName(QStringLiteral("Cena")).SetAsFloat(cena);
    d.FieldByName(QStringLiteral("WartoscUmowy")).SetAsFloat(RoundValue(ilosc * cena, 2));
    const int produkt = LiczbaQ(*q, "PRODUKT");
    const int umowa = LiczbaQ(*q, "UMOWA");
    const int aneks = LiczbaQ(*q, "ANEKS");
    const int miesiac = LiczbaQ(*q, "MIESIAC");
    const int rok = q->FieldByName(QStringLiteral("ROK")).IsNull() ? RokUmowy(umowa) : LiczbaQ(*q, "ROK");
    d.FieldByName(QStringLiteral("Produkt")).SetAsInteger(produkt);
    d.FieldByName(QStringLiteral("Umowa")).SetAsInteger(umowa);
    d.FieldByName(QStringLiteral("Aneks")).SetAsInteger(aneks);
    d.FieldByName(QStringLiteral("Miesiac")).SetAsInteger(miesiac);
    d.FieldByName(QStringLiteral("Rok")).SetAsInteger(rok);
    if (StanWlaczony(*m_komorki))
        PokazStan(d, StanRozliczenia(StanMiesiecy(produkt, umowa, aneks, rok, zaklad), rok, miesiac, false));
}

// --- Settlement state ----------------------------------------------------------------------------

namespace {

// A month key of the sums that counts only for the whole contract: a service ending outside the
// year, a settlement without a month.
constexpr int kBezMiesiaca = -1000;

enum TZrodlo {
    zrUslugi = 1,
    zrUproszczone = 2,
    zrUproszczoneZRachunkiem = 3,
    zrRozliczenia = 4,
    zrKomorki = 5
};

double Suma(const std::map<int, TdmProduktyUmowy::TSumy>& sumy, int m, bool punkty) {
    const auto it = sumy.find(m);
    if (it == sumy.end())
        return 0;
    return punkty ? it->second.Punkty : it->second.Ilosc;
}

// The sums of the months up to m (m 0: of every key, also those without a month).
TdmProduktyUmowy::TSumy DoMiesiaca(const std::map<int, TdmProduktyUmowy::TSumy>& sumy, int m) {
    TdmProduktyUmowy::TSumy wynik;
    for (const auto& [miesiac, s] : sumy) {
        if (m > 0 && (miesiac == kBezMiesiaca || miesiac > m))
            continue;
        wynik.Punkty += s.Punkty;
        wynik.Ilosc += s.Ilosc;
    }
    return wynik;
}

int OstatniMiesiac(const std::map<int, TdmProduktyUmowy::TSumy>& sumy, int doMiesiaca = 12) {
    int ostatni = 0;
    for (const auto& [miesiac, s] : sumy)
        if (miesiac != kBezMiesiaca && miesiac <= doMiesiaca)
            ostatni = std::max(ostatni, miesiac);
    return ostatni;
}

} // namespace

TdmProduktyUmowy::TStanMiesiecy TdmProduktyUmowy::StanMiesiecyOblicz(int p, int u, int aneks, int rok,
                                                                     int z) {
    // One grouped statement for every month of the year: the services by the month of their end
    // (outside the year they count only for the whole contract), the simplified settlements with
    // and without a bill, the settlements of the services and the contracted quantities, each by
    // its month.
    const QDateTime styczen = rok > 0 ? QDate(rok, 1, 1).startOfDay() : QDateTime();
    const QDateTime poRoku = rok > 0 ? QDate(rok + 1, 1, 1).startOfDay() : QDateTime();
    const QString miesiacUslugi =
        rok > 0 ? QStringLiteral(
                      "CASE WHEN SP.Data_do >= :od AND SP.Data_do < :do THEN EXTRACT(MONTH FROM SP.Data_do) "
                      "ELSE -1000 END")
                : QStringLiteral("-1000");
    const QString zakladUslug = z > 0 ? QStringLiteral(" AND SP.Zaklad = :z") : QString();
    QVariantList params;
    if (rok > 0)
        params << styczen << poRoku;
    params << p << u;
    if (z > 0)
        params << z;
    const QString uslugi =
        QStringLiteral(
            "SELECT 1 AS ZRODLO, %1 AS M, CAST(SUM(SP.Ilosc_rozl * SP.Punkty) AS DOUBLE PRECISION) AS "
            "PUNKTY, "
            "CAST(SUM(SP.Ilosc_rozl) AS DOUBLE PRECISION) AS ILOSC FROM Swiadczenia_pacjenta SP WHERE "
            "SP.Produkt = :p AND (SP.Umowa_nfz = :u OR SP.Umowa_nfz IS NULL) AND SP.DoKasy = 'T' AND "
            "COALESCE(SP.Anulowano, 'N') IN ('N', '') AND COALESCE(SP.Blokadanfz, 'N') IN ('N', '')%2 "
            "GROUP BY 1, 2")
            .arg(miesiacUslugi, zakladUslug);
    // A simplified settlement counts once for its product row, whatever units carry it out.
    const QString uproszczone =
        QStringLiteral(
            "SELECT CASE WHEN R.Szablon_rachunku IS NULL THEN 2 ELSE 3 END, COALESCE(R.Miesiac, -1000), "
            "CAST(SUM(R.Punkty_rozl) AS DOUBLE PRECISION), CAST(SUM(R.Ilosc_rozl) AS DOUBLE PRECISION) "
            "FROM Rozliczenia_SIMP R WHERE R.Umowa_nfz = :u2 AND R.Produkt = :p2 AND EXISTS (SELECT 1 FROM "
            "Produkty_umowy PU WHERE PU.Produkt = R.Produkt AND PU.Miesiac = R.Miesiac AND "
            "COALESCE(PU.Wyroznik, 0) = COALESCE(R.Wyroznik, 0) AND PU.Umowa = R.Umowa_nfz AND PU.Aneks = :a "
            "AND EXISTS (SELECT 1 FROM Komorki_produktu KP WHERE KP.Produkt_umowy = PU.Klucz%1)) "
            "GROUP BY 1, 2")
            .arg(z > 0 ? QStringLiteral(" AND KP.Zaklad = :z2") : QString());
    params << u << p << aneks;
    if (z > 0)
        params << z;
    const QString rozliczenia =
        QStringLiteral(
            "SELECT 4, COALESCE(R.Miesiac, -1000), CAST(SUM(R.Punkty_rozl) AS DOUBLE PRECISION), "
            "CAST(SUM(R.Ilosc_rozl) AS DOUBLE PRECISION) FROM Swiadczenia_pacjenta SP JOIN "
            "Rozliczenia_swiadczen R ON R.Swiadczenie_pacjenta = SP.Klucz WHERE SP.Produkt = :p3 AND "
            "R.Umowa_nfz = :u3 AND R.Szablon_rachunku IS NOT NULL%1 GROUP BY 1, 2")
            .arg(zakladUslug);
    params << p << u;
    if (z > 0)
        params << z;
    const QString komorki = QStringLiteral(
        "SELECT 5, COALESCE(PU.Miesiac, -1000), CAST(0 AS DOUBLE PRECISION), CAST(SUM(KP.Ilosc) AS DOUBLE "
        "PRECISION) FROM Komorki_produktu KP JOIN Produkty_umowy PU ON PU.Klucz = KP.Produkt_umowy WHERE "
        "PU.Umowa = :u4 AND PU.Aneks = :a4 AND PU.Produkt = :p4 GROUP BY 1, 2");
    params << u << aneks << p;

    TStanMiesiecy stan;
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    // A read-only transaction: one of its own would write its commit to disk for a mere read.
    const auto czytaj = [&] {
        db.QuickExecSQL(*q,
                        {uslugi, QStringLiteral("UNION ALL"), uproszczone, QStringLiteral("UNION ALL"),
                         rozliczenia, QStringLiteral("UNION ALL"), komorki},
                        params);
    };
    if (db.InTransaction())
        czytaj();
    else
        db.RunReadOnly(czytaj);
    for (; !q->Eof(); q->Next()) {
        const int m = LiczbaQ(*q, "M");
        TSumy s{q->FieldByName(QStringLiteral("PUNKTY")).AsFloat(),
                q->FieldByName(QStringLiteral("ILOSC")).AsFloat()};
        std::map<int, TSumy>* cel = nullptr;
        switch (LiczbaQ(*q, "ZRODLO")) {
        case zrUslugi:
            cel = &stan.Uslugi;
            break;
        case zrUproszczone:
            cel = &stan.Uproszczone;
            break;
        case zrUproszczoneZRachunkiem:
            cel = &stan.UproszczoneZRachunkiem;
            break;
        case zrRozliczenia:
            cel = &stan.Rozliczenia;
            break;
        default:
            cel = &stan.Zakontraktowano;
            break;
        }
        // A second row of a month adds to the first.
        TSumy& t = (*cel)[m];
        t.Punkty += s.Punkty;
        t.Ilosc += s.Ilosc;
    }
    return stan;
}

TdmProduktyUmowy::TStanRozliczenia TdmProduktyUmowy::StanRozliczenia(const TStanMiesiecy& stan, int rok,
                                                                     int m, bool k) {
    TStanRozliczenia s;
    const int miesiac = m > 0 && rok > 0 ? m : 0;
    // The simplified settlements carried out: with a bill and without.
    std::map<int, TSumy> uproszczone = stan.Uproszczone;
    for (const auto& [mc, sumy] : stan.UproszczoneZRachunkiem) {
        uproszczone[mc].Punkty += sumy.Punkty;
        uproszczone[mc].Ilosc += sumy.Ilosc;
    }
    if (miesiac > 0) {
        s.WykonaniePunkty = Suma(stan.Uslugi, miesiac, true) + Suma(uproszczone, miesiac, true);
        s.WykonanieIlosc = Suma(stan.Uslugi, miesiac, false) + Suma(uproszczone, miesiac, false);
        s.RozliczonoPunkty =
            Suma(stan.Rozliczenia, miesiac, true) + Suma(stan.UproszczoneZRachunkiem, miesiac, true);
        s.RozliczonoIlosc =
            Suma(stan.Rozliczenia, miesiac, false) + Suma(stan.UproszczoneZRachunkiem, miesiac, false);
        s.IloscNarastajaco = DoMiesiaca(stan.Zakontraktowano, miesiac).Ilosc;
    }
    const int ostatniSimp = OstatniMiesiac(stan.UproszczoneZRachunkiem, INT_MAX);
    const TSumy uslugi = DoMiesiaca(stan.Uslugi, miesiac);
    const TSumy simp = DoMiesiaca(uproszczone, miesiac);
    // The last month with a service of the year, December included.
    const int ostatniUslug = OstatniMiesiac(stan.Uslugi);
    if (miesiac == 0 || s.WykonanieIlosc > 0 || (k && std::max(ostatniUslug, ostatniSimp) >= miesiac)) {
        s.WykonaniePunktyNarastajaco = RoundValue(uslugi.Punkty + simp.Punkty, 4);
        s.WykonanieIloscNarastajaco = RoundValue(uslugi.Ilosc + simp.Ilosc, 4);
    }
    const TSumy rozliczenia = DoMiesiaca(stan.Rozliczenia, miesiac);
    const TSumy simpRach = DoMiesiaca(stan.UproszczoneZRachunkiem, miesiac);
    const int ostatniRozl = OstatniMiesiac(stan.Rozliczenia, INT_MAX);
    if (miesiac == 0 || s.RozliczonoIlosc > 0 || (k && std::max(ostatniSimp, ostatniRozl) >= miesiac)) {
        s.RozliczonoPunktyNarastajaco = RoundValue(rozliczenia.Punkty + simpRach.Punkty, 4);
        s.RozliczonoIloscNarastajaco = RoundValue(rozliczenia.Ilosc + simpRach.Ilosc, 4);
    }
    return s;
}

TdmProduktyUmowy::TStanRozliczenia TdmProduktyUmowy::StanRozliczeniaOblicz(int p, int u, int aneks, int rok,
                                                                           int m, int z, bool k) {
    return StanRozliczenia(StanMiesiecyOblicz(p, u, aneks, rok, z), rok, m, k);
}

const TdmProduktyUmowy::TStanMiesiecy& TdmProduktyUmowy::StanMiesiecy(int p, int u, int aneks, int rok,
                                                                      int z) {
    const std::array<int, 5> klucz{p, u, aneks, rok, z};
    auto it = m_stany.find(klucz);
    if (it == m_stany.end())
        it = m_stany.emplace(klucz, StanMiesiecyOblicz(p, u, aneks, rok, z)).first;
    return it->second;
}
