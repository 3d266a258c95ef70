#include "nfz/bindings/kolce_harm_pac_v41_xbind.h"
#include "nfz/bindings/kolce_pac_v41_xbind.h"
#include "nfz/kolce/AP_KOLCE.h"
#include "platform/xml/XmlBindingError.h"
#include "platform/xml/XmlStructureCheck.h"
#include "testsupport/SourceTree.h"
#include "testsupport/XmlRoundTrip.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

const QString kNsHarm = QStringLiteral("http://xml.nfz.test/ws/broker/kolce/harm-pac/v4.1");
const QString kNsPac = QStringLiteral("http://xml.nfz.test/ws/broker/kolce/pac/v4.1");

QByteArray Golden(const QString& name) {
    QFile file(KvnSourceTree::Path(QStringLiteral("nfz/kolce/tests/golden/") + name));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : "brak pliku " + name.toUtf8();
}

// A removal (action 4) written in the order the client asks for the elements: the removal
// before the date part that carries only the document.
TEST(ApKolceKomunikaty, ScheduleMessageOnTheWire) {
    XmlDocument document;
    KolceHarmPacV41::TXMLKomunikat komunikat(GetDocBinding(
        document, QStringLiteral("komunikat"), KolceHarmPacV41::TXMLKomunikat::Description(), kNsHarm));
    auto harmonogram = komunikat.Get_Harmonogram();
    harmonogram.Set_Kodownfz(QStringLiteral("07"));
    harmonogram.Set_Idswd(QStringLiteral("123456789"));
    harmonogram.Set_Kodtechmiejsca(QStringLiteral("001"));
    harmonogram.Set_Kodproc(QStringLiteral("ENDOPROTEZA & <STAW>"));
    auto pac = harmonogram.Get_Pac();
    pac.Set_Typid(QStringLiteral("P"));
    pac.Set_Idosoby(QStringLiteral("80010112345"));
    pac.Set_Osoba(QStringLiteral("P"));
    auto poz = harmonogram.Get_Poz();
    poz.Set_Idpozswd(QStringLiteral("4711"));
    poz.Set_Idpoz(QStringLiteral("KOLCE-0001"));
    poz.Set_Datazapisu(QStringLiteral("2026-01-15"));
    poz.Set_Czaszapisu(QStringLiteral("10:00:00"));
    poz.Set_Rozpoznanie(QStringLiteral("M16"));
    poz.Set_Operowanastrona(QStringLiteral("P"));
    auto skreslenie = poz.Get_Pozskreslenie();
    skreslenie.Set_Skresleniedata(QStringLiteral("2026-02-01"));
    skreslenie.Set_Skresleniepowod(QStringLiteral("9"));
    skreslenie.Get_Skreslenieinne().Set_Skreslenieinnekod(QStringLiteral("13"));
    skreslenie.Get_Skreslenieinne().Set_Skreslenieinneopis(QStringLiteral("Rezygnacja – zażółć"));
    auto termin = poz.Get_Poztermin();
    termin.Get_Dokument().Get_Eskier().Set_Root(QStringLiteral("2.16.840.1.113883.3.4424.2.7.1"));
    termin.Get_Dokument().Get_Eskier().Set_Extension(QStringLiteral("1234"));
    EXPECT_EQ(termin.Get_Okoliceciala().Count(), 0);

    const QByteArray text = TdmAP_KOLCE::TekstKomunikatu(document);
    EXPECT_EQ(text, Golden(QStringLiteral("harm_usuniecie.xml")));
    EXPECT_FALSE(text.contains("xmlns=\"\""));
    EXPECT_FALSE(text.startsWith("<?xml"));
    EXPECT_EQ(
        XmlStructureFaults(text, QStringLiteral("komunikat"), KolceHarmPacV41::TXMLKomunikat::Description()),
        QStringList());
    EXPECT_TRUE(
        XmlRoundTrip(text, QStringLiteral("komunikat"), KolceHarmPacV41::TXMLKomunikat::Description()));
}

TEST(ApKolceKomunikaty, PatientMessageWithoutContactAndItsIntegerReader) {
    XmlDocument document;
    KolcePacV41::TXMLKomunikat komunikat(GetDocBinding(document, QStringLiteral("komunikat"),
                                                       KolcePacV41::TXMLKomunikat::Description(), kNsPac));
    auto pac = komunikat.Get_Pac();
    pac.Set_Typid(QStringLiteral("P"));
    pac.Set_Idosoby(QStringLiteral("80010112345"));
    pac.Set_Osoba(QStringLiteral("P"));
    pac.Get_Pacdane().Set_Imie(QStringLiteral("Łucja"));
    pac.Get_Pacdane().Set_Nazwisko(QStringLiteral("Żółkiewska"));
    auto adres = pac.Get_Pacadres();
    adres.Set_Panstwo(QStringLiteral("PL"));
    adres.Set_Kodpocztowy(QStringLiteral("00-950"));
    adres.Set_Miejscowosc(QStringLiteral("Warszawa"));
    adres.Set_Nrdomu(QStringLiteral("1"));

    const QByteArray text = TdmAP_KOLCE::TekstKomunikatu(document);
    EXPECT_EQ(text, Golden(QStringLiteral("pac_bez_kontaktu.xml")));
    EXPECT_EQ(
        XmlStructureFaults(text, QStringLiteral("komunikat"), KolcePacV41::TXMLKomunikat::Description()),
        QStringList());

    XmlDocument read = XmlDocument::Parse("<komunikat xmlns=\"" + kNsPac.toUtf8() +
                                          "\"><pac nr-kol-urodz-dziecka=\"drugie\"/></komunikat>");
    KolcePacV41::TXMLKomunikat bound(
        GetDocBinding(read, QStringLiteral("komunikat"), KolcePacV41::TXMLKomunikat::Description(), kNsPac));
    EXPECT_THROW(bound.Get_Pac().Get_Nrkolurodzdziecka(), EXmlBindingError);
}

} // namespace
