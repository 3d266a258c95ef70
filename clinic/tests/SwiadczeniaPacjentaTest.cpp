#include "clinic/dmSwiadczeniaPacjenta.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnInteraction.h"
#include "platform/core/KvnError.h"
#include "registers/RejestrDane.h"
#include "testsupport/db/SessionTestBed.h"

#include <gtest/gtest.h>

namespace {

constexpr int kPobyt = 8303;

class SwiadczeniaPacjentaTest : public SysdbaSessionTest {
protected:
    SwiadczeniaPacjentaTest() : SysdbaSessionTest(TestProgram::Bound) {}

    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        database->Exec(
            QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, KASACHORYCH) VALUES (8301, 'Bąk', '07')"));
        database->Exec(QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO) VALUES (8302, 'Lis')"));
        database->Exec(QStringLiteral("INSERT INTO Pobyty (KLUCZ, PACJENT) VALUES (:k, 8301)"), {kPobyt});
        database->Exec(QStringLiteral("INSERT INTO Pobyty (KLUCZ, PACJENT) VALUES (8304, 8302)"));
        database->Exec(
            QStringLiteral("INSERT INTO Uprawnienia (KLUCZ, POBYT, WIZYTA, LP, DOK_UBEZP_TYTUL_UBEZP, "
                           "DOK_UBEZP_POCZATEK, DOK_UBEZP_KONIEC) VALUES (8310, :p, 0, 1, 'EL', "
                           "'2026-03-01', '2026-03-03')"),
            {kPobyt});
    }
};

TEST_F(SwiadczeniaPacjentaTest, ANewEntitlementTakesThePatientsBranch) {
    const struct {
        int pobyt;
        const char* instytucja;
        const char* oddzial;
    } cases[] = {{kPobyt, "N", "07"}, {8304, "P", ""}};
    for (const auto& c : cases) {
        TdmSwiadczeniaPacjenta dm;
        dm.UprawnieniaOtworz(c.pobyt, 0);
        dm.UprawnieniaAppend();
        const KvnDataSet& d = *dm.Uprawnienia();
        EXPECT_GT(d.FieldByName(QStringLiteral("KLUCZ")).AsInteger(), 0);
        EXPECT_EQ(d.FieldByName(QStringLiteral("DOK_UBEZP_TYP_INSTYTUCJI")).AsString(), c.instytucja);
        EXPECT_EQ(d.FieldByName(QStringLiteral("DOK_UBEZP_ODDZIAL_NFZ")).AsString().trimmed(), c.oddzial);
        dm.Uprawnienia()->Cancel();
    }
}

TEST_F(SwiadczeniaPacjentaTest, ChecksBeforePost) {
    const struct {
        const char* what;
        const char* tytul;
        const char* typ;
        const char* od;
        const char* doDnia;
        int odpowiedz; // -1: no question asked, 0: "Nie", 1: "Tak"
        QString blad;  // empty: posted; "-" a silent stop
    } cases[] = {
        {"no title", "", "W", "2026-03-05", "2026-03-05", -1, QStringLiteral("Brak tytułu ubezpieczenia")},
        {"no start", "EL", "W", "", "2026-03-05", -1, QStringLiteral("Brak daty początku uprawnienia")},
        {"end before start", "EL", "W", "2026-03-05", "2026-03-04", -1,
         QStringLiteral("Błedne daty początku/końca uprawnienia")},
        {"an eWUS confirmation needs its end", "EL", "W", "2026-03-05", "", -1,
         QStringLiteral("Brak daty końca uprawnienia")},
        {"another document without an end, kept", "10", "O", "2026-03-05", "", 1, {}},
        {"another document without an end, not kept", "10", "O", "2026-03-05", "", 0, QStringLiteral("-")},
        {"overlapping the stored period", "EL", "W", "2026-03-03", "2026-03-03", -1,
         QStringLiteral("Okres uprawnienia zazębia się z innym")},
        {"the day after it", "EL", "W", "2026-03-04", "2026-03-04", -1, {}},
    };
    for (const auto& c : cases) {
        KvnInteractionScope interakcja;
        if (c.odpowiedz >= 0)
            interakcja.Script().AnswerNext(c.odpowiedz == 1);
        TdmSwiadczeniaPacjenta dm;
        dm.UprawnieniaOtworz(kPobyt, 0);
        dm.UprawnieniaAppend();
        KvnDataSet& d = *dm.Uprawnienia();
        d.FieldByName(QStringLiteral("POBYT")).SetAsInteger(kPobyt);
        d.FieldByName(QStringLiteral("WIZYTA")).SetAsInteger(0);
        d.FieldByName(QStringLiteral("DOK_UBEZP_TYTUL_UBEZP")).SetAsString(QString::fromLatin1(c.tytul));
        d.FieldByName(QStringLiteral("DOK_UBEZP_TYP_DOKUM")).SetAsString(QString::fromLatin1(c.typ));
        for (auto [pole, dzien] :
             {std::pair{"DOK_UBEZP_POCZATEK", c.od}, std::pair{"DOK_UBEZP_KONIEC", c.doDnia}})
            if (*dzien)
                d.FieldByName(QString::fromLatin1(pole))
                    .SetAsDateTime(
                        QDateTime(QDate::fromString(QString::fromLatin1(dzien), Qt::ISODate), QTime(0, 0)));
        QString blad;
        try {
            d.Post();
        } catch (const EKvnError& e) {
            blad = e.Message();
        } catch (const EKvnAbort&) {
            blad = QStringLiteral("-");
        }
        EXPECT_EQ(blad, c.blad) << c.what;
        EXPECT_EQ(interakcja.Script().Questions().size(), c.odpowiedz >= 0 ? 1 : 0) << c.what;
        if (Edytowany(d))
            d.Cancel();
    }
}

TEST_F(SwiadczeniaPacjentaTest, PostedPeriodsCountBeforeTheyAreWritten) {
    TdmSwiadczeniaPacjenta dm;
    dm.UprawnieniaOtworz(kPobyt, 0);
    KvnDataSet& d = *dm.Uprawnienia();
    const auto dodaj = [&](int dzien) {
        dm.UprawnieniaAppend();
        d.FieldByName(QStringLiteral("POBYT")).SetAsInteger(kPobyt);
        d.FieldByName(QStringLiteral("WIZYTA")).SetAsInteger(0);
        d.FieldByName(QStringLiteral("DOK_UBEZP_TYTUL_UBEZP")).SetAsString(QStringLiteral("EL"));
        d.FieldByName(QStringLiteral("DOK_UBEZP_TYP_DOKUM")).SetAsString(QStringLiteral("W"));
        for (const char* pole : {"DOK_UBEZP_POCZATEK", "DOK_UBEZP_KONIEC"})
            d.FieldByName(QString::fromLatin1(pole))
                .SetAsDateTime(QDateTime(QDate(2026, 3, dzien), QTime(0, 0)));
        d.Post();
    };
    dodaj(10);
    EXPECT_THROW(dodaj(10), EKvnError);
    d.Cancel();
    dm.UprawnieniaZapisz();
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Uprawnienia WHERE POBYT = :p"), {kPobyt}), 2);
}

} // namespace
