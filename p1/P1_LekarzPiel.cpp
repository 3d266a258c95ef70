#include "p1/P1_LekarzPiel.h"

#include "framework/program/KvnProgram.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/text/KvnFuncText.h"
#include "p1/P1_func.h"
#include "platform/xml/XmlDocument.h"

namespace {

void IdUzytkownika(XmlNode node, const TP1_LekarzPiel& osoba) {
    UstawIdentyfikator(node.AddElement(QStringLiteral("id")), osoba.Id_uzytkownika_root,
                       osoba.Id_uzytkownika_ext, QStringLiteral("true"));
}

} // namespace

void TP1_LekarzPiel::PobierzDane(int AKlucz, const QString& AGrupa, bool ADowolnyPrac) {
    int klucz = AKlucz;
    QString grupa = AGrupa;
    if (AKlucz == 0) {
        const TKvnProgram* program = TKvnProgram::Current();
        klucz = program ? program->UserKey : 0;
        grupa = program ? program->UserGroup : QString();
    }
    const auto q =
        P1::Wiersz({QStringLiteral("SELECT symbol, typ_personelu, nazwisko, imie, spec1, spec2,"),
                    QStringLiteral("  AdrTelefon, slbTelefon, Pesel FROM Osoby WHERE Klucz = :klucz")},
                   {klucz});
    auto kolumna = [&q](const char* nazwa) { return P1::Kolumna(*q, QLatin1String(nazwa)); };
    Id_uzytkownika_ext = kolumna("SYMBOL");
    Imie = kolumna("IMIE");
    Nazwisko = kolumna("NAZWISKO");
    // The group is one item of the list, never a part of it: an empty group is no nurse.
    const bool pielegniarka = !grupa.isEmpty() && QStringLiteral("P;O").split(u';').contains(grupa);
    if (grupa == u"L") {
        const bool dentysta = kolumna("TYP_PERSONELU") == u"12";
        Id_uzytkownika_root = P1::Oid(QStringLiteral(".1.6.2"));
        Id_rolabiznesowa = kRolaLekarz;
        Tytul = QStringLiteral("lek.");
        Kod = dentysta ? QStringLiteral("LEKD") : QStringLiteral("LEK");
        Nazwa = dentysta ? QStringLiteral("Lekarz dentysta") : QStringLiteral("Lekarz");
    } else if (pielegniarka) {
        const bool p = grupa == u"P";
        Id_uzytkownika_root = P1::Oid(QStringLiteral(".1.6.3"));
        Id_rolabiznesowa = kRolaPielegniarka;
        Tytul = p ? QStringLiteral("piel.") : QStringLiteral("poł.");
        Kod = p ? QStringLiteral("PIEL") : QStringLiteral("POL");
        Nazwa = p ? QStringLiteral("Pielęgniarka") : QStringLiteral("Położna");
    } else if (ADowolnyPrac) {
        Id_uzytkownika_root = P1::Oid(QStringLiteral(".1.1.616"));
        Id_uzytkownika_ext = kolumna("PESEL");
        Id_rolabiznesowa = kRolaAdministracja;
        Tytul.clear();
        Kod.clear();
        Nazwa.clear();
    } else {
        DoBledu(Imie + u' ' + Nazwisko + QStringLiteral(" nie jest lekarzem/pielęgniarką/położną"));
    }
    if (Id_uzytkownika_ext.isEmpty())
        DoBledu(
            QStringLiteral("Brak numeru prawa wykonywania zawodu / pesel dla pracownika administracyjnego"));
    Telefon = NormalizePhone(kolumna("SLBTELEFON"));
    if (Telefon.isEmpty())
        Telefon = NormalizePhone(kolumna("ADRTELEFON"));
    const QString spec1 = kolumna("SPEC1");
    const QString spec2 = kolumna("SPEC2");
    KodSpecjalnosci = spec1;
    AddText(KodSpecjalnosci, QStringLiteral("_"), spec2);
    NazwaSpecjalnosci.clear();
    for (const QString& specjalnosc : {spec1, spec2})
        if (!specjalnosc.isEmpty())
            AddText(NazwaSpecjalnosci, QStringLiteral(", "),
                    ParametrSystemu(QStringLiteral("SpecjalnosciLekarskie"), specjalnosc));
    if (KodSpecjalnosci.isEmpty() && NazwaSpecjalnosci.isEmpty()) {
        KodSpecjalnosci = QStringLiteral("0000");
        NazwaSpecjalnosci = QStringLiteral("Brak danych");
    }
}

