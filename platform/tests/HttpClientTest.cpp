#include "platform/net/HttpClient.h"
#include "platform/net/KvnTransferCancel.h"
#include "testsupport/net/HttpsTestBed.h"

#include <QFile>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

namespace {

const QString kCertificateError = QStringLiteral("Niepoprawny certyfikat serwera: ");

void AnswerPong(const httplib::Request&, httplib::Response& response) {
    response.set_header("X-Odpowiedz", "tak");
    response.set_content("pong", "text/plain");
}

} // namespace

TEST(HttpClient, GetAndPostOverHttpsWithTheTestAuthority) {
    HttpsTestBed bed;
    bed.Server().Get(QStringLiteral("/ping"), AnswerPong);
    bed.Server().Post(QStringLiteral("/echo"),
                      [](const httplib::Request& request, httplib::Response& response) {
                          response.status = 201;
                          response.set_content(request.body, "application/octet-stream");
                      });
    bed.Start();
    HttpClient client;
    bed.Trust(client);

    ASSERT_TRUE(client.Get(bed.Url(QStringLiteral("/ping")), {{"X-Pytanie", "1"}}))
        << client.LastError().toStdString();
    EXPECT_EQ(client.Response().StatusCode, 200);
    EXPECT_EQ(client.Response().Body, QByteArray("pong"));
    EXPECT_EQ(client.Response().Header("x-odpowiedz"), QByteArray("tak"));
    EXPECT_EQ(bed.Server().LastRequest().Header("X-Pytanie"), QByteArray("1"));

    static constexpr char kBody[] = "zero\0bajt i \xC5\x82";
    const QByteArray body(kBody, sizeof kBody - 1);
    ASSERT_TRUE(
        client.Post(bed.Url(QStringLiteral("/echo")), body, {{"Content-Type", "application/x-test"}}));
    EXPECT_EQ(client.Response().StatusCode, 201);
    EXPECT_EQ(client.Response().Body, body);
    EXPECT_EQ(bed.Server().LastRequest().Method, QStringLiteral("POST"));
    EXPECT_EQ(bed.Server().LastRequest().Header("Content-Type"), QByteArray("application/x-test"));
    EXPECT_TRUE(client.LastError().isEmpty());
}

TEST(HttpClient, AnAuthorityFolderServesAsWellAsAFile) {
    HttpsTestBed bed;
    bed.Server().Get(QStringLiteral("/ping"), AnswerPong);
    bed.Start();
    HttpClient client;
    client.SetCaPath(bed.CaFolder());
    ASSERT_TRUE(client.Get(bed.Url(QStringLiteral("/ping")))) << client.LastError().toStdString();
    EXPECT_EQ(client.Response().Body, QByteArray("pong"));
}

TEST(HttpClient, AnyAnswerOfTheServerIsACompletedExchange) {
    HttpsTestBed bed;
    bed.Start();
    HttpClient client;
    bed.Trust(client);
    ASSERT_TRUE(client.Get(bed.Url(QStringLiteral("/brak"))));
    EXPECT_EQ(client.Response().StatusCode, 404);
}

TEST(HttpClient, AServerOfAnUnknownAuthorityIsRefusedBeforeAnyRequest) {
    HttpsTestBed bed;
    bed.Server().Get(QStringLiteral("/ping"), AnswerPong);
    bed.Start();
    const TestCertificateAuthority other(QStringLiteral("Obce CA"));
    const QString otherCa = other.Root().WriteCertificate(bed.FilePath(QStringLiteral("obce.pem")));

    for (const QString& caFile : {QString(), otherCa}) {
        HttpClient client;
        client.SetCaFile(caFile);
        EXPECT_FALSE(client.Get(bed.Url(QStringLiteral("/ping"))));
        EXPECT_TRUE(client.LastError().startsWith(kCertificateError)) << client.LastError().toStdString();
        EXPECT_EQ(client.Response().StatusCode, 0);
    }
    EXPECT_EQ(bed.Server().RequestCount(), 0);
}

