#include "waitinglists/pKolejkiOczekujacych.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "orders/data/dZlecenia.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include "reports/KvnReport.h"
#include "reports/export/RptPdfExport.h"
#include "testsupport/PdfText.h"
#include "testsupport/QtPrinters.h"
#include "testsupport/db/SessionTestBed.h"
#include "ui/controls/KvnComboBox.h"
#include "waitinglists/dKolejkiOczekujacych.h"

#include <QCheckBox>
#include <QPointer>
#include <QSpinBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The waiting-list reports window over a stored report of February 2026 with its confirmation,
// and over the hospital's waiting entries.

namespace {

constexpr int kOddzial = 9801;
const QDateTime kTeraz(QDate(2026, 3, 5), QTime(10, 0));

const char* const kRaport = R"(<?xml version="1.0" encoding="windows-1250"?>
<komunikat xmlns:nfz="urn:nfz" typ="LIOCZ" wersja="6.1.7" nr-gen="1">
  <spraw-l-oczek rok="2026" miesiac="2">
    <lista-oczek kod-res-7="001" nfz:id-tech-kom-org="4100" data-oceny="2026-02-28" wersja="1">
      <stat-listy-oczek>
        <podzbior-ocz kod-kateg="1" lb-oczekuj="12" rzecz-czas-oczek="34" lb-skreslonych-msc="5" lb-skreslonych-msc-wyk-s="4" lb-skreslonych-pol-wyk-s="11"/>
        <podzbior-ocz kod-kateg="2" lb-oczekuj="3" rzecz-czas-oczek="6" lb-skreslonych-msc="2" lb-skreslonych-msc-wyk-s="2" lb-skreslonych-pol-wyk-s="5"/>
      </stat-listy-oczek>
      <lista-osob>
        <oczekujacy><ident-pacj typ-id="P" id-osoby="80051712345"/><dane-osob imie="Jan" nazwisko="Łukasik"/>
          <lista kategoria="1"><lista-w nr-na-liscie="1" rozpoznanie="I10"><termin mom-zapisu="2026-02-02" data-plan="2026-03-30" doklad-plan="1"/></lista-w></lista>
        </oczekujacy>
        <oczekujacy><ident-pacj typ-id="P" id-osoby="81010112345"/><dane-osob imie="Ewa" nazwisko="Pilna"/>
          <lista kategoria="2"><lista-w nr-na-liscie="2" rozpoznanie="I20"><termin mom-zapisu="2026-02-03" data-plan="2026-03-06" doklad-plan="1"/></lista-w></lista>
        </oczekujacy>
      </lista-osob>
    </lista-oczek>
  </spraw-l-oczek>
  <spraw-l-termin>
    <lista-oczek-pierw-wolny-termin kod-res-7="001" nfz:id-tech-kom-org="4100" wersja="1">
      <lista-termin data-przygotowania="2026-02-27"><podzbior-kat kod-kateg="1" termin="2026-04-14"/></lista-termin>
    </lista-oczek-pierw-wolny-termin>
  </spraw-l-termin>
</komunikat>)";

const char* const kPotwierdzenie = R"(<komunikat xmlns:nfz="urn:nfz" typ="P_LIO" wersja="7.1.7">
  <potw-danych><potw-lista rok="2026" miesiac="2" nfz:id-tech-kom-org="04100">
    <lista-problem opis="Niezgodna liczba oczekujących"/></potw-lista></potw-danych></komunikat>)";

