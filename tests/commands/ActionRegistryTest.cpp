#include "CommandTable.h"
#include "CommandTestSupport.h"

#include "commands/edit/CopyAction.h"
#include "commands/framework/ActionCategoty.h"
#include "commands/framework/ActionKeyListener.h"
#include "commands/tables/ActionRegistry.h"
#include "score/doc/Caret.h"
#include "score/layout/SongManager.h"
#include "score/model/ScoreTrack.h"

#include <cxxabi.h>
#include <gtest/gtest.h>
#include <set>
#include <typeinfo>

namespace pvl::test
{
    namespace
    {
        /** One row of the checked-in command table. */
        struct Row
        {
            int id = 0;
            juce::String className, category, name, description;
            juce::uint32 flags = 0;
            juce::String key;                   // as written in the table: "Ctrl+Shift+F1", "NumPad 3", "" for none
        };

        std::vector<Row> loadRows()
        {
            auto lines = juce::StringArray::fromLines (commandTableRows);
            std::vector<Row> rows;

            for (auto& line : lines)
            {
                if (line.isEmpty() || line.startsWithChar ('#'))
                    continue;

                juce::StringArray cells;
                cells.addTokens (line, "\t", {});

                Row r;
                r.id = cells[0].getHexValue32();
                r.className = cells[1];
                r.category = cells[2];
                r.name = cells[3];
                r.description = cells[4];
                r.flags = (juce::uint32) cells[5].getHexValue32();
                r.key = cells[6];
                rows.push_back (r);
            }

            return rows;
        }

        const std::vector<Row>& getRows()
        {
            static const auto rows = loadRows();
            return rows;
        }

        /** The key of a table cell, written out independently of the command classes. */
        juce::KeyPress parseKey (const juce::String& text)
        {
            if (text.isEmpty())
                return {};

            auto parts = juce::StringArray::fromTokens (text, "+", {});
            auto base = parts[parts.size() - 1];
            int mods = 0;

            for (int i = 0; i < parts.size() - 1; ++i)
                mods |= parts[i] == "Ctrl" ? juce::ModifierKeys::ctrlModifier
                      : parts[i] == "Shift" ? juce::ModifierKeys::shiftModifier
                      : juce::ModifierKeys::altModifier;

            static const std::map<juce::String, int> named {
                { "Up", juce::KeyPress::upKey }, { "Down", juce::KeyPress::downKey },
                { "Left", juce::KeyPress::leftKey }, { "Right", juce::KeyPress::rightKey },
                { "Page Up", juce::KeyPress::pageUpKey }, { "Page Down", juce::KeyPress::pageDownKey },
                { "Home", juce::KeyPress::homeKey }, { "End", juce::KeyPress::endKey },
                { "Insert", juce::KeyPress::insertKey }, { "Delete", juce::KeyPress::deleteKey },
                { "Return", juce::KeyPress::returnKey }, { "Space", juce::KeyPress::spaceKey },
                { "F1", juce::KeyPress::F1Key }, { "F6", juce::KeyPress::F6Key }, { "F9", juce::KeyPress::F9Key },
                { "Period", '.' }, { "Slash", '/' }, { "Left bracket", '[' }, { "Right bracket", ']' },
                { "Semicolon", ';' }, { "Apostrophe", '\'' }, { "Comma", ',' }, { "Minus", '-' }, { "Plus", '+' } };

            int code = 0;

            if (base.startsWith ("NumPad "))
                code = juce::KeyPress::numberPad0 + base.getTrailingIntValue();
            else if (auto found = named.find (base); found != named.end())
                code = found->second;
            else
                code = (int) base[0];

            return juce::KeyPress (code, juce::ModifierKeys (mods), 0);
        }

        juce::String demangle (const char* mangled)
        {
            int status = 0;
            std::unique_ptr<char, void (*) (void*)> name (abi::__cxa_demangle (mangled, nullptr, nullptr, &status), std::free);
            return status == 0 ? juce::String (name.get()) : juce::String (mangled);
        }

