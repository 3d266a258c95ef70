#include "pharmacy/pZestawieniaDokumentowApteczne.h"

#include "accounting/oFinanse.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "pharmacy/tests/ZestawieniaApteczki.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include "registers/firms/sFirmy.h"
#include "registers/units/sZaklady.h"
#include "reports/KvnReport.h"
#include "reports/engine/RptDrawItem.h"
#include "reports/engine/RptPreparedReport.h"
#include "reports/engine/RptReport.h"
#include "reports/export/RptPdfExport.h"
#include "testsupport/PdfText.h"
#include "testsupport/db/SessionTestBed.h"
#include "testsupport/db/ZbiorObliczany.h"
#include "ui/actions/KvnActionList.h"
#include "ui/forms/KvnModal.h"
#include "ui/grid/KvnDataSumDataSet.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QToolButton>
#include <map>

namespace {

constexpr int kApteczka = 7910;

// A ward store that took two drugs in from a wholesaler in February and gave one out to a ward
// and the other out with a document of no subtype.
class ZestawieniaDokumentowTest : public ZestawieniaApteczkiTest<TprnZestawieniaDokumentowApteczne> {
protected:
    ZestawieniaDokumentowTest() : ZestawieniaApteczkiTest(kApteczka) {}

    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        const char* sql[] = {
            "INSERT INTO Zaklady (KLUCZ, NAZWA, IDENT, GRUPA) VALUES (7910, 'Apteczka kardiologii', 'KAR', "
            "'O')",
            "INSERT INTO Zaklady (KLUCZ, NAZWA, IDENT, GRUPA) VALUES (7911, 'Oddział wewnętrzny', 'INT', "
            "'O')",
            "INSERT INTO Firmy (KLUCZ, NAZWA) VALUES (7912, 'Hurtownia Cefarm')",
            "INSERT INTO Indeks (KLUCZ, TYP, NAZWA, GRUPA) VALUES (7920, 'L', 'Leki', 'T')",
            "INSERT INTO Produkty (KLUCZ, MATERIAL, NAZWA_HANDLOWA, OPIS_1, POSTAC) VALUES (7921, 7920, "
            "'Apap', "
            "'500 mg', 'tabl.')",
            "INSERT INTO Produkty (KLUCZ, MATERIAL, NAZWA_HANDLOWA) VALUES (7922, 7920, 'Ketonal')",
            "INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, MATERIAL, ILOSC, WARTOSC) VALUES (7930, 7910, "
            "7921, "
            "7920, 5, 15)",
            "INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, MATERIAL, ILOSC, WARTOSC) VALUES (7931, 7910, "
            "7922, "
            "7920, 7, 27)",
            "INSERT INTO ObrotyMagazynu (KLUCZ, ZAKLAD, FIRMA, ROK, MIESIAC, TYP, PRZYCH_ROZCH, TYP_DOKUM, "
            "PODTYP_DOKUM, NR_DOKUM, DATA_WYST) VALUES (7940, 7910, 7912, 2026, 2, 'L', '+', 'PZ', 'XXX', "
            "'1', "
            "'2026-02-02')",
            "INSERT INTO ObrotyMagazynu (KLUCZ, ZAKLAD, ZAKLAD_PRZYJ, ROK, MIESIAC, TYP, PRZYCH_ROZCH, "
            "TYP_DOKUM, "
            "PODTYP_DOKUM, NR_DOKUM, DATA_WYST) VALUES (7941, 7910, 7911, 2026, 2, 'L', '-', 'RW', 'PLP', "
            "'2', "
            "'2026-02-05')",
            "INSERT INTO ObrotyMagazynu (KLUCZ, ZAKLAD, ROK, MIESIAC, TYP, PRZYCH_ROZCH, TYP_DOKUM, "
            "NR_DOKUM, "
            "DATA_WYST) VALUES (7942, 7910, 2026, 2, 'L', '-', 'RW', '3', '2026-02-06')",
            "INSERT INTO PozycjaObrotu (KLUCZ, POZYCJA, OBROTYMAGAZYNU, WMAGAZYNIE, MATERIAL, PRZYCH_ROZCH, "
            "ILOSC, "
            "WARTOSC, ORYGILOSC, ORYGWARTOSC) VALUES (7950, 1, 7940, 7930, 7920, '+', 10, 20, 0, 0)",
            "INSERT INTO PozycjaObrotu (KLUCZ, POZYCJA, OBROTYMAGAZYNU, WMAGAZYNIE, MATERIAL, PRZYCH_ROZCH, "
            "ILOSC, "
            "WARTOSC, ORYGILOSC, ORYGWARTOSC) VALUES (7951, 2, 7940, 7931, 7920, '+', 10, 30, 0, 0)",
            "INSERT INTO PozycjaObrotu (KLUCZ, POZYCJA, OBROTYMAGAZYNU, WMAGAZYNIE, MATERIAL, PRZYCH_ROZCH, "
            "ILOSC, "
            "WARTOSC, ORYGILOSC, ORYGWARTOSC) VALUES (7952, 1, 7941, 7930, 7920, '-', 5, 5, 0, 0)",
            "INSERT INTO PozycjaObrotu (KLUCZ, POZYCJA, OBROTYMAGAZYNU, WMAGAZYNIE, MATERIAL, PRZYCH_ROZCH, "
            "ILOSC, "
            "WARTOSC, ORYGILOSC, ORYGWARTOSC) VALUES (7953, 1, 7942, 7931, 7920, '-', 3, 3, 0, 0)",
        };
        for (const char* s : sql)
            database->Exec(QString::fromUtf8(s));
    }

