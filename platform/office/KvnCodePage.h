#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Texts of files written by older workstations and programs in an 8-bit code page ("CP1250",
// "CP852", any name glibc's iconv knows). A byte the code page leaves unassigned (CP1250 has five)
// reads as the character of the same number and writes back as that byte, so that bytes survive
// a trip to text and back: the text dataset's UTF8 switch depends on it. Raises EKvnError when
// the code page is unknown.
namespace KvnCodePage {

QString Decode(QByteArrayView bytes, const QByteArray& codePage);
// A character the code page has no byte for becomes "?".
QByteArray Encode(QStringView text, const QByteArray& codePage);

// The UTF-8 of every byte of a one-byte code page (ASCII included), so that a reader may turn
// its bytes straight into UTF-8 without a text between; nullptr for a page whose bytes can begin
// a longer sequence. Each entry is padded to four bytes: a copy writes four and moves `length`.
struct Utf8Table {
    char bytes[256][4];
    quint8 length[256];
};
const Utf8Table* OneByteUtf8(const QByteArray& codePage);

} // namespace KvnCodePage
