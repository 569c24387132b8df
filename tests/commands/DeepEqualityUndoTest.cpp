#include "CommandTestSupport.h"

#include "commands/undo/UndoableChangeTimeSignature.h"
#include "commands/undo/UndoableTrackSetAudioTimeOffset.h"
#include "score/layout/SongManager.h"
#include "score/layout/SongSegment.h"
#include "score/model/AudioTrackData.h"
#include "score/model/SongFactory.h"
#include "score/model/SongEquality.h"

#include <gtest/gtest.h>

namespace pvl::test
{
    namespace
    {
        constexpr int timeSignatureId = 0x37008;

        /** Changes the time signature of the selected measures, as the time-signature command
            does; a second execute with the same context is the redo. */
        class ChangeTimeSignatureAction : public ActionBase
        {
        public:
            struct Context : public ActionContextBase
            {
                Context (int n, int d, int m) : ActionContextBase (timeSignatureId), numerator (n), denominator (d), measure (m) {}
                int numerator, denominator, measure;
                std::shared_ptr<UndoableChangeTimeSignature> record;
            };

            explicit ChangeTimeSignatureAction (SongDoc* doc)
                : ActionBase (doc, "Time Signature...", "action.measure.timesig", timeSignatureId, 0x1f1df) {}

            bool execute (const std::shared_ptr<ActionContextBase>& context) override
            {
                auto& c = static_cast<Context&> (*context);

                if (c.record != nullptr)
                {
                    c.record->redo();
                    return true;
                }

                SongSegment selection;

                for (auto& track : getSong()->getScoreTracks())
                    selection.addMeasure (static_cast<ScoreTrack&> (*track).getMeasure (c.measure - 1));

                c.record = std::make_shared<UndoableChangeTimeSignature> (*getDocument(), c.numerator, c.denominator);
                c.record->collect (selection, false);
                c.record->applyNewValue();
                c.record->storeCaretAfter();
                return true;
            }

            void undo (const std::shared_ptr<ActionContextBase>& context) override
            {
                markModified();
                static_cast<Context&> (*context).record->undo();
            }
        };

        std::shared_ptr<Song> deepCopy (SongDoc& doc)
        {
            auto copy = doc.getSongFactory().createSong();
            doc.getSong()->copyTo (doc.getSongFactory(), *copy, true);
            return copy;
        }
    }

    // A change from 4/4 to 3/4 and its undo give the song back as it was, backing audio and
    // its track objects included: the undo restores the score in place.
    TEST (DeepEqualityUndo, TimeSignatureChangeAndUndoLeaveTheSongAsItWas)
    {
        auto doc = std::make_shared<TestDoc>();
        auto song = makeSong (*doc->getSongManager(), 10, 2);
        auto& factory = doc->getSongFactory();
        doc->setSong (song);
        doc->getSongManager()->setMarker (song.get(), 6, "A", "Bridge", 0xff336699);

        auto audio = factory.createAudioTrackData();
        audio->setFileData (juce::MemoryBlock ("RIFF0000WAVE", 12), "backing.wav");
        audio->setTimeOffset (1.25);
        audio->setBarPositions ("960,4800,8640");
        audio->setGain (0.5f);
        const auto audioTrack = song->getAudioTracks().front();
        audioTrack->setAudioData (audio);

        const auto reference = deepCopy (*doc);
        ASSERT_TRUE (songsEqual (*song, *reference));

        auto& actions = doc->getActionManager();
        actions.setMask (editorMask);
        actions.addAction (nullptr, std::make_shared<ChangeTimeSignatureAction> (doc.get()));

        actions.postAction (std::make_shared<ChangeTimeSignatureAction::Context> (3, 4, 2));
        drainMessages();
        ASSERT_EQ (song->getMeasureHeader (1)->getNumerator(), 3);
        EXPECT_EQ (song->getMeasureHeader (2)->getStart(), 960 + 3840 + 2880);
        const auto changed = deepCopy (*doc);

        actions.postUndo();
        drainMessages();
        EXPECT_TRUE (songsEqual (*song, *reference));
        EXPECT_EQ (song->getAudioTracks().front(), audioTrack);
        EXPECT_EQ (audioTrack->getAudioData(), audio);

        actions.postRedo();
        drainMessages();
        EXPECT_TRUE (songsEqual (*song, *changed));

        actions.postUndo();
        drainMessages();
        EXPECT_TRUE (songsEqual (*song, *reference));
    }

    TEST (DeepEqualityUndo, BackingAudioTimeOffset)
    {
        auto doc = std::make_shared<TestDoc>();
        doc->setSong (makeSong (*doc->getSongManager(), 4, 1));
        auto& track = *doc->getSong()->getAudioTracks().front();
        track.setAudioData (doc->getSongFactory().createAudioTrackData());
        track.getAudioData()->setTimeOffset (0.25);

        UndoableTrackSetAudioTimeOffset record (*doc, track.getNumber());
        track.getAudioData()->setTimeOffset (0.5);
        record.storeNewState();

        record.undo();
        EXPECT_EQ (track.getAudioData()->getTimeOffset(), 0.25);
        record.redo();
        EXPECT_EQ (track.getAudioData()->getTimeOffset(), 0.5);

        UndoableTrackSetAudioTimeOffset missing (*doc, 77);
        EXPECT_EQ (missing.getOffsetBefore(), 0.0);
    }
}
