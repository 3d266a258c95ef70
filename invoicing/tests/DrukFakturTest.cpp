#include "invoicing/tests/SprzedazZakupyTestBed.h"

#include "accounting/oFinanse.h"
#include "framework/program/KvnParamList.h"
#include "invoicing/pFaktury.h"
#include "reports/KvnReport.h"
#include "reports/dMailData.h"
#include "reports/export/RptPdfExport.h"
#include "testsupport/PdfText.h"
#include "testsupport/ReportPdf.h"
#include "testsupport/net/FakeSmtpServer.h"
#include "testsupport/net/TestCertificateAuthority.h"
#include "ui/dialogs/KvnInfo.h"
#include "ui/forms/KvnModal.h"
#include "ui/tests/DialogSteps.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTemporaryDir>

// The invoice printout over invoices of May in the sales register: one to a firm, one to a
// person, a credit to a firm, all of them printed from the invoicing window's module or as a
// group of the register.
class DrukFakturTest : public SprzedazZakupyTest {
protected:
    static constexpr int Firma = 8100;
    static constexpr int FirmaBezAdresu = 8101;
    static constexpr int Osoba = 8200;
    static constexpr int Uzytkownik = 77;

    static void SetUpTestSuite() {
        SprzedazZakupyTest::SetUpTestSuite();
        SessionDatabase& db = *database;
        db.Exec("INSERT INTO Firmy (KLUCZ, NAZWA, NAZWA1, NIP, KORMAIL) VALUES (:k, 'Apteka Zdrowie', "
                "'Apteka Zdrowie sp. z o.o.', '5260250274', 'faktury@apteka.test')",
                {Firma});
        db.Exec("INSERT INTO Firmy (KLUCZ, NAZWA, NAZWA1) VALUES (:k, 'Hurtownia Leków', 'Hurtownia Leków')",
                {FirmaBezAdresu});
        db.Exec("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, PESEL, ADRMAIL) VALUES (:k, 'Nowak', 'Anna', "
                "'81010100131', 'anna@poczta.test')",
                {Osoba});
        // The user reaches the sales register; the export register of the same year he may not.
        db.Exec("INSERT INTO Prawa_uzytkownikow (OSOBA, KTO, RODZAJ, ZAKLADKA, DOTYCZY, PRAWO, WARTOSC) "
                "VALUES (:o, 'O', 'F', 'FAKTURY', 0, 'FAKTURY_101', 'SEEK')",
                {Uzytkownik});
    }

    void SetUp() override {
        SprzedazZakupyTest::SetUp();
        program->UserKey = Uzytkownik;
        Db().Exec("DELETE FROM SpecyfikacjaFaktury");
        Db().Exec("DELETE FROM DokumentyKsiegowe WHERE DEFINICJA = 101");
        Db().Exec("UPDATE Firmy SET KORMAIL = 'faktury@apteka.test' WHERE KLUCZ = :k", {Firma});
        dlaFirmy = Faktura("FIRMA", Firma, 100);
        dlaOsoby = Faktura("PACJENT", Osoba, 50);
        korekta = Faktura("FIRMA", FirmaBezAdresu, -40);
    }

    void TearDown() override {
        delete okno.data();
        finanse.reset();
        SprzedazZakupyTest::TearDown();
    }

    // A stored invoice of May to the firm or person, with one line of that net amount at 23%.
    int Faktura(const char* pole, int klucz, double netto) {
        const int k = Nowy(101, [&](TKvnClientDataSet& h) {
            h.FieldByName(QStringLiteral("TYPDOTYCZY"))
                .SetAsString(QString::fromLatin1(*pole == 'F' ? "K" : "C"));
            h.FieldByName(QString::fromLatin1(pole)).SetAsInteger(klucz);
        });
        Linia({{"TYPVAT", "A"},
               {"OPIS", "Konsultacja"},
               {"ILOSC", 1},
               {"NETTO", netto},
               {"VAT", netto * 0.23},
               {"BRUTTO", netto * 1.23}});
        EXPECT_EQ(Db().Count(QStringLiteral("SELECT COALESCE(%1, 0) FROM DokumentyKsiegowe WHERE KLUCZ = :k")
                                 .arg(QString::fromLatin1(pole)),
                             {k}),
                  klucz);
        return k;
    }

    // The window on one invoice, opened as the invoicing window's print action opens it.
    TprnFaktury& Pojedyncza(int klucz) {
        Otworz(klucz);
        OpenForm(okno, TprnFaktury::ParametryFaktury(*modul, klucz, true, false, false, false));
        EXPECT_TRUE(okno);
        return *okno;
    }

