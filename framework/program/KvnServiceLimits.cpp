#include "framework/program/KvnServiceLimits.h"

#include "framework/program/KvnProgram.h"
#include "platform/net/HttpClient.h"
#include "platform/net/SoapClient.h"

namespace KvnServiceLimits {

namespace {

int Positive(const TKvnParamList& settings, const QString& section, const QString& key, int defaultValue) {
    const int value = settings.ReadAsInteger(section, key, defaultValue);
    return value > 0 ? value : defaultValue;
}

} // namespace

int TimeoutSeconds(const TKvnParamList& settings, const QString& section, int defaultSeconds) {
    return Positive(settings, section, QStringLiteral("LimitCzasu"), defaultSeconds);
}

int MaxResponseMegabytes(const TKvnParamList& settings, const QString& section, int defaultMegabytes) {
    return Positive(settings, section, QStringLiteral("MaksRozmiarOdpowiedzi"), defaultMegabytes);
}

XmlLimits Xml(const TKvnParamList& settings, const QString& section) {
    XmlLimits limits;
    limits.MaxAttributes =
        Positive(settings, section, QStringLiteral("MaksAtrybutowXML"), limits.MaxAttributes);
    limits.MaxDepth = Positive(settings, section, QStringLiteral("MaksZagniezdzeniaXML"), limits.MaxDepth);
    return limits;
}

void Apply(const TKvnParamList& settings, const QString& section, HttpClient& client, int defaultMegabytes) {
    client.SetMaxResponseSize(qint64(MaxResponseMegabytes(settings, section, defaultMegabytes)) * 1024 *
                              1024);
}

void Apply(const TKvnParamList& settings, const QString& section, SoapClient& client, int defaultMegabytes) {
    Apply(settings, section, client.Http(), defaultMegabytes);
    client.SetXmlLimits(Xml(settings, section));
}

TKvnParamList Settings() {
    const TKvnProgram* program = TKvnProgram::Current();
    return program != nullptr ? program->IniFile : TKvnParamList();
}

} // namespace KvnServiceLimits
