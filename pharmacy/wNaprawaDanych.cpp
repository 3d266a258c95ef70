#include "pharmacy/wNaprawaDanych.h"

#include "framework/dataset/KvnMoneyRead.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFuncNumbers.h"
#include "framework/text/KvnFuncPeriods.h"
#include "framework/text/KvnFuncPolish.h"
#include "platform/core/KvnCurrency.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include "stores/MagFunc.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/forms/tmpKvnForm.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QScopeGuard>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

namespace {

TdmDataBase& Baza() {
    return TdmDataBase::GlobalRequired();
}

std::unique_ptr<TKvnSqlQuery> Zapytanie(const QStringList& ASql, const QVariantList& AParams = {}) {
    auto q = Baza().NewQuery();
    q->SQL = ASql;
    q->Params = AParams;
    q->Open();
    return q;
}

void Wykonaj(const QStringList& ASql, const QVariantList& AParams) {
    auto q = Baza().NewQuery();
    q->SQL = ASql;
    q->Params = AParams;
    q->ExecSQL();
}

QString Tekst(const TKvnSqlQuery& q, int AIndeks) {
    const auto f = q.Fields(AIndeks);
    return f.IsNull() ? QString() : f.AsString();
}

double Liczba(const TKvnSqlQuery& q, int AIndeks) {
    const auto f = q.Fields(AIndeks);
    return f.IsNull() ? 0.0 : f.AsFloat();
}

// Two figures equal at the given places (rounded half away from zero first).
bool Rowne(double a, double b, int AMiejsca) {
    const double skala = std::pow(10.0, AMiejsca);
    return std::llround(RoundValue(a, AMiejsca) * skala) == std::llround(RoundValue(b, AMiejsca) * skala);
}

// A stock record as the remarks name it: the index symbol, the trade name, the batch.
QString Opis(const QString& ASymbol, const QString& ANazwa, const QString& ASeria) {
    QString opis = (ASymbol + u' ');
    qsizetype poczatek = 0;
    while (poczatek < opis.size() && opis.at(poczatek) == u' ')
        ++poczatek;
    opis = opis.mid(poczatek) + TranslatePolish(ANazwa.trimmed(), false);
    if (!ASeria.trimmed().isEmpty())
        opis += QStringLiteral(", seria ") + ASeria.trimmed();
    return opis;
}

// The columns that describe a stock record W, and the joins they need.
const QString kOpisRekordu = QStringLiteral("I.Symbol, PR.Nazwa_handlowa, W.Seria");
const QString kZlaczeniaOpisu = QStringLiteral(
    "LEFT JOIN Indeks I ON I.Klucz = W.Material LEFT JOIN Produkty PR ON PR.Klucz = W.Produkt");
const QString kPorzadekOpisu = QStringLiteral("I.Symbol, PR.Nazwa_handlowa");

// The stores that hold stock records, by name.
std::vector<std::pair<int, QString>> Magazyny(const QString& AWarunek) {
    auto q = Zapytanie({QStringLiteral("SELECT Z.Klucz, Z.Nazwa, Z.Ident FROM Zaklady Z"),
                        QStringLiteral("WHERE EXISTS (") + AWarunek + u')',
                        QStringLiteral("ORDER BY Z.Nazwa, Z.Klucz")});
    std::vector<std::pair<int, QString>> wynik;
    for (q->First(); !q->Eof(); q->Next())
        wynik.emplace_back(q->Fields(0).AsInteger(), Tekst(*q, 1));
    return wynik;
}

} // namespace

TwrkNaprawaDanych::TwrkNaprawaDanych(QWidget* parent) : TkvnWorkForm(parent) {
    setWindowTitle(QStringLiteral("Naprawa błędów bazy danych"));
    SetTekstPytania(QStringLiteral("Czy rozpocząć testowanie ?"));
    auto* layout = new QHBoxLayout(pnlMain);
    AutomatycznaNaprawa = new QCheckBox(QStringLiteral("Automatyczna naprawa błędów"), pnlMain);
    AutomatycznaNaprawa->setObjectName(QStringLiteral("AutomatycznaNaprawa"));
    layout->addWidget(AutomatycznaNaprawa);
    layout->addStretch(1);
    connect(AutomatycznaNaprawa, &QCheckBox::toggled, this, [this] { UstawOpisAkcji(); });

    actDBExecute->AfterCommit = [this](QObject*) {
        if (!BezKomunikatow())
            ShowMsg(FIloscBledow > 0 ? QStringLiteral("Wystąpiły błędy") : QStringLiteral("Brak błędów"));
    };
    btnWykonaj = DodajPrzycisk(nullptr, actDBExecute->text());
    btnWykonaj->SetKvnAction(actDBExecute);
    DodajPrzycisk(actDrukuj, QStringLiteral("Drukuj"));
    UstawOpisAkcji();
}

