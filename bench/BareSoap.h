#pragma once

// The baseline of the benchmarks that talk SOAP to a fake service: libcurl posting the message
// bytes on one kept connection and libxml2 reading the answer, nothing of ours in between. Both
// sides of a benchmark post to the same fake, so the fake's own work is in both figures and their
// ratio is what our layers add above the libraries.

#include <QByteArray>
#include <QList>
#include <curl/curl.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <stdexcept>
#include <string>

namespace bench {

class BareSoapPost {
public:
    // caFile: the authority the fake's certificate is checked against.
    explicit BareSoapPost(const QByteArray& caFile) : m_caFile(caFile), m_curl(curl_easy_init()) {
        m_headers = curl_slist_append(nullptr, "Content-Type: text/xml; charset=utf-8");
        // The body goes at once, with no wait for "100 Continue", as our client sends it.
        m_headers = curl_slist_append(m_headers, "Expect:");
        curl_easy_setopt(m_curl, CURLOPT_CAINFO, m_caFile.constData());
        curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, &BareSoapPost::Receive);
        curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, &m_answer);
    }
    ~BareSoapPost() {
        curl_slist_free_all(m_headers);
        curl_easy_cleanup(m_curl);
    }
    BareSoapPost(const BareSoapPost&) = delete;
    BareSoapPost& operator=(const BareSoapPost&) = delete;

    // Posts one SOAP 1.1 message; the answer's body, or an exception for a failed exchange or a
    // status other than 200.
    const QByteArray& Post(const QByteArray& url, const QByteArray& soapAction, const QByteArray& body) {
        curl_slist* headers = curl_slist_append(nullptr, ("SOAPAction: \"" + soapAction + '"').constData());
        for (curl_slist* h = m_headers; h != nullptr; h = h->next)
            headers = curl_slist_append(headers, h->data);
        m_answer.clear();
        curl_easy_setopt(m_curl, CURLOPT_URL, url.constData());
        curl_easy_setopt(m_curl, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(m_curl, CURLOPT_POSTFIELDS, body.constData());
        curl_easy_setopt(m_curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
        const CURLcode code = curl_easy_perform(m_curl);
        long status = 0;
        curl_easy_getinfo(m_curl, CURLINFO_RESPONSE_CODE, &status);
        curl_slist_free_all(headers);
        if (code != CURLE_OK)
            throw std::runtime_error(std::string("libcurl: ") + curl_easy_strerror(code));
        if (status != 200)
            throw std::runtime_error("libcurl: HTTP " + std::to_string(status));
        return m_answer;
    }

private:
    static size_t Receive(char* data, size_t size, size_t count, void* target) {
        static_cast<QByteArray*>(target)->append(data, qsizetype(size * count));
        return size * count;
    }

    QByteArray m_caFile;
    CURL* m_curl;
    curl_slist* m_headers = nullptr;
    QByteArray m_answer;
};

// An answer parsed by libxml2, read by the local names of its elements.
class BareXml {
public:
    explicit BareXml(const QByteArray& text)
        : m_doc(xmlReadMemory(text.constData(), int(text.size()), nullptr, "UTF-8", XML_PARSE_NONET)) {
        if (m_doc == nullptr)
            throw std::runtime_error("libxml2: the answer is not XML");
    }
    ~BareXml() { xmlFreeDoc(m_doc); }
    BareXml(const BareXml&) = delete;
    BareXml& operator=(const BareXml&) = delete;

    // The first element of the local name in document order; nullptr when there is none.
    xmlNode* Find(const char* localName) const { return Find(xmlDocGetRootElement(m_doc), localName); }

    // The element's text, or its attribute's value when one is named; empty when there is no such
    // element.
    QByteArray Text(const char* localName, const char* attribute = nullptr) const {
        xmlNode* node = Find(localName);
        if (node == nullptr)
            return {};
        xmlChar* value = attribute != nullptr ? xmlGetProp(node, reinterpret_cast<const xmlChar*>(attribute))
                                              : xmlNodeGetContent(node);
        QByteArray result(reinterpret_cast<const char*>(value));
        xmlFree(value);
        return result;
    }

private:
    static xmlNode* Find(xmlNode* node, const char* localName) {
        for (; node != nullptr; node = node->next) {
            if (node->type != XML_ELEMENT_NODE)
                continue;
            if (xmlStrcmp(node->name, reinterpret_cast<const xmlChar*>(localName)) == 0)
                return node;
            if (xmlNode* found = Find(node->children, localName))
                return found;
        }
        return nullptr;
    }

    xmlDoc* m_doc;
};

} // namespace bench
