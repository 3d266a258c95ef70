// The NFZ message bindings against libxml2 alone: a FAKT document of many positions built through
// its binding against the same tree made with xmlNewChild/xmlNewProp, and a chemotherapy drug list
// read through its collection against a plain walk of the root's children; both at half and double
// size for their growth. A services report 8.7.0 of 10,000 sets (50,000 settlement positions)
// built and written through its binding against the same tree of libxml2's calls and
// xmlDocDumpMemory, then parsed and read through its getters against xmlReadMemory and a walk,
// at half and full size; the memory each built tree holds. The report's runs are each made in a
// child process forked from the same state, so that neither side builds where the other's tree was
// just freed.
#include "BenchSupport.h"
#include "framework/program/KvnProgram.h"
#include "nfz/bindings/Chemioterapia_xbind.h"
#include "nfz/bindings/fakt_rach_1_0_xbind.h"
#include "nfz/register/dKomunikacjaNFZ.h"
#include "platform/core/KvnError.h"
#include "platform/xml/XmlDocument.h"

#include <cstdio>
#include <cstring>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <malloc.h>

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

// --- The services report 8.7.0: 10,000 service sets of five services each --------------------

namespace swx = swx_8_7_0;

// One set's values: a text, an unsigned and a signed number, the same for every attribute of
// their kind in the set, so that both sides write them from the same few strings.
struct Wartosci {
    explicit Wartosci(int i)
        : tekst(QStringLiteral("wartość %1").arg(i)), utf8(tekst.toUtf8()), liczba(quint32(i) + 2147483648U),
          liczbaUtf8(QByteArray::number(liczba)), plec(i % 2 == 0 ? -1 : 2),
          plecUtf8(QByteArray::number(plec)) {}
    QString tekst;
    QByteArray utf8;
    quint32 liczba;
    QByteArray liczbaUtf8;
    qint32 plec;
    QByteArray plecUtf8;
};

