#include "CommandTestSupport.h"
#include "SongFingerprint.h"

#include "commands/undo/UndoableChangeAltRepeat.h"
#include "commands/undo/UndoableChangeClef.h"
#include "commands/undo/UndoableChangeCloseRepeat.h"
#include "commands/undo/UndoableChangeKeySignature.h"
#include "commands/undo/UndoableChangeMarker.h"
#include "commands/undo/UndoableChangeOpenRepeat.h"
#include "commands/undo/UndoableChangeTempo.h"
#include "commands/undo/UndoableChangeTimeSignature.h"
#include "commands/undo/UndoableChangeTripletFeel.h"
#include "commands/undo/UndoableMacro.h"
#include "commands/undo/UndoableMeasureAdd.h"
#include "commands/undo/UndoableMeasureGeneric.h"
#include "commands/undo/UndoableMeasureInsert.h"
#include "commands/undo/UndoableMeasureReplace.h"
#include "commands/undo/UndoableTrackAdd.h"
#include "commands/undo/UndoableTrackGeneric.h"
#include "commands/undo/UndoableTrackInfo.h"
#include "commands/undo/UndoableTrackRemove.h"
#include "score/doc/Caret.h"
#include "score/layout/SongManager.h"
#include "score/layout/SongSegment.h"
#include "score/layout/SongSegmentHelper.h"
#include "score/layout/TrackManager.h"
#include "score/model/Beat.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/Note.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"
#include "score/model/SongEquality.h"
#include "score/model/SongFactory.h"
#include "score/model/Voice.h"

#include <gtest/gtest.h>

namespace pvl::test
{
    namespace
    {
        constexpr int editId = 0x37050;

        /** A command whose context carries the edit to make: the first execute makes it and
            keeps its record, every later execute (the redo) redoes the record. */
        class RecordedEditAction : public ActionBase
        {
        public:
            using Edit = std::function<std::shared_ptr<UndoableEdit>()>;

            struct Context : public ActionContextBase
            {
                explicit Context (Edit e) : ActionContextBase (editId), edit (std::move (e)) {}
                Edit edit;
                std::shared_ptr<UndoableEdit> record;
            };

            explicit RecordedEditAction (SongDoc* doc)
                : ActionBase (doc, "Edit", "test.edit", editId, undoableFlags | keepsCaret) {}

            bool execute (const std::shared_ptr<ActionContextBase>& context) override
            {
                auto& c = static_cast<Context&> (*context);

                if (c.record != nullptr)
                {
                    c.record->redo();
                    return true;
                }

                c.record = c.edit();
                return c.record != nullptr;
            }

            void undo (const std::shared_ptr<ActionContextBase>& context) override
            {
                markModified();
                static_cast<Context&> (*context).record->undo();
            }
        };

        /** Makes random edits of a document's song, each with its undo record. */
        class RandomEditor
        {
        public:
            RandomEditor (SongDoc& d, ActionBase& c, juce::int64 seed) : doc (d), command (c), random (seed) {}

            /** One random edit; empty when the drawn edit does not apply to the song. */
            std::shared_ptr<UndoableEdit> makeEdit()
            {
                switch (random.nextInt (17))
                {
                    case 0:  return measureValue (std::make_shared<UndoableChangeClef> (doc, 1 + random.nextInt (4)));
                    case 1:  return measureValue (std::make_shared<UndoableChangeKeySignature> (doc, random.nextInt (8) | (random.nextBool() ? Measure::minorKeyFlag : 0)));
                    case 2:  return measureValue (std::make_shared<UndoableChangeTripletFeel> (doc, 1 + random.nextInt (3)));
                    case 3:  return measureValue (std::make_shared<UndoableChangeTimeSignature> (doc, 2 + random.nextInt (6), random.nextBool() ? 4 : 8));
                    case 4:  return repeats();
                    case 5:  return marker();
                    case 6:  return tempo();
                    case 7:  return addMeasure();
                    case 8:  return command.removeSegmentMeasures (*selection (randomRange()));
                    case 9:  return command.clearSegmentMeasures (*selection (randomRange()));
                    case 10: return measureContent();
                    case 11: return insertMeasures();
                    case 12: return pasteOver();
                    case 13: return addTrack();
                    case 14: return removeTrack();
                    case 15: return trackInfo();
                    default: return transposeTrack();
                }
            }

        private:
            Song& song()                        { return *doc.getSong(); }
            SongManager& manager()              { return *doc.getSongManager(); }
            int numMeasures()                   { return song().countMeasureHeaders(); }

            std::shared_ptr<ScoreTrack> randomTrack()
            {
                auto& tracks = song().getScoreTracks();
                return tracks.empty() ? nullptr
                                      : std::dynamic_pointer_cast<ScoreTrack> (tracks[(size_t) random.nextInt ((int) tracks.size())]);
            }

            std::pair<int, int> randomRange()
            {
                const int first = 1 + random.nextInt (numMeasures());
                return { first, std::min (numMeasures(), first + random.nextInt (3)) };
            }

