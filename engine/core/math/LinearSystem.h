#pragma once

/*  Small dense linear systems of floats by LU decomposition with partial pivoting: one function
    factors an n x n matrix in place, three fixed-size functions solve with the factors.

    Matrices are row-major (element (i, j) at i * n + j). The factoring transposes the array
    first, so the solvers solve transpose (A) x = b for the array A that was passed; for the
    symmetric systems of the physics joints that is A x = b.
*/
namespace kvn
{
    /** Factors m in place: L below the diagonal (unit diagonal implied) and U on and above it, rows
        in pivot order; pivots[i] is the original index of row i. Returns 0 when a pivot is below
        1e-6 in magnitude (m is left partly factored), otherwise +1 or -1, the parity of the row
        exchanges; 1 for n of 0 or less. */
    int decomposeLU (float* m, int n, int* pivots);

    /** Solve the factored system of size 4, 5 or 6 for one right-hand side b into x. Only for a
        matrix that decomposeLU accepted. */
    void solveLU4 (float* x, const float* m, const float* b, const int* pivots) noexcept;
    void solveLU5 (float* x, const float* m, const float* b, const int* pivots) noexcept;
    void solveLU6 (float* x, const float* m, const float* b, const int* pivots) noexcept;
}
