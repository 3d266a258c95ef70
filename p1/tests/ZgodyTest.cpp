// The consents client against the fake P1: the patient's consents to information and to his
// records for another person, and to his records in P1 for the provider and a worker.

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "p1/dE_zgody.h"
#include "p1/gZgodyPacNaDostepDoDanych.h"
#include "p1/tests/P1DanePacjentaTestBed.h"
#include "platform/xml/XmlDocument.h"
#include "registers/patients/sPacjenci.h"
#include "testsupport/WidokTestowy.h"
#include "ui/actions/KvnAction.h"
#include "ui/forms/KvnModal.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

namespace {

class ZgodyTest : public P1DanePacjentaTest {
protected:
    void SetUp() override {
        P1DanePacjentaTest::SetUp();
        Db().Exec(QStringLiteral("DELETE FROM Zgody_pacjenta"));
        Db().Exec(QStringLiteral(
                      "UPDATE Pacjenci SET UBEZPIECZENIE = NULL, UBEZPIECZYCIEL = NULL WHERE KLUCZ = :p"),
                  {kPacjent});
        obj->dmPacjenci()->SetKluczPacjenta(kPacjent);
        Opiekun();
        m = std::make_unique<TdmE_zgody>();
        m->dmPacjenci = obj->dmPacjenci();
        m->dmOpiekun = opiekun.get();
    }

    void TearDown() override {
        m.reset();
        P1DanePacjentaTest::TearDown();
    }

    // The answer's result: the platform's document in base64.
    static QString Wynik(const QString& dokument) {
        return QStringLiteral("<wynik>%1</wynik>").arg(QString::fromLatin1(dokument.toUtf8().toBase64()));
    }

    static QString Dokument(const QString& wynik, const QString& waznosc) {
        return QStringLiteral("<ns7:informacjaOZgodzie xmlns:ns7=\"urn:zgoda\"><ns7:wynik>%1</ns7:wynik>%2"
                              "</ns7:informacjaOZgodzie>")
            .arg(wynik,
                 waznosc.isEmpty()
                     ? QString()
                     : QStringLiteral("<ns7:waznoscNaDataCzas>%1</ns7:waznoscNaDataCzas>").arg(waznosc));
    }

    QString Zadanie(int i, const QString& xpath) const {
        return XmlDocument::Parse(p1->Serwis().Requests().value(i)).XPathString(xpath);
    }

    static QString Kanaly(const char* ikp) {
        return QStringLiteral(
                   "<ns2:kanalyKomunikacjiUslugobiorcy><ns4:czyPowiadomieniaEmail>false"
                   "</ns4:czyPowiadomieniaEmail><ns4:czyPowiadomieniaSMS>true</ns4:czyPowiadomieniaSMS>"
                   "<ns4:czyKontoIKP>%1</ns4:czyKontoIKP></ns2:kanalyKomunikacjiUslugobiorcy>")
            .arg(QLatin1String(ikp));
    }

    // The patient look-up answering with the patient of that PESEL.
    static void Wybierz(KvnModalScope& modal, const QString& pesel) {
        modal.Next([pesel](QWidget& okno) {
            auto& s = dynamic_cast<TskPacjenci&>(okno);
            s.SetArgs({pesel, QString(), false});
            s.FormActivate();
            s.actPobierz->Execute();
            return s.ModalResult() == mrOK;
        });
    }

