#include "P1Blad.h"
#include "P1UslugaTestBed.h"
#include "p1/dE_skierowania.h"

#include "framework/program/KvnProgram.h"
#include "platform/net/SoapResponse.h"
#include "platform/xml/XmlDocument.h"
#include "registers/persons/HCert.h"
#include "signing/dXMLSecure.h"

#include <QDir>

namespace {

// Built on use: the base is a constant of another unit.
QString Mt() {
    return FakeP1Service::Baza + QStringLiteral("/p1/eskierowanie/mt/v20180509");
}
QString Kontekst() {
    return FakeP1Service::Baza + QStringLiteral("/p1/kontekst/mt/v20180509");
}

const QString kZadanieIKlucz = QStringLiteral(
    "<potwierdzenieOperacjiZapisu><ns2:identyfikatorZadania idZadania=\"ZAD-2\"/><ns2:wynikZapisuSkierowania>"
    "<ns2:kluczSkierowania><ns2:kluczSkierowania>KLUCZ-1</ns2:kluczSkierowania></ns2:kluczSkierowania>"
    "</ns2:wynikZapisuSkierowania></potwierdzenieOperacjiZapisu>");
const QString kSamKlucz = QStringLiteral(
    "<potwierdzenieOperacjiZapisu><ns2:wynikZapisuSkierowania><ns2:kluczSkierowania><ns2:kluczSkierowania>"
    "KLUCZ-7</ns2:kluczSkierowania></ns2:kluczSkierowania><ns2:kodSkierowania><ns2:kodSkierowania>4321"
    "</ns2:kodSkierowania></ns2:kodSkierowania></ns2:wynikZapisuSkierowania></potwierdzenieOperacjiZapisu>");

} // namespace

// The e-referral client against the fake platform: the logged-in doctor's own signing
// certificate is stored with his person, so documents are signed without a dialog.
class P1KlientSkierowanTest : public P1UslugaTest {
protected:
    void SetUp() override {
        P1UslugaTest::SetUp();
        osobisty = OsobistyCertyfikat();
        pacjent = Pacjent();
        zlecenie = Zlecenie();
        rozpoznania = Rozpoznania();
    }

    void TearDown() override {
        Db().Exec(QStringLiteral("DELETE FROM OSOBY_CERTYFIKATY WHERE OSOBA = :o"), {kLekarz});
        P1UslugaTest::TearDown();
    }

    // A client over the test's order; its patient is handed over the way the modules hold it.
    std::unique_ptr<TdmE_skierowania> Klient() {
        auto k = std::make_unique<TdmE_skierowania>();
        k->DaneRozpoznania = rozpoznania.get();
        return k;
    }

    // The request of the operation last sent, parsed.
    XmlDocument Ostatnie() const {
        return XmlDocument::Parse(p1->Requests().value(p1->Requests().size() - 1));
    }

    bool PodpisPoprawny(const QByteArray& zadanie) {
        QProcess xmlsec;
        xmlsec.start(QStringLiteral("xmlsec1"),
                     {QStringLiteral("--verify"), QStringLiteral("--pubkey-cert-pem"),
                      Plik(QStringLiteral("wss.pem"), wss.CertificatePem()), QStringLiteral("--id-attr:Id"),
                      QStringLiteral("Body"), QStringLiteral("--id-attr:Id"),
                      QStringLiteral("kontekstWywolania"), Plik(QStringLiteral("zadanie.xml"), zadanie)});
        return xmlsec.waitForFinished(60000) && xmlsec.exitCode() == 0;
    }

    TestCertificate osobisty;
    std::unique_ptr<KvnDataSet> pacjent;
    std::unique_ptr<KvnDataSet> zlecenie;
    std::unique_ptr<KvnDataSet> rozpoznania;
};

