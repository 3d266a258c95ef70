#pragma once

#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

// libxslt opened by name (libxslt.so.1) at the first stylesheet applied, so that a program's start
// binds none of its symbols (nor those of libgcrypt under it). The functions the transformation
// calls, under the library's own names.
struct KvnXslt {
    decltype(&::xsltNewSecurityPrefs) xsltNewSecurityPrefs = nullptr;
    decltype(&::xsltFreeSecurityPrefs) xsltFreeSecurityPrefs = nullptr;
    decltype(&::xsltSetSecurityPrefs) xsltSetSecurityPrefs = nullptr;
    decltype(&::xsltSecurityForbid) xsltSecurityForbid = nullptr;
    decltype(&::xsltGetDefaultSecurityPrefs) xsltGetDefaultSecurityPrefs = nullptr;
    decltype(&::xsltSetDefaultSecurityPrefs) xsltSetDefaultSecurityPrefs = nullptr;
    decltype(&::xsltSetCtxtSecurityPrefs) xsltSetCtxtSecurityPrefs = nullptr;
    decltype(&::xsltSetGenericErrorFunc) xsltSetGenericErrorFunc = nullptr;
    decltype(&::xsltParseStylesheetDoc) xsltParseStylesheetDoc = nullptr;
    decltype(&::xsltFreeStylesheet) xsltFreeStylesheet = nullptr;
    decltype(&::xsltNewTransformContext) xsltNewTransformContext = nullptr;
    decltype(&::xsltFreeTransformContext) xsltFreeTransformContext = nullptr;
    decltype(&::xsltApplyStylesheetUser) xsltApplyStylesheetUser = nullptr;
    decltype(&::xsltSaveResultToString) xsltSaveResultToString = nullptr;

    // The library opened once; EKvnError with the Polish reason when it cannot be.
    static const KvnXslt& Api();
};
