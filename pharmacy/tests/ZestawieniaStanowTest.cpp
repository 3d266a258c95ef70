#include "pharmacy/pZestawieniaStanowApteczne.h"

#include "accounting/oFinanse.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/program/KvnInteraction.h"
#include "pharmacy/dmDokumentyMagazynowe.h"
#include "pharmacy/tests/ZestawieniaApteczki.h"
#include "platform/os/KvnClock.h"
#include "reports/KvnReport.h"
#include "reports/engine/RptDrawItem.h"
#include "reports/engine/RptPreparedReport.h"
#include "reports/engine/RptReport.h"
#include "stores/MagFunc.h"
#include "stores/dmStanyMagazynowe.h"
#include "stores/oMagazynu.h"
#include "testsupport/PdfText.h"
#include "testsupport/db/SessionTestBed.h"
#include "ui/controls/KvnRadioGroup.h"
#include "ui/forms/KvnModal.h"
#include "ui/grid/KvnDataSumDataSet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QToolButton>
#include <set>

namespace {

constexpr int kApteczka = 7810;
constexpr int kOddzialA = 7811;
constexpr int kOddzialB = 7812;

// A ward store in March 2026: Paramol batch PA1 received in February and partly given out to ward A,
// batch PA2 received in January with a withdrawal line already undone, Ferrum batch FE1 received in
// March and given on to ward B (MM-) and back to ward A (ZW); a stocktaking on 7 March counted
// one capsule less of FE1.
class ZestawieniaStanowTest : public ZestawieniaApteczkiTest<TprnZestawieniaStanowApteczne> {
protected:
    ZestawieniaStanowTest() : ZestawieniaApteczkiTest(kApteczka) {}

    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        const char* sql[] = {
            "INSERT INTO Zaklady (KLUCZ, NAZWA, IDENT, GRUPA) VALUES (7810, 'Apteczka interny', 'INT', 'O')",
            "INSERT INTO Zaklady (KLUCZ, NAZWA, IDENT, GRUPA) VALUES (7811, 'Oddział A', 'ODA', 'O')",
            "INSERT INTO Zaklady (KLUCZ, NAZWA, IDENT, GRUPA) VALUES (7812, 'Oddział B', 'ODB', 'O')",
            "INSERT INTO Firmy (KLUCZ, NAZWA) VALUES (7813, 'Hurtownia Medica')",
            "INSERT INTO Indeks (KLUCZ, TYP, NAZWA, GRUPA) VALUES (7820, 'L', 'Paracetamol', 'T')",
            "INSERT INTO Indeks (KLUCZ, TYP, NAZWA, GRUPA) VALUES (7823, 'L', 'Ferrum', 'T')",
            "INSERT INTO Produkty (KLUCZ, MATERIAL, NAZWA_HANDLOWA, OPIS_1, POSTAC, ILOSC_W_OPAK) VALUES "
            "(7821, 7820, 'Paramol', '500 mg', 'tabl.', 10)",
            "INSERT INTO Produkty (KLUCZ, MATERIAL, NAZWA_HANDLOWA, POSTAC, ILOSC_W_OPAK) VALUES (7822, "
            "7823, "
            "'Ferrum Lek', 'kaps.', 5)",
            "INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, MATERIAL, SERIA, DATA_WAZNOSCI, ILOSC, WARTOSC, "
            "CENA) VALUES (7830, 7810, 7821, 7820, 'PA1', '2026-05-31', 20, 16, 0.8)",
            "INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, MATERIAL, SERIA, DATA_WAZNOSCI, ILOSC, WARTOSC, "
            "CENA) VALUES (7831, 7810, 7822, 7823, 'FE1', '2027-01-31', 5, 10, 2)",
            "INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, MATERIAL, SERIA, DATA_WAZNOSCI, ILOSC, WARTOSC, "
            "CENA) VALUES (7832, 7810, 7821, 7820, 'PA2', '2026-04-30', 4, 3.2, 0.8)",
            "INSERT INTO ObrotyMagazynu (KLUCZ, ZAKLAD, FIRMA, ROK, MIESIAC, TYP, PRZYCH_ROZCH, TYP_DOKUM, "
            "PODTYP_DOKUM, NR_DOKUM, DATA_WYST) VALUES (7845, 7810, 7813, 2026, 1, 'L', '+', 'PZ', 'XXX', "
            "'1', "
            "'2026-01-10')",
            "INSERT INTO ObrotyMagazynu (KLUCZ, ZAKLAD, FIRMA, ROK, MIESIAC, TYP, PRZYCH_ROZCH, TYP_DOKUM, "
            "PODTYP_DOKUM, NR_DOKUM, DATA_WYST) VALUES (7840, 7810, 7813, 2026, 2, 'L', '+', 'PZ', 'XXX', "
            "'1', "
            "'2026-02-02')",
            "INSERT INTO ObrotyMagazynu (KLUCZ, ZAKLAD, ZAKLAD_PRZYJ, ROK, MIESIAC, TYP, PRZYCH_ROZCH, "
            "TYP_DOKUM, PODTYP_DOKUM, NR_DOKUM, DATA_WYST) VALUES (7841, 7810, 7811, 2026, 3, 'L', '-', "
            "'RW', "
            "'XXX', '1', '2026-03-03')",
            "INSERT INTO ObrotyMagazynu (KLUCZ, ZAKLAD, FIRMA, ROK, MIESIAC, TYP, PRZYCH_ROZCH, TYP_DOKUM, "
            "PODTYP_DOKUM, NR_DOKUM, DATA_WYST) VALUES (7842, 7810, 7813, 2026, 3, 'L', '+', 'PZ', 'XXX', "
            "'2', "
            "'2026-03-04')",
            "INSERT INTO ObrotyMagazynu (KLUCZ, ZAKLAD, ZAKLAD_PRZYJ, ROK, MIESIAC, TYP, PRZYCH_ROZCH, "
            "TYP_DOKUM, PODTYP_DOKUM, NR_DOKUM, DATA_WYST) VALUES (7843, 7810, 7812, 2026, 3, 'L', '-', "
            "'MM-', "
            "'XXX', '1', '2026-03-05')",
            "INSERT INTO ObrotyMagazynu (KLUCZ, ZAKLAD, ZAKLAD_PRZYJ, ROK, MIESIAC, TYP, PRZYCH_ROZCH, "
            "TYP_DOKUM, PODTYP_DOKUM, NR_DOKUM, DATA_WYST) VALUES (7844, 7810, 7811, 2026, 3, 'L', '-', "
            "'ZW', "
            "'XXX', '1', '2026-03-06')",
            "INSERT INTO PozycjaObrotu (KLUCZ, POZYCJA, OBROTYMAGAZYNU, WMAGAZYNIE, MATERIAL, PRZYCH_ROZCH, "
            "ILOSC, WARTOSC, ORYGILOSC, ORYGWARTOSC) VALUES (7856, 1, 7845, 7832, 7820, '+', 4, 3.2, 0, 0)",
            "INSERT INTO PozycjaObrotu (KLUCZ, POZYCJA, OBROTYMAGAZYNU, WMAGAZYNIE, MATERIAL, PRZYCH_ROZCH, "
            "ILOSC, WARTOSC, ORYGILOSC, ORYGWARTOSC) VALUES (7850, 1, 7840, 7830, 7820, '+', 30, 24, 0, 0)",
            "INSERT INTO PozycjaObrotu (KLUCZ, POZYCJA, OBROTYMAGAZYNU, WMAGAZYNIE, MATERIAL, PRZYCH_ROZCH, "
            "ILOSC, WARTOSC, ORYGILOSC, ORYGWARTOSC) VALUES (7851, 1, 7841, 7830, 7820, '-', 10, 8, 0, 0)",
            // Undone to its original: it adds nothing anywhere.
            "INSERT INTO PozycjaObrotu (KLUCZ, POZYCJA, OBROTYMAGAZYNU, WMAGAZYNIE, MATERIAL, PRZYCH_ROZCH, "
            "ILOSC, WARTOSC, ORYGILOSC, ORYGWARTOSC) VALUES (7852, 2, 7841, 7832, 7820, '-', 4, 3.2, 4, 3.2)",
            "INSERT INTO PozycjaObrotu (KLUCZ, POZYCJA, OBROTYMAGAZYNU, WMAGAZYNIE, MATERIAL, PRZYCH_ROZCH, "
            "ILOSC, WARTOSC, ORYGILOSC, ORYGWARTOSC) VALUES (7853, 1, 7842, 7831, 7823, '+', 15, 30, 0, 0)",
            "INSERT INTO PozycjaObrotu (KLUCZ, POZYCJA, OBROTYMAGAZYNU, WMAGAZYNIE, MATERIAL, PRZYCH_ROZCH, "
            "ILOSC, WARTOSC, ORYGILOSC, ORYGWARTOSC) VALUES (7854, 1, 7843, 7831, 7823, '-', 5, 10, 0, 0)",
            "INSERT INTO PozycjaObrotu (KLUCZ, POZYCJA, OBROTYMAGAZYNU, WMAGAZYNIE, MATERIAL, PRZYCH_ROZCH, "
            "ILOSC, WARTOSC, ORYGILOSC, ORYGWARTOSC) VALUES (7855, 1, 7844, 7831, 7823, '-', 5, 10, 0, 0)",
            "INSERT INTO Inwentaryzacja (KLUCZ, ZAKLAD, DATA_WYST) VALUES (7860, 7810, '2026-03-07 12:00')",
            "INSERT INTO PozycjaInwent (INWENTARYZACJA, POZYCJA, WMAGAZYNIE, SPISANO, SPISANOOPAK, CENA, "
            "WARTOSC) VALUES (7860, 1, 7831, 4, 0.8, 2, 8)",
        };
        for (const char* s : sql)
            database->Exec(QString::fromUtf8(s));
    }

