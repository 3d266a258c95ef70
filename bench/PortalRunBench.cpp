// A run of the portal's queue: 100 queued actions of mixed kinds (measurements, payments,
// cancellations, patient checks) carried out and reported against the fake portal on 127.0.0.1,
// against the same HTTP exchanges made by libcurl alone, in the same run. Printed: the run's time
// against the baseline (aim <= 2x), the longest time the main thread was blocked while the portal
// answered at once and while it stalled 2 s a request (aim under 100 ms), and a 2,000-visit history
// (aim under 3 s) with the process's peak memory.

#include "bench/BenchSupport.h"
#include "framework/program/KvnProgram.h"
#include "framework/program/KvnSekrety.h"
#include "framework/text/KvnDbFunc.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbSchemaApplier.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"
#include "portal/dTeleSerwer.h"
#include "registers/patients/HasloPortalu.h"
#include "testsupport/net/FakePortal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <curl/curl.h>

namespace {

constexpr int kPacjent = 500001;
const int kDzialania = bench::Size(100, 8);

void Generate(const FbConnectOptions& options) {
    std::fprintf(stderr, "Tworzenie bazy %s ...\n", qPrintable(options.database));
    FbConnection connection;
    connection.Create(options);
    FbSchemaApplier(connection).Apply(FbSchemaApplier::SchemaFolder(QStringLiteral("main")));
    FbTransaction transaction(connection);
    transaction.Start();
    const auto wykonaj = [&](const QString& sql, const QVariantList& params) {
        FbStatement statement(connection, sql);
        for (qsizetype i = 0; i < params.size(); ++i)
            statement.SetParam(int(i), params.at(i));
        statement.Execute(&transaction);
    };
    wykonaj(QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE) VALUES (?, 'Nowak', 'Anna')"),
            {kPacjent});
    wykonaj(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (500, 'Poradnia', 'P')"), {});
    FbStatement wizyta(connection,
                       QStringLiteral("INSERT INTO RuchPrzychodni (ID_NFZ, PACJENT, POBYT, WIZYTA, ZAKLAD, "
                                      "PRZ_DATA, CHOROBAZAS1, DANE) VALUES (?, ?, ?, 1, 500, ?, 'J10', ?)"));
    for (int i = 0; i < 2000; ++i) {
        wizyta.SetParam(0, 600000 + i);
        wizyta.SetParam(1, kPacjent);
        wizyta.SetParam(2, 700000 + i);
        wizyta.SetParam(3, QDateTime(QDate(2020, 1, 1).addDays(i), QTime(9, 0)));
        wizyta.SetParam(
            4, QStringLiteral("[Inne.Rozpoznanie]\r\nGrypa sezonowa, bez powikłań\r\n[Inne.Zalecenia]\r\n"
                              "Odpoczynek, nawadnianie, kontrola za tydzień\r\n"));
        wizyta.Execute(&transaction);
    }
    transaction.Commit();
}

size_t Odbierz(char*, size_t size, size_t count, void*) {
    return size * count;
}

// The queue of one run: identifiers of that run, four kinds in turn.
QJsonObject Kolejka(int przebieg, int ile) {
    const QJsonObject pacjent{{QStringLiteral("logowanie"), QStringLiteral("T")},
                              {QStringLiteral("login"), EncodeNumber(kPacjent)},
                              {QStringLiteral("haslo"), DomyslneHasloPortalu(kPacjent)},
                              {QStringLiteral("ident"), QString::number(kPacjent)}};
    QJsonObject kolejka;
    for (int i = 0; i < ile; ++i) {
        const int numer = przebieg * 1000 + i;
        QJsonObject info = pacjent;
        QString rodzaj;
        switch (i % 4) {
        case 0:
            rodzaj = QStringLiteral("CF_PMR");
            info.insert(
                QStringLiteral("wykaz_pomiarow"),
                QJsonObject{
                    {QString::number(numer),
                     QJsonObject{{QStringLiteral("czas"), QStringLiteral("2026-12-20T08:00:00Z")},
                                 {QStringLiteral("rodzaj"), QStringLiteral("RR")},
                                 {QStringLiteral("dane"), QJsonObject{{QStringLiteral("rr"), 120}}}}}});
            break;
        case 1:
            rodzaj = QStringLiteral("CF_ZPL");
            info.insert(QStringLiteral("klucz"), QString::number(900000 + numer));
            info.insert(QStringLiteral("ma"), 50);
            info.insert(QStringLiteral("dzialanie"), QStringLiteral("CF_JED"));
            break;
        case 2:
            rodzaj = QStringLiteral("CF_AWT");
            info.insert(QStringLiteral("rezerwacjawfirmie"), QString::number(990000 + numer));
            break;
        default:
            rodzaj = QStringLiteral("CS_RPP");
            break;
        }
        kolejka.insert(QString::number(100000000 + numer),
                       QJsonObject{{QStringLiteral("dzialanie"), rodzaj}, {QStringLiteral("info"), info}});
    }
    return kolejka;
}

// The longest gap between the ticks of a 2 ms timer of the main thread while the work ran.
double NajdluzszaBlokada(const std::function<void()>& praca) {
    QElapsedTimer zegar;
    qint64 ostatni = 0;
    qint64 najdluzsza = 0;
    QTimer tykanie;
    QObject::connect(&tykanie, &QTimer::timeout, [&] {
        const qint64 teraz = zegar.nsecsElapsed();
        najdluzsza = std::max(najdluzsza, teraz - ostatni);
        ostatni = teraz;
    });
    tykanie.start(2);
    zegar.start();
    praca();
    najdluzsza = std::max(najdluzsza, zegar.nsecsElapsed() - ostatni);
    return double(najdluzsza) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return bench::Run([] {
        QTemporaryDir dom;
        FakePortal portal;
        portal.Start();
        const QString plikKlucza = dom.filePath(QStringLiteral("klucz"));
        QFile klucz(plikKlucza);
        if (!klucz.open(QIODevice::WriteOnly))
            throw EKvnError(QStringLiteral("Nie można zapisać klucza instalacji"));
        klucz.write(QByteArray(32, '\x31').toHex());
        klucz.close();

        const FbConnectOptions options = bench::KeptDatabase(QStringLiteral("PortalRunBench.fdb"), Generate);
        TKvnProgram program;
        program.IniFile.ReadFromString(portal.Ustawienia(plikKlucza), aplmOverWrite);
        program.Variables.ReadFromString(QStringLiteral("[Telemedycyna]\r\nLogin=firma\r\nHaslo=%1\r\n")
                                             .arg(KvnSekrety::Zabezpiecz(QStringLiteral("haslo-firmy"))),
                                         aplmOverWrite);
        bench::Session session(options.database, &program);
        if (!session.LoggedIn())
            return 1;
        TdmTeleSerwer serwer;
        int przebieg = 0;
        const auto uruchom = [&](int ile) {
            portal.Kolejka(Kolejka(++przebieg, ile));
            serwer.WykonajDzialaniaZSerwera(true, false);
            if (serwer.Blad())
                throw EKvnError(serwer.OstatniBlad());
            if (!portal.KolejkaTeraz().isEmpty())
                throw EKvnError(QStringLiteral("Nie wszystkie działania zgłoszono"));
        };
        // One run first: the statements prepared, and the exchanges the baseline repeats.
        const qsizetype przed = portal.Adresy().size();
        uruchom(kDzialania);
        const QList<QByteArray> adresy = portal.Adresy().mid(przed);

        CURL* curl = curl_easy_init();
        const QByteArray plikCa = QFile::encodeName(portal.Bed().CaFile());
        const QByteArray podstawa = QStringLiteral("https://127.0.0.1:%1").arg(portal.Port()).toUtf8();
        curl_easy_setopt(curl, CURLOPT_CAINFO, plikCa.constData());
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Odbierz);
        bool gole = true;
        const auto bazowe = [&] {
            for (const QByteArray& adres : adresy) {
                const QByteArray url = podstawa + adres;
                curl_easy_setopt(curl, CURLOPT_URL, url.constData());
                gole = curl_easy_perform(curl) == CURLE_OK && gole;
            }
        };
        double blokada = 0;
        const auto nasze = [&] {
            blokada = std::max(blokada, NajdluzszaBlokada([&] { uruchom(kDzialania); }));
        };
        const bench::Alternated wynik = bench::Alternate(bench::Size(5, 1), bazowe, nasze);
        curl_easy_cleanup(curl);
        if (!gole)
            throw EKvnError(QStringLiteral("Zapytania libcurl do fałszywego portalu nie powiodły się"));
        std::printf("%d działań z kolejki portalu (%lld wymian HTTP, mediana z par):\n", kDzialania,
                    static_cast<long long>(adresy.size()));
        bench::PrintRatio("przebieg kolejki portalu", wynik, 2.0);
        std::printf("%-44s %9.2f ms  (aim < 100 ms)%s\n", "najdłuższa blokada wątku okien", blokada,
                    blokada < 100 ? "" : "  MISSED");

        // A portal that stalls 2 s on every answer: the window thread still runs.
        portal.Zwloka(2000);
        const double zwloka = NajdluzszaBlokada([&] { uruchom(bench::Size(3, 1)); });
        portal.Zwloka(0);
        std::printf("%-44s %9.2f ms  (aim < 100 ms)%s\n", "najdłuższa blokada przy zwłoce portalu 2 s",
                    zwloka, zwloka < 100 ? "" : "  MISSED");

        bench::PrintCounts("przebieg kolejki portalu", [&] { uruchom(kDzialania); });

        // The patient's history of every visit.
        const QString zadanie = QString::fromUtf8(
            QJsonDocument(
                QJsonObject{{QStringLiteral("logowanie"), QStringLiteral("T")},
                            {QStringLiteral("login"), EncodeNumber(kPacjent)},
                            {QStringLiteral("haslo"), DomyslneHasloPortalu(kPacjent)},
                            {QStringLiteral("ident"), QString::number(kPacjent)},
                            {QStringLiteral("warunki_importu"),
                             QJsonObject{{QStringLiteral("rodzaje_historii"), QStringLiteral("AMB")}}}})
                .toJson());
        qsizetype dlugosc = 0;
        const double historia = bench::Timed([&] { dlugosc = serwer.ImportHistorii(zadanie, false).size(); });
        std::printf("%-44s %9.2f ms  (aim < 3000 ms)%s  %lld znaków, szczyt pamięci %ld kB\n",
                    "historia 2000 wizyt", historia, historia < 3000 ? "" : "  MISSED",
                    static_cast<long long>(dlugosc), bench::PeakKb());
        return 0;
    });
}
