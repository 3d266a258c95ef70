#pragma once

#include "testsupport/SourceTree.h"

#include <QFile>
#include <QString>
#include <gtest/gtest.h>

// A text compared with the expected one kept in the source tree (path relative to its top); with
// KVN_ZAPISZ_WZORCE set the text is written there instead, to be looked at and committed. Such a
// file shows only that the output did not change; that it is right is held by the test's own
// assertions on its content (and, for a public service's message, by that service's rules).
inline void ZgodnyZWzorcem(const QString& tekst, const QString& sciezkaWDrzewie) {
    const QString sciezka = KvnSourceTree::Path(sciezkaWDrzewie);
    QFile file(sciezka);
    if (qEnvironmentVariableIsSet("KVN_ZAPISZ_WZORCE")) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << sciezka.toStdString();
        file.write(tekst.toUtf8());
        return;
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << sciezka.toStdString();
    EXPECT_EQ(tekst, QString::fromUtf8(file.readAll())) << sciezkaWDrzewie.toStdString();
}
