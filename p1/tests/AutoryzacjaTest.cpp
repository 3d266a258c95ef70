// The access-rights client against the fake P1: the channels of the person who authorises, the
// IKP account the consents ask about, and the request for rights with its authorisation by the
// code the person received.

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "p1/dE_autoryzacja.h"
#include "p1/gAutoryzacjePacjenta.h"
#include "p1/tests/P1DanePacjentaTestBed.h"
#include "platform/xml/XmlDocument.h"
#include "registers/patients/dmPacjenci.h"
#include "ui/actions/KvnAction.h"
#include "ui/forms/KvnModal.h"

#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QWidget>

namespace {

class AutoryzacjaTest : public P1DanePacjentaTest {
protected:
    static QString Kanaly(const char* ikp, const char* mail, const char* sms) {
        return QStringLiteral(
                   "<ns2:kanalyKomunikacjiUslugobiorcy><ns4:czyPowiadomieniaEmail>%2"
                   "</ns4:czyPowiadomieniaEmail><ns4:czyPowiadomieniaSMS>%3</ns4:czyPowiadomieniaSMS>"
                   "<ns4:czyKontoIKP>%1</ns4:czyKontoIKP></ns2:kanalyKomunikacjiUslugobiorcy>")
            .arg(QString::fromLatin1(ikp), QString::fromLatin1(mail), QString::fromLatin1(sms));
    }

    static QString Wniosek(const QString& id) {
        return QStringLiteral("<wynik><ns2:idWniosku>%1</ns2:idWniosku></wynik>").arg(id);
    }

    // The patient's requests as stored: identifier, stage, soundness, error, person who authorises.
    QStringList Wiersze() {
        const QString w =
            Db().Select(
                    QStringLiteral(
                        "SELECT LIST(W, '/') FROM (SELECT COALESCE(ID_WNIOSKU, '-') || '|' || ETAP || '|' || "
                        "POPRAWNE || '|' || COALESCE(BLAD, '') || '|' || AUTORYZUJE || '|' || OSOBA || '|' "
                        "|| "
                        "COALESCE(PIN, 'null') AS W FROM Autoryzacje_pacjenta WHERE PACJENT = :p ORDER BY "
                        "KLUCZ)"),
                    {kPacjent})
                .toString();
        return w.isEmpty() ? QStringList() : w.split(u'/');
    }

    void Dialog(const std::function<void(TdlgAutoryzacjePacjenta&)>& krok) {
        KvnModalScope modal;
        Okno<TdlgAutoryzacjePacjenta>(modal, krok);
    }

    void SetUp() override {
        P1DanePacjentaTest::SetUp();
        Db().Exec(QStringLiteral("DELETE FROM Autoryzacje_pacjenta"));
    }
};

TEST_F(AutoryzacjaTest, ThePatientsChannelsComeFromTheAccessRightsService) {
    QTemporaryDir slady;
    program->IniFile.WriteAsString(QStringLiteral("PROGRAM"), QStringLiteral("KATALOGP1"), slady.path());
    const QString operacja = QStringLiteral("odczytKanalowKomunikacjiUslugobiorcy");
    const struct {
        QString odpowiedz;
        bool ikp, mail, sms;
    } przypadki[] = {
        {Kanaly("true", "false", "true"), true, false, true},
        {Kanaly("false", "true", "false"), false, true, false},
        // Success without the channels reports none.
        {QString(), false, false, false},
    };
    TdmE_autoryzacja m;
    m.dmPacjenci = obj->dmPacjenci();
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.odpowiedz.toStdString());
        Serwis().SetAnswer(operacja, p.odpowiedz);
        bool ikp = !p.ikp, mail = !p.mail, sms = !p.sms;
        ASSERT_TRUE(m.KanalyKomPacjenta(ikp, mail, sms, 0)) << m.OstatniBlad().toStdString();
        EXPECT_EQ(std::tuple(ikp, mail, sms), std::tuple(p.ikp, p.mail, p.sms));
    }
    EXPECT_TRUE(Serwis().Bledy().isEmpty()) << Serwis().Bledy().join(u'\n').toStdString();
    EXPECT_EQ(Serwis().Operations().value(0), operacja);
    // The workplace is the unit's extension under the service's fixed root.
    const XmlDocument d = XmlDocument::Parse(Serwis().Requests().value(0));
    EXPECT_EQ(d.XPathString(QStringLiteral(
                  "string(//*[local-name()='atrybut'][@nazwa='urn:csioz:p1:kontekst:idMiejscaPracyOidRoot']"
                  "/*[local-name()='wartosc'])")),
              TdmE_autoryzacja::kMiejscePracyRoot);
    EXPECT_EQ(d.XPathString(QStringLiteral("local-name(//*[local-name()='identyfikatorUslugobiorcy']/*[1])")),
              QStringLiteral("extension"));
    EXPECT_TRUE(QFile::exists(slady.filePath(operacja + QStringLiteral("Request.xml"))));
    EXPECT_TRUE(QFile::exists(slady.filePath(operacja + QStringLiteral("Response.xml"))));
}

