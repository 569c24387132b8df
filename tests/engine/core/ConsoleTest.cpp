#include "engine/core/Config.h"
#include "engine/core/Console.h"
#include "engine/core/ConsoleVariables.h"
#include "engine/core/WidgetConsole.h"

#include "FakeApp.h"
#include "LogCapture.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <functional>

namespace kvn
{
    namespace console_test
    {
        /** Keeps the variables the tests change, and puts them back. */
        struct SavedVariables
        {
            SavedVariables() : size (console_size.value), filter (render_filter.value), gamma (video_gamma.value), path (gui_path.value.get()) {}
            ~SavedVariables()
            {
                console_size.value = size;
                render_filter.value = filter;
                video_gamma.value = gamma;
                gui_path.value = path.c_str();
            }

            int size, filter;
            float gamma;
            std::string path;
        };

        /** A command that records its arguments and may act while it runs. */
        struct Recorder
        {
            void call (int argc, const char* const* argv)
            {
                std::string line;

                for (int i = 1; i < argc; ++i)
                    line += std::string (i > 1 ? "|" : "") + argv[i];

                calls.push_back (line);

                if (whileRunning)
                    whileRunning();
            }

            std::vector<std::string> calls;
            std::function<void()> whileRunning;
        };

        std::vector<std::string> queueOf (const Console& console)
        {
            std::vector<std::string> pieces;

            for (const Str& piece : console.getQueue())
                pieces.emplace_back (piece.get());

            return pieces;
        }

        std::vector<std::string> consoleLines (Console& console, int kind)
        {
            std::vector<std::string> lines;

            for (const WidgetConsole::Line& line : console.getWidget()->getLines())
                if (line.kind == kind)
                    lines.emplace_back (line.text.get());

            return lines;
        }
    }

    using namespace console_test;

    TEST (EngineConsole, RunSplitsAtDoubleAmpersandsOutsideQuotes)
    {
        const test::LogCapture log;
        Console console (nullptr);

        struct Case { const char* text; std::vector<std::string> pieces; };
        const Case cases[] =
        {
            { "a && b", { "a ", " b" } },
            { "say \"x && y\"", { "say \"x && y\"" } },
            { "&&&&a&&", { "a" } },
            { "a&&&b", { "a", "&b" } },
            { "   ", { "   " } },
        };

        for (const Case& c : cases)
        {
            console.run (c.text);
            EXPECT_EQ (queueOf (console), c.pieces) << c.text;
            EXPECT_EQ (log.others.back(), std::string ("kvn> ") + c.text + "\n");
            console.flush();
            EXPECT_TRUE (console.getQueue().empty());
        }
    }

    TEST (EngineConsole, FlushTokenizesAndDispatches)
    {
        const SavedVariables saved;
        test::LogCapture log;
        Console console (nullptr);
        console.createWidget (nullptr, nullptr, 0);

        Recorder recorder;
        ASSERT_EQ (console.addCommand ("rec", "records", new ConsoleCommand_Args<Recorder> (&recorder, &Recorder::call)), 1);

        ConsoleCommand_Args<Recorder> refused (&recorder, &Recorder::call);
        EXPECT_EQ (console.addCommand ("gui_path", "clash", &refused), 0);
        EXPECT_EQ (console.isFreeName ("rec"), 0);
        EXPECT_EQ (console.isCommand ("rec"), 1);
        console.getWidget()->clear();

        // Tokens: blanks split, quotes group (an empty pair is an argument), no escapes.
        struct Case { const char* line; std::vector<std::string> calls; };
        const Case cases[] =
        {
            { "rec one \"two words\"tail \"\"", { "one|two words|tail|" } },
            { "rec a && rec b", { "a", "b" } },
            { "\trec\t\"x && y\"", { "x && y" } },
            { "rec \"open", { "open" } },
        };

        for (const Case& c : cases)
        {
            recorder.calls.clear();
            console.run (c.line);
            console.flush();
            EXPECT_EQ (recorder.calls, c.calls) << c.line;
        }

        EXPECT_EQ (consoleLines (console, 3), std::vector<std::string> { "Unquoted arguments" });

        // A lone quote: both parse errors, on the console only.
        console.run ("\"");
        console.flush();
        EXPECT_EQ (consoleLines (console, 3), (std::vector<std::string> { "Unquoted arguments", "Unquoted arguments", "Can't parse \"\"\"", "" }));

        // A command may queue lines (run in the same flush) and call flush (ignored).
        recorder.calls.clear();
        recorder.whileRunning = [&] { if (recorder.calls.size() == 1) console.run ("rec later"); console.flush(); };
        console.run ("rec first");
        console.flush();
        EXPECT_EQ (recorder.calls, (std::vector<std::string> { "first", "later" }));
        recorder.whileRunning = nullptr;

        // Variables: show, set, clamp, empty text; unknown names.
        log.others.clear();
        console.run ("console_size 99 && gui_path \"\" && video_gamma 2.5 && render_filter && nothing_here");
        log.others.clear();
        console.flush();
        EXPECT_EQ (console_size.value, 32);
        EXPECT_STREQ (gui_path.value.get(), "");
        EXPECT_EQ (video_gamma.value, 2.5f);
        EXPECT_EQ (log.others, (std::vector<std::string> { "texture filter\n0 is bilinear filter\n1 is trilinear filter\n", "render_filter = 1\n",
                                                           "Unknown command \"nothing_here\"\n" }));

        EXPECT_EQ (console.removeCommand ("rec"), 1);
        EXPECT_EQ (console.removeCommand ("rec"), 0);
        EXPECT_EQ (log.errors, (std::vector<std::string> { "Console::addCommand(): \"gui_path\" name is already defined\n",
                                                           "Console::removeCommand(): can't find \"rec\" command\n" }));
    }

