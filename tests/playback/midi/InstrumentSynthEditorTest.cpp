#include "InstrumentTestRig.h"

#include "playback/midi/InstrumentSynthEditor.h"
#include "playback/midi/InstrumentSynthLoader.h"
#include "playback/midi/InstrumentSynthState.h"
#include "playback/synth/RhythmSynth.h"
#include "playback/synth/SFMidiSynth.h"
#include "playback/synth/SFMidiSynthEditor.h"
#include "playback/synth/Sf2Builder.h"
#include "playback/synth/SynthPluginClasses.h"

#include <gtest/gtest.h>

namespace pvl::test
{
    namespace
    {
        /** The rig with the real synth plug-ins in the catalogue. */
        struct RealSynthRig : InstrumentRig
        {
            RealSynthRig()
            {
                SynthPluginClasses::registerAll();
                InternalPluginFormat format;
                internalTypes.clearQuick();
                internalTypes.add (*format.getDescriptionForRow (midiSynthRow));
                start();
            }

            ~RealSynthRig()
            {
                InternalPluginFormat::unregisterProcessorClass (InternalPluginFormat::catalogue[2].identifier);
            }
        };

        struct RecordedDialogs
        {
            RecordedDialogs()
            {
                InstrumentSynthEditor::Dialogs d;
                d.askName = [this] (juce::String& text)
                {
                    offered.add (text);
                    if (answers.isEmpty())
                        return false;
                    text = answers[0];
                    answers.remove (0);
                    return true;
                };
                d.showMessage = [this] (const juce::String& title, const juce::String& text) { messages.add (title + ": " + text); };
                d.confirmDelete = [this] { return deleteAnswer; };
                d.askSaveChanges = [this] { ++questions; return saveAnswer; };
                InstrumentSynthEditor::setDialogs (std::move (d));
            }

            ~RecordedDialogs()  { InstrumentSynthEditor::setDialogs ({}); }

            juce::StringArray offered, answers, messages;
            bool deleteAnswer = true;
            int saveAnswer = 0, questions = 0;
        };

        /** The state block of a "SoundFont Loader" playing the file. */
        juce::MemoryBlock loaderState (const juce::File& font)
        {
            SFMidiSynth synth;
            EXPECT_TRUE (synth.loadSoundFont (font));
            juce::MemoryBlock state;
            synth.getStateInformation (state);
            return state;
        }

        juce::File sineFont()
        {
            Sf2Builder b;
            const int sine = b.addSine ("sine", 4000, 100.0, 69);
            b.addPreset ("Sine", 0, 0, sine, { { 54, 1 } });
            return b.writeTo (makeTempFolder ("edfont").getChildFile ("sine.sf2"));
        }

        /** The left channel of a note played for a few blocks. */
        std::vector<float> playNote (juce::AudioProcessor& p, int note, int blocks = 16)
        {
            std::vector<float> out;
            juce::AudioBuffer<float> b (2, 256);
            for (int i = 0; i < blocks; ++i)
            {
                juce::MidiBuffer midi;
                if (i == 0)
                    midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
                b.clear();
                p.processBlock (b, midi);
                out.insert (out.end(), b.getReadPointer (0), b.getReadPointer (0) + 256);
            }
            return out;
        }

        float peakOf (const std::vector<float>& v, size_t from)
        {
            float p = 0.0f;
            for (size_t i = from; i < v.size(); ++i)
                p = std::max (p, std::abs (v[i]));
            return p;
        }

        InstrumentSynthEditor& openAndLoad (InstrumentManager& m, int instrument, const std::shared_ptr<InstrumentSynth>& synth)
        {
            EXPECT_TRUE (m.openSynthEditor (instrument, synth));
            auto& editor = *m.getSynthEditor();
            EXPECT_NE (editor.getLoader(), nullptr);
            editor.getLoader()->processNextJob();
            return editor;
        }
    }

