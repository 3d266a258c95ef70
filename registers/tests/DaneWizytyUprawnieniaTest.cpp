#include "clinic/dmSwiadczeniaPacjenta.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnInteraction.h"
#include "platform/core/KvnError.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/records/dmPobyty.h"
#include "registers/visit/oDaneWizyty.h"
#include "testsupport/db/SessionTestBed.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

QDateTime Dzien(const char* text) {
    return QDateTime(QDate::fromString(QString::fromLatin1(text), Qt::ISODate), QTime(0, 0));
}

// The insurance document a stay was admitted on.
struct Dokument {
    const char* instytucja = "N";
    const char* oddzial = "06";
    const char* typ = "";
    const char* tytul = "";
    const char* numer = "";
};

// An eWUS confirmation ("11", its operation identifier from the day) or a statement.
struct Odpowiedz {
    const char* kiedy;
    const char* test = "11";
    int numer = 0;
};

class DaneWizytyUprawnieniaTest : public SysdbaSessionTest {
protected:
    DaneWizytyUprawnieniaTest() : SysdbaSessionTest(TestProgram::Bound) {}

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        obj = std::make_unique<TobjDaneWizyty>();
        obj->SetRodzajObiektu(QStringLiteral("S"));
        swiadczenia = std::make_unique<TdmSwiadczeniaPacjenta>();
    }

    void TearDown() override {
        swiadczenia.reset();
        obj.reset();
        SysdbaSessionTest::TearDown();
    }

    // A patient of his own with one stay and the answers; the stay's key.
    int Pobyt(const Dokument& d, const std::vector<Odpowiedz>& odpowiedzi) {
        const int pacjent = ++s_klucz;
        const int pobyt = ++s_klucz;
        Db().Exec(
            QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, KASACHORYCH) VALUES (:k, 'Bąk', "
                           "'Jan', '06')"),
            {pacjent});
        const auto tekst = [](const char* t) { return *t ? QVariant(QString::fromLatin1(t)) : QVariant(); };
        Db().Exec(QStringLiteral(
                      "INSERT INTO Pobyty (KLUCZ, PACJENT, RODZAJ, DOK_UBEZP_TYP_INSTYTUCJI, "
                      "DOK_UBEZP_ODDZIAL_NFZ, DOK_UBEZP_TYP_DOKUM, DOK_UBEZP_TYTUL_UBEZP, DOK_UBEZP_NUMER, "
                      "DOK_UBEZP_PANSTWO) VALUES (:k, :p, 'S', :i, :o, :t, :u, :n, 'DE')"),
                  {pobyt, pacjent, tekst(d.instytucja), tekst(d.oddzial), tekst(d.typ), tekst(d.tytul),
                   tekst(d.numer)});
        for (const Odpowiedz& o : odpowiedzi) {
            const QString kiedy = QString::fromLatin1(o.kiedy);
            Db().Exec(
                QStringLiteral(
                    "INSERT INTO Odpowiedzi_ewus (PACJENT, DATA_CWU, TEST_CWU, DANE, NR_OSW, "
                    "DOK_UBEZP_TYTUL_UBEZP, DOK_UBEZP_OSW_PDST) VALUES (:p, :d, :t, :x, :n, :u, :s)"),
                {pacjent, kiedy, QString::fromLatin1(o.test),
                 QStringLiteral("<ns2:status_cwu_odp xmlns:ns2=\"https://ewus.nfz.gov.pl/ws/broker/ewus/"
                                "status_cwu/v5\" id_operacji=\"OP-%1\"/>")
                     .arg(kiedy.left(10)),
                 o.numer ? QVariant(o.numer) : QVariant(),
                 o.numer ? QVariant(QStringLiteral("10")) : QVariant(),
                 o.numer ? QVariant(QStringLiteral("A")) : QVariant()});
        }
        return pobyt;
    }

    // The stay's entitlements: number, period, document, title, number, payer, branch, statement.
    QStringList Uprawnienia(int pobyt) {
        QStringList wiersze;
        FbStatement s(
            Db().Connection(),
            QStringLiteral("SELECT LP, DOK_UBEZP_POCZATEK, DOK_UBEZP_KONIEC, DOK_UBEZP_TYP_DOKUM, "
                           "DOK_UBEZP_TYTUL_UBEZP, DOK_UBEZP_NUMER, DOK_UBEZP_TYP_INSTYTUCJI, "
                           "DOK_UBEZP_ODDZIAL_NFZ, DOK_UBEZP_OSW_TYP FROM Uprawnienia WHERE POBYT = :p "
                           "ORDER BY LP"));
        s.SetParam(0, pobyt);
        s.Execute();
        while (s.Fetch()) {
            QStringList w{s.Value(0).toString(), s.Value(1).toDateTime().date().toString(Qt::ISODate) +
                                                     QStringLiteral("..") +
                                                     s.Value(2).toDateTime().date().toString(Qt::ISODate)};
            for (int i = 3; i <= 8; ++i)
                w << s.Value(i).toString().trimmed();
            wiersze << w.join(u' ');
        }
        s.Close();
        return wiersze;
    }

    std::unique_ptr<TobjDaneWizyty> obj;
    std::unique_ptr<TdmSwiadczeniaPacjenta> swiadczenia;
    static inline int s_klucz = 95000; // across the suite: its tests share one database
};

