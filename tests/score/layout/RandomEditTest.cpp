#include "LayoutTestUtils.h"

#include "score/layout/SongSegment.h"
#include "score/layout/SongSegmentHelper.h"

#include <cstdlib>
#include <functional>

using namespace pvl;
using namespace pvl::test;

namespace
{
    /** A guitar and a bass track edited by a random mix of the managers' operations. */
    class RandomEditor
    {
    public:
        explicit RandomEditor (juce::int64 seed) : random (seed), helper (fixture.manager)
        {
            fixture.addTrack();
            fixture.addTrack (34);
            fixture.addMeasures (4);

            for (int t = 0; t < 2; ++t)
                for (int n = 1; n <= 4; ++n)
                    fixture.measures().fillMeasureGaps (fixture.measure (n, t), nullptr);
        }

        /** Applies one random edit; answers what it did. */
        std::string step()
        {
            using Operation = std::pair<const char*, std::function<std::string()>>;

            const Operation operations[] =
            {
                { "append measure",        [this] { return appendMeasure(); } },
                { "insert measure",        [this] { return insertMeasure(); } },
                { "remove measure",        [this] { return removeMeasure(); } },
                { "time signature",        [this] { return changeTimeSignature(); } },
                { "duration",              [this] { return changeDuration(); } },
                { "duration",              [this] { return changeDuration(); } },
                { "add note",              [this] { return addNote(); } },
                { "add note",              [this] { return addNote(); } },
                { "note by pitch",         [this] { return insertByPitch(); } },
                { "remove note",           [this] { return removeNote(); } },
                { "move beats",            [this] { return moveBeats(); } },
                { "paste segment",         [this] { return pasteSegment(); } },
                { "insert segment",        [this] { return insertSegment(); } },
                { "transpose",             [this] { return transpose(); } },
            };

            auto& [name, run] = operations[(size_t) random.nextInt ((int) std::size (operations))];
            return std::string (name) + ": " + run();
        }

        /** Gives every measure the rests a layout pass would add, as the views do after each edit. */
        void fillAllGaps()
        {
            for (int t = 0; t < 2; ++t)
            {
                const Measure* previous = nullptr;

                for (auto& m : fixture.track (t).getMeasures())
                {
                    fixture.measures().fillMeasureGaps (m.get(), previous);
                    previous = m.get();
                }
            }
        }

        const Song& getSong() const     { return *fixture.song; }

        /** Every measure of both tracks, one per line, for a failure message. */
        std::string describeSong()
        {
            std::string text;

            for (int t = 0; t < 2; ++t)
                for (auto& m : fixture.track (t).getMeasures())
                    text += "track " + std::to_string (t + 1) + " measure " + std::to_string (m->getHeader()->getNumber())
                          + " " + std::to_string (m->getHeader()->getNumerator()) + "/"
                          + std::to_string (m->getHeader()->getDenominatorValue()) + " @"
                          + std::to_string (m->getHeader()->getStart()) + ": " + EditFixture::describe (m.get()) + "\n";

            return text;
        }

    private:
        int count() const               { return fixture.song->countMeasureHeaders(); }
        int pickNumber()                { return 1 + random.nextInt (count()); }
        int pickTrack()                 { return random.nextInt (2); }

        Duration pickDuration()
        {
            static const Duration durations[] =
            {
                whole(), half(), quarter(), eighth(), sixteenth(), dotted (Duration::half), dotted (Duration::quarter),
                dotted (Duration::eighth), triplet (Duration::quarter), triplet (Duration::eighth)
            };

            return durations[(size_t) random.nextInt ((int) std::size (durations))];
        }

        std::shared_ptr<Beat> pickFilledBeat (Measure* m)
        {
            std::vector<std::shared_ptr<Beat>> filled;

            for (auto& beat : m->getBeats())
                if (! beat->getVoice()->isEmpty())
                    filled.push_back (beat);

            return filled.empty() ? nullptr : filled[(size_t) random.nextInt ((int) filled.size())];
        }

