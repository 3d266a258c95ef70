// A run of the portal's queue: 100 queued actions of mixed kinds (measurements, payments,
// cancellations, patient checks) carried out and reported against the fake portal on 127.0.0.1,
// against two baselines in the same run: the same HTTP exchanges made by libcurl alone, and the
// same exchanges with the Firebird object API doing each action's database work (its look-ups, its
// writes and its journal row, one commit per action before its report), as a program on the two
// libraries alone must do to report nothing it has not kept. The database is opened with forced
// writes, so each commit waits for the disk; the second baseline pays that as ours does. Printed:
// the run's time against both, the aim (<= 2x) against the second, the one doing the same work
// (the first only shows what the HTTP exchanges alone cost), the longest time the main thread was blocked
// while the portal answered at once and while it stalled 2 s a request (aim under 100 ms), and a 2,000-visit
// history (aim under 3 s) with the process's peak memory.

#include "bench/BareFirebird.h"
#include "bench/BenchData.h"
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
#include <functional>
#include <stdexcept>
#include <vector>

namespace {

constexpr int kPacjent = 500001;
const int kDzialania = bench::Size(100, 8);

void Generate(const FbConnectOptions& options) {
    bench::NewDatabase db(options);
    const auto wykonaj = [&](const QString& sql, const QVariantList& params) {
        FbStatement statement(db.Connection(), sql);
        for (qsizetype i = 0; i < params.size(); ++i)
            statement.SetParam(int(i), params.at(i));
        statement.Execute(&db.Transaction());
    };
    wykonaj(QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE) VALUES (?, 'Nowak', 'Anna')"),
            {kPacjent});
    wykonaj(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (500, 'Poradnia', 'P')"), {});
    FbStatement wizyta(db.Connection(),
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
        wizyta.Execute(&db.Transaction());
    }
    db.Commit();
}

size_t Odbierz(char*, size_t size, size_t count, void*) {
    return size * count;
}

// The queue of one run: identifiers of that run, four kinds in turn. Runs are numbered on from
// what the kept database's journal holds, so that a later start of the benchmark carries its
// actions out again rather than only telling the stored replies.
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

// The database work of one run made by the Firebird object API alone, the exchanges between its
// steps by libcurl: the login and the fetch of the queue, then for each action in a transaction
// of its own the mark of the previous report, the journal look-up, the patient's password, the
// kind's own look-ups and writes and the journal row, committed before the action's report; the
// last mark and the logout end it. Statements are prepared once a run; identifiers and keys are
// the run's own (negative where ours are positive).
class GolaKolejka {
public:
    explicit GolaKolejka(const FbConnectOptions& options) : m_baza(options) {}

