// The stock update of the stock documents: numbering of headers, the checks of a line, and the
// change a line's post or deletion makes to its batch, the links of issues to receipt batches, the
// stock record, the document's totals and the record's monthly turnover.

#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnMoneyRead.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnNumerator.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncNumbers.h"
#include "framework/text/KvnFuncPolish.h"
#include "pharmacy/dmDokumentyMagazynowe.h"
#include "platform/core/KvnError.h"

#include <QScopeGuard>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <map>

namespace {

double R2(double v) {
    return RoundValue(v, 2);
}
double R4(double v) {
    return RoundValue(v, 4);
}
bool Dodatnie(double v) {
    return R4(v) > 0;
}
double Iloraz(double a, double b) {
    return std::fabs(b) < 1e-12 ? 0.0 : a / b;
}
QVariant Klucz(int k) {
    return k > 0 ? QVariant(k) : QVariant();
}

const QString kKoniecLinii = QStringLiteral("\n\r");

// Keys a statement reading many records by an IN list takes: the server tests each row against
// the list's keys one after another, so a long list costs its length squared.
constexpr std::size_t kKluczyNaRaz = 32;

// A line's description in messages: trade name and producer, each when there is one.
QString OpisPozycji(const QString& ANazwa, const QString& AProducent) {
    QStringList czesci;
    for (const QString& c : {ANazwa, AProducent})
        if (!c.isEmpty())
            czesci << c;
    return czesci.join(QStringLiteral(", "));
}

double Liczba(const TKvnSqlQuery& q, const char* name) {
    return q.FieldByName(QString::fromLatin1(name)).AsFloat();
}
KvnCurrency Kwota(const TKvnSqlQuery& q, const char* name) {
    return AsCurrency(q.FieldByName(QString::fromLatin1(name)));
}
// The stock update works its values to the grosz in doubles rounded at every step; the line's
// own amounts stay exact.
KvnCurrency Waluta(double v) {
    return KvnCurrency::FromDouble(v);
}
double R2(KvnCurrency v) {
    return v.Rounded(2).ToDouble();
}
int Calkowita(const TKvnSqlQuery& q, const char* name) {
    return q.FieldByName(QString::fromLatin1(name)).AsInteger();
}

// A receipt batch as the walks change it.
struct TPartia {
    int klucz = 0;
    double partiIlosc = 0;
    double partiWartosc = 0;
    double zdjetoIlosci = 0;
    double zdjetoWartosci = 0;
    double Dostepna() const { return R4(partiIlosc - zdjetoIlosci); }
    double Pozostala() const { return R2(partiWartosc - zdjetoWartosci); }
};

// A batch's taken quantity and value, closed once nothing of it is left.
void ZapiszZdjete(TdmDataBase& db, TKvnSqlQuery& s, const TPartia& b) {
    db.QuickExecSQL(
        s,
        {QStringLiteral(
             "UPDATE PozycjaObrotu SET ZDJETO_ILOSCI = :zi, ZDJETO_WARTOSCI = :zw, JEST_ZERO = :jz"),
         QStringLiteral("WHERE KLUCZ = :k")},
        {b.zdjetoIlosci, b.zdjetoWartosci,
         R4(b.partiIlosc - b.zdjetoIlosci) > 0 ? QVariant() : QVariant(QStringLiteral("T")), b.klucz});
}

// The receipt, issue and revaluation value of a line's movement.
double PrzychodLinii(const TLiniaObrotu& l) {
    const double roznica = R2(l.Wartosc - l.OrygWartosc);
    if (l.Przych_rozch == u"+")
        return roznica;
    if (l.Przych_rozch == u"/")
        return roznica > 0 ? roznica : 0.0;
    return 0.0;
}
double RozchodLinii(const TLiniaObrotu& l) {
    const double roznica = R2(l.Wartosc - l.OrygWartosc);
    if (l.Przych_rozch == u"-")
        return roznica;
    if (l.Przych_rozch == u"/")
        return roznica < 0 ? -roznica : 0.0;
    return 0.0;
}

// An issue's link to a receipt batch as the issue walks change it.
struct TLinkRozchodu {
    int kolejnosc = 0;
    double ilosc = 0;
    double wartosc = 0;
};

// What a receipt's walk over its issues reads once and writes at its end: the record's other
// open batches, the links of the issues it moves, the links it adds and the ones it drops.
struct TObchodPrzyjecia {
    std::vector<TPartia> partie;
    std::vector<bool> zmienione;
    std::map<int, std::map<int, TLinkRozchodu>> linki;
    QStringList wstawki;
    QList<int> usuniete;
};

// Numbers written into a statement's text are the module's own amounts, never typed input.
QString Sql(double v) {
    return QString::number(v, 'f', 4);
}

} // namespace

// The stock record of a line and the line's header, read once under the reservation for the
// checks and the stock update.
struct TdmDokumentyMagazynowe::TDaneStanu {
    bool jest = false;
    bool naglowek = false;
    double ilosc = 0;
    double wartosc = 0;
    double cena = 0;
    int zaklad = 0;
    int zakladDokumentu = 0;
    int rok = 0;
    int miesiac = 0;
    QDateTime dataWyst;
    QString opis;
};

// A bulk post: the names it holds to its end, the document's line numbers (number -> line key)
// and the document's totals, written once.
struct TdmDokumentyMagazynowe::TZapisZbiorczy {
    int obrot = 0;
    QSet<QString> zasoby;
    std::map<int, int> pozycje;
    KvnCurrency przychod;
    KvnCurrency rozchod;
    // Keys drawn for the new lines, the first one first.
    std::vector<int> klucze;
    // The records' stock on the document's day, read for all of them at the first check that
    // needs it and kept by the lines posted since.
    std::vector<int> stany;
    std::map<int, double> stanNaDzien;
    bool stanyWczytane = false;
    // The records with the document, as the post's lines leave them.
    std::map<int, TDaneStanu> dane;
};

// What one post or deletion of a line works on.
struct TdmDokumentyMagazynowe::TStanLinii {
    TLiniaObrotu linia;
    TLiniaObrotu poprzednia;
    QString opis;
    QString strategia;
    int rok = 0;
    int miesiac = 0;
    double cena = 0;
    double ilosc = 0;
    double wartosc = 0;
    int zaklad = 0;
    // The line was inserted by this post: it has no links and its batch starts empty.
    bool nowa = false;
    std::unique_ptr<TObchodPrzyjecia> obchod;
    std::unique_ptr<TKvnSqlQuery> q;
    // The record as read under the reservation, when it was.
    const TDaneStanu* dane = nullptr;
    // A new line's own batch as the update leaves it: written by the line's insert.
    bool partiaNowej = false;
    TPartia partia;
    QString jestZero;
};

// --- Numbers ---------------------------------------------------------------------------------------

int TdmDokumentyMagazynowe::NumerObrotuMagazynu() {
    TdmDataBase& db = Session();
    auto q = db.NewQuery();
    q->SQL = {QStringLiteral("SELECT NR_DOKUM FROM ObrotyMagazynu"),
              QStringLiteral("WHERE ZAKLAD = :z AND ROK = :r AND MIESIAC = :m AND PRZYCH_ROZCH = :pr"),
              QStringLiteral("  AND TYP_DOKUM = :t") +
                  (TypMaterialu == u"M" ? QString() : QStringLiteral(" AND PODTYP_DOKUM = :pt")),
              QStringLiteral("  AND NR_DOKUM IS NOT NULL ORDER BY NR_DOKUM DESC")};
    q->Params = {Magazyn, Rok, Miesiac, Przych_rozch, Typ_dokum};
    if (TypMaterialu != u"M")
        q->Params << (PodTyp_dokum.isEmpty() ? QStringLiteral("XXX") : PodTyp_dokum);
    q->Open();
    int najwyzszy = 0;
    for (; !q->Eof() && najwyzszy <= 0; q->Next()) {
        bool ok = false;
        const int numer = q->FieldByName(QStringLiteral("NR_DOKUM")).AsString().trimmed().toInt(&ok);
        if (ok)
            najwyzszy = std::max(najwyzszy, numer);
    }
    return najwyzszy + 1;
}

int TdmDokumentyMagazynowe::ObrotyMagazynuAppend(const QDateTime& AData, const QString& ANumer,
                                                 bool AKorekta) {
    const QDateTime ADataWyst = AData.isValid() ? AData : Data_wyst();
    const QDateTime dataPlat = Data_plat();
    if (ADataWyst.date().year() != Rok || ADataWyst.date().month() != Miesiac)
        throw EKvnError(QStringLiteral("Data dokumentu niezgodna z okresem ewidencyjnym"));
    int klucz = 0;
    WSesji([&] {
        klucz = Session().FetchKey(QStringLiteral("DAJ_OBROTYMAGAZYNU"));
        WstawNaglowek(klucz, ADataWyst, dataPlat, ANumer, AKorekta);
    });
    // The next new header of the period defaults to this one's dates.
    m_dataWyst = ADataWyst;
    m_dataPlat = dataPlat;
    return klucz;
}

