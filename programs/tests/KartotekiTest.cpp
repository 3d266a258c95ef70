#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnProgram.h"
#include "programs/prgOddzial.h"
#include "programs/prgWrotnia.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/patients/fPacjenci.h"
#include "testsupport/db/SessionTestBed.h"
#include "ui/actions/KvnAction.h"

#include <QFile>
#include <QMenu>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

class KartotekiTest : public SysdbaSessionTest {
protected:
    KartotekiTest() : SysdbaSessionTest(TestProgram::Bound) {}

    // The program's arguments: the program's name and an empty settings file.
    QStringList Argumenty() {
        const QString plik = folder.filePath(QStringLiteral("system.ini"));
        QFile f(plik);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        return {QStringLiteral("prog"), plik};
    }

    QTemporaryDir folder;
};

QAction* Pozycja(QMenu& menu, const QString& tekst) {
    for (QAction* a : menu.actions())
        if (a->text() == tekst)
            return a;
    return nullptr;
}

// "Pacjenci" in the "Kartoteki" menu opens the patient window on a medical module of its own; the
// clinic-registration grid is the admission room's only.
TEST_F(KartotekiTest, PatientsOpenFromTheRegistersMenuOfTheWardAndTheAdmissionRoom) {
    const struct {
        const char* nazwa;
        std::function<std::unique_ptr<TkvnProg>(const QStringList&)> utworz;
        std::function<TfrmPacjenci*(TkvnProg&)> okno;
        bool poradnie;
    } programy[] = {
        {"Roduroz", [](const QStringList& a) { return std::make_unique<TprgOddzial>(a); },
         [](TkvnProg& p) { return static_cast<TprgOddzial&>(p).frmPacjenci.data(); }, false},
        {"Wrotnia", [](const QStringList& a) { return std::make_unique<TprgWrotnia>(a); },
         [](TkvnProg& p) { return static_cast<TprgWrotnia&>(p).frmPacjenci.data(); }, true},
    };
    for (const auto& p : programy) {
        SCOPED_TRACE(p.nazwa);
        std::unique_ptr<TkvnProg> glowne = p.utworz(Argumenty());
        QMenu* kartoteki = nullptr;
        for (QMenu* menu : glowne->findChildren<QMenu*>())
            if (menu->title() == u"Kartoteki")
                kartoteki = menu;
        ASSERT_TRUE(kartoteki);
        QAction* pacjenci = Pozycja(*kartoteki, QStringLiteral("Pacjenci"));
        ASSERT_TRUE(pacjenci);
        pacjenci->trigger();
        TfrmPacjenci* okno = p.okno(*glowne);
        ASSERT_TRUE(okno);
        EXPECT_TRUE(okno->IsOpen());
        EXPECT_EQ(okno->windowTitle(), QStringLiteral("Pacjent"));
        EXPECT_FALSE(okno->PacjenciZewnetrzni());
        EXPECT_TRUE(okno->dmPacjenci()->SynchronizacjaTelefonow);
        EXPECT_TRUE(okno->dmPacjenci()->Pacjenci()->KvnDataSetCustomState().ReadAsBoolean(
            QStringLiteral("STAN"), QStringLiteral("MEDYCZNE"), false));
        EXPECT_EQ(!okno->panelPoradnie->isHidden(), p.poradnie);
        EXPECT_TRUE(okno->actNowy->isVisible());
        glowne.reset();
    }
}

} // namespace
