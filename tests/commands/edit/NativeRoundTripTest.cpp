#include "commands/CommandTestSupport.h"
#include "fuzz/support/EditScript.h"
#include "commands/edit/CopyAction.h"
#include "commands/edit/CutAction.h"
#include "commands/edit/PasteSpecialAction.h"

#include "app/ExceptionBase.h"
#include "score/doc/FileFormatManager.h"
#include "score/doc/SongReadHandle.h"
#include "score/doc/SongWriterHandle.h"
#include "score/doc/TabsStream.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

namespace pvl::test
{
    namespace
    {
        juce::MemoryBlock writeNative (SongDoc& doc)
        {
            FileFormatManager registry;
            auto out = std::make_shared<juce::MemoryOutputStream>();
            SongWriterHandle handle;
            handle.songManager = doc.getSongManager();
            handle.song = doc.getSong();
            handle.stream = out;
            handle.format = TabsStream::getNativeFormat();
            registry.write (handle);
            return out->getMemoryBlock();
        }

        std::shared_ptr<Song> readNative (SongDoc& doc, const juce::MemoryBlock& data)
        {
            FileFormatManager registry;
            SongReadHandle handle;
            handle.songManager = doc.getSongManager();
            handle.stream = std::make_shared<juce::MemoryInputStream> (data, true);
            registry.read (handle);
            return handle.song;
        }

        /** The "Score" document of a native file in canonical form, as xmllint writes it. */
        juce::String canonicalScore (const juce::MemoryBlock& archive, const juce::File& folder, const juce::String& name)
        {
            juce::MemoryInputStream in (archive, false);
            juce::ZipFile zip (in);
            const auto* entry = zip.getEntry (TabsStream::songEntryName);

            if (entry == nullptr)
                return "no score entry";

            std::unique_ptr<juce::InputStream> stream (zip.createStreamForEntry (*entry));
            juce::MemoryBlock bytes;
            stream->readIntoMemoryBlock (bytes);

            // The entry ends with a zero byte after the document.
            while (bytes.getSize() > 0 && static_cast<const char*> (bytes.getData())[bytes.getSize() - 1] == 0)
                bytes.setSize (bytes.getSize() - 1);

            const auto file = folder.getChildFile (name + ".xml");
            file.replaceWithData (bytes.getData(), bytes.getSize());

            juce::ChildProcess xmllint;

            if (! xmllint.start (juce::StringArray { "xmllint", "--nonet", "--c14n", file.getFullPathName() }, juce::ChildProcess::wantStdOut))
                return "xmllint did not start";

            const auto text = xmllint.readAllProcessOutput();
            return xmllint.getExitCode() == 0 ? text : "xmllint failed";
        }

        using Family = std::vector<std::function<std::shared_ptr<ActionContextBase> (SongDoc&)>>;

        void place (SongDoc& doc, int track, int measure, int beat, int string)
        {
            auto header = doc.getSongManager()->findMeasureHeader (doc.getSong().get(), measure);
            doc.getCaret()->setPosition (track, header->getStart() + 960 * beat, string, 79);
        }
    }

