#include "accounting/dDokumentyKsiegowe.h"

#include "helpers/finfunc/PlanKont.h"

#include <array>
#include <vector>

// Account templates expand against the chart held in memory: first the tree of the components
// the template reaches, then one scratch row per account at its leaves.

namespace {

using TPoziom = std::vector<TPodrzednyKonta>;

struct TWezel {
    int Klucz = 0;
    QString Symbol;
    QString Obiekt;
    std::vector<TWezel> Nizej;
};

struct TWyborSlownika {
    int Slownik = 0;
    int Element = 0;
};

bool RodzajObiektu(const QString& rodzaj) {
    return rodzaj == u"K" || rodzaj == u"M" || rodzaj == u"R" || rodzaj == u"P" || rodzaj == u"C";
}

// Firms, employees and persons stand at their level by their kind letter when unnamed.
QString SymbolDopasowania(const TOpisDefinicjiKonta& c) {
    if (c.Symbol.isEmpty() && (c.Rodzaj == u"K" || c.Rodzaj == u"P" || c.Rodzaj == u"C"))
        return c.Rodzaj;
    return c.Symbol;
}

bool SegmentZgodny(const QString& segment, const QString& symbol) {
    const QString s = symbol.trimmed();
    if (segment.size() != s.size())
        return false;
    for (qsizetype i = 0; i < s.size(); ++i)
        if (segment.at(i) != u'?' && segment.at(i) != s.at(i))
            return false;
    return true;
}

class TRozpakowanie {
public:
    TRozpakowanie(const TPlanKont& plan, const QString& typ, int dotyczy, bool ewidencja,
                  std::array<TWyborSlownika, 3> wybory)
        : m_plan(plan), m_typ(typ.trimmed()), m_dotyczy(dotyczy), m_ewidencja(ewidencja), m_wybory(wybory) {}

    void Dopasuj(const QString& szablon, const TPoziom& poziom, const TPoziom* nizszeElementow,
                 std::vector<TWezel>& wynik) const {
        const qsizetype kreska = szablon.indexOf(u'-');
        const QString segment = (kreska < 0 ? szablon : szablon.left(kreska)).trimmed();
        if (segment.isEmpty())
            return;
        const QString reszta = kreska < 0 ? QString() : szablon.mid(kreska + 1);
        if (poziom.size() == 1 && poziom.front().Opis->Typ == u"K" && poziom.front().Opis->Rodzaj == u"W") {
            DopasujSlownik(szablon, segment, reszta, *poziom.front().Opis, wynik);
            return;
        }
        QString pozostaly = reszta;
        for (const TPodrzednyKonta& p : poziom) {
            const TOpisDefinicjiKonta& c = *p.Opis;
            QString obiekt;
            if (!SegmentZgodny(segment, SymbolDopasowania(c)) || !Filtr(c, obiekt))
                continue;
            const TPoziom& nizsze = nizszeElementow ? *nizszeElementow : c.Podrzedne;
            // A template may stop above a level that leaves only one choice.
            if (pozostaly.isEmpty() && nizsze.size() == 1)
                pozostaly = SymbolDopasowania(*nizsze.front().Opis);
            if (nizsze.empty() && !pozostaly.isEmpty())
                continue;
            if (m_ewidencja && nizsze.empty() != pozostaly.isEmpty())
                continue;
            TWezel w{c.Klucz, c.Symbol, obiekt, {}};
            if (!pozostaly.isEmpty()) {
                Dopasuj(pozostaly, nizsze, nullptr, w.Nizej);
                if (w.Nizej.empty())
                    continue;
            }
            wynik.push_back(std::move(w));
        }
    }

private:
    void DopasujSlownik(const QString& szablon, const QString& segment, const QString& reszta,
                        const TOpisDefinicjiKonta& slot, std::vector<TWezel>& wynik) const {
        const TOpisDefinicjiKonta* slownik = nullptr;
        for (const TPodrzednyKonta& s : m_plan.Slowniki())
            if (s.Opis->Klucz == slot.Dotyczy)
                slownik = s.Opis.get();
        if (!slownik)
            return;
        if (segment.count(u'?') == segment.size())
            if (const TOpisDefinicjiKonta* element = Wybrany(*slownik)) {
                TWezel w{element->Klucz, element->Symbol, {}, {}};
                if (!reszta.isEmpty()) {
                    Dopasuj(reszta, slot.Podrzedne, nullptr, w.Nizej);
                    if (w.Nizej.empty())
                        return;
                }
                wynik.push_back(std::move(w));
                return;
            }
        Dopasuj(szablon, slownik->Podrzedne, &slot.Podrzedne, wynik);
    }

    const TOpisDefinicjiKonta* Wybrany(const TOpisDefinicjiKonta& slownik) const {
        for (const TWyborSlownika& wybor : m_wybory) {
            if (wybor.Slownik != slownik.Klucz)
                continue;
            for (const TPodrzednyKonta& e : slownik.Podrzedne)
                if (e.Opis->Klucz == wybor.Element)
                    return e.Opis.get();
        }
        return nullptr;
    }

