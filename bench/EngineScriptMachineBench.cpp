// The script machine against Lua 5.4 (embedded) on the same five programs, in one run:
// recursive fib(30), a 10^8-step integer loop, filling and summing a 10^6-element array,
// building a string of 10^6 pieces (Lua: table.concat) and 10^7 method calls on objects
// (Lua: metatable methods). Each program checks its result against the other language's.
// The Lua texts are plain chunks that lua5.4 also runs as files.

#include "bench/BenchMain.h"
#include "engine/core/Log.h"
#include "engine/script/Interpreter.h"

extern "C"
{
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{
    struct Program
    {
        const char* name;
        const char* script;
        const char* lua;
    };

    const Program programs[] = {
        { "fib30",
          "int fib(int n) { if (n < 2) return n; return fib(n - 1) + fib(n - 2); } int main() { return fib(30); }",
          "local function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end return fib(30)" },
        { "loop1e8",
          "int main() { int acc = 0; for (int i = 0; i < 100000000; i++) acc = (acc + i * 3 - i % 7) % 1000003; return acc; }",
          "local acc = 0 for i = 0, 99999999 do acc = (acc + i * 3 - i % 7) % 1000003 end return acc" },
        { "array1e6",
          "int main() { int a[0]; for (int i = 0; i < 1000000; i++) a.append(i % 1000); int s = 0; foreach (int v; a) s += v; return s; }",
          "local a = {} for i = 0, 999999 do a[#a + 1] = i % 1000 end local s = 0 for _, v in ipairs(a) do s = s + v end return s" },
        { "string1e6",
          "string main() { string s = \"\"; for (int i = 0; i < 1000000; i++) s += \"ab\"; return s; }",
          "local t = {} for i = 1, 1000000 do t[i] = 'ab' end return table.concat(t)" },
        { "methods1e7",
          "class Acc { int n; int add(int v) { n = (n + v) % 1000003; return n; } };"
          " int main() { Acc a = new Acc(); for (int i = 0; i < 10000000; i++) a.add(i); return a.n; }",
          "local Acc = {} Acc.__index = Acc function Acc.new() return setmetatable({n = 0}, Acc) end"
          " function Acc:add(v) self.n = (self.n + v) % 1000003 return self.n end"
          " local a = Acc.new() for i = 0, 9999999 do a:add(i) end return a.n" },
    };

    std::string luaResult (const Program& p)
    {
        lua_State* L = luaL_newstate();
        luaL_openlibs (L);
        std::string result = "error";

        if (luaL_loadstring (L, p.lua) == LUA_OK && lua_pcall (L, 0, 1, 0) == LUA_OK)
        {
            if (lua_type (L, -1) == LUA_TSTRING)
                result = "len " + std::to_string (lua_rawlen (L, -1));
            else
                result = std::to_string ((long long) lua_tointeger (L, -1));
        }

        lua_close (L);
        return result;
    }

    std::string scriptText (const kvn::Variable& v)
    {
        if (v.getType() == kvn::Variable::STRING)
            return "len " + std::to_string (v.getStringLength());

        return std::to_string (v.getInt());
    }

    void BM_Script (benchmark::State& state, const Program* p)
    {
        const auto path = std::filesystem::temp_directory_path() / ("kvn_bench_" + std::to_string (::getpid()) + ".sc");
        std::ofstream (path) << p->script;

        kvn::Interpreter interpreter;
        kvn::Interpreter::Scope scope (interpreter);

        if (! interpreter.load (path.string().c_str()))
        {
            state.SkipWithError ("the script does not load");
            return;
        }

        std::filesystem::remove (path);
        const int main = interpreter.getFunction ("main", 0);
        kvn::Variable result;

        for (auto _ : state)
            interpreter.runFunction (result, main);

        const bool same = scriptText (result) == luaResult (*p);
        state.counters["matches_lua"] = same ? 1 : 0;
    }

    void BM_Lua (benchmark::State& state, const Program* p)
    {
        lua_State* L = luaL_newstate();
        luaL_openlibs (L);

        if (luaL_loadstring (L, p->lua) != LUA_OK)
        {
            state.SkipWithError ("the chunk does not load");
            lua_close (L);
            return;
        }

        const int chunk = lua_gettop (L);

        for (auto _ : state)
        {
            lua_pushvalue (L, chunk);
            lua_call (L, 0, 1);
            lua_pop (L, 1);
        }

        lua_close (L);
    }
}

int main (int argc, char** argv)
{
    // Writes the Lua chunks beside the benchmark for lua5.4 to run: `lua5.4 <file>`.
    if (argc > 2 && std::string (argv[1]) == "--write-lua")
    {
        for (auto& p : programs)
            std::ofstream (std::string (argv[2]) + "/" + p.name + ".lua") << "print((function() " << p.lua << " end)())\n";

        return 0;
    }

    for (auto& p : programs)
    {
        benchmark::RegisterBenchmark ((std::string ("Script/") + p.name).c_str(), BM_Script, &p)->Unit (benchmark::kMillisecond)->Iterations (3);
        benchmark::RegisterBenchmark ((std::string ("Lua/") + p.name).c_str(), BM_Lua, &p)->Unit (benchmark::kMillisecond)->Iterations (3);
    }

    return pvl::bench::runSelectedBenchmarks (argc, argv);
}
