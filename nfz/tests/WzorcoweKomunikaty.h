#pragma once

#include "testsupport/SourceTree.h"

#include <QByteArray>
#include <QFile>
#include <gtest/gtest.h>

// A golden message of the NFZ binding tests, written by hand from the messages' tables.
inline QByteArray Golden(const char* name) {
    QFile file(KvnSourceTree::Path(QStringLiteral("nfz/tests/golden/") + QString::fromLatin1(name)));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}