    std::unique_ptr<TdmE_zgody> m;
};

TEST_F(ZgodyTest, EachAnswerBecomesARowOfTheConsentHistory) {
    QTemporaryDir slady;
    program->IniFile.WriteAsString(QStringLiteral("PROGRAM"), QStringLiteral("KATALOGP1"), slady.path());
    // The trace folder is the module's from its creation.
    m = std::make_unique<TdmE_zgody>();
    m->dmPacjenci = obj->dmPacjenci();
    m->dmOpiekun = opiekun.get();
    // The clock stands at noon local time; the platform takes the validity time in UTC.
    const QString teraz = KvnClock::Instance().Now().toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) +
                          QStringLiteral("+00:00");
    const QDateTime wazne = QDateTime(QDate(2026, 3, 11), QTime(10, 0), Qt::UTC).toLocalTime();
    const struct {
        bool dokumentacja;
        QString waznosc;
        int rodzaj;
        QDateTime dataAut;
    } przypadki[] = {
        {false, QStringLiteral("2026-03-11T10:00:00Z"), 1, wazne},
        {true, QStringLiteral("2026-03-11T10:00:00Z"), 2, wazne},
        // Without the validity time the row has none.
        {true, QString(), 2, QDateTime()},
    };
    int i = 0;
    for (const auto& p : przypadki) {
        SCOPED_TRACE(i);
        const QString operacja =
            p.dokumentacja ? QStringLiteral("odczytZgodyNaDostepDoDokumentacjiMedycznejPacjenta")
                           : QStringLiteral("odczytZgodyNaDostepDoInformacjiOStanieZdrowiaPacjenta");
        const QString dokument = Dokument(QStringLiteral("ZGODA_UDZIELONA"), p.waznosc);
        Serwis().SetAnswer(operacja, Wynik(dokument));
        ASSERT_TRUE(p.dokumentacja ? m->ZgodaNaDokumentacje() : m->ZgodaNaInformacje())
            << m->OstatniBlad().toStdString();
        EXPECT_EQ(m->Wynik(), QStringLiteral("ZGODA_UDZIELONA"));
        EXPECT_EQ(Serwis().Operations().value(i), operacja);
        EXPECT_EQ(Zadanie(i, QStringLiteral("string(//*[local-name()='identyfikatorPacjenta']/*[1])")),
                  QStringLiteral("85061512345"));
        EXPECT_EQ(Zadanie(i, QStringLiteral("string(//*[local-name()='"
                                            "identyfikatorOsobyZainteresowanejDostepemDoInformacji']/*[1])")),
                  QStringLiteral("60010154321"));
        EXPECT_EQ(Zadanie(i, QStringLiteral("string(//*[local-name()='waznoscNaDataCzas'])")),
                  p.dokumentacja ? teraz : QString());
        const KvnDataSet& z = *m->Zgody();
        ASSERT_TRUE(MaWiersz(z));
        EXPECT_EQ(Liczba(z, "RODZAJ"), p.rodzaj);
        EXPECT_EQ(Tekst(z, "STATUS"), QStringLiteral("ZGODA_UDZIELONA"));
        EXPECT_EQ(Liczba(z, "DLA_KOGO"), kInny);
        EXPECT_EQ(Liczba(z, "OSOBA"), 7);
        EXPECT_EQ(Tekst(z, "WYNIK"), dokument);
        EXPECT_EQ(Tekst(z, "Opis"), p.dokumentacja ? QStringLiteral("dokumentacji medycznej")
                                                   : QStringLiteral("informacji o stanie zdrowia"));
        EXPECT_EQ(Db().Select(QStringLiteral("SELECT DATA_AUT FROM Zgody_pacjenta WHERE KLUCZ = :k"),
                              {Liczba(z, "KLUCZ")})
                      .toDateTime(),
                  p.dataAut);
        EXPECT_TRUE(QFile::exists(slady.filePath(operacja + QStringLiteral("_wynik.xml"))));
        ++i;
    }
    EXPECT_TRUE(Serwis().Bledy().isEmpty()) << Serwis().Bledy().join(u'\n').toStdString();
}

