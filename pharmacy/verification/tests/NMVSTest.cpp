#include "pharmacy/verification/dNMVS.h"
#include "pharmacy/verification/tests/WeryfikacjaLekowTestBed.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "testsupport/ErrorText.h"

#include <QTimeZone>

namespace {

using NMVSTest = WeryfikacjaLekowTest;

const QString kKod = QStringLiteral("05909990012345");

TEST(NMVSIdTest, ATransactionIdIsKVAndTheKeyAbove100000InItsLastSixDigits) {
    const struct {
        int klucz;
        const char* id;
    } przypadki[] = {{1, "KV100001"},
                     {4711, "KV104711"},
                     {899999, "KV999999"},
                     {900000, "KV000000"},
                     {1900001, "KV000001"}};
    for (const auto& p : przypadki)
        EXPECT_EQ(TdmNMVS::ClientTransactionId(p.klucz), QString::fromLatin1(p.id)) << p.klucz;
}

TEST(NMVSIdTest, APacksStatusFollowsTheOperationsAnswer) {
    using N = TdmNMVS;
    const struct {
        int operacja;
        bool wykonano, zarejestrowano;
        const char* nmvs;
        const char* przed;
        const char* po;
    } przypadki[] = {
        {N::opWeryfikacja, true, false, "AKTYWNY", "BRAK DANYCH", "AKTYWNY"},
        {N::opWeryfikacja, false, false, "AKTYWNY", "POBRANY", "POBRANY"},
        {N::opPobranie, true, true, "", "AKTYWNY", "POBRANY"},
        {N::opPobranie, true, false, "NIEAKTYWNY", "AKTYWNY", "NIEAKTYWNY"},
        {N::opPobranie, false, false, "NIEAKTYWNY", "AKTYWNY", "NIEAKTYWNY"},
        {N::opPobranie, true, false, "ZABLOKOWANY", "AKTYWNY", "AKTYWNY"},
        {N::opProbka, true, true, "", "AKTYWNY", "PRÓBKA"},
        {N::opZniszczenie, true, true, "", "AKTYWNY", "ZNISZCZONY"},
        {N::opKradziez, true, true, "", "AKTYWNY", "SKRADZIONY"},
        {N::opWycofaniePobrania, true, true, "", "POBRANY", "AKTYWNY"},
        {N::opWycofaniePobrania, false, false, "AKTYWNY", "POBRANY", "POBRANY"},
        {N::opWycofaniePobrania, true, false, "AKTYWNY", "POBRANY", "POBRANY"},
        {N::opWycofanieProbki, true, true, "", "PRÓBKA", "AKTYWNY"},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(N::StatusPoOperacji(p.operacja, p.wykonano, p.zarejestrowano, QString::fromUtf8(p.nmvs),
                                      QString::fromUtf8(p.przed)),
                  QString::fromUtf8(p.po))
            << p.operacja << " " << p.wykonano << p.zarejestrowano << " " << p.nmvs;
    // A bulk result: a verification that failed keeps what the row knew.
    EXPECT_EQ(N::StatusWynikuGrupy(QStringLiteral("WERYFIKACJA"), false, QStringLiteral("AKTYWNY"),
                                   QStringLiteral("POBRANY")),
              QStringLiteral("POBRANY"));
    EXPECT_EQ(N::StatusWynikuGrupy(QStringLiteral("POBRANIE"), true, QString(), QStringLiteral("AKTYWNY")),
              QStringLiteral("POBRANY"));
}

TEST_F(NMVSTest, TheLibraryMissingOrLackingAnExportGivesNoModule) {
    Biblioteka(katalog.filePath(QStringLiteral("brak/libVornNMVS.so")));
    EXPECT_EQ(Blad([] { TdmNMVS modul; }), QStringLiteral("Brak biblioteki VornNMVS"));
    Biblioteka(QStringLiteral(KVN_VORN_NMVS_NIEPELNA));
    EXPECT_EQ(Blad([] { TdmNMVS modul; }),
              QStringLiteral("Brak funkcji RejestracjaKradziezy w bibliotece VornNMVS"));
    Biblioteka(QStringLiteral(KVN_VORN_NMVS));
    TdmNMVS modul;
    EXPECT_TRUE(modul.FJestLib);
    // An empty setting means the program's own folder, never the loader's search path.
    Biblioteka(QString());
    EXPECT_TRUE(QFileInfo(TdmNMVS::SciezkaBiblioteki()).isAbsolute());
    EXPECT_TRUE(TdmNMVS::SciezkaBiblioteki().endsWith(QStringLiteral("/libVornNMVS.so")));
}

TEST_F(NMVSTest, AnOperationIsCalledWithItsRowsTransactionIdAndLoggedWithTheAnswer) {
    Db().Exec(QStringLiteral("DELETE FROM Produkty WHERE KLUCZ = 9701"));
    Db().Exec(QStringLiteral(
                  "INSERT INTO Produkty (KLUCZ, KOD_KRESKOWY, NAZWA_HANDLOWA) VALUES (9701, :k, 'Amotaks')"),
              {kKod});
    Skrypt({QStringLiteral("Weryfikacja wynik=1|zarejestrowano=1|trans=NM-1|czas=2024-05-06T07:08:09Z|"
                           "status=AKTYWNY|przyczyna=|komentarz=Opakowanie aktywne")});
    TdmNMVS modul;
    QString blad, przyczyna, komentarz;
    QString status = QStringLiteral("BRAK DANYCH");
    ASSERT_TRUE(modul.NVMSWeryfikacja(kKod, QStringLiteral("GTIN"), QStringLiteral("AB12"),
                                      QStringLiteral("240600"), QStringLiteral("SN001"), blad, status,
                                      przyczyna, komentarz));
    EXPECT_EQ(status, QStringLiteral("AKTYWNY"));
    EXPECT_EQ(komentarz, QStringLiteral("Opakowanie aktywne"));
    const int klucz = OstatniKlucz();
    EXPECT_EQ(Wywolania(), QStringList{QStringLiteral("Weryfikacja|%1|%2|GTIN|AB12|240600|SN001")
                                           .arg(TdmNMVS::ClientTransactionId(klucz), kKod)});
    EXPECT_EQ(Kolumna("PRODUKT", klucz).toInt(), 9701);
    EXPECT_EQ(Kolumna("PROCEDURA", klucz).toString(), QStringLiteral("WERYFIKACJA"));
    EXPECT_EQ(Kolumna("DATA_WAZNOSCI", klucz).toDateTime().date(), QDate(2024, 6, 30));
    EXPECT_EQ(Kolumna("NMVS_TRANS", klucz).toString(), QStringLiteral("NM-1"));
    EXPECT_EQ(Kolumna("NMVS_DATA", klucz).toDateTime(),
              QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9), QTimeZone::utc()).toLocalTime());
    EXPECT_EQ(Kolumna("NMVS_RESULT", klucz).toString(), QStringLiteral("T"));
    EXPECT_EQ(Kolumna("VORN_STATUS", klucz).toString(), QStringLiteral("AKTYWNY"));
    EXPECT_EQ(Kolumna("BLAD", klucz).toString().trimmed(), QString());
    EXPECT_EQ(Kolumna("KTO", klucz).toInt(), module->UserKey());
    EXPECT_EQ(Kolumna("NMVS_UWAGI", klucz).toString(), QStringLiteral("Opakowanie aktywne"));
}

