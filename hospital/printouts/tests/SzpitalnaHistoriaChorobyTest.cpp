#include "framework/dataset/KvnOpenDataField.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "hospital/printouts/pSzpitalnaHistoriaChoroby.h"
#include "hospital/printouts/tests/OknoWydrukuTestu.h"
#include "hospital/stay/tests/SzpitalTestBed.h"
#include "orders/data/dZlecenia.h"
#include "orders/laboratory/dLaboratorium.h"
#include "reports/engine/RptDrawItem.h"
#include "reports/engine/RptPreparedReport.h"
#include "reports/engine/RptReport.h"
#include "reports/export/RptPdfExport.h"
#include "testsupport/PdfText.h"
#include "ui/controls/KvnRadioGroup.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {

constexpr int kIzba = 705;
constexpr int kPracownia1 = 731;
constexpr int kPracownia2 = 732;
constexpr int kLaboratorium = 730;
const QString kOdGlownego = QStringLiteral("OSB;HCI;HCP;EPK;KIS;ZFT;FKT;SFK;OBS;PLG;WZL;WLB;PRC;LBZ;PRZ");

// The printout window of a patient admitted to the ward from the admission room, with a ward
// examination module as the ward program gives it.
class SzpitalnaHistoriaChorobyTest : public SzpitalTest,
                                     protected TOknoWydrukuTestu<TprnSzpitalnaHistoriaChoroby> {
protected:
    static void SetUpTestSuite() {
        SzpitalTest::SetUpTestSuite();
        database->Exec(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (:k, 'Izba', 'I')"),
                       {kIzba});
        // Two tests of the haematology workshop, one of biochemistry.
        LaboratoriumZPracowniami(*database, kLaboratorium, kPracownia1, kPracownia2, 7101);
    }

    void SetUp() override {
        SzpitalTest::SetUp();
        program->UserId = QStringLiteral("LEKARZ1");
        JedynePrawoDoOddzialu("R", "PRNODDZIAL", "SEEK");
        for (const char* t :
             {"DELETE FROM RuchOddzialowy", "DELETE FROM NumeryRuchuSzpitalnego",
              "DELETE FROM DaneRuchuSzpitalnego", "DELETE FROM Pobyty", "DELETE FROM Zlecenia",
              "DELETE FROM Historia", "DELETE FROM Historia_do_wypisu", "DELETE FROM Swiadczenia_pacjenta",
              "DELETE FROM Swiadczenia", "DELETE FROM WYDRUKI_FR"})
            Db().Exec(QString::fromLatin1(t));
        obj->dmBadanie = new TdmHistoria();
        obj->dmBadanie->objDaneWizyty = obj.get();
        obj->SetZaklad(kOddzial);
        obj->FieldByName(QStringLiteral("OddzialSzpitala"))->SetAsInteger(kOddzial);
        obj->FieldByName(QStringLiteral("NazwaOddzialuSzpitala"))->SetAsString(QStringLiteral("Oddział 701"));
        pobyt = NowyPobyt(Chwila(2026, 3, 2, 9, 30));
        Db().Exec(
            QStringLiteral("UPDATE Pobyty SET ZGL_ZAKLAD = :z, DANE = :d WHERE KLUCZ = :k"),
            {kIzba,
             QStringLiteral(
                 "[Inne.Rozpoznanie]\n.Zapalenie płuc\n[Inne.Leczenie]\n.Antybiotykoterapia\n"
                 "[Inne.Zalecenia]\n.Oszczędny tryb życia\n[Inne.Skierowania]\n.Poradnia pulmonologiczna\n"),
             pobyt});
        Otworz(pobyt);
    }

    void TearDown() override {
        delete okno.data();
        SzpitalTest::TearDown();
    }

    TprnSzpitalnaHistoriaChoroby& Okno(const QString& raporty = kOdGlownego, int historia = 0,
                                       int zlecenie = 0) {
        delete okno.data();
        TOpenFormParams params;
        params.Args = {raporty, kOddzial, QStringLiteral("Oddział 701"), historia, zlecenie};
        params.ParamObject = obj.get();
        EXPECT_TRUE(OpenForm(okno, params));
        okno->ActionList()->UpdateFormState(true, true);
        return *okno;
    }

    QString Pdf(const QString& kod, bool AUkladem = false) { return PdfRaportu(kod, AUkladem); }

    int Zlecenie(const QString& dane, const QString& choroba = {}, const QString& kod = {}) {
        const int klucz = ++ostatnieZlecenie;
        Db().Exec(
            QStringLiteral("INSERT INTO Zlecenia (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, STAN, TYP, DATA, "
                           "NA_KIEDY, WYK_ZAKLAD, DANE, CHOROBA, P1_KOD_DOSTEPU) "
                           "VALUES (:k, :p, :s, :z, 1, 'D', 'L', :d, :d2, :w, :dane, :ch, :kod)"),
            {klucz, kPacjent, pobyt, kOddzial, Chwila(2026, 3, 3), Chwila(2026, 3, 3), kLaboratorium, dane,
             choroba.isEmpty() ? QVariant() : choroba, kod.isEmpty() ? QVariant() : kod});
        return klucz;
    }

    int pobyt = 0;
    int ostatnieZlecenie = 7800;
};

