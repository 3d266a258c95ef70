#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// The bar codes a template may print, drawn by libzint as a black-on-white picture with a whole
// number of pixels to a module, so that scaling on the page keeps every module the same width.
class RptBarcode {
public:
    // "datamatrix" (ECC 200) or "interleaved2of5" (digits only; an odd count gets a leading 0).
    static bool Known(const QString& symbology);
    // The symbol of the data; a null image for empty data. Data the symbology cannot carry raise
    // the library's reason with the symbology's name.
    static QImage Image(const QString& symbology, const QString& data, int pixelsPerModule = 8);
    // The same as PNG bytes for a picture of a prepared page (empty for empty data).
    static QByteArray Png(const QString& symbology, const QString& data, int pixelsPerModule = 8);
};