// (a) Through the constructor, the setters and Add.
void SwxBinding(XmlDocument& document, int sets) {
    swx::IXMLKomunikatSwiad_8_7_0 root = TdmKomunikacjaNFZ::NewXMLSwiad_8_7_0(document);
    const Wartosci n(0);
    root.Set_Typ(n.tekst);
    root.Set_Wersja(n.tekst);
    root.Set_Wersja_nfz(n.tekst);
    root.Set_Idodb(n.tekst);
    root.Set_Idinstodb(n.tekst);
    root.Set_Idnad(n.tekst);
    root.Set_Idinstnad(n.tekst);
    root.Set_Nrgen(n.liczba);
    root.Set_Czasgen(n.tekst);
    root.Set_Infoapliknad(n.tekst);
    root.Set_Infokontaktnad(n.tekst);
    swx::TXMLSwiadczeniodawca swd = root.Get_Swiadczeniodawca();
    swd.Set_Typidswd(n.tekst);
    swd.Set_Idswd(n.tekst);
    swd.Set_Idinst(n.tekst);
    swd.Set_Infokontakt(n.tekst);
    swx::TXMLZestawswiadczenList zestawy = root.Get_Zestawswiadczen();
    for (int i = 0; i < sets; ++i) {
        const Wartosci v(i);
        const QString& t = v.tekst;
        swx::TXMLZestawswiadczen z = zestawy.Add();
        z.Set_Idinst(t);
        z.Set_Idzestswiad(v.liczba);
        z.Set_Nrwersji(v.liczba);
        z.Set_Nrwersjirozl(t);
        z.Set_Typ(t);
        z.Set_Usun(t);
        z.Set_Momwprow(t);
        z.Set_Mommodyf(t);
        swx::TXMLDanezestawu d = z.Get_Danezestawu();
        d.Set_Swiadczratujzycie(t);
        d.Set_Charakter(t);
        swx::TXMLPacjent p = d.Get_Pacjent();
        swx::TXMLIdentpacj ip = p.Get_Identpacj();
        ip.Set_Typosoby(t);
        ip.Set_Typid(t);
        ip.Set_Idosoby(t);
        ip.Set_Peselue(t);
        swx::TXMLPacjentstat ps = p.Get_Pacjentstat();
        ps.Set_Plec(v.plec);
        ps.Set_Dataurodz(t);
        swx::TXMLDaneosob os = p.Get_Daneosob();
        os.Set_Imie(t);
        os.Set_Imie2(t);
        os.Set_Nazwisko(t);
        swx::TXMLAdres a = os.Get_Adres();
        a.Set_Panstwo(t);
        a.Set_Kodpocztowy(t);
        a.Set_Miejscowosc(t);
        a.Set_Ulica(t);
        a.Set_Nrdomu(t);
        a.Set_Nrlok(t);
        a.Set_Teryt(t);
        swx::TXMLUprawnienie u = p.Get_Uprawnienie().Add();
        u.Set_Idupraw(t);
        u.Set_Panstwo(t);
        u.Set_Tytuluprawn(t);
        u.Get_Podmiotfin().Get_Nfzmin().Set_Kod(t);
        u.Get_Dokument().Get_Karta().Set_Numer(t);
        swx::TXMLOkresfinzestswiadcz o = p.Get_Okresfinzestswiadcz().Add();
        o.Set_Idokresu(v.liczba);
        o.Set_Panstwo(t);
        o.Set_Tytuluprawn(t);
        o.Set_Dataod(t);
        o.Set_Datado(t);
        swx::TXMLSwiadczenieList swiadczenia = d.Get_Swiadczenie();
        for (int s = 0; s < 5; ++s) {
            swx::TXMLSwiadczenie sw = swiadczenia.Add();
            sw.Set_Idswiad(v.liczba);
            sw.Set_Usun(t);
            swx::TXMLDaneswiadczenia ds = sw.Get_Daneswiadczenia();
            ds.Set_Nrwersjislowswiad(t);
            ds.Set_Kodswiad(t);
            ds.Set_Podtypswiadcz(t);
            ds.Set_Dataod(t);
            ds.Set_Datado(t);
            ds.Set_Tryb(v.liczba);
            ds.Set_Dnilecz(v.liczba);
            swx::TXMLProcedura pr = ds.Get_Procedura().Add();
            pr.Set_Idproc(t);
            pr.Set_Typkodu(t);
            pr.Set_Kod(t);
            pr.Set_Krotnosc(v.liczba);
            pr.Set_Datawyk(t);
            pr.Set_Idkomorg(t);
            pr.Set_Idtechkomorg(t);
            swx::TXMLPozycjarozl_nfz pz = ds.Get_Pozycjarozl().Add();
            pz.Set_Idinst(t);
            pz.Set_Idpozrozlicz(v.liczba);
            pz.Set_Nrwersjipr(v.liczba);
            swx::TXMLDanepozrozl_nfz dp = pz.Get_Danepozrozl();
            dp.Set_Idupraw(t);
            dp.Set_Nrwersjigrupera(t);
            dp.Set_Prodjedn(t);
            dp.Set_Prodkontr(t);
            dp.Set_Wyroznik(v.liczba);
            dp.Set_Nrumowy(t);
            dp.Set_Rok(t);
            dp.Set_Miesiac(t);
            dp.Set_Swiadczratujzycie(t);
            dp.Set_Dataod(t);
            dp.Set_Datado(t);
            dp.Set_Cena(t);
            dp.Set_Wagapkt(t);
            dp.Set_Taryfa(t);
            dp.Set_Krotnfakt(t);
            dp.Set_Krotnosc(t);
            dp.Set_Specjrozlicz(t);
            dp.Set_Lbjednrozlicz(t);
            dp.Set_Doplatapacj(t);
            dp.Set_Koszt(t);
        }
    }
}

// (b) The same tree with libxml2's own calls: every element in the default namespace the root
// declares, the prefixed attributes in the NFZ one. The names and kinds come from the binding's
// tables, the values from the same strings.
struct Libxml {
    xmlNsPtr ns = nullptr;
    xmlNsPtr nfz = nullptr;

