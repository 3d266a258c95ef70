#include "prescriptions/eprescription/P1_Recepta.h"

#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/program/KvnParamList.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/text/KvnFuncNumbers.h"
#include "framework/text/KvnFuncText.h"
#include "p1/P1_Firma.h"
#include "p1/P1_LekarzPiel.h"
#include "p1/P1_Pacjent.h"
#include "p1/P1_func.h"
#include "p1/P1_zaklad.h"
#include "platform/core/KvnFormat.h"
#include "platform/core/KvnFormatSettings.h"
#include "platform/data/KvnDataSet.h"
#include "platform/os/KvnClock.h"
#include "platform/xml/XmlDocument.h"

#include <cmath>

namespace {

const QString kLoinc = QStringLiteral("2.16.840.1.113883.6.1");
const QString kGs1 = QStringLiteral("1.3.160");
const QString kKlasyfikatory = QStringLiteral("2.16.840.1.113883.3.4424.13.5.1");
const QString kPharm = QStringLiteral("urn:ihe:pharm");
const QString kZero13 = QStringLiteral("0000000000000");

QStringList Linie(const QString& tekst) {
    QStringList linie = QString(tekst).remove(u'\r').split(u'\n');
    while (!linie.isEmpty() && linie.last().trimmed().isEmpty())
        linie.removeLast();
    return linie;
}

const KvnFormatSettings& Kropka() {
    static const KvnFormatSettings c(QLocale::c());
    return c;
}

// An integer of a stored text ("30", "30.0"); 0 for none.
int Calkowita(const QString& tekst) {
    return int(std::lround(TextToFloat(tekst.trimmed(), 0)));
}

XmlNode E(XmlNode rodzic, const char* nazwa) {
    return rodzic.AddElement(QLatin1String(nazwa));
}

XmlNode Ph(XmlNode rodzic, const char* nazwa) {
    return rodzic.AddElement(QStringLiteral("pharm:") + QLatin1String(nazwa), kPharm);
}

void Szablon(XmlNode w, const char* root, const QString& ext = {}) {
    DodajTemplateId(w, P1::Oid(QLatin1String(root)), ext);
}

void Odwolanie(XmlNode w, const QString& cel) {
    UstawAtrybut(E(E(w, "text"), "reference"), QStringLiteral("value"), cel);
}

void Ukonczony(XmlNode w) {
    UstawAtrybut(E(w, "statusCode"), QStringLiteral("code"), QStringLiteral("completed"));
}

void Na(XmlNode w) {
    UstawAtrybut(w, QStringLiteral("nullFlavor"), QStringLiteral("NA"));
}

void KlasaTryb(XmlNode w, const char* klasa, const char* tryb) {
    UstawClassMoodCode(w, QLatin1String(klasa), QLatin1String(tryb));
}

XmlNode Relacja(XmlNode w, const char* typ, bool odwrotna = false) {
    XmlNode r = E(w, "entryRelationship");
    UstawAtrybut(r, QStringLiteral("typeCode"), QLatin1String(typ));
    if (odwrotna)
        UstawAtrybut(r, QStringLiteral("inversionInd"), QStringLiteral("true"));
    return r;
}

XmlNode Akapit(XmlNode tekst, const QString& id = {}) {
    XmlNode a = E(tekst, "paragraph");
    UstawAtrybut(a, QStringLiteral("ID"), id);
    return a;
}

void Tresc(XmlNode rodzic, const QString& id, const QString& styl, const QString& tekst) {
    XmlNode c = E(rodzic, "content");
    UstawAtrybut(c, QStringLiteral("ID"), id);
    UstawAtrybut(c, QStringLiteral("styleCode"), styl);
    P1::DodajTekstNarracji(c, tekst);
}

void Q(XmlNode kod, const char* nazwaKod, const char* nazwaOpis, const QString& wartosc, const char* system,
       const QString& opis, bool bezNazwySystemu = false) {
    DodajQualifier(kod, QLatin1String(nazwaKod), kKlasyfikatory,
                   bezNazwySystemu ? QString() : QStringLiteral("PolskieKlasyfikatoryHL7v3"),
                   QString::fromUtf8(nazwaOpis), wartosc, QLatin1String(system), {}, opis, {});
}

bool OddzialNfz(const QString& platnik) {
    bool ok = false;
    const qlonglong n = platnik.toLongLong(&ok);
    return ok && n >= 1;
}

// The recipe of a compounded drug, when the position has one.
struct Receptura {
    bool Jest = false;
    QString Wielkosc;
    QString Jednostka;
    QStringList Skladniki;
    QString Podsumowanie;
    QString Info;

    explicit Receptura(const QString& tekst) {
        if (tekst.trimmed().isEmpty())
            return;
        Jest = true;
        TKvnParamList p;
        p.ReadFromString(tekst, aplmClear);
        Wielkosc = P1::TekstP1(p.ReadAsString(QStringLiteral("Dane"), QStringLiteral("WielkoscOpakowania")));
        Jednostka = P1::TekstP1(p.ReadAsString(QStringLiteral("Dane"), QStringLiteral("JednostkaMiary")));
        for (const QString& l : Linie(p.ReadAsMemo(QStringLiteral("Skladniki"))))
            if (!l.trimmed().isEmpty())
                Skladniki << P1::TekstP1(l);
        Podsumowanie =
            P1::TekstP1(JoinLines(p.ReadAsMemo(QStringLiteral("Podsumowanie")), QStringLiteral(" ")))
                .trimmed();
        Info = P1::TekstP1(JoinLines(p.ReadAsMemo(QStringLiteral("Info")), QStringLiteral(" "))).trimmed();
    }
};

} // namespace

namespace P1Recepta {

QString Liczba(double AWartosc) {
    return KvnFormat::FormatFloat(QStringLiteral("#0.###"), AWartosc, Kropka());
}

Skladnik PodzielSkladnik(const QString& ALinia) {
    const QStringList czesci = ALinia.split(u'=');
    Skladnik s;
    s.Nazwa = czesci.value(0);
    s.Ilosc = czesci.value(1).trimmed();
    s.Jednostka = czesci.value(2).trimmed();
    s.Wartosc = TextToFloat(s.Ilosc, 0);
    if (s.Wartosc == 0) {
        QString ilosc = s.Ilosc;
        QString przedrostek;
        OddzielLiczbe(ilosc, przedrostek);
        if (ilosc != s.Ilosc) {
            s.Wartosc = TextToFloat(ilosc, 0);
            s.Nazwa += u' ' + przedrostek.trimmed();
        }
    }
    if (s.Wartosc > 0)
        s.Ilosc = KvnFormat::FloatToText(s.Wartosc, Kropka());
    s.Nazwa = s.Nazwa.trimmed();
    return s;
}

} // namespace P1Recepta

// --- The data of one position ---------------------------------------------------------------------