class KolejkiOczekujacychOknoTest : public SysdbaSessionTest {
protected:
    KolejkiOczekujacychOknoTest() : SysdbaSessionTest(TestProgram::Bound) {}

    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        SessionDatabase& d = *database;
        d.Exec(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, AKTYWNY, SYMBOL, NRJEDNOSTKI, "
                              "KOD_ODDZ_NFZ) VALUES (:k, 'Interna', 'O', 'T', '4000', '001', '4100')"),
               {kOddzial});
        d.Exec(QStringLiteral("INSERT INTO KomunikacjaNFZ (KLUCZ, KIERUNEK, TYP, NUMER, DATA_WYSLANIA, ROK, "
                              "MIESIAC, NAZWAPLIKU, RODZAJ_NALICZEN, XML) VALUES (9810, 'W', 'LIOCZ', 9810, "
                              "'2026-03-01 08:00:00', 2026, 2, 'C:\\NFZ\\LIOCZ_9810.xml', 'A', :x)"),
               {QString::fromUtf8(kRaport)});
        d.Exec(QStringLiteral("INSERT INTO KomunikacjaNFZ (KLUCZ, KIERUNEK, TYP, NUMER, DATA_WYSLANIA, ROK, "
                              "MIESIAC, NAZWAPLIKU, NUMER_POTW_PRZES, XML) VALUES (9811, 'P', 'P_LIO', 9811, "
                              "'2026-03-02 08:00:00', 2026, 2, 'P_LIO_9810.xml', 9810, :x)"),
               {QString::fromUtf8(kPotwierdzenie)});
        for (int i = 0; i < 3; ++i) {
            d.Exec(QStringLiteral(
                       "INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, PESEL) VALUES (:k, 'Nowak', :i, :p)"),
                   {9820 + i, QStringLiteral("Imię%1").arg(i), QStringLiteral("8001011234%1").arg(i)});
            d.Exec(QStringLiteral(
                       "INSERT INTO Zlecenia (KLUCZ, PACJENT, TYP, PODTYP, STAN, ZLC_ZAKLAD, WYK_ZAKLAD, "
                       "DATA, NA_KIEDY, W_KOLEJCE, NR_KOLEJKI, ROK, PRZYPADEK) VALUES (:k, :p, 'C', 0, "
                       "'D', :z, :z, '2026-02-01 10:00:00', :dzien, 'T', :kol, 2026, '1')"),
                   {9830 + i, 9820 + i, kOddzial, kOddzial,
                    QDateTime(QDate(2026, 3, i < 2 ? 10 : 12), QTime(0, 0)), 50 + i});
        }
    }

    static void Gabinet() {
        database->Exec(
            QStringLiteral("INSERT INTO Zlecenia (KLUCZ, PACJENT, TYP, STAN, ZLC_ZAKLAD, WYK_ZAKLAD, DATA, "
                           "NA_KIEDY, W_KOLEJCE, NR_KOLEJKI, ROK) VALUES (9840, 9820, 'B', 'D', :z, :w, "
                           "'2026-02-01 10:00:00', '2026-02-20 00:00:00', 'T', 7, 2026)"),
            {kOddzial, kOddzial});
    }

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        program->Params.SetParamText(QStringLiteral(
            "[Miesiace]\r\n1=Styczeń\r\n2=Luty\r\n3=Marzec\r\n[StanZlecenia]\r\nD=Do realizacji\r\n"
            "W=Wykonane\r\n"));
        ASSERT_TRUE(OpenForm(okno, {}));
        okno->ActionList()->UpdateFormState(true, true);
    }

    void TearDown() override {
        delete okno.data();
        SysdbaSessionTest::TearDown();
    }

    QString Pdf(const char* kod) {
        EXPECT_TRUE(okno->FindReport(QString::fromLatin1(kod)));
        okno->ChangeReport();
        RptPdfExport pdf;
        pdf.FileName = katalog.filePath(QString::fromLatin1(kod) + QStringLiteral(".pdf"));
        pdf.ShowDialog = false;
        pdf.OpenAfterExport = false;
        okno->ExportTo(pdf);
        EXPECT_TRUE(interakcja.Script().Messages().isEmpty())
            << interakcja.Script().Messages().join(u'|').toStdString();
        return KvnPdfText::Read(pdf.FileName, true);
    }

    KvnInteractionScope interakcja;
    KvnClockScope zegar{kTeraz};
    QPointer<TprnKolejkiOczekujacych> okno;
    QTemporaryDir katalog;
};

