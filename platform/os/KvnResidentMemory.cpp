#include "platform/os/KvnResidentMemory.h"

#include <QByteArrayList>
#include <QFile>
#include <unistd.h>

qint64 KvnResidentMemory::Bytes() {
    // Unbuffered: the file is read on every call (a running script's limit is checked often) and
    // its one line is short.
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return 0;
    const QByteArrayList parts = statm.read(128).split(' ');
    return parts.size() > 1 ? parts.at(1).toLongLong() * ::sysconf(_SC_PAGESIZE) : 0;
}