TP1_Recepta::TP1_Recepta(const KvnDataSet& N, const KvnDataSet& R, const TP1_Pacjent& APacjent,
                         bool /*Anulowanie*/, const QString& ANumer) {
    Ubezp = APacjent.Ubezp;
    PacjentUprDod = APacjent.UprDod;
    NrLeg = P1::TekstP1(APacjent.NrLeg);
    // 1
    Numer = ANumer.isEmpty() ? TekstSurowy(&R, QStringLiteral("P1_numer")) : ANumer;
    FNrNaglowka = Numer;
    FNrRecepty = Numer + QStringLiteral("-1");
    // 2, 3
    const bool rpw = TekstSurowy(&N, QStringLiteral("TYPRECEPTY")) == u"9";
    TypRecepty = rpw ? QStringLiteral("Rpw") : QStringLiteral("Rp");
    TytulRecepty = rpw ? QStringLiteral("Rpw.") : QStringLiteral("Rp.");
    Cito = TekstSurowy(&N, QStringLiteral("CITO")) == u"C";
    if (Cito)
        TytulRecepty += QStringLiteral(" (cito)");
    // 4
    const int produkt = TekstSurowy(&R, QStringLiteral("PRODUKT")).toInt();
    const QString kod = TekstSurowy(&R, QStringLiteral("KOD")).trimmed();
    const QString kreskowy = TekstSurowy(&R, QStringLiteral("KOD_KRESKOWY")).trimmed();
    if (produkt < 1 && kod.isEmpty() && kreskowy.isEmpty()) {
        RodzajLeku = QStringLiteral("R");
        NazwaRodzajuLeku = QStringLiteral("Lek recepturowy");
    } else {
        if (kreskowy.isEmpty())
            DoBledu(QStringLiteral("Brak kodu kreskowego (EAN) produktu"));
        RodzajLeku = TekstSurowy(&R, QStringLiteral("TYP_PRODUKTU")).trimmed().toUpper();
        if (RodzajLeku.isEmpty() || RodzajLeku == u"W")
            RodzajLeku = QStringLiteral("G");
        if (RodzajLeku == u"G")
            NazwaRodzajuLeku = QStringLiteral("Lek gotowy");
        else if (RodzajLeku == u"S")
            NazwaRodzajuLeku = QStringLiteral("Środek spożywczy specjalnego przeznaczenia żywieniowego");
    }
    // 5
    TrybWystRec = QStringLiteral("Z");
    NazwaTrybuWystRec = QStringLiteral("Zwykła");
    TrybRealRec = QStringLiteral("Z");
    NazwaTrybuRealRec = QStringLiteral("Zwykły");
    // 6, 7, 8
    LekNazwa = P1::TekstP1(TekstSurowyJesliJest(R, "NAZWAIOPIS"));
    LekNazwaNZ = LekNazwa;
    NZ = TekstSurowy(&R, QStringLiteral("NZ")) == u"N";
    if (NZ)
        LekNazwaNZ += QStringLiteral(" (NZ)");
    LekDawka = P1::TekstP1(TekstSurowyJesliJest(R, "DAWKA")).trimmed();
    LekNazwaHandlowa = P1::TekstP1(TekstSurowyJesliJest(R, "NAZWA")).trimmed();
    if (!LekDawka.isEmpty())
        LekNazwaHandlowa += u' ' + LekDawka;
    LekPostac = P1::TekstP1(TekstSurowyJesliJest(R, "POSTAC")).trimmed();
    LekWOpakowaniu = P1::TekstP1(TekstSurowyJesliJest(R, "WOPAKOWANIU"));
    if (const qsizetype nawias = LekWOpakowaniu.indexOf(u'('); nawias >= 0)
        LekWOpakowaniu = LekWOpakowaniu.left(nawias);
    LekWOpakowaniu = LekWOpakowaniu.trimmed();
    LekOpak = P1::TekstP1(TekstSurowyJesliJest(R, "OPAK"));
    // 9
    const QString dawkowanie = P1::TekstP1(TekstSurowyJesliJest(R, "DAWKOWANIE"));
    LekDawkowanie = JoinLines(dawkowanie, QStringLiteral(" ")).trimmed();
    if (LekDawkowanie.isEmpty())
        DoBledu(Recepturowy() ? QStringLiteral("Brak danych leku recepturowego")
                              : QStringLiteral("Brak opisu dawkowania"));
    // 10
    LekEAN = kreskowy;
    LekCSIOZ = TekstSurowy(&R, QStringLiteral("IDPROD")).trimmed();
    WOpakowaniu = Calkowita(TekstSurowy(&R, QStringLiteral("WIELKOSC")));
    if (LekEAN == kZero13 && LekCSIOZ.isEmpty()) {
        DoBledu(QStringLiteral("Dla kodu kreskowego 0000000000000 brak identyfikatora CSIOZ"));
    } else if (!LekEAN.isEmpty() && LekCSIOZ.isEmpty()) {
        const QStringList sql = {QStringLiteral("SELECT IdProd, wielkosc, JM FROM Produkty_lecznicze"),
                                 QStringLiteral("WHERE EAN = :EAN")};
        auto q = P1::Wiersz(sql, {LekEAN});
        if (q->IsEmpty() && LekEAN.size() == 13) {
            LekEAN = u'0' + LekEAN;
            q = P1::Wiersz(sql, {LekEAN});
        }
        LekCSIOZ = P1::Kolumna(*q, QStringLiteral("IDPROD")).trimmed();
        WOpakowaniu = Calkowita(P1::Kolumna(*q, QStringLiteral("WIELKOSC")));
        WOpakowaniuJM = P1::TekstP1(P1::Kolumna(*q, QStringLiteral("JM"))).trimmed();
    } else if (!LekCSIOZ.isEmpty()) {
        auto q = P1::Wiersz({QStringLiteral("SELECT wielkosc, JM FROM Produkty_lecznicze"),
                             QStringLiteral("WHERE IdProd = :IdProd AND EAN = :EAN")},
                            {LekCSIOZ, LekEAN});
        WOpakowaniu = Calkowita(P1::Kolumna(*q, QStringLiteral("WIELKOSC")));
        WOpakowaniuJM = P1::TekstP1(P1::Kolumna(*q, QStringLiteral("JM"))).trimmed();
    }
    WOpakowaniuJM.replace(u' ', u'_');
    if (WOpakowaniu > 0 && !WOpakowaniuJM.isEmpty()) {
        LekWOpakowaniu = QString::number(WOpakowaniu) + u' ' + WOpakowaniuJM;
    } else if (WOpakowaniu == 0 && WOpakowaniuJM.isEmpty()) {
        const qsizetype spacja = LekWOpakowaniu.indexOf(u' ');
        const QString pierwsze = spacja < 0 ? LekWOpakowaniu : LekWOpakowaniu.left(spacja);
        bool ok = false;
        const int liczba = pierwsze.toInt(&ok);
        WOpakowaniu = ok ? liczba : 0;
        WOpakowaniuJM = spacja < 0 ? QString() : LekWOpakowaniu.mid(spacja + 1).trimmed();
        if (WOpakowaniu == 0) {
            WOpakowaniu = 1;
            WOpakowaniuJM = LekWOpakowaniu;
        }
        WOpakowaniuJM.replace(u' ', u'_');
        LekWOpakowaniu = QString::number(WOpakowaniu) + u' ' + WOpakowaniuJM;
    }
    // 11, 12
    Opakowanie = TekstSurowy(&R, QStringLiteral("ilosc")).trimmed().replace(u',', u'.');
    IloscOpak = TextToFloat(Opakowanie, 1);
    JmKod = TekstSurowy(&R, QStringLiteral("Jm")).trimmed().toUpper();
    Jm = JmKod.isEmpty() ? QString()
                         : P1::TekstP1(ParametrSystemu(QStringLiteral("JednostkiMiaryLekow"), JmKod));
    // 13
    LekKodOdplat = TekstSurowy(&R, QStringLiteral("ODPLATNOSC")).trimmed();
    if (LekKodOdplat.isEmpty())
        LekKodOdplat = QStringLiteral("100");
    bool liczbowa = false;
    if (LekKodOdplat.toInt(&liczbowa) > 0 && liczbowa)
        LekKodOdplat += u'%';
    LekNazwaOdpl = LekKodOdplat == u"B"      ? QStringLiteral("bezpłatne")
                   : LekKodOdplat == u"R"    ? QStringLiteral("ryczałt")
                   : LekKodOdplat == u"100%" ? QStringLiteral("pełnopłatne")
                                             : LekKodOdplat;
    LekOdplatnosc = QStringLiteral("Odpłatność: ") + LekNazwaOdpl;
    // 14
    DataWyst = Data(&N, QStringLiteral("DATAWYSTAWIENIA"));
    DataReal = Data(&N, QStringLiteral("DATAREALIZACJI"));
    if (!DataReal.isValid() || DataReal < DataWyst)
        DataReal = DataWyst;
    // 15: kept on the position; a header that carries them counts too.
    const auto znacznik = [&](const char* pole) {
        const QString w = TekstSurowy(&R, QLatin1String(pole));
        return w.isEmpty() ? TekstSurowy(&N, QLatin1String(pole)) : w;
    };
    Senior = znacznik("SENIOR") == u"S";
    Ciaza = znacznik("CIAZA") == u"C";
    R365 = znacznik("R365") == u"T";
    // 16, 17
    const bool bezPlatnika = Ubezp == u"X";
    Pelnoplatne = bezPlatnika || LekKodOdplat == u"100%";
    UprDod = !bezPlatnika && !PacjentUprDod.trimmed().isEmpty();
    if (bezPlatnika && (LekKodOdplat != u"100%" || !PacjentUprDod.trimmed().isEmpty() || Senior || Ciaza))
        DoBledu(QStringLiteral("Brak płatnika dla leku z obniżoną płatnością"));
    // 18
    const QStringList linie = Linie(dawkowanie);
    LekDawkowanieText = linie.join(QStringLiteral("\r\n"));
    if (!Recepturowy()) {
        LekGotowy = LekNazwaNZ + QStringLiteral("<br/>") + Opakowanie + u' ' + Jm + QStringLiteral("<br/>") +
                    linie.join(QStringLiteral("<br/>\r\n")) + QStringLiteral("<br/>\r\n");
    } else {
        LekRecepturowy = linie.join(QStringLiteral("<br/>\r\n")) + QStringLiteral("<br/>\r\n");
        LekRecepturaText = TekstSurowy(&R, QStringLiteral("RECEPTURA"));
    }
    // 19, 20
    Subst_Czynna_Ilosc = TextToFloat(TekstSurowy(&R, QStringLiteral("SUBST_CZ_ILOSC")), 0);
    Subst_Czynna_nazwa = P1::TekstP1(TekstSurowyJesliJest(R, "NAZWA_PSYCHO")).trimmed();
    QString opis = P1::TekstP1(TekstSurowyJesliJest(R, "Opis_psycho")).trimmed();
    while (!opis.isEmpty() && (opis.endsWith(u')') || opis.endsWith(u' ')))
        opis.chop(1);
    Subst_Czynna_Jedn = opis.mid(opis.lastIndexOf(u' ') + 1);
    if (Subst_Czynna_Jedn.isEmpty())
        Subst_Czynna_Jedn = P1::TekstP1(TekstSurowyJesliJest(R, "SUBST_CZ_JEDN")).trimmed();
    if (rpw && (Subst_Czynna_Ilosc == 0 || Subst_Czynna_Jedn.isEmpty()))
        DoBledu(QStringLiteral("Brak danych o ilości substancji czynnej dla Rpw - ") + LekNazwa);
}

