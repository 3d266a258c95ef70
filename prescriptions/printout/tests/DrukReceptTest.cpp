#include "prescriptions/window/tests/OknoReceptTestBed.h"

#include "framework/program/KvnProgram.h"
#include "helpers/finfunc/FinFunc.h"
#include "orders/prescriptions/dRecepty.h"
#include "platform/firebird/FbStatement.h"
#include "prescriptions/printout/pRecepty.h"
#include "reports/KvnReport.h"
#include "reports/dMailData.h"
#include "reports/export/RptPdfExport.h"
#include "testsupport/PdfText.h"
#include "testsupport/net/FakeSmtpServer.h"
#include "testsupport/net/TestCertificateAuthority.h"
#include "ui/forms/KvnModal.h"
#include "ui/tests/DialogSteps.h"

#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QSpinBox>
#include <QTemporaryDir>

namespace {

// What a reader of codes finds on the pages of a PDF, rendered as a scanner would see them.
QStringList Kody(const QString& pdf, const QString& czytnik, const QStringList& argumenty, int dpi) {
    QTemporaryDir katalog;
    QProcess render;
    render.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), pdf,
                  katalog.filePath(QStringLiteral("strona"))});
    render.waitForFinished(60000);
    QStringList kody;
    for (const QString& png :
         QDir(katalog.path()).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name)) {
        QProcess p;
        p.start(czytnik, argumenty + QStringList{katalog.filePath(png)});
        p.waitForFinished(120000);
        for (const QString& linia :
             QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
            kody << linia.trimmed();
    }
    return kody;
}

// The print dialog's step: the printer set as the work sets it, the dialog accepted.
KvnModal::Runner Drukarka(std::function<void(QPrintDialog&)> work) {
    return [work](QWidget& window) {
        auto& d = dynamic_cast<QPrintDialog&>(window);
        work(d);
        d.setResult(QDialog::Accepted);
        return true;
    };
}

} // namespace

// The printout of the bed's prescription, opened from the prescriptions window: a number drawn
// as the pools draw them, the e-prescription's keys and access code, the doctor of the bed.
class DrukReceptTest : public OknoReceptTest {
protected:
    void SetUp() override {
        OknoReceptTest::SetUp();
        program->Variables.WriteAsString(QStringLiteral("Domyslne"), QStringLiteral("KCh"),
                                         QStringLiteral("07"));
        numer = TdmRecepty::NumerReceptyTekst(QStringLiteral("02"), QStringLiteral("07"), 4711,
                                              QStringLiteral("8"));
        Db().Exec(QStringLiteral(
                      "UPDATE NaglowekRecepty SET NUMER = :n, NR_NFZ = 4711, P1_KLUCZ = 'KLUCZPAKIETU42', "
                      "P1_KOD_DOSTEPU = '7319' WHERE KLUCZ = :k"),
                  {numer, kNaglowek});
        Db().Exec(QStringLiteral("UPDATE Recepty SET P1_KLUCZ = 'KLUCZRECEPTY' || POZYCJA"));
        Blokada(false);
        // The visit of the day the bed's prescription was issued.
        Wartosc("DataPrzyjecia").SetAsDateTime(QDateTime(QDate(2026, 3, 5), QTime(8, 0)));
    }
    void TearDown() override {
        delete prnRecepty.data();
        OknoReceptTest::TearDown();
    }

    void Blokada(bool tak) {
        Db().Exec(
            QStringLiteral("UPDATE Zaklady SET DANE = :d WHERE KLUCZ = :k"),
            {tak ? QStringLiteral("[Domyslne]\nBlokadaWielokrotnegoDrRecept=T\n") : QString(), kZaklad});
    }

