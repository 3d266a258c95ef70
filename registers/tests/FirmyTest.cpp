#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/memodata/KvnMemoFileDataSet.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/program/KvnSekrety.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "platform/core/KvnError.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbStatement.h"
#include "registers/firms/dmFirmy.h"
#include "testsupport/ErrorText.h"
#include "testsupport/db/DataSetFields.h"
#include "testsupport/db/FbTestDatabase.h"
#include "testsupport/db/SessionTestBed.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <functional>

namespace {

using KvnTestFields::Set;

class FirmyTest : public SysdbaSessionTest {
protected:
    FirmyTest() : SysdbaSessionTest(TestProgram::Bound) {}

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        program->UserKey = 7;
        program->Variables.SetParamText(QString());
    }

    // A new firm left in insert state.
    static int Nowa(TdmFirmy& dm, const QString& nazwa, const QString& nip = {}, const QString& regon = {}) {
        dm.SetKluczFirmy(0);
        Set(*dm.Firmy(), "NAZWA", nazwa);
        if (!nip.isEmpty())
            Set(*dm.Firmy(), "NIP", nip);
        if (!regon.isEmpty())
            Set(*dm.Firmy(), "REGON", regon);
        return dm.KluczFirmy();
    }

    static int Zapisana(TdmFirmy& dm, const QString& nazwa, const QString& nip = {},
                        const QString& regon = {}) {
        const int klucz = Nowa(dm, nazwa, nip, regon);
        dm.FirmyZapisz();
        return klucz;
    }
};

TEST_F(FirmyTest, DuplicateIdentifiersAreRefusedInTheirOrder) {
    TdmFirmy dm;
    struct Przypadek {
        const char* nip;
        const char* regon;
        const char* ueKraj;
        const char* ueNip;
        const char* blad;
    };
    Nowa(dm, QStringLiteral("Wzorzec"), QStringLiteral("5550001111"), QStringLiteral("123456789"));
    Set(*dm.Firmy(), "UE_KRAJ", QStringLiteral("DE"));
    Set(*dm.Firmy(), "UE_NIP", QStringLiteral("123456789"));
    dm.FirmyZapisz();
    const Przypadek przypadki[] = {
        {"555-000-11-11", nullptr, nullptr, nullptr, "Istnieje już NIP : 555-000-11-11"},
        {nullptr, "12345678", nullptr, nullptr, "Za krótki numer Regon"},
        {nullptr, "123456789", nullptr, nullptr, "Istnieje już REGON : 123456789"},
        {nullptr, nullptr, "DE", "123456789", "Istnieje już NIP : DE 123456789"},
        {nullptr, nullptr, "CZ", "123456789", ""},
    };
    KvnInteractionScope scope;
    for (const Przypadek& p : przypadki) {
        Nowa(dm, QStringLiteral("Kopia"), p.nip ? QString::fromUtf8(p.nip) : QString(),
             p.regon ? QString::fromUtf8(p.regon) : QString());
        if (p.ueKraj) {
            Set(*dm.Firmy(), "UE_KRAJ", QString::fromLatin1(p.ueKraj));
            Set(*dm.Firmy(), "UE_NIP", QString::fromLatin1(p.ueNip));
        }
        EXPECT_EQ(Blad([&] { dm.FirmyZapisz(); }), QString::fromUtf8(p.blad)) << p.blad;
        dm.FirmyAnuluj();
    }

    // An 8-digit REGON another firm also has is named as a duplicate, not as too short.
    Db().Exec("UPDATE Firmy SET REGON = '87654321' WHERE NAZWA = 'Wzorzec'");
    Nowa(dm, QStringLiteral("Krótki"), QStringLiteral("5550002222"), QStringLiteral("87654321"));
    EXPECT_EQ(Blad([&] { dm.FirmyZapisz(); }), QStringLiteral("Istnieje już REGON : 87654321"));
    dm.FirmyAnuluj();
}

