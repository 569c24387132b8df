#include "engine/core/math/LinearSystem.h"
#include "engine/core/math/Simd.h"

#include <cmath>
#include <utility>

namespace kvn
{
    namespace
    {
        /** Pivots below this magnitude make the matrix singular. */
        constexpr float singularPivot = 1e-6f;

        /** Forward and back substitution; the constant size lets the compiler unroll both loops. */
        template <int n>
        void solveLU (float* x, const float* m, const float* b, const int* pivots) noexcept
        {
            for (int i = 0; i < n; ++i)
            {
                float y = b[pivots[i]];
                for (int j = 0; j < i; ++j)
                    y -= m[i * n + j] * x[j];
                x[i] = y;
            }

            for (int i = n - 1; i >= 0; --i)
            {
                float y = x[i];
                for (int j = i + 1; j < n; ++j)
                    y -= m[i * n + j] * x[j];
                x[i] = y / m[i * n + i];
            }
        }
    }

    int decomposeLU (float* m, int n, int* pivots)
    {
        for (int i = 0; i < n; ++i)
            pivots[i] = i;

        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j)
                std::swap (m[i * n + j], m[j * n + i]);

        int parity = 1;

        for (int k = 0; k < n; ++k)
        {
            int p = k;
            float largest = std::fabs (m[k * n + k]);

            for (int i = k + 1; i < n; ++i)
            {
                if (std::fabs (m[i * n + k]) > largest)
                {
                    largest = std::fabs (m[i * n + k]);
                    p = i;
                }
            }

            if (largest < singularPivot)
                return 0;

            if (p != k)
            {
                std::swap (pivots[k], pivots[p]);
                for (int j = 0; j < n; ++j)
                    std::swap (m[k * n + j], m[p * n + j]);
                parity = -parity;
            }

            const float inverse = 1.0f / m[k * n + k];
            for (int i = k + 1; i < n; ++i)
                m[i * n + k] *= inverse;

            const int columns = n - 1 - k;
            const float* pivotRow = m + k * n + k + 1;
            int i = k + 1;

            for (; n - i >= 4; i += 4)
                eliminateRows (m + i * n + k + 1, pivotRow, m + i * n + k, n, columns);

            for (; i < n; ++i)
                mad (m + i * n + k + 1, pivotRow, -m[i * n + k], m + i * n + k + 1, columns);
        }

        return parity;
    }

    void solveLU4 (float* x, const float* m, const float* b, const int* pivots) noexcept    { solveLU<4> (x, m, b, pivots); }
    void solveLU5 (float* x, const float* m, const float* b, const int* pivots) noexcept    { solveLU<5> (x, m, b, pivots); }
    void solveLU6 (float* x, const float* m, const float* b, const int* pivots) noexcept    { solveLU<6> (x, m, b, pivots); }
}