        std::string appendMeasure()
        {
            if (count() >= maxMeasures)
                return removeMeasure();

            fixture.manager->appendMeasure (fixture.song.get());
            return "now " + std::to_string (count());
        }

        std::string insertMeasure()
        {
            if (count() >= maxMeasures)
                return removeMeasure();

            const auto number = 1 + random.nextInt (count() + 1);
            fixture.manager->insertMeasure (fixture.song.get(), number);
            return "at " + std::to_string (number);
        }

        std::string removeMeasure()
        {
            if (count() <= 1)
                return "kept the last measure";

            const auto number = pickNumber();
            fixture.manager->removeMeasureByNumber (fixture.song.get(), number);
            return std::to_string (number);
        }

        std::string changeTimeSignature()
        {
            static const std::pair<int, int> signatures[] =
                { { 4, 4 }, { 3, 4 }, { 2, 4 }, { 5, 4 }, { 6, 8 }, { 7, 8 }, { 12, 8 }, { 3, 8 } };

            auto [numerator, denominator] = signatures[(size_t) random.nextInt ((int) std::size (signatures))];
            const auto number = pickNumber();
            auto timeSignature = fixture.factory->createTimeSignature (numerator, denominator);
            fixture.manager->applyTimeSignature (fixture.song.get(), *fixture.song->getMeasureHeader (number - 1), *timeSignature);
            return std::to_string (numerator) + "/" + std::to_string (denominator) + " at " + std::to_string (number);
        }

        std::string changeDuration()
        {
            auto* m = fixture.measure (pickNumber(), pickTrack());
            auto beat = pickFilledBeat (m);

            if (beat == nullptr)
                return "no beat";

            const auto duration = pickDuration();
            const bool tryMove = random.nextBool();
            const bool done = fixture.measures().setBeatDuration (m, beat, duration, 0, tryMove);
            return std::to_string (beat->getStart()) + " to " + std::to_string (duration.getTicks())
                 + (tryMove ? " moving" : "") + (done ? "" : " refused");
        }

        std::string addNote()
        {
            const auto trackIndex = pickTrack();
            auto* m = fixture.measure (pickNumber(), trackIndex);
            auto beat = pickFilledBeat (m);

            if (beat == nullptr)
                return "no beat";

            auto note = fixture.factory->createNote();
            note->setFret (random.nextInt (25));
            note->setString (1 + random.nextInt (fixture.track (trackIndex).getNumStrings()));
            fixture.measures().addNoteToBeat (beat, note, pickDuration(), 0);
            return std::to_string (beat->getStart()) + " string " + std::to_string (note->getString());
        }

        std::string insertByPitch()
        {
            auto* m = fixture.measure (pickNumber(), pickTrack());
            const auto start = m->getHeader()->getStart() + 120 * random.nextInt ((int) (m->getHeader()->getLength() / 120));
            const auto length = 60 * (1 + random.nextInt (64));
            const auto pitch = 28 + random.nextInt (60);
            fixture.measures().insertNoteByPitch (m, pitch, start, length, 0, 15 + random.nextInt (110));
            return "pitch " + std::to_string (pitch) + " at " + std::to_string (start) + " for " + std::to_string (length);
        }

        std::string removeNote()
        {
            auto* m = fixture.measure (pickNumber(), pickTrack());
            auto beat = pickFilledBeat (m);

            if (beat == nullptr || beat->getVoice()->getNumNotes() == 0)
                return "no note";

            fixture.measures().removeNote (beat->getVoice()->getNotes().front(), true);
            return std::to_string (beat->getStart());
        }

