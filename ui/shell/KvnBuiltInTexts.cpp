#include "ui/shell/KvnBuiltInTexts.h"

#include "framework/program/KvnProgram.h"
#include "platform/core/KvnError.h"

#include <QFile>

namespace {

QString ReadResource(const QString& name) {
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        throw EKvnError(QStringLiteral("Brak wbudowanego zasobu %1").arg(name));
    return QString::fromUtf8(file.readAll());
}

} // namespace

QString BuiltInParamsText() {
    return ReadResource(QStringLiteral(":/ui/params.txt"));
}

QString BuiltInFormatsText() {
    return ReadResource(QStringLiteral(":/ui/formats.txt"));
}

void InstallBuiltInTexts(TKvnProgram& program) {
    program.SetBuiltInParams(BuiltInParamsText());
    program.SetBuiltInFormats(BuiltInFormatsText());
}
