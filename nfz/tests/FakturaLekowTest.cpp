#include "nfz/bindings/fzx_1_06_xbind.h"
#include "nfz/register/dKomunikacjaNFZ.h"
#include "nfz/tests/WzorcoweKomunikaty.h"
#include "platform/xml/XmlBindingError.h"
#include "platform/xml/XmlDocument.h"
#include "testsupport/XmlRoundTrip.h"

#include <array>
#include <gtest/gtest.h>

using namespace fzx_1_06;

namespace {

// The message header writes the version as the text of the message, which the root's typed
// accessor cannot read: the one fault the validator finds in every report.
QStringList WersjaKomunikatu(const char* wersja) {
    return {QStringLiteral("/komunikat/@wersja: wartość \"%1\" nie jest typu liczba całkowita bez znaku")
                .arg(QString::fromLatin1(wersja))};
}

struct Pozycja {
    quint32 nr, kod;
    double opakowania, cena, sztuki, substancja, wartosc;
    bool import;
    QString ean;
};

struct Adres {
    QString panstwo, kod, miejscowosc, ulica, dom, lokal, teryt;
};

struct Raport {
    QString wersja = QStringLiteral("1.06");
    QString idInst, nrGen, czas;
    QString faktura, data;
    quint32 wersjaFaktury = 1;
    bool usuniecie = false;
    QString kwota;
    QStringList nazwa;
    Adres adres;
    std::vector<Pozycja> pozycje;
    std::vector<std::pair<QString, QString>> korekty; // newest first
};

QString Liczba(double value, int decimals) {
    return QString::number(value, 'f', decimals);
}

// What the ward pharmacy's report writes, by the Part's tables: the header generically, one
// invoice header, and either the withdrawal or the invoice's data; a 1.07 position gets its
// additions through the generic node access.
TXMLKomunikatFaktury Pisz(XmlDocument& document, const Raport& r) {
    TXMLKomunikatFaktury root = TdmKomunikacjaNFZ::NewXMLFaktury(document);
    const std::pair<const char*, QString> naglowek[] = {{"typ", QStringLiteral("FZX")},
                                                        {"wersja", r.wersja},
                                                        {"oddz-nfz", QStringLiteral("07")},
                                                        {"kod-swd", QStringLiteral("000123")},
                                                        {"id-inst", r.idInst},
                                                        {"nr-gen", r.nrGen},
                                                        {"czas-gen", r.czas}};
    for (const auto& [name, value] : naglowek) {
        root.SetAttribute(QString::fromLatin1(name), value);
    }
    TXMLNaglowekfaktury faktura = root.Add();
    faktura.Set_Nrfaktury(r.faktura);
    faktura.Set_Datawyst(r.data);
    faktura.Set_Nip(QStringLiteral("5250001009"));
    faktura.Set_Wersja(r.wersjaFaktury);
    if (r.usuniecie) {
        faktura.Set_Usuniecie(QStringLiteral("T"));
        return root;
    }
    TXMLDanefaktury dane = faktura.Get_Danefaktury();
    dane.Set_Datasprzedazy(r.data);
    dane.Set_Kwota(r.kwota);
    TXMLDostawca dostawca = dane.Get_Dostawca();
    QStringList nazwa;
    for (const QString& line : r.nazwa) {
        nazwa << line.trimmed();
    }
    dostawca.Set_Nazwadostawcy(nazwa.join(u' '));
    TXMLAdresdostawcy adres = dostawca.Get_Adresdostawcy();
    adres.Set_Panstwo(r.adres.panstwo.size() == 2 ? r.adres.panstwo : QStringLiteral("PL"));
    const auto optional = [&](void (TXMLAdresdostawcy::*set)(const QString&), const QString& value) {
        if (!value.isEmpty()) {
            (adres.*set)(value);
        }
    };
    optional(&TXMLAdresdostawcy::Set_Kodpocztowy, r.adres.kod);
    adres.Set_Miejscowosc(r.adres.miejscowosc);
    optional(&TXMLAdresdostawcy::Set_Ulica, r.adres.ulica);
    adres.Set_Nrdomu(r.adres.dom);
    optional(&TXMLAdresdostawcy::Set_Nrlok, r.adres.lokal);
    optional(&TXMLAdresdostawcy::Set_Teryt, r.adres.teryt);
    for (const Pozycja& p : r.pozycje) {
        TXMLPozfaktury poz = dane.Get_Pozfaktury().Add();
        poz.Set_Nrpoz(p.nr);
        if (r.wersja == u"1.06") {
            poz.Set_Kodprodhandl(p.kod);
            poz.Set_Iloscopak(Liczba(p.opakowania, 4));
            poz.Set_Cenaopak(Liczba(p.cena, 2));
            poz.Set_Lbsztuk(Liczba(p.sztuki, 4));
            poz.Set_Iloscsubst(Liczba(p.substancja, 4));
            poz.Set_Wartosc(Liczba(p.wartosc, 2));
            if (p.import) {
                poz.Set_Typleku(QStringLiteral("IMP"));
            }
            poz.Set_Ean(p.ean);
            continue;
        }
        poz.SetAttribute(QStringLiteral("ilosc"), Liczba(p.opakowania, 4));
        poz.SetAttribute(QStringLiteral("cena-jednostkowa"), Liczba(p.cena, 2));
        poz.Set_Wartosc(Liczba(p.wartosc, 2));
        XmlBoundNode chem = poz.AddChild(QStringLiteral("poz-chem"));
        chem.SetAttribute(QStringLiteral("kod-prod-handl"), QString::number(p.kod));
        chem.SetAttribute(QStringLiteral("lb-sztuk"), Liczba(p.sztuki, 4));
        chem.SetAttribute(QStringLiteral("ilosc-subst"), Liczba(p.substancja, 4));
        if (p.import) {
            chem.SetAttribute(QStringLiteral("typ-leku"), QStringLiteral("IMP"));
        }
        chem.SetAttribute(QStringLiteral("ean"), p.ean);
    }
    for (const auto& [numer, data] : r.korekty) {
        TXMLListakorekt korekta = dane.Get_Listakorekt().Add();
        korekta.Set_Nrkorekty(numer);
        korekta.Set_Datawystawienia(data);
    }
    return root;
}

// A report's message and invoice header: installation, message number and time, invoice
// number, date and amount.
Raport Naglowek(const char* wersja, const std::array<const char*, 6>& pola) {
    Raport r;
    r.wersja = QString::fromLatin1(wersja);
    QString* const cele[] = {&r.idInst, &r.nrGen, &r.czas, &r.faktura, &r.data, &r.kwota};
    for (std::size_t i = 0; i < pola.size(); ++i) {
        *cele[i] = QString::fromLatin1(pola[i]);
    }
    return r;
}

Raport Raport106() {
    Raport r =
        Naglowek("1.06", {"0712345", "15", "2013-03-04T09:30:00", "FV/100/2013", "2013-03-01", "1234.56"});
    r.wersjaFaktury = 2;
    r.nazwa = {QStringLiteral(" Hurtownia Farmaceutyczna "), QStringLiteral("Lek"), QStringLiteral("S.A. ")};
    r.adres = {QStringLiteral("Polska"), {}, QStringLiteral("Łódź"), {}, QStringLiteral("12"), {}, {}};
    r.pozycje = {{1, 1234567, 2, 500, 20, 1000, 1000, false, QStringLiteral("5909990123456")},
                 {2, 7654321, 1, 234.56, 5, 250.5, 234.56, true, QStringLiteral("5909990654321")}};
    r.korekty = {{QStringLiteral("FK/7/2013"), QStringLiteral("2013-03-03")},
                 {QStringLiteral("FK/5/2013"), QStringLiteral("2013-03-02")}};
    return r;
}

Raport Raport107() {
    Raport r = Naglowek("1.07", {"071", "16", "2020-01-10T12:00:00", "FV/1/2020", "2020-01-02", "1000.00"});
    r.nazwa = {QStringLiteral("Hurtownia Farmaceutyczna"), QStringLiteral("Lek"), QStringLiteral("S.A.")};
    r.adres = {QStringLiteral("DE"),          QStringLiteral("10115"), QStringLiteral("Berlin"),
               QStringLiteral("Hauptstraße"), QStringLiteral("1"),     QStringLiteral("2"),
               QStringLiteral("1465011")};
    r.pozycje = {{1, 1234567, 2, 500, 20, 1000, 1000, true, QStringLiteral("5909990123456")}};
    return r;
}

} // namespace

