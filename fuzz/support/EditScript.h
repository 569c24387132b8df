#pragma once

#include "commands/edit/AddMarkerAction.h"
#include "commands/edit/AddMeasureAction.h"
#include "commands/edit/AddNoteAction.h"
#include "commands/edit/AddNoteByFretAction.h"
#include "commands/edit/BeatToggleAccentedAction.h"
#include "commands/edit/BeatToggleHAccentedAction.h"
#include "commands/edit/ChangeAltRepeatAction.h"
#include "commands/edit/ChangeChordAction.h"
#include "commands/edit/ChangeClefAction.h"
#include "commands/edit/ChangeCloseRepeatAction.h"
#include "commands/edit/ChangeDivisionTypeAction.h"
#include "commands/edit/ChangeDottedAction.h"
#include "commands/edit/ChangeDoubleDottedAction.h"
#include "commands/edit/ChangeDownstrokeAction.h"
#include "commands/edit/ChangeDurationAction.h"
#include "commands/edit/ChangeDynamicAction.h"
#include "commands/edit/ChangeKeySignAction.h"
#include "commands/edit/ChangeOpenRepeatAction.h"
#include "commands/edit/ChangeTempoAction.h"
#include "commands/edit/ChangeTextAction.h"
#include "commands/edit/ChangeTiedAction.h"
#include "commands/edit/ChangeTimeSignatureAction.h"
#include "commands/edit/ChangeTripletFeelAction.h"
#include "commands/edit/ChangeUpstrokeAction.h"
#include "commands/edit/ClearBeatAction.h"
#include "commands/edit/ClearMeasureAction.h"
#include "commands/edit/EditMarkerAction.h"
#include "commands/edit/EffectChangeBendAction.h"
#include "commands/edit/EffectChangeGraceAction.h"
#include "commands/edit/EffectChangeHarmonicAction.h"
#include "commands/edit/EffectChangeTremoloBarAction.h"
#include "commands/edit/EffectChangeTremoloPickingAction.h"
#include "commands/edit/EffectChangeTrillAction.h"
#include "commands/edit/GotoAction.h"
#include "commands/edit/GotoNextMarkerAction.h"
#include "commands/edit/GotoPrevMarkerAction.h"
#include "commands/edit/InsertNoteAction.h"
#include "commands/edit/MoveBeatsLeftAction.h"
#include "commands/edit/MoveBeatsRightAction.h"
#include "commands/edit/MoveCaretDownAction.h"
#include "commands/edit/MoveCaretLeftAction.h"
#include "commands/edit/MoveCaretRightAction.h"
#include "commands/edit/MoveCaretUpAction.h"
#include "commands/edit/RemoveMarkerAction.h"
#include "commands/edit/RemoveMeasureAction.h"
#include "commands/edit/RemoveNoteAction.h"
#include "commands/edit/SemitoneDownAction.h"
#include "commands/edit/SemitoneUpAction.h"
#include "commands/edit/StringDownAction.h"
#include "commands/edit/StringUpAction.h"
#include "commands/edit/ToggleDownPickAction.h"
#include "commands/edit/ToggleNaturalKeyAction.h"
#include "commands/edit/ToggleUpPickAction.h"
#include "commands/framework/ActionManager.h"
#include "score/doc/Caret.h"
#include "score/doc/SongDoc.h"
#include "score/layout/SongManager.h"
#include "score/model/Beat.h"
#include "score/model/Chord.h"
#include "score/model/EffectBend.h"
#include "score/model/EffectGrace.h"
#include "score/model/EffectHarmonic.h"
#include "score/model/EffectTremoloBar.h"
#include "score/model/EffectTremoloPicking.h"
#include "score/model/EffectTrill.h"
#include "score/model/InstrString.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/Note.h"
#include "score/model/NoteEffect.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"
#include "score/model/SongFactory.h"
#include "score/model/Voice.h"

#include <functional>
#include <vector>