    bool Filtr(const TOpisDefinicjiKonta& c, QString& obiekt) const {
        if (c.Rodzaj == u"S" || c.Rodzaj == u"A")
            return true;
        const bool ustalony = c.Dotyczy > 0;
        bool przechodzi = false;
        if (m_typ.isEmpty() && !m_ewidencja)
            przechodzi = true;
        else if (m_typ == c.Rodzaj)
            przechodzi = (m_dotyczy == 0 && ustalony) || (m_dotyczy > 0 && !ustalony && c.Typ == u"K") ||
                         (m_dotyczy > 0 && m_dotyczy == c.Dotyczy);
        else
            przechodzi = m_typ.isEmpty() && RodzajObiektu(c.Rodzaj) && m_dotyczy == 0 && ustalony;
        if (przechodzi && RodzajObiektu(c.Rodzaj) && (m_dotyczy > 0 || ustalony))
            obiekt = (m_typ.isEmpty() ? c.Rodzaj : m_typ) + QString::number(std::max(m_dotyczy, c.Dotyczy));
        return przechodzi;
    }

    const TPlanKont& m_plan;
    QString m_typ;
    int m_dotyczy;
    bool m_ewidencja;
    std::array<TWyborSlownika, 3> m_wybory;
};

} // namespace

namespace {

int Zapisz(TKvnClientDataSet& konta, const std::vector<TWezel>& wezly, const QString& klucze,
           const QString& konto, const QString& obiekt, bool bezTypu) {
    int ile = 0;
    for (const TWezel& w : wezly) {
        const QString k = klucze + KluczNaTekst(w.Klucz) + u';';
        QString s = konto;
        if (!w.Symbol.isEmpty())
            s += (s.isEmpty() ? QString() : QStringLiteral("-")) + w.Symbol;
        // Two objects on one path name no single one.
        const QString o = w.Obiekt.isEmpty() ? obiekt : (obiekt.isEmpty() ? w.Obiekt : QString());
        if (!w.Nizej.empty()) {
            ile += Zapisz(konta, w.Nizej, k, s, o, bezTypu);
            continue;
        }
        if (o.isEmpty() && !bezTypu)
            continue;
        konta.Append();
        konta.FieldByName(QStringLiteral("Klucze")).SetAsString(k);
        konta.FieldByName(QStringLiteral("Konto")).SetAsString(s);
        konta.FieldByName(QStringLiteral("TypDotyczy")).SetAsString(o.left(1));
        konta.FieldByName(QStringLiteral("Dotyczy")).SetAsInteger(o.mid(1, 10).toInt());
        konta.FieldByName(QStringLiteral("Wskaznik")).SetAsInteger(0);
        konta.FieldByName(QStringLiteral("Wspolczynnik")).SetAsInteger(0);
        konta.Post();
        ++ile;
    }
    return ile;
}

} // namespace

int TdmDokumentyKsiegowe::RozpakujSzablon(const QString& szablon, const QString& TypDotyczy, int dotyczy,
                                          bool ewidencja, int slownik1, int element1, int slownik2,
                                          int element2, int slownik3, int element3) {
    TPlanKont* plan = PlanKont();
    if (!plan || !plan->Syntetyka())
        return 0;
    const TRozpakowanie rozpakowanie(*plan, TypDotyczy, dotyczy, ewidencja,
                                     {{{slownik1, element1}, {slownik2, element2}, {slownik3, element3}}});
    std::vector<TWezel> drzewo;
    rozpakowanie.Dopasuj(szablon, plan->Syntetyka()->Podrzedne, nullptr, drzewo);
    return Zapisz(KontaDekretu, drzewo, QStringLiteral(";"), {}, {}, TypDotyczy.trimmed().isEmpty());
}

int TdmDokumentyKsiegowe::RozpakujSzablony(const QString& szablon, const QString& TypDotyczy, int dotyczy,
                                           bool ewidencja, int slownik1, int element1, int slownik2,
                                           int element2, int slownik3, int element3) {
    int ile = 0;
    for (const QString& s : szablon.split(u';')) {
        if (s.trimmed().isEmpty())
            break;
        ile += RozpakujSzablon(s.trimmed(), TypDotyczy, dotyczy, ewidencja, slownik1, element1, slownik2,
                               element2, slownik3, element3);
    }
    return ile;
}

bool TdmDokumentyKsiegowe::RozpakujSymbolKonta(const QString& AKonto, QString& AKlucze, QString& ATypDotyczy,
                                               int& ADotyczy) {
    AKlucze.clear();
    ATypDotyczy.clear();
    ADotyczy = 0;
    KontaDekretu.EmptyDataSet();
    if (AKonto.trimmed().isEmpty())
        return false;
    if (RozpakujSzablon(AKonto, {}, 0, true) != 1)
        return false;
    KontaDekretu.First();
    AKlucze = KontaDekretu.FieldByName(QStringLiteral("Klucze")).AsString();
    ATypDotyczy = KontaDekretu.FieldByName(QStringLiteral("TypDotyczy")).AsString();
    ADotyczy = KontaDekretu.FieldByName(QStringLiteral("Dotyczy")).AsInteger();
    return true;
}
