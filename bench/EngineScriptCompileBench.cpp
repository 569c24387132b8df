// The script compiler against Lua 5.4's compiler in the same process: one generator writes the
// same program of about 10,000 lines (functions, loops, switch, classes, arrays, calls) in both
// languages; ours is preprocessed once outside the timing and compiled by the statement parser,
// Lua's is compiled by luaL_loadbuffer. Counters give lines per second.

#include "bench/ScriptCompileBlock.h"
#include "engine/script/Interpreter.h"
#include "engine/script/machine/NameSpace.h"

#include <benchmark/benchmark.h>

extern "C"
{
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include <memory>
#include <string>

namespace
{
    constexpr int blocks = 400;     // 25 lines each in both languages

    std::string scriptProgram (int& lines)
    {
        std::string s;
        lines = 0;

        for (int b = 0; b < blocks; ++b)
        {
            s += scriptCompileBlock (b);
            lines += 25;
        }

        return s;
    }

    std::string luaProgram (int& lines)
    {
        std::string s;
        lines = 0;

        for (int b = 0; b < blocks; ++b)
        {
            const std::string n = std::to_string (b);
            s += "C" + n + " = {}\n"
                 "C" + n + ".__index = C" + n + "\n"
                 "function C" + n + ".get(self, k) return self.v * k + " + n + " end\n"
                 "function C" + n + ".new() return setmetatable({ v = 0 }, C" + n + ") end\n"
                 "function f" + n + "(a, b)\n"
                 "  local total = 0\n"
                 "  local values = { 1, 2, 3, a, b }\n"
                 "  for i = 0, a - 1 do\n"
                 "    total = total + values[i % 5 + 1] * 2\n"
                 "    if total > 1000 then total = total - 1000 else total = total + 1 end\n"
                 "  end\n"
                 "  for j = 0, 9 do total = total + j end\n"
                 "  for _, x in ipairs(values) do total = total - x end\n"
                 "  if b == 1 then total = total + 1\n"
                 "  elseif b == 2 then total = total + 2\n"
                 "  else total = total + 3\n"
                 "  end\n"
                 "  while total > 100 do total = total // 2 end\n"
                 "  local c = C" + n + ".new()\n"
                 "  total = total + c:get(2)\n"
                 "  return total\n"
                 "end\n"
                 "r" + n + " = f" + n + "(3, 4)\n"
                 "r" + n + " = r" + n + " + 1\n"
                 "\n";
            lines += 25;
        }

        return s;
    }

    void ScriptCompile (benchmark::State& state)
    {
        int lines = 0;
        const std::string source = scriptProgram (lines);
        kvn::Interpreter interpreter;
        kvn::Interpreter::Scope scope (interpreter);
        auto text = interpreter.getParser().preprocessor (source.c_str(), "bench.sc");

        for (auto _ : state)
        {
            // Forgetting the previous program is not part of compiling.
            state.PauseTiming();
            interpreter.clear();
            auto* root = new kvn::NameSpace (nullptr, nullptr);
            interpreter.setRoot (root);
            state.ResumeTiming();

            try
            {
                interpreter.parse (text.get(), root);
                interpreter.resolveLabels();
            }
            catch (const char* error)
            {
                state.SkipWithError (error);
                break;
            }

            benchmark::DoNotOptimize (interpreter.getCode().size());
        }

        state.counters["lines/s"] = benchmark::Counter ((double) lines * (double) state.iterations(), benchmark::Counter::kIsRate);
    }

    void LuaCompile (benchmark::State& state)
    {
        int lines = 0;
        const std::string source = luaProgram (lines);

        for (auto _ : state)
        {
            lua_State* L = luaL_newstate();

            if (luaL_loadbuffer (L, source.data(), source.size(), "bench") != LUA_OK)
            {
                state.SkipWithError (lua_tostring (L, -1));
                lua_close (L);
                break;
            }

            lua_close (L);
        }

        state.counters["lines/s"] = benchmark::Counter ((double) lines * (double) state.iterations(), benchmark::Counter::kIsRate);
    }

    BENCHMARK (ScriptCompile)->Unit (benchmark::kMillisecond);
    BENCHMARK (LuaCompile)->Unit (benchmark::kMillisecond);
}

BENCHMARK_MAIN();