    TEST (InstrumentSynthEditor, CustomSoundFontLoaderSurvivesARestartAndSoundsAsItsStateAlone)
    {
        const juce::File gm ("/usr/share/sounds/sf2/TimGM6mb.sf2");
        const auto font = gm.existsAsFile() ? gm : sineFont();
        const auto state = loaderState (font);

        RealSynthRig rig;
        {
            auto& m = *rig.manager;
            auto custom = makeSynth (m, "Bright SF", InstrumentRig::soundFontLoader(), 0.5f, 12);
            custom->getState()->getData() = state;
            ASSERT_NE (m.addCustomSynth (custom), nullptr);
            m.setInstrumentSynth (26, custom);
        }

        rig.start();
        auto& m = *rig.manager;
        m.installAsInstrumentApplier();
        ASSERT_EQ (m.getCustomSynths().size(), 1u);

        auto graph = InstrumentRig::makeGraph();
        graph->setInstrument (26);
        ASSERT_NE (m.getLoader(), nullptr);
        m.getLoader()->processNextJob();
        ASSERT_NE (graph->getInstrumentNode(), nullptr);
        graph->handleAsyncUpdate();

        // The same plug-in from its state alone, the key 12 semitones up.
        SFMidiSynth alone;
        alone.setStateInformation (state.getData(), (int) state.getSize());
        alone.prepareToPlay (44100.0, 256);
        const auto expected = playNote (alone, 72);
        const auto heard = playNote (*graph, 60);
        ASSERT_GT (peakOf (expected, 1024), 0.01f);
        EXPECT_NEAR (peakOf (heard, 1024) / peakOf (expected, 1024), 0.5f, 0.02f);

        // The same waveform at half the amplitude once the gain ramp has settled.
        float worst = 0.0f;
        for (size_t i = 1024; i < heard.size(); ++i)
            worst = std::max (worst, std::abs (heard[i] - 0.5f * expected[i]));
        EXPECT_LT (worst, 1.0e-3f);

        // Back on the default it sounds as the default.
        auto reference = InstrumentRig::makeGraph();
        reference->setInstrument (26);
        m.setInstrumentSynth (26, m.getDefaultSynth());
        graph->reapplyInstrument (26);
        reference->reapplyInstrument (26);
        graph->handleAsyncUpdate();
        reference->handleAsyncUpdate();
        EXPECT_EQ (graph->getSynthGain(), 1.0f);
        EXPECT_EQ (graph->getSynthTranspose(), 0);
        const auto back = playNote (*graph, 60), plain = playNote (*reference, 60);
        EXPECT_TRUE (std::equal (back.begin() + 1024, back.end(), plain.begin() + 1024)) << "after the gain ramp";

        m.removeAsInstrumentApplier();
    }

    TEST (InstrumentSynthEditor, RhythmNumbersInstallTheRealRhythmSynthsWhateverTheMapSays)
    {
        RealSynthRig rig;
        auto& m = *rig.manager;
        m.installAsInstrumentApplier();
        const struct { int instrument; const char* name; } cases[] = { { 1000, "CountDownSynth" }, { 1024, "MetronomeSynth1" },
                                                                      { 1026, "MetronomeSynth3" }, { 1029, "MetronomeSynth6" } };
        for (const auto& k : cases)
        {
            auto graph = InstrumentRig::makeGraph();
            graph->setInstrument (k.instrument);
            auto* node = graph->getInstrumentNode();
            ASSERT_NE (node, nullptr) << k.instrument;
            auto* rhythm = dynamic_cast<RhythmSynth*> (node->getProcessor());
            ASSERT_NE (rhythm, nullptr) << k.instrument;
            EXPECT_EQ (rhythm->getName(), k.name);
            EXPECT_EQ (rhythm->getSynthesiser().getNumSounds(), k.instrument == 1000 ? 1 : 2);
            EXPECT_EQ (graph->getSynthGain(), 1.0f);
            EXPECT_EQ (graph->getSynthTranspose(), 0);
        }
        m.removeAsInstrumentApplier();
    }

