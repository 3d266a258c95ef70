#include "assets/LinieSrodkow.h"

#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/session/KvnSqlQuery.h"

#include <QHash>
#include <QStringList>

namespace {

// Columns 0-3 and 5-7 are numbers, 4 the kind, 8 onwards the amounts.
constexpr int kData = 2;
constexpr int kTyp = 4;
constexpr int kKwoty = 8;

int Liczba(int index) {
    return index < kData ? index : index < kTyp ? index - 1 : index - 2;
}

} // namespace

const QStringList& TLinieSrodkow::Kolumny() {
    static const QStringList kolumny = {QStringLiteral("D_ROK"),
                                        QStringLiteral("D_MIESIAC"),
                                        QStringLiteral("D_DATA"),
                                        QStringLiteral("D_KLUCZ"),
                                        QStringLiteral("TYP_NALICZENIA"),
                                        QStringLiteral("ILOSC"),
                                        QStringLiteral("SRODEKWEWIDENCJI"),
                                        QStringLiteral("SRODEKPRZENIESIONY"),
                                        QStringLiteral("WPRZYCHOD"),
                                        QStringLiteral("WROZCHOD"),
                                        QStringLiteral("APRZYCHOD"),
                                        QStringLiteral("AROZCHOD"),
                                        QStringLiteral("WKOREKTA"),
                                        QStringLiteral("AKOREKTA"),
                                        QStringLiteral("WPRZYCHOD1"),
                                        QStringLiteral("WROZCHOD1"),
                                        QStringLiteral("APRZYCHOD1"),
                                        QStringLiteral("AROZCHOD1"),
                                        QStringLiteral("WKOREKTA1"),
                                        QStringLiteral("AKOREKTA1")};
    return kolumny;
}

TLinieSrodkow::TLinieSrodkow(TKvnSqlQuery& AQuery) : m_zapytanie(&AQuery) {}

void TLinieSrodkow::Dodaj(const KvnRecordFields& r) {
    const QStringList& k = Kolumny();
    TWiersz w;
    for (int i = 0; i < int(k.size()); ++i) {
        if (i == kData)
            w.data = WartoscKolumny(r, k[i]).toDateTime();
        else if (i == kTyp)
            w.typ = TekstKolumny(r, k[i]);
        else if (i < kKwoty)
            w.liczby[std::size_t(Liczba(i))] = LiczbaKolumny(r, k[i]);
        else
            w.kwoty[std::size_t(i - kKwoty)] = LiczbaRzeczywistaKolumny(r, k[i]);
    }
    m_wiersze.push_back(std::move(w));
}

bool TLinieSrodkow::Eof() const {
    return m_zapytanie ? m_zapytanie->Eof() : m_biezacy >= int(m_wiersze.size());
}

void TLinieSrodkow::Next() const {
    if (m_zapytanie)
        m_zapytanie->Next();
    else
        ++m_biezacy;
}

int TLinieSrodkow::FieldCount() const {
    return m_zapytanie ? m_zapytanie->FieldCount() : int(Kolumny().size());
}

int TLinieSrodkow::FieldIndex(const QString& name) const {
    if (m_zapytanie)
        return m_zapytanie->FieldIndex(name);
    // The sums ask by the names as they are spelled here, many times a line: those are found at
    // once, any other spelling by comparing.
    static const QHash<QString, int> indeksy = [] {
        QHash<QString, int> h;
        for (int i = 0; i < int(Kolumny().size()); ++i)
            h.insert(Kolumny()[i], i);
        return h;
    }();
    if (const auto it = indeksy.constFind(name); it != indeksy.constEnd())
        return it.value();
    const QStringList& k = Kolumny();
    for (int i = 0; i < int(k.size()); ++i)
        if (k[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString TLinieSrodkow::FieldName(int index) const {
    if (m_zapytanie)
        return m_zapytanie->FieldName(index);
    return index >= 0 && index < int(Kolumny().size()) ? Kolumny()[index] : QString();
}

TKvnFieldKind TLinieSrodkow::FieldKind(int index) const {
    if (m_zapytanie)
        return m_zapytanie->FieldKind(index);
    return index == kData   ? TKvnFieldKind::DateTime
           : index == kTyp  ? TKvnFieldKind::String
           : index < kKwoty ? TKvnFieldKind::Integer
                            : TKvnFieldKind::Float;
}

QVariant TLinieSrodkow::FieldData(int index) const {
    if (m_zapytanie)
        return m_zapytanie->FieldData(index);
    if (m_biezacy < 0 || m_biezacy >= int(m_wiersze.size()) || index < 0 || index >= int(Kolumny().size()))
        return {};
    const TWiersz& w = m_wiersze[std::size_t(m_biezacy)];
    if (index == kData)
        return w.data.isValid() ? QVariant(w.data) : QVariant();
    if (index == kTyp)
        return w.typ;
    if (index < kKwoty)
        return w.liczby[std::size_t(Liczba(index))];
    return w.kwoty[std::size_t(index - kKwoty)];
}
