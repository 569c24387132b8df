#pragma once

#include "score/model/Duration.h"
#include <memory>

namespace pvl
{
    class SongFactory;

    /** A trill: the fret alternated with the note and the speed of the alternation. */
    class EffectTrill
    {
    public:
        EffectTrill() = default;
        virtual ~EffectTrill() = default;

        int getFret() const noexcept                        { return fret; }
        void setFret (int newFret) noexcept                 { fret = newFret; }
        const Duration& getDuration() const noexcept        { return duration; }
        Duration& getDuration() noexcept                    { return duration; }

        /** Fret 0, a quarter. */
        void reset() noexcept                               { fret = 0; duration.reset(); }

        /** Resets the target, then gives it the fret and every duration field. */
        void copyTo (EffectTrill& target) const noexcept;

        /** A new trill from the factory filled by copyTo. */
        std::shared_ptr<EffectTrill> clone (SongFactory& factory) const;

        /** Reads "fret" (0 when missing) and the note value "duration" (a quarter when missing
            or not one of 1, 2, 4, ..., 64). */
        void readXml (const juce::XmlElement& element);

        /** Writes "fret", then the note value as "duration". */
        void writeXml (juce::XmlElement& element) const;

    private:
        int fret = 0;
        Duration duration;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectTrill)
    };
}
