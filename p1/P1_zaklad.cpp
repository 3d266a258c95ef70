#include "p1/P1_zaklad.h"

#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/text/KvnFuncText.h"
#include "p1/P1_Firma.h"
#include "p1/P1_LekarzPiel.h"
#include "p1/P1_func.h"
#include "platform/xml/XmlDocument.h"

namespace {

void Telecom(XmlNode node, const QString& telefon, const char* use) {
    if (telefon.isEmpty())
        return;
    XmlNode telecom = node.AddElement(QStringLiteral("telecom"));
    UstawAtrybut(telecom, QStringLiteral("value"), QStringLiteral("Tel:") + telefon);
    UstawAtrybut(telecom, QStringLiteral("use"), QLatin1String(use));
}

void Id(XmlNode node, const QString& root, const QString& extension) {
    UstawIdentyfikator(node.AddElement(QStringLiteral("id")), root, extension, QStringLiteral("true"));
}

} // namespace

TP1_zaklad::TP1_zaklad(const TP1_Firma* AFirma, int /*AOrgUnitKey*/) : Firma(AFirma) {
    if (const TKvnProgram* program = TKvnProgram::Current())
        Klucz = program->OrgUnitKey();
    const auto q = P1::Wiersz(
        {QStringLiteral(
             "SELECT Jednostka, NrJednostki, Nazwa, Telefon, Symbol, Umowa, Regon14, ADRKODPOCZTOWY,"),
         QStringLiteral("  ADRMIEJSCOWOSC, ADRUL_PLAC, ADRULICA, ADRDOM, ADRLOKAL, Dane"),
         QStringLiteral("FROM Zaklady WHERE Klucz = :klucz")},
        {Klucz});
    auto kolumna = [&q](const char* nazwa) { return P1::Kolumna(*q, QLatin1String(nazwa)); };
    Nazwa = kolumna("NAZWA");
    Telefon = NormalizePhone(kolumna("TELEFON"));
    Id_miejscepracy_V = kolumna("JEDNOSTKA");
    if (Id_miejscepracy_V.isEmpty())
        Id_miejscepracy_V = QStringLiteral("00");
    Id_miejscepracy_VII = kolumna("NRJEDNOSTKI");
    Id_miejscepracy_VIII = kolumna("SYMBOL");
    if (!Id_miejscepracy_VIII.isEmpty()) {
        for (const char* sekcja : {"PoradnieSpecjalistyczne", "OddzialySzpitalne", "OpiekaPozaszpitalna"}) {
            Nazwa_miejscepracy_VIII = ParametrSystemu(QLatin1String(sekcja), Id_miejscepracy_VIII);
            if (!Nazwa_miejscepracy_VIII.isEmpty())
                break;
        }
        if (Nazwa_miejscepracy_VIII.isEmpty())
            Nazwa_miejscepracy_VIII = Nazwa;
    }
    const QString ksiega = Firma ? Firma->Id_podmiotu_ext : QString();
    if (Firma && Firma->Typ_swd == u"PR") {
        if (Id_miejscepracy_VII.isEmpty())
            Id_miejscepracy_VII = QStringLiteral("001");
        Id_miejscepracy_root = P1::Oid(QStringLiteral(".2.3.2"));
        Id_miejscepracy_ext = ksiega + u'-' + Id_miejscepracy_V;
        Id_miejscepracy_root_skr = Firma->Id_podmiotu_root + QStringLiteral(".1");
        Id_miejscepracy_ext_skr = Id_miejscepracy_VII;
    } else if (!Id_miejscepracy_VII.isEmpty()) {
        Id_miejscepracy_root = Id_miejscepracy_root_skr = P1::Oid(QStringLiteral(".2.3.3"));
        Id_miejscepracy_ext = ksiega + u'-' + Id_miejscepracy_VII;
        Id_miejscepracy_ext_skr = Id_miejscepracy_VII;
    } else {
        Id_miejscepracy_root = Id_miejscepracy_root_skr = P1::Oid(QStringLiteral(".2.3.2"));
        Id_miejscepracy_ext = ksiega + u'-' + Id_miejscepracy_V;
        Id_miejscepracy_ext_skr = Id_miejscepracy_V;
    }
    const TKvnParamList dane(kolumna("DANE"));
    NadrzednaRegon = dane.ReadAsString(QStringLiteral("Domyslne"), QStringLiteral("NadrzednaRegon"));
    NadrzednaNazwa = dane.ReadAsString(QStringLiteral("Domyslne"), QStringLiteral("NadrzednaNazwa"));
    Id_nadrzedna_root = P1::Oid(QStringLiteral(".2.3.2"));
    Id_nadrzedna_ext = ksiega + u'-' + Id_miejscepracy_V;
    UmowaNFZ = kolumna("UMOWA");
    Regon14 = kolumna("REGON14");
    KodPoczt = kolumna("ADRKODPOCZTOWY");
    Miejscowosc = kolumna("ADRMIEJSCOWOSC");
    Ulica = kolumna("ADRUL_PLAC") + u' ' + kolumna("ADRULICA");
    Dom = kolumna("ADRDOM");
    Lokal = kolumna("ADRLOKAL");
    if (Miejscowosc.isEmpty() && Firma) {
        KodPoczt = Firma->KodPoczt;
        Miejscowosc = Firma->Miejscowosc;
        Ulica = Firma->Ulica;
        Dom = Firma->Dom;
        Lokal = Firma->Lokal;
    }
    if (KodPoczt.trimmed().size() != 6)
        DoBledu(QStringLiteral("Brak kodu pocztowego"));
}

