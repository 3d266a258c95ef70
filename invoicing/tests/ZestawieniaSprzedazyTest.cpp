#include "invoicing/tests/SprzedazZakupyTestBed.h"

#include "accounting/oFinanse.h"
#include "invoicing/pSprzedazZakupy.h"
#include "reports/KvnReport.h"
#include "reports/engine/RptDrawItem.h"
#include "reports/engine/RptPreparedReport.h"
#include "reports/export/RptPdfExport.h"
#include "testsupport/PdfText.h"
#include "ui/grid/KvnDataSumDataSet.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <map>

// The sales listings over invoices of May in the sales register: two to one firm, one to another
// and one to a person, and one of March.
class ZestawieniaSprzedazyTest : public SprzedazZakupyTest {
protected:
    static constexpr int FirmaA = 8300;
    static constexpr int FirmaB = 8301;
    static constexpr int Osoba = 8302;
    static constexpr int Uzytkownik = 78;

    static void SetUpTestSuite() {
        SprzedazZakupyTest::SetUpTestSuite();
        SessionDatabase& db = *database;
        db.Exec("INSERT INTO Firmy (KLUCZ, NAZWA) VALUES (:k, 'Apteka Centralna')", {FirmaA});
        db.Exec("INSERT INTO Firmy (KLUCZ, NAZWA) VALUES (:k, 'Bank Krwi')", {FirmaB});
        db.Exec("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, PESEL) VALUES (:k, 'Wiśniewska', 'Ewa', "
                "'90020200240')",
                {Osoba});
    }

    void SetUp() override {
        SprzedazZakupyTest::SetUp();
        program->UserKey = Uzytkownik;
        Db().Exec("DELETE FROM Prawa_uzytkownikow WHERE OSOBA = :o", {Uzytkownik});
        Db().Exec("DELETE FROM SpecyfikacjaFaktury");
        Db().Exec("DELETE FROM DokumentyKsiegowe WHERE DEFINICJA = 101");
        Faktura(5, "FIRMA", FirmaA, 100);
        Faktura(5, "FIRMA", FirmaA, 30);
        Faktura(5, "FIRMA", FirmaB, 10);
        Faktura(5, "PACJENT", Osoba, 7);
        Faktura(3, "FIRMA", FirmaB, 1000);
        finanse = std::make_unique<TobjFinanse>(nullptr, nullptr);
    }

    void TearDown() override {
        delete okno.data();
        finanse.reset();
        SprzedazZakupyTest::TearDown();
    }

    void Faktura(int miesiac, const char* pole, int klucz, double netto) {
        modul->SetMiesiac(miesiac);
        modul->SetDefinicjaDokKsiegowego(101);
        modul->SetKluczDokumentu(0);
        TKvnClientDataSet& h = *modul->DokumentyKsiegowe();
        h.FieldByName(QStringLiteral("TYPDOTYCZY"))
            .SetAsString(QString::fromLatin1(*pole == 'F' ? "K" : "C"));
        h.FieldByName(QString::fromLatin1(pole)).SetAsInteger(klucz);
        h.FieldByName(QStringLiteral("DATA_REJ"))
            .SetAsDateTime(QDateTime(QDate(Rok, miesiac, 10), QTime(0, 0)));
        modul->DokumentyZapisz();
        dm->SpecyfikacjaFakturyOtworz(modul->KluczDokumentu(), false);
        Linia({{"TYPVAT", "A"},
               {"OPIS", "Badanie"},
               {"ILOSC", 1},
               {"NETTO", netto},
               {"VAT", 0},
               {"BRUTTO", netto}});
    }

    TprnSprzedazZakupy& Okno(int rejestr = 0, const TKvnNotifyEvent& wybrany = {}) {
        OpenForm(okno, TprnSprzedazZakupy::Parametry(*finanse, rejestr, false, wybrany));
        EXPECT_TRUE(okno);
        okno->Data_pocz->setDate(QDate(Rok, 5, 1));
        okno->Data_kon->setDate(QDate(Rok, 5, 31));
        return *okno;
    }

