#pragma once

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

// Records kept in the order they were first added and found again by their key; the list owns
// them.
template <class T> class TListaNFZ {
public:
    // The record of the key, added at the end when there is none yet.
    T& Pobierz(const QString& AKlucz, bool* ANowy = nullptr) {
        const auto it = m_indeks.constFind(AKlucz);
        if (ANowy)
            *ANowy = it == m_indeks.constEnd();
        if (it != m_indeks.constEnd())
            return *m_rekordy[static_cast<size_t>(*it)];
        m_indeks.insert(AKlucz, static_cast<int>(m_rekordy.size()));
        m_rekordy.push_back(std::make_unique<T>());
        return *m_rekordy.back();
    }

    auto begin() const { return m_rekordy.begin(); }
    auto end() const { return m_rekordy.end(); }
    size_t size() const { return m_rekordy.size(); }

private:
    std::vector<std::unique_ptr<T>> m_rekordy;
    QHash<QString, int> m_indeks;
};
