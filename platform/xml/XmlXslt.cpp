#include "platform/xml/XmlXslt.h"

#include "platform/core/KvnError.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlSupport.h"

#include <libxml/tree.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <memory>

namespace {

struct StylesheetDeleter {
    void operator()(xsltStylesheet* sheet) const { xsltFreeStylesheet(sheet); }
};
struct DocDeleter {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
struct SecurityDeleter {
    void operator()(xsltSecurityPrefs* prefs) const { xsltFreeSecurityPrefs(prefs); }
};
struct ContextDeleter {
    void operator()(xsltTransformContext* context) const { xsltFreeTransformContext(context); }
};

void Silent(void*, const char*, ...) {}

std::unique_ptr<xsltSecurityPrefs, SecurityDeleter> NothingOutside() {
    std::unique_ptr<xsltSecurityPrefs, SecurityDeleter> prefs(xsltNewSecurityPrefs());
    for (const xsltSecurityOption option :
         {XSLT_SECPREF_READ_FILE, XSLT_SECPREF_WRITE_FILE, XSLT_SECPREF_CREATE_DIRECTORY,
          XSLT_SECPREF_READ_NETWORK, XSLT_SECPREF_WRITE_NETWORK})
        xsltSetSecurityPrefs(prefs.get(), option, xsltSecurityForbid);
    return prefs;
}

} // namespace

QByteArray XmlXslt::Transform(const QByteArray& xml, const QByteArray& xsl) {
    XmlSupport::EnsureInitialised();
    xsltSetGenericErrorFunc(nullptr, Silent);
    const XmlDocument document = XmlDocument::Parse(xml);
    const XmlDocument stylesheetDocument = XmlDocument::Parse(xsl);
    // An import or include would be read while the stylesheet is compiled: the default loader
    // checks these preferences, so they are the global ones for that moment too.
    auto prefs = NothingOutside();
    xsltSecurityPrefs* previous = xsltGetDefaultSecurityPrefs();
    xsltSetDefaultSecurityPrefs(prefs.get());
    std::unique_ptr<xsltStylesheet, StylesheetDeleter> sheet(
        xsltParseStylesheetDoc(xmlCopyDoc(stylesheetDocument.Raw(), 1)));
    xsltSetDefaultSecurityPrefs(previous);
    if (!sheet || sheet->errors > 0)
        throw EKvnError(QStringLiteral("Niepoprawny arkusz stylów XSL"));
    std::unique_ptr<xsltTransformContext, ContextDeleter> context(
        xsltNewTransformContext(sheet.get(), document.Raw()));
    if (!context || xsltSetCtxtSecurityPrefs(prefs.get(), context.get()) != 0)
        throw EKvnError(QStringLiteral("Nie można przygotować przekształcenia XSL"));
    std::unique_ptr<xmlDoc, DocDeleter> result(
        xsltApplyStylesheetUser(sheet.get(), document.Raw(), nullptr, nullptr, nullptr, context.get()));
    if (!result || context->state != XSLT_STATE_OK)
        throw EKvnError(QStringLiteral("Błąd przekształcenia XSL dokumentu"));
    xmlChar* text = nullptr;
    int size = 0;
    if (xsltSaveResultToString(&text, &size, result.get(), sheet.get()) != 0)
        throw EKvnError(QStringLiteral("Błąd zapisu wyniku przekształcenia XSL"));
    const XmlSupport::XmlString owned(text);
    return QByteArray(reinterpret_cast<const char*>(text), size);
}
