#include "clinic/dmSwiadczeniaPacjenta.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnInteraction.h"
#include "platform/core/KvnError.h"
#include "registers/visit/oDaneWizyty.h"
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
        {"open-ended before it", "10", "O", "2026-02-20", "", 1,
         QStringLiteral("Okres uprawnienia zazębia się z innym")},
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

namespace {

constexpr int kPacjentUslug = 8321;
constexpr int kPobytUslug = 8322;
constexpr int kGabinetUslug = 8323;

class UslugiPacjentaTest : public SysdbaSessionTest {
protected:
    UslugiPacjentaTest() : SysdbaSessionTest(TestProgram::Bound) {}

    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        database->Exec(QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO) VALUES (:k, 'Kos')"),
                       {kPacjentUslug});
        database->Exec(QStringLiteral("INSERT INTO Pobyty (KLUCZ, PACJENT) VALUES (:k, :p)"),
                       {kPobytUslug, kPacjentUslug});
        // The patient's latest service carries the payer's consent a new one takes over.
        database->Exec(
            QStringLiteral("INSERT INTO Swiadczenia_pacjenta (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, "
                           "NFZ_ZGODA_PLATNIKA, NFZ_ZGODA_PLATNIKA_TYP) "
                           "VALUES (8330, :p, 8399, 1, 1, 'ZG/7', 'A')"),
            {kPacjentUslug});
    }

    // The object's context of a clinic visit 1 of the stay in the office.
    static void Kontekst(TKvnOpenDataObject& o, const QDate& od, const QDate& doDnia) {
        o.FieldByName(QStringLiteral("pacjent"))->SetAsInteger(kPacjentUslug);
        o.FieldByName(QStringLiteral("pobyt"))->SetAsInteger(kPobytUslug);
        o.FieldByName(QStringLiteral("wizyta"))->SetAsInteger(1);
        o.FieldByName(QStringLiteral("zaklad"))->SetAsInteger(kGabinetUslug);
        o.FieldByName(QStringLiteral("PoczatekPobytu"))->SetAsDateTime(QDateTime(od, QTime(9, 30)));
        o.FieldByName(QStringLiteral("KoniecPobytu"))->SetAsDateTime(QDateTime(doDnia, QTime(14, 0)));
    }
};

TEST_F(UslugiPacjentaTest, AServiceIsCreatedSavedAndReadBackWithItsQuantityByScheme) {
    const struct {
        const char* schemat;
        const char* rodzaj;
        int dni;
        double ilosc;
    } cases[] = {
        {"OB", "P", 0, 1}, {"OB", "P", 3, 3}, {"OZ", "P", 0, 1},
        {"OZ", "S", 3, 4}, {"", "P", 3, 1},   {"OZ", "I", 3, 1},
    };
    int swiadczenie = 500;
    for (const auto& c : cases) {
        TKvnOpenDataObject o;
        const QDate od(2026, 4, 10);
        Kontekst(o, od, od.addDays(c.dni));
        TdmSwiadczeniaPacjenta dm;
        dm.SwiadczeniaPacjentaUtworz(o, ++swiadczenie, 12, 34, 2, 1.5, QStringLiteral("G1"),
                                     QString::fromLatin1(c.schemat), {}, {}, QString::fromLatin1(c.rodzaj));
        KvnDataSet& d = *dm.SwiadczeniaPacjenta();
        EXPECT_EQ(d.State(), KvnDataSetState::Insert);
        EXPECT_DOUBLE_EQ(d.FieldByName(QStringLiteral("ILOSC")).AsFloat(), c.ilosc)
            << c.schemat << c.rodzaj << c.dni;
        const int klucz = d.FieldByName(QStringLiteral("KLUCZ")).AsInteger();
        dm.SwiadczeniaZapisz();
        EXPECT_EQ(d.State(), KvnDataSetState::Browse);
        EXPECT_EQ(d.FieldByName(QStringLiteral("KLUCZ")).AsInteger(), klucz);

        TdmSwiadczeniaPacjenta inny;
        inny.SwiadczeniaPacjentaOtworz(kPacjentUslug, kPobytUslug, kGabinetUslug, 1);
        KvnDataSet& w = *inny.SwiadczeniaPacjenta();
        ASSERT_TRUE(w.Locate(QStringLiteral("KLUCZ"), klucz)) << c.schemat;
        EXPECT_EQ(w.FieldByName(QStringLiteral("SWIADCZENIE")).AsInteger(), swiadczenie);
        EXPECT_EQ(w.FieldByName(QStringLiteral("UMOWA_NFZ")).AsInteger(), 12);
        EXPECT_EQ(w.FieldByName(QStringLiteral("PRODUKT")).AsInteger(), 34);
        EXPECT_EQ(w.FieldByName(QStringLiteral("DOKASY")).AsString().trimmed(), u"T");
        EXPECT_DOUBLE_EQ(w.FieldByName(QStringLiteral("WSPOLCZYNNIK")).AsFloat(), 1.0);
        EXPECT_DOUBLE_EQ(w.FieldByName(QStringLiteral("PUNKTY")).AsFloat(), 1.5);
        EXPECT_EQ(w.FieldByName(QStringLiteral("DATA_OD")).AsDateTime(), QDateTime(od, QTime(0, 0)));
        EXPECT_EQ(w.FieldByName(QStringLiteral("DATA_DO")).AsDateTime(),
                  QDateTime(od.addDays(c.dni), QTime(0, 0)));
        EXPECT_EQ(w.FieldByName(QStringLiteral("NFZ_ZGODA_PLATNIKA")).AsString().trimmed(), u"ZG/7");
        EXPECT_EQ(w.FieldByName(QStringLiteral("FL_RATUJACE_ZYCIE")).AsString().trimmed(), u"N");
    }

    // An edit is written over the stored row.
    TdmSwiadczeniaPacjenta dm;
    dm.SwiadczeniaPacjentaOtworz(kPacjentUslug, kPobytUslug);
    KvnDataSet& d = *dm.SwiadczeniaPacjenta();
    ASSERT_TRUE(d.Locate(QStringLiteral("SWIADCZENIE"), 501));
    const int klucz = d.FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    d.Edit();
    d.FieldByName(QStringLiteral("ILOSC")).SetAsFloat(7);
    dm.SwiadczeniaZapisz();
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT ILOSC FROM Swiadczenia_pacjenta WHERE KLUCZ = :k"), {klucz}),
              7);
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Swiadczenia_pacjenta WHERE POBYT = :p"),
                         {kPobytUslug}),
              int(std::size(cases)));
    // A cancelled new service leaves nothing behind.
    TKvnOpenDataObject o;
    Kontekst(o, QDate(2026, 4, 10), QDate(2026, 4, 10));
    dm.SwiadczeniaPacjentaUtworz(o, 999, 0, 0, 0, 0, {}, {}, {}, {}, QStringLiteral("P"));
    dm.SwiadczeniaAnuluj();
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Swiadczenia_pacjenta WHERE SWIADCZENIE = 999")),
              0);
}

