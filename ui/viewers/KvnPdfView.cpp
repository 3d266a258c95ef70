#include "ui/viewers/KvnPdfView.h"

#include "platform/os/KvnPartView.h"

namespace {

class MissingPdfView : public KvnMissingPartView<KvnPdfView> {
public:
    using KvnMissingPartView::KvnMissingPartView;

    void MultiPage() override {}
    void FitToWidth() override {}
    QString LoadFile(const QString&) override { return {}; }
    QString LoadData(const QByteArray&) override { return {}; }
    int PageCount() const override { return 0; }
    void Close() override {}
};

} // namespace

std::unique_ptr<KvnPdfView> KvnPdfView::Create(QWidget* parent) {
    return KvnCreatePartView<KvnPdfView, MissingPdfView>(
        QStringLiteral("pdf"), "KvnCreatePdfView", QStringLiteral("przeglądania dokumentów PDF"), parent);
}
