#include "CommandTestSupport.h"

#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/SongFactory.h"

#include "commands/app/AudioTrackAddDataAction.h"
#include "commands/app/AudioTrackRemoveDataAction.h"
#include "commands/app/AudioTrackTimeOffsetAction.h"
#include "commands/app/BpmCaunterAction.h"
#include "commands/app/PlayTempoAction.h"
#include "commands/app/RecorderHistoryAction.h"
#include "commands/app/RecorderOptionsAction.h"
#include "commands/app/SarnsetImportFromXmlAction.h"
#include "commands/app/ScoreTrackAddAction.h"
#include "commands/app/ScoreTrackGoToAction.h"
#include "commands/app/ScoreTrackMuteAction.h"
#include "commands/app/ScoreTrackPropsAction.h"
#include "commands/app/ScoreTrackTimeOffsetAction.h"
#include "commands/app/SetLeftHandFretboardAction.h"
#include "commands/app/TimelineShowWaveformAction.h"
#include "commands/app/TrackBaseAction.h"
#include "commands/app/TrackCollapseExpandAllAction.h"
#include "commands/app/TrackInputModeAction.h"
#include "commands/app/TrackSetColourAction.h"
#include "commands/app/TrackSetEqAction.h"
#include "commands/app/TrackSetNameAction.h"
#include "commands/app/TrackSetVolumeAction.h"
#include "commands/app/TrackToggleMuteAction.h"
#include "commands/app/TransportLoopAction.h"
#include "commands/app/TransportSeekFirstAction.h"
#include "commands/app/TransposeAction.h"
#include "commands/dialogs/StrokeDurationDialog.h"
#include "commands/app/VornTrackSetPresetAction.h"
#include "commands/dialogs/ClefPanel.h"
#include "commands/dialogs/DurationComboSelector.h"
#include "commands/dialogs/GraceEditor.h"
#include "score/model/Note.h"
#include "commands/dialogs/ScaleSelector.h"
#include "commands/edit/AddMarkerAction.h"
#include "commands/edit/AddMeasureAction.h"
#include "commands/edit/AddNoteAction.h"
#include "commands/edit/AddNoteByFretBase.h"
#include "commands/edit/ChangeAltRepeatAction.h"
#include "commands/edit/ChangeChordAction.h"
#include "commands/edit/ChangeClefAction.h"
#include "commands/edit/ChangeCloseRepeatAction.h"
#include "commands/edit/ChangeDivisionTypeAction.h"
#include "commands/edit/ChangeDownstrokeAction.h"
#include "commands/edit/ChangeDurationAction.h"
#include "commands/edit/ChangeDynamicAction.h"
#include "commands/edit/ChangeKeySignAction.h"
#include "commands/edit/ChangeOpenRepeatAction.h"
#include "commands/edit/ChangeTempoAction.h"
#include "commands/edit/ChangeTextAction.h"
#include "commands/edit/ChangeTimeSignatureAction.h"
#include "commands/edit/ChangeTripletFeelAction.h"
#include "commands/edit/ChangeUpstrokeAction.h"
#include "commands/edit/CopyAction.h"
#include "commands/edit/CutAction.h"
#include "commands/edit/EditMarkerAction.h"
#include "commands/edit/EditMarkerDialog.h"
#include "commands/edit/EffectChangeBendAction.h"
#include "commands/edit/EffectChangeGraceAction.h"
#include "commands/edit/EffectChangeGhostAction.h"
#include "commands/edit/EffectChangeTremoloBarAction.h"
#include "commands/edit/GotoAction.h"
#include "commands/edit/GotoMarkerAction.h"
#include "commands/edit/GotoNextMarkerAction.h"
#include "commands/edit/GotoPrevMarkerAction.h"
#include "commands/edit/InsertNoteAction.h"
#include "commands/edit/PasteAction.h"
#include "commands/edit/PasteSpecialAction.h"
#include "commands/edit/RemoveMarkerAction.h"
#include "commands/edit/RemoveNoteAction.h"
#include "commands/framework/ActionEvent.h"
#include "score/doc/AudioRecorder.h"
#include "score/doc/Caret.h"
#include "score/doc/MidiPlayerMode.h"
#include "score/layout/SongManager.h"
#include "score/model/Chord.h"
#include "score/model/EffectBend.h"
#include "score/model/EffectGrace.h"
#include "score/model/FxSet.h"
#include "score/model/Note.h"
#include "score/model/Song.h"
#include "score/model/Track.h"
#include "score/model/Voice.h"
#include "ui/CallOutDialog.h"

#include <gtest/gtest.h>

namespace pvl::test
{
    namespace
    {
        // One text per field, so that a row states a context's fields in their order.
        juce::String text (int v)                       { return juce::String (v); }
        juce::String text (bool v)                      { return v ? "yes" : "no"; }
        juce::String text (float v)                     { return juce::String (v); }
        juce::String text (double v)                    { return juce::String (v); }
        juce::String text (juce::int64 v)               { return juce::String (v); }
        juce::String text (juce::uint32 v)              { return "0x" + juce::String::toHexString ((int) v); }
        juce::String text (const juce::String& v)       { return "'" + v + "'"; }
        juce::String text (const Duration& v)           { return "1/" + juce::String (v.getValue()); }
        juce::String text (const std::map<int, bool>& v) { return v.empty() ? "{}" : "{...}"; }

        template <typename T>
        juce::String text (const std::shared_ptr<T>& v) { return v != nullptr ? "set" : "-"; }

        template <typename... T>
        juce::String fields (const T&... values)
        {
            juce::StringArray list;
            (list.add (text (values)), ...);
            return list.joinIntoString (" ");
        }

        using Describe = std::function<juce::String (const ActionContextBase&)>;

        /** Describes a context of the class by the function; any other class says so. */
        template <typename Context, typename Function>
        Describe describe (Function f)
        {
            return [f] (const ActionContextBase& c) -> juce::String
            {
                if (auto* context = dynamic_cast<const Context*> (&c))
                    return f (*context);

                return "another context class";
            };
        }

        template <typename Context>
        Describe baseOnly()
        {
            return describe<Context> ([] (const Context&) { return juce::String(); });
        }

        cmn::CallOutDialog* findCallOut()
        {
            auto& desktop = juce::Desktop::getInstance();

            for (int i = 0; i < desktop.getNumComponents(); ++i)
                if (auto* c = dynamic_cast<cmn::CallOutDialog*> (desktop.getComponent (i)))
                    return c;

            return nullptr;
        }

        juce::DialogWindow* findDialogWindow()
        {
            auto& desktop = juce::Desktop::getInstance();

            for (int i = 0; i < desktop.getNumComponents(); ++i)
                if (auto* c = dynamic_cast<juce::DialogWindow*> (desktop.getComponent (i)))
                    return c;

            return nullptr;
        }
    }

    struct RunOperationsTest : public ::testing::Test, public ManagerFixture
    {
        static constexpr int caretMeasure = 7;

        RunOperationsTest()
        {
            doc->setSong (makeSong (*doc->getSongManager(), 8, 2));
            doc->getCaret()->setPosition (1, 960 + (caretMeasure - 1) * 3840, 1, 95);
            manager->getEventManager().addListener (EventBase::executionType, &posts);
            // The operations are looked at as they post; the commands themselves do not run.
            manager->addInterceptor (refuseAll);
            anchor.setBounds (200, 150, 40, 20);
            anchor.addToDesktop (0);
            anchor.setVisible (true);
        }

        ~RunOperationsTest() override
        {
            closeDialogs();
            manager->removeInterceptor (refuseAll);
            manager->getEventManager().removeListener (EventBase::executionType, &posts);
        }

