#include "score/model/Velocities.h"

#include <cmath>

namespace pvl
{
    namespace
    {
        struct Mark
        {
            const char* shortName;
            const char* longName;
            int velocity;
        };

        constexpr Mark marks[Velocities::numMarks] =
        {
            { "ppp", "Piano pianissimo", 15 },
            { "pp",  "Pianissimo",       31 },
            { "p",   "Piano",            47 },
            { "mp",  "Mezzo piano",      63 },
            { "mf",  "Mezzo forte",      79 },
            { "f",   "Forte",            95 },
            { "ff",  "Fortissimo",       111 },
            { "fff", "Forte Fortissimo", 127 }
        };
    }

    int Velocities::getMarkVelocity (int markIndex) noexcept
    {
        return marks[juce::jlimit (0, numMarks - 1, markIndex)].velocity;
    }

    int Velocities::getBandIndex (int velocity) noexcept
    {
        // Each band is sixteen velocities wide and ends at its mark's velocity.
        for (int i = 0; i < numMarks - 1; ++i)
            if (velocity <= marks[i].velocity)
                return i;

        return numMarks - 1;
    }

    int Velocities::fromName (const juce::String& name)
    {
        for (auto& mark : marks)
            if (name == mark.shortName)
                return mark.velocity;

        return defaultVelocity;
    }

    juce::String Velocities::getShortName (int velocity)
    {
        return marks[getBandIndex (velocity)].shortName;
    }

    juce::String Velocities::getLongName (int velocity)
    {
        return marks[getBandIndex (velocity)].longName;
    }

    int Velocities::snapToDynamic (int velocity) noexcept
    {
        // Rounded to nearest with ties to even, in single precision.
        const auto n = (int) std::nearbyint ((float) velocity * 0.0625f + 0.1f);
        return marks[juce::jlimit (0, numMarks - 1, n - 1)].velocity;
    }
}
