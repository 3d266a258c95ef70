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

    Kind kind = Kind::Text;
    QRectF rect;
    QString text;
    QString fontFamily = QStringLiteral("Arial");
    double fontSize = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color = Qt::black;
    QColor fill;
    // Sides framed: any of the letters l, t, r, b.
    QString frame;
    double frameWidth = 0.2;
    QColor frameColor = Qt::black;
    // Qt::Alignment flags.
    int alignment = 0;
    bool wrap = true;
    double lineWidth = 0.2;
    QByteArray image;
    bool stretch = true;
    // The template object it came from and its tag, for the click event.
    QString objectName;
    QString tag;
    // The text as the preparation laid it out, shared by the items repeating it; kept only while
    // the text is final (not before the number of pages is known) and never saved: a page without
    // it is laid out when painted. Whoever changes the text or its font afterwards drops it.
    std::shared_ptr<const RptTextLayout> layout;
};

QDataStream& operator<<(QDataStream& stream, const RptDrawItem& item);
QDataStream& operator>>(QDataStream& stream, RptDrawItem& item);