    TprnRecepty& Druk() {
        TfrmRecepty& o = Okno();
        Wykonaj(o.actDrukuj);
        EXPECT_TRUE(prnRecepty) << Komunikaty().join(u'|').toStdString();
        return *prnRecepty;
    }
    void Wybierz(const char* kod) {
        ASSERT_TRUE(prnRecepty->FindReport(QLatin1String(kod))) << kod;
        prnRecepty->ChangeReport();
    }
    // The report's run alone: its error, or nothing.
    QString Blad(const char* kod) {
        Wybierz(kod);
        try {
            prnRecepty->LoadReport(prnRecepty->KvnReport());
            prnRecepty->RunReport(0);
        } catch (const EKvnError& e) {
            return e.Message();
        }
        return {};
    }
    QString Pdf(const char* kod) {
        Wybierz(kod);
        const QString plik = katalog.filePath(QLatin1String(kod) + QStringLiteral(".pdf"));
        QFile::remove(plik);
        RptPdfExport pdf;
        pdf.FileName = plik;
        pdf.ShowDialog = false;
        pdf.OpenAfterExport = false;
        KvnInteractionScope i;
        prnRecepty->ExportTo(pdf);
        EXPECT_TRUE(i.Script().Messages().isEmpty()) << i.Script().Messages().join(u'|').toStdString();
        return plik;
    }
    // "RC1" printed on a printer writing into a file; the answer to the question of a printout
    // printed once, when it is asked.
    QStringList Drukuj(std::optional<bool> poprawny) {
        Wybierz("RC1");
        const QString plik = katalog.filePath(QStringLiteral("drukarka.pdf"));
        KvnModalScope modal;
        modal.Next(Drukarka([plik](QPrintDialog& d) {
            d.printer()->setOutputFormat(QPrinter::PdfFormat);
            d.printer()->setOutputFileName(plik);
        }));
        prnRecepty->actPrinter->Execute();
        modal.Next(Drukarka([](QPrintDialog&) {}));
        KvnInteractionScope i;
        if (poprawny)
            i.Script().AnswerNext(*poprawny);
        prnRecepty->ActionList()->UpdateFormState(true, true);
        prnRecepty->actPrint->trigger();
        return i.Script().Messages();
    }
    QString Wydrukowana() { return Naglowek("WYDRUKOWANA").toString(); }

    QString numer;
    QTemporaryDir katalog;
};

TEST_F(DrukReceptTest, ABlankFormsNumberIsBuiltOfItsPoolsDigitsTheBranchSixteenDigitsTypeAndCheck) {
    const struct {
        const char* poczatek;
        double numer;
        const char* typ;
        const char* bez;
    } przypadki[] = {
        {"", 123, "",
         "0107"
         "0000000000000123"
         "8"},
        {"02", 123, "9",
         "0207"
         "0000000000000123"
         "9"},
        {"2", 5, "8",
         "0107"
         "0000000000000005"
         "8"},
        {"023", 5, "8",
         "0107"
         "0000000000000005"
         "8"},
        {" 02 ", 5, "",
         "0207"
         "0000000000000005"
         "8"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.poczatek);
        const QString bez = QString::fromLatin1(p.bez);
        const QString n = TprnRecepty::NumerPustejRecepty(
            QString::fromLatin1(p.poczatek), QStringLiteral("07"), p.numer, QString::fromLatin1(p.typ));
        EXPECT_EQ(n.size(), 22);
        EXPECT_EQ(n, bez + CyfraKontrolna(bez));
    }
}

TEST_F(DrukReceptTest, ThePrescriptionItsCopyAndTheInformationCarryTheirCodesAsScannersReadThem) {
    Druk();
    EXPECT_EQ(prnRecepty->windowTitle(), QStringLiteral("Drukowanie recept"));
    const QString rc1 = Pdf("RC1");
    const QString tekst = KvnPdfText::Read(rc1, true);
    EXPECT_TRUE(KvnPdfText::InOrder(
        tekst, {QStringLiteral("Świadczeniodawca"), QStringLiteral("Recepta"), QStringLiteral("Pacjent"),
                QStringLiteral("Pacjentowska"), QStringLiteral("Wystawiono e-receptę, kod dostępu : 7319"),
                QStringLiteral("Lek 1 A&B"), QStringLiteral("Lek 3 A&B"), QStringLiteral("Data wystawienia"),
                QStringLiteral("Wydruk własny")}))
        << tekst.toStdString();
    const QStringList liniowe = Kody(rc1, QStringLiteral("zbarimg"), {QStringLiteral("-q")}, 300);
    EXPECT_TRUE(liniowe.contains(QStringLiteral("I2/5:") + numer)) << liniowe.join(u' ').toStdString();
    const QString wystawca = Tekst(dm->NaglowekRecepty(), QStringLiteral("KodWystawcyKrotki"));
    ASSERT_FALSE(wystawca.isEmpty());
    EXPECT_TRUE(liniowe.contains(QStringLiteral("I2/5:") + wystawca)) << liniowe.join(u' ').toStdString();

    const QStringList macierzowe = Kody(Pdf("RPC"), QStringLiteral("dmtxread"), {QStringLiteral("-n")}, 150);
    for (const char* kod : {"7319", "KLUCZPAKIETU42", "KLUCZRECEPTY1", "KLUCZRECEPTY3"})
        EXPECT_TRUE(macierzowe.contains(QLatin1String(kod)))
            << kod << " " << macierzowe.join(u' ').toStdString();

    const QString rp1 = KvnPdfText::Read(Pdf("RP1"), true);
    EXPECT_TRUE(KvnPdfText::InOrder(rp1, {QStringLiteral("Informacja o receptach elektronicznych"),
                                          QStringLiteral("Kod dostępu 7319"), QStringLiteral("Lek 1 A&B")}))
        << rp1.toStdString();
}