// --- The e-prescription document ------------------------------------------------------------------------

TP1_DokumentRecepty::TP1_DokumentRecepty(XmlDocument& ADocument, const TP1_Firma& AFirma,
                                         const TP1_Recepta& ARecepta)
    : TP1_ClinicalDocument(ADocument, kWersja) {
    XmlNode korzen = ClinicalDocument;
    korzen.DeclareNamespace(QStringLiteral("pharm"), kPharm);
    Szablon(korzen, "1.3.6.1.4.1.19376.1.9.1.1.1");
    Szablon(korzen, "1.3.6.1.4.1.19376.1.5.3.1.1.1");
    Szablon(korzen, ARecepta.Pelnoplatne ? ".13.10.1.3" : ".13.10.1.26", kWersja);
    UstawIdentyfikator(E(korzen, "id"), AFirma.Id_podmiot + QStringLiteral(".2.1"), ARecepta.Numer,
                       QStringLiteral("true"));
    Code = E(korzen, "code");
    UstawKod(Code, QStringLiteral("57833-6"), kLoinc, QStringLiteral("LOINC"),
             QStringLiteral("Prescription for medication Document"));
    XmlNode tlumaczenie = E(Code, "translation");
    UstawKod(tlumaczenie, QStringLiteral("04.01"), P1::Oid(QStringLiteral(".11.1.32")),
             QStringLiteral("KLAS_DOK_P1"), QStringLiteral("Recepta"));
    Q(tlumaczenie, "KDLEK", "Kategoria dostępności leku", ARecepta.TypRecepty,
      "2.16.840.1.113883.3.4424.11.1.25", {});
    Q(tlumaczenie, "RLEK", "Rodzaj leku", ARecepta.RodzajLeku, "2.16.840.1.113883.3.4424.13.5.1",
      ARecepta.NazwaRodzajuLeku);
    Q(tlumaczenie, "TWREC", "Tryb wystawienia recepty", ARecepta.TrybWystRec,
      "2.16.840.1.113883.3.4424.13.5.1", ARecepta.NazwaTrybuWystRec);
    Q(tlumaczenie, "TRREC", "Tryb realizacji recepty", ARecepta.TrybRealRec,
      "2.16.840.1.113883.3.4424.13.5.1", ARecepta.NazwaTrybuRealRec);
    RecordTarget = DodajOpisDokumentu(QStringLiteral("Recepta"), ARecepta.DataWyst.date(),
                                      AFirma.Id_podmiot + QStringLiteral(".2.2"), ARecepta.Numer,
                                      QStringLiteral("1"), P1::Oid(QStringLiteral(".13.10.2.23")));
}

