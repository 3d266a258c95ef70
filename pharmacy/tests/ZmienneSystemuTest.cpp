#include "pharmacy/dZmienneSystemu.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/program/KvnSekrety.h"
#include "framework/session/KvnStatementCount.h"
#include "platform/core/KvnError.h"
#include "testsupport/db/SessionTestBed.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

constexpr int kFirma = 7710;

class ZmienneSystemuTest : public SysdbaSessionTest {
protected:
    ZmienneSystemuTest() : SysdbaSessionTest(TestProgram::Bound) {}

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        const QString plik = folder.filePath(QStringLiteral("kvn.key"));
        QFile klucz(plik);
        ASSERT_TRUE(klucz.open(QIODevice::WriteOnly));
        klucz.write(QByteArray(32, '\x5a').toHex());
        klucz.close();
        program->IniFile.WriteAsString(QStringLiteral("INSTALACJA"), QStringLiteral("PlikKlucza"), plik);
        for (const char* t :
             {"DELETE FROM SkladnikiKont WHERE PODMIOT_FINANSOWY = 7710",
              "DELETE FROM DefinicjeKasyBanku WHERE KLUCZ = 7711", "DELETE FROM Zaklady WHERE KLUCZ = 7712",
              "DELETE FROM Nieruchomosci WHERE KLUCZ = 7713",
              "DELETE FROM Podmioty_finansowe WHERE FIRMA = 7710", "UPDATE Systemu_dane SET ZMIENNE = NULL",
              "UPDATE SYSTEMU_POSWIADCZENIA SET P1_HASLO = NULL, EPUAP_HASLO = NULL"})
            Db().Exec(QString::fromLatin1(t));
        Db().Exec(QStringLiteral("INSERT INTO Podmioty_finansowe (FIRMA) VALUES (:f)"), {kFirma});
        dm = std::make_unique<TdmZmienneSystemu>();
    }

    void TearDown() override {
        dm.reset();
        SysdbaSessionTest::TearDown();
    }

    void PlanKont(int klucz, const char* typ, const char* rodzaj) {
        Db().Exec(
            QStringLiteral(
                "INSERT INTO SkladnikiKont (KLUCZ, TYP, RODZAJ, PODMIOT_FINANSOWY) VALUES (:k, :t, :r, :p)"),
            {klucz, QString::fromLatin1(typ), QString::fromLatin1(rodzaj), kFirma});
    }

    // The SMS password typed into the settings record, and the record saved.
    void ZapiszHasloSms(const char* haslo) {
        dm->Systemu_dane()->Edit();
        TKvnMemoRecordDataSet& zmienne = *dm->Systemu_daneZmienne();
        zmienne.Edit();
        zmienne.FieldByName("PowSMSHaslo").SetAsString(haslo);
        zmienne.Post();
        dm->Systemu_daneZapisz();
    }

    QString Stored(const char* sql) { return Db().Select(QString::fromLatin1(sql)).toString(); }

    QTemporaryDir folder;
    std::unique_ptr<TdmZmienneSystemu> dm;
};

TEST_F(ZmienneSystemuTest, WorkingFilesAreNamedByTheSystemRecordsOwnKinds) {
    const struct {
        const char* plik;
        const char* rodzaj;
    } pliki[] = {{"x.JpEg", "G"},   {"x.txt", "B"}, {"a.docx", "W"},   {"skan.tiff", "6"},
                 {"opis.odt", "B"}, {"bez", "B"},   {"film.MPEG", "N"}};
    for (const auto& p : pliki)
        EXPECT_EQ(TdmZmienneSystemu::ZawartoscPliku(QString::fromLatin1(p.plik)), p.rodzaj) << p.plik;
    const struct {
        const char* rodzaj;
        const char* rozszerzenie;
    } nowe[] = {{"R", ".rtf"}, {"3", ".jpeg"}, {"1", ".png"}, {"Z", ""}, {"O", ""}};
    for (const auto& n : nowe) {
        const QString plik = TdmZmienneSystemu::NowyPlikRoboczy(QString::fromLatin1(n.rodzaj));
        EXPECT_TRUE(plik.endsWith(QStringLiteral("_dokument") + QString::fromLatin1(n.rozszerzenie)))
            << n.rodzaj;
        EXPECT_TRUE(plik.startsWith(program->TempDirectory())) << n.rodzaj;
    }
}