TEST_F(AutoryzacjaTest, KontoIKPTellsAFailedReadingFromNoAccount) {
    const QString operacja = QStringLiteral("odczytKanalowKomunikacjiUslugobiorcy");
    Serwis().SetAnswer(operacja, Kanaly("true", "false", "false"));
    EXPECT_EQ(KontoIKP(obj->dmPacjenci()), 1);
    Serwis().SetAnswer(operacja, Kanaly("false", "false", "false"));
    EXPECT_EQ(KontoIKP(obj->dmPacjenci()), 0);
    for (const auto tryb : {FakeP1Service::Tryb::BledyOperacji, FakeP1Service::Tryb::BladWyniku,
                            FakeP1Service::Tryb::Http500}) {
        Serwis().SetTryb(tryb);
        EXPECT_EQ(KontoIKP(obj->dmPacjenci()), -1) << static_cast<int>(tryb);
    }
}

TEST_F(AutoryzacjaTest, TheGuardiansRequestNamesThePatientAndTheGuardianAndIsStoredWithItsIdentifier) {
    Opiekun();
    const QString operacja = QStringLiteral("zlozWniosekONadanieUprawnienDoDanychPacjenta");
    Serwis().SetAnswer(operacja, Wniosek(QStringLiteral("W-1")));
    TdmE_autoryzacja m;
    m.dmPacjenci = obj->dmPacjenci();
    m.dmOpiekun = opiekun.get();
    ASSERT_TRUE(m.ZlozWniosek(1)) << m.OstatniBlad().toStdString();
    EXPECT_EQ(Serwis().Operations().value(0), operacja);
    EXPECT_TRUE(Serwis().Bledy().isEmpty()) << Serwis().Bledy().join(u'\n').toStdString();
    const XmlDocument d = XmlDocument::Parse(Serwis().Requests().value(0));
    const auto id = [&](const char* kto) {
        return d.XPathString(QStringLiteral("string(//*[local-name()='%1']/*[local-name()='extension'])")
                                 .arg(QLatin1String(kto)));
    };
    EXPECT_EQ(id("identyfikatorPacjenta"), QStringLiteral("85061512345"));
    EXPECT_EQ(id("identyfikatorOsobyAutoryzujacej"), QStringLiteral("60010154321"));
    EXPECT_EQ(Wiersze(), QStringList{QStringLiteral("W-1|0|T||%1|7|null").arg(kInny)});
    EXPECT_EQ(Tekst(*m.Autoryzacje(), "Opis"), QStringLiteral("Zlecenie autoryzacji przyjęte"));
}

