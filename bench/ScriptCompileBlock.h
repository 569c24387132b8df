#pragma once

#include <string>

// The 25-line block the compile benchmark repeats, numbered b: a class, a function with the
// statement kinds (loops, switch, arrays, a new object and a method call) and two top-level
// statements. The compiler's output tests hold its compiled form too.
inline std::string scriptCompileBlock (int b)
{
    const std::string n = std::to_string (b);
    return "class C" + n + " {\n"
           "  int v;\n"
           "  int get(int k) { return v * k + " + n + "; }\n"
           "};\n"
           "int f" + n + "(int a, int b) {\n"
           "  int total = 0;\n"
           "  int values[] = (1, 2, 3, a, b);\n"
           "  for (int i = 0; i < a; i++) {\n"
           "    total += values[i % 5] * 2;\n"
           "    if (total > 1000) { total = total - 1000; } else { total++; }\n"
           "  }\n"
           "  forloop (int j = 0; 10) total += j;\n"
           "  foreach (int x; values) total -= x;\n"
           "  switch (b) {\n"
           "    case 1: total += 1; break;\n"
           "    case 2: total += 2; break;\n"
           "    default: total += 3;\n"
           "  }\n"
           "  while (total > 100) total = total / 2;\n"
           "  C" + n + " c = new C" + n + "();\n"
           "  total += c.get(2);\n"
           "  return total;\n"
           "}\n"
           "int r" + n + " = f" + n + "(3, 4);\n"
           "r" + n + " = r" + n + " + 1;\n";
}
