#include "ui/forms/KvnArgs.h"

#include "platform/core/KvnError.h"

#include <QWidget>

TVarRec TKvnArgs::GetArgs(int index) const {
    if (index < 0 || index >= ArgsCount())
        return TVarRec::FromPointer(nullptr);
    return FArgsArray[size_t(index)];
}

QString TKvnArgs::ArgsAsChar(int index) const {
    const TVarRec rec = GetArgs(index);
    if (rec.Kind != TVarRecKind::Char || rec.Char.isNull())
        return {};
    return QString(rec.Char);
}

QString TKvnArgs::ArgsAsString(int index) const {
    const TVarRec rec = GetArgs(index);
    return rec.Kind == TVarRecKind::String ? rec.String : QString();
}

int TKvnArgs::ArgsAsInteger(int index) const {
    const TVarRec rec = GetArgs(index);
    return rec.Kind == TVarRecKind::Integer ? int(rec.Integer) : 0;
}

bool TKvnArgs::ArgsAsBoolean(int index) const {
    const TVarRec rec = GetArgs(index);
    return rec.Kind == TVarRecKind::Boolean && rec.Boolean;
}

double TKvnArgs::ArgsAsFloatValue(int index) const {
    const TVarRec rec = GetArgs(index);
    return rec.Kind == TVarRecKind::Float ? rec.Float : 0.0;
}

void KvnBrakKontekstu(const QObject& AOkno, const char* AOczekiwany, bool AInnegoRodzaju) {
    QString okno = QString::fromLatin1(AOkno.metaObject()->className());
    if (const auto* widget = qobject_cast<const QWidget*>(&AOkno); widget && !widget->windowTitle().isEmpty())
        okno = QStringLiteral("„%1” (%2)").arg(widget->windowTitle(), okno);
    const QString oczekiwany = QString::fromUtf8(AOczekiwany);
    throw EKvnError(AInnegoRodzaju
                        ? QStringLiteral("Okno %1 otwarto z kontekstem innego rodzaju niż oczekiwany: %2")
                              .arg(okno, oczekiwany)
                        : QStringLiteral("Okno %1 otwarto bez kontekstu: %2").arg(okno, oczekiwany));
}