TEST_F(ZgodyTest, TheConsentForP1NamesTheProviderAlwaysAndTheWorkerOnlyWhenGiven) {
    const QString operacja =
        QStringLiteral("odczytZgodyNaDostepDoDokumentacjiMedycznejPacjentaDlaPracownikaPodmiotu");
    Serwis().SetAnswer(operacja, Wynik(Dokument(QStringLiteral("BRAK_ZGODY"), {})));
    const struct {
        int pracownik;
        QString identyfikator;
    } przypadki[] = {{0, QString()}, {program->UserKey, QStringLiteral("1234567")}};
    int i = 0;
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.pracownik);
        ASSERT_TRUE(m->ZgodaNaP1(p.pracownik, QStringLiteral("L"))) << m->OstatniBlad().toStdString();
        EXPECT_EQ(Zadanie(i, QStringLiteral("count(//*[local-name()='identyfikatorPracownika'])")),
                  p.pracownik > 0 ? QStringLiteral("1") : QStringLiteral("0"));
        EXPECT_EQ(Zadanie(i, QStringLiteral("string(//*[local-name()='identyfikatorPracownika']/*[1])")),
                  p.identyfikator);
        // The provider as the call context names it.
        EXPECT_EQ(
            Zadanie(i, QStringLiteral("string(//*[local-name()='identyfikatorPodmiotu']/*[1])")),
            Zadanie(i, QStringLiteral("string(//*[local-name()='atrybut'][@nazwa='urn:csioz:p1:kontekst:"
                                      "idPodmiotuOidExt']/*[1])")));
        EXPECT_FALSE(
            Zadanie(i, QStringLiteral("string(//*[local-name()='identyfikatorPodmiotu']/*[1])")).isEmpty());
        EXPECT_EQ(Zadanie(i, QStringLiteral("count(//*[local-name()='identyfikatorOsobyZainteresowanej"
                                            "DostepemDoInformacji'])")),
                  QStringLiteral("0"));
        EXPECT_EQ(Liczba(*m->Zgody(), "RODZAJ"), 3);
        EXPECT_EQ(Liczba(*m->Zgody(), "DLA_KOGO"), p.pracownik);
        ++i;
    }
}

TEST_F(ZgodyTest, ARefusedReadingWritesNothing) {
    Serwis().SetTryb(FakeP1Service::Tryb::BledyOperacji);
    Serwis().SetFaultString(QStringLiteral("Błąd przetwarzania"));
    Serwis().SetWynik(QStringLiteral("urn:csioz:p1:kodBleduMajor:bladOdczytu"), {},
                      QStringLiteral("Brak zgody w systemie"));
    EXPECT_FALSE(m->ZgodaNaInformacje());
    EXPECT_EQ(m->OstatniBlad(), QStringLiteral("Brak zgody w systemie"));
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Zgody_pacjenta"), 0);
}

TEST_F(ZgodyTest, TheModeChoosesTheKindsOfRowsAndAnUnknownOneOpensThemAll) {
    for (int rodzaj = 1; rodzaj <= 4; ++rodzaj)
        Db().Exec(QStringLiteral("INSERT INTO Zgody_pacjenta (KLUCZ, PACJENT, DATA_WN, RODZAJ, ETAP) "
                                 "VALUES (:k, :p, :d, :r, 0)"),
                  {rodzaj, kPacjent, KvnClock::Instance().Now().addSecs(rodzaj), rodzaj});
    const struct {
        const char* tryb;
        int wierszy;
        int ostatni;
    } przypadki[] = {{"D", 2, 2}, {"P", 1, 3}, {"S", 1, 4}, {"X", 4, 4}, {"", 4, 4}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.tryb);
        m->ZgodyOtworz(QString::fromLatin1(p.tryb));
        EXPECT_EQ(m->Zgody()->RecordCount(), p.wierszy);
        EXPECT_EQ(Liczba(*m->Zgody(), "RODZAJ"), p.ostatni);
    }
    EXPECT_EQ(Tekst(*m->Zgody(), "OpisEtapu"), QStringLiteral("WNIOSEK"));
}