TEST(FakturaLekow, TheWrittenReportsEqualTheirGoldenFiles) {
    for (const auto& [raport, golden, wersja] :
         {std::tuple{Raport106(), "fzx_1_06.xml", "1.06"}, std::tuple{Raport107(), "fzx_1_07.xml", "1.07"}}) {
        XmlDocument document;
        Pisz(document, raport);
        EXPECT_TRUE(XmlWrittenAsGolden(document, Golden(golden), TXMLKomunikatFaktury::RootTag(),
                                       TXMLKomunikatFaktury::Description(), WersjaKomunikatu(wersja)))
            << golden;
        EXPECT_FALSE(document.ToUtf8().contains("xmlns")) << golden;
    }
}

TEST(FakturaLekow, EveryGoldenFileRoundTrips) {
    for (const auto& [golden, wersja] :
         {std::pair{"fzx_1_06.xml", "1.06"}, std::pair{"fzx_1_07.xml", "1.07"}}) {
        EXPECT_TRUE(XmlRoundTrip(Golden(golden), TXMLKomunikatFaktury::RootTag(),
                                 TXMLKomunikatFaktury::Description(), WersjaKomunikatu(wersja)))
            << golden;
    }
}

TEST(FakturaLekow, APositionHasTheAttributesOfItsVersion) {
    struct Case {
        Raport raport;
        int pierwsza, druga; // attributes of the two positions
        int dzieci;
    };
    Raport bezImportu = Raport107();
    bezImportu.pozycje[0].import = false;
    for (const auto& [raport, pierwsza, druga, dzieci] :
         {Case{Raport106(), 8, 9, 0}, Case{Raport107(), 4, -1, 1}, Case{bezImportu, 4, -1, 1}}) {
        XmlDocument document;
        TXMLPozfakturyList pozycje =
            Pisz(document, raport).Get_Naglowekfaktury(0).Get_Danefaktury().Get_Pozfaktury();
        EXPECT_EQ(static_cast<int>(pozycje.Get_Item(0).Node().Attributes().size()), pierwsza);
        EXPECT_EQ(static_cast<int>(pozycje.Get_Item(0).Node().ChildElements().size()), dzieci);
        if (druga >= 0) {
            EXPECT_EQ(static_cast<int>(pozycje.Get_Item(1).Node().Attributes().size()), druga);
        }
    }
    // 1.07 moves the import mark into poz-chem: four attributes there without it.
    XmlDocument document;
    const XmlNode chem = Pisz(document, bezImportu)
                             .Get_Naglowekfaktury(0)
                             .Get_Danefaktury()
                             .Get_Pozfaktury()
                             .Get_Item(0)
                             .Node()
                             .FirstChildElement();
    EXPECT_EQ(chem.LocalName(), u"poz-chem");
    EXPECT_EQ(chem.Attributes().size(), 4u);
}