TEST_F(P1KlientSkierowanTest, OdczytDoRealizacjiWysylaSamKodIDrugiBezTresciNieZostawiaPoprzedniego) {
    const QByteArray dokument = Dokument(Rodzaj::Specjalistyka, *zlecenie, *pacjent, rozpoznania.get());
    p1->SetDokument(dokument);
    auto k = Klient();
    ASSERT_TRUE(k->OdczytSkierowaniaDoRealizacji(QStringLiteral(" KLUCZ-9 "), QStringLiteral(" 7788 ")));
    EXPECT_FALSE(k->Blad) << k->Bledy.join(u'\n').toStdString();
    EXPECT_EQ(k->DokumentSkierowania, dokument);
    EXPECT_FALSE(k->Skierowanie.Root().IsNull());
    EXPECT_EQ(k->Status, QStringLiteral("WYSTAWIONE"));
    EXPECT_EQ(k->Klucz, QStringLiteral("KLUCZ-1")) << "the key the platform gives back";
    {
        const XmlDocument d = Ostatnie();
        const XmlNamespaces ns = {{QStringLiteral("t"), Mt()}};
        EXPECT_EQ(d.XPathNode(QStringLiteral("//t:kodSkierowania"), ns).Text(), QStringLiteral("7788"));
        EXPECT_TRUE(d.XPathNode(QStringLiteral("//t:kluczSkierowania"), ns).IsNull()) << "the code alone";
    }
    EXPECT_TRUE(PodpisPoprawny(p1->Requests().value(0))) << p1->Requests().value(0).toStdString();

    // The next referral came without its document: the first patient's must not stand for it.
    p1->SetTryb(FakeP1Service::Tryb::BezTresci);
    ASSERT_TRUE(k->OdczytSkierowaniaDoRealizacji(QStringLiteral("KLUCZ-10"), QString()));
    EXPECT_TRUE(k->Blad);
    EXPECT_TRUE(k->DokumentSkierowania.isEmpty());
    EXPECT_TRUE(k->Skierowanie.Root().IsNull());
    EXPECT_TRUE(k->Status.isEmpty());
    EXPECT_EQ(k->OstatniBlad, QStringLiteral("Platforma P1 nie przesłała dokumentu skierowania"));
}

TEST_F(P1KlientSkierowanTest, PrzyjecieUstawiaMiejscePracyNaKolejneKomunikaty) {
    auto k = Klient();
    const XmlNamespaces ns = {{QStringLiteral("k"), ::Kontekst()}};
    const auto miejsce = [&] {
        const XmlDocument d = Ostatnie();
        const QString sciezka =
            QStringLiteral("//k:atrybut[@nazwa='urn:csioz:p1:kontekst:idMiejscaPracyOid%1']/k:wartosc");
        return d.XPathNode(sciezka.arg(QStringLiteral("Root")), ns).Text() + u'/' +
               d.XPathNode(sciezka.arg(QStringLiteral("Ext")), ns).Text();
    };
    ASSERT_TRUE(k->OdmowaPrzyjeciaDoRealizacji(QStringLiteral("KL"), QStringLiteral("brak miejsc")));
    const QString wlasne = miejsce();
    // An empty unit-code text and "|" alone keep the module's place of work.
    for (const QString& kody : {QString(), QStringLiteral("|")}) {
        ASSERT_TRUE(k->PrzyjecieDoRealizacji(QStringLiteral("KL"), QString(), false, kody));
        EXPECT_EQ(miejsce(), wlasne) << kody.toStdString();
    }
    ASSERT_TRUE(k->PrzyjecieDoRealizacji(QStringLiteral("KL"), QStringLiteral("przyjęto"), true,
                                         QStringLiteral("01|002|xyz")));
    EXPECT_EQ(miejsce(), QStringLiteral("2.16.840.1.113883.3.4424.2.3.3/002"));
    EXPECT_EQ(Ostatnie().XPathString(QStringLiteral("string(//*[local-name()='czyRealizacjaRefundowana'])")),
              QStringLiteral("true"));
    ASSERT_TRUE(k->OdmowaPrzyjeciaDoRealizacji(QStringLiteral("KL"), QStringLiteral("jednak nie")));
    EXPECT_EQ(miejsce(), QStringLiteral("2.16.840.1.113883.3.4424.2.3.3/002")) << "it stays for later calls";
    ASSERT_TRUE(k->PrzyjecieDoRealizacji(QStringLiteral("KL"), QString(), false, QStringLiteral("05|")));
    EXPECT_EQ(miejsce(), QStringLiteral("2.16.840.1.113883.3.4424.2.3.2/05"));
    EXPECT_TRUE(p1->Bledy().isEmpty()) << p1->Bledy().join(u'\n').toStdString();
}

