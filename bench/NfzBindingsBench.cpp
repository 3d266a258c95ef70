// The NFZ message bindings against libxml2 alone: a FAKT document of many positions built through
// its binding against the same tree made with xmlNewChild/xmlNewProp, and a chemotherapy drug list
// read through its collection against a plain walk of the root's children; both at half and double
// size for their growth.
#include "BenchSupport.h"
#include "nfz/bindings/Chemioterapia_xbind.h"
#include "nfz/bindings/fakt_rach_1_0_xbind.h"
#include "platform/xml/XmlDocument.h"

#include <cstdio>
#include <libxml/tree.h>

namespace {

const char* const kAtrybutyPozycji[] = {
    "status", "kod",   "ean",  "symbol",   "nazwa",       "grupa-substancji-kod",
    "postac", "dawka", "opak", "podm-odp", "ilosc-subst", "lb-sztuk"};

QString Numer(int i) {
    return QString::number(i);
}

void FaktBinding(int positions) {
    XmlDocument document;
    fakt_rach_1_0::TXMLKomunikatFaktura root(
        GetDocBinding(document, fakt_rach_1_0::TXMLKomunikatFaktura::RootTag(),
                      fakt_rach_1_0::TXMLKomunikatFaktura::Description()));
    fakt_rach_1_0::TXMLPozycje pozycje = root.Get_Pozycje();
    for (int i = 1; i <= positions; ++i) {
        fakt_rach_1_0::TXMLDanepozycji p = pozycje.Add();
        p.Set_Nrpozycji(quint32(i));
        p.Set_Zakresswiadcz(QStringLiteral("03.4000.030.02"));
        p.Set_Wyroznik(Numer(i % 7));
        p.Set_Nazwatowaru(QStringLiteral("Leczenie szpitalne"));
        p.Set_Jednostkamiary(QStringLiteral("pkt"));
        fakt_rach_1_0::TXMLRozlicziloscwartakt akt = p.Get_Rozlicziloscpozumowy().Get_Rozlicziloscwartakt();
        akt.Set_Cenastawkabrutto(QStringLiteral("1.00"));
        akt.Set_Lbjednrozlicz(Numer(i));
        akt.Set_Oplataplat(Numer(i));
        akt.Set_Doplatapacj(QStringLiteral("0.00"));
        fakt_rach_1_0::TXMLRozlicziloscwartaktvat vat = akt.Get_Rozlicziloscwartaktvat();
        vat.Set_Cenastawkanetto(QStringLiteral("1.00"));
        vat.Set_Stawkavat(QStringLiteral("zw"));
        vat.Set_Wartnetto(Numer(i));
        vat.Set_Wartvat(QStringLiteral("0.00"));
    }
}

void FaktLibxml(int positions) {
    xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
    xmlNodePtr root = xmlNewDocNode(doc, nullptr, BAD_CAST "komunikat", nullptr);
    xmlDocSetRootElement(doc, root);
    xmlNodePtr pozycje = xmlNewChild(root, nullptr, BAD_CAST "pozycje", nullptr);
    const auto prop = [](xmlNodePtr node, const char* name, const QString& value) {
        xmlNewProp(node, BAD_CAST name, BAD_CAST value.toUtf8().constData());
    };
    for (int i = 1; i <= positions; ++i) {
        xmlNodePtr p = xmlNewChild(pozycje, nullptr, BAD_CAST "dane-pozycji", nullptr);
        prop(p, "nr-pozycji", Numer(i));
        prop(p, "zakres-swiadcz", QStringLiteral("03.4000.030.02"));
        prop(p, "wyroznik", Numer(i % 7));
        prop(p, "nazwa-towaru", QStringLiteral("Leczenie szpitalne"));
        prop(p, "jednostka-miary", QStringLiteral("pkt"));
        xmlNodePtr ilosc = xmlNewChild(p, nullptr, BAD_CAST "rozlicz-ilosc-poz-umowy", nullptr);
        xmlNodePtr akt = xmlNewChild(ilosc, nullptr, BAD_CAST "rozlicz-ilosc-wart-akt", nullptr);
        prop(akt, "cena-stawka-brutto", QStringLiteral("1.00"));
        prop(akt, "lb-jedn-rozlicz", Numer(i));
        prop(akt, "oplata-plat", Numer(i));
        prop(akt, "doplata-pacj", QStringLiteral("0.00"));
        xmlNodePtr vat = xmlNewChild(akt, nullptr, BAD_CAST "rozlicz-ilosc-wart-akt-vat", nullptr);
        prop(vat, "cena-stawka-netto", QStringLiteral("1.00"));
        prop(vat, "stawka-vat", QStringLiteral("zw"));
        prop(vat, "wart-netto", Numer(i));
        prop(vat, "wart-vat", QStringLiteral("0.00"));
    }
    xmlFreeDoc(doc);
}

// Entries of about a kilobyte, as the NFZ publishes them: full product names, forms and packs,
// and the responsible entity with its address.
QByteArray DrugList(int entries) {
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<komunikat typ=\"PRH\" wer-tech=\"5\">"
                      "<slow_nadrz kod_slownika=\"GRS\" wer_tech=\"3\" wer_rob=\"12\"/>\n";
    for (int i = 0; i < entries; ++i) {
        text += "<pozycja kod=\"" + QByteArray::number(1000000 + i) + "\" ean=\"59099901" +
                QByteArray::number(10000 + i) +
                "\" symbol=\"11\" grupa-substancji-kod=\"101\"\n  nazwa=\"Cisplatin Teva 1 mg/ml koncentrat "
                "do sporządzania roztworu do infuzji, produkt leczniczy stosowany w leczeniu raka jądra, "
                "jajnika, pęcherza moczowego, płuca oraz nowotworów głowy i szyi (program chemioterapii)\"\n"
                "  postac=\"koncentrat do sporządzania roztworu do infuzji; przezroczysty, bezbarwny lub "
                "jasnożółty roztwór wolny od cząstek stałych, do rozcieńczania przed podaniem dożylnym\"\n"
                "  dawka=\"1 mg/ml\" opak=\"1 fiolka 50 ml ze szkła typu I z korkiem z gumy "
                "chlorobutylowej i aluminiowym kapslem typu flip-off, w tekturowym pudełku z ulotką "
                "dla pacjenta\"\n  podm-odp=\"Teva Pharmaceuticals Polska Sp. z o.o., ul. Emilii Plater 53, "
                "00-113 Warszawa; wytwórca: Pharmachemie B.V., Swensweg 5, 2031 GA Haarlem, Holandia; "
                "importer równoległy: brak\"\n  ilosc-subst=\"50,0\" lb-sztuk=\"1\" status=\"A\"/>\n";
    }
    return text + "</komunikat>\n";
}

qsizetype ReadBinding(XmlDocument& document) {
    const Chemioterapia::TXMLKomunikatType root(
        GetDocBinding(document, Chemioterapia::TXMLKomunikatType::RootTag(),
                      Chemioterapia::TXMLKomunikatType::Description()));
    const Chemioterapia::TXMLPozycjaTypeList list = root.Get_Pozycja();
    qsizetype total = 0;
    const int count = list.Count();
    for (int i = 0; i < count; ++i) {
        const XmlNode node = list.Get_Item(i).Node();
        for (const char* name : kAtrybutyPozycji) {
            total += node.Attribute(QString::fromLatin1(name)).size();
        }
    }
    return total;
}

qsizetype ReadLibxml(const XmlDocument& document) {
    qsizetype total = 0;
    for (xmlNodePtr child = xmlDocGetRootElement(document.Raw())->children; child != nullptr;
         child = child->next) {
        if (child->type != XML_ELEMENT_NODE || xmlStrcmp(child->name, BAD_CAST "pozycja") != 0) {
            continue;
        }
        for (const char* name : kAtrybutyPozycji) {
            xmlChar* value = xmlGetProp(child, BAD_CAST name);
            total += value != nullptr ? QString::fromUtf8(reinterpret_cast<const char*>(value)).size() : 0;
            xmlFree(value);
        }
    }
    return total;
}

} // namespace