TEST_F(SzpitalnaHistoriaChorobyTest, FromTheMainWindowTheTreeOffersExactlyItsFifteenReports) {
    Okno();
    // In the window's own order, whatever the order of the opener's list.
    EXPECT_EQ(Kody(), QStringList({"OSB", "HCI", "HCP", "EPK", "KIS", "ZFT", "FKT", "SFK", "OBS", "PLG",
                                   "PRC", "WLB", "WZL", "LBZ", "PRZ"}));
    EXPECT_EQ(okno->ActionList()->Info, QStringLiteral("SHC"));
    Okno(QStringLiteral("PRC"), 0, 0);
    EXPECT_EQ(Kody(), QStringList{QStringLiteral("PRC")});
}

TEST_F(SzpitalnaHistoriaChorobyTest, AdmissionReportsRefuseAStayOfTheWrongKind) {
    Okno(kOdGlownego + QStringLiteral(";HCO"));
    const struct {
        const char* rodzaj;
        const char* kod;
        const char* komunikat;
    } przypadki[] = {
        {"P", "HCI", "Pacjent nie jest przyjęty do szpitala"},
        {"D", "HCI", "Pacjent nie jest przyjęty do szpitala"},
        {"S", "HCO", "Brak decyzji o odmowie przyjęcia"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.rodzaj);
        KvnDataSet& s = *obj->dmPobyty()->Pobyty();
        s.Edit();
        s.FieldByName(QStringLiteral("RODZAJ")).SetAsString(QString::fromLatin1(p.rodzaj));
        s.Post();
        try {
            Uruchom(QString::fromLatin1(p.kod));
            ADD_FAILURE() << "bez błędu";
        } catch (const EKvnError& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(p.komunikat));
        }
    }
}

TEST_F(SzpitalnaHistoriaChorobyTest, EveryBuiltInTemplatePrintsOverTheWindowsData) {
    // Every report over the data a run gives it: no template names a dataset or field the
    // window does not have. Reports with nothing to print say so and nothing else.
    const QStringList wszystkie = {"OSB", "HCI", "HCO", "HCP", "KIP", "EPK", "KIO", "KIS", "ZFT",
                                   "FKT", "SFK", "OBS", "PLG", "PRC", "WLB", "WZL", "LBZ", "PRZ",
                                   "MZS", "SKS", "KS1", "SKD", "KD1", "SKH", "KH1", "PRI", "LDJ"};
    const int zlecenie = Zlecenie(QString());
    Okno(wszystkie.join(u';'), 0, zlecenie);
    EXPECT_EQ(Kody(), wszystkie);
    for (const QString& kod : wszystkie) {
        SCOPED_TRACE(kod.toStdString());
        Wybierz(kod);
        try {
            okno->LoadReport(okno->KvnReport());
            okno->RunReport(0);
            okno->KvnReport()->Report()->PrepareReport();
            EXPECT_GT(okno->KvnReport()->Report()->PreparedPages().Count(), 0);
        } catch (const EKvnError& e) {
            EXPECT_EQ(e.Message(), kod == u"HCO" ? QStringLiteral("Brak decyzji o odmowie przyjęcia")
                                                 : QStringLiteral("Brak danych do drukowania"));
        }
    }
}

