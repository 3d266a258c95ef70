#include "p1/P1_Pacjent.h"

#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/text/KvnFuncDates.h"
#include "p1/P1_Firma.h"
#include "p1/P1_func.h"
#include "platform/core/KvnError.h"
#include "platform/xml/XmlDocument.h"

namespace {

const QString kPaszport = QStringLiteral("2.16.840.1.113883.4.330.");
const QString kHolandia = QStringLiteral("2.16.840.1.113883.2.4.6.3");
const QString kNorwegia = QStringLiteral("2.16.578.1.12.4.1.4.1");

bool DokumentTozsamosci(const QString& typ) {
    return typ == u"2" || typ == u"3";
}

// The first and second given name and the family name of a name element, trimmed.
void CzytajNazwe(const XmlNode& nazwa, QString& imie1, QString& imie2, QString& nazwisko) {
    TP1_NodeList imiona;
    WezlyWgSciezki(nazwa, QStringLiteral("given"), imiona);
    imie1 = imiona.empty() ? QString() : imiona.front().Text().trimmed();
    imie2 = imiona.size() < 2 ? QString() : imiona.at(1).Text().trimmed();
    nazwisko = WartoscWgSciezki(nazwa, QStringLiteral("family")).trimmed();
}

XmlNode DodajNazwe(XmlNode node, const QString& imie1, const QString& imie2, const QString& nazwisko) {
    XmlNode nazwa = node.AddElement(QStringLiteral("name"));
    DodajWezel(nazwa, QStringLiteral("given"), imie1);
    DodajWezel(nazwa, QStringLiteral("given"), imie2);
    DodajWezel(nazwa, QStringLiteral("family"), nazwisko);
    return nazwa;
}

// The first id of the element that names a person by the identifier rules of a received document.
void CzytajIdentyfikator(const XmlNode& element, QString& typ, QString& ident, QString& panstwo) {
    const QString pesel = P1::Oid(QStringLiteral(".1.1.616"));
    const QString koordynacja = P1::Oid(QStringLiteral(".1.1."));
    for (const XmlNode& id : element.ChildElements()) {
        if (id.QualifiedName() != u"id")
            continue;
        const QString root = id.Attribute(QStringLiteral("root"));
        if (root == pesel) {
            typ = QStringLiteral("P");
            panstwo = QStringLiteral("616");
        } else if (root.startsWith(kPaszport)) {
            typ = QStringLiteral("2");
            panstwo = root.mid(kPaszport.size());
        } else if (root.startsWith(koordynacja)) {
            typ = QStringLiteral("3");
            panstwo = root.mid(koordynacja.size());
        } else if (root == kHolandia) {
            typ = QStringLiteral("3");
            panstwo = QStringLiteral("528");
        } else if (root == kNorwegia) {
            typ = QStringLiteral("3");
            panstwo = QStringLiteral("578");
        } else {
            continue;
        }
        ident = id.Attribute(QStringLiteral("extension")).trimmed();
        return;
    }
}

} // namespace

QString TP1_Pacjent::RootIdentyfikatora(const QString& ATyp, const QString& AIdent, const QString& APanstwo) {
    if (AIdent.isEmpty())
        return {};
    if (ATyp == u"P")
        return P1::Oid(QStringLiteral(".1.1.616"));
    if (APanstwo.isEmpty())
        return {};
    if (ATyp == u"2")
        return kPaszport + APanstwo;
    if (ATyp != u"3")
        return {};
    if (APanstwo == u"528")
        return kHolandia;
    if (APanstwo == u"578")
        return kNorwegia;
    return P1::Oid(QStringLiteral(".1.1.")) + APanstwo;
}

