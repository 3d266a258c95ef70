#include "assets/dmSrodki.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include "testsupport/ErrorText.h"
#include "testsupport/db/SessionTestBed.h"
#include "testsupport/db/TestServerGuard.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// A workstation: its own connection to the server and its own asset module.
struct Stanowisko {
    TdmDataBase baza;
    std::unique_ptr<TdmSrodki> dm;

    void Aktywne() { TdmDataBase::SetGlobal(&baza); }
    // A new document of the kind in the unit, proposed its number.
    void Nowy(const char* typ, int zaklad) {
        Aktywne();
        dm->DokumentySrodkowWyczysc();
        dm->Typ_naliczenia = QString::fromLatin1(typ);
        dm->Typ_dokum = QStringLiteral("XXX");
        dm->DokumentySrodkowAppend(zaklad, false);
    }
    QString Numer() {
        return dm->DokumentySrodkow()->FieldByName(QStringLiteral("NR_DOKUM")).AsString().trimmed();
    }
};

struct DwaStanowiska {
    Stanowisko a, b;
    // Both logged in to the server, each with an asset module of its own.
    void Otworz(SessionDatabase& database) {
        for (Stanowisko* s : {&a, &b}) {
            ASSERT_TRUE(LoginSysdba(s->baza, database).ok);
            s->Aktywne();
            s->dm = std::make_unique<TdmSrodki>();
        }
    }
    ~DwaStanowiska() {
        for (Stanowisko* s : {&a, &b}) {
            s->Aktywne();
            s->dm.reset();
        }
        TdmDataBase::SetGlobal(nullptr);
    }
};

// The assets' period May 2026 and the unit 1 both workstations work in.
void OkresIZaklad(TKvnProgram& program, SessionDatabase& database) {
    program.Variables.WriteAsInteger(QStringLiteral("Systemowe"), QStringLiteral("Rok.SrodkiTrwale"), 2026);
    program.Variables.WriteAsInteger(QStringLiteral("Systemowe"), QStringLiteral("Miesiac.SrodkiTrwale"), 5);
    database.Exec(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA) VALUES (1, 'Chirurgia')"));
}

// Two workstations numbering asset documents of one series on the database server: the one
// that meets the other's unfinished numbering waits its turn and is refused, and once the first
// is stored the second gets the next number; a second depreciation document of the unit and
// month is refused under the same lock.
TEST(NumeracjaSrodkowSerwerTest, TwoWorkstationsGetTwoNumbersOfOneSeries) {
    KVN_TEST_SERVER_OR_SKIP(server);
    SessionDatabase database(Backend::Server, server);
    TKvnProgram program;
    program.ConnectionTime = QDateTime::currentDateTime();
    OkresIZaklad(program, database);
    KvnClockScope zegar(QDateTime(QDate(2026, 5, 20), QTime(9, 30)));
    KvnInteractionScope rozmowa;

    DwaStanowiska st;
    ASSERT_NO_FATAL_FAILURE(st.Otworz(database));
    Stanowisko &a = st.a, &b = st.b;

    for (const char* typ : {"P", "A"}) {
        SCOPED_TRACE(typ);
        a.Nowy(typ, 1);
        a.baza.StartTransaction();
        a.dm->DokumentySrodkowZapisz();
        b.Nowy(typ, 1);
        EXPECT_EQ(b.Numer(), a.Numer()) << "the other's number is not stored yet";
        EXPECT_THROW(b.dm->DokumentySrodkowZapisz(), EKvnError);
        b.dm->DokumentySrodkowAnuluj();
        a.Aktywne();
        a.baza.CommitTransaction();
    }
    b.Nowy("P", 1);
    b.dm->DokumentySrodkowZapisz();
    EXPECT_EQ(b.Numer(), u"2");
    b.Nowy("A", 1);
    EXPECT_EQ(Blad([&] { b.dm->DokumentySrodkowZapisz(); }),
              QStringLiteral("Istnieje już dokument amortyzacyjny dla jednostki w danym miesiącu"));
    EXPECT_EQ(database.Count(QStringLiteral("SELECT COUNT(*) FROM DokumentySrodkow")), 3);
    EXPECT_EQ(database.Count(
                  QStringLiteral("SELECT COUNT(DISTINCT NR_DOKUM || TYP_NALICZENIA) FROM DokumentySrodkow")),
              3);
}

// Two workstations numbering inventories of one month: the second waits for the first one's
// numbering and then gets the next number; an asset the first counted is refused to the second.
TEST(NumeracjaSrodkowSerwerTest, TwoWorkstationsNumberInventoriesOfOneSeries) {
    KVN_TEST_SERVER_OR_SKIP(server);
    SessionDatabase database(Backend::Server, server);
    TKvnProgram program;
    program.ConnectionTime = QDateTime::currentDateTime();
    OkresIZaklad(program, database);
    database.Exec(QStringLiteral("INSERT INTO Indeks (KLUCZ, TYP, NAZWA) VALUES (7, 'S', 'Aparat')"));
    database.Exec(
        QStringLiteral("INSERT INTO SrodkiTrwale (KLUCZ, SRODEK, ZAKLAD, NR_INWENT, STAN, KSIEGOWOSC, ILOSC) "
                       "VALUES (7, 7, 1, 'NR/7', 'C', '0', 1)"));
    KvnClockScope zegar(QDateTime(QDate(2026, 5, 20), QTime(9, 30)));
    KvnInteractionScope rozmowa;

    DwaStanowiska st;
    ASSERT_NO_FATAL_FAILURE(st.Otworz(database));
    Stanowisko &a = st.a, &b = st.b;
    const auto nowa = [](Stanowisko& s) {
        s.Aktywne();
        s.dm->InwentaryzacjaAppend(1);
    };
    const auto numer = [](Stanowisko& s) {
        return s.dm->Inwentaryzacja()->FieldByName(QStringLiteral("NR_DOKUM")).AsString().trimmed();
    };
    nowa(a);
    a.baza.StartTransaction();
    a.dm->InwentaryzacjaZapisz();
    nowa(b);
    EXPECT_EQ(numer(b), numer(a)) << "the other's number is not stored yet";
    EXPECT_THROW(b.dm->InwentaryzacjaZapisz(), EKvnError);
    b.dm->InwentaryzacjaAnuluj();
    a.Aktywne();
    a.dm->PozycjeInwentAppend();
    a.dm->PozycjeInwent()->FieldByName(QStringLiteral("SRODEKWEWIDENCJI")).SetAsInteger(7);
    a.dm->PozycjeInwent()->FieldByName(QStringLiteral("ILOSC")).SetAsInteger(1);
    a.dm->PozycjeInwentZapisz();
    a.baza.CommitTransaction();
    nowa(b);
    b.dm->InwentaryzacjaZapisz();
    EXPECT_EQ(numer(b), u"2");
    b.dm->PozycjeInwentAppend();
    b.dm->PozycjeInwent()->FieldByName(QStringLiteral("SRODEKWEWIDENCJI")).SetAsInteger(7);
    b.dm->PozycjeInwent()->FieldByName(QStringLiteral("ILOSC")).SetAsInteger(1);
    EXPECT_EQ(Blad([&] { b.dm->PozycjeInwentZapisz(); }),
              QStringLiteral("Środek jest już wpisany do inwentaryzacji za bieżący miesiąc"));
    EXPECT_EQ(database.Count(QStringLiteral("SELECT COUNT(DISTINCT NR_DOKUM) FROM InwentaryzacjaSrodkow")),
              2);
}

} // namespace