TEST(HttpClient, ACertificateForAnotherHostIsRefused) {
    const TestCertificateAuthority authority;
    FakeHttpsServer server(authority.IssueServer({QStringLiteral("inny.example.test")}, {}));
    server.Get(QStringLiteral("/ping"), AnswerPong);
    server.Start();
    HttpsTestBed bed; // only for its temporary folder
    HttpClient client;
    client.SetCaFile(authority.Root().WriteCertificate(bed.FilePath(QStringLiteral("ca.pem"))));

    EXPECT_FALSE(client.Get(server.Url(QStringLiteral("/ping"))));
    EXPECT_TRUE(client.LastError().startsWith(kCertificateError)) << client.LastError().toStdString();
    EXPECT_EQ(server.RequestCount(), 0);
}

TEST(HttpClient, ASlowServerEndsInTheTimeoutError) {
    HttpsTestBed bed;
    bed.Server().Post(QStringLiteral("/wolno"), [&bed](const httplib::Request&, httplib::Response& response) {
        bed.Server().WaitUntilStopped(30000);
        response.set_content("za późno", "text/plain");
    });
    bed.Start();
    HttpClient client;
    bed.Trust(client);
    client.SetTimeout(300);

    EXPECT_FALSE(client.Post(bed.Url(QStringLiteral("/wolno")), "x"));
    EXPECT_EQ(client.LastError(), QStringLiteral("Przekroczono czas oczekiwania na odpowiedź serwera"));
    EXPECT_EQ(bed.Server().RequestCount(), 1);
}

TEST(HttpClient, TransportAndSetUpFaultsHaveTheirOwnMessages) {
    HttpsTestBed bed;
    bed.Start();
    const QString closedUrl = bed.Url(QStringLiteral("/ping"));
    bed.Server().Stop();

    struct Case {
        QString url;
        QString caFile;
        QString expectedStart;
    } const cases[] = {
        {closedUrl, bed.CaFile(), QStringLiteral("Błąd połączenia z serwerem: ")},
        {QStringLiteral("ftp://127.0.0.1/plik"), bed.CaFile(), QStringLiteral("Niepoprawny adres serwera: ")},
        {closedUrl, bed.FilePath(QStringLiteral("brak.pem")),
         QStringLiteral("Nie można odczytać pliku certyfikatów CA: ")},
    };
    for (const auto& c : cases) {
        HttpClient client;
        client.SetCaFile(c.caFile);
        EXPECT_FALSE(client.Get(c.url));
        EXPECT_TRUE(client.LastError().startsWith(c.expectedStart)) << client.LastError().toStdString();
    }
}

TEST(HttpClient, CookiesStayWithTheirClient) {
    HttpsTestBed bed;
    bed.Server().Get(QStringLiteral("/zaloguj"), [](const httplib::Request&, httplib::Response& response) {
        response.set_header("Set-Cookie", "SESJA=abc123; Path=/; Secure");
        response.set_content("ok", "text/plain");
    });
    bed.Server().Get(QStringLiteral("/dane"),
                     [](const httplib::Request& request, httplib::Response& response) {
                         response.set_content(request.get_header_value("Cookie"), "text/plain");
                     });
    bed.Start();
    HttpClient first;
    HttpClient second;
    bed.Trust(first);
    bed.Trust(second);

    ASSERT_TRUE(first.Get(bed.Url(QStringLiteral("/zaloguj"))));
    ASSERT_TRUE(first.Get(bed.Url(QStringLiteral("/dane"))));
    EXPECT_EQ(first.Response().Body, QByteArray("SESJA=abc123"));
    ASSERT_TRUE(second.Get(bed.Url(QStringLiteral("/dane"))));
    EXPECT_EQ(second.Response().Body, QByteArray());
}

