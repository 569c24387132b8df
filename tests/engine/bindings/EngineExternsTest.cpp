#include "engine/bindings/EngineInterpreter.h"
#include "engine/bindings/ExternClass.h"
#include "engine/core/App.h"
#include "engine/core/Console.h"
#include "engine/core/ConsoleVariables.h"
#include "engine/core/Engine.h"
#include "engine/core/FakeApp.h"
#include "engine/core/LogCapture.h"
#include "engine/core/WidgetConsole.h"
#include "engine/image/Image.h"
#include "engine/script/ExternFunctionBase.h"
#include "engine/script/ExternVariableBase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <unistd.h>
#include <fstream>
#include <string>
#include <vector>

namespace kvn
{
    namespace
    {
        /** An engine with a fake App and a console, and an engine interpreter whose registered
            functions are called the way a compiled call runs them. */
        struct EngineScripts
        {
            EngineScripts()
            {
                engine.setPaths ("/app/", "/app/data/res/", "/home/u/", "/app/save/", "/tmp/");
                Engine::getServices().console = &console;
            }

            ~EngineScripts()
            {
                Engine::getServices().console = nullptr;
            }

            Variable call (const char* name, const std::vector<Variable>& args)
            {
                Interpreter& i = scripts.getInterpreter();
                const Interpreter::Scope scope (i);
                const int index = i.get_extern_function (name, (int) args.size());
                ValueStack& stack = i.getStack();
                const int before = stack.depth;

                for (auto it = args.rbegin(); it != args.rend(); ++it)
                    stack.push() = *it;

                i.getExternFunctionEntry (index).function->run (stack);
                EXPECT_EQ (stack.depth, before + 1) << name;
                return stack.pop();
            }

            std::string text (const char* name, const std::vector<Variable>& args = {})  { return call (name, args).getTypeInfo().get(); }

            int constant (const char* name)
            {
                Interpreter& i = scripts.getInterpreter();
                const Interpreter::Scope scope (i);
                Variable v;
                i.getExternVariableEntry (i.get_extern_variable (name)).variable->get (v);
                return v.getInt();
            }

            test::LogCapture log;
            test::FakeApp app;
            Engine engine { &app };
            Console console { nullptr };
            EngineInterpreter scripts;
        };

        Variable integer (int v)            { Variable r; r.setInt (v); return r; }
        Variable string (const char* s)     { Variable r; r.setString (s); return r; }
    }

    TEST (EngineScriptFunctions, EngineObjectAppAndConsoleFunctionsReachTheirServices)
    {
        EngineScripts s;
        const std::string ignored = filesystem_ignore.value.get();

        // Script function, arguments, the value it gives (type and value as a script sees them).
        struct Case { const char* name; std::vector<Variable> args; const char* result; };
        const std::vector<Case> cases =
        {
            { "engine.getNumArgs", {}, "int: 0" },
            { "engine.getArg", { integer (3) }, "string: \"\"" },
            { "engine.getAppPath", {}, "string: \"/app/\"" },
            { "engine.getDataPath", {}, "string: \"/app/data/res/\"" },
            { "engine.getHomePath", {}, "string: \"/home/u/\"" },
            { "engine.getSavePath", {}, "string: \"/app/save/\"" },
            { "engine.getCachePath", {}, "string: \"/tmp/\"" },
            { "engine.message", { string ("100%% done\n") }, "int: 0" },
            { "engine.getMessage", {}, "string: \"100% done\"" },
            { "engine.error", { string ("bad ") }, "int: 0" },
            { "engine.error", { string ("worse") }, "int: 0" },
            { "engine.getError", {}, "string: \"bad worse\"" },
            { "engine.getError", {}, "string: \"\"" },
            { "engine.dialogMessage", { string ("Shown") }, "int: 0" },

            { "engine.app.getWidth", {}, "int: 800" },
            { "engine.app.setKeyState", { integer (1000), integer (1) }, "int: 1" },
            { "engine.app.getKeyState", { integer (1000) }, "int: 1" },
            { "engine.app.clearKeyState", { integer (1000) }, "int: 1" },
            { "engine.app.getKeyState", { integer (1000) }, "int: 0" },
            { "engine.app.getKeyName", { integer (APP_KEY_F12) }, "string: \"F12\"" },
            { "engine.app.getMouseButtonName", { integer (APP_BUTTON_AUX_3) }, "string: \"AUX 3\"" },
            { "engine.app.setClipboard", { string ("copied") }, "int: 0" },
            { "engine.app.getClipboard", {}, "string: \"copied\"" },

            { "engine.console.isVariable", { string ("filesystem_ignore") }, "int: 1" },
            { "engine.console.isCommand", { string ("filesystem_ignore") }, "int: 0" },
            { "engine.console.setString", { string ("filesystem_ignore"), string (".git") }, "int: 0" },
            { "engine.console.getString", { string ("filesystem_ignore") }, "string: \".git\"" },
            { "engine.console.setInt", { string ("console_key"), integer (97) }, "int: 0" },
            { "engine.console.getInt", { string ("console_key") }, "int: 97" },
            { "engine.console.getFloat", { string ("filesystem_delay") }, "float: 0" },
            { "engine.console.getInt", { string ("nothing_here") }, "int: 0" },
            { "engine.console.run", { string ("filesystem_ignore .hg") }, "int: 0" },
            { "engine.console.getString", { string ("filesystem_ignore") }, "string: \".git\"" },
            { "engine.console.flush", {}, "int: 0" },
            { "engine.console.getString", { string ("filesystem_ignore") }, "string: \".hg\"" },
        };

        for (const Case& c : cases)
            EXPECT_EQ (s.text (c.name, c.args), c.result) << c.name;

        EXPECT_EQ (s.app.dialogs, (std::vector<std::string> { "Shown|100% done" }));
        EXPECT_EQ (s.constant ("APP_KEY_ESC"), 256);
        EXPECT_EQ (s.constant ("APP_BUTTON_AUX_3"), 512);
        EXPECT_EQ (s.constant ("APP_NUM_KEYS"), 289);
        filesystem_ignore.value = ignored.c_str();
    }

