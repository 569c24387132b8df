#include "score/doc/ioUtils.h"

#include "score/layout/SongManager.h"
#include "score/model/Beat.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/SongFactory.h"
#include "score/model/TimeSignature.h"

#include <algorithm>

namespace pvl
{
    std::shared_ptr<Beat> ioUtils::findOrAddBeat (SongManager& songManager, std::vector<std::shared_ptr<Beat>>& beats,
                                                  juce::int64 tick)
    {
        for (const auto& beat : beats)
            if (beat->getStart() == tick)
                return beat;

        auto beat = songManager.getFactory()->createBeat();
        beat->setStart (tick);
        beats.push_back (beat);
        return beat;
    }

    void ioUtils::finishMeasureBeats (SongManager& songManager, Measure& measure, std::vector<std::shared_ptr<Beat>>& beats)
    {
        juce::ignoreUnused (songManager);

        auto earlier = [] (const std::shared_ptr<Beat>& a, const std::shared_ptr<Beat>& b) { return a->getStart() < b->getStart(); };

        if (! std::is_sorted (beats.begin(), beats.end(), earlier))
            std::stable_sort (beats.begin(), beats.end(), earlier);

        const auto& header = *measure.getHeader();
        const auto measureEnd = header.getStart() + header.getTimeSignature().getBarTicks();

        for (size_t i = 0; i < beats.size(); ++i)
        {
            const auto end = i + 1 < beats.size() ? beats[i + 1]->getStart() : measureEnd;
            beats[i]->setDuration (Duration::fromTicksDefault (end - beats[i]->getStart(), false));
            measure.addBeat (beats[i]);
        }
    }
}