    // The report's run alone, with the condition typed on its SQL page when one is given.
    QString Uruchom(const char* kod, const QString& sql = {}) {
        EXPECT_TRUE(okno->FindReport(QLatin1String(kod))) << kod;
        okno->ChangeReport();
        if (!sql.isEmpty())
            okno->SqlMemo->setPlainText(sql);
        return Blad([&] {
            okno->LoadReport(okno->KvnReport());
            okno->RunReport(0);
        });
    }

    // The summary's rows: the description of the basic level and its net sum.
    std::map<QString, double> Sumy() {
        std::map<QString, double> wynik;
        TKvnDataSumDataSet& s = *okno->SumyDokumentow();
        for (s.First(); !s.Eof(); s.Next())
            wynik[s.FieldByName(QStringLiteral("Poziom1")).AsString() + u'|' +
                  s.FieldByName(QStringLiteral("Poziom3")).AsString()] +=
                s.FieldByName(QStringLiteral("SP_netto")).AsFloat();
        return wynik;
    }

    // One medical product performed in May for firm A, and the listing of May summed by register
    // and firm.
    void OknoZProduktemFirmyA() {
        Db().Exec("DELETE FROM Wykonania_prod_med WHERE KLUCZ = 8500");
        Db().Exec("INSERT INTO Wykonania_prod_med (KLUCZ, PACJENT, DATA, ETAP, FIRMA, PAKIET) VALUES (8500, "
                  ":p, :d, "
                  "'W', :f, 'P1')",
                  {Osoba, QDateTime(QDate(Rok, 5, 12), QTime(9, 0)), FirmaA});
        Okno();
        okno->PMData_pocz->setDate(QDate(Rok, 5, 1));
        okno->PMData_kon->setDate(QDate(Rok, 5, 31));
        okno->UstawPoziom(1, QStringLiteral("Definicja"));
        okno->UstawPoziom(3, QStringLiteral("Firma"));
    }

    void PrawoSql() {
        Db().Exec("INSERT INTO Prawa_uzytkownikow (OSOBA, KTO, RODZAJ, ZAKLADKA, DOTYCZY, PRAWO, WARTOSC) "
                  "VALUES (:o, 'O', 'F', 'ADMINISTRACYJNE', 0, 'SQL', 'SQL')",
                  {Uzytkownik});
    }

    std::unique_ptr<TobjFinanse> finanse;
    QPointer<TprnSprzedazZakupy> okno;
};

TEST_F(ZestawieniaSprzedazyTest, TheSummaryKeepsToTheChosenLevelsAndRefusesRepeatedOrMissingOnes) {
    const struct {
        const char* p1;
        const char* p2;
        const char* p3;
        const char* blad;
        std::map<QString, double> sumy;
    } przypadki[] = {
        {"",
         "",
         "Firma",
         "",
         {{QStringLiteral("|Apteka Centralna"), 130},
          {QStringLiteral("|Bank Krwi"), 10},
          {QStringLiteral("|..."), 7}}},
        {"Rok;Miesiac",
         "",
         "Pacjent",
         "",
         {{QStringLiteral("Miesiąc rejestracji : 2026 05|..."), 140},
          {QStringLiteral("Miesiąc rejestracji : 2026 05|Wiśniewska Ewa (Pesel 90020200240)"), 7}}},
        {"Firma", "", "Firma", "Opisy poziomów sumowania nie mogą się powtarzać", {}},
        {"Definicja", "Definicja", "Firma", "Opisy poziomów sumowania nie mogą się powtarzać", {}},
        {"", "Firma", "Firma", "Opisy poziomów sumowania nie mogą się powtarzać", {}},
        {"", "", "", "Brak opisu danych podstawowych", {}},
    };
    Okno();
    for (const auto& p : przypadki) {
        okno->UstawPoziom(1, QString::fromLatin1(p.p1));
        okno->UstawPoziom(2, QString::fromLatin1(p.p2));
        okno->UstawPoziom(3, QString::fromLatin1(p.p3));
        okno->SumyDokumentow()->Close();
        EXPECT_EQ(Uruchom("SDK"), QString::fromUtf8(p.blad)) << p.p1 << "/" << p.p2 << "/" << p.p3;
        if (*p.blad)
            EXPECT_FALSE(okno->SumyDokumentow()->Active()) << "summed before the levels were checked";
        else
            EXPECT_EQ(Sumy(), p.sumy) << p.p1 << "/" << p.p3;
    }
}

