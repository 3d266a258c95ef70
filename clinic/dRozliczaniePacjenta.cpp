#include "clinic/dRozliczaniePacjenta.h"

#include "accounting/PolaZbioru.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "framework/dataset/KvnFields.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/dataset/KvnRegisterDataSet.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncNumbers.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "helpers/finfunc/FinFuncPrices.h"
#include "platform/os/KvnClock.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace {

const QString kTabelaProduktow = QStringLiteral("WYKONANIA_PROD_MED");
const QString kTabelaSkladnikow = QStringLiteral("SKL_WYK_PROD_MED");
const QString kKluczProduktu = QStringLiteral("DAJ_CENNIKISPRZEDAZY");

TKvnField* Pole(TKvnFields& f, const char* name) {
    return f.FindField(QString::fromLatin1(name));
}

void Ustaw(TKvnFields& f, const char* name, const QVariant& value) {
    if (TKvnField* field = Pole(f, name))
        field->SetAsVariant(value);
}

QDateTime DataPola(TKvnFields& f, const char* name) {
    const TKvnField* field = Pole(f, name);
    return field && !field->IsNull() ? field->AsDateTime() : QDateTime();
}

QDateTime CalyDzien(const QDateTime& d) {
    return QDateTime(d.date(), QTime());
}

int LiczbaZ(const TKvnSqlQuery& q, const char* column) {
    return q.FieldByName(QString::fromLatin1(column)).AsInteger();
}

double RzeczywistaZ(const TKvnSqlQuery& q, const char* column) {
    return q.FieldByName(QString::fromLatin1(column)).AsFloat();
}

QDateTime DataZ(const TKvnSqlQuery& q, const char* column) {
    const QVariant v = q.FieldValue(QString::fromLatin1(column));
    return v.isNull() ? QDateTime() : v.toDateTime();
}

bool Otworz(TKvnSqlQuery& q, const QString& sql, const QVariantList& params) {
    if (q.SQL.size() != 1 || q.SQL.first() != sql)
        q.SQL = {sql};
    q.Params = params;
    q.Open();
    return !q.IsEmpty();
}

// What a price item says of the product priced by it.
struct Pozycja {
    QString nazwa, rodzaj, rozliczenie, punktyZl, typCeny;
    int cennik = 0, minDni = 0, maxDni = 0;
};

// The whole days of a ward movement, 0 while the patient is still there.
int DniPobytu(const QDateTime& przyjecie, const QDateTime& wypis) {
    if (!wypis.isValid() || !przyjecie.isValid())
        return 0;
    return int(std::max<qint64>(0, przyjecie.date().daysTo(wypis.date())));
}

// Ward days counted for a product priced by ward days: at least one, at most MAX_DNI, less the
// MIN_DNI the price does not pay for.
int DniDoZaplaty(int dni, const Pozycja& p) {
    int q = dni == 0 ? 1 : dni;
    if (p.maxDni > 0 && q > p.maxDni)
        q = p.maxDni;
    if (p.minDni > 0)
        q = std::max(0, q - p.minDni);
    return q;
}

} // namespace

struct TdmRozliczaniePacjenta::Zapytania {
    explicit Zapytania(TdmDataBase& db)
        : pozycja(db.NewQuery()), opis(db.NewQuery()), firma(db.NewQuery()), karta(db.NewQuery()),
          linia(db.NewQuery()), pacjent(db.NewQuery()), korekta(db.NewQuery()), skladniki(db.NewQuery()),
          produkt(db.NewQuery()), zaklad(db.NewQuery()), rekord(db.NewQuery()), ruch(db.NewQuery()),
          wizyta(db.NewQuery()), swiadczenie(db.NewQuery()), faktura(db.NewQuery()), numer(db.NewQuery()),
          pobyt(db.NewQuery()), lek(db.NewQuery()) {}

    // A list prices many products of a few items: what an item says and what it costs under a
    // contract are read once an opening (Wyczysc at every opening).
    void Wyczysc() {
        pozycje.clear();
        ceny.clear();
    }

    double Cena(int umowa, int wersja, int cena, const QString& pakiet) {
        const QString klucz = QStringLiteral("%1|%2|%3|").arg(umowa).arg(wersja).arg(cena) + pakiet;
        if (const auto it = ceny.constFind(klucz); it != ceny.cend())
            return *it;
        const double wynik = CenaWgUmowyIPakietu(umowa, wersja, cena, pakiet);
        ceny.insert(klucz, wynik);
        return wynik;
    }

    Pozycja CzytajPozycje(int cena) {
        if (const auto it = pozycje.constFind(cena); it != pozycje.cend())
            return *it;
        const Pozycja p = CzytajPozycjeZBazy(cena);
        pozycje.insert(cena, p);
        return p;
    }

    Pozycja CzytajPozycjeZBazy(int cena) {
        Pozycja p;
        if (cena <= 0)
            return p;
        if (!Otworz(
                *pozycja,
                QStringLiteral("SELECT C.Nazwa, C.Rodzaj, C.Rozliczenie, C.Punkty_zl, C.Min_dni, C.Max_dni, "
                               "C.Cennik, L.TypCeny FROM CenySprzedazy C "
                               "LEFT JOIN CennikiSprzedazy L ON L.Klucz = C.Cennik WHERE C.Klucz = :k"),
                {cena}))
            return p;
        p.nazwa = Tekst(*pozycja, "NAZWA");
        p.rodzaj = Tekst(*pozycja, "RODZAJ");
        p.rozliczenie = Tekst(*pozycja, "ROZLICZENIE");
        p.punktyZl = Tekst(*pozycja, "PUNKTY_ZL");
        p.typCeny = Tekst(*pozycja, "TYPCENY");
        p.cennik = LiczbaZ(*pozycja, "CENNIK");
        p.minDni = LiczbaZ(*pozycja, "MIN_DNI");
        p.maxDni = LiczbaZ(*pozycja, "MAX_DNI");
        return p;
    }

    QString NazwaZakladu(int klucz) {
        if (klucz <= 0 ||
            !Otworz(*zaklad, QStringLiteral("SELECT Nazwa FROM Zaklady WHERE Klucz = :k"), {klucz}))
            return {};
        return Tekst(*zaklad, "NAZWA");
    }

