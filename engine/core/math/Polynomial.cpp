#include "engine/core/math/Polynomial.h"

#include <cmath>

namespace kvn
{
    namespace
    {
        constexpr float zeroValue = 1e-6f;
        constexpr float ln2 = 0.6931472f;

        /** The recursion, writing at most capacity roots so that degenerate input (a zero leading
            coefficient) cannot write past the caller's array. */
        int solve (float* roots, int capacity, const float* c, int num, float min, float max, float precision) noexcept
        {
            if (num < 1 || num > maxPolynomialCoefficients || capacity < 1)
                return 0;

            if (num == 1)
                return findRoot (roots, c, 1, min, max, precision);

            float derivative[maxPolynomialCoefficients - 1];
            for (int i = 1; i < num; ++i)
                derivative[i - 1] = (float) i * c[i];

            float critical[maxPolynomialCoefficients - 1];
            const int numCritical = solve (critical, num - 1 > 1 ? num - 2 : 1, derivative, num - 1, min, max, precision);

            int found = 0;
            float lo = min;

            for (int k = 0; k <= numCritical && found < capacity; ++k)
            {
                const float hi = k < numCritical ? critical[k] : max;
                found += findRoot (roots + found, c, num, lo, hi, precision);
                lo = hi;
            }

            return found;
        }
    }

    float evalPolynomial (const float* coefficients, int num, float x) noexcept
    {
        float sum = 0.0f, power = 1.0f;

        for (int i = 0; i < num; ++i)
        {
            sum += coefficients[i] * power;
            power *= x;
        }

        return sum;
    }

    int findRoot (float* root, const float* coefficients, int num, float min, float max, float precision) noexcept
    {
        float fMin = evalPolynomial (coefficients, num, min);
        if (std::fabs (fMin) < zeroValue)
        {
            *root = min;
            return 1;
        }

        const float fMax = evalPolynomial (coefficients, num, max);
        if (std::fabs (fMax) < zeroValue)
        {
            *root = max;
            return 1;
        }

        if (fMin * fMax > 0.0f)
            return 0;

        const float steps = std::log ((max - min) * precision) / ln2 + 0.5f;
        if (! (steps >= 1.0f))
        {
            *root = (min + max) / 2.0f;
            return 1;
        }

        const auto count = (int) std::fmin (steps, 1000.0f);

        for (int i = 0; i < count; ++i)
        {
            const float mid = (min + max) * 0.5f;
            *root = mid;
            const float f = evalPolynomial (coefficients, num, mid);
            const float side = f * fMin;

            if (side < 0.0f)
            {
                max = mid;
            }
            else if (side > 0.0f)
            {
                min = mid;
                fMin = f;
            }
            else
            {
                break;
            }
        }

        return 1;
    }

    int solvePolynomial (float* roots, const float* coefficients, int num, float min, float max, float precision) noexcept
    {
        return solve (roots, num > 1 ? num - 1 : 1, coefficients, num, min, max, precision);
    }

    int solveQuartic (float* roots, const float* coefficients, float precision) noexcept
    {
        const float inverseLeading = 1.0f / std::fabs (coefficients[4]);
        float largest = 0.0f;

        for (int i = 0; i < 4; ++i)
            largest = std::fmax (largest, std::fabs (coefficients[i]) * inverseLeading);

        const float bound = 1.0f + largest;
        return solvePolynomial (roots, coefficients, 5, -bound, bound, precision);
    }
}