// The firm, person and unit rows of the conditions: a read-only text, its clear button shown only
// while something is chosen, a firm and a person excluding each other; the listing keeps to them.
TEST_F(ZestawieniaSprzedazyTest, TheChoiceRowsShowWhatIsChosenClearItAndNarrowTheListing) {
    Okno();
    const struct {
        const char* nazwa;
        QLineEdit* pole;
        QToolButton* wybor;
        QToolButton* bez;
        void (TprnSprzedazZakupy::*ustaw)(int, const QString&);
        int klucz;
        int wierszy;
    } wiersze[] = {
        {"firma", okno->Firma, okno->btnFirma, okno->btnBezFirmy, &TprnSprzedazZakupy::UstawFirme, FirmaA, 2},
        {"osoba", okno->Pacjent, okno->btnPacjent, okno->btnBezPacjenta, &TprnSprzedazZakupy::UstawPacjenta,
         Osoba, 1},
        {"jednostka", okno->Jednostka, okno->btnJednostka, okno->btnBezJednostki,
         &TprnSprzedazZakupy::UstawJednostke, 8399, 0},
    };
    for (const auto& w : wiersze) {
        SCOPED_TRACE(w.nazwa);
        EXPECT_TRUE(w.pole->isReadOnly());
        EXPECT_EQ(w.wybor->text(), QStringLiteral("..."));
        EXPECT_EQ(w.bez->text(), QStringLiteral("X"));
        EXPECT_TRUE(w.bez->isHidden());
        ((*okno).*w.ustaw)(w.klucz, QStringLiteral("Wybrany"));
        EXPECT_EQ(w.pole->text(), QStringLiteral("Wybrany"));
        EXPECT_FALSE(w.bez->isHidden());
        // No invoice of May is of a unit: that choice leaves nothing to print.
        EXPECT_EQ(Uruchom("WDK"), w.wierszy ? QString() : QStringLiteral("Brak danych do drukowania"));
        if (w.wierszy) {
            EXPECT_EQ(okno->dmSprzedazZakupy()->WykazDokumentow()->RecordCount(), w.wierszy);
        }
        w.bez->click();
        EXPECT_TRUE(w.pole->text().isEmpty());
        EXPECT_TRUE(w.bez->isHidden());
        EXPECT_EQ(Uruchom("WDK"), QString());
        EXPECT_EQ(okno->dmSprzedazZakupy()->WykazDokumentow()->RecordCount(), 4);
    }
    okno->UstawFirme(FirmaA, QStringLiteral("Apteka Centralna"));
    okno->UstawPacjenta(Osoba, QStringLiteral("Wiśniewska Ewa"));
    EXPECT_TRUE(okno->Firma->text().isEmpty());
    EXPECT_TRUE(okno->btnBezFirmy->isHidden());
    okno->UstawFirme(FirmaB, QStringLiteral("Bank Krwi"));
    EXPECT_TRUE(okno->Pacjent->text().isEmpty());
    // The product summary's rows choose only: they have no clear button.
    for (QLineEdit* pole : {okno->PMFirma, okno->PMJednostka})
        EXPECT_TRUE(pole->isReadOnly());
    int wyborow = 0;
    for (const QToolButton* b : okno->tsOgolne->findChildren<QToolButton*>()) {
        EXPECT_NE(b->text(), QStringLiteral("X"));
        wyborow += b->text() == u"...";
    }
    EXPECT_EQ(wyborow, 2);
}

