#include "clinic/dDeklaracjeNFZ.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnParamList.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include "testsupport/ErrorText.h"
#include "testsupport/db/SessionTestBed.h"

#include <functional>
#include <gtest/gtest.h>
#include <tuple>

namespace {

constexpr int kPacjent = 9911;
constexpr int kLekarz = 9912;
constexpr int kPoradnia = 9913;

class DeklaracjeNFZTest : public SysdbaSessionTest {
protected:
    DeklaracjeNFZTest() : SysdbaSessionTest(TestProgram::Bound) {}

    // The database refuses to delete a version marked so, as it would one held by a settlement.
    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        database->Exec(QStringLiteral("CREATE EXCEPTION KVN_TEST_DEKLARACJA 'Deklaracja rozliczona'"));
        database->Exec(
            QStringLiteral("CREATE TRIGGER KVN_TEST_DEKLARACJA_USUN FOR DeklaracjeNFZ BEFORE DELETE AS "
                           "BEGIN IF (OLD.KAPITACJA = 'X') THEN EXCEPTION KVN_TEST_DEKLARACJA; END"));
    }

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        Db().Exec(QStringLiteral("DELETE FROM DeklaracjeNFZ"));
        Db().Exec(QStringLiteral(
                      "UPDATE OR INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, PESEL, PLEC, ADRMIEJSCOWOSC, "
                      "ADRDOM, MSZMIEJSCOWOSC, MSZDOM) VALUES (?, 'Nowak', 'Anna', '80010112345', 'K', "
                      "'Radom', '1', 'Kielce', '7') MATCHING (KLUCZ)"),
                  {kPacjent});
        m_dm = std::make_unique<TdmDeklaracjeNFZ>();
        TKvnDataSetProvider* provider = nullptr;
        m_pacjenci = NowyZbiorRejestru(m_dm.get(), QStringLiteral("Pacjenci"), provider);
        m_pacjenci->QuickExecSQL({QStringLiteral("SELECT * FROM Pacjenci WHERE klucz = :k")}, {kPacjent});
        m_dm->SetPacjenci(m_pacjenci);
    }

    void TearDown() override {
        m_dm.reset();
        SysdbaSessionTest::TearDown();
    }

    TKvnClientDataSet& D() { return *m_dm->DeklaracjeNFZ(); }

    // A new declaration of the list with carer and facility, saved.
    int Zapisana(int typListy) {
        m_dm->DeklaracjeNFZNowa(*m_pacjenci, typListy);
        D().FieldByName(QStringLiteral("OPIEKUN")).SetAsInteger(kLekarz);
        D().FieldByName(QStringLiteral("PLACOWKA")).SetAsInteger(kPoradnia);
        m_dm->DeklaracjeNFZZapisz();
        return Liczba(D(), "NUMER");
    }

    QVariant Koniec(int numer, int wersja) {
        return Db().Select(QStringLiteral("SELECT KONIEC FROM DeklaracjeNFZ WHERE NUMER = ? AND WERSJA = ?"),
                           {QString::number(numer), wersja});
    }

    std::unique_ptr<TdmDeklaracjeNFZ> m_dm;
    TKvnClientDataSet* m_pacjenci = nullptr;
};

TEST_F(DeklaracjeNFZTest, ANewDeclarationIsRefusedUntilItsDataIsComplete) {
    // Saved unchanged: no carer yet.
    m_dm->DeklaracjeNFZNowa(*m_pacjenci, 1);
    EXPECT_EQ(Tekst(D(), "LISTA"), QStringLiteral("L"));
    EXPECT_EQ(Tekst(D(), "PODTYP"), QStringLiteral("N"));
    // The residence address is the one declared when it has a town and a house.
    EXPECT_EQ(Tekst(D(), "ADRMIEJSCOWOSC"), QStringLiteral("Kielce"));
    EXPECT_EQ(Blad([&] { m_dm->DeklaracjeNFZZapisz(); }), QStringLiteral("Brak opiekuna w deklaracji"));
    m_dm->DeklaracjeNFZAnuluj();
    // The diabetes list is not made by a new declaration: no list kind.
    m_dm->DeklaracjeNFZNowa(*m_pacjenci, 5);
    D().FieldByName(QStringLiteral("OPIEKUN")).SetAsInteger(kLekarz);
    D().FieldByName(QStringLiteral("PLACOWKA")).SetAsInteger(kPoradnia);
    EXPECT_EQ(Blad([&] { m_dm->DeklaracjeNFZZapisz(); }), QStringLiteral("Brak typu deklaracji"));
    m_dm->DeklaracjeNFZAnuluj();
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM DeklaracjeNFZ")), 0);
}

