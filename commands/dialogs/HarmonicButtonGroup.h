#pragma once

#include "commands/dialogs/TextButtonGroup.h"

namespace pvl
{
    /** The five harmonic kinds as exclusive buttons; the ids are the kinds 1 (natural) to 5 (semi). */
    class HarmonicButtonGroup : public TextButtonGroup
    {
    public:
        HarmonicButtonGroup();

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HarmonicButtonGroup)
    };
}
