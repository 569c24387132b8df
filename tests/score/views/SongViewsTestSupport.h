#pragma once

#include "commands/framework/ActionBase.h"
#include "commands/framework/ActionCategoty.h"
#include "commands/framework/ActionContextBase.h"
#include "commands/framework/ActionEvent.h"
#include "commands/framework/ActionManager.h"
#include "commands/framework/EventListener.h"
#include "commands/framework/EventManager.h"
#include "score/doc/SongDoc.h"
#include "score/views/SongViewsHost.h"
#include "editor/EditorTestSupport.h"
#include "score/views/ViewsTestSupport.h"

#include <gtest/gtest.h>
#include <vector>

namespace pvl::test
{
    /** A views host that records what the views ask of the application. */
    struct RecordingViewsHost : SongViewsHost
    {
        RecordingViewsHost()                            { formats.registerBasicFormats(); }

        bool openFile (const juce::String& path) override               { opened.add (path); return true; }
        bool invokeCommand (int id, bool async) override                { invoked.push_back (id); asyncFlags.push_back (async); return true; }
        juce::Rectangle<int> getMainWindowBounds() override             { return window; }
        std::shared_ptr<SongDoc> getCurrentDocument() override          { return currentDocument; }
        juce::AudioFormatManager& getAudioFormatManager() override      { return formats; }
        bool mainWindowHasOwnMenuBar() override                         { return true; }

        int getActiveViewMode() override
        {
            return forcedViewMode >= 0 ? forcedViewMode : SongViewsHost::getActiveViewMode();
        }

        juce::StringArray opened;
        std::vector<int> invoked;
        std::vector<bool> asyncFlags;
        juce::Rectangle<int> window { 0, 0, 1920, 1080 };
        int forcedViewMode = -1;
        std::shared_ptr<SongDoc> currentDocument;
        juce::AudioFormatManager formats;
    };

    /** An undoable command that does nothing, to fill the undo history. */
    struct NoOpAction : ActionBase
    {
        static constexpr int actionId = 0x3fff0;
        explicit NoOpAction (SongDoc* doc) : ActionBase (doc, "No-op", "test.noop", actionId, 0x1f043) {}
        bool execute (const std::shared_ptr<ActionContextBase>&) override   { return true; }
        void undo (const std::shared_ptr<ActionContextBase>&) override      {}
    };

    /** Installs a recording views host for one test and the document's editors builder. */
    class SongViewsTest : public ::testing::Test
    {
    protected:
        void SetUp() override;
        void TearDown() override;

        /** A new document of the test (playable). */
        std::shared_ptr<PlayableDoc> makeDocument();

        /** Fills the document's undo history with one command. */
        static void recordOneCommand (SongDoc& doc);

        /** A 0.1 s WAV file in a folder of the test. */
        static juce::File makeWavFile (const juce::String& name);

        RecordingViewsHost host;
    };
}