    void Props(xmlNodePtr node, const XmlBoundType& type, const Wartosci& v) const {
        for (const XmlBoundItem& item : type.items) {
            if (item.form != XmlBoundItem::Form::Attribute) {
                continue;
            }
            const char* value = item.kind == XmlValueKind::Text       ? v.utf8.constData()
                                : item.kind == XmlValueKind::Unsigned ? v.liczbaUtf8.constData()
                                                                      : v.plecUtf8.constData();
            const char* colon = std::strchr(item.name, ':');
            if (colon != nullptr) {
                xmlNewNsProp(node, nfz, BAD_CAST(colon + 1), BAD_CAST value);
            } else {
                xmlNewProp(node, BAD_CAST item.name, BAD_CAST value);
            }
        }
    }
    xmlNodePtr Child(xmlNodePtr parent, const char* name, const XmlBoundType& type, const Wartosci& v) const {
        xmlNodePtr node = xmlNewChild(parent, ns, BAD_CAST name, nullptr);
        Props(node, type, v);
        return node;
    }
};

xmlDocPtr SwxLibxml(int sets, const QByteArray& centrum, const QByteArray& nfzUri) {
    xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
    xmlNodePtr root = xmlNewDocNode(doc, nullptr, BAD_CAST "komunikat", nullptr);
    xmlDocSetRootElement(doc, root);
    Libxml x;
    x.ns = xmlNewNs(root, BAD_CAST centrum.constData(), nullptr);
    xmlSetNs(root, x.ns);
    x.nfz = xmlNewNs(root, BAD_CAST nfzUri.constData(), BAD_CAST "nfz");
    const Wartosci n(0);
    x.Props(root, swx::TXMLKomunikatSwiad_8_7_0::Description(), n);
    x.Child(root, "swiadczeniodawca", swx::TXMLSwiadczeniodawca::Description(), n);
    for (int i = 0; i < sets; ++i) {
        const Wartosci v(i);
        xmlNodePtr z = x.Child(root, "zestaw-swiadczen", swx::TXMLZestawswiadczen::Description(), v);
        xmlNodePtr d = x.Child(z, "dane-zestawu", swx::TXMLDanezestawu::Description(), v);
        xmlNodePtr p = x.Child(d, "pacjent", swx::TXMLPacjent::Description(), v);
        x.Child(p, "ident-pacj", swx::TXMLIdentpacj::Description(), v);
        x.Child(p, "pacjent-stat", swx::TXMLPacjentstat::Description(), v);
        xmlNodePtr os = x.Child(p, "dane-osob", swx::TXMLDaneosob::Description(), v);
        x.Child(os, "adres", swx::TXMLAdres::Description(), v);
        xmlNodePtr u = x.Child(p, "uprawnienie", swx::TXMLUprawnienie::Description(), v);
        x.Child(x.Child(u, "podmiot-fin", swx::TXMLPodmiotfin::Description(), v), "nfz-min",
                swx::TXMLNfzmin::Description(), v);
        x.Child(x.Child(u, "dokument", swx::TXMLDokument::Description(), v), "karta",
                swx::TXMLKarta::Description(), v);
        x.Child(p, "okres-fin-zest-swiadcz", swx::TXMLOkresfinzestswiadcz::Description(), v);
        for (int s = 0; s < 5; ++s) {
            xmlNodePtr sw = x.Child(d, "swiadczenie", swx::TXMLSwiadczenie::Description(), v);
            xmlNodePtr ds = x.Child(sw, "dane-swiadczenia", swx::TXMLDaneswiadczenia::Description(), v);
            x.Child(ds, "procedura", swx::TXMLProcedura::Description(), v);
            xmlNodePtr pz = x.Child(ds, "pozycja-rozl", swx::TXMLPozycjarozl_nfz::Description(), v);
            x.Child(pz, "dane-poz-rozl", swx::TXMLDanepozrozl_nfz::Description(), v);
        }
    }
    return doc;
}

QByteArray Dump(xmlDocPtr doc) {
    xmlChar* text = nullptr;
    int size = 0;
    xmlDocDumpMemory(doc, &text, &size);
    QByteArray result(reinterpret_cast<const char*>(text), size);
    xmlFree(text);
    return result;
}