TP1_Pacjent::TP1_Pacjent(const KvnDataSet& APacjenci, const KvnDataSet* APacMemo, const KvnDataSet* ANaglowek,
                         const KvnDataSet* /*ARecepta*/) {
    const KvnDataSet* pacjent = &APacjenci;
    auto pole = [pacjent](const char* nazwa) { return TekstSurowy(pacjent, QLatin1String(nazwa)); };
    const QString kraje = QStringLiteral("KodyPanstwISO");
    Klucz = pole("KLUCZ").toInt();
    DataUr = Data(pacjent, QStringLiteral("DATAURODZENIA"));
    if (!DataUr.isValid() || DataUr.date() <= QDate(1899, 12, 30))
        DoBledu(QStringLiteral("Brak daty urodzenia"));
    const QString pesel = pole("PESEL");
    const QString typDowodu = pole("TYPDOWODU");
    if (!pesel.isEmpty()) {
        TypIdent = QStringLiteral("P");
        Ident = pesel;
    } else if (DokumentTozsamosci(typDowodu) && !pole("DOWOD").isEmpty()) {
        TypIdent = typDowodu;
        Ident = UsunSpacje(pole("DOWOD"));
        Panstwo = ParametrSystemu(kraje, pole("ADRPANSTWO"));
        if (Panstwo.isEmpty())
            DoBledu(QStringLiteral("Brak/błedny kod państwa dla paszportu / id. koordynacji pacjenta"));
    }
    Root = RootIdentyfikatora(TypIdent, Ident, Panstwo);
    if (!Root.isEmpty())
        Extension = Ident;

    const QString kasaRecepty = TekstSurowy(ANaglowek, QStringLiteral("KASACHORYCH"));
    Ubezp = !kasaRecepty.isEmpty() ? kasaRecepty : pole("KASACHORYCH");
    if (Ubezp.isEmpty())
        Ubezp = QStringLiteral("X");
    UprDod = TekstSurowy(ANaglowek, QStringLiteral("UPRAWNIENIA")).trimmed();
    if (UprDod == u"X")
        UprDod.clear();
    NrLeg = TekstSurowy(APacMemo, QStringLiteral("Legitymacja"));

    Kraj = pole("ADRPANSTWO");
    const char* adres = pole("MSZMIEJSCOWOSC").isEmpty() || pole("MSZDOM").isEmpty() ? "ADR" : "MSZ";
    auto czesc = [&pole, adres](const char* nazwa) {
        return pole((QLatin1String(adres) + QLatin1String(nazwa)).toLatin1().constData());
    };
    KodPoczt = czesc("KODPOCZTOWY");
    Miejscowosc = czesc("MIEJSCOWOSC");
    Ulica = czesc("ULICA");
    Dom = czesc("DOM");
    Lokal = czesc("LOKAL");
    Teryt = czesc("KODTERYT");
    if (Miejscowosc.isEmpty() || Dom.isEmpty())
        DoBledu(QStringLiteral("Brak adresu pacjenta"));

    Nazwisko = pole("NAZWISKO");
    Imie1 = pole("IMIE");
    Imie2 = pole("DRUGIEIMIE");
    Plec = pole("PLEC") == u"M" ? QStringLiteral("M") : QStringLiteral("F");

    if (!TypIdent.isEmpty() && !Ident.isEmpty())
        return;
    const auto q =
        P1::Wiersz({QStringLiteral("SELECT Imie, DrugieImie, Nazwisko, Pesel, TypDowodu, Dowod, AdrPanstwo"),
                    QStringLiteral("FROM Pacjenci WHERE Klucz = :klucz")},
                   {pole("UBEZPIECZYCIEL").toInt()});
    auto opiekun = [&q](const char* nazwa) { return P1::Kolumna(*q, QLatin1String(nazwa)); };
    OpImie1 = opiekun("IMIE");
    OpImie2 = opiekun("DRUGIEIMIE");
    OpNazwisko = opiekun("NAZWISKO");
    OpIdent = opiekun("PESEL");
    if (!OpIdent.isEmpty()) {
        OpTypIdent = QStringLiteral("P");
    } else if (DokumentTozsamosci(opiekun("TYPDOWODU"))) {
        OpTypIdent = opiekun("TYPDOWODU");
        OpIdent = UsunSpacje(opiekun("DOWOD"));
        OpPanstwo = ParametrSystemu(kraje, opiekun("ADRPANSTWO"));
    }
    if (OpIdent.isEmpty())
        DoBledu(QStringLiteral(
            "Brak Pesel/paszport/koordynacja pacjenta i brak Pesel/paszport/koordynacja opiekuna"));
    if (DokumentTozsamosci(OpTypIdent) && OpPanstwo.isEmpty())
        DoBledu(QStringLiteral("Brak/błedny kod państwa dla paszportu/id. koordynacji  opiekuna"));
}

