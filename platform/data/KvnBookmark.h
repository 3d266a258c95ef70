#pragma once

#include <QtGlobal>

// A record's identity that survives sorting, filtering and posting; it goes stale when the
// dataset is closed or emptied. A default bookmark points nowhere.
struct KvnBookmark {
    qint64 Row = -1;
    quint64 Generation = 0;

    bool IsNull() const { return Row < 0; }
    bool operator==(const KvnBookmark&) const = default;
};