TEST_F(UslugiPacjentaTest, EntitlementsOfTheObjectsStayAreNumberedAndTheHospitalStayHasNoVisit) {
    const struct {
        const char* rodzaj;
        int wizyta;
    } cases[] = {{"P", 3}, {"S", 0}};
    for (const auto& c : cases) {
        TobjDaneWizyty obj;
        obj.SetRodzajObiektu(QString::fromLatin1(c.rodzaj));
        TKvnOpenDataObject o;
        o.FieldByName(QStringLiteral("pobyt"))->SetAsInteger(kPobytUslug);
        o.FieldByName(QStringLiteral("wizyta"))->SetAsInteger(3);
        TdmSwiadczeniaPacjenta dm;
        dm.objDaneWizyty = &obj;
        KvnDataSet& d = *dm.Uprawnienia();
        for (int lp = 1; lp <= 2; ++lp) {
            dm.UprawnieniaUtworz(o);
            EXPECT_EQ(d.FieldByName(QStringLiteral("POBYT")).AsInteger(), kPobytUslug);
            EXPECT_EQ(d.FieldByName(QStringLiteral("WIZYTA")).AsInteger(), c.wizyta) << c.rodzaj;
            EXPECT_EQ(d.FieldByName(QStringLiteral("LP")).AsInteger(), lp) << c.rodzaj;
            d.FieldByName(QStringLiteral("DOK_UBEZP_TYTUL_UBEZP")).SetAsString(QStringLiteral("EL"));
            d.FieldByName(QStringLiteral("DOK_UBEZP_TYP_DOKUM")).SetAsString(QStringLiteral("W"));
            for (const char* pole : {"DOK_UBEZP_POCZATEK", "DOK_UBEZP_KONIEC"})
                d.FieldByName(QString::fromLatin1(pole))
                    .SetAsDateTime(QDateTime(QDate(2026, 5, lp), QTime(0, 0)));
            dm.UprawnieniaZapisz();
        }
        // Another module numbers after what is stored.
        TdmSwiadczeniaPacjenta drugi;
        drugi.objDaneWizyty = &obj;
        drugi.UprawnieniaUtworz(o);
        EXPECT_EQ(drugi.Uprawnienia()->FieldByName(QStringLiteral("LP")).AsInteger(), 3) << c.rodzaj;
        drugi.UprawnieniaAnuluj();
        EXPECT_FALSE(Edytowany(*drugi.Uprawnienia()));

        dm.UprawnieniaOtworz(o);
        EXPECT_EQ(d.RecordCount(), 2) << c.rodzaj;
        dm.UprawnieniaUsun();
        EXPECT_EQ(
            Db().Count(QStringLiteral("SELECT COUNT(*) FROM Uprawnienia WHERE POBYT = :p AND WIZYTA = :w"),
                       {kPobytUslug, c.wizyta}),
            1);
        dm.UprawnieniaOtworz(kPobytUslug);
        EXPECT_GE(d.RecordCount(), 1);
    }
}

} // namespace
