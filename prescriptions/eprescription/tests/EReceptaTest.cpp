#include "EReceptaTestBed.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnOutsideCall.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSet.h"
#include "platform/data/KvnField.h"

#include <gtest/gtest.h>

#include <QScopeGuard>

namespace {

QString Mt() {
    return FakeP1Service::Baza + QStringLiteral("/p1/erecepta/mt/v20170510");
}

// An answer of the package save naming the documents in the given order with their keys.
QString Klucze(const QList<std::pair<int, QString>>& klucze, const char* wynik = "pozytywny") {
    QString lista;
    for (const auto& [nr, klucz] : klucze)
        lista +=
            QStringLiteral(
                "<ns2:weryfikowanaRecepta><ns2:numerReceptyWPakiecie>%1</ns2:numerReceptyWPakiecie>"
                "<ns2:kluczRecepty>%2</ns2:kluczRecepty><ns2:wynikWeryfikacjiZbioruRegul>"
                "<ns2:wynikWeryfikacji>urn:csioz:p1:erecepta:kodWynikuWeryfikacji:%3</ns2:wynikWeryfikacji>"
                "<ns2:identyfikatorZbioruRegul>ZR</ns2:identyfikatorZbioruRegul>"
                "<ns2:wynikWeryfikacjiReguly><ns2:kodRegulyWeryfikacji>R1</ns2:kodRegulyWeryfikacji>"
                "<ns2:wynikWeryfikacji>urn:csioz:p1:erecepta:kodWynikuWeryfikacji:%3</ns2:wynikWeryfikacji>"
                "<ns2:opisProblemu>Uwaga %1</ns2:opisProblemu></ns2:wynikWeryfikacjiReguly>"
                "</ns2:wynikWeryfikacjiZbioruRegul></ns2:weryfikowanaRecepta>")
                .arg(nr)
                .arg(klucz, QLatin1String(wynik));
    return PotwierdzenieZapisuPakietu("KP-9", "9876", lista);
}

} // namespace

TEST_F(EReceptaTest, APackageIsSentSignedAndItsKeysLandOnTheirPositions) {
    TdmE_recepta& m = Modul();
    ASSERT_TRUE(m.WyslijRecepte()) << m.OstatniBlad().toStdString();
    EXPECT_FALSE(m.Blad());
    EXPECT_EQ(Naglowek("P1_KLUCZ").toString(), QStringLiteral("KP-1"));
    EXPECT_EQ(Naglowek("P1_KOD_DOSTEPU").toString(), QStringLiteral("1234"));
    EXPECT_TRUE(Naglowek("P1_ID_ZADANIA").isNull());
    EXPECT_TRUE(Naglowek("P1_WYSLANO").toDateTime().isValid());
    EXPECT_TRUE(Naglowek("P1_RESPONSE").toString().contains(QStringLiteral("ZapisPakietuReceptResponse")));
    EXPECT_EQ(Pozycje("P1_KLUCZ"),
              (QStringList{QStringLiteral("KR-1"), QStringLiteral("KR-2"), QStringLiteral("KR-3")}));
    EXPECT_EQ(Pozycje("P1_EXTENSION"), (QStringList{Numer(1), Numer(2), Numer(3)}));
    EXPECT_EQ(Pozycje("P1_ROOT").value(0), QStringLiteral("2.16.840.1.113883.3.4424.2.7.321.2.1"));
    EXPECT_TRUE(p1->Bledy().isEmpty()) << p1->Bledy().join(u'\n').toStdString();

    // Each document is the one stored unsigned, signed by the doctor; the envelope by the provider.
    const QList<QByteArray> dokumenty = p1->Dokumenty();
    ASSERT_EQ(dokumenty.size(), 3);
    const QStringList xml = Pozycje("XML");
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(DokumentPodpisany(dokumenty.at(i))) << i;
        XmlDocument podpisany = XmlDocument::Parse(dokumenty.at(i));
        podpisany.Root()
            .FindDescendant(QStringLiteral("Signature"), QStringLiteral("http://www.w3.org/2000/09/xmldsig#"))
            .Remove();
        // The signature's own line break aside, the stored document is the one signed.
        const auto bezLinii = [](QByteArray t) { return t.replace('\r', "").replace('\n', ""); };
        EXPECT_EQ(bezLinii(podpisany.Root().Canonicalize(XmlC14N::Exclusive)),
                  bezLinii(XmlDocument::Parse(xml.at(i).toUtf8()).Root().Canonicalize(XmlC14N::Exclusive)));
        EXPECT_TRUE(xml.at(i).contains(Numer(i + 1)));
        EXPECT_TRUE(xml.at(i).contains(QStringLiteral("Lek %1 A-B").arg(i + 1)));
    }
    EXPECT_TRUE(KopertaPodpisana(p1->Requests().value(0)));
    const XmlDocument z = Zadanie(0);
    const XmlNamespaces ns = {
        {QStringLiteral("k"), FakeP1Service::Baza + QStringLiteral("/p1/kontekst/mt/v20170510")}};
    EXPECT_EQ(z.XPathString(QStringLiteral("string(//k:atrybut[@nazwa='urn:csioz:p1:erecepta:kontekst:"
                                           "idMiejscaPracyOidRoot']/k:wartosc)"),
                            ns),
              QStringLiteral("2.16.840.1.113883.3.4424.2.3.2"));
}

