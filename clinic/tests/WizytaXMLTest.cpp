#include "clinic/dmRuchPrzychodni.h"
#include "clinic/oPrzychodnia.h"
#include "clinic/tests/PrzychodniaTestBed.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnParamList.h"
#include "platform/os/KvnClock.h"
#include "platform/os/KvnGuid.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNode.h"
#include "registers/records/dmHistoria.h"
#include "testsupport/WzorzecTekstu.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

// The office visit's XML document, short and full, of one visit of 10 March 2026 seen two days
// later, compared with the documents kept with the tests (KVN_ZAPISZ_WZORCE=1 writes them anew).
namespace {

constexpr int kPoradnia = 8971;
constexpr int kLekarz = 8972;
constexpr int kPacjent = 8973;

class WizytaXMLTest : public PrzychodniaTestBed {
protected:
    static void SetUpTestSuite() {
        PrzychodniaTestBed::SetUpTestSuite();
        database->Exec(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (:k, 'Poradnia "
                                      "kardiologiczna', 'P')"),
                       {kPoradnia});
        database->Exec(QStringLiteral("INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE) VALUES (:k, 'Kos', 'Adam')"),
                       {kLekarz});
        database->Exec(
            QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, PLEC, PESEL, KASACHORYCH) "
                           "VALUES (:k, 'Wilk', 'Jan', 'M', '80010112345', '07')"),
            {kPacjent});
    }

    void SetUp() override {
        PrzychodniaTestBed::SetUp();
        obj->dmBadanie = new TdmHistoria();
        OtworzGabinet(kPoradnia, kLekarz, QDate(2026, 3, 10));
        obj->UtworzWizyteGabinetu(kPacjent, true, 0, {}, false);
        Ustaw("CHOROBAZAS1", QStringLiteral("X99X"));
        Ustaw("SKR_LEK_NI", QStringLiteral("Nowak Anna"));
        Ustaw("UWAGI", QStringLiteral("Pacjent po zawale"));
        Ustaw("INFORMACJADLAKIERUJACEGO", QStringLiteral("T"));
        TKvnMemoRecordDataSet& memo = *obj->dmRuchPrzychodni()->RuchPrzychodniMemo();
        memo.Edit();
        const struct {
            const char* pole;
            QVariant wartosc;
        } pola[] = {{"Rozpoznanie", QStringLiteral("Nadciśnienie tętnicze")},
                    {"WywiadLekarski", QStringLiteral("Bóle w klatce")},
                    {"Zalecenia", QStringLiteral("Kontrola za miesiąc")},
                    {"LK_opis", QStringLiteral("Konsultacja kardiologiczna")},
                    {"LK_skier_spec", 3},
                    {"LK_wsk_farm", QStringLiteral("Bez zmian")}};
        for (const auto& p : pola)
            memo.FieldByName(QString::fromLatin1(p.pole)).SetAsVariant(p.wartosc);
        memo.Post();
    }

    void Ustaw(const char* pole, const QString& wartosc) {
        obj->dmRuchPrzychodni()
            ->RuchPrzychodni()
            ->FieldByName(QString::fromLatin1(pole))
            .SetAsString(wartosc);
    }

    QString Dokument(bool pelny) {
        XmlDocument doc;
        return obj->UtworzXMLWizytyWGabinecie(doc, pelny);
    }

    static void ZgodnyZWzorcem(const QString& tekst, const char* plik) {
        ::ZgodnyZWzorcem(tekst, QStringLiteral("clinic/tests/data/wizyta_xml/") + QString::fromLatin1(plik));
    }

    KvnClockScope zegar{QDateTime(QDate(2026, 3, 12), QTime(12, 0))};
    KvnInteractionScope interaction;
};