TEST_F(DeklaracjeNFZTest, ASecondOpenDeclarationOfTheListOverlaps) {
    Zapisana(1);
    m_dm->DeklaracjeNFZNowa(*m_pacjenci, 1);
    D().FieldByName(QStringLiteral("OPIEKUN")).SetAsInteger(kLekarz);
    D().FieldByName(QStringLiteral("PLACOWKA")).SetAsInteger(kPoradnia);
    EXPECT_EQ(Blad([&] { m_dm->DeklaracjeNFZZapisz(); }),
              QStringLiteral("Nałożenie okresu ważności z inną deklaracją"));
    m_dm->DeklaracjeNFZAnuluj();
    // Another list does not overlap.
    Zapisana(2);
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM DeklaracjeNFZ WHERE PACJENT = ?"), {kPacjent}),
              2);
}

TEST_F(DeklaracjeNFZTest, ChangingTheListEmptiesCarerAndFacility) {
    const int numer = Zapisana(1);
    m_dm->DeklaracjeNFZOtworz(numer);
    D().Edit();
    D().FieldByName(QStringLiteral("LISTA")).SetAsString(QStringLiteral("P"));
    EXPECT_EQ(Liczba(D(), "OPIEKUN"), 0);
    EXPECT_EQ(Liczba(D(), "PLACOWKA"), 0);
    m_dm->DeklaracjeNFZAnuluj();
}

TEST_F(DeklaracjeNFZTest, VersionsCloseAndReopenOnlyFromTheNewest) {
    const int numer = Zapisana(1);
    const QDateTime wczoraj(KvnClock::Instance().Now().date().addDays(-1), QTime());
    m_dm->DeklaracjeNFZOtworz(numer);
    m_dm->DeklaracjeNFZWersjaPlus(*m_pacjenci);
    EXPECT_EQ(Koniec(numer, 1).toDateTime(), wczoraj);
    EXPECT_TRUE(Koniec(numer, 2).isNull());

    // A refused delete of version 2 leaves version 1 closed.
    Db().Exec(QStringLiteral("UPDATE DeklaracjeNFZ SET KAPITACJA = 'X' WHERE NUMER = ? AND WERSJA = 2"),
              {QString::number(numer)});
    m_dm->DeklaracjeNFZOtworz(numer);
    ASSERT_TRUE(D().Locate(QStringLiteral("WERSJA"), 2));
    EXPECT_FALSE(Blad([&] { m_dm->DeklaracjeNFZUsun(); }).isEmpty());
    EXPECT_EQ(Koniec(numer, 1).toDateTime(), wczoraj);
    EXPECT_EQ(D().RecordCount(), 2);

    // Deleted: version 1 is open again.
    Db().Exec(QStringLiteral("UPDATE DeklaracjeNFZ SET KAPITACJA = NULL WHERE NUMER = ?"),
              {QString::number(numer)});
    m_dm->DeklaracjeNFZOtworz(numer);
    ASSERT_TRUE(D().Locate(QStringLiteral("WERSJA"), 2));
    m_dm->DeklaracjeNFZUsun();
    EXPECT_TRUE(Koniec(numer, 1).isNull());

    // A middle version goes without reopening the one before it while a later one stays open.
    Db().Exec(QStringLiteral("UPDATE DeklaracjeNFZ SET KONIEC = '2026-01-01' WHERE NUMER = ? AND WERSJA = 1"),
              {QString::number(numer)});
    Db().Exec(
        QStringLiteral("INSERT INTO DeklaracjeNFZ (NUMER, WERSJA, PACJENT, LISTA, OPIEKUN, POCZATEK, KONIEC) "
                       "VALUES (?, 2, ?, 'L', ?, '2026-01-02', '2026-02-01')"),
        {QString::number(numer), kPacjent, kLekarz});
    Db().Exec(QStringLiteral("INSERT INTO DeklaracjeNFZ (NUMER, WERSJA, PACJENT, LISTA, OPIEKUN, POCZATEK) "
                             "VALUES (?, 3, ?, 'L', ?, '2026-02-02')"),
              {QString::number(numer), kPacjent, kLekarz});
    m_dm->DeklaracjeNFZOtworz(numer);
    ASSERT_TRUE(D().Locate(QStringLiteral("WERSJA"), 2));
    m_dm->DeklaracjeNFZUsun();
    EXPECT_FALSE(Koniec(numer, 1).isNull());
    EXPECT_TRUE(Koniec(numer, 3).isNull());
}