TwrkNaprawaDanych::~TwrkNaprawaDanych() = default;

void TwrkNaprawaDanych::KvnTestForm() {
    TkvnWorkForm::KvnTestForm();
}

bool TwrkNaprawaDanych::Naprawa() const {
    return AutomatycznaNaprawa->isChecked();
}

void TwrkNaprawaDanych::UstawOpisAkcji() {
    const QString opis =
        Naprawa() ? QStringLiteral("Wyszukaj i napraw błędy") : QStringLiteral("Wyszukaj błędy");
    actDBExecute->setText(opis);
    if (btnWykonaj)
        btnWykonaj->setText(opis);
}

QDate TwrkNaprawaDanych::DzienStanu() const {
    return KvnClock::Instance().Now().date().addDays(2000);
}

void TwrkNaprawaDanych::Przerwanie() const {
    if (Cancel())
        throw EKvnAbort();
}

void TwrkNaprawaDanych::Naglowek(const char* ATytul, const char* APodtytul) {
    DoUwag(QString::fromUtf8(ATytul));
    DoUwag(QString::fromUtf8(APodtytul));
    DoUwag(QString());
}

void TwrkNaprawaDanych::DoDBExecute() {
    FIloscBledow = 0;
    FOpisy.clear();
    WiszaceRozchody();
    PowiazaniaRekordow();
    PartiePrzychodow();
    StanyMagazynowe();
    ObrotyMiesieczne();
    DokumentyObrotowe();
}

QString TwrkNaprawaDanych::OpisRekordu(int AWMagazynie) {
    const auto jest = FOpisy.constFind(AWMagazynie);
    if (jest != FOpisy.constEnd())
        return *jest;
    auto q = Zapytanie({QStringLiteral("SELECT ") + kOpisRekordu + QStringLiteral(" FROM WMagazynie W"),
                        kZlaczeniaOpisu, QStringLiteral("WHERE W.Klucz = :klucz")},
                       {AWMagazynie});
    const QString opis = q->IsEmpty() ? QString() : Opis(Tekst(*q, 0), Tekst(*q, 1), Tekst(*q, 2));
    FOpisy.insert(AWMagazynie, opis);
    return opis;
}

// --- 1. Links of issues that no longer exist ------------------------------------------------------

void TwrkNaprawaDanych::WiszaceRozchody() {
    Naglowek("ZGODNOŚĆ PARTII Z ROZCHODAMI", "\"Wiszące\" dane o rozchodach partii przychodu");
    const QString warunek =
        QStringLiteral("WHERE NOT EXISTS (SELECT 1 FROM PozycjaObrotu P WHERE P.Klucz = L.Rozchod)");
    auto q = Zapytanie({QStringLiteral("SELECT COUNT(*) FROM ListaPrzychodowDlaRozchodu L"), warunek});
    const int ile = q->Fields(0).AsInteger();
    SetLicznik(ile);
    WyswietlLicznik();
    if (ile <= 0)
        return;
    FIloscBledow += ile;
    QString uwaga =
        QStringLiteral("Wystąpiły \"wiszące\" pozycje rozchodów z partii bez właściwego rozchodu : ") +
        QString::number(ile);
    if (Naprawa()) {
        Wykonaj({QStringLiteral("DELETE FROM ListaPrzychodowDlaRozchodu L"), warunek}, {});
        uwaga += QStringLiteral(" --> usunięto");
    }
    DoUwag(uwaga);
    DoUwag(QString());
}

// --- 2. Links between lines of different stock records ------------------------------------------