TEST(HttpClient, AClientCertificateOpensAServerThatDemandsOne) {
    HttpsTestBed bed(true);
    bed.Server().Get(QStringLiteral("/ping"), AnswerPong);
    bed.Start();
    const auto [certificate, key] =
        bed.IssueClientFiles(QStringLiteral("przychodnia"), QStringLiteral("hasło-1"));

    HttpClient holder;
    bed.Trust(holder);
    holder.SetClientCertificate(certificate, key, QStringLiteral("hasło-1"));
    ASSERT_TRUE(holder.Get(bed.Url(QStringLiteral("/ping")))) << holder.LastError().toStdString();
    EXPECT_EQ(holder.Response().Body, QByteArray("pong"));
    EXPECT_EQ(bed.Server().RequestCount(), 1);

    HttpClient stranger;
    bed.Trust(stranger);
    EXPECT_FALSE(stranger.Get(bed.Url(QStringLiteral("/ping"))));
    EXPECT_TRUE(stranger.LastError().startsWith(QStringLiteral("Błąd połączenia z serwerem: ")))
        << stranger.LastError().toStdString();

    HttpClient wrongPassword;
    bed.Trust(wrongPassword);
    wrongPassword.SetClientCertificate(certificate, key, QStringLiteral("złe"));
    EXPECT_FALSE(wrongPassword.Get(bed.Url(QStringLiteral("/ping"))));
    EXPECT_TRUE(wrongPassword.LastError().startsWith(QStringLiteral("Niepoprawny certyfikat klienta: ")))
        << wrongPassword.LastError().toStdString();
    EXPECT_EQ(bed.Server().RequestCount(), 1);
}

