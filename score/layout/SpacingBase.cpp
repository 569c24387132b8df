#include "score/layout/SpacingBase.h"

namespace pvl
{
    SpacingBase::SpacingBase (int numRows)
        : heights ((size_t) juce::jmax (0, numRows), 0)
    {
        for (auto& map : positions)
        {
            map.resize (heights.size());
            for (size_t i = 0; i < map.size(); ++i)
                map[i] = (int) i;
        }
    }

    int SpacingBase::getPosition (int modeIndex, int row) const noexcept
    {
        if (modeIndex < 0 || modeIndex > 3 || row < 0 || row >= getNumRows())
            return -1;

        return positions[(size_t) modeIndex][(size_t) row];
    }

    int SpacingBase::getRowTop (int row) const noexcept
    {
        const auto position = getPosition (mode, row);
        int top = 0;

        for (int i = 0; i < position; ++i)
            top += heights[(size_t) i];

        return top;
    }

    int SpacingBase::getRowHeight (int row) const noexcept
    {
        const auto position = getPosition (mode, row);
        return position < 0 ? 0 : heights[(size_t) position];
    }

    int SpacingBase::getTotalHeight() const noexcept
    {
        int total = 0;
        for (auto h : heights)
            total += h;
        return total;
    }

    void SpacingBase::growRow (int row, int height) noexcept
    {
        const auto position = getPosition (mode, row);
        if (position >= 0)
            heights[(size_t) position] = juce::jmax (heights[(size_t) position], height);
    }

    void SpacingBase::clearHeights() noexcept
    {
        std::fill (heights.begin(), heights.end(), 0);
    }

    void SpacingBase::ensureRowGap (int row, int gap) noexcept
    {
        const auto distance = getRowTop (row) - getRowTop (4);
        if (distance < gap)
            growRow (4, getRowHeight (4) + gap - distance);
    }

    void SpacingBase::setOrder (int modeIndex, const std::vector<int>& order)
    {
        for (size_t k = 0; k < order.size(); ++k)
            setPosition (modeIndex, order[k], (int) k);
    }

    void SpacingBase::setPosition (int modeIndex, int row, int position)
    {
        if (modeIndex >= 0 && modeIndex <= 3 && row >= 0 && row < getNumRows()
             && position >= 0 && position < getNumRows())
            positions[(size_t) modeIndex][(size_t) row] = position;
    }
}