QString TdmDokumentyMagazynowe::WstawNaglowek(int AKlucz, const QDateTime& ADataWyst,
                                              const QDateTime& ADataPlat, const QString& ANumer,
                                              bool AKorekta) {
    const QString podtyp = PodTyp_dokum.trimmed().isEmpty() ? QStringLiteral("XXX") : PodTyp_dokum;
    TdmDataBase& db = Session();
    const QString wpisany = ANumer.trimmed();
    bool liczbowy = false;
    const qint64 wpisanyNumer = wpisany.toLongLong(&liczbowy);
    QString numer;
    if (wpisany.isEmpty() || liczbowy) {
        // One counter per series; the highest number stored is its floor, so numbers typed or
        // written by other means are never given again.
        const QString seria =
            QStringLiteral("OBROTYMAGAZYNU.%1.%2.%3.%4.%5%6")
                .arg(Magazyn)
                .arg(Rok)
                .arg(Miesiac)
                .arg(Przych_rozch, Typ_dokum, TypMaterialu == u"M" ? QString() : u'.' + podtyp);
        const QString zapamietany = PodTyp_dokum;
        PodTyp_dokum = podtyp;
        const qint64 n = TKvnNumerator(db).Next(
            seria, [&]() -> qint64 { return NumerObrotuMagazynu() - 1; }, liczbowy ? wpisanyNumer : 0);
        PodTyp_dokum = zapamietany;
        numer = QString::number(n);
    } else {
        numer = wpisany;
    }
    numer = numer.right(15).rightJustified(15, u' ');
    if (!wpisany.isEmpty()) {
        auto q = db.NewQuery();
        if (db.IsRecord(*q,
                        {QStringLiteral(
                             "SELECT 1 FROM ObrotyMagazynu WHERE ZAKLAD = :z AND ROK = :r AND MIESIAC = :m"),
                         QStringLiteral("  AND PRZYCH_ROZCH = :pr AND TYP_DOKUM = :t AND NR_DOKUM = :n"),
                         QStringLiteral("  AND (CASE WHEN KOREKTA = 'T' THEN 'T' ELSE 'N' END) = :kor"),
                         QStringLiteral("  AND (:mat = 'M' OR PODTYP_DOKUM = :pt)")},
                        {Magazyn, Rok, Miesiac, Przych_rozch, Typ_dokum, numer,
                         AKorekta ? QStringLiteral("T") : QStringLiteral("N"), TypMaterialu, podtyp}))
            throw EKvnError(QStringLiteral("Istnieje już podany numer dokumentu"));
    }
    auto q = db.NewQuery();
    ZapisNumeru([&] {
        db.QuickExecSQL(
            *q,
            {QStringLiteral("INSERT INTO ObrotyMagazynu (KLUCZ, ZAKLAD, ZAKLAD_PRZYJ, ROK, MIESIAC, "
                            "PRZYCH_ROZCH, TYP_DOKUM, PODTYP_DOKUM, TYP, DATA_WYST, KOREKTA, NR_DOKUM, "
                            "PRZYCHOD, ROZCHOD, DATA_PLAT)"),
             QStringLiteral("VALUES (:k, :z, :zp, :r, :m, :pr, :t, :pt, :tm, :d, :kor, :n, 0, 0, :dp)")},
            {AKlucz, Magazyn, Typ_dokum == u"RW" ? Klucz(Magazyn) : QVariant(), Rok, Miesiac, Przych_rozch,
             Typ_dokum, podtyp, TypMaterialu, ADataWyst, AKorekta ? QStringLiteral("T") : QStringLiteral("N"),
             numer, ADataPlat.isValid() ? QVariant(ADataPlat) : QVariant()});
    });
    return numer;
}

void TdmDokumentyMagazynowe::ZapisNumeru(const std::function<void()>& AZapis) {
    try {
        AZapis();
    } catch (const std::exception& e) {
        if (QString::fromUtf8(e.what()).toUpper().contains(u"OBROTYMAGAZYNU_NUMER"))
            throw EKvnError(QStringLiteral("Istnieje już podany numer dokumentu"));
        throw;
    }
}

// --- Strategy ----------------------------------------------------------------------------------------

QString TdmDokumentyMagazynowe::StrategiaGrupy(const QString& AGrupa) {
    Q_UNUSED(AGrupa)
    if (Magazyn > 0 && !TypMaterialu.isEmpty() &&
        (Magazyn != m_strategiaMagazynu || TypMaterialu != m_strategiaTypu)) {
        m_strategiaMagazynu = Magazyn;
        m_strategiaTypu = TypMaterialu;
        QString strategia;
        auto q = Session().NewQuery();
        if (Czytaj(*q, QStringLiteral("SELECT DANE FROM Zaklady WHERE KLUCZ = :k"), Magazyn)) {
            const TKvnParamList ustawienia(Tekst(*q, "DANE"));
            strategia =
                ustawienia.ReadAsString(QStringLiteral("Domyslne"), QStringLiteral("Strategie_magazynu"))
                    .trimmed();
        }
        if (strategia.isEmpty()) {
            if (const TKvnProgram* program = TKvnProgram::Current())
                strategia =
                    program->Variables
                        .ReadAsString(QStringLiteral("Domyslne"), QStringLiteral("Strategie_magazynu"))
                        .trimmed();
        }
        m_strategia = strategia.isEmpty() ? QStringLiteral("PF") : strategia.toUpper();
    }
    return m_strategia.isEmpty() ? QStringLiteral("PF") : m_strategia;
}

// --- Lines -------------------------------------------------------------------------------------------

TLiniaObrotu TdmDokumentyMagazynowe::PozycjaObrotuPobierz(int AKlucz) {
    TLiniaObrotu l;
    auto q = Session().NewQuery();
    q->SQL = {QStringLiteral("SELECT * FROM PozycjaObrotu WHERE KLUCZ = :k")};
    q->Params = {AKlucz};
    q->Open();
    if (q->IsEmpty())
        return l;
    l.Klucz = AKlucz;
    l.Obrot = Calkowita(*q, "OBROTYMAGAZYNU");
    l.Pozycja = Calkowita(*q, "POZYCJA");
    l.Przych_rozch = Tekst(*q, "PRZYCH_ROZCH").trimmed();
    l.Material = Calkowita(*q, "MATERIAL");
    l.WMagazynie = Calkowita(*q, "WMAGAZYNIE");
    l.Ilosc = Liczba(*q, "ILOSC");
    l.Cena = Kwota(*q, "CENA");
    l.IloscOpak = Liczba(*q, "ILOSCOPAK");
    l.CenaOpak = Liczba(*q, "CENAOPAK");
    l.Wartosc = Kwota(*q, "WARTOSC");
    l.StaraCena = Liczba(*q, "STARACENA");
    l.Dawka = Liczba(*q, "DAWKA");
    l.IloscDawek = Liczba(*q, "ILOSC_DAWEK");
    l.Zuzycie = Liczba(*q, "ZUZYCIE");
    l.Pacjent = Calkowita(*q, "PACJENT");
    l.Pobyt = Calkowita(*q, "POBYT");
    l.Historia = Calkowita(*q, "HISTORIA");
    l.Partia = Calkowita(*q, "PARTIA");
    l.OrygKlucz = Calkowita(*q, "ORYGKLUCZ");
    l.OrygIlosc = Liczba(*q, "ORYGILOSC");
    l.OrygWartosc = Kwota(*q, "ORYGWARTOSC");
    l.PodTyp_dokum = Tekst(*q, "PODTYP_DOKUM").trimmed();
    return l;
}

namespace {

const QStringList kStanZNaglowkiem = {
    QStringLiteral("SELECT W.KLUCZ, W.ILOSC, W.WARTOSC, W.CENA, W.ZAKLAD, O.KLUCZ AS NAGLOWEK, O.ROK,"),
    QStringLiteral("  O.MIESIAC, O.DATA_WYST, O.ZAKLAD AS ZAKLAD_DOKUMENTU, PR.NAZWA_HANDLOWA,"),
    QStringLiteral("  PR.PRODUCENT FROM WMagazynie W"),
    QStringLiteral("  LEFT JOIN Produkty PR ON PR.KLUCZ = W.PRODUKT"),
    QStringLiteral("  LEFT JOIN ObrotyMagazynu O ON O.KLUCZ = :o WHERE W.KLUCZ")};

} // namespace

TdmDokumentyMagazynowe::TDaneStanu TdmDokumentyMagazynowe::DaneStanu(const TKvnSqlQuery& q) {
    TDaneStanu d;
    d.jest = true;
    d.naglowek = Calkowita(q, "NAGLOWEK") > 0;
    d.ilosc = Liczba(q, "ILOSC");
    d.wartosc = Liczba(q, "WARTOSC");
    d.cena = Liczba(q, "CENA");
    d.zaklad = Calkowita(q, "ZAKLAD");
    d.zakladDokumentu = Calkowita(q, "ZAKLAD_DOKUMENTU");
    d.rok = Calkowita(q, "ROK");
    d.miesiac = Calkowita(q, "MIESIAC");
    d.dataWyst = q.FieldByName(QStringLiteral("DATA_WYST")).AsDateTime();
    d.opis = OpisPozycji(Tekst(q, "NAZWA_HANDLOWA"), Tekst(q, "PRODUCENT"));
    return d;
}

