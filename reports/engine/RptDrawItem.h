#pragma once

#include <QByteArray>
#include <QColor>
#include <QDataStream>
#include <QRectF>
#include <QString>
#include <memory>

class RptTextLayout;

// One thing drawn on a prepared page, in millimetres from the page's top left corner.
struct RptDrawItem {
    enum class Kind : quint8 { Text, Html, Line, Rect, Picture };

    // A thousand pages keep a hundred thousand of these: the small members stand together at the
    // end, with no padding between them.
    QRectF rect;
    QString text;
    QString fontFamily = QStringLiteral("Arial");
    double fontSize = 10;
    double frameWidth = 0.2;
    double lineWidth = 0.2;
    // Sides framed: any of the letters l, t, r, b.
    QString frame;
    QByteArray image;
    // The template object it came from and its tag, for the click event.
    QString objectName;
    QString tag;
    QColor color = Qt::black;
    QColor fill;
    QColor frameColor = Qt::black;
    // Qt::Alignment flags.
    int alignment = 0;
    Kind kind = Kind::Text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool wrap = true;
    bool stretch = true;
    // The text as it was laid out when its page was first painted or exported, kept for the next
    // paint (shared with the items of its template object repeating it); a text with the page
    // count in it is laid out at every paint. Never saved: a page loaded from a file is laid out
    // when painted. Whoever changes the text or its font afterwards drops it.
    mutable std::shared_ptr<const RptTextLayout> layout;
};

QDataStream& operator<<(QDataStream& stream, const RptDrawItem& item);
QDataStream& operator>>(QDataStream& stream, RptDrawItem& item);
