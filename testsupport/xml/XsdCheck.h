#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// A document checked against a published XML schema with libxml2, in the tests. The schema is
// read from its file (its includes and imports relative to it, never from the network) once per
// path and kept for the run.
namespace XsdCheck {

// The validation errors, one a line with its line number; empty when the document is valid.
// Throws EKvnError when the schema itself cannot be read.
QStringList Errors(const QString& schemaPath, const QByteArray& document);

// The same against the types a service description (WSDL) declares inline (its first schema of
// `wsdl:types`, whose imports are resolved relative to the description's file).
QStringList ErrorsByWsdl(const QString& wsdlPath, const QByteArray& document);

// The document without the elements of `namespaceUri` named `localName` (wherever they stand),
// and those elements each as a document of its own: for parts a schema predates, checked apart.
struct Split {
    QByteArray rest;
    QList<QByteArray> parts;
};
Split Without(const QByteArray& document, const QString& namespaceUri, const QString& localName);

} // namespace XsdCheck
