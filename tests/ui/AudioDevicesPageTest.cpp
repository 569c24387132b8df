#include "UiDriver.h"
#include "UiTestSupport.h"

#include "app/AppBase.h"
#include "platform/FakeAudioDeviceType.h"
#include "support/TestHelpers.h"
#include "ui/BaseLookAndFeel.h"
#include "ui/LobbyAudioDevicesPage.h"

using namespace pvl::test::ui;
using pvl::test::runMessageLoopFor;
using pvl::test::runMessageLoopUntil;

namespace audio_devices_page_test
{
    using AudioPage = cmn::LobbyAudioDevicesPage;
    using ChannelList = AudioPage::ChannelSelectorListBox;

    /** A device manager on the fake device type: twelve inputs, two outputs, rates up to 192 kHz. */
    struct FakeManager
    {
        FakeManager()
        {
            plat::FakeAudioDevice::Options options;
            options.numInputChannels = 12;
            options.numOutputChannels = 2;
            options.sampleRates = { 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 };
            options.realTimePacing = false;
            manager.addAudioDeviceType (std::make_unique<plat::FakeAudioDeviceType> (options));
            const auto error = manager.initialise (2, 2, nullptr, false);
            EXPECT_TRUE (error.isEmpty()) << error;
        }

        ~FakeManager()  { manager.closeAudioDevice(); }

        plat::FakeAudioDevice* device()  { return dynamic_cast<plat::FakeAudioDevice*> (manager.getCurrentAudioDevice()); }

        juce::AudioDeviceManager manager;
    };

    /** The page on screen, as a settings view shows it. */
    struct AudioPageFixture
    {
        explicit AudioPageFixture (bool midi = false)
            : page (1, nullptr, {}, fake.manager, midi), window (page, page.getWidth() + 20, page.getHeight() + 20)
        {
            runMessageLoopFor (30);
        }

        AudioPage::AudioDeviceSettingsPanel& panel()     { return *page.settingsPanel; }

        juce::Array<int> ticked (ChannelList& list)
        {
            juce::Array<int> rows;

            for (int i = 0; i < list.getNumRows(); ++i)
                if (list.isRowOn (i))
                    rows.add (i);

            return rows;
        }

        FakeManager fake;
        AudioPage page;
        TestWindow window;
    };

    /** A device whose sample rate reads as 0. */
    struct ZeroRateDevice : juce::AudioIODevice
    {
        ZeroRateDevice() : juce::AudioIODevice ("Zero", "Test") {}
        juce::StringArray getOutputChannelNames() override              { return { "L", "R" }; }
        juce::StringArray getInputChannelNames() override               { return {}; }
        juce::Array<double> getAvailableSampleRates() override          { return { 48000.0 }; }
        juce::Array<int> getAvailableBufferSizes() override             { return { 240, 480 }; }
        int getDefaultBufferSize() override                             { return 480; }
        juce::String open (const juce::BigInteger&, const juce::BigInteger&, double, int) override { return {}; }
        void close() override                                           {}
        bool isOpen() override                                          { return true; }
        void start (juce::AudioIODeviceCallback*) override              {}
        void stop() override                                            {}
        bool isPlaying() override                                       { return true; }
        juce::String getLastError() override                            { return {}; }
        int getCurrentBufferSizeSamples() override                      { return 480; }
        double getCurrentSampleRate() override                          { return 0.0; }
        int getCurrentBitDepth() override                               { return 32; }
        juce::BigInteger getActiveOutputChannels() const override       { return 3; }
        juce::BigInteger getActiveInputChannels() const override        { return {}; }
        int getOutputLatencyInSamples() override                        { return 0; }
        int getInputLatencyInSamples() override                         { return 0; }
    };

    juce::StringArray itemTexts (juce::ComboBox& box)
    {
        juce::StringArray texts;

        for (int i = 0; i < box.getNumItems(); ++i)
            texts.add (box.getItemText (i));

        return texts;
    }

    void clickTick (ChannelList& list, int row)
    {
        list.scrollToEnsureRowIsOnscreen (row);
        const auto rowArea = list.getRowPosition (row, true);
        mouse::click (list, { 3, rowArea.getCentreY() });
    }
}

using namespace audio_devices_page_test;