    TEST (EngineScriptFunctions, WithoutAnEngineTheyGiveNothingAndDoNothing)
    {
        test::LogCapture log;
        EngineInterpreter scripts;
        Interpreter& i = scripts.getInterpreter();
        const Interpreter::Scope scope (i);

        for (const char* name : { "engine.getAppPath", "engine.getError", "engine.app.getClipboard", "engine.console.getString" })
        {
            ValueStack& stack = i.getStack();
            const int args = std::string (name) == "engine.console.getString" ? 1 : 0;

            if (args == 1)
                stack.push().setString ("filesystem_ignore");

            i.getExternFunctionEntry (i.get_extern_function (name, args)).function->run (stack);
            EXPECT_STREQ (stack.pop().getTypeInfo().get(), "string: \"\"") << name;
        }

        // Without an engine or a console the formatting functions still take their values.
        for (const char* name : { "engine.message", "engine.error", "engine.console.run", "engine.console.print" })
        {
            ValueStack& stack = i.getStack();
            const int before = stack.depth;
            stack.push().setString ("x");
            stack.push().setInt (2);
            stack.push().setString ("%d %s");
            i.getExternFunctionEntry (i.get_extern_function (name, 3)).function->run (stack);
            EXPECT_EQ (stack.depth, before + 1) << name;
            stack.depth = before;
        }
    }

