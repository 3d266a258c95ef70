#include "ui/viewers/KvnMediaView.h"

#include "platform/os/KvnPartView.h"

namespace {

class MissingMediaView : public KvnMissingPartView<KvnMediaView> {
public:
    using KvnMissingPartView::KvnMissingPartView;

    void SetSource(const QString&) override {}
    void Play() override {}
    void Pause() override {}
    void Stop() override {}
    void SetPosition(qint64) override {}
};

} // namespace

std::unique_ptr<KvnMediaView> KvnMediaView::Create(QWidget* parent) {
    return KvnCreatePartView<KvnMediaView, MissingMediaView>(QStringLiteral("media"), "KvnCreateMediaView",
                                                             QStringLiteral("odtwarzania filmów"), parent);
}