TEST_F(ZestawieniaSprzedazyTest, TheRegisterListIsRebuiltOnlyForAnotherYearOrKind) {
    Okno();
    const QString nowy = QStringLiteral("8400=Faktury laboratorium");
    EXPECT_FALSE(okno->Rejestry().contains(nowy));
    Db().Exec(
        "INSERT INTO DefinicjeDokKsiegowych (KLUCZ, ROK, TYP, RODZAJ, NAZWA) VALUES (8400, :r, 'F', 'F', "
        "'Faktury laboratorium')",
        {Rok});
    okno->Data_kon->setDate(QDate(Rok, 7, 31));
    EXPECT_FALSE(okno->Rejestry().contains(nowy)) << "rebuilt for a month of the same year";
    okno->Rodzaj->setCurrentIndex(1);
    EXPECT_FALSE(okno->Rejestry().contains(QStringLiteral("101=Faktury sprzedaży")));
    EXPECT_TRUE(okno->Rejestry().contains(QStringLiteral("102=Faktury zakupu")));
    okno->Rodzaj->setCurrentIndex(0);
    EXPECT_TRUE(okno->Rejestry().contains(nowy));
    Db().Exec("DELETE FROM DefinicjeDokKsiegowych WHERE KLUCZ = 8400");
}

TEST_F(ZestawieniaSprzedazyTest, AGivenRegisterOutsideTheYearsIsListedUnknownAndTheListingKeepsToIt) {
    Okno(101);
    okno->Data_pocz->setDate(QDate(Rok - 3, 5, 1));
    okno->Data_kon->setDate(QDate(Rok - 3, 5, 31));
    EXPECT_EQ(okno->Rejestry(), QStringList{QStringLiteral("101=???")});
    delete okno.data();

    Okno(101);
    EXPECT_TRUE(okno->Rejestry().contains(QStringLiteral("101=Faktury sprzedaży")));
    EXPECT_FALSE(okno->Rodzaj->isEnabled());
    EXPECT_EQ(Uruchom("WDK"), QString());
    const KvnDataSet& w = *okno->dmSprzedazZakupy()->WykazDokumentow();
    EXPECT_EQ(w.RecordCount(), 4);
}

TEST_F(ZestawieniaSprzedazyTest, ATypedConditionNeedsTheSqlRightAndThenNarrowsTheListing) {
    Okno();
    const QString warunek = QStringLiteral("DK.Firma = %1").arg(FirmaB);
    EXPECT_EQ(Uruchom("WDK", warunek), QStringLiteral("Brak uprawnień do wprowadzania warunków SQL."));
    delete okno.data();

    PrawoSql();
    Okno();
    EXPECT_EQ(Uruchom("WDK", warunek), QString());
    EXPECT_EQ(okno->dmSprzedazZakupy()->WykazDokumentow()->RecordCount(), 1);
    // The summary reads the same condition.
    okno->UstawPoziom(3, QStringLiteral("Firma"));
    EXPECT_EQ(Uruchom("SDK", warunek), QString());
    EXPECT_EQ(Sumy(), (std::map<QString, double>{{QStringLiteral("|Bank Krwi"), 10}}));
}

