#pragma once

#include <QString>
#include <QStringView>
#include <vector>

// Positions of names that compare without regard to case, found by a hash instead of a walk
// over every name: a dataset of a thousand columns is looked up by name for every value.
// A name added twice is found at its first position.
class KvnNameIndex {
public:
    void Clear();
    void Add(const QString& name, int position);
    // -1 when the name is not there.
    int Find(QStringView name) const;

private:
    struct Slot {
        QString name;
        int position = -1;
        size_t hash = 0;
    };

    static size_t Hash(QStringView name);
    void Grow();

    std::vector<Slot> m_slots;
    size_t m_count = 0;
};
