#include "clinic/oPrzychodnia.h"
#include "clinic/pRejestracja.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "platform/core/KvnError.h"
#include "registers/patients/dmPacjenci.h"
#include "reports/KvnReport.h"
#include "reports/dMailData.h"
#include "reports/export/RptPdfExport.h"
#include "testsupport/PdfText.h"
#include "testsupport/db/FbTestDatabase.h"
#include "testsupport/db/SessionTestBed.h"
#include "testsupport/net/FakeSmtpServer.h"
#include "testsupport/net/TestCertificateAuthority.h"
#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnRadioGroup.h"
#include "ui/forms/KvnModal.h"
#include "ui/tests/DialogSteps.h"

#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

constexpr int kRejestracja = 6101;
constexpr int kPacjent = 6111;
constexpr int kBezDeklaracji = 6112;
constexpr int kPobyt = 6121;
constexpr int kLekarz = 6131;
constexpr int kPielegniarka = 6132;

// A registration desk with a patient whose declarations are a nurse's and a school nurse's.
class RejestracjaTest : public SysdbaSessionTest {
protected:
    RejestracjaTest() : SysdbaSessionTest(TestProgram::Bound) {}

    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        documents = std::make_unique<FbTestDatabase>(QStringLiteral("documents"));
        database->SetSystemVariables(QStringLiteral("[Firma]\r\nBazaDokumentow=") + documents->Database() +
                                     QStringLiteral("\r\n"));
        database->Exec(
            QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (:k, 'Rejestracja', 'P')"),
            {kRejestracja});
        for (auto [klucz, nazwisko, imie] :
             {std::tuple{kLekarz, "Kowalski", "Jan"}, std::tuple{kPielegniarka, "Zielińska", "Ewa"}})
            database->Exec(QStringLiteral("INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE) VALUES (:k, :n, :i)"),
                           {klucz, QString::fromUtf8(nazwisko), QString::fromUtf8(imie)});
        for (auto [klucz, nazwisko] : {std::pair{kPacjent, "Wróbel"}, std::pair{kBezDeklaracji, "Sowa"}})
            database->Exec(
                QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, PESEL, ADRMIEJSCOWOSC, "
                               "ADRDOM) VALUES (:k, :n, 'Anna', '80010112345', 'Radom', '1')"),
                {klucz, QString::fromUtf8(nazwisko)});
        database->Exec(
            QStringLiteral(
                "INSERT INTO Pobyty (KLUCZ, PACJENT, RODZAJ, ZGL_ZAKLAD) VALUES (:k, :p, 'A', :z)"),
            {kPobyt, kPacjent, kRejestracja});
        const auto deklaracja = [](int numer, const char* lista, int opiekun) {
            database->Exec(
                QStringLiteral(
                    "INSERT INTO DeklaracjeNFZ (KLUCZ, NUMER, WERSJA, PACJENT, LISTA, OPIEKUN, "
                    "POCZATEK, NAZWISKO, IMIE, PESEL, ADRMIEJSCOWOSC, ADRDOM) VALUES (:k, :n, 1, :p, "
                    ":l, :o, '2025-06-01', 'Wróbel', 'Anna', '80010112345', 'Radom', '1')"),
                {numer, QString::number(numer), kPacjent, QString::fromLatin1(lista), opiekun});
        };
        deklaracja(6141, "P", kPielegniarka);
        // School medicine, with a carer of its own: it never shows in the collective row.
        deklaracja(6142, "S", kLekarz);
    }

    static void TearDownTestSuite() {
        documents.reset();
        SysdbaSessionTest::TearDownTestSuite();
    }

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        program->UserKey = 7;
        program->UserId = QStringLiteral("SYSDBA");
        program->Variables.ClearAll();
        program->Variables.WriteAsBoolean(QStringLiteral("Domyslne"), QStringLiteral("ZewnetrznyPDF"), false);
        for (const char* t :
             {"DELETE FROM Odpowiedzi_EWUS", "DELETE FROM Wysylki_pacjenta", "DELETE FROM Paczki_wysylek",
              "DELETE FROM Lista_wysylek", "DELETE FROM WYDRUKI_FR"})
            Db().Exec(QString::fromLatin1(t));
        Db().Exec(QStringLiteral("UPDATE Pacjenci SET ADRMAIL = NULL WHERE KLUCZ = :k"), {kPacjent});
        obj = std::make_unique<TobjPrzychodni>();
        obj->UserKey = module->UserKey();
        obj->ConnectionId = module->ConnectionId();
    }

    void TearDown() override {
        ReleaseForm(okno);
        obj.reset();
        SysdbaSessionTest::TearDown();
    }

    TprnRejestracja& Okno(const QString& raporty = {}, int pacjent = kPacjent) {
        ReleaseForm(okno);
        obj->SetZaklad(kRejestracja);
        obj->dmPacjenci()->SetKluczPacjenta(pacjent);
        obj->UstawPacjentaPobytWizyte(pacjent, pacjent == kPacjent ? kPobyt : 0, 0);
        EXPECT_TRUE(OpenForm(okno, {.Args = {raporty}, .ParamObject = obj.get()}));
        okno->ActionList()->UpdateFormState(true, true);
        return *okno;
    }

    void Wybierz(const QString& kod) {
        ASSERT_TRUE(okno->FindReport(kod)) << kod.toStdString();
        okno->ChangeReport();
        okno->ActionList()->UpdateFormState(true, true);
    }

    // The printed text of the report, or the message that stopped it.
    QString Pdf(const QString& kod) {
        Wybierz(kod);
        const QString plik = katalog.filePath(kod + QStringLiteral(".pdf"));
        QFile::remove(plik);
        RptPdfExport pdf;
        pdf.FileName = plik;
        pdf.ShowDialog = false;
        pdf.OpenAfterExport = false;
        KvnInteractionScope interaction;
        try {
            okno->ExportTo(pdf);
        } catch (const EKvnError& e) {
            return e.Message();
        }
        if (!interaction.Script().Messages().isEmpty())
            return interaction.Script().Messages().join(u'|');
        return KvnPdfText::Read(plik, true);
    }

    int Wydruki() {
        return Db().Count(QStringLiteral("SELECT COUNT(*) FROM Dokumenty_teczki WHERE ZAWARTOSC = 'P'"));
    }

    std::unique_ptr<TobjPrzychodni> obj;
    QPointer<TprnRejestracja> okno;
    QTemporaryDir katalog;
    static inline std::unique_ptr<FbTestDatabase> documents;
};