TdmDokumentyMagazynowe::TDaneStanu TdmDokumentyMagazynowe::CzytajStan(const TLiniaObrotu& l) {
    // A bulk post read its records once and follows the writes of its lines.
    if (m_zbiorczy && m_zbiorczy->obrot == l.Obrot)
        if (const auto it = m_zbiorczy->dane.find(l.WMagazynie); it != m_zbiorczy->dane.end())
            return it->second;
    auto q = Session().NewQuery();
    q->SQL = kStanZNaglowkiem;
    q->SQL.last() += QStringLiteral(" = :k");
    q->Params = {l.Obrot, l.WMagazynie};
    q->Open();
    if (q->IsEmpty())
        return {};
    return DaneStanu(*q);
}

void TdmDokumentyMagazynowe::CzytajStany(TZapisZbiorczy& z) {
    auto q = Session().NewQuery();
    constexpr std::size_t kNaRaz = kKluczyNaRaz;
    for (std::size_t i = 0; i < z.stany.size(); i += kNaRaz) {
        QStringList klucze;
        QVariantList params{z.obrot};
        for (std::size_t j = i; j < std::min(z.stany.size(), i + kNaRaz); ++j) {
            klucze << QStringLiteral(":k%1").arg(j - i);
            params << z.stany[j];
        }
        q->SQL = kStanZNaglowkiem;
        q->SQL.last() += QStringLiteral(" IN (") + klucze.join(QStringLiteral(", ")) + u')';
        q->Params = params;
        q->Open();
        for (; !q->Eof(); q->Next())
            z.dane[Calkowita(*q, "KLUCZ")] = DaneStanu(*q);
        q->Close();
    }
}

void TdmDokumentyMagazynowe::PozycjaObrotuTesty(const TLiniaObrotu& l, const TLiniaObrotu& p, bool AUsuwanie,
                                                bool AWstepne, const TDaneStanu* AStan) {
    // Before the reservation a stock record read as missing is left to the check under it: the
    // line and its record are read again there, and that check decides.
    if (AWstepne && l.Material <= 0 && l.WMagazynie > 0)
        return;
    if (!AUsuwanie) {
        if (l.Przych_rozch == u"/" && R2(l.Wartosc) == 0)
            throw EKvnError(QStringLiteral("Brak wartości przeszacowania"));
        if (R4(l.Ilosc) == 0 && R2(l.Wartosc) == 0 && R4(l.OrygIlosc) == 0 && R2(l.OrygWartosc) == 0)
            throw EKvnError(QStringLiteral("Brak ilości i wartości"));
        if (l.Material <= 0 || l.WMagazynie <= 0)
            throw EKvnError(QStringLiteral("Brak opisu materiału"));
        if (l.Przych_rozch == u"-" && !m_podanie && R4(l.Dawka - l.Zuzycie) > 0)
            throw EKvnError(QStringLiteral("Podano więcej niż zużyto ?"));
    }
    const TDaneStanu przeczytany = AStan ? TDaneStanu{} : CzytajStan(l);
    const TDaneStanu& stan = AStan ? *AStan : przeczytany;
    if (!stan.jest) {
        if (AWstepne)
            return;
        throw EKvnError(QStringLiteral("Brak opisu materiału"));
    }
    if (stan.zakladDokumentu > 0 && stan.zaklad != stan.zakladDokumentu)
        throw EKvnError(QStringLiteral("Błąd wewnętrzny - niezgodność magazynów dokumentu i produktu"));
    const double zmiana =
        AUsuwanie ? -R4(l.Ilosc - l.OrygIlosc) : R4(l.Ilosc - l.OrygIlosc - (p.Ilosc - p.OrygIlosc));
    const auto test = [&](double ilosc) {
        if (l.Przych_rozch == u"-")
            return R4(ilosc - zmiana) >= 0 || zmiana <= 0;
        if (l.Przych_rozch == u"+")
            return R4(zmiana + ilosc) >= 0 || zmiana >= 0;
        return true;
    };
    if (!test(stan.ilosc))
        throw EKvnError(stan.opis + kKoniecLinii + QStringLiteral("Brak odpowiedniej ilości na stanie"));
    // The stock on the document's day sums the record's lines: it is read once, under the
    // reservation, where no other posting can change it; a change that adds to the stock (or a
    // revaluation) passes whatever the sum.
    const bool mozeBrakowac =
        (l.Przych_rozch == u"-" && zmiana > 0) || (l.Przych_rozch == u"+" && zmiana < 0);
    if (!stan.dataWyst.isValid() || AWstepne || !mozeBrakowac)
        return;
    // The record's stock up to the end of the document's day, from its lines.
    auto s = Session().NewQuery();
    const QStringList suma = {
        QStringLiteral(
            "SELECT P.WMAGAZYNIE, COALESCE(SUM(CASE P.PRZYCH_ROZCH WHEN '+' THEN 1 WHEN '-' THEN -1"),
        QStringLiteral("  ELSE 0 END * (COALESCE(P.ILOSC, 0) - COALESCE(P.ORYGILOSC, 0))), 0) AS ILOSC"),
        // The record's lines first (a receipt document may hold tens of thousands), then their headers.
        QStringLiteral("FROM PozycjaObrotu P JOIN ObrotyMagazynu O ON O.KLUCZ = P.OBROTYMAGAZYNU + 0"),
        QStringLiteral("WHERE O.MIESIAC > 0 AND O.DATA_WYST < :d AND P.WMAGAZYNIE")};
    const QDateTime koniecDnia(stan.dataWyst.date().addDays(1), QTime(0, 0));
    double naDzien = 0;
    if (TZapisZbiorczy* z = m_zbiorczy; z && z->obrot == l.Obrot) {
        // A bulk post's lines share the document's day and hold all their records: their stocks
        // are read together once, then followed line by line.
        if (!z->stanyWczytane) {
            z->stanyWczytane = true;
            constexpr std::size_t kNaRaz = kKluczyNaRaz;
            for (std::size_t i = 0; i < z->stany.size(); i += kNaRaz) {
                QStringList klucze;
                QVariantList params{koniecDnia};
                for (std::size_t j = i; j < std::min(z->stany.size(), i + kNaRaz); ++j) {
                    klucze << QStringLiteral(":k%1").arg(j - i);
                    params << z->stany[j];
                    z->stanNaDzien[z->stany[j]] = 0;
                }
                s->SQL = suma;
                s->SQL.last() += QStringLiteral(" IN (") + klucze.join(QStringLiteral(", ")) +
                                 QStringLiteral(") GROUP BY P.WMAGAZYNIE");
                s->Params = params;
                s->Open();
                for (; !s->Eof(); s->Next())
                    z->stanNaDzien[Calkowita(*s, "WMAGAZYNIE")] = R4(Liczba(*s, "ILOSC"));
                s->Close();
            }
        }
        naDzien = z->stanNaDzien[l.WMagazynie];
    } else {
        s->SQL = suma;
        s->SQL.last() += QStringLiteral(" = :k GROUP BY P.WMAGAZYNIE");
        s->Params = {koniecDnia, l.WMagazynie};
        s->Open();
        naDzien = s->IsEmpty() ? 0.0 : R4(Liczba(*s, "ILOSC"));
    }
    if (!test(naDzien))
        throw EKvnError(stan.opis + kKoniecLinii +
                        QStringLiteral("Brak odpowiedniej ilości na stanie na : ") +
                        stan.dataWyst.date().toString(QStringLiteral("dd-MM-yyyy")));
}

int TdmDokumentyMagazynowe::PozycjaObrotuZapisz(TLiniaObrotu& ALinia,
                                                const std::function<void(double)>& ASrodku) {
    ZapiszLinie(ALinia, false, ASrodku);
    return ALinia.Klucz;
}

namespace {

QString NazwaStanu(int AWMagazynie) {
    return QStringLiteral("WMAGAZYNIE.%1*").arg(AWMagazynie);
}
QString NazwaDokumentu(int AObrot) {
    return QStringLiteral("OBROTYMAGAZYNU.%1*").arg(AObrot);
}

} // namespace