    QHash<int, Pozycja> pozycje;
    QHash<QString, double> ceny;
    std::unique_ptr<TKvnSqlQuery> pozycja, opis, firma, karta, linia, pacjent, korekta, skladniki, produkt,
        zaklad, rekord, ruch, wizyta, swiadczenie, faktura, numer, pobyt, lek;
};

TdmRozliczaniePacjenta::TdmRozliczaniePacjenta(QObject* owner)
    : QObject(owner), m_q(std::make_unique<Zapytania>(TdmDataBase::GlobalRequired())) {
    TKvnDataSetProvider* provider = nullptr;
    m_produkty = NowyZbiorRejestru(this, QStringLiteral("WykonaniaProdMed"), provider);
    const struct {
        const char* name;
        KvnFieldType type;
        int size;
    } polaProduktu[] = {
        {"NazwaFirmy", KvnFieldType::String, 60},      {"Cennik", KvnFieldType::Integer, 0},
        {"OpisCeny", KvnFieldType::String, 100},       {"OpisZCennika", KvnFieldType::String, 100},
        {"OpisFirmy", KvnFieldType::String, 100},      {"OpisUmowy", KvnFieldType::String, 25},
        {"RejestrFaktury", KvnFieldType::Integer, 0},  {"OpisFaktury", KvnFieldType::String, 30},
        {"Typ_dokumFaktury", KvnFieldType::String, 5}, {"Cena", KvnFieldType::Float, 0},
        {"Wartosc", KvnFieldType::Float, 0},           {"OpisEtapu", KvnFieldType::String, 15},
        {"Rodzaj", KvnFieldType::String, 1},           {"SkorygowanoW", KvnFieldType::Integer, 0},
        {"Rozliczenie", KvnFieldType::String, 1},      {"Punkty_zl", KvnFieldType::String, 1},
        {"OpisKorekty", KvnFieldType::String, 1},      {"TypCeny", KvnFieldType::String, 1},
        {"RokFaktury", KvnFieldType::Integer, 0},      {"MiesiacFaktury", KvnFieldType::Integer, 0},
        {"FirmaFaktury", KvnFieldType::Integer, 0},    {"ZakladFaktury", KvnFieldType::Integer, 0},
        {"Data_wystFaktury", KvnFieldType::Date, 0},   {"NazwiskoImiePacjenta", KvnFieldType::String, 80},
        {"PeselPacjenta", KvnFieldType::String, 11},   {"KartaPacjenta", KvnFieldType::String, 30},
    };
    for (const auto& p : polaProduktu)
        m_produkty->AddField(QString::fromLatin1(p.name), p.type, p.size, KvnFieldKind::Calculated);
    // Computed on the record mirror, so the pricing reads the row's own fields by name.
    m_produkty->KvnCalcMode = kvncmOnDataSet;
    m_produkty->OnCalcFields = [this](KvnDataSet&) { ObliczProdukt(m_produkty->KvnFields()); };
    m_produkty->AfterOpen = [](KvnDataSet& d) {
        for (const char* name : {"Cena", "Wartosc"})
            if (KvnField* f = d.FindField(QString::fromLatin1(name)))
                f->SetDisplayFormat(QStringLiteral("### ### ##0.00"));
    };
    m_produkty->AfterScroll = [this](KvnDataSet& d) {
        if (SynchronizacjaSkladnikow)
            SklWykProdMedOtworz(MaWiersz(d) ? Liczba(d, "KLUCZ") : 0);
    };

    m_skladniki = NowyZbiorRejestru(this, QStringLiteral("SklWykProdMed"), provider);
    const struct {
        const char* name;
        KvnFieldType type;
        int size;
    } polaSkladnika[] = {
        {"Opis", KvnFieldType::String, 200},      {"Punkty", KvnFieldType::Float, 0},
        {"Cena", KvnFieldType::Float, 0},         {"Ilosc", KvnFieldType::Float, 0},
        {"Symbol", KvnFieldType::String, 15},     {"OpisZakladu", KvnFieldType::String, 60},
        {"Data", KvnFieldType::DateTime, 0},      {"Data_kon", KvnFieldType::DateTime, 0},
        {"Umowa", KvnFieldType::Integer, 0},      {"Wersja", KvnFieldType::Integer, 0},
        {"Firma", KvnFieldType::Integer, 0},      {"Pakiet", KvnFieldType::String, 30},
        {"Rozliczenie", KvnFieldType::String, 1}, {"Punkty_zl", KvnFieldType::String, 1},
        {"Skr_zaklad", KvnFieldType::Integer, 0}, {"Skr_osoba", KvnFieldType::Integer, 0},
        {"Skr_firma", KvnFieldType::Integer, 0},  {"Skr_lek_ni", KvnFieldType::String, 60},
        {"Skr_lek_nr", KvnFieldType::String, 15}, {"Skr_kontrakt", KvnFieldType::String, 40},
        {"Skr_data", KvnFieldType::DateTime, 0},
    };
    for (const auto& p : polaSkladnika)
        m_skladniki->AddField(QString::fromLatin1(p.name), p.type, p.size, KvnFieldKind::Calculated);
    m_skladniki->KvnCalcMode = kvncmOnDataSet;
    m_skladniki->OnCalcFields = [this](KvnDataSet&) { ObliczSkladnik(m_skladniki->KvnFields()); };
    m_skladniki->AfterOpen = [](KvnDataSet& d) {
        if (KvnField* f = d.FindField(QStringLiteral("Cena")))
            f->SetDisplayFormat(QStringLiteral("### ### ##0.00"));
    };
}

TdmRozliczaniePacjenta::~TdmRozliczaniePacjenta() = default;

void TdmRozliczaniePacjenta::OtworzProdukty(const QStringList& warunki, const QVariantList& params) {
    m_produkty->Close();
    m_q->Wyczysc();
    if (warunki.isEmpty())
        return;
    QStringList sql{QStringLiteral("SELECT WP.* FROM Wykonania_prod_med WP"), KlauzulaWhere(warunki)};
    sql << QStringLiteral("ORDER BY ") +
               (WykonaniaProdMedOrder.isEmpty() ? QStringLiteral("WP.Data") : WykonaniaProdMedOrder);
    m_produkty->QuickExecSQL(sql, params);
}

