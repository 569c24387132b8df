#pragma once

#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"

namespace pvl
{
    /** The tick just after a measure's last tick. */
    inline juce::int64 getMeasureEnd (const Measure& measure)
    {
        return measure.getHeader()->getStart() + measure.getHeader()->getLength();
    }

    /** A measure the editors add next to another takes its clef and its key, as a major key. */
    inline void copyClefAndKey (const Measure* from, Measure& to)
    {
        if (from != nullptr)
        {
            to.setClef (from->getClef());
            to.setKeySignature (from->getKeySignature() & ~Measure::minorKeyFlag);
        }
    }
}
