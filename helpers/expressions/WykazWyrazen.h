#pragma once

#include <QString>
#include <memory>
#include <utility>
#include <vector>

// A cached value the expression engine keeps for the yearly data: the engine derives its entries
// from this and owns their meaning; the list only holds them.
struct TWpisWykazu {
    virtual ~TWpisWykazu() = default;
};

// A named list of cached entries (expression descriptions, account, balance and register values).
class TWykazWyrazen {
public:
    int Count() const { return static_cast<int>(m_items.size()); }
    void Add(const QString& name, std::unique_ptr<TWpisWykazu> entry) {
        m_items.emplace_back(name, std::move(entry));
    }
    // Frees every entry; the list itself stays.
    void Clear() { m_items.clear(); }
    // Frees one entry; those after it move up.
    void Remove(int index) { m_items.erase(m_items.begin() + index); }
    const QString& Name(int index) const { return m_items.at(static_cast<std::size_t>(index)).first; }
    TWpisWykazu* Entry(int index) const { return m_items.at(static_cast<std::size_t>(index)).second.get(); }
    int IndexOf(const QString& name) const {
        for (std::size_t i = 0; i < m_items.size(); ++i)
            if (m_items[i].first == name)
                return static_cast<int>(i);
        return -1;
    }

private:
    std::vector<std::pair<QString, std::unique_ptr<TWpisWykazu>>> m_items;
};