namespace pvl::edit_script
{
    /** The next value of a script, in 0..n-1 (0 when n is below 2). A seeded random generator
        in the tests, the fuzzer's bytes in the fuzz target. */
    using Source = std::function<int (int n)>;

    /** The song's score part as the native file writes it: two songs with the same text hold
        the same score. */
    inline juce::String scoreText (const Song& song)
    {
        juce::XmlElement root ("Score");
        song.writeXml (nullptr, root);
        return root.toString (juce::XmlElement::TextFormat().singleLine());
    }

    /** The first broken rule of the editing core, or an empty text: headers numbered from 1 and
        each starting where the one before it ends, every score track with one measure per
        header sharing that header, every beat inside its measure and owned by it, every note
        on a string of its track and owned by its voice. */
    inline juce::String checkInvariants (const Song& song)
    {
        const auto& headers = song.getMeasureHeaders();

        if (headers.empty())
            return "the song has no measure";

        for (size_t i = 0; i < headers.size(); ++i)
        {
            if (headers[i]->getNumber() != (int) i + 1)
                return "header " + juce::String ((int) i) + " is numbered " + juce::String (headers[i]->getNumber());

            if (i > 0 && headers[i]->getStart() != headers[i - 1]->getStart() + headers[i - 1]->getLength())
                return "header " + juce::String ((int) i + 1) + " does not start where the one before it ends";
        }

        for (auto& t : song.getScoreTracks())
        {
            auto* track = dynamic_cast<const ScoreTrack*> (t.get());

            if (track == nullptr)
                continue;

            const auto where = "track " + juce::String (track->getNumber());

            if (track->getNumMeasures() != (int) headers.size())
                return where + " has " + juce::String (track->getNumMeasures()) + " measures for "
                        + juce::String ((int) headers.size()) + " headers";

            for (int m = 0; m < track->getNumMeasures(); ++m)
            {
                const auto measure = track->getMeasure (m);
                const auto& header = *measure->getHeader();

                if (&header != headers[(size_t) m].get())
                    return where + " measure " + juce::String (m + 1) + " has another header";

                for (auto& beat : measure->getBeats())
                {
                    if (beat->getMeasure() != measure.get())
                        return where + " measure " + juce::String (m + 1) + " holds a beat of another measure";

                    if (beat->getStart() < header.getStart() || beat->getStart() >= header.getStart() + header.getLength())
                        return where + " measure " + juce::String (m + 1) + " holds a beat outside it";

                    if (auto* voice = beat->getVoice())
                    {
                        for (auto& note : voice->getNotes())
                        {
                            if (note->getVoice() != voice)
                                return where + " measure " + juce::String (m + 1) + " holds a note of another voice";

                            if (note->getString() < 1 || note->getString() > track->getNumStrings())
                                return where + " measure " + juce::String (m + 1) + " holds a note on string "
                                        + juce::String (note->getString());
                        }
                    }
                }
            }
        }

        return {};
    }