    TprnFaktury& Grupowa(int miesiac) {
        finanse = std::make_unique<TobjFinanse>(nullptr, nullptr);
        OpenForm(okno, TprnFaktury::ParametryGrupowe(*finanse, false));
        EXPECT_TRUE(okno);
        okno->Rok->setCurrentIndex(okno->Rok->findData(Rok));
        okno->Miesiac->setValue(miesiac);
        const int i = okno->Rejestr->findData(101);
        EXPECT_GE(i, 0) << okno->RejestryFaktur().join(u'|').toStdString();
        okno->Rejestr->setCurrentIndex(i);
        return *okno;
    }

    void Wybierz(const char* kod) {
        ASSERT_TRUE(okno->FindReport(QLatin1String(kod))) << kod;
        okno->ChangeReport();
    }

    QString Blad(const char* kod) {
        Wybierz(kod);
        return ::Blad([&] {
            okno->LoadReport(okno->KvnReport());
            okno->RunReport(0);
        });
    }

    QString Pdf(const char* kod) {
        Wybierz(kod);
        const QString plik = katalog.filePath(QLatin1String(kod) + QStringLiteral(".pdf"));
        QFile::remove(plik);
        return WydrukDoPdf(*okno, plik, true);
    }

    QVariant Drukowal(int klucz) {
        return Db().Select(QStringLiteral("SELECT DRUKOWAL FROM DokumentyKsiegowe WHERE KLUCZ = :k"),
                           {klucz});
    }

    int dlaFirmy = 0, dlaOsoby = 0, korekta = 0;
    std::unique_ptr<TobjFinanse> finanse;
    QPointer<TprnFaktury> okno;
    QTemporaryDir katalog;
};

TEST_F(DrukFakturTest, AReportForTheOtherKindOfRecipientIsRefusedBeforeAnythingPrints) {
    const struct {
        int faktura;
        const char* raport;
        const char* blad;
    } przypadki[] = {{dlaFirmy, "FKO", "Faktura nie jest dla osoby"},
                     {dlaFirmy, "ZL1", "Faktura nie jest dla osoby"},
                     {dlaOsoby, "FKF", "Faktura nie jest dla firmy"},
                     {dlaOsoby, "ZAL", "Faktura nie jest dla firmy"},
                     {dlaFirmy, "FKF", ""},
                     {dlaOsoby, "FKO", ""}};
    for (const auto& p : przypadki) {
        Pojedyncza(p.faktura);
        EXPECT_EQ(Blad(p.raport), QString::fromUtf8(p.blad)) << p.raport;
        delete okno.data();
    }
}

TEST_F(DrukFakturTest, TheInvoicePrintsSellerBuyerLinesAndTheAmountDueTwiceAsOriginalAndCopy) {
    Pojedyncza(dlaOsoby);
    const QString osoba = Pdf("FKO");
    EXPECT_TRUE(KvnPdfText::InOrder(
        osoba, {QStringLiteral("Faktura VAT nr"), QStringLiteral("Nowak Anna"),
                QStringLiteral("PESEL: 81010100131"), QStringLiteral("Konsultacja"),
                QStringLiteral("Do zapłaty 61,50 zł"), QStringLiteral("Słownie"), QStringLiteral("Kopia")}))
        << osoba.toStdString();
    EXPECT_TRUE(osoba.contains(QStringLiteral("Oryginał")));
    delete okno.data();

    // A credit prints what is paid back, without its sign.
    Pojedyncza(korekta);
    const QString zwrot = Pdf("FKF");
    EXPECT_TRUE(
        KvnPdfText::InOrder(zwrot, {QStringLiteral("Hurtownia Leków"), QStringLiteral("Do zwrotu 49,20 zł")}))
        << zwrot.toStdString();
    EXPECT_FALSE(zwrot.contains(QStringLiteral("Do zwrotu -")));
    EXPECT_FALSE(zwrot.contains(QStringLiteral("Mechanizm podzielonej płatności")));
}

TEST_F(DrukFakturTest, APrintFromTheInvoicingWindowMarksTheInvoiceOnceAndNeverOverwritesTheMark) {
    const struct {
        QVariant przed;
        bool zOkna;
        QVariant po;
    } przypadki[] = {{0, true, Uzytkownik}, {55, true, 55}, {0, false, 0}};
    for (const auto& p : przypadki) {
        Db().Exec("UPDATE DokumentyKsiegowe SET DRUKOWAL = :d WHERE KLUCZ = :k", {p.przed, dlaFirmy});
        Pojedyncza(dlaFirmy);
        modul->setProperty("DrukowanieFaktury", p.zOkna);
        Wybierz("FKF");
        okno->LoadReport(okno->KvnReport());
        okno->RunReport(0);
        okno->AfterPrint();
        EXPECT_EQ(Drukowal(dlaFirmy).toInt(), p.po.toInt()) << p.przed.toInt() << p.zOkna;
        // The flag belongs to one print: the next print of the window marks nothing.
        EXPECT_FALSE(modul->property("DrukowanieFaktury").toBool());
        delete okno.data();
    }
}

