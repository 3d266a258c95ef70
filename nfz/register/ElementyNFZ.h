#pragma once

#include "helpers/xml/KvnXMLNode.h"

#include <QDateTime>
#include <QString>
#include <memory>
#include <vector>

class KvnRecordFields;

// What the builders of the services report's elements share: reading the caller's row by column
// name, and the formats of the nodes they make.
namespace ElementyNFZ {

inline const QString kFormatDatyICzasu = QStringLiteral("yyyy-mm-dd'T'hh:nn:ss");
inline const QString kFormatLiczby = QStringLiteral("#0.00#");

// Empty, 0 or an invalid date when the row has no such column. Texts as stored.
QString TekstPola(const KvnRecordFields& row, const char* column);
QString PrzycietyPola(const KvnRecordFields& row, const char* column);
int LiczbaPola(const KvnRecordFields& row, const char* column);
double RzeczywistaPola(const KvnRecordFields& row, const char* column);
QDateTime DataPola(const KvnRecordFields& row, const char* column);

// The text as a whole number; a Polish error naming the column and the text when it is none.
int LiczbaZTekstu(const QString& text, const QString& column);
// The ";"-separated numbers of a list; empty items are skipped.
std::vector<int> ListaLiczb(const QString& text, const QString& column);

// A date after the origin of the date type (a date of 0 counts as none).
bool PowyzejZera(const QDateTime& value);
// Empty or blanks only (a trimmed text that is empty), without making the trimmed copy.
bool Pusty(const QString& value);
void UstawNiepusty(TKvnXMLNode& node, const char* name, const QString& value);
void UstawDate(TKvnXMLNode& node, const char* name, const QDateTime& value);

// The values of a node being filled by a builder that sets each name once: into a node without
// values they go in without a search for the name (the same node as FieldByName would make).
class Pola {
public:
    explicit Pola(TKvnXMLNode& node) : m_node(node), m_nowy(node.FieldCount() == 0) {}
    TKvnXMLField& operator[](const QString& name) const {
        return m_nowy ? m_node.AddField(name) : m_node.FieldByName(name);
    }
    void Niepusty(const QString& name, const QString& value) const {
        if (!Pusty(value))
            (*this)[name].SetAsString(value);
    }
    void Data(const QString& name, const QDateTime& value) const { (*this)[name].SetAsDate(value.date()); }

private:
    TKvnXMLNode& m_node;
    bool m_nowy;
};
// A node with the formats the builders give the nodes they make.
std::unique_ptr<TKvnXMLNode> NowyWezel(const QString& AFloatFormat = kFormatLiczby);
// A new child of that name appended (children of one name repeat).
TKvnXMLNode& DodajWezel(TKvnXMLNode& parent, const QString& name,
                        const QString& AFloatFormat = kFormatLiczby);

} // namespace ElementyNFZ
