#pragma once

#include "engine/core/Map.h"

namespace kvn
{
    /** An ordered set of unique keys: the tree of Map used for membership only (the value slot
        of its nodes is never set or read).
    */
    template <typename K>
    class Set
    {
    public:
        using Tree = Map<K, void*>;
        using Node = typename Tree::Node;
        using Iterator = typename Tree::Iterator;

        /** Adds key; returns true when it was not there yet. */
        bool insert (const K& key)
        {
            const int before = tree.size();
            tree.insert (key);
            return tree.size() != before;
        }

        /** True when key is present. Q may be any type the key order compares with K. */
        template <typename Q>
        bool contains (const Q& key) const noexcept    { return tree.find (key) != nullptr; }

        /** The node of key, or null. */
        template <typename Q>
        Node* find (const Q& key) const noexcept       { return tree.find (key); }

        /** Removes key; returns false when it was absent. */
        bool remove (const K& key)                     { return tree.remove (key); }

        /** Removes every key. */
        void clear() noexcept                          { tree.clear(); }

        int size() const noexcept                      { return tree.size(); }
        bool isEmpty() const noexcept                  { return tree.isEmpty(); }

        Iterator begin() const noexcept                { return tree.begin(); }
        Iterator end() const noexcept                  { return tree.end(); }

    private:
        Tree tree;
    };
}
