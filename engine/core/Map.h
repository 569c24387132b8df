#pragma once

#include "engine/core/Str.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

namespace kvn
{
    namespace detail
    {
        /** Key order of the engine's trees: strings bytewise unsigned (strcmp), pointers by
            address, everything else with <. Returns <0, 0 or >0. */
        template <typename K>
        struct KeyOrder
        {
            static int compare (const K& a, const K& b) noexcept
            {
                if constexpr (std::is_pointer_v<K>)
                {
                    const auto x = reinterpret_cast<std::uintptr_t> (a), y = reinterpret_cast<std::uintptr_t> (b);
                    return x < y ? -1 : (y < x ? 1 : 0);
                }
                else
                {
                    return a < b ? -1 : (b < a ? 1 : 0);
                }
            }
        };

        template <>
        struct KeyOrder<Str>
        {
            static int compare (const Str& a, const Str& b) noexcept         { return kvn::compare (a, b); }
            static int compare (const Str& a, const char* b) noexcept        { return std::strcmp (a.get(), b); }
        };
    }

    //==============================================================================
    /** An ordered map on an AVL tree: unique keys, find, insert and remove in logarithmic time.

        insert() is insert-or-find: a new node's value is default-constructed and the caller
        assigns it. Removing a node with two children moves its in-order successor's key and
        value into it, so pointers to other nodes stay valid but the successor's node goes.

        Iteration walks the keys in ascending order along the parent links.
        A map belongs to one thread at a time; nothing here locks.
    */
    template <typename K, typename V>
    class Map
    {
    public:
        /** One entry of the tree. */
        struct Node
        {
            V value {};
            Node* parent = nullptr;
            Node* left = nullptr;
            Node* right = nullptr;
            std::int32_t balance = 0;   // height of the right subtree minus height of the left
            K key;

            Node (const K& k, Node* p) : parent (p), key (k) {}
        };

        /** In-order iterator over the nodes. */
        class Iterator
        {
        public:
            explicit Iterator (Node* n) noexcept : node (n) {}

            Node& operator*() const noexcept     { return *node; }
            Node* operator->() const noexcept    { return node; }
            Node* get() const noexcept           { return node; }

            Iterator& operator++() noexcept      { node = Map::next (node); return *this; }
            bool operator== (const Iterator& other) const noexcept   { return node == other.node; }
            bool operator!= (const Iterator& other) const noexcept   { return node != other.node; }

        private:
            Node* node;
        };

        Map() noexcept = default;
        Map (const Map& other)                  { copyFrom (other); }
        Map (Map&& other) noexcept              { std::swap (count, other.count); std::swap (root, other.root); }
        ~Map()                                  { clear(); }

        Map& operator= (const Map& other)
        {
            if (&other != this)
            {
                clear();
                copyFrom (other);
            }

            return *this;
        }

        Map& operator= (Map&& other) noexcept
        {
            if (&other != this)
            {
                clear();
                std::swap (count, other.count);
                std::swap (root, other.root);
            }

            return *this;
        }

        //==============================================================================
        /** Finds the node of key, or inserts one with a default value; size and value of an
            existing node stay as they were. */
        Node* insert (const K& key)
        {
            int grown = 0;
            return insertAt (root, nullptr, key, grown);
        }

        /** The value of key, inserted with a default value when absent. */
        V& operator[] (const K& key)            { return insert (key)->value; }

        /** The node of key, or null. Q may be any type the key order compares with K. */
        template <typename Q>
        Node* find (const Q& key) const noexcept
        {
            Node* n = root;

            while (n != nullptr)
            {
                const int c = detail::KeyOrder<K>::compare (n->key, key);

                if (c == 0)
                    return n;

                n = c > 0 ? n->left : n->right;
            }

            return nullptr;
        }

        /** True when key is present. */
        template <typename Q>
        bool contains (const Q& key) const noexcept     { return find (key) != nullptr; }

        /** Removes key; returns false when it was absent. */
        bool remove (const K& key)
        {
            int shrunk = 0;
            Node* freed = removeAt (root, key, shrunk);

            if (freed == nullptr)
                return false;

            delete freed;
            return true;
        }

        /** Removes every node. */
        void clear() noexcept
        {
            destroyTree (root);
            root = nullptr;
            count = 0;
        }

        /** Number of nodes. */
        int size() const noexcept               { return count; }

        /** True when the map holds no node. */
        bool isEmpty() const noexcept           { return count == 0; }

        /** The root node, or null; for walks of the tree's shape. */
        Node* getRoot() const noexcept          { return root; }

        Iterator begin() const noexcept         { return Iterator (leftmost (root)); }
        Iterator end() const noexcept           { return Iterator (nullptr); }

        /** The node after n in key order, or null. */
        static Node* next (Node* n) noexcept
        {
            if (n->right != nullptr)
                return leftmost (n->right);

            Node* p = n->parent;

            while (p != nullptr && n == p->right)
            {
                n = p;
                p = p->parent;
            }

            return p;
        }

    private:
        static Node* leftmost (Node* n) noexcept
        {
            if (n != nullptr)
                while (n->left != nullptr)
                    n = n->left;

            return n;
        }