void TdmRozliczaniePacjenta::WykonaniaProdMedOtworz(TKvnOpenDataObject& o) {
    QStringList w;
    QVariantList p;
    if (o.State() == u"ZESTAWIENIASPRZEDAZYZAKUPU") {
        const QDateTime od = Data(o, "WykonaniaProdMedDataPocz");
        const QDateTime doKiedy = Data(o, "WykonaniaProdMedDataKon");
        if (od.isValid()) {
            w << QStringLiteral("WP.Data >= :od");
            p << CalyDzien(od);
        }
        if (doKiedy.isValid()) {
            w << QStringLiteral("WP.Data < :do");
            p << CalyDzien(doKiedy).addDays(1);
        }
        if (const int firma = Liczba(o, "WykonaniaProdMedFirma"); firma > 0) {
            w << QStringLiteral("WP.Firma = :firma");
            p << firma;
        }
        if (const int zaklad = Liczba(o, "WykonaniaProdMedZaklad"); zaklad > 0) {
            w << QStringLiteral(
                "EXISTS (SELECT 1 FROM Skl_wyk_prod_med S WHERE S.Wyk_prod_med = WP.Klucz AND "
                "S.Zaklad = :zaklad)");
            p << zaklad;
        }
        if (const int cena = Liczba(o, "WykonaniaProdMedCenaSprzedazy"); cena > 0) {
            w << QStringLiteral("WP.CenaSprzedazy = :cena");
            p << cena;
        } else if (const int cennik = Liczba(o, "WykonaniaProdMedCennik"); cennik > 0) {
            w << QStringLiteral(
                "WP.CenaSprzedazy IN (SELECT C.Klucz FROM CenySprzedazy C WHERE C.Cennik = :cennik)");
            p << cennik;
        }
        const QString korygowany = QStringLiteral(
            "(WP.Korekta = 'K' OR EXISTS (SELECT 1 FROM Wykonania_prod_med K WHERE K.Oryginal = WP.Klucz))");
        switch (Liczba(o, "WykonaniaProdMedKorekty")) {
        case 1:
            w << QStringLiteral("NOT ") + korygowany;
            break;
        case 2:
            w << korygowany;
            break;
        default:
            break;
        }
        // The listing's own condition; its caller reads it where nothing can be written.
        if (const QString sql = Tekst(o, "Sql").trimmed(); !sql.isEmpty()) {
            w << u'(' + sql + u')';
            p << ksiegi::ParametrySql(o);
        }
    } else {
        if (const int pacjent = Liczba(o, "WykonaniaProdMedPacjent"); pacjent > 0) {
            w << QStringLiteral("WP.Pacjent = :pacjent");
            p << pacjent;
        }
        if (const int pobyt = Liczba(o, "WykonaniaProdMedPobyt"); pobyt > 0) {
            w << QStringLiteral("((WP.Etap = 'Z' AND WP.Pobyt <= :p1) OR (WP.Etap = 'W' AND WP.Pobyt <= :p2 "
                                "AND WP.Pobyt_r >= :p3) "
                                "OR EXISTS (SELECT 1 FROM Skl_wyk_prod_med S WHERE S.Wyk_prod_med = WP.Klucz "
                                "AND S.Pobyt = :p4))");
            p << pobyt << pobyt << pobyt << pobyt;
        } else if (!w.isEmpty()) {
            w << QStringLiteral("WP.Etap = 'Z'");
        }
    }
    OtworzProdukty(w, p);
}

void TdmRozliczaniePacjenta::WykonaniaProdMedOtworz(int AUmowa, int AWersja, int ACena, const QString& AWar) {
    const QString poprzedni = WykonaniaProdMedOrder;
    WykonaniaProdMedOrder = QStringLiteral("WP.Klucz");
    QStringList w{QStringLiteral("WP.Umowa = :umowa"), QStringLiteral("WP.Wersja = :wersja"),
                  QStringLiteral("WP.CenaSprzedazy = :cena")};
    if (!AWar.trimmed().isEmpty())
        w << QStringLiteral("(") + AWar + QStringLiteral(")");
    OtworzProdukty(w, {AUmowa, AWersja, ACena});
    WykonaniaProdMedOrder = poprzedni;
}

void TdmRozliczaniePacjenta::SklWykProdMedOtworz(int AWykProdMed) {
    m_skladniki->Close();
    m_q->Wyczysc();
    m_skladniki->QuickExecSQL({QStringLiteral("SELECT S.* FROM Skl_wyk_prod_med S WHERE S.Wyk_prod_med = :p "
                                              "ORDER BY S.Zaklad")},
                              {AWykProdMed});
}

void TdmRozliczaniePacjenta::NoweWykonaniaProdMed() {
    KvnRegisterDataSet zbior(this, *m_produkty, kTabelaProduktow, kKluczProduktu);
    zbior.AppendWithKey();
    m_produkty->FieldByName(QStringLiteral("ETAP")).SetAsString(QStringLiteral("Z"));
}

void TdmRozliczaniePacjenta::WykonaniaProdMedZapisz() {
    KvnRegisterDataSet(this, *m_produkty, kTabelaProduktow).Save();
}

void TdmRozliczaniePacjenta::WykonaniaProdMedAnuluj() {
    KvnRegisterDataSet(this, *m_produkty, kTabelaProduktow).Cancel();
}

void TdmRozliczaniePacjenta::WykonaniaProdMedUsun() {
    KvnRegisterDataSet(this, *m_produkty, kTabelaProduktow).Delete();
}

void TdmRozliczaniePacjenta::WykonaniaProdMedWyczysc() {
    m_skladniki->Close();
    m_produkty->Close();
}

void TdmRozliczaniePacjenta::ZamkniecieWykProdMed(int APobyt, const QDateTime& AData) {
    if (!MaWiersz(*m_produkty) || Tekst(*m_produkty, "ETAP") != u"Z")
        return;
    DoEdycji(*m_produkty);
    m_produkty->FieldByName(QStringLiteral("ETAP")).SetAsString(QStringLiteral("W"));
    m_produkty->FieldByName(QStringLiteral("POBYT_R")).SetAsInteger(APobyt);
    m_produkty->FieldByName(QStringLiteral("DATA_R")).SetAsDateTime(CalyDzien(AData));
    WykonaniaProdMedZapisz();
}