TP1_LekarzPiel::TP1_LekarzPiel(const XmlDocument& ADocument) {
    const XmlNode dokument = P1::KorzenDokumentu(ADocument);
    if (dokument.IsNull())
        return;
    const XmlNode autor = WezelWgSciezki(dokument, QStringLiteral("author.assignedAuthor"));
    XmlNode id = WezelWgAtrybutu(autor, QStringLiteral("id"), QStringLiteral("root"),
                                 P1::Oid(QStringLiteral(".1.6.2")));
    QString rola = kRolaLekarz;
    if (id.IsNull()) {
        id = WezelWgAtrybutu(autor, QStringLiteral("id"), QStringLiteral("root"),
                             P1::Oid(QStringLiteral(".1.6.3")));
        rola = kRolaPielegniarka;
    }
    if (id) {
        Id_uzytkownika_root = id.Attribute(QStringLiteral("root"));
        Id_uzytkownika_ext = id.Attribute(QStringLiteral("extension"));
        Id_rolabiznesowa = rola;
    }
    if (const XmlNode kod = WezelWgAtrybutu(autor, QStringLiteral("code"), QStringLiteral("codeSystem"),
                                            P1::Oid(QStringLiteral(".11.3.3.1")))) {
        KodSpecjalnosci = kod.Attribute(QStringLiteral("code"));
        NazwaSpecjalnosci = kod.Attribute(QStringLiteral("displayName"));
    }
    const XmlNode nazwa = WezelWgSciezki(autor, QStringLiteral("assignedPerson.name"));
    TP1_NodeList imiona;
    WezlyWgSciezki(nazwa, QStringLiteral("given"), imiona);
    if (!imiona.empty())
        Imie = imiona.front().Text();
    if (imiona.size() >= 2)
        Imie += u' ' + imiona.at(1).Text();
    Nazwisko = WartoscWgSciezki(nazwa, QStringLiteral("family"));
    Tytul = WartoscWgSciezki(nazwa, QStringLiteral("prefix"));
}

XmlNode TP1_LekarzPiel::Osoba(XmlNode ANode) const {
    XmlNode nazwa = ANode.AddElement(QStringLiteral("name"));
    DodajWezel(nazwa, QStringLiteral("prefix"), Tytul);
    DodajWezel(nazwa, QStringLiteral("given"), Imie);
    DodajWezel(nazwa, QStringLiteral("family"), Nazwisko);
    return nazwa;
}

XmlNode TP1_LekarzPiel::Author(XmlNode ANode, const QString& ATemplate, const QDate& ADataWyst,
                               bool ASpecjalnosc) const {
    XmlNode autor = ANode.AddElement(QStringLiteral("author"));
    DodajTemplateId(autor, ATemplate);
    UstawKod(autor.AddElement(QStringLiteral("functionCode")), Kod, P1::Oid(QStringLiteral(".11.3.18")), {},
             Nazwa);
    UstawAtrybut(autor.AddElement(QStringLiteral("time")), QStringLiteral("value"), DataCDA(ADataWyst));
    XmlNode przypisany = autor.AddElement(QStringLiteral("assignedAuthor"));
    IdUzytkownika(przypisany, *this);
    if (ASpecjalnosc) {
        XmlNode kod = przypisany.AddElement(QStringLiteral("code"));
        if (!KodSpecjalnosci.isEmpty() && !NazwaSpecjalnosci.isEmpty())
            UstawKod(kod, KodSpecjalnosci, P1::Oid(QStringLiteral(".11.3.3.1")), {}, NazwaSpecjalnosci);
        else
            UstawAtrybut(kod, QStringLiteral("nullFlavor"), QStringLiteral("NA"));
    }
    XmlNode osoba = przypisany.AddElement(QStringLiteral("assignedPerson"));
    DodajTemplateId(osoba, P1::Oid(QStringLiteral(".13.10.2.1")));
    Osoba(osoba);
    return autor;
}

XmlNode TP1_LekarzPiel::LegalAuthenticator(XmlNode ANode, const QDate& ADataWyst) const {
    XmlNode uwierzytelniajacy = ANode.AddElement(QStringLiteral("legalAuthenticator"));
    DodajTemplateId(uwierzytelniajacy, P1::Oid(QStringLiteral(".13.10.2.6")));
    UstawAtrybut(uwierzytelniajacy.AddElement(QStringLiteral("time")), QStringLiteral("value"),
                 DataCDA(ADataWyst));
    UstawAtrybut(uwierzytelniajacy.AddElement(QStringLiteral("signatureCode")), QStringLiteral("code"),
                 QStringLiteral("S"));
    IdUzytkownika(uwierzytelniajacy.AddElement(QStringLiteral("assignedEntity")), *this);
    return uwierzytelniajacy;
}