TEST_F(DrukFakturTest, TheGroupConditionsListOnlyTheYearsInvoiceRegistersAndNeedOne) {
    Grupowa(5);
    const QStringList rejestry = okno->RejestryFaktur();
    EXPECT_TRUE(rejestry.contains(QStringLiteral("101=Faktury sprzedaży")))
        << rejestry.join(u'|').toStdString();
    // Neither the purchase register nor the export register without the user's right.
    EXPECT_EQ(rejestry.size(), 1) << rejestry.join(u'|').toStdString();
    okno->Rok->setCurrentIndex(okno->Rok->findData(Rok + 1));
    EXPECT_EQ(okno->Rejestr->count(), 0);
    EXPECT_EQ(Blad("FKF"), QStringLiteral("Brak rejestru faktur"));
}

// The e-mail of invoices through the notification service, to a fake server.
class MailFakturTest : public DrukFakturTest {
protected:
    void SetUp() override {
        DrukFakturTest::SetUp();
        certyfikat = ca.IssueServer();
        const QString plik = katalog.filePath(QStringLiteral("ca.pem"));
        ca.Root().WriteCertificate(plik);
        program->IniFile.SetParamText(QStringLiteral("[POWIADOMIENIA]\r\nCA_PLIK=%1\r\n").arg(plik));
        serwer = std::make_unique<FakeSmtpServer>(&certyfikat);
        const QString s = QStringLiteral("Powiadomienia");
        program->Variables.WriteAsString(s, QStringLiteral("PowMailHost"), QStringLiteral("127.0.0.1"));
        program->Variables.WriteAsString(s, QStringLiteral("PowMailAdres"),
                                         QStringLiteral("kasa@szpital.test"));
        program->Variables.WriteAsString(s, QStringLiteral("PowMailPort"), QString::number(serwer->Port()));
    }
    void TearDown() override {
        serwer.reset();
        DrukFakturTest::TearDown();
    }

    static QStringList PlikiRobocze() {
        return QDir::temp().entryList({QStringLiteral("*_dokument.pdf")}, QDir::Files);
    }

    // The mail's subject as the user leaves it in the dialog.
    static KvnModal::Runner Temat(const QString& temat) {
        return Work<TdlgMailData>([temat](TdlgMailData& d) {
            EXPECT_EQ(d.Temat()->text(), QStringLiteral("W załaczeniu faktura <NrFaktury>"));
            EXPECT_EQ(d.Tresc()->toPlainText(), QStringLiteral("Mail z systemu S.VORN"));
            d.Temat()->setText(temat);
            PressOK(d);
        });
    }

    QStringList Wyslij(bool grupowo, std::vector<KvnModal::Runner> kroki) {
        KvnModalScope modal;
        for (auto& k : kroki)
            modal.Next(std::move(k));
        okno->ActionList()->UpdateFormState(true, true);
        KvnInteractionScope i;
        TKvnAction* a = grupowo ? okno->actGrupowyMail : okno->actDoMaila;
        EXPECT_TRUE(a->isVisible());
        a->trigger();
        EXPECT_TRUE(modal.AllUsed());
        return i.Script().Messages();
    }

    TestCertificateAuthority ca;
    TestCertificate certyfikat;
    std::unique_ptr<FakeSmtpServer> serwer;
};

TEST_F(MailFakturTest, OneInvoiceGoesToItsFirmWithTheNumberInTheEncodedSubjectAndNoFileLeft) {
    const QStringList przed = PlikiRobocze();
    Pojedyncza(dlaFirmy);
    Wybierz("FKF");
    EXPECT_EQ(Wyslij(false, {Temat(QStringLiteral("Faktura <NrFaktury> za maj"))}),
              QStringList{QStringLiteral("Faktura wysłana")});
    const auto sesje = serwer->Sessions();
    ASSERT_EQ(sesje.size(), 1);
    EXPECT_EQ(sesje.first().RcptTo, QStringList{QStringLiteral("faktury@apteka.test")});
    const QByteArray& dane = sesje.first().Data;
    const QString numer =
        Db().Select(QStringLiteral("SELECT TRIM(NR_DOKUM) FROM DokumentyKsiegowe WHERE KLUCZ = :k"),
                    {dlaFirmy})
            .toString();
    const QString opis =
        Db().Select(QStringLiteral("SELECT OPIS FROM Lista_wysylek WHERE RODZAJ = 'F'")).toString();
    EXPECT_TRUE(opis.startsWith(QStringLiteral("Faktura "))) << opis.toStdString();
    EXPECT_FALSE(opis.contains(QStringLiteral("<NrFaktury>")));
    EXPECT_TRUE(opis.contains(numer)) << opis.toStdString();
    EXPECT_TRUE(dane.contains("Subject: =?")) << dane.left(400).toStdString();
    EXPECT_TRUE(dane.contains("Content-Disposition: attachment"));
    EXPECT_EQ(PlikiRobocze(), przed);
}

