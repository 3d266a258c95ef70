#include "reports/notifications/KvnHttp.h"

#include "platform/core/KvnError.h"
#include "platform/os/KvnPackageLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <array>
#include <cstdint>
#include <memory>

namespace {

using PostTextFn = bool (*)(const char16_t*, const char16_t*, const char16_t**, int32_t*);
using LastErrorFn = const char16_t* (*)();

constexpr std::array<const char*, 11> kExports = {
    "SetToken", "ClearToken", "LastError", "BasicAuthentication", "Get", "GetToFile", "Post", "PostXML",
    "PostText", "Put",        "Delete"};

struct Biblioteka {
    std::unique_ptr<KvnPackageLibrary> library;
    QString path;
    std::array<void*, 11> entries{};
    bool loaded = false;

    void* Entry(const char* name) const {
        for (size_t i = 0; i < kExports.size(); ++i) {
            if (qstrcmp(kExports[i], name) == 0)
                return entries[i];
        }
        return nullptr;
    }
};

Biblioteka& Stan() {
    static Biblioteka stan;
    return stan;
}

QStringList Kandydaci() {
    const Biblioteka& stan = Stan();
    if (!stan.path.isEmpty())
        return {stan.path};
    QStringList kandydaci;
    if (QCoreApplication::instance() != nullptr)
        kandydaci << QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libVornHttp.so"));
    kandydaci << QStringLiteral("VornHttp");
    return kandydaci;
}

QString Tekst(const char16_t* text) {
    return text == nullptr ? QString() : QString::fromUtf16(text);
}

} // namespace

void LoadVornHttp() {
    Biblioteka& stan = Stan();
    if (stan.loaded)
        return;
    for (const QString& kandydat : Kandydaci()) {
        if (kandydat.contains(QLatin1Char('/')) && !QFileInfo::exists(kandydat))
            continue;
        auto library = std::make_unique<KvnPackageLibrary>();
        if (!library->Load(kandydat))
            continue;
        // A missing export is not reported: its entry stays empty.
        for (size_t i = 0; i < kExports.size(); ++i)
            stan.entries[i] = library->Resolve(kExports[i]);
        stan.library = std::move(library);
        stan.loaded = true;
        return;
    }
    throw EKvnError(QStringLiteral("Brak biblioteki VornHttp"));
}

QString VornHttpPostText(const QString& address, const QString& body) {
    LoadVornHttp();
    const Biblioteka& stan = Stan();
    const auto postText = reinterpret_cast<PostTextFn>(stan.Entry("PostText"));
    const auto lastError = reinterpret_cast<LastErrorFn>(stan.Entry("LastError"));
    if (postText == nullptr)
        throw EKvnError(QStringLiteral("Biblioteka VornHttp nie udostępnia funkcji PostText"));
    const std::u16string adres = address.toStdU16String();
    const std::u16string tresc = body.toStdU16String();
    const char16_t* odpowiedz = nullptr;
    int32_t status = 0;
    if (!postText(adres.c_str(), tresc.c_str(), &odpowiedz, &status)) {
        const QString blad = lastError != nullptr ? Tekst(lastError()) : QString();
        throw EKvnError(blad.isEmpty() ? QStringLiteral("Błąd biblioteki VornHttp") : blad);
    }
    return Tekst(odpowiedz);
}

void UstawBibliotekeVornHttp(const QString& path) {
    Biblioteka& stan = Stan();
    stan.library.reset();
    stan.entries.fill(nullptr);
    stan.loaded = false;
    stan.path = path;
}

bool VornHttpZaladowana() {
    return Stan().loaded;
}
