#include "framework/extensions/KvnAPIImplementation.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/program/KvnInteraction.h"
#include "hospital/stay/tests/SzpitalTestBed.h"
#include "registers/units/dmZaklady.h"
#include "testsupport/ErrorText.h"

#include <QScopeGuard>

#include <QLibrary>
#include <QObject>

namespace {

constexpr int kGlowna1 = 931; // main procedures of the catalogue
constexpr int kGlowna2 = 932;

class OddzialTest : public SzpitalTest {
protected:
    void SetUp() override {
        SzpitalTest::SetUp();
        Db().Exec(QStringLiteral("DELETE FROM Historia"));
        Db().Exec(QStringLiteral("DELETE FROM Procedury WHERE KLUCZ BETWEEN 900 AND 999"));
        for (int k : {kGlowna1, kGlowna2})
            Db().Exec(QStringLiteral(
                          "INSERT INTO Procedury (KLUCZ, TYP, GLOWNA, NFZ, MKPM) VALUES (:k, 'Z', 'G', 'T', "
                          "'89.00')"),
                      {k});
    }

    // A ward stay discharged from the ward at the moment given.
    int Wypisany(const QDateTime& przyjecie, const QDateTime& wypis) {
        const int pobyt = NowyPobyt(przyjecie);
        Db().Exec(QStringLiteral("UPDATE RuchOddzialowy SET WYP_DATA = :w, STAN = 'Z' WHERE POBYT = :p"),
                  {wypis, pobyt});
        Otworz(pobyt);
        return pobyt;
    }
};

TEST_F(OddzialTest, ProceduresOfADischargedStayAndTheMainProcedure) {
    KvnClockScope zegar(Chwila(2026, 5, 10, 9));
    Wypisany(Chwila(2026, 5, 1), Chwila(2026, 5, 3, 12));
    obj->UtworzProcedureOddzialu(kGlowna1, 1);
    KvnDataSet& h = *obj->dmHistoria()->Historia();
    EXPECT_EQ(h.FieldByName(QStringLiteral("DATA")).AsDateTime(), Chwila(2026, 5, 3, 12))
        << "dated at the discharge";
    EXPECT_EQ(h.FieldByName(QStringLiteral("GLOWNA")).AsString(), QStringLiteral("G"));
    EXPECT_EQ(h.FieldByName(QStringLiteral("DOSTATYSTYKI")).AsString(), QStringLiteral("T"));
    obj->ZapiszProcedureOddzialu();
    obj->UtworzProcedureOddzialu(kGlowna2, 2);
    EXPECT_TRUE(h.FieldByName(QStringLiteral("GLOWNA")).AsString().trimmed().isEmpty())
        << "one main per visit";
    // A day after the ward discharge is refused.
    h.FieldByName(QStringLiteral("DATA")).SetAsDateTime(Chwila(2026, 5, 4, 0, 10));
    EXPECT_EQ(Blad([&] { obj->ZapiszProcedureOddzialu(); }),
              QStringLiteral("Data wykonania późniejsza od wypisu z oddziału"));
}

TEST_F(OddzialTest, ObservationsOnlyWithinTheWardStay) {
    KvnClockScope zegar(Chwila(2026, 6, 10, 9));
    obj->dmObserwacje = std::make_unique<TdmHistoria>();
    Wypisany(Chwila(2026, 6, 1, 10), Chwila(2026, 6, 3, 12));
    struct Przypadek {
        QDateTime data;
        QString blad;
    };
    const Przypadek przypadki[] = {
        {Chwila(2026, 6, 4, 8), QStringLiteral("Data wykonania późniejsza od wypisu z oddziału")},
        {Chwila(2026, 5, 31, 8), QStringLiteral("Data wykonania wcześniejsza od daty przyjęcia na oddział")},
        {Chwila(2026, 6, 3, 23, 50), QString()},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.data.toString(Qt::ISODate).toStdString());
        obj->UtworzObserwacjeOddzialu();
        KvnDataSet& h = *obj->dmObserwacje->Historia();
        EXPECT_EQ(h.FieldByName(QStringLiteral("TYP")).AsString(), QStringLiteral("S"));
        h.FieldByName(QStringLiteral("DATA")).SetAsDateTime(p.data);
        try {
            obj->ZapiszObserwacjeOddzialu();
            EXPECT_TRUE(p.blad.isEmpty()) << "saved";
        } catch (const EKvnError& e) {
            EXPECT_EQ(e.Message(), p.blad);
            obj->dmObserwacje->HistoriaAnuluj();
        }
    }
    EXPECT_EQ(Select(QStringLiteral("SELECT COUNT(*) FROM Historia WHERE TYP = 'S'")).toInt(), 1);
}

