// The HTTP library the notification service loads by name at run time. Its texts are
// zero-terminated UTF-16; bodies go on the wire as UTF-8. Only PostText does real work; the
// other exports answer false with a reason, so a caller that binds them learns at once that
// they are not offered. Each thread keeps its own last error and answer.
#include <cstdint>
#include <cstdlib>
#include <curl/curl.h>
#include <mutex>
#include <string>

namespace {

thread_local std::u16string g_lastError;
thread_local std::u16string g_answer;

// The largest answer taken, so a server cannot fill the workstation's memory.
constexpr size_t kMaxAnswer = 16u * 1024u * 1024u;

std::string ToUtf8(const char16_t* text) {
    std::string out;
    if (text == nullptr)
        return out;
    for (const char16_t* p = text; *p != 0; ++p) {
        char32_t c = *p;
        if (c >= 0xD800 && c <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (char32_t(p[1]) - 0xDC00);
            ++p;
        }
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Bytes that are not valid UTF-8 become U+FFFD.
std::u16string FromUtf8(const std::string& text) {
    std::u16string out;
    size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        char32_t c = 0xFFFD;
        size_t length = 1;
        if (b < 0x80) {
            c = b;
        } else if ((b & 0xE0) == 0xC0) {
            length = 2;
        } else if ((b & 0xF0) == 0xE0) {
            length = 3;
        } else if ((b & 0xF8) == 0xF0) {
            length = 4;
        }
        if (length > 1) {
            if (i + length > text.size()) {
                length = 1;
            } else {
                c = b & (0xFF >> (length + 1));
                for (size_t k = 1; k < length; ++k) {
                    const auto n = static_cast<unsigned char>(text[i + k]);
                    if ((n & 0xC0) != 0x80) {
                        c = 0xFFFD;
                        length = 1;
                        break;
                    }
                    c = (c << 6) | (n & 0x3F);
                }
            }
        }
        i += length;
        if (c >= 0x10000) {
            c -= 0x10000;
            out += char16_t(0xD800 + (c >> 10));
            out += char16_t(0xDC00 + (c & 0x3FF));
        } else {
            out += char16_t(c);
        }
    }
    return out;
}

void SetError(const std::string& text) {
    g_lastError = FromUtf8(text);
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<std::string*>(user);
    const size_t length = size * count;
    if (body->size() + length > kMaxAnswer)
        return 0;
    body->append(data, length);
    return length;
}

bool NotOffered(const char* name) {
    SetError(std::string("Funkcja ") + name + " nie jest dostępna w tej bibliotece");
    return false;
}

} // namespace

#define VORN_EXPORT extern "C" __attribute__((visibility("default")))

// Posts the text (UTF-8) to the address with the server's certificate verified against the
// system's authorities, or against the PEM file named by VORNHTTP_CA_FILE for a private
// authority. The answer stays valid until the next call on the same thread. The status code of
// the answer goes to *status when given.
VORN_EXPORT bool PostText(const char16_t* url, const char16_t* text, const char16_t** answer,
                          int32_t* status) {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    g_lastError.clear();
    g_answer.clear();
    if (answer != nullptr)
        *answer = g_answer.c_str();
    const std::string address = ToUtf8(url);
    if (address.rfind("https://", 0) != 0) {
        SetError("Dozwolone są tylko adresy https://: " + address);
        return false;
    }
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        SetError("Nie można przygotować połączenia HTTP");
        return false;
    }
    const std::string body = ToUtf8(text);
    std::string received;
    char errors[CURL_ERROR_SIZE] = {};
    curl_slist* headers =
        curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded; charset=UTF-8");
    headers = curl_slist_append(headers, "Expect:");
    curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errors);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (const char* ca = std::getenv("VORNHTTP_CA_FILE"); ca != nullptr && *ca != 0)
        curl_easy_setopt(curl, CURLOPT_CAINFO, ca);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 15L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 60L);
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &received);
    const CURLcode result = curl_easy_perform(curl);
    long code = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    if (status != nullptr)
        *status = static_cast<int32_t>(code);
    if (result != CURLE_OK) {
        SetError(std::string("Błąd połączenia z serwerem: ") +
                 (errors[0] != 0 ? errors : curl_easy_strerror(result)));
        return false;
    }
    if (code >= 400) {
        SetError("Serwer odpowiedział błędem HTTP " + std::to_string(code));
        return false;
    }
    g_answer = FromUtf8(received);
    if (answer != nullptr)
        *answer = g_answer.c_str();
    return true;
}

VORN_EXPORT const char16_t* LastError() {
    return g_lastError.c_str();
}

VORN_EXPORT bool SetToken(const char16_t*) {
    return NotOffered("SetToken");
}
VORN_EXPORT bool ClearToken() {
    return NotOffered("ClearToken");
}
VORN_EXPORT bool BasicAuthentication(const char16_t*, const char16_t*) {
    return NotOffered("BasicAuthentication");
}
VORN_EXPORT bool Get(const char16_t*, const char16_t**, int32_t*) {
    return NotOffered("Get");
}
VORN_EXPORT bool GetToFile(const char16_t*, const char16_t*, int32_t*) {
    return NotOffered("GetToFile");
}
VORN_EXPORT bool Post(const char16_t*, const char16_t*, const char16_t**, int32_t*) {
    return NotOffered("Post");
}
VORN_EXPORT bool PostXML(const char16_t*, const char16_t*, const char16_t**, int32_t*) {
    return NotOffered("PostXML");
}
VORN_EXPORT bool Put(const char16_t*, const char16_t*, const char16_t**, int32_t*) {
    return NotOffered("Put");
}
VORN_EXPORT bool Delete(const char16_t*, const char16_t**, int32_t*) {
    return NotOffered("Delete");
}