// A certificate the installation keeps in its database goes to the server from memory: the same
// exchange as with files, and a wrong key password fails the same way.
TEST(HttpClient, AClientCertificateFromMemoryIsAccepted) {
    HttpsTestBed bed(true);
    bed.Server().Get(QStringLiteral("/ping"), AnswerPong);
    bed.Start();
    const TestCertificate client = bed.Authority().IssueClient(QStringLiteral("przychodnia"));
    struct Case {
        const char* what;
        QString password;
        bool accepted;
    } cases[] = {{"the right password", QStringLiteral("hasło-2"), true},
                 {"a wrong password", QStringLiteral("złe"), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HttpClient holder;
        bed.Trust(holder);
        holder.SetClientCertificatePem(client.CertificatePem(), client.KeyPem(QStringLiteral("hasło-2")),
                                       c.password);
        EXPECT_EQ(holder.Get(bed.Url(QStringLiteral("/ping"))), c.accepted)
            << holder.LastError().toStdString();
        if (!c.accepted) {
            EXPECT_TRUE(holder.LastError().startsWith(QStringLiteral("Niepoprawny certyfikat klienta: ")))
                << holder.LastError().toStdString();
        }
    }
    EXPECT_EQ(bed.Server().RequestCount(), 1);
}

// A declared length and a chunked answer without one are both cut off at the bound.
TEST(HttpClient, AnAnswerAboveTheSizeLimitIsRefused) {
    HttpsTestBed bed;
    const std::string big(4096, 'x');
    bed.Server().Get(QStringLiteral("/dlugi"), [&big](const httplib::Request&, httplib::Response& response) {
        response.set_content(big, "text/plain");
    });
    bed.Server().Get(QStringLiteral("/kawalki"), [&big](const httplib::Request&,
                                                        httplib::Response& response) {
        response.set_chunked_content_provider("text/plain", [&big](size_t offset, httplib::DataSink& sink) {
            if (offset >= 64 * big.size())
                sink.done();
            else
                sink.write(big.data(), big.size());
            return true;
        });
    });
    bed.Start();
    struct Case {
        const char* path;
        qint64 limit;
        bool taken;
    } const cases[] = {
        {"/dlugi", 4095, false},
        {"/dlugi", 4096, true},
        {"/kawalki", 10000, false},
        {"/kawalki", 64 * 4096, true},
    };
    for (const Case& c : cases) {
        HttpClient client;
        bed.Trust(client);
        client.SetMaxResponseSize(c.limit);
        EXPECT_EQ(client.Get(bed.Url(QString::fromUtf8(c.path))), c.taken) << c.path << ' ' << c.limit;
        if (c.taken)
            continue;
        EXPECT_EQ(client.LastError(),
                  QStringLiteral("Odpowiedź serwera przekracza dopuszczalny rozmiar %1 bajtów").arg(c.limit));
        EXPECT_TRUE(client.Response().Body.isEmpty());
    }
    EXPECT_EQ(HttpClient().MaxResponseSize(), 64LL * 1024 * 1024);
}

// The stop comes from another thread while the server holds its answer; the server is never
// released, so only the stop can end the call.
TEST(HttpClient, AStopRequestEndsTheTransferWithItsMessage) {
    HttpsTestBed bed;
    bed.Server().Post(QStringLiteral("/wolno"), [&bed](const httplib::Request&, httplib::Response& response) {
        bed.Server().WaitUntilStopped(60000);
        response.set_content("za późno", "text/plain");
    });
    bed.Start();
    std::atomic_bool stop{false};
    bool taken = true;
    QString error;
    std::thread caller([&] {
        const KvnTransferCancel::Scope scope(stop);
        HttpClient client;
        bed.Trust(client);
        taken = client.Post(bed.Url(QStringLiteral("/wolno")), "x");
        error = client.LastError();
    });
    while (bed.Server().RequestCount() == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    stop = true;
    caller.join();
    EXPECT_FALSE(taken);
    EXPECT_EQ(error, KvnTransferCancel::Message());

    // Once stopped, the thread's next call does not even begin.
    const KvnTransferCancel::Scope scope(stop);
    HttpClient client;
    bed.Trust(client);
    EXPECT_FALSE(client.Post(bed.Url(QStringLiteral("/wolno")), "x"));
    EXPECT_EQ(client.LastError(), KvnTransferCancel::Message());
    EXPECT_EQ(bed.Server().RequestCount(), 1);
    bed.Server().Stop();
}

// PUT and DELETE change only the request line; a download to a file bypasses the memory bound,
// and a failed one leaves no file behind.
TEST(HttpClient, PutDeleteAndADownloadToAFile) {
    HttpsTestBed bed;
    bed.Server().Put(QStringLiteral("/zasob"),
                     [](const httplib::Request& request, httplib::Response& response) {
                         response.set_content(request.body, "application/json");
                     });
    bed.Server().Delete(QStringLiteral("/zasob"),
                        [](const httplib::Request&, httplib::Response& response) { response.status = 204; });
    const std::string duzy(300 * 1024, 'x');
    bed.Server().Get(QStringLiteral("/plik"), [&duzy](const httplib::Request&, httplib::Response& response) {
        response.set_content(duzy, "application/octet-stream");
    });
    bed.Start();
    HttpClient client;
    bed.Trust(client);

    ASSERT_TRUE(client.Put(bed.Url(QStringLiteral("/zasob")), QByteArray(R"({"a":1})")));
    EXPECT_EQ(bed.Server().LastRequest().Method, QStringLiteral("PUT"));
    EXPECT_EQ(client.Response().Body, QByteArray(R"({"a":1})"));
    ASSERT_TRUE(client.Delete(bed.Url(QStringLiteral("/zasob"))));
    EXPECT_EQ(bed.Server().LastRequest().Method, QStringLiteral("DELETE"));
    EXPECT_EQ(client.Response().StatusCode, 204);

    client.SetMaxResponseSize(1024);
    const QString plik = bed.FilePath(QStringLiteral("pobrany.bin"));
    const mode_t umask = ::umask(022);
    ASSERT_TRUE(client.GetToFile(bed.Url(QStringLiteral("/plik")), plik)) << client.LastError().toStdString();
    ::umask(umask);
    // A received file may name patients: the user's alone.
    EXPECT_EQ(QFile::permissions(plik) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QFile file(plik);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.size(), qint64(duzy.size()));
    EXPECT_TRUE(client.Response().Body.isEmpty());
    file.close();
    // The bound still holds for answers kept in memory.
    EXPECT_FALSE(client.Get(bed.Url(QStringLiteral("/plik"))));

    const QString nieudany = bed.FilePath(QStringLiteral("nieudany.bin"));
    HttpClient obcy;
    EXPECT_FALSE(obcy.GetToFile(bed.Url(QStringLiteral("/plik")), nieudany));
    EXPECT_FALSE(QFile::exists(nieudany));
}
