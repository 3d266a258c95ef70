#include "ui/shell/KvnErrorKind.h"

#include "platform/core/KvnError.h"
#include "platform/firebird/FbError.h"

#include <gtest/gtest.h>
#include <ibase.h>
#include <iberror.h>
#include <memory>
#include <stdexcept>

namespace {

struct KindCase {
    const char* name;
    std::shared_ptr<std::exception> error;
    bool stopsClosing;
    bool lostConnection;
};

class ErrorKindTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(ErrorKindTest, ClosingAndLostConnection) {
    const KindCase& c = GetParam();
    EXPECT_EQ(TKvnErrorKind::StopsClosing(*c.error), c.stopsClosing);
    EXPECT_EQ(TKvnErrorKind::IsLostConnection(*c.error), c.lostConnection);
}

template <typename Error, typename... Args> std::shared_ptr<std::exception> Make(Args&&... args) {
    return std::make_shared<Error>(std::forward<Args>(args)...);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ErrorKindTest,
    ::testing::Values(KindCase{"Message", Make<EKvnError>(QStringLiteral("Brak danych")), true, false},
                      KindCase{"Abort", Make<EKvnAbort>(), true, false},
                      KindCase{"LibraryError", Make<std::runtime_error>("bad"), false, false},
                      KindCase{"LostByCode",
                               Make<FbError>(QStringLiteral("Błąd"), std::vector<intptr_t>{isc_network_error},
                                             -902, QString()),
                               false, true},
                      KindCase{"OtherCode",
                               Make<FbError>(QStringLiteral("Konflikt"),
                                             std::vector<intptr_t>{isc_lock_conflict}, -901, QString()),
                               false, false},
                      KindCase{"LostByWords",
                               Make<EKvnError>(QStringLiteral("Unable to complete network request to host")),
                               true, true},
                      KindCase{"LostByWordsOfALibrary",
                               Make<std::runtime_error>("unable to COMPLETE Network request"), false, true},
                      KindCase{"NotAllTheWords",
                               Make<EKvnError>(QStringLiteral("Unable to complete request")), true, false}),
    [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

TEST(ErrorKindTextTest, OurMessageOrTheLibrarysText) {
    EXPECT_EQ(TKvnErrorKind::Text(EKvnError(QStringLiteral("Zażółć"))), QStringLiteral("Zażółć"));
    EXPECT_EQ(TKvnErrorKind::Text(std::runtime_error("plain")), QStringLiteral("plain"));
}

} // namespace