    TEST (EngineScriptFunctions, IconAndCursorTakeLoadedSquareRgbaImagesOnly)
    {
        EngineScripts s;
        Interpreter& i = s.scripts.getInterpreter();
        const Interpreter::Scope scope (i);
        i.addExternClass ("Image", new ExternClass<Image>());

        auto image = [] (int width, int height, int format)
        {
            auto made = std::make_unique<Image>();

            if (width > 0)
                made->create2D (width, height, format);

            return made;
        };

        auto value = [] (Image* picture) { Variable v; v.setExternClassObject ("Image", picture); return v; };

        auto errorOf = [&] (const char* name, const std::vector<Variable>& args) -> std::string
        {
            try
            {
                s.call (name, args);
            }
            catch (const char* error)
            {
                i.getStack().depth = 0;
                return error;
            }

            return "";
        };

        // A failure stops the script with the function's own text and reaches no App.
        struct Failure { std::unique_ptr<Image> picture; const char* icon; const char* cursor; };
        Failure failures[] =
        {
            { image (0, 0, IMAGE_FORMAT_RGBA8), "app_set_icon(): image is not loaded\n", "app_set_mouse_cursor(): image is not loaded\n" },
            { image (16, 16, IMAGE_FORMAT_RGB8), "app_set_icon(): bad image format RGB8\n", "app_set_mouse_cursor(): bad image format RGB8\n" },
            { image (32, 16, IMAGE_FORMAT_RGBA8), "app_set_icon(): bad image size 32x16\n", "app_set_mouse_cursor(): bad image size 32x16\n" },
        };

        for (Failure& f : failures)
        {
            EXPECT_EQ (errorOf ("engine.app.setIcon", { value (f.picture.get()) }), f.icon);
            EXPECT_EQ (errorOf ("engine.app.setMouseCursor", { value (f.picture.get()), integer (3), integer (4) }), f.cursor);
        }

        EXPECT_TRUE (s.app.icons.empty());
        EXPECT_TRUE (s.app.cursors.empty());

        // A square image hands its first level's pixels and side over; none clears.
        const auto square = image (32, 32, IMAGE_FORMAT_RGBA8);
        EXPECT_EQ (s.text ("engine.app.setIcon", { value (square.get()) }), "int: 1");
        EXPECT_EQ (s.text ("engine.app.setMouseCursor", { value (square.get()), integer (3), integer (4) }), "int: 0");
        EXPECT_EQ (s.text ("engine.app.setIcon", { integer (0) }), "int: 1");
        EXPECT_EQ (s.text ("engine.app.setMouseCursor", { integer (0), integer (3), integer (4) }), "int: 0");

        ASSERT_EQ (s.app.icons.size(), 2u);
        EXPECT_EQ (s.app.icons[0].pixels, square->getPixels (0));
        EXPECT_EQ (s.app.icons[0].size, 32);
        EXPECT_EQ (s.app.icons[1].pixels, nullptr);
        EXPECT_EQ (s.app.icons[1].size, 0);

        ASSERT_EQ (s.app.cursors.size(), 2u);
        EXPECT_EQ (s.app.cursors[0].pixels, square->getPixels (0));
        EXPECT_EQ (s.app.cursors[0].size, 32);
        EXPECT_EQ (s.app.cursors[0].x, 3);
        EXPECT_EQ (s.app.cursors[0].y, 4);
        EXPECT_EQ (s.app.cursors[1].pixels, nullptr);
        EXPECT_EQ (s.app.cursors[1].x + s.app.cursors[1].y + s.app.cursors[1].size, 0);
    }