TEST_F(AutoryzacjaTest, ARefusedRequestLeavesNoRow) {
    const QString operacja = QStringLiteral("zlozWniosekONadanieUprawnienDoDanychPacjenta");
    TdmE_autoryzacja m;
    m.dmPacjenci = obj->dmPacjenci();
    // An answer without the request's identifier is as good as a refusal: nothing could be
    // authorised.
    Serwis().SetAnswer(operacja, QStringLiteral("<wynik/>"));
    EXPECT_FALSE(m.ZlozWniosek(0));
    EXPECT_EQ(m.OstatniBlad(), QStringLiteral("Platforma P1 nie podała identyfikatora wniosku"));
    Serwis().SetTryb(FakeP1Service::Tryb::BledyOperacji);
    Serwis().SetFaultString(QStringLiteral("Błąd przetwarzania"));
    Serwis().SetWynik(QStringLiteral("urn:csioz:p1:kodBleduMajor:bladWeryfikacjiWniosku"), {},
                      QStringLiteral("Pacjent nie istnieje"));
    EXPECT_FALSE(m.ZlozWniosek(0));
    EXPECT_EQ(m.OstatniBlad(), QStringLiteral("Pacjent nie istnieje"));
    EXPECT_TRUE(Wiersze().isEmpty()) << Wiersze().join(u'\n').toStdString();
}

TEST_F(AutoryzacjaTest, TheAuthorisationRecordsItsOutcomeInTheRow) {
    QTemporaryDir slady;
    program->IniFile.WriteAsString(QStringLiteral("PROGRAM"), QStringLiteral("KATALOGP1"), slady.path());
    const QString wniosek = QStringLiteral("zlozWniosekONadanieUprawnienDoDanychPacjenta");
    const QString autoryzacja = QStringLiteral("autoryzujWniosekONadanieUprawnienDoDanychPacjenta");
    const QString dlugi =
        QStringLiteral("Kod autoryzacji wygasł lub został już wykorzystany przy innym wniosku");
    const struct {
        FakeP1Service::Tryb tryb;
        QString faultString, opis, idOdpowiedzi;
        bool wynik;
        QString wiersz, blad, status;
    } przypadki[] = {
        {FakeP1Service::Tryb::Sukces,
         {},
         {},
         QStringLiteral("W-1"),
         true,
         QStringLiteral("W-1|1|T||"),
         {},
         QStringLiteral("Autoryzacja zatwierdzona")},
        // P1 confirms by giving the same request back; another one is no authorisation.
        {FakeP1Service::Tryb::Sukces,
         {},
         {},
         QStringLiteral("W-2"),
         true,
         QStringLiteral("W-1|1|N|Brak autoryzacji|"),
         {},
         QStringLiteral("Brak autoryzacji")},
        // The platform's description, read whatever its prefix, and cut to the column.
        {FakeP1Service::Tryb::BledyOperacji,
         QStringLiteral("Błąd przetwarzania"),
         dlugi,
         {},
         false,
         QStringLiteral("W-1|1|N|%1|").arg(dlugi.left(50)),
         dlugi,
         dlugi.left(50)},
        // A fault without a description gives the fault's own text.
        {FakeP1Service::Tryb::BledyOperacji,
         QStringLiteral("Błąd przetwarzania"),
         {},
         {},
         false,
         QStringLiteral("W-1|1|N|Błąd przetwarzania|"),
         QStringLiteral("Błąd przetwarzania"),
         QStringLiteral("Błąd przetwarzania")},
    };
    TdmE_autoryzacja m;
    m.dmPacjenci = obj->dmPacjenci();
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.wiersz.toStdString());
        Db().Exec(QStringLiteral("DELETE FROM Autoryzacje_pacjenta"));
        Serwis().SetTryb(FakeP1Service::Tryb::Sukces);
        Serwis().SetAnswer(wniosek, Wniosek(QStringLiteral("W-1")));
        ASSERT_TRUE(m.ZlozWniosek(0)) << m.OstatniBlad().toStdString();
        Serwis().SetTryb(p.tryb);
        Serwis().SetFaultString(p.faultString);
        Serwis().SetWynik(QStringLiteral("urn:csioz:p1:kodBleduMajor:bladAutoryzacjiWniosku"), {}, p.opis);
        Serwis().SetAnswer(autoryzacja, Wniosek(p.idOdpowiedzi));
        m.UstawKodAutoryzacji(QStringLiteral("4&<7"));
        EXPECT_EQ(m.AutoryzujWniosek(0), p.wynik);
        EXPECT_EQ(m.OstatniBlad(), p.blad);
        EXPECT_FALSE(m.MaKodAutoryzacji());
        EXPECT_EQ(Wiersze(), QStringList{p.wiersz + QStringLiteral("%1|7|null").arg(kPacjent)});
        EXPECT_EQ(Tekst(*m.Autoryzacje(), "Opis"), p.status);
    }
    // The code went to P1, escaped, and nowhere else: no request trace, no file holds it.
    const XmlDocument d = XmlDocument::Parse(Serwis().Requests().constLast());
    EXPECT_EQ(d.XPathString(QStringLiteral("string(//*[local-name()='kodAutoryzacji'])")),
              QStringLiteral("4&<7"));
    EXPECT_FALSE(QFile::exists(slady.filePath(autoryzacja + QStringLiteral("Request.xml"))));
    EXPECT_TRUE(QFile::exists(slady.filePath(autoryzacja + QStringLiteral("Response.xml"))));
    for (QDirIterator i(slady.path(), QDir::Files); i.hasNext();) {
        QFile f(i.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray tresc = f.readAll();
        EXPECT_FALSE(tresc.contains("4&amp;&lt;7") || tresc.contains("4&<7")) << f.fileName().toStdString();
    }
    for (const QByteArray& zadanie : Serwis().Requests())
        EXPECT_TRUE(PodpisPoprawny(zadanie)) << zadanie.toStdString();
    // Without the code nothing is sent.
    const qsizetype wyslane = Serwis().Requests().size();
    EXPECT_THROW(m.AutoryzujWniosek(0), EKvnError);
    EXPECT_EQ(Serwis().Requests().size(), wyslane);
}

