#pragma once

#include "framework/program/KvnParamList.h"
#include "platform/xml/XmlLimits.h"

#include <QString>

class HttpClient;
class SoapClient;

// The bounds of an outside service, read from that service's own section of the settings file. A
// key left out, or not a positive number, gives the default:
//
//   LimitCzasu             seconds an exchange may take (the service's default)
//   MaksRozmiarOdpowiedzi  the largest answer taken, in megabytes (the service's default)
//   MaksAtrybutowXML       attributes of one element of an XML answer (1000)
//   MaksZagniezdzeniaXML   elements of an XML answer open inside one another (256)
//
// The XML bounds are those of XmlLimits; the size bound stops a longer answer as it arrives.
namespace KvnServiceLimits {

// Megabytes of an answer where a service has no bound of its own.
constexpr int DefaultMaxResponseMegabytes = 64;

int TimeoutSeconds(const TKvnParamList& settings, const QString& section, int defaultSeconds);
int MaxResponseMegabytes(const TKvnParamList& settings, const QString& section,
                         int defaultMegabytes = DefaultMaxResponseMegabytes);
XmlLimits Xml(const TKvnParamList& settings, const QString& section);

// The size bound on the client.
void Apply(const TKvnParamList& settings, const QString& section, HttpClient& client,
           int defaultMegabytes = DefaultMaxResponseMegabytes);
// The size bound on its transport and the XML bounds on its answers.
void Apply(const TKvnParamList& settings, const QString& section, SoapClient& client,
           int defaultMegabytes = DefaultMaxResponseMegabytes);

// The settings file of the program's application object; empty when there is none.
TKvnParamList Settings();

} // namespace KvnServiceLimits
