#pragma once

#include "framework/dataset/KvnDataModuleReaders.h"
#include "platform/core/KvnCurrency.h"
#include "platform/data/KvnDataSet.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <exception>
#include <initializer_list>
#include <unordered_map>

class TKvnOpenDataObject;

// The accounting modules' short ways to set a field of the current row by its constant name (the
// kit's readers read them), and the columns of their in-memory tables.
namespace ksiegi {

inline void UstawKwote(KvnDataSet& d, const char* name, KvnCurrency value) {
    d.FieldByName(QString::fromLatin1(name)).SetAsCurrency(value);
}

inline void UstawTekst(KvnDataSet& d, const char* name, const QString& value) {
    d.FieldByName(QString::fromLatin1(name)).SetAsString(value);
}

inline void UstawLiczbe(KvnDataSet& d, const char* name, int value) {
    d.FieldByName(QString::fromLatin1(name)).SetAsInteger(value);
}

// The fields of a row by their constant names (string literals), for a list's calculated
// fields that read some thirty of them each time a row is computed: each name is found by its
// hash once per layout of the dataset's fields (FieldsVersion), so another dataset or a layout
// made again finds it anew.
class TPolaWiersza {
public:
    KvnField& operator()(const KvnDataSet& d, const char* nazwa) {
        if (KvnField* pole = Znajdz(d, nazwa))
            return *pole;
        return d.FieldByName(QString::fromLatin1(nazwa));
    }
    // Null when the row has no such field.
    KvnField* Znajdz(const KvnDataSet& d, const char* nazwa) {
        auto [it, nowe] = m_pola.try_emplace(nazwa);
        Pole& p = it->second;
        if (nowe)
            p.nazwa = QString::fromLatin1(nazwa);
        if (p.zbior == &d && p.wersja == d.FieldsVersion())
            return p.pole;
        p.pole = d.FindField(p.nazwa);
        p.zbior = &d;
        p.wersja = d.FieldsVersion();
        return p.pole;
    }

private:
    struct Pole {
        QString nazwa;
        const KvnDataSet* zbior = nullptr;
        quint64 wersja = 0;
        KvnField* pole = nullptr;
    };
    std::unordered_map<const char*, Pole> m_pola;
};

// A date of a data object counts only when it is set (day zero of the database reads as none).
inline bool JestData(const QDateTime& d) {
    return d.isValid() && d.date() > QDate(1899, 12, 30);
}

// The write failed only because another workstation writes the same balance to settle (its row,
// or the same new balance) at this moment: the document may be tried again.
bool KonfliktZapisuSalda(const std::exception& error);

// The values of the parameters of a data object's Sql, one a line of its SqlParams, in order.
QVariantList ParametrySql(const TKvnOpenDataObject& o);

// A sort given by the calling code is a list of columns, each maybe with its direction.
bool PorzadekKolumn(const QString& order);

// The sort of a list: the data object's "order" when it names columns only (else a Polish
// error), the default when it gives none.
QString PorzadekWykazu(const TKvnOpenDataObject& o, const QString& domyslny);

// The joins of a list over documents: the definition of the document's year, its unit and party.
const QStringList& ZlaczeniaDokumentu();

// The parts of a list's WHERE joined by AND, each with the values of its parameters in order.
struct TWarunekSql {
    QStringList czesci;
    QVariantList params;
    void Dodaj(const QString& c, const QVariantList& p = {}) {
        if (c.trimmed().isEmpty())
            return;
        czesci << c;
        params << p;
    }
    QString Tekst() const { return czesci.join(QStringLiteral(" AND ")); }
};

struct Pole {
    const char* nazwa;
    KvnFieldType typ;
    int rozmiar = 0;
};

// Names the dataset and adds the columns, in their order.
template <class D> void Struktura(D& d, const char* nazwa, std::initializer_list<Pole> pola) {
    d.setObjectName(QString::fromLatin1(nazwa));
    for (const Pole& p : pola)
        d.AddField(QString::fromLatin1(p.nazwa), p.typ, p.rozmiar);
}

} // namespace ksiegi
