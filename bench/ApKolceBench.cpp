// AP-KOLCE's executions of 500 waiting-list orders (10 under KVN_BENCH_SMALL) of 25 patients sent
// in one login to the fake AP-KOLCE on 127.0.0.1, which answers at once, against the libraries
// alone doing the same work: per order the client library writing the patient's latest log time
// and the log row committed before the call, libcurl posting the same message to the same fake on
// one connection and libxml2 reading its answer, then the answer and the order's NFZ state in one
// transaction. Both sides wait for the same fake, whose work is thus in both figures. Prints the
// medians of 3 pairs, the ratio (aim: at most 3 times the libraries' time) and what an order costs
// above the libraries' work (our layers).

#include "bench/BareFirebird.h"
#include "bench/BareSoap.h"
#include "bench/BenchSupport.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnParamList.h"
#include "nfz/kolce/AP_KOLCE.h"
#include "orders/data/dZlecenia.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbStatement.h"
#include "registers/patients/dmPacjenci.h"
#include "testsupport/db/FbTestDatabase.h"
#include "testsupport/net/FakeNfzBroker.h"

#include <QApplication>
#include <QFile>
#include <cstdio>

namespace {

const int kZlecenia = bench::Size(500, 10);
constexpr int kPacjenci = 25;
constexpr int kPobyt = 77;

void Wypelnij(FbConnection& connection) {
    connection.ExecuteImmediate("INSERT INTO Firmy (KLUCZ, KOD_SWIADCZ) VALUES (1, '123456789')");
    connection.ExecuteImmediate(
        "INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, KOD_ODDZ_NFZ) VALUES (10, 'Ortopedia', 'O', '001')");
    connection.ExecuteImmediate(
        "INSERT INTO Procedury (KLUCZ, NAZWA, KODBADANIANFZ) VALUES (20, 'Endoproteza', 'ENDO-1')");
    FbStatement pacjent(connection,
                        QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, PESEL, ADRKODPOCZTOWY, "
                                       "ADRMIEJSCOWOSC, ADRDOM, ADRKODTERYT, W_AP_KOLCE) VALUES (?, 'Nowak', "
                                       "'Anna', ?, '00-950', 'Warszawa', '1', '1465011', 'T')"));
    for (int i = 1; i <= kPacjenci; ++i) {
        pacjent.SetParam(0, 1000 + i);
        pacjent.SetParam(1, QStringLiteral("600412%1").arg(i, 5, 10, QLatin1Char('0')));
        pacjent.Execute();
    }
    FbStatement zlecenie(
        connection,
        QStringLiteral(
            "INSERT INTO Zlecenia (KLUCZ, TYP, PACJENT, POBYT, ZLC_ZAKLAD, DATA, NA_KIEDY, WYK_DATA, "
            "STAN, W_KOLEJCE, NR_KOLEJKI, PRZYPADEK, PODSTAWA, PROCEDURA, CHOROBA, "
            "DOK_UBEZP_TYP_INSTYTUCJI, DOK_UBEZP_ODDZIAL_NFZ, W_AP_KOLCE, ID_KOLCE) VALUES (?, 'C', ?, "
            "?, 10, '2026-01-15 10:00:00', '2026-03-02', '2026-03-02 09:00:00', 'W', 'K', ?, '1', "
            "'X', 20, 'M16', 'N', '07', 'D', ?)"));
    for (int i = 1; i <= kZlecenia; ++i) {
        zlecenie.SetParam(0, 5000 + i);
        zlecenie.SetParam(1, 1000 + 1 + i % kPacjenci);
        zlecenie.SetParam(2, kPobyt);
        zlecenie.SetParam(3, i);
        zlecenie.SetParam(4, QStringLiteral("KOLCE-%1").arg(i));
        zlecenie.Execute();
    }
}

// What our client sent in one run, posted again byte for byte by the baseline.
struct Wymiana {
    QByteArray authUrl;
    QByteArray brokerUrl;
    QByteArray login;
    QByteArrayList wykonania;
    QByteArray logout;
};

