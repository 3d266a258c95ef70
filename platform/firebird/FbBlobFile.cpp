#include "platform/firebird/FbBlobFile.h"

#include "platform/core/KvnError.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbHandles.h"
#include "platform/firebird/FbMessage.h"
#include "platform/firebird/FbStatus.h"
#include "platform/firebird/FbTransaction.h"
#include "platform/firebird/FbTransactionOptions.h"

#include <QFile>
#include <cstring>
#include <firebird/Interface.h>
#include <optional>
#include <vector>

namespace {

constexpr unsigned kSegment = 32768;

bool CopyRow(FbConnection& connection, FbTransaction& transaction, const QString& sql,
             const QVariantList& params, const QString& file) {
    FbStatus status;
    Firebird::IAttachment* attachment = connection.Handle();
    Firebird::ITransaction* handle = transaction.Handle();
    const QByteArray text = sql.toUtf8();
    FbRef<Firebird::IStatement> statement(status.Run([&](auto* s) {
        return attachment->prepare(s, handle, static_cast<unsigned>(text.size()), text.constData(), 3,
                                   Firebird::IStatement::PREPARE_PREFETCH_METADATA);
    }));
    FbRef<Firebird::IMessageMetadata> declared(
        status.Run([&](auto* s) { return statement->getInputMetadata(s); }));
    FbMessage input = FbMessage::Input(declared.get(), params, attachment, handle);
    FbRef<Firebird::IMessageMetadata> output(
        status.Run([&](auto* s) { return statement->getOutputMetadata(s); }));
    std::vector<unsigned char> row(status.Run([&](auto* s) { return output->getMessageLength(s); }));
    FbRef<Firebird::IResultSet> cursor(status.Run([&](auto* s) {
        return statement->openCursor(s, handle, input.Metadata(), input.Data(), output.get(), 0);
    }));
    const auto closeCursor = [&] {
        status.Run([&](auto* s) { cursor->close(s); });
        static_cast<void>(cursor.release());
    };
    if (status.Run([&](auto* s) { return cursor->fetchNext(s, row.data()); }) !=
        Firebird::IStatus::RESULT_OK) {
        closeCursor();
        return false;
    }
    const unsigned offset = status.Run([&](auto* s) { return output->getOffset(s, 0); });
    const unsigned nullOffset = status.Run([&](auto* s) { return output->getNullOffset(s, 0); });
    qint16 isNull = 0;
    std::memcpy(&isNull, row.data() + nullOffset, sizeof isNull);

    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EKvnError(QStringLiteral("Nie można zapisać pliku : ") + file);
    if (!isNull) {
        ISC_QUAD id{};
        std::memcpy(&id, row.data() + offset, sizeof id);
        FbRef<Firebird::IBlob> blob(
            status.Run([&](auto* s) { return attachment->openBlob(s, handle, &id, 0, nullptr); }));
        std::vector<char> segment(kSegment);
        for (;;) {
            unsigned got = 0;
            const int result =
                status.Run([&](auto* s) { return blob->getSegment(s, kSegment, segment.data(), &got); });
            if (result == Firebird::IStatus::RESULT_NO_DATA)
                break;
            if (out.write(segment.data(), got) != qint64(got))
                throw EKvnError(QStringLiteral("Nie można zapisać pliku : ") + file);
        }
        status.Run([&](auto* s) { blob->close(s); });
        static_cast<void>(blob.release());
    }
    if (!out.flush())
        throw EKvnError(QStringLiteral("Nie można zapisać pliku : ") + file);
    closeCursor();
    return true;
}

} // namespace

bool FbBlobToFile(FbConnection& connection, FbTransaction* transaction, const QString& sql,
                  const QVariantList& params, const QString& file) {
    if (transaction)
        return CopyRow(connection, *transaction, sql, params, file);
    FbTransactionOptions options;
    options.readOnly = true;
    FbTransaction own(connection, options);
    const bool found = CopyRow(connection, own, sql, params, file);
    own.Commit();
    return found;
}