void TdmDokumentyMagazynowe::ZapiszLinie(TLiniaObrotu& ALinia, bool AUsuwanie,
                                         const std::function<void(double)>& ASrodku) {
    TdmDataBase& db = Session();
    if (ALinia.Przych_rozch.isEmpty() || ALinia.Przych_rozch == u"*")
        ALinia.Przych_rozch = QStringLiteral("-");
    if (ALinia.Przych_rozch == u"+")
        ALinia.Wartosc = ALinia.Wartosc.Rounded(2);
    ALinia.Ilosc = R4(ALinia.Ilosc);
    // A line takes the index entry of its stock record and the subtype of its document.
    const auto uzupelnij = [&] {
        if (AUsuwanie || (ALinia.Material > 0 && !ALinia.PodTyp_dokum.isEmpty()))
            return;
        auto q = db.NewQuery();
        q->SQL = {QStringLiteral("SELECT W.MATERIAL, O.PODTYP_DOKUM FROM WMagazynie W"),
                  QStringLiteral("  LEFT JOIN ObrotyMagazynu O ON O.KLUCZ = :o WHERE W.KLUCZ = :k")};
        q->Params = {ALinia.Obrot, ALinia.WMagazynie};
        q->Open();
        if (!q->IsEmpty()) {
            if (ALinia.Material <= 0)
                ALinia.Material = Calkowita(*q, "MATERIAL");
            if (ALinia.PodTyp_dokum.isEmpty())
                ALinia.PodTyp_dokum = Tekst(*q, "PODTYP_DOKUM").trimmed();
        }
    };
    uzupelnij();
    // A bulk post holds the record and the document already, in its transaction: the checks run
    // once, under the reservation.
    if (m_zbiorczy && m_zbiorczy->zasoby.contains(NazwaStanu(ALinia.WMagazynie)) &&
        m_zbiorczy->zasoby.contains(NazwaDokumentu(ALinia.Obrot))) {
        ZapiszLiniePodRezerwacja(ALinia, AUsuwanie, ASrodku, uzupelnij);
        return;
    }
    // The checks run first without the reservation, so a plain shortage is told at once.
    const TLiniaObrotu przed = ALinia.Klucz > 0 ? PozycjaObrotuPobierz(ALinia.Klucz) : TLiniaObrotu{};
    PozycjaObrotuTesty(ALinia, przed, AUsuwanie, true);
    // The document's totals are shared by every workstation posting onto it (the ward's day
    // document): its name is taken with the record's, before anything is written, so a refusal
    // leaves no changed batch or stock record to be rolled back, and the totals are written in
    // turn.
    PodRezerwacja({NazwaStanu(ALinia.WMagazynie), NazwaDokumentu(ALinia.Obrot)},
                  [&] { ZapiszLiniePodRezerwacja(ALinia, AUsuwanie, ASrodku, uzupelnij); });
}

void TdmDokumentyMagazynowe::PozycjeObrotuZapisz(std::vector<TLiniaObrotu>& ALinie,
                                                 const std::vector<int>& ANoweStany) {
    if (ALinie.empty())
        return;
    if (m_zbiorczy)
        throw EKvnError(QStringLiteral("Błąd wewnętrzny - zapis pozycji już trwa"));
    TdmDataBase& db = Session();
    // Records made in the caller's open transaction are its own until it commits; in a
    // transaction of this post's own they were committed before it, so they are reserved.
    const QSet<int> nowe = db.InTransaction() ? QSet<int>(ANoweStany.begin(), ANoweStany.end()) : QSet<int>();
    const int obrot = ALinie.front().Obrot;
    QStringList zasoby{NazwaDokumentu(obrot)};
    QStringList wlasne;
    for (const TLiniaObrotu& l : ALinie) {
        if (l.Obrot != obrot)
            throw EKvnError(QStringLiteral("Błąd wewnętrzny - pozycje różnych dokumentów"));
        (nowe.contains(l.WMagazynie) ? wlasne : zasoby) << NazwaStanu(l.WMagazynie);
    }
    zasoby.removeDuplicates();
    WSesji([&] {
        TZapisZbiorczy z;
        z.obrot = obrot;
        auto q = db.NewQuery();
        q->SQL = {QStringLiteral("SELECT KLUCZ, POZYCJA FROM PozycjaObrotu WHERE OBROTYMAGAZYNU = :o")};
        q->Params = {obrot};
        PodRezerwacjaZbiorcza(zasoby, [&] {
            // The numbers are read under the document's name: no other workstation adds lines
            // to it meanwhile.
            q->Open();
            for (; !q->Eof(); q->Next())
                if (!q->FieldByName(QStringLiteral("POZYCJA")).IsNull())
                    z.pozycje[Calkowita(*q, "POZYCJA")] = Calkowita(*q, "KLUCZ");
            q->Close();
            for (const QStringList* nazwy : {&zasoby, &wlasne})
                for (const QString& nazwa : *nazwy)
                    z.zasoby.insert(nazwa);
            for (const TLiniaObrotu& l : ALinie)
                z.stany.push_back(l.WMagazynie);
            std::sort(z.stany.begin(), z.stany.end());
            z.stany.erase(std::unique(z.stany.begin(), z.stany.end()), z.stany.end());
            // The new lines' keys from the key source in one statement, taken from the back.
            const int nowe = static_cast<int>(std::count_if(
                ALinie.begin(), ALinie.end(), [](const TLiniaObrotu& l) { return l.Klucz <= 0; }));
            if (nowe > 0) {
                z.klucze = Klucze(QStringLiteral("DAJ_POZYCJAOBROTU"), nowe);
                std::reverse(z.klucze.begin(), z.klucze.end());
            }
            CzytajStany(z);
            m_zbiorczy = &z;
            const auto koniec = qScopeGuard([this] { m_zbiorczy = nullptr; });
            for (TLiniaObrotu& l : ALinie)
                ZapiszLinie(l, false, {});
            m_zbiorczy = nullptr;
            if (z.przychod != KvnCurrency() || z.rozchod != KvnCurrency())
                db.QuickExecSQL(
                    *q,
                    {QStringLiteral(
                         "UPDATE ObrotyMagazynu SET PRZYCHOD = ROUND(COALESCE(PRZYCHOD, 0) + :p, 2),"),
                     QStringLiteral("  ROZCHOD = ROUND(COALESCE(ROZCHOD, 0) + :r, 2) WHERE KLUCZ = :k")},
                    {QVariant::fromValue(z.przychod.Rounded(2).ToDouble()),
                     QVariant::fromValue(z.rozchod.Rounded(2).ToDouble()), obrot});
        });
    });
}

std::vector<int> TdmDokumentyMagazynowe::Klucze(const QString& AProcedura, int AIle) {
    std::vector<int> klucze;
    if (AIle <= 0)
        return klucze;
    // The name is written into the statement: only the module's own key procedures.
    if (AProcedura != u"DAJ_POZYCJAOBROTU" && AProcedura != u"DAJ_WMAGAZYNIE")
        throw EKvnError(QStringLiteral("Niepoprawna nazwa procedury: %1").arg(AProcedura));
    auto q = Session().NewQuery();
    q->SQL = {QStringLiteral("EXECUTE BLOCK (N INTEGER = :n) RETURNS (KLUCZ INTEGER) AS"),
              QStringLiteral("DECLARE I INTEGER = 0;"),
              QStringLiteral("BEGIN"),
              QStringLiteral("  WHILE (I < N) DO BEGIN"),
              QStringLiteral("    SELECT KLUCZ FROM ") + AProcedura + QStringLiteral(" INTO :KLUCZ;"),
              QStringLiteral("    SUSPEND;"),
              QStringLiteral("    I = I + 1;"),
              QStringLiteral("  END"),
              QStringLiteral("END")};
    q->Params = {AIle};
    q->Open();
    for (; !q->Eof(); q->Next())
        klucze.push_back(Calkowita(*q, "KLUCZ"));
    q->Close();
    return klucze;
}

std::vector<int> TdmDokumentyMagazynowe::NoweKluczeStanow(int AIle) {
    std::vector<int> klucze;
    WSesji([&] { klucze = Klucze(QStringLiteral("DAJ_WMAGAZYNIE"), AIle); });
    return klucze;
}