// (c) Every value read back through the getters, Count and the item reads.
qsizetype SwxRead(XmlDocument& document) {
    const swx::TXMLKomunikatSwiad_8_7_0 root(
        GetDocBinding(document, QStringLiteral("komunikat"), swx::TXMLKomunikatSwiad_8_7_0::Description()));
    qsizetype sum = root.Get_Typ().size() + root.Get_Wersja().size() + root.Get_Wersja_nfz().size() +
                    root.Get_Idodb().size() + root.Get_Idinstodb().size() + root.Get_Idnad().size() +
                    root.Get_Idinstnad().size() + root.Get_Nrgen() % 7 + root.Get_Czasgen().size() +
                    root.Get_Infoapliknad().size() + root.Get_Infokontaktnad().size();
    const swx::TXMLSwiadczeniodawca swd = root.Get_Swiadczeniodawca();
    sum += swd.Get_Typidswd().size() + swd.Get_Idswd().size() + swd.Get_Idinst().size() +
           swd.Get_Infokontakt().size();
    const swx::TXMLZestawswiadczenList zestawy = root.Get_Zestawswiadczen();
    const int count = zestawy.Count();
    for (int i = 0; i < count; ++i) {
        const swx::TXMLZestawswiadczen z = zestawy.Get_Item(i);
        sum += z.Get_Idinst().size() + z.Get_Idzestswiad() % 7 + z.Get_Nrwersji() % 7 +
               z.Get_Nrwersjirozl().size() + z.Get_Typ().size() + z.Get_Usun().size() +
               z.Get_Momwprow().size() + z.Get_Mommodyf().size();
        const swx::TXMLDanezestawu d = z.Get_Danezestawu();
        sum += d.Get_Swiadczratujzycie().size() + d.Get_Charakter().size();
        const swx::TXMLPacjent p = d.Get_Pacjent();
        const swx::TXMLIdentpacj ip = p.Get_Identpacj();
        sum += ip.Get_Typosoby().size() + ip.Get_Typid().size() + ip.Get_Idosoby().size() +
               ip.Get_Peselue().size();
        const swx::TXMLPacjentstat ps = p.Get_Pacjentstat();
        sum += ps.Get_Plec() + ps.Get_Dataurodz().size();
        const swx::TXMLDaneosob os = p.Get_Daneosob();
        sum += os.Get_Imie().size() + os.Get_Imie2().size() + os.Get_Nazwisko().size();
        const swx::TXMLAdres a = os.Get_Adres();
        sum += a.Get_Panstwo().size() + a.Get_Kodpocztowy().size() + a.Get_Miejscowosc().size() +
               a.Get_Ulica().size() + a.Get_Nrdomu().size() + a.Get_Nrlok().size() + a.Get_Teryt().size();
        const swx::TXMLUprawnienieList uprawnienia = p.Get_Uprawnienie();
        for (int k = 0; k < uprawnienia.Count(); ++k) {
            const swx::TXMLUprawnienie u = uprawnienia.Get_Item(k);
            sum += u.Get_Idupraw().size() + u.Get_Panstwo().size() + u.Get_Tytuluprawn().size() +
                   u.Get_Podmiotfin().Get_Nfzmin().Get_Kod().size() +
                   u.Get_Dokument().Get_Karta().Get_Numer().size();
        }
        const swx::TXMLOkresfinzestswiadczList okresy = p.Get_Okresfinzestswiadcz();
        for (int k = 0; k < okresy.Count(); ++k) {
            const swx::TXMLOkresfinzestswiadcz o = okresy.Get_Item(k);
            sum += o.Get_Idokresu() % 7 + o.Get_Panstwo().size() + o.Get_Tytuluprawn().size() +
                   o.Get_Dataod().size() + o.Get_Datado().size();
        }
        const swx::TXMLSwiadczenieList swiadczenia = d.Get_Swiadczenie();
        for (int s = 0; s < swiadczenia.Count(); ++s) {
            const swx::TXMLSwiadczenie sw = swiadczenia.Get_Item(s);
            sum += sw.Get_Idswiad() % 7 + sw.Get_Usun().size();
            const swx::TXMLDaneswiadczenia ds = sw.Get_Daneswiadczenia();
            sum += ds.Get_Nrwersjislowswiad().size() + ds.Get_Kodswiad().size() +
                   ds.Get_Podtypswiadcz().size() + ds.Get_Dataod().size() + ds.Get_Datado().size() +
                   ds.Get_Tryb() % 7 + ds.Get_Dnilecz() % 7;
            const swx::TXMLProceduraList procedury = ds.Get_Procedura();
            for (int k = 0; k < procedury.Count(); ++k) {
                const swx::TXMLProcedura pr = procedury.Get_Item(k);
                sum += pr.Get_Idproc().size() + pr.Get_Typkodu().size() + pr.Get_Kod().size() +
                       pr.Get_Krotnosc() % 7 + pr.Get_Datawyk().size() + pr.Get_Idkomorg().size() +
                       pr.Get_Idtechkomorg().size();
            }
            const swx::TXMLPozycjarozl_nfzList pozycje = ds.Get_Pozycjarozl();
            for (int k = 0; k < pozycje.Count(); ++k) {
                const swx::TXMLPozycjarozl_nfz pz = pozycje.Get_Item(k);
                sum += pz.Get_Idinst().size() + pz.Get_Idpozrozlicz() % 7 + pz.Get_Nrwersjipr() % 7;
                const swx::TXMLDanepozrozl_nfz dp = pz.Get_Danepozrozl();
                sum += dp.Get_Idupraw().size() + dp.Get_Nrwersjigrupera().size() + dp.Get_Prodjedn().size() +
                       dp.Get_Prodkontr().size() + dp.Get_Wyroznik() % 7 + dp.Get_Nrumowy().size() +
                       dp.Get_Rok().size() + dp.Get_Miesiac().size() + dp.Get_Swiadczratujzycie().size() +
                       dp.Get_Dataod().size() + dp.Get_Datado().size() + dp.Get_Cena().size() +
                       dp.Get_Wagapkt().size() + dp.Get_Taryfa().size() + dp.Get_Krotnfakt().size() +
                       dp.Get_Krotnosc().size() + dp.Get_Specjrozlicz().size() +
                       dp.Get_Lbjednrozlicz().size() + dp.Get_Doplatapacj().size() + dp.Get_Koszt().size();
            }
        }
    }
    return sum;
}