TEST_F(DeklaracjeNFZTest, OpenConditionsAreBound) {
    Zapisana(1);
    Zapisana(2);
    TKvnOpenDataObject o;
    o.FieldByName(QStringLiteral("Pacjent"))->SetAsInteger(kPacjent);
    o.FieldByName(QStringLiteral("Pielegniarki"))->SetAsBoolean(true);
    o.FieldByName(QStringLiteral("AktualnoscDeklaracji"))->SetAsInteger(1);
    m_dm->DeklaracjeNFZOtworz(o, QStringLiteral("DK.Numer"));
    ASSERT_EQ(D().RecordCount(), 1);
    EXPECT_EQ(Tekst(D(), "LISTA"), QStringLiteral("P"));
    EXPECT_EQ(m_dm->PacjentDeklaracji(), kPacjent);
    m_dm->DeklaracjeNFZOtworz(kPacjent, QStringLiteral("L"), KvnClock::Instance().Now().date());
    EXPECT_EQ(D().RecordCount(), 1);
    m_dm->DeklaracjeNFZWyczysc();
    EXPECT_EQ(m_dm->PacjentDeklaracji(), 0);
}

} // namespace

namespace {

constexpr int kPielegniarka = 9914;
constexpr int kOpiekunka = 9915;

// The list of declarations for reports over rows written straight into the table: a doctor's, a
// nurse's and a school one of one patient, and a doctor's of another patient.
class WykazDeklaracjiTest : public DeklaracjeNFZTest {
protected:
    void SetUp() override {
        DeklaracjeNFZTest::SetUp();
        for (const char* t : {"DELETE FROM PozycjeHistoriXML", "DELETE FROM HistoriaXML",
                              "DELETE FROM Rozliczenia_deklaracji"})
            Db().Exec(QString::fromLatin1(t));
        for (const auto& [klucz, nazwisko, imie] :
             {std::tuple{kLekarz, "Kowalski", "Jan"}, std::tuple{kPielegniarka, "Zielińska", "Ewa"}})
            Db().Exec(QStringLiteral("UPDATE OR INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE) VALUES (?, ?, ?) "
                                     "MATCHING (KLUCZ)"),
                      {klucz, QString::fromUtf8(nazwisko), QString::fromUtf8(imie)});
        Db().Exec(QStringLiteral("UPDATE OR INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, PESEL, BLEDY_NFZ) "
                                 "VALUES (?, 'Opiekuńska', 'Halina', '75020212345', 'P7') MATCHING (KLUCZ)"),
                  {kOpiekunka});
        Db().Exec(QStringLiteral("UPDATE Pacjenci SET ZGLASZAJACY = ?, BLEDY_NFZ = NULL WHERE KLUCZ = ?"),
                  {kOpiekunka, kPacjent});
        Wiersz(1001, 1, kPacjent, "L", kLekarz, QDate(2025, 1, 10), QDate(2026, 3, 1), "D1;D2");
        Wiersz(1001, 2, kPacjent, "L", kLekarz, QDate(2026, 3, 1), {}, {});
        Wiersz(1002, 1, kPacjent, "P", kPielegniarka, QDate(2025, 6, 1), {}, {});
        Wiersz(1003, 1, kPacjent, "S", kPielegniarka, QDate(2025, 9, 1), {}, {});
        Wiersz(1004, 1, kOpiekunka, "L", kLekarz, QDate(2024, 2, 1), {}, {});
    }