    TprnZestawieniaStanowApteczne& Okno(const TKvnNotifyEvent& wybrany = {}, const QString& raporty = {}) {
        TOpenFormParams p;
        p.ParamObject = finanse.get();
        p.OnNotModalOK = wybrany;
        if (!raporty.isEmpty())
            p.Args = {raporty};
        OpenForm(okno, p);
        EXPECT_TRUE(okno);
        return *okno;
    }

    void Raport(const char* kod) {
        ASSERT_TRUE(okno->FindReport(QLatin1String(kod))) << kod;
        okno->ChangeReport();
        okno->KvnTestForm();
    }
};

TEST_F(ZestawieniaStanowTest, AllSixReportsAreOfferedUnlessArgumentZeroNamesSome) {
    Okno();
    EXPECT_EQ(okno->windowTitle(), "Zestawienia stanów i obrotów magazynowych");
    for (const char* kod : {"BSM", "SND", "OBO", "OBD", "RWJ", "INW"})
        EXPECT_TRUE(okno->FindReport(QLatin1String(kod))) << kod;
    // The period defaults to the current month.
    EXPECT_EQ(okno->DataNaDzien->date(), QDate(2026, 3, 1));
    EXPECT_EQ(okno->DataNaKoniec->date(), QDate(2026, 3, 31));
    ReleaseForm(okno);
    Okno({}, QStringLiteral("OBO;RWJ"));
    for (const char* kod : {"BSM", "SND", "OBO", "OBD", "RWJ", "INW"})
        EXPECT_EQ(okno->FindReport(QLatin1String(kod)), QByteArray("OBO;RWJ").contains(kod)) << kod;
}