int main() {
    return bench::Run([] {
        const int positions = bench::Size(2000, 100);
        const int entries = bench::Size(10000, 200);
        double faktTimes[3] = {};
        double listTimes[3] = {};
        const double scales[3] = {0.5, 1, 2};
        for (int s = 0; s < 3; ++s) {
            const int n = int(positions * scales[s]);
            const bench::Alternated fakt = bench::Alternate(
                9, [&] { FaktLibxml(n); }, [&] { FaktBinding(n); });
            const QByteArray text = DrugList(int(entries * scales[s]));
            XmlDocument document = XmlDocument::Parse(text);
            qsizetype sink = 0;
            const bench::Alternated list = bench::Alternate(
                9, [&] { sink += ReadLibxml(document); }, [&] { sink += ReadBinding(document); });
            if (sink == 0) {
                return 1;
            }
            std::printf("size x%.1f: %d FAKT positions, drug list of %d entries (%.1f MB)\n", scales[s], n,
                        int(entries * scales[s]), text.size() / 1e6);
            bench::PrintRatio("FAKT built through the binding / xmlNewChild", fakt, 2.0);
            bench::PrintRatio("drug list read through the collection / walk", list, 2.0);
            faktTimes[s] = fakt.oursMs;
            listTimes[s] = list.oursMs;
        }
        std::printf("growth per doubling (aim ~2): FAKT %.2f, %.2f; drug list %.2f, %.2f\n",
                    faktTimes[1] / faktTimes[0], faktTimes[2] / faktTimes[1], listTimes[1] / listTimes[0],
                    listTimes[2] / listTimes[1]);
        return 0;
    });
}