    // Console commands a script adds run its functions by the number of words after the name;
    // the script removes only its own, and clearing or destroying its interpreter removes the rest.
    TEST (EngineScriptFunctions, ScriptConsoleCommandsCallTheirFunctionByWordCount)
    {
        const auto folder = std::filesystem::temp_directory_path() / ("kvn_commands_" + std::to_string (::getpid()));
        std::filesystem::create_directories (folder);
        const std::string path = (folder / "commands.sc").string();
        std::ofstream (path) <<
            "string got = \"\";\n"
            "void none() { got = got + \"none;\"; }\n"
            "void one(string a) { got = got + \"one:\" + a + \";\"; }\n"
            "void two(string a, string b) { got = got + \"two:\" + a + \",\" + b + \";\"; }\n"
            "void six(string a, string b, string c, string d, string e, string f) { got = got + \"six:\" + a + f + \";\"; }\n"
            "void leave() { engine.console.removeCommand(\"cmd_leave\"); got = got + \"left;\"; }\n"
            "int add(string name, string function) { return engine.console.addCommand(name, \"by script\", function); }\n"
            "int remove(string name) { return engine.console.removeCommand(name); }\n"
            "string result() { string r = got; got = \"\"; return r; }\n";

        const std::string otherPath = (folder / "other.sc").string();
        std::ofstream (otherPath) << "void none() {}\nint add() { return engine.console.addCommand(\"cmd_other\", \"\", \"none\"); }\n";

        auto s = std::make_unique<EngineScripts>();
        Interpreter& i = s->scripts.getInterpreter();
        ASSERT_EQ (i.load (path.c_str()), 1);

        auto add = [&] (const char* name, const char* function)
        {
            Variable r;
            i.runFunction (r, "add", 2, "string,string", name, function);
            return r.getInt();
        };

        auto remove = [&] (const char* name)
        {
            Variable r;
            i.runFunction (r, "remove", 1, "string", name);
            return r.getInt();
        };

        auto run = [&] (const char* line)
        {
            s->log.errors.clear();
            s->console.run (line);
            s->console.flush();
            Variable r;
            i.runFunction (r, "result", 0, "");
            return std::string (r.getString());
        };

        for (const auto& [name, function] : { std::pair { "cmd_none", "none" }, { "cmd_one", "one" }, { "cmd_two", "two" },
                                              { "cmd_six", "six" }, { "cmd_leave", "leave" }, { "cmd_lost", "lost" } })
            EXPECT_EQ (add (name, function), 1) << name;

        // A taken name (a command, a variable) is refused and the object dropped.
        s->log.errors.clear();
        EXPECT_EQ (add ("cmd_one", "two"), 0);
        EXPECT_EQ (add ("filesystem_ignore", "one"), 0);
        EXPECT_EQ (s->log.errors, (std::vector<std::string> {
            "Console::addCommand(): \"cmd_one\" name is already defined\n",
            "GuiInterpreter::add_command(): can't add \"cmd_one\" console command\n",
            "Console::addCommand(): \"filesystem_ignore\" name is already defined\n",
            "GuiInterpreter::add_command(): can't add \"filesystem_ignore\" console command\n" }));

        const std::string cantRun = "GuiConsoleCommand::operator(): can't run \"%s\" function\n";
        auto cantRunText = [&] (const char* function) { std::string t = cantRun; t.replace (t.find ("%s"), 2, function); return t; };

        struct Case { const char* line; const char* result; const char* error; };
        const Case cases[] =
        {
            { "cmd_none", "none;", nullptr },
            { "cmd_one hello", "one:hello;", nullptr },
            { "cmd_two a \"b c\"", "two:a,b c;", nullptr },
            { "cmd_six 1 2 3 4 5 6", "six:16;", nullptr },
            { "cmd_one", "", "one" },                       // no function of that name takes 0 texts
            { "cmd_two a", "", "two" },
            { "cmd_six 1 2 3 4 5 6 7", "", "six" },         // more than six words
            { "cmd_lost", "", "lost" },
            { "cmd_leave", "left;", nullptr },              // removes itself while it runs
        };

        for (const Case& c : cases)
        {
            EXPECT_EQ (run (c.line), c.result) << c.line;
            EXPECT_EQ (s->log.errors, c.error != nullptr ? std::vector<std::string> { cantRunText (c.error) }
                                                          : std::vector<std::string>()) << c.line;
        }

        EXPECT_EQ (s->console.isCommand ("cmd_leave"), 0);

        // Only the script's own commands: a name it never added, or one already removed, stays.
        s->log.errors.clear();
        EXPECT_EQ (remove ("cmd_leave"), 0);
        EXPECT_EQ (remove ("filesystem_ignore"), 0);
        EXPECT_EQ (s->console.isVariable ("filesystem_ignore"), 1);
        EXPECT_EQ (s->log.errors, (std::vector<std::string> {
            "GuiInterpreter::remove_command(): can't remove \"cmd_leave\" console command\n",
            "GuiInterpreter::remove_command(): can't remove \"filesystem_ignore\" console command\n" }));

        EXPECT_EQ (remove ("cmd_lost"), 1);
        EXPECT_EQ (s->console.isCommand ("cmd_lost"), 0);

        // Clearing the interpreter takes the rest away; so does destroying one that added more.
        EXPECT_EQ (s->console.isCommand ("cmd_one"), 1);
        s->scripts.clear();

        for (const char* name : { "cmd_none", "cmd_one", "cmd_two", "cmd_six" })
            EXPECT_EQ (s->console.isCommand (name), 0) << name;

        {
            EngineInterpreter other;
            ASSERT_EQ (other.getInterpreter().load (otherPath.c_str()), 1);
            EXPECT_EQ (other.getInterpreter().runFunction ("add").getInt(), 1);
            EXPECT_EQ (s->console.isCommand ("cmd_other"), 1);
        }

        EXPECT_EQ (s->console.isCommand ("cmd_other"), 0);
        std::filesystem::remove_all (folder);
    }
}

