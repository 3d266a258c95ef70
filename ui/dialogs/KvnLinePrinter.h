#pragma once

#include <QFont>
#include <QPainter>
#include <QString>

class QPagedPaintDevice;

// Prints plain lines the way every text printout of the programs looks: a 10-point font (unless
// the printout asks for another size), a line
// step of 1.2 times the font's height, the first line two steps from the top of the page and a
// left margin as wide as "WW". Where pages break is the caller's choice.
class KvnLinePrinter {
public:
    // Raises EKvnError when the device cannot be printed on.
    explicit KvnLinePrinter(QPagedPaintDevice& device, int pointSize = 10);
    ~KvnLinePrinter();
    KvnLinePrinter(const KvnLinePrinter&) = delete;
    KvnLinePrinter& operator=(const KvnLinePrinter&) = delete;

    // Writes the line at the current position and moves one step down.
    void Line(const QString& text);
    void NewPage();
    // Whether the next line would pass the bottom of the page.
    bool PageFull() const { return m_y > m_bottom; }

private:
    QPagedPaintDevice& m_device;
    QPainter m_painter;
    int m_step = 1;
    int m_left = 0;
    int m_bottom = 0;
    int m_y = 0;
};