            std::shared_ptr<SongSegment> selection (std::pair<int, int> range, bool allTracks = true)
            {
                auto segment = std::make_shared<SongSegment>();
                auto single = randomTrack();

                for (auto& t : song().getScoreTracks())
                    if (allTracks || t == single)
                        for (auto& m : static_cast<ScoreTrack&> (*t).getMeasures())
                            if (m->getHeader()->getNumber() >= range.first && m->getHeader()->getNumber() <= range.second)
                                segment->addMeasure (m);

                return segment;
            }

            void placeCaret (int measureNumber)
            {
                if (auto track = randomTrack())
                    doc.getCaret()->setPosition (track->getNumber(), manager().findMeasureHeader (&song(), measureNumber)->getStart(),
                                                 1 + random.nextInt (6), 90);
            }

            std::shared_ptr<UndoableEdit> measureValue (std::shared_ptr<UndonableMeasureValue> record)
            {
                record->collect (*selection (randomRange(), random.nextBool()), random.nextBool());
                record->applyNewValue();
                record->storeCaretAfter();
                return record;
            }

            std::shared_ptr<UndoableEdit> repeats()
            {
                const int number = 1 + random.nextInt (numMeasures());

                switch (random.nextInt (3))
                {
                    case 0:
                    {
                        auto record = std::make_shared<UndoableChangeOpenRepeat> (doc, number);
                        manager().toggleOpenRepeat (&song(), number);
                        record->storeCaretAfter();
                        return record;
                    }
                    case 1:
                    {
                        const int count = random.nextInt (4);
                        auto record = std::make_shared<UndoableChangeCloseRepeat> (doc, number, count);
                        manager().setCloseRepeat (&song(), number, count);
                        record->storeCaretAfter();
                        return record;
                    }
                    default:
                    {
                        auto segment = selection ({ number, std::min (numMeasures(), number + 1) });
                        auto record = std::make_shared<UndoableChangeAltRepeat> (doc, segment->headers);
                        manager().setAlternateEndings (&song(), *segment, 1 + random.nextInt (7));
                        record->storeNewState();
                        return record;
                    }
                }
            }

            std::shared_ptr<UndoableEdit> marker()
            {
                const int number = 1 + random.nextInt (numMeasures());
                auto record = std::make_shared<UndoableChangeMarker> (doc, number);

                if (random.nextInt (3) == 0)
                    manager().removeMarker (&song(), number);
                else
                    manager().setMarker (&song(), number, juce::String::charToString ((juce::juce_wchar) ('A' + random.nextInt (5))),
                                         "Part " + juce::String (random.nextInt (100)), 0xff000000u | (juce::uint32) random.nextInt (0xffffff));

                record->storeNewState();
                return record;
            }

            std::shared_ptr<UndoableEdit> tempo()
            {
                auto record = std::make_shared<UndoableChangeTempo> (doc);
                manager().setTempoFrom (&song(), 1 + random.nextInt (numMeasures()), 60 + random.nextInt (120));
                record->storeNewState();
                return record;
            }

            std::shared_ptr<UndoableEdit> addMeasure()
            {
                if (numMeasures() > 30)
                    return {};

                const int number = 1 + random.nextInt (numMeasures() + 1);
                auto record = std::make_shared<UndoableMeasureAdd> (doc, number);

                if (manager().insertMeasure (&song(), number) == nullptr)
                    return {};

                record->storeCaretAfter();
                return record;
            }

            std::shared_ptr<UndoableEdit> measureContent()
            {
                auto track = randomTrack();

                if (track == nullptr)
                    return {};

                auto measure = track->getMeasure (random.nextInt (track->getNumMeasures()));
                auto record = UndoableMeasureGeneric::create (doc, measure);

                if (! measure->getBeats().empty() && random.nextBool())
                {
                    auto& beat = *measure->getBeats()[(size_t) random.nextInt (measure->getNumBeats())];

                    for (auto& note : beat.getVoice()->getNotes())
                        note->setFret (random.nextInt (20));
                }
                else
                {
                    measure->setClef (1 + random.nextInt (4));
                    measure->setKeySignature (random.nextInt (7));
                }

                record->storeNewState (measure);
                return record;
            }

            std::shared_ptr<UndoableEdit> insertMeasures()
            {
                if (numMeasures() > 30)
                    return {};

                const auto [first, last] = randomRange();
                const int target = 1 + random.nextInt (numMeasures());
                placeCaret (target);

                SongSegmentHelper helper (doc.getSongManager());
                auto copied = helper.copyRange (&song(), first, last, nullptr);
                auto pristine = copied->copyMeasureHeaders (doc.getSongFactory());
                const auto shift = manager().findMeasureHeader (&song(), target)->getStart() - copied->headers.front()->getStart();

                auto record = std::make_shared<UndoableMeasureInsert> (doc, 0);
                helper.insertSegment (&song(), *copied, target, shift, 0);
                record->storeNewState (*pristine, last - first + 1, target, shift);
                return record;
            }

