#include "platform/xml/KvnXslt.h"

#include "platform/os/KvnPartLibrary.h"

const KvnXslt& KvnXslt::Api() {
    return KvnPartLibrary::Functions<KvnXslt>(
        QStringLiteral("libxslt.so.1"), QStringLiteral("przekształceń XSL"), [](QLibrary& library, KvnXslt& api, QString& missing) {
            KvnPartLibrary::Find(library, "xsltNewSecurityPrefs", api.xsltNewSecurityPrefs, missing);
            KvnPartLibrary::Find(library, "xsltFreeSecurityPrefs", api.xsltFreeSecurityPrefs, missing);
            KvnPartLibrary::Find(library, "xsltSetSecurityPrefs", api.xsltSetSecurityPrefs, missing);
            KvnPartLibrary::Find(library, "xsltSecurityForbid", api.xsltSecurityForbid, missing);
            KvnPartLibrary::Find(library, "xsltGetDefaultSecurityPrefs", api.xsltGetDefaultSecurityPrefs, missing);
            KvnPartLibrary::Find(library, "xsltSetDefaultSecurityPrefs", api.xsltSetDefaultSecurityPrefs, missing);
            KvnPartLibrary::Find(library, "xsltSetCtxtSecurityPrefs", api.xsltSetCtxtSecurityPrefs, missing);
            KvnPartLibrary::Find(library, "xsltSetGenericErrorFunc", api.xsltSetGenericErrorFunc, missing);
            KvnPartLibrary::Find(library, "xsltParseStylesheetDoc", api.xsltParseStylesheetDoc, missing);
            KvnPartLibrary::Find(library, "xsltFreeStylesheet", api.xsltFreeStylesheet, missing);
            KvnPartLibrary::Find(library, "xsltNewTransformContext", api.xsltNewTransformContext, missing);
            KvnPartLibrary::Find(library, "xsltFreeTransformContext", api.xsltFreeTransformContext, missing);
            KvnPartLibrary::Find(library, "xsltApplyStylesheetUser", api.xsltApplyStylesheetUser, missing);
            KvnPartLibrary::Find(library, "xsltSaveResultToString", api.xsltSaveResultToString, missing);
        });
}