TEST_F(ZestawieniaStanowTest, TheConditionsShownFollowTheChosenReport) {
    Okno();
    const struct {
        const char* kod;
        bool waznosc, dzien, koniec, stany, obroty, dostawca, zaklad, inwentaryzacja;
        const char* etykieta;
    } przypadki[] = {
        {"BSM", true, false, false, true, false, true, false, false, nullptr},
        {"SND", false, true, false, false, false, true, false, false, "Stan na dzień"},
        {"OBO", false, true, true, false, true, true, false, false, "Za okres od dnia"},
        {"OBD", false, true, true, false, true, true, false, false, "Za okres od dnia"},
        {"RWJ", false, true, true, false, false, false, true, false, "Za okres od dnia"},
        {"INW", false, true, false, false, false, true, false, true, "Stan na dzień"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.kod);
        Raport(p.kod);
        EXPECT_EQ(!okno->TestWaznosci->isHidden(), p.waznosc);
        EXPECT_EQ(!okno->DataNaDzien->isHidden(), p.dzien);
        EXPECT_EQ(!okno->lDataNaDzien->isHidden(), p.dzien);
        EXPECT_EQ(!okno->DataNaKoniec->isHidden(), p.koniec);
        for (QWidget* w : std::initializer_list<QWidget*>{okno->Stany, okno->Wartosci, okno->Odchylenia})
            EXPECT_EQ(!w->isHidden(), p.stany);
        EXPECT_EQ(!okno->WarunekObrotow->isHidden(), p.obroty);
        EXPECT_EQ(!okno->Dostawca->isHidden(), p.dostawca);
        EXPECT_EQ(!okno->btnDostawca->isHidden(), p.dostawca);
        EXPECT_EQ(!okno->ZakladPrzyj->isHidden(), p.zaklad);
        EXPECT_EQ(!okno->Inwentaryzacja->isHidden(), p.inwentaryzacja);
        if (p.etykieta) {
            EXPECT_EQ(okno->lDataNaDzien->text(), QString::fromUtf8(p.etykieta));
        }
        EXPECT_TRUE(okno->btnBezDostawcy->isHidden());
        EXPECT_TRUE(okno->btnBezZakladuPrzyj->isHidden());
    }
    // The expiry date shows only while its box is ticked.
    Raport("BSM");
    EXPECT_TRUE(okno->DataWaznosci->isHidden());
    okno->TestWaznosci->setChecked(true);
    EXPECT_FALSE(okno->DataWaznosci->isHidden());
    Raport("RWJ");
    okno->UstawZakladPrzyj(kOddzialA, QStringLiteral("Oddział A"));
    EXPECT_FALSE(okno->btnBezZakladuPrzyj->isHidden());
    okno->btnBezZakladuPrzyj->click();
    EXPECT_TRUE(okno->ZakladPrzyj->text().isEmpty());
    EXPECT_TRUE(okno->btnBezZakladuPrzyj->isHidden());
}

