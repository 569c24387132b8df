#include "engine/core/math/LinearSystem.h"
#include "engine/core/math/Noise.h"
#include "engine/core/math/Polynomial.h"
#include "engine/core/math/Random.h"
#include "engine/core/math/Simd.h"
#include "RunProgram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <sstream>

using namespace kvn;

namespace
{
    /** The engine's draw, written out independently: the 31-bit linear congruential step. */
    std::uint32_t referenceDraw (std::uint32_t& state)
    {
        state = (std::uint32_t) (((std::uint64_t) state * 1664525u + 1013904223u) % 4294967296u) & 0x7fffffffu;
        return state;
    }

    //==============================================================================
    TEST (Random, ReproducesTheSequence)
    {
        // From seed 0 the first draw is the increment itself.
        Random zero (0);
        EXPECT_EQ (zero.getDouble (0.0, 2147483647.0), 1013904223.0);
        EXPECT_EQ (zero.getSeed(), 1013904223);

        Random r (12345);
        std::uint32_t state = 12345;
        for (int i = 0; i < 1000; ++i)
        {
            const std::uint32_t draw = referenceDraw (state);
            ASSERT_EQ (r.getDouble (0.0, 1.0), draw / 2147483647.0);
            ASSERT_EQ ((std::uint32_t) r.getSeed(), draw);
        }

        // getFloat takes the low 23 bits as the mantissa of a number in [1, 2).
        const std::uint32_t draw = referenceDraw (state);
        const float expected = (float) (draw & 0x7fffff) / 8388608.0f;
        EXPECT_EQ (r.getFloat (0.0f, 1.0f), expected);

        // A small range takes the top 15 bits; a large one all 31.
        Random a (777), b (777);
        std::uint32_t s = 777;
        for (int i = 0; i < 200; ++i)
        {
            std::uint32_t v = referenceDraw (s) >> 16;
            while (v > 32766)
                v = referenceDraw (s) >> 16;
            ASSERT_EQ (a.getInt (0, 2), (int) (v % 2));
        }

        for (int i = 0; i < 200; ++i)
        {
            const int range = 40000;
            const std::uint32_t limit = (2147483647u / range) * range;
            std::uint32_t v = referenceDraw (s);
            while (v > limit)
                v = referenceDraw (s);
            ASSERT_EQ (a.getInt (-5, 40000 - 5), (int) (v % range) - 5);
        }
        (void) b;
    }

    TEST (Random, RangesAndEdges)
    {
        Random r (5);
        const int seed = r.getSeed();
        EXPECT_EQ (r.getInt (5, 6), 5);
        EXPECT_EQ (r.getInt (5, 5), 5);
        EXPECT_EQ (r.getInt (5, 3), 5);
        EXPECT_EQ (r.getSeed(), seed);
        EXPECT_EQ (r.getFloat (2.5f, 2.5f), 2.5f);

        int lowest = 1 << 30, highest = -1;
        for (int i = 0; i < 20000; ++i)
        {
            const int v = r.getInt (0, 40000);
            ASSERT_GE (v, 0);
            ASSERT_LT (v, 40000);
            lowest = std::min (lowest, v);
            highest = std::max (highest, v);

            const float f = r.getFloat (-2.0f, 3.0f);
            ASSERT_GE (f, -2.0f);
            ASSERT_LT (f, 3.0f);

            const double d = r.getDouble (1.0, 2.0);
            ASSERT_GE (d, 1.0);
            ASSERT_LE (d, 2.0);
        }

        EXPECT_LT (lowest, 100);
        EXPECT_GT (highest, 39900);

        // The same seed gives the same sequence through any mix of the range functions.
        Random a (99), b (99);
        for (int i = 0; i < 100; ++i)
        {
            ASSERT_EQ (a.getInt (0, 10), b.getInt (0, 10));
            ASSERT_EQ (a.getFloat (0.0f, 1.0f), b.getFloat (0.0f, 1.0f));
            ASSERT_EQ (a.getDouble (-1.0, 1.0), b.getDouble (-1.0, 1.0));
        }
    }