void TdmRozliczaniePacjenta::KorektaWykProdMed(int APobyt, const QDateTime& AData, int AFakturaKor) {
    if (!MaWiersz(*m_produkty))
        return;
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    const int oryginal = Liczba(*m_produkty, "KLUCZ");
    const int umowa = Liczba(*m_produkty, "UMOWA");
    const int firma = Liczba(*m_produkty, "FIRMA");
    const QDateTime dzien = CalyDzien(AData);
    WTransakcji(this, [&] {
        const int klucz = db.FetchKey(kKluczProduktu);
        auto q = db.NewQuery();
        q->SQL = {QStringLiteral(
            "INSERT INTO Wykonania_prod_med (KLUCZ, PACJENT, CENASPRZEDAZY, PAKIET, DATA, DATA_R, POBYT, "
            "POBYT_R, "
            "ETAP, KOREKTA, ORYGINAL, UMOWA, WERSJA, FIRMA, FAKTURA, LP, ROZLICZONO, UTWORZYL, UTWORZONO) "
            "VALUES (:k, :pacjent, :cena, :pakiet, :data, :data_r, :pobyt, :pobyt_r, 'W', 'K', :oryginal, "
            ":umowa, "
            ":wersja, :firma, :faktura, :lp, :rozliczono, :kto, :kiedy)")};
        q->Params = {klucz,
                     Liczba(*m_produkty, "PACJENT"),
                     Liczba(*m_produkty, "CENASPRZEDAZY"),
                     Tekst(*m_produkty, "PAKIET"),
                     dzien,
                     dzien,
                     APobyt,
                     APobyt,
                     oryginal,
                     umowa > 0 ? QVariant(umowa) : QVariant(),
                     umowa > 0 ? QVariant(Liczba(*m_produkty, "WERSJA")) : QVariant(),
                     firma > 0 ? QVariant(firma) : QVariant(),
                     AFakturaKor > 0 ? QVariant(AFakturaKor) : QVariant(),
                     AFakturaKor > 0 ? QVariant(0) : QVariant(),
                     AFakturaKor > 0 ? QVariant(QStringLiteral("I")) : QVariant(),
                     db.UserKey(),
                     QDateTime(KvnClock::Instance().Now().date(), QTime())};
        q->ExecSQL();
        q->SQL = {QStringLiteral("INSERT INTO Skl_wyk_prod_med (WYK_PROD_MED, SKLADNIK, CENASPRZEDAZY, TYP, "
                                 "POBYT, WIZYTA, ZAKLAD, "
                                 "KOREKTA) SELECT :k, SKLADNIK, CENASPRZEDAZY, TYP, POBYT, WIZYTA, ZAKLAD, "
                                 "'K' FROM Skl_wyk_prod_med "
                                 "WHERE WYK_PROD_MED = :oryginal")};
        q->Params = {klucz, oryginal};
        q->ExecSQL();
    });
}

void TdmRozliczaniePacjenta::NowySklWykProdMed() {
    const int produkt = Liczba(*m_produkty, "KLUCZ");
    m_skladniki->Append();
    m_skladniki->FieldByName(QStringLiteral("KLUCZ"))
        .SetAsInteger(TdmDataBase::GlobalRequired().FetchKey(QStringLiteral("GET_UNIQUE_KEY_GEN")));
    m_skladniki->FieldByName(QStringLiteral("WYK_PROD_MED")).SetAsInteger(produkt);
}

void TdmRozliczaniePacjenta::SklWykProdMedZapisz() {
    KvnRegisterDataSet(this, *m_skladniki, kTabelaSkladnikow).Save();
}

void TdmRozliczaniePacjenta::SklWykProdMedAnuluj() {
    KvnRegisterDataSet(this, *m_skladniki, kTabelaSkladnikow).Cancel();
}

void TdmRozliczaniePacjenta::SklWykProdMedUsun() {
    KvnRegisterDataSet(this, *m_skladniki, kTabelaSkladnikow).Delete();
}

void TdmRozliczaniePacjenta::SklWykProdMedWyczysc() {
    m_skladniki->Close();
}

