// The batch eWUS check of 2,000 of today's clinic patients (20 under KVN_BENCH_SMALL), the fake
// broker on 127.0.0.1 answering at once, against the libraries alone doing the same work: the
// client library running the same selection, libcurl posting the same login, checks and logout to
// the same fake on one connection and libxml2 reading every answer, then the same writes (the
// patient's last check and a row of ODPOWIEDZI_EWUS each) in one transaction. Both sides wait for
// the same fake, whose work is thus in both figures: the ratio is our overhead. Prints the median
// ratio of 3 pairs (aim: at most 2 times the libraries' time).
// Then once with 50 ms on every answer: the total, and how long the stored patient rows stay
// locked (from the end of the last check to the commit: the rows are written only after it).

#include "bench/BareFirebird.h"
#include "bench/BareSoap.h"
#include "bench/BenchSupport.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "nfz/ewus/dGrupowyEWUS.h"
#include "nfz/ewus/wGrupowyEWUS.h"
#include "platform/data/KvnDataSet.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbStatement.h"
#include "platform/os/KvnClock.h"
#include "testsupport/db/FbTestDatabase.h"
#include "testsupport/net/FakeNfzBroker.h"
#include "ui/actions/KvnDBAction.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

const int kPacjenci = bench::Size(2000, 20);
const QDate kDzis(2026, 6, 10);
constexpr int kPoradnia = 10;

void Wypelnij(FbConnection& connection) {
    connection.ExecuteImmediate(
        "INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI) VALUES (10, 'Poradnia', 'P', 'T')");
    FbStatement pacjent(connection, QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, PESEL, "
                                                   "DATAURODZENIA) VALUES (?, 'Nowak', 'Anna', ?, ?)"));
    FbStatement wizyta(connection,
                       QStringLiteral("INSERT INTO RuchPrzychodni (POBYT, WIZYTA, ZAKLAD, PACJENT, "
                                      "PRZ_DATA, DOK_UBEZP_TYP_INSTYTUCJI) VALUES (?, ?, ?, ?, ?, 'N')"));
    for (int i = 1; i <= kPacjenci; ++i) {
        pacjent.SetParam(0, 1000 + i);
        pacjent.SetParam(1, QStringLiteral("600412%1").arg(i, 5, 10, QLatin1Char('0')));
        pacjent.SetParam(2, QDateTime(QDate(1960, 4, 12), QTime(0, 0)));
        pacjent.Execute();
        wizyta.SetParam(0, 1000 + i);
        wizyta.SetParam(1, i);
        wizyta.SetParam(2, kPoradnia);
        wizyta.SetParam(3, 1000 + i);
        wizyta.SetParam(4, QDateTime(kDzis, QTime(8, 0)).addSecs(i));
        wizyta.Execute();
    }
}

// What our client sent in one run, posted again byte for byte by the baseline.
struct Wymiana {
    QByteArray authUrl;
    QByteArray brokerUrl;
    QByteArray login;
    QByteArrayList sprawdzenia;
    QByteArray logout;
};

// The libraries alone: the window's selection of today's unchecked patients, the session's
// exchanges with each answer read, then the two writes of every patient in one transaction.
void Surowe(bench::BareAttachment& bare, bench::BareSoapPost& post, const Wymiana& wymiana) {
    const QDateTime dzis(kDzis, QTime(0, 0));
    const QDateTime teraz(kDzis, QTime(10, 0));
    Firebird::ITransaction* tr = bare.Start();
    bench::BareStatement wybor(
        bare.Handle(), tr,
        "SELECT P.KLUCZ AS PACJENT, P.PESEL, P.NAZWISKO, P.IMIE, P.UBEZPIECZYCIEL, P.DATAURODZENIA, R.ZAKLAD "
        "FROM RUCHPRZYCHODNI R JOIN PACJENCI P ON P.KLUCZ = R.PACJENT LEFT JOIN ZAKLADY W ON W.KLUCZ = "
        "R.ZAKLAD WHERE R.PRZ_DATA >= ? AND R.PRZ_DATA < ? AND NOT EXISTS (SELECT 1 FROM ODPOWIEDZI_EWUS O "
        "WHERE O.PACJENT = P.KLUCZ AND O.DATA_CWU >= ? AND O.DATA_CWU < ?)");
    wybor.SetParams({dzis, dzis.addDays(1), dzis, dzis.addDays(1)});
    wybor.Execute(tr);
    wybor.FetchAll();
    {
        const bench::BareXml sesja(post.Post(wymiana.authUrl, "login", wymiana.login));
        if (sesja.Text("session", "id").isEmpty())
            throw std::runtime_error("libcurl: no session in the login answer");
    }
    struct Wynik {
        QByteArray status;
        QByteArray oznRec;
        QByteArray dane;
    };
    std::vector<Wynik> wyniki;
    wyniki.reserve(size_t(wymiana.sprawdzenia.size()));
    for (const QByteArray& sprawdzenie : wymiana.sprawdzenia) {
        const QByteArray& dane = post.Post(wymiana.brokerUrl, "executeService", sprawdzenie);
        const bench::BareXml odpowiedz(dane);
        wyniki.push_back({odpowiedz.Text("status_cwu") + odpowiedz.Text("status_ubezp"),
                          odpowiedz.Text("status_ubezp", "ozn_rec"), dane});
    }
    post.Post(wymiana.authUrl, "logout", wymiana.logout);
    bench::BareStatement pacjent(
        bare.Handle(), tr, "UPDATE PACJENCI SET TEST_CWU = ?, DATA_CWU = ?, UPR_REC = ? WHERE KLUCZ = ?");
    bench::BareStatement odpowiedz(bare.Handle(), tr,
                                   "INSERT INTO ODPOWIEDZI_EWUS (PACJENT, DATA_CWU, TEST_CWU, DANE) "
                                   "VALUES (?, ?, ?, ?)");
    for (int i = 1; i <= kPacjenci; ++i) {
        const Wynik& wynik = wyniki[size_t(i - 1)];
        const QString status = QString::fromLatin1(wynik.status);
        pacjent.SetParams({status, teraz, QString::fromLatin1(wynik.oznRec), 1000 + i});
        pacjent.Execute(tr);
        odpowiedz.SetParams({1000 + i, teraz, status, QVariant()});
        odpowiedz.SetBlob(3, tr, wynik.dane);
        odpowiedz.Execute(tr);
    }
    bench::BareAttachment::Commit(tr);
}

