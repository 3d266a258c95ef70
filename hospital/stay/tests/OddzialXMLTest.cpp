#include "hospital/stay/tests/SzpitalTestBed.h"
#include "helpers/xml/KvnXMLNode.h"
#include "platform/os/KvnGuid.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNode.h"

namespace {

// The ward stay's XML document over a stay admitted at midnight of 2 March 2026, identifier fixed.
class OddzialXMLTest : public SzpitalTest {
protected:
    void SetUp() override {
        SzpitalTest::SetUp();
        for (const char* t : {"DELETE FROM RuchOddzialowy", "DELETE FROM NumeryRuchuSzpitalnego",
                              "DELETE FROM DaneRuchuSzpitalnego", "DELETE FROM Pobyty"})
            Db().Exec(QString::fromLatin1(t));
        program->Params.SetParamText(QStringLiteral("[TakNie]\nT=Tak\nN=Nie\n[TerminZgonu]\n1=Do 48 godzin\n"));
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
        Db().Exec(QStringLiteral("UPDATE RuchOddzialowy SET ") + przypisania + QStringLiteral(" WHERE POBYT = :p"), p);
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
    EXPECT_TRUE(pierwszy.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<historia-choroby-oddzialu-szpitalnego")))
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
    EXPECT_EQ(dzieci, (QStringList{QStringLiteral("pacjent"), QStringLiteral("badanie-pacjenta"),
                                   QStringLiteral("karta-informacyjna"), QStringLiteral("karta-statystyczna")}));
    QString drugi;
    Dokument(&drugi);
    EXPECT_EQ(drugi, pierwszy);
}

TEST_F(OddzialXMLTest, TransportDischargeDeathAndCodesWithoutDescription) {
    Ruch(QStringLiteral("DOD_SWIADCZENIE = '4.23', CHOROBAZAS1 = 'J18'"));
    XmlDocument doc = Dokument();
    EXPECT_EQ(doc.Root().Attribute(QStringLiteral("swiadczenie-dodatkowe")), QStringLiteral("Transport pacjenta"));
    const XmlNode karta = doc.Root().FindChild(QStringLiteral("karta-statystyczna"));
    EXPECT_EQ(karta.Attribute(QStringLiteral("Choroba-zasadnicza")), QStringLiteral("J18")) << "alone, without \" : \"";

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
    Db().Exec(QStringLiteral("UPDATE Pacjenci SET DATAZGONU = :d WHERE KLUCZ = :k"), {Chwila(2026, 3, 9, 14), kPacjent});
    doc = Dokument();
    EXPECT_EQ(doc.Root().Attribute(QStringLiteral("data-wypisu")), QStringLiteral("2026-03-09 14:00"));
    const XmlNode zgon = doc.Root().FindChild(QStringLiteral("karta-statystyczna"));
    QStringList brak;
    for (const QString& n : smierc)
        if (!zgon.HasAttribute(n))
            brak << n;
    EXPECT_TRUE(brak.isEmpty()) << brak.join(u' ').toStdString() << " of " << Nazwy(zgon).join(u' ').toStdString();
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
        pozycje.FieldByName(QStringLiteral("Data_historii")).SetAsDateTime(Chwila(2026, 3, 3, 8 + w.historia));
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
