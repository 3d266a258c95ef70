#include "p1/P1_ClinicalDocument.h"

#include "p1/P1_Firma.h"
#include "p1/P1_LekarzPiel.h"
#include "p1/P1_Pacjent.h"
#include "p1/P1_func.h"
#include "p1/P1_zaklad.h"
#include "platform/xml/XmlDocument.h"

TP1_ClinicalDocument::TP1_ClinicalDocument(XmlDocument& ADocument, const QString& AWersja)
    : Document(ADocument), Wersja(AWersja) {
    Document = XmlDocument::Create(QStringLiteral("ClinicalDocument"), QLatin1String(P1::kHl7Namespace));
    ClinicalDocument = Document.Root();
    const QString rozszerzenia = P1::ExtPLNamespace(AWersja);
    if (!rozszerzenia.isEmpty())
        ClinicalDocument.DeclareNamespace(QStringLiteral("extPL"), rozszerzenia);
    ClinicalDocument.DeclareNamespace(QStringLiteral("xsi"), QLatin1String(P1::kXsiNamespace));
    UstawAtrybut(ClinicalDocument, QStringLiteral("xsi:type"), QStringLiteral("extPL:ClinicalDocument"));
    UstawIdentyfikator(ClinicalDocument.AddElement(QStringLiteral("typeId")),
                       QStringLiteral("2.16.840.1.113883.1.3"), QStringLiteral("POCD_HD000040"));
}

QByteArray TP1_ClinicalDocument::Tekst() const {
    return P1::TekstDokumentu(Document, Wersja);
}

XmlNode TP1_ClinicalDocument::DodajOpisDokumentu(const QString& ATitle, const QDate& AData,
                                                 const QString& ASetRoot, const QString& ANumer,
                                                 const QString& AVersionNumber,
                                                 const QString& ARecordTargetTemplate) {
    XmlNode korzen = ClinicalDocument;
    DodajWezel(korzen, QStringLiteral("title"), ATitle);
    UstawAtrybut(korzen.AddElement(QStringLiteral("effectiveTime")), QStringLiteral("value"), DataCDA(AData));
    UstawKod(korzen.AddElement(QStringLiteral("confidentialityCode")), QStringLiteral("N"),
             QStringLiteral("2.16.840.1.113883.5.25"));
    UstawAtrybut(korzen.AddElement(QStringLiteral("languageCode")), QStringLiteral("code"),
                 QStringLiteral("pl-PL"));
    UstawIdentyfikator(korzen.AddElement(QStringLiteral("setId")), ASetRoot, ANumer);
    UstawAtrybut(korzen.AddElement(QStringLiteral("versionNumber")), QStringLiteral("value"), AVersionNumber);
    XmlNode cel = korzen.AddElement(QStringLiteral("recordTarget"));
    DodajTemplateId(cel, ARecordTargetTemplate);
    return cel;
}

void TP1_ClinicalDocument::DodajStrony(XmlNode ARecordTarget, const TP1_Strony& AStrony,
                                       const QString& AAuthorTemplate, const QString& ACustodianTemplate,
                                       const QDate& AData, bool ASpecjalnosc, bool APelnoplatne) {
    DodajStronyBezPlatnika(ARecordTarget, AStrony, AAuthorTemplate, ACustodianTemplate, AData, ASpecjalnosc,
                           APelnoplatne);
    if (AStrony.Pacjent.Ubezp == u"X" || APelnoplatne)
        return;
    XmlNode uczestnik = ClinicalDocument.AddElement(QStringLiteral("participant"));
    UstawAtrybut(uczestnik, QStringLiteral("typeCode"), QStringLiteral("IND"));
    DodajTemplateId(uczestnik, P1::Oid(QStringLiteral(".13.10.2.19")));
    XmlNode podmiot = uczestnik.AddElement(QStringLiteral("associatedEntity"));
    UstawAtrybut(podmiot, QStringLiteral("classCode"), QStringLiteral("UNDWRT"));
    UstawIdentyfikator(podmiot.AddElement(QStringLiteral("id")), P1::Oid(QStringLiteral(".3.1")),
                       AStrony.Pacjent.Ubezp, QStringLiteral("true"));
}

void TP1_ClinicalDocument::DodajStronyBezPlatnika(XmlNode ARecordTarget, const TP1_Strony& AStrony,
                                                  const QString& AAuthorTemplate,
                                                  const QString& ACustodianTemplate, const QDate& AData,
                                                  bool ASpecjalnosc, bool APelnoplatne) {
    AStrony.Pacjent.PatientRole(ARecordTarget, AStrony.Firma);
    XmlNode autor = AStrony.Lekarz.Author(ClinicalDocument, AAuthorTemplate, AData, ASpecjalnosc);
    XmlNode przypisany = WezelWgSciezki(autor, QStringLiteral("assignedAuthor"));
    AStrony.Zaklad.RepresentedOrganization(przypisany, &AStrony.Lekarz);
    AStrony.Firma.boundedBy(przypisany, &AStrony.Zaklad, APelnoplatne);
    DodajCustodian(ClinicalDocument, ACustodianTemplate);
    AStrony.Lekarz.LegalAuthenticator(ClinicalDocument, AData);
}
