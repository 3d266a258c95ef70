#include "platform/os/KvnPartLibrary.h"
#include "ui/viewers/KvnMediaView.h"
#include "ui/viewers/KvnPdfView.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A viewer made in the window, kept alive by `owner`, and what loading a file that is not there
// told.
struct Made {
    QWidget* widget = nullptr;
    QString loaded;
};

struct ViewerCase {
    const char* part;
    const char* message;
    const char* viewClass;
    std::function<Made(QWidget& parent, std::shared_ptr<void>& owner)> create;
};

// The window that needs a viewer opens whether its part is there or not: without the part the
// viewer's place tells why in Polish, and a document "loads" there without an error of its own.
class MissingViewersTest : public ::testing::TestWithParam<ViewerCase> {};

TEST_P(MissingViewersTest, TheViewerTellsWhyItShowsNothingWithoutItsPart) {
    const ViewerCase& c = GetParam();
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    KvnPartLibrary::SetSearchFolders({empty.path()});
    QWidget window;
    std::shared_ptr<void> missing;
    const Made without = c.create(window, missing);
    KvnPartLibrary::SetSearchFolders({});
    auto* label = qobject_cast<QLabel*>(without.widget);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->parent(), &window);
    EXPECT_TRUE(label->text().startsWith(QString::fromUtf8(c.message))) << label->text().toStdString();
    EXPECT_TRUE(label->text().contains(QStringLiteral("libkvn_%1.so").arg(QLatin1String(c.part))));
    EXPECT_TRUE(label->text().endsWith(QStringLiteral("Sprawdź instalację programu.")));
    EXPECT_TRUE(without.loaded.isEmpty()) << without.loaded.toStdString();

    std::shared_ptr<void> real;
    const Made with = c.create(window, real);
    ASSERT_TRUE(with.widget);
    EXPECT_STREQ(with.widget->metaObject()->className(), c.viewClass);
}

INSTANTIATE_TEST_SUITE_P(
    Viewers, MissingViewersTest,
    ::testing::Values(
        ViewerCase{
            "pdf", "Nie można uruchomić modułu przeglądania dokumentów PDF programu: ", "QPdfView",
            [](QWidget& parent, std::shared_ptr<void>& owner) {
                std::shared_ptr<KvnPdfView> view = KvnPdfView::Create(&parent);
                owner = view;
                const bool missing = qobject_cast<QLabel*>(view->Widget()) != nullptr;
                return Made{view->Widget(), missing ? view->LoadFile(QStringLiteral("brak.pdf")) : QString()};
            }},
        ViewerCase{"media", "Nie można uruchomić modułu odtwarzania filmów programu: ", "QVideoWidget",
                   [](QWidget& parent, std::shared_ptr<void>& owner) {
                       std::shared_ptr<KvnMediaView> view = KvnMediaView::Create(&parent);
                       owner = view;
                       return Made{view->Widget(), {}};
                   }}));

} // namespace