        struct CategoryRow { int number; const char* name; };

        const std::vector<CategoryRow> expectedCategories {
            { 1, "File" }, { 2, "Recent folders" }, { 3, "Recent songs" }, { 4, "Online songs" }, { 5, "Edit" },
            { 6, "Caret" }, { 7, "View" }, { 25, "Choose a UI theme" }, { 8, "Track" }, { 9, "Audio backing track" },
            { 10, "Measure" }, { 11, "Repeat" }, { 12, "Beat" }, { 13, "Duration" }, { 14, "Dynamic" },
            { 15, "Stroke" }, { 16, "Note" }, { 17, "Effects" }, { 18, "Label" }, { 19, "Go to label" },
            { 20, "Transport" }, { 21, "Options" }, { 22, "Tools" }, { 23, "Help" }, { 24, "Sarnspace" },
            { 26, "VORN" }, { 27, "HDR Tracks" }, { 28, "Backing track" }, { 29, "Ridu zuder track" },
            { 30, "Metronome tarck" }, { 31, "Movie track" } };

        /** Checks the manager's whole registry against the checked-in table. */
        void expectRegistryMatchesTable (const ActionManager& manager, SongDoc* document)
        {
            const auto& categories = manager.getCategories();
            ASSERT_EQ (categories.size(), expectedCategories.size());

            size_t rowIndex = 0, empty = 0;
            std::set<int> ids;

            for (size_t c = 0; c < categories.size(); ++c)
            {
                SCOPED_TRACE (expectedCategories[c].name);
                EXPECT_EQ (categories[c]->getId(), expectedCategories[c].number);
                EXPECT_EQ (categories[c]->getName(), expectedCategories[c].name);
                empty += categories[c]->getActions().empty() ? 1 : 0;

                for (const auto& action : categories[c]->getActions())
                {
                    ASSERT_LT (rowIndex, getRows().size());
                    const auto& row = getRows()[rowIndex++];
                    SCOPED_TRACE (juce::String::toHexString (row.id).toStdString());

                    EXPECT_EQ (action->getId(), row.id);
                    EXPECT_EQ (demangle (typeid (*action).name()), row.className);
                    EXPECT_EQ (action->getCategory(), row.category);
                    EXPECT_EQ (categories[c]->getName(), row.category);
                    EXPECT_EQ (action->getName(), row.name);
                    EXPECT_EQ (action->getDescription(), row.description);
                    EXPECT_EQ (action->getFlags(), row.flags);
                    EXPECT_EQ (action->getDefaultKey(), parseKey (row.key));
                    EXPECT_EQ (action->getDefaultKey().getTextCharacter(), 0);
                    EXPECT_EQ (action->getDocument(), document);
                    EXPECT_EQ (manager.findAction (row.id), action);
                    ids.insert (row.id);
                }
            }

            EXPECT_EQ (rowIndex, getRows().size());
            EXPECT_EQ (getRows().size(), 243u);
            EXPECT_EQ (ids.size(), 243u);
            EXPECT_EQ (empty, 9u);
        }

        /** Serves a command manager's commands to a JUCE command manager. */
        struct Target : public juce::ApplicationCommandTarget
        {
            explicit Target (ActionManager& m) : manager (m) {}

            juce::ApplicationCommandTarget* getNextCommandTarget() override  { return nullptr; }

            void getAllCommands (juce::Array<juce::CommandID>& commands) override
            {
                for (const auto& row : getRows())
                    commands.add (row.id);
            }

            void getCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& info) override
            {
                manager.getCommandInfo (id, info);
            }

            bool perform (const InvocationInfo&) override                   { return false; }

