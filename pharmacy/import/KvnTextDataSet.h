#pragma once

#include "framework/dataset/KvnClientDataSet.h"
#include "platform/office/KvnCodePage.h"

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class KvnRowLoader;

// A client dataset over a text file, so that the import window shows, filters and reads a text
// file as it does a table: TXT (one field a line), CSV (delimited columns, optional label line,
// double-quoted fields) and KMS (the wholesalers' fixed-width invoice: columns named inside a
// ruler of dashes, header values under further rulers above it). Every field is text; values are
// converted by the import when they are copied into their targets.
//
// A file with a byte-order mark is read as UTF-8 or UTF-16; any other as the workstation's ANSI
// code page (AnsiCodePage: setting StronaKodowa of [IMPORT], CP1250 when not set). UTF8 reads
// the lines of a UTF-8 file that has no mark.
class TKvnTextDataSet : public TKvnClientDataSet {
    Q_OBJECT

public:
    explicit TKvnTextDataSet(QObject* parent = nullptr);
    ~TKvnTextDataSet() override;

    // The file's lines (made on first asking: the CSV reader takes a one-byte page's file as its
    // bytes, turned into UTF-8 straight into the columns, and makes no text of it).
    const QStringList& TextData() const;
    const QString& FileType() const { return FFileType; }
    bool UTF8() const { return FUTF8; }
    void SetUTF8(bool value) { FUTF8 = value; }
    bool FileHeader() const { return FFileHeader; }
    void SetFileHeader(bool value) { FFileHeader = value; }
    QChar FieldDelimiter() const { return FFieldDelimiter; }
    void SetFieldDelimiter(QChar value) { FFieldDelimiter = value; }
    const QStringList& PolaNaglowka() const { return FPolaNaglowka; }
    const QStringList& DaneNaglowka() const { return FDaneNaglowka; }
    const QByteArray& AnsiCodePage() const { return m_codePage; }
    void SetAnsiCodePage(const QByteArray& value) { m_codePage = value; }

    // Each raises "Brak podanego pliku" for a missing file and keeps what was open then; CSV and
    // KMS raise "Brak danych w pliku" for a file without a column, before the old fields go.
    void KvnOpenTXT(const QString& AFile);
    void KvnOpenCSV(const QString& AFile);
    void KvnOpenKMS(const QString& AFile);
    // Removes the records, then every field and field definition.
    void KvnClose();

    // The next plain piece of the line from pos (moved past the delimiter); false at the end of
    // the line, and at its end unless something was gathered: "a;;b" gives a, "", b and "a;"
    // gives only a.
    static bool NextField(const QString& line, int& pos, QChar delimiter, QString& value);
    // The next CSV field: a delimiter at pos is an empty field; a field opened by a double quote
    // runs to the next double quote (delimiters included; doubled quotes are no escape) and the
    // quote and the character after it are skipped. A quoted field left open at the end of the
    // line takes, after a space, the continuation line's text before its first double quote
    // (from its second character on).
    static bool NextCSVField(const QString& line, int& pos, QChar delimiter, const QString* continuation,
                             QString& value);

    // The setting of the workstation's ANSI code page.
    static QByteArray DomyslnaStronaKodowa();

protected:
    void OpenData() override;

private:
    struct Column {
        QString name;
        QString label;
        int width = 1;
    };

    // Reads the file; with `asText` false a file of a one-byte page without a mark is kept as
    // its bytes, and its text is decoded only when the lines are asked for. Raises before
    // anything open changes.
    void LoadFile(const QString& AFile, bool asText);
    // The decoded text and its lines, made from the kept bytes at the first asking.
    void MakeText() const;
    QString LineText(int n) const;
    int LineCount() const {
        MakeText();
        return int(m_lines.size());
    }
    // Makes the fields and opens the dataset with the rows `fill` gives.
    void Build(const std::vector<Column>& columns, const std::function<void(KvnRowLoader&)>& fill);
    // The labels of the first line, split plainly.
    QStringList HeaderLabels() const;
    // The CSV records of the text in one pass (a one-byte page's bytes turned into UTF-8 by the
    // table, or UTF-16 units without one).
    template <typename Unit>
    void ReadCsv(const Unit* begin, const Unit* end, Unit delimiter, const QStringList& labels,
                 const KvnCodePage::Utf8Table* utf8);

    // The file's bytes, kept while its text is not made yet, and the code page they are in.
    QByteArray m_bytes;
    QByteArray m_bytesPage;
    // The decoded file and its lines as views into it.
    mutable QString m_text;
    mutable std::vector<QStringView> m_lines;
    mutable bool m_textMade = false;
    mutable QStringList FTextData;
    mutable bool m_textDataMade = false;
    QString FFileType;
    bool FUTF8 = false;
    bool FFileHeader = false;
    QChar FFieldDelimiter = QLatin1Char(';');
    QStringList FPolaNaglowka;
    QStringList FDaneNaglowka;
    QByteArray m_codePage;
    std::function<void(KvnRowLoader&)> m_fill;
};