TEST_F(AutoryzacjaTest, ARequestFiledWithinFiftyFiveMinutesStillTakesItsCode) {
    Serwis().SetAnswer(QStringLiteral("odczytKanalowKomunikacjiUslugobiorcy"),
                       Kanaly("true", "false", "true"));
    const struct {
        int minut;
        int etap;
    } przypadki[] = {{54, 1}, {55, 1}, {56, 0}, {-1, 0}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.minut);
        Db().Exec(QStringLiteral("DELETE FROM Autoryzacje_pacjenta"));
        if (p.minut >= 0)
            Db().Exec(
                QStringLiteral("INSERT INTO Autoryzacje_pacjenta (KLUCZ, PACJENT, DATA_WN, ETAP, OSOBA, "
                               "POPRAWNE, ID_WNIOSKU, AUTORYZUJE) VALUES (1, :p, :d, 0, 7, 'T', 'W-9', :a)"),
                {kPacjent, KvnClock::Instance().Now().addSecs(-60 * p.minut), kPacjent});
        Dialog([&](TdlgAutoryzacjePacjenta& d) {
            EXPECT_EQ(d.Etap(), p.etap);
            EXPECT_EQ(d.edPIN->isEnabled(), p.etap == 1);
            EXPECT_TRUE(d.edPIN->text().isEmpty());
            EXPECT_EQ(d.actAkceptujWniosek->isEnabled(), p.etap == 1);
            EXPECT_EQ(d.actZlozWniosek->isEnabled(), p.etap == 0);
            EXPECT_EQ(d.edIdWniosku->text(), p.minut >= 0 ? QStringLiteral("W-9") : QString());
        });
    }
}

TEST_F(AutoryzacjaTest, OnlyAnIKPAccountWithTextMessagesLetsTheRequestBeFiled) {
    const struct {
        const char *ikp, *mail, *sms;
        bool wolno;
    } przypadki[] = {
        {"true", "true", "false", false},
        {"false", "true", "true", false},
        {"true", "false", "true", true},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(std::string(p.ikp) + p.mail + p.sms);
        Serwis().SetAnswer(QStringLiteral("odczytKanalowKomunikacjiUslugobiorcy"),
                           Kanaly(p.ikp, p.mail, p.sms));
        Dialog([&](TdlgAutoryzacjePacjenta& d) {
            EXPECT_EQ(d.actZlozWniosek->isEnabled(), p.wolno);
            // Without a guardian the patient alone authorises.
            EXPECT_FALSE(d.rgAutoryzuje->isEnabled());
        });
    }
}

