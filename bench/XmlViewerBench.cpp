// Opening a large message in the XML view: from setting the frame's text to its first painted
// tree, on the offscreen platform, against libxml2's own parse of the same bytes in the same run;
// then the time of "+" (the whole tree expanded).

#include "bench/BenchSupport.h"
#include "signing/rXML.h"

#include <QApplication>
#include <QTreeView>
#include <libxml/parser.h>
#include <utility>

namespace {

// About 10 MB in 200,000 elements: a laboratory message of many results, each an element with
// the identifying attributes the tree's labels read and a value element below it.
QByteArray Wiadomosc(int elementy) {
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<wyniki id=\"1\" nazwa=\"Laboratorium\">\n";
    for (int i = 0; i < elementy / 2; ++i)
        xml += "<pozycja id=\"" + QByteArray::number(i) + "\" nazwa=\"Morfologia krwi\" numer=\"" +
               QByteArray::number(i % 97) + "\"><wynik jednostka=\"g/dl\">14,5</wynik></pozycja>\n";
    return xml + "</wyniki>\n";
}

} // namespace

int main(int argc, char** argv) {
    return bench::Main<QApplication>(argc, argv, bench::Screen::Offscreen, [] {
        const QByteArray tekst = Wiadomosc(bench::Size(200000, 2000));
        TrmkXML widok;
        widok.resize(1000, 700);
        widok.show();
        QApplication::processEvents();
        // Each side's previous document is freed before its run, outside the time.
        xmlDoc* doc = nullptr;
        const auto biblioteka = [&tekst, &doc] {
            doc = xmlReadMemory(tekst.constData(), int(tekst.size()), nullptr, nullptr, XML_PARSE_NONET);
            if (doc == nullptr)
                std::fprintf(stderr, "libxml2 nie przeczytał dokumentu\n");
        };
        const auto widoku = [&widok, &tekst] {
            widok.SetXML(tekst);
            widok.MainView->viewport()->repaint();
        };
        const auto pusty = [&widok, &doc] {
            xmlFreeDoc(std::exchange(doc, nullptr));
            widok.SetXML({});
            widok.MainView->viewport()->repaint();
        };
        const bench::Alternated otwarcie = bench::Alternate(7, biblioteka, widoku, pusty);
        xmlFreeDoc(std::exchange(doc, nullptr));
        const double rozwiniecie = bench::Best(
            3,
            [&] {
                widok.SetXML(tekst);
                widok.MainView->viewport()->repaint();
            },
            [&widok] {
                widok.PlusClick();
                widok.MainView->viewport()->repaint();
            });
        std::printf("message: %.1f MB, %d top rows under the root\n",
                    double(tekst.size()) / (1024.0 * 1024.0),
                    widok.MainView->model()->rowCount(widok.MainView->model()->index(1, 0)));
        bench::PrintRatio("TrmkXML.XML to the first painted tree / xmlReadMemory", otwarcie, 1.5);
        std::printf("%-44s %9.2f ms (best)\n", "\"+\" (expand all) with its repaint", rozwiniecie);
        return 0;
    });
}
