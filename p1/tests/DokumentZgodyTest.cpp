// The consent-to-treatment document of the consents client: the document built from DokZgody,
// kept locally or registered in P1 with its number, its status searched, and the templates.

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "p1/dE_zgody.h"
#include "p1/tests/P1DanePacjentaTestBed.h"
#include "platform/xml/XmlDocument.h"

namespace {

class DokumentZgodyTest : public P1DanePacjentaTest {
protected:
    void SetUp() override {
        P1DanePacjentaTest::SetUp();
        for (const char* t : {"DELETE FROM Zgody_pacjenta", "DELETE FROM SLOWNIK_ZGOD"})
            Db().Exec(QString::fromLatin1(t));
        m = std::make_unique<TdmE_zgody>();
        m->dmPacjenci = obj->dmPacjenci();
        m->UtworzDokZgody();
        Ustaw("Tytul", QStringLiteral("Zgoda na zabieg"));
        Ustaw("PacOpisZabiegu", QStringLiteral("Usunięcie wyrostka"));
        Ustaw("PacTrescZgody", QStringLiteral("Wyrażam zgodę & <akceptuję> ryzyko"));
    }

    void TearDown() override {
        m.reset();
        P1DanePacjentaTest::TearDown();
    }

    void Ustaw(const char* pole, const QVariant& wartosc) {
        KvnDataSet& d = *m->DokZgody();
        DoEdycji(d);
        KvnField& f = d.FieldByName(QString::fromLatin1(pole));
        if (wartosc.isNull())
            f.Clear();
        else
            f.SetValue(wartosc);
        d.Post();
    }

    XmlDocument Xml() { return XmlDocument::Parse(m->UtworzXMLZgody()); }

    // The document's namespace, under the installation's namespace base.
    QString Przestrzen() const {
        return m->Wywolanie().Przestrzen(QStringLiteral("/p1/zgodaNaSwiadczenie/mt/v20190528"));
    }

    QString Licz(const XmlDocument& d, const QString& xpath) const {
        return d.XPathString(QStringLiteral("count(%1)").arg(xpath), {{QStringLiteral("v"), Przestrzen()}});
    }

    QString Wiersz() {
        return Db()
            .Select(QStringLiteral(
                "SELECT LIST(W, '/') FROM (SELECT RODZAJ || '|' || ETAP || '|' || STATUS || '|' || "
                "COALESCE(NR_ZGODY, '') AS W FROM Zgody_pacjenta ORDER BY KLUCZ)"))
            .toString();
    }

