#include "helpers/finfunc/PlanKont.h"

#include "framework/dataset/KvnRecordFields.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnBackOff.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFunc.h"
#include "helpers/finfunc/FinFuncAccounting.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "platform/core/KvnError.h"

namespace {

const QString kObjectKinds = QStringLiteral("KMRPC");

// Two accountants changing the plan at the same moment both mark its one row: the later waits
// the earlier out instead of failing its change.
constexpr int kPlanRowWaitMs = 5000;

bool IsObjectKind(const QString& kind) {
    return kind.size() == 1 && kObjectKinds.contains(kind);
}

QString Column(const KvnRecordFields& row, const QString& name) {
    const int index = row.FieldIndex(name);
    return index < 0 ? QString() : row.FieldData(index).toString();
}

int IntColumn(const KvnRecordFields& row, const QString& name) {
    const int index = row.FieldIndex(name);
    return index < 0 ? 0 : row.FieldData(index).toInt();
}

const TOpisDefinicjiKonta* FindByKey(const std::vector<TPodrzednyKonta>& level, int key) {
    for (const TPodrzednyKonta& child : level)
        if (child.Opis->Klucz == key)
            return child.Opis.get();
    return nullptr;
}

bool PassesObjectFilter(const TOpisDefinicjiKonta& c, const QString& kind, int dotyczy) {
    if (c.Rodzaj == u"S" || c.Rodzaj == u"A" || kind.isEmpty())
        return true;
    if (c.Rodzaj != kind)
        return false;
    return (dotyczy == 0 && c.Dotyczy > 0) || (dotyczy > 0 && c.Dotyczy == 0 && c.Typ == u"K") ||
           (dotyczy > 0 && dotyczy == c.Dotyczy);
}

} // namespace

std::unique_ptr<TOpisDefinicjiKonta> NowyOpisDefinicjiKonta() {
    return std::make_unique<TOpisDefinicjiKonta>();
}

void CzytajOpisDefinicjiKonta(const KvnRecordFields& row, TOpisDefinicjiKonta& opis) {
    opis.Klucz = IntColumn(row, QStringLiteral("KLUCZ"));
    opis.Rok = IntColumn(row, QStringLiteral("ROK"));
    opis.Typ = Column(row, QStringLiteral("TYP")).trimmed();
    opis.Rodzaj = Column(row, QStringLiteral("RODZAJ")).trimmed();
    opis.Nazwa = TranslatePolish(Column(row, QStringLiteral("NAZWA")), false);
    opis.Symbol = Column(row, QStringLiteral("SYMBOL")).trimmed();
    opis.Bilans = Column(row, QStringLiteral("BILANS")).trimmed();
    opis.Nadrzedny = IntColumn(row, QStringLiteral("NADRZEDNY"));
    opis.Dotyczy = IntColumn(row, QStringLiteral("DOTYCZY"));
    opis.TypPozycji = Column(row, QStringLiteral("TYPPOZYCJI")).trimmed();
}

QString KluczNaTekst(int key) {
    return QStringLiteral("%1").arg(key, 6, 10, QChar(u'0'));
}

int PierwszyKluczSciezki(const QString& path) {
    QString text = path.trimmed();
    if (text.startsWith(u';'))
        text.remove(0, 1);
    return FirstToken(text, QChar(u';')).toInt();
}

QString StalaCzescWzorca(const QString& pattern) {
    for (qsizetype i = 0; i < pattern.size(); ++i)
        if (pattern.at(i) == u' ' || pattern.at(i) == u'?' || pattern.at(i) == u'|')
            return pattern.left(i);
    return pattern;
}

bool KontoZgodneZWzorcem(const QString& symbol, const QString& pattern, QChar wildcard, QChar end) {
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == end) {
            if (i < symbol.size())
                return false;
            continue;
        }
        if (c == wildcard)
            continue;
        if (c != (i < symbol.size() ? symbol.at(i) : QChar(u' ')))
            return false;
    }
    return true;
}

bool KontoZgodneZWzorcami(const QString& symbol, const QString& patterns, QChar wildcard, QChar end) {
    const QStringList list = ListTokens(patterns);
    if (list.isEmpty())
        return true;
    for (const QString& pattern : list)
        if (KontoZgodneZWzorcem(symbol, pattern, wildcard, end))
            return true;
    return false;
}

QString WypelnijWzorzec(const QString& symbol, const QString& pattern, QChar wildcard) {
    const QString s = symbol.trimmed();
    QString result = pattern.trimmed();
    const qsizetype n = std::min(s.size(), result.size());
    for (qsizetype i = 0; i < n; ++i)
        if (result.at(i) == wildcard)
            result[i] = s.at(i);
    return result;
}

