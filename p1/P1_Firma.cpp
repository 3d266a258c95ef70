#include "p1/P1_Firma.h"

#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/text/KvnFuncText.h"
#include "p1/P1_func.h"
#include "p1/P1_zaklad.h"
#include "platform/xml/XmlDocument.h"

namespace {

bool JestPozycja(const QString& lista, const QString& slowo) {
    return !slowo.isEmpty() && lista.split(u';').contains(slowo);
}

} // namespace

QString TP1_Firma::OidOddzialu(const QString& ATyp, const QString& AOddzial) {
    bool liczba = false;
    const int oddzial = AOddzial.trimmed().toInt(&liczba);
    return P1::Oid(ATyp == u"PL" ? QStringLiteral(".8.6.1.") : QStringLiteral(".8.6.2.")) +
           QString::number(liczba ? oddzial : 0);
}

QString TP1_Firma::UlicaZPrzedrostkiem(const QString& AUlica) {
    // Whole items of the lists only: a street named "I Armii" or "L. Zamenhofa" keeps its first word.
    qsizetype koniec = AUlica.indexOf(u' ');
    if (koniec <= 0)
        koniec = AUlica.indexOf(u'.');
    const QString slowo = koniec > 0 ? AUlica.left(koniec).toUpper() : QString();
    const QString reszta = AUlica.mid(koniec + 1).trimmed();
    if (JestPozycja(QStringLiteral("UL.;UL;U.;U;ULICA"), slowo))
        return QStringLiteral("ul. ") + reszta;
    if (JestPozycja(QStringLiteral("PL.;PL;P.;P;PLAC"), slowo))
        return QStringLiteral("pl. ") + reszta;
    return QStringLiteral("ul. ") + AUlica.trimmed();
}

TP1_Firma::TP1_Firma(int /*AOrgUnitOwner*/) {
    const TKvnProgram* program = TKvnProgram::Current();
    if (program) {
        Klucz = program->OrgUnitOwner();
        if (Klucz == 0)
            Klucz = program->Variables.ReadAsInteger(QStringLiteral("Firma"), QStringLiteral("Klucz"), 0);
    }
    const auto q = P1::Wiersz(
        {QStringLiteral(
             "SELECT Nazwa, ADRKODPOCZTOWY, ADRMIEJSCOWOSC, ADRULICA, ADRDOM, ADRLOKAL, ADRTELEFON,"),
         QStringLiteral(
             "  Typ_swd, Kod_swiadcz, KSIEGA_REJESTROWA, P1_OID, Regon, Regon14, Izba_lekarska, Dane"),
         QStringLiteral("FROM FIRMY WHERE Klucz = :klucz")},
        {Klucz});
    auto kolumna = [&q](const char* nazwa) { return P1::Kolumna(*q, QLatin1String(nazwa)); };
    Typ_swd = kolumna("TYP_SWD").trimmed();
    if (Typ_swd.isEmpty())
        Typ_swd = QStringLiteral("PL");
    Id_podmiotu_root = Typ_swd == u"PL" ? P1::Oid(QStringLiteral(".2.3.1")) : kolumna("IZBA_LEKARSKA");
    Id_podmiotu_ext = kolumna("KSIEGA_REJESTROWA");
    Id_podmiot = kolumna("P1_OID");
    Regon9 = kolumna("REGON");
    Regon14 = kolumna("REGON14");
    if (Regon14.isEmpty())
        Regon14 = Regon9 + QStringLiteral("00000");
    if (Id_podmiot.isEmpty() || Id_podmiotu_root.isEmpty() || Id_podmiotu_ext.isEmpty() || Regon9.isEmpty())
        DoBledu(QStringLiteral("Brak danych identyfikacyjnych/rejestracyjnych firmy dla P1"));

    if (program)
        NFZOddzial = program->Variables.ReadAsString(QStringLiteral("Domyslne"), QStringLiteral("KCh"));
    if (!NFZOddzial.isEmpty())
        NFZOID = OidOddzialu(Typ_swd, NFZOddzial);
    NFZIdent = kolumna("KOD_SWIADCZ");

    const TKvnParamList dane(kolumna("DANE"));
    const QString p1 = QStringLiteral("P1");
    Nazwa = dane.ReadAsString(p1, QStringLiteral("P1_nazwa"));
    Telefon = NormalizePhone(dane.ReadAsString(p1, QStringLiteral("P1_tel")));
    KodPoczt = dane.ReadAsString(p1, QStringLiteral("P1_KodPoczt"));
    Miejscowosc = dane.ReadAsString(p1, QStringLiteral("P1_miejscowosc"));
    Ulica = dane.ReadAsString(p1, QStringLiteral("P1_Ul_Pl"), QStringLiteral("ul.")) + u' ' +
            dane.ReadAsString(p1, QStringLiteral("P1_ulica"));
    Dom = dane.ReadAsString(p1, QStringLiteral("P1_dom"));
    Lokal = dane.ReadAsString(p1, QStringLiteral("P1_lokal"));
    if (Nazwa.isEmpty()) {
        Nazwa = kolumna("NAZWA");
        Telefon = NormalizePhone(kolumna("ADRTELEFON"));
        KodPoczt = kolumna("ADRKODPOCZTOWY");
        Miejscowosc = kolumna("ADRMIEJSCOWOSC");
        Ulica = UlicaZPrzedrostkiem(kolumna("ADRULICA"));
        Dom = kolumna("ADRDOM");
        Lokal = kolumna("ADRLOKAL");
    }
    if (!IsPhoneNumber(Telefon))
        DoBledu(QStringLiteral("Brak/błedny numer telefonu firmy"));
    if (KodPoczt.trimmed().size() != 6)
        DoBledu(QStringLiteral("Brak kodu pocztowego"));
}

