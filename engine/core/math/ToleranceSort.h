#pragma once

#include "engine/core/Vector.h"

#include <utility>

namespace kvn::detail
{
    /** A stable bottom-up merge sort that stays well-defined for comparisons that are not a strict
        weak ordering, such as comparing coordinates within a tolerance (where the standard sorts
        may read out of bounds). The result is then only as ordered as the comparison allows.
    */
    template <typename T, typename Less>
    void toleranceSort (T* data, int n, Less less)
    {
        if (n < 2)
            return;

        Vector<T> scratch;
        scratch.resize (n);
        T* from = data;
        T* to = scratch.get();

        for (int width = 1; width < n; width *= 2)
        {
            for (int lo = 0; lo < n; lo += 2 * width)
            {
                const int mid = lo + width < n ? lo + width : n;
                const int hi = lo + 2 * width < n ? lo + 2 * width : n;
                int i = lo, j = mid, k = lo;

                while (i < mid && j < hi)
                    to[k++] = less (from[j], from[i]) ? from[j++] : from[i++];

                while (i < mid)
                    to[k++] = from[i++];

                while (j < hi)
                    to[k++] = from[j++];
            }

            std::swap (from, to);
        }

        if (from != data)
            for (int i = 0; i < n; ++i)
                data[i] = from[i];
    }
}
