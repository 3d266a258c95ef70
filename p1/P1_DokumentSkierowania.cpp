#include "p1/P1_DokumentSkierowania.h"

#include "p1/P1_Firma.h"
#include "p1/P1_Zlecenie.h"
#include "p1/P1_func.h"
#include "platform/core/KvnError.h"

namespace {

const QString kLoinc = QStringLiteral("2.16.840.1.113883.6.1");
const QString kSnomed = QStringLiteral("2.16.840.1.113883.6.96");

XmlNode Element(XmlNode rodzic, const char* nazwa) {
    return rodzic.AddElement(QLatin1String(nazwa));
}

void Odwolanie(XmlNode node, const QString& cel) {
    UstawAtrybut(Element(Element(node, "text"), "reference"), QStringLiteral("value"), cel);
}

// One entry of the diagnoses section: an organizer of the kind with one observation.
void Wpis(XmlNode sekcja, const char* szablon, const char* kod, const char* opis, const QString& choroba,
          const QString& opisChoroby, const QString& odwolanie) {
    XmlNode wpis = Element(sekcja, "entry");
    DodajTemplateId(wpis, P1::Oid(QLatin1String(szablon)));
    XmlNode organizer = Element(wpis, "organizer");
    UstawClassMoodCode(organizer, QStringLiteral("BATTERY"), QStringLiteral("EVN"));
    UstawKod(Element(organizer, "code"), QLatin1String(kod), kSnomed, QStringLiteral("SNOMED CT"),
             QLatin1String(opis));
    UstawAtrybut(Element(organizer, "statusCode"), QStringLiteral("code"), QStringLiteral("completed"));
    XmlNode obserwacja = Element(Element(organizer, "component"), "observation");
    UstawClassMoodCode(obserwacja, QStringLiteral("OBS"), QStringLiteral("EVN"));
    UstawKod(Element(obserwacja, "code"), choroba, QStringLiteral("2.16.840.1.113883.6.3"),
             QStringLiteral("icd10"), opisChoroby);
    Odwolanie(obserwacja, odwolanie);
}

XmlNode Akapit(XmlNode tekst, const QString& id = {}) {
    XmlNode akapit = Element(tekst, "paragraph");
    UstawAtrybut(akapit, QStringLiteral("ID"), id);
    return akapit;
}

} // namespace

TP1_DokumentSkierowania::TP1_DokumentSkierowania(XmlDocument& ADocument, const TP1_Firma& AFirma,
                                                 const TP1_Zlecenie& AZlecenie, const QString& ATitle,
                                                 const QString& AWersja, Rodzaj ARodzaj)
    : TP1_ClinicalDocument(ADocument, AWersja), m_zlecenie(AZlecenie), m_rodzaj(ARodzaj) {
    XmlNode korzen = ClinicalDocument;
    DodajTemplateId(korzen, P1::Oid(QStringLiteral(".13.10.1.4")), AWersja);
    UstawIdentyfikator(Element(korzen, "id"), AFirma.Id_podmiot + QStringLiteral(".4.1"),
                       AZlecenie.NrSkierowania, QStringLiteral("false"));
    FCode = Element(korzen, "code");
    UstawKod(FCode, QStringLiteral("57832-8"), kLoinc, QStringLiteral("LOINC"),
             QStringLiteral("Prescription for diagnostic or specialist care Document"));
    UstawKod(Element(FCode, "translation"), AZlecenie.RodzajKod, P1::Oid(QStringLiteral(".11.1.32")),
             QStringLiteral("KLAS_DOK_P1"), AZlecenie.RodzajOpis);
    FRecordTarget = DodajOpisDokumentu(ATitle, AZlecenie.Data.date(),
                                       AFirma.Id_podmiot + QStringLiteral(".4.2"), AZlecenie.NrSkierowania,
                                       QStringLiteral("1"), P1::Oid(QStringLiteral(".13.10.2.26")));
}

void TP1_DokumentSkierowania::CreateComponent() {
    FComponent = Element(ClinicalDocument, "component");
    DodajTemplateId(FComponent, P1::Oid(QStringLiteral(".13.10.2.28")));
    FStructuredBody = Element(FComponent, "structuredBody");
    FSection1 = Element(Element(FStructuredBody, "component"), "section");
    FSection2 = Element(Element(FStructuredBody, "component"), "section");
}