    //==============================================================================
    TEST (Noise, SeedsAndLattice)
    {
        Noise zero, one;
        zero.init (0);
        one.init (1);
        EXPECT_EQ (zero.getSeed(), one.getSeed());

        std::uint32_t state = 1;
        for (int i = 0; i < 1792; ++i)
            referenceDraw (state);
        EXPECT_EQ (one.getSeed(), state);

        for (float x = -20.0f; x <= 20.0f; x += 1.0f)
        {
            EXPECT_EQ (one.getNoise (x), 0.0f);
            EXPECT_EQ (one.getNoise (x, 3.0f, -7.0f), 0.0f);
            EXPECT_EQ (zero.getNoise (x * 0.37f + 0.1f), one.getNoise (x * 0.37f + 0.1f));
        }

        // Values between lattice points vary and stay bounded.
        float lowest = 1.0f, highest = -1.0f;
        for (int i = 0; i < 1000; ++i)
        {
            const float v = one.getNoise (i * 0.173f, i * 0.071f, i * 0.029f);
            lowest = std::min (lowest, v);
            highest = std::max (highest, v);
        }

        EXPECT_LT (lowest, -0.1f);
        EXPECT_GT (highest, 0.1f);
        EXPECT_LT (std::max (-lowest, highest), 1.5f);

        Noise other;
        other.init (2);
        EXPECT_NE (other.getNoise (0.5f), one.getNoise (0.5f));
    }

    TEST (Noise, TileableNoiseRepeats)
    {
        Noise n;
        n.init (42);

        for (float x = 0.05f; x < 8.0f; x += 0.37f)
        {
            EXPECT_NEAR (n.getTileableNoise (x, 4.0f), n.getTileableNoise (x + 4.0f, 4.0f), 1e-5f);
            EXPECT_NEAR (n.getTileableNoise (x, 4.0f), n.getTileableNoise (x - 8.0f, 4.0f), 1e-5f);
            EXPECT_NEAR (n.getTileableNoise (x, 0.3f, 1.1f, 4.0f, 3.0f, 2.0f), n.getTileableNoise (x + 4.0f, 3.3f, -0.9f, 4.0f, 3.0f, 2.0f), 1e-5f);
        }

        EXPECT_NEAR (n.getTileableNoise (4.0f, 4.0f), n.getTileableNoise (0.0f, 4.0f), 1e-6f);
        EXPECT_EQ (n.getTurbulence (1.3f, 4.0f, 1), n.getTileableNoise (1.3f, 4.0f));
        EXPECT_EQ (n.getTurbulence (1.3f, 4.0f, 0), 0.0f);
        EXPECT_EQ (n.getTurbulence (1.3f, 0.2f, 0.7f, 4.0f, 4.0f, 4.0f, -3), 0.0f);

        // Frequency 5 sums the terms for 5, 2 and 1.
        const float sum = n.getTileableNoise (5.0f * 1.3f, 20.0f) / 5.0f + n.getTileableNoise (2.0f * 1.3f, 8.0f) / 2.0f
                        + n.getTileableNoise (1.3f, 4.0f);
        EXPECT_NEAR (n.getTurbulence (1.3f, 4.0f, 5), sum, 1e-6f);
    }

    //==============================================================================
    class LinearSystems : public ::testing::TestWithParam<bool>
    {
    protected:
        void SetUp() override
        {
            if (GetParam())
                setSimdSSE2();
        }

        void TearDown() override   { setSimdGeneric(); }

        static void solve (int n, float* x, const float* m, const float* b, const int* pivots)
        {
            switch (n)
            {
                case 4: solveLU4 (x, m, b, pivots); break;
                case 5: solveLU5 (x, m, b, pivots); break;
                default: solveLU6 (x, m, b, pivots); break;
            }
        }
    };