TEST_F(FirmyTest, TheIdentificationQuestionComesFirstAndNumbersComeFromTheSeries) {
    program->Variables.WriteAsBoolean(QStringLiteral("Domyslne"), QStringLiteral("AutomatNrFirmy"), true);
    TdmFirmy dm;
    KvnInteractionScope scope;
    // No identifiers and a number that is no number: the question comes before the number check.
    Nowa(dm, QStringLiteral("Bez danych"));
    Set(*dm.Firmy(), "IDENT", QStringLiteral("X1"));
    scope.Script().AnswerNext(false);
    EXPECT_THROW(dm.FirmyZapisz(), EKvnAbort);
    EXPECT_EQ(scope.Script().Questions().size(), 1);
    EXPECT_EQ(dm.Firmy()->State(), KvnDataSetState::Insert);
    scope.Script().AnswerNext(true);
    EXPECT_EQ(Blad([&] { dm.FirmyZapisz(); }), QStringLiteral("Numerem firmy musi być liczba"));
    dm.FirmyAnuluj();

    // The own firm is never numbered; the first numbered firm of the register gets "1".
    const int wlasna = Nowa(dm, QStringLiteral("Właściciel"), QStringLiteral("9990001111"));
    program->Variables.WriteAsInteger(QStringLiteral("Firma"), QStringLiteral("Klucz"), wlasna);
    dm.FirmyZapisz();
    EXPECT_TRUE(Db().Select("SELECT IDENT FROM Firmy WHERE KLUCZ = :k", {wlasna}).isNull());
    const int pierwsza = Zapisana(dm, QStringLiteral("Numerowana"), QStringLiteral("9990002222"));
    EXPECT_EQ(Db().Select("SELECT IDENT FROM Firmy WHERE KLUCZ = :k", {pierwsza}).toString(),
              QStringLiteral("1"));
    // A typed number lifts the series.
    Nowa(dm, QStringLiteral("Wpisana"), QStringLiteral("9990003333"));
    Set(*dm.Firmy(), "IDENT", QStringLiteral(" 40 "));
    dm.FirmyZapisz();
    const int nastepna = Zapisana(dm, QStringLiteral("Następna"), QStringLiteral("9990004444"));
    EXPECT_EQ(Db().Select("SELECT IDENT FROM Firmy WHERE KLUCZ = :k", {nastepna}).toString(),
              QStringLiteral("41"));
    // Without the setting an empty number stays none, so that many firms may have none.
    program->Variables.WriteAsBoolean(QStringLiteral("Domyslne"), QStringLiteral("AutomatNrFirmy"), false);
    for (const char* nip : {"9990005555", "9990006666"}) {
        const int k = Nowa(dm, QStringLiteral("Bez numeru"), QString::fromLatin1(nip));
        Set(*dm.Firmy(), "IDENT", QStringLiteral("  "));
        dm.FirmyZapisz();
        EXPECT_TRUE(Db().Select("SELECT IDENT FROM Firmy WHERE KLUCZ = :k", {k}).isNull());
    }
}

TEST_F(FirmyTest, AnExistingFirmIsOfferedForTheSameNip) {
    TdmFirmy dm;
    const int stara = Zapisana(dm, QStringLiteral("Stara"), QStringLiteral("4440001111"));
    dm.PobranieDlaNipRegon = true;
    KvnInteractionScope scope;
    Nowa(dm, QStringLiteral("Nowa"), QStringLiteral("444-000-11-11"));
    scope.Script().AnswerNext(true);
    EXPECT_THROW(dm.FirmyZapisz(), EKvnAbort);
    EXPECT_EQ(dm.KluczFirmy(), stara);
    EXPECT_EQ(TekstSurowy(*dm.Firmy(), "NAZWA"), QStringLiteral("Stara"));
    dm.FirmyOtworz(QStringLiteral("444-000 1111"), QStringLiteral("N"));
    EXPECT_EQ(dm.KluczFirmy(), stara);
}

