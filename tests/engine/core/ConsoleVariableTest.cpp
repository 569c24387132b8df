#include "engine/core/Config.h"
#include "engine/core/Console.h"
#include "engine/core/ConsoleVariables.h"

#include "LogCapture.h"
#include "XmlTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace kvn
{
    // Named rather than anonymous: the tests derived from the fixture have linkage.
    namespace console_variable_test
    {
        /** Puts every variable back to the value it had when the fixture started. */
        class ConsoleVariables : public ::testing::Test
        {
        protected:
            void SetUp() override
            {
                for (ConsoleVariableBase* v = console_variable_list; v != nullptr; v = v->getNext())
                {
                    if (auto* i = dynamic_cast<ConsoleVariableInt*> (v))
                        ints[i] = i->value;
                    else if (auto* f = dynamic_cast<ConsoleVariableFloat*> (v))
                        floats[f] = f->value;
                    else if (auto* s = dynamic_cast<ConsoleVariableString*> (v))
                        strings[s] = s->value.get();
                }
            }

            void TearDown() override
            {
                for (auto& [v, value] : ints)       v->value = value;
                for (auto& [v, value] : floats)     v->value = value;
                for (auto& [v, value] : strings)    v->value = value.c_str();
            }

            std::map<ConsoleVariableInt*, int> ints;
            std::map<ConsoleVariableFloat*, float> floats;
            std::map<ConsoleVariableString*, std::string> strings;
        };
    }
    using namespace console_variable_test;

    TEST_F (ConsoleVariables, EveryVariableIsOnTheListOnce)
    {
        std::set<std::string> names;
        int bools = 0, numbers = 0, floatCount = 0, stringCount = 0;

        for (ConsoleVariableBase* v = console_variable_list; v != nullptr; v = v->getNext())
        {
            EXPECT_TRUE (names.insert (v->getName()).second) << v->getName();

            if (dynamic_cast<ConsoleVariableBool*> (v) != nullptr)
                ++bools;
            else if (dynamic_cast<ConsoleVariableInt*> (v) != nullptr)
                ++numbers;
            else if (dynamic_cast<ConsoleVariableFloat*> (v) != nullptr)
                ++floatCount;
            else if (dynamic_cast<ConsoleVariableString*> (v) != nullptr)
                ++stringCount;
        }

        EXPECT_EQ (names.size(), 148u);
        EXPECT_EQ (bools, 97);
        EXPECT_EQ (numbers, 31);
        EXPECT_EQ (floatCount, 2);
        EXPECT_EQ (stringCount, 18);

        // The list runs from the variable defined last to the one defined first.
        EXPECT_STREQ (console_variable_list->getName(), "show_profiler");
    }

    TEST_F (ConsoleVariables, DefaultsFlagsAndHelpTexts)
    {
        EXPECT_EQ (filesystem_mmap.value, 1);
        EXPECT_STREQ (filesystem_ignore.value.get(), ".svn");
        EXPECT_EQ (filesystem_delay.value, 0.0f);
        EXPECT_EQ (console_key.value, 96);
        EXPECT_EQ (physics_threaded.value, 2);
        EXPECT_EQ (video_mode.value, 3);
        EXPECT_EQ (video_gamma.value, 1.0f);
        EXPECT_STREQ (data_path.value.get(), "./");
        EXPECT_STREQ (system_script.value.get(), "sys/main.sc");
        EXPECT_STREQ (console_font.value.get(), "sys/gui/console.ttf");
        EXPECT_TRUE (d3d11_render_desc.value.isEmpty());

        EXPECT_EQ (render_glow.getFlags(), 1);
        EXPECT_EQ (binary_info.getFlags(), 0);
        EXPECT_EQ (save_engine_config_on_exit.getFlags(), 0);

        const std::map<const ConsoleVariableBase*, const char*> helps = {
            { &filesystem_mmap, "memory-mapped file I/O toggle" },
            { &render_shader_defines, "shader parser defines\n" },
            { &render_glow, "glow toggle\n0 is not to use glow\n1 is to use glow" },
            { &render_use_d32f, "use d32f texture format toggle\n0 is not to use d32f texture format\n1 is to use d32f texture format\n" },
            { &physics_show_shapes, "show body shapes\n0 is not to show body shapes\n1 is to show body shapes\n" },
            { &render_skip_reflection, "skip reflection pass\n0 is to render reflection pass\n1 is to skip reflection pass\n" },
            { &render_manager_create_textures, "create textures at world loading\n0 is not to create tetxures\n1 is to create textures" },
            { &video_vsync, "vertical sync toggle\n0 is not to wait vertical sync\n1 is to wait vertical sync" },
            { &render_filter, "texture filter\n0 is bilinear filter\n1 is trilinear filter" },
            { &video_fullscreen, "video fullscreen toggle\n0 is windowed mode\n1 is fillscreen mode\n2 is fillwindow mode" },
            { &console_size, "console font size" },
        };

        for (const auto& [v, help] : helps)
            EXPECT_STREQ (v->getHelp(), help) << v->getName();
    }

    TEST_F (ConsoleVariables, NumbersClampToTheirRanges)
    {
        const struct { ConsoleVariableInt& v; int set; int stored; } ints[] = {
            { console_size, 100, 32 },          { console_size, 0, 4 },
            { profiler_size, 33, 32 },          { filesystem_memory, 1000, 256 },
            { filesystem_memory, 0, 16 },       { console_key, 300, 255 },
            { physics_threaded, 3, 2 },         { render_show_number, 0, 1 },
            { render_show_textures, 17, 16 },   { render_anisotropy, -1, 0 },
            { video_mode, -5, -1 },             { video_mode, 23, 22 },
            { video_width, 20000, 10000 },      { video_refresh, 500, 200 },
            { system_memory, 2000000, 1048576 }, { cpu_count, -1, 0 },
            { gpu_count, 5000, 1024 },          { show_profiler, 9, 5 },
            { render_glow, 5, 1 },              { render_glow, -1, 0 },
        };

        for (const auto& c : ints)
        {
            c.v.set (c.set);
            EXPECT_EQ (c.v.value, c.stored) << c.v.getName() << " = " << c.set;
        }

        const struct { ConsoleVariableFloat& v; float set; float stored; } floats[] = {
            { video_gamma, 7.0f, 3.5f },  { video_gamma, 0.1f, 0.5f },  { video_gamma, 2.0f, 2.0f },
            { filesystem_delay, 2.0f, 1.0f }, { filesystem_delay, -1.0f, 0.0f },
        };

        for (const auto& c : floats)
        {
            c.v.set (c.set);
            EXPECT_EQ (c.v.value, c.stored) << c.v.getName() << " = " << c.set;
        }

        video_gamma.set (std::numeric_limits<float>::quiet_NaN());
        EXPECT_TRUE (std::isnan (video_gamma.value));
    }

    TEST_F (ConsoleVariables, ConsoleRestoresAndArchivesThroughTheConfiguration)
    {
        test::LogCapture log;
        Config config (nullptr, false);
        config.setFloat ("video_gamma", 7.0f);
        config.setString ("render_hdr", "2");
        config.setInt ("binary_info", 3);
        config.setString ("binary_info", "by hand");
        config.setInt ("console_size", 100);
        config.setInt ("not_a_variable", 1);
        render_hdr.set (2);

        {
            Console console (&config);
            EXPECT_EQ (Console::getCurrent(), &console);
            EXPECT_EQ (console.getVariables().size(), 148);

            EXPECT_EQ (video_gamma.value, 3.5f);
            EXPECT_EQ (render_hdr.value, 0);
            EXPECT_STREQ (binary_info.value.get(), "by hand");
            EXPECT_EQ (console_size.value, 32);

            ASSERT_EQ (log.errors.size(), 1u);
            EXPECT_EQ (log.errors[0], "Config::getInt(): can't find \"render_hdr\" int item in config\n");

            render_glow.set (0);
            cpu_info.set (Str ("changed"));
        }

        // Archived variables are written by kind; the others never appear.
        EXPECT_EQ (Console::getCurrent(), nullptr);
        EXPECT_EQ (config.getInt ("render_glow"), 0);
        EXPECT_EQ (config.getFloat ("video_gamma"), 3.5f);
        EXPECT_STREQ (config.getString ("data_path"), "./");
        EXPECT_EQ (config.isExist ("cpu_info"), 0);
        EXPECT_EQ (config.isExist ("save_engine_config_on_exit"), 0);
        EXPECT_STREQ (config.getString ("binary_info"), "by hand");   // written by hand, left alone
    }

    TEST_F (ConsoleVariables, TypedAccessByName)
    {
        test::LogCapture log;
        Console console (nullptr);

        console.setInt ("console_size", 0);
        EXPECT_EQ (console.getInt ("console_size"), 4);
        console.setFloat ("video_gamma", 2.5f);
        EXPECT_EQ (console.getFloat ("video_gamma"), 2.5f);
        console.setString ("gui_path", "ui/");
        EXPECT_STREQ (console.getString ("gui_path"), "ui/");
        EXPECT_EQ (console.isVariable ("gui_path"), 1);
        EXPECT_EQ (console.isVariable ("nothing"), 0);
        EXPECT_TRUE (log.errors.empty());

        EXPECT_EQ (console.getInt ("nothing"), 0);
        console.setInt ("gui_path", 1);
        EXPECT_EQ (console.getFloat ("console_size"), 0.0f);
        EXPECT_STREQ (console.getString ("video_gamma"), "");
        console.add_variable ("console_size", "again", 1, &console_size, nullptr, nullptr);
        console.remove_variable ("nothing");

        const std::vector<std::string> errors = {
            "Console::get_variable(): can't find \"nothing\" variable\n",
            "Console::getInt(): \"nothing\" is not int type variable\n",
            "Console::setInt(): \"gui_path\" is not an int type variable\n",
            "Console::getFloat(): \"console_size\" is not float type variable\n",
            "Console::getString(): \"video_gamma\" is not string type variable\n",
            "Console::add_variable(): \"console_size\" name is already defined\n",
            "Console::remove_variable(): can't find \"nothing\" variable\n",
        };
        EXPECT_EQ (log.errors, errors);
    }

    TEST_F (ConsoleVariables, ToggleSwitchAndShowCommands)
    {
        test::LogCapture log;
        Console console (nullptr);

        // Runs one line at once, leaving out its echo.
        auto execute = [&] (const char* line)
        {
            console.run (line);
            log.others.pop_back();
            console.flush();
        };

        const struct { const char* line; ConsoleVariableInt& v; int before; int after; } steps[] = {
            { "switch video_mode", video_mode, 22, -1 },
            { "switch video_mode", video_mode, 3, 4 },
            { "toggle render_stereo", render_stereo, 3, 0 },
            { "toggle render_stereo", render_stereo, 0, 1 },
            { "switch render_glow", render_glow, 1, 0 },
            { "console_size 0x10", console_size, 18, 16 },
            { "console_size 99", console_size, 18, 32 },
        };

        for (const auto& s : steps)
        {
            s.v.value = s.before;
            execute (s.line);
            EXPECT_EQ (s.v.value, s.after) << s.line;
        }

        execute ("video_gamma 1.25");
        EXPECT_EQ (video_gamma.value, 1.25f);
        execute ("gui_path \"a b/\"");
        EXPECT_STREQ (gui_path.value.get(), "a b/");

        log.others.clear();
        execute ("render_filter");
        const std::vector<std::string> shown = { "texture filter\n0 is bilinear filter\n1 is trilinear filter\n", "render_filter = 1\n" };
        EXPECT_EQ (log.others, shown);

        log.others.clear();
        execute ("toggle gui_path");
        execute ("switch nothing");
        execute ("toggle");
        execute ("switch a b");
        const std::vector<std::string> warnings = {
            "toggle: \"gui_path\" is not an integer variable",
            "switch: \"nothing\" is not an integer variable",
            "usage: toggle variable\n",
            "usage: switch variable\n",
        };
        EXPECT_EQ (log.others, warnings);
        ASSERT_EQ (log.errors.size(), 1u);
        EXPECT_EQ (log.errors[0], "Console::get_variable(): can't find \"nothing\" variable\n");

        // The listing is in name order, whatever the order of registration.
        log.others.clear();
        execute ("ls");
        ASSERT_EQ (log.others.size(), 149u);
        EXPECT_EQ (log.others[0], "Variables:\n");
        EXPECT_EQ (log.others[1], "\tbinary_info = \"\"\n");
        EXPECT_EQ (log.others[149 - 1], "\tworld_threaded = 1\n");
        execute ("no_such_command");
        EXPECT_EQ (log.others.back(), "Unknown command \"no_such_command\"\n");
    }
}
