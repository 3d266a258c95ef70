#pragma once

#include <QString>
#include <curl/curl.h>

// libcurl opened by name (libcurl.so.4) at the first outside call, so that it and the TLS, LDAP
// and Kerberos libraries under it are not loaded at every start of a program. The functions the
// HTTP and SMTP clients call, under the library's own names without their prefix.
struct KvnCurl {
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_reset) easy_reset = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_perform) easy_perform = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;

    // The library opened and initialised once; nullptr with the Polish reason when it cannot be.
    static const KvnCurl* Open(QString& error);
    // The library once Open succeeded.
    static const KvnCurl& Api();
};