TEST_F(DaneWizytyUprawnieniaTest, EntitlementsOfAStay) {
    const struct {
        const char* what;
        Dokument dokument;
        std::vector<Odpowiedz> odpowiedzi;
        const char* od;
        const char* doDnia;
        bool zapiszCoJest;
        QString blad;     // raised, nothing saved
        QStringList rows; // "Lp from..to document title number payer branch statement"
        bool wynik = true;
        QString komunikat;
    } cases[] = {
        {"a confirmation for every day",
         {},
         {{"2026-03-02 09:00"}, {"2026-03-03 09:00"}, {"2026-03-03 15:00"}, {"2026-03-04 09:00"}},
         "2026-03-02",
         "2026-03-04",
         false,
         {},
         {"1 2026-03-02..2026-03-02 W EL OP-2026-03-02 N 06 ",
          "2 2026-03-03..2026-03-03 W EL OP-2026-03-03 N 06 ",
          "3 2026-03-04..2026-03-04 W EL OP-2026-03-04 N 06 "}},
        {"a statement on admission, confirmations from three days later",
         {},
         {{"2026-03-02 00:00", "OSW", 501}, {"2026-03-05 09:00"}, {"2026-03-06 09:00"}},
         "2026-03-02",
         "2026-03-06",
         false,
         {},
         {"1 2026-03-02..2026-03-04 O 10 501 N 06 P", "2 2026-03-05..2026-03-05 W EL OP-2026-03-05 N 06 ",
          "3 2026-03-06..2026-03-06 W EL OP-2026-03-06 N 06 "}},
        {"a guardian's statement covers the stay to the discharge",
         {},
         {{"2026-03-02 00:00", "OSO", 502}},
         "2026-03-02",
         "2026-03-04",
         false,
         {},
         {"1 2026-03-02..2026-03-04 O 10 502 N 06 O"}},
        {"a day without an answer",
         {},
         {{"2026-03-02 09:00"}, {"2026-03-04 09:00"}},
         "2026-03-02",
         "2026-03-04",
         false,
         QStringLiteral("Brak kompletu danych eWUŚ / oświadczeń"),
         {}},
        {"a day without an answer, saving what there is",
         {},
         {{"2026-03-02 09:00"}, {"2026-03-04 09:00"}},
         "2026-03-02",
         "2026-03-04",
         true,
         {},
         {"1 2026-03-02..2026-03-02 W EL OP-2026-03-02 N 06 ",
          "2 2026-03-04..2026-03-04 W EL OP-2026-03-04 N 06 "},
         true,
         QStringLiteral("UWAGA\n\r\n\rBrak kompletu danych eWUŚ / oświadczeń")},
        {"a foreign document covers the whole stay as the stay has it",
         {.instytucja = "E", .oddzial = "", .typ = "E", .numer = "EKUZ-7"},
         {},
         "2026-03-02",
         "2026-03-05",
         false,
         {},
         {"1 2026-03-02..2026-03-05 E U EKUZ-7 E  "}},
        {"a foreign payer with a statement as its document",
         {.instytucja = "E", .oddzial = "", .typ = "O"},
         {},
         "2026-03-02",
         "2026-03-05",
         false,
         QStringLiteral("Błedny opis uprawnień przy przyjęciu do szpitala"),
         {}},
        {"no answers and no document of its own",
         {},
         {},
         "2026-03-02",
         "2026-03-05",
         false,
         QStringLiteral("Brak danych z e-WUŚ / oświadczeń"),
         {}},
        {"an NFZ stay without its branch",
         {.oddzial = ""},
         {{"2026-03-02 09:00"}},
         "2026-03-02",
         "2026-03-02",
         false,
         QStringLiteral("Brak danych o oddziale NFZ"),
         {}},
        {"before February 2013 an own document of title U covers the whole stay",
         {.tytul = "U"},
         {},
         "2012-05-02",
         "2012-05-05",
         false,
         {},
         {"1 2012-05-02..2012-05-05 R U  N 06 "},
         false},
    };
    for (const auto& c : cases) {
        KvnInteractionScope interakcja;
        const int pobyt = Pobyt(c.dokument, c.odpowiedzi);
        if (!c.blad.isEmpty()) {
            try {
                obj->UtworzUprawnieniaPobytu(pobyt, 0, Dzien(c.od), Dzien(c.doDnia), *swiadczenia, nullptr,
                                             c.zapiszCoJest);
                ADD_FAILURE() << c.what << ": no error";
            } catch (const EKvnError& e) {
                EXPECT_EQ(e.Message(), c.blad) << c.what;
            }
            EXPECT_TRUE(Uprawnienia(pobyt).isEmpty()) << c.what;
            EXPECT_EQ(Db().Count(QStringLiteral(
                                     "SELECT COUNT(*) FROM Odpowiedzi_ewus O JOIN Pobyty P ON P.Pacjent = "
                                     "O.Pacjent WHERE P.Klucz = :p AND O.Nr_osw IS NOT NULL AND "
                                     "O.Test_cwu = '11'"),
                                 {pobyt}),
                      0)
                << c.what;
            continue;
        }
        EXPECT_EQ(obj->UtworzUprawnieniaPobytu(pobyt, 0, Dzien(c.od), Dzien(c.doDnia), *swiadczenia, nullptr,
                                               c.zapiszCoJest),
                  c.wynik)
            << c.what;
        EXPECT_EQ(Uprawnienia(pobyt), c.rows) << c.what;
        EXPECT_EQ(interakcja.Script().Messages(),
                  c.komunikat.isEmpty() ? QStringList() : QStringList{c.komunikat})
            << c.what;
    }
}