    void Przebieg(int przebieg, int ile, const std::function<void(qsizetype)>& wymiana) {
        wymiana(0);
        wymiana(1);
        Firebird::ITransaction* t = m_baza.Start();
        Firebird::IAttachment* a = m_baza.Handle();
        bench::BareStatement oznacz(a, t, "UPDATE DZIALANIA_PORTALU SET STAN = 'R' WHERE IDENT = ?");
        bench::BareStatement dziennik(a, t,
                                      "SELECT RODZAJ, ODPOWIEDZ FROM DZIALANIA_PORTALU WHERE IDENT = ?");
        bench::BareStatement haslo(a, t, "SELECT IHASLO FROM Pacjenci WHERE KLUCZ = ?");
        bench::BareStatement pomiar(
            a, t, "SELECT FIRST 1 Klucz FROM Pomiary_pacjentow WHERE Pacjent = ? AND Upacjenta = ?");
        bench::BareStatement kluczPacjenta(a, t, "EXECUTE PROCEDURE DAJ_PACJENTA");
        bench::BareStatement nowyPomiar(
            a, t,
            "INSERT INTO Pomiary_pacjentow (KLUCZ, UPACJENTA, PACJENT, CZAS, RODZAJ, "
            "OPIS, DANE, AUTOMAT, UTWORZONO, UTWORZYL) VALUES (?, ?, ?, ?, ?, ?, ?, "
            "?, ?, ?)");
        bench::BareStatement zaplata(a, t, "SELECT 1 FROM ERozliczenia WHERE Klucz = ?");
        bench::BareStatement nowaZaplata(
            a, t,
            "INSERT INTO ERozliczenia (KLUCZ, PACJENT, OSOBA, ZAKLAD, CZAS, SPOSOB, ID_CENNIK, ID_CENA, "
            "NAZWA_CENY, ILOSC, WINIEN, MA, RABAT, TYP, DZIALANIE, ROK, MIESIAC, INNYKLUCZ, UTWORZYL, "
            "UTWORZONO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        bench::BareStatement wizyta(a, t, "SELECT Stan FROM Zlecenia WHERE Klucz = ? AND Pacjent = ?");
        bench::BareStatement kluczDziennika(a, t, "EXECUTE PROCEDURE GET_UNIQUE_KEY_GEN");
        bench::BareStatement wpis(a, t,
                                  "INSERT INTO DZIALANIA_PORTALU (KLUCZ, IDENT, RODZAJ, PACJENT, CZAS, "
                                  "ODPOWIEDZ, STAN) VALUES (?, ?, ?, ?, ?, ?, 'E')");
        QByteArray poprzedni;
        for (int i = 0; i < ile; ++i) {
            if (t == nullptr)
                t = m_baza.Start();
            const int numer = -(przebieg * 1000 + i);
            const QByteArray ident = "G" + QByteArray::number(-numer);
            const QDateTime teraz = QDateTime::currentDateTime();
            if (!poprzedni.isEmpty()) {
                oznacz.SetText(0, poprzedni);
                oznacz.Execute(t);
            }
            dziennik.SetText(0, ident);
            dziennik.Execute(t);
            if (dziennik.FetchAll() != 0)
                throw std::runtime_error("an action of the bare run was in the journal already");
            haslo.SetInt(0, kPacjent);
            haslo.Execute(t);
            haslo.FetchAll();
            const char* rodzaj = "CS_RPP";
            QByteArray odpowiedz = R"({"poprawnosc":"T","opis_dzialania":"Zweryfikowano pacjenta"})";
            switch (i % 4) {
            case 0: {
                rodzaj = "CF_PMR";
                pomiar.SetParams({kPacjent, numer});
                pomiar.Execute(t);
                pomiar.FetchAll();
                kluczPacjenta.Execute(t);
                const qint64 klucz = kluczPacjenta.Int(0);
                nowyPomiar.SetParams({klucz, numer, kPacjent, teraz, QStringLiteral("RR"), QString(),
                                      QVariant(), QString(), teraz, -kPacjent});
                nowyPomiar.SetBlob(6, t, R"({"rr":120})");
                nowyPomiar.Execute(t);
                odpowiedz =
                    R"({"poprawnosc":"T","opis_dzialania":"Pomiary zostały zapisane","zapisane_pomiary":{")" +
                    QByteArray::number(numer) + R"(":")" + QByteArray::number(klucz) + R"("}})";
                break;
            }
            case 1:
                rodzaj = "CF_ZPL";
                zaplata.SetInt(0, numer);
                zaplata.Execute(t);
                zaplata.FetchAll();
                nowaZaplata.SetParams({numer,      kPacjent,   QVariant(),
                                       QVariant(), teraz,      QStringLiteral("I"),
                                       QVariant(), QVariant(), QVariant(),
                                       QVariant(), QVariant(), 50.0,
                                       QVariant(), QVariant(), QStringLiteral("CF_JED"),
                                       QVariant(), QVariant(), QVariant(),
                                       -kPacjent,  teraz});
                nowaZaplata.Execute(t);
                odpowiedz = R"({"poprawnosc":"T","opis_dzialania":"Przedpłata została zarejestrowana"})";
                break;
            case 2:
                rodzaj = "CF_AWT";
                wizyta.SetParams({numer, kPacjent});
                wizyta.Execute(t);
                wizyta.FetchAll();
                odpowiedz = R"({"poprawnosc":"T","opis_dzialania":"Wizyta została anulowana"})";
                break;
            default:
                break;
            }
            kluczDziennika.Execute(t);
            wpis.SetParams({kluczDziennika.Int(0), QString::fromLatin1(ident), QString::fromLatin1(rodzaj),
                            kPacjent, teraz});
            wpis.SetBlob(5, t, odpowiedz);
            wpis.Execute(t);
            bench::BareAttachment::Commit(t);
            t = nullptr;
            wymiana(2 + i);
            poprzedni = ident;
        }
        t = m_baza.Start();
        oznacz.SetText(0, poprzedni);
        oznacz.Execute(t);
        bench::BareAttachment::Commit(t);
        wymiana(-1);
    }

