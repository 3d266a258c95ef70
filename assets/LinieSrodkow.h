#pragma once

#include "framework/dataset/KvnRecordFields.h"

#include <QDateTime>
#include <QVariant>
#include <array>
#include <vector>

class TKvnSqlQuery;

// The document lines of one asset as the sums read them: the rows of a query walked as it
// stands, or rows read earlier for a whole list and kept in a compact form under the same column
// names. Walked like a query (Eof, Next) and read as a record.
class TLinieSrodkow : public KvnRecordFields {
public:
    // The columns of a line, in the order a statement reading lines for the sums selects them.
    static const QStringList& Kolumny();

    TLinieSrodkow() = default;
    // Walks the open query itself.
    explicit TLinieSrodkow(TKvnSqlQuery& AQuery);

    // Keeps the query's current row (its columns named as Kolumny()).
    void Dodaj(const KvnRecordFields& AWiersz);
    // Back to the first kept row.
    void Pierwszy() const { m_biezacy = 0; }
    int Ilosc() const { return int(m_wiersze.size()); }

    bool Eof() const;
    void Next() const;

    int FieldCount() const override;
    int FieldIndex(const QString& name) const override;
    QString FieldName(int index) const override;
    TKvnFieldKind FieldKind(int index) const override;
    bool IsDataField(int) const override { return true; }
    QVariant FieldData(int index) const override;

private:
    struct TWiersz {
        std::array<int, 6> liczby{};
        QDateTime data;
        QString typ;
        std::array<double, 14> kwoty{};
    };

    TKvnSqlQuery* m_zapytanie = nullptr;
    std::vector<TWiersz> m_wiersze;
    mutable int m_biezacy = 0;
};