void TdmRozliczaniePacjenta::ObliczProdukt(TKvnFields& f) {
    Zapytania& q = *m_q;
    const int klucz = Liczba(f, "KLUCZ");
    const int cena = Liczba(f, "CENASPRZEDAZY");
    const int firma = Liczba(f, "FIRMA");
    const int faktura = Liczba(f, "FAKTURA");
    const int lp = Liczba(f, "LP");
    const int umowa = Liczba(f, "UMOWA");
    const int wersja = Liczba(f, "WERSJA");
    const QString pakiet = Tekst(f, "PAKIET");
    const QDateTime data = DataPola(f, "DATA");
    double P = 0;
    double V = 0;

    const Pozycja poz = q.CzytajPozycje(cena);
    Ustaw(f, "Cennik", poz.cennik);
    Ustaw(f, "TypCeny", poz.typCeny);
    Ustaw(f, "Rodzaj", poz.rodzaj);
    Ustaw(f, "Rozliczenie", poz.rozliczenie);
    Ustaw(f, "Punkty_zl", poz.punktyZl);
    Ustaw(f, "OpisZCennika", poz.nazwa);
    QString opisCeny = poz.nazwa;
    if (cena > 0 && (poz.rodzaj == u"R" || poz.rodzaj == u"S")) {
        const QString sql =
            poz.rodzaj == u"R"
                ? QStringLiteral(
                      "SELECT FIRST 1 P.Mkpm AS Symbol, P.Nazwa FROM SkladnikiCen SC JOIN Procedury P "
                      "ON P.Klucz = SC.Skladnik WHERE SC.CenaSprzedazy = :k AND SC.Typ = 'R'")
                : QStringLiteral(
                      "SELECT FIRST 1 SW.Symbol, SW.Nazwa FROM SkladnikiCen SC JOIN Swiadczenia SW "
                      "ON SW.Klucz = SC.Skladnik WHERE SC.CenaSprzedazy = :k AND SC.Typ = 'R'");
        if (Otworz(*q.opis, sql, {cena}))
            opisCeny = Tekst(*q.opis, "SYMBOL") + QStringLiteral(" : ") + Tekst(*q.opis, "NAZWA");
    }
    Ustaw(f, "OpisCeny", opisCeny);

    QString opisFirmy, karta;
    if (firma > 0) {
        if (Otworz(*q.firma, QStringLiteral("SELECT Nazwa FROM Firmy WHERE Klucz = :k"), {firma}))
            opisFirmy = Tekst(*q.firma, "NAZWA");
        if (Otworz(*q.karta,
                   QStringLiteral(
                       "SELECT FIRST 1 Karta FROM PakietyPacjentow WHERE Pacjent = :p AND Firma = :f AND "
                       "Pakiet = :pakiet AND (Data_od IS NULL OR Data_od <= :d1) AND "
                       "(Data_do IS NULL OR Data_do >= :d2)"),
                   {Liczba(f, "PACJENT"), firma, pakiet, data.date(), data.date()}))
            karta = Tekst(*q.karta, "KARTA");
    }
    Ustaw(f, "OpisFirmy", opisFirmy);
    Ustaw(f, "KartaPacjenta", karta);

    QString opisFaktury;
    int rejestrFaktury = 0, rokFaktury = 0, miesiacFaktury = 0, firmaFaktury = 0, zakladFaktury = 0;
    QString typDokumFaktury;
    QDateTime wystawionaFaktura;
    if (faktura > 0) {
        opisFaktury = QString::number(faktura);
        if (Otworz(
                *q.faktura,
                QStringLiteral("SELECT zaklad, definicja, rok, miesiac, oryginal, typ, typ_dokum, nr_dokum, "
                               "firma, data_wyst FROM DokumentyKsiegowe WHERE Klucz = :k"),
                {faktura})) {
            const TKvnSqlQuery& d = *q.faktura;
            zakladFaktury = LiczbaZ(d, "ZAKLAD");
            // The invoice's register is the document definition it was entered under.
            rejestrFaktury = LiczbaZ(d, "DEFINICJA");
            rokFaktury = LiczbaZ(d, "ROK");
            miesiacFaktury = LiczbaZ(d, "MIESIAC");
            firmaFaktury = LiczbaZ(d, "FIRMA");
            typDokumFaktury = Tekst(d, "TYP_DOKUM");
            wystawionaFaktura = DataZ(d, "DATA_WYST");
            opisFaktury = NumerDokumentuKsiegowego(q.numer.get(), zakladFaktury, rejestrFaktury, rokFaktury,
                                                   miesiacFaktury, LiczbaZ(d, "ORYGINAL"), Tekst(d, "TYP"),
                                                   typDokumFaktury, Tekst(d, "NR_DOKUM"));
        }
        if (lp > 0) {
            opisFaktury += QStringLiteral(" : ") + QString::number(lp);
            if (Otworz(*q.linia,
                       QStringLiteral("SELECT FIRST 1 Cena, Netto, Brutto FROM SpecyfikacjaFaktury "
                                      "WHERE Dokument = :f AND Lp = :lp"),
                       {faktura, lp})) {
                P = RzeczywistaZ(*q.linia, "CENA");
                if (Tekst(f, "ROZLICZONO") == u"I")
                    V = RzeczywistaZ(*q.linia, poz.typCeny == u"N" ? "NETTO" : "BRUTTO");
            }
        }
    }
    Ustaw(f, "OpisFaktury", opisFaktury.left(30));
    Ustaw(f, "RejestrFaktury", rejestrFaktury);
    Ustaw(f, "Typ_dokumFaktury", typDokumFaktury);
    Ustaw(f, "RokFaktury", rokFaktury);
    Ustaw(f, "MiesiacFaktury", miesiacFaktury);
    Ustaw(f, "FirmaFaktury", firmaFaktury);
    Ustaw(f, "ZakladFaktury", zakladFaktury);
    Ustaw(f, "Data_wystFaktury",
          wystawionaFaktura.isValid() ? QVariant(wystawionaFaktura.date()) : QVariant());

    QString pacjent, pesel;
    if (Otworz(*q.pacjent,
               QStringLiteral("SELECT Nazwisko, Imie, DrugieImie, Pesel FROM Pacjenci WHERE Klucz = :k"),
               {Liczba(f, "PACJENT")})) {
        QStringList czesci;
        for (const char* c : {"NAZWISKO", "IMIE", "DRUGIEIMIE"})
            if (const QString t = Tekst(*q.pacjent, c); !t.isEmpty())
                czesci << t;
        pacjent = czesci.join(u' ');
        pesel = Tekst(*q.pacjent, "PESEL");
    }
    Ustaw(f, "NazwiskoImiePacjenta", pacjent);
    Ustaw(f, "PeselPacjenta", pesel);

    int skorygowano = 0;
    if (klucz > 0 && Otworz(*q.korekta,
                            QStringLiteral("SELECT FIRST 1 Klucz FROM Wykonania_prod_med WHERE "
                                           "Oryginal = :k ORDER BY Klucz"),
                            {klucz}))
        skorygowano = LiczbaZ(*q.korekta, "KLUCZ");
    Ustaw(f, "SkorygowanoW", skorygowano);
    const QString etap = Tekst(f, "ETAP");
    Ustaw(f, "OpisEtapu",
          etap == u"Z"   ? QStringLiteral("Zlecenie")
          : etap == u"W" ? QStringLiteral("Rozliczone")
                         : QString());
    const bool korekta = Tekst(f, "KOREKTA") == u"K";
    Ustaw(f, "OpisKorekty",
          korekta           ? QStringLiteral("K")
          : skorygowano > 0 ? QStringLiteral("S")
                            : QString());

    const bool naLinii = faktura > 0 && lp > 0;
    if (!naLinii && poz.rodzaj != u"L") {
        P = q.Cena(umowa, wersja, cena, pakiet);
        P = CenaPromocyjna(cena, firma, data.date(), P);
    }

    if (klucz > 0 && V == 0) {
        if (poz.rozliczenie == u"W") {
            V = P;
        } else {
            double N = 0;
            double Q = 0;
            const QString& r = poz.rodzaj;
            if (r == u"R") {
                Otworz(*q.skladniki,
                       QStringLiteral(
                           "SELECT P.Punkty, H.Ilosc FROM Skl_wyk_prod_med S JOIN Historia H ON H.Klucz = "
                           "S.Skladnik JOIN Procedury P ON P.Klucz = H.Procedura "
                           "WHERE S.Wyk_prod_med = :k AND S.Typ = 'R'"),
                       {klucz});
                for (q.skladniki->First(); !q.skladniki->Eof(); q.skladniki->Next()) {
                    const int ilosc = LiczbaZ(*q.skladniki, "ILOSC");
                    N += LiczbaZ(*q.skladniki, "PUNKTY") * ilosc;
                    Q += ilosc;
                }
            } else if (r == u"S") {
                Otworz(*q.skladniki,
                       QStringLiteral("SELECT SP.Punkty, SP.Ilosc_rozl FROM Skl_wyk_prod_med S JOIN "
                                      "Swiadczenia_pacjenta SP ON SP.Klucz = S.Skladnik "
                                      "WHERE S.Wyk_prod_med = :k AND S.Typ = 'S'"),
                       {klucz});
                double ilosc = 0;
                for (q.skladniki->First(); !q.skladniki->Eof(); q.skladniki->Next()) {
                    N += RzeczywistaZ(*q.skladniki, "PUNKTY") * RzeczywistaZ(*q.skladniki, "ILOSC_ROZL");
                    ilosc += RzeczywistaZ(*q.skladniki, "ILOSC_ROZL");
                }
                Q = std::trunc(ilosc);
            } else if (r == u"P" || r == u"Z" || r == u"D") {
                if (Otworz(*q.wizyta,
                           QStringLiteral(
                               "SELECT FIRST 1 1 AS Jest FROM Skl_wyk_prod_med S JOIN RuchPrzychodni R ON "
                               "R.Id_nfz = S.Skladnik AND R.Pobyt = S.Pobyt AND R.Wizyta = S.Wizyta "
                               "WHERE S.Wyk_prod_med = :k AND S.Typ = :t"),
                           {klucz, r}))
                    Q = 1;
            } else if (r == u"O") {
                if (Otworz(*q.ruch,
                           QStringLiteral(
                               "SELECT FIRST 1 R.Prz_data, R.Wyp_data, R.Wyp_tryb FROM Skl_wyk_prod_med S "
                               "JOIN RuchOddzialowy R ON R.Pobyt = S.Pobyt AND R.Wizyta = S.Wizyta AND "
                               "R.Zaklad = S.Zaklad WHERE S.Wyk_prod_med = :k AND S.Typ = 'O' "
                               "ORDER BY S.Klucz"),
                           {klucz})) {
                    const QDateTime wypis = DataZ(*q.ruch, "WYP_DATA");
                    Q = wypis.isValid() ? DniDoZaplaty(DniPobytu(DataZ(*q.ruch, "PRZ_DATA"), wypis), poz) : 0;
                }
            } else if (r == u"L") {
                // What the drugs cost is what was issued of them to the stay by the component's
                // unit and visit: the issue's value less the value it had before a correction.
                if (Otworz(*q.lek,
                           QStringLiteral(
                               "SELECT COALESCE(SUM(PO.Wartosc - COALESCE(PO.OrygWartosc, 0)), 0) AS Wartosc "
                               "FROM Skl_wyk_prod_med S JOIN PozycjaObrotu PO ON PO.Pobyt = S.Pobyt "
                               "JOIN Historia H ON H.Klucz = PO.Historia AND H.Zaklad = S.Zaklad AND "
                               "H.Wizyta = S.Wizyta JOIN WMagazynie M ON M.Klucz = PO.WMagazynie AND "
                               "M.Produkt = S.Skladnik WHERE S.Wyk_prod_med = :k AND S.Typ = 'L'"),
                           {klucz}))
                    V = RoundValue(RzeczywistaZ(*q.lek, "WARTOSC"), 2);
            } else if (r == u"W") {
                // A bundle is the sum of its components, each priced by its own item.
                Otworz(
                    *q.produkt,
                    QStringLiteral(
                        "SELECT S.Typ, S.CenaSprzedazy, P.Punkty, P.Cena AS CenaProcedury, H.Ilosc, "
                        "SP.Punkty AS PunktySwiadczenia, SP.Ilosc_rozl, R.Prz_data, R.Wyp_data, R.Wyp_tryb, "
                        "(SELECT FIRST 1 1 FROM RuchPrzychodni RP WHERE RP.Pobyt = S.Pobyt AND RP.Wizyta = "
                        "S.Wizyta AND RP.Zaklad = S.Zaklad) AS Wizyta, "
                        "(SELECT COALESCE(SUM(PO.Wartosc - COALESCE(PO.OrygWartosc, 0)), 0) FROM "
                        "PozycjaObrotu PO "
                        "JOIN Historia HL ON HL.Klucz = PO.Historia JOIN WMagazynie M ON M.Klucz = "
                        "PO.WMagazynie WHERE S.Typ = 'L' AND PO.Pobyt = S.Pobyt AND HL.Zaklad = S.Zaklad AND "
                        "HL.Wizyta = S.Wizyta AND M.Produkt = S.Skladnik) AS WartoscLeku "
                        "FROM Skl_wyk_prod_med S "
                        "LEFT JOIN Historia H ON S.Typ = 'R' AND H.Klucz = S.Skladnik "
                        "LEFT JOIN Procedury P ON P.Klucz = H.Procedura "
                        "LEFT JOIN Swiadczenia_pacjenta SP ON S.Typ = 'S' AND SP.Klucz = S.Skladnik "
                        "LEFT JOIN RuchOddzialowy R ON S.Typ = 'O' AND R.Pobyt = S.Pobyt AND R.Wizyta = "
                        "S.Wizyta AND R.Zaklad = S.Zaklad "
                        "WHERE S.Wyk_prod_med = :k"),
                    {klucz});
                TKvnSqlQuery& s = *q.produkt;
                for (s.First(); !s.Eof(); s.Next()) {
                    const QString typ = s.FieldByName(QStringLiteral("TYP")).AsString().trimmed();
                    const int cenaSkladnika = LiczbaZ(s, "CENASPRZEDAZY");
                    double Pc = typ == u"L" || cenaSkladnika == cena
                                    ? 0
                                    : q.Cena(umowa, wersja, cenaSkladnika, pakiet);
                    double Nc = 0;
                    double Qc = 0;
                    if (typ == u"R") {
                        Qc = LiczbaZ(s, "ILOSC");
                        Nc = LiczbaZ(s, "PUNKTY") * Qc;
                        if (Pc == 0)
                            Pc = RzeczywistaZ(s, "CENAPROCEDURY");
                    } else if (typ == u"S") {
                        Qc = std::trunc(RzeczywistaZ(s, "ILOSC_ROZL"));
                        Nc = RzeczywistaZ(s, "PUNKTYSWIADCZENIA") * Qc;
                    } else if (typ == u"P" || typ == u"Z" || typ == u"D") {
                        Qc = LiczbaZ(s, "WIZYTA") > 0 ? 1 : 0;
                    } else if (typ == u"O") {
                        const QDateTime wypis = DataZ(s, "WYP_DATA");
                        if (wypis.isValid()) {
                            const int dni = DniPobytu(DataZ(s, "PRZ_DATA"), wypis);
                            const bool tryb9 =
                                s.FieldByName(QStringLiteral("WYP_TRYB")).AsString().trimmed() == u"9";
                            Qc = dni + (dni == 0 || tryb9 ? 1 : 0);
                        }
                    }
                    if (typ == u"L") {
                        // Drugs add what was issued whatever the bundle counts by.
                        V = RoundValue(V + RzeczywistaZ(s, "WARTOSCLEKU"), 2);
                        continue;
                    }
                    if (poz.punktyZl == u"P")
                        V = RoundValue(V + Pc * Nc, 4);
                    else if (poz.punktyZl == u"Z")
                        V = RoundValue(V + Qc * Pc, 4);
                }
            }
            if (r != u"L" && r != u"W") {
                if (poz.punktyZl == u"P")
                    V = RoundValue(P * N, 4);
                else if (poz.punktyZl == u"Z")
                    V = RoundValue(Q * P, 4);
            }
        }
    }
    Ustaw(f, "Cena", poz.rozliczenie == u"W" && P != 0 ? QVariant(P) : QVariant());
    Ustaw(f, "Wartosc", korekta && !naLinii ? -V : V);
}