void TdmDokumentyMagazynowe::ZapiszLiniePodRezerwacja(TLiniaObrotu& ALinia, bool AUsuwanie,
                                                      const std::function<void(double)>& ASrodku,
                                                      const std::function<void()>& AUzupelnij) {
    TdmDataBase& db = Session();
    TStanLinii st;
    st.q = db.NewQuery();
    // Under the reservation the line and the record are read again: another workstation may
    // have changed them since, and a back-dated issue must see the issues posted meanwhile.
    st.poprzednia = ALinia.Klucz > 0 ? PozycjaObrotuPobierz(ALinia.Klucz) : TLiniaObrotu{};
    if (ALinia.Klucz > 0 && st.poprzednia.Klucz == 0) {
        if (AUsuwanie)
            return;
        throw EKvnError(QStringLiteral("Pozycja została usunięta przez innego użytkownika"));
    }
    if (AUsuwanie)
        ALinia = st.poprzednia;
    AUzupelnij();
    const TDaneStanu dane = CzytajStan(ALinia);
    PozycjaObrotuTesty(ALinia, st.poprzednia, AUsuwanie, false, &dane);
    TKvnSqlQuery& q = *st.q;
    const bool nowa = ALinia.Klucz <= 0;
    TZapisZbiorczy* zbiorczy = m_zbiorczy && m_zbiorczy->obrot == ALinia.Obrot ? m_zbiorczy : nullptr;
    if (!AUsuwanie && ALinia.Pozycja > 0) {
        // A bulk post knows the document's numbers; a single line asks.
        const bool powtorzona =
            zbiorczy
                ? zbiorczy->pozycje.contains(ALinia.Pozycja) &&
                      zbiorczy->pozycje.at(ALinia.Pozycja) != ALinia.Klucz
                : db.IsRecord(q,
                              {QStringLiteral("SELECT 1 FROM PozycjaObrotu WHERE OBROTYMAGAZYNU = :o AND "
                                              "POZYCJA = :p AND KLUCZ <> :k")},
                              {ALinia.Obrot, ALinia.Pozycja, ALinia.Klucz});
        if (powtorzona)
            throw EKvnError(QStringLiteral("Powtórzenie liczby porządkowej"));
    }
    if (nowa) {
        if (zbiorczy && !zbiorczy->klucze.empty()) {
            ALinia.Klucz = zbiorczy->klucze.back();
            zbiorczy->klucze.pop_back();
        } else
            ALinia.Klucz = db.FetchKey(QStringLiteral("DAJ_POZYCJAOBROTU"));
        if (ALinia.Partia <= 0)
            ALinia.Partia = ALinia.Klucz;
        if (ALinia.Pozycja < 0 || (ALinia.Pozycja == 0 && !ALinia.LiniaProduktu)) {
            if (zbiorczy) {
                ALinia.Pozycja = (zbiorczy->pozycje.empty() ? 0 : zbiorczy->pozycje.rbegin()->first) + 1;
            } else {
                const auto najwyzsza = db.QuickExecSQL(
                    q,
                    {QStringLiteral("SELECT MAX(POZYCJA) AS P FROM PozycjaObrotu WHERE OBROTYMAGAZYNU = :o")},
                    {ALinia.Obrot}, QStringLiteral("P"));
                ALinia.Pozycja = (najwyzsza && !najwyzsza->IsNull() ? najwyzsza->AsInteger() : 0) + 1;
            }
        }
    }
    if (ALinia.Partia <= 0)
        ALinia.Partia = ALinia.Klucz;
    st.linia = ALinia;
    st.nowa = nowa;
    st.dane = &dane;
    const double poprzedniaWartosc = R2(st.poprzednia.Wartosc - st.poprzednia.OrygWartosc);
    double wartosc =
        AUsuwanie ? -poprzedniaWartosc : R2(ALinia.Wartosc - ALinia.OrygWartosc - Waluta(poprzedniaWartosc));
    const double ilosc =
        AUsuwanie ? -R4(st.poprzednia.Ilosc - st.poprzednia.OrygIlosc)
                  : R4(ALinia.Ilosc - ALinia.OrygIlosc - (st.poprzednia.Ilosc - st.poprzednia.OrygIlosc));
    // A new line is written once, after its stock update, with its batch and value as the update
    // left them; nothing in the update reads the line's own row.
    ZmianaStanuMagazynu(st, wartosc, ilosc, AUsuwanie);
    // The bulk post's stock of the day follows the line (its document's lines count in it).
    if (zbiorczy && zbiorczy->stanyWczytane && dane.miesiac > 0 &&
        zbiorczy->stanNaDzien.contains(ALinia.WMagazynie)) {
        double& naDzien = zbiorczy->stanNaDzien[ALinia.WMagazynie];
        if (ALinia.Przych_rozch == u"+")
            naDzien = R4(naDzien + ilosc);
        else if (ALinia.Przych_rozch == u"-")
            naDzien = R4(naDzien - ilosc);
    }
    double zmianaWartosci = 0;
    if (AUsuwanie) {
        zmianaWartosci = -(ALinia.Przych_rozch == u"-" ? poprzedniaWartosc : RozchodLinii(st.poprzednia));
        db.QuickExecSQL(q, {QStringLiteral("DELETE FROM PozycjaObrotu WHERE KLUCZ = :k")}, {ALinia.Klucz});
        if (zbiorczy)
            zbiorczy->pozycje.erase(ALinia.Pozycja);
    } else {
        // An issue is worth what it took: the value before the change, the corrected line's
        // value and the change the update gave back. A price set on the line by its caller does
        // not count twice.
        if (ALinia.Przych_rozch == u"-")
            ALinia.Wartosc = (Waluta(poprzedniaWartosc) + ALinia.OrygWartosc + Waluta(wartosc)).Rounded(2);
        if (ALinia.Przych_rozch == u"-" && R4(ALinia.Ilosc) != 0 && ALinia.Cena == KvnCurrency())
            ALinia.Cena = Waluta(RoundValue(Iloraz(ALinia.Wartosc.ToDouble(), ALinia.Ilosc), 4));
        zmianaWartosci = ALinia.Przych_rozch == u"-"
                             ? R2(ALinia.Wartosc - ALinia.OrygWartosc - Waluta(poprzedniaWartosc))
                             : R2(RozchodLinii(ALinia) - RozchodLinii(st.poprzednia));
        if (nowa) {
            const TPartia& b = st.partia;
            const QStringList insert = {
                QStringLiteral(
                    "INSERT INTO PozycjaObrotu (KLUCZ, OBROTYMAGAZYNU, POZYCJA, PRZYCH_ROZCH, MATERIAL,"),
                QStringLiteral("  WMAGAZYNIE, ILOSC, CENA, ILOSCOPAK, CENAOPAK, WARTOSC, STARACENA, DAWKA, "
                               "ILOSC_DAWEK,"),
                QStringLiteral(
                    "  ZUZYCIE, PACJENT, POBYT, HISTORIA, PARTIA, ORYGKLUCZ, ORYGILOSC, ORYGWARTOSC,"),
                QStringLiteral("  PODTYP_DOKUM, PARTIILOSC, PARTIWARTOSC, ZDJETO_ILOSCI, ZDJETO_WARTOSCI, "
                               "JEST_ZERO, UTWORZYL,"),
                QStringLiteral(
                    "  UTWORZONO) VALUES (:k, :o, :p, :pr, :m, :wm, :i, :c, :io, :co, :w, :sc, :d, :id, :z,"),
                QStringLiteral("  :pac, :pob, :h, :pa, :ok, :oi, :ow, :pt, :pi, :pw, :zi, :zw, :jz, :u, "
                               "CURRENT_TIMESTAMP)")};
            // A line number taken meanwhile by another workstation on the same document moves on;
            // only the insert is tried again, the stock was updated once above.
            for (int proba = 0;; ++proba) {
                try {
                    db.QuickExecSQL(
                        q, insert,
                        {ALinia.Klucz,
                         ALinia.Obrot,
                         ALinia.Pozycja,
                         ALinia.Przych_rozch,
                         Klucz(ALinia.Material),
                         ALinia.WMagazynie,
                         ALinia.Ilosc,
                         ALinia.Cena.ToDouble(),
                         ALinia.IloscOpak,
                         ALinia.CenaOpak,
                         ALinia.Wartosc.ToDouble(),
                         ALinia.StaraCena,
                         ALinia.Dawka,
                         ALinia.IloscDawek,
                         ALinia.Zuzycie,
                         Klucz(ALinia.Pacjent),
                         Klucz(ALinia.Pobyt),
                         Klucz(ALinia.Historia),
                         ALinia.Partia,
                         ALinia.OrygKlucz,
                         ALinia.OrygIlosc,
                         ALinia.OrygWartosc.ToDouble(),
                         ALinia.PodTyp_dokum,
                         st.partiaNowej ? b.partiIlosc : 0.0,
                         st.partiaNowej ? b.partiWartosc : 0.0,
                         st.partiaNowej ? b.zdjetoIlosci : 0.0,
                         st.partiaNowej ? b.zdjetoWartosci : 0.0,
                         st.partiaNowej && !st.jestZero.isEmpty() ? QVariant(st.jestZero) : QVariant(),
                         Klucz(db.UserKey())});
                    break;
                } catch (const std::exception& e) {
                    if (proba > 100 ||
                        !QString::fromUtf8(e.what()).toUpper().contains(u"POZYCJAOBROTU_XDOKUMENT"))
                        throw;
                    ++ALinia.Pozycja;
                }
            }
        } else {
            db.QuickExecSQL(
                q,
                {QStringLiteral(
                     "UPDATE PozycjaObrotu SET POZYCJA = :p, MATERIAL = :m, WMAGAZYNIE = :wm, ILOSC = :i,"),
                 QStringLiteral("  CENA = :c, ILOSCOPAK = :io, CENAOPAK = :co, WARTOSC = :w, STARACENA = "
                                ":sc, DAWKA = :d,"),
                 QStringLiteral(
                     "  ILOSC_DAWEK = :id, ZUZYCIE = :z, ZMIENIAL = :u, ZMIENIANO = CURRENT_TIMESTAMP"),
                 QStringLiteral("WHERE KLUCZ = :k")},
                {ALinia.Pozycja, Klucz(ALinia.Material), ALinia.WMagazynie, ALinia.Ilosc,
                 ALinia.Cena.ToDouble(), ALinia.IloscOpak, ALinia.CenaOpak, ALinia.Wartosc.ToDouble(),
                 ALinia.StaraCena, ALinia.Dawka, ALinia.IloscDawek, ALinia.Zuzycie, Klucz(db.UserKey()),
                 ALinia.Klucz});
        }
        if (zbiorczy) {
            if (st.poprzednia.Klucz > 0)
                zbiorczy->pozycje.erase(st.poprzednia.Pozycja);
            if (ALinia.Pozycja > 0)
                zbiorczy->pozycje[ALinia.Pozycja] = ALinia.Klucz;
        }
    }
    // What the ledger posts of this change: the line before it and after it.
    m_przedZmiana = st.poprzednia;
    if (m_przedZmiana.Klucz <= 0)
        m_przedZmiana.Przych_rozch = ALinia.Przych_rozch;
    m_poZmianie = AUsuwanie ? TLiniaObrotu{} : ALinia;
    if (ASrodku)
        ASrodku(zmianaWartosci);
}

