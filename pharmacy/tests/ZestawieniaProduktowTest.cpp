#include "pharmacy/pZestawieniaProduktowApteczne.h"

#include "accounting/oFinanse.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "pharmacy/tests/ZestawieniaApteczki.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include "reports/KvnReport.h"
#include "reports/engine/RptDrawItem.h"
#include "reports/engine/RptPreparedReport.h"
#include "reports/engine/RptReport.h"
#include "reports/export/RptPdfExport.h"
#include "stores/oMagazynu.h"
#include "testsupport/PdfText.h"
#include "testsupport/db/SessionTestBed.h"
#include "ui/forms/KvnModal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QToolButton>
#include <set>

namespace {

constexpr int kApteczka = 7710;
constexpr int kInny = 7711;

// A ward store holding one batch of a drug a wholesaler delivered, an exhausted batch of it, and a
// second drug kept by another ward.
class ZestawieniaProduktowTest : public ZestawieniaApteczkiTest<TprnZestawieniaProduktowApteczne> {
protected:
    ZestawieniaProduktowTest() : ZestawieniaApteczkiTest(kApteczka) {}

    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        const char* sql[] = {
            "INSERT INTO Zaklady (KLUCZ, NAZWA, IDENT, GRUPA) VALUES (7710, 'Apteczka chirurgii', 'CHI', "
            "'O')",
            "INSERT INTO Zaklady (KLUCZ, NAZWA, IDENT, GRUPA) VALUES (7711, 'Blok porodowy', 'POR', 'O')",
            "INSERT INTO Firmy (KLUCZ, NAZWA) VALUES (7712, 'Hurtownia Medica')",
            "INSERT INTO Indeks (KLUCZ, TYP, NAZWA, NAZWA_MNAR, GRUPA) VALUES (7720, 'L', 'Paracetamol', "
            "'Paracetamolum', 'T')",
            "INSERT INTO Indeks (KLUCZ, TYP, NAZWA, GRUPA) VALUES (7723, 'L', 'Oksytocyna', 'T')",
            "INSERT INTO Produkty (KLUCZ, MATERIAL, NAZWA_HANDLOWA, OPIS_1, POSTAC, PRODUCENT, ILOSC_W_OPAK) "
            "VALUES (7721, 7720, 'Paramol', '500 mg', 'tabl.', 'Polfa', 10)",
            "INSERT INTO Produkty (KLUCZ, MATERIAL, NAZWA_HANDLOWA, POSTAC, ILOSC_W_OPAK) VALUES (7722, "
            "7723, "
            "'Oxytocin', 'amp.', 5)",
            "INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, MATERIAL, SERIA, DATA_WAZNOSCI, ILOSC, WARTOSC) "
            "VALUES (7730, 7710, 7721, 7720, 'PA1', '2026-05-31', 20, 16)",
            "INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, MATERIAL, SERIA, DATA_WAZNOSCI, ILOSC, WARTOSC) "
            "VALUES (7731, 7710, 7721, 7720, 'PA0', '2026-01-31', 0, 0)",
            "INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, MATERIAL, SERIA, DATA_WAZNOSCI, ILOSC, WARTOSC) "
            "VALUES (7732, 7711, 7722, 7723, 'OX7', '2027-03-31', 10, 42)",
            "INSERT INTO ObrotyMagazynu (KLUCZ, ZAKLAD, FIRMA, ROK, MIESIAC, TYP, PRZYCH_ROZCH, TYP_DOKUM, "
            "PODTYP_DOKUM, NR_DOKUM, DATA_WYST) VALUES (7740, 7710, 7712, 2026, 2, 'L', '+', 'PZ', 'XXX', "
            "'1', '2026-02-02')",
            "INSERT INTO PozycjaObrotu (KLUCZ, POZYCJA, OBROTYMAGAZYNU, WMAGAZYNIE, MATERIAL, PRZYCH_ROZCH, "
            "ILOSC, WARTOSC, ORYGILOSC, ORYGWARTOSC) VALUES (7750, 1, 7740, 7730, 7720, '+', 20, 16, 0, 0)",
        };
        for (const char* s : sql)
            database->Exec(QString::fromUtf8(s));
    }

    TprnZestawieniaProduktowApteczne& Okno(const TKvnNotifyEvent& wybrany = {}) {
        OpenForm(okno, {.ParamObject = finanse.get(), .OnNotModalOK = wybrany});
        EXPECT_TRUE(okno);
        return *okno;
    }