void TwrkNaprawaDanych::PowiazaniaRekordow() {
    Naglowek("ZGODNOŚĆ PARTII Z ROZCHODAMI", "Niezgodności powiązań rozchodów");
    auto q = Zapytanie({QStringLiteral("SELECT L.Przychod, L.Rozchod, PP.WMagazynie, PR.WMagazynie"),
                        QStringLiteral("FROM ListaPrzychodowDlaRozchodu L"),
                        QStringLiteral("JOIN PozycjaObrotu PP ON PP.Klucz = L.Przychod"),
                        QStringLiteral("JOIN PozycjaObrotu PR ON PR.Klucz = L.Rozchod"),
                        QStringLiteral("WHERE PP.WMagazynie <> PR.WMagazynie"),
                        QStringLiteral("ORDER BY L.Przychod, L.Rozchod")});
    for (q->First(); !q->Eof(); q->Next()) {
        Przerwanie();
        ++FIloscBledow;
        const int przychod = q->Fields(0).AsInteger();
        QString uwaga = QStringLiteral("z partii dla --> ") + OpisRekordu(q->Fields(2).AsInteger()) +
                        QStringLiteral(" --> zdjęto dla --> ") + OpisRekordu(q->Fields(3).AsInteger());
        if (Naprawa()) {
            Wykonaj({QStringLiteral("DELETE FROM ListaPrzychodowDlaRozchodu"),
                     QStringLiteral("WHERE Przychod = :przychod AND Rozchod = :rozchod")},
                    {przychod, q->Fields(1).AsInteger()});
            PrzeliczPartie(przychod);
            uwaga += QStringLiteral(" --> poprawiono (usunięto błędne powiązanie) ");
        }
        DoUwag(uwaga);
        DoUwag(QString());
    }
}

void TwrkNaprawaDanych::PrzeliczPartie(int APrzychod) {
    auto q = Zapytanie(
        {QStringLiteral("SELECT P.Ilosc, S.Ilosc, S.Wartosc FROM PozycjaObrotu P"),
         QStringLiteral("LEFT JOIN (SELECT Przychod, SUM(Ilosc) AS Ilosc, SUM(Wartosc) AS Wartosc"),
         QStringLiteral("  FROM ListaPrzychodowDlaRozchodu WHERE Przychod = :p1 GROUP BY Przychod) S"),
         QStringLiteral("  ON S.Przychod = P.Klucz"), QStringLiteral("WHERE P.Klucz = :p2")},
        {APrzychod, APrzychod});
    if (q->IsEmpty())
        return;
    // Without links the batch has given nothing: its figures stay empty.
    const bool sa = !q->Fields(1).IsNull();
    const double zdjeto = sa ? RoundValue(q->Fields(1).AsFloat(), 4) : 0.0;
    const QVariant ilosc = sa ? QVariant(zdjeto) : QVariant();
    const QVariant wartosc =
        sa && !q->Fields(2).IsNull() ? QVariant(RoundValue(q->Fields(2).AsFloat(), 4)) : QVariant();
    const bool zero = RoundValue(Liczba(*q, 0) - zdjeto, 4) <= 0;
    Wykonaj(
        {QStringLiteral("UPDATE PozycjaObrotu SET Zdjeto_ilosci = :i, Zdjeto_wartosci = :w, Jest_zero = :z"),
         QStringLiteral("WHERE Klucz = :k")},
        {ilosc, wartosc, zero ? QStringLiteral("T") : QStringLiteral("N"), APrzychod});
}

// --- 3. What each receipt batch has given -----------------------------------------------------------

void TwrkNaprawaDanych::PartiePrzychodow() {
    Naglowek("ZGODNOŚĆ ROZCHODOW Z DANYMI Z PARTII", "Niezgodności partii z rozchodami");
    // An empty stored figure compares as unknown: such a batch is not selected.
    auto q = Zapytanie(
        {QStringLiteral("SELECT P.Klucz, P.ObrotyMagazynu, P.WMagazynie FROM PozycjaObrotu P"),
         QStringLiteral("JOIN (SELECT Przychod, SUM(Ilosc) AS Ilosc, SUM(Wartosc) AS Wartosc"),
         QStringLiteral("  FROM ListaPrzychodowDlaRozchodu GROUP BY Przychod) S ON S.Przychod = P.Klucz"),
         QStringLiteral("WHERE P.Przych_rozch = '+' AND ("),
         QStringLiteral("  S.Ilosc NOT BETWEEN P.Zdjeto_ilosci - 0.00001 AND P.Zdjeto_ilosci + 0.00001 OR"),
         QStringLiteral(
             "  S.Wartosc NOT BETWEEN P.Zdjeto_wartosci - 0.00001 AND P.Zdjeto_wartosci + 0.00001)"),
         QStringLiteral("ORDER BY P.Klucz")});
    for (q->First(); !q->Eof(); q->Next()) {
        Przerwanie();
        ++FIloscBledow;
        const int klucz = q->Fields(0).AsInteger();
        QString uwaga = QStringLiteral("przychód dla --> ") + OpisRekordu(q->Fields(2).AsInteger()) +
                        QStringLiteral(" (dokument : ") + NumerObrotuMagazynu(q->Fields(1).AsInteger()) +
                        u')';
        if (Naprawa()) {
            PrzeliczPartie(klucz);
            uwaga += QStringLiteral(" --> poprawiono partię przychodu");
        }
        DoUwag(uwaga);
    }
    DoUwag(QString());
}

