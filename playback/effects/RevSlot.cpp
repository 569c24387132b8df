#include "playback/effects/RevSlot.h"

#include <algorithm>

namespace pvl
{
    void RevSlot::allocate (int n)
    {
        free();

        if (n < 1)
            return;

        left.assign (static_cast<size_t> (n), 0.0f);
        right.assign (static_cast<size_t> (n), 0.0f);
        size = n;
        numChannels = 2;
        channels[0] = left.data();
        channels[1] = right.data();
    }

    void RevSlot::free()
    {
        std::vector<float>().swap (left);
        std::vector<float>().swap (right);
        size = 0;
        numChannels = 0;
        channels[0] = channels[1] = nullptr;
    }

    void RevSlot::clear() noexcept
    {
        std::fill (left.begin(), left.end(), 0.0f);
        std::fill (right.begin(), right.end(), 0.0f);
    }
}
