#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnInteraction.h"
#include "pharmacy/dmDokumentyMagazynowe.h"
#include "pharmacy/import/dImport.h"
#include "pharmacy/import/iDokumentyMagazynu.h"
#include "pharmacy/import/tests/PlikiImportu.h"
#include "platform/data/KvnField.h"
#include "platform/office/KvnCodePage.h"
#include "stores/oMagazynu.h"
#include "testsupport/ErrorText.h"
#include "testsupport/db/SessionTestBed.h"
#include "ui/forms/KvnModal.h"
#include "ui/grid/KvnDBGrid.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr int kMagazyn = 7730;

// A ward pharmacy's receipt and the supplier's file mapped column by column (F0, F1, ...).
class ImportDokumentuTest : public SysdbaSessionTest {
protected:
    ImportDokumentuTest() : SysdbaSessionTest(TestProgram::Bound) {}

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        for (const char* t :
             {"DELETE FROM ListaPrzychodowDlaRozchodu", "DELETE FROM ObrotyMiesieczne",
              "DELETE FROM PozycjaObrotu", "DELETE FROM ObrotyMagazynu", "DELETE FROM WMagazynie",
              "DELETE FROM Zasoby", "DELETE FROM Kody_produktow", "DELETE FROM Bazyl_kody",
              "DELETE FROM SchematyImportu", "DELETE FROM Produkty WHERE KLUCZ BETWEEN 7731 AND 7799",
              "DELETE FROM Indeks WHERE KLUCZ BETWEEN 7731 AND 7799"})
            Db().Exec(QString::fromLatin1(t));
        Db().Exec(QStringLiteral(
                      "UPDATE OR INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (:k, 'Apteczka', 'O')"),
                  {kMagazyn});
        const struct {
            int klucz;
            const char* nazwa;
            const char* kod;
            double wOpak;
        } produkty[] = {{7731, "Aspiryna", "5900000000001", 10},
                        {7732, "Ketonal", "", 5},
                        {7733, "Apap", "", 12},
                        {7734, "Bez opakowania", "5900000000004", 0}};
        for (const auto& p : produkty) {
            Db().Exec(QStringLiteral("INSERT INTO Indeks (KLUCZ, NAZWA, TYP) VALUES (:k, :n, 'L')"),
                      {p.klucz + 30, QString::fromLatin1(p.nazwa)});
            Db().Exec(QStringLiteral("INSERT INTO Produkty (KLUCZ, MATERIAL, NAZWA_HANDLOWA, KOD_KRESKOWY, "
                                     "ILOSC_W_OPAK) VALUES (:k, :m, :n, :kod, :w)"),
                      {p.klucz, p.klucz + 30, QString::fromLatin1(p.nazwa),
                       *p.kod ? QVariant(QString::fromLatin1(p.kod)) : QVariant(), p.wOpak});
        }
        Db().Exec(QStringLiteral("INSERT INTO Kody_produktow (KLUCZ, PRODUKT, TYP, KOD) VALUES (7741, 7732, "
                                 "'BAZYL', 'B123')"));
        Db().Exec(
            QStringLiteral("INSERT INTO Kody_produktow (KLUCZ, PRODUKT, TYP, KOD, BLOZ7) VALUES (7742, 7733, "
                           "'KSBLOZ', '1234567890', '1234567')"));
        Db().Exec(QStringLiteral("INSERT INTO Bazyl_kody (TYP, BAZYL) VALUES ('KSBLOZ', '7654321')"));
        Db().Exec(
            QStringLiteral(
                "INSERT INTO SchematyImportu (KLUCZ, NAZWA, TYPSCHEMATU, SCHEMAT) VALUES (1, 'Hurtownia', "
                "'APT+', :s)"),
            {QStringLiteral(
                "[POLACZENIA]\nMAG_KOD_KRESKOWY=F0\nDOK_ILOSC=F1\nDOK_ILOSCOPAK=F2\nDOK_CENA=F3\n"
                "DOK_TYP_CENY=F4\nDOK_STAWKA_VAT=F5\nDOK_UPUST=F6\nDOK_NETTO=F7\nDOK_VAT=F8\n"
                "DOK_WARTOSC=F9\nPRD_BAZYL=F10\nPRD_KSBLOZ=F11\nPRD_NAZWA_HANDL=F12\nMAG_SERIA=F13\n"
                "DOK_CENAOPAK=F14\n")});
        obj = std::make_unique<TobjMagazynu>();
        obj->UstawDaneMagazynu(kMagazyn, 2026, 3);
        obj->SetTypMaterialu(QStringLiteral("L"));
        TdmDokumentyMagazynowe& dm = *obj->dmDokumentyMagazynowe();
        dm.Przych_rozch = QStringLiteral("+");
        dm.Typ_dokum = QStringLiteral("PZ");
        dm.PodTyp_dokum = QStringLiteral("XXX");
        dokument = dm.ObrotyMagazynuAppend(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
        dm.ObrotyMagazynuPobierz(dokument, true);
    }