// The condition texts name only what the report uses, the periods as the reports print them.
TEST_F(ZestawieniaStanowTest, TheRangeAndPeriodTextsNameTheConditionsOfTheReport) {
    Okno();
    okno->Symbol->setText(QStringLiteral(" PA% "));
    okno->Stany->SetItemIndex(0);
    okno->Wartosci->SetItemIndex(2);
    okno->TestWaznosci->setChecked(true);
    okno->DataWaznosci->setDate(QDate(2026, 6, 30));
    okno->Odchylenia->setChecked(true);
    okno->DataNaDzien->setDate(QDate(2026, 3, 1));
    okno->DataNaKoniec->setDate(QDate(2026, 3, 15));
    okno->WarunekObrotow->setCurrentIndex(okno->WarunekObrotow->findData(QStringLiteral("-0")));
    okno->Inwentaryzacja->SetItemIndex(2);
    okno->UstawDostawce(7813, QStringLiteral("Hurtownia Medica"));
    okno->UstawZakladPrzyj(kOddzialB, QStringLiteral("Oddział B"));
    const struct {
        const char* kod;
        const char* okres;
        const char* zakres;
    } przypadki[] = {
        {"BSM", "",
         "szablon : \"PA%\", Wartości : Zerowe, ważność do 2026-06-30, są odchylenia od ceny ewidencyjnej, "
         "dostawca : Hurtownia Medica"},
        {"SND", "2026-03-01", "szablon : \"PA%\", dostawca : Hurtownia Medica"},
        {"INW", "2026-03-01", "szablon : \"PA%\", Są różnice, dostawca : Hurtownia Medica"},
        {"OBO", "2026-03-01  -  2026-03-15",
         "szablon : \"PA%\", Brak rozchodów, dostawca : Hurtownia Medica"},
        {"RWJ", "2026-03-01  -  2026-03-15", "szablon : \"PA%\", dla zakładu : Oddział B"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.kod);
        Raport(p.kod);
        okno->WarunekOkresu.clear();
        okno->UstawWarunkiRaportu();
        EXPECT_EQ(okno->WarunekInny, "Apteczka interny");
        EXPECT_EQ(okno->WarunekOkresu, QString::fromUtf8(p.okres));
        EXPECT_EQ(okno->WarunekZakresu, QString::fromUtf8(p.zakres));
    }
}

