#include "engine/core/Map.h"
#include "engine/core/Set.h"
#include "engine/core/Str.h"
#include "engine/core/StrStack.h"
#include "engine/core/Vector.h"
#include "engine/core/ZeroPages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <random>

namespace kvn
{
    TEST (EngineVector, AppendDoublesAndReserveSizesExactly)
    {
        Vector<int> v;
        EXPECT_EQ (v.getCapacity(), 0);
        EXPECT_EQ (v.get(), nullptr);

        const int expected[] = { 2, 2, 6, 6, 6, 6, 14 };

        for (int i = 0; i < 7; ++i)
        {
            v.append (i);
            EXPECT_EQ (v.getCapacity(), expected[i]) << "after " << i + 1 << " appends";
        }

        EXPECT_TRUE (v.isOwned());

        Vector<int> w;
        w.reserve (5);
        EXPECT_EQ (w.getCapacity(), 5);
        w.resize (3);
        EXPECT_EQ (w.size(), 3);
        EXPECT_EQ (w.getCapacity(), 5);

        w = v;
        EXPECT_EQ (w.size(), 7);
        EXPECT_EQ (w.getCapacity(), 7);
        w.append (v);
        EXPECT_EQ (w.size(), 14);
        EXPECT_EQ (w[13], 6);

        w.remove (0);
        w.removeFirst();
        EXPECT_EQ (w[0], 2);
        EXPECT_EQ (w.size(), 12);
        EXPECT_EQ (*w.find (6), 6);
        EXPECT_EQ (w.find (99), w.end());

        // appending an element of the vector itself while it grows
        Vector<int> self;
        self.append (41);
        self.append (self[0]);
        self.append (self[1]);
        EXPECT_EQ (self[2], 41);

        w.destroy();
        EXPECT_EQ (w.size(), 0);
        EXPECT_EQ (w.get(), nullptr);
    }

    TEST (EngineVector, HoldsStringsAndMovesThemOnGrowth)
    {
        Vector<Str> v;

        for (int i = 0; i < 100; ++i)
            v.append (Str (std::to_string (i * 1000).c_str()));

        EXPECT_EQ (v.size(), 100);
        EXPECT_STREQ (v[57].get(), "57000");
        EXPECT_EQ (v.find (Str ("99000")), &v[99]);

        v.remove (0);
        EXPECT_STREQ (v[0].get(), "1000");

        Vector<Str> copy (v);
        v.destroy();
        EXPECT_STREQ (copy[98].get(), "99000");

        v.resize (3);
        EXPECT_TRUE (v[2].isEmpty());
    }

    TEST (EngineVector, StackStorageIsLentNotOwned)
    {
        VectorStack<int, 4> v;
        int* inlineStorage = v.get();
        EXPECT_EQ (v.getCapacity(), 4);
        EXPECT_FALSE (v.isOwned());

        for (int i = 0; i < 4; ++i)
            v.append (i);

        EXPECT_EQ (v.get(), inlineStorage);

        v.append (4);   // first growth moves to owned storage
        EXPECT_NE (v.get(), inlineStorage);
        EXPECT_TRUE (v.isOwned());
        EXPECT_EQ (v.getCapacity(), 10);
        EXPECT_EQ (v[4], 4);
        EXPECT_EQ (v[0], 0);

        VectorStack<Str, 8> filled (3, Str ("x"));
        EXPECT_EQ (filled.size(), 3);
        EXPECT_FALSE (filled.isOwned());
        EXPECT_STREQ (filled[2].get(), "x");

        VectorStack<int, 2> big (5, 7);
        EXPECT_EQ (big.getCapacity(), 5);
        EXPECT_TRUE (big.isOwned());
        EXPECT_EQ (big[4], 7);
    }

    namespace
    {
        // Owns a heap int; the default holds none and is zero bytes. liveBoxes counts what is owned.
        int liveBoxes = 0;

        struct Boxed
        {
            int* box = nullptr;

            Boxed() noexcept = default;
            explicit Boxed (int v) : box (new int (v))      { ++liveBoxes; }
            Boxed (const Boxed& b) : box (b.box != nullptr ? new int (*b.box) : nullptr)   { liveBoxes += box != nullptr; }
            Boxed& operator= (const Boxed& b)               { Boxed c (b); std::swap (box, c.box); return *this; }
            Boxed& operator= (Boxed&& b) noexcept           { std::swap (box, b.box); return *this; }
            ~Boxed()                                        { if (box != nullptr) { --liveBoxes; delete box; } }

            int value() const                               { return box != nullptr ? *box : -1; }
        };
    }

    template <>
    struct VectorRelocates<Boxed> : std::true_type {};

