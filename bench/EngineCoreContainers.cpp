// The engine's string, array and map against the standard library, in the same run.
// Targets: each kvn form within 1.5x of its std peer.

#include "engine/core/Map.h"
#include "engine/core/Str.h"
#include "engine/core/Vector.h"

#include <benchmark/benchmark.h>

#include <map>
#include <random>
#include <string>
#include <vector>

namespace
{
    constexpr int numAppends = 1000;
    constexpr int numElements = 10000;

    const char* const pieces[] = { "a", "bc", "def", "ghij", "klmno", "p", "qr", "stu" };

    std::vector<int> makeKeys (int n)
    {
        std::vector<int> keys ((size_t) n);
        std::mt19937 random (7);
        for (auto& k : keys)
            k = (int) (random() % 1000000);
        return keys;
    }

    std::vector<std::string> makeWords (int n)
    {
        std::vector<std::string> words ((size_t) n);
        std::mt19937 random (11);
        for (auto& w : words)
            w = "node_" + std::to_string (random() % 1000000) + "_name";
        return words;
    }

    //==============================================================================
    void StrAppend_kvn (benchmark::State& state)
    {
        for (auto _ : state)
        {
            kvn::Str s;
            for (int i = 0; i < numAppends; ++i)
            {
                s.append (pieces[i & 7]);
                s.append ('.');
            }
            benchmark::DoNotOptimize (s.get());
        }
    }

    void StrAppend_std (benchmark::State& state)
    {
        for (auto _ : state)
        {
            std::string s;
            for (int i = 0; i < numAppends; ++i)
            {
                s.append (pieces[i & 7]);
                s.push_back ('.');
            }
            benchmark::DoNotOptimize (s.data());
        }
    }

    template <typename S>
    std::vector<S> makeComparands()
    {
        std::vector<S> list;
        for (const auto& w : makeWords (1024))
            list.emplace_back (("prefix/shared/path/" + w).c_str());
        return list;
    }

    void StrCompare_kvn (benchmark::State& state)
    {
        const auto list = makeComparands<kvn::Str>();
        for (auto _ : state)
        {
            int less = 0;
            for (size_t i = 0; i + 1 < list.size(); ++i)
                less += list[i] < list[i + 1] ? 1 : 0;
            for (size_t i = 0; i < list.size(); ++i)
                less += list[i] == list[(i * 7) & 1023] ? 1 : 0;
            benchmark::DoNotOptimize (less);
        }
    }

    void StrCompare_std (benchmark::State& state)
    {
        const auto list = makeComparands<std::string>();
        for (auto _ : state)
        {
            int less = 0;
            for (size_t i = 0; i + 1 < list.size(); ++i)
                less += list[i] < list[i + 1] ? 1 : 0;
            for (size_t i = 0; i < list.size(); ++i)
                less += list[i] == list[(i * 7) & 1023] ? 1 : 0;
            benchmark::DoNotOptimize (less);
        }
    }

    //==============================================================================
    void VectorPush_kvn (benchmark::State& state)
    {
        for (auto _ : state)
        {
            kvn::Vector<int> v;
            for (int i = 0; i < numElements; ++i)
                v.append (i);
            benchmark::DoNotOptimize (v.get());
        }
    }

    void VectorPush_std (benchmark::State& state)
    {
        for (auto _ : state)
        {
            std::vector<int> v;
            for (int i = 0; i < numElements; ++i)
                v.push_back (i);
            benchmark::DoNotOptimize (v.data());
        }
    }

    void VectorIterate_kvn (benchmark::State& state)
    {
        kvn::Vector<int> v;
        for (int i = 0; i < numElements; ++i)
            v.append (i * 3);

        for (auto _ : state)
        {
            long sum = 0;
            for (int x : v)
                sum += x;
            benchmark::DoNotOptimize (sum);
        }
    }

