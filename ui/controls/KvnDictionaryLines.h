#pragma once

#include "ui/controls/KvnControlsFunc.h"

#include <QStringList>

// The lines key=description of a dictionary. The key is the part before the first "=" (the whole
// line when there is none), the description the part after it. A line without "=" shows but
// never matches a key.
class TKvnDictionaryLines {
public:
    TKvnDictionaryLines() = default;
    explicit TKvnDictionaryLines(const QStringList& lines) { SetLines(lines); }

    // Blank lines are dropped.
    void SetLines(const QStringList& lines);
    void SetText(const QString& text);
    const QStringList& Lines() const { return m_lines; }
    QString Text() const { return m_lines.join(u'\n'); }
    int Count() const { return int(m_lines.size()); }
    bool IsEmpty() const { return m_lines.isEmpty(); }

    QString Key(int index) const;
    QString Description(int index) const;
    // The first line with "=" whose key equals the value, letter case aside; -1 when none.
    int IndexOfKey(const QString& key) const;
    QString Shown(int index, TKvnShowType showType, QChar separator) const;

private:
    QStringList m_lines;
};