    void Raport(const char* kod) {
        ASSERT_TRUE(okno->FindReport(QLatin1String(kod))) << kod;
        okno->ChangeReport();
    }
};

// Argument 0 names the reports offered; without it both are.
TEST_F(ZestawieniaProduktowTest, ArgumentZeroNamesTheReportsOffered) {
    const struct {
        const char* raporty;
        bool wpr, bsm;
    } przypadki[] = {{"", true, true}, {"BSM", false, true}, {"WPR", true, false}, {"WPR;BSM", true, true}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.raporty);
        TOpenFormParams params;
        params.ParamObject = finanse.get();
        if (*p.raporty)
            params.Args = {QString::fromLatin1(p.raporty)};
        OpenForm(okno, params);
        ASSERT_TRUE(okno);
        EXPECT_EQ(okno->FindReport(QStringLiteral("WPR")), p.wpr);
        EXPECT_EQ(okno->FindReport(QStringLiteral("BSM")), p.bsm);
        ReleaseForm(okno);
    }
}

TEST_F(ZestawieniaProduktowTest, TheConditionsShownFollowTheChosenReport) {
    Okno();
    EXPECT_EQ(okno->windowTitle(), "Zestawienia produktów farmaceutycznych");
    const bool leki = okno->objMagazynu()->CTypMaterialu() == u'L';
    const struct {
        const char* kod;
        bool dostawca;
        bool receptariusz;
        bool stanowe;
    } przypadki[] = {{"WPR", true, leki, false}, {"BSM", false, false, true}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.kod);
        Raport(p.kod);
        okno->KvnTestForm();
        EXPECT_EQ(!okno->Dostawca->isHidden(), p.dostawca);
        EXPECT_EQ(!okno->btnDostawca->isHidden(), p.dostawca);
        EXPECT_EQ(!okno->WReceptariuszu->isHidden(), p.receptariusz);
        for (QWidget* w : std::initializer_list<QWidget*>{okno->TestWaznosci, okno->DataWaznosci,
                                                          okno->Jednostka, okno->btnJednostka, okno->Seria})
            EXPECT_EQ(!w->isHidden(), p.stanowe) << w->objectName().toStdString();
        // The clear buttons show only while something is chosen.
        EXPECT_TRUE(okno->btnBezDostawcy->isHidden());
        EXPECT_TRUE(okno->btnBezJednostki->isHidden());
    }
    Raport("WPR");
    okno->UstawDostawce(7712, QStringLiteral("Hurtownia Medica"));
    EXPECT_FALSE(okno->btnBezDostawcy->isHidden());
    okno->btnBezDostawcy->click();
    EXPECT_TRUE(okno->Dostawca->text().isEmpty());
    EXPECT_TRUE(okno->btnBezDostawcy->isHidden());
}

// The range text holds only the conditions of the report, joined with ", ".
TEST_F(ZestawieniaProduktowTest, TheRangeTextNamesTheChosenConditionsOfTheReport) {
    Okno();
    okno->Grupa->setCurrentIndex(okno->Grupa->findData(QStringLiteral("T")));
    const QString grupa =
        okno->Grupa->currentData().toString().isEmpty() ? QString() : okno->Grupa->currentText();
    okno->UstawDostawce(7712, QStringLiteral("Hurtownia Medica"));
    okno->UstawJednostke(kApteczka, QStringLiteral("Apteczka chirurgii"));
    okno->TestWaznosci->setChecked(true);
    okno->DataWaznosci->setDate(QDate(2026, 6, 30));
    okno->Seria->setText(QStringLiteral(" PA1;PA2 "));
    const auto razem = [](QStringList czesci) {
        czesci.removeAll(QString());
        return czesci.join(QStringLiteral(", "));
    };
    Raport("WPR");
    okno->UstawWarunkiRaportu();
    EXPECT_EQ(okno->WarunekZakresu, razem({grupa, QStringLiteral("dostawca : Hurtownia Medica")}));
    Raport("BSM");
    okno->UstawWarunkiRaportu();
    EXPECT_EQ(okno->WarunekZakresu,
              razem({QStringLiteral("Apteczka chirurgii"), grupa, QStringLiteral("ważność do 2026-06-30"),
                     QStringLiteral("Seria : PA1;PA2")}));
    okno->UstawJednostke(0, {});
    okno->TestWaznosci->setChecked(false);
    okno->Seria->clear();
    okno->UstawWarunkiRaportu();
    EXPECT_EQ(okno->WarunekZakresu, grupa) << "nothing chosen leaves no empty parts";
}