    TEST (EngineVector, RelocatedElementsMoveAsBytesAndAreFreedOnce)
    {
        liveBoxes = 0;

        {
            Vector<Boxed> v;

            for (int i = 0; i < 1000; ++i)
                v.append (Boxed (i));

            v.append (v[3]);    // one of its own, across a growth or not
            ASSERT_EQ (v.size(), 1001);

            for (int i = 0; i < 1000; ++i)
                ASSERT_EQ (v[i].value(), i);

            EXPECT_EQ (v[1000].value(), 3);
            EXPECT_EQ (liveBoxes, 1001);

            // Slots past the count keep their values until a growth leaves them behind.
            v.clear();
            EXPECT_EQ (liveBoxes, 1001);
            v.append (Boxed (7));
            v.reserve (v.getCapacity() + 1);
            EXPECT_EQ (liveBoxes, 1);
            EXPECT_EQ (v[0].value(), 7);
            EXPECT_EQ (v[1].value(), -1);

            Vector<Boxed> copy (v);
            Vector<Boxed> moved (std::move (v));
            EXPECT_EQ (liveBoxes, 2);
            EXPECT_EQ (moved[0].value(), 7);
        }

        EXPECT_EQ (liveBoxes, 0);

        {
            // Lent inline storage: the first growth leaves default values behind in it.
            VectorStack<Boxed, 2> s;

            for (int i = 0; i < 5; ++i)
                s.append (Boxed (i * 10));

            EXPECT_TRUE (s.isOwned());

            for (int i = 0; i < 5; ++i)
                EXPECT_EQ (s[i].value(), i * 10);

            s.remove (1);
            EXPECT_EQ (s[1].value(), 20);
            EXPECT_EQ (s.size(), 4);
            EXPECT_EQ (liveBoxes, 5);   // the removed one is swapped into the slot past the count
        }

        EXPECT_EQ (liveBoxes, 0);
    }

    TEST (EngineZeroPages, SmallAndLargeBlocksAreZeroAlignedAndWritable)
    {
        for (std::size_t bytes : { std::size_t (1), std::size_t (48), ZeroPages::largeBlock - 16, ZeroPages::largeBlock,
                                   ZeroPages::largeBlock + 4096 + 48 })
        {
            auto* block = static_cast<unsigned char*> (ZeroPages::allocate (bytes));
            ASSERT_NE (block, nullptr);
            EXPECT_EQ (reinterpret_cast<std::uintptr_t> (block) % alignof (std::max_align_t), 0u) << bytes;
            EXPECT_TRUE (std::all_of (block, block + bytes, [] (unsigned char b) { return b == 0; })) << bytes;
            std::memset (block, 0xA5, bytes);
            EXPECT_EQ (block[bytes - 1], 0xA5);
            ZeroPages::release (block, bytes);
        }

        ZeroPages::release (nullptr, 0);

        // Growth keeps the bytes and adds zeros: small to small, small to large, large to large.
        const std::size_t sizes[] = { 100, 4096, ZeroPages::largeBlock + 100, 3 * ZeroPages::largeBlock + 7 };
        auto* block = static_cast<unsigned char*> (ZeroPages::allocate (16));
        std::size_t size = 16;

        for (int i = 0; i < 16; ++i)
            block[i] = (unsigned char) (i + 1);

        for (std::size_t next : sizes)
        {
            block = static_cast<unsigned char*> (ZeroPages::grow (block, size, next));

            for (int i = 0; i < 16; ++i)
                ASSERT_EQ (block[i], i + 1) << next;

            EXPECT_TRUE (std::all_of (block + 16, block + next, [] (unsigned char b) { return b == 0; })) << next;
            size = next;
        }

        ZeroPages::release (block, size);
    }

    TEST (EngineVector, ShortVectorKeepsItsSixteenBitLimit)
    {
        VectorShort<int> v;
        v.grow (10);
        EXPECT_EQ (v.getCapacity(), 20);
        EXPECT_TRUE (v.isOwned());

        for (int i = 0; i < 32767; ++i)
            v.append (i);

        EXPECT_EQ (v.size(), 32767);
        EXPECT_EQ (v.getCapacity(), 32767);
        EXPECT_THROW (v.append (0), std::length_error);

        VectorShort<int> r;
        r.resize (100);
        EXPECT_EQ (r.size(), 100);
        EXPECT_EQ (r.getCapacity(), 100);
    }

    //==============================================================================
    namespace
    {
        template <typename K, typename V>
        int checkSubtree (const typename Map<K, V>::Node* n, const typename Map<K, V>::Node* parent, int& nodes)
        {
            if (n == nullptr)
                return 0;

            ++nodes;
            EXPECT_EQ (n->parent, parent);
            const int left = checkSubtree<K, V> (n->left, n, nodes);
            const int right = checkSubtree<K, V> (n->right, n, nodes);
            EXPECT_EQ (n->balance, right - left);
            EXPECT_LE (std::abs (right - left), 1);
            return 1 + std::max (left, right);
        }