TEST_F(DrukReceptTest, PrintingOnceMarksOnlyAfterThePrinterAndTheAnswerAndRefusesASecondPrint) {
    Blokada(true);
    Druk();
    // A preview alone marks nothing.
    Pdf("RC1");
    EXPECT_EQ(Wydrukowana(), QString());
    EXPECT_EQ(Drukuj(false), QStringList{});
    EXPECT_EQ(Wydrukowana(), QString()) << "the printout was not right";
    EXPECT_EQ(Drukuj(true), QStringList{});
    EXPECT_EQ(Wydrukowana(), QStringLiteral("T"));
    EXPECT_EQ(Tekst(dm->NaglowekRecepty(), QStringLiteral("WYDRUKOWANA")), QStringLiteral("T"))
        << "the window's headers are read again";
    EXPECT_EQ(Blad("RC1"), QStringLiteral("Brak danych recepty lub została już wydrukowana"));
    EXPECT_EQ(Blad("RPC"), QString()) << "the patient's copy still prints";
    EXPECT_EQ(Blad("RP1"), QStringLiteral("Brak danych recepty lub została już wydrukowana"));

    // A cancelled prescription is never printed nor marked.
    Blokada(false);
    Db().Exec(QStringLiteral("UPDATE NaglowekRecepty SET WYDRUKOWANA = 'A'"));
    EXPECT_EQ(Blad("RC1"), QStringLiteral("Brak danych recepty"));
    EXPECT_EQ(Blad("RPC"), QStringLiteral("Brak danych recepty"));
    EXPECT_EQ(Wydrukowana(), QStringLiteral("A"));
}

TEST_F(DrukReceptTest, WithoutPrintingOnceEveryPrintMarksAndADoctorOpensTheWindowWithoutARight) {
    TfrmRecepty& o = Okno();
    program->UserId = QStringLiteral("LEKARZ");
    program->UserGroup = QStringLiteral("L");
    Wykonaj(o.actDrukuj);
    ASSERT_TRUE(prnRecepty) << Komunikaty().join(u'|').toStdString();
    TprnRecepty& d = *prnRecepty;
    EXPECT_TRUE(d.GetUserState(QStringLiteral("SEEK")));
    EXPECT_EQ(Drukuj(std::nullopt), QStringList{});
    EXPECT_EQ(Wydrukowana(), QStringLiteral("T"));
    EXPECT_EQ(Drukuj(std::nullopt), QStringList{}) << "printed again: no question";

    // One printout window: the action brings it forward.
    TprnRecepty* pierwsze = prnRecepty.data();
    d.show();
    Wykonaj(okno->actDrukuj);
    EXPECT_EQ(prnRecepty.data(), pierwsze);
}

// The blank forms of a pool, as the pools window hands its module positioned on a pool.
class PusteReceptyTest : public DrukReceptTest {
protected:
    static constexpr int kPula = 77;