TEST_F(ZestawieniaStanowTest, TheStockReportsPrintTheirFiguresInZloty) {
    Okno();
    const QString bsm = Pdf("BSM");
    EXPECT_TRUE(KvnPdfText::InOrder(bsm, {"BIEŻĄCE STANY MAGAZYNOWE",
                                          "Lp",
                                          "Nazwa i opis produktu",
                                          "WARTOŚĆ",
                                          "Odchylenie",
                                          "Ferrum Lek",
                                          "FE1",
                                          "2027-01-31",
                                          "10,00 zł",
                                          "Paramol",
                                          "PA2",
                                          "3,20 zł",
                                          "Paramol",
                                          "PA1",
                                          "16,00 zł",
                                          "Razem grupa",
                                          "29,20 zł",
                                          "Razem",
                                          "29,20 zł",
                                          "Ostatnia strona"}))
        << bsm.toStdString();

    // The stock at the end of 3 March: FE1 came only the day after.
    okno->DataNaDzien->setDate(QDate(2026, 3, 3));
    const QString snd = Pdf("SND");
    EXPECT_TRUE(KvnPdfText::InOrder(snd, {"STANY MAGAZYNOWE NA 2026-03-03", "Paramol", "Paramol", "PA1",
                                          "16,00 zł", "Razem", "Ostatnia strona"}))
        << snd.toStdString();
    EXPECT_FALSE(snd.contains(u"FE1"));

    okno->DataNaDzien->setDate(QDate(2026, 3, 1));
    const QString obo = Pdf("OBO");
    EXPECT_TRUE(KvnPdfText::InOrder(obo, {"OBROTY ZA OKRES 2026-03-01 - 2026-03-31",
                                          "Stan opak.",
                                          "WARTOŚĆ POCZ.",
                                          "KOŃCOWA",
                                          "Ferrum Lek",
                                          "0,00 zł",
                                          "30,00 zł",
                                          "20,00 zł",
                                          "10,00 zł",
                                          "Paramol",
                                          "3,20 zł",
                                          "0,00 zł",
                                          "0,00 zł",
                                          "3,20 zł",
                                          "Paramol",
                                          "24,00 zł",
                                          "0,00 zł",
                                          "8,00 zł",
                                          "16,00 zł",
                                          "Razem",
                                          "27,20 zł",
                                          "30,00 zł",
                                          "28,00 zł",
                                          "29,20 zł",
                                          "Ostatnia strona"}))
        << obo.toStdString();

    // The stock on 7 March with its count: FE1 is one capsule short; PA1 and PA2, not counted,
    // fall short by all they hold.
    okno->DataNaDzien->setDate(QDate(2026, 3, 7));
    const QString inw = Pdf("INW");
    EXPECT_TRUE(KvnPdfText::InOrder(inw, {"STANY MAGAZYNOWE Z INWENTARYZACJĄ NA 2026-03-07", "Spisano",
                                          "Niedobory", "Nadwyżki", "Ferrum Lek", "FE1", "10,00 zł", "2,00 zł",
                                          "0,00 zł", "Paramol", "PA2", "Paramol", "PA1", "16,00 zł", "Razem",
                                          "29,20 zł", "21,20 zł", "0,00 zł", "cenach średnich"}))
        << inw.toStdString();
    okno->Inwentaryzacja->SetItemIndex(1);
    const QString spisane = Pdf("INW");
    EXPECT_TRUE(spisane.contains(u"FE1")) << spisane.toStdString();
    EXPECT_FALSE(spisane.contains(u"PA1"));
    EXPECT_TRUE(spisane.contains(u"Jest inwentaryzacja"));
}

// The document lines of the period are read once and printed under their own stock record: the
// same lines, in the same order, as the list opened for each record on its own.
TEST_F(ZestawieniaStanowTest, TheTurnoverWithDocumentsPrintsEachRecordsOwnLines) {
    Okno();
    const QString obd = Pdf("OBD");
    EXPECT_TRUE(KvnPdfText::InOrder(obd, {"OBROTY ZA OKRES", "Ferrum Lek", "2026-03-04", "2026-03-05",
                                          "2026-03-06", "Paramol", "2026-03-03", "Paramol", "2026-03-03",
                                          "Razem", "27,20 zł", "30,00 zł", "28,00 zł", "29,20 zł"}))
        << obd.toStdString();
    EXPECT_FALSE(obd.contains(u"2026-02-02")) << "the lines before the period are not printed";

    KvnDataSet& linie = *okno->objMagazynu()->dmDokumentyMagazynowe()->WykazObrotow();
    const auto wiersze = [](KvnDataSet& d, int wMagazynie) {
        QStringList w;
        for (d.First(); !d.Eof(); d.Next())
            if (wMagazynie == 0 || d.FieldByName(QStringLiteral("WMAGAZYNIE")).AsInteger() == wMagazynie)
                w << d.FieldByName(QStringLiteral("KLUCZ")).AsString() + u'/' +
                         d.FieldByName(QStringLiteral("POZYCJA")).AsString();
        return w;
    };
    for (const int stan : {7830, 7831, 7832}) {
        SCOPED_TRACE(stan);
        TdmDokumentyMagazynowe dm(nullptr);
        TKvnOpenDataObject o;
        o.SetState(QStringLiteral("STANYPRODUKTYMAGAZYNU"));
        o.FieldByName(QStringLiteral("WykazObrotowPocz"))->SetAsDateTime(QDate(2026, 3, 1).startOfDay());
        o.FieldByName(QStringLiteral("WykazObrotowKon"))->SetAsDateTime(QDate(2026, 3, 31).startOfDay());
        o.FieldByName(QStringLiteral("WykazObrotowMagazyn"))->SetAsInteger(kApteczka);
        o.FieldByName(QStringLiteral("WykazObrotowWMagazynie"))->SetAsInteger(stan);
        dm.WykazObrotowOtworz(o);
        const QStringList osobno = wiersze(*dm.WykazObrotow(), 0);
        EXPECT_FALSE(osobno.isEmpty());
        EXPECT_EQ(wiersze(linie, stan), osobno);
    }
}