void TP1_DokumentSkierowania::Rozpoznanie(const TP1_Zlecenie& AZlecenie) {
    DodajTemplateId(FSection1, P1::Oid(QStringLiteral(".13.10.3.1")));
    UstawKod(Element(FSection1, "code"), QStringLiteral("29548-5"), kLoinc, QStringLiteral("LOINC"),
             QStringLiteral("Diagnosis"));
    DodajWezel(FSection1, QStringLiteral("title"), QStringLiteral("Rozpoznania"));
    XmlNode akapit = Akapit(Element(FSection1, "text"));
    const std::pair<const QString&, const QString&> rozpoznania[] = {
        {AZlecenie.Zlec, AZlecenie.OpisZlec}, {AZlecenie.Zas1, AZlecenie.OpisZas1},
        {AZlecenie.Wsp1, AZlecenie.OpisWsp1}, {AZlecenie.Wsp2, AZlecenie.OpisWsp2},
        {AZlecenie.Wsp3, AZlecenie.OpisWsp3}, {AZlecenie.Wsp4, AZlecenie.OpisWsp4},
        {AZlecenie.Wsp5, AZlecenie.OpisWsp5}};
    int n = 0;
    for (const auto& [kod, opis] : rozpoznania) {
        if (kod.isEmpty())
            continue;
        XmlNode tresc = Element(akapit, "content");
        UstawAtrybut(tresc, QStringLiteral("ID"), QStringLiteral("OBS_%1").arg(++n));
        P1::DodajTekstNarracji(tresc, kod + u' ' + opis);
    }
    const bool zlecenie = !AZlecenie.Zlec.isEmpty();
    Wpis(FSection1, ".13.10.4.1", "8319008", "Principal diagnosis",
         zlecenie ? AZlecenie.Zlec : AZlecenie.Zas1, zlecenie ? AZlecenie.OpisZlec : AZlecenie.OpisZas1,
         QStringLiteral("#OBS_1"));
    const bool obaZasadnicze = zlecenie && !AZlecenie.Zas1.isEmpty();
    if (!AZlecenie.Wsp1.isEmpty() || obaZasadnicze)
        Wpis(FSection1, ".13.10.4.2", "85097005", "Secondary diagnosis",
             obaZasadnicze ? AZlecenie.Zas1 : AZlecenie.Wsp1,
             obaZasadnicze ? AZlecenie.OpisZas1 : AZlecenie.OpisWsp1, QStringLiteral("#OBS_2"));
}

void TP1_DokumentSkierowania::GdzieOpis(const QString& AGdzieKod, const QString& AGdzieNazwa,
                                        const QString& AOpis, const QString& AProc, const QString& AOpisProc,
                                        const QString& ACel, const QString& AWykonano) {
    if (AGdzieKod.isEmpty() || AGdzieNazwa.isEmpty())
        throw EKvnError(QStringLiteral("Brak danych gdzie / do kogo jest skierowanie "));
    if (AOpis.isEmpty())
        throw EKvnError(QStringLiteral("Brak rodzaju / opisu skierowania "));
    const bool procedura = !AProc.isEmpty() && !AOpisProc.isEmpty();
    DodajTemplateId(FSection2, P1::Oid(QStringLiteral(".13.10.3.6")));
    UstawKod(Element(FSection2, "code"), QStringLiteral("57828-6"), kLoinc, QStringLiteral("LOINC"),
             QStringLiteral("Prescriptions"));
    XmlNode tekst = Element(FSection2, "text");
    XmlNode opis = Akapit(tekst, QStringLiteral("ENC_1"));
    P1::DodajTekstNarracji(opis, AOpis);
    if (procedura) {
        XmlNode tresc = Element(opis, "content");
        UstawAtrybut(tresc, QStringLiteral("ID"), QStringLiteral("PROC_1"));
        P1::DodajTekstNarracji(tresc, AOpisProc);
    }
    if (!ACel.isEmpty())
        P1::DodajTekstNarracji(Akapit(tekst),
                               QStringLiteral("Cel badania / zabiegu (uzasadnienie): <br/>\r\n") + ACel);
    if (!AWykonano.isEmpty())
        P1::DodajTekstNarracji(Akapit(tekst),
                               QStringLiteral("Badania dotychczas wykonane: <br/>\r\n") + AWykonano);
    XmlNode wpis = Element(FSection2, "entry");
    DodajTemplateId(wpis, P1::Oid(QStringLiteral(".13.10.4.6")));
    XmlNode spotkanie = Element(wpis, "encounter");
    UstawClassMoodCode(spotkanie, QStringLiteral("ENC"), QStringLiteral("RQO"));
    UstawKod(Element(spotkanie, "code"), AGdzieKod, P1::Oid(QStringLiteral(".11.2.4")), {}, AGdzieNazwa);
    Odwolanie(spotkanie, QStringLiteral("#ENC_1"));
    if (!procedura)
        return;
    XmlNode relacja = Element(spotkanie, "entryRelationship");
    UstawAtrybut(relacja, QStringLiteral("typeCode"), QStringLiteral("COMP"));
    XmlNode zabieg = Element(relacja, "procedure");
    UstawClassMoodCode(zabieg, QStringLiteral("PROC"), QStringLiteral("RQO"));
    UstawKod(Element(zabieg, "code"), AProc, P1::Oid(QStringLiteral(".11.2.6")), QStringLiteral("ICD-9-PL"),
             AOpisProc);
    Odwolanie(zabieg, QStringLiteral("#PROC_1"));
}

void TP1_DokumentSkierowania::Wypelnij(const TP1_Strony& AStrony) {
    const TP1_Zlecenie& z = m_zlecenie;
    DodajStrony(FRecordTarget, AStrony, P1::Oid(QStringLiteral(".13.10.2.86")),
                P1::Oid(QStringLiteral(".13.10.2.20")), z.Data.date(), true, z.Pelnoplatne);
    CreateComponent();
    Rozpoznanie(z);
    switch (m_rodzaj) {
    case Rodzaj::Specjalistyka:
        GdzieOpis(z.VIII_spec, z.VIII_spec_nazwa, z.Opis_spec, {}, {}, z.Cel_spec, z.Wykonano_spec);
        break;
    case Rodzaj::DiagZab:
        GdzieOpis(z.VIII_diag, z.VIII_diag_nazwa, z.Opis_diag, z.Proc, z.OpisProc, z.Cel_diag,
                  z.Wykonano_diag);
        break;
    case Rodzaj::Szpital:
        GdzieOpis(z.VIII_szp, z.VIII_szp_nazwa, z.Opis_szp, z.Proc, z.OpisProc, {}, {});
        break;
    }
}
