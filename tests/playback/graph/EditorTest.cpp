#include "GraphTestProcessors.h"

#include "playback/graph/BoolPluginParameter.h"
#include "playback/graph/EnumParamEditor.h"
#include "playback/graph/FileParamEditor.h"
#include "playback/graph/FilePluginParameter.h"
#include "playback/graph/InternalPluginPanel.h"
#include "playback/graph/MidiInputPlugin.h"
#include "playback/graph/MidiInputPluginEditor.h"
#include "playback/graph/PluginSettings.h"
#include "playback/graph/RotaryParamEditor.h"
#include "playback/graph/SwitchParamEditor.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

namespace pvl::test
{
    TEST (ParamEditors, KnobShowsTheDisplayRangeBothWays)
    {
        PluginParameter p ("mix", "Mix", {}, 0.25f, 0.0f, 1.0f, 0.0f, 100.0f);
        RotaryParamEditor editor (p);
        EXPECT_DOUBLE_EQ (editor.getKnob().getValue(), 25.0);

        editor.getKnob().setValue (50.0, juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (p.getValue(), 0.5f);

        p.setValue (0.75f);
        p.dispatchPendingMessages();
        EXPECT_DOUBLE_EQ (editor.getKnob().getValue(), 75.0);
        EXPECT_EQ (editor.getWidth(), PluginParamEditor::knobSize);
    }

    TEST (ParamEditors, SwitchAndChoiceFollowTheirParameters)
    {
        BoolPluginParameter on ("on", "On");
        SwitchParamEditor sw (on);
        EXPECT_TRUE (sw.getSwitch().getToggleState());
        sw.getSwitch().triggerClick();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        EXPECT_FALSE (on.isOn());

        EnumPluginParameter mode ("m", "Mode", { "A", "B", "C" }, 1, 120);
        std::unique_ptr<PluginParamEditor> combo (mode.createEditor());
        auto* enumEditor = dynamic_cast<EnumParamEditor*> (combo.get());
        ASSERT_NE (enumEditor, nullptr);
        EXPECT_EQ (enumEditor->getCombo().getText(), "B");
        enumEditor->getCombo().setSelectedId (3, juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (mode.getValue(), 2.0f);
        EXPECT_EQ (enumEditor->getWidth(), 120);
    }

    TEST (ParamEditors, FileSelectorPopupRecentFilesAndBrowsing)
    {
        const auto folder = makeTempFolder ("files");
        juce::StringArray paths;

        for (int i = 0; i < 3; ++i)
        {
            auto f = folder.getChildFile ("ir" + juce::String (i) + ".wav");
            f.replaceWithText ("x");
            paths.add (f.getFullPathName());
        }

        FilePluginParameter p ("ir", "Impulse", { "Room", "Hall", "Plate" }, "test.recent.editor", "*.wav");

        {
            FileParamEditor empty (p, 360, "*.wav");
            juce::PopupMenu menu;
            empty.fillPopupMenu (menu);
            juce::StringArray items;
            for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
                items.add (it.getItem().isSeparator ? "-" : it.getItem().text);
            EXPECT_EQ (items.joinIntoString ("|"), "Room|Hall|Plate|-|Browse for file...");
        }

        for (int i = 2; i >= 0; --i)
            p.addRecentFile (paths[i]);   // paths[0] is now the most recent

        FileParamEditor editor (p, 360, "*.wav");
        juce::PopupMenu menu;
        editor.fillPopupMenu (menu);
        juce::StringArray items;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            items.add (it.getItem().isSeparator ? "-" : it.getItem().text);
        EXPECT_EQ (items.joinIntoString ("|"), "Room|Hall|Plate|-|Recent files|-|Browse for file...");

        editor.itemChosen (103);   // the third recent file
        EXPECT_FLOAT_EQ (p.getValue(), 102.0f);
        EXPECT_EQ (p.getFilePath(), paths[2]);
        EXPECT_EQ (p.getRecentFiles()[0], paths[2]) << "chosen files move to the front";
        EXPECT_EQ (editor.getCombo().getText(), "ir2.wav");
        EXPECT_EQ (editor.getPathLabel().getText(), folder.getFullPathName());

        editor.chooseFile = [] (const juce::File&, const juce::String&) { return juce::String(); };
        editor.itemChosen (FilePluginParameter::browseItemId);
        EXPECT_FLOAT_EQ (p.getValue(), 102.0f) << "cancelling changes nothing";
        EXPECT_EQ (p.getFilePath(), paths[2]);

        editor.itemChosen (2);
        EXPECT_FLOAT_EQ (p.getValue(), 1.0f);
        EXPECT_EQ (editor.getCombo().getText(), "Hall");
        EXPECT_EQ (editor.getPathLabel().getText(), "");
    }

    TEST (ParamEditors, PanelStacksControlsWithoutGaps)
    {
        TestInternalPlugin plugin;
        InternalPluginPanel panel (plugin);
        panel.setSize (400, 1000);
        ASSERT_EQ (panel.getNumControls(), 5);
        EXPECT_EQ (panel.getControl (0)->getWidth(), 72);
        EXPECT_EQ (panel.getControl (1)->getWidth(), 72);

        for (int i = 1; i < panel.getNumControls(); ++i)
            EXPECT_EQ (panel.getControl (i)->getY(), panel.getControl (i - 1)->getBottom());
    }

    TEST (MidiInputEditor, KeyboardChannelsAndRememberedWidth)
    {
        auto& settings = PluginSettings::getMain();
        settings.removeValue (MidiInputPluginEditor::widthKey);
        settings.removeValue (MidiInputPluginEditor::channelKey);

        TestGraph graph;
        graph.prepareToPlay (44100.0, 64);
        auto* node = dynamic_cast<MidiInputPlugin*> (graph.getMidiInputNode()->getProcessor());
        ASSERT_NE (node, nullptr);

        auto* sink = new TestMidiOutput();
        const auto sinkId = graph.addNode (sink)->getNodeId();
        graph.addConnection (graph.getMidiInputNode()->getNodeId(), PluginGraphConnection::midiChannelIndex,
                             sinkId, PluginGraphConnection::midiChannelIndex);
        graph.buildRenderSequence();

        auto renderNotes = [&graph]
        {
            juce::AudioBuffer<float> audio (2, 64);
            juce::MidiBuffer midi;
            graph.processBlock (audio, midi);
            juce::StringArray notes;
            for (const auto m : midi)
                notes.add (juce::String (m.getMessage().isNoteOn() ? "on" : "off") + juce::String (m.getMessage().getChannel()));
            return notes.joinIntoString (" ");
        };

        {
            std::unique_ptr<juce::AudioProcessorEditor> e (node->createEditor());
            auto& editor = dynamic_cast<MidiInputPluginEditor&> (*e);
            EXPECT_EQ (editor.getWidth(), 800);
            EXPECT_EQ (editor.getHeight(), 128 + 2 * editor.getRowHeight());
            EXPECT_EQ (node->getMidiChannel(), 1);

            struct Case { int asked, expected; };
            for (const auto& c : { Case { 0, 1 }, Case { 20, 16 }, Case { 3, 3 } })
            {
                editor.setMidiChannel (c.asked);
                EXPECT_EQ (node->getMidiChannel(), c.expected);
                EXPECT_EQ (editor.getChannelCombo().getSelectedId(), c.expected);
            }

            // A click on a key reaches the graph in the next block, on the chosen channel.
            editor.addToDesktop (0);
            editor.setVisible (true);
            auto& keyboard = editor.getKeyboard();
            const auto keyCentre = keyboard.getLocalBounds().getCentre().toFloat();
            juce::ModifierKeys::currentModifiers = juce::ModifierKeys::leftButtonModifier;
            keyboard.mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), keyCentre,
                                                  juce::ModifierKeys::leftButtonModifier, 1.0f, 0, 0, 0, 0,
                                                  &keyboard, &keyboard, juce::Time::getCurrentTime(), keyCentre,
                                                  juce::Time::getCurrentTime(), 1, false));
            EXPECT_EQ (renderNotes(), "on3");

            // Changing 3 to 5 while the key is held releases it on 3.
            editor.setMidiChannel (5);
            EXPECT_EQ (renderNotes(), "off3");
            juce::ModifierKeys::currentModifiers = {};

            editor.setSize (1000, editor.getHeight());
        }

        std::unique_ptr<juce::AudioProcessorEditor> reopened (node->createEditor());
        EXPECT_EQ (reopened->getWidth(), 1000);
        EXPECT_EQ (node->getMidiChannel(), 5);
    }
}
