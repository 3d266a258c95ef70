#include "helpers/xml/KvnXMLNode.h"
#include "hospital/stay/tests/SzpitalTestBed.h"
#include "platform/firebird/FbCounters.h"
#include "platform/os/KvnGuid.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNode.h"
#include "registers/units/dmZaklady.h"
#include "testsupport/WzorzecTekstu.h"

#include <QFile>

namespace {

// The ward stay's XML document over a stay admitted at midnight of 2 March 2026, identifier fixed.
class OddzialXMLTest : public SzpitalTest {
protected:
    void SetUp() override {
        SzpitalTest::SetUp();
        for (const char* t : {"DELETE FROM RuchOddzialowy", "DELETE FROM NumeryRuchuSzpitalnego",
                              "DELETE FROM DaneRuchuSzpitalnego", "DELETE FROM Pobyty"})
            Db().Exec(QString::fromLatin1(t));
        program->Params.SetParamText(
            QStringLiteral("[TakNie]\nT=Tak\nN=Nie\n[TerminZgonu]\n1=Do 48 godzin\n"));
        obj->SetZaklad(kOddzial);
        obj->FieldByName(QStringLiteral("OddzialSzpitala"))->SetAsInteger(kOddzial);
        pobyt = NowyPobyt(Chwila(2026, 3, 2, 0, 0));
    }

    // The document of the stay opened afresh after the changes.
    XmlDocument Dokument(QString* tekst = nullptr) {
        obj->ZamknijWszystko();
        Otworz(pobyt);
        XmlDocument doc;
        const QString t = obj->UtworzXMLOddzialu(doc);
        if (tekst)
            *tekst = t;
        return XmlDocument::Parse(t.toUtf8());
    }

    void Ruch(const QString& przypisania, const QVariantList& wartosci = {}) {
        QVariantList p = wartosci;
        p << pobyt;
        Db().Exec(QStringLiteral("UPDATE RuchOddzialowy SET ") + przypisania +
                      QStringLiteral(" WHERE POBYT = :p"),
                  p);
    }

    int pobyt = 0;
    KvnGuidScope guid;
};

QStringList Nazwy(const XmlNode& n) {
    QStringList nazwy;
    for (const XmlAttribute& a : n.Attributes())
        nazwy << a.QualifiedName;
    return nazwy;
}

} // namespace

