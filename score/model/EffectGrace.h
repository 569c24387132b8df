#pragma once

#include <juce_core/juce_core.h>
#include <memory>

namespace pvl
{
    class SongFactory;

    /** A grace note played before (or on) its main note. */
    class EffectGrace
    {
    public:
        /** Ticks in one unit of the grace duration (a sixty-fourth note). */
        static constexpr int ticksPerUnit = 60;

        /** How the grace note leads into the main note. */
        enum Transition
        {
            noTransition = 0,
            bendTransition = 1,
            slideTransition = 2,
            hammerTransition = 3
        };

        EffectGrace() = default;
        virtual ~EffectGrace() = default;

        int getFret() const noexcept                        { return fret; }
        void setFret (int newFret) noexcept                 { fret = newFret; }

        /** The length in sixty-fourth notes. */
        int getDuration() const noexcept                    { return duration; }
        void setDuration (int newDuration) noexcept         { duration = newDuration; }

        /** The length in ticks. */
        juce::int64 getDurationTicks() const noexcept       { return (juce::int64) duration * ticksPerUnit; }

        /** The MIDI velocity. */
        int getDynamic() const noexcept                     { return dynamic; }
        void setDynamic (int newDynamic) noexcept           { dynamic = newDynamic; }
        int getTransition() const noexcept                  { return transition; }
        void setTransition (int newTransition) noexcept     { transition = newTransition; }
        bool isOnBeat() const noexcept                      { return onBeat; }
        void setOnBeat (bool shouldBeOnBeat) noexcept       { onBeat = shouldBeOnBeat; }
        bool isDead() const noexcept                        { return dead; }
        void setDead (bool shouldBeDead) noexcept           { dead = shouldBeDead; }

        /** Back to the defaults. */
        void reset() noexcept;

        /** Resets the target, then gives it every field. */
        void copyTo (EffectGrace& target) const noexcept;

        /** A new grace from the factory filled by copyTo. */
        std::shared_ptr<EffectGrace> clone (SongFactory& factory) const;

        /** Reads the "Grace" element; missing numbers keep the current values. */
        void readXml (const juce::XmlElement& element);

        /** Writes "dead" and "on_beat" when set, then "fret", "duration", "dynamic", "transition". */
        void writeXml (juce::XmlElement& element) const;

    private:
        int fret = 0;
        int duration = 1;
        int dynamic = 79;
        int transition = noTransition;
        bool onBeat = false;
        bool dead = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectGrace)
    };
}