TEST_F(EReceptaTest, APackageStillProcessedIsAskedForByItsTaskAlone) {
    TdmE_recepta& m = Modul();
    Db().Exec(QStringLiteral("UPDATE NaglowekRecepty SET UWAGI = 'stare' WHERE KLUCZ = :k"), {kNaglowek});
    p1->QueueAnswer(QStringLiteral("zapisPakietuRecept"), kZadaniePakietu);
    EXPECT_FALSE(m.WyslijRecepte());
    EXPECT_FALSE(m.Blad());
    EXPECT_FALSE(m.Ostrzezenie());
    EXPECT_EQ(Naglowek("P1_ID_ZADANIA").toString(), QStringLiteral("ZAD-9"));
    EXPECT_TRUE(Naglowek("UWAGI").toString().isEmpty());
    EXPECT_TRUE(Naglowek("P1_KLUCZ").isNull());

    p1->QueueAnswer(QStringLiteral("zapisPakietuRecept"), Klucze({{1, "A"}, {2, "B"}, {3, "C"}}));
    EXPECT_TRUE(m.WyslijRecepte()) << m.OstatniBlad().toStdString();
    const XmlDocument z = Ostatnie();
    const XmlNamespaces ns = {{QStringLiteral("t"), Mt()}};
    EXPECT_EQ(z.XPathString(QStringLiteral("string(//pakietRecept/t:identyfikatorZadania/@idZadania)"), ns),
              QStringLiteral("ZAD-9"));
    EXPECT_EQ(z.XPathNodes(QStringLiteral("//pakietRecept/*"), ns).size(), 1u)
        << "the task without documents";
    EXPECT_TRUE(Naglowek("P1_ID_ZADANIA").isNull());
    EXPECT_EQ(Naglowek("P1_KLUCZ").toString(), QStringLiteral("KP-9"));
    EXPECT_EQ(Pozycje("P1_KLUCZ"),
              (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
    EXPECT_TRUE(KopertaPodpisana(p1->Requests().value(1)));
}

TEST_F(EReceptaTest, ALostTaskRaisesTheVersionOnlyOnAResend) {
    const struct {
        const char* zadanie;
        int wersja;
        bool brakZadania;
        const char* koniec;
    } przypadki[] = {
        {"ZAD-5", 1, true, " -> przekroczony czas na przetworzenie w P1, recepta do ponownego wysłania"},
        {nullptr, 0, false, " -> recepty prawdopodobnie nie da się wysłać"},
    };
    for (const auto& p : przypadki) {
        Db().Exec(
            QStringLiteral("UPDATE NaglowekRecepty SET P1_WERSJA = 0, P1_ID_ZADANIA = :z WHERE KLUCZ = :k"),
            {p.zadanie ? QVariant(QString::fromLatin1(p.zadanie)) : QVariant(), kNaglowek});
        modul.reset();
        TdmE_recepta& m = Modul();
        p1->SetTryb(FakeP1Service::Tryb::BladWyniku);
        p1->SetWynik(QStringLiteral("urn:csioz:p1:erecepta:kodBleduMajor:bladWewnetrzny"),
                     QStringLiteral("urn:csioz:p1:erecepta:kodBleduMinor:BrakZadania"),
                     QStringLiteral("Nie ma zadania"));
        EXPECT_FALSE(m.WyslijRecepte());
        EXPECT_TRUE(m.Blad());
        EXPECT_EQ(m.BrakZadania(), p.brakZadania) << p.zadanie;
        EXPECT_EQ(Naglowek("P1_WERSJA").toInt(), p.wersja) << p.zadanie;
        EXPECT_TRUE(Naglowek("P1_ID_ZADANIA").isNull());
        const QString uwagi = Naglowek("UWAGI").toString();
        EXPECT_TRUE(uwagi.startsWith(QStringLiteral("Wysyłka "))) << uwagi.toStdString();
        EXPECT_TRUE(uwagi.endsWith(QString::fromUtf8(p.koniec))) << uwagi.toStdString();
        EXPECT_TRUE(uwagi.contains(QStringLiteral("BrakZadania -> Nie ma zadania"))) << uwagi.toStdString();
    }
    // The next send carries the numbers of the new version.
    Db().Exec(QStringLiteral("UPDATE NaglowekRecepty SET P1_WERSJA = 1 WHERE KLUCZ = :k"), {kNaglowek});
    p1->SetTryb(FakeP1Service::Tryb::Sukces);
    modul.reset();
    ASSERT_TRUE(Modul().WyslijRecepte()) << Modul().OstatniBlad().toStdString();
    EXPECT_TRUE(p1->Dokumenty().last().contains(Numer(3, 1).toUtf8()));
    EXPECT_EQ(Pozycje("P1_EXTENSION").value(0), Numer(1, 1));
}

TEST_F(EReceptaTest, KeysAreMatchedByTheDocumentNumberAndAnAnswerNamingNoPositionStoresNone) {
    TdmE_recepta& m = Modul();
    p1->QueueAnswer(QStringLiteral("zapisPakietuRecept"),
                    Klucze({{3, "K3"}, {1, "K1"}, {2, "K2"}}, "ostrzezenie"));
    EXPECT_TRUE(m.WyslijRecepte());
    EXPECT_TRUE(m.Ostrzezenie());
    EXPECT_FALSE(m.Blad());
    EXPECT_EQ(Pozycje("P1_KLUCZ"),
              (QStringList{QStringLiteral("K1"), QStringLiteral("K2"), QStringLiteral("K3")}));
    EXPECT_TRUE(Naglowek("UWAGI").toString().contains(QStringLiteral("Poz. 3 -> Uwaga 3")));

    const struct {
        const char* opis;
        QList<std::pair<int, QString>> klucze;
    } niezgodne[] = {
        {"a fourth document", {{1, "K1"}, {2, "K2"}, {4, "K4"}}},
        {"a position without key", {{1, "K1"}, {2, "K2"}}},
        {"an empty key", {{1, "K1"}, {2, "K2"}, {3, ""}}},
    };
    for (const auto& p : niezgodne) {
        Db().Exec(QStringLiteral("UPDATE NaglowekRecepty SET P1_KLUCZ = NULL WHERE KLUCZ = :k"), {kNaglowek});
        Db().Exec(QStringLiteral("UPDATE Recepty SET P1_KLUCZ = NULL WHERE RECEPTA = :k"), {kNaglowek});
        p1->QueueAnswer(QStringLiteral("zapisPakietuRecept"), Klucze(p.klucze));
        m.WyslijRecepte();
        EXPECT_TRUE(m.Blad()) << p.opis;
        EXPECT_TRUE(Naglowek("P1_KLUCZ").isNull()) << p.opis;
        EXPECT_EQ(Pozycje("P1_KLUCZ"), (QStringList{QString(), QString(), QString()})) << p.opis;
        EXPECT_TRUE(
            Naglowek("UWAGI").toString().contains(QStringLiteral("Dane z P1 nie są zgodne z receptą")))
            << p.opis;
        EXPECT_TRUE(Naglowek("P1_WYSLANO").toDateTime().isValid()) << p.opis;
    }
    // A verification error keeps the keys away though the package was saved.
    p1->QueueAnswer(QStringLiteral("zapisPakietuRecept"), Klucze({{1, "K1"}, {2, "K2"}, {3, "K3"}}, "blad"));
    EXPECT_TRUE(m.WyslijRecepte());
    EXPECT_TRUE(m.Blad());
    EXPECT_TRUE(Naglowek("P1_KLUCZ").isNull());
}

TEST_F(EReceptaTest, ADroppedAnswerLeavesTheSendTimeAndTheRecoveryStoresTheKeysByNumber) {
    TdmE_recepta& m = Modul();
    p1->SetTryb(FakeP1Service::Tryb::Zerwanie);
    EXPECT_FALSE(m.WyslijRecepte());
    EXPECT_TRUE(m.Blad());
    EXPECT_TRUE(Naglowek("P1_WYSLANO").toDateTime().isValid());
    EXPECT_TRUE(Naglowek("P1_KLUCZ").isNull());
    EXPECT_EQ(Pozycje("XML").value(2).contains(Numer(3)), true) << "the documents stored before the call";
    EXPECT_EQ(p1->KluczeRecept().size(), 3);

    p1->SetTryb(FakeP1Service::Tryb::Sukces);
    EXPECT_TRUE(m.OdczytDanychPakietu()) << m.OstatniBlad().toStdString();
    EXPECT_EQ(Naglowek("P1_KLUCZ").toString(), QStringLiteral("KP-1"));
    EXPECT_EQ(Naglowek("P1_KOD_DOSTEPU").toString(), QStringLiteral("1234"));
    // The fake lists the keys from the last number to the first.
    EXPECT_EQ(Pozycje("P1_KLUCZ"),
              (QStringList{QStringLiteral("KR-1"), QStringLiteral("KR-2"), QStringLiteral("KR-3")}));
    EXPECT_EQ(p1->Operations().mid(1), (QStringList{QStringLiteral("wyszukanieReceptWystawiajacego"),
                                                    QStringLiteral("odczytDanychDostepowychPakietuRecept")}));
    for (qsizetype i = 1; i < p1->Requests().size(); ++i)
        EXPECT_TRUE(KopertaPodpisana(p1->Requests().at(i)));
}

TEST_F(EReceptaTest, TheRecoveryEmptiesTheColumnsOnlyWhenP1FoundNothing) {
    const auto zarejestrowana = [this] {
        Db().Exec(QStringLiteral("UPDATE NaglowekRecepty SET P1_KLUCZ = 'KP-7', P1_KOD_DOSTEPU = '7777', "
                                 "P1_WYSLANO = '2026-03-05 09:30' WHERE KLUCZ = :k"),
                  {kNaglowek});
        Db().Exec(QStringLiteral(
                      "UPDATE Recepty SET P1_KLUCZ = 'KR-7', P1_STATUS = 'WYSTAWIONA' WHERE RECEPTA = :k"),
                  {kNaglowek});
    };
    const struct {
        const char* opis;
        FakeP1Service::Tryb tryb;
        bool pusto;
    } przypadki[] = {
        {"HTTP 500", FakeP1Service::Tryb::Http500, false},
        {"a fault", FakeP1Service::Tryb::BledyOperacji, false},
        {"a result of error", FakeP1Service::Tryb::BladWyniku, false},
        {"no XML", FakeP1Service::Tryb::ZlyXml, false},
        {"found nothing", FakeP1Service::Tryb::Sukces, true},
    };
    for (const auto& p : przypadki) {
        zarejestrowana();
        p1->SetTryb(p.tryb);
        modul.reset();
        EXPECT_FALSE(Modul().OdczytDanychPakietu()) << p.opis;
        EXPECT_EQ(Naglowek("P1_KLUCZ").isNull(), p.pusto) << p.opis;
        EXPECT_EQ(Naglowek("P1_WYSLANO").isNull(), p.pusto) << p.opis;
        EXPECT_EQ(Pozycje("P1_STATUS").value(0).isEmpty(), p.pusto) << p.opis;
        EXPECT_EQ(Pozycje("P1_KLUCZ").value(2).isEmpty(), p.pusto) << p.opis;
        if (!p.pusto) {
            EXPECT_TRUE(Naglowek("UWAGI").toString().startsWith(QStringLiteral("Pobranie danych ")))
                << p.opis;
        }
    }
}

TEST_F(EReceptaTest, AnUnknownServerAuthorityFailsASendAndIsRaisedByTheStatusReading) {
    const TestCertificateAuthority obca;
    program->IniFile.WriteAsString(QStringLiteral("P1"), QStringLiteral("PlikCA"),
                                   Plik(QStringLiteral("obca.pem"), obca.Root().CertificatePem()));
    TdmE_recepta& m = Modul();
    EXPECT_FALSE(m.WyslijRecepte());
    EXPECT_TRUE(m.Blad());
    EXPECT_TRUE(Naglowek("P1_KLUCZ").isNull());
    EXPECT_THROW(m.OdczytStatusow(), EKvnError);
    EXPECT_TRUE(p1->Requests().isEmpty());
}

TEST_F(EReceptaTest, StatusesAreReadByPositionAndAStrangeDocumentChangesNone) {
    TdmE_recepta& m = Modul();
    ASSERT_TRUE(m.WyslijRecepte());
    ASSERT_TRUE(m.OdczytStatusow());
    EXPECT_EQ(Pozycje("P1_STATUS"), (QStringList{QStringLiteral("WYSTAWIONA"), QStringLiteral("WYSTAWIONA"),
                                                 QStringLiteral("WYSTAWIONA")}));
    const XmlNamespaces ns = {{QStringLiteral("t"), Mt()}};
    EXPECT_EQ(Ostatnie().XPathString(QStringLiteral("string(//kluczPakietuRecept/t:kluczPakietuRecept)"), ns),
              QStringLiteral("KP-1"));

    const auto status = [](int nr, const char* s) {
        return QStringLiteral(
                   "<ns2:receptaIWynikWeryfikacji><ns2:statusRecepty>%2</ns2:statusRecepty>"
                   "<ns2:weryfikowanyDokument><ns2:numerReceptyWPakiecie>%1</ns2:numerReceptyWPakiecie>"
                   "<ns2:wynikWeryfikacjiZbioruRegul><ns2:wynikWeryfikacji>"
                   "urn:csioz:p1:erecepta:kodWynikuWeryfikacji:pozytywny</ns2:wynikWeryfikacji>"
                   "<ns2:identyfikatorZbioruRegul>ZR-1</ns2:identyfikatorZbioruRegul>"
                   "</ns2:wynikWeryfikacjiZbioruRegul></ns2:weryfikowanyDokument><ns2:recepta>"
                   "<ns2:identyfikatorDokumentuWPakiecie>%1</ns2:identyfikatorDokumentuWPakiecie>"
                   "<ns2:tresc></ns2:tresc></ns2:recepta></ns2:receptaIWynikWeryfikacji>")
            .arg(nr)
            .arg(QLatin1String(s));
    };
    p1->QueueAnswer(QStringLiteral("odczytPakietuRecept"),
                    QStringLiteral("<pakietReceptIWynikowWeryfikacji>%1%2</pakietReceptIWynikowWeryfikacji>")
                        .arg(status(1, "ZREALIZOWANA"), status(4, "ANULOWANA")));
    try {
        m.OdczytStatusow();
        ADD_FAILURE() << "no error";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Dane z P1 nie są zgodne z receptą"));
    }
    EXPECT_EQ(Pozycje("P1_STATUS").value(0), QStringLiteral("WYSTAWIONA"));

    p1->QueueAnswer(QStringLiteral("odczytPakietuRecept"),
                    QStringLiteral("<pakietReceptIWynikowWeryfikacji>%1</pakietReceptIWynikowWeryfikacji>")
                        .arg(status(2, "CZESCIOWO_ZREALIZOWANA")));
    ASSERT_TRUE(m.OdczytStatusow());
    EXPECT_EQ(Pozycje("P1_STATUS").value(1), QStringLiteral("CZĘŚCIOWO ZREALIZOWANA"));
}

TEST_F(EReceptaTest, CancellationSendsTheIssuedPositionsSignedAndStopsAtAFailedCall) {
    Db().Exec(
        QStringLiteral("UPDATE Recepty SET P1_KLUCZ = 'KR-' || POZYCJA, P1_STATUS = CASE POZYCJA WHEN 1 THEN "
                       "'ZREALIZOWANA' WHEN 3 THEN 'WYSTAWIONA' END WHERE RECEPTA = :k"),
        {kNaglowek});
    Db().Exec(
        QStringLiteral("UPDATE NaglowekRecepty SET P1_KLUCZ = 'KP-1', UWAGI = 'Wysłana' WHERE KLUCZ = :k"),
        {kNaglowek});
    TdmE_recepta& m = Modul();
    ASSERT_TRUE(m.AnulowanieRecepty());
    EXPECT_EQ(m.IloscPozycjiDoAnulowania(), 2);
    EXPECT_EQ(m.IloscAnulowanych(), 2);
    EXPECT_EQ(m.IloscBledow(), 0);
    EXPECT_EQ(Pozycje("P1_STATUS"), (QStringList{QStringLiteral("ZREALIZOWANA"), QStringLiteral("ANULOWANA"),
                                                 QStringLiteral("ANULOWANA")}));
    ASSERT_EQ(p1->Dokumenty().size(), 2);
    for (const QByteArray& d : p1->Dokumenty()) {
        EXPECT_TRUE(DokumentPodpisany(d));
        EXPECT_TRUE(d.contains("Dokument anulujący"));
    }
    const XmlNamespaces ns = {{QStringLiteral("t"), Mt()}};
    EXPECT_EQ(Zadanie(0).XPathString(QStringLiteral("string(//kluczRecepty/t:kluczRecepty)"), ns),
              QStringLiteral("KR-2"));
    EXPECT_TRUE(KopertaPodpisana(p1->Requests().value(1)));

    // A failed first call stops the run; a verification error only counts.
    const struct {
        const char* opis;
        FakeP1Service::Tryb tryb;
        QString odpowiedz;
        int proby, anulowane, bledy;
    } przypadki[] = {
        {"failed call", FakeP1Service::Tryb::BladWyniku, {}, 1, 0, 1},
        {"verification error", FakeP1Service::Tryb::Sukces,
         QStringLiteral(
             "<wynikiWeryfikacjiDokumentuAnulowania><ns2:wynikWeryfikacjiZbioruRegul><ns2:wynikWeryfikacji>"
             "urn:csioz:p1:erecepta:kodWynikuWeryfikacji:blad</ns2:wynikWeryfikacji>"
             "<ns2:identyfikatorZbioruRegul>ZR-A</ns2:identyfikatorZbioruRegul>"
             "<ns2:wynikWeryfikacjiReguly><ns2:kodRegulyWeryfikacji>R1</ns2:kodRegulyWeryfikacji>"
             "<ns2:wynikWeryfikacji>urn:csioz:p1:erecepta:kodWynikuWeryfikacji:blad</ns2:wynikWeryfikacji>"
             "<ns2:opisProblemu>Zła</ns2:opisProblemu>"
             "</ns2:wynikWeryfikacjiReguly></ns2:wynikWeryfikacjiZbioruRegul>"
             "</wynikiWeryfikacjiDokumentuAnulowania>"),
         2, 1, 1},
    };
    for (const auto& p : przypadki) {
        Db().Exec(QStringLiteral("UPDATE Recepty SET P1_STATUS = NULL WHERE RECEPTA = :k AND POZYCJA > 1"),
                  {kNaglowek});
        const qsizetype przed = p1->Requests().size();
        p1->SetTryb(p.tryb);
        if (!p.odpowiedz.isEmpty())
            p1->QueueAnswer(QStringLiteral("zapisDokumentuAnulowaniaRecepty"), p.odpowiedz);
        ASSERT_TRUE(m.AnulowanieRecepty()) << p.opis;
        EXPECT_EQ(p1->Requests().size() - przed, p.proby) << p.opis;
        EXPECT_EQ(m.IloscAnulowanych(), p.anulowane) << p.opis;
        EXPECT_EQ(m.IloscBledow(), p.bledy) << p.opis;
    }
    EXPECT_TRUE(Naglowek("UWAGI").toString().startsWith(QStringLiteral("Wysłana\n\nAnulowanie ")));
    EXPECT_TRUE(Naglowek("UWAGI").toString().contains(QStringLiteral("Poz. 2 -> Zła")));
}

TEST_F(EReceptaTest, ASearchWithoutCriteriaSendsThePatientAndThePageOnly) {
    TdmE_recepta& m = Modul();
    KvnDataSet wykaz;
    for (const char* pole : {"Nazwa", "Rodzaj", "Status", "Ilosc", "Opakowanie", "Realizacja"})
        wykaz.AddField(QLatin1String(pole), KvnFieldType::Memo, 0);
    wykaz.AddField(QStringLiteral("DataWyst"), KvnFieldType::DateTime, 0);
    wykaz.CreateDataSet();
    int ilosc = 0;
    ASSERT_TRUE(m.WyszukiwanieRecept({}, {}, {}, -1, 1, &wykaz, 20, ilosc));
    EXPECT_EQ(ilosc, 1);
    const XmlNamespaces ns = {{QStringLiteral("t"), Mt()}};
    const XmlDocument z = Ostatnie();
    QStringList nazwy;
    for (const XmlNode& n :
         z.XPathNodes(QStringLiteral("//rozszerzoneKryteriaWyszukiwaniaReceptUslugobiorcy/*"), ns))
        nazwy << n.LocalName();
    EXPECT_EQ(nazwy,
              (QStringList{QStringLiteral("idUslugobiorcy"), QStringLiteral("parametryStronicowania")}));
    EXPECT_EQ(z.XPathString(QStringLiteral("string(//t:idUslugobiorcy/*[local-name()='extension'])"), ns),
              QStringLiteral("85061512345"));
    ASSERT_EQ(wykaz.RecordCount(), 1);
    wykaz.First();
    EXPECT_EQ(wykaz.FieldByName(QStringLiteral("Status")).AsString(),
              QStringLiteral("częściowo zrealizowana, do realizacji"));
    EXPECT_EQ(wykaz.FieldByName(QStringLiteral("Rodzaj")).AsString(), QStringLiteral("Gotowy"));
    EXPECT_EQ(wykaz.FieldByName(QStringLiteral("Ilosc")).AsString(), QStringLiteral("1"));
    EXPECT_EQ(wykaz.FieldByName(QStringLiteral("Realizacja")).AsString(),
              QStringLiteral("06-03-2026 --> wydano 1.5 opk. (20 tabl.) : Polopiryna S"));

    ASSERT_TRUE(m.WyszukiwanieRecept(QDateTime(QDate(2026, 1, 1), QTime()), {}, QStringLiteral("A&B"), 2, 2,
                                     nullptr, 20, ilosc));
    const QByteArray surowe = p1->Requests().last();
    EXPECT_TRUE(surowe.contains("A&amp;B")) << surowe.toStdString();
    const XmlDocument d = Ostatnie();
    EXPECT_EQ(d.XPathString(QStringLiteral("string(//t:statusRecepty)"), ns), QStringLiteral("ZREALIZOWANA"));
    EXPECT_TRUE(d.XPathString(QStringLiteral("string(//t:dataWystawieniaReceptyOd)"), ns)
                    .endsWith(QStringLiteral("+00:00")));
    EXPECT_TRUE(KopertaPodpisana(surowe));
}

namespace {

// A runner whose person stops the call after it has reached P1.
class PrzerwaneWywolanie : public KvnOutsideCall {
public:
    void Execute(const QString&, const std::function<void()>& work) override {
        work();
        throw EKvnError(QStringLiteral("Przerwano"));
    }
};

} // namespace

TEST_F(EReceptaTest, ACallStoppedAfterP1HasThePackageIsSettledByTheRecovery) {
    TdmE_recepta& m = Modul();
    KvnOutsideCall::Install(std::make_unique<PrzerwaneWywolanie>());
    const auto przywroc = qScopeGuard([] { KvnOutsideCall::Install(nullptr); });
    EXPECT_FALSE(m.WyslijRecepte());
    EXPECT_TRUE(m.Blad());
    EXPECT_TRUE(Naglowek("UWAGI").toString().contains(QStringLiteral("Przerwano")));
    EXPECT_TRUE(Naglowek("P1_WYSLANO").toDateTime().isValid()) << "the intent stays";
    EXPECT_TRUE(Naglowek("P1_KLUCZ").isNull());
    EXPECT_EQ(p1->KluczeRecept().size(), 3) << "P1 holds the package";

    KvnOutsideCall::Install(nullptr);
    EXPECT_TRUE(m.OdczytDanychPakietu()) << m.OstatniBlad().toStdString();
    EXPECT_EQ(Pozycje("P1_KLUCZ"),
              (QStringList{QStringLiteral("KR-1"), QStringLiteral("KR-2"), QStringLiteral("KR-3")}));
}

namespace {

// A runner noting whether the prescription grids were still while the call ran.
class WywolanieZWidokiem : public KvnOutsideCall {
public:
    explicit WywolanieZWidokiem(TdmRecepty& recepty, bool przerwij)
        : m_recepty(recepty), m_przerwij(przerwij) {}
    void Execute(const QString&, const std::function<void()>& work) override {
        wylaczone << (m_recepty.NaglowekRecepty()->ControlsDisabled() &&
                      m_recepty.Recepty()->ControlsDisabled());
        work();
        if (m_przerwij)
            throw EKvnError(QStringLiteral("Przerwano"));
    }
    static inline QList<bool> wylaczone;

private:
    TdmRecepty& m_recepty;
    bool m_przerwij;
};

} // namespace

TEST_F(EReceptaTest, TheGridsAreStillDuringAnOperationAndShownAgainAfterItAlsoAfterAFailure) {
    TdmE_recepta& m = Modul();
    const auto przywroc = qScopeGuard([] { KvnOutsideCall::Install(nullptr); });
    for (const bool przerwij : {true, false}) {
        SCOPED_TRACE(przerwij ? "przerwane" : "udane");
        WywolanieZWidokiem::wylaczone.clear();
        KvnOutsideCall::Install(std::make_unique<WywolanieZWidokiem>(*recepty, przerwij));
        EXPECT_NE(m.WyslijRecepte(), przerwij);
        EXPECT_EQ(WywolanieZWidokiem::wylaczone, QList<bool>{true});
        EXPECT_FALSE(recepty->NaglowekRecepty()->ControlsDisabled());
        EXPECT_FALSE(recepty->Recepty()->ControlsDisabled());
    }
}
