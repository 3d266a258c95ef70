#include "platform/office/KvnZip.h"

#include "platform/os/KvnPartLibrary.h"

const KvnZip& KvnZip::Api() {
    return KvnPartLibrary::Functions<KvnZip>(
        QStringLiteral("libzip.so.4"), QStringLiteral("plików pakietów"),
        [](QLibrary& library, KvnZip& api, QString& missing) {
            KvnPartLibrary::Find(library, "zip_open", api.zip_open, missing);
            KvnPartLibrary::Find(library, "zip_close", api.zip_close, missing);
            KvnPartLibrary::Find(library, "zip_discard", api.zip_discard, missing);
            KvnPartLibrary::Find(library, "zip_fopen", api.zip_fopen, missing);
            KvnPartLibrary::Find(library, "zip_fread", api.zip_fread, missing);
            KvnPartLibrary::Find(library, "zip_fclose", api.zip_fclose, missing);
            KvnPartLibrary::Find(library, "zip_stat", api.zip_stat, missing);
            KvnPartLibrary::Find(library, "zip_stat_init", api.zip_stat_init, missing);
            KvnPartLibrary::Find(library, "zip_name_locate", api.zip_name_locate, missing);
            KvnPartLibrary::Find(library, "zip_source_buffer", api.zip_source_buffer, missing);
            KvnPartLibrary::Find(library, "zip_source_free", api.zip_source_free, missing);
            KvnPartLibrary::Find(library, "zip_file_add", api.zip_file_add, missing);
            KvnPartLibrary::Find(library, "zip_file_replace", api.zip_file_replace, missing);
            KvnPartLibrary::Find(library, "zip_set_file_compression", api.zip_set_file_compression, missing);
        });
}