    void VectorIterate_std (benchmark::State& state)
    {
        std::vector<int> v;
        for (int i = 0; i < numElements; ++i)
            v.push_back (i * 3);

        for (auto _ : state)
        {
            long sum = 0;
            for (int x : v)
                sum += x;
            benchmark::DoNotOptimize (sum);
        }
    }

    //==============================================================================
    void MapInsertInt_kvn (benchmark::State& state)
    {
        const auto keys = makeKeys (numElements);
        for (auto _ : state)
        {
            kvn::Map<int, int> map;
            for (int k : keys)
                map.insert (k)->value = k;
            benchmark::DoNotOptimize (map.getRoot());
        }
    }

    void MapInsertInt_std (benchmark::State& state)
    {
        const auto keys = makeKeys (numElements);
        for (auto _ : state)
        {
            std::map<int, int> map;
            for (int k : keys)
                map[k] = k;
            benchmark::DoNotOptimize (map.size());
        }
    }

    void MapFindInt_kvn (benchmark::State& state)
    {
        const auto keys = makeKeys (numElements);
        kvn::Map<int, int> map;
        for (int k : keys)
            map.insert (k)->value = k;

        for (auto _ : state)
        {
            long found = 0;
            for (int k : keys)
                found += map.find (k)->value;
            benchmark::DoNotOptimize (found);
        }
    }

    void MapFindInt_std (benchmark::State& state)
    {
        const auto keys = makeKeys (numElements);
        std::map<int, int> map;
        for (int k : keys)
            map[k] = k;

        for (auto _ : state)
        {
            long found = 0;
            for (int k : keys)
                found += map.find (k)->second;
            benchmark::DoNotOptimize (found);
        }
    }

    void MapInsertStr_kvn (benchmark::State& state)
    {
        std::vector<kvn::Str> words;
        for (const auto& w : makeWords (numElements))
            words.emplace_back (w.c_str());

        for (auto _ : state)
        {
            kvn::Map<kvn::Str, void*> map;
            for (const auto& w : words)
                map.insert (w)->value = nullptr;
            benchmark::DoNotOptimize (map.getRoot());
        }
    }

    void MapInsertStr_std (benchmark::State& state)
    {
        const auto words = makeWords (numElements);
        for (auto _ : state)
        {
            std::map<std::string, void*> map;
            for (const auto& w : words)
                map[w] = nullptr;
            benchmark::DoNotOptimize (map.size());
        }
    }

    void MapFindStr_kvn (benchmark::State& state)
    {
        const auto words = makeWords (numElements);
        kvn::Map<kvn::Str, void*> map;
        for (const auto& w : words)
            map.insert (kvn::Str (w.c_str()));

        for (auto _ : state)
        {
            int found = 0;
            for (const auto& w : words)
                found += map.find (w.c_str()) != nullptr ? 1 : 0;
            benchmark::DoNotOptimize (found);
        }
    }

    void MapFindStr_std (benchmark::State& state)
    {
        const auto words = makeWords (numElements);
        std::map<std::string, void*, std::less<>> map;
        for (const auto& w : words)
            map[w] = nullptr;

        for (auto _ : state)
        {
            int found = 0;
            for (const auto& w : words)
                found += map.find (w) != map.end() ? 1 : 0;
            benchmark::DoNotOptimize (found);
        }
    }
}

BENCHMARK (StrAppend_kvn);
BENCHMARK (StrAppend_std);
BENCHMARK (StrCompare_kvn);
BENCHMARK (StrCompare_std);
BENCHMARK (VectorPush_kvn);
BENCHMARK (VectorPush_std);
BENCHMARK (VectorIterate_kvn);
BENCHMARK (VectorIterate_std);
BENCHMARK (MapInsertInt_kvn);
BENCHMARK (MapInsertInt_std);
BENCHMARK (MapFindInt_kvn);
BENCHMARK (MapFindInt_std);
BENCHMARK (MapInsertStr_kvn);
BENCHMARK (MapInsertStr_std);
BENCHMARK (MapFindStr_kvn);
BENCHMARK (MapFindStr_std);

BENCHMARK_MAIN();
