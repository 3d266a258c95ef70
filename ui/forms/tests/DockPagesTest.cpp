#include "ui/forms/KvnDockPages.h"

#include <QImage>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

// What the pages paint over a plain white ground.
QImage Painted(TKvnDockPages& pages) {
    QImage image(pages.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    pages.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

bool Blank(const QImage& image) {
    QImage white(image.size(), image.format());
    white.fill(Qt::white);
    return image == white;
}

} // namespace

// The dock area of a window before the login holds no page: it paints no empty frame, and gets
// its frame with the first page docked in, and loses it again when the last one leaves.
TEST(DockPagesTest, OnlyPagesAreFramed) {
    TKvnDockPages pages;
    pages.resize(320, 240);
    EXPECT_TRUE(Blank(Painted(pages)));

    auto* page = new QLabel(QStringLiteral("Strona"));
    pages.addTab(page, QStringLiteral("Pacjenci"));
    EXPECT_FALSE(Blank(Painted(pages)));

    pages.removeTab(0);
    delete page;
    EXPECT_TRUE(Blank(Painted(pages)));
}