TEST_F(OddzialTest, ExtensionHearsOnlyItsEventsAndReachesTheRecords) {
    Db().Exec(
        QStringLiteral("UPDATE Zaklady SET ZESTAW = NULL, ZESTAW1 = NULL, ZESTAWPAC = NULL, IDENT = 'ODD-X' "
                       "WHERE KLUCZ = :k"),
        {kOddzial});
    const int pobyt = NowyPobyt(Chwila(2026, 7, 1));
    ASSERT_TRUE(ExtPackageInstall(QStringLiteral(KVN_EXT_STAY)));
    auto koniec = qScopeGuard([] { ExtPackageUnInstall(); });
    QLibrary pakiet(QStringLiteral(KVN_EXT_STAY));
    using Zdarzenia = const QStringList* (*)();
    using Ident = const QString* (*)();
    const auto zdarzenia = reinterpret_cast<Zdarzenia>(pakiet.resolve("StandInEvents"));
    const auto ident = reinterpret_cast<Ident>(pakiet.resolve("StandInIdent"));
    ASSERT_TRUE(zdarzenia && ident);

    obj->dmZaklady()->SetKluczZakladu(kOddzial);
    QObject okno;
    obj->PodlaczZewnetrzneOprogramowanie(&okno, QStringLiteral("O"));
    EXPECT_EQ(*ident(), QStringLiteral("ODD-X")) << "a unit without form sets registers under its IDENT";
    Otworz(pobyt);
    Dane().Edit();
    Dane().FieldByName(QStringLiteral("CHOROBAZAS1")).SetAsString(QStringLiteral("J18"));
    Zapisz();
    obj->dmPacjenci()->Pacjenci()->Edit();
    obj->dmPacjenci()->PacjenciZapisz();
    EXPECT_EQ(*zdarzenia(),
              (QStringList{QStringLiteral("POBRANIEPOBYTU"), QStringLiteral("PRZEDZAPISEMPOBYTU")}));
    EXPECT_EQ(Select(QStringLiteral("SELECT CHOROBAZAS2 FROM DaneRuchuSzpitalnego WHERE POBYT = :p"), {pobyt})
                  .toString()
                  .trimmed(),
              QStringLiteral("W19"))
        << "the extension's value is saved with the stay";
    obj->OdlaczZewnetrzneOprogramowanie();
    EXPECT_TRUE(obj->FunkcjeZewnetrzne().isEmpty());
}

TEST_F(OddzialTest, APackageListeningToThePatientHearsANewPatientAndItsSave) {
    ASSERT_TRUE(ExtPackageInstall(QStringLiteral(KVN_EXT_STAY)));
    QLibrary pakiet(QStringLiteral(KVN_EXT_STAY));
    using Zdarzenia = const QStringList* (*)();
    using Sluchaj = void (*)(const QString*);
    const auto zdarzenia = reinterpret_cast<Zdarzenia>(pakiet.resolve("StandInEvents"));
    const auto sluchaj = reinterpret_cast<Sluchaj>(pakiet.resolve("StandInListen"));
    ASSERT_TRUE(zdarzenia && sluchaj);
    const QString pacjenta = QStringLiteral("POUTWORZENIUPACJENTA;PRZEDZAPISEMPACJENTA");
    sluchaj(&pacjenta);
    auto koniec = qScopeGuard([sluchaj] {
        const QString zadne;
        sluchaj(&zadne);
        ExtPackageUnInstall();
    });
    obj->dmZaklady()->SetKluczZakladu(kOddzial);
    QObject okno;
    obj->PodlaczZewnetrzneOprogramowanie(&okno, QStringLiteral("O"));
    obj->dmPacjenci()->SetKluczPacjenta(0);
    EXPECT_EQ(*zdarzenia(), QStringList{QStringLiteral("POUTWORZENIUPACJENTA")});
    obj->dmPacjenci()->PacjenciAnuluj();
    obj->OdlaczZewnetrzneOprogramowanie();
    obj->dmPacjenci()->SetKluczPacjenta(0);
    EXPECT_EQ(zdarzenia()->size(), 1) << "unregistered, the patient module raises nothing";
    obj->dmPacjenci()->PacjenciAnuluj();
}

