#include "ScriptProgram.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

extern char** environ;

namespace kvn::lua_comparison_test
{
    using namespace kvn::test;

    namespace
    {
        /** One program in both languages: each defines main() and returns what is compared. */
        struct Program
        {
            const char* name;
            const char* script;
            const char* lua;
        };

        const Program programs[] = {
            { "arithmetic", "int main() { return 2 + 3 * 4 - 5; }", "function main() return 2 + 3 * 4 - 5 end" },
            { "division", "int main() { return (100 / 7) * 7 + 100 % 7 + 1000 / 8; }", "function main() return (100 // 7) * 7 + 100 % 7 + 1000 // 8 end" },
            { "fib", "int fib(int n) { if (n < 2) return n; return fib(n - 1) + fib(n - 2); } int main() { return fib(20); }",
                     "function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end function main() return fib(20) end" },
            { "factorial", "int main() { int r = 1; for (int i = 2; i <= 10; i++) r *= i; return r; }",
                           "function main() local r = 1 for i = 2, 10 do r = r * i end return r end" },
            { "while", "int main() { int s = 0; int i = 1; while (i <= 1000) { s += i; i++; } return s; }",
                       "function main() local s, i = 0, 1 while i <= 1000 do s = s + i i = i + 1 end return s end" },
            { "gcd", "int gcd(int a, int b) { if (b == 0) return a; return gcd(b, a % b); } int main() { return gcd(1071, 462); }",
                     "function gcd(a, b) if b == 0 then return a end return gcd(b, a % b) end function main() return gcd(1071, 462) end" },
            { "powmod", "int main() { int r = 1; for (int i = 0; i < 20; i++) r = r * 3 % 1000; return r; }",
                        "function main() local r = 1 for i = 0, 19 do r = r * 3 % 1000 end return r end" },
            { "collatz", "int main() { int n = 27; int steps = 0; while (n != 1) { if (n % 2 == 0) n = n / 2; else n = 3 * n + 1; steps++; } return steps; }",
                         "function main() local n, steps = 27, 0 while n ~= 1 do if n % 2 == 0 then n = n // 2 else n = 3 * n + 1 end steps = steps + 1 end return steps end" },
            { "sieve", "int main() { int s[0]; for (int i = 0; i < 1000; i++) s.append(1); int c = 0; for (int i = 2; i < 1000; i++) { if (s[i]) { c++; for (int j = i * i; j < 1000; j += i) s[j] = 0; } } return c; }",
                       "function main() local s = {} for i = 0, 999 do s[i] = 1 end local c = 0 for i = 2, 999 do if s[i] == 1 then c = c + 1 for j = i * i, 999, i do s[j] = 0 end end end return c end" },
            { "squares", "int main() { int a[0]; for (int i = 1; i <= 100; i++) a.append(i * i); int s = 0; foreach (int v; a) s += v; return s; }",
                         "function main() local a = {} for i = 1, 100 do a[#a + 1] = i * i end local s = 0 for _, v in ipairs(a) do s = s + v end return s end" },
            { "reverse", "int main() { int a[0]; for (int i = 0; i < 10; i++) a.append(i); int b[0]; for (int i = 9; i >= 0; i--) b.append(a[i]); int s = 0; for (int i = 0; i < 10; i++) s += b[i] * (i + 1); return s; }",
                         "function main() local a = {} for i = 0, 9 do a[i] = i end local b = {} for i = 9, 0, -1 do b[#b + 1] = a[i] end local s = 0 for i = 1, 10 do s = s + b[i] * i end return s end" },
            { "bubble", "int main() { int a[0]; int x = 7; for (int i = 0; i < 30; i++) { x = (x * 31 + 11) % 101; a.append(x); }"
                        " for (int i = 0; i < 30; i++) for (int j = 0; j < 29 - i; j++) if (a[j] > a[j + 1]) { int t = a[j]; a[j] = a[j + 1]; a[j + 1] = t; }"
                        " int s = 0; for (int i = 0; i < 30; i++) s = (s * 7 + a[i]) % 1000003; return s; }",
                        "function main() local a = {} local x = 7 for i = 0, 29 do x = (x * 31 + 11) % 101 a[i] = x end"
                        " for i = 0, 29 do for j = 0, 28 - i do if a[j] > a[j + 1] then a[j], a[j + 1] = a[j + 1], a[j] end end end"
                        " local s = 0 for i = 0, 29 do s = (s * 7 + a[i]) % 1000003 end return s end" },
            { "concat", "string main() { string s = \"\"; for (int i = 0; i < 3; i++) s += \"ab\"; return s; }",
                        "function main() local s = '' for i = 1, 3 do s = s .. 'ab' end return s end" },
            { "compare", "string main() { if (\"abc\" < \"abd\") return \"yes\"; return \"no\"; }",
                         "function main() if 'abc' < 'abd' then return 'yes' end return 'no' end" },
            { "pairs", "int main() { int c = 0; for (int i = 0; i < 20; i++) for (int j = i + 1; j < 20; j++) if ((i + j) % 3 == 0) c++; return c; }",
                       "function main() local c = 0 for i = 0, 19 do for j = i + 1, 19 do if (i + j) % 3 == 0 then c = c + 1 end end end return c end" },
            { "counter", "class Counter { int n; int add(int v) { n += v; return n; } }; int main() { Counter c = new Counter(); for (int i = 1; i <= 100; i++) c.add(i); return c.n; }",
                         "Counter = {} Counter.__index = Counter function Counter.new() return setmetatable({n = 0}, Counter) end"
                         " function Counter:add(v) self.n = self.n + v return self.n end function main() local c = Counter.new() for i = 1, 100 do c:add(i) end return c.n end" },
            { "inheritance", "class Shape { int w; int h; int area() { return 0; } }; class Square : Shape { Square(int s) { w = s; h = s; } int area() { return w * h; } };"
                             " class Tri : Shape { Tri(int a, int b) { w = a; h = b; } int area() { return w * h / 2; } };"
                             " int total(Shape s) { return s.area(); } int main() { Square q = new Square(3); Tri t = new Tri(4, 5); return total(q) + total(t); }",
                             "Shape = {} Shape.__index = Shape function Shape:area() return 0 end"
                             " Square = setmetatable({}, {__index = Shape}) Square.__index = Square function Square.new(s) return setmetatable({w = s, h = s}, Square) end function Square:area() return self.w * self.h end"
                             " Tri = setmetatable({}, {__index = Shape}) Tri.__index = Tri function Tri.new(a, b) return setmetatable({w = a, h = b}, Tri) end function Tri:area() return self.w * self.h // 2 end"
                             " function main() return Square.new(3):area() + Tri.new(4, 5):area() end" },
            { "ackermann", "int ack(int m, int n) { if (m == 0) return n + 1; if (n == 0) return ack(m - 1, 1); return ack(m - 1, ack(m, n - 1)); } int main() { return ack(2, 3); }",
                           "function ack(m, n) if m == 0 then return n + 1 end if n == 0 then return ack(m - 1, 1) end return ack(m - 1, ack(m, n - 1)) end function main() return ack(2, 3) end" },
            { "mutual", "int odd(int n); int even(int n) { if (n == 0) return 1; return odd(n - 1); } int odd(int n) { if (n == 0) return 0; return even(n - 1); } int main() { return even(10) * 10 + odd(7); }",
                        "function even(n) if n == 0 then return 1 end return odd(n - 1) end function odd(n) if n == 0 then return 0 end return even(n - 1) end function main() return even(10) * 10 + odd(7) end" },
            { "bits", "int main() { return ((0xF0 | 0x0F) ^ 0x3C) & 0xFF; }", "function main() return ((0xF0 | 0x0F) ~ 0x3C) & 0xFF end" },
            { "shifts", "int main() { return (1 << 10) + (1024 >> 3); }", "function main() return (1 << 10) + (1024 >> 3) end" },
            { "hanoi", "int hanoi(int n) { if (n == 0) return 0; return 2 * hanoi(n - 1) + 1; } int main() { return hanoi(10); }",
                       "function hanoi(n) if n == 0 then return 0 end return 2 * hanoi(n - 1) + 1 end function main() return hanoi(10) end" },
            { "bsearch", "int main() { int a[0]; for (int i = 0; i < 100; i++) a.append(i * 2); int lo = 0; int hi = 99; while (lo <= hi) { int mid = (lo + hi) / 2; if (a[mid] == 86) return mid; if (a[mid] < 86) lo = mid + 1; else hi = mid - 1; } return -1; }",
                         "function main() local a = {} for i = 0, 99 do a[i] = i * 2 end local lo, hi = 0, 99 while lo <= hi do local mid = (lo + hi) // 2 if a[mid] == 86 then return mid end if a[mid] < 86 then lo = mid + 1 else hi = mid - 1 end end return -1 end" },
            { "map", "int main() { int m[-1]; for (int i = 1; i <= 10; i++) { int k = i % 3; if (m.check(k)) m[k] = m[k] + 1; else m[k] = 1; } return m[1] * 100 + m[2] * 10 + m[0]; }",
                     "function main() local m = {} for i = 1, 10 do local k = i % 3 m[k] = (m[k] or 0) + 1 end return m[1] * 100 + m[2] * 10 + m[0] end" },
            { "build", "string main() { string s = \"x\"; for (int i = 0; i < 5; i++) s = s + \"y\"; return s; }",
                       "function main() local s = 'x' for i = 1, 5 do s = s .. 'y' end return s end" },
            { "float", "float main() { float x = 1.5; float y = x * 4.0 - 0.25; return y / 2.0; }",
                       "function main() local x = 1.5 local y = x * 4.0 - 0.25 return y / 2.0 end" },
            { "max", "int main() { int a[0]; int x = 3; for (int i = 0; i < 50; i++) { x = (x * 17 + 5) % 97; a.append(x); } int m = a[0]; foreach (int v; a) if (v > m) m = v; return m; }",
                     "function main() local a = {} local x = 3 for i = 1, 50 do x = (x * 17 + 5) % 97 a[i] = x end local m = a[1] for _, v in ipairs(a) do if v > m then m = v end end return m end" },
            { "digits", "int main() { int n = 123456; int c = 0; do { n /= 10; c++; } while (n > 0); return c; }",
                        "function main() local n, c = 123456, 0 repeat n = n // 10 c = c + 1 until n <= 0 return c end" },
            { "switch", "int pick(int k) { switch (k) { case 1: return 10; case 2: return 20; case 3: return 30; } return 0; } int main() { int s = 0; for (int i = 1; i <= 5; i++) s += pick(i); return s; }",
                        "function pick(k) if k == 1 then return 10 elseif k == 2 then return 20 elseif k == 3 then return 30 end return 0 end function main() local s = 0 for i = 1, 5 do s = s + pick(i) end return s end" },
            { "matrix", "int main() { int a[0]; int b[0]; int c[0]; for (int i = 0; i < 9; i++) { a.append(i + 1); b.append(9 - i); c.append(0); }"
                        " for (int i = 0; i < 3; i++) for (int j = 0; j < 3; j++) for (int k = 0; k < 3; k++) c[i * 3 + j] += a[i * 3 + k] * b[k * 3 + j];"
                        " return c[0] + c[4] + c[8]; }",
                        "function main() local a, b, c = {}, {}, {} for i = 0, 8 do a[i] = i + 1 b[i] = 9 - i c[i] = 0 end"
                        " for i = 0, 2 do for j = 0, 2 do for k = 0, 2 do c[i * 3 + j] = c[i * 3 + j] + a[i * 3 + k] * b[k * 3 + j] end end end"
                        " return c[0] + c[4] + c[8] end" },
        };