    TEST (EngineConsole, TogglesSwitchesAndListings)
    {
        const SavedVariables saved;
        test::LogCapture log;
        Console console (nullptr);
        auto execute = [&] (const char* line) { console.run (line); log.others.clear(); console.flush(); };

        render_filter.value = 0;
        execute ("toggle render_filter");
        EXPECT_EQ (log.others, std::vector<std::string> { "render_filter = 1\n" });
        execute ("toggle render_filter");
        EXPECT_EQ (render_filter.value, 0);

        console_size.value = 31;
        execute ("switch console_size && switch console_size && switch console_size");
        EXPECT_EQ (log.others, (std::vector<std::string> { "console_size = 32\n", "console_size = 4\n", "console_size = 5\n" }));

        execute ("toggle video_gamma");
        EXPECT_EQ (log.others, std::vector<std::string> { "toggle: \"video_gamma\" is not an integer variable" });
        EXPECT_EQ (video_gamma.value, saved.gamma);

        // Without commands or bindings their sections are left out.
        execute ("ls");
        EXPECT_EQ (log.others.front(), "Variables:\n");
        EXPECT_EQ (std::count (log.others.begin(), log.others.end(), "Commands:\n"), 0);
        EXPECT_EQ (std::count (log.others.begin(), log.others.end(), "Bindings:\n"), 0);

        Recorder recorder;
        console.addCommand ("zz_rec", "records", new ConsoleCommand_Args<Recorder> (&recorder, &Recorder::call));
        execute ("bind F1 zz_rec");
        execute ("ls");
        const std::vector<std::string> tail (log.others.end() - 4, log.others.end());
        EXPECT_EQ (tail, (std::vector<std::string> { "Commands:\n", "\tzz_rec = records\n", "Bindings:\n", "\tf1 = zz_rec\n" }));

        execute ("help");
        EXPECT_EQ (log.others.size(), 7u);
        EXPECT_EQ (log.others[0], "Builtin commands:\n");
    }