void TP1_DokumentRecepty::CreateComponent() {
    Component = E(ClinicalDocument, "component");
    Szablon(Component, ".13.10.2.25");
    StructuredBody = E(Component, "structuredBody");
    Section1 = E(E(StructuredBody, "component"), "section");
    Section2 = E(E(StructuredBody, "component"), "section");
}

void TP1_DokumentRecepty::Title(const TP1_Firma& AFirma, const TP1_Recepta& ARecepta) {
    Szablon(Section1, "1.3.6.1.4.1.19376.1.9.1.2.1");
    Szablon(Section1, ".13.10.3.4");
    UstawIdentyfikator(E(Section1, "id"), AFirma.Id_podmiotu_root + QStringLiteral(".2.4"),
                       AFirma.Id_podmiotu_ext);
    UstawKod(E(Section1, "code"), QStringLiteral("57828-6"), kLoinc, QStringLiteral("LOINC"),
             QStringLiteral("Prescriptions"));
    DodajWezel(Section1, QStringLiteral("title"), ARecepta.TytulRecepty);
}

void TP1_DokumentRecepty::OdplatnoscLeku(const TP1_Recepta& r) {
    XmlNode tekst = E(Section1, "text");
    const Receptura receptura(r.LekRecepturaText);
    const auto dawkowanie = [&] {
        XmlNode a = Akapit(tekst, QStringLiteral("DS_1"));
        Tresc(a, QStringLiteral("p1_stosowanie_opis_1"), {}, QStringLiteral("D.S."));
        Tresc(a, QStringLiteral("p1_stosowanie_wartosc_1"), QStringLiteral("Bold"), {});
        Tresc(a, QStringLiteral("p1_edytuj_stosowanie_wartosc_1"), QStringLiteral("Bold"),
              JoinLines(r.LekDawkowanieText, QStringLiteral(" ")));
    };
    const QString nz = QStringLiteral("p1_nieZamieniac");
    if (!r.Recepturowy()) {
        XmlNode a = Akapit(tekst, QStringLiteral("SBADM_1"));
        Tresc(a, QStringLiteral("p1_nazwaLeku"), QStringLiteral("xPLbig"), r.LekNazwaHandlowa);
        Tresc(a, QStringLiteral("p1_edytuj_mocLeku"), {}, {});
        Tresc(a, QStringLiteral("p1_edytuj_postacLeku"), {}, r.LekPostac);
        if (r.NZ)
            Tresc(a, nz, QStringLiteral("xPLbig"), QStringLiteral("NZ"));
        XmlNode b = Akapit(tekst);
        Tresc(b, QStringLiteral("p1_iloscLeku"), {}, r.Opakowanie);
        Tresc(b, QStringLiteral("p1_krotnosc_opis"), {}, QStringLiteral("op. po"));
        Tresc(b, QStringLiteral("p1_wielkoscOpakowania"), {}, r.LekWOpakowaniu);
        dawkowanie();
    } else {
        if (!r.LekNazwa.isEmpty())
            Tresc(Akapit(tekst), QStringLiteral("p1_nazwaLeku"), {}, r.LekNazwa);
        XmlNode b = Akapit(tekst);
        Tresc(b, QStringLiteral("p1_iloscLeku"), {}, r.Opakowanie);
        Tresc(b, {}, {}, QStringLiteral("x"));
        Tresc(b, {}, {}, r.Jm);
        Tresc(b, {}, {}, QStringLiteral("zaw. po"));
        Tresc(b, QStringLiteral("p1_wielkoscOpakowania"), {},
              receptura.Jest ? receptura.Wielkosc + u' ' + receptura.Jednostka : QStringLiteral("1"));
        XmlNode lista = E(tekst, "list");
        UstawAtrybut(lista, QStringLiteral("ID"), QStringLiteral("SBADM_1"));
        UstawAtrybut(lista, QStringLiteral("listType"), QStringLiteral("unordered"));
        UstawAtrybut(lista, QStringLiteral("styleCode"), QStringLiteral("Disc"));
        // A recipe that names no ingredient lists the dosage lines instead: the document's list
        // must hold at least one item.
        const bool zeSkladnikow = receptura.Jest && !receptura.Skladniki.isEmpty();
        const QStringList linie = zeSkladnikow ? receptura.Skladniki : Linie(r.LekDawkowanieText);
        for (qsizetype i = 0; i < linie.size(); ++i) {
            const QString k = QString::number(i + 1);
            XmlNode item = E(lista, "item");
            if (zeSkladnikow) {
                const P1Recepta::Skladnik s = P1Recepta::PodzielSkladnik(linie.at(i));
                Tresc(item, QStringLiteral("p1_skladnikReceptury_") + k, {}, s.Nazwa);
                Tresc(item, QStringLiteral("p1_iloscSkladnikaReceptury_") + k, {},
                      (s.Ilosc + u' ' + s.Jednostka).trimmed());
            } else {
                Tresc(item, QStringLiteral("p1_skladnikReceptury_") + k, {}, linie.at(i));
                Tresc(item, QStringLiteral("p1_iloscSkladnikaReceptury_") + k, {}, {});
            }
            Tresc(item, QStringLiteral("p1_edytuj_skladnik_") + k, {}, {});
        }
        if (receptura.Jest) {
            if (!receptura.Podsumowanie.isEmpty())
                Tresc(Akapit(tekst), QStringLiteral("p1_edytuj_podsumujRecepture"), {},
                      receptura.Podsumowanie);
            if (r.NZ)
                Tresc(Akapit(tekst), nz, QStringLiteral("xPLbig"), QStringLiteral("NZ"));
            dawkowanie();
        }
    }
    XmlNode odplatnosc = Akapit(tekst, QStringLiteral("ACT_2"));
    Tresc(odplatnosc, QStringLiteral("p1_odplatnosc_opis"), {}, QStringLiteral("Odpłatność"));
    Tresc(odplatnosc, QStringLiteral("p1_odplatnosc_wartosc"), QStringLiteral("Bold"), r.LekKodOdplat);
    if (r.DataReal.date() > r.DataWyst.date()) {
        XmlNode a = Akapit(tekst);
        Tresc(a, QStringLiteral("p1_dataRealizacjiOd_opis"), {}, QStringLiteral("Data realizacji od"));
        Tresc(a, QStringLiteral("p1_dataRealizacjiOd_wartosc"), QStringLiteral("xPLred Bold"),
              DataSlownie(r.DataReal.date()));
    }
    if (r.R365) {
        XmlNode a = Akapit(tekst);
        Tresc(a, QStringLiteral("p1_dataRealizacjiDo_opis"), {}, QStringLiteral("Data realizacji do"));
        Tresc(a, QStringLiteral("p1_dataRealizacjiDo_wartosc"), QStringLiteral("xPLred Bold"),
              DataSlownie(r.DataReal.date().addDays(365)));
    }
    if (r.TypRecepty == u"Rpw" || !r.Subst_Czynna_nazwa.isEmpty()) {
        XmlNode a = Akapit(tekst, QStringLiteral("SPLY_1"));
        Tresc(a, QStringLiteral("p1_potwIlosciSubstCzynnej_opis_1"), {},
              QStringLiteral("Potwierdzono ilość substancji czynnej"));
        Tresc(a, {}, QStringLiteral("Bold"), r.Subst_Czynna_nazwa);
        Tresc(a, QStringLiteral("p1_potwIlosciSubstCzynnej_wartosc_1"), QStringLiteral("Bold"),
              P1Recepta::Liczba(r.Subst_Czynna_Ilosc) + u' ' + r.Subst_Czynna_Jedn);
    }
    if (r.Recepturowy() && receptura.Jest && !receptura.Info.isEmpty()) {
        XmlNode a = Akapit(tekst, QStringLiteral("TEXT1"));
        Tresc(a, QStringLiteral("p1_infoDlaWydajacego_opis_1"), {},
              QStringLiteral("Informacja dla osoby wydającej lek:"));
        Tresc(a, QStringLiteral("p1_edytuj_infoDlaWydajacego_wartosc_1"), {}, receptura.Info);
    }
}