    TprnZestawieniaDokumentowApteczne& Okno(const TKvnNotifyEvent& wybrany = {}) {
        OpenForm(okno, {.ParamObject = finanse.get(), .OnNotModalOK = wybrany});
        EXPECT_TRUE(okno);
        okno->OkresOd->setDate(QDate(2026, 2, 1));
        okno->OkresDo->setDate(QDate(2026, 2, 28));
        return *okno;
    }

    void Poziomy(const char* p1, const char* p2, const char* p3) {
        okno->Poziom1->setCurrentIndex(okno->Poziom1->findData(QString::fromLatin1(p1)));
        okno->Poziom2->setCurrentIndex(okno->Poziom2->findData(QString::fromLatin1(p2)));
        okno->Poziom3->setCurrentIndex(okno->Poziom3->findData(QString::fromLatin1(p3)));
    }

    QString Uruchom(const char* kod) {
        EXPECT_TRUE(okno->FindReport(QLatin1String(kod))) << kod;
        okno->ChangeReport();
        try {
            okno->LoadReport(okno->KvnReport());
            okno->RunReport(0);
        } catch (const EKvnError& e) {
            return e.Message();
        }
        return {};
    }

    // Level 1|level 2|level 3 -> receipts, issues.
    std::map<QString, std::pair<double, double>> Sumy() {
        std::map<QString, std::pair<double, double>> wynik;
        TKvnDataSumDataSet& s = *okno->SumyDokumentow();
        for (s.First(); !s.Eof(); s.Next())
            wynik[s.FieldByName("Poziom1").AsString() + u'|' + s.FieldByName("Poziom2").AsString() + u'|' +
                  s.FieldByName("Poziom3").AsString()] = {s.FieldByName("WPrzychod").AsFloat(),
                                                          s.FieldByName("WRozchod").AsFloat()};
        return wynik;
    }
};

TEST_F(ZestawieniaDokumentowTest, TheSummaryGroupsByTheChosenLevelsAndRefusesRepeatedOrMissingOnes) {
    using Sumy_ = std::map<QString, std::pair<double, double>>;
    const struct {
        const char* p1;
        const char* p2;
        const char* p3;
        QString blad;
        Sumy_ sumy;
    } przypadki[] = {
        {"", "", "Produkt", {}, {{"||Apap, 500 mg, tabl.", {20, 5}}, {"||Ketonal", {30, 3}}}},
        // A document without a firm names none: its level prints "...".
        {"Firma",
         "",
         "Produkt",
         {},
         {{"Hurtownia Cefarm||Apap, 500 mg, tabl.", {20, 0}},
          {"Hurtownia Cefarm||Ketonal", {30, 0}},
          {"...||Apap, 500 mg, tabl.", {0, 5}},
          {"...||Ketonal", {0, 3}}}},
        {"",
         "Rok;Miesiac",
         "Zaklad_przyj",
         {},
         {{"|2026 02|...", {50, 3}}, {"|2026 02|Oddział wewnętrzny", {0, 5}}}},
        {"Firma", "Firma", "Produkt", QStringLiteral("Opisy poziomów sumowania nie mogą się powtarzać"), {}},
        {"Produkt", "", "Produkt", QStringLiteral("Opisy poziomów sumowania nie mogą się powtarzać"), {}},
        {"", "Klucz", "Klucz", QStringLiteral("Opisy poziomów sumowania nie mogą się powtarzać"), {}},
        {"Firma", "", "", QStringLiteral("Brak opisu danych podstawowych"), {}},
    };
    Okno();
    EXPECT_EQ(okno->Poziom3->currentData().toString(), "Produkt") << "the basic level starts on the product";
    for (const auto& p : przypadki) {
        Poziomy(p.p1, p.p2, p.p3);
        okno->SumyDokumentow()->Close();
        EXPECT_EQ(Uruchom("SDK"), p.blad) << p.p1 << "/" << p.p2 << "/" << p.p3;
        if (p.blad.isEmpty()) {
            EXPECT_EQ(Sumy(), p.sumy) << p.p1 << "/" << p.p2 << "/" << p.p3;
        }
    }
}

