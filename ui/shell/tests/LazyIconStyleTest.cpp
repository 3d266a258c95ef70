#include "ui/shell/KvnLazyIconStyle.h"

#include <QCommonStyle>
#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

namespace {

// Counts the icons read from it.
class CountingStyle : public QCommonStyle {
public:
    explicit CountingStyle(int& reads) : m_reads(reads) {}

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override {
        ++m_reads;
        return QCommonStyle::standardIcon(which, option, widget);
    }

private:
    int& m_reads;
};

TEST(LazyIconStyleTest, ExtensionIconsAreReadAtTheirFirstPictureAndDrawAsTheStylesOwn) {
    for (const QStyle::StandardPixmap which :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        int reads = 0;
        TKvnLazyIconStyle style(new CountingStyle(reads));
        const QIcon icon = style.standardIcon(which);
        EXPECT_EQ(reads, 0) << which;
        EXPECT_FALSE(icon.isNull()) << which;
        EXPECT_EQ(reads, 0) << which;

        const QImage drawn = icon.pixmap(QSize(16, 16)).toImage();
        EXPECT_EQ(reads, 1) << which;
        const QImage own = QCommonStyle().standardIcon(which).pixmap(QSize(16, 16)).toImage();
        EXPECT_FALSE(own.isNull()) << which;
        EXPECT_EQ(drawn, own) << which;
        icon.pixmap(QSize(16, 16));
        EXPECT_EQ(reads, 1) << which;
    }
}

TEST(LazyIconStyleTest, OtherIconsComeFromTheStyleAtOnce) {
    int reads = 0;
    TKvnLazyIconStyle style(new CountingStyle(reads));
    const QIcon icon = style.standardIcon(QStyle::SP_DialogOkButton);
    EXPECT_EQ(reads, 1);
    EXPECT_FALSE(icon.isNull());
}

} // namespace