TEST(FakturaLekow, AWithdrawnInvoiceHasNoData) {
    Raport r = Raport106();
    r.usuniecie = true;
    XmlDocument document;
    TXMLNaglowekfaktury faktura = Pisz(document, r).Get_Naglowekfaktury(0);
    EXPECT_EQ(faktura.Get_Usuniecie(), u"T");
    EXPECT_FALSE(faktura.Has("dane-faktury"));
    EXPECT_TRUE(XmlStructureFaults(document, TXMLKomunikatFaktury::RootTag(),
                                   TXMLKomunikatFaktury::Description()) == WersjaKomunikatu("1.06"));
}

TEST(FakturaLekow, AnInvoiceNeverCorrectedHasNoCorrectionList) {
    XmlDocument document;
    Pisz(document, Raport107());
    EXPECT_FALSE(document.ToUtf8().contains("lista-korekt"));
}

TEST(FakturaLekow, TheRootVersionIsUnreadableByItsTypedAccessor) {
    XmlDocument document = XmlDocument::Parse(Golden("fzx_1_06.xml"));
    TXMLKomunikatFaktury root(
        GetDocBinding(document, TXMLKomunikatFaktury::RootTag(), TXMLKomunikatFaktury::Description()));
    EXPECT_THROW(root.Get_Wersja(), EXmlBindingError);
    // The invoice header's own version is a plain number.
    EXPECT_EQ(root.Get_Naglowekfaktury(0).Get_Wersja(), 2u);
    EXPECT_EQ(root.Count(), 1);
}
