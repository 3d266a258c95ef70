#include "platform/xml/XmlXslt.h"
#include "platform/core/KvnError.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

QByteArray Arkusz(const QByteArray& body, const QByteArray& top = {}) {
    return "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" "
           "xmlns:exsl=\"http://exslt.org/common\" extension-element-prefixes=\"exsl\">" +
           top + "<xsl:output method=\"html\"/><xsl:template match=\"/\">" + body +
           "</xsl:template></xsl:stylesheet>";
}

TEST(XmlXsltTest, TransformsInMemory) {
    const QByteArray html =
        XmlXslt::Transform("<dok><t>Zażółć</t></dok>", Arkusz("<p><xsl:value-of select=\"/dok/t\"/></p>"));
    EXPECT_TRUE(QString::fromUtf8(html).contains(QStringLiteral("Zażółć"))) << html.toStdString();
    EXPECT_THROW(XmlXslt::Transform("<dok>", Arkusz("<p/>")), EKvnError);
    EXPECT_THROW(XmlXslt::Transform("<dok/>", "<nie-arkusz/>"), EKvnError);
}

TEST(XmlXsltTest, AStylesheetReadsAndWritesNoFiles) {
    QTemporaryDir dir;
    const QString tajny = dir.filePath(QStringLiteral("tajny.xml"));
    {
        QFile plik(tajny);
        ASSERT_TRUE(plik.open(QIODevice::WriteOnly));
        plik.write("<t>tajne</t>");
    }
    const QByteArray url = QUrl::fromLocalFile(tajny).toEncoded();
    const struct {
        const char* nazwa;
        QByteArray arkusz;
    } przypadki[] = {
        {"document()", Arkusz("<p><xsl:value-of select=\"document('" + url + "')\"/></p>")},
        {"import", Arkusz("<p/>", "<xsl:import href=\"" + url + "\"/>")},
        {"exsl:document", Arkusz("<exsl:document href=\"" +
                                 QUrl::fromLocalFile(dir.filePath(QStringLiteral("zapis.html"))).toEncoded() +
                                 "\"><p/></exsl:document>")},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        try {
            const QByteArray wynik = XmlXslt::Transform("<dok/>", p.arkusz);
            EXPECT_FALSE(wynik.contains("tajne"));
        } catch (const EKvnError&) {
            // Refusing the whole transformation is as good.
        }
    }
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("zapis.html"))));
}

} // namespace
