#include "score/model/AudioDataTimePositions.h"

namespace pvl
{
    float AudioDataTimePositions::getAverageTempo() const noexcept
    {
        float sum = 0.0f;
        int counted = 0;

        for (auto& bar : bars)
        {
            if (bar.duration > 0.0)
            {
                sum += (float) (bar.beatCount * 60.0 / bar.duration);
                ++counted;
            }
        }

        return counted > 0 ? sum / (float) counted : 0.0f;
    }

    float AudioDataTimePositions::getAverageBeatsPerBar() const noexcept
    {
        if (bars.empty())
            return 0.0f;

        int total = 0;

        for (auto& bar : bars)
            total += bar.beatCount;

        return (float) total / (float) bars.size();
    }
}
