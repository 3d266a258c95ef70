#include "framework/program/KvnInteraction.h"
#include "hospital/stay/tests/SzpitalTestBed.h"
#include "hospital/ward/fOddzial.h"
#include "platform/firebird/FbCounters.h"
#include "ui/actions/KvnAction.h"

#include <QPointer>
#include <cstdio>

// What opening the ward window and a patient's stay costs the database: the statements prepared
// and the transactions started. Opened a second time, everything is in the connection's cache.

namespace {

class StatementCountsTest : public SzpitalTest {
protected:
    // A doctor with the ward right, as in the stay windows' own tests.
    void SetUp() override {
        SzpitalTest::SetUp();
        program->UserId = QStringLiteral("LEKARZ1");
        Db().Exec(QStringLiteral("DELETE FROM Prawa_uzytkownikow WHERE OSOBA = 7"));
        Db().Exec(
            QStringLiteral("INSERT INTO Prawa_uzytkownikow (OSOBA, KTO, RODZAJ, ZAKLADKA, DOTYCZY, PRAWO, "
                           "WARTOSC) VALUES (7, 'O', 'F', 'ODDZIALY', :z, 'WIZYTY', 'NEW')"),
            {kOddzial});
        obj->dmBadanie = new TdmHistoria();
        obj->dmBadanie->objDaneWizyty = obj.get();
        obj->SetZaklad(kOddzial);
        obj->FieldByName(QStringLiteral("OddzialSzpitala"))->SetAsInteger(kOddzial);
        obj->FieldByName(QStringLiteral("NazwaOddzialuSzpitala"))->SetAsString(QStringLiteral("Oddział 701"));
    }

    void TearDown() override {
        delete okno.data();
        SzpitalTest::TearDown();
    }

    FbCounts OpenWardAndStay(int pobyt) {
        const FbCounts before = FbCounters::Now();
        OpenForm(okno,
                 {.ParamObject = obj.get(), .ZakladOrg = kOddzial, .NazwaZakladuOrg = QStringLiteral("W")});
        okno->ActionList()->UpdateFormState(true, true);
        Otworz(pobyt);
        const FbCounts cost = FbCounters::Now() - before;
        delete okno.data();
        obj->ZamknijWszystko();
        return cost;
    }

    QPointer<TfrmOddzial> okno;
    KvnInteractionScope interakcja;
};

TEST_F(StatementCountsTest, OpenedAgainTheWardWindowAndAStayPrepareNothing) {
    const int pobyt = NowyPobyt(Chwila(2024, 3, 1), kLozkoA);
    const FbCounts first = OpenWardAndStay(pobyt);
    const FbCounts again = OpenWardAndStay(pobyt);
    std::printf("ward window and stay, first opening: %lld prepares, %lld transactions\n", first.prepares,
                first.transactions);
    std::printf("ward window and stay, opened again:  %lld prepares, %lld transactions\n", again.prepares,
                again.transactions);
    EXPECT_GT(first.prepares, 0);
    EXPECT_EQ(again.prepares, 0);
    EXPECT_EQ(again.attachments, 0);
}

} // namespace
