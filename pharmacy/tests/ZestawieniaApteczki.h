#pragma once

#include "pharmacy/tests/FinanseApteczki.h"
#include "pharmacy/tests/WydrukZestawienia.h"
#include "platform/os/KvnClock.h"
#include "testsupport/db/SessionTestBed.h"

#include <QDir>
#include <QPointer>
#include <QTemporaryDir>
#include <memory>

// A summaries window of one ward store: it opens on the store's finance object, on 10 March 2026,
// and prints into a folder of its own that goes with the test.
template <class TOkno> class ZestawieniaApteczkiTest : public SysdbaSessionTest {
protected:
    explicit ZestawieniaApteczkiTest(int AApteczka)
        : SysdbaSessionTest(TestProgram::Bound), apteczka(AApteczka) {}

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        finanse = FinanseApteczki(apteczka);
    }

    void TearDown() override {
        ReleaseForm(okno);
        finanse.reset();
        SysdbaSessionTest::TearDown();
    }

    QString Pdf(const char* kod) { return WydrukZestawienia(*okno, kod, QDir(katalog.path())); }

    const int apteczka;
    QTemporaryDir katalog;
    KvnClockScope zegar{QDateTime(QDate(2026, 3, 10), QTime(12, 0))};
    std::unique_ptr<TobjFinanse> finanse;
    QPointer<TOkno> okno;
};
