#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// ISO Schematron rules (XSLT 2.0 query binding) checked over documents in the tests. The rules are
// turned into an XSLT 2.0 stylesheet here, and Saxon-HE (Debian's libsaxonhe-java, on a Java
// runtime) runs it: libxslt knows XSLT 1.0 only, and the services' rules use 2.0 functions.
//
// What the turning understands is what the services' published rules use: includes (resolved
// relative to the including file), namespaces, patterns, abstract rules pulled in by `extends`
// (nested), `let` in rules and at the schema's or a pattern's level, `assert` and `report` with
// `value-of` and `name` in their texts. Within one pattern only the first rule whose context
// matches a node is applied to it, as the standard says; every pattern sees every node.
namespace Schematron {

// A failed assert or a report that fired.
struct Finding {
    QString role;     // "error", "warning", … as the rule gives it (empty when it gives none)
    QString kind;     // "assert" or "report"
    QString location; // the node's path, /ClinicalDocument[1]/recordTarget[1]/@root
    QString text;     // the rule's text with its values filled in, spaces collapsed
};

// The stylesheet of the rules in `schemaPath`. Throws KvnError when a file cannot be read or an
// `extends` names no abstract rule.
QByteArray Compile(const QString& schemaPath);

// Runs the compiled stylesheet over each document (one Java run for all of them) and returns the
// findings of each, in the documents' order. Throws KvnError when Java or Saxon is missing or the
// stylesheet fails to run (the error output is in the message).
QList<QList<Finding>> Check(const QByteArray& stylesheet, const QList<QByteArray>& documents);

// The findings of one role ("error").
QList<Finding> OfRole(const QList<Finding>& findings, const QString& role);

// One line per finding, for a failing expectation's message.
QString Describe(const QList<Finding>& findings);

} // namespace Schematron
