#pragma once

#include "score/model/Duration.h"
#include <memory>

namespace pvl
{
    class SongFactory;

    /** Tremolo picking: the note repeated at the speed of a duration. */
    class EffectTremoloPicking
    {
    public:
        EffectTremoloPicking() = default;
        virtual ~EffectTremoloPicking() = default;

        const Duration& getDuration() const noexcept        { return duration; }
        Duration& getDuration() noexcept                    { return duration; }

        /** A quarter. */
        void reset() noexcept                               { duration.reset(); }

        /** Resets the target, then gives it every duration field. */
        void copyTo (EffectTremoloPicking& target) const noexcept;

        /** A new object from the factory filled by copyTo. */
        std::shared_ptr<EffectTremoloPicking> clone (SongFactory& factory) const;

        /** Reads the note value "duration" (a quarter when missing or not one of 1, 2, 4, ..., 64). */
        void readXml (const juce::XmlElement& element);

        /** Writes the note value as "duration". */
        void writeXml (juce::XmlElement& element) const;

    private:
        Duration duration;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectTremoloPicking)
    };
}