TEST (LobbyAudioDevicesPage, ListsTheRowsOfTheFakeDevice)
{
    useTheme (false);
    AudioPageFixture f;
    auto& panel = f.panel();

    ASSERT_NE (f.page.deviceTypeBox, nullptr);
    EXPECT_EQ (itemTexts (*f.page.deviceTypeBox), juce::StringArray ("Fake"));
    EXPECT_EQ (f.page.deviceTypeLabel->getText(), "Technology:");
    EXPECT_EQ (f.page.releaseAudioSwitch->getLabel().getText(), "Release Audio in Background");
    EXPECT_EQ (f.page.midiInputsList, nullptr);

    // One device for input and output: "Device:", no input box, the test button enabled.
    EXPECT_EQ (panel.outputDeviceLabel->getText(), "Device:");
    EXPECT_EQ (panel.inputDeviceBox, nullptr);
    EXPECT_EQ (itemTexts (*panel.outputDeviceBox), juce::StringArray ("Fake Audio Device", "< none >"));
    EXPECT_EQ (panel.outputDeviceBox->getSelectedId(), 1);
    ASSERT_NE (panel.testButton, nullptr);
    EXPECT_TRUE (panel.testButton->isEnabled());

    // Rates above 96 kHz are not offered.
    EXPECT_EQ (itemTexts (*panel.sampleRateBox), juce::StringArray ("44100 Hz", "48000 Hz", "88200 Hz", "96000 Hz"));
    EXPECT_EQ (panel.sampleRateBox->getSelectedId(), juce::roundToInt (f.fake.device()->getCurrentSampleRate()));

    // Channels pair up; "Input 11" and "Input 12" give "Input 11 + 12".
    ASSERT_NE (panel.inputChannelsList, nullptr);
    ASSERT_NE (panel.outputChannelsList, nullptr);
    const auto& inputs = panel.inputChannelsList->getItems();
    ASSERT_EQ (inputs.size(), 6);
    EXPECT_EQ (inputs[0], "Input 1 + 2");
    EXPECT_EQ (inputs[5], "Input 11 + 12");
    EXPECT_EQ (panel.outputChannelsList->getItems(), juce::StringArray ("Output 1 + 2"));
    EXPECT_EQ (panel.inputChannelsLabel->getText(), "Active audio input channels:");

    // The fake device has no control panel: no "Control panel", no "Reset device", and the panel
    // ends two gaps below the buffer-size row.
    EXPECT_EQ (panel.controlPanelButton, nullptr);
    EXPECT_EQ (panel.resetDeviceButton, nullptr);
    EXPECT_EQ (panel.getHeight(), panel.bufferSizeBox->getBottom() + 2 * AudioPage::getGap());

    // Labels sit above their controls, in the page's width.
    EXPECT_EQ (panel.sampleRateLabel->getBottom(), panel.sampleRateBox->getY());
    EXPECT_EQ (f.page.getWidth(), cmn::uiScaleY (40.0f) + cmn::uiScaleY (0.52f));
}