    void TearDown() override {
        okno.reset();
        obj.reset();
        SysdbaSessionTest::TearDown();
    }

    TimpDokumentyMagazynu& Okno() {
        okno = std::make_unique<TimpDokumentyMagazynu>();
        okno->SetobjMagazynu(obj.get());
        okno->Install();
        return *okno;
    }

    QString Plik(const QByteArray& bytes, const QString& name) {
        return PlikiImportu::Zapisz(m_dir, bytes, name);
    }

    // Reads with "Tak" to every question.
    void Wczytaj(TimpDokumentyMagazynu& o) {
        rozmowa.Script().AnswerNext(true);
        rozmowa.Script().AnswerNext(true);
        o.Wczytaj();
    }

    KvnInteractionScope rozmowa;
    QTemporaryDir m_dir;
    std::unique_ptr<TobjMagazynu> obj;
    std::unique_ptr<TimpDokumentyMagazynu> okno;
    int dokument = 0;
};

TEST_F(ImportDokumentuTest, CodesQuantitiesAndValuesOfThePreRead) {
    //                    EAN            il  opk cena typ    vat upust netto vat wart bazyl ksbloz nazwa seria
    //                    cenaopk
    const struct {
        const char* line;
        int produkt;
        double ilosc;
        double opakowan;
        double brutto;
        const char* bledy;
    } cases[] = {
        {"5900000000001;20;;2;N;8;;;;;;;A;S1", 7731, 20, 2, 43.2, ""},
        {"5900000000001;20;;2;B;8;;;;;;;B;S2", 7731, 20, 2, 40, ""},
        {"5900000000001;20;;;;8;10;100;0;;;;C;S3", 7731, 20, 2, 97.2, ""},
        {"5900000000001;20;;;;;;100;;55;;;D;S4", 7731, 20, 2, 55, ""},
        {"5900000000001;;3;;NETTO;8;;;;;;;E;S5;10", 7731, 30, 3, 32.4, ""},
        {"5900000000004;10;;1;;;;;;;;;F;S6", 7734, 0, 0, 0, "Brak ilości"},
        {";5;;1;;;;;;;B123;;G;S7", 7732, 5, 1, 5, ""},
        {";12;;1;;;;;;;;1234567;H;S8", 7733, 12, 1, 12, ""},
        {";12;;1;;;;;;;;1234567890;I;S9", 7733, 12, 1, 12, ""},
        {";12;;1;;;;;;;;123456;J;S10", 0, 12, 12, 12,
         "Brak produktu w receptariuszu, Brak kodu produktu w bazie"},
        {";12;;1;;;;;;;;7654321;K;S11", 0, 12, 12, 12, "Brak produktu w receptariuszu"},
        {";1;;1;;;;;;;1234567890123;;L;S12", 0, 1, 1, 1, "Brak kodu produktu"},
    };
    QByteArray csv;
    for (const auto& c : cases)
        csv += QByteArray(c.line) + "\n";
    TimpDokumentyMagazynu& o = Okno();
    ASSERT_TRUE(o.JestSchemat());
    o.WybierzPlik(Plik(csv, QStringLiteral("hurt.csv")));
    ASSERT_TRUE(o.StructureOK()) << o.LinieUwag().join(u'|').toStdString();
    ASSERT_TRUE(o.SchemaOk()) << o.LinieUwag().join(u'|').toStdString();
    TKvnClientDataSet& d = *o.DaneApteki();
    ASSERT_EQ(d.RecordCount(), int(std::size(cases)));
    d.First();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(d.FieldByName(QStringLiteral("Produkt")).AsInteger(), c.produkt);
        EXPECT_DOUBLE_EQ(d.FieldByName(QStringLiteral("IlEwid")).AsFloat(), c.ilosc);
        EXPECT_DOUBLE_EQ(d.FieldByName(QStringLiteral("IlOpk")).AsFloat(), c.opakowan);
        EXPECT_DOUBLE_EQ(d.FieldByName(QStringLiteral("Brutto")).AsFloat(), c.brutto);
        EXPECT_EQ(d.FieldByName(QStringLiteral("OpisBledu")).AsString(), QString::fromUtf8(c.bledy));
        d.Next();
    }
    EXPECT_EQ(o.Poprawne(), 8);
    EXPECT_EQ(o.Bledne(), 4);
    EXPECT_TRUE(o.LinieUwag().contains(u"Poprawnych pozycji : 8"_qs));
    EXPECT_TRUE(o.LinieUwag().contains(u"Błędnych pozycji : 4"_qs));
    EXPECT_TRUE(o.LinieUwag().contains(u"F (EAN 5900000000004) -> Brak ilości"_qs))
        << o.LinieUwag().join(u'|').toStdString();

    // The correct lines go into the document, each on a stock record of its own batch; a second
    // run finds the document filled.
    Wczytaj(o);
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM PozycjaObrotu WHERE OBROTYMAGAZYNU = :d"),
                         {dokument}),
              8)
        << o.LinieUwag().join(u'|').toStdString();
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM WMagazynie WHERE ZAKLAD = :z"), {kMagazyn}), 8);
    EXPECT_DOUBLE_EQ(
        Db().Select(QStringLiteral("SELECT SUM(WARTOSC) FROM PozycjaObrotu WHERE OBROTYMAGAZYNU = :d"),
                    {dokument})
            .toDouble(),
        43.2 + 40 + 97.2 + 55 + 32.4 + 5 + 12 + 12);
    rozmowa.Script().AnswerNext(true);
    EXPECT_EQ(Blad([&] { o.Wczytaj(); }), u"Dokument nie jest pusty");
}

