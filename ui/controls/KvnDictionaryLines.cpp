#include "ui/controls/KvnDictionaryLines.h"

void TKvnDictionaryLines::SetLines(const QStringList& lines) {
    m_lines.clear();
    for (const QString& line : lines) {
        QString clean = line;
        if (clean.endsWith(u'\r'))
            clean.chop(1);
        if (!clean.trimmed().isEmpty())
            m_lines << clean;
    }
}

void TKvnDictionaryLines::SetText(const QString& text) {
    SetLines(text.split(u'\n'));
}

QString TKvnDictionaryLines::Key(int index) const {
    const QString& line = m_lines.at(index);
    const qsizetype eq = line.indexOf(u'=');
    return eq < 0 ? line : line.left(eq);
}

QString TKvnDictionaryLines::Description(int index) const {
    const QString& line = m_lines.at(index);
    const qsizetype eq = line.indexOf(u'=');
    return eq < 0 ? QString() : line.mid(eq + 1);
}

int TKvnDictionaryLines::IndexOfKey(const QString& key) const {
    for (int i = 0; i < Count(); ++i)
        if (m_lines.at(i).contains(u'=') && Key(i).compare(key, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString TKvnDictionaryLines::Shown(int index, TKvnShowType showType, QChar separator) const {
    const QString key = Key(index);
    const QString description = Description(index);
    switch (showType) {
    case stName:
        return description.isEmpty() && !m_lines.at(index).contains(u'=') ? key : description;
    case stValue:
        return key;
    case stBoth:
        if (key.isEmpty() || description.isEmpty())
            return key;
        return key + u' ' + separator + u' ' + description;
    }
    return key;
}