        void closeDialogs()
        {
            while (auto* callOut = findCallOut())
            {
                cmn::CallOutDialog::dismiss (callOut);
                drainMessages();
            }

            while (auto* window = findDialogWindow())
            {
                window->exitModalState (0);
                delete window;
                drainMessages();
            }
        }

        struct RefuseAll : public ActionManager::Interceptor
        {
            bool isIntercepted (int, const std::shared_ptr<ActionContextBase>&) override   { return true; }
        };

        PostedRunContexts posts;
        std::shared_ptr<RefuseAll> refuseAll = std::make_shared<RefuseAll>();
        juce::Component anchor;
    };

    // Every posting run operation: the id and the fields of the context it posts, which reaches
    // the bus only once the message loop turns.
    TEST_F (RunOperationsTest, EachOperationPostsItsContextOnTheNextTurnOfTheLoop)
    {
        auto chord = std::make_shared<Chord> (6);
        auto voice = std::make_shared<Voice>();
        auto note = std::make_shared<Note> (nullptr);
        auto measure = doc->getCaret()->getMeasure();
        auto fxSet = std::make_shared<FxSet> (juce::uint64 (7));
        auto bend = std::make_shared<EffectBend>();
        auto grace = std::make_shared<EffectGrace>();
        auto track = doc->getSong()->getScoreTracks()[1];
        const auto caretNote = doc->getCaret()->getNote();
        ASSERT_NE (caretNote, nullptr);

        struct Row
        {
            const char* name;
            std::function<void (ActionManager&)> run;
            int id;
            Describe describeContext;
            juce::String expected;
        };

        using AM = ActionManager;
        auto undoOnly = [] (auto& c) { return fields (c.undoRecord); };

        const std::vector<Row> rows {
            { "runCopy", [] (AM& m) { m.runCopy(); }, 0x31000, describe<CopyAction::ActionContext> ([] (auto& c) { return fields (c.multitrack); }), "no" },
            { "runCopyMultitrack", [] (AM& m) { m.runCopyMultitrack(); }, 0x31000, describe<CopyAction::ActionContext> ([] (auto& c) { return fields (c.multitrack); }), "yes" },
            { "runCut", [] (AM& m) { m.runCut(); }, 0x31001, describe<CutAction::ActionContext> ([] (auto& c) { return fields (c.multitrack, c.undoRecord); }), "no -" },
            { "runCutMultitrack", [] (AM& m) { m.runCutMultitrack(); }, 0x31001, describe<CutAction::ActionContext> ([] (auto& c) { return fields (c.multitrack, c.undoRecord); }), "yes -" },
            { "runPaste", [] (AM& m) { m.runPaste(); }, 0x31002, describe<PasteAction::ActionContext> ([] (auto& c) { return fields (c.replace, c.undoRecord); }), "no -" },
            { "runPasteSpecial", [] (AM& m) { m.runPasteSpecial (3, true); }, 0x31005, describe<PasteSpecialAction::ActionContext> ([] (auto& c) { return fields (c.copies, c.replace, c.undoRecord); }), "3 yes -" },
            { "runSelectAll", [] (AM& m) { m.runSelectAll(); }, 0x31009, nullptr, "" },
            { "runGoto", [] (AM& m) { m.runGoto (5, nullptr); }, 0x3100a, describe<GotoAction::ActionContext> ([] (auto& c) { return fields (c.measureNumber); }), "5" },
            { "runToggleScoreEditionMode", [] (AM& m) { m.runToggleScoreEditionMode(); }, 0x3100c, nullptr, "" },
            { "runToggleNaturalKey", [] (AM& m) { m.runToggleNaturalKey(); }, 0x3100d, nullptr, "" },
            { "runMoveCaretDown", [] (AM& m) { m.runMoveCaretDown(); }, 0x34000, nullptr, "" },
            { "runMoveCaretUp", [] (AM& m) { m.runMoveCaretUp(); }, 0x34001, nullptr, "" },
            { "runMoveCaretLeft", [] (AM& m) { m.runMoveCaretLeft(); }, 0x34002, nullptr, "" },
            { "runMoveCaretRight", [] (AM& m) { m.runMoveCaretRight(); }, 0x34003, nullptr, "" },
            { "runAddMarker", [] (AM& m) { m.runAddMarker (0, "Verse", "  Intro ", 0xff102030); }, 0x35000,
              describe<AddMarkerAction::ActionContext> ([] (auto& c) { return fields (c.undoRecord, c.measureNumber, c.letter, c.text, c.colour); }), "- 7 'Verse' '  Intro ' 0xff102030" },
            { "runEditMarker", [] (AM& m) { m.runEditMarker (3, 0, "Verse", "  Intro ", 0xff102030); }, 0x35001,
              describe<EditMarkerAction::ActionContext> ([] (auto& c) { return fields (c.undoRecord, c.oldMeasureNumber, c.newMeasureNumber, c.letter, c.text, c.colour); }), "- 3 7 'Verse' 'Intro' 0xff102030" },
            { "runRemoveMarker", [] (AM& m) { m.runRemoveMarker (-1); }, 0x35002, describe<RemoveMarkerAction::ActionContext> ([] (auto& c) { return fields (c.undoRecord, c.measureNumber); }), "- 7" },
            { "runGotoMarker", [] (AM& m) { m.runGotoMarker (0); }, 0x35003, describe<GotoMarkerAction::ActionContext> ([] (auto& c) { return fields (c.measureNumber); }), "7" },
            { "runGotoMarker given", [] (AM& m) { m.runGotoMarker (2); }, 0x35003, describe<GotoMarkerAction::ActionContext> ([] (auto& c) { return fields (c.measureNumber); }), "2" },
            { "runGotoFirstMarker", [] (AM& m) { m.runGotoFirstMarker(); }, 0x35004, nullptr, "" },
            { "runGotoPrevMarker", [] (AM& m) { m.runGotoPrevMarker(); }, 0x35005, describe<GotoPrevMarkerAction::ActionContext> ([] (auto& c) { return fields (c.measureNumber); }), "7" },
            { "runGotoNextMarker", [] (AM& m) { m.runGotoNextMarker(); }, 0x35006, describe<GotoNextMarkerAction::ActionContext> ([] (auto& c) { return fields (c.measureNumber); }), "7" },
            { "runGotoLastMarker", [] (AM& m) { m.runGotoLastMarker(); }, 0x35007, nullptr, "" },
            { "runAddMeasure", [] (AM& m) { m.runAddMeasure (2, 4); }, 0x37000, describe<AddMeasureAction::ActionContext> ([] (auto& c) { return fields (c.position, c.count, c.undoRecord); }), "2 4 -" },
            { "runClearMeasure", [] (AM& m) { m.runClearMeasure(); }, 0x37001, nullptr, "" },
            { "runRemoveMeasure", [] (AM& m) { m.runRemoveMeasure(); }, 0x37002, nullptr, "" },
            { "runChangeClef", [] (AM& m) { m.runChangeClef (2, nullptr); }, 0x37003, describe<ChangeClefAction::ActionContext> ([] (auto& c) { return fields (c.clef, c.undoRecord); }), "2 -" },
            { "runChangeTempo", [] (AM& m) { m.runChangeTempo (140, 5, 5, nullptr); }, 0x37004,
              describe<ChangeTempoAction::ActionContext> ([] (auto& c) { return fields (c.tempo, c.measureNumber, c.applyOption, c.undoRecord); }), "140 5 5 -" },
            { "runChangeTempo at the caret", [] (AM& m) { m.runChangeTempo (90, 2, -1, nullptr); }, 0x37004,
              describe<ChangeTempoAction::ActionContext> ([] (auto& c) { return fields (c.tempo, c.measureNumber, c.applyOption); }), "90 -1 2" },
            { "runChangeTimeSignature", [] (AM& m) { m.runChangeTimeSignature (6, 8, 3, nullptr); }, 0x37005,
              describe<ChangeTimeSignatureAction::ActionContext> ([] (auto& c) { return fields (c.numerator, c.denominator, c.undoRecord); }), "6 8 -" },
            { "runChangeKeySign", [] (AM& m) { m.runChangeKeySign (0x13, 2, 4, nullptr); }, 0x37006,
              describe<ChangeKeySignAction::ActionContext> ([] (auto& c) { return fields (c.key, c.trackNumber, c.measureNumber, c.undoRecord); }), "19 2 4 -" },
            { "runChangeTripletFeel", [] (AM& m) { m.runChangeTripletFeel (1, 3, nullptr); }, 0x37007,
              describe<ChangeTripletFeelAction::ActionContext> ([] (auto& c) { return fields (c.measureNumber, c.tripletFeel, c.undoRecord); }), "3 1 -" },
            { "runChangeOpenRepeat", [] (AM& m) { m.runChangeOpenRepeat(); }, 0x37008, describe<ChangeOpenRepeatAction::ActionContext> ([] (auto& c) { return fields (c.measureNumber, c.undoRecord); }), "-1 -" },
            { "runChangeAltRepeat", [] (AM& m) { m.runChangeAltRepeat (0x5, 6, nullptr); }, 0x37009,
              describe<ChangeAltRepeatAction::ActionContext> ([] (auto& c) { return fields (c.measureNumber, c.mask, c.undoRecord); }), "6 5 -" },
            { "runChangeCloseRepeat", [] (AM& m) { m.runChangeCloseRepeat (2, 6, nullptr); }, 0x3700a,
              describe<ChangeCloseRepeatAction::ActionContext> ([] (auto& c) { return fields (c.measureNumber, c.count, c.undoRecord); }), "6 2 -" },
            { "runClearBeat", [] (AM& m) { m.runClearBeat(); }, 0x38000, nullptr, "" },
            { "runMoveBeatsLeft", [] (AM& m) { m.runMoveBeatsLeft(); }, 0x38001, nullptr, "" },
            { "runMoveBeatsRight", [] (AM& m) { m.runMoveBeatsRight(); }, 0x38002, nullptr, "" },
            { "runChangeText", [] (AM& m) { m.runChangeText ("la", false, nullptr); }, 0x38003, describe<ChangeTextAction::ActionContext> ([] (auto& c) { return fields (c.text, c.clear, c.undoRecord); }), "'la' no -" },
            { "runChangeText clearing", [] (AM& m) { m.runChangeText ({}, true, nullptr); }, 0x38003, describe<ChangeTextAction::ActionContext> ([] (auto& c) { return fields (c.text, c.clear); }), "'' yes" },
            { "runChangeChord", [chord] (AM& m) { m.runChangeChord (chord, false, nullptr); }, 0x38004, describe<ChangeChordAction::ActionContext> ([] (auto& c) { return fields (c.chord, c.remove, c.undoRecord); }), "set no -" },
            { "runChangeChord clearing", [] (AM& m) { m.runChangeChord ({}, true, nullptr); }, 0x38004, describe<ChangeChordAction::ActionContext> ([] (auto& c) { return fields (c.chord, c.remove); }), "- yes" },
            { "runChangeDuration", [] (AM& m) { m.runChangeDuration (16); }, 0x38005, describe<ChangeDurationAction::ActionContext> ([] (auto& c) { return fields (c.value, c.undoRecord); }), "16 -" },
            { "runChangeDotted", [] (AM& m) { m.runChangeDotted(); }, 0x3800d, nullptr, "" },
            { "runChangeDoubleDotted", [] (AM& m) { m.runChangeDoubleDotted(); }, 0x3800e, nullptr, "" },
            { "runChangeTied", [] (AM& m) { m.runChangeTied(); }, 0x3800f, nullptr, "" },
            { "runChangeDivisionType", [] (AM& m) { m.runChangeDivisionType (3, 2, nullptr); }, 0x38010,
              describe<ChangeDivisionTypeAction::ActionContext> ([] (auto& c) { return fields (c.enters, c.times, c.undoRecord); }), "3 2 -" },
            { "runChangeDynamic", [] (AM& m) { m.runChangeDynamic (111); }, 0x38011, describe<ChangeDynamicAction::ActionContext> ([] (auto& c) { return fields (c.value, c.undoRecord); }), "111 -" },
            { "runBeatToggleAccented", [] (AM& m) { m.runBeatToggleAccented(); }, 0x3801a, nullptr, "" },
            { "runBeatToggleHAccented", [] (AM& m) { m.runBeatToggleHAccented(); }, 0x3801b, nullptr, "" },
            { "runChangeDownstroke", [] (AM& m) { m.runChangeDownstroke (8, 1, nullptr); }, 0x3801c,
              describe<ChangeDownstrokeAction::ActionContext> ([] (auto& c) { return fields (c.value, c.direction, c.undoRecord); }), "8 1 -" },
            { "runToggleDownPick", [] (AM& m) { m.runToggleDownPick(); }, 0x3801e, nullptr, "" },
            { "runToggleUpPick", [] (AM& m) { m.runToggleUpPick(); }, 0x3801f, nullptr, "" },
            { "runAddNote", [voice, note] (AM& m) { m.runAddNote (voice, note, Duration (8), 1234, 95, 1); }, 0x39000,
              describe<AddNoteAction::ActionContext> ([] (auto& c) { return fields (c.voice, c.note, c.duration, c.position, c.velocity, c.audition, c.undoRecord); }), "set set 1/8 1234 95 yes -" },
            { "runInsertNote", [measure] (AM& m) { m.runInsertNote (measure, 2, 4800, 960, 3); }, 0x39001,
              describe<InsertNoteAction::ActionContext> ([] (auto& c) { return fields (c.measure, c.midiValue, c.start, c.length, c.velocity, c.audition, c.undoRecord); }), "set 2 4800 960 3 yes -" },
            { "runRemoveNote of the caret", [] (AM& m) { m.runRemoveNote ({}); }, 0x39002, describe<RemoveNoteAction::ActionContext> ([caretNote] (auto& c) { return fields (c.note == caretNote, c.undoRecord); }), "yes -" },
            { "runAddNoteByFret pad", [] (AM& m) { m.runAddNoteByFret (3, true); }, 0x39010,
              describe<AddNoteByFretBase::ActionContext> ([] (auto& c) { return fields (c.digit, c.audition, c.undoRecord); }), "3 yes -" },
            { "runAddNoteByFret keys", [] (AM& m) { m.runAddNoteByFret (3, false); }, 0x39006,
              describe<AddNoteByFretBase::ActionContext> ([] (auto& c) { return fields (c.digit, c.audition, c.undoRecord); }), "3 yes -" },
            { "runAddNoteByScore", [] (AM& m) { m.runAddNoteByScore(); }, 0x39017, nullptr, "" },
            { "runStringDown", [] (AM& m) { m.runStringDown(); }, 0x39018, nullptr, "" },
            { "runStringUp", [] (AM& m) { m.runStringUp(); }, 0x39019, nullptr, "" },
            { "runSemitoneUp", [] (AM& m) { m.runSemitoneUp(); }, 0x3901a, nullptr, "" },
            { "runSemitoneDown", [] (AM& m) { m.runSemitoneDown(); }, 0x3901b, nullptr, "" },
            { "runEffectChangeGhost", [] (AM& m) { m.runEffectChangeGhost(); }, 0x3a000, describe<EditActionContext> (undoOnly), "-" },
            { "runEffectChangeAccented", [] (AM& m) { m.runEffectChangeAccented(); }, 0x3a001, nullptr, "" },
            { "runEffectChangeHeavilyAccented", [] (AM& m) { m.runEffectChangeHeavilyAccented(); }, 0x3a002, nullptr, "" },
            { "runEffectChangeStaccato", [] (AM& m) { m.runEffectChangeStaccato(); }, 0x3a003, nullptr, "" },
            { "runEffectChangeLegato", [] (AM& m) { m.runEffectChangeLegato(); }, 0x3a004, nullptr, "" },
            { "runEffectChangeVibrato", [] (AM& m) { m.runEffectChangeVibrato(); }, 0x3a005, nullptr, "" },
            { "runEffectChangeDead", [] (AM& m) { m.runEffectChangeDead(); }, 0x3a006, nullptr, "" },
            { "runEffectChangeHammer", [] (AM& m) { m.runEffectChangeHammer(); }, 0x3a007, nullptr, "" },
            { "runEffectChangeLetRing", [] (AM& m) { m.runEffectChangeLetRing(); }, 0x3a008, nullptr, "" },
            { "runEffectChangePalmMute", [] (AM& m) { m.runEffectChangePalmMute(); }, 0x3a009, nullptr, "" },
            { "runEffectChangeTapping", [] (AM& m) { m.runEffectChangeTapping(); }, 0x3a00a, nullptr, "" },
            { "runEffectChangeSlapping", [] (AM& m) { m.runEffectChangeSlapping(); }, 0x3a00b, nullptr, "" },
            { "runEffectChangePopping", [] (AM& m) { m.runEffectChangePopping(); }, 0x3a00c, nullptr, "" },
            { "runEffectChangeBend", [bend] (AM& m) { m.runEffectChangeBend (bend); }, 0x3a00d, describe<EffectChangeBendAction::ActionContext> ([] (auto& c) { return fields (c.effect, c.undoRecord); }), "set -" },
            { "runEffectChangeTremoloBar removing", [] (AM& m) { m.runEffectChangeTremoloBar ({}); }, 0x3a00e, describe<EffectChangeTremoloBarAction::ActionContext> ([] (auto& c) { return fields (c.effect, c.undoRecord); }), "- -" },
            { "runEffectChangeGrace", [grace] (AM& m) { m.runEffectChangeGrace (grace); }, 0x3a00f, describe<EffectChangeGraceAction::ActionContext> ([] (auto& c) { return fields (c.effect, c.undoRecord); }), "set -" },
            { "runEffectChangeHarmonic", [] (AM& m) { m.runEffectChangeHarmonic ({}); }, 0x3a010, nullptr, "" },
            { "runEffectChangeTrill", [] (AM& m) { m.runEffectChangeTrill ({}); }, 0x3a011, nullptr, "" },
            { "runEffectChangeTremoloPicking", [] (AM& m) { m.runEffectChangeTremoloPicking ({}); }, 0x3a012, nullptr, "" },
            { "runEffectChangeSlide", [] (AM& m) { m.runEffectChangeSlide(); }, 0x3a013, nullptr, "" },
            { "runEffectChangeFadeIn", [] (AM& m) { m.runEffectChangeFadeIn(); }, 0x3a014, nullptr, "" },
            { "runEffectChangeFadeOut", [] (AM& m) { m.runEffectChangeFadeOut(); }, 0x3a015, nullptr, "" },

            { "runFileNew", [] (AM& m) { m.runFileNew(); }, 0x30000, nullptr, "" },
            { "runFileOpen", [] (AM& m) { m.runFileOpen(); }, 0x30004, nullptr, "" },
            { "runFileSave", [] (AM& m) { m.runFileSave(); }, 0x30005, nullptr, "" },
            { "runFileSaveAs", [] (AM& m) { m.runFileSaveAs(); }, 0x30006, nullptr, "" },
            { "runFileExport", [] (AM& m) { m.runFileExport(); }, 0x30007, nullptr, "" },
            { "runFilePrint", [] (AM& m) { m.runFilePrint(); }, 0x30008, nullptr, "" },
            { "runFileProperties", [] (AM& m) { m.runFileProperties(); }, 0x30009, nullptr, "" },
            { "runFileExit", [] (AM& m) { m.runFileExit(); }, 0x3000a, nullptr, "" },
            { "runOptions", [] (AM& m) { m.runOptions(); }, 0x31100, nullptr, "" },
            { "runOptionsDevices", [] (AM& m) { m.runOptionsDevices(); }, 0x31101, nullptr, "" },
            { "runOptionsPlugins", [] (AM& m) { m.runOptionsPlugins(); }, 0x31102, nullptr, "" },
            { "runOptionsRecording", [] (AM& m) { m.runOptionsRecording(); }, 0x31104, nullptr, "" },
            { "runOptionsPrefs", [] (AM& m) { m.runOptionsPrefs(); }, 0x31105, nullptr, "" },
            { "runOptionsKeys", [] (AM& m) { m.runOptionsKeys(); }, 0x31106, nullptr, "" },
            { "runOptionsPlayAlong", [] (AM& m) { m.runOptionsPlayAlong(); }, 0x31107, nullptr, "" },
            { "runViewSetColorTheme", [] (AM& m) { m.runViewSetColorTheme(); }, 0x32006, nullptr, "" },
            { "runViewSetDarkTheme", [] (AM& m) { m.runViewSetDarkTheme(); }, 0x32008, nullptr, "" },
            { "runShowScore", [] (AM& m) { m.runShowScore(); }, 0x3200a, nullptr, "" },
            { "runShowTablature", [] (AM& m) { m.runShowTablature(); }, 0x3200b, nullptr, "" },
            { "runCompactView", [] (AM& m) { m.runCompactView(); }, 0x3200c, nullptr, "" },
            { "runShowChordDiagram", [] (AM& m) { m.runShowChordDiagram(); }, 0x3200d, nullptr, "" },
            { "runShowChordName", [] (AM& m) { m.runShowChordName(); }, 0x3200e, nullptr, "" },
            { "runViewSongRemarks", [] (AM& m) { m.runViewSongRemarks(); }, 0x3200f, nullptr, "" },
            { "runViewToggleTrackWnd", [] (AM& m) { m.runViewToggleTrackWnd(); }, 0x32010, nullptr, "" },
            { "runViewToggleBarWnd", [] (AM& m) { m.runViewToggleBarWnd(); }, 0x32011, nullptr, "" },
            { "runViewToggleBeatWnd", [] (AM& m) { m.runViewToggleBeatWnd(); }, 0x32012, nullptr, "" },
            { "runViewToggleNoteWnd", [] (AM& m) { m.runViewToggleNoteWnd(); }, 0x32013, nullptr, "" },
            { "runViewTogglePianoWnd", [] (AM& m) { m.runViewTogglePianoWnd(); }, 0x32014, nullptr, "" },
            { "runViewToggleFretboardWnd", [] (AM& m) { m.runViewToggleFretboardWnd(); }, 0x32015, nullptr, "" },
            { "runViewToggleMatrixWnd", [] (AM& m) { m.runViewToggleMatrixWnd(); }, 0x32016, nullptr, "" },
            { "runViewToggleTimelineWnd", [] (AM& m) { m.runViewToggleTimelineWnd(); }, 0x32018, nullptr, "" },
            { "runViewTogglePedalboarsWnd", [] (AM& m) { m.runViewTogglePedalboarsWnd(); }, 0x32019, nullptr, "" },
            { "runViewToggleMixerWnd", [] (AM& m) { m.runViewToggleMixerWnd(); }, 0x3201b, nullptr, "" },
            { "runViewToggleTablatureWindow", [] (AM& m) { m.runViewToggleTablatureWindow(); }, 0x3201c, nullptr, "" },
            { "runTimelineShowWaveform", [] (AM& m) { m.runTimelineShowWaveform(); }, 0x3201e, describe<TimelineShowWaveformAction::ActionContext> ([] (auto& c) { return fields (c.show); }), "yes" },
            { "runViewSetEditorView", [] (AM& m) { m.runViewSetEditorView(); }, 0x3201f, nullptr, "" },
            { "runViewSetPlayer3DView", [] (AM& m) { m.runViewSetPlayer3DView(); }, 0x32021, nullptr, "" },
            { "runViewSetPlayerScoreView", [] (AM& m) { m.runViewSetPlayerScoreView(); }, 0x32022, nullptr, "" },
            { "runSetLeftHandFretboard", [] (AM& m) { m.runSetLeftHandFretboard (true); }, 0x32023, describe<SetLeftHandFretboardAction::ActionContext> ([] (auto& c) { return fields (c.newState); }), "yes" },
            { "runSetColorCodedTabs", [] (AM& m) { m.runSetColorCodedTabs (true); }, 0x32024, nullptr, "" },
            { "runSet3dStringsReversed", [] (AM& m) { m.runSet3dStringsReversed (false); }, 0x32025, nullptr, "" },
            { "runCatchPlayhead", [] (AM& m) { m.runCatchPlayhead(); }, 0x32026, nullptr, "" },
            { "runTransportPlay", [] (AM& m) { m.runTransportPlay(); }, 0x33000, nullptr, "" },
            { "runTransportStop", [] (AM& m) { m.runTransportStop(); }, 0x33001, nullptr, "" },
            { "runTransportSeekBackward", [] (AM& m) { m.runTransportSeekBackward(); }, 0x33002, nullptr, "" },
            { "runTransportSeekForward", [] (AM& m) { m.runTransportSeekForward(); }, 0x33003, nullptr, "" },
            { "runTransportSeekFirst", [] (AM& m) { m.runTransportSeekFirst(); }, 0x33004, describe<TransportSeekFirstAction::ActionContext> ([] (auto& c) { return fields (c.undoRecord, c.secondUndoRecord); }), "- -" },
            { "runTransportSeekLast", [] (AM& m) { m.runTransportSeekLast(); }, 0x33005, nullptr, "" },
            { "runToggleCountdown", [] (AM& m) { m.runToggleCountdown(); }, 0x33007, nullptr, "" },
            { "runTransportLoop", [] (AM& m) { m.runTransportLoop (MidiPlayerMode(), false, nullptr); }, 0x33008, nullptr, "" },
            { "runPlayTempo", [] (AM& m) { m.runPlayTempo (80); }, 0x33009, describe<PlayTempoAction::ActionContext> ([] (auto& c) { return fields (c.newRate, c.oldRate); }), "80 -1" },
            { "runScoreTrackRemove", [] (AM& m) { m.runScoreTrackRemove (2); }, 0x36001, nullptr, "" },
            { "runScoreTrackClone", [] (AM& m) { m.runScoreTrackClone(); }, 0x36002, nullptr, "" },
            { "runScoreTrackGoFirst", [] (AM& m) { m.runScoreTrackGoFirst(); }, 0x36003, nullptr, "" },
            { "runScoreTrackGoLast", [] (AM& m) { m.runScoreTrackGoLast(); }, 0x36004, nullptr, "" },
            { "runScoreTrackGoNext", [] (AM& m) { m.runScoreTrackGoNext(); }, 0x36005, nullptr, "" },
            { "runScoreTrackGoPrev", [] (AM& m) { m.runScoreTrackGoPrev(); }, 0x36006, nullptr, "" },
            { "runScoreTrackMoveDown", [] (AM& m) { m.runScoreTrackMoveDown(); }, 0x36007, nullptr, "" },
            { "runScoreTrackMoveUp", [] (AM& m) { m.runScoreTrackMoveUp(); }, 0x36008, nullptr, "" },
            { "runScoreTrackMute", [track] (AM& m) { m.runScoreTrackMute (track); }, 0x36009, describe<ScoreTrackMuteAction::ActionContext> ([] (auto& c) { return fields (c.trackNumber); }), "2" },
            { "runScoreTrackMute of no track", [] (AM& m) { m.runScoreTrackMute ({}); }, 0x36009, describe<ScoreTrackMuteAction::ActionContext> ([] (auto& c) { return fields (c.trackNumber); }), "-1" },
            { "runScoreTrackSolo", [track] (AM& m) { m.runScoreTrackSolo (track); }, 0x3600a, nullptr, "" },
            { "runScoreTrackGoTo", [] (AM& m) { m.runScoreTrackGoTo (2); }, 0x36010, describe<ScoreTrackGoToAction::ActionContext> ([] (auto& c) { return fields (c.trackLeft, c.trackNumber); }), "-1 2" },
            { "runScoreTrackCollapse", [] (AM& m) { m.runScoreTrackCollapse (1); }, 0x36011, nullptr, "" },
            { "runScoreTrackTimeOffset", [] (AM& m) { m.runScoreTrackTimeOffset (1, 0.25); }, 0x36019,
              describe<ScoreTrackTimeOffsetAction::ActionContext> ([] (auto& c) { return fields (c.trackNumber, c.timeOffset, c.undoRecord); }), "1 0.25 -" },
            { "runSarnsetImportFromXml", [] (AM& m) { m.runSarnsetImportFromXml ("sets.xml"); }, 0x3b100,
              describe<SarnsetImportFromXmlAction::ActionContext> ([] (auto& c) { return fields (c.xmlText, c.previousList); }), "'sets.xml' '_empty_'" },
            { "runRecorderStart", [] (AM& m) { m.runRecorderStart(); }, 0x3b200, nullptr, "" },
            { "runRecorderStop", [] (AM& m) { m.runRecorderStop(); }, 0x3b201, nullptr, "" },
            { "runRecorderToggle", [] (AM& m) { m.runRecorderToggle(); }, 0x3b202, nullptr, "" },
            { "runRecorderOptions without presets", [] (AM& m) { m.runRecorderOptions (nullptr); }, 0x31104, nullptr, "" },
            { "runTranspose", [] (AM& m) { m.runTranspose (2, -3, true, false); }, 0x3c001,
              describe<TransposeAction::ActionContext> ([] (auto& c) { return fields (c.scope, c.semitones, c.keepStrings, c.transposeChords, c.undoRecord); }), "2 -3 yes no -" },
            { "runHelp", [] (AM& m) { m.runHelp(); }, 0x3d000, nullptr, "" },
            { "runHelpUserGuide", [] (AM& m) { m.runHelpUserGuide(); }, 0x3d001, nullptr, "" },
            { "runHelpFeedback", [] (AM& m) { m.runHelpFeedback(); }, 0x3d002, nullptr, "" },
            { "runHelpCheckUpdates", [] (AM& m) { m.runHelpCheckUpdates(); }, 0x3d003, nullptr, "" },
            { "runHelpAbout", [] (AM& m) { m.runHelpAbout(); }, 0x3d004, nullptr, "" },
            { "runTrackToggleVisible", [] (AM& m) { m.runTrackToggleVisible (2); }, 0x3d005, describe<TrackBaseAction::ActionContext> ([] (auto& c) { return fields (c.trackNumber); }), "2" },
            { "runTrackToggleCollapse", [] (AM& m) { m.runTrackToggleCollapse (2); }, 0x3d006, describe<TrackBaseAction::ActionContext> ([] (auto& c) { return fields (c.trackNumber); }), "2" },
            { "runTrackToggleMute", [] (AM& m) { m.runTrackToggleMute (2); }, 0x3d007, describe<TrackToggleMuteAction::ActionContext> ([] (auto& c) { return fields (c.trackNumber, c.flag); }), "2 no" },
            { "runTrackToggleSolo", [] (AM& m) { m.runTrackToggleSolo (2); }, 0x3d008, nullptr, "" },
            { "runTrackToggleLock", [] (AM& m) { m.runTrackToggleLock (2); }, 0x3d009, describe<TrackBaseAction::ActionContext> ([] (auto& c) { return fields (c.trackNumber); }), "2" },
            { "runTrackSetGain", [] (AM& m) { m.runTrackSetGain (1, 0.5f, 1.0f); }, 0x3d00a, nullptr, "" },
            { "runTrackSetPan", [] (AM& m) { m.runTrackSetPan (1, 0.5f, 1.0f); }, 0x3d00b, nullptr, "" },
            { "runTrackSetVolume", [] (AM& m) { m.runTrackSetVolume (1, 0.5f, 1.0f); }, 0x3d00c,
              describe<TrackSetVolumeAction::ActionContext> ([] (auto& c) { return fields (c.trackNumber, c.newValue, c.oldValue); }), "1 0.5 1" },
            { "runTrackSetName", [] (AM& m) { m.runTrackSetName (1, "Lead"); }, 0x3d00e, describe<TrackSetNameAction::ActionContext> ([] (auto& c) { return fields (c.trackNumber, c.oldName, c.newName); }), "1 '' 'Lead'" },
            { "runTrackSetColour", [] (AM& m) { m.runTrackSetColour (1, 0xff00ff00); }, 0x3d00f,
              describe<TrackSetColourAction::ActionContext> ([] (auto& c) { return fields (c.trackNumber, c.oldColour, c.newColour); }), "1 0xdf9a0 0xff00ff00" },
            { "runAudioTrackVisibly", [] (AM& m) { m.runAudioTrackVisibly(); }, 0x3d010, describe<TrackBaseAction::ActionContext> ([] (auto& c) { return fields (c.trackNumber); }), "-32" },
            { "runAudioTrackAddData", [] (AM& m) { m.runAudioTrackAddData ("take.wav"); }, 0x3d012,
              describe<AudioTrackAddDataAction::AddTrackAudioContext> ([] (auto& c) { return fields (c.backingTrackIndex, c.file, c.undoRecord); }), "0 'take.wav' -" },
            { "runAudioTrackRemoveData", [] (AM& m) { m.runAudioTrackRemoveData(); }, 0x3d013,
              describe<AudioTrackRemoveDataAction::RemoveTrackAudioContext> ([] (auto& c) { return fields (c.backingTrackIndex, c.undoRecord, c.secondUndoRecord); }), "0 - -" },
            { "runTrackChannelRouteNormal", [] (AM& m) { m.runTrackChannelRouteNormal (2); }, 0x3d014, describe<TrackInputModeAction::ActionContext> ([] (auto& c) { return fields (c.trackNumber, c.oldMode, c.newMode); }), "2 -1 0" },
            { "runTrackChannelRouteLeft", [] (AM& m) { m.runTrackChannelRouteLeft (2); }, 0x3d015, describe<TrackInputModeAction::ActionContext> ([] (auto& c) { return fields (c.trackNumber, c.oldMode, c.newMode); }), "2 -1 1" },
            { "runTrackChannelRouteRight", [] (AM& m) { m.runTrackChannelRouteRight (2); }, 0x3d016, describe<TrackInputModeAction::ActionContext> ([] (auto& c) { return fields (c.trackNumber, c.oldMode, c.newMode); }), "2 -1 2" },
            { "runAudioTrackTimeOffset", [] (AM& m) { m.runAudioTrackTimeOffset (1.5); }, 0x3d017,
              describe<AudioTrackTimeOffsetAction::ActionContext> ([] (auto& c) { return fields (c.backingTrackIndex, c.newOffset, c.oldOffset, c.applied); }), "0 1.5 1.5 no" },
            { "runVornTrackVisibly", [] (AM& m) { m.runVornTrackVisibly(); }, 0x3d018, describe<TrackBaseAction::ActionContext> ([] (auto& c) { return fields (c.trackNumber); }), "-8" },
            { "runVornTrackAddPreset", [fxSet] (AM& m) { m.runVornTrackAddPreset (-8, fxSet, 4); }, 0x3d019,
              describe<VornTrackSetPresetAction::ActionContext> ([] (auto& c) { return fields (c.trackNumber, c.measureNumber, c.presetIndex, c.preset, c.undoRecord); }), "-8 4 -1 set -" },
            { "runVornTrackRemovePreset", [] (AM& m) { m.runVornTrackRemovePreset (-8, 4); }, 0x3d02b,
              describe<VornTrackSetPresetAction::ActionContext> ([] (auto& c) { return fields (c.trackNumber, c.measureNumber, c.presetIndex, c.preset, c.undoRecord); }), "-8 4 -1 - -" },
            { "runMetronomeToggleMute", [] (AM& m) { m.runMetronomeToggleMute(); }, 0x3d023, describe<TrackToggleMuteAction::ActionContext> ([] (auto& c) { return fields (c.trackNumber, c.flag); }), "-3 no" },
            { "runMetronomeSoundType", [] (AM& m) { m.runMetronomeSoundType (-3, 2); }, 0x3d024, describe<TrackInputModeAction::ActionContext> ([] (auto& c) { return fields (c.trackNumber, c.oldMode, c.newMode); }), "-3 -1 2" },
            { "runTrackCollapseAll", [] (AM& m) { m.runTrackCollapseAll(); }, 0x3d027,
              describe<TrackCollapseExpandAllAction::ActionContext> ([] (auto& c) { return fields (c.collapse, c.statesBefore, c.statesToApply); }), "yes {} {}" },
            { "runTrackExpandAll", [] (AM& m) { m.runTrackExpandAll(); }, 0x3d028,
              describe<TrackCollapseExpandAllAction::ActionContext> ([] (auto& c) { return fields (c.collapse, c.statesBefore, c.statesToApply); }), "no {} {}" },
            { "runVornShowTunerPopup", [] (AM& m) { m.runVornShowTunerPopup(); }, 0x3d02c, nullptr, "" },
        };

        for (const auto& row : rows)
        {
            SCOPED_TRACE (row.name);
            posts.contexts.clear();
            row.run (*manager);
            EXPECT_TRUE (posts.contexts.empty());           // nothing before the loop turns
            drainMessages();

            ASSERT_EQ (posts.contexts.size(), 1u);
            const auto& context = *posts.contexts[0];
            EXPECT_EQ (context.getActionId(), row.id) << juce::String::toHexString (context.getActionId());
            EXPECT_NE (manager->findAction (row.id), nullptr);

            if (row.describeContext != nullptr)
            {
                EXPECT_EQ (row.describeContext (context), row.expected);
            }
        }

        EXPECT_EQ (findCallOut(), nullptr);
    }

