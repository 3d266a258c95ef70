#include "accounting/dDokumentyKsiegowe.h"
#include "accounting/oAutomaty.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "helpers/finfunc/RoczneDaneFinansowe.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include "testsupport/db/SessionTestBed.h"
#include "testsupport/db/TestServerGuard.h"

#include <QSet>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A workstation: its own connection to the server and its own ledger module.
struct Stanowisko {
    TdmDataBase baza;
    std::unique_ptr<TRoczneDaneFinansowe> dane;
    std::unique_ptr<TdmDokumentyKsiegowe> modul;
};

// Two workstations logged in as SYSDBA, each module on one register and month of the year; each
// frees its module under its own connection.
struct DwaStanowiska {
    Stanowisko a, b;
    ~DwaStanowiska() {
        for (Stanowisko* s : {&a, &b}) {
            TdmDataBase::SetGlobal(&s->baza);
            s->modul.reset();
            s->dane.reset();
        }
        TdmDataBase::SetGlobal(nullptr);
    }
    void Otworz(SessionDatabase& database, int rok, int miesiac, int definicja) {
        for (Stanowisko* s : {&a, &b}) {
            ASSERT_TRUE(LoginSysdba(s->baza, database).ok);
            TdmDataBase::SetGlobal(&s->baza);
            s->dane = std::make_unique<TRoczneDaneFinansowe>(0, rok);
            s->modul = std::make_unique<TdmDokumentyKsiegowe>();
            s->modul->SetRoczneDaneFinansowe(s->dane.get());
            s->modul->SetMiesiac(miesiac);
            s->modul->SetDefinicjaDokKsiegowego(definicja);
        }
    }
};

} // namespace

namespace {

// Two workstations on the database server saving documents into one register open to many
// users at once: the one that meets the other's unfinished numbering waits its turn and is then
// refused rather than given the same number, and however their saves interleave no number is
// stored twice.
TEST(NumeracjaSerwerTest, TwoWorkstationsNeverStoreOneNumberTwice) {
    KVN_TEST_SERVER_OR_SKIP(server);
    constexpr int Rok = 2026;
    SessionDatabase database(Backend::Server, server);
    TKvnProgram program;
    program.ConnectionTime = QDateTime::currentDateTime();
    database.Exec(
        QStringLiteral("INSERT INTO DefinicjeDokKsiegowych (KLUCZ, ROK, TYP, RODZAJ, NAZWA, DANE) VALUES "
                       "(103, :r, 'P', 'PK', 'Polecenia księgowania', :d)"),
        {Rok, QStringLiteral("[Domyslne]\r\nWielodostep=T\r\n")});
    KvnClockScope zegar(QDateTime(QDate(Rok, 6, 17), QTime(9, 30)));
    KvnInteractionScope rozmowa;

    DwaStanowiska st;
    ASSERT_NO_FATAL_FAILURE(st.Otworz(database, Rok, 5, 103));
    Stanowisko &a = st.a, &b = st.b;
    for (Stanowisko* s : {&a, &b}) {
        TdmDataBase::SetGlobal(&s->baza);
        ASSERT_TRUE(s->modul->OpisDefDokksiegowego()->Wielodostep);
    }
    const auto nowy = [](Stanowisko& s) {
        TdmDataBase::SetGlobal(&s.baza);
        s.modul->SetKluczDokumentu(0);
    };

    // A's numbering is not committed yet: B waits for it, is refused and stores nothing.
    nowy(a);
    a.baza.StartTransaction();
    a.modul->DokumentyZapisz();
    nowy(b);
    const int kluczB = b.modul->KluczDokumentu();
    EXPECT_THROW(b.modul->DokumentyZapisz(), EKvnError);
    EXPECT_FALSE(b.baza.InTransaction());
    TdmDataBase::SetGlobal(&a.baza);
    a.baza.CommitTransaction();
    EXPECT_EQ(
        database.Count(QStringLiteral("SELECT COUNT(*) FROM DokumentyKsiegowe WHERE KLUCZ = :k"), {kluczB}),
        0);

    for (int i = 0; i < 200; ++i)
        for (Stanowisko* s : {i % 2 ? &a : &b, i % 2 ? &b : &a}) {
            nowy(*s);
            s->modul->DokumentyZapisz();
        }
    EXPECT_EQ(database.Count(QStringLiteral("SELECT COUNT(*) FROM DokumentyKsiegowe")), 401);
    EXPECT_EQ(database.Count(QStringLiteral("SELECT COUNT(DISTINCT NR_DOKUM) FROM DokumentyKsiegowe")), 401);
    EXPECT_EQ(database.Count(QStringLiteral("SELECT MAX(CAST(NR_DOKUM AS INTEGER)) FROM DokumentyKsiegowe")),
              401)
        << "the refused save gave back the number it never stored";
}

} // namespace