TEST_F(RejestracjaTest, TheDeclarationPrintoutsNeedTheDeclarationsTheyPrint) {
    const struct {
        int pacjent;
        const char* kod;
        const char* wynik;
    } przypadki[] = {
        {kBezDeklaracji, "DKL", "Brak danych o deklaracjach"},
        {kBezDeklaracji, "DK2", "Brak danych o deklaracjach"},
        {kPacjent, "DK1", "Brak deklaracji lekarza"},
        {kPacjent, "DK3", "Brak deklaracji położnej"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.kod);
        Okno({}, p.pacjent);
        EXPECT_TRUE(Pdf(QString::fromLatin1(p.kod)).contains(QString::fromUtf8(p.wynik)));
    }
    Okno();
    const QString dk2 = Pdf(QStringLiteral("DK2"));
    EXPECT_TRUE(KvnPdfText::InOrder(dk2, {QStringLiteral("DEKLARACJA WYBORU PIELĘGNIARKI"),
                                          QStringLiteral("Wróbel"), QStringLiteral("80010112345"),
                                          QStringLiteral("Zielińska Ewa"), QStringLiteral("2025-06-01")}))
        << dk2.toStdString();
    const QString dkl = Pdf(QStringLiteral("DKL"));
    EXPECT_TRUE(dkl.contains(QStringLiteral("Zielińska Ewa"))) << dkl.toStdString();
    EXPECT_FALSE(dkl.contains(QStringLiteral("Kowalski"))) << "the school declaration stays out";
}

TEST_F(RejestracjaTest, AStatementMarksTheBasisAndLeavesTheAnswerThatWasCurrent) {
    Db().Exec(QStringLiteral("INSERT INTO Odpowiedzi_EWUS (PACJENT, DATA_CWU, TEST_CWU, DOK_UBEZP_OSW_PDST, "
                             "TELEFONICZNIE) VALUES (:p, '2026-03-01 10:00', 'OSW', '2', 'T')"),
              {kPacjent});
    Db().Exec(QStringLiteral("INSERT INTO Odpowiedzi_EWUS (PACJENT, DATA_CWU, TEST_CWU, DOK_UBEZP_OSW_PDST) "
                             "VALUES (:p, '2026-02-01 10:00', 'OSW', '1')"),
              {kPacjent});
    TprnRejestracja& f = Okno(QStringLiteral("OSW"));
    TKvnClientDataSet& odpowiedzi = *obj->dmPacjenci()->Odpowiedzi_EWUS();
    ASSERT_EQ(odpowiedzi.RecordCount(), 2);
    odpowiedzi.Last();
    const QDateTime biezaca = odpowiedzi.FieldByName(QStringLiteral("DATA_CWU")).AsDateTime();
    f.mmDanePacjenta->setPlainText(QStringLiteral("Uczulenie na penicylinę"));
    const QString osw = Pdf(QStringLiteral("OSW"));
    EXPECT_TRUE(osw.contains(QStringLiteral("Uczulenie na penicylinę"))) << osw.toStdString();
    EXPECT_EQ(odpowiedzi.FieldByName(QStringLiteral("DATA_CWU")).AsDateTime(), biezaca);
    odpowiedzi.First();
    const QString pierwsza = odpowiedzi.FieldByName(QStringLiteral("DOK_UBEZP_OSW_PDST")).AsString();
    const QString tekst = Pdf(QStringLiteral("OSW")).simplified();
    const QString oznaczona = pierwsza == u"2" ? QStringLiteral("X jestem członkiem rodziny")
                                               : QStringLiteral("X jestem ubezpieczony");
    EXPECT_TRUE(tekst.contains(oznaczona)) << tekst.toStdString();
    EXPECT_EQ(tekst.count(QStringLiteral("X ")), 1) << tekst.toStdString();
    EXPECT_EQ(tekst.contains(QStringLiteral("Oświadczenie złożone telefonicznie")), pierwsza == u"2");
}