TP1_Firma::TP1_Firma(const XmlDocument& ADocument) {
    const XmlNode dokument = P1::KorzenDokumentu(ADocument);
    if (dokument.IsNull())
        return;
    const XmlNode autor = WezelWgSciezki(dokument, QStringLiteral("author.assignedAuthor"));
    const XmlNode organizacja = WezelWgSciezki(autor, QStringLiteral("representedOrganization"));
    const QString calaSciezka = QStringLiteral("asOrganizationPartOf.wholeOrganization");
    XmlNode cala = WezelWgSciezki(organizacja, calaSciezka);
    if (WezelWgAtrybutu(cala, QStringLiteral("templateId"), QStringLiteral("root"),
                        P1::Oid(QStringLiteral(".13.10.2.17"))))
        if (const XmlNode wyzej = WezelWgSciezki(cala, calaSciezka))
            cala = wyzej;
    const XmlNode wiazanie = WezelWgSciezki(autor, QStringLiteral("extPL:boundedBy"));

    auto id = [](const XmlNode& wezel, const char* root) {
        return WezelWgAtrybutu(wezel, QStringLiteral("id"), QStringLiteral("root"),
                               P1::Oid(QLatin1String(root)));
    };
    auto szablon = [&organizacja](const char* root) {
        return !WezelWgAtrybutu(organizacja, QStringLiteral("templateId"), QStringLiteral("root"),
                                P1::Oid(QLatin1String(root)))
                    .IsNull();
    };
    auto doMyslnika = [](const XmlNode& wezel) {
        return wezel.Attribute(QStringLiteral("extension")).section(u'-', 0, 0);
    };
    if (szablon(".13.10.2.17")) {
        Typ_swd = QStringLiteral("PL");
        XmlNode miejsce = id(organizacja, ".2.3.3");
        if (miejsce.IsNull())
            miejsce = id(organizacja, ".2.3.2");
        if (miejsce) {
            Id_podmiotu_root = P1::Oid(QStringLiteral(".2.3.1"));
            Id_podmiotu_ext = doMyslnika(miejsce);
        }
    } else if (szablon(".13.10.2.15")) {
        Typ_swd = QStringLiteral("PR");
        if (const XmlNode praktyka =
                WezelWgPoczatkuAtrybutu(organizacja, QStringLiteral("id"), QStringLiteral("root"),
                                        P1::Oid(QStringLiteral(".2.4.")))) {
            Id_podmiotu_root = praktyka.Attribute(QStringLiteral("root")).chopped(2);
            Id_podmiotu_ext = praktyka.Attribute(QStringLiteral("extension"));
        }
    } else if (szablon(".13.10.2.18")) {
        Typ_swd = QStringLiteral("PL");
        Komorka = true;
        if (const XmlNode miejsce = id(organizacja, ".2.3.3")) {
            Id_podmiotu_root = P1::Oid(QStringLiteral(".2.3.1"));
            Id_podmiotu_ext = doMyslnika(miejsce);
        }
    }
    if (const XmlNode regon = id(cala, ".2.2.2")) {
        Regon14 = regon.Attribute(QStringLiteral("extension"));
        Regon9 = Regon14.left(9);
    } else if (const XmlNode krotki = id(cala, ".2.2.1")) {
        Regon9 = krotki.Attribute(QStringLiteral("extension"));
        Regon14 = Regon9 + QStringLiteral("00000");
    }
    const XmlNode platnik = WezelWgSciezki(
        wiazanie,
        QStringLiteral("extPL:reimbursementRelatedContract.extPL:bounding.extPL:reimburser.extPL:id"));
    if (platnik && platnik.Attribute(QStringLiteral("root")) == P1::Oid(QStringLiteral(".3.1"))) {
        NFZOddzial = platnik.Attribute(QStringLiteral("extension"));
        NFZOID = OidOddzialu(Typ_swd, NFZOddzial);
        const XmlNode umowa =
            WezelWgAtrybutu(WezelWgSciezki(wiazanie, QStringLiteral("extPL:reimbursementRelatedContract")),
                            QStringLiteral("extPL:id"), QStringLiteral("root"), NFZOID);
        const QString numer = umowa.IsNull() ? QString() : umowa.Attribute(QStringLiteral("extension"));
        const QString srodek = numer.section(u'/', 1, 1);
        NFZIdent = numer.contains(u'/') && !srodek.isEmpty() ? srodek : numer;
    }
    P1::CzytajOrganizacje(Komorka ? organizacja : cala, Nazwa, Telefon, *this);
}