bool ZgodnyZMaska(const QString& text, const QString& masked, QChar mask) {
    const QString t = text.trimmed();
    const QString m = masked.trimmed();
    if (t.size() != m.size())
        return false;
    for (qsizetype i = 0; i < t.size(); ++i)
        if (t.at(i) != m.at(i) && m.at(i) != mask)
            return false;
    return true;
}

// --- TPlanKont ---------------------------------------------------------------------------------

TPlanKont::TPlanKont(int APodmiot, int ARok) : m_podmiot(APodmiot), m_rok(ARok) {
    Load();
}

TPlanKont::~TPlanKont() = default;

QString TPlanKont::EntityCondition() const {
    return WarunekPodmiotuFinansowego(m_podmiot, {});
}

void TPlanKont::Clear() {
    m_byKey.clear();
    m_slowniki.clear();
    m_syntetyka.reset();
}

const TOpisDefinicjiKonta* TPlanKont::Slownik(int key) const {
    for (const TPodrzednyKonta& s : m_slowniki)
        if (s.Opis->Klucz == key)
            return s.Opis.get();
    return nullptr;
}

TKvnSqlQuery& TPlanKont::DescriptionQuery() {
    if (!m_queryOpisu)
        m_queryOpisu = NewQuery();
    return *m_queryOpisu;
}

void TPlanKont::FillDescription(TOpisDefinicjiKonta& opis) {
    if (opis.Dotyczy <= 0)
        return;
    if (opis.Rodzaj == u"W") {
        if (const TOpisDefinicjiKonta* dictionary = Slownik(opis.Dotyczy))
            opis.OpisDotyczy = dictionary->Nazwa;
        else
            opis.OpisDotyczy = OpisDotyczyKonta(QStringLiteral("W"), opis.Dotyczy);
    } else if (IsObjectKind(opis.Rodzaj)) {
        opis.OpisDotyczy = OpisDotyczyKonta(opis.Rodzaj, opis.Dotyczy);
    }
}

void TPlanKont::Attach(std::unique_ptr<TOpisDefinicjiKonta> opis, TOpisDefinicjiKonta& parent) {
    m_byKey.insert(opis->Klucz, opis.get());
    const QString symbol = opis->Symbol;
    parent.Podrzedne.push_back({symbol, std::move(opis)});
}

void TPlanKont::Load() {
    Clear();
    m_zmiany = false;
    m_ostatniOdczyt = ServerTime();
    auto query = NewQuery();
    query->SQL = {QStringLiteral("SELECT * FROM SkladnikiKont"), QStringLiteral("WHERE"),
                  QStringLiteral("  typ = 'P' AND rodzaj = 'S' AND rok = :rok AND ") + EntityCondition(),
                  QStringLiteral("ORDER BY nazwa_PL, nazwa")};
    query->Params = {m_rok};
    query->Open();
    if (query->Eof())
        return;
    m_syntetyka = NowyOpisDefinicjiKonta();
    CzytajOpisDefinicjiKonta(*query, *m_syntetyka);
    m_ostatniaZmiana = query->FieldByName(QStringLiteral("ZMIENIANO")).AsDateTime();
    m_byKey.insert(m_syntetyka->Klucz, m_syntetyka.get());

    query->SQL = {QStringLiteral("SELECT * FROM SkladnikiKont"), QStringLiteral("WHERE"),
                  QStringLiteral("  typ = 'D' AND rok = :rok AND ") + EntityCondition(),
                  QStringLiteral("ORDER BY nazwa_PL, nazwa")};
    query->Open();
    for (; !query->Eof(); query->Next()) {
        auto opis = NowyOpisDefinicjiKonta();
        CzytajOpisDefinicjiKonta(*query, *opis);
        m_byKey.insert(opis->Klucz, opis.get());
        const QString key = QString::number(opis->Klucz);
        m_slowniki.push_back({key, std::move(opis)});
    }

    const int root = m_syntetyka->Klucz;
    query->SQL = {QStringLiteral("SELECT * FROM SkladnikiKont"), QStringLiteral("WHERE"),
                  QStringLiteral("  rok = :rok AND nadrzedny = :nadrzedny AND ") + EntityCondition(),
                  QStringLiteral("ORDER BY symbol")};
    query->Params = {m_rok, root};
    query->Open();
    for (; !query->Eof(); query->Next()) {
        auto opis = NowyOpisDefinicjiKonta();
        CzytajOpisDefinicjiKonta(*query, *opis);
        FillDescription(*opis);
        Attach(std::move(opis), *m_syntetyka);
    }

    query->SQL = {QStringLiteral("SELECT * FROM SkladnikiKont"), QStringLiteral("WHERE"),
                  QStringLiteral("  rok = :rok AND nadrzedny > 0 AND nadrzedny <> :nadrzedny AND ") +
                      EntityCondition(),
                  QStringLiteral("ORDER BY nadrzedny, symbol")};
    query->Open();
    for (; !query->Eof(); query->Next()) {
        auto opis = NowyOpisDefinicjiKonta();
        CzytajOpisDefinicjiKonta(*query, *opis);
        // A dictionary hanging below a component is already held by the dictionaries.
        if (m_byKey.contains(opis->Klucz))
            continue;
        TOpisDefinicjiKonta* parent = m_byKey.value(opis->Nadrzedny);
        if (!parent)
            throw EKvnError(QStringLiteral("Błąd struktury planu kont"));
        FillDescription(*opis);
        Attach(std::move(opis), *parent);
    }
}