    TEST_P (LinearSystems, IdentityAndExchanges)
    {
        for (int n : { 4, 5, 6 })
        {
            float m[36] = {};
            for (int i = 0; i < n; ++i)
                m[i * n + i] = 1.0f;

            int pivots[6];
            ASSERT_EQ (decomposeLU (m, n, pivots), 1);
            for (int i = 0; i < n; ++i)
                EXPECT_EQ (pivots[i], i);

            const float b[6] = { 1.0f, -2.0f, 3.0f, 4.5f, 5.0f, -6.0f };
            float x[6];
            solve (n, x, m, b, pivots);
            for (int i = 0; i < n; ++i)
                EXPECT_EQ (x[i], b[i]);
        }

        float swap[16] = { 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
        int pivots[4];
        EXPECT_EQ (decomposeLU (swap, 4, pivots), -1);
        EXPECT_EQ (pivots[0], 1);
        EXPECT_EQ (pivots[1], 0);
        EXPECT_EQ (pivots[2], 2);
        EXPECT_EQ (pivots[3], 3);

        float singular[16] = { 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2, 3 };
        EXPECT_EQ (decomposeLU (singular, 4, pivots), 0);
        EXPECT_EQ (decomposeLU (singular, 0, pivots), 1);
    }

    TEST_P (LinearSystems, SymmetricPositiveDefiniteSystemsReproduceX)
    {
        std::mt19937 rng (GetParam() ? 21 : 22);
        std::uniform_real_distribution<float> u (-1.0f, 1.0f);

        for (int trial = 0; trial < 300; ++trial)
        {
            const int n = 4 + trial % 3;

            // A = B transpose (B) + n I is symmetric positive definite and well conditioned.
            float bm[36], a[36];
            for (int i = 0; i < n * n; ++i)
                bm[i] = u (rng);
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j)
                {
                    float s = i == j ? (float) n : 0.0f;
                    for (int k = 0; k < n; ++k)
                        s += bm[i * n + k] * bm[j * n + k];
                    a[i * n + j] = s;
                }

            float x[6], b[6];
            for (int i = 0; i < n; ++i)
                x[i] = u (rng) * 10.0f;
            for (int i = 0; i < n; ++i)
            {
                b[i] = 0.0f;
                for (int j = 0; j < n; ++j)
                    b[i] += a[i * n + j] * x[j];
            }

            int pivots[6];
            ASSERT_NE (decomposeLU (a, n, pivots), 0);

            float solved[6];
            solve (n, solved, a, b, pivots);
            for (int i = 0; i < n; ++i)
                EXPECT_NEAR (solved[i], x[i], 1e-4f * 10.0f) << "n " << n << " trial " << trial;
        }
    }

    TEST_P (LinearSystems, GeneralMatricesSolveTheTransposedSystem)
    {
        std::mt19937 rng (31);
        std::uniform_real_distribution<float> u (-1.0f, 1.0f);

        float a[16], factored[16];
        for (int i = 0; i < 16; ++i)
            a[i] = u (rng) + (i % 5 == 0 ? 3.0f : 0.0f);
        std::copy (a, a + 16, factored);

        const float x[4] = { 1.0f, -2.0f, 0.5f, 3.0f };
        float b[4];
        for (int i = 0; i < 4; ++i)
        {
            b[i] = 0.0f;
            for (int j = 0; j < 4; ++j)
                b[i] += a[j * 4 + i] * x[j];   // transpose (A) x
        }

        int pivots[4];
        ASSERT_NE (decomposeLU (factored, 4, pivots), 0);
        float solved[4];
        solveLU4 (solved, factored, b, pivots);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR (solved[i], x[i], 1e-4f);
    }

    INSTANTIATE_TEST_SUITE_P (Processors, LinearSystems, ::testing::Values (false, true),
                              [] (const auto& info) { return info.param ? "SSE2" : "Generic"; });

    //==============================================================================
    TEST (Polynomial, DocumentedCases)
    {
        const float c[] = { 1.0f, 2.0f, 3.0f };
        EXPECT_EQ (evalPolynomial (c, 0, 2.0f), 0.0f);
        EXPECT_EQ (evalPolynomial (c, 1, 2.0f), 1.0f);
        EXPECT_EQ (evalPolynomial (c, 3, 2.0f), 17.0f);

        const float square[] = { -1.0f, 0.0f, 1.0f };
        float roots[4];
        ASSERT_EQ (solvePolynomial (roots, square, 3, -2.0f, 2.0f, 1e6f), 2);
        EXPECT_NEAR (roots[0], -1.0f, 1e-5f);
        EXPECT_NEAR (roots[1], 1.0f, 1e-5f);

        const float xx[] = { 0.0f, 0.0f, 1.0f };
        ASSERT_EQ (solvePolynomial (roots, xx, 3, -1.0f, 1.0f, 1e6f), 2);
        EXPECT_EQ (roots[0], 0.0f);
        EXPECT_EQ (roots[1], 0.0f);

        const float zero[] = { 0.0f }, constant[] = { 2.0f };
        ASSERT_EQ (solvePolynomial (roots, zero, 1, 3.0f, 7.0f, 1e6f), 1);
        EXPECT_EQ (roots[0], 3.0f);
        EXPECT_EQ (solvePolynomial (roots, constant, 1, 3.0f, 7.0f, 1e6f), 0);

        // Too coarse a precision bisects nothing and reports the midpoint.
        const float line[] = { -0.3f, 1.0f };
        float root = 0.0f;
        ASSERT_EQ (findRoot (&root, line, 2, 0.0f, 1.0f, 1.0f), 1);
        EXPECT_EQ (root, 0.5f);
        EXPECT_EQ (findRoot (&root, line, 2, 0.5f, 1.0f, 1e6f), 0);

        // A degenerate polynomial (zero leading coefficient) never writes past num - 1 roots.
        const float flat[] = { 0.0f, 0.0f };
        float guarded[2] = { 0.0f, 12345.0f };
        EXPECT_EQ (solvePolynomial (guarded, flat, 2, -1.0f, 1.0f, 1e6f), 1);
        EXPECT_EQ (guarded[1], 12345.0f);
    }