    //==============================================================================
    /** Builds the script's starting song in the document: two guitars, a bass and drums, with
        tempo and metre changes, repeats, an ending, markers, a chord and note effects. The
        history starts empty and the document unmodified. */
    inline void buildSong (SongDoc& doc)
    {
        auto& manager = *doc.getSongManager();
        auto& factory = doc.getSongFactory();
        auto song = factory.createSong();

        for (int i = 0; i < 12; ++i)
            manager.appendMeasure (song.get());

        const int instruments[] { 25, 30, 34, 0 };

        for (int t = 0; t < 4; ++t)
        {
            auto track = manager.createScoreTrack (song.get(), instruments[t]);
            manager.insertTrack (song.get(), track, -1);
            track->setInstrument (instruments[t]);
            const int numStrings = juce::jmax (1, track->getNumStrings());

            for (auto& measure : track->getMeasures())
            {
                for (int b = 0; b < 4; ++b)
                {
                    auto beat = factory.createBeat();
                    beat->setStart (measure->getHeader()->getStart() + b * 960);
                    auto note = factory.createNote();
                    note->setString (1 + (b + t) % numStrings);
                    note->setFret (t == 3 ? 36 + b : (measure->getHeader()->getNumber() + b) % 12);
                    beat->getVoice()->addNote (note);
                    beat->getVoice()->setEmpty (false);
                    measure->addBeat (beat);
                }
            }
        }

        doc.setSong (song);
        auto& actions = doc.getActionManager();
        actions.setMask (ActionBase::availableInEditor);
        auto& caret = *doc.getCaret();
        const auto at = [&] (int track, int measure, int beat, int string)
        {
            const auto header = manager.findMeasureHeader (song.get(), measure);
            caret.setPosition (track, header->getStart() + beat * 960, string, caret.getVelocity());
        };

        at (1, 5, 0, 1);
        actions.perform (ChangeTimeSignatureAction::makeContext (3, 4), false, false);
        at (1, 9, 0, 1);
        actions.perform (ChangeTimeSignatureAction::makeContext (4, 4), false, false);
        actions.perform (ChangeTempoAction::makeContext (90, 3, 7), false, false);
        actions.perform (ChangeOpenRepeatAction::makeContext (2), false, false);
        actions.perform (ChangeCloseRepeatAction::makeContext (1, 4), false, false);
        at (1, 10, 0, 1);
        actions.perform (ChangeAltRepeatAction::makeContext (1, -1), false, false);
        actions.perform (AddMarkerAction::makeContext (1, {}, "Intro", 0xff000000), false, false);
        actions.perform (AddMarkerAction::makeContext (6, {}, "Chorus", 0xff000000), false, false);

        auto chord = factory.createChord (6);

        for (int i = 0; i < 6; ++i)
            chord->setFret (i, i < 2 ? -1 : 2);

        at (1, 3, 0, 1);
        actions.perform (ChangeChordAction::makeContext (chord, false), false, false);
        at (1, 3, 1, 2);

        auto bend = factory.createEffectBend();
        bend->setPoint (0, 0);
        bend->setPoint (6, 4);
        actions.perform (EffectChangeBendAction::makeContext (bend), false, false);
        at (2, 4, 2, 3);

        if (auto note = caret.getNote())
        {
            note->getEffect().setVibrato (true);
            note->getEffect().setPalmMute (true);
        }

        actions.clearUndoHistory();
        doc.clearSelection (false);
        doc.setChanged (false);
        at (1, 1, 0, 1);
    }

    //==============================================================================
    /** Runs a script of editing steps on a document built by buildSong and checks every step:
        a recorded command leaves a copy of the song; undoing gives the copy before it back,
        redoing the one after it; a refused command changes neither the song, the history nor
        the modified flag; the editing core's rules always hold. */
    class Runner
    {
    public:
        Runner (SongDoc& d, Source s) : doc (d), next (std::move (s)), manager (d.getActionManager())
        {
            states.push_back (copyOf (*doc.getSong()));
        }

        /** Runs the steps; the first failure found, or an empty text. */
        juce::String run (int numSteps)
        {
            for (int step = 0; step < numSteps; ++step)
            {
                const auto failure = runStep();

                if (failure.isNotEmpty())
                    return "step " + juce::String (step) + ": " + failure;
            }

            return {};
        }

        /** What the last step did, for failure reports. */
        juce::String lastStep;

        /** How many commands were recorded, undone and redone so far. */
        int numRecorded = 0, numUndone = 0, numRedone = 0;

    private:
        SongDoc& doc;
        Source next;
        ActionManager& manager;
        std::vector<std::shared_ptr<Song>> states;

        std::shared_ptr<Song> copyOf (const Song& song)
        {
            auto copy = doc.getSongFactory().createSong();
            song.copyTo (doc.getSongFactory(), *copy, true);
            return copy;
        }

        Song& song()                { return *doc.getSong(); }
        int pick (int n)            { return n <= 1 ? 0 : juce::jlimit (0, n - 1, next (n)); }
        int range (int lo, int hi)  { return lo + pick (hi - lo + 1); }
        int numMeasures()           { return song().countMeasureHeaders(); }

