#pragma once

#include "commands/CommandTestSupport.h"

#include <gtest/gtest.h>

namespace pvl
{
    class Beat;
    class Measure;
    class ScoreTrack;
}

namespace pvl::test
{
    /** A document in the editor view with a song of guitar tracks (four quarter beats in each
        measure), its registered commands, and runs, undos and redos through its command
        manager, synchronously. */
    class EditFixture : public ::testing::Test
    {
    protected:
        EditFixture();
        ~EditFixture() override;

        /** Replaces the song with one of the size. */
        void makeScore (int numMeasures, int numTracks);

        /** Runs the context through the manager: true when it ran. */
        bool run (const std::shared_ptr<ActionContextBase>& context);
        bool undo();
        bool redo();

        /** Puts the caret on the track's measure (1-based) at the beat (0-based; a beat index
            past the last beat: the measure's start) and string. */
        void place (int trackNumber, int measureNumber, int beatIndex, int string = 1);

        std::shared_ptr<ScoreTrack> track (int number) const;
        std::shared_ptr<Measure> measure (int trackNumber, int measureNumber) const;
        std::shared_ptr<Beat> beat (int trackNumber, int measureNumber, int beatIndex) const;

        /** A deep copy of the document's song. */
        std::shared_ptr<Song> copySong() const;

        /** Runs the context, expects it to run and checks that undo gives the song before it
            back and redo the song after it; the song after it is returned. */
        std::shared_ptr<Song> runAndCheckUndo (const std::shared_ptr<ActionContextBase>& context);

        /** Runs the context and expects a refusal that leaves song, history and the modified
            flag as they were. */
        void expectRefused (const std::shared_ptr<ActionContextBase>& context);

        int historySize() const;

        std::shared_ptr<TestDoc> doc;
        ActionManager* manager = nullptr;
    };
}