    TEST (Polynomial, QuarticSearchIntervalIgnoresTheLeadingSign)
    {
        const float c[] = { 2.0f, -3.0f, -5.0f, 1.0f, 0.5f }, negated[] = { -2.0f, 3.0f, 5.0f, -1.0f, -0.5f };
        float a[4], b[4];
        const int na = solveQuartic (a, c, 1e6f), nb = solveQuartic (b, negated, 1e6f);
        ASSERT_EQ (na, nb);
        for (int i = 0; i < na; ++i)
            EXPECT_EQ (a[i], b[i]);
    }

    TEST (Polynomial, QuarticRootsEqualNumpysRealRoots)
    {
        std::mt19937 rng (404);
        std::uniform_real_distribution<float> u (-3.0f, 3.0f);
        std::ostringstream input;
        input.imbue (std::locale::classic());
        input.precision (9);

        struct Case
        {
            float c[5];
        };
        std::vector<Case> cases;

        for (int i = 0; i < 200; ++i)
        {
            // Quartics from chosen roots, kept apart so that every real root is simple: four real
            // roots, two real and a complex pair, or two complex pairs.
            Case k {};
            double poly[5] = { 1.0, 0.0, 0.0, 0.0, 0.0 };
            int degree = 0;
            const auto multiply = [&] (double c0, double c1, double c2)
            {
                double next[5] = {};
                for (int d = 0; d <= degree; ++d)
                {
                    next[d] += poly[d] * c0;
                    next[d + 1] += poly[d] * c1;
                    if (c2 != 0.0)
                        next[d + 2] += poly[d] * c2;
                }
                degree += c2 != 0.0 ? 2 : 1;
                std::copy (next, next + 5, poly);
            };

            std::vector<double> real;
            const int kind = i % 3;
            const int numReal = kind == 0 ? 4 : (kind == 1 ? 2 : 0);
            while ((int) real.size() < numReal)
            {
                const double r = u (rng);
                bool apart = true;
                for (double other : real)
                    apart = apart && std::fabs (other - r) > 0.3;
                if (apart)
                    real.push_back (r);
            }

            for (double r : real)
                multiply (-r, 1.0, 0.0);
            for (int pair = 0; pair < (4 - numReal) / 2; ++pair)
            {
                const double re = u (rng), im = 0.5 + std::fabs (u (rng));
                multiply (re * re + im * im, -2.0 * re, 1.0);
            }

            const double lead = (i % 2 ? -1.0 : 1.0) * (0.5 + std::fabs (u (rng)));
            for (int d = 0; d < 5; ++d)
                k.c[d] = (float) (poly[d] * lead);

            cases.push_back (k);
            for (int d = 4; d >= 0; --d)
                input << k.c[d] << (d ? " " : "\n");
        }

        // numpy's roots of the same float coefficients, the real ones printed per line.
        const char* script =
            "import sys, numpy\n"
            "for line in sys.stdin:\n"
            "    c = [float(v) for v in line.split()]\n"
            "    r = sorted(v.real for v in numpy.roots(c) if abs(v.imag) < 1e-6)\n"
            "    print(' '.join(repr(v) for v in r))\n";
        const auto result = test::runProgram ({ "/usr/bin/python3", "-c", script }, input.str());
        ASSERT_TRUE (result.started) << "python3 with numpy (Debian package python3-numpy) is needed";
        ASSERT_EQ (result.exitCode, 0) << result.output;

        std::istringstream lines (result.output);
        lines.imbue (std::locale::classic());
        std::string line;
        int total = 0;

        for (size_t i = 0; i < cases.size(); ++i)
        {
            ASSERT_TRUE ((bool) std::getline (lines, line)) << "case " << i;
            std::istringstream values (line);
            values.imbue (std::locale::classic());
            std::vector<double> expected;
            for (double v; values >> v;)
                expected.push_back (v);

            float roots[4];
            const int n = solveQuartic (roots, cases[i].c, 1e6f);
            ASSERT_EQ (n, (int) expected.size()) << "case " << i << ": " << line;

            for (int r = 0; r < n; ++r)
                EXPECT_NEAR (roots[r], expected[(size_t) r], 1e-4) << "case " << i;

            total += n;
        }

        EXPECT_GT (total, 300);
    }
}
