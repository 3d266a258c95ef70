#include "reports/engine/RptBarcode.h"

#include "platform/core/KvnError.h"
#include "reports/engine/RptZint.h"

#include <QBuffer>
#include <algorithm>
#include <cstring>
#include <memory>

namespace {

struct SymbolDeleter {
    void operator()(zint_symbol* symbol) const { RptZint::Api().ZBarcode_Delete(symbol); }
};

int Symbology(const QString& name) {
    if (name == u"datamatrix")
        return BARCODE_DATAMATRIX;
    if (name == u"interleaved2of5")
        return BARCODE_C25INTER;
    return 0;
}

QString Caption(const QString& name) {
    return name == u"datamatrix" ? QStringLiteral("Data Matrix") : QStringLiteral("2 z 5 przeplatany");
}

} // namespace

bool RptBarcode::Known(const QString& symbology) {
    return Symbology(symbology) != 0;
}

QImage RptBarcode::Image(const QString& symbology, const QString& data, int pixelsPerModule) {
    if (data.isEmpty())
        return {};
    const int kind = Symbology(symbology);
    if (kind == 0)
        throw EKvnError(QStringLiteral("Nieznany rodzaj kodu kreskowego : ") + symbology);
    std::unique_ptr<zint_symbol, SymbolDeleter> symbol(RptZint::Api().ZBarcode_Create());
    if (!symbol)
        throw EKvnError(QStringLiteral("Brak pamięci na kod kreskowy"));
    symbol->symbology = kind;
    symbol->input_mode = UNICODE_MODE;
    symbol->show_hrt = 0;
    // The raster is 2 pixels a module at scale 1.
    symbol->scale = float(std::max(1, pixelsPerModule)) / 2.0f;
    if (kind == BARCODE_C25INTER) {
        // Bars a fifth as tall as the symbol is wide look like a printed one; the quiet zones the
        // standard asks for come with the whitespace.
        symbol->whitespace_width = 10;
    }
    const QByteArray bytes = data.toUtf8();
    const int result = RptZint::Api().ZBarcode_Encode_and_Buffer(
        symbol.get(), reinterpret_cast<const unsigned char*>(bytes.constData()), int(bytes.size()), 0);
    if (result >= ZINT_ERROR)
        throw EKvnError(QStringLiteral("Nie można utworzyć kodu kreskowego %1 z \"%2\" : %3")
                            .arg(Caption(symbology), data, QString::fromLatin1(symbol->errtxt)));
    const int width = symbol->bitmap_width;
    const int height = symbol->bitmap_height;
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), symbol->bitmap + size_t(y) * size_t(width) * 3, size_t(width) * 3);
    return image;
}

QByteArray RptBarcode::Png(const QString& symbology, const QString& data, int pixelsPerModule) {
    const QImage image = Image(symbology, data, pixelsPerModule);
    if (image.isNull())
        return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither).save(&buffer, "PNG");
    return png;
}
