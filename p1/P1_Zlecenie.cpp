#include "p1/P1_Zlecenie.h"

#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/program/KvnParamList.h"
#include "framework/text/KvnFuncDates.h"
#include "framework/text/KvnFuncText.h"
#include "p1/P1_func.h"
#include "platform/xml/XmlDocument.h"

namespace {

const QString kSkierowanie = QStringLiteral("Skierowanie");

QString Numer(QChar litera, qint64 klucz) {
    return litera + QString::number(klucz).rightJustified(21, u'0').right(21);
}

// The paragraph's texts joined by LF CR, the first literal "<br/>" a line break too.
QString TekstAkapitu(const XmlNode& akapit) {
    QString tekst;
    for (const XmlNode& dziecko : akapit.Children()) {
        const QString czesc = dziecko.Text();
        if (czesc.isEmpty())
            continue;
        if (!tekst.isEmpty())
            tekst += QStringLiteral("\n\r");
        tekst += czesc;
    }
    const qsizetype znacznik = tekst.indexOf(QStringLiteral("<br/>"));
    if (znacznik >= 0)
        tekst.replace(znacznik, 5, QStringLiteral("\n\r"));
    return tekst;
}

} // namespace

QString TP1_Zlecenie::NumerSkierowaniaZKlucza(qint64 AKlucz) {
    return Numer(u'S', AKlucz);
}

QString TP1_Zlecenie::NumerAnulowaniaZKlucza(qint64 AKlucz) {
    return Numer(u'A', AKlucz);
}

TP1_Zlecenie::TP1_Zlecenie(const KvnDataSet& AZlecenie, const KvnDataSet* ARozpoznania, const TP1_Pacjent*) {
    const KvnDataSet* zlecenie = &AZlecenie;
    auto pole = [zlecenie](const char* nazwa) { return TekstSurowy(zlecenie, QLatin1String(nazwa)); };
    auto rozpoznanie = [ARozpoznania](const QString& nazwa) { return TekstSurowy(ARozpoznania, nazwa); };
    Klucz = pole("KLUCZ").toInt();
    Data = ::Data(zlecenie, QStringLiteral("DATA"));
    NrSkierowania = NumerSkierowaniaZKlucza(Klucz);
    NrAnulowaniaSkierowania = NumerAnulowaniaZKlucza(Klucz);

    const QString zasadnicze = rozpoznanie(QStringLiteral("ChorobaZas1"));
    if (!pole("CHOROBA").isEmpty() && pole("CHOROBA") != zasadnicze) {
        Zlec = pole("CHOROBA");
        OpisZlec = pole("OPISCHOROBY");
    }
    Zas1 = zasadnicze;
    OpisZas1 = rozpoznanie(QStringLiteral("OpisChZas1"));
    QString* wsp[] = {&Wsp1, &Wsp2, &Wsp3, &Wsp4, &Wsp5};
    QString* opisy[] = {&OpisWsp1, &OpisWsp2, &OpisWsp3, &OpisWsp4, &OpisWsp5};
    bool jestKod = !Zlec.isEmpty() || !Zas1.isEmpty();
    for (int i = 0; i < 5; ++i) {
        *wsp[i] = rozpoznanie(QStringLiteral("ChorobaWsp%1").arg(i + 1));
        *opisy[i] = rozpoznanie(QStringLiteral("OpisChWsp%1").arg(i + 1));
        jestKod |= !wsp[i]->isEmpty();
    }
    if (jestKod && Zas1.isEmpty() && Zlec.isEmpty())
        DoBledu(QStringLiteral("Brak rozpoznania zasadniczego"));
    if (!jestKod)
        DoBledu(QStringLiteral("Brak danych rozpoznania"));

    Proc = pole("MKPM");
    OpisProc = pole("OPISPROCEDURY");
    Pelnoplatne = pole("DOK_UBEZP_TYP_INSTYTUCJI") == u"P";

    const TKvnParamList dane(pole("DANE"));
    auto klucz = [&dane](const char* nazwa) { return dane.ReadAsString(kSkierowanie, QLatin1String(nazwa)); };
    auto sekcja = [&dane](const char* nazwa) {
        return dane.ReadAsMemo(kSkierowanie + u'.' + QLatin1String(nazwa));
    };
    RodzajOpisVorn = klucz("Spc_rodzaj");
    Opis_spec = RodzajOpisVorn;
    VIII_szp = klucz("Szp_oddzial_kod");
    VIII_spec = klucz("Spc_poradnia_kod");
    VIII_diag = klucz("Dgn_poradnia_kod");
    VIII_szp_nazwa = klucz("Szp_oddzial");
    VIII_spec_nazwa = klucz("Spc_poradnia");
    VIII_diag_nazwa = klucz("Dgn_poradnia");
    Opis_szp = sekcja("Szp_opis");
    Opis_diag = sekcja("Dgn_rodzaj");
    Cel_spec = sekcja("Spc_cel");
    Cel_diag = sekcja("Dgn_cel");
    Wykonano_spec = sekcja("Spc_wykonano");
    Wykonano_diag = sekcja("Dgn_wykonano");
    // The orders module keeps the urgency chosen in the referral window as a key of the section;
    // a record written as a whole section of its own is read as such. Either ends as a section's
    // text does, so that the description reads the same.
    const auto pilnosc = [&](const char* nazwa) {
        const QString wybrana = klucz(nazwa).trimmed();
        return wybrana.isEmpty() ? sekcja(nazwa) : LinesToText({wybrana});
    };
    Pilnosc_spec = pilnosc("Spc_pilnosc");
    Pilnosc_diag = pilnosc("Dgn_pilnosc");

    RodzajKod = QStringLiteral("02.10");
    RodzajOpis = QStringLiteral("Skierowanie na badanie lub leczenie");
    if (RodzajOpisVorn.toUpper().contains(QStringLiteral("KONSULT"))) {
        RodzajKod = QStringLiteral("02.11");
        RodzajOpis = QStringLiteral("Skierowanie na konsultację");
    }
    if (!Pilnosc_spec.isEmpty())
        Opis_spec += QStringLiteral("<br/>\r\n") + Pilnosc_spec;
    if (!Pilnosc_diag.isEmpty())
        Opis_diag += QStringLiteral("<br/>\r\n") + Pilnosc_diag;
}