    TEST (InstrumentSynthEditor, SavesAsUnderAUniqueNameAndAppliesTheOutcome)
    {
        RecordedDialogs dialogs;
        RealSynthRig rig;
        auto& m = *rig.manager;
        auto custom = makeSynth (m, "Bright SF", InstrumentRig::soundFontLoader(), 1.0f, 0);
        custom->getState()->getData() = loaderState (sineFont());
        custom = m.addCustomSynth (custom);
        ASSERT_NE (custom, nullptr);
        auto other = makeSynth (m, "Bright SF 1", InstrumentRig::soundFontLoader());
        ASSERT_NE (m.addCustomSynth (other), nullptr);

        auto& editor = openAndLoad (m, 26, custom);
        ASSERT_NE (editor.getNode(), nullptr);
        EXPECT_TRUE (editor.isVisible());
        EXPECT_EQ (editor.getName(), "Configure \"Bright SF\" for instrument \"" + InstrumentManager::getInstrumentName (26) + "\"");
        EXPECT_NE (dynamic_cast<SFMidiSynthEditor*> (editor.getPluginEditor()), nullptr);
        EXPECT_TRUE (editor.getSaveButton().isEnabled());
        EXPECT_TRUE (editor.getDeleteButton().isEnabled());
        EXPECT_FALSE (editor.hasChanges());
        EXPECT_EQ (editor.getTransposeBox(), nullptr) << "our own plug-in";
        EXPECT_GE (editor.getContentArea().getWidth(), InstrumentSynthEditor::minimumContentWidth);

        // The keyboard adds its strip under the toolbar.
        const int height = editor.getHeight();
        editor.getKeyboardButton().triggerClick();
        runMessageLoopFor (20);
        EXPECT_TRUE (editor.isKeyboardVisible());
        EXPECT_EQ (editor.getHeight(), height + InstrumentSynthEditor::keyboardHeight);
        EXPECT_EQ (editor.getKeyboardButton().getTooltip(), "Hide Midi keyboard");
        editor.setKeyboardVisible (false);
        EXPECT_EQ (editor.getHeight(), height);

        // Volume: -40 dB is a synth gain of 0.01 and counts as a change.
        editor.getVolumeSlider().setValue (-40.0, juce::sendNotificationSync);
        EXPECT_NEAR (editor.getChannelGraph()->getSynthGain(), 0.01f, 1.0e-6f);
        EXPECT_TRUE (editor.hasChanges());

        // Save as: the next free name is offered; names in use and blanks are refused with a
        // message and the dialog comes again.
        dialogs.answers = { "Bright SF", "   ", " Fresh " };
        editor.getSaveAsButton().triggerClick();
        runMessageLoopFor (20);
        ASSERT_FALSE (dialogs.offered.isEmpty());
        EXPECT_EQ (dialogs.offered[0], "Bright SF 2");
        const juce::String notUnique = juce::String (InstrumentSynthEditor::saveAsTitle) + ": " + InstrumentSynthEditor::notUniqueText;
        EXPECT_EQ (dialogs.messages, juce::StringArray (notUnique, notUnique));
        EXPECT_EQ (editor.getResultCode(), InstrumentSynthEditor::savedAsResult);
        EXPECT_EQ (editor.getConfiguration()->getName(), "Fresh");
        EXPECT_NEAR (editor.getConfiguration()->getState()->getGain(), 0.01f, 1.0e-6f);
        EXPECT_FALSE (editor.hasChanges());
        const auto fresh = editor.getConfiguration();

        // Closing without changes asks nothing and assigns the new configuration.
        editor.closeButtonPressed();
        EXPECT_EQ (dialogs.questions, 0);
        EXPECT_EQ (m.getSynthEditor(), nullptr);
        EXPECT_EQ (m.getActiveMap()->getSynth (26), fresh);
        runMessageLoopFor (20);

        // Delete: confirmed, the configuration goes and the map falls back to the default.
        auto& second = openAndLoad (m, 26, fresh);
        second.getDeleteButton().triggerClick();
        runMessageLoopFor (20);
        EXPECT_EQ (m.getSynthEditor(), nullptr);
        EXPECT_EQ (m.getActiveMap()->getSynth (26), m.getDefaultSynth());
        EXPECT_FALSE (m.containsCustomSynth (*fresh));
        runMessageLoopFor (20);

        // A change then close: Cancel keeps the window, Discard closes and changes nothing.
        auto& third = openAndLoad (m, 30, custom);
        third.getVolumeSlider().setValue (6.0, juce::sendNotificationSync);
        dialogs.saveAnswer = 0;
        third.closeButtonPressed();
        EXPECT_EQ (dialogs.questions, 1);
        EXPECT_NE (m.getSynthEditor(), nullptr);
        dialogs.saveAnswer = 2;
        third.closeButtonPressed();
        EXPECT_EQ (m.getSynthEditor(), nullptr);
        EXPECT_EQ (m.getActiveMap()->getSynth (30), m.getDefaultSynth());
        EXPECT_EQ (custom->getState()->getGain(), 1.0f);
        runMessageLoopFor (20);
    }