    void Wiersz(int numer, int wersja, int pacjent, const char* lista, int opiekun, const QDate& od,
                const QDate& koniec, const QString& bledy) {
        Db().Exec(QStringLiteral(
                      "INSERT INTO DeklaracjeNFZ (KLUCZ, NUMER, WERSJA, PACJENT, LISTA, OPIEKUN, PLACOWKA, "
                      "POCZATEK, KONIEC, NAZWISKO, IMIE, PESEL, DATAURODZENIA, ADRMIEJSCOWOSC, ADRDOM, "
                      "BLEDY_NFZ, ZGLASZAJACY) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'Anna', ?, ?, 'Radom', "
                      "'1', ?, ?)"),
                  {numer * 10 + wersja, QString::number(numer), wersja, pacjent, QString::fromLatin1(lista),
                   opiekun, kPoradnia, QDateTime(od, QTime()),
                   koniec.isValid() ? QVariant(QDateTime(koniec, QTime())) : QVariant(),
                   pacjent == kPacjent ? QStringLiteral("Nowak") : QStringLiteral("Opiekuńska"),
                   pacjent == kPacjent ? QStringLiteral("80010112345") : QStringLiteral("75020212345"),
                   QDateTime(QDate(1980, 1, 1), QTime()), bledy.isEmpty() ? QVariant() : QVariant(bledy),
                   pacjent == kPacjent ? QVariant(kOpiekunka) : QVariant()});
    }

    TKvnClientDataSet& W() { return *m_dm->WykazDeklaracjiNFZ(); }