TEST_F(OddzialTest, DataRequestsByNameSectionAndDate) {
    const int pobyt = NowyPobyt(Chwila(2026, 8, 1));
    Otworz(pobyt);
    // A typed memo is reached by its section and key.
    obj->WywolanieZewnetrzne(QStringLiteral("POLEDANYCH"),
                             {QStringLiteral("PlikDoWorda_Y"), QStringLiteral("Rozpoznanie;Rozpoznanie"),
                              QStringLiteral("Zapalenie płuc")});
    EXPECT_EQ(obj->PobranieDanychZewnetrzne(QStringLiteral("POLEDANYCH"), {QStringLiteral("PlikDoWorda_Y"),
                                                                           QStringLiteral("RozpPrzyjecia")})
                  .toString()
                  .trimmed(),
              QStringLiteral("Zapalenie płuc"));
    // A year-first text into a timestamp stores that day.
    obj->WywolanieZewnetrzne(QStringLiteral("POLEDANYCH"),
                             {QStringLiteral("PlikDoWorda_S"), QStringLiteral("WYP_DATA_ORZECZENIA"),
                              QStringLiteral("2020-12-05")});
    EXPECT_EQ(Dane().FieldByName(QStringLiteral("WYP_DATA_ORZECZENIA")).AsDateTime().date(),
              QDate(2020, 12, 5));
    EXPECT_TRUE(obj->PobranieDanychZewnetrzne(QStringLiteral("POLEDANYCH"),
                                              {QStringLiteral("NieMa"), QStringLiteral("X")})
                    .isNull());
    obj->SetZaklad(kOddzial);
    EXPECT_EQ(obj->PobranieDanychZewnetrzne(QStringLiteral("ZAKLAD"), {}).toInt(), kOddzial);
    obj->AnulujRuchSzpitalny();
}

TEST_F(OddzialTest, StatisticsTakeTheFirstFiveProceduresByDate) {
    const int pobyt = NowyPobyt(Chwila(2026, 9, 1));
    for (int i = 0; i < 6; ++i) {
        Db().Exec(QStringLiteral("INSERT INTO Procedury (KLUCZ, TYP, MKPM) VALUES (:k, 'Z', :m)"),
                  {940 + i, QStringLiteral("P%1").arg(i + 1)});
        // Entered in reverse, dated in order.
        Db().Exec(QStringLiteral(
                      "INSERT INTO Historia (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, PROCEDURA, DOSTATYSTYKI, "
                      "DATA, TYP, RODZAJ) VALUES (:k, :pac, :pob, :z, 1, :proc, 'T', :d, 'Z', 'B')"),
                  {95000 - i, kPacjent, pobyt, kOddzial, 940 + i, Chwila(2026, 9, 2 + i)});
    }
    Otworz(pobyt);
    obj->ProceduryDoStatystyki(QStringLiteral("S"));
    QStringList kody;
    for (int i = 1; i <= 5; ++i)
        kody << Select(QStringLiteral("SELECT PROCEDURY%1 FROM DaneRuchuSzpitalnego WHERE POBYT = :p").arg(i),
                       {pobyt})
                    .toString()
                    .trimmed();
    EXPECT_EQ(kody, (QStringList{QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P3"),
                                 QStringLiteral("P4"), QStringLiteral("P5")}));
    // The ward row takes its own ward's codes.
    obj->ProceduryDoStatystyki(QStringLiteral("O"));
    EXPECT_EQ(Select(QStringLiteral("SELECT PROCEDURY5 FROM RuchOddzialowy WHERE POBYT = :p"), {pobyt})
                  .toString()
                  .trimmed(),
              QStringLiteral("P5"));
}