    void SetUp() override {
        DrukReceptTest::SetUp();
        Db().Exec(QStringLiteral("DELETE FROM PusteRecepty"));
        Db().Exec(QStringLiteral("DELETE FROM NumeryRecept"));
        Pula(100, 102, 100);
        pule = std::make_unique<TdmRecepty>();
        // A used-up pool is written to the audit trail under the session's opening.
        program->ConnectionTime = QDateTime(QDate(2026, 3, 5), QTime(7, 0));
    }
    void TearDown() override {
        delete prnRecepty.data();
        pule.reset();
        DrukReceptTest::TearDown();
    }
    void Pula(double od, double doNr, double wolny) {
        Db().Exec(
            QStringLiteral("UPDATE OR INSERT INTO NumeryRecept (LP, KASACHORYCH, LEKARZ, NR_START, NR_END, "
                           "NR_WOLNY, DATA, TYPRECEPTY, POCZATEK) VALUES (:lp, '07', :l, :s, :e, :w, "
                           "'2026-01-01', '8', '02') MATCHING (LP)"),
            {kPula, kLekarz, od, doNr, wolny});
    }
    TprnRecepty& Puste() {
        delete prnRecepty.data();
        pule->NumeryReceptDoEdycji();
        pule->NumeryReceptOtworz(0, kLekarz);
        EXPECT_TRUE(pule->NumeryRecept()->Locate(QStringLiteral("LP"), kPula));
        TOpenFormParams p;
        p.Args = {QStringLiteral("PST;WKZ"), 0, QString(), true};
        p.ParamObject = pule.get();
        OpenForm(prnRecepty, p);
        return *prnRecepty;
    }
    QStringList Numery() {
        QStringList wynik;
        FbStatement z(Db().Connection(), QStringLiteral("SELECT NUMER FROM PusteRecepty ORDER BY NR_NFZ"));
        z.Execute();
        while (z.Fetch())
            wynik << z.Value(0).toString();
        return wynik;
    }

    std::unique_ptr<TdmRecepty> pule;
};

TEST_F(PusteReceptyTest, FormsAreDrawnFromThePoolOnlyAsFarAsItReaches) {
    TprnRecepty& d = Puste();
    EXPECT_EQ(d.IloscRecept->value(), 10);
    const struct {
        const char* opis;
        int ilosc;
        const char* blad;
        int formy;
    } przypadki[] = {
        {"more than free", 4, "Brak wystarczającej puli numerów", 0},
        {"nothing asked, nothing before", 0, "Brak ilości recept do wygenerowania", 0},
        {"the pool's three", 3, nullptr, 3},
        {"nothing asked after a generation", 0, nullptr, 3},
        {"the pool used up", 1, "Brak wystarczającej puli numerów", 3},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        d.IloscRecept->setValue(p.ilosc);
        EXPECT_EQ(Blad("PST").toStdString(), p.blad ? std::string(p.blad) : std::string());
        EXPECT_EQ(Numery().size(), p.formy);
    }
    const auto bez = [](int n) { return QStringLiteral("0207%1").arg(n, 16, 10, QChar(u'0')) + u'8'; };
    EXPECT_EQ(Numery(), (QStringList{bez(100) + CyfraKontrolna(bez(100)), bez(101) + CyfraKontrolna(bez(101)),
                                     bez(102) + CyfraKontrolna(bez(102))}));
    EXPECT_EQ(
        Db().Select(QStringLiteral("SELECT NR_WOLNY FROM NumeryRecept WHERE LP = :lp"), {kPula}).toInt(),
        103);
    EXPECT_EQ(Liczba(pule->NumeryRecept(), QStringLiteral("Wolne")), 0) << "the pools shown are read again";
    // Printed again without drawing: the forms of the last generation.
    d.IloscRecept->setValue(0);
    const QString tekst = KvnPdfText::Read(Pdf("PST"), true);
    EXPECT_TRUE(KvnPdfText::InOrder(
        tekst, {QStringLiteral("Recepta"), QStringLiteral("PESEL"), QStringLiteral("Dane i podpis lekarza")}))
        << tekst.toStdString();
}

TEST_F(PusteReceptyTest, TheListOfBlankFormsTakesTheLastDayOfThePeriodWhole) {
    const struct {
        int klucz;
        const char* data;
    } formy[] = {
        {1, "2025-11-30 23:59"}, {2, "2025-12-01 00:00"}, {3, "2025-12-31 18:30"}, {4, "2026-01-01 00:00"}};
    for (const auto& f : formy)
        Db().Exec(
            QStringLiteral("INSERT INTO PusteRecepty (KLUCZ, LEKARZ, TYPRECEPTY, DATAWYSTAWIENIA, NUMER, "
                           "NR_NFZ, KASACHORYCH) VALUES (:k, :l, '8', :d, :n, :nr, '07')"),
            {f.klucz, kLekarz,
             QDateTime::fromString(QLatin1String(f.data), QStringLiteral("yyyy-MM-dd HH:mm")),
             QStringLiteral("NR-%1").arg(f.klucz), f.klucz});
    TprnRecepty& d = Puste();
    d.Pocz->setDate(QDate(2025, 12, 1));
    d.Kon->setDate(QDate(2025, 12, 31));
    const QString tekst = KvnPdfText::Read(Pdf("WKZ"), true);
    EXPECT_TRUE(
        KvnPdfText::InOrder(tekst, {QStringLiteral("WYKAZ PUSTYCH RECEPT"), QStringLiteral("Kowalski Jan"),
                                    QStringLiteral("NR-2"), QStringLiteral("NR-3")}))
        << tekst.toStdString();
    EXPECT_FALSE(tekst.contains(QStringLiteral("NR-1")));
    EXPECT_FALSE(tekst.contains(QStringLiteral("NR-4")));
}