TEST_F(RejestracjaTest, OnlyTheStatementOfTheAnswersKindIsOfferedFromThePatientWindow) {
    Okno(QStringLiteral("OSO"));
    ASSERT_EQ(okno->ReportsTree->topLevelItemCount(), 1);
    EXPECT_EQ(okno->ReportOf(okno->ReportsTree->topLevelItem(0))->ReportType(), QStringLiteral("OSO"));
}

TEST_F(RejestracjaTest, APrintoutIsStoredInThePatientsFolderOfTheStay) {
    Okno();
    Wybierz(QStringLiteral("OSB"));
    const int przed = Wydruki();
    ASSERT_TRUE(okno->actDoDokumentow->isVisible());
    {
        KvnInteractionScope interaction;
        okno->actDoDokumentow->trigger();
        // The stored printout is written at the window's next state test.
        okno->ActionList()->UpdateFormState(true, true);
        EXPECT_TRUE(interaction.Script().Messages().isEmpty())
            << interaction.Script().Messages().join(u'|').toStdString();
    }
    ASSERT_EQ(Wydruki(), przed + 1);
    EXPECT_EQ(Db().Select(QStringLiteral("SELECT FIRST 1 OPIS FROM Dokumenty_teczki WHERE ZAWARTOSC = 'P' "
                                         "ORDER BY KLUCZ DESC"))
                  .toString(),
              QStringLiteral("Dane osobowe pacjenta"));

    // A patient without a stay has no folder to store into.
    Okno({}, kBezDeklaracji);
    Wybierz(QStringLiteral("OSB"));
    KvnInteractionScope interaction;
    okno->actDoDokumentow->trigger();
    EXPECT_TRUE(
        interaction.Script().Messages().join(u'|').contains(QStringLiteral("Brak danych wizyty pacjenta")))
        << interaction.Script().Messages().join(u'|').toStdString();
    EXPECT_EQ(Wydruki(), przed + 1);
}

TEST_F(RejestracjaTest, TheOrderPrintoutsNeedTheDesksRegistrationEntryAndShowTheirDates) {
    Db().Exec(QStringLiteral("DELETE FROM Zlecenia WHERE PACJENT = :p"), {kPacjent});
    Db().Exec(QStringLiteral(
                  "INSERT INTO Zlecenia (KLUCZ, PACJENT, POBYT, ZAKLAD, STAN, TYP, DATA, NA_KIEDY, UWAGI) "
                  "VALUES (6151, :p, :s, :z, 'D', 'B', CURRENT_TIMESTAMP, DATEADD(1 DAY TO "
                  "CURRENT_TIMESTAMP), 'Morfologia na czczo')"),
              {kPacjent, kPobyt, kRejestracja});
    Okno();
    // Without the registration entry of the clinic object even the patient's orders print not.
    EXPECT_TRUE(Pdf(QStringLiteral("ZLP")).contains(QStringLiteral("Brak danych"))) << "no desk";
    obj->FieldByName(QStringLiteral("Rejestracja"))->SetAsInteger(kRejestracja);
    const QString zlp = Pdf(QStringLiteral("ZLP"));
    EXPECT_TRUE(KvnPdfText::InOrder(zlp, {QStringLiteral("ZLECENIA PACJENTA"), QStringLiteral("Wróbel"),
                                          QStringLiteral("Morfologia na czczo")}))
        << zlp.toStdString();
    // "Nie zrealizowane": only orders due before today.
    okno->WarunkiZlecen->SetItemIndex(2);
    EXPECT_TRUE(Pdf(QStringLiteral("ZLP")).contains(QStringLiteral("Brak danych o zleceniach")));

    const struct {
        int wybor;
        bool od;
        bool doDnia;
    } daty[] = {{1, false, false}, {3, false, false}, {4, true, false}, {5, true, true}};
    okno->show();
    Wybierz(QStringLiteral("ZLD"));
    const int strona = okno->ConditionPageControl->indexOf(okno->tsWarunkiOgolne);
    EXPECT_TRUE(okno->ConditionPageControl->isTabVisible(strona));
    for (const auto& d : daty) {
        SCOPED_TRACE(d.wybor);
        okno->WarunkiZlecen->SetItemIndex(d.wybor);
        if (okno->WarunkiZlecen->OnClick)
            okno->WarunkiZlecen->OnClick(okno->WarunkiZlecen);
        EXPECT_EQ(okno->DataOd->isVisibleTo(okno->tsWarunkiOgolne), d.od);
        EXPECT_EQ(okno->DataDo->isVisibleTo(okno->tsWarunkiOgolne), d.doDnia);
    }
    okno->DataOd->setDate(QDate(2026, 5, 1));
    EXPECT_EQ(okno->DataDo->date(), QDate(2026, 5, 15));
    Wybierz(QStringLiteral("OSB"));
    EXPECT_FALSE(okno->ConditionPageControl->isTabVisible(strona));
}