TP1_zaklad::TP1_zaklad(const XmlDocument& ADocument, const TP1_Firma* AFirma) : Firma(AFirma) {
    const XmlNode dokument = P1::KorzenDokumentu(ADocument);
    if (dokument.IsNull())
        return;
    const XmlNode organizacja =
        WezelWgSciezki(dokument, QStringLiteral("author.assignedAuthor.representedOrganization"));
    auto id = [&organizacja](const char* root) {
        return WezelWgAtrybutu(organizacja, QStringLiteral("id"), QStringLiteral("root"),
                               P1::Oid(QLatin1String(root)));
    };
    auto poMyslniku = [](const QString& tekst) {
        const qsizetype myslnik = tekst.indexOf(u'-');
        return myslnik < 0 ? QString() : tekst.mid(myslnik + 1);
    };
    if (const XmlNode komorka = id(".2.3.3")) {
        Id_miejscepracy_root = P1::Oid(QStringLiteral(".2.3.3"));
        Id_miejscepracy_ext = komorka.Attribute(QStringLiteral("extension"));
        Id_miejscepracy_VII = poMyslniku(Id_miejscepracy_ext);
    }
    if (const XmlNode jednostka = id(".2.3.2")) {
        Id_miejscepracy_root = P1::Oid(QStringLiteral(".2.3.2"));
        Id_miejscepracy_ext = jednostka.Attribute(QStringLiteral("extension"));
        Id_miejscepracy_V = poMyslniku(Id_miejscepracy_ext);
    }
    const QString specjalnosc = P1::Oid(QStringLiteral(".11.2.4"));
    const XmlNode kod = WezelWgAtrybutu(organizacja, QStringLiteral("standardIndustryClassCode"),
                                        QStringLiteral("codeSystem"), specjalnosc);
    if (kod)
        Id_miejscepracy_VIII = kod.Attribute(QStringLiteral("code"));
    else if (const XmlNode idSpecjalnosci =
                 WezelWgAtrybutu(organizacja, QStringLiteral("id"), QStringLiteral("root"), specjalnosc))
        Id_miejscepracy_VIII = idSpecjalnosci.Attribute(QStringLiteral("extension"));
    const bool komorka = Firma && Firma->Komorka;
    XmlNode zrodlo = organizacja;
    if (!komorka) {
        const QString cala = QStringLiteral("asOrganizationPartOf.wholeOrganization");
        zrodlo = WezelWgSciezki(organizacja, cala);
        if (WezelWgAtrybutu(zrodlo, QStringLiteral("templateId"), QStringLiteral("root"),
                            P1::Oid(QStringLiteral(".13.10.2.17"))))
            if (const XmlNode wyzej = WezelWgSciezki(zrodlo, cala))
                zrodlo = wyzej;
    }
    P1::CzytajOrganizacje(zrodlo, Nazwa, Telefon, *this);
}

void TP1_zaklad::KodyZakladu(const QString& AKody, const TP1_Firma* AFirma) {
    if (AKody.isEmpty() || AKody == u"|" || (AFirma && AFirma->Typ_swd == u"PR"))
        return;
    const QString czescV = AKody.section(u'|', 0, 0);
    const QString czescVII = AKody.section(u'|', 1, 1);
    if (!czescVII.isEmpty()) {
        Id_miejscepracy_root_skr = P1::Oid(QStringLiteral(".2.3.3"));
        Id_miejscepracy_ext_skr = czescVII;
    } else {
        Id_miejscepracy_root_skr = P1::Oid(QStringLiteral(".2.3.2"));
        Id_miejscepracy_ext_skr = czescV;
    }
}

