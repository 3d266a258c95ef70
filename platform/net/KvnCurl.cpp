#include "platform/net/KvnCurl.h"

#include "platform/os/KvnPartLibrary.h"

#include <QLibrary>

namespace {

struct Loaded {
    KvnCurl api;
    QString error;
    bool ok = false;
};

Loaded Load() {
    Loaded loaded;
    const QString what = QStringLiteral("połączeń sieciowych");
    QLibrary* library = KvnPartLibrary::OpenSystem(QStringLiteral("libcurl.so.4"), what, loaded.error);
    if (!library)
        return loaded;
    KvnCurl& api = loaded.api;
    QString missing;
    KvnPartLibrary::Find(*library, "curl_global_init", api.global_init, missing);
    KvnPartLibrary::Find(*library, "curl_easy_init", api.easy_init, missing);
    KvnPartLibrary::Find(*library, "curl_easy_cleanup", api.easy_cleanup, missing);
    KvnPartLibrary::Find(*library, "curl_easy_reset", api.easy_reset, missing);
    KvnPartLibrary::Find(*library, "curl_easy_setopt", api.easy_setopt, missing);
    KvnPartLibrary::Find(*library, "curl_easy_perform", api.easy_perform, missing);
    KvnPartLibrary::Find(*library, "curl_easy_getinfo", api.easy_getinfo, missing);
    KvnPartLibrary::Find(*library, "curl_easy_strerror", api.easy_strerror, missing);
    KvnPartLibrary::Find(*library, "curl_slist_append", api.slist_append, missing);
    KvnPartLibrary::Find(*library, "curl_slist_free_all", api.slist_free_all, missing);
    if (!missing.isEmpty()) {
        loaded.error = KvnPartLibrary::Message(
            what, KvnPartLibrary::MissingFunction(QStringLiteral("libcurl.so.4"), missing));
        return loaded;
    }
    api.global_init(CURL_GLOBAL_DEFAULT);
    loaded.ok = true;
    return loaded;
}

const Loaded& Library() {
    static const Loaded loaded = Load();
    return loaded;
}

} // namespace

const KvnCurl* KvnCurl::Open(QString& error) {
    const Loaded& loaded = Library();
    if (!loaded.ok) {
        error = loaded.error;
        return nullptr;
    }
    return &loaded.api;
}

const KvnCurl& KvnCurl::Api() {
    return Library().api;
}
