#include "ui/forms/KvnArgs.h"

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