    // Each family's commands run, then are all undone: the saved "Score" document is the
    // original's, byte for byte in canonical form.
    TEST (NativeRoundTrip, CommandsAndTheirUndosLeaveTheScoreDocument)
    {
        const std::vector<std::pair<const char*, Family>> families {
            { "beat", {
                [] (SongDoc& d) { place (d, 1, 2, 1, 1); return ChangeDurationAction::makeContext (8); },
                [] (SongDoc&)   { return ChangeDottedAction::makeContext(); },
                [] (SongDoc&)   { return ChangeDynamicAction::makeContext (111); },
                [] (SongDoc&)   { return ChangeTextAction::makeContext ("x", false); },
                [] (SongDoc&)   { return ChangeDownstrokeAction::makeContext (16, 1); },
                [] (SongDoc&)   { return MoveBeatsRightAction::makeContext(); },
                [] (SongDoc&)   { return ClearBeatAction::makeContext(); } } },
            { "effects", {
                [] (SongDoc& d) { place (d, 1, 2, 0, 1); return EffectChangeActionBase::makeFlagContext (0x3a005); },
                [] (SongDoc&)   { return EffectChangeActionBase::makeFlagContext (0x3a009); },
                [] (SongDoc& d) { auto t = d.getSongFactory().createEffectTrill(); t->setFret (3); return EffectChangeTrillAction::makeContext (t); },
                [] (SongDoc&)   { return EffectChangeActionBase::makeFlagContext (0x3a006); } } },
            { "measures", {
                [] (SongDoc& d) { place (d, 1, 3, 0, 1); return AddMeasureAction::makeContext (2, 2); },
                [] (SongDoc&)   { return ChangeTimeSignatureAction::makeContext (5, 8); },
                [] (SongDoc&)   { return ChangeTempoAction::makeContext (150, 3, -1); },
                [] (SongDoc&)   { return ChangeKeySignAction::makeContext (3, -1, -1); },
                [] (SongDoc&)   { return ChangeClefAction::makeContext (2); },
                [] (SongDoc&)   { return ChangeAltRepeatAction::makeContext (2, -1); },
                [] (SongDoc&)   { return RemoveMeasureAction::makeContext (false); } } },
            { "notes", {
                [] (SongDoc& d) { place (d, 2, 4, 1, 3); return RemoveNoteAction::makeContext (nullptr); },
                [] (SongDoc& d) { place (d, 1, 4, 2, 3); return SemitoneUpAction::makeContext(); },
                [] (SongDoc&)   { return StringDownAction::makeContext(); },
                [] (SongDoc&)   { return ChangeTiedAction::makeContext(); } } },
            { "markers", {
                [] (SongDoc&)   { return AddMarkerAction::makeContext (8, {}, "Solo", 0xff000000); },
                [] (SongDoc&)   { return EditMarkerAction::makeContext (6, 7, {}, "Bridge", 0xff000000); },
                [] (SongDoc&)   { return RemoveMarkerAction::makeContext (1); } } },
            { "clipboard", {
                [] (SongDoc& d) { place (d, 1, 2, 0, 1); d.getActionManager().perform (CopyAction::makeContext (true), false, false);
                                  place (d, 1, 5, 0, 1); return PasteSpecialAction::makeContext (2, false); },
                [] (SongDoc& d) { place (d, 2, 3, 0, 1); return CutAction::makeContext (false); },
                [] (SongDoc& d) { place (d, 1, 9, 0, 1); return PasteSpecialAction::makeContext (1, true); } } },
        };

        const auto folder = makeTempFolder ("edit_round_trip");

        for (auto& [name, commands] : families)
        {
            SCOPED_TRACE (name);
            auto doc = std::make_shared<TestDoc>();
            edit_script::buildSong (*doc);
            auto& manager = doc->getActionManager();
            const auto original = canonicalScore (writeNative (*doc), folder, juce::String (name) + "_before");
            ASSERT_TRUE (original.startsWith ("<Score")) << original;

            int recorded = 0;

            for (auto& make : commands)
                if (manager.perform (make (*doc), false, false))
                    ++recorded;

            EXPECT_EQ (recorded, (int) commands.size());
            EXPECT_EQ (manager.getHistoryIndex(), recorded);
            EXPECT_NE (canonicalScore (writeNative (*doc), folder, juce::String (name) + "_changed"), original);

            while (manager.getHistoryIndex() > 0)
                ASSERT_TRUE (manager.perform (manager.getHistory()[(size_t) manager.getHistoryIndex() - 1], true, false));

            EXPECT_EQ (canonicalScore (writeNative (*doc), folder, juce::String (name) + "_after"), original);
            manager.clearUndoHistory();
        }
    }

    // A bend applied through its command, saved and read back keeps its points.
    TEST (NativeRoundTrip, AppliedBendSurvivesSaving)
    {
        auto doc = std::make_shared<TestDoc>();
        edit_script::buildSong (*doc);
        place (*doc, 1, 2, 0, 1);
        auto bend = doc->getSongFactory().createEffectBend();
        const std::pair<int, int> points[] { { 0, 0 }, { 3, 4 }, { 6, 4 }, { 12, 0 } };

        for (auto [p, v] : points)
            bend->setPoint (p, v);

        ASSERT_TRUE (doc->getActionManager().perform (EffectChangeBendAction::makeContext (bend), false, false));

        auto reopened = readNative (*doc, writeNative (*doc));
        ASSERT_NE (reopened, nullptr);
        auto& track = dynamic_cast<ScoreTrack&> (*reopened->getScoreTracks()[0]);
        const auto& note = track.getMeasure (1)->getBeats()[0]->getVoice()->getNotes()[0];
        const auto& saved = note->getEffect().getBend();
        ASSERT_NE (saved, nullptr);
        ASSERT_EQ (saved->getNumPoints(), 4);

        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ (saved->getPoints()[(size_t) i].position, points[i].first);
            EXPECT_EQ (saved->getPoints()[(size_t) i].value, points[i].second);
        }
    }
}
