#include "platform/core/KvnError.h"
#include "platform/scan/KvnSane.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// SANE sees only its virtual test scanners: a configuration folder whose dll.conf names the
// test backend.
class SaneTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        QFile dll(folder.filePath(QStringLiteral("dll.conf")));
        ASSERT_TRUE(dll.open(QIODevice::WriteOnly));
        dll.write("test\n");
        dll.close();
        poprzedni = qgetenv("SANE_CONFIG_DIR");
        qputenv("SANE_CONFIG_DIR", folder.path().toLocal8Bit());
    }
    void TearDown() override {
        qputenv("SANE_CONFIG_DIR", poprzedni);
        KvnSane::NazwaBiblioteki = QStringLiteral("libsane.so.1");
    }

    QTemporaryDir folder;
    QByteArray poprzedni;
};

TEST_F(SaneTest, APageArrivesThroughTheEventLoopNotInsideTheCall) {
    KvnSane sane;
    ASSERT_EQ(sane.Urzadzenia().size(), 2);
    EXPECT_EQ(sane.Urzadzenia().first(), QStringLiteral("frontend-tester"));
    QList<QImage> strony;
    QStringList bledy;
    int konce = 0;
    sane.PoStronie = [&](const QImage& s) { strony << s; };
    sane.PoBledzie = [&](const QString& b) { bledy << b; };
    sane.PoZakonczeniu = [&] { ++konce; };
    for (int strona = 1; strona <= 2; ++strona) {
        SCOPED_TRACE(strona);
        sane.Skanuj(0);
        EXPECT_TRUE(sane.Pracuje());
        EXPECT_EQ(strony.size(), strona - 1) << "the page is read between events";
        QDeadlineTimer koniec(60000);
        while (sane.Pracuje() && !koniec.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_FALSE(sane.Pracuje());
        ASSERT_EQ(strony.size(), strona);
        EXPECT_EQ(konce, strona);
        EXPECT_FALSE(strony.last().isNull());
        EXPECT_EQ(strony.last().format(), QImage::Format_Grayscale8) << "the test scanner's default mode";
    }
    EXPECT_TRUE(bledy.isEmpty()) << bledy.join(u'\n').toStdString();

    // A page given up ends the work with no picture. The test backend's reader thread is
    // cancelled asynchronously by sane_cancel: cancelled inside malloc it keeps the arena's lock
    // and hangs at its exit. Its whole test page fits in the pipe, so after a pause it has written
    // it and ended, and the page is still unread when it is given up.
    sane.Skanuj(1);
    QThread::msleep(500);
    sane.Przerwij();
    EXPECT_FALSE(sane.Pracuje());
    QCoreApplication::processEvents();
    EXPECT_EQ(strony.size(), 2);
    EXPECT_EQ(konce, 3);
    EXPECT_THROW(sane.Skanuj(5), EKvnError);
}

TEST_F(SaneTest, ALibraryThatCannotBeLoadedIsReportedInPolish) {
    KvnSane::NazwaBiblioteki = QStringLiteral("libsane-brak.so.1");
    try {
        KvnSane sane;
        ADD_FAILURE() << "loaded";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Błąd ładowania biblioteki obsługi skanowania"));
    }
}

// A backend's frame parameters are checked before a byte is read: rows shorter than their
// pixels (the next rows' bytes would fill the page) and pages beyond any scanner are refused; a
// row's padding never reaches the picture.
TEST_F(SaneTest, InconsistentFrameParametersAreRefused) {
    KvnSane::NazwaBiblioteki =
        qEnvironmentVariable("KVN_BINARY_DIR") + QStringLiteral("/platform/libSaneStandIn.so");
    KvnSane sane;
    ASSERT_EQ(sane.Urzadzenia().size(), 1);
    QList<QImage> strony;
    QStringList bledy;
    sane.PoStronie = [&](const QImage& s) { strony << s; };
    sane.PoBledzie = [&](const QString& b) { bledy << b; };
    const struct {
        const char* ramka; // format depth pixels_per_line bytes_per_line lines
    } odrzucone[] = {{"0 8 4000 100 3"},    {"1 8 100 299 3"}, {"0 16 100 199 3"},
                     {"0 1 17 2 3"},        {"1 1 8 3 3"},     {"0 4 8 8 3"},
                     {"0 8 0 8 3"},         {"0 8 8 0 3"},     {"0 8 1073741824 1073741824 1"},
                     {"0 8 8 8 1073741824"}};
    for (const auto& o : odrzucone) {
        SCOPED_TRACE(o.ramka);
        qputenv("SANE_STANDIN_FRAME", o.ramka);
        try {
            sane.Skanuj(0);
            ADD_FAILURE() << "accepted";
        } catch (const EKvnError& e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Skaner podał niespójne parametry obrazu")))
                << e.Message().toStdString();
        }
        EXPECT_FALSE(sane.Pracuje());
    }

    // Rows of three pixels padded to eight bytes: each row of the picture is 0 1 2.
    qputenv("SANE_STANDIN_FRAME", "0 8 3 8 4");
    sane.Skanuj(0);
    QDeadlineTimer koniec(60000);
    while (sane.Pracuje() && !koniec.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    qunsetenv("SANE_STANDIN_FRAME");
    EXPECT_TRUE(bledy.isEmpty()) << bledy.join(u'\n').toStdString();
    ASSERT_EQ(strony.size(), 1);
    const QImage& strona = strony.first();
    ASSERT_EQ(strona.size(), QSize(3, 4));
    for (int y = 0; y < 4; ++y)
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(strona.constScanLine(y)), 3),
                  QByteArray("\0\1\2", 3))
            << y;
}

} // namespace