TEST_F(OddzialXMLTest, DeclarationIdentifierAndTheSameTextTwice) {
    QString pierwszy;
    const XmlDocument doc = Dokument(&pierwszy);
    EXPECT_TRUE(pierwszy.startsWith(
        QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<historia-choroby-oddzialu-szpitalnego")))
        << pierwszy.left(120).toStdString();
    EXPECT_EQ(obj->FieldByName(QStringLiteral("HistoriaChorobyXML"))->AsString(), pierwszy);
    const XmlNode root = doc.Root();
    EXPECT_EQ(root.Attribute(QStringLiteral("Id")), QStringLiteral("{00000000-0000-4000-8000-000000000001}"));
    // A midnight admission is a date; no discharge, no discharge date.
    EXPECT_EQ(root.Attribute(QStringLiteral("data-przyjecia-na-oddzial")), QStringLiteral("2026-03-02"));
    EXPECT_FALSE(root.HasAttribute(QStringLiteral("data-wypisu")));
    EXPECT_FALSE(root.HasAttribute(QStringLiteral("swiadczenie-dodatkowe")));
    // The sections that always stand, in their order.
    QStringList dzieci;
    for (const XmlNode& n : root.ChildElements())
        dzieci << n.LocalName();
    EXPECT_EQ(dzieci,
              (QStringList{QStringLiteral("pacjent"), QStringLiteral("badanie-pacjenta"),
                           QStringLiteral("karta-informacyjna"), QStringLiteral("karta-statystyczna")}));
    QString drugi;
    Dokument(&drugi);
    EXPECT_EQ(drugi, pierwszy);
}

// The document reads the stay's passes, entries, orders and drugs in one transaction, not in one
// of every statement's own; inside a caller's transaction it opens none.
TEST_F(OddzialXMLTest, TheDocumentIsReadInOneTransaction) {
    Dokument();
    obj->ZamknijWszystko();
    Otworz(pobyt);
    XmlDocument doc;
    FbCounts przed = FbCounters::Now();
    obj->UtworzXMLOddzialu(doc);
    EXPECT_EQ((FbCounters::Now() - przed).transactions, 1);
    module->RunReadOnly([&] {
        przed = FbCounters::Now();
        obj->UtworzXMLOddzialu(doc);
        EXPECT_EQ((FbCounters::Now() - przed).transactions, 0);
    });
}

TEST_F(OddzialXMLTest, TransportDischargeDeathAndCodesWithoutDescription) {
    Ruch(QStringLiteral("DOD_SWIADCZENIE = '4.23', CHOROBAZAS1 = 'J18'"));
    XmlDocument doc = Dokument();
    EXPECT_EQ(doc.Root().Attribute(QStringLiteral("swiadczenie-dodatkowe")),
              QStringLiteral("Transport pacjenta"));
    const XmlNode karta = doc.Root().FindChild(QStringLiteral("karta-statystyczna"));
    EXPECT_EQ(karta.Attribute(QStringLiteral("Choroba-zasadnicza")), QStringLiteral("J18"))
        << "alone, without \" : \"";

    const QStringList smierc = {QStringLiteral("data-zgonu"),
                                QStringLiteral("termin-zgonu"),
                                QStringLiteral("autopsja"),
                                QStringLiteral("bezposrednia-przyczyna-zgonu"),
                                QStringLiteral("wtorna-przyczyna-zgonu"),
                                QStringLiteral("wyjsciowa-przyczyna-zgonu"),
                                QStringLiteral("przyczyna-zgonu-po-sekcji")};
    for (const QString& n : smierc)
        EXPECT_FALSE(karta.HasAttribute(n)) << n.toStdString();

    Ruch(QStringLiteral("WYP_TRYB = '9', WYP_DATA = :w, STAN = 'Z', PRZZGONU1 = 'I21', PRZZGONU2 = 'I25', "
                        "PRZZGONU3 = 'I10', PRZZGONUSEK = 'I21', DANE = :d"),
         {Chwila(2026, 3, 9, 14), QStringLiteral("[Zgon]\r\nTerminZgonu=1\r\nAutopsja=T\r\n")});
    Db().Exec(QStringLiteral("UPDATE DaneRuchuSzpitalnego SET WYP_DATA = :w, STAN = 'Z' WHERE POBYT = :p"),
              {Chwila(2026, 3, 9, 14), pobyt});
    Db().Exec(QStringLiteral("UPDATE Pacjenci SET DATAZGONU = :d WHERE KLUCZ = :k"),
              {Chwila(2026, 3, 9, 14), kPacjent});
    doc = Dokument();
    EXPECT_EQ(doc.Root().Attribute(QStringLiteral("data-wypisu")), QStringLiteral("2026-03-09 14:00"));
    const XmlNode zgon = doc.Root().FindChild(QStringLiteral("karta-statystyczna"));
    QStringList brak;
    for (const QString& n : smierc)
        if (!zgon.HasAttribute(n))
            brak << n;
    EXPECT_TRUE(brak.isEmpty()) << brak.join(u' ').toStdString() << " of "
                                << Nazwy(zgon).join(u' ').toStdString();
    Db().Exec(QStringLiteral("UPDATE Pacjenci SET DATAZGONU = NULL WHERE KLUCZ = :k"), {kPacjent});
}

TEST_F(OddzialXMLTest, AdministrationsGroupTheirPositionsAndNumbersKeepTheirDecimals) {
    KvnDataSet pozycje;
    pozycje.AddField(QStringLiteral("HISTORIA"), KvnFieldType::Integer);
    pozycje.AddField(QStringLiteral("Osoba_historii"), KvnFieldType::String, 40);
    pozycje.AddField(QStringLiteral("Data_historii"), KvnFieldType::DateTime);
    pozycje.AddField(QStringLiteral("OpisPozycji"), KvnFieldType::String, 40);
    pozycje.AddField(QStringLiteral("DAWKA"), KvnFieldType::Float);
    pozycje.CreateDataSet();
    const struct {
        int historia;
        const char* lek;
        double dawka;
    } wiersze[] = {{1, "Ketonal", 2.5}, {1, "Paracetamol", 2.125}, {2, "Heparyna", 1}};
    for (const auto& w : wiersze) {
        pozycje.Append();
        pozycje.FieldByName(QStringLiteral("HISTORIA")).SetAsInteger(w.historia);
        pozycje.FieldByName(QStringLiteral("Osoba_historii")).SetAsString(QStringLiteral("Nowak Anna"));
        pozycje.FieldByName(QStringLiteral("Data_historii"))
            .SetAsDateTime(Chwila(2026, 3, 3, 8 + w.historia));
        pozycje.FieldByName(QStringLiteral("OpisPozycji")).SetAsString(QString::fromLatin1(w.lek));
        pozycje.FieldByName(QStringLiteral("DAWKA")).SetAsFloat(w.dawka);
        pozycje.Post();
    }
    TKvnXMLNode root;
    TobjSzpitala::FarmakoterapiaZPozycji(root, pozycje);
    XmlDocument doc = XmlDocument::Create(QStringLiteral("d"));
    root.SaveToXMLNode(doc.Root());
    const XmlNode farmakoterapia = doc.Root().FindChild(QStringLiteral("Farmakoterapia"));
    const std::vector<XmlNode> podania = farmakoterapia.FindChildren(QStringLiteral("Podanie-lekow"));
    ASSERT_EQ(podania.size(), 2u);
    EXPECT_EQ(podania[0].Attribute(QStringLiteral("Data")), QStringLiteral("2026-03-03 09:00"));
    const std::vector<XmlNode> leki = podania[0].FindChildren(QStringLiteral("Podanie-leku"));
    ASSERT_EQ(leki.size(), 2u);
    EXPECT_EQ(leki[0].Attribute(QStringLiteral("Dawka")), QStringLiteral("2.50"));
    EXPECT_EQ(leki[1].Attribute(QStringLiteral("Dawka")), QStringLiteral("2.125"));
    EXPECT_EQ(podania[1].FindChildren(QStringLiteral("Podanie-leku")).size(), 1u);

    EXPECT_EQ(TobjSzpitala::PoleIOpis(QStringLiteral("J18"), QString()), QStringLiteral("J18"));
    EXPECT_EQ(TobjSzpitala::PoleIOpis(QStringLiteral("J18"), QStringLiteral("Zapalenie płuc")),
              QStringLiteral("J18 : Zapalenie płuc"));
    EXPECT_EQ(TobjSzpitala::PoleIOpis(QString(), QStringLiteral("opis")), QString());
}

TEST_F(OddzialXMLTest, PhysicianOrderAndWardProcedureDocuments) {
    program->Params.SetParamText(
        QStringLiteral("[GodzPodaniaLekow]\n08=8:00\n20=20:00\n[RodzajeDiet]\nL=lekkostrawna\n"));
    Db().Exec(QStringLiteral("INSERT INTO Zlecenia (KLUCZ, PACJENT, POBYT, ZAKLAD, TYP, DATA, DIETA) "
                             "VALUES (9301, :p, :b, :z, 'F', :d, 'L')"),
              {kPacjent, pobyt, kOddzial, Chwila(2026, 3, 3, 9)});
    const struct {
        int klucz;
        const char* nazwa;
        double ilosc;
        const char* godziny;
    } pozycje[] = {{9311, "Ketonal", 2.5, "08;20"}, {9312, "Heparyna", 2.125, "20"}};
    for (const auto& p : pozycje)
        Db().Exec(
            QStringLiteral("INSERT INTO Poz_zlec_lekow (KLUCZ, ZLECENIE, POBYT, POZYCJA, NAZWAIOPIS, ILOSC, "
                           "GODZ_PODANIA, DATA_OD) VALUES (:k, 9301, :b, :k2, :n, :i, :g, :d)"),
            {p.klucz, pobyt, p.klucz, QString::fromLatin1(p.nazwa), p.ilosc, QString::fromLatin1(p.godziny),
             Chwila(2026, 3, 3, 9)});
    obj->ZamknijWszystko();
    Otworz(pobyt);
    XmlDocument doc;
    const QString tekst = obj->UtworzXMLZleceniaLekarskiego(doc, 9301);
    const XmlDocument zlecenie = XmlDocument::Parse(tekst.toUtf8());
    EXPECT_EQ(zlecenie.Root().LocalName(), QStringLiteral("historia-choroby-zlecenie-lekarskie"));
    EXPECT_EQ(zlecenie.Root().Attribute(QStringLiteral("oddzial-szpitala")), QStringLiteral("Oddział 701"));
    const XmlNode naglowek = zlecenie.Root().FindChild(QStringLiteral("zlecenie-lekarskie"));
    EXPECT_EQ(naglowek.Attribute(QStringLiteral("data")), QStringLiteral("2026-03-03 09:00"));
    EXPECT_EQ(naglowek.Attribute(QStringLiteral("dieta")), QStringLiteral("lekkostrawna"));
    const std::vector<XmlNode> p = naglowek.FindChildren(QStringLiteral("pozycja-zlecenia"));
    ASSERT_EQ(p.size(), 2u);
    // By name within the order.
    EXPECT_EQ(p[0].Attribute(QStringLiteral("nazwa")), QStringLiteral("Heparyna"));
    EXPECT_EQ(p[0].Attribute(QStringLiteral("dawka")), QStringLiteral("2.125"));
    EXPECT_EQ(p[1].Attribute(QStringLiteral("dawka")), QStringLiteral("2.50"));
    EXPECT_EQ(p[1].Attribute(QStringLiteral("godzina-podania")), QStringLiteral("8:00, 20:00"));

    // The ward stay's document has the order with both positions.
    QString oddzialu;
    const XmlDocument stay = Dokument(&oddzialu);
    const XmlNode zlecenia = stay.Root().FindChild(QStringLiteral("zlecenia-lekarskie"));
    ASSERT_FALSE(zlecenia.IsNull()) << oddzialu.toStdString();
    EXPECT_EQ(zlecenia.FindChildren(QStringLiteral("zlecenie-lekarskie")).size(), 1u);

    // A procedure document without that entry has only its head and the patient.
    const XmlDocument procedura =
        XmlDocument::Parse(obj->UtworzXMLProceduryOddzialu(doc, 999999, nullptr).toUtf8());
    EXPECT_EQ(procedura.Root().LocalName(), QStringLiteral("historia-choroby-procedura"));
    EXPECT_TRUE(procedura.Root().FindChild(QStringLiteral("Procedura")).IsNull());
    EXPECT_FALSE(procedura.Root().FindChild(QStringLiteral("pacjent")).IsNull());

    // The admission-room document of a hospital admission names the ward it went to.
    const XmlDocument wrotnia = XmlDocument::Parse(obj->UtworzXMLWrotnii(doc).toUtf8());
    EXPECT_EQ(wrotnia.Root().LocalName(), QStringLiteral("historia-choroby-w-izbie-przyjec"));
    EXPECT_EQ(wrotnia.Root().Attribute(QStringLiteral("decyzja")), QStringLiteral("Przyjęcie do szpitala"));
    EXPECT_EQ(wrotnia.Root().Attribute(QStringLiteral("na-oddzial")), QStringLiteral("Oddział 701"));
    EXPECT_EQ(wrotnia.Root().Attribute(QStringLiteral("data-przyjecia")), QStringLiteral("2026-03-02"));
}

TEST_F(OddzialXMLTest, ObservationsAndNursingEntriesOfTheWard) {
    Db().Exec(QStringLiteral("DELETE FROM Historia"));
    Db().Exec(QStringLiteral("DELETE FROM Osoby WHERE KLUCZ = 771"));
    Db().Exec(QStringLiteral("INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE) VALUES (771, 'Wiśniewska', 'Ewa')"));
    Db().Exec(QStringLiteral(
                  "INSERT INTO Historia (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, DATA, TYP, RODZAJ, OSOBA, "
                  "UWAGI) VALUES (9401, :p, :b, 1, :z, :d, 'S', 'S', 771, 'Bez zmian')"),
              {kPacjent, pobyt, kOddzial, Chwila(2026, 3, 3, 9)});
    Db().Exec(QStringLiteral(
                  "INSERT INTO Historia (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, DATA, TYP, RODZAJ, OSOBA, "
                  "DANE) VALUES (9402, :p, :b, 1, :z, :d, 'C', 'C', 771, :dane)"),
              {kPacjent, pobyt, kOddzial, Chwila(2026, 3, 3, 10),
               QStringLiteral("[KartaGoraczkowa]\r\nCieplotaCiala=36,6\r\nTetno=72\r\nCisnienie1=120\r\n"
                              "Cisnienie2=80\r\n")});
    const XmlDocument doc = Dokument();
    const XmlNode obserwacja =
        doc.Root().FindChild(QStringLiteral("Wykonane-obserwacje")).FindChild(QStringLiteral("Obserwacja"));
    ASSERT_FALSE(obserwacja.IsNull());
    EXPECT_EQ(obserwacja.Attribute(QStringLiteral("lekarz")), QStringLiteral("Wiśniewska Ewa"));
    EXPECT_EQ(obserwacja.FindChild(QStringLiteral("tresc-obserwacji")).Text(), QStringLiteral("Bez zmian"));
    const XmlNode pielegniarka = doc.Root()
                                     .FindChild(QStringLiteral("Obserwacje-i-dzialania-pielegniarki"))
                                     .FindChild(QStringLiteral("Obserwacja-dzialanie"));
    ASSERT_FALSE(pielegniarka.IsNull());
    EXPECT_EQ(pielegniarka.Attribute(QStringLiteral("riririvozedu")), QStringLiteral("Wiśniewska Ewa"));
    EXPECT_EQ(pielegniarka.Attribute(QStringLiteral("Cieplota-ciala")), QStringLiteral("36.60"));
    EXPECT_EQ(pielegniarka.Attribute(QStringLiteral("Tetno")), QStringLiteral("72.00"));
    EXPECT_EQ(pielegniarka.Attribute(QStringLiteral("Cisnienie")), QStringLiteral("120/80"));
}

// Each observation and nursing entry carries the pages of the ward's form set for its kind, with
// the values its record holds; an entry without values on a page has no such page.
TEST_F(OddzialXMLTest, ObservationAndNursingEntriesCarryTheirTypedPages) {
    Db().Exec(QStringLiteral("DELETE FROM Historia"));
    Db().Exec(QStringLiteral("DELETE FROM Osoby WHERE KLUCZ = 771"));
    Db().Exec(QStringLiteral("INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE) VALUES (771, 'Wiśniewska', 'Ewa')"));
    const struct {
        int klucz;
        const char* ident;
        const char* nazwa;
        const char* typ;
        int formatka;
    } pojecia[] = {{9511, "STAN", "Stan ogólny", "C", 9501},
                   {9512, "BOL", "Ból w skali", "I", 9501},
                   {9513, "SATURACJA", "Saturacja", "N", 9502},
                   {9514, "ODLEZYNY", "Odleżyny", "C", 9503}};
    const struct {
        int klucz;
        const char* ident;
        const char* nazwa;
        int zestaw;
    } formatki[] = {{9501, "OBSLEK", "Obserwacja lekarska", 9521},
                    {9502, "PARAM", "Parametry", 9521},
                    {9503, "PIEL", "Pielęgnacja", 9522}};
    for (const auto& f : formatki) {
        Db().Exec(QStringLiteral("INSERT INTO Formatki (KLUCZ, IDENT, NAZWA, OPIS) VALUES (:k, :i, :n, '')"),
                  {f.klucz, QString::fromLatin1(f.ident), QString::fromUtf8(f.nazwa)});
        Db().Exec(QStringLiteral("INSERT INTO Zestawy (ZESTAW, FORMATKA) VALUES (:z, :f)"),
                  {f.zestaw, f.klucz});
    }
    for (const auto& p : pojecia) {
        Db().Exec(
            QStringLiteral("INSERT INTO Pojecia (KLUCZ, IDENT, NAZWA, TYPWARTOSCI) VALUES (:k, :i, :n, :t)"),
            {p.klucz, QString::fromLatin1(p.ident), QString::fromUtf8(p.nazwa), QString::fromLatin1(p.typ)});
        Db().Exec(QStringLiteral("INSERT INTO Pola (FORMATKA, POJECIE) VALUES (:f, :p)"),
                  {p.formatka, p.klucz});
    }
    Db().Exec(QStringLiteral("UPDATE Zaklady SET ZESTAWOBS = '9521', ZESTAWPIEL = '9522' WHERE KLUCZ = :z"),
              {kOddzial});
    const struct {
        int klucz;
        const char* typ;
        int godzina;
        const char* uwagi;
        const char* dane;
    } wpisy[] = {{9531, "S", 9, "Bez zmian", "[MEMDANE]\r\nSTAN=dobry\r\nBOL=2\r\nSATURACJA=97,5\r\n"},
                 {9532, "S", 18, "Gorączka", "[MEMDANE]\r\nSTAN=średni\r\n"},
                 {9533, "S", 21, "Sen spokojny", ""},
                 {9534, "C", 10, "Zmiana opatrunku",
                  "[KartaGoraczkowa]\r\nCieplotaCiala=36,6\r\n[MEMDANE]\r\nODLEZYNY=brak\r\n"}};
    for (const auto& w : wpisy)
        Db().Exec(
            QStringLiteral("INSERT INTO Historia (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, DATA, TYP, RODZAJ, "
                           "OSOBA, UWAGI, DANE) VALUES (:k, :p, :b, 1, :z, :d, :t, :t2, 771, :u, :dane)"),
            {w.klucz, kPacjent, pobyt, kOddzial, Chwila(2026, 3, 3, w.godzina), QString::fromLatin1(w.typ),
             QString::fromLatin1(w.typ), QString::fromUtf8(w.uwagi), QString::fromUtf8(w.dane)});
    // The audit times of the stay and the ward row are fixed, for the text to stay the same.
    for (const char* tabela : {"Pobyty", "RuchOddzialowy"})
        Db().Exec(QStringLiteral("UPDATE %1 SET UTWORZONO = :u WHERE %2 = :p")
                      .arg(QLatin1String(tabela),
                           QLatin1String(tabela == std::string_view("Pobyty") ? "KLUCZ" : "POBYT")),
                  {Chwila(2026, 3, 2, 0, 5), pobyt});
    // So are the book numbers, which otherwise depend on the stays made before.
    Db().Exec(QStringLiteral("UPDATE RuchOddzialowy SET NUMER = 12 WHERE POBYT = :p"), {pobyt});
    Db().Exec(QStringLiteral("UPDATE NumeryRuchuSzpitalnego SET NUMER = 34 WHERE KLUCZDANYCH IN "
                             "(SELECT KLUCZ FROM DaneRuchuSzpitalnego WHERE POBYT = :p)"),
              {pobyt});
    obj->dmZaklady()->ZakladyOtworz(0);
    obj->dmZaklady()->ZakladyOtworz(kOddzial);
    QString tekst;
    const XmlDocument doc = Dokument(&tekst);
    Db().Exec(QStringLiteral("UPDATE Zaklady SET ZESTAWOBS = NULL, ZESTAWPIEL = NULL WHERE KLUCZ = :z"),
              {kOddzial});
    const std::vector<XmlNode> obserwacje = doc.Root()
                                                .FindChild(QStringLiteral("Wykonane-obserwacje"))
                                                .FindChildren(QStringLiteral("Obserwacja"));
    ASSERT_EQ(obserwacje.size(), 3u) << tekst.toStdString();
    // Every page of the set stands, holding the values the entry has.
    QStringList strony;
    for (const XmlNode& o : obserwacje) {
        QStringList s;
        for (const XmlNode& n : o.ChildElements())
            s << n.LocalName() + u'(' + Nazwy(n).join(u' ') + u')';
        strony << s.join(u',');
    }
    EXPECT_EQ(strony,
              (QStringList{QStringLiteral("tresc-obserwacji(),Obserwacja-lekarska(Bol-w-skali Stan-ogolny),"
                                          "Parametry(Saturacja)"),
                           QStringLiteral("tresc-obserwacji(),Obserwacja-lekarska(Stan-ogolny),Parametry()"),
                           QStringLiteral("tresc-obserwacji(),Obserwacja-lekarska(),Parametry()")}));
    ZgodnyZWzorcem(tekst, QStringLiteral("hospital/stay/tests/data/oddzial_xml/obserwacje.xml"));
}

// The ward stay's document names the ordering doctor and the authors of its rows as the order's
// own description and the single-order document do, each person by his own name.
TEST_F(OddzialXMLTest, OrderingDoctorsAndAuthorsAreNamedRowByRow) {
    Db().Exec(QStringLiteral("DELETE FROM Osoby WHERE KLUCZ IN (781, 782)"));
    Db().Exec(QStringLiteral("INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE) VALUES (781, 'Wiśniewska', 'Ewa')"));
    Db().Exec(QStringLiteral("INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE) VALUES (782, 'Żak', 'Łukasz')"));
    const struct {
        int zlecenie;
        int lekarz;
        int godzina;
    } zlecenia[] = {{9601, 781, 9}, {9602, 782, 10}, {9603, 781, 11}};
    for (const auto& z : zlecenia) {
        Db().Exec(QStringLiteral("INSERT INTO Zlecenia (KLUCZ, PACJENT, POBYT, ZAKLAD, TYP, DATA, ZLC_OSOBA, "
                                 "UTWORZYL, UTWORZONO) VALUES (:k, :p, :b, :z, 'F', :d, :l, :u, :d2)"),
                  {z.zlecenie, kPacjent, pobyt, kOddzial, Chwila(2026, 3, 3, z.godzina), z.lekarz, z.lekarz,
                   Chwila(2026, 3, 3, z.godzina)});
        // The position written by the other doctor.
        Db().Exec(
            QStringLiteral("INSERT INTO Poz_zlec_lekow (KLUCZ, ZLECENIE, POBYT, POZYCJA, NAZWAIOPIS, ILOSC, "
                           "DATA_OD, UTWORZYL, UTWORZONO) VALUES (:k, :z, :b, 1, 'Lek', 1, :d, :u, :d2)"),
            {z.zlecenie + 10, z.zlecenie, pobyt, Chwila(2026, 3, 3, z.godzina), 781 + 782 - z.lekarz,
             Chwila(2026, 3, 3, z.godzina)});
    }
    const XmlDocument doc = Dokument();
    const std::vector<XmlNode> naglowki = doc.Root()
                                              .FindChild(QStringLiteral("zlecenia-lekarskie"))
                                              .FindChildren(QStringLiteral("zlecenie-lekarskie"));
    ASSERT_EQ(naglowki.size(), 3u);
    XmlDocument pojedynczy;
    for (size_t i = 0; i < naglowki.size(); ++i) {
        const XmlDocument jeden =
            XmlDocument::Parse(obj->UtworzXMLZleceniaLekarskiego(pojedynczy, zlecenia[i].zlecenie).toUtf8());
        const XmlNode wzor = jeden.Root().FindChild(QStringLiteral("zlecenie-lekarskie"));
        EXPECT_EQ(naglowki[i].Attribute(QStringLiteral("lekarz")), wzor.Attribute(QStringLiteral("lekarz")));
        EXPECT_EQ(naglowki[i].Attribute(QStringLiteral("Utworzenie")),
                  wzor.Attribute(QStringLiteral("Utworzenie")));
        const XmlNode pozycja = naglowki[i].FindChild(QStringLiteral("pozycja-zlecenia"));
        EXPECT_EQ(pozycja.Attribute(QStringLiteral("Utworzenie")),
                  wzor.FindChild(QStringLiteral("pozycja-zlecenia")).Attribute(QStringLiteral("Utworzenie")));
    }
    EXPECT_EQ(naglowki[1].Attribute(QStringLiteral("lekarz")), QStringLiteral("Żak Łukasz"));
    EXPECT_TRUE(naglowki[0]
                    .FindChild(QStringLiteral("pozycja-zlecenia"))
                    .Attribute(QStringLiteral("Utworzenie"))
                    .endsWith(QStringLiteral(" : Żak Łukasz")));
    EXPECT_TRUE(naglowki[1]
                    .FindChild(QStringLiteral("pozycja-zlecenia"))
                    .Attribute(QStringLiteral("Utworzenie"))
                    .endsWith(QStringLiteral(" : Wiśniewska Ewa")));
}

TEST_F(OddzialXMLTest, TheStaysDocumentCarriesTheDrugsGivenOnTheWard) {
    for (const char* t : {"DELETE FROM PozycjaObrotu", "DELETE FROM Historia", "DELETE FROM WMagazynie"})
        Db().Exec(QString::fromLatin1(t));
    Db().Exec(
        QStringLiteral("INSERT INTO Produkty (KLUCZ, NAZWA_HANDLOWA, JM, OPIS_1) VALUES (9321, 'Ketonal', "
                       "'mg', 'tabl.')"));
    Db().Exec(
        QStringLiteral("INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, ILOSC) VALUES (9322, :z, 9321, 5)"),
        {kOddzial});
    const int wizyta =
        Db().Count(QStringLiteral("SELECT WIZYTA FROM RuchOddzialowy WHERE POBYT = :p"), {pobyt});
    // Two drugs of an administration on the ward; one of another unit stays out.
    const struct {
        int historia;
        int zaklad;
        int pozycje;
    } podania[] = {{9331, kOddzial, 2}, {9332, kOddzial2, 1}};
    int pozycja = 9340;
    for (const auto& p : podania) {
        Db().Exec(QStringLiteral(
                      "INSERT INTO Historia (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, RODZAJ, DATA) VALUES "
                      "(:k, :p, :s, :w, :z, 'L', :d)"),
                  {p.historia, kPacjent, pobyt, wizyta, p.zaklad, Chwila(2026, 3, 3, 9)});
        for (int i = 0; i < p.pozycje; ++i)
            Db().Exec(
                QStringLiteral(
                    "INSERT INTO PozycjaObrotu (KLUCZ, OBROTYMAGAZYNU, HISTORIA, PACJENT, POBYT, WMAGAZYNIE, "
                    "DAWKA, ILOSC) VALUES (:k, 1, :h, :p, :s, 9322, :d, 1)"),
                {++pozycja, p.historia, kPacjent, pobyt, 100.0 * (i + 1)});
    }
    const XmlDocument doc = Dokument();
    const std::vector<XmlNode> grupy =
        doc.Root().FindChild(QStringLiteral("Farmakoterapia")).FindChildren(QStringLiteral("Podanie-lekow"));
    ASSERT_EQ(grupy.size(), 1u);
    EXPECT_EQ(grupy[0].Attribute(QStringLiteral("Data")), QStringLiteral("2026-03-03 09:00"));
    const std::vector<XmlNode> leki = grupy[0].FindChildren(QStringLiteral("Podanie-leku"));
    ASSERT_EQ(leki.size(), 2u);
    EXPECT_EQ(leki[0].Attribute(QStringLiteral("Nazwa")), QStringLiteral("Ketonal"));
    EXPECT_EQ(leki[1].Attribute(QStringLiteral("Dawka")), QStringLiteral("200.00"));
    EXPECT_EQ(leki[0].Attribute(QStringLiteral("JM")), QStringLiteral("mg"));
}

TEST_F(OddzialXMLTest, TheStaysDocumentCarriesThePrescriptionsIssuedOnTheWard) {
    for (const char* t : {"DELETE FROM Recepty", "DELETE FROM NaglowekRecepty"})
        Db().Exec(QString::fromLatin1(t));
    const int wizyta =
        Db().Count(QStringLiteral("SELECT WIZYTA FROM RuchOddzialowy WHERE POBYT = :p"), {pobyt});
    // Two drugs prescribed on the ward; a prescription of another ward stays out.
    const struct {
        int klucz;
        int zaklad;
        const char* numer;
        QStringList leki;
    } recepty[] = {
        {9351, kOddzial, "0000001", {QStringLiteral("Ketonal 100 mg"), QStringLiteral("Controloc")}},
        {9352, kOddzial2, "0000002", {QStringLiteral("Morfina")}}};
    int pozycja = 9360;
    for (const auto& r : recepty) {
        Db().Exec(
            QStringLiteral("INSERT INTO NaglowekRecepty (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, NUMER, "
                           "DATAWYSTAWIENIA, TYPRECEPTY, LP) VALUES (:k, :p, :s, :z, :w, :n, :d, '8', 1)"),
            {r.klucz, kPacjent, pobyt, r.zaklad, wizyta, QString::fromLatin1(r.numer),
             Chwila(2026, 3, 4, 10)});
        for (int i = 0; i < r.leki.size(); ++i)
            Db().Exec(
                QStringLiteral("INSERT INTO Recepty (KLUCZ, POBYT, RECEPTA, POZYCJA, NAZWAIOPIS, ILOSC) "
                               "VALUES (:k, :s, :r, :i, :n, '1')"),
                {++pozycja, pobyt, r.klucz, i + 1, r.leki.at(i)});
    }
    const XmlDocument doc = Dokument();
    const std::vector<XmlNode> lista =
        doc.Root().FindChild(QStringLiteral("Wystawione-recepty")).FindChildren(QStringLiteral("Recepta"));
    ASSERT_EQ(lista.size(), 1u);
    EXPECT_EQ(lista[0].Attribute(QStringLiteral("Numer")), QStringLiteral("0000001"));
    EXPECT_EQ(lista[0].Attribute(QStringLiteral("Data-wystawienia")), QStringLiteral("2026-03-04"));
    QStringList leki;
    for (const XmlNode& p : lista[0].FindChildren(QStringLiteral("Pozycja-recepty")))
        leki << p.Attribute(QStringLiteral("nazwa"));
    EXPECT_EQ(leki, recepty[0].leki);
}
