#include "accounting/dDokumentyKsiegowe.h"
#include "accounting/tests/KsiegiTestBed.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "helpers/finfunc/RoczneDaneFinansowe.h"
#include "invoicing/dSprzedazZakupy.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include "stores/oMagazynu.h"
#include "testsupport/db/SessionTestBed.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr int Rok = 2026;
constexpr int Sprzedaz = 101;

// A workstation: its own attachment to the database, its own ledger and invoice-lines modules on
// the sales register of May.
struct Stanowisko {
    TdmDataBase baza;
    std::unique_ptr<TRoczneDaneFinansowe> dane;
    std::unique_ptr<TdmDokumentyKsiegowe> modul;
    std::unique_ptr<TobjMagazynu> magazyn;
    std::unique_ptr<TdmSprzedazZakupy> faktury;

    void Otworz(SessionDatabase& database) {
        ASSERT_TRUE(LoginSysdba(baza, database).ok);
        Biezace();
        dane = std::make_unique<TRoczneDaneFinansowe>(0, Rok);
        modul = std::make_unique<TdmDokumentyKsiegowe>();
        modul->SetRoczneDaneFinansowe(dane.get());
        modul->SetMiesiac(5);
        modul->SetDefinicjaDokKsiegowego(Sprzedaz);
        magazyn = std::make_unique<TobjMagazynu>();
        faktury = std::make_unique<TdmSprzedazZakupy>();
        faktury->SetdmDokumentyKsiegowe(modul.get());
        faktury->SetobjMagazynu(magazyn.get());
    }
    void Biezace() { TdmDataBase::SetGlobal(&baza); }
    void Zamknij() {
        Biezace();
        faktury.reset();
        magazyn.reset();
        modul.reset();
        dane.reset();
    }
    // A new invoice with one line, saved in the transaction the caller may leave open.
    void NowaFaktura() {
        Biezace();
        modul->SetKluczDokumentu(0);
        modul->DokumentyZapisz();
        faktury->SpecyfikacjaFakturyOtworz(modul->KluczDokumentu(), false);
        faktury->NowaPozSpecyfikacji(0, false);
        TKvnClientDataSet& s = *faktury->SpecyfikacjaFaktury();
        s.FieldByName(QStringLiteral("TYPVAT")).SetAsString(QStringLiteral("A"));
        s.FieldByName(QStringLiteral("OPIS")).SetAsString(QStringLiteral("Usługa"));
        s.FieldByName(QStringLiteral("ILOSC")).SetAsFloat(1);
        s.FieldByName(QStringLiteral("CENA")).SetAsFloat(100);
        faktury->SpecyfikacjaFakturyZapisz();
    }
    QString Numer() const {
        return modul->DokumentyKsiegowe()->FieldByName(QStringLiteral("NR_DOKUM")).AsString().trimmed();
    }
};

class NumeracjaFakturTest : public BackendTest {};

// Two workstations on one database, embedded or served, saving new invoices of one register and
// month: the one meeting the other's unfinished numbering is refused and stores nothing, each
// committed invoice has a number of its own, and a number typed twice is refused by the series.
TEST_P(NumeracjaFakturTest, TwoAttachmentsNeverStoreOneInvoiceNumberTwice) {
    SessionDatabase& database = Db();
    ZasiejKsiegi(database, Rok);
    TKvnProgram program;
    program.ConnectionTime = QDateTime::currentDateTime();
    program.Params.WriteAsString(QString::number(Rok) + QStringLiteral(":ProcentyVat"), QStringLiteral("A"),
                                 QStringLiteral("23"));
    KvnClockScope zegar(QDateTime(QDate(Rok, 5, 20), QTime(10, 0)));
    KvnInteractionScope rozmowa;
    Stanowisko a, b;
    const auto zamknij = qScopeGuard([&] {
        a.Zamknij();
        b.Zamknij();
        TdmDataBase::SetGlobal(nullptr);
    });
    ASSERT_NO_FATAL_FAILURE(a.Otworz(database));
    ASSERT_NO_FATAL_FAILURE(b.Otworz(database));

    a.Biezace();
    a.baza.StartTransaction();
    a.NowaFaktura();
    const QString numerA = a.Numer();
    b.Biezace();
    b.baza.StartTransaction();
    EXPECT_THROW(b.NowaFaktura(), EKvnError) << "A's number is not committed yet";
    if (b.baza.InTransaction())
        b.baza.RollbackTransaction();
    a.Biezace();
    a.baza.CommitTransaction();

    b.Biezace();
    b.baza.StartTransaction();
    b.NowaFaktura();
    b.baza.CommitTransaction();
    const QString numerB = b.Numer();
    EXPECT_FALSE(numerA.isEmpty());
    EXPECT_NE(numerA, numerB);
    EXPECT_EQ(database.Count(QStringLiteral("SELECT COUNT(DISTINCT NR_DOKUM) FROM DokumentyKsiegowe WHERE "
                                            "DEFINICJA = :d AND MIESIAC = 5"),
                             {Sprzedaz}),
              2);
    EXPECT_EQ(database.Count(QStringLiteral("SELECT COUNT(*) FROM SpecyfikacjaFaktury")), 2);

    // B types A's number into a new invoice: the series refuses it.
    b.Biezace();
    b.baza.StartTransaction();
    b.modul->SetKluczDokumentu(0);
    b.modul->DokumentyKsiegowe()->FieldByName(QStringLiteral("NR_DOKUM")).SetAsString(numerA);
    EXPECT_ANY_THROW(b.modul->DokumentyZapisz());
    if (b.baza.InTransaction())
        b.baza.RollbackTransaction();
    b.modul->DokumentyAnuluj();
    EXPECT_EQ(database.Count(QStringLiteral("SELECT COUNT(*) FROM DokumentyKsiegowe WHERE DEFINICJA = :d AND "
                                            "TRIM(NR_DOKUM) = :n"),
                             {Sprzedaz, numerA}),
              1);
}

INSTANTIATE_TEST_SUITE_P(Bazy, NumeracjaFakturTest, ::testing::Values(Backend::Embedded, Backend::Server),
                         BackendName);

} // namespace