        std::shared_ptr<ScoreTrack> randomTrack()
        {
            const auto& tracks = song().getScoreTracks();
            return std::dynamic_pointer_cast<ScoreTrack> (tracks[(size_t) pick ((int) tracks.size())]);
        }

        juce::String compareWith (const Song& expected)
        {
            const auto now = scoreText (song());
            const auto wanted = scoreText (expected);

            if (now == wanted)
                return {};

            int i = 0;

            while (i < now.length() && i < wanted.length() && now[i] == wanted[i])
                ++i;

            return "the song differs at character " + juce::String (i) + ": ..." + now.substring (i, i + 120)
                    + "... instead of ..." + wanted.substring (i, i + 120) + "...";
        }

        juce::String runStep()
        {
            switch (pick (10))
            {
                case 0:  moveCaret(); return {};
                case 1:  selectMeasures(); return {};
                case 2:  return undo();
                case 3:  return redo();
                default: return runCommand();
            }
        }

        void moveCaret()
        {
            auto track = randomTrack();
            const auto measure = track->getMeasure (pick (track->getNumMeasures()));
            const auto& beats = measure->getBeats();
            const auto tick = beats.empty() || pick (8) == 0 ? measure->getHeader()->getStart()
                                                             : beats[(size_t) pick ((int) beats.size())]->getStart();
            doc.getCaret()->setPosition (track->getNumber(), tick, range (1, 7), doc.getCaret()->getVelocity());
            doc.clearSelection (false);
            lastStep = "caret to track " + juce::String (track->getNumber()) + " tick " + juce::String (tick);
        }

        void selectMeasures()
        {
            doc.clearSelection (false);
            const int first = range (1, numMeasures());
            const int last = juce::jmin (numMeasures(), first + pick (4));
            const bool allTracks = pick (2) == 0;
            const auto single = randomTrack();
            std::vector<std::shared_ptr<Measure>> measures;

            for (auto& t : song().getScoreTracks())
                if (allTracks || t == single)
                    for (int n = first; n <= last; ++n)
                        measures.push_back (static_cast<ScoreTrack&> (*t).getMeasure (n - 1));

            doc.selectMeasures (measures);
            lastStep = "select " + juce::String (first) + ".." + juce::String (last);
        }

        juce::String undo()
        {
            const int index = manager.getHistoryIndex();
            lastStep = "undo at " + juce::String (index);

            if (index < 1)
                return {};

            if (! manager.perform (manager.getHistory()[(size_t) index - 1], true, false))
                return "undo refused";

            if (manager.getHistoryIndex() != index - 1)
                return "undo left the history index at " + juce::String (manager.getHistoryIndex());

            ++numUndone;
            const auto difference = compareWith (*states[(size_t) index - 1]);
            return difference.isNotEmpty() ? "after undo, " + difference : checkInvariants (song());
        }

        juce::String redo()
        {
            const int index = manager.getHistoryIndex();
            lastStep = "redo at " + juce::String (index);

            if (index >= (int) manager.getHistory().size())
                return {};

            if (! manager.perform (manager.getHistory()[(size_t) index], false, true))
                return "redo refused";

            ++numRedone;
            const auto difference = compareWith (*states[(size_t) index + 1]);
            return difference.isNotEmpty() ? "after redo, " + difference : checkInvariants (song());
        }