TEST_F(KolejkiOczekujacychOknoTest, TheStoredReportPrintsWithItsVerdictsAndPersons) {
    okno->Rok->setValue(2026);
    okno->Miesiac->SetIValue(2);
    const QString ptw = Pdf("PTW");
    EXPECT_TRUE(KvnPdfText::InOrder(
        ptw, {QStringLiteral("Wykaz kolejek oczekujących"), QStringLiteral("9810"), QStringLiteral("Interna"),
              QStringLiteral("Niezgodna liczba oczekujących"), QStringLiteral("Przypadek stabilny"),
              QStringLiteral("12"), QStringLiteral("Przypadek pilny")}));
    // Each list shows only its own persons.
    const QString pto = Pdf("PTO");
    EXPECT_TRUE(KvnPdfText::InOrder(pto, {QStringLiteral("Przypadek stabilny"), QStringLiteral("Łukasik Jan"),
                                          QStringLiteral("Przypadek pilny"), QStringLiteral("Pilna Ewa")}))
        << pto.toStdString();
    EXPECT_EQ(pto.count(QStringLiteral("Łukasik Jan")), 1);
    const QString ptt = Pdf("PTT");
    EXPECT_TRUE(KvnPdfText::InOrder(ptt, {QStringLiteral("pierwszy wolny termin"), QStringLiteral("4100"),
                                          QStringLiteral("Niezgodna liczba oczekujących"),
                                          QStringLiteral("2026-04-14")}))
        << ptt.toStdString();
    EXPECT_FALSE(okno->dmKolejkiOczekujacych()->WCzasieOdczytu());

    // A month without stored reports.
    okno->Miesiac->SetIValue(1);
    EXPECT_TRUE(okno->FindReport(QStringLiteral("PTW")));
    okno->ChangeReport();
    okno->LoadReport(okno->KvnReport());
    try {
        okno->RunReport(0);
        ADD_FAILURE() << "January has no report";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Brak danych do drukowania"));
    }
}

TEST_F(KolejkiOczekujacychOknoTest, TheHospitalListCountsItsPatientsPerDay) {
    const QString szp = Pdf("SZP");
    EXPECT_TRUE(KvnPdfText::InOrder(szp, {QStringLiteral("OCZEKUJĄCY DO SZPITALA"), QStringLiteral("Interna"),
                                          QStringLiteral("Na 10-03-2026"), QStringLiteral("Pacjentów : 2"),
                                          QStringLiteral("Na 12-03-2026"), QStringLiteral("Pacjentów : 1"),
                                          QStringLiteral("Ostatnia strona")}))
        << szp.toStdString();
    EXPECT_EQ(okno->dmZlecenia()->WykazZlecen()->RecordCount(), 3);
    // The clinic list.
    Gabinet();
    EXPECT_TRUE(KvnPdfText::InOrder(
        Pdf("PRZ"), {QStringLiteral("KOLEJKI DO GABINETÓW"), QStringLiteral("Ostatnia strona")}));
}

TEST_F(KolejkiOczekujacychOknoTest, RepeatedEntriesAreOfferedOnlyForWaitingNfzQueues) {
    ASSERT_TRUE(okno->FindReport(QStringLiteral("SZP")));
    okno->ChangeReport();
    struct Przypadek {
        const char* stan;
        int kolejki;
        bool widoczne;
    };
    for (const Przypadek& p : {Przypadek{"D", 1, true}, Przypadek{"D", 0, false}, Przypadek{"W", 1, false}}) {
        SCOPED_TRACE(std::string(p.stan) + std::to_string(p.kolejki));
        okno->StanKolejki->SetValue(QString::fromLatin1(p.stan));
        okno->KolejkiNFZ->setCurrentIndex(p.kolejki);
        okno->KvnTestForm();
        EXPECT_EQ(okno->WielokrotneZapisy->isVisibleTo(okno), p.widoczne);
        okno->WielokrotneZapisy->setChecked(true);
        okno->WarunekZakresu.clear();
        okno->WarunekOkresu.clear();
        okno->UstawWarunkiRaportu();
        EXPECT_EQ(okno->WarunekZakresu.contains(QStringLiteral("Wielokrotne zapisy")), p.widoczne);
    }
    // Without any period checked the period text stays empty.
    okno->AktualneWOkresie->setChecked(false);
    okno->WarunekOkresu.clear();
    okno->UstawWarunkiRaportu();
    EXPECT_TRUE(okno->WarunekOkresu.isEmpty());
}

} // namespace