class RejestracjaMailTest : public RejestracjaTest {
protected:
    void SetUp() override {
        RejestracjaTest::SetUp();
        m_serwer = m_ca.IssueServer();
        const QString ca = katalog.filePath(QStringLiteral("ca.pem"));
        m_ca.Root().WriteCertificate(ca);
        program->IniFile.SetParamText(QStringLiteral("[POWIADOMIENIA]\r\nCA_PLIK=%1\r\n").arg(ca));
    }

    void Serwer(int port) {
        const QString s = QStringLiteral("Powiadomienia");
        program->Variables.WriteAsString(s, QStringLiteral("PowMailHost"), QStringLiteral("127.0.0.1"));
        program->Variables.WriteAsString(s, QStringLiteral("PowMailAdres"),
                                         QStringLiteral("rejestracja@szpital.test"));
        program->Variables.WriteAsString(s, QStringLiteral("PowMailPort"), QString::number(port));
    }

    QStringList Wyslij(bool dialog) {
        KvnModalScope modal;
        if (dialog)
            modal.Next(Work<TdlgMailData>([](TdlgMailData& d) {
                EXPECT_EQ(d.Temat()->text(), QStringLiteral("Deklaracja pacjenta - wybór pielegniarki"));
                EXPECT_EQ(d.Tresc()->toPlainText(), QStringLiteral("Mail z systemu S.VORN"));
                PressOK(d);
            }));
        Wybierz(QStringLiteral("DK2"));
        EXPECT_TRUE(okno->actDoMaila->isVisible());
        KvnInteractionScope interaction;
        okno->actDoMaila->trigger();
        EXPECT_TRUE(modal.AllUsed());
        return interaction.Script().Messages();
    }

    TestCertificateAuthority m_ca;
    TestCertificate m_serwer;
};

TEST_F(RejestracjaMailTest, TheDeclarationGoesToThePatientsMailboxWithItsPdf) {
    FakeSmtpServer smtp(&m_serwer);
    Serwer(smtp.Port());
    Db().Exec(
        QStringLiteral("UPDATE Pacjenci SET ADRMAIL = 'anna@poczta.test, inny@poczta.test' WHERE KLUCZ = :k"),
        {kPacjent});
    Okno();
    EXPECT_EQ(Wyslij(false),
              QStringList{QStringLiteral("Raport przerwany : Brak adresu mailowego pacjenta")});
    EXPECT_TRUE(smtp.Sessions().isEmpty());

    Db().Exec(QStringLiteral("UPDATE Pacjenci SET ADRMAIL = 'anna@poczta.test' WHERE KLUCZ = :k"),
              {kPacjent});
    Okno();
    EXPECT_EQ(Wyslij(true), QStringList{QStringLiteral("Wydruk wysłany")});
    const auto sesje = smtp.Sessions();
    ASSERT_EQ(sesje.size(), 1);
    const FakeSmtpMessage& m = sesje.first();
    EXPECT_EQ(m.RcptTo, QStringList{QStringLiteral("anna@poczta.test")});
    const qsizetype od = m.Data.indexOf("\r\n\r\n", m.Data.indexOf("Content-Disposition: attachment")) + 4;
    const QByteArray pdf = QByteArray::fromBase64(m.Data.mid(od, m.Data.indexOf("--", od) - od));
    QFile plik(katalog.filePath(QStringLiteral("mail.pdf")));
    ASSERT_TRUE(plik.open(QIODevice::WriteOnly));
    plik.write(pdf);
    plik.close();
    EXPECT_TRUE(KvnPdfText::Read(plik.fileName(), true).contains(QStringLiteral("Zielińska Ewa")));
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Wysylki_pacjenta WHERE PACJENT = 6111 AND "
                                        "ADRMAIL = 'anna@poczta.test'")),
              1);
}

} // namespace