// --- The stock update ---------------------------------------------------------------------------------

void TdmDokumentyMagazynowe::ZmianaStanuMagazynu(TStanLinii& st, double& v, double q, bool AUsuwanie) {
    if (R2(v) == 0 && R4(q) == 0)
        return;
    TdmDataBase& db = Session();
    TKvnSqlQuery& s = *st.q;
    const TLiniaObrotu& l = st.linia;
    const QString d = l.Przych_rozch;
    st.strategia = StrategiaGrupy();
    const QChar wycena = st.strategia.at(0);
    // The record as the checks read it under the reservation: nothing has written it since.
    const TDaneStanu przeczytany = st.dane ? TDaneStanu{} : CzytajStan(l);
    const TDaneStanu& dane = st.dane ? *st.dane : przeczytany;
    if (!dane.jest || !dane.naglowek)
        throw EKvnError(QStringLiteral("Brak wskazanego stanu magazynowego"));
    st.rok = dane.rok;
    st.miesiac = dane.miesiac;
    st.ilosc = dane.ilosc;
    st.wartosc = dane.wartosc;
    st.cena = dane.cena;
    st.zaklad = dane.zaklad;
    st.opis = dane.opis;
    double pobrano = 0;
    if (d == u"-") {
        if (q > 0) {
            pobrano = RozchodZPartii(st, l.Partia, false, q, 0);
        } else if (q < 0) {
            double zwrot = 0;
            WycofanieRozchodu(st, -q, zwrot, pobrano);
        }
        if ((wycena == u'S' || wycena == u'W') && !AUsuwanie && R4(st.cena) != 0) {
            v = R2(st.cena * q);
            if (wycena == u'W' && R4(st.ilosc - q) == 0)
                v = R2(st.wartosc);
        } else if (!AUsuwanie) {
            v = pobrano;
        }
    }
    // The batch record: the line itself, or the batch it belongs to.
    TPartia partia;
    const bool wlasna = l.Klucz == l.Partia;
    // A line inserted by this post is its own empty batch: nothing to read.
    const bool pustaWlasna = st.nowa && wlasna;
    if (pustaWlasna) {
        partia.klucz = l.Partia;
    } else {
        s.SQL = {QStringLiteral("SELECT KLUCZ, PARTIILOSC, PARTIWARTOSC, ZDJETO_ILOSCI, ZDJETO_WARTOSCI"),
                 QStringLiteral("FROM PozycjaObrotu WHERE KLUCZ = :k")};
        s.Params = {l.Partia};
        s.Open();
        if (!s.IsEmpty())
            partia = {l.Partia, Liczba(s, "PARTIILOSC"), Liczba(s, "PARTIWARTOSC"),
                      Liczba(s, "ZDJETO_ILOSCI"), Liczba(s, "ZDJETO_WARTOSCI")};
        s.Close();
    }
    const bool bezZapisu = AUsuwanie && wlasna;
    // A revaluation changes only the value of the batch it names.
    const double N = R4(partia.partiIlosc + (d == u"/" && !wlasna ? 0.0 : q));
    const double nowaWartosc = R4(partia.partiWartosc + v);
    double U = 0;
    if (!bezZapisu) {
        partia.partiIlosc = N;
        partia.partiWartosc = nowaWartosc;
        U = N > 0 ? Iloraz(nowaWartosc, N) : 0.0;
    }
    // A new line's own batch has no withdrawals taken from it yet.
    if (d == u"+" && !pustaWlasna) {
        s.SQL = {
            QStringLiteral("SELECT ROZCHOD, ILOSC, WARTOSC, KOREKTAWARTOSCI FROM ListaPrzychodowDlaRozchodu"),
            QStringLiteral("WHERE PRZYCHOD = :p ORDER BY ROZCHOD")};
        s.Params = {l.Partia};
        s.Open();
        struct Link {
            int rozchod;
            double ilosc, wartosc, korekta;
        };
        std::vector<Link> linki;
        for (; !s.Eof(); s.Next())
            linki.push_back({Calkowita(s, "ROZCHOD"), Liczba(s, "ILOSC"), Liczba(s, "WARTOSC"),
                             Liczba(s, "KOREKTAWARTOSCI")});
        s.Close();
        double M = N;
        auto w = db.NewQuery();
        // The issues that lose their cover here take it from the record's other batches: those
        // batches and the issues' links are read once for the walk and written at its end.
        const auto obchod = [&]() -> TObchodPrzyjecia& {
            if (st.obchod)
                return *st.obchod;
            st.obchod = std::make_unique<TObchodPrzyjecia>();
            TObchodPrzyjecia& o = *st.obchod;
            auto r = db.NewQuery();
            r->SQL = {
                QStringLiteral("SELECT KLUCZ, PARTIILOSC, PARTIWARTOSC, ZDJETO_ILOSCI, ZDJETO_WARTOSCI"),
                QStringLiteral("FROM PozycjaObrotu WHERE WMAGAZYNIE = :w AND PRZYCH_ROZCH = '+'"),
                QStringLiteral("  AND PARTIA = KLUCZ AND (JEST_ZERO IS NULL OR JEST_ZERO <> 'T')"),
                QStringLiteral("  AND KLUCZ <> :p ORDER BY KLUCZ + 0 ") +
                    (st.strategia.size() > 1 && st.strategia.at(1) == u'L' ? QStringLiteral("DESC")
                                                                           : QStringLiteral("ASC"))};
            r->Params = {l.WMagazynie, l.Partia};
            r->Open();
            for (; !r->Eof(); r->Next())
                o.partie.push_back({Calkowita(*r, "KLUCZ"), Liczba(*r, "PARTIILOSC"),
                                    Liczba(*r, "PARTIWARTOSC"), Liczba(*r, "ZDJETO_ILOSCI"),
                                    Liczba(*r, "ZDJETO_WARTOSCI")});
            r->Close();
            o.zmienione.assign(o.partie.size(), false);
            r->SQL = {QStringLiteral("SELECT L.ROZCHOD, L.PRZYCHOD, L.KOLEJNOSC, L.ILOSC, L.WARTOSC"),
                      QStringLiteral("FROM ListaPrzychodowDlaRozchodu L WHERE L.ROZCHOD IN"),
                      QStringLiteral(
                          "  (SELECT R.ROZCHOD FROM ListaPrzychodowDlaRozchodu R WHERE R.PRZYCHOD = :p)")};
            r->Params = {l.Partia};
            r->Open();
            for (; !r->Eof(); r->Next())
                o.linki[Calkowita(*r, "ROZCHOD")][Calkowita(*r, "PRZYCHOD")] = {
                    Calkowita(*r, "KOLEJNOSC"), Liczba(*r, "ILOSC"), Liczba(*r, "WARTOSC")};
            r->Close();
            return o;
        };
        for (const Link& link : linki) {
            const double Q = link.ilosc;
            const double W = link.wartosc;
            const double P = Iloraz(W, Q);
            if (R4(M - Q) >= 0) {
                const double korekta = R2((U - P) * Q);
                if (R2(korekta - link.korekta) != 0)
                    db.QuickExecSQL(
                        *w,
                        {QStringLiteral("UPDATE ListaPrzychodowDlaRozchodu SET KOREKTAWARTOSCI = :kw"),
                         QStringLiteral("WHERE PRZYCHOD = :p AND ROZCHOD = :r")},
                        {korekta, l.Partia, link.rozchod});
                M = R4(M - Q);
                continue;
            }
            double niepokrytaIlosc = Q;
            double niepokrytaWartosc = W;
            if (R4(M) > 0) {
                const double ilosc = M;
                const double wartosc = R2(P * M);
                db.QuickExecSQL(
                    *w,
                    {QStringLiteral("UPDATE ListaPrzychodowDlaRozchodu SET ILOSC = :i, WARTOSC = :w,"),
                     QStringLiteral("  KOREKTAWARTOSCI = :kw WHERE PRZYCHOD = :p AND ROZCHOD = :r")},
                    {ilosc, wartosc, R2(U * M - wartosc), l.Partia, link.rozchod});
                niepokrytaIlosc = R4(Q - ilosc);
                niepokrytaWartosc = R2(W - wartosc);
                M = 0;
            } else {
                obchod().usuniete << link.rozchod;
                obchod().linki[link.rozchod].erase(l.Partia);
            }
            RozchodZPartii(st, link.rozchod, true, niepokrytaIlosc, niepokrytaWartosc);
            if (!bezZapisu) {
                partia.zdjetoIlosci = R4(partia.zdjetoIlosci - niepokrytaIlosc);
                partia.zdjetoWartosci = R2(partia.zdjetoWartosci - niepokrytaWartosc);
            }
        }
        if (st.obchod)
            ZapiszObchod(st);
    }
    if (!bezZapisu) {
        QString jestZero;
        if (d == u"+")
            jestZero = R4(partia.partiIlosc - partia.zdjetoIlosci) > 0 ? QString() : QStringLiteral("T");
        else if (partia.klucz > 0 && !pustaWlasna) {
            auto z = db.NewQuery();
            const auto stary =
                db.QuickExecSQL(*z, {QStringLiteral("SELECT JEST_ZERO FROM PozycjaObrotu WHERE KLUCZ = :k")},
                                {partia.klucz}, QStringLiteral("JEST_ZERO"));
            jestZero = stary ? stary->AsString() : QString();
        }
        if (pustaWlasna) {
            // The new line is not written yet: its insert carries the batch.
            st.partiaNowej = true;
            st.partia = partia;
            st.jestZero = jestZero;
        } else
            db.QuickExecSQL(
                s,
                {QStringLiteral(
                     "UPDATE PozycjaObrotu SET PARTIILOSC = :i, PARTIWARTOSC = :w, ZDJETO_ILOSCI = :zi,"),
                 QStringLiteral("  ZDJETO_WARTOSCI = :zw, JEST_ZERO = :jz WHERE KLUCZ = :k")},
                {partia.partiIlosc, partia.partiWartosc, partia.zdjetoIlosci, partia.zdjetoWartosci,
                 jestZero.isEmpty() ? QVariant() : QVariant(jestZero), l.Partia});
    }
    // The stock record and the document's totals.
    double iloscStanu = st.ilosc;
    double wartoscStanu = st.wartosc;
    double cenaStanu = st.cena;
    double przychod = 0;
    double rozchod = 0;
    const double zmianaPrzychodu =
        AUsuwanie ? -PrzychodLinii(st.poprzednia) : R2(PrzychodLinii(l) - PrzychodLinii(st.poprzednia));
    const double zmianaRozchodu =
        AUsuwanie ? -RozchodLinii(st.poprzednia) : R2(RozchodLinii(l) - RozchodLinii(st.poprzednia));
    if (d == u"+") {
        iloscStanu += q;
        wartoscStanu += v;
        przychod = v;
    } else if (d == u"-") {
        iloscStanu -= q;
        wartoscStanu -= v;
        rozchod = v;
    } else if (d == u"/") {
        wartoscStanu += v;
        if (wycena == u'S')
            cenaStanu = R4(iloscStanu) > 0 ? Iloraz(wartoscStanu, iloscStanu) : 0.0;
        przychod = zmianaPrzychodu;
        rozchod = zmianaRozchodu;
    }
    iloscStanu = R4(iloscStanu);
    wartoscStanu = R2(wartoscStanu);
    if (R4(cenaStanu) == 0 || wycena == u'W' || wycena == u'P')
        cenaStanu = iloscStanu > 0 ? Iloraz(wartoscStanu, iloscStanu) : 0.0;
    db.QuickExecSQL(
        s, {QStringLiteral("UPDATE WMagazynie SET ILOSC = :i, WARTOSC = :w, CENA = :c WHERE KLUCZ = :k")},
        {iloscStanu, wartoscStanu, RoundValue(cenaStanu, 4), l.WMagazynie});
    if (m_zbiorczy && m_zbiorczy->obrot == l.Obrot)
        if (const auto it = m_zbiorczy->dane.find(l.WMagazynie); it != m_zbiorczy->dane.end()) {
            it->second.ilosc = iloscStanu;
            it->second.wartosc = wartoscStanu;
            it->second.cena = RoundValue(cenaStanu, 4);
        }
    // The document's name is held (ZapiszLinie) to the end of the transaction, so the next
    // workstation writes the totals only after this one has committed them. A bulk post writes
    // them once at its end.
    if (m_zbiorczy && m_zbiorczy->obrot == l.Obrot) {
        m_zbiorczy->przychod += KvnCurrency::FromDouble(R2(przychod));
        m_zbiorczy->rozchod += KvnCurrency::FromDouble(R2(rozchod));
    } else if (R2(przychod) != 0 || R2(rozchod) != 0)
        db.QuickExecSQL(
            s,
            {QStringLiteral("UPDATE ObrotyMagazynu SET PRZYCHOD = ROUND(COALESCE(PRZYCHOD, 0) + :p, 2),"),
             QStringLiteral("  ROZCHOD = ROUND(COALESCE(ROZCHOD, 0) + :r, 2) WHERE KLUCZ = :k")},
            {R2(przychod), R2(rozchod), l.Obrot});
    // The record's turnover of the document's month.
    double iP = 0, wP = 0, iR = 0, wR = 0;
    if (d == u"+") {
        iP = q;
        wP = v;
    } else if (d == u"-") {
        iR = q;
        wR = v;
    } else {
        wP = zmianaPrzychodu;
        wR = zmianaRozchodu;
    }
    db.QuickExecSQL(
        s,
        {QStringLiteral("MERGE INTO ObrotyMiesieczne T USING (SELECT CAST(:wm AS INTEGER) AS WM, CAST(:r AS "
                        "INTEGER) AS R,"),
         QStringLiteral("  CAST(:m AS INTEGER) AS M FROM RDB$DATABASE) S ON T.WMAGAZYNIE = S.WM AND T.ROK = "
                        "S.R AND T.MIESIAC = S.M"),
         QStringLiteral("WHEN MATCHED THEN UPDATE SET PRZYCHOD = ROUND(COALESCE(T.PRZYCHOD, 0) + :ip, 4),"),
         QStringLiteral("  WPRZYCHOD = ROUND(COALESCE(T.WPRZYCHOD, 0) + :wp, 2), ROZCHOD = "
                        "ROUND(COALESCE(T.ROZCHOD, 0) + :ir, 4),"),
         QStringLiteral("  WROZCHOD = ROUND(COALESCE(T.WROZCHOD, 0) + :wr, 2)"),
         QStringLiteral("WHEN NOT MATCHED THEN INSERT (WMAGAZYNIE, ROK, MIESIAC, MATERIAL, ZAKLAD, PRZYCHOD, "
                        "WPRZYCHOD,"),
         QStringLiteral("  ROZCHOD, WROZCHOD) VALUES (S.WM, S.R, S.M, :mat, :z, ROUND(:ip2, 4), ROUND(:wp2, "
                        "2), ROUND(:ir2, 4),"),
         QStringLiteral("  ROUND(:wr2, 2))")},
        {l.WMagazynie, st.rok, st.miesiac, R4(iP), R2(wP), R4(iR), R2(wR), Klucz(l.Material),
         Klucz(st.zaklad), R4(iP), R2(wP), R4(iR), R2(wR)});
}