        Node* insertAt (Node*& link, Node* parent, const K& key, int& grown)
        {
            if (link == nullptr)
            {
                link = new Node (key, parent);
                ++count;
                grown = 1;
                return link;
            }

            Node* node = link;
            const int c = detail::KeyOrder<K>::compare (key, node->key);

            if (c == 0)
                return node;

            Node* result;
            int delta;

            if (c < 0)
            {
                result = insertAt (node->left, node, key, grown);
                delta = -grown;
            }
            else
            {
                result = insertAt (node->right, node, key, grown);
                delta = grown;
            }

            node->balance += delta;
            grown = (delta != 0 && node->balance != 0) ? 1 - rebalance (link) : 0;
            return result;
        }

        // Restores the AVL condition of the node in link; returns 1 when a rotation made the
        // subtree lower.
        static int rebalance (Node*& link) noexcept
        {
            Node* node = link;

            if (node->balance >= -1 && node->balance <= 1)
                return 0;

            if (node->balance < -1)
            {
                Node* child = node->left;

                if (child->balance <= 0)
                {
                    const int old = child->balance;
                    node->left = child->right;
                    if (child->right != nullptr)
                        child->right->parent = node;
                    child->right = node;
                    child->parent = node->parent;
                    node->parent = child;
                    link = child;
                    child->balance += 1;
                    node->balance = -child->balance;
                    return old != 0 ? 1 : 0;
                }

                Node* grand = child->right;
                child->right = grand->left;
                if (grand->left != nullptr)
                    grand->left->parent = child;
                node->left = grand->right;
                if (grand->right != nullptr)
                    grand->right->parent = node;
                grand->left = child;
                grand->right = node;
                grand->parent = node->parent;
                child->parent = grand;
                node->parent = grand;
                link = grand;
                child->balance = -std::max (grand->balance, 0);
                node->balance = -std::min (grand->balance, 0);
                grand->balance = 0;
                return 1;
            }

            Node* child = node->right;

            if (child->balance >= 0)
            {
                const int old = child->balance;
                node->right = child->left;
                if (child->left != nullptr)
                    child->left->parent = node;
                child->left = node;
                child->parent = node->parent;
                node->parent = child;
                link = child;
                child->balance -= 1;
                node->balance = -child->balance;
                return old != 0 ? 1 : 0;
            }

            Node* grand = child->left;
            child->left = grand->right;
            if (grand->right != nullptr)
                grand->right->parent = child;
            node->right = grand->left;
            if (grand->left != nullptr)
                grand->left->parent = node;
            grand->left = node;
            grand->right = child;
            grand->parent = node->parent;
            child->parent = grand;
            node->parent = grand;
            link = grand;
            node->balance = -std::max (grand->balance, 0);
            child->balance = -std::min (grand->balance, 0);
            grand->balance = 0;
            return 1;
        }

        // Returns the node to free (null when key is absent); shrunk tells whether the subtree
        // in link became lower.
        Node* removeAt (Node*& link, const K& key, int& shrunk)
        {
            Node* node = link;

            if (node == nullptr)
            {
                shrunk = 0;
                return nullptr;
            }

            const int c = detail::KeyOrder<K>::compare (key, node->key);
            Node* freed;
            int delta;

            if (c < 0)
            {
                freed = removeAt (node->left, key, shrunk);
                if (freed == nullptr)
                    return nullptr;
                delta = -shrunk;
            }
            else if (c > 0)
            {
                freed = removeAt (node->right, key, shrunk);
                if (freed == nullptr)
                    return nullptr;
                delta = shrunk;
            }
            else
            {
                --count;

                if (node->left != nullptr && node->right != nullptr)
                {
                    freed = removeMinimum (node->right, shrunk);
                    node->key = std::move (freed->key);
                    node->value = std::move (freed->value);
                    delta = shrunk;
                }
                else
                {
                    Node* child = node->left != nullptr ? node->left : node->right;

                    if (child != nullptr)
                        child->parent = node->parent;

                    link = child;
                    node->left = node->right = node->parent = nullptr;
                    shrunk = 1;
                    return node;
                }
            }

            node->balance -= delta;

            if (delta == 0)
                shrunk = 0;
            else if (node->balance != 0)
                shrunk = rebalance (link);
            else
                shrunk = 1;

            return freed;
        }

        // Detaches the leftmost node under link and returns it.
        static Node* removeMinimum (Node*& link, int& shrunk) noexcept
        {
            Node* node = link;

            if (node->left != nullptr)
            {
                Node* min = removeMinimum (node->left, shrunk);
                node->balance += shrunk;
                shrunk = (shrunk != 0 && node->balance != 0) ? rebalance (link) : (shrunk != 0 ? 1 : 0);
                return min;
            }

            shrunk = 1;
            link = node->right;

            if (node->right != nullptr)
                node->right->parent = node->parent;

            node->left = node->right = node->parent = nullptr;
            return node;
        }

        static void destroyTree (Node* n) noexcept
        {
            if (n == nullptr)
                return;

            destroyTree (n->left);
            destroyTree (n->right);
            delete n;
        }

        void copyFrom (const Map& other)
        {
            for (auto& n : other)
                insert (n.key)->value = n.value;
        }

        std::int32_t count = 0;
        Node* root = nullptr;
    };
}