// The libraries alone: for every order the statements our client runs for its log and state, and
// its exchange with the answer read.
void Surowe(bench::BareAttachment& bare, bench::BareSoapPost& post, const Wymiana& wymiana, int& czas) {
    const QByteArray wysylka = "<komunikat><harmonogram/></komunikat>";
    Firebird::ITransaction* przygotowanie = bare.Start();
    bench::BareStatement ostatnia(bare.Handle(), przygotowanie,
                                  "SELECT MAX(DATA) FROM AP_KOLCE WHERE PACJENT = ?");
    bench::BareStatement wpis(
        bare.Handle(), przygotowanie,
        "INSERT INTO AP_KOLCE (PACJENT, DATA, ZLECENIE, TYP, DZIALANIE, RODZAJ, WYSYLKA, "
        "UTWORZYL, UTWORZONO) VALUES (?, ?, ?, 'S', 'aktHarmPac', 3, ?, 7, ?)");
    bench::BareStatement wynik(
        bare.Handle(), przygotowanie,
        "UPDATE AP_KOLCE SET ODPOWIEDZ = ?, ZMIENIAL = 7, ZMIENIANO = ? WHERE PACJENT = ? "
        "AND DATA = ?");
    bench::BareStatement stan(
        bare.Handle(), przygotowanie,
        "UPDATE Zlecenia SET W_AP_KOLCE = 'W', DATA_AP_KOLCE = ?, ID_KOLCE = ? WHERE KLUCZ = ?");
    bench::BareAttachment::Commit(przygotowanie);
    if (bench::BareXml(post.Post(wymiana.authUrl, "login", wymiana.login)).Text("session", "id").isEmpty())
        throw std::runtime_error("libcurl: no session in the login answer");
    for (int i = 1; i <= kZlecenia; ++i) {
        const int pacjent = 1000 + 1 + i % kPacjenci;
        const QDateTime data = QDateTime(QDate(2027, 1, 1), QTime(0, 0)).addSecs(++czas);
        Firebird::ITransaction* zamiar = bare.Start();
        ostatnia.SetParams({pacjent});
        ostatnia.Execute(zamiar);
        ostatnia.FetchAll();
        wpis.SetParams({pacjent, data, 5000 + i, QVariant(), data});
        wpis.SetBlob(3, zamiar, wysylka);
        wpis.Execute(zamiar);
        bench::BareAttachment::Commit(zamiar);
        const QByteArray& odpowiedz =
            post.Post(wymiana.brokerUrl, "executeService", wymiana.wykonania[qsizetype(i - 1)]);
        const bench::BareXml odczyt(odpowiedz);
        if (odczyt.Text("message_ext", "status") != "OK")
            throw std::runtime_error("AP-KOLCE: the fake did not take the message");
        const QString id = QString::fromUtf8(odczyt.Text("message_ext", "text"));
        Firebird::ITransaction* wynikTr = bare.Start();
        wynik.SetParams({QVariant(), data, pacjent, data});
        wynik.SetBlob(0, wynikTr, odpowiedz);
        wynik.Execute(wynikTr);
        stan.SetParams({data, id, 5000 + i});
        stan.Execute(wynikTr);
        bench::BareAttachment::Commit(wynikTr);
    }
    post.Post(wymiana.authUrl, "logout", wymiana.logout);
}

int Nasze(TdmPacjenci& pacjenci, TdmZlecenia& zlecenia) {
    TdmAP_KOLCE kolce;
    kolce.dmPacjenci = &pacjenci;
    kolce.dmZlecenia = &zlecenia;
    zlecenia.ZleceniaPobytuOtworz(kPobyt);
    zlecenia.Zlecenia()->First();
    int bledy = 0;
    kolce.WyslijWykonania([&bledy](TdmAP_KOLCE& sender) {
        if (!sender.KOLCE_error.isEmpty() && ++bledy == 1)
            std::fprintf(stderr, "Błąd wysyłki: %s\n", qPrintable(sender.KOLCE_error));
    });
    return bledy;
}

} // namespace

int main(int argc, char** argv) {
    return bench::Main<QApplication>(argc, argv, [&] {
        FbTestDatabase database;
        Wypelnij(database.Connection());
        FakeNfzBroker broker;
        TKvnProgram program;
        program.IniFile.ReadFromString(broker.SettingsText(), aplmClear);
        program.Variables.WriteAsString(QStringLiteral("Domyslne"), QStringLiteral("KCh"),
                                        QStringLiteral("07"));
        program.Variables.WriteAsString(QStringLiteral("Firma"), QStringLiteral("Klucz"),
                                        QStringLiteral("1"));
        program.eWUS_usr = QStringLiteral("jkowalski");
        program.eWUS_psw = QStringLiteral("tajne");
        program.UserKey = 7;
        bench::BareAttachment bare(database.Options());
        bench::RequiredSession session(database.Database(), &program);
        TdmPacjenci pacjenci;
        TdmZlecenia zlecenia;
        int czas = 0;
        // One run of ours first: what it sends is what the baseline posts.
        int przebiegi = 1;
        int bledy = Nasze(pacjenci, zlecenia);
        const QByteArrayList wyslane0 = broker.Requests(QStringLiteral("executeService"));
        const Wymiana wymiana{broker.KolceAuthUrl().toUtf8(), broker.KolceBrokerUrl().toUtf8(),
                              broker.Requests(QStringLiteral("login")).constLast(),
                              wyslane0.mid(wyslane0.size() - kZlecenia),
                              broker.Requests(QStringLiteral("logout")).constLast()};
        bench::BareSoapPost post(QFile::encodeName(broker.Bed().CaFile()));
        int surowe = 0;
        const bench::Alternated wykonania = bench::Alternate(
            3,
            [&] {
                Surowe(bare, post, wymiana, czas);
                ++surowe;
            },
            [&] {
                bledy += Nasze(pacjenci, zlecenia);
                ++przebiegi;
            });
        // The baseline's posts reach the fake as well.
        const int wyslane = broker.Count(QStringLiteral("executeService")) - surowe * kZlecenia;
        if (bledy > 0 || wyslane != przebiegi * kZlecenia) {
            std::fprintf(stderr, "Błędów %d, wysłanych %d zamiast %d\n", bledy, wyslane,
                         przebiegi * kZlecenia);
            return 1;
        }
        std::printf("ApKolceBench: %d wykonań %d pacjentów w jednym logowaniu, mediana z 3 par\n", kZlecenia,
                    kPacjenci);
        bench::PrintRatio("executions sent and logged / libraries' exchanges and writes", wykonania, 3);
        std::printf("per order above the libraries' work: %.2f ms\n",
                    (wykonania.oursMs - wykonania.baselineMs) / kZlecenia);
        bench::PrintCounts("one more run of the executions", [&] { Nasze(pacjenci, zlecenia); });
        return 0;
    });
}
