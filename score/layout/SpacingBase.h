#pragma once

#include <juce_core/juce_core.h>
#include <array>
#include <vector>

namespace pvl
{
    /** A row stack: a fixed number of rows with heights in pixels, stacked top to bottom in an
        order that depends on which staves are shown.

        The mode is bit 0 notation shown, bit 1 tablature shown (1, 2 or 3); each mode maps every
        row id to a position. Heights are kept by position, so a row keeps its height when the
        mode changes the order. Rows only grow during a layout pass (growRow).
    */
    class SpacingBase
    {
    public:
        /** A stack of the given number of rows, all 0 high, every mode mapping row i to position i. */
        explicit SpacingBase (int numRows);
        virtual ~SpacingBase() = default;

        int getMode() const noexcept                            { return mode; }
        /** Sets the mode from 0 to 3 (other values are limited to that range). */
        void setMode (int newMode) noexcept                     { mode = juce::jlimit (0, 3, newMode); }
        int getNumRows() const noexcept                         { return (int) heights.size(); }

        /** The sum of the heights of every position above the row's position (0 for unknown rows). */
        int getRowTop (int row) const noexcept;
        /** The height of a row (0 for unknown rows). */
        int getRowHeight (int row) const noexcept;
        /** The sum of all heights. */
        int getTotalHeight() const noexcept;

        /** Makes the row at least the given height. */
        void growRow (int row, int height) noexcept;
        /** Sets every height to 0. */
        void clearHeights() noexcept;
        /** Grows row 4 so that the row's top lies at least gap below row 4's top. */
        void ensureRowGap (int row, int gap) noexcept;

        /** The position of a row in a mode, or -1 for unknown rows. */
        int getPosition (int modeIndex, int row) const noexcept;

    protected:
        /** Gives a mode its order: order[k] is the row id at position k. */
        void setOrder (int modeIndex, const std::vector<int>& order);
        /** Sets the position of one row in one mode. */
        void setPosition (int modeIndex, int row, int position);

    private:
        int mode = 0;
        std::vector<int> heights;
        std::array<std::vector<int>, 4> positions;

        JUCE_LEAK_DETECTOR (SpacingBase)
    };
}
