#include "ui/dialogs/KvnLinePrinter.h"

#include "platform/core/KvnError.h"

#include <QFontMetrics>
#include <QPagedPaintDevice>

KvnLinePrinter::KvnLinePrinter(QPagedPaintDevice& device, int pointSize) : m_device(device) {
    if (!m_painter.begin(&device))
        throw EKvnError(QStringLiteral("Nie można rozpocząć drukowania"));
    QFont font = m_painter.font();
    font.setPointSize(pointSize);
    m_painter.setFont(font);
    const QFontMetrics metrics(font, &device);
    m_step = qMax(1, metrics.height() * 12 / 10);
    m_left = metrics.horizontalAdvance(QStringLiteral("WW"));
    m_bottom = m_painter.viewport().height() - m_step;
    m_y = 2 * m_step;
}

KvnLinePrinter::~KvnLinePrinter() {
    m_painter.end();
}

void KvnLinePrinter::Line(const QString& text) {
    m_painter.drawText(m_left, m_y, text);
    m_y += m_step;
}

void KvnLinePrinter::NewPage() {
    m_device.newPage();
    m_y = 2 * m_step;
}