TEST_F(AutoryzacjaTest, TheGuardianAuthorisesThePatientsRequestFromTheDialog) {
    Opiekun();
    Db().Exec(QStringLiteral("UPDATE Pacjenci SET UBEZPIECZENIE = 'B', UBEZPIECZYCIEL = :o WHERE KLUCZ = :p"),
              {kInny, kPacjent});
    obj->dmPacjenci()->SetKluczPacjenta(kPacjent);
    const QString kanaly = QStringLiteral("odczytKanalowKomunikacjiUslugobiorcy");
    // The patient has no text messages, the guardian has.
    Serwis().QueueAnswer(kanaly, Kanaly("true", "false", "false"));
    Serwis().QueueAnswer(kanaly, Kanaly("true", "false", "true"));
    Serwis().SetAnswer(QStringLiteral("zlozWniosekONadanieUprawnienDoDanychPacjenta"),
                       Wniosek(QStringLiteral("W-5")));
    Serwis().SetAnswer(QStringLiteral("autoryzujWniosekONadanieUprawnienDoDanychPacjenta"),
                       Wniosek(QStringLiteral("W-5")));
    Dialog([&](TdlgAutoryzacjePacjenta& d) {
        EXPECT_TRUE(d.chkOpiSMS->isChecked());
        EXPECT_FALSE(d.chkPacSMS->isChecked());
        ASSERT_TRUE(d.rgAutoryzuje->isEnabled());
        EXPECT_FALSE(d.actZlozWniosek->isEnabled());
        d.rbOpiekun->setChecked(true);
        ASSERT_TRUE(d.actZlozWniosek->isEnabled());
        d.actZlozWniosek->trigger();
        EXPECT_EQ(Ostatni(), QStringLiteral("Wniosek przyjęty, wpisz PIN"));
        EXPECT_EQ(d.Etap(), 1);
        EXPECT_EQ(d.edIdWniosku->text(), QStringLiteral("W-5"));
        ASSERT_TRUE(d.edPIN->isEnabled());
        EXPECT_EQ(d.edPIN->echoMode(), QLineEdit::Password);
        d.actAkceptujWniosek->trigger();
        EXPECT_EQ(Ostatni(), QStringLiteral("Brak PIN-u"));
        d.edPIN->setText(QStringLiteral("1234"));
        d.actAkceptujWniosek->trigger();
        EXPECT_EQ(Ostatni(), QStringLiteral("Wniosek został zakceptowany"));
        EXPECT_EQ(d.Etap(), 2);
        EXPECT_TRUE(d.edPIN->text().isEmpty());
    });
    const XmlDocument wniosek = XmlDocument::Parse(Serwis().Requests().value(2));
    const auto id = [&](const char* kto) {
        return wniosek.XPathString(
            QStringLiteral("string(//*[local-name()='%1']/*[local-name()='extension'])")
                .arg(QLatin1String(kto)));
    };
    EXPECT_EQ(id("identyfikatorPacjenta"), QStringLiteral("85061512345"));
    EXPECT_EQ(id("identyfikatorOsobyAutoryzujacej"), QStringLiteral("60010154321"));
    EXPECT_EQ(Wiersze(), QStringList{QStringLiteral("W-5|1|T||%1|7|null").arg(kInny)});
}

TEST_F(AutoryzacjaTest, AFailedChannelReadingIsShownAndTheDialogStaysOpen) {
    Serwis().SetTryb(FakeP1Service::Tryb::Http500);
    Dialog([&](TdlgAutoryzacjePacjenta& d) {
        EXPECT_FALSE(Ostatni().isEmpty());
        EXPECT_EQ(d.Etap(), 0);
        EXPECT_FALSE(d.actZlozWniosek->isEnabled());
    });
}

} // namespace
