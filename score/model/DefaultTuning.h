#pragma once

#include <memory>
#include <vector>

namespace pvl
{
    class SongFactory;
    class InstrString;

    /** A tuned string made by the factory, with its number and open-string note. */
    std::shared_ptr<InstrString> makeInstrString (SongFactory& factory, int number, int note);

    /** Appends the default tuning of an instrument: stringCount strings numbered from 1, string
        1 the highest; the list is not cleared first. Basses (codes 33 to 40) are tuned G2 D2 A1
        E1 B0, with C3 in front from six strings on, F#0 as a seventh and F3 in front for eight;
        other instruments E4 B3 G3 D3 A2 E2 B1 F#1. A count of 0, below 0 or above 8 gives eight
        strings. The drum kit (code 0) gets strings 1 to the count on note 0, none below 1. */
    void createDefaultTuning (SongFactory& factory, int instrument, int stringCount,
                              std::vector<std::shared_ptr<InstrString>>& strings);
}