    TEST (EngineConsole, KeyBindings)
    {
        test::LogCapture log;
        Console console (nullptr);
        auto execute = [&] (const char* line) { console.run (line); console.flush(); };
        auto bound = [&]
        {
            std::string all;

            for (const auto& [key, text] : console.getBindings())
                all += std::string (Console::getKeyName (key).get()) + "=" + text.get() + ";";

            return all;
        };

        struct Case { const char* line; const char* bindings; };
        const Case cases[] =
        {
            { "bind F1 first", "f1=first;" },
            { "bind f1 second", "f1=second;" },
            { "bind A upper letter", "a=upper letter;f1=second;" },
            { "bind F2 echo \"two words\"", "a=upper letter;f1=second;f2=echo two words;" },
            { "bind space \"rec x && rec y\"", "space=rec x && rec y;a=upper letter;f1=second;f2=echo two words;" },
            { "unbind F3", "space=rec x && rec y;a=upper letter;f1=second;f2=echo two words;" },
            { "unbind a", "space=rec x && rec y;f1=second;f2=echo two words;" },
            { "bind nokey x", "space=rec x && rec y;f1=second;f2=echo two words;" },
            { "bind F1", "space=rec x && rec y;f1=second;f2=echo two words;" },
            { "unbind", "space=rec x && rec y;f1=second;f2=echo two words;" },
        };

        for (const Case& c : cases)
        {
            execute (c.line);
            EXPECT_EQ (bound(), c.bindings) << c.line;
        }

        std::vector<std::string> warnings;

        for (const std::string& line : log.others)
            if (line.rfind ("kvn> ", 0) != 0)
                warnings.push_back (line);

        EXPECT_EQ (warnings, (std::vector<std::string> { "bind: unknown key \"nokey\"\n", "usage: bind key command\n", "usage: unbind key\n" }));

        // A pressed key clears its state and runs its text at the next flush.
        test::FakeApp app;
        Recorder recorder;
        console.addCommand ("rec", "", new ConsoleCommand_Args<Recorder> (&recorder, &Recorder::call));
        app.setKeyState (' ', 1);
        console.keyPress (' ');
        console.keyPress ('q');
        EXPECT_EQ (app.getKeyState (' '), 0);
        EXPECT_TRUE (recorder.calls.empty());
        console.flush();
        EXPECT_EQ (recorder.calls, (std::vector<std::string> { "x", "y" }));

        execute ("unbind all");
        EXPECT_EQ (bound(), "");
    }

    TEST (EngineConsole, StoredConfigurationAndHistory)
    {
        const SavedVariables saved;
        const test::LogCapture log;
        const std::string path = pvl::test::makeTempFolder ("cfg").getChildFile ("kvn.cfg").getFullPathName().toStdString();

        {
            Config config (path.c_str());
            Console console (&config);
            console.createWidget (nullptr, nullptr, 0);
            console.run ("bind F1 first && bind F2 second && unbind F1 && console_size 7");
            console.flush();

            for (int i = 0; i < 40; ++i)
                console.getWidget()->history.emplace_back (("line " + std::to_string (i)).c_str());

            for (int i = 0; i < 5; ++i)
                console.getWidget()->history.emplace_back ("repeated");

            console.getWidget()->history.emplace_back ("");
            console.saveConfig();
            EXPECT_EQ (config.isExist ("console_key_binding_f1"), 0);
            EXPECT_EQ (config.save (path.c_str()), 1);
        }

        console_size.value = 18;
        Config config (path.c_str());
        EXPECT_EQ (config.getInt ("console_num_history"), 32);
        EXPECT_STREQ (config.getString ("console_history_0"), "repeated");

        Console console (&config);
        EXPECT_EQ (console_size.value, 7);
        ASSERT_EQ (console.getBindings().size(), 1u);
        EXPECT_STREQ (console.getBindings().at (APP_KEY_F2).get(), "second");

        console.createWidget (nullptr, nullptr, 0);
        const std::vector<Str>& history = console.getWidget()->history;
        ASSERT_EQ (history.size(), 32u);
        EXPECT_STREQ (history.front().get(), "line 9");
        EXPECT_STREQ (history[30].get(), "line 39");
        EXPECT_STREQ (history.back().get(), "repeated");
        EXPECT_EQ (console.getWidget()->historyPosition, 32);
    }

    TEST (EngineConsole, TextsPrintedBeforeTheWidgetArriveAsMessages)
    {
        Console console (nullptr);
        console.error ("early %d\n", 1);
        console.print ("two\nlines\n");
        console.createWidget (nullptr, nullptr, 0);
        console.warning ("late\n");

        const std::vector<WidgetConsole::Line> lines = console.getWidget()->getLines();
        ASSERT_EQ (lines.size(), 4u);
        EXPECT_STREQ (lines[0].text.get(), "early 1");
        EXPECT_EQ (lines[0].kind, 1);
        EXPECT_STREQ (lines[2].text.get(), "lines");
        EXPECT_EQ (lines[3].kind, 2);

        std::vector<Str> candidates;
        console.complete ("console_s", 9, candidates);
        ASSERT_EQ (candidates.size(), 1u);
        EXPECT_STREQ (candidates[0].get(), "console_size");
    }
}
