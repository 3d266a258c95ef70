// The access-rights client against the fake P1: the channels of the person who authorises and the
// IKP account the consents ask about.

#include "p1/dE_autoryzacja.h"
#include "p1/tests/P1OknoTestBed.h"
#include "platform/xml/XmlDocument.h"

#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

namespace {

class AutoryzacjaTest : public P1OknoTest<QWidget> {
protected:
    static QString Kanaly(const char* ikp, const char* mail, const char* sms) {
        return QStringLiteral(
                   "<ns2:kanalyKomunikacjiUslugobiorcy><ns4:czyPowiadomieniaEmail>%2"
                   "</ns4:czyPowiadomieniaEmail><ns4:czyPowiadomieniaSMS>%3</ns4:czyPowiadomieniaSMS>"
                   "<ns4:czyKontoIKP>%1</ns4:czyKontoIKP></ns2:kanalyKomunikacjiUslugobiorcy>")
            .arg(QString::fromLatin1(ikp), QString::fromLatin1(mail), QString::fromLatin1(sms));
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

} // namespace
