#include "platform/core/KvnError.h"
#include "platform/dicom/KvnDicomObraz.h"
#include "platform/dicom/KvnDicomWysylanie.h"
#include "platform/os/KvnPartLibrary.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct PartCase {
    const char* part;
    const char* symbol;
    bool found;
    const char* reason;
};

// The web engine part is built beside the programs, where the tests find it in the build tree; a
// part or an entry point that is not there is told in Polish, naming the part as the user knows it.
class PartLibraryTest : public ::testing::TestWithParam<PartCase> {};

TEST_P(PartLibraryTest, OpensThePartOrTellsWhyNot) {
    const PartCase& c = GetParam();
    QString error;
    void* address = KvnPartLibrary::TryResolve(QString::fromLatin1(c.part), c.symbol,
                                               QStringLiteral("przeglądarki stron"), error);
    EXPECT_EQ(address != nullptr, c.found) << error.toStdString();
    if (c.found) {
        EXPECT_TRUE(error.isEmpty());
        return;
    }
    EXPECT_TRUE(error.startsWith(QStringLiteral("Nie można uruchomić modułu przeglądarki stron programu: ")))
        << error.toStdString();
    EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << error.toStdString();
    EXPECT_TRUE(error.endsWith(QStringLiteral("Sprawdź instalację programu."))) << error.toStdString();
    try {
        KvnPartLibrary::Resolve(QString::fromLatin1(c.part), c.symbol, QStringLiteral("przeglądarki stron"));
        ADD_FAILURE() << "no exception";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), error);
    }
}

INSTANTIATE_TEST_SUITE_P(Parts, PartLibraryTest,
                         ::testing::Values(PartCase{"web", "KvnCreateWebEngineView", true, ""},
                                           PartCase{"brak", "KvnCreateWebEngineView", false,
                                                    "nie znaleziono pliku libkvn_brak.so"},
                                           PartCase{"web", "KvnBrak", false,
                                                    "biblioteka libkvn_web.so nie ma funkcji KvnBrak"}));

} // namespace

// A part missing at run time: opened before or not, it is looked for only where the installation
// keeps it, and the DICOM viewer's file tells why it cannot be read instead of failing the window.
class MissingPartsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_empty.isValid());
        KvnPartLibrary::SetSearchFolders({m_empty.path()});
    }
    void TearDown() override { KvnPartLibrary::SetSearchFolders({}); }

    QTemporaryDir m_empty;
};

TEST_F(MissingPartsTest, APartOpenedBeforeIsNotFoundWhereTheInstallationLacksIt) {
    QString error;
    EXPECT_FALSE(KvnPartLibrary::TryResolve(QStringLiteral("web"), "KvnCreateWebEngineView",
                                            QStringLiteral("przeglądarki stron"), error));
    EXPECT_EQ(error, QStringLiteral("Nie można uruchomić modułu przeglądarki stron programu: nie znaleziono "
                                    "pliku libkvn_web.so w folderach: %1.\nSprawdź instalację programu.")
                         .arg(m_empty.path()));
    KvnPartLibrary::SetSearchFolders({});
    EXPECT_TRUE(KvnPartLibrary::TryResolve(QStringLiteral("web"), "KvnCreateWebEngineView",
                                           QStringLiteral("przeglądarki stron"), error));
}

TEST_F(MissingPartsTest, ADicomFileTellsThatTheDicomPartIsMissing) {
    KvnDicomObraz obraz;
    EXPECT_FALSE(obraz.Wczytaj(m_empty.filePath(QStringLiteral("obraz.dcm"))));
    EXPECT_FALSE(obraz.Wczytany());
    EXPECT_TRUE(obraz.Blad().startsWith(QStringLiteral(
        "Nie można uruchomić modułu obsługi DICOM programu: nie znaleziono pliku libkvn_dicom.so")))
        << obraz.Blad().toStdString();
    EXPECT_EQ(obraz.Klatki(), 0);
    try {
        KvnDicomWysylanie::Wyslij(m_empty.filePath(QStringLiteral("obraz.dcm")), QStringLiteral("127.0.0.1"),
                                  104, QStringLiteral("VORN"), QStringLiteral("TEST"));
        ADD_FAILURE() << "no exception";
    } catch (const EKvnError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("libkvn_dicom.so"))) << e.Message().toStdString();
    }
}