TEST_F(FirmyTest, BranchesAndTheDeleteGuard) {
    TdmFirmy dm;
    dm.PodlaczanieOddzialow = true;
    const int centrala = Zapisana(dm, QStringLiteral("Centrala"), QStringLiteral("3330001111"));
    const int oddzial = Zapisana(dm, QStringLiteral("Oddział"), QString(), QStringLiteral("333000111"));
    dm.FirmyOtworz(oddzial);
    EXPECT_EQ(Blad([&] { dm.PodlaczCentrale(oddzial); }),
              QStringLiteral("Centrala nie może być tą samą firmą"));
    dm.PodlaczCentrale(centrala);
    EXPECT_EQ(
        Db().Count("SELECT COUNT(*) FROM Oddzialy WHERE CENTRALA = :c AND ODDZIAL = :o", {centrala, oddzial}),
        1);
    dm.FirmyOtworz(oddzial);
    // A branch without its own NIP shows its head office's.
    EXPECT_EQ(TekstSurowy(*dm.Firmy(), "NipFirmyLubCentrali"), QStringLiteral("3330001111"));
    EXPECT_EQ(Blad([&] { dm.FirmyUsun(); }), QStringLiteral("Oddział posiada centralę"));
    dm.FirmyOtworz(centrala);
    EXPECT_EQ(dm.Oddzialy()->RecordCount(), 1);
    EXPECT_EQ(Blad([&] { dm.FirmyUsun(); }), QStringLiteral("Centrala posiada oddziały"));
    dm.FirmyOtworz(oddzial);
    dm.UsunCentrale();
    Db().Exec("INSERT INTO Pracownicy (OSOBA, GDZIE, TYP) VALUES (1, :k, 'F')", {oddzial});
    dm.FirmyOtworz(oddzial);
    dm.FirmyUsun();
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Firmy WHERE KLUCZ = :k", {oddzial}), 0);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Pracownicy WHERE GDZIE = :k AND TYP = 'F'", {oddzial}), 0);

    program->Variables.WriteAsInteger(QStringLiteral("Firma"), QStringLiteral("Klucz"), centrala);
    dm.FirmyOtworz(centrala);
    EXPECT_EQ(Blad([&] { dm.FirmyUsun(); }), QStringLiteral("Próba usunięcia właściciela instalacji"));
}

TEST_F(FirmyTest, DajFirmeFindsOrMakesAFirmOnlyWithAnIdentifier) {
    TdmFirmy dm;
    const int przed = Db().Count("SELECT COUNT(*) FROM Firmy");
    EXPECT_EQ(dm.DajFirme({}, {}, {}, QStringLiteral("Tylko nazwa"), {}, {}, {}, {}, {}, {}, {}, {}, {}), 0);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Firmy"), przed);
    const int nowa = dm.DajFirme(QStringLiteral("\"222-000-11-11\""), {}, {}, QStringLiteral("Dostawca"),
                                 QStringLiteral("X"), {}, {}, {}, QStringLiteral("00-001"),
                                 QStringLiteral("Warszawa"), {}, {}, {});
    EXPECT_GT(nowa, 0);
    EXPECT_EQ(Db().Select("SELECT NIPBEZKRESEK FROM Firmy WHERE KLUCZ = :k", {nowa}).toString(),
              QStringLiteral("2220001111"));
    EXPECT_EQ(dm.DajFirme(QStringLiteral("2220001111"), {}, {}, QStringLiteral("Inna"), {}, {}, {}, {}, {},
                          {}, {}, {}, {}),
              nowa);
    EXPECT_EQ(dm.DajFirme({}, {}, QStringLiteral("'X'"), {}, {}, {}, {}, {}, {}, {}, {}, {}, {}), 0);
}

TEST_F(FirmyTest, SearchesTakeOnlyKnownColumnsAndMatchNipsWithoutDashes) {
    TdmFirmy dm;
    Zapisana(dm, QStringLiteral("Szukana Spółka"), QStringLiteral("123-456-78-19"));
    const auto szukaj = [&](const QString& nazwa, const QString& rodzaj, const QString& wartosc) {
        TKvnOpenDataObject o;
        o.SetState(QStringLiteral("SZUKANIE"));
        o.FieldByName(QStringLiteral("Nazwa"))->SetAsString(nazwa);
        o.FieldByName(QStringLiteral("Rodzaj"))->SetAsString(rodzaj);
        o.FieldByName(QStringLiteral("Pozostale"))->SetAsString(wartosc);
        o.FieldByName(QStringLiteral("Aktywna"))->SetAsString(QStringLiteral("T"));
        dm.FirmyOtworz(o);
        return dm.Firmy()->RecordCount();
    };
    EXPECT_EQ(szukaj(QStringLiteral("szukana"), {}, {}), 1);
    EXPECT_EQ(szukaj({}, QStringLiteral("NIP"), QStringLiteral("1234567")), 1);
    EXPECT_EQ(szukaj({}, QStringLiteral("SKROT"), QStringLiteral("zzz")), 0);
    EXPECT_THROW(szukaj({}, QStringLiteral("1=1) OR (NAZWA"), QStringLiteral("x")), EKvnError);
}

