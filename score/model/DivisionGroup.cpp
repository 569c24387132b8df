#include "score/model/DivisionGroup.h"
#include "score/model/Beat.h"

namespace pvl
{
    DivisionGroup::DivisionGroup (Beat& firstBeat)
        : beat (firstBeat),
          enters ((juce::uint8) firstBeat.getDuration().getDivisionType().getEnters()),
          times ((juce::uint8) firstBeat.getDuration().getDivisionType().getTimes())
    {
        tuplet = enters != 1 && times != 1;
    }

    bool DivisionGroup::hasSameRatio (const Beat& other) const noexcept
    {
        auto& d = other.getDuration().getDivisionType();
        return d.getEnters() == (int) enters && d.getTimes() == (int) times;
    }

    bool DivisionGroup::tryAdd (Beat& other)
    {
        if (! hasSameRatio (other))
            return false;

        if (&other != &beat)
        {
            lastBeat = &other;
            ++runningValue;
        }

        const auto unit = (juce::int64) juce::jmax (1, (int) times) * 60;
        return (other.getStart() + other.getDuration().getTicks()) % unit == 0;
    }
}