TEST_F(ZmienneSystemuTest, AnEntityGoesOnlyWithNothingButItsOpeningChartRows) {
    const struct {
        const char* opis;
        const char* wiersz;
        QString blad;
    } przypadki[] = {
        {"unit", "INSERT INTO Zaklady (KLUCZ, NAZWA, PODMIOT_FINANSOWY) VALUES (7712, 'Ośrodek', 7710)",
         QStringLiteral("Do podmiotu podłączone są ośrodki kosztów")},
        {"chart",
         "INSERT INTO SkladnikiKont (KLUCZ, TYP, RODZAJ, PODMIOT_FINANSOWY) VALUES (7721, 'K', 'S', 7710)",
         QStringLiteral("Do podmiotu podłączony jest plan kont")},
        {"registers",
         "INSERT INTO DefinicjeKasyBanku (KLUCZ, ID, NAZWA, PODMIOT_FINANSOWY) VALUES (7711, 'KW', 'Kasa', "
         "7710)",
         QStringLiteral("Do podmiotu podłączone są definicje rejestrów czynszowych")},
    };
    for (const auto& p : przypadki) {
        Db().Exec(QString::fromLatin1(p.wiersz));
        dm->Podmioty_finansoweOtworz(kFirma);
        try {
            dm->Podmioty_finansoweUsun();
            ADD_FAILURE() << p.opis;
        } catch (const EKvnError& e) {
            EXPECT_EQ(e.Message(), p.blad) << p.opis;
        }
        dm->Podmioty_finansowe()->CancelUpdates();
        EXPECT_EQ(Db().Select("SELECT COUNT(*) FROM Podmioty_finansowe WHERE FIRMA = 7710").toInt(), 1)
            << p.opis;
        for (const char* t :
             {"DELETE FROM Zaklady WHERE KLUCZ = 7712", "DELETE FROM SkladnikiKont WHERE KLUCZ = 7721",
              "DELETE FROM DefinicjeKasyBanku WHERE KLUCZ = 7711"})
            Db().Exec(QString::fromLatin1(t));
    }

    PlanKont(7722, "P", "S");
    PlanKont(7723, "P", "S");
    Db().Exec("INSERT INTO Nieruchomosci (KLUCZ, IDENT, WSPOLNOTA) VALUES (7713, 'N1', 7710)");
    dm->Podmioty_finansoweOtworz(kFirma);
    EXPECT_FALSE(dm->Podmioty_finansowe()->FieldByName("JestPlanKont").AsBoolean());
    EXPECT_EQ(dm->Podmioty_finansowe()->FieldByName("OpisPlanKont").AsString(), "Brak planu kont");
    EXPECT_EQ(dm->Podmioty_finansowe()->FieldByName("OpisRejestry").AsString(),
              "Brak rejestrów rozrachunkowych");
    dm->Podmioty_finansoweUsun();
    EXPECT_EQ(Db().Select("SELECT COUNT(*) FROM Podmioty_finansowe WHERE FIRMA = 7710").toInt(), 0);
    EXPECT_EQ(Db().Select("SELECT COUNT(*) FROM SkladnikiKont WHERE PODMIOT_FINANSOWY = 7710").toInt(), 0);
    EXPECT_TRUE(Db().Select("SELECT WSPOLNOTA FROM Nieruchomosci WHERE KLUCZ = 7713").isNull());
    EXPECT_EQ(Stored("SELECT RODZAJ_WLASNOSCI FROM Nieruchomosci WHERE KLUCZ = 7713"), "SPD");
}

TEST_F(ZmienneSystemuTest, AnUnchangedSaveWritesNothing) {
    dm->Systemu_daneOtworz();
    dm->Systemu_dane()->Edit();
    const qint64 przed = KvnStatementCount();
    dm->Systemu_daneZapisz();
    EXPECT_EQ(KvnStatementCount(), przed);
    EXPECT_EQ(dm->Systemu_dane()->ChangeCount(), 0);
}

