#pragma once

#include "score/model/Duration.h"

#include <memory>

namespace pvl
{
    class SongManager;
    class SongFactory;
    class Measure;
    class Beat;

    /** Turns a copy of a measure into the one plain sequence of beats that Guitar Pro 3 and 4
        files hold: empty beats are dropped, a beat that runs into the next one is shortened to
        end where the next one starts, a rest that starts inside the beat before it is dropped,
        and the last beat is cut at the bar end. Gaps stay gaps. The given measure is never
        changed; one joiner serves one measure of one write.
    */
    class GTPVoiceJoiner
    {
    public:
        /** Copies the measure (beats, voices, notes and effects) through the song manager's factory. */
        GTPVoiceJoiner (std::shared_ptr<SongManager> songManager, const Measure& measure);
        virtual ~GTPVoiceJoiner();

        /** Sorts the copy's beats by start unless they are known to be in order. */
        void orderBeats();

        /** The join pass over the ordered copy. */
        void joinBeats();

        /** orderBeats, then joinBeats; answers the copy. */
        const std::shared_ptr<Measure>& process();

        const std::shared_ptr<Measure>& getMeasure() const noexcept    { return copy; }

        /** The duration nearest to a tick count, from a sixty-fourth triplet, tolerance 10
            ticks, dots and triplets allowed. */
        static Duration fit (juce::int64 ticks);

    private:
        void removeBeat (Beat& beat);

        std::shared_ptr<SongManager> songManager;
        std::shared_ptr<SongFactory> factory;
        std::shared_ptr<Measure> copy;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GTPVoiceJoiner)
    };
}