// The stock list's period figures under OBD come from the period's lines the report reads (only the
// opening stock from a statement of its own): each record's are those of the one-record routines. A
// surgery store: a correction, an opening balance of month 0, revaluations of both signs, a line of
// another kind, lines before and after the period, a record whose product row is gone (the line list
// leaves its lines out) and one with only an opening stock; with a template of the index symbol the
// lines are only those of the chosen entries and the figures come from the statement, the same.
TEST_F(ZestawieniaStanowTest, TheTurnoverWithDocumentsFiguresAreThoseOfEachRecordsOwnRoutines) {
    const char* sql[] = {
        "INSERT INTO Zaklady (KLUCZ, NAZWA, IDENT, GRUPA) VALUES (7870, 'Apteczka chirurgii', 'CHI', 'O')",
        "INSERT INTO Indeks (KLUCZ, TYP, NAZWA, GRUPA, SYMBOL) VALUES (7874, 'L', 'Ketonal', 'T', 'CH-1')",
        "INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, MATERIAL, SERIA, ILOSC, WARTOSC) VALUES (7871, "
        "7870, 7821, 7874, 'K1', 58, 586.32)",
        "INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, MATERIAL, SERIA, ILOSC, WARTOSC) VALUES (7872, "
        "7870, 7899, 7874, 'K2', 2, 20.5)",
        "INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, MATERIAL, SERIA, ILOSC, WARTOSC) VALUES (7873, "
        "7870, 7821, 7874, 'K3', 5, 4)",
    };
    for (const char* s : sql)
        Db().Exec(QString::fromUtf8(s));
    int klucz = 7875;
    const auto linia = [&](int rekord, const char* kierunek, double ilosc, const char* wartosc,
                           const QDate& dzien, int miesiac = 3, double orygIlosc = 0,
                           const char* orygWartosc = "0") {
        Db().Exec(QStringLiteral("INSERT INTO ObrotyMagazynu (KLUCZ, ZAKLAD, ROK, MIESIAC, TYP, TYP_DOKUM, "
                                 "PODTYP_DOKUM, NR_DOKUM, DATA_WYST) VALUES (:k, 7870, 2026, :m, 'L', 'PZ', "
                                 "'XXX', :k, :d)"),
                  {klucz, miesiac, klucz, QDateTime(dzien, QTime(13, 30))});
        Db().Exec(
            QStringLiteral("INSERT INTO PozycjaObrotu (KLUCZ, POZYCJA, OBROTYMAGAZYNU, WMAGAZYNIE, MATERIAL, "
                           "PRZYCH_ROZCH, ILOSC, WARTOSC, ORYGILOSC, ORYGWARTOSC) VALUES (:k, 1, :k, :w, "
                           "7874, :p, :i, CAST(:v AS NUMERIC(15,2)), :oi, CAST(:ov AS NUMERIC(18,4)))"),
            {klucz, klucz, rekord, QString::fromLatin1(kierunek), ilosc, QString::fromLatin1(wartosc),
             orygIlosc, QString::fromLatin1(orygWartosc)});
        ++klucz;
    };
    linia(7871, "+", 10, "100.10", QDate(2026, 3, 2), 3, 4, "40.04");
    linia(7871, "-", 3, "30.03", QDate(2026, 3, 5));
    linia(7871, "+", 50, "500.00", QDate(2026, 3, 1), 0);
    linia(7871, "/", 0, "-5.00", QDate(2026, 3, 6));
    linia(7871, "*", 7, "70.00", QDate(2026, 3, 6));
    linia(7871, "/", 0, "1.25", QDate(2026, 3, 12));
    linia(7871, "+", 9, "90.00", QDate(2026, 2, 28));
    linia(7871, "-", 4, "40.00", QDate(2026, 4, 1));
    linia(7872, "+", 2, "20.00", QDate(2026, 3, 3));
    linia(7872, "/", 0, "0.50", QDate(2026, 3, 4));
    linia(7873, "+", 5, "4.00", QDate(2026, 2, 10));
    finanse->SetZaklad(7870);
    Okno();
    const QDate okresy[][2] = {{QDate(2026, 3, 1), QDate(2026, 3, 31)},
                               {QDate(2026, 3, 3), QDate(2026, 3, 9)},
                               {QDate(2026, 3, 7), QDate(2026, 4, 1)}};
    for (const char* symbol : {"", "CH"}) {
        for (const auto& okres : okresy) {
            SCOPED_TRACE(std::string(symbol) + " " + okres[0].toString(Qt::ISODate).toStdString());
            okno->Symbol->setText(QString::fromLatin1(symbol));
            okno->DataNaDzien->setDate(okres[0]);
            okno->DataNaKoniec->setDate(okres[1]);
            Pdf("OBD");
            KvnDataSet& stany = *okno->objMagazynu()->dmStanyMagazynowe()->WykazStanow();
            std::set<int> rekordy;
            for (stany.First(); !stany.Eof(); stany.Next()) {
                const int rekord = stany.FieldByName(QStringLiteral("KLUCZ")).AsInteger();
                SCOPED_TRACE(rekord);
                rekordy.insert(rekord);
                double ilosc = -1, wartosc = -1, iloscP = -1, wartoscP = -1, iloscR = -1, wartoscR = -1;
                StanWMagazynieNaDzien(rekord, ilosc, wartosc, okres[0]);
                ObrotyWMagazynieWOkresie(rekord, iloscP, wartoscP, okres[0], okres[1], iloscR, wartoscR);
                const auto pole = [&](const char* nazwa) {
                    return stany.FieldByName(QString::fromLatin1(nazwa)).AsFloat();
                };
                EXPECT_DOUBLE_EQ(pole("IloscNaDzien"), ilosc);
                EXPECT_DOUBLE_EQ(pole("WartoscNaDzien"), wartosc);
                EXPECT_DOUBLE_EQ(pole("Przychod"), iloscP);
                EXPECT_DOUBLE_EQ(pole("WPrzychod"), wartoscP);
                EXPECT_DOUBLE_EQ(pole("Rozchod"), iloscR);
                EXPECT_DOUBLE_EQ(pole("WRozchod"), wartoscR);
            }
            EXPECT_EQ(rekordy, (std::set<int>{7871, 7872, 7873}));
        }
    }
}