    TEST_F (RunOperationsTest, WithoutACaretMeasureTheGivenNumberOrNoneIsPosted)
    {
        doc->setSong (std::make_shared<Song> (*doc->getSongManager()->getFactory()));   // an empty song: the caret is on no measure
        ASSERT_EQ (doc->getCaret()->getMeasure(), nullptr);

        manager->runGotoMarker (0);
        manager->runGotoNextMarker();
        drainMessages();

        ASSERT_EQ (posts.contexts.size(), 2u);
        EXPECT_EQ (std::dynamic_pointer_cast<GotoMarkerAction::ActionContext> (posts.contexts[0])->measureNumber, 0);
        EXPECT_EQ (std::dynamic_pointer_cast<GotoNextMarkerAction::ActionContext> (posts.contexts[1])->measureNumber, -1);
    }

    // Every dialog path: opens where the row says (a call-out with an arrow at the anchor, one
    // without over the main window, or a modal window), posts nothing, and while the command is
    // unavailable opens nothing unless the operation skips that test.
    TEST_F (RunOperationsTest, DialogPathsOpenTheirDialogOnlyWhenTheCommandIsEnabled)
    {
        enum Where { atAnchor, overMainWindow, modalWindow };
        using Check = std::function<bool (juce::Component&)>;

        struct Row
        {
            const char* name;
            std::function<void (ActionManager&, juce::Component*)> run;
            Where where;
            bool enabledTest;
            Check isExpectedDialog;
        };

        auto track = doc->getSong()->getScoreTracks()[0];
        doc->getRecorder().setRecordingPresets ({});

        using AM = ActionManager;
        using C = juce::Component;

        const std::vector<Row> rows {
            { "runPasteSpecial", [] (AM& m, C*) { m.runPasteSpecial (0, false); }, overMainWindow, true, [] (C& c) { return dynamic_cast<PasteSpecialAction::Dialog*> (&c) != nullptr; } },
            { "runGoto", [] (AM& m, C* a) { m.runGoto (0, a); }, atAnchor, true, [] (C& c) { return dynamic_cast<GotoAction::Dialog*> (&c) != nullptr; } },
            { "runAddMarkerDialog", [] (AM& m, C* a) { m.runAddMarkerDialog (a); }, atAnchor, true,
              [] (C& c) { auto* d = dynamic_cast<EditMarkerDialog*> (&c); return d != nullptr && d->getActionId() == 0x35000 && d->getMeasureNumber() == -1; } },
            { "runEditMarkerDialog at the caret", [] (AM& m, C* a) { m.runEditMarkerDialog (a, 0); }, atAnchor, true,
              [] (C& c) { auto* d = dynamic_cast<EditMarkerDialog*> (&c); return d != nullptr && d->getActionId() == 0x35001 && d->getMeasureNumber() == caretMeasure; } },
            { "runEditMarkerDialog given", [] (AM& m, C* a) { m.runEditMarkerDialog (a, 3); }, atAnchor, false,
              [] (C& c) { auto* d = dynamic_cast<EditMarkerDialog*> (&c); return d != nullptr && d->getMeasureNumber() == 3; } },
            { "runAddMeasure", [] (AM& m, C*) { m.runAddMeasure (0, 4); }, overMainWindow, false, [] (C& c) { return dynamic_cast<AddMeasureAction::Dialog*> (&c) != nullptr; } },
            { "runAddMeasureDialog", [] (AM& m, C* a) { m.runAddMeasureDialog (a); }, atAnchor, false, [] (C& c) { return dynamic_cast<AddMeasureAction::Dialog*> (&c) != nullptr; } },
            { "runChangeClef", [] (AM& m, C* a) { m.runChangeClef (-1, a); }, atAnchor, true,
              [] (C& c) { auto* d = dynamic_cast<ChangeClefAction::Dialog*> (&c);
                          return d != nullptr && d->getButtonRow().size() == 1 && dynamic_cast<ClefPanel*> (d->getContent()) != nullptr; } },
            { "runChangeTempo", [] (AM& m, C* a) { m.runChangeTempo (140, 0, 5, a); }, atAnchor, true,
              [] (C& c) { auto* d = dynamic_cast<ChangeTempoAction::Dialog*> (&c); return d != nullptr && d->getStartTempo() == 140; } },
            { "runChangeTimeSignature", [] (AM& m, C* a) { m.runChangeTimeSignature (6, 8, 0, a); }, atAnchor, true,
              [] (C& c) { auto* d = dynamic_cast<ChangeTimeSignatureAction::Dialog*> (&c); return d != nullptr && d->getStartNumerator() == 6 && d->getStartDenominator() == 8; } },
            { "runChangeKeySign", [] (AM& m, C* a) { m.runChangeKeySign (-1, 2, 3, a); }, atAnchor, true,
              [] (C& c) { auto* d = dynamic_cast<ChangeKeySignAction::Dialog*> (&c); return d != nullptr && d->getTrackNumber() == 2 && d->getMeasureNumber() == 3; } },
            { "runChangeTripletFeel", [] (AM& m, C* a) { m.runChangeTripletFeel (-1, 4, a); }, atAnchor, true,
              [] (C& c) { auto* d = dynamic_cast<ChangeTripletFeelAction::Dialog*> (&c); return d != nullptr && d->measureNumber == 4; } },
            { "runChangeAltRepeat", [] (AM& m, C* a) { m.runChangeAltRepeat (-1, 4, a); }, atAnchor, true, [] (C& c) { return dynamic_cast<ChangeAltRepeatAction::Dialog*> (&c) != nullptr; } },
            { "runChangeCloseRepeat", [] (AM& m, C* a) { m.runChangeCloseRepeat (-1, 4, a); }, atAnchor, true, [] (C& c) { return dynamic_cast<ChangeCloseRepeatAction::Dialog*> (&c) != nullptr; } },
            { "runChangeText", [] (AM& m, C* a) { m.runChangeText ({}, false, a); }, atAnchor, true, [] (C& c) { return dynamic_cast<ChangeTextAction::Dialog*> (&c) != nullptr; } },
            { "runChangeChord", [] (AM& m, C* a) { m.runChangeChord ({}, false, a); }, atAnchor, true, [] (C& c) { return dynamic_cast<ChangeChordAction::Dialog*> (&c) != nullptr; } },
            { "runChangeDuration, whatever the caller", [] (AM& m, C*) { m.runChangeDuration (-1); }, overMainWindow, true,
              [] (C& c) { auto* d = dynamic_cast<ChangeDurationAction::Dialog*> (&c);
                          return d != nullptr && d->getButtonRow().size() == 1 && d->getButtonRow()[0]->getButtonText() == "Close"
                                 && dynamic_cast<DurationComboSelector*> (d->getContent()) != nullptr; } },
            { "runChangeDivisionType", [] (AM& m, C* a) { m.runChangeDivisionType (-1, 2, a); }, atAnchor, true, [] (C& c) { return dynamic_cast<ChangeDivisionTypeAction::Dialog*> (&c) != nullptr; } },
            { "runChangeDynamic", [] (AM& m, C*) { m.runChangeDynamic (-1); }, overMainWindow, true, [] (C& c) { return dynamic_cast<ChangeDynamicAction::Dialog*> (&c) != nullptr; } },
            { "runChangeDownstroke", [] (AM& m, C* a) { m.runChangeDownstroke (-1, -1, a); }, atAnchor, true,
              [] (C& c) { auto* d = dynamic_cast<ChangeDownstrokeAction::Dialog*> (&c); return d != nullptr && d->getName() == "Brush downstroke" && d->getDuration().getValue() == 4; } },
            { "runChangeUpstroke", [] (AM& m, C* a) { m.runChangeUpstroke (a); }, atAnchor, true,
              [] (C& c) { auto* d = dynamic_cast<ChangeUpstrokeAction::Dialog*> (&c); return d != nullptr && d->getName() == "Brush upstroke"; } },
            { "runEffectChangeBendDialog", [] (AM& m, C* a) { m.runEffectChangeBendDialog (a); }, atAnchor, false, [] (C& c) { return dynamic_cast<EffectChangeBendAction::Dialog*> (&c) != nullptr; } },
            { "runEffectChangeTremoloBarDialog", [] (AM& m, C* a) { m.runEffectChangeTremoloBarDialog (a); }, atAnchor, false, [] (C& c) { return dynamic_cast<EffectChangeTremoloBarAction::Dialog*> (&c) != nullptr; } },
            { "runEffectChangeGraceDialog", [] (AM& m, C* a) { m.runEffectChangeGraceDialog (a); }, atAnchor, false,
              [this] (C& c) { auto* d = dynamic_cast<EffectChangeGraceAction::Dialog*> (&c);
                              const auto& note = doc->getCaret()->getNote();
                              return d != nullptr && d->getEffectEditor().getFretList().getFret() == (note != nullptr ? note->getFret() : 0)
                                     && d->getButtonRow().size() == 3; } },
            { "runEffectChangeHarmonicDialog", [] (AM& m, C* a) { m.runEffectChangeHarmonicDialog (a); }, atAnchor, false, [] (C& c) { return dynamic_cast<ActionDialog*> (&c) != nullptr; } },
            { "runEffectChangeTrillDialog", [] (AM& m, C* a) { m.runEffectChangeTrillDialog (a); }, atAnchor, false, [] (C& c) { return dynamic_cast<ActionDialog*> (&c) != nullptr; } },
            { "runEffectChangeTremoloPickingDialog", [] (AM& m, C* a) { m.runEffectChangeTremoloPickingDialog (a); }, atAnchor, false, [] (C& c) { return dynamic_cast<ActionDialog*> (&c) != nullptr; } },
            { "runScoreTrackAdd", [] (AM& m, C*) { m.runScoreTrackAdd(); }, overMainWindow, true, [] (C& c) { return dynamic_cast<ScoreTrackAddAction::Dialog*> (&c) != nullptr; } },
            { "runScoreTrackProps", [track] (AM& m, C* a) { m.runScoreTrackProps (track, a); }, atAnchor, true,
              [track] (C& c) { auto* d = dynamic_cast<ScoreTrackPropsAction::Dialog*> (&c); return d != nullptr && d->track == track; } },
            { "runRecorderHistory", [] (AM& m, C* a) { m.runRecorderHistory (a); }, atAnchor, false, [] (C& c) { return dynamic_cast<RecorderHistoryAction::Dialog*> (&c) != nullptr; } },
            { "runRecorderOptions with presets", [this] (AM& m, C* a) { doc->getRecorder().setRecordingPresets ({ "Voice" }); m.runRecorderOptions (a); doc->getRecorder().setRecordingPresets ({}); },
              atAnchor, false, [] (C& c) { return dynamic_cast<RecorderOptionsAction::Dialog*> (&c) != nullptr; } },
            { "runScaleSelector", [] (AM& m, C* a) { m.runScaleSelector (a); }, atAnchor, false,
              [] (C& c) { auto* d = dynamic_cast<ScaleSelector*> (&c); return d != nullptr && d->getButtonRow().size() == 2; } },
            { "runScaleSelector without an anchor", [] (AM& m, C*) { m.runScaleSelector (nullptr); }, overMainWindow, false,
              [] (C& c) { auto* d = dynamic_cast<ScaleSelector*> (&c); return d != nullptr && d->getButtonRow().size() == 1; } },
            { "runTransposeDialog", [] (AM& m, C*) { m.runTransposeDialog(); }, overMainWindow, false, [] (C& c) { return dynamic_cast<TransposeAction::Dialog*> (&c) != nullptr; } },
            { "runBpmCaunter", [] (AM& m, C*) { m.runBpmCaunter(); }, overMainWindow, false, [] (C& c) { return dynamic_cast<BpmCaunterAction::Dialog*> (&c) != nullptr; } },
            { "runTrackSetEq", [] (AM& m, C* a) { m.runTrackSetEq (2, a); }, atAnchor, false,
              [] (C& c) { auto* d = dynamic_cast<TrackSetEqAction::Dialog*> (&c); return d != nullptr && d->trackNumber == 2; } },
            { "runTransportLoop asking", [] (AM& m, C* a) { m.runTransportLoop (MidiPlayerMode(), true, a); }, atAnchor, true, [] (C& c) { return dynamic_cast<TransportLoopAction::Dialog*> (&c) != nullptr; } },
            { "runVornTrackAddPresetDialog", [] (AM& m, C*) { m.runVornTrackAddPresetDialog (-8, 3); }, modalWindow, false,
              [] (C& c) { auto* d = dynamic_cast<VornTrackSetPresetAction::ModalDialog*> (&c); return d != nullptr && d->adding && d->measureNumber == 3; } },
            { "runVornTrackEditPresetDialog", [] (AM& m, C*) { m.runVornTrackEditPresetDialog (-8, 3); }, modalWindow, false,
              [] (C& c) { auto* d = dynamic_cast<VornTrackSetPresetAction::ModalDialog*> (&c); return d != nullptr && ! d->adding; } },
        };

        // Paste Special wants something on the clipboard, and editing a marker a marker at the caret.
        manager->removeInterceptor (refuseAll);
        manager->runCopy();
        drainMessages();
        manager->addInterceptor (refuseAll);
        ASSERT_NE (doc->getMeasureClipboard(), nullptr);
        doc->getCaret()->getMeasure()->getHeader()->setMarker (doc->getSongFactory().createMarker());

        for (const bool enabled : { true, false })
        {
            manager->setMask (enabled ? editorMask : 0);

            for (const auto& row : rows)
            {
                SCOPED_TRACE (juce::String (row.name) + (enabled ? "" : ", command unavailable"));
                posts.contexts.clear();
                row.run (*manager, &anchor);
                drainMessages();

                EXPECT_TRUE (posts.contexts.empty());
                const bool opens = enabled || ! row.enabledTest;
                juce::Component* dialog = nullptr;

                if (row.where == modalWindow)
                {
                    auto* window = findDialogWindow();
                    EXPECT_EQ (window != nullptr, opens);
                    dialog = window != nullptr ? window->getContentComponent() : nullptr;
                }
                else
                {
                    auto* callOut = findCallOut();
                    EXPECT_EQ (callOut != nullptr, opens);

                    if (callOut != nullptr)
                    {
                        EXPECT_EQ (callOut->hasArrow(), row.where == atAnchor);
                        dialog = &callOut->getContent();
                    }
                }

                if (dialog != nullptr)
                {
                    EXPECT_TRUE (row.isExpectedDialog (*dialog));
                }

                closeDialogs();
            }
        }
    }