TEST_F(ZestawieniaSprzedazyTest, AClickOnADocumentOfTheListingHandsItToTheCaller) {
    int wybrane = 0;
    Okno(0, [&wybrane](QObject*) { ++wybrane; });
    EXPECT_EQ(Uruchom("WDK"), QString());
    RptReport& wdk = *okno->KvnReport()->Report();
    wdk.PrepareReport();
    const RptDrawItem* numer = nullptr;
    for (const RptDrawItem& item : wdk.PreparedPages().Page(0).items)
        if (!item.tag.isEmpty()) {
            numer = &item;
            break;
        }
    ASSERT_NE(numer, nullptr);
    ASSERT_TRUE(wdk.OnClickObject);
    wdk.OnClickObject(wdk, *numer);
    EXPECT_EQ(wybrane, 1);
    EXPECT_GT(okno->FDaneDokument, 0);
    EXPECT_EQ(okno->FDaneDefinicja, 101);
    EXPECT_EQ(okno->FDaneTyp, QStringLiteral("F"));
    EXPECT_EQ(okno->FDaneRok, Rok);
    EXPECT_EQ(okno->FDaneMiesiac, 5);
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT DEFINICJA FROM DokumentyKsiegowe WHERE KLUCZ = :k"),
                         {okno->FDaneDokument}),
              101);
}

TEST_F(ZestawieniaSprzedazyTest, EveryListingPreparesItsPagesAndTheProductSummaryChecksItsLevelsToo) {
    OknoZProduktemFirmyA();
    for (const char* kod : {"WDK", "SDK", "PRM", "SPM"}) {
        ASSERT_EQ(Uruchom(kod), QString()) << kod;
        EXPECT_NO_THROW(okno->KvnReport()->Report()->PrepareReport()) << kod;
    }
    okno->UstawPoziomProduktow(2, QStringLiteral("OpisCeny"));
    EXPECT_EQ(Uruchom("SPM"), QStringLiteral("Opisy poziomów sumowania nie mogą się powtarzać"));
    okno->UstawPoziomProduktow(2, QString());
    okno->UstawPoziomProduktow(3, QString());
    EXPECT_EQ(Uruchom("SPM"), QStringLiteral("Brak opisu danych podstawowych"));
    // The products' listing keeps to a typed condition as the documents' one does.
    delete okno.data();
    PrawoSql();
    Okno();
    okno->PMData_pocz->setDate(QDate(Rok, 5, 1));
    okno->PMData_kon->setDate(QDate(Rok, 5, 31));
    EXPECT_EQ(Uruchom("PRM", QStringLiteral("WP.Firma = %1").arg(FirmaA)), QString());
    EXPECT_EQ(Uruchom("PRM", QStringLiteral("WP.Firma = %1").arg(FirmaB)),
              QStringLiteral("Brak danych do drukowania"));
    Db().Exec("DELETE FROM Wykonania_prod_med WHERE KLUCZ = 8500");
}

// The chosen levels' names head the summaries' groups and their basic column on paper.
TEST_F(ZestawieniaSprzedazyTest, TheSummariesPrintTheNamesOfTheChosenLevels) {
    OknoZProduktemFirmyA();
    okno->UstawPoziomProduktow(1, QStringLiteral("Pakiet"));
    okno->UstawPoziomProduktow(3, QStringLiteral("OpisFirmy"));
    QTemporaryDir katalog;
    const struct {
        const char* kod;
        QStringList wPorzadku;
    } wydruki[] = {{"SDK", {"Podsumowanie dokumentów", "Firmy", "Rejestr dokumentów:", "Apteka Centralna"}},
                   {"SPM", {"Podsumowanie wykonanych procedur", "Firmy", "Pakiety:", "Apteka Centralna"}}};
    for (const auto& w : wydruki) {
        SCOPED_TRACE(w.kod);
        ASSERT_TRUE(okno->FindReport(QLatin1String(w.kod)));
        okno->ChangeReport();
        RptPdfExport pdf;
        pdf.FileName = katalog.filePath(QLatin1String(w.kod) + QStringLiteral(".pdf"));
        pdf.ShowDialog = false;
        pdf.OpenAfterExport = false;
        okno->ExportTo(pdf);
        const QString tekst = KvnPdfText::Read(pdf.FileName, true);
        EXPECT_TRUE(KvnPdfText::InOrder(tekst, w.wPorzadku)) << tekst.toStdString();
    }
    Db().Exec("DELETE FROM Wykonania_prod_med WHERE KLUCZ = 8500");
}