        /** Runs lua5.4 on the file; its standard output, or nothing when it cannot start. */
        bool runLua (const std::string& path, std::string& output)
        {
            int fds[2];

            if (::pipe (fds) != 0)
                return false;

            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init (&actions);
            posix_spawn_file_actions_adddup2 (&actions, fds[1], 1);
            posix_spawn_file_actions_addclose (&actions, fds[0]);

            char program[] = "lua5.4";
            std::string file = path;
            char* argv[] = { program, file.data(), nullptr };
            pid_t pid = 0;
            const int spawned = posix_spawnp (&pid, "lua5.4", &actions, nullptr, argv, environ);
            posix_spawn_file_actions_destroy (&actions);
            ::close (fds[1]);

            if (spawned != 0)
            {
                ::close (fds[0]);
                return false;
            }

            char buffer[4096];
            ssize_t n;

            while ((n = ::read (fds[0], buffer, sizeof (buffer))) > 0)
                output.append (buffer, (size_t) n);

            ::close (fds[0]);
            int status = 0;
            ::waitpid (pid, &status, 0);
            return WIFEXITED (status) && WEXITSTATUS (status) == 0;
        }

        std::string format (const Variable& v)
        {
            char text[64];

            switch (v.getType())
            {
                case Variable::INT:     return std::to_string (v.getInt());
                case Variable::FLOAT:   std::snprintf (text, sizeof (text), "%g", (double) v.getFloat()); return text;
                case Variable::DOUBLE:  std::snprintf (text, sizeof (text), "%g", v.getDouble()); return text;
                case Variable::STRING:  return v.getString();
                default:                return v.getTypeInfo().get();
            }
        }

