#pragma once

#include "helpers/xml/KvnXMLField.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

// The values of one node of the XML tree, in the order they were set. A value's address stays while
// more are added. The first few live in the node itself and the rest in blocks that double: most
// nodes of a report hold a handful of values, and a report holds hundreds of thousands of nodes.
class TKvnXMLFieldStore {
public:
    int size() const { return m_size; }
    bool empty() const { return m_size == 0; }

    TKvnXMLField& at(int index) {
        if (index < kInline)
            return m_inline[size_t(index)];
        int block = 0;
        int offset = index - kInline;
        int blockSize = kFirstBlock;
        while (offset >= blockSize) {
            offset -= blockSize;
            blockSize *= 2;
            ++block;
        }
        return m_blocks[size_t(block)][size_t(offset)];
    }
    const TKvnXMLField& at(int index) const { return const_cast<TKvnXMLFieldStore*>(this)->at(index); }

    TKvnXMLField& emplace_back() {
        if (m_size >= kInline && m_size == Capacity())
            m_blocks.push_back(std::make_unique<TKvnXMLField[]>(size_t(kFirstBlock << m_blocks.size())));
        return at(m_size++);
    }

    void clear() {
        for (int i = 0; i < std::min(m_size, kInline); ++i)
            m_inline[size_t(i)] = TKvnXMLField();
        m_blocks.clear();
        m_size = 0;
    }

    class const_iterator {
    public:
        const_iterator(const TKvnXMLFieldStore* store, int index) : m_store(store), m_index(index) {}
        const TKvnXMLField& operator*() const { return m_store->at(m_index); }
        const_iterator& operator++() {
            ++m_index;
            return *this;
        }
        bool operator!=(const const_iterator& other) const { return m_index != other.m_index; }

    private:
        const TKvnXMLFieldStore* m_store;
        int m_index;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, m_size}; }

    // Visits the values in order.
    template <class F> void ForEach(F&& f) const {
        const int first = std::min(m_size, kInline);
        for (int i = 0; i < first; ++i)
            f(m_inline[size_t(i)]);
        int left = m_size - first;
        int blockSize = kFirstBlock;
        for (const auto& block : m_blocks) {
            const int n = std::min(left, blockSize);
            for (int i = 0; i < n; ++i)
                f(block[size_t(i)]);
            left -= n;
            blockSize *= 2;
        }
    }

private:
    int Capacity() const { return kInline + kFirstBlock * ((1 << int(m_blocks.size())) - 1); }

    static constexpr int kInline = 4;
    static constexpr int kFirstBlock = 8;
    std::array<TKvnXMLField, kInline> m_inline;
    std::vector<std::unique_ptr<TKvnXMLField[]>> m_blocks;
    int m_size = 0;
};