TEST_F(NMVSTest, FailedAndRefusedCallsAreLoggedMarkedWithTheStatusByTheRules) {
    const struct {
        const char* odpowiedz;
        int operacja;
        const char* przed;
        bool wynik;
        const char* po;
        const char* blad;
        const char* rezultat;
    } przypadki[] = {
        // A dispense the system refuses for an inactive pack leaves the pack inactive.
        {"RejestracjaPobrania wynik=1|zarejestrowano=0|status=NIEAKTYWNY", TdmNMVS::opPobranie, "AKTYWNY",
         true, "NIEAKTYWNY", "", "N"},
        // An undo that failed keeps what the caller knew, marked for the resend.
        {"WyrejestrowaniePobrania wynik=0|blad=Brak połączenia", TdmNMVS::opWycofaniePobrania, "POBRANY",
         false, "POBRANY", "B", "N"},
        // No status known comes out as unknown.
        {"Weryfikacja wynik=1|zarejestrowano=0|status=", TdmNMVS::opWeryfikacja, "", true, "???", "", "N"},
    };
    TdmNMVS modul;
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.odpowiedz);
        Skrypt({QString::fromUtf8(p.odpowiedz)});
        QString blad, przyczyna, komentarz;
        QString status = QString::fromUtf8(p.przed);
        EXPECT_EQ(modul.NVMSOperacja(p.operacja, QStringLiteral("05900000000000"), QStringLiteral("GTIN"),
                                     QStringLiteral("S1"), QStringLiteral("251231"), QStringLiteral("N1"),
                                     blad, status, przyczyna, komentarz),
                  p.wynik);
        const int klucz = OstatniKlucz();
        EXPECT_EQ(Kolumna("PRODUKT", klucz).toInt(), 0);
        EXPECT_EQ(Kolumna("VORN_STATUS", klucz).toString(), QString::fromUtf8(p.po));
        EXPECT_EQ(Kolumna("BLAD", klucz).toString().trimmed(), QString::fromUtf8(p.blad));
        EXPECT_EQ(Kolumna("NMVS_RESULT", klucz).toString(), QString::fromUtf8(p.rezultat));
        EXPECT_EQ(Kolumna("PROCEDURA", klucz).toString(), TdmNMVS::Procedura(p.operacja));
    }
}

