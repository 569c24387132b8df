#pragma once

#include <juce_core/juce_core.h>

namespace pvl
{
    /** The eight dynamic marks (ppp to fff) and their MIDI velocity bands.

        A voice keeps one velocity for its notes; files store it as the name of its band, and
        reading a name gives the velocity of the mark.
    */
    class Velocities
    {
    public:
        /** The velocity of a new voice (mf). */
        static constexpr int defaultVelocity = 79;

        /** The number of dynamic marks. */
        static constexpr int numMarks = 8;

        /** The velocity of the mark of the given index 0 (ppp) to 7 (fff). */
        static int getMarkVelocity (int markIndex) noexcept;

        /** The index 0..7 of the band that contains the velocity. */
        static int getBandIndex (int velocity) noexcept;

        /** The mark's velocity for "ppp" ... "fff"; any other text gives 79. */
        static int fromName (const juce::String& name);

        /** The short name ("ppp" ... "fff") of the band that contains the velocity. */
        static juce::String getShortName (int velocity);

        /** The long name ("Piano pianissimo" ... "Forte Fortissimo") of the velocity's band. */
        static juce::String getLongName (int velocity);

        /** The velocity of the mark nearest to the given velocity. */
        static int snapToDynamic (int velocity) noexcept;

    private:
        Velocities() = delete;
    };
}
