// A signature document of 10 MB and one of 50 MB stored as the next position of a stay's status
// row through the XML document store and read back from it, against the client library alone
// writing the same text into a blob of one prepared INSERT and reading it back by one prepared
// SELECT, each pair run in turn (the aim: at most 1.5 times the library).

#include "bench/BenchSupport.h"
#include "clinic/dmHistoriaXML.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "platform/firebird/FbClient.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbStatement.h"
#include "testsupport/db/FbTestDatabase.h"

#include <QApplication>
#include <cstdio>
#include <cstring>
#include <firebird/Interface.h>
#include <vector>

namespace {

constexpr int kPacjent = 1;
constexpr int kPobyt = 1;
constexpr int kWierszBiblioteki = 900000;
constexpr unsigned kSegment = 32768;

QString Dokument(qint64 znaki) {
    const QString wzor = QStringLiteral("<pozycja kod=\"zażółć\">gęślą jaźń</pozycja>");
    QString xml;
    xml.reserve(znaki);
    while (xml.size() < znaki)
        xml += wzor;
    xml.truncate(znaki);
    return xml;
}

// The baseline: the text's UTF-8 bytes written segment by segment into a new blob, the position
// inserted with it by one prepared statement and committed, then its blob read back by one
// prepared SELECT into the text again.
QString Biblioteka(Firebird::IAttachment* attachment, int lp, const QString& xml) {
    Firebird::IStatus* raw = FbClient::Master()->getStatus();
    Firebird::ThrowStatusWrapper status(raw);
    const QByteArray utf8 = xml.toUtf8();
    {
        Firebird::ITransaction* transaction = attachment->startTransaction(&status, 0, nullptr);
        ISC_QUAD id{};
        Firebird::IBlob* blob = attachment->createBlob(&status, transaction, &id, 0, nullptr);
        for (qsizetype at = 0; at < utf8.size(); at += kSegment)
            blob->putSegment(&status, unsigned(std::min<qsizetype>(kSegment, utf8.size() - at)),
                             utf8.constData() + at);
        blob->close(&status);
        Firebird::IStatement* statement = attachment->prepare(
            &status, transaction, 0,
            "INSERT INTO PozycjeHistoriXML (HISTORIAXML, LP, RODZAJ, XML) VALUES (?, ?, 'PE', ?)", 3, 0);
        Firebird::IMessageMetadata* input = statement->getInputMetadata(&status);
        std::vector<unsigned char> message(input->getMessageLength(&status));
        const qint32 values[] = {kWierszBiblioteki, lp};
        for (unsigned i = 0; i < 2; ++i)
            std::memcpy(message.data() + input->getOffset(&status, i), &values[i], sizeof(qint32));
        std::memcpy(message.data() + input->getOffset(&status, 2), &id, sizeof id);
        for (unsigned i = 0; i < 3; ++i)
            std::memset(message.data() + input->getNullOffset(&status, i), 0, sizeof(qint16));
        statement->execute(&status, transaction, input, message.data(), nullptr, nullptr);
        input->release();
        statement->free(&status);
        transaction->commit(&status);
    }
    QByteArray read;
    {
        Firebird::ITransaction* transaction = attachment->startTransaction(&status, 0, nullptr);
        Firebird::IStatement* statement = attachment->prepare(
            &status, transaction, 0, "SELECT XML FROM PozycjeHistoriXML WHERE HISTORIAXML = ? AND LP = ?", 3,
            Firebird::IStatement::PREPARE_PREFETCH_METADATA);
        Firebird::IMessageMetadata* input = statement->getInputMetadata(&status);
        Firebird::IMessageMetadata* output = statement->getOutputMetadata(&status);
        std::vector<unsigned char> message(input->getMessageLength(&status));
        const qint32 values[] = {kWierszBiblioteki, lp};
        for (unsigned i = 0; i < 2; ++i) {
            std::memcpy(message.data() + input->getOffset(&status, i), &values[i], sizeof(qint32));
            std::memset(message.data() + input->getNullOffset(&status, i), 0, sizeof(qint16));
        }
        std::vector<unsigned char> row(output->getMessageLength(&status));
        Firebird::IResultSet* cursor =
            statement->openCursor(&status, transaction, input, message.data(), output, 0);
        if (cursor->fetchNext(&status, row.data()) == Firebird::IStatus::RESULT_OK) {
            ISC_QUAD id{};
            std::memcpy(&id, row.data() + output->getOffset(&status, 0), sizeof id);
            Firebird::IBlob* blob = attachment->openBlob(&status, transaction, &id, 0, nullptr);
            std::vector<char> buffer(kSegment);
            read.reserve(utf8.size());
            for (;;) {
                unsigned got = 0;
                const int result = blob->getSegment(&status, kSegment, buffer.data(), &got);
                if (result != Firebird::IStatus::RESULT_OK && result != Firebird::IStatus::RESULT_SEGMENT)
                    break;
                read.append(buffer.data(), got);
            }
            blob->close(&status);
        }
        cursor->close(&status);
        input->release();
        output->release();
        statement->free(&status);
        transaction->commit(&status);
    }
    raw->dispose();
    return QString::fromUtf8(read);
}

// Ours: the signature of one more record of the stay stored as the row's next position, then the
// position opened and its text read.
QString Magazyn(const QString& xml) {
    static int rekord = 0;
    TdmHistoriaXML dm;
    dm.OtworzPodpisy(kPacjent, kPobyt, 0, QStringLiteral("S"), QString(), QString(), ++rekord);
    dm.ZapiszPodpis(xml);
    const int klucz = dm.HistoriaXML()->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    const int lp = dm.HistoriaXML()->FieldByName(QStringLiteral("OSTATNI_LP_PE")).AsInteger();
    TdmHistoriaXML odczyt;
    odczyt.PozHistoriiXMLOtworz(QStringLiteral("PX.HistoriaXML = :h AND PX.LP = :lp"), {klucz, lp});
    return odczyt.PozycjeHistoriXML()->FieldByName(QStringLiteral("XML")).AsString();
}

} // namespace

int main(int argc, char** argv) {
    return bench::Main<QApplication>(argc, argv, bench::Screen::Offscreen, [&] {
        FbTestDatabase main;
        {
            FbStatement statement(
                main.Connection(),
                QStringLiteral("INSERT INTO HistoriaXML (KLUCZ, PACJENT, POBYT, WIZYTA, TYP) "
                               "VALUES (:k, 2, 2, 0, 'S')"));
            statement.SetParam(0, kWierszBiblioteki);
            statement.Execute();
        }
        TKvnProgram program;
        bench::RequiredSession session(main.Database(), &program);
        FbConnection connection;
        connection.Open(main.Options());
        int lp = 0;
        for (const int megabajty : {10, 50}) {
            const QString xml = Dokument(bench::Small() ? 30000 : qint64(megabajty) * 1024 * 1024);
            if (Magazyn(xml) != xml || Biblioteka(connection.Handle(), ++lp, xml) != xml) {
                std::fprintf(stderr, "Odczytany dokument różni się od zapisanego\n");
                return 1;
            }
            const bench::Alternated figure = bench::Alternate(
                3, [&] { Biblioteka(connection.Handle(), ++lp, xml); }, [&] { Magazyn(xml); });
            const QByteArray what = QStringLiteral("%1 MB position written and read").arg(megabajty).toUtf8();
            bench::PrintRatio(what.constData(), figure, 1.5);
        }
        return 0;
    });
}
