#include "SongViewsTestSupport.h"
#include "commands/framework/ActionManagerHost.h"
#include "score/views/DocEditorsBuilder.h"
#include "support/TestHelpers.h"
#include "ui/UiTestSupport.h"

namespace pvl::test
{
    void SongViewsTest::SetUp()
    {
        ActionManagerHost::install();
        DocEditorsBuilder::install();
        SongViewsHost::setInstance (&host);
        ui::useTheme (false);
    }

    void SongViewsTest::TearDown()
    {
        runMessageLoopFor (20);
        SongViewsHost::setInstance (nullptr);
        DocEditorsHost::setInstance (nullptr);
    }

    std::shared_ptr<PlayableDoc> SongViewsTest::makeDocument()
    {
        auto doc = std::make_shared<PlayableDoc>();
        host.currentDocument = doc;
        return doc;
    }

    void SongViewsTest::recordOneCommand (SongDoc& doc)
    {
        auto& actions = doc.getActionManager();

        if (actions.findAction (NoOpAction::actionId) == nullptr)
            actions.addAction (std::make_shared<ActionCategoty> (99, "Test"), std::make_shared<NoOpAction> (&doc));

        ASSERT_TRUE (actions.perform (std::make_shared<ActionContextBase> (NoOpAction::actionId), false, false));
        ASSERT_TRUE (actions.canUndo());
    }

    juce::File SongViewsTest::makeWavFile (const juce::String& name)
    {
        auto file = makeTempFolder ("wav").getChildFile (name);
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (file.createOutputStream().release(),
                                                                              44100.0, 1, 16, {}, 0));
        juce::AudioBuffer<float> silence (1, 4410);
        silence.clear();
        writer->writeFromAudioSampleBuffer (silence, 0, silence.getNumSamples());
        return file;
    }
}
