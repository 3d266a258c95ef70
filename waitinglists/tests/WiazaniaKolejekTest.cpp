#include "nfz/register/dKomunikacjaNFZ.h"
#include "nfz/tests/WiazaniaNFZTestBed.h"
#include "platform/xml/XmlBindingError.h"
#include "platform/xml/XmlDocument.h"
#include "testsupport/SourceTree.h"
#include "testsupport/XmlRoundTrip.h"
#include "waitinglists/lox_6_1_7_xbind.h"
#include "waitinglists/lxz_6_1_7_xbind.h"
#include "waitinglists/lxz_7_1_7_xbind.h"

#include <QFile>
#include <gtest/gtest.h>

// The waiting-lists report 6.1.7 and its two confirmations as bound views of stored messages.

namespace {

using WiazaniaKolejekTest = WiazaniaNFZ::TestBed;

QByteArray Wzorzec(const char* nazwa) {
    QFile file(
        KvnSourceTree::Path(QStringLiteral("waitinglists/tests/data/%1.xml").arg(QLatin1String(nazwa))));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << nazwa;
    return file.readAll();
}

TEST_F(WiazaniaKolejekTest, TheGoldenMessagesGoThroughTheRegistersConstructors) {
    struct Przypadek {
        const char* nazwa;
        const XmlBoundType& korzen;
        XmlBindingConstructor konstruktor;
    };
    const Przypadek przypadki[] = {
        {"lox_6_1_7", lox_6_1_7::TXMLKomunikatKolejki_6_1_7::Description(),
         [](XmlDocument& d) -> XmlBoundNode { return TdmKomunikacjaNFZ::NewXMLKolejki6(d); }},
        {"lxz_6_1_7", lxz_6_1_7::TXMLKomunikatPotwKolejki_6_1_7::Description(),
         [](XmlDocument& d) -> XmlBoundNode { return TdmKomunikacjaNFZ::NewXMLPotwKolejek(d); }},
        {"lxz_7_1_7", lxz_7_1_7::TXMLPotwKolejek_7_1_7::Description(),
         [](XmlDocument& d) -> XmlBoundNode { return TdmKomunikacjaNFZ::NewXMLPotwKolejek_7_1_7(d); }},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        EXPECT_TRUE(
            XmlGoldenRoundTrip(Wzorzec(p.nazwa), QStringLiteral("komunikat"), p.korzen, p.konstruktor));
    }
}

const char* const kRaport = R"(<komunikat xmlns:nfz="urn:nfz" typ="LIOCZ" wersja="6.1.7" nr-gen="42">
  <spraw-l-oczek rok="2026" miesiac="2">
    <lista-oczek kod-res-7="001" nfz:id-tech-kom-org="0042" data-oceny="2026-02-28" wersja="3">
      <stat-listy-oczek><podzbior-ocz kod-kateg="1" lb-oczekuj="7" rzecz-czas-oczek="12"
        lb-skreslonych-msc="2" lb-skreslonych-msc-wyk-s="1" lb-skreslonych-pol-wyk-s="5"/></stat-listy-oczek>
    </lista-oczek>
    <lista-oczek kod-res-7="002" x:id-tech-kom-org="43" kod-proc="5.23" wersja="1" xmlns:x="urn:nfz"/>
  </spraw-l-oczek>
</komunikat>)";