private:
    bench::BareAttachment m_baza;
};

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
    return bench::Main<QCoreApplication>(argc, argv, [] {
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
        bench::RequiredSession session(options.database, &program);
        TdmTeleSerwer serwer;
        int przebieg = 0;
        {
            // Numbered on from the journal: every run before left at least one row in it.
            auto q = session.Module().NewQuery();
            q->SQL = {QStringLiteral("SELECT COUNT(*) FROM DZIALANIA_PORTALU")};
            session.Module().RunReadOnly([&] {
                q->Open();
                przebieg = q->Fields(0).AsInteger();
                q->Close();
            });
        }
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
        const auto wymien = [&](const QByteArray& adres) {
            const QByteArray url = podstawa + adres;
            curl_easy_setopt(curl, CURLOPT_URL, url.constData());
            gole = curl_easy_perform(curl) == CURLE_OK && gole;
        };
        const auto bazowe = [&] {
            for (const QByteArray& adres : adresy)
                wymien(adres);
        };
        // The login, the queue, one report an action, the logout.
        if (adresy.size() != kDzialania + 3)
            throw EKvnError(QStringLiteral("Nieoczekiwana liczba wymian przebiegu: %1").arg(adresy.size()));
        GolaKolejka gola(options);
        int przebiegGoly = przebieg;
        const auto bazoweZBaza = [&] {
            gola.Przebieg(++przebiegGoly, kDzialania, [&](qsizetype i) {
                if (i >= 0) {
                    wymien(adresy.at(i));
                    return;
                }
                for (qsizetype j = kDzialania + 2; j < adresy.size(); ++j)
                    wymien(adresy.at(j));
            });
        };
        double blokada = 0;
        const auto nasze = [&] {
            blokada = std::max(blokada, NajdluzszaBlokada([&] { uruchom(kDzialania); }));
        };
        // The three in turn; each ratio is the median of its runs' ratios.
        std::vector<double> samCurl, zBaza, naszeCzasy, doCurl, doBazy;
        for (int i = 0; i < bench::Size(7, 1); ++i) {
            samCurl.push_back(bench::Timed(bazowe));
            zBaza.push_back(bench::Timed(bazoweZBaza));
            naszeCzasy.push_back(bench::Timed(nasze));
            doCurl.push_back(naszeCzasy.back() / samCurl.back());
            doBazy.push_back(naszeCzasy.back() / zBaza.back());
        }
        curl_easy_cleanup(curl);
        if (!gole)
            throw EKvnError(QStringLiteral("Zapytania libcurl do fałszywego portalu nie powiodły się"));
        std::printf("%d działań z kolejki portalu (%lld wymian HTTP, mediana z par):\n", kDzialania,
                    static_cast<long long>(adresy.size()));
        // Without the database work the run must do: a figure to show, not a baseline to meet.
        bench::PrintRatio("przebieg wobec samego libcurl, bez bazy",
                          {bench::Median(samCurl), bench::Median(naszeCzasy), bench::Median(doCurl)});
        bench::PrintRatio("przebieg wobec libcurl + Firebird",
                          {bench::Median(zBaza), bench::Median(naszeCzasy), bench::Median(doBazy)}, 2.0);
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