TEST_F(OddzialTest, NfzErrorsAreWrittenBackOnlyToUnchangedRows) {
    const int pobyt = NowyPobyt(Chwila(2026, 10, 1));
    // Another workstation's test wrote its list after this one read the row.
    Db().Exec(QStringLiteral("UPDATE RuchOddzialowy SET BLEDY_NFZ = 'XXXX' WHERE POBYT = :p"), {pobyt});
    Otworz(pobyt);
    EXPECT_EQ(
        Select(QStringLiteral("SELECT BLEDY_NFZ FROM RuchOddzialowy WHERE POBYT = :p"), {pobyt}).toString(),
        QStringLiteral("XXXX"));
    // Another workstation changes the ward row meanwhile: its row is left alone, and nothing fails.
    Db().Exec(QStringLiteral("UPDATE RuchOddzialowy SET ZMIENIANO = '2030-01-01 10:00' WHERE POBYT = :p"),
              {pobyt});
    EXPECT_NO_THROW(obj->PobierzBledyNFZ());
    EXPECT_EQ(
        Select(QStringLiteral("SELECT BLEDY_NFZ FROM RuchOddzialowy WHERE POBYT = :p"), {pobyt}).toString(),
        QStringLiteral("XXXX"));
    // Read again, the row takes the stay's list; closing keeps it.
    Otworz(pobyt);
    obj->PobierzBledyNFZ();
    EXPECT_EQ(
        Select(QStringLiteral("SELECT COALESCE(BLEDY_NFZ, '') FROM RuchOddzialowy WHERE POBYT = :p"), {pobyt})
            .toString()
            .trimmed(),
        obj->BledyDlaNFZ_wizyta);
    EXPECT_FALSE(Select(QStringLiteral("SELECT SPRAWDZONO_NFZ FROM RuchOddzialowy WHERE POBYT = :p"), {pobyt})
                     .isNull());
    EXPECT_NO_THROW(obj->ZamknijPobyt());
}

} // namespace

namespace {

TEST_F(OddzialTest, SettledWardRowAsksBeforeAnEdit) {
    const int pobyt = NowyPobyt(Chwila(2026, 11, 1));
    Db().Exec(QStringLiteral("DELETE FROM Skl_wyk_prod_med"));
    Db().Exec(
        QStringLiteral("INSERT INTO Skl_wyk_prod_med (KLUCZ, POBYT, ZAKLAD, WIZYTA) VALUES (1, :p, :z, 1)"),
        {pobyt, kOddzial});
    Otworz(pobyt);
    KvnInteractionScope pytania;
    pytania.Script().AnswerNext(false);
    EXPECT_THROW(Ruch().Edit(), EKvnAbort);
    EXPECT_FALSE(Edytowany(Ruch()));
    ASSERT_EQ(pytania.Script().Questions().size(), 1);
    EXPECT_TRUE(
        pytania.Script().Questions().at(0).startsWith(QStringLiteral("Pacjent został rozliczony finansowo")));
    pytania.Script().AnswerNext(true);
    Ruch().Edit();
    EXPECT_TRUE(Edytowany(Ruch()));
    obj->AnulujRuchSzpitalny();
    Db().Exec(QStringLiteral("DELETE FROM Skl_wyk_prod_med"));
}

} // namespace

