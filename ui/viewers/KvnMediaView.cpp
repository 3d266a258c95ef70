#include "ui/viewers/KvnMediaView.h"

#include "platform/os/KvnPartLibrary.h"

#include <QLabel>

namespace {

class MissingMediaView : public KvnMediaView {
public:
    MissingMediaView(QWidget* parent, const QString& message) : m_label(new QLabel(message, parent)) {
        m_label->setWordWrap(true);
        m_label->setAlignment(Qt::AlignCenter);
    }

    QWidget* Widget() override { return m_label; }
    void SetSource(const QString&) override {}
    void Play() override {}
    void Pause() override {}
    void Stop() override {}
    void SetPosition(qint64) override {}

private:
    QLabel* m_label;
};

} // namespace

std::unique_ptr<KvnMediaView> KvnMediaView::Create(QWidget* parent) {
    using CreateView = KvnMediaView* (*)(QWidget*);
    QString error;
    const auto create = reinterpret_cast<CreateView>(KvnPartLibrary::TryResolve(
        QStringLiteral("media"), "KvnCreateMediaView", QStringLiteral("odtwarzania filmów"), error));
    if (!create)
        return std::make_unique<MissingMediaView>(parent, error);
    return std::unique_ptr<KvnMediaView>(create(parent));
}