TEST (LobbyAudioDevicesPage, PairNamesKeepTheCommonPrefixOnce)
{
    struct Case { const char* a; const char* b; const char* pair; };
    const Case cases[] = {
        { "Input 1", "Input 2", "Input 1 + 2" },
        { "Input 11", "Input 12", "Input 11 + 12" },
        { "Left", "Right", "Left + Right" },
        { "mic in 3 ", "MIC IN 4", "mic in 3 + 4" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (ChannelList::getNameForChannelPair (c.a, c.b), c.pair) << c.a;
}

TEST (LobbyAudioDevicesPage, ClicksKeepExactlyOnePairTickedOnEachSide)
{
    useTheme (false);
    AudioPageFixture f;
    auto& inputs = *f.panel().inputChannelsList;
    ASSERT_EQ (f.ticked (inputs), juce::Array<int> (0));

    // Clicking another pair moves the tick there; clicking the ticked pair keeps it.
    struct Step { int row; int tickedAfter; };
    const Step steps[] = { { 3, 3 }, { 3, 3 }, { 5, 5 }, { 0, 0 } };

    for (const auto& s : steps)
    {
        clickTick (*f.panel().inputChannelsList, s.row);
        ASSERT_TRUE (runMessageLoopUntil ([&] { return f.ticked (*f.panel().inputChannelsList) == juce::Array<int> (s.tickedAfter); }))
            << "after a click on row " << s.row;
        const auto active = f.fake.device()->getActiveInputChannels();
        EXPECT_EQ (active.countNumberOfSetBits(), 2);
        EXPECT_TRUE (active[2 * s.tickedAfter] && active[2 * s.tickedAfter + 1]);
    }

    // The single output pair cannot be switched off.
    clickTick (*f.panel().outputChannelsList, 0);
    runMessageLoopFor (50);
    EXPECT_EQ (f.ticked (*f.panel().outputChannelsList), juce::Array<int> (0));
}

TEST (LobbyAudioDevicesPage, FlipBitStaysWithinTheLimits)
{
    struct Case { int bits; int index; int min; int max; int expected; };
    const Case cases[] = {
        { 0b0001, 0, 1, 1, 0b0001 },    // the only bit stays at the minimum
        { 0b0001, 2, 1, 1, 0b0100 },    // at the maximum the lowest bit goes when the new one is above it
        { 0b0100, 0, 1, 1, 0b0001 },    // below it the highest goes
        { 0b0011, 1, 1, 2, 0b0001 },    // above the minimum a set bit clears
        { 0b0001, 1, 1, 2, 0b0011 },    // below the maximum a bit is added
    };

    for (const auto& c : cases)
    {
        juce::BigInteger bits (c.bits);
        ChannelList::flipBit (bits, c.index, c.min, c.max);
        EXPECT_EQ (bits.toInteger(), c.expected) << c.bits << " flip " << c.index;
    }
}

TEST (LobbyAudioDevicesPage, BufferTimesUse48kHzWhenTheRateReadsZero)
{
    useTheme (false);
    AudioPageFixture f;
    ZeroRateDevice device;
    f.panel().updateBufferSizeComboBox (device);
    EXPECT_EQ (itemTexts (*f.panel().bufferSizeBox), juce::StringArray ("240 samples (5.0 ms)", "480 samples (10.0 ms)"));
    EXPECT_EQ (f.panel().bufferSizeBox->getSelectedId(), 480);
}

TEST (LobbyAudioDevicesPage, TheMeterShowsTheClipMarkForThreeSeconds)
{
    useTheme (false);
    AudioPageFixture f;
    auto* meter = f.panel().inputLevelMeter.get();
    ASSERT_NE (meter, nullptr);
    ASSERT_TRUE (meter->isShowing());
    EXPECT_EQ (meter->getLevel(), 0.0);
    EXPECT_TRUE (meter->isTimerRunning());
    meter->stopTimer();     // the test gives the times

    auto* device = f.fake.device();
    ASSERT_NE (device, nullptr);
    device->setInputSource ([] (juce::AudioBuffer<float>& input, juce::int64)
    {
        for (int c = 0; c < input.getNumChannels(); ++c)
            juce::FloatVectorOperations::fill (input.getWritePointer (c), 0.99f, input.getNumSamples());
    });

    const juce::int64 t0 = 1000000;
    ASSERT_TRUE (runMessageLoopUntil ([&] { meter->update (t0); return meter->isClipping(); }));
    EXPECT_GT (meter->getLevel(), 0.96);

    // Quiet again: the mark stays until 3000 ms after the last loud level.
    device->setInputSource (nullptr);
    ASSERT_TRUE (runMessageLoopUntil ([&] { meter->update (t0); return meter->getLevel() < 0.5; }));
    EXPECT_TRUE (meter->isClipping());
    meter->update (t0 + 2999);
    EXPECT_TRUE (meter->isClipping());
    meter->update (t0 + 3000);
    EXPECT_FALSE (meter->isClipping());
}

TEST (LobbyAudioDevicesPage, ChoosingNoDeviceEmptiesTheRatesAndSizes)
{
    useTheme (false);
    AudioPageFixture f;
    auto& box = *f.panel().outputDeviceBox;
    box.setSelectedId (-1, juce::sendNotificationSync);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return f.fake.manager.getCurrentAudioDevice() == nullptr
                                                   && f.panel().sampleRateBox == nullptr; }));
    EXPECT_EQ (f.panel().bufferSizeBox, nullptr);
    EXPECT_EQ (f.panel().outputDeviceBox->getSelectedId(), -1);
    EXPECT_TRUE (f.fake.manager.getAudioDeviceSetup().outputDeviceName.isEmpty());
}

TEST (LobbyAudioDevicesPage, TheReleaseSwitchIsReadOnceAndSavedAtEveryClick)
{
    useTheme (false);

    struct SettingsApp : cmn::AppBase
    {
        SettingsApp()
        {
            settings = std::make_unique<juce::PropertiesFile> (pvl::test::makeTempFolder ("audio").getChildFile ("settings.xml"),
                                                               juce::PropertiesFile::Options());
            cmn::AppGlobalHook::setInstance (this);
        }

        ~SettingsApp() override                         { cmn::AppGlobalHook::setInstance (nullptr); }
        int getResourceCount() const override           { return 0; }
        juce::PropertiesFile* getSettings() override    { return settings.get(); }

        std::unique_ptr<juce::PropertiesFile> settings;
    } app;

    app.settings->setValue (AudioPage::releaseAudioKey, true);
    AudioPageFixture f;
    auto& toggle = f.page.releaseAudioSwitch->getSwitch();
    EXPECT_TRUE (toggle.getToggleState());

    mouse::click (toggle, toggle.getLocalBounds().getCentre());
    EXPECT_FALSE (toggle.getToggleState());
    EXPECT_FALSE (app.settings->getBoolValue (AudioPage::releaseAudioKey, true));
    EXPECT_FALSE (app.settings->needsToBeSaved());

    juce::PropertiesFile reread (app.settings->getFile(), juce::PropertiesFile::Options());
    EXPECT_FALSE (reread.getBoolValue (AudioPage::releaseAudioKey, true));
}
