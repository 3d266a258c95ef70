#include "ui/viewers/KvnPdfView.h"

#include "platform/os/KvnPartLibrary.h"

#include <QLabel>

namespace {

class MissingPdfView : public KvnPdfView {
public:
    MissingPdfView(QWidget* parent, const QString& message) : m_label(new QLabel(message, parent)) {
        m_label->setWordWrap(true);
        m_label->setAlignment(Qt::AlignCenter);
    }

    QWidget* Widget() override { return m_label; }
    void MultiPage() override {}
    void FitToWidth() override {}
    QString LoadFile(const QString&) override { return {}; }
    QString LoadData(const QByteArray&) override { return {}; }
    int PageCount() const override { return 0; }
    void Close() override {}

private:
    QLabel* m_label;
};

} // namespace

std::unique_ptr<KvnPdfView> KvnPdfView::Create(QWidget* parent) {
    using CreateView = KvnPdfView* (*)(QWidget*);
    QString error;
    const auto create = reinterpret_cast<CreateView>(KvnPartLibrary::TryResolve(
        QStringLiteral("pdf"), "KvnCreatePdfView", QStringLiteral("przeglądania dokumentów PDF"), error));
    if (!create)
        return std::make_unique<MissingPdfView>(parent, error);
    return std::unique_ptr<KvnPdfView>(create(parent));
}