        /** Deletes a beat and closes its span, or opens a span before a beat, the way the beat
            commands call the track manager. */
        std::string moveBeats()
        {
            static const juce::int64 gaps[] = { 240, 480, 960 };

            const auto trackIndex = pickTrack();
            auto* m = fixture.measure (pickNumber(), trackIndex);
            auto beat = pickFilledBeat (m);

            if (beat == nullptr)
                return "no beat";

            const auto at = beat->getStart();
            const auto delta = random.nextBool() ? -beat->getDuration().getTicks()
                                                 : gaps[(size_t) random.nextInt ((int) std::size (gaps))];
            fixture.tracks().moveBeats (fixture.track (trackIndex), m->getHeader()->getStart(), at, delta);
            return "at " + std::to_string (at) + " by " + std::to_string (delta);
        }

        std::string pasteSegment()
        {
            auto first = pickNumber();
            auto last = std::min (count(), first + random.nextInt (3));
            const bool oneTrack = random.nextBool();
            const auto trackIndex = pickTrack();
            auto segment = helper.createSegment (fixture.song.get(), first, last,
                                                 oneTrack ? &fixture.track (trackIndex) : nullptr);

            // The paste command makes room first.
            const auto target = pickNumber();

            while (count() < target + (last - first))
                fixture.manager->appendMeasure (fixture.song.get());

            const auto offset = fixture.song->getMeasureHeader (target - 1)->getStart() - segment->headers.front()->getStart();
            const auto targetTrack = oneTrack ? 1 + random.nextInt (2) : 0;
            helper.pasteSegment (fixture.song.get(), *segment->copyMeasureHeaders (*fixture.factory), offset, targetTrack);
            return std::to_string (first) + ".." + std::to_string (last) + " over " + std::to_string (target)
                 + " into track " + std::to_string (targetTrack);
        }

        std::string insertSegment()
        {
            if (count() >= maxMeasures)
                return removeMeasure();

            auto first = pickNumber();
            auto last = std::min (count(), first + random.nextInt (2));
            auto segment = helper.createSegment (fixture.song.get(), first, last, nullptr);
            const auto number = 1 + random.nextInt (count() + 1);
            auto& song = *fixture.song;
            const auto at = number <= count() ? song.getMeasureHeader (number - 1)->getStart()
                                              : song.getMeasureHeaders().back()->getStart() + song.getMeasureHeaders().back()->getLength();

            helper.insertSegment (fixture.song.get(), *segment, number, at - segment->headers.front()->getStart(), 0);
            return std::to_string (first) + ".." + std::to_string (last) + " before " + std::to_string (number);
        }

        std::string transpose()
        {
            const auto semitones = random.nextInt (15) - 7;
            const bool keepStrings = random.nextBool();

            if (random.nextBool())
            {
                fixture.tracks().transposeTrack (fixture.track (pickTrack()), semitones, keepStrings, true);
                return "track by " + std::to_string (semitones);
            }

            const auto number = pickNumber();
            fixture.measures().transposeMeasure (fixture.measure (number, pickTrack()), semitones, keepStrings, true);
            return "measure " + std::to_string (number) + " by " + std::to_string (semitones);
        }

        static constexpr int maxMeasures = 24;

        EditFixture fixture;
        juce::Random random;
        SongSegmentHelper helper;
    };

    /** The seed of the run; PVL_EDIT_SEED replaces it to explore other runs. */
    juce::int64 getSeed()
    {
        if (auto* text = std::getenv ("PVL_EDIT_SEED"))
            return std::strtoll (text, nullptr, 0);

        return 0x2026'0601;
    }
}

TEST (RandomEdits, FiveHundredMixedEditsKeepTheSongSound)
{
    const auto seed = getSeed();
    RandomEditor editor (seed);

    for (int i = 1; i <= 500; ++i)
    {
        const auto before = editor.describeSong();
        const auto what = editor.step();
        auto violations = checkSongInvariants (editor.getSong());

        if (violations.empty())
        {
            editor.fillAllGaps();
            violations = checkSongInvariants (editor.getSong(), true);
        }

        ASSERT_TRUE (violations.empty()) << "seed " << seed << ", edit " << i << " (" << what << ")\n"
                                         << describeViolations (violations) << "before the edit:\n" << before
                                         << "after it:\n" << editor.describeSong();
    }
}