TEST_F(ZmienneSystemuTest, PasswordsAreStoredSealedShownMaskedAndOlderFormsStillRead) {
    // An older installation kept the e-PUAP password as Base64 of its text.
    Db().Exec("UPDATE SYSTEMU_POSWIADCZENIA SET EPUAP_HASLO = 'c3RhcmU='");
    Db().Exec("UPDATE Systemu_dane SET ZMIENNE = '[Powiadomienia]\r\nPowMailHost=poczta\r\n'");
    // The credentials are not in the row every user reads.
    dm->Systemu_daneOtworz();
    for (const QString& kolumna : TdmZmienneSystemu::KolumnyHasel())
        EXPECT_EQ(dm->Systemu_dane()->FindField(kolumna), nullptr) << kolumna.toStdString();
    dm->PoswiadczeniaOtworz();
    KvnDataSet& d = *dm->Poswiadczenia();
    EXPECT_EQ(d.FieldByName("EPUAP_HASLO").DisplayText(), KvnSekrety::kMaska);
    EXPECT_EQ(KvnSekrety::Odczytaj(d.FieldByName("EPUAP_HASLO").AsString()), "stare");
    d.Edit();
    d.FieldByName("P1_HASLO").SetAsString("nowe-haslo");
    dm->PoswiadczeniaZapisz();
    ZapiszHasloSms("sms-tajne");

    const QString p1 = Stored("SELECT P1_HASLO FROM SYSTEMU_POSWIADCZENIA");
    const QString epuap = Stored("SELECT EPUAP_HASLO FROM SYSTEMU_POSWIADCZENIA");
    EXPECT_TRUE(KvnSekrety::Zabezpieczone(p1));
    EXPECT_EQ(KvnSekrety::Odczytaj(p1), "nowe-haslo");
    EXPECT_TRUE(KvnSekrety::Zabezpieczone(epuap)) << "the older form sealed at this save";
    EXPECT_EQ(KvnSekrety::Odczytaj(epuap), "stare");
    const TKvnParamList tekst(Stored("SELECT ZMIENNE FROM Systemu_dane"));
    const QString sms = tekst.ReadAsString("Powiadomienia", "PowSMSHaslo");
    EXPECT_TRUE(KvnSekrety::Zabezpieczone(sms));
    EXPECT_EQ(KvnSekrety::Odczytaj(sms), "sms-tajne");
    EXPECT_EQ(tekst.ReadAsString("Powiadomienia", "PowMailHost"), "poczta");
    EXPECT_FALSE(Stored("SELECT ZMIENNE FROM Systemu_dane").contains("sms-tajne"));

    // Shown masked; the mask typed back keeps the stored value.
    dm->Systemu_daneOtworz();
    EXPECT_EQ(dm->Systemu_daneZmienne()->FieldByName("PowSMSHaslo").DisplayText(), KvnSekrety::kMaska);
    dm->PoswiadczeniaOtworz();
    EXPECT_EQ(d.FieldByName("P1_HASLO").DisplayText(), KvnSekrety::kMaska);
    d.Edit();
    d.FieldByName("P1_HASLO").SetAsString(KvnSekrety::kMaska);
    dm->PoswiadczeniaZapisz();
    EXPECT_EQ(KvnSekrety::Odczytaj(Stored("SELECT P1_HASLO FROM SYSTEMU_POSWIADCZENIA")), "nowe-haslo");
}

// An older secret left as it was is sealed at the next save as its own readers read it: the
// booking service's secret as typed (never decoded, though it may look like Base64), the mail
// password from its Base64 form.
TEST_F(ZmienneSystemuTest, AnUnchangedOlderSecretIsSealedAsItsReadersTakeIt) {
    Db().Exec("UPDATE Systemu_dane SET ZMIENNE = "
              "'[ZnanyLekarz]\r\nZN_Secret=zn-sekret\r\n[Powiadomienia]\r\nPowMailHaslo=c21zb3dl\r\n"
              "[CallCenter]\r\nCC_haslo=QUJD\r\n'");
    dm->Systemu_daneOtworz();
    ZapiszHasloSms("sms-tajne");
    const TKvnParamList tekst(Stored("SELECT ZMIENNE FROM Systemu_dane"));
    const struct {
        const char* sekcja;
        const char* klucz;
        const char* haslo;
    } cases[] = {
        {"ZnanyLekarz", "ZN_Secret", "zn-sekret"},
        {"Powiadomienia", "PowMailHaslo", "smsowe"},
        {"CallCenter", "CC_haslo", "ABC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.klucz);
        const QString zapis = tekst.ReadAsString(QString::fromLatin1(c.sekcja), QString::fromLatin1(c.klucz));
        EXPECT_TRUE(KvnSekrety::Zabezpieczone(zapis)) << zapis.toStdString();
        EXPECT_EQ(KvnSekrety::Odczytaj(zapis), QString::fromLatin1(c.haslo));
    }
}

TEST_F(ZmienneSystemuTest, TheSettingsRecordHasItsTypedFieldsAndFirmDescriptions) {
    Db().Exec("UPDATE Systemu_dane SET ZMIENNE = "
              "'[Firma]\r\nKlucz=0\r\nDniOpoznienia=7\r\n[CallCenter]\r\nCC_Url=http://cc\r\n'");
    dm->Systemu_daneOtworz();
    TKvnMemoRecordDataSet& z = *dm->Systemu_daneZmienne();
    int danych = 0;
    for (const KvnField* f : z.Fields())
        danych += f->FieldKind() == KvnFieldKind::Data ? 1 : 0;
    EXPECT_EQ(danych, 88);
    EXPECT_EQ(z.FieldByName("DniOpoznienia").AsInteger(), 7);
    EXPECT_EQ(z.FieldByName("CC_Url").AsString(), "http://cc");
    EXPECT_EQ(z.FieldByName("OpisFirmy").AsString(), "");
    EXPECT_EQ(dm->Systemu_daneFormaty()->FieldByName("EDateFormat").FieldName(), "EDateFormat");
}

} // namespace