void TdmRozliczaniePacjenta::ObliczSkladnik(TKvnFields& f) {
    Zapytania& q = *m_q;
    const QString typ = Tekst(f, "TYP");
    const int skladnik = Liczba(f, "SKLADNIK");
    const int zaklad = Liczba(f, "ZAKLAD");
    const QString opisZakladu = q.NazwaZakladu(zaklad);
    Ustaw(f, "OpisZakladu", opisZakladu);
    const Pozycja wlasna = q.CzytajPozycje(Liczba(f, "CENASPRZEDAZY"));
    Ustaw(f, "Punkty_zl", wlasna.punktyZl);

    int umowa = 0, wersja = 0, firma = 0, cenaProduktu = 0;
    QString pakiet;
    if (Otworz(*q.rekord,
               QStringLiteral("SELECT Umowa, Wersja, Firma, Pakiet, CenaSprzedazy FROM Wykonania_prod_med "
                              "WHERE Klucz = :k"),
               {Liczba(f, "WYK_PROD_MED")})) {
        umowa = LiczbaZ(*q.rekord, "UMOWA");
        wersja = LiczbaZ(*q.rekord, "WERSJA");
        firma = LiczbaZ(*q.rekord, "FIRMA");
        pakiet = Tekst(*q.rekord, "PAKIET");
        cenaProduktu = LiczbaZ(*q.rekord, "CENASPRZEDAZY");
    }
    const Pozycja produktu = q.CzytajPozycje(cenaProduktu);
    bool zeSkierowaniem = false;
    const auto skierowanie = [&f, &zeSkierowaniem](const TKvnSqlQuery& z) {
        zeSkierowaniem = true;
        Ustaw(f, "Skr_zaklad", LiczbaZ(z, "SKR_ZAKLAD"));
        Ustaw(f, "Skr_osoba", LiczbaZ(z, "SKR_OSOBA"));
        Ustaw(f, "Skr_firma", LiczbaZ(z, "SKR_FIRMA"));
        Ustaw(f, "Skr_lek_ni", Tekst(z, "SKR_LEK_NI"));
        Ustaw(f, "Skr_lek_nr", Tekst(z, "SKR_LEK_NR"));
        Ustaw(f, "Skr_kontrakt", Tekst(z, "SKR_KONTRAKT"));
        Ustaw(f, "Skr_data", DataZ(z, "SKR_DATA"));
    };
    Ustaw(f, "Umowa", umowa);
    Ustaw(f, "Wersja", wersja);
    Ustaw(f, "Firma", firma);
    Ustaw(f, "Pakiet", pakiet);
    Ustaw(f, "Rozliczenie", produktu.rozliczenie);
    double cena = 0;
    if (typ != u"L" && produktu.rozliczenie == u"S" &&
        (produktu.rodzaj != u"W" || Liczba(f, "CENASPRZEDAZY") != cenaProduktu))
        cena = q.Cena(umowa, wersja, Liczba(f, "CENASPRZEDAZY"), pakiet);

    QString symbol, opis;
    QVariant ilosc, punkty, data, dataKon;
    if (typ == u"R" && skladnik > 0) {
        if (Otworz(*q.swiadczenie,
                   QStringLiteral(
                       "SELECT P.Mkpm, P.Symbol, P.Nazwa, P.Punkty, P.Cena, H.Data, H.Ilosc FROM Historia H "
                       "JOIN Procedury P ON P.Klucz = H.Procedura WHERE H.Klucz = :k"),
                   {skladnik})) {
            const QString mkpm = Tekst(*q.swiadczenie, "MKPM");
            symbol = mkpm.isEmpty() ? Tekst(*q.swiadczenie, "SYMBOL") : mkpm;
            opis = Tekst(*q.swiadczenie, "NAZWA");
            data = DataZ(*q.swiadczenie, "DATA");
            if (cena == 0)
                cena = RzeczywistaZ(*q.swiadczenie, "CENA");
            const double il = RzeczywistaZ(*q.swiadczenie, "ILOSC");
            ilosc = il;
            punkty = il * RzeczywistaZ(*q.swiadczenie, "PUNKTY");
        }
    } else if (typ == u"S" && skladnik > 0) {
        if (Otworz(
                *q.swiadczenie,
                QStringLiteral("SELECT SW.Symbol, SW.Nazwa, SP.Data_od, SP.Data_do, SP.Ilosc_rozl, SP.Punkty "
                               "FROM Swiadczenia_pacjenta SP LEFT JOIN Swiadczenia SW ON SW.Klucz = "
                               "SP.Swiadczenie WHERE SP.Klucz = :k"),
                {skladnik})) {
            symbol = Tekst(*q.swiadczenie, "SYMBOL");
            opis = Tekst(*q.swiadczenie, "NAZWA");
            data = DataZ(*q.swiadczenie, "DATA_OD");
            dataKon = DataZ(*q.swiadczenie, "DATA_DO");
            const double il = RzeczywistaZ(*q.swiadczenie, "ILOSC_ROZL");
            ilosc = il;
            punkty = il * RzeczywistaZ(*q.swiadczenie, "PUNKTY");
        }
    } else if ((typ == u"P" || typ == u"Z" || typ == u"D") && skladnik > 0) {
        if (Otworz(*q.wizyta,
                   QStringLiteral("SELECT FIRST 1 R.Prz_data, O.Nazwisko, O.Imie, R.Skr_zaklad, R.Skr_osoba, "
                                  "R.Skr_firma, R.Skr_lek_ni, R.Skr_lek_nr, R.Skr_kontrakt, R.Skr_data "
                                  "FROM RuchPrzychodni R LEFT JOIN Osoby O ON O.Klucz = R.Prz_osoba "
                                  "WHERE R.Id_nfz = :k AND R.Pobyt = :p AND R.Wizyta = :w"),
                   {skladnik, Liczba(f, "POBYT"), Liczba(f, "WIZYTA")})) {
            QStringList kto;
            for (const char* c : {"NAZWISKO", "IMIE"})
                if (const QString t = Tekst(*q.wizyta, c); !t.isEmpty())
                    kto << t;
            opis = kto.isEmpty() ? opisZakladu : opisZakladu + QStringLiteral(", ") + kto.join(u' ');
            data = DataZ(*q.wizyta, "PRZ_DATA");
            ilosc = 1;
            skierowanie(*q.wizyta);
        }
    } else if (typ == u"O") {
        opis = QStringLiteral("Pobyt na oddziale : ") + opisZakladu;
        if (Otworz(*q.ruch,
                   QStringLiteral("SELECT FIRST 1 R.Prz_data, R.Wyp_data, R.Wyp_tryb FROM RuchOddzialowy R "
                                  "WHERE R.Pobyt = :p AND R.Wizyta = :w AND R.Zaklad = :z"),
                   {Liczba(f, "POBYT"), Liczba(f, "WIZYTA"), zaklad})) {
            data = DataZ(*q.ruch, "PRZ_DATA");
            const QDateTime wypis = DataZ(*q.ruch, "WYP_DATA");
            if (wypis.isValid()) {
                dataKon = wypis;
                ilosc = DniDoZaplaty(DniPobytu(DataZ(*q.ruch, "PRZ_DATA"), wypis), wlasna);
            } else {
                ilosc = 0;
            }
        }
    } else if (typ == u"L" && skladnik > 0) {
        // The drug's issues by the ward movement's procedure records, per trade name and movement;
        // the first group describes the component.
        if (Otworz(*q.lek,
                   QStringLiteral(
                       "SELECT FIRST 1 D.Nazwa_handlowa, R.Prz_data, R.Wyp_data, "
                       "SUM(PO.Ilosc - COALESCE(PO.OrygIlosc, 0)) AS Ilosc, "
                       "SUM(PO.Wartosc - COALESCE(PO.OrygWartosc, 0)) AS Wartosc "
                       "FROM RuchOddzialowy R JOIN Historia H ON H.Pobyt = R.Pobyt AND H.Zaklad = R.Zaklad "
                       "AND H.Wizyta = R.Wizyta JOIN PozycjaObrotu PO ON PO.Historia = H.Klucz AND "
                       "PO.Pobyt = R.Pobyt JOIN WMagazynie M ON M.Klucz = PO.WMagazynie "
                       "LEFT JOIN Produkty D ON D.Klucz = M.Produkt "
                       "WHERE R.Pobyt = :p AND R.Zaklad = :z AND R.Wizyta = :w AND M.Produkt = :prod "
                       "GROUP BY D.Nazwa_handlowa, R.Prz_data, R.Wyp_data"),
                   {Liczba(f, "POBYT"), zaklad, Liczba(f, "WIZYTA"), skladnik})) {
            opis = opisZakladu + QStringLiteral(" --> ") + Tekst(*q.lek, "NAZWA_HANDLOWA");
            data = DataZ(*q.lek, "PRZ_DATA");
            if (const QDateTime wypis = DataZ(*q.lek, "WYP_DATA"); wypis.isValid())
                dataKon = wypis;
            const double il = RzeczywistaZ(*q.lek, "ILOSC");
            ilosc = il;
            const double c = il != 0 ? RoundValue(RzeczywistaZ(*q.lek, "WARTOSC") / il, 4) : 0;
            cena = std::isfinite(c) ? c : 0;
        }
    }
    // Without a visit's referral the component's stay gives it: an outpatient stay's visit of the
    // component's unit and visit, else the stay itself.
    if (!zeSkierowaniem && Liczba(f, "POBYT") > 0 &&
        Otworz(*q.pobyt,
               QStringLiteral("SELECT Rodzaj, Skr_zaklad, Skr_osoba, Skr_firma, Skr_lek_ni, Skr_lek_nr, "
                              "Skr_kontrakt, Skr_data FROM Pobyty WHERE Klucz = :k"),
               {Liczba(f, "POBYT")})) {
        const QString rodzaj = Tekst(*q.pobyt, "RODZAJ");
        const bool zWizyty =
            rodzaj != u"I" && rodzaj != u"S" && rodzaj != u"D" &&
            Otworz(*q.wizyta,
                   QStringLiteral(
                       "SELECT FIRST 1 R.Skr_zaklad, R.Skr_osoba, R.Skr_firma, R.Skr_lek_ni, R.Skr_lek_nr, "
                       "R.Skr_kontrakt, R.Skr_data FROM RuchPrzychodni R WHERE R.Pobyt = :p AND "
                       "R.Zaklad = :z AND R.Wizyta = :w"),
                   {Liczba(f, "POBYT"), zaklad, Liczba(f, "WIZYTA")});
        skierowanie(zWizyty ? *q.wizyta : *q.pobyt);
    }
    Ustaw(f, "Symbol", symbol);
    Ustaw(f, "Opis", opis);
    Ustaw(f, "Ilosc", ilosc);
    Ustaw(f, "Punkty", punkty);
    Ustaw(f, "Data", data);
    Ustaw(f, "Data_kon", dataKon);
    Ustaw(f, "Cena", produktu.rozliczenie == u"S" ? QVariant(cena) : QVariant());
}
