#pragma once

#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "platform/data/KvnDataSet.h"
#include "platform/os/KvnClock.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

// What the notification units share: the installation settings of section [POWIADOMIENIA], the
// clock, new keys, the lines of a gateway's answer and the setter of their datasets' fields (the
// data-module kit reads them).
namespace KvnPowiadomienia {

// An installation setting of section [POWIADOMIENIA], empty without a program.
inline QString Ustawienie(const QString& AKlucz) {
    const TKvnProgram* program = TKvnProgram::Current();
    return program ? program->IniFile.ReadAsString(QStringLiteral("POWIADOMIENIA"), AKlucz).trimmed()
                   : QString();
}

inline void Ustaw(KvnDataSet& d, const char* name, const QVariant& value) {
    d.FieldByName(QString::fromLatin1(name)).SetValue(value);
}

inline int NowyKlucz() {
    return TdmDataBase::GlobalRequired().FetchKey(QStringLiteral("GET_UNIQUE_KEY_GEN"));
}

inline QDateTime Teraz() {
    return KvnClock::Instance().Now();
}

// The lines of a gateway's answer, each without its surrounding blanks.
inline QStringList Linie(const QString& text) {
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = line.trimmed();
    return lines;
}

} // namespace KvnPowiadomienia