// The e-mail of a printout to the patient, through the notification service, to a fake server.
class MailReceptyTest : public DrukReceptTest {
protected:
    void SetUp() override {
        DrukReceptTest::SetUp();
        serwer = ca.IssueServer();
        const QString plik = katalog.filePath(QStringLiteral("ca.pem"));
        ca.Root().WriteCertificate(plik);
        program->IniFile.SetParamText(QStringLiteral("[POWIADOMIENIA]\r\nCA_PLIK=%1\r\n").arg(plik));
    }
    void Serwer(int port) {
        const QString s = QStringLiteral("Powiadomienia");
        program->Variables.WriteAsString(s, QStringLiteral("PowMailHost"), QStringLiteral("127.0.0.1"));
        program->Variables.WriteAsString(s, QStringLiteral("PowMailAdres"),
                                         QStringLiteral("oddzial@szpital.test"));
        program->Variables.WriteAsString(s, QStringLiteral("PowMailPort"), QString::number(port));
    }
    void Adres(const QString& adres) {
        Db().Exec(QStringLiteral("UPDATE Pacjenci SET ADRMAIL = :a WHERE KLUCZ = :k"), {adres, kPacjent});
        obj->dmPacjenci()->SetKluczPacjenta(kPacjent);
    }
    QStringList Wyslij(bool dialog, bool anuluj = false) {
        KvnModalScope modal;
        if (dialog)
            modal.Next(Work<TdlgMailData>([anuluj](TdlgMailData& d) {
                EXPECT_EQ(d.Temat()->text(), QStringLiteral("DLA PACJENTA"));
                EXPECT_EQ(d.Tresc()->toPlainText(), QStringLiteral("Mail z receptą z systemu S.VORN"));
                if (anuluj)
                    d.acnCancel()->trigger();
                else
                    PressOK(d);
            }));
        Wybierz("RPC");
        prnRecepty->ActionList()->UpdateFormState(true, true);
        EXPECT_TRUE(prnRecepty->actDoMaila->isVisible());
        KvnInteractionScope i;
        prnRecepty->actDoMaila->trigger();
        EXPECT_TRUE(modal.AllUsed());
        return i.Script().Messages();
    }

    TestCertificateAuthority ca;
    TestCertificate serwer;
};

TEST_F(MailReceptyTest, TheCopyGoesToThePatientWithItsPdfUnlessTheAddressOrTheDialogSayNo) {
    FakeSmtpServer smtp(&serwer);
    Serwer(smtp.Port());
    Adres(QStringLiteral("nie-adres"));
    Druk();
    EXPECT_EQ(Wyslij(false),
              QStringList{QStringLiteral("Raport przerwany : Brak adresu mailowego pacjenta")});

    Adres(QStringLiteral("barbara@poczta.test"));
    EXPECT_TRUE(Wyslij(true, true).isEmpty());
    EXPECT_TRUE(smtp.Sessions().isEmpty());

    EXPECT_EQ(Wyslij(true), QStringList{QStringLiteral("Wydruk wysłany")});
    const auto sesje = smtp.Sessions();
    ASSERT_EQ(sesje.size(), 1);
    const FakeSmtpMessage& m = sesje.first();
    EXPECT_EQ(m.RcptTo, QStringList{QStringLiteral("barbara@poczta.test")});
    EXPECT_TRUE(m.Data.contains("Content-Disposition: attachment"));
    const qsizetype od = m.Data.indexOf("\r\n\r\n", m.Data.indexOf("Content-Disposition: attachment")) + 4;
    const QByteArray pdf = QByteArray::fromBase64(m.Data.mid(od, m.Data.indexOf("--", od) - od));
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_EQ(Db().Count(QStringLiteral(
                  "SELECT COUNT(*) FROM Lista_wysylek WHERE TYP = 'M' AND OPIS = 'DLA PACJENTA' "
                  "AND MAIL = 'Mail z receptą z systemu S.VORN'")),
              1);
}
