#pragma once

#include "framework/program/KvnProgram.h"
#include "platform/xml/XmlDocument.h"

#include <QString>
#include <gtest/gtest.h>

// What the tests of the NFZ message bindings share: the settings' domains the register's
// constructors declare as the two namespaces, a document to bind, and the document written
// without its declaration and layout.
namespace WiazaniaNFZ {

inline const QString kCentrum = QStringLiteral("https://centrum.nfz.test/xml/swd-platnik/1");
inline const QString kNfz = QStringLiteral("https://nfz.test/xml/swd-platnik/1");

class TestBed : public ::testing::Test {
protected:
    TestBed() {
        program.IniFile.WriteAsString(QStringLiteral("NFZ"), QStringLiteral("DomenaCentrum"),
                                      QStringLiteral("https://centrum.nfz.test/"));
        program.IniFile.WriteAsString(QStringLiteral("NFZ"), QStringLiteral("DomenaNFZ"),
                                      QStringLiteral("https://nfz.test"));
    }

    QString Zapis() const { return QString::fromUtf8(document.ToUtf8(XmlWriteOptions{false, false})); }

    TKvnProgram program;
    XmlDocument document;
};

} // namespace WiazaniaNFZ