TEST_F(ImportDokumentuTest, XmlInvoiceLinesNumberAndPaymentDate) {
    Db().Exec(
        QStringLiteral("UPDATE SchematyImportu SET SCHEMAT = :s"),
        {QStringLiteral("[POLACZENIA]\nMAG_KOD_KRESKOWY=kod_kreskowy\nDOK_ILOSC=ilosc\nDOK_CENA=cena_netto\n"
                        "DOK_TYP_CENY=\"N\"\nDOK_STAWKA_VAT=stawka_vat\nMAG_SERIA=seria\n"
                        "MAG_DATA_WAZNOSCI=data_waznosci\nPRD_NAZWA_HANDL=Nazwa\n")});
    const QByteArray xml =
        "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n"
        "<dokumenty><towary><towar><id-towaru>1</id-towaru><id-towaru-ks>77</id-towaru-ks>"
        "<nazwa>Aspiryna \xAF\xF3\xB3\x74\x61</nazwa></towar></towary>"
        "<faktury><faktura><naglowek><nr-faktury>FV/7/2026</nr-faktury>"
        "<termin-platnosci>2026-04-09</termin-platnosci></naglowek><pozycje>"
        "<pozycja><nr-poz-faktury>1</nr-poz-faktury><id-towaru>1</id-towaru><cena-netto>2.50</cena-netto>"
        "<ilosc>20</ilosc><stawka-vat>8</stawka-vat><data-waznosci>2028-01-31</data-waznosci>"
        "<seria>X1</seria><kod-kreskowy>5900000000001</kod-kreskowy></pozycja>"
        "</pozycje></faktura></faktury></dokumenty>";
    TimpDokumentyMagazynu& o = Okno();
    o.WybierzPlik(Plik(xml, QStringLiteral("faktura.xml")));
    ASSERT_EQ(o.InputType(), u"XML");
    EXPECT_EQ(o.Nr_faktury(), u"FV/7/2026");
    EXPECT_EQ(o.Data_plat(), QDate(2026, 4, 9));
    KvnDataSet& x = *o.XMLHurtownia();
    ASSERT_EQ(x.RecordCount(), 1);
    EXPECT_EQ(x.FieldByName(QStringLiteral("Nazwa")).AsString(), u"Aspiryna Żółta");
    EXPECT_EQ(x.FieldByName(QStringLiteral("id_towaru_ks")).AsInteger(), 77);
    ASSERT_EQ(o.Poprawne(), 1) << o.LinieUwag().join(u'|').toStdString();
    EXPECT_DOUBLE_EQ(o.DaneApteki()->FieldByName(QStringLiteral("Brutto")).AsFloat(), 54);
    Wczytaj(o);
    EXPECT_EQ(Db().Select(QStringLiteral("SELECT FAKTURA FROM ObrotyMagazynu WHERE KLUCZ = :d"), {dokument})
                  .toString(),
              u"FV/7/2026");
    EXPECT_EQ(Db().Select(QStringLiteral("SELECT DATA_PLAT FROM ObrotyMagazynu WHERE KLUCZ = :d"), {dokument})
                  .toDateTime()
                  .date(),
              QDate(2026, 4, 9));
    EXPECT_EQ(Db().Select(QStringLiteral("SELECT DATA_WAZNOSCI FROM WMagazynie WHERE SERIA = 'X1'"))
                  .toDateTime()
                  .date(),
              QDate(2028, 1, 31));

    // Not an invoice, and an entity declaration: refused.
    EXPECT_EQ(Blad([&] { o.WybierzPlik(Plik("<dokumenty><towary/></dokumenty>", QStringLiteral("a.xml"))); }),
              u"Wybrany typ pliku nie jest obsługiwany");
    EXPECT_FALSE(o.InputDataOpened());
    const QString encja = Blad([&] {
        o.WybierzPlik(Plik("<!DOCTYPE d [<!ENTITY x \"y\">]><dokumenty><towary/><faktury/></dokumenty>",
                           QStringLiteral("b.xml")));
    });
    EXPECT_TRUE(encja.startsWith(u"Niepoprawny dokument XML")) << encja.toStdString();
    EXPECT_FALSE(o.InputDataOpened());
}

