#include "framework/KvnDbFunc.h"

#include "framework/KvnFunc.h"
#include "framework/KvnInstallation.h"
#include "framework/KvnInteraction.h"

namespace {

const QString kMessageLineBreak = QStringLiteral("\n\r");

QString JoinMessageLines(const QStringList& lines) {
    QString text;
    for (const QString& line : lines)
        AddText(text, kMessageLineBreak, line);
    return text;
}

bool IsAsciiLetterOrDigit(QChar c) {
    return IsLatinLetter(c) || IsDigitChar(c);
}

} // namespace

void ShowMsg(const QString& text) {
    KvnInteraction::Current().ShowMessage(text);
}

void ShowMsgList(const QStringList& lines) {
    ShowMsg(JoinMessageLines(lines));
}

void ShowMsgLines(const QStringList& lines) {
    ShowMsgList(lines);
}

bool Question(const QString& text) {
    return KvnInteraction::Current().AskQuestion(text);
}

bool QuestionLines(const QStringList& lines) {
    return Question(JoinMessageLines(lines));
}

QString NormalizeLoginText(const QString& text, bool drop) {
    const QString latin = RemovePolishLetters(text);
    if (!drop)
        return latin;
    QString result;
    for (const QChar c : latin) {
        if (IsAsciiLetterOrDigit(c.toUpper()))
            result += c;
    }
    return result;
}

QString NumberCheckDigit(qint64 number) {
    if (number <= 0)
        return QStringLiteral("0");
    const QString digits = QString::number(number).left(20);
    const QString& weights = KvnInstallation::Current().Weights;
    int sum = 0;
    for (qsizetype i = 0; i < digits.size(); ++i)
        sum += digits.at(i).digitValue() * weights.at(i).digitValue();
    return QString::number(sum % 10);
}

QString EncodeNumber(qint64 number) {
    const qint64 shifted = number + KvnInstallation::Current().Offset;
    return QString::number(shifted) + NumberCheckDigit(shifted);
}

qint64 DecodeNumber(const QString& text) {
    if (text.size() < 6)
        return 0;
    const QString body = text.left(text.size() - 1);
    if (!IsDigitText(body, false))
        return 0;
    bool ok = false;
    const qint64 shifted = body.toLongLong(&ok);
    if (!ok || shifted <= 0 || text.right(1) != NumberCheckDigit(shifted))
        return 0;
    return shifted - KvnInstallation::Current().Offset;
}

QString ScrambleText(const QString& text, const QString& keyDigits) {
    const QString& alphabet = KvnInstallation::Current().Alphabet;
    // Through the 8-bit code page as the stored passwords were made: other characters drop out.
    const QString normalized = NormalizeLoginText(FromAnsi(ToAnsi(text)), true);
    const qsizetype length = std::min(normalized.size(), keyDigits.size());
    QString result;
    for (qsizetype i = 0; i < length; ++i) {
        int position =
            int(alphabet.indexOf(normalized.at(i))) + 1 + std::max(keyDigits.at(i).digitValue(), 0);
        if (position > alphabet.size())
            position -= int(alphabet.size());
        result += alphabet.at(position - 1);
    }
    return result;
}

QString RotatedKey(int n) {
    const QString& key = KvnInstallation::Current().Key;
    if (n <= 0 || key.isEmpty())
        return key;
    const qsizetype shift = n % key.size();
    return key.mid(shift) + key.left(shift);
}

QString DataBasePassword(const QString& userName, const QString& password) {
    if (userName.compare(QStringLiteral("SYSDBA"), Qt::CaseInsensitive) == 0)
        return password;
    return ScrambleText(password, KvnInstallation::Current().Key);
}
