#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <optional>

// A font as settings and the look scheme keep it: the typeface with its size and style, and the
// colour of its text, which QFont itself does not carry.
struct KvnFont {
    QFont Font;
    QColor Color = QColor(Qt::black);

    bool operator==(const KvnFont& other) const { return Font == other.Font && Color == other.Color; }
};

// Colours in settings texts: a name such as "clRed" for the named colours, otherwise "$" and the
// eight hexadecimal digits of the colour number (blue, green, red from the high byte down).
QString KvnColorToString(const QColor& color);
// Also reads a decimal colour number; std::nullopt for anything else.
std::optional<QColor> KvnStringToColor(const QString& text);
