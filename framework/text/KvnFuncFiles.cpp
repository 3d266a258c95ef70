#include "framework/text/KvnFuncFiles.h"

#include "framework/text/KvnFuncPolish.h"
#include "framework/text/KvnFuncText.h"
#include "platform/core/KvnError.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QUrl>

namespace {

void WriteFile(const QString& fileName, const QByteArray& bytes, bool ownerOnly = false) {
    QSaveFile file(fileName);
    // The mode is set on the new file before anything is written into it.
    if (!file.open(QIODevice::WriteOnly) ||
        (ownerOnly && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) ||
        file.write(bytes) != bytes.size() || !file.commit())
        throw EKvnError(QStringLiteral("Nie można zapisać pliku %1: %2").arg(fileName, file.errorString()));
}

} // namespace

// --- Encodings, digests and files --------------------------------------------------------------

QString EncodeBase64(const QString& text) {
    return QString::fromLatin1(text.toUtf8().toBase64());
}

QString DecodeBase64(const QString& text) {
    return QString::fromUtf8(QByteArray::fromBase64(text.toLatin1()));
}

QString EncodeBase64Bytes(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toBase64());
}

QByteArray MD5Base64(const QByteArray& text) {
    return QCryptographicHash::hash(text, QCryptographicHash::Md5).toBase64();
}

QString HexToText(const QString& text) {
    QString result;
    for (qsizetype i = 0; i + 1 < text.size(); i += 2) {
        const QStringView pair = QStringView(text).mid(i, 2);
        bool ok = pair.at(0).isLetterOrNumber() && pair.at(1).isLetterOrNumber();
        const int code = ok ? pair.toInt(&ok, 16) : 0;
        if (!ok)
            throw EKvnError(QStringLiteral("Niepoprawna liczba szesnastkowa: %1").arg(pair));
        result += QChar(code);
    }
    return result;
}

QString URLDecodeText(const QString& text) {
    return QUrl::fromPercentEncoding(text.toUtf8()).replace(u'+', u' ');
}

void SaveTextToFile(const QString& text, const QString& fileName) {
    WriteFile(fileName, LinesToText(TextToLines(text)).toUtf8());
}

void SavePrivateTextToFile(const QString& text, const QString& fileName) {
    WriteFile(fileName, LinesToText(TextToLines(text)).toUtf8(), true);
}

QString DecodeTextFileBytes(const QByteArray& bytes) {
    if (const auto bom = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*bom, QStringConverter::Flag::ConvertInitialBom);
        QString text = decoder.decode(bytes);
        if (text.startsWith(QChar::ByteOrderMark))
            text.remove(0, 1);
        return text;
    }
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? FromAnsi(bytes) : text;
}

QString LoadTextFromFile(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EKvnError(QStringLiteral("Nie można odczytać pliku %1: %2").arg(fileName, file.errorString()));
    return DecodeTextFileBytes(file.readAll());
}

void SaveAnsiAsUTF8(const QByteArray& text, const QString& fileName) {
    WriteFile(fileName, FromAnsi(text).toUtf8());
}

bool RenameToCopy(QString& fileName) {
    try {
        const QFileInfo info(fileName);
        const QString extension = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
        const QString copyName =
            fileName.left(fileName.size() - extension.size()) + QStringLiteral("_kopia") + extension;
        if (!QFile::rename(fileName, copyName) || !QFileInfo::exists(copyName))
            return false;
        fileName = copyName;
        return true;
    } catch (...) {
        return false;
    }
}
