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
}