TEST_F(SzpitalnaHistoriaChorobyTest, TheDischargeCardPrintsItsSectionsInOrder) {
    Okno();
    const QString tekst = Pdf(QStringLiteral("KIS"));
    EXPECT_TRUE(KvnPdfText::InOrder(
        tekst, {"KARTA INFORMACYJNA", "Z POBYTU SZPITALNEGO", "Nazwisko i imiona", "Łukasik Jan",
                "Pobyt w szpitalu w dniach", "02.03.2026", "Rozpoznanie", "Zapalenie płuc",
                "Zastosowane leczenie", "Antybiotykoterapia", "Epikryza", "Zalecenia", "Oszczędny tryb życia",
                "Skierowania", "Poradnia pulmonologiczna", "Lekarz prowadzący", "Ordynator"}));
    // No laboratory result has a value in the card: the heading stands alone.
    EXPECT_FALSE(tekst.contains(QStringLiteral("Laboratorium")));
}

TEST_F(SzpitalnaHistoriaChorobyTest, TheEpicrisisListsTheServicesOfTheStay) {
    Db().Exec(QStringLiteral("INSERT INTO Swiadczenia (KLUCZ, SYMBOL) VALUES (7901, '5.51.01.0001')"));
    Db().Exec(QStringLiteral("INSERT INTO Swiadczenia (KLUCZ, SYMBOL) VALUES (7902, '5.52.01.0002')"));
    Okno();
    QVariant wartosc;
    okno->GetReportValue(QStringLiteral("WykazSwiadczenNFZ"), wartosc);
    EXPECT_EQ(wartosc.toString(), QString()) << "pobyt bez świadczeń";
    for (int s : {7901, 7902})
        Db().Exec(QStringLiteral("INSERT INTO Swiadczenia_pacjenta (KLUCZ, PACJENT, POBYT, SWIADCZENIE) "
                                 "VALUES (:k, :p, :s, :sw)"),
                  {s + 100, kPacjent, pobyt, s});
    okno->GetReportValue(QStringLiteral("WYKAZSWIADCZENNFZ"), wartosc);
    QStringList symbole = wartosc.toString().split(QStringLiteral(", "));
    symbole.sort();
    EXPECT_EQ(symbole, QStringList({"5.51.01.0001", "5.52.01.0002"}));
    const QString tekst = Pdf(QStringLiteral("EPK"));
    // pdftotext joins a line-ending hyphen to the next line: the sheet number reads "-3".
    EXPECT_TRUE(tekst.contains(QRegularExpression(QStringLiteral("-\\s*3"))));
    EXPECT_TRUE(KvnPdfText::InOrder(
        tekst, {"HISTORIA CHOROBY", "EPIKRYZA", "Choroba zasadnicza", "Choroby współistniejące", "Powikłania",
                "Świadczenia NFZ i opis leczenia", "5.5", "Antybiotykoterapia", "EPIKRYZA", "Zalec.lekarskie",
                "Wypisany(-a)", "Statystyka: Historię choroby przyjęto dnia"}));
}

TEST_F(SzpitalnaHistoriaChorobyTest, PersonalDataPrintTheTextTypedForThePrintout) {
    Okno();
    okno->mmDanePacjenta->setPlainText(QStringLiteral("Zaświadczenie dla pracodawcy"));
    EXPECT_TRUE(KvnPdfText::InOrder(Pdf(QStringLiteral("OSB")), {"Nazwisko i imię", "Łukasik Jan", "Pesel",
                                                                 "Adres", "Zaświadczenie dla pracodawcy"}));
}

TEST_F(SzpitalnaHistoriaChorobyTest, TheLaboratoryReferralListsTheChosenTestsOfTheCheckedWorkshops) {
    Zlecenie(QStringLiteral("[C55.01]\r\nCale:C55.01=T\r\n[L43.02]\r\nCale:L43.02=T\r\n"));
    Okno();
    ASSERT_EQ(okno->PracownieLab->count(), 2);
    for (const auto& p : kPracownieNaWydruku) {
        SCOPED_TRACE(p.zaznaczona);
        ZaznaczTylkoPracownie(*okno->PracownieLab, p.zaznaczona);
        const QString tekst = Pdf(QStringLiteral("WLB"));
        EXPECT_TRUE(KvnPdfText::InOrder(tekst, {"SKIEROWANIE NA BADANIA LABORATORYJNE", "Nazwisko i imię",
                                                "Łukasik Jan",
                                                "Proszę o wykonanie następujących badań dla pacjenta"}));
        for (const QString& jest : p.sa)
            EXPECT_EQ(tekst.count(jest), 1) << jest.toStdString();
        for (const QString& nie : p.nie)
            EXPECT_FALSE(tekst.contains(nie)) << nie.toStdString();
    }
}