// --- 4. Stock records ----------------------------------------------------------------------------

void TwrkNaprawaDanych::StanyMagazynowe() {
    Naglowek("ANALIZA STANÓW MAGAZYNOWYCH", "Niezgodności stanów z dokumentami");
    SetLicznik(0);
    const QDate dzien = DzienStanu();
    // Store by store: one pass over the store's lines gives what the one-record routine gives.
    for (const auto& [zaklad, nazwa] :
         Magazyny(QStringLiteral("SELECT 1 FROM WMagazynie W WHERE W.Zaklad = Z.Klucz"))) {
        const auto stany = StanyZakladuNaDzien(zaklad, dzien);
        auto q = Zapytanie({QStringLiteral("SELECT W.Klucz, W.Ilosc, W.Wartosc, ") + kOpisRekordu,
                            QStringLiteral("FROM WMagazynie W ") + kZlaczeniaOpisu,
                            QStringLiteral("WHERE W.Zaklad = :zaklad ORDER BY ") + kPorzadekOpisu +
                                QStringLiteral(", W.Klucz")},
                           {zaklad});
        for (q->First(); !q->Eof(); q->Next()) {
            Przerwanie();
            const int klucz = q->Fields(0).AsInteger();
            const auto stan = stany.find(klucz);
            const double ilosc = stan == stany.end() ? 0.0 : stan->second.first;
            const double wartosc = stan == stany.end() ? 0.0 : stan->second.second;
            if (!Rowne(Liczba(*q, 1), ilosc, 4) || !Rowne(Liczba(*q, 2), wartosc, 2)) {
                ++FIloscBledow;
                QString uwaga = QStringLiteral("--> ") + TranslatePolish(nazwa, false) +
                                QStringLiteral(" : ") + Opis(Tekst(*q, 3), Tekst(*q, 4), Tekst(*q, 5));
                if (Naprawa()) {
                    const double cena = ilosc == 0 ? 0.0 : wartosc / ilosc;
                    Wykonaj({QStringLiteral("UPDATE WMagazynie SET Ilosc = :i, Wartosc = :w, Cena = :c"),
                             QStringLiteral("WHERE Klucz = :k")},
                            {ilosc, wartosc, cena, klucz});
                    uwaga += QStringLiteral(" --> poprawiono");
                }
                DoUwag(uwaga);
            }
            PlusLicznik();
        }
    }
    DoUwag(QString());
}

// --- 5. Monthly turnover ---------------------------------------------------------------------------

namespace {

// The rank of each of the store's records in the remarks' order (index symbol, trade name).
std::map<int, int> PorzadekRekordow(int AZaklad) {
    auto q = Zapytanie(
        {QStringLiteral("SELECT W.Klucz FROM WMagazynie W ") + kZlaczeniaOpisu,
         QStringLiteral("WHERE W.Zaklad = :zaklad ORDER BY ") + kPorzadekOpisu + QStringLiteral(", W.Klucz")},
        {AZaklad});
    std::map<int, int> wynik;
    int i = 0;
    for (q->First(); !q->Eof(); q->Next())
        wynik.emplace(q->Fields(0).AsInteger(), i++);
    return wynik;
}

// The periods (year, month) a store's rows fall in, in order.
std::vector<std::pair<int, int>> Okresy(const QStringList& ASql, int AZaklad) {
    auto q = Zapytanie(ASql, {AZaklad});
    std::vector<std::pair<int, int>> wynik;
    for (q->First(); !q->Eof(); q->Next())
        wynik.emplace_back(q->Fields(0).AsInteger(), q->Fields(1).AsInteger());
    return wynik;
}

} // namespace