namespace {

// Two workstations numbering the receipts of one cash report on the database server: the one
// that meets the other's unfinished numbering waits its turn and is refused, storing nothing,
// and the numbers stored afterwards never repeat.
TEST(NumeracjaSerwerTest, TwoWorkstationsNeverStoreOneVoucherNumberTwice) {
    KVN_TEST_SERVER_OR_SKIP(server);
    constexpr int Rok = 2026;
    SessionDatabase database(Backend::Server, server);
    TKvnProgram program;
    program.ConnectionTime = QDateTime::currentDateTime();
    database.Exec(
        QStringLiteral("INSERT INTO SkladnikiKont (KLUCZ, ROK, TYP, RODZAJ, NADRZEDNY, DOTYCZY, NAZWA, "
                       "SYMBOL, BILANS) VALUES (1, :r, 'P', 'S', 0, 0, 'Plan', '', '')"),
        {Rok});
    database.Exec(
        QStringLiteral("INSERT INTO SkladnikiKont (KLUCZ, ROK, TYP, RODZAJ, NADRZEDNY, DOTYCZY, NAZWA, "
                       "SYMBOL, BILANS) VALUES (90, :r, 'K', 'S', 1, 0, 'Kasa', '100', 'A')"),
        {Rok});
    database.Exec(
        QStringLiteral("INSERT INTO DefinicjeDokKsiegowych (KLUCZ, ROK, TYP, RODZAJ, NAZWA, KLUCZE) VALUES "
                       "(104, :r, 'K', 'RK', 'Raport kasowy', ';000090;')"),
        {Rok});
    KvnClockScope zegar(QDateTime(QDate(Rok, 6, 17), QTime(9, 30)));
    KvnInteractionScope rozmowa;

    DwaStanowiska st;
    ASSERT_NO_FATAL_FAILURE(st.Otworz(database, Rok, 6, 104));
    Stanowisko &a = st.a, &b = st.b;
    TdmDataBase::SetGlobal(&a.baza);
    a.modul->SetKluczDokumentu(0);
    a.modul->DokumentyZapisz();
    const int raport = a.modul->KluczDokumentu();
    const auto wpis = [raport](Stanowisko& s) {
        TdmDataBase::SetGlobal(&s.baza);
        s.modul->SetKluczDokumentu(raport);
        s.modul->KasaBankOtwarcie(raport);
        s.modul->KasaBankAppend();
        TKvnClientDataSet& kb = *s.modul->DokumentyKasyBanku();
        kb.FieldByName(QStringLiteral("TYP")).SetAsString(QStringLiteral("W"));
        kb.FieldByName(QStringLiteral("KWOTA")).SetAsCurrency(KvnCurrency::FromInteger(10));
    };

    // A's receipt is numbered and not committed yet: B waits for it, is refused and stores nothing.
    wpis(a);
    a.baza.StartTransaction();
    a.modul->KasaBankZapisz();
    wpis(b);
    EXPECT_THROW(b.modul->KasaBankZapisz(), EKvnError);
    EXPECT_FALSE(b.baza.InTransaction());
    b.modul->KasaBankAnuluj();
    TdmDataBase::SetGlobal(&a.baza);
    a.baza.CommitTransaction();
    EXPECT_EQ(database.Count(QStringLiteral("SELECT COUNT(*) FROM DokumentyKasyBanku")), 1);

    for (int i = 0; i < 20; ++i) {
        Stanowisko& s = i % 2 ? a : b;
        wpis(s);
        s.modul->KasaBankZapisz();
    }
    EXPECT_EQ(database.Count(QStringLiteral("SELECT COUNT(DISTINCT NUMER) FROM DokumentyKasyBanku")), 21);
    EXPECT_EQ(database.Count(QStringLiteral("SELECT MAX(NUMER) FROM DokumentyKasyBanku")), 21)
        << "the refused save gave back the number it never stored";
}

} // namespace