TEST_F(SzpitalnaHistoriaChorobyTest,
       TheSpecialistReferralShowsTheOrdersOwnDiagnosisAndItsP1CodesOnlyWhenItHasThem) {
    KvnDataSet& ruch = Ruch();
    ruch.Edit();
    ruch.FieldByName(QStringLiteral("CHOROBAZAS1")).SetAsString(QStringLiteral("J18"));
    ruch.Post();
    const struct {
        const char* choroba;
        const char* kod;
        int razyJ18;
        bool i10;
        bool p1;
    } przypadki[] = {
        {"", "", 1, false, false},
        {"J18", "", 1, false, false},
        {"I10", "", 1, true, false},
        {"I10", "4821", 1, true, true},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(std::string(p.choroba) + "/" + p.kod);
        const int zlecenie = Zlecenie({}, QString::fromLatin1(p.choroba), QString::fromLatin1(p.kod));
        Okno(QStringLiteral("WZL;SKS"), 0, zlecenie);
        const QString tekst = Pdf(QStringLiteral("SKS"));
        EXPECT_TRUE(KvnPdfText::InOrder(
            tekst, {"Rozpoznanie:", "Cel / uzasadnienie porady:", "Badania dotychczas wykonane:"}));
        EXPECT_EQ(tekst.count(QStringLiteral("J18")), p.razyJ18);
        EXPECT_EQ(tekst.contains(QStringLiteral("I10")), p.i10);
        EXPECT_EQ(tekst.contains(QStringLiteral("Kody P1 :")), p.p1);
        EXPECT_EQ(tekst.contains(QStringLiteral("4821")), p.p1);
        // The access code is printed as a Data Matrix symbol too.
        int symbole = 0;
        const RptPreparedReport& strony = okno->KvnReport()->Report()->PreparedPages();
        for (int s = 0; s < strony.Count(); ++s)
            for (const RptDrawItem& item : strony.Page(s).items)
                if (item.kind == RptDrawItem::Kind::Picture && item.text == u"4821" && !item.image.isEmpty())
                    ++symbole;
        EXPECT_EQ(symbole, p.p1 ? 1 : 0);
        EXPECT_FALSE(okno->ConditionPageControl->isTabVisible(
            okno->ConditionPageControl->indexOf(okno->tsWarunkiZlecen)))
            << "one order: no order conditions";
    }
}

TEST_F(SzpitalnaHistoriaChorobyTest, PassesPrintTheirTimesWithAFourDigitYear) {
    Db().Exec(QStringLiteral(
                  "INSERT INTO PrzepustkiOddzialu (KLUCZ, POBYT, ZAKLAD, WIZYTA, DATA_OD, DATA_DO, UWAGI) "
                  "VALUES (7950, :p, :z, 1, :od, :do, 'Święta')"),
              {pobyt, kOddzial, Chwila(2026, 3, 5, 8, 15), Chwila(2026, 3, 6, 18, 40)});
    Okno();
    EXPECT_TRUE(KvnPdfText::InOrder(Pdf(QStringLiteral("PRZ")),
                                    {"PRZEPUSTKI", "PACJENTA", "Wyjście :", "05.03.2026 08:15",
                                     "Powrót :", "06.03.2026 18:40", "Święta"}));
}

