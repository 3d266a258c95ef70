#pragma once

#include <QtGlobal>

// The process's resident memory as the system counts it: what allocator statistics miss (the
// script engine's own heap pages, the database client's buffers) is in it too.
class KvnResidentMemory {
public:
    // In bytes; 0 where the system does not tell.
    static qint64 Bytes();
};
