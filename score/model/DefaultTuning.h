#pragma once

#include <memory>
#include <vector>

namespace pvl
{
    class SongFactory;
    class InstrString;

    /** Appends the default tuning of an instrument: stringCount strings numbered from 1, string
        1 the highest. Basses (codes 33 to 40) are tuned G2 D2 A1 E1 B0, with C3 in front from six
        strings on and F#0 as a seventh; other instruments E4 B3 G3 D3 A2 E2 B1 F#1; the drum kit
        (code 0) gets note 0 on every string. Counts beyond the tuning table are limited to it. */
    void createDefaultTuning (SongFactory& factory, int instrument, int stringCount,
                              std::vector<std::shared_ptr<InstrString>>& strings);
}
