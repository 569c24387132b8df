#include "SongInvariants.h"

#include "score/model/Beat.h"
#include "score/model/Marker.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/Note.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"
#include "score/model/Voice.h"

#include <algorithm>
#include <sstream>

namespace pvl::test
{
    namespace
    {
        constexpr juce::int64 firstTick = 960;
        constexpr juce::int64 smallestStep = 40;
        constexpr juce::int64 fitTolerance = 10;

        struct Checker
        {
            std::vector<std::string> violations;

            template <typename... Parts>
            void fail (Parts&&... parts)
            {
                std::ostringstream text;
                (text << ... << parts);
                violations.push_back (text.str());
            }
        };

        void checkMeasure (Checker& checker, const ScoreTrack& track, const Measure& measure, bool requireCoverage)
        {
            const auto number = measure.getHeader()->getNumber();
            const auto start = measure.getHeader()->getStart();
            const auto end = start + measure.getHeader()->getLength();
            std::vector<const Beat*> filled;

            for (auto& beat : measure.getBeats())
            {
                if (beat->getMeasure() != &measure)
                    checker.fail ("track ", track.getNumber(), " measure ", number, ": beat at ", beat->getStart(),
                                  " does not refer to its measure");

                auto* voice = beat->getVoice();

                if (voice == nullptr || voice->getBeat() != beat.get())
                {
                    checker.fail ("track ", track.getNumber(), " measure ", number, ": beat at ", beat->getStart(),
                                  " has a voice that does not refer back to it");
                    continue;
                }

                for (auto& note : voice->getNotes())
                {
                    if (note->getVoice() != voice)
                        checker.fail ("track ", track.getNumber(), " measure ", number, ": a note at ", beat->getStart(),
                                      " does not refer to its voice");

                    if (note->getString() < 1 || note->getString() > track.getNumStrings())
                        checker.fail ("track ", track.getNumber(), " measure ", number, ": note at ", beat->getStart(),
                                      " on string ", note->getString(), " of ", track.getNumStrings());
                }

                if (voice->isEmpty())
                    continue;

                if (beat->getDuration().getTicks() <= 0)
                    checker.fail ("track ", track.getNumber(), " measure ", number, ": beat at ", beat->getStart(),
                                  " has no length");

                filled.push_back (beat.get());
            }

            std::stable_sort (filled.begin(), filled.end(), [] (auto* a, auto* b) { return a->getStart() < b->getStart(); });

            auto position = start;

            for (auto* beat : filled)
            {
                const auto beatStart = beat->getStart();
                const auto beatEnd = beatStart + beat->getDuration().getTicks();

                if (beatStart < start || beatStart >= end)
                    checker.fail ("track ", track.getNumber(), " measure ", number, " [", start, ", ", end,
                                  "): beat starts outside at ", beatStart);
                else if (beatStart < position - fitTolerance)
                    checker.fail ("track ", track.getNumber(), " measure ", number, ": beat at ", beatStart,
                                  " overlaps the previous one ending at ", position);
                else if (requireCoverage && beatStart - position >= smallestStep)
                    checker.fail ("track ", track.getNumber(), " measure ", number, ": gap [", position, ", ", beatStart, ")");

                if (beatEnd > end + fitTolerance)
                    checker.fail ("track ", track.getNumber(), " measure ", number, " [", start, ", ", end,
                                  "): beat at ", beatStart, " runs to ", beatEnd);

                position = std::max (position, beatEnd);
            }

            if (requireCoverage && ! filled.empty() && end - position >= smallestStep)
                checker.fail ("track ", track.getNumber(), " measure ", number, ": gap [", position, ", ", end, ") at the end");
        }
    }

    std::vector<std::string> checkSongInvariants (const Song& song, bool requireCoverage)
    {
        Checker checker;
        auto& headers = song.getMeasureHeaders();
        auto expectedStart = firstTick;

        for (size_t i = 0; i < headers.size(); ++i)
        {
            auto& header = *headers[i];

            if (header.getNumber() != (int) i + 1)
                checker.fail ("header at position ", i, " has number ", header.getNumber());

            if (header.getStart() != expectedStart)
                checker.fail ("header ", header.getNumber(), " starts at ", header.getStart(), " instead of ", expectedStart);

            if (header.getSong() != &song)
                checker.fail ("header ", header.getNumber(), " does not refer to the song");

            if (header.getLength() <= 0)
                checker.fail ("header ", header.getNumber(), " has no length");

            if (header.hasMarker() && header.getMarker()->getMeasure() != header.getNumber())
                checker.fail ("header ", header.getNumber(), " holds a marker numbered ", header.getMarker()->getMeasure());

            expectedStart = header.getStart() + header.getLength();
        }

        for (auto& t : song.getScoreTracks())
        {
            auto* track = dynamic_cast<const ScoreTrack*> (t.get());

            if (track == nullptr)
                continue;

            if (track->getNumMeasures() != (int) headers.size())
            {
                checker.fail ("track ", track->getNumber(), " has ", track->getNumMeasures(), " measures for ",
                              headers.size(), " headers");
                continue;
            }

            for (size_t i = 0; i < headers.size(); ++i)
            {
                auto& measure = *track->getMeasures()[i];

                if (measure.getHeader() != headers[i])
                    checker.fail ("track ", track->getNumber(), " measure at position ", i, " is on header ",
                                  measure.getHeader()->getNumber());

                if (measure.getTrack() != track)
                    checker.fail ("track ", track->getNumber(), " measure ", i + 1, " does not refer to its track");

                checkMeasure (checker, *track, measure, requireCoverage);
            }
        }

        return checker.violations;
    }

    std::string describeViolations (const std::vector<std::string>& violations)
    {
        std::string text;

        for (auto& line : violations)
            text += line + "\n";

        return text;
    }
}
