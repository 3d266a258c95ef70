#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnInteraction.h"
#include "platform/os/KvnClock.h"
#include "reports/export/RptPdfExport.h"
#include "stores/oMagazynu.h"
#include "stores/ptmpStanyMagazynowe.h"
#include "testsupport/PdfText.h"
#include "testsupport/ReportPdf.h"
#include "testsupport/db/SessionTestBed.h"
#include "ui/actions/KvnActionList.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

constexpr int kApteka = 8200, kOddzial = 8201;

// A product kept in the hospital pharmacy (group "T") and on a ward, received in the pharmacy
// from a firm and given out on the ward.
class RaportyStanowTest : public SysdbaSessionTest {
protected:
    RaportyStanowTest() : SysdbaSessionTest(TestProgram::Bound) {}

    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        const char* sql[] = {
            "INSERT INTO Zaklady (KLUCZ, NAZWA, IDENT, GRUPA) VALUES (8200, 'Apteka szpitalna', 'APT', 'T')",
            "INSERT INTO Zaklady (KLUCZ, NAZWA, IDENT, GRUPA) VALUES (8201, 'Oddział wewnętrzny', 'INT', "
            "'O')",
            "INSERT INTO Firmy (KLUCZ, NAZWA) VALUES (8230, 'Hurtownia Cefarm')",
            "INSERT INTO Indeks (KLUCZ, TYP, NAZWA, GRUPA) VALUES (8210, 'L', 'Ferrum', 'T')",
            "INSERT INTO Produkty (KLUCZ, MATERIAL, NAZWA_HANDLOWA, ILOSC_W_OPAK) VALUES (8211, 8210, "
            "'Ferrum Lek', 10)",
            "INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, MATERIAL, ILOSC, WARTOSC, SERIA) VALUES (8220, "
            "8200, "
            "8211, 8210, 10, 20, 'AP1')",
            "INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, MATERIAL, ILOSC, WARTOSC, SERIA) VALUES (8221, "
            "8201, "
            "8211, 8210, 2, 4, 'OD1')",
            "INSERT INTO ObrotyMagazynu (KLUCZ, ZAKLAD, FIRMA, ROK, MIESIAC, TYP, PRZYCH_ROZCH, TYP_DOKUM, "
            "PODTYP_DOKUM, NR_DOKUM, DATA_WYST) VALUES (8240, 8200, 8230, 2026, 2, 'L', '+', 'PZ', 'XXX', "
            "'41', "
            "'2026-02-01')",
            "INSERT INTO ObrotyMagazynu (KLUCZ, ZAKLAD, ROK, MIESIAC, TYP, PRZYCH_ROZCH, TYP_DOKUM, "
            "PODTYP_DOKUM, "
            "NR_DOKUM, DATA_WYST) VALUES (8241, 8201, 2026, 2, 'L', '-', 'RW', 'XXX', '42', '2026-02-10')",
            "INSERT INTO PozycjaObrotu (KLUCZ, POZYCJA, OBROTYMAGAZYNU, WMAGAZYNIE, MATERIAL, PRZYCH_ROZCH, "
            "ILOSC, "
            "WARTOSC, ORYGILOSC, ORYGWARTOSC, ZDJETO_ILOSCI, ZDJETO_WARTOSCI) VALUES (8250, 1, 8240, 8220, "
            "8210, "
            "'+', 10, 20, 0, 0, 0, 0)",
            "INSERT INTO PozycjaObrotu (KLUCZ, POZYCJA, OBROTYMAGAZYNU, WMAGAZYNIE, MATERIAL, PRZYCH_ROZCH, "
            "ILOSC, "
            "WARTOSC, ORYGILOSC, ORYGWARTOSC) VALUES (8251, 1, 8241, 8221, 8210, '-', 3, 6, 0, 0)",
        };
        for (const char* s : sql)
            database->Exec(QString::fromUtf8(s));
    }

    void TearDown() override {
        ReleaseForm(okno);
        obj.reset();
        SysdbaSessionTest::TearDown();
    }

    TprnStanyMagazynoweTemplate& Okno(int magazyn) {
        obj = std::make_unique<TobjMagazynu>();
        obj->SetMagazyn(magazyn);
        obj->OtworzProduktMagazynu(8211);
        obj->OtworzStanMagazynu(magazyn == kApteka ? 8220 : 8221);
        OpenForm(okno, {.ParamObject = obj.get()});
        okno->ActionList()->UpdateFormState(true, true);
        return *okno;
    }

    QString Pdf(const QString& kod) {
        EXPECT_TRUE(okno->FindReport(kod)) << kod.toStdString();
        okno->ChangeReport();
        return WydrukDoPdf(*okno, katalog.filePath(kod + QStringLiteral(".pdf")), true);
    }

    QTemporaryDir katalog;
    KvnClockScope zegar{QDateTime(QDate(2026, 3, 10), QTime(12, 0))};
    std::unique_ptr<TobjMagazynu> obj;
    QPointer<TprnStanyMagazynoweTemplate> okno;
};