bool TPlanKont::JestDefinicjaPlanuKont(bool ABezKont) {
    if (!m_syntetyka)
        return false;
    if (!m_syntetyka->Podrzedne.empty())
        return true;
    if (!ABezKont)
        return false;
    auto query = NewQuery();
    const auto count = QuickExecSQL(
        *query, {QStringLiteral("SELECT COUNT(*) FROM SkladnikiKont"), QStringLiteral("WHERE rok = :rok")},
        {m_rok - 1}, QStringLiteral("COUNT"));
    return count && count->AsInteger() < 2;
}

void TPlanKont::ZmienianoPlanKont() {
    m_zmiany = true;
    m_ostatniaZmiana = ServerTime();
    auto query = NewQuery();
    TKvnBackOff::RetryWhileHeld(kPlanRowWaitMs, [&] {
        QuickExecSQL(*query,
                     {QStringLiteral("UPDATE SkladnikiKont SET zmieniano = :data"), QStringLiteral("WHERE"),
                      QStringLiteral("  typ = 'P' AND rok = :rok AND ") + EntityCondition()},
                     {m_ostatniaZmiana, m_rok});
    });
    TKvnBackOff::RetryWhileHeld(kPlanRowWaitMs, [&] {
        QuickExecSQL(*query,
                     {QStringLiteral("DELETE FROM WykazKont"), QStringLiteral("WHERE"),
                      QStringLiteral("  rok = :rok AND ") + EntityCondition()},
                     {m_rok});
    });
}

bool TPlanKont::OdswiezPlanKont(bool Zawsze) {
    if (m_wCzasieEdycji)
        return false;
    auto query = NewQuery();
    query->SQL = {QStringLiteral("SELECT zmieniano FROM SkladnikiKont"), QStringLiteral("WHERE"),
                  QStringLiteral("  typ = 'P' AND rok = :rok AND ") + EntityCondition()};
    query->Params = {m_rok};
    query->Open();
    const QDateTime changed = query->Eof() ? QDateTime() : query->Fields(0).AsDateTime();
    const bool later = changed.isValid() && (!m_ostatniaZmiana.isValid() || changed > m_ostatniaZmiana);
    if (!Zawsze && !later && !m_zmiany)
        return false;
    m_ostatniaZmiana = changed;
    Load();
    return true;
}

QString TPlanKont::SzablonDoKluczy(const QString& szablon, const QString& TypDotyczy, int dotyczy) const {
    const QString fixed = StalaCzescWzorca(szablon);
    if (fixed.isEmpty() || !m_syntetyka)
        return {};
    const QString kind = TypDotyczy.trimmed();
    const QStringList symbols = fixed.split(QChar(u'-'));
    const std::vector<TPodrzednyKonta>* level = &m_syntetyka->Podrzedne;
    static const std::vector<TPodrzednyKonta> empty;
    QString result;
    for (qsizetype i = 0; i < symbols.size(); ++i) {
        const TOpisDefinicjiKonta* slot = nullptr;
        const std::vector<TPodrzednyKonta>* candidates = level;
        if (level->size() == 1 && level->front().Opis->Typ == u"K" && level->front().Opis->Rodzaj == u"W") {
            slot = level->front().Opis.get();
            const TOpisDefinicjiKonta* dictionary = Slownik(slot->Dotyczy);
            candidates = dictionary ? &dictionary->Podrzedne : &empty;
        }
        const TOpisDefinicjiKonta* found = nullptr;
        for (const TPodrzednyKonta& c : *candidates)
            if (c.Opis->Symbol == symbols.at(i) && PassesObjectFilter(*c.Opis, kind, dotyczy)) {
                found = c.Opis.get();
                break;
            }
        if (!found)
            break;
        result += QChar(u';') + KluczNaTekst(found->Klucz);
        level = slot && found->Typ == u"S" ? &slot->Podrzedne : &found->Podrzedne;
        if (level->empty())
            break;
    }
    return result;
}