TEST_F(P1KlientSkierowanTest, KomunikatyORealizacjiNiosaNumerZSufiksemRazIBezPlatnika) {
    auto k = Klient();
    ASSERT_TRUE(k->ZakonczenieRealizacji(QStringLiteral("2.16.840.1.113883.3.4424.2.7.55"),
                                         QStringLiteral("S01"), QStringLiteral("zrobione"),
                                         QStringLiteral("N"), QStringLiteral("07")));
    ASSERT_TRUE(k->RezygnacjaZRealizacji(QStringLiteral("2.16.840.1.113883.3.4424.2.7.55.4.1"),
                                         QStringLiteral("S01"), QStringLiteral("a & b")));
    EXPECT_EQ(p1->Operations(), QStringList({QStringLiteral("zakonczenieRealizacjiSkierowania"),
                                             QStringLiteral("rezygnacjaZRealizacjiSkierowania")}));
    for (const QByteArray& wyslane : p1->Requests()) {
        const XmlDocument d = XmlDocument::Parse(wyslane);
        EXPECT_EQ(d.XPathString(QStringLiteral("string(//*[local-name()='numerSkierowania']/*[local-name()="
                                               "'numerSkierowania']/*[local-name()='root'])")),
                  QStringLiteral("2.16.840.1.113883.3.4424.2.7.55.4.1"));
        EXPECT_TRUE(d.XPathNode(QStringLiteral("//*[local-name()='identyfikatorPlatnika']")).IsNull());
    }
    EXPECT_EQ(k->Komentarz, QStringLiteral("a & b"));
    EXPECT_FALSE(k->Blad);
}

TEST_F(P1KlientSkierowanTest, BladWynikuNieJestWyjatkiemAOdmowaPlatformyJest) {
    auto k = Klient();
    p1->SetTryb(FakeP1Service::Tryb::BladWyniku);
    p1->SetWynik(QStringLiteral("urn:csioz:p1:kodMajor:Blad"), QString(),
                 QStringLiteral("Skierowanie nie istnieje"));
    EXPECT_TRUE(
        k->ZgloszenieBrakow(QStringLiteral("2.16.1"), QStringLiteral("S1"), QStringLiteral("brak wyników")));
    EXPECT_TRUE(k->Blad);
    EXPECT_EQ(k->OstatniBlad, QStringLiteral("urn:csioz:p1:kodMajor:Blad -> Skierowanie nie istnieje"));
    EXPECT_EQ(k->Bledy, QStringList({k->OstatniBlad, QString()}));

    p1->SetTryb(FakeP1Service::Tryb::BledyOperacji);
    EXPECT_FALSE(Blad([&] {
                     k->ZgloszenieBrakow(QStringLiteral("2.16.1"), QStringLiteral("S1"), QString());
                 }).isEmpty())
        << "a refusal of the platform raises";
}