namespace {

TEST_F(OddzialTest, NewbornsTakeTheirOrdinalAndTheMothersBookYear) {
    const int matki = NowyPobyt(Chwila(2025, 12, 30, 22));
    KvnInteractionScope pytania;
    TdmPacjenci matka;
    matka.SetKluczPacjenta(kPacjent);
    obj->FieldByName(QStringLiteral("OddzialSzpitala"))->SetAsInteger(kOddzial);
    for (int ordinal : {1, 2}) {
        SCOPED_TRACE(ordinal);
        KvnClockScope zegar(Chwila(2026, 1, 1, 1, 10 * ordinal));
        obj->ZamknijWszystko();
        obj->UrodzenieNoworodka(*matka.Pacjenci(), matki, 0);
        const int dziecko = obj->dmPobyty()->KluczPobytu();
        EXPECT_EQ(obj->dmPobyty()->Pobyty()->FieldByName(QStringLiteral("NOWORODEK")).AsInteger(), ordinal);
        EXPECT_EQ(Dane().FieldByName(QStringLiteral("PRZ_TRYB")).AsString(), QStringLiteral("U"));
        // What the newborn dialog asks for.
        obj->dmPacjenci()
            ->Pacjenci()
            ->FieldByName(QStringLiteral("IMIE"))
            .SetAsString(QStringLiteral("Anna"));
        obj->dmPacjenci()->Pacjenci()->FieldByName(QStringLiteral("PLEC")).SetAsString(QStringLiteral("K"));
        // A newborn has no PESEL yet: its patient row is saved without one.
        pytania.Script().AnswerNext(true);
        WTransakcji(nullptr, [this] {
            obj->dmPacjenci()->PacjenciZapisz();
            obj->ZapiszRuchSzpitalny();
        });
        EXPECT_EQ(Select(QStringLiteral(
                             "SELECT N.ROK || '/' || N.NOWORODEK FROM NumeryRuchuSzpitalnego N "
                             "JOIN DaneRuchuSzpitalnego D ON D.KLUCZ = N.KLUCZDANYCH WHERE D.POBYT = :p"),
                         {dziecko})
                      .toString(),
                  QStringLiteral("2025/%1").arg(ordinal));
        EXPECT_EQ(Select(QStringLiteral("SELECT MATKA FROM Pobyty WHERE KLUCZ = :p"), {dziecko}).toInt(),
                  kPacjent);
    }
}

} // namespace

namespace {

TEST_F(OddzialTest, DateOfANewStayAndTheDefaultOrderDate) {
    const QDate dzis = module->ServerTime().date();
    struct Przypadek {
        const char* stan;
        QString doba;
        QDateTime wybrana;
        QDateTime oczekiwana; // invalid: none
    };
    const QDateTime jutroRano(dzis.addDays(1), QTime(8, 0));
    const Przypadek przypadki[] = {
        {"WROTNIA", QStringLiteral("0.25"), jutroRano, QDateTime(dzis.addDays(1), QTime(6, 0))},
        {"WROTNIA", QString(), jutroRano, QDateTime(dzis.addDays(1), QTime(0, 0))},
        {"STATYSTYKASZPITALA", QString(), jutroRano, jutroRano},
        {"ODDZIAL", QString(), jutroRano, QDateTime()},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.stan);
        Doba(p.doba);
        obj->SetState(QString::fromLatin1(p.stan));
        obj->FieldByName(QStringLiteral("DataPrzyjecia"))->SetAsDateTime(p.wybrana);
        EXPECT_EQ(obj->DataPobytu(), p.oczekiwana);
    }
    // Chosen today: the server's time of day.
    obj->SetState(QStringLiteral("WROTNIA"));
    obj->FieldByName(QStringLiteral("DataPrzyjecia"))->SetAsDateTime(QDateTime(dzis, QTime(0, 0)));
    EXPECT_EQ(obj->DataPobytu().date(), dzis);
    obj->FDataPobytu = jutroRano;
    EXPECT_EQ(obj->DataPobytu(), jutroRano) << "a fixed date wins";

    // The default order date of a stay discharged before today is its discharge.
    obj->SetState(QStringLiteral("ODDZIAL"));
    KvnClockScope zegar(Chwila(2026, 12, 1, 9));
    const int pobyt = NowyPobyt(Chwila(2026, 11, 20));
    Db().Exec(QStringLiteral("UPDATE DaneRuchuSzpitalnego SET WYP_DATA = :w WHERE POBYT = :p"),
              {Chwila(2026, 11, 25, 14), pobyt});
    Otworz(pobyt);
    EXPECT_EQ(obj->DomyslnaDataZlecenia(), Chwila(2026, 11, 25, 14));
    Db().Exec(QStringLiteral("UPDATE DaneRuchuSzpitalnego SET WYP_DATA = :w WHERE POBYT = :p"),
              {Chwila(2026, 12, 1, 15), pobyt});
    Otworz(pobyt);
    EXPECT_EQ(obj->DomyslnaDataZlecenia(), Chwila(2026, 12, 1, 0));
}

} // namespace
