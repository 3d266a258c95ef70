#include "platform/core/KvnError.h"
#include "platform/os/KvnPartLibrary.h"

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
