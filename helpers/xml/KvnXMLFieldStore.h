#pragma once

#include "helpers/xml/KvnXMLField.h"

#include <algorithm>
#include <cstddef>
#include <new>

// The values of one node of the XML tree, in the order they were set. A value's address stays while
// more are added. The first few live in the node itself and the rest in a chain of blocks that
// double: most nodes of a report hold a handful of values, and a report holds hundreds of
// thousands of nodes. A slot is made only when a value goes into it, so the slots a node leaves
// empty are neither built nor destroyed; the first block is large enough for the widest element
// of a report, whose values then take one allocation.
class TKvnXMLFieldStore {
public:
    TKvnXMLFieldStore() = default;
    ~TKvnXMLFieldStore() { clear(); }
    TKvnXMLFieldStore(const TKvnXMLFieldStore&) = delete;
    TKvnXMLFieldStore& operator=(const TKvnXMLFieldStore&) = delete;

    int size() const { return m_size; }
    bool empty() const { return m_size == 0; }

    TKvnXMLField& at(int index) {
        if (index < kInline)
            return Inline()[index];
        int offset = index - kInline;
        Block* block = m_blocks;
        while (offset >= block->capacity) {
            offset -= block->capacity;
            block = block->next;
        }
        return block->Fields()[offset];
    }
    const TKvnXMLField& at(int index) const { return const_cast<TKvnXMLFieldStore*>(this)->at(index); }

    TKvnXMLField& emplace_back() {
        TKvnXMLField* slot = nullptr;
        if (m_size < kInline) {
            slot = Inline() + m_size;
        } else {
            int offset = m_size - kInline;
            Block** link = &m_blocks;
            int capacity = kFirstBlock;
            while (*link && offset >= (*link)->capacity) {
                offset -= (*link)->capacity;
                capacity = (*link)->capacity * 2;
                link = &(*link)->next;
            }
            if (!*link)
                *link = Block::Make(capacity);
            slot = (*link)->Fields() + offset;
        }
        new (slot) TKvnXMLField();
        ++m_size;
        return *slot;
    }

    void clear() {
        ForEachSlot([](TKvnXMLField& field) { field.~TKvnXMLField(); });
        for (Block* block = m_blocks; block;) {
            Block* next = block->next;
            ::operator delete(block);
            block = next;
        }
        m_blocks = nullptr;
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
        const_cast<TKvnXMLFieldStore*>(this)->ForEachSlot([&f](const TKvnXMLField& field) { f(field); });
    }

private:
    struct Block {
        Block* next;
        int capacity;
        TKvnXMLField* Fields() {
            return reinterpret_cast<TKvnXMLField*>(reinterpret_cast<char*>(this) + kHeader);
        }
        static Block* Make(int capacity) {
            void* memory = ::operator new(kHeader + sizeof(TKvnXMLField) * size_t(capacity));
            Block* block = static_cast<Block*>(memory);
            block->next = nullptr;
            block->capacity = capacity;
            return block;
        }
    };
    static constexpr size_t kHeader =
        (sizeof(Block) + alignof(TKvnXMLField) - 1) / alignof(TKvnXMLField) * alignof(TKvnXMLField);

    template <class F> void ForEachSlot(F&& f) {
        const int first = std::min(m_size, kInline);
        for (int i = 0; i < first; ++i)
            f(Inline()[i]);
        int left = m_size - first;
        for (Block* block = m_blocks; block && left > 0; block = block->next) {
            const int n = std::min(left, block->capacity);
            for (int i = 0; i < n; ++i)
                f(block->Fields()[i]);
            left -= n;
        }
    }

    TKvnXMLField* Inline() { return std::launder(reinterpret_cast<TKvnXMLField*>(m_inline)); }

    static constexpr int kInline = 4;
    static constexpr int kFirstBlock = 16;
    alignas(TKvnXMLField) unsigned char m_inline[kInline * sizeof(TKvnXMLField)];
    Block* m_blocks = nullptr;
    int m_size = 0;
};