void TwrkNaprawaDanych::ObrotyMiesieczne() {
    Naglowek("ANALIZA EWIDENCJI OBROTÓW MAGAZYNOWYCH", "Niezgodności obrotów miesięcznych z dokumentami");
    SetLicznik(0);
    struct Blad {
        int porzadek;
        int rok;
        int miesiac;
        int klucz;
        std::array<double, 4> obroty;
    };
    const QString zRekordem = QStringLiteral(
        "FROM ObrotyMiesieczne M JOIN WMagazynie W ON W.Klucz = M.WMagazynie WHERE W.Zaklad = ");
    for (const auto& [zaklad, nazwa] :
         Magazyny(QStringLiteral("SELECT 1 ") + zRekordem + QStringLiteral("Z.Klucz"))) {
        // Period by period: each period's turnover of the whole store is read once, and only the
        // rows that differ are kept.
        std::vector<Blad> bledy;
        for (const auto& [rok, miesiac] : Okresy(
                 {QStringLiteral("SELECT DISTINCT M.Rok, M.Miesiac ") + zRekordem + QStringLiteral(":zaklad"),
                  QStringLiteral("ORDER BY 1, 2")},
                 zaklad)) {
            Przerwanie();
            const auto obroty =
                ObrotyZakladuWOkresie(zaklad, PeriodFirstDay(rok, miesiac), PeriodLastDay(rok, miesiac));
            auto q = Zapytanie(
                {QStringLiteral("SELECT M.WMagazynie, M.Przychod, M.WPrzychod, M.Rozchod, M.WRozchod ") +
                 zRekordem + QStringLiteral(":zaklad AND M.Rok = :rok AND M.Miesiac = :miesiac")},
                {zaklad, rok, miesiac});
            for (q->First(); !q->Eof(); q->Next()) {
                const int klucz = q->Fields(0).AsInteger();
                const auto jest = obroty.find(klucz);
                const std::array<double, 4> o = jest == obroty.end() ? std::array<double, 4>{} : jest->second;
                if (!Rowne(Liczba(*q, 1), o[0], 4) || !Rowne(Liczba(*q, 2), o[1], 2) ||
                    !Rowne(Liczba(*q, 3), o[2], 4) || !Rowne(Liczba(*q, 4), o[3], 2))
                    bledy.push_back({0, rok, miesiac, klucz, o});
                PlusLicznik();
            }
        }
        if (bledy.empty())
            continue;
        const std::map<int, int> porzadek = PorzadekRekordow(zaklad);
        for (Blad& b : bledy)
            b.porzadek = porzadek.count(b.klucz) ? porzadek.at(b.klucz) : 0;
        std::sort(bledy.begin(), bledy.end(), [](const Blad& a, const Blad& b) {
            return std::tie(a.porzadek, a.rok, a.miesiac, a.klucz) <
                   std::tie(b.porzadek, b.rok, b.miesiac, b.klucz);
        });
        for (const Blad& b : bledy) {
            ++FIloscBledow;
            QString uwaga = QStringLiteral("--> ") + nazwa + QStringLiteral(" : ") + OpisRekordu(b.klucz) +
                            QStringLiteral(" (%1.%2)").arg(b.miesiac).arg(b.rok);
            if (Naprawa()) {
                Wykonaj({QStringLiteral("UPDATE ObrotyMiesieczne SET Przychod = :p, WPrzychod = :wp, "
                                        "Rozchod = :r, WRozchod = :wr"),
                         QStringLiteral("WHERE WMagazynie = :k AND Rok = :rok AND Miesiac = :m")},
                        {b.obroty[0], b.obroty[1], b.obroty[2], b.obroty[3], b.klucz, b.rok, b.miesiac});
                uwaga += QStringLiteral(" --> poprawiono");
            }
            DoUwag(uwaga);
        }
    }
    DoUwag(QString());
}

// --- 6. Document totals ------------------------------------------------------------------------------

