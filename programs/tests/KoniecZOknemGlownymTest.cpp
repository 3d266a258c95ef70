#include "programs/KvnProgramMain.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

// A main window that refuses its first close, as one with an edit in progress does.
class OknoZOdmowa : public QWidget {
public:
    int odmowy = 1;

protected:
    void closeEvent(QCloseEvent* event) override {
        if (odmowy > 0) {
            --odmowy;
            event->ignore();
            return;
        }
        QWidget::closeEvent(event);
    }
};

// The run ends with the main window, though a viewer stays open; a refused close ends nothing.
// The application's run goes in a process of its own: its end would free the windows other tests
// of this binary left to the application.
void KoniecRunu() {
    OknoZOdmowa glowne;
    QWidget podglad;
    glowne.show();
    podglad.show();
    KoniecZOknemGlownym(glowne);
    bool poOdmowie = false;
    bool zaDlugo = false;
    QTimer::singleShot(0, &glowne, [&glowne] { glowne.close(); });
    QTimer::singleShot(200, &glowne, [&] {
        // The refused close left the run going.
        poOdmowie = glowne.isVisible();
        glowne.close();
    });
    QTimer::singleShot(20000, &podglad, [&zaDlugo] {
        zaDlugo = true;
        QCoreApplication::exit(1);
    });
    const int wynik = QCoreApplication::exec();
    std::fprintf(stderr, "wynik %d, po odmowie %d, za dlugo %d\n", wynik, int(poOdmowie), int(zaDlugo));
    std::_Exit(wynik == 0 && poOdmowie && !zaDlugo && !glowne.isVisible() ? 0 : 3);
}

TEST(KoniecZOknemGlownym, TheRunEndsWithTheMainWindowAndNotWithARefusedClose) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(KoniecRunu(), ::testing::ExitedWithCode(0), "wynik 0, po odmowie 1, za dlugo 0");
}

} // namespace