TP1_Pacjent::TP1_Pacjent(const XmlDocument& ADocument) {
    const XmlNode dokument = P1::KorzenDokumentu(ADocument);
    if (dokument.IsNull())
        return;
    const XmlNode rola = WezelWgSciezki(dokument, QStringLiteral("recordTarget.patientRole"));
    const XmlNode pacjent = WezelWgSciezki(rola, QStringLiteral("patient"));
    CzytajNazwe(WezelWgSciezki(pacjent, QStringLiteral("name")), Imie1, Imie2, Nazwisko);
    CzytajIdentyfikator(rola, TypIdent, Ident, Panstwo);
    PanstwoKod = KodPanstwaWgNumeru(Panstwo);
    GetAdress(WezelWgSciezki(rola, QStringLiteral("addr")));
    Plec = AtrybutWgSciezki(pacjent, QStringLiteral("administrativeGenderCode"), QStringLiteral("code"));
    const QString urodzony = AtrybutWgSciezki(pacjent, QStringLiteral("birthTime"), QStringLiteral("value"));
    const QDate data = TextToDateYMD(urodzony.left(8), false);
    if (data.isValid())
        DataUr = QDateTime(data, QTime(0, 0));
    const XmlNode opiekun = WezelWgSciezki(pacjent, QStringLiteral("guardian"));
    if (opiekun.IsNull())
        return;
    CzytajNazwe(WezelWgSciezki(opiekun, QStringLiteral("guardianPerson.name")), OpImie1, OpImie2, OpNazwisko);
    CzytajIdentyfikator(opiekun, OpTypIdent, OpIdent, OpPanstwo);
    OpPanstwoKod = KodPanstwaWgNumeru(OpPanstwo);
}

XmlNode TP1_Pacjent::Osoba(XmlNode ANode) const {
    return DodajNazwe(ANode, Imie1, Imie2, this->Nazwisko);
}

XmlNode TP1_Pacjent::Opiekun(XmlNode ANode) const {
    return DodajNazwe(ANode, OpImie1, OpImie2, OpNazwisko);
}

XmlNode TP1_Pacjent::PatientRole(XmlNode ANode, const TP1_Firma& AFirma) const {
    XmlNode rola = ANode.AddElement(QStringLiteral("patientRole"));
    UstawIdentyfikator(rola.AddElement(QStringLiteral("id")),
                       AFirma.Id_podmiotu_root + QStringLiteral(".17.1"), QString::number(Klucz),
                       QStringLiteral("false"));
    const QString root = RootIdentyfikatora(TypIdent, Ident, Panstwo);
    const QString rootOpiekuna = RootIdentyfikatora(OpTypIdent, OpIdent, OpPanstwo);
    if (root.isEmpty() && rootOpiekuna.isEmpty())
        throw EKvnError(QStringLiteral("Brak Pesel/paszport/koordynacja pacjenta oraz opiekuna"));
    if (!root.isEmpty())
        UstawIdentyfikator(rola.AddElement(QStringLiteral("id")), root, Ident, QStringLiteral("true"));
    Adress(rola);
    XmlNode pacjent = rola.AddElement(QStringLiteral("patient"));
    Osoba(pacjent);
    if (!Plec.isEmpty())
        UstawKod(pacjent.AddElement(QStringLiteral("administrativeGenderCode")), Plec,
                 QStringLiteral("2.16.840.1.113883.5.1"));
    if (DataUr.isValid())
        UstawAtrybut(pacjent.AddElement(QStringLiteral("birthTime")), QStringLiteral("value"),
                     DataCDA(DataUr));
    if (TypIdent.isEmpty() || Ident.isEmpty()) {
        XmlNode opiekun = pacjent.AddElement(QStringLiteral("guardian"));
        UstawAtrybut(opiekun, QStringLiteral("classCode"), QStringLiteral("GUARD"));
        if (!rootOpiekuna.isEmpty())
            UstawIdentyfikator(opiekun.AddElement(QStringLiteral("id")), rootOpiekuna, OpIdent,
                               QStringLiteral("true"));
        XmlNode osoba = opiekun.AddElement(QStringLiteral("guardianPerson"));
        DodajTemplateId(osoba, P1::Oid(QStringLiteral(".13.10.2.1")));
        Opiekun(osoba);
    }
    return rola;
}
