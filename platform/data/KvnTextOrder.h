#pragma once

#include <QStringView>
#include <compare>

// The alphabetical order of texts in indexes and searches: letters by the Polish alphabet
// (a ą b c ć ... z ź ż), other accented letters with their base letter, digits before letters,
// blanks and punctuation before digits. The order is decided first without regard to case and
// accents other than the Polish letters, so all texts that begin alike ignoring case lie next
// to each other, which lets a search on a sorted index cut the rows in halves.
namespace KvnTextOrder {

// Case-insensitive alphabetical comparison: <0, 0, >0.
int ComparePrimary(QStringView a, QStringView b);
// The full order of an index: primary, then accents, then (caseSensitive) small letters first.
int Compare(QStringView a, QStringView b, bool caseSensitive);
// The text's first value.size() characters against the value, in the primary order.
int ComparePrefix(QStringView text, QStringView value);

// The first twelve letters' places in the primary order packed into three numbers, so that
// the numbers compare as the texts do wherever they differ (sorting reads texts only on ties).
struct PrimaryKey {
    quint64 Part[3] = {0, 0, 0};
    auto operator<=>(const PrimaryKey&) const = default;
};
PrimaryKey MakePrimaryKey(QStringView text);

// Equality and beginning tests of Locate.
bool Equals(QStringView text, QStringView value, bool caseInsensitive);
bool StartsWith(QStringView text, QStringView value, bool caseInsensitive);

} // namespace KvnTextOrder