QString TPlanKont::SyntetykaDoKluczy(const QString& szablon) const {
    const QString t = szablon.trimmed();
    if (!m_syntetyka || t.isEmpty() || !t.at(0).isDigit())
        return {};
    qsizetype endAt = t.size();
    for (qsizetype i = 0; i < t.size(); ++i)
        if (t.at(i) == u' ' || t.at(i) == u'-' || t.at(i) == u'|') {
            endAt = i;
            break;
        }
    const QString head = t.left(endAt);
    QStringList keys;
    for (const TPodrzednyKonta& c : m_syntetyka->Podrzedne)
        if (c.Opis->Rodzaj == u"S" && KontoZgodneZWzorcem(c.Opis->Symbol, head, u'?', u'|'))
            keys << KluczNaTekst(c.Opis->Klucz);
    return keys.join(QChar(u';'));
}

QString TPlanKont::ListaSzablonowDoKluczy(const QString& pole, const QString& szablon,
                                          const QString& TypDotyczy, int dotyczy) const {
    QStringList terms;
    for (const QString& pattern : ListTokens(szablon)) {
        const QString path = SzablonDoKluczy(pattern, TypDotyczy, dotyczy);
        if (!path.isEmpty()) {
            terms << pole + QStringLiteral(" LIKE '%") + path + QStringLiteral("%' ");
            continue;
        }
        const QString keys = SyntetykaDoKluczy(pattern);
        if (keys.isEmpty())
            return {};
        for (const QString& key : keys.split(QChar(u';')))
            terms << pole + QStringLiteral(" LIKE '%;") + key + QStringLiteral("%' ");
    }
    if (terms.isEmpty())
        return {};
    return QStringLiteral(" ( ") + terms.join(QStringLiteral(" OR ")) + QStringLiteral(" ) ");
}

QString TPlanKont::OpisDotyczyKonta(const QString& typ, int dotyczy) {
    if (dotyczy <= 0)
        return {};
    if (typ == u"W") {
        const auto name = QuickExecSQL(DescriptionQuery(),
                                       {QStringLiteral("SELECT nazwa FROM SkladnikiKont"),
                                        QStringLiteral("WHERE klucz = :klucz AND rok = :rok")},
                                       {dotyczy, m_rok}, QStringLiteral("NAZWA"));
        return name ? TranslatePolish(name->AsString(), false) : QString();
    }
    return OpisObiektuZapytaniem(DescriptionQuery(), typ, dotyczy);
}