        std::shared_ptr<ActionContextBase> randomContext()
        {
            auto& factory = doc.getSongFactory();
            const auto caret = doc.getCaret();

            switch (pick (44))
            {
                case 0:  return ChangeDurationAction::makeContext (1 << pick (8));
                case 1:  return ChangeDottedAction::makeContext();
                case 2:  return ChangeDoubleDottedAction::makeContext();
                case 3:  return ChangeDivisionTypeAction::makeContext (range (0, 13), range (0, 9));
                case 4:  return ChangeDynamicAction::makeContext (range (-10, 200));
                case 5:  return BeatToggleAccentedAction::makeContext();
                case 6:  return BeatToggleHAccentedAction::makeContext();
                case 7:  return ChangeTextAction::makeContext (pick (3) == 0 ? juce::String() : "t" + juce::String (pick (3)), pick (4) == 0);
                case 8:
                {
                    auto chord = factory.createChord (range (1, 7));

                    for (int i = 0; i < chord->getNumStrings(); ++i)
                        chord->setFret (i, range (-1, 12));

                    return ChangeChordAction::makeContext (pick (4) == 0 ? nullptr : chord, pick (5) == 0);
                }
                case 9:  return ChangeDownstrokeAction::makeContext (range (-1, 3) < 0 ? -1 : 4 << pick (5), range (-1, 1));
                case 10: return ChangeUpstrokeAction::makeContext (-1, -1);
                case 11: return ToggleDownPickAction::makeContext();
                case 12: return ToggleUpPickAction::makeContext();
                case 13: return ClearBeatAction::makeContext();
                case 14: return MoveBeatsLeftAction::makeContext();
                case 15: return MoveBeatsRightAction::makeContext();
                case 16: return EffectChangeActionBase::makeFlagContext (0x3a000 + pick (13));
                case 17: return EffectChangeActionBase::makeFlagContext (0x3a013 + pick (3));
                case 18:
                {
                    auto bend = factory.createEffectBend();

                    for (int i = pick (4); i > 0; --i)
                        bend->setPoint (range (0, 12), range (0, 12));

                    return EffectChangeBendAction::makeContext (pick (4) == 0 ? nullptr : bend);
                }
                case 19:
                {
                    auto bar = factory.createEffectTremoloBar();

                    for (int i = pick (4); i > 0; --i)
                        bar->setPoint (range (0, 12), range (-12, 12));

                    return EffectChangeTremoloBarAction::makeContext (pick (4) == 0 ? nullptr : bar);
                }
                case 20:
                {
                    auto grace = factory.createEffectGrace();
                    grace->setFret (range (0, 5));
                    return EffectChangeGraceAction::makeContext (pick (3) == 0 ? nullptr : grace);
                }
                case 21:
                {
                    auto harmonic = factory.createEffectHarmonic();
                    harmonic->setType (range (1, 5));
                    return EffectChangeHarmonicAction::makeContext (pick (3) == 0 ? nullptr : harmonic);
                }
                case 22:
                {
                    auto trill = factory.createEffectTrill();
                    trill->setFret (range (0, 12));
                    return EffectChangeTrillAction::makeContext (pick (3) == 0 ? nullptr : trill);
                }
                case 23: return EffectChangeTremoloPickingAction::makeContext (pick (3) == 0 ? nullptr : factory.createEffectTremoloPicking());
                case 24: return AddMeasureAction::makeContext (range (0, 4), range (0, 2));
                case 25: return ClearMeasureAction::makeContext (pick (2) == 0);
                case 26: return RemoveMeasureAction::makeContext (pick (3) == 0);
                case 27: return ChangeTimeSignatureAction::makeContext (range (0, 9), pick (8) == 0 ? range (0, 40) : 1 << pick (6));
                case 28: return ChangeTempoAction::makeContext (range (10, 400), range (0, 6), range (-1, numMeasures() + 1));
                case 29: return ChangeTripletFeelAction::makeContext (range (-1, 4), -1);
                case 30: return ChangeClefAction::makeContext (range (-2, 7));
                case 31: return ChangeKeySignAction::makeContext (range (-2, 33), -1, -1);
                case 32: return ChangeOpenRepeatAction::makeContext (range (-1, numMeasures() + 1));
                case 33: return ChangeCloseRepeatAction::makeContext (range (-1, 4), range (-1, numMeasures()));
                case 34: return ChangeAltRepeatAction::makeContext (range (-1, 255), -1);
                case 35:
                {
                    auto note = factory.createNote();
                    note->setFret (range (0, 24));
                    note->setString (range (1, 6));

                    // The caret's beat may have gone with an earlier edit: place it again first.
                    if (const auto& track = caret->getTrack())
                        caret->setPositionLocked (track->getNumber(), caret->getTick(), caret->getStringNumber());

                    const auto* beat = caret->getBeat();
                    auto voice = beat != nullptr ? beat->getSharedVoice (0) : nullptr;
                    return AddNoteAction::makeContext (voice, note, Duration (1 << pick (6)), beat != nullptr ? beat->getStart() : 0,
                                                       range (0, 127), false);
                }
                case 36:
                {
                    auto action = std::dynamic_pointer_cast<AddNoteByFretBase> (manager.findAction (AddNoteByFretAction::firstActionId + pick (10)));
                    return action->makeContext();
                }
                case 37:
                {
                    const auto& measure = caret->getMeasure();
                    const auto start = measure != nullptr ? measure->getHeader()->getStart() + 240 * pick (16) : 0;
                    return InsertNoteAction::makeContext (measure, range (20, 100), start, 240 * range (0, 8), range (0, 127), false);
                }
                case 38: return RemoveNoteAction::makeContext (nullptr);
                case 39:
                    switch (pick (5))
                    {
                        case 0:  return SemitoneUpAction::makeContext();
                        case 1:  return SemitoneDownAction::makeContext();
                        case 2:  return StringUpAction::makeContext();
                        case 3:  return StringDownAction::makeContext();
                        default: return ChangeTiedAction::makeContext();
                    }
                case 40:
                    switch (pick (3))
                    {
                        case 0:  return AddMarkerAction::makeContext (range (0, numMeasures() + 1), {}, pick (3) == 0 ? juce::String() : "m" + juce::String (pick (3)), 0xff000000);
                        case 1:  return EditMarkerAction::makeContext (range (-1, numMeasures()), range (0, numMeasures()), {}, "e" + juce::String (pick (3)), 0xff000000);
                        default: return RemoveMarkerAction::makeContext (range (0, numMeasures() + 1));
                    }
                case 41:
                    switch (pick (4))
                    {
                        case 0:  return GotoAction::makeContext (range (0, numMeasures() + 1));
                        case 1:  return GotoNextMarkerAction::makeContext (range (0, numMeasures()));
                        case 2:  return GotoPrevMarkerAction::makeContext (range (0, numMeasures()));
                        default: return ToggleNaturalKeyAction::makeContext();
                    }
                default:
                    switch (pick (4))
                    {
                        case 0:  return MoveCaretLeftAction::makeContext();
                        case 1:  return MoveCaretRightAction::makeContext();
                        case 2:  return MoveCaretUpAction::makeContext();
                        default: return MoveCaretDownAction::makeContext();
                    }
            }
        }

        juce::String runCommand()
        {
            const auto context = randomContext();
            const auto action = manager.findAction (context->getActionId());
            const int index = manager.getHistoryIndex();
            const auto entries = manager.getHistory().size();
            const bool modified = doc.isModified();
            const auto before = scoreText (song());
            lastStep = "command " + juce::String::toHexString (context->getActionId())
                        + (action != nullptr ? " " + action->getName() : juce::String());

            const bool ran = manager.perform (context, false, false);
            const bool recorded = manager.getHistoryIndex() == index + 1;

            if (recorded)
            {
                ++numRecorded;
                states.resize ((size_t) index + 1);
                states.push_back (copyOf (song()));

                // A recorded switch of the editing mode changes no score and marks nothing.
                if (! doc.isModified() && scoreText (song()) != before)
                    return "a recorded change left the document unmodified";
            }
            else
            {
                if (manager.getHistoryIndex() != index || manager.getHistory().size() != entries)
                    return "the history changed without a record";

                if (! ran && doc.isModified() != modified)
                    return "a refusal changed the modified flag";

                const auto after = scoreText (song());

                if (after != before)
                    return ran ? "an unrecorded command changed the song" : "a refusal changed the song";
            }

            return checkInvariants (song());
        }
    };
}
