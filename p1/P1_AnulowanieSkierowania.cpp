#include "p1/P1_AnulowanieSkierowania.h"

#include "p1/P1_Firma.h"
#include "p1/P1_Zlecenie.h"
#include "p1/P1_func.h"
#include "platform/os/KvnClock.h"

namespace {

XmlNode Element(XmlNode rodzic, const char* nazwa) {
    return rodzic.AddElement(QLatin1String(nazwa));
}

void Akapit(XmlNode tekst, const QString& podpis, const QString& tresc) {
    XmlNode akapit = Element(tekst, "paragraph");
    if (!podpis.isEmpty())
        DodajWezel(akapit, QStringLiteral("caption"), podpis);
    akapit.AddText(P1::TekstP1(tresc));
}

} // namespace

TP1_AnulowanieSkierowania::TP1_AnulowanieSkierowania(XmlDocument& ADocument, const TP1_Firma& AFirma,
                                                     const TP1_Zlecenie& AZlecenie)
    : TP1_ClinicalDocument(ADocument, QStringLiteral("1.3.1")), m_firma(AFirma), m_zlecenie(AZlecenie) {
    XmlNode korzen = ClinicalDocument;
    DodajTemplateId(korzen, P1::Oid(QStringLiteral(".13.10.1.1")));
    DodajTemplateId(korzen, P1::Oid(QStringLiteral(".13.10.1.14")), Wersja);
    DodajTemplateId(korzen, QStringLiteral("1.3.6.1.4.1.19376.1.9.1.1.1"));
    DodajTemplateId(korzen, QStringLiteral("1.3.6.1.4.1.19376.1.5.3.1.1.1"));
    UstawIdentyfikator(Element(korzen, "id"), AFirma.Id_podmiot + QStringLiteral(".4.9"),
                       AZlecenie.NrSkierowania, QStringLiteral("true"));
    FCode = Element(korzen, "code");
    UstawKod(FCode, QStringLiteral("51851-4"), QStringLiteral("2.16.840.1.113883.6.1"),
             QStringLiteral("LOINC"), QStringLiteral("Administrative note"));
    UstawKod(Element(FCode, "translation"), QStringLiteral("08.80"), P1::Oid(QStringLiteral(".11.1.32")),
             QStringLiteral("KLAS_DOK_P1"), QStringLiteral("Dokument anulujący"));
    FRecordTarget =
        DodajOpisDokumentu(QStringLiteral("Dokument anulujący"), KvnClock::Instance().Now().date(),
                           AFirma.Id_podmiot + QStringLiteral(".4.2"), AZlecenie.NrSkierowania,
                           QStringLiteral("2"), P1::Oid(QStringLiteral(".13.10.2.3")));
}

void TP1_AnulowanieSkierowania::Wypelnij(const TP1_Strony& AStrony, QString& ARoot, QString& AExtension) {
    const TP1_Zlecenie& z = m_zlecenie;
    DodajStrony(FRecordTarget, AStrony, P1::Oid(QStringLiteral(".13.10.2.4")),
                P1::Oid(QStringLiteral(".13.10.2.5")), z.Data.date(), false, z.Pelnoplatne);
    const QString skierowanie = m_firma.Id_podmiot + QStringLiteral(".4.1");
    XmlNode powiazany = Element(ClinicalDocument, "relatedDocument");
    UstawAtrybut(powiazany, QStringLiteral("typeCode"), QStringLiteral("RPLC"));
    DodajTemplateId(powiazany, P1::Oid(QStringLiteral(".13.10.2.7")));
    DodajTemplateId(powiazany, P1::Oid(QStringLiteral(".13.10.2.46")));
    XmlNode rodzic = Element(powiazany, "parentDocument");
    UstawClassMoodCode(rodzic, QStringLiteral("DOCCLIN"), QStringLiteral("EVN"));
    UstawIdentyfikator(Element(rodzic, "id"), skierowanie, z.NrSkierowania, QStringLiteral("true"));
    UstawIdentyfikator(Element(rodzic, "setId"), m_firma.Id_podmiot + QStringLiteral(".4.2"),
                       z.NrSkierowania);
    UstawAtrybut(Element(rodzic, "versionNumber"), QStringLiteral("value"), QStringLiteral("1"));

    XmlNode skladnik = Element(ClinicalDocument, "component");
    DodajTemplateId(skladnik, P1::Oid(QStringLiteral(".13.10.2.47")));
    XmlNode tresc = Element(skladnik, "structuredBody");
    UstawClassMoodCode(tresc, QStringLiteral("DOCBODY"), QStringLiteral("EVN"));
    XmlNode czesc = Element(tresc, "component");
    UstawAtrybut(czesc, QStringLiteral("typeCode"), QStringLiteral("COMP"));
    XmlNode sekcja = Element(czesc, "section");
    UstawClassMoodCode(sekcja, QStringLiteral("DOCSECT"), QStringLiteral("EVN"));
    DodajTemplateId(sekcja, P1::Oid(QStringLiteral(".13.10.3.27")));
    DodajWezel(sekcja, QStringLiteral("title"), QStringLiteral("Dane dokumentu anulowanego"));
    XmlNode tekst = Element(sekcja, "text");
    Akapit(tekst, {}, QStringLiteral("Proszę o anulowanie dokumentu:"));
    Akapit(tekst, QStringLiteral("Tytuł:"), QStringLiteral(" Skierowanie"));
    Akapit(tekst, QStringLiteral("Data wystawienia:"), z.Data.date().toString(QStringLiteral("dd.MM.yyyy")));
    Akapit(tekst, QStringLiteral("Identyfikator:"), z.NrSkierowania);
    ARoot = skierowanie;
    AExtension = z.NrSkierowania;
}
