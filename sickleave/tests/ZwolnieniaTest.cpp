#include "sickleave/dZwolnienia.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnInteraction.h"
#include "platform/core/KvnError.h"
#include "testsupport/db/HeldRowWrite.h"
#include "testsupport/db/SessionTestBed.h"

#include <gtest/gtest.h>

namespace {

constexpr int kPacjent = 9101;
constexpr int kKrewny = 9102;
constexpr int kPobyt = 9103;
constexpr int kZaklad = 9104;
constexpr int kLekarz = 9105;

class ZwolnieniaTest : public SysdbaSessionTest {
protected:
    ZwolnieniaTest() : SysdbaSessionTest(TestProgram::Bound) {}

    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        database->Exec(
            QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, PESEL) VALUES (:k, 'Bąk', "
                           "'Anna', '80010112345')"),
            {kPacjent});
        database->Exec(
            QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, NIP, DATAURODZENIA) VALUES (:k, "
                           "'Lis', 'Jan', '1234563218', '2010-05-01')"),
            {kKrewny});
        database->Exec(
            QStringLiteral("INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE, SYMBOL) VALUES (:k, 'Nowak', "
                           "'Ewa', '1234567')"),
            {kLekarz});
    }

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        database->Exec(QStringLiteral("DELETE FROM Dokumenty_zwolnienia"));
        database->Exec(QStringLiteral("DELETE FROM Wysylka_zwolnienia"));
        database->Exec(QStringLiteral("DELETE FROM Platnicy_zwolnienia"));
        database->Exec(QStringLiteral("DELETE FROM Zwolnienia"));
        database->Exec(QStringLiteral("DELETE FROM Numery_serii WHERE Seria STARTING WITH 'ZWOLNIENIA.'"));
    }

    static void Obiekt(TKvnOpenDataObject& o, int pobyt = kPobyt) {
        o.FieldByName(QStringLiteral("pacjent"))->SetAsInteger(kPacjent);
        o.FieldByName(QStringLiteral("pobyt"))->SetAsInteger(pobyt);
        o.FieldByName(QStringLiteral("zaklad"))->SetAsInteger(kZaklad);
        o.FieldByName(QStringLiteral("wizyta"))->SetAsInteger(0);
        o.FieldByName(QStringLiteral("WarunkiZwolnienPacjenta"))->SetAsInteger(1);
    }

    // A stored certificate of the patient with its period and disease code; its LP.
    static int Zapisz(TdmZwolnienia& dm, const QDate& od, const QDate& doDnia, const QString& choroba,
                      int pobyt = kPobyt) {
        TKvnOpenDataObject o;
        Obiekt(o, pobyt);
        dm.ZwolnieniaAppend(o, choroba);
        KvnDataSet& z = *dm.Zwolnienia();
        z.FieldByName(QStringLiteral("ODDNIA")).SetAsDateTime(QDateTime(od, {}));
        z.FieldByName(QStringLiteral("DODNIA")).SetAsDateTime(QDateTime(doDnia, {}));
        dm.ZwolnieniaZapisz();
        return z.FieldByName(QStringLiteral("LP")).AsInteger();
    }
};

TEST_F(ZwolnieniaTest, WithoutADoctorNothingIsAppended) {
    TdmZwolnienia dm;
    TKvnOpenDataObject o;
    Obiekt(o);
    try {
        dm.ZwolnieniaAppend(o, {});
        FAIL() << "appended without a doctor";
    } catch (const EKvnError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Brak danych o lekarzu"));
    }
    EXPECT_FALSE(dm.Zwolnienia()->Active() && dm.Zwolnienia()->State() == KvnDataSetState::Insert);
}