void TP1_DokumentRecepty::SubstanceAdministration(const TP1_Firma& AFirma, const TP1_Recepta& r) {
    XmlNode s = E(E(Section1, "entry"), "substanceAdministration");
    FSubstanceAdministration = s;
    KlasaTryb(s, "SBADM", "INT");
    for (const char* t :
         {"1.3.6.1.4.1.19376.1.9.1.3.2", "2.16.840.1.113883.10.20.1.24", "1.3.6.1.4.1.19376.1.5.3.1.4.7",
          "1.3.6.1.4.1.19376.1.9.1.3.6", "1.3.6.1.4.1.19376.1.5.3.1.4.7.1"})
        Szablon(s, t);
    Szablon(s, r.Recepturowy() ? ".13.10.4.48" : ".13.10.4.3");
    UstawIdentyfikator(E(s, "id"), AFirma.Id_podmiot + QStringLiteral(".2.3"), r.FNrRecepty);
    Odwolanie(s, QStringLiteral("#SBADM_1"));
    Ukonczony(s);
    XmlNode czas = E(s, "effectiveTime");
    UstawAtrybut(czas, QStringLiteral("xsi:type"), QStringLiteral("IVL_TS"));
    UstawAtrybut(E(czas, "low"), QStringLiteral("value"), DataCDA(r.DataReal));
    Na(E(czas, "high"));
    UstawAtrybut(E(s, "repeatNumber"), QStringLiteral("value"), QStringLiteral("1"));
}

void TP1_DokumentRecepty::Consumable(const TP1_Recepta& r) {
    XmlNode produkt = E(E(FSubstanceAdministration, "consumable"), "manufacturedProduct");
    Szablon(produkt, "2.16.840.1.113883.10.20.1.53");
    Szablon(produkt, "1.3.6.1.4.1.19376.1.5.3.1.4.7.2");
    XmlNode material = E(produkt, "manufacturedMaterial");
    Szablon(material, "1.3.6.1.4.1.19376.1.9.1.3.1");
    const auto opakowanie = [&] {
        XmlNode c = Ph(material, "asContent");
        UstawAtrybut(c, QStringLiteral("classCode"), QStringLiteral("CONT"));
        XmlNode p = Ph(c, "containerPackagedMedicine");
        UstawAtrybut(p, QStringLiteral("classCode"), QStringLiteral("CONT"));
        UstawAtrybut(p, QStringLiteral("determinerCode"), QStringLiteral("INSTANCE"));
        return p;
    };
    if (!r.Recepturowy()) {
        Szablon(material, ".13.10.4.54");
        if (!r.LekCSIOZ.isEmpty())
            UstawKod(E(material, "code"), r.LekCSIOZ, P1::Oid(QStringLiteral(".6.1")), {},
                     r.LekNazwaHandlowa);
        else
            UstawKod(E(material, "code"), r.LekEAN, kGs1, QStringLiteral("GS1"), r.LekNazwaHandlowa);
        DodajWezel(material, QStringLiteral("name"), r.LekNazwaHandlowa);
        XmlNode p = opakowanie();
        if (r.LekEAN != kZero13)
            UstawKod(Ph(p, "code"), r.LekEAN, kGs1, QStringLiteral("GS1"));
        Ph(p, "name").SetText(r.LekNazwa);
        XmlNode pojemnosc = Ph(p, "capacityQuantity");
        if (r.WOpakowaniu > 0) {
            UstawAtrybut(pojemnosc, QStringLiteral("value"), QString::number(r.WOpakowaniu));
            UstawAtrybut(pojemnosc, QStringLiteral("unit"), r.WOpakowaniuJM);
        }
        return;
    }
    Szablon(material, ".13.10.4.70");
    Na(E(material, "code"));
    DodajWezel(material, QStringLiteral("name"),
               r.LekNazwa.isEmpty() ? QStringLiteral("Lek recepturowy") : r.LekNazwa);
    const Receptura receptura(r.LekRecepturaText);
    if (!receptura.Jest)
        return;
    XmlNode p = opakowanie();
    Ph(p, "name").SetText(r.Jm);
    XmlNode pojemnosc = Ph(p, "capacityQuantity");
    UstawAtrybut(pojemnosc, QStringLiteral("value"), receptura.Wielkosc);
    UstawAtrybut(pojemnosc, QStringLiteral("unit"), receptura.Jednostka);
    for (const QString& linia : receptura.Skladniki) {
        const P1Recepta::Skladnik s = P1Recepta::PodzielSkladnik(linia);
        XmlNode skladnik = Ph(material, "ingredient");
        UstawAtrybut(skladnik, QStringLiteral("classCode"), QStringLiteral("ACTI"));
        Szablon(skladnik, ".13.10.4.71");
        if (s.Wartosc > 0 && !s.Jednostka.isEmpty()) {
            XmlNode ilosc = Ph(skladnik, "quantity");
            XmlNode licznik = E(ilosc, "numerator");
            UstawAtrybut(licznik, QStringLiteral("xsi:type"), QStringLiteral("PQ"));
            UstawAtrybut(licznik, QStringLiteral("value"), s.Ilosc);
            UstawAtrybut(licznik, QStringLiteral("unit"), s.Jednostka);
            XmlNode mianownik = E(ilosc, "denominator");
            UstawAtrybut(mianownik, QStringLiteral("xsi:type"), QStringLiteral("PQ"));
            UstawAtrybut(mianownik, QStringLiteral("value"), QStringLiteral("1"));
        }
        XmlNode wewnatrz = Ph(skladnik, "ingredient");
        UstawAtrybut(wewnatrz, QStringLiteral("classCode"), QStringLiteral("MMAT"));
        UstawAtrybut(wewnatrz, QStringLiteral("determinerCode"), QStringLiteral("KIND"));
        XmlNode kod = Ph(wewnatrz, "code");
        UstawAtrybut(kod, QStringLiteral("codeSystem"), kGs1);
        Na(kod);
        Ph(wewnatrz, "name").SetText(s.Nazwa);
    }
}

