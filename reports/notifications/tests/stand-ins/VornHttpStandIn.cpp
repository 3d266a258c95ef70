// A stand-in of the HTTP library for tests: PostText always fails, and LastError gives the text
// the test put into VORNHTTP_STANDIN_ERROR (UTF-8).
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {
std::u16string g_error;
}

extern "C" __attribute__((visibility("default"))) bool PostText(const char16_t*, const char16_t*,
                                                                const char16_t** answer, int32_t*) {
    if (answer != nullptr)
        *answer = u"";
    return false;
}

extern "C" __attribute__((visibility("default"))) const char16_t* LastError() {
    const char* text = std::getenv("VORNHTTP_STANDIN_ERROR");
    g_error.clear();
    // The tests use ASCII and two-byte UTF-8 letters only.
    for (const char* p = text ? text : ""; *p != 0; ++p) {
        const auto b = static_cast<unsigned char>(*p);
        if (b >= 0xC0 && p[1] != 0) {
            g_error += char16_t(((b & 0x1F) << 6) | (static_cast<unsigned char>(p[1]) & 0x3F));
            ++p;
        } else {
            g_error += char16_t(b);
        }
    }
    return g_error.c_str();
}