TEST_F(ImportDokumentuTest, AFailingLineLeavesNothingBehind) {
    // The database refuses a line of 13 units: its stock record and the header's invoice number,
    // written in the same transaction, must go with it.
    Db().Exec(QStringLiteral("CREATE EXCEPTION IMPORT_TEST_BLAD 'Odmowa zapisu pozycji'"));
    Db().Exec(QStringLiteral("CREATE TRIGGER IMPORT_TEST_POZYCJA FOR PozycjaObrotu BEFORE INSERT AS BEGIN "
                             "IF (NEW.ILOSC = 13) THEN EXCEPTION IMPORT_TEST_BLAD; END"));
    Db().Exec(QStringLiteral("UPDATE SchematyImportu SET SCHEMAT = :s"),
              {QStringLiteral(
                  "[POLACZENIA]\nMAG_KOD_KRESKOWY=kod_kreskowy\nDOK_ILOSC=ilosc\nDOK_WARTOSC=wartosc_brutto\n"
                  "MAG_SERIA=seria\n")});
    const QByteArray xml = "<dokumenty><towary/><faktury><faktura><naglowek><nr-faktury>FV/9</nr-faktury>"
                           "</naglowek><pozycje><pozycja><ilosc>13</ilosc><wartosc-brutto>10</wartosc-brutto>"
                           "<seria>Z9</seria><kod-kreskowy>5900000000001</kod-kreskowy></pozycja></pozycje>"
                           "</faktura></faktury></dokumenty>";
    TimpDokumentyMagazynu& o = Okno();
    o.WybierzPlik(Plik(xml, QStringLiteral("f.xml")));
    ASSERT_EQ(o.Poprawne(), 1) << o.LinieUwag().join(u'|').toStdString();
    Wczytaj(o);
    Db().Exec(QStringLiteral("DROP TRIGGER IMPORT_TEST_POZYCJA"));
    Db().Exec(QStringLiteral("DROP EXCEPTION IMPORT_TEST_BLAD"));
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM PozycjaObrotu WHERE OBROTYMAGAZYNU = :d"),
                         {dokument}),
              0);
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM WMagazynie WHERE SERIA = 'Z9'")), 0);
    EXPECT_TRUE(Db().Select(QStringLiteral("SELECT FAKTURA FROM ObrotyMagazynu WHERE KLUCZ = :d"), {dokument})
                    .toString()
                    .isEmpty());
    bool opisano = false;
    for (const QString& line : o.LinieUwag())
        opisano = opisano || line.contains(u"Odmowa zapisu pozycji");
    EXPECT_TRUE(opisano) << o.LinieUwag().join(u'|').toStdString();
}