TEST_F(WizytaXMLTest, TheShortAndTheFullFormOfAVisitNeverSaved) {
    KvnGuidScope guid;
    const QString krotki = Dokument(false);
    EXPECT_TRUE(krotki.startsWith(
        QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ambulatoryjna-historia-choroby")));
    EXPECT_EQ(obj->FieldByName(QStringLiteral("HistoriaChorobyXML"))->AsString(), krotki);
    ZgodnyZWzorcem(krotki, "krotki.xml");
    ZgodnyZWzorcem(Dokument(true), "pelny.xml");
}

TEST_F(WizytaXMLTest, TheDocumentParsesWithItsOwnIdentifierAndTheAuditOnceSaved) {
    program->UserKey = kLekarz;
    obj->ZapiszPobytGabinetu(true);
    const XmlDocument doc = XmlDocument::Parse(Dokument(false).toUtf8());
    const XmlNode root = doc.Root();
    EXPECT_TRUE(QRegularExpression(
                    QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"))
                    .match(root.Attribute(QStringLiteral("Id")))
                    .hasMatch())
        << root.Attribute(QStringLiteral("Id")).toStdString();
    EXPECT_TRUE(root.Attribute(QStringLiteral("Utworzenie")).endsWith(QStringLiteral(" : Kos Adam")))
        << root.Attribute(QStringLiteral("Utworzenie")).toStdString();
    const QString numer = root.Attribute(QStringLiteral("nr-w-ksiedze-glownej"));
    EXPECT_FALSE(numer.isEmpty()) << "a saved visit has its number in the book";
    EXPECT_EQ(numer, Tekst(obj->dmRuchPrzychodni()->RuchPrzychodni(), QStringLiteral("NUMER")));
    QString choroba;
    for (const XmlNode& n : root.ChildElements())
        if (n.LocalName() == u"rozpoznanie")
            choroba = n.Attribute(QStringLiteral("Choroba-zasadnicza"));
    EXPECT_EQ(choroba, QStringLiteral("X99X")) << "a code without a description stands alone";
}

TEST_F(WizytaXMLTest, NoInformationForTheReferringDoctorUnlessTheVisitGaveItAndAnEmptyReferral) {
    Ustaw("INFORMACJADLAKIERUJACEGO", QStringLiteral("N"));
    Ustaw("SKR_LEK_NI", QString());
    const XmlDocument doc = XmlDocument::Parse(Dokument(true).toUtf8());
    QStringList dzieci;
    for (const XmlNode& n : doc.Root().ChildElements())
        dzieci << n.LocalName();
    EXPECT_FALSE(dzieci.contains(QStringLiteral("informacja-dla-lekarza-kierujacego")))
        << dzieci.join(u',').toStdString();
    EXPECT_TRUE(dzieci.contains(QStringLiteral("karta-informacyjna")));
    std::size_t atrybuty = 1;
    for (const XmlNode& n : doc.Root().ChildElements())
        if (n.LocalName() == u"skierowanie")
            atrybuty = n.Attributes().size();
    EXPECT_EQ(atrybuty, 0u) << "a visit without a referral keeps the element, empty";
}

// The further-treatment choice is kept in its own section "LekKier:LK_skier_spec" under an empty
// key, and the document's "dalsze-leczenie" follows it. A record written before keeps it as the
// key LK_skier_spec of [LekKier]: it is read too, the own section winning, and its next write
// moves the value.
TEST_F(WizytaXMLTest, TheFurtherTreatmentIsReadFromItsOwnSectionAndFromOlderRecords) {
    TKvnMemoRecordDataSet& memo = *obj->dmRuchPrzychodni()->RuchPrzychodniMemo();
    KvnField& dane = obj->dmRuchPrzychodni()->RuchPrzychodni()->FieldByName(QStringLiteral("DANE"));
    const auto zapisane = [&dane] { return TKvnParamList(dane.AsString()); };
    EXPECT_TRUE(dane.AsString().contains(QStringLiteral("[LekKier:LK_skier_spec]")))
        << dane.AsString().toStdString();
    EXPECT_EQ(zapisane().ReadAsInteger(QStringLiteral("LekKier:LK_skier_spec"), QString(), 0), 3);
    EXPECT_FALSE(zapisane().IsKey(QStringLiteral("LekKier"), QStringLiteral("LK_skier_spec")));

    const auto dalszeLeczenie = [this] {
        const XmlDocument doc = XmlDocument::Parse(Dokument(true).toUtf8());
        for (const XmlNode& n : doc.Root().ChildElements())
            if (n.LocalName() == u"informacja-dla-lekarza-kierujacego")
                return n.Attribute(QStringLiteral("dalsze-leczenie"));
        return QStringLiteral("(brak)");
    };
    const struct {
        const char* tekst;
        int wartosc;
        const char* opis;
    } zapisy[] = {
        {"[LekKier:LK_skier_spec]\r\n=1\r\n", 1, "wymaga dalszego leczenia w poradni  specjalistycznej"},
        {"[LekKier]\r\nLK_opis=x\r\nLK_skier_spec=2\r\n", 2, "wydano skierowanie na hospitalizację"},
        {"[LekKier]\r\nLK_skier_spec=2\r\n[LekKier:LK_skier_spec]\r\n=1\r\n", 1,
         "wymaga dalszego leczenia w poradni  specjalistycznej"},
        {"[LekKier]\r\nLK_skier_spec_gdzie=Poradnia\r\n", 0,
         "nie wymaga aktualnie leczenia w  poradni specjalistycznej"},
    };
    for (const auto& z : zapisy) {
        Ustaw("DANE", QString::fromLatin1(z.tekst));
        memo.ReadDataFields();
        EXPECT_EQ(memo.FieldByName(QStringLiteral("LK_skier_spec")).AsInteger(), z.wartosc) << z.tekst;
        EXPECT_EQ(dalszeLeczenie(), QString::fromUtf8(z.opis)) << z.tekst;
    }

    Ustaw("DANE", QStringLiteral("[LekKier]\r\nLK_skier_spec=2\r\nLK_skier_spec_gdzie=Szpital\r\n"));
    memo.ReadDataFields();
    memo.Edit();
    memo.FieldByName(QStringLiteral("LK_skier_spec")).SetAsInteger(1);
    memo.Post();
    const TKvnParamList nowy = zapisane();
    EXPECT_EQ(nowy.ReadAsInteger(QStringLiteral("LekKier:LK_skier_spec"), QString(), 0), 1)
        << dane.AsString().toStdString();
    EXPECT_FALSE(nowy.IsKey(QStringLiteral("LekKier"), QStringLiteral("LK_skier_spec")))
        << "the older place goes";
    EXPECT_EQ(nowy.ReadAsString(QStringLiteral("LekKier"), QStringLiteral("LK_skier_spec_gdzie")),
              QStringLiteral("Szpital"));
}

} // namespace