    // "numer/wersja" of the listed rows in their order.
    QString Numery(const std::function<void(TKvnOpenDataObject&)>& warunki) {
        TKvnOpenDataObject o;
        warunki(o);
        m_dm->WykazDeklaracjiNFZOtworz(o);
        QStringList n;
        for (W().First(); !W().Eof(); W().Next())
            n << Tekst(W(), "NUMER") + u'/' + QString::number(Liczba(W(), "WERSJA"));
        return n.join(u' ');
    }
};

TEST_F(WykazDeklaracjiTest, TheConditionsChooseTheRowsAndTheirValuesAreBound) {
    const auto pole = [](TKvnOpenDataObject& o, const char* nazwa) {
        return o.FieldByName(QString::fromLatin1(nazwa));
    };
    const struct {
        const char* opis;
        std::function<void(TKvnOpenDataObject&)> warunki;
        const char* numery;
    } przypadki[] = {
        {"all", [](TKvnOpenDataObject&) {}, "1001/1 1001/2 1002/1 1003/1 1004/1"},
        {"the patient's valid ones",
         [&](TKvnOpenDataObject& o) {
             pole(o, "Pacjent")->SetAsInteger(kPacjent);
             pole(o, "AktualnoscDeklaracji")->SetAsInteger(1);
             pole(o, "StanNaDeklaracji")->SetAsDateTime(QDateTime(QDate(2026, 3, 10), QTime()));
         },
         "1001/2 1002/1 1003/1"},
        {"nurses and midwives",
         [&](TKvnOpenDataObject& o) {
             pole(o, "Pielegniarki")->SetAsBoolean(true);
             pole(o, "Polozne")->SetAsBoolean(true);
         },
         "1002/1"},
        {"the newest versions", [&](TKvnOpenDataObject& o) { pole(o, "OstatnieWersje")->SetAsBoolean(true); },
         "1001/2 1002/1 1003/1 1004/1"},
        {"a failed test of the declaration",
         [&](TKvnOpenDataObject& o) {
             pole(o, "UwzgledniajBledyNFZ")->SetAsBoolean(true);
             pole(o, "ListaBledowNFZ")->SetAsString(QStringLiteral("X9;D2"));
         },
         "1001/1"},
        {"a failed test of the patient",
         [&](TKvnOpenDataObject& o) {
             pole(o, "UwzgledniajBledyNFZ")->SetAsBoolean(true);
             pole(o, "ListaBledowNFZ")->SetAsString(QStringLiteral("P7"));
         },
         "1004/1"},
        {"a code is a value, never SQL",
         [&](TKvnOpenDataObject& o) {
             pole(o, "UwzgledniajBledyNFZ")->SetAsBoolean(true);
             pole(o, "ListaBledowNFZ")->SetAsString(QStringLiteral("D1' OR '1' = '1"));
         },
         ""},
        {"a typed condition with its values",
         [&](TKvnOpenDataObject& o) {
             pole(o, "Sql")->SetAsString(QStringLiteral("DK.Lista = ? AND DK.Opiekun = ?"));
             pole(o, "SqlParams")->SetAsString(QStringLiteral("S\n%1").arg(kPielegniarka));
         },
         "1003/1"},
        {"confirmed in March",
         [&](TKvnOpenDataObject& o) {
             pole(o, "WgWeryfikacjiDeklaracji")->SetAsInteger(1);
             pole(o, "StatusPotwierdzenia")->SetAsInteger(0);
             pole(o, "RokWeryfikacji")->SetAsInteger(2026);
             pole(o, "MiesiacWeryfikacji")->SetAsInteger(3);
         },
         "1002/1"},
        {"rejected in March for 1007",
         [&](TKvnOpenDataObject& o) {
             pole(o, "WgWeryfikacjiDeklaracji")->SetAsInteger(2);
             pole(o, "StatusWeryfikacji")->SetAsInteger(1);
             pole(o, "ListaBledowWeryfikacjiNFz")->SetAsString(QStringLiteral("1007"));
             pole(o, "RokWeryfikacji")->SetAsInteger(2026);
             pole(o, "MiesiacWeryfikacji")->SetAsInteger(3);
         },
         "1004/1"},
        {"never verified in March",
         [&](TKvnOpenDataObject& o) {
             pole(o, "WgWeryfikacjiDeklaracji")->SetAsInteger(2);
             pole(o, "StatusWeryfikacji")->SetAsInteger(4);
             pole(o, "RokWeryfikacji")->SetAsInteger(2026);
             pole(o, "MiesiacWeryfikacji")->SetAsInteger(3);
         },
         "1001/1 1001/2 1002/1 1003/1"},
    };
    Db().Exec(QStringLiteral("INSERT INTO HistoriaXML (KLUCZ, PACJENT, TYP) VALUES (77, ?, 'D')"),
              {kPacjent});
    Db().Exec(QStringLiteral("INSERT INTO HistoriaXML (KLUCZ, PACJENT, TYP) VALUES (78, ?, 'D')"),
              {kOpiekunka});
    Db().Exec(QStringLiteral("INSERT INTO PozycjeHistoriXML (HISTORIAXML, LP, DEKLARACJA, WERSJA_DEKLARACJI, "
                             "OPIS_KOMUNIKATU, ROK, "
                             "MIESIAC, POPRAWNOSC) VALUES (77, 1, 1002, 1, 'PD', 2026, 3, 'T')"));
    Db().Exec(QStringLiteral(
        "INSERT INTO PozycjeHistoriXML (HISTORIAXML, LP, DEKLARACJA, WERSJA_DEKLARACJI, OPIS_KOMUNIKATU, "
        "ROK, "
        "MIESIAC, POPRAWNOSC, KOD_WERYFIKACJI) VALUES (78, 1, 1004, 1, 'WRD', 2026, 3, 'N', '1007')"));
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        EXPECT_EQ(Numery(p.warunki), QString::fromLatin1(p.numery));
    }
}