TEST_F(DaneWizytyUprawnieniaTest, WhatTheGenerationOpenedIsClosedHoweverItEnds) {
    for (const bool blad : {false, true}) {
        const int pobyt = Pobyt({}, {{"2026-03-02 09:00"}});
        const char* const wypis = blad ? "2026-03-03" : "2026-03-02";
        try {
            obj->UtworzUprawnieniaPobytu(pobyt, 0, Dzien("2026-03-02"), Dzien(wypis), *swiadczenia, nullptr,
                                         false);
            EXPECT_FALSE(blad);
        } catch (const EKvnError& e) {
            EXPECT_TRUE(blad) << e.Message().toStdString();
        }
        EXPECT_FALSE(obj->dmPobyty()->Pobyty()->Active()) << blad;
        EXPECT_FALSE(obj->dmPacjenci()->Odpowiedzi_EWUS()->Active()) << blad;
        EXPECT_FALSE(obj->dmPacjenci()->Odpowiedzi_EWUS()->Filtered()) << blad;
        EXPECT_FALSE(swiadczenia->Uprawnienia()->Active()) << blad;
    }
}

TEST_F(DaneWizytyUprawnieniaTest, ConfirmationsKnowTheirEntitlementAndTheStayIsGeneratedOnce) {
    const int pobyt = Pobyt({}, {{"2026-03-02 09:00"}, {"2026-03-02 11:00"}, {"2026-03-03 09:00"}});
    ASSERT_TRUE(obj->UtworzUprawnieniaPobytu(pobyt, 0, Dzien("2026-03-02"), Dzien("2026-03-03"), *swiadczenia,
                                             nullptr, false));
    // The first confirmation of each day points at the entitlement made from it.
    EXPECT_EQ(
        Db().Count(QStringLiteral("SELECT COUNT(*) FROM Odpowiedzi_ewus O JOIN Uprawnienia U ON U.Klucz = "
                                  "O.Nr_osw WHERE U.Pobyt = :p"),
                   {pobyt}),
        2);
    try {
        obj->UtworzUprawnieniaPobytu(pobyt, 0, Dzien("2026-03-02"), Dzien("2026-03-03"), *swiadczenia,
                                     nullptr, false);
        ADD_FAILURE() << "generated twice";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), "Uprawnienia dla pobytu już wygenerowano");
    }
    EXPECT_EQ(Uprawnienia(pobyt).size(), 2);
}