void TP1_DokumentRecepty::DaneLeku(const TP1_Recepta& r, const TP1_Pacjent& APacjent) {
    XmlNode s = FSubstanceAdministration;
    XmlNode dostawa = E(Relacja(s, "COMP"), "supply");
    KlasaTryb(dostawa, "SPLY", "RQO");
    Szablon(dostawa, "1.3.6.1.4.1.19376.1.9.1.3.8");
    Szablon(dostawa, ".13.10.4.55");
    UstawAtrybut(E(dostawa, "effectiveTime"), QStringLiteral("value"), DataCDA(r.DataReal));
    if (r.Cito)
        UstawKod(E(dostawa, "priorityCode"), QStringLiteral("UR"), QStringLiteral("2.16.840.1.113883.5.7"));
    UstawAtrybut(E(dostawa, "independentInd"), QStringLiteral("value"), QStringLiteral("false"));
    XmlNode ilosc = E(dostawa, "quantity");
    UstawAtrybut(ilosc, QStringLiteral("value"), KvnFormat::FloatToText(r.IloscOpak).replace(u',', u'.'));
    UstawAtrybut(ilosc, QStringLiteral("unit"), r.Jm);
    if (!r.Recepturowy() && r.LekEAN != kZero13)
        UstawKod(E(E(E(dostawa, "product"), "manufacturedProduct"), "manufacturedLabeledDrug")
                     .AddElement(QStringLiteral("code")),
                 r.LekEAN, kGs1, QStringLiteral("GS1"), r.LekNazwaHandlowa);
    if (!r.Recepturowy() && r.NZ) {
        XmlNode akt = E(Relacja(dostawa, "COMP"), "act");
        KlasaTryb(akt, "ACT", "DEF");
        Szablon(akt, "1.3.6.1.4.1.19376.1.9.1.3.9.1");
        UstawKod(E(akt, "code"), QStringLiteral("N"), QStringLiteral("2.16.840.1.113883.5.1070"),
                 QStringLiteral("HL7 Substance Admin Substitution"), QStringLiteral("none"));
        Ukonczony(akt);
    }
    if (r.TypRecepty == u"Rpw" || !r.Subst_Czynna_nazwa.isEmpty()) {
        XmlNode obs = E(Relacja(dostawa, "COMP"), "observation");
        KlasaTryb(obs, "OBS", "EVN");
        Szablon(obs, ".13.10.4.80");
        UstawKod(E(obs, "code"), QStringLiteral("CDSC"), P1::Oid(QStringLiteral(".13.5.3.14")));
        Odwolanie(obs, QStringLiteral("#OBS_1"));
        Ukonczony(obs);
        XmlNode wartosc = E(obs, "value");
        UstawAtrybut(wartosc, QStringLiteral("xsi:type"), QStringLiteral("PQ"));
        UstawAtrybut(wartosc, QStringLiteral("value"), P1Recepta::Liczba(r.Subst_Czynna_Ilosc));
        UstawAtrybut(wartosc, QStringLiteral("unit"), r.Subst_Czynna_Jedn);
    }
    XmlNode platnosc = E(Relacja(dostawa, "COMP"), "act");
    KlasaTryb(platnosc, "ACT", "DEF");
    Szablon(platnosc, ".13.10.4.57");
    UstawKod(E(platnosc, "code"), QStringLiteral("48768-6"), kLoinc, {}, QStringLiteral("Payment source"));
    Odwolanie(platnosc, QStringLiteral("#ACT_1"));
    Ukonczony(platnosc);
    XmlNode poziom = E(Relacja(platnosc, "COMP"), "act");
    KlasaTryb(poziom, "ACT", "EVN");
    XmlNode kod = E(poziom, "code");
    UstawKod(kod, QStringLiteral("PUBLICPOL"), QStringLiteral("2.16.840.1.113883.5.4"));
    Q(kod, "RLPO", "Poziomy odpłatności leków refundowanych", r.LekKodOdplat,
      "2.16.840.1.113883.3.4424.11.1.1", r.LekNazwaOdpl);
    Ukonczony(poziom);
    const QString& platnik = APacjent.Ubezp;
    const bool zPlatnikiem =
        !r.Pelnoplatne || (platnik != u"X" && (r.Senior || r.Ciaza || !r.PacjentUprDod.trimmed().isEmpty()));
    DodajPerformer(poziom, zPlatnikiem ? platnik : QStringLiteral("X"), !zPlatnikiem);
    if (r.R365) {
        XmlNode okres = E(Relacja(dostawa, "COMP"), "supply");
        KlasaTryb(okres, "SPLY", "RQO");
        Szablon(okres, "1.3.6.1.4.1.19376.1.9.1.3.15");
        XmlNode czas = E(okres, "effectiveTime");
        UstawAtrybut(czas, QStringLiteral("xsi:type"), QStringLiteral("IVL_TS"));
        UstawAtrybut(E(czas, "high"), QStringLiteral("value"), DataCDA(r.DataReal.date().addDays(365)));
    }
    XmlNode instrukcja = E(Relacja(s, "SUBJ", true), "act");
    KlasaTryb(instrukcja, "ACT", "INT");
    for (const char* t : {".13.10.4.74", "2.16.840.1.113883.10.20.1.49", "1.3.6.1.4.1.19376.1.5.3.1.4.3"})
        Szablon(instrukcja, t);
    UstawKod(E(instrukcja, "code"), QStringLiteral("PINSTRUCT"), QStringLiteral("1.3.6.1.4.1.19376.1.5.3.2"),
             QStringLiteral("IHEActCode"));
    Odwolanie(instrukcja, QStringLiteral("#DS_1"));
    Ukonczony(instrukcja);
    if (r.Recepturowy() && Receptura(r.LekRecepturaText).Jest) {
        XmlNode farmaceuta = E(Relacja(s, "SUBJ", true), "act");
        KlasaTryb(farmaceuta, "ACT", "INT");
        for (const char* t :
             {".13.10.4.75", "2.16.840.1.113883.10.20.1.43", "1.3.6.1.4.1.19376.1.5.3.1.4.3.1"})
            Szablon(farmaceuta, t);
        UstawKod(E(farmaceuta, "code"), QStringLiteral("FINSTRUCT"),
                 QStringLiteral("1.3.6.1.4.1.19376.1.5.3.2"), QStringLiteral("IHEActCode"));
        Odwolanie(farmaceuta, QStringLiteral("#TEXT1"));
        Ukonczony(farmaceuta);
    }
}