TP1_Zlecenie::TP1_Zlecenie(const XmlDocument& ADocument) {
    const XmlNode dokument = P1::KorzenDokumentu(ADocument);
    if (dokument.IsNull())
        return;
    const XmlNode id = WezelWgSciezki(dokument, QStringLiteral("id"));
    const QString root = id.Attribute(QStringLiteral("root"));
    NrSkierowaniaRoot = root.left(qMax<qsizetype>(0, root.size() - 4));
    NrSkierowania = id.Attribute(QStringLiteral("extension"));
    Tytul = WartoscWgSciezki(dokument, QStringLiteral("title"));
    const QDate data = QDate::fromString(
        AtrybutWgSciezki(dokument, QStringLiteral("effectiveTime"), QStringLiteral("value")).left(8),
        QStringLiteral("yyyyMMdd"));
    if (data.isValid())
        Data = QDateTime(data, QTime(0, 0));
    RodzajKod = AtrybutWgSciezki(dokument, QStringLiteral("code.translation"), QStringLiteral("code"));
    RodzajOpis =
        AtrybutWgSciezki(dokument, QStringLiteral("code.translation"), QStringLiteral("displayName"));

    const XmlNode uczestnik = WezelWgSciezki(dokument, QStringLiteral("participant"));
    const QString platnik = P1::Oid(QStringLiteral(".3.1"));
    if (WezelWgAtrybutu(uczestnik, QStringLiteral("templateId"), QStringLiteral("root"),
                        P1::Oid(QStringLiteral(".13.10.2.19"))) &&
        AtrybutWgSciezki(uczestnik, QStringLiteral("associatedEntity.id"), QStringLiteral("root")) == platnik)
        Ubezp =
            AtrybutWgSciezki(uczestnik, QStringLiteral("associatedEntity.id"), QStringLiteral("extension"));

    TP1_NodeList sekcje;
    WezlyWgSciezki(dokument, QStringLiteral("component.structuredBody.component.section"), sekcje);
    auto maSzablon = [](const XmlNode& wezel, const char* root) {
        return !WezelWgAtrybutu(wezel, QStringLiteral("templateId"), QStringLiteral("root"),
                                P1::Oid(QLatin1String(root)))
                    .IsNull();
    };
    for (const XmlNode& sekcja : sekcje) {
        if (maSzablon(sekcja, ".13.10.3.1")) {
            TP1_NodeList wpisy;
            WezlyWgSciezki(sekcja, QStringLiteral("entry"), wpisy);
            for (const XmlNode& wpis : wpisy) {
                const XmlNode kod =
                    WezelWgSciezki(wpis, QStringLiteral("organizer.component.observation.code"));
                QString* cel = maSzablon(wpis, ".13.10.4.1")   ? &Zas1
                               : maSzablon(wpis, ".13.10.4.2") ? &Wsp1
                                                               : nullptr;
                if (!cel || kod.IsNull())
                    continue;
                *cel = kod.Attribute(QStringLiteral("code"));
                AddText(Rozpoznania, QStringLiteral(", "), *cel);
                AddText(OpisyRozpoznan, QStringLiteral(", "), kod.Attribute(QStringLiteral("displayName")));
            }
        } else if (maSzablon(sekcja, ".13.10.3.6")) {
            const XmlNode wpis = WezelWgSciezki(sekcja, QStringLiteral("entry"));
            if (maSzablon(wpis, ".13.10.4.6")) {
                const XmlNode spotkanie = WezelWgSciezki(wpis, QStringLiteral("encounter"));
                VIII = AtrybutWgSciezki(spotkanie, QStringLiteral("code"), QStringLiteral("code"));
                VIII_nazwa =
                    AtrybutWgSciezki(spotkanie, QStringLiteral("code"), QStringLiteral("displayName"));
                const QString procedura = QStringLiteral("entryRelationship.procedure.code");
                Proc = AtrybutWgSciezki(spotkanie, procedura, QStringLiteral("code"));
                OpisProc = AtrybutWgSciezki(spotkanie, procedura, QStringLiteral("displayName"));
            }
            TP1_NodeList akapity;
            WezlyWgSciezki(sekcja, QStringLiteral("text.paragraph"), akapity);
            for (const XmlNode& akapit : akapity) {
                const QString id = akapit.Attribute(QStringLiteral("ID"));
                const QString tekst = TekstAkapitu(akapit);
                if (id.startsWith(QStringLiteral("ENC_")))
                    AddText(Opis, QStringLiteral("; "), tekst);
                else if (id.startsWith(QStringLiteral("PROC_"))) {
                    if (Proc.isEmpty())
                        AddText(OpisProc, QStringLiteral("; "), tekst);
                } else
                    AddText(CelWykonano, QStringLiteral("\n\r\n\r"), tekst);
            }
        }
    }
}
