// Parsing an outside answer of ordinary shape through the XML layer (the bounds scan included)
// against libxml2's own parse of the same bytes in the same run.

#include "bench/BenchSupport.h"
#include "platform/xml/XmlDocument.h"

#include <libxml/parser.h>

namespace {

// About 10 MB of a SOAP answer: a list of patients' records, each with a few attributes, text
// elements and Polish letters, as the services of NFZ and the registers send them.
QByteArray Answer() {
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                     "xmlns:ns=\"http://xml.example.test/ws/lista\"><soapenv:Body><ns:lista>\n";
    for (int i = 0; xml.size() < 10 * 1024 * 1024; ++i) {
        xml += "<ns:pacjent lp=\"" + QByteArray::number(i) +
               "\" status=\"1\" ozn_rec=\"DN\">"
               "<ns:numer_pesel>" +
               QByteArray::number(44051401359LL + i) +
               "</ns:numer_pesel>"
               "<ns:nazwisko>ŻÓŁTOWSKA-ŚLĄSKA</ns:nazwisko><ns:imie>ŁUCJA</ns:imie>"
               "<ns:informacja kod=\"UB-1\" poziom=\"I\" wartosc=\"Pacjent posiada ważne ubezpieczenie\"/>"
               "<ns:uwagi>Dane z deklaracji &amp; zgłoszenia</ns:uwagi></ns:pacjent>\n";
    }
    return xml + "</ns:lista></soapenv:Body></soapenv:Envelope>\n";
}

} // namespace

int main() {
    const QByteArray answer = Answer();
    const auto library = [&answer] {
        xmlDoc* doc =
            xmlReadMemory(answer.constData(), int(answer.size()), nullptr, nullptr, XML_PARSE_NONET);
        if (doc == nullptr)
            std::fprintf(stderr, "libxml2 nie przeczytał dokumentu\n");
        xmlFreeDoc(doc);
    };
    const auto layer = [&answer] {
        const XmlDocument document = XmlDocument::Parse(answer);
        if (document.IsNull())
            std::fprintf(stderr, "Warstwa XML nie przeczytała dokumentu\n");
    };
    const XmlLimits limits;
    // The two parses take turns, so that neither gains from running first or last.
    const bench::Alternated parse = bench::Alternate(7, library, layer);
    const double scan = bench::Best(7, nullptr, [&answer, &limits] { limits.Check(answer); });
    std::printf("answer: %.1f MB; bounds scan alone: %.1f ms (best)\n",
                double(answer.size()) / (1024.0 * 1024.0), scan);
    bench::PrintRatio("XmlDocument::Parse / libxml2 xmlReadMemory", parse);
    return 0;
}