// The product reports of the pharmacy cover every store, those of a ward store and the stock
// record's reports their own.
TEST_F(RaportyStanowTest, TheProductReportsOfThePharmacyCoverEveryStore) {
    const struct {
        int magazyn;
        const char* kod;
        std::vector<const char*> sa;
        std::vector<const char*> nie;
    } przypadki[] = {
        {kApteka, "WDP", {"WYKAZ DOKUMENTÓW PRODUKTU", "41/APT/PZ/2/2026", "42/INT/RW/2/2026"}, {}},
        {kApteka, "WDS", {"WYKAZ DOKUMENTÓW STANU", "41/APT/PZ/2/2026"}, {"42/INT"}},
        {kOddzial, "WDP", {"42/INT/RW/2/2026"}, {"41/APT"}},
        {kApteka, "SPP", {"STANY PRODUKTU WG PARTII", "Stan na 2026-03-10", "AP1"}, {}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.kod);
        SCOPED_TRACE(p.magazyn);
        Okno(p.magazyn);
        const QString tekst = Pdf(QString::fromLatin1(p.kod));
        for (const char* s : p.sa)
            EXPECT_TRUE(tekst.contains(QString::fromUtf8(s))) << s << "\n" << tekst.toStdString();
        for (const char* s : p.nie)
            EXPECT_FALSE(tekst.contains(QString::fromUtf8(s))) << s;
        ReleaseForm(okno);
    }
}

// The range names only what is chosen; without a unit or a firm their clear buttons are hidden.
TEST_F(RaportyStanowTest, TheRangeTextHasNoEmptyParts) {
    TprnStanyMagazynoweTemplate& o = Okno(kApteka);
    EXPECT_TRUE(o.btnBezZakladu->isHidden());
    EXPECT_TRUE(o.btnBezFirmy->isHidden());
    o.Typ_dokum->setCurrentIndex(o.Typ_dokum->findData(QStringLiteral("+")));
    o.UstawFirme(8230, QStringLiteral("Hurtownia Cefarm"));
    EXPECT_FALSE(o.btnBezFirmy->isHidden());
    o.OkresOd->setDate(QDate(2026, 2, 1));
    const QString tekst = Pdf(QStringLiteral("WDP"));
    EXPECT_TRUE(tekst.contains(QStringLiteral("Dokumenty przychodowe, Hurtownia Cefarm")))
        << tekst.toStdString();
    // The PDF's text reads the two blanks around the dash as one.
    EXPECT_TRUE(tekst.contains(QStringLiteral("2026-02-01 - 2026-03-10"))) << tekst.toStdString();
    EXPECT_EQ(o.WarunekOkresu, QStringLiteral("2026-02-01  -  2026-03-10"));
    EXPECT_FALSE(tekst.contains(QStringLiteral("42/INT")));
}

} // namespace