TEST_F(ImportDokumentuTest, TestsOfTheFileAndTheSchema) {
    Db().Exec(QStringLiteral("UPDATE SchematyImportu SET SCHEMAT = '[POLACZENIA]\nPRD_NAZWA_HANDL=F0\n'"));
    TimpDokumentyMagazynu& o = Okno();
    o.WybierzPlik(Plik("Aspiryna;1\n", QStringLiteral("h.csv")));
    EXPECT_FALSE(o.SchemaOk());
    EXPECT_EQ(o.LinieUwag(), (QStringList{u"W schemacie brak kodowania produktu"_qs,
                                          u"W schemacie brak danych ilościowych"_qs,
                                          u"W schemacie brak danych wartościowych"_qs}));
    EXPECT_EQ(Blad([&] { o.WybierzPlik(Plik("x", QStringLiteral("h.xlsx"))); }),
              u"Wybrany typ pliku nie jest obsługiwany");
}

TEST_F(ImportDokumentuTest, HandBindingOfUnmatchedLines) {
    // Two lines no product matches: one has a code the drug database knows once.
    TimpDokumentyMagazynu& o = Okno();
    o.WybierzPlik(Plik(";3;;1;;;;;;;;7654321;X;S1\n;4;;1;;;;;;;;555;Y;S2\n", QStringLiteral("r.csv")));
    ASSERT_EQ(o.Bledne(), 2);
    TKvnClientDataSet& d = *o.DaneApteki();
    d.First();
    EXPECT_TRUE(d.FieldByName(QStringLiteral("JestKod")).AsBoolean());
    o.KvnTestForm();
    EXPECT_TRUE(o.GetFormState(QStringLiteral("NOWYPRODUKT")));
    o.PrzypiszProdukt(7732);
    EXPECT_EQ(d.FieldByName(QStringLiteral("Produkt")).AsInteger(), 7732);
    EXPECT_EQ(d.FieldByName(QStringLiteral("TypKodu")).AsString(), u"Z bazy");
    EXPECT_TRUE(d.FieldByName(QStringLiteral("WskBledu")).AsString().isEmpty());
    EXPECT_EQ(o.Poprawne(), 1);
    EXPECT_EQ(o.Bledne(), 1);
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Kody_produktow WHERE PRODUKT = 7732 AND TYP = "
                                        "'KSBLOZ' AND KOD = '7654321'")),
              1)
        << "the drug database's code goes to the product";
    // A product that has a code of the line's type already is refused.
    d.Next();
    Db().Exec(QStringLiteral("UPDATE Bazyl_kody SET BAZYL = '555'"));
    d.Edit();
    d.FieldByName(QStringLiteral("JestKod")).SetAsBoolean(true);
    d.Post();
    EXPECT_EQ(Blad([&] { o.PrzypiszProdukt(7733); }), u"Produkt ma już kod typu KSBLOZ");
    EXPECT_EQ(d.FieldByName(QStringLiteral("Produkt")).AsInteger(), 0);
    // A product made on the formulary card.
    o.PoUtworzeniuProduktu(7731, 7761, QStringLiteral("Aspiryna 0,5 g"));
    EXPECT_EQ(d.FieldByName(QStringLiteral("Produkt")).AsInteger(), 7731);
    EXPECT_EQ(o.Poprawne(), 2);
    EXPECT_EQ(o.Bledne(), 0);
    Wczytaj(o);
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM PozycjaObrotu WHERE OBROTYMAGAZYNU = :d"),
                         {dokument}),
              2);
}