TEST_F(FirmyTest, BankAccountsFollowTheCurrentFirmAndAreCheckedBeforeTheyAreKept) {
    Db().Exec("INSERT INTO Firmy (KLUCZ, NAZWA, DANE) VALUES (72001, 'Z kontami', :d)",
              {QStringLiteral("[KontaBankowe]\r\n61109010140000071219812874=Bank A\r\n"
                              "27114020040000300201355387\r\n")});
    Db().Exec("INSERT INTO Firmy (KLUCZ, NAZWA) VALUES (72002, 'Bez kont')");
    TdmFirmy dm;
    dm.PodlaczKonta();
    TKvnMemoFileDataSet& konta = *dm.KontaBankowe();
    const auto wykaz = [&] {
        QStringList wiersze;
        for (konta.First(); !konta.Eof(); konta.Next())
            wiersze << TekstSurowy(konta, "Konto") + u'|' + TekstSurowy(konta, "Bank");
        return wiersze.join(u';');
    };
    dm.FirmyOtworz(72001);
    EXPECT_EQ(wykaz(), QStringLiteral("61109010140000071219812874|Bank A;27114020040000300201355387|"));
    dm.FirmyOtworz(72002);
    EXPECT_EQ(wykaz(), QString());

    const struct {
        const char* konto;
        QString blad;
    } przypadki[] = {
        {"", QStringLiteral("Brak numeru konta")},
        {"61109010140000071219812875", QStringLiteral("Budowa konta nie spełnia standardu NBP")},
        {"61109010140000071219812874", {}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.konto);
        konta.Append();
        Set(konta, "Konto", QString::fromLatin1(p.konto));
        EXPECT_EQ(Blad([&] { konta.Post(); }), p.blad);
        if (!p.blad.isEmpty())
            konta.Cancel();
    }
    // A kept account goes into the firm's settings with its save.
    KvnInteractionScope scope;
    scope.Script().AnswerNext(true); // a firm without identifiers is kept all the same
    dm.FirmyZapisz();
    EXPECT_TRUE(Db().Select("SELECT DANE FROM Firmy WHERE KLUCZ = 72002")
                    .toString()
                    .contains(QStringLiteral("[KontaBankowe]")));
    EXPECT_TRUE(Db().Select("SELECT DANE FROM Firmy WHERE KLUCZ = 72002")
                    .toString()
                    .contains(QStringLiteral("61109010140000071219812874")));
}

// The firm as of a day reads the change history of the documents database.
class FirmyHistoriaTest : public FirmyTest {
protected:
    static void SetUpTestSuite() {
        FirmyTest::SetUpTestSuite();
        documents = std::make_unique<FbTestDatabase>(QStringLiteral("documents"));
        database->SetSystemVariables(QStringLiteral("[Firma]\r\nBazaDokumentow=") + documents->Database() +
                                     QStringLiteral("\r\n"));
    }
    static void TearDownTestSuite() {
        documents.reset();
        FirmyTest::TearDownTestSuite();
    }

    void Historia(int klucz, const QDateTime& kiedy, const QString& dane) {
        documents->Connection().ExecuteImmediate(
            QStringLiteral(
                "INSERT INTO HISTORIA_ZMIAN (KLUCZ, KTO, KIEDY, DANE) VALUES ('FIRMY|%1|', 1, '%2', '%3')")
                .arg(klucz)
                .arg(kiedy.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), dane));
    }

    static inline std::unique_ptr<FbTestDatabase> documents;
};