namespace kvn
{
    // The engine's message, error and console functions format their text and further values
    // in the script call, then hand the result on as one text.
    TEST (EngineScriptFunctions, MessageErrorAndConsoleFunctionsFormatTheirValues)
    {
        const auto folder = std::filesystem::temp_directory_path() / ("kvn_formats_" + std::to_string (::getpid()));
        std::filesystem::create_directories (folder);
        const std::string path = (folder / "formats.sc").string();
        std::ofstream (path) <<
            "string where = \"the shelf\";\n"
            "void counted() { engine.message(\"%d items at %s\", 3, where); }\n"
            "void passOn(string text) { engine.message(\"%s\", text); }\n"
            "void errors() { engine.error(\"%s=%d \", \"a\", 1); engine.error(\"%.2f%%\", 12.5); }\n"
            "int tooFew() { string f = \"%d and %d\"; engine.error(f, 1); return 1; }\n"
            "int badValue() { engine.message(\"%s\", 1); return 1; }\n"
            "int after() { return 7; }\n"
            "void printed() { engine.console.print(\"%s: %d%%\\n\", \"done\", 100); }\n"
            "void command() { engine.console.run(\"filesystem_ignore %s\", \".svn\"); }\n"
            "void literal() { engine.console.run(\"%s\", \"filesystem_ignore %d\"); }\n";

        auto s = std::make_unique<EngineScripts>();
        s->console.createWidget (nullptr, nullptr, 0);
        Interpreter& i = s->scripts.getInterpreter();
        ASSERT_EQ (i.load (path.c_str()), 1);

        auto run = [&] (const char* name)
        {
            s->log.errors.clear();
            Variable r;
            i.runFunction (r, name, 0, "");
            return r;
        };

        // One text reaches the message list; a "%" inside a value is not read again.
        run ("counted");
        EXPECT_STREQ (s->engine.getMessage(), "3 items at the shelf");
        Variable r;
        i.runFunction (r, "passOn", 1, "string", "50% of %d");
        EXPECT_STREQ (s->engine.getMessage(), "50% of %d");
        run ("errors");
        EXPECT_STREQ (s->engine.getError().get(), "a=1 12.50%");
        EXPECT_TRUE (s->log.errors.empty());

        // Printing reaches the console as text of kind 4.
        run ("printed");
        std::vector<std::string> texts;

        for (const WidgetConsole::Line& line : s->console.getWidget()->getLines())
            if (line.kind == 4)
                texts.emplace_back (line.text.get());

        EXPECT_EQ (texts, (std::vector<std::string> { "done: 100%" }));

        // Running hands the formatted line to the console's queue, where flush runs it.
        const std::string ignored = filesystem_ignore.value.get();
        run ("command");
        run ("literal");
        ASSERT_EQ (s->console.getQueue().size(), 2u);
        EXPECT_STREQ (s->console.getQueue()[0].get(), "filesystem_ignore .svn");
        EXPECT_STREQ (s->console.getQueue()[1].get(), "filesystem_ignore %d");
        s->console.flush();
        EXPECT_STREQ (filesystem_ignore.value.get(), "%d");
        filesystem_ignore.value = ignored.c_str();

        // Too few values for a computed format, or a value of the wrong type, end the call;
        // the next call runs.
        EXPECT_EQ (run ("tooFew").getInt(), 0);
        EXPECT_EQ (s->log.errors, (std::vector<std::string> { "InterpreterFormatFunction(): bad arguments for \"%d and %d\" string\n" }));
        EXPECT_STREQ (s->engine.getError().get(), "InterpreterFormatFunction(): bad arguments for \"%d and %d\" string\n");
        EXPECT_EQ (run ("badValue").getInt(), 0);
        EXPECT_EQ (s->log.errors, (std::vector<std::string> { "Variable::getStringSafe(): can't convert int to string" }));
        EXPECT_EQ (run ("after").getInt(), 7);
        EXPECT_EQ (i.getStackDepth(), 0);

        // A literal format with the wrong number of values does not compile.
        std::ofstream (path) << "void wrong() { engine.message(\"%d\", 1, 2); }\n";
        s->log.errors.clear();
        EXPECT_EQ (i.load (path.c_str()), 0);
        ASSERT_FALSE (s->log.errors.empty());
        EXPECT_NE (s->log.errors.back().find ("too many arguments for format \"%d\""), std::string::npos) << s->log.errors.back();

        std::filesystem::remove_all (folder);
    }
}