XmlNode TP1_Firma::boundedBy(XmlNode ANode, const TP1_zaklad* AZaklad, bool APelnoplatne) const {
    if (NFZOddzial.isEmpty() || NFZOID.isEmpty() || APelnoplatne)
        return {};
    UstawAtrybut(ANode, QStringLiteral("xsi:type"), QStringLiteral("extPL:AssignedAuthor"));
    XmlNode wiazanie = ANode.AddElement(QStringLiteral("extPL:boundedBy"));
    UstawAtrybut(wiazanie, QStringLiteral("typeCode"), QStringLiteral("PART"));
    UstawAtrybut(wiazanie.AddElement(QStringLiteral("extPL:templateId")), QStringLiteral("root"),
                 P1::Oid(QStringLiteral(".13.10.2.44")));
    XmlNode umowa = wiazanie.AddElement(QStringLiteral("extPL:reimbursementRelatedContract"));
    UstawClassMoodCode(umowa, QStringLiteral("CNTRCT"), QStringLiteral("EVN"));
    XmlNode id = umowa.AddElement(QStringLiteral("extPL:id"));
    const QString numer = AZaklad && !AZaklad->UmowaNFZ.isEmpty() ? AZaklad->UmowaNFZ : NFZIdent;
    if (numer.isEmpty())
        UstawAtrybut(id, QStringLiteral("nullFlavor"), QStringLiteral("NA"));
    else
        UstawIdentyfikator(id, NFZOID, numer);
    XmlNode granica = umowa.AddElement(QStringLiteral("extPL:bounding"));
    UstawAtrybut(granica, QStringLiteral("typeCode"), QStringLiteral("PART"));
    XmlNode platnik = granica.AddElement(QStringLiteral("extPL:reimburser"));
    UstawAtrybut(platnik, QStringLiteral("classCode"), QStringLiteral("UNDWRT"));
    UstawIdentyfikator(platnik.AddElement(QStringLiteral("extPL:id")), P1::Oid(QStringLiteral(".3.1")),
                       NFZOddzial, QStringLiteral("true"));
    return wiazanie;
}