// (d) Every element and attribute value of the parsed tree, walked by libxml2's own calls.
qsizetype WalkLibxml(xmlNodePtr node) {
    qsizetype sum = 0;
    for (xmlAttrPtr attr = node->properties; attr != nullptr; attr = attr->next) {
        xmlChar* value = xmlNodeListGetString(node->doc, attr->children, 1);
        sum += value != nullptr ? QString::fromUtf8(reinterpret_cast<const char*>(value)).size() : 0;
        xmlFree(value);
    }
    for (xmlNodePtr child = node->children; child != nullptr; child = child->next) {
        if (child->type == XML_ELEMENT_NODE) {
            sum += WalkLibxml(child);
        }
    }
    return sum;
}

constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_HUGE;

// The bytes the allocator hands out now (what a built tree holds).
std::size_t InUse() {
    return mallinfo2().uordblks;
}

struct SwxFigures {
    double buildMs = 0;
    double readMs = 0;
    double bareBuildMs = 0;
    double bareReadMs = 0;
};

SwxFigures SwxRun(int sets, bool check) {
    const QByteArray centrum = TdmKomunikacjaNFZ::NamespaceCentrum().toUtf8();
    const QByteArray nfzUri = TdmKomunikacjaNFZ::NamespaceNFZ().toUtf8();
    const int pairs = 3;
    // The text both read figures parse, and the check that both sides build one document.
    QByteArray text;
    {
        XmlDocument ours;
        SwxBinding(ours, sets);
        text = ours.ToUtf8();
    }
    if (check) {
        xmlDocPtr theirs = SwxLibxml(sets, centrum, nfzUri);
        const QByteArray bare = Dump(theirs);
        xmlFreeDoc(theirs);
        if (XmlDocument::Parse(text).Canonicalize(XmlC14N::Exclusive) !=
            XmlDocument::Parse(bare).Canonicalize(XmlC14N::Exclusive)) {
            throw EKvnError(QStringLiteral("the binding's report and libxml2's are not the same document"));
        }
    }
    // Every run below is made in a child of this process (bench::InChild): both sides build on the
    // same heap.
    qsizetype sink = text.size();
    const bench::Alternated build = bench::AlternateTimed(
        pairs,
        [&] {
            return bench::TimedInChild([&] {
                xmlDocPtr doc = SwxLibxml(sets, centrum, nfzUri);
                sink += Dump(doc).size();
                xmlFreeDoc(doc);
            });
        },
        [&] {
            return bench::TimedInChild([&] {
                XmlDocument document;
                SwxBinding(document, sets);
                sink += document.ToUtf8().size();
            });
        });
    xmlDocPtr theirs = nullptr;
    XmlDocument ours;
    const bench::Alternated write = bench::AlternateTimed(
        pairs,
        [&] {
            return bench::TimedInChild([&] { sink += Dump(theirs).size(); },
                                       [&] { theirs = SwxLibxml(sets, centrum, nfzUri); });
        },
        [&] {
            return bench::TimedInChild([&] { sink += ours.ToUtf8().size(); },
                                       [&] { SwxBinding(ours, sets); });
        });
    const auto held = [](const std::function<void()>& build) {
        return bench::InChild([&] {
            const std::size_t before = InUse();
            build();
            return double(InUse() - before);
        });
    };
    const double theirsBytes = held([&] { theirs = SwxLibxml(sets, centrum, nfzUri); });
    const double oursBytes = held([&] { SwxBinding(ours, sets); });
    const bench::Alternated parse = bench::AlternateTimed(
        pairs,
        [&] {
            return bench::TimedInChild([&] {
                xmlDocPtr doc =
                    xmlReadMemory(text.constData(), int(text.size()), nullptr, nullptr, kParseOptions);
                sink += doc != nullptr;
                xmlFreeDoc(doc);
            });
        },
        [&] { return bench::TimedInChild([&] { sink += XmlDocument::Parse(text).IsNull() ? 0 : 1; }); });
    const bench::Alternated read = bench::AlternateTimed(
        pairs,
        [&] {
            return bench::TimedInChild([&] {
                xmlDocPtr doc =
                    xmlReadMemory(text.constData(), int(text.size()), nullptr, nullptr, kParseOptions);
                sink += WalkLibxml(xmlDocGetRootElement(doc));
                xmlFreeDoc(doc);
            });
        },
        [&] {
            return bench::TimedInChild([&] {
                XmlDocument document = XmlDocument::Parse(text);
                sink += SwxRead(document);
            });
        });
    if (sink == 0) {
        throw EKvnError(QStringLiteral("nothing was written or read"));
    }
    std::printf("services report 8.7.0: %d sets, %d positions (%.1f MB)\n", sets, sets * 5,
                text.size() / 1e6);
    bench::PrintRatio("(a) built and written / (b) libxml2", build, 2.0);
    bench::PrintRatio("write alone / xmlDocDumpMemory", write, 1.2);
    bench::PrintRatio("(c) parsed and read / (d) libxml2", read, 2.0);
    bench::PrintRatio("parse alone / xmlReadMemory", parse, 1.2);
    const double memory = theirsBytes > 0 ? oursBytes / theirsBytes : 0;
    std::printf("%-44s %9.1f MB  baseline %9.1f MB  %6.2fx  (aim <= 1.5x)%s\n", "memory after building",
                oursBytes / 1e6, theirsBytes / 1e6, memory, memory <= 1.5 ? "" : "  MISSED");
    return {build.oursMs, read.oursMs, build.baselineMs, read.baselineMs};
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

        // The register's constructor declares the namespaces of the settings file.
        TKvnProgram program;
        program.IniFile.WriteAsString(QStringLiteral("NFZ"), QStringLiteral("DomenaCentrum"),
                                      QStringLiteral("https://centrum.nfz.test/"));
        program.IniFile.WriteAsString(QStringLiteral("NFZ"), QStringLiteral("DomenaNFZ"),
                                      QStringLiteral("https://nfz.test"));
        const int sets = bench::Size(10000, 20);
        const SwxFigures half = SwxRun(sets / 2, true);
        const SwxFigures full = SwxRun(sets, false);
        const double buildGrowth = full.buildMs / half.buildMs;
        const double readGrowth = full.readMs / half.readMs;
        std::printf("services report growth %d -> %d sets (aim <= 2.3): built %.2f%s, read %.2f%s\n",
                    sets / 2, sets, buildGrowth, buildGrowth <= 2.3 ? "" : "  MISSED", readGrowth,
                    readGrowth <= 2.3 ? "" : "  MISSED");
        // libxml2's own growth on the same trees: what the allocator and the cache add at this size.
        std::printf("libxml2's own growth: built %.2f, read %.2f\n", full.bareBuildMs / half.bareBuildMs,
                    full.bareReadMs / half.bareReadMs);
        return 0;
    });
}
