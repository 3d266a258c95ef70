#pragma once

#include "platform/os/KvnPartLibrary.h"

#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

// libxslt opened by name (libxslt.so.1) at the first stylesheet applied, so that a program's start
// binds none of its symbols (nor those of libgcrypt under it). The functions the transformation
// calls.
// clang-format off
#define KVN_XSLT_FUNCTIONS(F) \
    F(xsltNewSecurityPrefs) \
    F(xsltFreeSecurityPrefs) \
    F(xsltSetSecurityPrefs) \
    F(xsltSecurityForbid) \
    F(xsltGetDefaultSecurityPrefs) \
    F(xsltSetDefaultSecurityPrefs) \
    F(xsltSetCtxtSecurityPrefs) \
    F(xsltSetGenericErrorFunc) \
    F(xsltParseStylesheetDoc) \
    F(xsltFreeStylesheet) \
    F(xsltNewTransformContext) \
    F(xsltFreeTransformContext) \
    F(xsltApplyStylesheetUser) \
    F(xsltSaveResultToString)
// clang-format on

struct KvnXslt {
    KVN_XSLT_FUNCTIONS(KVN_LIBRARY_FUNCTION)

    // The library opened once; EKvnError with the Polish reason when it cannot be.
    static const KvnXslt& Api();
};
