#include "platform/xml/XmlXslt.h"

#include "platform/core/KvnError.h"
#include "platform/xml/KvnXslt.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlSupport.h"

#include <libxml/tree.h>

#include <memory>

namespace {

struct StylesheetDeleter {
    void operator()(xsltStylesheet* sheet) const { KvnXslt::Api().xsltFreeStylesheet(sheet); }
};
struct DocDeleter {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
struct SecurityDeleter {
    void operator()(xsltSecurityPrefs* prefs) const { KvnXslt::Api().xsltFreeSecurityPrefs(prefs); }
};
struct ContextDeleter {
    void operator()(xsltTransformContext* context) const { KvnXslt::Api().xsltFreeTransformContext(context); }
};

void Silent(void*, const char*, ...) {}

std::unique_ptr<xsltSecurityPrefs, SecurityDeleter> NothingOutside() {
    const KvnXslt& xslt = KvnXslt::Api();
    std::unique_ptr<xsltSecurityPrefs, SecurityDeleter> prefs(xslt.xsltNewSecurityPrefs());
    for (const xsltSecurityOption option :
         {XSLT_SECPREF_READ_FILE, XSLT_SECPREF_WRITE_FILE, XSLT_SECPREF_CREATE_DIRECTORY,
          XSLT_SECPREF_READ_NETWORK, XSLT_SECPREF_WRITE_NETWORK})
        xslt.xsltSetSecurityPrefs(prefs.get(), option, xslt.xsltSecurityForbid);
    return prefs;
}

} // namespace

QByteArray XmlXslt::Transform(const QByteArray& xml, const QByteArray& xsl) {
    XmlSupport::EnsureInitialised();
    const KvnXslt& xslt = KvnXslt::Api();
    xslt.xsltSetGenericErrorFunc(nullptr, Silent);
    const XmlDocument document = XmlDocument::Parse(xml);
    const XmlDocument stylesheetDocument = XmlDocument::Parse(xsl);
    // An import or include would be read while the stylesheet is compiled: the default loader
    // checks these preferences, so they are the global ones for that moment too.
    auto prefs = NothingOutside();
    xsltSecurityPrefs* previous = xslt.xsltGetDefaultSecurityPrefs();
    xslt.xsltSetDefaultSecurityPrefs(prefs.get());
    std::unique_ptr<xsltStylesheet, StylesheetDeleter> sheet(
        xslt.xsltParseStylesheetDoc(xmlCopyDoc(stylesheetDocument.Raw(), 1)));
    xslt.xsltSetDefaultSecurityPrefs(previous);
    if (!sheet || sheet->errors > 0)
        throw EKvnError(QStringLiteral("Niepoprawny arkusz stylów XSL"));
    std::unique_ptr<xsltTransformContext, ContextDeleter> context(
        xslt.xsltNewTransformContext(sheet.get(), document.Raw()));
    if (!context || xslt.xsltSetCtxtSecurityPrefs(prefs.get(), context.get()) != 0)
        throw EKvnError(QStringLiteral("Nie można przygotować przekształcenia XSL"));
    std::unique_ptr<xmlDoc, DocDeleter> result(
        xslt.xsltApplyStylesheetUser(sheet.get(), document.Raw(), nullptr, nullptr, nullptr, context.get()));
    if (!result || context->state != XSLT_STATE_OK)
        throw EKvnError(QStringLiteral("Błąd przekształcenia XSL dokumentu"));
    xmlChar* text = nullptr;
    int size = 0;
    if (xslt.xsltSaveResultToString(&text, &size, result.get(), sheet.get()) != 0)
        throw EKvnError(QStringLiteral("Błąd zapisu wyniku przekształcenia XSL"));
    const XmlSupport::XmlString owned(text);
    return QByteArray(reinterpret_cast<const char*>(text), size);
}