        bool haveLua()
        {
            std::string out;
            const auto path = std::filesystem::temp_directory_path() / ("kvn_lua_probe_" + std::to_string (::getpid()) + ".lua");
            std::ofstream (path) << "io.write('ok')";
            const bool ok = runLua (path.string(), out) && out == "ok";
            std::filesystem::remove (path);
            return ok;
        }
    }

    class LuaComparisonTest : public ScriptProgram {};

    TEST_F (LuaComparisonTest, ProgramsReturnWhatLuaGives)
    {
        if (! haveLua())
            GTEST_SKIP() << "lua5.4 is not installed";

        // All programs run through one Lua process: one line each.
        std::string lua;

        for (auto& p : programs)
            lua += std::string ("do ") + p.lua + " local r = main() if math.type(r) == 'float' then io.write(string.format('%g', r)) else io.write(tostring(r)) end io.write('\\n') end\n";

        std::string output;
        ASSERT_TRUE (runLua (write ("programs.lua", lua), output));

        std::vector<std::string> expected;

        for (size_t start = 0, end; (end = output.find ('\n', start)) != std::string::npos; start = end + 1)
            expected.push_back (output.substr (start, end - start));

        ASSERT_EQ (expected.size(), std::size (programs));

        for (const char* prefix : { "", "#define no_optimize\n" })
        {
            for (size_t i = 0; i < std::size (programs); ++i)
            {
                SCOPED_TRACE (std::string (prefix) + programs[i].name);
                ASSERT_EQ (load (std::string (prefix) + programs[i].script), "");
                EXPECT_EQ (format (call ("main")), expected[i]);
                EXPECT_EQ (lastError, "");
            }
        }
    }
}