    // The stroke dialogs post through the down-stroke command: Apply with their direction,
    // Clear with none, and the caret beat's stroke seeds them.
    TEST_F (RunOperationsTest, StrokeDialogsPostThroughTheDownstrokeCommand)
    {
        struct Case { bool up; juce::String button; int direction; };

        for (const auto& c : { Case { false, "Apply", -1 }, Case { true, "Apply", 1 }, Case { true, "Clear", 0 } })
        {
            SCOPED_TRACE (c.button + (c.up ? " up" : " down"));
            posts.contexts.clear();

            if (c.up)
                manager->runChangeUpstroke (&anchor);
            else
                manager->runChangeDownstroke (-1, -1, &anchor);

            drainMessages();
            auto* callOut = findCallOut();
            ASSERT_NE (callOut, nullptr);
            auto* dialog = dynamic_cast<StrokeDurationDialog*> (&callOut->getContent());
            ASSERT_NE (dialog, nullptr);
            dialog->getDurationBox().setSelectedId (3);     // the sixteenth

            for (auto* button : dialog->getButtonRow())
                if (button->getButtonText() == c.button)
                    button->triggerClick();

            drainMessages();
            ASSERT_EQ (posts.contexts.size(), 1u);
            auto stroke = std::dynamic_pointer_cast<ChangeDownstrokeAction::ActionContext> (posts.contexts[0]);
            ASSERT_NE (stroke, nullptr);
            EXPECT_EQ (stroke->getActionId(), 0x3801c);
            EXPECT_EQ (stroke->value, 16);
            EXPECT_EQ (stroke->direction, c.direction);
            closeDialogs();
        }
    }
}