double TdmDokumentyMagazynowe::RozchodZPartii(TStanLinii& st, int AKlucz, bool ZWartoscia, double Q,
                                              double V) {
    TdmDataBase& db = Session();
    auto s = db.NewQuery();
    TObchodPrzyjecia* obchod = st.obchod.get();
    std::vector<TPartia> wlasne;
    std::vector<TPartia>& partie = obchod ? obchod->partie : wlasne;
    if (!obchod) {
        const bool odKonca = st.strategia.size() > 1 && st.strategia.at(1) == u'L';
        s->SQL = {
            QStringLiteral(
                "SELECT KLUCZ, PARTIILOSC, PARTIWARTOSC, ZDJETO_ILOSCI, ZDJETO_WARTOSCI FROM PozycjaObrotu"),
            QStringLiteral("WHERE WMAGAZYNIE = :w AND PRZYCH_ROZCH = '+' AND PARTIA = KLUCZ"),
            QStringLiteral("  AND (JEST_ZERO IS NULL OR JEST_ZERO <> 'T') AND KLUCZ <> :p"),
            QStringLiteral("ORDER BY KLUCZ + 0 ") +
                (odKonca ? QStringLiteral("DESC") : QStringLiteral("ASC"))};
        s->Params = {st.linia.WMagazynie, st.linia.Partia};
        s->Open();
        // The record's open batches are sorted, not walked along the key index of all lines; only
        // those the withdrawal reaches are fetched: a record may hold hundreds open.
        double dostepne = 0;
        for (; !s->Eof() && Dodatnie(Q - dostepne); s->Next()) {
            wlasne.push_back({Calkowita(*s, "KLUCZ"), Liczba(*s, "PARTIILOSC"), Liczba(*s, "PARTIWARTOSC"),
                              Liczba(*s, "ZDJETO_ILOSCI"), Liczba(*s, "ZDJETO_WARTOSCI")});
            dostepne = R4(dostepne + std::max(0.0, wlasne.back().Dostepna()));
        }
        s->Close();
    }
    std::map<int, TLinkRozchodu> wlasneLinki;
    std::map<int, TLinkRozchodu>& linki = obchod ? obchod->linki[AKlucz] : wlasneLinki;
    // The line this post inserted has no links yet.
    if (!obchod && !(st.nowa && AKlucz == st.linia.Klucz)) {
        s->SQL = {QStringLiteral(
            "SELECT PRZYCHOD, KOLEJNOSC, ILOSC, WARTOSC FROM ListaPrzychodowDlaRozchodu WHERE ROZCHOD = :r")};
        s->Params = {AKlucz};
        s->Open();
        for (; !s->Eof(); s->Next())
            wlasneLinki[Calkowita(*s, "PRZYCHOD")] = {Calkowita(*s, "KOLEJNOSC"), Liczba(*s, "ILOSC"),
                                                      Liczba(*s, "WARTOSC")};
        s->Close();
    }
    int C = 0;
    for (const auto& [przychod, link] : linki)
        C = std::max(C, link.kolejnosc);
    const double E = Iloraz(V, Q);
    double S = 0;
    double X = 0;
    for (std::size_t i = 0; i < partie.size(); ++i) {
        TPartia& b = partie[i];
        if (!Dodatnie(Q - S))
            break;
        const double t = R4(std::min(b.Dostepna(), Q - S));
        if (t <= 0)
            continue;
        const double B = Iloraz(b.Pozostala(), b.Dostepna());
        const double pozostaloWartosci = b.Pozostala();
        b.zdjetoIlosci = R4(b.zdjetoIlosci + t);
        // The batch's last units take what is left of its value.
        double u = R4(b.partiIlosc - b.zdjetoIlosci) > 0 ? R2(t * B) : pozostaloWartosci;
        if (ZWartoscia)
            u = R4(t + S - Q) >= 0 ? R2(V - X) : R2(E * t);
        b.zdjetoWartosci = R2(b.zdjetoWartosci + u);
        if (obchod)
            obchod->zmienione[i] = true;
        else
            ZapiszZdjete(db, *s, b);
        if (auto it = linki.find(b.klucz); it != linki.end()) {
            TLinkRozchodu& link = it->second;
            link.ilosc = R4(link.ilosc + t);
            link.wartosc = R2(link.wartosc + u);
            db.QuickExecSQL(
                *s,
                {QStringLiteral("UPDATE ListaPrzychodowDlaRozchodu SET ILOSC = :i, WARTOSC = :w,"),
                 QStringLiteral("  KOREKTAWARTOSCI = :kw WHERE PRZYCHOD = :p AND ROZCHOD = :r")},
                {link.ilosc, link.wartosc, R2(link.ilosc * B - link.wartosc), b.klucz, AKlucz});
        } else {
            ++C;
            linki[b.klucz] = {C, t, R2(u)};
            if (obchod)
                obchod->wstawki << QStringLiteral(
                                       "INSERT INTO ListaPrzychodowDlaRozchodu (PRZYCHOD, ROZCHOD, "
                                       "KOLEJNOSC, ILOSC, WARTOSC, KOREKTAWARTOSCI) VALUES "
                                       "(%1, %2, %3, %4, %5, %6);")
                                       .arg(b.klucz)
                                       .arg(AKlucz)
                                       .arg(C)
                                       .arg(Sql(t), Sql(R2(u)), Sql(R2(t * B - R2(u))));
            else
                db.QuickExecSQL(
                    *s,
                    {QStringLiteral(
                         "INSERT INTO ListaPrzychodowDlaRozchodu (PRZYCHOD, ROZCHOD, KOLEJNOSC, ILOSC,"),
                     QStringLiteral("  WARTOSC, KOREKTAWARTOSCI) VALUES (:p, :r, :c, :i, :w, :kw)")},
                    {b.klucz, AKlucz, C, t, R2(u), R2(t * B - R2(u))});
        }
        S = R4(S + t);
        X = R2(X + u);
    }
    if (R4(S - Q) < 0)
        throw EKvnError(st.opis + kKoniecLinii + QStringLiteral("Brak możliwości rozchodu"));
    return X;
}

