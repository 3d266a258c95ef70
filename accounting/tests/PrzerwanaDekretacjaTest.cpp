#include "accounting/dDokumentyKsiegowe.h"
#include "accounting/oAutomaty.h"
#include "accounting/tests/KsiegiTestBed.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnProgram.h"
#include "helpers/finfunc/RoczneDaneFinansowe.h"
#include "platform/firebird/FbStatement.h"
#include "platform/os/KvnClock.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <csignal>
#include <cstdio>
#include <memory>

namespace {

constexpr int Rok = 2026;
constexpr int Dokumentow = 500;
const char* const kAdres = "KVN_KSIEGI_PRZERWANA_BAZA";

// The batch a child process runs: every document of the database not numbered yet is numbered
// and posted by the cash payment's definition (its amount: the key in grosze), one transaction
// each, and reported on the standard output once committed.
TEST(PrzerwanaDekretacjaTest, Partia) {
    const QString adres = qEnvironmentVariable(kAdres);
    if (adres.isEmpty())
        GTEST_SKIP() << "run by the killed-batch test as its child";
    const SesjaPartii sesja(adres);
    ASSERT_TRUE(sesja.Blad.isEmpty()) << sesja.Blad.toStdString();
    KvnClockScope zegar(QDateTime(QDate(Rok, 6, 17), QTime(9, 30)));
    TRoczneDaneFinansowe dane(0, Rok);
    TdmDokumentyKsiegowe modul;
    modul.SetRoczneDaneFinansowe(&dane);
    modul.SetMiesiac(5);
    modul.SetDefinicjaDokKsiegowego(103);
    TOpisDefDokksiegowego wyplata(111, Rok, QString());

    QList<int> klucze;
    {
        auto query = NewQuery();
        query->SQL = {
            QStringLiteral("SELECT klucz FROM DokumentyKsiegowe WHERE nr_dokum IS NULL ORDER BY klucz")};
        query->Open();
        for (; !query->Eof(); query->Next())
            klucze << query->Fields(0).AsInteger();
    }
    for (const int klucz : klucze) {
        modul.SetKluczDokumentu(klucz);
        wyplata.WyczyscKsiegowania(false);
        TDaneDoKsiegowania& a = wyplata.DaneDoKsiegowania(*wyplata.Skladniki.at(0));
        a.Operacja = QStringLiteral("Ksg");
        a.Kwota = KvnCurrency::FromScaled(klucz, 2);
        WTransakcji(&modul, [&] {
            modul.PobierzNumerDokumentu();
            modul.Dekretuj(wyplata, 1, false);
        });
        std::printf("zaksiegowano %d\n", klucz);
        std::fflush(stdout);
    }
}

class PrzerwanaDekretacja : public ::testing::Test {
protected:
    // Runs the batch as a child process and kills it (SIGKILL) once it has reported the given
    // number of documents; 0 lets it finish.
    static void Partia(const QString& adres, int doZabicia) {
        QProcess dziecko;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kAdres), adres);
        dziecko.setProcessEnvironment(env);
        dziecko.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        dziecko.start(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(),
                      {QStringLiteral("--gtest_filter=PrzerwanaDekretacjaTest.Partia")});
        ASSERT_TRUE(dziecko.waitForStarted());
        int zgloszone = 0;
        QByteArray bufor;
        while (dziecko.state() == QProcess::Running && (doZabicia == 0 || zgloszone < doZabicia)) {
            dziecko.waitForReadyRead(60000);
            bufor += dziecko.readAllStandardOutput();
            zgloszone = int(bufor.count("zaksiegowano "));
        }
        if (doZabicia > 0) {
            ASSERT_EQ(dziecko.state(), QProcess::Running) << "the batch ended before its kill";
            ::kill(static_cast<pid_t>(dziecko.processId()), SIGKILL);
        }
        dziecko.waitForFinished(60000);
        if (doZabicia == 0) {
            EXPECT_EQ(dziecko.exitCode(), 0) << bufor.toStdString();
        }
    }

    // Each document is posted whole (numbered, one line carrying its amount, the header's credit
    // equal to its lines) or untouched (no number, no line, no total); the number of posted ones.
    static int Sprawdz(SessionDatabase& db) {
        FbStatement s(db.Connection(),
                      "SELECT D.KLUCZ, D.NR_DOKUM, CAST(COALESCE(D.MA, 0) AS VARCHAR(30)), "
                      "(SELECT COUNT(*) FROM PozDokumentowKsiegowych P WHERE P.DOKUMENT = D.KLUCZ), "
                      "(SELECT CAST(COALESCE(SUM(P.MA), 0) AS VARCHAR(30)) FROM PozDokumentowKsiegowych P "
                      "WHERE P.DOKUMENT = D.KLUCZ) FROM DokumentyKsiegowe D ORDER BY D.KLUCZ");
        s.Execute();
        int zaksiegowane = 0;
        QSet<QString> numery;
        while (s.Fetch()) {
            const int klucz = s.Value(0).toInt();
            const bool numer = !s.Value(1).isNull();
            const auto kwota = [&s](int i) {
                return KvnCurrency::Parse(s.Value(i).toString().trimmed()).value();
            };
            if (numer) {
                ++zaksiegowane;
                numery << s.Value(1).toString();
                EXPECT_EQ(s.Value(3).toInt(), 1) << klucz;
                EXPECT_EQ(kwota(4), KvnCurrency::FromScaled(klucz, 2)) << klucz;
                EXPECT_EQ(kwota(2), kwota(4)) << klucz;
            } else {
                EXPECT_EQ(s.Value(3).toInt(), 0) << klucz;
                EXPECT_EQ(kwota(2), KvnCurrency()) << klucz;
            }
        }
        EXPECT_EQ(numery.size(), zaksiegowane) << "no number twice";
        return zaksiegowane;
    }
};

TEST_F(PrzerwanaDekretacja, AKilledBatchLeavesEachDocumentWholeOrUntouchedAndARerunCompletesIt) {
    KVN_TEST_SERVER_OR_SKIP(server);
    SessionDatabase db(Backend::Server, server);
    ZasiejKsiegi(db, Rok);
    for (int i = 1; i <= Dokumentow; ++i)
        db.Exec(QStringLiteral(
                    "INSERT INTO DokumentyKsiegowe (KLUCZ, ROK, MIESIAC, TYP, TYP_DOKUM, DEFINICJA, "
                    "PODMIOT_FINANSOWY, DATA_REJ, DATA_WYST, DATA_SPRZ, DATA_OTRZ, DATA_PLAT, WINIEN, MA) "
                    "VALUES (:k, :r, 5, 'P', 'PK', 103, 0, :d1, :d2, :d3, :d4, :d5, 0, 0)"),
                {i, Rok, QDate(Rok, 5, 31).startOfDay(), QDate(Rok, 5, 31).startOfDay(),
                 QDate(Rok, 5, 31).startOfDay(), QDate(Rok, 5, 31).startOfDay(),
                 QDate(Rok, 5, 31).startOfDay()});
    int poprzednio = 0;
    for (const int zabij : {3, 40, 120}) {
        Partia(db.Address(), zabij);
        const int teraz = Sprawdz(db);
        EXPECT_GE(teraz, poprzednio + zabij) << "what was reported stays";
        poprzednio = teraz;
    }
    ASSERT_LT(poprzednio, Dokumentow) << "a kill should leave work for the re-run";
    Partia(db.Address(), 0);
    EXPECT_EQ(Sprawdz(db), Dokumentow);
}

} // namespace
