#include "engine/script/ObjectPool.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace kvn::pool_test
{
    struct Small : PooledObject<Small>
    {
        int a = 1, b = 2, c = 3;
    };

    struct Derived : Small
    {
        double extra = 0.0;
    };

    using Pool = ObjectPool<Small>;

    TEST (ObjectPool, PagesComeAndGoWithTheirObjects)
    {
        ASSERT_EQ (Pool::getNumLive(), 0);

        std::vector<Small*> objects;

        for (int i = 0; i < 10; ++i)
            objects.push_back (new Small());

        // With one page, the slot released last is handed out next.
        Small* reused = objects[5];
        delete reused;
        Small* again = new Small();
        EXPECT_EQ (again, reused);
        EXPECT_EQ (again->b, 2);
        objects[5] = again;

        while (objects.size() < 129)
            objects.push_back (new Small());

        EXPECT_EQ (Pool::getNumPages(), 2);
        EXPECT_EQ (Pool::getNumLive(), 129);
        EXPECT_EQ (Pool::getTableCapacity(), 3);

        for (auto* o : objects)
            delete o;

        EXPECT_EQ (Pool::getNumPages(), 0);
        EXPECT_EQ (Pool::getTableCapacity(), 0);
        EXPECT_EQ (Pool::getNumLive(), 0);
    }

    TEST (ObjectPool, TableGrowsThroughOneThreeSevenFifteen)
    {
        std::vector<Small*> objects;
        std::vector<int> capacities;

        for (int page = 0; page < 9; ++page)
        {
            for (int i = 0; i < ObjectPool<Small>::objectsPerPage; ++i)
                objects.push_back (new Small());

            if (capacities.empty() || capacities.back() != Pool::getTableCapacity())
                capacities.push_back (Pool::getTableCapacity());
        }

        EXPECT_EQ (capacities, (std::vector<int> { 1, 3, 7, 15 }));

        // Released in an order that makes the search walk both ways.
        for (size_t i = 0; i < objects.size(); i += 2)
            delete objects[i];

        for (size_t i = objects.size() - 1; i < objects.size(); i -= 2)
            delete objects[i];

        EXPECT_EQ (Pool::getNumPages(), 0);
    }

    TEST (ObjectPool, DerivedTypesUseTheHeap)
    {
        auto* d = new Derived();
        EXPECT_EQ (Pool::getNumLive(), 0);
        delete d;
        EXPECT_EQ (Pool::getNumLive(), 0);
    }

    TEST (ObjectPool, ThreadsAllocateAndReleaseAtOnce)
    {
        std::vector<std::thread> threads;

        for (int t = 0; t < 4; ++t)
        {
            threads.emplace_back ([t]
            {
                std::vector<Small*> mine;

                for (int round = 0; round < 200; ++round)
                {
                    for (int i = 0; i < 50; ++i)
                    {
                        auto* s = new Small();
                        s->a = t;
                        mine.push_back (s);
                    }

                    for (auto* s : mine)
                    {
                        EXPECT_EQ (s->a, t);
                        delete s;
                    }

                    mine.clear();
                }
            });
        }

        for (auto& th : threads)
            th.join();

        EXPECT_EQ (Pool::getNumLive(), 0);
        EXPECT_EQ (Pool::getNumPages(), 0);
    }
}