TEST_F(WiazaniaKolejekTest, TheReportReadsItsNumbersAsNumbersAndItsPrefixAsWritten) {
    document = XmlDocument::Parse(kRaport);
    const lox_6_1_7::TXMLKomunikatKolejki_6_1_7 k = lox_6_1_7::GetKomunikatKolejki_6_1_7(document);
    EXPECT_EQ(k.Get_Nrgen(), 42u);
    EXPECT_EQ(k.Get_Wersja(), u"6.1.7") << "the message's version is text";
    const lox_6_1_7::TXMLSprawloczek_6_1_7 s = k.Get_Sprawloczek();
    ASSERT_EQ(s.Count(), 2);
    const lox_6_1_7::TXMLListaoczek_6_1_7 pierwsza = s.Get_Listaoczek(0);
    EXPECT_EQ(pierwsza.Get_Wersja(), 3u);
    EXPECT_EQ(pierwsza.Get_Kodproc(), QString()) << "no procedure code";
    EXPECT_EQ(pierwsza.Get_Idtechkomorg(), u"0042");
    const lox_6_1_7::TXMLPodzbiorocz_6_1_7 p = pierwsza.Get_Statlistyoczek().Get_Podzbiorocz(0);
    EXPECT_EQ((QList<quint32>{p.Get_Lboczekuj(), p.Get_Rzeczczasoczek(), p.Get_Lbskreslonychmsc(),
                              p.Get_Lbskreslonychmscwyks(), p.Get_Lbskreslonychpolwyks()}),
              (QList<quint32>{7, 12, 2, 1, 5}));
    EXPECT_EQ(p.Get_Kodkateg(), u"1");
    const lox_6_1_7::TXMLListaoczek_6_1_7 druga = s.Get_Listaoczek(1);
    EXPECT_EQ(druga.Get_Idtechkomorg(), QString()) << "the NFZ namespace under another prefix";
    EXPECT_EQ(druga.Get_Kodproc(), u"5.23");
    EXPECT_EQ(k.Get_Sprawltermin().Count(), 0) << "a report without first free dates";
    // Counts that are missing or no number stop the read.
    EXPECT_THROW(druga.Get_Statlistyoczek().Add().Get_Lboczekuj(), EXmlBindingError);
    document = XmlDocument::Parse(R"(<komunikat nr-gen="x"/>)");
    EXPECT_THROW(lox_6_1_7::GetKomunikatKolejki_6_1_7(document).Get_Nrgen(), EXmlBindingError);
}

TEST_F(WiazaniaKolejekTest, ConfirmationsBindOnlyTheirOwnShape) {
    document = XmlDocument::Parse(R"(<potwierdzenie/>)");
    EXPECT_THROW(lxz_6_1_7::GetKomunikatPotwKolejki_6_1_7(document), EKvnError);
    EXPECT_THROW(lox_6_1_7::GetKomunikatKolejki_6_1_7(document), EKvnError);
    document = XmlDocument::Parse(R"(<komunikat xmlns:nfz="urn:nfz" wersja="7.1.7">
      <potw-danych><potw-lista rok="2026" miesiac="2" nfz:id-tech-kom-org="42">
        <lista-problem opis="a"/><lista-problem opis="b"/></potw-lista><potw-lista/></potw-danych>
    </komunikat>)");
    const lxz_7_1_7::TXMLPotwKolejek_7_1_7 siodma = lxz_7_1_7::GetPotwKolejek_7_1_7(document);
    ASSERT_EQ(siodma.Get_Potwdanych().Count(), 2);
    EXPECT_EQ(siodma.Get_Potwdanych().Get_Potwlista(0).Count(), 2);
    EXPECT_EQ(siodma.Get_Potwdanych().Get_Potwlista(0).Get_Idtechkomorg(), u"42");
    EXPECT_EQ(siodma.Get_Potwdanych().Get_Potwlista(1).Count(), 0) << "an accepted list";
    // The older view of the same document sees none of it.
    document = XmlDocument::Parse(
        R"(<komunikat wersja="7.1.7"><potw-danych><potw-lista/></potw-danych></komunikat>)");
    const lxz_6_1_7::TXMLKomunikatPotwKolejki_6_1_7 szosta =
        lxz_6_1_7::GetKomunikatPotwKolejki_6_1_7(document);
    EXPECT_EQ(szosta.Get_Potwdanychsprawloczek().Count(), 0);
    EXPECT_EQ(szosta.Get_Potwdanychsprawltermin().Count(), 0);
}

} // namespace
