#pragma once

#include <QString>
#include <memory>
#include <vector>

class KvnDataSet;

// The "Filtrowanie" condition of the import window, evaluated over the loaded rows of the input
// and nowhere else (it never reaches a database). Its language:
//
//   condition := term {or term};   term := factor {and factor};   factor := not factor | ( condition ) |
//   comparison comparison := operand (= | <> | < | > | <= | >= | like) operand operand := field name | [field
//   name] | 'text' (a quote inside written twice) | number
//
// like takes % for any run of characters and _ for one. Texts compare without regard to case;
// two operands that both read as numbers ("2,5" and "2.5" alike) compare as numbers. Raises
// EKvnError with a Polish message for a condition it cannot read or a field the input lacks.
class TKvnWarunekFiltru {
public:
    TKvnWarunekFiltru(const QString& condition, const KvnDataSet& dataSet);
    ~TKvnWarunekFiltru();
    TKvnWarunekFiltru(TKvnWarunekFiltru&&) noexcept;

    // Whether the dataset's current record passes.
    bool Spelnia() const;

    // Sets the condition as the dataset's filter (OnFilterRecord) and turns it on; an empty
    // condition turns the filter off.
    static void Zastosuj(KvnDataSet& dataSet, const QString& condition);

    struct Node;

private:
    std::unique_ptr<Node> m_root;
};