void TP1_DokumentRecepty::Uprawnienia(const TP1_Firma& AFirma, const TP1_Recepta& r,
                                      const TP1_Pacjent& APacjent) {
    XmlNode sekcja = Section2;
    for (const char* t : {"2.16.840.1.113883.10.20.1.9", "1.3.6.1.4.1.19376.1.5.3.1.1.5.3.7", ".13.10.3.69"})
        Szablon(sekcja, t);
    UstawKod(E(sekcja, "code"), QStringLiteral("48768-6"), kLoinc);
    DodajWezel(sekcja, QStringLiteral("title"), QStringLiteral("Dane o ubezpieczeniu i uprawnieniach"));
    XmlNode tekst = E(sekcja, "text");
    XmlNode akt = E(E(sekcja, "entry"), "act");
    KlasaTryb(akt, "ACT", "DEF");
    Szablon(akt, "2.16.840.1.113883.10.20.1.20");
    Szablon(akt, ".13.10.4.51");
    Na(E(akt, "id"));
    UstawKod(E(akt, "code"), QStringLiteral("48768-6"), kLoinc, {}, QStringLiteral("Payment source"));
    Odwolanie(akt, QStringLiteral("#ACT_3"));
    Ukonczony(akt);

    struct Pozycja {
        QString E;
        QString A;
        int k;
    };
    const QString upr = r.PacjentUprDod.trimmed();
    QList<Pozycja> pozycje;
    if (r.Pelnoplatne) {
        pozycje.append({upr, QStringLiteral("ACT_3"), 1});
    } else {
        if (!upr.isEmpty())
            pozycje.append({upr, QStringLiteral("ACT_3"), 1});
        if (r.Senior && !upr.isEmpty())
            pozycje.append({QStringLiteral("S"), QStringLiteral("ACT_4"), 2});
        else if (r.Ciaza && !upr.isEmpty())
            pozycje.append({QStringLiteral("C"), QStringLiteral("ACT_4"), 2});
        else if (r.Senior)
            pozycje.append({QStringLiteral("S"), QStringLiteral("ACT_3"), 1});
        else if (r.Ciaza)
            pozycje.append({QStringLiteral("C"), QStringLiteral("ACT_3"), 1});
        else if (upr.isEmpty())
            pozycje.append({QString(), QStringLiteral("ACT_3"), 1});
    }
    const QString& platnik = APacjent.Ubezp;
    const bool bezPlatnika = platnik == u"X";
    const bool pokazPlatnika = !r.Pelnoplatne || !bezPlatnika;
    for (const Pozycja& p : pozycje) {
        const QString k = QString::number(p.k);
        const bool jestE = !p.E.trimmed().isEmpty();
        if (!r.Pelnoplatne || (!bezPlatnika && jestE)) {
            XmlNode a = Akapit(tekst, p.A);
            Tresc(a, QStringLiteral("p1_platnik_opis_") + k, {},
                  OddzialNfz(platnik) ? QStringLiteral("Oddział NFZ") : QStringLiteral("Państwo"));
            Tresc(a, QStringLiteral("p1_platnik_wartosc_") + k, {}, platnik);
        } else {
            Tresc(Akapit(tekst, QStringLiteral("ACT_3")), QStringLiteral("p1_platnik_opis_1"), {},
                  QStringLiteral("Pełnopłatne"));
        }
        if (jestE && pokazPlatnika) {
            XmlNode a = Akapit(tekst);
            Tresc(a, QStringLiteral("p1_uprawnieniaDodatkowe_opis_") + k, {},
                  QStringLiteral("Uprawnienia dodatkowe"));
            Tresc(a, QStringLiteral("p1_uprawnieniaDodatkowe_wartosc_") + k, QStringLiteral("Bold"), p.E);
            if (!r.NrLeg.isEmpty()) {
                Tresc(a, QStringLiteral("p1_dokumentyUprawnien_opis_") + k, {},
                      QStringLiteral("Dokument uprawnień: "));
                Tresc(a, QStringLiteral("p1_dokumentUprawnien_wartosc_") + k, QStringLiteral("Bold"),
                      QStringLiteral("Nr leg.: ") + r.NrLeg);
            }
        }
    }
    const auto pokrycie = [](XmlNode w) {
        XmlNode u = E(w, "participant");
        UstawAtrybut(u, QStringLiteral("typeCode"), QStringLiteral("COV"));
        XmlNode rola = E(u, "participantRole");
        UstawAtrybut(rola, QStringLiteral("classCode"), QStringLiteral("UNDWRT"));
        Na(E(rola, "id"));
        Na(E(rola, "code"));
    };
    for (const Pozycja& p : pozycje) {
        const bool jestE = !p.E.trimmed().isEmpty();
        XmlNode a = E(Relacja(akt, "COMP"), "act");
        KlasaTryb(a, "ACT", "EVN");
        Szablon(a, "2.16.840.1.113883.10.20.1.26");
        Szablon(a, !jestE || (r.Pelnoplatne && bezPlatnika) ? ".13.10.4.52" : ".13.10.4.61");
        Na(E(a, "id"));
        XmlNode kod = E(a, "code");
        UstawKod(kod, QStringLiteral("PUBLICPOL"), QStringLiteral("2.16.840.1.113883.5.4"));
        if (jestE && pokazPlatnika)
            Q(kod, "RLUD", "Refundacja leków wynikająca z uprawnień dodatkowych", p.E,
              "2.16.840.1.113883.3.4424.11.3.1", p.E, true);
        Odwolanie(a, u'#' + p.A);
        Ukonczony(a);
        const bool zPlatnikiem = !r.Pelnoplatne || r.UprDod;
        DodajPerformer(a, zPlatnikiem ? platnik : QStringLiteral("X"), !zPlatnikiem);
        const bool pelnoBezUpr = r.Pelnoplatne && !r.UprDod;
        if (pelnoBezUpr || (upr.isEmpty() && !r.Senior && !r.Ciaza))
            pokrycie(a);
        XmlNode ref = E(Relacja(a, "REFR"), "act");
        KlasaTryb(ref, "ACT", "EVN");
        Szablon(ref, "2.16.840.1.113883.10.20.1.19");
        Szablon(ref, ".13.10.4.53");
        Na(E(ref, "id"));
        Na(E(ref, "code"));
        if (pelnoBezUpr)
            pokrycie(ref);
        XmlNode sa = E(Relacja(ref, "SUBJ"), "substanceAdministration");
        KlasaTryb(sa, "SBADM", "PRMS");
        UstawIdentyfikator(E(sa, "id"), AFirma.Id_podmiot + QStringLiteral(".2.3"), r.FNrRecepty);
        Na(E(E(E(sa, "consumable"), "manufacturedProduct"), "manufacturedMaterial"));
        if (zPlatnikiem && !r.NrLeg.isEmpty()) {
            XmlNode odn = E(a, "reference");
            UstawAtrybut(odn, QStringLiteral("typeCode"), QStringLiteral("REFR"));
            XmlNode dok = E(odn, "externalDocument");
            KlasaTryb(dok, "DOC", "EVN");
            Szablon(dok, ".13.10.4.59");
            DodajWezel(dok, QStringLiteral("text"), QStringLiteral("Nr leg.: ") + r.NrLeg);
        }
    }
}

