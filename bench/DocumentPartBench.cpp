// A 50 MB file (or the megabytes and content kind given as arguments: "200 A" for a video
// attachment) stored as a part of a document in the documents database and read back into a
// file, through the documents module, against a plain copy of the same file and against the
// client library alone writing and reading a blob of it in segments, each pair run in turn. Prints
// the medians and the process's peak memory above what it held before the first part was stored
// (the aim: at most twice the file; the time at most three times the copy).

#include "bench/BenchSupport.h"
#include "framework/session/dmDataBase.h"
#include "platform/firebird/FbClient.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbStatement.h"
#include "reports/documents/dDokumenty.h"
#include "testsupport/db/FbTestDatabase.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <firebird/Interface.h>
#include <sys/resource.h>
#include <vector>

namespace {

qint64 kRozmiar = (bench::Small() ? 1LL : 50LL) * 1024 * 1024;
constexpr int kSegment = 32768;

double PeakMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

double CurrentMb() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> pola = statm.readAll().split(' ');
    return pola.size() > 1 ? double(pola.at(1).toLongLong()) * double(sysconf(_SC_PAGESIZE)) / 1048576.0 : 0;
}

void MakeFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the test file");
    std::vector<quint32> chunk(kSegment / 4);
    for (qint64 done = 0; done < kRozmiar; done += kSegment) {
        QRandomGenerator::global()->fillRange(chunk.data(), chunk.size());
        f.write(reinterpret_cast<const char*>(chunk.data()), kSegment);
    }
}

// The baseline of the database side: the client library alone writes the file segment by
// segment into the blob of a new part row and commits, then reads that row's blob back into a
// file.
void ObjectApiBlob(Firebird::IAttachment* attachment, int key, const QString& from, const QString& to) {
    Firebird::IStatus* raw = FbClient::Master()->getStatus();
    Firebird::ThrowStatusWrapper status(raw);
    std::vector<char> buffer(kSegment);
    {
        Firebird::ITransaction* transaction = attachment->startTransaction(&status, 0, nullptr);
        ISC_QUAD id{};
        QFile in(from);
        in.open(QIODevice::ReadOnly);
        Firebird::IBlob* blob = attachment->createBlob(&status, transaction, &id, 0, nullptr);
        for (qint64 got = 0; (got = in.read(buffer.data(), kSegment)) > 0;)
            blob->putSegment(&status, unsigned(got), buffer.data());
        blob->close(&status);
        Firebird::IStatement* statement = attachment->prepare(
            &status, transaction, 0,
            "INSERT INTO Dokumenty_teczki (KLUCZ, LP, ORYGINAL, DANE) VALUES (?, 1, 1, ?)", 3, 0);
        Firebird::IMessageMetadata* input = statement->getInputMetadata(&status);
        std::vector<unsigned char> message(input->getMessageLength(&status));
        const qint32 key32 = key;
        std::memcpy(message.data() + input->getOffset(&status, 0), &key32, sizeof key32);
        std::memcpy(message.data() + input->getOffset(&status, 1), &id, sizeof id);
        for (unsigned i = 0; i < 2; ++i)
            std::memset(message.data() + input->getNullOffset(&status, i), 0, sizeof(qint16));
        statement->execute(&status, transaction, input, message.data(), nullptr, nullptr);
        input->release();
        statement->free(&status);
        transaction->commit(&status);
    }
    {
        Firebird::ITransaction* transaction = attachment->startTransaction(&status, 0, nullptr);
        const QByteArray sql = QStringLiteral("SELECT DANE FROM Dokumenty_teczki WHERE KLUCZ = %1 AND LP = 1")
                                   .arg(key)
                                   .toLatin1();
        Firebird::IStatement* statement = attachment->prepare(
            &status, transaction, 0, sql.constData(), 3, Firebird::IStatement::PREPARE_PREFETCH_METADATA);
        Firebird::IMessageMetadata* output = statement->getOutputMetadata(&status);
        std::vector<unsigned char> row(output->getMessageLength(&status));
        Firebird::IResultSet* cursor =
            statement->openCursor(&status, transaction, nullptr, nullptr, output, 0);
        if (cursor->fetchNext(&status, row.data()) == Firebird::IStatus::RESULT_OK) {
            ISC_QUAD id{};
            std::memcpy(&id, row.data() + output->getOffset(&status, 0), sizeof id);
            QFile out(to);
            out.open(QIODevice::WriteOnly | QIODevice::Truncate);
            Firebird::IBlob* blob = attachment->openBlob(&status, transaction, &id, 0, nullptr);
            for (;;) {
                unsigned got = 0;
                const int result = blob->getSegment(&status, kSegment, buffer.data(), &got);
                if (result != Firebird::IStatus::RESULT_OK && result != Firebird::IStatus::RESULT_SEGMENT)
                    break;
                out.write(buffer.data(), got);
            }
            blob->close(&status);
        }
        cursor->close(&status);
        output->release();
        statement->free(&status);
        transaction->commit(&status);
    }
    raw->dispose();
}