TEST_F(ZgodyTest, TheIKPLineTellsWhetherAConsentCanBeAsked) {
    Db().Exec(QStringLiteral("UPDATE Pacjenci SET UBEZPIECZENIE = 'B', UBEZPIECZYCIEL = :o WHERE KLUCZ = :p"),
              {kInny, kPacjent});
    obj->dmPacjenci()->SetKluczPacjenta(kPacjent);
    const struct {
        FakeP1Service::Tryb tryb;
        const char* ikp;
        QString linia;
        bool wolno;
    } przypadki[] = {
        {FakeP1Service::Tryb::Sukces, "true", QStringLiteral("Pacjent posiada konto w IKP"), true},
        {FakeP1Service::Tryb::Sukces, "false", QStringLiteral("Pacjent nie posiada konta w IKP"), false},
        {FakeP1Service::Tryb::Http500, "true", QStringLiteral("Brak danych o koncie IKP pacjenta"), false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.linia.toStdString());
        Serwis().SetTryb(p.tryb);
        Serwis().SetAnswer(QStringLiteral("odczytKanalowKomunikacjiUslugobiorcy"), Kanaly(p.ikp));
        KvnModalScope modal;
        Okno<TdlgZgodyPacNaDostepDoDanych>(modal, [&](TdlgZgodyPacNaDostepDoDanych& d) {
            EXPECT_EQ(d.lblKontoIKP->text(), p.linia);
            EXPECT_EQ(d.lblKontoIKP->styleSheet().contains(QStringLiteral("red")), !p.wolno);
            // The guardian is the consent's person from the start.
            EXPECT_EQ(d.dmOsoba()->KluczPacjenta(), kInny);
            EXPECT_FALSE(d.edOsoba->text().isEmpty());
            EXPECT_EQ(d.actPobierzZgode->isEnabled(), p.wolno);
        });
    }
}

TEST_F(ZgodyTest, TheChosenPersonsConsentIsAskedAndShownInTheHistory) {
    Serwis().SetAnswer(QStringLiteral("odczytKanalowKomunikacjiUslugobiorcy"), Kanaly("true"));
    const QString dokument =
        Dokument(QStringLiteral("ZGODA_UDZIELONA"), QStringLiteral("2026-03-11T10:00:00Z"));
    Serwis().SetAnswer(QStringLiteral("odczytZgodyNaDostepDoDokumentacjiMedycznejPacjenta"), Wynik(dokument));
    KvnModalScope modal;
    Okno<TdlgZgodyPacNaDostepDoDanych>(modal, [&](TdlgZgodyPacNaDostepDoDanych& d) {
        EXPECT_FALSE(d.actPobierzZgode->isEnabled()) << "no person chosen";
        EXPECT_FALSE(d.actDaneOsoby->isEnabled());
        Wybierz(modal, QStringLiteral("85061512345"));
        d.actWyborOsoby->trigger();
        EXPECT_EQ(Ostatni(), QStringLiteral("To jest ten sam pacjent"));
        EXPECT_TRUE(d.edOsoba->text().isEmpty());
        EXPECT_EQ(d.dmOsoba()->KluczPacjenta(), 0);
        Wybierz(modal, QStringLiteral("60010154321"));
        d.actWyborOsoby->trigger();
        EXPECT_EQ(d.dmOsoba()->KluczPacjenta(), kInny);
        EXPECT_FALSE(d.edOsoba->text().isEmpty());
        ASSERT_TRUE(d.actPobierzZgode->isEnabled());
        EXPECT_TRUE(d.actDaneOsoby->isEnabled());
        d.rbDokumentacja->setChecked(true);
        d.actPobierzZgode->trigger();
        EXPECT_EQ(Ostatni(), QStringLiteral("ZGODA_UDZIELONA"));
        const KvnDataSet& z = *d.dmE_zgody()->Zgody();
        EXPECT_EQ(z.RecordCount(), 1);
        EXPECT_EQ(Liczba(z, "DLA_KOGO"), kInny);
        EXPECT_EQ(Tekst(z, "Opis"), QStringLiteral("dokumentacji medycznej"));
        // The answer's document opens in the XML viewer.
        WidokTestowy::Zakres widok;
        QByteArray pokazany;
        modal.Next([&pokazany](QWidget&) {
            if (WidokTestowy::Ostatni)
                pokazany = WidokTestowy::Ostatni->Tresc;
            return false;
        });
        d.actPokazDokument->trigger();
        EXPECT_TRUE(pokazany.contains("ZGODA_UDZIELONA")) << pokazany.toStdString();
    });
}

} // namespace