TEST_F(WykazDeklaracjiTest, TheListDescribesEachRowAndTheCollectiveRowLeavesSchoolOut) {
    TKvnParamList& stan = W().KvnDataSetCustomState();
    stan.WriteAsString(QStringLiteral("STAN"), QStringLiteral("LWiek6"), QStringLiteral("L"));
    stan.WriteAsInteger(QStringLiteral("STAN"), QStringLiteral("Wiek6"), 6);
    stan.WriteAsInteger(QStringLiteral("STAN"), QStringLiteral("Wiek18"), 18);
    Db().Exec(QStringLiteral("UPDATE DeklaracjeNFZ SET POSW_DRUKU_E = 'E-123' WHERE NUMER = '1002'"));
    Numery([](TKvnOpenDataObject& o) {
        o.FieldByName(QStringLiteral("Pacjent"))->SetAsInteger(kPacjent);
        o.FieldByName(QStringLiteral("StanNaDeklaracji"))
            ->SetAsDateTime(QDateTime(QDate(2026, 3, 10), QTime()));
    });
    ASSERT_TRUE(W().Locate(QStringLiteral("NUMER;WERSJA"), QVariantList{QStringLiteral("1001"), 1}));
    EXPECT_EQ(W().FieldByName(QStringLiteral("OSOBYNAZWIMIE")).AsString(), QStringLiteral("Kowalski Jan"));
    EXPECT_EQ(W().FieldByName(QStringLiteral("NazwiskoImie")).AsString(), QStringLiteral("Nowak Anna"));
    EXPECT_EQ(W().FieldByName(QStringLiteral("OpisZglaszajacego")).AsString(),
              QStringLiteral("Opiekuńska Halina"));
    EXPECT_FALSE(W().FieldByName(QStringLiteral("PoprawnyPesel")).AsBoolean()) << "a bad checksum";
    EXPECT_TRUE(W().FieldByName(QStringLiteral("JestAdres")).AsBoolean());
    EXPECT_EQ(W().FieldByName(QStringLiteral("NrGrupyWiekowej")).AsString(), QStringLiteral("3"))
        << "46 years on the list's day, above the second limit";
    EXPECT_EQ(W().FieldByName(QStringLiteral("GrupaWiekowa")).AsString(), QStringLiteral("Od 19 lat"));
    EXPECT_EQ(W().FieldByName(QStringLiteral("DataZlozenia")).AsDateTime().date(), QDate(2025, 1, 10));
    EXPECT_TRUE(W().FieldByName(QStringLiteral("Bledna")).AsBoolean())
        << "version 1 ends on the day version 2 starts";
    ASSERT_TRUE(W().Locate(QStringLiteral("NUMER;WERSJA"), QVariantList{QStringLiteral("1002"), 1}));
    EXPECT_FALSE(W().FieldByName(QStringLiteral("Bledna")).AsBoolean());
    EXPECT_EQ(W().FieldByName(QStringLiteral("DataZlozenia")).AsDateTime().date(), QDate(2025, 6, 1));
    EXPECT_TRUE(W().FieldByName(QStringLiteral("PoprawnyPesel")).AsBoolean())
        << "the certified E form stands in for the PESEL";

    TKvnOpenDataObject o;
    o.FieldByName(QStringLiteral("Pacjent"))->SetAsInteger(kPacjent);
    o.FieldByName(QStringLiteral("AktualnoscDeklaracji"))->SetAsInteger(1);
    m_dm->DeklaracjaZbiorczaUtworz(o);
    TKvnClientDataSet& z = *m_dm->DeklaracjaZbiorcza();
    ASSERT_EQ(z.RecordCount(), 1);
    EXPECT_EQ(Tekst(z, "NAZWISKO"), QStringLiteral("Nowak"));
    EXPECT_EQ(Tekst(z, "DeklaracjaLekarzaOpis"), QStringLiteral("Kowalski Jan"));
    EXPECT_EQ(Data(z, "DeklaracjaLekarzaData").date(), QDate(2026, 3, 1)) << "the valid version";
    EXPECT_EQ(Tekst(z, "DeklaracjaPielegniarkiOpis"), QStringLiteral("Zielińska Ewa"));
    EXPECT_TRUE(Tekst(z, "DeklaracjaPoloznejOpis").isEmpty()) << "the school declaration is not a midwife's";
    EXPECT_TRUE(Tekst(z, "DeklaracjaSzkolaOpis").isEmpty());
    EXPECT_EQ(Tekst(z, "OpisZglaszajacego"), QStringLiteral("Opiekuńska Halina"));
}

