#pragma once

#include <string>
#include <vector>

namespace pvl
{
    class Song;
}

namespace pvl::test
{
    /** The structural rules every edit of the managers keeps, checked over a whole song.

        Structure: measure numbers 1..n in list order, headers contiguous from tick 960, every
        score track with one measure per header at the same position, linked both ways, and
        beats, voices and notes linked to their owners. Content: in every measure the filled
        beats start inside it, do not overlap and do not run past its end, and every note lies
        on one of the track's strings. Overlap and overrun are measured against the fit
        tolerance of the editing rules (10 ticks): a value chosen for a span may be that much
        longer than the span, by design, and no more.

        With requireCoverage set, the filled beats must also cover each measure that holds any,
        leaving no hole as long as the smallest step of the editing rules (40 ticks): shorter
        holes are the remainders that no note value fills.

        Answers one line per violation; an empty list means the song is sound.
    */
    std::vector<std::string> checkSongInvariants (const Song& song, bool requireCoverage = false);

    /** The violations joined into one text for a test message. */
    std::string describeViolations (const std::vector<std::string>& violations);
}