XmlNode TP1_zaklad::RepresentedOrganization(XmlNode ANode, const TP1_LekarzPiel* AP1_LekarzPiel) const {
    const TP1_Firma& firma = *Firma;
    const bool pl = firma.Typ_swd == u"PL";
    const bool pr = firma.Typ_swd == u"PR";
    XmlNode organizacja = ANode.AddElement(QStringLiteral("representedOrganization"));
    if (!pl) {
        DodajTemplateId(organizacja, P1::Oid(QStringLiteral(".13.10.2.15")));
        Id(organizacja, firma.Id_podmiotu_root + QStringLiteral(".1"), firma.Id_podmiotu_ext);
    } else {
        DodajTemplateId(organizacja, P1::Oid(QStringLiteral(".13.10.2.18")));
        Id(organizacja, Id_miejscepracy_root, Id_miejscepracy_ext);
    }
    DodajWezel(organizacja, QStringLiteral("name"), Nazwa);
    if (AP1_LekarzPiel && !AP1_LekarzPiel->Telefon.isEmpty())
        Telecom(organizacja, AP1_LekarzPiel->Telefon, "DIR");
    else
        Telecom(organizacja, Telefon, "PUB");
    Adress(organizacja);
    if (pl && !Id_miejscepracy_VIII.isEmpty() && !Nazwa_miejscepracy_VIII.isEmpty()) {
        XmlNode kod = organizacja.AddElement(QStringLiteral("standardIndustryClassCode"));
        UstawKod(kod, Id_miejscepracy_VIII, P1::Oid(QStringLiteral(".11.2.4")), {}, Nazwa_miejscepracy_VIII);
    }
    XmlNode czesc = organizacja.AddElement(QStringLiteral("asOrganizationPartOf"));
    if (pr) {
        const bool lekarz =
            AP1_LekarzPiel && AP1_LekarzPiel->Id_rolabiznesowa == u"LEKARZ_LEK_DENTYSTA_FELCZER";
        UstawKod(czesc.AddElement(QStringLiteral("code")), lekarz ? QStringLiteral("L") : QStringLiteral("P"),
                 P1::Oid(QStringLiteral(".11.3.19")), {},
                 lekarz ? QStringLiteral("Praktyka lekarska")
                        : QStringLiteral("Praktyka pielęgniarska lub położnicza"));
    }
    XmlNode cala = czesc.AddElement(QStringLiteral("wholeOrganization"));
    const QString regon14 = Regon14.isEmpty() ? firma.Regon14 : Regon14;
    if (!NadrzednaNazwa.isEmpty() && !Id_miejscepracy_V.isEmpty() && !pr) {
        DodajTemplateId(cala, P1::Oid(QStringLiteral(".13.10.2.17")));
        Id(cala, Id_nadrzedna_root, Id_nadrzedna_ext);
        DodajWezel(cala, QStringLiteral("name"), NadrzednaNazwa);
        Telecom(cala, firma.Telefon, "PUB");
        firma.Adress(cala);
        XmlNode podmiot = cala.AddElement(QStringLiteral("asOrganizationPartOf"))
                              .AddElement(QStringLiteral("wholeOrganization"));
        DodajTemplateId(podmiot, P1::Oid(QStringLiteral(".13.10.2.14")));
        Id(podmiot, P1::Oid(QStringLiteral(".2.2.2")), regon14);
        Id(podmiot, firma.Id_podmiotu_root, firma.Id_podmiotu_ext);
        DodajWezel(podmiot, QStringLiteral("name"), firma.Nazwa);
        Telecom(podmiot, firma.Telefon, "PUB");
        firma.Adress(podmiot);
        return organizacja;
    }
    if (pl && regon14.size() == 14)
        Id(cala, P1::Oid(QStringLiteral(".2.2.2")), regon14);
    else if (pr && !firma.Regon9.isEmpty())
        Id(cala, P1::Oid(QStringLiteral(".2.2.1")), firma.Regon9);
    else if (pr)
        Id(cala, firma.Id_podmiotu_root, firma.Id_podmiotu_ext);
    DodajWezel(cala, QStringLiteral("name"), firma.Nazwa);
    Telecom(cala, firma.Telefon, "PUB");
    firma.Adress(cala);
    Id(cala.AddElement(QStringLiteral("asOrganizationPartOf"))
           .AddElement(QStringLiteral("wholeOrganization")),
       firma.Id_podmiotu_root, firma.Id_podmiotu_ext);
    return organizacja;
}