TEST_F(SzpitalnaHistoriaChorobyTest, TheDischargeCardListsTheAttachedProceduresAndAnEntryPrintsAlone) {
    Db().Exec(QStringLiteral("UPDATE OR INSERT INTO Procedury (KLUCZ, NAZWA, MKPM, SYMBOL, TYP) "
                             "VALUES (7110, 'Bronchoskopia', 'Z33.2', 'BR', 'B') MATCHING (KLUCZ)"));
    Db().Exec(QStringLiteral("UPDATE OR INSERT INTO Procedury (KLUCZ, NAZWA, MKPM, SYMBOL, TYP) "
                             "VALUES (7111, 'Spirometria', 'Z89.1', 'SP', 'B') MATCHING (KLUCZ)"));
    for (int h : {7120, 7121})
        Db().Exec(QStringLiteral(
                      "INSERT INTO Historia (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, PROCEDURA, DATA, TYP, "
                      "RODZAJ, UWAGI) VALUES (:k, :p, :s, :z, 1, :r, :d, 'B', 'B', :u)"),
                  {h, kPacjent, pobyt, kOddzial, h == 7120 ? 7110 : 7111, Chwila(2026, 3, 4, 11, 20),
                   h == 7120 ? QStringLiteral("Bez zmian w drzewie oskrzelowym")
                             : QStringLiteral("FEV1 w normie")});
    Db().Exec(QStringLiteral("INSERT INTO Historia_do_wypisu (HISTORIA) VALUES (7120)"));
    Okno();
    const QString karta = Pdf(QStringLiteral("KIS"));
    EXPECT_TRUE(KvnPdfText::InOrder(karta, {"Rozpoznanie", "04.03.2026", "Bronchoskopia",
                                            "Bez zmian w drzewie oskrzelowym", "Zastosowane leczenie"}));
    EXPECT_FALSE(karta.contains(QStringLiteral("Spirometria"))) << "not attached to the card";

    // Opened from the procedure entry: that entry only, and no procedure conditions to choose.
    Okno(QStringLiteral("PRC"), 7121);
    const QString opis = Pdf(QStringLiteral("PRC"));
    EXPECT_TRUE(KvnPdfText::InOrder(
        opis, {"Nazwisko i imiona", "04.03.2026 11:20", "Z89.1", "Spirometria", "FEV1 w normie"}));
    EXPECT_FALSE(opis.contains(QStringLiteral("Bronchoskopia")));
    okno->ActionList()->UpdateFormState(true, true);
    EXPECT_FALSE(okno->RodzajProcedury->isVisibleTo(okno->tsProcedury));
}

// Two administrations on the ward, a day apart, and one in the admission room before it: the
// ward's drug sheets must print the ward's only, each drug under its own administration, and the
// refusal card the admission room's only.
class FarmakoterapiaSzpitalnaTest : public SzpitalnaHistoriaChorobyTest {
protected:
    void SetUp() override {
        SzpitalnaHistoriaChorobyTest::SetUp();
        program->Params.ReadFromString(QStringLiteral("[GrupyLeku]\r\nA=Antybiotyki\r\nB=Przeciwbólowe\r\n"),
                                       aplmOverWrite);
        for (const char* t :
             {"DELETE FROM PozycjaObrotu", "DELETE FROM WMagazynie",
              "DELETE FROM Produkty WHERE KLUCZ BETWEEN 7463 AND 7465",
              "DELETE FROM Indeks WHERE KLUCZ IN (7461, 7462)", "DELETE FROM Osoby WHERE KLUCZ = 7460"})
            Db().Exec(QString::fromLatin1(t));
        Db().Exec(QStringLiteral("INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE) VALUES (7460, 'Nowak', 'Anna')"));
        Db().Exec(
            QStringLiteral("INSERT INTO Indeks (KLUCZ, NAZWA, GRUPA) VALUES (7461, 'Antybiotyk', 'A')"));
        Db().Exec(
            QStringLiteral("INSERT INTO Indeks (KLUCZ, NAZWA, GRUPA) VALUES (7462, 'Przeciwból', 'B')"));
        const struct {
            int produkt;
            const char* nazwa;
            const char* postac;
            int stan;
            int material;
        } leki[] = {{7463, "Amoksycylina", "tabletki", 7466, 7461},
                    {7464, "Ketoprofen", "ampułki", 7467, 7462},
                    {7465, "Metamizol", "ampułki", 7468, 7462}};
        for (const auto& l : leki) {
            Db().Exec(QStringLiteral("INSERT INTO Produkty (KLUCZ, NAZWA_HANDLOWA, JM, OPIS_1) "
                                     "VALUES (:k, :n, 'mg', :p)"),
                      {l.produkt, QString::fromUtf8(l.nazwa), QString::fromUtf8(l.postac)});
            Db().Exec(QStringLiteral("INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, MATERIAL, ILOSC) "
                                     "VALUES (:k, :z, :p, :m, 100)"),
                      {l.stan, kOddzial, l.produkt, l.material});
        }
        const struct {
            int klucz;
            int zaklad;
            QDateTime data;
        } podania[] = {{7470, kOddzial, Chwila(2026, 3, 4, 8, 0)},
                       {7471, kOddzial, Chwila(2026, 3, 5, 20, 15)},
                       {7472, kIzba, Chwila(2026, 3, 2, 10, 0)}};
        for (const auto& h : podania)
            Db().Exec(
                QStringLiteral("INSERT INTO Historia (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, DATA, TYP, "
                               "RODZAJ, OSOBA) VALUES (:k, :p, :s, :z, 1, :d, 'L', 'L', 7460)"),
                {h.klucz, kPacjent, pobyt, h.zaklad, h.data});
        const struct {
            int klucz;
            int historia;
            int stan;
            int material;
            double dawka;
            double wartosc;
        } pozycje[] = {{7480, 7470, 7466, 7461, 500, 1.20},
                       {7481, 7470, 7467, 7462, 100, 2.50},
                       {7482, 7471, 7466, 7461, 250, 0.60},
                       {7483, 7472, 7468, 7462, 1000, 0.80}};
        for (const auto& p : pozycje)
            Db().Exec(
                QStringLiteral(
                    "INSERT INTO PozycjaObrotu (KLUCZ, OBROTYMAGAZYNU, PACJENT, POBYT, HISTORIA, MATERIAL, "
                    "WMAGAZYNIE, ILOSC_DAWEK, DAWKA, ILOSC, WARTOSC) "
                    "VALUES (:k, 1, :p, :s, :h, :m, :w, 1, :d, 1, :v)"),
                {p.klucz, kPacjent, pobyt, p.historia, p.material, p.stan, p.dawka, p.wartosc});
    }

