#include "framework/program/KvnParamList.h"
#include "framework/program/KvnServiceLimits.h"
#include "platform/net/SoapClient.h"

#include <gtest/gtest.h>

namespace {

TEST(ServiceLimits, EachServiceReadsItsOwnSectionAndFallsBackToTheDefaults) {
    const TKvnParamList settings(
        QStringLiteral("[BIR]\nLimitCzasu=5\nMaksRozmiarOdpowiedzi=2\nMaksAtrybutowXML=10\n"
                       "MaksZagniezdzeniaXML=20\n"
                       "[VAT]\nLimitCzasu=0\nMaksRozmiarOdpowiedzi=-3\nMaksAtrybutowXML=x\n"));
    const struct {
        const char* section;
        int seconds;
        int megabytes;
        int attributes;
        int depth;
    } cases[] = {
        {"BIR", 5, 2, 10, 20},
        {"VAT", 30, 64, 1000, 256},
        {"SMS", 30, 64, 1000, 256},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.section);
        const QString section = QString::fromLatin1(c.section);
        EXPECT_EQ(KvnServiceLimits::TimeoutSeconds(settings, section, 30), c.seconds);
        EXPECT_EQ(KvnServiceLimits::MaxResponseMegabytes(settings, section), c.megabytes);
        const XmlLimits xml = KvnServiceLimits::Xml(settings, section);
        EXPECT_EQ(xml.MaxAttributes, c.attributes);
        EXPECT_EQ(xml.MaxDepth, c.depth);
        SoapClient client;
        KvnServiceLimits::Apply(settings, section, client);
        EXPECT_EQ(client.Http().MaxResponseSize(), qint64(c.megabytes) * 1024 * 1024);
        EXPECT_EQ(client.Limits().MaxAttributes, c.attributes);
        EXPECT_EQ(client.Limits().MaxDepth, c.depth);
    }
    HttpClient http;
    KvnServiceLimits::Apply(settings, QStringLiteral("SMS"), http, 1);
    EXPECT_EQ(http.MaxResponseSize(), 1024 * 1024);
}

} // namespace