            std::shared_ptr<UndoableEdit> pasteOver()
            {
                const auto [first, last] = randomRange();
                const int count = last - first + 1;
                const int target = 1 + random.nextInt (numMeasures());
                const int available = numMeasures() - target + 1;

                SongSegmentHelper helper (doc.getSongManager());
                auto copied = helper.copyRange (&song(), first, last, nullptr);
                auto pristine = copied->copyMeasureHeaders (doc.getSongFactory());
                const auto shift = manager().findMeasureHeader (&song(), target)->getStart() - copied->headers.front()->getStart();

                auto record = std::make_shared<UndoableMeasureReplace> (doc, target, std::min (numMeasures(), target + count - 1), 0);

                for (int i = 0; i < count - available; ++i)
                    manager().appendMeasure (&song());

                helper.pasteOver (&song(), *copied, shift, 0);
                record->storeNewState (*pristine, count, available, shift);
                return record;
            }

            std::shared_ptr<UndoableEdit> addTrack()
            {
                if (song().countScoreTracks() > 4)
                    return {};

                auto record = std::make_shared<UndoableTrackAdd> (doc);
                auto track = manager().createScoreTrack (&song(), random.nextInt (128));
                manager().insertTrack (&song(), track, random.nextInt (song().countScoreTracks() + 1));
                record->storeNewState (track);
                return record;
            }

            std::shared_ptr<UndoableEdit> removeTrack()
            {
                if (song().countScoreTracks() < 2)
                    return {};

                auto track = randomTrack();
                auto record = std::make_shared<UndoableTrackRemove> (doc, track);
                manager().removeScoreTrack (&song(), track->getNumber());
                record->storeCaretAfter();
                return record;
            }

            std::shared_ptr<UndoableEdit> trackInfo()
            {
                auto track = randomTrack();
                auto record = std::make_shared<UndoableTrackInfo> (doc, track->getNumber());
                manager().getTrackManager().setTrackInfo (*track, "Track " + juce::String (random.nextInt (50)),
                                                          1 + random.nextInt (127), 0xff000000u | (juce::uint32) random.nextInt (0xffffff),
                                                          random.nextInt (12) - 6);
                record->storeNewState();
                return record;
            }

            std::shared_ptr<UndoableEdit> transposeTrack()
            {
                auto track = randomTrack();
                auto record = std::make_shared<UndoableTrackGeneric> (doc, track->getNumber());
                manager().getTrackManager().transposeTrack (*track, random.nextInt (5) - 2, random.nextBool(), false);
                record->storeNewState();
                return record;
            }

            SongDoc& doc;
            ActionBase& command;
            juce::Random random;
        };
    }

    // After each of 200 random edits a deep copy of the song is kept; undoing k steps must give
    // copy n - k back, and redoing must give the later copies back.
    TEST (RandomEditsUndo, UndoAndRedoWalkThroughEveryKeptState)
    {
        auto doc = std::make_shared<TestDoc>();
        doc->setSong (makeSong (*doc->getSongManager(), 8, 2));
        auto& actions = doc->getActionManager();
        actions.setMask (editorMask);
        auto command = std::make_shared<RecordedEditAction> (doc.get());
        actions.addAction (nullptr, command);

        auto& factory = doc->getSongFactory();
        auto keepCopy = [&]
        {
            auto copy = factory.createSong();
            doc->getSong()->copyTo (factory, *copy, true);
            return std::make_pair (copy, fingerprint (*doc->getSong()));
        };

        RandomEditor editor (*doc, *command, 20261217);
        std::vector<std::pair<std::shared_ptr<Song>, juce::String>> states { keepCopy() };

        while (states.size() < 201)
        {
            auto context = std::make_shared<RecordedEditAction::Context> ([&editor] { return editor.makeEdit(); });

            if (actions.perform (context, false, false))
                states.push_back (keepCopy());
        }

        ASSERT_EQ (actions.getHistoryIndex(), 200);

        auto matches = [&] (size_t index) -> ::testing::AssertionResult
        {
            const auto& [copy, text] = states[index];

            if (auto equal = songsEqual (*doc->getSong(), *copy); ! equal)
                return equal;

            if (fingerprint (*doc->getSong()) != text)
                return ::testing::AssertionFailure() << "the songs differ in their measure and marker numbers";

            return ::testing::AssertionSuccess();
        };

        for (int k = 1; k <= 200; ++k)
        {
            actions.postUndo();
            drainMessages();
            ASSERT_TRUE (matches ((size_t) (200 - k))) << "after undoing " << k << " steps";
        }

        EXPECT_FALSE (actions.canUndo());

        for (int k = 1; k <= 200; ++k)
        {
            actions.postRedo();
            drainMessages();
            ASSERT_TRUE (matches ((size_t) k)) << "after redoing " << k << " steps";
        }
    }
}