// Today's answers go, so that the next run selects every patient again.
void Wyczysc(bench::BareAttachment& bare) {
    bare.ExecuteImmediate("DELETE FROM ODPOWIEDZI_EWUS");
}

bool Nasze(TwrkGrupowyEWUS& okno) {
    okno.actDBExecute->Execute();
    return okno.Wykaz().RecordCount() == kPacjenci;
}

} // namespace

int main(int argc, char** argv) {
    return bench::Main<QApplication>(argc, argv, [&] {
        FbTestDatabase database;
        Wypelnij(database.Connection());
        FakeNfzBroker broker;
        for (int i = 1; i <= kPacjenci; ++i)
            broker.SetAnswer(QStringLiteral("600412%1").arg(i, 5, 10, QLatin1Char('0')),
                             QStringLiteral("cwu_ubezpieczony"));
        TKvnProgram program;
        program.IniFile.ReadFromString(broker.SettingsText(), aplmClear);
        program.DataBaseVersion = 12.5;
        program.Variables.WriteAsString(QStringLiteral("Domyslne"), QStringLiteral("KCh"),
                                        QStringLiteral("07"));
        program.UserKey = 7;
        KvnInteractionScope interaction;
        KvnClockScope clock{QDateTime(kDzis, QTime(10, 0))};
        bench::BareAttachment bare(database.Options());
        bench::RequiredSession session(database.Database(), &program);
        TwrkGrupowyEWUS okno;
        okno.SetArgs({QStringLiteral("jkowalski"), QStringLiteral("tajne-haslo")});
        okno.Install();
        okno.SetBezKomunikatow(true);
        okno.SetDzialanie(TWykazEWUS::DzisiejsiPrzychodni);
        // One run of ours first: what it sends is what the baseline posts.
        Wyczysc(bare);
        bool dobrze = Nasze(okno);
        Wymiana wymiana{broker.AuthUrl().toUtf8(), broker.BrokerUrl().toUtf8(),
                        broker.Requests(QStringLiteral("login")).constLast(),
                        broker.Requests(QStringLiteral("executeService")),
                        broker.Requests(QStringLiteral("logout")).constLast()};
        bench::BareSoapPost post(QFile::encodeName(broker.Bed().CaFile()));
        const bench::Alternated praca = bench::Alternate(
            3,
            [&] {
                Wyczysc(bare);
                Surowe(bare, post, wymiana);
            },
            [&] {
                Wyczysc(bare);
                dobrze = Nasze(okno) && dobrze;
            });
        if (!dobrze) {
            std::fprintf(stderr, "Wykaz nie objął wszystkich %d pacjentów\n", kPacjenci);
            return 1;
        }
        std::printf("GrupowyEwusBench: %d pacjentów dnia, fałszywy eWUŚ odpowiada od razu, mediana z 3 par\n",
                    kPacjenci);
        bench::PrintRatio("batch check, stored / libraries' exchanges and writes", praca, 2);
        std::printf("per patient above the libraries' work: %.3f ms\n",
                    (praca.oursMs - praca.baselineMs) / kPacjenci);

        // With the broker's round trip: the rows are locked from the first write, after the last
        // answer, to the commit at the end of the job.
        broker.SetLatency(50);
        Wyczysc(bare);
        // The broker answers on its own thread: a watcher notes when the last check arrived; its
        // answer leaves 50 ms later, and only then are the rows written.
        const int przedtem = broker.Count(QStringLiteral("executeService"));
        QElapsedTimer calosc;
        calosc.start();
        std::atomic<qint64> ostatnie{0};
        std::atomic<bool> koniec{false};
        std::thread obserwator([&] {
            while (!koniec.load()) {
                if (broker.Count(QStringLiteral("executeService")) >= przedtem + kPacjenci) {
                    ostatnie = calosc.elapsed() + 50;
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        Nasze(okno);
        const qint64 ms = calosc.elapsed();
        koniec = true;
        obserwator.join();
        const qint64 poOstatnimSprawdzeniu = ostatnie.load();
        std::printf("with 50 ms latency: total %lld ms, stored patient rows locked %lld ms\n",
                    static_cast<long long>(ms), static_cast<long long>(ms - poOstatnimSprawdzeniu));
        return 0;
    });
}