bool SameFiles(const QString& a, const QString& b) {
    QFile fa(a);
    QFile fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    while (!fa.atEnd())
        if (fa.read(1 << 20) != fb.read(1 << 20))
            return false;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QString zawartosc = QStringLiteral("P");
    if (argc > 1 && QByteArray(argv[1]).toInt() > 0)
        kRozmiar = qint64(QByteArray(argv[1]).toInt()) * 1024 * 1024;
    if (argc > 2)
        zawartosc = QString::fromLatin1(argv[2]);
    return bench::Run([&] {
        QTemporaryDir folder;
        const QString plik = folder.filePath(QStringLiteral("czesc.pdf"));
        const QString kopia = folder.filePath(QStringLiteral("kopia.pdf"));
        const QString odczyt = folder.filePath(QStringLiteral("odczyt.pdf"));
        MakeFile(plik);

        FbTestDatabase main;
        FbTestDatabase documents(QStringLiteral("documents"));
        {
            FbStatement statement(main.Connection(), QStringLiteral("UPDATE Systemu_dane SET ZMIENNE = :z"));
            statement.SetParam(0, QStringLiteral("[Firma]\r\nBazaDokumentow=") + documents.Database() +
                                      QStringLiteral("\r\n"));
            statement.Execute();
        }
        bench::RequiredSession session(main.Database());
        TdmDataBase& module = session.Module();
        if (!module.Dokumenty()) {
            std::fprintf(stderr, "Brak bazy dokumentów\n");
            return 1;
        }

        // The module first, while the process's peak still reflects only the set-up.
        const double przed = CurrentMb();
        const double szczytPrzed = PeakMb();
        int klucz = 0;
        double zapisMs = 0;
        double odczytMs = 0;
        double szczytZapisu = 0;
        {
            TdmDokumenty dm;
            QElapsedTimer timer;
            timer.start();
            klucz = dm.UtworzDaneDokumentu(0, 1, zawartosc, plik, false, true, true);
            dm.DaneWyczysc();
            zapisMs = double(timer.nsecsElapsed()) / 1e6;
            szczytZapisu = PeakMb();
            timer.restart();
            dm.PobierzDaneDokumentu(klucz, 1, odczyt);
            dm.DaneWyczysc();
            odczytMs = double(timer.nsecsElapsed()) / 1e6;
        }
        const double szczyt = PeakMb();
        if (!SameFiles(plik, odczyt)) {
            std::fprintf(stderr, "Odczytany plik różni się od zapisanego\n");
            return 1;
        }

        // Each run stores a part of its own and reads it back, as the first run did.
        const auto modul = [&] {
            TdmDokumenty dm;
            const int k = dm.UtworzDaneDokumentu(0, 1, zawartosc, plik, false, true, true);
            dm.DaneWyczysc();
            dm.PobierzDaneDokumentu(k, 1, odczyt);
            dm.DaneWyczysc();
        };
        constexpr int kPairs = 3;
        const bench::Alternated doKopii = bench::Alternate(
            kPairs, [&] { QFile::copy(plik, kopia); }, modul,
            [&] {
                QFile::remove(kopia);
                QFile::remove(odczyt);
            });
        FbConnection connection;
        connection.Open(documents.Options());
        int kluczApi = 900000;
        const bench::Alternated doBiblioteki = bench::Alternate(
            kPairs, [&] { ObjectApiBlob(connection.Handle(), ++kluczApi, plik, kopia); }, modul);
        if (!SameFiles(plik, kopia) || !SameFiles(plik, odczyt)) {
            std::fprintf(stderr, "Blob biblioteki klienta albo część różni się od pliku\n");
            return 1;
        }

        const double plikMb = double(kRozmiar) / 1048576.0;
        const double pamiecMb = szczyt - std::min(przed, szczytPrzed);
        std::printf("plik                                   %8.1f MB\n", plikMb);
        std::printf("część dokumentu, pierwszy raz: zapis %.1f ms, odczyt do pliku %.1f ms\n", zapisMs,
                    odczytMs);
        bench::PrintRatio("part stored and read / file copy", doKopii, 3);
        bench::PrintRatio("part stored and read / library's blob", doBiblioteki);
        std::printf("szczyt pamięci po zapisie ponad stan przed %8.1f MB\n", szczytZapisu - przed);
        std::printf("szczyt pamięci ponad stan przed        %8.1f MB %6.2fx pliku (cel <= 2x)\n", pamiecMb,
                    pamiecMb / plikMb);
        return 0;
    });
}