    TEST (InstrumentSynthEditor, PlayHeadAndUnloadableConfiguration)
    {
        juce::StringArray failures;
        InstrumentSynthLoader::setFailureHandler ([&failures] (const juce::String& title, const juce::String&) { failures.add (title); });

        RealSynthRig rig;
        auto& m = *rig.manager;
        auto missing = makeSynth (m, "Gone", InstrumentRig::hosted ("Gone", "Acme", 77));
        missing->makePluginSynth();

        auto& editor = openAndLoad (m, 5, missing);
        EXPECT_TRUE (editor.hasChanges()) << "a plug-in configuration starts changed";
        const auto position = editor.getPosition();
        ASSERT_TRUE (position.hasValue());
        EXPECT_EQ (*position->getBpm(), 120.0);
        EXPECT_EQ (position->getTimeSignature()->numerator, 4);
        EXPECT_EQ (position->getTimeSignature()->denominator, 4);
        EXPECT_FALSE (position->getIsPlaying());

        // Nothing could be loaded: the window is never shown and the manager lets it go.
        EXPECT_EQ (failures.size(), 1);
        EXPECT_FALSE (editor.isVisible());
        runMessageLoopUntil ([&m] { return m.getSynthEditor() == nullptr; });
        EXPECT_EQ (m.getSynthEditor(), nullptr);
        InstrumentSynthLoader::setFailureHandler ({});
    }
}

#include "support/GoldenPicture.h"
#include "ui/DarkGrayLookAndFeel.h"
#include "ui/StandardLookAndFeel.h"

namespace pvl::test
{
    class InstrumentSynthEditorPictures : public ::testing::TestWithParam<bool> {};

    TEST_P (InstrumentSynthEditorPictures, WindowWithKeyboard)
    {
        const juce::File gm ("/usr/share/sounds/sf2/TimGM6mb.sf2");
        if (! gm.existsAsFile())
            GTEST_SKIP() << "no TimGM6mb.sf2";

        const bool dark = GetParam();
        std::unique_ptr<cmn::BaseLookAndFeel> theme;
        if (dark)
            theme = std::make_unique<cmn::DarkGrayLookAndFeel>();
        else
            theme = std::make_unique<cmn::StandardLookAndFeel>();
        theme->updateMenuColours();
        juce::LookAndFeel::setDefaultLookAndFeel (theme.get());

        {
            RecordedDialogs dialogs;
            RealSynthRig rig;
            auto& m = *rig.manager;
            auto custom = makeSynth (m, "General", InstrumentRig::soundFontLoader());
            custom->getState()->getData() = loaderState (gm);
            custom = m.addCustomSynth (custom);
            auto& editor = openAndLoad (m, 26, custom);
            editor.setKeyboardVisible (true);
            auto* content = editor.getPluginEditor();
            ASSERT_NE (content, nullptr);
            const auto area = editor.getLocalBounds();
            EXPECT_TRUE (picture::matchesGolden (editor.createComponentSnapshot (area),
                                                 juce::String ("instrument-synth-editor-") + (dark ? "dark" : "light"),
                                                 { "tests/playback/midi/golden", "midi-picture-failures", 12, 0.004 }));
            editor.closeButtonPressed();
            runMessageLoopFor (20);

            // The loader window while it shows its job.
            auto graph = InstrumentRig::makeGraph();
            InstrumentSynthLoader loader (m, nullptr);
            loader.loadSynth (graph, custom, 26);
            EXPECT_TRUE (picture::matchesGolden (loader.createComponentSnapshot (loader.getLocalBounds()),
                                                 juce::String ("instrument-synth-loader-") + (dark ? "dark" : "light"),
                                                 { "tests/playback/midi/golden", "midi-picture-failures", 12, 0.004 }));
            loader.processNextJob();
            EXPECT_NE (graph->getInstrumentNode(), nullptr);
        }

        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    INSTANTIATE_TEST_SUITE_P (Themes, InstrumentSynthEditorPictures, ::testing::Values (false, true));
}