            ActionManager& manager;
        };
    }

    //==============================================================================
    TEST (ActionRegistryTest, EveryManagerRegistersTheWholeTable)
    {
        ActionManager application (nullptr);
        application.initialise();
        {
            SCOPED_TRACE ("application");
            expectRegistryMatchesTable (application, nullptr);
        }

        auto doc = std::make_shared<TestDoc>();
        {
            SCOPED_TRACE ("document");
            expectRegistryMatchesTable (doc->getActionManager(), doc.get());
        }

        EXPECT_EQ (ActionRegistry::getNumCategories(), 31);
        EXPECT_EQ (ActionRegistry::getNumActions(), 243);

        // Each manager has commands of its own.
        EXPECT_NE (application.findAction (0x30000), doc->getActionManager().findAction (0x30000));
        EXPECT_EQ (application.findAction (0x31006), nullptr);
    }

    TEST (ActionRegistryTest, CommandInfoCarriesCategoryKeyAndKeyEditorVisibility)
    {
        ActionManager manager (nullptr);
        manager.initialise();

        for (const auto& row : getRows())
        {
            SCOPED_TRACE (juce::String::toHexString (row.id).toStdString());
            juce::ApplicationCommandInfo info (row.id);
            manager.getCommandInfo (row.id, info);

            EXPECT_EQ (info.shortName, row.name);
            EXPECT_EQ (info.description, row.description);
            EXPECT_EQ (info.categoryName, row.category);
            EXPECT_EQ ((info.flags & juce::ApplicationCommandInfo::hiddenFromKeyEditor) != 0, (row.flags & 0x8) == 0);

            if (row.key.isEmpty())
                EXPECT_TRUE (info.defaultKeypresses.isEmpty());
            else
                EXPECT_EQ (info.defaultKeypresses, juce::Array<juce::KeyPress> { parseKey (row.key) });
        }

        juce::ApplicationCommandInfo undo (0x31006);
        manager.getCommandInfo (0x31006, undo);
        EXPECT_EQ (undo.categoryName, "Edit");
        EXPECT_EQ (undo.defaultKeypresses, juce::Array<juce::KeyPress> { juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier, 0) });
    }

    TEST (ActionRegistryTest, ShortcutPageTakesTheKeyMappableCommands)
    {
        const std::vector<std::pair<juce::String, size_t>> expected {
            { "File", 7 }, { "Edit", 9 }, { "View", 3 }, { "Track", 12 }, { "Measure", 10 }, { "Beat", 24 },
            { "Note", 4 }, { "Effects", 22 }, { "Label", 7 }, { "Transport", 8 }, { "Options", 1 }, { "Help", 1 } };

        auto doc = std::make_shared<TestDoc>();
        auto& manager = doc->getActionManager();

        for (int mask : { 0x1000, 0x2000 })
        {
            SCOPED_TRACE (mask);
            manager.setMask (mask);
            std::vector<std::pair<juce::String, size_t>> page;

            for (const auto& entry : ActionRegistry::getShortcutCategories (manager))
            {
                page.emplace_back (entry.category->getName(), entry.actions.size());

                for (const auto& action : entry.actions)
                {
                    EXPECT_TRUE (action->hasFlag (ActionBase::keyMappable));
                    EXPECT_FALSE (action->getId() >= 0x34000 && action->getId() <= 0x34003);
                }
            }

            EXPECT_EQ (page, expected);
        }
    }

    TEST (ActionRegistryTest, AvailabilityFollowsTheViewMask)
    {
        auto doc = std::make_shared<TestDoc>();
        auto& manager = doc->getActionManager();

        // The commands' own conditions hold (a caret on a note, something on the clipboard),
        // so that only the availability bits decide.
        doc->setSong (makeSong (*doc->getSongManager(), 2, 1));
        doc->getCaret()->setPosition (1, 960, 1, 79);
        manager.setMask (0x2000);
        ASSERT_TRUE (manager.perform (CopyAction::makeContext (false), false, false));

        struct Case { int id; bool application, editor, view3D, viewer; };
        const Case cases[] {
            { 0x31000, false, true,  false, false },        // copy: editor only
            { 0x31002, false, true,  false, false },        // paste
            { 0x32011, false, true,  false, false },        // measure panel
            { 0x3100b, false, true,  false, false },        // enable editing
            { 0x3d012, false, true,  false, false },        // add audio backing data
            { 0x34001, false, true,  false, false },        // caret up
            { 0x3d01f, false, false, false, false },        // VORN editor mode: no view has its bit
            { 0x30000, true,  true,  true,  true },
            { 0x33000, true,  true,  true,  true } };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String::toHexString (c.id).toStdString());
            const std::pair<int, bool> masks[] { { 0x1000, c.application }, { 0x2000, c.editor }, { 0x4000, c.view3D }, { 0x8000, c.viewer } };

            for (auto [mask, enabled] : masks)
            {
                manager.setMask (mask);
                EXPECT_EQ (manager.isActionEnabled (c.id), enabled) << mask;
            }
        }

        // The application's own manager does not look at the availability bits.
        ActionManager application (nullptr);
        application.initialise();
        EXPECT_TRUE (application.isActionEnabled (0x3100b));
        EXPECT_TRUE (application.isActionEnabled (0x3d01f));
    }

    TEST (ActionRegistryTest, PlayAndFretboardNamesFollowTheDocument)
    {
        ActionManager application (nullptr);
        application.initialise();
        EXPECT_EQ (application.getActionName (0x33000), "Play");
        EXPECT_EQ (application.getActionName (0x32015), "Fretboard");

        auto doc = std::make_shared<TestDoc>();
        auto& manager = doc->getActionManager();
        EXPECT_EQ (manager.getActionName (0x32015), "Fretboard");          // no song, no track at the caret

        doc->playing = true;
        EXPECT_EQ (manager.getActionName (0x33000), "Pause");
        doc->playing = false;
        EXPECT_EQ (manager.getActionName (0x33000), "Play");

        doc->setSong (makeSong (*doc->getSongManager(), 2, 2));
        doc->getCaret()->setPosition (2, 960, 1, 90);
        ASSERT_NE (doc->getCaret()->getTrack(), nullptr);
        EXPECT_EQ (manager.getActionName (0x32015), "Fretboard");

        doc->getCaret()->getTrack()->setInstrument (0);                      // the drum kit
        EXPECT_EQ (manager.getActionName (0x32015), "Drumkit");
        doc->getCaret()->setPosition (1, 960, 1, 90);
        EXPECT_EQ (manager.getActionName (0x32015), "Fretboard");
    }

    TEST (ActionRegistryTest, DurationAndDynamicValuesTickAtTheirValueAndNeedABeat)
    {
        auto doc = std::make_shared<TestDoc>();
        auto& manager = doc->getActionManager();
        manager.setMask (0x2000);

        const std::pair<int, int> durations[] { { 0x38006, 1 }, { 0x38007, 2 }, { 0x38008, 4 }, { 0x38009, 8 },
                                                 { 0x3800a, 16 }, { 0x3800b, 32 }, { 0x3800c, 64 } };
        const std::pair<int, int> dynamics[] { { 0x38012, 15 }, { 0x38013, 31 }, { 0x38014, 47 }, { 0x38015, 63 },
                                                { 0x38016, 79 }, { 0x38017, 95 }, { 0x38018, 111 }, { 0x38019, 127 } };

        // No song: no current beat, every value row is disabled.
        for (int id = 0x38005; id <= 0x38019; ++id)
        {
            const bool isValueRow = id <= 0x3800c || id >= 0x38011;
            EXPECT_TRUE (! isValueRow || ! manager.isActionEnabled (id)) << std::hex << id;
        }

        doc->setSong (makeSong (*doc->getSongManager(), 2, 1));
        auto caret = doc->getCaret();

        for (auto [id, value] : durations)
        {
            caret->getCurrentDuration().setValue (value);

            for (auto [other, otherValue] : durations)
                EXPECT_EQ (manager.isActionChecked (other), other == id) << value << " " << otherValue;

            EXPECT_TRUE (manager.isActionEnabled (id));
        }

        for (auto [id, velocity] : dynamics)
        {
            caret->setPosition (1, 960, 1, velocity);

            for (auto [other, otherVelocity] : dynamics)
                EXPECT_EQ (manager.isActionChecked (other), other == id) << velocity << " " << otherVelocity;

            EXPECT_TRUE (manager.isActionEnabled (id));
        }

        caret->setPosition (1, 960, 1, 100);
        for (auto [id, velocity] : dynamics)
            EXPECT_FALSE (manager.isActionChecked (id)) << velocity;
    }

    TEST (ActionRegistryTest, EveryDefaultKeyTypedOnX11ReachesItsCommand)
    {
        ActionManager actions (nullptr);
        actions.initialise();
        Target target (actions);
        juce::ApplicationCommandManager commandManager;
        commandManager.registerAllCommandsForTarget (&target);
        auto& mappings = *commandManager.getKeyMappings();
        mappings.resetToDefaultMappings();

        // What the X11 back end posts for a key of the table: the shifted character for shifted
        // punctuation, Shift for Plus, the plain digit for a pad digit.
        const std::map<juce::juce_wchar, juce::juce_wchar> shifted { { ';', ':' }, { ',', '<' }, { '.', '>' }, { '\'', '"' }, { '/', '?' } };

        for (const auto& row : getRows())
        {
            if (row.key.isEmpty())
                continue;

            SCOPED_TRACE (juce::String::toHexString (row.id).toStdString() + " " + row.key.toStdString());
            auto key = parseKey (row.key);
            auto code = key.getKeyCode();
            auto mods = key.getModifiers();
            int expectedId = row.id;

            if (auto found = shifted.find ((juce::juce_wchar) code); found != shifted.end() && mods.isShiftDown())
                code = (int) found->second;
            else if (code == '+')
                mods = mods.withFlags (juce::ModifierKeys::shiftModifier);
            else if (code >= juce::KeyPress::numberPad0 && code <= juce::KeyPress::numberPad9)
            {
                expectedId = 0x39003 + (code - juce::KeyPress::numberPad0);      // the digit row answers
                code = '0' + (code - juce::KeyPress::numberPad0);
            }

            std::vector<int> codes { code };

            if (juce::CharacterFunctions::isLetter ((juce::juce_wchar) code))
                codes = { (int) juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) code),
                          (int) juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) code) };

            for (auto typedCode : codes)
                EXPECT_TRUE (ActionKeyListener::findCommands (mappings, juce::KeyPress (typedCode, mods, 0)).contains (expectedId))
                    << (char) typedCode;
        }

        // The conflicts of the defaults stay: both rows keep the key.
        auto shiftT = ActionKeyListener::findCommands (mappings, juce::KeyPress ('T', juce::ModifierKeys::shiftModifier, 0));
        EXPECT_TRUE (shiftT.contains (0x3a00a) && shiftT.contains (0x3a011));
        EXPECT_EQ (ActionKeyListener::findCommands (mappings, juce::KeyPress ('r', juce::ModifierKeys::ctrlModifier, 0)).size(), 3);
    }

    TEST (ActionRegistryTest, KeyListenerNormalisesShiftedKeys)
    {
        using K = juce::KeyPress;
        const juce::ModifierKeys shift (juce::ModifierKeys::shiftModifier), alt (juce::ModifierKeys::altModifier);
        const std::pair<K, K> cases[] {
            { K (':', shift, 0), K (';', shift, 0) },
            { K ('>', shift, 0), K ('.', shift, 0) },
            { K ('+', alt.withFlags (juce::ModifierKeys::shiftModifier), 0), K ('+', alt, 0) },
            { K ('h', shift, 0), K ('h', shift, 0) },
            { K (':', {}, 0), K (':', {}, 0) },                         // no Shift: left alone
            { K ('3', juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 0), K ('3', {}, 0) } };

        for (const auto& [typed, stored] : cases)
        {
            const auto result = ActionKeyListener::normalise (typed);
            EXPECT_EQ (result.getKeyCode(), stored.getKeyCode()) << typed.getTextDescription();
            EXPECT_EQ (result.getModifiers().getRawFlags(), stored.getModifiers().getRawFlags()) << typed.getTextDescription();
        }
    }
}
