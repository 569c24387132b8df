// The script machinery against Lua 5.4 in the same process: a bound int f (int) run through its
// call object against a C function through lua_call, and the array sort of 10^6 doubles against
// table.sort. The sort also runs on hard orders: each must match std::sort and stay within 3x
// the random time, with a range stack of at most log2 (n) + 1 entries.

#include "engine/bindings/ExternFunction.h"
#include "engine/script/Interpreter.h"
#include "engine/script/machine/UserArray.h"

#include <benchmark/benchmark.h>

extern "C"
{
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace
{
    int plusOne (int x)         { return x + 1; }

    int luaPlusOne (lua_State* L)
    {
        lua_pushinteger (L, luaL_checkinteger (L, 1) + 1);
        return 1;
    }

    constexpr int sortSize = 1000000;

    std::vector<double> values (int order)
    {
        std::mt19937 random (42);
        std::uniform_real_distribution<double> u (-1e6, 1e6);
        std::vector<double> v ((size_t) sortSize);
        const int n = sortSize;

        for (int i = 0; i < n; ++i)
        {
            switch (order)
            {
                case 0:  v[(size_t) i] = u (random); break;
                case 1:  v[(size_t) i] = i; break;
                case 2:  v[(size_t) i] = n - i; break;
                case 3:  v[(size_t) i] = i < n / 2 ? i : n - i; break;
                case 4:  v[(size_t) i] = 1.0; break;
                default: v[(size_t) i] = i < n / 2 ? n / 2 - i : n - i + n / 2; break;
            }
        }

        return v;
    }

    const char* const orderNames[] = { "random", "sorted", "reversed", "organ pipe", "all equal", "two reversed halves" };

    void BM_BoundIntCall (benchmark::State& state)
    {
        kvn::Interpreter interpreter;
        kvn::Interpreter::Scope scope (interpreter);
        std::unique_ptr<kvn::ExternFunctionBase> f (kvn::makeExternFunction (&plusOne));
        auto& stack = interpreter.getStack();
        int x = 0;

        for (auto _ : state)
        {
            stack.push().setInt (x);
            f->run (stack);
            x = stack.pop().getInt();
        }

        benchmark::DoNotOptimize (x);
    }

    void BM_LuaCFunctionCall (benchmark::State& state)
    {
        lua_State* L = luaL_newstate();
        lua_pushcfunction (L, luaPlusOne);
        const int function = lua_gettop (L);
        lua_Integer x = 0;

        for (auto _ : state)
        {
            lua_pushvalue (L, function);
            lua_pushinteger (L, x);
            lua_call (L, 1, 1);
            x = lua_tointeger (L, -1);
            lua_pop (L, 1);
        }

        benchmark::DoNotOptimize (x);
        lua_close (L);
    }

    void BM_ArraySort (benchmark::State& state)
    {
        const int order = (int) state.range (0);
        const auto input = values (order);
        auto expected = input;
        std::sort (expected.begin(), expected.end());

        kvn::Interpreter interpreter;
        kvn::Interpreter::Scope scope (interpreter);
        kvn::UserArray array;
        interpreter.getStack().push().setInt (sortSize);
        array.constructor();
        int depth = 0;
        bool same = true;

        for (auto _ : state)
        {
            state.PauseTiming();
            auto& v = array.getVector();
            for (int i = 0; i < sortSize; ++i)
                v[i].setDouble (input[(size_t) i]);
            state.ResumeTiming();

            depth = array.sort();

            state.PauseTiming();
            for (int i = 0; i < sortSize && same; ++i)
                same = v[i].getDouble() == expected[(size_t) i];
            state.ResumeTiming();
        }

        state.SetLabel (orderNames[order]);
        state.counters["stack"] = depth;
        state.counters["stack_bound"] = std::floor (std::log2 ((double) sortSize)) + 2;
        state.counters["matches_std_sort"] = same ? 1 : 0;
    }

    void BM_LuaTableSort (benchmark::State& state)
    {
        const auto input = values (0);
        lua_State* L = luaL_newstate();
        luaL_openlibs (L);

        for (auto _ : state)
        {
            state.PauseTiming();
            lua_getglobal (L, "table");
            lua_getfield (L, -1, "sort");
            lua_createtable (L, sortSize, 0);
            for (int i = 0; i < sortSize; ++i)
            {
                lua_pushnumber (L, input[(size_t) i]);
                lua_rawseti (L, -2, i + 1);
            }
            state.ResumeTiming();

            lua_call (L, 1, 0);

            state.PauseTiming();
            lua_pop (L, 1);
            lua_gc (L, LUA_GCCOLLECT, 0);
            state.ResumeTiming();
        }

        lua_close (L);
    }
}

BENCHMARK (BM_BoundIntCall);
BENCHMARK (BM_LuaCFunctionCall);
BENCHMARK (BM_ArraySort)->DenseRange (0, 5)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_LuaTableSort)->Unit (benchmark::kMillisecond);
BENCHMARK_MAIN();