        // Checks the AVL shape, the parent links and the stored balances; returns the height.
        template <typename K, typename V>
        int checkTree (const Map<K, V>& map)
        {
            int nodes = 0;
            const int height = checkSubtree<K, V> (map.getRoot(), nullptr, nodes);
            EXPECT_EQ (nodes, map.size());
            return height;
        }
    }

    TEST (EngineMap, StaysBalancedAndSortedThroughRandomInsertsAndRemovals)
    {
        Map<int, int> map;
        std::map<int, int> reference;
        std::mt19937 random (1234);
        std::uniform_int_distribution<int> keys (0, 20000);

        for (int step = 0; step < 100000; ++step)
        {
            const int key = keys (random);

            if (random() % 3 != 0)
            {
                map.insert (key)->value = step;
                reference[key] = step;
            }
            else
            {
                EXPECT_EQ (map.remove (key), reference.erase (key) == 1);
            }

            if (step % 10000 == 0)
                checkTree (map);
        }

        const int height = checkTree (map);
        EXPECT_LE (height, 1.45 * std::log2 (map.size() + 2));
        ASSERT_EQ (map.size(), (int) reference.size());

        auto expected = reference.begin();

        for (auto& node : map)
        {
            ASSERT_NE (expected, reference.end());
            EXPECT_EQ (node.key, expected->first);
            EXPECT_EQ (node.value, expected->second);
            ++expected;
        }

        EXPECT_EQ (expected, reference.end());

        for (const auto& [key, value] : reference)
            ASSERT_EQ (map.find (key)->value, value);

        while (! reference.empty())
        {
            ASSERT_TRUE (map.remove (reference.begin()->first));
            reference.erase (reference.begin());
        }

        EXPECT_EQ (map.getRoot(), nullptr);
        EXPECT_EQ (map.size(), 0);
    }

    TEST (EngineMap, InsertOrFindAndTheRotationsOfSmallTrees)
    {
        Map<int, Str> map;
        map.insert (1)->value = "one";
        map.insert (2)->value = "two";
        map.insert (3)->value = "three";

        auto* root = map.getRoot();
        EXPECT_EQ (root->key, 2);
        EXPECT_EQ (root->balance, 0);
        EXPECT_EQ (root->left->balance, 0);
        EXPECT_EQ (root->right->balance, 0);

        // an existing key: the same node, nothing changed
        auto* again = map.insert (2);
        EXPECT_EQ (again, root);
        EXPECT_EQ (map.size(), 3);
        EXPECT_STREQ (again->value.get(), "two");

        // removing the root moves the successor's key and value into the root node
        EXPECT_TRUE (map.remove (2));
        EXPECT_EQ (map.getRoot(), root);
        EXPECT_EQ (root->key, 3);
        EXPECT_STREQ (root->value.get(), "three");
        EXPECT_EQ (root->right, nullptr);
        EXPECT_EQ (map.size(), 2);
        EXPECT_FALSE (map.remove (2));

        // the double rotations
        Map<int, int> leftRight;
        for (int k : { 3, 1, 2 })
            leftRight.insert (k);
        EXPECT_EQ (leftRight.getRoot()->key, 2);
        checkTree (leftRight);

        Map<int, int> rightLeft;
        for (int k : { 1, 3, 2 })
            rightLeft.insert (k);
        EXPECT_EQ (rightLeft.getRoot()->key, 2);
        checkTree (rightLeft);

        Map<int, int> copy (leftRight);
        EXPECT_EQ (copy.size(), 3);
        checkTree (copy);
    }

    TEST (EngineMap, StringAndPointerKeys)
    {
        Map<Str, void*> byName;
        int target = 0;
        byName.insert (Str ("zeta"))->value = &target;
        byName.insert (Str ("alpha"));
        byName.insert (Str ("\xC3\xA9t\xC3\xA9"));   // bytes above 0x7F sort last

        EXPECT_EQ (byName.find ("zeta")->value, &target);
        EXPECT_EQ (byName.find ("beta"), nullptr);

        const char* order[] = { "alpha", "zeta", "\xC3\xA9t\xC3\xA9" };
        int i = 0;
        for (auto& node : byName)
            EXPECT_STREQ (node.key.get(), order[i++]);

        int a = 0, b = 0;
        Map<int*, int> byAddress;
        byAddress[&a] = 1;
        byAddress[&b] = 2;
        EXPECT_EQ (byAddress.find (&a)->value, 1);
        EXPECT_EQ (byAddress.find (&b)->value, 2);

        Set<Str> pragmas;
        EXPECT_TRUE (pragmas.insert (Str ("once")));
        EXPECT_FALSE (pragmas.insert (Str ("once")));
        EXPECT_TRUE (pragmas.contains ("once"));
        EXPECT_TRUE (pragmas.remove (Str ("once")));
        EXPECT_FALSE (pragmas.contains ("once"));
        EXPECT_TRUE (pragmas.isEmpty());
    }
}
