#pragma once

#include "testsupport/db/FbTestServer.h"

#include <gtest/gtest.h>

// Declares `variable` as the test server, or ends the test (or its SetUp) without it: skipped
// on a developer's machine, failed in CI, where the server must be there.
#define KVN_TEST_SERVER_OR_SKIP(variable)                                                                    \
    QString variable##Reason;                                                                                \
    const auto variable = FbTestServer::Find(&variable##Reason);                                             \
    if (!variable) {                                                                                         \
        if (FbTestServer::Required())                                                                        \
            FAIL() << variable##Reason.toStdString();                                                        \
        GTEST_SKIP() << variable##Reason.toStdString();                                                      \
    }