void TP1_DokumentRecepty::Wypelnij(const TP1_Strony& AStrony, const TP1_Recepta& ARecepta) {
    const QDate data = ARecepta.DataWyst.date();
    DodajStronyBezPlatnika(
        RecordTarget, AStrony,
        P1::Oid(ARecepta.Pelnoplatne ? QStringLiteral(".13.10.2.82") : QStringLiteral(".13.10.2.79")),
        P1::Oid(QStringLiteral(".13.10.2.20")), data, false, false);
    CreateComponent();
    Title(AStrony.Firma, ARecepta);
    OdplatnoscLeku(ARecepta);
    SubstanceAdministration(AStrony.Firma, ARecepta);
    Consumable(ARecepta);
    DaneLeku(ARecepta, AStrony.Pacjent);
    Uprawnienia(AStrony.Firma, ARecepta, AStrony.Pacjent);
}

// --- The cancelling document ------------------------------------------------------------------------------

TP1_AnulowanieRecepty::TP1_AnulowanieRecepty(XmlDocument& ADocument, const TP1_Firma& AFirma,
                                             const TP1_Recepta& ARecepta)
    : TP1_ClinicalDocument(ADocument, TP1_DokumentRecepty::kWersja) {
    XmlNode korzen = ClinicalDocument;
    Szablon(korzen, "1.3.6.1.4.1.19376.1.9.1.1.1");
    Szablon(korzen, "1.3.6.1.4.1.19376.1.5.3.1.1.1");
    Szablon(korzen, ".13.10.1.14", TP1_DokumentRecepty::kWersja);
    UstawIdentyfikator(E(korzen, "id"), AFirma.Id_podmiot + QStringLiteral(".2.9"), ARecepta.Numer,
                       QStringLiteral("true"));
    Code = E(korzen, "code");
    UstawKod(Code, QStringLiteral("51851-4"), kLoinc, QStringLiteral("LOINC"),
             QStringLiteral("Administrative note"));
    UstawKod(E(Code, "translation"), QStringLiteral("08.80"), P1::Oid(QStringLiteral(".11.1.32")),
             QStringLiteral("KLAS_DOK_P1"), QStringLiteral("Dokument anulujący"));
    RecordTarget = DodajOpisDokumentu(QStringLiteral("Dokument anulujący"), KvnClock::Instance().Now().date(),
                                      AFirma.Id_podmiot + QStringLiteral(".2.2"), ARecepta.Numer,
                                      QStringLiteral("2"), P1::Oid(QStringLiteral(".13.10.2.3")));
}

void TP1_AnulowanieRecepty::Wypelnij(const TP1_Strony& AStrony, const TP1_Recepta& r) {
    const QDate data = r.DataWyst.date();
    DodajStronyBezPlatnika(RecordTarget, AStrony, P1::Oid(QStringLiteral(".13.10.2.4")),
                           P1::Oid(QStringLiteral(".13.10.2.5")), data, false, false);
    XmlNode korzen = ClinicalDocument;
    XmlNode uczestnik = E(korzen, "participant");
    UstawAtrybut(uczestnik, QStringLiteral("typeCode"), QStringLiteral("IND"));
    const QString& platnik = AStrony.Pacjent.Ubezp;
    if (platnik != u"X") {
        Szablon(uczestnik, ".13.10.2.19");
        XmlNode podmiot = E(uczestnik, "associatedEntity");
        UstawAtrybut(podmiot, QStringLiteral("classCode"), QStringLiteral("UNDWRT"));
        UstawIdentyfikator(E(podmiot, "id"), P1::Oid(QStringLiteral(".3.1")), platnik,
                           QStringLiteral("true"));
    } else {
        XmlNode podmiot = E(uczestnik, "associatedEntity");
        UstawAtrybut(podmiot, QStringLiteral("classCode"), QStringLiteral("UNDWRT"));
        Na(E(podmiot, "id"));
        Na(E(podmiot, "code"));
    }
    XmlNode powiazany = E(korzen, "relatedDocument");
    UstawAtrybut(powiazany, QStringLiteral("typeCode"), QStringLiteral("RPLC"));
    Szablon(powiazany, ".13.10.2.46");
    XmlNode rodzic = E(powiazany, "parentDocument");
    UstawIdentyfikator(E(rodzic, "id"), AStrony.Firma.Id_podmiot + QStringLiteral(".2.1"), r.Numer,
                       QStringLiteral("true"));
    UstawIdentyfikator(E(rodzic, "setId"), AStrony.Firma.Id_podmiot + QStringLiteral(".2.2"), r.Numer);
    UstawAtrybut(E(rodzic, "versionNumber"), QStringLiteral("value"), QStringLiteral("1"));
    XmlNode skladnik = E(korzen, "component");
    Szablon(skladnik, ".13.10.2.47");
    XmlNode sekcja = E(E(E(skladnik, "structuredBody"), "component"), "section");
    Szablon(sekcja, ".13.10.3.27");
    DodajWezel(sekcja, QStringLiteral("title"), QStringLiteral("Dane dokumentu anulowanego"));
    XmlNode tekst = E(sekcja, "text");
    E(tekst, "paragraph").AddText(QStringLiteral("Proszę o anulowanie dokumentu:"));
    // The captions are elements of the narrative; the values beside them stay text.
    const auto zPodpisem = [&](const QString& podpis, const QString& wartosc) {
        XmlNode a = E(tekst, "paragraph");
        E(a, "caption").AddText(podpis);
        a.AddText(wartosc);
    };
    zPodpisem(QStringLiteral("Tytuł:"), QStringLiteral(" Recepta"));
    zPodpisem(QStringLiteral("Data wystawienia:"), data.toString(QStringLiteral("dd.MM.yyyy")));
    zPodpisem(QStringLiteral("Identyfikator:"), r.Numer);
}
