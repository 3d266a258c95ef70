#pragma once

#include "platform/xml/XmlNode.h"

#include <QDate>
#include <QString>

class TP1_Firma;
class TP1_LekarzPiel;
class TP1_Pacjent;
class TP1_zaklad;
class XmlDocument;

// The parties of a document, as the writers take them in.
struct TP1_Strony {
    const TP1_Firma& Firma;
    const TP1_zaklad& Zaklad;
    const TP1_LekarzPiel& Lekarz;
    const TP1_Pacjent& Pacjent;
};

// The root of a P1 CDA document written on the caller's XML document, which it clears first.
class TP1_ClinicalDocument {
public:
    TP1_ClinicalDocument(XmlDocument& ADocument, const QString& AWersja);
    virtual ~TP1_ClinicalDocument() = default;
    TP1_ClinicalDocument(const TP1_ClinicalDocument&) = delete;
    TP1_ClinicalDocument& operator=(const TP1_ClinicalDocument&) = delete;

    XmlDocument& Document;
    XmlNode ClinicalDocument;
    const QString Wersja;

    // The document's title, date, confidentiality, language, set and version, and the record
    // target with its template, in this order; returns the record target.
    XmlNode DodajOpisDokumentu(const QString& ATitle, const QDate& AData, const QString& ASetRoot,
                               const QString& ANumer, const QString& AVersionNumber,
                               const QString& ARecordTargetTemplate);
    // The header every P1 document shares, in order: the patient's role into the record
    // target, the author with the represented organisation and the reimbursement binding, the
    // custodian, the legal authenticator and the payer (none for "X" or a fully paid document).
    void DodajStrony(XmlNode ARecordTarget, const TP1_Strony& AStrony, const QString& AAuthorTemplate,
                     const QString& ACustodianTemplate, const QDate& AData, bool ASpecjalnosc,
                     bool APelnoplatne);
    // The same up to the legal authenticator, without the payer.
    void DodajStronyBezPlatnika(XmlNode ARecordTarget, const TP1_Strony& AStrony,
                                const QString& AAuthorTemplate, const QString& ACustodianTemplate,
                                const QDate& AData, bool ASpecjalnosc, bool APelnoplatne);

    // The document's bytes as they go to signing (P1::TekstDokumentu for its version).
    QByteArray Tekst() const;
};