TEST_F(ImportDokumentuTest, MaterialsByIndexSymbolMadeOnTheSpot) {
    obj->UstawDaneMagazynu(kMagazyn, 2026, 3);
    obj->SetTypMaterialu(QStringLiteral("M"));
    Db().Exec(QStringLiteral("DELETE FROM PozycjaObrotu"));
    Db().Exec(
        QStringLiteral("INSERT INTO Indeks (KLUCZ, NAZWA, SYMBOL, GRUPA, TYP) VALUES (7771, 'Rękawice', "
                       "'R1', 'G', 'M')"));
    Db().Exec(QStringLiteral("INSERT INTO Produkty (KLUCZ, MATERIAL, NAZWA_HANDLOWA, ILOSC_W_OPAK) VALUES "
                             "(7772, 7771, 'Rękawice S', 1)"));
    Db().Exec(QStringLiteral("INSERT INTO Produkty (KLUCZ, MATERIAL, NAZWA_HANDLOWA, ILOSC_W_OPAK) VALUES "
                             "(7773, 7771, 'Rękawice M', 1)"));
    Db().Exec(
        QStringLiteral("INSERT INTO SchematyImportu (KLUCZ, NAZWA, TYPSCHEMATU, SCHEMAT) VALUES (2, 'Mat', "
                       "'MAG+', :s)"),
        {QStringLiteral("[POLACZENIA]\nIND_SYMBOL=F0\nIND_NAZWA=F1\nIND_GRUPA=F2\nIND_JM=F3\n"
                        "DOK_ILOSC=F4\nDOK_WARTOSC=F5\n")});
    TimpDokumentyMagazynu& o = Okno();
    ASSERT_EQ(o.NaglowekSchematu(), u"MAG+");
    o.WybierzPlik(Plik(
        KvnCodePage::Encode(
            u"R1;Rękawice;G;szt;10;20\nN7;Nici chirurgiczne;G;szt;5;15\nN8;Igły;;szt;1;1\n"_qs, "CP1250"),
        QStringLiteral("m.csv")));
    ASSERT_TRUE(o.StructureOK()) << o.LinieUwag().join(u'|').toStdString();
    ASSERT_TRUE(o.SchemaOk()) << o.LinieUwag().join(u'|').toStdString();
    const QStringList uwagi = o.LinieUwag();
    EXPECT_TRUE(uwagi.contains(u"R1 Rękawice -> Niejednoznaczny symbol"_qs))
        << uwagi.join(u'|').toStdString();
    EXPECT_TRUE(uwagi.contains(u"N8 Igły -> Niekompletny opis produktu do utworzenia"_qs))
        << uwagi.join(u'|').toStdString();
    // The new material exists now and is read in the run.
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Indeks WHERE SYMBOL = 'N7' AND TYP = 'M'")), 1);
    ASSERT_EQ(o.Poprawne(), 1) << o.LinieUwag().join(u'|').toStdString();
    EXPECT_EQ(o.Bledne(), 2);
    Wczytaj(o);
    EXPECT_EQ(
        Db().Count(QStringLiteral("SELECT COUNT(*) FROM PozycjaObrotu P JOIN WMagazynie W ON W.KLUCZ = "
                                  "P.WMAGAZYNIE JOIN Indeks I ON I.KLUCZ = W.MATERIAL WHERE I.SYMBOL = 'N7' "
                                  "AND P.OBROTYMAGAZYNU = :d"),
                   {dokument}),
        1)
        << o.LinieUwag().join(u'|').toStdString();
}

TEST_F(ImportDokumentuTest, TheEntryOfTheStockDocumentWindowOpensTheImport) {
    KvnModalScope modal;
    bool otwarte = false;
    modal.Next([&](QWidget& window) {
        auto* o = qobject_cast<TimpDokumentyMagazynu*>(&window);
        otwarte = o && o->objMagazynu() == obj.get() && o->NaglowekSchematu() == u"APT+" && o->JestSchemat();
        return true;
    });
    EXPECT_TRUE(ImportujDokument(nullptr, *obj));
    EXPECT_TRUE(otwarte);
    EXPECT_TRUE(modal.AllUsed());
}

} // namespace
