#include "nfz/jgp/dJGP_Oddzial.h"

#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "platform/xml/XmlNode.h"

#include <algorithm>

namespace {

// A part of a grouper number; an empty or non-numeric part takes the default.
int Czesc(const QStringList& czesci, int index, int domyslna) {
    bool ok = false;
    const int value = index < czesci.size() ? czesci[index].trimmed().toInt(&ok) : 0;
    return ok ? value : domyslna;
}

} // namespace

TdmJGP_Oddzial::TdmJGP_Oddzial(QObject* owner) : QObject(owner) {}

TdmJGP_Oddzial::~TdmJGP_Oddzial() = default;

void TdmJGP_Oddzial::PrzygotujWersje(int pumowa, int paneks, int ARok, int AMc) {
    Umowa = pumowa;
    Aneks = paneks;
    QString numer;
    if (AMc >= 1 && AMc <= 12 && pumowa > 0) {
        TdmDataBase& db = TdmDataBase::GlobalRequired();
        auto query = db.NewQuery();
        // The column is one of twelve fixed names: the month is no text of the caller's.
        const QString kolumna = QStringLiteral("WERSJA_GRUPERA_%1").arg(AMc);
        if (db.IsRecord(
                *query,
                {QStringLiteral("SELECT %1 FROM Umowy_NFZ WHERE klucz = :u AND aneks = :a").arg(kolumna)},
                {Umowa, Aneks})) {
            numer = query->FieldByName(kolumna).AsString().trimmed();
        }
    }
    if (!numer.contains(u'.')) {
        PrzygotujWersjeDomyslne(ARok, AMc);
        return;
    }
    Nrwersjigrupera = numer;
    const QStringList czesci = numer.split(u'.');
    Wersja_ICD_9 = Czesc(czesci, 0, 5);
    Wersja_grupera = Czesc(czesci, 1, 16);
    Wersja_parametrow = Czesc(czesci, 2, 50);
}

void TdmJGP_Oddzial::PrzygotujWersjeDomyslne(int ARok, int AMc) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    db.QuickExecSQL(*query, {QStringLiteral("SELECT MAX(wersja) AS W FROM Procedury")}, {});
    Wersja_ICD_9 = query->FieldByName(QStringLiteral("W")).AsInteger();
    Wersja_grupera = 16;
    db.QuickExecSQL(*query, {QStringLiteral("SELECT MAX(wersja) AS W FROM Jgp_grupy")}, {});
    Wersja_parametrow = query->FieldByName(QStringLiteral("W")).AsInteger();
    if (db.IsRecord(*query,
                    {QStringLiteral("SELECT FIRST 1 wersja, algorytm FROM Jgp_wersja"),
                     QStringLiteral("WHERE rok = :r AND miesiac_od <= :m AND miesiac_do >= :m2"),
                     QStringLiteral("ORDER BY wersja DESC")},
                    {ARok, AMc, AMc})) {
        Wersja_grupera = query->FieldByName(QStringLiteral("ALGORYTM")).AsInteger();
        Wersja_parametrow = query->FieldByName(QStringLiteral("WERSJA")).AsInteger();
    }
    Nrwersjigrupera = QStringLiteral("%1.%2.%3").arg(Wersja_ICD_9).arg(Wersja_grupera).arg(Wersja_parametrow);
}

const TParametryJGP& TdmJGP_Oddzial::Parametry() {
    if (!m_parametry || m_parametry->wersja != Wersja_parametrow) {
        m_parametry = TParametryJGP::Wczytaj(Wersja_parametrow);
    }
    return *m_parametry;
}

bool TdmJGP_Oddzial::TestWykluczenia(const XmlNode& og, int pICD) {
    if (!og.HasAttribute(QStringLiteral("spec-kom"))) {
        return true;
    }
    const QString symbol = og.Attribute(QStringLiteral("spec-kom"));
    const QString kod =
        og.HasAttribute(QStringLiteral("kod_swiad")) ? og.Attribute(QStringLiteral("kod_swiad")) : QString();
    const auto rows = Parametry().wykluczenia.value(symbol);
    for (const TParametryJGP::Wykluczenie& w : rows) {
        if (w.kodyIcd == pICD && (kod.isEmpty() || w.kodSwiad.isEmpty() || w.kodSwiad == kod)) {
            return false;
        }
    }
    return true;
}

int TdmJGP_Oddzial::ObliczDniPobytu(int pPobyt, const QDate& przyjecie, const QDate& wypis) {
    if (m_dniPobytu >= 1) {
        return m_dniPobytu;
    }
    qint64 dni = przyjecie.daysTo(wypis);
    const TParametryJGP& p = Parametry();
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    db.QuickExecSQL(
        *query,
        {QStringLiteral("SELECT DISTINCT R.wizyta, R.prz_data, R.wyp_data, R.kodswiadczmz, Z.symbol"),
         QStringLiteral("FROM RuchOddzialowy R JOIN Zaklady Z ON Z.klucz = R.zaklad"),
         QStringLiteral("WHERE R.pobyt = :p AND R.wyp_data IS NOT NULL ORDER BY R.prz_data, R.wizyta")},
        {pPobyt});
    for (; !query->Eof(); query->Next()) {
        const QString kod = query->FieldByName(QStringLiteral("KODSWIADCZMZ")).AsString();
        bool wylaczony = false;
        // A row without a service code (empty or NULL alike) excludes every service of the unit.
        for (const TParametryJGP::Wykluczenie& w :
             p.wykluczenia.value(query->FieldByName(QStringLiteral("SYMBOL")).AsString())) {
            wylaczony = wylaczony || (w.kodyIcd == 0 && (w.kodSwiad.isEmpty() || w.kodSwiad == kod));
        }
        const qint64 w = query->FieldByName(QStringLiteral("PRZ_DATA"))
                             .AsDateTime()
                             .date()
                             .daysTo(query->FieldByName(QStringLiteral("WYP_DATA")).AsDateTime().date());
        if (wylaczony && w > 0) {
            dni -= w;
        }
    }
    // Overlapping excluded movements can take more days than the stay has: a stay lasts a day
    // at least.
    m_dniPobytu = static_cast<int>(std::max<qint64>(dni, 1));
    return m_dniPobytu;
}