// The national system holds the operation once the call returns: an outcome the database then
// refuses leaves the row written before the call, marked "B", and the next resend group takes it.
TEST_F(NMVSTest, AnOutcomeThatCannotBeStoredLeavesTheMarkedRowForTheResend) {
    Db().Exec(QStringLiteral("CREATE EXCEPTION E_TEST_NMVS 'zapis odrzucony'"));
    Db().Exec(
        QStringLiteral("CREATE TRIGGER TEST_NMVS_COMMIT FOR ODCZYTY_NMVS BEFORE UPDATE AS BEGIN "
                       "IF (NEW.NMVS_RESULT = 'T' AND NEW.SERIA = 'PSUJ') THEN EXCEPTION E_TEST_NMVS; END"));
    struct Sprzatanie {
        SessionDatabase& db;
        ~Sprzatanie() {
            db.Exec(QStringLiteral("DROP TRIGGER TEST_NMVS_COMMIT"));
            db.Exec(QStringLiteral("DROP EXCEPTION E_TEST_NMVS"));
        }
    } sprzatanie{Db()};
    Skrypt({QStringLiteral("RejestracjaPobrania wynik=1|zarejestrowano=1|trans=NM-7")});
    TdmNMVS modul;
    QString blad, przyczyna, komentarz;
    QString status = QStringLiteral("AKTYWNY");
    EXPECT_ANY_THROW(modul.NVMSRejestracjaPobrania(kKod, QStringLiteral("GTIN"), QStringLiteral("PSUJ"),
                                                   QStringLiteral("251231"), QStringLiteral("N7"), blad,
                                                   status, przyczyna, komentarz));
    EXPECT_EQ(Wywolania().size(), 1);
    const int klucz = OstatniKlucz();
    ASSERT_GT(klucz, 0);
    EXPECT_EQ(Kolumna("BLAD", klucz).toString(), QStringLiteral("B"));
    EXPECT_TRUE(Kolumna("NMVS_RESULT", klucz).isNull());
    EXPECT_EQ(Kolumna("VORN_STATUS", klucz).toString(), QStringLiteral("AKTYWNY"));
    modul.OdczytyDoGrupyOtworz(QDateTime::currentDateTime().addDays(-7));
    ASSERT_TRUE(MaWiersz(modul.Odczyty()));
    EXPECT_EQ(Liczba(modul.Odczyty(), "KLUCZ"), klucz);
}

TEST_F(NMVSTest, AResendGroupTakesOnlyTheNewestFailedUngroupedRowsOfTheLastWeek) {
    const auto wiersz = [this](int klucz, const char* nr, const char* blad, int dniTemu,
                               const QVariant& grupa) {
        Db().Exec(QStringLiteral(
                      "INSERT INTO ODCZYTY_NMVS (KLUCZ, TYP_KODU, KOD_KRESKOWY, SERIA, NR_OPAK, PROCEDURA, "
                      "DATA_WYK, BLAD, GRUPA_KLUCZ, DATA_WAZNOSCI) VALUES (:k, 'GTIN', :kod, 'S', :nr, "
                      "'POBRANIE', :d, :b, :g, '2025-12-31')"),
                  {klucz, kKod, QString::fromLatin1(nr), QDateTime::currentDateTime().addDays(-dniTemu),
                   *blad ? QVariant(QString::fromLatin1(blad)) : QVariant(), grupa});
    };
    wiersz(9801, "A", "B", 1, {}); // taken
    wiersz(9802, "B", "B", 8, {}); // older than a week
    wiersz(9803, "C", "B", 1, {}); // followed by a later operation on the pack
    wiersz(9804, "C", "", 0, {});  //
    wiersz(9805, "D", "B", 2, 77); // in a group already
    wiersz(9806, "E", "", 1, {});  // answered
    wiersz(9807, "F", "B", 6, {}); // taken
    TdmNMVS modul;
    modul.OdczytyDoGrupyOtworz(QDateTime::currentDateTime().addDays(-7));
    QList<int> klucze;
    for (modul.Odczyty().First(); !modul.Odczyty().Eof(); modul.Odczyty().Next())
        klucze << Liczba(modul.Odczyty(), "KLUCZ");
    EXPECT_EQ(klucze, (QList<int>{9801, 9807}));
    EXPECT_EQ(modul.LinieWyslaniaGrupowego(),
              QStringLiteral("G120;9801;GTIN;%1;S;251231;A\r\nG120;9807;GTIN;%1;S;251231;F\r\n").arg(kKod));
}

