#include "framework/program/KvnFont.h"

#include <array>

namespace {

struct NamedColor {
    const char* name;
    QRgb rgb;
};

// The colour names the settings texts and the look scheme use, with their usual values.
const std::array<NamedColor, 23> kNamedColors = {{
    {"clBlack", 0x000000},      {"clMaroon", 0x800000},     {"clGreen", 0x008000},   {"clOlive", 0x808000},
    {"clNavy", 0x000080},       {"clPurple", 0x800080},     {"clTeal", 0x008080},    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},     {"clRed", 0xFF0000},        {"clLime", 0x00FF00},    {"clYellow", 0xFFFF00},
    {"clBlue", 0x0000FF},       {"clFuchsia", 0xFF00FF},    {"clAqua", 0x00FFFF},    {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xA6CAF0},    {"clCream", 0xFFFBF0},   {"clMedGray", 0xA4A0A0},
    {"clWindow", 0xFFFFFF},     {"clWindowText", 0x000000}, {"clBtnFace", 0xF0F0F0},
}};

// The stored colour number keeps red in the low byte.
quint32 ColorNumber(const QColor& color) {
    return quint32(color.red()) | (quint32(color.green()) << 8) | (quint32(color.blue()) << 16);
}

QColor FromColorNumber(quint32 number) {
    return QColor(int(number & 0xFF), int((number >> 8) & 0xFF), int((number >> 16) & 0xFF));
}

} // namespace

QString KvnColorToString(const QColor& color) {
    // The first name of a value wins, so white is written "clWhite", not "clWindow".
    for (const auto& named : kNamedColors) {
        if (QColor(named.rgb).rgb() == color.rgb())
            return QString::fromLatin1(named.name);
    }
    return QStringLiteral("$%1").arg(ColorNumber(color), 8, 16, QChar(u'0')).toUpper();
}

std::optional<QColor> KvnStringToColor(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    for (const auto& named : kNamedColors) {
        if (t.compare(QLatin1String(named.name), Qt::CaseInsensitive) == 0)
            return QColor(named.rgb);
    }
    bool ok = false;
    const quint32 number = t.startsWith(u'$') ? t.mid(1).toUInt(&ok, 16) : t.toUInt(&ok, 10);
    if (!ok || number > 0xFFFFFF)
        return std::nullopt;
    return FromColorNumber(number);
}