TEST_F(FirmyHistoriaTest, TheLaterSnapshotOfTheDayWinsAndEmptyFieldsStayEmpty) {
    ASSERT_TRUE(module->Dokumenty());
    TdmFirmy dm;
    const int klucz = Zapisana(dm, QStringLiteral("Obecna"), QStringLiteral("7770001111"));
    const QDate dzien(2025, 3, 10);
    Historia(klucz, QDateTime(dzien, QTime(9, 0)),
             QStringLiteral("[FIRMY]\r\nNAZWA=Ranna\r\nADRULICA=Stara\r\n"));
    Historia(klucz, QDateTime(dzien, QTime(17, 0)),
             QStringLiteral("[FIRMY]\r\nNAZWA=Wieczorna\r\nADRULICA=Stara\r\n"));
    Historia(klucz, QDateTime(dzien.addDays(1), QTime(0, 0)),
             QStringLiteral("[FIRMY]\r\nNAZWA=Jutrzejsza\r\n"));
    dm.FirmyOtworz(klucz);
    dm.FirmaNaDzienOtworz(dzien);
    KvnDataSet& d = *dm.FirmaNaDzien();
    EXPECT_EQ(TekstSurowy(d, "NAZWA"), QStringLiteral("Wieczorna"));
    // The current row has no street: the snapshot's street does not fill it.
    EXPECT_TRUE(d.FieldByName(QStringLiteral("ADRULICA")).IsNull());
    EXPECT_EQ(d.FieldByName(QStringLiteral("KLUCZ")).AsInteger(), klucz);
    EXPECT_EQ(TekstSurowy(d, "NazwaIAdres"), QStringLiteral("Wieczorna"));
    dm.FirmaNaDzienOtworz(dzien.addDays(-1));
    EXPECT_EQ(TekstSurowy(d, "NAZWA"), QStringLiteral("Obecna"));

    // A first snapshot of every firm, written once.
    dm.FirmyDoHistorii(nullptr);
    dm.FirmyDoHistorii(nullptr);
    FbStatement count(
        documents->Connection(),
        QStringLiteral("SELECT COUNT(*) FROM HISTORIA_ZMIAN WHERE KLUCZ = :k AND DANE CONTAINING 'Obecna'"));
    count.SetParam(QStringLiteral("k"), QStringLiteral("FIRMY|%1|").arg(klucz));
    count.Execute();
    ASSERT_TRUE(count.Fetch());
    EXPECT_GE(count.Value(0).toInt(), 1);
    EXPECT_LE(count.Value(0).toInt(), 2);
}

} // namespace