TEST_F(P1KlientSkierowanTest, WysylkaIJejWynikWedlugOdpowiedzi) {
    const QString dokument =
        QString::fromUtf8(Dokument(Rodzaj::Specjalistyka, *zlecenie, *pacjent, rozpoznania.get()));
    const struct {
        const char* nazwa;
        QString odpowiedz;
        QString zadanie;
        bool koniec;
        const char* zadaniePo;
        const char* klucz;
        const char* status;
    } przypadki[] = {
        {"task id and key", kZadanieIKlucz, QString(), false, "ZAD-2", "KLUCZ-1", ""},
        {"key alone", kSamKlucz, QStringLiteral("ZAD-2"), true, "", "KLUCZ-7", "WYSTAWIONE"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        p1->SetAnswer(QStringLiteral("zapisDokumentuSkierowania"), p.odpowiedz);
        auto k = Klient();
        QString zadanie = p.zadanie;
        bool koniec = !p.koniec;
        EXPECT_EQ(k->ZapisSkierowania(dokument, zadanie, koniec), p.koniec);
        EXPECT_EQ(koniec, p.koniec);
        EXPECT_EQ(zadanie, QString::fromLatin1(p.zadaniePo));
        EXPECT_EQ(k->Klucz, QString::fromLatin1(p.klucz));
        EXPECT_EQ(k->Status, QString::fromLatin1(p.status));
        EXPECT_FALSE(k->Blad);
        const QByteArray wyslane = p1->Requests().value(p1->Requests().size() - 1);
        EXPECT_TRUE(PodpisPoprawny(wyslane));
        const XmlDocument d = XmlDocument::Parse(wyslane);
        // The task id of an earlier attempt goes as a child element ahead of the document.
        EXPECT_EQ(d.XPathString(QStringLiteral("string(//*[local-name()='identyfikatorZadania']/*)")),
                  p.zadanie);
        const QByteArray podpisany = QByteArray::fromBase64(
            d.XPathString(
                 QStringLiteral("string(//*[local-name()='dokumentSkierowania']/*[local-name()='tresc'])"))
                .toLatin1());
        EXPECT_TRUE(podpisany.contains("SignatureValue")) << "the document goes signed";
    }
    EXPECT_TRUE(p1->Bledy().isEmpty()) << p1->Bledy().join(u'\n').toStdString();
}

TEST_F(P1KlientSkierowanTest, KomentarzeSkierowaniaZAutoramiIOdstepami) {
    p1->SetDokument(Dokument(Rodzaj::Specjalistyka, *zlecenie, *pacjent, rozpoznania.get()));
    const auto komentarz = [](const char* ext, const char* root, const char* czas, const char* tekst) {
        return QStringLiteral(
                   "<ns2:komentarze><ns2:identyfikatorPracownikaPodmiotu><ns4:extension>%1"
                   "</ns4:extension><ns4:root>%2</ns4:root></ns2:identyfikatorPracownikaPodmiotu>"
                   "<ns2:dataWprowadzeniaDoSystemu>%3</ns2:dataWprowadzeniaDoSystemu><ns2:trescKomentarza>"
                   "<ns2:trescKomentarza>%4</ns2:trescKomentarza></ns2:trescKomentarza></ns2:komentarze>")
            .arg(QLatin1String(ext), QLatin1String(root), QLatin1String(czas), QString::fromUtf8(tekst));
    };
    p1->SetAnswer(
        QStringLiteral("odczytDokumentuSkierowaniaDoRealizacji"),
        QStringLiteral("<skierowanieIWynikWeryfikacjiDoRealizacji><ns2:dokumentSkierowania><ns2:tresc>%1"
                       "</ns2:tresc></ns2:dokumentSkierowania><ns2:statusSkierowania>U_REALIZATORA"
                       "</ns2:statusSkierowania><ns2:komentarze>%2%3%4</ns2:komentarze>"
                       "</skierowanieIWynikWeryfikacjiDoRealizacji>")
            .arg(QString::fromLatin1(
                     Dokument(Rodzaj::Specjalistyka, *zlecenie, *pacjent, rozpoznania.get()).toBase64()),
                 komentarz("1234567", "2.16.840.1.113883.3.4424.1.6.2", "2026-03-04T09:15:00", "Przyjęto"),
                 komentarz("0012345P", "2.16.840.1.113883.3.4424.1.6.3", "2026-03-04T10:00:00", "Brak EKG"),
                 komentarz("X9", "1.2.3", "2026-03-04T11:30:00", "Koniec")));
    auto k = Klient();
    ASSERT_TRUE(k->OdczytSkierowaniaDoRealizacji(QStringLiteral("KL"), QString()));
    ASSERT_FALSE(k->Blad) << k->Bledy.join(u'\n').toStdString();
    EXPECT_EQ(k->Status, QStringLiteral("U_REALIZATORA"));
    const QStringList linie = k->Komentarze.split(QStringLiteral("\r\n"));
    ASSERT_EQ(linie.size(), 15) << k->Komentarze.toStdString();
    EXPECT_TRUE(linie[0].endsWith(QStringLiteral(" -> lek. 1234567"))) << linie[0].toStdString();
    EXPECT_TRUE(linie[0].contains(QStringLiteral("09:15"))) << linie[0].toStdString();
    EXPECT_EQ(linie.mid(1, 5), QStringList({"", "Przyjęto", "", "...", ""}));
    EXPECT_TRUE(linie[6].endsWith(QStringLiteral(" -> piel./poł. 0012345P"))) << linie[6].toStdString();
    EXPECT_EQ(linie[8], QStringLiteral("Brak EKG"));
    EXPECT_EQ(linie.mid(9, 3), QStringList({"", "...", ""}));
    EXPECT_TRUE(k->Komentarze.endsWith(QStringLiteral(" -> X9\r\n\r\nKoniec")));
}