    std::unique_ptr<TdmE_zgody> m;
};

TEST_F(DokumentZgodyTest, TheDocumentWritesWhatItsFieldsHold) {
    const QDate dzis = KvnClock::Instance().Now().date();
    const struct {
        const char* opis;
        QVariant swiadczenie1, swiadczenie3, dataZabiegu, icd10, rozpoznanie, pracownik;
        const char* oswiadczenia;
        const char* daty;
        const char* rozpoznania;
        const char* pracownicy;
    } przypadki[] = {
        {"statements 1 and 3, procedure today, a code, a worker", QStringLiteral("Tak"),
         QStringLiteral("Nie"), QDateTime(dzis, QTime(8, 0)), QStringLiteral("K35"), QVariant(), 7, "2", "1",
         "1", "1"},
        {"nothing optional, procedure yesterday", QVariant(), QVariant(),
         QDateTime(dzis.addDays(-1), QTime(8, 0)), QVariant(), QVariant(), QVariant(), "0", "0", "0", "0"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        Ustaw("OswTresc1", p.swiadczenie1);
        Ustaw("OswTresc3", p.swiadczenie3);
        Ustaw("PacDataZabiegu", p.dataZabiegu);
        Ustaw("PacICD10", p.icd10);
        Ustaw("PacRozpoznanie", p.rozpoznanie);
        Ustaw("PracKlucz", p.pracownik);
        const QByteArray tekst = m->UtworzXMLZgody();
        EXPECT_TRUE(tekst.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << tekst.toStdString();
        EXPECT_FALSE(tekst.contains("xmlns=\"\""));
        const XmlDocument d = XmlDocument::Parse(tekst);
        EXPECT_EQ(Licz(d, QStringLiteral("/v:trescZgody/v:oswiadczeniaDoWyboru/v:oswiadczenie")),
                  QLatin1String(p.oswiadczenia));
        EXPECT_EQ(Licz(d, QStringLiteral("/v:trescZgody/v:dataPlanowanegoZabiegu")), QLatin1String(p.daty));
        EXPECT_EQ(Licz(d, QStringLiteral("/v:trescZgody/v:opisRozpoznania")), QLatin1String(p.rozpoznania));
        EXPECT_EQ(Licz(d, QStringLiteral("/v:trescZgody/v:pracownikMedyczny")), QLatin1String(p.pracownicy));
        EXPECT_EQ(d.XPathString(QStringLiteral("string(/v:trescZgody/v:trescZgody)"),
                                {{QStringLiteral("v"), Przestrzen()}}),
                  QStringLiteral("Wyrażam zgodę & <akceptuję> ryzyko"));
    }
    // The statements keep their numbers; the code makes one line of the diagnosis.
    Ustaw("OswTresc1", QStringLiteral("Tak"));
    Ustaw("OswTresc3", QStringLiteral("Nie"));
    Ustaw("PacICD10", QStringLiteral("K35"));
    const XmlDocument d = Xml();
    const XmlNamespaces ns = {{QStringLiteral("v"), Przestrzen()}};
    EXPECT_EQ(d.XPathString(QStringLiteral("string(//v:oswiadczenie[1]/v:identyfikatorOswiadczenia)"), ns),
              QStringLiteral("1"));
    EXPECT_EQ(d.XPathString(QStringLiteral("string(//v:oswiadczenie[2]/v:identyfikatorOswiadczenia)"), ns),
              QStringLiteral("3"));
    EXPECT_EQ(d.XPathString(QStringLiteral("string(//v:oswiadczenie[2]/v:trescOswiadczenia)"), ns),
              QStringLiteral("Nie"));
    EXPECT_TRUE(d.XPathString(QStringLiteral("string(//v:opisRozpoznania)"), ns)
                    .startsWith(QStringLiteral("K35 : ")));
    EXPECT_EQ(d.XPathString(QStringLiteral("string(//v:idSwiadczeniobiorcyOIDExt)"), ns),
              QStringLiteral("85061512345"));
    EXPECT_EQ(d.XPathString(QStringLiteral("name(/*)")), QStringLiteral("v20:trescZgody"));
    // What the document cannot go without.
    Ustaw("PacOpisZabiegu", QVariant());
    try {
        m->UtworzXMLZgody();
        ADD_FAILURE() << "no error";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Brak tytułu / opisu zabiegu / treści zgody"));
    }
}

TEST_F(DokumentZgodyTest, ASentDocumentIsRegisteredWithItsNumberAndItsStatusIsSearched) {
    Serwis().SetAnswer(QStringLiteral("zapisZgodyNaSwiadczenieMedyczne"),
                       QStringLiteral("<numerZgody><ns4:numerZgody>ZG-1</ns4:numerZgody></numerZgody>"));
    ASSERT_TRUE(m->WyslijDokZgodyNaSwiadczenie());
    EXPECT_EQ(m->NumerZgody(), QStringLiteral("ZG-1"));
    EXPECT_EQ(m->Wynik(), QStringLiteral("SUKCES"));
    EXPECT_EQ(Wiersz(), QStringLiteral("4|0|WYSTAWIONA|ZG-1"));
    // The document went in base64, as it is kept in the row.
    const XmlDocument zadanie = XmlDocument::Parse(Serwis().Requests().value(0));
    const QByteArray tresc = QByteArray::fromBase64(
        zadanie.XPathString(QStringLiteral("string(//*[local-name()='tresc'])")).toLatin1());
    EXPECT_EQ(QString::fromUtf8(tresc),
              Db().Select(QStringLiteral("SELECT WNIOSEK FROM Zgody_pacjenta")).toString());

    m->ZgodyOtworz(QStringLiteral("S"));
    const auto szukaj = [&](const QString& status) {
        Serwis().SetAnswer(
            QStringLiteral("wyszukiwanieZgodyNaSwiadczenieMedyczne"),
            QStringLiteral(
                "<wynikiWyszukiwaniaZgodyNaSwiadczenieMedyczne><ns9:wynikWyszukiwaniaZgodyNaSwiadczenie"
                "Medyczne xmlns:ns9=\"%1\"><ns9:dataAkceptacji>2026-03-10T09:30:00Z</ns9:dataAkceptacji>"
                "<ns9:dataRejestracji>2026-03-10T09:00:00Z</ns9:dataRejestracji><ns9:numerZgody>ZG-1"
                "</ns9:numerZgody><ns9:statusZgody>%2</ns9:statusZgody></ns9:wynikWyszukiwaniaZgodyNa"
                "SwiadczenieMedyczne></wynikiWyszukiwaniaZgodyNaSwiadczenieMedyczne>")
                .arg(m->Wywolanie().Przestrzen(QStringLiteral("/p1/zgody/mt/v20190530")), status));
        ASSERT_TRUE(m->WyszukajDokZgodyNaSwiadczenie());
    };
    // The same status changes nothing; another one, under a prefix of the platform's choosing, is taken.
    szukaj(QStringLiteral("WYSTAWIONA"));
    EXPECT_EQ(Wiersz(), QStringLiteral("4|0|WYSTAWIONA|ZG-1"));
    szukaj(QStringLiteral("PODPISANA"));
    EXPECT_EQ(Wiersz(), QStringLiteral("4|1|PODPISANA|ZG-1"));
    EXPECT_EQ(Db().Select(QStringLiteral("SELECT DATA_AUT FROM Zgody_pacjenta")).toDateTime(),
              QDateTime(QDate(2026, 3, 10), QTime(9, 30), Qt::UTC).toLocalTime());
    EXPECT_EQ(XmlDocument::Parse(Serwis().Requests().constLast())
                  .XPathString(QStringLiteral("string(//*[local-name()='numerZgody'])")),
              QStringLiteral("ZG-1"));
    ASSERT_TRUE(m->PobierzDokZgodyNaSwiadczenie());
    EXPECT_EQ(Serwis().Operations().constLast(), QStringLiteral("odczytZgodyNaSwiadczenieMedyczne"));
    EXPECT_TRUE(Serwis().Bledy().isEmpty()) << Serwis().Bledy().join(u'\n').toStdString();
    for (const QByteArray& zadanie : Serwis().Requests())
        EXPECT_TRUE(PodpisPoprawny(zadanie)) << zadanie.toStdString();
}

TEST_F(DokumentZgodyTest, ADocumentP1DidNotTakeStaysLocal) {
    ASSERT_TRUE(m->ZapamietajDokZgodyNaSwiadczenie());
    EXPECT_EQ(Wiersz(), QStringLiteral("4|0|LOKALNA|"));
    EXPECT_EQ(Serwis().Requests().size(), 0);
    Serwis().SetTryb(FakeP1Service::Tryb::BladWyniku);
    Serwis().SetWynik(QStringLiteral("urn:csioz:p1:kodBleduMajor:bladZapisu"), {},
                      QStringLiteral("Zły dokument"));
    EXPECT_THROW(m->WyslijDokZgodyNaSwiadczenie(), EKvnError);
    EXPECT_EQ(m->OstatniBlad(), QStringLiteral("urn:csioz:p1:kodBleduMajor:bladZapisu -> Zły dokument"));
    EXPECT_EQ(Wiersz(), QStringLiteral("4|0|LOKALNA|/4|0|LOKALNA|"));
}

TEST_F(DokumentZgodyTest, TemplatesAreAddedGotUpdatedAndDeleted) {
    Ustaw("OswTresc2", QStringLiteral("Zgadzam się na znieczulenie ogólne"));
    m->SlownikZgodOtwarcie();
    const int klucz = m->SlownikZgodDopisz();
    EXPECT_GT(klucz, 0);
    EXPECT_EQ(
        Db().Select(QStringLiteral("SELECT TYTUL || '|' || OSWTRESC2 || '|' || OSWTYP FROM SLOWNIK_ZGOD "
                                   "WHERE KLUCZ = :k"),
                    {klucz})
            .toString(),
        QStringLiteral("Zgoda na zabieg|Zgadzam się na znieczulenie ogólne|JEDNOKROTNY"));
    Ustaw("Tytul", QStringLiteral("Zgoda na znieczulenie"));
    m->SlownikZgodAktualizuj(klucz);
    EXPECT_EQ(
        Db().Select(QStringLiteral("SELECT TYTUL FROM SLOWNIK_ZGOD WHERE KLUCZ = :k"), {klucz}).toString(),
        QStringLiteral("Zgoda na znieczulenie"));
    Ustaw("Tytul", QVariant());
    Ustaw("OswTresc2", QVariant());
    m->SlownikZgodPobierz(klucz);
    EXPECT_EQ(Tekst(*m->DokZgody(), "Tytul"), QStringLiteral("Zgoda na znieczulenie"));
    EXPECT_EQ(Tekst(*m->DokZgody(), "OswTresc2"), QStringLiteral("Zgadzam się na znieczulenie ogólne"));
    for (const auto& krok : std::initializer_list<std::function<void()>>{
             [&] { m->SlownikZgodPobierz(klucz + 1000); }, [&] { m->SlownikZgodAktualizuj(klucz + 1000); },
             [&] { m->SlownikZgodUsun(klucz + 1000); }})
        try {
            krok();
            ADD_FAILURE() << "no error";
        } catch (const EKvnError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Brak szablonu zgody o kluczu %1").arg(klucz + 1000));
        }
    m->SlownikZgodUsun(klucz);
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM SLOWNIK_ZGOD")), 0);
    EXPECT_TRUE(Tekst(*m->DokZgody(), "Tytul").isEmpty());
    EXPECT_TRUE(Tekst(*m->DokZgody(), "OswTresc2").isEmpty());
    EXPECT_FALSE(Tekst(*m->DokZgody(), "PacExt").isEmpty()) << "the patient stays";
}

} // namespace