// One row per product and receiving unit with the withdrawals by document type; the receipts and a
// line undone to its original add nothing; no unit chosen sums all units.
TEST_F(ZestawieniaStanowTest, TheWithdrawalsByUnitSumEachTypeApart) {
    Okno();
    const QString rwj = Pdf("RWJ");
    EXPECT_TRUE(
        KvnPdfText::InOrder(rwj, {"ROZCHODY WG JEDNOSTEK 2026-03-01 - 2026-03-31", "WARTOŚĆ RW", "WARTOŚĆ ZW",
                                  "WARTOŚĆ MM-", "WARTOŚĆ MM+", "Oddział A", "Ferrum Lek",
                                  "Paramol, 500 mg, tabl.", "Razem jednostka", "Oddział B", "Ferrum Lek",
                                  "Razem", "8,00 zł", "10,00 zł", "10,00 zł", "0,00 zł", "Ostatnia strona"}))
        << rwj.toStdString();
    TKvnDataSumDataSet& r = *okno->RozchodyWgJednostek();
    const struct {
        int produkt, zaklad;
        double rw, opakRw, zw, mmm, mmp;
    } oczekiwane[] = {{7822, kOddzialA, 0, 0, 10, 0, 0},
                      {7821, kOddzialA, 8, 1, 0, 0, 0},
                      {7822, kOddzialB, 0, 0, 0, 10, 0}};
    ASSERT_EQ(r.RecordCount(), 3);
    r.First();
    for (const auto& o : oczekiwane) {
        SCOPED_TRACE(o.produkt * 100000 + o.zaklad);
        EXPECT_EQ(r.FieldByName(QStringLiteral("Produkt")).AsInteger(), o.produkt);
        EXPECT_EQ(r.FieldByName(QStringLiteral("ZAKLAD_PRZYJ")).AsInteger(), o.zaklad);
        EXPECT_DOUBLE_EQ(r.FieldByName(QStringLiteral("Wartosc_RW")).AsFloat(), o.rw);
        EXPECT_DOUBLE_EQ(r.FieldByName(QStringLiteral("IlOpak_RW")).AsFloat(), o.opakRw);
        EXPECT_DOUBLE_EQ(r.FieldByName(QStringLiteral("Wartosc_ZW")).AsFloat(), o.zw);
        EXPECT_DOUBLE_EQ(r.FieldByName(QStringLiteral("Wartosc_MMM")).AsFloat(), o.mmm);
        EXPECT_DOUBLE_EQ(r.FieldByName(QStringLiteral("Wartosc_MMP")).AsFloat(), o.mmp);
        r.Next();
    }
    okno->UstawZakladPrzyj(kOddzialB, QStringLiteral("Oddział B"));
    const QString jednej = Pdf("RWJ");
    EXPECT_TRUE(jednej.contains(u"dla zakładu : Oddział B")) << jednej.toStdString();
    EXPECT_FALSE(jednej.contains(u"Oddział A"));
    EXPECT_EQ(r.RecordCount(), 1);
}