TEST_F(MailFakturTest, AnAddressThatIsNoPlainMailboxStopsTheSingleMailBeforeTheDialog) {
    const struct {
        const char* adres;
    } przypadki[] = {{""},
                     {"faktury@apteka.test\r\nBcc: ktos@obcy.test"},
                     {"Apteka <faktury@apteka.test>"},
                     {"a@apteka.test, b@apteka.test"}};
    for (const auto& p : przypadki) {
        Db().Exec("UPDATE Firmy SET KORMAIL = :a WHERE KLUCZ = :k", {QString::fromUtf8(p.adres), Firma});
        Pojedyncza(dlaFirmy);
        Wybierz("FKF");
        EXPECT_EQ(Wyslij(false, {}),
                  QStringList{QStringLiteral("Raport przerwany : Brak adresu mailowego firmy")})
            << p.adres;
        delete okno.data();
    }
    EXPECT_TRUE(serwer->Sessions().isEmpty());
}

TEST_F(MailFakturTest, AGroupRunMailsEveryFirmInvoiceListsABadAddressAndGoesOn) {
    const QStringList przed = PlikiRobocze();
    Db().Exec("UPDATE Firmy SET KORMAIL = 'hurt@leki.test\r\nBcc: ktos@obcy.test' WHERE KLUCZ = :k",
              {FirmaBezAdresu});
    Grupowa(5);
    Wybierz("FKF");
    QString wykaz;
    std::vector<KvnModal::Runner> kroki;
    kroki.push_back(Temat(QStringLiteral("Faktura <NrFaktury>")));
    kroki.push_back(Work<TdlgInfo>([&wykaz](TdlgInfo& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Wykaz wysłanych faktur"));
        PressOK(d);
    }));
    EXPECT_TRUE(Wyslij(true, std::move(kroki)).isEmpty());
    const QStringList wynik = okno->KomMailGrupowy();
    ASSERT_EQ(wynik.size(), 4) << wynik.join(u'|').toStdString();
    EXPECT_TRUE(wynik.at(0).startsWith(QStringLiteral("Wykaz mejli z fakturami, ")));
    EXPECT_TRUE(wynik.contains(QStringLiteral("FAKTURA WYSŁANA - Apteka Zdrowie")))
        << wynik.join(u'|').toStdString();
    EXPECT_TRUE(wynik.contains(QStringLiteral("Błędne dane do wysyłki - Hurtownia Leków")))
        << wynik.join(u'|').toStdString();
    const auto sesje = serwer->Sessions();
    ASSERT_EQ(sesje.size(), 1);
    EXPECT_EQ(sesje.first().RcptTo, QStringList{QStringLiteral("faktury@apteka.test")});
    EXPECT_EQ(PlikiRobocze(), przed);
}

TEST_F(MailFakturTest, AnEmptyGroupRunStopsBeforeAnyPdf) {
    const QStringList przed = PlikiRobocze();
    Grupowa(6);
    Wybierz("FKO");
    EXPECT_EQ(Wyslij(true, {}), QStringList{QStringLiteral("Raport przerwany : Brak danych do wysyłki")});
    EXPECT_TRUE(serwer->Sessions().isEmpty());
    EXPECT_EQ(PlikiRobocze(), przed);
}

TEST_F(MailFakturTest, AFailedSendIsShownWithTheErrorNeverAsSent) {
    // Nothing listens on the port any more.
    const int port = serwer->Port();
    serwer.reset();
    program->Variables.WriteAsString(QStringLiteral("Powiadomienia"), QStringLiteral("PowMailPort"),
                                     QString::number(port));
    Pojedyncza(dlaFirmy);
    Wybierz("FKF");
    const QStringList komunikaty = Wyslij(false, {Temat(QStringLiteral("Faktura <NrFaktury>"))});
    ASSERT_EQ(komunikaty.size(), 1);
    EXPECT_TRUE(komunikaty.first().startsWith(QStringLiteral("UWAGA : Wystąpiły błędy wysyłki\r\n")))
        << komunikaty.first().toStdString();
    EXPECT_GT(komunikaty.first().size(), QStringLiteral("UWAGA : Wystąpiły błędy wysyłki\r\n").size());
}