TEST_F(WykazDeklaracjiTest, TheNfzVerificationsProblemsAreListedOnRequest) {
    Db().Exec(QStringLiteral("INSERT INTO HistoriaXML (KLUCZ, PACJENT, TYP) VALUES (79, ?, 'D')"),
              {kPacjent});
    const auto pozycja = [this](int lp, int miesiac, const QString& xml) {
        Db().Exec(
            QStringLiteral("INSERT INTO PozycjeHistoriXML (HISTORIAXML, LP, DEKLARACJA, WERSJA_DEKLARACJI, "
                           "OPIS_KOMUNIKATU, ROK, MIESIAC, POPRAWNOSC, XML) VALUES (79, ?, 1002, 1, 'WRD', "
                           "2026, ?, 'N', ?)"),
            {lp, miesiac, xml});
    };
    pozycja(1, 1, QStringLiteral("<nfz:problem-dekl kod=\"1\" opis=\"Stary\"/>"));
    pozycja(2, 2,
            QStringLiteral("<x><nfz:problem-dekl kod=\"2335\" opis=\"Brak ubezpieczenia\"/>"
                           "<nfz:problem-dekl kod=\"1007\" dod-wyjasnienia=\"Inna deklaracja\"/></x>"));
    const auto problem = [this] {
        Numery(
            [](TKvnOpenDataObject& o) { o.FieldByName(QStringLiteral("Pielegniarki"))->SetAsBoolean(true); });
        return W().FieldByName(QStringLiteral("Problem_NFZ")).AsString();
    };
    EXPECT_TRUE(problem().isEmpty()) << "computed only when asked for";
    W().KvnDataSetCustomState().WriteAsBoolean(QStringLiteral("CALCULATE"), QStringLiteral("PROBLEM_NFZ"),
                                               true);
    EXPECT_EQ(problem(),
              QStringLiteral("Kod: 2335, Opis: Brak ubezpieczenia, Kod: 1007, Dod.wyj.: Inna deklaracja"))
        << "the newest month's verification";
}

TEST_F(WykazDeklaracjiTest, SettledDeclarationsOpenByTheCallersCondition) {
    Db().Exec(
        QStringLiteral("INSERT INTO Rozliczenia_deklaracji (KLUCZ, DEKLARACJA, PACJENT, ROK) VALUES (1, "
                       "1001, ?, 2026)"),
        {kPacjent});
    Db().Exec(
        QStringLiteral("INSERT INTO Rozliczenia_deklaracji (KLUCZ, DEKLARACJA, PACJENT, ROK) VALUES (2, "
                       "1004, ?, 2026)"),
        {kOpiekunka});
    m_dm->RozliczoneDeklaracjeOtworz(QStringLiteral("R.Pacjent = %1").arg(kPacjent), QStringLiteral("R.Rok"));
    ASSERT_EQ(m_dm->RozliczoneDeklaracje()->RecordCount(), 1);
    EXPECT_EQ(Liczba(*m_dm->RozliczoneDeklaracje(), "DEKLARACJA"), 1001);
    EXPECT_ANY_THROW(m_dm->RozliczoneDeklaracjeOtworz(QString(), QString())) << "a condition is required";
}

} // namespace