    // The text with the numbers' separators as the report format writes them made plain.
    static QString Liczby(QString tekst) {
        tekst.replace(QChar(0x00A0), u' ');
        return tekst.replace(u',', u'.');
    }
};

TEST_F(FarmakoterapiaSzpitalnaTest, TheDrugSheetPrintsEachDrugUnderItsAdministration) {
    Okno();
    const QString tekst = Liczby(Pdf(QStringLiteral("FKT"), true));
    EXPECT_TRUE(
        KvnPdfText::InOrder(tekst, {"FARMAKOTERAPIA", "04.03.2026 08:00", "Nowak Anna", "Amoksycylina",
                                    "500.00", "tabletki", "Ketoprofen", "100.00", "ampułki",
                                    "05.03.2026 20:15", "Nowak Anna", "Amoksycylina", "250.00"}));
    // Each administration heads its group once.
    EXPECT_EQ(tekst.count(QStringLiteral("04.03.2026 08:00")), 1);
    EXPECT_FALSE(tekst.contains(QStringLiteral("Metamizol"))) << "given in the admission room";
}

TEST_F(FarmakoterapiaSzpitalnaTest, TheSummarySumsEachDrugOfTheWardInItsGroup) {
    Okno();
    const QString tekst = Liczby(Pdf(QStringLiteral("SFK"), true));
    EXPECT_TRUE(KvnPdfText::InOrder(tekst, {"FARMAKOTERAPIA - PODSUMOWANIE", "Antybiotyki", "Amoksycylina",
                                            "750.00", "2", "1.80", "1.80", "Przeciwbólowe", "Ketoprofen",
                                            "100.00", "1", "2.50", "2.50", "4.30"}));
    EXPECT_EQ(tekst.count(QStringLiteral("Amoksycylina")), 1);
    EXPECT_FALSE(tekst.contains(QStringLiteral("Metamizol"))) << "given in the admission room";
}

TEST_F(FarmakoterapiaSzpitalnaTest, TheRefusalCardListsTheAdmissionRoomsDrugsOnly) {
    KvnDataSet& s = *obj->dmPobyty()->Pobyty();
    s.Edit();
    s.FieldByName(QStringLiteral("RODZAJ")).SetAsString(QStringLiteral("D"));
    s.Post();
    Okno(kOdGlownego + QStringLiteral(";HCO"));
    const QString tekst = Liczby(Pdf(QStringLiteral("HCO"), true));
    EXPECT_TRUE(
        KvnPdfText::InOrder(tekst, {"ODMOWA PRZYJĘCIA", "Podano", "Metamizol", "1 000.00", "mg", "ampułki"}));
    EXPECT_FALSE(tekst.contains(QStringLiteral("Amoksycylina")));
    EXPECT_FALSE(tekst.contains(QStringLiteral("Ketoprofen")));
}

} // namespace