TEST_F(ZestawieniaProduktowTest, TheProductListAndTheStockPrintWithTheirConditions) {
    Okno();
    const QString wpr = Pdf("WPR");
    EXPECT_TRUE(KvnPdfText::InOrder(wpr, {"WYKAZ PRODUKTÓW FARMACEUTYCZNYCH", "Nazwa handlowa", "Oksytocyna",
                                          "Oxytocin", "Paracetamol Paracetamolum", "Paramol", "Polfa",
                                          "tabl.", "500 mg", "Ostatnia strona"}))
        << wpr.toStdString();
    // Only products the supplier delivered.
    okno->UstawDostawce(7712, QStringLiteral("Hurtownia Medica"));
    const QString odDostawcy = Pdf("WPR");
    EXPECT_TRUE(odDostawcy.contains(u"Paramol")) << odDostawcy.toStdString();
    EXPECT_FALSE(odDostawcy.contains(u"Oxytocin"));
    EXPECT_TRUE(odDostawcy.contains(u"dostawca : Hurtownia Medica"));

    // Every unit's non-zero stock, by unit; the exhausted batch is left out.
    const QString bsm = Pdf("BSM");
    EXPECT_TRUE(KvnPdfText::InOrder(bsm, {"BIEŻĄCE STANY MAGAZYNOWE", "Lp", "Nazwa i opis produktu",
                                          "WARTOŚĆ", "Apteczka chirurgii", "Paramol", "PA1", "2026-05-31",
                                          "16,00 zł", "Razem jednostka", "Blok porodowy", "Oxytocin", "OX7",
                                          "42,00 zł", "Razem", "58,00 zł", "Ostatnia strona"}))
        << bsm.toStdString();
    EXPECT_FALSE(bsm.contains(u"PA0"));
    const struct {
        const char* opis;
        std::function<void()> ustaw;
        std::set<QString> serie;
    } warunki[] = {
        {"jednostka", [this] { okno->UstawJednostke(kInny, QStringLiteral("Blok porodowy")); }, {"OX7"}},
        {"seria", [this] { okno->Seria->setText(QStringLiteral("PA1;XX")); }, {"PA1"}},
        {"ważność",
         [this] {
             okno->TestWaznosci->setChecked(true);
             okno->DataWaznosci->setDate(QDate(2026, 12, 31));
         },
         {"PA1"}},
    };
    for (const auto& w : warunki) {
        SCOPED_TRACE(w.opis);
        okno->UstawJednostke(0, {});
        okno->Seria->clear();
        okno->TestWaznosci->setChecked(false);
        w.ustaw();
        const QString tekst = Pdf("BSM");
        for (const char* seria : {"PA1", "OX7"})
            EXPECT_EQ(tekst.contains(QLatin1String(seria)), w.serie.count(QLatin1String(seria)) > 0) << seria;
    }
}

TEST_F(ZestawieniaProduktowTest, AClickOnAProductHandsItsKeyToTheCaller) {
    int wybrane = 0;
    Okno([&wybrane](QObject*) { ++wybrane; });
    Raport("WPR");
    okno->LoadReport(okno->KvnReport());
    okno->RunReport(0);
    RptReport& wpr = *okno->KvnReport()->Report();
    wpr.PrepareReport();
    std::set<QString> klucze;
    for (const RptDrawItem& item : wpr.PreparedPages().Page(0).items)
        if (!item.tag.isEmpty())
            klucze.insert(item.tag);
    EXPECT_EQ(klucze, (std::set<QString>{QStringLiteral("7721"), QStringLiteral("7722")}));
    ASSERT_TRUE(wpr.OnClickObject);
    RptDrawItem bezKlucza;
    wpr.OnClickObject(wpr, bezKlucza);
    bezKlucza.tag = QStringLiteral("abc");
    wpr.OnClickObject(wpr, bezKlucza);
    EXPECT_EQ(wybrane, 0) << "a cell without a key does nothing";
    EXPECT_EQ(okno->FProdukt, 0);
    RptDrawItem paramol;
    paramol.tag = QStringLiteral("7721");
    wpr.OnClickObject(wpr, paramol);
    EXPECT_EQ(wybrane, 1);
    EXPECT_EQ(okno->FProdukt, 7721);
}

} // namespace