namespace {

TEST_F(WykazDeklaracjiTest, ADeclarationDescribesItsCarerVersionsStatusAndSchool) {
    Db().Exec(
        QStringLiteral("UPDATE OR INSERT INTO Zaklady (KLUCZ, NAZWA, NRJEDNOSTKI) VALUES (?, 'Poradnia POZ', "
                       "'0010') MATCHING (KLUCZ)"),
        {kPoradnia});
    Db().Exec(
        QStringLiteral("UPDATE OR INSERT INTO Szkoly_POZ (KLUCZ, REGON, NAZWA, ADRMIEJSCOWOSC, ADRULICA, "
                       "ADRDOM) VALUES (1, '12345678901234', 'SP 5', 'Radom', 'Szkolna', '3') MATCHING "
                       "(KLUCZ)"));
    Db().Exec(
        QStringLiteral("UPDATE DeklaracjeNFZ SET SZKOLA_REGON = '12345678901234' WHERE NUMER = '1003'"));
    // Version 1 closed the day before version 2, as a new version leaves it.
    Db().Exec(
        QStringLiteral("UPDATE DeklaracjeNFZ SET KONIEC = '2026-02-28' WHERE NUMER = '1001' AND WERSJA = 1"));
    const auto wiersz = [this](int numer, int wersja) -> TKvnClientDataSet& {
        m_dm->DeklaracjeNFZOtworz(numer);
        EXPECT_TRUE(D().Locate(QStringLiteral("WERSJA"), wersja));
        return D();
    };
    const auto pole = [](TKvnClientDataSet& d, const char* nazwa) {
        return d.FieldByName(QString::fromLatin1(nazwa)).AsString();
    };
    TKvnClientDataSet& pierwsza = wiersz(1001, 1);
    EXPECT_EQ(pole(pierwsza, "OSOBYNAZWIMIE"), QStringLiteral("Kowalski Jan"));
    EXPECT_EQ(pole(pierwsza, "NAZWAZAKLADU"), QStringLiteral("Poradnia POZ"));
    EXPECT_FALSE(pierwsza.FieldByName(QStringLiteral("OstatniaWersja")).AsBoolean());
    EXPECT_FALSE(pierwsza.FieldByName(QStringLiteral("SaWczesniejszeWersje")).AsBoolean());
    EXPECT_TRUE(pole(pierwsza, "DoWyjasnienia").isEmpty());
    EXPECT_TRUE(pole(pierwsza, "StatusNFZ").isEmpty());
    EXPECT_EQ(pole(pierwsza, "OpisStatusuNFZ"), QStringLiteral("Deklaracja nie była wysyłana do NFZ"));
    EXPECT_TRUE(pole(pierwsza, "Opis").startsWith(QStringLiteral("Deklaracja nr: 1001; ")));
    EXPECT_TRUE(pole(pierwsza, "Opis").endsWith(QStringLiteral(": Kowalski Jan")));

    Db().Exec(QStringLiteral("INSERT INTO HistoriaXML (KLUCZ, PACJENT, TYP) VALUES (80, ?, 'D')"),
              {kPacjent});
    for (const auto& [lp, komunikat, dzien] : {std::tuple{1, "WD", 3}, std::tuple{2, "PD", 5}})
        Db().Exec(
            QStringLiteral("INSERT INTO PozycjeHistoriXML (HISTORIAXML, LP, DEKLARACJA, WERSJA_DEKLARACJI, "
                           "OPIS_KOMUNIKATU, UTWORZONO) VALUES (80, ?, 1001, 2, ?, ?)"),
            {lp, QString::fromLatin1(komunikat), QDateTime(QDate(2026, 3, dzien), QTime(8, 0))});
    TKvnClientDataSet& druga = wiersz(1001, 2);
    EXPECT_TRUE(druga.FieldByName(QStringLiteral("OstatniaWersja")).AsBoolean());
    EXPECT_TRUE(druga.FieldByName(QStringLiteral("SaWczesniejszeWersje")).AsBoolean());
    EXPECT_TRUE(druga.FieldByName(QStringLiteral("OstatniaDeklaracja")).AsBoolean());
    EXPECT_TRUE(pole(druga, "DoWyjasnienia").isEmpty());
    EXPECT_EQ(pole(druga, "StatusNFZ"), QStringLiteral("PD")) << "the newest message";
    EXPECT_EQ(pole(druga, "OpisStatusuNFZ"),
              QStringLiteral("Deklaracja wysłana do NFZ i potwierdzona dnia 2026-03-05"));

    EXPECT_EQ(pole(wiersz(1003, 1), "OpisSzkoly"), QStringLiteral("SP 5, Radom, Szkolna 3"));

    // A version that began today and got yesterday as its end is erroneous; remarks come first.
    Db().Exec(QStringLiteral("UPDATE DeklaracjeNFZ SET KONIEC = '2025-05-31' WHERE NUMER = '1002'"));
    EXPECT_EQ(pole(wiersz(1002, 1), "DoWyjasnienia"), QStringLiteral("B"));
    Db().Exec(QStringLiteral("UPDATE DeklaracjeNFZ SET SAUWAGI = 'T' WHERE NUMER = '1002'"));
    EXPECT_EQ(pole(wiersz(1002, 1), "DoWyjasnienia"), QStringLiteral("?"));

    // Under BLEDYDEKLARACJI nothing but the carer and the facility is read.
    D().KvnDataSetCustomState().WriteAsBoolean(QStringLiteral("STAN"), QStringLiteral("BLEDYDEKLARACJI"),
                                               true);
    TKvnClientDataSet& bezOdczytu = wiersz(1003, 1);
    EXPECT_TRUE(pole(bezOdczytu, "OpisSzkoly").isEmpty());
    EXPECT_EQ(pole(bezOdczytu, "OSOBYNAZWIMIE"), QStringLiteral("Zielińska Ewa"));
}

} // namespace
