#include "reports/export/RptImageExport.h"

#include "platform/core/KvnError.h"
#include "reports/engine/RptPagePainter.h"
#include "reports/engine/RptPreparedReport.h"

#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

RptImageExport::RptImageExport(const QByteArray& format, const QString& extension, const QString& description)
    : m_format(format), m_extension(extension), m_description(description) {}

QString RptImageExport::NameFilter() const {
    return QStringLiteral("%1 (*.%2)").arg(m_description, m_extension);
}

QString RptImageExport::PageFileName(const QString& fileName, int page) {
    const QFileInfo info(fileName);
    const QString suffix = info.suffix();
    const QString base = suffix.isEmpty() ? fileName : fileName.chopped(suffix.size() + 1);
    return QStringLiteral("%1_%2%3").arg(base).arg(page).arg(suffix.isEmpty() ? QString() : u'.' + suffix);
}

void RptImageExport::Write(const RptPreparedReport& pages, const QString& fileName) {
    if (!QImageWriter::supportedImageFormats().contains(m_format.toLower()))
        throw EKvnError(QStringLiteral("Zapis obrazów %1 nie jest dostępny na tym komputerze")
                            .arg(QString::fromLatin1(m_format)));
    const double pixelsPerMm = Dpi / 25.4;
    const RptPagePainter painter(pages);
    for (int page = 0; page < pages.Count(); ++page) {
        const QSizeF size = pages.Page(page).size * pixelsPerMm;
        QImage image(size.toSize(), QImage::Format_RGB32);
        image.fill(Qt::white);
        image.setDotsPerMeterX(qRound(pixelsPerMm * 1000));
        image.setDotsPerMeterY(qRound(pixelsPerMm * 1000));
        QPainter canvas(&image);
        canvas.setRenderHint(QPainter::Antialiasing);
        painter.Paint(canvas, page, pixelsPerMm);
        canvas.end();
        const QString pageFile = PageFileName(fileName, page + 1);
        QImageWriter writer(pageFile, m_format);
        if (!writer.write(image))
            throw EKvnError(QStringLiteral("Nie można zapisać pliku %1").arg(pageFile));
        Progress(page + 1, pages.Count());
    }
}