TEST_F(DaneWizytyUprawnieniaTest, ConfirmedDaysOfServicesBeforeTheAdmission) {
    const int pobyt = Pobyt({}, {{"2026-03-01 09:00"}, {"2026-03-03 09:00"}, {"2026-03-05 09:00"}});
    for (auto [klucz, od, doDnia, doKasy, anulowano] :
         {std::tuple{9601, "2026-03-01", "2026-03-03", "T", ""},
          std::tuple{9602, "2026-03-01", "2026-03-09", "N", ""},
          std::tuple{9603, "2026-03-02", "2026-03-02", "T", "T"}})
        Db().Exec(QStringLiteral(
                      "INSERT INTO Swiadczenia_pacjenta (KLUCZ, POBYT, DATA_OD, DATA_DO, DOKASY, ANULOWANO) "
                      "VALUES (:k, :p, :o, :d, :t, :a)"),
                  {klucz, pobyt, QString::fromLatin1(od), QString::fromLatin1(doDnia),
                   QString::fromLatin1(doKasy),
                   *anulowano ? QVariant(QString::fromLatin1(anulowano)) : QVariant()});
    const int pacjent = Db().Count(QStringLiteral("SELECT PACJENT FROM Pobyty WHERE KLUCZ = :k"), {pobyt});
    const QDateTime przyjecie(QDate(2026, 3, 5), QTime(8, 0));
    // 2 March has no confirmation: the rows of the other days are kept, the result says a day is missing.
    EXPECT_FALSE(obj->UtworzUprawnieniaZeSwiadczen(pacjent, pobyt, 0, przyjecie, *swiadczenia));
    EXPECT_EQ(Uprawnienia(pobyt), (QStringList{"1 2026-03-01..2026-03-01 W EL OP-2026-03-01 N 06 ",
                                               "2 2026-03-03..2026-03-03 W EL OP-2026-03-03 N 06 "}));
    Db().Exec(QStringLiteral("INSERT INTO Odpowiedzi_ewus (PACJENT, DATA_CWU, TEST_CWU, DANE) VALUES (:p, "
                             "'2026-03-02 10:00', '11', '<status_cwu_odp id_operacji=\"OP-2026-03-02\"/>')"),
              {pacjent});
    EXPECT_TRUE(obj->UtworzUprawnieniaZeSwiadczen(pacjent, pobyt, 0, przyjecie, *swiadczenia));
    EXPECT_EQ(Uprawnienia(pobyt), (QStringList{"1 2026-03-01..2026-03-01 W EL OP-2026-03-01 N 06 ",
                                               "2 2026-03-03..2026-03-03 W EL OP-2026-03-03 N 06 ",
                                               "3 2026-03-02..2026-03-02 W EL OP-2026-03-02 N 06 "}));
    // A stay without such services needs nothing.
    EXPECT_TRUE(obj->UtworzUprawnieniaZeSwiadczen(pacjent, Pobyt({}, {}), 0, przyjecie, *swiadczenia));
}

} // namespace