namespace {

// With the portal right the firm's row shows its portal login and the state of its password: nine
// exclamation marks block the account, any other text is a declared password, none shows the
// default one; the second password is shown whatever the state.
TEST_F(FirmyTest, ThePortalLoginShowsThePasswordsState) {
    TdmFirmy dm;
    const int klucz = Zapisana(dm, QStringLiteral("Z portalem"), QStringLiteral("6660002222"));
    const QString login = QStringLiteral("F") + EncodeNumber(klucz);
    // The stored password and what the row shows of it.
    const std::pair<QVariant, QString> przypadki[] = {
        {QStringLiteral("!!!!!!!!!"), QStringLiteral("Hasło zablokowane")},
        {QStringLiteral("!!!!!!!!"), QStringLiteral("Hasło zadeklarowano")},
        {QVariant(),
         QStringLiteral("Domyślne hasło : ") + ScrambleText(login + u'F', RotatedKey(klucz % 13))},
    };
    dm.Firmy()->KvnDataSetCustomState().WriteAsBoolean(QStringLiteral("PRAWA"), QStringLiteral("IFIRMA"),
                                                       true);
    for (const auto& [haslo, pokazane] : przypadki) {
        Db().Exec("UPDATE Firmy SET IHASLO = :h WHERE KLUCZ = :k", {haslo, klucz});
        dm.FirmyWyczysc();
        dm.FirmyOtworz(klucz);
        const KvnDataSet& d = *dm.Firmy();
        EXPECT_EQ(TekstSurowy(d, "iLoginKlucz"), login);
        EXPECT_EQ(TekstSurowy(d, "iLoginHaslo"), pokazane) << haslo.toString().toStdString();
        EXPECT_EQ(TekstSurowy(d, "iLoginHasloDod"), ScrambleText(login + u'F', RotatedKey(klucz % 11)));
    }
    // Without the right nothing of the portal is shown.
    dm.Firmy()->KvnDataSetCustomState().WriteAsBoolean(QStringLiteral("PRAWA"), QStringLiteral("IFIRMA"),
                                                       false);
    dm.FirmyWyczysc();
    dm.FirmyOtworz(klucz);
    EXPECT_EQ(TekstSurowy(*dm.Firmy(), "iLoginKlucz"), QString());
}

TEST_F(FirmyTest, CertificatePasswordsAreStoredSealedAndShownMasked) {
    QTemporaryDir folder;
    const QString plik = folder.filePath(QStringLiteral("klucz"));
    QFile klucz(plik);
    ASSERT_TRUE(klucz.open(QIODevice::WriteOnly));
    klucz.write(QByteArray(32, '\x5a').toHex());
    klucz.close();
    program->IniFile.WriteAsString(QStringLiteral("INSTALACJA"), QStringLiteral("PlikKlucza"), plik);

    TdmFirmy dm;
    const int stara = Zapisana(dm, QStringLiteral("Z hasłem"), QStringLiteral("6660001111"));
    // A value stored in the older form: the Base64 text of the password. The credentials are not
    // the register's row any more: saving the firm leaves them alone.
    const QByteArray cert("PEM\x00\x01", 5);
    Db().Exec("INSERT INTO FIRMY_POSWIADCZENIA (FIRMA, P1_CERT_P1, P1_HASLO) VALUES (:k, :c, :h)",
              {stara, cert, QString::fromLatin1(QByteArray("tajne-hasło").toBase64())});
    dm.FirmyOtworz(stara);
    EXPECT_EQ(dm.Firmy()->FindField(QStringLiteral("P1_HASLO")), nullptr);
    dm.Firmy()->Edit();
    Set(*dm.Firmy(), "NAZWA", QStringLiteral("Z hasłem i zmianą"));
    dm.FirmyZapisz();
    const auto stored = [&](const char* kolumna) {
        return Db().Select(
            QStringLiteral("SELECT %1 FROM FIRMY_POSWIADCZENIA WHERE FIRMA = :k").arg(QLatin1String(kolumna)),
            {stara});
    };
    EXPECT_EQ(KvnSekrety::Odczytaj(stored("P1_HASLO").toString()), QStringLiteral("tajne-hasło"));

    dm.PoswiadczeniaP1Otworz(stara);
    KvnDataSet& p = *dm.PoswiadczeniaP1();
    KvnField& haslo = p.FieldByName(QStringLiteral("P1_HASLO"));
    EXPECT_EQ(haslo.DisplayText(), QStringLiteral("***"));
    EXPECT_EQ(p.FieldByName(QStringLiteral("P1_HASLO_TLS")).DisplayText(), QString());
    EXPECT_EQ(KvnSekrety::Odczytaj(haslo.AsString()), QStringLiteral("tajne-hasło"));
    // Saved as it is, the older form is sealed.
    p.Edit();
    Set(p, "P1_HASLO", QStringLiteral("***"));
    dm.PoswiadczeniaP1Zapisz();
    const QString zapisane = stored("P1_HASLO").toString();
    EXPECT_TRUE(KvnSekrety::Zabezpieczone(zapisane)) << zapisane.toStdString();
    EXPECT_FALSE(zapisane.contains(QStringLiteral("tajne")));
    EXPECT_EQ(KvnSekrety::Odczytaj(zapisane), QStringLiteral("tajne-hasło"));
    EXPECT_EQ(stored("P1_CERT_P1").toByteArray(), cert);

    // Typed text replaces it; the mask typed back keeps it.
    dm.PoswiadczeniaP1()->Edit();
    Set(*dm.PoswiadczeniaP1(), "P1_HASLO_TLS", QStringLiteral("nowe"));
    Set(*dm.PoswiadczeniaP1(), "P1_HASLO", QStringLiteral("***"));
    dm.PoswiadczeniaP1Zapisz();
    EXPECT_EQ(KvnSekrety::Odczytaj(stored("P1_HASLO_TLS").toString()), QStringLiteral("nowe"));
    EXPECT_EQ(stored("P1_HASLO").toString(), zapisane);

    // Another key does not read the value.
    klucz.open(QIODevice::WriteOnly);
    klucz.write(QByteArray(32, '\x11').toHex());
    klucz.close();
    EXPECT_THROW(KvnSekrety::Odczytaj(zapisane), EKvnError);
}

} // namespace