void TwrkNaprawaDanych::DokumentyObrotowe() {
    Naglowek("ANALIZA DOKUMENTÓW OBROTOWYCH", "Niezgodności dokumentów z pozycjami");
    SetLicznik(0);
    WyswietlLicznik(QStringLiteral(" "));
    struct Sumy {
        KvnCurrency przychod;
        KvnCurrency rozchod;
    };
    const QString okres = QStringLiteral("O.Zaklad = :zaklad AND O.Rok = :rok AND O.Miesiac = :miesiac");
    for (const auto& [zaklad, nazwa] :
         Magazyny(QStringLiteral("SELECT 1 FROM ObrotyMagazynu O WHERE O.Zaklad = Z.Klucz"))) {
        for (const auto& [rok, miesiac] :
             Okresy({QStringLiteral(
                         "SELECT DISTINCT O.Rok, O.Miesiac FROM ObrotyMagazynu O WHERE O.Zaklad = :zaklad"),
                     QStringLiteral("ORDER BY 1, 2")},
                    zaklad)) {
            Przerwanie();
            // The lines in key order: the sums are rounded at every step, as the documents add them up.
            std::map<int, Sumy> sumy;
            {
                auto q = Zapytanie(
                    {QStringLiteral("SELECT P.ObrotyMagazynu, P.Przych_rozch, P.Wartosc, P.OrygWartosc"),
                     QStringLiteral(
                         "FROM PozycjaObrotu P JOIN ObrotyMagazynu O ON O.Klucz = P.ObrotyMagazynu"),
                     QStringLiteral("WHERE ") + okres +
                         QStringLiteral(" ORDER BY P.ObrotyMagazynu, P.Klucz")},
                    {zaklad, rok, miesiac});
                for (q->First(); !q->Eof(); q->Next()) {
                    const QString k = Tekst(*q, 1).trimmed();
                    const KvnCurrency d = AsCurrency(q->Fields(2)) - AsCurrency(q->Fields(3));
                    Sumy& s = sumy[q->Fields(0).AsInteger()];
                    if (k == u"+" || (k == u"/" && d > KvnCurrency()))
                        s.przychod = (s.przychod + d).Rounded(2);
                    else if (k == u"-")
                        s.rozchod = (s.rozchod + d).Rounded(2);
                    else if (k == u"/")
                        s.rozchod = (s.rozchod - d).Rounded(2);
                }
            }
            auto q = Zapytanie(
                {QStringLiteral("SELECT O.Klucz, O.Przychod, O.Rozchod, O.Typ, O.Nr_dokum, O.Typ_dokum, "
                                "O.Podtyp_dokum, O.Miesiac, O.Rok, O.Korekta, Z.Ident"),
                 QStringLiteral("FROM ObrotyMagazynu O JOIN Zaklady Z ON Z.Klucz = O.Zaklad"),
                 QStringLiteral("WHERE ") + okres + QStringLiteral(" ORDER BY O.Klucz")},
                {zaklad, rok, miesiac});
            for (q->First(); !q->Eof(); q->Next()) {
                Przerwanie();
                const int klucz = q->Fields(0).AsInteger();
                const Sumy s = sumy[klucz];
                if (AsCurrency(q->Fields(1)).Rounded(2) != s.przychod ||
                    AsCurrency(q->Fields(2)).Rounded(2) != s.rozchod) {
                    ++FIloscBledow;
                    QString uwaga = QStringLiteral("--> ") + nazwa + QStringLiteral(" : ") +
                                    ZlozNumerDokumentuMagazynowego(Tekst(*q, 10), Tekst(*q, 3), Tekst(*q, 4),
                                                                   Tekst(*q, 5), Tekst(*q, 6), Tekst(*q, 7),
                                                                   Tekst(*q, 8), Tekst(*q, 9));
                    if (Naprawa()) {
                        Wykonaj(
                            {QStringLiteral(
                                "UPDATE ObrotyMagazynu SET Przychod = :p, Rozchod = :r WHERE Klucz = :k")},
                            {s.przychod.ToDouble(), s.rozchod.ToDouble(), klucz});
                        uwaga += QStringLiteral(" --> poprawiono");
                    }
                    DoUwag(uwaga);
                }
                PlusLicznik();
            }
        }
    }
}

void OtworzNaprawaDanych(TkvnForm* AMaster, QObject* AObjFinanse) {
    // The window goes with this call: nothing may reach the variable after it.
    QPointer<TwrkNaprawaDanych> okno;
    const auto zwolnij = qScopeGuard([&okno] { ReleaseForm(okno); });
    OpenForm(okno, {.ParamObject = AObjFinanse, .Modal = true, .MasterForm = AMaster});
}