void TdmDokumentyMagazynowe::ZapiszObchod(TStanLinii& st) {
    const std::unique_ptr<TObchodPrzyjecia> obchod = std::move(st.obchod);
    TdmDataBase& db = Session();
    auto s = db.NewQuery();
    // The dropped links in one statement per few hundred, the added ones in blocks of inserts,
    // each batch the walk took from once.
    constexpr int kNaRaz = 200;
    for (qsizetype i = 0; i < obchod->usuniete.size(); i += kNaRaz) {
        QStringList klucze;
        for (const int k : obchod->usuniete.mid(i, kNaRaz))
            klucze << QString::number(k);
        db.QuickExecSQL(
            *s,
            {QStringLiteral("DELETE FROM ListaPrzychodowDlaRozchodu WHERE PRZYCHOD = :p AND ROZCHOD IN (") +
             klucze.join(u',') + u')'},
            {st.linia.Partia});
    }
    for (qsizetype i = 0; i < obchod->wstawki.size(); i += kNaRaz)
        db.QuickExecSQL(*s,
                        {QStringLiteral("EXECUTE BLOCK AS BEGIN"), obchod->wstawki.mid(i, kNaRaz).join(u'\n'),
                         QStringLiteral("END")},
                        {});
    for (std::size_t i = 0; i < obchod->partie.size(); ++i) {
        if (!obchod->zmienione[i])
            continue;
        const TPartia& b = obchod->partie[i];
        ZapiszZdjete(db, *s, b);
    }
}

void TdmDokumentyMagazynowe::WycofanieRozchodu(TStanLinii& st, double G, double& R, double& T) {
    TdmDataBase& db = Session();
    auto s = db.NewQuery();
    R = 0;
    T = 0;
    s->SQL = {QStringLiteral(
                  "SELECT L.PRZYCHOD, L.ILOSC, L.WARTOSC, P.PARTIILOSC, P.PARTIWARTOSC, P.ZDJETO_ILOSCI,"),
              QStringLiteral("  P.ZDJETO_WARTOSCI FROM ListaPrzychodowDlaRozchodu L"),
              QStringLiteral("  LEFT JOIN PozycjaObrotu P ON P.KLUCZ = L.PRZYCHOD"),
              QStringLiteral("WHERE L.ROZCHOD = :r ORDER BY L.KOLEJNOSC DESC, L.PRZYCHOD")};
    s->Params = {st.linia.Partia};
    s->Open();
    struct Link {
        int przychod;
        double ilosc, wartosc;
        TPartia partia;
    };
    std::vector<Link> linki;
    for (; !s->Eof(); s->Next()) {
        const int przychod = Calkowita(*s, "PRZYCHOD");
        linki.push_back({przychod,
                         Liczba(*s, "ILOSC"),
                         Liczba(*s, "WARTOSC"),
                         {przychod, Liczba(*s, "PARTIILOSC"), Liczba(*s, "PARTIWARTOSC"),
                          Liczba(*s, "ZDJETO_ILOSCI"), Liczba(*s, "ZDJETO_WARTOSCI")}});
    }
    s->Close();
    if (linki.empty()) {
        R = G;
        return;
    }
    for (Link& link : linki) {
        if (!Dodatnie(G - R))
            break;
        const double g = R4(std::min(link.ilosc, G - R));
        const bool calosc = R4(g - link.ilosc) >= 0;
        const double w = calosc ? R2(link.wartosc) : R2(Iloraz(link.wartosc * g, link.ilosc));
        TPartia& b = link.partia;
        const double H = Iloraz(b.partiWartosc, b.partiIlosc);
        b.zdjetoIlosci = R4(b.zdjetoIlosci - g);
        b.zdjetoWartosci = R2(b.zdjetoWartosci - w);
        ZapiszZdjete(db, *s, b);
        R = R4(R + g);
        T = R2(T - w);
        if (!calosc) {
            const double ilosc = R4(link.ilosc - g);
            const double wartosc = R2(link.wartosc - w);
            db.QuickExecSQL(
                *s,
                {QStringLiteral("UPDATE ListaPrzychodowDlaRozchodu SET ILOSC = :i, WARTOSC = :w,"),
                 QStringLiteral("  KOREKTAWARTOSCI = :kw WHERE PRZYCHOD = :p AND ROZCHOD = :r")},
                {ilosc, wartosc, R2(ilosc * H - wartosc), link.przychod, st.linia.Partia});
            break;
        }
        db.QuickExecSQL(
            *s,
            {QStringLiteral("DELETE FROM ListaPrzychodowDlaRozchodu WHERE PRZYCHOD = :p AND ROZCHOD = :r")},
            {link.przychod, st.linia.Partia});
    }
    if (Dodatnie(G - R))
        throw EKvnError(st.opis + kKoniecLinii + QStringLiteral("Brak możliwości wycofania rozchodu"));
}
