#include "engine/bindings/EngineInterpreter.h"
#include "engine/core/App.h"
#include "engine/core/Console.h"
#include "engine/core/ConsoleVariables.h"
#include "engine/core/Engine.h"
#include "engine/core/FakeApp.h"
#include "engine/core/LogCapture.h"
#include "engine/script/ExternFunctionBase.h"
#include "engine/script/ExternVariableBase.h"

#include <gtest/gtest.h>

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
            { "engine.message", { string ("100% done\n") }, "int: 0" },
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
    }
}
