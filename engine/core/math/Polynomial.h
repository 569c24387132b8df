#pragma once

/*  Real roots of polynomials with float coefficients (lowest power first) inside an interval,
    without closed formulas: the interval is cut at the roots of the derivative, found the same
    way, so that every piece is monotonic, and each piece that changes sign is bisected until it
    is about 1 / precision wide.
*/
namespace kvn
{
    /** The largest number of coefficients (degree 32). */
    constexpr int maxPolynomialCoefficients = 33;

    /** The value at x, summing c_i x^i in increasing i. */
    float evalPolynomial (const float* coefficients, int num, float x) noexcept;

    /** Bisects [min, max] for one root; 1 and root written when found, 0 when both ends have the
        same sign. */
    int findRoot (float* root, const float* coefficients, int num, float min, float max, float precision) noexcept;

    /** Writes the roots found in [min, max] in increasing order of the piece they were found in and
        returns their number; roots needs room for num - 1 values (1 for a constant). */
    int solvePolynomial (float* roots, const float* coefficients, int num, float min, float max, float precision) noexcept;

    /** The real roots of c0 + c1 x + ... + c4 x^4 (c4 non-zero) within the bound on their size. */
    int solveQuartic (float* roots, const float* coefficients, float precision) noexcept;
}
