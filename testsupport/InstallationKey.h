#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// An installation key file in the folder, as an installation keeps one (64 hexadecimal digits:
// the byte given, 32 times); its path, for [INSTALACJA] PlikKlucza.
inline QString WriteInstallationKey(const QTemporaryDir& folder, char byte = '\x5a') {
    const QString path = folder.filePath(QStringLiteral("klucz"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(QByteArray(32, byte).toHex());
    return path;
}
