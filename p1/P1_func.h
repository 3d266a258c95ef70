#pragma once

#include "platform/xml/XmlNode.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariantList>
#include <memory>
#include <vector>

class TKvnSqlQuery;
class TP1_PodmiotObject;
class XmlDocument;

// What every P1 document shares: the OID root of the Polish implementation guide, the
// namespaces, and the class-less helpers that walk and build CDA XML. Paths are element names
// joined by "."; names are compared exactly, with their prefixes.

using TP1_NodeList = std::vector<XmlNode>;

namespace P1 {

// Every identifier of the implementation guide hangs under this root.
inline constexpr const char* kOidRoot = "2.16.840.1.113883.3.4424";
inline constexpr const char* kHl7Namespace = "urn:hl7-org:v3";
inline constexpr const char* kXsiNamespace = "http://www.w3.org/2001/XMLSchema-instance";

// An OID of the guide: a text beginning with a dot continues the root, any other is whole.
QString Oid(const QString& suffix);
// The published namespace of the guide's extension schema for a document version (r1 for
// 1.2.2 and 1.2.3, r2 for 1.3.1, r3 for 1.3.2); empty for any other version.
QString ExtPLNamespace(const QString& AWersja);

// The rules every value of a P1 document is sent under: an ampersand stands as a hyphen and
// carriage returns are dropped. Everything else stays as typed; the DOM escapes it.
QString TekstP1(const QString& text);
// A narrative text: the value by TekstP1, each "<br/>" marker as a line-break element; any other
// markup character stays text, escaped by the DOM.
void DodajTekstNarracji(XmlNode node, const QString& text);
// The document's bytes as they go to signing: the UTF-8 declaration and the xml-stylesheet
// instruction of the version's stylesheet (added to the document when missing), then CR LF
// between every two tags that meet.
QByteArray TekstDokumentu(XmlDocument& document, const QString& AWersja);

// The root ClinicalDocument of a received document; none when it is something else.
XmlNode KorzenDokumentu(const XmlDocument& document);
// The name, the telephone after "TEL:" and the address of a received organisation.
void CzytajOrganizacje(const XmlNode& organizacja, QString& nazwa, QString& telefon,
                       TP1_PodmiotObject& adres);

// One row read for a party object on the main connection (empty when there is none), and a
// column of it as text, passed through the stored-text translation.
std::unique_ptr<TKvnSqlQuery> Wiersz(const QStringList& sql, const QVariantList& params);
QString Kolumna(const TKvnSqlQuery& query, const QString& name);

} // namespace P1

XmlNode WezelWgSciezki(const XmlNode& node, const QString& path);
void WezlyWgSciezki(const XmlNode& node, const QString& path, TP1_NodeList& nodes);
XmlNode WezelWgAtrybutu(const XmlNode& node, const QString& name, const QString& attribute,
                        const QString& value);
XmlNode WezelWgPoczatkuAtrybutu(const XmlNode& node, const QString& name, const QString& attribute,
                                const QString& prefix);
QString WartoscWgSciezki(const XmlNode& node, const QString& path);
QString AtrybutWgSciezki(const XmlNode& node, const QString& path, const QString& attribute);

// "yyyymmdd".
QString DataCDA(const QDate& date);
inline QString DataCDA(const QDateTime& date) {
    return DataCDA(date.date());
}
// "5 marca 2026 r.".
QString DataSlownie(const QDate& date);

void UstawAtrybut(XmlNode node, const QString& name, const QString& value);
XmlNode DodajWezel(XmlNode node, const QString& name, const QString& value);
void UstawIdentyfikator(XmlNode node, const QString& root, const QString& extension,
                        const QString& displayable = {});
XmlNode DodajTemplateId(XmlNode node, const QString& root, const QString& extension = {});
void UstawKod(XmlNode node, const QString& code, const QString& codeSystem = {},
              const QString& codeSystemName = {}, const QString& displayName = {},
              const QString& nullFlavor = {});
XmlNode DodajQualifier(XmlNode node, const QString& nameCode, const QString& nameCodeSystem,
                       const QString& nameCodeSystemName, const QString& nameDisplayName,
                       const QString& valueCode, const QString& valueCodeSystem,
                       const QString& valueCodeSystemName, const QString& valueDisplayName,
                       const QString& valueNullFlavor);
void UstawClassMoodCode(XmlNode node, const QString& classCode, const QString& moodCode);
XmlNode DodajCustodian(XmlNode node, const QString& templateRoot);
XmlNode DodajPerformer(XmlNode node, const QString& identyfikator, bool dlaBraku);

QString NazwaXSL(const QString& wersja);
// Splits "ABC12" into the number "12" (written back in the program's number format) and the
// prefix "ABC"; a text without a non-zero number is left as it is with an empty prefix.
void OddzielLiczbe(QString& text, QString& prefix);
QString UsunSpacje(const QString& text);
QString KodPanstwaWgNumeru(const QString& numer);
// The value of a key of a section of the program's system parameters; empty without a program.
QString ParametrSystemu(const QString& section, const QString& key);