TEST_F(ZwolnieniaTest, CertificatesAreNumberedPerStayAndDocumentsGiveTheirReferences) {
    TdmZwolnienia dm;
    dm.Lekarz = kLekarz;
    const QDate d(2026, 3, 2);
    EXPECT_EQ(Zapisz(dm, d, d, QStringLiteral("J10")), 1);
    EXPECT_EQ(Zapisz(dm, d, d, QStringLiteral("J10")), 2);
    EXPECT_EQ(Zapisz(dm, d, d, QStringLiteral("J10"), kPobyt + 100), 1);

    dm.PrzydzielNumerZwolnienia();
    const int numer = Liczba(*dm.Zwolnienia(), "NUMER");
    ASSERT_GT(numer, 0);
    dm.PrzydzielNumerZwolnienia();
    EXPECT_EQ(Liczba(*dm.Zwolnienia(), "NUMER"), numer) << "a number stays";

    dm.PlatnicyAppend();
    dm.Platnicy()->FieldByName(QStringLiteral("NIP")).SetAsString(QStringLiteral("1234563218"));
    dm.PlatnicyZapisz();
    EXPECT_EQ(Liczba(*dm.Platnicy(), "LP"), 1);
    dm.WysylkiAppend(1, QDateTime(d, {}));
    dm.WysylkiZapisz();
    EXPECT_EQ(Liczba(*dm.Wysylki(), "WYSYLKA"), 1);
    const QStringList oczekiwane[] = {{"0", "1", "2"}, {"3", "4", "5"}};
    for (int lp = 1; lp <= 2; ++lp) {
        dm.DokumentyAppend();
        dm.DokumentyZapisz();
        const KvnDataSet& dok = *dm.Dokumenty();
        EXPECT_EQ(Liczba(dok, "LP"), lp);
        EXPECT_EQ((QStringList{Tekst(dok, "NRREFPACZ"), Tekst(dok, "NRREFORYG"), Tekst(dok, "NRREFKOPIA")}),
                  oczekiwane[lp - 1]);
    }
}

// Another workstation saving a certificate of the same stay at the same moment holds the stay's
// series until it commits: this one waits and numbers after it, where the largest stored number
// plus one would have given the same number twice.
TEST_F(ZwolnieniaTest, AnotherWorkstationsCertificateOfTheStayIsNumberedPast) {
    TdmZwolnienia dm;
    dm.Lekarz = kLekarz;
    const QDate d(2026, 3, 2);
    ASSERT_EQ(Zapisz(dm, d, d, QStringLiteral("J10")), 1);
    const QString seria = QStringLiteral("ZWOLNIENIA.LP.%1.%2.%3").arg(kPobyt).arg(kZaklad).arg(kPacjent);
    HeldRowWrite inna(
        database->Connection(),
        QStringLiteral("EXECUTE BLOCK (s VARCHAR(100) = ?, p INTEGER = ?, b INTEGER = ?, z INTEGER = ?) "
                       "AS BEGIN "
                       "UPDATE Numery_serii SET Licznik = Licznik + 1 WHERE Seria = :s; "
                       "INSERT INTO Zwolnienia (NUMER, PACJENT, POBYT, ZAKLAD, WIZYTA, LP, DLAKOGO) "
                       "VALUES (GEN_ID(GET_UNIQUE_KEY_GEN, 1), :p, :b, :z, 0, 2, :p); END"),
        {seria, kPacjent, kPobyt, kZaklad});
    inna.CommitAfter(400);
    EXPECT_EQ(Zapisz(dm, d, d, QStringLiteral("J10")), 3);
}