TEST_F(ZestawieniaStanowTest, AClickOnAProductOfAStockReportHandsItsRecordToTheCaller) {
    int wybrane = 0;
    Okno([&wybrane](QObject*) { ++wybrane; });
    Raport("BSM");
    okno->LoadReport(okno->KvnReport());
    okno->RunReport(0);
    RptReport& bsm = *okno->KvnReport()->Report();
    bsm.PrepareReport();
    std::set<QString> klucze;
    for (const RptDrawItem& item : bsm.PreparedPages().Page(0).items)
        if (!item.tag.isEmpty())
            klucze.insert(item.tag);
    EXPECT_EQ(klucze,
              (std::set<QString>{QStringLiteral("7830"), QStringLiteral("7831"), QStringLiteral("7832")}));
    ASSERT_TRUE(bsm.OnClickObject);
    RptDrawItem komorka;
    for (const char* tag : {"", "abc", "0", "-4"}) {
        komorka.tag = QString::fromLatin1(tag);
        bsm.OnClickObject(bsm, komorka);
    }
    EXPECT_EQ(wybrane, 0) << "a cell without a key does nothing";
    komorka.tag = QStringLiteral("7831;FE1");
    bsm.OnClickObject(bsm, komorka);
    EXPECT_EQ(wybrane, 1);
    EXPECT_EQ(okno->FWMagazynie, 7831);
    ASSERT_TRUE(okno->FindReport(QStringLiteral("RWJ")));
    okno->ChangeReport();
    EXPECT_FALSE(okno->KvnReport()->Report()->OnClickObject)
        << "the withdrawals summary has no record to hand";
}

// A store not kept by stay type offers none, and drops one chosen before at the next install.
TEST_F(ZestawieniaStanowTest, AStoreNotKeptByStayTypeClearsTheStayTypeAtInstall) {
    Okno();
    ASSERT_FALSE(okno->objMagazynu()->DoraviziWgTypuWizyty());
    EXPECT_TRUE(okno->TypWizyty->isHidden());
    okno->TypWizyty->addItem(QStringLiteral("Szpital"), QStringLiteral("S"));
    okno->TypWizyty->setCurrentIndex(0);
    okno->Install();
    EXPECT_TRUE(okno->TypWizyty->isHidden());
    EXPECT_TRUE(okno->TypWizyty->currentData().toString().isEmpty());
    okno->UstawWarunkiRaportu();
    EXPECT_FALSE(okno->WarunekZakresu.contains(u"Szpital"));
}

} // namespace