TEST_F(NMVSTest, BulkResultsAreTakenOnlyWhenEveryLineMatchesItsRow) {
    for (int klucz : {9901, 9902})
        Db().Exec(QStringLiteral(
                      "INSERT INTO ODCZYTY_NMVS (KLUCZ, TYP_KODU, KOD_KRESKOWY, SERIA, NR_OPAK, PROCEDURA, "
                      "DATA_WYK, BLAD, GRUPA_KLUCZ, VORN_STATUS) VALUES (:k, 'GTIN', :kod, 'S', :nr, "
                      "'POBRANIE', CURRENT_TIMESTAMP, 'B', 99, 'AKTYWNY')"),
                  {klucz, kKod, QString::number(klucz)});
    Db().Exec(QStringLiteral("INSERT INTO GRUPY_NMVS (KLUCZ, DATA_UTWORZENIA, DATA_WYSLANIA, NMVS_TRANS) "
                             "VALUES (99, CURRENT_TIMESTAMP, CURRENT_TIMESTAMP, 'G-1')"));
    const QString dobra1 = QStringLiteral("POBRANIE;x;GTIN;%1;S;x;9901;SUKCES;AKTYWNY;;ok").arg(kKod);
    const QString dobra2 =
        QStringLiteral("POBRANIE;x;GTIN;%1;S;x;9902;BLAD;NIEAKTYWNY;wycofany;nie").arg(kKod);
    const QString zla2 = QStringLiteral("POBRANIE;x;GTIN;%1;S;x;9999;SUKCES;AKTYWNY;;ok").arg(kKod);
    const QString niezgodnosc = QStringLiteral("Niezgodność pobranych danych z danymi systemu");
    const struct {
        QString dane;
        QString blad;
    } przypadki[] = {
        {dobra1 + QStringLiteral("\r\n") + zla2 + QStringLiteral("\r\n"), niezgodnosc},
        {dobra1 + QStringLiteral("\r\n"), niezgodnosc},
        {dobra1 + QStringLiteral("\r\n") + dobra2 + QStringLiteral("\r\n") + dobra2 + QStringLiteral("\r\n"),
         niezgodnosc},
        {dobra1 + QStringLiteral("\r\n") + dobra2 + QStringLiteral("\r\n"), QString()},
    };
    TdmNMVS modul;
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.dane.toStdString());
        modul.GrupyOtworz(QDateTime::currentDateTime().addDays(-7));
        modul.SynchronizacjaGrupy = true;
        modul.Grupy().Last();
        ASSERT_EQ(modul.Odczyty().RecordCount(), 2);
        const QString blad = Blad([&] {
            module->RunTransaction(
                nullptr, [&](QObject*) { modul.PrzyjmijWynikiGrupy(p.dane, QStringLiteral("odebrano")); },
                nullptr, nullptr);
        });
        EXPECT_EQ(blad, p.blad);
        if (!blad.isEmpty()) {
            modul.OdczytyAnuluj();
            modul.GrupyAnuluj();
            EXPECT_EQ(Kolumna("BLAD", 9901).toString(), QStringLiteral("B"));
            EXPECT_TRUE(Db().Select(QStringLiteral("SELECT DATA_POBRANIA FROM GRUPY_NMVS WHERE KLUCZ = 99"))
                            .isNull());
        }
    }
    EXPECT_EQ(Kolumna("VORN_STATUS", 9901).toString(), QStringLiteral("POBRANY"));
    EXPECT_EQ(Kolumna("VORN_STATUS", 9902).toString(), QStringLiteral("NIEAKTYWNY"));
    EXPECT_EQ(Kolumna("NMVS_RESULT", 9902).toString(), QStringLiteral("N"));
    EXPECT_EQ(Kolumna("NMVS_PRZYCZYNA", 9902).toString(), QStringLiteral("wycofany"));
    EXPECT_TRUE(Kolumna("BLAD", 9902).toString().trimmed().isEmpty());
    EXPECT_EQ(Db().Select(QStringLiteral("SELECT NMVS_RESULT FROM GRUPY_NMVS WHERE KLUCZ = 99")).toString(),
              QStringLiteral("T"));
}

} // namespace