bool TPlanKont::SymbolNazwaKonta(const QString& klucze, const QString& typDotyczy, int dotyczy,
                                 QString& symbol, QString& nazwa, QString& snazwa, QString& anazwa,
                                 QString& dnazwa, QString& bilans, bool& ewidencja, bool /*KomBledu*/,
                                 bool OpiszKonto) {
    m_typDotyczyZeStruktury.clear();
    m_dotyczyZeStruktury = 0;
    m_typPozycji.clear();
    m_opisDotyczy.clear();
    m_nazwaBezDotyczy.clear();
    m_analitykaBezDotyczy.clear();
    symbol.clear();
    nazwa.clear();
    snazwa.clear();
    anazwa.clear();
    dnazwa.clear();
    bilans.clear();
    ewidencja = false;
    if (!m_syntetyka || m_rok == 0 || klucze.isEmpty())
        return true;
    QString rest = klucze.mid(1);
    const std::vector<TPodrzednyKonta>* level = &m_syntetyka->Podrzedne;
    static const std::vector<TPodrzednyKonta> empty;
    bool first = true;
    const QString kind = typDotyczy.trimmed();
    try {
        for (;;) {
            if (level->empty()) {
                ewidencja = true;
                break;
            }
            const TOpisDefinicjiKonta* slot = nullptr;
            const std::vector<TPodrzednyKonta>* candidates = level;
            if (level->front().Opis->Rodzaj == u"W") {
                slot = level->front().Opis.get();
                const TOpisDefinicjiKonta* dictionary = Slownik(slot->Dotyczy);
                candidates = dictionary ? &dictionary->Podrzedne : &empty;
            }
            if (rest.isEmpty())
                break;
            const int key = CutToken(rest, QChar(u';')).toInt();
            const TOpisDefinicjiKonta* c = FindByKey(*candidates, key);
            if (!c)
                return false;
            QString t = c->Symbol;
            QString n = c->Nazwa;
            if (c->Rodzaj == u"S")
                bilans = c->Bilans;
            if (c->Dotyczy > 0 && m_typDotyczyZeStruktury.isEmpty() && m_dotyczyZeStruktury == 0) {
                m_typDotyczyZeStruktury = c->Rodzaj;
                m_dotyczyZeStruktury = c->Dotyczy;
            }
            if (c->Rodzaj == u"K" || c->Rodzaj == u"P" || c->Rodzaj == u"C")
                m_typPozycji = c->TypPozycji;
            const bool objectKind = IsObjectKind(c->Rodzaj);
            if (objectKind) {
                if (!kind.isEmpty() && kind != c->Rodzaj)
                    return false;
                if (c->Typ != u"K") {
                    n = c->OpisDotyczy;
                    dnazwa = n;
                } else {
                    t = c->Rodzaj;
                    if (!OpiszKonto) {
                        n = QStringLiteral("...");
                    } else if (dotyczy <= 0) {
                        TKvnProgram* program = TKvnProgram::Current();
                        n = program ? program->Params.ReadAsString(QStringLiteral("RodzajeSkladnikowKont"),
                                                                   c->Rodzaj)
                                    : QString();
                    } else {
                        // A caller that gives the object but not its kind gets the component's kind.
                        n = OpisDotyczyKonta(kind.isEmpty() ? c->Rodzaj : kind, dotyczy);
                        m_opisDotyczy = n;
                        dnazwa = n;
                    }
                }
            }
            AddText(symbol, QStringLiteral("-"), t);
            AddText(nazwa, QStringLiteral(", "), n);
            if (dotyczy == 0 || (dotyczy > 0 && !objectKind)) {
                if (!snazwa.isEmpty())
                    AddText(m_analitykaBezDotyczy, QStringLiteral(", "), n);
                AddText(m_nazwaBezDotyczy, QStringLiteral(", "), n);
            }
            if (first)
                snazwa = n;
            first = false;
            anazwa = n;
            level = slot && c->Typ == u"S" ? &slot->Podrzedne : &c->Podrzedne;
        }
    } catch (const std::exception&) {
        // A description that could not be read is no reason to stop the caller's work.
        return false;
    }
    return rest.isEmpty();
}

bool TPlanKont::SymbolNazwaKonta(const QString& klucze, const QString& typDotyczy, int dotyczy,
                                 QString& symbol, QString& nazwa, QString& anazwa, QString& bilans,
                                 bool& ewidencja, bool KomBledu, bool OpiszKonto) {
    QString snazwa;
    QString dnazwa;
    return SymbolNazwaKonta(klucze, typDotyczy, dotyczy, symbol, nazwa, snazwa, anazwa, dnazwa, bilans,
                            ewidencja, KomBledu, OpiszKonto);
}

QString TPlanKont::SymbolKontaZKluczy(const QString& klucze, const QString& typDotyczy, int dotyczy) {
    QString symbol, nazwa, anazwa, bilans;
    bool ewidencja = false;
    if (!SymbolNazwaKonta(klucze, typDotyczy, dotyczy, symbol, nazwa, anazwa, bilans, ewidencja, false,
                          false))
        return {};
    return symbol;
}

QString TPlanKont::NazwaKontaZKluczy(const QString& klucze, const QString& typDotyczy, int dotyczy) {
    QString symbol, nazwa, anazwa, bilans;
    bool ewidencja = false;
    if (!SymbolNazwaKonta(klucze, typDotyczy, dotyczy, symbol, nazwa, anazwa, bilans, ewidencja, false, true))
        return {};
    return nazwa;
}

TPOpisDefinicjiKonta TPlanKont::OpisSyntetyki(const QString& AKlucze) const {
    const int key = PierwszyKluczSciezki(AKlucze);
    if (key <= 0 || !m_syntetyka)
        return nullptr;
    return const_cast<TOpisDefinicjiKonta*>(FindByKey(m_syntetyka->Podrzedne, key));
}

QString TPlanKont::SlownikSlownikow(const QString& ARodzaj) const {
    QStringList lines;
    for (const TPodrzednyKonta& s : m_slowniki)
        if (ARodzaj.isEmpty() || s.Opis->Rodzaj == ARodzaj)
            lines << s.Symbol + QChar(u'=') + s.Opis->Nazwa;
    return lines.join(QChar(u'\n'));
}

void TPlanKont::KopiujDoNastepnegoRoku(TPOpisDefinicjiKonta /*ASyntetyka*/) {}
