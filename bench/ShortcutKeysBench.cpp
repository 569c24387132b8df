// The shortcut keys page's tree rebuilt after a key change, against juce::KeyMappingEditorComponent
// on the same commands and key mappings in the same run: 400 commands in 20 categories, every
// category open. Each iteration changes one key and delivers the mappings' change message, which
// makes the editor rebuild its tree (the page keeps its categories open, as JUCE's editor does).
// The page should be at least as fast, aiming at 1.5x.

#include <benchmark/benchmark.h>

#include "app/AppBase.h"
#include "ui/LobbyKeyMappingPage.h"
#include "ui/StandardLookAndFeel.h"

namespace
{
    constexpr int numCommands = 400;
    constexpr int numCategories = 20;
    constexpr int firstCommand = 1000;

    /** An app-global object with 400 commands in 20 categories and a settings file of its own. */
    struct BenchApp : cmn::AppBase
    {
        BenchApp()
        {
            settingsFolder = juce::File::createTempFile ("keys-bench");
            settingsFolder.createDirectory();
            settings = std::make_unique<juce::PropertiesFile> (settingsFolder.getChildFile ("settings.xml"),
                                                               juce::PropertiesFile::Options());
            cmn::AppGlobalHook::setInstance (this);
            getCommandManager().registerAllCommandsForTarget (this);
            getCommandManager().getKeyMappings()->resetToDefaultMappings();
        }

        ~BenchApp() override
        {
            cmn::AppGlobalHook::setInstance (nullptr);
            settings.reset();
            settingsFolder.deleteRecursively();
        }

        int getResourceCount() const override           { return 0; }
        juce::PropertiesFile* getSettings() override    { return settings.get(); }

        void getAllCommands (juce::Array<juce::CommandID>& ids) override
        {
            for (int i = 0; i < numCommands; ++i)
                ids.add (firstCommand + i);
        }

        void getCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& info) override
        {
            const int i = id - firstCommand;
            info.setInfo ("Command number " + juce::String (i), "Does thing " + juce::String (i),
                          "Category " + juce::String (i % numCategories) + " of the menu", 0);
            info.addDefaultKeypress ('a' + i % 26, (i / 26) % 2 == 0 ? juce::ModifierKeys::ctrlModifier
                                                                     : juce::ModifierKeys::altModifier);
        }

        bool perform (const InvocationInfo&) override   { return true; }

        juce::File settingsFolder;
        std::unique_ptr<juce::PropertiesFile> settings;
    };

    struct Environment
    {
        Environment()
        {
            juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
        }

        ~Environment()
        {
            juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        }

        juce::ScopedJuceInitialiser_GUI gui;
        cmn::StandardLookAndFeel lookAndFeel;
    };

    Environment& environment()
    {
        static Environment env;
        return env;
    }

    /** Changes one key: a free key is added to a command, then taken away again. */
    void changeKey (juce::KeyPressMappingSet& keys, int iteration)
    {
        const juce::KeyPress key (juce::KeyPress::F12Key, juce::ModifierKeys::shiftModifier, 0);

        if (iteration % 2 == 0)
            keys.addKeyPress (firstCommand + 7, key);
        else
            keys.removeKeyPress (key);
    }

    int countRows (juce::TreeViewItem& item)
    {
        int rows = 0;

        for (int i = 0; i < item.getNumSubItems(); ++i)
            rows += 1 + countRows (*item.getSubItem (i));

        return rows;
    }

    void pageTreeRebuild (benchmark::State& state)
    {
        environment();
        BenchApp app;
        auto& keys = *app.getCommandManager().getKeyMappings();
        juce::Component parent;
        parent.setSize (1200, 900);
        cmn::LobbyKeyMappingPage page (3, nullptr);
        page.setBounds (parent.getLocalBounds());
        parent.addAndMakeVisible (page);
        auto* root = page.getEditor()->tree.getRootItem();
        int iteration = 0;

        for (auto _ : state)
        {
            changeKey (keys, iteration++);
            keys.sendSynchronousChangeMessage();
        }

        state.counters["rows"] = (double) countRows (*root);
    }

    void juceEditorTreeRebuild (benchmark::State& state)
    {
        environment();
        BenchApp app;
        auto& keys = *app.getCommandManager().getKeyMappings();
        juce::Component parent;
        parent.setSize (1200, 900);
        juce::KeyMappingEditorComponent editor (keys, true);
        editor.setBounds (parent.getLocalBounds());
        parent.addAndMakeVisible (editor);
        juce::TreeView* tree = nullptr;

        for (auto* child : editor.getChildren())
            if (auto* t = dynamic_cast<juce::TreeView*> (child))
                tree = t;

        int iteration = 0;

        for (auto _ : state)
        {
            changeKey (keys, iteration++);
            keys.sendSynchronousChangeMessage();
        }

        state.counters["rows"] = tree != nullptr && tree->getRootItem() != nullptr ? (double) countRows (*tree->getRootItem()) : 0.0;
    }
}

BENCHMARK (pageTreeRebuild)->Unit (benchmark::kMicrosecond);
BENCHMARK (juceEditorTreeRebuild)->Unit (benchmark::kMicrosecond);

BENCHMARK_MAIN();