TEST_F(ZestawieniaDokumentowTest, ThePrintoutsShowTheDocumentsAndTheSumsInZloty) {
    Okno();
    Poziomy("", "", "Produkt");
    const QString sdk = Pdf("SDK");
    EXPECT_TRUE(
        KvnPdfText::InOrder(sdk, {"Apteczka kardiologii", "PODSUMOWANIE DOKUMENTÓW", "Produkt", "PRZYCHÓD",
                                  "Apap, 500 mg, tabl.", "zł", "Ketonal", "RAZEM", "zł"}));
    const QString wdk = Pdf("WDK");
    EXPECT_TRUE(KvnPdfText::InOrder(wdk, {"WYKAZ DOKUMENTÓW", "1/KAR/PZ/2/2026", "Hurtownia Cefarm", "Apap",
                                          "Ketonal", "2/KAR/PLP/2/2026", "Oddział wewnętrzny", "Razem",
                                          "Ostatnia strona"}));
}

// The unit and firm conditions take the row picked in their look-up; a cancelled look-up keeps
// what was chosen, and the clear button shows only while something is.
TEST_F(ZestawieniaDokumentowTest, TheUnitAndFirmConditionsTakeThePickOfTheirLookUps) {
    using namespace KvnFieldTypes;
    Okno();
    const struct {
        const char* opis;
        QToolButton* wybor;
        QToolButton* czysc;
        QLineEdit* pole;
        std::function<bool(QWidget&)> toTaLista;
    } warunki[] = {{"jednostka", okno->btnZaklad, okno->btnBezZakladu, okno->DotZakladu,
                    [](QWidget& w) { return dynamic_cast<TskZaklady*>(&w) != nullptr; }},
                   {"firma", okno->btnFirma, okno->btnBezFirmy, okno->DotFirmy,
                    [](QWidget& w) { return dynamic_cast<TskFirmy*>(&w) != nullptr; }}};
    for (const auto& w : warunki) {
        SCOPED_TRACE(w.opis);
        ZbiorObliczany wybrany({{"KLUCZ", I, 0}, {"NAZWA", S, 60}}, {}, [](TKvnFields&, TKvnParamList&) {});
        wybrany.Wiersz({{"KLUCZ", 8123}, {"NAZWA", QStringLiteral("Wybrana pozycja")}});
        KvnModalScope modal;
        modal.Next([&](QWidget& lista) {
            EXPECT_TRUE(w.toTaLista(lista));
            auto& forma = dynamic_cast<TkvnForm&>(lista);
            EXPECT_TRUE(forma.OnSetResult());
            if (forma.OnSetResult())
                forma.OnSetResult()(&forma, &wybrany.d);
            return true;
        });
        modal.Next([](QWidget&) { return false; });
        w.wybor->click();
        EXPECT_EQ(w.pole->text(), u"Wybrana pozycja");
        EXPECT_FALSE(w.czysc->isHidden());
        w.wybor->click();
        EXPECT_TRUE(modal.AllUsed());
        EXPECT_EQ(w.pole->text(), u"Wybrana pozycja") << "a cancelled look-up keeps the choice";
        w.czysc->click();
        EXPECT_TRUE(w.pole->text().isEmpty());
        EXPECT_TRUE(w.czysc->isHidden());
    }
}

TEST_F(ZestawieniaDokumentowTest, AClickOnADocumentNumberHandsTheDocumentToTheCaller) {
    int wybrane = 0;
    Okno([&wybrane](QObject*) { ++wybrane; });
    EXPECT_EQ(Uruchom("WDK"), QString());
    RptReport& wdk = *okno->KvnReport()->Report();
    wdk.PrepareReport();
    std::map<int, RptDrawItem> numery;
    for (const RptDrawItem& item : wdk.PreparedPages().Page(0).items)
        if (!item.tag.isEmpty())
            numery[item.tag.section(u';', 5).toInt()] = item;
    ASSERT_EQ(numery.size(), 3u);
    ASSERT_TRUE(wdk.OnClickObject);
    // A document of no subtype is not opened.
    wdk.OnClickObject(wdk, numery.at(7942));
    EXPECT_EQ(wybrane, 0);
    wdk.OnClickObject(wdk, numery.at(7941));
    EXPECT_EQ(wybrane, 1);
    EXPECT_EQ(okno->FDokumentPrzych_rozch, "-");
    EXPECT_EQ(okno->FDokumentTyp, "RW");
    EXPECT_EQ(okno->FDokumentPodtyp, "PLP");
    EXPECT_EQ(okno->FDokumentRok, 2026);
    EXPECT_EQ(okno->FDokumentMiesiac, 2);
    EXPECT_EQ(okno->FDokumentKlucz, 7941);
}

} // namespace