TEST_F(ZwolnieniaTest, OpensByTheChosenConditions) {
    {
        TdmZwolnienia dm;
        dm.Lekarz = kLekarz;
        for (int pobyt : {kPobyt, kPobyt + 1})
            Zapisz(dm, QDate(2026, 3, 2), QDate(2026, 3, 4), QStringLiteral("J10"), pobyt);
    }
    // The first is dated on the admission day, the second ten days later.
    database->Exec(QStringLiteral("UPDATE Zwolnienia SET DATA = IIF(POBYT = :p, '2026-03-02 00:00', "
                                  "'2026-03-12 00:00')"),
                   {kPobyt});
    const struct {
        const char* what;
        int pacjent, warunki, pobyt;
        QDate przyjecie, od, doDnia;
        int wiersze; // -1: not opened
    } cases[] = {
        {"no patient", 0, 1, 0, {}, {}, {}, -1},
        {"all", kPacjent, 1, 0, {}, {}, {}, 2},
        {"the current stay", kPacjent, 0, kPobyt + 1, {}, {}, {}, 1},
        {"no stay: the admission day", kPacjent, 0, 0, {2026, 3, 2}, {}, {}, 1},
        {"a period, its last day included", kPacjent, 2, 0, {}, {2026, 3, 3}, {2026, 3, 12}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TdmZwolnienia dm;
        TKvnOpenDataObject o;
        o.FieldByName(QStringLiteral("Pacjent"))->SetAsInteger(c.pacjent);
        o.FieldByName(QStringLiteral("Pobyt"))->SetAsInteger(c.pobyt);
        o.FieldByName(QStringLiteral("WarunkiZwolnienPacjenta"))->SetAsInteger(c.warunki);
        o.FieldByName(QStringLiteral("DataPrzyjecia"))->SetAsDateTime(QDateTime(c.przyjecie, QTime(10, 0)));
        o.FieldByName(QStringLiteral("DataOdZwolnienPacjenta"))->SetAsDateTime(QDateTime(c.od, {}));
        o.FieldByName(QStringLiteral("DataDoZwolnienPacjenta"))->SetAsDateTime(QDateTime(c.doDnia, {}));
        dm.ZwolnieniaOtworz(o, true);
        EXPECT_EQ(dm.Zwolnienia()->Active() ? dm.Zwolnienia()->RecordCount() : -1, c.wiersze);
    }
}

// Two certificates of one stay written in two visits: the visit narrows the current list only,
// the whole list and a period show both.
TEST_F(ZwolnieniaTest, TheVisitNarrowsOnlyTheCurrentCertificates) {
    {
        TdmZwolnienia dm;
        dm.Lekarz = kLekarz;
        for (int i = 0; i < 2; ++i)
            Zapisz(dm, QDate(2026, 3, 2), QDate(2026, 3, 4), QStringLiteral("J10"));
    }
    database->Exec(QStringLiteral("UPDATE Zwolnienia SET WIZYTA = LP, DATA = '2026-03-02 00:00'"));
    const struct {
        const char* what;
        int warunki;
        int wiersze;
    } cases[] = {
        {"the current ones: this visit's", 0, 1},
        {"all", 1, 2},
        {"a period", 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TdmZwolnienia dm;
        TKvnOpenDataObject o;
        Obiekt(o);
        o.FieldByName(QStringLiteral("wizyta"))->SetAsInteger(1);
        o.FieldByName(QStringLiteral("WarunkiZwolnienPacjenta"))->SetAsInteger(c.warunki);
        o.FieldByName(QStringLiteral("DataOdZwolnienPacjenta"))
            ->SetAsDateTime(QDateTime(QDate(2026, 3, 1), {}));
        o.FieldByName(QStringLiteral("DataDoZwolnienPacjenta"))
            ->SetAsDateTime(QDateTime(QDate(2026, 3, 2), {}));
        dm.ZwolnieniaOtworz(o, true);
        EXPECT_EQ(dm.Zwolnienia()->RecordCount(), c.wiersze);
    }
}

TEST_F(ZwolnieniaTest, ChecksBeforePost) {
    const struct {
        const char* what;
        int dlaKogo;
        const char* krewny;
        QDate od, doDnia;
        QString blad;
    } cases[] = {
        {"a family member as own illness",
         kKrewny,
         "0",
         {2026, 3, 2},
         {2026, 3, 2},
         QStringLiteral("Błedne wskazanie dla kogo jest zwolnienie")},
        {"end before start",
         kPacjent,
         "0",
         {2026, 3, 3},
         {2026, 3, 2},
         QStringLiteral("Data końca zwolnienia wcześniejsza od daty początku")},
        {"a family member cared for", kKrewny, "1", {2026, 3, 2}, {2026, 3, 2}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TdmZwolnienia dm;
        dm.Lekarz = kLekarz;
        TKvnOpenDataObject o;
        Obiekt(o);
        dm.ZwolnieniaAppend(o, QStringLiteral("j10"));
        KvnDataSet& z = *dm.Zwolnienia();
        z.FieldByName(QStringLiteral("DLAKOGO")).SetAsInteger(c.dlaKogo);
        z.FieldByName(QStringLiteral("KREWNY")).SetAsString(QString::fromLatin1(c.krewny));
        z.FieldByName(QStringLiteral("ODDNIA")).SetAsDateTime(QDateTime(c.od, {}));
        z.FieldByName(QStringLiteral("DODNIA")).SetAsDateTime(QDateTime(c.doDnia, {}));
        QString blad;
        try {
            dm.ZwolnieniaZapisz();
        } catch (const EKvnError& e) {
            blad = QString::fromUtf8(e.what());
        }
        EXPECT_EQ(blad, c.blad);
        if (c.blad.isEmpty()) {
            EXPECT_EQ(Tekst(z, "CHOROBA"), QStringLiteral("J10"));
            EXPECT_EQ(Tekst(z, "UbNazwiskoImie"), QStringLiteral("Lis Jan"));
            EXPECT_EQ(Tekst(z, "UbTypDowodu"), QStringLiteral("1")) << "no PESEL: the NIP";
            EXPECT_EQ(Tekst(z, "LekOpis"), QStringLiteral("Nowak Ewa"));
        } else {
            EXPECT_EQ(z.State(), KvnDataSetState::Insert) << "the row stays in edit";
            dm.ZwolnieniaAnuluj();
        }
    }
}

TEST_F(ZwolnieniaTest, AChainOfOneCodeSumsItsDaysUpToASixtyDayBreak) {
    const struct {
        const char* what;
        int przerwa; // days without a certificate between the second and the third
        const char* kod;
        int dniOgolem;
    } cases[] = {
        {"no break", 0, "J10", 5 + 4 + 3},
        {"a 60-day break", 60, "J10", 5 + 4 + 3},
        {"a 61-day break ends the chain", 61, "J10", 3},
        {"another code never joins", 0, "K29", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        database->Exec(QStringLiteral("DELETE FROM Zwolnienia"));
        TdmZwolnienia dm;
        dm.Lekarz = kLekarz;
        const QDate a(2026, 1, 1);
        Zapisz(dm, a, a.addDays(4), QStringLiteral("J10"));
        const QDate b = a.addDays(5);
        Zapisz(dm, b, b.addDays(3), QStringLiteral("J10"));
        const QDate e = b.addDays(4 + c.przerwa);
        Zapisz(dm, e, e.addDays(2), QString::fromLatin1(c.kod));
        const KvnDataSet& z = *dm.Zwolnienia();
        EXPECT_EQ(Liczba(z, "Dni"), 3);
        EXPECT_EQ(Liczba(z, "DniOgolem"), c.dniOgolem);
        EXPECT_EQ(z.FieldByName(QStringLiteral("Kontynuacja")).AsBoolean(), c.dniOgolem > 3);
    }
}

TEST_F(ZwolnieniaTest, ACertificateWithoutZusDataShowsNoZusState) {
    TdmZwolnienia dm;
    dm.Lekarz = kLekarz;
    const QDate d(2026, 3, 2);
    Zapisz(dm, d, d, QStringLiteral("J10"));
    const KvnDataSet& z = *dm.Zwolnienia();
    for (const char* pole : {"SaDaneWysylki", "WyslanoDoZus", "SaDoWyslania", "SaBledy", "BrakNumeracji",
                             "BrakPodpisu", "FirmyBezPUE"})
        EXPECT_FALSE(z.FieldByName(QString::fromLatin1(pole)).AsBoolean()) << pole;
    EXPECT_TRUE(Tekst(z, "OpisZmianZUS").isEmpty());
}

TEST_F(ZwolnieniaTest, DeletingKeepsWhatZusAccepted) {
    TdmZwolnienia dm;
    dm.Lekarz = kLekarz;
    dm.SetSynchronizacjaZwolnienia(true);
    const QDate d(2026, 3, 2);
    Zapisz(dm, d, d, QStringLiteral("J10"));
    dm.PrzydzielNumerZwolnienia();
    const int numer = Liczba(*dm.Zwolnienia(), "NUMER");
    // Two payers: the first with an accepted dispatch, the second with one still to send.
    for (const char* status : {"P", "D"}) {
        dm.PlatnicyAppend();
        dm.PlatnicyZapisz();
        dm.WysylkiAppend(1, QDateTime(d, {}));
        dm.Wysylki()->FieldByName(QStringLiteral("STATUS")).SetAsString(QString::fromLatin1(status));
        dm.WysylkiZapisz();
        dm.DokumentyAppend();
        dm.Dokumenty()->FieldByName(QStringLiteral("STATUS")).SetAsString(QString::fromLatin1(status));
        dm.DokumentyZapisz();
    }
    dm.UsunDaneZus();
    const QVariantList n = {numer};
    EXPECT_EQ(database->Count(QStringLiteral("SELECT COUNT(*) FROM Dokumenty_zwolnienia WHERE numer = ?"), n),
              1);
    EXPECT_EQ(database->Count(QStringLiteral("SELECT COUNT(*) FROM Wysylka_zwolnienia WHERE numer = ?"), n),
              1);
    EXPECT_EQ(database->Count(QStringLiteral("SELECT COUNT(*) FROM Platnicy_zwolnienia WHERE numer = ?"), n),
              1);
    EXPECT_EQ(database->Count(QStringLiteral("SELECT MIN(lp) FROM Platnicy_zwolnienia WHERE numer = ?"), n),
              1);
}

// A payer is shown by its NIP, else its PESEL, else its passport, with the kind of the
// identifier ZUS asks for; of a payer's dispatches only the highest is its last.
TEST_F(ZwolnieniaTest, APayerShowsItsIdentifierAndOnlyTheHighestDispatchIsTheLast) {
    TdmZwolnienia dm;
    dm.Lekarz = kLekarz;
    const QDate d(2026, 3, 2);
    Zapisz(dm, d, d, QStringLiteral("J10"));
    const struct {
        const char *nip, *pesel, *paszport, *id, *rodzaj;
    } platnicy[] = {{"1234563218", "80010112345", "", "1234563218", "1"},
                    {"", "80010112345", "AB123", "80010112345", "2"},
                    {"", "", "AB123", "AB123", "3"}};
    for (const auto& p : platnicy) {
        dm.PlatnicyAppend();
        KvnDataSet& pl = *dm.Platnicy();
        pl.FieldByName(QStringLiteral("NIP")).SetAsString(QString::fromLatin1(p.nip));
        pl.FieldByName(QStringLiteral("PESEL")).SetAsString(QString::fromLatin1(p.pesel));
        pl.FieldByName(QStringLiteral("PASZPORT")).SetAsString(QString::fromLatin1(p.paszport));
        dm.PlatnicyZapisz();
    }
    dm.SynchronizujZUS();
    KvnDataSet& pl = *dm.Platnicy();
    pl.First();
    for (const auto& p : platnicy) {
        SCOPED_TRACE(p.rodzaj);
        EXPECT_EQ(Tekst(pl, "IdPlatnika"), QString::fromLatin1(p.id));
        EXPECT_EQ(Tekst(pl, "RodzajIdentyfikatora"), QString::fromLatin1(p.rodzaj));
        EXPECT_EQ(Tekst(pl, "OpisAktualny"), QStringLiteral("Aktualny"));
        EXPECT_EQ(Tekst(pl, "EOpis"), QStringLiteral("Nie wysyłano do ZUS"));
        pl.Next();
    }
    pl.Last();
    for (int i = 0; i < 2; ++i) {
        dm.WysylkiAppend(1, QDateTime(d, {}));
        dm.WysylkiZapisz();
    }
    KvnDataSet& w = *dm.Wysylki();
    w.Refresh();
    w.First();
    EXPECT_FALSE(w.FieldByName(QStringLiteral("OstatniaWysylka")).AsBoolean());
    w.Last();
    EXPECT_EQ(Liczba(w, "WYSYLKA"), 2);
    EXPECT_TRUE(w.FieldByName(QStringLiteral("OstatniaWysylka")).AsBoolean());
}

} // namespace
